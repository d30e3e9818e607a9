// Undo and redo of an object manager, on whole objects.
//
// A change to an object is recorded as the pair (live object, backup copy of its
// prior state); a creation as the new object alone; a deletion as the freed
// object alone. Objects made as parts of an object created in the same snapshot
// (its features, their lists, table rows) join its creation record by identifier
// instead of recording their own creation, and changes to them or to their
// properties keep no backup: undoing the creation frees the whole, redoing it
// brings the whole back as it is. The record keeps no list of those parts: they
// are found from the whole when the creation is undone (EnumerateUndoParts), and
// the undone record lists what it freed, for the redo. Records are grouped into snapshots, one per user action, kept on
// an undo and a redo stack (most recent first). Undoing a snapshot inverts its
// records, newest first, which turns it into the snapshot that redoes the
// action, and moves it to the other stack.
//
// Ownership: a record owns its old object (a backup, or a freed object kept for
// undo) and destroys it when the record is discarded; it refers to its new object
// without owning it. An object destroyed for another reason tells every record
// that refers to it (AddCallbackOnPermanentDestroy), which forgets it.
//
// The abstract layer (snapshots, stacks, locks, limits) and the memento layer
// (the records) follow the original design; object managers always use the
// memento layer. Nothing here is locked: the classes are used under the object
// manager's rules. "Locking" means the revert lock count, which only suspends
// recording.
//
// Unbalanced calls are reported but leave the stacks usable: a snapshot level or
// lock count that would drop below zero raises and stays at zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "runtime/Method.h"
#include "runtime/Object.h"
#include "runtime/QvxPtr.h"

namespace qvx {

class TQvxObject;

#define QVX_REVERT_STACK_CLEAN_MODE(X) X(rscmBackwards) X(rscmForwards)
QVX_ENUM(TRevertStackCleanMode, std::uint8_t, QVX_REVERT_STACK_CLEAN_MODE)
#undef QVX_REVERT_STACK_CLEAN_MODE
using enum TRevertStackCleanMode;

using TRevertObjectNotify = Method<void(TQvxObject* AObject)>;

// One undo record.
class TQvxRevertObjectMap_Virtual : public TObject {
public:
  std::string ClassName() const override { return "TQvxRevertObjectMap_Virtual"; }
  virtual void Invert() = 0;
  virtual void SetOnFreedOldObject(const TRevertObjectNotify& AHandler) = 0;
  virtual void SetOnFreedNewObject(const TRevertObjectNotify& AHandler) = 0;
};

class TQvxRevertObjectMap_Memento : public TQvxRevertObjectMap_Virtual {
public:
  // Takes AOldObject over; either object may be missing.
  TQvxRevertObjectMap_Memento(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject);
  // Destroys the old object (permanently) and forgets the new one.
  ~TQvxRevertObjectMap_Memento() override;
  TQvxRevertObjectMap_Memento(const TQvxRevertObjectMap_Memento&) = delete;
  TQvxRevertObjectMap_Memento& operator=(const TQvxRevertObjectMap_Memento&) = delete;

  std::string ClassName() const override { return "TQvxRevertObjectMap_Memento"; }

  TQvxObject* NewObject() const { return FNewObject; }
  TQvxObject* OldObject() const { return FOldObject.get(); }

  // By identifier, the parts that undoing the creation marks freed besides
  // those found under the object then (its features, their lists, table rows,
  // followed down): on a creation record, the parts made with the object and
  // deleted in the same snapshot, which are no longer found under it; on the
  // record an undone creation became, every part it freed, which redoing it
  // brings back. A part destroyed meanwhile is no longer found under its
  // identifier and is passed over; a part moved elsewhere is not found under
  // the object and stays where it is.
  void AddPart(const TUniqueID& APartID) { FParts.push_back(APartID); }
  const std::vector<TUniqueID>& Parts() const { return FParts; }

