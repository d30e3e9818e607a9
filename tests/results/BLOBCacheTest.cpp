#include "results/BLOBCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "platform/os/MemoryStatus.h"
#include "projectdb/ProjectDBFacade.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace blob_cache_test {

using namespace TProjectDB;

TPlainResultBLOBCacheKey Key(std::uint64_t AStep, TResultVariable AVariable = rvDisplacement) {
  return TPlainResultBLOBCacheKey::Create(AStep, dlNodal, AVariable, nullptr);
}

// ABytes bytes; AFreed (when given) is set when the block goes.
TBlobValue Blob(std::uint64_t ABytes, bool* AFreed = nullptr) {
  auto* data = static_cast<std::uint8_t*>(std::calloc(ABytes, 1));
  return TBlobValue(std::make_unique<TDataOwningStrategy_SimpleReferencer>(data, ABytes,
                                                                           [data, AFreed] {
                                                                             std::free(data);
                                                                             if (AFreed) *AFreed = true;
                                                                           }),
                    1, diDouble);
}

TEST(BLOBCache, KeysWithoutValueStayThroughAFullFlush) {
  TBLOBCache cache(1000);
  cache.AddNoBlob(Key(1));
  EXPECT_EQ(cache.Add(Key(2), TOptional<TBlobValue>()), nullptr);
  EXPECT_EQ(cache.Add(Key(3), TOptional<TBlobValue>(TBlobValue())), nullptr);  // no owning strategy
  cache.Flush(true);
  for (std::uint64_t step : {1, 2, 3}) {
    TBLOBCachedValue* value = reinterpret_cast<TBLOBCachedValue*>(1);
    EXPECT_TRUE(cache.TryGetValue(Key(step), value));
    EXPECT_EQ(value, nullptr);
  }
  TBLOBCachedValue* value = nullptr;
  EXPECT_FALSE(cache.TryGetValue(Key(4), value));
}

