// A k-d tree over points with a fixed number of coordinates, each stored point
// (a leaf) carrying a value that a caller-supplied initialiser makes when the
// leaf is made.
//
// The points of a bulk load go into a static k-d index (nanoflann) for the
// range search; a hash of the exact coordinates beside it answers Find and
// holds the points inserted one by one, which the range search scans directly
// (callers insert few of them). Exactly equal points are stored once: a bulk
// load keeps the first of each group of coinciding points.
#pragma once

#include <nanoflann.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

class TKDimensionalTree_Abstract : public TObject {
public:
  explicit TKDimensionalTree_Abstract(std::int32_t ANrDimensions) : FNrDimensions(ANrDimensions) {}
  std::string ClassName() const override { return "TKDimensionalTree_Abstract"; }
  std::int32_t NrDimensions() const { return FNrDimensions; }

protected:
  std::int32_t FNrDimensions;
};

namespace kd_tree_detail {

// Whether a distance counts as within the radius: up to the radius plus
// max(1e-12 · min(|distance|, |radius|), 1e-12).
inline bool WithinRadius(double ADistance, double ARadius) {
  if (ADistance <= ARadius) return true;
  const double tolerance = std::max(1e-12 * std::min(std::fabs(ADistance), std::fabs(ARadius)), 1e-12);
  return ADistance - ARadius <= tolerance;
}

// The search radius handed to the index: wide enough to meet every point the
// tolerance test keeps.
inline double SearchRadius(double ARadius) { return ARadius * (1.0 + 1e-12) + 1e-12; }

inline std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// A hash of coordinates that agrees with exact comparison (0.0 and -0.0 alike).
inline std::uint64_t HashCoordinates(const double* APoint, std::int32_t ACount) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (std::int32_t i = 0; i < ACount; ++i) {
    const double c = APoint[i] == 0.0 ? 0.0 : APoint[i];
    h = MixBits(h ^ std::bit_cast<std::uint64_t>(c)) + static_cast<std::uint64_t>(i);
  }
  return h;
}

}  // namespace kd_tree_detail

template <typename T>
class TKDimensionalTree : public TKDimensionalTree_Abstract {
public:
  // A stored point as the initialiser sees it: its number in the tree (the
  // leaf's identity, the same for the life of the tree) and its coordinates.
  class TTreeLeaf {
  public:
    TTreeLeaf(const TKDimensionalTree& ATree, std::int32_t ALeafNumber) : FTree(ATree), FLeafNumber(ALeafNumber) {}
    std::int32_t LeafNumber() const { return FLeafNumber; }
    // Coordinate AIndex of the leaf's point (ERangeError outside 0 .. NrDimensions - 1).
    double GetPointComponent(std::int32_t AIndex) const {
      if (AIndex < 0 || AIndex >= FTree.FNrDimensions) throw ERangeError("Range check error");
      return FTree.FPoints[static_cast<std::size_t>(FLeafNumber) * FTree.FNrDimensions + AIndex];
    }

  private:
    const TKDimensionalTree& FTree;
    std::int32_t FLeafNumber;
  };

  // Makes a leaf's value from the new leaf and the point's number in the array
  // of its AddRange, or -1 for a point inserted by Find.
  using TInitializeLeafValueProcRef = std::function<T(const TTreeLeaf& ALeaf, std::int32_t APointIndex)>;

  explicit TKDimensionalTree(std::int32_t ANrDimensions, TInitializeLeafValueProcRef AInitializeLeafValueProcRef = {})
      : TKDimensionalTree_Abstract(ANrDimensions), FInitializeLeafValueProcRef(std::move(AInitializeLeafValueProcRef)) {
    if (ANrDimensions < 1) throw EArgumentOutOfRangeException("A k-d tree needs at least one dimension");
  }
  TKDimensionalTree(const TKDimensionalTree&) = delete;
  TKDimensionalTree& operator=(const TKDimensionalTree&) = delete;
  std::string ClassName() const override { return "TKDimensionalTree"; }

  const TInitializeLeafValueProcRef& InitializeLeafValueProcRef() const { return FInitializeLeafValueProcRef; }
  // The number of stored points.
  std::int32_t LeafCount() const { return static_cast<std::int32_t>(FValues.size()); }

