// Associated parameter groups (APGs): classes that each stand for one coherent
// block of a material model's parameters. A group is used only through its class:
// which other groups it depends on, and in which geometry it applies. The
// registries attach constructors, organizers and configuration rules to a group
// class, and a material names its root group.
//
// Groups are observable classes, so root groups can sit in the object class
// registry (a stored "RootAPG" name turns back into the class); a group's type
// name is its class name without the leading "T". A group is declared with one
// macro, and overrides its class-level answers as statics of the same shape:
//
//   class TSoilMX_APG_Thermal : public TMXAssociatedParameterGroup {
//     QVX_MX_APG(TSoilMX_APG_Thermal, TMXAssociatedParameterGroup)
//   public:
//     static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
//                                       const TMX_APG_EnumerationProc& AEnumProc);
//   };
#pragma once

#include <functional>

#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TMXAssociatedParameterGroupClass;

// Called once per group.
using TMX_APG_EnumerationProc = std::function<void(const TMXAssociatedParameterGroupClass* AAPGClass)>;

// The metaclass of parameter groups; references to groups are pointers to it.
class TMXAssociatedParameterGroupClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::TQvxObservableObjectClass;

  // The groups this one depends on, in order.
  void EnumAPGDependencies(const TMX_APG_EnumerationProc& AEnumProc) const { DoEnumAPGDependencies(AEnumProc); }
  // Whether the group applies under the material client's geometry: available
  // in 2D with a 2D client, in 3D with a 3D client; false for any other geometry.
  // EMaterialXClientException without client.
  bool IsEnabled() const;

  virtual void DoEnumAPGDependencies(const TMX_APG_EnumerationProc& AEnumProc) const = 0;
  virtual bool IsAvailableIn2D() const = 0;
  virtual bool IsAvailableIn3D() const = 0;
};

template <class C>
class TMXAssociatedParameterGroupClassOf : public TQvxObservableFamilyClassOf<C, TMXAssociatedParameterGroupClass> {
public:
  using TQvxObservableFamilyClassOf<C, TMXAssociatedParameterGroupClass>::TQvxObservableFamilyClassOf;
  void DoEnumAPGDependencies(const TMX_APG_EnumerationProc& AEnumProc) const override {
    C::DoEnumAPGDependencies(*this, AEnumProc);
  }
  bool IsAvailableIn2D() const override { return C::IsAvailableIn2D(*this); }
  bool IsAvailableIn3D() const override { return C::IsAvailableIn3D(*this); }
};

class TMXAssociatedParameterGroup : public TQvxObservableObject {
  QVX_METACLASS_AS(TMXAssociatedParameterGroup, TQvxObservableObject,
                   TMXAssociatedParameterGroupClassOf<TMXAssociatedParameterGroup>)

public:
  template <class C>
  using TMetaClassOf = TMXAssociatedParameterGroupClassOf<C>;

  // ---- class level (descendants declare statics of the same shape)
  // No dependencies; available in both geometries.
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc) {}
  static bool IsAvailableIn2D(const TMXAssociatedParameterGroupClass& Self) { return true; }
  static bool IsAvailableIn3D(const TMXAssociatedParameterGroupClass& Self) { return true; }
};

// The group of class C as a class reference.
template <class C>
const TMXAssociatedParameterGroupClass* APGClass() {
  return &C::StaticClassType();
}

}  // namespace qvx

#define QVX_MX_APG(Class, Parent) QVX_METACLASS(Class, Parent)
