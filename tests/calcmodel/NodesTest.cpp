#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/Nodes.h"

using namespace qvx;

namespace nodes_test {

// A list of Count nodes numbered 1..Count at (i, 2i, 3i).
void Fill(TNodeList& AList, int ACount) {
  for (int i = 1; i <= ACount; ++i) AList.Add(i, 2.0 * i, 3.0 * i);
}

// FindNodeByID of 0 .. AUpTo answers the first node in list order with the
// number; Get the node at position k - 1 when it carries k, else the same.
void ExpectLookupsAsScanned(const TNodeList& AList, int AUpTo) {
  for (int k = 0; k <= AUpTo; ++k) {
    TNode expected;
    for (const TNode n : AList)
      if (n.ID() == k) {
        expected = n;
        break;
      }
    EXPECT_EQ(TNodeList::FindNodeByID(AList, k), expected) << k;
    if (k < 1 || k > AList.Count()) EXPECT_FALSE(AList.Get(k)) << k;
    else if (AList.Items(k - 1).ID() == k) EXPECT_EQ(AList.Get(k), AList.Items(k - 1)) << k;  // constant-time path
    else EXPECT_EQ(AList.Get(k), expected) << k;
  }
}

}  // namespace nodes_test

TEST(Nodes, NewNodeHasItsNumberCoordinateAndNoFlags) {
  TNodeList list;
  const TNode node = list.Add(1.5, -2, 3);
  EXPECT_EQ(node.ID(), 1);
  EXPECT_EQ(node.Idx(), 0);
  EXPECT_EQ(node.Coord(), TQvxPointRec(1.5, -2, 3));
  EXPECT_FALSE(node.SoilMiddleNode());
  EXPECT_FALSE(node.IsSoilNode());
  EXPECT_FALSE(node.HasUpdatedCoord());
  EXPECT_EQ(node.UpdatedCoord(), node.Coord());
  node.SetIsSoilNode(true);
  node.SetSoilMiddleNode(true);
  node.Reset();  // clears only the soil flag
  EXPECT_FALSE(node.IsSoilNode());
  EXPECT_TRUE(node.SoilMiddleNode());
}

