#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/ExtraPointReduction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvx::test {
namespace extra_point_reduction_test {

SurfacePoints pointsAt(const std::vector<gp_Pnt2d>& uv) {
  SurfacePoints points;
  points.uvPoints = uv;
  for (const gp_Pnt2d& p : uv) points.points.emplace_back(p.X(), p.Y(), p.X() * p.Y());
  return points;
}

double signedArea(const Triangle& t, const SurfacePoints& points) {
  const gp_XY a = points.uvPoints[static_cast<std::size_t>(t[0])].XY(),
              b = points.uvPoints[static_cast<std::size_t>(t[1])].XY(),
              c = points.uvPoints[static_cast<std::size_t>(t[2])].XY();
  return 0.5 * ((b - a) ^ (c - a));
}

double coveredArea(const std::vector<Triangle>& triangles, const SurfacePoints& points) {
  double sum = 0;
  for (const Triangle& t : triangles) sum += std::abs(signedArea(t, points));
  return sum;
}

// A square surface 0..3 at (1, 1)-(2, 2) in the rectangle (0, 0)-(3, 3); on the bottom border the
// extra point 5 faces surface node 0 alone, point 6 faces the surface edge 0-1.
struct SquareInRectangle {
  NodeLoop outer{0, 1, 2, 3};
  SurfacePoints points = pointsAt({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 0}, {0.5, 0}, {1.5, 0}, {3, 0}, {3, 3}, {0, 3}});
  std::vector<Triangle> triangles{{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 0}}, {{5, 6, 0}}, {{6, 1, 0}}, {{6, 7, 1}},
                                  {{7, 8, 1}}, {{8, 2, 1}}, {{8, 9, 2}}, {{9, 3, 2}}, {{9, 4, 3}}, {{4, 0, 3}}};
};

// Surface nodes 0..4 with a notch at node 3 on the outer contour, bridged by the gap triangle
// (2, 4, 3); the rectangle (0, 0)-(4, 4) has only its corners 5..8.
struct NotchedSurface {
  NodeLoop outer{0, 1, 2, 3, 4};
  SurfacePoints points = pointsAt({{1, 1}, {3, 1}, {3, 3}, {2, 2}, {1, 3}, {0, 0}, {4, 0}, {4, 4}, {0, 4}});
  std::vector<Triangle> triangles{{{0, 1, 3}}, {{1, 2, 3}}, {{0, 3, 4}}, {{5, 6, 1}}, {{5, 1, 0}}, {{6, 7, 2}},
                                  {{6, 2, 1}}, {{7, 8, 4}}, {{7, 4, 2}}, {{8, 5, 0}}, {{8, 0, 4}}, {{2, 4, 3}}};
};

}  // namespace extra_point_reduction_test

using namespace extra_point_reduction_test;

TEST(ExtraPointReductionTest, BorderPointNotFacingTheSurfaceCollapsesAndTheRestAreRenumbered) {
  SquareInRectangle mesh;
  const NodeTriangleTable table = buildNodeTriangleTable(mesh.triangles, mesh.points.uvPoints.size());
  EXPECT_EQ((std::set<std::int32_t>{4, 6, 7, 8, 9}),
            findFixedExtraPoints(mesh.triangles, mesh.outer, mesh.points, table, 4));
  EXPECT_EQ((RepresentativeMap{{4, 4}, {5, 4}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}),
            collapseExtraPoints(mesh.triangles, mesh.outer, mesh.points, 4));

  EXPECT_EQ(0u, reduceExtraPoints(mesh.outer, {}, mesh.triangles, 2, mesh.points, 4));
  // The gap triangle (4, 5, 0) disappears; 6..9 become 5..8.
  const std::vector<Triangle> expected{{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 0}}, {{5, 1, 0}}, {{5, 6, 1}}, {{6, 7, 1}},
                                       {{7, 2, 1}}, {{7, 8, 2}}, {{8, 3, 2}}, {{8, 4, 3}}, {{4, 0, 3}}};
  EXPECT_EQ(expected, mesh.triangles);
  ASSERT_EQ(9u, mesh.points.uvPoints.size());
  ASSERT_EQ(9u, mesh.points.points.size());
  EXPECT_TRUE(mesh.points.uvPoints[5].IsEqual(gp_Pnt2d(1.5, 0), 0.0));
  EXPECT_TRUE(mesh.points.points[8].IsEqual(gp_Pnt(0, 3, 0), 0.0));
  EXPECT_DOUBLE_EQ(9.0, coveredArea(mesh.triangles, mesh.points));
}

