#pragma once

// Triangle soups built in code for the mesh conversion tests and benchmarks.

#include "geombridge/DiscreteSurfaceMesh.h"

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace qvx::test {

struct TriangleSoup {
  std::vector<gp_Pnt> points;
  std::vector<std::vector<std::size_t>> triangles;
};

// A grid of nx by ny cells over [0, nx] x [0, ny], each cell split into two triangles oriented
// counter-clockwise seen from +z; the height of a point is height(x, y).
inline TriangleSoup makeGridSheet(std::size_t nx, std::size_t ny,
                                  const std::function<double(double, double)>& height = {}) {
  TriangleSoup soup;
  for (std::size_t j = 0; j <= ny; ++j)
    for (std::size_t i = 0; i <= nx; ++i) {
      const double x = static_cast<double>(i), y = static_cast<double>(j);
      soup.points.emplace_back(x, y, height ? height(x, y) : 0.0);
    }
  auto node = [nx](std::size_t i, std::size_t j) { return j * (nx + 1) + i; };
  for (std::size_t j = 0; j < ny; ++j)
    for (std::size_t i = 0; i < nx; ++i) {
      soup.triangles.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      soup.triangles.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  return soup;
}

// A flat disc of radius 1 in the plane z = 0: a centre point and rings of points, fanned.
inline TriangleSoup makeFlatDisc(std::size_t rings, std::size_t segments) {
  TriangleSoup soup;
  soup.points.emplace_back(0.0, 0.0, 0.0);
  for (std::size_t r = 1; r <= rings; ++r)
    for (std::size_t s = 0; s < segments; ++s) {
      const double radius = static_cast<double>(r) / static_cast<double>(rings);
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(s) / static_cast<double>(segments);
      soup.points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    }
  auto node = [segments](std::size_t r, std::size_t s) { return r == 0 ? 0 : 1 + (r - 1) * segments + s % segments; };
  for (std::size_t s = 0; s < segments; ++s) soup.triangles.push_back({node(0, 0), node(1, s), node(1, s + 1)});
  for (std::size_t r = 1; r < rings; ++r)
    for (std::size_t s = 0; s < segments; ++s) {
      soup.triangles.push_back({node(r, s), node(r + 1, s), node(r + 1, s + 1)});
      soup.triangles.push_back({node(r, s), node(r + 1, s + 1), node(r, s + 1)});
    }
  return soup;
}

// A unit sphere without the cap of the given angle around its north pole: a south pole point and
// rings of latitude, oriented outwards. Its border is the rim of the cap (segments points).
inline TriangleSoup makeOpenSphere(double capAngle, std::size_t segments) {
  TriangleSoup soup;
  const std::size_t rings = segments / 2;
  soup.points.emplace_back(0.0, 0.0, -1.0);
  for (std::size_t r = 1; r <= rings; ++r) {
    const double latitude =
        -std::numbers::pi / 2 + (std::numbers::pi - capAngle) * static_cast<double>(r) / static_cast<double>(rings);
    for (std::size_t s = 0; s < segments; ++s) {
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(s) / static_cast<double>(segments);
      soup.points.emplace_back(std::cos(latitude) * std::cos(angle), std::cos(latitude) * std::sin(angle),
                               std::sin(latitude));
    }
  }
  auto node = [segments](std::size_t r, std::size_t s) { return r == 0 ? 0 : 1 + (r - 1) * segments + s % segments; };
  for (std::size_t s = 0; s < segments; ++s) soup.triangles.push_back({node(0, 0), node(1, s + 1), node(1, s)});
  for (std::size_t r = 1; r < rings; ++r)
    for (std::size_t s = 0; s < segments; ++s) {
      soup.triangles.push_back({node(r, s), node(r, s + 1), node(r + 1, s + 1)});
      soup.triangles.push_back({node(r, s), node(r + 1, s + 1), node(r + 1, s)});
    }
  return soup;
}

// The closed surface of a tetrahedron, oriented outwards.
inline TriangleSoup makeTetrahedron() {
  return {{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 1)},
          {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}};
}

// An 8 x 8 sheet, gently curved, with two cells side by side near its centre cut out; no point is
// left unused. The hole's border is the loop 30, 31, 32, 41, 40, 39.
inline TriangleSoup makeSheetWithHole() {
  const TriangleSoup grid = makeGridSheet(8, 8, [](double x, double y) { return 0.05 * x * y; });
  TriangleSoup holed{grid.points, {}};
  for (const auto& t : grid.triangles) {
    const double cx = (grid.points[t[0]].X() + grid.points[t[1]].X() + grid.points[t[2]].X()) / 3.0;
    const double cy = (grid.points[t[0]].Y() + grid.points[t[1]].Y() + grid.points[t[2]].Y()) / 3.0;
    if (!(cx > 3 && cx < 5 && cy > 3 && cy < 4)) holed.triangles.push_back(t);
  }
  return holed;
}

// The summed area of the soup's triangles.
inline double soupArea(const TriangleSoup& soup) {
  double area = 0.0;
  for (const auto& t : soup.triangles)
    area +=
        gp_Vec(soup.points[t[0]], soup.points[t[1]]).Crossed(gp_Vec(soup.points[t[0]], soup.points[t[2]])).Magnitude() /
        2.0;
  return area;
}

// The soup's points with their plan position as parameters.
inline SurfacePoints planParameters(const TriangleSoup& soup) {
  SurfacePoints points;
  for (const gp_Pnt& point : soup.points) {
    points.points.push_back(point);
    points.uvPoints.emplace_back(point.X(), point.Y());
  }
  return points;
}

inline std::vector<Triangle> trianglesOf(const TriangleSoup& soup) {
  std::vector<Triangle> triangles;
  for (const auto& t : soup.triangles)
    triangles.push_back(
        Triangle{{static_cast<std::int32_t>(t[0]), static_cast<std::int32_t>(t[1]), static_cast<std::int32_t>(t[2])}});
  return triangles;
}

}  // namespace qvx::test
