/*
 * Keeps a list of 3D points and offers tolerance-based comparison and duplicate removal,
 * transforms, polygon tests and binary streaming. The polygon tests read the points in list order
 * as a closed outline and look at X and Y. SortConvex reorders the list so that the hull comes
 * first and the other points follow; SortConcave starts from that result and moves each remaining
 * point into the outline, using CrossesBoundary to reject edges. StretchToReadable hands the
 * distinct values of one axis at a time to TDistanceList, which evens out their gaps, and writes
 * the new positions back.
 */
#include "core/Vector3dList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/StreamInterface.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

// Returns the index of the first of the three; the other two follow it directly.
int TVector3dList::Add(const TVector3d& AVector1, const TVector3d& AVector2, const TVector3d& AVector3) {
  const int first = Add(AVector1);
  Add(AVector2);
  Add(AVector3);
  return first;
}

void TVector3dList::Assign(const TVector3dList& ASource) {
  Clear();
  for (const auto& v : ASource) Add(v);
}

// The last line also ends with a line break, and an empty list gives an empty text.
std::string TVector3dList::AsText() const {
  std::string s;
  for (const auto& v : FItems) s += Vector3dToText(v) + "\r\n";
  return s;
}

TVector3d TVector3dList::Average() const {
  // Without this an empty list would divide by a count of zero.
  if (FItems.empty()) return {0, 0, 0};
  TVector3d sum{0, 0, 0};
  for (const auto& v : FItems) sum = Vector3dAdd(sum, v);
  return Vector3dScale(sum, 1.0 / Count());
}

void TVector3dList::CalculateBoundingBox(TVector3d& AMinVector, TVector3d& AMaxVector) const {
  // The bounds start inverted so that the first point replaces them. An empty list leaves them
  // inverted, with the minimum above the maximum, which a caller can test for.
  AMinVector = {1e300, 1e300, 1e300};
  AMaxVector = {-1e300, -1e300, -1e300};
  for (const auto& v : FItems) UpdateMinMax(v, AMinVector, AMaxVector);
}

int TVector3dList::CompareXYZ(const TVector3d& AVector1, const TVector3d& AVector2, double ATolerance) {
  // The first axis that differs by more than the tolerance decides. With tolerance 0.01, (1, 5, 0)
  // against (1.005, 4, 0) passes over X, and Y then gives 1.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(AVector1[i] - AVector2[i]) > ATolerance) return AVector2[i] > AVector1[i] ? -1 : 1;
  return 0;
}

int TVector3dList::CompareTo(const TVector3dList& AVector3dList, double ATolerance) const {
  const int n = Count(), m = AVector3dList.Count();
  // The sign describes the argument relative to this list: 1 means the argument is longer or, at
  // equal length, has the greater first differing point. The call below passes the argument's
  // point first to keep that direction.
  if (n != m) return m > n ? 1 : -1;
  for (int i = 0; i < n; ++i) {
    const int c =
        CompareXYZ(AVector3dList.FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(i)], ATolerance);
    if (c != 0) return c;
  }
  return 0;
}

int TVector3dList::FindClosest(const TVector3d& AVector) const {
  int best = -1;
  double bestDistance = 1e300;
  for (int i = 0; i < Count(); ++i) {
    const double d = Vector3dDistance(FItems[static_cast<std::size_t>(i)], AVector);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // In a list with points, best is still -1 when no distance was below 1e300; index 0 is then
  // returned, so -1 is reserved for the empty list.
  return Count() == 0 ? -1 : (best < 0 ? 0 : best);
}

int TVector3dList::FindOrAddUnique(const TVector3d& AVector, double ATolerance) {
  // The first point within the tolerance wins, not the nearest. With points at x = 0 and x = 1 and
  // tolerance 0.8, a query at 0.7 returns index 0. The test is strict, so tolerance 0 adds the
  // point every time.
  for (int i = 0; i < Count(); ++i)
    if (Vector3dDistance(FItems[static_cast<std::size_t>(i)], AVector) < ATolerance) return i;
  return Add(AVector);
}

bool TVector3dList::HasDuplicates(double ATolerance) const {
  // Compares each pair once, so the time grows with the square of the count. The limit is strict:
  // with tolerance 0 even identical points are not reported.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    for (std::size_t j = i + 1; j < FItems.size(); ++j)
      if (Vector3dDistance(FItems[i], FItems[j]) < ATolerance) return true;
  return false;
}

void TVector3dList::RemoveDuplicates(double ATolerance) {
  // Running backwards means a deletion shifts only points already checked, and the earlier point
  // of a close pair stays. Closeness can chain: x = 0, 0.6 and 1.2 with tolerance 1 leaves just 0,
  // because 1.2 falls to 0.6 before 0.6 falls to 0.
  for (int i = Count() - 1; i >= 1; --i)
    for (int j = 0; j < i; ++j)
      if (Vector3dDistance(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]) <= ATolerance) {
        Delete(i);
        // Index i no longer names the point under test after the deletion, so the inner loop must
        // stop.
        break;
      }
}

