/*
 * Tells whether an object touches the boundary of the added volumes or lies inside one of them.
 * Adding a volume keeps its shape for point classification and sorts its faces by orientation into
 * internal and boundary faces; the queries then pick their test by the object's shape kind.
 * Volumes have to be added before the queries, which answer false while there are none.
 */
#include "geombridge/AttachedToVolumeChecker.h"

#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObject.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

namespace qvx {

namespace attached_to_volume_checker_detail {

// The object when it holds a shape; null otherwise.
const WObject* withShape(const WObject_Export* object) {
  // A null object also ends up as null here, as dynamic_cast passes null pointers through.
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr && !held->isNull() ? held : nullptr;
}

// One coincident pair of faces is enough; the rest of the shape may lie elsewhere.
bool hasCoincidentFace(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces) {
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    for (const TopoDS_Face& other : faces)
      if (areFacesCoincident(TopoDS::Face(face), other, 0.0)) return true;
  return false;
}

}  // namespace attached_to_volume_checker_detail

AttachedToVolumeChecker_Export::~AttachedToVolumeChecker_Export() = default;
AttachedToVolumeChecker::~AttachedToVolumeChecker() = default;

void AttachedToVolumeChecker::addVolume(WObject_Export* object) {
  const WObject* held = attached_to_volume_checker_detail::withShape(object);
  if (held == nullptr) return;
  volumes.push_back(held->getShape());
  for (const TopoDS_Shape& shape : collectSubShapes(held->getShape(), TopAbs_FACE)) {
    // Only the orientation INTERNAL marks a face inside the volume; forward, reversed and external
    // faces count as boundary.
    const TopoDS_Face& face = TopoDS::Face(shape);
    (face.Orientation() == TopAbs_INTERNAL ? internalFaces : boundaryFaces).push_back(face);
  }
}

// The edge is compared with the edges of the boundary faces, not with their surfaces.
bool AttachedToVolumeChecker::touchesBoundaryEdge(const TopoDS_Edge& edge) const {
  for (const TopoDS_Face& face : boundaryFaces)
    for (const TopoDS_Shape& faceEdge : getOrderedEdges(face))
      if (areEdgesCoincident(TopoDS::Edge(faceEdge), edge, 0.0)) return true;
  return false;
}

bool AttachedToVolumeChecker::isPointInsideVolume(const gp_Pnt& point) const {
  // A point on the skin is ON, not IN, and so does not count as inside.
  for (const TopoDS_Shape& volume : volumes)
    if (classifyPointInShape(volume, point) == TopAbs_IN) return true;
  return false;
}

bool AttachedToVolumeChecker::isOnVolumeBoundary(WObject_Export* object) {
  using namespace attached_to_volume_checker_detail;
  const WObject* held = withShape(object);
  if (held == nullptr) return false;
  switch (held->getShapeKind()) {
    case shape_kind::Point: {
      const gp_Pnt point = BRep_Tool::Pnt(held->getVertex());
      for (const TopoDS_Face& face : boundaryFaces) {
        const TopAbs_State state = classifyPointInShape(face, point);
        if (state == TopAbs_IN || state == TopAbs_ON) return true;
      }
      return false;
    }
    case shape_kind::Curve: return touchesBoundaryEdge(held->getEdge());
    case shape_kind::Wire:
      for (const TopoDS_Shape& edge : getOrderedEdges(held->getWire()))
        if (touchesBoundaryEdge(TopoDS::Edge(edge))) return true;
      return false;
    case shape_kind::OpenSurface: return hasCoincidentFace(held->getShape(), boundaryFaces);
    default: return false;
  }
}

bool AttachedToVolumeChecker::isInsideVolume(WObject_Export* object) {
  using namespace attached_to_volume_checker_detail;
  const WObject* held = withShape(object);
  if (held == nullptr) return false;
  switch (held->getShapeKind()) {
    case shape_kind::Point: return isPointInsideVolume(BRep_Tool::Pnt(held->getVertex()));
    // The middle point stands for the whole curve: against a box from x = 0 to 2, a line through
    // it from x = -1 to 3 counts as inside, one from -3 to 1 does not.
    case shape_kind::Curve: return isPointInsideVolume(getEdgeMidPoint(held->getEdge()));
    case shape_kind::Wire:
      for (const TopoDS_Shape& edge : getOrderedEdges(held->getWire()))
        if (isPointInsideVolume(getEdgeMidPoint(TopoDS::Edge(edge)))) return true;
      return false;
    // A surface counts as inside only by matching an internal face; no point test is made for it.
    case shape_kind::OpenSurface: return hasCoincidentFace(held->getShape(), internalFaces);
    default: return false;
  }
}

bool AttachedToVolumeChecker::isAttached(WObject_Export* object) {
  return isOnVolumeBoundary(object) || isInsideVolume(object);
}

}  // namespace qvx

qvx::AttachedToVolumeChecker_Export* CreateAttachedToVolumeChecker() { return new qvx::AttachedToVolumeChecker(); }
