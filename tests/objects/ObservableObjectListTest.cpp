#include "objects/QvxObservableObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace observable_object_list_test {

using feature_test::TTestHost;
using observable_test::NotificationCounter;

// Counts the removal hooks.
class TCountingList : public TQvxObservableObjectList {
  QVX_METACLASS(TCountingList, TQvxObservableObjectList)

public:
  int Deleted = 0;
  int Added = 0;

protected:
  void ItemAdded(TQvxObject*) override { ++Added; }
  void ItemDeleted(TQvxObject*) override { ++Deleted; }
};

struct ObservableObjectListTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;

  // Made without an undo step.
  QvxPtr<TTestHost> host(const std::string& AName) { return test::CreateOutsideUndo<TTestHost>(manager, AName); }
  // An owning list of three hosts A, B, C, made without undo steps.
  QvxPtr<TQvxObservableObjectList> ownedABC() {
    manager.LockRevert();
    auto list = TQvxObservableObjectList::Create(&manager, true);
    for (const char* name : {"A", "B", "C"}) list->Add(host(name).release());
    manager.UnlockRevert();
    return list;
  }
};

TEST_F(ObservableObjectListTest, AnItemDeletedWithUndoLeavesEveryListAndUndoRestoresIt) {
  auto owning = ownedABC();
  auto referring = TQvxObservableObjectList::Create(&manager, false);
  TQvxObservableObject* b = owning->GetItem(1);
  referring->Add(b);
  owning->AttachObserver(&counter.Observer);

  b->FreeWithUndo();
  EXPECT_TRUE(b->IsFreed());
  EXPECT_EQ(owning->Count(), 2);
  EXPECT_EQ(owning->IndexOf(b), -1);
  EXPECT_EQ(referring->Count(), 0);
  EXPECT_GE(counter.Count(), 1);

  manager.Undo();
  EXPECT_FALSE(b->IsFreed());
  ASSERT_EQ(owning->Count(), 3);
  EXPECT_EQ(owning->GetItem(1), b);
  EXPECT_EQ(referring->Count(), 1);

  manager.Redo();
  EXPECT_EQ(owning->Count(), 2);
  EXPECT_EQ(referring->Count(), 0);
  manager.Undo();
  ASSERT_EQ(owning->Count(), 3);

  // The restored list watches the item again.
  const int before = counter.Count();
  static_cast<TTestHost*>(b)->Label()->SetValue("changed");
  EXPECT_EQ(counter.Count(), before + 1);
}

TEST_F(ObservableObjectListTest, AnItemDestroyedOutrightLeavesTheListWithoutASecondFree) {
  manager.LockRevert();
  auto owning = ownedABC();
  auto referring = TQvxObservableObjectList::Create(&manager, false);
  referring->Add(owning->GetItem(0));
  owning->AttachObserver(&counter.Observer);
  owning->GetItem(0)->FreeWithUndo();  // undo is off: destroyed at once
  EXPECT_EQ(owning->Count(), 2);
  EXPECT_EQ(referring->Count(), 0);
  EXPECT_GE(counter.Count(), 1);
  // Free() of an item works the same way.
  TQvxObservableObject* c = owning->GetItem(1);
  referring->Add(c);
  c->Free();
  EXPECT_EQ(owning->Count(), 1);
  EXPECT_EQ(referring->Count(), 0);
  manager.UnlockRevert();
}

TEST_F(ObservableObjectListTest, ItemChangesNotifyTheListOncePerChangeUnlessSwitchedOff) {
  auto list = ownedABC();
  list->AttachObserver(&counter.Observer);
  auto* a = static_cast<TTestHost*>(list->GetItem(0));
  a->Label()->SetValue("one");
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(counter.Senders.back(), list.get());

  list->SetNotifyOnItemChange(false);
  a->Label()->SetValue("two");
  EXPECT_EQ(counter.Count(), 1);
  list->SetNotifyOnItemChange(true);

  // An item that left the list is no longer watched.
  TQvxObservableObject* extracted = list->Extract(a);
  ASSERT_EQ(extracted, a);
  const int afterExtract = counter.Count();
  a->Label()->SetValue("three");
  EXPECT_EQ(counter.Count(), afterExtract);
  a->Free();
}

