#include "model/datamodel/ElementSides.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <mutex>
#include <string_view>
#include <tuple>

#include "core/QvxLogging.h"
#include "core/QvxTasks.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureInterface.h"

namespace qvx {

// --- element sides ---------------------------------------------------------------------------

std::int32_t T3DElemSide::ElemNo() const {
  if (FSoilElem != nullptr) return FSoilElem->GlobalID().AsOneBasedIndex();
  if (FStructure != nullptr) return FStructure->ID();
  return -1;
}

std::int32_t T3DElemSide::MatNo() const {
  if (FSoilElem != nullptr) return FSoilElem->MaterialID();
  if (FStructure != nullptr) return FStructure->MaterialID();
  return -1;
}

std::int32_t T3DElemSide::ChainNo() const { return FStructure != nullptr ? FStructure->ChainNo() : -1; }
std::int32_t T3DElemSide::ClusterID() const { return FSoilElem != nullptr ? FSoilElem->ClusterID() : -1; }
std::int32_t T3DElemSide::ClusterNo() const { return FSoilElem != nullptr ? FSoilElem->ClusterNo() : -1; }

bool T3DElemSide::IsIdenticalTo(const T3DElemSide* AElementSide) const {
  return AElementSide != nullptr && AElementSide->FSide == FSide && AElementSide->ElemNo() == ElemNo() &&
         AElementSide->ChainNo() == ChainNo() && AElementSide->ClusterID() == ClusterID() &&
         AElementSide->ClusterNo() == ClusterNo() && AElementSide->FLinkedItem == FLinkedItem;
}

bool T3DElemSide::IsIdenticalTo(TModelComponentType ASide, std::int32_t AElemNo, std::int32_t AChainNo) const {
  return FSide == ASide && ElemNo() == AElemNo && ChainNo() == AChainNo;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyStructuralElementSide(TStructure* AStructuralElement,
                                                                           std::int32_t AListIndex) {
  auto side = std::make_unique<T3DElemSide>();
  side->FStructure = AStructuralElement;
  side->FElem = AListIndex;
  side->FSide = StructureTypeToModelComponent(AStructuralElement->StructureType());
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummySoilSide(TSoilElem* ASoilElem, TModelComponentType ASide) {
  auto side = std::make_unique<T3DElemSide>();
  side->FSoilElem = ASoilElem;
  side->FSide = ASide;
  side->FElem = ASoilElem->GlobalID().AsOneBasedIndex();
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyNode(const TNode& ANode) {
  auto side = std::make_unique<T3DElemSide>();
  side->FSide = NodeSide;
  side->FElem = ANode.ID();
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyStressPoint(const TStressPoint& AStressPoint) {
  auto side = std::make_unique<T3DElemSide>();
  side->FSide = StressPointSide;
  side->FElem = AStressPoint.ID();
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreatePhreaticSide() {
  auto side = std::make_unique<T3DElemSide>();
  side->FSide = PhreaticSide;
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateClusterBorderSide() {
  auto side = std::make_unique<T3DElemSide>();
  side->FSide = ClusterBorderSide;
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateGenericLink(const void* ALinkedItem) {
  auto side = std::make_unique<T3DElemSide>();
  side->FSide = GenericLinkSide;
  side->FLinkedItem = ALinkedItem;
  return side;
}

// --- side linker -----------------------------------------------------------------------------

namespace element_sides {

constexpr std::int32_t LastSideComponent = 46;

TSoilSideLinker::TLinkKey LinkNodesKey(const TStructure& AStructure, bool AWallSide) {
  TSoilSideLinker::TLinkKey key;
  if (AWallSide) static_cast<const TStructureInterface&>(AStructure).GetWallLinkNodes(key.N1, key.N2, key.N3, key.N4);
  else AStructure.GetLinkNodes(key.N1, key.N2, key.N3, key.N4);
  key.Normalize();
  return key;
}

auto RecordKey(std::int32_t N1, std::int32_t N2, std::int32_t N3) { return std::make_tuple(N1, N2, N3); }

// The fewest elements a thread collects the sides of.
constexpr int CollectedElementsPerRange = 4096;
// Records of a mesh at least this large are sorted bucket by bucket.
constexpr std::size_t BucketedRecords = std::size_t{1} << 15;
// The fewest records a thread scans for the buckets' bounds and sizes.
constexpr int ScannedRecordsPerRange = 1 << 16;
// The buckets' count at most: their fill positions stay in the first-level cache.
constexpr int BucketBits = 10;
// The most ranges of elements a full build collects the sides of straight into their buckets.
constexpr int BucketedCollectionRanges = 256;

template <class Record>
bool RecordLess(const Record& A, const Record& B) {
  if (A.N1 != B.N1) return A.N1 < B.N1;
  if (A.N2 != B.N2) return A.N2 < B.N2;
  if (A.N3 != B.N3) return A.N3 < B.N3;
  return A.ElementSide < B.ElementSide;
}

// The shift of a first number that gives its bucket, for first numbers up to AHighest.
int BucketShift(std::int32_t AHighest) {
  return std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint32_t>(AHighest))) - BucketBits);
}

// Sorts each bucket of records (bucket b from AStart[b] to AStart[b + 1]), the
// buckets in parallel; ASorted(first, last) takes each bucket once sorted, on
// the thread that sorted it.
template <class Records, class Sorted>
void SortBuckets(Records& ARecords, const std::vector<std::size_t>& AStart, const Sorted& ASorted) {
  using Record = typename Records::value_type;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Sort element sides",
      [&](int AFirst, int ALast) {
        for (int b = AFirst; b <= ALast; ++b) {
          const std::size_t first = AStart[static_cast<std::size_t>(b)];
          const std::size_t last = AStart[static_cast<std::size_t>(b) + 1];
          std::sort(ARecords.begin() + static_cast<std::ptrdiff_t>(first),
                    ARecords.begin() + static_cast<std::ptrdiff_t>(last),
                    [](const Record& A, const Record& B) { return RecordLess(A, B); });
          ASorted(first, last);
        }
      },
      static_cast<int>(AStart.size() - 1), 1, tppNormal);
}

// Sorts by key, then by collection order (no two records are equal). A mesh's
// records are first put in place by the high bits of their first number (at
// most 1,024 buckets of consecutive numbers, one in-place pass), then each
// bucket, small enough for the cache, is sorted on its own, the buckets in
// parallel: the order is the one a sort of the whole gives. ASorted(first,
// last) then takes each sorted bucket on the thread that sorted it, while it is
// in the cache; the records of one key lie in one bucket.
template <class Records, class Sorted>
void SortRecords(Records& ARecords, const Sorted& ASorted) {
  using Record = typename Records::value_type;
  const auto less = [](const Record& A, const Record& B) { return RecordLess(A, B); };
  const auto whole = [&] {
    std::sort(ARecords.begin(), ARecords.end(), less);
    ASorted(std::size_t{0}, ARecords.size());
  };
  if (ARecords.size() < BucketedRecords) {
    whole();
    return;
  }
  // The highest first number and the buckets' sizes, counted in ranges of records on many threads.
  const int count = static_cast<int>(std::min<std::size_t>(ARecords.size(), std::numeric_limits<int>::max()));
  std::mutex lock;
  std::int32_t highest = 0;
  bool negative = false;
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Scan element sides",
      [&](int AFirst, int ALast) {
        std::int32_t own = 0;
        bool below = false;
        for (int i = AFirst; i <= ALast; ++i) {
          const std::int32_t n = ARecords[static_cast<std::size_t>(i)].N1;
          own = std::max(own, n);
          below = below || n < 0;
        }
        const std::lock_guard guard(lock);
        highest = std::max(highest, own);
        negative = negative || below;
      },
      count, ScannedRecordsPerRange, tppNormal);
  if (negative || static_cast<std::size_t>(count) != ARecords.size()) {
    whole();
    return;
  }
  const int shift = BucketShift(highest);
  const auto bucketOf = [shift](const Record& R) { return static_cast<std::size_t>(R.N1) >> shift; };
  const std::size_t buckets = (static_cast<std::size_t>(highest) >> shift) + 1;
  std::vector<std::size_t> start(buckets + 1, 0);
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Count element sides",
      [&](int AFirst, int ALast) {
        std::vector<std::size_t> own(buckets, 0);
        for (int i = AFirst; i <= ALast; ++i) ++own[bucketOf(ARecords[static_cast<std::size_t>(i)])];
        const std::lock_guard guard(lock);
        for (std::size_t b = 0; b < buckets; ++b) start[b + 1] += own[b];
      },
      count, ScannedRecordsPerRange, tppNormal);
  for (std::size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
  // Each record swapped straight into its bucket's next free place.
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t b = 0; b < buckets; ++b)
    while (next[b] < start[b + 1]) {
      Record& here = ARecords[next[b]];
      const std::size_t target = bucketOf(here);
      if (target == b) ++next[b];
      else std::swap(here, ARecords[next[target]++]);
    }
  SortBuckets(ARecords, start, ASorted);
}

}  // namespace element_sides

void TSoilSideLinker::TLinkKey::Normalize() {
  // The four numbers' sorting network, highest first.
  const auto order = [](std::int32_t& AHigh, std::int32_t& ALow) {
    if (AHigh < ALow) std::swap(AHigh, ALow);
  };
  order(N1, N2);
  order(N3, N4);
  order(N1, N3);
  order(N2, N4);
  order(N2, N3);
}

TSoilSideLinker::TSoilSideLinker(TClusterList* AClusters, TSoilElemList& ASoilElements, TStructureList& AStructures,
                                 TSoilStructureLink& ASoilStructureLink)
    : FClusters(AClusters),
      FSoilElements(ASoilElements),
      FStructures(AStructures),
      FSoilStructureLink(ASoilStructureLink) {}

TSoilSideLinker::~TSoilSideLinker() = default;

static_assert(sizeof(TSoilSideLinker::TSideRecord) == 16, "a collected side takes 16 bytes");

std::uint32_t TSoilSideLinker::ElementSideNumber(std::uint64_t AOrdinal, std::size_t APlace, std::size_t ASides) {
  const std::uint64_t number = AOrdinal * ASides + APlace;
  if (APlace >= ASides || number > std::numeric_limits<std::uint32_t>::max())
    throw EIntOverflow("The sides of the mesh's elements cannot be numbered in 32 bits");
  return static_cast<std::uint32_t>(number);
}

TSoilSideLinker::TSoilElemSide TSoilSideLinker::sideOf(const TSideRecord& ARecord) const {
  const std::size_t sides = FSides.size();
  const std::uint32_t ordinal = ARecord.ElementSide / static_cast<std::uint32_t>(sides);
  TSoilElem* element = FUpdate ? FElements[ordinal] : FSoilElements.Items(static_cast<std::int32_t>(ordinal));
  return {element, FSides[ARecord.ElementSide % sides]};
}

std::vector<TSoilSideLinker::TSideTableEntry> TSoilSideLinker::sideTable(const TSoilElem& AElement) {
  std::vector<TSideTableEntry> table;
  for (std::int32_t c = 0; c <= element_sides::LastSideComponent; ++c) {
    const auto side = static_cast<TModelComponentType>(c);
    if (!AElement.SupportsSideType(side)) continue;
    TSideTableEntry entry{side, {}};
    AElement.GetLinkSideNodeIndices(side, entry.Indices);
    table.push_back(entry);
  }
  return table;
}

template <class ElementAt, class Sorted>
bool TSoilSideLinker::collectSortedSides(std::int32_t ACount, ElementAt AElementAt, const Sorted& ASorted) {
  if (FSoilElements.Count() == 0 || ACount == 0) return false;
  const std::vector<TSideTableEntry> table = sideTable(*AElementAt(0));
  if (static_cast<std::size_t>(ACount) * table.size() < element_sides::BucketedRecords) return false;
  useSideTable(table, static_cast<std::size_t>(ACount));
  // AUse(key, place) for each side of element i, by its place in the table.
  const auto eachKey = [&](int i, const auto& AUse) {
    const TSoilElem* element = AElementAt(i);
    for (std::size_t place = 0; place < table.size(); ++place) {
      TLinkKey key;
      element->GetNodeIds(table[place].Indices, key.N1, key.N2, key.N3, key.N4);
      key.Normalize();
      AUse(key, place);
    }
  };
  // Ranges of elements in order, each gone through three times on one thread: for the highest first number,
  // for its count per bucket and for writing its records into the buckets' places.
  const int ranges =
      std::min(element_sides::BucketedCollectionRanges,
               (ACount + element_sides::CollectedElementsPerRange - 1) / element_sides::CollectedElementsPerRange);
  const auto firstOf = [&](int ARange) { return static_cast<int>(std::int64_t{ACount} * ARange / ranges); };
  const auto eachRange = [&](std::string_view AName, const auto& AVisit) {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        AName,
        [&](int AFrom, int ATo) {
          for (int r = AFrom; r <= ATo; ++r) AVisit(r);
        },
        ranges, 1, tppNormal);
  };
  std::vector<std::int32_t> highest(static_cast<std::size_t>(ranges), 0);
  std::vector<std::uint8_t> negative(static_cast<std::size_t>(ranges), 0);
  eachRange("Scan element sides", [&](int r) {
    std::int32_t own = 0;
    bool below = false;
    for (int i = firstOf(r); i < firstOf(r + 1); ++i)
      eachKey(i, [&](const TLinkKey& AKey, std::size_t) {
        own = std::max(own, AKey.N1);
        below = below || AKey.N1 < 0;
      });
    highest[static_cast<std::size_t>(r)] = own;
    negative[static_cast<std::size_t>(r)] = below ? 1 : 0;
  });
  // A negative number has no bucket: the records are collected in place and sorted whole.
  if (std::find(negative.begin(), negative.end(), 1) != negative.end()) return false;
  const std::int32_t top = *std::max_element(highest.begin(), highest.end());
  const int shift = element_sides::BucketShift(top);
  const std::size_t buckets = (static_cast<std::size_t>(top) >> shift) + 1;
  // Per range and bucket: the count, then the place of the range's first record in the bucket.
  std::vector<std::size_t> places(static_cast<std::size_t>(ranges) * buckets, 0);
  eachRange("Count element sides", [&](int r) {
    std::size_t* own = places.data() + static_cast<std::size_t>(r) * buckets;
    for (int i = firstOf(r); i < firstOf(r + 1); ++i)
      eachKey(i, [&](const TLinkKey& AKey, std::size_t) { ++own[static_cast<std::size_t>(AKey.N1) >> shift]; });
  });
  std::vector<std::size_t> start(buckets + 1, 0);
  std::size_t at = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    start[b] = at;
    for (std::size_t r = 0; r < static_cast<std::size_t>(ranges); ++r) {
      const std::size_t count = places[r * buckets + b];
      places[r * buckets + b] = at;
      at += count;
    }
  }
  start[buckets] = at;
  FRecords.resize(at);
  eachRange("Collect element sides", [&](int r) {
    std::vector<std::size_t> next(
        places.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * buckets),
        places.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(r) + 1) * buckets));
    for (int i = firstOf(r); i < firstOf(r + 1); ++i)
      eachKey(i, [&](const TLinkKey& AKey, std::size_t APlace) {
        FRecords[next[static_cast<std::size_t>(AKey.N1) >> shift]++] = {
            AKey.N1, AKey.N2, AKey.N3,
            static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(table.size()) +
                static_cast<std::uint32_t>(APlace)};
      });
  });
  element_sides::SortBuckets(FRecords, start, ASorted);
  return true;
}

