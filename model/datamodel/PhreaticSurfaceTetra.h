// The phreatic surface of a model of 10-node tetrahedra (vertical axis z).
//
// The zero pore pressure is contoured through the eight linear sub-tetrahedra
// of every element whose node pressures straddle zero; a parallel pre-scan over
// all elements (through the task controller, reading the result data from its
// worker threads) picks those elements, and the contouring then runs on the
// calling thread in element order, so the surface does not depend on the
// number of threads. Pressures smaller in magnitude than the snapping tolerance
// (1e-7 of the pressure range of the qualifying elements) count as zero, so
// that a water table through the nodes gives its triangles once.
//
// Above the exposed faces that carry an enabled water load, the groundwater
// level is added as the load's triangles lifted to the groundwater head.
//
// The hidden toggles VISTAR_HIDE_PHREATIC_LEVEL_PP and
// VISTAR_HIDE_PHREATIC_LEVEL_WL leave out the contoured part and the water-load
// part.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/datamodel/DataPoint.h"
#include "model/datamodel/PhreaticSurface.h"

namespace qvx {

class TCluster;
class TStructure;

class TPhreaticSurfaceTetra : public TPhreaticSurface {
public:
  // Also determines the snapping tolerance over the qualifying elements.
  explicit TPhreaticSurfaceTetra(TDataModel* ADataModel);

  // Adds to the surface (a new surface is empty); the bounds are not needed.
  void InitializeSurface(const TBox& AGeometryBounds) override;

  // Negative (snapping nothing) when no element qualifies.
  double SnappingTolerance() const { return FSnappingTolerance; }

  // Whether the element takes part in the contouring: not filtered, in a
  // cluster with a material that is not non-porous, and active or in a cluster
  // whose phreatic level is user-defined.
  static bool IsQualifyingElement(const TSoilElem& AElement);

private:
  void contourZeroPressure();
  // The elements whose (snapped) node pressures straddle zero, by position in
  // the element list; computed over worker threads.
  std::vector<char> findStraddlingElements(TContourType AContourType) const;
  void contourSubTetrahedron(TSoilElem& AElement, std::int32_t ASubTetra, TContourType AContourType);
  void addWaterLoadLevels();
  void addWaterLoadLevel(TStructure& AWaterLoad);
  double snapped(double APressure) const { return std::fabs(APressure) < FSnappingTolerance ? 0.0 : APressure; }

  // The corners of the sub-tetrahedron being contoured, with their pressures.
  std::array<TDataPoint, 4> FDataPoint;
  // The element being contoured (not owned).
  TSoilElem* FSearchSoil = nullptr;
  double FSnappingTolerance = 0.0;
};

}  // namespace qvx
