/*
 * Builds, stores, copies and serialises polygons, surfaces with holes, and general shapes. Every
 * way in, be it curves, a face or text, first stores a shape and then calls rebuild, and the
 * status becomes Valid only when that succeeds. For polygons and surfaces other status values
 * record which step refused the input, so callers should read the status as well as test for a
 * null shape. Surfaces reuse the polygon's outline code and then add their holes one at a time to
 * the stored face. The creation functions at the end wrap these steps and return null when no
 * shape came about.
 */
#include "geombridge/Polygons.h"

#include "geombridge/Curves.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/WObjectContainer.h"
#include "FiniteChecks.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace qvx {

namespace polygons_detail {

// Reads "Version" (converting a version-1 text first when a converter is given), "ObjectType"
// (which must be the class's code) and "Status"; then, when the status is 1, the shape part.
// True only when all of it was read with status 1.
bool readShapeText(WBaseShape& object, const char* text, std::string (*convertV1)(const std::string&), int& status) {
  // Without a converter the version is not looked at, and the text is read as it stands.
  const bool convert = convertV1 != nullptr && readTextVersion(text) == 1;
  const std::string converted = convert ? convertV1(text) : std::string();
  StringReader reader = convert ? StringReader(converted) : StringReader(text);
  int type = 0;
  // The type must match the receiving object, so text of a polygon cannot be loaded into a surface
  // or the other way round.
  if (!reader.readInt(keys::ObjectType, type) || type != object.getObjectType()) return false;
  int value = 0;
  if (!reader.readInt(keys::Status, value)) return false;
  // The stored status reaches the caller's field even when reading then stops. Both
  // readPolygonText and WGenericShape::readFromString replace it with their own verdict.
  status = value;
  // A text of an unbuilt object carries nothing to build from.
  if (value != 1) return false;
  return object.readShape(reader);
}

}  // namespace polygons_detail

// ---- WPolygon ----

WPolygon_Export::~WPolygon_Export() = default;
WPolygon::WPolygon() = default;
WPolygon::~WPolygon() = default;

int WPolygon::getObjectType() const { return object_type::Polygon; }
int WPolygon::getStatus() const { return status; }
bool WPolygon::isValid() const { return status == polygon_status::Valid; }

// The outcome is told by the status alone. Faces from an earlier definition stay until a new face
// has passed its checks, so a shape being present does not prove that this call succeeded.
void WPolygon::defineFromCurves(WObjectContainer* curves) {
  status = polygon_status::New;
  if (curves == nullptr || curves->isEmpty()) {
    status = polygon_status::NoCurves;
    return;
  }
  // The joined curve is temporary and freed on return; buildFromPolyCurve takes only its wire.
  std::unique_ptr<WPolyCurve> polyCurve(createWPolyCurveFromCurves(curves));
  if (!polyCurve) {
    status = polygon_status::NotAPolyCurve;
    return;
  }
  status = polygon_status::New;
  buildFromPolyCurve(polyCurve.get());
}

bool WPolygon::buildFromPolyCurve(WPolyCurve* polyCurve) {
  if (polyCurve == nullptr) {
    status = polygon_status::NoCurves;
    return false;
  }
  const TopoDS_Wire wire = polyCurve->getWire();
  if (wire.IsNull()) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  // Open CASCADE also makes a face from an open or degenerate (collinear) outline; such a face is
  // invalid and cannot be meshed, so it counts as no face.
  if (!BRep_Tool::IsClosed(wire)) {
    status = polygon_status::NoPlanarFace;
    return false;
  }
  // Standard_True restricts the builder to planes, so an outline that is not flat ends as
  // NoPlanarFace.
  BRepBuilderAPI_MakeFace maker(wire, Standard_True);
  if (!maker.IsDone() || !isShapeValid(maker.Face())) {
    status = polygon_status::NoPlanarFace;
    return false;
  }
  // Old faces are removed only now that the new one is known to be valid.
  clearFaces();
  storeShape(maker.Face());
  if (!fixOrientation()) status = polygon_status::MixedOrientations;
  // A failed rebuild leaves the status as it stood, which is why defineFromCurves and
  // defineFromPolyCurve set New before calling.
  if (rebuild()) status = polygon_status::Valid;
  return status == polygon_status::Valid;
}

