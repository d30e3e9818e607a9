/*
 * Stores a feature as identifiers plus an optional class and looks the object up again at each
 * use, so no reference depends on an old pointer staying valid. Construction decides whether the
 * owner fallback is possible, and resolution may later rewrite the stored identifier. The list
 * resolves its references in order and caches the results, which list notifications drop.
 */
#include "model/QvxUserFeatureReferences.h"

#include <utility>

#include "runtime/TryFinally.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

namespace qvx_user_feature_references_detail {
// The object registered under the identifier, unless it is gone: in the
// reference's register, else in the process-wide one (features outside any
// manager live there).
TQvxObject* LiveObject(TUniqueIDRegister* ARegister, const TUniqueID& AID) {
  if (AID.IsEmpty()) return nullptr;
  auto* object = dynamic_cast<TQvxObject*>(ARegister->Get(AID));
  if (!object && ARegister != GlobalUIDRegister()) object = dynamic_cast<TQvxObject*>(GlobalUIDRegister()->Get(AID));
  // A register can still hold an object that is freed or in destruction; it counts as gone, which
  // is what lets the resolver look for a successor.
  return object && !object->IsFreedOrBeingDestroyed() ? object : nullptr;
}
}  // namespace qvx_user_feature_references_detail

using namespace qvx_user_feature_references_detail;

// ---------------------------------------------------------------------------
// References

QvxPtr<TQvxObject> TQvxUserFeatureReferenceClass::Create(TQvxObjectManager* AObjectManager,
                                                         TQvxUserFeature* AFeature) const {
  return TQvxObject::Construct(*this, [AObjectManager, AFeature](TQvxObject& o) {
    static_cast<TQvxUserFeatureReference&>(o).ConstructCreateReference(AObjectManager, AFeature);
  });
}

void TQvxUserFeatureReference::ConstructCreateReference(TQvxObjectManager* AObjectManager, TQvxUserFeature* AFeature) {
  // Set ahead of ConstructCreate so that the deferral is already in force while the base
  // construction runs.
  FUniqueIDDeferred = true;
  ConstructCreate(AObjectManager);
  if (!AFeature) return;
  FFeatureID = AFeature->UniqueID();
  TQvxObservableObject* parent = AFeature->GetParent();
  // With two features of the class under one owner nobody could tell later which one is the
  // successor. FFeatureClass then stays null and resolving ends after the identifier lookup.
  if (parent && parent->CountFeaturesOfType(&AFeature->ClassType(), false) == 1) {
    FObjectID = parent->UniqueID();
    FFeatureClass = &AFeature->FeatureClassType();
  }
}

// FFeature is not copied, since the next GetSourceFeature sets it from the identifiers.
void TQvxUserFeatureReference::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (auto* source = dynamic_cast<TQvxUserFeatureReference*>(ASource)) {
    FFeatureClass = source->FFeatureClass;
    FFeatureID = source->FFeatureID;
    FObjectID = source->FObjectID;
  }
}

void TQvxUserFeatureReference::ResolveSourceFeature() {
  TUniqueIDRegister* uids = DefaultUIDRegister();
  // Step 4 resolves again at most once: the new identifier is found in step 1.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FFeature = dynamic_cast<TQvxUserFeature*>(LiveObject(uids, FFeatureID));
    if (FFeature || !FFeatureClass) return;
    auto* owner = dynamic_cast<TQvxObservableObject*>(LiveObject(uids, FObjectID));
    if (!owner || owner->CountFeaturesOfType(FFeatureClass, false) != 1) return;
    TQvxUserFeature* successor = owner->GetFirstFeatureOfType(FFeatureClass, false, 0);
    // The same identifier has just failed the lookup, so trying it again would find nothing;
    // FFeature stays null.
    if (!successor || TUniqueID::SameIDs(successor->UniqueID(), FFeatureID)) return;
    // With A stored and B now the owner's only feature of the class, the first pass misses A and
    // stores B, and the second finds B. Owner and class stay stored, so a later replacement of B
    // is followed too.
    FFeatureID = successor->UniqueID();
  }
}

