/*
 * Keeps result BLOBs in memory under a byte limit, with the values derived from them and the maps
 * that turn node or stress-point numbers into positions in a BLOB. A plain value owns its
 * post-processed ones, so they are counted and dropped together. Uses gather in per-thread runs
 * and reach a value's record only when settled, which must come before records are compared; a
 * value about to be freed must first be forgotten by the runs. Index maps are built by the
 * functions at the end and stay outside the byte limit. A change of content gives the cache a new
 * epoch.
 */
#include "results/BLOBCache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "results/StripedSharedMutex.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/MemoryStatus.h"
#include "platform/os/Registry.h"
#include "storage/QueltoRegistry.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

namespace blob_cache {

// The shifts fold the high bits into the low ones, so keys that differ only high up, as the hashes
// below place their fields, still spread over the buckets.
std::size_t Mix(std::uint64_t AValue) {
  AValue ^= AValue >> 33;
  AValue *= 0xff51afd7ed558ccdull;
  AValue ^= AValue >> 33;
  return static_cast<std::size_t>(AValue);
}

// Node numbers this dense (the largest at most four times the count, plus a
// margin) are mapped through a table as long as the largest number.
bool IsDense(std::uint64_t AMaxNode, std::uint64_t ACount) { return AMaxNode <= 4 * ACount + 4096; }

// A block of 64-bit values copied out (the block need not be aligned).
std::vector<std::uint64_t> Values64(const TDataOwningStrategy* ABlock) {
  // A null or empty block gives no values, and bytes after the last whole value are ignored: 20
  // bytes give 2 values.
  const std::uint64_t count = ABlock && ABlock->Data() ? ABlock->Size() / sizeof(std::uint64_t) : 0;
  std::vector<std::uint64_t> values(count);
  if (count != 0) std::memcpy(values.data(), ABlock->Data(), count * sizeof(std::uint64_t));
  return values;
}

// Throws on overflow, because a wrapped product would give a buffer or a count that is too small.
std::uint64_t CheckedProduct(std::uint64_t A, std::uint64_t B) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(A, B, &product)) throw ERangeError("Range check error");
  return product;
}

constexpr const char* ByteLimitValueName = "ResultBLOBCacheMegabytes";

