/*
 * Finds where a source triangle meets a target triangle or segment, working in a local frame in
 * which the source lies in z = 0. IntersectWith first rejects far targets in global coordinates,
 * then builds the frame, clips the target's corners to nearby source corners and edges, and
 * chooses between a coplanar and a crossing case. Both hand segments to ReportSegment, which
 * splits ambiguous ones, collects what falls on the source and stores it in global coordinates. A
 * source must be set first; results stay until the next IntersectWith, ClearResult or new source.
 */
#include "core/TriangleIntersect.h"

#include "runtime/Format.h"

namespace qvx {

namespace triangle_intersect_detail {
// The larger of two values without the library call std::fmax makes for NaN.
inline double Larger(double a, double b) { return a > b ? a : b; }
}  // namespace triangle_intersect_detail

TTriangleIntersectionTool::TTriangleIntersectionTool(double AMergePointTolerance,
                                                     TIntersectionCalculationDetail ACalculationDetail)
    : FMergePointTolerance(AMergePointTolerance), FCalculationDetail(ACalculationDetail) {}

TTriangleIntersectionTool::TTriangleIntersectionTool(const TTriangle3d& ATriangle, double AMergePointTolerance,
                                                     TIntersectionCalculationDetail ACalculationDetail)
    : TTriangleIntersectionTool(AMergePointTolerance, ACalculationDetail) {
  SetSourceTriangle(ATriangle, nullptr);
}

// Computes only the global data needed for early rejection; the local frame waits for EnsureFrame.
// A frame passed in is kept as a pointer, so it must outlive its use here and belong to the same
// triangle: the bounds come from ATriangle, but the corners used for clipping come from the frame.
void TTriangleIntersectionTool::SetSourceTriangle(const TTriangle3d& ATriangle,
                                                  const TTriangleLocalCoordSystem* ALocalCoordSystem) {
  FSourceTriangle = ATriangle;
  FHasSource = true;
  FSourceTriMin = {1e300, 1e300, 1e300};
  FSourceTriMax = {-1e300, -1e300, -1e300};
  for (const auto& p : ATriangle.FPoints) UpdateMinMax(p, FSourceTriMin, FSourceTriMax);
  // The largest absolute coordinate of the source, from which IntersectWith sizes its rounding
  // margin. Bounds from (-8, 0, 0) to (2, 5, 1) give 8.
  FSourceScale = 0.0;
  for (int i = 0; i < 3; ++i)
    FSourceScale = triangle_intersect_detail::Larger(
        FSourceScale, triangle_intersect_detail::Larger(std::fabs(FSourceTriMin[i]), std::fabs(FSourceTriMax[i])));
  const TVector3d n = Vector3dCross(Vector3dSubtract(ATriangle.FPoints[1], ATriangle.FPoints[0]),
                                    Vector3dSubtract(ATriangle.FPoints[2], ATriangle.FPoints[0]));
  const double length = Vector3dLength(n);
  // The length is twice the triangle's area: corners (0,0,0), (2,0,0), (0,3,0) give the product
  // (0,0,6) and the unit normal (0,0,1). For a sliver or non-finite corners the normal is left as
  // it was, and this flag keeps IntersectWith from using it.
  FHasSourcePlane = length > 1e-12 && std::isfinite(length);
  if (FHasSourcePlane) FSourceUnitNormal = Vector3dScale(n, 1.0 / length);
  if (ALocalCoordSystem) {
    FOwnedLCS.reset();
    FOwnsLCS = false;
    FLCS = ALocalCoordSystem;
  } else {
    // A frame owned from an earlier source is not dropped here; EnsureFrame initializes it again
    // for the new triangle and then points FLCS at it.
    FLCS = nullptr;
    FOwnsLCS = true;
  }
  FFrameReady = false;
  if (FNoLongerInInitializedState) ResetResults();
}

// Builds the frame and the edge data once per source, on first need. It writes cached members
// although it is const, so threads sharing one tool need a lock around it. ClipPoint, the trimming
// and the reporting use FLCS unchecked and rely on this having run.
void TTriangleIntersectionTool::EnsureFrame() const {
  if (FFrameReady) return;
  if (!FHasSource) throw EInvalidOperation("The triangle intersection tool has no source triangle");
  if (FOwnsLCS) {
    if (FOwnedLCS) FOwnedLCS->Initialize(FSourceTriangle);
    else FOwnedLCS.emplace(FSourceTriangle);
    FLCS = &*FOwnedLCS;
  }
  for (int i = 0; i < 3; ++i) FSourceP[i] = FLCS->GetLocalP(i);
  for (int i = 0; i < 3; ++i) {
    // Edge i runs from corner i to corner i + 1, so edge 2 closes the triangle from corner 2 to
    // corner 0. All corner and edge arithmetic below uses this numbering.
    FEdgeDir[i] = Vector3dSubtract(FSourceP[(i + 1) % 3], FSourceP[i]);
    const double dd = Vector3dDot(FEdgeDir[i], FEdgeDir[i]);
    // An inverse of exactly 0 marks an edge shorter than 1e-6 as a point; ClipPoint tests for it
    // instead of dividing. An edge (3,4,0) has the squared length 25 and the inverse 0.04.
    FEdgeInvSqrLength[i] = dd < 1e-12 ? 0.0 : 1.0 / dd;
  }
  // Edges are those of the local triangle, in the frame's corner order; an edge not
  // longer than the tolerance is skipped, but never all three.
  const double T2 = FMergePointTolerance * FMergePointTolerance;
  for (int i = 0; i < 3; ++i) FSkipSourceEdge[i] = Vector3dSqrDistance(FSourceP[i], FSourceP[(i + 1) % 3]) <= T2;
  if (FSkipSourceEdge[0] && FSkipSourceEdge[1] && FSkipSourceEdge[2]) FSkipSourceEdge[0] = false;
  FFrameReady = true;
}

const TTriangleLocalCoordSystem& TTriangleIntersectionTool::LCS() const {
  EnsureFrame();
  return *FLCS;
}

// The two zero-surface lists hold indices into the point and segment vectors, so all four must be
// emptied together; a leftover index would mark a later, unrelated result.
void TTriangleIntersectionTool::ResetResults() {
  FIntersectionPoints.clear();
  FIntersectionSegments.clear();
  if (!FPointsAsZeroSurface.IsEmpty()) FPointsAsZeroSurface.Clear();
  if (!FSegmentsAsZeroSurface.IsEmpty()) FSegmentsAsZeroSurface.Clear();
  FIntersectionType = TTriangleIntersectionType::tiNone;
}

void TTriangleIntersectionTool::ClearResult() {
  FNoLongerInInitializedState = true;
  ResetResults();
}

// The reference points into the result vector, so a later call that adds or clears points can
// invalidate it.
const TVector3d& TTriangleIntersectionTool::GetIntersectionPoint(int Index) const {
  if (Index < 0 || Index >= NrIntersectionPoints()) throw ERangeError("Range check error");
  return FIntersectionPoints[static_cast<std::size_t>(Index)];
}

const TSegment3d& TTriangleIntersectionTool::GetIntersectionSegment(int Index) const {
  if (Index < 0 || Index >= NrIntersectionSegments()) throw ERangeError("Range check error");
  return FIntersectionSegments[static_cast<std::size_t>(Index)];
}

// ---- A. clipping a point -----------------------------------------------------------------------------------------

TClippedPoint TTriangleIntersectionTool::ClipPoint(const TVector3d& P, bool AMultiEdge, bool ARaise) const {
  // Takes a point in local coordinates and marks the source corners and edges within T of it, a
  // corner taking precedence over an edge whose foot is close to it. The point itself is kept in
  // FUnclippedPoint, and with no marks it stays unclipped. FLCS must be ready.
  const double T = FMergePointTolerance;
  TClippedPoint c;
  c.FUnclippedPoint = P;
  // Every vertex and edge of the source lies in z = 0 inside the local bounds, so a
  // point farther than T from that region clips to nothing.
  const TVector3d& bbMin = FLCS->BBMin();
  const TVector3d& bbMax = FLCS->BBMax();
  if (std::fabs(P[2]) > T || P[0] < bbMin[0] - T || P[0] > bbMax[0] + T || P[1] < bbMin[1] - T || P[1] > bbMax[1] + T)
    return c;
  // Distances are compared squared: no roots on this path.
  const double T2 = T * T;
  for (int i = 0; i < 3; ++i)
    if (Vector3dSqrDistance(P, SourceP(i)) <= T2) {
      c.ClipsToSourceVertex[i] = true;
      c.ClippedPositionOnVertex[i] = SourceP(i);
    }
  double best = 1e300;
  for (int j = 0; j < 3; ++j) {
    const TVector3d& A = SourceP(j);
    // Distance to the infinite line of edge j and the parameter of the foot, as
    // DistancePointToLine3d gives them.
    const TVector3d w = Vector3dSubtract(P, A);
    double d2, t;
    // An edge marked as a point has no direction to project on: its start corner is the foot, and
    // the distance is the one to that corner.
    if (FEdgeInvSqrLength[j] == 0.0) {
      t = 0.0;
      d2 = Vector3dSqrLength(w);
    } else {
      // For A = (0,0,0), direction (4,0,0) and P = (1,0.5,0), the inverse is 1/16, so t = 4/16 =
      // 0.25. The cross product has length 2, so d2 = 4/16 = 0.25, the square of the distance 0.5.
      t = Vector3dDot(FEdgeDir[j], w) * FEdgeInvSqrLength[j];
      d2 = Vector3dSqrLength(Vector3dCross(FEdgeDir[j], w)) * FEdgeInvSqrLength[j];
    }
    // The distance is to the infinite line, so the limits on t keep out points beyond the edge's
    // ends; those can only clip to a corner.
    if (d2 <= T2 && t >= 0.0 && t <= 1.0) {
      c.ParametricPositionOnSourceEdge[j] = t;
      c.ClippedPositionOnEdge[j] = Vector3dAddScaled(A, FEdgeDir[j], t);
      // With AMultiEdge each edge within T keeps its mark, next to the corners found above.
      // Without it only the nearest edge stays and the corner marks are wiped; the next loop sets
      // a corner again if the foot on that edge is within T of it.
      if (AMultiEdge) {
        c.ClipsToSourceEdge[j] = true;
      } else if (d2 < best) {
        // The nearest edge wins; a later one at equal distance does not replace it.
        for (int k = 0; k < 3; ++k) c.ClipsToSourceVertex[k] = c.ClipsToSourceEdge[k] = false;
        c.ClipsToSourceEdge[j] = true;
        best = d2;
      }
    }
  }
  // Moves a clip from an edge to its end corner when the foot is within T of that corner. With T =
  // 0.01 and an edge from (0,0,0) to (10,0,0), a foot at (0.005,0,0) becomes corner j. Both ends
  // are tested, since a short edge can have both within T of the foot.
  for (int j = 0; j < 3; ++j) {
    if (!c.ClipsToSourceEdge[j]) continue;
    const TVector3d s = c.ClippedPositionOnEdge[j];
    const int j1 = (j + 1) % 3;
    if (Vector3dSqrDistance(s, SourceP(j)) <= T2) {
      c.ClipsToSourceVertex[j] = true;
      c.ClippedPositionOnVertex[j] = SourceP(j);
      c.ClipsToSourceEdge[j] = false;
    }
    if (Vector3dSqrDistance(s, SourceP(j1)) <= T2) {
      c.ClipsToSourceVertex[j1] = true;
      c.ClippedPositionOnVertex[j1] = SourceP(j1);
      c.ClipsToSourceEdge[j] = false;
    }
  }
  // Corner marks can also stem from the feet on neighbouring edges, so an edge may still be marked
  // along with both its ends. The two corners then stand in for it.
  for (int j = 0; j < 3; ++j)
    if (c.ClipsToSourceEdge[j] && c.ClipsToSourceVertex[j] && c.ClipsToSourceVertex[(j + 1) % 3])
      c.ClipsToSourceEdge[j] = false;
  try {
    c.CalculateClipType(ARaise);
  } catch (const EClippedPointWithPosition& e) {
    // The clipped point does not know the frame, so its message carries a "%s" that is filled in
    // here with the global position. It is replaced as plain text, and a message without the
    // placeholder passes unchanged.
    std::string message = e.Message();
    const auto at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, Vector3dToShortText(FLCS->LocalToGlobal(P)));
    throw EClippedPoint(message);
  }
  return c;
}

