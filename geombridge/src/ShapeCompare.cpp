/*
 * Decides whether two faces have matching surface definitions and, for planes, whether they lie in
 * one plane. Each face becomes a surface adaptor, the surface types are compared first, and a
 * switch on the type picks the values to compare, going on to the basis curves of swept surfaces.
 * Wires, trimming and face orientation play no part. No state is kept between calls; the
 * tolerances at the top are the only shared data.
 */
#include "geombridge/ShapeCompare.h"

#include "geombridge/QvxGeometry.h"
#include "geombridge/Tolerances.h"

#include <Adaptor3d_Surface.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Standard_NullObject.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Hypr.hxx>
#include <gp_Parab.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qvx {

namespace shape_compare_detail {

constexpr double PositionTolerance = tolerance::Linear3D;
constexpr double AngularTolerance = tolerance::Angular;
// In radians, for the axes of hyperbolas and parabolas, which are compared without accepting
// opposite directions.
constexpr double ConicAngularTolerance = 1e-7;
constexpr double Pi = 3.14159265358979323846;

// Opposite directions count as parallel.
bool parallel(const gp_Dir& a, const gp_Dir& b) {
  // Angle() lies between 0 and Pi, so a reversed direction shows up as a value close to Pi, and Pi
  // - angle is then close to 0.
  const double angle = a.Angle(b);
  return angle <= AngularTolerance || Pi - angle <= AngularTolerance;
}

// The comparison is strict and absolute. Radii, weights, knots and the cone's semi-angle all go
// through it, so they share the one linear tolerance whatever their unit.
bool near(double a, double b) { return std::abs(a - b) < PositionTolerance; }

GeomAdaptor_Surface adaptFace(const TopoDS_Face& face) {
  // This overload returns the surface with the face's location already applied, so two faces are
  // compared where they stand in space.
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) throw Standard_NullObject("ShapeCompare: face without surface");
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  // These are the natural bounds of the surface, not the face's own parameter range, so two
  // differently cut faces on one surface give equal adaptors.
  surface->Bounds(u1, u2, v1, v2);
  return GeomAdaptor_Surface(surface, u1, u2, v1, v2, 0.0, 0.0);
}

// The poly-line behind an adaptor of our own poly-line curve; null for any other curve.
Handle(Geom_QVX_PolyLine) polyLineOf(const Adaptor3d_Curve& curve) {
  // Basis curves arrive as the abstract adaptor type, so the concrete adaptor has to be found
  // before its geometry can be reached. DownCast gives null when the curve inside is not a
  // poly-line.
  if (const auto* geomAdaptor = dynamic_cast<const GeomAdaptor_Curve*>(&curve))
    return Handle(Geom_QVX_PolyLine)::DownCast(geomAdaptor->Curve());
  if (const auto* brepAdaptor = dynamic_cast<const BRepAdaptor_Curve*>(&curve))
    return Handle(Geom_QVX_PolyLine)::DownCast(brepAdaptor->Curve().Curve());
  return Handle(Geom_QVX_PolyLine)();
}

}  // namespace shape_compare_detail

bool ShapeCompare::hasSameSurfaceDefinition(const TopoDS_Face& a, const TopoDS_Face& b) {
  const GeomAdaptor_Surface adaptorA = shape_compare_detail::adaptFace(a);
  const GeomAdaptor_Surface adaptorB = shape_compare_detail::adaptFace(b);
  return hasSameSurfaceDefinition_(adaptorA, adaptorB);
}

