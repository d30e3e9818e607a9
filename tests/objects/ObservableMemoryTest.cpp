// An observable object that nobody inspects must stay small: projects hold up to
// a million of them. A counting allocator (the global operator new of this test
// program, counting only while asked to) measures what creating one costs,
// its identifier-register entry included.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxUserFeatures.h"
#include "tests/support/CountingAllocator.h"
#include "tests/objects/ObservableTestClasses.h"

namespace qvx {
namespace observable_memory_test {

TEST(ObservableMemoryTest, AnUntouchedObservableObjectCostsAtMost256BytesWithItsRegisterEntry) {
  using observable_test::TTestObservable;
  constexpr int kObjects = 4096;
  TUniqueIDRegister ids;
  std::vector<QvxPtr<TTestObservable>> objects;
  objects.reserve(kObjects);
  // The class's declarations are built once, before counting. The register's
  // sparse table of blocks is shared by all its entries (a few bytes each at a
  // project's scale): it is filled before counting, so that what is counted is
  // the object and its own entry.
  TTestObservable::Create(nullptr)->IntrinsicPropertyDeclarations();
  {
    TObject dummy;
    std::vector<TUniqueID> warm;
    for (int i = 0; i < (1 << 19); ++i) warm.push_back(ids.Add(&dummy));
    for (const TUniqueID& id : warm) ids.Delete(id);
  }
  test::counting_allocator::StartCounting();
  for (int i = 0; i < kObjects; ++i)
    objects.push_back(
        MetaClassAccess::Downcast<TTestObservable>(TTestObservable::StaticClassType().CreateWithUIDRegister(&ids)));
  const std::size_t perObject = test::counting_allocator::StopCounting() / kObjects;
  EXPECT_LE(perObject, 256u) << "bytes per object: " << perObject;
  EXPECT_EQ(ids.Count(), kObjects);
  EXPECT_FALSE(objects.back()->HasIntrinsicPropertyList());
}

// Each add is one undo step, whose backup of the list must not copy the list:
// adding the 3901st item costs what adding the 1101st did. (Both stretches lie
// between the lengths at which the list's arrays double.)
TEST(ObservableMemoryTest, AddingToAListWithUndoOnCostsTheSameAtAnyLength) {
  using observable_test::TTestObservable;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  QvxPtr<TQvxObjectList> list = TQvxObjectList::Create(&manager, false);
  std::vector<QvxPtr<TTestObservable>> items;
  for (int i = 0; i < 4200; ++i) items.push_back(TTestObservable::Create(&manager));
  manager.UnlockRevert();
  auto bytesForAdds = [&](int from, int count) {
    test::counting_allocator::StartCounting();
    for (int i = from; i < from + count; ++i) list->Add(items[static_cast<std::size_t>(i)].get());
    return test::counting_allocator::StopCounting();
  };
  bytesForAdds(0, 1100);
  const std::size_t early = bytesForAdds(1100, 100);
  bytesForAdds(1200, 2700);
  const std::size_t late = bytesForAdds(3900, 100);
  EXPECT_LT(late, early * 3 / 2) << "bytes for 100 adds at 1100 items: " << early << ", at 3900: " << late;
  EXPECT_EQ(list->Count(), 4000);
  manager.Undo();
  EXPECT_EQ(list->Count(), 3999);
  list->Clear();
}

// A material holds dozens of feature lists of a few items each. A list keeps its
// entries in itself and what only undo backups and observers use in one block
// made on first need, so that a feature list fits the allocator's 112-byte
// chunk; its entries take one block that they fill, at most one slot spare
// (below).
static_assert(sizeof(TObjectListEntries) <= 24);
static_assert(sizeof(TQvxObjectList) <= 96);
static_assert(sizeof(TQvxObservableObjectList) <= 96);
static_assert(sizeof(TQvxUserFeatureList) <= 104);
static_assert(sizeof(TQvxReferenceList) <= 104);

TEST(ObservableMemoryTest, AFewItemsTakeOneSnugBlockOfEntries) {
  using observable_test::TTestObservable;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  std::vector<QvxPtr<TTestObservable>> items;
  for (int i = 0; i < 16; ++i) items.push_back(TTestObservable::Create(&manager));
  // The first add of the program sets up what every later one shares.
  TQvxObservableObjectList::Create(&manager, false)->Add(items[0].get());
  for (int count : {1, 2, 3, 4, 5, 8, 15}) {
    SCOPED_TRACE(count);
    QvxPtr<TQvxObjectList> list = TQvxObservableObjectList::Create(&manager, false);
    // What the adds keep in the end: the entries' last block (the earlier ones
    // are freed as the entries grow).
    test::counting_allocator::StartCounting();
    for (int i = 0; i < count; ++i) list->Add(items[static_cast<std::size_t>(i)].get());
    test::counting_allocator::StopCounting();
    // Up to 15 entries, an odd number of slots: no more than one spare (the
    // allocator's smallest block holds three).
    EXPECT_LE(test::counting_allocator::RetainedBytes(), std::max<std::int64_t>(24, 8 * (count | 1)));
    EXPECT_EQ(list->Count(), count);
    list->Clear();
  }
  manager.UnlockRevert();
}

// A list that watches an item keeps doing so by the item's link when an observer
// is attached to the item: the observer costs what it costs on an item no list
// holds, and both the observer and the list still hear of the item's changes.
TEST(ObservableMemoryTest, AnObserverOfAWatchedItemCostsWhatItCostsOnAnyItem) {
  using observable_test::TTestObservable;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  int listHeard = 0;
  int heldHeard = 0;
  TObserver listObserver([&](TObject*) { ++listHeard; });
  TObserver heldObserver([&](TObject*) { ++heldHeard; });
  TObserver looseObserver([](TObject*) {});
  QvxPtr<TQvxObservableObjectList> list = TQvxObservableObjectList::Create(&manager, false);
  list->AttachObserver(&listObserver);
  QvxPtr<TTestObservable> held = TTestObservable::Create(&manager);
  QvxPtr<TTestObservable> loose = TTestObservable::Create(&manager);
  list->Add(held.get());
  {
    // The first attach of the program sets up what every later one shares.
    for (int i = 0; i < 2; ++i) {
      QvxPtr<TTestObservable> warm = TTestObservable::Create(&manager);
      TObserver warmObserver([](TObject*) {});
      warm->AttachObserver(&warmObserver);
      warm->DetachObserver(&warmObserver);
    }
  }
  const auto attachCost = [](TTestObservable& AItem, TObserver& AObserver) {
    test::counting_allocator::StartCounting();
    AItem.AttachObserver(&AObserver);
    test::counting_allocator::StopCounting();
    return test::counting_allocator::RetainedBytes();
  };
  const std::int64_t onHeld = attachCost(*held, heldObserver), onLoose = attachCost(*loose, looseObserver);
  if (onHeld != onLoose) {
    // Whatever else the process allocates meanwhile (on a thread of its own) is counted too: the costs are
    // taken again on a second pair of items, and a watch that costs more differs there as well.
    QvxPtr<TTestObservable> heldAgain = TTestObservable::Create(&manager);
    QvxPtr<TTestObservable> looseAgain = TTestObservable::Create(&manager);
    list->Add(heldAgain.get());
    TObserver heldAgainObserver([](TObject*) {});
    TObserver looseAgainObserver([](TObject*) {});
    EXPECT_EQ(attachCost(*heldAgain, heldAgainObserver), attachCost(*looseAgain, looseAgainObserver))
        << "and first " << onHeld << " against " << onLoose;
    heldAgain->DetachObserver(&heldAgainObserver);
    looseAgain->DetachObserver(&looseAgainObserver);
    list->Remove(heldAgain.get());
  }
  EXPECT_EQ(held->ObserverCount(), 2);

  const int listBefore = listHeard;
  held->NotifyObserversOfChange();
  EXPECT_EQ(heldHeard, 1);
  EXPECT_EQ(listHeard, listBefore + 1);
  held->DetachObserver(&heldObserver);
  held->NotifyObserversOfChange();
  EXPECT_EQ(listHeard, listBefore + 2);
  list->Clear();
  manager.UnlockRevert();
}

}  // namespace observable_memory_test
}  // namespace qvx