// Flips the face when all its wires are reversed, and reports a mixture with false while leaving
// the shape untouched. With 3 wires, 3 reversed ones cause a flip and 1 reversed one gives false.
// A null shape or one without wires counts as fine.
bool WPolygon::fixOrientation() {
  if (isNull()) return true;
  int wires = 0, reversed = 0;
  // The two flags combine the shape's own orientation and location with those of each child, so a
  // forward wire in a reversed face counts as reversed.
  for (TopoDS_Iterator iterator(shape, Standard_True, Standard_True); iterator.More(); iterator.Next()) {
    if (iterator.Value().ShapeType() != TopAbs_WIRE) continue;
    ++wires;
    if (iterator.Value().Orientation() == TopAbs_REVERSED) ++reversed;
  }
  if (reversed == 0) return true;
  if (reversed == wires) {
    storeShape(shape.Reversed());
    return true;
  }
  return false;
}

bool WPolygon::initFromFace(const TopoDS_Face& face) {
  status = polygon_status::New;
  // The old shape goes before the new face is examined. A null or non-planar face therefore leaves
  // the polygon null, which is what createWPolygonFromFace tests.
  if (!isNull()) dropShape();
  gp_Dir normal;
  // getFacePlane serves as the test for flatness; the normal it delivers is not used.
  if (face.IsNull() || !getFacePlane(face, normal)) return false;
  storeShape(face);
  if (rebuild()) status = polygon_status::Valid;
  return status == polygon_status::Valid;
}