void TVector3dList::RemoveSequentialDuplicates(double ATolerance, bool ARegardListAsCircular,
                                               TIntegerList* AIndicesList) {
  if (Count() < 2) return;
  // Deletes a point and keeps the caller's indices pointing at the right points. Removing 3 in
  // favour of 2 turns the indices 1, 3, 5 into 1, 2, 4. The lower index must be below the higher
  // one, since it is stored without a shift.
  auto removeAt = [&](int higher, int lower) {
    Delete(higher);
    if (!AIndicesList) return;
    for (int k = 0; k < AIndicesList->Count(); ++k) {
      const int v = AIndicesList->Items(k);
      if (v > higher) AIndicesList->SetItem(k, v - 1);
      else if (v == higher) AIndicesList->SetItem(k, lower);
    }
  };
  const int stop = ARegardListAsCircular ? 0 : 1;
  for (int i = Count() - 1; i >= stop; --i) {
    if (i >= 1) {
      if (Vector3dDistance(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(i - 1)]) <= ATolerance)
        removeAt(i, i - 1);
    } else if (Count() > 1) {
      // Index 0 is handled last, so the last index is read again after the earlier deletions. The
      // count test above keeps a single remaining point from being compared with itself and
      // deleted.
      const int last = Count() - 1;
      if (Vector3dDistance(FItems[0], FItems[static_cast<std::size_t>(last)]) <= ATolerance) removeAt(last, 0);
    }
  }
}

void TVector3dList::Translate(const TVector3d& ADelta) {
  for (auto& v : FItems) v = Vector3dAdd(v, ADelta);
}

void TVector3dList::Scale(double AFactor) {
  if (FItems.empty() || AFactor == 1.0) return;
  for (auto& v : FItems) v = Vector3dScale(v, AFactor);
}

void TVector3dList::Scale(const TVector3d& AScaleFactors) {
  for (auto& v : FItems) v = Vector3dMultiplyComponents(v, AScaleFactors);
}

void TVector3dList::TransformAsPoints(const TMatrix3d& AMatrix) {
  for (auto& v : FItems) v = Vector3dTimesMatrix3d(v, AMatrix);
}

void TVector3dList::TransformAsPoints(const TMatrix4d& AMatrix) {
  for (auto& v : FItems) v = TransformPointByMatrix(v, AMatrix);
}

void TVector3dList::Split(int AAxisIndex, double ASplitValue, double ASplitOffset) {
  // Checked before the loop, so a bad axis raises even for an empty list.
  if (AAxisIndex < 0 || AAxisIndex > 2) throw ERangeError("Range check error");
  for (auto& v : FItems) {
    double& c = v[static_cast<std::size_t>(AAxisIndex)];
    // A value exactly on the split stays put. With split 5 and offset 2, 4 becomes 2, 6 becomes 8
    // and 5 remains 5.
    if (c < ASplitValue) c -= ASplitOffset;
    else if (c > ASplitValue) c += ASplitOffset;
  }
}

void TVector3dList::SortXYZ(double ATolerance) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [ATolerance](const TVector3d& a, const TVector3d& b) { return CompareXYZ(a, b, ATolerance) < 0; });
}

