/*
 * Sorts values into equal-width buckets by scaling and truncating, and builds on that a search for
 * stored points within a tolerance. FindOrAddPoint first runs FindPoint and, only on a miss, has
 * GetBucket make the table if needed and AddPoint append the entry. Storing and searching share
 * the index and slice calculations, so a change to either must serve both.
 */
#include "core/StaticHash.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

namespace qvx {

TStaticHash::~TStaticHash() {
  FIDList.reset();
  FHashList.reset();
}

// The new list is filled completely before it replaces the old one, so a failed allocation leaves
// the previous children in place. The children share one range because they divide another
// dimension.
void TStaticHash::CreateChildren(int ACount, double AChildMinValue, double AChildMaxValue) {
  auto list = std::make_unique<TStaticHashList>();
  for (int i = 0; i < ACount; ++i) list->Add(std::make_unique<TStaticHash>(AChildMinValue, AChildMaxValue));
  FHashList = std::move(list);
}

void TStaticHash::CreateIDList() { FIDList = std::make_unique<TIDList>(true); }

int TStaticHash::BucketIndex(double AValue, double AMinValue, double AMaxValue, int ACount) {
  // With range 0 to 50 and 100 buckets, 12.3 gives q = 24.6 and so bucket 24.
  const double q = ACount * (AValue - AMinValue) / (AMaxValue - AMinValue);
  if (!(q > 0)) return 0;  // below the range, NaN, and an empty range's start
  // Must precede the cast: converting a double too large for int is undefined. Infinity, from a
  // value above an empty range, ends here too.
  if (q >= ACount) return ACount - 1;
  return static_cast<int>(q);
}

TStaticHash* TStaticHash::GetHash(double AValue) const {
  if (!FHashList || FHashList->IsEmpty()) lists_detail::RaiseArgumentOutOfRange();
  return FHashList->GetItems(BucketIndex(AValue, FMinValue, FMaxValue, FHashList->Count()));
}

void TPointHashBucket::Grow() {
  const std::int32_t capacity = FCapacity == 0 ? 4 : FCapacity * 2;
  // A null FEntries makes realloc allocate afresh. On failure the old block stays valid and
  // FEntries still points to it, so the bucket keeps its entries. Entries are moved bytewise, so
  // TEntry must stay trivially copyable.
  void* block = std::realloc(static_cast<void*>(FEntries), sizeof(TEntry) * static_cast<std::size_t>(capacity));
  if (!block) throw std::bad_alloc();
  FEntries = static_cast<TEntry*>(block);
  FCapacity = capacity;
}

void TPointHashBucket::AddPoint(std::int32_t AID, const TVector3d& APoint, std::uint64_t ASlices) {
  // Growing first means a failed allocation changes neither the slice mask nor the count.
  if (FCount == FCapacity) Grow();
  FSlices |= ASlices;
  new (&FEntries[FCount]) TEntry{APoint, AID};
  ++FCount;
}

TQvxPointHash::TQvxPointHash(double AMinX, double AMaxX, double AMinY, double AMaxY, double AMinZ, double AMaxZ)
    : FMinX(AMinX),
      FMaxX(AMaxX),
      FMinY(AMinY),
      FMaxY(AMaxY),
      FMinZ(AMinZ),
      FMaxZ(AMaxZ),
      FSliceScale(64.0 * XBucketCount / (AMaxX - AMinX)) {}

// Example: X range 0 to 50 gives 128 slices per unit. For AX = 12.3 in bucket 24 with tolerance
// 0.01, base is 1536, lo 37.12 and hi 39.68, so bits 37 to 39 are set.
std::uint64_t TQvxPointHash::SlicesOf(double AX, int AXBucket, double ATolerance) const {
  // Outside the range, in an empty range, or for values that are no number: all
  // slices, which only means the bucket is always searched.
  const double base = AXBucket * 64.0;
  const double lo = (AX - ATolerance - FMinX) * FSliceScale - base;
  const double hi = (AX + ATolerance - FMinX) * FSliceScale - base;
  if (!(lo >= 0.0 && hi < 64.0 && lo <= hi)) return ~std::uint64_t{0};
  const int first = static_cast<int>(lo), last = static_cast<int>(hi);
  const int n = last - first + 1;
  // All 64 slices are a separate case because shifting a 64-bit value by 64 is undefined.
  return (n >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << n) - 1)) << first;
}

