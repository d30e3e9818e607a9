// Derived providers of structural quantities that no atomic provider stores:
// components and totals of structure vectors (loads, moments, reactions,
// rigid-body motions, coordinates), displacements in a structure's local axes,
// total normal stresses, shear strengths and relative shear stresses of
// interfaces and discontinuities, relative skin and bond forces, a mesh-quality
// ratio, the force of a 2D anchor per anchor and the water flow of interfaces.
// A contour type asked of a structure of a kind it does not apply to is still
// answered (NaN, or the zero vector), so that no later provider is asked.
#pragma once

#include "results/DataProvider.h"
#include "results/DerivedKinematicDataProviders.h"

namespace qvx {

class TDerivedStructureDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedStructureDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedStructureDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// Anchor forces per anchor and interface water flow at structure nodes; the
// node's connectivity displacement as its base class does.
class TDerivedStructureNodeDataProvider : public TDerivedNodeDataProvider {
public:
  using TDerivedNodeDataProvider::TDerivedNodeDataProvider;
  std::string_view UnitName() const override { return "DerivedStructureDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedStructureNodeDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
