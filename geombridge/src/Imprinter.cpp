/*
 * Cuts the outline of a tool, or the hard edges of a triangulated surface, into a face.
 * Imprinter::imprint() fuses one face with a tool and accepts the result only while it is still
 * one face. HardEdgesImprinter finds chains of sharp edges on a discrete surface, builds wires
 * from them and either returns them as curves or passes them to imprintWiresOnFace(), which may
 * split the face into a shell. On both paths faces on discrete surfaces go through
 * DiscreteFuseAdapter, and other faces through the kernel's general fuse.
 */
#include "geombridge/Imprinter.h"

#include "geombridge/BRepQuery.h"
#include "geombridge/DiscreteFuseAdapter.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/HardEdgeChains.h"
#include "geombridge/Importer.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/RunEdges.h"
#include "geombridge/WObjectContainer.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

#include <stdexcept>

namespace qvx {

namespace imprinter_detail {

constexpr double SewingTolerance = 1e-6;

// The null test comes first because a null shape has no type to ask for.
bool isFaceOrShell(const TopoDS_Shape& shape) {
  return !shape.IsNull() && (shape.ShapeType() == TopAbs_FACE || shape.ShapeType() == TopAbs_SHELL);
}

bool hasDiscreteFace(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    if (isOnDiscreteSurface(faces.Current())) return true;
  return false;
}

// Whether the edge is a straight line or a poly-line (which the fuse takes as straight edges).
bool isStraightOrPolyline(const TopoDS_Edge& edge) {
  double first = 0.0, last = 0.0;
  // An edge without a 3D curve counts as straight and is therefore passed on unchanged. The order
  // of the tests matters: the adaptor is built only for an edge that has a 3D curve which is not a
  // poly-line.
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  return curve.IsNull() || !Handle(Geom_QVX_PolyLine)::DownCast(curve).IsNull() ||
         BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line;
}

// The edges of a curve-like tool (a tool without faces), every curved edge replaced by straight
// edges between points sampled along it, ending at its own vertices: a discrete face is cut along
// straight edges only, so that the cut runs along nodes of its rebuilt triangulation. A tool with
// faces, or without curved edges, as it is.
TopoDS_Shape straightenCurves(const TopoDS_Shape& tool) {
  if (TopExp_Explorer(tool, TopAbs_FACE).More()) return tool;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  bool changed = false;
  TopTools_IndexedMapOfShape edges;
  // The map holds an edge shared by several wires once, so it is replaced once; its indices start
  // at 1.
  TopExp::MapShapes(tool, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e) {
    // Taken as FORWARD, the edge has its start and end vertex in the direction of its curve,
    // however the tool uses it.
    const TopoDS_Edge edge = TopoDS::Edge(edges(e).Oriented(TopAbs_FORWARD));
    const std::vector<gp_Pnt> points = isStraightOrPolyline(edge) ? std::vector<gp_Pnt>() : sampleEdgeCurve(edge);
    // Straight edges arrive here with no points, and a curve with fewer than two samples cannot be
    // replaced; both are kept as they are.
    if (points.size() < 2) {
      builder.Add(compound, edge);
      continue;
    }
    changed = true;
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    TopoDS_Vertex previous = start;
    gp_Pnt previousPoint = BRep_Tool::Pnt(start);
    // The first sample is replaced by the start vertex and the last by the end vertex, so
    // neighbouring edges of the tool stay joined. Five samples give at most four edges: start to
    // 1, 1 to 2, 2 to 3, and 3 to end.
    for (std::size_t k = 1; k < points.size(); ++k) {
      const bool last = k + 1 == points.size();
      const gp_Pnt point = last ? BRep_Tool::Pnt(end) : points[k];
      // A sample that falls on the previous point or on the end is skipped, because no line edge
      // can be built between coinciding points.
      if (!last && (point.Distance(previousPoint) <= Precision::Confusion() ||
                    point.Distance(BRep_Tool::Pnt(end)) <= Precision::Confusion()))
        continue;
      const TopoDS_Vertex next = last ? end : BRepBuilderAPI_MakeVertex(point).Vertex();
      // This can only fail for the last point: when every sample between was skipped and the start
      // lies on the end, no edge is added.
      if (point.Distance(previousPoint) > Precision::Confusion())
        builder.Add(compound, BRepBuilderAPI_MakeEdge(previous, next).Edge());
      previous = next;
      previousPoint = point;
    }
  }
  return changed ? TopoDS_Shape(compound) : tool;
}

// The imprint on a face on a discrete surface: the fuse goes through the adapter, which keeps the
// cuts that separate nothing as internal edges of the rebuilt face. Null when the fuse fails.
TopoDS_Shape fuseOnDiscreteFace(const TopoDS_Shape& target, const TopoDS_Shape& tool) {
  TopoDS_Shape straightened;
  // A kernel failure while straightening becomes a null shape, which imprint() turns into a null
  // result like a failed fuse.
  try {
    straightened = straightenCurves(tool);
  } catch (const Standard_Failure&) {
    return {};
  }
  DiscreteFuseAdapter adapter;
  adapter.setKeepDanglingCuts(true);
  TopoDS_Shape fused;
  if (!performDiscreteGeneralFuse({target, straightened}, adapter, fused)) return {};
  return fused;
}

}  // namespace imprinter_detail

Imprinter_Export::~Imprinter_Export() = default;
Imprinter::~Imprinter() = default;

// Returns null unless the target holds exactly one face and the fuse leaves exactly one. A line
// that ends inside the face leaves one face and is accepted; a line right across it leaves two and
// is refused. Faces of the tool count too, since the whole fused shape is searched.
WGenericShape* Imprinter::imprint(const WObject_Export* target, const WObject_Export* tool) {
  const TopoDS_Shape targetShape = heldShape(target);
  if (targetShape.IsNull()) return nullptr;
  const ShapeArray faces = collectSubShapes(targetShape, TopAbs_FACE);
  const TopoDS_Shape toolShape = heldShape(tool);
  if (faces.size() != 1 || toolShape.IsNull()) return nullptr;
  TopoDS_Shape fused;
  // One discrete face on either side is enough to need the adapter.
  if (imprinter_detail::hasDiscreteFace(targetShape) || imprinter_detail::hasDiscreteFace(toolShape)) {
    fused = imprinter_detail::fuseOnDiscreteFace(targetShape, toolShape);
  } else {
    BOPAlgo_Builder builder;
    // A failed fuse leaves the shape null, so both branches are judged by the same test below.
    if (performGeneralFuse(builder, {targetShape, toolShape})) fused = builder.Shape();
  }
  if (fused.IsNull()) return nullptr;
  const ShapeArray pieces = collectSubShapes(fused, TopAbs_FACE);
  // More than one face: the tool cut the face apart, which is no imprint.
  if (pieces.size() != 1) return nullptr;
  // Only the face goes into the result; parts of the tool that lie outside it stay behind in the
  // fused shape.
  return createWGenericShapeFromShape(pieces.front());
}

WGenericShape* Imprinter::imprintObject(const WObject_Export* target, const WObject_Export* tool) {
  return imprint(target, tool);
}

namespace imprinter_detail {

// The pieces of a face on a discrete surface after the wires are fused into it, rebuilt on its
// surface: the face itself when the wires cut nothing off, otherwise a shell of the pieces, which
// share the cut edges.
TopoDS_Shape imprintWiresOnDiscreteFace(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires) {
  ShapeArray arguments{face};
  arguments.insert(arguments.end(), wires.begin(), wires.end());
  DiscreteFuseAdapter adapter;
  TopoDS_Shape fused;
  if (!performDiscreteGeneralFuse(arguments, adapter, fused)) throw std::logic_error("Unexpected sewed shape type.");
  // Asking for the images of the face leaves out whatever remains of the wires themselves.
  const ShapeArray pieces = adapter.images(face);
  if (pieces.empty()) throw std::logic_error("Unexpected sewed shape type.");
  if (pieces.size() == 1) return pieces.front();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  // No sewing is needed here, because the pieces already have their cut edges in common.
  for (const TopoDS_Shape& piece : pieces) builder.Add(shell, piece);
  return shell;
}

}  // namespace imprinter_detail

// Gives back the untouched face when there are no wires. Otherwise the result is a valid face or
// shell, and a std::logic_error is thrown when that cannot be reached; there is no null result to
// signal failure, unlike in Imprinter::imprint().
TopoDS_Shape imprintWiresOnFace(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires) {
  if (wires.empty()) return face;
  if (isOnDiscreteSurface(face)) return imprinter_detail::imprintWiresOnDiscreteFace(face, wires);
  ShapeArray arguments{face};
  arguments.insert(arguments.end(), wires.begin(), wires.end());
  BOPAlgo_Builder builder;
  performGeneralFuse(builder, arguments);
  // The last argument turns non-manifold sewing off.
  BRepBuilderAPI_Sewing sewing(imprinter_detail::SewingTolerance, Standard_True, Standard_True, Standard_True,
                               Standard_False);
  // The fused compound can also hold loose wires and edges, so only its faces and shells are
  // passed to the sewing.
  for (TopoDS_Iterator child(builder.Shape()); child.More(); child.Next())
    if (imprinter_detail::isFaceOrShell(child.Value())) sewing.Add(child.Value());
  sewing.Perform();
  TopoDS_Shape sewn = sewing.SewedShape();
  // An invalid result gets one more chance through the solid healing. It is then tested again, and
  // a solid is refused even when valid.
  if (!isShapeValid(sewn)) sewn = makeSolidFromShells(sewn);
  if (!isShapeValid(sewn) || !imprinter_detail::isFaceOrShell(sewn))
    throw std::logic_error("Unexpected sewed shape type.");
  return sewn;
}

HardEdgeParameters makeHardEdgeParameters(double minAngle, double maxAngle, bool keepTriangleLoops, double splitAngle,
                                          double minChainLength, double reservedValue, double foldTolerance) {
  // Zero, negative and NaN values all fail the comparison and leave the option unset: a maxAngle
  // of 0 means no maximum, while 30 is stored as 30. minAngle has no such off value and is taken
  // as given.
  const auto ifPositive = [](double value) { return value > 0.0 ? std::optional<double>(value) : std::nullopt; };
  HardEdgeParameters parameters;
  parameters.minAngle = minAngle;
  parameters.maxAngle = ifPositive(maxAngle);
  parameters.splitAngle = ifPositive(splitAngle);
  parameters.minChainLength = ifPositive(minChainLength);
  parameters.reservedValue = ifPositive(reservedValue);
  parameters.foldTolerance = ifPositive(foldTolerance);
  parameters.keepTriangleLoops = keepTriangleLoops;
  return parameters;
}

// Null when the object holds no shape or its surface is of another type. The held shape has to be
// a face itself, not a shell or solid around one, because it is cast directly.
Handle(Geom_QVX_DiscreteSurface) getDiscreteSurface(const WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return nullptr;
  return Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(shape)));
}

