#pragma once

// Kernel-level helpers that many tools share: the exported static class ShapeUtils, which builds
// edges, wires and sweeps from points, vertices and wires; shape repair, meshing and the BRep text
// of a shape; inspections of edges, wires and faces; sample points on faces; and a box tree of
// vertices for coincidence look-ups. None of them keeps state between calls.

#include "geombridge/GeomBridgeExport.h"

#include <BOPTools_BoxTree.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <optional>
#include <string>
#include <vector>

namespace qvx {

// Failures are std::logic_error with the texts given; Open CASCADE's own exceptions pass through.
class GEOMBRIDGE_API ShapeUtils {
public:
  ShapeUtils() = default;
  ShapeUtils(const ShapeUtils&) = default;
  ShapeUtils(ShapeUtils&&) = default;
  // Exported; they do nothing (the class has no data).
  ShapeUtils& operator=(const ShapeUtils&);
  ShapeUtils& operator=(ShapeUtils&&);

  // "Edge cannot be created from identical points." below 1e-7 apart; "Edgebuilder failed."
  static TopoDS_Edge createEdge(const gp_Pnt& first, const gp_Pnt& last);
  // "Edgebuilder failed."
  static TopoDS_Edge createEdge(const TopoDS_Vertex& first, const TopoDS_Vertex& last);
  // The edge of createEdge, or nothing when that fails in any way.
  static std::optional<TopoDS_Edge> tryCreateEdge(const gp_Pnt& first, const gp_Pnt& last);
  // All edges in one call of the wire builder, which connects them in whatever order fits;
  // "Wirebuilder failed."
  static TopoDS_Wire createWire(const std::vector<TopoDS_Edge>& edges);
  static TopoDS_Wire createWire(const TopoDS_Edge& edge);
  // Edges between consecutive points sharing their vertices; closed: back to the first vertex.
  // "At least two points are required to build a wire."; "Edgebuilder failed."
  static TopoDS_Wire createWire(const std::vector<gp_Pnt>& points, bool closed);
  // A full circle; a negative radius raises Open CASCADE's construction error.
  static TopoDS_Wire createCircleWire(const gp_Pnt& centre, const gp_Dir& normal, double radius);
  // The profile swept along the spine (no contact, no correction); "Sweeper failed."
  static TopoDS_Shape sweepWire(const TopoDS_Wire& profile, const TopoDS_Wire& spine);
};

// Heals the shape and turns back into solids the children that healing made shells (or compounds
// of shells) of, when their boxes agree within 1e-5. Null for a null shape.
GEOMBRIDGE_API TopoDS_Shape makeSolidFromShells(const TopoDS_Shape& shape);

// The BRep text of a copy of the shape (format version 3, with triangles, without normals); empty
// when the copy fails.
GEOMBRIDGE_API std::string shapeToBRepText(const TopoDS_Shape& shape);

// Open CASCADE's curve type of the edge's 3D curve (0 line … 8 other, GeomAbs_CurveType); 9 for
// an edge without a 3D curve. A null edge raises std::invalid_argument.
GEOMBRIDGE_API int getEdgeCurveType(const TopoDS_Edge& edge);
inline constexpr int NoEdgeCurve = 9;
// The curve point halfway through the edge's parameter range; the first vertex's point for an
// edge without a 3D curve.
GEOMBRIDGE_API gp_Pnt getEdgeMidPoint(const TopoDS_Edge& edge);
// For a straight edge: its end points (unswapped) and the unit direction at its start, turned with
// the edge's orientation. False for an edge without curve or not straight; a non-edge raises
// "TopoDS::Edge".
GEOMBRIDGE_API bool getEdgeEndsAndStartTangent(const TopoDS_Shape& edge, gp_Dir& direction, gp_Pnt& first,
                                               gp_Pnt& last);
// Every ordered edge lies on a line or a circle (true without edges).
GEOMBRIDGE_API bool consistsOfLinesAndArcs(const TopoDS_Shape& shape);
// The edge lies on a Bezier or B-spline curve.
GEOMBRIDGE_API bool isFreeFormEdge(const TopoDS_Edge& edge);
// Edges in connection order as stored, last vertex on the first and a length above 1e-7.
GEOMBRIDGE_API bool isProperClosedWire(const TopoDS_Shape& wire);
// Some face lies on a C0 surface that is not one of the library's discrete surfaces.
GEOMBRIDGE_API bool hasC0NonDiscreteFace(const TopoDS_Shape& shape);
// The internal vertices in explorer order, one of each group of coincident ones.
GEOMBRIDGE_API std::vector<TopoDS_Vertex> collectInternalVertices(const TopoDS_Shape& shape);
// Gives every internal vertex of every face its parameters on the face (and drops the face's
// mesh); false when a vertex does not lie on its face.
GEOMBRIDGE_API bool attachInternalVerticesToFaces(const TopoDS_Shape& shape);

// The parameters of the centroid of the face's first triangle (middle: triangle n/2 + 1); false
// without triangulation.
GEOMBRIDGE_API bool getFaceTriangleCentroidUV(const TopoDS_Face& face, double& u, double& v, bool middle);
// A point just behind the face (ten face tolerances against its outward normal) at that centroid.
GEOMBRIDGE_API bool getPointBehindFace(const TopoDS_Face& face, bool middle, gp_Pnt& point);
GEOMBRIDGE_API bool getPointBehindFirstFace(const TopoDS_Shape& shape, gp_Pnt& point);
// The surface point at the middle triangle's centroid of the first face.
GEOMBRIDGE_API bool getPointOnFirstFace(const TopoDS_Shape& shape, gp_Pnt& point);

// Vertices in a bounding-volume tree (each vertex's box is its point), for look-ups of coincident
// vertices without a linear scan. Vertices added since the tree was last built wait in a short list
// that look-ups scan; the tree is rebuilt only when that list outgrows an eighth of the tree, so
// that alternating additions and look-ups do not rebuild it every time.
class GEOMBRIDGE_API VertexBoxSet {
public:
  VertexBoxSet();
  void add(const TopoDS_Vertex& vertex);
  std::size_t size() const { return FVertices.size(); }
  // The held vertices whose boxes meet the box around the point (enlarged by the margin): those of
  // the tree in the tree's order, then the waiting ones in the order they were added.
  std::vector<TopoDS_Vertex> select(const gp_Pnt& point, double margin) const;

private:
  opencascade::handle<BOPTools_BoxTree> FTree;
  std::vector<TopoDS_Vertex> FVertices;
  // The first FInTree vertices are in the built tree.
  mutable std::size_t FInTree = 0;
};

// Whether the set holds a vertex coinciding with the given one (no extra tolerance); false for a
// null set.
GEOMBRIDGE_API bool containsCoincidentVertex(const VertexBoxSet* vertices, const TopoDS_Vertex& vertex);

}  // namespace qvx