template <class ElementAt>
void TSoilSideLinker::collectSides(std::int32_t ACount, ElementAt AElementAt, bool AUpdate) {
  if (FSoilElements.Count() == 0 || ACount == 0) return;
  // The side table of the first element: its sides and their link-node positions.
  const std::vector<TSideTableEntry> table = sideTable(*AElementAt(0));
  useSideTable(table, AUpdate ? FElements.size() + static_cast<std::size_t>(ACount) : static_cast<std::size_t>(ACount));
  if (!AUpdate) {
    // Every element gives each side of the table: its records are written in place, ranges of elements in parallel.
    const std::size_t sides = table.size();
    const std::size_t base = FRecords.size();
    FRecords.resize(base + static_cast<std::size_t>(ACount) * sides);
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Collect element sides",
        [&](int AFrom, int ATo) {
          for (int i = AFrom; i <= ATo; ++i) {
            const TSoilElem* element = AElementAt(i);
            TSideRecord* record = FRecords.data() + base + static_cast<std::size_t>(i) * sides;
            for (std::size_t place = 0; place < sides; ++place) {
              TLinkKey key;
              element->GetNodeIds(table[place].Indices, key.N1, key.N2, key.N3, key.N4);
              key.Normalize();
              *record++ = {key.N1, key.N2, key.N3,
                           static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(sides) +
                               static_cast<std::uint32_t>(place)};
            }
          }
        },
        ACount, element_sides::CollectedElementsPerRange, tppNormal);
    return;
  }
  // An update: the sides without an active neighbour, each element numbered by its place in FElements.
  FRecords.reserve(FRecords.size() + static_cast<std::size_t>(ACount) * table.size());
  for (std::int32_t i = 0; i < ACount; ++i) {
    TSoilElem* element = AElementAt(i);
    const std::size_t ordinal = FElements.size();
    FElements.push_back(element);
    for (std::size_t place = 0; place < table.size(); ++place) {
      const TSoilElem* neighbour = element->GetAdjacentElement(table[place].Side);
      if (neighbour != nullptr && neighbour->IsActive()) continue;
      TLinkKey key;
      element->GetNodeIds(table[place].Indices, key.N1, key.N2, key.N3, key.N4);
      key.Normalize();
      FRecords.push_back({key.N1, key.N2, key.N3, ElementSideNumber(ordinal, place, table.size())});
    }
  }
}