// The counter is shared by all caches of the process, so two caches do not hold the same epoch and
// an equal epoch means the same cache with unchanged content. The first number handed out is 1.
std::uint64_t NextEpoch() {
  static std::atomic<std::uint64_t> epochs{0};
  return epochs.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace blob_cache

namespace bc = blob_cache;

std::size_t TPlainResultBLOBCacheKeyHash::operator()(const TPlainResultBLOBCacheKey& AKey) const noexcept {
  // The variable is cut to 16 bits before it is widened. A negative value would otherwise be
  // sign-extended and cover the layout bits above it: -1 becomes 0xFFFF and leaves bits 16 and up
  // to the layout.
  const std::uint64_t small = (static_cast<std::uint64_t>(AKey.DataLayout) << 16) |
                              static_cast<std::uint64_t>(static_cast<std::uint16_t>(AKey.ResultVariable));
  return bc::Mix(AKey.StepId * 0x9e3779b97f4a7c15ull ^ small ^ reinterpret_cast<std::uintptr_t>(AKey.MeshEntity) << 24);
}

std::size_t TBLOBCache::TIndexMapKeyHash::operator()(const TIndexMapKey& AKey) const noexcept {
  return bc::Mix(reinterpret_cast<std::uintptr_t>(AKey.MeshEntity) ^ static_cast<std::uint64_t>(AKey.DataLayout) << 56);
}

// --- cached values --------------------------------------------------------------------

TBLOBCachedValue::TBLOBCachedValue(TBlobValue AResultBLOB)
    : FOwned(std::move(AResultBLOB.FDataOwningStrategy)),
      FBLOB(FOwned.get()),
      FComponentSize(AResultBLOB.FComponentSize),
      FDataInterpretation(AResultBLOB.FDataInterpretation) {}

// This form does not own the BLOB, so FOwned stays empty. AKeeper shares ownership of whatever
// holds the BLOB and has to keep it alive as long as this value exists.
TBLOBCachedValue::TBLOBCachedValue(const TDataOwningStrategy* ABLOB, std::uint64_t AComponentSize,
                                   TProjectDB::TDataInterpretation ADataInterpretation,
                                   std::shared_ptr<const void> AKeeper)
    : FKeeper(std::move(AKeeper)),
      FBLOB(ABLOB),
      FComponentSize(AComponentSize),
      FDataInterpretation(ADataInterpretation) {}

TBLOBCachedValue::~TBLOBCachedValue() = default;

// --- index maps ------------------------------------------------------------------------

static_assert(std::endian::native == std::endian::little, "index maps keep the low bytes of their numbers");

// Sets the entry width from the largest number to be stored and zeroes the bytes. Numbers above
// AMax must not be Set afterwards, as they may not fit the width.
void TIndexMap::TNumbers::Allocate(std::uint64_t ACount, std::uint64_t AMax) {
  FWidth = WidthFor(AMax);
  FCount = ACount;
  // One byte more for the four-byte read of a last three-byte entry.
  FBytes.assign(static_cast<std::size_t>(bc::CheckedProduct(ACount, FWidth) + (FWidth == 3 ? 1 : 0)), 0);
}

void TIndexMap::TNumbers::Assign(const std::uint64_t* AValues, std::uint64_t ACount) {
  // The largest number of an empty list is taken as 0, since max_element would return the end
  // pointer, which must not be read.
  Allocate(ACount, ACount == 0 ? 0 : *std::max_element(AValues, AValues + ACount));
  for (std::uint64_t i = 0; i < ACount; ++i) Set(i, AValues[i]);
}

// Leaves all bits of each entry on, the mark of an entry that was not Set. GetLocalIndexOf returns
// table entries without a further check, so a gap in the numbering has to read back as NotFound.
void TIndexMap::TNumbers::Fill(std::uint64_t ACount, std::uint64_t AMax) {
  Allocate(ACount, AMax);
  std::fill(FBytes.begin(), FBytes.end(), std::uint8_t{0xFF});
}

// Writes only the low FWidth bytes and checks neither index nor value. With a width of 3, 70000
// (0x011170) is stored as 70 11 01.
void TIndexMap::TNumbers::Set(std::uint64_t AIndex, std::uint64_t AValue) {
  // Little-endian: the low bytes first.
  std::memcpy(FBytes.data() + AIndex * FWidth, &AValue, FWidth);
}

void TIndexMap::TNumbers::Clear() {
  // Assigning a new vector gives the memory back, which clear() would not do.
  FBytes = std::vector<std::uint8_t>();
  FCount = 0;
  FWidth = 8;
}

// Chooses one of three forms for node to position: a run, a dense table or a hash map. All are
// emptied first, because GetLocalIndexOf takes the first that is filled and a leftover one would
// answer for the new nodes. Nodes 7, 8, 9 become a run from 7, where node 8 is at position 1.
// Nodes 10, 12, 11 become a table of 13 entries, where node 12 is at position 1. A node that
// occurs more than once gets its last position.
void TIndexMap::MapNodes(const std::uint64_t* ANodes, std::uint64_t ACount) {
  FDense.Clear();
  FSparse.clear();
  FRunCount = 0;
  if (ACount == 0) return;
  // Numbers that follow one another (a mesh numbered through its nodes) need no table: a node's position is
  // its distance from the first.
  bool run = ANodes[0] <= NotFound - ACount;
  // The test above keeps ANodes[0] + i from wrapping round for any i below ACount.
  for (std::uint64_t i = 1; run && i < ACount; ++i) run = ANodes[i] == ANodes[0] + i;
  if (run) {
    FRunFirst = ANodes[0];
    FRunCount = ACount;
    return;
  }
  const std::uint64_t maxNode = *std::max_element(ANodes, ANodes + ACount);
  if (bc::IsDense(maxNode, ACount)) {
    // The table holds positions 0 to ACount - 1.
    FDense.Fill(maxNode + 1, ACount - 1);
    for (std::uint64_t i = 0; i < ACount; ++i) FDense.Set(ANodes[i], i);
  } else {
    // The reservation is capped at about a million entries; a larger map grows as it fills.
    FSparse.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(ACount, 1u << 20)));
    for (std::uint64_t i = 0; i < ACount; ++i) FSparse[ANodes[i]] = i;
  }
}

