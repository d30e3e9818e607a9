#include "GeomBridgeTestSupport.h"

#include "geombridge/InternalShapesFactory.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/RunEdges.h"
#include "geombridge/TrimLoops.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_VectorWithNullMagnitude.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qvx::test {
namespace trim_loops_test {

// A square of side 3 with nodes 0..11 one unit apart counter-clockwise from the origin: corners at
// nodes 0, 3, 6 and 9.
std::vector<gp_Pnt> squareContour() {
  std::vector<gp_Pnt> points;
  for (int k = 0; k < 3; ++k) points.emplace_back(k, 0, 0);
  for (int k = 0; k < 3; ++k) points.emplace_back(3, k, 0);
  for (int k = 0; k < 3; ++k) points.emplace_back(3 - k, 3, 0);
  for (int k = 0; k < 3; ++k) points.emplace_back(0, 3 - k, 0);
  return points;
}

NodeLoop rotated(const NodeLoop& loop, std::size_t start) {
  NodeLoop result(loop.begin() + static_cast<std::ptrdiff_t>(start), loop.end());
  result.insert(result.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(start));
  return result;
}

const NodeLoop SquareLoop{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Nodes 0 and 2 on the x axis on either side of node 1 at the origin, the contour at node 1 turned
// by the given angle in degrees.
std::vector<gp_Pnt> bend(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {gp_Pnt(-1, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(std::cos(a), std::sin(a), 0), gp_Pnt(0, 5, 0)};
}

}  // namespace trim_loops_test

using namespace trim_loops_test;

TEST(TrimLoopsTest, SquareKeepsItsFourCornersWhereverTheLoopStarts) {
  const std::vector<gp_Pnt> points = squareContour();
  struct Case {
    std::size_t start;
    NodeRunList runs;
  };
  const Case cases[] = {
      {0, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {0}}},
      // Starting mid-side: the straight nodes on both sides of the start are removed and the side
      // is still one run, continued around the loop's start.
      {1, {{3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {0, 1, 2}, {3}}},
      {11, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {0}}},
  };
  for (const Case& c : cases) {
    CornerStatusMap statuses;
    EXPECT_EQ(c.runs, splitLoopAtCorners(rotated(SquareLoop, c.start), points, {}, statuses)) << c.start;
    EXPECT_EQ(12u, statuses.size());
    EXPECT_EQ(CornerPoint, statuses.at(gp_Pnt(3, 3, 0)));
    EXPECT_EQ(StraightPoint, statuses.at(gp_Pnt(3, 1, 0)));
  }
}

TEST(TrimLoopsTest, OnlyTurnsBelowTenDegreesAreStraight) {
  struct Case {
    double degrees;
    bool straight;
  };
  for (const Case c : {Case{0.0, true}, Case{9.99, true}, Case{10.01, false}, Case{45.0, false}}) {
    CornerStatusMap statuses;
    const std::set<std::int32_t> straight = findStraightNodes({0, 1, 2, 3}, bend(c.degrees), {}, statuses);
    EXPECT_EQ(c.straight, straight.contains(1)) << c.degrees;
  }
  // The deviation is measured between the two directions leaving the node.
  EXPECT_NEAR(std::numbers::pi, angleAtNode(1, 0, 2, bend(0.0)), 1e-15);
  EXPECT_NEAR(std::numbers::pi / 2, angleAtNode(1, 0, 2, bend(90.0)), 1e-15);
}

TEST(TrimLoopsTest, JunctionNodesStayCorners) {
  const std::vector<gp_Pnt> points = squareContour();
  // Node 1 lies on the outer contour and on a hole loop that touches it.
  const NodeLoop hole{1, 4, 10};
  EXPECT_EQ((JunctionNodes{1, 4, 10}), findJunctionNodes({hole, SquareLoop}));
  EXPECT_EQ((JunctionNodes{5}), findJunctionNodes({{5, 6, 5, 7}}));

  CornerStatusMap statuses;
  const std::vector<NodeRunList> runs = splitLoopsIntoEdges({hole}, SquareLoop, points, statuses);
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ((NodeRunList{{1}, {4}, {10}, {1}}), runs[0]);
  EXPECT_EQ((NodeRunList{{0}, {1, 2}, {3}, {4, 5}, {6, 7, 8}, {9}, {10, 11}, {0}}), runs[1]);
}

TEST(TrimLoopsTest, TheFirstLoopDecidesASharedPoint) {
  const std::vector<gp_Pnt> points = squareContour();
  // Node 1 is straight on the square; on the triangle 0, 1, 10 it is a corner.
  const NodeLoop triangle{0, 1, 10};
  {
    CornerStatusMap statuses;
    splitLoopAtCorners(SquareLoop, points, {}, statuses);
    EXPECT_EQ("Functionality is not implemented yet. Unexpected contour point status",
              stdMessage([&] { splitLoopAtCorners(triangle, points, {}, statuses); }));
  }
  {
    // Stored as a corner first, the point splits the square's side.
    CornerStatusMap statuses;
    splitLoopAtCorners(triangle, points, {}, statuses);
    EXPECT_EQ((NodeRunList{{0}, {1, 2}, {3, 4, 5}, {6, 7, 8}, {9}, {10, 11}, {0}}),
              splitLoopAtCorners(SquareLoop, points, {}, statuses));
  }
}

TEST(TrimLoopsTest, BadLoopsRaise) {
  std::vector<gp_Pnt> points = squareContour();
  points[2] = points[1];
  CornerStatusMap statuses;
  EXPECT_THROW(splitLoopAtCorners(SquareLoop, points, {}, statuses), gp_VectorWithNullMagnitude);
  EXPECT_THROW(splitLoopAtCorners({0, 1, 12}, squareContour(), {}, statuses), std::out_of_range);
  EXPECT_TRUE(splitLoopAtCorners({}, points, {}, statuses).empty());
}

namespace trim_loops_test {

// A discrete surface over a 5 x 5 grid of nodes 1..25 (node 1 + i + 5j at UV (i, j)) on a curved
// sheet; the points vector is indexed by node (entry 0 unused).
struct GridSheet {
  NCollection_Array1<gp_Pnt2d> uv{1, 25};
  NCollection_Array1<gp_Pnt> nodes{1, 25};
  std::vector<gp_Pnt> points{26};
  Handle(Geom_QVX_DiscreteSurface) surface;

