// A fixed grid of buckets over a value range, nested per dimension (TStaticHash),
// and the grid of the point hash (TQvxPointHash), whose buckets hold point
// identifiers: a caller finds the identifiers of the points stored near a new
// point without comparing it with all of them. The grids are laid out once for a
// known range and never rebalanced.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/IDList.h"
#include "core/QvxVectorTypes.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TStaticHash;

// The child buckets of a level, in ascending order of their ranges; owns them.
class TStaticHashList : public TObjectList<TStaticHash> {
public:
  TStaticHash* GetItems(int Index) const { return Items(Index); }
  void SetItems(int Index, TStaticHash* Value) { SetItem(Index, Value); }
};

class TStaticHash : public TObject {
public:
  TStaticHash(double AMinValue, double AMaxValue) : FMinValue(AMinValue), FMaxValue(AMaxValue) {}
  ~TStaticHash() override;
  std::string ClassName() const override { return "TStaticHash"; }

  // Replaces the children by ACount new buckets over [AChildMinValue, AChildMaxValue]
  // (the range the child divides in the next dimension).
  void CreateChildren(int ACount, double AChildMinValue, double AChildMaxValue);
  // Replaces the identifier list by a new empty owning one.
  void CreateIDList();
  // The child bucket that contains AValue; a level without children raises the
  // list's index error.
  TStaticHash* GetHash(double AValue) const;
  // The child index of AValue: trunc(N × (AValue − min) / (max − min)) clamped to
  // 0..N − 1. Values below the range (and NaN, and every value of an empty range at
  // its start) fall into the first bucket, values at or above its end into the last.
  static int BucketIndex(double AValue, double AMinValue, double AMaxValue, int ACount);

  TIDList* IDList() const { return FIDList.get(); }
  TStaticHashList* HashList() const { return FHashList.get(); }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }

private:
  double FMinValue = 0.0;
  double FMaxValue = 0.0;
  std::unique_ptr<TIDList> FIDList;
  std::unique_ptr<TStaticHashList> FHashList;
};

// The identifiers stored in one bucket of the point hash, each with the point it
// was stored for (not-a-number coordinates when stored by identifier alone), side
// by side, so that a search reads them in one sequential pass.
class TPointHashBucket {
public:
  struct TEntry {
    TVector3d Point;
    std::int32_t ID;
  };
  // Trivial to make and to destroy, so that a zeroed table is a table of empty
  // buckets; the hash releases their storage.
  TPointHashBucket() = default;
  TPointHashBucket(const TPointHashBucket&) = delete;
  TPointHashBucket& operator=(const TPointHashBucket&) = delete;
  void Release() {
    std::free(FEntries);
    FEntries = nullptr;
    FCount = FCapacity = 0;
    FSlices = 0;
  }

  int Count() const { return FCount; }
  std::int32_t ID(int Index) const { return FEntries[Index].ID; }
  const TVector3d& Point(int Index) const { return FEntries[Index].Point; }
  const TEntry* Entries() const { return FEntries; }
  void AddID(std::int32_t AID) { AddPoint(AID, {NAN, NAN, NAN}, 0); }
  // ASlices: the bits of the X slices the point lies in (see TQvxPointHash), so that a
  // search for a point in none of them skips the bucket's storage; all by default.
  void AddPoint(std::int32_t AID, const TVector3d& APoint, std::uint64_t ASlices = ~std::uint64_t{0});
  std::uint64_t Slices() const { return FSlices; }

private:
  void Grow();
  TEntry* FEntries;
  std::int32_t FCount;
  std::int32_t FCapacity;
  std::uint64_t FSlices;
};

// The point hash: 100 X buckets over [AMinX, AMaxX], each divided into 10 Y buckets
// over [AMinY, AMaxY], each into 100 Z buckets over [AMinZ, AMaxZ], each bucket
// placed as TStaticHash's GetHash places a value. The 100 000 buckets are held in
// one flat table of empty headers, made on the first store (zero pages, so buckets
// never touched cost no memory); a bucket's storage is made when it gets its first
// identifier. Each bucket also notes which of 64 slices of its X range hold points,
// so that most searches for a point not yet stored end without reading the bucket.
class TQvxPointHash {
public:
  static constexpr int XBucketCount = 100;
  static constexpr int YBucketCount = 10;
  static constexpr int ZBucketCount = 100;
  static constexpr int BucketCount = XBucketCount * YBucketCount * ZBucketCount;

  TQvxPointHash(double AMinX, double AMaxX, double AMinY, double AMaxY, double AMinZ, double AMaxZ);
  TQvxPointHash(const TQvxPointHash&) = delete;
  TQvxPointHash& operator=(const TQvxPointHash&) = delete;

  // The bucket of a point (the table is made on first use).
  TPointHashBucket& GetBucket(double AX, double AY, double AZ);
  // The bucket of a point, or null when nothing was ever stored.
  const TPointHashBucket* FindBucket(double AX, double AY, double AZ) const;
  // The bucket's index in the table: (ix × 10 + iy) × 100 + iz.
  int BucketIndex(double AX, double AY, double AZ) const {
    return (IndexX(AX) * YBucketCount + IndexY(AY)) * ZBucketCount + IndexZ(AZ);
  }

  // The identifier of a stored point equal to APoint within ATolerance per coordinate
  // (bounds included), or -1. Its own bucket is searched first, then the neighbouring
  // buckets that lie within ATolerance, so that equal points on both sides of a
  // bucket boundary find each other.
  int FindPoint(const TVector3d& APoint, double ATolerance) const;
  // The identifier of a stored point equal to APoint, or AID after storing APoint under it.
  int FindOrAddPoint(const TVector3d& APoint, std::int32_t AID, double ATolerance);

  // How many buckets hold identifiers; whether the table of buckets has been made.
  int UsedBucketCount() const;
  bool TableAllocated() const { return FBuckets != nullptr; }

private:
  int IndexX(double v) const { return TStaticHash::BucketIndex(v, FMinX, FMaxX, XBucketCount); }
  int IndexY(double v) const { return TStaticHash::BucketIndex(v, FMinY, FMaxY, YBucketCount); }
  int IndexZ(double v) const { return TStaticHash::BucketIndex(v, FMinZ, FMaxZ, ZBucketCount); }
  const TPointHashBucket* Bucket(int ix, int iy, int iz) const {
    return FBuckets ? &FBuckets[(ix * YBucketCount + iy) * ZBucketCount + iz] : nullptr;
  }
  static int FindIn(const TPointHashBucket& ABucket, const TVector3d& APoint, double ATolerance, std::uint64_t ASlices);
  // Each X bucket is cut into 64 slices; a point covers the slices within ATolerance
  // of it (one, or two at a slice boundary). A bucket records the slices of its points.
  std::uint64_t SlicesOf(double AX, int AXBucket, double ATolerance) const;

  // Releases the buckets' storage, then the table.
  struct TBucketTableFree {
    void operator()(TPointHashBucket* ABuckets) const noexcept;
  };

  double FMinX, FMaxX, FMinY, FMaxY, FMinZ, FMaxZ;
  double FSliceScale;                                              // slices per unit of X
  std::unique_ptr<TPointHashBucket[], TBucketTableFree> FBuckets;  // BucketCount headers from calloc
};

}  // namespace qvx