// Expects the nodes of the elements one element after another, ANodeCountPerElement each. The list
// is kept beside the node map, since a node shared by elements has one position in each and the
// lookup by element has to tell them apart.
void TIndexMap::Populate(const TDataOwningStrategy* AGlobalIndices, std::uint64_t ANodeCountPerElement) {
  FSequential = FUnique = false;
  const std::vector<std::uint64_t> nodes = bc::Values64(AGlobalIndices);
  FElementNodes.Assign(nodes.data(), nodes.size());
  FNodesPerElement = ANodeCountPerElement;
  MapNodes(nodes.data(), nodes.size());
}

// Number and position are the same here, so only the count is kept and the tables of an earlier
// filling are released.
void TIndexMap::PopulateWithSequentialNumbers(std::uint64_t ACount) {
  FDense.Clear();
  FSparse.clear();
  FRunCount = 0;
  FElementNodes.Clear();
  FUnique = false;
  FSequential = true;
  FSequentialCount = ACount;
}

// Holds each node once for the whole entity. The element count serves only to reject element
// indexes out of range in the lookup by element.
void TIndexMap::PopulateWithUniqueNodes(const TDataOwningStrategy* AUniqueNodes, std::uint64_t AElementCount) {
  FSequential = false;
  FElementNodes.Clear();
  const std::vector<std::uint64_t> nodes = bc::Values64(AUniqueNodes);
  MapNodes(nodes.data(), nodes.size());
  FUnique = true;
  FUniqueNodeCount = nodes.size();
  FUniqueElementCount = AElementCount;
}

// The order of the tests matters: a sequential map has no tables, and a run leaves both the table
// and the hash map empty. A map filled from no nodes falls through to the empty hash map and gives
// NotFound.
std::uint64_t TIndexMap::GetLocalIndexOf(std::uint64_t AGlobalID) const {
  if (FSequential) return AGlobalID < FSequentialCount ? AGlobalID : NotFound;
  // The comparison with the first number comes before the subtraction, which would wrap round for
  // smaller, unsigned numbers.
  if (FRunCount > 0)
    return AGlobalID >= FRunFirst && AGlobalID - FRunFirst < FRunCount ? AGlobalID - FRunFirst : NotFound;
  if (!FDense.Empty()) return AGlobalID < FDense.Size() ? FDense[AGlobalID] : NotFound;
  const auto it = FSparse.find(AGlobalID);
  return it == FSparse.end() ? NotFound : it->second;
}

// Finds the position of a node within one given element. With 3 nodes per element, element 2
// covers positions 6 to 8, and a node found in its middle gives 7. Sequential maps have no
// elements and give NotFound.
std::uint64_t TIndexMap::GetLocalIndexOf(std::uint64_t AGlobalID, std::uint64_t ALocalElementIndex) const {
  if (FSequential) return NotFound;
  // A node's value is the same in every element: any element of the entity will do.
  if (FUnique) return ALocalElementIndex < FUniqueElementCount ? GetLocalIndexOf(AGlobalID) : NotFound;
  if (FNodesPerElement == 0 || ALocalElementIndex > FElementNodes.Size() / FNodesPerElement) return NotFound;
  const std::uint64_t first = ALocalElementIndex * FNodesPerElement;
  if (first >= FElementNodes.Size()) return NotFound;
  const std::uint64_t end = std::min<std::uint64_t>(first + FNodesPerElement, FElementNodes.Size());
  // Searched from the back, so a node repeated within the element gives its last position, as
  // MapNodes does for the whole list.
  for (std::uint64_t i = end; i > first; --i)
    if (FElementNodes[i - 1] == AGlobalID) return i - 1;
  return NotFound;
}

