/*
 * Turns a flat face with one loop of straight edges into a polygon, or into a closed list of its
 * corner points. Both conversions store the source face and a reference point, collect the corners
 * into a ring, rotate the ring so that it starts at the reference corner, and build a polygon from
 * it. These steps pass their data through members, so they must run in that order. The build
 * compares the normals of source and polygon, and may reverse the polygon and the ring together.
 */
#include "geombridge/PolygonConverter.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <numbers>

namespace qvx {

namespace polygon_converter_detail {

constexpr double CornerTolerance = tolerance::Linear3D;
constexpr double NormalTolerance = 1e-12;
constexpr double AngleTolerance = 0.001;
constexpr double MeshDeflection = 0.01;
constexpr double MeshAngle = 0.17453292519943295;

// The face's first loop; null without one.
const WLoop* firstLoop(const WFace* face) { return face->getLoopCount() == 0 ? nullptr : face->getLoop(0); }

// The normal of the face object at the interior point of its face.
bool interiorNormal(const WFace& face, gp_Vec& normal) {
  const LocalAxisDefinition* definition = face.getAxisDefinition();
  double u = 0, v = 0, x = 0, y = 0, z = 0;
  if (definition == nullptr || !firstFaceInteriorUV(face.getShape(), u, v) ||
      !definition->getNormal(u, v, x, y, z, NormalTolerance))
    return false;
  normal = gp_Vec(x, y, z);
  return true;
}

}  // namespace polygon_converter_detail

WPolygonConverter_Export::~WPolygonConverter_Export() = default;
WPolygonConverter::~WPolygonConverter() = default;

bool WPolygonConverter::isConvertibleFace(const WFace* face) {
  // Exactly one loop means a face without holes, which a single ring of corners can describe.
  if (face == nullptr || face->getLoopCount() != 1) return false;
  // An internal vertex lies on no boundary edge, so the ring would lose it.
  for (const TopoDS_Shape& vertex : collectSubShapes(face->getShape(), TopAbs_VERTEX))
    if (vertex.Orientation() == TopAbs_INTERNAL) return false;
  if (face->getSurfaceType() != equation_type::Plane) return false;
  const WLoop* loop = polygon_converter_detail::firstLoop(face);
  if (loop == nullptr) return false;
  for (std::size_t i = 0; i < loop->getEdgeCount(); ++i) {
    const WEdge* edge = loop->getEdge(i);
    if (edge == nullptr || edge->getEquationType() != equation_type::Line) return false;
  }
  return true;
}

// The tests for plane, lines and internal vertices are made here; convert itself checks only the
// face count.
bool WPolygonConverter::canConvert(WBaseShape_Export* object) {
  return object != nullptr && object->getFaceCount() == 1 && isConvertibleFace(object->getFace(0));
}

WPolygon* WPolygonConverter::convert(WBaseShape_Export* object) {
  if (object == nullptr || object->getFaceCount() != 1) return nullptr;
  double x = 0, y = 0, z = 0;
  // The lowest vertex becomes the corner from which rotateToReference starts the ring.
  if (object->getLowestVertex(x, y, z)) referencePoint.SetCoord(x, y, z);
  sourceFace = object->getFace(0);
  collectRing();
  rotateToReference();
  return buildPolygon().release();
}

WObjectContainer* WPolygonConverter::convertToPoints(WBaseShape_Export* object) {
  if (object == nullptr || object->isNull() || object->getFaceCount() == 0) return nullptr;
  WFace* face = object->getFace(0);
  if (!isConvertibleFace(face)) return nullptr;
  double x = 0, y = 0, z = 0;
  if (getLowestVertexPoint(face->getShape(), x, y, z)) referencePoint.SetCoord(x, y, z);
  sourceFace = face;
  collectRing();
  rotateToReference();
  // The polygon is dropped at once, but building it matters: it proves that the ring bounds a
  // valid face and may reverse the ring, so it has to come before the points are read.
  if (!buildPolygon()) return nullptr;
  auto points = std::make_unique<WObjectContainer>();
  // The index runs one past the end and wraps, which repeats the first corner to close the list: 4
  // corners give 5 points.
  for (std::size_t i = 0; i <= ring.size(); ++i) {
    const gp_Pnt& corner = ring[i % ring.size()];
    points->add(createWAPointFromXYZ(corner.X(), corner.Y(), corner.Z()).release());
  }
  return points.release();
}

// Each edge contributes only the corner where the loop enters it, as the next edge supplies the
// other one. A direction other than 1 means that the loop enters at the second vertex. Without a
// loop the ring stays empty and the later build returns null.
void WPolygonConverter::collectRing() {
  ring.clear();
  const WLoop* loop = polygon_converter_detail::firstLoop(sourceFace);
  if (loop == nullptr) return;
  for (std::size_t i = 0; i < loop->getEdgeCount(); ++i) {
    const WEdge* edge = loop->getEdge(i);
    if (edge == nullptr) continue;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, tolerance = 0;
    edge->getVertices(x1, y1, z1, x2, y2, z2, tolerance);
    ring.push_back(edge->getDirection() == 1 ? gp_Pnt(x1, y1, z1) : gp_Pnt(x2, y2, z2));
  }
}

void WPolygonConverter::rotateToReference() {
  if (ring.empty()) return;
  std::size_t nearest = 0;
  // The strict comparison keeps the earliest of equally near corners.
  for (std::size_t i = 1; i < ring.size(); ++i)
    if (ring[i].Distance(referencePoint) < ring[nearest].Distance(referencePoint)) nearest = i;
  // When no corner lies at the reference point, the ring keeps its order. Otherwise the rotation
  // changes only the starting corner: A B C D with C nearest becomes C D A B.
  if (ring[nearest].Distance(referencePoint) > polygon_converter_detail::CornerTolerance) return;
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(nearest), ring.end());
}