namespace vector3d_list_detail {
void TransformBack(TVector3dList& AList, const TMatrix4d& AMatrix) {
  TMatrix4d inverse = AMatrix;
  // The inversion works in place, so it runs on a copy and the caller's matrix stays as it was.
  InvertMatrix4d(inverse);
  AList.TransformAsPoints(inverse);
}
}  // namespace vector3d_list_detail

// A Graham scan: sort the points by angle around a pivot, then walk them with a stack and drop
// those that make the wrong turn. Returns how many points at the front of the list form the hull.
// With AMinimizeHullPointCount, points in the middle of a straight hull edge are left out; without
// it they are kept. Lists of up to two points keep their order.
int TVector3dList::SortConvex(bool AMinimizeHullPointCount, bool ARequiresPreprocessing,
                              const TMatrix4d& ATransformationMatrix) {
  if (Count() <= 2) return Count();
  if (ARequiresPreprocessing) {
    RemoveDuplicates(1e-12);
    // Removing duplicates may have left too few points for a hull.
    if (Count() < 3) return Count();
  }
  const TMatrix4d matrix = ATransformationMatrix;

  // The pivot: smallest Y, then smallest X.
  int pivot = 0;
  double py = 1e300, px = 1e300;
  for (int i = 0; i < Count(); ++i) {
    const TVector3d& v = FItems[static_cast<std::size_t>(i)];
    if (v[1] < py || (v[1] == py && v[0] < px)) {
      py = v[1];
      px = v[0];
      pivot = i;
    }
  }
  const TVector3d pv = FItems[static_cast<std::size_t>(pivot)];
  struct TKeyed {
    TVector3d V;
    double Angle, R;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(FItems.size());
  for (const auto& v : FItems) {
    const double dx = v[0] - pv[0], dy = v[1] - pv[1];
    const double r = std::sqrt(dx * dx + dy * dy);
    // No point lies below the pivot, so real angles fall between 0 and pi and acos is enough. The
    // pivot and points on top of it in XY get 3*pi/2, which puts them first in the descending
    // sort. The clamp stops rounding from pushing the ratio outside the range of acos.
    keyed.push_back({v, r < 1e-30 ? 3 * std::numbers::pi / 2 : std::acos(std::clamp(dx / r, -1.0, 1.0)), r});
  }
  // Larger angles first; nearly equal angles by distance. A stable sort, so the
  // tolerances cannot break it.
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
    if (std::fabs(a.Angle - b.Angle) > 1e-12) return a.Angle > b.Angle;
    if (std::fabs(a.R - b.R) > 1e-12) return a.R < b.R;
    return false;
  });
  const int n = static_cast<int>(keyed.size());
  auto P = [&keyed](int i) -> const TVector3d& { return keyed[static_cast<std::size_t>(i)].V; };

  std::vector<int> stack = {0, 1};
  for (int i = 2; i < n; ++i) {
    // The pivot at the bottom of the stack is never popped.
    while (stack.size() > 1) {
      const TVector3d& T = P(stack.back());
      const TVector3d& S = P(stack[stack.size() - 2]);
      const TVector3d& N = P(i);
      const TVector3d U = Vector3dNormalize(Vector3dSubtract(T, S));
      const TVector3d V = Vector3dNormalize(Vector3dSubtract(N, T));
      const double C = Vector3dCrossZ(U, V)[2];
      // The walk runs clockwise, so a negative C is a proper corner and keeps T. The minimizing
      // form also pops T when C is 0; the other form keeps T when it lies within 1e-12 of the line
      // from S to N.
      if (AMinimizeHullPointCount) {
        if (!(C >= 0)) break;
      } else if (C <= 1e-12 || DistancePointToLineXY(T, S, N) <= 1e-12) {
        break;
      }
      stack.pop_back();
    }
    stack.push_back(i);
  }
  if (!AMinimizeHullPointCount) {
    const int M = stack.front(), O = stack.back();
    // Points on the closing edge were sorted nearest first, so the scan popped the nearer ones.
    // Walking back from the last hull point adds them in outline order. For (0,0), (2,2), (1,0),
    // (2,0) the stack is 0, 1, 3; index 2 lies on the edge from (2,0) to (0,0) and is appended,
    // giving 0, 1, 3, 2.
    for (int j = O - 1; j >= M + 1; --j) {
      double t;
      if (!(DistancePointToLine3d(P(j), P(M), P(O), t) <= 1e-12 && t >= 0.0 && t <= 1.0)) break;
      // When all points lie on one line the scan has kept them already, and a second entry would
      // duplicate a point.
      if (std::find(stack.begin(), stack.end(), j) == stack.end()) stack.push_back(j);
    }
  }
  const int hull = static_cast<int>(stack.size());
  std::vector<char> onHull(static_cast<std::size_t>(n), 0);
  std::vector<TVector3d> result;
  result.reserve(static_cast<std::size_t>(n));
  for (int i : stack) {
    onHull[static_cast<std::size_t>(i)] = 1;
    result.push_back(P(i));
  }
  // Points off the hull go behind it, so the list keeps every point and the returned count marks
  // the border. SortConcave relies on this layout.
  for (int i = 0; i < n; ++i)
    if (!onHull[static_cast<std::size_t>(i)]) result.push_back(P(i));
  FItems = std::move(result);
  if (ARequiresPreprocessing) vector3d_list_detail::TransformBack(*this, matrix);
  return hull;
}

