#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/ExtraPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace qvx::test {
namespace extra_points_test {

// The 3D position of a parameter point on the plane z = 2u + 3v.
gp_Pnt onPlane(const gp_Pnt2d& uv) { return gp_Pnt(uv.X(), uv.Y(), 2 * uv.X() + 3 * uv.Y()); }

// A unit square of surface nodes 0..3 at (1, 1)-(2, 2) with two surface triangles, embedded in the
// rectangle (0, 0)-(3, 3) by eight extra points 4..11 (corners 4, 6, 8, 10) and twelve gap
// triangles. The extra points start at the origin.
struct EmbeddedSquare {
  SurfacePoints points;
  std::vector<Triangle> triangles{{{0, 1, 2}},  {{0, 2, 3}},   {{4, 5, 0}},  {{5, 1, 0}}, {{5, 6, 1}},
                                  {{6, 7, 1}},  {{7, 2, 1}},   {{7, 8, 2}},  {{8, 9, 2}}, {{9, 3, 2}},
                                  {{9, 10, 3}}, {{10, 11, 3}}, {{11, 0, 3}}, {{11, 4, 0}}};
  static constexpr std::size_t LastSurfaceTriangle = 1;
  static constexpr std::size_t Extra = 8;

  EmbeddedSquare() {
    points.uvPoints = {{1, 1}, {2, 1},   {2, 2}, {1, 2},   {0, 0}, {1.5, 0},
                       {3, 0}, {3, 1.5}, {3, 3}, {1.5, 3}, {0, 3}, {0, 1.5}};
    for (std::size_t i = 0; i < points.uvPoints.size(); ++i)
      points.points.push_back(i < 4 ? onPlane(points.uvPoints[i]) : gp_Pnt(0, 0, 0));
  }
  NodeTriangleTable table() const { return buildNodeTriangleTable(triangles, points.points.size()); }
};

void expectNear(const gp_Pnt& expected, const gp_Pnt& actual, double tolerance = 1e-12) {
  EXPECT_LT(expected.Distance(actual), tolerance) << actual.X() << " " << actual.Y() << " " << actual.Z();
}

}  // namespace extra_points_test

using namespace extra_points_test;

TEST(ExtraPointsTest, ExtraPointsOfAPlanarSurfaceLieOnItsPlane) {
  EmbeddedSquare mesh;
  ASSERT_TRUE(assignExtraPointCoordinates(mesh.triangles, mesh.LastSurfaceTriangle, mesh.Extra, 0, mesh.points));
  // Linear extrapolation reproduces the plane, and the evenly spaced straight border is left as it is
  // by the smoothing.
  for (std::size_t i = 0; i < mesh.points.points.size(); ++i)
    expectNear(onPlane(mesh.points.uvPoints[i]), mesh.points.points[i]);
}

TEST(ExtraPointsTest, SupportPrefersTrianglesTouchingTwoNeighbours) {
  const EmbeddedSquare mesh;
  const NodeTriangleTable table = mesh.table();
  // Point 5 neighbours the surface edge 0-1, which only triangle 0 holds; point 4 touches node 0 alone.
  EXPECT_EQ((std::set<std::size_t>{0}), supportTrianglesFromSurface(5, mesh.triangles, table, 1));
  EXPECT_EQ((std::set<std::size_t>{0, 1}), supportTrianglesFromSurface(4, mesh.triangles, table, 1));
  // Among the triangles whose nodes are known, gap triangle 2 joins once points 4 and 5 are assigned.
  EXPECT_EQ((std::set<std::size_t>{0, 1}), supportTrianglesFromKnown(4, mesh.triangles, table, 4, {}));
  EXPECT_EQ((std::set<std::size_t>{0, 2, 3}), supportTrianglesFromKnown(5, mesh.triangles, table, 4, {4, 5}));
}

