// The result BLOB cache of one open project: every result BLOB the value
// supplier fetched from the project database or had it compute (the plain
// values, by step, layout, variable and mesh entity), what was made of them
// (extracted components and vector lengths, kept under their plain value), the
// keys known to have no result, and the index maps that turn a global node
// number into a position inside a mesh entity's BLOB.
//
// The cache is bounded twice. By count: before a plain value is added, more
// than MaxTrackedValues tracked values make the eviction check keep the
// MaxTrackedValues values with the smallest time indices and drop the others.
// By bytes: after a value is added, the values (plain and post-processed) may
// take at most ByteLimit bytes; above it the least recently used plain values
// go with everything made of them, never the value in use. Index maps and keys
// without value stay for the project's life.
//
// Threads: the cache takes no lock. Its owner (the value supplier) changes it
// under an exclusive lock and reads it under a shared one: lookups never change
// a container, and the usage records they write are atomic. A thread's uses of
// one value in a row are counted in that thread's own slot and settled into the
// value's record when the thread turns to another value, or before the records
// are read (UsageOf, the eviction checks): threads that read one value at once
// then write no line they share. One thread counts exactly; uses by several
// are counted in full, their order as their runs are settled.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Optional.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOMeshEntity;
class TProjectDBFacade_Abstract;

// The key of a plain result BLOB: the step's database identifier (all bits set
// for no step), the layout the values are wanted in, the variable and the mesh
// entity (by identity).
struct TPlainResultBLOBCacheKey {
  std::uint64_t StepId = NullDBId;
  TProjectDB::TDataLayout DataLayout = TProjectDB::dlNone;
  TProjectDB::TResultVariable ResultVariable = TProjectDB::rvNone;
  TFMOMeshEntity* MeshEntity = nullptr;

  static TPlainResultBLOBCacheKey Create(std::uint64_t AStepId, TProjectDB::TDataLayout ADataLayout,
                                         TProjectDB::TResultVariable AResultVariable, TFMOMeshEntity* AMeshEntity) {
    return {AStepId, ADataLayout, AResultVariable, AMeshEntity};
  }
  friend bool operator==(const TPlainResultBLOBCacheKey&, const TPlainResultBLOBCacheKey&) = default;
};

struct TPlainResultBLOBCacheKeyHash {
  std::size_t operator()(const TPlainResultBLOBCacheKey& AKey) const noexcept;
};

// A BLOB with its shape, not owned: what the BLOB tools read.
struct TBlobRef {
  const TDataOwningStrategy* BLOB = nullptr;
  std::uint64_t ComponentSize = 0;
  TProjectDB::TDataInterpretation DataInterpretation = TProjectDB::diNone;
};

// One cached BLOB. A plain value found in the database owns no BLOB: the
// facade's data object holds it, and the value keeps that object alive. Derived
// plain values and every post-processed value own theirs.
class TBLOBCachedValue {
public:
  // A value owning the BLOB of AResultBLOB.
  explicit TBLOBCachedValue(TBlobValue AResultBLOB);
  // A value over a BLOB that AKeeper holds (kept alive as long as the value).
  TBLOBCachedValue(const TDataOwningStrategy* ABLOB, std::uint64_t AComponentSize,
                   TProjectDB::TDataInterpretation ADataInterpretation, std::shared_ptr<const void> AKeeper);
  ~TBLOBCachedValue();
  TBLOBCachedValue(const TBLOBCachedValue&) = delete;
  TBLOBCachedValue& operator=(const TBLOBCachedValue&) = delete;

  bool OwnsResultBLOB() const { return FOwned != nullptr; }
  const TDataOwningStrategy* BLOB() const { return FBLOB; }
  std::uint64_t ComponentSize() const { return FComponentSize; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }
  TBlobRef BlobValue() const { return {FBLOB, FComponentSize, FDataInterpretation}; }
  // Size of the BLOB in bytes (0 without one).
  std::uint64_t ByteSize() const { return FBLOB ? FBLOB->Size() : 0; }

