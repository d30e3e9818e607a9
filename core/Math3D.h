// The older geometry routines on point objects and point records (TMath3D, used
// only through its class operations) and TQuaternion, a point object with a scalar
// part that rotates vectors. Labels in triangles (inscribed circle), distances,
// areas, normals and rotations of the scene and force builders, and line clipping
// and pick tests in screen pixels use them.
#pragma once

#include <array>
#include <memory>

#include "core/ClassesTypes.h"
#include "core/QvxPoint.h"

namespace qvx {

// A 2D point in screen coordinates.
struct TRPoint {
  double X = 0.0;
  double Y = 0.0;
};

// Nine doubles, row by row.
using TMatrix3x3 = std::array<std::array<double, 3>, 3>;

class TQuaternion : public TQvxPoint {
public:
  TQuaternion() = default;
  TQuaternion(const TQvxPoint& APoint, double AScalar) : TQvxPoint(APoint), FScalar(AScalar) {}
  TQuaternion(const TQvxPointRec& APoint, double AScalar) : FScalar(AScalar) { SetPoint(APoint); }
  TQuaternion(double Ax, double Ay, double Az, double AScalar) : TQvxPoint(Ax, Ay, Az), FScalar(AScalar) {}
  TQuaternion(const TQuaternion& AQuaternion) : TQvxPoint(AQuaternion), FScalar(AQuaternion.FScalar) {}
  TQuaternion& operator=(const TQuaternion& AQuaternion) {
    SetPoint(AQuaternion.X(), AQuaternion.Y(), AQuaternion.Z());
    FScalar = AQuaternion.FScalar;
    return *this;
  }
  std::string ClassName() const override { return "TQuaternion"; }

  double Scalar() const { return FScalar; }
  void SetScalar(double Value) { FScalar = Value; }
  // sqrt(X² + Y² + Z² + Scalar²).
  double Length() const;
  // Negates the vector part.
  void Conjugate();
  // Divides all four parts by Length (no check for zero).
  void Normalize();
  // Scales all four parts.
  void Multiply(double Factor) override;
  // this := this ⊗ AQuaternion (Hamilton product).
  void Multiply(const TQuaternion& AQuaternion);
  // this := this ⊗ (APoint, 0).
  void Multiply(const TQvxPoint& APoint);
  void Multiply(const TQvxPointRec& APoint);

private:
  void MultiplyBy(double bx, double by, double bz, double bs);
  double FScalar = 0.0;
};

class TMath3D {
public:
  TMath3D() = delete;

  // ---- point objects (results are new objects owned by the caller) ----
  static double Distance(const TQvxPoint& P1, const TQvxPoint& P2);
  // Distance from Point to the line LineOffset + s·LineVector.
  static double Distance(const TQvxPoint& Point, const TQvxPoint& LineOffset, const TQvxPoint& LineVector);
  static double InProd(const TQvxPoint& P1, const TQvxPoint& P2);
  // V1 × V2 / |V1 × V2| (no check for parallel vectors).
  static std::unique_ptr<TQvxPoint> UitProd(const TQvxPoint& V1, const TQvxPoint& V2);
  static std::unique_ptr<TQvxPoint> VectorNormal(const TQvxPoint& V1, const TQvxPoint& V2) { return UitProd(V1, V2); }
  static double VectorLength(const TQvxPoint& V);
  // The angle between the vectors, 0..π.
  static double VectorAngle(const TQvxPoint& V1, const TQvxPoint& V2);
  static std::unique_ptr<TQvxPoint> Average(const TQvxPoint& P1, const TQvxPoint& P2);
  // The sum multiplied by 0.3333333333333333.
  static std::unique_ptr<TQvxPoint> Average(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3);
  static std::unique_ptr<TQvxPoint> Sum(const TQvxPoint& P1, const TQvxPoint& P2);
  static std::unique_ptr<TQvxPoint> Difference(const TQvxPoint& P1, const TQvxPoint& P2);
  static std::unique_ptr<TQvxPoint> Interpolate(const TQvxPoint& P1, const TQvxPoint& P2, double Fraction);
  // Writes A1·P1 + A2·P2 into P3.
  static void AddPoints(const TQvxPoint& P1, const TQvxPoint& P2, double A1, double A2, TQvxPoint& P3);
  static void ZeroPoint(TQvxPoint& P) { P.SetPoint(0.0, 0.0, 0.0); }
  static double Area(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3);
  static double Volume(const TQvxPoint& P1, const TQvxPoint& P2, const TQvxPoint& P3, const TQvxPoint& P4);
  // RMat × P with P as a column.
  static std::unique_ptr<TQvxPoint> RotateNormal(const TQvxPoint& P, const TMatrix3x3& RMat);
  // Rotates P in place by Angle about RotationVector (right-handed for a unit vector).
  static void RotateAroundVector(const TQvxPoint& RotationVector, double Angle, TQvxPoint& P);

  // ---- point records ----
  static double DistancePointLine(const TQvxPointRec& Point, const TQvxPointRec& LineOffset,
                                  const TQvxPointRec& LineVector);
  // The direction changes at B by more than 1e-4 (as the difference of unit vectors).
  static bool IsCurved(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
  static void RotateAroundVector(const TQvxPointRec& RotationVector, double Angle, TQvxPointRec& P);
  // AVec rotated by the rotation that turns AVecFrom into AVecTo.
  static TQvxPointRec TransformVec(const TQvxPointRec& AVec, const TQvxPointRec& AVecFrom, const TQvxPointRec& AVecTo);
  // The midpoint of the closest points of the lines P0 + s·V0 and P1 + t·V1; false
  // (Res unchanged) for parallel lines.
  static bool IntersectionOrClosestPoint(const TQvxPointRec& P0, const TQvxPointRec& V0, const TQvxPointRec& P1,
                                         const TQvxPointRec& V1, TQvxPointRec& Res);
  static bool IntersectionOrClosestPointOnFirstLine(const TQvxPointRec& P0, const TQvxPointRec& V0,
                                                    const TQvxPointRec& P1, const TQvxPointRec& V1, TQvxPointRec& Res);
  // Centre and radius of the inscribed circle; both unchanged when the bisectors do not meet.
  static void InnerCircle(const TQvxPointRec& P0, const TQvxPointRec& P1, const TQvxPointRec& P2, TQvxPointRec& Center,
                          double& Radius);
  static double InnerRadius(const TQvxPointRec& P0, const TQvxPointRec& P1, const TQvxPointRec& P2);

  // ---- numbers, matrices, screen points ----
  // The arc cosine, 0..π (R clamped to [−1, 1]).
  static double ArcCos(double R);
  static TMatrix3x3 Fill_Rm(double A1, double A2);
  static TMatrix3x3 Fill_Rmi(double A1, double A2);
  // The inverse by cofactors; a determinant below 1e-10 in magnitude raises EZeroDivide.
  static TMatrix3x3 InvertMatrix(const TMatrix3x3& RJac);
  static TRPoint RPoint(double X, double Y) { return {X, Y}; }
  static TRPoint PointToRpoint(const TPoint& P) { return {double(P.X), double(P.Y)}; }
  // Clips the screen segment to the rectangle, keeping the caller's order of the ends.
  static bool ClipLine(TRPoint& P_TL, TRPoint& P_BR, const TRect& R);
  // Pick test of a screen segment: within 5 pixels; Dist is the signed distance.
  static bool NearLine(const TPoint& P, const TPoint& PA, const TPoint& PB, double& Dist);
  // Pick test of a screen point: within 8 pixels.
  static bool NearPoint(const TPoint& P, const TPoint& PA);
};

}  // namespace qvx
