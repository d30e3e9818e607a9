#pragma once

// Small distance functions over Open CASCADE shapes that the snapping, ray and sweeping tools
// share: where a line crosses a face, where a line passes closest to an edge, the minimum distance
// between two shapes with the sub-shapes that carry it, and squared distances from a point to a
// segment and to a triangle. Open CASCADE's own exceptions leave these functions unchanged.

#include "geombridge/GeomBridgeExport.h"

#include <BRepExtrema_SupportType.hxx>
#include <Extrema_POnCurv.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

namespace qvx {

class VertexBoxSet;

// The closest approach of two shapes found by shapeDistance.
struct GEOMBRIDGE_API ShapeDistanceResult {
  double distance = 2e100;
  bool isInner = false;
  TopoDS_Shape supportOnShape1;
  TopoDS_Shape supportOnShape2;
  gp_Pnt pointOnShape1;
  gp_Pnt pointOnShape2;
  BRepExtrema_SupportType supportType1 = BRepExtrema_IsVertex;
  BRepExtrema_SupportType supportType2 = BRepExtrema_IsVertex;
};

// Where the line edge crosses the face (distance at most 1e-7), the crossing nearest to the point
// first; (u, v) on the face and the face point. False for a null edge or face, a line parallel to
// the face or no crossing. A face on a discrete surface is crossed on its own triangles (the edge
// must then be straight).
GEOMBRIDGE_API bool rayFaceHit(const gp_Pnt& point, const TopoDS_Edge& lineEdge, const TopoDS_Face& face, double& u,
                               double& v, gp_Pnt& hit);

// The point of the edge where the line edge passes closest (among equally close ones, within a
// squared 1e-14, the one nearest to the point), with its parameter on the edge. False for null
// edges, parallel curves or no extremum; with touch, also when the line misses the edge by more
// than 1e-7.
GEOMBRIDGE_API bool lineEdgeNearest(const gp_Pnt& point, const TopoDS_Edge& lineEdge, const TopoDS_Edge& edge,
                                    bool touch, Extrema_POnCurv& nearest);

// The minimum distance between the shapes, measured between the two points of each solution of
// Open CASCADE's shape distance (the strictly smallest wins), with the supports of that solution.
// False, and distance 2e100, for a null shape or when no solution is found. Faces on discrete
// surfaces are measured on planar faces on their own triangles; a support found on one of those
// is reported as the discrete face itself, in its inside. (A solid with such faces is measured by
// its faces alone: a point inside it is not at distance 0.)
GEOMBRIDGE_API bool shapeDistance(const TopoDS_Shape& shape1, const TopoDS_Shape& shape2, ShapeDistanceResult& result);

// Squared distance from the point to the segment AB; a segment shorter than 1e-7 counts as A.
GEOMBRIDGE_API double pointSegmentSquaredDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b);

// Squared distance from the point to the triangle ABC; a triangle with a side of at most 1e-7
// counts as the segment between its two distinct corners.
GEOMBRIDGE_API double pointTriangleSquaredDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c);
GEOMBRIDGE_API double pointTriangleDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c);

// Adds the vertex to the set; the next look-up of the set already sees it.
GEOMBRIDGE_API void addVertexToBoxSet(VertexBoxSet& set, const TopoDS_Vertex& vertex);

}  // namespace qvx
