/*
 * Thins out the extra points that surround a surface mesh in parameter space, then breaks up gap
 * triangles that bridge between surface nodes. Extra points collapse along the rectangle border
 * onto fixed ones, gap triangles are renumbered, the point arrays are compacted, and bridging
 * regions are split in rounds. Kinds are told apart by position alone: surface triangles and
 * surface nodes come first, extra points follow, split points are appended last. Each step has to
 * keep that order, because later ones test indices against surfaceTriangleCount and
 * surfaceNodeCount.
 */
#include "geombridge/ExtraPointReduction.h"

#include "geombridge/GapTriangulation.h"

#include <cmath>
#include <deque>
#include <stdexcept>
#include <utility>

namespace qvx {

namespace extra_point_reduction {

constexpr double AreaTolerance = 1e-7;
// Share of the opposite node in a split point's parameters: with edge ends (0,0) and (2,0) and
// opposite node (1,1), the midpoint (1,0) becomes 0.8 * (1,0) + 0.2 * (1,1) = (1,0.2).
constexpr double SplitPointShift = 0.2;
// Each round of splitting moves the new points onto the split edges by a factor of five, so that
// after some twenty-five rounds they lie on them within double precision and the triangulation of
// the region has turned the bridging triangles away. On degenerate parameters (far-flung or
// coinciding points) it may never do so; the rounds end here and the bridging triangles left stay,
// as those of a region without outside triangles do.
constexpr int MaxSplitRounds = 64;

std::size_t index(std::int32_t node) {
  if (node < 0) throw std::out_of_range("node index out of range");
  return static_cast<std::size_t>(node);
}

bool isSurfaceNode(std::int32_t node, std::size_t surfaceNodeCount) {
  return node >= 0 && static_cast<std::size_t>(node) < surfaceNodeCount;
}

// The absolute value matters to the collapse test: a triangle that flips over adds area instead of
// cancelling against its neighbours.
double absoluteArea(const Triangle& t, const SurfacePoints& points) {
  const gp_XY a = points.uvPoints.at(index(t[0])).XY(), b = points.uvPoints.at(index(t[1])).XY(),
              c = points.uvPoints.at(index(t[2])).XY();
  return 0.5 * std::abs((b - a) ^ (c - a));
}

std::int32_t newNumber(const std::map<std::int32_t, std::int32_t>& numbers, std::int32_t node) {
  const auto found = numbers.find(node);
  if (found == numbers.end()) throw std::out_of_range("Unable to find point in map.");
  return found->second;
}

}  // namespace extra_point_reduction

std::set<EdgeKey> rectangleBorderEdges(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                                       std::size_t surfaceNodeCount) {
  return loopEdgeSet(walkOuterBoundary(triangles, table, static_cast<std::int32_t>(surfaceNodeCount)));
}

// Picks the extra points that may not collapse: the corners of the rectangle, and points with a
// triangle that stands on an edge of the outer contour. Every collapse ends at one of these, since
// they are the only representatives to start with.
std::set<std::int32_t> findFixedExtraPoints(const std::vector<Triangle>& triangles, const NodeLoop& outerContour,
                                            const SurfacePoints& points, const NodeTriangleTable& table,
                                            std::size_t surfaceNodeCount) {
  using extra_point_reduction::isSurfaceNode;
  std::set<std::int32_t> fixed;
  for (const std::size_t corner : findCornerPoints(points.uvPoints, surfaceNodeCount, points.uvPoints.size()))
    fixed.insert(static_cast<std::int32_t>(corner));
  const std::set<EdgeKey> outerEdges = loopEdgeSet(outerContour);
  for (std::size_t i = surfaceNodeCount; i < points.uvPoints.size(); ++i) {
    if (fixed.contains(static_cast<std::int32_t>(i))) continue;
    for (const std::size_t t : table.at(i)) {
      std::vector<std::int32_t> surface;
      for (const std::int32_t node : triangles.at(t).nodes)
        if (isSurfaceNode(node, surfaceNodeCount)) surface.push_back(node);
      if (surface.size() == 2 && outerEdges.contains(EdgeKey(surface[0], surface[1]))) {
        fixed.insert(static_cast<std::int32_t>(i));
        break;
      }
    }
  }
  return fixed;
}

// Compares the summed areas of the point's triangles before and after the move. Say the point
// (1,0) lies between border points (0,0) and (2,0) below a node (1,1): its triangles measure 0.5 +
// 0.5, and after a move to (0,0) they measure 0 + 1, so the collapse passes. Folding over or
// cutting off a corner changes the sum.
bool isAreaPreservingCollapse(const std::vector<Triangle>& triangles, const NodeTriangleTable& table,
                              std::int32_t point, std::int32_t target, const SurfacePoints& points,
                              const RepresentativeMap& representatives) {
  using namespace extra_point_reduction;
  double before = 0.0, after = 0.0;
  for (const std::size_t t : table.at(index(point))) {
    Triangle moved = triangles.at(t);
    // Neighbours that collapsed earlier already stand at their representatives, so both sums use
    // the current layout; the point itself has to stay recognisable for the second loop.
    for (std::int32_t& node : moved.nodes) {
      if (node == point) continue;
      if (const auto found = representatives.find(node); found != representatives.end()) node = found->second;
    }
    before += absoluteArea(moved, points);
    for (std::int32_t& node : moved.nodes)
      if (node == point) node = target;
    after += absoluteArea(moved, points);
  }
  return std::abs(after - before) < AreaTolerance;
}

// Representatives spread from the fixed points: a point takes over the representative of a border
// neighbour that has one, so the entry points straight at a fixed point and needs no further
// lookup. Points that never pass the area test represent themselves.
RepresentativeMap collapseExtraPoints(const std::vector<Triangle>& triangles, const NodeLoop& outerContour,
                                      const SurfacePoints& points, std::size_t surfaceNodeCount) {
  const NodeTriangleTable table = buildNodeTriangleTable(triangles, points.uvPoints.size());
  RepresentativeMap representatives;
  for (const std::int32_t fixed : findFixedExtraPoints(triangles, outerContour, points, table, surfaceNodeCount))
    representatives[fixed] = fixed;
  std::deque<std::int32_t> queue, retry;
  for (std::size_t i = surfaceNodeCount; i < points.uvPoints.size(); ++i)
    if (!representatives.contains(static_cast<std::int32_t>(i))) queue.push_back(static_cast<std::int32_t>(i));
  const std::set<EdgeKey> border = rectangleBorderEdges(triangles, table, surfaceNodeCount);
  bool changed = false;
  // A refused point is worth another try once others have collapsed, since that can give it a
  // represented neighbour or alter its areas. A round without any collapse would only repeat
  // itself.
  while (true) {
    while (!queue.empty()) {
      const std::int32_t d = queue.front();
      queue.pop_front();
      std::set<std::int32_t> neighbours;
      for (const std::size_t t : table.at(static_cast<std::size_t>(d)))
        for (const std::int32_t node : triangles[t].nodes)
          if (node != d) neighbours.insert(node);
      bool collapsed = false;
      for (const std::int32_t m : neighbours) {
        if (static_cast<std::size_t>(m) < surfaceNodeCount || !border.contains(EdgeKey(d, m))) continue;
        const auto found = representatives.find(m);
        if (found == representatives.end()) continue;
        const std::int32_t target = found->second;
        if (!isAreaPreservingCollapse(triangles, table, d, target, points, representatives)) continue;
        representatives[d] = target;
        changed = collapsed = true;
        break;
      }
      if (!collapsed) retry.push_back(d);
    }
    if (!changed) break;
    queue.swap(retry);
    retry.clear();
    changed = false;
  }
  // Every extra point needs an entry, because remapGapTriangles and compactExtraPoints throw on a
  // missing one.
  for (const std::int32_t d : retry) representatives[d] = d;
  return representatives;
}

// Surface triangles are copied unchanged and in place, so surfaceTriangleCount still marks where
// the gap triangles start in the result.
std::vector<Triangle> remapGapTriangles(const std::vector<Triangle>& triangles, std::size_t surfaceTriangleCount,
                                        std::size_t surfaceNodeCount, const RepresentativeMap& representatives) {
  using extra_point_reduction::isSurfaceNode;
  std::vector<Triangle> result;
  result.reserve(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    Triangle triangle = triangles[t];
    if (t >= surfaceTriangleCount) {
      for (std::int32_t& node : triangle.nodes)
        if (!isSurfaceNode(node, surfaceNodeCount)) node = representatives.at(node);
      if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2]) continue;
    }
    result.push_back(triangle);
  }
  return result;
}

