#include "objects/QvxObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/AsciiText.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace object_list_test {

using objects_test::TTestObject;
using objects_test::TTestSubObject;

// Logs every notification as "<item>:<action>:<count>", <count> being the list's
// count when it is heard, and whether the item is alive (not yet freed).
class TLoggingList : public TQvxObjectList {
  QVX_METACLASS(TLoggingList, TQvxObjectList)

public:
  std::vector<std::string> Log;

protected:
  void ListNotification(TQvxObject* AItem, TListNotification AAction) override {
    Log.push_back(AItem->GetName() + ":" + std::string(EnumName(AAction)) + ":" + std::to_string(Count()) +
                  (AItem->IsFreedOrBeingDestroyed() ? ":gone" : ""));
    inherited::ListNotification(AItem, AAction);
  }
};

struct ObjectListTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};

  // An object named `name`, made while undo is suspended (no creation step).
  TTestObject* make(const std::string& name) {
    manager.LockRevert();
    auto* o = TTestObject::Create(&manager).release();
    o->SetName(name);
    manager.UnlockRevert();
    return o;
  }
  template <class L = TQvxObjectList>
  QvxPtr<L> makeList(bool owns) {
    manager.LockRevert();
    QvxPtr<L> list = L::Create(&manager, owns);
    manager.UnlockRevert();
    return list;
  }
};

TEST_F(ObjectListTest, UndoStepsAreNamedAfterTheOperation) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  TTestObject* a = make("A");
  TTestObject* b = make("B");
  list->Add(a);
  EXPECT_EQ(manager.GetUndoName(0), "Add A");
  list->Insert(0, b);
  EXPECT_EQ(manager.GetUndoName(0), "Insert \"B\" at position 0");
  list->Exchange(0, 1);
  EXPECT_EQ(manager.GetUndoName(0), "");
  EXPECT_EQ(list->NamesAsCommaText(", "), "A, B");
  QvxPtr<TTestObject> c = TTestObject::Create(nullptr);
  list->Add(nullptr);
  EXPECT_EQ(manager.GetUndoName(0), "Add <not assigned>");
  list->Pack();
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->IndexOf(b), 1);
  EXPECT_EQ(list->IndexOfID(b->UniqueID()), 1);
  EXPECT_EQ(list->IndexOfID(c->UniqueID()), -1);
  EXPECT_TRUE(list->Contains(a));
}

// Within an open step the changes of a list keep the step's name: the list is
// backed up by its first change and comes back whole with the step's undo.
TEST_F(ObjectListTest, ChangesWithinAnOpenStepAreUndoneWithIt) {
  // The items outlive the list, which does not own them.
  std::vector<QvxPtr<TTestObject>> owned;
  for (const char* name : {"A", "B", "C"}) owned.emplace_back(make(name));
  TTestObject* a = owned[0].get();
  TTestObject* b = owned[1].get();
  TTestObject* c = owned[2].get();
  QvxPtr<TQvxObjectList> list = makeList(false);
  list->Add(a);
  list->Add(c);
  const int steps = manager.UndoCount();
  manager.UndoBeginSnapshot("Outer");
  list->Insert(0, b);
  list->Extract(a);
  list->Insert(1, a);
  list->Remove(c);
  list->SetItem(1, c);
  list->Delete(0);
  manager.UndoEndSnapshot();
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Outer");
  EXPECT_EQ(list->NamesAsCommaText(", "), "C");
  manager.Undo();
  EXPECT_EQ(list->NamesAsCommaText(", "), "A, C");
  manager.Redo();
  EXPECT_EQ(list->NamesAsCommaText(", "), "C");
}

