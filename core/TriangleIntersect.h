// Intersection of a fixed source triangle with target triangles (or segments as
// degenerate triangles), at the caller's choice of detail: whether they meet,
// whether they are coplanar, or the full intersection as points and segments in
// global coordinates. Everything is computed in the source triangle's local frame;
// target points within the merge tolerance of a source vertex or edge are clipped
// to it (ClippedPoints.h), so that neighbouring elements produce identical points.
//
// The tool is made once and reused for many targets: results are cleared in place
// and the intermediate points live on the stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ClippedPoints.h"
#include "core/QvxVectorLists.h"
#include "core/TriangleLocalCoordSystem.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_INTERSECTION_CALCULATION_DETAIL(X) X(icdYesNo) X(icdIntersectionType) X(icdFullCalculation)
QVX_ENUM(TIntersectionCalculationDetail, std::uint8_t, QVX_INTERSECTION_CALCULATION_DETAIL)

#define QVX_TRIANGLE_INTERSECTION_TYPE(X) X(tiNone) X(tiNotCoplanar) X(tiCoplanar)
QVX_ENUM(TTriangleIntersectionType, std::uint8_t, QVX_TRIANGLE_INTERSECTION_TYPE)

#define QVX_TRIANGLE_INTERSECTION_OPTION(X) X(tioTreatLineAndTriangleAsNearlyNeverCoplanar)
QVX_ENUM(TTriangleIntersectionOption, std::uint8_t, QVX_TRIANGLE_INTERSECTION_OPTION)
using TTriangleIntersectionOptionSet = EnumSet<TTriangleIntersectionOption>;

#define QVX_POINT_POSITION_IN_TRIANGLE(X) X(ppitOutside) X(ppitOnBoundary) X(ppitInside)
QVX_ENUM(TPointPositionInTriangle, std::uint8_t, QVX_POINT_POSITION_IN_TRIANGLE)

class TTriangleIntersectionTool {
public:
  TTriangleIntersectionTool(double AMergePointTolerance, TIntersectionCalculationDetail ACalculationDetail);
  TTriangleIntersectionTool(const TTriangle3d& ATriangle, double AMergePointTolerance,
                            TIntersectionCalculationDetail ACalculationDetail);
  TTriangleIntersectionTool(const TTriangleIntersectionTool&) = delete;
  TTriangleIntersectionTool& operator=(const TTriangleIntersectionTool&) = delete;

  // Stores the source and its frame: ALocalCoordSystem when given (not owned, it must
  // outlive its use here), else a frame of the tool's own.
  void SetSourceTriangle(const TTriangle3d& ATriangle, const TTriangleLocalCoordSystem* ALocalCoordSystem = nullptr);
  // Intersects with a target triangle; results replace the previous ones.
  void IntersectWith(const TTriangle3d& ATriangle, bool AUseTargetAsEmptySurface = false);
  // Intersects with the segment as the degenerate target (P0, P1, P1), an empty surface.
  void IntersectWithSegment(const TVector3d& P0, const TVector3d& P1);
  TPointPositionInTriangle ClassifyPointPositionInTriangle(const TVector3d& APoint, bool AForcePointInLocalPlane);
  void ClearResult();
  // Replaces every segment not longer than max(ATolerance, the merge tolerance) by its midpoint.
  void ConvertZeroIntersectionSegmentsToPoints(double ATolerance);

  // Both raise ERangeError for a bad index.
  const TVector3d& GetIntersectionPoint(int Index) const;
  const TSegment3d& GetIntersectionSegment(int Index) const;