// An estimate for the hash map, whose real use depends on the allocator; the tables and the
// element list report their own sizes.
std::uint64_t TIndexMap::ByteSize() const {
  constexpr std::uint64_t SparseEntry = 32;  // key, value and the node of a hash entry
  return FDense.ByteSize() + FElementNodes.ByteSize() + FSparse.size() * SparseEntry +
         FSparse.bucket_count() * sizeof(void*);
}

// --- the cache -------------------------------------------------------------------------

TBLOBCache::TBLOBCache() : TBLOBCache(DefaultByteLimit()) {}

TBLOBCache::TBLOBCache(std::uint64_t AByteLimit) : FByteLimit(AByteLimit) { Touch(); }

void TBLOBCache::Touch() { FEpoch.store(bc::NextEpoch(), std::memory_order_release); }

TBLOBCache::~TBLOBCache() {
  // The post-processed values go with their plain values, then the index maps and the keys.
  FPlainResults.clear();
  FIndexMaps.clear();
  FPlainResultsWithoutValue.clear();
  FRefusedResults.clear();
}

// Counts a use in the thread's own run. Ten hits on one value in a row touch only the run's count;
// the next hit on another value settles those ten and starts a new run with 1.
void TBLOBCache::RecordUsage(const TBLOBCachedValue* AValue) const {
  static_assert(std::tuple_size_v<decltype(FUseRuns)> == TStripedSharedMutex::SlotCount);
  TUseRun& run = FUseRuns[TStripedSharedMutex::ThreadSlot()];
  // Plain loads and stores, no read-modify-write: the slot is the thread's own
  // (threads beyond the slot count share one and may lose a use).
  if (run.Value.load(std::memory_order_relaxed) == AValue) {
    run.Count.store(run.Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return;
  }
  Settle(run);
  run.Value.store(AValue, std::memory_order_relaxed);
  run.Count.store(1, std::memory_order_relaxed);
}

// Moves a run into the record of its value and empties the run. With the clock at 100 and a run of
// 10, the clock goes to 110, the value's last use becomes 110 and its use count grows by 10. The
// value is written through the pointer in the run, so it must still exist.
void TBLOBCache::Settle(TUseRun& ARun) const {
  auto* value = const_cast<TBLOBCachedValue*>(ARun.Value.load(std::memory_order_relaxed));
  if (!value) return;
  const std::uint64_t count = ARun.Count.load(std::memory_order_relaxed);
  ARun.Value.store(nullptr, std::memory_order_relaxed);
  ARun.Count.store(0, std::memory_order_relaxed);
  // The record as the run's uses one after another leave it. Readers under the shared lock settle at once:
  // the clock and the count are added to atomically (a settle is once per run of uses, not per use), so no
  // thread's uses are lost; the last-use time of values settled at about the same time may come in either order.
  const std::uint64_t time = FFlushInfoUpdateTimeIndex.fetch_add(count, std::memory_order_relaxed) + count;
  value->FLastQueried.store(time, std::memory_order_relaxed);
  value->FTimesQueried.fetch_add(count, std::memory_order_relaxed);
}

void TBLOBCache::SettleRuns() const {
  for (TUseRun& run : FUseRuns) Settle(run);
}

// Discards the runs of one value, or all runs for null, without crediting them. It has to run
// before a value is freed, or a later Settle would write to freed memory.
void TBLOBCache::ForgetRuns(const TBLOBCachedValue* AValue) {
  for (TUseRun& run : FUseRuns) {
    if (AValue && run.Value.load(std::memory_order_relaxed) != AValue) continue;
    run.Value.store(nullptr, std::memory_order_relaxed);
    run.Count.store(0, std::memory_order_relaxed);
  }
}

// The pair compares by last use first and by the number of uses only when those are equal.
std::pair<std::uint64_t, std::uint64_t> TBLOBCache::RecordOf(const TBLOBCachedValue* AValue) {
  return {AValue->FLastQueried.load(std::memory_order_relaxed), AValue->FTimesQueried.load(std::memory_order_relaxed)};
}

std::pair<std::uint64_t, std::uint64_t> TBLOBCache::UsageOf(const TBLOBCachedValue* APlainValue) const {
  if (!APlainValue) return {0, 0};
  // Uses still waiting in the runs would otherwise be missing from the answer.
  SettleRuns();
  return RecordOf(APlainValue);
}

// Takes over the value and returns a pointer that the cache owns. A missing value or BLOB is
// remembered as a key without value, and null is returned. Adding may drop other plain values to
// keep the limit, so pointers obtained earlier may no longer be valid afterwards.
TBLOBCachedValue* TBLOBCache::Add(const TPlainResultBLOBCacheKey& AKey, std::unique_ptr<TBLOBCachedValue> AValue) {
  if (!AValue || !AValue->BLOB()) {
    AddNoBlob(AKey);
    return nullptr;
  }
  // An old value under the key goes through Drop, so that its bytes are taken off and its runs
  // forgotten before the new one is counted.
  if (const auto it = FPlainResults.find(AKey); it != FPlainResults.end()) Drop(it->second.get());
  Touch();
  AValue->FKey = AKey;
  TBLOBCachedValue* value = AValue.get();
  FValueBytes += value->ByteSize();
  FPlainResults.emplace(AKey, std::move(AValue));
  RecordUsage(value);
  // The new value is exempt, so the returned pointer is valid even if this value alone exceeds the
  // limit.
  KeepByteLimit(value);
  return value;
}

TBLOBCachedValue* TBLOBCache::Add(const TPlainResultBLOBCacheKey& AKey, TOptional<TBlobValue> APlainResultBLOB) {
  if (!APlainResultBLOB.HasValue() || !APlainResultBLOB.GetValue().FDataOwningStrategy) {
    AddNoBlob(AKey);
    return nullptr;
  }
  return Add(AKey, std::make_unique<TBLOBCachedValue>(std::move(APlainResultBLOB.GetValue())));
}

void TBLOBCache::AddNoBlob(const TPlainResultBLOBCacheKey& AKey) {
  Touch();
  FPlainResultsWithoutValue.insert(AKey);
}

// The key enters both sets: TryGetValue answers as for any key without a BLOB, while the second
// set keeps the refusal apart from a plain absence.
void TBLOBCache::AddRefused(const TPlainResultBLOBCacheKey& AKey) {
  AddNoBlob(AKey);
  FRefusedResults.insert(AKey);
}

// Has three outcomes: true with a value, true with null when the key is known to have no BLOB, and
// false when nothing is known about the key. Callers must check the pointer even after true.
bool TBLOBCache::TryGetValue(const TPlainResultBLOBCacheKey& AKey,
                             TBLOBCachedValue*& APlainResultBLOBCachedValue) const {
  APlainResultBLOBCachedValue = nullptr;
  if (const auto it = FPlainResults.find(AKey); it != FPlainResults.end()) {
    APlainResultBLOBCachedValue = it->second.get();
    RecordUsage(APlainResultBLOBCachedValue);
    return true;
  }
  return FPlainResultsWithoutValue.contains(AKey);
}

// Stores a value made from a plain one, told apart by component, size and the reduction to
// lengths. The plain value must not be null. An entry with the same parameters is replaced and
// freed, which invalidates pointers to it.
TBLOBCachedValue* TBLOBCache::AddPostprocessedValue(TBLOBCachedValue* APlainResultBLOBCachedValue,
                                                    std::uint64_t AComponentIndex, std::uint64_t ASize,
                                                    bool AIsReducedToComputedLength, TBlobValue APostprocessedValues) {
  Touch();
  auto value = std::make_unique<TBLOBCachedValue>(std::move(APostprocessedValues));
  value->FPerUniqueNode = APlainResultBLOBCachedValue->FPerUniqueNode;
  TBLOBCachedValue* added = value.get();
  const TPostprocessParameters parameters{AComponentIndex, ASize, AIsReducedToComputedLength};
  FValueBytes += added->ByteSize();
  auto& list = APlainResultBLOBCachedValue->FPostprocessed;
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const TBLOBCachedValue::TPostprocessed& A) { return A.Parameters == parameters; });
  if (it != list.end()) {
    FValueBytes -= it->Value->ByteSize();
    it->Value = std::move(value);
  } else {
    list.push_back({parameters, std::move(value)});
  }
  // The plain value is exempt from dropping, because it owns the value that is about to be
  // returned.
  KeepByteLimit(APlainResultBLOBCachedValue);
  return added;
}

