/*
 * Provides geometric and topological helpers for shapes: point classification, edge ordering,
 * lengths, bounds, planes and meshing. Classification descends from shell to face and from wire to
 * edge, and a face falls back on its wires when projection onto its surface finds nothing. Ordered
 * edge lists feed the wire classification, the end vertices and the wire length. The functions
 * keep no state, and their answer to null input differs from one to the next.
 */
#include "geombridge/ShapeUtilities.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/Tolerances.h"

#include <BRepAlgoAPI_Check.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qvx {

bool isShapeValid(const TopoDS_Shape& shape) {
  // The two flags switch off the tests for small edges and for self-interference, so a valid
  // result says nothing about either.
  BRepAlgoAPI_Check check(shape, Standard_False, Standard_False);
  return check.IsValid();
}

// Returns anything but a solid unchanged. An open shell bounds no volume, so classifyPointInShape
// strips such shells before asking for inside or outside.
TopoDS_Shape removeOpenShells(const TopoDS_Shape& shape) {
  if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) return shape;
  const ShapeArray shells = collectSubShapes(shape, TopAbs_SHELL);
  TopoDS_Shape working = shape;
  for (const TopoDS_Shape& shell : shells) {
    if (BRep_Tool::IsClosed(shell)) continue;
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
    reshape->Remove(shell);
    // Each removal is applied to the result of the previous one, so several open shells add up.
    // With closed shells only, the input itself is returned.
    working = reshape->Apply(working, TopAbs_SHAPE);
  }
  return working;
}

// The shape must not be null, as its type is read at once. Compounds and compsolids end in
// UNKNOWN.
TopAbs_State classifyPointInShape(const TopoDS_Shape& shape, const gp_Pnt& point) {
  switch (shape.ShapeType()) {
    case TopAbs_SOLID: {
      // The kernel's classifier cannot evaluate discrete surfaces: rays against the faces' triangles.
      if (hasDiscreteFaces(shape))
        return classifyPointInTriangulatedSolid(removeOpenShells(shape), point, tolerance::Linear3D);
      BRepClass3d_SolidClassifier classifier(removeOpenShells(shape), point, tolerance::Linear3D);
      return classifier.State();
    }
    case TopAbs_SHELL: {
      const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
      if (faces.empty()) return TopAbs_UNKNOWN;
      // A shell is treated as a sheet, not as a volume: a point in the hollow of a closed box
      // shell is OUT. The first face that contains the point decides.
      for (const TopoDS_Shape& face : faces) {
        const TopAbs_State state = classifyPointInFace(TopoDS::Face(face), point);
        if (state == TopAbs_IN || state == TopAbs_ON) return state;
      }
      return TopAbs_OUT;
    }
    case TopAbs_FACE: return classifyPointInFace(TopoDS::Face(shape), point);
    case TopAbs_WIRE: return classifyPointInWire(TopoDS::Wire(shape), point);
    case TopAbs_EDGE: return classifyPointInEdge(TopoDS::Edge(shape), point);
    case TopAbs_VERTEX: {
      const TopoDS_Vertex& vertex = TopoDS::Vertex(shape);
      return BRep_Tool::Pnt(vertex).Distance(point) <= BRep_Tool::Tolerance(vertex) ? TopAbs_ON : TopAbs_OUT;
    }
    default: return TopAbs_UNKNOWN;
  }
}

TopAbs_State classifyPointInFace(const TopoDS_Face& face, const gp_Pnt& point) {
  const double tolerance = BRep_Tool::Tolerance(face);
  if (isOnDiscreteSurface(face)) return classifyPointOnDiscreteFace(face, point, tolerance);
  BRepClass_FaceClassifier classifier(face, point, tolerance, Standard_False, 0.1);
  // The classifier judges the point's projection in the surface's parameter space. A point 5 above
  // the middle of a flat face can therefore come out as IN, and the distance test below turns it
  // into OUT.
  const TopAbs_State state = classifier.State();
  if (state == TopAbs_OUT || state == TopAbs_UNKNOWN) return state;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  GeomAPI_ProjectPointOnSurf projection(point, surface, Extrema_ExtAlgo_Grad);
  if (projection.IsDone() && projection.NbPoints() > 0)
    return projection.LowerDistance() > tolerance ? TopAbs_OUT : state;
  // With no projection onto the surface, the point can still lie on the boundary. Any hit on a
  // wire, IN or ON, is ON for the face.
  for (const TopoDS_Shape& wire : collectSubShapes(face, TopAbs_WIRE)) {
    const TopAbs_State wireState = classifyPointInWire(TopoDS::Wire(wire), point);
    if (wireState == TopAbs_IN || wireState == TopAbs_ON) return TopAbs_ON;
  }
  return TopAbs_OUT;
}

