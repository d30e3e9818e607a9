/*
 * Snaps a view ray to the nearest face, vertex or edge of a shape, and separately collects the
 * points where the edges of a box cross its faces. setView() stores the eye, direction and
 * tolerances that the snapping methods read, so it comes first. A snap runs a face pass, a vertex
 * pass and an edge pass that hand on one threshold, depth and point, each later pass having to
 * beat the threshold left before it. Elements are measured into separate slots, possibly in
 * parallel, and the winner is then picked serially, so the result does not depend on thread
 * timing.
 */
#include "geombridge/RealTimeSnapper.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Line.hxx>
#include <OSD_Parallel.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopOpeBRep_FaceEdgeIntersector.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

#include <memory>
#include <optional>

namespace qvx {

namespace real_time_snapper_detail {

// Start value for depth and threshold; a candidate has to be smaller to be taken.
constexpr double NotFound = NoValue;
constexpr double Confusion = tolerance::Linear3D;

// A vertex or edge shared by several parents is met once for each of them, and the map keeps one
// copy: a cube yields 12 edges rather than 24. Map indices run from 1, and the resulting order
// later decides ties.
std::vector<TopoDS_Shape> distinctShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  std::vector<TopoDS_Shape> shapes;
  shapes.reserve(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) shapes.push_back(map.FindKey(i));
  return shapes;
}

// Runs task(i) for every index, on the kernel's thread pool when asked and worth it.
template <class Task>
void forEachIndex(std::size_t count, bool parallel, const Task& task) {
  if (count == 0) return;
  // The last argument forces a single thread. Otherwise tasks run in no fixed order, so each must
  // write only to the slot of its own index.
  OSD_Parallel::For(
      0, static_cast<int>(count), [&](int i) { task(static_cast<std::size_t>(i)); }, !parallel || count == 1);
}

// The closest approach of the line and the point; the line's point first, as the shape distance
// of the line and a vertex gives it.
ShapeDistanceResult pointToLine(const gp_Lin& line, const gp_Pnt& point, const TopoDS_Shape& support) {
  ShapeDistanceResult result;
  const gp_Dir& direction = line.Direction();
  // The direction has unit length, so the dot product is directly the distance to travel along the
  // line.
  const double along = gp_Vec(line.Location(), point).Dot(gp_Vec(direction));
  result.pointOnShape1 = line.Location().Translated(along * gp_Vec(direction));
  result.pointOnShape2 = point;
  result.distance = result.pointOnShape1.Distance(point);
  result.supportOnShape2 = support;
  result.supportType2 = BRepExtrema_IsVertex;
  return result;
}

// The closest approach of the infinite line and the segment AB (its first end for a segment
// parallel to the line).
ShapeDistanceResult segmentToLine(const gp_Lin& line, const gp_Pnt& a, const gp_Pnt& b, const TopoDS_Shape& support) {
  const gp_XYZ u = b.XYZ() - a.XYZ();
  const gp_XYZ w = a.XYZ() - line.Location().XYZ();
  const gp_XYZ d = line.Direction().XYZ();
  const double uu = u.Dot(u), ud = u.Dot(d), uw = u.Dot(w), dw = d.Dot(w);
  // Equals the squared segment length times the squared sine of its angle to the line, because d
  // is a unit vector. It vanishes for parallel and for zero-length segments.
  const double denominator = uu - ud * ud;
  double s = 0.0;
  // Scaling the limit by uu makes this a test of angle, independent of segment length; a
  // zero-length segment fails it and keeps s at 0. Clamping gives the true minimum because the
  // squared distance is a convex function of s. Example: the X axis against A (0,-1,2) and B
  // (0,3,2) has uu 16, uw -4, ud and dw 0, so s is 4/16 = 0.25, the point is (0,0,2) and the
  // distance 2.
  if (denominator > Confusion * Confusion * uu) s = std::clamp((ud * dw - uw) / denominator, 0.0, 1.0);
  const gp_Pnt onSegment(a.XYZ() + s * u);
  ShapeDistanceResult result = pointToLine(line, onSegment, support);
  // The exact comparisons work because clamping and the parallel case yield precisely 0 or 1. The
  // support stays the edge even when the type says vertex.
  result.supportType2 = (s == 0.0 || s == 1.0) ? BRepExtrema_IsVertex : BRepExtrema_IsOnEdge;
  return result;
}

// The vertex or edge against the view line: straight edges and vertices in closed form, other
// edges by the kernel's shape distance.
WRealTimeSnapper::SnapCandidate measureOne(const TopoDS_Shape& element, const gp_Lin& line,
                                           const TopoDS_Edge& lineEdge) {
  WRealTimeSnapper::SnapCandidate candidate;
  try {
    if (element.ShapeType() == TopAbs_VERTEX) {
      candidate.distance = pointToLine(line, BRep_Tool::Pnt(TopoDS::Vertex(element)), element);
      candidate.found = true;
      return candidate;
    }
    const TopoDS_Edge& edge = TopoDS::Edge(element);
    // A degenerated edge has no 3D curve to measure, so it stays not found.
    if (BRep_Tool::Degenerated(edge)) return candidate;
    BRepAdaptor_Curve curve(edge);
    // An unbounded line has no end points to form a segment from, so it takes the general route
    // below.
    if (curve.GetType() == GeomAbs_Line && !Precision::IsInfinite(curve.FirstParameter()) &&
        !Precision::IsInfinite(curve.LastParameter())) {
      candidate.distance =
          segmentToLine(line, curve.Value(curve.FirstParameter()), curve.Value(curve.LastParameter()), element);
      candidate.found = true;
      return candidate;
    }
    // The view line goes first, matching pointToLine(): pickNearestCandidate() takes depth from
    // the first point and the snap position from the second.
    candidate.found = shapeDistance(lineEdge, element, candidate.distance);
  } catch (const Standard_Failure&) {
    // A kernel failure costs only this element, and the exception does not leave the worker task.
    candidate.found = false;
  }
  return candidate;
}

}  // namespace real_time_snapper_detail

