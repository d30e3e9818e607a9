// Parentable objects and user features.
//
// A parentable object knows its parent by identifier only: the parent does not
// learn about the child, and a child whose parent is gone reads a null parent.
// A user feature is a parentable object attached to an observable object (its
// parent) through the parent's feature list, which owns it; it adds properties
// and behaviour to the parent. Feature classes decide, at class level, whether
// they may be applied to an object, whether a copy may lose them, and which of
// their properties are published.
//
// The feature operations of the observable object (insert, replace, remove,
// swap, copy) are declared with the observable object and implemented here.
#pragma once

#include <functional>
#include "core/CachedCast.h"
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TQvxUserFeature;
class TQvxUserFeatureList;

// ---------------------------------------------------------------------------
// Metaclasses

// The metaclass of an observable family with its own metaclass type Base: the
// class-level declaration build goes to the class C.
template <class C, class Base>
class TQvxObservableFamilyClassOf : public TQvxObjectClassOf<C, Base> {
public:
  using TQvxObjectClassOf<C, Base>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
};

class TQvxParentableObjectClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  using TQvxObservableObjectClass::Create;
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent) const;
};

template <class C>
using TQvxParentableObjectClassOf = TQvxObservableFamilyClassOf<C, TQvxParentableObjectClass>;

class TQvxUserFeatureClass : public TQvxParentableObjectClass {
public:
  using TQvxParentableObjectClass::TQvxParentableObjectClass;
  using TQvxParentableObjectClass::Create;
  // A new feature of this class for the parent (in the parent's manager). Not yet
  // in the parent's feature list.
  virtual QvxPtr<TQvxObject> Create(TQvxObservableObject* AParent) const;
  // False, with the conflicting feature, when AObject has a feature of this class
  // or a descendant already.
  virtual bool CanBeAppliedTo(TQvxObservableObject* AObject, TQvxUserFeature*& AConflictingFeature) const = 0;
  // Whether copying features may lose one of this class.
  virtual bool AllowCopyFailure() const = 0;
  // Publishes or hides the class's properties in the list.
  virtual void SetIntrinsicPropertyVisibilitiesFor(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                                   TQvxObservableObject* ACustomOwner) const = 0;
};

// The feature-class operations of class C go to C's statics; families of
// features with further class operations name their own metaclass base.
template <class C, class TFamilyClass = TQvxUserFeatureClass>
class TQvxUserFeatureClassOf : public TQvxObservableFamilyClassOf<C, TFamilyClass> {
public:
  using TQvxObservableFamilyClassOf<C, TFamilyClass>::TQvxObservableFamilyClassOf;
  bool CanBeAppliedTo(TQvxObservableObject* AObject, TQvxUserFeature*& AConflictingFeature) const override {
    return C::CanBeAppliedTo(*this, AObject, AConflictingFeature);
  }
  bool AllowCopyFailure() const override { return C::AllowCopyFailure(*this); }
  void SetIntrinsicPropertyVisibilitiesFor(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                           TQvxObservableObject* ACustomOwner) const override {
    C::SetIntrinsicPropertyVisibilitiesFor(*this, AIntrinsicProperties, ACustomOwner);
  }
};

// ---------------------------------------------------------------------------
// Interfaces offered by model objects and features (looked up with dynamic_cast)

class IAlias {
public:
  virtual ~IAlias() = default;
  virtual bool HasAlternativeCaption() = 0;
  virtual std::string AlternativeCaption() = 0;
  virtual bool HasShortName() = 0;
  virtual std::string ShortName() = 0;
  virtual bool HasAlternativeName(const std::string& AAlternativeName) = 0;
};

class IAutoCompleteCustomBehaviour {
public:
  virtual ~IAutoCompleteCustomBehaviour() = default;
  virtual bool ShowGlobalNameInAutoComplete() = 0;
  virtual std::vector<TQvxObject*> AdditionalObjectsToShow() = 0;
};

// The prefix for the names of the children of the object that offers it.
class IParentGeneratorNameProvider {
public:
  virtual ~IParentGeneratorNameProvider() = default;
  virtual std::string GetParentGeneratorName() = 0;
};

// A parentable object that offers it keeps the name it was created with.
class INoParentGeneratedName {
public:
  virtual ~INoParentGeneratedName() = default;
};

// ---------------------------------------------------------------------------
// Access strategies of features (class-level only, as the property strategies)

using TUserFeatureProcRef = std::function<void(TQvxUserFeature* AUserFeature)>;

class TQvxUserFeatureAccessStrategy_Virtual : public ClassInfo {
public:
  static const TQvxUserFeatureAccessStrategy_Virtual& StaticClassType();

  // Calls the procedure once with the feature itself.
  virtual void DoEnumerateCommandTargets(TQvxUserFeature* AUserFeature, const TUserFeatureProcRef& AProc) const;
  virtual bool IsDummy() const { return false; }
  virtual bool HasDeactivationAbility() const { return false; }
  // Abstract here: EAbstractError "Abstract Error".
  virtual std::string GetNameForCommand(TQvxUserFeature* AUserFeature) const;

