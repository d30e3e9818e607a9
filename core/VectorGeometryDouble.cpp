/*
 * Computes angles, line and segment distances, 4 × 4 inversion, rotations, symmetric 3 × 3
 * eigenvectors, triangle normals and box tests on plain value types. Points are row vectors, so in
 * a matrix product the left factor acts first, and rotations and translations are laid out to
 * match. Inversion takes the determinant, then the adjugate, then scales; the eigenvector routine
 * expects eigenvalues found beforehand for the same matrix. Near-zero lengths and determinants are
 * mostly caught by fixed cutoffs such as 1e-12, which are not scaled to the size of the input. The
 * only shared state is the two constant identity matrices.
 */
#include "core/VectorGeometryDouble.h"

#include "core/NumberFormat.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

const TMatrix3d IdentityMatrix3d = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const TMatrix4d IdentityMatrix4d = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Uses the sine within 30° of parallel or opposite, where the cosine is too flat to resolve the
// angle. At 1e-6 rad the cosine is 1 − 5e-13, which ArcCosClamped would turn into 0, while the
// sine still gives 1e-6. A zero vector makes both ratios not-a-number, which fails the test below
// and ends as angle 0.
double Vector3dAngle(const TVector3d& A, const TVector3d& B) {
  const double a = Vector3dLength(A);
  const double b = Vector3dLength(B);
  const double c = Vector3dDot(A, B) / a / b;
  const double s = Vector3dLength(Vector3dCross(A, B)) / a / b;
  if (s < 0.5) {
    const double e = ArcSinClamped(s);
    // The sine is the same for an angle and its supplement; the sign of the cosine tells them
    // apart.
    return c < 0 ? std::numbers::pi - e : e;
  }
  return ArcCosClamped(c);
}

TVector3d Vector3dPerpendicular(const TVector3d& A) {
  constexpr TVector3d zAxis = {0, 0, 1};
  constexpr TVector3d xAxis = {1, 0, 0};
  // The limit is 89.1° in radians. Crossing with Z nearly parallel to A would divide by a length
  // close to zero, so X takes over there. A must not be the zero vector, whose cross product has
  // no length to divide by.
  const bool nearZ = std::fabs(Vector3dAngle(A, zAxis) - std::numbers::pi / 2) > 1.5550883635269477;
  return Vector3dUnitCross(A, nearZ ? xAxis : zAxis);
}

// T is not clamped: values outside 0..1 mean the foot of the perpendicular lies beyond A or B. For
// P (1, 2), A (0, 0), B (4, 0), T = 4 / 16 = 0.25 and the distance is 8 / 4 = 2. Ends closer than
// 1e-6 in XY count as the single point A.
double DistancePointToLineXYWithParameter(const TVector3d& P, const TVector3d& A, const TVector3d& B, double& T) {
  const double dx = B[0] - A[0], dy = B[1] - A[1];
  const double px = P[0] - A[0], py = P[1] - A[1];
  const double dd = dx * dx + dy * dy;
  if (dd < 1e-12) {
    T = 0.0;
    return std::sqrt(px * px + py * py);
  }
  T = (px * dx + py * dy) / dd;
  return std::fabs(px * dy - dx * py) / std::sqrt(dd);
}

// ATolerance widens the segment sideways only. With A at x = 0, B at x = 10 and a tolerance of
// 0.1, a point at x = 10.05 has t = 1.005 and is rejected, although IsPointOnSegment3d accepts it.
bool IsPointNearSegment3d(const TVector3d& P, const TVector3d& A, const TVector3d& B, double ATolerance) {
  double t;
  const double d = DistancePointToLine3d(P, A, B, t);
  return d <= ATolerance && t >= -1e-12 && t <= 1.000000000001;
}

bool IsPointOnSegment3d(const TVector3d& P, const TVector3d& A, const TVector3d& B, double ATolerance) {
  // The ends are tested first so that a point slightly past one of them still counts; the
  // parameter test further down would refuse it.
  if (geometry_compare::SameValue(Vector3dDistance(P, A), 0.0, ATolerance) ||
      geometry_compare::SameValue(Vector3dDistance(P, B), 0.0, ATolerance))
    return true;
  double t;
  const double d = DistancePointToLine3d(P, A, B, t);
  return geometry_compare::SameValue(d, 0.0, ATolerance) && geometry_compare::CompareValue(t, 0.0) >= 0 &&
         geometry_compare::CompareValue(t, 1.0) <= 0;
}