// The first edge hit decides: IN along an edge, ON at an edge end. A wire without edges gives OUT,
// whereas an empty shell gives UNKNOWN.
TopAbs_State classifyPointInWire(const TopoDS_Wire& wire, const gp_Pnt& point) {
  for (const TopoDS_Shape& edge : getOrderedEdges(wire)) {
    const TopAbs_State state = classifyPointInEdge(TopoDS::Edge(edge), point);
    if (state == TopAbs_IN || state == TopAbs_ON) return state;
  }
  return TopAbs_OUT;
}

TopAbs_State classifyPointInEdge(const TopoDS_Edge& edge, const gp_Pnt& point) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  // Degenerated edges have no 3D curve and contain no point here.
  if (curve.IsNull()) return TopAbs_OUT;
  GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
  const double tolerance = BRep_Tool::Tolerance(edge);
  // The count must be tested first, because LowerDistance() raises an exception when there is no
  // projection.
  if (projection.NbPoints() == 0 || projection.LowerDistance() > tolerance) return TopAbs_OUT;
  gp_Pnt start, end;
  getEdgeEndPoints(edge, start, end);
  // Separates ends from the interior. On an edge from x = 0 to x = 10, the point at 5 is IN and
  // the point at 10 is ON.
  if (point.Distance(start) <= tolerance || point.Distance(end) <= tolerance) return TopAbs_ON;
  return TopAbs_IN;
}

ShapeArray getWireEdgesInConnectionOrder(const TopoDS_Wire& wire) {
  ShapeArray edges;
  for (BRepTools_WireExplorer explorer(wire); explorer.More(); explorer.Next()) edges.push_back(explorer.Current());
  return edges;
}

ShapeArray getOrderedEdges(const TopoDS_Shape& shape) {
  ShapeArray edges = collectSubShapes(shape, TopAbs_EDGE);
  if (!shape.IsNull() && shape.ShapeType() == TopAbs_WIRE) {
    ShapeArray connected = getWireEdgesInConnectionOrder(TopoDS::Wire(shape));
    // The explorer stops where the edges no longer connect. If it reached 3 of 5 edges, the plain
    // list is returned, so that no edge is lost from lengths or classification.
    if (connected.size() == edges.size()) return connected;
  }
  return edges;
}

TopoDS_Vertex getFirstVertex(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return TopoDS_Vertex();
  const ShapeArray edges = getOrderedEdges(shape);
  if (edges.empty()) return TopoDS_Vertex();
  // The flag takes the edge's orientation into account, so a reversed edge starts at the end of
  // its curve.
  return TopExp::FirstVertex(TopoDS::Edge(edges.front()), Standard_True);
}

TopoDS_Vertex getLastVertex(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return TopoDS_Vertex();
  const ShapeArray edges = getOrderedEdges(shape);
  if (edges.empty()) return TopoDS_Vertex();
  return TopExp::LastVertex(TopoDS::Edge(edges.back()), Standard_True);
}

double getEdgeLength(const TopoDS_Edge& edge) {
  if (edge.IsNull()) return 0.0;
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  // An edge without a 3D curve adds nothing, so getWireLength can sum over it.
  if (curve.IsNull()) return 0.0;
  GeomAdaptor_Curve adaptor(curve, first, last);
  return GCPnts_AbscissaPoint::Length(adaptor, tolerance::Linear3D);
}

double getWireLength(const TopoDS_Wire& wire) {
  if (wire.IsNull()) return 0.0;
  double length = 0.0;
  for (const TopoDS_Shape& edge : getOrderedEdges(wire)) length += getEdgeLength(TopoDS::Edge(edge));
  return length;
}

void computeLinearCentreOfMass(const TopoDS_Shape& shape, double& x, double& y, double& z) {
  GProp_GProps properties;
  // Weights each edge by its length: length 3 centred at x = 0 and length 1 centred at x = 4 give
  // x = 1. The flags count an edge shared by several faces once per face and use the curves
  // instead of a mesh.
  BRepGProp::LinearProperties(shape, properties, Standard_False, Standard_False);
  const gp_Pnt centre = properties.CentreOfMass();
  x = centre.X();
  y = centre.Y();
  z = centre.Z();
}

