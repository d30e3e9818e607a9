/*
 * Prepares point lists and turns them into centre lines. Extending to the box outline and snapping
 * to symmetry planes change the points in place, so they belong before the conversion, which drops
 * near-duplicates and computes the axes for the points it keeps. The extension first finds where
 * each end's own direction meets the outline, then adds points towards that hit. Snapping goes in
 * three steps: planes from the flags, those of them the elements touch, then the points moved. No
 * state is kept between calls.
 */
#include "features/forces/CenterLineHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/VectorGeometryDouble.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/QvxObservablePoint.h"

namespace qvx {

namespace center_line_helpers {

using R = TQvxPointRec;

// Zero gives 0, not a side: a reference scaled by it vanishes, which the choice of branch in
// EstimateLocalAxes has to avoid.
double Sign(double AValue) { return AValue > 0 ? 1.0 : AValue < 0 ? -1.0 : 0.0; }

bool SamePoint(const R& A, const R& B) { return R::Equal(A, B, 1e-10); }

struct TBoundaryEdge {
  R From, To;
};

// Where the ray from A through B leaves the box's outline (the nearest hit
// ahead of A), or (0, 0, 0) without one.
R BoundaryHit(const R& A, const R& B, const std::vector<TBoundaryEdge>& AEdges) {
  R hit{0, 0, 0};
  // Infinity lets the first accepted hit win, whatever its distance.
  double best = std::numeric_limits<double>::infinity();
  const R direction = (B - A).Normalized();
  TVector3dArray points;
  for (const TBoundaryEdge& edge : AEdges) {
    // A segment that coincides with an edge runs along it and has no single crossing point there.
    if (SamePoint(A, edge.From) && SamePoint(B, edge.To)) continue;
    if (!IntersectLinesXY(A, B, edge.From, edge.To, points, 1e-6)) continue;
    const R q(points[0]);
    // Only the sign counts: a hit behind A gives about -1, one ahead about +1.
    if (R::Dot(direction, (q - A).Normalized()) < 0) continue;
    const double distance = R::Distance(q, A);
    if (distance < best) {
      best = distance;
      hit = q;
    }
  }
  return hit;
}

// Extends the polyline beyond its start (AAtStart) or its end towards ATarget.
void ExtendTowards(TQvxPointRecList& APoints, const R& ATarget, bool AAtStart) {
  const R first = APoints.First(), last = APoints.Last();
  // The chord from first to last is divided by the point count, not by the number of stretches:
  // five points from x = 0 to x = 10 give a step of 2.
  R step = (1.0 / APoints.Count()) * (last - first);
  if (AAtStart) step = -1.0 * step;
  const R end = AAtStart ? first : last;
  std::vector<R> added;
  R c = end + step;
  // With that step and a target at x = 15, the points 12 and 14 are collected; 16 lies beyond and
  // ends the loop.
  while (R::Dot(step, ATarget - c) > 0) {
    added.push_back(c);
    c = c + step;
  }
  // A target nearer than one step still ahead of the end is reached in one
  // point: the line ends on the boundary, as when several steps were taken.
  if (added.empty() && R::Dot(step, ATarget - end) > 0) added.push_back(end + step);
  if (added.empty()) return;
  const R u = step.Normalized();
  // Only the outermost point moves, to the target's projection on the line of the added points: 14
  // becomes 15. A lone point is pulled back the same way: with the target at x = 11, 12 becomes
  // 11.
  added.back() = added.front() + R::Dot(u, ATarget - added.front()) * u;
  if (AAtStart) {
    // The points were collected outwards from the old start; reversed, the list runs from the new
    // start inwards.
    std::reverse(added.begin(), added.end());
    APoints.InsertRange(0, added);
  } else {
    APoints.AddRange(added);
  }
}

}  // namespace center_line_helpers

using namespace center_line_helpers;

TLocalAxes TCenterLineHelper::EstimateLocalAxes(const TQvxPointRec& APoint0, const TQvxPointRec& APoint1, bool AIs3D) {
  const R axis1 = (APoint1 - APoint0).Normalized();
  if (!AIs3D) {
    const R axis2 = axis1.Perp2D();
    return TLocalAxes{{axis1, axis2, R::Cross(axis1, axis2)}};
  }
  const double a = std::fabs(axis1.X), b = std::fabs(axis1.Y), c = std::fabs(axis1.Z);
  R reference;
  // The reference is a coordinate axis other than the dominant one, so it is not parallel to axis
  // 1 and the cross product below does not vanish.
  if (a > std::max(b, c)) {
    reference = -Sign(axis1.X) * R{0, 1, 0};
  } else if (b > std::max(a, c) || axis1.Z == 0.0) {
    // Also the tie |x| = |y| of a horizontal direction, whose z gives no sign:
    // the reference of the y branch keeps the axes of unit length.
    reference = -Sign(axis1.Y) * R{0, 0, 1};
  } else {
    reference = -Sign(axis1.Z) * R{1, 0, 0};
  }
  const R axis3 = R::Cross(axis1, reference).Normalized();
  // Axis 2 is the direction of the reference's part across axis 1. For axis 1 = (0, 0, -1) the
  // reference is (1, 0, 0), axis 3 is (0, -1, 0) and axis 2 is (1, 0, 0).
  return TLocalAxes{{axis1, R::Cross(axis3, axis1), axis3}};
}

TLocalAxesList TCenterLineHelper::CreateLocalAxes(const TQvxPointRecList& APoints, bool AIs3D) {
  TLocalAxesList axes;
  for (int i = 0; i + 1 < APoints.Count(); ++i) axes.push_back(EstimateLocalAxes(APoints[i], APoints[i + 1], AIs3D));
  return axes;
}

TQvxPointRecList TCenterLineHelper::CreatePointsListRecFrom(const TCenterLine& ACenterLine) {
  TQvxPointRecList points;
  for (int i = 0; i < ACenterLine.Count(); ++i) points.Add(ACenterLine.GetPoint(i));
  return points;
}

QvxPtr<TCenterLine> TCenterLineHelper::PointsToCenterLine(const TQvxPointRecList& APoints,
                                                          TQvxObjectManager* AObjectManager,
                                                          TCenterLineType ACenterLineType, bool AIs3D,
                                                          double ARejectVeryClosePointsTolerance) {
  if (APoints.Count() < 2) return nullptr;
  const double tolerance = ARejectVeryClosePointsTolerance == 0.0 ? 1e-12 : ARejectVeryClosePointsTolerance;
  TQvxPointRecList retained;
  retained.Add(APoints[0]);
  // The distance is taken to the last kept point, not to the input neighbour. With tolerance 1, x
  // = 0, 0.6, 1.2, 1.8 keeps 0 and 1.2, so the final input point can be dropped too.
  for (int i = 1; i < APoints.Count(); ++i)
    if (R::Distance(APoints[i], retained.Last()) > tolerance) retained.Add(APoints[i]);
  // Taken from the kept points, so that entry i belongs to the stretch from point i to i + 1 of
  // the new line. A single kept point gives no entry, hence the null below.
  const TLocalAxesList axes = CreateLocalAxes(retained, AIs3D);
  if (axes.empty()) return nullptr;
  return TCenterLine::CreateWith(AObjectManager, ACenterLineType, retained, axes);
}

std::vector<QvxPtr<TCenterLine>> TCenterLineHelper::PointsListToCenterLines(
    const std::vector<TQvxPointRecList>& APointsList, TQvxObjectManager* AObjectManager,
    TCenterLineType ACenterLineType, bool AIs3D, double ARejectVeryClosePointsTolerance) {
  std::vector<QvxPtr<TCenterLine>> lines;
  // Lists that yield no line are left out, so positions in the result need not match those in the
  // input.
  for (const TQvxPointRecList& points : APointsList)
    if (QvxPtr<TCenterLine> line =
            PointsToCenterLine(points, AObjectManager, ACenterLineType, AIs3D, ARejectVeryClosePointsTolerance))
      lines.push_back(std::move(line));
  return lines;
}

void TCenterLineHelper::Extend2DCenterLines(std::vector<TQvxPointRecList>& ACenterLines, const TBox& AGeometryBounds) {
  const double x0 = AGeometryBounds.MinX(), x1 = AGeometryBounds.MaxX();
  const double y0 = AGeometryBounds.MinY(), y1 = AGeometryBounds.MaxY();
  const std::vector<TBoundaryEdge> edges{
      {{x0, y0, 0}, {x1, y0, 0}}, {{x1, y0, 0}, {x1, y1, 0}}, {{x1, y1, 0}, {x0, y1, 0}}, {{x0, y1, 0}, {x0, y0, 0}}};
  for (TQvxPointRecList& points : ACenterLines) {
    if (points.Count() < 2) continue;
    const R first = points.First(), last = points.Last();
    // A closed line has no end to extend, and its chord would give ExtendTowards no direction.
    if (SamePoint(first, last)) continue;
    // Each ray runs from the end's neighbour through the end. Both hits are found before either
    // extension changes the points.
    const R hitStart = BoundaryHit(points[1], points[0], edges);
    const R hitEnd = BoundaryHit(points[points.Count() - 2], points[points.Count() - 1], edges);
    const double dStart = R::Distance(first, hitStart), dEnd = R::Distance(last, hitEnd);
    // Distances 2 and 5 extend the start alone. An end already at its hit has distance 0 and is
    // chosen as the nearer one, but gets no points.
    if (std::fabs(dStart - dEnd) <= 0.01) {
      ExtendTowards(points, hitStart, true);
      // This call sees the list already lengthened at its start, so its step is computed from the
      // new chord and count.
      ExtendTowards(points, hitEnd, false);
    } else if (dEnd > dStart) {
      ExtendTowards(points, hitStart, true);
    } else {
      ExtendTowards(points, hitEnd, false);
    }
  }
}

std::vector<TVector4d> TCenterLineHelper::CreateSymmetryPlanes(const TSymmetryFlags& AFlags,
                                                               const TBox& AGeometryBounds) {
  std::vector<TVector4d> planes;
  const auto add = [&](bool AFlag, const TVector3d& ANormal, double ABound) {
    // The unit normal scaled by the bound is a point on the plane: bound 12 on x gives (12, 0, 0).
    // Minimum and maximum sides share the positive normal.
    if (AFlag) planes.push_back(PlaneFromNormalAndPoint(Vector3dScale(ANormal, ABound), ANormal));
  };
  add(AFlags.XMinSymmetry, {1, 0, 0}, AGeometryBounds.MinX());
  add(AFlags.XMaxSymmetry, {1, 0, 0}, AGeometryBounds.MaxX());
  add(AFlags.YMinSymmetry, {0, 1, 0}, AGeometryBounds.MinY());
  add(AFlags.YMaxSymmetry, {0, 1, 0}, AGeometryBounds.MaxY());
  return planes;
}

std::vector<TVector4d> TCenterLineHelper::CreateIntersectionPlanesWithElements(const std::vector<TVector4d>& APlanes,
                                                                               const TElementDictionary& AElements) {
  std::vector<TVector4d> touched;
  for (const TVector4d& plane : APlanes) {
    const std::vector<TSoilElem*>& elements = AElements.Elements();
    if (std::any_of(elements.begin(), elements.end(),
                    [&](const TSoilElem* AElement) { return TSoilElemUtils::IsElementLiesOnPlane(*AElement, plane); }))
      touched.push_back(plane);
  }
  return touched;
}

void TCenterLineHelper::SnapToSymmetryPlane(TQvxPointRecList& APoints, const TElementDictionary& AElements,
                                            const TSymmetryFlags& AFlags, const TBox& AGeometryBounds) {
  const std::vector<TVector4d> touched =
      CreateIntersectionPlanesWithElements(CreateSymmetryPlanes(AFlags, AGeometryBounds), AElements);
  if (touched.size() == 1) {
    const R n{touched[0][0], touched[0][1], touched[0][2]};
    for (int i = 0; i < APoints.Count(); ++i) {
      const R p = APoints[i];
      // Moves the point along the normal by its signed distance; this relies on the normal having
      // unit length.
      APoints.SetItem(i, p - SignedDistanceToPlane(p, touched[0]) * n);
    }
  } else if (touched.size() == 2) {
    const TVector3d n0 = Vector4dXYZ(touched[0]), n1 = Vector4dXYZ(touched[1]);
    const double degrees = Vector3dAngle(n0, n1) * 180 / std::numbers::pi;
    // Two opposite sides, such as minimum and maximum x, have parallel normals (0°) and leave the
    // points alone.
    if (std::fabs(degrees - 90) > 1) return;
    // The fourth plane component is minus the offset along the normal, so x = 3 and y = 5 give s =
    // (3, 5, 0). Each point then keeps only its own z.
    const R s = R(Vector3dScale(n0, -touched[0][3])) + R(Vector3dScale(n1, -touched[1][3]));
    for (int i = 0; i < APoints.Count(); ++i) APoints.SetItem(i, R{s.X, s.Y, APoints[i].Z});
  }
}

void TCenterLineHelper::SnapToSymmetryPlane(std::vector<TQvxPointRecList>& APointsList,
                                            const TElementDictionary& AElements, const TSymmetryFlags& AFlags,
                                            const TBox& AGeometryBounds) {
  for (TQvxPointRecList& points : APointsList) SnapToSymmetryPlane(points, AElements, AFlags, AGeometryBounds);
}

const TElementDictionary* TCenterLineHelper::GetRegionIntersectsWithCenterLine(
    const TCenterLine& ACenterLine, TCenterLineCriteriaObject& ACriteriaObject) {
  return ACriteriaObject.GetRegionIntersectsWithCenterLine(ACenterLine);
}

}  // namespace qvx
