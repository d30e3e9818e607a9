#include "geombridge/DiscreteSurfaceMesh.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace qvx {

namespace discrete_surface_mesh {

constexpr double CornerTolerance = 1e-7;

// The node as an index into a table of the given size; raises std::out_of_range outside it.
std::size_t checkedNode(std::int32_t node, std::size_t size) {
  if (node < 0 || static_cast<std::size_t>(node) >= size) throw std::out_of_range("node index out of range");
  return static_cast<std::size_t>(node);
}

// The points hashed into cubic cells of twice the tolerance (points with equal coordinates share a
// cell when the tolerance is 0), so that a tolerance box meets at most two cells per axis. The box test is
// exact: |dx|, |dy| and |dz| at most the tolerance, computed on the box's bounds.
class PointGrid {
public:
  PointGrid(const std::vector<gp_Pnt>& points, double tolerance) : t(tolerance), cellSize(2.0 * tolerance) {
    cells.reserve(points.size());
    next.assign(points.size(), NoPoint);
    // Each cell holds its last point; the points of a cell are chained through next.
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto [cell, added] = cells.try_emplace(cellOf(points[i].XYZ()), i);
      if (!added) {
        next[i] = cell->second;
        cell->second = i;
      }
    }
  }

  // The points whose coordinates lie within the tolerance of point i's, in any order.
  void select(const std::vector<gp_Pnt>& points, std::size_t i, std::vector<std::size_t>& found) const {
    found.clear();
    const gp_XYZ& p = points[i].XYZ();
    const gp_XYZ low(p.X() - t, p.Y() - t, p.Z() - t), high(p.X() + t, p.Y() + t, p.Z() + t);
    auto inside = [&](std::size_t j) {
      const gp_XYZ& q = points[j].XYZ();
      return low.X() <= q.X() && q.X() <= high.X() && low.Y() <= q.Y() && q.Y() <= high.Y() && low.Z() <= q.Z() &&
             q.Z() <= high.Z();
    };
    if (std::isnan(p.X()) || std::isnan(p.Y()) || std::isnan(p.Z())) return;  // inside no box
    const Cell from = cellOf(low), to = cellOf(high);
    // Cells far apart (beyond the exact integers of doubles) or infinite: every point is checked.
    if (!(to.x - from.x <= MaxCellSpan && to.y - from.y <= MaxCellSpan && to.z - from.z <= MaxCellSpan)) {
      for (std::size_t j = 0; j < points.size(); ++j)
        if (inside(j)) found.push_back(j);
      return;
    }
    const auto spanX = static_cast<int>(to.x - from.x), spanY = static_cast<int>(to.y - from.y),
               spanZ = static_cast<int>(to.z - from.z);
    for (int dx = 0; dx <= spanX; ++dx)
      for (int dy = 0; dy <= spanY; ++dy)
        for (int dz = 0; dz <= spanZ; ++dz) {
          const auto cell = cells.find(Cell{from.x + dx, from.y + dy, from.z + dz});
          if (cell == cells.end()) continue;
          for (std::size_t j = cell->second; j != NoPoint; j = next[j])
            if (inside(j)) found.push_back(j);
        }
  }

private:
  static constexpr double MaxCellSpan = 4.0;
  static constexpr std::size_t NoPoint = std::numeric_limits<std::size_t>::max();

  struct Cell {
    double x = 0.0, y = 0.0, z = 0.0;
    bool operator==(const Cell&) const = default;
  };
  struct CellHash {
    std::size_t operator()(const Cell& cell) const {
      const std::hash<double> hash;
      return hash(cell.x) ^ (hash(cell.y) * 0x9E3779B97F4A7C15ULL) ^ (hash(cell.z) * 0xC2B2AE3D27D4EB4FULL);
    }
  };

  // A coordinate's cell; division and floor are monotonic, so a point inside a box lies in a
  // cell between those of the box's corners.
  Cell cellOf(const gp_XYZ& p) const {
    if (t == 0.0) return Cell{p.X(), p.Y(), p.Z()};
    return Cell{std::floor(p.X() / cellSize), std::floor(p.Y() / cellSize), std::floor(p.Z() / cellSize)};
  }

  double t = 0.0;
  double cellSize = 0.0;
  std::unordered_map<Cell, std::size_t, CellHash> cells;
  std::vector<std::size_t> next;
};

}  // namespace discrete_surface_mesh

EdgeKey::EdgeKey(std::int32_t nodeA, std::int32_t nodeB) {
  if (nodeA == nodeB) throw std::logic_error("Degenerate edge: start and end node are the same.");
  a = nodeA < nodeB ? nodeA : nodeB;
  b = nodeA < nodeB ? nodeB : nodeA;
}

std::array<EdgeKey, 3> triangleEdges(const Triangle& triangle) {
  return {EdgeKey(triangle[0], triangle[1]), EdgeKey(triangle[1], triangle[2]), EdgeKey(triangle[2], triangle[0])};
}

NodeTriangleTable buildNodeTriangleTable(const std::vector<Triangle>& triangles, std::size_t nodeCount) {
  NodeTriangleTable table(nodeCount);
  for (std::size_t i = 0; i < triangles.size(); ++i)
    for (const std::int32_t node : triangles[i].nodes)
      table[discrete_surface_mesh::checkedNode(node, nodeCount)].insert(i);
  return table;
}

EdgeTriangleMap buildEdgeTriangleMap(const std::vector<Triangle>& triangles) {
  EdgeTriangleMap map;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    for (const EdgeKey& edge : triangleEdges(triangles[i])) map[edge].push_back(i);
  return map;
}

