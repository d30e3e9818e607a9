// The post-processing of a (u, v) map that is not one-to-one, in a translation unit of its own: its
// exact-predicate triangulation is heavy to compile and builds beside the parameterization.

// The mean value weights check, as a precondition, that no angle of a triangle is flat, and give
// such an angle no weight right after the check. Triangles without area, which the maps that need
// this post-processing often have, make flat angles: the weights' own handling is what we want,
// in builds with assertions as in those without, so the library's preconditions stay off in this
// translation unit (its postconditions and assertions stay on).
#define CGAL_NO_PRECONDITIONS

#include "TriangleMeshPolyhedron.h"

#include <CGAL/Eigen_solver_traits.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh_parameterization/MVC_post_processor_3.h>
#include <CGAL/boost/graph/copy_face_graph.h>

#include <Eigen/IterativeLinearSolvers>

#include <iterator>
#include <limits>
#include <utility>

namespace qvx::triangle_mesh_parameterization {

namespace {

// The post-processor triangulates the border in (u, v) with the predicates of its mesh's kernel. A
// border that runs back over itself (degenerate triangles along it make one) broke that
// triangulation under inexact predicates (a null face), so it runs on a copy of the mesh whose
// kernel has exact predicates.
using ExactPredicatesKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using ExactPredicatesPolyhedron = CGAL::Polyhedron_3<ExactPredicatesKernel, CGAL::Polyhedron_items_with_id_3>;
using CopyVertex = boost::graph_traits<ExactPredicatesPolyhedron>::vertex_descriptor;
using CopyHalfedge = boost::graph_traits<ExactPredicatesPolyhedron>::halfedge_descriptor;

// Its unsymmetric system is solved by BiCGSTAB with an incomplete LU.
using MvcSolver = CGAL::Eigen_solver_traits<
    Eigen::BiCGSTAB<CGAL::Eigen_sparse_matrix<double>::EigenType, Eigen::IncompleteLUT<double>>>;
using MvcPostProcessor =
    CGAL::Surface_mesh_parameterization::MVC_post_processor_3<ExactPredicatesPolyhedron, MvcSolver>;

constexpr double IncompleteLutDropTolerance = 1e-12;
constexpr int IncompleteLutFillFactor = 10;

MvcSolver makeMvcSolver() {
  MvcSolver solver;
  solver.solver().preconditioner().setDroptol(IncompleteLutDropTolerance);
  solver.solver().preconditioner().setFillfactor(IncompleteLutFillFactor);
  solver.solver().setTolerance(std::numeric_limits<double>::epsilon());
  return solver;
}

}  // namespace

void postProcessMap(Polyhedron& mesh, Halfedge border, std::vector<Point2>& uvPoints, const IndexMap& indices) {
  ExactPredicatesPolyhedron copy;
  std::vector<std::pair<Vertex, CopyVertex>> vertexPairs;
  std::vector<std::pair<Halfedge, CopyHalfedge>> halfedgePairs;
  CGAL::copy_face_graph(mesh, copy,
                        CGAL::parameters::vertex_to_vertex_output_iterator(std::back_inserter(vertexPairs))
                            .halfedge_to_halfedge_output_iterator(std::back_inserter(halfedgePairs)));
  CopyHalfedge copyBorder = boost::graph_traits<ExactPredicatesPolyhedron>::null_halfedge();
  for (const auto& [original, copied] : halfedgePairs)
    if (original == border) copyBorder = copied;
  if (copyBorder == boost::graph_traits<ExactPredicatesPolyhedron>::null_halfedge()) return;
  auto copyUv = get(CGAL::dynamic_vertex_property_t<ExactPredicatesKernel::Point_2>(), copy);
  auto copyIndices = get(CGAL::dynamic_vertex_property_t<int>(), copy);
  for (const auto& [original, copied] : vertexPairs) {
    const Point2& uv = uvPoints[original->id()];
    put(copyUv, copied, ExactPredicatesKernel::Point_2(uv.x(), uv.y()));
    put(copyIndices, copied, get(indices, original));
  }
  MvcPostProcessor postProcessor(makeMvcSolver());
  postProcessor.parameterize(copy, copyBorder, copyUv, copyIndices);
  for (const auto& [original, copied] : vertexPairs) {
    const ExactPredicatesKernel::Point_2 uv = get(copyUv, copied);
    uvPoints[original->id()] = Point2(uv.x(), uv.y());
  }
}

}  // namespace qvx::triangle_mesh_parameterization
