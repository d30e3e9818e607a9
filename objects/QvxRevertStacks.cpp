#include "objects/QvxRevertStacks.h"

#include <atomic>
#include <functional>
#include <unordered_set>
#include "core/CachedCast.h"

#include "core/QvxLogging.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxUserFeatures.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Records

TQvxRevertObjectMap_Memento::TQvxRevertObjectMap_Memento(TQvxObject* ANewObjectReference,
                                                         QvxPtr<TQvxObject>&& AOldObject)
    : FNewObject(ANewObjectReference) {
  const TQvxObjectNotifyMethod handler(this, &TQvxRevertObjectMap_Memento::ObjectPermanentlyDestroyed);
  if (AOldObject) AOldObject->AddCallbackOnPermanentDestroy(handler);
  if (FNewObject) {
    try {
      FNewObject->AddCallbackOnPermanentDestroy(handler);
    } catch (...) {
      if (AOldObject) AOldObject->RemoveCallbacksOnPermanentDestroy(this);
      throw;
    }
  }
  FOldObject = std::move(AOldObject);
}

TQvxRevertObjectMap_Memento::~TQvxRevertObjectMap_Memento() {
  if (FOldObject) {
    FOldObject->RemoveCallbacksOnPermanentDestroy(this);
    FOldObject.reset();
  }
  if (FNewObject) {
    FNewObject->RemoveCallbacksOnPermanentDestroy(this);
    FNewObject = nullptr;
  }
}

void TQvxRevertObjectMap_Memento::ObjectPermanentlyDestroyed(TQvxObject* ASender) {
  if (ASender != FOldObject.get() && ASender != FNewObject)
    throw Exception("Expected destroy event only from own old or new object!");
  if (ASender == FOldObject.get()) {
    if (FOnFreedOldObject) FOnFreedOldObject(ASender);
    static_cast<void>(FOldObject.release());  // it is on its way out already
  }
  if (ASender == FNewObject) {
    if (FOnFreedNewObject) FOnFreedNewObject(ASender);
    FNewObject = nullptr;
    // A backup without its live object has nothing to restore: it goes as well,
    // so the record does nothing from now on (rather than bring the backup back
    // as if it were a deleted object, with no owner).
    if (FOldObject && FOldObject->CreatedForRevert()) {
      TQvxObject* backup = FOldObject.get();
      backup->RemoveCallbacksOnPermanentDestroy(this);
      if (FOnFreedOldObject) FOnFreedOldObject(backup);
      FOldObject.reset();
    }
  }
}

void TQvxRevertObjectMap_Memento::Invert() {
  if (FNewObject && FOldObject) invertChange();
  else if (FOldObject) invertDeletion();
  else if (FNewObject) invertCreation();
}

// The live object takes the backed-up state and the backup the state undone; the
// live object keeps its identity and manager.
void TQvxRevertObjectMap_Memento::invertChange() {
  TQvxObject* live = FNewObject;
  TQvxObject* backup = FOldObject.get();
  const bool liveLock = live->SetLocked(true);
  const bool backupLock = backup->SetLocked(true);
  TryFinally(
      [&] {
        live->BeginResurrection();
        TryFinally(
            [&] {
              // Out of the registry, so that its name may change. The object and
              // its features stay live: the copies below read and rebuild them
              // (a change of a material's root group rebuilds its tree).
              live->UnregisterFromObjectRegistry();
              QvxPtr<TQvxObject> temporary = live->ClassType().CreateForRevert();
              temporary->Assign(backup);
              backup->Assign(live);
              live->Assign(temporary.get());
            },
            [&] { live->EndResurrection(); });
      },
      [&] {
        live->SetLocked(liveLock);
        backup->SetLocked(backupLock);
      });
}

namespace {

// A freed object comes back under its name, or the next free one when another
// object took the name meanwhile (a change made while recording was suspended).
void resurrect(TQvxObject* AObject) {
  if (TQvxObjectManager* manager = AObject->GetObjectManager())
    if (TQvxObjectRegistry* registry = manager->ObjectRegistry()) {
      TQvxObject* holder = registry->GetObject(AObject->GetName());
      if (holder && holder != AObject) {
        LogDebugText("Undo: \"" + AObject->GetName() + "\" is taken; the restored object is renamed");
        AObject->TakeFreeNameWhileUnregistered();
      }
    }
  AObject->BeginResurrection();
  AObject->EndResurrection();
}

void markFreedLocked(TQvxObject* AObject) {
  const bool lock = AObject->SetLocked(true);
  TryFinally([&] { AObject->MarkFreed(); }, [&] { AObject->SetLocked(lock); });
}

}  // namespace

