// The values of any node, soil or structure: its number, the displacement,
// velocity and acceleration extremes of the step, its position and its node
// vectors (displacements, velocities, accelerations).
#pragma once

#include <cstdint>
#include <optional>

#include "results/DataProvider.h"

namespace qvx {

// A node vector asked of a result buffer the result data does not have.
class EDataProviderReadVectorData : public EDataProviderMissingDependency {
public:
  // The context names the node: "While reading node #<ANodeID>".
  explicit EDataProviderReadVectorData(std::int32_t ANodeID);
  const char* ClassName() const noexcept override { return "EDataProviderReadVectorData"; }
};

class TAtomicNodeDataProvider : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "AtomicNodeDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicNodeDataProvider"; }

  // The node's vector of a vector contour type (ctUtot, ctdUtot, ...): empty
  // when the buffer holds no data, NaN components for a node beyond it;
  // EDataProviderReadVectorData when the result data has no such buffer.
  static std::optional<TQvxPointRec> ReadNodeVector(TResultData& AResultData, TContourType AContourType,
                                                    const TNode& ANode);

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