TEST(ExtraPointsTest, DegenerateTrianglesGiveNothingAndStallTheAssignment) {
  EmbeddedSquare mesh;
  EXPECT_TRUE(extrapolateFromTriangle({{0, 1, 5}}, 4, mesh.points).has_value());
  // With node 5 moved onto the line through nodes 0 and 1 the triangle is degenerate.
  mesh.points.uvPoints[5] = gp_Pnt2d(1.5, 1.0);
  EXPECT_FALSE(extrapolateFromTriangle({{0, 1, 5}}, 4, mesh.points).has_value());
  mesh.points.uvPoints[5] = gp_Pnt2d(1.5, 0.0);

  // Surface triangles squashed onto a line: no extra point can be placed, and the second pass
  // leaves the same points as the first.
  mesh.points.uvPoints[2] = gp_Pnt2d(1.5, 1.0);
  mesh.points.uvPoints[3] = gp_Pnt2d(1.2, 1.0);
  EXPECT_FALSE(assignExtraPointCoordinates(mesh.triangles, mesh.LastSurfaceTriangle, mesh.Extra, 0, mesh.points));
  EXPECT_THROW(assignExtraPointCoordinates(mesh.triangles, 1, 20, 0, mesh.points), std::out_of_range);
}

TEST(ExtraPointsTest, SmoothingKeepsCornersAndCoincidentNodes) {
  EmbeddedSquare mesh;
  for (std::size_t i = 4; i < 12; ++i) mesh.points.points[i] = onPlane(mesh.points.uvPoints[i]);
  const gp_Pnt corner = mesh.points.points[6];
  // Lifted off the border line by 1 at right angles to it, equally far from both neighbours.
  mesh.points.points[5].SetY(1.0);
  mesh.points.points[7] = corner;  // coincides with its neighbour, the corner 6
  smoothRectangleBoundary(mesh.triangles, mesh.table(), 4, mesh.points);
  for (const std::size_t c : {4, 6, 8, 10}) expectNear(onPlane(mesh.points.uvPoints[c]), mesh.points.points[c]);
  expectNear(corner, mesh.points.points[7]);
  // The lifted node returns towards the mean of its neighbours: each pass keeps 0.4 of the lift.
  EXPECT_NEAR(std::pow(0.4, 10), mesh.points.points[5].Distance(onPlane(mesh.points.uvPoints[5])), 1e-12);
}

TEST(ExtraPointsTest, SplitPointsWaitForAMovedNeighbour) {
  // Surface nodes 0..2, extra point 3, split points 4 (surrounded by surface nodes and 5) and 5
  // (next to the extra point).
  const std::vector<Triangle> triangles{{{0, 1, 4}}, {{1, 5, 4}}, {{5, 2, 4}}, {{1, 3, 5}}, {{3, 2, 5}}};
  std::vector<gp_Pnt> points{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 0, 0}, {2, 1, 0}, {5, 2, 0}};
  const gp_Pnt moved5(0.8 * 5 + 0.2 * 8, 0.8 * 2, 0);
  const gp_Pnt moved4(0.8 * 2 + 0.2 * moved5.X(), 0.8 * 1 + 0.2 * moved5.Y(), 0);
  pullSplitPoints(triangles, 1, 2, points);
  expectNear(moved5, points[5]);
  expectNear(moved4, points[4]);
  expectNear(gp_Pnt(8, 0, 0), points[3]);
}

TEST(ExtraPointsTest, SplitPointWithoutTargetMovesToItsFarthestNeighbourOrStays) {
  // Split point 3 among surface nodes only: once every point has waited, it moves towards node 2,
  // its farthest neighbour. Split point 4 is in no triangle and stays where it is.
  const std::vector<Triangle> triangles{{{0, 1, 3}}, {{1, 2, 3}}, {{2, 0, 3}}};
  std::vector<gp_Pnt> points{{0, 0, 0}, {2, 0, 0}, {1, 5, 0}, {1, 1, 0}, {7, 7, 7}};
  pullSplitPoints(triangles, 0, 2, points);
  expectNear(gp_Pnt(1, 0.8 + 0.2 * 5, 0), points[3]);
  expectNear(gp_Pnt(7, 7, 7), points[4]);

  const NodeTriangleTable table = buildNodeTriangleTable(triangles, points.size());
  EXPECT_FALSE(findPullTarget(3, triangles, table, 3, 0, {}, false, points).has_value());
  EXPECT_EQ(std::optional<std::int32_t>(2), findPullTarget(3, triangles, table, 3, 0, {}, true, points));
  EXPECT_EQ(std::optional<std::int32_t>(0), findPullTarget(3, triangles, table, 3, 0, {0}, false, points));
}

}  // namespace qvx::test
