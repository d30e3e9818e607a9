/*
 * Checks the generic and the classic lists: the order of their items, their errors, and above all
 * when an owning list notifies and frees. Tracked objects and the logging lists write into one
 * shared log, so a test compares a single sequence that shows the notification coming before the
 * release. The log is declared before the list and the objects and must outlive them, since
 * destructors write to it. Freeable counts releases for objects that end through Free instead of
 * delete.
 */
#include "runtime/Lists.h"
#include "runtime/QvxPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/support/TestChecks.h"

using namespace qvx;

namespace lists_test {

using Log = std::vector<std::string>;

// An object that records its destruction and knows whether it is still alive.
struct Tracked {
  Tracked(Log& log, std::string name) : FLog(log), FName(std::move(name)) {}
  ~Tracked() {
    FAlive = false;
    FLog.push_back("freed " + FName);
  }
  Log& FLog;
  std::string FName;
  bool FAlive = true;
};

// An owning list whose Notify records each call and whether the item was alive.
class LoggingObjectList : public TObjectList<Tracked> {
public:
  explicit LoggingObjectList(Log& log, bool owns = true) : TObjectList<Tracked>(owns), FLog(log) {}
  // Hooks that let a test raise from inside Notify. They run after the entry is logged, so the log
  // stays complete when they throw.
  std::function<void()> FOnRemoved;
  std::function<void()> FOnAdded;

protected:
  void Notify(Tracked* const& item, TCollectionNotification action) override {
    // Reads the item, so it can't take a null. The count tells whether the list had already
    // changed when it notified.
    FLog.push_back(std::string(EnumName(action)) + " " + item->FName + (item->FAlive ? "" : " (dead)") + " count " +
                   std::to_string(Count()));
    if (action == cnRemoved && FOnRemoved) FOnRemoved();
    if (action == cnAdded && FOnAdded) FOnAdded();
  }

private:
  Log& FLog;
};

class LoggingClassicList : public TClassicObjectList<Tracked> {
public:
  explicit LoggingClassicList(Log& log) : FLog(log) {}

protected:
  void Notify(Tracked* const& item, TListNotification action) override {
    FLog.push_back(std::string(EnumName(action)) + " " + item->FName + (item->FAlive ? "" : " (dead)"));
  }

private:
  Log& FLog;
};

// An object of the object model's kind: released through Free(), not delete.
class Freeable {
public:
  explicit Freeable(int& frees) : FFrees(frees) {}
  // Ends the object, so the pointer is dead after the call. The counter lives in the test and can
  // still be read.
  void Free() {
    ++FFrees;
    delete this;
  }

private:
  // Private, so a list that used plain delete would not compile for this type.
  ~Freeable() = default;
  int& FFrees;
};

template <class L>
std::vector<int> itemsOf(const L& list) {
  return {list.begin(), list.end()};
}

}  // namespace lists_test

using lists_test::Log;
using lists_test::Tracked;

TEST(Lists, OwningListNotifiesBeforeFreeingAndExtractNeverFrees) {
  Log log;
  {
    lists_test::LoggingObjectList list(log);
    auto* a = new Tracked(log, "a");
    auto* b = new Tracked(log, "b");
    auto* c = new Tracked(log, "c");
    auto* d = new Tracked(log, "d");
    list.Add(a);
    list.Add(b);
    list.Insert(0, c);
    list.Add(d);
    // The list is c, a, b, d here, as Insert put c in front.
    list.Delete(1);  // a
    Tracked* extracted = list.Extract(b);
    EXPECT_EQ(extracted, b);
    EXPECT_EQ(list.Extract(b), nullptr);  // no longer there
    // Remove returns the index the item had; c and d are left, so d is at 1.
    EXPECT_EQ(list.Remove(d), 1);
    EXPECT_TRUE(b->FAlive);
    // After Extract the caller owns b and has to free it.
    delete b;
    list.Add(new Tracked(log, "e"));
    list.Clear();
    list.Add(new Tracked(log, "f"));  // freed by the destructor, without notification
  }
  // The count is already lower in a cnRemoved entry, and Clear shows 0 from its first item on.
  // Clear goes from front to back and frees an item right after its notification: c, freed c, e,
  // freed e.
  EXPECT_EQ(log, (Log{"cnAdded a count 1", "cnAdded b count 2", "cnAdded c count 3", "cnAdded d count 4",
                      "cnRemoved a count 3", "freed a", "cnExtracted b count 2", "cnRemoved d count 1", "freed d",
                      "freed b", "cnAdded e count 2", "cnRemoved c count 0", "freed c", "cnRemoved e count 0",
                      "freed e", "cnAdded f count 1", "freed f"}));
}

