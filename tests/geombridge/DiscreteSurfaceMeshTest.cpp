/*
 * Checks the index-based mesh functions on inputs small enough to follow by hand. Merging rewrites
 * points and triangles in place, while the edge map and node table are built from a finished
 * triangle list, and the boundary walk needs the table of the same triangles it walks. Node
 * numbers are compared literally, so the expected values also pin numbering and tie-breaks.
 */
#include "geombridge/DiscreteSurfaceMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qvx {
namespace {

using Soup = std::vector<std::vector<std::size_t>>;

// The catch takes Exception or a class derived from it; another type leaves the helper and fails
// the test. The message must match as a whole, not just contain the text.
template <class Exception, class Call>
void expectThrowWithText(Call call, const std::string& text) {
  try {
    call();
    FAIL() << "no exception, expected: " << text;
  } catch (const Exception& error) {
    EXPECT_EQ(text, error.what());
  }
}

// ---- point merging ----------------------------------------------------------------------------

TEST(MergeCoincidentPoints, LaterQueryTakesAPointBetweenTwoRepresentatives) {
  // The middle point is 0.8 t from both neighbours, which are 1.6 t apart and must stay separate.
  // Closeness is not transitive here, so a rule has to settle which neighbour takes the middle
  // point.
  const double t = 0.01;
  std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(0.8 * t, 0, 0), gp_Pnt(1.6 * t, 0, 0), gp_Pnt(5, 0, 0),
                             gp_Pnt(5, 1, 0)};
  // The first triangle names the middle point, which ends with the point at 1.6 t.
  Soup triangles{{1, 3, 4}, {0, 3, 4}};
  mergeCoincidentPoints(points, triangles, t);
  ASSERT_EQ(4U, points.size());
  EXPECT_DOUBLE_EQ(0.0, points[0].X());
  EXPECT_DOUBLE_EQ(1.6 * t, points[1].X());
  EXPECT_EQ((Soup{{1, 2, 3}, {0, 2, 3}}), triangles);
}

TEST(MergeCoincidentPoints, ToleranceZeroOrNegativeMergesOnlyIdenticalPoints) {
  for (const double tolerance : {0.0, -1.0}) {
    // A step of 1e-12 next to 3 is still a different double, so only points 0 and 2 are identical.
    // Both triangles then read {0, 1, 2} and both stay: equal triangles are not reduced to one.
    std::vector<gp_Pnt> points{gp_Pnt(1, 2, 3), gp_Pnt(1, 2, 3 + 1e-12), gp_Pnt(1, 2, 3), gp_Pnt(4, 0, 0)};
    Soup triangles{{0, 1, 3}, {2, 1, 3}};
    mergeCoincidentPoints(points, triangles, tolerance);
    ASSERT_EQ(3U, points.size()) << tolerance;
    EXPECT_EQ((Soup{{0, 1, 2}, {0, 1, 2}}), triangles) << tolerance;
  }
}

TEST(MergeCoincidentPoints, DropsTrianglesThatLoseANodeAndKeepsTheOrderOfOthers) {
  std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(1e-9, 0, 0), gp_Pnt(2e-9, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0)};
  // Points 0, 1 and 2 become node 0, point 3 node 1 and point 4 node 2. The first two triangles
  // then repeat node 0 and go; {4, 3, 1} becomes {2, 1, 0}, keeping its corner order and so its
  // orientation.
  Soup triangles{{0, 1, 3}, {0, 1, 2}, {4, 3, 1}, {3, 0, 4}};
  mergeCoincidentPoints(points, triangles, 1e-6);
  EXPECT_EQ(3U, points.size());
  EXPECT_EQ((Soup{{2, 1, 0}, {1, 0, 2}}), triangles);
}

