// Hosts with object-reference and table properties, and user features to attach
// to them.
#pragma once

#include <array>
#include <string>

#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx::feature_test {

// Ref: a reference to exactly a TTestHost; AnyHost: to a TTestHost or a
// descendant; Loose: a reference without associated class; Grid: a table;
// Curve: an x-y list.
class TTestHost : public TQvxObservableObject {
  QVX_METACLASS(TTestHost, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    // Ref and AnyHost name the same associated class; the flag alone separates them, false for the
    // exact class and true to let descendants in.
    list->Add("Ref", &TIPQvxObject::StaticClassType(), &TTestHost::StaticClassType(), false, {}, "");
    list->Add("AnyHost", &TIPQvxObject::StaticClassType(), &TTestHost::StaticClassType(), true, {}, "");
    list->Add("Loose", &TIPQvxObject::StaticClassType(), {}, "");
    list->Add("Grid", &TIPTable::StaticClassType(), {}, "");
    list->Add("Curve", &TIPXYList::StaticClassType(), {}, "");
    return list;
  }

  TIPText* Label() { return Property<TIPText>("Label"); }
  TIPQvxObject* Ref() { return Property<TIPQvxObject>("Ref"); }
  TIPQvxObject* AnyHost() { return Property<TIPQvxObject>("AnyHost"); }
  TIPQvxObject* Loose() { return Property<TIPQvxObject>("Loose"); }
  TIPTable* Grid() { return Property<TIPTable>("Grid"); }
  TIPXYList* Curve() { return Property<TIPXYList>("Curve"); }
};

// Declares no properties, so it has those of TTestHost and differs only in class. That makes it a
// value that AnyHost takes and Ref does not.
class TTestHostSub : public TTestHost {
  QVX_METACLASS(TTestHostSub, TTestHost)
};

// Depth and Label; read-only Locked.
class TTestFeatureA : public TQvxUserFeature {
  QVX_METACLASS(TTestFeatureA, TQvxUserFeature)

public:
  // Sub-object lookup finds a feature by this string. It also decides whether a swap carries the
  // object name over: a replacement class with the same type name takes both values and name,
  // another one takes the values only.
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureA"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    return list;
  }
  // Label is hidden by the class.
  static void SetIntrinsicPropertyVisibilitiesFor(const TQvxUserFeatureClass&, TQvxIntrinsicPropertyList* AProperties,
                                                  TQvxObservableObject*) {
    // Applied right after construction. Label() still returns the property, but its IsPublished()
    // is false, while Depth stays published.
    AProperties->SetPublishedIfExists("Label", false);
  }

  TIPDouble* Depth() { return Property<TIPDouble>("Depth"); }
  TIPText* Label() { return Property<TIPText>("Label"); }
};

// Takes Depth, Label and the hiding of Label from its base. The order of adding matters: with A
// present this class can still be added, and counting A with descendants then gives 2, without
// them 1. With this class present, A is refused and this feature is reported as the conflict.
class TTestFeatureASub : public TTestFeatureA {
  QVX_METACLASS(TTestFeatureASub, TTestFeatureA)

public:
  // Without its own function the name would come from the base, and both classes would answer to
  // "TestFeatureA".
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureASub"; }
};

// Depth, like A.
class TTestFeatureB : public TQvxUserFeature {
  QVX_METACLASS(TTestFeatureB, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureB"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // Shares name and type with A's Depth, which lets a swap from A to B hand the value over: 2.5
    // in A is 2.5 in B.
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
  TIPDouble* Depth() { return Property<TIPDouble>("Depth"); }
};

// A feature whose loss in a copy is acceptable.
class TTestFeatureLossy : public TQvxUserFeature {
  QVX_METACLASS(TTestFeatureLossy, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureLossy"; }
  // Matters only when a copy cannot get the feature: the loss is then passed over instead of
  // raising an error.
  static bool AllowCopyFailure(const TQvxUserFeatureClass&) { return true; }
};

// A feature no object accepts through the feature operations (only by a direct
// insertion into a feature list).
class TTestFeatureRefused : public TQvxUserFeature {
  QVX_METACLASS(TTestFeatureRefused, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureRefused"; }
  static bool CanBeAppliedTo(const TQvxUserFeatureClass&, TQvxObservableObject*, TQvxUserFeature*& AConflicting) {
    // The refusal is not caused by a feature already present, so the caller's pointer is cleared
    // rather than left at an older value.
    AConflicting = nullptr;
    return false;
  }
};

// Joins the inherited refusal with leave to be lost. Copying a feature that holds one of these
// succeeds with 0 sub-features, whereas a plain TTestFeatureRefused in the same place makes the
// copy raise an error.
class TTestFeatureRefusedLossy : public TTestFeatureRefused {
  QVX_METACLASS(TTestFeatureRefusedLossy, TTestFeatureRefused)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureRefusedLossy"; }
  static bool AllowCopyFailure(const TQvxUserFeatureClass&) { return true; }
};

// The feature operations take a class pointer, while StaticClassType() gives a reference; these
// helpers supply the address.
inline const TQvxUserFeatureClass* ClassA() { return &TTestFeatureA::StaticClassType(); }
inline const TQvxUserFeatureClass* ClassASub() { return &TTestFeatureASub::StaticClassType(); }
inline const TQvxUserFeatureClass* ClassB() { return &TTestFeatureB::StaticClassType(); }

// Registers the feature classes (sub-object lookup and reading lists by type
// name need them) for the lifetime of the guard.
struct FeatureClassesRegistered {
  // A fixture should declare the guard before its manager and objects, as members are destroyed in
  // reverse order and the classes then stay registered until those are gone.
  FeatureClassesRegistered() {
    for (const TQvxObjectClass* c : classes()) TQvxObjectClassRegistry::RegisterClass(c);
  }
  ~FeatureClassesRegistered() {
    for (const TQvxObjectClass* c : classes()) TQvxObjectClassRegistry::UnregisterClass(c);
  }
  // A copy would register nothing, yet its destructor would unregister the classes while the first
  // guard still needs them.
  FeatureClassesRegistered(const FeatureClassesRegistered&) = delete;
  FeatureClassesRegistered& operator=(const FeatureClassesRegistered&) = delete;

private:
  // Both loops walk this one list, so what is registered is exactly what is unregistered.
  // TTestHostSub and the two refused features are not in it, so this guard does not make them
  // available by type name.
  static const std::array<const TQvxObjectClass*, 5>& classes() {
    // The size must match the entries: with 6 and five initialisers the last element would be a
    // null pointer handed to the registry. Being local to the function, the array is filled on
    // first use.
    static const std::array<const TQvxObjectClass*, 5> list = {
        &TTestHost::StaticClassType(), &TTestFeatureA::StaticClassType(), &TTestFeatureASub::StaticClassType(),
        &TTestFeatureB::StaticClassType(), &TTestFeatureLossy::StaticClassType()};
    return list;
  }
};

}  // namespace qvx::feature_test