TQvxUserFeature* TQvxUserFeatureReference::GetSourceFeature() {
  ResolveSourceFeature();
  return FFeature;
}

// ---------------------------------------------------------------------------
// Lists

void TQvxUserFeatureReferenceList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  FUniqueIDDeferred = true;
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
  StopWatchingItems();
  DropObservable();
}

TQvxUserFeatureReference* TQvxUserFeatureReferenceList::GetItem(int Index) {
  return static_cast<TQvxUserFeatureReference*>(TQvxObservableObjectList::GetItem(Index));
}

TQvxUserFeatureReference* TQvxUserFeatureReferenceList::Extract(TQvxUserFeatureReference* AFeatureReference) {
  return static_cast<TQvxUserFeatureReference*>(TQvxObjectList::Extract(AFeatureReference));
}

int TQvxUserFeatureReferenceList::Add(TQvxUserFeature* AFeature) {
  QvxPtr<TQvxUserFeatureReference> reference = TQvxUserFeatureReference::Create(ObjectManager(), AFeature);
  const int index = TQvxObjectList::Add(reference.get());
  // Released after the list has taken the reference: had Add thrown, the smart pointer would still
  // free it.
  static_cast<void>(reference.release());
  return index;
}

void TQvxUserFeatureReferenceList::ListNotification(TQvxObject* AItem, TListNotification AAction) {
  // Dropped before the inherited part, so that code reached from there resolves afresh and does
  // not read the old list's features.
  FCachedUserFeatures.reset();
  inherited::ListNotification(AItem, AAction);
}

// The cache holds plain pointers and does not notice a feature being deleted or replaced, as that
// changes no list item; DropCache is the way to force a new resolution.
const TUserFeatureVector& TQvxUserFeatureReferenceList::GetSourceUserFeatures() {
  if (!FCachedUserFeatures) {
    auto features = std::make_unique<TUserFeatureVector>();
    features->reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
      TQvxUserFeatureReference* reference = GetItem(i);
      features->push_back(reference ? reference->GetSourceFeature() : nullptr);
    }
    FCachedUserFeatures = std::move(features);
  }
  return *FCachedUserFeatures;
}

bool TQvxUserFeatureReferenceList::ContainsReferenceTo(const TQvxUserFeature* AFeature) {
  // Unresolved references yield null, so without this test a null argument would match the first
  // of them.
  if (!AFeature) return false;
  for (int i = 0; i < Count(); ++i)
    if (TQvxUserFeatureReference* reference = GetItem(i))
      if (reference->GetSourceFeature() == AFeature) return true;
  return false;
}

bool TQvxUserFeatureReferenceList::DeleteInvalidFeatures() {
  bool deleted = false;
  BeginUndoSnapshot("Delete invalid source features");
  BeginUpdate();
  TryFinally(
      [&] {
        // Backwards, because Delete moves the later items down and a forward loop would skip the
        // one after each deletion.
        for (int i = Count() - 1; i >= 0; --i) {
          TQvxUserFeatureReference* reference = GetItem(i);
          if (reference && reference->GetSourceFeature()) continue;
          Delete(i);
          deleted = true;
        }
      },
      [&] {
        EndUpdate();
        EndUndoSnapshot();
        // Needed even when nothing was deleted: resolving may have switched a reference to a
        // successor, which sends no list notification.
        FCachedUserFeatures.reset();
      });
  return deleted;
}

void TQvxUserFeatureReferenceList::_Destroy() {
  FCachedUserFeatures.reset();
  inherited::_Destroy();
}

void InitializeQvxUserFeatureReferences() {
  TQvxObjectClassRegistry::RegisterClass(&TQvxUserFeatureReference::StaticClassType());
}

void FinalizeQvxUserFeatureReferences() {
  TQvxObjectClassRegistry::UnregisterClass(&TQvxUserFeatureReference::StaticClassType());
}

}  // namespace qvx
