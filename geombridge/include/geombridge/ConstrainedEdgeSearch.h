#pragma once

// The nearest constrained edge around a vertex of a 2D constrained triangulation with constraint
// hierarchy, as the polyline simplification asks it before it moves or removes a vertex: among the
// edges opposite the vertex in its incident faces (its link), the constrained one nearest to the
// vertex within a squared distance limit, with the polyline constraints that pass through it.
// Header only: CGAL stays out of the library's other translation units and out of its hosts.

// Open CASCADE's headers define a macro Handle(Class), which CGAL's own Handle names would invoke;
// it is set aside while CGAL is read, so this header may follow Open CASCADE's.
#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#pragma pop_macro("Handle")

#include <limits>
#include <stdexcept>
#include <vector>

namespace qvx {

// The triangulation of the polyline simplification.
using PolylineTriangulation = CGAL::Constrained_triangulation_plus_2<CGAL::Constrained_Delaunay_triangulation_2<
    CGAL::Exact_predicates_inexact_constructions_kernel, CGAL::Default, CGAL::Exact_predicates_tag>>;

template <class Triangulation>
struct NearestConstrainedEdge {
  double squaredDistance = 0.0;
  typename Triangulation::Point a;
  typename Triangulation::Point b;
  // The polyline constraints through the edge, in the triangulation's context order.
  std::vector<typename Triangulation::Constraint_id> constraints;
  bool found = false;
};

namespace constrained_edge_search_detail {

// Whether the edge (a, b) is constrained; found by circulating the faces around a. Raises
// std::logic_error when the triangulation is broken.
template <class Triangulation>
bool isConstrainedLink(const Triangulation& triangulation, typename Triangulation::Vertex_handle a,
                       typename Triangulation::Vertex_handle b) {
  using Face_handle = typename Triangulation::Face_handle;
  const Face_handle start = a->face();
  Face_handle face = start;
  do {
    int j = 0;
    if (!face->has_vertex(a, j)) throw std::logic_error("Incident face does not contain vertex it is incident to.");
    const int k = Triangulation::cw(j);
    if (face->vertex(k) == b) return face->is_constrained(3 - j - k);
    face = face->neighbor(k);
  } while (face != start);
  (void)triangulation;
  throw std::logic_error("Edge of triangulation is not found to be an edge.");
}

inline double squaredDistanceToSegment(double vx, double vy, double ax, double ay, double bx, double by) {
  const double sx = bx - ax, sy = by - ay;
  const double wx = vx - ax, wy = vy - ay;
  const double dot = sx * wx + sy * wy;
  const double length2 = sx * sx + sy * sy;
  if (dot <= 0.0) return wx * wx + wy * wy;
  if (dot > length2) return (vx - bx) * (vx - bx) + (vy - by) * (vy - by);
  const double cross = sx * wy - sy * wx;
  return cross * cross / length2;
}

}  // namespace constrained_edge_search_detail

// The triangulation must have dimension 2 and the vertex must be one of its finite vertices. Edges
// at a squared distance of the limit or more are not taken; of equal distances the first met in the
// counter-clockwise circulation from the vertex's incident face wins.
template <class Triangulation>
NearestConstrainedEdge<Triangulation> findNearestConstrainedLinkEdge(const Triangulation& triangulation,
                                                                     typename Triangulation::Vertex_handle vertex,
                                                                     double squaredDistanceLimit) {
  using Face_handle = typename Triangulation::Face_handle;
  using Vertex_handle = typename Triangulation::Vertex_handle;
  NearestConstrainedEdge<Triangulation> result;
  double best = std::numeric_limits<double>::max();
  Vertex_handle bestA, bestB;
  const auto& p = vertex->point();
  const Face_handle start = vertex->face();
  Face_handle face = start;
  do {
    int i = 0;
    if (!face->has_vertex(vertex, i))
      throw std::logic_error("Incident face does not contain vertex it is incident to.");
    const Vertex_handle a = face->vertex(Triangulation::cw(i));
    const Vertex_handle b = face->vertex(Triangulation::ccw(i));
    // An edge to the infinite vertex is never constrained.
    if (!triangulation.is_infinite(a) && !triangulation.is_infinite(b) &&
        constrained_edge_search_detail::isConstrainedLink(triangulation, a, b)) {
      const double d = constrained_edge_search_detail::squaredDistanceToSegment(
          CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(a->point().x()),
          CGAL::to_double(a->point().y()), CGAL::to_double(b->point().x()), CGAL::to_double(b->point().y()));
      if (d < squaredDistanceLimit && d < best) {
        best = d;
        bestA = a;
        bestB = b;
      }
    }
    face = face->neighbor(Triangulation::ccw(i));
  } while (face != start);
  if (bestA == Vertex_handle()) return result;
  result.found = true;
  result.squaredDistance = best;
  result.a = bestA->point();
  result.b = bestB->point();
  for (auto context = triangulation.contexts_begin(bestA, bestB); context != triangulation.contexts_end(bestA, bestB);
       ++context)
    result.constraints.push_back(context->id());
  return result;
}

}  // namespace qvx
