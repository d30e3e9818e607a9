/*
 * Derives the centre line of a cylindrical body from its faces: the cylinder's axis is intersected
 * with the two planar end faces, and the hits become the start and end points. One face search
 * decides both whether an object qualifies and which faces are used. Results are kept in the
 * extractor, so the getters are meaningful only after a successful extraction.
 */
#include "geombridge/CenterLineExtractor.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/Snapper.h"
#include "geombridge/WObject.h"

#include <BRepAdaptor_Surface.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>

#include <optional>
#include <vector>

namespace qvx {

namespace center_line_extractor_detail {

constexpr double kAngular = 1e-12;

// The planes stand in the order the face search met them, which says nothing about their order
// along the axis.
struct EndFaces {
  TopoDS_Face cylinder;
  TopoDS_Face first;
  TopoDS_Face second;
};

// Standard_False keeps the adaptor from computing the face's UV bounds, which the surface type
// does not depend on.
GeomAbs_SurfaceType surfaceTypeOf(const TopoDS_Face& face) {
  return BRepAdaptor_Surface(face, Standard_False).GetType();
}

// The first cylindrical face and the two planar end faces, when the object qualifies.
std::optional<EndFaces> endFacesOf(const WObject_Export* object) {
  // The cast also gives null for a null object, so callers may pass one.
  const auto* held = dynamic_cast<const WObject*>(object);
  if (held == nullptr || held->isNull()) return std::nullopt;
  if (held->getShapeKind() != shape_kind::ClosedSurfaceOrSolid) return std::nullopt;
  std::vector<TopoDS_Face> cylinders, planes;
  for (const TopoDS_Shape& shape : collectSubShapes(held->getShape(), TopAbs_FACE)) {
    const TopoDS_Face& face = TopoDS::Face(shape);
    const GeomAbs_SurfaceType type = surfaceTypeOf(face);
    if (type == GeomAbs_Cylinder) cylinders.push_back(face);
    if (type == GeomAbs_Plane) planes.push_back(face);
  }
  if (cylinders.empty()) return std::nullopt;
  // A wall split into several faces still qualifies as long as all lie on the same surface as the
  // first one.
  for (const TopoDS_Face& face : cylinders)
    if (!ShapeCompare::hasSameSurfaceDefinition(cylinders.front(), face)) return std::nullopt;
  if (planes.size() != 2) return std::nullopt;
  return EndFaces{cylinders.front(), planes[0], planes[1]};
}

void store(double (&target)[3], const gp_XYZ& value) {
  target[0] = value.X();
  target[1] = value.Y();
  target[2] = value.Z();
}

}  // namespace center_line_extractor_detail

CenterLineExtractor_Export::~CenterLineExtractor_Export() = default;
CenterLineExtractor::~CenterLineExtractor() = default;

// No ray is cast here, so extract() can still return false for an object accepted here.
bool CenterLineExtractor::canExtract(const WObject_Export* object) {
  return center_line_extractor_detail::endFacesOf(object).has_value();
}

bool CenterLineExtractor::extract(const WObject_Export* object) {
  using namespace center_line_extractor_detail;
  const std::optional<EndFaces> faces = endFacesOf(object);
  if (!faces) return false;
  // Clears an earlier result before the steps that can fail. An object that does not qualify
  // returns above and leaves the old values in place.
  store(start, gp_XYZ(0, 0, 0));
  store(end, gp_XYZ(0, 0, 0));
  store(reference, gp_XYZ(1, 0, 0));
  // BRep_Tool::Surface applies the face's location, so the axis and the hits share the shape's
  // coordinates.
  const gp_Cylinder cylinder = GeomAdaptor_Surface(BRep_Tool::Surface(faces->cylinder)).Cylinder();
  const gp_Pnt origin = cylinder.Location();
  const gp_Dir axis = cylinder.Axis().Direction();
  store(reference, cylinder.XAxis().Direction().XYZ());
  Snapper snapper;
  NearestPoint first, second;
  if (!snapper.intersectRay(faces->first, origin, axis, first)) return false;
  store(start, first.point.XYZ());
  if (!snapper.intersectRay(faces->second, origin, axis, second)) return false;
  store(end, second.point.XYZ());
  // Puts the ends in axis order. With the axis along +Z and hits at z = 10 and then z = 0, the
  // vector points to -Z, the angle is pi, and the ends are swapped to run from 0 to 10.
  if (gp_Dir(gp_Vec(first.point, second.point)).Angle(axis) > kAngular) {
    store(start, second.point.XYZ());
    store(end, first.point.XYZ());
  }
  return true;
}

void CenterLineExtractor::getStartPoint(double& x, double& y, double& z) const {
  x = start[0];
  y = start[1];
  z = start[2];
}

void CenterLineExtractor::getEndPoint(double& x, double& y, double& z) const {
  x = end[0];
  y = end[1];
  z = end[2];
}

void CenterLineExtractor::getReferenceDirection(double& x, double& y, double& z) const {
  x = reference[0];
  y = reference[1];
  z = reference[2];
}

}  // namespace qvx

qvx::CenterLineExtractor_Export* CreateCenterLineExtractor() { return new qvx::CenterLineExtractor(); }