// Keeps one copy of each representative and maps old numbers to new ones. With 10 surface nodes
// and representatives 10 to 12, 11 to 11, 12 to 12 and 13 to 12, point 12 gets number 10 and point
// 11 keeps 11. Node 13 gets no entry, so triangles must already refer to representatives when the
// map is applied.
std::map<std::int32_t, std::int32_t> compactExtraPoints(SurfacePoints& points, std::size_t surfaceNodeCount,
                                                        const RepresentativeMap& representatives) {
  SurfacePoints kept;
  kept.uvPoints.assign(points.uvPoints.begin(),
                       points.uvPoints.begin() + static_cast<std::ptrdiff_t>(surfaceNodeCount));
  kept.points.assign(points.points.begin(), points.points.begin() + static_cast<std::ptrdiff_t>(surfaceNodeCount));
  std::map<std::int32_t, std::int32_t> numbers;
  for (std::size_t i = surfaceNodeCount; i < points.uvPoints.size(); ++i) {
    const auto node = static_cast<std::int32_t>(i);
    const std::int32_t b = extra_point_reduction::newNumber(representatives, node);
    if (numbers.contains(b)) continue;
    const auto number = static_cast<std::int32_t>(kept.uvPoints.size());
    numbers[node] = number;
    numbers[b] = number;
    kept.uvPoints.push_back(points.uvPoints.at(static_cast<std::size_t>(b)));
    kept.points.push_back(points.points.at(static_cast<std::size_t>(b)));
  }
  points = std::move(kept);
  return numbers;
}

