/*
 * Checks the two maps, the slot pool and the parent-to-children lookups of the project database.
 * The maps go through thousands of pseudo-random adds and removals beside a std::unordered_map
 * that supplies the expected answers, with fixed seeds so that a failure repeats. The pool is
 * judged by the addresses it hands out and the memory it holds. The lookup tests list addresses of
 * a node array under keys of one to three parts and compare lists, counts and remaining keys. Each
 * test builds its own containers, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/ChildrenLookupDictionary.h"
#include "projectdb/FlatHashMap.h"
#include "projectdb/IdMap.h"
#include "projectdb/ObjectStoreMemory.h"
#include "projectdb/ProjectDBTypes.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ObjectStoreFixture.h"

using namespace qvx;
using qvx::test::Items;
using qvx::test::MessageOf;

namespace children_lookup_test {

// Told apart by address alone: Value stays 0 in these tests, so comparing it would not distinguish
// two nodes.
struct TNode {
  int Value = 0;
};

// Nodes to list, with stable addresses.
struct TNodes {
  // Never resized after construction, so the pointers handed out stay valid as long as the TNodes
  // object. Each test declares it before its lookup, which is therefore destroyed first.
  std::vector<TNode> Storage = std::vector<TNode>(64);
  // The index is not checked and must stay below 64; the loops reduce it with % 64 or cannot reach
  // further.
  TNode* operator[](std::size_t AIndex) { return &Storage[AIndex]; }
};

}  // namespace children_lookup_test

using namespace children_lookup_test;

TEST(FlatHashMap, AgreesWithAReferenceMapThroughAddsAndRemovals) {
  // Removal moves the entries behind a hole back; a wrong move would lose keys
  // or find removed ones. Dense identifiers (in runs) and scattered ones both.
  for (const bool dense : {true, false}) {
    TFlatHashMap<std::uint64_t, std::uint64_t, TDenseIdHash> map;
    std::unordered_map<std::uint64_t, std::uint64_t> reference;
    std::mt19937_64 random(dense ? 7 : 11);
    for (int i = 0; i < 20000; ++i) {
      // Dense keys form two runs of 3000, one from 0 and one from FirstInMemoryDBId, so 20000
      // steps hit the same keys again and again. Scattered keys spread over 0 to 99999.
      const std::uint64_t key = dense ? random() % 3000 + (random() % 2) * FirstInMemoryDBId : random() % 100000;
      if (random() % 3 == 0) {
        // Both calls change their map and report whether the key was there, so they have to run
        // exactly once per step to stay in line.
        EXPECT_EQ(map.Remove(key), reference.erase(key) == 1);
      } else {
        // The step number as value makes a missed overwrite visible: a key set at steps 10 and 500
        // must give 500.
        map.AddOrSetValue(key, static_cast<std::uint64_t>(i));
        reference[key] = static_cast<std::uint64_t>(i);
      }
    }
    ASSERT_EQ(map.size(), reference.size());
    for (const auto& [key, value] : reference) {
      const auto* found = map.Find(key);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, value);
    }
    std::size_t walked = 0;
    // An entry adds 1 if the reference holds its key and 0 if not, so a live entry that the
    // iteration skips leaves the sum short.
    for (const auto& entry : map) walked += reference.count(entry.Key);
    EXPECT_EQ(walked, reference.size());
  }
}

TEST(IdMap, AgreesWithAReferenceMapThroughAddsAndRemovals) {
  // Runs added in order, ids added out of order into a group, groups emptied
  // and made again, ids of the generated range beside database ones.
  TIdMap<std::unique_ptr<std::uint64_t>> map;
  std::unordered_map<std::uint64_t, std::uint64_t> reference;
  std::mt19937_64 random(5);
  for (std::uint64_t id = 1; id <= 1000; ++id) {
    map.TryAdd(id, std::make_unique<std::uint64_t>(id));
    reference[id] = id;
  }
  for (int i = 0; i < 20000; ++i) {
    // Ids fall in 0 to 1999, and about one in four is shifted up by FirstInMemoryDBId. The first
    // range overlaps the 1000 ids added above, so removals hit those as well.
    const std::uint64_t id = random() % 2000 + (random() % 4 == 0 ? FirstInMemoryDBId : 0);
    if (random() % 2 == 0) {
      EXPECT_EQ(map.Remove(id), reference.erase(id) == 1);
    } else {
      auto value = std::make_unique<std::uint64_t>(id * 3);
      // TryAdd has to move from value only when the id is new. After a refused add the caller
      // still owns its object, which the null check below relies on.
      const auto [slot, added] = map.TryAdd(id, std::move(value));
      EXPECT_EQ(added, reference.count(id) == 0);
      EXPECT_EQ(value == nullptr, added);
      if (added) reference[id] = id * 3;
      // The slot refers to the stored value whether or not the add succeeded. Id 5 holds 5 from
      // the first loop; once removed and added again it holds 15.
      EXPECT_EQ(**slot, reference[id]);
    }
  }
  ASSERT_EQ(map.size(), reference.size());
  std::size_t walked = 0;
  // at() throws for an id the reference lacks, so a removed entry that the walk still yields
  // cannot pass unnoticed.
  for (auto it = map.begin(); it != map.end(); ++it, ++walked) EXPECT_EQ(**it, reference.at(it.Key()));
  EXPECT_EQ(walked, reference.size());
  for (const auto& [id, value] : reference) EXPECT_EQ(**map.Find(id), value);
  // Shifted ids end at FirstInMemoryDBId + 1999, so this one was never added.
  EXPECT_EQ(map.Find(FirstInMemoryDBId + 5000), nullptr);

  TIdMap<std::unique_ptr<std::uint64_t>> moved(std::move(map));
  EXPECT_EQ(moved.size(), reference.size());
  // The moved-from map must remain usable as an empty one: asking its size and searching it are
  // both allowed.
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.Find(1), nullptr);
  // Unlike TryAdd, which reports a present id through its result, Add raises.
  EXPECT_THROW(moved.Add(reference.begin()->first, nullptr), EListError);
}

TEST(FlatHashMap, AddOfAPresentKeyRaisesAndKeepsTheValue) {
  TFlatHashMap<int, int> map;
  map.Add(3, 30);
  EXPECT_EQ(MessageOf([&] { map.Add(3, 31); }), "Duplicates not allowed");
  EXPECT_THROW(map.Add(3, 31), EListError);
  EXPECT_EQ(*map.Find(3), 30);
}

TEST(FixedSizePool, HandsOutDistinctSlotsAndReusesFreedOnes) {
  TFixedSizePool pool(40);
  std::vector<void*> slots;
  // More than one chunk's worth, so that chunks fill, empty and return.
  for (int i = 0; i < 120000; ++i) slots.push_back(pool.Allocate());
  std::vector<void*> sorted = slots;
  // adjacent_find sees equal neighbours only, so the copy is sorted first; slots itself keeps the
  // order of allocation.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // 120000 slots of 40 bytes need at least 4,800,000 bytes; whole chunks may hold more.
  EXPECT_GE(pool.AllocatedBytes(), 120000u * 40u);
  for (void* slot : slots) pool.Free(slot);
  // One empty chunk is kept for reuse, the rest went back.
  EXPECT_EQ(pool.AllocatedBytes(), object_store_memory::LargeBlockSize);
  void* again = pool.Allocate();
  EXPECT_NE(again, nullptr);
  pool.Free(again);
}

// A pool that holds a few slots (most size classes in a project of few entities) takes the pages it uses: its
// first chunk is not made a huge page of 2 MiB.
TEST(FixedSizePool, AFewSlotsTakeTheirPagesNotAHugePage) {
  std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string mode((std::istreambuf_iterator<char>(modes)), std::istreambuf_iterator<char>());
  // The kernel puts the active mode in brackets. If the file cannot be read, mode is empty and the
  // test goes on.
  if (mode.find("[always]") != std::string::npos) GTEST_SKIP() << "the system gives every mapping huge pages";
  TFixedSizePool pool(40);
  std::vector<void*> slots;
  for (int i = 0; i < 10; ++i) {
    slots.push_back(pool.Allocate());
    // Writing to the slot makes its page resident; untouched memory would not be counted below.
    std::memset(slots.back(), 1, 40);
  }
  const std::size_t chunkSize = object_store_memory::LargeBlockSize;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Clears the low address bits to reach the start of the chunk, which works because chunks are
  // aligned to their size, a power of two. With a size of 0x200000, 0x7f0000200140 becomes
  // 0x7f0000200000. mincore needs a page-aligned start.
  void* chunk = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(slots[0]) & ~(chunkSize - 1));
  std::vector<unsigned char> resident(chunkSize / page);
  ASSERT_EQ(mincore(chunk, chunkSize, resident.data()), 0);
  // The lowest bit of each byte tells whether that page is resident. Ten slots fill just 400
  // bytes, whereas a huge page of 2 MiB would show 512 resident pages of 4 KiB.
  EXPECT_LE(std::count_if(resident.begin(), resident.end(), [](unsigned char AState) { return (AState & 1) != 0; }), 4);
  for (void* slot : slots) pool.Free(slot);
}

TEST(ChildrenLookup, ArityOneListsTwiceAndRemovesOneOccurrence) {
  TNodes n;
  TChildrenLookupDictionary<int, TNode> lookup;
  lookup.Add(1, n[0]);
  lookup.Add(1, n[1]);
  lookup.Add(1, n[0]);
  EXPECT_EQ(Items(lookup.EnsureKeyExists(1)), (std::vector<TNode*>{n[0], n[1], n[0]}));
  // The first occurrence goes and the order of the rest is kept: n0, n1, n0 becomes n1, n0.
  lookup.RemoveChild(1, n[0]);
  EXPECT_EQ(Items(lookup.EnsureKeyExists(1)), (std::vector<TNode*>{n[1], n[0]}));
  // Absent key or child: nothing changes, nothing is inserted.
  lookup.RemoveChild(2, n[1]);
  lookup.RemoveChild(1, n[5]);
  EXPECT_FALSE(lookup.ContainsKey(2));
  EXPECT_EQ(lookup.EnsureKeyExists(1).Count(), 2);
}

TEST(ChildrenLookup, AbsentParentGetsAnEmptyListThatStays) {
  TNodes n;
  TChildrenLookupDictionary<TNode*, TNode> lookup;
  // Children only looks and leaves the key absent, while EnsureKeyExists inserts it with an empty
  // list.
  EXPECT_TRUE(lookup.Children(n[0]).empty());
  EXPECT_FALSE(lookup.ContainsKey(n[0]));
  const TFMOChildList<TNode>& list = lookup.EnsureKeyExists(n[0]);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(lookup.ContainsKey(n[0]));
  // A null parent is a key like any other.
  lookup.Add(nullptr, n[3]);
  EXPECT_EQ(Items(lookup.EnsureKeyExists(nullptr)), std::vector<TNode*>{n[3]});
  // The only child of a key is removed like any other: the key stays, empty.
  lookup.Add(n[1], n[2]);
  lookup.RemoveChild(n[1], n[2]);
  EXPECT_TRUE(lookup.ContainsKey(n[1]));
  EXPECT_TRUE(lookup.EnsureKeyExists(n[1]).empty());
}

TEST(ChildrenLookup, HandedOutListsKeepTheirAddressWhileTheLookupGrows) {
  TNodes n;
  TChildrenLookupDictionary<int, TNode> lookup;
  lookup.Add(0, n[0]);
  const TFMOChildList<TNode>& first = lookup.EnsureKeyExists(0);
  for (int key = 1; key < 5000; ++key) lookup.Add(key, n[static_cast<std::size_t>(key % 64)]);
  // Adds 99 children to the one already there, so the list behind the reference grows to 100 after
  // 4999 other keys were inserted.
  for (int i = 1; i < 100; ++i) lookup.Add(0, n[static_cast<std::size_t>(i % 64)]);
  EXPECT_EQ(&lookup.EnsureKeyExists(0), &first);
  EXPECT_EQ(first.Count(), 100);
  EXPECT_EQ(first[0], n[0]);
  EXPECT_EQ(lookup.Count(), 5000);
}

TEST(ChildrenLookup, EnumeratorWalksChildrenAppendedDuringTheWalk) {
  TNodes n;
  TChildrenLookupDictionary<int, TNode> lookup;
  lookup.Add(1, n[0]);
  std::vector<TNode*> walked;
  for (TNode* node : TFMOChildEnumerator<TNode>(lookup.EnsureKeyExists(1))) {
    // After the first node n[1] is appended, after the 39th n[39]. The 40th appends nothing, so
    // the walk ends there.
    walked.push_back(node);
    // Appending moves the list's storage; the walk goes on by position.
    if (walked.size() < 40) lookup.Add(1, n[walked.size()]);
  }
  EXPECT_EQ(walked.size(), 40u);
  EXPECT_EQ(walked[39], n[39]);
}

TEST(ChildrenLookup, ArityTwoListsEachChildOnceShortOrLong) {
  TNodes n;
  TChildrenLookupDictionary<int, char, TNode> lookup;
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_TRUE(lookup.Add(1, 'a', n[i]));
    EXPECT_FALSE(lookup.Add(1, 'a', n[i]));
    // For i = 10 this is n[5], listed long ago: duplicates are found anywhere in the list, not
    // just at its end.
    EXPECT_FALSE(lookup.Add(1, 'a', n[i / 2]));
  }
  EXPECT_EQ(lookup.EnsureKeyExists(1, 'a').Count(), 64);
  // Removed children can be listed again; the rest stay unique.
  lookup.RemoveChild(1, 'a', n[40]);
  // Takes n[0] to n[9]. With n[40] already gone, 64 − 1 − 10 leaves 53.
  lookup.RemoveChild([&](const int&, const char&, TNode* node) { return node->Value == 0 && node < n[10]; });
  EXPECT_EQ(lookup.EnsureKeyExists(1, 'a').Count(), 53);
  EXPECT_TRUE(lookup.Add(1, 'a', n[40]));
  EXPECT_TRUE(lookup.Add(1, 'a', n[3]));
  EXPECT_FALSE(lookup.Add(1, 'a', n[50]));
  EXPECT_EQ(lookup.EnsureKeyExists(1, 'a').Count(), 55);
}

TEST(ChildrenLookup, ArityTwoRemovalOnAnAbsentKeyLeavesAnEmptyList) {
  TNodes n;
  TChildrenLookupDictionary<int, char, TNode> lookup;
  // Differs from the lookup with a single key part, where removing from an absent key inserts
  // nothing.
  lookup.RemoveChild(4, 'x', n[0]);
  EXPECT_TRUE(lookup.ContainsKey({4, 'x'}));
  EXPECT_TRUE(lookup.EnsureKeyExists(4, 'x').empty());
}

TEST(ChildrenLookup, RemovalByKeyPartTakesEveryMatchingKey) {
  TNodes n;
  TChildrenLookupDictionary<int, int, int, TNode> triple;
  TChildrenLookupDictionary<int, int, TNode> pair;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      pair.Add(a, b, n[static_cast<std::size_t>(a * 4 + b)]);
      for (int c = 0; c < 4; ++c) triple.Add(a, b, c, n[static_cast<std::size_t>(a * 16 + b * 4 + c)]);
    }
  // With three key parts a child may be listed twice under one key, unlike with two.
  triple.Add(0, 0, 0, n[0]);
  EXPECT_EQ(triple.EnsureKeyExists(0, 0, 0).Count(), 2);
  triple.RemoveParent1(1);
  triple.RemoveParent2(2);
  triple.RemoveParent3(3);
  // Each call strikes one of the four values of its key part, so 64 keys shrink to 27.
  EXPECT_EQ(triple.Count(), 3 * 3 * 3);
  EXPECT_FALSE(triple.ContainsKey(1, 0, 0));
  EXPECT_FALSE(triple.ContainsKey(0, 2, 0));
  EXPECT_FALSE(triple.ContainsKey(0, 0, 3));
  pair.RemoveParent1(0);
  pair.RemoveParent2(0);
  pair.RemoveParents(3, 3);
  // Without the keys that have a 0 part nine remain, and (3, 3) goes as well.
  EXPECT_EQ(pair.Count(), 3 * 3 - 1);
  EXPECT_TRUE(pair.Mentions(n[5]));
  // Without a key, the child is removed wherever it is listed. n[5] was listed under (1, 1) only,
  // and that key stays with an empty list.
  pair.RemoveChild(n[5]);
  EXPECT_FALSE(pair.Mentions(n[5]));
  EXPECT_TRUE(pair.ContainsKey({1, 1}));
}

TEST(ChildrenLookup, PredicateRemovalSeesKeyAndChild) {
  TNodes n;
  TChildrenLookupDictionary<int, TNode> lookup;
  for (int key = 0; key < 3; ++key)
    for (std::size_t i = 0; i < 3; ++i) lookup.Add(key, n[i]);
  lookup.RemoveChild([&](const int& AParent, TNode* AChild) { return AParent == 1 || AChild == n[2]; });
  EXPECT_EQ(Items(lookup.EnsureKeyExists(0)), (std::vector<TNode*>{n[0], n[1]}));
  // The predicate removes children, not keys: key 1 loses all three nodes but is still there.
  EXPECT_TRUE(lookup.EnsureKeyExists(1).empty());
  EXPECT_EQ(Items(lookup.EnsureKeyExists(2)), (std::vector<TNode*>{n[0], n[1]}));
  lookup.RemoveParent(0);
  EXPECT_FALSE(lookup.ContainsKey(0));
  EXPECT_FALSE(lookup.Mentions(n[2]));
}
