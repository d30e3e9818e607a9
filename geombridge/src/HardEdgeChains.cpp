/*
 * Finds the sharply bent edges of a triangle mesh and returns them as runs of node indices. An
 * edge map built once from the triangles records the nodes opposite an edge, the triangles using
 * it and its length; edges between exactly two triangles are then tested for their bend and linked
 * into open or closed chains. Later steps drop, unfold, cut and filter these chains in a fixed
 * order, and they look lengths and triangles up in the same map, so a chain may hold only edges
 * that came from it.
 */
#include "geombridge/HardEdgeChains.h"

#include <Bnd_Box.hxx>
#include <Standard_OutOfRange.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <stdexcept>

namespace qvx {

namespace hard_edge_chains {

// The range is tested here because the array's own check depends on how the kernel was built; a
// bad node index thus raises the same exception in all builds.
const gp_Pnt& pointAt(const NCollection_Array1<gp_Pnt>& points, std::int32_t node) {
  if (node < points.Lower() || node > points.Upper()) throw Standard_OutOfRange("NCollection_Array1::Value");
  return points.Value(node);
}

// An edge without a length counts as zero, while an edge missing from the map makes at() throw.
double chainLength(const EdgeChain& chain, const MeshEdgeMap& edges) {
  double sum = 0.0;
  for (const EdgeKey& edge : chain.edges) sum += edges.at(edge).length.value_or(0.0);
  return sum;
}

// The walk along hard edges from a node over the edge given, until a node that does not hold
// exactly two hard edges (or the stop node) is reached.
class ChainWalker {
public:
  // Each edge is filed under both of its nodes, so the size of a node's list is the number of hard
  // edges meeting there. The edges must be distinct, or a node would seem to branch.
  explicit ChainWalker(const std::vector<EdgeKey>& hardEdges) {
    for (const EdgeKey& edge : hardEdges) {
      nodeEdges[edge.first()].push_back(edge);
      nodeEdges[edge.second()].push_back(edge);
      unvisited.insert(edge);
    }
  }

  // Open walks come first, from the nodes that end a path or branch. For the path 1-2-3-4 the walk
  // from node 1 takes all three edges, so node 4 finds its edge already visited. What is left
  // afterwards consists of rings in which each node has two edges.
  std::vector<EdgeChain> chains() {
    std::vector<EdgeChain> result;
    for (const auto& [node, edges] : nodeEdges) {
      if (edges.size() == 2) continue;
      for (const EdgeKey& edge : edges)
        if (unvisited.contains(edge)) result.push_back(walk(node, edge, false));
    }
    // The loop runs over a copy because walk() erases edges from unvisited as it goes.
    const std::set<EdgeKey> remaining = unvisited;
    for (const EdgeKey& edge : remaining)
      if (unvisited.contains(edge)) result.push_back(walk(edge.first(), edge, true));
    return result;
  }

private:
  // Follows edges until the walk must stop. The ring 1-2-3 yields nodes 1, 2, 3 and three edges;
  // the path 1-2-3 yields the same nodes but two edges.
  EdgeChain walk(std::int32_t start, EdgeKey edge, bool cycle) {
    EdgeChain chain;
    chain.nodes.push_back(start);
    std::int32_t node = start;
    while (true) {
      unvisited.erase(edge);
      chain.edges.push_back(edge);
      node = edge.other(node);
      const std::vector<EdgeKey>& at = nodeEdges.at(node);
      // In a ring each node has two edges, so only the return to the start can end the walk there.
      if (cycle ? node == start : at.size() != 2) break;
      chain.nodes.push_back(node);
      edge = at[0] == edge ? at[1] : at[0];
    }
    // An open walk can also come back to its start, when a loop hangs on a branching node. The
    // start is not repeated then, so a closed chain has as many nodes as edges and an open one has
    // one node more.
    if (cycle || node == start) {
      chain.closed = true;
    } else {
      chain.nodes.push_back(node);
    }
    return chain;
  }

