/*
 * Keeps source objects reachable after they are cut, by storing an identifier and its register
 * instead of a pointer and resolving them anew on each request. A mapping is created in the
 * manager, given its source, and in the cut-object case then mirrors the source's properties
 * behind its own. The stored native property count marks where the copies begin, which decides
 * both whether to mirror and what to delete later. Cut objects are observed while listed, so the
 * list and the observer attachments have to change together.
 */
#include "ui/explorer/QvxSourceToCutGeometry.h"

#include "model/StagedUserFeatures.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"
#include "ui/explorer/ASIP_Aggregate.h"
#include "ui/explorer/CutObjectBase.h"

namespace qvx {

namespace source_to_cut_detail {

// The entry as T; EInvalidCast for an entry of another class.
template <class T>
T* EntryAs(TQvxObject* AItem) {
  // A null entry passes through as null; the exception is kept for an object that exists but has
  // the wrong class.
  auto* entry = dynamic_cast<T*>(AItem);
  if (AItem && !entry) throw EInvalidCast("Invalid class typecast");
  return entry;
}

// Runs the body with undo recording off in the manager (mirrored copies are
// no steps of the user's).
template <class Body>
void OutsideUndo(TQvxObjectManager* AManager, Body&& ABody) {
  // A mapping may have no manager; the body then runs directly, as there is no undo recording to
  // lock.
  if (!AManager) {
    ABody();
    return;
  }
  AManager->LockRevert();
  // The unlock also runs when the body throws, so a failed copy cannot leave the manager locked.
  TryFinally(ABody, [&] { AManager->UnlockRevert(); });
}

}  // namespace source_to_cut_detail

// ---------------------------------------------------------------------------
// TSourceReference

void TSourceReference::Set(TQvxObservableObject* ASource) {
  // Null keeps whatever was remembered before; it does not clear the reference.
  if (!ASource) return;
  FSourceRefID = ASource->UniqueID();  // assigns a deferred identifier first
  // The default register is the fallback for an object that reports no issuing one. Resolve looks
  // in this register alone, so it has to match the identifier.
  FSourceRegister = ASource->IssuingUIDRegister() ? ASource->IssuingUIDRegister() : ASource->DefaultUIDRegister();
}

TQvxObservableObject* TSourceReference::Resolve() const {
  if (!FSourceRegister || FSourceRefID.IsEmpty()) return nullptr;
  auto* source = dynamic_cast<TQvxObservableObject*>(FSourceRegister->Get(FSourceRefID));
  // An object freed for undo can still be registered, so being found is not enough. Nothing is
  // cached, and the same reference resolves again once the object is restored.
  return source && !source->IsFreedOrBeingDestroyed() ? source : nullptr;
}

// ---------------------------------------------------------------------------
// TSourceToCutObjectsMapping

QvxPtr<TSourceToCutObjectsMapping> TSourceToCutObjectsMapping::CreateFor(TQvxObjectManager* AObjectManager,
                                                                         TQvxObservableObject* ASourceRef,
                                                                         bool AUseSourceForFeatureConstruction) {
  QvxPtr<TSourceToCutObjectsMapping> mapping = Create(AObjectManager);
  mapping->FUseSourceForFeatureConstruction = AUseSourceForFeatureConstruction;
  if (ASourceRef) mapping->SetName(ASourceRef->GetName());
  // The source has to be set before UpdateIntrinsicProperties, which asks GetSource and would
  // otherwise find nothing to mirror. With a null source that call merely records the native
  // count.
  mapping->FSource.Set(ASourceRef);
  mapping->UpdateIntrinsicProperties();
  return mapping;
}

void TSourceToCutObjectsMapping::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FCutObjectRefs = TQvxObjectList::Create(nullptr, false);
  FCutObjectObserver =
      std::make_unique<TObserver>(TNotifyEvent([this](TObject* ASender) { cutObjectChanged(ASender); }));
  // A negative count means not counted yet. The first UpdateIntrinsicProperties replaces it,
  // before any copy has been added.
  FNativeIntrinsicPropertyCount = -1;
  FUseSourceForFeatureConstruction = true;
}

void TSourceToCutObjectsMapping::_Destroy() {
  // The observer's handler uses FCutObjectRefs, so the observer is dropped while the list still
  // exists.
  FCutObjectObserver.reset();
  FCutObjectRefs.reset();
  inherited::_Destroy();
}

void TSourceToCutObjectsMapping::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TSourceToCutObjectsMapping*>(ASource);
  // A source of another class contributes just what the inherited assignment took. Otherwise the
  // old entries leave through RemoveCutObject and the new ones enter through AddCutObject, so that
  // this mapping's own observer is detached and attached along with them.
  if (!source) return;
  while (CutObjectsCount() > 0) RemoveCutObject(CutObjects(CutObjectsCount() - 1));
  for (int i = 0; i < source->CutObjectsCount(); ++i) AddCutObject(source->CutObjects(i));
  FNativeIntrinsicPropertyCount = source->FNativeIntrinsicPropertyCount;
  FUseSourceForFeatureConstruction = source->FUseSourceForFeatureConstruction;
}

TQvxObservableObject* TSourceToCutObjectsMapping::GetSource() const { return FSource.Resolve(); }

TCutObjectBase* TSourceToCutObjectsMapping::CutObjects(int AIndex) const {
  return source_to_cut_detail::EntryAs<TCutObjectBase>(FCutObjectRefs->GetItem(AIndex));
}

void TSourceToCutObjectsMapping::AddCutObject(TCutObjectBase* ACutObject) {
  // The duplicate test also keeps the observer from being attached twice to one object, which a
  // single RemoveCutObject would not undo.
  if (!ACutObject || FCutObjectRefs->Contains(ACutObject)) return;
  FCutObjectRefs->Add(ACutObject);
  ACutObject->AttachObserver(FCutObjectObserver.get());
}

