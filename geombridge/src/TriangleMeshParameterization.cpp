// The halfedge mesh of a triangle soup, its simplification and its (u, v) parameterization; the
// post-processing of a map that is not one-to-one is in MapPostProcessing.cpp.

#include "geombridge/TriangleMeshParameterization.h"

#include "geombridge/ConversionLog.h"
#include "geombridge/ImporterException.h"

// Open CASCADE's Handle(Class) macro would invoke on CGAL's own Handle names.
#pragma push_macro("Handle")
#undef Handle
#include "TriangleMeshPolyhedron.h"

#include <CGAL/Bbox_3.h>
#include <CGAL/Eigen_solver_traits.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh_parameterization/Error_code.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Two_vertices_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/internal/validity.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Edge_length_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/LindstromTurk_cost.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/LindstromTurk_placement.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#include <CGAL/boost/graph/helpers.h>
#include <CGAL/version.h>
#pragma pop_macro("Handle")

#include <Eigen/SparseCholesky>

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

namespace qvx {

namespace triangle_mesh_parameterization {

namespace SMP = CGAL::Surface_mesh_parameterization;
namespace SMS = CGAL::Surface_mesh_simplification;
namespace PMP = CGAL::Polygon_mesh_processing;

// The conformal map's least-squares system is solved by a Cholesky-type factorisation with AMD
// ordering.
using LscmSolver =
    CGAL::Eigen_solver_traits<Eigen::SimplicialLDLT<CGAL::Eigen_sparse_symmetric_matrix<double>::EigenType,
                                                    Eigen::Lower, Eigen::AMDOrdering<int>>>;
using Lscm = SMP::LSCM_parameterizer_3<Polyhedron, SMP::Two_vertices_parameterizer_3<Polyhedron>, LscmSolver>;

// (u, v) of the vertices, kept in a vector indexed by vertex id.
struct UvMap {
  using key_type = Vertex;
  using value_type = Point2;
  using reference = Point2&;
  using category = boost::lvalue_property_map_tag;

  std::vector<Point2>* uv = nullptr;