// ---- B. trimming a segment to the source -----------------------------------------------------------------------

TTriangleIntersectionTool::TTrimResult TTriangleIntersectionTool::TrimSegmentToSourceTriangle(const TVector3d& A,
                                                                                              const TVector3d& B,
                                                                                              double E) const {
  // Cuts the local segment AB down to its part on the source. Code 0 means nothing is left, 3 a
  // piece between Q1 and Q2, 4 and 5 an overlap with a source edge. For a single item the code
  // comes from TrimResultCode, and Q1 and Q2 are equal.
  TTrimResult result;
  // Three places are enough: each edge adds at most one item, and A and B are added only when one
  // item or none is left after removing repeats.
  TFixedList<TClippedPoint, 3> items;
  auto removeRepeats = [&items]() {
    int n = items.Count();
    // Going from the end, the last item can fill a gap without a new comparison: it was already
    // found different from those before it. The order of the items may change, so later steps must
    // not rely on it.
    for (int i = n - 1; i >= 1; --i) {
      bool repeat = false;
      for (int j = 0; j < i && !repeat; ++j) repeat = items[i].SameAs(items[j]);
      if (repeat) {
        items[i] = items[n - 1];
        items.Delete(n - 1);
        --n;
      }
    }
  };
  TSegment2DIntersectResult r;
  for (int i = 0; i < 3; ++i) {
    if (FSkipSourceEdge[i]) continue;
    const TSegment3d edge{{SourceP(i), SourceP((i + 1) % 3)}};
    Segment2DIntersect(edge, A, B, E, r);
    if (r.Kind == TSegment2DIntersectionKind::siSimple) {
      if (r.ItemsUsed() == 1) items.Add(ClipPoint(r.Item(0).Point, false, true));
      continue;
    }
    // Any kind but siSimple can settle the trim on its own. Without items the result is code 0,
    // even if earlier edges gave a crossing, and two items return the overlap at once. A single
    // item is tied to edge i and collected like a crossing.
    if (r.ItemsUsed() == 0) return result;  // code 0
    if (r.ItemsUsed() == 1) {
      TClippedPoint c = ClipPoint(r.Item(0).Point, true, true);
      c.EnsureSingleEdge(i);
      items.Add(c);
      continue;
    }
    result.Code = r.Kind == TSegment2DIntersectionKind::siCoincident ? 4 : 5;
    // Both ends are interpolated on the source edge itself rather than taken from AB, so they lie
    // on the edge even when AB runs slightly beside it.
    result.Q1 = Vector3dLerp(edge.Points[0], edge.Points[1], r.Item(0).MasterParamPos);
    result.Q2 = Vector3dLerp(edge.Points[0], edge.Points[1], r.Item(1).MasterParamPos);
    return result;
  }
  // A segment through a corner meets both edges there and gives two items clipped to the same
  // corner. Without this step they would count as two ends of a piece.
  removeRepeats();
  auto addIfFreeInside = [&](const TVector3d& P) {
    const TClippedPoint c = ClipPoint(P, true, true);
    if (c.FClipType == TClipType::ctUnclipped && FLCS->IsLCSPointInsideSourceTriangle(P)) {
      items.Add(c);
      return true;
    }
    return false;
  };
  // With one boundary item the segment leaves or enters the source once, and an end inside
  // supplies the second point. An end that clips to the boundary is not added.
  if (items.Count() == 1) {
    addIfFreeInside(A);
    addIfFreeInside(B);
    removeRepeats();
  } else if (items.Count() == 0) {
    // With no edge met, the segment counts only if both ends are free and inside; then it is kept
    // whole.
    const TClippedPoint ca = ClipPoint(A, true, true);
    if (ca.FClipType == TClipType::ctUnclipped && FLCS->IsLCSPointInsideSourceTriangle(A)) {
      const TClippedPoint cb = ClipPoint(B, true, true);
      if (cb.FClipType == TClipType::ctUnclipped && FLCS->IsLCSPointInsideSourceTriangle(B)) {
        items.Add(ca);
        items.Add(cb);
      }
    }
  }
  switch (items.Count()) {
    case 1:
      result.Code = items[0].TrimResultCode();
      result.Q1 = result.Q2 = items[0].Position();
      break;
    case 2:
      result.Code = 3;
      result.Q1 = items[0].Position();
      result.Q2 = items[1].Position();
      break;
    case 3: {
      const TVector3d ab = Vector3dSubtract(B, A);
      // Of the three pairs, the one whose direction lies best along AB is taken, not the longest
      // one, because q - p is normalized. For AB = (10,0,0) a pair along x scores 10 and one along
      // y scores 0. Starting at -1 lets a pair win even when every score is 0.
      double best = -1.0;
      for (int i = 0; i < 3; ++i) {
        const TVector3d p = items[(i + 1) % 3].Position(), q = items[(i + 2) % 3].Position();
        const double d = std::fabs(Vector3dDot(Vector3dNormalize(Vector3dSubtract(q, p)), ab));
        if (d > best) {
          best = d;
          result.Q1 = p;
          result.Q2 = q;
        }
      }
      result.Code = 3;
      break;
    }
    default: result.Code = 0;
  }
  return result;
}

