/*
 * Polylines go into a simplifier, simplify() runs over all of them together, and the tests compare
 * the vertices and intersecting pairs that come out. The Simplifier helper carries this flow:
 * add() turns points into a wire and returns the id, result() turns the simplified wire back into
 * points, and pairs() collects the reported intersections. Ids count from zero in the order of
 * adding, so tests refer to polylines by plain numbers. Results exist once simplify() has run, and
 * polylines added later need another run.
 */
#include "GeomBridgeFixtures.h"
#include "GeomBridgeTestSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolylinesSimplifier.h"

#include <BRep_Tool.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopExp.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qvx::test {
namespace polylines_simplifier_test {

using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

struct Simplifier {
  std::unique_ptr<PolylinesSimplifier_Export> tool{CreatePolylinesSimplifier()};
  std::vector<std::unique_ptr<WPolyCurve>> inputs;

  std::uint64_t add(const std::vector<gp_Pnt>& points) {
    // The tool is handed a raw pointer, so inputs owns the curve and keeps it alive as long as
    // this helper.
    inputs.push_back(createWPolyCurveFromShape(fixtures::polylineWire(points), false));
    return tool->addPolyline(inputs.back().get());
  }
  // The vertices of the result in chain order.
  std::vector<gp_Pnt> result(std::uint64_t id) const {
    std::vector<gp_Pnt> points;
    const TopoDS_Shape wire = heldShape(tool->getSimplifiedPolyline(id));
    // A null wire, which a null input produces, reads as no points. Otherwise n edges give n + 1
    // points, and a closed wire repeats its first point at the end.
    if (wire.IsNull()) return points;
    const std::vector<TopoDS_Edge> edges = wireEdgesInOrder(wire);
    for (std::size_t i = 0; i < edges.size(); ++i) {
      if (i == 0) points.push_back(edgeStart(edges[i]));
      points.push_back(edgeEnd(edges[i]));
    }
    return points;
  }
  Pairs pairs() const {
    Pairs all;
    for (std::uint64_t i = 0; i < tool->getNumberOfIntersectingPairs(); ++i) {
      std::uint64_t a = 0, b = 0;
      tool->getIntersectingPair(i, a, b);
      all.emplace_back(a, b);
    }
    return all;
  }
};

bool contains(const std::vector<gp_Pnt>& points, const gp_Pnt& p, double tolerance = 1e-12) {
  return std::any_of(points.begin(), points.end(), [&](const gp_Pnt& q) { return q.Distance(p) <= tolerance; });
}

TEST(PolylinesSimplifier, WavyPolylineWithinToleranceKeepsOnlyItsEnds) {
  Simplifier s;
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0.01, 0), gp_Pnt(2, -0.02, 0), gp_Pnt(3, 0.01, 0), gp_Pnt(4, 0, 0)});
  // Starts at an impossible value, so a run that leaves it unwritten fails the check below. The
  // expected 0.02 is the distance of (2, -0.02) from the chord y = 0.
  double deviation = -1.0;
  s.tool->simplify(0.05, deviation);
  ASSERT_EQ(s.tool->getNumberOfSimplifiedPolylines(), 1u);
  const std::vector<gp_Pnt> points = s.result(0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points.front().IsEqual(gp_Pnt(0, 0, 0), 0.0));
  EXPECT_TRUE(points.back().IsEqual(gp_Pnt(4, 0, 0), 0.0));
  EXPECT_TRUE(s.tool->isSimplified(0));
  EXPECT_NEAR(deviation, 0.02, 1e-12);
  EXPECT_EQ(s.tool->getNumberOfIntersectingPairs(), 0u);
}

TEST(PolylinesSimplifier, ToleranceSeparatesKeptFromDroppedVertices) {
  // A bump of 0.5 survives a tolerance of 0.1; with zero tolerance only the collinear vertex (4, 0)
  // goes as well.
  const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0.5, 0),
                                   gp_Pnt(3, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(5, 0, 0)};
  struct Case {
    double tolerance;
    std::size_t expected;
  };
  // At 0.1 the neighbours of the bump stay too: (1, 0) lies about 0.24 from the chord (0, 0)-(2,
  // 0.5), and (3, 0) about 0.33 from (2, 0.5)-(5, 0). At 0.6 the whole bump fits the tolerance and
  // the two ends remain.
  for (const Case& c : {Case{0.0, 5}, Case{0.1, 5}, Case{0.6, 2}}) {
    Simplifier s;
    s.add(points);
    double deviation = 0.0;
    s.tool->simplify(c.tolerance, deviation);
    EXPECT_EQ(s.result(0).size(), c.expected) << "tolerance " << c.tolerance;
    EXPECT_LE(deviation, c.tolerance) << "tolerance " << c.tolerance;
  }
}

TEST(PolylinesSimplifier, CrossingPolylinesShareTheCrossingPointAndReportThePairOnce) {
  Simplifier s;
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0.001, 0), gp_Pnt(4, 0, 0)});
  s.add({gp_Pnt(2, -1, 0), gp_Pnt(2.001, 0.5, 0), gp_Pnt(2, 1, 0)});
  s.add({gp_Pnt(10, 10, 0), gp_Pnt(11, 10, 0)});
  s.tool->simplify(0.01);
  const std::vector<gp_Pnt> first = s.result(0), second = s.result(1);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  // The input lines cross at x of about 2.00067 and the straightened ones at 2, and this margin
  // admits both. Each result has three points because its own middle vertex went and the crossing
  // came in.
  EXPECT_NEAR(first[1].X(), 2.0, 1e-3);
  EXPECT_TRUE(first[1].IsEqual(second[1], 0.0)) << "the crossing point is one point of both";
  EXPECT_EQ(s.pairs(), (Pairs{{0, 1}}));
  // A polyline of two points has no vertex to drop, and nothing crosses this one.
  EXPECT_FALSE(s.tool->isSimplified(2));
}

