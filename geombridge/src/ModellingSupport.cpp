/*
 * Builds, checks, copies and wraps kernel shapes for the modelling operations. Loose triangles can
 * be gathered in a compound, which is then sewn into one shell, has its faces merged on request,
 * and is wrapped as a surface object. Swept shapes take another path, where each face gets an axis
 * definition before wrapping. Failure is reported by a null shape, a null pointer, false or a
 * check result, so callers must test what they get back.
 */
#include "geombridge/ModellingSupport.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WObject.h"

#include <BOPAlgo_CheckerSI.hxx>
#include <BOPDS_DS.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakePlane.hxx>
#include <Geom_Plane.hxx>
#include <Message_ProgressRange.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

namespace qvx {

namespace modelling_support_detail {

// Edges at most about this far apart, in model units, are joined when sewing.
constexpr double SewingTolerance = 1e-6;
// A merging pass that still merges after this many rounds is taken as it stands.
constexpr int MaximumMergePasses = 32;

// One shell holding every face of the shape: a shell as it is, else a new shell of the faces;
// null without faces.
TopoDS_Shape oneShellOf(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return TopoDS_Shape();
  if (shape.ShapeType() == TopAbs_SHELL) return shape;
  const ShapeArray shells = collectSubShapes(shape, TopAbs_SHELL);
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  // A single shell is taken only if it holds every face. With a shell of 5 faces and one loose
  // face the counts are 5 and 6, so a new shell of 6 is built and the loose face is not lost.
  if (shells.size() == 1 && collectSubShapes(shells.front(), TopAbs_FACE).size() == faces.size()) return shells.front();
  if (faces.empty()) return TopoDS_Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const TopoDS_Shape& face : faces) builder.Add(shell, face);
  return shell;
}

// Sewing may give a face, a shell or a compound, depending on what could be joined; oneShellOf
// brings all of them to one form.
TopoDS_Shape sewFaces(const TopoDS_Shape& faces) {
  BRepBuilderAPI_Sewing sewing(SewingTolerance);
  sewing.Add(faces);
  sewing.Perform();
  return oneShellOf(sewing.SewedShape());
}

// Merges faces that share an edge and lie on one surface, until a pass changes nothing.
TopoDS_Shape mergeFacesOf(const TopoDS_Shape& shell) {
  TopoDS_Shape current = shell;
  for (int pass = 0; pass < MaximumMergePasses && !current.IsNull(); ++pass) {
    const std::size_t before = collectSubShapes(current, TopAbs_FACE).size();
    // Unifies edges as well as faces, but does not concatenate B-spline curves.
    ShapeUpgrade_UnifySameDomain unify(current, Standard_True, Standard_True, Standard_False);
    unify.Build();
    const TopoDS_Shape merged = oneShellOf(unify.Shape());
    if (merged.IsNull()) return merged;
    current = merged;
    // The face count shows whether a pass did anything. A box of 12 triangles drops to 6 faces in
    // the first pass, stays at 6 in the second and stops there.
    if (collectSubShapes(current, TopAbs_FACE).size() == before) break;
  }
  return current;
}

}  // namespace modelling_support_detail

// A null object, or one that is not a WObject, gives a null shape, as the cast yields null for
// both.
TopoDS_Shape getObjectShape(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr ? held->getShape() : TopoDS_Shape();
}

bool isMissingOrUndefined(const WObject_Export* object) {
  // The shape test must stand first: it is true for a null object, so the object is not
  // dereferenced after it.
  return getObjectShape(object).IsNull() || object->getShapeKind() == shape_kind::Nothing;
}

// A null shape counts as free of intersections. A checker that ends with errors counts as finding
// one, so an undecided shape does not pass.
bool isSelfIntersectionFree(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return true;
  BOPAlgo_CheckerSI checker;
  TopTools_ListOfShape arguments;
  arguments.Append(shape);
  checker.SetArguments(arguments);
  checker.SetLevelOfCheck(9);
  checker.SetRunParallel(Standard_True);
  checker.Perform(Message_ProgressRange());
  if (checker.HasErrors()) return false;
  return checker.PDS() == nullptr || checker.PDS()->Interferences().IsEmpty();
}

// May replace the caller's shape: an invalid one is rebuilt as a solid from its shells, and the
// rebuilt shape stays in place even when the result is Invalid. Only a valid shape goes on to the
// intersection check.
BuiltShapeCheck repairAndCheckBuiltShape(TopoDS_Shape& shape) {
  if (!isShapeValid(shape)) {
    shape = makeSolidFromShells(shape);
    if (!isShapeValid(shape)) return BuiltShapeCheck::Invalid;
  }
  return isSelfIntersectionFree(shape) ? BuiltShapeCheck::Passed : BuiltShapeCheck::SelfIntersecting;
}