  // A record of a change of the new object that keeps the object's former
  // state itself instead of in a backup copy (the old object stays missing):
  // it is counted as a change of the new object, never as its creation.
  virtual bool KeepsFormerStateItself() const { return false; }

  // Undo or redo of this record; running it twice restores the state.
  void Invert() override;
  void SetOnFreedOldObject(const TRevertObjectNotify& AHandler) override { FOnFreedOldObject = AHandler; }
  void SetOnFreedNewObject(const TRevertObjectNotify& AHandler) override { FOnFreedNewObject = AHandler; }

  // Told by the old or the new object when it is permanently destroyed.
  void ObjectPermanentlyDestroyed(TQvxObject* ASender);

private:
  void invertChange();
  void invertDeletion();
  void invertCreation();

  TQvxObject* partOf(TQvxObject* AWhole, const TUniqueID& APartID) const;
  // The live parts of the new object: those found under it, then those listed.
  std::vector<TQvxObject*> liveParts() const;

  TQvxObject* FNewObject = nullptr;
  QvxPtr<TQvxObject> FOldObject;
  std::vector<TUniqueID> FParts;
  TRevertObjectNotify FOnFreedOldObject;
  TRevertObjectNotify FOnFreedNewObject;
};

// One snapshot: an owning list of records. Every notification goes first to
// NotifyRevertObjectMap, then to the list's own handling (a removed record is freed).
class TQvxBaseRevertObjectMapList : public TObjectList<TQvxRevertObjectMap_Virtual> {
public:
  explicit TQvxBaseRevertObjectMapList(bool AOwnsObjects = true)
      : TObjectList<TQvxRevertObjectMap_Virtual>(AOwnsObjects) {}
  // Deletes the records, first to last.
  ~TQvxBaseRevertObjectMapList() override;

  const std::string& Name() const { return FName; }
  void SetName(std::string AName) { FName = std::move(AName); }

  // rscmBackwards deletes the records from the last to the first, rscmForwards
  // all at once from the first to the last.
  void Clear(TRevertStackCleanMode ACleanMode);
  using TObjectList<TQvxRevertObjectMap_Virtual>::Clear;

  // Whether the snapshot holds a record of this pair already.
  virtual bool AlreadyContainsObject(TQvxObject* ANewObjectReference, TQvxObject* AOldObject) const { return false; }

protected:
  void Notify(TQvxRevertObjectMap_Virtual* const& item, TCollectionNotification action) override;
  virtual void NotifyRevertObjectMap(TQvxRevertObjectMap_Virtual* ARecord, TCollectionNotification AAction) {}

private:
  std::string FName;
};

class TQvxRevertObjectMapList_Memento : public TQvxBaseRevertObjectMapList {
public:
  using TQvxBaseRevertObjectMapList::TQvxBaseRevertObjectMapList;
  ~TQvxRevertObjectMapList_Memento() override;

  bool AlreadyContainsObject(TQvxObject* ANewObjectReference, TQvxObject* AOldObject) const override;

  // Whether APart joins the creation record of AOwner (or of the object AOwner
  // is a part of, followed up) held by this snapshot: the part needs no record
  // of its own, and the snapshot holds it while it stays under that object
  // (AlreadyContainsObject; the counts below are of the records' own objects).
  // Nothing is stored per part. False when there is no such record.
  bool AddPartOfCreated(TQvxObject* APart, const TQvxObject* AOwner);
  // A part deleted (AObject, the deletion's old object) in the snapshot that
  // created its whole is listed on the whole's record, as it is no longer found
  // under it when the creation is undone.
  void DeletedPartOfCreated(TQvxObject* AObject);
  // The creation record of AObject itself, while it is still one.
  TQvxRevertObjectMap_Memento* CreationRecordOf(const TQvxObject* AObject) const;
  // The creation record of AObject or of the first of its creation owners
  // (UndoCreationOwner, followed up) that has one in this snapshot, of the
  // same object manager as AObject.
  TQvxRevertObjectMap_Memento* CreationRecordOfWhole(const TQvxObject* AObject) const;
  // A record leaving the snapshot, or a created object freed, counts as an
  // ownership change (TQvxObject::NoteOwnershipChange): the parts remembered by
  // the stack are asked about again.
  bool HoldsCreations() const { return FCreationRecords.Count() > 0; }

