#include "core/UniqueID.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace qvx {
namespace unique_id_test {

TUniqueID idOf(std::uint32_t d1, std::uint8_t last = 0) {
  TUniqueID id;
  id.Guid.D1 = d1;
  id.Guid.D4[7] = last;
  return id;
}

TEST(UniqueIDTest, TextForms) {
  const TUniqueID id = idOf(0x0123ABCD);
  EXPECT_EQ(id.AsText(), "{0123ABCD-0000-0000-0000-000000000000}");
  EXPECT_EQ(id.AsTextNoBraces(), "0123ABCD-0000-0000-0000-000000000000");
  EXPECT_TRUE(TUniqueID::FromText("0123ABCD-0000-0000-0000-000000000000").SameAs(id));
  EXPECT_TRUE(TUniqueID::FromText("{0123abcd-0000-0000-0000-000000000000}").SameAs(id));
  EXPECT_THROW(TUniqueID::FromText("0123ABCD"), EConvertError);
  EXPECT_THROW(TUniqueID::FromText("{0123ABCD-0000-0000-0000-000000000000"), EConvertError);
  const TUniqueID made = TUniqueID::Make();
  EXPECT_FALSE(made.IsEmpty());
  EXPECT_TRUE(TUniqueID::FromText(made.AsText()).SameAs(made));
  EXPECT_TRUE(EmptyUniqueID.IsEmpty());
}

// TryFromText takes what FromText takes and refuses, without raising and
// without touching the identifier, what FromText raises for.
TEST(UniqueIDTest, TryFromTextAgreesWithFromText) {
  const TUniqueID untouched = idOf(7, 9);
  for (const char* text :
       {"0123ABCD-0000-0000-0000-000000000000", "{0123abcd-0000-0000-0000-00000000000F}", "0123ABCD", "", "Soil_1_1",
        "{0123ABCD-0000-0000-0000-000000000000", "0123ABCD-0000-0000-0000-0000000000000",
        "0123ABCD-0000-0000-0000-00000000000G", "x{0123ABCD-0000-0000-0000-000000000000}"}) {
    TUniqueID id = untouched;
    bool raised = false;
    TUniqueID expected;
    try {
      expected = TUniqueID::FromText(text);
    } catch (const EConvertError&) {
      raised = true;
    }
    EXPECT_EQ(TUniqueID::TryFromText(text, id), !raised) << text;
    EXPECT_TRUE(id.SameAs(raised ? untouched : expected)) << text;
  }
}

TEST(UniqueIDTest, OrderIsUnsignedFieldByField) {
  EXPECT_EQ(TUniqueID::Compare(idOf(2147483648u), idOf(2147483647u)), 1);
  EXPECT_EQ(TUniqueID::Compare(idOf(5, 1), idOf(5, 200)), -1);
  EXPECT_EQ(TUniqueID::Compare(idOf(5, 200), idOf(5, 200)), 0);
  TUniqueID a = idOf(5), b = idOf(5);
  b.Guid.D2 = 1;
  a.Guid.D4[0] = 255;
  EXPECT_EQ(TUniqueID::Compare(a, b), -1);  // D2 before D4
  EXPECT_EQ(GetUniqueIDComparer().GetHashCode(idOf(0xFFFFFFFFu)), -1);
  EXPECT_EQ(&GetUniqueIDComparer(), &GetUniqueIDComparer());
}

TEST(UniqueIDTest, RegisterResolvesIdentifiersSharingABucket) {
  TUniqueIDRegister reg;
  TObject one, two;
  // Same low 20 bits of D1: same bucket.
  const TUniqueID a = idOf(0x00012345), b = idOf(0xFFF12345);
  ASSERT_EQ(TUniqueIDRegister::BucketIndex(a), TUniqueIDRegister::BucketIndex(b));
  reg.Add(&one, a);
  reg.Add(&two, b);
  EXPECT_EQ(reg.Get(a), &one);
  EXPECT_EQ(reg.Get(b), &two);
  EXPECT_EQ(reg.Count(), 2);
  reg.Delete(a);
  EXPECT_EQ(reg.Get(a), nullptr);
  EXPECT_EQ(reg.Get(b), &two);
  reg.Delete(a);  // absent: nothing
  EXPECT_EQ(reg.Count(), 1);
  const TUniqueID fresh = reg.Add(&one);
  EXPECT_EQ(reg.Get(fresh), &one);
  EXPECT_TRUE(reg.HasID(fresh.AsTextNoBraces()));
  reg.Clear();
  EXPECT_EQ(reg.Count(), 0);
  EXPECT_EQ(reg.Get(fresh), nullptr);
}

TEST(UniqueIDTest, EmptyIdentifierIsNeverResolvedButCanBeFound) {
  TUniqueIDRegister reg;
  TObject object;
  reg.Add(&object, EmptyUniqueID);
  EXPECT_EQ(reg.Get(EmptyUniqueID), nullptr);
  EXPECT_TRUE(reg.HasID(EmptyUniqueID));
}

TEST(UniqueIDTest, DuplicatesWithAndWithoutDebugMode) {
  TUniqueIDRegister reg;
  TObject first, second;
  const TUniqueID id = idOf(0x00000007);
  reg.Add(&first, id);
  reg.Add(&second, id);  // kept; the first answers
  EXPECT_EQ(reg.Get(id), &first);
  EXPECT_EQ(reg.Count(), 2);
  reg.SetDebugMode(true);
  try {
    reg.Add(&second, id);
    FAIL() << "no error";
  } catch (const EUniqueIDError& e) {
    EXPECT_EQ(e.Message(), "Cannot add the same object twice at table index 7: {00000007-0000-0000-0000-000000000000}");
  }
  try {
    reg.Delete(id);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Should have deleted {00000007-0000-0000-0000-000000000000}");
  }
  EXPECT_EQ(reg.Get(id), &second);
  reg.Delete(id);
  EXPECT_FALSE(reg.HasID(id));
}

TEST(UniqueIDTest, AsTextListsBucketsInIndexOrder) {
  TUniqueIDRegister reg;
  TObject o;
  reg.Add(&o, idOf(0x00100003, 2));  // bucket 3
  reg.Add(&o, idOf(0x00000101));     // bucket 257
  reg.Add(&o, idOf(0x00000003, 1));  // bucket 3
  const std::string expected =
      "Table entry 00003: 2 items\r\n"
      "    {00100003-0000-0000-0000-000000000002}\r\n"
      "    {00000003-0000-0000-0000-000000000001}\r\n"
      "Table entry 00257: 1 items\r\n"
      "    {00000101-0000-0000-0000-000000000000}";
  EXPECT_EQ(reg.AsText(), expected);

  const test::ScopedTempFolder folder;
  reg.SaveToFile(folder.Path("register.txt"));
  reg.SaveToFile("");  // nothing
  EXPECT_EQ(folder.ReadFile("register.txt"), expected);
}

// Deleting from a bucket keeps the others in insertion order; a missing object
// is an entry like any other.
TEST(UniqueIDTest, DeletingFromABucketKeepsTheOrderOfTheRest) {
  TUniqueIDRegister reg;
  TObject one, three;
  const TUniqueID a = idOf(0x00000005, 1), b = idOf(0x00100005, 2), c = idOf(0x00200005, 3), d = idOf(0x00300005, 4);
  reg.Add(&one, a);
  reg.Add(nullptr, b);
  reg.Add(&three, c);
  reg.Add(&one, d);
  EXPECT_TRUE(reg.HasID(b));
  EXPECT_EQ(reg.Get(b), nullptr);
  reg.Delete(a);  // the first: the second takes its place
  reg.Delete(c);  // one in the middle
  EXPECT_EQ(reg.AsText(),
            "Table entry 00005: 2 items\r\n"
            "    {00100005-0000-0000-0000-000000000002}\r\n"
            "    {00300005-0000-0000-0000-000000000004}");
  EXPECT_EQ(reg.Get(d), &one);
  EXPECT_EQ(reg.Count(), 2);
  reg.Delete(b);
  reg.Delete(d);
  EXPECT_EQ(reg.AsText(), "");
  EXPECT_EQ(reg.Count(), 0);
  reg.Add(&three, c);  // the emptied bucket is usable again
  EXPECT_EQ(reg.Get(c), &three);
}

// The table's memory follows the buckets in use, block by block: identifiers of
// consecutive buckets share blocks of 32 however far apart their runs lie, and
// a block goes with its last entry (an entry beyond a bucket's first keeps it).
TEST(UniqueIDTest, TableHoldsTheBlocksOfTheBucketsInUse) {
  TUniqueIDRegister reg;
  TObject o;
  const std::size_t empty = reg.TableBytes();
  EXPECT_EQ(empty, 0u);
  std::vector<TUniqueID> ids;
  // Four runs of 64 consecutive buckets, each starting a block, spread over the table.
  for (const std::uint32_t start : {0x00000u, 0x40000u, 0x80000u, 0xFFFC0u})
    for (std::uint32_t i = 0; i < 64; ++i) ids.push_back(idOf(0xABC00000u | (start + i)));
  for (const TUniqueID& id : ids) reg.Add(&o, id);
  const std::size_t full = reg.TableBytes();
  EXPECT_EQ(full % 8, 0u);
  const std::size_t block = full / 8;
  EXPECT_GE(block, 32 * 32u);
  // A second entry of a bucket takes no block.
  reg.Add(&o, idOf(0x11100000u));
  EXPECT_EQ(reg.TableBytes(), full);
  EXPECT_EQ(reg.Count(), 257);
  // The first run's first block empties but for the bucket with two entries: it stays.
  for (std::uint32_t i = 1; i < 32; ++i) reg.Delete(ids[i]);
  reg.Delete(ids[0]);
  EXPECT_EQ(reg.TableBytes(), full);
  EXPECT_EQ(reg.Get(idOf(0x11100000u)), &o);
  reg.Delete(idOf(0x11100000u));
  EXPECT_EQ(reg.TableBytes(), full - block);
  // The rest, in another order: each block goes with its last entry; the others stay found.
  for (std::size_t i = ids.size(); i-- > 32;) {
    reg.Delete(ids[i]);
    if (i > 32) {
      EXPECT_EQ(reg.Get(ids[i - 1]), &o);
    }
  }
  EXPECT_EQ(reg.TableBytes(), empty);
  EXPECT_EQ(reg.Count(), 0);
  EXPECT_EQ(reg.AsText(), "");
  // A freed block comes back when its bucket is used again.
  reg.Add(&o, ids[5]);
  EXPECT_EQ(reg.Get(ids[5]), &o);
  EXPECT_EQ(reg.TableBytes(), block);
}

// Identifiers made one after another on a thread take consecutive buckets, so
// that objects made together sit together in the register; they stay random
// (version 4) GUIDs otherwise.
TEST(UniqueIDTest, IdentifiersOfAThreadTakeConsecutiveBuckets) {
  const TUniqueID first = TUniqueID::Make();
  std::vector<TUniqueID> ids{first};
  for (int i = 1; i < 1000; ++i) ids.push_back(TUniqueID::Make());
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_EQ(TUniqueIDRegister::BucketIndex(ids[i]),
              (TUniqueIDRegister::BucketIndex(first) + i) % TUniqueIDRegister::kBucketCount);
    EXPECT_EQ(ids[i].Guid.D3 >> 12, 4);
    EXPECT_EQ(ids[i].Guid.D4[0] & 0xC0, 0x80);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(UniqueIDTest, IdentifierListKeepsCopies) {
  TUniqueIDList list;
  const TUniqueID a = idOf(3), b = idOf(1), c = idOf(2);
  list.Add(a);
  list.Add(b);
  list.Insert(0, c);
  EXPECT_EQ(list.IndexOf(b), 2);
  EXPECT_EQ(list.Remove(idOf(99)), -1);
  EXPECT_EQ(list.Count(), 3);
  list.Sort();
  EXPECT_TRUE(list.First().SameAs(b));
  EXPECT_TRUE(list.Last().SameAs(a));
  list.Put(0, a);
  EXPECT_EQ(list.Remove(a), 0);
  TUniqueIDList copy;
  copy.Assign(list);
  list.Clear();
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_THROW(list.Get(0), EListError);
  EXPECT_THROW(copy.Get(2), EListError);
}

TEST(UniqueIDTest, DictionaryKeyedByIdentifier) {
  TDictionaryUniqueIDKey<int> dict(4);
  dict.Add(idOf(1), 10);
  dict.Add(idOf(0x80000001u), 20);  // a negative hash code
  EXPECT_EQ(dict.Items(idOf(1)), 10);
  EXPECT_EQ(dict.Items(idOf(0x80000001u)), 20);
  EXPECT_THROW(dict.Add(idOf(1), 0), EListError);
  TDictionaryUniqueIDKey<int> copy(dict.ToArray());
  EXPECT_EQ(copy.Count(), 2);
}

TEST(UniqueIDConcurrency, ThreadsAddResolveAndDeleteTogether) {
  TUniqueIDRegister reg;
  constexpr int kThreads = 4, kPerThread = 2000;
  std::vector<TObject> objects(kThreads);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::vector<TUniqueID> mine;
      for (int i = 0; i < kPerThread; ++i) mine.push_back(reg.Add(&objects[static_cast<std::size_t>(t)]));
      for (const auto& id : mine)
        if (reg.Get(id) != &objects[static_cast<std::size_t>(t)]) ++wrong;
      for (std::size_t i = 0; i < mine.size(); i += 2) reg.Delete(mine[i]);
      for (std::size_t i = 0; i < mine.size(); ++i)
        if (reg.HasID(mine[i]) != (i % 2 == 1)) ++wrong;
    });
  // A reader of the whole table meanwhile.
  threads.emplace_back([&] {
    for (int i = 0; i < 20; ++i)
      if (reg.Count() < 0) ++wrong;
  });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(reg.Count(), kThreads * kPerThread / 2);
}

