/*
 * Answers element-topology questions by forwarding them to one shared wrapper, which is made on
 * first use under a lock. Counts and coordinates pass through nearly unchanged, while the middle
 * nodes come from a fixed table. The weight vectors are worked out by probing the library's
 * interpolation one node at a time. Finalizing drops the wrapper and then unloads the library
 * behind it.
 */
#include "projectdb/FEToolboxUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "runtime/Format.h"

namespace qvx {

namespace fe_toolbox_utils {

using namespace TProjectDB;

// The shape-function values of a point sum to 1 within this.
constexpr double WeightSumTolerance = 1e-8;

struct TState {
  std::mutex Lock;
  std::unique_ptr<TFEToolboxWrapper> Wrapper;
};

TState& State() {
  static TState state;
  return state;
}

}  // namespace fe_toolbox_utils

const TFEToolboxWrapper& TFEToolboxUtils::Wrapper() {
  auto& s = fe_toolbox_utils::State();
  std::lock_guard lock(s.Lock);
  if (!s.Wrapper) s.Wrapper = std::make_unique<TFEToolboxWrapper>();
  return *s.Wrapper;
}

std::int64_t TFEToolboxUtils::GetNodeCount(TProjectDB::TMeshElementType AMeshElementType) {
  return Wrapper().GetNumberOfNodes(AMeshElementType);
}

std::int64_t TFEToolboxUtils::GetIntegrationPointCount(TProjectDB::TMeshElementType AMeshElementType,
                                                       TProjectDB::TIntegrationMethodType AIntegrationMethodType) {
  const std::int64_t count = Wrapper().GetNumberOfIntegrationPoints(AMeshElementType, AIntegrationMethodType);
  // The wrapper's -1 for a combination without points becomes 0, so callers can use the result as
  // a plain count.
  return count == -1 ? 0 : count;
}

int TFEToolboxUtils::GetDimensionOfElementType(TProjectDB::TMeshElementType AMeshElementType) {
  return Wrapper().GetDimensionOfElementType(AMeshElementType);
}

std::vector<double> TFEToolboxUtils::GetLocalElementNodeCoordinates(TProjectDB::TMeshElementType AMeshElementType) {
  return Wrapper().GetLocalElementNodesCoordinates(AMeshElementType);
}

std::vector<std::uint64_t> TFEToolboxUtils::GetMiddleNodes(TProjectDB::TMeshElementType AMeshElementType) {
  using namespace TProjectDB;
  switch (AMeshElementType) {
    case metNodeOrder0: return {0};
    case metLineOrder2:
    case metLineOrder4: return {2};
    case metLineInterfaceOrder2:
    case metLineInterfaceOrder4: return {4, 5};
    case metPointInterface: return {0, 1};
    default: return {};
  }
}

std::vector<std::vector<double>> TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(
    TProjectDB::TMeshElementType AMeshElementType, TProjectDB::TIntegrationMethodType AIntegrationMethodType) {
  std::vector<std::vector<double>> result;
  const std::int64_t n = GetNodeCount(AMeshElementType);
  const std::int64_t m = GetIntegrationPointCount(AMeshElementType, AIntegrationMethodType);
  // Leaving here also keeps the division by the node count further down from meeting zero.
  if (n <= 0 || m <= 0) return result;
  const auto points = Wrapper().GetLocalIntegrationPointsCoordinates(AMeshElementType, AIntegrationMethodType);
  if (static_cast<std::int64_t>(points.size()) != m)
    throw EFEToolboxUtils(
        Format("Count of local coordinates for integration points (%d) differs from expected count (%d)",
               {static_cast<std::int64_t>(points.size()), m}));
  const auto nodes = static_cast<std::size_t>(n);
  std::vector<double> unit(nodes, 0.0);
  result.reserve(points.size());
  for (const auto& point : points) {
    std::vector<double> weights(nodes);
    double sum = 0.0;
    for (std::size_t i = 0; i < nodes; ++i) {
      // With the value 1 at node i and 0 at all others, interpolating at the point yields exactly
      // the shape function of node i. The entry is set back to 0 afterwards so that the next node
      // is probed alone.
      unit[i] = 1.0;
      weights[i] = Wrapper().TransformLocalToGlobal(AMeshElementType, unit, point, 1)[0];
      unit[i] = 0.0;
      sum += weights[i];
    }
    // The negated comparison is also true for a NaN sum, which a plain "greater than" test would
    // let through. With 4 nodes, a sum of 0.9 replaces all weights by 0.25.
    if (!(std::fabs(sum - 1.0) <= fe_toolbox_utils::WeightSumTolerance))
      std::fill(weights.begin(), weights.end(), 1.0 / static_cast<double>(nodes));
    result.push_back(std::move(weights));
  }
  return result;
}

void InitializeFEToolboxUtils() { TFEToolboxUtils::Wrapper(); }

void FinalizeFEToolboxUtils() {
  {
    // The inner block ends the lock on this unit's state before the library is unloaded, which
    // takes the wrapper unit's own lock.
    auto& s = fe_toolbox_utils::State();
    std::lock_guard lock(s.Lock);
    s.Wrapper.reset();
  }
  UnloadFEToolboxLibrary();
}

}  // namespace qvx
