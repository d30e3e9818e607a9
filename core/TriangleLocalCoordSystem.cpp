/*
 * Builds a right-handed local frame for a triangle, with one corner at the origin, a second on the
 * x axis and the third in the plane z = 0, and answers point queries in it. Initialize must run
 * before the stored matrices, corners and shape are read; the constructor does so. The corners may
 * be swapped for the frame, so the free functions that report a side, a height or natural
 * coordinates undo the swap through HasBeenFlipped. ClassifyPointAgainstTriangle lends its frame
 * to a TTriangleIntersectionTool for the in-plane position, and the tetrahedron test builds on
 * that. IsPointInTriangle3d works without the class, on a small projection of its own.
 */
#include "core/TriangleLocalCoordSystem.h"

#include "core/TriangleIntersect.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

TTriangleLocalCoordSystem::TTriangleLocalCoordSystem(const TTriangle3d& ATriangle) { Initialize(ATriangle); }

void TTriangleLocalCoordSystem::Initialize(const TTriangle3d& ATriangle) {
  FInitialized = false;
  // The sign pattern of the unit normal decides the corner order. A component of the
  // unit normal n/|n| is negative beyond 1e-12 when n_i < 0 and n_i² > 1e-24·|n|²,
  // which needs no root; degenerate triangles take TTriangle3d::Normal's fallbacks.
  const TVector3d rawNormal = Vector3dCross(Vector3dSubtract(ATriangle.FPoints[1], ATriangle.FPoints[0]),
                                            Vector3dSubtract(ATriangle.FPoints[2], ATriangle.FPoints[0]));
  const double sqrNormal = Vector3dSqrLength(rawNormal);
  // An odd count of negative components swaps corners 1 and 2, which reverses the normal. For
  // example, a normal of (0, 0, -1) counts 1, so the frame's z axis becomes (0, 0, 1).
  int negatives = 0;
  if (sqrNormal >= 1e-24) {
    const double limit = 1e-24 * sqrNormal;
    for (double c : rawNormal) negatives += static_cast<int>((c < 0) & (c * c > limit));
  } else {
    for (double c : ATriangle.Normal())
      if (c < 0 && std::fabs(c) > 1e-12) ++negatives;
  }
  // The frame of a triangle and of its reverse is the same.
  FHasBeenFlipped = negatives % 2 == 1;
  // Corner 0 keeps its place, so the origin is the caller's first corner either way; 3 - second
  // picks the remaining corner.
  const int second = FHasBeenFlipped ? 2 : 1;
  FMasterTriangle = TTriangle3d{{ATriangle.FPoints[0], ATriangle.FPoints[second], ATriangle.FPoints[3 - second]}};
  const TVector3d& P0 = FMasterTriangle.FPoints[0];
  const TVector3d& P1 = FMasterTriangle.FPoints[1];
  const TVector3d& P2 = FMasterTriangle.FPoints[2];

  const TVector3d e1 = Vector3dSubtract(P1, P0);
  // Coinciding corners give no direction, so global x stands in and the axes below can still be
  // built.
  FXAxis = Vector3dSqrLength(e1) < 1e-24 ? TVector3d{1, 0, 0} : Vector3dNormalize(e1);
  TVector3d r = Vector3dSubtract(P2, P0);
  // With P2 on P0, any direction perpendicular to the x axis will do. The second cross product is
  // needed when the x axis runs along global z, which makes the first one zero.
  if (Vector3dSqrLength(r) < 1e-24) {
    r = Vector3dCross(FXAxis, {0, 0, 1});
    if (Vector3dSqrLength(r) < 1e-24) r = Vector3dCross(FXAxis, {0, 1, 0});
  }
  FZAxis = Vector3dCross(FXAxis, r);
  // Collinear corners leave the plane undetermined, so a normal perpendicular to the x axis is
  // chosen, again with a second candidate in case the first is parallel to it.
  if (Vector3dSqrLength(FZAxis) < 1e-24) {
    FZAxis = Vector3dCross(FXAxis, {1, 0, 0});
    if (Vector3dSqrLength(FZAxis) < 1e-24) FZAxis = Vector3dCross(FXAxis, {0, 1, 0});
  }
  FZAxis = Vector3dNormalize(FZAxis);
  // Z cross X points to the side of the x axis where P2 lies, so P2's local y is not negative. The
  // bounding box and the below-segment tests rely on this.
  FYAxis = Vector3dNormalize(Vector3dCross(FZAxis, FXAxis));
  FOrigin = P0;

  // Rows hold the axes and the last row the origin, so points are row vectors multiplied from the
  // left.
  FLocalToGlobalMatrix = {{{FXAxis[0], FXAxis[1], FXAxis[2], 0},
                           {FYAxis[0], FYAxis[1], FYAxis[2], 0},
                           {FZAxis[0], FZAxis[1], FZAxis[2], 0},
                           {P0[0], P0[1], P0[2], 1}}};
  // The inverse of a rotation followed by a translation: the transposed rotation,
  // then the origin taken back. The axes are orthonormal, so this is the inverse
  // InvertMatrix4d would give, without its cofactors.
  for (int i = 0; i < 3; ++i) {
    FGlobalToLocalMatrix[i] = {FXAxis[i], FYAxis[i], FZAxis[i], 0};
  }
  FGlobalToLocalMatrix[3] = {-Vector3dDot(P0, FXAxis), -Vector3dDot(P0, FYAxis), -Vector3dDot(P0, FZAxis), 1};

  FP1 = TransformPointByMatrix(P1, FGlobalToLocalMatrix);
  FP2 = TransformPointByMatrix(P2, FGlobalToLocalMatrix);
  FP0 = {0, 0, 0};
  // These coordinates are zero by construction; clearing the rounding residue puts P1 exactly on
  // the x axis and P2 exactly in the plane.
  FP1[1] = 0;
  FP1[2] = 0;
  FP2[2] = 0;

  const double x1 = FP1[0], x2 = FP2[0], y2 = FP2[1];
  FBBMin = {x2 < 0 ? x2 : 0.0, 0, 0};
  FBBMax = {x1 > x2 ? x1 : x2, y2, 0};
  // The shape tells where P2 lies over the base from 0 to x1: with x1 = 4, x2 = -1 gives
  // stsLeftSharp, 1 stsCommon and 5 stsRightSharp. The rectangular cases come first, with the same
  // 1e-12 that IsLCSPointBelowSegment uses to refuse vertical segments.
  if (std::fabs(x2) < 1e-12) FSourceTriShape = TSourceTriShape::stsLeftRectangular;
  else if (std::fabs(x2 - x1) < 1e-12) FSourceTriShape = TSourceTriShape::stsRightRectangular;
  else if (x2 < 0) FSourceTriShape = TSourceTriShape::stsLeftSharp;
  else if (x2 > x1) FSourceTriShape = TSourceTriShape::stsRightSharp;
  else FSourceTriShape = TSourceTriShape::stsCommon;
  FInitialized = true;
}