// Sorts the records by key (in collection order within a key), makes the first
// two of a key neighbours (full build) and leaves a third one out.
void TSoilSideLinker::useSideTable(const std::vector<TSideTableEntry>& ATable, std::size_t AOrdinals) {
  std::vector<TModelComponentType> sides;
  for (const TSideTableEntry& entry : ATable) sides.push_back(entry.Side);
  // One kind of element per mesh: every part collected gives the same table.
  if (!FSides.empty() && sides != FSides) throw EInvalidOperation("The mesh's elements are not all of one kind");
  // The last ordinal's last side must have its number.
  if (AOrdinals > 0 && !sides.empty()) ElementSideNumber(AOrdinals - 1, sides.size() - 1, sides.size());
  FSides = std::move(sides);
}

void TSoilSideLinker::Build(bool AOnlyUpdate) {
  FElements.clear();
  FRecords.clear();
  FSides.clear();
  FUpdate = AOnlyUpdate;
  // The end of the run of records of the key of record AFirst (before ALast).
  const auto keyEnd = [this](std::size_t AFirst, std::size_t ALast) {
    std::size_t end = AFirst + 1;
    const auto key = element_sides::RecordKey(FRecords[AFirst].N1, FRecords[AFirst].N2, FRecords[AFirst].N3);
    while (end < ALast && element_sides::RecordKey(FRecords[end].N1, FRecords[end].N2, FRecords[end].N3) == key) ++end;
    return end;
  };
  // The first two sides of a key become neighbours, bucket by bucket as they are sorted: each element side
  // is written by the one thread that holds its record.
  std::atomic<bool> thirds = false;
  const auto linkSorted = [&](std::size_t AFirst, std::size_t ALast) {
    bool third = false;
    for (std::size_t i = AFirst; i < ALast;) {
      const std::size_t end = keyEnd(i, ALast);
      if (!AOnlyUpdate && end - i >= 2) {
        const TSoilElemSide first = sideOf(FRecords[i]);
        const TSoilElemSide second = sideOf(FRecords[i + 1]);
        first.SoilElem->SetAdjacentElement(first.Side, second.SoilElem);
        second.SoilElem->SetAdjacentElement(second.Side, first.SoilElem);
      }
      third = third || end - i > 2;
      i = end;
    }
    if (third) thirds.store(true, std::memory_order_relaxed);
  };
  const auto elementAt = [this](std::int32_t e) { return FSoilElements.Items(e); };
  if (AOnlyUpdate) {
    if (FClusters != nullptr)
      for (std::int32_t i = 0; i < FClusters->Count(); ++i) {
        const TCluster* cluster = FClusters->Items(i);
        if (!cluster->IsActive()) continue;
        const TSoilElemList& list = cluster->SoilElemList();
        collectSides(
            list.Count(), [&list](std::int32_t e) { return list.Items(e); }, true);
      }
    element_sides::SortRecords(FRecords, linkSorted);
  } else if (!collectSortedSides(FSoilElements.Count(), elementAt, linkSorted)) {
    collectSides(FSoilElements.Count(), elementAt, false);
    element_sides::SortRecords(FRecords, linkSorted);
  }
  if (thirds.load(std::memory_order_relaxed)) {
    // Rare: the third and later sides of a key are logged, in key order, and dropped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < FRecords.size();) {
      const std::size_t end = keyEnd(i, FRecords.size());
      for (std::size_t extra = i + 2; extra < end; ++extra)
        LogInfoFmt("Soil side of element %d is the side of elements %d and %d too; it is not linked.",
                   {sideOf(FRecords[extra]).SoilElem->GlobalID().AsOneBasedIndex(),
                    sideOf(FRecords[i]).SoilElem->GlobalID().AsOneBasedIndex(),
                    sideOf(FRecords[i + 1]).SoilElem->GlobalID().AsOneBasedIndex()});
      for (std::size_t k = i; k < std::min(end, i + 2); ++k) FRecords[kept++] = FRecords[k];
      i = end;
    }
    FRecords.resize(kept);
  }

  if (AOnlyUpdate) {
    registerInterfaces();
    FSoilStructureLink.RemoveWaterLoads();
    linkStructures({TStructureType::fsWDistLoad});
    return;
  }
  linkInterfaces();
  linkStructures({TStructureType::fsPlate, TStructureType::fsPlate2D, TStructureType::fsGeoGrid,
                  TStructureType::fsGeoGrid2D, TStructureType::fsSurfaceDrain, TStructureType::fsEmbeddedPileRow,
                  TStructureType::fsDiscontinuity2D, TStructureType::fsDiscontinuity3D, TStructureType::fsCable2D});
  setInterfacesOfPlates();
  linkStructures({TStructureType::fsWDistLoad});
}

