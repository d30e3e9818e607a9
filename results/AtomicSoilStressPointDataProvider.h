// The soil results at a soil stress point, read as stored (never smoothed):
// the same scalar results as at nodes, the displacement, flow and heat
// vectors, the effective stress and the strains.
#pragma once

#include "results/AtomicStressPointDataProvider.h"

namespace qvx {

class TAtomicSoilStressPointDataProvider : public TAtomicStressPointDataProvider {
public:
  using TAtomicStressPointDataProvider::TAtomicStressPointDataProvider;
  std::string_view UnitName() const override { return "AtomicSoilStressPointDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicSoilStressPointDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;
};

}  // namespace qvx
