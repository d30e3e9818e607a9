// For one element type and integration method, the weight of every element
// node at every stress point (the shape-function values at the integration
// points), as one flat table: the weight of node n at stress point s lies at
// s × NodeCount + n.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EInterpolationFactors, Exception);

class TInterpolationFactors : public TObject {
public:
  std::string ClassName() const override { return "TInterpolationFactors"; }

  // Appends one stress point with one weight per node, in the element's node
  // order. The first point fixes the node count; a point with another count
  // raises EInterpolationFactors "Invalid setup- All stress points must have an
  // equal amount of node contributions" and changes nothing. Weights that do
  // not sum to 1 within 1e-8 raise "Invalid setup- Node contribution count
  // summed is not 1.0" and add no point.
  void AddStressPoint(std::span<const double> ANodeWeights);

  // The weight of node ANodeIndex at stress point AStressPointIndex; ERangeError
  // past the table.
  double GetFactor(std::uint64_t ANodeIndex, std::uint64_t AStressPointIndex) const;

  // Number of nodes that contribute to each stress point; 0 before the first point.
  std::uint64_t NodeCount() const { return FNodeCount; }
  std::uint64_t StressPointCount() const { return FStressPointCount; }
  // The table, StressPointCount × NodeCount weights, stress-point major.
  const double* Factors() const { return FFactors.data(); }
  // The same weights node-major: the weight of node n at stress point s lies at
  // n × StressPointCount + s.
  const double* NodeMajorFactors() const { return FNodeMajorFactors.data(); }

private:
  std::uint64_t FNodeCount = 0;
  std::uint64_t FStressPointCount = 0;
  std::vector<double> FFactors;
  std::vector<double> FNodeMajorFactors;
};

}  // namespace qvx
