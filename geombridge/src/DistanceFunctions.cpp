/*
 * Measures distances between shapes and from points to triangles, and finds where a line edge
 * meets a face or comes nearest to another edge. Faces on discrete surfaces take their own path:
 * the hit search works on their triangles directly, while shapeDistance measures planar faces
 * built on those triangles and maps the supports back to the original face. The queries answer
 * with a bool and pass their result through reference arguments. The point functions build on each
 * other, from segment to triangle to the square root.
 */
#include "geombridge/DistanceFunctions.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Tolerances.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepExtrema_ExtCC.hxx>
#include <BRepExtrema_ExtCF.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace distance_functions_detail {

// The square of the linear confusion tolerance 1e-7: extrema closer than this touch.
constexpr double SquaredTouchTolerance = 9.999999999999998e-15;
// A length, not a square: it is compared with distances as it is, and multiplied by itself where a
// squared length is tested.
constexpr double LinearTolerance = tolerance::Linear3D;

// The crossing of a straight edge with the triangles of a face on a discrete surface nearest to the
// point; false when the edge is not straight or misses the face.
bool lineEdgeDiscreteFaceHit(const gp_Pnt& point, const TopoDS_Edge& lineEdge, const TopoDS_Face& face, double& u,
                             double& v, gp_Pnt& hit) {
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(lineEdge, first, last);
  // An edge can exist without a 3D curve, and then there is no line to cut the triangles with.
  if (curve.IsNull()) return false;
  const GeomAdaptor_Curve adaptor(curve);
  if (adaptor.GetType() != GeomAbs_Line) return false;
  bool found = false;
  double best = 0.0;
  for (const DiscreteFaceHit& crossing : lineHitsOnFaceTriangles(face, adaptor.Line(), first, last)) {
    const double distance = crossing.point.SquareDistance(point);
    // The found flag lets the first crossing in whatever best holds. After that only a strictly
    // nearer one replaces it, so equal distances keep the earlier crossing.
    if (found && !(distance < best)) continue;
    found = true;
    best = distance;
    u = crossing.uv.X();
    v = crossing.uv.Y();
    hit = crossing.point;
  }
  return found;
}

// A shape the kernel's distance can measure: each face on a discrete surface replaced by planar
// faces on its triangles, whose faces, edges and vertices are entered in origins with that face.
TopoDS_Shape measurableShape(const TopoDS_Shape& shape, TopTools_DataMapOfShapeShape& origins) {
  // Without discrete faces the shape itself is measured, and nothing is entered in origins.
  if (!hasDiscreteFaces(shape)) return shape;
  BRep_Builder builder;
  TopoDS_Compound measurable;
  builder.MakeCompound(measurable);
  const TopoDS_Shape rest = withoutDiscreteFaces(shape);
  if (!rest.IsNull()) builder.Add(measurable, rest);
  for (const TopoDS_Face& face : splitDiscreteFaces(shape).discrete) {
    const TopoDS_Shape triangles = makeTriangleFaces(face);
    // A face that yields no triangles is left out of the compound and takes no part in the
    // measurement.
    if (triangles.IsNull()) continue;
    builder.Add(measurable, triangles);
    // The kernel may name a face, an edge or a vertex as the support of a solution, so all three
    // kinds are entered. An edge shared by two triangles is met twice, and binding it to the same
    // face again changes nothing.
    for (const TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
      for (TopExp_Explorer explorer(triangles, type); explorer.More(); explorer.Next())
        origins.Bind(explorer.Current(), face);
  }
  return measurable;
}

}  // namespace distance_functions_detail

