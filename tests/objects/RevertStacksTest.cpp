#include "objects/QvxRevertStacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace revert_stacks_test {

using objects_test::TTestObject;

// A manager with its own identifier register: objects of the manager are counted
// there, undo backups (which have no manager) in the process-wide register.
struct RevertStacksTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  // Owns the model objects, as model code keeps them in owning lists.
  QvxPtr<TQvxObjectList> items;
  int backupsBefore = 0;
  int stackChanges = 0;

  void SetUp() override {
    manager.LockRevert();
    items = TQvxObjectList::Create(&manager, true);
    manager.UnlockRevert();
    backupsBefore = GlobalUIDRegister()->Count();
  }
  void TearDown() override { items.reset(); }

  int backups() const { return GlobalUIDRegister()->Count() - backupsBefore; }
  TQvxRevertObjectMapList_Memento* openSnapshot() {
    return static_cast<TQvxRevertObjectMapList_Memento*>(manager.RevertStacksManager()->UndoStack()->Snapshot(0));
  }
  TTestObject* add(const std::string& name) {
    auto* o = TTestObject::Create(&manager).release();
    items->Add(o);
    o->SetName(name);
    return o;
  }
  void countChange(TObject*) { ++stackChanges; }
};

TEST_F(RevertStacksTest, CreateRenameDeleteInOneSnapshotUndoLeavesNoTraceRedoRestores) {
  manager.UndoBeginSnapshot("Scenario");
  TTestObject* a = TTestObject::Create(&manager).release();
  a->SetName("Anchor");
  a->SetValue(4);
  a->FreeWithUndo();
  manager.UndoEndSnapshot();
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_TRUE(a->IsFreed());

  manager.Undo();
  EXPECT_EQ(manager.ObjectRegistry()->Count(), 1);  // the list only
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Anchor"), nullptr);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), nullptr);
  EXPECT_TRUE(a->IsFreed());

  manager.Redo();
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->Count(), 1);
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(RevertStacksTest, UndoAndRedoRoundTripsOverCreateChangeAndDelete) {
  // Step 1: create and add.
  manager.UndoBeginSnapshot("Create");
  TTestObject* a = add("Plate");
  manager.UndoEndSnapshot();
  // Step 2: change.
  a->SetValue(7);
  // Step 3: delete from the owning list (freed with undo).
  items->Delete(0);
  EXPECT_EQ(manager.UndoCount(), 3);
  EXPECT_EQ(manager.GetUndoName(0), "Delete 0");
  EXPECT_EQ(manager.GetUndoName(1), "Set value");
  EXPECT_EQ(manager.GetUndoName(2), "Create");
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(items->Count(), 0);

  manager.Undo();  // the deletion
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(items->GetItem(0), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("plate"), a);
  manager.Undo();  // the change
  EXPECT_EQ(a->Value(), 0);
  manager.Undo();  // the creation
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(items->Count(), 0);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("plate"), nullptr);
  EXPECT_EQ(manager.RedoCount(), 3);
  EXPECT_EQ(manager.GetRedoName(0), "Create");

  manager.Redo();
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(items->GetItem(0), a);
  EXPECT_EQ(a->GetName(), "Plate");
  manager.Redo();
  EXPECT_EQ(a->Value(), 7);
  manager.Redo();
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(items->Count(), 0);

  // A new action clears the redo stack.
  manager.Undo();
  EXPECT_EQ(manager.RedoCount(), 1);
  a->SetValue(8);
  EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(RevertStacksTest, AChangeOutsideASnapshotIsAStepOfItsOwn) {
  TTestObject* a = add("A");
  manager.ClearRevertStacks();
  a->SetValue(1);
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set value");
}

TEST_F(RevertStacksTest, NestedSnapshotsAreOneStepNamedAfterTheOutermost) {
  TTestObject* a = add("A");
  TTestObject* b = add("B");
  manager.ClearRevertStacks();
  manager.UndoBeginSnapshot("A");
  a->SetValue(1);
  const TQvxBaseRevertStack* undo = manager.RevertStacksManager()->UndoStack();
  const std::uint32_t outer = undo->OpenSnapshotSerial();
  EXPECT_NE(outer, 0u);
  manager.UndoBeginSnapshot("B");
  b->SetValue(2);
  // A nested snapshot is the outer one's step: the serial stays.
  EXPECT_EQ(undo->OpenSnapshotSerial(), outer);
  manager.UndoEndSnapshot();
  EXPECT_TRUE(manager.IsUndoRedoSnapshotOpened());
  manager.UndoEndSnapshot();
  EXPECT_EQ(undo->OpenSnapshotSerial(), 0u);
  EXPECT_EQ(manager.UndoCount(), 1);
  // The next step has a serial of its own.
  manager.UndoBeginSnapshot("C");
  EXPECT_NE(undo->OpenSnapshotSerial(), outer);
  EXPECT_NE(undo->OpenSnapshotSerial(), 0u);
  manager.UndoEndSnapshotWithRollbackIfEmpty();
  EXPECT_EQ(manager.GetUndoName(0), "A");
  manager.Undo();
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(b->Value(), 0);
}