// Groups candidates into regions by flooding across shared edges, but not across boundary edges.
// At the end a region's contour holds just boundary edges, while each edge towards a non-candidate
// triangle sits in outsideTriangles; together they enclose the region.
std::vector<BridgingRegion> findBridgingRegions(const std::set<std::size_t>& candidates,
                                                const std::vector<Triangle>& triangles,
                                                const std::set<EdgeKey>& boundaryEdges) {
  const EdgeTriangleMap edgeTriangles = buildEdgeTriangleMap(triangles);
  std::set<std::size_t> visited;
  std::vector<BridgingRegion> regions;
  for (const std::size_t seed : candidates) {
    if (visited.contains(seed)) continue;
    BridgingRegion region;
    std::deque<std::pair<EdgeKey, std::size_t>> queue;
    auto add = [&](std::size_t a) {
      visited.insert(a);
      region.triangles.insert(a);
      for (const EdgeKey& edge : triangleEdges(triangles.at(a))) {
        // A non-boundary edge met for the second time lies between two triangles of the region and
        // leaves the contour; the first time it goes in and is queued to look at its far side.
        if (boundaryEdges.contains(edge)) region.contour.insert(edge);
        else if (region.contour.erase(edge) == 0) {
          region.contour.insert(edge);
          queue.emplace_back(edge, a);
        }
      }
    };
    add(seed);
    while (!queue.empty()) {
      const auto [edge, from] = queue.front();
      queue.pop_front();
      const auto found = edgeTriangles.find(edge);
      if (found == edgeTriangles.end())
        throw std::logic_error("Edge could not be found in the edge to triangles map.\n");
      if (found->second.size() != 2)
        throw std::logic_error("Expected exactly 2 triangles being connected to this edge.\n");
      const std::size_t a = found->second[0], c = found->second[1];
      if (a != from && c != from) throw std::logic_error("Unable to find the old triangle id\n");
      const std::size_t other = a == from ? c : a;
      if (visited.contains(other)) continue;
      if (candidates.contains(other)) {
        add(other);
        continue;
      }
      // Splitting replaces this edge by two halves, so it must not stay on the contour as well.
      region.outsideTriangles[edge] = other;
      if (region.contour.erase(edge) == 0) throw std::logic_error("Unable to find edge in the current contour\n");
    }
    regions.push_back(std::move(region));
  }
  return regions;
}

