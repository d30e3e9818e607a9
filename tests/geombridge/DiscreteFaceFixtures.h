#pragma once

// Faces and solids on discrete surfaces built from the grid sheets of TriangleSoupFixtures.h, for
// the tests of ray hits, projections and point states on such faces.

#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/InternalShapesFactory.h"

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace qvx::test {

// A gently bumpy height field over [0, n] x [0, n]: the grid nodes carry it, the triangles between
// them are flat.
inline double bumpyHeight(double x, double y) { return 0.4 * std::sin(0.9 * x) * std::cos(0.7 * y) + 0.05 * x; }

// A grid sheet of n x n unit cells with heights height(x, y) as a discrete face whose (u, v) are
// the plan coordinates.
inline TopoDS_Face discreteHeightField(std::size_t n, const std::function<double(double, double)>& height) {
  const TriangleSoup grid = makeGridSheet(n, n, height);
  return TopoDS::Face(makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid)));
}

// The height of the grid sheet's triangles above the plan point (x, y): cell (i, j) is split along
// its diagonal from (i, j) to (i + 1, j + 1).
inline double gridTriangleHeight(double x, double y, const std::function<double(double, double)>& height) {
  const double i = std::floor(x), j = std::floor(y);
  const double fx = x - i, fy = y - j;
  const double h00 = height(i, j), h10 = height(i + 1, j), h01 = height(i, j + 1), h11 = height(i + 1, j + 1);
  if (fx >= fy) return h00 + fx * (h10 - h00) + fy * (h11 - h10);
  return h00 + fy * (h01 - h00) + fx * (h11 - h01);
}

// A grid of nu x nv unit cells of the parameter plane placed in space by place(u, v), as a discrete
// face; faces made with one grouped factory share their common borders.
inline TopoDS_Face placedDiscreteSheet(std::size_t nu, std::size_t nv,
                                       const std::function<gp_Pnt(double, double)>& place,
                                       InternalShapesFactory* factory = nullptr, CornerStatusMap* corners = nullptr) {
  const TriangleSoup grid = makeGridSheet(nu, nv);
  SurfacePoints points;
  for (const gp_Pnt& point : grid.points) {
    points.uvPoints.emplace_back(point.X(), point.Y());
    points.points.push_back(place(point.X(), point.Y()));
  }
  return TopoDS::Face(makeDiscreteSurfaceFace(points, trianglesOf(grid), std::nullopt, factory, corners));
}

// The cube [0, 2]^3 as a solid of six discrete faces of 2 x 2 cells.
inline TopoDS_Shape discreteFacedCube() {
  const std::function<gp_Pnt(double, double)> sides[] = {
      [](double u, double v) { return gp_Pnt(v, u, 0); }, [](double u, double v) { return gp_Pnt(u, v, 2); },
      [](double u, double v) { return gp_Pnt(u, 0, v); }, [](double u, double v) { return gp_Pnt(v, 2, u); },
      [](double u, double v) { return gp_Pnt(0, v, u); }, [](double u, double v) { return gp_Pnt(2, u, v); }};
  InternalShapesFactory_GroupedSurfaces factory;
  CornerStatusMap corners;
  std::vector<TopoDS_Shape> faces;
  for (const auto& side : sides) faces.push_back(placedDiscreteSheet(2, 2, side, &factory, &corners));
  const std::optional<TopoDS_Shape> solid = makeSolidFromFaceList(faces);
  return solid ? *solid : TopoDS_Shape();
}

}  // namespace qvx::test
