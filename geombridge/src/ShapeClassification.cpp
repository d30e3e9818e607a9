/*
 * Answers geometric questions about Open CASCADE shapes: what kind a shape is, where a point lies
 * relative to a face or an edge, and what frame a surface has at a parameter pair. It also copies
 * shapes together with their triangulation. The functions share no state and report failure
 * through their return value. Faces on discrete surfaces are measured over their triangles, other
 * faces through their exact surface. Edge projection is layered: the foot on the curve is tried
 * first, then fitted to the edge's range, and the edge's ends serve as the fallback.
 */
#include "geombridge/ShapeClassification.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Tolerances.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <CSLib.hxx>
#include <ElCLib.hxx>
#include <Extrema_ExtPS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace shape_classification_detail {

// The explorer searches every nesting level and also counts the shape itself when it has the
// requested type.
bool contains(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) { return TopExp_Explorer(shape, type).More(); }

constexpr double Eps = tolerance::Linear3D;
constexpr double Undefined = NoValue;

}  // namespace shape_classification_detail

// The codes rise with dimension: 0 for nothing usable, 1 point, 2 edge, 3 wire, 4 open surface, 5
// closed surface or solid. Containers without the content they need, such as a wire without edges,
// give 0.
int classifyShapeKind(const TopoDS_Shape& shape) {
  using shape_classification_detail::contains;
  if (shape.IsNull()) return 0;
  switch (shape.ShapeType()) {
    case TopAbs_VERTEX: return 1;
    case TopAbs_EDGE: return 2;
    case TopAbs_WIRE: return contains(shape, TopAbs_EDGE) ? 3 : 0;
    case TopAbs_FACE: return shape.Closed() ? 5 : 4;
    case TopAbs_SOLID: return 5;
    case TopAbs_SHELL:
      if (!contains(shape, TopAbs_FACE)) return 0;
      // For a shell this looks for free boundary edges instead of trusting the closed flag, which
      // is what the face case reads.
      if (BRep_Tool::IsClosed(shape)) return 5;
      if (contains(shape, TopAbs_SOLID)) return 5;
      return 4;
    case TopAbs_COMPSOLID: return contains(shape, TopAbs_SOLID) ? 5 : 0;
    // The highest dimension found decides, so a solid beside a loose edge gives 5. Shells in a
    // compound are not tested for closure: a closed shell gives 5 alone but 4 inside a compound.
    case TopAbs_COMPOUND:
      if (contains(shape, TopAbs_SOLID)) return 5;
      if (contains(shape, TopAbs_SHELL)) return 4;
      if (contains(shape, TopAbs_FACE)) return 4;
      if (contains(shape, TopAbs_WIRE)) return 3;
      if (contains(shape, TopAbs_EDGE)) return 2;
      if (contains(shape, TopAbs_VERTEX)) return 1;
      return 0;
    default: return 0;
  }
}

// Types without a case, such as offset curves, give 0, while 8 is kept for curves that Open
// CASCADE itself labels as other.
int toCurveTypeCode(GeomAbs_CurveType type) {
  switch (type) {
    case GeomAbs_Line: return 1;
    case GeomAbs_Circle: return 2;
    case GeomAbs_Ellipse: return 3;
    case GeomAbs_Hyperbola: return 4;
    case GeomAbs_Parabola: return 5;
    case GeomAbs_BezierCurve: return 6;
    case GeomAbs_BSplineCurve: return 7;
    case GeomAbs_OtherCurve: return 8;
    default: return 0;
  }
}

// Orders by z, then y, then x, moving to the next coordinate when the difference is below the
// tolerance. So (5, 0, 0) comes before (0, 0, 1), and (9, 1, 0) before (0, 2, 0). Vectors with
// fewer than three values are never ordered before others.
bool compareVertexPoints(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  constexpr double eps = shape_classification_detail::Eps;
  if (std::abs(a[2] - b[2]) >= eps) return a[2] < b[2];
  if (std::abs(a[1] - b[1]) >= eps) return a[1] < b[1];
  if (std::abs(a[0] - b[0]) >= eps) return a[0] < b[0];
  return a[2] < b[2];
}