void TQvxPointHash::TBucketTableFree::operator()(TPointHashBucket* ABuckets) const noexcept {
  for (int i = 0; i < BucketCount; ++i) ABuckets[i].Release();
  std::free(ABuckets);
}

TPointHashBucket& TQvxPointHash::GetBucket(double AX, double AY, double AZ) {
  if (!FBuckets) {
    // An all-zero header is an empty bucket; calloc hands out zero pages lazily.
    static_assert(std::is_trivially_default_constructible_v<TPointHashBucket> &&
                  std::is_trivially_destructible_v<TPointHashBucket>);
    // The table comes from calloc, so the deleter must use free, not delete[].
    FBuckets.reset(static_cast<TPointHashBucket*>(std::calloc(BucketCount, sizeof(TPointHashBucket))));
    if (!FBuckets) throw std::bad_alloc();
  }
  return FBuckets[BucketIndex(AX, AY, AZ)];
}

const TPointHashBucket* TQvxPointHash::FindBucket(double AX, double AY, double AZ) const {
  return Bucket(IndexX(AX), IndexY(AY), IndexZ(AZ));
}

int TQvxPointHash::UsedBucketCount() const {
  int n = 0;
  if (FBuckets)
    for (int i = 0; i < BucketCount; ++i) n += FBuckets[i].Count() > 0;
  return n;
}

// Returns the first match in storing order, not the nearest. Entries with NaN coordinates never
// match, since comparisons with NaN are false.
int TQvxPointHash::FindIn(const TPointHashBucket& ABucket, const TVector3d& APoint, double ATolerance,
                          std::uint64_t ASlices) {
  const int n = ABucket.Count();
  if (n == 0 || (ABucket.Slices() & ASlices) == 0) return -1;
  const auto* entries = ABucket.Entries();
  for (int i = 0; i < n; ++i) {
    const auto& e = entries[i];
    if (std::fabs(e.Point[0] - APoint[0]) <= ATolerance && std::fabs(e.Point[1] - APoint[1]) <= ATolerance &&
        std::fabs(e.Point[2] - APoint[2]) <= ATolerance)
      return e.ID;
  }
  return -1;
}

int TQvxPointHash::FindPoint(const TVector3d& APoint, double ATolerance) const {
  if (!FBuckets) return -1;
  const int ix = IndexX(APoint[0]), iy = IndexY(APoint[1]), iz = IndexZ(APoint[2]);
  const int own = FindIn(*Bucket(ix, iy, iz), APoint, ATolerance, SlicesOf(APoint[0], ix, ATolerance));
  if (own >= 0) return own;
  // Near a boundary the tolerance reaches into other buckets: with X buckets 0.5 wide from 0,
  // 12.499 lies in bucket 24, but tolerance 0.01 gives x0 = 24 and x1 = 25.
  const int x0 = IndexX(APoint[0] - ATolerance), x1 = IndexX(APoint[0] + ATolerance);
  const int y0 = IndexY(APoint[1] - ATolerance), y1 = IndexY(APoint[1] + ATolerance);
  const int z0 = IndexZ(APoint[2] - ATolerance), z1 = IndexZ(APoint[2] + ATolerance);
  if (x0 == x1 && y0 == y1 && z0 == z1) return -1;
  for (int x = x0; x <= x1; ++x) {
    // Slices are counted from the start of each X bucket, so the mask is computed anew for each x.
    const std::uint64_t slices = SlicesOf(APoint[0], x, ATolerance);
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z) {
        if (x == ix && y == iy && z == iz) continue;
        const int id = FindIn(*Bucket(x, y, z), APoint, ATolerance, slices);
        if (id >= 0) return id;
      }
  }
  return -1;
}

// AID must not be negative, because a negative result counts as a miss. Matching is against stored
// points only: with tolerance 0.1, X values 0, 0.08 and 0.16 in turn store the first, reuse its
// identifier for the second and store the third.
int TQvxPointHash::FindOrAddPoint(const TVector3d& APoint, std::int32_t AID, double ATolerance) {
  const int found = FindPoint(APoint, ATolerance);
  if (found >= 0) return found;
  const int ix = IndexX(APoint[0]);
  GetBucket(APoint[0], APoint[1], APoint[2]).AddPoint(AID, APoint, SlicesOf(APoint[0], ix, ATolerance));
  return AID;
}

}  // namespace qvx
