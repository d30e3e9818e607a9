/*
 * Checks how poly-curves are built from member curves, which local axes they report, and how the
 * sampling and axis classes under them behave on plain wires. Most tests build straight lines with
 * Chain, pass its container to define or to the creation function, and then query the result. A
 * straight wire gets one constant frame, a planar wire a fixed normal, and a helix a normal
 * carried from sample to sample. The container holds bare pointers, so a Chain has to outlive the
 * calls that read it. Expected values are worked out by hand from simple geometry.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/WObjectContainer.h"
#include "geombridge/WireAxis.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Circ.hxx>
#include <BRepLib.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qvx::test {
namespace poly_curve_test {

constexpr double Pi = 3.14159265358979323846;

// Owns the member curves of a poly-curve built in a test.
struct Chain {
  // The lines own the curves, and the container holds only their addresses. Members are destroyed
  // in reverse order, so the container goes before the curves it points to.
  std::vector<std::unique_ptr<WLine>> lines;
  WObjectContainer container;
  // Writing the bound as i + 1 < size keeps an empty list from wrapping around below zero. Three
  // points give two lines, and close adds a third from the last point to the first. Closing needs
  // at least one point, because back() and front() are read.
  explicit Chain(const std::vector<gp_Pnt>& points, bool close = false) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) add(points[i], points[i + 1]);
    if (close) add(points.back(), points.front());
  }
  // Also called directly by tests that need a segment which does not start where the previous one
  // ended.
  void add(const gp_Pnt& a, const gp_Pnt& b) {
    lines.emplace_back(createWLineFromPoints(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()));
    container.add(lines.back().get());
  }
};

// Compares component by component and not by angle, so a vector that has the right direction but
// the wrong length fails too.
void expectDir(double x, double y, double z, double ex, double ey, double ez) {
  EXPECT_NEAR(x, ex, 1e-12);
  EXPECT_NEAR(y, ey, 1e-12);
  EXPECT_NEAR(z, ez, 1e-12);
}

// One object is redefined throughout, so each step also shows that define replaces the status left
// by the step before.
TEST(WPolyCurve, DefineStatuses) {
  Chain single({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  WPolyCurve poly;
  poly.define(&single.container);
  EXPECT_EQ(poly.getStatus(), 1);
  EXPECT_EQ(poly.getShapeKind(), 3);
  EXPECT_FALSE(poly.isNull());

  Chain apart({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  // The first line ends at x = 1 and this one starts at x = 2, so the members cannot be joined
  // into one wire.
  apart.add(gp_Pnt(2, 0, 0), gp_Pnt(3, 0, 0));
  poly.define(&apart.container);
  EXPECT_EQ(poly.getStatus(), 4);
  EXPECT_TRUE(poly.isNull());

  // A default-constructed line carries no geometry. As a member it gives the same status as a null
  // container.
  WLine empty;
  WObjectContainer withEmpty;
  withEmpty.add(&empty);
  poly.define(&withEmpty);
  EXPECT_EQ(poly.getStatus(), 2);

  TestShape box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  WObjectContainer withSolid;
  withSolid.add(&box);
  poly.define(&withSolid);
  EXPECT_EQ(poly.getStatus(), 3);

  poly.define(nullptr);
  EXPECT_EQ(poly.getStatus(), 2);
}

TEST(WPolyCurve, ClosedTriangleLengthAndEnds) {
  // A 3-4-5 right triangle: the third side, from (3, 4, 0) back to the origin, has length 5, so
  // the perimeter is 3 + 4 + 5 = 12.
  Chain triangle({gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(3, 4, 0)}, true);
  std::unique_ptr<WPolyCurve> poly(createWPolyCurveFromCurves(&triangle.container));
  ASSERT_TRUE(poly);
  EXPECT_TRUE(poly->isClosed());
  EXPECT_NEAR(poly->getLength(), 12.0, 1e-12);
  double s[3], e[3];
  poly->getStartPoint(s[0], s[1], s[2]);
  poly->getEndPoint(e[0], e[1], e[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], e[i], 1e-12);
  double x, y, z;
  ASSERT_TRUE(poly->getCentreOfMass(x, y, z));  // centre of the perimeter: sum of midpoints weighted by length
  // This is (4.5 + 12 + 7.5) / 12 = 2, and y below is (0 + 8 + 10) / 12 = 1.5. The centre of the
  // enclosed area would be (2, 4/3), so y tells the two apart.
  EXPECT_NEAR(x, (1.5 * 3 + 3 * 4 + 1.5 * 5) / 12.0, 1e-12);
  EXPECT_NEAR(y, (0 * 3 + 2 * 4 + 2 * 5) / 12.0, 1e-12);
}

TEST(WPolyCurve, FactoryRefusesShortMembersBeforeBuilding) {
  Chain chain({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  std::unique_ptr<WLine> tiny(createWLineFromPoints(1, 0, 0, 1 + 2e-5, 0, 0));
  // The line is created 2e-5 long and then shortened to 5e-6, which brings it under the 1e-5 that
  // the next check uses as its limit.
  tiny->setEndPoint(1 + 5e-6, 0, 0);
  ASSERT_LT(tiny->getLength(), 1e-5);
  chain.container.add(tiny.get());
  EXPECT_EQ(createWPolyCurveFromCurves(&chain.container), nullptr);
  EXPECT_EQ(createWPolyCurveFromCurves(nullptr), nullptr);
}

TEST(WPolyCurve, StraightWireAxesAndTheirFlip) {
  // The points run down the z axis, yet the tangent expected below is +z: the axis of a straight
  // wire does not follow the direction in which it was drawn.
  Chain down({gp_Pnt(0, 0, 5), gp_Pnt(0, 0, 3), gp_Pnt(0, 0, 1)});
  std::unique_ptr<WPolyCurve> poly(createWPolyCurveFromCurves(&down.container));
  ASSERT_TRUE(poly);
  ASSERT_NE(dynamic_cast<WireAxisLine*>(poly->getWireAxis()), nullptr);
  // Nine numbers hold three directions: the tangent first, then the side direction, then the
  // normal. Side equals normal cross tangent, here (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
  double a[9];
  ASSERT_TRUE(poly->getLocalAxesAtIndex(0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  expectDir(a[0], a[1], a[2], 0, 0, 1);
  expectDir(a[3], a[4], a[5], 1, 0, 0);
  expectDir(a[6], a[7], a[8], 0, 1, 0);
  poly->flipAxes();
  // The point (7, 7, 7) is off the wire. A straight wire has the same frame everywhere, so the
  // query still succeeds.
  ASSERT_TRUE(poly->getLocalAxesAtPoint(7, 7, 7, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  // A flip negates the side direction and the normal together. The frame therefore stays
  // right-handed in the same order and the tangent keeps its sense.
  expectDir(a[3], a[4], a[5], -1, 0, 0);
  expectDir(a[6], a[7], a[8], 0, -1, 0);
  // The flip survives a transform and a clone.
  poly->transform(1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0);
  ASSERT_TRUE(poly->getLocalAxesAtIndex(0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  expectDir(a[3], a[4], a[5], -1, 0, 0);
  std::unique_ptr<WPolyCurve> copy(poly->clone());
  EXPECT_TRUE(copy->areAxesFlipped());
  poly->flipAxes();
  ASSERT_TRUE(poly->getLocalAxesAtIndex(0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  expectDir(a[3], a[4], a[5], 1, 0, 0);

  // Both segments run towards smaller coordinates, and the expected axes point the positive way,
  // as in the z case above.
  const struct {
    gp_Pnt from, to;
    gp_Dir axis;
  } cases[] = {{gp_Pnt(3, 0, 0), gp_Pnt(1, 0, 0), gp_Dir(1, 0, 0)},
               {gp_Pnt(0, 2, 0), gp_Pnt(0, 1, 0), gp_Dir(0, 1, 0)}};
  for (const auto& c : cases) {
    WireAxisLine axis(BRepBuilderAPI_MakePolygon(c.from, c.to).Wire());
    axis.computeAxes(BRepBuilderAPI_MakePolygon(c.from, c.to).Wire(), false);
    gp_Dir tangent;
    // Index 99 lies far beyond what two points need. The straight axis answers for it because its
    // tangent does not depend on the sample.
    ASSERT_TRUE(axis.getTangent(99, tangent));
    EXPECT_TRUE(tangent.IsEqual(c.axis, 1e-12));
  }
}

TEST(WPolyCurve, PlanarSquareNormalFollowsItsTurningSense) {
  Chain square({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}, true);
  std::unique_ptr<WPolyCurve> poly(createWPolyCurveFromCurves(&square.container));
  ASSERT_TRUE(poly);
  auto* axis = dynamic_cast<WireAxisPlane*>(poly->getWireAxis());
  ASSERT_NE(axis, nullptr);
  // The corners run counter-clockwise seen from +z, which makes the normal +z.
  EXPECT_TRUE(axis->getNormal().IsEqual(gp_Dir(0, 0, 1), 1e-12));
  double a[9];
  ASSERT_TRUE(poly->getLocalAxesAtIndex(0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  expectDir(a[0], a[1], a[2], 1, 0, 0);
  expectDir(a[3], a[4], a[5], 0, 1, 0);
  // At the corner (1, 0, 0) the reference point picks the edge running towards it.
  ASSERT_TRUE(
      poly->getLocalAxesAtPointWithReference(1, 0, 0, 1, 0.5, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  // The reference (1, 0.5, 0) lies on the edge from (1, 0, 0) to (1, 1, 0), so the tangent is +y
  // and not the +x of the edge before it.
  expectDir(a[0], a[1], a[2], 0, 1, 0);
  ASSERT_TRUE(poly->getLocalAxesAtPoint(0.5, 0, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  expectDir(a[0], a[1], a[2], 1, 0, 0);
  // The middle of the square is inside the outline but not on the curve, and a planar wire has no
  // frame for such a point.
  EXPECT_FALSE(poly->getLocalAxesAtPoint(0.5, 0.5, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
  poly->flipAxes();
  // The flip turns the existing axis object in place, so a pointer fetched before it stays usable.
  EXPECT_TRUE(axis == poly->getWireAxis() && axis->getNormal().IsEqual(gp_Dir(0, 0, -1), 1e-12));
}

TEST(WireDiscretization, SamplesFollowTheWireAndPointAtIsBounded) {
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0));
  WireDiscretization sampling(polygon.Wire());
  ASSERT_GE(sampling.getCount(), 4u);
  // The odd starting value makes it visible that a refused index leaves the caller's point
  // untouched.
  gp_Pnt p(7, 7, 7);
  EXPECT_FALSE(sampling.pointAt(sampling.getCount(), p));
  EXPECT_TRUE(p.IsEqual(gp_Pnt(7, 7, 7), 0));
  ASSERT_TRUE(sampling.pointAt(0, p));
  EXPECT_TRUE(p.IsEqual(gp_Pnt(0, 0, 0), 1e-12));
  ASSERT_TRUE(sampling.pointAt(sampling.getCount() - 1, p));
  EXPECT_TRUE(p.IsEqual(gp_Pnt(1, 1, 0), 1e-12));

  WireDiscretization reversed(TopoDS::Wire(polygon.Wire().Reversed()));
  ASSERT_EQ(reversed.getCount(), sampling.getCount());
  ASSERT_TRUE(reversed.pointAt(0, p));
  // The reversed wire is sampled in its own direction, so its first sample is the last one of the
  // forward wire.
  EXPECT_TRUE(p.IsEqual(gp_Pnt(1, 1, 0), 1e-12));
}

TEST(WireDiscretization, HugeCirclesGetABoundedNumberOfSamples) {
  // The 0.01 curvature deflection would ask ~10^5 samples of a circle of radius 10^9 and ~10^7 of
  // one of 3.6 * 10^13; a millionth of the circle's extent bounds them. Small circles are unchanged.
  std::size_t small = 0;
  for (const double radius : {1.0, 1e9, 3.6e13}) {
    SCOPED_TRACE(radius);
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(), radius)).Edge();
    WireDiscretization sampling(BRepBuilderAPI_MakeWire(circle).Wire());
    const std::size_t count = sampling.getCount();
    // Taking the diameter as the extent, the sagitta is 2e-6 r. From r * a * a / 8 the step a is
    // 0.004 radians, which is roughly 1600 samples at any large radius.
    EXPECT_LT(count, 10000u);
    EXPECT_GE(count, 180u);  // the 2 degrees angular deflection holds whatever the size
    if (radius == 1.0) small = count;
  }
  // The deflection of a unit circle stays 0.01: 2 degrees give 181 samples, the 0.01 sagitta does not ask more.
  EXPECT_EQ(small, 181u);
}

TEST(WireAxisFree, HelixNormalsAreCarriedAlongAndFlipCleanly) {
  Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), 1.0);
  // The line lives in the cylinder's parameter plane: u is the angle and v the height, rising 0.2
  // per radian. Over a length of 4 * Pi this makes slightly less than two turns.
  Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0.2));
  TopoDS_Edge helix = BRepBuilderAPI_MakeEdge(line, cylinder, 0, 4 * Pi).Edge();
  // The edge was made from a curve on a surface and has no space curve yet. This call adds it from
  // the surface and the parameter line.
  BRepLib::BuildCurves3d(helix);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(helix).Wire();

  std::unique_ptr<WireAxisBase> axis(WireAxisBase::create(wire, false));
  auto* free = dynamic_cast<WireAxisFree*>(axis.get());
  ASSERT_NE(free, nullptr);
  const std::size_t count = axis->getDiscretization().getCount();
  ASSERT_GT(count, 10u);
  std::vector<gp_Dir> normals;
  for (std::size_t i = 0; i < count; ++i) {
    gp_Dir t, s, n;
    ASSERT_TRUE(axis->getFrame(i, t, s, n));
    EXPECT_NEAR(t.Dot(n), 0.0, 1e-9);
    EXPECT_NEAR(t.Dot(s), 0.0, 1e-9);
    EXPECT_TRUE(s.IsEqual(n.Crossed(t), 1e-9));
    if (!normals.empty()) {
      // Neighbouring normals may differ only a little, so a normal that jumps or changes sign
      // between two samples fails here.
      EXPECT_LT(n.Angle(normals.back()), 0.2);
    }
    normals.push_back(n);
  }
  // Flipping before or after the normals exist gives the same: the negated normals.
  std::unique_ptr<WireAxisBase> flippedLater(WireAxisBase::create(wire, false));
  gp_Dir t, s, n;
  // Asking for one frame makes this axis have its normals before the flip. Without the call both
  // axes would be flipped before any normal exists.
  flippedLater->getFrame(0, t, s, n);
  flippedLater->flip();
  std::unique_ptr<WireAxisBase> flippedFirst(WireAxisBase::create(wire, true));
  for (std::size_t i = 0; i < count; i += 7) {
    gp_Dir n1, n2;
    ASSERT_TRUE(flippedLater->getFrame(i, t, s, n1));
    ASSERT_TRUE(flippedFirst->getFrame(i, t, s, n2));
    EXPECT_TRUE(n1.IsEqual(normals[i].Reversed(), 1e-12));
    EXPECT_TRUE(n2.IsEqual(normals[i].Reversed(), 1e-12));
  }
  gp_Dir tangent;
  // Unlike the straight axis, the free one has a frame per sample and refuses an index equal to
  // the count.
  EXPECT_FALSE(axis->getTangent(count, tangent));
}

TEST(WPolyCurve, NullPolyCurveQueriesAndText) {
  WPolyCurve poly;
  double x = 3, y = 3, z = 3;
  EXPECT_EQ(poly.getLength(), 0.0);
  EXPECT_FALSE(poly.isClosed());
  EXPECT_FALSE(poly.getCentreOfMass(x, y, z));
  EXPECT_EQ(poly.getDiscretePointCount(), 0u);
  // Set again because the centre query above was given x too; the check below is only about
  // getDiscretePoint.
  x = 3;
  EXPECT_FALSE(poly.getDiscretePoint(0, x, y, z));
  EXPECT_EQ(x, 3.0);
  std::unique_ptr<WPolyCurve> copy(poly.clone());
  EXPECT_TRUE(copy->isNull());
  EXPECT_EQ(copy->getStatus(), 0);

  Chain chain({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
  poly.define(&chain.container);
  const std::string text = textOf(poly);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // ignores the shape text which follows.
  EXPECT_EQ(text.rfind("Version 2\nObjectType 6\nStatus 1\nOCCObject ", 0), 0u);
  // A text whose status is not 1 reads as a null poly-curve, which CreateObjectFromString rejects.
  EXPECT_EQ(CreateObjectFromString("Version 2\nObjectType 6\nStatus 4\n"), nullptr);
  WPolyCurve broken;
  EXPECT_FALSE(broken.readFromString("Version 2\nObjectType 6\nOCCObject 3\nabc\n"));
  EXPECT_EQ(broken.getStatus(), 8);
}

}  // namespace poly_curve_test
}  // namespace qvx::test