  // Whether the BLOB holds one tuple per distinct node of the entity (ascending
  // node numbers) instead of one per element node; what is made of the value
  // keeps its tuples in the same order.
  bool PerUniqueNode() const { return FPerUniqueNode; }
  void SetPerUniqueNode(bool AValue) { FPerUniqueNode = AValue; }

private:
  friend class TBLOBCache;
  struct TPostprocessed;

  std::unique_ptr<TDataOwningStrategy> FOwned;
  std::shared_ptr<const void> FKeeper;
  const TDataOwningStrategy* FBLOB = nullptr;
  std::uint64_t FComponentSize = 0;
  TProjectDB::TDataInterpretation FDataInterpretation = TProjectDB::diNone;
  bool FPerUniqueNode = false;
  // A plain value's usage record (both 0 until its first use) and what is made of it.
  std::atomic<std::uint64_t> FLastQueried{0};
  std::atomic<std::uint64_t> FTimesQueried{0};
  std::vector<TPostprocessed> FPostprocessed;
  TPlainResultBLOBCacheKey FKey;
};

// Turns a global node number (optionally with the element it is asked for) into
// the position of its value inside a mesh entity's BLOB. Node numbers that
// follow one another are found by their distance from the first, numbers that
// fill most of their range are looked up in a table, others by hash.
class TIndexMap {
public:
  // The answer for a node the map does not hold.
  static constexpr std::uint64_t NotFound = ~std::uint64_t{0};

  struct TWithElementKey {
    std::uint64_t LocalElementIndex = 0;
    std::uint64_t GlobalNodeID = 0;
    friend bool operator==(const TWithElementKey&, const TWithElementKey&) = default;
  };

  TIndexMap() = default;
  TIndexMap(const TIndexMap&) = delete;
  TIndexMap& operator=(const TIndexMap&) = delete;

  // The component data: the node numbers (64 bits each) of the elements in
  // element order, ANodeCountPerElement per element. A node alone maps to the
  // last position at which it occurs, a node with an element to its position in
  // that element (the last one, should it occur twice there).
  void Populate(const TDataOwningStrategy* AGlobalIndices, std::uint64_t ANodeCountPerElement);
  // Position i for number i, 0 to ACount - 1; nothing with an element.
  void PopulateWithSequentialNumbers(std::uint64_t ACount);
  // The ascending distinct node numbers of an entity of AElementCount elements:
  // a node maps to its rank, with any element of the entity as well.
  void PopulateWithUniqueNodes(const TDataOwningStrategy* AUniqueNodes, std::uint64_t AElementCount);

  std::uint64_t GetLocalIndexOf(std::uint64_t AGlobalID) const;
  std::uint64_t GetLocalIndexOf(std::uint64_t AGlobalID, std::uint64_t ALocalElementIndex) const;

  // The number of distinct nodes a map of unique nodes holds (0 for other maps).
  std::uint64_t UniqueNodeCount() const { return FUnique ? FUniqueNodeCount : 0; }
  // Memory the map holds, in bytes.
  std::uint64_t ByteSize() const;
  // A map that stands in for one the database refused to make: it locates nothing, and what it fails to locate is
  // refused, not absent (no other store of the values stands in for it).
  void MarkRefused() { FRefused = true; }
  bool Refused() const { return FRefused; }

private:
  void MapNodes(const std::uint64_t* ANodes, std::uint64_t ACount);

