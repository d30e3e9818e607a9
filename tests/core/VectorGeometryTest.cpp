/*
 * Checks the double-precision geometry helpers against results that can be worked out by hand,
 * with much of the weight on degenerate input: zero vectors, collapsed triangles, singular
 * matrices, parallel lines and lines without length. Results that involve rounding are compared
 * within a small tolerance, and those that binary arithmetic represents exactly are compared with
 * none. Several functions return their result through an argument or change it in place, so the
 * tests copy the input where they still need it.
 */
#include "core/VectorGeometryDouble.h"

#include <gtest/gtest.h>

#include <numbers>

#include "runtime/Exceptions.h"
#include "runtime/FormatSettings.h"

using namespace qvx;

namespace vector_geometry_test {
// A tolerance of 0 demands exact equality. Components are checked one by one, so a failure names
// the one that is off.
void ExpectVec3(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-12) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
}  // namespace vector_geometry_test

using vector_geometry_test::ExpectVec3;

TEST(VectorGeometry, AngleKeepsPrecisionNearParallelAndReachesPi) {
  // The cosine of this angle is about 1 - 5e-19, which rounds to 1 in a double, so an arccosine of
  // the dot product would give 0 instead of 1e-9.
  EXPECT_NEAR(Vector3dAngle({1, 0, 0}, {1, 1e-9, 0}), 1e-9, 1e-20);
  EXPECT_DOUBLE_EQ(Vector3dAngle({1, 0, 0}, {-1, 0, 0}), std::numbers::pi);
  EXPECT_NEAR(Vector3dAngle({1, 0, 0}, {-1, 1e-9, 0}), std::numbers::pi - 1e-9, 1e-15);
  EXPECT_NEAR(Vector3dAngle({1, 0, 0}, {1, 1, 0}), std::numbers::pi / 4, 1e-15);
  EXPECT_EQ(Vector3dAngle({0, 0, 0}, {1, 0, 0}), 0.0);
  // Rounding can push a cosine slightly past 1, where std::acos returns NaN; clamping brings it
  // back to the end of the range.
  EXPECT_EQ(ArcCosClamped(1 + 1e-13), 0.0);
  EXPECT_EQ(ArcCosClamped(-1 - 1e-13), std::numbers::pi);
  EXPECT_EQ(ArcSinClamped(2.0), std::numbers::pi / 2);
}

TEST(VectorGeometry, PerpendicularAvoidsTheZAxis) {
  // A vector along Z gets Y as its perpendicular. For the X axis the result (0, -1, 0) equals the
  // cross product with Z, which would vanish for a vector parallel to Z.
  ExpectVec3(Vector3dPerpendicular({0, 0, 5}), {0, 1, 0});
  ExpectVec3(Vector3dPerpendicular({1, 0, 0}), {0, -1, 0});
  const TVector3d p = Vector3dPerpendicular({0.01, 0, 1});  // within 0.9° of Z
  EXPECT_NEAR(Vector3dDot(p, {0.01, 0, 1}), 0, 1e-12);
  EXPECT_NEAR(Vector3dLength(p), 1, 1e-12);
}