// Readers of one bucket while a writer grows and shrinks that very bucket (its
// overflow array moving as it grows): every read finds the entries that stay,
// and never one of the comings and goings under another object.
TEST(UniqueIDConcurrency, ReadersOfABucketSeeItWholeWhileAWriterChangesIt) {
  TUniqueIDRegister reg;
  constexpr int kStaying = 8;
  std::vector<TObject> staying(kStaying);
  TObject passing;
  for (int i = 0; i < kStaying; ++i)
    reg.Add(&staying[static_cast<std::size_t>(i)], idOf(0x77, static_cast<std::uint8_t>(i)));
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread writer([&] {
    for (int round = 0; round < 2000; ++round) {
      for (int i = 0; i < 16; ++i) reg.Add(&passing, idOf(0x77, static_cast<std::uint8_t>(100 + i)));
      for (int i = 0; i < 16; ++i) reg.Delete(idOf(0x77, static_cast<std::uint8_t>(100 + i)));
    }
    stop = true;
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop)
        for (int i = 0; i < kStaying; ++i) {
          if (reg.Get(idOf(0x77, static_cast<std::uint8_t>(i))) != &staying[static_cast<std::size_t>(i)]) ++wrong;
          TObject* other = reg.Get(idOf(0x77, static_cast<std::uint8_t>(100 + i)));
          if (other && other != &passing) ++wrong;
        }
    });
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(reg.Count(), kStaying);
}

TEST(UniqueIDConcurrency, ClearWaitsForWritersOfEveryStripe) {
#if defined(__SANITIZE_THREAD__)
  // Clear holds all 256 stripe locks at once, more than ThreadSanitizer's deadlock
  // detector can follow in one thread (64); the other builds run this test.
  GTEST_SKIP() << "more locks held at once than ThreadSanitizer follows";
#endif
  TUniqueIDRegister reg;
  TObject o;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop) reg.Delete(reg.Add(&o));
  });
  for (int i = 0; i < 20; ++i) reg.Clear();
  stop = true;
  writer.join();
  EXPECT_EQ(reg.Count(), 0);
}

}  // namespace unique_id_test
}  // namespace qvx