TEST(PolylinesSimplifier, SelfCrossingAndTouchingPolylinesArePaired) {
  Simplifier s;
  // A loop crossing itself at (1, 0).
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, -1, 0)});
  // Touches the end of the next one with a vertex within 1e-7 of it, without crossing.
  s.add({gp_Pnt(5, 0, 0), gp_Pnt(6, 0, 0)});
  // The gap of 5e-8 is below the merging distance of 1e-7, so the ends become one point and count
  // as a meeting of 1 and 2. A polyline meeting itself is reported with its id twice, as {0, 0}.
  s.add({gp_Pnt(6, 5e-8, 0), gp_Pnt(7, 3, 0)});
  s.tool->simplify(1e-3);
  EXPECT_EQ(s.pairs(), (Pairs{{0, 0}, {1, 2}}));
  EXPECT_TRUE(s.result(1).back().IsEqual(s.result(2).front(), 0.0)) << "close points merged to one";
}

TEST(PolylinesSimplifier, NoNewCrossingsAroundANearbyPoint) {
  // Dropping the peak would pass the chord across the short polyline just below it.
  Simplifier s;
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0.4, 0), gp_Pnt(2, 0, 0)});
  s.add({gp_Pnt(0.9, 0.1, 0), gp_Pnt(1.1, 0.1, 0)});
  // The tolerance is far above the peak's height of 0.4, so what holds the vertex is the short
  // polyline at y = 0.1, between peak and chord.
  s.tool->simplify(1.0);
  EXPECT_EQ(s.result(0).size(), 3u);
  EXPECT_TRUE(s.pairs().empty());
}

TEST(PolylinesSimplifier, SharedJunctionPointStaysInAllPolylines) {
  Simplifier s;
  // Three polylines meet at (1, 0.001), an interior vertex of the first.
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0.001, 0), gp_Pnt(2, 0, 0)});
  s.add({gp_Pnt(1, 0.001, 0), gp_Pnt(1, 1, 0)});
  // The junction is 0.001 off the chord and would go at this tolerance if no other polyline ended
  // there. Meeting at a point without crossing also makes a pair.
  s.tool->simplify(0.1);
  EXPECT_TRUE(contains(s.result(0), gp_Pnt(1, 0.001, 0)));
  EXPECT_EQ(s.pairs(), (Pairs{{0, 1}}));
}

TEST(PolylinesSimplifier, ResultsAreFlatAndRecomputedWithLaterPolylines) {
  Simplifier s;
  s.add({gp_Pnt(0, 0, 3), gp_Pnt(1, 0, 5), gp_Pnt(2, 0, 7)});
  s.tool->simplify(0.1);
  for (const gp_Pnt& p : s.result(0)) EXPECT_EQ(p.Z(), 0.0);
  // The first polyline is not added again, yet the second run pairs it with this one and holds
  // their common point (1, 0).
  s.add({gp_Pnt(1, -1, 0), gp_Pnt(1, 1, 0)});
  s.tool->simplify(0.1);
  EXPECT_EQ(s.tool->getNumberOfSimplifiedPolylines(), 2u);
  EXPECT_TRUE(contains(s.result(0), gp_Pnt(1, 0, 0)));
  EXPECT_EQ(s.pairs(), (Pairs{{0, 1}}));
}

TEST(PolylinesSimplifier, ClosedPolylineStaysClosed) {
  Simplifier s;
  s.add({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 2, 0), gp_Pnt(0, 2, 0), gp_Pnt(0, 0, 0)});
  s.tool->simplify(0.01);
  const std::vector<gp_Pnt> points = s.result(0);
  // Of six input points (1, 0) is collinear and goes, leaving four corners and the repeated start.
  // Closing on its own start is not reported as a self-intersection.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_TRUE(points.front().IsEqual(points.back(), 0.0));
  EXPECT_TRUE(s.pairs().empty());
}

TEST(PolylinesSimplifier, BadIdsAndObjectsRaiseAndEmptyInputGivesEmptyResult) {
  Simplifier s;
  EXPECT_THROW(s.tool->isSimplified(0), std::out_of_range);
  // A null object is accepted and takes id 0, so its slot later yields a null result. A shape of
  // the wrong kind, such as the face below, raises instead.
  EXPECT_EQ(s.tool->addPolyline(nullptr), 0u);
  EXPECT_THROW(s.tool->isSimplified(0), std::out_of_range) << "no result before simplify";
  s.tool->simplify(1.0);
  ASSERT_EQ(s.tool->getNumberOfSimplifiedPolylines(), 1u);
  EXPECT_TRUE(s.tool->getSimplifiedPolyline(0)->isNull());
  EXPECT_THROW(s.tool->getSimplifiedPolyline(1), std::out_of_range);
  std::uint64_t a = 0, b = 0;
  EXPECT_THROW(s.tool->getIntersectingPair(0, a, b), std::out_of_range);
  const auto face = shapeObject(horizontalRectangle(0, 1, 0, 1, 0));
  EXPECT_THROW(s.tool->addPolyline(face.get()), Standard_TypeMismatch);
}

}  // namespace polylines_simplifier_test
}  // namespace qvx::test