bool getShapeBounds(const TopoDS_Shape& shape, double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                    double& zmax) {
  Bnd_Box box;
  // An existing triangulation is used for the box. The box also carries a gap for tolerances, so
  // the corners can lie slightly outside the geometry.
  if (!shape.IsNull()) BRepBndLib::Add(shape, box, Standard_True);
  if (box.IsVoid()) {
    // A void box has no corners to ask for.
    xmin = ymin = zmin = xmax = ymax = zmax = 0.0;
    return false;
  }
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return true;
}

double getCurveDeflection(const TopoDS_Shape& shape, double deflection) {
  double xmin, ymin, zmin, xmax, ymax, zmax;
  if (!getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax)) return deflection;
  // Diagonal of the box: sides 3, 4 and 12 give 13. The result is this times the relative factor,
  // but never less than the given deflection.
  const double extent = std::hypot(xmax - xmin, ymax - ymin, zmax - zmin);
  if (std::isnan(extent)) return deflection;
  // An infinite diagonal is replaced by the largest finite double before it is scaled.
  return std::max(deflection,
                  std::min(extent, std::numeric_limits<double>::max()) * tolerance::RelativeCurveDeflection);
}

bool isPlanarShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  // The negative tolerance leaves the choice to the shape's own edge tolerances. The flags accept
  // planes only and do not require closed wires.
  BRepLib_FindSurface finder(shape, -1, Standard_True, Standard_False);
  return finder.Found();
}

// Null or non-planar shapes yield the X direction, which looks like a real normal; isPlanarShape
// tells the cases apart.
gp_Dir getPlaneNormal(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return gp_Dir(1.0, 0.0, 0.0);
  BRepLib_FindSurface finder(shape, -1, Standard_True, Standard_False);
  if (!finder.Found()) return gp_Dir(1.0, 0.0, 0.0);
  GeomAdaptor_Surface adaptor(finder.Surface());
  gp_Pln plane = adaptor.Plane();
  // The found surface is given without its location, which has to be applied for the normal to fit
  // the placed shape.
  plane.Transform(finder.Location().Transformation());
  return plane.Axis().Direction();
}

// The normal is written only when true is returned. It is the plane's own axis, so a reversed face
// does not flip it.
bool getFacePlane(const TopoDS_Face& face, gp_Dir& normal) {
  if (face.IsNull()) return false;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) throw Standard_NullObject("getFacePlane: face without surface");
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  surface->Bounds(u1, u2, v1, v2);
  GeomAdaptor_Surface adaptor(surface, u1, u2, v1, v2);
  if (adaptor.GetType() != GeomAbs_Plane) return false;
  normal = adaptor.Plane().Axis().Direction();
  return true;
}

GeomAbs_SurfaceType getFaceSurfaceType(const TopoDS_Face& face) {
  if (face.IsNull()) throw std::invalid_argument("Cannot get type of null face");
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) throw Standard_NullObject("getFaceSurfaceType: face without surface");
  // The adaptor looks through a rectangular trim, so a trimmed plane is reported as a plane.
  return GeomAdaptor_Surface(surface).GetType();
}

void getEdgeEndPoints(const TopoDS_Edge& edge, gp_Pnt& first, gp_Pnt& last) {
  const TopAbs_Orientation orientation = edge.Orientation();
  // Internal and external edges have no direction of travel and keep the order of the curve. A
  // reversed edge swaps: drawn from x = 0 to x = 10, it has its first point at 10.
  const bool oriented = orientation == TopAbs_FORWARD || orientation == TopAbs_REVERSED;
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(edge, v1, v2, oriented);
  // Both vertices must exist, so an unbounded edge cannot be used here.
  first = BRep_Tool::Pnt(v1);
  last = BRep_Tool::Pnt(v2);
}

bool triangulateSurfaceOrSolid(const TopoDS_Shape& shape) {
  const int kind = classifyShapeKind(shape);
  // False can mean a kind that is not accepted, in which case nothing is meshed, or a failure
  // reported by ensureTriangulation.
  if (kind != 4 && kind != 5) return false;
  return ensureTriangulation(shape, true, 0.01, 0.17453292519943295);
}

}  // namespace qvx
