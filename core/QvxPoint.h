// The two point types of the program: TQvxPointRec, a 24-byte value record that
// serves as point and vector and carries the vector arithmetic and small triangle
// predicates, and TQvxPoint, a heap object with the same coordinates that lives in
// owning lists (polygons, boxes, quaternions). Also the tolerance hash of points
// and the line–triangle crossing in barycentric coordinates.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/Optional.h"
#include "core/QvxVectorTypes.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TQvxPoint;

#define QVX_INTERSECTION_TYPE(X) X(itNoIntersection) X(itEntry) X(itExit)
QVX_ENUM(TIntersectionType, std::uint8_t, QVX_INTERSECTION_TYPE)

struct TQvxPointRec {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;

  // The same storage under the names of natural element coordinates.
  double& Xi() { return X; }
  double& Eta() { return Y; }
  double& Zeta() { return Z; }
  double Xi() const { return X; }
  double Eta() const { return Y; }
  double Zeta() const { return Z; }

  static TQvxPointRec Create(double Ax, double Ay, double Az) { return {Ax, Ay, Az}; }
  static TQvxPointRec Create(double Value) { return {Value, Value, Value}; }
  // (AData[AOffset], AData[AOffset + 1], AData[AOffset + 2]); AOffset then advances by
  // 3. An offset outside the data raises EArgumentOutOfRangeException and AOffset stays.
  static TQvxPointRec Create(std::span<const double> AData, int& AOffset);
  static TQvxPointRec Create(const TList<double>& AData, int& AOffset);
  // From a point object; null gives the origin.
  static TQvxPointRec Create(const TQvxPoint* APoint);
  explicit TQvxPointRec(const TVector3d& AValue) : X(AValue[0]), Y(AValue[1]), Z(AValue[2]) {}
  TQvxPointRec() = default;
  TQvxPointRec(double Ax, double Ay, double Az) : X(Ax), Y(Ay), Z(Az) {}

  void SetPoint(double Ax, double Ay, double Az) { X = Ax, Y = Ay, Z = Az; }
  void SetPoint(double Value) { X = Y = Z = Value; }
  void Clear() { X = Y = Z = 0.0; }
  // X, Y, Z for 0, 1, 2; another index raises ERangeError.
  double GetCoordinate(int Index) const;
  // Writes X, Y, Z for 0, 1, 2; another index raises Exception.
  void SetCoordinate(int Index, double Value);

  TVector2d AsVector2d() const { return {X, Y}; }
  TVector3d AsVector3d() const { return {X, Y, Z}; }
  operator TVector3d() const { return {X, Y, Z}; }
  // "(%.4f, %.4f, %.4f)" in the invariant format.
  std::string ToString() const;
  explicit operator std::string() const { return ToString(); }

  double Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
  double SqrLength() const { return X * X + Y * Y + Z * Z; }
  // Rescales to ALength; a vector not longer than 1e-10 is left unchanged.
  void SetLength(double ALength) {
    const double n = Length();
    if (std::fabs(n) > 1e-10) {
      X = ALength * X / n;
      Y = ALength * Y / n;
      Z = ALength * Z / n;
    }
  }
  void Normalize() { SetLength(1.0); }
  TQvxPointRec Normalized() const {
    TQvxPointRec r = *this;
    r.Normalize();
    return r;
  }
  TQvxPointRec Perp2D() const { return {-Y, X, 0.0}; }
  TQvxPointRec Perp3D() const;