// An object's snapshot refused while recording is locked closes nothing: the
// snapshot the object opened before stays open until its own close, so the
// changes after the lock join the same step and the next change is a step of
// its own.
TEST_F(RevertStacksTest, ASnapshotRefusedWhileLockedLeavesTheObjectsOpenSnapshotOpen) {
  TTestObject* a = add("A");
  TTestObject* b = add("B");
  manager.ClearRevertStacks();
  a->BeginUndoSnapshot("Outer");
  a->SetValue(1);
  manager.LockRevert();
  a->BeginUndoSnapshot("Refused");
  a->EndUndoSnapshot();
  manager.UnlockRevert();
  EXPECT_TRUE(manager.IsUndoRedoSnapshotOpened());
  b->SetValue(2);
  a->EndUndoSnapshot();
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());
  EXPECT_EQ(manager.UndoCount(), 1);
  b->SetValue(3);
  EXPECT_EQ(manager.UndoCount(), 2);
  manager.Undo();
  manager.Undo();
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(b->Value(), 0);
  // A refusal with no snapshot of the object open leaves later closes alone.
  manager.LockRevert();
  a->BeginUndoSnapshot("Refused");
  manager.UnlockRevert();
  a->EndUndoSnapshot();
  a->BeginUndoSnapshot("Next");
  a->SetValue(4);
  a->EndUndoSnapshot();
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());
}

TEST_F(RevertStacksTest, AnEmptySnapshotLeavesNoStepAndRollbackIfEmptyKeepsRedo) {
  TTestObject* a = add("A");
  manager.ClearRevertStacks();
  a->SetValue(1);
  manager.Undo();
  ASSERT_EQ(manager.RedoCount(), 1);

  manager.UndoBeginSnapshot("Nothing");
  manager.UndoEndSnapshotWithRollbackIfEmpty();
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 1);

  // A plain end of an empty snapshot discards it, but clears the redo stack.
  manager.UndoBeginSnapshot("Nothing");
  manager.UndoEndSnapshot();
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 0);
}

TEST_F(RevertStacksTest, MaxRevertStackKeepsTheMostRecentStepsAndDestroysOlderBackups) {
  TTestObject* a = add("A");
  manager.ClearRevertStacks();
  manager.SetMaxRevertStack(2);
  EXPECT_EQ(manager.MaxRevertStack(), 2);
  EXPECT_EQ(backups(), 0);
  a->SetValue(1);
  a->SetValue(2);
  EXPECT_EQ(backups(), 2);
  a->SetValue(3);
  EXPECT_EQ(manager.UndoCount(), 2);
  EXPECT_EQ(backups(), 2);  // the first step's backup is gone
  manager.Undo();
  manager.Undo();
  manager.Undo();  // nothing left
  EXPECT_EQ(a->Value(), 1);
  manager.SetMaxRevertStack(-5);
  EXPECT_EQ(manager.MaxRevertStack(), 0);
}

TEST_F(RevertStacksTest, OneBackupPerObjectAndSnapshotUnlessRenamed) {
  TTestObject* a = add("A");
  manager.ClearRevertStacks();
  manager.UndoBeginSnapshot("Edit");
  a->SetValue(1);
  a->SetValue(2);
  EXPECT_EQ(openSnapshot()->Count(), 1);
  EXPECT_EQ(openSnapshot()->NewObjectCount(a->UniqueID()), 1);
  a->SetName("Renamed");
  EXPECT_EQ(openSnapshot()->Count(), 2);
  EXPECT_EQ(backups(), 2);
  manager.UndoEndSnapshot();
  manager.Undo();
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(a->GetName(), "A");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("A"), a);
}

// Many records, most of them dropped again: the counts per identifier follow
// every record that goes (also past the table's first size and after its
// removed entries are squeezed out), and an object whose record went is
// recorded anew.
TEST_F(RevertStacksTest, CountsPerIdentifierFollowManyRecordsComingAndGoing) {
  constexpr int kObjects = 100;
  constexpr int kDropped = 70;
  std::vector<TTestObject*> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(add("O" + std::to_string(i)));
  manager.ClearRevertStacks();
  manager.UndoBeginSnapshot("Edit all");
  for (TTestObject* o : objects) o->SetValue(7);
  TQvxRevertObjectMapList_Memento* snapshot = openSnapshot();
  ASSERT_EQ(snapshot->Count(), kObjects);
  std::vector<TUniqueID> backupIDs;
  for (int i = 0; i < kObjects; ++i)
    backupIDs.push_back(static_cast<TQvxRevertObjectMap_Memento*>(snapshot->Items(i))->OldObject()->UniqueID());
  for (int i = 0; i < kDropped; ++i) snapshot->Delete(0);
  for (int i = 0; i < kObjects; ++i) {
    const int expected = i < kDropped ? 0 : 1;
    EXPECT_EQ(snapshot->NewObjectCount(objects[i]->UniqueID()), expected) << i;
    EXPECT_EQ(snapshot->OldObjectCount(backupIDs[i]), expected) << i;
  }
  objects.front()->SetValue(8);
  objects.back()->SetValue(8);
  EXPECT_EQ(snapshot->Count(), kObjects - kDropped + 1);
  manager.UndoEndSnapshot();
  manager.Undo();
  EXPECT_EQ(objects.front()->Value(), 7);
  EXPECT_EQ(objects.back()->Value(), 0);
}

