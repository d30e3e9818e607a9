#pragma once

// Free functions on Open CASCADE shapes, curves and surfaces shared by the object model: the
// topological kind of a shape, the library's curve type codes, the lowest-vertex order, distances
// and projections of points onto faces and edges, fitting a curve parameter into an edge's range,
// the local frame of a surface and a copy of a shape that keeps its triangulation.

#include "geombridge/GeomBridgeExport.h"

#include <Extrema_POnCurv.hxx>
#include <GeomAbs_CurveType.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <TopAbs_State.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace qvx {

// 0 nothing, 1 point, 2 curve, 3 chain of curves, 4 open surface, 5 closed surface or solid.
GEOMBRIDGE_API int classifyShapeKind(const TopoDS_Shape& shape);

// The library's curve code 1..8 of an Open CASCADE curve type; 0 for offset curves and any other.
GEOMBRIDGE_API int toCurveTypeCode(GeomAbs_CurveType type);

// a before b: smaller z, then smaller y, then smaller x, each only when the two differ by at least 1e-7.
GEOMBRIDGE_API bool compareVertexPoints(const std::vector<double>& a, const std::vector<double>& b);
GEOMBRIDGE_API bool getLowestVertexPoint(const TopoDS_Shape& shape, double& x, double& y, double& z);

GEOMBRIDGE_API double distancePointToFace(const TopoDS_Face& face, const gp_Pnt& point);
GEOMBRIDGE_API bool projectPointOnFace(const gp_Pnt& point, const TopoDS_Face& face, double& u, double& v,
                                       double tolerance);
GEOMBRIDGE_API TopAbs_State classifyPointOnFace(const TopoDS_Face& face, const gp_Pnt& point, double tolerance);
// The library's code of a point state: 0 inside, 1 outside, 2 on the boundary, 3 undetermined.
GEOMBRIDGE_API int toPointStateCode(TopAbs_State state);

GEOMBRIDGE_API bool fitParameterToRange(const Handle(Geom_Curve)& curve, double first, double last, double& parameter);

GEOMBRIDGE_API bool getSurfaceFrameAt(const GeomAdaptor_Surface& surface, double u, double v, gp_Dir& normal,
                                      gp_Dir& du, gp_Dir& dv, double sinTolerance);

GEOMBRIDGE_API TopoDS_Shape copyShapeWithTriangulation(const TopoDS_Shape& shape);

GEOMBRIDGE_API bool projectPointOnEdgeCurve(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result);
GEOMBRIDGE_API bool getNearestEdgeEnd(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result);
GEOMBRIDGE_API bool projectPointOnEdge(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result);

}  // namespace qvx
