/*
 * Sorts points into a grid over the XY plane and averages each filled cell, and separately tests
 * whether a triangulated shape faces one way when seen along Z. The grid is filled once, in the
 * constructor, and cellAverages only reads it. The shape test shares no data with the grid.
 */
#include "geombridge/SurfaceFitting.h"

#include "geombridge/ObjectServices.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <limits>

namespace qvx {

namespace surface_fitting_detail {

// The cell number of a coordinate, held within the 32-bit range.
std::int32_t cellNumber(double offset, double size) {
  // Floor, unlike truncation, keeps small negative offsets out of cell 0: with size 2, an offset
  // of 3.9 gives 1 and -0.5 gives -1. The clamps must come before the cast, because casting a
  // double outside the 32-bit range is undefined.
  const double cell = std::floor(offset / size);
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (cell <= lowest) return std::numeric_limits<std::int32_t>::min();
  if (cell >= highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(cell);
}

}  // namespace surface_fitting_detail

PointGrid::PointGrid(const gp_Pnt& gridOrigin, double upperX, double upperY, std::uint64_t countX, std::uint64_t countY,
                     const std::vector<gp_Pnt>& points)
    : origin(gridOrigin),
      cellSizeX((upperX - gridOrigin.X()) / static_cast<double>(countX)),
      cellSizeY((upperY - gridOrigin.Y()) / static_cast<double>(countY)) {
  using surface_fitting_detail::cellNumber;
  // A count of zero arrives here as an infinite or NaN size and an empty extent as size 0. The
  // grid then stays without cells, and cellAverages returns an empty list.
  if (!std::isfinite(cellSizeX) || !std::isfinite(cellSizeY) || cellSizeX == 0.0 || cellSizeY == 0.0) return;
  for (const gp_Pnt& point : points) {
    const double offsetX = point.X() - origin.X();
    const double offsetY = point.Y() - origin.Y();
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY) || !std::isfinite(point.Z())) continue;
    // Points outside the extent are kept as well and get cell numbers below 0 or from the count
    // upwards. With origin 0, upper bound 10 and 5 cells, x = 10 falls into cell 5.
    cells[{cellNumber(offsetX, cellSizeX), cellNumber(offsetY, cellSizeY)}].push_back(point);
  }
}

std::vector<gp_Pnt> PointGrid::cellAverages() const {
  std::vector<gp_Pnt> averages;
  averages.reserve(cells.size());
  for (const auto& [cell, points] : cells) {
    gp_XYZ sum(0, 0, 0);
    for (const gp_Pnt& point : points) sum += point.XYZ();
    // A cell is created together with its first point, so the divisor is at least 1. Z is averaged
    // along with X and Y.
    averages.emplace_back(sum / static_cast<double>(points.size()));
  }
  return averages;
}

bool isHeightField(const TopoDS_Shape& shape) {
  constexpr double SmallestPlanArea = 1e-7;
  int sign = 0;
  for (const TopoDS_Shape& shapeFace : collectSubShapes(shape, TopAbs_FACE)) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(TopoDS::Face(shapeFace), location);
    if (triangulation.IsNull()) continue;
    const gp_Trsf& trsf = location.Transformation();
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int n1 = 0, n2 = 0, n3 = 0;
      triangulation->Triangle(i).Get(n1, n2, n3);
      if (n1 == n2 || n2 == n3 || n1 == n3) continue;
      const gp_Pnt a = triangulation->Node(n1).Transformed(trsf);
      const gp_Pnt b = triangulation->Node(n2).Transformed(trsf);
      const gp_Pnt c = triangulation->Node(n3).Transformed(trsf);
      // Twice the signed area of the triangle in plan: (0,0), (1,0), (0,1) gives -1 and the
      // reverse order gives 1. An upright triangle gives 0.
      const double s = (b.Y() - a.Y()) * (c.X() - a.X()) - (c.Y() - a.Y()) * (b.X() - a.X());
      // The negated comparison also rejects NaN, which a plain "less than" would let through.
      if (!(std::abs(s) >= SmallestPlanArea)) return false;
      const int triangleSign = s < 0.0 ? -1 : 1;
      if (sign == 0) sign = triangleSign;
      if (triangleSign != sign) return false;
    }
  }
  // A shape without any triangles ends here too and counts as a height field.
  return true;
}

}  // namespace qvx
