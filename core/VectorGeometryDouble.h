// The double-precision vector kit: free functions on TVector3d and friends,
// segments, triangles and axis-aligned boxes, line and plane distances, matrices
// (row vectors: p' = p × M, translation in row 3), 4 × 4 inversion and the
// eigen-decomposition of symmetric 3 × 3 matrices.
//
// The small routines are inline: they run per node and per element face in the
// cross sections and element searches.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/QvxVectorTypes.h"

// The small vector routines are inlined into the hot loops whatever the call count.
#define QVX_VECTOR_INLINE inline __attribute__((always_inline))

namespace qvx {

struct TFormatSettings;

using TVector3dArray = std::vector<TVector3d>;

// Tolerance comparisons of the run-time library: a and b are the same within E
// when |a − b| <= E; an E of 0 means max(min(|a|, |b|) × 1e-12, 1e-12).
namespace geometry_compare {
inline bool SameValue(double a, double b, double epsilon = 0.0) {
  if (epsilon == 0.0) {
    // max(min(|a|, |b|) × 1e-12, 1e-12), without library calls; with a NaN the
    // comparison below fails whatever epsilon is.
    const double fa = std::fabs(a), fb = std::fabs(b);
    const double smaller = (fa < fb ? fa : fb) * 1e-12;
    epsilon = smaller > 1e-12 ? smaller : 1e-12;
  }
  return a > b ? (a - b) <= epsilon : (b - a) <= epsilon;
}
// -1, 0 or 1: equal when the same within epsilon, otherwise by <.
inline int CompareValue(double a, double b, double epsilon = 0.0) {
  if (SameValue(a, b, epsilon)) return 0;
  return a < b ? -1 : 1;
}
}  // namespace geometry_compare

// ---- vectors ---------------------------------------------------------------------------------------------------

inline TVector3d MakeVector3d(double X, double Y, double Z) { return {X, Y, Z}; }
QVX_VECTOR_INLINE TVector3d Vector3dAdd(const TVector3d& A, const TVector3d& B) {
  return {A[0] + B[0], A[1] + B[1], A[2] + B[2]};
}
QVX_VECTOR_INLINE TVector3d Vector3dSubtract(const TVector3d& A, const TVector3d& B) {
  return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}
QVX_VECTOR_INLINE TVector3d Vector3dScale(const TVector3d& A, double F) { return {A[0] * F, A[1] * F, A[2] * F}; }
inline TVector3d Vector3dNegate(const TVector3d& A) { return Vector3dScale(A, -1.0); }
QVX_VECTOR_INLINE TVector3d Vector3dAddScaled(const TVector3d& A, const TVector3d& B, double F) {
  return {A[0] + F * B[0], A[1] + F * B[1], A[2] + F * B[2]};
}
inline TVector3d Vector3dCombine(const TVector3d& A, const TVector3d& B, double Fa, double Fb) {
  return {Fa * A[0] + Fb * B[0], Fa * A[1] + Fb * B[1], Fa * A[2] + Fb * B[2]};
}
QVX_VECTOR_INLINE TVector3d Vector3dLerp(const TVector3d& A, const TVector3d& B, double T) {
  return {A[0] + T * (B[0] - A[0]), A[1] + T * (B[1] - A[1]), A[2] + T * (B[2] - A[2])};
}
inline TVector3d Vector3dMultiplyComponents(const TVector3d& A, const TVector3d& B) {
  return {A[0] * B[0], A[1] * B[1], A[2] * B[2]};
}
QVX_VECTOR_INLINE TVector3d Vector3dMin(const TVector3d& A, const TVector3d& B) {
  return {A[0] < B[0] ? A[0] : B[0], A[1] < B[1] ? A[1] : B[1], A[2] < B[2] ? A[2] : B[2]};
}
QVX_VECTOR_INLINE TVector3d Vector3dMax(const TVector3d& A, const TVector3d& B) {
  return {A[0] > B[0] ? A[0] : B[0], A[1] > B[1] ? A[1] : B[1], A[2] > B[2] ? A[2] : B[2]};
}
QVX_VECTOR_INLINE double Vector3dDot(const TVector3d& A, const TVector3d& B) {
  return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}
QVX_VECTOR_INLINE TVector3d Vector3dCross(const TVector3d& A, const TVector3d& B) {
  return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}
QVX_VECTOR_INLINE double Vector3dSqrLength(const TVector3d& A) { return A[0] * A[0] + A[1] * A[1] + A[2] * A[2]; }
QVX_VECTOR_INLINE double Vector3dLength(const TVector3d& A) { return std::sqrt(Vector3dSqrLength(A)); }
QVX_VECTOR_INLINE double InverseSqrt(double X) { return 1.0 / std::sqrt(X); }
// No check for the zero vector: its components become not-a-number.
QVX_VECTOR_INLINE TVector3d Vector3dNormalize(const TVector3d& A) {
  return Vector3dScale(A, InverseSqrt(Vector3dSqrLength(A)));
}
// Cross product divided by its length (no check for parallel vectors).
inline TVector3d Vector3dUnitCross(const TVector3d& A, const TVector3d& B) {
  const TVector3d c = Vector3dCross(A, B);
  return Vector3dScale(c, 1.0 / Vector3dLength(c));
}
QVX_VECTOR_INLINE double Vector3dSqrDistance(const TVector3d& A, const TVector3d& B) {
  return Vector3dSqrLength(Vector3dSubtract(A, B));
}
QVX_VECTOR_INLINE double Vector3dDistance(const TVector3d& A, const TVector3d& B) {
  return std::sqrt(Vector3dSqrDistance(A, B));
}

QVX_VECTOR_INLINE void UpdateMinMax(const TVector3d& P, TVector3d& Min, TVector3d& Max) {
  for (int i = 0; i < 3; ++i) {
    Min[i] = P[i] < Min[i] ? P[i] : Min[i];
    Max[i] = P[i] > Max[i] ? P[i] : Max[i];
  }
}

inline TVector3d Vector3dSubtractXY(const TVector3d& A, const TVector3d& B) { return {A[0] - B[0], A[1] - B[1], 0.0}; }
inline TVector3d Vector3dAddXY(const TVector3d& A, const TVector3d& B) { return {A[0] + B[0], A[1] + B[1], 0.0}; }
inline TVector3d Vector3dScaleXY(const TVector3d& A, double F) { return {F * A[0], F * A[1], 0.0}; }
inline double Vector3dDotXY(const TVector3d& A, const TVector3d& B) { return A[0] * B[0] + A[1] * B[1]; }
// Only the Z component carries information.
inline TVector3d Vector3dCrossZ(const TVector3d& A, const TVector3d& B) {
  return {0.0, 0.0, A[0] * B[1] - A[1] * B[0]};
}
QVX_VECTOR_INLINE double Vector3dDistanceXY(const TVector3d& A, const TVector3d& B) {
  const double dx = A[0] - B[0], dy = A[1] - B[1];
  return std::sqrt(dx * dx + dy * dy);
}

// 0 when X is not less than 1 within 1e-12, π when not greater than −1 within 1e-12, else arccos(X).
inline double ArcCosClamped(double X) {
  if (geometry_compare::CompareValue(X, 1.0, 1e-12) >= 0) return 0.0;
  if (geometry_compare::CompareValue(X, -1.0, 1e-12) > 0) return std::acos(X);
  return std::numbers::pi;
}
inline double ArcSinClamped(double X) {
  if (geometry_compare::CompareValue(X, 1.0, 1e-12) >= 0) return std::numbers::pi / 2;
  if (geometry_compare::CompareValue(X, -1.0, 1e-12) > 0) return std::asin(X);
  return -std::numbers::pi / 2;
}

// Angle in radians, 0..π; the sine branch keeps precision for nearly parallel vectors.
double Vector3dAngle(const TVector3d& A, const TVector3d& B);
// Unit vector perpendicular to A: A × Z, or A × X when A lies within 0.9° of ±Z.
TVector3d Vector3dPerpendicular(const TVector3d& A);

// ---- text forms ------------------------------------------------------------------------------------------------

// "(%s; %s; %s)" with each coordinate at full precision in the user's settings.
std::string Vector3dToText(const TVector3d& A);
std::string Vector3dToTextEnglish(const TVector3d& A);
std::string Vector3dToTextWithSettings(const TVector3d& A, const TFormatSettings& Settings);
// "(%.3f; %.3f)" and "(%.3f; %.3f; %.3f)".
std::string Vector2dToShortText(const TVector2d& A);
std::string Vector2dToShortTextWithSettings(const TVector2d& A, const TFormatSettings& Settings);
std::string Vector3dToShortText(const TVector3d& A);
std::string Vector3dToShortTextWithSettings(const TVector3d& A, const TFormatSettings& Settings);

// ---- lines, segments, planes -------------------------------------------------------------------------------

// Distance from P to the infinite line AB in the XY plane; 1e30 when A and B coincide in XY.
QVX_VECTOR_INLINE double DistancePointToLineXY(const TVector3d& P, const TVector3d& A, const TVector3d& B) {
  const double dx = B[0] - A[0], dy = B[1] - A[1];
  if (dx == 0.0 && dy == 0.0) return 1e30;
  const double px = P[0] - A[0], py = P[1] - A[1];
  return std::fabs(px * dy - dx * py) / std::sqrt(dx * dx + dy * dy);
}
double DistancePointToLineXYWithParameter(const TVector3d& P, const TVector3d& A, const TVector3d& B, double& T);

// Distance from P to the infinite line AB and the projection parameter T; for
// A and B closer than 1e-6 (d·d < 1e-12), T = 0 and the distance to A.
QVX_VECTOR_INLINE double DistancePointToLine3d(const TVector3d& P, const TVector3d& A, const TVector3d& B, double& T) {
  const TVector3d d = Vector3dSubtract(B, A);
  const TVector3d w = Vector3dSubtract(P, A);
  const double dd = Vector3dDot(d, d);
  if (dd < 1e-12) {
    T = 0.0;
    return Vector3dLength(w);
  }
  T = Vector3dDot(d, w) / dd;
  return std::sqrt(Vector3dSqrLength(Vector3dCross(d, w)) / dd);
}
// Distance from Q to the infinite line through S and E, |(Q − S) × (E − S)| / |E − S|;
// the distance from Q to S when |E − S|² < 1e-12.
QVX_VECTOR_INLINE double DistanceToLine(const TVector3d& Q, const TVector3d& S, const TVector3d& E) {
  const TVector3d d = Vector3dSubtract(E, S);
  const TVector3d w = Vector3dSubtract(Q, S);
  const double dd = Vector3dSqrLength(d);
  if (dd < 1e-12) return Vector3dLength(w);
  return Vector3dLength(Vector3dCross(w, d)) / std::sqrt(dd);
}
// As DistancePointToLine3d, with T clamped to [0, 1] and the distance to the nearer end outside.
QVX_VECTOR_INLINE double DistancePointToSegment3d(const TVector3d& P, const TVector3d& A, const TVector3d& B,
                                                  double& T) {
  const double d = DistancePointToLine3d(P, A, B, T);
  if (T < 0.0) {
    T = 0.0;
    return Vector3dDistance(A, P);
  }
  if (T > 1.0) {
    T = 1.0;
    return Vector3dDistance(B, P);
  }
  return d;
}
bool IsPointNearSegment3d(const TVector3d& P, const TVector3d& A, const TVector3d& B, double ATolerance);
bool IsPointOnSegment3d(const TVector3d& P, const TVector3d& A, const TVector3d& B, double ATolerance);
bool IsSegmentOnSegment3d(const TVector3d& P0, const TVector3d& P1, const TVector3d& A, const TVector3d& B);
// Distance of the infinite lines P0P1 and Q0Q1 and the unclamped parameters of their closest points.
double ClosestPointsOfLines(const TVector3d& P0, const TVector3d& P1, const TVector3d& Q0, const TVector3d& Q1,
                            double& S, double& T);
bool IntersectLinesXY(const TVector3d& A, const TVector3d& B, const TVector3d& C, const TVector3d& D,
                      TVector3dArray& Points, double ATolerance);

inline TVector4d MakeVector4d(const TVector3d& A, double W) { return {A[0], A[1], A[2], W}; }
inline TVector3d Vector4dXYZ(const TVector4d& V) { return {V[0], V[1], V[2]}; }
inline TVector4d PlaneFromNormalAndPoint(const TVector3d& APoint, const TVector3d& ANormal) {
  return MakeVector4d(ANormal, -Vector3dDot(APoint, ANormal));
}
inline double SignedDistanceToPlane(const TVector3d& P, const TVector4d& Plane) {
  const TVector3d n = Vector4dXYZ(Plane);
  return (Vector3dDot(P, n) + Plane[3]) / Vector3dLength(n);
}

// ---- matrices --------------------------------------------------------------------------------------------------

extern const TMatrix3d IdentityMatrix3d;
extern const TMatrix4d IdentityMatrix4d;

inline TVector3d Vector3dTimesMatrix3d(const TVector3d& A, const TMatrix3d& M) {
  return {A[0] * M[0][0] + A[1] * M[1][0] + A[2] * M[2][0], A[0] * M[0][1] + A[1] * M[1][1] + A[2] * M[2][1],
          A[0] * M[0][2] + A[1] * M[1][2] + A[2] * M[2][2]};
}
// P × M with the fourth row added as translation.
QVX_VECTOR_INLINE TVector3d TransformPointByMatrix(const TVector3d& P, const TMatrix4d& M) {
  return {P[0] * M[0][0] + P[1] * M[1][0] + P[2] * M[2][0] + M[3][0],
          P[0] * M[0][1] + P[1] * M[1][1] + P[2] * M[2][1] + M[3][1],
          P[0] * M[0][2] + P[1] * M[1][2] + P[2] * M[2][2] + M[3][2]};
}
TVector4d Vector4dTimesMatrix4d(const TVector4d& V, const TMatrix4d& M);
TMatrix4d Matrix4dMultiply(const TMatrix4d& A, const TMatrix4d& B);     // A × B
TMatrix4d Matrix4dPremultiply(const TMatrix4d& A, const TMatrix4d& B);  // B × A
TMatrix3d Matrix3dScale(const TMatrix3d& M, double F);
TMatrix3d Matrix3dSubtract(const TMatrix3d& A, const TMatrix3d& B);
double Matrix3dTrace(const TMatrix3d& M);
void Matrix3dScaleInPlace(TMatrix3d& M, double F);
void Matrix4dScaleInPlace(TMatrix4d& M, double F);
inline double Determinant3(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
double Matrix3dDeterminant(const TMatrix3d& M);
double Matrix4dDeterminant(const TMatrix4d& M);  // by cofactors of the first row
void Matrix4dAdjugate(TMatrix4d& M);             // M := its adjugate (transposed cofactors)
// In place; a matrix whose determinant is below 1e-12 in magnitude becomes the identity.
void InvertMatrix4d(TMatrix4d& M);
TMatrix4d TranslationMatrix(const TVector3d& V);
TMatrix4d RotationMatrixX(double Theta);
TMatrix4d RotationMatrixZ(double Theta);
TMatrix4d RotationMatrixXFromSinCos(double S, double C);
TMatrix4d RotationMatrixZFromSinCos(double S, double C);
// Right-handed rotation by Theta about the axis through the origin (the axis is normalised here).
TMatrix4d RotationMatrixAroundAxis(const TVector3d& Axis, double Theta);
// Moves the plane PlaneFrom onto PlaneTo (planes (n, w) with unit normals).
TMatrix4d PlaneToPlaneMatrix(const TVector4d& PlaneFrom, const TVector4d& PlaneTo);
// Eigenvalues of a symmetric matrix, ascending (closed form).
TVector3d SymmetricEigenvalues(const TMatrix3d& M, double ATolerance);
// One eigenvector per eigenvalue, in the same order (row i belongs to Eigenvalues[i]).
TMatrix3d SymmetricEigenvectors(const TMatrix3d& M, const TVector3d& Eigenvalues);

// ---- records ---------------------------------------------------------------------------------------------------

struct TSegment3d {
  TVector3d Points[2] = {};

  static TSegment3d Create(const TVector3d& AP0, const TVector3d& AP1) { return TSegment3d{{AP0, AP1}}; }
  void Translate(const TVector3d& AVector) {
    Points[0] = Vector3dAdd(Points[0], AVector);
    Points[1] = Vector3dAdd(Points[1], AVector);
  }
  // End minus start in coordinate I (0..2; otherwise ERangeError).
  double GetDelta(int I) const;
  double Length() const { return Vector3dDistance(Points[0], Points[1]); }
  double LengthXY() const { return Vector3dDistanceXY(Points[0], Points[1]); }
  TVector3d MidPoint() const { return Vector3dScale(Vector3dAdd(Points[0], Points[1]), 0.5); }
};

struct TTriangle3d {
  TVector3d FPoints[3] = {};

  static TTriangle3d Create(const TVector3d& AP0, const TVector3d& AP1, const TVector3d& AP2) {
    return TTriangle3d{{AP0, AP1, AP2}};
  }
  const TVector3d& GetPoint(int I) const { return FPoints[I]; }
  // Edge 0 is P0→P1, 1 is P1→P2, 2 is P2→P0; another index raises "Cannot return triangle edge %d".
  TSegment3d GetEdge(int I) const;
  // Unit right-hand normal (P1 − P0) × (P2 − P0), with fallbacks for degenerate triangles.
  TVector3d Normal() const;
  std::string AsText() const;
  std::string AsTextEnglish() const;
};

struct TDoubleAABB {
  TVector3d min = {1e300, 1e300, 1e300};
  TVector3d max = {-1e300, -1e300, -1e300};

  void InitializeAsImpossible() {
    min = {1e300, 1e300, 1e300};
    max = {-1e300, -1e300, -1e300};
  }
  bool IsInitializedAsImpossible(double ATolerance) const;
  void Expand(const TVector3d& APoint) {
    min = Vector3dMin(min, APoint);
    max = Vector3dMax(max, APoint);
  }
  void Expand(const TDoubleAABB& AAABB) {
    min = Vector3dMin(min, AAABB.min);
    max = Vector3dMax(max, AAABB.max);
  }
  bool Contains(const TDoubleAABB& AOther, double ATolerance) const;
  bool IsPointInside(const TVector3d& APoint, double ATolerance) const;
  void Scale(double AFactor);
  void ScaleAbsolute(double AAbsoluteIncrease);
  double BoxTotalSurfaceArea() const;
  std::string ToString() const;
};

}  // namespace qvx
