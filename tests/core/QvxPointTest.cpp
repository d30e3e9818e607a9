/*
 * Pins the numeric rules of the point record TQvxPointRec and its class counterpart TQvxPoint with
 * small hand-computed cases. The tests share no state; each builds its points on the spot and
 * compares them through ExpectPoint or with plain equality. The emphasis is on the edges:
 * tolerance bounds, zero vectors, collapsed triangles, bad indexes and coordinates far from the
 * origin. The last test ties tolerant equality to hashing and shows why a dictionary keyed by
 * points needs more than the hash of one cell.
 */
#include "core/QvxPoint.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "core/Math3D.h"
#include "core/ToleranceDictionary.h"

using namespace qvx;

namespace qvx_point_test {
using PRec = TQvxPointRec;

// The tolerance applies to each axis separately, not to the distance between the points. Passing 0
// demands exact values, which suits inputs that must come back untouched.
void ExpectPoint(const PRec& actual, const PRec& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}
}  // namespace qvx_point_test

using qvx_point_test::ExpectPoint;
using qvx_point_test::PRec;

TEST(QvxPointRec, EqualityBoundIsInclusiveButIdenticalIsStrict) {
  // Differences of exactly the tolerance (3 + 1e-10 is not exactly 1e-10 above 3 in binary).
  EXPECT_TRUE(PRec::Equal({1, 2, 0}, {1, 2, 1e-10}, 1e-10));
  EXPECT_TRUE((PRec{1, 2, 0} == PRec{1, 2, 1e-10}));
  EXPECT_TRUE(PRec::Equal({1, 2, 3}, {1, 2, 3.5}, 0.5));
  EXPECT_FALSE((PRec{1, 2, 3} == PRec{1, 2, 3 + 3e-10}));
  // Here the bound itself is refused: a gap of 1e-10 is not identical, while half of that is.
  EXPECT_FALSE(TQvxPoint(1, 2, 0).IsIdenticalTo(TQvxPoint(1, 2, 1e-10)));
  EXPECT_TRUE(TQvxPoint(1, 2, 3).IsIdenticalTo(TQvxPoint(1, 2, 3 + 0.5e-10)));
  // Tolerance 0: the default relative tolerance.
  EXPECT_TRUE(PRec::Equal({1e6, 0, 0}, {1e6 + 1e-7, 0, 0}, 0));
  // The default bound grows with the values. At 1e6 a gap of 1e-7 is 1e-13 of the value and
  // passes; 1e-5 is 1e-11 of it and fails.
  EXPECT_FALSE(PRec::Equal({1e6, 0, 0}, {1e6 + 1e-5, 0, 0}, 0));
}

TEST(QvxPointRec, LengthsAndNormalising) {
  // A vector this short keeps its value instead of being scaled up to length 1, where its
  // direction would be mostly rounding noise. The zero vector likewise stays zero, with no
  // division by its length.
  PRec tiny{0, 0, 1e-11};
  tiny.Normalize();
  ExpectPoint(tiny, {0, 0, 1e-11}, 0);
  PRec v{3, 0, 4};
  v.Normalize();
  ExpectPoint(v, {0.6, 0, 0.8});
  ExpectPoint(PRec::Zero().Normalized(), PRec::Zero(), 0);
  PRec w{3, 0, 4};
  // The length of (3, 0, 4) is 5, so asking for 10 doubles each coordinate.
  w.SetLength(10);
  ExpectPoint(w, {6, 0, 8});
  TQvxPoint o(3, 0, 4);
  o.SetVectorLength(5);
  EXPECT_DOUBLE_EQ(o.X(), 3);
  o.Normalize();
  EXPECT_DOUBLE_EQ(o.VectorLength(), 1);
}