// ---- C. clipping a segment -------------------------------------------------------------------------------------

TClippedSegment TTriangleIntersectionTool::ClipSegment(const TVector3d& A, const TVector3d& B) const {
  TClippedSegment s{{ClipPoint(A, true, true), ClipPoint(B, true, true)}};
  const TClipType t0 = s.ClippedVertex[0].FClipType;
  // A segment without length whose ends are equally ambiguous gets a different reading at each
  // end, so that the pair still stands for both. Such segments arise when IntersectWithSegment
  // crosses the plane, since both cuts then fall on the same point.
  if (t0 == s.ClippedVertex[1].FClipType && IsAmbiguousClipType(t0) && Vector3dDistance(A, B) < 1e-12) {
    s.ClippedVertex[0].EnsureUnambiguity();
    s.ClippedVertex[1].EnsureUnambiguity_FindLesser();
  }
  return s;
}

// ---- D. splitting into unambiguous segments --------------------------------------------------------------------

void TTriangleIntersectionTool::SplitIntoUnambiguousSegments(const TClippedSegment& S, int AMode,
                                                             TSplitSegments& AResult) const {
  const TClippedPoint& e0 = S.ClippedVertex[0];
  const TClippedPoint& e1 = S.ClippedVertex[1];
  if (IsSimpleClipType(e0.FClipType) && IsSimpleClipType(e1.FClipType)) {
    AResult.Add(S);
    return;
  }
  // Mode 1, used for edges of coplanar targets, keeps the segment with the first reading of each
  // end. The lesser reading of an ambiguous end is added as a segment from that point to itself,
  // so at most three parts result.
  if (AMode == 1) {
    TClippedSegment first = S;
    first.ClippedVertex[0].EnsureUnambiguity();
    first.ClippedVertex[1].EnsureUnambiguity();
    AResult.Add(first);
    for (int k = 0; k < 2; ++k) {
      if (!IsAmbiguousClipType(S.ClippedVertex[k].FClipType)) continue;
      TClippedPoint p = S.ClippedVertex[k];
      p.EnsureUnambiguity_FindLesser();
      AResult.Add(TClippedSegment{{p, p}});
    }
    return;
  }
  TClippedPointList list;
  // Mode 0 gathers the readings of both ends into one ring sorted counter-clockwise, without
  // duplicates, and makes a part of each neighbouring pair. The tests below leave out pairs that
  // would run back along an edge.
  list.AddDeambiguedPoints(e0);
  list.AddDeambiguedPoints(e1);
  list.SortCCW();
  list.RemoveDuplicates();
  const int n = list.Count();
  const bool noUnclipped = !list.HasUnclippedPoints();
  for (int i = 0; i < n; ++i) {
    // Two points form a single part; going on would add the same part reversed.
    if (n == 2 && i > 0) break;
    const TClippedPoint& item = list[i];
    const TClippedPoint& next = list[(i + 1) % n];
    if (n > 2 && noUnclipped && item.FClipType == TClipType::ctVertex) {
      int v = 0;
      while (v < 3 && !item.ClipsToSourceVertex[v]) ++v;
      // Edge (v + 2) % 3 ends in corner v. For v = 0, a pair from corner 0 to a point on edge 2
      // would run against that edge's direction and is left out.
      if (v < 3 && next.ClipsToSourceEdge[(v + 2) % 3]) continue;
    }
    // The pair closing the ring is dropped when both its points lie on edge f. With the first
    // point at corner 0 and the last on edge 0 or at corner 1, it would only retrace edge 0.
    if (i == n - 1 && list[0].FClipType != TClipType::ctUnclipped) {
      const TClippedPoint& first = list[0];
      int f = 0;
      while (f < 3 && !first.ClipsToSourceVertex[f] && !first.ClipsToSourceEdge[f]) ++f;
      if (f < 3 && (item.ClipsToSourceEdge[f] || item.ClipsToSourceVertex[(f + 1) % 3])) break;
    }
    AResult.Add(TClippedSegment{{item, next}});
  }
}