// Adding and every hit record a use of the plain value; a hit of a
// post-processed value marks its plain value.
TEST(BLOBCache, UsesAreRecordedOnThePlainValue) {
  TBLOBCache cache(1000);
  TBLOBCachedValue* plain = cache.Add(Key(1), Blob(16));
  EXPECT_EQ(cache.UsageOf(plain), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
  TBLOBCachedValue* found = nullptr;
  EXPECT_FALSE(cache.TryGetPostprocessedValue(plain, 0, 1, true, found));
  TBLOBCachedValue* length = cache.AddPostprocessedValue(plain, 0, 1, true, Blob(8));
  EXPECT_EQ(cache.UsageOf(plain).second, 1u);  // adding it records nothing
  EXPECT_TRUE(cache.TryGetPostprocessedValue(plain, 0, 1, true, found));
  EXPECT_EQ(found, length);
  EXPECT_FALSE(cache.TryGetPostprocessedValue(plain, 0, 1, false, found));
  EXPECT_TRUE(cache.TryGetValue(Key(1), found));
  EXPECT_EQ(cache.UsageOf(plain), (std::pair<std::uint64_t, std::uint64_t>{3, 3}));
  EXPECT_EQ(cache.ValueBytes(), 24u);
}

// The count rule as it stands: above 4000 tracked values the eviction check
// keeps the 4000 with the smallest time indices.
TEST(BLOBCache, TheEvictionCheckKeepsTheFirstFourThousandValues) {
  TBLOBCache cache(~std::uint64_t{0});
  for (std::uint64_t step = 1; step <= TBLOBCache::MaxTrackedValues; ++step) cache.Add(Key(step), Blob(8));
  cache.Flush(false);
  EXPECT_EQ(cache.TrackedValueCount(), TBLOBCache::MaxTrackedValues);
  cache.Add(Key(4001), Blob(8));
  cache.Flush(false);
  EXPECT_EQ(cache.TrackedValueCount(), TBLOBCache::MaxTrackedValues);
  TBLOBCachedValue* value = nullptr;
  EXPECT_FALSE(cache.TryGetValue(Key(4001), value));
  EXPECT_TRUE(cache.TryGetValue(Key(1), value));
  EXPECT_EQ(cache.ValueBytes(), 8u * TBLOBCache::MaxTrackedValues);
}

// Beyond its byte limit the cache drops the least recently used plain values
// with everything made of them, never the value in use.
TEST(BLOBCache, TheByteLimitDropsTheLeastRecentlyUsedValues) {
  TBLOBCache cache(3000);
  bool firstFreed = false, secondFreed = false, lengthFreed = false;
  TBLOBCachedValue* first = cache.Add(Key(1), Blob(1000, &firstFreed));
  TBLOBCachedValue* second = cache.Add(Key(2), Blob(1000, &secondFreed));
  cache.AddPostprocessedValue(second, 0, 1, true, Blob(200, &lengthFreed));
  TBLOBCachedValue* found = nullptr;
  cache.TryGetValue(Key(1), found);  // the second is now the least recently used
  TBLOBCachedValue* third = cache.Add(Key(3), Blob(1000));
  EXPECT_TRUE(secondFreed);
  EXPECT_TRUE(lengthFreed);
  EXPECT_FALSE(firstFreed);
  EXPECT_EQ(cache.ValueBytes(), 2000u);
  EXPECT_FALSE(cache.TryGetValue(Key(2), found));
  // A post-processed value beyond the limit drops others, not its plain value.
  cache.AddPostprocessedValue(third, 0, 1, false, Blob(1500));
  EXPECT_TRUE(firstFreed);
  EXPECT_TRUE(cache.TryGetValue(Key(3), found));
  // A value larger than the limit stays while it is the one in use.
  TBLOBCachedValue* huge = cache.Add(Key(4), Blob(5000));
  EXPECT_TRUE(cache.TryGetValue(Key(4), found));
  EXPECT_EQ(found, huge);
  EXPECT_EQ(cache.TrackedValueCount(), 1u);
  EXPECT_EQ(cache.ValueBytes(), 5000u);
  (void)first;
}

// Uses in a row of one value, and of values in turn, leave the records and the
// order one use at a time leaves; uses from threads at once are all counted; a
// value that goes with uses not yet in its record leaves nothing behind.
TEST(BLOBCache, UseRecordsHoldOverRunsTurnsThreadsAndDroppedValues) {
  TBLOBCache cache(3000);
  TBLOBCachedValue* first = cache.Add(Key(1), Blob(1000));   // time 1
  TBLOBCachedValue* second = cache.Add(Key(2), Blob(1000));  // time 2
  TBLOBCachedValue* found = nullptr;
  for (int i = 0; i < 5; ++i) cache.TryGetValue(Key(2), found);  // times 3 to 7
  cache.TryGetValue(Key(1), found);                              // time 8
  cache.TryGetValue(Key(2), found);                              // time 9
  cache.TryGetValue(Key(1), found);                              // time 10
  EXPECT_EQ(cache.UsageOf(first), (std::pair<std::uint64_t, std::uint64_t>{10, 3}));
  EXPECT_EQ(cache.UsageOf(second), (std::pair<std::uint64_t, std::uint64_t>{9, 7}));
  // The second, used more often but less recently, goes first.
  bool thirdFreed = false;
  cache.Add(Key(3), Blob(1000, &thirdFreed));
  cache.TryGetValue(Key(1), found);
  cache.Add(Key(4), Blob(1000));
  EXPECT_FALSE(cache.TryGetValue(Key(2), found));
  EXPECT_TRUE(cache.TryGetValue(Key(1), found));
  EXPECT_TRUE(cache.TryGetValue(Key(3), found));

  constexpr int kThreads = 6, kUses = 20000;
  const std::uint64_t before = cache.UsageOf(first).second;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&cache] {
      for (int i = 0; i < kUses; ++i) {
        TBLOBCachedValue* value = nullptr;
        cache.TryGetValue(Key(1 + static_cast<std::uint64_t>(i / 1000 % 2) * 2), value);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(cache.UsageOf(first).second - before, std::uint64_t{kThreads} * kUses / 2);

  // The third goes (a full flush) while this thread's last uses of it are not yet recorded.
  cache.TryGetValue(Key(3), found);
  cache.Flush(true);
  EXPECT_TRUE(thirdFreed);
  TBLOBCachedValue* fifth = cache.Add(Key(5), Blob(100));
  const auto [time, uses] = cache.UsageOf(fifth);
  EXPECT_EQ(uses, 1u);
  EXPECT_GT(time, 0u);
}

TEST(BLOBCache, TheByteLimitIsASettingOfAQuarterOfPhysicalMemory) {
  test::ScopedRegistry registry;
  SetQueltoVersionText("2023.1.0.0");
  const auto physical = static_cast<std::uint64_t>(QuerySystemMemoryStatus().TotalPhysical);
  EXPECT_EQ(TBLOBCache().ByteLimit(), physical / 4);
  TRegistry writer;
  writer.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(writer.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer) + "\\Vistar\\SettingsGlobal", true));
  writer.WriteInteger("ResultBLOBCacheMegabytes", 5);
  EXPECT_EQ(TBLOBCache().ByteLimit(), 5u << 20);
  writer.WriteInteger("ResultBLOBCacheMegabytes", 0);  // no number of megabytes: the default
  EXPECT_EQ(TBLOBCache().ByteLimit(), physical / 4);
  SetQueltoVersionText(std::nullopt);
}