  // Records per identifier, as new object and as old object (tests and diagnostics).
  int NewObjectCount(const TUniqueID& AID) const;
  int OldObjectCount(const TUniqueID& AID) const;

protected:
  void NotifyRevertObjectMap(TQvxRevertObjectMap_Virtual* ARecord, TCollectionNotification AAction) override;

private:
  // Open addressing over one flat table: a snapshot of a command on many objects
  // records hundreds of thousands of identifiers, and a node per identifier made
  // each record cost two allocations and scattered lookups.
  using TCountMap = TDictionaryUniqueIDKey<std::int32_t>;
  static void increase(TCountMap& AMap, const TQvxObject* AObject);
  static void decrease(TCountMap& AMap, const TQvxObject* AObject);
  static int countOf(const TCountMap& AMap, const TUniqueID& AID);
  void freedOldObject(TQvxObject* AObject);
  void freedNewObject(TQvxObject* AObject);

  TCountMap FCacheNewObject;
  TCountMap FCacheOldObject;
  // The creation record of each object created in this snapshot with a record
  // of its own; emptied when any record leaves the list.
  TDictionaryUniqueIDKey<TQvxRevertObjectMap_Memento*> FCreationRecords;
};

// A stack of snapshots, most recent at position 0.
class TQvxBaseRevertStack : public TObject {
public:
  static constexpr std::int32_t kDefaultMaxSize = 50;

  TQvxBaseRevertStack() = default;
  ~TQvxBaseRevertStack() override;
  TQvxBaseRevertStack(const TQvxBaseRevertStack&) = delete;
  TQvxBaseRevertStack& operator=(const TQvxBaseRevertStack&) = delete;

  std::string ClassName() const override { return "TQvxBaseRevertStack"; }

  // Opens a snapshot; the outermost one creates a new snapshot named AActionName
  // at position 0 (names of nested ones are ignored).
  void BeginSnapshot(const std::string& AActionName);
  // Closes a snapshot; after the outermost one an empty snapshot is discarded and
  // snapshots beyond MaxSize are deleted, oldest first.
  void EndSnapshot();
  // Closes a snapshot without cleaning up. Raises Exception "Unbalanced call to
  // TQvxUndoStack.EndSnapshot for undo stack named \"%s\"" when none is open.
  void EndSnapshotNoCleanup();
  // Discards every snapshot (each cleaned with ACleanMode), oldest first.
  void Clear(TRevertStackCleanMode ACleanMode);
  // Undoes the snapshot at position 0: inverts its records newest first, then moves
  // it (records reversed) to position 0 of AOppositeStack, or discards it when
  // there is none. Raises Exception "Reverting cannot be performed on a single
  // revert stack - two separate stacks are necessary" when both are this stack.
  void Revert(TQvxBaseRevertStack* AOppositeStack, TRevertStackCleanMode ACleanMode);
  void LockRevert() { ++FRevertLockedLevel; }
  // Raises Exception "Did not expect to get revert lock < 0!" when not locked.
  void UnlockRevert();
  // The action name of a snapshot (0 the most recent); EListError for a bad index.
  std::string GetNameAt(int AIndex) const;

