#pragma once

// The halfedge mesh that the (u, v) parameterization works on, shared by the translation units of
// the parameterization (TriangleMeshParameterization.cpp) and of its post-processing
// (MapPostProcessing.cpp). Open CASCADE's Handle macro must be undefined where this is included.

#include <CGAL/Polyhedron_3.h>
#include <CGAL/Polyhedron_items_with_id_3.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/boost/graph/properties.h>

#include <vector>

namespace qvx::triangle_mesh_parameterization {

using Kernel = CGAL::Simple_cartesian<double>;
using Polyhedron = CGAL::Polyhedron_3<Kernel, CGAL::Polyhedron_items_with_id_3>;
using Vertex = boost::graph_traits<Polyhedron>::vertex_descriptor;
using Halfedge = boost::graph_traits<Polyhedron>::halfedge_descriptor;
using Point2 = Kernel::Point_2;
// Numbers of the vertices of one connected component 0, 1, ...; -1 for every other vertex.
using IndexMap = boost::property_map<Polyhedron, CGAL::dynamic_vertex_property_t<int>>::type;

// Makes the map of the border's component one-to-one where it can: a mean value map of the
// component inside its border, which keeps its place. uvPoints is indexed by vertex id.
void postProcessMap(Polyhedron& mesh, Halfedge border, std::vector<Point2>& uvPoints, const IndexMap& indices);

}  // namespace qvx::triangle_mesh_parameterization