TEST_F(ObjectListTest, UndoAndRedoWalkBackAndForthThroughAddsAndOtherChanges) {
  // Runs of single adds (whose undo backups share the list's entries) broken
  // by changes of other kinds; every state is met again on the way back and forth.
  manager.SetMaxRevertStack(1000);
  std::vector<QvxPtr<TTestObject>> owned;
  std::vector<TTestObject*> items;
  for (int i = 0; i < 40; ++i) {
    owned.emplace_back(make("I" + std::to_string(i)));
    items.push_back(owned.back().get());
  }
  QvxPtr<TQvxObjectList> list = makeList(false);
  std::vector<std::string> states{list->NamesAsCommaText(",")};
  auto record = [&] { states.push_back(list->NamesAsCommaText(",")); };
  for (int i = 0; i < 40; ++i) {
    list->Add(items[static_cast<std::size_t>(i)]);
    record();
    if (i == 10) list->Exchange(0, 5), record();
    if (i == 20) list->Delete(3), record();
    if (i == 25) list->Insert(1, items[0]), record();
    if (i == 30)
      list->Sort([](TQvxObject* a, TQvxObject* b) { return CompareTextAscii(b->GetName(), a->GetName()); }), record();
  }
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_EQ(list->NamesAsCommaText(","), states[k]) << k;
    manager.Undo();
  }
  EXPECT_EQ(list->NamesAsCommaText(","), states[0]);
  EXPECT_EQ(manager.UndoCount(), 0);
  for (std::size_t k = 1; k < states.size(); ++k) {
    manager.Redo();
    ASSERT_EQ(list->NamesAsCommaText(","), states[k]) << k;
  }
  // Undone halfway and changed anew: the redo steps go, the rest still hold.
  for (int k = 0; k < 10; ++k) manager.Undo();
  list->Add(items[1]);
  EXPECT_EQ(manager.RedoCount(), 0);
  manager.Undo();
  EXPECT_EQ(list->NamesAsCommaText(","), states[states.size() - 11]);
  manager.Undo();
  EXPECT_EQ(list->NamesAsCommaText(","), states[states.size() - 12]);
}

TEST_F(ObjectListTest, DeleteOnAnOwningListFreesWithUndoAndUndoBringsTheItemBack) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  TTestObject* a = make("Plate");
  list->Add(a);
  list->Delete(0);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate"), nullptr);
  manager.Undo();
  EXPECT_EQ(list->Count(), 1);
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate"), a);
}

TEST_F(ObjectListTest, NotificationOrderOnDeleteExtractAndClear) {
  QvxPtr<TLoggingList> list = makeList<TLoggingList>(true);
  for (const char* name : {"A", "B", "C", "D"}) list->Add(make(name));
  EXPECT_EQ(list->Log, (std::vector<std::string>{"A:lnAdded:1", "B:lnAdded:2", "C:lnAdded:3", "D:lnAdded:4"}));
  list->Log.clear();

  // Extract: reported extracted after the entry left the list, and never freed.
  TQvxObject* b = list->Extract(list->GetItem(1));
  EXPECT_EQ(list->Log, (std::vector<std::string>{"B:lnExtracted:3"}));
  EXPECT_FALSE(b->IsFreed());
  list->Log.clear();

  // Delete: reported deleted after it left the list, while the item is still
  // alive; the owning list frees it (with undo) only then.
  TQvxObject* a = list->GetItem(0);
  list->Delete(0);
  EXPECT_EQ(list->Log, (std::vector<std::string>{"A:lnDeleted:2"}));
  EXPECT_TRUE(a->IsFreed());
  list->Log.clear();

  // Clear: the last entry first.
  list->Clear();
  EXPECT_EQ(list->Log, (std::vector<std::string>{"D:lnDeleted:1", "C:lnDeleted:0"}));

  // Undo brings the cleared items back without reporting them freed again.
  manager.Undo();
  EXPECT_EQ(list->NamesAsCommaText(","), "C,D");
  b->Free();
}

TEST_F(ObjectListTest, SetItemAndInsertReportTheEntriesTheyMoveAndEmptyEntriesNothing) {
  QvxPtr<TLoggingList> list = makeList<TLoggingList>(false);
  TTestObject* a = make("A");
  TTestObject* b = make("B");
  TTestObject* c = make("C");
  list->Add(a);
  list->Add(nullptr);
  list->Insert(0, b);
  list->Log.clear();
  // The old entry is reported deleted, then the new one added; setting the
  // same entry again, or an empty one in place of an empty one, reports nothing.
  list->SetItem(1, c);
  list->SetItem(1, c);
  list->SetItem(2, nullptr);
  list->SetItem(2, a);
  EXPECT_EQ(list->Log, (std::vector<std::string>{"A:lnDeleted:3", "C:lnAdded:3", "A:lnAdded:3"}));
  EXPECT_EQ(list->NamesAsCommaText(","), "B,C,A");
  EXPECT_THROW(list->Insert(4, a), EListError);
  EXPECT_THROW(list->SetItem(3, a), EListError);
  EXPECT_EQ(list->Count(), 3);
  list->Clear();
  for (TTestObject* o : {a, b, c}) o->Free();
}

