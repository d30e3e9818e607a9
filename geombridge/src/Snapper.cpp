/*
 * Finds points of a shape near a given point, along a line or along a ray, and the shift that
 * brings one object onto another. The public calls unwrap the target's shape, pass the work to
 * snapToShape, snapAlongLineEdge or closestPoint, and write coordinates out only on success. The
 * line and ray calls share snapAlongLineEdge and differ in the line edge and the two limits they
 * give it.
 */
#include "geombridge/Snapper.h"

#include "geombridge/DistanceFunctions.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WireFlattening.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

namespace qvx {

namespace snapper_detail {

constexpr double NoGreatestDistance = NoValue;
constexpr double LineTolerance = tolerance::Linear3D;

// The shape of a target the snapper can work on; null when there is none.
TopoDS_Shape targetShape(const WObject_Export* object) {
  if (object == nullptr || object->isNull()) return TopoDS_Shape();
  return heldShape(object);
}

void writePoint(const gp_Pnt& point, double& x, double& y, double& z) {
  x = point.X();
  y = point.Y();
  z = point.Z();
}

}  // namespace snapper_detail

Snapper_Export::~Snapper_Export() = default;

Snapper::Snapper() = default;
Snapper::~Snapper() = default;

bool Snapper::snapPoint(WObject_Export* target, double x, double y, double z, double tolerance, double& outX,
                        double& outY, double& outZ) {
  const TopoDS_Shape shape = snapper_detail::targetShape(target);
  NearestPoint result;
  if (shape.IsNull() || !snapToShape(shape, gp_Pnt(x, y, z), tolerance, result)) return false;
  snapper_detail::writePoint(result.point, outX, outY, outZ);
  return true;
}

// Snaps each vertex of the source to the target and keeps the shortest displacement; on a tie the
// earlier one stays.
std::optional<gp_Vec> Snapper::snapVerticesOnto(WObject_Export* source, WObject_Export* target, double tolerance) {
  const TopoDS_Shape from = snapper_detail::targetShape(source);
  const TopoDS_Shape onto = snapper_detail::targetShape(target);
  if (from.IsNull() || onto.IsNull()) return std::nullopt;
  Bnd_Box box;
  BRepBndLib::Add(onto, box, true);
  // Enlarged by the tolerance, the box rejects only vertices that are out of the target's reach,
  // which spares them the costly search.
  box.Enlarge(tolerance);
  VertexBoxSet handled;
  std::optional<gp_Vec> shortest;
  for (const TopoDS_Shape& shapeVertex : collectSubShapes(from, TopAbs_VERTEX)) {
    const TopoDS_Vertex& vertex = TopoDS::Vertex(shapeVertex);
    // Neighbouring edges and faces can bring in the same position several times; it is snapped
    // only once.
    if (containsCoincidentVertex(&handled, vertex)) continue;
    handled.add(vertex);
    const gp_Pnt point = BRep_Tool::Pnt(vertex);
    if (box.IsOut(point)) continue;
    gp_Pnt snapped;
    double x = 0, y = 0, z = 0;
    if (!snapPoint(target, point.X(), point.Y(), point.Z(), tolerance, x, y, z)) continue;
    snapped.SetCoord(x, y, z);
    const gp_Vec displacement(point, snapped);
    if (!shortest || displacement.Magnitude() < shortest->Magnitude()) shortest = displacement;
  }
  return shortest;
}

// Tries both directions, because a corner of the target may meet a face of the moving object where
// no corner of the moving object meets the target.
bool Snapper::snapObjectToObject(WObject_Export* moving, WObject_Export* target, double tolerance, double& dx,
                                 double& dy, double& dz) {
  std::optional<gp_Vec> best = snapVerticesOnto(moving, target, tolerance);
  if (std::optional<gp_Vec> back = snapVerticesOnto(target, moving, tolerance)) {
    // This displacement leads from the target to the moving object, but it is the latter that will
    // be shifted. With a target vertex at x = 10 and the moving object at x = 9 it is -1, and the
    // shift needed is +1.
    back->Reverse();
    if (!best || back->Magnitude() < best->Magnitude()) best = back;
  }
  if (!best) return false;
  dx = best->X();
  dy = best->Y();
  dz = best->Z();
  return true;
}

// The one tolerance limits both the distance from the start and the deviation from the line. The
// line has no ends, so it extends to both sides of the start. A direction of zero length makes
// gp_Dir raise an exception.
bool Snapper::snapAlongLine(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                            double tolerance, double& outX, double& outY, double& outZ) {
  const TopoDS_Shape shape = snapper_detail::targetShape(target);
  if (shape.IsNull()) return false;
  const gp_Pnt start(x, y, z);
  NearestPoint result;
  if (!snapAlongLineEdge(shape, start, BRepLib_MakeEdge(gp_Lin(start, gp_Dir(dx, dy, dz))).Edge(), tolerance, tolerance,
                         result))
    return false;
  snapper_detail::writePoint(result.point, outX, outY, outZ);
  return true;
}

// Here tolerance limits only the distance from the start; the deviation from the line must stay
// below the much stricter LineTolerance constant.
bool Snapper::snapAlongLineExact(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                                 double tolerance, double& outX, double& outY, double& outZ) {
  const TopoDS_Shape shape = snapper_detail::targetShape(target);
  if (shape.IsNull()) return false;
  const gp_Pnt start(x, y, z);
  NearestPoint result;
  if (!snapAlongLineEdge(shape, start, BRepLib_MakeEdge(gp_Lin(start, gp_Dir(dx, dy, dz))).Edge(), tolerance,
                         snapper_detail::LineTolerance, result))
    return false;
  snapper_detail::writePoint(result.point, outX, outY, outZ);
  return true;
}

bool Snapper::snapAlongRay(WObject_Export* target, double x, double y, double z, double dx, double dy, double dz,
                           double& outX, double& outY, double& outZ) {
  const TopoDS_Shape shape = snapper_detail::targetShape(target);
  if (shape.IsNull()) return false;
  NearestPoint result;
  if (!intersectRay(shape, gp_Pnt(x, y, z), gp_Dir(dx, dy, dz), result)) return false;
  snapper_detail::writePoint(result.point, outX, outY, outZ);
  return true;
}

// The nearest vertex sets the mark, and an edge or face point replaces it only when strictly
// closer, so ties favour the vertex. A shape without a vertex gives false.
bool Snapper::closestPoint(const TopoDS_Shape& shape, const gp_Pnt& point, NearestPoint& result) {
  if (shape.IsNull() || !nearestVertex(shape, point, result)) return false;
  NearestPoint candidate;
  if (nearestEdgePoint(shape, point, candidate) && candidate.point.Distance(point) < result.point.Distance(point))
    result = candidate;
  if (nearestFacePoint(shape, point, candidate, &faceClassifiers) &&
      candidate.point.Distance(point) < result.point.Distance(point))
    result = candidate;
  return true;
}

bool Snapper::findClosestPoint(WObject_Export* target, double x, double y, double z, double& outX, double& outY,
                               double& outZ) {
  NearestPoint result;
  if (!closestPoint(snapper_detail::targetShape(target), gp_Pnt(x, y, z), result)) return false;
  snapper_detail::writePoint(result.point, outX, outY, outZ);
  return true;
}

WPolyCurve* Snapper::flattenWire(WObject_Export* wire, double tolerance) {
  const TopoDS_Shape shape = snapper_detail::targetShape(wire);
  if (shape.IsNull()) return nullptr;
  return flattenWireShape(shape, tolerance).release();
}

bool Snapper::intersectRay(const TopoDS_Shape& shape, const gp_Pnt& start, const gp_Dir& direction, NearestPoint& hit) {
  const TopoDS_Vertex origin = BRepLib_MakeVertex(start).Vertex();
  // The null second vertex leaves that end unbounded, which makes a half-line that begins at the
  // start point.
  BRepLib_MakeEdge halfLine(gp_Lin(start, direction), origin, TopoDS_Vertex());
  if (!halfLine.IsDone()) return false;
  return snapAlongLineEdge(shape, start, halfLine.Edge(), snapper_detail::NoGreatestDistance,
                           snapper_detail::LineTolerance, hit);
}

// Vertices take precedence over edges and edges over faces, regardless of which is closer. With
// tolerance 1, a vertex at 0.9 wins over an edge at 0.2. On false, result may still hold a
// rejected candidate.
bool Snapper::snapToShape(const TopoDS_Shape& shape, const gp_Pnt& point, double tolerance, NearestPoint& result) {
  if (shape.IsNull()) return false;
  if (nearestVertex(shape, point, result) && result.point.Distance(point) < tolerance) return true;
  if (nearestEdgePoint(shape, point, result) && result.point.Distance(point) < tolerance) return true;
  return nearestFacePoint(shape, point, result, &faceClassifiers) && result.point.Distance(point) < tolerance;
}

// Looks for the face crossing nearest to the point, and turns to the edges only if no face is hit,
// as with a shape made of wires.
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
    // Keeps the nearest hit: of crossings at distances 7 and 3, the one at 3 remains, whichever
    // comes first.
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
  // A point found on an edge is the closest one to the line and may lie beside it, hence the check
  // of its distance to the line as well as to the start.
  if (found && best < greatestDistance && distanceToShapeFromPoint(lineEdge, candidate.point) < lineTolerance) {
    // The edge step comes first, so that the vertex step then searches only the ends of the edge
    // that was found.
    promoteToEdge(candidate, lineTolerance);
    promoteToVertex(candidate, lineTolerance);
    result = candidate;
    return true;
  }
  // With no acceptable hit along the line, the start point itself is snapped to the shape, within
  // lineTolerance.
  result = NearestPoint();
  return snapToShape(shape, point, lineTolerance, result);
}

// Searches only the edges of the face that was hit, and measures from the hit, not from the start
// point. Results already on an edge or vertex stay as they are.
void Snapper::promoteToEdge(NearestPoint& result, double tolerance) {
  if (result.shape.IsNull()) return;
  const TopAbs_ShapeEnum type = result.shape.ShapeType();
  if (type == TopAbs_VERTEX || type == TopAbs_EDGE) return;
  NearestPoint onEdge;
  if (nearestEdgePoint(result.shape, result.point, onEdge) && onEdge.point.Distance(result.point) <= tolerance)
    result = onEdge;
}

// Replaces a hit by a vertex of the shape it lies on when one is within the tolerance, the limit
// itself included.
void Snapper::promoteToVertex(NearestPoint& result, double tolerance) {
  if (result.shape.IsNull() || result.shape.ShapeType() == TopAbs_VERTEX) return;
  NearestPoint onVertex;
  if (nearestVertex(result.shape, result.point, onVertex) && onVertex.point.Distance(result.point) <= tolerance)
    result = onVertex;
}

}  // namespace qvx

qvx::Snapper_Export* CreateSnapper() { return new qvx::Snapper(); }
