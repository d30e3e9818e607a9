// Soil quantities computed from the stress or strain at a node or stress point
// and the cluster's material: the mobilised friction angle, the shear strength
// and relative shear stress, the isotropic over-consolidation ratio, the
// equivalent isotropic stress and the void ratio. The inputs are asked of the
// provider's own chain.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TDerivedSoilDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedSoilDataProvider"; }
  std::string_view ClassName() const override { return "TDerivedSoilDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

}  // namespace qvx