// Hits are ranked by their distance from the point, not by their place along the edge. When the
// result is false, u, v and hit keep the values the caller had in them.
bool rayFaceHit(const gp_Pnt& point, const TopoDS_Edge& lineEdge, const TopoDS_Face& face, double& u, double& v,
                gp_Pnt& hit) {
  using namespace distance_functions_detail;
  if (lineEdge.IsNull() || face.IsNull()) return false;
  if (isOnDiscreteSurface(face)) return lineEdgeDiscreteFaceHit(point, lineEdge, face, u, v, hit);
  BRepExtrema_ExtCF extrema(lineEdge, face);
  // An edge parallel to the face has no single nearest point, so it counts as a miss.
  if (!extrema.IsDone() || extrema.IsParallel()) return false;
  bool found = false;
  double best = 0.0;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    // Extrema also exist where the edge merely passes near the face. A gap of 1e-6 squares to
    // 1e-12 and is skipped; one of 1e-8 squares to 1e-16 and counts as a hit.
    if (extrema.SquareDistance(i) > SquaredTouchTolerance) continue;
    const gp_Pnt onFace = extrema.PointOnFace(i);
    const double distance = onFace.SquareDistance(point);
    if (found && !(distance < best)) continue;
    found = true;
    best = distance;
    extrema.ParameterOnFace(i, u, v);
    hit = onFace;
  }
  return found;
}

// Picks the place where the two edges come closest and reports it on the second edge, as parameter
// and point. With touch set, a remaining gap above the tolerance is a failure; otherwise the edges
// may pass at a distance. nearest is written only on success.
bool lineEdgeNearest(const gp_Pnt& point, const TopoDS_Edge& lineEdge, const TopoDS_Edge& edge, bool touch,
                     Extrema_POnCurv& nearest) {
  using namespace distance_functions_detail;
  if (lineEdge.IsNull() || edge.IsNull()) return false;
  BRepExtrema_ExtCC extrema(lineEdge, edge);
  if (!extrema.IsDone() || extrema.IsParallel() || extrema.NbExt() == 0) return false;
  int chosen = 1;
  double least = extrema.SquareDistance(1);
  for (int i = 2; i <= extrema.NbExt(); ++i) {
    const double squared = extrema.SquareDistance(i);
    // Rounding makes equal gaps differ slightly, so near ties are settled before the strict
    // comparison. If the gap is 2 at two places, both squares are 4, and a second place 1 away
    // from the given point replaces a first one 3 away.
    if (std::abs(squared - least) < SquaredTouchTolerance) {
      // Equally close: the point on the edge nearer to the given point wins.
      if (extrema.PointOnE2(i).SquareDistance(point) < extrema.PointOnE2(chosen).SquareDistance(point)) {
        chosen = i;
        least = squared;
      }
    } else if (squared < least) {
      chosen = i;
      least = squared;
    }
  }
  if (touch && least > SquaredTouchTolerance) return false;
  nearest.SetValues(extrema.ParameterOnE2(chosen), extrema.PointOnE2(chosen));
  return true;
}

