// The skeletons CGAL makes: the mean-curvature-flow curve skeleton of a closed
// surface and the interior straight skeleton of a plane region. The only
// translation unit of the library that reads CGAL's headers.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Mean_curvature_flow_skeletonization.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/assertions_behaviour.h>
#include <CGAL/boost/graph/helpers.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>

#include "platform/spinefind/SpineGraph.h"

namespace spinefind {

namespace cgal_skeletons {

using TKernel3 = CGAL::Simple_cartesian<double>;
using TPoint3 = TKernel3::Point_3;
using TSurface = CGAL::Surface_mesh<TPoint3>;
using TSkeletonizer = CGAL::Mean_curvature_flow_skeletonization<TSurface>;

using TKernel2 = CGAL::Exact_predicates_inexact_constructions_kernel;
using TPolygon = CGAL::Polygon_2<TKernel2>;
using TPolygonWithHoles = CGAL::Polygon_with_holes_2<TKernel2>;

bool BuildSurface(const std::vector<TVec>& APoints, const std::vector<std::array<std::int32_t, 3>>& ATriangles,
                  TSurface& ASurface) {
  std::unordered_map<std::int32_t, TSurface::Vertex_index> vertices;
  const auto vertex = [&](std::int32_t AIndex) {
    const auto found = vertices.find(AIndex);
    if (found != vertices.end()) return found->second;
    const TVec& p = APoints[static_cast<std::size_t>(AIndex)];
    return vertices[AIndex] = ASurface.add_vertex(TPoint3(p.X, p.Y, p.Z));
  };
  for (const auto& t : ATriangles) {
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
    if (ASurface.add_face(vertex(t[0]), vertex(t[1]), vertex(t[2])) == TSurface::null_face()) return false;
  }
  if (ASurface.number_of_faces() < 4 || !CGAL::is_closed(ASurface)) return false;
  // A point shared by two sheets that touch only there is no 2-manifold either.
  for (const auto v : ASurface.vertices())
    if (ASurface.is_isolated(v) || !CGAL::is_valid_vertex_descriptor(v, ASurface)) return false;
  return CGAL::is_valid_polygon_mesh(ASurface) && CGAL::is_triangle_mesh(ASurface);
}

// The closed boundary loops of the edges: each point starts exactly one edge and ends exactly one.
bool Loops(const std::vector<std::array<std::int32_t, 2>>& AEdges, std::vector<std::vector<std::int32_t>>& ALoops) {
  std::map<std::int32_t, std::int32_t> next;
  std::map<std::int32_t, int> ends;
  for (const auto& e : AEdges) {
    if (e[0] == e[1] || !next.emplace(e[0], e[1]).second) return false;
    if (++ends[e[1]] > 1) return false;
  }
  for (const auto& [from, to] : next)
    if (!next.count(to)) return false;
  std::map<std::int32_t, bool> used;
  for (const auto& [start, ignored] : next) {
    if (used[start]) continue;
    std::vector<std::int32_t> loop;
    for (std::int32_t at = start; !used[at]; at = next[at]) {
      used[at] = true;
      loop.push_back(at);
    }
    if (loop.size() < 3) return false;
    ALoops.push_back(std::move(loop));
  }
  return !ALoops.empty();
}

// CGAL reports a failed check on standard error before it throws: a failure
// here is caught and answered with the straight axis, so it stays quiet.
void QuietFailure(const char*, const char*, const char*, int, const char*) {}

class TQuietCgal {
public:
  TQuietCgal() : FError(CGAL::set_error_handler(QuietFailure)), FWarning(CGAL::set_warning_handler(QuietFailure)) {}
  TQuietCgal(const TQuietCgal&) = delete;
  TQuietCgal& operator=(const TQuietCgal&) = delete;
  ~TQuietCgal() {
    CGAL::set_error_handler(FError);
    CGAL::set_warning_handler(FWarning);
  }

private:
  CGAL::Failure_function FError;
  CGAL::Failure_function FWarning;
};

// A solver that did not converge leaves points that are no numbers: no skeleton then.
bool Finite(const TSkeleton& ASkeleton) {
  for (const TVec& p : ASkeleton.Points)
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
  for (const double r : ASkeleton.Radius)
    if (!std::isfinite(r)) return false;
  return true;
}

}  // namespace cgal_skeletons

bool SkeletonOfClosedSurface(const std::vector<TVec>& APoints,
                             const std::vector<std::array<std::int32_t, 3>>& ATriangles, TSkeleton& ASkeleton) {
  using namespace cgal_skeletons;
  const TQuietCgal quiet;
  try {
    TSurface surface;
    if (!BuildSurface(APoints, ATriangles, surface)) return false;
    TSkeletonizer skeletonizer(surface);
    TSkeletonizer::Skeleton skeleton;
    skeletonizer(skeleton);
    TSkeleton result;
    for (const auto v : CGAL::make_range(vertices(skeleton))) {
      const TPoint3& p = skeleton[v].point;
      result.Points.push_back({p.x(), p.y(), p.z()});
      // The radius: the mean distance to the surface points that contracted here.
      double sum = 0;
      for (const auto s : skeleton[v].vertices) sum += std::sqrt(CGAL::squared_distance(p, surface.point(s)));
      result.Radius.push_back(skeleton[v].vertices.empty() ? 0.0
                                                           : sum / static_cast<double>(skeleton[v].vertices.size()));
    }
    for (const auto e : CGAL::make_range(edges(skeleton)))
      result.Edges.emplace_back(static_cast<std::size_t>(source(e, skeleton)),
                                static_cast<std::size_t>(target(e, skeleton)));
    if (result.Edges.empty() || !Finite(result)) return false;
    ASkeleton = std::move(result);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SkeletonOfPlaneRegion(const std::vector<TVec>& APoints, const std::vector<std::array<std::int32_t, 2>>& AEdges,
                           TSkeleton& ASkeleton) {
  using namespace cgal_skeletons;
  const TQuietCgal quiet;
  try {
    std::vector<std::vector<std::int32_t>> loops;
    if (!Loops(AEdges, loops)) return false;
    std::vector<TPolygon> polygons;
    for (const auto& loop : loops) {
      TPolygon polygon;
      for (const std::int32_t i : loop) {
        const TVec& p = APoints[static_cast<std::size_t>(i)];
        // Points on a straight run of the boundary add nothing but degenerate events.
        polygon.push_back(TKernel2::Point_2(p.X, p.Y));
      }
      TPolygon reduced;
      const std::size_t n = polygon.size();
      for (std::size_t k = 0; k < n; ++k)
        if (!CGAL::collinear(polygon[(k + n - 1) % n], polygon[k], polygon[(k + 1) % n])) reduced.push_back(polygon[k]);
      if (reduced.size() < 3 || !reduced.is_simple()) return false;
      polygons.push_back(std::move(reduced));
    }
    // Largest first: a loop inside an odd number of larger ones is a hole of the innermost of them.
    std::sort(polygons.begin(), polygons.end(), [](const TPolygon& A, const TPolygon& B) {
      return std::abs(CGAL::to_double(A.area())) > std::abs(CGAL::to_double(B.area()));
    });
    std::vector<TPolygonWithHoles> regions;
    std::vector<int> depth(polygons.size(), 0);
    std::vector<int> outerOf(polygons.size(), -1);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      int container = -1;
      for (std::size_t j = 0; j < i; ++j)
        if (polygons[j].bounded_side(polygons[i][0]) == CGAL::ON_BOUNDED_SIDE) container = static_cast<int>(j);
      depth[i] = container < 0 ? 0 : depth[static_cast<std::size_t>(container)] + 1;
      if (depth[i] % 2 == 0) {
        if (polygons[i].is_clockwise_oriented()) polygons[i].reverse_orientation();
        outerOf[i] = static_cast<int>(regions.size());
        regions.emplace_back(polygons[i]);
      } else {
        if (polygons[i].is_counterclockwise_oriented()) polygons[i].reverse_orientation();
        regions[static_cast<std::size_t>(outerOf[static_cast<std::size_t>(container)])].add_hole(polygons[i]);
      }
    }
    TSkeleton result;
    for (const TPolygonWithHoles& region : regions) {
      const auto skeleton = CGAL::create_interior_straight_skeleton_2(region, TKernel2());
      if (!skeleton) return false;
      std::map<const void*, std::size_t> index;
      const auto vertexIndex = [&](const auto& AVertex) {
        const void* key = &*AVertex;
        const auto found = index.find(key);
        if (found != index.end()) return found->second;
        result.Points.push_back({CGAL::to_double(AVertex->point().x()), CGAL::to_double(AVertex->point().y()), 0.0});
        result.Radius.push_back(CGAL::to_double(AVertex->time()));
        return index[key] = result.Points.size() - 1;
      };
      for (auto h = skeleton->halfedges_begin(); h != skeleton->halfedges_end(); ++h)
        if (h->is_inner_bisector() && &*h < &*h->opposite())
          result.Edges.emplace_back(vertexIndex(h->vertex()), vertexIndex(h->opposite()->vertex()));
      // A region without inner bisectors (a triangle, a regular polygon) shrinks to one point: no line.
    }
    if (result.Edges.empty() || !Finite(result)) return false;
    ASkeleton = std::move(result);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace spinefind
