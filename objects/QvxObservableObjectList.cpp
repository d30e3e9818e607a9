#include "objects/QvxObservableObjectList.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <utility>

#include "core/UniqueID.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace observable_object_list_detail {

TQvxObservableObject* AsObservable(TObject* AObject) { return CachedDynamicCast<TQvxObservableObject>(AObject); }

}  // namespace observable_object_list_detail

using observable_object_list_detail::AsObservable;

// ---------------------------------------------------------------------------
// TQvxObservableObjectList

void TQvxObservableObjectList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
  FNotifyOnItemChange = true;
  // The item observer and the list's observable are made on first need: most
  // lists' items tell them directly, and most lists have no observer.
  FWatchItems = true;
  FObservableWanted = true;
}

TObserver* TQvxObservableObjectList::itemObserver() {
  TRareParts& parts = rareParts();
  if (!parts.ItemObserver)
    parts.ItemObserver = std::make_unique<TObserver>(TNotifyEvent([this](TObject* Sender) { ItemChanged(Sender); }));
  return parts.ItemObserver.get();
}

void TQvxObservableObjectList::StopWatchingItems() {
  FWatchItems = false;
  if (FRareParts) FRareParts->ItemObserver.reset();
}

void TQvxObservableObjectList::DropObservable() {
  FObservableWanted = false;
  if (FRareParts) FRareParts->Observable.reset();
}

void TQvxObservableObjectList::_Destroy() {
  // Observers hear a last time from the list; then the items lose the item
  // observer, so that the base (which frees owned items) meets no handler.
  if (FRareParts) FreeObservable(FRareParts->Observable, FObservableDestroying);
  for (TQvxObject* item : Entries())
    if (TQvxObservableObject* observable = AsObservable(item); observable && observable->watchingList() == this)
      observable->setWatchingList(nullptr);
  FWatchItems = false;
  if (FRareParts) FRareParts->ItemObserver.reset();
  inherited::_Destroy();
}

TQvxObservableObject* TQvxObservableObjectList::GetItem(int Index) {
  BeforeItemAccess(Index);
  return AsObservable(TQvxObjectList::GetItem(Index));
}

TQvxObservableObject* TQvxObservableObjectList::Extract(TQvxObservableObject* AObject) {
  return AsObservable(TQvxObjectList::Extract(AObject));
}

TQvxObservableObject* TQvxObservableObjectList::Extract(int AIndex) { return Extract(GetItem(AIndex)); }

void TQvxObservableObjectList::ListNotification(TQvxObject* AItem, TListNotification AAction) {
  TQvxObservableObject* observable = AsObservable(AItem);
  switch (AAction) {
    case lnAdded:
      if (observable && FWatchItems) watchItem(observable);
      ItemAdded(AItem);
      break;
    case lnExtracted:
    case lnDeleted:
      // An item being destroyed loses its observers with its observable. Every
      // other item that leaves is no longer watched: an item that stays attached
      // after it left would make the list act on it later (when it is finally
      // destroyed, say) and record a pointless undo step.
      if (observable && observable->watchingList() == this) observable->setWatchingList(nullptr);
      else if (TObserver* observer = itemObserverIfAny(); observable && observer && !AItem->IsBeingDestroyed())
        observable->DetachObserver(observer);
      if (AAction == lnDeleted) ItemDeleted(AItem);
      else ItemExtracted(AItem);
      break;
    default: throw Exception(Format("Unexpected list action: %d", {static_cast<int>(AAction)}));
  }
  inherited::ListNotification(AItem, AAction);
  shapeChanged();
}

void TQvxObservableObjectList::watchItem(TQvxObservableObject* AItem) {
  if (AItem->watchingList() == this) return;
  // Nothing else observes the item (nor another list by its own link): the
  // item tells this list itself, until an observer is attached.
  const TObservable* subject = AItem->observable();
  if (!AItem->watchingList() && (!subject || subject->ObserverCount() == 0)) {
    AItem->setWatchingList(this);
    return;
  }
  AItem->AttachObserver(itemObserver());
}

