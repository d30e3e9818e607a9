/*
 * Cuts the soil mesh along the line from FP1 to FP2, or along its endless extension, into a sorted
 * list of three-point segments, one per crossed element. The build first places a ray start well
 * before the line, since clipping, sorting and the checks all measure from that point. A threaded
 * search then yields plain entry and exit crossings, from which segments are made, sorted along
 * the ray and pruned of contained, tiny and duplicate ones. Lengths that decide what counts as
 * short or equal follow FeatureScale(). The finished list is tested last, and the failures found
 * are raised together in one exception, as far as the shared toggles ask for it.
 */
#include "features/sections/CrossSectionLine.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/OrderedThreadedCollect.h"
#include "core/BobJenkinsHash.h"
#include "core/HiddenSettings.h"
#include "core/TextFile.h"
#include "core/VectorGeometryDouble.h"
#include "features/sections/UnitDirection.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace cross_section_line {

// One function-local instance, built at first use, is shared by every line section.
// ReadLineCrossSectionToggles writes it, while the build and the checks read it.
TLineCrossSectionToggles& Toggles() {
  static TLineCrossSectionToggles toggles;
  return toggles;
}

using R = TQvxPointRec;

// The side types an element may support.
constexpr int LastSideType = 46;
// Elements per block of the threaded element search.
constexpr int SearchBlock = 2048;
// Lengths for a model of a metre or more, scaled with smaller ones (the
// section's FeatureScale): shorter segments are dropped, points closer count as
// one; a finite line's ends are widened by EndWidening; segment ends closer
// than JoinDistance already meet; KeepClosestRun's gap.
constexpr double ShortSegment = 1e-5;
// With a feature scale of 0.001 this becomes 1e-9, so the widening stays well below the shortest
// segment that is kept.
constexpr double EndWidening = 1e-6;
constexpr double JoinDistance = 1e-10;
constexpr double ClosestRunGap = 0.001;

// The element and a ray seen from the element's first node at the scale.
TScaledFrame FrameOf(const TSoilElem& AElement, double AScale) {
  // At scale 1 the zero reference leaves the coordinates unchanged. An element without nodes takes
  // this way too, because there is no first node to refer to.
  if (AScale == 1.0 || AElement.NodeCount() == 0) return {R{}, AScale};  // as they are: no reference needed
  return {AElement.Node(0).Coord(), AScale};
}

// Calls AVisit(A, B, C) with the corner node indices of every side triangle of
// the element, side types in ascending order; under the straight-side rule a
// quadratic triangle side of a straight element is its one corner triangle.
template <class TVisit>
void ForEachSideTriangle(const TSoilElem& AElement, bool AStraightSideRule, TVisit AVisit) {
  // The ascending order matters to FindIntersections: when two triangles are hit at the same
  // distance, the visiting order decides which of them supplies the entry and which the exit.
  const TModelComponentSet sides = AElement.SupportedSideTypes();
  for (int s = 0; s <= LastSideType; ++s) {
    const auto side = static_cast<TModelComponentType>(s);
    if (!sides.Contains(side)) continue;
    const TShapeData* shape = AElement.GetSideShapeData(side);
    if (!shape) continue;
    // Only the first three of the six indices, the corners, are visited here, so the mid-side
    // nodes play no part. A curved element always goes through all faces below.
    if (AStraightSideRule && !AElement.IsCurved() && shape->GetNrNodeIndices() == 6) {
      AVisit(shape->GetNodeIndices(0), shape->GetNodeIndices(1), shape->GetNodeIndices(2));
      continue;
    }
    for (int j = 0; j < shape->GetNrFaces(); ++j)
      AVisit(shape->GetFaceNode(j, 0), shape->GetFaceNode(j, 1), shape->GetFaceNode(j, 2));
  }
}

// The node coordinate the search uses (the stored one); a node index outside
// the element's nodes raises the list's range error.
R NodeAt(const TSoilElem& AElement, int AIndex) { return AElement.Node(AIndex).Coord(); }