std::unique_ptr<WObject_Export> wrapSweptShape(const TopoDS_Shape& shape, const TopoDS_Shape& path) {
  if (shape.IsNull()) return nullptr;
  const int kind = classifyShapeKind(shape);
  // Axis definitions are made per face, so shapes of other kinds go to the general factory.
  if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) return createObjectFromShape(shape);
  // This list owns the definitions, while the second only lends their addresses to the call below;
  // those pointers end with this function. Holding each definition on the heap keeps its address
  // fixed as the list grows.
  std::vector<std::unique_ptr<SweepAxisDefinition>> definitions;
  std::vector<LocalAxisDefinition*> pointers;
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) {
    definitions.push_back(
        std::make_unique<SweepAxisDefinition>(TopoDS::Face(face), kind == shape_kind::ClosedSurfaceOrSolid, path));
    pointers.push_back(definitions.back().get());
  }
  auto object = std::make_unique<WGenericShape>();
  if (!object->assignShapeAndAxes(shape, pointers) || !object->isValid()) return nullptr;
  return object;
}

// The kind selects which classes to try, and the cast confirms the actual class. An object whose
// class does not fit its kind gives null, as does any kind not listed. The caller owns the copy.
std::unique_ptr<WObject_Export> cloneObject(const WObject_Export* object) {
  if (object == nullptr) return nullptr;
  switch (object->getShapeKind()) {
    case shape_kind::Point:
    case shape_kind::Wire:
      if (const auto* point = dynamic_cast<const WAPoint*>(object))
        return std::unique_ptr<WObject_Export>(point->clone());
      if (const auto* polyCurve = dynamic_cast<const WPolyCurve*>(object))
        return std::unique_ptr<WObject_Export>(polyCurve->clone());
      return nullptr;
    case shape_kind::Curve:
      if (const auto* curve = dynamic_cast<const WBaseCurve*>(object))
        return std::unique_ptr<WObject_Export>(curve->clone());
      return nullptr;
    case shape_kind::OpenSurface:
    case shape_kind::ClosedSurfaceOrSolid:
      if (const auto* solid = dynamic_cast<const WBaseShape*>(object))
        return std::unique_ptr<WObject_Export>(solid->clone());
      return nullptr;
    default: return nullptr;
  }
}

TopoDS_Face makePlanarFaceFromPoints(const std::vector<gp_Pnt>& points) {
  if (points.size() < 3) return TopoDS_Face();
  try {
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& point : points) polygon.Add(point);
    polygon.Close();
    if (!polygon.IsDone()) return TopoDS_Face();
    // The first three points alone fix the plane, so they must not lie on one line; (0,0,0),
    // (1,0,0), (2,0,0) give a null face. The polygon is closed above, so the first point need not
    // be repeated at the end.
    GC_MakePlane plane(points[0], points[1], points[2]);
    if (!plane.IsDone()) return TopoDS_Face();
    BRepBuilderAPI_MakeFace face(plane.Value()->Pln(), polygon.Wire(), Standard_True);
    if (!face.IsDone()) return TopoDS_Face();
    return face.Face();
  } catch (const Standard_Failure&) {
    return TopoDS_Face();
  }
}

// Skips triangles with a side of 1e-7 or less, or whose face cannot be built, and returns false
// for them. The compound is created with the first accepted triangle, so it stays null if none is
// accepted, and makeSurfaceObject then returns null.
bool addTriangleFace(TopoDS_Compound& compound, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
  constexpr double ShortestSide = 1e-7;
  if (a.Distance(b) <= ShortestSide || b.Distance(c) <= ShortestSide || c.Distance(a) <= ShortestSide) return false;
  const TopoDS_Face face = makePlanarFaceFromPoints({a, b, c});
  if (face.IsNull()) return false;
  BRep_Builder builder;
  if (compound.IsNull()) builder.MakeCompound(compound);
  builder.Add(compound, face);
  return true;
}

std::unique_ptr<WGenericShape> makeSurfaceObject(const TopoDS_Shape& faces, bool mergeFaces) {
  using namespace modelling_support_detail;
  if (faces.IsNull()) return nullptr;
  const TopoDS_Shape sewn = modelling_support_detail::sewFaces(faces);
  TopoDS_Shape shell = mergeFaces ? mergeFacesOf(sewn) : sewn;
  // Merging is optional in effect too: if it yields nothing, the sewn shell is used unmerged.
  if (shell.IsNull()) shell = sewn;
  if (shell.IsNull()) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(shell));
}

}  // namespace qvx
