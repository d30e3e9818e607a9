#include "geombridge/HardEdgeChains.h"

#include <Standard_Failure.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace qvx::test {
namespace hard_edge_chains_test {

// A triangulated surface in the arrays of a discrete surface (nodes counted from 1).
struct Surface {
  NCollection_Array1<gp_Pnt2d> uv;
  NCollection_Array1<gp_Pnt> points;
  NCollection_Array1<Poly_Triangle> triangles;
};

Surface surfaceOf(const std::vector<gp_Pnt>& points, const std::vector<std::array<int, 3>>& triangles) {
  Surface surface{NCollection_Array1<gp_Pnt2d>(1, static_cast<int>(points.size())),
                  NCollection_Array1<gp_Pnt>(1, static_cast<int>(points.size())),
                  NCollection_Array1<Poly_Triangle>(1, static_cast<int>(triangles.size()))};
  for (std::size_t i = 0; i < points.size(); ++i) {
    surface.points(static_cast<int>(i) + 1) = points[i];
    surface.uv(static_cast<int>(i) + 1) = gp_Pnt2d(points[i].X(), points[i].Y());
  }
  for (std::size_t t = 0; t < triangles.size(); ++t)
    surface.triangles(static_cast<int>(t) + 1) =
        Poly_Triangle(triangles[t][0] + 1, triangles[t][1] + 1, triangles[t][2] + 1);
  return surface;
}

// The closed surface of the cube [0, 2]^3, each side a grid of 2 x 2 squares of two triangles.
Surface boxSurface() {
  std::map<std::tuple<int, int, int>, int> index;
  std::vector<gp_Pnt> points;
  auto node = [&](int x, int y, int z) {
    const auto [it, added] = index.try_emplace({x, y, z}, static_cast<int>(points.size()));
    if (added) points.emplace_back(x, y, z);
    return it->second;
  };
  std::vector<std::array<int, 3>> triangles;
  for (int axis = 0; axis < 3; ++axis)
    for (const int level : {0, 2})
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
          auto at = [&](int a, int b) {
            int c[3];
            c[axis] = level;
            c[(axis + 1) % 3] = a;
            c[(axis + 2) % 3] = b;
            return node(c[0], c[1], c[2]);
          };
          triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
          triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
  return surfaceOf(points, triangles);
}

// A cup: a disc of 16 sides at z = 0 with a wall of height 1 around it; the rim of the bottom is
// the only crease steeper than the wall's facets (22.5 degrees).
Surface cupSurface() {
  std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0)};
  for (int level = 0; level < 2; ++level)
    for (int s = 0; s < 16; ++s) {
      const double angle = 2 * std::numbers::pi * s / 16;
      points.emplace_back(std::cos(angle), std::sin(angle), level);
    }
  std::vector<std::array<int, 3>> triangles;
  for (int s = 0; s < 16; ++s) {
    const int a = 1 + s, b = 1 + (s + 1) % 16;
    triangles.push_back({0, a, b});
    triangles.push_back({a, a + 16, b + 16});
    triangles.push_back({a, b + 16, b});
  }
  return surfaceOf(points, triangles);
}

NCollection_Array1<gp_Pnt> pointArray(const std::vector<gp_Pnt>& points) {
  NCollection_Array1<gp_Pnt> array(0, static_cast<int>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i) array(static_cast<int>(i)) = points[i];
  return array;
}

EdgeChain openChain(std::vector<std::int32_t> nodes) {
  EdgeChain chain;
  for (std::size_t k = 0; k + 1 < nodes.size(); ++k) chain.edges.emplace_back(nodes[k], nodes[k + 1]);
  chain.nodes = std::move(nodes);
  return chain;
}

}  // namespace hard_edge_chains_test

using namespace hard_edge_chains_test;