  bool IsRevertLocked() const { return FRevertLockedLevel > 0; }
  std::int32_t RevertLockedLevel() const { return FRevertLockedLevel; }
  std::int32_t SnapshotLevel() const { return FSnapshotLevel; }
  // A number of the snapshot open now (0 when none), unique among the snapshots
  // of every stack opened in this run of the program.
  std::uint32_t OpenSnapshotSerial() const { return FSnapshotLevel > 0 ? FSnapshotSerial : 0; }
  std::int32_t MaxSize() const { return FMaxSize; }
  void SetMaxSize(std::int32_t AValue) { FMaxSize = AValue < 0 ? 0 : AValue; }
  const std::string& Name() const { return FName; }
  void SetName(std::string AName) { FName = std::move(AName); }
  int Count() const { return FRevertList.Count(); }
  // The snapshot at a position (0 the most recent); EListError for a bad index.
  TQvxBaseRevertObjectMapList* Snapshot(int AIndex) const { return FRevertList[AIndex]; }

protected:
  // The snapshot class of this stack.
  virtual std::unique_ptr<TQvxBaseRevertObjectMapList> NewRevertObjectMapList() const {
    return std::make_unique<TQvxBaseRevertObjectMapList>(true);
  }

  TClassicObjectList<TQvxBaseRevertObjectMapList> FRevertList{true};

private:
  std::int32_t FRevertLockedLevel = 0;
  std::int32_t FSnapshotLevel = 0;
  std::uint32_t FSnapshotSerial = 0;
  std::int32_t FMaxSize = kDefaultMaxSize;
  std::string FName;
};

class TQvxRevertStack_Memento : public TQvxBaseRevertStack {
public:
  std::string ClassName() const override { return "TQvxRevertStack_Memento"; }

  // Records the pair: outside a snapshot as an undo step of its own; inside one
  // unless the snapshot holds the object already (a rename is always recorded).
  // AOldObject is taken over by the new record; a redundant backup is destroyed;
  // a deletion that the snapshot holds already is dropped and AOldObject released
  // (the earlier record owns it). When Add raises, AOldObject is left as it was.
  void Add(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject, const std::string& AActionName);
  // Inside a snapshot that holds the creation of AObject's UndoCreationOwner (or
  // of the object that is a part of), joins AObject to that record and returns
  // true. The owner is asked for only when the snapshot holds any creation.
  bool AddPartOfCreated(TQvxObject* AObject);
  // Adds a record to the open snapshot, which must exist.
  void AddRecord(std::unique_ptr<TQvxRevertObjectMap_Memento> ARecord);
  // Whether the open snapshot holds the creation of AObject or of one of its
  // creation owners (UndoCreationOwner, followed up).
  bool OpenSnapshotHoldsCreationOf(const TQvxObject* AObject) const;

protected:
  std::unique_ptr<TQvxBaseRevertObjectMapList> NewRevertObjectMapList() const override {
    return std::make_unique<TQvxRevertObjectMapList_Memento>(true);
  }

private:
  // Objects found to be parts of a creation the open snapshot holds (an object
  // being built asks again and again, and so do its parts, each asking about
  // the owners above it): remembered for that snapshot while nothing changes
  // which object belongs to which (TQvxObject::OwnershipChanges).
  bool remembersPartOfCreated(const TQvxObject* AObject) const;
  void rememberPartOfCreated(const TQvxObject* AObject) const;
  struct TRememberedPart {
    const TQvxObject* Object = nullptr;
    TUniqueID ID{};
    std::uint64_t OwnershipChanges = 0;
  };
  static constexpr std::size_t kRememberedParts = 16;
  // Made at the first part remembered, for the snapshot of that serial.
  mutable std::unique_ptr<TRememberedPart[]> FRememberedParts;
  mutable std::uint32_t FRememberedInSnapshot = 0;
};

// The undo and the redo stack of one object manager.
class TQvxBaseRevertStacksManager : public TObject {
public:
  ~TQvxBaseRevertStacksManager() override;
  TQvxBaseRevertStacksManager(const TQvxBaseRevertStacksManager&) = delete;
  TQvxBaseRevertStacksManager& operator=(const TQvxBaseRevertStacksManager&) = delete;

  std::string ClassName() const override { return "TQvxBaseRevertStacksManager"; }

