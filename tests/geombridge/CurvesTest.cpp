/*
 * Builds line, circle and generic edge curves through the factories, or by calling a define method
 * on an empty circle, and checks status codes, measured geometry, text and notifications. A
 * refused creation shows up as a null pointer, a refused define or setter as a status other than
 * 1, and some bad directions or shapes as a kernel exception whose message is compared. Objects
 * from the factories belong to the caller, so the tests hold them in unique_ptr.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/SubObjects.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qvx::test {
namespace curves_test {

constexpr double Pi = 3.14159265358979323846;

// Counts notifications. A curve keeps only a raw pointer to its listener, and in these tests the
// listener is destroyed before the curve, so each test erases it from the set before returning.
struct Listener : WObjectGeometryChangeListener {
  void geometryChanged(WObject*) override { ++count; }
  int count = 0;
};

// The tolerance is absolute. The default suits coordinates of closed form; centres of mass of
// curved edges are compared with a looser one.
void expectPoint(double x, double y, double z, double ex, double ey, double ez, double tolerance = 1e-12) {
  EXPECT_NEAR(x, ex, tolerance);
  EXPECT_NEAR(y, ey, tolerance);
  EXPECT_NEAR(z, ez, tolerance);
}

TEST(WLine, FactoryRefusesCloseOrUndefinedPoints) {
  // A gap of 1e-6 is refused and one of 2e-5 accepted, so the smallest allowed length lies between
  // them. A coordinate of 1e100 counts as undefined.
  EXPECT_EQ(createWLineFromPoints(0, 0, 0, 1e-6, 0, 0), nullptr);
  EXPECT_EQ(createWLineFromPoints(0, 0, 1e100, 1, 0, 0), nullptr);
  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 2e-5, 0, 0));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->getStatus(), 1);
  EXPECT_NEAR(line->getLength(), 2e-5, 1e-18);
}

TEST(WLine, LengthBoundsCentreAndDiscretisationOfASegment) {
  std::unique_ptr<WLine> line(createWLineFromPoints(1, 2, 3, 4, 6, 3));
  ASSERT_TRUE(line);
  // The offset between the points is (3, 4, 0), which gives exactly 5.
  EXPECT_DOUBLE_EQ(line->getLength(), 5.0);
  double x, y, z;
  ASSERT_TRUE(line->getCentreOfMass(x, y, z));
  expectPoint(x, y, z, 2.5, 4, 3);
  double b[6];
  ASSERT_TRUE(line->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
  // The three minima come before the three maxima: b[0] is the lowest x, b[4] the highest y.
  EXPECT_NEAR(b[0], 1, 1e-6);
  EXPECT_NEAR(b[4], 6, 1e-6);
  ASSERT_GE(line->getDiscretePointCount(), 2u);
  line->getDiscretePoint(0, x, y, z);
  expectPoint(x, y, z, 1, 2, 3);
  // The count itself is one past the last valid index. Such a request does not raise; it fills in
  // 2e100.
  line->getDiscretePoint(line->getDiscretePointCount(), x, y, z);
  EXPECT_EQ(x, 2e100);
}

TEST(WLine, SettersReportStatusAndTellListeners) {
  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  Listener listener;
  line->geometryChangeListeners.insert(&listener);
  // An undefined coordinate is turned away before anything changes: the status becomes 2, the edge
  // stays and no listener is told.
  line->setStartPoint(1e100, 0, 0);
  EXPECT_EQ(line->getStatus(), 2);
  EXPECT_FALSE(line->isNull());
  EXPECT_EQ(listener.count, 0);
  line->setStartPoint(1, 0, 0);  // now equal to the end point
  EXPECT_EQ(line->getStatus(), 4);
  EXPECT_FALSE(line->isNull());  // the old edge is kept
  EXPECT_EQ(listener.count, 1);
  // The start point (1, 0, 0) was stored although no edge could be built from it, so this end
  // point gives the offset (0, 3, 4) and length 5.
  line->setEndPoint(1, 3, 4);
  EXPECT_EQ(line->getStatus(), 1);
  EXPECT_DOUBLE_EQ(line->getLength(), 5.0);
  // The arguments are the rows of a 3 x 4 matrix with the translation in the last column: x
  // becomes 2x + 1, y and z are doubled, and so is the length.
  line->transform(2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0);
  EXPECT_DOUBLE_EQ(line->getLength(), 10.0);
  // One call each for the start point that coincided with the end, the new end point and the
  // transform.
  EXPECT_EQ(listener.count, 3);
  line->geometryChangeListeners.erase(&listener);
}

TEST(WLine, TextOfAnUnbuiltLineHoldsOnlyTheHead) {
  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 1, 0, 0));
  // Moving the end onto the start gives status 4. The text then stops after the status line, and
  // the reader answers such text with null.
  line->setEndPoint(0, 0, 0);
  ASSERT_EQ(line->getStatus(), 4);
  EXPECT_EQ(textOf(*line), "Version 1\nObjectType 2\nStatus 4\n");
  EXPECT_EQ(CreateObjectFromString(textOf(*line).c_str()), nullptr);
}

TEST(WCircle, ArcFromPlacementHasClosedFormEndsLengthAndAxes) {
  std::unique_ptr<WCircle> arc(
      createWCircleFromParameters(WPoint(0, 0, 0), WUnitVector(0, 0, 1), WUnitVector(1, 1, 0), 2, 0, Pi / 2));
  ASSERT_TRUE(arc);
  double x, y, z;
  arc->getStartPoint(x, y, z);
  // The X direction (1, 1, 0) is normalised before use, so angle 0 lies at 2 * (1, 1, 0) /
  // sqrt(2). The end is a quarter turn further about +Z.
  expectPoint(x, y, z, std::sqrt(2.0), std::sqrt(2.0), 0);
  arc->getEndPoint(x, y, z);
  expectPoint(x, y, z, -std::sqrt(2.0), std::sqrt(2.0), 0);
  EXPECT_NEAR(arc->getLength(), Pi, 1e-9);
  double a[9];
  // The nine values are the X axis, the Y axis and the main direction, in that order.
  arc->getAxes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  expectPoint(a[0], a[1], a[2], std::sqrt(0.5), std::sqrt(0.5), 0);
  expectPoint(a[3], a[4], a[5], -std::sqrt(0.5), std::sqrt(0.5), 0);
  expectPoint(a[6], a[7], a[8], 0, 0, 1);
  double px, py, pz, dx, dy, dz;
  arc->getStartDerivative(px, py, pz, dx, dy, dz);
  expectPoint(dx, dy, dz, -std::sqrt(2.0), std::sqrt(2.0), 0);  // radius times the unit tangent
  // The centre of a quarter arc lies at 2 r sin(a/2) / a from the centre along the bisector.
  ASSERT_TRUE(arc->getCentreOfMass(x, y, z));
  // About 1.80. The arc runs from 45 to 135 degrees in the plane, so its bisector is the +Y axis.
  const double distance = 2 * 2 * std::sin(Pi / 4) / (Pi / 2);
  expectPoint(x, y, z, 0, distance, 0, 1e-7);
}

TEST(WCircle, DiscretisationStaysWithinTheDeflectionAndBoundedForHugeCircles) {
  // Points lie within 0.01 of the curve, or within a millionth of the diagonal of its bounding box when
  // that is larger, so a huge circle (as a damaged drawing may hold) still gets a few thousand points.
  for (const double radius : {10.0, 3000.0, 1e9, 3.6e13}) {
    SCOPED_TRACE(radius);
    // The fixed 0.01 holds up to a radius of about 3535; at 1e9 the limit is already about 2828.
    const double deflection = std::max(0.01, 2 * std::sqrt(2.0) * radius * 1e-6);
    std::unique_ptr<WCircle> circle(
        createWCircleFromParameters(WPoint(0, 0, 0), WUnitVector(0, 0, 1), WUnitVector(1, 0, 0), radius, 0, 2 * Pi));
    ASSERT_TRUE(circle);
    const std::size_t count = circle->getDiscretePointCount();
    // Evenly spaced chords would need about 70 points at radius 10 and about 1320 once the
    // relative limit applies, so both bounds leave ample room.
    EXPECT_LT(count, 10000u);
    EXPECT_GT(count, 10u);
    double px = 0, py = 0, pz = 0;
    for (std::size_t i = 0; i < count; ++i) {
      double x, y, z;
      circle->getDiscretePoint(i, x, y, z);
      // The tolerance scales with the radius because an absolute one would be below double
      // precision at 3.6e13.
      EXPECT_NEAR(std::hypot(x, y), radius, radius * 1e-9);
      if (i > 0) {
        // The sagitta of the chord to the previous point.
        const double chord = std::hypot(x - px, y - py, z - pz);
        // For a chord c the sagitta is r - sqrt(r^2 - c^2 / 4). The factor 1.01 leaves room for
        // rounding.
        EXPECT_LE(radius - std::sqrt(radius * radius - chord * chord / 4), deflection * 1.01);
      }
      px = x, py = y, pz = z;
    }
  }
}

TEST(WCircle, DefineReportsEachMissingOrBadValue) {
  WCircle circle;
  const WPoint origin;
  const WUnitVector direction(0, 0, 1), xDirection(1, 0, 0);
  // Each call spoils one argument, so each status from 2 to 6 can be tied to a single cause.
  circle.define(nullptr, &direction, &xDirection, 1, 0, 1);
  EXPECT_EQ(circle.getStatus(), 2);
  circle.define(&origin, nullptr, &xDirection, 1, 0, 1);
  EXPECT_EQ(circle.getStatus(), 3);
  circle.define(&origin, &direction, nullptr, 1, 0, 1);
  EXPECT_EQ(circle.getStatus(), 4);
  circle.define(&origin, &direction, &xDirection, 5e-8, 0, 1);
  EXPECT_EQ(circle.getStatus(), 5);
  EXPECT_TRUE(circle.isNull());
  circle.define(&origin, &direction, &xDirection, 1, 1, 1);
  EXPECT_EQ(circle.getStatus(), 6);
  circle.define(&origin, &direction, &xDirection, 1, 0, 1);
  EXPECT_EQ(circle.getStatus(), 1);
  circle.setEndAngle(0);  // equal to the start angle: ignored
  EXPECT_EQ(circle.getEndAngle(), 1.0);
  EXPECT_EQ(createWCircleFromParameters(origin, direction, xDirection, 5e-6, 0, 1), nullptr);
  // Normalised, this equals the main direction, so no X axis can be derived. That case raises in
  // the kernel instead of setting a status.
  const WUnitVector parallel(0, 0, 2);
  EXPECT_EQ(occMessage([&] { circle.define(&origin, &direction, &parallel, 1, 0, 1); }),
            "gp_Dir::CrossCross() - result vector has zero norm");
}

TEST(WCircle, FullCircleFromPointsAndTangents) {
  const WUnitVector d1(1, 0, 0), d2(0, 1, 0);
  for (double radius : {2.0, -2.0}) {
    WCircle circle;
    // Start and end coincide at (1, 1, 1), which asks for a full circle. The sign of the radius
    // picks the side: the centre's y is 1 + 2 = 3 or 1 - 2 = -1.
    circle.defineFromPointsAndTangents(&d1, &d2, radius, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0);
    ASSERT_EQ(circle.getStatus(), 1);
    double x, y, z;
    circle.getOrigin(x, y, z);
    expectPoint(x, y, z, 1, radius > 0 ? 3 : -1, 1);
    double a[9];
    circle.getAxes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    // The main direction flips with the side, so that both circles leave the start point towards
    // +X.
    expectPoint(a[6], a[7], a[8], 0, 0, radius > 0 ? 1 : -1);
    circle.getStartPoint(x, y, z);
    expectPoint(x, y, z, 1, 1, 1);
    double px, py, pz, dx, dy, dz;
    circle.getStartDerivative(px, py, pz, dx, dy, dz);
    EXPECT_GT(dx, 0);  // leaves the start point along the end tangent
    EXPECT_NEAR(circle.getLength(), 4 * Pi, 1e-9);
  }
}

TEST(WCircle, ArcFromPointsKeepsTheGivenRadius) {
  const WUnitVector d1(1, 0, 0), d2(0, 1, 0);
  WCircle circle;
  // The two points lie at distance 1 from the resulting centre, yet the radius stays 5: it is
  // taken as given, not measured from the points.
  circle.defineFromPointsAndTangents(&d1, &d2, 5, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, 0);
  ASSERT_EQ(circle.getStatus(), 1);
  EXPECT_EQ(circle.getRadius(), 5.0);
  double x, y, z;
  circle.getOrigin(x, y, z);
  expectPoint(x, y, z, 0, 0, 0);
}

TEST(WCircle, SettersOfDirectionsAndOrigin) {
  std::unique_ptr<WCircle> circle(
      createWCircleFromParameters(WPoint(0, 0, 0), WUnitVector(0, 0, 1), WUnitVector(1, 0, 0), 1, 0, 1));
  Listener listener;
  circle->geometryChangeListeners.insert(&listener);
  // The steps build on each other: each direction is judged against the axes left by the previous
  // call.
  circle->setDirection(1, 0, 0);  // along the X axis: the old Y axis becomes X
  double a[9];
  circle->getAxes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  expectPoint(a[0], a[1], a[2], 0, 1, 0);
  expectPoint(a[6], a[7], a[8], 1, 0, 0);
  circle->setDirection(0, -1, 0);  // against the X axis: the old main direction becomes X
  circle->getAxes(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  expectPoint(a[0], a[1], a[2], 1, 0, 0);
  // The main direction is now (0, -1, 0), so an X direction along Y is parallel to it and raises.
  EXPECT_EQ(occMessage([&] { circle->setXDirection(0, 3, 0); }),
            "gp_Dir::CrossCrossed() - result vector has zero norm");
  const int before = listener.count;
  circle->setOrigin(5, 6, 7);
  // Moving the origin tells the listeners twice. The count is compared with an earlier reading so
  // that the direction changes above do not matter.
  EXPECT_EQ(listener.count, before + 2);
  double x, y, z;
  circle->getOrigin(x, y, z);
  expectPoint(x, y, z, 5, 6, 7);
  circle->geometryChangeListeners.erase(&listener);
}

TEST(WCircle, TextOfAnUnbuiltCircleRaisesWhenRead) {
  // Its text holds no values, so the reader builds from those of a new circle, whose two
  // directions coincide.
  EXPECT_EQ(occMessage([] { delete CreateObjectFromString("Version 1\nObjectType 3\nStatus 0\n"); }),
            "gp_Dir::CrossCross() - result vector has zero norm");
}

TEST(WGenericCurve, TakesAnyEdgeAndDoesNotNotifyOnTransform) {
  // A null shape gives null, while a shape of another kind raises from the cast to an edge.
  EXPECT_EQ(createWGenericCurveFromShape(TopoDS_Shape()), nullptr);
  EXPECT_EQ(occMessage([] { createWGenericCurveFromShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape()); }), "TopoDS::Edge");
  // With both radii equal to 3 the ellipse has the closed-form length 2 * 3 * Pi.
  const gp_Elips ellipse(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 3, 3);
  std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(BRepBuilderAPI_MakeEdge(ellipse).Edge()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->getStatus(), 1);
  EXPECT_NEAR(curve->getLength(), 6 * Pi, 1e-7);
  Listener listener;
  curve->geometryChangeListeners.insert(&listener);
  // A pure shift by 4 along Z. It moves the centre of mass, but unlike a line's transform it
  // reaches no listener.
  curve->transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 4);
  EXPECT_EQ(listener.count, 0);
  double x, y, z;
  curve->getCentreOfMass(x, y, z);
  expectPoint(x, y, z, 0, 0, 4, 1e-9);
  std::unique_ptr<WGenericCurve> copy(curve->clone());
  ASSERT_TRUE(copy);
  EXPECT_NEAR(copy->getLength(), 6 * Pi, 1e-7);
  curve->geometryChangeListeners.erase(&listener);
}

TEST(WBaseCurve, EdgeObjectOfACurve) {
  std::unique_ptr<WLine> line(createWLineFromPoints(0, 0, 0, 2, 0, 0));
  std::unique_ptr<WEdge> edge(line->createEdgeObject());
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->getObjectType(), 19);
  EXPECT_EQ(edge->getEquationType(), 1);
  EXPECT_EQ(edge->getDirection(), 1);
  double first, last;
  edge->getParameterRange(first, last);
  // The line is parametrised by length, so the range spans 2 for a segment of length 2.
  EXPECT_NEAR(last - first, 2.0, 1e-12);
  double x, y, z;
  // An undefined parameter is reported by the return value, and the coordinate is still
  // overwritten with 2e100.
  EXPECT_FALSE(edge->getPoint(1e100, x, y, z));
  EXPECT_EQ(x, 2e100);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix.
  EXPECT_EQ(edge->getCurve().getEquationText().rfind("0, ", 0), 0u);
}

}  // namespace curves_test
}  // namespace qvx::test