// A list watches an item nothing else observes without an observer of its own
// on it; observers attached later hear of the item's changes before the list,
// as when the list's observer is attached on insertion.
TEST_F(ObservableObjectListTest, ObserversAttachedToAHeldItemHearOfItsChangesBeforeTheList) {
  auto list = ownedABC();
  std::vector<std::string> order;
  TObserver listObserver([&order](TObject*) { order.push_back("list"); });
  TObserver first([&order](TObject*) { order.push_back("first"); });
  TObserver second([&order](TObject*) { order.push_back("second"); });
  list->AttachObserver(&listObserver);
  auto* a = static_cast<TTestHost*>(list->GetItem(0));
  EXPECT_EQ(a->ObserverCount(), 1) << "the list";
  a->AttachObserver(&first);
  a->AttachObserver(&second);
  EXPECT_EQ(a->ObserverCount(), 3);
  a->Label()->SetValue("one");
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "list"}));

  a->DetachObserver(&first);
  a->DetachObserver(&second);
  order.clear();
  a->Label()->SetValue("two");
  EXPECT_EQ(order, (std::vector<std::string>{"list"}));
  EXPECT_EQ(a->ObserverCount(), 1);
}

// The watching list is kept in the item's rare parts once it makes them (its
// feature list here): the list still hears of the item, and stops when the item
// leaves it.
TEST_F(ObservableObjectListTest, AHeldItemThatMakesItsFeatureListIsStillWatched) {
  auto list = ownedABC();
  list->AttachObserver(&counter.Observer);
  auto* a = static_cast<TTestHost*>(list->GetItem(0));
  ASSERT_EQ(a->UserFeatureListIfAny(), nullptr);
  ASSERT_NE(a->GetUserFeatureList(), nullptr);
  EXPECT_EQ(a->ObserverCount(), 1) << "the list";
  a->Label()->SetValue("one");
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(counter.Senders.back(), list.get());

  ASSERT_EQ(list->Extract(a), a);
  const int afterExtract = counter.Count();
  a->Label()->SetValue("two");
  EXPECT_EQ(counter.Count(), afterExtract);
  a->Free();
}

TEST_F(ObservableObjectListTest, AnItemInTwoListsTellsEachWhileItHoldsIt) {
  auto owning = ownedABC();
  auto referring = TQvxObservableObjectList::Create(&manager, false);
  auto* b = static_cast<TTestHost*>(owning->GetItem(1));
  referring->Add(b);
  NotificationCounter referringCounter;
  owning->AttachObserver(&counter.Observer);
  referring->AttachObserver(&referringCounter.Observer);
  b->Label()->SetValue("one");
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(referringCounter.Count(), 1);

  // Left the first list that watched it: the other still hears of it.
  owning->Extract(b);
  const int owningBefore = counter.Count();
  const int referringBefore = referringCounter.Count();
  b->Label()->SetValue("two");
  EXPECT_EQ(counter.Count(), owningBefore);
  EXPECT_EQ(referringCounter.Count(), referringBefore + 1);

  // Back in the first, out of the second.
  owning->Add(b);
  referring->Extract(b);
  const int owningAgain = counter.Count();
  const int referringAgain = referringCounter.Count();
  b->Label()->SetValue("three");
  EXPECT_EQ(counter.Count(), owningAgain + 1);
  EXPECT_EQ(referringCounter.Count(), referringAgain);

  // Destroyed while held: it leaves the list without a second free.
  referring->Add(b);
  b->Free();
  EXPECT_EQ(owning->Count(), 2);
  EXPECT_EQ(referring->Count(), 0);
}

// The list's observable is made on the first observer, locked as deep as the list is.
TEST_F(ObservableObjectListTest, AnObserverAttachedInsideAnUpdateHearsOnceAtItsEnd) {
  auto list = ownedABC();
  list->BeginUpdate();
  list->BeginUpdate();
  list->AttachObserver(&counter.Observer);
  static_cast<TTestHost*>(list->GetItem(0))->Label()->SetValue("one");
  list->Add(host("D").release());
  list->EndUpdate();
  EXPECT_EQ(counter.Count(), 0);
  list->EndUpdate();
  EXPECT_EQ(counter.Count(), 1);
  static_cast<TTestHost*>(list->GetItem(3))->Label()->SetValue("two");
  EXPECT_EQ(counter.Count(), 2);
}