// The line from AOrigin along ADirection meets the box, widened by ATolerance
// (parameter range [ALo, AHi] along the line; infinite for a whole line).
bool LineMeetsBox(const R& AOrigin, const R& ADirection, const TDoubleAABB& ABox, double ATolerance, double ALo,
                  double AHi) {
  // Narrows the range [lo, hi] by the slab of each axis in turn; the line misses the box once the
  // range is empty. For example, from X = 0 along +X a box from 2 to 3 leaves [2, 3], but with AHi
  // = 1.5 the range becomes [2, 1.5] and the box is missed. Touching in a single point counts as
  // meeting.
  const double o[3] = {AOrigin.X, AOrigin.Y, AOrigin.Z};
  const double d[3] = {ADirection.X, ADirection.Y, ADirection.Z};
  double lo = ALo, hi = AHi;
  for (int k = 0; k < 3; ++k) {
    const double bmin = ABox.min[k] - ATolerance, bmax = ABox.max[k] + ATolerance;
    // A line parallel to this slab never enters or leaves it, so only the origin's position
    // counts. Dividing here could give infinities or, with the origin on the border, a NaN.
    if (std::fabs(d[k]) < 1e-300) {
      if (o[k] < bmin || o[k] > bmax) return false;
      continue;
    }
    double t1 = (bmin - o[k]) / d[k], t2 = (bmax - o[k]) / d[k];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  return true;
}

// Distances from the ray start compare equal within max(1e-12, 1e-12 × the smaller).
bool DistanceLess(double A, double B) {
  // For distances near 5000 the tolerance is 5e-9, near 0.5 it is the fixed 1e-12. Two hits on an
  // edge shared by two triangles thus count as equal, although rounding makes them differ
  // slightly.
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(A), std::fabs(B)));
  return A < B - tolerance;
}

// T lies on the stretch from S0 to S1 as seen from O: not nearer to O than S0
// and at most AShort past S1; or nearer to O than S0 but within AShort of it.
bool IsOnSegment(const R& O, const R& S0, const R& S1, const R& T, double AShort) {
  // A is the nearer of S0 and T. With S0 at 10, S1 at 12 and AShort 1e-5, T at 12.000005 is
  // accepted and T at 12.1 is too far. T at 9.9 becomes A itself, so 0 is compared with the 0.1 to
  // S0 and T is refused.
  const R A = R::Distance(O, S0) > R::Distance(O, T) ? T : S0;
  const double at = R::Distance(A, T);
  return geometry_compare::CompareValue(at, R::Distance(A, S0), AShort) != -1 &&
         geometry_compare::CompareValue(at, R::Distance(A, S1), AShort) != 1;
}

// Numbers of points equal within a distance, hashed by the cell of a grid whose cells are some thousand times
// that distance (so the grid follows the model's scale: a model of a micrometre is not one cell), a point
// compared with those of its own and the neighbouring cells (a point near a cell's border is still found).
class TPointNumbering {
public:
  // A distance of 1e-5 gives cells of 0.01024. A zero, negative, infinite or NaN distance falls
  // back to a cell of 1, so Index never divides by zero.
  explicit TPointNumbering(double ADistance)
      : FDistance(ADistance), FCell(ADistance > 0.0 && std::isfinite(ADistance) ? 1024.0 * ADistance : 1.0) {}
  // Returns the number of the first stored point found within the distance, otherwise stores the
  // point under the next number, counting from 0. A matched point is not stored, so later points
  // are compared with the first one of its group and a chain of close points does not stretch the
  // group.
  std::int32_t NumberOf(const R& APoint) {
    const TCell cell = CellOf(APoint);
    for (std::int64_t i = -1; i <= 1; ++i)
      for (std::int64_t j = -1; j <= 1; ++j)
        for (std::int64_t k = -1; k <= 1; ++k) {
          // The neighbours are needed for points on either side of a border: with cells of
          // 0.01024, X = 0.010239 lies in cell 0 and X = 0.010241 in cell 1, yet they are only
          // 2e-6 apart.
          const auto found = FBuckets.find(Hash({cell[0] + i, cell[1] + j, cell[2] + k}));
          if (found == FBuckets.end()) continue;
          // Cells with the same hash share a bucket, so the distance test alone decides. A hash
          // collision costs some comparisons but never merges two distant points.
          for (const auto& [point, number] : found->second)
            if (R::Distance(point, APoint) <= FDistance) return number;
        }
    FBuckets[Hash(cell)].emplace_back(APoint, FNext);
    return FNext++;
  }

private:
  using TCell = std::array<std::int64_t, 3>;
  std::int64_t Index(double AValue) const {
    const double r = std::floor(AValue / FCell);
    // Written as a negated range test so that a NaN fails as well. The limit lies below the 64-bit
    // maximum of about 9.2e18, which keeps the cast defined and the steps to the neighbouring
    // cells free of overflow.
    if (!(r >= -4.0e18 && r <= 4.0e18)) throw ERangeError("Range check error");
    return static_cast<std::int64_t>(r);
  }
  TCell CellOf(const R& APoint) const { return {Index(APoint.X), Index(APoint.Y), Index(APoint.Z)}; }
  static std::uint32_t Hash(const TCell& ACell) {
    unsigned char bytes[sizeof(TCell)];
    std::memcpy(bytes, ACell.data(), sizeof bytes);
    return HashLittle(bytes, sizeof bytes, 0);
  }

