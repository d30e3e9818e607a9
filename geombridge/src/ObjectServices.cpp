/*
 * Carries geometry between Open CASCADE shapes and the library's objects, and wraps the kernel's
 * meshing, distance and Boolean operations. createObjectFromShape classifies a shape and sends it
 * to the matching factory, where a closed wire is first rebuilt to start at its lowest point.
 * Faces on discrete surfaces take a path of their own in meshing, distances and Boolean
 * operations, because their triangles belong to the surface and must not be replaced by the
 * mesher's. The functions share no state, and many report failure as a null shape, a null pointer
 * or false, which callers have to test.
 */
#include "geombridge/ObjectServices.h"

#include "OcctExtensions.h"
#include "geombridge/Curves.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"

#include <BOPAlgo_BOP.hxx>
#include <BOPAlgo_Builder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Message_ProgressRange.hxx>
#include <Message_Report.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <optional>

namespace qvx {

// Makes sure that each face has triangles. Existing ones are accepted whatever deflections are
// asked for, so a finer mesh needs a clean first. Otherwise the old triangles are removed,
// discrete faces get theirs, and the mesher does the rest.
bool ensureTriangulation(const TopoDS_Shape& shape, bool inParallel, double linearDeflection,
                         double angularDeflection) {
  if (shape.IsNull()) return false;
  if (isTriangulated(shape)) return true;
  // A partly meshed shape is cleared first, so that its ordinary faces are all meshed anew with
  // the same deflections.
  cleanTriangulationKeepingDiscreteFaces(shape);
  // A face on a discrete surface takes its triangles from its surface, never from the mesher,
  // whose tessellation of its poly-line edges can run for ever on far-flung coordinates: one
  // whose surface cannot give them leaves the shape untriangulated.
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) {
    TopLoc_Location location;
    if (!isOnDiscreteSurface(face) || !BRep_Tool::Triangulation(TopoDS::Face(face), location).IsNull()) continue;
    attachDiscreteTriangulation(TopoDS::Face(face));
    if (BRep_Tool::Triangulation(TopoDS::Face(face), location).IsNull()) return false;
  }
  // A shape made up of discrete faces alone is complete at this point and never reaches the
  // mesher.
  if (isTriangulated(shape)) return true;
  // Both deflections have a lower bound that keeps the triangle count in check: an angle of 0.05
  // is raised to 0.1. The first true makes the linear deflection relative to the size of the
  // geometry and not an absolute length.
  Inc_Mesh_7_2_IncrementalMesh mesher(shape, std::max(tolerance::MinPointDistance, linearDeflection), true,
                                      std::max(0.1, angularDeflection), inParallel, false);
  return mesher.IsDone();
}

void cleanTriangulationKeepingDiscreteFaces(const TopoDS_Shape& shape) {
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  if (std::none_of(faces.begin(), faces.end(), [](const TopoDS_Shape& face) { return isOnDiscreteSurface(face); })) {
    // Without discrete faces the whole shape can be cleaned in one go.
    BRepTools::Clean(shape);
    return;
  }
  // Cleaning a face removes only the polygons of its own triangulation from its edges, so the
  // edges it shares with a discrete face keep their polygons there.
  for (const TopoDS_Shape& face : faces)
    if (!isOnDiscreteSurface(face)) BRepTools::Clean(face);
}

// The explorer meets a shared sub-shape once for each parent, so the list can hold repeats: a box
// gives 24 edges, not 12. Code that needs each one once has to filter.
ShapeArray collectSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  ShapeArray result;
  if (shape.IsNull()) return result;
  for (TopExp_Explorer explorer(shape, type); explorer.More(); explorer.Next()) result.push_back(explorer.Current());
  return result;
}

bool isTriangulated(const TopoDS_Shape& shape) {
  // A shape without faces, null included, counts as triangulated because nothing is missing.
  // ensureTriangulation therefore turns a null shape away before it asks.
  if (shape.IsNull()) return true;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    TopLoc_Location location;
    if (BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location).IsNull()) return false;
  }
  return true;
}

TopoDS_Shape heldShape(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  // Gives a null shape for a null object or one that is not a WObject, so callers need just one
  // IsNull test.
  return held != nullptr ? held->getShape() : TopoDS_Shape();
}

std::unique_ptr<WAPoint> createWAPointFromXYZ(double x, double y, double z) {
  // A point without finite coordinates is no point.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
  auto point = std::make_unique<WAPoint>();
  point->setCoordinates(x, y, z);
  // The object decides for itself whether it holds a valid point, so callers have to expect null
  // even for finite coordinates.
  if (point->isNull()) return nullptr;
  return point;
}

