// The phreatic surface of a model of 10-node tetrahedra (vertical axis z).
//
// The zero pore pressure is contoured through the eight linear sub-tetrahedra
// of every element whose node pressures straddle zero. A parallel pre-scan at
// creation (through the task controller, reading the result data from its
// worker threads) reads every node pressure once, for the snapping tolerance
// and the range of each element; the contouring then runs on the calling
// thread in element order, over the elements whose range straddles zero, so
// the surface does not depend on the number of threads. Pressures smaller in
// magnitude than the snapping tolerance (1e-7 of the pressure range of the
// qualifying elements) count as zero, so that a water table through the nodes
// gives its triangles once.
//
// The elements contoured are those not filtered, in a cluster with a material
// that is not non-porous, and active or in a cluster whose phreatic level is
// user-defined; an element with a node without pressure is left out.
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

private:
  // The raw pressure range of a qualifying element whose nodes all have a
  // pressure; NaN otherwise.
  struct TElementRange {
    double Minimum = NAN;
    double Maximum = NAN;
  };

  void contourZeroPressure();
  // Whether the element at that position of the element list has snapped
  // pressures from at most 0 to at least 0.
  bool straddlesZero(std::size_t AIndex) const;
  // Contours the sub-tetrahedron whose corners stand in FDataPoint.
  void contourSubTetrahedron();
  void addWaterLoadLevels();
  void addWaterLoadLevel(TStructure& AWaterLoad);
  double snapped(double APressure) const { return std::fabs(APressure) < FSnappingTolerance ? 0.0 : APressure; }

  // The corners of the sub-tetrahedron being contoured, with their pressures.
  std::array<TDataPoint, 4> FDataPoint;
  // The element being contoured (not owned).
  TSoilElem* FSearchSoil = nullptr;
  double FSnappingTolerance = 0.0;
  // By position in the element list, from creation until the surface is built.
  std::vector<TElementRange> FElementRanges;
};

}  // namespace qvx