// Expects adaptors covering whole surfaces, as adaptFace builds them. The type check must come
// first, because asking an adaptor for a plane or cylinder it does not hold raises an exception.
bool ShapeCompare::hasSameSurfaceDefinition_(const GeomAdaptor_Surface& a, const GeomAdaptor_Surface& b) {
  using namespace shape_compare_detail;
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    // Position is ignored for planes: z = 0 and z = 5 count as the same definition. isCoplanar
    // adds the distance test.
    case GeomAbs_Plane: return parallel(a.Plane().Axis().Direction(), b.Plane().Axis().Direction());
    case GeomAbs_Cylinder: {
      const gp_Cylinder ca = a.Cylinder(), cb = b.Cylinder();
      // Origins are compared as points, so a cylinder whose origin is moved along its own axis by
      // the tolerance or more compares as different.
      return ca.Location().Distance(cb.Location()) < PositionTolerance && near(ca.Radius(), cb.Radius()) &&
             parallel(ca.Axis().Direction(), cb.Axis().Direction());
    }
    case GeomAbs_Cone: {
      const gp_Cone ca = a.Cone(), cb = b.Cone();
      // Both the X and the Y axis must be parallel, up to sign. The main axis is perpendicular to
      // both, so it needs no test of its own.
      return ca.Location().Distance(cb.Location()) < PositionTolerance && near(ca.SemiAngle(), cb.SemiAngle()) &&
             near(ca.RefRadius(), cb.RefRadius()) && parallel(ca.XAxis().Direction(), cb.XAxis().Direction()) &&
             parallel(ca.YAxis().Direction(), cb.YAxis().Direction());
    }
    case GeomAbs_Sphere: {
      const gp_Sphere sa = a.Sphere(), sb = b.Sphere();
      return sa.Location().Distance(sb.Location()) < PositionTolerance && near(sa.Radius(), sb.Radius());
    }
    case GeomAbs_Torus: {
      const gp_Torus ta = a.Torus(), tb = b.Torus();
      return ta.Location().Distance(tb.Location()) < PositionTolerance &&
             parallel(ta.Axis().Direction(), tb.Axis().Direction()) && near(ta.MajorRadius(), tb.MajorRadius()) &&
             near(ta.MinorRadius(), tb.MinorRadius());
    }
    case GeomAbs_BezierSurface: return isSameBezierSurface(a.Bezier(), b.Bezier());
    case GeomAbs_BSplineSurface: return isSameBSplineSurface(a.BSpline(), b.BSpline());
    case GeomAbs_SurfaceOfRevolution:
      return parallel(a.AxeOfRevolution().Direction(), b.AxeOfRevolution().Direction()) &&
             hasSameCurveDefinition_(*a.BasisCurve(), *b.BasisCurve());
    case GeomAbs_SurfaceOfExtrusion:
      return parallel(a.Direction(), b.Direction()) && hasSameCurveDefinition_(*a.BasisCurve(), *b.BasisCurve());
    // Two surfaces of this type match only if both are discrete surfaces with equal content; a
    // failed DownCast on either side gives false.
    case GeomAbs_OtherSurface: {
      Handle(Geom_QVX_DiscreteSurface) da = Handle(Geom_QVX_DiscreteSurface)::DownCast(a.Surface());
      Handle(Geom_QVX_DiscreteSurface) db = Handle(Geom_QVX_DiscreteSurface)::DownCast(b.Surface());
      return !da.IsNull() && !db.IsNull() && *da == *db;
    }
    // Reached only when both surfaces share an unhandled type, such as offset surfaces. A mixed
    // pair has already returned false above.
    default:
      throw std::domain_error(std::string("Function ") + "ShapeCompare::hasSameSurfaceDefinition_" +
                              " not yet implemented for this geometry type.\n");
  }
}

