/*
 * Checks TTriangleIntersectionTool against hand-worked cases, mostly on one fixed source triangle,
 * and against a separate reference on random pairs. A test gives the tool a source, a tolerance
 * and a level of detail, runs an intersection, then reads the type, segments, points and
 * zero-surface marks, which stay until the next run replaces them. The reference cuts both
 * triangles with each other's plane and overlaps the two cuts, without a tolerance of its own.
 */
#include "core/TriangleIntersect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace qvx;

namespace triangle_intersect_test {
using TriTriDetail = TIntersectionCalculationDetail;
using TriTriType = TTriangleIntersectionType;

// Lies in z = 0 with its normal along +z. Its slanted edge is x + y = 1, so the line x = 0.2 is
// inside from y = 0 to y = 0.8.
const TTriangle3d kSource{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};

void ExpectIntersectVector(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-12) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// True when the segment joins a and b, in either direction.
bool SegmentIs(const TSegment3d& s, const TVector3d& a, const TVector3d& b, double tolerance = 1e-12) {
  auto near = [tolerance](const TVector3d& p, const TVector3d& q) { return Vector3dDistance(p, q) <= tolerance; };
  return (near(s.Points[0], a) && near(s.Points[1], b)) || (near(s.Points[0], b) && near(s.Points[1], a));
}

// Where a triangle meets the plane through `origin` with normal `n`: its piece of
// the planes' common line, when its corners lie on both sides.
std::optional<TSegment3d> CutByPlane(const TTriangle3d& t, const TVector3d& origin, const TVector3d& n) {
  // Signed distances scaled by the length of n, which does no harm because just their signs and
  // ratios are used.
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = Vector3dDot(Vector3dSubtract(t.FPoints[i], origin), n);
  TVector3d points[2];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    // Zero counts as the positive side, so differing sides mean the divisor is not zero. Distances
    // -1 and 3 give -1 / (-1 - 3) = 0.25 of the way to the next corner. Going round three corners
    // changes side twice or not at all, so two slots are enough.
    if ((d[i] < 0) != (d[j] < 0)) points[count++] = Vector3dLerp(t.FPoints[i], t.FPoints[j], d[i] / (d[i] - d[j]));
  }
  if (count != 2) return std::nullopt;
  return TSegment3d{{points[0], points[1]}};
}

// The intersection of two triangles in general position, computed independently:
// both cuts lie on the planes' common line, and the intersection is their overlap.
std::optional<TSegment3d> ReferenceIntersection(const TTriangle3d& s, const TTriangle3d& t) {
  const TVector3d ns =
      Vector3dCross(Vector3dSubtract(s.FPoints[1], s.FPoints[0]), Vector3dSubtract(s.FPoints[2], s.FPoints[0]));
  const TVector3d nt =
      Vector3dCross(Vector3dSubtract(t.FPoints[1], t.FPoints[0]), Vector3dSubtract(t.FPoints[2], t.FPoints[0]));
  const auto cutT = CutByPlane(t, s.FPoints[0], ns);
  const auto cutS = CutByPlane(s, t.FPoints[0], nt);
  if (!cutT || !cutS) return std::nullopt;
  // Both cuts lie along this direction, so the dot product with it puts their ends on one scale,
  // whatever its length.
  const TVector3d dir = Vector3dCross(ns, nt);
  auto param = [&dir](const TVector3d& p) { return Vector3dDot(dir, p); };
  double t0 = param(cutT->Points[0]), t1 = param(cutT->Points[1]);
  double s0 = param(cutS->Points[0]), s1 = param(cutS->Points[1]);
  // The larger start and the smaller end bound the overlap: ranges 0 to 3 and 1 to 5 give 1 to 3,
  // while 0 to 1 and 2 to 3 give lo = 2 above hi = 1, no intersection. Equal bounds still yield a
  // segment, of zero length.
  const double lo = std::max(std::min(t0, t1), std::min(s0, s1));
  const double hi = std::min(std::max(t0, t1), std::max(s0, s1));
  if (lo > hi) return std::nullopt;
  // Turns a position on the scale back into a point by interpolating along cutT, whose ends must
  // therefore have different positions.
  auto at = [&](double value) { return Vector3dLerp(cutT->Points[0], cutT->Points[1], (value - t0) / (t1 - t0)); };
  return TSegment3d{{at(lo), at(hi)}};
}

