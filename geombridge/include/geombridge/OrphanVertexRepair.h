#pragma once

// Repair of free-standing vertices of a fuse result (vertices that belong to no solid, face or
// edge of it, such as a point input the fuse left apart), and the tolerance measure it shares with
// the other modelling operations.

#include "geombridge/GeomBridgeExport.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

#include <vector>

namespace qvx {

namespace logging {
class IntersectionLogger;
}

// The largest tolerance of the shape's faces, edges and vertices; at least 1e-7.
GEOMBRIDGE_API double getMaxTolerance(const TopoDS_Shape& shape);

// The sub-shapes of the type, each once, in the order Open CASCADE's shape map indexes them; empty
// for a null shape.
GEOMBRIDGE_API std::vector<TopoDS_Shape> collectUniqueSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type);

// The vertices of the shape that belong to none of its solids, faces and edges, in the order of
// collectUniqueSubShapes.
GEOMBRIDGE_API std::vector<TopoDS_Vertex> findOrphanVertices(const TopoDS_Shape& shape);

// A solid gets the vertex as an internal vertex (in place: every shape that shares the solid sees
// it); any other shape is returned unchanged.
GEOMBRIDGE_API TopoDS_Shape embedVertexInSolid(const TopoDS_Shape& solid, const TopoDS_Vertex& vertex);

// Moves the vertex onto the first other vertex of the shape (explorer order) nearer than the
// tolerance, giving it that vertex's largest tolerance; false when there is none. The vertex stays
// a vertex of its own.
GEOMBRIDGE_API bool snapOrphanVertex(double tolerance, const TopoDS_Shape& shape, const TopoDS_Vertex& vertex);

// Embeds every free vertex that lies inside a solid of the shape into that solid and snaps the
// others onto a nearby vertex, in place. It never fails; the log tells how far it got.
GEOMBRIDGE_API void fixOrphanVertices(double tolerance, const TopoDS_Shape& shape, logging::IntersectionLogger& logger);

}  // namespace qvx
