#include "geombridge/Imprinter.h"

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
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

#include <stdexcept>

namespace qvx {

namespace imprinter_detail {

constexpr double SewingTolerance = 1e-6;

bool isFaceOrShell(const TopoDS_Shape& shape) {
  return !shape.IsNull() && (shape.ShapeType() == TopAbs_FACE || shape.ShapeType() == TopAbs_SHELL);
}

}  // namespace imprinter_detail

Imprinter_Export::~Imprinter_Export() = default;
Imprinter::~Imprinter() = default;

WGenericShape* Imprinter::imprint(const WObject_Export* target, const WObject_Export* tool) {
  const TopoDS_Shape targetShape = heldShape(target);
  if (targetShape.IsNull()) return nullptr;
  const ShapeArray faces = collectSubShapes(targetShape, TopAbs_FACE);
  const TopoDS_Shape toolShape = heldShape(tool);
  if (faces.size() != 1 || toolShape.IsNull()) return nullptr;
  BOPAlgo_Builder builder;
  if (!performGeneralFuse(builder, {targetShape, toolShape})) return nullptr;
  const ShapeArray pieces = collectSubShapes(builder.Shape(), TopAbs_FACE);
  // More than one face: the tool cut the face apart, which is no imprint.
  if (pieces.size() != 1) return nullptr;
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
  const ShapeArray pieces = adapter.images(face);
  if (pieces.empty()) throw std::logic_error("Unexpected sewed shape type.");
  if (pieces.size() == 1) return pieces.front();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const TopoDS_Shape& piece : pieces) builder.Add(shell, piece);
  return shell;
}

}  // namespace imprinter_detail

TopoDS_Shape imprintWiresOnFace(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires) {
  if (wires.empty()) return face;
  if (isOnDiscreteSurface(face)) return imprinter_detail::imprintWiresOnDiscreteFace(face, wires);
  ShapeArray arguments{face};
  arguments.insert(arguments.end(), wires.begin(), wires.end());
  BOPAlgo_Builder builder;
  performGeneralFuse(builder, arguments);
  BRepBuilderAPI_Sewing sewing(imprinter_detail::SewingTolerance, Standard_True, Standard_True, Standard_True,
                               Standard_False);
  for (TopoDS_Iterator child(builder.Shape()); child.More(); child.Next())
    if (imprinter_detail::isFaceOrShell(child.Value())) sewing.Add(child.Value());
  sewing.Perform();
  TopoDS_Shape sewn = sewing.SewedShape();
  if (!isShapeValid(sewn)) sewn = makeSolidFromShells(sewn);
  if (!isShapeValid(sewn) || !imprinter_detail::isFaceOrShell(sewn))
    throw std::logic_error("Unexpected sewed shape type.");
  return sewn;
}

HardEdgeParameters makeHardEdgeParameters(double minAngle, double maxAngle, bool keepTriangleLoops, double splitAngle,
                                          double minChainLength, double reservedValue, double foldTolerance) {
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

Handle(Geom_QVX_DiscreteSurface) getDiscreteSurface(const WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return nullptr;
  return Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(shape)));
}

std::vector<TopoDS_Wire> buildHardEdgeWires(const Handle(Geom_QVX_DiscreteSurface)& surface,
                                           const HardEdgeParameters& parameters) {
  const NCollection_Array1<gp_Pnt2d>& uvPoints = surface->GetUVCoordinates();
  const NCollection_Array1<gp_Pnt>& points = surface->GetCartesianCoordinates();
  const std::vector<NodeRunList> chains =
      detectHardEdgeChains(uvPoints, points, surface->GetRealTriangles(), parameters);
  if (chains.empty()) return {};
  InternalShapesFactory_SingleSurface factory;
  return buildRunWires(buildRunEdges(chains, uvPoints, points, surface, factory));
}

HardEdgesImprinter_Export::~HardEdgesImprinter_Export() = default;
HardEdgesImprinter::~HardEdgesImprinter() = default;

WObjectContainer* HardEdgesImprinter::extractHardEdges(const WObject_Export* surface, double minAngle, double maxAngle,
                                                       bool keepTriangleLoops, double splitAngle,
                                                       double minChainLength, double reservedValue,
                                                       double foldTolerance) {
  const HardEdgeParameters parameters = makeHardEdgeParameters(minAngle, maxAngle, keepTriangleLoops, splitAngle,
                                                               minChainLength, reservedValue, foldTolerance);
  auto container = std::make_unique<WObjectContainer>();
  const Handle(Geom_QVX_DiscreteSurface) discrete = getDiscreteSurface(surface);
  if (discrete.IsNull()) return container.release();
  for (const TopoDS_Wire& wire : buildHardEdgeWires(discrete, parameters)) {
    std::unique_ptr<WPolyCurve> curve = createWPolyCurveFromShape(wire, true);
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

qvx::Imprinter_Export* CreateImprinter() { return new qvx::Imprinter(); }

qvx::HardEdgesImprinter_Export* CreateHardEdgesImprinter() { return new qvx::HardEdgesImprinter(); }