std::unique_ptr<WPolyCurve> createWPolyCurveFromShapes(const std::vector<const WBaseCurve*>& curves) {
  WObjectContainer container;
  for (const WBaseCurve* curve : curves)
    if (curve != nullptr) container.add(const_cast<WBaseCurve*>(curve));
  return std::unique_ptr<WPolyCurve>(createWPolyCurveFromCurves(&container));
}

double distanceToShapeFromPoint(const TopoDS_Shape& shape, const gp_Pnt& point) {
  // Also the result when nothing can be measured. The std::min below relies on NoValue being
  // larger than any real distance.
  double nearest = NoValue;
  TopoDS_Shape rest = shape;
  if (hasDiscreteFaces(shape)) {
    // Faces on discrete surfaces are measured on their own triangles, the rest by the kernel.
    const std::optional<DiscreteFaceNearest> onTriangles =
        TriangleTree::forSingleQuery(splitDiscreteFaces(shape).discrete).nearestPoint(point);
    if (onTriangles.has_value()) nearest = onTriangles->distance;
    rest = withoutDiscreteFaces(shape);
    // With discrete faces alone there is nothing left for the kernel to measure.
    if (rest.IsNull()) return nearest;
  }
  try {
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point).Vertex();
    BRepExtrema_DistShapeShape distance(vertex, rest);
    // The smaller of the two measurements wins: 2.0 on the triangles and 1.5 from the kernel give
    // 1.5.
    if (distance.IsDone() && distance.NbSolution() > 0) return std::min(nearest, distance.Value());
  } catch (const Standard_Failure&) {}
  return nearest;
}

// Strips one container that adds nothing: a compsolid with one solid becomes that solid, a shell
// with one face becomes that face. With two or more inside, or for any other type, the shape comes
// back unchanged.
TopoDS_Shape unwrapSingleSolidOrFace(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return shape;
  if (shape.ShapeType() == TopAbs_COMPSOLID) {
    const ShapeArray solids = collectSubShapes(shape, TopAbs_SOLID);
    if (solids.size() == 1) return solids.front();
  } else if (shape.ShapeType() == TopAbs_SHELL) {
    const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
    if (faces.size() == 1) return faces.front();
  }
  return shape;
}

// Tells whether all edges of a chain are straight and run the same way. Connected edges with equal
// directions lie on one line, so positions are not compared. A chain that doubles back fails, as
// the angle is then pi.
bool isCollinearEdgeChain(const TopoDS_Shape& shape, gp_Dir& direction, gp_Pnt& first, gp_Pnt& last) {
  const ShapeArray edges = getOrderedEdges(shape);
  // An empty chain counts as collinear, but direction, first and last are left as they were.
  if (edges.empty()) return true;
  gp_Dir firstDirection;
  gp_Pnt start, end;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges[i]);
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Line) return false;
    gp_Dir edgeDirection = curve.Line().Direction();
    // The curve's line ignores the edge's orientation. An edge stored from (2,0,0) to (1,0,0) but
    // used in reverse has the line direction (-1,0,0), which is flipped to (1,0,0) to match its
    // neighbours.
    if (edge.Orientation() == TopAbs_REVERSED) edgeDirection.Reverse();
    gp_Pnt edgeStart, edgeEnd;
    getEdgeEndPoints(edge, edgeStart, edgeEnd);
    if (i == 0) {
      firstDirection = edgeDirection;
      start = edgeStart;
    } else if (edgeDirection.Angle(firstDirection) > tolerance::Angular) {
      return false;
    }
    end = edgeEnd;
  }
  direction = firstDirection;
  first = start;
  last = end;
  return true;
}

// Takes the centre of a triangle from the middle of the face's list. The face must be triangulated
// beforehand, and on a curved face the point lies on the flat triangle, not exactly on the
// surface.
bool getFaceInnerPoint(const TopoDS_Face& face, gp_Pnt& point) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull() || triangulation->NbTriangles() == 0) return false;
  const int n = triangulation->NbTriangles();
  int a = 0, b = 0, c = 0;
  // Triangles are numbered from 1, so n / 2 + 1 stays within range: 1 gives 1, 2 gives 2 and 5
  // gives 3.
  triangulation->Triangle(n / 2 + 1).Get(a, b, c);
  // The nodes are stored in the triangulation's own coordinates and have to be moved by the face's
  // location.
  const gp_Trsf& trsf = location.Transformation();
  const gp_XYZ sum = triangulation->Node(a).Transformed(trsf).XYZ() + triangulation->Node(b).Transformed(trsf).XYZ() +
                     triangulation->Node(c).Transformed(trsf).XYZ();
  point.SetXYZ(sum / 3.0);
  return true;
}

