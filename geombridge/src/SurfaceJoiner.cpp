/*
 * Collects the faces of open surfaces and sews them into one surface. addSurface only gathers
 * faces; the work is done in join, which leaves the list as it is, so more surfaces can be added
 * and join called again. The result is null unless all sewn faces hang together in a single shell
 * or face.
 */
#include "geombridge/SurfaceJoiner.h"

#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>

namespace qvx {

namespace surface_joiner_detail {

constexpr double SewingTolerance = 1e-6;

// The sewn shape as one shell or face; null when it is anything else, holds several shells, or
// holds faces besides its one shell (they would be lost from the joined surface).
TopoDS_Shape singleSurfaceOf(const TopoDS_Shape& sewn) {
  if (sewn.IsNull()) return sewn;
  if (sewn.ShapeType() != TopAbs_COMPOUND)
    return sewn.ShapeType() == TopAbs_SHELL || sewn.ShapeType() == TopAbs_FACE ? sewn : TopoDS_Shape();
  TopoDS_Shape shell;
  for (TopoDS_Iterator child(sewn); child.More(); child.Next()) {
    if (child.Value().ShapeType() != TopAbs_SHELL) continue;
    // A second shell means that the surfaces fell into separate groups.
    if (!shell.IsNull()) return TopoDS_Shape();
    shell = child.Value();
  }
  // Loose faces beside the shell show up as a difference in count: a shell of 3 faces next to 1
  // free face gives 3 against 4, and the join fails.
  if (collectSubShapes(shell, TopAbs_FACE).size() != collectSubShapes(sewn, TopAbs_FACE).size()) return TopoDS_Shape();
  return shell;
}

}  // namespace surface_joiner_detail

SurfaceJoiner_Export::~SurfaceJoiner_Export() = default;
SurfaceJoiner::~SurfaceJoiner() = default;

bool SurfaceJoiner::addSurface(const WObject_Export* surface) {
  // Rejected objects leave the face list untouched.
  if (isMissingOrUndefined(surface) || surface->getShapeKind() != shape_kind::OpenSurface) return false;
  for (const TopoDS_Shape& face : collectSubShapes(getObjectShape(surface), TopAbs_FACE))
    faces.push_back(TopoDS::Face(face));
  return true;
}

WGenericShape* SurfaceJoiner::join() {
  if (faces.empty()) return nullptr;
  // A single face has nothing to be sewn to and is wrapped directly.
  if (faces.size() == 1) return createWGenericShapeFromShape(faces.front());
  TopoDS_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const TopoDS_Face& face : faces) builder.Add(shell, face);
  BRepBuilderAPI_Sewing sewing(surface_joiner_detail::SewingTolerance, Standard_True, Standard_True, Standard_True,
                               Standard_False);
  // This overrides the last constructor argument, which switches the mode off. With it on, an edge
  // may be shared by more than two faces.
  sewing.SetNonManifoldMode(Standard_True);
  sewing.SetFaceMode(Standard_True);
  sewing.Add(shell);
  sewing.Perform();
  const TopoDS_Shape joined = surface_joiner_detail::singleSurfaceOf(sewing.SewedShape());
  if (joined.IsNull()) return nullptr;
  return createWGenericShapeFromShape(joined);
}

}  // namespace qvx

qvx::SurfaceJoiner_Export* CreateSurfaceJoiner() { return new qvx::SurfaceJoiner(); }