bool TBLOBCache::TryGetPostprocessedValue(TBLOBCachedValue* APlainResultBLOBCachedValue, std::uint64_t AComponentIndex,
                                          std::uint64_t ASize, bool AIsReducedToComputedLength,
                                          TBLOBCachedValue*& APostprocessedBLOBCachedValue, bool ARecordUse) const {
  APostprocessedBLOBCachedValue = nullptr;
  if (!APlainResultBLOBCachedValue) return false;
  const TPostprocessParameters parameters{AComponentIndex, ASize, AIsReducedToComputedLength};
  for (const TBLOBCachedValue::TPostprocessed& entry : APlainResultBLOBCachedValue->FPostprocessed)
    if (entry.Parameters == parameters) {
      APostprocessedBLOBCachedValue = entry.Value.get();
      // The use is credited to the plain value, since only plain values have runs here and are
      // ranked for dropping.
      if (ARecordUse) RecordUsage(APlainResultBLOBCachedValue);
      return true;
    }
  return false;
}

void TBLOBCache::AddIndexMap(TFMOMeshEntity* AMeshEntity, TProjectDB::TDataLayout ADataLayout,
                             std::unique_ptr<TIndexMap> AIndexMap) {
  if (!AIndexMap) return;
  Touch();
  // Indexing creates an empty slot for a new key. A filled slot is taken off the byte count before
  // its map is replaced, and pointers to the old map end there.
  auto& slot = FIndexMaps[TIndexMapKey{AMeshEntity, ADataLayout}];
  if (slot) FIndexMapBytes -= slot->ByteSize();
  FIndexMapBytes += AIndexMap->ByteSize();
  slot = std::move(AIndexMap);
}

