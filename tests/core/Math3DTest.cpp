/*
 * Compares the geometry functions of TMath3D and the quaternion type with values worked out by
 * hand. Results come back as values, as point objects behind a pointer or through reference
 * parameters, and the checks also cover what happens to such a parameter when there is no
 * solution. The tests share only a comparison helper and no state, so they can run in any order.
 */
#include "core/Math3D.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace qvx;

namespace math3d_test {
// The tolerance is absolute and applies to each coordinate by itself; 0 demands equal values.
void ExpectRec(const TQvxPointRec& actual, const TQvxPointRec& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}
}  // namespace math3d_test

using math3d_test::ExpectRec;

TEST(Math3D, ArcCosAndVectorAngleCoverObtuseAngles) {
  EXPECT_NEAR(TMath3D::ArcCos(0.5), std::numbers::pi / 3, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(-0.5), 2 * std::numbers::pi / 3, 1e-15);
  EXPECT_NEAR(TMath3D::ArcCos(0), std::numbers::pi / 2, 1e-15);
  // Rounding can push a computed cosine just beyond 1 or -1. Such input gives exactly 0 or pi,
  // where std::acos would return NaN.
  EXPECT_EQ(TMath3D::ArcCos(1 + 1e-15), 0.0);
  EXPECT_EQ(TMath3D::ArcCos(-1 - 1e-15), std::numbers::pi);
  // The dot product is -1 and the lengths are 1 and sqrt(2), so the cosine is -0.707 and the angle
  // 135 degrees.
  EXPECT_NEAR(TMath3D::VectorAngle(TQvxPoint(1, 0, 0), TQvxPoint(-1, 1, 0)), 3 * std::numbers::pi / 4, 1e-15);
  EXPECT_NEAR(TMath3D::VectorAngle(TQvxPoint(1, 0, 0), TQvxPoint(-2, 0, 0)), std::numbers::pi, 1e-15);
}