TQvxObject* TQvxRevertObjectMap_Memento::partOf(TQvxObject* AWhole, const TUniqueID& APartID) const {
  return dynamic_cast<TQvxObject*>(AWhole->DefaultUIDRegister()->Get(APartID));
}

// Walks down from the new object, each part before its own parts, then from each
// listed part still registered; each object once. Parts of another manager are
// walked through but not taken.
std::vector<TQvxObject*> TQvxRevertObjectMap_Memento::liveParts() const {
  TQvxObject* whole = FNewObject;
  const TQvxObjectManager* manager = whole->GetObjectManager();
  std::vector<TQvxObject*> parts;
  std::unordered_set<const TQvxObject*> seen;
  std::function<void(TQvxObject*)> visit = [&](TQvxObject* APart) {
    if (!APart || APart == whole || !seen.insert(APart).second) return;
    if (APart->GetObjectManager() == manager && !APart->IsFreedOrBeingDestroyed()) parts.push_back(APart);
    APart->EnumerateUndoParts(visit);
  };
  whole->EnumerateUndoParts(visit);
  for (const TUniqueID& id : FParts)
    if (TQvxObject* part = partOf(whole, id); part && !part->IsFreedOrBeingDestroyed()) visit(part);
  return parts;
}

// The freed object comes back, then its parts in the order they were made; the
// record becomes a creation record.
void TQvxRevertObjectMap_Memento::invertDeletion() {
  TQvxObject* object = FOldObject.get();
  resurrect(object);
  FNewObject = FOldObject.release();
  for (const TUniqueID& id : FParts)
    if (TQvxObject* part = partOf(object, id); part && part->IsFreed()) resurrect(part);
}

// The parts (each after its own parts), then the object are marked freed and
// the record owns the object: a deletion record, which lists the parts it freed.
void TQvxRevertObjectMap_Memento::invertCreation() {
  TQvxObject* object = FNewObject;
  const std::vector<TQvxObject*> parts = liveParts();
  std::vector<TUniqueID> freed;
  freed.reserve(parts.size());
  for (const TQvxObject* part : parts) freed.push_back(part->UniqueID());
  FParts = std::move(freed);
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) markFreedLocked(*part);
  const bool lock = object->SetLocked(true);
  TryFinally(
      [&] {
        object->MarkFreed();
        FOldObject.reset(object);
        FNewObject = nullptr;
      },
      [&] { object->SetLocked(lock); });
}

// ---------------------------------------------------------------------------
// Snapshots

TQvxBaseRevertObjectMapList::~TQvxBaseRevertObjectMapList() {
  try {
    Clear();
  } catch (...) {}
}

void TQvxBaseRevertObjectMapList::Clear(TRevertStackCleanMode ACleanMode) {
  if (ACleanMode == rscmBackwards) {
    while (Count() > 0) Delete(Count() - 1);
  } else {
    Clear();
  }
}

void TQvxBaseRevertObjectMapList::Notify(TQvxRevertObjectMap_Virtual* const& item, TCollectionNotification action) {
  NotifyRevertObjectMap(item, action);
  TObjectList<TQvxRevertObjectMap_Virtual>::Notify(item, action);
}

TQvxRevertObjectMapList_Memento::~TQvxRevertObjectMapList_Memento() {
  // Here, while the identifier counts still exist for the records' handlers.
  try {
    TObjectList<TQvxRevertObjectMap_Virtual>::Clear();
  } catch (...) {}
}

void TQvxRevertObjectMapList_Memento::increase(TCountMap& AMap, const TQvxObject* AObject) {
  const TUniqueID& id = AObject ? AObject->UniqueID() : EmptyUniqueID;
  if (std::int32_t* count = AMap.Find(id)) ++*count;
  else AMap.Add(id, 1);
}