  void EnumerateCommandTargets(TQvxUserFeature* AUserFeature, const TUserFeatureProcRef& AProc) const {
    DoEnumerateCommandTargets(AUserFeature, AProc);
  }

protected:
  using ClassInfo::ClassInfo;
};

using TQvxUserFeatureAccessStrategyClass = const TQvxUserFeatureAccessStrategy_Virtual*;

// ---------------------------------------------------------------------------
// Parentable objects

class TQvxParentableObject : public TQvxObservableObject {
  QVX_METACLASS_AS(TQvxParentableObject, TQvxObservableObject, TQvxParentableObjectClassOf<TQvxParentableObject>)
  friend class TQvxParentableObjectClass;

public:
  template <class C>
  using TMetaClassOf = TQvxParentableObjectClassOf<C>;

  // The inherited declarations, then "Parent" (read only, not published).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // Null for the empty identifier or when nothing (observable) is registered under it.
  TQvxObservableObject* GetParent() const;
  // One undo step; the parent is not told, nobody is notified.
  void SetParent(TQvxObservableObject* AValue);
  void CopyParentFrom(TQvxParentableObject* ASource);
  const TUniqueID& ParentID() const { return FParentID; }
  // The parent's identifier as a file stores it (no undo step).
  void SetParentID(const TUniqueID& AID) {
    FParentID = AID;
    NoteOwnershipChange();
  }
  // The field itself, for the persister that reads and writes it.
  TUniqueID& ParentIDForStorage() {
    NoteOwnershipChange();
    return FParentID;
  }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // The construction chain of Create(AObjectManager, AParent).
  virtual void ConstructCreateParentable(TQvxObjectManager* AObjectManager, TQvxObservableObject* AParent);
  void DoAssign(TQvxObject* ASource) override;
  const TQvxObject* UndoCreationOwner() const override { return FParentID.IsEmpty() ? nullptr : GetParent(); }

  TUniqueID FParentID{};
};

// ---------------------------------------------------------------------------
// User features

class TQvxUserFeature : public TQvxParentableObject {
  QVX_METACLASS_AS(TQvxUserFeature, TQvxParentableObject, TQvxUserFeatureClassOf<TQvxUserFeature>)
  friend class TQvxUserFeatureClass;

public:
  template <class C>
  using TMetaClassOf = TQvxUserFeatureClassOf<C>;

  const TQvxUserFeatureClass& FeatureClassType() const { return static_cast<const TQvxUserFeatureClass&>(ClassType()); }

  // ---- class level (descendants declare statics of the same shape)
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Feature"; }
  static bool CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                             TQvxUserFeature*& AConflictingFeature);
  static bool AllowCopyFailure(const TQvxUserFeatureClass&) { return false; }
  static void SetIntrinsicPropertyVisibilitiesFor(const TQvxUserFeatureClass&, TQvxIntrinsicPropertyList*,
                                                  TQvxObservableObject*) {}

  virtual bool GetIsStaged() const { return true; }
  bool IsStaged() const { return GetIsStaged(); }
  // The class-level visibilities applied to the feature's own properties.
  virtual void ApplyIntrinsicPropertyVisibilities();
  void UpdateIntrinsicPropertyVisibilities() { ApplyIntrinsicPropertyVisibilities(); }
  virtual bool CanBeSanelyRemoved() { return true; }
  virtual std::string GetVisibleObjectTypeName() const { return ClassType().GetObjectTypeName(); }
  virtual bool SupportsController() const { return true; }

  // Null for most features: a set strategy is kept in a table beside the
  // feature, so that the many features without one carry no word for it.
  TQvxUserFeatureAccessStrategyClass AccessStrategyClass() const {
    return KeepsSideValue() ? sideAccessStrategy() : nullptr;
  }
  void SetAccessStrategyClass(TQvxUserFeatureAccessStrategyClass AValue);

  // Tells the parent (UserFeatureChanged) first, then the own observers.
  void Changed() override;

protected:
  void AfterConstruction() override;
  // Features are many and hardly ever asked for their names.
  bool DefersDefaultName() const override { return true; }
  // A feature may be modified only when its parent may.
  bool DoAllowModification(std::string& AErrorText) override;
  // Keeps the feature's own parent.
  void DoAssign(TQvxObject* ASource) override;
  // Also drops the feature's entry in the strategies' table.
  void _Destroy() override;

private:
  TQvxUserFeatureAccessStrategyClass sideAccessStrategy() const;
};

// ---------------------------------------------------------------------------
// The feature list of an observable object

class TQvxUserFeatureListClass : public TQvxObjectListClass {
public:
  using TQvxObjectListClass::TQvxObjectListClass;
  using TQvxObjectListClass::Create;
  // The list of AParent's features (in AParent's manager).
  virtual QvxPtr<TQvxObject> Create(TQvxObservableObject* AParent, bool AOwnsObjects) const;
};