TEST(Math3D, InvertMatrixAcceptsMirrorsAndRefusesSingularMatrices) {
  const TMatrix3x3 rm = TMath3D::Fill_Rm(0.3, -1.1);
  const TMatrix3x3 rmi = TMath3D::Fill_Rmi(0.3, -1.1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double product = 0;
      // For the same two angles the matrices are inverses of each other, so the product must be
      // the identity.
      for (int k = 0; k < 3; ++k) product += rm[i][k] * rmi[k][j];
      EXPECT_NEAR(product, i == j ? 1 : 0, 1e-15);
    }
  // The determinant is -2: a negative one, as mirrors have, must not be taken for a singular
  // matrix.
  const TMatrix3x3 mirror = {{{-2, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const TMatrix3x3 inverse = TMath3D::InvertMatrix(mirror);
  EXPECT_EQ(inverse[0][0], -0.5);
  EXPECT_EQ(inverse[1][1], 1);
  // The second row is twice the first, so the determinant is 0 and no inverse exists.
  const TMatrix3x3 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}};
  EXPECT_THROW((void)TMath3D::InvertMatrix(singular), EZeroDivide);
}

TEST(Math3D, Rotations) {
  TQvxPointRec p{1, 0, 0};
  // A quarter turn about z takes the x axis to the y axis, which fixes the direction of positive
  // angles.
  TMath3D::RotateAroundVector({0, 0, 1}, std::numbers::pi / 2, p);
  ExpectRec(p, {0, 1, 0});
  TQvxPoint o(1, 0, 0);
  TMath3D::RotateAroundVector(TQvxPoint(0, 0, 1), std::numbers::pi / 2, o);
  ExpectRec(o.AsQvxPointRec(), {0, 1, 0});
  // Applies to the first vector the rotation that takes the second to the third.
  ExpectRec(TMath3D::TransformVec({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 1, 0});
  // Opposite vectors have a zero cross product and so give no rotation axis; a half turn is still
  // expected.
  ExpectRec(TMath3D::TransformVec({1, 0, 0}, {1, 0, 0}, {-1, 0, 0}), {-1, 0, 0});
  // With equal vectors nothing turns, and the zero tolerance asks for the input back unchanged.
  ExpectRec(TMath3D::TransformVec({3, 4, 5}, {1, 1, 1}, {1, 1, 1}), {3, 4, 5}, 0);
  const TQvxPointRec turned = TMath3D::TransformVec({2, 1, 1}, {2, 1, 1}, {-2, -1, -1});
  ExpectRec(turned, {-2, -1, -1});
  const TQvxPointRec other = TMath3D::TransformVec({0, 3, 4}, {2, 1, 1}, {-2, -1, -1});
  // Many axes allow this half turn, so only the length is checked: sqrt(9 + 16) = 5.
  EXPECT_NEAR(other.Length(), 5, 1e-12);
  // The matrix swaps x and y, so (1, 2, 3) becomes (2, 1, 3).
  const auto r = TMath3D::RotateNormal(TQvxPoint(1, 2, 3), {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}});
  ExpectRec(r->AsQvxPointRec(), {2, 1, 3});
}

TEST(Math3D, QuaternionProductAndScaling) {
  TQuaternion i(1, 0, 0, 0), j(0, 1, 0, 0);
  i.Multiply(j);
  ExpectRec(i.AsQvxPointRec(), {0, 0, 1});  // i ⊗ j = k
  EXPECT_EQ(i.Scalar(), 0);
  TQuaternion q(1, 2, 3, 4);
  q.Multiply(2.0);
  // The scalar part is the last constructor argument: 4 doubled is 8.
  EXPECT_EQ(q.Scalar(), 8);
  EXPECT_EQ(q.X(), 2);
  // 1 + 4 + 9 + 16 = 30, and scaling by 2 doubles the length.
  EXPECT_DOUBLE_EQ(q.Length(), 2 * std::sqrt(30.0));
  q.Normalize();
  EXPECT_DOUBLE_EQ(q.Length(), 1);
  q.Conjugate();
  EXPECT_LT(q.X(), 0);
  TQvxPoint* asPoint = &q;
  asPoint->Multiply(3.0);  // the quaternion's own scaling, also through the base
  EXPECT_NEAR(q.Length(), 3, 1e-15);
}

TEST(Math3D, LinesAndInscribedCircles) {
  // The nines mark the result as unwritten, which shows later whether a call touched it.
  TQvxPointRec res{9, 9, 9};
  // Each line is a point and a direction. The nearest points are (0, 0, 0) and (0, 0, 1), and for
  // lines that don't meet the middle between them is returned.
  EXPECT_TRUE(TMath3D::IntersectionOrClosestPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}, res));
  ExpectRec(res, {0, 0, 0.5});
  EXPECT_TRUE(TMath3D::IntersectionOrClosestPointOnFirstLine({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}, res));
  ExpectRec(res, {0, 0, 0});
  res = {9, 9, 9};
  // Parallel lines have no single nearest point: the call returns false and leaves the result
  // alone.
  EXPECT_FALSE(TMath3D::IntersectionOrClosestPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, res));
  EXPECT_EQ(res, (TQvxPointRec{9, 9, 9}));
  // In the 3-4-5 triangle the area is 6 and half the perimeter is 6, so the radius is 6 / 6 = 1.
  EXPECT_DOUBLE_EQ(TMath3D::InnerRadius({0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 1);
  TQvxPointRec centre;
  double radius = 0;
  TMath3D::InnerCircle({0, 0, 0}, {3, 0, 0}, {0, 4, 0}, centre, radius);
  ExpectRec(centre, {1, 1, 0});
  EXPECT_NEAR(radius, 1, 1e-12);
  EXPECT_DOUBLE_EQ(TMath3D::DistancePointLine({0, 2, 0}, {5, 0, 0}, {1, 0, 0}), 2);
  // A zero direction makes the line a point, and the distance to it is sqrt(25 + 4).
  EXPECT_DOUBLE_EQ(TMath3D::DistancePointLine({0, 2, 0}, {5, 0, 0}, {0, 0, 0}), std::sqrt(29.0));
  EXPECT_FALSE(TMath3D::IsCurved({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  EXPECT_TRUE(TMath3D::IsCurved({0, 0, 0}, {1, 0, 0}, {2, 1e-3, 0}));
}

TEST(Math3D, PointObjects) {
  const TQvxPoint a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(0, 1, 0), e(0, 0, 1);
  ExpectRec(TMath3D::Average(a, b, c)->AsQvxPointRec(), {1, 0, 0});
  ExpectRec(TMath3D::Average(b, c)->AsQvxPointRec(), {1.5, 0, 0});
  ExpectRec(TMath3D::UitProd(b, d)->AsQvxPointRec(), {0, 0, 1});
  ExpectRec(TMath3D::Interpolate(b, c, 0.25)->AsQvxPointRec(), {1.25, 0, 0});
  ExpectRec(TMath3D::Difference(c, b)->AsQvxPointRec(), {1, 0, 0});
  EXPECT_DOUBLE_EQ(TMath3D::Area(a, c, d), 1);
  EXPECT_DOUBLE_EQ(TMath3D::Volume(a, b, d, e), 1.0 / 6);
  TQvxPoint target;
  // The target becomes 2 * b + 3 * d.
  TMath3D::AddPoints(b, d, 2, 3, target);
  ExpectRec(target.AsQvxPointRec(), {2, 3, 0});
  TMath3D::ZeroPoint(target);
  ExpectRec(target.AsQvxPointRec(), {0, 0, 0}, 0);
}

TEST(Math3D, ScreenClippingAndPicking) {
  TRPoint a{-10, 5}, b{20, 5};
  ASSERT_TRUE(TMath3D::ClipLine(a, b, TRect{0, 0, 10, 10}));
  EXPECT_DOUBLE_EQ(a.X, 0);
  EXPECT_DOUBLE_EQ(b.X, 10);
  TRPoint c{20, 5}, d{-10, 5};  // the caller's order is kept
  ASSERT_TRUE(TMath3D::ClipLine(c, d, TRect{0, 0, 10, 10}));
  EXPECT_DOUBLE_EQ(c.X, 10);
  EXPECT_DOUBLE_EQ(d.X, 0);
  // Both ends lie at negative y, outside the rectangle, so nothing is left to draw.
  TRPoint e{0, -5}, f{10, -1};
  EXPECT_FALSE(TMath3D::ClipLine(e, f, TRect{0, 0, 10, 10}));
  TRPoint g{-5, -5}, h{15, 15};
  ASSERT_TRUE(TMath3D::ClipLine(g, h, TRect{0, 0, 10, 10}));
  EXPECT_DOUBLE_EQ(g.X, 0);
  EXPECT_DOUBLE_EQ(g.Y, 0);
  EXPECT_DOUBLE_EQ(h.X, 10);
  EXPECT_DOUBLE_EQ(h.Y, 10);

  double dist = 0;
  EXPECT_TRUE(TMath3D::NearLine({5, 3}, {0, 0}, {10, 0}, dist));
  // The distance may carry a sign for the side of the line, so only its size is compared.
  EXPECT_DOUBLE_EQ(std::fabs(dist), 3);
  EXPECT_FALSE(TMath3D::NearLine({5, 6}, {0, 0}, {10, 0}, dist));
  // The point lies on the extended line but 2 beyond the segment's end, which doesn't count as
  // near.
  EXPECT_FALSE(TMath3D::NearLine({12, 0}, {0, 0}, {10, 0}, dist));
  EXPECT_FALSE(TMath3D::NearLine({1, 1}, {1, 1}, {1, 1}, dist));  // a zero-length segment is never near
  EXPECT_TRUE(TMath3D::NearLine({0, 5}, {0, 0}, {0, 10}, dist));
  // A distance of 8 is still near, 9 is not.
  EXPECT_TRUE(TMath3D::NearPoint({5, 5}, {5, 13}));
  EXPECT_FALSE(TMath3D::NearPoint({5, 5}, {5, 14}));
  // The difference of 4000000000 doesn't fit a 32-bit integer and must raise instead of wrapping
  // round.
  EXPECT_THROW((void)TMath3D::NearPoint({2000000000, 0}, {-2000000000, 0}), EIntOverflow);
  EXPECT_EQ(TMath3D::PointToRpoint({3, -4}).Y, -4);
}
