/*
 * Walks chains of straight and circular edges by the distance from their start and checks the
 * points, tangents, sub-curves, arc data and flags the query reports. The Query fixture turns
 * edges into a wire, holds it in an object and points a new query at it; the tests then use a
 * reference into the fixture, which has to outlive it. Expected values follow from lines of known
 * length and from unit quarter circles, which are Pi / 2 long. The last test reuses one query for
 * objects that are no chains, so anything left over from an earlier chain would show.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/PolyCurveQuery.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qvx::test {
namespace poly_curve_query_test {

constexpr double Pi = 3.14159265358979323846;

TopoDS_Edge line(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

// The second point lies on the arc and is not its centre; it decides which way round the arc runs
// from a to b.
TopoDS_Edge arc(const gp_Pnt& a, const gp_Pnt& middle, const gp_Pnt& b) {
  return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, middle, b).Value()).Edge();
}

// A query over an object holding the wire of the given edges (in the given order).
struct Query {
  explicit Query(const std::vector<TopoDS_Edge>& edges) : object(ShapeUtils::createWire(edges)) {
    EXPECT_TRUE(query->setPolyCurve(&object));
  }
  // Declared before the query, so it is ready when the constructor hands over its address, and it
  // is destroyed after the query that was pointed at it.
  HeldShape object;
  std::unique_ptr<WPolyCurveQuery_Export> query{CreateWPolyCurveQuery()};
};

// For distances that must lie on the chain. A failed lookup is recorded with its distance, and the
// test goes on with the origin as the point.
gp_Pnt pointAt(WPolyCurveQuery_Export& query, double distance) {
  double x = 0, y = 0, z = 0;
  EXPECT_TRUE(query.getPointAtDistance(distance, x, y, z)) << distance;
  return gp_Pnt(x, y, z);
}

TEST(PolyCurveQuery, StraightChainWalkedByDistance) {
  Query chain({line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), line(gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0))});
  WPolyCurveQuery_Export& query = *chain.query;
  EXPECT_EQ(query.getSubCurveCount(), 2u);
  // Type 1 is a line, type 2 an arc (see the next test), and an index past the end gives 0.
  EXPECT_EQ(query.getSubCurveType(0), 1);
  EXPECT_EQ(query.getSubCurveType(1), 1);
  EXPECT_EQ(query.getSubCurveType(2), 0);
  EXPECT_TRUE(query.isStraight());
  EXPECT_TRUE(query.isTangentContinuous());
  // The chain is straight, but a single line has to consist of one sub-curve.
  EXPECT_FALSE(query.isSingleLine());

  struct Case {
    double distance;
    bool found;
    double x;
  };
  // The distances jump back and forth, so an answer must not depend on the call before. 1.0 falls
  // on the joint. Overshooting either end by 5e-10 is pulled back to that end, while 0.001 too far
  // is refused.
  for (const Case& c :
       {Case{2.5, true, 2.5}, Case{0.5, true, 0.5}, Case{1.0, true, 1.0}, Case{0.0, true, 0.0},
        Case{3 + 5e-10, true, 3.0}, Case{-5e-10, true, 0.0}, Case{3.001, false, 0}, Case{-0.001, false, 0}}) {
    double x = 7, y = 7, z = 7;
    EXPECT_EQ(query.getPointAtDistance(c.distance, x, y, z), c.found) << c.distance;
    if (c.found) EXPECT_NEAR(x, c.x, 1e-9) << c.distance;
    else EXPECT_EQ(x, 7.0) << "left untouched";
  }
  double x, y, z, tx, ty, tz;
  ASSERT_TRUE(query.getPointAndTangentAtDistance(1.5, x, y, z, tx, ty, tz));
  EXPECT_TRUE(gp_Pnt(tx, ty, tz).IsEqual(gp_Pnt(1, 0, 0), 1e-12));

  double distance = -1;
  ASSERT_TRUE(query.getDistanceToPoint(2.25, 0, 0, distance));
  EXPECT_NEAR(distance, 2.25, 1e-9);
  ASSERT_TRUE(query.getDistanceToPoint(1, 0, 0, distance));
  EXPECT_NEAR(distance, 1.0, 1e-9);
  // A point off the chain sets the distance to 0, unlike getPointAtDistance, which leaves its
  // outputs alone on failure. The result has to be checked before the distance is used.
  EXPECT_FALSE(query.getDistanceToPoint(1, 1, 0, distance));
  EXPECT_EQ(distance, 0.0);

  ASSERT_TRUE(query.getSubCurveStart(1, x, y, z));
  EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(1, 0, 0)), 0.0);
  ASSERT_TRUE(query.getSubCurveMiddle(1, x, y, z));
  EXPECT_EQ(gp_Pnt(x, y, z).Distance(gp_Pnt(2, 0, 0)), 0.0);
  EXPECT_FALSE(query.getSubCurveEnd(2, x, y, z));
  EXPECT_FALSE(query.getArcRadius(0, x));
}

TEST(PolyCurveQuery, LineWithArcs) {
  // A line along x, then a quarter circle turning left (tangent), centre (1, 1, 0), radius 1.
  const TopoDS_Edge lead = line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  // The cosine of 45 degrees: seen from the centre (1, 1), the middle of the bend lies at (r, -r),
  // hence (1 + r, 1 - r).
  const double r = std::sqrt(0.5);
  const TopoDS_Edge bend = arc(gp_Pnt(1, 0, 0), gp_Pnt(1 + r, 1 - r, 0), gp_Pnt(2, 1, 0));
  Query smooth({lead, bend});
  WPolyCurveQuery_Export& query = *smooth.query;
  EXPECT_TRUE(query.isTangentContinuous());
  EXPECT_FALSE(query.isStraight());
  EXPECT_EQ(query.getSubCurveType(1), 2);
  EXPECT_TRUE(query.isValidPlanarCurve());
  double x, y, z;
  ASSERT_TRUE(query.getPlaneNormal(x, y, z));
  // Either side of the plane will do as its normal, so only the size of z is checked.
  EXPECT_NEAR(std::abs(z), 1.0, 1e-12);
  ASSERT_TRUE(query.getArcCentre(1, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(1, 1, 0), 1e-12));
  double radius = 0;
  ASSERT_TRUE(query.getArcRadius(1, radius));
  EXPECT_NEAR(radius, 1.0, 1e-12);
  double start = 0, sweep = 0;
  ASSERT_TRUE(query.getArcAngles(1, start, sweep));
  EXPECT_NEAR(std::abs(sweep), Pi / 2, 1e-12);
  double xx, xy, xz, yx, yy, yz;
  ASSERT_TRUE(query.getArcAxes(1, xx, xy, xz, yx, yy, yz));
  EXPECT_NEAR(xx * yx + xy * yy + xz * yz, 0.0, 1e-12);
  ASSERT_TRUE(query.getSubCurveMiddle(1, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(1 + r, 1 - r, 0), 1e-12));

  // Along the arc: the point half way, the length to it, and the tangent there.
  const gp_Pnt halfWay = pointAt(query, 1 + Pi / 4);
  EXPECT_TRUE(halfWay.IsEqual(gp_Pnt(1 + r, 1 - r, 0), 1e-9));
  double distance = 0;
  ASSERT_TRUE(query.getDistanceToPoint(1 + r, 1 - r, 0, distance));
  EXPECT_NEAR(distance, 1 + Pi / 4, 1e-9);
  double tx, ty, tz;
  // The full length, hence the end point (2, 1, 0), where the bend has turned from x to y.
  ASSERT_TRUE(query.getPointAndTangentAtDistance(1 + Pi / 2, x, y, z, tx, ty, tz));
  EXPECT_TRUE(gp_Pnt(tx, ty, tz).IsEqual(gp_Pnt(0, 1, 0), 1e-9));

  Query corner({lead, line(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0))});
  EXPECT_FALSE(corner.query->isTangentContinuous());
  EXPECT_FALSE(corner.query->isStraight());
  EXPECT_TRUE(corner.query->isValidPlanarCurve());

  // The third edge rises along z and leaves the plane of the first two.
  Query skew({lead, line(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)), line(gp_Pnt(1, 1, 0), gp_Pnt(1, 1, 1))});
  EXPECT_FALSE(skew.query->isValidPlanarCurve());
}

TEST(PolyCurveQuery, ReversedArcRunsAgainstItsParameter) {
  // The arc from (1, 0) to (0, 1) about the origin, walked backwards after a line coming down x = 0.
  const TopoDS_Edge quarter = arc(gp_Pnt(1, 0, 0), gp_Pnt(std::sqrt(0.5), std::sqrt(0.5), 0), gp_Pnt(0, 1, 0));
  // Reversing flips the orientation of the edge and leaves its circle as it is, so the query has
  // to walk against the curve parameter: from angle Pi / 2 with a sweep of -Pi / 2.
  Query chain({line(gp_Pnt(0, 2, 0), gp_Pnt(0, 1, 0)), TopoDS::Edge(quarter.Reversed())});
  WPolyCurveQuery_Export& query = *chain.query;
  double start = 0, sweep = 0;
  ASSERT_TRUE(query.getArcAngles(1, start, sweep));
  EXPECT_NEAR(start, Pi / 2, 1e-12);
  EXPECT_NEAR(sweep, -Pi / 2, 1e-12);
  double x, y, z, tx, ty, tz;
  ASSERT_TRUE(query.getSubCurveStart(1, x, y, z));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(0, 1, 0), 1e-12));
  ASSERT_TRUE(query.getPointAndTangentAtDistance(1 + Pi / 4, x, y, z, tx, ty, tz));
  EXPECT_TRUE(gp_Pnt(x, y, z).IsEqual(gp_Pnt(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-9));
  // At 45 degrees the backward walk heads right and down; following the circle's own direction
  // would give the opposite signs.
  EXPECT_TRUE(gp_Pnt(tx, ty, tz).IsEqual(gp_Pnt(std::sqrt(0.5), -std::sqrt(0.5), 0), 1e-9));
  // The walk ends where the arc was begun when it was built, after 1 for the line and Pi / 2 for
  // the arc.
  EXPECT_TRUE(pointAt(query, 1 + Pi / 2).IsEqual(gp_Pnt(1, 0, 0), 1e-9));
  double distance = 0;
  ASSERT_TRUE(query.getDistanceToPoint(std::sqrt(0.5), std::sqrt(0.5), 0, distance));
  EXPECT_NEAR(distance, 1 + Pi / 4, 1e-9);
  EXPECT_FALSE(query.isTangentContinuous());  // the line runs down, the arc sets off along x
}

TEST(PolyCurveQuery, WhatIsNoChain) {
  std::unique_ptr<WPolyCurveQuery_Export> query(CreateWPolyCurveQuery());
  HeldShape face(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face());
  HeldShape chain(ShapeUtils::createWire(line(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0))));
  // A good chain is set first so that the failing call after it has something to drop.
  ASSERT_TRUE(query->setPolyCurve(&chain));
  // A shape of the wrong type throws, whereas the null, foreign and empty objects below are merely
  // refused with false.
  EXPECT_EQ(occMessage([&] { query->setPolyCurve(&face); }), "TopoDS::Wire");
  EXPECT_EQ(query->getSubCurveCount(), 0u);  // the earlier chain is gone too
  ForeignObject foreign(3);
  HeldShape empty{TopoDS_Shape()};
  for (WObject_Export* object : std::vector<WObject_Export*>{nullptr, &foreign, &empty}) {
    EXPECT_FALSE(query->setPolyCurve(object));
    EXPECT_EQ(query->getSubCurveCount(), 0u);
    double x = 0, y = 0, z = 0, distance = 5;
    EXPECT_FALSE(query->getPointAtDistance(0.0, x, y, z));
    EXPECT_FALSE(query->getDistanceToPoint(0, 0, 0, distance));
    EXPECT_FALSE(query->getSubCurveStart(0, x, y, z));
  }

  // A wire without sub-curves.
  TopoDS_Wire bare;
  // Makes a valid wire with no edges. It is accepted as a chain, and being straight or tangent
  // continuous holds because no edge or joint speaks against it; a plane or a single line would
  // need at least one edge.
  BRep_Builder().MakeWire(bare);
  HeldShape noEdges(bare);
  ASSERT_TRUE(query->setPolyCurve(&noEdges));
  EXPECT_TRUE(query->isStraight());
  EXPECT_TRUE(query->isTangentContinuous());
  EXPECT_FALSE(query->isValidPlanarCurve());
  EXPECT_FALSE(query->isSingleLine());

  // Pointing it at another chain starts afresh.
  HeldShape single(ShapeUtils::createWire(line(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 4))));
  ASSERT_TRUE(query->setPolyCurve(&single));
  EXPECT_TRUE(query->isSingleLine());
  // The edge and the curve adaptor are reached through the concrete class, hence the cast from the
  // exported interface.
  auto* concrete = dynamic_cast<WPolyCurveQuery*>(query.get());
  ASSERT_NE(concrete, nullptr);
  EXPECT_FALSE(concrete->getEdge(0).IsNull());
  // An index past the end gives a null edge, and an adaptor without a curve, instead of throwing.
  EXPECT_TRUE(concrete->getEdge(1).IsNull());
  EXPECT_TRUE(concrete->getCurveAdaptor(1).Curve().IsNull());
  // Measured up to the last parameter of the only edge, this is the whole line from z = 0 to z =
  // 4.
  EXPECT_NEAR(lengthFromStart(concrete->getEdge(0), concrete->getCurveAdaptor(0).LastParameter()), 4.0, 1e-12);
}

}  // namespace poly_curve_query_test
}  // namespace qvx::test