// Serves the basis curves of revolution and extrusion surfaces. Like the surface version, it
// settles the type before reading type-specific data.
bool ShapeCompare::hasSameCurveDefinition_(const Adaptor3d_Curve& a, const Adaptor3d_Curve& b) {
  using namespace shape_compare_detail;
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case GeomAbs_Line: return parallel(a.Line().Direction(), b.Line().Direction());
    case GeomAbs_Circle: {
      const gp_Circ ca = a.Circle(), cb = b.Circle();
      return ca.Location().Distance(cb.Location()) < PositionTolerance && near(ca.Radius(), cb.Radius()) &&
             parallel(ca.Axis().Direction(), cb.Axis().Direction());
    }
    case GeomAbs_Ellipse: return isSameEllipse(a.Ellipse(), b.Ellipse());
    case GeomAbs_Hyperbola: {
      const gp_Hypr ha = a.Hyperbola(), hb = b.Hyperbola();
      // Unlike circles, the axes must point the same way: opposite normals enclose an angle of Pi,
      // far above the tolerance.
      return near(ha.MinorRadius(), hb.MinorRadius()) && near(ha.MajorRadius(), hb.MajorRadius()) &&
             ha.Location().Distance(hb.Location()) <= PositionTolerance &&
             ha.Axis().Direction().Angle(hb.Axis().Direction()) <= ConicAngularTolerance;
    }
    case GeomAbs_Parabola: {
      const gp_Parab pa = a.Parabola(), pb = b.Parabola();
      return near(pa.Focal(), pb.Focal()) && pa.Location().Distance(pb.Location()) <= PositionTolerance &&
             pa.Axis().Direction().Angle(pb.Axis().Direction()) <= ConicAngularTolerance;
    }
    case GeomAbs_BezierCurve: {
      Handle(Geom_BezierCurve) ba = a.Bezier(), bb = b.Bezier();
      // Equal pole counts are needed before the loops, which index both curves with the range of
      // the first. Indices start at 1.
      if (ba->NbPoles() != bb->NbPoles()) return false;
      for (int i = 1; i <= ba->NbPoles(); ++i)
        if (!near(ba->Weight(i), bb->Weight(i))) return false;
      // Poles are matched index by index, so the same curve with its poles in reverse order
      // compares as different unless the poles are symmetric.
      for (int i = 1; i <= ba->NbPoles(); ++i)
        if (ba->Pole(i).Distance(bb->Pole(i)) > PositionTolerance) return false;
      return true;
    }
    case GeomAbs_BSplineCurve: return isSameBSplineCurve(a.BSpline(), b.BSpline());
    case GeomAbs_OtherCurve: {
      Handle(Geom_QVX_PolyLine) la = polyLineOf(a), lb = polyLineOf(b);
      return !la.IsNull() && !lb.IsNull() && *la == *lb;
    }
    // An unhandled curve type counts as different, where the surface version throws.
    default: return false;
  }
}

// Compares ellipses by their foci, which fix the centre and the direction of the major axis
// together. When both radii are equal the foci fall on the centre and the X direction no longer
// matters.
bool ShapeCompare::isSameEllipse(const gp_Elips& a, const gp_Elips& b) {
  using namespace shape_compare_detail;
  auto foci = [](const gp_Elips& e, gp_Pnt& f1, gp_Pnt& f2) {
    // Distance from centre to focus: radii 5 and 3 give sqrt(25 - 9) = 4, so an ellipse at the
    // origin along X has foci at x = 4 and x = -4.
    const double c = std::sqrt(e.MajorRadius() * e.MajorRadius() - e.MinorRadius() * e.MinorRadius());
    const gp_XYZ offset = e.XAxis().Direction().XYZ() * c;
    f1.SetXYZ(e.Location().XYZ() + offset);
    f2.SetXYZ(e.Location().XYZ() - offset);
  };
  gp_Pnt a1, a2, b1, b2;
  foci(a, a1, a2);
  foci(b, b1, b2);
  // The foci are compared in order, so an ellipse with its X axis reversed does not match. Written
  // as a negated less-than, the test also rejects a NaN distance.
  if (!(a1.Distance(b1) < PositionTolerance)) return false;
  if (!(a2.Distance(b2) < PositionTolerance)) return false;
  return near(a.MinorRadius(), b.MinorRadius()) && near(a.MajorRadius(), b.MajorRadius()) &&
         parallel(a.Axis().Direction(), b.Axis().Direction());
}