bool TVector3dList::SortConcave(bool ARequiresPreprocessing, const TMatrix4d& ATransformationMatrix) {
  if (ARequiresPreprocessing) RemoveDuplicates(1e-12);
  const TMatrix4d matrix = ATransformationMatrix;
  // Points on straight hull edges must be kept here, or they would be left over and handled as
  // inner points.
  const int hull = SortConvex(false, false, IdentityMatrix4d);
  for (int i = hull; i < Count(); ++i) {
    const TVector3d p = FItems[static_cast<std::size_t>(i)];
    int chosen = -1;
    double best = 1e300;
    // The first i points form the current outline, and the modulo makes the last edge lead back to
    // index 0.
    for (int j = 0; j < i; ++j) {
      const TVector3d& a = FItems[static_cast<std::size_t>(j)];
      const TVector3d& b = FItems[static_cast<std::size_t>((j + 1) % i)];
      double t;
      double score = DistancePointToLine3d(p, a, b, t);
      // Beyond the ends of the edge, the distance to its line would make a far edge look close.
      // For p = (0,0) and the edge (1,0) to (4,0) the score is 2 * 1 = 2.
      if (t < 0.0 || t > 1.0) score = 2.0 * std::min(Vector3dDistance(p, a), Vector3dDistance(p, b));
      // The cheap score test comes first because the crossing test walks the whole boundary. The
      // best score is updated after both tests, so a blocked edge does not shut out a later one.
      if (!(score < best)) continue;
      if (CrossesBoundary(p, a, 0, Count() - 1) || CrossesBoundary(p, b, 0, Count() - 1)) continue;
      best = score;
      chosen = j;
    }
    // Deleting before inserting keeps the count unchanged, and the outline grows by one point per
    // round. The point was copied above because its slot disappears here.
    Delete(i);
    Insert(chosen + 1, p);
  }
  if (ARequiresPreprocessing) vector3d_list_detail::TransformBack(*this, matrix);
  // True when no point was left to insert, so the hull already held them all.
  return hull == Count();
}

void TVector3dList::StretchToReadable(double ATolerance) {
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<double> values;
    values.reserve(FItems.size());
    for (const auto& v : FItems) values.push_back(v[static_cast<std::size_t>(axis)]);
    // The plain order is one of the orders a comparison with tolerance allows.
    std::stable_sort(values.begin(), values.end());
    // Erasing from the back keeps the remaining indices valid, and the lower value of a close pair
    // survives.
    for (std::size_t i = values.size(); i-- > 1;)
      if (std::fabs(values[i] - values[i - 1]) <= ATolerance) values.erase(values.begin() + static_cast<long>(i));
    if (values.empty()) continue;
    TDistanceList distances;
    distances.InitializeWithSortedValues(values);
    for (auto& v : FItems) {
      double& c = v[static_cast<std::size_t>(axis)];
      int found = -1;
      for (int k = 0; k < static_cast<int>(values.size()); ++k)
        if (std::fabs(values[static_cast<std::size_t>(k)] - c) <= ATolerance) {
          found = k;
          break;
        }
      c = distances.Items(found)->NewPosition();  // none within the tolerance: the list's index error
    }
  }
}