std::pair<const TSoilSideLinker::TSideRecord*, const TSoilSideLinker::TSideRecord*> TSoilSideLinker::find(
    const TLinkKey& AKey) const {
  // Soil sides have at most three link nodes.
  if (AKey.N4 != 0) return {nullptr, nullptr};
  const auto key = element_sides::RecordKey(AKey.N1, AKey.N2, AKey.N3);
  using TKey = decltype(key);
  const auto first = std::lower_bound(FRecords.begin(), FRecords.end(), key, [](const TSideRecord& A, const TKey& K) {
    return element_sides::RecordKey(A.N1, A.N2, A.N3) < K;
  });
  const auto last = std::upper_bound(first, FRecords.end(), key, [](const TKey& K, const TSideRecord& A) {
    return K < element_sides::RecordKey(A.N1, A.N2, A.N3);
  });
  if (first == last) return {nullptr, nullptr};
  return {&*first, &*first + (last - first)};
}

std::vector<TSoilSideLinker::TSoilElemSide> TSoilSideLinker::SoilSidesOf(TLinkKey AKey) const {
  AKey.Normalize();
  std::vector<TSoilElemSide> sides;
  const auto [first, last] = find(AKey);
  for (const TSideRecord* r = first; r != last; ++r) sides.push_back(sideOf(*r));
  return sides;
}