  double FDistance;
  double FCell;
  std::unordered_map<std::uint32_t, std::vector<std::pair<R, std::int32_t>>> FBuckets;
  std::int32_t FNext = 0;
};

// One-based, so 0 is free to mean a segment without an element. CheckDuplicateSoilElements would
// see two such segments as duplicates.
std::int32_t ElementNumber(const TCrossSectionSoilElem& ASegment) {
  return ASegment.SoilElem() ? ASegment.SoilElem()->GlobalID().AsOneBasedIndex() : 0;
}

}  // namespace cross_section_line

using namespace cross_section_line;

// The settings are read only when this is called; a section built earlier works with the values
// the toggles had then.
void ReadLineCrossSectionToggles() {
  TLineCrossSectionToggles& toggles = Toggles();
  toggles.DumpCrossSections = GetHiddenSetting("DUMP_CROSSSECTIONS");
  toggles.NoExceptions = GetHiddenSetting("NO_LINECROSSSECTION_EXCEPTIONS");
  toggles.ReferenceCheck = GetHiddenSetting("LINECROSS_SECTION_REFERENCE_CHECK");
  toggles.NonCurvedOptimization = GetHiddenSetting("USE_CROSSSECTION_NONCURVED_OPTIMIZATION");
}

const TLineCrossSectionToggles& LineCrossSectionToggles() { return Toggles(); }

// --- creation ---------------------------------------------------------------------------------------

TCrossSectionLine::TCrossSectionLine(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber,
                                     const TQvxPointRec& AStartPoint, const TQvxPointRec& AEndPoint, bool AIsInfinite,
                                     const TSoilElemFilter* AFilter)
    : TBaseCrossSection(ADataModel, ACrossSectionNumber, AStartPoint, AEndPoint, AFilter) {
  CalculateNormal();
  FIsInfinite = AIsInfinite;
}

// The helper axis is Y unless the line runs close to Y, then Z; a nearly parallel axis would make
// the cross product vanish. A line along X gets the normal (0, 0, 1), a line along Y gets (1, 0,
// 0). The normal is perpendicular to the line, so FGamma, taken at FP1, holds for every point of
// the line.
void TCrossSectionLine::CalculateNormal() {
  FDirection = UnitDirection(FP2 - FP1);
  const R axis = std::fabs(FDirection.Y) < 0.9 ? R{0, 1, 0} : R{0, 0, 1};
  FNormal = UnitDirection(R::Cross(FDirection, axis));
  FGamma = R::Dot(FNormal, FP1);
}

TLocalAxes TCrossSectionLine::LocalAxes() const { return CutAxesAlong(FNormal, FDirection); }

TCrossSectionPoints TCrossSectionLine::GetCSPoints() const {
  return TCrossSectionPoints::Create3DLineCSPoints(FP1, FP2, FIsInfinite);
}

// An installed factory takes precedence over the base class's evaluator and receives this
// section's own model and result filter.
std::unique_ptr<TCrossSectionEvaluator> TCrossSectionLine::CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                                       bool AUseSmoothing) const {
  if (FEvaluatorFactory) return FEvaluatorFactory(DataModel(), &ResultFilter(), ASoilElem, AUseSmoothing);
  return TBaseCrossSection::CreateCrossSectionEvaluator(ASoilElem, AUseSmoothing);
}

// The constructor derives the normal and FGamma again from the same points. The ray start, the
// factory and the closest-run flag are not constructor arguments and must be copied here; a new
// field of that kind has to be added too.
std::unique_ptr<TBaseCrossSection> TCrossSectionLine::DoClone() const {
  auto clone = std::make_unique<TCrossSectionLine>(DataModel(), CrossSectionNumber(), FP1, FP2, FIsInfinite, &Filter());
  clone->FDirection = FDirection;
  clone->FOffSetPoint = FOffSetPoint;
  clone->FEvaluatorFactory = FEvaluatorFactory;
  clone->FUseOnlyTheClosestBorderPoint = FUseOnlyTheClosestBorderPoint;
  return clone;
}

// --- the build --------------------------------------------------------------------------------------

void TCrossSectionLine::UpdateRay() {
  // Recomputed at every build, so the ray follows the present FP1 and FP2.
  FDirection = UnitDirection(FP2 - FP1);
  const double diagonal = DataModel() ? DataModel()->MeshDiag() : 0.0;
  // With a diagonal of 50, FP1 at the origin and a line along X, the ray starts at (-100, 0, 0).
  // Elements behind FP1, which an infinite line also cuts, then still lie ahead of the start, and
  // plain unsigned distances grow along the line. Without a model the start is FP1 itself.
  FOffSetPoint = FP1 - (2.0 * diagonal) * FDirection;
}