  // Stays complete during the walks, since the list sizes decide where a chain ends; only
  // unvisited shrinks.
  std::map<std::int32_t, std::vector<EdgeKey>> nodeEdges;
  std::set<EdgeKey> unvisited;
};

// Distance from p to the infinite line through a and b.
double lineDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b) {
  // The direction has unit length, so the cross product's magnitude is the distance itself. The
  // points a and b must differ, as a zero vector has no direction.
  const gp_Dir u(gp_Vec(a, b));
  return gp_Vec(u).Crossed(gp_Vec(a, p)).Magnitude();
}

// Tells whether a closed chain runs back along itself: each node that is not sharp must lie within
// the tolerance of the line through some chain edge that does not touch it.
bool isFolded(const EdgeChain& chain, const std::vector<std::size_t>& sharp, const NCollection_Array1<gp_Pnt>& points,
              double tolerance) {
  const std::size_t n = chain.nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (std::find(sharp.begin(), sharp.end(), i) != sharp.end()) continue;
    const gp_Pnt& p = pointAt(points, chain.nodes[i]);
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t next = (k + 1) % n;
      // The two edges meeting at node i are left out, since their lines pass through it and would
      // give distance zero.
      if (k == i || next == i) continue;
      nearest = std::min(nearest, lineDistance(p, pointAt(points, chain.nodes[k]), pointAt(points, chain.nodes[next])));
    }
    if (nearest > tolerance) return false;
  }
  return true;
}

// The longest of the stretches between consecutive sharp nodes of a closed chain.
EdgeChain longestStretch(const EdgeChain& chain, const std::vector<std::size_t>& sharp, const MeshEdgeMap& edges) {
  if (!chain.closed) throw std::logic_error("A closed edge was expected when updating the chain.");
  if (sharp.size() < 2) throw std::logic_error("At least two points with small angles are expected.");
  const std::size_t n = chain.nodes.size();
  std::vector<char> isSharp(n, 0);
  for (const std::size_t position : sharp) isSharp[position] = 1;
  EdgeChain best, current;
  double bestLength = -1.0, currentLength = 0.0;
  // Starting on a sharp node makes the n steps end on that same node, so the last stretch is
  // completed too. With six nodes and sharp positions 1 and 4, the stretches are 1-2-3-4 and
  // 4-5-0-1.
  std::size_t position = sharp.front();
  current.nodes.push_back(chain.nodes[position]);
  for (std::size_t step = 0; step < n; ++step) {
    const EdgeKey& edge = chain.edges[position];
    position = (position + 1) % n;
    current.edges.push_back(edge);
    current.nodes.push_back(chain.nodes[position]);
    currentLength += edges.at(edge).length.value_or(0.0);
    if (isSharp[position]) {
      // The first of equally long stretches wins, and the initial -1 lets even a stretch of length
      // zero be taken.
      if (currentLength > bestLength) {
        bestLength = currentLength;
        best = current;
      }
      current = EdgeChain();
      current.nodes.push_back(chain.nodes[position]);
      currentLength = 0.0;
    }
  }
  best.closed = false;
  return best;
}

}  // namespace hard_edge_chains

// Gives the angle in radians between the directions to both neighbours: pi on a straight run, near
// zero where the chain turns back. Cached values are dropped only when the node count changes, so
// nodes must not be replaced in place once an angle has been read.
double EdgeChain::angleAt(std::size_t i, const NCollection_Array1<gp_Pnt>& points) {
  using namespace hard_edge_chains;
  const std::size_t n = nodes.size();
  if (!closed && (i == 0 || i + 1 >= n))
    throw std::logic_error("Open chains do not have angle value at the start or the end");
  if (i >= n) throw std::out_of_range("chain position out of range");
  if (angleCache.size() != n) angleCache.assign(n, std::nullopt);
  if (angleCache[i]) return *angleCache[i];
  const std::int32_t previous = nodes[i == 0 ? n - 1 : i - 1];
  const std::int32_t next = nodes[(i + 1) % n];
  const gp_Pnt& here = pointAt(points, nodes[i]);
  const double angle =
      gp_Dir(gp_Vec(here, pointAt(points, previous))).Angle(gp_Dir(gp_Vec(here, pointAt(points, next))));
  angleCache[i] = angle;
  return angle;
}

