// Derived providers of coordinates, displacements, velocities and
// accelerations, groundwater flow, pore pressures and water loads. Each
// answers a fixed set of contour types by asking its own chain for other
// contour types at the same location (a modified copy of the request), so an
// input may come from a database, an atomic or another derived provider. They
// keep no state. The set a slot answers is one contour-type set, so a request
// that is not theirs is declined by one bit test.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TCalcInfo;

// Gravity and groundwater head of a request.
class TWaterDataProviderHelper {
public:
  TWaterDataProviderHelper() = delete;

  // The reached weight multiplier times the length of the gravity direction
  // tilted by the reached pseudo-static acceleration (length 0 counts as 1);
  // 1 without calculation information.
  static double GetWeightFactor(const TCalcInfo* ACalcInfo);
  // The height of the position (Z in 3D, else Y) minus the water pressure over
  // the unit weight of water times the weight factor.
  static double GetGWHead(const TDataQueryContext& ADQC, const TQvxPointRec& APosition, double AWaterResult);
};

// X, Y, Z and the height of a location from its coordinate vector.
class TDerivedPointDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedPointDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// The components and the length of a node's connectivity displacement.
class TDerivedNodeDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedNodeDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// Components and lengths of groundwater flow, permeability, vapour flux and
// hydraulic gradient.
class TDerivedFlowDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedFlowDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// Components and lengths of displacements, velocities and accelerations,
// accelerations in units of g, and extremes of one component as vectors.
// Plate displacements of plates come only from the providers that read them.
class TDerivedDisplacementDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedDisplacementDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

// Pore pressures, suction, saturation in percent, groundwater head and the
// pore-pressure ratio.
class TDerivedWaterDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedWaterDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

// Water loads on structures: components, lengths and the water pressure with
// the sign of the load against its face; other water types as above.
class TDerivedStructureWaterDataProvider : public TDerivedWaterDataProvider {
public:
  using TDerivedWaterDataProvider::TDerivedWaterDataProvider;
  std::string_view ClassName() const override { return "TDerivedStructureWaterDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

// The last provider of the soil stress-point chain: any scalar the chain
// delivers, as the vector (s, s, s). While it asks for the scalar of a contour
// type it declines the vector of that type on the same thread, so that a
// scalar derived from the vector of its own type ends as "not available"
// instead of recursing without end.
class TDerivedVectorFromScalarDataProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;
  std::string_view UnitName() const override { return "DerivedKinematicDataProviders"; }
  std::string_view ClassName() const override { return "TDerivedVectorFromScalarDataProvider"; }

protected:
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