  static TQvxPointRec MultiplyBy(const TQvxPointRec& Left, double AFactor) {
    return {Left.X * AFactor, Left.Y * AFactor, Left.Z * AFactor};
  }
  // Each coordinate pair the same within ATolerance (inclusive; 0 means the default relative tolerance).
  static bool Equal(const TQvxPointRec& Left, const TQvxPointRec& Right, double ATolerance);
  static TQvxPointRec Average(const TQvxPointRec& P1, const TQvxPointRec& P2) {
    return {(P1.X + P2.X) * 0.5, (P1.Y + P2.Y) * 0.5, (P1.Z + P2.Z) * 0.5};
  }
  static double Distance(const TQvxPointRec& P1, const TQvxPointRec& P2) {
    const double dx = P1.X - P2.X, dy = P1.Y - P2.Y, dz = P1.Z - P2.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static double Dot(const TQvxPointRec& P1, const TQvxPointRec& P2) { return P1.X * P2.X + P1.Y * P2.Y + P1.Z * P2.Z; }
  static TQvxPointRec Cross(const TQvxPointRec& P1, const TQvxPointRec& P2) {
    return {P1.Y * P2.Z - P1.Z * P2.Y, P1.Z * P2.X - P1.X * P2.Z, P1.X * P2.Y - P1.Y * P2.X};
  }
  // Angle between two vectors, 0..π.
  static double Angle(const TQvxPointRec& P1, const TQvxPointRec& P2);
  static double TriArea(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3) {
    return 0.5 * Cross({P2.X - P1.X, P2.Y - P1.Y, P2.Z - P1.Z}, {P3.X - P1.X, P3.Y - P1.Y, P3.Z - P1.Z}).Length();
  }
  // Unit normal (P2 − P1) × (P1 − P3): (0, 0, −1) for a counter-clockwise triangle seen from +Z.
  static TQvxPointRec TriNormal(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3);
  // The partial areas of the point exceed the triangle's area by less than Error.
  static bool PointInTri(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                         const TQvxPointRec& Point, double Error = 1e-4);
  // Crossing of the infinite line through StartPoint along Direction with the triangle (Plücker test).
  static bool TriCross(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                       const TQvxPointRec& StartPoint, const TQvxPointRec& Direction, TQvxPointRec& CrossPoint,
                       bool ACull, double ATolerance);
  static TIntersectionType TriCross(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                    const TQvxPointRec& StartPoint, const TQvxPointRec& Direction, bool AFlipNormal,
                                    double ATolerance);
  static TIntersectionType TriCrossGeneral(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                           const TQvxPointRec& AStartPoint, const TQvxPointRec& ADirection,
                                           TQvxPointRec& ACrossPoint, bool AFlipNormal, double ATolerance);
  // Volume of the tetrahedron, always >= 0.
  static double Volume(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4);

  static TQvxPointRec Zero() { return {0, 0, 0}; }
  static TQvxPointRec UnitX() { return {1, 0, 0}; }
  static TQvxPointRec UnitY() { return {0, 1, 0}; }
  static TQvxPointRec UnitZ() { return {0, 0, 1}; }
  static TQvxPointRec Inf() { return {INFINITY, INFINITY, INFINITY}; }
  static TQvxPointRec NegInf() { return {-INFINITY, -INFINITY, -INFINITY}; }
};

inline TQvxPointRec operator+(const TQvxPointRec& Left, const TQvxPointRec& Right) {
  return {Left.X + Right.X, Left.Y + Right.Y, Left.Z + Right.Z};
}
inline TQvxPointRec operator-(const TQvxPointRec& Left, const TQvxPointRec& Right) {
  return {Left.X - Right.X, Left.Y - Right.Y, Left.Z - Right.Z};
}
// Only a scalar on the left, as the record's operator is declared.
inline TQvxPointRec operator*(double Left, const TQvxPointRec& Right) {
  return {Left * Right.X, Left * Right.Y, Left * Right.Z};
}
// Equal within 1e-10 per coordinate.
inline bool operator==(const TQvxPointRec& Left, const TQvxPointRec& Right) {
  return TQvxPointRec::Equal(Left, Right, 1e-10);
}
inline bool operator!=(const TQvxPointRec& ALeft, const TQvxPointRec& ARight) { return !(ALeft == ARight); }

// A point object; the caller that creates it owns it.
class TQvxPoint : public TObject {
public:
  TQvxPoint() { SetPoint(0.0, 0.0, 0.0); }
  TQvxPoint(double X, double Y) { SetPoint(X, Y, 0.0); }
  TQvxPoint(double X, double Y, double Z) { SetPoint(X, Y, Z); }
  TQvxPoint(const TQvxPoint& Point) : TObject() { SetPoint(Point.FX, Point.FY, Point.FZ); }
  explicit TQvxPoint(const TQvxPointRec& APoint) { SetPoint(APoint.X, APoint.Y, APoint.Z); }
  TQvxPoint& operator=(const TQvxPoint& Point) {
    SetPoint(Point.FX, Point.FY, Point.FZ);
    return *this;
  }
  ~TQvxPoint() override = default;

  std::string ClassName() const override { return "TQvxPoint"; }