void WPolygon::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) {
  // A null polygon or a coefficient that AllFinite refuses makes this a silent no-op: status and
  // shape stay, and no notification is sent.
  if (isNull() || !AllFinite({a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34})) return;
  transformShapeAndAxes(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  if (rebuild()) status = polygon_status::Valid;
  notifyGeometryChanged();
}

WPolygon* WPolygon::clone() const {
  const TopoDS_Face face = getFace();
  std::unique_ptr<WPolygon> copy(createWPolygonFromFace(face));
  // A polygon must hold exactly one axis definition. The unfinished copy is freed by its
  // unique_ptr when this throws.
  if (axisDefinitions.size() != 1) throw std::logic_error("Polygons can only have 1 local axes definition.");
  // The copy derives a definition from the face alone; this step carries over the one the original
  // really holds.
  if (copy && copy->isValid()) copy->setAxisDefinition(0, *axisDefinitions.front());
  return copy.release();
}

bool WPolygon::writePolygonText(char* buffer, int& size) const {
  if (isNull()) {
    size = 0;
    return false;
  }
  StringWriter writer;
  writer.writeInt(keys::Version, 2);
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  // Text of a polygon that is not Valid ends after the status. It can be written, but
  // readShapeText refuses to build from it.
  if (status == polygon_status::Valid) writeShape(writer);
  return copyTextToBuffer(writer.getText(), buffer, size);
}

bool WPolygon::writeToString(char* buffer, int& size) const { return writePolygonText(buffer, size); }

// The converter for version 1 is a parameter so that polygons and surfaces share this path, each
// passing its own. Whichever step fails, the status ends as TextUnreadable.
bool WPolygon::readPolygonText(const char* text, std::string (*convertV1)(const std::string&)) {
  bool ok = polygons_detail::readShapeText(*this, text, convertV1, status);
  ok = ok && rebuild();
  if (!ok) {
    status = polygon_status::TextUnreadable;
    return false;
  }
  status = polygon_status::Valid;
  return true;
}

bool WPolygon::readFromString(const char* text) { return readPolygonText(text, &convertPolygonTextV1); }

// ---- WPolyCurveSurface ----

WPolyCurveSurface_Export::~WPolyCurveSurface_Export() = default;
WPolyCurveSurface::WPolyCurveSurface() = default;
WPolyCurveSurface::~WPolyCurveSurface() = default;

int WPolyCurveSurface::getObjectType() const { return object_type::PolyCurveSurface; }

bool WPolyCurveSurface::readFromString(const char* text) {
  return readPolygonText(text, &convertPolyCurveSurfaceTextV1);
}

// A null container means a surface without holes and counts as success. addHoles itself rejects
// null and an empty container, so callers without holes must pass null.
bool WPolyCurveSurface::addHolesAfterOutline(WObjectContainer* holes) {
  if (!isValid()) return false;
  return holes == nullptr || addHoles(holes);
}

bool WPolyCurveSurface::defineFromCurves(WObjectContainer* outline, WObjectContainer* holes) {
  WPolygon::defineFromCurves(outline);
  return addHolesAfterOutline(holes);
}

bool WPolyCurveSurface::defineFromPolyCurve(WPolyCurve* outline, WObjectContainer* holes) {
  status = polygon_status::New;
  // The result may be ignored, because addHolesAfterOutline begins by testing the status.
  buildFromPolyCurve(outline);
  return addHolesAfterOutline(holes);
}

// Each hole is cut into the face left by the one before, and rebuild runs once after the last. If
// the third of 3 holes is refused, the call returns false while the stored face already has the
// first two.
bool WPolyCurveSurface::addHoles(WObjectContainer* holes) {
  if (holes == nullptr || holes->size() == 0) return false;
  status = polygon_status::New;
  for (std::size_t i = 0; i < holes->size(); ++i) {
    auto* hole = dynamic_cast<WPolyCurve*>(holes->get(i));
    if (hole == nullptr) {
      // Only closed poly-curves can bound a hole.
      status = polygon_status::NotAPolyCurve;
      return false;
    }
    if (!addHole(hole)) return false;
  }
  const bool rebuilt = rebuild();
  if (rebuilt) status = polygon_status::Valid;
  return rebuilt;
}

bool WPolyCurveSurface::addHole(WPolyCurve* hole) {
  if (hole == nullptr || hole->getStatus() != 1 || !hole->isClosed()) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  const TopoDS_Wire wire = hole->getWire();
  if (wire.IsNull()) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  const TopoDS_Face face = getFace();
  if (face.IsNull()) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  // Building a face from the hole alone on the same surface gives its wire a known direction, that
  // of an outer boundary, whatever direction the caller's curve had.
  BRepBuilderAPI_MakeFace onSurface(surface, wire, Standard_True);
  if (!onSurface.IsDone()) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  const ShapeArray wires = collectSubShapes(onSurface.Face(), TopAbs_WIRE);
  if (wires.size() != 1) {
    status = polygon_status::NotAPolyCurve;
    return false;
  }
  // A hole must run against the outline, hence the reversal of the wire that was just brought into
  // outline direction.
  BRepBuilderAPI_MakeFace withHole(face, TopoDS::Wire(wires.front().Reversed()));
  if (!withHole.IsDone() || !isShapeValid(withHole.Face())) {
    status = polygon_status::NoPlanarFace;
    return false;
  }
  // Up to this point the stored face is unchanged, so a refused hole alters only the status.
  clearFaces();
  storeShape(withHole.Face());
  return true;
}

WPolyCurveSurface* WPolyCurveSurface::clone() const {
  const TopoDS_Face face = getFace();
  auto copy = std::make_unique<WPolyCurveSurface>();
  // Holes are wires of the face, so they come along without calling addHole again. A copy whose
  // rebuild failed still has a shape and is returned; its status tells the difference.
  copy->initFromFace(face);
  return copy->isNull() ? nullptr : copy.release();
}

// ---- WGenericShape ----

WGenericShape_Export::~WGenericShape_Export() = default;
WGenericShape::WGenericShape() = default;
WGenericShape::~WGenericShape() = default;

int WGenericShape::getObjectType() const { return object_type::GenericShape; }
int WGenericShape::getStatus() const { return status; }
bool WGenericShape::isValid() const { return status == generic_shape_status::Valid; }

WGenericShape* WGenericShape::clone() const {
  if (isNull()) return nullptr;
  auto copy = std::make_unique<WGenericShape>();
  if (!copy->assignShape(shape) || copy->isNull()) return nullptr;
  // Definitions are carried over index for index, and only after assignShape has given the copy
  // its shape.
  for (std::size_t i = 0; i < axisDefinitions.size(); ++i) copy->setAxisDefinition(i, *axisDefinitions[i]);
  return copy.release();
}

void WGenericShape::transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                              double a24, double a31, double a32, double a33, double a34) {
  // Here too bad input changes nothing. Unlike WPolygon::transform, this method sends no geometry
  // notification of its own.
  if (isNull() || !AllFinite({a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34})) return;
  transformShapeAndAxes(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  if (rebuild()) status = generic_shape_status::Valid;
}

bool WGenericShape::writeToString(char* buffer, int& size) const {
  if (isNull()) {
    size = 0;
    return false;
  }
  StringWriter writer;
  writer.writeInt(keys::Version, 1);
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  if (status == generic_shape_status::Valid) writeShape(writer);
  return copyTextToBuffer(writer.getText(), buffer, size);
}

bool WGenericShape::readFromString(const char* text) {
  // rebuild runs only if the whole shape was read. The next line then replaces the status that
  // readShapeText took from the text.
  const bool ok = polygons_detail::readShapeText(*this, text, nullptr, status) && rebuild();
  status = ok ? generic_shape_status::Valid : generic_shape_status::TextUnreadable;
  return ok;
}

// ---- creation functions ----

WPolygon* createWPolygonFromFace(const TopoDS_Face& face) {
  auto polygon = std::make_unique<WPolygon>();
  polygon->initFromFace(face);
  // Null means that the face was refused. A polygon whose rebuild failed still comes back, so
  // callers that need a usable one must check isValid, as clone does.
  return polygon->isNull() ? nullptr : polygon.release();
}

WPolyCurveSurface* createWPolyCurveSurfaceFromContainers(const std::vector<WBaseCurve*>& outline,
                                                         const std::vector<WPolyCurve*>& holes) {
  WObjectContainer outlineContainer;
  for (WBaseCurve* curve : outline) outlineContainer.add(curve);
  WObjectContainer holeContainer;
  for (WPolyCurve* hole : holes) holeContainer.add(hole);
  if (outlineContainer.isEmpty()) return nullptr;
  auto surface = std::make_unique<WPolyCurveSurface>();
  // An empty list is passed as null, since addHoles would report an empty container as a failure.
  surface->defineFromCurves(&outlineContainer, holes.empty() ? nullptr : &holeContainer);
  if (surface->isNull() || surface->getStatus() != 1) return nullptr;
  return surface.release();
}

std::unique_ptr<WPolygon> createWPolygonFromPoints(const std::vector<std::vector<double>>& points) {
  for (const std::vector<double>& point : points)
    if (point.size() != 3) return nullptr;
  // The lines are owned here and the container gets plain pointers. Being declared later, the
  // container is destroyed first, while the lines still exist.
  std::vector<std::unique_ptr<WLine>> lines;
  WObjectContainer container;
  std::size_t start = 0;
  // The last round wraps to point 0 and closes the outline. If no line can be made from point 0 to
  // point 1 of 4, the next attempt joins 0 to 2, then 2 to 3 and 3 to 0, leaving three sides. An
  // empty list yields no sides and in the end null.
  for (std::size_t k = 1; k <= points.size(); ++k) {
    const std::vector<double>& from = points[start];
    const std::vector<double>& to = points[k % points.size()];
    std::unique_ptr<WLine> line(createWLineFromPoints(from[0], from[1], from[2], to[0], to[1], to[2]));
    if (!line) continue;  // the next point is skipped, the start point kept
    container.add(line.get());
    lines.push_back(std::move(line));
    start = k % points.size();
  }
  return createWPolygonFromSides(&container);
}

std::unique_ptr<WPolygon> createWPolygonFromSides(WObjectContainer* sides) {
  // At least three sides are required, so two arcs that close a circle are refused as well.
  if (sides == nullptr || sides->size() <= 2) return nullptr;
  auto polygon = std::make_unique<WPolygon>();
  polygon->defineFromCurves(sides);
  if (polygon->isNull()) return nullptr;
  return polygon;
}

WGenericShape* createWGenericShapeFromShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return nullptr;
  auto object = std::make_unique<WGenericShape>();
  // release hands the object to the caller, who must delete it; on the null paths the unique_ptr
  // frees it.
  if (!object->assignShape(shape) || object->isNull()) return nullptr;
  return object.release();
}

}  // namespace qvx
