/*
 * Does quaternion arithmetic, vector geometry, matrix inversion, and clipping and picking on the
 * screen. Most routines on point objects copy their arguments into records, calculate there and
 * wrap the result in a new object. Turning about an axis goes through one quaternion product for
 * objects and records alike, and the two intersection routines share one solver for the line
 * parameters. Nothing is remembered between calls. Failure shows as a false result, as outputs
 * left alone or as an exception.
 */
#include "core/Math3D.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"

namespace qvx {

// ---- TQuaternion -----------------------------------------------------------------------------------------------

double TQuaternion::Length() const { return std::sqrt(FX * FX + FY * FY + FZ * FZ + FScalar * FScalar); }

// The scalar part stays. For a unit quaternion the conjugate is the inverse, which
// RotateAroundVector relies on.
void TQuaternion::Conjugate() { SetPoint(-FX, -FY, -FZ); }

void TQuaternion::Normalize() {
  // Taken once, before any part changes: a length measured after SetPoint would mix scaled and
  // unscaled parts.
  const double l = Length();
  SetPoint(FX / l, FY / l, FZ / l);
  FScalar /= l;
}

void TQuaternion::Multiply(double Factor) {
  TQvxPoint::Multiply(Factor);
  FScalar *= Factor;
}

void TQuaternion::MultiplyBy(double bx, double by, double bz, double bs) {
  // The left operand is copied and the right one arrives by value, so a quaternion can be
  // multiplied by itself. The order of the operands matters: (1,0,0,0) times (0,1,0,0) gives z =
  // 1, the reverse gives z = -1.
  const double ax = FX, ay = FY, az = FZ, as = FScalar;
  const double x = as * bx + ax * bs + ay * bz - az * by;
  const double y = as * by - ax * bz + ay * bs + az * bx;
  const double z = as * bz + ax * by - ay * bx + az * bs;
  FScalar = as * bs - ax * bx - ay * by - az * bz;
  SetPoint(x, y, z);
}

void TQuaternion::Multiply(const TQuaternion& AQuaternion) {
  MultiplyBy(AQuaternion.X(), AQuaternion.Y(), AQuaternion.Z(), AQuaternion.Scalar());
}

void TQuaternion::Multiply(const TQvxPoint& APoint) { MultiplyBy(APoint.X(), APoint.Y(), APoint.Z(), 0.0); }

void TQuaternion::Multiply(const TQvxPointRec& APoint) { MultiplyBy(APoint.X, APoint.Y, APoint.Z, 0.0); }

// ---- TMath3D: point objects ------------------------------------------------------------------------------------

namespace math3d_detail {
TQvxPointRec Rec(const TQvxPoint& P) { return P.AsQvxPointRec(); }
std::unique_ptr<TQvxPoint> New(const TQvxPointRec& P) { return std::make_unique<TQvxPoint>(P); }
}  // namespace math3d_detail

double TMath3D::Distance(const TQvxPoint& P1, const TQvxPoint& P2) {
  return TQvxPointRec::Distance(math3d_detail::Rec(P1), math3d_detail::Rec(P2));
}

double TMath3D::Distance(const TQvxPoint& Point, const TQvxPoint& LineOffset, const TQvxPoint& LineVector) {
  return DistancePointLine(math3d_detail::Rec(Point), math3d_detail::Rec(LineOffset), math3d_detail::Rec(LineVector));
}

double TMath3D::InProd(const TQvxPoint& P1, const TQvxPoint& P2) {
  return TQvxPointRec::Dot(math3d_detail::Rec(P1), math3d_detail::Rec(P2));
}

std::unique_ptr<TQvxPoint> TMath3D::UitProd(const TQvxPoint& V1, const TQvxPoint& V2) {
  const TQvxPointRec c = TQvxPointRec::Cross(math3d_detail::Rec(V1), math3d_detail::Rec(V2));
  const double l = c.Length();
  // Callers must pass vectors that are not parallel; a zero cross product gives NaN components.
  return math3d_detail::New({c.X / l, c.Y / l, c.Z / l});
}

double TMath3D::VectorLength(const TQvxPoint& V) { return V.VectorLength(); }

double TMath3D::VectorAngle(const TQvxPoint& V1, const TQvxPoint& V2) {
  // Rounding can push the quotient of two parallel vectors just past 1, which ArcCos clamps.
  return ArcCos(InProd(V1, V2) / (V1.VectorLength() * V2.VectorLength()));
}

std::unique_ptr<TQvxPoint> TMath3D::Average(const TQvxPoint& P1, const TQvxPoint& P2) {
  return math3d_detail::New(0.5 * (math3d_detail::Rec(P1) + math3d_detail::Rec(P2)));
}

std::unique_ptr<TQvxPoint> TMath3D::Average(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3) {
  return math3d_detail::New(0.3333333333333333 *
                            (math3d_detail::Rec(P1) + math3d_detail::Rec(P2) + math3d_detail::Rec(P3)));
}

std::unique_ptr<TQvxPoint> TMath3D::Sum(const TQvxPoint& P1, const TQvxPoint& P2) {
  return math3d_detail::New(math3d_detail::Rec(P1) + math3d_detail::Rec(P2));
}

std::unique_ptr<TQvxPoint> TMath3D::Difference(const TQvxPoint& P1, const TQvxPoint& P2) {
  return math3d_detail::New(math3d_detail::Rec(P1) - math3d_detail::Rec(P2));
}

std::unique_ptr<TQvxPoint> TMath3D::Interpolate(const TQvxPoint& P1, const TQvxPoint& P2, double Fraction) {
  // A fraction of 0 gives P1, and one outside 0..1 extrapolates. Between X = 2 and X = 10, a
  // fraction of 0.25 gives 4.
  return math3d_detail::New(math3d_detail::Rec(P1) + Fraction * (math3d_detail::Rec(P2) - math3d_detail::Rec(P1)));
}

void TMath3D::AddPoints(const TQvxPoint& P1, const TQvxPoint& P2, double A1, double A2, TQvxPoint& P3) {
  // The sum is complete before P3 is written, so P3 may be the same object as P1 or P2.
  P3.SetPoint(A1 * math3d_detail::Rec(P1) + A2 * math3d_detail::Rec(P2));
}

double TMath3D::Area(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3) {
  return TQvxPointRec::TriArea(math3d_detail::Rec(P1), math3d_detail::Rec(P2), math3d_detail::Rec(P3));
}

double TMath3D::Volume(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3, const TQvxPoint& P4) {
  return TQvxPointRec::Volume(math3d_detail::Rec(P1), math3d_detail::Rec(P2), math3d_detail::Rec(P3),
                              math3d_detail::Rec(P4));
}

std::unique_ptr<TQvxPoint> TMath3D::RotateNormal(const TQvxPoint& P, const TMatrix3x3& RMat) {
  const double x = P.X(), y = P.Y(), z = P.Z();
  return math3d_detail::New({RMat[0][0] * x + RMat[0][1] * y + RMat[0][2] * z,
                             RMat[1][0] * x + RMat[1][1] * y + RMat[1][2] * z,
                             RMat[2][0] * x + RMat[2][1] * y + RMat[2][2] * z});
}

void TMath3D::RotateAroundVector(const TQvxPoint& RotationVector, double Angle, TQvxPoint& P) {
  TQvxPointRec r = math3d_detail::Rec(P);
  RotateAroundVector(math3d_detail::Rec(RotationVector), Angle, r);
  P.SetPoint(r);
}

// ---- TMath3D: point records ------------------------------------------------------------------------------------

double TMath3D::DistancePointLine(const TQvxPointRec& Point, const TQvxPointRec& LineOffset,
                                  const TQvxPointRec& LineVector) {
  // The limit applies to the squared length, so a vector shorter than about 1e-5 counts as a point
  // and the distance to LineOffset is returned.
  const double l2 = LineVector.SqrLength();
  if (l2 > 1e-10) {
    // The foot of the perpendicular. For the point (3,4,0) and the line from the origin along
    // (2,0,0), the factor is 6 / 4 = 1.5, the foot (3,0,0) and the distance 4.
    const TQvxPointRec foot = LineOffset + (TQvxPointRec::Dot(Point - LineOffset, LineVector) / l2) * LineVector;
    return (Point - foot).Length();
  }
  return (Point - LineOffset).Length();
}

bool TMath3D::IsCurved(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  const TQvxPointRec u = (A - B).Normalized();
  const TQvxPointRec w = (B - C).Normalized();
  // For small bends this length is nearly the angle in radians, so the limit is about 0.006
  // degrees, whatever the lengths of the two segments.
  return (u - w).Length() > 1e-4;
}

void TMath3D::RotateAroundVector(const TQvxPointRec& RotationVector, double Angle, TQvxPointRec& P) {
  // Half the angle, because the point is multiplied from both sides and each side contributes one
  // half. A quarter turn about (0,0,1) takes (1,0,0) to (0,1,0). The axis must have unit length,
  // otherwise P is scaled as well as turned.
  const double h = Angle / 2;
  const double s = std::sin(h);
  TQuaternion q(RotationVector.X * s, RotationVector.Y * s, RotationVector.Z * s, std::cos(h));
  // The product is built in a copy, since q itself is still needed, conjugated, as the right
  // factor.
  TQuaternion r(q);
  r.Multiply(P);
  q.Conjugate();
  r.Multiply(q);
  // Only the vector part is kept; the scalar part of this product is zero apart from rounding.
  P = r.AsQvxPointRec();
}

TQvxPointRec TMath3D::TransformVec(const TQvxPointRec& AVec, const TQvxPointRec& AVecFrom, const TQvxPointRec& AVecTo) {
  using geometry_compare::SameValue;
  const double a = TQvxPointRec::Angle(AVecFrom, AVecTo);
  // Vectors of the same direction need no turn, and their cross product would supply no axis.
  if (SameValue(a, 0.0)) return AVec;
  TQvxPointRec axis;
  if (SameValue(a, std::numbers::pi)) {
    const double x = std::fabs(AVecFrom.X), y = std::fabs(AVecFrom.Y), z = std::fabs(AVecFrom.Z);
    TQvxPointRec unit;
    if (x < y && x < z) unit = TQvxPointRec::UnitX();
    else if (y < x && y < z) unit = TQvxPointRec::UnitY();
    else unit = TQvxPointRec::UnitZ();
    axis = TQvxPointRec::Cross(AVecFrom, unit).Normalized();
  } else {
    // With the axis in this order, a positive turn by a leads from AVecFrom towards AVecTo. It is
    // normalised because RotateAroundVector needs a unit axis.
    axis = TQvxPointRec::Cross(AVecFrom, AVecTo).Normalized();
  }
  TQvxPointRec result = AVec;
  RotateAroundVector(axis, a, result);
  return result;
}

namespace math3d_detail {
// s and t of the closest points of P0 + s·V0 and P1 + t·V1; false for parallel lines.
bool ClosestParameters(const TQvxPointRec& P0, const TQvxPointRec& V0, const TQvxPointRec& P1, const TQvxPointRec& V1,
                       double& s, double& t) {
  const double a = TQvxPointRec::Dot(V0, V0), b = TQvxPointRec::Dot(V0, V1), c = TQvxPointRec::Dot(V1, V1);
  const TQvxPointRec w = P0 - P1;
  const double d = TQvxPointRec::Dot(V0, w), e = TQvxPointRec::Dot(V1, w);
  // b² - ac is zero for parallel lines and negative otherwise. The limit is absolute and not
  // scaled by the vectors' lengths: two perpendicular vectors of length 0.001 give 4e-12 in
  // magnitude and count as parallel too.
  const double den = 4 * (b * b - a * c);
  if (std::fabs(den) < 1e-10) return false;
  // For the X axis from the origin and a line through (2,3,0) along (0,1,0), s = 2 and t = -3,
  // both giving the point (2,0,0). The division by c needs no test, as a zero V1 has already
  // failed the one above.
  s = (c * d - b * e) / (b * b - a * c);
  t = (b * s + e) / c;
  return true;
}
}  // namespace math3d_detail

bool TMath3D::IntersectionOrClosestPoint(const TQvxPointRec& P0, const TQvxPointRec& V0, const TQvxPointRec& P1,
                                         const TQvxPointRec& V1, TQvxPointRec& Res) {
  double s, t;
  if (!math3d_detail::ClosestParameters(P0, V0, P1, V1, s, t)) return false;
  Res = 0.5 * ((P0 + s * V0) + (P1 + t * V1));
  return true;
}

bool TMath3D::IntersectionOrClosestPointOnFirstLine(const TQvxPointRec& P0, const TQvxPointRec& V0,
                                                    const TQvxPointRec& P1, const TQvxPointRec& V1, TQvxPointRec& Res) {
  double s, t;
  if (!math3d_detail::ClosestParameters(P0, V0, P1, V1, s, t)) return false;
  // Only s is used, so the result lies on the first line even when the lines pass each other in
  // space.
  Res = P0 + s * V0;
  return true;
}

void TMath3D::InnerCircle(const TQvxPointRec& P0, const TQvxPointRec& P1, const TQvxPointRec& P2, TQvxPointRec& Center,
                          double& Radius) {
  // The sum of the unit vectors along the two sides of a corner points along its bisector. Without
  // normalising, it would lean towards the longer side. The bisectors of two corners are enough to
  // fix the centre.
  const TQvxPointRec d0 = 0.5 * ((P1 - P0).Normalized() + (P2 - P0).Normalized());
  const TQvxPointRec d1 = 0.5 * ((P2 - P1).Normalized() + (P0 - P1).Normalized());
  TQvxPointRec c;
  if (IntersectionOrClosestPoint(P0, d0, P1, d1, c)) {
    Center = c;
    // The centre is equally far from the three sides, so one distance serves. The corners (0,0),
    // (4,0) and (0,3) give the centre (1,1) and radius 1.
    Radius = DistancePointLine(c, P0, P1 - P0);
  }
}

double TMath3D::InnerRadius(const TQvxPointRec& P0, const TQvxPointRec& P1, const TQvxPointRec& P2) {
  // The cross product's length is twice the area, and dividing it by the perimeter gives the
  // radius: 12 / 12 = 1 for sides 3, 4 and 5.
  return TQvxPointRec::Cross(P1 - P0, P2 - P1).Length() /
         ((P1 - P0).Length() + (P2 - P1).Length() + (P0 - P2).Length());
}

// ---- TMath3D: numbers, matrices, screen points -----------------------------------------------------------------

double TMath3D::ArcCos(double R) {
  if (std::isnan(R)) return R;
  // Without the clamp, a cosine that rounding left slightly above 1 would give NaN instead of 0.
  return std::acos(R < -1.0 ? -1.0 : (R > 1.0 ? 1.0 : R));
}

TMatrix3x3 TMath3D::Fill_Rm(double A1, double A2) {
  // Applied to a column, as in RotateNormal, the matrix turns by A1 about Y and then by -A2 about
  // X, in radians. Two zero angles give the identity.
  const double s1 = std::sin(A1), c1 = std::cos(A1), s2 = std::sin(A2), c2 = std::cos(A2);
  return {{{c1, 0, s1}, {-s1 * s2, c2, c1 * s2}, {-s1 * c2, -s2, c1 * c2}}};
}

// For finite angles the determinant is 1 up to rounding, so the singular-matrix error does not
// arise here.
TMatrix3x3 TMath3D::Fill_Rmi(double A1, double A2) { return InvertMatrix(Fill_Rm(A1, A2)); }

TMatrix3x3 TMath3D::InvertMatrix(const TMatrix3x3& RJac) {
  const auto& m = RJac;
  auto cof = [&m](int r, int c) {
    // Cyclic indices build the cofactor's sign in, so no alternating signs are needed: cof(0,1) is
    // m[1][2]·m[2][0] - m[1][0]·m[2][2].
    const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
    return m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
  };
  // The negated comparison below also rejects a NaN determinant, which a plain "less than" would
  // let through.
  const double det = m[0][0] * cof(0, 0) + m[0][1] * cof(0, 1) + m[0][2] * cof(0, 2);
  // Mirrored (negative determinant) matrices have an inverse as well; only a
  // (nearly) singular one has none.
  if (!(std::fabs(det) >= 1e-10)) throw EZeroDivide("Cannot invert a singular matrix");
  TMatrix3x3 r{};
  // The indices of cof are swapped on purpose: the inverse is the transposed cofactor matrix over
  // the determinant.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = cof(j, i) / det;
  return r;
}

bool TMath3D::ClipLine(TRPoint& P_TL, TRPoint& P_BR, const TRect& R) {
  // A becomes the left end and B the right one, so only A is tested for crossing the left edge and
  // only B the right. The work is done on copies: a false result leaves the caller's points as
  // they were.
  const bool tlIsA = P_BR.X > P_TL.X;
  TRPoint A = tlIsA ? P_TL : P_BR;
  TRPoint B = tlIsA ? P_BR : P_TL;
  const double left = R.Left, right = R.Right, top = R.Top, bottom = R.Bottom;
  auto moveToX = [&](TRPoint& p, double k) {
    // Y must be computed before X is overwritten, because p may be A or B itself. From (-10,0) to
    // (10,20) with left = 0, Y becomes 10 / 20 · 20 = 10.
    p.Y = A.Y + (k - A.X) / (B.X - A.X) * (B.Y - A.Y);
    p.X = k;
  };
  auto moveToY = [&](TRPoint& p, double k) {
    p.X = A.X + (k - A.Y) / (B.Y - A.Y) * (B.X - A.X);
    p.Y = k;
  };
  // Rejects a segment that lies wholly beyond one edge. Past this test, an A left of the rectangle
  // has B at or right of the left edge, so moveToX does not divide by zero.
  if (B.X < left || A.X > right || (A.Y < top && B.Y < top) || (A.Y > bottom && B.Y > bottom)) return false;
  if (A.X < left) {
    moveToX(A, left);
    // Moving A along the line changed its Y, so both ends may now lie above or below the
    // rectangle.
    if ((A.Y < top && B.Y < top) || (A.Y > bottom && B.Y > bottom)) return false;
  }
  // B is not beyond the same edge here, so the two Y values differ and the division in moveToY is
  // defined.
  if (A.Y < top) moveToY(A, top);
  else if (A.Y > bottom) moveToY(A, bottom);
  if (B.X > right) moveToX(B, right);
  if (B.Y < top) moveToY(B, top);
  else if (B.Y > bottom) moveToY(B, bottom);
  (tlIsA ? P_TL : P_BR) = A;
  (tlIsA ? P_BR : P_TL) = B;
  return true;
}

namespace math3d_detail {
// 32-bit integer arithmetic with the run-time's overflow error.
std::int32_t Checked(std::int64_t v) {
  // Callers calculate in 64 bits, where a difference or square of 32-bit values fits, so an excess
  // is caught here instead of wrapping.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw EIntOverflow("Integer overflow");
  return static_cast<std::int32_t>(v);
}
std::int32_t Sub(std::int32_t a, std::int32_t b) { return Checked(std::int64_t(a) - b); }
std::int32_t SqrSum(std::int32_t dx, std::int32_t dy) {
  // Each square is checked before the sum. A difference of 46340 still fits, 46341 raises
  // EIntOverflow, and this limits how far apart the points of the pick tests may be.
  return Checked(std::int64_t(Checked(std::int64_t(dx) * dx)) + Checked(std::int64_t(dy) * dy));
}
}  // namespace math3d_detail

bool TMath3D::NearLine(const TPoint& P, const TPoint& PA, const TPoint& PB, double& Dist) {
  using math3d_detail::SqrSum;
  using math3d_detail::Sub;
  Dist = -1.0;
  double e;
  if (PA.X != PB.X || PA.Y != PB.Y) {
    // (nx, ny) is the segment's direction turned by a quarter, its normal.
    const std::int32_t ny = Sub(PB.X, PA.X), nx = Sub(PA.Y, PB.Y);
    const double length = std::sqrt(double(SqrSum(nx, ny)));
    const double nX = nx / length, nY = ny / length;
    // Projecting on the unit normal gives a distance whose sign tells the side. For P = (4,3) and
    // a segment from (0,0) to (10,0), Dist is 3 and e below is 0.4, a hit.
    Dist = (nX * P.X + nY * P.Y) - (nX * PA.X + nY * PA.Y);
    // e is the position of the perpendicular's foot along the segment, 0 at PA and 1 at PB. It is
    // measured along the coordinate with the larger extent, so the divisor is not zero.
    if (std::fabs(nX) < std::fabs(nY)) e = (P.X - Dist * nX - PA.X) / double(Sub(PB.X, PA.X));
    else e = (P.Y - Dist * nY - PA.Y) / double(Sub(PB.Y, PA.Y));
  } else {
    Dist = std::sqrt(double(SqrSum(Sub(P.X, PA.X), Sub(P.Y, PA.Y))));
    // Makes the final test fail: a segment of zero length is not a hit, though Dist still holds
    // the distance to it.
    e = -1.0;
  }
  // The margins at both ends absorb rounding. A point beyond an end misses even within 5 pixels,
  // and Dist is set either way.
  return e > -0.0001 && e < 1.0001 && std::fabs(Dist) < 5;
}

bool TMath3D::NearPoint(const TPoint& P, const TPoint& PA) {
  using math3d_detail::SqrSum;
  using math3d_detail::Sub;
  // Compares squares, so no root is needed: offsets (8,0) give 64 and hit, (6,6) give 72 and miss.
  return SqrSum(Sub(P.X, PA.X), Sub(P.Y, PA.Y)) <= 64;
}

}  // namespace qvx
