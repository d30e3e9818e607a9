/*
 * Computes stress-point coordinates as weighted sums of an element's node coordinates.
 * Constructing a transform checks the mesh dimension, takes the weight table from a process-wide
 * cache guarded by a mutex, and picks a conversion loop for the table's sizes. Convert then only
 * checks its arguments and calls through the stored pointer, without touching the lock. The
 * transform keeps a plain pointer into the cache, so clearing the cache ends the useful life of
 * the transforms built on it.
 */
#include "projectdb/StressPointTransform.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"

namespace qvx {

namespace stress_point_transform {

using TKey = TStressPointTransform::TMeshComponentTypeRec;

// Element type and method share one number: type 3 with method 2 gives 3 * 256 + 2 = 770. Two keys
// with the same hash cost time only, since the map still compares them with operator==.
struct TKeyHash {
  std::size_t operator()(const TKey& AKey) const noexcept {
    return static_cast<std::size_t>(AKey.MeshElementType) << 8 | static_cast<std::size_t>(AKey.IntegrationMethodType);
  }
};

// The tables, filled on demand; entries stay until the cache is cleared.
struct TInterpolationFactorsCache {
  // Guards Tables, both while a table is looked up or filled and while the cache is cleared.
  std::mutex Lock;
  // The tables are held by pointer, so a table keeps its address when the map rehashes; transforms
  // rely on that.
  std::unordered_map<TKey, std::unique_ptr<TInterpolationFactors>, TKeyHash> Tables;
};

// The local static is constructed on the first call, which the language makes thread-safe, so
// there is no dependence on the order in which globals are initialised.
TInterpolationFactorsCache& InterpolationFactorsCache() {
  static TInterpolationFactorsCache cache;
  return cache;
}

std::unique_ptr<TInterpolationFactors> FillInterpolationFactors(const TKey& AKey) {
  auto factors = std::make_unique<TInterpolationFactors>();
  for (const auto& weights : TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(
           AKey.MeshElementType, AKey.IntegrationMethodType))
    factors->AddStressPoint(weights);
  return factors;
}

const TInterpolationFactors* Lookup(const TKey& AKey) {
  auto& cache = InterpolationFactorsCache();
  // The lock is held while a table is being filled. A second thread asking for the same key waits
  // and finds the finished table instead of building another.
  std::lock_guard lock(cache.Lock);
  // operator[] inserts a null pointer for a new key, so null here means that the table has yet to
  // be made.
  auto& entry = cache.Tables[AKey];
  if (!entry) {
    try {
      entry = FillInterpolationFactors(AKey);
    } catch (...) {
      // Takes out the null entry inserted above, so a failed fill leaves nothing behind and a
      // later request tries again. The reference entry is dangling from here on and must not be
      // read.
      cache.Tables.erase(AKey);
      throw;
    }
  }
  return entry.get();
}

[[noreturn]] void RaiseRangeError() { throw ERangeError("Range check error"); }

// The count 2147483647 still passes; 2147483648 raises the range error instead of turning
// negative.
std::int32_t ToInt32(std::uint64_t AValue) {
  if (AValue > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) RaiseRangeError();
  return static_cast<std::int32_t>(AValue);
}

// Most stress points whose sums Convert keeps on the stack at once.
constexpr std::size_t MaxStackPoints = 64;

// The node's position in the coordinates; a node number 0 is a range error.
inline const double* NodeOf(const double* ANodalCoordinates, std::uint64_t ANumber, std::size_t ADimension) {
  if (ANumber == 0) [[unlikely]]
    RaiseRangeError();
  // Numbers start at 1: node 5 of a 3D mesh begins at value (5 - 1) * 3 = 12. The check above
  // keeps 0 from wrapping around in the unsigned subtraction.
  return ANodalCoordinates + (ANumber - 1) * ADimension;
}

// Each node's coordinates are read once and added to every stress point's
// sums (weights node-major), so each sum still runs over the nodes in order.
// Any node and stress-point count.
void ConvertAny(const TInterpolationFactors& AFactors, std::size_t AMeshDimension, const double* ANodalCoordinates,
                const std::uint64_t* ANodalIndices, std::size_t AResultingDimension, double* AOut) {
  const std::size_t nodes = AFactors.NodeCount(), points = AFactors.StressPointCount();
  const double* weights = AFactors.NodeMajorFactors();
  // Three rows suffice because the constructor admits no mesh dimension above 3.
  double sums[3][MaxStackPoints];
  // Larger tables are worked off in blocks: 100 points take one block of 64 and one of 36, and the
  // nodes are walked again for each block.
  for (std::size_t first = 0; first < points; first += MaxStackPoints) {
    const std::size_t count = std::min(MaxStackPoints, points - first);
    // Clears the rows beyond the mesh dimension too: they receive no sums, and the output loop
    // reads them as the zero coordinates.
    for (auto& row : sums) std::fill(row, row + count, 0.0);
    for (std::size_t n = 0; n < nodes; ++n) {
      const double* node = NodeOf(ANodalCoordinates, ANodalIndices[n], AMeshDimension);
      // The stride is the full point count, not the block's: node 2 of a 100-point table in the
      // block starting at 64 reads from weight 2 * 100 + 64 = 264.
      const double* weight = weights + n * points + first;
      for (std::size_t d = 0; d < AMeshDimension; ++d)
        for (std::size_t s = 0; s < count; ++s) sums[d][s] += weight[s] * node[d];
    }
    // Sums lie by coordinate, the output by point, hence the swapped loops. AOut moves on across
    // blocks, so the points stay in sequence.
    for (std::size_t s = 0; s < count; ++s)
      for (std::size_t d = 0; d < AResultingDimension; ++d) *AOut++ = sums[d][s];
  }
}

// The same for N nodes, S stress points and mesh dimension D known when
// compiling: the loops unroll completely (the elements of large meshes).
template <std::size_t N, std::size_t S, std::size_t D>
void ConvertFixed(const TInterpolationFactors& AFactors, std::size_t, const double* ANodalCoordinates,
                  const std::uint64_t* ANodalIndices, std::size_t AResultingDimension, double* AOut) {
  // N and S must equal the table's own counts, because S serves as the stride into the weights
  // below; ConvertFunctionOf ensures this by comparing both.
  const double* weights = AFactors.NodeMajorFactors();
  double sums[D][S] = {};
#pragma GCC unroll 16
  for (std::size_t n = 0; n < N; ++n) {
    const double* node = NodeOf(ANodalCoordinates, ANodalIndices[n], D);
#pragma GCC unroll 3
    for (std::size_t d = 0; d < D; ++d) {
      const double x = node[d];
#pragma GCC unroll 16
      for (std::size_t s = 0; s < S; ++s) sums[d][s] += weights[n * S + s] * x;
    }
  }
  // sums has only D rows here, so the test on d keeps the read inside the array: a 2D mesh with
  // three resulting values yields x, y and 0.
  for (std::size_t s = 0; s < S; ++s)
    for (std::size_t d = 0; d < AResultingDimension; ++d) *AOut++ = d < D ? sums[d][s] : 0.0;
}

using TConvertFunction = void (*)(const TInterpolationFactors&, std::size_t, const double*, const std::uint64_t*,
                                  std::size_t, double*);

struct TFixedConvert {
  std::size_t Nodes, Points, Dimension;
  TConvertFunction Function;
};

// The soil elements (10-node tetrahedra, 6- and 15-node triangles) and the
// 3-node beams and 6-node plates, in 2D and 3D meshes.
constexpr TFixedConvert FixedConverts[] = {
    {10, 4, 3, &ConvertFixed<10, 4, 3>}, {6, 3, 2, &ConvertFixed<6, 3, 2>}, {15, 12, 2, &ConvertFixed<15, 12, 2>},
    {6, 3, 3, &ConvertFixed<6, 3, 3>},   {3, 2, 2, &ConvertFixed<3, 2, 2>}, {3, 2, 3, &ConvertFixed<3, 2, 3>},
};

// Sizes must match in all three numbers: 15 nodes with 12 points has a fixed loop in 2D, but in a
// 3D mesh it falls through to ConvertAny.
TConvertFunction ConvertFunctionOf(const TInterpolationFactors& AFactors, std::size_t AMeshDimension) {
  for (const auto& fixed : FixedConverts)
    if (fixed.Nodes == AFactors.NodeCount() && fixed.Points == AFactors.StressPointCount() &&
        fixed.Dimension == AMeshDimension)
      return fixed.Function;
  return &ConvertAny;
}

}  // namespace stress_point_transform

TStressPointTransform::TStressPointTransform(std::int32_t AMeshDimension,
                                             const TFMOMeshComponentType& AMeshComponentType)
    : FMeshDimension(AMeshDimension) {
  // Checked before the lookup, so a bad dimension makes no table; the fixed row count of the sums
  // in ConvertAny depends on this range.
  if (AMeshDimension < 1 || AMeshDimension > 3) stress_point_transform::RaiseRangeError();
  FInterpolationFactors = stress_point_transform::Lookup(
      TMeshComponentTypeRec::Create(AMeshComponentType.MeshElementType(), AMeshComponentType.IntegrationMethodType()));
  FConvert =
      stress_point_transform::ConvertFunctionOf(*FInterpolationFactors, static_cast<std::size_t>(AMeshDimension));
}

std::int32_t TStressPointTransform::NodeCount() const {
  return stress_point_transform::ToInt32(FInterpolationFactors->NodeCount());
}

std::int32_t TStressPointTransform::StressPointCount() const {
  return stress_point_transform::ToInt32(FInterpolationFactors->StressPointCount());
}

void TStressPointTransform::Convert(const double* ANodalCoordinates, const std::uint64_t* ANodalIndices,
                                    std::int32_t AResultingDimension, double* AStressPointCoordinates) const {
  const TInterpolationFactors& factors = *FInterpolationFactors;
  // An empty table returns before the resulting dimension is checked, so no pointer is read and no
  // range error is raised.
  if (factors.NodeCount() == 0 && factors.StressPointCount() == 0) return;
  if (AResultingDimension < 1 || AResultingDimension > 3) stress_point_transform::RaiseRangeError();
  FConvert(factors, static_cast<std::size_t>(FMeshDimension), ANodalCoordinates, ANodalIndices,
           static_cast<std::size_t>(AResultingDimension), AStressPointCoordinates);
}

// Convert reads its table without this lock, so no conversion may be running on another thread
// when the tables are freed.
void ClearInterpolationFactorsCache() {
  auto& cache = stress_point_transform::InterpolationFactorsCache();
  std::lock_guard lock(cache.Lock);
  cache.Tables.clear();
}

}  // namespace qvx