TEST(MergeCoincidentPoints, ExtremeCoordinatesFollowTheSameBoxRule) {
  // Coordinates whose tolerance cells overflow, and a point that is not a number (inside no box).
  std::vector<gp_Pnt> points{gp_Pnt(1e300, 0, 0), gp_Pnt(std::nan(""), 0, 0), gp_Pnt(1e300, 0, 1e-301),
                             gp_Pnt(1e300, 0, 1e-299), gp_Pnt(std::nan(""), 0, 0)};
  // 1e-301 lies within the tolerance and 1e-299 does not, so points 0 and 2 merge and the first
  // triangle goes. Points 1 and 4 stay two nodes, as NaN equals nothing, itself included.
  Soup triangles{{0, 2, 3}, {1, 3, 4}};
  mergeCoincidentPoints(points, triangles, 1e-300);
  EXPECT_EQ(4U, points.size());
  EXPECT_EQ((Soup{{1, 2, 3}}), triangles);
}

TEST(MergeCoincidentPoints, TriangleBeyondThePointsLeavesBothVectorsUnchanged) {
  std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)};
  // Points 0 and 1 would merge and the first triangle would vanish, so the unchanged sizes show
  // that index 7 is found before anything is removed.
  Soup triangles{{0, 1, 2}, {0, 2, 7}};
  EXPECT_THROW(mergeCoincidentPoints(points, triangles, 0.0), std::out_of_range);
  EXPECT_EQ(3U, points.size());
  EXPECT_EQ(2U, triangles.size());
}

// ---- edges and tables -------------------------------------------------------------------------

TEST(DiscreteSurfaceMesh, EdgesAndTablesFollowTriangleOrder) {
  const std::vector<Triangle> triangles{Triangle{{2, 0, 1}}, Triangle{{1, 3, 2}}};
  // Sides come in corner order: 2-0, 0-1, 1-2. A key ignores direction, so EdgeKey(0, 2) equals
  // the side from 2 to 0.
  const auto edges = triangleEdges(triangles[0]);
  EXPECT_EQ(EdgeKey(0, 2), edges[0]);
  EXPECT_EQ(EdgeKey(0, 1), edges[1]);
  EXPECT_EQ(EdgeKey(1, 2), edges[2]);

  const EdgeTriangleMap map = buildEdgeTriangleMap(triangles);
  EXPECT_EQ((std::vector<std::size_t>{0, 1}), map.at(EdgeKey(2, 1)));
  // Two triangles have six sides, and the shared one, 1-2, is stored once.
  EXPECT_EQ(5U, map.size());

  const NodeTriangleTable table = buildNodeTriangleTable(triangles, 5);
  EXPECT_EQ((std::set<std::size_t>{0, 1}), table[2]);
  // Node 4 is in no triangle but within the count of 5, so it has an empty entry. A count of 3
  // makes node 3 invalid.
  EXPECT_TRUE(table[4].empty());
  EXPECT_THROW(buildNodeTriangleTable(triangles, 3), std::out_of_range);
  EXPECT_THROW(buildNodeTriangleTable({Triangle{{0, -1, 1}}}, 3), std::out_of_range);

  // Each loop closes from its last node to its first, which adds 4-6. For {1, 2} the closing side
  // is the same key again, hence one edge.
  EXPECT_EQ((std::set<EdgeKey>{EdgeKey(4, 5), EdgeKey(5, 6), EdgeKey(4, 6), EdgeKey(1, 2)}),
            loopEdgeSet(std::vector<NodeLoop>{{4, 5, 6}, {1, 2}}));
}

TEST(DiscreteSurfaceMesh, DegenerateNodePairsAreRefused) {
  const std::string text = "Degenerate edge: start and end node are the same.";
  expectThrowWithText<std::logic_error>([] { EdgeKey(3, 3); }, text);
  expectThrowWithText<std::logic_error>([] { triangleEdges(Triangle{{1, 2, 2}}); }, text);
  expectThrowWithText<std::logic_error>([] { loopEdgeSet(NodeLoop{1, 2, 2}); }, text);
  expectThrowWithText<std::logic_error>([] { chainEdgesIntoLoop({{1, 2}, {5, 5}}, {}); }, text);
}

// ---- boundary walk ----------------------------------------------------------------------------

