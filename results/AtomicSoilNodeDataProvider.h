// The soil results at a node of a soil element: the stored scalar results,
// state parameters and material-model quantities, the flow and heat vectors,
// the effective stress and the strains, each read as the context's element
// sees the node (its own extrapolated value, or the smoothed one).
#pragma once

#include "results/AtomicNodeDataProvider.h"

namespace qvx {

class TAtomicSoilNodeDataProvider : public TAtomicNodeDataProvider {
public:
  using TAtomicNodeDataProvider::TAtomicNodeDataProvider;
  std::string_view UnitName() const override { return "AtomicSoilNodeDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicSoilNodeDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;
};

}  // namespace qvx