  // Unsigned numbers kept in 3, 4 or 8 bytes each, the fewest that hold all of
  // them besides the width's own largest number, which stands for NotFound.
  class TNumbers {
  public:
    void Assign(const std::uint64_t* AValues, std::uint64_t ACount);
    // ACount entries of NotFound, wide enough for values up to AMax.
    void Fill(std::uint64_t ACount, std::uint64_t AMax);
    void Set(std::uint64_t AIndex, std::uint64_t AValue);  // AValue at most the AMax of Fill
    std::uint64_t operator[](std::uint64_t AIndex) const {
      const std::uint8_t* at = FBytes.data() + AIndex * FWidth;
      std::uint64_t value = 0;
      switch (FWidth) {
        case 3: {
          std::uint32_t four = 0;
          std::memcpy(&four, at, 4);  // one byte of padding follows the last entry
          value = four & 0xFFFFFFu;
          break;
        }
        case 4: {
          std::uint32_t four = 0;
          std::memcpy(&four, at, 4);
          value = four;
          break;
        }
        default: std::memcpy(&value, at, 8); return value;
      }
      return value == Largest(FWidth) ? NotFound : value;
    }
    std::uint64_t Size() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    void Clear();
    std::uint64_t ByteSize() const { return FBytes.capacity(); }

  private:
    static std::uint64_t Largest(std::uint32_t AWidth) {
      return AWidth >= 8 ? NotFound : (std::uint64_t{1} << (8 * AWidth)) - 1;
    }
    static std::uint32_t WidthFor(std::uint64_t AMax) { return AMax < Largest(3) ? 3 : AMax < Largest(4) ? 4 : 8; }
    void Allocate(std::uint64_t ACount, std::uint64_t AMax);

    std::vector<std::uint8_t> FBytes;
    std::uint64_t FCount = 0;
    std::uint32_t FWidth = 8;
  };

  // Numbers FRunFirst .. FRunFirst + FRunCount - 1 at positions 0 .. FRunCount - 1 (no table).
  std::uint64_t FRunFirst = 0;
  std::uint64_t FRunCount = 0;
  TNumbers FDense;                                           // by node number; NotFound where none
  std::unordered_map<std::uint64_t, std::uint64_t> FSparse;  // when the numbers are sparse
  std::uint64_t FSequentialCount = 0;
  bool FSequential = false;
  // For lookups with an element: the component data, or the element count of unique nodes.
  TNumbers FElementNodes;
  std::uint64_t FNodesPerElement = 0;
  std::uint64_t FUniqueElementCount = 0;
  std::uint64_t FUniqueNodeCount = 0;
  bool FUnique = false;
  bool FRefused = false;
};

class TBLOBCache {
public:
  // The count bound of the eviction check.
  static constexpr std::size_t MaxTrackedValues = 4000;

  struct TIndexMapKey {
    TFMOMeshEntity* MeshEntity = nullptr;
    TProjectDB::TDataLayout DataLayout = TProjectDB::dlNone;
    friend bool operator==(const TIndexMapKey&, const TIndexMapKey&) = default;
  };
  struct TPostprocessParameters {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
    bool IsReducedToComputedLength = false;
    friend bool operator==(const TPostprocessParameters&, const TPostprocessParameters&) = default;
  };

  // AByteLimit: the byte bound of the values (DefaultByteLimit() unless given).
  TBLOBCache();
  explicit TBLOBCache(std::uint64_t AByteLimit);
  ~TBLOBCache();
  TBLOBCache(const TBLOBCache&) = delete;
  TBLOBCache& operator=(const TBLOBCache&) = delete;

  // Caches a plain value under the key (which must not hold one yet), records
  // its use and keeps the byte bound; null (and the key recorded as without
  // value) for no value or a value without BLOB.
  TBLOBCachedValue* Add(const TPlainResultBLOBCacheKey& AKey, std::unique_ptr<TBLOBCachedValue> AValue);
  // The same for a BLOB the value owns (an empty optional records the key as without value).
  TBLOBCachedValue* Add(const TPlainResultBLOBCacheKey& AKey, TOptional<TBlobValue> APlainResultBLOB);
  // Records the key as without value (again is harmless).
  void AddNoBlob(const TPlainResultBLOBCacheKey& AKey);
  // Records the key as without value because the database refused its values (damage it has said): such a key is
  // refused, not absent, and no other store of the values stands in for it.
  void AddRefused(const TPlainResultBLOBCacheKey& AKey);
  bool IsRefused(const TPlainResultBLOBCacheKey& AKey) const { return FRefusedResults.contains(AKey); }
  // True with null for a key without value, true with the value (its use
  // recorded) for a cached key, else false with null.
  bool TryGetValue(const TPlainResultBLOBCacheKey& AKey, TBLOBCachedValue*& APlainResultBLOBCachedValue) const;