// The outputs are zeroed first, so a false return leaves the origin in them and the return value
// must be checked.
bool getLowestVertexPoint(const TopoDS_Shape& shape, double& x, double& y, double& z) {
  x = y = z = 0.0;
  if (shape.IsNull()) return false;
  std::vector<std::vector<double>> points;
  // A vertex shared by several edges is visited more than once; the repeats do not change which
  // point is lowest.
  for (TopExp_Explorer explorer(shape, TopAbs_VERTEX); explorer.More(); explorer.Next()) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current()));
    points.push_back({p.X(), p.Y(), p.Z()});
  }
  if (points.empty()) return false;
  std::stable_sort(points.begin(), points.end(), compareVertexPoints);
  x = points.front()[0];
  y = points.front()[1];
  z = points.front()[2];
  return true;
}

// The exact search covers the face's whole uv box, not its trimmed outline, so a perpendicular
// foot inside a hole counts too. Without any foot, as for a point beyond the rim of a flat face,
// the general shape distance is used.
double distancePointToFace(const TopoDS_Face& face, const gp_Pnt& point) {
  if (isOnDiscreteSurface(face)) {
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    return nearest.has_value() ? nearest->distance : distanceToShapeFromPoint(face, point);
  }
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  BRepTools::UVBounds(face, umin, umax, vmin, vmax);
  BRepAdaptor_Surface surface(face, Standard_True);
  Extrema_ExtPS extrema(point, surface, umin, umax, vmin, vmax, tolerance::Linear3D, tolerance::Linear3D);
  if (extrema.IsDone() && extrema.NbExt() > 0) {
    double smallest = RealLast();
    // These are squared distances with indices starting at 1; the root is taken once, for the
    // smallest.
    for (int i = 1; i <= extrema.NbExt(); ++i) smallest = std::min(smallest, extrema.SquareDistance(i));
    if (smallest < shape_classification_detail::Undefined) return std::sqrt(smallest);
  }
  return distanceToShapeFromPoint(face, point);
}

// Writes u and v only on success. On an exact surface the untrimmed surface is used, so success
// does not mean that the point lies inside the face's outline.
bool projectPointOnFace(const gp_Pnt& point, const TopoDS_Face& face, double& u, double& v, double tolerance) {
  if (isOnDiscreteSurface(face)) {
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    if (!nearest.has_value() || nearest->distance > tolerance) return false;
    u = nearest->uv.X();
    v = nearest->uv.Y();
    return true;
  }
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  ShapeAnalysis_Surface analysis(surface);
  const gp_Pnt2d uv = analysis.ValueOfUV(point, tolerance::Linear3D);
  // The gap belongs to the latest ValueOfUV call, so it must be read after it.
  const double gap = analysis.Gap();
  if (gap < -1.0 || gap > tolerance) return false;
  u = uv.X();
  v = uv.Y();
  return true;
}

TopAbs_State classifyPointOnFace(const TopoDS_Face& face, const gp_Pnt& point, double tolerance) {
  // The caller's tolerance can widen the test but not narrow it below the face's own tolerance.
  const double t = std::max({tolerance, BRep_Tool::Tolerance(face), shape_classification_detail::Eps});
  if (isOnDiscreteSurface(face)) return classifyPointOnDiscreteFace(face, point, t);
  BRepClass_FaceClassifier classifier(face, point, t, Standard_False, 0.1);
  const TopAbs_State state = classifier.State();
  // The classifier judges the point's projection, so a point 5 above the middle of a flat face
  // would count as inside. The distance test turns that into OUT.
  if ((state == TopAbs_IN || state == TopAbs_ON) && distancePointToFace(face, point) > t) return TopAbs_OUT;
  if (state == TopAbs_OUT) {
    // A vertex of the face within t of the point puts the point within t of the face's boundary,
    // so the vertex test alone decides whether OUT becomes ON.
    for (TopExp_Explorer explorer(face, TopAbs_VERTEX); explorer.More(); explorer.Next())
      if (BRep_Tool::Pnt(TopoDS::Vertex(explorer.Current())).SquareDistance(point) <= t * t) return TopAbs_ON;
    return TopAbs_OUT;
  }
  return state;
}