TEST(Nodes, GetOfADenselyNumberedListFindsEveryNumberAndNothingElse) {
  TNodeList empty;
  for (int n : {-1, 0, 1, 2}) EXPECT_FALSE(empty.Get(n)) << n;

  TNodeList list;
  nodes_test::Fill(list, 5);
  for (int k = 1; k <= 5; ++k) {
    const TNode node = list.Get(k);
    ASSERT_TRUE(node);
    EXPECT_EQ(node.ID(), k);
    EXPECT_EQ(node.Idx(), k - 1);
    EXPECT_EQ(node.Coord().X, k);
  }
  for (int n : {0, -1, 6, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_FALSE(list.Get(n)) << n;
}

TEST(Nodes, LookupAfterRemovingTheFirstNodeFallsBackToTheScan) {
  TNodeList list;
  nodes_test::Fill(list, 3);
  const TNode second = list.Get(2), third = list.Get(3);
  list.Delete(0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(2), second);  // found by the scan
  EXPECT_FALSE(list.Get(3));       // beyond the count
  EXPECT_FALSE(list.Get(1));       // no node carries it any more
  // Handles of the remaining nodes are untouched by the removal.
  EXPECT_EQ(third.ID(), 3);
  EXPECT_EQ(third.Coord(), TQvxPointRec(3, 6, 9));
  EXPECT_EQ(list.Items(0), second);
  EXPECT_EQ(list.IndexOf(third), 1);
}

TEST(Nodes, RenumberedListsAnswerTheFirstNodeInListOrder) {
  // Repeated misses switch the scan to an index: every round must answer alike.
  TNodeList list;
  nodes_test::Fill(list, 50);
  list.Exchange(0, 49);                          // numbers 50, 2, ..., 49, 1
  const TNode dup = list.Insert(3, 7, 0, 0, 0);  // a second node numbered 7, before the first one
  list.Move(20, 2);
  for (int round = 0; round < 3; ++round) nodes_test::ExpectLookupsAsScanned(list, 60);
  EXPECT_EQ(list.Get(7), dup);
  // A change drops the index: a removal is seen at once.
  list.Remove(dup);
  EXPECT_EQ(list.Get(7).Coord(), TQvxPointRec(7, 14, 21));
  EXPECT_FALSE(TNodeList::FindNodeByID(list, 1000));

  // Sparse numbers (a sorted index) with repeats and extremes.
  TNodeList sparse;
  for (int id : {5, 1000000, 5, -3, 2, std::numeric_limits<int>::max(), 1, 700}) sparse.AddNode(id, id, 0, 0);
  for (int round = 0; round < 3; ++round) nodes_test::ExpectLookupsAsScanned(sparse, 10);
  EXPECT_EQ(TNodeList::FindNodeByID(sparse, 5), sparse.Items(0));
  EXPECT_EQ(TNodeList::FindNodeByID(sparse, 1000000), sparse.Items(1));
  EXPECT_EQ(TNodeList::FindNodeByID(sparse, std::numeric_limits<int>::max()).Coord().X,
            double(std::numeric_limits<int>::max()));
  EXPECT_FALSE(TNodeList::FindNodeByID(sparse, 6));
}

// A list built by Add keeps no numbers (node in slot s is number s + 1); each
// way of numbering a node otherwise must leave every other number as it was.
TEST(Nodes, NumbersStayWhenTheFirstNodeNumberedOtherwiseArrives) {
  struct Case {
    const char* Name;
    void (*Change)(TNodeList&);
    std::vector<int> Numbers;  // in list order afterwards
  };
  const Case cases[] = {
      {"added with a number of its own", [](TNodeList& L) { L.AddNode(9, 0, 0, 0); }, {1, 2, 3, 4, 9}},
      // The new node is numbered Count + 1 = 4 in slot 4.
      {"added after a deletion", [](TNodeList& L) { L.Delete(1), L.Add(0, 0, 0); }, {1, 3, 4, 4}},
      {"inserted", [](TNodeList& L) { L.Insert(0, 8, 0, 0, 0); }, {8, 1, 2, 3, 4}},
      {"assigned",
       [](TNodeList& L) {
         TNodeList other;
         L.Items(2).Assign(other.AddNode(6, 0, 0, 0));
       },
       {1, 2, 6, 4}},
  };
  for (const Case& c : cases) {
    TNodeList list;
    nodes_test::Fill(list, 4);
    const TNode fourth = list.Get(4);
    c.Change(list);
    std::vector<int> numbers;
    for (const TNode n : list) numbers.push_back(n.ID());
    EXPECT_EQ(numbers, c.Numbers) << c.Name;
    EXPECT_EQ(fourth.ID(), 4) << c.Name;
    nodes_test::ExpectLookupsAsScanned(list, 10);
    // Cleared, the list numbers by slot again.
    list.Clear();
    nodes_test::Fill(list, 2);
    EXPECT_EQ(list.Get(2).ID(), 2) << c.Name;
  }
}

TEST(Nodes, ListOperationsRejectBadPositions) {
  TNodeList list;
  nodes_test::Fill(list, 2);
  EXPECT_THROW(list.Items(2), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Items(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Delete(2), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Insert(3, 9, 0, 0, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Exchange(0, 5), EArgumentOutOfRangeException);
  EXPECT_THROW(list.SetCapacity(1), EArgumentOutOfRangeException);
  TNodeList other;
  EXPECT_EQ(list.IndexOf(other.Add(0, 0, 0)), -1);
  EXPECT_EQ(list.Remove(TNode()), -1);
  // Emptied by removals, the list starts afresh.
  list.Delete(1);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(0, 0, 0).ID(), 1);
  EXPECT_EQ(list.Get(1).ID(), 1);
}

TEST(Nodes, UpdatedCoordinateIsStoredOnlyWhenItDiffers) {
  TNodeList list;
  const TNode node = list.Add(1, 2, 3);
  node.SetUpdatedCoord({1 + 5e-13, 2, 3});
  EXPECT_FALSE(node.HasUpdatedCoord());
  EXPECT_EQ(list.UpdatedCoordCount(), 0);
  EXPECT_EQ(node.UpdatedCoord().X, 1.0);

  node.SetUpdatedCoord({1 + 1e-9, 2, 3});
  EXPECT_TRUE(node.HasUpdatedCoord());
  EXPECT_EQ(node.UpdatedCoord().X, 1 + 1e-9);
  EXPECT_EQ(node.Coord().X, 1.0);
  node.SetUpdatedCoord({4, 5, 6});
  EXPECT_EQ(list.UpdatedCoordCount(), 1);

  // Coming back within the tolerance drops it again.
  node.SetUpdatedCoord({1, 2, 3 - 1e-13});
  EXPECT_FALSE(node.HasUpdatedCoord());
  EXPECT_EQ(node.UpdatedCoord(), node.Coord());
  EXPECT_EQ(list.UpdatedCoordCount(), 0);

  // Nodes added after the storage exists get their slot in it.
  const TNode later = list.Add(0, 0, 0);
  EXPECT_FALSE(later.HasUpdatedCoord());
  later.SetUpdatedCoord({0, 0, 1});
  EXPECT_EQ(later.UpdatedCoord(), TQvxPointRec(0, 0, 1));
}

TEST(Nodes, ConvertCoordScalesCoordinatesAndStoredUpdatedCoordinatesOnly) {
  TNodeList list;
  const TNode plain = list.Add(1000, 2000, 3000);
  const TNode deformed = list.Add(10, 20, 30);
  const TNode barely = list.Add(0, 0, 0);
  deformed.SetUpdatedCoord({11, 20, 30});
  barely.SetUpdatedCoord({1e-10, 0, 0});

  list.ConvertCoord(1.0 + 1e-13);  // 1 within the default tolerance
  EXPECT_EQ(plain.Coord().X, 1000.0);

  list.ConvertCoord(0.001);
  EXPECT_DOUBLE_EQ(plain.Coord().X, 1.0);
  EXPECT_DOUBLE_EQ(plain.Coord().Z, 3.0);
  EXPECT_FALSE(plain.HasUpdatedCoord());
  EXPECT_DOUBLE_EQ(deformed.Coord().X, 0.01);
  ASSERT_TRUE(deformed.HasUpdatedCoord());
  EXPECT_DOUBLE_EQ(deformed.UpdatedCoord().X, 0.011);
  // Scaled into the tolerance, an updated coordinate is no longer stored.
  EXPECT_FALSE(barely.HasUpdatedCoord());
  EXPECT_EQ(list.UpdatedCoordCount(), 1);

  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(list.ConvertCoord(bad), EArgumentOutOfRangeException) << bad;
  EXPECT_DOUBLE_EQ(plain.Coord().X, 1.0);
}

TEST(Nodes, NameAndText) {
  TNodeList list;
  nodes_test::Fill(list, 11);
  const TNode node = list.Add(1, 2, 3);
  EXPECT_EQ(node.Name(), "Node 12");
  EXPECT_EQ(node.ToString(), "Node 12 (1.0000, 2.0000, 3.0000)");
  node.SetUpdatedCoord({1, 2, 3.12345});
  EXPECT_EQ(node.ToString(), "Node 12 (1.0000, 2.0000, 3.1235)");
}

TEST(Nodes, AssignCopiesNumberCoordinateAndFlagsButNotTheUpdatedCoordinate) {
  TNodeList source, target;
  const TNode from = source.AddNode(42, 1, 2, 3);
  from.SetIsSoilNode(true);
  from.SetSoilMiddleNode(true);
  from.SetUpdatedCoord({5, 5, 5});
  const TNode to = target.Add(9, 9, 9);
  to.Assign(from);
  EXPECT_EQ(to.ID(), 42);
  EXPECT_EQ(to.Coord(), TQvxPointRec(1, 2, 3));
  EXPECT_TRUE(to.IsSoilNode());
  EXPECT_TRUE(to.SoilMiddleNode());
  EXPECT_FALSE(to.HasUpdatedCoord());
  EXPECT_EQ(to.UpdatedCoord(), to.Coord());
  // Its number changed, so the list finds it by the new one.
  EXPECT_FALSE(target.Get(1));
  EXPECT_FALSE(target.Get(42));  // beyond the count of 1
  EXPECT_EQ(TNodeList::FindNodeByID(target, 42), to);
}

TEST(Nodes, NumbersAtThe32BitLimits) {
  TNodeList list;
  const TNode lowest = list.AddNode(std::numeric_limits<std::int32_t>::min(), 0, 0, 0);
  EXPECT_THROW(lowest.GetIdx(), EIntOverflow);
  const TNode highest = list.AddNode(std::numeric_limits<std::int32_t>::max(), 0, 0, 0);
  EXPECT_EQ(highest.Idx(), std::numeric_limits<std::int32_t>::max() - 1);
}

TEST(Nodes, UpdatedCoordinatesOfDifferentNodesMayBeSetFromSeveralThreads) {
  TNodeList list;
  nodes_test::Fill(list, 4000);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&list, t] {
      for (int k = 1 + t; k <= list.Count(); k += 4) {
        const TNode node = list.Get(k);
        node.SetUpdatedCoord(node.Coord() + TQvxPointRec(0, 0, k % 2 ? 1.0 : 0.0));
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(list.UpdatedCoordCount(), 2000);
  EXPECT_EQ(list.Get(3).UpdatedCoord().Z, 10.0);
  EXPECT_FALSE(list.Get(4).HasUpdatedCoord());
}

// Many nodes added at once (in ranges on many threads) are what one Add each
// gives, whatever the list went through before: numbers, positions, lookups,
// coordinates, flags and stored updated coordinates.
TEST(Nodes, ManyAddedAtOnceAreTheNodesAddedOneByOne) {
  struct Case {
    const char* Name;
    void (*Before)(TNodeList&);
  };
  const Case cases[] = {
      {"empty", [](TNodeList&) {}},
      {"numbered by slot", [](TNodeList& L) { nodes_test::Fill(L, 5); }},
      {"after a deletion",
       [](TNodeList& L) {
         nodes_test::Fill(L, 5);
         L.Delete(1);
       }},
      {"after a number of its own", [](TNodeList& L) { L.AddNode(70, 0, 0, 0); }},
      {"with an updated coordinate and a lookup index",
       [](TNodeList& L) {
         nodes_test::Fill(L, 5);
         L.Get(2).SetUpdatedCoord({9, 9, 9});
         L.Exchange(0, 4);
         for (int k = 1; k <= 20; ++k) L.Get(k);
       }},
  };
  constexpr int Count = 40000;
  const auto coordOf = [](std::int32_t i) { return TQvxPointRec(i, -0.5 * i, 1.0 + i); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const bool soil : {true, false}) {
      TNodeList many, single;
      c.Before(many);
      c.Before(single);
      many.AddMany(Count, coordOf, soil);
      for (std::int32_t i = 0; i < Count; ++i) {
        const TQvxPointRec p = coordOf(i);
        single.Add(p.X, p.Y, p.Z).SetIsSoilNode(soil);
      }
      ASSERT_EQ(many.Count(), single.Count());
      EXPECT_EQ(many.UpdatedCoordCount(), single.UpdatedCoordCount());
      for (std::int32_t i = 0; i < many.Count(); ++i) {
        const TNode a = many.Items(i), b = single.Items(i);
        ASSERT_EQ(a.ID(), b.ID()) << i;
        ASSERT_EQ(a.Slot(), b.Slot()) << i;
        ASSERT_EQ(a.Coord(), b.Coord()) << i;
        ASSERT_EQ(a.UpdatedCoord(), b.UpdatedCoord()) << i;
        ASSERT_EQ(a.IsSoilNode(), b.IsSoilNode()) << i;
        ASSERT_EQ(a.SoilMiddleNode(), b.SoilMiddleNode()) << i;
      }
      for (int k = -1; k <= many.Count() + 80; k += k < 100 ? 1 : 997) {
        const TNode a = many.Get(k), b = single.Get(k);
        ASSERT_EQ(a.Slot(), b.Slot()) << k;
      }
    }
  }
}

// A coordinate that cannot be read leaves the list as it was.
TEST(Nodes, ManyAddedAtOnceAreNoneWhenACoordinateFails) {
  TNodeList list;
  nodes_test::Fill(list, 3);
  EXPECT_THROW(list.AddMany(
                   40000,
                   [](std::int32_t i) {
                     if (i == 30000) throw EIntOverflow("Integer overflow");
                     return TQvxPointRec(i, i, i);
                   },
                   true),
               EIntOverflow);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_FALSE(list.Get(4));
  const TNode next = list.Add(7, 8, 9);
  EXPECT_EQ(next.ID(), 4);
  EXPECT_EQ(next.Slot(), 3);
  EXPECT_EQ(next.Coord(), TQvxPointRec(7, 8, 9));
  EXPECT_FALSE(next.IsSoilNode());
}

// Threads marking the nodes their elements share, at once, leave every node
// they named a soil node, the others not, and each node's other flag as it was.
TEST(NodesConcurrency, NodesMarkedFromManyThreadsAtOnceAreAllSoilNodes) {
  TNodeList list;
  nodes_test::Fill(list, 3000);
  for (int k = 1; k <= list.Count(); k += 3) list.Get(k).SetSoilMiddleNode(true);
  std::vector<std::thread> builders;
  for (int t = 0; t < 8; ++t)
    builders.emplace_back([&list, t] {
      // Overlapping runs: each node of the first 2,000 is marked by several threads, many times.
      for (int round = 0; round < 20; ++round)
        for (int k = 1 + t * 100; k <= 1200 + t * 100; ++k) list.Get(k).MarkAsSoilNode();
    });
  for (std::thread& builder : builders) builder.join();
  for (int k = 1; k <= list.Count(); ++k) {
    ASSERT_EQ(list.Get(k).IsSoilNode(), k <= 1900) << k;
    ASSERT_EQ(list.Get(k).SoilMiddleNode(), k % 3 == 1) << k;
  }
}