// ---- E and F. collecting points and segments -------------------------------------------------------------------

void TTriangleIntersectionTool::CollectBoundaryToFree(const TClippedPoint& C, const TClippedPoint& F,
                                                      TCollected& AResult) const {
  // Follows the line from the boundary point c towards the free point q until it meets another
  // source corner or edge. Corners are tried before edges, so that a crossing close to a corner
  // becomes that corner and not a point on an edge beside it.
  const double T = FMergePointTolerance;
  const TVector3d c = C.Position();
  const TVector3d q = F.Position();
  auto along = [&](double t) { return Vector3dLerp(c, q, t); };
  auto addToVertex = [&](int w, double t) {
    TClippedPoint p;
    p.InitializeAsClippedToVertex(along(t), SourceP(w), w);
    AResult.AddSegment(C, p);
  };
  // The segment C→q crosses the source edge e (from corner e to corner e + 1) inside both.
  auto tryEdge = [&](int e) {
    const TVector3d& A = SourceP(e);
    const TVector3d& B = SourceP((e + 1) % 3);
    double s, t;
    // The distance must be below T and both parameters strictly between 0 and 1, so a touch at an
    // end of either line is not taken as an edge crossing.
    if (ClosestPointsOfLines(c, q, A, B, s, t) < T && s > 0 && s < 1 && t > 0 && t < 1) {
      TClippedPoint p;
      p.InitializeAsClippedToEdge(along(s), Vector3dLerp(A, B, t), t, e);
      AResult.AddSegment(C, p);
      return true;
    }
    return false;
  };
  // From corner v only the two other corners and the opposite edge (v + 1) % 3 come into question,
  // because the line meets the other two edges at v itself. From corner 0 these are corners 1 and
  // 2 and edge 1.
  if (C.FClipType == TClipType::ctVertex) {
    int v = 0;
    while (v < 3 && !C.ClipsToSourceVertex[v]) ++v;
    for (int k = 1; k <= 2; ++k) {
      const int w = (v + k) % 3;
      double t;
      if (DistancePointToLineXYWithParameter(SourceP(w), c, q, t) < T && t > 0) {
        addToVertex(w, t);
        return;
      }
    }
    if (tryEdge((v + 1) % 3)) return;
  } else {
    // From a point on edge n the line can leave through a corner or through one of the other two
    // edges; edge n is not tried, as the line starts on it.
    int n = 0;
    while (n < 3 && !C.ClipsToSourceEdge[n]) ++n;
    for (int i = 0; i < 3; ++i) {
      double t;
      if (DistancePointToLineXYWithParameter(SourceP(i), c, q, t) < T && t > 0 && t < 1) {
        addToVertex(i, t);
        return;
      }
    }
    if (tryEdge((n + 1) % 3) || tryEdge((n + 2) % 3)) return;
  }
  // With nothing met on the way, the piece ends at q if q is inside; otherwise the line leads away
  // from the source and only the boundary point remains.
  if (FLCS->IsLCSPointInsideSourceTriangle(q)) AResult.AddSegment(F, C);
  else AResult.AddPoint(C);
}