// Returns the first edge in chain order that contains the point, with the parameter on its 3D
// curve. When nothing is found, edge and parameter stay untouched.
bool findEdgeAtPoint(const TopoDS_Shape& shape, const gp_Pnt& point, TopoDS_Edge& edge, double& parameter) {
  for (const TopoDS_Shape& candidate : getOrderedEdges(shape)) {
    const TopoDS_Edge& current = TopoDS::Edge(candidate);
    const TopAbs_State state = classifyPointInShape(current, point);
    if (state != TopAbs_IN && state != TopAbs_ON) continue;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(current, first, last);
    if (curve.IsNull()) continue;
    GeomAPI_ProjectPointOnCurve projection(point, curve, first, last);
    // A bounded curve may have no perpendicular foot for the point, for example near its ends, and
    // asking for the nearest parameter would then throw.
    if (projection.NbPoints() == 0) continue;
    edge = current;
    parameter = projection.LowerDistanceParameter();
    return true;
  }
  return false;
}

namespace object_services_detail {

constexpr double LinearTolerance = tolerance::Linear3D;
// The starting value for the search of the nearest edge end; it has to exceed any real distance.
constexpr double NotFound = NoValue;

// Open CASCADE's Boolean operation of one argument and one tool, in parallel; null on failure.
// Faces on discrete surfaces go through the fuse adapter and come back as faces on their surfaces;
// without them the operation runs on the shapes as given.
TopoDS_Shape booleanOperation(const TopoDS_Shape& argument, const TopoDS_Shape& tool, BOPAlgo_Operation operation) {
  try {
    // Has to live until restore, since it turns the result of the operation back into faces on
    // their surfaces.
    DiscreteFuseAdapter adapter;
    // The order is kept: entry 0 is the argument and entry 1 the tool, which matters for a cut.
    const ShapeArray prepared = adapter.prepareArguments({argument, tool});
    const bool discrete = adapter.hasDiscreteFaces();
    BOPAlgo_BOP boolean;
    boolean.AddArgument(discrete ? prepared[0] : argument);
    boolean.AddTool(discrete ? prepared[1] : tool);
    boolean.SetOperation(operation);
    boolean.SetRunParallel(Standard_True);
    boolean.Perform(Message_ProgressRange());
    // Warnings are let through; an alert of the failure level alone discards the result.
    if (!boolean.GetReport()->GetAlerts(Message_Fail).IsEmpty()) return TopoDS_Shape();
    return discrete ? adapter.restore(boolean) : boolean.Shape();
  } catch (const std::logic_error&) {
    // A discrete face without triangles, or pieces that cannot be rebuilt on their surface.
    return TopoDS_Shape();
  }
}

// Whether Open CASCADE's wire analysis finds a defect.
bool hasWireDefect(const TopoDS_Wire& wire) {
  ShapeAnalysis_Wire analysis;
  analysis.Load(wire);
  // Perform returns true when one of its checks has found something, so true means a defect and
  // not success.
  return analysis.Perform();
}

}  // namespace object_services_detail

// Gives the caller a new object that suits the shape's kind, or null when the shape is null, its
// kind is not handled or the factory fails.
std::unique_ptr<WObject_Export> createObjectFromShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return nullptr;
  std::unique_ptr<WObject_Export> result;
  switch (classifyShapeKind(shape)) {
    case shape_kind::OpenSurface:
    case shape_kind::ClosedSurfaceOrSolid: result.reset(createWGenericShapeFromShape(shape)); break;
    case shape_kind::Wire: result = createWPolyCurveFromShape(TopoDS::Wire(shape), true); break;
    // A single edge also ends up as a poly-curve. The generic curve is just a step on the way and
    // is destroyed at the end of this block.
    case shape_kind::Curve: {
      const std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(TopoDS::Edge(shape)));
      if (curve != nullptr) {
        WObjectContainer single;
        single.add(curve.get());
        result.reset(createWPolyCurveFromCurves(&single));
      }
      break;
    }
    case shape_kind::Point: {
      const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(shape));
      result = createWAPointFromXYZ(point.X(), point.Y(), point.Z());
      break;
    }
    default: break;
  }
  return result;
}

std::unique_ptr<SourcedObject> createSourcedObjectFromShape(const TopoDS_Shape& shape) {
  std::unique_ptr<WObject_Export> result = createObjectFromShape(shape);
  // A failed conversion is passed on as null, so that no SourcedObject is built around nothing.
  if (result == nullptr) return nullptr;
  return std::make_unique<SourcedObject>(std::move(result));
}

