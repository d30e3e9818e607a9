#include "geombridge/GapTriangulation.h"

#include "geombridge/ImporterException.h"

// Open CASCADE's Handle(Class) macro would invoke on CGAL's own Handle names.
#pragma push_macro("Handle")
#undef Handle
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#pragma pop_macro("Handle")

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qvx {

namespace gap_triangulation {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Vertex info: the local index of the point.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint64_t, Kernel>;
// Face info: the nesting level, -1 until marked.
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing constraints are split at a new point; that changes the node count, which is reported.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// The squared distance below which a triangulated point stands for the node at its local index.
constexpr double MappingSquaredDistance = 9.999999999999997e-19;

constexpr const char* EmbedFailed = "Failed to embed the parameterization into a rectangular domain";
constexpr const char* NodesChanged =
    "Failed to embed the parameterization into a rectangular domain: number of nodes after Delaunay changed";
constexpr const char* MappingFailed = "Gapfiller error: Unable to map point back to vertex.";

// Gives every finite face its nesting level: the faces reached from the outside without crossing a
// loop have level 0, each loop crossed adds one.
void markNestingLevels(Cdt& cdt) {
  for (auto face = cdt.all_faces_begin(); face != cdt.all_faces_end(); ++face) face->info() = -1;
  std::deque<Cdt::Face_handle> border{cdt.infinite_face()};
  int level = 0;
  while (!border.empty()) {
    std::deque<Cdt::Face_handle> next;
    while (!border.empty()) {
      const Cdt::Face_handle start = border.front();
      border.pop_front();
      if (start->info() != -1) continue;
      std::deque<Cdt::Face_handle> queue{start};
      start->info() = level;
      while (!queue.empty()) {
        const Cdt::Face_handle face = queue.front();
        queue.pop_front();
        for (int i = 0; i < 3; ++i) {
          const Cdt::Face_handle neighbour = face->neighbor(i);
          if (neighbour->info() != -1) continue;
          if (cdt.is_constrained(Cdt::Edge(face, i))) {
            next.push_back(neighbour);
          } else {
            neighbour->info() = level;
            queue.push_back(neighbour);
          }
        }
      }
    }
    border = std::move(next);
    ++level;
  }
}

DelaunayStatus triangulate(std::span<const double> points, std::span<const std::uint64_t> segments,
                           std::span<std::uint64_t> triangles, std::size_t& triangleCount,
                           std::span<double> resultPoints, std::size_t& resultPointCount) {
  if (points.size() % 2 != 0) return DelaunayStatus::Failure;
  const std::size_t count = points.size() / 2;
  if (triangles.size() < 6 * count || resultPoints.size() < 2 * count) return DelaunayStatus::Failure;
  if (!std::all_of(points.begin(), points.end(), [](double value) { return std::isfinite(value); }))
    return DelaunayStatus::Failure;
  if (!std::all_of(segments.begin(), segments.end(), [count](std::uint64_t index) { return index < count; }))
    return DelaunayStatus::Failure;

  std::vector<std::pair<Kernel::Point_2, std::uint64_t>> input;
  input.reserve(count);
  for (std::size_t i = 0; i < count; ++i) input.emplace_back(Kernel::Point_2(points[2 * i], points[2 * i + 1]), i);
  Cdt cdt;
  cdt.insert(input.begin(), input.end());
  if (cdt.number_of_vertices() != count) return DelaunayStatus::NodeCountChanged;

  std::vector<Cdt::Vertex_handle> handles(count);
  for (auto vertex = cdt.finite_vertices_begin(); vertex != cdt.finite_vertices_end(); ++vertex)
    handles[vertex->info()] = vertex;
  // Each loop runs from its first index until that index comes again; no edge joins two loops.
  for (std::size_t start = 0; start < segments.size();) {
    std::size_t k = start + 1;
    for (; k < segments.size(); ++k) {
      if (segments[k - 1] != segments[k]) cdt.insert_constraint(handles[segments[k - 1]], handles[segments[k]]);
      if (segments[k] == segments[start]) break;
    }
    if (k >= segments.size()) return DelaunayStatus::Failure;  // a loop that does not close
    start = k + 1;
  }
  if (cdt.number_of_vertices() != count) return DelaunayStatus::NodeCountChanged;
  // Points on one line (or fewer than three) span no face; their lower-dimensional triangulation
  // has no face neighbours to walk.
  if (cdt.dimension() < 2) return DelaunayStatus::Failure;

  markNestingLevels(cdt);
  std::size_t written = 0;
  for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
    if (face->info() % 2 != 1) continue;
    for (int i = 0; i < 3; ++i) triangles[3 * written + static_cast<std::size_t>(i)] = face->vertex(i)->info();
    ++written;
  }
  for (std::size_t i = 0; i < count; ++i) {
    resultPoints[2 * i] = handles[i]->point().x();
    resultPoints[2 * i + 1] = handles[i]->point().y();
  }
  triangleCount = written;
  resultPointCount = count;
  return DelaunayStatus::Success;
}

}  // namespace gap_triangulation