  // Caches an owned post-processed BLOB under the plain value (replacing and
  // freeing one cached with the same parameters) and keeps the byte bound
  // without touching the plain value.
  TBLOBCachedValue* AddPostprocessedValue(TBLOBCachedValue* APlainResultBLOBCachedValue, std::uint64_t AComponentIndex,
                                          std::uint64_t ASize, bool AIsReducedToComputedLength,
                                          TBlobValue APostprocessedValues);
  // A hit records a use of the plain value (unless the caller has just recorded one).
  bool TryGetPostprocessedValue(TBLOBCachedValue* APlainResultBLOBCachedValue, std::uint64_t AComponentIndex,
                                std::uint64_t ASize, bool AIsReducedToComputedLength,
                                TBLOBCachedValue*& APostprocessedBLOBCachedValue, bool ARecordUse = true) const;

  void AddIndexMap(TFMOMeshEntity* AMeshEntity, TProjectDB::TDataLayout ADataLayout,
                   std::unique_ptr<TIndexMap> AIndexMap);
  bool TryGetIndexMap(TFMOMeshEntity* AMeshEntity, TProjectDB::TDataLayout ADataLayout, TIndexMap*& AIndexMap) const;

  // AFlushAll: every value goes (keys without value and index maps stay);
  // otherwise the eviction check of the count bound.
  void Flush(bool AFlushAll);

  // --- state, for the supplier, tests and benchmarks ---
  std::size_t TrackedValueCount() const { return FPlainResults.size(); }
  std::size_t KeysWithoutValueCount() const { return FPlainResultsWithoutValue.size(); }
  std::size_t IndexMapCount() const { return FIndexMaps.size(); }
  // The usage record of a plain value: (last time index, times queried).
  std::pair<std::uint64_t, std::uint64_t> UsageOf(const TBLOBCachedValue* APlainValue) const;
  // Bytes of the values (plain and post-processed) and of the index maps.
  std::uint64_t ValueBytes() const { return FValueBytes; }
  std::uint64_t IndexMapBytes() const { return FIndexMapBytes; }
  std::uint64_t ByteSize() const { return FValueBytes + FIndexMapBytes; }
  std::uint64_t ByteLimit() const { return FByteLimit; }
  // Changes whenever a value, a key or an index map comes or goes; no two
  // caches share a number, so a value found at one number is there as long as
  // the number holds.
  std::uint64_t Epoch() const { return FEpoch.load(std::memory_order_acquire); }
  // Records a use of a plain value found before (at the current epoch).
  void RecordUse(const TBLOBCachedValue* APlainValue) const { RecordUsage(APlainValue); }
  void SetByteLimit(std::uint64_t AByteLimit) { FByteLimit = AByteLimit; }

  // The byte bound of a new cache: the registry value "ResultBLOBCacheMegabytes"
  // of the viewer's global settings when it holds a positive number, else a
  // quarter of physical memory (no bound when that cannot be told).
  static std::uint64_t DefaultByteLimit();

private:
  void RecordUsage(const TBLOBCachedValue* AValue) const;
  // One thread's uses of one value in a row, not yet in the value's record.
  struct alignas(64) TUseRun {
    std::atomic<const TBLOBCachedValue*> Value{nullptr};
    std::atomic<std::uint64_t> Count{0};
  };
  // Writes the run into its value's record and empties it.
  void Settle(TUseRun& ARun) const;
  void SettleRuns() const;
  // A value's record as it stands, for the eviction checks (after SettleRuns).
  static std::pair<std::uint64_t, std::uint64_t> RecordOf(const TBLOBCachedValue* AValue);
  // Empties the runs of AValue (null: every run) without recording them: the value goes.
  void ForgetRuns(const TBLOBCachedValue* AValue);
  // Drops one plain value with everything made of it.
  void Drop(TBLOBCachedValue* AValue);
  // Drops least recently used plain values, never AInUse, until the values fit the byte bound.
  void KeepByteLimit(const TBLOBCachedValue* AInUse);
  void Touch();

