#pragma once

// Small stateless functions on Open CASCADE shapes shared by the object model and the tools:
// validity, removal of open shells, classification of a point against any shape, edges in
// connection order and the end vertices of a chain, lengths, bounds, plane detection, surface type
// of a face, end points of an edge and the meshing callback of the intersection tool.

#include "geombridge/GeomBridgeExport.h"

#include <GeomAbs_SurfaceType.hxx>
#include <TopAbs_State.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace qvx {

using ShapeArray = std::vector<TopoDS_Shape>;

GEOMBRIDGE_API bool isShapeValid(const TopoDS_Shape& shape);
GEOMBRIDGE_API TopoDS_Shape removeOpenShells(const TopoDS_Shape& shape);

GEOMBRIDGE_API TopAbs_State classifyPointInShape(const TopoDS_Shape& shape, const gp_Pnt& point);
GEOMBRIDGE_API TopAbs_State classifyPointInFace(const TopoDS_Face& face, const gp_Pnt& point);
GEOMBRIDGE_API TopAbs_State classifyPointInWire(const TopoDS_Wire& wire, const gp_Pnt& point);
GEOMBRIDGE_API TopAbs_State classifyPointInEdge(const TopoDS_Edge& edge, const gp_Pnt& point);

GEOMBRIDGE_API ShapeArray getWireEdgesInConnectionOrder(const TopoDS_Wire& wire);
GEOMBRIDGE_API ShapeArray getOrderedEdges(const TopoDS_Shape& shape);
GEOMBRIDGE_API TopoDS_Vertex getFirstVertex(const TopoDS_Shape& shape);
GEOMBRIDGE_API TopoDS_Vertex getLastVertex(const TopoDS_Shape& shape);

GEOMBRIDGE_API double getEdgeLength(const TopoDS_Edge& edge);
GEOMBRIDGE_API double getWireLength(const TopoDS_Wire& wire);
GEOMBRIDGE_API void computeLinearCentreOfMass(const TopoDS_Shape& shape, double& x, double& y, double& z);
GEOMBRIDGE_API bool getShapeBounds(const TopoDS_Shape& shape, double& xmin, double& ymin, double& zmin, double& xmax,
                                   double& ymax, double& zmax);
// The deflection to discretise a curve with: the given one, or a millionth of the diagonal of the
// shape's bounding box when that is larger (so a curve of any size gets a bounded number of points).
GEOMBRIDGE_API double getCurveDeflection(const TopoDS_Shape& shape, double deflection);

GEOMBRIDGE_API bool isPlanarShape(const TopoDS_Shape& shape);
GEOMBRIDGE_API gp_Dir getPlaneNormal(const TopoDS_Shape& shape);
GEOMBRIDGE_API bool getFacePlane(const TopoDS_Face& face, gp_Dir& normal);
// Raises std::invalid_argument "Cannot get type of null face" for a null face.
GEOMBRIDGE_API GeomAbs_SurfaceType getFaceSurfaceType(const TopoDS_Face& face);
GEOMBRIDGE_API void getEdgeEndPoints(const TopoDS_Edge& edge, gp_Pnt& first, gp_Pnt& last);

GEOMBRIDGE_API bool triangulateSurfaceOrSolid(const TopoDS_Shape& shape);

}  // namespace qvx