WRealTimeSnapper_Export::~WRealTimeSnapper_Export() = default;
WRealTimeSnapper::~WRealTimeSnapper() = default;

bool WRealTimeSnapper::setView(double eyeX, double eyeY, double eyeZ, double directionX, double directionY,
                               double directionZ, double newSnapTolerance, double newReferenceDistance,
                               double newViewScaleFactor) {
  viewDirection = gp_Dir(directionX, directionY, directionZ);
  eyePoint.SetCoord(eyeX, eyeY, eyeZ);
  snapTolerance = newSnapTolerance;
  referenceDistance = newReferenceDistance;
  viewScaleFactor = newViewScaleFactor;
  configured = 1;
  // Avoids dividing by a difference close to zero; gaps are then compared unscaled. Otherwise a
  // tolerance of 2, a reference distance of 10 and a scale of 1 give a factor of 2 / 8 = 0.25.
  withoutDepthScaling = std::abs(referenceDistance - snapTolerance) < real_time_snapper_detail::Confusion;
  depthFactor = withoutDepthScaling ? 0.0 : snapTolerance * viewScaleFactor / (referenceDistance - snapTolerance);
  return withoutDepthScaling;
}

int WRealTimeSnapper::snap(WObject_Export* object, double& depth, double& x, double& y, double& z) {
  // depth is reset on every call, whereas x, y and z keep the caller's values when nothing is
  // snapped.
  depth = real_time_snapper_detail::NotFound;
  if (object == nullptr) return snap_code::Nothing;
  gp_Pnt point;
  const int code = snapShape(heldShape(object), depth, point);
  if (code != snap_code::Nothing) {
    x = point.X();
    y = point.Y();
    z = point.Z();
  }
  return code;
}

