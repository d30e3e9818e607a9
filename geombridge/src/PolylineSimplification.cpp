#include "PolylineSimplification.h"

#include "PointMerging.h"

#include "geombridge/ConstrainedEdgeSearch.h"

#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Polyline_simplification_2/Squared_distance_cost.h>
#include <CGAL/Polyline_simplification_2/Vertex_base_2.h>
#include <CGAL/Polyline_simplification_2/simplify.h>
#pragma pop_macro("Handle")

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace qvx {

namespace polyline_simplification_detail {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

// Points closer than this (squared) are one point.
constexpr double kMergeDistance = 1e-7;
constexpr double kSquaredMergeDistance = 1e-14;

using VertexBase = CGAL::Polyline_simplification_2::Vertex_base_2<Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Triangulation = CGAL::Constrained_triangulation_plus_2<
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure, CGAL::Exact_predicates_tag>>;
using VertexHandle = Triangulation::Vertex_handle;
using ConstraintId = Triangulation::Constraint_id;

using IdPair = std::pair<std::uint64_t, std::uint64_t>;

// Vertices are removed while their cost stays within the squared tolerance, a cost equal to it
// included (CGAL's own predicate stops there already, so a zero tolerance would keep collinear
// vertices).
struct StopAboveTolerance {
  double squaredTolerance = 0.0;
  template <class Triangulation, class VertexHandle>
  bool operator()(const Triangulation&, const VertexHandle&, double cost, std::size_t, std::size_t) const {
    return cost > squaredTolerance;
  }
};

// The pair of the two smallest of the ids (all sorted ascending, at least one): (i, i) for a single id.
IdPair smallestPair(const std::vector<std::uint64_t>& sortedIds) {
  return {sortedIds.front(), sortedIds.size() > 1 ? sortedIds[1] : sortedIds.front()};
}

std::vector<std::uint64_t> distinctSorted(std::vector<std::uint64_t> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

struct InsertedPolylines {
  Triangulation triangulation;
  // Per polyline its constraint; none for polylines of fewer than two points.
  std::vector<std::optional<ConstraintId>> constraints;
  std::map<const void*, std::uint64_t> polylineOfConstraint;
};

void insertPolylines(const std::vector<PlanarPolyline>& polylines, InsertedPolylines& inserted) {
  inserted.constraints.resize(polylines.size());
  for (std::size_t id = 0; id < polylines.size(); ++id) {
    const PlanarPolyline& polyline = polylines[id];
    if (polyline.size() < 2) continue;
    std::vector<Point> points;
    points.reserve(polyline.size());
    for (const PlanarPoint& p : polyline) points.emplace_back(p.x, p.y);
    // A closed polyline is inserted as a polygon, so its start is no end point to keep.
    const bool closed = points.size() > 3 && points.front() == points.back();
    if (closed) points.pop_back();
    const ConstraintId cid = inserted.triangulation.insert_constraint(points.begin(), points.end(), closed);
    inserted.constraints[id] = cid;
    inserted.polylineOfConstraint[cid.vl_ptr()] = id;
  }
}

// The crossing and touching pairs; vertices that more than one polyline uses, or one polyline more
// than once, are fixed so that the simplification keeps them shared.
std::vector<IdPair> findCrossingPairs(const std::vector<PlanarPolyline>& polylines, InsertedPolylines& inserted) {
  Triangulation& triangulation = inserted.triangulation;
  std::set<std::pair<double, double>> inputPoints;
  for (const PlanarPolyline& polyline : polylines)
    for (const PlanarPoint& p : polyline) inputPoints.emplace(p.x, p.y);

  std::map<VertexHandle, std::vector<std::uint64_t>> polylinesAtVertex;
  for (std::size_t id = 0; id < polylines.size(); ++id) {
    if (!inserted.constraints[id]) continue;
    const ConstraintId cid = *inserted.constraints[id];
    std::vector<VertexHandle> vertices(triangulation.vertices_in_constraint_begin(cid),
                                       triangulation.vertices_in_constraint_end(cid));
    // The last vertex of a polygon repeats its first.
    if (vertices.size() > 1 && vertices.front() == vertices.back()) vertices.pop_back();
    for (const VertexHandle& vertex : vertices) polylinesAtVertex[vertex].push_back(id);
  }

  std::vector<IdPair> pairs;
  for (auto& [vertex, ids] : polylinesAtVertex) {
    if (ids.size() > 1) vertex->set_removable(false);
    const std::vector<std::uint64_t> distinct = distinctSorted(ids);
    const Point& p = vertex->point();
    const bool crossing = inputPoints.count({p.x(), p.y()}) == 0;
    if (crossing || distinct.size() > 1) {
      pairs.push_back(smallestPair(distinct));
      continue;
    }
    // An input vertex within the merge distance of another polyline's segment touches it.
    if (triangulation.dimension() != 2) continue;
    const auto nearest = findNearestConstrainedLinkEdge(triangulation, vertex, kSquaredMergeDistance);
    if (!nearest.found) continue;
    std::vector<std::uint64_t> touching = ids;
    for (const ConstraintId& cid : nearest.constraints) {
      const auto owner = inserted.polylineOfConstraint.find(cid.vl_ptr());
      if (owner != inserted.polylineOfConstraint.end()) touching.push_back(owner->second);
    }
    touching = distinctSorted(std::move(touching));
    if (touching.size() > 1) pairs.push_back(smallestPair(touching));
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

// The remaining vertices of the polyline and the largest squared distance of its dropped points from
// the segment that replaced them.
PlanarPolyline readSimplified(const Triangulation& triangulation, ConstraintId cid, double& maxSquaredDeviation) {
  PlanarPolyline result;
  auto vertex = triangulation.vertices_in_constraint_begin(cid);
  const auto end = triangulation.vertices_in_constraint_end(cid);
  Triangulation::Points_in_constraint_iterator point = vertex;
  while (vertex != end) {
    const Point& a = (*vertex)->point();
    result.push_back({a.x(), a.y()});
    const auto nextVertex = std::next(vertex);
    if (nextVertex == end) break;
    const Point& b = (*nextVertex)->point();
    const Triangulation::Points_in_constraint_iterator stop = nextVertex;
    for (++point; point != stop; ++point)
      maxSquaredDeviation = std::max(maxSquaredDeviation, constrained_edge_search_detail::squaredDistanceToSegment(
                                                              point->x(), point->y(), a.x(), a.y(), b.x(), b.y()));
    vertex = nextVertex;
  }
  return result;
}

}  // namespace polyline_simplification_detail

std::vector<PlanarPolyline> mergeNearPoints(const std::vector<PlanarPolyline>& polylines) {
  std::vector<MergePoint> all;
  for (const PlanarPolyline& polyline : polylines)
    for (const PlanarPoint& p : polyline) all.push_back({p.x, p.y, 0.0});
  const std::map<MergePoint, MergePoint> representatives =
      buildMergeMap(all, polyline_simplification_detail::kMergeDistance);
  std::vector<PlanarPolyline> merged(polylines.size());
  for (std::size_t id = 0; id < polylines.size(); ++id) {
    for (const PlanarPoint& p : polylines[id]) {
      const MergePoint& q = representatives.at({p.x, p.y, 0.0});
      const PlanarPoint point{q.x, q.y};
      if (merged[id].empty() || !(merged[id].back() == point)) merged[id].push_back(point);
    }
  }
  return merged;
}

PolylineSimplificationResult simplifyPlanarPolylines(const std::vector<PlanarPolyline>& polylines, double tolerance) {
  using namespace polyline_simplification_detail;
  namespace PS = CGAL::Polyline_simplification_2;
  const std::vector<PlanarPolyline> prepared = mergeNearPoints(polylines);
  InsertedPolylines inserted;
  insertPolylines(prepared, inserted);
  PolylineSimplificationResult result;
  result.crossingPairs = findCrossingPairs(prepared, inserted);
  const double threshold = tolerance * tolerance;
  // The dropped points stay in the constraints, so the deviation can be measured afterwards.
  PS::simplify(inserted.triangulation, PS::Squared_distance_cost(), StopAboveTolerance{threshold}, false);
  double maxSquaredDeviation = 0.0;
  result.polylines.reserve(prepared.size());
  for (std::size_t id = 0; id < prepared.size(); ++id) {
    if (!inserted.constraints[id]) {
      result.polylines.push_back(prepared[id]);
      continue;
    }
    result.polylines.push_back(readSimplified(inserted.triangulation, *inserted.constraints[id], maxSquaredDeviation));
  }
  result.maxDeviation = std::sqrt(maxSquaredDeviation);
  return result;
}

}  // namespace qvx