  // Adds the points of a flat coordinate array (NrDimensions per point). Every
  // point keeps its number in the array for the initialiser, also a lone one.
  void AddRange(const std::vector<double>& APoints) { AddRange(APoints.data(), APoints.size()); }
  void AddRange(const double* APoints, std::size_t ACount) {
    if (ACount % static_cast<std::size_t>(FNrDimensions) != 0)
      throw Exception("AddRange(): Invalid point coordinates supplied");
    const std::size_t n = ACount / static_cast<std::size_t>(FNrDimensions);
    if (n == 0) return;
    if (n > static_cast<std::size_t>(INT32_MAX) - FValues.size())
      throw EArgumentOutOfRangeException("AddRange(): too many points");
    FPoints.reserve(FPoints.size() + ACount);
    FValues.reserve(FValues.size() + n);
    ReserveHash(FValues.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
      const double* p = APoints + i * static_cast<std::size_t>(FNrDimensions);
      if (HasNaN(p)) continue;  // a point that equals nothing cannot be stored
      std::uint32_t& slot = HashSlot(p);
      if (slot != kEmpty) continue;  // coincides with a stored point: the first one stays
      slot = static_cast<std::uint32_t>(FValues.size());
      NewLeaf(p, static_cast<std::int32_t>(i));
    }
    RebuildIndex();
  }

  // Looks up a point by its exact coordinates (NrDimensions of them).
  // Found: AResult is the leaf's value. Not found: with AAddIfNotFound the
  // point is stored (its value from the initialiser with -1) and AResult is
  // that value; otherwise AResult is T() and the answer false. A point with a
  // NaN coordinate equals nothing and is never stored.
  bool Find(const std::vector<double>& APoint, bool AAddIfNotFound, T& AResult) {
    CheckPointSize(APoint.size());
    const double* p = APoint.data();
    if (HasNaN(p)) {
      AResult = T();
      return false;
    }
    if (AAddIfNotFound) ReserveHash(FValues.size() + 1);
    if (FSlots.empty()) {
      AResult = T();
      return false;
    }
    std::uint32_t& slot = HashSlot(p);
    if (slot != kEmpty) {
      AResult = FValues[slot];
      return true;
    }
    if (!AAddIfNotFound) {
      AResult = T();
      return false;
    }
    slot = static_cast<std::uint32_t>(FValues.size());
    NewLeaf(p, -1);
    AResult = FValues.back();
    return true;
  }

  // Appends to AResults the values of all stored points within AMaxDistance of
  // APoint (see kd_tree_detail::WithinRadius), in no particular order, and
  // answers whether there was one. A query of more than four coordinates, or
  // of another count than NrDimensions, raises ERangeError.
  bool FindNearest(const std::vector<double>& APoint, double AMaxDistance, std::vector<T>& AResults) const {
    if (APoint.size() > 4) throw ERangeError("Range check error");
    CheckPointSize(APoint.size());
    const std::size_t before = AResults.size();
    if (!(AMaxDistance >= 0.0) || HasNaN(APoint.data())) return false;
    const double* p = APoint.data();
    const double r = kd_tree_detail::SearchRadius(AMaxDistance);
    TCollector collector{*this, AMaxDistance, r * r, AResults};
    const nanoflann::SearchParams params(32, 0.0F, false);
    if (FIndex3) FIndex3->findNeighbors(collector, p, params);
    if (FIndexN) FIndexN->findNeighbors(collector, p, params);
    for (std::uint32_t leaf = FIndexedCount; leaf < FValues.size(); ++leaf)
      if (kd_tree_detail::WithinRadius(Distance(p, leaf), AMaxDistance)) AResults.push_back(FValues[leaf]);
    return AResults.size() > before;
  }

  // The dataset interface of the index: the points of the last bulk load.
  std::size_t kdtree_get_point_count() const { return FIndexedCount; }
  double kdtree_get_pt(std::size_t AIndex, std::size_t ADimension) const {
    return FPoints[AIndex * static_cast<std::size_t>(FNrDimensions) + ADimension];
  }
  template <class TBox>
  bool kdtree_get_bbox(TBox&) const {
    return false;
  }

private:
  using TDistance = nanoflann::L2_Simple_Adaptor<double, TKDimensionalTree, double, std::uint32_t>;
  // Three dimensions, the common case, with a fixed dimension count (no
  // allocation per search); any other count with a dynamic one.
  using TIndex3 = nanoflann::KDTreeSingleIndexAdaptor<TDistance, TKDimensionalTree, 3, std::uint32_t>;
  using TIndexN = nanoflann::KDTreeSingleIndexAdaptor<TDistance, TKDimensionalTree, -1, std::uint32_t>;

