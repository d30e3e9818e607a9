/*
 * Checks the rules by which ShapeCompare calls two surfaces or two curves the same. The rule
 * depends on the geometry type: some ignore position or direction, some allow a small tolerance,
 * and the discrete types compare their stored data exactly. The tests therefore pair shapes that
 * differ in a single property and check whether that property counts. The last test also checks
 * the values that the discrete surface and the polyline compute at a parameter.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/QvxGeometry.h"
#include "geombridge/ShapeCompare.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qvx::test {
namespace shape_compare_test {

// Builds a unit patch of the plane. The patches in a test need not touch each other, since the
// plane is compared and not the patch.
TopoDS_Face planeFace(const gp_Pnt& origin, const gp_Dir& normal) {
  return TopoDS::Face(BRepBuilderAPI_MakeFace(gp_Pln(origin, normal), 0, 1, 0, 1).Shape());
}

bool sameCurve(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b) {
  return ShapeCompare::hasSameCurveDefinition_(GeomAdaptor_Curve(a), GeomAdaptor_Curve(b));
}

// The sign of the normal never matters here. The plane 5 higher has the same definition but is not
// coplanar, while an offset of 5e-8 is still within the tolerance.
TEST(ShapeCompare, PlanesCompareByNormalOnlyButCoplanarityChecksPosition) {
  const TopoDS_Face base = planeFace(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  const TopoDS_Face higher = planeFace(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1));
  const TopoDS_Face flipped = planeFace(gp_Pnt(3, 2, 0), gp_Dir(0, 0, -1));
  const TopoDS_Face tilted = planeFace(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 1));
  EXPECT_TRUE(ShapeCompare::hasSameSurfaceDefinition(base, higher));
  EXPECT_TRUE(ShapeCompare::hasSameSurfaceDefinition(base, flipped));
  EXPECT_FALSE(ShapeCompare::hasSameSurfaceDefinition(base, tilted));
  EXPECT_FALSE(ShapeCompare::isCoplanar(base, higher));
  EXPECT_TRUE(ShapeCompare::isCoplanar(base, flipped));
  EXPECT_TRUE(ShapeCompare::isCoplanar(base, planeFace(gp_Pnt(0, 0, 5e-8), gp_Dir(0, 0, 1))));
}

TEST(ShapeCompare, CylindersCompareLocationsNotAxisLines) {
  auto face = [](const gp_Pnt& location, double radius) {
    return TopoDS::Face(
        BRepBuilderAPI_MakeFace(gp_Cylinder(gp_Ax3(location, gp_Dir(0, 0, 1)), radius), 0, 1, 0, 1).Shape());
  };
  EXPECT_TRUE(ShapeCompare::hasSameSurfaceDefinition(face(gp_Pnt(0, 0, 0), 1), face(gp_Pnt(0, 0, 5e-8), 1)));
  // Moved by 1 along its own axis this is the same infinite cylinder, yet it does not match,
  // because the location points are compared.
  EXPECT_FALSE(ShapeCompare::hasSameSurfaceDefinition(face(gp_Pnt(0, 0, 0), 1), face(gp_Pnt(0, 0, 1), 1)));
  EXPECT_FALSE(ShapeCompare::hasSameSurfaceDefinition(face(gp_Pnt(0, 0, 0), 1), face(gp_Pnt(0, 0, 0), 1.001)));
}

TEST(ShapeCompare, CirclesConicsAndSplines) {
  Handle(Geom_Curve) flat = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2);
  Handle(Geom_Curve) upsideDown = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1)), 2);
  Handle(Geom_Curve) upright = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2);
  // Reversing the axis leaves a circle the same, but not a hyperbola or a parabola, as the checks
  // below show.
  EXPECT_TRUE(sameCurve(flat, upsideDown));
  EXPECT_FALSE(sameCurve(flat, upright));

  Handle(Geom_Curve) hyperbola = new Geom_Hyperbola(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 3, 2);
  Handle(Geom_Curve) hyperbolaReversed = new Geom_Hyperbola(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1)), 3, 2);
  EXPECT_TRUE(sameCurve(hyperbola, hyperbola));
  EXPECT_FALSE(sameCurve(hyperbola, hyperbolaReversed));
  Handle(Geom_Curve) parabola = new Geom_Parabola(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1);
  Handle(Geom_Curve) parabolaReversed = new Geom_Parabola(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1)), 1);
  EXPECT_FALSE(sameCurve(parabola, parabolaReversed));

  // Equal knots, weights and poles but other multiplicities give the same pole count: the same.
  TColgp_Array1OfPnt poles(1, 4);
  for (int i = 1; i <= 4; ++i) poles(i) = gp_Pnt(i, i * i, 0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger cubic(1, 2);
  // Multiplicity 4 at both knots is degree 3 plus 1, so the curve starts and ends at its outer
  // poles. The kernel requires 8 - 3 - 1 = 4 poles for it.
  cubic(1) = cubic(2) = 4;
  Handle(Geom_BSplineCurve) a = new Geom_BSplineCurve(poles, knots, cubic, 3);
  Handle(Geom_BSplineCurve) b = new Geom_BSplineCurve(poles, knots, cubic, 3);
  // Moves the pole (2, 4, 0) by 1e-6, which is already enough to make the curves differ.
  b->SetPole(2, gp_Pnt(2, 4, 1e-6));
  EXPECT_TRUE(ShapeCompare::isSameBSplineCurve(a, a));
  EXPECT_FALSE(ShapeCompare::isSameBSplineCurve(a, b));

  Handle(Geom_Curve) offset = new Geom_OffsetCurve(flat, 1, gp_Dir(0, 0, 1));
  // An offset curve does not even match itself: a curve type without a rule gives false, whereas a
  // surface type without one throws.
  EXPECT_FALSE(sameCurve(offset, offset));
}

// The foci lie sqrt(9 - 4), about 2.236, to either side of the centre. Reversing the X direction
// keeps the same set of points but swaps the first focus with the second, and they are compared in
// order.
TEST(ShapeCompare, EllipsesMatchTheirFoci) {
  const gp_Elips e(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 3, 2);
  const gp_Elips reversedX(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(-1, 0, 0)), 3, 2);
  const gp_Elips moved(gp_Ax2(gp_Pnt(1e-6, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 3, 2);
  EXPECT_TRUE(ShapeCompare::isSameEllipse(e, e));
  EXPECT_FALSE(ShapeCompare::isSameEllipse(e, reversedX));  // foci swapped
  EXPECT_FALSE(ShapeCompare::isSameEllipse(e, moved));
}

TEST(ShapeCompare, OffsetSurfacesHaveNoRule) {
  Handle(Geom_Surface) offset = new Geom_OffsetSurface(new Geom_Plane(gp_Pln()), 1);
  const GeomAdaptor_Surface adaptor(offset);
  // A try block is used because the message is checked along with the type, and FAIL catches a
  // call that returns normally.
  try {
    ShapeCompare::hasSameSurfaceDefinition_(adaptor, adaptor);
    FAIL() << "no exception";
  } catch (const std::domain_error& error) {
    EXPECT_STREQ(error.what(),
                 "Function ShapeCompare::hasSameSurfaceDefinition_ not yet implemented for this geometry type.\n");
  }
}

TEST(ShapeCompare, DiscreteSurfacesAndPolyLinesCompareByTheirData) {
  NCollection_Array1<gp_Pnt2d> uv(1, 3);
  NCollection_Array1<gp_Pnt> nodes(1, 3);
  uv(1) = gp_Pnt2d(0, 0);
  uv(2) = gp_Pnt2d(1, 0);
  uv(3) = gp_Pnt2d(0, 1);
  nodes(1) = gp_Pnt(0, 0, 0);
  nodes(2) = gp_Pnt(1, 0, 0);
  nodes(3) = gp_Pnt(0, 1, 0.5);
  NCollection_Array1<Poly_Triangle> triangles(1, 1);
  triangles(1) = Poly_Triangle(1, 2, 3);
  Handle(Geom_QVX_DiscreteSurface) a = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  Handle(Geom_QVX_DiscreteSurface) same = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  // This is the next double above 0.5, so the comparison has no tolerance. The two surfaces built
  // earlier must hold their own copy of the nodes, or this change would reach them too.
  nodes(3) = gp_Pnt(0, 1, 0.5000000000000001);
  Handle(Geom_QVX_DiscreteSurface) other = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  EXPECT_TRUE(ShapeCompare::hasSameSurfaceDefinition_(GeomAdaptor_Surface(a), GeomAdaptor_Surface(same)));
  EXPECT_FALSE(ShapeCompare::hasSameSurfaceDefinition_(GeomAdaptor_Surface(a), GeomAdaptor_Surface(other)));
  EXPECT_EQ(GeomAdaptor_Surface(a).GetType(), GeomAbs_OtherSurface);

  // The surface is linear on its triangle.
  gp_Pnt p;
  gp_Vec du, dv;
  // At (0.25, 0.5) the nodes weigh 0.25, 0.25 and 0.5, and only the third has a height: z = 0.5 *
  // 0.5 = 0.25.
  a->D1(0.25, 0.5, p, du, dv);
  EXPECT_TRUE(p.IsEqual(gp_Pnt(0.25, 0.5, 0.25), 1e-15));
  EXPECT_TRUE(du.IsEqual(gp_Vec(1, 0, 0), 1e-15, 1e-15));
  EXPECT_TRUE(dv.IsEqual(gp_Vec(0, 1, 0.5), 1e-15, 1e-15));

  TColgp_Array1OfPnt points(1, 3);
  points(1) = gp_Pnt(0, 0, 0);
  points(2) = gp_Pnt(3, 4, 0);
  points(3) = gp_Pnt(3, 4, 12);
  Handle(Geom_QVX_PolyLine) line = new Geom_QVX_PolyLine(points);
  // The parameter is the length along the line: 5 for the first segment plus 12 for the second.
  EXPECT_EQ(line->LastParameter(), 17.0);
  line->D0(4, p);
  // Parameter 4 is 4/5 of the first segment: 0.8 * (3, 4, 0).
  EXPECT_TRUE(p.IsEqual(gp_Pnt(2.4, 3.2, 0), 1e-15));
  EXPECT_TRUE(sameCurve(line, Handle(Geom_Curve)::DownCast(line->Copy())));
  Handle(Geom_QVX_PolyLine) reversed = Handle(Geom_QVX_PolyLine)::DownCast(line->Reversed());
  EXPECT_FALSE(sameCurve(line, reversed));
  // Parameter 4 becomes 17 - 4 = 13 on the reversed line: 12 down the long segment and 1 into the
  // short one, which is the same point.
  reversed->D0(reversed->ReversedParameter(4), p);
  EXPECT_TRUE(p.IsEqual(gp_Pnt(2.4, 3.2, 0), 1e-12));
  // Two curves without a standard kernel type but of different classes must give false and not
  // raise an error.
  EXPECT_FALSE(sameCurve(line, new Geom_OffsetCurve(new Geom_Circle(gp_Ax2(), 1), 1, gp_Dir(0, 0, 1))));
}

}  // namespace shape_compare_test
}  // namespace qvx::test