bool TVector3dList::PointInPolygon(const TVector3d& APoint) const {
  const int n = Count();
  if (n < 3) return false;
  bool inside = false;
  for (int k = 0; k < n; ++k) {
    const TVector3d& a = FItems[static_cast<std::size_t>(k)];
    const TVector3d& b = FItems[static_cast<std::size_t>(k == 0 ? n - 1 : k - 1)];
    // Counts edges crossed by a ray towards positive X. Treating a Y equal to the point's as not
    // above counts a vertex on the ray consistently for both of its edges, and it skips horizontal
    // edges, so the division below never has a zero divisor.
    if ((a[1] > APoint[1]) != (b[1] > APoint[1])) {
      const double x = a[0] + (APoint[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
      // An odd number of crossings means inside: in a square from 0 to 2, the point (1,1) has one
      // crossing, at x = 2. Points on an edge can go either way; PointOnPolygonBoundary answers
      // for those.
      if (x > APoint[0]) inside = !inside;
    }
  }
  return inside;
}

bool TVector3dList::PointOnPolygonBoundary(const TVector3d& APoint) const {
  const int n = Count();
  if (n < 3) return false;
  const TVector3d p{APoint[0], APoint[1], 0.0};
  for (int k = 0; k < n; ++k) {
    const TVector3d& a = FItems[static_cast<std::size_t>(k)];
    const TVector3d& b = FItems[static_cast<std::size_t>(k == 0 ? n - 1 : k - 1)];
    const double lo = std::min(a[1], b[1]), hi = std::max(a[1], b[1]);
    // Edges whose Y range misses the point are skipped before the costlier segment test.
    if (APoint[1] < lo || APoint[1] > hi) continue;
    if (IsPointOnSegment3d(p, {a[0], a[1], 0.0}, {b[0], b[1], 0.0}, 1e-12)) return true;
  }
  return false;
}

bool TVector3dList::CrossesBoundary(const TVector3d& AP0, const TVector3d& AP1, int AI0, int AI1) const {
  if (AI1 < AI0 || FItems.empty()) return false;
  const int n = Count();
  const TVector3d p0{AP0[0], AP0[1], 0.0}, p1{AP1[0], AP1[1], 0.0};
  auto within = [](double v, double target) { return std::fabs(v - target) <= 1e-12; };
  for (int k = AI0; k <= AI1; ++k) {
    // The double modulo also wraps negative indices: with n = 5, k = -1 gives (-1 + 5) % 5 = 4.
    // For k = n - 1 the edge runs back to index 0.
    const TVector3d& ea = FItems[static_cast<std::size_t>(((k % n) + n) % n)];
    const TVector3d& eb = FItems[static_cast<std::size_t>((((k + 1) % n) + n) % n)];
    const TVector3d e0{ea[0], ea[1], 0.0}, e1{eb[0], eb[1], 0.0};
    double S, T;
    const double D = ClosestPointsOfLines(p0, p1, e0, e1, S, T);
    if (D < 1e-12 && IsSegmentOnSegment3d(p0, p1, e0, e1)) return true;
    if (D < 1e-4) {
      // S runs along the tested segment and T along the edge. Two interiors meeting, or an end of
      // one touching the interior of the other, is a crossing; two ends meeting is not. That lets
      // SortConcave test a segment that ends at an outline vertex.
      if (S > 1e-12 && S < 1 - 1e-12 && T > 1e-12 && T < 1 - 1e-12) return true;
      if ((within(S, 0) || within(S, 1)) && T > 1e-12 && T < 0.999999999999) return true;
      if ((within(T, 0) || within(T, 1)) && S > 1e-12 && S < 0.999999999999) return true;
    }
  }
  return false;
}

bool TVector3dList::HasCrossedLines(bool CheckClosingLine) const {
  const int n = Count();
  if (n < 2) return false;
  for (int a = 0; a + 1 < n; ++a) {
    if (!CheckClosingLine && a + 2 == n) break;
    // Edge n - 1 is the closing line, so it is in range only when asked for. Each segment is
    // tested against later ones alone, which covers every pair once.
    const int last = CheckClosingLine ? n - 1 : n - 2;
    if (CrossesBoundary(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(a + 1)], a + 1, last))
      return true;
  }
  return false;
}

// LoadFromStream must read the same order: version, count, then X, Y and Z as 24 bytes per point.
// A changed layout needs a new version number there too.
void TVector3dList::SaveToStream(TStream& AStream) const {
  TBinaryStreamInterface si(AStream);
  si.Write(std::int32_t{0}, "Version");
  si.Write(static_cast<std::int32_t>(Count()), "Count");
  for (const auto& v : FItems) {
    si.Write(v[0], "X");
    si.Write(v[1], "Y");
    si.Write(v[2], "Z");
  }
}

void TVector3dList::LoadFromStream(TStream& AStream) {
  TBinaryStreamInterface si(AStream);
  const std::int32_t version = si.ReadInteger();
  if (version != 0)
    throw EStreamError(Format("TVector3dList.LoadFromStream failed (Unsupported version: %d)", {version}));
  const std::int32_t count = si.ReadInteger();
  if (count < 0) throw EStreamError(Format("TVector3dList.LoadFromStream failed (Count = %d)", {count}));
  // A count the stream cannot hold is corrupt data: refused before anything is allocated.
  AStream.ReadLengthChecked(count, 24);
  // The old points are dropped only after version and count have passed, so a refused header
  // leaves the list as it was.
  Clear();
  FItems.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // Declarators are evaluated from left to right, so the reads follow the order in which the
    // values were saved.
    const double x = si.ReadDouble(), y = si.ReadDouble(), z = si.ReadDouble();
    Add(TVector3d{x, y, z});
  }
}