double DistanceToPlane(const TVector3d& p, const TTriangle3d& t) {
  const TVector3d n = t.Normal();
  return std::fabs(Vector3dDot(Vector3dSubtract(p, t.FPoints[0]), n));
}

// Holds the raise setting for a scope, also when an ASSERT returns early or an exception leaves
// it. The destructor passes -1, not the earlier setting, so nested objects do not restore each
// other.
class ScopedTriTriRaise {
public:
  explicit ScopedTriTriRaise(bool on) { SetRaiseOnUnsupportedTriTriSituation(on ? 1 : 0); }
  ~ScopedTriTriRaise() { SetRaiseOnUnsupportedTriTriSituation(-1); }
};
}  // namespace triangle_intersect_test

using triangle_intersect_test::DistanceToPlane;
using triangle_intersect_test::ExpectIntersectVector;
using triangle_intersect_test::kSource;
using triangle_intersect_test::ReferenceIntersection;
using triangle_intersect_test::ScopedTriTriRaise;
using triangle_intersect_test::SegmentIs;
using triangle_intersect_test::TriTriDetail;
using triangle_intersect_test::TriTriType;

TEST(TriangleIntersect, CoplanarSegmentIsClippedToTheSource) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // The segment overshoots the source both ways, so both ends come from clipping: y = 0 at the
  // bottom edge, y = 1 - 0.2 = 0.8 at the slanted one.
  tool.IntersectWithSegment({0.2, -1, 0}, {0.2, 2, 0});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiCoplanar);
  // Once for each of the two non-degenerate edges of the degenerate target.
  ASSERT_EQ(tool.NrIntersectionSegments(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(i), {0.2, 0, 0}, {0.2, 0.8, 0}));
  EXPECT_EQ(tool.SegmentsAsZeroSurface().ToArray(), (std::vector<int>{0, 1}));
  EXPECT_EQ(tool.NrIntersectionPoints(), 0);
}

TEST(TriangleIntersect, CrossingTargetGivesOneSegment) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // The target stands in the plane x = 0.2 and meets z = 0 from y = -0.25 to y = 1.25. That is
  // wider than the source there, so the source sets the ends.
  tool.IntersectWith(TTriangle3d{{{0.2, -1, -1}, {0.2, 2, -1}, {0.2, 0.5, 1}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0.2, 0, 0}, {0.2, 0.8, 0}));
  EXPECT_EQ(tool.NrIntersectionPoints(), 0);
  EXPECT_TRUE(tool.SegmentsAsZeroSurface().IsEmpty());
  // The next intersection replaces the results.
  tool.IntersectWith(TTriangle3d{{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNone);
  EXPECT_EQ(tool.NrIntersectionSegments(), 0);
  EXPECT_THROW((void)tool.GetIntersectionSegment(0), ERangeError);
}

TEST(TriangleIntersect, TouchingAtASourceCornerGivesThatCornerExactly) {
  TTriangleIntersectionTool tool(kSource, 1e-6, TriTriDetail::icdFullCalculation);
  // Exactly the tolerance above the corner still touches it.
  for (const TVector3d corner : {TVector3d{1, 0, 0}, TVector3d{1 + 4e-7, 3e-7, -2e-7}, TVector3d{1, 0, 1e-6}}) {
    // The other two corners are at z = 1, so contact is at the first corner alone. The second case
    // is about 5.4e-7 from (1, 0, 0), inside the tolerance 1e-6.
    tool.IntersectWith(TTriangle3d{{corner, {2, 1, 1}, {2, -1, 1}}});
    EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNotCoplanar);
    EXPECT_EQ(tool.NrIntersectionSegments(), 0);
    ASSERT_EQ(tool.NrIntersectionPoints(), 1);
    // Compared without tolerance: the tool must return the source's own corner, not the nearby
    // target corner.
    EXPECT_EQ(tool.GetIntersectionPoint(0), (TVector3d{1, 0, 0}));
  }
}

