/*
 * Checks imported kernel shapes, repairs them where it can and turns them into library objects.
 * convertShape picks the way by the kind of shape: points, edges and wires are built and checked
 * directly, while surfaces and solids go through convertSurfaceOrVolume, which tries the shape as
 * it is and then heals it at most once. A closed shape with several shells is first split into one
 * volume per shell. Failed conversions are recorded as importer warnings, so one bad shape doesn't
 * end the import. The remaining functions flatten compounds, split C0 surfaces and strip internal
 * entities.
 */
#include "geombridge/Importer.h"
#include "geombridge/DiscreteSurfaceFace.h"

#include "geombridge/Curves.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/ObjectChecks.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/Points.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/TriangleGroupBuilder.h"
#include "geombridge/WBaseShape.h"

#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_Wire.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>

namespace qvx {

namespace imported_shapes_detail {

// Faces smaller than this (in square model units) are sewn away when a solid or shell is healed.
constexpr double TinyFaceArea = 1e-6;
constexpr double AreaPrecision = 1e-7;
// Mesh settings for the last step of healShape, where being able to triangulate the result decides
// whether healing worked.
constexpr double HealedMeshDeflection = 0.01;
constexpr double HealedMeshAngle = 0.17453292519943295;  // 10 degrees

// The faces of the shape sewn and gathered into one new shell.
TopoDS_Shape sewnShell(const TopoDS_Shape& shape) { return makeShellOfFaces(sewFaces(shape)); }

TopoDS_Shape solidOfShell(const TopoDS_Shape& shell) {
  // An empty shape is the failure answer here, so callers have to test the result with IsNull.
  if (shell.IsNull() || shell.ShapeType() != TopAbs_SHELL) return {};
  BRepLib_MakeSolid maker(TopoDS::Shell(shell));
  if (!maker.IsDone()) return {};
  return maker.Solid();
}

// Whether the shape holds one face more than once (a sheet of both sides, as a damaged file may give).
bool holdsAFaceTwice(const TopoDS_Shape& shape) {
  // The map compares shapes without regard to orientation, so a face and its reversed twin count
  // as one. Three visited faces of which two are the same give an extent of 2 against a count of
  // 3. A null shape gives 0 and 0, hence false.
  TopTools_IndexedMapOfShape faces;
  int count = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next(), ++count)
    faces.Add(explorer.Current());
  return faces.Extent() != count;
}

// The solid bounded by the shell alone, turned outside out when the shell faces inwards (a
// cavity's shell does): a volume of its own, not a hole.
TopoDS_Shape enclosedSolidOfShell(const TopoDS_Shape& shell) {
  TopoDS_Shape solid = solidOfShell(shell);
  if (solid.IsNull()) return solid;
  // A shell holding a face twice bounds no volume (the kernel's classifier would also lose, never
  // free, what it made for the face's first occurrence).
  if (holdsAFaceTwice(solid)) return {};
  TopoDS_Solid oriented = TopoDS::Solid(solid);
  BRepLib::OrientClosedSolid(oriented);
  return oriented;
}

}  // namespace imported_shapes_detail

// Appends to shapes without clearing it, depth first and in file order. A compound of solid A, a
// compound holding edge B, and face C yields A, B, C. Solids, shells and wires count as leaves and
// aren't opened.
void collectLeafShapes(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& shapes) {
  if (shape.IsNull()) return;
  const TopAbs_ShapeEnum type = shape.ShapeType();
  if (type == TopAbs_SHAPE) return;
  if (type != TopAbs_COMPOUND && type != TopAbs_COMPSOLID) {
    shapes.push_back(shape);
    return;
  }
  // Opened without recursion: a file can nest compounds deeper than the stack allows.
  std::vector<TopoDS_Iterator> open;
  open.emplace_back(shape);
  while (!open.empty()) {
    TopoDS_Iterator& parts = open.back();
    if (!parts.More()) {
      open.pop_back();
      continue;
    }
    // The part is copied and the iterator advanced before anything is pushed: emplace_back may
    // move the vector's storage, after which the reference parts is no longer valid. Advancing
    // first also makes the walk resume at the next sibling.
    const TopoDS_Shape part = parts.Value();
    parts.Next();
    if (part.IsNull() || part.ShapeType() == TopAbs_SHAPE) continue;
    if (part.ShapeType() == TopAbs_COMPOUND || part.ShapeType() == TopAbs_COMPSOLID) open.emplace_back(part);
    else shapes.push_back(part);
  }
}

std::vector<TopoDS_Shape> findInternalEntities(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Shape> internal;
  // Internal here means the orientation flag with which the parent holds the sub-shape, not its
  // position in space.
  const auto keepInternal = [&internal](const ShapeArray& candidates) {
    for (const TopoDS_Shape& candidate : candidates)
      if (candidate.Orientation() == TopAbs_INTERNAL) internal.push_back(candidate);
  };
  keepInternal(collectSubShapes(shape, TopAbs_FACE));
  keepInternal(getOrderedEdges(shape));
  keepInternal(collectSubShapes(shape, TopAbs_VERTEX));
  return internal;
}