// The tolerance argument is not used; the lengths come from FeatureScale(). The checks come last
// because they judge the list as the views will get it, and an exception from them leaves that
// list filled.
void TCrossSectionLine::DoBuildCrossSectionList(double /*ATolerance*/) {
  BuildCrossSectionListByElementSearch();
  if (FUseOnlyTheClosestBorderPoint) KeepClosestRun();
  CheckConsistency();
}

// Walks from the first segment and drops everything after the first gap. At scale 1, segments 0 to
// 1, 1 to 2 and 2.5 to 3 lose the third one, as 0.5 exceeds 0.001. It relies on the sorted order
// and on point 2 being a segment's end.
void TCrossSectionLine::KeepClosestRun() {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  for (int i = 1; i < list.Count(); ++i) {
    const R& start = list.Items(i)->GetPoint(0)->Coord();
    const R& end = list.Items(i - 1)->GetPoint(2)->Coord();
    const double gap = ClosestRunGap * FeatureScale();
    if (std::fabs(start.X - end.X) > gap || std::fabs(start.Y - end.Y) > gap || std::fabs(start.Z - end.Z) > gap) {
      while (list.Count() > i) list.Delete(list.Count() - 1);
      return;
    }
  }
}

// Takes the nearest and the farthest hit over all side triangles, so hits in between are ignored.
// A line that touches the element in one point yields equal entry and exit; such a segment is
// dropped later for being short. It runs on the search threads and changes nothing but its own
// locals.
TOptional<TIntersectionSegment> TCrossSectionLine::FindIntersections(const TQvxPointRec& AOrigin,
                                                                     const TQvxPointRec& ADirection,
                                                                     const TSoilElem& AElement, double AScale) {
  const TShapeData* shape = AElement.GetShapeData();
  const TScaledFrame frame = FrameOf(AElement, AScale);
  const R origin = frame.To(AOrigin);
  bool found = false;
  TIntersection entry, exit;
  double nearest = 0.0, farthest = 0.0;
  ForEachSideTriangle(AElement, false, [&](int a, int b, int c) {
    const R A = frame.To(NodeAt(AElement, a)), B = frame.To(NodeAt(AElement, b)), C = frame.To(NodeAt(AElement, c));
    const TOptional<R> hit = LineTriangleIntersection(origin, ADirection, A, B, C);
    if (!hit.HasValue()) return;
    const R& uvt = hit.GetValue();
    const double u = uvt.X, v = uvt.Y;
    // The hit parameter is in scaled units while the direction is not, hence the factor: at scale
    // 0.001 a parameter of 5 means 0.005 along the ray. Taking the point from the ray rather than
    // from the triangle keeps the points of all elements on one line.
    const R global = AOrigin + (AScale * uvt.Z) * ADirection;
    // The triangle weights of the hit also blend the corners' local positions: u = v = 0.25 gives
    // half of corner a and a quarter each of b and c. This spares a search for the local position
    // later.
    const R local =
        (1.0 - u - v) * shape->GetShapeLocations(a) + u * shape->GetShapeLocations(b) + v * shape->GetShapeLocations(c);
    const double distance = R::Distance(global, AOrigin);
    if (!found || DistanceLess(distance, nearest)) {
      entry = {global, local};
      nearest = distance;
    }
    // An equal distance replaces the exit but not the entry. The maximum keeps a run of nearly
    // equal hits from lowering the farthest distance step by step.
    if (!found || !DistanceLess(distance, farthest)) {
      exit = {global, local};
      farthest = std::max(farthest, distance);
    }
    found = true;
  });
  if (!found) return TEmpty{};
  return TIntersectionSegment{entry, exit};
}

// With the line between distances 100 and 110, a crossing from 95 to 104 becomes 100 to 104, and
// one from 95 to 99 is dropped. The length is tested before clipping, so a clipped remainder may
// still be tiny; RemoveSmallSegments deals with that.
TOptional<TIntersectionSegment> TCrossSectionLine::ClipIntersectionSegment(const TIntersectionSegment& ASegment) const {
  if (FIsInfinite) return ASegment;
  const double a = R::Distance(FOffSetPoint, ASegment.Entry.GlobalCoords);
  const double b = R::Distance(FOffSetPoint, ASegment.Exit.GlobalCoords);
  const double c = R::Distance(FOffSetPoint, FP1);
  const double d = R::Distance(FOffSetPoint, FP2);
  if (b - a < ShortSegment * FeatureScale()) return TEmpty{};
  if (a < c && b < c) return TEmpty{};
  if (a > d && b > d) return TEmpty{};
  TIntersectionSegment clipped = ASegment;
  // The local position is left empty because the line's end lies inside the element, not on a
  // side; CreateSegmentSoilElem determines it.
  if (a < c) clipped.Entry = {FP1, TEmpty{}};
  if (b > d) clipped.Exit = {FP2, TEmpty{}};
  return clipped;
}

