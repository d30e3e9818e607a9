// The property collection base, as far as the registries use it: a user feature
// whose class names the collection class it hangs under and the kind of its
// parameters (persistent or derived). Collection classes are registered by
// class; registering a class registers its parent chain.
#pragma once

#include <string>

#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

// The metaclass of property collections; collection classes are pointers to it.
class TMXPropertyCollectionClass : public TQvxUserFeatureClass {
public:
  using TQvxUserFeatureClass::TQvxUserFeatureClass;

  // Null for a top-level collection.
  const TMXPropertyCollectionClass* GetParentPropertyCollectionClass() const {
    return DoGetParentPropertyCollectionClass();
  }
  TMXParameterConstructorType GetConstructorType() const { return DoGetConstructorType(); }

  virtual const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass() const = 0;
  virtual TMXParameterConstructorType DoGetConstructorType() const = 0;
};

template <class C>
class TMXPropertyCollectionClassOf : public TQvxUserFeatureClassOf<C, TMXPropertyCollectionClass> {
public:
  using TQvxUserFeatureClassOf<C, TMXPropertyCollectionClass>::TQvxUserFeatureClassOf;
  const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass() const override {
    return C::DoGetParentPropertyCollectionClass(*this);
  }
  TMXParameterConstructorType DoGetConstructorType() const override { return C::DoGetConstructorType(*this); }
};

class TMXPropertyCollection : public TQvxUserFeature {
  QVX_METACLASS_AS(TMXPropertyCollection, TQvxUserFeature, TMXPropertyCollectionClassOf<TMXPropertyCollection>)

public:
  template <class C>
  using TMetaClassOf = TMXPropertyCollectionClassOf<C>;

  // ---- class level (descendants declare statics of the same shape)
  // The class name without its leading "T", so that every collection class has
  // its own type name in the object class registry.
  static std::string GetObjectTypeName(const TQvxObjectClass& Self) { return TQvxObject::GetObjectTypeName(Self); }
  // Top level here.
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return nullptr;
  }
  // The parent collection class's; Exception "Cannot find constructor type for
  // property collection of class \"%s\"" for a class without parent.
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass& Self);
};

}  // namespace qvx
