// The local frame of a 3D triangle (first corner at the origin, second on the
// positive X axis, third in the upper half of the XY plane, Z along the normal)
// and the point tests built on it: side and position of a point against a
// triangle, natural coordinates in a triangle, containment in a 3D triangle and
// in a tetrahedron. Part of the vector geometry unit; kept in its own file pair.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/QvxPoint.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Enum.h"

namespace qvx {

// Where the third corner's x2 lies against the base edge 0..x1 ("=" within 1e-12).
#define QVX_SOURCE_TRI_SHAPE(X) \
  X(stsLeftSharp) X(stsLeftRectangular) X(stsCommon) X(stsRightRectangular) X(stsRightSharp)
QVX_ENUM(TSourceTriShape, std::uint8_t, QVX_SOURCE_TRI_SHAPE)

#define QVX_POINT_TRIANGLE_SIDE(X) X(ptsInFront) X(ptsBehind) X(ptsInPlane)
QVX_ENUM(TPointTriangleSide, std::uint8_t, QVX_POINT_TRIANGLE_SIDE)

#define QVX_POINT_TRIANGLE_POSITION(X) X(ptpInside) X(ptpOutside) X(ptpOnBoundary)
QVX_ENUM(TPointTrianglePosition, std::uint8_t, QVX_POINT_TRIANGLE_POSITION)

struct TPointTriangleClassification {
  TPointTriangleSide Side = TPointTriangleSide::ptsInFront;
  TPointTrianglePosition Position = TPointTrianglePosition::ptpInside;  // only filled when asked for
};

// A value object: build it on the stack or hold it by value; it refers to nothing.
class TTriangleLocalCoordSystem {
public:
  // Builds the frame. A triangle whose corners lie on one line may raise
  // "Unable to determine a normal of a line-like triangle." (TTriangle3d::Normal).
  explicit TTriangleLocalCoordSystem(const TTriangle3d& ATriangle);
  TTriangleLocalCoordSystem() = default;
  // Rebuilds the frame in place for another triangle.
  void Initialize(const TTriangle3d& ATriangle);

  // A position bytewise equal to a corner of the master triangle gives that corner's
  // exact local coordinates.
  TVector3d GlobalToLocal(const TVector3d& APosition) const {
    if (FInitialized) {
      if (std::memcmp(&APosition, &FMasterTriangle.FPoints[0], sizeof(TVector3d)) == 0) return FP0;
      if (std::memcmp(&APosition, &FMasterTriangle.FPoints[1], sizeof(TVector3d)) == 0) return FP1;
      if (std::memcmp(&APosition, &FMasterTriangle.FPoints[2], sizeof(TVector3d)) == 0) return FP2;
    }
    return TransformPointByMatrix(APosition, FGlobalToLocalMatrix);
  }
  TSegment3d GlobalToLocal(const TSegment3d& ASegment) const {
    return TSegment3d{{GlobalToLocal(ASegment.Points[0]), GlobalToLocal(ASegment.Points[1])}};
  }
  TTriangle3d GlobalToLocal(const TTriangle3d& ATriangle) const {
    return TTriangle3d{{GlobalToLocal(ATriangle.FPoints[0]), GlobalToLocal(ATriangle.FPoints[1]),
                        GlobalToLocal(ATriangle.FPoints[2])}};
  }
  TVector3d LocalToGlobal(const TVector3d& AVector) const {
    return TransformPointByMatrix(AVector, FLocalToGlobalMatrix);
  }
  TSegment3d LocalToGlobal(const TSegment3d& ASegment) const {
    return TSegment3d{{LocalToGlobal(ASegment.Points[0]), LocalToGlobal(ASegment.Points[1])}};
  }
  TTriangle3d LocalToGlobal(const TTriangle3d& ATriangle) const {
    return TTriangle3d{{LocalToGlobal(ATriangle.FPoints[0]), LocalToGlobal(ATriangle.FPoints[1]),
                        LocalToGlobal(ATriangle.FPoints[2])}};
  }

  // FP0, FP1, FP2 for 0, 1, 2; another index raises ERangeError "Invalid point index: %d".
  const TVector3d& GetLocalP(int i) const;
  // Edge i of the local triangle (0: P0→P1, 1: P1→P2, 2: P2→P0).
  TSegment3d GetLocalEdge(int i) const;

  // Inside the local triangle, Z ignored. Points on the edges count as inside,
  // except on P0–P2 of a left-sharp and on P1–P2 of a right-sharp triangle.
  bool IsLCSPointInsideSourceTriangle(const TVector3d& APoint) const;
  // P lies under the segment AB within 1e-12 (raises for a vertical segment).
  static bool IsLCSPointBelowSegment(const TVector3d& APoint, const TVector3d& A, const TVector3d& B);

  const TMatrix4d& GlobalToLocalMatrix() const { return FGlobalToLocalMatrix; }
  const TMatrix4d& LocalToGlobalMatrix() const { return FLocalToGlobalMatrix; }
  const TVector3d& GlobalOrigin() const { return FOrigin; }
  const TVector3d& LocalP0() const { return FP0; }
  const TVector3d& LocalP1() const { return FP1; }
  const TVector3d& LocalP2() const { return FP2; }
  const TVector3d& BBMin() const { return FBBMin; }
  const TVector3d& BBMax() const { return FBBMax; }
  const TTriangle3d& MasterTriangle() const { return FMasterTriangle; }
  bool HasBeenFlipped() const { return FHasBeenFlipped; }
  TSourceTriShape SourceTriShape() const { return FSourceTriShape; }
  const TVector3d& XAxis() const { return FXAxis; }
  const TVector3d& YAxis() const { return FYAxis; }
  const TVector3d& ZAxis() const { return FZAxis; }
  std::string AsText() const;

private:
  bool FInitialized = false;
  TTriangle3d FMasterTriangle;
  TVector3d FOrigin{};
  TVector3d FXAxis{}, FYAxis{}, FZAxis{};
  TVector3d FP0{}, FP1{}, FP2{};
  TVector3d FBBMin{}, FBBMax{};
  TSourceTriShape FSourceTriShape = TSourceTriShape::stsCommon;
  TMatrix4d FGlobalToLocalMatrix{};
  TMatrix4d FLocalToGlobalMatrix{};
  bool FHasBeenFlipped = false;
};

// Side of APoint against the triangle's own right-hand normal (within ATolerance),
// and, with AWithPosition, where its projection falls in the triangle.
TPointTriangleClassification ClassifyPointAgainstTriangle(const TVector3d& APoint, const TTriangle3d& ATriangle,
                                                          bool AWithPosition, double ATolerance);
// Height of the point over the triangle's plane and the natural coordinates of its projection.
void TriangleNaturalCoordinates(const TQvxPointRec& APoint, const TQvxPointRec& AP0, const TQvxPointRec& AP1,
                                const TQvxPointRec& AP2, double& AHeight, double& AXi, double& AEta);
bool IsPointInTriangle3d(const TVector3d& APoint, const TTriangle3d& ATriangle, double ATolerance);
// The faces' right-hand normals must point out of the tetrahedron.
bool IsPointInTetrahedron(const TVector3d& APoint, const TTriangle3d (&AFaces)[4], double ATolerance);

}  // namespace qvx
