// The material of the material model framework, as far as the registries use
// it: a named observable object whose shape is given by its root parameter
// group. Its material classes are the keys of the factory functions and of the
// root-group registrations.
#pragma once

#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

// The metaclass of materials; material classes are pointers to it.
class TQvxMaterialXClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
};

template <class C>
using TQvxMaterialXClassOf = TQvxObservableFamilyClassOf<C, TQvxMaterialXClass>;

class TQvxMaterialX : public TQvxObservableObject {
  QVX_METACLASS_AS(TQvxMaterialX, TQvxObservableObject, TQvxMaterialXClassOf<TQvxMaterialX>)

public:
  template <class C>
  using TMetaClassOf = TQvxMaterialXClassOf<C>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Material"; }

  const TQvxMaterialXClass& MaterialXClassType() const { return static_cast<const TQvxMaterialXClass&>(ClassType()); }

  // The root parameter group (null for a bare material). Setting it rebuilds nothing.
  const TMXAssociatedParameterGroupClass* RootAPGClass() const { return FRootAPGClass; }
  void SetRootAPGClass(const TMXAssociatedParameterGroupClass* AValue) { FRootAPGClass = AValue; }

private:
  const TMXAssociatedParameterGroupClass* FRootAPGClass = nullptr;
};

}  // namespace qvx
