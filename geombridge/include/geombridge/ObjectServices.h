#pragma once

// Shape services shared by the object model and the tools: meshing on demand, sub-shape
// collection, point objects and poly-curves from plain values, distances and unwrapping.

#include "geombridge/ShapeUtilities.h"

#include <TopAbs_ShapeEnum.hxx>

#include <memory>
#include <vector>

class BOPAlgo_Builder;

namespace qvx {

class SourcedObject;
class WAPoint;
class WObject_Export;
class WBaseCurve;
class WPolyCurve;

// Meshes the shape unless every face already carries a triangulation (relative deflection, linear
// deflection at least 1e-5, angular at least 0.1); true when every face is triangulated afterwards.
// Faces on discrete surfaces keep the triangles they carry (those of a cut face cannot be made
// again from its surface): only the other faces are cleaned and meshed again.
GEOMBRIDGE_API bool ensureTriangulation(const TopoDS_Shape& shape, bool inParallel, double linearDeflection,
                                        double angularDeflection);
// Removes the triangulations of the shape's faces (BRepTools::Clean) except those of faces on
// discrete surfaces.
GEOMBRIDGE_API void cleanTriangulationKeepingDiscreteFaces(const TopoDS_Shape& shape);

// The sub-shapes of a type in explorer order, each occurrence listed; empty for a null shape.
GEOMBRIDGE_API ShapeArray collectSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type);
// True when every face carries a triangulation (also when there is no face).
GEOMBRIDGE_API bool isTriangulated(const TopoDS_Shape& shape);

// The shape an object of this library holds; a null shape for a null pointer or a foreign object.
GEOMBRIDGE_API TopoDS_Shape heldShape(const WObject_Export* object);

GEOMBRIDGE_API std::unique_ptr<WAPoint> createWAPointFromXYZ(double x, double y, double z);
GEOMBRIDGE_API std::unique_ptr<WPolyCurve> createWPolyCurveFromShapes(const std::vector<const WBaseCurve*>& curves);

// A new object for the shape by its kind: a generic shape (surfaces and solids), a poly-curve (a
// wire, restarted at its lowest point when closed; an edge as a chain of one curve) or a point;
// null for a null or empty shape or when the object cannot be made. A shape whose kind its type
// contradicts (a compound of wires, say) raises Standard_TypeMismatch.
GEOMBRIDGE_API std::unique_ptr<WObject_Export> createObjectFromShape(const TopoDS_Shape& shape);
// The object of createObjectFromShape as a result piece without sources.
GEOMBRIDGE_API std::unique_ptr<SourcedObject> createSourcedObjectFromShape(const TopoDS_Shape& shape);
// A poly-curve on the wire; with closeLoop, a closed wire is first restarted at its lowest point.
// Null for a null shape or when the result holds no wire; a non-wire raises "TopoDS::Wire".
GEOMBRIDGE_API std::unique_ptr<WPolyCurve> createWPolyCurveFromShape(const TopoDS_Shape& shape, bool closeLoop);
// The closed wire rebuilt to start at the edge end nearest its lowest vertex; a null wire when it
// cannot be rebuilt without defects.
GEOMBRIDGE_API TopoDS_Wire restartClosedWireAtLowestPoint(const TopoDS_Shape& wire);

// Whether the face carries a triangulation.
GEOMBRIDGE_API bool hasTriangulation(const TopoDS_Face& face);
// For each face in explorer order the point just behind it at its middle triangle; faces without
// one are skipped.
GEOMBRIDGE_API std::vector<gp_Pnt> facePoints(const TopoDS_Shape& shape);

// Open CASCADE's minimal distance between a vertex at the point and the shape; 2e100 on failure.
GEOMBRIDGE_API double distanceToShapeFromPoint(const TopoDS_Shape& shape, const gp_Pnt& point);

// A compsolid of one solid gives the solid, a shell of one face the face; anything else unchanged.
GEOMBRIDGE_API TopoDS_Shape unwrapSingleSolidOrFace(const TopoDS_Shape& shape);

// True when every edge (in connection order) is straight and runs within 1e-12 rad of the first
// edge's direction; then the first edge's direction and start point and the last edge's end point.
GEOMBRIDGE_API bool isCollinearEdgeChain(const TopoDS_Shape& shape, gp_Dir& direction, gp_Pnt& first, gp_Pnt& last);

// The centroid of triangle n/2 + 1 of the face's triangulation; false without triangles.
GEOMBRIDGE_API bool getFaceInnerPoint(const TopoDS_Face& face, gp_Pnt& point);

// The first of the shape's ordered edges on which the point lies, with the parameter of the
// point's projection onto its curve; false when none holds the point.
GEOMBRIDGE_API bool findEdgeAtPoint(const TopoDS_Shape& shape, const gp_Pnt& point, TopoDS_Edge& edge,
                                    double& parameter);

// Runs Open CASCADE's general fuse of the arguments (in this order, in parallel) on the given
// builder; false when its report holds a failure.
GEOMBRIDGE_API bool performGeneralFuse(BOPAlgo_Builder& builder, const ShapeArray& arguments);
// The Boolean difference shape minus tool (Open CASCADE's Boolean operation with one argument and
// one tool, in parallel); a null shape when the operation reports a failure.
GEOMBRIDGE_API TopoDS_Shape cutShapeByTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool);
// The Boolean common of shape and tool, in the same way.
GEOMBRIDGE_API TopoDS_Shape commonShapeWithTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool);
// The Boolean union of shape and tool, in the same way.
GEOMBRIDGE_API TopoDS_Shape fuseShapeWithTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool);

}  // namespace qvx