// True when both ends of P0P1 lie on AB, in either direction; a partial overlap is false.
bool IsSegmentOnSegment3d(const TVector3d& P0, const TVector3d& P1, const TVector3d& A, const TVector3d& B) {
  double t0, t1;
  if (DistancePointToSegment3d(P0, A, B, t0) > 1e-12) return false;
  if (DistancePointToSegment3d(P1, A, B, t1) > 1e-12) return false;
  // The parameters come back clamped, so two values at the same end mean that P0P1 merely touches
  // AB at that end, which does not count as lying on it.
  if (t0 < 1e-12 && t1 < 1e-12) return false;
  if (t0 > 1 - 1e-12 && t1 > 1 - 1e-12) return false;
  return true;
}

// Minimises |w + S·u − T·v|. For the line (0,0,0)–(2,0,0) and the line (1,−1,5)–(1,1,5), D = 16, S
// = T = 8 / 16 = 0.5 and the distance is 5.
double ClosestPointsOfLines(const TVector3d& P0, const TVector3d& P1, const TVector3d& Q0, const TVector3d& Q1,
                            double& S, double& T) {
  const TVector3d u = Vector3dSubtract(P1, P0);
  const TVector3d v = Vector3dSubtract(Q1, Q0);
  const TVector3d w = Vector3dSubtract(P0, Q0);
  const double a = Vector3dDot(u, u), b = Vector3dDot(u, v), c = Vector3dDot(v, v);
  const double d = Vector3dDot(u, w), e = Vector3dDot(v, w);
  const double D = a * c - b * b;
  // D is the squared length of u × v and vanishes for parallel lines. Any S then fits, so S is
  // fixed at 0 and T is taken from the quotient with the larger divisor; a Q line of no length
  // gets T = 0.
  if (std::fabs(D) < 1e-23) {
    S = 0.0;
    if (c < b) T = d / b;
    else T = std::fabs(c) < 1e-23 ? 0.0 : e / c;
  } else {
    S = (b * e - c * d) / D;
    T = (a * e - b * d) / D;
  }
  const TVector3d r = Vector3dSubtract(Vector3dAddScaled(w, u, S), Vector3dScale(v, T));
  return Vector3dLength(r);
}

// Treats both pairs as infinite lines, so the point found may lie outside either segment. For
// (0,0)–(2,2) and (0,2)–(2,0), den = 8, p = 0 and q = −4, which gives (1, 1). Points is emptied
// even when the result is false.
bool IntersectLinesXY(const TVector3d& A, const TVector3d& B, const TVector3d& C, const TVector3d& D,
                      TVector3dArray& Points, double ATolerance) {
  Points.clear();
  const double den = (A[1] - B[1]) * (C[0] - D[0]) - (C[1] - D[1]) * (A[0] - B[0]);
  // den is the product of both lengths and the sine of the angle between them, so ATolerance has
  // to suit the segment lengths. Coincident lines also end here.
  if (geometry_compare::SameValue(den, 0.0, ATolerance)) return false;
  const double p = A[0] * B[1] - A[1] * B[0];
  const double q = C[0] * D[1] - C[1] * D[0];
  const double x = ((A[0] - B[0]) * q - (C[0] - D[0]) * p) / den;
  const double y = ((A[1] - B[1]) * q - (C[1] - D[1]) * p) / den;
  Points.push_back({x, y, 0.0});
  return true;
}

// ---- text forms ----------------------------------------------------------------------------------------------