TEST(TriangleIntersect, TargetsOnOneSideOrFarAwayDoNotIntersect) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // The lowest corner is at 1e-8, ten times the tolerance, so it counts as above the plane and not
  // as touching.
  tool.IntersectWith(TTriangle3d{{{0.1, 0.1, 0.5}, {0.5, 0.1, 0.2}, {0.1, 0.5, 1e-8}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNone);
  tool.IntersectWith(TTriangle3d{{{0.1, 0.1, -0.5}, {0.5, 0.1, -0.2}, {0.1, 0.5, -1}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNone);
  // This target does cross z = 0, from (3.5, 3) to (3, 4), so comparing sides of the plane cannot
  // rule it out; the cut lies outside the source.
  tool.IntersectWith(TTriangle3d{{{3, 3, -1}, {4, 3, 1}, {3, 4, 0}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNone);
  EXPECT_EQ(tool.NrIntersectionPoints() + tool.NrIntersectionSegments(), 0);
}

TEST(TriangleIntersect, LessDetailStopsEarlyAndProducesNoPoints) {
  TTriangleIntersectionTool yesNo(kSource, 1e-9, TriTriDetail::icdYesNo);
  yesNo.IntersectWith(TTriangle3d{{{0.1, 0.1, 0}, {0.4, 0.1, 0}, {0.1, 0.4, 0}}});
  EXPECT_EQ(yesNo.IntersectionType(), TriTriType::tiCoplanar);
  EXPECT_EQ(yesNo.NrIntersectionSegments() + yesNo.NrIntersectionPoints(), 0);
  TTriangleIntersectionTool type(kSource, 1e-9, TriTriDetail::icdIntersectionType);
  type.IntersectWith(TTriangle3d{{{0.2, -1, -1}, {0.2, 2, -1}, {0.2, 0.5, 1}}});
  EXPECT_EQ(type.IntersectionType(), TriTriType::tiNotCoplanar);
  EXPECT_EQ(type.NrIntersectionSegments() + type.NrIntersectionPoints(), 0);
}

TEST(TriangleIntersect, TargetEdgeInThePlane) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // At the edge's far end x + y = 0.6 is below 1, so it comes back unclipped. The third corner is
  // off the plane, which makes the type tiNotCoplanar.
  tool.IntersectWith(TTriangle3d{{{0.1, 0.1, 0}, {0.5, 0.1, 0}, {0.3, 0.3, 1}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0.1, 0.1, 0}, {0.5, 0.1, 0}));
  // The same edge leaving the source across its edge 2 (x = 0).
  tool.IntersectWith(TTriangle3d{{{-0.5, 0.1, 0}, {0.5, 0.1, 0}, {0, 0.1, 1}}});
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0, 0.1, 0}, {0.5, 0.1, 0}));
}

TEST(TriangleIntersect, CornerInThePlaneWithTheOthersOnBothSides) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // The segment runs from the corner in the plane to where the opposite edge passes z = 0. That
  // edge goes from z = 1 to z = -1, so it passes at its midpoint, (0.35, 0.35).
  tool.IntersectWith(TTriangle3d{{{0.2, 0.2, 0}, {0.6, 0.1, 1}, {0.1, 0.6, -1}}});
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNotCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0.2, 0.2, 0}, {0.35, 0.35, 0}));
  // Only the corner touches.
  tool.IntersectWith(TTriangle3d{{{0.2, 0.2, 0}, {0.6, 0.1, 1}, {0.1, 0.6, 1}}});
  ASSERT_EQ(tool.NrIntersectionPoints(), 1);
  ExpectIntersectVector(tool.GetIntersectionPoint(0), {0.2, 0.2, 0});
}

TEST(TriangleIntersect, CoplanarTargetInsideReportsItsEdges) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  tool.IntersectWith(TTriangle3d{{{0.1, 0.1, 0}, {0.4, 0.1, 0}, {0.1, 0.4, 0}}}, false);
  EXPECT_EQ(tool.IntersectionType(), TriTriType::tiCoplanar);
  ASSERT_EQ(tool.NrIntersectionSegments(), 3);
  EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), {0.1, 0.1, 0}, {0.4, 0.1, 0}));
  EXPECT_TRUE(tool.SegmentsAsZeroSurface().IsEmpty());
  // A strong-zero source marks everything as zero surface.
  tool.SetSourceTriangleIsStrongZero(true);
  tool.IntersectWith(TTriangle3d{{{0.1, 0.1, 0}, {0.4, 0.1, 0}, {0.1, 0.4, 0}}}, false);
  EXPECT_EQ(tool.SegmentsAsZeroSurface().Count(), 3);
}