// A square of four triangles around the centre node 4; corners 0..3 counter-clockwise.
const std::vector<Triangle> SquareFan{Triangle{{4, 0, 1}}, Triangle{{4, 1, 2}}, Triangle{{4, 2, 3}},
                                      Triangle{{4, 3, 0}}};

TEST(WalkOuterBoundary, WalksTheBorderStartingTowardsTheSmallerNeighbour) {
  const std::vector<Triangle> single{Triangle{{0, 1, 2}}};
  EXPECT_EQ((NodeLoop{0, 1, 2}), walkOuterBoundary(single, buildNodeTriangleTable(single, 3), 0));
  // From node 2 the border leads to 1 and 3; taking 1 gives 2, 1, 0, 3, against the direction of
  // the triangles. The start is not repeated at the end, unlike in the loops of
  // chainEdgesIntoLoop.
  const NodeTriangleTable table = buildNodeTriangleTable(SquareFan, 5);
  EXPECT_EQ((NodeLoop{2, 1, 0, 3}), walkOuterBoundary(SquareFan, table, 2));
}

TEST(WalkOuterBoundary, FailsAtAnInteriorOrPinchedNode) {
  // A border edge belongs to one triangle. At node 4 all four edges have two, leaving no border
  // edge; at the bow tie's node 0 four edges qualify.
  const std::string text = "2 edge points expected when determining the outer edge.";
  expectThrowWithText<std::logic_error>([] { walkOuterBoundary(SquareFan, buildNodeTriangleTable(SquareFan, 5), 4); },
                                        text);
  // Two triangles touching at node 0 only.
  const std::vector<Triangle> bowTie{Triangle{{0, 1, 2}}, Triangle{{0, 3, 4}}};
  expectThrowWithText<std::logic_error>([&] { walkOuterBoundary(bowTie, buildNodeTriangleTable(bowTie, 5), 0); }, text);
}

// ---- corners and chains -----------------------------------------------------------------------

TEST(FindCornerPoints, FindsTheCornersOfABorderInBorderOrder) {
  // Counter-clockwise from the bottom-left corner, with points between the corners.
  const std::vector<gp_Pnt2d> border{gp_Pnt2d(9, 9), gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 1),
                                     gp_Pnt2d(2, 3), gp_Pnt2d(1, 3), gp_Pnt2d(0, 3), gp_Pnt2d(0, 1)};
  // The range is half-open and starts at 1, which keeps (9, 9) from being taken as a corner. The
  // result lists (0, 0), (0, 3), (2, 0), (2, 3), which is not the sequence along the border.
  const auto corners = findCornerPoints(border, 1, border.size());
  EXPECT_EQ((std::array<std::size_t, 4>{1, 7, 3, 5}), corners);

  const std::vector<gp_Pnt2d> oneSide{gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(2, 0)};
  expectThrowWithText<std::logic_error>([&] { findCornerPoints(oneSide, 0, 3); }, "Unable to find all corner points.");
}

// Taking (2, 9) at node 2 would close the second loop early as 9, 5, 2, 9, while (1, 2) leads on
// through node 1.
TEST(ChainEdgesIntoLoop, FollowsTheSmallestConnectedEdgeUntilTheLoopCloses) {
  EXPECT_EQ((NodeLoop{4, 7, 2, 4}), chainEdgesIntoLoop({{4, 7}}, {EdgeKey(2, 7), EdgeKey(2, 4)}));
  // Further pairs join the edges; at node 2 the smaller edge (1, 2) is taken before (2, 9).
  EXPECT_EQ((NodeLoop{9, 5, 2, 1, 9}),
            chainEdgesIntoLoop({{9, 5}, {5, 2}}, {EdgeKey(1, 2), EdgeKey(2, 9), EdgeKey(1, 9)}));
  // The chain gets from 7 to 2, where no unused edge is left and node 4 has not been reached.
  expectThrowWithText<std::logic_error>(
      [] {
        chainEdgesIntoLoop({{4, 7}}, {EdgeKey(2, 7)});
      },
      "Unable to find the next connected edge");
}

}  // namespace
}  // namespace qvx