// Replaces each gap by a multiple of one step according to its rank, so large gaps shrink, small
// ones grow and the total range stays. The values must be ascending. For 0, 1, 10, 12 the gaps 1,
// 9, 2 have ranks 1, 3, 2; the step is 12 / 6 = 2, and the new gaps are 2, 6, 4.
void TDistanceList::InitializeWithSortedValues(const std::vector<double>& AOldValues) {
  Clear();
  const int n = static_cast<int>(AOldValues.size());
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    auto d = std::make_unique<TDistance>(AOldValues[static_cast<std::size_t>(i)]);
    d->FOriginalIndexInList = i;
    Add(std::move(d));
  }
  for (int i = 1; i < n; ++i) {
    TDistance* d = FItems[static_cast<std::size_t>(i)];
    d->FOriginalDistanceToPrevious = d->FNewDistanceToPrevious =
        AOldValues[static_cast<std::size_t>(i)] - AOldValues[static_cast<std::size_t>(i - 1)];
  }
  const double range = AOldValues.back() - AOldValues.front();
  // Gaps within 1e-12 count as equal: the plain order is one that allows.
  std::stable_sort(FItems.begin(), FItems.end(), [](const TDistance* a, const TDistance* b) {
    return a->FOriginalDistanceToPrevious < b->FOriginalDistanceToPrevious;
  });
  // The ranks 1 to n - 1 add up to n * (n - 1) / 2, which makes the new gaps sum to the range. A
  // single value has no gap and would divide by zero.
  const double step = n > 1 ? range / (n * (n - 1) / 2.0) : 0.0;
  // Starts at 1 because the first value has no gap before it; the loop relies on that value having
  // sorted to the front.
  for (int k = 1; k < n; ++k) FItems[static_cast<std::size_t>(k)]->FNewDistanceToPrevious = k * step;
  // Positions are running sums, so the items must be back in value order first. StretchToReadable
  // also looks them up by that index.
  std::stable_sort(FItems.begin(), FItems.end(), [](const TDistance* a, const TDistance* b) {
    return a->FOriginalIndexInList < b->FOriginalIndexInList;
  });
  for (int i = 1; i < n; ++i)
    FItems[static_cast<std::size_t>(i)]->FNewPosition = FItems[static_cast<std::size_t>(i - 1)]->FNewPosition +
                                                        FItems[static_cast<std::size_t>(i)]->FNewDistanceToPrevious;
}

}  // namespace qvx