void TQvxRevertObjectMapList_Memento::decrease(TCountMap& AMap, const TQvxObject* AObject) {
  const TUniqueID& id = AObject ? AObject->UniqueID() : EmptyUniqueID;
  std::int32_t* count = AMap.Find(id);
  if (!count) return;
  if (--*count <= 0) AMap.Remove(id);
}

int TQvxRevertObjectMapList_Memento::countOf(const TCountMap& AMap, const TUniqueID& AID) {
  const std::int32_t* count = AMap.Find(AID);
  return count ? *count : 0;
}

int TQvxRevertObjectMapList_Memento::NewObjectCount(const TUniqueID& AID) const {
  return countOf(FCacheNewObject, AID);
}
int TQvxRevertObjectMapList_Memento::OldObjectCount(const TUniqueID& AID) const {
  return countOf(FCacheOldObject, AID);
}

void TQvxRevertObjectMapList_Memento::NotifyRevertObjectMap(TQvxRevertObjectMap_Virtual* ARecord,
                                                            TCollectionNotification AAction) {
  if (!OwnsObjects()) return;
  auto* record = CachedDynamicCast<TQvxRevertObjectMap_Memento>(ARecord);
  if (!record) return;
  const bool keepsState = record->KeepsFormerStateItself();
  if (AAction == cnAdded) {
    increase(FCacheNewObject, record->NewObject());
    if (!keepsState) increase(FCacheOldObject, record->OldObject());
    // A record that forgets a destroyed object counts it as missing from then on.
    record->SetOnFreedOldObject(TRevertObjectNotify(this, &TQvxRevertObjectMapList_Memento::freedOldObject));
    record->SetOnFreedNewObject(TRevertObjectNotify(this, &TQvxRevertObjectMapList_Memento::freedNewObject));
    if (!keepsState && record->NewObject() && !record->OldObject() &&
        !FCreationRecords.ContainsKey(record->NewObject()->UniqueID()))
      FCreationRecords.Add(record->NewObject()->UniqueID(), record);
  } else {
    decrease(FCacheNewObject, record->NewObject());
    if (!keepsState) decrease(FCacheOldObject, record->OldObject());
    if (FCreationRecords.Count() > 0) FCreationRecords.Clear();
    TQvxObject::NoteOwnershipChange();
  }
}

TQvxRevertObjectMap_Memento* TQvxRevertObjectMapList_Memento::CreationRecordOf(const TQvxObject* AObject) const {
  // An object whose identifier nobody asked for yet was never recorded.
  if (!AObject || FCreationRecords.Count() == 0 || !AObject->HasUniqueIDAssigned()) return nullptr;
  TQvxRevertObjectMap_Memento* const* found = FCreationRecords.Find(AObject->UniqueID());
  // Still the record of a creation: not undone, its object alive.
  if (!found || !(*found)->NewObject() || (*found)->OldObject()) return nullptr;
  return *found;
}

TQvxRevertObjectMap_Memento* TQvxRevertObjectMapList_Memento::CreationRecordOfWhole(const TQvxObject* AObject) const {
  if (!AObject || FCreationRecords.Count() == 0) return nullptr;
  const TQvxObjectManager* manager = AObject->GetObjectManager();
  // Owners without an identifier of their own (a property, a table's row list)
  // are passed through to theirs; a chain is a few steps long.
  for (const TQvxObject* object = AObject; object; object = object->UndoCreationOwner())
    if (TQvxRevertObjectMap_Memento* record = CreationRecordOf(object))
      return record->NewObject()->GetObjectManager() == manager ? record : nullptr;
  return nullptr;
}

bool TQvxRevertObjectMapList_Memento::AddPartOfCreated(TQvxObject* APart, const TQvxObject* AOwner) {
  if (!OwnsObjects() || !APart || !AOwner) return false;
  // An object of the same manager, whose identifier register finds the part.
  if (AOwner->GetObjectManager() != APart->GetObjectManager()) return false;
  if (!CreationRecordOfWhole(AOwner)) return false;
  return !CreationRecordOf(APart);
}

