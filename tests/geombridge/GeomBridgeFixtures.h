#pragma once

// Shapes shared by the GeomBridge tests and benchmarks.

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

namespace qvx::fixtures {

// The height of the rolling terrain at a plan point.
inline double terrainHeight(double x, double y) { return 2.0 * std::sin(x / 7.0) + 1.5 * std::cos(y / 5.0) + 0.05 * x; }

// A B-spline height field approximating the terrain over [0, size] × [0, size] through a grid of
// n × n heights.
inline TopoDS_Face terrainFace(double size = 100.0, int n = 21) {
  TColStd_Array2OfReal heights(1, n, 1, n);
  const double step = size / (n - 1);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) heights.SetValue(i, j, terrainHeight(step * (i - 1), step * (j - 1)));
  GeomAPI_PointsToBSplineSurface fit;
  fit.Init(heights, 0.0, step, 0.0, step, 3, 8, GeomAbs_C2, 1e-3);
  return BRepBuilderAPI_MakeFace(fit.Surface(), 1e-7).Face();
}

}  // namespace qvx::fixtures