// Splits each outside edge at a new point, and its triangle into two, and returns the half edges
// that take the edge's place in the region's loop. The new points must be stored in both arrays
// before the region is triangulated.
std::vector<std::pair<std::int32_t, std::int32_t>> splitRegionContour(const BridgingRegion& region,
                                                                      std::vector<Triangle>& triangles,
                                                                      SurfacePoints& points,
                                                                      std::set<std::size_t>& removal,
                                                                      std::size_t& added) {
  using extra_point_reduction::index;
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (const auto& [edge, t] : region.outsideTriangles) {
    const std::int32_t m = edge.first(), n = edge.second();
    const auto e = static_cast<std::int32_t>(points.points.size());
    const gp_Pnt mid((points.points.at(index(m)).XYZ() + points.points.at(index(n)).XYZ()) / 2.0);
    gp_XY uv = (points.uvPoints.at(index(m)).XY() + points.uvPoints.at(index(n)).XY()) / 2.0;
    ++added;
    // The reference holds only until the push_back calls below, which may move the array, so the
    // node numbers are copied out first.
    const Triangle& outside = triangles.at(t);
    std::int32_t o = -1, from = m, to = n;
    for (std::size_t r = 0; r < 3; ++r) {
      const std::int32_t x = outside[r], y = outside[(r + 1) % 3];
      if ((x == m && y == n) || (x == n && y == m)) {
        o = outside[(r + 2) % 3];
        from = x;
        to = y;
      }
    }
    if (o < 0) throw std::logic_error("Edge could not be found in triangle to split.\n");
    // The two halves run along the edge as the split triangle does, so that they keep its
    // orientation.
    triangles.push_back(Triangle{{from, e, o}});
    triangles.push_back(Triangle{{e, to, o}});
    pairs.emplace_back(e, m);
    pairs.emplace_back(n, e);
    // Only the parameters are shifted into the outside triangle; the 3D point stays the midpoint.
    // The region's polygon thus gains a corner off the old edge.
    uv = (1.0 - extra_point_reduction::SplitPointShift) * uv +
         extra_point_reduction::SplitPointShift * points.uvPoints.at(index(o)).XY();
    points.points.push_back(mid);
    points.uvPoints.emplace_back(uv);
    removal.insert(t);
  }
  return pairs;
}

// Local numbers are given in order of first visit, and a node the loop passes twice keeps its
// first number: the loop 7, 3, 9, 3 becomes 0, 1, 2, 1 with three stored points.
void triangulateRegion(const NodeLoop& loop, std::vector<Triangle>& triangles, const SurfacePoints& points) {
  GapPolygon polygon;
  std::map<std::int32_t, std::uint64_t> local;
  std::vector<std::uint64_t> localLoop;
  for (const std::int32_t node : loop) {
    const auto [entry, added] = local.try_emplace(node, polygon.localToGlobal.size());
    if (added) {
      polygon.localToGlobal.push_back(node);
      polygon.localPoints.push_back(points.uvPoints.at(extra_point_reduction::index(node)));
    }
    localLoop.push_back(entry->second);
  }
  polygon.loops.push_back(std::move(localLoop));
  triangulateGapPolygon(polygon, points, triangles);
}