TEST(TriangleIntersect, AgreesWithAnIndependentComputationInGeneralPosition) {
  std::mt19937 random(20240607);
  std::uniform_real_distribution<double> coordinate(0.0, 1.0);
  auto point = [&] { return TVector3d{coordinate(random), coordinate(random), coordinate(random)}; };
  // Starts without a source; the loop sets one for each compared pair. Reusing one tool also shows
  // whether anything from an earlier pair leaks into the next.
  TTriangleIntersectionTool tool(1e-9, TriTriDetail::icdFullCalculation);
  int compared = 0, crossing = 0;
  for (int n = 0; n < 3000; ++n) {
    const TTriangle3d s{{point(), point(), point()}};
    const TTriangle3d t{{point(), point(), point()}};
    // Keep to general position: no corner near the other's plane, no sliver triangles.
    bool general = true;
    // The margin 1e-4 is far above the tool's 1e-9, so both computations see each corner on the
    // same side although the reference has no tolerance.
    for (int i = 0; i < 3; ++i)
      general = general && DistanceToPlane(t.FPoints[i], s) > 1e-4 && DistanceToPlane(s.FPoints[i], t) > 1e-4;
    // The cross product's length is twice the area, so the limit 1e-3 below means an area of 5e-4.
    const double areaS = Vector3dLength(
        Vector3dCross(Vector3dSubtract(s.FPoints[1], s.FPoints[0]), Vector3dSubtract(s.FPoints[2], s.FPoints[0])));
    if (!general || areaS < 1e-3) continue;
    const auto expected = ReferenceIntersection(s, t);
    if (expected && expected->Length() < 1e-6) continue;
    tool.SetSourceTriangle(s);
    tool.IntersectWith(t);
    ++compared;
    if (!expected) {
      EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNone) << "pair " << n;
      EXPECT_EQ(tool.NrIntersectionSegments() + tool.NrIntersectionPoints(), 0) << "pair " << n;
      continue;
    }
    ++crossing;
    EXPECT_EQ(tool.IntersectionType(), TriTriType::tiNotCoplanar) << "pair " << n;
    ASSERT_EQ(tool.NrIntersectionSegments(), 1) << "pair " << n;
    EXPECT_TRUE(SegmentIs(tool.GetIntersectionSegment(0), expected->Points[0], expected->Points[1], 1e-9))
        << "pair " << n;
  }
  // Without these floors the filters could discard nearly every pair, or leave no crossing ones,
  // and the test would still pass.
  EXPECT_GT(compared, 1000);
  EXPECT_GT(crossing, 100);
}

TEST(TriangleIntersect, ClassifyingPointsAgainstTheSource) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdYesNo);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.5, 0.5, 0}, false), TPointPositionInTriangle::ppitOnBoundary);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 0}, false), TPointPositionInTriangle::ppitInside);
  // One unit above the plane the point is outside; with true as second argument it is inside,
  // because its height is then disregarded.
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 1}, false), TPointPositionInTriangle::ppitOutside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.2, 0.2, 1}, true), TPointPositionInTriangle::ppitInside);
  EXPECT_EQ(tool.ClassifyPointPositionInTriangle({0.8, 0.8, 0}, false), TPointPositionInTriangle::ppitOutside);
  TTriangleIntersectionTool empty(1e-9, TriTriDetail::icdYesNo);
  EXPECT_THROW((void)empty.ClassifyPointPositionInTriangle({0, 0, 0}, false), EInvalidOperation);
}

