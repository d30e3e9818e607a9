#pragma once

// Faces on discrete surfaces and solids bounded by them, built in code on unit
// grids.

#include "TriangleSoupFixtures.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/InternalShapesFactory.h"

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <optional>
#include <vector>

namespace qvx::test {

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

}  // namespace qvx::test