// Sorts by how the ends lie: two boundary ends are taken directly, one boundary and one free end
// go to CollectBoundaryToFree, and the rest is trimmed. The result tells whether this call added
// anything, by comparing the counts, since AResult may already hold items.
bool TTriangleIntersectionTool::CollectPointsAndSegments(const TClippedSegment& S, TCollected& AResult) const {
  const TClippedPoint& c0 = S.ClippedVertex[0];
  const TClippedPoint& c1 = S.ClippedVertex[1];
  const int before = AResult.Points.Count() + AResult.Segments.Count();
  const bool b0 = IsOnBoundaryClipType(c0.FClipType), b1 = IsOnBoundaryClipType(c1.FClipType);
  if (b0 && b1) {
    if (c0.SameAs(c1)) AResult.AddPoint(c0);
    else AResult.AddSegment(c0, c1);
  } else if (b0 && c1.FClipType == TClipType::ctUnclipped) {
    CollectBoundaryToFree(c0, c1, AResult);
  } else if (b1 && c0.FClipType == TClipType::ctUnclipped) {
    CollectBoundaryToFree(c1, c0, AResult);
  } else {
    const TTrimResult r = TrimSegmentToSourceTriangle(c0.Position(), c1.Position(), FMergePointTolerance);
    switch (r.Code) {
      case 0: break;
      case 1:
      case 2: {
        // Clipping the single point again with all edges shows whether it is near several source
        // features. If so, its two readings are joined by a segment, so that neither is lost.
        TClippedPoint p = ClipPoint(r.Q1, true, true);
        if (IsAmbiguousClipType(p.FClipType)) {
          TClippedPoint q = p;
          p.EnsureUnambiguity();
          q.EnsureUnambiguity_FindLesser();
          AResult.AddSegment(p, q);
        } else {
          AResult.AddPoint(p);
        }
        break;
      }
      case 3:
      case 4:
      case 5: {
        // The ends of a piece are clipped to the nearest edge only, since each must have one
        // definite place before the segment is stored.
        TClippedPoint p = ClipPoint(r.Q1, false, true);
        TClippedPoint q = ClipPoint(r.Q2, false, true);
        p.EnsureUnambiguity();
        q.EnsureUnambiguity();
        AResult.AddSegment(p, q);
        break;
      }
      default: throw Exception(Format("Unknown trim result: %d", {r.Code}));
    }
  }
  return AResult.Points.Count() + AResult.Segments.Count() > before;
}

// ---- G. reporting ----------------------------------------------------------------------------------------------

void TTriangleIntersectionTool::AddPointGlobal(const TVector3d& AGlobal, bool AZeroSurface) {
  // Points are compared with == and no tolerance, so nearly equal points are both kept. A repeated
  // point can gain the zero-surface mark but does not lose it when it is found again without one.
  for (std::size_t i = 0; i < FIntersectionPoints.size(); ++i)
    if (FIntersectionPoints[i] == AGlobal) {
      if (AZeroSurface && FPointsAsZeroSurface.IndexOf(static_cast<int>(i)) < 0)
        FPointsAsZeroSurface.Add(static_cast<int>(i));
      return;
    }
  FIntersectionPoints.push_back(AGlobal);
  if (AZeroSurface) FPointsAsZeroSurface.Add(NrIntersectionPoints() - 1);
}

// Coordinates are stored only in a full calculation. With less detail the callers still set
// FIntersectionType, which is then the whole answer.
void TTriangleIntersectionTool::AddPoint(const TVector3d& ALocal, bool AZeroSurface) {
  if (FCalculationDetail != TIntersectionCalculationDetail::icdFullCalculation) return;
  AddPointGlobal(FLCS->LocalToGlobal(ALocal), AZeroSurface);
}

void TTriangleIntersectionTool::AddSegment(const TSegment3d& ALocal) {
  if (FCalculationDetail != TIntersectionCalculationDetail::icdFullCalculation) return;
  FIntersectionSegments.push_back(FLCS->LocalToGlobal(ALocal));
  // The mark is the index of the segment just pushed, so this must follow the push_back.
  if (FIsIntersectionWithZeroSurface) FSegmentsAsZeroSurface.Add(NrIntersectionSegments() - 1);
}

// Each mark on the clipped point is reported on its own, so a point clipped to an edge and a
// corner gives two points. An unclipped point counts only when it is inside the source. The type
// changes only when something is reported.
void TTriangleIntersectionTool::ReportPoint(const TClippedPoint& C, TTriangleIntersectionType ATau) {
  if (C.FClipType == TClipType::ctUnclipped) {
    if (FLCS->IsLCSPointInsideSourceTriangle(C.FUnclippedPoint)) {
      FIntersectionType = ATau;
      AddPoint(C.FUnclippedPoint, FIsIntersectionWithZeroSurface);
    }
    return;
  }
  for (int j = 0; j < 3; ++j)
    if (C.ClipsToSourceEdge[j]) {
      FIntersectionType = ATau;
      AddPoint(C.ClippedPositionOnEdge[j], FIsIntersectionWithZeroSurface);
    }
  for (int i = 0; i < 3; ++i)
    if (C.ClipsToSourceVertex[i]) {
      FIntersectionType = ATau;
      AddPoint(C.ClippedPositionOnVertex[i], FIsIntersectionWithZeroSurface);
    }
}

