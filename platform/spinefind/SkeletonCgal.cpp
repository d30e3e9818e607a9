// The skeletons CGAL makes: the mean-curvature-flow curve skeleton of a closed
// surface and the interior straight skeleton of a plane region. The only
// translation unit of the library that reads CGAL's headers.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Mean_curvature_flow_skeletonization.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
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
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/spinefind/SpineGraph.h"

namespace spinefind {

namespace cgal_skeletons {

// What CGAL is given at most, and what it may do with it: the contraction of a
// surface runs at most MaxContractions steps, each of which remeshes the
// contracted surface, and stops when that has grown past MaxGrowth times its
// points (plus a few). Degenerate input never reaches CGAL (see Degeneracy).
constexpr std::size_t MaxSurfaceTriangles = 200000;
constexpr std::size_t MaxRegionPoints = 50000;
constexpr std::size_t MaxContractions = 500;
constexpr std::size_t MaxGrowth = 4;
// Lengths below this share of the points' extent count as none.
constexpr double RelativeTolerance = 1e-9;

using TKernel3 = CGAL::Simple_cartesian<double>;
using TPoint3 = TKernel3::Point_3;
using TSurface = CGAL::Surface_mesh<TPoint3>;
using TSkeletonizer = CGAL::Mean_curvature_flow_skeletonization<TSurface>;

using TKernel2 = CGAL::Exact_predicates_inexact_constructions_kernel;
using TPolygon = CGAL::Polygon_2<TKernel2>;
using TPolygonWithHoles = CGAL::Polygon_with_holes_2<TKernel2>;

TVec Cross(const TVec& A, const TVec& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// Why the points and triangles of a closed surface are degenerate (collinear,
// coplanar or coincident points, a triangle without area, a part without
// volume), or nothing: CGAL's contraction of such a surface never ends, and
// its point-inside-mesh test may search for ever.
std::optional<std::string> Degeneracy(const std::vector<TVec>& APoints,
                                      const std::vector<std::array<std::int32_t, 3>>& ATriangles) {
  std::vector<std::int32_t> used;
  for (const auto& t : ATriangles) used.insert(used.end(), t.begin(), t.end());
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  if (used.size() < 4) return "the surface has fewer than four points";
  const auto at = [&](std::int32_t AIndex) -> const TVec& { return APoints[static_cast<std::size_t>(AIndex)]; };
  TVec low = at(used[0]), high = low;
  for (const std::int32_t i : used) {
    const TVec& p = at(i);
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
  }
  const double extent = Length(high - low);
  const double tolerance = RelativeTolerance * extent;
  if (!(extent > 0)) return "all points of the surface coincide";
  // The points farthest from the first, from the line through both and from the plane through the three.
  const TVec& p0 = at(used[0]);
  const auto farthest = [&](const auto& ADistance) {
    double best = -1;
    std::int32_t index = used[0];
    for (const std::int32_t i : used)
      if (const double d = ADistance(at(i) - p0); d > best) {
        best = d;
        index = i;
      }
    return std::pair{index, best};
  };
  const auto [i1, d1] = farthest([](const TVec& AV) { return Length(AV); });
  if (d1 <= tolerance) return "all points of the surface coincide";
  const TVec u = (1 / d1) * (at(i1) - p0);
  const auto [i2, d2] = farthest([&](const TVec& AV) { return Length(Cross(u, AV)); });
  if (d2 <= tolerance) return "the points of the surface lie on one line";
  const TVec n = Cross(u, at(i2) - p0);
  const TVec normal = (1 / Length(n)) * n;
  const auto [i3, d3] = farthest([&](const TVec& AV) { return std::abs(Dot(normal, AV)); });
  if (d3 <= tolerance) return "the points of the surface lie in one plane";
  // Distinct points at one place.
  std::vector<std::int32_t> byPlace = used;
  const auto before = [&](std::int32_t A, std::int32_t B) {
    const TVec &a = at(A), &b = at(B);
    return a.X != b.X ? a.X < b.X : a.Y != b.Y ? a.Y < b.Y : a.Z < b.Z;
  };
  std::sort(byPlace.begin(), byPlace.end(), before);
  for (std::size_t k = 1; k < byPlace.size(); ++k)
    if (!before(byPlace[k - 1], byPlace[k]))
      return "points " + std::to_string(byPlace[k - 1]) + " and " + std::to_string(byPlace[k]) +
             " of the surface coincide";
  // Triangles without area, and the parts (connected triangles) without volume.
  std::vector<std::int32_t> parent(APoints.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](std::int32_t AIndex) {
    while (parent[static_cast<std::size_t>(AIndex)] != AIndex)
      AIndex = parent[static_cast<std::size_t>(AIndex)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(AIndex)])];
    return AIndex;
  };
  for (std::size_t k = 0; k < ATriangles.size(); ++k) {
    const auto& t = ATriangles[k];
    const TVec a = at(t[0]) - p0, b = at(t[1]) - p0, c = at(t[2]) - p0;
    if (Length(b - a) <= tolerance || Length(c - b) <= tolerance || Length(a - c) <= tolerance)
      return "two corners of triangle " + std::to_string(k) + " of the surface coincide";
    if (Length(Cross(b - a, c - a)) <= tolerance * extent)
      return "the corners of triangle " + std::to_string(k) + " of the surface lie on one line";
    parent[static_cast<std::size_t>(root(t[1]))] = root(t[0]);
    parent[static_cast<std::size_t>(root(t[2]))] = root(t[0]);
  }
  struct TPart {
    double Volume = 0;
    TVec Low, High;
    bool Seen = false;
  };
  std::unordered_map<std::int32_t, TPart> parts;
  for (const auto& t : ATriangles) {
    TPart& part = parts[root(t[0])];
    const TVec a = at(t[0]) - p0, b = at(t[1]) - p0, c = at(t[2]) - p0;
    part.Volume += Dot(a, Cross(b, c)) / 6;
    for (const TVec& q : {a, b, c}) {
      if (!part.Seen) part.Low = part.High = q;
      part.Seen = true;
      part.Low = {std::min(part.Low.X, q.X), std::min(part.Low.Y, q.Y), std::min(part.Low.Z, q.Z)};
      part.High = {std::max(part.High.X, q.X), std::max(part.High.Y, q.Y), std::max(part.High.Z, q.Z)};
    }
  }
  for (const auto& [ignored, part] : parts) {
    const double size = Length(part.High - part.Low);
    if (std::abs(part.Volume) <= RelativeTolerance * size * size * size)
      return std::string("a part of the surface encloses no volume");
  }
  return std::nullopt;
}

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
                             const std::vector<std::array<std::int32_t, 3>>& ATriangles, TSkeleton& ASkeleton,
                             std::string& AReason) {
  using namespace cgal_skeletons;
  if (ATriangles.size() > MaxSurfaceTriangles) {
    AReason = "the surface has more than " + std::to_string(MaxSurfaceTriangles) + " triangles";
    return false;
  }
  if (const std::optional<std::string> degeneracy = Degeneracy(APoints, ATriangles)) {
    AReason = *degeneracy;
    return false;
  }
  const TQuietCgal quiet;
  try {
    TSurface surface;
    if (!BuildSurface(APoints, ATriangles, surface)) {
      AReason = "the boundary is no closed 2-manifold surface";
      return false;
    }
    // The steps of the skeletonizer's own run to convergence, each within the budget.
    TSkeletonizer skeletonizer(surface);
    const double originalArea = CGAL::Polygon_mesh_processing::area(surface);
    const std::size_t maxPoints = MaxGrowth * surface.number_of_vertices() + 64;
    double lastArea = 0;
    for (std::size_t step = 0;; ++step) {
      skeletonizer.contract_geometry();
      skeletonizer.remesh();
      skeletonizer.detect_degeneracies();
      if (num_vertices(skeletonizer.meso_skeleton()) > maxPoints) {
        AReason = "the contracted surface grew past " + std::to_string(maxPoints) + " points";
        return false;
      }
      const double area = CGAL::Polygon_mesh_processing::area(skeletonizer.meso_skeleton());
      if (std::abs(lastArea - area) / originalArea < skeletonizer.area_variation_factor()) break;
      lastArea = area;
      if (step + 1 >= MaxContractions) break;
    }
    TSkeletonizer::Skeleton skeleton;
    skeletonizer.convert_to_skeleton(skeleton);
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
    if (result.Edges.empty() || !Finite(result)) {
      AReason = "the contraction gave no skeleton";
      return false;
    }
    ASkeleton = std::move(result);
    return true;
  } catch (const std::exception& AError) {
    AReason = std::string("the contraction failed: ") + AError.what();
    return false;
  }
}