std::unique_ptr<WPolygon> WPolygonConverter::buildPolygon() {
  if (sourceFace == nullptr) return nullptr;
  auto polygon = std::make_unique<WPolygon>();
  // The result of initFromFace is not needed, since the null and status tests below cover its
  // failures, including the null face that makeFaceFromRing returns.
  polygon->initFromFace(makeFaceFromRing(ring, sourceFace->getShape()));
  if (polygon->isNull()) return nullptr;
  if (polygon->getStatus() != polygon_status::Valid) return nullptr;
  const std::optional<bool> agree = normalsAgree(*polygon);
  if (!agree) return nullptr;
  if (!*agree) {
    polygon->reverse();
    // The ring follows the polygon, because convertToPoints reads its corners from the ring
    // afterwards.
    std::reverse(ring.begin(), ring.end());
  }
  if (const LocalAxisDefinition* definition = sourceFace->getAxisDefinition()) {
    // The flag is cleared on a clone, so the source face's own definition keeps its setting.
    const std::unique_ptr<LocalAxisDefinition> copy(definition->clone());
    copy->setPartOfVolume(false);
    if (polygon->getStatus() == polygon_status::Valid) polygon->setAxisDefinition(0, *copy);
  }
  return polygon;
}

// No value means that the normals could not be compared, and the build is given up. True means
// that the polygon stays as it is, not that the normals are equal: for a source that is part of a
// volume only opposite normals give true, otherwise parallel ones do too. At angle 0 the first
// case yields false and the polygon is reversed.
std::optional<bool> WPolygonConverter::normalsAgree(const WPolygon& polygon) const {
  using namespace polygon_converter_detail;
  if (polygon.isNull() || polygon.getFaceCount() != 1) return std::nullopt;
  gp_Vec sourceNormal, polygonNormal;
  if (!interiorNormal(*sourceFace, sourceNormal) || !interiorNormal(*polygon.getFace(0), polygonNormal))
    return std::nullopt;
  const double angle = sourceNormal.Angle(polygonNormal);
  const bool opposite = std::numbers::pi - angle <= AngleTolerance;
  // The definition cannot be null here, since interiorNormal has already failed without one.
  const LocalAxisDefinition* definition = sourceFace->getAxisDefinition();
  if (definition->isPartOfVolume()) return opposite;
  return angle <= AngleTolerance || opposite;
}

TopoDS_Face makeFaceFromRing(const std::deque<gp_Pnt>& ring, const TopoDS_Shape& sourceFace) {
  const TopoDS_Face& source = TopoDS::Face(sourceFace);
  if (ring.size() < 3) return TopoDS_Face();
  BRepBuilderAPI_MakeWire wire;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The index wraps, so the last edge leads back to the first corner. Two equal neighbouring
    // corners make the edge builder fail, which ends in a null face.
    BRepBuilderAPI_MakeEdge edge(ring[i], ring[(i + 1) % ring.size()]);
    if (!edge.IsDone()) return TopoDS_Face();
    wire.Add(edge.Edge());
  }
  if (!wire.IsDone() || source.IsNull()) return TopoDS_Face();
  // The face lies on the source's own surface. The last argument lets the builder turn the wire if
  // it would otherwise bound the unlimited outer side.
  BRepBuilderAPI_MakeFace face(BRep_Tool::Surface(source), wire.Wire(), true);
  if (!face.IsDone() || face.Face().IsNull()) return TopoDS_Face();
  TopoDS_Face made = face.Face();
  // A new face starts out forward; taking over the orientation puts it on the same side of the
  // surface as the source.
  made.Orientation(source.Orientation());
  return made;
}

bool firstFaceInteriorUV(const TopoDS_Shape& shape, double& u, double& v) {
  TopExp_Explorer explorer(shape, TopAbs_FACE);
  if (!explorer.More()) return false;
  const TopoDS_Face& face = TopoDS::Face(explorer.Current());
  // The point comes from a triangle of the face, so a mesh has to exist first.
  ensureTriangulation(face, false, polygon_converter_detail::MeshDeflection, polygon_converter_detail::MeshAngle);
  return getFaceTriangleCentroidUV(face, u, v, false);
}

}  // namespace qvx

qvx::WPolygonConverter_Export* CreateWPolygonConverter() { return new qvx::WPolygonConverter(); }