bool shapeDistance(const TopoDS_Shape& shape1, const TopoDS_Shape& shape2, ShapeDistanceResult& result) {
  // Cleared before the first return, so a failed call leaves a default result and not that of an
  // earlier one.
  result = ShapeDistanceResult();
  if (shape1.IsNull() || shape2.IsNull()) return false;
  // Faces on discrete surfaces are measured on their triangles; a support on a triangle is the face.
  TopTools_DataMapOfShapeShape origins;
  const TopoDS_Shape measured1 = distance_functions_detail::measurableShape(shape1, origins);
  // Both shapes enter their triangles in the same map; the lookups below go by the support shape,
  // whichever side it came from.
  const TopoDS_Shape measured2 = distance_functions_detail::measurableShape(shape2, origins);
  BRepExtrema_DistShapeShape distance(measured1, measured2, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
  if (!distance.IsDone() || distance.NbSolution() < 1) return false;
  for (int i = 1; i <= distance.NbSolution(); ++i) {
    const double measured = distance.PointOnShape1(i).Distance(distance.PointOnShape2(i));
    if (!(measured < result.distance)) continue;
    result.distance = measured;
    result.isInner = distance.InnerSolution();
    result.supportOnShape1 = distance.SupportOnShape1(i);
    result.supportOnShape2 = distance.SupportOnShape2(i);
    result.pointOnShape1 = distance.PointOnShape1(i);
    result.pointOnShape2 = distance.PointOnShape2(i);
    result.supportType1 = distance.SupportTypeShape1(i);
    result.supportType2 = distance.SupportTypeShape2(i);
    // An edge or a vertex of a triangle may lie in the interior of the original face, so the
    // support type is set to the face along with the support. The points stay where they were
    // measured, on the triangles.
    if (const TopoDS_Shape* face = origins.Seek(result.supportOnShape1)) {
      result.supportOnShape1 = *face;
      result.supportType1 = BRepExtrema_IsInFace;
    }
    if (const TopoDS_Shape* face = origins.Seek(result.supportOnShape2)) {
      result.supportOnShape2 = *face;
      result.supportType2 = BRepExtrema_IsInFace;
    }
  }
  return true;
}

double pointSegmentSquaredDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b) {
  const gp_XYZ ab = b.XYZ() - a.XYZ();
  const double length2 = ab.SquareModulus();
  // A segment shorter than the tolerance counts as the point a, which also keeps the division
  // below away from zero.
  if (length2 < distance_functions_detail::LinearTolerance * distance_functions_detail::LinearTolerance)
    return p.SquareDistance(a);
  // The clamp keeps the foot of the perpendicular on the segment. For p (3,4,0), a (0,0,0) and b
  // (2,0,0) the quotient is 6 / 4 = 1.5, cut to 1, so the distance is taken to b: 1 + 16 = 17.
  const double t = std::clamp((p.XYZ() - a.XYZ()).Dot(ab) / length2, 0.0, 1.0);
  return p.SquareDistance(gp_Pnt(a.XYZ() + ab * t));
}

double pointTriangleSquaredDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
  constexpr double tolerance = distance_functions_detail::LinearTolerance;
  // With a on b, or b on c, the triangle shrinks to the segment from a to c; with a on c it
  // shrinks to the one from a to b.
  if (a.Distance(b) <= tolerance || b.Distance(c) <= tolerance) return pointSegmentSquaredDistance(p, a, c);
  if (a.Distance(c) <= tolerance) return pointSegmentSquaredDistance(p, a, b);
  const gp_XYZ e1 = b.XYZ() - a.XYZ();
  const gp_XYZ e2 = c.XYZ() - a.XYZ();
  const gp_XYZ w = p.XYZ() - a.XYZ();
  const gp_XYZ n = e1.Crossed(e2);
  const double n2 = n.SquareModulus();
  // Corners on one line give a zero normal, which cannot be divided by; the sides below then give
  // the answer.
  if (n2 > 0.0) {
    // The weights are those of the projection of p onto the plane, since the part of w along n
    // drops out. With corners (0,0,0), (1,0,0), (0,1,0) and p (0.25,0.25,2), wb and wc are 0.25
    // and wa is 0.5, so the squared distance is 4.
    const double wb = w.Crossed(e2).Dot(n) / n2;
    const double wc = e1.Crossed(w).Dot(n) / n2;
    const double wa = 1.0 - wb - wc;
    const auto inside = [](double weight) { return weight >= 0.0 && weight <= 1.0; };
    if (inside(wa) && inside(wb) && inside(wc))
      return p.SquareDistance(gp_Pnt(a.XYZ() * wa + b.XYZ() * wb + c.XYZ() * wc));
  }
  // Outside the triangle (or a flat one whose corners lie on a line): the nearest side.
  return std::min({pointSegmentSquaredDistance(p, b, c), pointSegmentSquaredDistance(p, a, c),
                   pointSegmentSquaredDistance(p, a, b)});
}

double pointTriangleDistance(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
  return std::sqrt(pointTriangleSquaredDistance(p, a, b, c));
}

void addVertexToBoxSet(VertexBoxSet& set, const TopoDS_Vertex& vertex) { set.add(vertex); }

}  // namespace qvx