MeshEdgeMap buildMeshEdgeMap(const NCollection_Array1<gp_Pnt>& points,
                             const NCollection_Array1<Poly_Triangle>& triangles) {
  using namespace hard_edge_chains;
  MeshEdgeMap edges;
  // Counts triangles from zero whatever the lower bound of the array.
  std::uint64_t position = 0;
  for (int t = triangles.Lower(); t <= triangles.Upper(); ++t, ++position) {
    int a = 0, b = 0, c = 0;
    triangles(t).Get(a, b, c);
    const std::int32_t corners[3][3] = {{a, b, c}, {b, c, a}, {c, a, b}};
    // Triangle 4, 7, 9 enters 9 as opposite to edge 4-7, 4 to edge 7-9 and 7 to edge 9-4.
    for (const auto& corner : corners) {
      MeshEdgeInfo& info = edges[EdgeKey(corner[0], corner[1])];
      info.oppositeNodes.push_back(corner[2]);
      info.triangles.insert(position);
      if (!info.length) info.length = pointAt(points, corner[0]).Distance(pointAt(points, corner[1]));
    }
  }
  return edges;
}

// Returns in degrees how far triangles abc and abd bend at their common edge ab, with 0 for flat.
// For a at the origin and b, c, d one unit along x, y and z, atan2 gives -90 and the bend is 90.
double bendAngle(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d) {
  const gp_Vec ab(a, b), ac(a, c), ad(a, d);
  // Four coplanar points count as flat, even when c and d lie on the same side of ab, where the
  // formula below would give 180.
  if (ab.Dot(ac.Crossed(ad)) == 0.0) return 0.0;
  const gp_Vec abac = ab.Crossed(ac), abad = ab.Crossed(ad);
  const double theta = std::atan2(ab.Magnitude() * ac.Dot(abad), abac.Dot(abad)) * 180.0 / std::numbers::pi;
  return 180.0 - std::abs(theta);
}

std::vector<EdgeKey> findHardEdges(const NCollection_Array1<gp_Pnt>& points, const MeshEdgeMap& edges,
                                   const HardEdgeParameters& parameters) {
  using namespace hard_edge_chains;
  std::vector<EdgeKey> hard;
  for (const auto& [key, info] : edges) {
    // Border edges have one opposite node and edges shared by more triangles have over two;
    // neither has a single bend angle.
    if (info.oppositeNodes.size() != 2) continue;
    const double bend = bendAngle(pointAt(points, key.first()), pointAt(points, key.second()),
                                  pointAt(points, info.oppositeNodes[0]), pointAt(points, info.oppositeNodes[1]));
    // Both limits are exclusive: with a minimum of 30, a bend of exactly 30 is not hard.
    if (bend > parameters.minAngle && (!parameters.maxAngle || bend < *parameters.maxAngle)) hard.push_back(key);
  }
  return hard;
}

std::vector<EdgeChain> chainHardEdges(const std::vector<EdgeKey>& hardEdges) {
  return hard_edge_chains::ChainWalker(hardEdges).chains();
}

void removeTriangleLoops(const MeshEdgeMap& edges, std::vector<EdgeChain>& chains) {
  std::erase_if(chains, [](const EdgeChain& chain) { return chain.closed && chain.edges.size() == 3; });
  // When further hard edges meet at a triangle's corners, its sides become three separate one-edge
  // chains. They are gathered per triangle and go only if all three sides are present.
  std::map<std::uint64_t, std::set<EdgeKey>> triangleEdges;
  std::set<EdgeKey> marked;
  for (const EdgeChain& chain : chains) {
    if (chain.edges.size() != 1) continue;
    const EdgeKey& edge = chain.edges.front();
    for (const std::uint64_t triangle : edges.at(edge).triangles) {
      std::set<EdgeKey>& sides = triangleEdges[triangle];
      sides.insert(edge);
      if (sides.size() == 3) marked.insert(sides.begin(), sides.end());
    }
  }
  std::erase_if(
      chains, [&](const EdgeChain& chain) { return chain.edges.size() == 1 && marked.contains(chain.edges.front()); });
}

void collapseFoldedLoops(const NCollection_Array1<gp_Pnt>& points, std::vector<EdgeChain>& chains,
                         const HardEdgeParameters& parameters, const MeshEdgeMap& edges) {
  using namespace hard_edge_chains;
  double tolerance = 0.0;
  if (parameters.foldTolerance) {
    tolerance = *parameters.foldTolerance;
  } else {
    Bnd_Box box;
    for (int i = points.Lower(); i <= points.Upper(); ++i) box.Add(points(i));
    tolerance = box.IsVoid() ? 0.0 : RelativeFoldTolerance * std::sqrt(box.SquareExtent());
  }
  for (EdgeChain& chain : chains) {
    if (!chain.closed) continue;
    std::vector<std::size_t> sharp;
    for (std::size_t i = 0; i < chain.nodes.size(); ++i)
      if (chain.angleAt(i, points) < SharpChainAngle) sharp.push_back(i);
    // Two sharp nodes are needed as the turning points of the fold. The stretch that replaces the
    // ring is open and starts without cached angles.
    if (sharp.size() >= 2 && isFolded(chain, sharp, points, tolerance)) chain = longestStretch(chain, sharp, edges);
  }
}

