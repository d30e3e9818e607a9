#include "geombridge/Snapper.h"

#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

namespace qvx {

namespace snapper_detail {

constexpr double NoGreatestDistance = NoValue;
constexpr double LineTolerance = tolerance::Linear3D;

}  // namespace snapper_detail

Snapper::Snapper() = default;
Snapper::~Snapper() = default;

bool Snapper::intersectRay(const TopoDS_Shape& shape, const gp_Pnt& start, const gp_Dir& direction,
                           NearestPoint& hit) {
  const TopoDS_Vertex origin = BRepLib_MakeVertex(start).Vertex();
  BRepLib_MakeEdge halfLine(gp_Lin(start, direction), origin, TopoDS_Vertex());
  if (!halfLine.IsDone()) return false;
  return snapAlongLineEdge(shape, start, halfLine.Edge(), snapper_detail::NoGreatestDistance,
                           snapper_detail::LineTolerance, hit);
}

bool Snapper::snapToShape(const TopoDS_Shape& shape, const gp_Pnt& point, double tolerance, NearestPoint& result) {
  if (shape.IsNull()) return false;
  if (nearestVertex(shape, point, result) && result.point.Distance(point) < tolerance) return true;
  if (nearestEdgePoint(shape, point, result) && result.point.Distance(point) < tolerance) return true;
  return nearestFacePoint(shape, point, result, &faceClassifiers) && result.point.Distance(point) < tolerance;
}

bool Snapper::snapAlongLineEdge(const TopoDS_Shape& shape, const gp_Pnt& point, const TopoDS_Edge& lineEdge,
                                double greatestDistance, double lineTolerance, NearestPoint& result) {
  if (shape.IsNull()) return false;
  bool found = false;
  double best = 0.0;
  NearestPoint candidate;
  for (const TopoDS_Shape& shapeFace : collectSubShapes(shape, TopAbs_FACE)) {
    double u = 0, v = 0;
    gp_Pnt crossing;
    if (!rayFaceHit(point, lineEdge, TopoDS::Face(shapeFace), u, v, crossing)) continue;
    const double distance = crossing.Distance(point);
    if (found && !(distance < best)) continue;
    found = true;
    best = distance;
    candidate = NearestPoint{crossing, shapeFace, u, v};
  }
  if (!found) {
    for (const TopoDS_Shape& shapeEdge : getOrderedEdges(shape)) {
      Extrema_POnCurv nearest;
      if (!lineEdgeNearest(point, lineEdge, TopoDS::Edge(shapeEdge), false, nearest)) continue;
      const double distance = nearest.Value().Distance(point);
      if (found && !(distance < best)) continue;
      found = true;
      best = distance;
      candidate = NearestPoint{nearest.Value(), shapeEdge, nearest.Parameter(), 0.0};
    }
  }
  if (found && best < greatestDistance && distanceToShapeFromPoint(lineEdge, candidate.point) < lineTolerance) {
    promoteToEdge(candidate, lineTolerance);
    promoteToVertex(candidate, lineTolerance);
    result = candidate;
    return true;
  }
  result = NearestPoint();
  return snapToShape(shape, point, lineTolerance, result);
}

void Snapper::promoteToEdge(NearestPoint& result, double tolerance) {
  if (result.shape.IsNull()) return;
  const TopAbs_ShapeEnum type = result.shape.ShapeType();
  if (type == TopAbs_VERTEX || type == TopAbs_EDGE) return;
  NearestPoint onEdge;
  if (nearestEdgePoint(result.shape, result.point, onEdge) && onEdge.point.Distance(result.point) <= tolerance)
    result = onEdge;
}

void Snapper::promoteToVertex(NearestPoint& result, double tolerance) {
  if (result.shape.IsNull() || result.shape.ShapeType() == TopAbs_VERTEX) return;
  NearestPoint onVertex;
  if (nearestVertex(result.shape, result.point, onVertex) && onVertex.point.Distance(result.point) <= tolerance)
    result = onVertex;
}

}  // namespace qvx