DelaunayStatus delaunay2d(std::span<const double> points, std::span<const std::uint64_t> segments,
                          std::span<std::uint64_t> triangles, std::size_t& triangleCount,
                          std::span<double> resultPoints, std::size_t& resultPointCount) {
  triangleCount = 0;
  resultPointCount = 0;
  try {
    return gap_triangulation::triangulate(points, segments, triangles, triangleCount, resultPoints, resultPointCount);
  } catch (const std::exception&) {
    // CGAL's precondition failures and allocation failures: the caller reports a failed embedding.
    triangleCount = 0;
    resultPointCount = 0;
    return DelaunayStatus::Failure;
  }
}

void triangulateGapPolygon(const GapPolygon& polygon, const SurfacePoints& surface, std::vector<Triangle>& triangles) {
  using namespace gap_triangulation;
  const std::size_t count = polygon.localPoints.size();
  std::vector<double> points;
  points.reserve(2 * count);
  for (const gp_Pnt2d& point : polygon.localPoints) {
    points.push_back(point.X());
    points.push_back(point.Y());
  }
  std::vector<std::uint64_t> segments;
  for (const std::vector<std::uint64_t>& loop : polygon.loops)
    segments.insert(segments.end(), loop.begin(), loop.end());
  std::vector<std::uint64_t> resultTriangles(6 * count, 0);
  std::vector<double> resultPoints(2 * count, 0.0);
  std::size_t triangleCount = 0;
  std::size_t resultPointCount = 0;
  const DelaunayStatus status =
      delaunay2d(points, segments, resultTriangles, triangleCount, resultPoints, resultPointCount);
  if (status == DelaunayStatus::NodeCountChanged) throw ImporterException(5, NodesChanged);
  if (status != DelaunayStatus::Success) throw ImporterException(5, EmbedFailed);

  // Result point k stands for the node at local index k when it lies on that node's parameter point.
  std::vector<std::int32_t> nodeOfPoint(resultPointCount);
  for (std::size_t k = 0; k < resultPointCount; ++k) {
    if (k >= polygon.localToGlobal.size()) throw ImporterException(5, MappingFailed);
    const std::int32_t node = polygon.localToGlobal[k];
    if (node < 0 || static_cast<std::size_t>(node) >= surface.uvPoints.size())
      throw ImporterException(5, MappingFailed);
    const gp_Pnt2d result(resultPoints[2 * k], resultPoints[2 * k + 1]);
    if (!(surface.uvPoints[static_cast<std::size_t>(node)].SquareDistance(result) < MappingSquaredDistance))
      throw ImporterException(5, MappingFailed);
    nodeOfPoint[k] = node;
  }
  std::vector<Triangle> added;
  added.reserve(triangleCount);
  for (std::size_t t = 0; t < triangleCount; ++t)
    added.push_back(Triangle{{nodeOfPoint.at(resultTriangles[3 * t]), nodeOfPoint.at(resultTriangles[3 * t + 1]),
                              nodeOfPoint.at(resultTriangles[3 * t + 2])}});
  triangles.insert(triangles.end(), added.begin(), added.end());
}

}  // namespace qvx
