// Triangle adjacency, its manifold check, and the consistent orientation of a triangle soup.

#include "geombridge/ImporterException.h"
#include "geombridge/TriangleMeshParameterization.h"

#include <boost/format.hpp>

#include <array>
#include <deque>
#include <set>
#include <stdexcept>

namespace qvx {

namespace triangle_mesh_orientation {

constexpr const char* NonManifoldMessage =
    "The triangle connectivity is wrong for describing of a regular surface. There are edges shared by more than 2 "
    "triangles. Number of non-manifold edges: %1%. Possible causes: 1) loss of precision during model export, "
    "resulting that independent points can no longer be distinguished; 2) multiple logical surfaces are being "
    "processed as a single surface.";
constexpr const char* NotOrientableMessage =
    "The surface cannot be oriented. There are paths via neighbouring triangles that connect the up and down sides "
    "of the surface, meaning that there is no clear up and down side.";

// Puts the smaller index first, so both directions of an edge share one key: (5, 2) and (2, 5)
// both give (2, 5).
std::pair<std::size_t, std::size_t> edgeKey(std::size_t a, std::size_t b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

using DirectedEdges = std::array<std::pair<std::size_t, std::size_t>, 3>;

// The directed edges of the triangle as it stands: reversed, (a, b, c) runs a-c-b.
DirectedEdges directedEdges(const std::vector<std::size_t>& triangle, bool reversed) {
  if (triangle.size() != 3) throw std::logic_error("Expected a triangle, but got something else.");
  const std::size_t a = triangle[0], b = triangle[1], c = triangle[2];
  if (reversed) return {{{a, c}, {c, b}, {b, a}}};
  return {{{a, b}, {b, c}, {c, a}}};
}

// Two neighbours agree when their shared edge runs opposite ways: their six directed edges differ.
bool agree(const DirectedEdges& first, const DirectedEdges& second) {
  // Example: (0,1,2) and (1,2,3) both run 1-2, so they disagree; the second one reversed runs 1-3,
  // 3-2, 2-1 and agrees.
  for (const auto& x : first)
    for (const auto& y : second)
      if (x == y) return false;
  // Two directed edges within one triangle are equal only when its three corners are the same
  // index; such a triangle agrees with nothing.
  return first[0] != first[1] && first[1] != first[2] && first[0] != first[2] && second[0] != second[1] &&
         second[1] != second[2] && second[0] != second[2];
}

}  // namespace triangle_mesh_orientation

std::size_t countNonManifoldEdges(const TriangleEdgeMap& edges) {
  std::size_t count = 0;
  for (const auto& [key, triangles] : edges)
    if (triangles.size() > 2) ++count;
  return count;
}

TriangleAdjacency buildTriangleAdjacency(const MeshTriangles& triangles) {
  using triangle_mesh_orientation::edgeKey;
  TriangleAdjacency adjacency;
  TriangleEdgeMap edges;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    // Creates the entry even for a triangle without neighbours; orientTriangles reads it with
    // at(), which would throw if it were absent.
    adjacency[t];
    const std::vector<std::size_t>& triangle = triangles[t];
    if (triangle.size() != 3) throw std::logic_error("Input polygons contain something other than triangles");
    edges[edgeKey(triangle[0], triangle[1])].push_back(t);
    edges[edgeKey(triangle[1], triangle[2])].push_back(t);
    edges[edgeKey(triangle[2], triangle[0])].push_back(t);
  }
  for (const auto& [key, users] : edges) {
    // The first overused edge ends the build, but the number in the message counts all such edges
    // in the map.
    if (users.size() > 2)
      throw ImporterException(
          6, (boost::format(triangle_mesh_orientation::NonManifoldMessage) % countNonManifoldEdges(edges)).str());
    // An edge with a single user lies on the border and links nothing. Triangles sharing two edges
    // list each other twice.
    if (users.size() == 2) {
      adjacency[users[0]].push_back(users[1]);
      adjacency[users[1]].push_back(users[0]);
    }
  }
  return adjacency;
}

std::size_t orientTriangles(MeshTriangles& triangles, TriangleRegionMap& regions) {
  using namespace triangle_mesh_orientation;
  if (triangles.empty()) return 0;
  if (triangles.size() == 1) {
    // Region numbers start at 1 here as in the search below.
    regions = {{0, 1}};
    return 1;
  }
  const TriangleAdjacency adjacency = buildTriangleAdjacency(triangles);
  regions.clear();
  // Flips are only noted during the search and applied at the end, so an exception leaves the
  // triangles as they were.
  std::set<std::size_t> reversed;
  std::size_t count = 0;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (regions.contains(i)) continue;
    ++count;
    // Breadth-first walk over one connected region. Its starting triangle, the one with the lowest
    // index, keeps its winding and the others follow it.
    std::deque<std::size_t> queue{i};
    while (!queue.empty()) {
      const std::size_t t = queue.front();
      queue.pop_front();
      // A triangle can be queued by several neighbours before its turn; only the first visit
      // counts.
      if (regions.contains(t)) continue;
      regions[t] = count;
      for (const std::size_t p : adjacency.at(t)) {
        const bool agreeing =
            agree(directedEdges(triangles[t], reversed.contains(t)), directedEdges(triangles[p], reversed.contains(p)));
        if (!regions.contains(p)) {
          // If two visited neighbours demand opposite windings of p, the conflict shows when p
          // itself is visited: both already have a region, one of them disagrees, and the
          // exception below is thrown.
          if (!agreeing) reversed.insert(p);
          queue.push_back(p);
        } else if (!agreeing) {
          throw ImporterException(7, NotOrientableMessage);
        }
      }
    }
  }
  // Turns (a, b, c) into (a, c, b), whose edges a-c, c-b, b-a are those that directedEdges gave
  // for the reversed triangle.
  for (const std::size_t t : reversed) std::swap(triangles[t][1], triangles[t][2]);
  return count;
}

}  // namespace qvx