bool TBLOBCache::TryGetIndexMap(TFMOMeshEntity* AMeshEntity, TProjectDB::TDataLayout ADataLayout,
                                TIndexMap*& AIndexMap) const {
  const auto it = FIndexMaps.find(TIndexMapKey{AMeshEntity, ADataLayout});
  AIndexMap = it == FIndexMaps.end() ? nullptr : it->second.get();
  return AIndexMap != nullptr;
}

// Removes a plain value with everything made from it. The bytes are summed while the values still
// exist, and the key is copied because the original lies inside the value that the erase destroys.
void TBLOBCache::Drop(TBLOBCachedValue* AValue) {
  Touch();
  ForgetRuns(AValue);
  std::uint64_t bytes = AValue->ByteSize();
  for (const TBLOBCachedValue::TPostprocessed& entry : AValue->FPostprocessed) bytes += entry.Value->ByteSize();
  FValueBytes -= bytes;
  // Erasing frees the value, what was made of it and the BLOBs they own.
  FPlainResults.erase(TPlainResultBLOBCacheKey(AValue->FKey));
}

// A full flush frees the plain values and those made from them, but keeps the index maps and the
// keys known to have no BLOB. Otherwise nothing happens while at most MaxTrackedValues plain
// values are held.
void TBLOBCache::Flush(bool AFlushAll) {
  if (AFlushAll) {
    Touch();
    ForgetRuns(nullptr);
    FPlainResults.clear();
    FValueBytes = 0;
    return;
  }
  if (FPlainResults.size() <= MaxTrackedValues) return;
  SettleRuns();
  std::vector<TBLOBCachedValue*> values;
  values.reserve(FPlainResults.size());
  for (const auto& [key, value] : FPlainResults) values.push_back(value.get());
  std::sort(values.begin(), values.end(),
            [](const TBLOBCachedValue* A, const TBLOBCachedValue* B) { return RecordOf(A) < RecordOf(B); });
  for (std::size_t i = MaxTrackedValues; i < values.size(); ++i) Drop(values[i]);
}