int WRealTimeSnapper::snapShape(const TopoDS_Shape& shape, double& depth, gp_Pnt& point) const {
  using namespace real_time_snapper_detail;
  depth = NotFound;
  if (shape.IsNull()) return snap_code::Nothing;
  // This switch is global to the process, not local to the call.
  OSD_Parallel::SetUseOcctThreads(true);
  int code = snap_code::Nothing;
  double threshold = NotFound;

  // Face pass: the crossing of the view ray nearest to the eye (hits measured in parallel, chosen
  // in face order).
  const TopoDS_Vertex eye = BRepLib_MakeVertex(eyePoint).Vertex();
  // The null end vertex makes this a half-line from the eye, so faces behind the viewer are not
  // hit, although the box test below uses the full line and lets them through.
  const TopoDS_Edge ray = BRepLib_MakeEdge(gp_Lin(eyePoint, viewDirection), eye, TopoDS_Vertex()).Edge();
  const gp_Lin viewLine(eyePoint, viewDirection);
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  std::vector<std::optional<gp_Pnt>> hits(faces.size());
  forEachIndex(faces.size(), parallel, [&](std::size_t i) {
    try {
      const TopoDS_Face& face = TopoDS::Face(faces[i]);
      Bnd_Box box;
      BRepBndLib::Add(face, box, true);
      // Gives the box of a flat, axis-aligned face some thickness, so rounding does not reject a
      // line that touches it.
      box.Enlarge(Confusion);
      if (box.IsOut(viewLine)) return;
      double u = 0, v = 0;
      gp_Pnt hit;
      // Each task fills only its own slot, so no lock is needed; a miss or a kernel failure leaves
      // the slot empty.
      if (rayFaceHit(eyePoint, ray, face, u, v, hit)) hits[i] = hit;
    } catch (const Standard_Failure&) {}
  });
  bool faceCrossed = false;
  for (const std::optional<gp_Pnt>& hit : hits) {
    if (!hit) continue;
    const double distance = hit->Distance(eyePoint);
    if (!(distance < depth)) continue;
    depth = distance;
    point = *hit;
    code = snap_code::Face;
    // The snap tolerance applies only once a face is crossed. With no crossing the threshold stays
    // at its start value, and the nearest vertex or edge can win however wide its gap.
    threshold = snapTolerance;
    faceCrossed = true;
  }

  // Vertex pass, then (unless a vertex beat a crossed face) edge pass, against the infinite line.
  const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(viewLine).Edge();
  // Success lowers the threshold to the winning vertex's gap, and replaces the face's depth and
  // point.
  const bool vertexFound =
      pickNearestCandidate(measure(distinctShapes(shape, TopAbs_VERTEX), line), threshold, depth, point);
  if (vertexFound) {
    code = snap_code::Vertex;
    // A vertex within tolerance on a crossed face is final, so edges are not measured at all.
    if (faceCrossed) return code;
  }
  // Reached after a vertex hit only when no face was crossed; an edge must then be strictly closer
  // than that vertex, so an edge that merely ends there does not displace it.
  if (pickNearestCandidate(measure(distinctShapes(shape, TopAbs_EDGE), line), threshold, depth, point))
    code = snap_code::Edge;
  return code;
}

std::vector<WRealTimeSnapper::SnapCandidate> WRealTimeSnapper::measure(const std::vector<TopoDS_Shape>& elements,
                                                                       const TopoDS_Edge& line) const {
  const gp_Lin viewLine(eyePoint, viewDirection);
  std::vector<SnapCandidate> candidates(elements.size());
  real_time_snapper_detail::forEachIndex(elements.size(), parallel, [&](std::size_t i) {
    candidates[i] = real_time_snapper_detail::measureOne(elements[i], viewLine, line);
  });
  return candidates;
}