bool isTinyFace(const TopoDS_Shape& face) {
  return shapeSurfaceProperties(face, imported_shapes_detail::AreaPrecision).Mass() <
         imported_shapes_detail::TinyFaceArea;
}

bool hasTinyFaces(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    if (isTinyFace(faces.Current())) return true;
  return false;
}

std::pair<TopoDS_Shape, bool> healShape(const TopoDS_Shape& shape) {
  using namespace imported_shapes_detail;
  // The flag in the returned pair tells whether the shape is usable; when it is false, the shape
  // is just the state reached so far and may be null.
  TopoDS_Shape healed = shape;
  if (healed.IsNull()) return {healed, false};
  // Sewing yields a shell, so a solid has to be rebuilt around it, whereas a shell can stay as
  // sewn. Shapes without tiny faces skip this step.
  if (healed.ShapeType() == TopAbs_SOLID && hasTinyFaces(healed)) healed = solidOfShell(sewnShell(healed));
  else if (healed.ShapeType() == TopAbs_SHELL && hasTinyFaces(healed)) healed = sewnShell(healed);
  healed = makeSolidFromShells(healed);
  // Validity is tested after the rebuilding, because sewing and solid making may themselves give a
  // bad shape.
  if (healed.IsNull() || !isShapeValid(healed)) return {healed, false};
  const int kind = classifyShapeKind(healed);
  // Points, curves and wires need no mesh and are done here. Surfaces and solids must also pass
  // triangulation.
  if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) return {healed, true};
  return {healed, ensureTriangulation(healed, true, HealedMeshDeflection, HealedMeshAngle)};
}

bool isPolyCurveValid(WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull() || !isShapeValid(shape) || shape.ShapeType() != TopAbs_WIRE) return false;
  ShapeAnalysis_Wire analysis;
  analysis.Load(TopoDS::Wire(shape));
  // Perform returns true when it finds a problem in the wire, so true means invalid.
  if (analysis.Perform()) return false;
  WPolyCurveQuery query;
  if (!query.setPolyCurve(object)) return false;
  const std::uint64_t count = query.getSubCurveCount();
  // A wire without sub-curves is refused; otherwise the loop below would pass it without checking
  // anything.
  if (count == 0) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const TopoDS_Edge edge = query.getEdge(i);
    if (edge.IsNull() || !isShapeValid(edge)) return false;
  }
  return true;
}

bool isObjectValid(WObject_Export* object) {
  const TopoDS_Shape shape = heldShape(object);
  if (shape.IsNull()) return false;
  const int type = object->getObjectType();
  switch (type) {
    case object_type::APoint: return isShapeValid(shape);
    case object_type::Line:
    case object_type::Circle:
    // A valid edge alone is not enough for the curve types; the curve it carries must be usable
    // too.
    case object_type::GenericCurve: return isShapeValid(shape) && hasUsableCurve(*object);
    case object_type::PolyCurve: return isPolyCurveValid(object);
    default:
      if (object_type::isSurfaceOrSolid(type)) return isShapeObjectValid(dynamic_cast<WBaseShape*>(object));
      return false;
  }
}

TopoDS_Shape WImporter::splitC0Surfaces(const TopoDS_Shape& shape) {
  TopoDS_Shape result = shape;
  // The shape comes back unchanged when there is nothing to split, and also when the split below
  // gives a null or invalid result, so the caller can use the return value directly.
  if (!hasC0NonDiscreteFace(shape)) return result;
  log.writeIndented("Shape has C0 surfaces. Trying to heal C0 surfaces...");
  ShapeUpgrade_ShapeDivideContinuity divider;
  divider.Init(shape);
  TopoDS_Shape divided;
  if (divider.Perform(Standard_True) || divider.Status(ShapeExtend_OK)) divided = divider.Result();
  if (!divided.IsNull() && isShapeValid(divided)) result = divided;
  // Searching for C0 faces again only serves the message, so it is done only while logging is on.
  if (log.isLoggingOn())
    log.writeIndented(hasC0NonDiscreteFace(result) ? "Shape still has C0 surfaces."
                                                   : "C0 surfaces have been successfully split.");
  return result;
}

TopoDS_Shape WImporter::removeInternalEntities(const TopoDS_Shape& shape) {
  TopoDS_Shape result = shape;
  const std::vector<TopoDS_Shape> internal = findInternalEntities(shape);
  if (internal.empty()) return result;
  log.writeIndented("Internal entities found. Trying to remove them.");
  if (log.isLoggingOn()) log.writeIndented(ConversionLog::formatInternalEntities(internal));
  Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
  // All removals are recorded first and applied in one pass. The entities were found in the
  // original shape, so they are matched against it before anything is rebuilt.
  for (const TopoDS_Shape& entity : internal) reshape->Remove(entity);
  result = reshape->Apply(result, TopAbs_SHAPE);
  if (log.isLoggingOn()) {
    const std::vector<TopoDS_Shape> left = findInternalEntities(result);
    log.writeIndented(
        std::string(left.empty() ? "All internal entities are removed." : "Failed to remove all internal entities.") +
        " " + ConversionLog::formatInternalEntities(left));
  }
  return result;
}