// Returns null without an element, or when an end's local position cannot be determined; the
// caller then leaves the element out. The points are start, middle and end in this order, and
// later steps address the end directly as point 2.
std::unique_ptr<TCrossSectionSoilElem> TCrossSectionLine::CreateSegmentSoilElem(
    TSoilElem* AElement, const TIntersectionSegment& ASegment) const {
  if (!AElement) return nullptr;
  const auto localOf = [&](const TIntersection& AIntersection, R& ALocal) {
    if (AIntersection.LocalCoords.HasValue()) {
      ALocal = AIntersection.LocalCoords.GetValue();
      return true;
    }
    return AElement->GetPointFactors(AIntersection.GlobalCoords, ALocal.X, ALocal.Y, ALocal.Z, true, false);
  };
  R entryLocal, exitLocal;
  if (!localOf(ASegment.Entry, entryLocal) || !localOf(ASegment.Exit, exitLocal)) return nullptr;
  auto segment = std::make_unique<TCrossSectionSoilElem>(AElement);
  const auto add = [&](const R& AGlobal, const R& ALocal) {
    auto point = std::make_unique<TCrossSectionSoilElemPoint>(AElement, AGlobal);
    point->SetLocalPos(ALocal);
    segment->AddPoint(std::move(point));
  };
  add(ASegment.Entry.GlobalCoords, entryLocal);
  add(0.5 * (ASegment.Entry.GlobalCoords + ASegment.Exit.GlobalCoords), 0.5 * (entryLocal + exitLocal));
  add(ASegment.Exit.GlobalCoords, exitLocal);
  // The line is cut through the undeformed mesh.
  segment->LocatePointsInElement(false);
  return segment;
}