  friend Point2& get(const UvMap& map, Vertex v) { return (*map.uv)[v->id()]; }
  friend void put(const UvMap& map, Vertex v, const Point2& point) { (*map.uv)[v->id()] = point; }
};

void renumber(Polyhedron& mesh) { CGAL::set_halfedgeds_items_id(mesh); }

bool isOneToOne(const Polyhedron& mesh, Halfedge border, const UvMap& uv) {
  return SMP::internal::is_one_to_one_mapping(mesh, border, uv);
}

// Numbers the vertices of the border's connected component 0, 1, ... in face order. CGAL's own
// numbering takes every vertex of the mesh when the component holds every face, which overruns
// its linear systems when the mesh also has points that no triangle uses.
IndexMap indexComponentVertices(Polyhedron& mesh, Halfedge border) {
  IndexMap indices = get(CGAL::dynamic_vertex_property_t<int>(), mesh);
  for (const Vertex v : vertices(mesh)) put(indices, v, -1);
  std::vector<boost::graph_traits<Polyhedron>::face_descriptor> faces;
  PMP::connected_component(face(opposite(border, mesh), mesh), mesh, std::back_inserter(faces));
  int next = 0;
  for (const auto f : faces)
    for (const Vertex v : vertices_around_face(halfedge(f, mesh), mesh))
      if (get(indices, v) < 0) put(indices, v, next++);
  return indices;
}

// Whether the vertices of the indexed component spread along at least two of the three axes.
bool spansTwoAxes(const Polyhedron& mesh, const IndexMap& indices) {
  CGAL::Bbox_3 box;
  for (const Vertex v : vertices(mesh))
    if (get(indices, v) >= 0) box += v->point().bbox();
  int spread = 0;
  for (int axis = 0; axis < 3; ++axis) spread += box.max(axis) > box.min(axis) ? 1 : 0;
  return spread >= 2;
}

// The vertex ids of the border cycle of the given border halfedge, in walk order.
std::vector<std::size_t> borderCycle(Halfedge border) {
  std::vector<std::size_t> cycle;
  Halfedge h = border;
  do {
    cycle.push_back(h->vertex()->id());
    h = h->next();
  } while (h != border);
  return cycle;
}

// A copy of a mesh without the vertices that no face uses, and for each vertex of the copy the id
// of its vertex in the mesh. Points left over by cleaning become such vertices; the conformal
// map's solver requires a valid polygon mesh, which has none.
struct MeshOfFaces {
  Polyhedron mesh;
  std::vector<std::size_t> originalIds;
};

// None when every vertex of the mesh belongs to a face.
std::optional<MeshOfFaces> withoutIsolatedVertices(Polyhedron& mesh) {
  constexpr std::size_t Unused = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> newIds(mesh.size_of_vertices(), Unused);
  MeshOfFaces result;
  std::vector<Kernel::Point_3> points;
  for (const Vertex v : vertices(mesh)) {
    if (halfedge(v, mesh) == boost::graph_traits<Polyhedron>::null_halfedge()) continue;
    newIds[v->id()] = points.size();
    result.originalIds.push_back(v->id());
    points.push_back(v->point());
  }
  if (points.size() == mesh.size_of_vertices()) return std::nullopt;
  std::vector<std::vector<std::size_t>> faces;
  faces.reserve(mesh.size_of_facets());
  for (auto f = mesh.facets_begin(); f != mesh.facets_end(); ++f) {
    std::vector<std::size_t> face;
    auto h = f->halfedge();
    do {
      face.push_back(newIds[h->vertex()->id()]);
      h = h->next();
    } while (h != f->halfedge());
    faces.push_back(std::move(face));
  }
  PMP::polygon_soup_to_polygon_mesh(points, faces, result.mesh);
  renumber(result.mesh);
  return result;
}

}  // namespace triangle_mesh_parameterization

class HalfedgeMesh::Impl {
public:
  triangle_mesh_parameterization::Polyhedron mesh;
};

HalfedgeMesh::HalfedgeMesh() : FImpl(std::make_unique<Impl>()) {}
HalfedgeMesh::HalfedgeMesh(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
HalfedgeMesh::HalfedgeMesh(HalfedgeMesh&&) noexcept = default;
HalfedgeMesh& HalfedgeMesh::operator=(HalfedgeMesh&&) noexcept = default;
HalfedgeMesh::~HalfedgeMesh() = default;

std::size_t HalfedgeMesh::vertexCount() const { return FImpl->mesh.size_of_vertices(); }
std::size_t HalfedgeMesh::faceCount() const { return FImpl->mesh.size_of_facets(); }

std::vector<gp_Pnt> HalfedgeMesh::points() const {
  std::vector<gp_Pnt> result;
  result.reserve(vertexCount());
  for (auto v = FImpl->mesh.vertices_begin(); v != FImpl->mesh.vertices_end(); ++v)
    result.emplace_back(v->point().x(), v->point().y(), v->point().z());
  return result;
}

MeshTriangles HalfedgeMesh::faces() const {
  MeshTriangles result;
  result.reserve(faceCount());
  for (auto f = FImpl->mesh.facets_begin(); f != FImpl->mesh.facets_end(); ++f) {
    std::vector<std::size_t> face;
    auto h = f->halfedge();
    do {
      face.push_back(h->vertex()->id());
      h = h->next();
    } while (h != f->halfedge());
    result.push_back(std::move(face));
  }
  return result;
}

HalfedgeMesh buildHalfedgeMesh(const std::vector<gp_Pnt>& points, const MeshTriangles& triangles) {
  using namespace triangle_mesh_parameterization;
  for (const std::vector<std::size_t>& triangle : triangles) {
    if (triangle.size() != 3) throw std::logic_error("Input polygons contain something other than triangles");
    for (const std::size_t node : triangle)
      if (node >= points.size()) throw std::out_of_range("triangle names a point beyond the point list");
  }
  // The conversion below assumes a surface; it is checked here, since the library's own check is
  // compiled out of optimised builds.
  if (!PMP::is_polygon_soup_a_polygon_mesh(triangles))
    throw ImporterException(6,
                            "The triangle connectivity is wrong for describing of a regular surface. The triangles do "
                            "not form a surface: separate fans of triangles meet at a point, or two triangles run "
                            "along a shared edge in the same direction.");
  std::vector<Kernel::Point_3> soupPoints;
  soupPoints.reserve(points.size());
  for (const gp_Pnt& point : points) soupPoints.emplace_back(point.X(), point.Y(), point.Z());
  auto impl = std::make_unique<HalfedgeMesh::Impl>();
  PMP::polygon_soup_to_polygon_mesh(soupPoints, triangles, impl->mesh);
  renumber(impl->mesh);
  return HalfedgeMesh(std::move(impl));
}

void simplifyTriangleMesh(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points, MeshTriangles& triangles,
                          double shortestEdge) {
  using namespace triangle_mesh_parameterization;
  Polyhedron& polyhedron = mesh.impl().mesh;
  renumber(polyhedron);
  const SMS::LindstromTurk_cost<Polyhedron>::LindstromTurk_params weights(0.5, 0.5, 0.0);
  const SMS::Edge_length_stop_predicate<double> stop(shortestEdge);
  const int removed = SMS::edge_collapse(polyhedron, stop,
                                         CGAL::parameters::get_cost(SMS::LindstromTurk_cost<Polyhedron>(weights))
                                             .get_placement(SMS::LindstromTurk_placement<Polyhedron>(weights)));
  renumber(polyhedron);
  if (removed <= 0) return;
  points = mesh.points();
  triangles = mesh.faces();
}

bool parameterizeSurface(const HalfedgeMesh& mesh, std::vector<gp_Pnt2d>& uv, ParameterizationStatus& status,
                         ConversionLog& log, bool writeDebugFiles, const BorderCrossingReport& report) {
  using namespace triangle_mesh_parameterization;
  Polyhedron& whole = mesh.impl().mesh;
  renumber(whole);
  // The map is made on the vertices of faces; the others keep (0, 0) in the result.
  std::optional<MeshOfFaces> ofFaces = withoutIsolatedVertices(whole);
  Polyhedron& polyhedron = ofFaces ? ofFaces->mesh : whole;
  const auto originalId = [&](std::size_t id) { return ofFaces ? ofFaces->originalIds[id] : id; };
  // uvPoints of the vertices of the mapped mesh, at the places of the whole mesh's vertices.
  const auto wholeUv = [&](const std::vector<Point2>& uvPoints) {
    std::vector<gp_Pnt2d> result(whole.size_of_vertices(), gp_Pnt2d(0.0, 0.0));
    for (std::size_t i = 0; i < uvPoints.size(); ++i)
      result[originalId(i)] = gp_Pnt2d(uvPoints[i].x(), uvPoints[i].y());
    return result;
  };

  bool hasBorder = false;
  for (auto h = polyhedron.halfedges_begin(); h != polyhedron.halfedges_end() && !hasBorder; ++h)
    hasBorder = h->is_border();
  if (!hasBorder) {
    status = ParameterizationStatus::NoBorder;
    return false;
  }
  // The search names no border when every border has length zero (its points coincide, or a
  // coordinate is no number): such a mesh spans no surface to map.
  const Halfedge border = PMP::longest_border(polyhedron).first;
  if (border == boost::graph_traits<Polyhedron>::null_halfedge()) {
    status = ParameterizationStatus::ParameterizationFailed;
    return false;
  }

  std::vector<Point2> uvPoints(polyhedron.size_of_vertices(), Point2(0.0, 0.0));
  const UvMap uvMap{&uvPoints};
  const IndexMap indices = indexComponentVertices(polyhedron, border);
  // Points along one line span no surface; the two-vertex start of the solver needs the points of
  // the component spread along two axes at least.
  if (!spansTwoAxes(polyhedron, indices)) {
    status = ParameterizationStatus::ParameterizationFailed;
    return false;
  }
  auto fixed = get(CGAL::dynamic_vertex_property_t<bool>(), polyhedron);
  for (const Vertex v : vertices(polyhedron)) put(fixed, v, false);
  if (Lscm().parameterize(polyhedron, border, uvMap, indices, fixed) != SMP::OK) {
    status = ParameterizationStatus::ParameterizationFailed;
    return false;
  }

  status = ParameterizationStatus::OneToOne;
  if (!isOneToOne(polyhedron, border, uvMap)) {
    // The post-processor leaves the map unchanged when the border itself crosses in (u, v).
    postProcessMap(polyhedron, border, uvPoints, indices);
    if (isOneToOne(polyhedron, border, uvMap)) {
      status = ParameterizationStatus::FixedByPostProcessing;
    } else {
      status = ParameterizationStatus::NotOneToOne;
      if (report) {
        std::vector<std::size_t> cycle = borderCycle(border);
        for (std::size_t& id : cycle) id = originalId(id);
        std::optional<std::filesystem::path> debugFolder;
        if (writeDebugFiles) debugFolder = log.getFolder();
        report(cycle, mesh.points(), wholeUv(uvPoints), log, debugFolder);
      }
    }
  }

  uv = wholeUv(uvPoints);
  return true;
}

std::vector<std::vector<std::uint64_t>> fillInnerHoles(HalfedgeMesh& mesh, std::vector<gp_Pnt>& points,
                                                       MeshTriangles& triangles) {
  using namespace triangle_mesh_parameterization;
  using Face = boost::graph_traits<Polyhedron>::face_descriptor;
  Polyhedron& polyhedron = mesh.impl().mesh;
  renumber(polyhedron);

  // The border loops in halfedge order.
  std::vector<std::vector<Halfedge>> loops;
  std::vector<char> visited(polyhedron.size_of_halfedges(), 0);
  for (auto h = polyhedron.halfedges_begin(); h != polyhedron.halfedges_end(); ++h) {
    if (!h->is_border() || visited[h->id()]) continue;
    std::vector<Halfedge> loop;
    Halfedge walk = h;
    do {
      visited[walk->id()] = 1;
      loop.push_back(walk);
      walk = walk->next();
    } while (walk != Halfedge(h));
    loops.push_back(std::move(loop));
  }

  // The outer loop is the one with the largest box; the last loop takes its place.
  if (!loops.empty()) {
    std::size_t outer = 0;
    double largest = -1.0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max()};
      double high[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest()};
      for (const Halfedge h : loops[i])
        for (int k = 0; k < 3; ++k) {
          low[k] = std::min(low[k], h->vertex()->point()[k]);
          high[k] = std::max(high[k], h->vertex()->point()[k]);
        }
      double diagonal = 0.0;
      for (int k = 0; k < 3; ++k) diagonal += (high[k] - low[k]) * (high[k] - low[k]);
      if (diagonal > largest) {
        largest = diagonal;
        outer = i;
      }
    }
    loops[outer] = std::move(loops.back());
    loops.pop_back();
  }