std::unique_ptr<WPolyCurve> createWPolyCurveFromShape(const TopoDS_Shape& shape, bool closeLoop) {
  if (shape.IsNull()) return nullptr;
  // closeLoop acts only on a shape flagged as closed, which is then rebuilt from its lowest point;
  // an open one is used as it is.
  const TopoDS_Shape chain = closeLoop && shape.Closed() ? restartClosedWireAtLowestPoint(shape) : shape;
  auto polyCurve = std::make_unique<WPolyCurve>();
  polyCurve->setWire(TopoDS::Wire(chain));
  if (polyCurve->isNull()) return nullptr;
  return polyCurve;
}

// Rebuilds a closed wire so that it begins at its lowest vertex. It returns a null wire when there
// are no edges, no lowest point, an edge that will not connect or a defect that remains after the
// repair.
TopoDS_Wire restartClosedWireAtLowestPoint(const TopoDS_Shape& wire) {
  using namespace object_services_detail;
  const ShapeArray edges = getOrderedEdges(wire);
  double x = 0, y = 0, z = 0;
  if (edges.empty() || !getLowestVertexPoint(wire, x, y, z)) return TopoDS_Wire();
  const gp_Pnt lowest(x, y, z);
  // The edge end nearest the lowest vertex; on a tie a later edge's start takes over, an end only
  // when it is clearly nearer.
  double best = NotFound;
  std::size_t start = 0;
  bool startsAtEnd = false;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges[i]);
    // The True flag makes the edge's orientation count, so this is the vertex where the edge is
    // entered and not simply where its curve begins.
    const double first = lowest.Distance(BRep_Tool::Pnt(TopExp::FirstVertex(edge, Standard_True)));
    // If the lowest corner ends edge 1 and starts edge 2, edge 1 first sets start to 1 with
    // startsAtEnd; edge 2 then ties at distance 0 and takes over, so the wire starts cleanly at
    // edge 2.
    if (std::abs(first - best) < LinearTolerance || first < best) {
      best = first;
      start = i;
      startsAtEnd = false;
    }
    const double last = lowest.Distance(BRep_Tool::Pnt(TopExp::LastVertex(edge, Standard_True)));
    if (std::abs(last - best) > LinearTolerance && last < best) {
      best = last;
      start = i;
      startsAtEnd = true;
    }
  }
  BRepBuilderAPI_MakeWire maker;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    // The modulo wraps around the chain: with four edges and start 2 the order is 2, 3, 0, 1.
    TopoDS_Shape edge = edges[(start + k) % edges.size()];
    edge.Orientation(k == 0 && startsAtEnd ? TopAbs_REVERSED : TopAbs_FORWARD);
    maker.Add(TopoDS::Edge(edge));
    // Tested after each edge, because one that does not join the wire so far makes the rest
    // pointless.
    if (!maker.IsDone()) return TopoDS_Wire();
  }
  const TopoDS_Wire built = maker.Wire();
  // A wire with a defect gets one repair, and a second analysis decides whether the repaired wire
  // may be used.
  if (!hasWireDefect(built)) return built;
  const TopoDS_Wire repaired = TopoDS::Wire(makeSolidFromShells(built));
  return hasWireDefect(repaired) ? TopoDS_Wire() : repaired;
}

bool hasTriangulation(const TopoDS_Face& face) {
  TopLoc_Location location;
  // The null test has to come first, as BRep_Tool reads the face's data.
  return !face.IsNull() && !BRep_Tool::Triangulation(face, location).IsNull();
}

std::vector<gp_Pnt> facePoints(const TopoDS_Shape& shape) {
  std::vector<gp_Pnt> points;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) {
    gp_Pnt point;
    // Faces that give no point are left out, so the list can be shorter than the number of faces
    // and an index in it need not match the face's index.
    if (getPointBehindFace(TopoDS::Face(face), true, point)) points.push_back(point);
  }
  return points;
}

// The caller owns the builder and reads the result from it after a true return. The arguments are
// added to those the builder already holds.
bool performGeneralFuse(BOPAlgo_Builder& builder, const ShapeArray& arguments) {
  for (const TopoDS_Shape& argument : arguments) builder.AddArgument(argument);
  builder.SetRunParallel(Standard_True);
  builder.Perform(Message_ProgressRange());
  return builder.GetReport()->GetAlerts(Message_Fail).IsEmpty();
}

// The order matters: the tool is taken away from the shape. As with the common part and the
// fusion, a null shape means that the operation failed.
TopoDS_Shape cutShapeByTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool) {
  return object_services_detail::booleanOperation(shape, tool, BOPAlgo_CUT);
}

TopoDS_Shape commonShapeWithTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool) {
  return object_services_detail::booleanOperation(shape, tool, BOPAlgo_COMMON);
}

TopoDS_Shape fuseShapeWithTool(const TopoDS_Shape& shape, const TopoDS_Shape& tool) {
  return object_services_detail::booleanOperation(shape, tool, BOPAlgo_FUSE);
}

}  // namespace qvx