// Removal is put off until all regions are done, since regions hold triangle indices and erasing
// would shift them; the halves of split triangles go behind the old ones and leave the indices
// valid.
std::size_t retriangulateBridgingRegions(const std::vector<BridgingRegion>& regions, std::vector<Triangle>& triangles,
                                         SurfacePoints& points) {
  std::set<std::size_t> removal;
  std::size_t added = 0;
  for (const BridgingRegion& region : regions) {
    const std::vector<std::pair<std::int32_t, std::int32_t>> pairs =
        splitRegionContour(region, triangles, points, removal, added);
    if (pairs.empty()) continue;
    triangulateRegion(chainEdgesIntoLoop(pairs, region.contour), triangles, points);
    removal.insert(region.triangles.begin(), region.triangles.end());
  }
  std::vector<Triangle> kept;
  kept.reserve(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t)
    if (!removal.contains(t)) kept.push_back(triangles[t]);
  triangles = std::move(kept);
  return added;
}

// Bridging triangles are gap triangles with three surface nodes. Triangulating a region again may
// produce new ones, so candidates are sought afresh each round. Split points are numbered beyond
// the surface nodes, so triangles that use one do not count.
std::size_t splitBridgingTriangles(std::vector<Triangle>& triangles, SurfacePoints& points,
                                   const std::set<EdgeKey>& boundaryEdges, std::size_t surfaceNodeCount,
                                   std::size_t surfaceTriangleCount) {
  using extra_point_reduction::isSurfaceNode;
  std::size_t total = 0;
  for (int round = 0; round < extra_point_reduction::MaxSplitRounds; ++round) {
    std::set<std::size_t> candidates;
    for (std::size_t t = surfaceTriangleCount; t < triangles.size(); ++t) {
      const Triangle& triangle = triangles[t];
      if (isSurfaceNode(triangle[0], surfaceNodeCount) && isSurfaceNode(triangle[1], surfaceNodeCount) &&
          isSurfaceNode(triangle[2], surfaceNodeCount))
        candidates.insert(t);
    }
    if (candidates.empty()) break;
    const std::size_t added =
        retriangulateBridgingRegions(findBridgingRegions(candidates, triangles, boundaryEdges), triangles, points);
    total += added;
    // No remaining region has an outside triangle, so another round would find the same ones.
    if (added == 0) break;
  }
  return total;
}

// Changes triangles and points together and returns the count of split points, which sit at the
// end of both point arrays.
std::size_t reduceExtraPoints(const NodeLoop& outerContour, const std::vector<NodeLoop>& holeContours,
                              std::vector<Triangle>& triangles, std::size_t surfaceTriangleCount, SurfacePoints& points,
                              std::size_t surfaceNodeCount) {
  const RepresentativeMap representatives = collapseExtraPoints(triangles, outerContour, points, surfaceNodeCount);
  triangles = remapGapTriangles(triangles, surfaceTriangleCount, surfaceNodeCount, representatives);
  const std::map<std::int32_t, std::int32_t> numbers = compactExtraPoints(points, surfaceNodeCount, representatives);
  // Has to come after the compaction, which hands out the numbers, and before splitting, whose new
  // points are numbered from the compacted size.
  for (Triangle& triangle : triangles)
    for (std::int32_t& node : triangle.nodes)
      if (!extra_point_reduction::isSurfaceNode(node, surfaceNodeCount))
        node = extra_point_reduction::newNumber(numbers, node);
  std::vector<NodeLoop> contours = holeContours;
  contours.push_back(outerContour);
  return splitBridgingTriangles(triangles, points, loopEdgeSet(contours), surfaceNodeCount, surfaceTriangleCount);
}

}  // namespace qvx