std::string TTriangleLocalCoordSystem::AsText() const {
  return "P0: " + Vector3dToText(FP0) + "; P1: " + Vector3dToText(FP1) + "; P2: " + Vector3dToText(FP2) +
         "; Origin: " + Vector3dToText(FOrigin) + "; XAxis: " + Vector3dToText(FXAxis) +
         "; YAxis:" + Vector3dToText(FYAxis) + "; ZAxis: " + Vector3dToText(FZAxis);
}

// Indices follow the frame's corner order: after a flip, index 1 is the caller's corner 2 and the
// reverse.
const TVector3d& TTriangleLocalCoordSystem::GetLocalP(int i) const {
  switch (i) {
    case 0: return FP0;
    case 1: return FP1;
    case 2: return FP2;
  }
  throw ERangeError(Format("Invalid point index: %d", {i}));
}

TSegment3d TTriangleLocalCoordSystem::GetLocalEdge(int i) const { return TTriangle3d{{FP0, FP1, FP2}}.GetEdge(i); }

// Compares the point's y with the line's height at its x; a point on the line counts as below, one
// outside the segment's x range does not. There is no lower bound on y. For A = (0, 0), B = (4, 2)
// and x = 2 the height is 1.
bool TTriangleLocalCoordSystem::IsLCSPointBelowSegment(const TVector3d& APoint, const TVector3d& A,
                                                       const TVector3d& B) {
  if (std::fabs(A[0] - B[0]) < 1e-12)
    throw Exception("IsLCSPointBelowSegment cannot be called for perfectly vertical segments.");
  const double lo = A[0] < B[0] ? A[0] : B[0];
  const double hi = A[0] > B[0] ? A[0] : B[0];
  if (APoint[0] < lo - 1e-12 || APoint[0] > hi + 1e-12) return false;
  return APoint[1] <= A[1] + (A[1] - B[1]) / (A[0] - B[0]) * (APoint[0] - A[0]) + 1e-12;
}