TEST(HardEdgeChains, BendIsTheFoldBetweenTheTwoTriangles) {
  // Triangles (a, b, c) and (a, b, d), d turned about the edge ab by phi from the plane of c.
  const gp_Pnt a(0, 0, 0), b(1, 0, 0), c(0.5, 1, 0);
  const std::pair<double, double> cases[] = {{180, 0}, {90, 90}, {60, 120}, {135, 45}, {-90, 90}};
  for (const auto& [phi, bend] : cases) {
    const double r = phi * std::numbers::pi / 180;
    EXPECT_NEAR(bendAngle(a, b, c, gp_Pnt(0.5, std::cos(r), std::sin(r))), bend, 1e-9) << phi;
    EXPECT_NEAR(bendAngle(b, a, gp_Pnt(0.5, std::cos(r), std::sin(r)), c), bend, 1e-9) << phi;
  }

  // The window of hard bends: above the minimum, below the maximum when there is one.
  for (const auto& [phi, hard] : {std::pair{90.0, true}, std::pair{60.0, false}, std::pair{170.0, false}}) {
    const double r = phi * std::numbers::pi / 180;
    const Surface fold = surfaceOf({a, b, c, gp_Pnt(0.5, std::cos(r), std::sin(r))}, {{0, 1, 2}, {1, 0, 3}});
    HardEdgeParameters parameters;
    parameters.minAngle = 30;
    parameters.maxAngle = 100;
    const MeshEdgeMap edges = buildMeshEdgeMap(fold.points, fold.triangles);
    EXPECT_EQ(edges.size(), 5u);
    EXPECT_EQ(edges.at(EdgeKey(1, 2)).oppositeNodes, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(findHardEdges(fold.points, edges, parameters).size(), hard ? 1u : 0u) << phi;
  }
}

TEST(HardEdgeChains, BoxGivesOneChainPerEdgeEndingAtTheCorners) {
  const Surface box = boxSurface();
  HardEdgeParameters parameters;
  parameters.minAngle = 30;
  const std::vector<NodeRunList> loops = detectHardEdgeChains(box.uv, box.points, box.triangles, parameters);
  ASSERT_EQ(loops.size(), 12u);
  std::set<std::pair<std::int32_t, std::int32_t>> ends;
  for (const NodeRunList& loop : loops) {
    // One edge per chain: a run of the corner and the middle node, then the other corner.
    ASSERT_EQ(loop.size(), 2u);
    ASSERT_EQ(loop[0].size(), 2u);
    ASSERT_EQ(loop[1].size(), 1u);
    const gp_Pnt& first = box.points(loop[0][0]);
    const gp_Pnt& middle = box.points(loop[0][1]);
    const gp_Pnt& last = box.points(loop[1][0]);
    for (const gp_Pnt& corner : {first, last})
      for (const double coordinate : {corner.X(), corner.Y(), corner.Z()})
        EXPECT_TRUE(coordinate == 0 || coordinate == 2);
    EXPECT_TRUE(middle.IsEqual(gp_Pnt((first.XYZ() + last.XYZ()) / 2), 1e-12));
    ends.insert({std::min(loop[0][0], loop[1][0]), std::max(loop[0][0], loop[1][0])});
  }
  EXPECT_EQ(ends.size(), 12u);

  // A minimum length above every chain's removes them all; a flat sheet has no hard edges.
  parameters.minChainLength = 2.5;
  EXPECT_TRUE(detectHardEdgeChains(box.uv, box.points, box.triangles, parameters).empty());
  const Surface flat =
      surfaceOf({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, {{0, 1, 2}, {0, 2, 3}});
  EXPECT_TRUE(detectHardEdgeChains(flat.uv, flat.points, flat.triangles, HardEdgeParameters{}).empty());
}

TEST(HardEdgeChains, RingCreaseIsOneClosedChain) {
  const Surface cup = cupSurface();
  HardEdgeParameters parameters;
  parameters.minAngle = 30;
  parameters.splitAngle = 45;
  const std::vector<NodeRunList> loops = detectHardEdgeChains(cup.uv, cup.points, cup.triangles, parameters);
  ASSERT_EQ(loops.size(), 1u);
  ASSERT_EQ(loops[0].size(), 2u);
  EXPECT_EQ(loops[0][0].size(), 16u);
  EXPECT_EQ(loops[0][1], NodeRun{loops[0][0].front()});
  for (const std::int32_t node : loops[0][0]) EXPECT_EQ(cup.points(node).Z(), 0.0);

  // Without a minimum bend the wall's facet edges join in and meet the rim at junctions.
  parameters.minAngle = 10;
  EXPECT_GT(detectHardEdgeChains(cup.uv, cup.points, cup.triangles, parameters).size(), 1u);
}

TEST(HardEdgeChains, ChainingWalksFromEndsAndJunctionsThenCycles) {
  // A path 1-2-3, a junction at 5 with three arms, and a triangle cycle 7-8-9.
  const std::vector<EdgeKey> hard{EdgeKey(1, 2),  EdgeKey(2, 3), EdgeKey(4, 5), EdgeKey(5, 6),
                                  EdgeKey(5, 10), EdgeKey(7, 8), EdgeKey(8, 9), EdgeKey(7, 9)};
  const std::vector<EdgeChain> chains = chainHardEdges(hard);
  ASSERT_EQ(chains.size(), 5u);
  EXPECT_EQ(chains[0].nodes, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FALSE(chains[0].closed);
  EXPECT_EQ(chains[1].nodes, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(chains[2].nodes, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(chains[3].nodes, (std::vector<std::int32_t>{5, 10}));
  EXPECT_EQ(chains[4].nodes, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_TRUE(chains[4].closed);
  EXPECT_EQ(chains[4].edges.size(), 3u);
  EXPECT_EQ(chainsToNodeRuns({chains[0], chains[4]}), (std::vector<NodeRunList>{{{1, 2}, {3}}, {{7, 8, 9}, {7}}}));
}

TEST(HardEdgeChains, TriangleNoiseIsDroppedUnlessKept) {
  // Triangle (0, 1, 2) beside triangle (1, 3, 2).
  const Surface pair =
      surfaceOf({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 1)}, {{0, 1, 2}, {1, 3, 2}});
  const MeshEdgeMap edges = buildMeshEdgeMap(pair.points, pair.triangles);
  EdgeChain loop = openChain({1, 2, 3});
  loop.closed = true;
  loop.edges.emplace_back(3, 1);
  std::vector<EdgeChain> chains{loop, openChain({1, 2}), openChain({2, 3}), openChain({1, 3}), openChain({2, 4})};
  removeTriangleLoops(edges, chains);
  // The closed three-edge chain and the three sides of triangle (1, 2, 3) go; (2, 4) stays.
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].nodes, (std::vector<std::int32_t>{2, 4}));
}

TEST(HardEdgeChains, FoldedLoopBecomesItsLongerHalf) {
  // A slit: out along the x axis to 3 and back 5e-4 beside it; spikes at nodes 0 and 3.
  const NCollection_Array1<gp_Pnt> points =
      pointArray({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(1.5, 5e-4, 0)});
  EdgeChain slit = openChain({0, 1, 2, 3, 4});
  slit.closed = true;
  slit.edges.emplace_back(4, 0);
  MeshEdgeMap edges;
  for (const EdgeKey& edge : slit.edges) edges[edge].length = points(edge.first()).Distance(points(edge.second()));
  HardEdgeParameters parameters;
  parameters.foldTolerance = 1e-3;
  std::vector<EdgeChain> chains{slit};
  collapseFoldedLoops(points, chains, parameters, edges);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_FALSE(chains[0].closed);
  EXPECT_EQ(chains[0].nodes, (std::vector<std::int32_t>{3, 4, 0}));
  EXPECT_EQ(chains[0].edges, (std::vector<EdgeKey>{EdgeKey(3, 4), EdgeKey(4, 0)}));

  // With a tolerance below the slit's width the loop is no fold and stays.
  parameters.foldTolerance = 1e-5;
  chains = {slit};
  collapseFoldedLoops(points, chains, parameters, edges);
  EXPECT_TRUE(chains[0].closed);
}

TEST(HardEdgeChains, ZigzagSplitsAtItsSharpCornersAfterTheOtherChains) {
  // Corners of 30 degrees at nodes 1 and 2; a straight chain 4-5-6.
  const double c = std::cos(5 * std::numbers::pi / 6), s = std::sin(5 * std::numbers::pi / 6);
  const NCollection_Array1<gp_Pnt> points =
      pointArray({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1 + c, s, 0), gp_Pnt(2 + c, s, 0), gp_Pnt(0, 5, 0),
                  gp_Pnt(1, 5, 0), gp_Pnt(2, 5, 0)});
  std::vector<EdgeChain> chains{openChain({0, 1, 2, 3}), openChain({4, 5, 6})};
  EXPECT_NEAR(chains[0].angleAt(1, points), std::numbers::pi / 6, 1e-12);
  EXPECT_THROW(chains[0].angleAt(0, points), std::logic_error);
  splitChainsAtCorners(points, 45, chains);
  ASSERT_EQ(chains.size(), 4u);
  EXPECT_EQ(chains[0].nodes, (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(chains[1].nodes, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(chains[2].nodes, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(chains[3].nodes, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(chains[3].edges, (std::vector<EdgeKey>{EdgeKey(2, 3)}));

  // Coincident neighbours have no angle; a node outside the arrays is refused.
  const NCollection_Array1<gp_Pnt> same = pointArray({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  EdgeChain degenerate = openChain({0, 1, 2});
  EXPECT_THROW(degenerate.angleAt(1, same), Standard_Failure);
  EdgeChain outside = openChain({0, 1, 9});
  EXPECT_THROW(outside.angleAt(1, same), Standard_Failure);
}

}  // namespace qvx::test