bool ShapeCompare::isSameBSplineCurve(const Handle(Geom_BSplineCurve)& a, const Handle(Geom_BSplineCurve)& b) {
  using namespace shape_compare_detail;
  if (a->NbKnots() != b->NbKnots() || a->NbPoles() != b->NbPoles()) return false;
  // Knots are compared as parameter values, so one shape parametrised over 0 to 1 and over 0 to 2
  // is not the same here.
  for (int i = 1; i <= a->NbKnots(); ++i)
    if (!near(a->Knot(i), b->Knot(i))) return false;
  for (int i = 1; i <= a->NbPoles(); ++i)
    if (!near(a->Weight(i), b->Weight(i))) return false;
  for (int i = 1; i <= a->NbPoles(); ++i)
    if (a->Pole(i).Distance(b->Pole(i)) > PositionTolerance) return false;
  return true;
}

bool ShapeCompare::isSameBezierSurface(const Handle(Geom_BezierSurface)& a, const Handle(Geom_BezierSurface)& b) {
  using namespace shape_compare_detail;
  // The grids must agree per direction: 4 by 3 poles against 3 by 4 fails here, before any index
  // could run out of range.
  if (a->NbUPoles() != b->NbUPoles() || a->NbVPoles() != b->NbVPoles()) return false;
  for (int i = 1; i <= a->NbUPoles(); ++i)
    for (int j = 1; j <= a->NbVPoles(); ++j)
      if (!near(a->Weight(i, j), b->Weight(i, j))) return false;
  for (int i = 1; i <= a->NbUPoles(); ++i)
    for (int j = 1; j <= a->NbVPoles(); ++j)
      if (a->Pole(i, j).Distance(b->Pole(i, j)) > PositionTolerance) return false;
  return true;
}

bool ShapeCompare::isSameBSplineSurface(const Handle(Geom_BSplineSurface)& a, const Handle(Geom_BSplineSurface)& b) {
  using namespace shape_compare_detail;
  // All four counts guard the loops below, which use the ranges of the first surface for both. The
  // single knot values are checked before the larger weight and pole grids.
  if (a->NbUKnots() != b->NbUKnots() || a->NbVKnots() != b->NbVKnots() || a->NbUPoles() != b->NbUPoles() ||
      a->NbVPoles() != b->NbVPoles())
    return false;
  for (int i = 1; i <= a->NbUKnots(); ++i)
    if (!near(a->UKnot(i), b->UKnot(i))) return false;
  for (int i = 1; i <= a->NbVKnots(); ++i)
    if (!near(a->VKnot(i), b->VKnot(i))) return false;
  for (int i = 1; i <= a->NbUPoles(); ++i)
    for (int j = 1; j <= a->NbVPoles(); ++j)
      if (!near(a->Weight(i, j), b->Weight(i, j))) return false;
  for (int i = 1; i <= a->NbUPoles(); ++i)
    for (int j = 1; j <= a->NbVPoles(); ++j)
      if (a->Pole(i, j).Distance(b->Pole(i, j)) > PositionTolerance) return false;
  return true;
}

bool ShapeCompare::isCoplanar(const TopoDS_Face& a, const TopoDS_Face& b) {
  const GeomAdaptor_Surface adaptorA = shape_compare_detail::adaptFace(a);
  const GeomAdaptor_Surface adaptorB = shape_compare_detail::adaptFace(b);
  if (!hasSameSurfaceDefinition_(adaptorA, adaptorB)) return false;
  // For other types the matching definition is already the whole answer; only planes were compared
  // without their position.
  if (adaptorA.GetType() != GeomAbs_Plane) return true;
  const gp_Pln planeA = adaptorA.Plane(), planeB = adaptorB.Plane();
  // Measures each origin perpendicular to the other plane, so origins may lie far apart within a
  // common plane. Both directions are tested because the normals agree only within a tolerance,
  // and a slight tilt can make the two distances differ.
  return planeA.Distance(planeB.Location()) <= shape_compare_detail::PositionTolerance &&
         planeB.Distance(planeA.Location()) <= shape_compare_detail::PositionTolerance;
}

}  // namespace qvx