TEST(VectorGeometry, TriangleNormalFallbacks) {
  ExpectVec3(TTriangle3d{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}.Normal(), {0, 0, 1});
  const double s = std::sqrt(14.0);
  // Three equal corners define no plane, so a fixed unit direction comes back: (1, 2, 3) divided
  // by the root of 1 + 4 + 9 = 14.
  ExpectVec3(TTriangle3d{{{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}}.Normal(), {1 / s, 2 / s, 3 / s});
  // Collinear corners leave the normal open. Only unit length and a right angle to the line, here
  // the X axis, are required.
  const TVector3d n = TTriangle3d{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}.Normal();
  EXPECT_NEAR(Vector3dLength(n), 1, 1e-12);
  EXPECT_NEAR(n[0], 0, 1e-12);
  const TVector3d m = TTriangle3d{{{0, 0, 0}, {0, 0, 0}, {0, 0, 3}}}.Normal();
  EXPECT_NEAR(Vector3dLength(m), 1, 1e-12);
  EXPECT_NEAR(m[2], 0, 1e-12);
}

TEST(VectorGeometry, TriangleEdgesAndSegments) {
  const TTriangle3d t{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  // Edge 2 closes the triangle, running from the last corner back to the first.
  const TSegment3d e = t.GetEdge(2);
  ExpectVec3(e.Points[0], {0, 1, 0}, 0);
  ExpectVec3(e.Points[1], {0, 0, 0}, 0);
  try {
    (void)t.GetEdge(3);
    FAIL();
  } catch (const Exception& ex) {
    EXPECT_EQ(ex.Message(), "Cannot return triangle edge 3");
  }
  TSegment3d s = TSegment3d::Create({0, 0, 0}, {3, 4, 12});
  EXPECT_DOUBLE_EQ(s.Length(), 13);
  EXPECT_DOUBLE_EQ(s.LengthXY(), 5);
  EXPECT_DOUBLE_EQ(s.GetDelta(2), 12);
  EXPECT_THROW((void)s.GetDelta(3), ERangeError);
  s.Translate({1, 1, 1});
  // Both ends move by (1, 1, 1), taking the midpoint from (1.5, 2, 6) to (2.5, 3, 7).
  ExpectVec3(s.MidPoint(), {2.5, 3, 7}, 0);
}

TEST(VectorGeometry, InvertMatrix4dAndSingularFallback) {
  TMatrix4d zeroRow = IdentityMatrix4d;
  // A zero row makes the determinant 0. Inversion then neither raises nor keeps the input but
  // leaves the identity matrix.
  zeroRow[1] = {0, 0, 0, 0};
  InvertMatrix4d(zeroRow);
  EXPECT_EQ(zeroRow, IdentityMatrix4d);

  const TMatrix4d m = Matrix4dMultiply(RotationMatrixAroundAxis({1, 2, 3}, 0.7), TranslationMatrix({4, -5, 6}));
  TMatrix4d inv = m;
  InvertMatrix4d(inv);
  const TMatrix4d product = Matrix4dMultiply(m, inv);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product[i][j], i == j ? 1 : 0, 1e-12);
  // A mirror (negative determinant) inverts as well.
  TMatrix4d mirror = IdentityMatrix4d;
  // The determinant is now -1, so a singularity check that looked at its sign instead of its size
  // would reject this matrix. A mirror is its own inverse.
  mirror[0][0] = -1;
  TMatrix4d mirrorInv = mirror;
  InvertMatrix4d(mirrorInv);
  EXPECT_EQ(mirrorInv, mirror);
}

TEST(VectorGeometry, LineDistancesAndClosestPoints) {
  double S, T;
  // The first line is the X axis and the second runs along Y at x = 0, z = 1. They come closest at
  // (0, 0, 0) and (0, 0, 1), the latter one step before the second line's start, so T is -1: the
  // parameters are not limited to 0..1.
  EXPECT_DOUBLE_EQ(ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 2, 1}, S, T), 1);
  EXPECT_DOUBLE_EQ(S, 0);
  EXPECT_DOUBLE_EQ(T, -1);
  // Parallel lines.
  EXPECT_DOUBLE_EQ(ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, S, T), 1);
  // The two line points differ only in Z, so in the XY plane they give no direction and 1e30 is
  // returned as the distance.
  EXPECT_EQ(DistancePointToLineXY({1, 1, 0}, {2, 2, 0}, {2, 2, 5}), 1e30);
  EXPECT_DOUBLE_EQ(DistancePointToLineXY({1, 1, 0}, {0, 0, 0}, {2, 0, 0}), 1);
  double t;
  EXPECT_DOUBLE_EQ(DistancePointToLineXYWithParameter({1, 1, 0}, {0, 0, 0}, {2, 0, 0}, t), 1);
  EXPECT_DOUBLE_EQ(t, 0.5);
  // The foot of the perpendicular would lie at 1.5 times the segment. The parameter is held at 1,
  // so the distance runs from (3, 1) to the end (2, 0).
  EXPECT_DOUBLE_EQ(DistancePointToSegment3d({3, 1, 0}, {0, 0, 0}, {2, 0, 0}, t), std::sqrt(2.0));
  EXPECT_EQ(t, 1);
  // Equal line points turn the line into that point: the offset (2, 3, -1) gives 4 + 9 + 1 = 14
  // under the root, and the parameter is 0.
  EXPECT_DOUBLE_EQ(DistancePointToLine3d({3, 4, 0}, {1, 1, 1}, {1, 1, 1}, t), std::sqrt(14.0));
  EXPECT_EQ(t, 0);
  // The infinite line, beyond its defining points too; a line shorter than 1e-6 is its start point.
  EXPECT_DOUBLE_EQ(DistanceToLine({5, 3, 4}, {0, 0, 0}, {2, 0, 0}), 5);
  EXPECT_DOUBLE_EQ(DistanceToLine({1, 1, 0}, {0, 0, 0}, {2, 2, 0}), 0);
  EXPECT_DOUBLE_EQ(DistanceToLine({3, 4, 1}, {0, 0, 1}, {1e-7, 0, 1}), 5);
  EXPECT_TRUE(IsPointOnSegment3d({1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1e-12));
  EXPECT_FALSE(IsPointOnSegment3d({3, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1e-12));
  EXPECT_TRUE(IsPointNearSegment3d({1, 1e-7, 0}, {0, 0, 0}, {2, 0, 0}, 1e-6));
  EXPECT_TRUE(IsSegmentOnSegment3d({0.5, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}));
  EXPECT_FALSE(IsSegmentOnSegment3d({2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}));  // touches at the end only
  // The array starts with an unrelated point to show that a hit replaces the contents and, further
  // down, that a miss empties them.
  TVector3dArray points{{9, 9, 9}};
  EXPECT_TRUE(IntersectLinesXY({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, points, 1e-12));
  ASSERT_EQ(points.size(), 1u);
  ExpectVec3(points[0], {1, 1, 0});
  EXPECT_FALSE(IntersectLinesXY({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, points, 1e-12));
  EXPECT_TRUE(points.empty());
}

TEST(VectorGeometry, PlanesAndPlaneToPlaneMatrix) {
  // The expected 3 fixes the order of the arguments: the point (0, 0, 5) comes first and the
  // normal (0, 0, 2) second. The normal's length does not scale the distance, which is 8 - 5 = 3.
  const TVector4d plane = PlaneFromNormalAndPoint({0, 0, 5}, {0, 0, 2});
  EXPECT_DOUBLE_EQ(SignedDistanceToPlane({1, 1, 8}, plane), 3);
  // A plane is (normal, d) with normal·p + d = 0, so d = -5 means z = 5 and the matrix has to move
  // points up by 5.
  const TMatrix4d m = PlaneToPlaneMatrix({0, 0, 1, 0}, {0, 0, 1, -5});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], TranslationMatrix({0, 0, 5})[i][j], 1e-12);
  // Tilted: a point of the first plane lands on the second.
  const double c = std::sqrt(0.5);
  const TMatrix4d tilt = PlaneToPlaneMatrix({0, 0, 1, 0}, {c, 0, c, -2});
  const TVector3d p = TransformPointByMatrix({3, 4, 0}, tilt);
  EXPECT_NEAR(SignedDistanceToPlane(p, {c, 0, c, -2}), 0, 1e-12);
}

TEST(VectorGeometry, RotationsAreRightHanded) {
  ExpectVec3(TransformPointByMatrix({1, 0, 0}, RotationMatrixZ(std::numbers::pi / 2)), {0, 1, 0});
  ExpectVec3(TransformPointByMatrix({0, 1, 0}, RotationMatrixX(std::numbers::pi / 2)), {0, 0, 1});
  // The axis need not have unit length: 7 along Z turns a point just as 1 would.
  ExpectVec3(TransformPointByMatrix({1, 0, 0}, RotationMatrixAroundAxis({0, 0, 7}, std::numbers::pi / 2)), {0, 1, 0});
}

TEST(VectorGeometry, SymmetricEigenDecomposition) {
  // Eigenvalues come back in ascending order, whatever their order on the diagonal.
  const TVector3d d = SymmetricEigenvalues({{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}}}, 1e-12);
  ExpectVec3(d, {1, 2, 3}, 0);
  const TMatrix3d ones = {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  const TVector3d e = SymmetricEigenvalues(ones, 1e-12);
  ExpectVec3(e, {0, 0, 3}, 1e-12);
  const TMatrix3d m = {{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}};
  const TVector3d l = SymmetricEigenvalues(m, 1e-12);
  ExpectVec3(l, {1, 3, 5}, 1e-12);
  // The eigenvalues passed in belong to this same matrix, and row k of the result is the
  // eigenvector for l[k].
  const TMatrix3d v = SymmetricEigenvectors(m, l);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Vector3dLength(v[k]), 1, 1e-12);
    const TVector3d mv = Vector3dTimesMatrix3d(v[k], m);  // symmetric: row or column product alike
    ExpectVec3(mv, Vector3dScale(v[k], l[k]), 1e-9);
  }
  // A zero matrix gives zero vectors.
  const TMatrix3d zero{};
  // With no direction to pick, the vectors stay zero instead of becoming NaN by normalizing.
  EXPECT_EQ(SymmetricEigenvectors(zero, {0, 0, 0})[0], (TVector3d{0, 0, 0}));
}