  void Undo();
  void Redo();
  void UndoBeginSnapshot(const std::string& AActionName);
  void UndoEndSnapshot();
  // Ends the snapshot; the outermost end undoes and discards it (the redo stack stays).
  void UndoEndSnapshotWithRollback();
  // Rolls back when the snapshot recorded nothing (the redo stack stays), else ends it.
  void UndoEndSnapshotWithRollbackIfEmpty();
  // Raises EQvxException "Trying to clear revert stacks while in a snapshot state"
  // inside a snapshot.
  void ClearRevertStacks();
  void ClearRedoStack();
  void LockRevert();
  void UnlockRevert();
  std::string GetUndoName(int AIndex) const { return FUndoStack->GetNameAt(AIndex); }
  std::string GetRedoName(int AIndex) const { return FRedoStack->GetNameAt(AIndex); }

  bool IsSnapshotOpened() const;
  bool IsRedoing() const { return FIsRedoing; }
  bool IsUndoing() const { return FIsUndoing; }
  bool IsReverting() const { return FIsRedoing || FIsUndoing; }
  bool IsRevertingOrLocked() const;
  bool RevertEnabled() const;
  std::int32_t MaxRevertStack() const { return FUndoStack->MaxSize(); }
  void SetMaxRevertStack(std::int32_t AValue);
  int UndoCount() const { return FUndoStack->Count(); }
  int RedoCount() const { return FRedoStack->Count(); }
  TQvxBaseRevertStack* UndoStack() const { return FUndoStack.get(); }
  TQvxBaseRevertStack* RedoStack() const { return FRedoStack.get(); }

  const TNotifyMethod& OnRevertStackChange() const { return FOnRevertStackChange; }
  // Stores a different handler and reports the stack state to it; setting the
  // handler that is set already changes nothing.
  void SetOnRevertStackChange(const TNotifyMethod& AValue);

protected:
  TQvxBaseRevertStacksManager(std::unique_ptr<TQvxBaseRevertStack> AUndoStack,
                              std::unique_ptr<TQvxBaseRevertStack> ARedoStack);
  void DoRevertStackChange();

  std::unique_ptr<TQvxBaseRevertStack> FUndoStack;
  std::unique_ptr<TQvxBaseRevertStack> FRedoStack;

private:
  bool FIsRedoing = false;
  bool FIsUndoing = false;
  bool FIsClearingRedoStack = false;
  TNotifyMethod FOnRevertStackChange;
};

class TQvxRevertStacksManager_Memento : public TQvxBaseRevertStacksManager {
public:
  TQvxRevertStacksManager_Memento();
  std::string ClassName() const override { return "TQvxRevertStacksManager_Memento"; }

  // Clears the redo stack, records the pair on the undo stack (AOldObject as in
  // TQvxRevertStack_Memento::Add) and reports the change.
  void Add(TQvxObject* ANewObjectReference, QvxPtr<TQvxObject>&& AOldObject, const std::string& AActionName);
  // Records the creation of AObject. An object made as a part of another
  // (its UndoCreationOwner) while the open snapshot holds the creation of that
  // owner (or of what the owner is part of) joins that record instead: undo
  // frees the whole, so one record does.
  void AddCreation(TQvxObject* AObject);
  // Clears the redo stack and adds a record made by its object to the open
  // snapshot (EQvxException outside a snapshot).
  void AddRecord(std::unique_ptr<TQvxRevertObjectMap_Memento> ARecord);
  // Whether the open snapshot holds a record of the object already (false outside
  // a snapshot).
  bool UndoSnapshotAlreadyContainsBackupOf(TQvxObject* AObject) const;
  // Whether the open snapshot holds, not undone, the creation of AObject or of
  // an object it is made a part of (through UndoCreationOwner; false outside a
  // snapshot).
  bool UndoSnapshotHoldsCreationOf(const TQvxObject* AObject) const;

private:
  TQvxRevertStack_Memento& undoStack() const { return static_cast<TQvxRevertStack_Memento&>(*FUndoStack); }
};

}  // namespace qvx