// A full flush frees the values and their BLOBs (owned, or the keeper of a
// value that owns none) and keeps the index maps.
TEST(BLOBCache, AFullFlushFreesTheValuesAndKeepsTheIndexMaps) {
  TBLOBCache cache(1000);
  bool owned = false;
  cache.Add(Key(1), Blob(8, &owned));
  auto keeper = std::make_shared<int>(5);
  std::weak_ptr<int> kept = keeper;
  const std::uint64_t bytes = 42;
  TDataOwningStrategy_SimpleReferencer lent(const_cast<std::uint64_t*>(&bytes), sizeof(bytes), {});
  cache.Add(Key(2), std::make_unique<TBLOBCachedValue>(&lent, 1, diUnsignedInt64, std::move(keeper)));
  auto map = std::make_unique<TIndexMap>();
  map->PopulateWithSequentialNumbers(4);
  cache.AddIndexMap(nullptr, dlStressPoint, std::move(map));
  cache.Flush(true);
  EXPECT_TRUE(owned);
  EXPECT_TRUE(kept.expired());
  EXPECT_EQ(cache.TrackedValueCount(), 0u);
  EXPECT_EQ(cache.ValueBytes(), 0u);
  TIndexMap* found = nullptr;
  EXPECT_TRUE(cache.TryGetIndexMap(nullptr, dlStressPoint, found));
  EXPECT_EQ(found->GetLocalIndexOf(3), 3u);
  EXPECT_EQ(found->GetLocalIndexOf(4), TIndexMap::NotFound);
}

std::unique_ptr<TDataOwningStrategy> Numbers(const std::vector<std::uint64_t>& AValues) {
  auto block = std::make_unique<TDataOwningStrategy_OwnedUntyped>(AValues.size() * 8, false);
  if (!AValues.empty()) std::memcpy(block->Data(), AValues.data(), AValues.size() * 8);
  return block;
}