void TQvxObservableObjectList::unwatchItem(TQvxObservableObject* AItem) {
  if (AItem->watchingList() == this) AItem->setWatchingList(nullptr);
  else if (TObserver* observer = itemObserverIfAny()) AItem->DetachObserver(observer);
}

void TQvxObservableObjectList::dropDeletedItem(TQvxObject* AItem) {
  const bool owns = FOwnsObjects;
  FOwnsObjects = false;
  TryFinally(
      [&] {
        while (IndexOf(AItem) >= 0) TQvxObjectList::Remove(AItem);
      },
      [&] { FOwnsObjects = owns; });
}

void TQvxObservableObjectList::ItemChanged(TObject* Sender) {
  TQvxObservableObject* item = AsObservable(Sender);
  if (!item) return;
  if (!FCreatedForRevert && (item->IsBeingDestroyed() || item->IsBeingFreedWithUndo())) {
    // The item is deleted elsewhere: it leaves this list as an undo step of the
    // list, and is not freed a second time. Nothing is recorded when the list
    // does not hold it.
    if (IndexOf(item) < 0) return;
    BeginUndoSnapshot("");
    TryFinally([&] { dropDeletedItem(item); }, [&] { EndUndoSnapshot(); });
    return;
  }
  if (FCreatedForRevert && item->IsBeingDestroyed()) {
    dropDeletedItem(item);
    return;
  }
  if (!FNotifyOnItemChange) return;
  const bool telling = FTellingItemChange;
  FTellingItemChange = true;
  TryFinally([&] { Changed(); }, [&] { FTellingItemChange = telling; });
}

void TQvxObservableObjectList::shapeChanged() {
  // A change of the list itself, even when an observer makes it while an item's
  // change is being told.
  const bool telling = FTellingItemChange;
  FTellingItemChange = false;
  TryFinally([&] { Changed(); }, [&] { FTellingItemChange = telling; });
}

void TQvxObservableObjectList::Changed() {
  if (TObservable* observable = observableIfAny(); observable && !FObservableDestroying)
    observable->NotifyObservers(this);
}

void TQvxObservableObjectList::AttachObserver(TObserver* AObserver) {
  if (!observableIfAny() && FObservableWanted && !FObservableDestroying) {
    std::unique_ptr<TObservable>& made = rareParts().Observable;
    CreateObservableFor(this, made, FObservableDestroying);
    // Locked as deep as the list is.
    for (int level = 0; level < FUpdateLevel; ++level) made->BeginUpdate();
  }
  if (TObservable* observable = observableIfAny()) observable->AttachObserver(AObserver);
}

void TQvxObservableObjectList::DetachObserver(TObserver* AObserver) {
  if (TObservable* observable = observableIfAny()) observable->DetachObserver(AObserver);
}

void TQvxObservableObjectList::AttachObserverToAllContents(TObserver* AObserver) {
  for (TQvxObject* item : Entries())
    if (TQvxObservableObject* observable = AsObservable(item)) observable->AttachObserver(AObserver);
}

void TQvxObservableObjectList::DetachObserverFromAllContents(TObserver* AObserver) {
  for (TQvxObject* item : Entries())
    if (TQvxObservableObject* observable = AsObservable(item)) observable->DetachObserver(AObserver);
}

void TQvxObservableObjectList::BeginUpdate() {
  ++FUpdateLevel;
  if (TObservable* observable = observableIfAny()) observable->BeginUpdate();
}

void TQvxObservableObjectList::EndUpdate() {
  if (FUpdateLevel > 0) --FUpdateLevel;
  if (TObservable* observable = observableIfAny()) observable->EndUpdate();
}

