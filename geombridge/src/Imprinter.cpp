#include "geombridge/Imprinter.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Iterator.hxx>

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

TopoDS_Shape imprintWiresOnFace(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires) {
  if (wires.empty()) return face;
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

}  // namespace qvx

qvx::Imprinter_Export* CreateImprinter() { return new qvx::Imprinter(); }