// Drops the least recently used plain values until the total fits, sparing AInUse, so the total
// can stay above the limit. With a limit of 100 and values of 40 (oldest), 50 and a new 30, the
// total of 120 falls to 80 after the first drop and the 50 stays.
void TBLOBCache::KeepByteLimit(const TBLOBCachedValue* AInUse) {
  if (FValueBytes <= FByteLimit) return;
  SettleRuns();
  // The pointers are gathered first, because Drop erases from the map and would upset a loop
  // running over it.
  std::vector<TBLOBCachedValue*> values;
  values.reserve(FPlainResults.size());
  for (const auto& [key, value] : FPlainResults)
    if (value.get() != AInUse) values.push_back(value.get());
  std::sort(values.begin(), values.end(),
            [](const TBLOBCachedValue* A, const TBLOBCachedValue* B) { return RecordOf(A) < RecordOf(B); });
  for (TBLOBCachedValue* value : values) {
    if (FValueBytes <= FByteLimit) break;
    Drop(value);
  }
}

// Takes a positive number of megabytes from the registry if there is one, otherwise a quarter of
// the physical memory: 16 GB gives 4 GB. If the memory size is not known, there is no effective
// limit.
std::uint64_t TBLOBCache::DefaultByteLimit() {
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly(TQueltoRegistry::GetProductKey(pt3DVistarViewer) + "\\Vistar\\SettingsGlobal") &&
        registry.ValueExists(bc::ByteLimitValueName)) {
      const std::int32_t megabytes = registry.ReadInteger(bc::ByteLimitValueName);
      // Widened before the shift, as 4096 megabytes would already overflow 32 bits.
      if (megabytes > 0) return static_cast<std::uint64_t>(megabytes) << 20;
    }
  } catch (const Exception&) {
    // No product key to read it under, or a value of another type: the default.
  }
  const std::int64_t physical = QuerySystemMemoryStatus().TotalPhysical;
  return physical > 0 ? static_cast<std::uint64_t>(physical) / 4 : std::numeric_limits<std::uint64_t>::max();
}

// --- BLOB tools ------------------------------------------------------------------------

TBlobValue TSQLiteDataProviderTools::CreateComputedLengthBLOB(TProjectDBFacade_Abstract& ADBFacade,
                                                              const TBlobRef& ASourceBLOB) {
  // Each vector is reduced to a single length, hence the component size of 1.
  return TBlobValue(ADBFacade.ComputeVectorLengthFromBlob(ASourceBLOB.BLOB, Ord(ASourceBLOB.DataInterpretation),
                                                          ASourceBLOB.ComponentSize),
                    1, ASourceBLOB.DataInterpretation);
}

// Takes ASize components per entry, starting at AComponentToExtract; a single one has its own call
// in the facade. The result's component size is ASize, no longer that of the source.
TBlobValue TSQLiteDataProviderTools::CreateExtractedComponentBLOB(TProjectDBFacade_Abstract& ADBFacade,
                                                                  const TBlobRef& ASourceBLOB,
                                                                  std::uint64_t AComponentToExtract,
                                                                  std::uint64_t ASize) {
  const std::uint64_t interpretation = Ord(ASourceBLOB.DataInterpretation);
  std::unique_ptr<TDataOwningStrategy> blob =
      ASize == 1 ? ADBFacade.ExtractComponentFromBlob(ASourceBLOB.BLOB, interpretation, ASourceBLOB.ComponentSize,
                                                      AComponentToExtract)
                 : ADBFacade.ExtractSliceFromBlob(ASourceBLOB.BLOB, interpretation, ASourceBLOB.ComponentSize,
                                                  AComponentToExtract, ASize);
  return TBlobValue(std::move(blob), ASize, ASourceBLOB.DataInterpretation);
}