TEST_F(ObjectListTest, ANonOwningListNeverFreesAndRemoveDuplicatesFreesNothing) {
  QvxPtr<TQvxObjectList> owning = makeList(true);
  QvxPtr<TQvxObjectList> view = makeList(false);
  TTestObject* a = make("A");
  owning->Add(a);
  view->Add(a);
  view->Add(a);
  view->Add(a);
  view->Remove(a);
  EXPECT_FALSE(a->IsFreed());

  owning->Add(a);
  owning->Add(a);
  owning->RemoveDuplicates();
  EXPECT_EQ(owning->Count(), 1);
  EXPECT_FALSE(a->IsFreed());
  EXPECT_TRUE(owning->OwnsObjects());
  view->Clear();
}

TEST_F(ObjectListTest, SortByNameIsNaturalAndIgnoresCase) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  for (const char* name : {"plate_10", "Beam", "Plate_2", "anchor"}) list->Add(make(name));
  list->SortByName();
  EXPECT_EQ(list->NamesAsCommaText(" "), "anchor Beam Plate_2 plate_10");
  EXPECT_EQ(manager.GetUndoName(0), "Sort");
  list->Sort([](TQvxObject* x, TQvxObject* y) { return CompareTextAscii(y->GetName(), x->GetName()); });
  EXPECT_EQ(list->NamesAsCommaText(" "), "Plate_2 plate_10 Beam anchor");
  manager.Undo();
  EXPECT_EQ(list->NamesAsCommaText(" "), "anchor Beam Plate_2 plate_10");
}

TEST_F(ObjectListTest, EmptySourcesRecordNoStep) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  QvxPtr<TQvxObjectList> empty = makeList(false);
  list->Add(make("A"));
  manager.ClearRevertStacks();
  list->Sort([](TQvxObject*, TQvxObject*) { return 0; });
  list->SortByName();
  list->Extend(empty.get());
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(empty->NamesAsCommaText(","), "");

  // Extend appends every source item in one step.
  QvxPtr<TQvxObjectList> view = makeList(false);
  view->Extend(list.get());
  view->Extend(view.get());
  EXPECT_EQ(view->Count(), 2);
  EXPECT_EQ(manager.UndoCount(), 2);
  view->Clear();
}

TEST_F(ObjectListTest, IndexErrorsAndAssignFromAnotherClass) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  try {
    list->First();
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
  EXPECT_THROW(list->Last(), EListError);
  EXPECT_THROW(list->Delete(3), EListError);
  EXPECT_THROW(list->Insert(2, nullptr), EListError);
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());
  TTestObject* a = make("A");
  EXPECT_THROW(list->Assign(a), EInvalidCast);
  a->Free();
}

TEST_F(ObjectListTest, AnOwningListFreedWithUndoTakesItsItemsAlong) {
  QvxPtr<TQvxObjectList> holder = makeList(true);
  TQvxObjectList* inner = makeList(true).release();
  holder->Add(inner);
  TTestObject* a = make("A");
  inner->Add(a);
  manager.ClearRevertStacks();
  holder->Delete(0);
  EXPECT_TRUE(inner->IsFreed());
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("A"), nullptr);
  manager.Undo();
  EXPECT_FALSE(inner->IsFreed());
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("A"), a);
}

TEST_F(ObjectListTest, ADestroyedOwningListDestroysItsItems) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  TTestObject* a = make("A");
  list->Add(a);
  const int before = ids.Count();
  list.reset();
  EXPECT_EQ(ids.Count(), before - 2);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("A"), nullptr);
}

TEST_F(ObjectListTest, TypedEnumeration) {
  QvxPtr<TQvxObjectList> list = makeList(true);
  manager.LockRevert();
  list->Add(TTestSubObject::Create(&manager).release());
  list->Add(TTestObject::Create(&manager).release());
  manager.UnlockRevert();

  std::vector<std::string> seen;
  for (TTestObject* item : list->GetTypedEnumerator<TTestObject>()) {
    seen.push_back(item->ClassName());
    // Items appended during the loop are visited.
    if (seen.size() == 1) list->Add(make("Late"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TTestSubObject", "TTestObject", "TTestObject"}));

  auto subs = list->GetTypedEnumerator<TTestSubObject>();
  ASSERT_TRUE(subs.MoveNext());
  EXPECT_NE(subs.Current(), nullptr);
  ASSERT_TRUE(subs.MoveNext());
  try {
    subs.Current();
    ADD_FAILURE() << "no error";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast");
  }
}

}  // namespace object_list_test
}  // namespace qvx