void TCrossSectionLine::BuildCrossSectionListByElementSearch() {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  list.Clear();
  UpdateRay();
  TDataModel* model = DataModel();
  if (!model) return;
  const TSoilElemList& elements = model->SoilElementList();
  // A null candidate list means that the whole model is searched, an empty one that nothing is.
  // Candidates still have to pass ShouldSkip and the box test.
  const std::vector<TSoilElem*>* candidates = Filter().CandidateElements();
  const int count = candidates ? static_cast<int>(candidates->size()) : elements.Count();
  const auto elementAt = [&](int AIndex) {
    return candidates ? (*candidates)[static_cast<std::size_t>(AIndex)] : elements.Items(AIndex);
  };
  // The parameter range along the ray that a finite line covers (widened);
  // an element whose box the line misses there has no segment.
  const double scale = FeatureScale(), widening = EndWidening * scale;
  const double lo =
      FIsInfinite ? -std::numeric_limits<double>::infinity() : R::Dot(FP1 - FOffSetPoint, FDirection) - widening;
  const double hi =
      FIsInfinite ? std::numeric_limits<double>::infinity() : R::Dot(FP2 - FOffSetPoint, FDirection) + widening;
  // Never below 1e-9; a mesh diagonal of 500 gives 5e-7. It widens the box, so an element whose
  // side lies exactly on the line is not lost to rounding before the real intersection test.
  const double boxTolerance = 1e-9 * std::max(1.0, model->MeshDiag());

  using TCrossing = std::pair<TSoilElem*, TIntersectionSegment>;
  // The callback runs on several threads, so it may only read the section and the elements and
  // must write to its own AOut. The segment objects are created afterwards, in the plain loop
  // below.
  const std::vector<TCrossing> crossings = CollectThreadedInOrder<TCrossing>(
      "Line cross section", count, SearchBlock, [&](int AIndex, std::vector<TCrossing>& AOut) {
        TSoilElem* element = elementAt(AIndex);
        if (!element || Filter().ShouldSkip(element)) return;
        if (!LineMeetsBox(FOffSetPoint, FDirection, element->BoundingBox(), boxTolerance, lo, hi)) return;
        const TOptional<TIntersectionSegment> crossing = FindIntersections(FOffSetPoint, FDirection, *element, scale);
        if (!crossing.HasValue()) return;
        const TOptional<TIntersectionSegment> clipped = ClipIntersectionSegment(crossing.GetValue());
        if (clipped.HasValue()) AOut.emplace_back(element, clipped.GetValue());
      });

  // Segments in element order, then sorted along the line (equal keys keep element order).
  std::vector<std::pair<double, std::unique_ptr<TCrossSectionSoilElem>>> segments;
  for (const auto& [element, crossing] : crossings)
    if (auto segment = CreateSegmentSoilElem(element, crossing)) {
      // The signed distance of the segment's start along the ray; UpdateRay has made FDirection a
      // unit vector.
      const double key = R::Dot(segment->GetPoint(0)->Coord() - FOffSetPoint, FDirection);
      segments.emplace_back(key, std::move(segment));
    }
  // Stability makes the result repeatable: of segments with the same start, the one of the earlier
  // element comes first, and the pruning below prefers earlier ones.
  std::stable_sort(segments.begin(), segments.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  list.SetCapacity(static_cast<int>(segments.size()));
  for (auto& [key, segment] : segments) list.Add(segment.release());

  // The order counts: removing small segments looks at list neighbours and may move their ends, so
  // the duplicates are sought last, on the final coordinates.
  RemoveContainedSegments();
  RemoveSmallSegments();
  CleanupDuplicateSegments();
}

// Removes a segment whose both ends lie on another one, or whose element already has another
// segment. Going from the back, the later of two equal segments is removed first; the earlier then
// finds no partner and stays, as when the line runs along a side shared by two elements.
void TCrossSectionLine::RemoveContainedSegments() {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  const double shortSegment = ShortSegment * FeatureScale();
  const auto contains = [&](const TCrossSectionSoilElem& K, const TCrossSectionSoilElem& I) {
    if (K.SoilElem() == I.SoilElem()) return true;
    const R& s0 = K.GetPoint(0)->Coord();
    const R& s1 = K.GetPoint(K.NrPoints() - 1)->Coord();
    return IsOnSegment(FOffSetPoint, s0, s1, I.GetPoint(0)->Coord(), shortSegment) &&
           IsOnSegment(FOffSetPoint, s0, s1, I.GetPoint(I.NrPoints() - 1)->Coord(), shortSegment);
  };
  for (int i = list.Count() - 1; i >= 0; --i) {
    const int count = list.Count();
    for (int k = 0; k < count; ++k) {
      if (k == i) continue;
      if (contains(*list.Items(k), *list.Items(i))) {
        list.Delete(i);
        break;
      }
    }
  }
}

void TCrossSectionLine::RemoveSmallSegments() {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  const double scale = FeatureScale(), shortSegment = ShortSegment * scale, join = JoinDistance * scale;
  // Only ends that do not meet yet, and whose elements are adjacent, may be moved; otherwise a
  // real gap in the mesh would be closed.
  const auto joinable = [&](const TCrossSectionSoilElem& P, const TCrossSectionSoilElem& Q) {
    if (R::Distance(P.GetPoint(P.NrPoints() - 1)->Coord(), Q.GetPoint(0)->Coord()) <= join) return false;
    return P.SoilElem() && Q.SoilElem() && P.SoilElem()->IsAdjacentSoil(Q.SoilElem()) != TModelComponentType::esNone;
  };
  for (int i = list.Count() - 1; i >= 0; --i) {
    TCrossSectionSoilElem& segment = *list.Items(i);
    // A length exactly at the limit is removed as well, while CheckSmallSegments complains only
    // below it, so both agree on the border case.
    if (R::Distance(segment.GetPoint(0)->Coord(), segment.GetPoint(2)->Coord()) > shortSegment) continue;
    if (i > 0 && joinable(*list.Items(i - 1), segment)) {
      TCrossSectionSoilElem& previous = *list.Items(i - 1);
      // The neighbours are pulled to the two ends of the tiny segment before it goes, which leaves
      // at most its own short length between them.
      previous.GetPoint(previous.NrPoints() - 1)->SetCoord(segment.GetPoint(0)->Coord());
    }
    if (i < list.Count() - 1 && joinable(segment, *list.Items(i + 1)))
      list.Items(i + 1)->GetPoint(0)->SetCoord(segment.GetPoint(segment.NrPoints() - 1)->Coord());
    list.Delete(i);
  }
}

// Gives the segment ends numbers and keeps the first segment for each ordered pair: of (0, 1), (1,
// 2) and (1, 2) the third is deleted. Ends within the short length share a number, so equality
// does not depend on exact coordinates.
void TCrossSectionLine::CleanupDuplicateSegments() {
  TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  if (list.Count() < 2) return;
  TPointNumbering numbering(ShortSegment * FeatureScale());
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  std::vector<TCrossSectionSoilElem*> kept;
  std::vector<TCrossSectionSoilElem*> duplicates;
  for (TCrossSectionSoilElem* segment : list) {
    const std::int32_t first = numbering.NumberOf(segment->GetPoint(0)->Coord());
    const std::int32_t last = numbering.NumberOf(segment->GetPoint(segment->NrPoints() - 1)->Coord());
    (seen.insert({first, last}).second ? kept : duplicates).push_back(segment);
  }
  if (duplicates.empty()) return;
  const bool owns = list.OwnsObjects();
  // Ownership is switched off so that Clear only empties the list and the kept segments survive to
  // be added again. The duplicates then belong to nobody and are deleted by hand.
  list.SetOwnsObjects(false);
  list.Clear();
  list.SetOwnsObjects(owns);
  for (TCrossSectionSoilElem* segment : kept) list.Add(segment);
  for (TCrossSectionSoilElem* segment : duplicates) delete segment;
}

// --- checks and dump --------------------------------------------------------------------------------

bool TCrossSectionLine::IsCrossedByLine(const TSoilElem& AElement) const {
  // The element counts as crossed only if one triangle is hit as an entry and another as an exit.
  // Once both are found, the callback returns at once for the remaining triangles.
  bool entered = false, left = false;
  const TScaledFrame frame = FrameOf(AElement, FeatureScale());
  const R origin = frame.To(FOffSetPoint);
  ForEachSideTriangle(AElement, Toggles().NonCurvedOptimization, [&](int a, int b, int c) {
    if (entered && left) return;
    const TIntersectionType type = R::TriCross(frame.To(NodeAt(AElement, a)), frame.To(NodeAt(AElement, b)),
                                               frame.To(NodeAt(AElement, c)), origin, FDirection, true, 1e-10);
    if (type == TIntersectionType::itEntry) entered = true;
    else if (type == TIntersectionType::itExit) left = true;
  });
  return entered && left;
}

void TCrossSectionLine::CheckConsistency() const {
  const TLineCrossSectionToggles& toggles = Toggles();
  // Written before any check, so the dump is there even when an exception follows, or when the
  // checks are switched off by the next line.
  if (toggles.DumpCrossSections) WriteDump();
  if (toggles.NoExceptions) return;
  std::string errors;
  const auto fail = [&](const std::string& AText) { errors += "\r\n" + AText; };
  if (!CheckDuplicateSoilElements()) fail("CheckDuplicateSoilElements: Duplicate elements found!");
  std::string ordering;
  if (!CheckDistanceOrdering(ordering))
    fail("CheckDistanceOrdering: Intersection-distances are not ordered!" + ordering);
  if (!CheckEntryExit()) fail("CheckEntryExit: Some soil elements are not intersected!");
  if (!CheckCurvature()) fail("CheckCurvature: The intersection-points are not colinear!");
  if (!CheckSmallSegments()) fail("The line cross-section still contains very small segments!");
  // The reference test walks over every element of the model, so the toggle is asked first.
  if (toggles.ReferenceCheck && !CheckAgainstReference())
    fail("The optimized implementation does not match the reference implementation!");
  if (errors.empty()) return;
  std::string message = "Error in line cross-section for line " +
                        Format("(%f, %f, %f)-(%f, %f, %f)", {FP1.X, FP1.Y, FP1.Z, FP2.X, FP2.Y, FP2.Z});
  if (FIsInfinite) message += " [Infinite]";
  throw EAssertionFailed(message + errors);
}

// The last number of each point is its distance from the ray start, the same measure that
// CheckDistanceOrdering uses.
void TCrossSectionLine::WriteDump() const {
  TQvxTextFile file("crosssections.dump");
  file.OpenWrite(encUTF8);
  file.WriteLine(Format("Start = (%e %e %e)", {FP1.X, FP1.Y, FP1.Z}));
  file.WriteLine(Format("End = (%e %e %e)", {FP2.X, FP2.Y, FP2.Z}));
  for (const TCrossSectionSoilElem* segment : CrossSectionSoilElemList()) {
    file.WriteLine(Format("Element  %d", {ElementNumber(*segment)}));
    for (const TCrossSectionSoilElemPoint* point : segment->Points()) {
      const R& c = point->Coord();
      file.WriteLine(Format("  (%e %e %e) %e", {c.X, c.Y, c.Z, R::Distance(FOffSetPoint, c)}));
    }
    file.WriteLine();
  }
  file.Close();
}

bool TCrossSectionLine::CheckDuplicateSoilElements() const {
  std::set<std::int32_t> numbers;
  for (const TCrossSectionSoilElem* segment : CrossSectionSoilElemList())
    if (!numbers.insert(ElementNumber(*segment)).second) return false;
  return true;
}

bool TCrossSectionLine::CheckDistanceOrdering(std::string& AText) const {
  bool ordered = true;
  // Below any distance, so the first segment always passes.
  double largest = -1.0;
  for (const TCrossSectionSoilElem* segment : CrossSectionSoilElemList()) {
    for (int k = 0; k < segment->NrPoints() && k < 3; ++k)
      if (R::Distance(FOffSetPoint, segment->GetPoint(k)->Coord()) < largest - ShortSegment * FeatureScale()) {
        ordered = false;
        AText += Format("Ordering wrong for intersection-point %d in soil element %d.", {k, ElementNumber(*segment)});
      }
    largest = std::max(largest, R::Distance(FOffSetPoint, segment->GetPoint(segment->NrPoints() - 1)->Coord()));
  }
  return ordered;
}

bool TCrossSectionLine::CheckEntryExit() const {
  for (const TCrossSectionSoilElem* segment : CrossSectionSoilElemList())
    if (!segment->SoilElem() || !IsCrossedByLine(*segment->SoilElem())) return false;
  return true;
}

// Compares each segment's direction with that of the next and allows one degree between them.
// Lists with fewer than two segments pass.
bool TCrossSectionLine::CheckCurvature() const {
  const TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  const auto along = [](const TCrossSectionSoilElem& S) {
    return UnitDirection(S.GetPoint(S.NrPoints() - 1)->Coord() - S.GetPoint(0)->Coord());
  };
  for (int i = 0; i + 1 < list.Count(); ++i)
    if (R::Angle(along(*list.Items(i)), along(*list.Items(i + 1))) * 180.0 / std::numbers::pi > 1.0) return false;
  return true;
}

// Needed after RemoveSmallSegments too, since moving a neighbour's end changes that neighbour's
// length.
bool TCrossSectionLine::CheckSmallSegments() const {
  for (const TCrossSectionSoilElem* segment : CrossSectionSoilElemList())
    if (R::Distance(segment->GetPoint(0)->Coord(), segment->GetPoint(segment->NrPoints() - 1)->Coord()) <
        ShortSegment * FeatureScale())
      return false;
  return true;
}

bool TCrossSectionLine::IsExpectedByReference(const TSoilElem& AElement) const {
  if (AElement.IsFiltered() || !IsCrossedByLine(AElement)) return false;
  const bool straight = Toggles().NonCurvedOptimization;
  const double lo = R::Dot(FP1 - FOffSetPoint, FDirection);
  const double hi = R::Dot(FP2 - FOffSetPoint, FDirection);
  bool withinLine = FIsInfinite;
  bool any = false;
  double smallest = 0.0, largest = 0.0;
  const double scale = FeatureScale(), widening = EndWidening * scale;
  const TScaledFrame frame = FrameOf(AElement, scale);
  const R origin = frame.To(FOffSetPoint);
  ForEachSideTriangle(AElement, straight, [&](int a, int b, int c) {
    R x;
    if (!R::TriCross(frame.To(NodeAt(AElement, a)), frame.To(NodeAt(AElement, b)), frame.To(NodeAt(AElement, c)),
                     origin, FDirection, x, false, 1e-10))
      return;
    x = frame.From(x);
    if (R::Dot(x - FP1, FDirection) > -widening && R::Dot(x - FP2, FDirection) < widening) withinLine = true;
    double t = R::Dot(x - FOffSetPoint, FDirection);
    // Hits beyond the ends are drawn back to them, so only the stretch on the line counts: with
    // the line from 100 to 110, hits at 95 and 104 give 100 and 104, a length of 4.
    if (!FIsInfinite) t = std::clamp(t, std::min(lo, hi), std::max(lo, hi));
    smallest = any ? std::min(smallest, t) : t;
    largest = any ? std::max(largest, t) : t;
    any = true;
  });
  if (!withinLine) return false;
  return any && largest - smallest > ShortSegment * scale;
}

// A line shorter than the limit must give an empty list. Otherwise each segment's element has to
// be among the expected ones. The reverse is not demanded, because RemoveContainedSegments drops
// crossed elements whose stretch another segment covers.
bool TCrossSectionLine::CheckAgainstReference() const {
  const TCrossSectionSoilElemList& list = CrossSectionSoilElemList();
  if (R::Distance(FP1, FP2) < ShortSegment * FeatureScale()) return list.Count() == 0;
  std::set<const TSoilElem*> expected;
  for (const TSoilElem* element : DataModel()->SoilElementList())
    if (element && IsExpectedByReference(*element)) expected.insert(element);
  for (const TCrossSectionSoilElem* segment : list)
    if (!expected.contains(segment->SoilElem())) return false;
  return true;
}

}  // namespace qvx
