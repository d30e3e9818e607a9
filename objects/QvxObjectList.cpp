/*
 * Implements a list of model objects in two layers: TObjectListEntries changes the raw vector and
 * reports each entry moved in or out, and TQvxObjectList wraps such changes in undo steps and
 * reacts to the reports. An editing method typically turns shared backup entries into real ones,
 * opens a snapshot, changes FItems and closes the snapshot even when the change throws. FItems
 * calls back into ListNotification, which drops a revert log that no longer matches and frees
 * deleted items if the list owns them. Changes that report nothing must drop that log themselves,
 * since the next backup is built from it.
 */
#include "objects/QvxObjectList.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Observers.h"
#include "core/TextHelpers.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "objects/QvxObjectManager.h"

namespace qvx {

// The flag has to be known during construction, so the callback runs ConstructCreateList in place
// of the one-argument constructor. The cast relies on this metaclass describing only
// TQvxObjectList and its descendants.
QvxPtr<TQvxObject> TQvxObjectListClass::Create(TQvxObjectManager* AObjectManager, bool AOwnsObjects) const {
  return TQvxObject::Construct(*this, [AObjectManager, AOwnsObjects](TQvxObject& o) {
    static_cast<TQvxObjectList&>(o).ConstructCreateList(AObjectManager, AOwnsObjects);
  });
}

std::string TQvxObjectList::nameOf(const TQvxObject* AObject) {
  return AObject ? AObject->GetName() : std::string("<not assigned>");
}

// The one-argument constructor makes a list that does not own its items (so do
// undo backups, which are made through it).
void TQvxObjectList::ConstructCreate(TQvxObjectManager* AObjectManager) { ConstructCreateList(AObjectManager, false); }

void TQvxObjectList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  TQvxObject::ConstructCreate(AObjectManager);
  FOwnsObjects = AOwnsObjects;
}

// ---------------------------------------------------------------------------
// The entries

void TObjectListEntries::tell(TQvxObjectList* ATold, TQvxObject* AItem, TListNotification AAction) {
  // Empty entries and a null list are filtered here, so callers pass both without checking.
  // Callers must have finished with the vector by now, because a handler may change the list
  // again.
  if (ATold && AItem) ATold->ListNotification(AItem, AAction);
}