TEST(VectorGeometry, AxisAlignedBoxes) {
  // A new box holds impossible bounds, so the first Expand makes it exactly that point.
  TDoubleAABB box;
  EXPECT_TRUE(box.IsInitializedAsImpossible(0));
  box.Expand(TVector3d{0, 0, 0});
  EXPECT_FALSE(box.IsInitializedAsImpossible(0));
  box.Expand(TVector3d{2, 2, 2});
  EXPECT_TRUE(box.IsPointInside({2 + 1e-13, 1, 1}, 1e-12));
  EXPECT_FALSE(box.IsPointInside({2.1, 1, 1}, 1e-12));
  EXPECT_DOUBLE_EQ(box.BoxTotalSurfaceArea(), 24);
  // Scaling keeps the centre (1, 1, 1) and doubles the half size from 1 to 2, giving -1 to 3.
  // ScaleAbsolute(1) below instead moves the faces outward by 1.
  box.Scale(2);
  ExpectVec3(box.min, {-1, -1, -1}, 0);
  ExpectVec3(box.max, {3, 3, 3}, 0);
  TDoubleAABB inner;
  inner.Expand(TVector3d{0, 0, 0});
  EXPECT_TRUE(box.Contains(inner, 0));
  box.ScaleAbsolute(1);
  EXPECT_EQ(box.ToString(), "min: (-2.00; -2.00; -2.00) max: (4.00; 4.00; 4.00)");
}

TEST(VectorGeometry, TextForms) {
  // The long form prints up to 17 significant digits, enough to read the same double back, which
  // is why 0.1 shows its rounding.
  EXPECT_EQ(Vector3dToTextEnglish({0.1, -2, 0}), "(0.10000000000000001; -2; 0)");
  TFormatSettings german;
  // Components are separated by semicolons, so a decimal comma cannot be mistaken for a separator.
  german.DecimalSeparator = ",";
  german.ThousandSeparator = ".";
  EXPECT_EQ(Vector3dToTextWithSettings({1.5, 0, 0}, german), "(1,5; 0; 0)");
  EXPECT_EQ(Vector3dToShortTextWithSettings({1.23456, 0, -1}, german), "(1,235; 0,000; -1,000)");
  EXPECT_EQ(Vector2dToShortTextWithSettings({1, 2}, TFormatSettings{}), "(1.000; 2.000)");
}
