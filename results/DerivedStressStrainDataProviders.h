// Derived providers that turn the stress and strain tensors of soil nodes and
// soil stress points into what plots, tables and curves show: components,
// principal values and directions, invariants, Mohr-circle quantities and
// total stresses (effective stress plus the active pore pressure). The tensor
// is asked of the provider's own chain once per value; nothing is kept
// between requests.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TDerivedStressDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedStressStrainDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedStressDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// Strains of the three displacement fields (total, incremental, phase), each
// from the strain tensor of its own field.
class TDerivedStrainDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedStressStrainDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedStrainDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

struct TStressRec;

// The plane angle of the principal stresses: ½ atan(2 Sxy / (Syy − Sxx)), 0
// when Sxx equals Syy; turned by π/2 when Syy > Sxx, and back by π beyond π/2.
double GetSigmaAngle2D(const TStressRec& AStress);
// The angle between the X axis and the horizontal part of the middle principal
// direction; 0 when that part is shorter than 1e-12.
double GetSigmaRotation(const TStressRec& AStress);

}  // namespace qvx
