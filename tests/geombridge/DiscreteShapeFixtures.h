#pragma once

// Faces on discrete surfaces and solids bounded by them, built in code on unit
// grids.

#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/InternalShapesFactory.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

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

// The upward unit normal of the grid sheet's triangle under the plan point (x, y), off its sides.
inline gp_Dir gridTriangleNormal(double x, double y, const std::function<double(double, double)>& height) {
  const double i = std::floor(x), j = std::floor(y);
  const gp_Pnt corner(i, j, height(i, j)), across(i + 1, j + 1, height(i + 1, j + 1));
  const bool lower = x - i >= y - j;
  const gp_Pnt side = lower ? gp_Pnt(i + 1, j, height(i + 1, j)) : gp_Pnt(i, j + 1, height(i, j + 1));
  const gp_Vec normal = lower ? gp_Vec(corner, side).Crossed(gp_Vec(corner, across))
                              : gp_Vec(corner, across).Crossed(gp_Vec(corner, side));
  return gp_Dir(normal);
}

// A flat square [0, n] x [0, n] at height z, triangulated on the unit grid, as a discrete face.
inline TopoDS_Face makeDiscreteSquare(std::size_t n, double z) {
  const TriangleSoup grid = makeGridSheet(n, n, [z](double, double) { return z; });
  return TopoDS::Face(makeDiscreteSurfaceFace(planParameters(grid), trianglesOf(grid)));
}

// A grid of nu x nv unit cells in the parameter plane, placed in space by
// place(u, v), as a discrete face; faces made with one grouped factory share
// their common borders.
inline TopoDS_Face makeDiscreteSheet(std::size_t nu, std::size_t nv, const std::function<gp_Pnt(double, double)>& place,
                                     InternalShapesFactory* factory = nullptr, CornerStatusMap* corners = nullptr) {
  const TriangleSoup grid = makeGridSheet(nu, nv);
  SurfacePoints points;
  for (const gp_Pnt& point : grid.points) {
    points.uvPoints.emplace_back(point.X(), point.Y());
    points.points.push_back(place(point.X(), point.Y()));
  }
  return TopoDS::Face(makeDiscreteSurfaceFace(points, trianglesOf(grid), std::nullopt, factory, corners));
}

// The cube [0, 2]^3 as a solid of six discrete faces of 2 x 2 cells, oriented
// outwards; null when the faces do not close.
inline TopoDS_Shape makeDiscreteCube() {
  const std::function<gp_Pnt(double, double)> sides[] = {
      [](double u, double v) { return gp_Pnt(v, u, 0); }, [](double u, double v) { return gp_Pnt(u, v, 2); },
      [](double u, double v) { return gp_Pnt(u, 0, v); }, [](double u, double v) { return gp_Pnt(v, 2, u); },
      [](double u, double v) { return gp_Pnt(0, v, u); }, [](double u, double v) { return gp_Pnt(2, u, v); }};
  InternalShapesFactory_GroupedSurfaces factory;
  CornerStatusMap corners;
  std::vector<TopoDS_Shape> faces;
  for (const auto& side : sides) faces.push_back(makeDiscreteSheet(2, 2, side, &factory, &corners));
  const std::optional<TopoDS_Shape> solid = makeSolidFromFaceList(faces);
  return solid ? *solid : TopoDS_Shape();
}

// The summed area of the triangles the faces of the shape carry.
inline double carriedTriangleArea(const TopoDS_Shape& shape) {
  double area = 0.0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
    if (triangulation.IsNull()) continue;
    for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(t).Get(a, b, c);
      area += gp_Vec(triangulation->Node(a), triangulation->Node(b))
                  .Crossed(gp_Vec(triangulation->Node(a), triangulation->Node(c)))
                  .Magnitude() /
              2.0;
    }
  }
  return area;
}

}  // namespace qvx::test