// --- index maps of mesh entities -------------------------------------------------------

namespace blob_cache {

// Checks the entity before its type, so that callers may use the entity freely once this has
// returned.
TFMOMeshComponentType& ComponentTypeOf(TFMOMeshEntity* AMeshEntity) {
  if (!AMeshEntity) throw Exception("No mesh entity to map the indexes of");
  if (!AMeshEntity->MeshComponentType())
    throw Exception(Format("Mesh entity \"%s\" has no mesh component type", {AMeshEntity->Name()}));
  return *AMeshEntity->MeshComponentType();
}

}  // namespace blob_cache

std::unique_ptr<TIndexMap> CreateNodalIndexMap(TProjectDBFacade_Abstract& ADBFacade, TFMOMeshEntity* AMeshEntity) {
  const std::uint64_t nodes = bc::ComponentTypeOf(AMeshEntity).NodeCount();
  const std::shared_ptr<TFMDMeshEntityComponentData> data = ADBFacade.GetMeshEntityComponentData(AMeshEntity);
  auto map = std::make_unique<TIndexMap>();
  // Without component data the map is filled from null and finds nothing. Populate copies the
  // nodes, so the data may be released after it.
  map->Populate(data ? data->DataOwningStrategy() : nullptr, nodes);
  return map;
}

std::unique_ptr<TIndexMap> CreateStressPointIndexMap(TFMOMeshEntity* AMeshEntity) {
  const std::uint64_t points = bc::ComponentTypeOf(AMeshEntity).StressPointCount();
  auto map = std::make_unique<TIndexMap>();
  // Stress points are numbered through the entity: 12 points in each of 1000 elements give the
  // numbers 0 to 11999.
  map->PopulateWithSequentialNumbers(bc::CheckedProduct(points, AMeshEntity->ComponentCount()));
  return map;
}

// Needs no mesh component type, unlike the two functions above, because the facade supplies the
// nodes and only the element count comes from the entity.
std::unique_ptr<TIndexMap> CreateUniqueNodalIndexMap(TProjectDBFacade_Abstract& ADBFacade,
                                                     TFMOMeshEntity* AMeshEntity) {
  if (!AMeshEntity) throw Exception("No mesh entity to map the indexes of");
  const std::unique_ptr<TDataOwningStrategy> nodes = ADBFacade.GetUniqueNodesOfMeshEntity(AMeshEntity);
  auto map = std::make_unique<TIndexMap>();
  map->PopulateWithUniqueNodes(nodes.get(), AMeshEntity->ComponentCount());
  return map;
}

// The three nodal layouts share one kind of map. Layouts without a map throw instead of returning
// null, dlUniqueNodal among them: its map comes from CreateUniqueNodalIndexMap.
std::unique_ptr<TIndexMap> CreateIndexMap(TProjectDBFacade_Abstract& ADBFacade, TFMOMeshEntity* AMeshEntity,
                                          TProjectDB::TDataLayout ADataLayout) {
  using namespace TProjectDB;
  switch (ADataLayout) {
    case dlNodal:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions: return CreateNodalIndexMap(ADBFacade, AMeshEntity);
    case dlStressPoint: return CreateStressPointIndexMap(AMeshEntity);
    case dlNone:
    case dlNoDataLayout: throw Exception("No support for index mapping in layout None");
    case dlMeshEntity: throw Exception("NYI: index mapping in layout MeshEntity");
    case dlElement: throw Exception("NYI: index mapping in layout Element");
    case dlUniqueNodal: throw Exception("NYI: index mapping in layout UniqueNodal");
  }
  // Reached only by a value outside the listed layouts, as each case above returns or throws.
  throw Exception(Format("Unexpected ordinal encountered for DataLayout: %d", {static_cast<int>(Ord(ADataLayout))}));
}

}  // namespace qvx