TEST(ExtraPointReductionTest, CollapseThatChangesTheCoveredAreaIsRefused) {
  SquareInRectangle mesh;
  mesh.points.uvPoints[5] = gp_Pnt2d(0.5, 0.2);
  const NodeTriangleTable table = buildNodeTriangleTable(mesh.triangles, mesh.points.uvPoints.size());
  EXPECT_FALSE(isAreaPreservingCollapse(mesh.triangles, table, 5, 4, mesh.points, {}));
  EXPECT_EQ(5, collapseExtraPoints(mesh.triangles, mesh.outer, mesh.points, 4).at(5));
}

TEST(ExtraPointReductionTest, BridgingTriangleIsReplacedThroughASplitPoint) {
  NotchedSurface mesh;
  const SurfacePoints before = mesh.points;
  EXPECT_EQ(1u, reduceExtraPoints(mesh.outer, {}, mesh.triangles, 3, mesh.points, 5));
  ASSERT_EQ(10u, mesh.points.uvPoints.size());
  // The split point sits at the 3D midpoint of the bridged edge 2-4 and a fifth of the way from the
  // edge's parameter midpoint to the outside triangle's third node 7.
  EXPECT_TRUE(mesh.points.uvPoints[9].IsEqual(gp_Pnt2d(2.4, 3.2), 1e-15));
  EXPECT_TRUE(mesh.points.points[9].IsEqual(gp_Pnt((before.points[2].XYZ() + before.points[4].XYZ()) / 2), 1e-15));
  // The three surface triangles stay first; no gap triangle spans surface nodes only; the domain
  // stays covered once.
  EXPECT_EQ((std::vector<Triangle>{{{0, 1, 3}}, {{1, 2, 3}}, {{0, 3, 4}}}),
            std::vector<Triangle>(mesh.triangles.begin(), mesh.triangles.begin() + 3));
  EXPECT_EQ(14u, mesh.triangles.size());
  // Every triangle keeps the counter-clockwise orientation of the input, the halves of the split
  // outside triangle included.
  for (const Triangle& t : mesh.triangles) EXPECT_GT(signedArea(t, mesh.points), 0.0) << t[0] << t[1] << t[2];
  for (std::size_t t = 3; t < mesh.triangles.size(); ++t)
    EXPECT_TRUE(mesh.triangles[t][0] >= 5 || mesh.triangles[t][1] >= 5 || mesh.triangles[t][2] >= 5) << t;
  EXPECT_NEAR(16.0, coveredArea(mesh.triangles, mesh.points), 1e-12);
}

TEST(ExtraPointReductionTest, RegionsWithoutOutsideTrianglesStay) {
  // A hole filled by one triangle of surface nodes: its region has only surface contour edges.
  std::vector<Triangle> triangles{{{0, 1, 2}}};
  SurfacePoints points = pointsAt({{0, 0}, {1, 0}, {0, 1}});
  const std::set<EdgeKey> boundary = loopEdgeSet(NodeLoop{0, 1, 2});
  const std::vector<BridgingRegion> regions = findBridgingRegions({0}, triangles, boundary);
  ASSERT_EQ(1u, regions.size());
  EXPECT_TRUE(regions[0].outsideTriangles.empty());
  EXPECT_EQ(boundary, regions[0].contour);
  EXPECT_EQ(0u, splitBridgingTriangles(triangles, points, boundary, 3, 0));
  EXPECT_EQ((std::vector<Triangle>{{{0, 1, 2}}}), triangles);

  // An inner edge held by a single triangle is an inconsistent table.
  EXPECT_EQ(std::string("Expected exactly 2 triangles being connected to this edge.\n"), [&] {
    try {
      findBridgingRegions({0}, triangles, loopEdgeSet(NodeLoop{0, 1}));
    } catch (const std::logic_error& error) {
      return std::string(error.what());
    }
    return std::string();
  }());
}

}  // namespace qvx::test