void WImporter::convertShape(const TopoDS_Shape& shape) {
  // The casts below rely on the kind matching the shape's type. A kind not listed here adds
  // neither an object nor a warning.
  switch (classifyShapeKind(shape)) {
    case shape_kind::Point: {
      const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(shape));
      std::unique_ptr<WAPoint> object = createWAPointFromXYZ(point.X(), point.Y(), point.Z());
      if (object != nullptr) addCreatedObject(std::move(object));
      else addWarning(importer_warning::ShapeLeftOut);
      break;
    }
    case shape_kind::Curve: convertEdge(shape); break;
    case shape_kind::Wire: {
      std::unique_ptr<WPolyCurve> object = createWPolyCurveFromShape(shape, true);
      if (object != nullptr && isObjectValid(object.get())) addCreatedObject(std::move(object));
      else addWarning(importer_warning::ShapeLeftOut);
      break;
    }
    case shape_kind::OpenSurface: convertSurfaceOrVolume(shape, true); break;
    case shape_kind::ClosedSurfaceOrSolid: convertClosedShape(shape); break;
    default: break;
  }
}

void WImporter::convertEdge(const TopoDS_Shape& edge) {
  // An edge without both end vertices (an infinite or open-ended curve) makes no curve object; it
  // is not sampled at all.
  const TopoDS_Edge& asEdge = TopoDS::Edge(edge);
  if (TopExp::FirstVertex(asEdge, Standard_True).IsNull() || TopExp::LastVertex(asEdge, Standard_True).IsNull()) {
    addWarning(importer_warning::ShapeLeftOut);
    return;
  }
  // A single edge is wrapped as a curve and then stored as a poly curve with one segment, so lone
  // edges and wires reach the caller as the same type of object.
  const std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(asEdge));
  std::unique_ptr<WPolyCurve> object;
  if (curve != nullptr) object = createWPolyCurveFromShapes({curve.get()});
  if (object != nullptr && isObjectValid(object.get())) addCreatedObject(std::move(object));
  else addWarning(importer_warning::ShapeLeftOut);
}

void WImporter::convertClosedShape(const TopoDS_Shape& shape) {
  if (!shape.IsNull()) {
    int shells = 0;
    // Counting stops at two, as it only matters whether there is more than one shell.
    for (TopExp_Explorer explorer(shape, TopAbs_SHELL); explorer.More() && shells < 2; explorer.Next()) ++shells;
    if (shells > 1) {
      log.writeIndented("WARNING: solid contains holes. Creating separate volumes for the holes.");
      addWarning(importer_warning::SolidSplitAtCavities);
      for (const TopoDS_Shape& shell : collectSubShapes(shape, TopAbs_SHELL))
        convertClosedShape(imported_shapes_detail::enclosedSolidOfShell(shell));
      return;
    }
  }
  convertSurfaceOrVolume(shape, true);
}

void WImporter::convertSurfaceOrVolume(const TopoDS_Shape& shape, bool allowHealing) {
  // A surface or volume holding one face twice cannot be meshed (the kernel's mesher followed a
  // missing curve of such a face) nor healed.
  if (imported_shapes_detail::holdsAFaceTwice(shape)) {
    log.writeIndented("WARNING: shape is invalid. This shape is ignored.");
    addWarning(importer_warning::ShapeLeftOut);
    return;
  }
  std::unique_ptr<WGenericShape> object;
  if (!shape.IsNull()) {
    object = std::make_unique<WGenericShape>();
    // A failed assignment drops the object, so the shape goes on to healing just like one that was
    // assigned but found invalid.
    if (!object->assignShape(shape) || object->isNull()) object.reset();
  }
  if (object != nullptr && isObjectValid(object.get())) {
    addCreatedObject(std::move(object));
    return;
  }
  object.reset();
  // Reached with false only for a shape that has already been healed, which limits healing to one
  // attempt and ends the recursion.
  if (!allowHealing) {
    log.writeIndented("WARNING: shape is invalid. This shape is ignored.");
    addWarning(importer_warning::ShapeLeftOut);
    return;
  }
  const auto [healed, ok] = healShape(shape);
  if (ok) {
    log.writeIndented("WARNING: shape was invalid, but has been successfully healed.");
    // The healed shape passes through the same checks again, so it can still be left out with a
    // warning if the object made from it is invalid.
    convertSurfaceOrVolume(healed, false);
  } else {
    log.writeIndented("WARNING: shape is invalid and failed to heal the shape. This shape is ignored.");
    addWarning(importer_warning::ShapeLeftOut);
  }
}

}  // namespace qvx