std::string Vector3dToTextWithSettings(const TVector3d& A, const TFormatSettings& Settings) {
  // The semicolon keeps the coordinates apart even where the settings use a comma as decimal
  // separator.
  return "(" + FloatToStrFull(A[0], Settings) + "; " + FloatToStrFull(A[1], Settings) + "; " +
         FloatToStrFull(A[2], Settings) + ")";
}
std::string Vector3dToText(const TVector3d& A) { return Vector3dToTextWithSettings(A, UserFormatSettings()); }
std::string Vector3dToTextEnglish(const TVector3d& A) {
  return Vector3dToTextWithSettings(A, InvariantFormatSettings());
}
std::string Vector2dToShortTextWithSettings(const TVector2d& A, const TFormatSettings& Settings) {
  return Format("(%.3f; %.3f)", {A[0], A[1]}, Settings);
}
std::string Vector2dToShortText(const TVector2d& A) { return Vector2dToShortTextWithSettings(A, UserFormatSettings()); }
std::string Vector3dToShortTextWithSettings(const TVector3d& A, const TFormatSettings& Settings) {
  return Format("(%.3f; %.3f; %.3f)", {A[0], A[1], A[2]}, Settings);
}
std::string Vector3dToShortText(const TVector3d& A) { return Vector3dToShortTextWithSettings(A, UserFormatSettings()); }

// ---- matrices --------------------------------------------------------------------------------------------------

TVector4d Vector4dTimesMatrix4d(const TVector4d& V, const TMatrix4d& M) {
  // All four components take part and there is no division by the fourth; points need V[3] = 1 for
  // the translation row to act.
  TVector4d r{};
  for (int j = 0; j < 4; ++j) r[j] = V[0] * M[0][j] + V[1] * M[1][j] + V[2] * M[2][j] + V[3] * M[3][j];
  return r;
}

// With row vectors the product applies A first and then B. The result is built in a separate
// matrix, so it may be assigned back to A or B.
TMatrix4d Matrix4dMultiply(const TMatrix4d& A, const TMatrix4d& B) {
  TMatrix4d r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j] + A[i][3] * B[3][j];
  return r;
}

TMatrix4d Matrix4dPremultiply(const TMatrix4d& A, const TMatrix4d& B) { return Matrix4dMultiply(B, A); }

TMatrix3d Matrix3dScale(const TMatrix3d& M, double F) {
  TMatrix3d r = M;
  Matrix3dScaleInPlace(r, F);
  return r;
}

TMatrix3d Matrix3dSubtract(const TMatrix3d& A, const TMatrix3d& B) {
  TMatrix3d r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = A[i][j] - B[i][j];
  return r;
}

double Matrix3dTrace(const TMatrix3d& M) { return M[0][0] + M[1][1] + M[2][2]; }

void Matrix3dScaleInPlace(TMatrix3d& M, double F) {
  for (auto& row : M)
    for (auto& e : row) e *= F;
}

void Matrix4dScaleInPlace(TMatrix4d& M, double F) {
  for (auto& row : M)
    for (auto& e : row) e *= F;
}

double Matrix3dDeterminant(const TMatrix3d& M) {
  return Determinant3(M[0][0], M[0][1], M[0][2], M[1][0], M[1][1], M[1][2], M[2][0], M[2][1], M[2][2]);
}