  double MergePointTolerance() const { return FMergePointTolerance; }
  void SetMergePointTolerance(double Value) { FMergePointTolerance = Value; }
  TIntersectionCalculationDetail CalculationDetail() const { return FCalculationDetail; }
  void SetCalculationDetail(TIntersectionCalculationDetail Value) { FCalculationDetail = Value; }
  TTriangleIntersectionOptionSet IntersectionOptions() const { return FIntersectionOptions; }
  void SetIntersectionOptions(TTriangleIntersectionOptionSet Value) { FIntersectionOptions = Value; }
  bool SourceTriangleIsStrongZero() const { return FSourceTriangleIsStrongZero; }
  void SetSourceTriangleIsStrongZero(bool Value) { FSourceTriangleIsStrongZero = Value; }
  TTriangleIntersectionType IntersectionType() const { return FIntersectionType; }
  int NrIntersectionPoints() const { return static_cast<int>(FIntersectionPoints.size()); }
  int NrIntersectionSegments() const { return static_cast<int>(FIntersectionSegments.size()); }
  const TIntegerList& PointsAsZeroSurface() const { return FPointsAsZeroSurface; }
  const TIntegerList& SegmentsAsZeroSurface() const { return FSegmentsAsZeroSurface; }
  const TTriangle3d& SourceTriangle() const { return FSourceTriangle; }
  // The frame of the source; raises EInvalidOperation before a source is set.
  const TTriangleLocalCoordSystem& LCS() const;
  const TMatrix4d& OperateGlobalToLocal() const { return LCS().GlobalToLocalMatrix(); }
  const TMatrix4d& OperateLocalToGlobal() const { return LCS().LocalToGlobalMatrix(); }
  std::string AsText() const;

private:
  // Up to 19 points or segments per clipped segment, as the algorithm allows.
  static constexpr int kMaxCollected = 19;
  struct TCollected {
    TFixedList<TClippedPoint, kMaxCollected> Points;
    TFixedList<TClippedSegment, kMaxCollected> Segments;
    void AddPoint(const TClippedPoint& P) { Points.Add(P); }
    void AddSegment(const TClippedPoint& A, const TClippedPoint& B) { Segments.Add(TClippedSegment{{A, B}}); }
  };
  using TSplitSegments = TFixedList<TClippedSegment, 5>;
  struct TTrimResult {
    int Code = 0;
    TVector3d Q1{}, Q2{};
  };

  TClippedPoint ClipPoint(const TVector3d& P, bool AMultiEdge, bool ARaise) const;
  TTrimResult TrimSegmentToSourceTriangle(const TVector3d& A, const TVector3d& B, double E) const;
  TClippedSegment ClipSegment(const TVector3d& A, const TVector3d& B) const;
  void SplitIntoUnambiguousSegments(const TClippedSegment& S, int AMode, TSplitSegments& AResult) const;
  bool CollectPointsAndSegments(const TClippedSegment& S, TCollected& AResult) const;
  void CollectBoundaryToFree(const TClippedPoint& C, const TClippedPoint& F, TCollected& AResult) const;
  void ReportPoint(const TClippedPoint& C, TTriangleIntersectionType ATau);
  void ReportSegment(const TClippedSegment& S, TTriangleIntersectionType ATau, int AMode);
  void AddPoint(const TVector3d& ALocal, bool AZeroSurface);
  void AddPointGlobal(const TVector3d& AGlobal, bool AZeroSurface);
  void AddSegment(const TSegment3d& ALocal);
  bool IsTargetCoplanar(const TClippedPoint (&C)[3]) const;
  void ReportCoplanarEdges(const TClippedPoint (&C)[3]);
  [[noreturn]] void RaiseNotCoplanarFailure(const TVector3d (&ALocal)[3]) const;
  void ResetResults();
  const TVector3d& SourceP(int i) const { return FSourceP[i]; }

  // Builds the frame and the per-edge data of the source when first needed: a target
  // rejected by its bounds or by the source's plane needs none of it.
  void EnsureFrame() const;

  TTriangle3d FSourceTriangle;
  TVector3d FSourceTriMin{}, FSourceTriMax{};
  bool FHasSource = false;
  // The source's plane in global coordinates, for rejecting targets before the frame exists.
  bool FHasSourcePlane = false;
  TVector3d FSourceUnitNormal{};
  double FSourceScale = 0.0;  // the largest magnitude among the source's coordinates
  mutable bool FFrameReady = false;
  mutable bool FOwnsLCS = false;
  double FMergePointTolerance = 0.0;
  std::vector<TVector3d> FIntersectionPoints;
  std::vector<TSegment3d> FIntersectionSegments;
  bool FSourceTriangleIsStrongZero = false;
  bool FIsIntersectionWithZeroSurface = false;
  TIntegerList FPointsAsZeroSurface;
  TIntegerList FSegmentsAsZeroSurface;
  TTriangleIntersectionType FIntersectionType = TTriangleIntersectionType::tiNone;
  TIntersectionCalculationDetail FCalculationDetail = TIntersectionCalculationDetail::icdYesNo;
  TTriangleIntersectionOptionSet FIntersectionOptions;
  mutable const TTriangleLocalCoordSystem* FLCS = nullptr;
  mutable std::optional<TTriangleLocalCoordSystem> FOwnedLCS;
  bool FNoLongerInInitializedState = false;
  bool FSkipTargetEdge[3] = {false, false, false};
  mutable bool FSkipSourceEdge[3] = {false, false, false};
  // The source corners in the local frame, copied from the frame, and per edge i
  // its direction P(i+1) − Pi and 1 / (its squared length), 0 for an edge shorter
  // than 1e-6 (which DistancePointToLine3d treats as a point).
  mutable TVector3d FSourceP[3] = {};
  mutable TVector3d FEdgeDir[3] = {};
  mutable double FEdgeInvSqrLength[3] = {0, 0, 0};
};

}  // namespace qvx