// Ignores z, so the point is taken as projected onto the plane. The box check removes points under
// the base, which the below-segment tests would let through.
bool TTriangleLocalCoordSystem::IsLCSPointInsideSourceTriangle(const TVector3d& APoint) const {
  for (int i = 0; i < 2; ++i)
    if (!(APoint[i] > FBBMin[i] - 1e-12 && APoint[i] < FBBMax[i] + 1e-12)) return false;
  const bool a = FSourceTriShape != TSourceTriShape::stsLeftRectangular && IsLCSPointBelowSegment(APoint, FP0, FP2);
  const bool b = FSourceTriShape != TSourceTriShape::stsRightRectangular && IsLCSPointBelowSegment(APoint, FP1, FP2);
  switch (FSourceTriShape) {
    // P2 overhangs to the left, so the area under P0-P2 lies outside. With P1 = (4, 0) and P2 =
    // (-2, 2), the point (-1.5, 0.5) is under both edges and is rejected.
    case TSourceTriShape::stsLeftSharp: return b && !a;
    case TSourceTriShape::stsLeftRectangular: return b;
    // P2 stands above the base, so the two edges cover adjoining x ranges and being under either
    // one is enough.
    case TSourceTriShape::stsCommon: return a || b;
    case TSourceTriShape::stsRightRectangular: return a;
    case TSourceTriShape::stsRightSharp: return a && !b;
  }
  throw Exception("Source tri shape is unknown.");
}

TPointTriangleClassification ClassifyPointAgainstTriangle(const TVector3d& APoint, const TTriangle3d& ATriangle,
                                                          bool AWithPosition, double ATolerance) {
  TTriangleLocalCoordSystem lcs(ATriangle);
  TPointTriangleClassification result;
  const double z = lcs.GlobalToLocal(APoint)[2];
  const int c = geometry_compare::CompareValue(z, 0.0, ATolerance);
  // In front means the side the normal of the caller's corner order points to. A flipped frame has
  // its z axis reversed, so z = -2 is then in front. Position is filled in only when AWithPosition
  // is set.
  if (c == 0) result.Side = TPointTriangleSide::ptsInPlane;
  else if ((c < 0) != lcs.HasBeenFlipped()) result.Side = TPointTriangleSide::ptsBehind;
  else result.Side = TPointTriangleSide::ptsInFront;
  if (AWithPosition) {
    TTriangleIntersectionTool tool(ATolerance, TIntersectionCalculationDetail::icdYesNo);
    // The tool borrows the frame, so lcs must be declared before it and outlive it.
    tool.SetSourceTriangle(ATriangle, &lcs);
    switch (tool.ClassifyPointPositionInTriangle(APoint, true)) {
      case TPointPositionInTriangle::ppitOutside: result.Position = TPointTrianglePosition::ptpOutside; break;
      case TPointPositionInTriangle::ppitOnBoundary: result.Position = TPointTrianglePosition::ptpOnBoundary; break;
      case TPointPositionInTriangle::ppitInside: result.Position = TPointTrianglePosition::ptpInside; break;
    }
  }
  return result;
}

// Solves p = xi * P1 + eta * P2 in the plane, with the height signed along the normal of the
// caller's corner order. With x1 = 4, P2 = (1, 2) and p = (2.5, 1), den is 8 and both come out as
// 0.5. Values are not clamped, so points outside the triangle give coordinates outside it too.
void TriangleNaturalCoordinates(const TQvxPointRec& APoint, const TQvxPointRec& AP0, const TQvxPointRec& AP1,
                                const TQvxPointRec& AP2, double& AHeight, double& AXi, double& AEta) {
  const TTriangleLocalCoordSystem lcs(TTriangle3d{{AP0.AsVector3d(), AP1.AsVector3d(), AP2.AsVector3d()}});
  const TVector3d p = lcs.GlobalToLocal(APoint.AsVector3d());
  AHeight = lcs.HasBeenFlipped() ? -p[2] : p[2];
  const double x1 = lcs.LocalP1()[0], x2 = lcs.LocalP2()[0], y2 = lcs.LocalP2()[1];
  const double den = y2 * x1;
  double xi = 0.0, eta = 0.0;
  // A triangle without usable area keeps both coordinates at 0 instead of dividing by almost
  // nothing.
  if (std::fabs(den) > 1e-12) {
    eta = p[1] * x1 / den;
    xi = (p[0] * y2 - p[1] * x2) / den;
  }
  // xi belongs to the caller's AP1 and eta to AP2, which the flipped frame holds in swapped order.
  if (lcs.HasBeenFlipped()) std::swap(xi, eta);
  AXi = xi;
  AEta = eta;
}