std::set<EdgeKey> loopEdgeSet(const NodeLoop& loop) {
  std::set<EdgeKey> edges;
  for (std::size_t k = 0; k < loop.size(); ++k) edges.emplace(loop[k], loop[(k + 1) % loop.size()]);
  return edges;
}

std::set<EdgeKey> loopEdgeSet(const std::vector<NodeLoop>& loops) {
  std::set<EdgeKey> edges;
  for (const NodeLoop& loop : loops) edges.merge(loopEdgeSet(loop));
  return edges;
}

NodeLoop walkOuterBoundary(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                           std::int32_t startNode) {
  NodeLoop loop{startNode};
  std::int32_t current = startNode;
  std::int32_t previous = -1;
  bool first = true;
  // Every node has a fixed pair of boundary neighbours, so each step can be retraced: the walk
  // either comes back to its start or fails at a node without exactly two of them.
  for (;;) {
    // Nodes joined to the current one by an interior edge are met twice and cancel.
    std::set<std::int32_t> neighbours;
    for (const std::size_t t : table.at(discrete_surface_mesh::checkedNode(current, table.size())))
      for (const std::int32_t node : triangles.at(t).nodes) {
        if (node == current) continue;
        if (!neighbours.erase(node)) neighbours.insert(node);
      }
    if (neighbours.size() != 2) throw std::logic_error("2 edge points expected when determining the outer edge.");
    const std::int32_t d = *neighbours.begin();
    const std::int32_t e = *neighbours.rbegin();
    std::int32_t next = d;
    if (!first) {
      if (previous == d) next = e;
      else if (previous == e) next = d;
      else throw std::out_of_range("boundary walk left the border");
    }
    first = false;
    if (next == startNode) return loop;
    loop.push_back(next);
    previous = current;
    current = next;
  }
}

std::array<std::size_t, 4> findCornerPoints(const std::vector<gp_Pnt2d>& uvPoints, std::size_t first, std::size_t end) {
  using discrete_surface_mesh::CornerTolerance;
  double minU = std::numeric_limits<double>::max(), minV = minU;
  double maxU = -minU, maxV = -minU;
  std::array<long long, 4> corners = {-1, -1, -1, -1};
  for (std::size_t i = first; i < end; ++i) {
    const double u = uvPoints.at(i).X(), v = uvPoints.at(i).Y();
    const auto index = static_cast<long long>(i);
    if (u <= minU + CornerTolerance && v <= minV + CornerTolerance) {
      corners[0] = index;
      minU = u;
      minV = v;
    } else if (u <= minU + CornerTolerance && v >= maxV - CornerTolerance) {
      corners[1] = index;
      minU = u;
      maxV = v;
    } else if (u >= maxU - CornerTolerance && v <= minV + CornerTolerance) {
      corners[2] = index;
      maxU = u;
      minV = v;
    } else if (u >= maxU - CornerTolerance && v >= maxV - CornerTolerance) {
      corners[3] = index;
      maxU = u;
      maxV = v;
    }
  }
  std::array<std::size_t, 4> result{};
  for (std::size_t k = 0; k < 4; ++k) {
    if (corners[k] < 0) throw std::logic_error("Unable to find all corner points.");
    result[k] = static_cast<std::size_t>(corners[k]);
  }
  return result;
}

NodeLoop chainEdgesIntoLoop(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs,
                            const std::set<EdgeKey>& edges) {
  if (pairs.empty()) throw std::logic_error("Unable to find the next connected edge");
  const std::int32_t start = pairs.front().first;
  NodeLoop chain{start, pairs.front().second};
  std::set<EdgeKey> working = edges;
  for (std::size_t k = 1; k < pairs.size(); ++k) working.emplace(pairs[k].first, pairs[k].second);
  while (chain.back() != start) {
    const std::int32_t last = chain.back();
    auto it = working.begin();
    while (it != working.end() && !it->contains(last)) ++it;
    if (it == working.end()) throw std::logic_error("Unable to find the next connected edge");
    chain.push_back(it->other(last));
    working.erase(it);
  }
  return chain;
}

void mergeCoincidentPoints(std::vector<gp_Pnt>& points, std::vector<std::vector<std::size_t>>& triangles,
                           double tolerance) {
  using namespace discrete_surface_mesh;
  const std::size_t count = points.size();
  const double t = tolerance > 0.0 ? tolerance : 0.0;
  const PointGrid grid(points, t);

  std::vector<std::size_t> newIndex(count);
  for (std::size_t i = 0; i < count; ++i) newIndex[i] = i;
  std::vector<bool> merged(count, false);
  std::vector<gp_Pnt> kept;
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < count; ++i) {
    if (merged[i]) continue;
    kept.push_back(points[i]);
    const std::size_t representative = kept.size() - 1;
    newIndex[i] = representative;
    merged[i] = true;
    // Every point within the tolerance box, the point itself included; a point already taken by
    // an earlier group goes to this one (the later query wins).
    grid.select(points, i, selected);
    for (const std::size_t j : selected) {
      newIndex[j] = representative;
      merged[j] = true;
    }
  }

  std::vector<std::vector<std::size_t>> keptTriangles;
  keptTriangles.reserve(triangles.size());
  for (const std::vector<std::size_t>& triangle : triangles) {
    std::vector<std::size_t> remapped;
    remapped.reserve(triangle.size());
    bool distinct = true;
    for (const std::size_t node : triangle) {
      const std::size_t mapped = newIndex.at(node);
      for (const std::size_t earlier : remapped) distinct = distinct && earlier != mapped;
      remapped.push_back(mapped);
    }
    if (distinct) keptTriangles.push_back(std::move(remapped));
  }
  points = std::move(kept);
  triangles = std::move(keptTriangles);
}

}  // namespace qvx
