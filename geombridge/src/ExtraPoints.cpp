/*
 * Computes 3D positions for the extra points around a surface mesh from their parameters.
 * assignExtraPointCoordinates extends nearby triangles to each point, averages the results and
 * finally smooths the rectangle border. pullSplitPoints draws split points towards their
 * neighbours and reads the positions of the extra points, so these have to be placed beforehand.
 * Both take the nodes in the order surface nodes, extra points, split points.
 */
#include "geombridge/ExtraPoints.h"

#include <gp_XYZ.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

namespace qvx {

namespace extra_points {

constexpr int SmoothingPasses = 10;
constexpr double SmoothingWeight = 0.6;
constexpr double SmoothingMinDistance = 1e-7;

// Checked in two steps because the unsigned subtraction would wrap around; 10 nodes with 4 extra
// and 2 split points leave 4 surface nodes.
std::size_t surfaceNodeCountOf(std::size_t nodeCount, std::size_t extraCount, std::size_t splitCount) {
  if (extraCount > nodeCount || splitCount > nodeCount - extraCount)
    throw std::out_of_range("more extra and split points than nodes");
  return nodeCount - extraCount - splitCount;
}

std::size_t index(std::int32_t node) {
  if (node < 0) throw std::out_of_range("node index out of range");
  return static_cast<std::size_t>(node);
}

// The triangles among those accepted that touch the nodes of the point's triangles; when some touch
// two or more of those nodes, only those.
template <class Accept>
std::set<std::size_t> supportTriangles(std::int32_t point, const std::vector<Triangle>& triangles,
                                       const NodeTriangleTable& table, Accept accept) {
  std::set<std::int32_t> around{point};
  for (const std::size_t t : table.at(index(point)))
    for (const std::int32_t node : triangles.at(t).nodes) around.insert(node);
  std::map<std::size_t, int> touches;
  for (const std::int32_t node : around)
    for (const std::size_t t : table.at(index(node)))
      if (accept(t)) ++touches[t];
  std::set<std::size_t> all, shared;
  for (const auto& [t, count] : touches) {
    all.insert(t);
    if (count >= 2) shared.insert(t);
  }
  return shared.empty() ? all : shared;
}

}  // namespace extra_points

// lastSurfaceTriangle is an index and included, not a count: with 5 surface triangles it is 4.
std::set<std::size_t> supportTrianglesFromSurface(std::int32_t point, const std::vector<Triangle>& triangles,
                                                  const NodeTriangleTable& table, std::size_t lastSurfaceTriangle) {
  return extra_points::supportTriangles(point, triangles, table,
                                        [&](std::size_t t) { return t <= lastSurfaceTriangle; });
}

// Second choice for points out of reach of the surface triangles. A triangle counts once all three
// nodes are known, so one that contains the still unplaced point is left out.
std::set<std::size_t> supportTrianglesFromKnown(std::int32_t point, const std::vector<Triangle>& triangles,
                                                const NodeTriangleTable& table, std::size_t surfaceNodeCount,
                                                const std::set<std::int32_t>& assigned) {
  auto known = [&](std::int32_t node) {
    return (node >= 0 && static_cast<std::size_t>(node) < surfaceNodeCount) || assigned.contains(node);
  };
  return extra_points::supportTriangles(point, triangles, table, [&](std::size_t t) {
    const Triangle& triangle = triangles.at(t);
    return known(triangle[0]) && known(triangle[1]) && known(triangle[2]);
  });
}

// Extends the triangle's affine map from parameters to space. Outside the triangle weights may be
// negative or above one: for parameters (0,0), (1,0), (0,1) and the point (2,0), det is 1, l1 is
// 2, l2 is 0 and l0 is -1, so the position is twice the second corner minus the first.
std::optional<gp_Pnt> extrapolateFromTriangle(const Triangle& triangle, std::int32_t point,
                                              const SurfacePoints& points) {
  using extra_points::index;
  const gp_XY p0 = points.uvPoints.at(index(triangle[0])).XY(), p1 = points.uvPoints.at(index(triangle[1])).XY(),
              p2 = points.uvPoints.at(index(triangle[2])).XY(), p = points.uvPoints.at(index(point)).XY();
  const double det = (p1 - p0) ^ (p2 - p0);
  // det is twice the signed parameter area; a sliver would blow the weights up, so it yields no
  // position.
  if (std::abs(det) < ExtrapolationMinDoubleArea) return std::nullopt;
  const double l1 = ((p - p0) ^ (p2 - p0)) / det, l2 = ((p1 - p0) ^ (p - p0)) / det, l0 = 1.0 - l1 - l2;
  const gp_XYZ position = l0 * points.points.at(index(triangle[0])).XYZ() +
                          l1 * points.points.at(index(triangle[1])).XYZ() +
                          l2 * points.points.at(index(triangle[2])).XYZ();
  return gp_Pnt(position);
}

// Returns false when some points cannot be placed; those placed by then keep their new positions
// and the border is not smoothed.
bool assignExtraPointCoordinates(const std::vector<Triangle>& triangles, std::size_t lastSurfaceTriangle,
                                 std::size_t extraCount, std::size_t splitCount, SurfacePoints& points) {
  const std::size_t nodeCount = points.points.size();
  if (points.uvPoints.size() != nodeCount) throw std::out_of_range("parameter and 3D point counts differ");
  const std::size_t surfaceNodes = extra_points::surfaceNodeCountOf(nodeCount, extraCount, splitCount);
  const NodeTriangleTable table = buildNodeTriangleTable(triangles, nodeCount);

  std::deque<std::int32_t> queue;
  for (std::size_t i = surfaceNodes; i < surfaceNodes + extraCount; ++i) queue.push_back(static_cast<std::int32_t>(i));
  std::set<std::int32_t> assigned;
  std::vector<std::int32_t> retry, previousRetry;
  while (!queue.empty()) {
    const std::int32_t point = queue.front();
    queue.pop_front();
    std::set<std::size_t> support = supportTrianglesFromSurface(point, triangles, table, lastSurfaceTriangle);
    if (support.empty()) support = supportTrianglesFromKnown(point, triangles, table, surfaceNodes, assigned);
    gp_XYZ sum(0, 0, 0);
    int count = 0;
    for (const std::size_t t : support)
      if (const std::optional<gp_Pnt> position = extrapolateFromTriangle(triangles[t], point, points)) {
        sum += position->XYZ();
        ++count;
      }
    if (count > 0) {
      points.points[static_cast<std::size_t>(point)] = gp_Pnt(sum / count);
      assigned.insert(point);
    } else {
      retry.push_back(point);
    }
    // A round is over. Points placed in it may support those left, which get another try. The
    // order is kept, so an identical list means that none was placed and further rounds would
    // change nothing.
    if (queue.empty() && !retry.empty()) {
      if (retry == previousRetry) return false;
      previousRetry = retry;
      queue.assign(retry.begin(), retry.end());
      retry.clear();
    }
  }
  smoothRectangleBoundary(triangles, table, surfaceNodes, points);
  return true;
}

// Smooths in 3D only. Neighbours are weighted by inverse distance, so a point on the straight line
// between them does not move, whatever the spacing: with neighbours at 0 and 4 and the point at 1,
// (0/1 + 4/3) / (1/1 + 1/3) = 1. Only bends are flattened.
void smoothRectangleBoundary(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                             std::size_t surfaceNodeCount, SurfacePoints& points) {
  using namespace extra_points;
  const std::array<std::size_t, 4> corners =
      findCornerPoints(points.uvPoints, surfaceNodeCount, points.uvPoints.size());
  const NodeLoop border = walkOuterBoundary(triangles, table, static_cast<std::int32_t>(surfaceNodeCount));
  const std::size_t n = border.size();
  // New positions wait here until the pass is complete, so that each point sees its neighbours'
  // old positions and the starting point of the walk has no influence.
  std::vector<gp_Pnt> moved(n);
  for (int pass = 0; pass < SmoothingPasses; ++pass) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t node = index(border[k]);
      const gp_Pnt& p = points.points.at(node);
      moved[k] = p;
      // Corners pin the border; without them repeated passes would round the rectangle off.
      if (std::find(corners.begin(), corners.end(), node) != corners.end()) continue;
      const gp_Pnt& a = points.points.at(index(border[(k + n - 1) % n]));
      const gp_Pnt& b = points.points.at(index(border[(k + 1) % n]));
      const double dA = p.Distance(a), dB = p.Distance(b);
      // A coincident neighbour would lead to a division by zero, so the point sits out this pass.
      if (dA < SmoothingMinDistance || dB < SmoothingMinDistance) continue;
      const gp_XYZ mean = (a.XYZ() / dA + b.XYZ() / dB) / (1.0 / dA + 1.0 / dB);
      moved[k] = gp_Pnt(SmoothingWeight * mean + (1.0 - SmoothingWeight) * p.XYZ());
    }
    for (std::size_t k = 0; k < n; ++k) points.points[index(border[k])] = moved[k];
  }
}

