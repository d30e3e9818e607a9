// References to user features that survive the features' deletion, undo and
// replacement: a reference remembers a feature by identifier and, as a
// fallback, by its owner object and class, and resolves the feature each time
// it is used. When the feature is gone but its owner holds exactly one feature
// of exactly that class (the feature was replaced), the reference follows the
// successor and keeps its identifier from then on.
//
// References and their lists are internal objects of a staged feature: they
// take part in undo but are never in the name registry, and get their
// identifiers only when undo asks for them. Nothing watches a reference list
// or its references (they change only when the feature changes them), so the
// list keeps neither an observable nor an item observer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ModelUserFeatures.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TQvxUserFeatureReference;

// The metaclass of references: the constructor with the feature.
class TQvxUserFeatureReferenceClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager, TQvxUserFeature* AFeature) const;
};

template <class C>
using TQvxUserFeatureReferenceClassOf = TQvxObservableFamilyClassOf<C, TQvxUserFeatureReferenceClass>;

class TQvxUserFeatureReference : public TQvxObservableObject {
  QVX_METACLASS_AS(TQvxUserFeatureReference, TQvxObservableObject,
                   TQvxUserFeatureReferenceClassOf<TQvxUserFeatureReference>)
  friend class TQvxUserFeatureReferenceClass;

public:
  template <class C>
  using TMetaClassOf = TQvxUserFeatureReferenceClassOf<C>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "UserFeatureReference"; }

  // Resolves on every call.
  TQvxUserFeature* GetSourceFeature();
  TQvxUserFeature* SourceFeature() { return GetSourceFeature(); }
  // The feature's class when the owner fallback is available, else none.
  const TQvxUserFeatureClass* SourceFeatureClass() const { return FFeatureClass; }
  const TUniqueID& FeatureID() const { return FFeatureID; }
  const TUniqueID& ObjectID() const { return FObjectID; }

  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}

protected:
  virtual void ConstructCreateReference(TQvxObjectManager* AObjectManager, TQvxUserFeature* AFeature);
  void DoSetName(const std::string&) override {}
  void DoAssign(TQvxObject* ASource) override;
  // The feature under the stored identifier; else, with a class stored, the
  // owner's only feature of exactly that class (whose identifier is kept).
  void ResolveSourceFeature();

  TQvxUserFeature* FFeature = nullptr;
  TUniqueID FObjectID{};
  const TQvxUserFeatureClass* FFeatureClass = nullptr;
  TUniqueID FFeatureID{};
};

// The references of one staged feature, owned, with a cache of the resolved
// features that every change of the list drops.
class TQvxUserFeatureReferenceList : public TQvxObservableObjectList {
  QVX_METACLASS(TQvxUserFeatureReferenceList, TQvxObservableObjectList)

public:
  TQvxUserFeatureReference* GetItem(int Index);
  TQvxUserFeatureReference* First() { return GetItem(0); }
  TQvxUserFeatureReference* Last() { return GetItem(Count() - 1); }
  // A new reference to the feature (in the list's manager), appended; its position.
  int Add(TQvxUserFeature* AFeature);
  int Add(TQvxUserFeatureReference* AFeatureReference) { return TQvxObjectList::Add(AFeatureReference); }
  void Insert(int Index, TQvxUserFeatureReference* AFeatureReference) {
    TQvxObjectList::Insert(Index, AFeatureReference);
  }
  int Remove(TQvxUserFeatureReference* AFeatureReference) { return TQvxObjectList::Remove(AFeatureReference); }
  TQvxUserFeatureReference* Extract(TQvxUserFeatureReference* AFeatureReference);
  void SetItem(int Index, TQvxUserFeatureReference* AFeatureReference) {
    TQvxObjectList::SetItem(Index, AFeatureReference);
  }
  int IndexOf(const TQvxObject* AFeatureReference) const { return TQvxObjectList::IndexOf(AFeatureReference); }

  // The resolved feature of every reference, in order (null for one that does
  // not resolve); cached until the list changes.
  const TUserFeatureVector& GetSourceUserFeatures();
  const TUserFeatureVector& SourceUserFeatures() { return GetSourceUserFeatures(); }
  bool ContainsReferenceTo(const TQvxUserFeature* AFeature);
  // Deletes, as one undo step and from the last to the first, every reference
  // that no longer resolves; whether any went.
  bool DeleteInvalidFeatures();
  void DropCache() { FCachedUserFeatures.reset(); }

  bool RegisterInObjectRegistry() override { return true; }
  void UnregisterFromObjectRegistry() override {}

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void DoSetName(const std::string&) override {}
  void ListNotification(TQvxObject* AItem, TListNotification AAction) override;
  void _Destroy() override;

private:
  std::unique_ptr<TUserFeatureVector> FCachedUserFeatures;
};

// Unit start and end: "UserFeatureReference" by type name.
void InitializeQvxUserFeatureReferences();
void FinalizeQvxUserFeatureReferences();

}  // namespace qvx