// Node numbers dense or spread far apart map the same way, also those that end
// at the largest 24- or 32-bit number (kept wider, since that width would take
// it for none).
TEST(BLOBCache, IndexMapsOfComponentDataAndOfUniqueNodes) {
  for (const std::uint64_t base :
       {std::uint64_t{0}, (std::uint64_t{1} << 24) - 5, (std::uint64_t{1} << 32) - 5, std::uint64_t{1} << 40}) {
    const std::uint64_t a = base + 1, b = base + 2, c = base + 3, d = base + 4;
    // Two 3-node elements sharing b and c.
    const auto data = Numbers({a, b, c, c, b, d});
    TIndexMap map;
    map.Populate(data.get(), 3);
    EXPECT_EQ(map.GetLocalIndexOf(b), 4u) << base;  // the later position
    EXPECT_EQ(map.GetLocalIndexOf(b, 0), 1u);
    EXPECT_EQ(map.GetLocalIndexOf(b, 1), 4u);
    EXPECT_EQ(map.GetLocalIndexOf(a, 1), TIndexMap::NotFound);
    EXPECT_EQ(map.GetLocalIndexOf(a, 7), TIndexMap::NotFound);
    EXPECT_EQ(map.GetLocalIndexOf(base + 9), TIndexMap::NotFound);

    const auto unique = Numbers({a, b, c, d});
    TIndexMap ranks;
    ranks.PopulateWithUniqueNodes(unique.get(), 2);
    EXPECT_EQ(ranks.GetLocalIndexOf(c), 2u);
    EXPECT_EQ(ranks.GetLocalIndexOf(c, 1), 2u);
    EXPECT_EQ(ranks.GetLocalIndexOf(c, 2), TIndexMap::NotFound);
    EXPECT_EQ(ranks.UniqueNodeCount(), 4u);
    // Numbers that follow one another: the nodes just outside are none; with a gap, the next one still counts.
    EXPECT_EQ(ranks.GetLocalIndexOf(base), TIndexMap::NotFound);
    EXPECT_EQ(ranks.GetLocalIndexOf(base + 5), TIndexMap::NotFound);
    const auto gap = Numbers({a, b, d});
    TIndexMap gapped;
    gapped.PopulateWithUniqueNodes(gap.get(), 1);
    EXPECT_EQ(gapped.GetLocalIndexOf(d), 2u);
    EXPECT_EQ(gapped.GetLocalIndexOf(c), TIndexMap::NotFound);
  }
  // A mesh numbered through its nodes needs no table of them.
  std::vector<std::uint64_t> many(100000);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = i + 1;
  const auto run = Numbers(many);
  TIndexMap numbered;
  numbered.PopulateWithUniqueNodes(run.get(), 1);
  EXPECT_EQ(numbered.GetLocalIndexOf(1), 0u);
  EXPECT_EQ(numbered.GetLocalIndexOf(100000), 99999u);
  EXPECT_EQ(numbered.GetLocalIndexOf(100001), TIndexMap::NotFound);
  EXPECT_LT(numbered.ByteSize(), 1024u);
  TIndexMap empty;
  const auto none = Numbers({});
  empty.Populate(none.get(), 3);
  EXPECT_EQ(empty.GetLocalIndexOf(0), TIndexMap::NotFound);
}

TEST(BLOBCache, IndexMapsExistForNodalAndStressPointLayoutsOnly) {
  TProjectDBFacade facade;
  const struct {
    TDataLayout Layout;
    const char* Message;
  } cases[] = {
      {dlElement, "NYI: index mapping in layout Element"},
      {dlMeshEntity, "NYI: index mapping in layout MeshEntity"},
      {dlUniqueNodal, "NYI: index mapping in layout UniqueNodal"},
      {dlNone, "No support for index mapping in layout None"},
      {dlNoDataLayout, "No support for index mapping in layout None"},
      {static_cast<TDataLayout>(9), "Unexpected ordinal encountered for DataLayout: 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf([&] { CreateIndexMap(facade, nullptr, c.Layout); }), c.Message);
}

// The BLOB tools keep the data interpretation; one component is extracted by
// the single-component operation, more by the slice.
TEST(BLOBCache, ExtractionsAndLengthsOfTwoVectors) {
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(test::TwoTetrahedraDatabase().File, true), TDBFacade::dbsConnected);
  const std::vector<double> values{1, 2, 2, 3, 4, 12};
  TDataOwningStrategy_OwnedUntyped block(values.size() * 8, false);
  std::memcpy(block.Data(), values.data(), values.size() * 8);
  const TBlobRef source{&block, 3, diDouble};
  const auto doubles = [](const TBlobValue& AValue) {
    std::vector<double> out(AValue.FDataOwningStrategy->Size() / 8);
    std::memcpy(out.data(), AValue.FDataOwningStrategy->Data(), out.size() * 8);
    return out;
  };
  const TBlobValue third = TSQLiteDataProviderTools::CreateExtractedComponentBLOB(facade, source, 2, 1);
  EXPECT_EQ(doubles(third), (std::vector<double>{2, 12}));
  EXPECT_EQ(third.FComponentSize, 1u);
  const TBlobValue slice = TSQLiteDataProviderTools::CreateExtractedComponentBLOB(facade, source, 1, 2);
  EXPECT_EQ(doubles(slice), (std::vector<double>{2, 2, 4, 12}));
  EXPECT_EQ(slice.FComponentSize, 2u);
  EXPECT_EQ(slice.FDataInterpretation, diDouble);
  const TBlobValue length = TSQLiteDataProviderTools::CreateComputedLengthBLOB(facade, source);
  EXPECT_EQ(doubles(length), (std::vector<double>{3, 13}));
  EXPECT_EQ(length.FComponentSize, 1u);
}

}  // namespace blob_cache_test
}  // namespace qvx