void splitChainsAtCorners(const NCollection_Array1<gp_Pnt>& points, double splitAngle, std::vector<EdgeChain>& chains) {
  // The angle is measured between neighbours, so a larger split angle also cuts at gentler
  // corners: 120 cuts wherever the chain's angle is 120 degrees or less.
  const double threshold = splitAngle * std::numbers::pi / 180.0;
  auto isCorner = [&](EdgeChain& chain, std::size_t k) { return chain.angleAt(k, points) <= threshold; };
  std::vector<EdgeChain> kept, split;
  for (EdgeChain& chain : chains) {
    bool corner = false;
    if (!chain.closed)
      for (std::size_t k = 1; k + 1 < chain.nodes.size() && !corner; ++k) corner = isCorner(chain, k);
    (corner ? split : kept).push_back(std::move(chain));
  }
  for (EdgeChain& chain : split) {
    if (chain.closed) throw std::logic_error("Not implemented for closed chains");
    EdgeChain current;
    for (std::size_t k = 0; k < chain.nodes.size(); ++k) {
      current.nodes.push_back(chain.nodes[k]);
      if (k >= 1) current.edges.push_back(chain.edges[k - 1]);
      // The corner node ends one piece and starts the next: nodes 5, 6, 7, 8 with a corner at 7
      // give 5-6-7 and 7-8.
      if (k >= 1 && k + 1 < chain.nodes.size() && isCorner(chain, k)) {
        kept.push_back(std::move(current));
        current = EdgeChain();
        current.nodes.push_back(chain.nodes[k]);
      }
    }
    kept.push_back(std::move(current));
  }
  chains = std::move(kept);
}

std::vector<NodeRunList> chainsToNodeRuns(const std::vector<EdgeChain>& chains) {
  std::vector<NodeRunList> loops;
  loops.reserve(chains.size());
  for (const EdgeChain& chain : chains) {
    if (chain.nodes.empty()) continue;
    // The second run holds just the end node. A closed chain 3, 4, 5 gives {3, 4, 5} and {3}, an
    // open one {3, 4} and {5}.
    if (chain.closed) {
      loops.push_back({NodeRun(chain.nodes.begin(), chain.nodes.end()), NodeRun{chain.nodes.front()}});
    } else {
      loops.push_back({NodeRun(chain.nodes.begin(), chain.nodes.end() - 1), NodeRun{chain.nodes.back()}});
    }
  }
  return loops;
}

std::vector<NodeRunList> detectHardEdgeChains(const NCollection_Array1<gp_Pnt2d>& /*uvPoints*/,
                                              const NCollection_Array1<gp_Pnt>& points,
                                              const NCollection_Array1<Poly_Triangle>& triangles,
                                              const HardEdgeParameters& parameters) {
  using namespace hard_edge_chains;
  const MeshEdgeMap edges = buildMeshEdgeMap(points, triangles);
  const std::vector<EdgeKey> hard = findHardEdges(points, edges, parameters);
  if (hard.empty()) return {};
  std::vector<EdgeChain> chains = chainHardEdges(hard);
  // An unset option keeps triangle loops; only an explicit false removes them.
  if (parameters.keepTriangleLoops && !*parameters.keepTriangleLoops) removeTriangleLoops(edges, chains);
  collapseFoldedLoops(points, chains, parameters, edges);
  // Splitting follows the collapse because a collapsed ring has become an open chain that can be
  // cut, and the length filter comes last so that it measures the final pieces.
  if (parameters.splitAngle) splitChainsAtCorners(points, *parameters.splitAngle, chains);
  if (parameters.minChainLength)
    std::erase_if(chains, [&](const EdgeChain& chain) {
      return chain.edges.empty() || chainLength(chain, edges) < *parameters.minChainLength;
    });
  return chainsToNodeRuns(chains);
}

}  // namespace qvx