void TQvxObservableObjectList::Clear() {
  // One notification for the whole clearing.
  BeginUndoSnapshot("Clear");
  BeginUpdate();
  TryFinally(
      [&] {
        if (FWatchItems)
          for (TQvxObject* item : Entries())
            if (TQvxObservableObject* observable = AsObservable(item)) unwatchItem(observable);
        inherited::Clear();
        shapeChanged();
      },
      [&] {
        EndUpdate();
        EndUndoSnapshot();
      });
}

void TQvxObservableObjectList::Pack() {
  const int before = Count();
  inherited::Pack();
  if (Count() != before) shapeChanged();
}

void TQvxObservableObjectList::DoBeforeAssign() {
  inherited::DoBeforeAssign();
  BeginUpdate();
}

void TQvxObservableObjectList::DoAfterAssign() {
  TryFinally([&] { inherited::DoAfterAssign(); }, [&] { EndUpdate(); });
}

void TQvxObservableObjectList::BeginResurrection() {
  BeginUpdate();
  inherited::BeginResurrection();
}

bool TQvxObservableObjectList::EndResurrection() {
  bool result = false;
  TryFinally(
      [&] {
        if (FWatchItems)
          for (TQvxObject* item : Entries())
            if (TQvxObservableObject* observable = AsObservable(item)) watchItem(observable);
        result = inherited::EndResurrection();
      },
      [&] { EndUpdate(); });
  return result;
}

// ---------------------------------------------------------------------------
// TQvxReferenceList

void TQvxReferenceList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool) {
  inherited::ConstructCreateList(AObjectManager, false);
}

void TQvxReferenceList::BeforeItemAccess(int) {
  if (FPersistedGuidList && !FPersistedGuidList->empty()) ResolvePersistedIDs();
}

void TQvxReferenceList::ResolvePersistedIDs() {
  if (!FPersistedGuidList || FPersistedGuidList->empty()) return;
  // Taken out first: a resolution that raises leaves no half-resolved list behind
  // to be resolved again.
  const std::vector<std::string> ids = std::move(*FPersistedGuidList);
  FPersistedGuidList.reset();
  // The manager's register, or the process-wide one of objects without manager.
  TUniqueIDRegister* reg = DefaultUIDRegister();
  const int count = std::min(Count(), static_cast<int>(ids.size()));
  // The entries change without telling the list: it watches what it resolves itself.
  for (int i = 0; i < count; ++i) {
    TUniqueID id{};
    try {
      id = TUniqueID::FromText(ids[static_cast<std::size_t>(i)]);
    } catch (const Exception&) {
      // Not an identifier: the entry refers to nothing (the persister
      // rejects such texts when it reads them).
      continue;
    }
    auto* object = CachedDynamicCast<TQvxObject>(reg->Get(id));
    if (object && object->IsFreedOrBeingDestroyed()) object = nullptr;
    if (FItems.Items(i) == object) continue;
    FItems.SetItem(nullptr, i, object);
    // The list watches what it holds, so a resolved item that is deleted
    // later leaves the list.
    if (TQvxObservableObject* observable = AsObservable(object))
      if (FWatchItems) watchItem(observable);
  }
}

// ---------------------------------------------------------------------------
// TQvxReferenceableObservableObject

QvxPtr<TQvxReferenceableObservableObject> TQvxReferenceableObservableObject::CreateFor(
    TQvxObject* AOwner, const std::string& AReferencingName) {
  QvxPtr<TQvxObject> object = TQvxObject::Construct(StaticClassType(), [&](TQvxObject& o) {
    auto& self = static_cast<TQvxReferenceableObservableObject&>(o);
    self.FOwner = AOwner;
    self.FReferencingName = AReferencingName;
    self.ConstructCreate(nullptr);
  });
  return MetaClassAccess::Downcast<TQvxReferenceableObservableObject>(std::move(object));
}

std::string TQvxReferenceableObservableObject::GetObjectNameText() const {
  return Format("%s.%s", {FOwner ? FOwner->GetName() : std::string(), FReferencingName});
}

}  // namespace qvx