TEST(Lists, ReplacingAnOwnedItemFreesTheOldOneUnlessItIsTheSame) {
  Log log;
  lists_test::LoggingObjectList list(log);
  auto* a = new Tracked(log, "a");
  list.Add(a);
  list.SetItem(0, a);  // the same object: notified, but never freed
  EXPECT_TRUE(a->FAlive);
  list.SetItem(0, new Tracked(log, "b"));
  // The count stays 1 throughout: the old item is reported and freed before the new one is
  // reported. b is freed after this check, when the list goes out of scope.
  EXPECT_EQ(log, (Log{"cnAdded a count 1", "cnRemoved a count 1", "cnAdded a count 1", "cnRemoved a count 1", "freed a",
                      "cnAdded b count 1"}));
}

TEST(Lists, OwnedItemIsFreedEvenWhenNotifyRaises) {
  Log log;
  lists_test::LoggingObjectList list(log);
  list.Add(new Tracked(log, "a"));
  list.Add(new Tracked(log, "b"));
  list.FOnRemoved = [] { throw EAbort("stop"); };
  // The exception reaches the caller, yet the checks below want the item gone and freed.
  EXPECT_THROW(list.Delete(0), EAbort);
  EXPECT_THROW(list.Clear(), EAbort);  // every item is still notified and freed
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "freed a") + std::count(log.begin(), log.end(), "freed b"), 2);
}

TEST(Lists, ItemsHandedOverAsUniquePtrAreTheListsOnceIn) {
  int frees = 0;
  {
    TObjectList<lists_test::Freeable> list;
    TClassicObjectList<lists_test::Freeable> classic;
    EXPECT_EQ(list.Add(QvxPtr<lists_test::Freeable>(new lists_test::Freeable(frees))), 0);
    EXPECT_EQ(classic.Add(QvxPtr<lists_test::Freeable>(new lists_test::Freeable(frees))), 0);
    // Handing over a pointer moves ownership; a release at this point would leave the lists with
    // dead items.
    EXPECT_EQ(frees, 0);
  }
  EXPECT_EQ(frees, 2);
  // A Notify that raises on adding: the item is in, and freed once, with the list.
  Log log;
  {
    lists_test::LoggingObjectList list(log);
    list.FOnAdded = [] { throw EAbort("stop"); };
    EXPECT_THROW(list.Add(std::make_unique<Tracked>(log, "a")), EAbort);
    // The item stays in although Add raised. The list owns it by then, so the pointer passed in
    // must have let go of it, or it would be freed twice.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "freed a"), 0);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "freed a"), 1);
}

TEST(Lists, ListThatDoesNotOwnNeverFrees) {
  Log log;
  // Lives on the stack, so a list that freed it would corrupt memory. The same pointer may stand
  // in the list twice.
  Tracked a(log, "a");
  {
    lists_test::LoggingObjectList list(log, false);
    list.Add(&a);
    list.Add(&a);
    list.Delete(0);
    // One of the two entries is left after Delete, at index 0.
    EXPECT_EQ(list.Remove(&a), 0);
    list.Add(&a);
  }
  EXPECT_TRUE(a.FAlive);
  EXPECT_EQ(std::count(log.begin(), log.end(), "freed a"), 0);
}

TEST(Lists, ObjectListsReleaseThroughFree) {
  int frees = 0;
  {
    TObjectList<lists_test::Freeable> list;
    list.Add(new lists_test::Freeable(frees));
    list.Add(new lists_test::Freeable(frees));
    list.Add(nullptr);
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    EXPECT_EQ(frees, 1);
  }
  EXPECT_EQ(frees, 2);
}

TEST(Lists, GenericIndexErrorsAreArgumentOutOfRange) {
  TList<int> list{10, 20, 30};
  // With three items the valid indexes are 0 to 2, and Insert also takes 3. DeleteRange(2, 2)
  // starts inside but would need index 3.
  const std::function<void()> bad[] = {
      [&] { list.Items(-1); },     [&] { list.Items(3); },        [&] { list.Delete(3); },
      [&] { list.Insert(4, 1); },  [&] { list.Exchange(0, 3); },  [&] { list.Move(3, 0); },
      [&] { list.Move(0, -1); },   [&] { list.SetItem(3, 1); },   [&] { list.DeleteRange(2, 2); },
      [&] { list.ExtractAt(-1); }, [&] { TList<int>().First(); }, [&] { TList<int>().Last(); },
  };
  for (const auto& f : bad)
    EXPECT_EQ(qvx::test::MessageRaisedBy<EArgumentOutOfRangeException>(f), "Argument out of range");
  EXPECT_EQ(lists_test::itemsOf(list), (std::vector<int>{10, 20, 30}));
  list.Insert(3, 40);  // inserting at Count appends
  EXPECT_EQ(list.Last(), 40);
}

TEST(Lists, ClassicIndexErrorsNameTheIndex) {
  TClassicList<int> list;
  list.Add(1);
  list.Add(2);
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.Items(5); }), "List index out of bounds (5)");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.Insert(3, 0); }), "List index out of bounds (3)");
  // The target is checked as well, and the message names it rather than the source.
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.Move(0, 2); }), "List index out of bounds (2)");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.SetCount(-1); }), "List count out of bounds (-1)");
  // Two items are stored, so a capacity of 1 would not hold them.
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { list.SetCapacity(1); }), "List capacity out of bounds (1)");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { TClassicList<int>().Last(); }),
            "List index out of bounds (-1)");
}

