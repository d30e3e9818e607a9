#pragma once

// The plain triangle mesh on which a triangulated surface is turned into a face on a discrete
// surface: nodes with a parameter-plane and a 3D position, triangles as node triples, the
// adjacency tables and small topological walks that the embedding, reduction and trimming steps
// share, and the merging of coincident 3D points.
//
// Errors: a node pair of two equal nodes, a pinched or interior start of the boundary walk, missing
// corners and a broken edge chain raise std::logic_error with fixed texts; a node index outside the
// tables raises std::out_of_range.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace qvx {

// Nodes in two parallel vectors indexed by node number; steps that add nodes append to both.
struct SurfacePoints {
  std::vector<gp_Pnt2d> uvPoints;
  std::vector<gp_Pnt> points;
};

// Three node indices; their order is the triangle's orientation.
struct Triangle {
  std::array<std::int32_t, 3> nodes = {0, 0, 0};

  std::int32_t operator[](std::size_t i) const { return nodes[i]; }
  bool operator==(const Triangle& other) const = default;
};

// The two nodes of an edge, smaller first; ordered lexicographically. Built from two equal nodes it
// raises std::logic_error "Degenerate edge: start and end node are the same.".
class GEOMBRIDGE_API EdgeKey {
public:
  EdgeKey(std::int32_t nodeA, std::int32_t nodeB);

  std::int32_t first() const { return a; }
  std::int32_t second() const { return b; }
  // The node of the edge that is not the given one (the given one must be a node of the edge).
  std::int32_t other(std::int32_t node) const { return node == a ? b : a; }
  bool contains(std::int32_t node) const { return node == a || node == b; }

  auto operator<=>(const EdgeKey&) const = default;

private:
  std::int32_t a = 0;
  std::int32_t b = 0;
};

// Per node, the ordered set of the triangles that use it.
using NodeTriangleTable = std::vector<std::set<std::size_t>>;
// Per edge, the triangles that have it, in increasing triangle index.
using EdgeTriangleMap = std::map<EdgeKey, std::vector<std::size_t>>;
// Nodes of a closed polygon; the last connects back to the first unless a step says otherwise.
using NodeLoop = std::vector<std::int32_t>;

// The edges (a, b), (b, c), (c, a) of the triangle (a, b, c).
GEOMBRIDGE_API std::array<EdgeKey, 3> triangleEdges(const Triangle& triangle);
// Triangle i is entered in the set of each of its nodes; a node outside [0, nodeCount) raises
// std::out_of_range.
GEOMBRIDGE_API NodeTriangleTable buildNodeTriangleTable(const std::vector<Triangle>& triangles, std::size_t nodeCount);
GEOMBRIDGE_API EdgeTriangleMap buildEdgeTriangleMap(const std::vector<Triangle>& triangles);
// The edges between neighbouring loop nodes, the last node joined to the first.
GEOMBRIDGE_API std::set<EdgeKey> loopEdgeSet(const NodeLoop& loop);
GEOMBRIDGE_API std::set<EdgeKey> loopEdgeSet(const std::vector<NodeLoop>& loops);

// The boundary loop through the start node, in walk order from the start node (not repeated at
// the end); the first step goes to the smaller of its two boundary neighbours.
GEOMBRIDGE_API NodeLoop walkOuterBoundary(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                                          std::int32_t startNode);

// The corners of an axis-parallel rectangle among uvPoints[first, end), whose points lie on the
// rectangle's border in border order: bottom-left, top-left, bottom-right, top-right.
GEOMBRIDGE_API std::array<std::size_t, 4> findCornerPoints(const std::vector<gp_Pnt2d>& uvPoints, std::size_t first,
                                                           std::size_t end);

// A closed loop that starts with the first pair in its own order and continues through the other
// pairs and the given edges, always with the smallest edge that holds the last node; the last
// entry repeats the first.
GEOMBRIDGE_API NodeLoop chainEdgesIntoLoop(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs,
                                           const std::set<EdgeKey>& edges);

// Merges points within the tolerance (per coordinate, a box test; a tolerance below 0 counts as 0)
// into the first point of each group, in index order; a point taken by several groups goes to the
// last. Near O(n) for points spread over more than a few tolerance cells. Triangles are
// renumbered and those that lose a node are dropped. Both vectors change only when the merge
// succeeds; a triangle naming a point outside the point vector raises std::out_of_range.
GEOMBRIDGE_API void mergeCoincidentPoints(std::vector<gp_Pnt>& points, std::vector<std::vector<std::size_t>>& triangles,
                                          double tolerance);

}  // namespace qvx