  mutable std::atomic<std::uint64_t> FFlushInfoUpdateTimeIndex{0};
  // By thread slot (TStripedSharedMutex::ThreadSlot).
  mutable std::array<TUseRun, 64> FUseRuns{};
  std::unordered_set<TPlainResultBLOBCacheKey, TPlainResultBLOBCacheKeyHash> FPlainResultsWithoutValue;
  std::unordered_set<TPlainResultBLOBCacheKey, TPlainResultBLOBCacheKeyHash> FRefusedResults;
  std::unordered_map<TPlainResultBLOBCacheKey, std::unique_ptr<TBLOBCachedValue>, TPlainResultBLOBCacheKeyHash>
      FPlainResults;
  struct TIndexMapKeyHash {
    std::size_t operator()(const TIndexMapKey& AKey) const noexcept;
  };
  std::unordered_map<TIndexMapKey, std::unique_ptr<TIndexMap>, TIndexMapKeyHash> FIndexMaps;
  std::uint64_t FValueBytes = 0;
  std::uint64_t FIndexMapBytes = 0;
  std::uint64_t FByteLimit = 0;
  std::atomic<std::uint64_t> FEpoch{0};
};

struct TBLOBCachedValue::TPostprocessed {
  TBLOBCache::TPostprocessParameters Parameters;
  std::unique_ptr<TBLOBCachedValue> Value;
};

// The BLOB tools: new BLOBs computed by the database library through the facade.
class TSQLiteDataProviderTools {
public:
  TSQLiteDataProviderTools() = delete;

  // The Euclidean length of each tuple: component size 1, the source's interpretation.
  static TBlobValue CreateComputedLengthBLOB(TProjectDBFacade_Abstract& ADBFacade, const TBlobRef& ASourceBLOB);
  // ASize components from AComponentToExtract on: the single-component
  // extraction for a size of 1, the slice extraction otherwise.
  static TBlobValue CreateExtractedComponentBLOB(TProjectDBFacade_Abstract& ADBFacade, const TBlobRef& ASourceBLOB,
                                                 std::uint64_t AComponentToExtract, std::uint64_t ASize);
};

// Index maps of a mesh entity, new and the caller's. Layouts dlNodal,
// dlSmoothNodal and dlSmoothNodalIgnoreTransitions: from the entity's component
// data with its component type's node count per element; dlStressPoint:
// sequential numbers for its integration points; other layouts raise Exception
// ("No support for index mapping in layout None", "NYI: index mapping in
// layout MeshEntity|Element|UniqueNodal", "Unexpected ordinal encountered for
// DataLayout: %d").
std::unique_ptr<TIndexMap> CreateIndexMap(TProjectDBFacade_Abstract& ADBFacade, TFMOMeshEntity* AMeshEntity,
                                          TProjectDB::TDataLayout ADataLayout);
std::unique_ptr<TIndexMap> CreateNodalIndexMap(TProjectDBFacade_Abstract& ADBFacade, TFMOMeshEntity* AMeshEntity);
std::unique_ptr<TIndexMap> CreateStressPointIndexMap(TFMOMeshEntity* AMeshEntity);
// For values stored once per distinct node: node number to rank.
std::unique_ptr<TIndexMap> CreateUniqueNodalIndexMap(TProjectDBFacade_Abstract& ADBFacade, TFMOMeshEntity* AMeshEntity);

}  // namespace qvx
