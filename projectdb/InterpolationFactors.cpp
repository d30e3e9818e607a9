/*
 * Collects node weights point by point into a table ordered by stress point and rebuilds a second,
 * node-ordered copy after each accepted point.
 */
#include "projectdb/InterpolationFactors.h"

#include <cmath>

namespace qvx {

namespace interpolation_factors {

// The weights of one stress point sum to 1 within this.
constexpr double WeightSumTolerance = 1e-8;

}  // namespace interpolation_factors

void TInterpolationFactors::AddStressPoint(std::span<const double> ANodeWeights) {
  if (FNodeCount == 0) FNodeCount = ANodeWeights.size();
  else if (ANodeWeights.size() != FNodeCount)
    throw EInterpolationFactors("Invalid setup- All stress points must have an equal amount of node contributions");
  // The table grows before the sum check and the count rises only after it, so a refused point's
  // weights lie past the counted rows, where the next accepted point overwrites them.
  FFactors.resize((FStressPointCount + 1) * FNodeCount);
  double sum = 0.0;
  for (std::uint64_t n = 0; n < FNodeCount; ++n) {
    FFactors[FStressPointCount * FNodeCount + n] = ANodeWeights[n];
    sum += ANodeWeights[n];
  }
  // A NaN weight fails as well.
  if (!(std::fabs(sum - 1.0) <= interpolation_factors::WeightSumTolerance))
    throw EInterpolationFactors("Invalid setup- Node contribution count summed is not 1.0");
  ++FStressPointCount;
  // A node-major place depends on the number of points: weight of node 1 at point 0 moves from 1
  // to 2 when a second point comes.
  FNodeMajorFactors.resize(FFactors.size());
  for (std::uint64_t s = 0; s < FStressPointCount; ++s)
    for (std::uint64_t n = 0; n < FNodeCount; ++n)
      FNodeMajorFactors[n * FStressPointCount + s] = FFactors[s * FNodeCount + n];
}

double TInterpolationFactors::GetFactor(std::uint64_t ANodeIndex, std::uint64_t AStressPointIndex) const {
  if (ANodeIndex >= FNodeCount || AStressPointIndex >= FStressPointCount) throw ERangeError("Range check error");
  return FFactors[AStressPointIndex * FNodeCount + ANodeIndex];
}

}  // namespace qvx