// Parts that collect nothing are passed over without touching FIntersectionType, so it stays
// tiNone if no part reaches the source.
void TTriangleIntersectionTool::ReportSegment(const TClippedSegment& S, TTriangleIntersectionType ATau, int AMode) {
  TSplitSegments parts;
  SplitIntoUnambiguousSegments(S, AMode, parts);
  for (int k = 0; k < parts.Count(); ++k) {
    TCollected collected;
    if (!CollectPointsAndSegments(parts[k], collected)) continue;
    for (int i = 0; i < collected.Points.Count(); ++i) ReportPoint(collected.Points[i], ATau);
    for (int i = 0; i < collected.Segments.Count(); ++i) {
      FIntersectionType = ATau;
      AddSegment(collected.Segments[i].AsSegment3d());
    }
  }
}

// ---- H. intersecting with a target -----------------------------------------------------------------------------

bool TTriangleIntersectionTool::IsTargetCoplanar(const TClippedPoint (&C)[3]) const {
  // An unsupported corner has no unambiguous position: its own position stands in.
  auto pos = [](const TClippedPoint& c) {
    return c.FClipType == TClipType::ctUnsupportedAmbiguousClipping ? c.FUnclippedPoint : c.Position();
  };
  // The test uses the clipped positions, so corners snapped to the source count as lying in its
  // plane despite a small height.
  const TVector3d v0 = pos(C[0]), v1 = pos(C[1]), v2 = pos(C[2]);
  const TVector3d e1 = Vector3dSubtract(v1, v0), e2 = Vector3dSubtract(v2, v0);
  const TVector3d n = Vector3dCross(e1, e2);
  const double ln = Vector3dLength(n);
  // A nearly vertical local normal means parallel planes: the limit 1e-15 on 1 - cos corresponds
  // to an angle of about 4.5e-8 radians. Height need not be tested, because IntersectWith has
  // already dismissed a parallel target farther than T.
  if (ln >= 1e-12) return 1.0 - std::fabs(n[2]) / ln < 1e-15;
  const double l1 = Vector3dLength(e1), l2 = Vector3dLength(e2);
  // All three corners coincide, so there is no direction to judge and the height of the one point
  // decides.
  if (l1 < 1e-12 && l2 < 1e-12) return C[0].IsInZ0Plane(FMergePointTolerance);
  // Here the target is a line, as IntersectWithSegment passes it, and its slope decides. A rise of
  // 0.001 over a length of 1000 is 1e-6: coplanar under the usual limit of 1e-5, but not under
  // 1e-12.
  const TVector3d d = Vector3dNormalize(l1 >= 1e-12 ? e1 : e2);
  const double limit =
      FIntersectionOptions.Contains(TTriangleIntersectionOption::tioTreatLineAndTriangleAsNearlyNeverCoplanar) ? 1e-12
                                                                                                               : 1e-5;
  return std::fabs(d[2]) < limit;
}

// Reports the target's edges one by one with split mode 1. FSkipTargetEdge must be filled
// beforehand. For a yes-or-no question the first hit ends the work.
void TTriangleIntersectionTool::ReportCoplanarEdges(const TClippedPoint (&C)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (FSkipTargetEdge[i]) continue;
    ReportSegment(TClippedSegment{{C[i], C[(i + 1) % 3]}}, TTriangleIntersectionType::tiCoplanar, 1);
    if (FCalculationDetail == TIntersectionCalculationDetail::icdYesNo &&
        FIntersectionType != TTriangleIntersectionType::tiNone)
      return;
  }
}

// The source is printed as it was given, but the target in local coordinates, so the two texts
// cannot be compared directly.
void TTriangleIntersectionTool::RaiseNotCoplanarFailure(const TVector3d (&ALocal)[3]) const {
  const std::string target =
      "(" + Vector3dToText(ALocal[0]) + "; " + Vector3dToText(ALocal[1]) + "; " + Vector3dToText(ALocal[2]) + ")";
  throw Exception(
      Format("Triangle intersection error for not-coplanar triangles failed in an unexpected way!\r\n"
             "Source tri: %s\r\nTarget tri: %s",
             {FSourceTriangle.AsTextEnglish(), target}));
}

namespace triangle_intersect_detail {
// Where the segment UV meets z = 0.
inline TVector3d ZeroCrossing(const TVector3d& U, const TVector3d& V) {
  // Interpolates linearly between the two heights, which must differ. U = (0,0,1) and V = (4,0,-1)
  // give den = -2 and x = (0 - 4) / -2 = 2, so the crossing is (2,0,0). The height is set to 0
  // outright, free of rounding.
  const double den = V[2] - U[2];
  return {(U[0] * V[2] - V[0] * U[2]) / den, (U[1] * V[2] - V[1] * U[2]) / den, 0.0};
}
// With a tolerance of 0 the result is never 0: a height of exactly 0 counts as positive.
inline int SignWithTolerance(double z, double tolerance) {
  if (std::fabs(z) < tolerance) return 0;
  return z < 0 ? -1 : 1;
}
}  // namespace triangle_intersect_detail