int toPointStateCode(TopAbs_State state) {
  switch (state) {
    case TopAbs_IN: return 0;
    case TopAbs_OUT: return 1;
    case TopAbs_ON: return 2;
    default: return 3;
  }
}

// Moves the parameter into the edge's range when an equivalent value exists there. It may already
// be shifted by a period when false is returned, so callers should then discard it.
bool fitParameterToRange(const Handle(Geom_Curve)& curve, double first, double last, double& parameter) {
  constexpr double eps = shape_classification_detail::Eps;
  constexpr double undefined = shape_classification_detail::Undefined;
  if (curve.IsNull()) return false;
  const double curveFirst = curve->FirstParameter();
  const double curveLast = curve->LastParameter();
  if (curve->IsPeriodic()) {
    const double period = curve->Period();
    // On a circle with the range 4.712 to 7.854, a parameter of 0.5 is raised by one period to
    // 6.783 and fits. With the range 0 to π, 3π/2 is lowered to -π/2, which the checks further
    // down refuse.
    ElCLib::AdjustPeriodic(curveFirst, curveFirst + period, eps, first, last);
    parameter = ElCLib::InPeriod(parameter, curveFirst, curveFirst + period);
    while (first - parameter > eps) parameter += period;
    while (parameter - last > eps) parameter -= period;
  }
  const bool finite = curveFirst > -undefined && curveLast < undefined && std::abs(curveFirst + undefined) > eps &&
                      std::abs(curveLast - undefined) > eps;
  // The finite test guards the evaluation: an unbounded curve such as a line has no end points to
  // compare.
  const bool closed = finite && curve->Value(curveFirst).Distance(curve->Value(curveLast)) < eps;
  if (first - parameter > eps) {
    if (!(closed && curve->Value(parameter).Distance(curve->Value(curveLast)) <= eps &&
          std::abs(last - curveLast) <= eps))
      return false;
    // Both ends of a closed curve are the same point. On a curve from 0 to 10 with the range 6 to
    // 10, a parameter of 0 becomes 10.
    parameter = curveLast;
  }
  if (parameter - last > eps) {
    if (!(closed && curve->Value(parameter).Distance(curve->Value(curveFirst)) <= eps &&
          std::abs(first - curveFirst) <= eps))
      return false;
    // The mirrored case: with the range 0 to 4 on that curve, a parameter of 10 becomes 0.
    parameter = curveFirst;
  }
  // Overshoots within the tolerance are snapped, so a successful result lies exactly inside the
  // adjusted range.
  if (parameter < first && first - parameter <= eps) parameter = first;
  if (parameter > last && parameter - last <= eps) parameter = last;
  return true;
}

// All three directions are set even on failure, with the X axis standing in for any that cannot be
// found. The normal follows the surface's own u and v directions, and du and dv need not be
// perpendicular.
bool getSurfaceFrameAt(const GeomAdaptor_Surface& surface, double u, double v, gp_Dir& normal, gp_Dir& du, gp_Dir& dv,
                       double sinTolerance) {
  gp_Pnt point;
  gp_Vec d1u, d1v;
  surface.D1(u, v, point, d1u, d1v);
  CSLib_DerivativeStatus status = CSLib_Done;
  gp_Dir n(1.0, 0.0, 0.0);
  CSLib::Normal(d1u, d1v, sinTolerance, status, n);
  bool result = true;
  gp_Vec normalVector(1.0, 0.0, 0.0);
  if (status == CSLib_Done) {
    normalVector = gp_Vec(n);
  } else {
    // Where the first derivatives vanish or are parallel, as at a sphere's pole, the second
    // derivatives may still yield a normal.
    gp_Vec d2u, d2v, d2uv;
    surface.D2(u, v, point, d1u, d1v, d2u, d2v, d2uv);
    Standard_Boolean done = Standard_False;
    CSLib_NormalStatus normalStatus = CSLib_Singular;
    CSLib::Normal(d1u, d1v, d2u, d2v, d2uv, sinTolerance, done, normalStatus, n);
    if (done) normalVector = gp_Vec(n);
    else result = false;
  }
  // gp_Dir throws on a zero vector, so very short vectors are replaced before it is built.
  auto unitOrX = [](const gp_Vec& vector) {
    return vector.SquareMagnitude() < tolerance::Linear3D ? gp_Dir(1.0, 0.0, 0.0) : gp_Dir(vector);
  };
  normal = unitOrX(normalVector);
  du = unitOrX(d1u);
  dv = unitOrX(d1v);
  return result;
}