TEST(TriangleIntersect, ShortSegmentsBecomePointsAndKeepTheirMarks) {
  TTriangleIntersectionTool tool(kSource, 1e-9, TriTriDetail::icdFullCalculation);
  // The length 1e-7 is above the tool's tolerance 1e-9, so the pieces remain segments until the
  // conversion below, whose limit 1e-6 is larger.
  tool.IntersectWithSegment({0.2, 0.2, 0}, {0.2, 0.2 + 1e-7, 0});  // two short segments, zero surface
  tool.IntersectWith(TTriangle3d{{{0.2, -1, -1}, {0.2, 2, -1}, {0.2, 0.5, 1}}});
  ASSERT_EQ(tool.NrIntersectionSegments(), 1);  // a new intersection cleared the old results
  tool.IntersectWithSegment({0.2, 0.2, 0}, {0.2, 0.2 + 1e-7, 0});
  ASSERT_EQ(tool.NrIntersectionSegments(), 2);
  tool.ConvertZeroIntersectionSegmentsToPoints(1e-6);
  EXPECT_EQ(tool.NrIntersectionSegments(), 0);
  ASSERT_EQ(tool.NrIntersectionPoints(), 1);  // both midpoints are the same point
  // The midpoint is 5e-8 from either end, well above the 1e-12 allowed here, so returning an end
  // would fail.
  ExpectIntersectVector(tool.GetIntersectionPoint(0), {0.2, 0.2 + 0.5e-7, 0});
  EXPECT_EQ(tool.PointsAsZeroSurface().ToArray(), (std::vector<int>{0}));
  EXPECT_TRUE(tool.SegmentsAsZeroSurface().IsEmpty());
}

TEST(TriangleIntersect, UnsupportedClippingNamesThePointInTheMessage) {
  ScopedTriTriRaise toggle(true);
  // A source edge shorter than the tolerance: a point near both its ends clips to two vertices.
  const TTriangle3d tiny{{{0, 0, 0}, {1e-6, 0, 0}, {0, 1, 0}}};
  TTriangleIntersectionTool full(tiny, 1e-5, TriTriDetail::icdFullCalculation);
  try {
    // The first corner is 5e-7 from both (0, 0, 0) and (1e-6, 0, 0), well inside the tolerance
    // 1e-5; the others are off the plane.
    full.IntersectWith(TTriangle3d{{{0.5e-6, 0, 0}, {0.5, 0.5, 1}, {0.5, -0.5, 1}}});
    FAIL();
  } catch (const EClippedPoint& e) {
    // The position in the user's settings, three decimals.
    EXPECT_EQ(e.Message(),
              "Unsupported situation, point clips to multiple vertices (" + Vector3dToShortText({0.5e-6, 0, 0}) + ")");
    // The comparison is true when neither spelling occurs, so the check passes when at least one
    // does. Either decimal separator is accepted, and 0.5e-6 rounds to 0.000.
    EXPECT_NE(e.Message().find("0.000; 0.000; 0.000") == std::string::npos &&
                  e.Message().find("0,000; 0,000; 0,000") == std::string::npos,
              true);
  }
  // The raise setting is still on, yet at this level of detail the same geometry gives its type
  // without an exception.
  TTriangleIntersectionTool type(tiny, 1e-5, TriTriDetail::icdIntersectionType);
  type.IntersectWith(TTriangle3d{{{0.5e-6, 0, 0}, {0.5, 0.5, 1}, {0.5, -0.5, 1}}});
  EXPECT_EQ(type.IntersectionType(), TriTriType::tiNotCoplanar);
}

TEST(TriangleIntersect, ExternalFrameAndText) {
  const TTriangleLocalCoordSystem lcs(kSource);
  TTriangleIntersectionTool tool(1e-9, TriTriDetail::icdFullCalculation);
  // The tool refers to the caller's frame instead of copying it, as the address check shows.
  // Declared first, the frame outlives the tool.
  tool.SetSourceTriangle(kSource, &lcs);
  EXPECT_EQ(&tool.LCS(), &lcs);
  tool.IntersectWith(TTriangle3d{{{0.2, -1, -1}, {0.2, 2, -1}, {0.2, 0.5, 1}}});
  EXPECT_EQ(tool.NrIntersectionSegments(), 1);
  const std::string text = tool.AsText();
  // A backward search from position 0 can match at the start alone, so this tests a prefix, which
  // stops where the frame's own numbers begin.
  EXPECT_EQ(
      text.rfind("Points: ((0; 0; 0); (1; 0; 0); (0; 1; 0))\r\nMergePointTolerance: 1E-9\r\n"
                 "IntersectionType: tiNotCoplanar\r\nIntersectionCalculationDetail: icdFullCalculation\r\nLCS: P0: ",
                 0),
      0u)
      << text;
}