namespace vector_geometry_detail {
// The 2 × 2 minors of the upper and lower row pairs, from which the 4 × 4
// determinant and the cofactors follow (Laplace expansion by pairs of rows); far
// fewer products than sixteen 3 × 3 minors.
struct TMinors2 {
  // The s values come from rows 0 and 1, the c values from rows 2 and 3. Both number the column
  // pairs 01, 02, 03, 12, 13, 23, and Matrix4dAdjugate relies on that order.
  double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
  explicit TMinors2(const TMatrix4d& a)
      : s0(a[0][0] * a[1][1] - a[1][0] * a[0][1]),
        s1(a[0][0] * a[1][2] - a[1][0] * a[0][2]),
        s2(a[0][0] * a[1][3] - a[1][0] * a[0][3]),
        s3(a[0][1] * a[1][2] - a[1][1] * a[0][2]),
        s4(a[0][1] * a[1][3] - a[1][1] * a[0][3]),
        s5(a[0][2] * a[1][3] - a[1][2] * a[0][3]),
        c0(a[2][0] * a[3][1] - a[3][0] * a[2][1]),
        c1(a[2][0] * a[3][2] - a[3][0] * a[2][2]),
        c2(a[2][0] * a[3][3] - a[3][0] * a[2][3]),
        c3(a[2][1] * a[3][2] - a[3][1] * a[2][2]),
        c4(a[2][1] * a[3][3] - a[3][1] * a[2][3]),
        c5(a[2][2] * a[3][3] - a[3][2] * a[2][3]) {}
  // Each s is paired with the c of the two remaining columns, so the indices add up to 5. The
  // minus signs belong to the column pairs 02 and 13.
  double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace vector_geometry_detail

double Matrix4dDeterminant(const TMatrix4d& M) { return vector_geometry_detail::TMinors2(M).Determinant(); }

void Matrix4dAdjugate(TMatrix4d& M) {
  // The copy is needed because M is overwritten entry by entry while later entries still read the
  // original elements.
  const TMatrix4d a = M;
  const vector_geometry_detail::TMinors2 m(a);
  // Columns 0 and 1 of the result use the minors of the lower rows, columns 2 and 3 those of the
  // upper rows. Nothing is divided here, so a singular matrix is accepted too.
  M[0][0] = a[1][1] * m.c5 - a[1][2] * m.c4 + a[1][3] * m.c3;
  M[0][1] = -a[0][1] * m.c5 + a[0][2] * m.c4 - a[0][3] * m.c3;
  M[0][2] = a[3][1] * m.s5 - a[3][2] * m.s4 + a[3][3] * m.s3;
  M[0][3] = -a[2][1] * m.s5 + a[2][2] * m.s4 - a[2][3] * m.s3;
  M[1][0] = -a[1][0] * m.c5 + a[1][2] * m.c2 - a[1][3] * m.c1;
  M[1][1] = a[0][0] * m.c5 - a[0][2] * m.c2 + a[0][3] * m.c1;
  M[1][2] = -a[3][0] * m.s5 + a[3][2] * m.s2 - a[3][3] * m.s1;
  M[1][3] = a[2][0] * m.s5 - a[2][2] * m.s2 + a[2][3] * m.s1;
  M[2][0] = a[1][0] * m.c4 - a[1][1] * m.c2 + a[1][3] * m.c0;
  M[2][1] = -a[0][0] * m.c4 + a[0][1] * m.c2 - a[0][3] * m.c0;
  M[2][2] = a[3][0] * m.s4 - a[3][1] * m.s2 + a[3][3] * m.s0;
  M[2][3] = -a[2][0] * m.s4 + a[2][1] * m.s2 - a[2][3] * m.s0;
  M[3][0] = -a[1][0] * m.c3 + a[1][1] * m.c1 - a[1][2] * m.c0;
  M[3][1] = a[0][0] * m.c3 - a[0][1] * m.c1 + a[0][2] * m.c0;
  M[3][2] = -a[3][0] * m.s3 + a[3][1] * m.s1 - a[3][2] * m.s0;
  M[3][3] = a[2][0] * m.s3 - a[2][1] * m.s1 + a[2][2] * m.s0;
}

void InvertMatrix4d(TMatrix4d& M) {
  // The determinant has to be taken before Matrix4dAdjugate replaces M. For diag(2,1,1,1) it is 2,
  // the adjugate is diag(1,2,2,2), and scaling by 1/2 gives diag(0.5,1,1,1).
  const double det = Matrix4dDeterminant(M);
  if (std::fabs(det) < 1e-12) {
    M = IdentityMatrix4d;
    return;
  }
  Matrix4dAdjugate(M);
  Matrix4dScaleInPlace(M, 1.0 / det);
}

TMatrix4d TranslationMatrix(const TVector3d& V) {
  TMatrix4d r = IdentityMatrix4d;
  r[3] = {V[0], V[1], V[2], 1.0};
  return r;
}

// Positive angles turn Y towards Z. S and C must belong to the same angle (S² + C² = 1), otherwise
// the matrix also scales.
TMatrix4d RotationMatrixXFromSinCos(double S, double C) {
  return {{{1, 0, 0, 0}, {0, C, S, 0}, {0, -S, C, 0}, {0, 0, 0, 1}}};
}

// Positive angles turn X towards Y: (1, 0, 0) becomes (C, S, 0).
TMatrix4d RotationMatrixZFromSinCos(double S, double C) {
  return {{{C, S, 0, 0}, {-S, C, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

TMatrix4d RotationMatrixX(double Theta) { return RotationMatrixXFromSinCos(std::sin(Theta), std::cos(Theta)); }
TMatrix4d RotationMatrixZ(double Theta) { return RotationMatrixZFromSinCos(std::sin(Theta), std::cos(Theta)); }

// The sine terms stand transposed compared with the column-vector form; swapping their signs would
// reverse the turn. A zero axis gives not-a-number entries.
TMatrix4d RotationMatrixAroundAxis(const TVector3d& Axis, double Theta) {
  const TVector3d n = Vector3dNormalize(Axis);
  const double x = n[0], y = n[1], z = n[2];
  const double c = std::cos(Theta), s = std::sin(Theta), t = 1 - c;
  return {{{t * x * x + c, t * x * y + z * s, t * z * x - y * s, 0},
           {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0},
           {t * z * x + y * s, t * y * z - x * s, t * z * z + c, 0},
           {0, 0, 0, 1}}};
}

TMatrix4d PlaneToPlaneMatrix(const TVector4d& PlaneFrom, const TVector4d& PlaneTo) {
  const TVector3d N1 = Vector4dXYZ(PlaneFrom), N2 = Vector4dXYZ(PlaneTo);
  // −w times the unit normal is the point of the plane nearest the origin. For the plane z = 2,
  // stored as (0, 0, 1, −2), it is (0, 0, 2).
  const TVector3d Q1 = Vector3dScale(N1, -PlaneFrom[3]);
  const TVector3d Q2 = Vector3dScale(N2, -PlaneTo[3]);
  // Equal normals have no usable cross product; N2 then stands in as the axis, and the angle of
  // about 0 leaves directions unchanged.
  TVector3d axis;
  if (Vector3dLength(Vector3dSubtract(N1, N2)) > 1e-12 && Vector3dLength(Vector3dAdd(N1, N2)) > 1e-12)
    axis = Vector3dUnitCross(N1, N2);
  else axis = N2;
  const TMatrix4d R = RotationMatrixAroundAxis(axis, Vector3dAngle(N1, N2));
  // Acts from left to right: Q1 goes to the origin, the normal is turned, then the origin goes to
  // Q2. From z = 2 to x = 3, (0, 0, 2) becomes (0, 0, 0) and then (3, 0, 0).
  return Matrix4dMultiply(Matrix4dMultiply(TranslationMatrix(Vector3dNegate(Q1)), R), TranslationMatrix(Q2));
}

// M must be symmetric: the sums read only the upper off-diagonal entries, while the determinant
// reads them all. For {{2,1,0},{1,2,0},{0,0,2}}, q = 2, p ≈ 0.577, r = 0 and phi = π/6, giving 1,
// 2, 3.
TVector3d SymmetricEigenvalues(const TMatrix3d& M, double ATolerance) {
  const double o = M[0][1] * M[0][1] + M[0][2] * M[0][2] + M[1][2] * M[1][2];
  // o is a sum of squares, so ATolerance applies to squared off-diagonal size. Handling the
  // diagonal case here also keeps p, a divisor below, away from zero.
  if (geometry_compare::SameValue(o, 0.0, ATolerance)) {
    TVector3d d = {M[0][0], M[1][1], M[2][2]};
    // Three compare-and-swap steps put the diagonal in ascending order.
    if (d[1] < d[0]) std::swap(d[0], d[1]);
    if (d[2] < d[1]) std::swap(d[1], d[2]);
    if (d[1] < d[0]) std::swap(d[0], d[1]);
    return d;
  }
  const double q = Matrix3dTrace(M) / 3;
  const double a = M[0][0] - q, b = M[1][1] - q, c = M[2][2] - q;
  const double p = std::sqrt((a * a + b * b + c * c + 2 * o) / 6);
  TMatrix3d B = Matrix3dSubtract(M, Matrix3dScale(IdentityMatrix3d, q));
  Matrix3dScaleInPlace(B, 1.0 / p);
  const double r = Matrix3dDeterminant(B) / 2;
  double phi;
  // Rounding can push r slightly outside −1..1, where acos has no value. With phi kept within
  // 0..π/3, l0 is the smallest and l2 the largest.
  if (geometry_compare::CompareValue(r, -1.0, ATolerance) <= 0) phi = std::numbers::pi / 3;
  else if (geometry_compare::CompareValue(r, 1.0, ATolerance) >= 0) phi = 0.0;
  else phi = std::acos(r) / 3;
  const double l0 = q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3);
  const double l2 = q + 2 * p * std::cos(phi);
  // The eigenvalues add up to the trace, 3q, so the middle one needs no further cosine.
  const double l1 = 3 * q - l0 - l2;
  return {l0, l1, l2};
}

namespace vector_geometry_detail {
TVector3d EigenvectorOf(const TMatrix3d& M, double lambda) {
  TMatrix3d B = Matrix3dSubtract(M, Matrix3dScale(IdentityMatrix3d, lambda));
  double m = 0.0;
  for (const auto& row : B)
    for (double e : row) m = std::fmax(m, std::fabs(e));
  // B vanishes when M is lambda times the identity and no direction stands out; the zero vector is
  // returned, before m is used as a divisor.
  if (geometry_compare::SameValue(m, 0.0, 1e-12)) return {0, 0, 0};
  for (int x = 0; x <= 1; ++x) {
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3, d = (a + 2) % 3;
      // The first component is preset to 0 or 1. With 0, the second is set to 1 and row b gives
      // the third; with 1, rows b and d give the other two by Cramer's rule. Tiny pivots move on
      // to the next choice of rows.
      TVector3d cand{double(x), 0, 0};
      if (x == 1) {
        const double det = B[b][1] * B[d][2] - B[b][2] * B[d][1];
        if (std::fabs(det) < 1e-12) continue;
        cand[1] = (-B[b][0] * B[d][2] + B[b][2] * B[d][0]) / det;
        cand[2] = (-B[b][1] * B[d][0] + B[b][0] * B[d][1]) / det;
      } else {
        if (std::fabs(B[b][2]) < 1e-12) continue;
        cand[1] = 1.0;
        cand[2] = -B[b][1] / B[b][2];
        if (std::fabs(Vector3dDot(B[d], cand)) > 1e-12) continue;
      }
      if (!(Vector3dLength(cand) > 1e-12)) continue;
      // Row a took no part in the solution, so it confirms the candidate; dividing by m makes the
      // limit relative to the size of B.
      if (std::fabs(Vector3dDot(B[a], cand)) / m < 1e-6) return Vector3dNormalize(cand);
    }
  }
  // Catches cases where no pivot was usable. For diag(1,2,3) and lambda = 3, column 2 of B is
  // zero, all attempts are skipped, and (0, 0, 1) is found here. These vectors are returned as
  // listed, not normalised.
  static constexpr TVector3d fixedVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  for (const auto& v : fixedVectors) {
    bool ok = true;
    for (const auto& row : B)
      if (!(std::fabs(Vector3dDot(row, v)) / m < 1e-6)) ok = false;
    if (ok) return v;
  }
  return {0, 0, 0};
}
}  // namespace vector_geometry_detail

// Each row is solved on its own, so equal eigenvalues yield identical rows, not perpendicular
// ones; a row may also be zero.
TMatrix3d SymmetricEigenvectors(const TMatrix3d& M, const TVector3d& Eigenvalues) {
  TMatrix3d r{};
  for (int i = 0; i < 3; ++i) r[i] = vector_geometry_detail::EigenvectorOf(M, Eigenvalues[i]);
  return r;
}

// ---- records ---------------------------------------------------------------------------------------------------

double TSegment3d::GetDelta(int I) const {
  if (I < 0 || I > 2) throw ERangeError("Range check error");
  return Points[1][I] - Points[0][I];
}

TSegment3d TTriangle3d::GetEdge(int I) const {
  if (I < 0 || I > 2) throw Exception(Format("Cannot return triangle edge %d", {I}));
  // The modulo closes the loop: edge 2 runs from point 2 to point (2 + 1) % 3 = 0.
  return TSegment3d::Create(FPoints[I], FPoints[(I + 1) % 3]);
}

TVector3d TTriangle3d::Normal() const {
  const TVector3d u = Vector3dSubtract(FPoints[1], FPoints[0]);
  const TVector3d v = Vector3dSubtract(FPoints[2], FPoints[0]);
  TVector3d n = Vector3dCross(u, v);
  if (Vector3dLength(n) >= 1e-12) return Vector3dNormalize(n);
  const double lu = Vector3dLength(u), lv = Vector3dLength(v);
  // All three points practically coincide, so no direction is preferred and a fixed unit vector is
  // returned.
  if (lu < 1e-12 && lv < 1e-12) return Vector3dNormalize({1, 2, 3});
  // Line-like: any direction not along the line gives a normal; try a fixed one,
  // then a sequence of scattered ones.
  const TVector3d w = lu < 1e-12 ? v : u;
  const double a = Vector3dLength(w);
  // Fails only if w is nearly parallel to (5, 2, 1) or very short. For w = (1, 0, 0) the cross
  // product is (0, −1, 2), which is long enough.
  TVector3d h = {5 * a, 2 * a, a};
  int k = 0;
  for (;;) {
    n = Vector3dCross(w, h);
    if (Vector3dLength(n) >= 1e-12) return Vector3dNormalize(n);
    ++k;
    if (k > 10000) throw Exception("Unable to determine a normal of a line-like triangle.");
    // The factor 100 also helps short lines past the 1e-12 test: for a length of 3e-7 along X the
    // first attempt gives about 2e-13, this one about 5.6e-12.
    h = Vector3dScale(Vector3dNormalize({std::sin(k / 2.0), std::sin(k / 3.0), std::sin(k / 5.0)}), 100 * a);
  }
}

std::string TTriangle3d::AsText() const {
  return "(" + Vector3dToText(FPoints[0]) + "; " + Vector3dToText(FPoints[1]) + "; " + Vector3dToText(FPoints[2]) + ")";
}

std::string TTriangle3d::AsTextEnglish() const {
  return "(" + Vector3dToTextEnglish(FPoints[0]) + "; " + Vector3dToTextEnglish(FPoints[1]) + "; " +
         Vector3dToTextEnglish(FPoints[2]) + ")";
}

std::string TDoubleAABB::ToString() const {
  return Format("min: (%f; %f; %f) max: (%f; %f; %f)", {min[0], min[1], min[2], max[0], max[1], max[2]},
                InvariantFormatSettings());
}

// One inverted axis or one bound of magnitude 1e300 or more is enough. A box around a single point
// has min equal to max and counts as initialised.
bool TDoubleAABB::IsInitializedAsImpossible(double ATolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (geometry_compare::CompareValue(min[i], max[i], ATolerance) > 0) return true;
    if (std::fabs(min[i]) >= 1e300 || std::fabs(max[i]) >= 1e300) return true;
  }
  return false;
}

// The faces belong to the box. An ATolerance of 0 still allows the small default margin of
// CompareValue.
bool TDoubleAABB::IsPointInside(const TVector3d& APoint, double ATolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (geometry_compare::CompareValue(APoint[i], min[i], ATolerance) < 0) return false;
    if (geometry_compare::CompareValue(APoint[i], max[i], ATolerance) > 0) return false;
  }
  return true;
}

// Two opposite corners suffice, because each axis is checked separately and everything between
// them lies in the same ranges.
bool TDoubleAABB::Contains(const TDoubleAABB& AOther, double ATolerance) const {
  return IsPointInside(AOther.min, ATolerance) && IsPointInside(AOther.max, ATolerance);
}

void TDoubleAABB::Scale(double AFactor) {
  // Centre and half size are both taken before min and max change. A box from 0 to 10 scaled by 2
  // has centre 5 and half size 10, so it becomes −5 to 15.
  const TVector3d c = Vector3dLerp(min, max, 0.5);
  const TVector3d half = Vector3dScale(Vector3dSubtract(max, min), AFactor * 0.5);
  min = Vector3dSubtract(c, half);
  max = Vector3dAdd(c, half);
}

// The increase applies to each side, so every extent grows by twice the amount: 0 to 10 with 1
// becomes −1 to 11. A negative value shrinks the box and can invert it.
void TDoubleAABB::ScaleAbsolute(double AAbsoluteIncrease) {
  for (int i = 0; i < 3; ++i) {
    min[i] -= AAbsoluteIncrease;
    max[i] += AAbsoluteIncrease;
  }
}

double TDoubleAABB::BoxTotalSurfaceArea() const {
  // Absolute differences keep the extents positive even for an inverted box. Sides 1, 2 and 3 give
  // 2 × (2 + 3 + 6) = 22.
  const double dx = std::fabs(max[0] - min[0]), dy = std::fabs(max[1] - min[1]), dz = std::fabs(max[2] - min[2]);
  return 2 * (dx * dy + dx * dz + dy * dz);
}

}  // namespace qvx