void TSourceToCutObjectsMapping::RemoveCutObject(TCutObjectBase* ACutObject) {
  // A negative result from Remove means the object was not listed, so there is no attachment of
  // ours to take back.
  if (!ACutObject || FCutObjectRefs->Remove(ACutObject) < 0) return;
  ACutObject->DetachObserver(FCutObjectObserver.get());
}

void TSourceToCutObjectsMapping::SortCutObjects(const TQvxObjectList::TCompareProc& ACompareProc) {
  FCutObjectRefs->Sort(ACompareProc);
}

void TSourceToCutObjectsMapping::cutObjectChanged(TObject* ASender) {
  // A cut object that goes for good leaves the list, so that it never holds
  // the address of a destroyed object.
  auto* cut = dynamic_cast<TCutObjectBase*>(ASender);
  // Other notifications, including those from an object merely freed for undo, leave the list as
  // it is.
  if (cut && cut->IsBeingDestroyed()) FCutObjectRefs->Remove(cut);
}

void TSourceToCutObjectsMapping::UpdateIntrinsicProperties() {
  // Counted once and then kept, because after mirroring the total would include the copies.
  if (FNativeIntrinsicPropertyCount < 0) FNativeIntrinsicPropertyCount = GetIntrinsicPropertiesCount();
  TQvxObservableObject* source = GetSource();
  // With 4 native properties and 3 copies the total is 7, and 7 > 4 means mirrored. A source that
  // yields no copies leaves the total at 4, so the next call walks its properties again.
  const bool mirrored = GetIntrinsicPropertiesCount() > FNativeIntrinsicPropertyCount;
  if (source && !mirrored) {
    source_to_cut_detail::OutsideUndo(GetObjectManager(), [&] {
      for (int i = 0; i < source->GetIntrinsicPropertiesCount(); ++i) {
        TQvxIntrinsicProperty* original = source->GetIntrinsicProperty(i);
        if (!original) continue;
        TQvxIntrinsicProperty* copy = GetIntrinsicPropertyByName(original->Name());
        if (!copy) {
          // Applies to names the mapping lacks: what the source itself keeps read-only or
          // unpublished gets no copy.
          if (original->ReadOnly() || !original->IsPublished()) continue;
          QvxPtr<TQvxObject> made =
              original->PropertyClassType().GetStaticEquivalent()->Create(this, original->Declaration());
          copy = static_cast<TQvxIntrinsicProperty*>(made.get());
          // The value is assigned first and the copy locked afterwards, so that the lock cannot
          // stand in the way of the assignment.
          copy->Assign(original);
          copy->SetReadOnly(true);
          // The copy is shown, never written through the explorer.
          copy->SetAccessStrategyClass(&TASIP_ReadOnly::StaticClassType());
          // Ownership leaves the local pointer here; otherwise the end of the scope would destroy
          // a property that is now in the list.
          GetIntrinsicPropertyList()->Add(static_cast<TQvxIntrinsicProperty*>(made.release()));
        }
        if (!copy->IsPublished()) copy->SetAccessStrategyClass(&TASIP_ReadOnly::StaticClassType());
      }
    });
  } else if (!source && mirrored) {
    TQvxIntrinsicPropertyList* list = GetIntrinsicPropertyList();
    // Deleting from the back keeps the remaining indexes valid: with 4 native of 7, entries 6, 5
    // and 4 go and 0 to 3 stay.
    for (int i = list->Count() - 1; i >= FNativeIntrinsicPropertyCount; --i) list->Delete(i);
  }
}

// ---------------------------------------------------------------------------
// TSourceToCutUserFeatureMapping

QvxPtr<TSourceToCutUserFeatureMapping> TSourceToCutUserFeatureMapping::CreateFor(TQvxObjectManager* AObjectManager,
                                                                                 TQvxObservableObject* ASourceRef) {
  QvxPtr<TSourceToCutUserFeatureMapping> mapping = Create(AObjectManager);
  if (ASourceRef) mapping->SetName(ASourceRef->GetName());
  mapping->FSource.Set(ASourceRef);
  return mapping;
}

void TSourceToCutUserFeatureMapping::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FStagedUserFeatureRefs =
      MetaClassAccess::Downcast<TQvxObservableObjectList>(TQvxObservableObjectList::Create(nullptr, false));
}

void TSourceToCutUserFeatureMapping::_Destroy() {
  FStagedUserFeatureRefs.reset();
  inherited::_Destroy();
}

TQvxObservableObject* TSourceToCutUserFeatureMapping::GetSource() const { return FSource.Resolve(); }

TStagedUserFeature* TSourceToCutUserFeatureMapping::StagedUserFeature(int AIndex) const {
  return source_to_cut_detail::EntryAs<TStagedUserFeature>(FStagedUserFeatureRefs->GetItem(AIndex));
}

void TSourceToCutUserFeatureMapping::AddMappedStagedUserFeature(TStagedUserFeature* AStagedUserFeature) {
  // The order of the calls is the order of the indexes that StagedUserFeature takes.
  FStagedUserFeatureRefs->Add(AStagedUserFeature);
}

// ---------------------------------------------------------------------------

void RegisterSourceToCutMappingClasses() {
  // Classes already registered are left alone, so this can run more than once. Unregistering goes
  // in the reverse order.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TSourceToCutObjectsMapping::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TSourceToCutUserFeatureMapping::StaticClassType());
}

void UnregisterSourceToCutMappingClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TSourceToCutUserFeatureMapping::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TSourceToCutObjectsMapping::StaticClassType());
}

}  // namespace qvx