  GridSheet() {
    NCollection_Array1<Poly_Triangle> triangles(1, 32);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) {
        const int node = 1 + i + 5 * j;
        uv.SetValue(node, gp_Pnt2d(i, j));
        nodes.SetValue(node, gp_Pnt(i, j, 0.05 * i * j));
        points[static_cast<std::size_t>(node)] = nodes(node);
      }
    int t = 1;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        const int a = 1 + i + 5 * j;
        triangles.SetValue(t++, Poly_Triangle(a, a + 1, a + 6));
        triangles.SetValue(t++, Poly_Triangle(a, a + 6, a + 5));
      }
    surface = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 32);
  }

  TopoDS_Face face(const NodeLoop& hole, const NodeLoop& outer) const {
    CornerStatusMap statuses;
    InternalShapesFactory_SingleSurface factory;
    const std::vector<RunEdgeSet> sets =
        buildRunEdges(splitLoopsIntoEdges({hole}, outer, points, statuses), uv, nodes, surface, factory);
    return makeFaceFromWires(surface, buildRunWires(sets));
  }
};

NodeLoop reversed(NodeLoop loop) {
  std::reverse(loop.begin(), loop.end());
  return loop;
}

}  // namespace trim_loops_test

TEST(TrimLoopsTest, FaceWithAHoleIsValidWhicheverWayTheOuterLoopRuns) {
  const GridSheet sheet;
  const NodeLoop outer{1, 2, 3, 4, 5, 10, 15, 20, 25, 24, 23, 22, 21, 16, 11, 6};
  const NodeLoop hole{7, 12, 17, 18, 19, 14, 9, 8};
  // Given the wrong way round, the outer wire is reversed by the face builder and the hole with it.
  for (const auto& [holeLoop, outerLoop] : {std::pair{hole, outer}, std::pair{reversed(hole), reversed(outer)}}) {
    const TopoDS_Face face = sheet.face(holeLoop, outerLoop);
    EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
    int wires = 0, edges = 0;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) ++wires;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) ++edges;
    EXPECT_EQ(2, wires);
    // Four sides of each square contour, one edge per side.
    EXPECT_EQ(8, edges);
    EXPECT_EQ(4, [&] {
      int n = 0;
      for (TopExp_Explorer it(BRepTools::OuterWire(face), TopAbs_EDGE); it.More(); it.Next()) ++n;
      return n;
    }());
  }
  EXPECT_THROW(makeFaceFromWires(sheet.surface, {}), std::invalid_argument);
}

}  // namespace qvx::test