void TQvxRevertObjectMapList_Memento::DeletedPartOfCreated(TQvxObject* AObject) {
  if (!OwnsObjects() || !AObject || FCreationRecords.Count() == 0 || CreationRecordOf(AObject)) return;
  const TQvxObject* owner = AObject->UndoCreationOwner();
  if (!owner || owner->GetObjectManager() != AObject->GetObjectManager()) return;
  TQvxRevertObjectMap_Memento* record = CreationRecordOfWhole(owner);
  if (record && record->NewObject() != AObject) record->AddPart(AObject->UniqueID());
}

void TQvxRevertObjectMapList_Memento::freedOldObject(TQvxObject* AObject) {
  decrease(FCacheOldObject, AObject);
  increase(FCacheOldObject, nullptr);
}

void TQvxRevertObjectMapList_Memento::freedNewObject(TQvxObject* AObject) {
  TQvxObject::NoteOwnershipChange();
  decrease(FCacheNewObject, AObject);
  increase(FCacheNewObject, nullptr);
}

bool TQvxRevertObjectMapList_Memento::AlreadyContainsObject(TQvxObject* ANewObjectReference,
                                                            TQvxObject* AOldObject) const {
  const TUniqueID oldID = AOldObject ? AOldObject->UniqueID() : EmptyUniqueID;
  if (!ANewObjectReference)  // a deletion of the old object
    return countOf(FCacheOldObject, oldID) > 0 && countOf(FCacheNewObject, EmptyUniqueID) > 0;
  if (AOldObject) {  // a change
    if (countOf(FCacheNewObject, ANewObjectReference->UniqueID()) > 0) return true;
    // A part made with an object created in this snapshot.
    if (CreationRecordOfWhole(ANewObjectReference)) return true;
    return ANewObjectReference == AOldObject && FCacheOldObject.ContainsKey(oldID);
  }
  // a creation of the new object
  return countOf(FCacheNewObject, ANewObjectReference->UniqueID()) > 0 && !FCacheOldObject.ContainsKey(EmptyUniqueID);
}

// ---------------------------------------------------------------------------
// Stacks

TQvxBaseRevertStack::~TQvxBaseRevertStack() {
  try {
    FRevertList.Clear();
  } catch (...) {}
}

void TQvxBaseRevertStack::BeginSnapshot(const std::string& AActionName) {
  if (FSnapshotLevel == 0) {
    static std::atomic<std::uint32_t> opened{0};
    FSnapshotSerial = opened.fetch_add(1, std::memory_order_relaxed) + 1;
    if (FSnapshotSerial == 0) FSnapshotSerial = opened.fetch_add(1, std::memory_order_relaxed) + 1;
    std::unique_ptr<TQvxBaseRevertObjectMapList> snapshot = NewRevertObjectMapList();
    snapshot->SetName(AActionName);
    FRevertList.Insert(0, snapshot.get());
    static_cast<void>(snapshot.release());
  }
  ++FSnapshotLevel;
}

void TQvxBaseRevertStack::EndSnapshotNoCleanup() {
  if (--FSnapshotLevel < 0) {
    FSnapshotLevel = 0;
    throw Exception(Format("Unbalanced call to TQvxUndoStack.EndSnapshot for undo stack named \"%s\"", {FName}));
  }
}

void TQvxBaseRevertStack::EndSnapshot() {
  EndSnapshotNoCleanup();
  if (FSnapshotLevel != 0 || Count() == 0) return;
  LockRevert();
  TryFinally(
      [&] {
        if (FRevertList[0]->Count() > 0) {
          while (Count() > FMaxSize) FRevertList.Delete(Count() - 1);
        } else {
          FRevertList.Delete(0);
        }
      },
      [&] { UnlockRevert(); });
}

void TQvxBaseRevertStack::Clear(TRevertStackCleanMode ACleanMode) {
  for (int i = Count() - 1; i >= 0; --i) FRevertList[i]->Clear(ACleanMode);
  FRevertList.Clear();
}