// Runs from cheap to costly tests: bounds, plane distances, local heights, then clipping. An early
// return leaves empty results with type tiNone. Targets are not accumulated: each call starts by
// clearing what the previous one left.
void TTriangleIntersectionTool::IntersectWith(const TTriangle3d& ATriangle, bool AUseTargetAsEmptySurface) {
  using triangle_intersect_detail::SignWithTolerance;
  using triangle_intersect_detail::ZeroCrossing;
  if (!FHasSource) throw EInvalidOperation("The triangle intersection tool has no source triangle");
  if (FNoLongerInInitializedState) ResetResults();
  // Set before the work, so that the next call also clears what a failing call left.
  FNoLongerInInitializedState = true;
  const double T = FMergePointTolerance;

  TVector3d tmin = ATriangle.FPoints[0], tmax = ATriangle.FPoints[0];
  UpdateMinMax(ATriangle.FPoints[1], tmin, tmax);
  UpdateMinMax(ATriangle.FPoints[2], tmin, tmax);
  for (int i = 0; i < 3; ++i)
    if (tmin[i] > FSourceTriMax[i] + T || tmax[i] < FSourceTriMin[i] - T) return;

  // A target clearly farther than T from the source's plane, all on one side, ends
  // here as it would below, where its corners' local heights all exceed T. "Clearly":
  // by a margin far above the rounding by which the frame's heights can differ.
  if (FHasSourcePlane) {
    double scale = triangle_intersect_detail::Larger(FSourceScale, 1.0);
    for (int i = 0; i < 3; ++i)
      scale = triangle_intersect_detail::Larger(
          scale, triangle_intersect_detail::Larger(std::fabs(tmin[i]), std::fabs(tmax[i])));
    // With coordinates up to 1000 the added margin is 1e-9. The scale is at least 1, so small
    // triangles near the origin still get a margin.
    const double reach = T + 1e-12 * scale;
    const TVector3d& p0 = FSourceTriangle.FPoints[0];
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = Vector3dDot(FSourceUnitNormal, Vector3dSubtract(ATriangle.FPoints[i], p0));
    if ((d[0] > reach && d[1] > reach && d[2] > reach) || (d[0] < -reach && d[1] < -reach && d[2] < -reach)) return;
    // The other way round: a source clearly farther than T from the target's plane
    // keeps every point of the target's cut through the source plane (which lies in
    // the target's plane) farther than T from the source, so nothing can be reported.
    const TVector3d nt = Vector3dCross(Vector3dSubtract(ATriangle.FPoints[1], ATriangle.FPoints[0]),
                                       Vector3dSubtract(ATriangle.FPoints[2], ATriangle.FPoints[0]));
    const double lt = Vector3dLength(nt);
    if (lt > 1e-12 && std::isfinite(lt)) {
      const TVector3d ut = Vector3dScale(nt, 1.0 / lt);
      for (int i = 0; i < 3; ++i)
        d[i] = Vector3dDot(ut, Vector3dSubtract(FSourceTriangle.FPoints[i], ATriangle.FPoints[0]));
      if ((d[0] > reach && d[1] > reach && d[2] > reach) || (d[0] < -reach && d[1] < -reach && d[2] < -reach)) return;
    }
  }
  // Placed after the global tests so that a source with only far targets never pays for a frame.
  // Everything below works in local coordinates.
  EnsureFrame();

  const TVector3d local[3] = {FLCS->GlobalToLocal(ATriangle.FPoints[0]), FLCS->GlobalToLocal(ATriangle.FPoints[1]),
                              FLCS->GlobalToLocal(ATriangle.FPoints[2])};
  const bool full = FCalculationDetail == TIntersectionCalculationDetail::icdFullCalculation;

  // A target farther than T from the source plane on one side: its corners cannot
  // clip (that needs a distance of at most T), so the answer is known without clipping.
  const bool allAbove = local[0][2] > T && local[1][2] > T && local[2][2] > T;
  const bool allBelow = local[0][2] < -T && local[1][2] < -T && local[2][2] < -T;
  if (allAbove || allBelow) return;

  const TClippedPoint C[3] = {ClipPoint(local[0], true, full), ClipPoint(local[1], true, full),
                              ClipPoint(local[2], true, full)};
  // Outside a full calculation an unsupported corner does not raise; it already proves a contact
  // and gives the answer here. For a yes-or-no question the coplanar test is not run, and
  // tiNotCoplanar then just means yes.
  if (!full) {
    for (const auto& c : C)
      if (c.FClipType == TClipType::ctUnsupportedAmbiguousClipping) {
        FIntersectionType =
            FCalculationDetail == TIntersectionCalculationDetail::icdIntersectionType && IsTargetCoplanar(C)
                ? TTriangleIntersectionType::tiCoplanar
                : TTriangleIntersectionType::tiNotCoplanar;
        return;
      }
  }
  // Edges no longer than T are left out of the coplanar report. If all three are that short, edge
  // 0 stays, so a point-like target can still be found.
  for (int i = 0; i < 3; ++i) FSkipTargetEdge[i] = Vector3dDistance(local[i], local[(i + 1) % 3]) <= T;
  if (FSkipTargetEdge[0] && FSkipTargetEdge[1] && FSkipTargetEdge[2]) FSkipTargetEdge[0] = false;
  {
    // Corners at a height of exactly T slip through the strict comparisons above. If none of them
    // clipped and all lie on one side, there is no contact.
    bool unclipped = true, offPlane = true;
    for (int i = 0; i < 3; ++i) {
      unclipped = unclipped && C[i].FClipType == TClipType::ctUnclipped;
      offPlane = offPlane && !(std::fabs(local[i][2]) < T);
    }
    const bool positive = local[0][2] > 0 && local[1][2] > 0 && local[2][2] > 0;
    const bool negative = local[0][2] < 0 && local[1][2] < 0 && local[2][2] < 0;
    if (unclipped && offPlane && (positive || negative)) return;
  }

  // Must be set before the first report, since ReportPoint and AddSegment read it to mark what
  // they store.
  FIsIntersectionWithZeroSurface = AUseTargetAsEmptySurface || FSourceTriangleIsStrongZero;

  if (IsTargetCoplanar(C)) {
    FIntersectionType = TTriangleIntersectionType::tiNone;
    ReportCoplanarEdges(C);
    return;
  }
  FIntersectionType = TTriangleIntersectionType::tiNone;
  bool inPlane[3];
  for (int i = 0; i < 3; ++i) inPlane[i] = C[i].IsInZ0Plane(T);
  int edgesInPlane = 0, edgeInPlane = -1;
  for (int i = 0; i < 3; ++i)
    if (inPlane[i] && inPlane[(i + 1) % 3]) {
      ++edgesInPlane;
      edgeInPlane = i;
    }
  // Exactly two corners lie in the plane, so their edge is the whole intersection with it and the
  // third corner adds nothing.
  if (edgesInPlane == 1) {
    ReportSegment(TClippedSegment{{C[edgeInPlane], C[(edgeInPlane + 1) % 3]}}, TTriangleIntersectionType::tiNotCoplanar,
                  0);
    return;
  }
  // Two edges in the plane mean that all three corners are, so the target is reported edge by edge
  // as coplanar although the angle test above said otherwise.
  if (edgesInPlane >= 2) {
    ReportCoplanarEdges(C);
    return;
  }
  // At most one corner can be in the plane by now, hence the return after the first one found.
  for (int b = 0; b < 3; ++b) {
    if (!inPlane[b]) continue;
    const int n1 = (b + 1) % 3, n2 = (b + 2) % 3;
    const int sigma1 = C[n1].SignOfZCoordinate(T), sigma2 = C[n2].SignOfZCoordinate(T);
    // With the other two corners on the same side, the target touches the plane only at corner b.
    if (sigma1 * sigma2 > 0) {
      ReportPoint(C[b], TTriangleIntersectionType::tiNotCoplanar);
    } else if (sigma1 * sigma2 < 0) {
      // Corner b may be slightly off the plane, so its true side decides which edge crosses z = 0.
      // If b is at 0.0002, n1 at 5 and n2 at -3, the edge from b to n2 is cut; the edge to n1 has
      // no crossing.
      const int own = SignWithTolerance(local[b][2], 0.0);
      const int o = sigma1 == own ? n2 : n1;
      ReportSegment(ClipSegment(ZeroCrossing(local[n1], local[n2]), ZeroCrossing(local[b], local[o])),
                    TTriangleIntersectionType::tiNotCoplanar, 0);
    }
    return;
  }
  int sigma[3];
  // No corner is in the plane here, so one stands alone against the other two and the cut joins
  // its two edges. Signs (1, 1, -1) fail for k = 0 and 1, where a product is 1, and fit for k = 2.
  for (int i = 0; i < 3; ++i) sigma[i] = C[i].SignOfZCoordinate(T);
  for (int k = 0; k < 3; ++k) {
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    if (sigma[k] * sigma[k1] < 1 && sigma[k] * sigma[k2] < 1) {
      ReportSegment(ClipSegment(ZeroCrossing(local[k], local[k1]), ZeroCrossing(local[k], local[k2])),
                    TTriangleIntersectionType::tiNotCoplanar, 0);
      return;
    }
  }
  // Reached only when no corner stands alone, for example with three equal signs.
  RaiseNotCoplanarFailure(local);
}