bool SkeletonOfPlaneRegion(const std::vector<TVec>& APoints, const std::vector<std::array<std::int32_t, 2>>& AEdges,
                           TSkeleton& ASkeleton, std::string& AReason) {
  using namespace cgal_skeletons;
  if (AEdges.size() > MaxRegionPoints) {
    AReason = "the boundary has more than " + std::to_string(MaxRegionPoints) + " edges";
    return false;
  }
  const TQuietCgal quiet;
  try {
    std::vector<std::vector<std::int32_t>> loops;
    if (!Loops(AEdges, loops)) {
      AReason = "the boundary's edges form no closed loops";
      return false;
    }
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
      if (reduced.size() < 3) {
        AReason = "the points of a boundary loop lie on one line";
        return false;
      }
      if (!reduced.is_simple()) {
        AReason = "a boundary loop touches or crosses itself";
        return false;
      }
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
      if (!skeleton) {
        AReason = "no straight skeleton could be made";
        return false;
      }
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
    if (result.Edges.empty() || !Finite(result)) {
      AReason = "the straight skeleton has no inner bisectors";
      return false;
    }
    ASkeleton = std::move(result);
    return true;
  } catch (const std::exception& AError) {
    AReason = std::string("the straight skeleton failed: ") + AError.what();
    return false;
  }
}

}  // namespace spinefind