namespace triangle_lcs_detail {
struct TPoint2 {
  double X, Y;
};

// P lies under the edge AB: the edge is not vertical, P's X is within its X range and
// P's height is between 0 and the edge (all within 1e-12).
bool Under(const TPoint2& A, const TPoint2& B, double px, double py) {
  if (geometry_compare::SameValue(A.X, B.X, 1e-12)) return false;
  const double lo = A.X < B.X ? A.X : B.X, hi = A.X > B.X ? A.X : B.X;
  if (geometry_compare::CompareValue(px, lo, 1e-12) < 0 || geometry_compare::CompareValue(px, hi, 1e-12) > 0)
    return false;
  const double h = A.Y + (B.Y - A.Y) * (px - A.X) / (B.X - A.X);
  return geometry_compare::CompareValue(h, py, 1e-12) >= 0 && geometry_compare::CompareValue(py, 0.0, 1e-12) >= 0;
}

// E applies only to the distance from the plane; the in-plane comparisons use 1e-12. Since yh is n
// cross xh, the third corner has a nonnegative y, as Under expects.
bool InPlaneTest(const TVector3d& P, const TTriangle3d& T, double E) {
  const TVector3d& V0 = T.FPoints[0];
  const TVector3d e1 = Vector3dSubtract(T.FPoints[1], V0), e2 = Vector3dSubtract(T.FPoints[2], V0);
  const TVector3d xh = Vector3dNormalize(e1);
  const TVector3d n = Vector3dUnitCross(xh, e2);
  const TVector3d d = Vector3dSubtract(P, V0);
  if (!geometry_compare::SameValue(Vector3dDot(d, n), 0.0, E)) return false;
  const TVector3d yh = Vector3dCross(n, xh);
  const double px = Vector3dDot(d, xh), py = Vector3dDot(d, yh);
  if (geometry_compare::CompareValue(py, 0.0, 1e-12) < 0) return false;
  const TPoint2 v0{0, 0}, v1{Vector3dDot(e1, xh), 0}, v2{Vector3dDot(e2, xh), Vector3dDot(e2, yh)};
  const bool u02 = Under(v0, v2, px, py);
  const bool u12 = Under(v1, v2, px, py);
  // Within the base's x range, being under V0-V2 settles it. This also covers the x of the apex,
  // where both edges can report true and the comparison below would reject the point.
  if (u02 && geometry_compare::CompareValue(px, 0.0, 1e-12) >= 0 &&
      geometry_compare::CompareValue(px, v1.X, 1e-12) <= 0)
    return true;
  // Past the ends of the base, a point under both edges lies beneath the overhang and is outside;
  // under just one, it is inside.
  return u02 != u12;
}
}  // namespace triangle_lcs_detail

bool IsPointInTriangle3d(const TVector3d& APoint, const TTriangle3d& ATriangle, double ATolerance) {
  if (triangle_lcs_detail::InPlaneTest(APoint, ATriangle, ATolerance)) return true;
  const auto& p = ATriangle.FPoints;
  // Accepts points that miss the strict in-plane test but lie within ATolerance of an edge.
  return IsPointNearSegment3d(APoint, p[0], p[1], ATolerance) || IsPointNearSegment3d(APoint, p[1], p[2], ATolerance) ||
         IsPointNearSegment3d(APoint, p[0], p[2], ATolerance);
}

// The faces must be oriented with their normals outward, as being in front of one face is enough
// to reject the point. Points on a face, its edges or corners count as inside.
bool IsPointInTetrahedron(const TVector3d& APoint, const TTriangle3d (&AFaces)[4], double ATolerance) {
  for (const auto& face : AFaces) {
    const auto c = ClassifyPointAgainstTriangle(APoint, face, true, ATolerance);
    if (c.Side == TPointTriangleSide::ptsInFront) return false;
    if (c.Side == TPointTriangleSide::ptsInPlane && c.Position == TPointTrianglePosition::ptpOutside) return false;
  }
  return true;
}

}  // namespace qvx