TEST(Lists, ClassicObjectListClearsFromTheEndAndSkipsNull) {
  Log log;
  {
    lists_test::LoggingClassicList list(log);
    list.Add(new Tracked(log, "a"));
    list.Add(nullptr);  // null items are never notified
    list.Add(new Tracked(log, "b"));
    auto* c = new Tracked(log, "c");
    list.Add(c);
    EXPECT_EQ(list.Extract(c), c);
    delete c;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
  // b goes before a, while the generic list above clears from the front. The null leaves no entry.
  EXPECT_EQ(log, (Log{"lnAdded a", "lnAdded b", "lnAdded c", "lnExtracted c", "freed c", "lnDeleted b", "freed b",
                      "lnDeleted a", "freed a"}));
}

TEST(Lists, MoveExchangeAndReverseKeepTheOtherItems) {
  TList<int> list{0, 1, 2, 3};
  // The target is the position after the item was taken out: moving index 0 to 2 gives 1, 2, 0, 3.
  list.Move(0, 2);
  EXPECT_EQ(lists_test::itemsOf(list), (std::vector<int>{1, 2, 0, 3}));
  list.Move(3, 1);
  EXPECT_EQ(lists_test::itemsOf(list), (std::vector<int>{1, 3, 2, 0}));
  list.Exchange(0, 3);
  list.Reverse();
  EXPECT_EQ(lists_test::itemsOf(list), (std::vector<int>{1, 2, 3, 0}));

  TClassicList<int> classic;
  for (int i : {0, 1, 2, 3}) classic.Add(i);
  classic.Move(3, 0);
  EXPECT_EQ(lists_test::itemsOf(classic), (std::vector<int>{3, 0, 1, 2}));
}

TEST(Lists, SortIsStableAndTakesEitherKindOfComparer) {
  TList<std::pair<double, int>> list;
  // The second member is the order of adding. Items 0, 2 and 4 lie within 1e-9 of one another and
  // compare equal, as do 1 and 3, which gives 1, 3, 0, 2, 4.
  for (auto [v, i] : {std::pair{1.0, 0}, {0.5, 1}, {1.0 + 1e-13, 2}, {0.5, 3}, {1.0 - 1e-13, 4}}) list.Add({v, i});
  // A comparer with a tolerance is not a strict weak ordering; a stable sort
  // still terminates and keeps items that compare equal in their order.
  list.Sort([](const auto& a, const auto& b) {
    return std::abs(a.first - b.first) < 1e-9 ? 0 : (a.first < b.first ? -1 : 1);
  });
  std::vector<int> order;
  for (const auto& p : list) order.push_back(p.second);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2, 4}));

  TList<int> numbers{5, 1, 4, 1, 3};
  numbers.Sort([](int a, int b) { return a > b; });  // a less-than predicate
  EXPECT_EQ(lists_test::itemsOf(numbers), (std::vector<int>{5, 4, 3, 1, 1}));
  // BinarySearch needs ascending order here, so the list is sorted again: 1, 1, 3, 4, 5.
  numbers.Sort();
  int index = -1;
  EXPECT_TRUE(numbers.BinarySearch(1, index));
  EXPECT_EQ(index, 0);  // the first of equal items
  EXPECT_FALSE(numbers.BinarySearch(2, index));
  EXPECT_EQ(index, 2);  // where it would go
}

TEST(Lists, ValueListNotifiesThroughOnNotify) {
  TList<std::string> list;
  std::vector<std::string> log;
  // A value list reports through a callback, with no subclass needed. Ranges are reported item by
  // item.
  list.OnNotify = [&](const std::string& item, TCollectionNotification action) {
    log.push_back(item + " " + std::string(EnumName(action)));
  };
  list.Add("a");
  list.AddRange(std::vector<std::string>{"b", "c"});
  list.DeleteRange(0, 2);
  EXPECT_EQ(list.Extract("c"), "c");
  // A missing item gives a default value and leaves no log entry.
  EXPECT_EQ(list.Extract("zz"), "");
  EXPECT_EQ(log, (std::vector<std::string>{"a cnAdded", "b cnAdded", "c cnAdded", "a cnRemoved", "b cnRemoved",
                                           "c cnExtracted"}));
}