TopoDS_Shape copyShapeWithTriangulation(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return TopoDS_Shape();
  // Geometry is copied but the mesh is not; the loop below attaches the mesh by hand.
  BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
  if (!copier.IsDone()) return TopoDS_Shape();
  TopoDS_Shape copy = copier.Shape();
  if (copy.IsNull()) return copy;
  BRep_Builder builder;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) continue;
    const TopoDS_Face copiedFace = TopoDS::Face(copier.ModifiedShape(face));
    Handle(Poly_Triangulation) copiedTriangulation = triangulation->Copy();
    // The same copied triangulation must go to the face and to its edges, because an edge's
    // polygon is looked up by the triangulation it belongs to.
    builder.UpdateFace(copiedFace, copiedTriangulation);
    // An edge shared by two faces is visited once under each and receives a polygon for each
    // face's triangulation.
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
      const Handle(Poly_PolygonOnTriangulation)& polygon =
          BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
      if (polygon.IsNull()) continue;
      const TopoDS_Edge copiedEdge = TopoDS::Edge(copier.ModifiedShape(edge));
      builder.UpdateEdge(copiedEdge, polygon->Copy(), copiedTriangulation, location);
    }
  }
  return copy;
}

// Considers only the nearest foot on the whole curve and fails if that foot cannot be fitted to
// the edge's range. The result is left untouched on failure.
bool projectPointOnEdgeCurve(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result) {
  if (edge.IsNull()) return false;
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return false;
  GeomAPI_ProjectPointOnCurve projection(point, curve);
  if (projection.NbPoints() == 0) return false;
  double parameter = projection.LowerDistanceParameter();
  const gp_Pnt nearest = projection.NearestPoint();
  if (!fitParameterToRange(curve, first, last, parameter)) return false;
  // Fitting moves the parameter by whole periods, across the seam or within the tolerance, so the
  // point found earlier still matches it.
  result.SetValues(parameter, nearest);
  return true;
}

// An edge open at one end has one vertex, which is then taken. On a tie the last vertex wins.
bool getNearestEdgeEnd(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result) {
  const TopoDS_Vertex first = TopExp::FirstVertex(edge);
  const TopoDS_Vertex last = TopExp::LastVertex(edge);
  if (first.IsNull() && last.IsNull()) return false;
  TopoDS_Vertex chosen;
  if (first.IsNull()) chosen = last;
  else if (last.IsNull()) chosen = first;
  else chosen = BRep_Tool::Pnt(first).Distance(point) < BRep_Tool::Pnt(last).Distance(point) ? first : last;
  result.SetValues(BRep_Tool::Parameter(chosen, edge), BRep_Tool::Pnt(chosen));
  return true;
}

// The foot is kept only if it is strictly nearer than both ends. On an edge from x = 0 to 10, the
// point (3, 4, 0) gets the foot (3, 0, 0) at distance 4, while (12, 0, 0) has its foot out of
// range and gets the end (10, 0, 0).
bool projectPointOnEdge(const gp_Pnt& point, const TopoDS_Edge& edge, Extrema_POnCurv& result) {
  Extrema_POnCurv projected;
  if (!projectPointOnEdgeCurve(point, edge, projected)) return getNearestEdgeEnd(point, edge, result);
  Extrema_POnCurv end;
  if (getNearestEdgeEnd(point, edge, end) && !(projected.Value().Distance(point) < end.Value().Distance(point)))
    result = end;
  else result = projected;
  return true;
}

}  // namespace qvx