// An extra point or a split point already processed wins at once, whatever its distance. The
// farthest other neighbour is returned only with fallback set, and one at zero distance does not
// qualify.
std::optional<std::int32_t> findPullTarget(std::int32_t point, const std::vector<Triangle>& triangles,
                                           const NodeTriangleTable& table, std::size_t surfaceNodeCount,
                                           std::size_t extraCount, const std::set<std::int32_t>& processed,
                                           bool fallback, const std::vector<gp_Pnt>& points) {
  using extra_points::index;
  const gp_Pnt& p = points.at(index(point));
  std::optional<std::int32_t> farthest;
  double farthestDistance = 0.0;
  for (const std::size_t t : table.at(index(point)))
    for (const std::int32_t node : triangles.at(t).nodes) {
      if (node == point) continue;
      const std::size_t i = index(node);
      if ((i >= surfaceNodeCount && i < surfaceNodeCount + extraCount) || processed.contains(node)) return node;
      const double distance = p.Distance(points.at(i));
      if (distance > farthestDistance) {
        farthestDistance = distance;
        farthest = node;
      }
    }
  return fallback ? farthest : std::nullopt;
}

// Works outwards from the split points next to extra points: a processed point becomes a target
// for its neighbours, which wait in the queue until then.
void pullSplitPoints(const std::vector<Triangle>& triangles, std::size_t extraCount, std::size_t splitCount,
                     std::vector<gp_Pnt>& points) {
  const std::size_t surfaceNodes = extra_points::surfaceNodeCountOf(points.size(), extraCount, splitCount);
  const NodeTriangleTable table = buildNodeTriangleTable(triangles, points.size());
  std::deque<std::int32_t> queue;
  for (std::size_t i = surfaceNodes + extraCount; i < points.size(); ++i) queue.push_back(static_cast<std::int32_t>(i));
  std::set<std::int32_t> processed;
  std::size_t failures = 0;
  while (!queue.empty()) {
    const std::int32_t point = queue.front();
    // failures counts the misses since the last processed point; once it equals the queue length,
    // every waiting point has missed in turn. With three points left, the fourth try returns to
    // the first of them with the fallback.
    const bool fallback = failures == queue.size();
    queue.pop_front();
    const std::optional<std::int32_t> target =
        findPullTarget(point, triangles, table, surfaceNodes, extraCount, processed, fallback, points);
    const auto i = static_cast<std::size_t>(point);
    if (target) {
      points[i] = gp_Pnt((1.0 - SplitPointPull) * points[i].XYZ() +
                         SplitPointPull * points[static_cast<std::size_t>(*target)].XYZ());
    } else if (!fallback) {
      queue.push_back(point);
      ++failures;
      continue;
    }
    // A point without any neighbour apart from coincident ones stays where it is; waiting for it
    // would never end.
    processed.insert(point);
    failures = 0;
  }
}

}  // namespace qvx
