// The facade-managed objects that publish their identifier: one subclass per
// kind, named after it with the suffix WithID, adding nothing but the
// read-only ID. The object factory makes only these, so every object of the
// system can tell its identifier, while code holding a base-class reference
// reads it through TFMOId.
#pragma once

#include "runtime/Exceptions.h"
#include "projectdb/FMOMaterial.h"
#include "projectdb/FMOMaterialParameter.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOMeshlessResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOPhaseParameter.h"
#include "projectdb/FMOProject.h"
#include "projectdb/FMOProjectProperties.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeatureParameter.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/FMOStep.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EFacadeManagedObjectsWithIDTool, Exception);

// TWithIDOf<T>::type: the identifier-publishing subclass of kind T.
template <class T>
struct TWithIDOf;

#define QVX_FMO_WITH_ID(Base)         \
  class Base##WithID : public Base {  \
    QVX_FMO_CLASS(Base##WithID, Base) \
                                      \
  public:                             \
    using Base::Base;                 \
    TDBId ID() const { return FID; }  \
  };                                  \
  template <>                         \
  struct TWithIDOf<Base> {            \
    using type = Base##WithID;        \
  };

QVX_FMO_WITH_ID(TFMOProject)
QVX_FMO_WITH_ID(TFMOPhase)
QVX_FMO_WITH_ID(TFMOPhaseParameter)
QVX_FMO_WITH_ID(TFMOStep)
QVX_FMO_WITH_ID(TFMOMesh)
QVX_FMO_WITH_ID(TFMOMaterial)
QVX_FMO_WITH_ID(TFMONullMaterial)
QVX_FMO_WITH_ID(TFMOMeshComponentType)
QVX_FMO_WITH_ID(TFMOMeshEntity)
QVX_FMO_WITH_ID(TFMOStagedUserFeature)
QVX_FMO_WITH_ID(TFMOStagedUserFeaturePhaseState)
QVX_FMO_WITH_ID(TFMOMeshEntityResult)
QVX_FMO_WITH_ID(TFMOMeshlessResult)
QVX_FMO_WITH_ID(TFMOStagedUserFeatureGlobalParameter)
QVX_FMO_WITH_ID(TFMOStagedUserFeaturePhaseParameter)
QVX_FMO_WITH_ID(TFMOMaterialParameter)
QVX_FMO_WITH_ID(TFMOProjectProperties)

#undef QVX_FMO_WITH_ID

// Raises EFacadeManagedObjectsWithIDTool "Object of type "%s" cannot be
// typecasted to something with an ID" with the object's class name.
[[noreturn]] void RaiseNotWithID(const TDBFacadeManagedObject& AObject);

class TCast {
public:
  TCast() = delete;

  // The object typed as its kind's identifier-publishing subclass; raises as
  // RaiseNotWithID for an object of another class (one the factory did not make).
  template <class T>
  static typename TWithIDOf<T>::type* ToWithID(T* AObject) {
    auto* result = dynamic_cast<typename TWithIDOf<T>::type*>(AObject);
    if (!result) RaiseNotWithID(*AObject);
    return result;
  }
  template <class T>
  static const typename TWithIDOf<T>::type* ToWithID(const T* AObject) {
    return ToWithID(const_cast<T*>(AObject));
  }
};

// The identifier of any facade-managed object; NullDBId for null. Raises as
// TCast for an object the factory did not make, except for materials: a
// material of another class than TFMOMaterialWithID and TFMONullMaterialWithID
// gives NullDBId.
class TFMOId {
public:
  TFMOId() = delete;

  static TDBId Get(const TFMOProject* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOPhase* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOPhaseParameter* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOStep* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMesh* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMaterial* AObject);
  static TDBId Get(const TFMOMeshComponentType* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMeshEntity* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOStagedUserFeature* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOStagedUserFeaturePhaseState* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMeshEntityResult* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMeshlessResult* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOStagedUserFeatureGlobalParameter* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOStagedUserFeaturePhaseParameter* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOMaterialParameter* AObject) { return Of(AObject); }
  static TDBId Get(const TFMOProjectProperties* AObject) { return Of(AObject); }

private:
  template <class T>
  static TDBId Of(const T* AObject) {
    return AObject ? TCast::ToWithID(AObject)->ID() : NullDBId;
  }
};

}  // namespace qvx