void TQvxBaseRevertStack::Revert(TQvxBaseRevertStack* AOppositeStack, TRevertStackCleanMode ACleanMode) {
  LockRevert();
  if (AOppositeStack) AOppositeStack->LockRevert();
  TryFinally(
      [&] {
        if (AOppositeStack == this)
          throw Exception("Reverting cannot be performed on a single revert stack - two separate stacks are necessary");
        if (Count() == 0) return;
        TQvxBaseRevertObjectMapList* snapshot = FRevertList[0];
        FRevertList.Extract(snapshot);
        try {
          for (int i = snapshot->Count() - 1; i >= 0; --i) snapshot->Items(i)->Invert();
        } catch (...) {
          // Partly inverted, the snapshot fits neither stack, and discarding it would
          // destroy objects that lists may still hold: it is left alone.
          LogDebugText("Undo: a snapshot could not be reverted and was dropped");
          throw;
        }
        std::unique_ptr<TQvxBaseRevertObjectMapList> owned(snapshot);
        if (AOppositeStack) {
          snapshot->Reverse();
          AOppositeStack->FRevertList.Insert(0, snapshot);
          static_cast<void>(owned.release());
        } else {
          snapshot->Clear(ACleanMode);
        }
      },
      [&] {
        if (AOppositeStack) {
          TryFinally([&] { UnlockRevert(); }, [&] { AOppositeStack->UnlockRevert(); });
        } else {
          UnlockRevert();
        }
      });
}

void TQvxBaseRevertStack::UnlockRevert() {
  if (--FRevertLockedLevel < 0) {
    FRevertLockedLevel = 0;
    throw Exception("Did not expect to get revert lock < 0!");
  }
}

std::string TQvxBaseRevertStack::GetNameAt(int AIndex) const { return FRevertList[AIndex]->Name(); }

void TQvxRevertStack_Memento::Add(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject,
                                  const std::string& AActionName) {
  if (SnapshotLevel() == 0) {
    BeginSnapshot(AActionName);
    TryFinally([&] { Add(ANewObjectReference, std::move(AOldObject), AActionName); }, [&] { EndSnapshot(); });
    return;
  }
  TQvxBaseRevertObjectMapList* snapshot = FRevertList[0];
  const bool isRename = ANewObjectReference && AOldObject && ANewObjectReference->GetName() != AOldObject->GetName();
  if (isRename || !snapshot->AlreadyContainsObject(ANewObjectReference, AOldObject.get())) {
    TQvxObject* deleted = ANewObjectReference ? nullptr : AOldObject.get();
    auto record = std::make_unique<TQvxRevertObjectMap_Memento>(ANewObjectReference, std::move(AOldObject));
    snapshot->Add(record.get());
    static_cast<void>(record.release());
    if (deleted)
      if (auto* memento = dynamic_cast<TQvxRevertObjectMapList_Memento*>(snapshot))
        memento->DeletedPartOfCreated(deleted);
  } else if (ANewObjectReference) {
    AOldObject.reset();  // a redundant backup
  } else {
    static_cast<void>(AOldObject.release());  // deleted already in this snapshot; that record owns it
  }
}

void TQvxRevertStack_Memento::AddRecord(std::unique_ptr<TQvxRevertObjectMap_Memento> ARecord) {
  if (SnapshotLevel() == 0 || Count() == 0) throw EQvxException("A record of its own needs an open undo snapshot");
  FRevertList[0]->Add(ARecord.get());
  static_cast<void>(ARecord.release());
}

bool TQvxRevertStack_Memento::AddPartOfCreated(TQvxObject* AObject) {
  if (SnapshotLevel() == 0 || Count() == 0 || !AObject) return false;
  auto* snapshot = dynamic_cast<TQvxRevertObjectMapList_Memento*>(FRevertList[0]);
  if (!snapshot || !snapshot->HoldsCreations()) return false;
  const TQvxObject* owner = AObject->UndoCreationOwner();
  return owner && snapshot->AddPartOfCreated(AObject, owner);
}

namespace {
std::size_t rememberedSlotOf(const TQvxObject* AObject, std::size_t ACount) {
  return (reinterpret_cast<std::uintptr_t>(AObject) >> 4) % ACount;
}
}  // namespace

bool TQvxRevertStack_Memento::remembersPartOfCreated(const TQvxObject* AObject) const {
  if (!FRememberedParts || FRememberedInSnapshot != OpenSnapshotSerial()) return false;
  const TRememberedPart& slot = FRememberedParts[rememberedSlotOf(AObject, kRememberedParts)];
  // The same object (not another made where a freed one was) while nothing changed owners.
  return slot.Object == AObject && slot.OwnershipChanges == TQvxObject::OwnershipChanges() &&
         AObject->HasUniqueIDAssigned() && AObject->UniqueID() == slot.ID;
}