  double X() const { return FX; }
  double Y() const { return FY; }
  double Z() const { return FZ; }
  void SetX(double Value) { FX = Value; }
  void SetY(double Value) { FY = Value; }
  void SetZ(double Value) { FZ = Value; }
  double VectorLength() const { return std::sqrt(FX * FX + FY * FY + FZ * FZ); }
  // Rescales to the given length; a vector not longer than 1e-10 is left unchanged.
  void SetVectorLength(double Value);
  // "(%.4f, %.4f, %.4f)" in the invariant format.
  std::string AsString() const;
  TQvxPointRec AsQvxPointRec() const { return {FX, FY, FZ}; }

  virtual void SetPoint(double X, double Y, double Z) {
    FX = X;
    FY = Y;
    FZ = Z;
  }
  virtual void SetPoint(const TQvxPoint& Point) { SetPoint(Point.FX, Point.FY, Point.FZ); }
  virtual void SetPoint(const TQvxPointRec& Point) { SetPoint(Point.X, Point.Y, Point.Z); }
  virtual void Add(double X, double Y, double Z) {
    FX += X;
    FY += Y;
    FZ += Z;
  }
  virtual void Add(const TQvxPoint& Point) { Add(Point.FX, Point.FY, Point.FZ); }
  virtual void Add(const TQvxPointRec& Point) { Add(Point.X, Point.Y, Point.Z); }
  virtual void Add(const TQvxPoint& Point, double Factor) {
    Add(Factor * Point.FX, Factor * Point.FY, Factor * Point.FZ);
  }
  virtual void Subtract(double X, double Y, double Z) {
    FX -= X;
    FY -= Y;
    FZ -= Z;
  }
  virtual void Subtract(const TQvxPoint& Point) { Subtract(Point.FX, Point.FY, Point.FZ); }
  virtual void Subtract(const TQvxPointRec& Point) { Subtract(Point.X, Point.Y, Point.Z); }
  virtual void Multiply(double Factor) {
    FX *= Factor;
    FY *= Factor;
    FZ *= Factor;
  }
  // Every coordinate differs by less than 1e-10 (strict).
  virtual bool IsIdenticalTo(const TQvxPoint& Point) const;

  void Normalize() { SetVectorLength(1.0); }
  void Clear() { FX = FY = FZ = 0.0; }
  // A plain TQvxPoint with these coordinates, also when called on a descendant.
  std::unique_ptr<TQvxPoint> Clone() const { return std::make_unique<TQvxPoint>(FX, FY, FZ); }

protected:
  double FX = 0.0;
  double FY = 0.0;
  double FZ = 0.0;
};

// An owning list of point objects: removing or clearing frees them.
using TQvxPointList = TObjectList<TQvxPoint>;
using TQvxPointRecList = TList<TQvxPointRec>;

// Hash for dictionaries keyed by points compared within ATolerance: each coordinate
// truncated toward zero to a whole multiple of ATolerance, then the lookup3 hash of
// X, Y and Z chained. Points equal within the tolerance but on both sides of a
// multiple hash differently; TPointDictionary (ToleranceDictionary.h) finds them.
std::int32_t PointHashWithTolerance(const TQvxPointRec& APoint, double ATolerance);

// Möller–Trumbore applied to a line: (u, v, t) in (X, Y, Z), or empty.
TOptional<TQvxPointRec> IntersectLineWithTriangle(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection,
                                                  const TQvxPointRec& AV0, const TQvxPointRec& AV1,
                                                  const TQvxPointRec& AV2);
// The same crossing under the name the line cross sections use: origin O,
// direction D, corners A, B, C; O + t·D = (1 − u − v)·A + u·B + v·C, t of any sign.
inline TOptional<TQvxPointRec> LineTriangleIntersection(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection,
                                                        const TQvxPointRec& A, const TQvxPointRec& B,
                                                        const TQvxPointRec& C) {
  return IntersectLineWithTriangle(AOrigin, ADirection, A, B, C);
}
// (1 − u − v)·AV0 + u·AV1 + v·AV2 with u = AUV.X and v = AUV.Y.
TQvxPointRec PointFromBarycentric(const TQvxPointRec& AUV, const TQvxPointRec& AV0, const TQvxPointRec& AV1,
                                  const TQvxPointRec& AV2);

}  // namespace qvx