// Goes from chains of mesh nodes to edges and then to wires. The surface must not be null, which
// both callers check first. No chains means an empty list, not an error.
std::vector<TopoDS_Wire> buildHardEdgeWires(const Handle(Geom_QVX_DiscreteSurface)& surface,
                                            const HardEdgeParameters& parameters) {
  const NCollection_Array1<gp_Pnt2d>& uvPoints = surface->GetUVCoordinates();
  const NCollection_Array1<gp_Pnt>& points = surface->GetCartesianCoordinates();
  const std::vector<NodeRunList> chains =
      detectHardEdgeChains(uvPoints, points, surface->GetRealTriangles(), parameters);
  if (chains.empty()) return {};
  // One factory serves all chains of the call, so that requests for a vertex at the same node
  // coordinates yield the same vertex.
  InternalShapesFactory_SingleSurface factory;
  return buildRunWires(buildRunEdges(chains, uvPoints, points, surface, factory));
}

HardEdgesImprinter_Export::~HardEdgesImprinter_Export() = default;
HardEdgesImprinter::~HardEdgesImprinter() = default;

// The caller always gets a container of its own: an empty one when the object is not on a discrete
// surface, where imprintHardEdges() returns null instead.
WObjectContainer* HardEdgesImprinter::extractHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                                       bool keepTriangleLoops, double splitAngle, double minChainLength,
                                                       double reservedValue, double foldTolerance) {
  const HardEdgeParameters parameters = makeHardEdgeParameters(minAngle, maxAngle, keepTriangleLoops, splitAngle,
                                                               minChainLength, reservedValue, foldTolerance);
  auto container = std::make_unique<WObjectContainer>();
  const Handle(Geom_QVX_DiscreteSurface) discrete = getDiscreteSurface(surface);
  if (discrete.IsNull()) return container.release();
  for (const TopoDS_Wire& wire : buildHardEdgeWires(discrete, parameters)) {
    std::unique_ptr<WPolyCurve> curve = createWPolyCurveFromShape(wire, true);
    // Curves that cannot be made or are not valid are left out without a message. release() hands
    // each accepted curve to the container.
    if (curve != nullptr && isObjectValid(curve.get())) container->add(curve.release());
  }
  container->sort();
  return container.release();
}

WGenericShape* HardEdgesImprinter::imprintHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                                    bool keepTriangleLoops, double splitAngle, double minChainLength,
                                                    double reservedValue, double foldTolerance) {
  const HardEdgeParameters parameters = makeHardEdgeParameters(minAngle, maxAngle, keepTriangleLoops, splitAngle,
                                                               minChainLength, reservedValue, foldTolerance);
  const Handle(Geom_QVX_DiscreteSurface) discrete = getDiscreteSurface(surface);
  if (discrete.IsNull()) return nullptr;
  const TopoDS_Shape imprinted =
      imprintWiresOnFace(TopoDS::Face(heldShape(surface)), buildHardEdgeWires(discrete, parameters));
  if (imprinted.IsNull()) return nullptr;
  return createWGenericShapeFromShape(imprinted);
}

}  // namespace qvx

// The caller takes over the new object.
qvx::Imprinter_Export* CreateImprinter() { return new qvx::Imprinter(); }

qvx::HardEdgesImprinter_Export* CreateHardEdgesImprinter() { return new qvx::HardEdgesImprinter(); }