  std::vector<std::vector<Kernel::Point_3>> holePositions;
  std::vector<Face> createdFaces;
  std::vector<Vertex> createdVertices;
  for (const std::vector<Halfedge>& loop : loops) {
    std::vector<Kernel::Point_3> positions;
    for (const Halfedge h : loop) positions.push_back(h->vertex()->point());
    holePositions.push_back(std::move(positions));
    PMP::triangulate_refine_and_fair_hole(polyhedron, loop.front(), std::back_inserter(createdFaces),
                                          std::back_inserter(createdVertices));
  }
  renumber(polyhedron);

  for (const Vertex v : createdVertices) points.emplace_back(v->point().x(), v->point().y(), v->point().z());
  auto less = [](const Kernel::Point_3& a, const Kernel::Point_3& b) {
    if (a.x() != b.x()) return a.x() < b.x();
    if (a.y() != b.y()) return a.y() < b.y();
    return a.z() < b.z();
  };
  std::map<Kernel::Point_3, std::size_t, decltype(less)> indexOf(less);
  for (std::size_t i = 0; i < points.size(); ++i)
    indexOf.try_emplace(Kernel::Point_3(points[i].X(), points[i].Y(), points[i].Z()), i);
  for (const Face f : createdFaces) {
    std::vector<std::size_t> triangle;
    for (const Vertex v : vertices_around_face(halfedge(f, polyhedron), polyhedron))
      triangle.push_back(indexOf.at(v->point()));
    triangles.push_back(std::move(triangle));
  }
  std::vector<std::vector<std::uint64_t>> holeLoops;
  for (const std::vector<Kernel::Point_3>& positions : holePositions) {
    std::vector<std::uint64_t> loop;
    for (const Kernel::Point_3& position : positions) loop.push_back(indexOf.at(position));
    holeLoops.push_back(std::move(loop));
  }
  return holeLoops;
}

long parameterizationKernelVersion() { return CGAL_VERSION_NR; }

}  // namespace qvx