TEST_F(ObservableObjectListTest, AssignClearAndPackNotifyOnceOrNotAtAll) {
  auto source = ownedABC();
  auto target = TQvxObservableObjectList::Create(&manager, false);
  target->AttachObserver(&counter.Observer);
  target->Assign(source.get());
  EXPECT_EQ(target->Count(), 3);
  EXPECT_EQ(counter.Count(), 1);

  target->Pack();
  EXPECT_EQ(counter.Count(), 1);
  target->Add(nullptr);
  const int withNil = counter.Count();
  target->Pack();
  EXPECT_EQ(target->Count(), 3);
  EXPECT_EQ(counter.Count(), withNil + 1);

  target->Clear();
  EXPECT_EQ(target->Count(), 0);
  EXPECT_EQ(counter.Count(), withNil + 2);
  // The source's items are untouched by clearing a list that does not own them.
  EXPECT_FALSE(source->GetItem(0)->IsFreed());
}

TEST_F(ObservableObjectListTest, ExtractNeitherFreesNorDeletesAndReportsAsDeletionByDefault) {
  auto list = TCountingList::Create(&manager, true);
  auto a = host("A");
  list->Add(a.get());
  EXPECT_EQ(list->Added, 1);
  EXPECT_EQ(list->Extract(0), a.get());
  EXPECT_EQ(list->Deleted, 1);
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ObservableObjectListTest, AReferenceListResolvesStoredIdentifiersOnFirstAccess) {
  auto list = TQvxReferenceList::Create(&manager);
  EXPECT_FALSE(list->OwnsObjects());
  const TUniqueID laterID = TUniqueID::Make();
  list->PersistedGuidList() = {laterID.AsText(), TUniqueID::Make().AsText(), ""};
  for (int i = 0; i < 3; ++i) list->Add(static_cast<TQvxObservableObject*>(nullptr));

  // The referenced object comes after the list.
  auto later = host("Later");
  later->ChangeUniqueID(laterID);
  EXPECT_EQ(list->GetItem(0), later.get());
  EXPECT_EQ(list->GetItem(1), nullptr);
  EXPECT_EQ(list->GetItem(2), nullptr);
  EXPECT_TRUE(list->PersistedGuidList().empty());

  // A resolved item is watched: deleting it drops it.
  later->FreeWithUndo();
  EXPECT_EQ(list->IndexOf(later.get()), -1);
  manager.Undo();
  EXPECT_EQ(list->GetItem(0), later.get());
}

TEST_F(ObservableObjectListTest, DestroyingAListWithObserversAndItemsLeavesNothingBehind) {
  NotificationCounter itemCounter;
  {
    auto list = ownedABC();
    list->AttachObserver(&counter.Observer);
    list->AttachObserverToAllContents(&itemCounter.Observer);
    static_cast<TTestHost*>(list->GetItem(2))->Label()->SetValue("x");
    EXPECT_EQ(itemCounter.Count(), 1);
    list->DetachObserverFromAllContents(&itemCounter.Observer);
    static_cast<TTestHost*>(list->GetItem(2))->Label()->SetValue("y");
    EXPECT_EQ(itemCounter.Count(), 1);
  }
  // The list's observers got a last notification and were detached.
  EXPECT_EQ(counter.Observer.ObservableCount(), 0);
}

TEST(ReferenceableObservableObjectTest, NamesItselfAfterItsOwner) {
  auto owner = TQvxObservableObject::Create(static_cast<TQvxObjectManager*>(nullptr));
  owner->SetName("Plate_1");
  auto reference = TQvxReferenceableObservableObject::CreateFor(owner.get(), "Material");
  EXPECT_EQ(reference->GetObjectNameText(), "Plate_1.Material");
  EXPECT_EQ(reference->ObjectManager(), nullptr);

  std::vector<int> values{10, 20, 30};
  TItemsEnumerator<int> enumerator(3, [&](int i) { return &values[static_cast<std::size_t>(i)]; });
  int sum = 0;
  while (enumerator.MoveNext()) sum += *enumerator.Current();
  EXPECT_EQ(sum, 60);
}

}  // namespace observable_object_list_test
}  // namespace qvx