void TSoilSideLinker::linkInterfaces() {
  for (std::int32_t i = 0; i < FStructures.Count(); ++i) {
    TStructure* structure = FStructures.Items(i);
    if (structure->StructureType() != TStructureType::fsInterface) continue;
    auto* interface = dynamic_cast<TStructureInterface*>(structure);
    if (interface == nullptr) continue;
    const auto [first, last] = find(element_sides::LinkNodesKey(*interface, false));
    // An interface on no soil side cannot be linked: it is left as it is.
    if (first == last) continue;
    const TSoilElemSide soil = sideOf(*first);
    FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, interface);
    interface->SetSoilElem(soil.SoilElem);
    interface->SetSoilSide(soil.Side);
    const TLinkKey wall = element_sides::LinkNodesKey(*interface, true);
    const auto existing = FInterfaceLinks.find(wall);
    if (existing != FInterfaceLinks.end()) {
      // Two interfaces back to back: each lies on the soil of the other as well.
      TSoilElem* otherSoil = nullptr;
      TModelComponentType otherSide = TModelComponentType::esNone;
      FSoilStructureLink.GetLinkedSoil(existing->second, otherSoil, otherSide);
      if (otherSoil != nullptr) FSoilStructureLink.AddLink(otherSoil, otherSide, interface);
      FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, existing->second);
      continue;
    }
    FInterfaceLinks.emplace(wall, interface);
    const auto [wallFirst, wallLast] = find(wall);
    if (wallFirst != wallLast) {
      const TSoilElemSide wallSoil = sideOf(*wallFirst);
      FSoilStructureLink.AddLink(wallSoil.SoilElem, wallSoil.Side, interface);
    }
  }
}

