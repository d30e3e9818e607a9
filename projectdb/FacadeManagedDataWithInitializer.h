// The data classes the project-database facade makes: each data class with
// the suffix WithInitializer, constructed with its owner, its block and a
// destroy notification, which it calls with its owner when it goes (the
// facade then forgets it).
//
// The facade hands these objects out in shared pointers: the caller holds them
// as long as it needs them, and a second request for the same owner's data is
// answered with the same object while one is held. An object can outlive the
// facade's hold on its owner (the facade goes, or reads a phase again): the
// facade then detaches it, so that it keeps its block but belongs to no object
// and notifies no one.
#pragma once

#include <memory>
#include <string>

#include "projectdb/FMDMaterialParameterData.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDMeshEntityResultData.h"
#include "projectdb/FMDMeshlessResultData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMDPhaseParameterData.h"
#include "projectdb/FMDProjectPropertiesData.h"
#include "projectdb/FMDSUFParameterData.h"

namespace qvx {

// What the facade asks of the data objects it made.
class TFMDAttachment {
public:
  virtual ~TFMDAttachment() = default;
  // Forgets the owner and the destroy notification; the block stays.
  virtual void Detach() = 0;
};

template <class TBase>
class TFMDWithInitializer : public TBase, public TFMDAttachment {
public:
  TFMDWithInitializer(TDBFacadeManagedObject* AAssociatedOwner,
                      std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy,
                      TDBFacadeManagedObjectProcRef AOnDestroy)
      : TBase(AAssociatedOwner, std::move(ADataOwningStrategy)), FOnDestroy(std::move(AOnDestroy)) {}
  // Notifies the owner's end of the data first; the base then frees the block.
  ~TFMDWithInitializer() override {
    if (FOnDestroy) {
      try {
        FOnDestroy(this->AssociatedOwner());
      } catch (...) {
        // A notification must not leave a destructor.
      }
    }
  }

  void Detach() override {
    FOnDestroy = nullptr;
    this->ForgetAssociatedOwner();
  }

private:
  TDBFacadeManagedObjectProcRef FOnDestroy;
};

// EInvalidCast "Invalid class typecast" for an object not of class T.
template <class T>
const T& FMDCast(const TDBFacadeManagedData* AData) {
  const auto* typed = dynamic_cast<const T*>(AData);
  if (!typed) throw EInvalidCast("Invalid class typecast");
  return *typed;
}

#define QVX_FMD_WITH_INITIALIZER(Base)                                                      \
  class Base##WithInitializer final : public TFMDWithInitializer<Base> {                    \
  public:                                                                                   \
    using TFMDWithInitializer<Base>::TFMDWithInitializer;                                   \
    std::string ClassName() const override { return #Base "WithInitializer"; }              \
    /* The data owning strategy of a data object the facade made (still the object's). */   \
    static const TDataOwningStrategy* OwningStrategyOf(const TDBFacadeManagedData* AData) { \
      return FMDCast<Base##WithInitializer>(AData).Strategy();                              \
    }                                                                                       \
  };

QVX_FMD_WITH_INITIALIZER(TFMDNodeCoordinates)
QVX_FMD_WITH_INITIALIZER(TFMDMeshEntityComponentData)
QVX_FMD_WITH_INITIALIZER(TFMDMeshEntityResultData)
QVX_FMD_WITH_INITIALIZER(TFMDMeshlessResultData)
QVX_FMD_WITH_INITIALIZER(TFMDSUFGlobalParameterData)
QVX_FMD_WITH_INITIALIZER(TFMDSUFPhaseParameterData)
QVX_FMD_WITH_INITIALIZER(TFMDPhaseParameterData)
QVX_FMD_WITH_INITIALIZER(TFMDMaterialParameterData)
QVX_FMD_WITH_INITIALIZER(TFMDProjectPropertiesData)

#undef QVX_FMD_WITH_INITIALIZER

}  // namespace qvx