template <class C>
using TQvxUserFeatureListClassOf = TQvxObjectClassOf<C, TQvxUserFeatureListClass>;

class TQvxUserFeatureList : public TQvxObservableObjectList {
  QVX_METACLASS_AS(TQvxUserFeatureList, TQvxObservableObjectList, TQvxUserFeatureListClassOf<TQvxUserFeatureList>)
  friend class TQvxUserFeatureListClass;

public:
  template <class C>
  using TMetaClassOf = TQvxUserFeatureListClassOf<C>;

  // False for no feature; true for exactly AClass, or a descendant with AOrSubClass.
  static bool IsSameFeatureType(const TQvxObjectClass* AClass, bool AOrSubClass, const TQvxObject* AFeature);

  TQvxObservableObject* Parent() const { return FParent; }

  TQvxUserFeature* GetItem(int Index);
  TQvxUserFeature* operator[](int Index) { return GetItem(Index); }
  void SetItem(int Index, TQvxUserFeature* AFeature) { TQvxObjectList::SetItem(Index, AFeature); }
  TQvxUserFeature* First() { return GetItem(0); }
  TQvxUserFeature* Last() { return GetItem(Count() - 1); }
  int Add(TQvxUserFeature* AFeature) { return TQvxObjectList::Add(AFeature); }
  void Insert(int Index, TQvxUserFeature* AFeature) { TQvxObjectList::Insert(Index, AFeature); }
  int Remove(TQvxUserFeature* AFeature) { return TQvxObjectList::Remove(AFeature); }
  TQvxUserFeature* Extract(TQvxUserFeature* AFeature);
  int IndexOf(const TQvxObject* AFeature) const { return TQvxObjectList::IndexOf(AFeature); }

  int CountFeaturesOfType(const TQvxObjectClass* AClass, bool AOrSubclass);
  // The first match at or after AStartAtPos; null when none.
  TQvxUserFeature* FindFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass, int AStartAtPos);

  // The features.
  void EnumerateUndoParts(const std::function<void(TQvxObject*)>& AProc) const override;

  // Never in the object registry.
  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}

protected:
  // One list for every object with features: its default name is seldom read.
  bool DefersDefaultName() const override { return true; }
  virtual void ConstructCreateFeatureList(TQvxObservableObject* AParent, bool AOwnsObjects);
  const TQvxObject* UndoCreationOwner() const override;
  // Tells the parent (IntrinsicPropertyChanged(nil)) first, then the list's observers.
  void Changed() override;

  TQvxObservableObject* FParent = nullptr;
};

// Feature classes (not owned).
class TQvxUserFeatureClassList {
public:
  int Count() const { return static_cast<int>(FClassList.size()); }
  int Add(const TQvxUserFeatureClass* AClass);
  void Insert(int Index, const TQvxUserFeatureClass* AClass);
  void Delete(int Index);
  const TQvxUserFeatureClass* Extract(const TQvxUserFeatureClass* AItem);
  int Remove(const TQvxUserFeatureClass* AClass);
  int IndexOf(const TQvxUserFeatureClass* AClass) const;
  // With AAllowSubclass, the first entry that is AClass or descends from it.
  int IndexOf(const TQvxUserFeatureClass* AClass, bool AAllowSubclass) const;
  const TQvxUserFeatureClass* First() const { return GetItem(0); }
  const TQvxUserFeatureClass* Last() const { return GetItem(Count() - 1); }
  // EListError "List index out of bounds (%d)" outside the list.
  const TQvxUserFeatureClass* GetItem(int Index) const;
  void SetItem(int Index, const TQvxUserFeatureClass* AClass);

private:
  void checkIndex(int Index) const;
  std::vector<const TQvxUserFeatureClass*> FClassList;
};

// ---------------------------------------------------------------------------
// Finding the parentable object and a parent offering an interface

class TParentableRelationHelper {
public:
  // A feature: the same for its parent (chains of features are climbed); another
  // parentable object: itself; anything else: null.
  static TQvxParentableObject* GetParentableObjectFromObject(TQvxObject* AObject);
};

class TParentableObjectHelper {
public:
  static TQvxParentableObject* GetParentableObjectFromObject(TQvxObject* AObject) {
    return TParentableRelationHelper::GetParentableObjectFromObject(AObject);
  }
  // The nearest object up the parent chain (not AObject itself) offering I.
  template <class I>
  static I* GetParentSupportingInterface(TQvxObject* AObject) {
    TQvxObject* result = GetParentSupporting(AObject, [](TQvxObject* o) { return CachedDynamicCast<I>(o) != nullptr; });
    return CachedDynamicCast<I>(result);
  }
  // The prefix a parent offers for the names of its children; empty when none.
  static std::string GetParentGeneratorName(TQvxObject* AObject);

private:
  static TQvxObject* GetParentSupporting(TQvxObject* AObject, const std::function<bool(TQvxObject*)>& AOffers);
};

}  // namespace qvx
