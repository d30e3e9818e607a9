#include "geombridge/OrientationAlignment.h"

#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <stdexcept>

namespace qvx {

namespace orientation_alignment_detail {

// Normals within this angle (and this length difference) count as the same or as opposite.
constexpr double NormalsTolerance = 0.01;

bool isSurfaceOrVolume(int kind) {
  return kind == static_cast<int>(WSpaceType::Surface) || kind == static_cast<int>(WSpaceType::Volume);
}

bool normalAtPoint(const WFace& face, const gp_Pnt& point, gp_Vec& normal) {
  double u = 0, v = 0, x = 0, y = 0, z = 0;
  if (!face.getParameters(point.X(), point.Y(), point.Z(), u, v, tolerance::Linear3D)) return false;
  if (!face.getNormal(u, v, x, y, z, tolerance::Angular)) return false;
  normal = gp_Vec(x, y, z);
  return true;
}

}  // namespace orientation_alignment_detail

std::vector<FaceInfo> collectFaceInfos(const WBaseShape& object) {
  std::vector<FaceInfo> infos;
  for (std::size_t i = 0; i < object.getFaceCount(); ++i) {
    FaceInfo info;
    info.faceObject = object.getFace(i);
    if (info.faceObject != nullptr) {
      const TopoDS_Face face = TopoDS::Face(info.faceObject->getShape());
      const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
      if (!surface.IsNull()) {
        double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
        surface->Bounds(u1, u2, v1, v2);
        const GeomAdaptor_Surface adaptor(surface, u1, u2, v1, v2);
        info.isPlane = adaptor.GetType() == GeomAbs_Plane;
        if (info.isPlane) info.plane = adaptor.Plane();
      }
    }
    infos.push_back(info);
  }
  return infos;
}

std::vector<FaceInfo> collectSourceFaceInfos(const SourcedObject& result) {
  std::vector<FaceInfo> infos;
  for (std::size_t i = 0; i < result.getSourceCount(); ++i) {
    const auto* source = dynamic_cast<const WBaseShape*>(result.getSource(i));
    if (source == nullptr || !orientation_alignment_detail::isSurfaceOrVolume(source->getShapeKind())) continue;
    const std::vector<FaceInfo> own = collectFaceInfos(*source);
    infos.insert(infos.end(), own.begin(), own.end());
  }
  return infos;
}

bool faceInfosMatch(const FaceInfo& resultInfo, const FaceInfo& sourceInfo) {
  if (resultInfo.isPlane && sourceInfo.isPlane) {
    const double angle = resultInfo.plane.Axis().Direction().Angle(sourceInfo.plane.Axis().Direction());
    return angle <= tolerance::Angular || M_PI - angle <= tolerance::Angular;
  }
  if (resultInfo.faceObject == nullptr || sourceInfo.faceObject == nullptr) return false;
  return ShapeCompare::hasSameSurfaceDefinition(TopoDS::Face(resultInfo.faceObject->getShape()),
                                                TopoDS::Face(sourceInfo.faceObject->getShape()));
}

NormalsComparison compareFaceNormals(const FaceInfo& first, const FaceInfo& second) {
  using namespace orientation_alignment_detail;
  if (first.faceObject == nullptr || second.faceObject == nullptr) return NormalsComparison::Undetermined;
  double x = 0, y = 0, z = 0;
  if (!getLowestVertexPoint(first.faceObject->getShape(), x, y, z)) x = y = z = 0.0;
  const gp_Pnt reference(x, y, z);
  gp_Vec a, b;
  if (!normalAtPoint(*first.faceObject, reference, a) || !normalAtPoint(*second.faceObject, reference, b))
    return NormalsComparison::Undetermined;
  if (a.IsEqual(b, NormalsTolerance, NormalsTolerance)) return NormalsComparison::Same;
  if (M_PI - a.Angle(b) <= NormalsTolerance) return NormalsComparison::Opposite;
  return NormalsComparison::Undetermined;
}

void alignSingleFaceResult(SourcedObject& result) {
  auto* object = dynamic_cast<WBaseShape*>(result.getObject());
  if (object == nullptr) return;
  const std::vector<FaceInfo> resultInfos = collectFaceInfos(*object);
  if (resultInfos.size() != 1) return;
  int same = 0;
  int opposite = 0;
  for (std::size_t i = 0; i < result.getSourceCount(); ++i) {
    const auto* source = dynamic_cast<const WBaseShape*>(result.getSource(i));
    if (source == nullptr || source->getShapeKind() != static_cast<int>(WSpaceType::Surface)) continue;
    for (const FaceInfo& sourceInfo : collectFaceInfos(*source)) {
      const NormalsComparison comparison = compareFaceNormals(resultInfos[0], sourceInfo);
      if (comparison == NormalsComparison::Same) {
        ++same;
        break;
      }
      if (comparison == NormalsComparison::Opposite) {
        ++opposite;
        break;
      }
    }
  }
  if (same == 0 && opposite > 0) object->reverse();
}

void alignWithSourceFaces(SourcedObject& result) {
  if (!orientation_alignment_detail::isSurfaceOrVolume(result.getShapeKind()))
    throw std::logic_error("Unexpected type");
  auto* object = dynamic_cast<WBaseShape*>(result.getObject());
  if (object == nullptr) return;
  const std::vector<FaceInfo> sourceInfos = collectSourceFaceInfos(result);
  alignSingleFaceResult(result);
  // The reversal rebuilt the face objects; the infos are taken afterwards.
  const std::vector<FaceInfo> resultInfos = collectFaceInfos(*object);
  for (std::size_t i = 0; i < resultInfos.size(); ++i)
    for (const FaceInfo& sourceInfo : sourceInfos) {
      if (sourceInfo.faceObject == nullptr || !faceInfosMatch(resultInfos[i], sourceInfo)) continue;
      const LocalAxisDefinition* definition = sourceInfo.faceObject->getAxisDefinition();
      if (definition != nullptr) object->setAxisDefinition(i, *definition);
    }
}

void alignWithSourceCurves(SourcedObject& result) {
  auto* curve = dynamic_cast<WPolyCurve*>(result.getObject());
  if (curve == nullptr) return;
  double x0 = 0, y0 = 0, z0 = 0;
  if (!curve->getPoint(0, x0, y0, z0)) return;
  double px = 0, py = 0, pz = 0, tx = 0, ty = 0, tz = 0;
  if (!curve->evaluateNearest(x0, y0, z0, px, py, pz, tx, ty, tz)) return;
  const gp_Vec tangent(tx, ty, tz);
  int same = 0;
  int opposite = 0;
  for (std::size_t i = 0; i < result.getSourceCount(); ++i) {
    const auto* source = dynamic_cast<const WPolyCurve*>(result.getSource(i));
    double sx = 0, sy = 0, sz = 0;
    if (source == nullptr || !source->evaluateNearest(x0, y0, z0, px, py, pz, sx, sy, sz)) continue;
    const double angle = tangent.Angle(gp_Vec(sx, sy, sz));
    if (angle <= tolerance::Linear3D) ++same;
    else if (M_PI - angle <= tolerance::Linear3D) ++opposite;
  }
  if (same == 0 && opposite > 0) curve->reverse();
}

void alignWithSources(SourcedObject& result) {
  const auto kind = static_cast<WSpaceType>(result.getShapeKind());
  if (kind == WSpaceType::Surface || kind == WSpaceType::Volume) alignWithSourceFaces(result);
  else if (kind == WSpaceType::PolyCurve) alignWithSourceCurves(result);
}

}  // namespace qvx