TEST_F(RevertStacksTest, RollbackRestoresTouchedObjectsAndKeepsRedo) {
  TTestObject* a = add("A");
  TTestObject* b = add("B");
  manager.ClearRevertStacks();
  b->SetValue(9);
  manager.Undo();
  ASSERT_EQ(manager.RedoCount(), 1);

  manager.UndoBeginSnapshot("Try");
  a->SetValue(1);
  b->SetValue(2);
  TTestObject* c = add("C");
  manager.UndoEndSnapshotWithRollback();
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(b->Value(), 0);
  EXPECT_EQ(items->Count(), 2);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("C"), nullptr);
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 1);
  (void)c;  // destroyed with the discarded snapshot
}

TEST_F(RevertStacksTest, ClearRevertStacksInsideASnapshotRaises) {
  manager.UndoBeginSnapshot("Open");
  try {
    manager.ClearRevertStacks();
    ADD_FAILURE() << "no error";
  } catch (const EQvxException& e) {
    EXPECT_EQ(e.Message(), "Trying to clear revert stacks while in a snapshot state");
  }
  manager.UndoEndSnapshot();
}

TEST_F(RevertStacksTest, UndoOfAnEmptyStackOnlyReportsTheChange) {
  manager.ClearRevertStacks();
  manager.SetOnRevertStackChange(TNotifyMethod(this, &RevertStacksTest::countChange));
  EXPECT_EQ(stackChanges, 1);  // setting a new handler reports the state
  manager.SetOnRevertStackChange(TNotifyMethod(this, &RevertStacksTest::countChange));
  EXPECT_EQ(stackChanges, 1);  // the same handler again changes nothing
  manager.Undo();
  EXPECT_EQ(stackChanges, 2);
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 0);
  manager.SetOnRevertStackChange({});
}

TEST_F(RevertStacksTest, UnbalancedCallsRaiseButLeaveUndoWorking) {
  TTestObject* a = add("A");
  manager.ClearRevertStacks();
  try {
    manager.UndoEndSnapshot();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(
        e.Message().rfind("Unbalanced call to TQvxUndoStack.EndSnapshot for undo stack named \"Undo stack of \"", 0),
        0u);
  }
  // With no snapshot open on an empty stack: the same error, not an index error.
  EXPECT_THROW(manager.UndoEndSnapshotWithRollbackIfEmpty(), Exception);
  try {
    manager.UnlockRevert();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Did not expect to get revert lock < 0!");
  }
  EXPECT_TRUE(manager.RevertEnabled());
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());
  // Snapshots balance again: each action is an undo step.
  a->SetValue(1);
  a->SetValue(2);
  EXPECT_EQ(manager.UndoCount(), 2);
  manager.Undo();
  EXPECT_EQ(a->Value(), 1);
}

TEST_F(RevertStacksTest, RestoringADeletedObjectWhoseNameWasTakenMeanwhileKeepsBothObjects) {
  TTestObject* a = add("Plate");
  manager.ClearRevertStacks();
  items->Remove(a);  // freed with undo, "Plate" is free
  // A change made while recording is suspended takes the name.
  manager.BeginHighPerformanceMode();
  QvxPtr<TTestObject> b = TTestObject::Create(&manager);
  b->SetName("Plate");
  manager.EndHighPerformanceMode();
  ASSERT_EQ(b->GetName(), "Plate");

  manager.Undo();
  EXPECT_FALSE(a->IsFreed());
  EXPECT_FALSE(b->IsFreed());
  EXPECT_EQ(items->GetItem(0), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate"), b.get());
  EXPECT_NE(a->GetName(), "Plate");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(a->GetName()), a);
}

TEST_F(RevertStacksTest, ADestroyedObjectIsForgottenByTheRecordsThatReferToIt) {
  QvxPtr<TTestObject> loose = TTestObject::Create(&manager);
  loose->SetValue(1);
  loose->SetValue(2);
  EXPECT_EQ(backups(), 2);
  loose.reset();  // destroyed for good, outside undo: its backups go with it
  EXPECT_EQ(backups(), 0);
  manager.Undo();
  manager.Undo();
  manager.Redo();
  EXPECT_EQ(manager.RedoCount(), 1);
  EXPECT_EQ(backups(), 0);
  manager.ClearRevertStacks();
}

}  // namespace revert_stacks_test
}  // namespace qvx