bool WRealTimeSnapper::pickNearestCandidate(const std::vector<SnapCandidate>& candidates, double& threshold,
                                            double& depth, gp_Pnt& point) const {
  bool found = false;
  for (const SnapCandidate& candidate : candidates) {
    if (!candidate.found) continue;
    // Depth is the distance from the eye to the point on the view line, not to the element itself.
    const double d = eyePoint.Distance(candidate.distance.pointOnShape1);
    double e = candidate.distance.distance;
    // Dividing by depth makes the same gap count for less farther away. With a factor of 0.25, a
    // gap of 4 becomes 0.1 at depth 10 and 0.05 at depth 20.
    if (!withoutDepthScaling) e = e * depthFactor / d;
    // Equal gaps keep the earlier candidate, and a NaN gap is rejected.
    if (!(e < threshold)) continue;
    threshold = e;
    depth = d;
    point = candidate.distance.pointOnShape2;
    found = true;
  }
  return found;
}

// Returns null only for a null object; when nothing crosses, the container is empty. The caller
// owns the returned container.
WObjectContainer* WRealTimeSnapper::findBoxEdgeCrossings(WObject_Export* object, double x1, double y1, double z1,
                                                         double x2, double y2, double z2) {
  if (object == nullptr) return nullptr;
  const TopoDS_Shape shape = heldShape(object);
  const TopoDS_Shape boxSolid = BRepPrimAPI_MakeBox(gp_Pnt(x1, y1, z1), gp_Pnt(x2, y2, z2)).Shape();
  Bnd_Box bounds;
  BRepBndLib::Add(boxSolid, bounds, true);
  TopTools_IndexedMapOfShape boxEdges;
  TopExp::MapShapes(boxSolid, TopAbs_EDGE, boxEdges);
  // Held by a smart pointer until the end, so an exception from the kernel does not leak the
  // container.
  auto crossings = std::make_unique<WObjectContainer>();
  for (const TopoDS_Shape& shapeFace : collectSubShapes(shape, TopAbs_FACE)) {
    Bnd_Box faceBounds;
    BRepBndLib::Add(shapeFace, faceBounds, true);
    // Cheap rejection before the costlier intersections with each box edge.
    if (faceBounds.IsOut(bounds)) continue;
    if (isOnDiscreteSurface(shapeFace)) {
      // The box edges cross a discrete face where they cross its own triangles.
      const DiscreteFaceQuery query(TopoDS::Face(shapeFace));
      for (int i = 1; i <= boxEdges.Extent(); ++i) {
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(boxEdges.FindKey(i)), first, last);
        const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve);
        if (line.IsNull()) continue;
        // The line itself is infinite; the edge's own parameter range confines the search to the
        // box edge. At most one point is kept for each pair of face and edge.
        const std::optional<DiscreteFaceHit> crossing = query.firstHit(line->Lin(), first, last);
        if (!crossing.has_value()) continue;
        const gp_Pnt& point = crossing->point;
        crossings->add(createWAPointFromXYZ(point.X(), point.Y(), point.Z()).release());
      }
      continue;
    }
    for (int i = 1; i <= boxEdges.Extent(); ++i) {
      TopOpeBRep_FaceEdgeIntersector intersector;
      intersector.Perform(shapeFace, boxEdges.FindKey(i));
      if (intersector.IsEmpty()) continue;
      // Positions on the first intersection point, the only one read for this pair; Value() is
      // meaningful only after the emptiness test above.
      intersector.InitPoint();
      const gp_Pnt crossing = intersector.Value();
      crossings->add(createWAPointFromXYZ(crossing.X(), crossing.Y(), crossing.Z()).release());
    }
  }
  return crossings.release();
}

}  // namespace qvx

// The caller owns the new snapper and has to call setView() before snapping.
qvx::WRealTimeSnapper_Export* CreateWRealTimeSnapper() { return new qvx::WRealTimeSnapper(); }