TEST(QvxPointRec, AnglesIncludingDegenerateVectors) {
  struct Case {
    PRec a, b;
    double angle;
  } cases[] = {
      {{1, 0, 0}, {2, 0, 0}, 0},
      {{1, 0, 0}, {-1, 0, 0}, std::numbers::pi},
      {{1, 0, 0}, {0, 1, 0}, std::numbers::pi / 2},
      {{1, 0, 0}, {-1, 1, 0}, 3 * std::numbers::pi / 4},
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{0, 0, 0}, {1, 0, 0}, 0},
  };
  // A zero vector has no direction, yet the angle must come out as 0 and not as NaN, whether one
  // or both vectors are zero.
  for (const auto& c : cases) EXPECT_NEAR(PRec::Angle(c.a, c.b), c.angle, 1e-12);
}

TEST(QvxPointRec, TriangleNormalOrientationAndFallbacks) {
  // These corners run counterclockwise seen from +Z, and the normal points to -Z, opposite to the
  // right-handed cross product of (b - a) and (c - a). Code that depends on the facing must keep
  // this sign.
  ExpectPoint(PRec::TriNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 0, -1});
  // Two equal corners span no plane; the fallback is the unit Z vector, so callers still get a
  // usable direction.
  ExpectPoint(PRec::TriNormal({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 1});
  EXPECT_DOUBLE_EQ(PRec::TriArea({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), 2);
  EXPECT_DOUBLE_EQ(PRec::Volume({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0 / 6);
  // Swapping two corners reverses the orientation, but the volume stays positive.
  EXPECT_DOUBLE_EQ(PRec::Volume({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}), 1.0 / 6);
}

// Georeferenced meshes lie far from the origin: a 10 cm element at map
// coordinates keeps its volume (products of absolute coordinates would cancel
// to a value many times too large).
TEST(QvxPointRec, VolumeOfASmallTetrahedronFarFromTheOrigin) {
  const PRec base{512345.25, 5412345.5, 120.0};
  const double volume = PRec::Volume(base, base + PRec{0.1, 0, 0}, base + PRec{0, 0.1, 0}, base + PRec{0, 0, 0.1});
  // Doubles near 5.4e6 are about 9e-10 apart, so the 0.1 edges are already slightly rounded. On a
  // volume of about 1.67e-4 that costs less than 1e-12, which is the room given here.
  EXPECT_NEAR(volume, 0.1 * 0.1 * 0.1 / 6, 1e-12);
}

TEST(QvxPointRec, PointInTriangleByAreas) {
  const PRec a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  EXPECT_TRUE(PRec::PointInTri(a, b, c, {1.0 / 3, 1.0 / 3, 0}));
  EXPECT_FALSE(PRec::PointInTri(a, b, c, {1.0 / 3, 1.0 / 3, 1}));
  // With (1, 1, 0) the three sub-triangles have area 0.5 each, 1.5 together against 0.5 for the
  // whole triangle, so the point lies outside.
  EXPECT_FALSE(PRec::PointInTri(a, b, c, {1, 1, 0}));
}

TEST(QvxPointRec, LineCrossesTriangleWithAndWithoutCulling) {
  const PRec a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  PRec cross;
  EXPECT_TRUE(PRec::TriCross(a, b, c, {0.2, 0.2, 1}, {0, 0, -1}, cross, false, 1e-12));
  ExpectPoint(cross, {0.2, 0.2, 0});
  EXPECT_TRUE(PRec::TriCross(a, b, c, {0.2, 0.2, 1}, {0, 0, -1}, cross, true, 1e-12));
  ExpectPoint(cross, {0.2, 0.2, 0});
  // Overwrites the earlier result, so the next check proves that the call wrote the point itself.
  // The direction now leads away from the triangle and still hits: the line extends both ways.
  cross = PRec{9, 9, 9};
  EXPECT_TRUE(PRec::TriCross(a, b, c, {0.2, 0.2, 1}, {0, 0, 1}, cross, false, 1e-12));
  ExpectPoint(cross, {0.2, 0.2, 0});
  // With culling on, the same line is refused because of its direction alone.
  EXPECT_FALSE(PRec::TriCross(a, b, c, {0.2, 0.2, 1}, {0, 0, 1}, cross, true, 1e-12));
  EXPECT_FALSE(PRec::TriCross(a, b, c, {2, 2, 1}, {0, 0, -1}, cross, false, 1e-12));
  // A line in the triangle's plane, and a degenerate triangle: no crossing.
  EXPECT_FALSE(PRec::TriCross(a, b, c, {-1, 0.2, 0}, {1, 0, 0}, cross, false, 1e-12));
  EXPECT_FALSE(PRec::TriCross(a, a, a, {0, 0, 1}, {0, 0, -1}, cross, false, 1e-12));
}

TEST(QvxPointRec, EntryAndExitClassification) {
  const PRec a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  PRec cross;
  struct Case {
    PRec start;
    bool flip;
    TIntersectionType expected;
  } cases[] = {
      {{0.2, 0.2, 1}, false, TIntersectionType::itEntry},      {{0.2, 0.2, -1}, false, TIntersectionType::itExit},
      {{0.2, 0.2, 0}, false, TIntersectionType::itExit},       {{0.2, 0.2, 1}, true, TIntersectionType::itExit},
      {{0.2, 0.2, -1}, true, TIntersectionType::itEntry},      {{0.2, 0.2, 0}, true, TIntersectionType::itEntry},
      {{5, 5, 1}, false, TIntersectionType::itNoIntersection},
  };
  // A start exactly on the plane counts like one beyond it: exit, or entry when flipped. Flipping
  // swaps entry and exit.
  for (const auto& k : cases)
    EXPECT_EQ(PRec::TriCrossGeneral(a, b, c, k.start, {0, 0, -1}, cross, k.flip, 1e-9), k.expected)
        << k.start.ToString() << " flip " << k.flip;
  EXPECT_EQ(PRec::TriCross(a, b, c, {0.2, 0.2, 1}, {0, 0, -1}, false, 1e-9), TIntersectionType::itEntry);
}

TEST(QvxPointRec, PerpendicularVectors) {
  ExpectPoint(PRec{0, 0, 5}.Perp3D(), {0, 1, 0});
  // The result has length 1 whatever the input length, and both axis directions must give a
  // non-zero vector.
  ExpectPoint(PRec{1, 0, 0}.Perp3D(), {0, -1, 0});
  // A quarter turn counterclockwise in XY: Z is dropped and the length is not normalised.
  ExpectPoint(PRec{1, 2, 3}.Perp2D(), {-2, 1, 0});
}

TEST(QvxPointRec, CreateFromDataAndCoordinatesByIndex) {
  const std::vector<double> data{1, 2, 3, 4, 5, 6};
  int offset = 3;
  ExpectPoint(PRec::Create(data, offset), {4, 5, 6});
  // The offset moves past the three values read, so successive calls walk through the array. A
  // call that throws leaves it where it was.
  EXPECT_EQ(offset, 6);
  EXPECT_THROW(PRec::Create(data, offset), EArgumentOutOfRangeException);
  EXPECT_EQ(offset, 6);
  int negative = -1;
  EXPECT_THROW(PRec::Create(data, negative), EArgumentOutOfRangeException);

  PRec p{1, 2, 3};
  EXPECT_EQ(p.GetCoordinate(2), 3);
  try {
    (void)p.GetCoordinate(3);
    // FAIL returns from the test, so the setter checks below run only if the getter threw.
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Invalid index 3 for TQvxPointRec. Must be 0 to 2.");
  }
  p.SetCoordinate(0, 7);
  EXPECT_EQ(p.Xi(), 7);
  try {
    p.SetCoordinate(-1, 0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Out of boundary index: -1 should be [0:2]");
  }
}

TEST(QvxPointRec, TextIsInvariant) {
  EXPECT_EQ(PRec(1.5, -2, 1.0 / 3).ToString(), "(1.5000, -2.0000, 0.3333)");
  EXPECT_EQ(TQvxPoint(0.125, 0, 0).AsString(), "(0.1250, 0.0000, 0.0000)");
  EXPECT_EQ(static_cast<std::string>(PRec(1, 2, 3)), "(1.0000, 2.0000, 3.0000)");
}

TEST(QvxPoint, CloneOfAQuaternionIsAPlainPoint) {
  const TQuaternion q(1, 2, 3, 4);
  const auto clone = q.Clone();
  EXPECT_EQ(clone->ClassName(), "TQvxPoint");
  // Only X, Y and Z survive the copy; the fourth component is lost.
  EXPECT_EQ(clone->AsQvxPointRec(), (PRec{1, 2, 3}));
  EXPECT_EQ(PRec::Create(static_cast<const TQvxPoint*>(nullptr)), PRec::Zero());
}

TEST(QvxPointRec, LineTriangleBarycentricCrossing) {
  const PRec v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  const auto hit = IntersectLineWithTriangle({0.25, 0.5, 2}, {0, 0, -1}, v0, v1, v2);
  ASSERT_TRUE(hit.HasValue());
  // The hit holds the two barycentric weights and then the line parameter: from z = 2 with
  // direction -1 the plane is reached at 2. The weights belong to v1 and v2, giving 0.25 * v1 +
  // 0.5 * v2 here.
  ExpectPoint(hit.GetValue(), {0.25, 0.5, 2});
  ExpectPoint(PointFromBarycentric(hit.GetValue(), v0, v1, v2), {0.25, 0.5, 0});
  // Behind the origin counts; the edges count within 1e-10; outside and parallel lines do not.
  EXPECT_TRUE(IntersectLineWithTriangle({0.25, 0.5, -2}, {0, 0, -1}, v0, v1, v2).HasValue());
  EXPECT_TRUE(IntersectLineWithTriangle({1 + 0.5e-10, 0, 1}, {0, 0, -1}, v0, v1, v2).HasValue());
  // The weights add up to 1.2, beyond the edge opposite v0.
  EXPECT_FALSE(IntersectLineWithTriangle({0.6, 0.6, 1}, {0, 0, -1}, v0, v1, v2).HasValue());
  EXPECT_FALSE(IntersectLineWithTriangle({0.2, 0.2, 1}, {1, 0, 0}, v0, v1, v2).HasValue());
}

TEST(QvxPointRec, HashWithToleranceSplitsNeighboursThatTheDictionaryJoins) {
  // Equal within the tolerance, but on both sides of a multiple of it.
  const PRec a{0.99e-5, 1, 1}, b{1.01e-5, 1, 1};
  EXPECT_TRUE(PRec::Equal(a, b, 1e-5));
  // In units of the tolerance the X values are 0.99 and 1.01, which fall into cells 0 and 1.
  EXPECT_NE(PointHashWithTolerance(a, 1e-5), PointHashWithTolerance(b, 1e-5));
  // Same cell, same hash; and the sign of a zero cell does not matter.
  EXPECT_EQ(PointHashWithTolerance({1.2e-5, 1, 1}, 1e-5), PointHashWithTolerance({1.7e-5, 1, 1}, 1e-5));
  // The quotients -0.3 and 0.3 both land in the zero cell, one of them possibly as negative zero.
  EXPECT_EQ(PointHashWithTolerance({-0.3e-5, 1, 1}, 1e-5), PointHashWithTolerance({0.3e-5, 1, 1}, 1e-5));
  // Values whose quotient leaves the 64-bit range hash without failing.
  (void)PointHashWithTolerance({1e300, NAN, INFINITY}, 1e-10);

  TPointDictionary<int> points(1e-5);
  points.Add(a, 1);
  int value = 0;
  EXPECT_TRUE(points.TryGetValue(b, value));
  EXPECT_EQ(value, 1);
  // A neighbour within the tolerance is a duplicate key, even though its own hash differs.
  EXPECT_THROW(points.Add(b, 2), EListError);
  EXPECT_EQ(points.IndexOf(PRec{1, 1, 1}), -1);
}