int TObjectListEntries::IndexOf(const TQvxObject* AItem) const {
  const auto it = std::find(FList.begin(), FList.end(), AItem);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

int TObjectListEntries::Add(TQvxObjectList* ATold, TQvxObject* AItem) {
  // Capacities run 1, 3, 5 and so on to 15, then 31, 63: with 3 entries in a full vector, (3 + 1)
  // | 1 gives 5; with 15, 2 * 15 + 1 gives 31.
  makeRoomForOne();
  FList.push_back(AItem);
  tell(ATold, AItem, lnAdded);
  return Count() - 1;
}

void TObjectListEntries::Insert(TQvxObjectList* ATold, int Index, TQvxObject* AItem) {
  // Index may equal Count, which appends. The check comes before any growth, so a bad index leaves
  // the entries untouched.
  if (Index < 0 || Index > Count()) lists_detail::RaiseListIndexError(Index);
  makeRoomForOne();
  FList.insert(FList.begin() + Index, AItem);
  tell(ATold, AItem, lnAdded);
}

void TObjectListEntries::SetItem(TQvxObjectList* ATold, int Index, TQvxObject* AItem) {
  checkIndex(Index);
  TQvxObject*& slot = FList[static_cast<std::size_t>(Index)];
  // Without this exit an owning list would free the very item that stays in the slot.
  if (slot == AItem) return;
  // The slot is overwritten before either notification and not touched afterwards: a handler that
  // grows the list may move the storage and leave the reference dangling.
  TQvxObject* const old = std::exchange(slot, AItem);
  tell(ATold, old, lnDeleted);
  tell(ATold, AItem, lnAdded);
}

void TObjectListEntries::Delete(TQvxObjectList* ATold, int Index) {
  checkIndex(Index);
  // The pointer is saved first because the notification needs it after the slot has gone.
  TQvxObject* const item = FList[static_cast<std::size_t>(Index)];
  FList.erase(FList.begin() + Index);
  tell(ATold, item, lnDeleted);
}

void TObjectListEntries::Clear(TQvxObjectList* ATold) {
  while (!FList.empty()) Delete(ATold, Count() - 1);
  FList.shrink_to_fit();
}

int TObjectListEntries::Remove(TQvxObjectList* ATold, TQvxObject* AItem) {
  const int index = IndexOf(AItem);
  if (index >= 0) Delete(ATold, index);
  return index;
}

TQvxObject* TObjectListEntries::Extract(TQvxObjectList* ATold, TQvxObject* AItem) {
  const int index = IndexOf(AItem);
  if (index < 0) return nullptr;
  TQvxObject* const item = FList[static_cast<std::size_t>(index)];
  FList.erase(FList.begin() + index);
  // Reporting lnExtracted instead of lnDeleted is what keeps an owning list from freeing the item.
  tell(ATold, item, lnExtracted);
  return item;
}

void TObjectListEntries::Exchange(int Index1, int Index2) {
  checkIndex(Index1);
  checkIndex(Index2);
  std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
}

// ---------------------------------------------------------------------------
// The list

TQvxObjectList::TRareParts::TRareParts() = default;
TQvxObjectList::TRareParts::~TRareParts() = default;

void TQvxObjectList::ListNotification(TQvxObject* AItem, TListNotification AAction) {
  // Any change but the append under way leaves the log behind.
  if (FRareParts && (AAction != lnAdded || AItem != FRareParts->Appending)) FRareParts->RevertLog.reset();
  // Past this point the list owns a deleted item and must decide its fate; additions and
  // extractions end here.
  if (AAction != lnDeleted || !FOwnsObjects || !AItem) return;
  // Permanent destruction overrides the lock, as the items would otherwise outlive their owner.
  if (FLocked && !FIsBeingPermanentlyDestroyed) return;
  // An item already being freed with undo is left alone below, so a removal caused by its own
  // freeing does not free it a second time.
  if (FIsBeingPermanentlyDestroyed) AItem->Free();
  else if (!AItem->IsBeingFreedWithUndo()) AItem->FreeWithUndo();
}

// The name is read by an undo step that opens here, and by the backup of a list
// made before the step that is open; a list made within that step (a part of a
// new object, say) is freed by its undo as a whole and records nothing.
bool TQvxObjectList::undoStepNameRead() const {
  // The result only saves building a string: the step is opened either way, with an empty name
  // when this returns false.
  if (FIsFreed || !GetRevertEnabled()) return false;
  const TQvxObjectManager* manager = GetObjectManager();
  return !manager || !manager->IsUndoRedoSnapshotOpened() || !manager->UndoSnapshotHoldsCreationOf(this);
}

int TQvxObjectList::Add(TQvxObject* AObject) {
  int index = -1;
  // The action's name is made only when it is read (a load adds millions).
  BeginUndoSnapshot(undoStepNameRead() ? Format("Add %s", {nameOf(AObject)}) : std::string());
  // The closing call runs even if the append throws, so each opened snapshot is matched. The index
  // travels out through the captured reference.
  TryFinally([&] { index = appendEntry(AObject); }, [&] { EndUndoSnapshot(); });
  return index;
}

int TQvxObjectList::appendEntry(TQvxObject* AObject) {
  materializeDeferred();
  if (!FRareParts) {
    const int index = FItems.Add(this, AObject);
    // A log made by a handler of the addition does not follow the entries.
    if (FRareParts) FRareParts->RevertLog.reset();
    return index;
  }
  // The block stays until the list goes, so it outlives the handlers.
  TRareParts& sharing = *FRareParts;
  // Holding the log here allows a check that the same one is still in place after the handlers
  // ran. With 3 logged entries, a plain append makes the count 4 and the item is logged. If a
  // handler appends another item meanwhile, the nested call sees 5 entries against 3 logged and
  // drops the log, and the outer call then finds it gone.
  const std::shared_ptr<TRevertLog> log = sharing.RevertLog;
  // Set before the addition so that ListNotification recognises this item and keeps the log.
  sharing.Appending = AObject;
  int index = -1;
  TryFinally([&] { index = FItems.Add(this, AObject); }, [&] { sharing.Appending = nullptr; });
  // Handlers of the addition may have changed the list further: then the log is gone.
  if (log && sharing.RevertLog == log && log->Items.size() + 1 == static_cast<std::size_t>(FItems.Count()))
    log->Items.push_back(AObject);
  else sharing.RevertLog.reset();
  return index;
}

QvxPtr<TQvxObject> TQvxObjectList::CreateRevertBackup() {
  // Without sharing or undo the inherited backup is used, and its assignment copies the entries
  // one by one in DoAssign.
  if (!BackupsMayShareEntries() || !GetRevertEnabled()) return TQvxObject::CreateRevertBackup();
  materializeDeferred();
  TRareParts& own = rareParts();
  // The full copy is made only when no valid log exists. After a first backup of 1000 entries and
  // one append, the second backup reuses the log, now 1001 long, while the first still stands for
  // 1000.
  if (!own.RevertLog) own.RevertLog = std::make_shared<TRevertLog>(TRevertLog{FItems.List()});
  QvxPtr<TQvxObject> backup = ClassType().CreateForRevert();
  auto* list = CachedDynamicCast<TQvxObjectList>(backup.get());
  if (!list) throw EInvalidCast("Invalid class typecast");
  // This mark lets DoAssign tell the assignment made here from an ordinary one. It is cleared
  // afterwards even on an exception, so later assignments copy.
  list->rareParts().SharingFrom = this;
  TryFinally([&] { backup->Assign(this); }, [&] { list->FRareParts->SharingFrom = nullptr; });
  return backup;
}

void TQvxObjectList::materializeShared() const {
  // Taking the log out of Deferred first marks the work as done, and the local handle keeps it
  // alive through the loop.
  const std::shared_ptr<const TRevertLog> deferred = std::move(FRareParts->Deferred);
  FRareParts->Deferred.reset();
  // The log may have grown since the backup: with a count of 3 and 5 logged entries, only entries
  // 0 to 2 are taken.
  const std::size_t count = FRareParts->DeferredCount;
  // A backup owns and watches nothing: its entries arrive without notifications.
  FItems.Reserve(static_cast<std::size_t>(FItems.Count()) + count);
  for (std::size_t i = 0; i < count; ++i) FItems.Add(nullptr, deferred->Items[i]);
}

void TQvxObjectList::Insert(int Index, TQvxObject* AObject) {
  materializeDeferred();
  BeginUndoSnapshot(undoStepNameRead() ? Format("Insert \"%s\" at position %d", {nameOf(AObject), Index})
                                       : std::string());
  // The index is checked inside FItems.Insert, after the step is open, so an out-of-range index
  // raises its error through the closing call.
  TryFinally([&] { FItems.Insert(this, Index, AObject); }, [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::SetItem(int Index, TQvxObject* AObject) {
  materializeDeferred();
  BeginUndoSnapshot(undoStepNameRead() ? Format("Set \"%s\" at position %d", {nameOf(AObject), Index}) : std::string());
  TryFinally([&] { FItems.SetItem(this, Index, AObject); }, [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::Delete(int Index) {
  materializeDeferred();
  BeginUndoSnapshot(undoStepNameRead() ? Format("Delete %d", {Index}) : std::string());
  TryFinally([&] { FItems.Delete(this, Index); }, [&] { EndUndoSnapshot(); });
}

int TQvxObjectList::Remove(TQvxObject* AObject) {
  materializeDeferred();
  int index = -1;
  BeginUndoSnapshot(undoStepNameRead() ? Format("Remove \"%s\"", {nameOf(AObject)}) : std::string());
  // An absent item changes nothing and gives -1, though the undo step has been opened and closed
  // all the same.
  TryFinally([&] { index = FItems.Remove(this, AObject); }, [&] { EndUndoSnapshot(); });
  return index;
}

TQvxObject* TQvxObjectList::Extract(TQvxObject* AObject) {
  materializeDeferred();
  TQvxObject* item = nullptr;
  BeginUndoSnapshot(undoStepNameRead() ? Format("Extract \"%s\"", {nameOf(AObject)}) : std::string());
  TryFinally([&] { item = FItems.Extract(this, AObject); }, [&] { EndUndoSnapshot(); });
  return item;
}

void TQvxObjectList::Clear() {
  materializeDeferred();
  // The name is a constant, so there is no formatting to avoid and undoStepNameRead is not asked.
  BeginUndoSnapshot("Clear");
  TryFinally([&] { FItems.Clear(this); }, [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::Pack() {
  materializeDeferred();
  FItems.Pack();
  // Pack reports nothing, so the log still holds the empty entries; kept, it would give the next
  // backup the contents from before the packing.
  EntriesChangedQuietly();
}

void TQvxObjectList::Extend(const TQvxObjectList* ASourceList) {
  if (!ASourceList || ASourceList->Count() == 0) return;
  // A copy: the source may be this list.
  ASourceList->materializeDeferred();
  const std::vector<TQvxObject*> items = ASourceList->FItems.List();
  BeginUndoSnapshot("");
  TryFinally(
      [&] {
        // Each Add opens its own snapshot inside the one opened above, which groups the additions.
        for (TQvxObject* item : items) Add(item);
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::Exchange(int Index1, int Index2) {
  materializeDeferred();
  BeginUndoSnapshot("");
  TryFinally(
      [&] {
        FItems.Exchange(Index1, Index2);
        // A swap keeps the count, so the size comparison in appendEntry could not notice that the
        // log's order is stale.
        EntriesChangedQuietly();
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::Sort(const TCompareProc& ACompareProc) {
  // Count also makes shared entries the list's own, so FItems is complete when it is sorted below.
  if (Count() < 2) return;
  BeginUndoSnapshot("Sort");
  TryFinally(
      [&] {
        FItems.Sort(ACompareProc);
        EntriesChangedQuietly();
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::SortByName() {
  if (Count() < 2) return;
  // Keys are computed once per item instead of in every comparison. An empty entry gets the key of
  // an empty name.
  std::vector<std::pair<std::string, TQvxObject*>> keyed;
  keyed.reserve(static_cast<std::size_t>(Count()));
  for (TQvxObject* item : FItems.List())
    keyed.emplace_back(AsciiLowerCase(NaturalSortKey(item ? item->GetName() : std::string())), item);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return CompareTextAscii(a.first, b.first) < 0; });
  BeginUndoSnapshot("Sort");
  // Unlike Sort, this refills the list through reported extractions and additions, so handlers see
  // each item leave and return. Extraction keeps an owning list from freeing them.
  TryFinally(
      [&] {
        while (FItems.Count() > 0) FItems.Extract(this, FItems.First());
        for (const auto& [key, item] : keyed) FItems.Add(this, item);
      },
      [&] { EndUndoSnapshot(); });
}

void TQvxObjectList::RemoveDuplicates() {
  materializeDeferred();
  const bool owns = FOwnsObjects;
  // Ownership is suspended because a deleted duplicate is still referred to by its first
  // occurrence and must not be freed. The outer closing call restores the flag even after an
  // exception.
  FOwnsObjects = false;
  TryFinally(
      [&] {
        BeginUndoSnapshot("");
        TryFinally(
            [&] {
              std::unordered_set<const TQvxObject*> seen;
              int i = 0;
              while (i < FItems.Count()) {
                // The index stays put after a deletion because the next entry moves into its
                // place: in A, A, B the second A goes and position 1 is then B. A second empty
                // entry counts as a duplicate too.
                if (!seen.insert(FItems[i]).second) FItems.Delete(this, i);
                else ++i;
              }
            },
            [&] { EndUndoSnapshot(); });
      },
      [&] { FOwnsObjects = owns; });
}

void TQvxObjectList::MigrateWithContentsToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) {
  materializeDeferred();
  MigrateToOtherManager(ANewManager, AAutoRename);
  // The loop runs over a copy, so a change to the list during an item's migration cannot
  // invalidate it.
  const std::vector<TQvxObject*> items = FItems.List();
  for (TQvxObject* item : items)
    if (item) item->MigrateToOtherManager(ANewManager, AAutoRename);
}

int TQvxObjectList::IndexOf(const TQvxObject* AObject) const {
  // Null is a valid search value and finds the first empty entry.
  const auto& items = Entries();
  const auto it = std::find(items.begin(), items.end(), AObject);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

int TQvxObjectList::IndexOfID(const TUniqueID& AUniqueID) const {
  const auto& items = Entries();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] && TUniqueID::SameIDs(items[i]->UniqueID(), AUniqueID)) return static_cast<int>(i);
  return -1;
}

std::string TQvxObjectList::NamesAsCommaText(const std::string& ASeparatorString) const {
  std::string text;
  const auto& items = Entries();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ASeparatorString;
    // Empty entries stay visible: an item named A and an empty entry, separated by ";", give
    // "A;<not assigned>".
    text += nameOf(items[i]);
  }
  return text;
}

void TQvxObjectList::DoAssign(TQvxObject* ASource) {
  auto* source = CachedDynamicCast<TQvxObjectList>(ASource);
  if (!source) throw EInvalidCast("Invalid class typecast");
  // Sharing needs all of these at once: the call comes from CreateRevertBackup of this very
  // source, the source has a log, and this list is a still empty backup. Otherwise the entries are
  // copied below.
  if (FRareParts && source == FRareParts->SharingFrom && source->FRareParts && source->FRareParts->RevertLog &&
      FCreatedForRevert && Count() == 0) {
    // A fresh backup: it stands for the entries the source has now.
    FRareParts->Deferred = source->FRareParts->RevertLog;
    // The length is fixed now because the source keeps appending to the same log.
    FRareParts->DeferredCount = source->FRareParts->RevertLog->Items.size();
    return;
  }
  // A copy: clearing may change the source when it shares items with this list.
  const std::vector<TQvxObject*> items = source->Entries();
  Clear();
  for (TQvxObject* item : items) {
    // A backup leaves out items already being destroyed, so it does not keep references to them;
    // an ordinary copy takes them.
    if (FCreatedForRevert && item && item->IsBeingDestroyed()) continue;
    Add(item);
  }
}

void TQvxObjectList::MarkFreed() {
  materializeDeferred();
  TQvxObject::MarkFreed();
  if (!FOwnsObjects) return;
  // Iterates over a copy, as marking an item may change this list. Items already freed or being
  // destroyed are skipped.
  for (TQvxObject* item : std::vector<TQvxObject*>(FItems.List()))
    if (item && !item->IsFreedOrBeingDestroyed()) item->MarkFreed();
}

bool TQvxObjectList::MarkUnfreed() {
  materializeDeferred();
  // The list itself is restored before its items, and the result reports only the list's own
  // outcome.
  const bool result = TQvxObject::MarkUnfreed();
  if (FOwnsObjects)
    for (TQvxObject* item : std::vector<TQvxObject*>(FItems.List()))
      if (item) item->MarkUnfreed();
  return result;
}

void TQvxObjectList::_Destroy() {
  // Every entry is reported deleted, last first; an owning list destroys them.
  // An undo backup only refers to items that it never owned and that may be gone
  // by now: its entries are dropped without being reported.
  if (FRareParts) {
    // Dropping the shared log unread spares a backup from copying entries just to discard them.
    FRareParts->Deferred.reset();
    FRareParts->RevertLog.reset();
  }
  // This must precede the inherited _Destroy, since the notifications still use the list's own
  // state, such as its ownership flag.
  FItems.Clear(FCreatedForRevert ? nullptr : this);
  TQvxObject::_Destroy();
}

}  // namespace qvx