  // The index's result set: appends the values of the points the tolerance
  // test keeps as the search meets them. ASquaredDistance is the index's sum
  // of squared coordinate differences.
  struct TCollector {
    const TKDimensionalTree& Tree;
    double Radius;
    double SearchRadiusSquared;
    std::vector<T>& Results;
    bool full() const { return true; }
    double worstDist() const { return SearchRadiusSquared; }
    bool addPoint(double ASquaredDistance, std::uint32_t ALeaf) {
      if (kd_tree_detail::WithinRadius(std::sqrt(ASquaredDistance), Radius)) Results.push_back(Tree.FValues[ALeaf]);
      return true;
    }
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  void CheckPointSize(std::size_t ASize) const {
    if (ASize != static_cast<std::size_t>(FNrDimensions)) throw ERangeError("Range check error");
  }
  bool HasNaN(const double* APoint) const {
    for (std::int32_t i = 0; i < FNrDimensions; ++i)
      if (std::isnan(APoint[i])) return true;
    return false;
  }
  const double* PointOf(std::uint32_t ALeaf) const {
    return FPoints.data() + static_cast<std::size_t>(ALeaf) * FNrDimensions;
  }
  double Distance(const double* APoint, std::uint32_t ALeaf) const {
    const double* q = PointOf(ALeaf);
    double sum = 0.0;
    for (std::int32_t i = 0; i < FNrDimensions; ++i) sum += (APoint[i] - q[i]) * (APoint[i] - q[i]);
    return std::sqrt(sum);
  }

  void NewLeaf(const double* APoint, std::int32_t APointIndex) {
    FPoints.insert(FPoints.end(), APoint, APoint + FNrDimensions);
    const auto number = static_cast<std::int32_t>(FValues.size());
    FValues.emplace_back();
    if (FInitializeLeafValueProcRef)
      FValues.back() = FInitializeLeafValueProcRef(TTreeLeaf(*this, number), APointIndex);
  }

  void RebuildIndex() {
    FIndex3.reset();
    FIndexN.reset();
    FIndexedCount = static_cast<std::uint32_t>(FValues.size());
    if (FIndexedCount == 0) return;
    const nanoflann::KDTreeSingleIndexAdaptorParams params(10);
    if (FNrDimensions == 3) FIndex3 = std::make_unique<TIndex3>(3, *this, params);
    else FIndexN = std::make_unique<TIndexN>(FNrDimensions, *this, params);
  }

  // Open addressing over leaf numbers, at most half full.
  void ReserveHash(std::size_t ACount) {
    if (ACount * 2 <= FSlots.size()) return;
    std::size_t size = 16;
    while (size < ACount * 2) size *= 2;
    FSlots.assign(size, kEmpty);
    for (std::uint32_t leaf = 0; leaf < FValues.size(); ++leaf) HashSlot(PointOf(leaf)) = leaf;
  }
  // The slot of the point: the one holding its leaf, else the empty one where it belongs.
  std::uint32_t& HashSlot(const double* APoint) {
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = kd_tree_detail::HashCoordinates(APoint, FNrDimensions) & mask;
    while (true) {
      std::uint32_t& slot = FSlots[i];
      if (slot == kEmpty || Equal(PointOf(slot), APoint)) return slot;
      i = (i + 1) & mask;
    }
  }
  bool Equal(const double* A, const double* B) const {
    for (std::int32_t i = 0; i < FNrDimensions; ++i)
      if (!(A[i] == B[i])) return false;
    return true;
  }

  TInitializeLeafValueProcRef FInitializeLeafValueProcRef;
  std::vector<double> FPoints;  // NrDimensions per leaf, in leaf order
  std::vector<T> FValues;       // per leaf
  std::vector<std::uint32_t> FSlots;
  std::uint32_t FIndexedCount = 0;  // leaves 0 .. FIndexedCount - 1 are in the index
  std::unique_ptr<TIndex3> FIndex3;
  std::unique_ptr<TIndexN> FIndexN;
};

}  // namespace qvx
