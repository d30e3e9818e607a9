/*
 * Records how a target point attaches to the corners and edges of a source triangle, and reduces
 * several attachments to one position or to several simple points. The flag arrays hold the raw
 * attachments and FClipType sums them up; code that sets flags itself must call CalculateClipType
 * before Position, SameAs or BoundaryPositionForSorting, which branch on the type. In a list,
 * ambiguous points are split by AddDeambiguedPoints, then SortCCW orders them along the boundary,
 * and RemoveDuplicates relies on that order. Segment2DIntersect uses none of these types: it takes
 * plain coordinates and yields parameters on both segments.
 */
#include "core/ClippedPoints.h"

#include <atomic>

#include "core/HiddenSettings.h"

namespace qvx {

namespace clipped_points_detail {
// -1: not read yet; 0 or 1: the toggle's value.
std::atomic<int> raiseOnUnsupported{-1};
}  // namespace clipped_points_detail

bool RaiseOnUnsupportedTriTriSituation() {
  // Relaxed order is enough because the flag publishes no other data. Threads that meet on the
  // first call may each read the setting and store their own result.
  int v = clipped_points_detail::raiseOnUnsupported.load(std::memory_order_relaxed);
  if (v < 0) {
    v = GetHiddenSetting("3DX_RAISE_ON_UNSUPPORTED_TRITRI_SITUATION") ? 1 : 0;
    clipped_points_detail::raiseOnUnsupported.store(v, std::memory_order_relaxed);
  }
  return v == 1;
}

void SetRaiseOnUnsupportedTriTriSituation(int AValue) {
  // Folds the argument into the three states: 5 becomes 1 and -3 becomes -1, so the reader can
  // compare with 1 exactly.
  clipped_points_detail::raiseOnUnsupported.store(AValue < 0 ? -1 : (AValue ? 1 : 0), std::memory_order_relaxed);
}

// ---- TClippedPoint ---------------------------------------------------------------------------------------------

void TClippedPoint::InitializeAsUnclipped(const TVector3d& AUnclippedPoint) { Reset(AUnclippedPoint); }

void TClippedPoint::InitializeAsClippedToVertex(const TVector3d& AUnclippedPoint, const TVector3d& ASourceVertex,
                                                int AClipsToVertexIndex) {
  // The reset clears earlier attachments, so exactly one flag is set afterwards and the type can
  // be stored without calling CalculateClipType.
  InitializeAsUnclipped(AUnclippedPoint);
  ClipsToSourceVertex[AClipsToVertexIndex] = true;
  ClippedPositionOnVertex[AClipsToVertexIndex] = ASourceVertex;
  FClipType = TClipType::ctVertex;
}

void TClippedPoint::InitializeAsClippedToEdge(const TVector3d& AUnclippedPoint, const TVector3d& ASourcePositionOnEdge,
                                              double AParametricPositionOnEdge, int AClipsToEdgeIndex) {
  InitializeAsUnclipped(AUnclippedPoint);
  ClipsToSourceEdge[AClipsToEdgeIndex] = true;
  ClippedPositionOnEdge[AClipsToEdgeIndex] = ASourcePositionOnEdge;
  ParametricPositionOnSourceEdge[AClipsToEdgeIndex] = AParametricPositionOnEdge;
  FClipType = TClipType::ctEdge;
}

// Counts vertices as v (0 or 1, however many are flagged) and edges as e (0 to 2), then maps the
// pair to a type: one edge and no vertex gives ctEdge, one edge and one vertex gives
// ctEdgeAndVertex. The toggle decides whether distinct multiple vertices or three distinct edges
// are detected at all; the argument only decides whether an unsupported case also throws.
void TClippedPoint::CalculateClipType(bool ARaiseOnUnsupportedClipping) {
  const bool toggle = RaiseOnUnsupportedTriTriSituation();
  int v = 0, e = 0;
  TVector3d rememberedVertex{};
  auto unsupported = [&](const char* message) {
    // The type is stored before the throw, so a caller that catches the exception still finds the
    // point marked as ambiguous.
    FClipType = TClipType::ctUnsupportedAmbiguousClipping;
    if (ARaiseOnUnsupportedClipping) throw EClippedPointWithPosition(message);
  };
  for (int k = 0; k < 3; ++k) {
    if (ClipsToSourceVertex[k]) {
      if (v == 0) {
        v = 1;
        rememberedVertex = ClippedPositionOnVertex[k];
      } else if (toggle && Vector3dDistance(ClippedPositionOnVertex[k], rememberedVertex) > 1e-12) {
        unsupported("Unsupported situation, point clips to multiple vertices (%s)");
        return;
      }
    }
    if (ClipsToSourceEdge[k]) {
      bool countIt = true;
      // This holds only at k == 2 with edges 0 and 1 already counted. If those two share a
      // position, edge 1 is dropped and edge 2 takes its place, so e goes from 2 to 1 and back to
      // 2. If edge 2 repeats one of them instead, it is not counted.
      if (e == 2) {
        if (ClipsToSourceEdge[0] && Vector3dDistance(ClippedPositionOnEdge[0], ClippedPositionOnEdge[1]) < 1e-12) {
          ClipsToSourceEdge[1] = false;
          --e;
        } else if ((ClipsToSourceEdge[0] &&
                    Vector3dDistance(ClippedPositionOnEdge[0], ClippedPositionOnEdge[k]) < 1e-12) ||
                   (ClipsToSourceEdge[1] &&
                    Vector3dDistance(ClippedPositionOnEdge[1], ClippedPositionOnEdge[k]) < 1e-12)) {
          countIt = false;
        }
      }
      if (countIt) {
        if (e < 2) {
          ++e;
        } else if (toggle) {
          unsupported("Unsupported situation, point clips to all edges (%s)");
          return;
        }
      }
    }
  }
  // Reached by one vertex together with two edges, whatever the toggle says.
  if (v + e >= 3) {
    unsupported("Unsupported situation, point clips to 3+ entities (%s)");
    return;
  }
  if (v == 0) {
    FClipType = e == 0 ? TClipType::ctUnclipped : (e == 1 ? TClipType::ctEdge : TClipType::ctTwoEdges);
  } else if (v == 1) {
    FClipType = e == 0 ? TClipType::ctVertex : TClipType::ctEdgeAndVertex;
  } else {
    throw EClippedPoint("internal error in CalculateClipType()");
  }
}

// Keeps only what fits the given edge: the edge itself, else one of its end corners with the start
// corner preferred, else nothing. For edge 2 the corners are 2 and (2 + 1) % 3 = 0. FClipType is
// left as it was, so it can disagree with the flags until CalculateClipType is called.
void TClippedPoint::EnsureSingleEdge(int AEdgeIndex) {
  if (FClipType == TClipType::ctUnclipped) return;
  if (ClipsToSourceEdge[AEdgeIndex]) {
    for (int i = 0; i < 3; ++i) {
      ClipsToSourceVertex[i] = false;
      if (i != AEdgeIndex) ClipsToSourceEdge[i] = false;
    }
    return;
  }
  const int start = AEdgeIndex, end = (AEdgeIndex + 1) % 3;
  const int keep = ClipsToSourceVertex[start] ? start : (ClipsToSourceVertex[end] ? end : -1);
  for (int i = 0; i < 3; ++i) {
    ClipsToSourceEdge[i] = false;
    if (i != keep) ClipsToSourceVertex[i] = false;
  }
}

void TClippedPoint::EnsureUnambiguity() {
  if (FClipType == TClipType::ctUnclipped) return;
  // Works from the flags rather than the type, so a point marked as unsupported is resolved as
  // well.
  for (int i = 0; i < 3; ++i)
    if (ClipsToSourceVertex[i]) {
      for (int j = 0; j < 3; ++j) {
        ClipsToSourceEdge[j] = false;
        if (j != i) ClipsToSourceVertex[j] = false;
      }
      FClipType = TClipType::ctVertex;
      return;
    }
  for (int i = 0; i < 3; ++i)
    if (ClipsToSourceEdge[i]) {
      for (int j = 0; j < 3; ++j)
        if (j != i) ClipsToSourceEdge[j] = false;
      FClipType = TClipType::ctEdge;
      return;
    }
  // Reached when the type says clipped but no flag is left, as can happen after EnsureSingleEdge.
  throw EClippedPoint("Unambiguity must be ensured, but no edges or vertices clip.");
}

// The mirror image of EnsureUnambiguity: with vertex 0 and edge 2 both flagged, that method keeps
// vertex 0 and this one keeps edge 2.
void TClippedPoint::EnsureUnambiguity_FindLesser() {
  if (FClipType == TClipType::ctUnclipped) return;
  for (int i = 2; i >= 0; --i)
    if (ClipsToSourceEdge[i]) {
      for (int j = 0; j < 3; ++j) {
        ClipsToSourceVertex[j] = false;
        if (j != i) ClipsToSourceEdge[j] = false;
      }
      FClipType = TClipType::ctEdge;
      return;
    }
  for (int i = 2; i >= 0; --i)
    if (ClipsToSourceVertex[i]) {
      for (int j = 0; j < 3; ++j)
        if (j != i) ClipsToSourceVertex[j] = false;
      FClipType = TClipType::ctVertex;
      return;
    }
  throw EClippedPoint("Unambiguity must be ensured, but no edges or vertices clip.");
}

int TClippedPoint::SignOfZCoordinate(double ATolerance) const {
  // An attached point counts as lying in the plane whatever its original z, since the source
  // triangle has z = 0 in this frame. The comparison below is strict, so the tolerance must be
  // above zero for z = 0 to give 0.
  if (FClipType != TClipType::ctUnclipped) return 0;
  const double z = FUnclippedPoint[2];
  if (std::fabs(z) < ATolerance) return 0;
  return z < 0 ? -1 : 1;
}

TVector3d TClippedPoint::Position() const {
  switch (FClipType) {
    case TClipType::ctUnclipped: return FUnclippedPoint;
    case TClipType::ctVertex:
    // With both kinds of attachment the vertex position is taken, and among several flags the
    // lowest index wins.
    case TClipType::ctEdgeAndVertex:
      for (int i = 0; i < 3; ++i)
        if (ClipsToSourceVertex[i]) return ClippedPositionOnVertex[i];
      break;
    case TClipType::ctEdge:
    case TClipType::ctTwoEdges:
      for (int i = 0; i < 3; ++i)
        if (ClipsToSourceEdge[i]) return ClippedPositionOnEdge[i];
      break;
    case TClipType::ctUnsupportedAmbiguousClipping:
      throw EClippedPoint("Cannot return an unambiguous point position (the point is marked as ambiguous)");
  }
  // A clip type without the matching flag (flags cleared by EnsureSingleEdge): the point itself.
  return FUnclippedPoint;
}

bool TClippedPoint::SameAs(const TClippedPoint& AClippedPoint) const {
  // The types are compared first, so points of different types give false without calling
  // Position, which raises for unsupported ones.
  return FClipType == AClippedPoint.FClipType && Vector3dDistance(Position(), AClippedPoint.Position()) < 1e-14;
}

double TClippedPoint::BoundaryPositionForSorting() const {
  double r = 0.0;
  switch (FClipType) {
    case TClipType::ctUnclipped: return -1.0;
    case TClipType::ctVertex:
      for (int i = 0; i < 3; ++i)
        if (ClipsToSourceVertex[i]) {
          r = i;
          break;
        }
      break;
    case TClipType::ctEdge:
      for (int i = 0; i < 3; ++i)
        if (ClipsToSourceEdge[i]) {
          r = i + ParametricPositionOnSourceEdge[i];
          break;
        }
      break;
    case TClipType::ctTwoEdges:
    case TClipType::ctEdgeAndVertex:
    case TClipType::ctUnsupportedAmbiguousClipping:
      throw EClippedPoint("BoundaryPositionForSorting cannot be used for ambiguous points.");
    default: throw EClippedPoint("BoundaryPositionForSorting: unsupported clip type encountered");
  }
  // Closes the boundary into a ring. Edge 1 at parameter 0.25 gives 1.25; edge 2 at 1.0 gives 3.0,
  // which wraps to 0.0, the value of corner 0; edge 0 at -0.001 gives 2.999.
  if (r >= 3.0) r -= 3.0;
  if (r < 0.0) r += 3.0;
  return r;
}

int TClippedPoint::TrimResultCode() const {
  switch (FClipType) {
    case TClipType::ctUnclipped: return 0;
    case TClipType::ctVertex:
    case TClipType::ctEdgeAndVertex: return 1;
    case TClipType::ctEdge:
    case TClipType::ctTwoEdges: return 2;
    default: break;
  }
  throw EClippedPoint("Unexpected FClipType: " + std::to_string(static_cast<int>(FClipType)));
}

// ---- TClippedPointList -----------------------------------------------------------------------------------------

TClippedPointList& TClippedPointList::operator=(const TClippedPointList& AOther) {
  // Clear would otherwise empty the source before it is copied. The copy constructor comes through
  // here too, and only slots below Count are read, because the others are uninitialised.
  if (this == &AOther) return *this;
  Clear();
  for (int i = 0; i < AOther.Count(); ++i) Add(AOther[i]);
  return *this;
}

void TClippedPointList::Add(const TClippedPoint& APoint) {
  // The ninth point moves the list to the heap: the eight inline points are copied first so that
  // indexes keep their meaning. The list then stays on the heap until Clear, even if Delete brings
  // it below eight.
  if (!FOnHeap && FCount == kInline) {
    FHeap.reserve(kInline * 2);
    for (int i = 0; i < FCount; ++i) FHeap.push_back(FInline[i].P);
    FOnHeap = true;
  }
  if (FOnHeap) FHeap.push_back(APoint);
  else new (&FInline[FCount].P) TClippedPoint(APoint);
  ++FCount;
}

void TClippedPointList::Delete(int Index) {
  if (Index < 0 || Index >= FCount) throw EArgumentOutOfRangeException("Argument out of range");
  if (FOnHeap) {
    FHeap.erase(FHeap.begin() + Index);
  } else {
    for (int i = Index; i + 1 < FCount; ++i) FInline[i].P = FInline[i + 1].P;
  }
  --FCount;
}

// Splits a point so that each entry has a single attachment, which SortCCW needs because its keys
// raise for ambiguous types. A point on edge 0 and vertex 2 yields an edge copy with key 0 +
// parameter and a vertex copy with key 2.
void TClippedPointList::AddDeambiguedPoints(const TClippedPoint& AClippedPoint) {
  switch (AClippedPoint.FClipType) {
    case TClipType::ctUnclipped:
    case TClipType::ctVertex:
    case TClipType::ctEdge: Add(AClippedPoint); return;
    case TClipType::ctTwoEdges:
    case TClipType::ctEdgeAndVertex:
      for (int i = 0; i < 3; ++i)
        if (AClippedPoint.ClipsToSourceEdge[i]) {
          // The copy keeps all stored positions and parameters; only the flags and the type are
          // narrowed.
          TClippedPoint p = AClippedPoint;
          for (int j = 0; j < 3; ++j) {
            p.ClipsToSourceVertex[j] = false;
            p.ClipsToSourceEdge[j] = j == i;
          }
          p.FClipType = TClipType::ctEdge;
          Add(p);
        }
      if (AClippedPoint.FClipType == TClipType::ctEdgeAndVertex)
        for (int i = 0; i < 3; ++i)
          if (AClippedPoint.ClipsToSourceVertex[i]) {
            TClippedPoint p = AClippedPoint;
            for (int j = 0; j < 3; ++j) {
              p.ClipsToSourceEdge[j] = false;
              p.ClipsToSourceVertex[j] = j == i;
            }
            p.FClipType = TClipType::ctVertex;
            Add(p);
          }
      return;
    default: throw EClippedPointList("UnsupportedClipType encountered.");
  }
}

void TClippedPointList::SortCCW() {
  // The keys first (they raise for ambiguous points), then an insertion sort on
  // them: the lists are short, and the order is a plain order of doubles.
  double keys[kInline];
  std::vector<double> heapKeys;
  double* k = keys;
  if (FCount > kInline) {
    heapKeys.resize(static_cast<std::size_t>(FCount));
    k = heapKeys.data();
  }
  // Computing all the keys before moving anything means that an exception leaves the list in its
  // old order.
  for (int i = 0; i < FCount; ++i) k[i] = (*this)[i].BoundaryPositionForSorting();
  for (int i = 1; i < FCount; ++i) {
    const double key = k[i];
    const TClippedPoint item = (*this)[i];
    int j = i - 1;
    // The strict comparison keeps points with equal keys in their order of insertion. Keys 2.0,
    // -1.0, 0.5 end up as -1.0, 0.5, 2.0.
    while (j >= 0 && key < k[j]) {
      k[j + 1] = k[j];
      (*this)[j + 1] = (*this)[j];
      --j;
    }
    k[j + 1] = key;
    (*this)[j + 1] = item;
  }
}

// Compares neighbours only, so equal points must already be adjacent. The last point is also
// compared with the first, because the boundary is closed.
void TClippedPointList::RemoveDuplicates() {
  // Running from the end means that Delete shifts only entries already visited.
  for (int i = FCount - 1; i >= 1; --i)
    if ((*this)[i].SameAs((*this)[i - 1])) Delete(i);
  while (FCount >= 2 && (*this)[FCount - 1].SameAs((*this)[0])) Delete(FCount - 1);
}

bool TClippedPointList::HasUnclippedPoints() const {
  for (int i = 0; i < FCount; ++i)
    if ((*this)[i].FClipType == TClipType::ctUnclipped) return true;
  return false;
}

// ---- 2D segment intersection -----------------------------------------------------------------------------------

void TSegment2DIntersectResult::AddIntersectionPoint(const TVector3d& APoint, double AMasterParamPos,
                                                     double ASlaveParamPos) {
  const TSegment2DIntersectEntry entry{APoint, AMasterParamPos, ASlaveParamPos};
  if (FItemsUsed < kInline) FFirst[FItemsUsed] = entry;
  else FMore.push_back(entry);
  ++FItemsUsed;
}

namespace clipped_points_detail {
int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace clipped_points_detail

// Projects both slave ends onto the master line and branches on their signed distances: both
// within E is the collinear case, one within E is a touching end, and opposite signs are a
// crossing. With both ends beyond E on the same side, the result stays empty.
void Segment2DIntersect(const TSegment3d& Master, const TVector3d& A, const TVector3d& B, double E,
                        TSegment2DIntersectResult& AResult) {
  using clipped_points_detail::Sign;
  // Clears what an earlier call left, so one result object can serve many calls.
  AResult.Reset();
  const TVector3d& M0 = Master.Points[0];
  const TVector3d& M1 = Master.Points[1];
  const double a = Master.LengthXY();
  auto masterAt = [&](double u) -> TVector3d {
    return {M0[0] + u * (M1[0] - M0[0]), M0[1] + u * (M1[1] - M0[1]), 0.0};
  };
  // A master this short in XY is treated as a point, which also keeps the divisions by a and a2
  // below away from zero.
  if (a < 1e-12) {
    double t;
    if (DistancePointToSegment3d(M0, A, B, t) < E) {
      AResult.AddIntersectionPoint(M0, 0.0, t);
      AResult.Kind = TSegment2DIntersectionKind::siCoincident;
    }
    return;
  }
  const double mx = M1[0] - M0[0], my = M1[1] - M0[1];
  const double a2 = a * a;
  // Parameter on the master and signed distance from the master line: the distance
  // of the point from its foot, signed by m × (point − foot), which is m × r / |m|
  // since the foot lies on the master's line.
  auto project = [&](const TVector3d& P, double& p, double& s) {
    const double rx = P[0] - M0[0], ry = P[1] - M0[1];
    p = (rx * mx + ry * my) / a2;
    // For a master from (0, 0) to (4, 0) and the point (1, 2), p = 4 / 16 = 0.25 and s = 8 / 4 =
    // 2. Points to the left of the master's direction are positive.
    s = (mx * ry - my * rx) / a;
  };
  double pA, sA, pB, sB;
  project(A, pA, sA);
  project(B, pB, sB);
  // The tolerance in units of the master parameter: E = 0.01 on a master of length 4 gives 0.0025.
  const double pt = E / a;

  if (std::fabs(sA) <= E && std::fabs(sB) <= E) {
    AResult.Kind = TSegment2DIntersectionKind::siColinear;
    auto onMaster = [&](const TVector3d& P, double p) {
      if (p >= 0.0 && p <= 1.0) return true;
      return p >= -pt && p <= 1.0 + pt && (Vector3dDistanceXY(P, M0) <= E || Vector3dDistanceXY(P, M1) <= E);
    };
    // Both ends lie before the start or both beyond the end, so there is no overlap; the kind
    // stays siColinear with no points. Parameters -1 and 2 have opposite signs and go on, since
    // that slave spans the master.
    if (!onMaster(A, pA) && !onMaster(B, pB) && Sign(pA) * Sign(pB) > 0) return;
    const double lo = pA < pB ? pA : pB, hi = pA < pB ? pB : pA;
    double v0 = 0.0, v1 = 0.0;
    // The widened range lets a slave that stops just short of a master end still meet it. The
    // margin of 0.75 pt is below the snapping tolerance pt, so a bound inside it becomes exactly 0
    // or 1.
    const int n = IntersectIntervals(-0.75 * pt, 1.0 + 0.75 * pt, lo, hi, v0, v1);
    if (n == 0) return;
    v0 = SnapToUnitRange(v0, pt);
    auto slaveParam = [&](double u) { return hi - lo < 1e-12 ? 0.0 : (u - lo) / (hi - lo); };
    AResult.AddIntersectionPoint(masterAt(v0), v0, slaveParam(v0));
    if (n == 2) {
      v1 = SnapToUnitRange(v1, pt);
      // An overlap shorter than the tolerance is reported as one point.
      if (std::fabs(v1 - v0) >= pt) {
        AResult.AddIntersectionPoint(masterAt(v1), v1, slaveParam(v1));
        // Exact comparison works because SnapToUnitRange returns the literals 0.0 and 1.0. A slave
        // running from parameter -1 to 2 covers the whole master and ends here as siCoincident.
        if (v0 == 0.0 && v1 == 1.0) AResult.Kind = TSegment2DIntersectionKind::siCoincident;
      }
    }
    return;
  }

  bool found = false;
  double u = 0.0, c = 0.0;
  // Only one end can be within E here, since both were handled above. That end is the meeting
  // point, provided it also falls on the master within tolerance, and the slave parameter is
  // exactly 0 or 1.
  if (std::fabs(sA) <= E || std::fabs(sB) <= E) {
    const bool useA = std::fabs(sA) <= E;
    const double p = useA ? pA : pB;
    if (p >= -pt && p <= 1.0 + pt) {
      u = SnapToUnitRange(p, pt);
      c = useA ? 0.0 : 1.0;
      found = true;
    }
  } else if (Sign(sA) != Sign(sB)) {
    bool snapped;
    // Interpolates to where the signed distance is zero: pA = 0.25, sA = 2, pB = 0.75, sB = -2
    // gives u = 0.25 + 2 * 0.5 / 4 = 0.5 and c = 0.5. Both distances exceed E and differ in sign,
    // so the divisor cannot be zero.
    u = SnapToUnitRange(pA + sA * (pB - pA) / (sA - sB), pt, snapped);
    c = sA / (sA - sB);
    bool refine;
    if (u >= 0.0 && u <= 1.0) {
      found = true;
      refine = !snapped;
    } else {
      refine = true;
    }
    // At a shallow angle the crossing can lie well inside the master although a corner is within E
    // of the slave's line. With a master from (0, 0) to (4, 0), E = 0.01 and a slave from (-0.8,
    // 0.04) to (1.2, -0.04), u is 0.05, far above pt = 0.0025, but the first corner is only about
    // 0.008 from the line, so u becomes 0 and c about 0.4.
    if (refine) {
      double cc;
      bool done = false;
      if (DistancePointToLineXY(M0, A, B) <= E) {
        DistancePointToLineXYWithParameter(M0, A, B, cc);
        // The foot of the corner must lie between A and B. If it does not, found is cleared, which
        // also discards a crossing accepted above.
        found = cc >= 0.0 && cc <= 1.0;
        if (found) {
          u = 0.0;
          c = cc;
          done = true;
        }
      }
      // The second corner is tried only when the first was not taken, so the first wins if both
      // are near.
      if (!done && DistancePointToLineXY(M1, A, B) <= E) {
        DistancePointToLineXYWithParameter(M1, A, B, cc);
        found = cc >= 0.0 && cc <= 1.0;
        if (found) {
          u = 1.0;
          c = cc;
        }
      }
    }
  }
  // The point is computed from the master with z = 0, so it lies on the source edge and not on the
  // slave.
  if (found) AResult.AddIntersectionPoint(masterAt(u), u, c);
}

TSegment2DIntersectResult Segment2DIntersect(const TSegment3d& Master, const TVector3d& A, const TVector3d& B,
                                             double E) {
  TSegment2DIntersectResult r;
  Segment2DIntersect(Master, A, B, E, r);
  return r;
}

}  // namespace qvx
