#pragma once

// Geometric tests of overlapping edges and the distance measure between two shapes that the
// coincidence tests use.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

namespace qvx {

// Two edges overlap when they coincide, or when they lie on the same curve geometry and an end
// vertex of one lies inside the other. Edges on one line that only touch end to end do not.
// False for a null edge; one edge with a 3D curve and one without raises Standard_NullObject.
GEOMBRIDGE_API bool edgesOverlap(const TopoDS_Edge& first, const TopoDS_Edge& second);
// The vertex is neither end vertex of the edge (same vertex, or within the larger vertex
// tolerance) and lies strictly within the edge's tolerance of the edge's curve, over the edge's
// parameter range.
GEOMBRIDGE_API bool isVertexInsideEdge(const TopoDS_Vertex& vertex, const TopoDS_Edge& edge);

// The largest distance between the two points of any solution of Open CASCADE's shape-to-shape
// distance (minimum and maximum extrema, gradient algorithm); 2e100 when it finds none.
GEOMBRIDGE_API double shapeSolutionDistance(const TopoDS_Shape& first, const TopoDS_Shape& second);

}  // namespace qvx