// The segment becomes a triangle whose last two corners coincide, so it has no normal and
// IsTargetCoplanar judges it by its direction. Everything found is marked as zero surface.
void TTriangleIntersectionTool::IntersectWithSegment(const TVector3d& P0, const TVector3d& P1) {
  IntersectWith(TTriangle3d{{P0, P1, P1}}, true);
}

// ---- I, J, K -----------------------------------------------------------------------------------------------------

TPointPositionInTriangle TTriangleIntersectionTool::ClassifyPointPositionInTriangle(const TVector3d& APoint,
                                                                                    bool AForcePointInLocalPlane) {
  // Goes through LCS() rather than FLCS, so that the frame is built if no intersection has been
  // computed yet. Results of earlier intersections stay untouched.
  TVector3d p = LCS().GlobalToLocal(APoint);
  if (AForcePointInLocalPlane) p[2] = 0.0;
  if (std::fabs(p[2]) >= FMergePointTolerance) return TPointPositionInTriangle::ppitOutside;
  const TClippedPoint c = ClipPoint(p, true, false);
  // The boundary comes before the inside: a point inside the triangle but within T of an edge is
  // on the boundary. ClipPoint is told not to raise, so an unsupported corner situation also
  // counts as boundary.
  if (c.FClipType != TClipType::ctUnclipped) return TPointPositionInTriangle::ppitOnBoundary;
  return FLCS->IsLCSPointInsideSourceTriangle(p) ? TPointPositionInTriangle::ppitInside
                                                 : TPointPositionInTriangle::ppitOutside;
}

// Replaces each segment no longer than the limit by its midpoint. Going from the end, the last
// segment moved into a gap has already been examined, so none is missed. FIntersectionType is not
// changed.
void TTriangleIntersectionTool::ConvertZeroIntersectionSegmentsToPoints(double ATolerance) {
  // A tolerance below the merge tolerance has no effect; with 0.001 given and a merge tolerance of
  // 0.01, the limit is 0.01.
  const double limit = ATolerance > FMergePointTolerance ? ATolerance : FMergePointTolerance;
  for (int k = NrIntersectionSegments() - 1; k >= 0; --k) {
    const TSegment3d s = FIntersectionSegments[static_cast<std::size_t>(k)];
    if (s.Length() > limit) continue;
    // The midpoint keeps the segment's zero-surface mark, and the marks of the
    // segments stay with their segments as the last one moves into the gap.
    const int mark = FSegmentsAsZeroSurface.IndexOf(k);
    AddPointGlobal(s.MidPoint(), mark >= 0);
    // The mark of k goes before the last segment takes over that index. With four segments and k =
    // 1, segment 3 moves to place 1 and a mark 3 becomes 1.
    if (mark >= 0) FSegmentsAsZeroSurface.Delete(mark);
    const int last = NrIntersectionSegments() - 1;
    if (k != last) {
      FIntersectionSegments[static_cast<std::size_t>(k)] = FIntersectionSegments.back();
      const int lastMark = FSegmentsAsZeroSurface.IndexOf(last);
      if (lastMark >= 0) FSegmentsAsZeroSurface.SetItem(lastMark, k);
    }
    FIntersectionSegments.pop_back();
  }
}

std::string TTriangleIntersectionTool::AsText() const {
  std::string s = "Points: " + FSourceTriangle.AsTextEnglish();
  s += "\r\n" + Format("MergePointTolerance: %g", {FMergePointTolerance});
  s += "\r\nIntersectionType: " + std::string(EnumName(FIntersectionType));
  s += "\r\nIntersectionCalculationDetail: " + std::string(EnumName(FCalculationDetail));
  // LCS() may build the frame just for this text and raises when there is no source, which is why
  // the source is checked first.
  s += "\r\nLCS: " + (FHasSource ? LCS().AsText() : std::string());
  return s;
}

}  // namespace qvx