void TSoilSideLinker::registerInterfaces() {
  for (std::int32_t i = 0; i < FStructures.Count(); ++i) {
    TStructure* structure = FStructures.Items(i);
    if (structure->StructureType() != TStructureType::fsInterface) continue;
    if (dynamic_cast<TStructureInterface*>(structure) == nullptr) continue;
    FInterfaceLinks[element_sides::LinkNodesKey(*structure, true)] = structure;
  }
}

void TSoilSideLinker::linkStructures(TStructureTypeSet ATypes) {
  for (std::int32_t i = 0; i < FStructures.Count(); ++i) {
    TStructure* structure = FStructures.Items(i);
    if (!ATypes.Contains(structure->StructureType())) continue;
    const TLinkKey key = element_sides::LinkNodesKey(*structure, false);
    TSoilElem* soil1 = nullptr;
    TSoilElem* soil2 = nullptr;
    TModelComponentType side1 = TModelComponentType::esNone;
    TModelComponentType side2 = TModelComponentType::esNone;
    const auto interface = FInterfaceLinks.find(key);
    if (interface != FInterfaceLinks.end()) {
      FSoilStructureLink.GetLinkedSoil(interface->second, soil1, soil2, side1, side2);
    } else {
      const auto [first, last] = find(key);
      if (first != last) {
        std::tie(soil1, side1) = std::pair{sideOf(*first).SoilElem, sideOf(*first).Side};
        if (last - first > 1) std::tie(soil2, side2) = std::pair{sideOf(first[1]).SoilElem, sideOf(first[1]).Side};
      }
    }
    if (soil1 != nullptr) FSoilStructureLink.AddLink(soil1, side1, structure);
    if (soil2 != nullptr) FSoilStructureLink.AddLink(soil2, side2, structure);
  }
}

void TSoilSideLinker::setInterfacesOfPlates() {
  const TStructureTypeSet plates{TStructureType::fsPlate, TStructureType::fsPlate2D, TStructureType::fsGeoGrid,
                                 TStructureType::fsGeoGrid2D};
  for (std::int32_t i = 0; i < FStructures.Count(); ++i) {
    TStructure* structure = FStructures.Items(i);
    if (!plates.Contains(structure->StructureType())) continue;
    TStructure* interface1 = nullptr;
    TStructure* interface2 = nullptr;
    FSoilStructureLink.GetStructureLinkedInterfaces(structure, interface1, interface2);
    for (TStructure* interface : {interface1, interface2})
      if (auto* i2 = dynamic_cast<TStructureInterface*>(interface)) i2->SetStructure(structure);
  }
}

}  // namespace qvx