void TQvxRevertStack_Memento::rememberPartOfCreated(const TQvxObject* AObject) const {
  if (!AObject->HasUniqueIDAssigned()) return;
  // Only objects whose owner is a parent they name by identifier, which changes
  // through the counted paths alone (a property's or a list's owner is not counted).
  if (!CachedDynamicCast<TQvxParentableObject>(const_cast<TQvxObject*>(AObject))) return;
  const std::uint32_t serial = OpenSnapshotSerial();
  if (!FRememberedParts) FRememberedParts = std::make_unique<TRememberedPart[]>(kRememberedParts);
  if (FRememberedInSnapshot != serial) {
    for (std::size_t i = 0; i < kRememberedParts; ++i) FRememberedParts[i] = TRememberedPart{};
    FRememberedInSnapshot = serial;
  }
  FRememberedParts[rememberedSlotOf(AObject, kRememberedParts)] = {AObject, AObject->UniqueID(),
                                                                   TQvxObject::OwnershipChanges()};
}

bool TQvxRevertStack_Memento::OpenSnapshotHoldsCreationOf(const TQvxObject* AObject) const {
  if (SnapshotLevel() == 0 || Count() == 0 || !AObject) return false;
  auto* snapshot = dynamic_cast<TQvxRevertObjectMapList_Memento*>(FRevertList[0]);
  if (!snapshot || !snapshot->HoldsCreations()) return false;
  // Owners without an identifier of their own (a property, a table's row list)
  // are passed through to theirs; a chain is a few steps long, and ends at an
  // owner remembered as a part of a creation when one is.
  for (const TQvxObject* object = AObject; object; object = object->UndoCreationOwner())
    if (remembersPartOfCreated(object) || snapshot->CreationRecordOf(object)) {
      rememberPartOfCreated(AObject);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------
// Stacks manager

TQvxBaseRevertStacksManager::TQvxBaseRevertStacksManager(std::unique_ptr<TQvxBaseRevertStack> AUndoStack,
                                                         std::unique_ptr<TQvxBaseRevertStack> ARedoStack)
    : FUndoStack(std::move(AUndoStack)), FRedoStack(std::move(ARedoStack)) {
  const auto id = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(this));
  FUndoStack->SetName(Format("Undo stack of \"%d\"", {id}));
  FRedoStack->SetName(Format("Redo stack of \"%d\"", {id}));
}

TQvxBaseRevertStacksManager::~TQvxBaseRevertStacksManager() {
  FUndoStack.reset();
  FRedoStack.reset();
}

void TQvxBaseRevertStacksManager::Undo() {
  FIsUndoing = true;
  TryFinally([&] { FUndoStack->Revert(FRedoStack.get(), rscmBackwards); }, [&] { FIsUndoing = false; });
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::Redo() {
  FIsRedoing = true;
  TryFinally([&] { FRedoStack->Revert(FUndoStack.get(), rscmBackwards); }, [&] { FIsRedoing = false; });
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::UndoBeginSnapshot(const std::string& AActionName) {
  if (!FUndoStack->IsRevertLocked()) FUndoStack->BeginSnapshot(AActionName);
}

void TQvxBaseRevertStacksManager::UndoEndSnapshot() {
  if (FUndoStack->IsRevertLocked()) return;
  FUndoStack->EndSnapshot();
  ClearRedoStack();
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::UndoEndSnapshotWithRollback() {
  FUndoStack->EndSnapshotNoCleanup();
  if (FUndoStack->SnapshotLevel() != 0) return;
  FIsUndoing = true;
  TryFinally([&] { FUndoStack->Revert(nullptr, rscmForwards); }, [&] { FIsUndoing = false; });
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::UndoEndSnapshotWithRollbackIfEmpty() {
  // With no snapshot open on an empty stack this is an unbalanced end, reported as such.
  if (FUndoStack->SnapshotLevel() < 2 && FUndoStack->Count() > 0 && FUndoStack->Snapshot(0)->Count() == 0)
    UndoEndSnapshotWithRollback();
  else UndoEndSnapshot();
}

void TQvxBaseRevertStacksManager::ClearRedoStack() {
  if (FIsClearingRedoStack || FUndoStack->SnapshotLevel() > 0) return;
  FIsClearingRedoStack = true;
  TryFinally([&] { FRedoStack->Clear(rscmBackwards); }, [&] { FIsClearingRedoStack = false; });
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::ClearRevertStacks() {
  if (FUndoStack->SnapshotLevel() > 0) throw EQvxException("Trying to clear revert stacks while in a snapshot state");
  LockRevert();
  TryFinally(
      [&] {
        FRedoStack->Clear(rscmBackwards);
        FUndoStack->Clear(rscmForwards);
      },
      [&] { UnlockRevert(); });
}

void TQvxBaseRevertStacksManager::LockRevert() {
  FRedoStack->LockRevert();
  FUndoStack->LockRevert();
}

void TQvxBaseRevertStacksManager::UnlockRevert() {
  TryFinally([&] { FRedoStack->UnlockRevert(); }, [&] { FUndoStack->UnlockRevert(); });
}

bool TQvxBaseRevertStacksManager::IsSnapshotOpened() const {
  return FUndoStack->SnapshotLevel() > 0 || FRedoStack->SnapshotLevel() > 0 || FUndoStack->IsRevertLocked() ||
         FRedoStack->IsRevertLocked();
}

bool TQvxBaseRevertStacksManager::IsRevertingOrLocked() const {
  return IsReverting() || !FUndoStack || !FRedoStack || FUndoStack->IsRevertLocked() || FRedoStack->IsRevertLocked();
}

bool TQvxBaseRevertStacksManager::RevertEnabled() const {
  return FUndoStack && FRedoStack && !FUndoStack->IsRevertLocked() && !FRedoStack->IsRevertLocked();
}

void TQvxBaseRevertStacksManager::SetMaxRevertStack(std::int32_t AValue) {
  FUndoStack->SetMaxSize(AValue);
  FRedoStack->SetMaxSize(AValue);
}

// The handler is compared as a whole (object and method): the same method of
// another object is another handler, so a replaced object is never called.
void TQvxBaseRevertStacksManager::SetOnRevertStackChange(const TNotifyMethod& AValue) {
  if (AValue == FOnRevertStackChange) return;
  FOnRevertStackChange = AValue;
  DoRevertStackChange();
}

void TQvxBaseRevertStacksManager::DoRevertStackChange() {
  if (FOnRevertStackChange && FUndoStack->SnapshotLevel() == 0) FOnRevertStackChange(this);
}

TQvxRevertStacksManager_Memento::TQvxRevertStacksManager_Memento()
    : TQvxBaseRevertStacksManager(std::make_unique<TQvxRevertStack_Memento>(),
                                  std::make_unique<TQvxRevertStack_Memento>()) {}

void TQvxRevertStacksManager_Memento::Add(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject,
                                          const std::string& AActionName) {
  ClearRedoStack();
  undoStack().Add(ANewObjectReference, std::move(AOldObject), AActionName);
  DoRevertStackChange();
}

void TQvxRevertStacksManager_Memento::AddRecord(std::unique_ptr<TQvxRevertObjectMap_Memento> ARecord) {
  ClearRedoStack();
  undoStack().AddRecord(std::move(ARecord));
  DoRevertStackChange();
}

void TQvxRevertStacksManager_Memento::AddCreation(TQvxObject* AObject) {
  // The owner's creation cleared the redo stack already, and inside a snapshot
  // nothing is reported.
  if (undoStack().AddPartOfCreated(AObject)) return;
  Add(AObject, nullptr, "");
}

bool TQvxRevertStacksManager_Memento::UndoSnapshotHoldsCreationOf(const TQvxObject* AObject) const {
  return undoStack().OpenSnapshotHoldsCreationOf(AObject);
}

bool TQvxRevertStacksManager_Memento::UndoSnapshotAlreadyContainsBackupOf(TQvxObject* AObject) const {
  if (FUndoStack->SnapshotLevel() == 0 || FUndoStack->Count() == 0) return false;
  return FUndoStack->Snapshot(0)->AlreadyContainsObject(AObject, AObject);
}

}  // namespace qvx
