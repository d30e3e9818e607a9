/*
 * Saves and loads the points and segment groups of cross-section curves as XML, wraps a curve data
 * factory so that it runs as a task, and arranges the cut segments of each step into paths. The
 * arrangement sorts a step's groups by mean position, turns each group into the plane z = 0, joins
 * and orders its segments there, turns it back and finally measures the distances along the whole
 * step. The joining in TGroupUnlooper works on indices into one segment list: ends are matched
 * through TEndPointCells, paths are followed from the top-left end, and a closed ring is opened at
 * its smallest angle. The order matters, since the joining looks at X and Y only and the distances
 * depend on the final order of the points.
 */
#include "features/curves/paths/CsCurvesConnection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

#include <pugixml.hpp>

#include "core/MathHelpers.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "core/VectorGeometryDouble.h"
#include "features/curves/CurveXml.h"
#include "runtime/Exceptions.h"

namespace qvx {

// ---- XML ----------------------------------------------------------------------------------------------------------

namespace {

// A value that is absent or can't be read becomes 0, so an incomplete file loads without an error.
double ChildFloat(const pugi::xml_node& ANode, std::string_view AName) {
  return curve_xml::ReadFloat(ANode, AName).value_or(0.0);
}

}  // namespace

// Angle and distance are stored along with the position, so a loaded curve needs no new
// arrangement. The element names must stay in step with LoadCrossSectionCurvePointFromXML.
void SaveCrossSectionCurvePointToXML(const TCrossSectionCurvePoint& APoint, pugi::xml_node& AParentNode) {
  curve_xml::WriteFloat(AParentNode, "Angle", APoint.FAngle);
  curve_xml::WriteFloat(AParentNode, "Distance", APoint.FDistance);
  curve_xml::WriteFloat(AParentNode, "Value", APoint.FValue);
  pugi::xml_node position = AParentNode.append_child("Position");
  curve_xml::WriteFloat(position, "X", APoint.FPosition.X);
  curve_xml::WriteFloat(position, "Y", APoint.FPosition.Y);
  curve_xml::WriteFloat(position, "Z", APoint.FPosition.Z);
}

void LoadCrossSectionCurvePointFromXML(TCrossSectionCurvePoint& APoint, const pugi::xml_node& AParentNode) {
  APoint.FAngle = ChildFloat(AParentNode, "Angle");
  APoint.FDistance = ChildFloat(AParentNode, "Distance");
  APoint.FValue = ChildFloat(AParentNode, "Value");
  // Without a Position element the point keeps the position it came with, whereas the three values
  // above fall back to 0.
  if (const pugi::xml_node position = curve_xml::FindNode(AParentNode, "Position")) {
    APoint.FPosition = {ChildFloat(position, "X"), ChildFloat(position, "Y"), ChildFloat(position, "Z")};
  }
}

void SaveCrossSectionCurveSegmentGroupToXML(const TCrossSectionCurveSegmentGroup& AGroup, pugi::xml_node& AParentNode) {
  pugi::xml_node plane = AParentNode.append_child("Plane");
  curve_xml::WriteFloat(plane, "X", AGroup.FPlane[0]);
  curve_xml::WriteFloat(plane, "Y", AGroup.FPlane[1]);
  curve_xml::WriteFloat(plane, "Z", AGroup.FPlane[2]);
  curve_xml::WriteFloat(plane, "W", AGroup.FPlane[3]);
  // Segments and points are written in path order, and that order is the only record of how the
  // path runs.
  pugi::xml_node segments = AParentNode.append_child("CrossSectionSegments");
  for (const TCrossSectionCurveSegment& segment : AGroup.FSegments) {
    pugi::xml_node segmentNode = segments.append_child("CrossSectionSegment");
    for (const TCrossSectionCurvePoint& point : segment) {
      pugi::xml_node pointNode = segmentNode.append_child("CrossSectionPoint");
      SaveCrossSectionCurvePointToXML(point, pointNode);
    }
  }
}

// Segments are appended to what AGroup already holds, so the caller passes a group without
// segments to get just the stored ones. The plane, in contrast, is overwritten.
void LoadCrossSectionCurveSegmentGroupFromXML(TCrossSectionCurveSegmentGroup& AGroup,
                                              const pugi::xml_node& AParentNode) {
  const pugi::xml_node plane = curve_xml::FindNode(AParentNode, "Plane");
  AGroup.FPlane = {ChildFloat(plane, "X"), ChildFloat(plane, "Y"), ChildFloat(plane, "Z"), ChildFloat(plane, "W")};
  const pugi::xml_node segments = curve_xml::FindNode(AParentNode, "CrossSectionSegments");
  // A group without this element is valid and simply gets no segments.
  if (!segments) return;
  for (const pugi::xml_node& segmentNode : segments.children("CrossSectionSegment")) {
    TCrossSectionCurveSegment& segment = AGroup.FSegments.emplace_back();
    for (const pugi::xml_node& pointNode : segmentNode.children("CrossSectionPoint")) {
      LoadCrossSectionCurvePointFromXML(segment.emplace_back(), pointNode);
    }
  }
}

TCrossSectionCurveSegmentGroup CrossSectionCurveSegmentGroupFromXML(const pugi::xml_node& AParentNode) {
  // The zero plane is a mere start value, replaced by the load that follows.
  TCrossSectionCurveSegmentGroup group(TVector4d{0, 0, 0, 0});
  LoadCrossSectionCurveSegmentGroupFromXML(group, AParentNode);
  return group;
}

// ---- the task-running factory -------------------------------------------------------------------------------------

TCrossSectionCurveDataFactory MakeTaskRunningCrossSectionCurveDataFactory(TCrossSectionCurveDataFactory AFactory) {
  // The returned function is copyable, and its copies share this one stored factory, which lives
  // as long as the last of them.
  auto stored = std::make_shared<TCrossSectionCurveDataFactory>(std::move(AFactory));
  return [stored](TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                  const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType) {
    TCrossSectionCurveData result;
    // The task captures the arguments and the result by reference, so this relies on the call
    // returning only when the task has ended.
    TQvxTaskController::ExecuteThreaded(
        TranslateText("Creating cross section curves"),
        [&] { result = (*stored)(AProject, ADisplayManager, AStepNumbers, AContourType); }, tppNormal);
    return result;
  };
}

TCsCurvesConnectionData CloneCsCurvesConnectionData(const TCsCurvesConnectionData& AData) {
  // The clone gets the task-running wrapper around the source's factory rather than the bare
  // factory. A member that isn't assigned below keeps the value its constructor gave it.
  TCsCurvesConnectionData clone(MakeTaskRunningCrossSectionCurveDataFactory(AData.CrossSectionCurveDataFactory()));
  clone.ResultMenus = AData.ResultMenus;
  clone.ValueQuantity = AData.ValueQuantity;
  return clone;
}

// ---- arrangement --------------------------------------------------------------------------------------------------

namespace {

using geometry_compare::CompareValue;
using TArrangedSegment = TCrossSectionCurveSegment;

// Decides whether two ends are the same joint. It must stay far below the smallest cell of
// TEndPointCells, 1e-6, or equal ends could lie more than one cell apart.
constexpr double kPositionTolerance = 1e-10;
// Much coarser than the joint tolerance: it only decides when two positions rank equal, so that
// the next coordinate settles their order.
constexpr double kSortTolerance = 1e-5;

// Equal within the tolerance per coordinate (the points' own equality, inlined:
// the connections ask it for every pair of ends in a cell).
bool SamePosition(const TQvxPointRec& A, const TQvxPointRec& B) {
  return geometry_compare::SameValue(A.X, B.X, kPositionTolerance) &&
         geometry_compare::SameValue(A.Y, B.Y, kPositionTolerance) &&
         geometry_compare::SameValue(A.Z, B.Z, kPositionTolerance);
}

// First and Last need at least one point; UnloopGroup drops empty segments before anything asks
// for their ends.
const TQvxPointRec& First(const TArrangedSegment& S) { return S.front().FPosition; }
const TQvxPointRec& Last(const TArrangedSegment& S) { return S.back().FPosition; }

// True for an empty segment and for one with a single point too, since its first and last points
// coincide. The test for empty must come first, because First and Last read the points.
bool IsClosedSegment(const TArrangedSegment& S) { return S.empty() || SamePosition(First(S), Last(S)); }

// The mean is taken over points, not lengths, so a densely sampled stretch pulls it towards
// itself. Without points the result is the origin.
TQvxPointRec AveragePosition(const std::vector<const TArrangedSegment*>& ASegments) {
  TQvxPointRec sum{0, 0, 0};
  std::size_t count = 0;
  for (const TArrangedSegment* segment : ASegments)
    for (const TCrossSectionCurvePoint& point : *segment) {
      sum = sum + point.FPosition;
      ++count;
    }
  return count == 0 ? sum : (1.0 / static_cast<double>(count)) * sum;
}

// Heights of 2.0 and 2.000001 differ by less than the sort tolerance and count as equal, so Y
// decides between them, and then X.
int CompareZYX(const TQvxPointRec& P, const TQvxPointRec& Q) {
  if (int c = CompareValue(P.Z, Q.Z, kSortTolerance)) return c;
  if (int c = CompareValue(P.Y, Q.Y, kSortTolerance)) return c;
  return CompareValue(P.X, Q.X, kSortTolerance);
}

// Higher is greater, then further left.
int CompareTopLeft(const TQvxPointRec& P, const TQvxPointRec& Q) {
  if (int c = CompareValue(P.Y, Q.Y, kSortTolerance)) return c;
  // X is negated so that the left one ranks higher: for (1, 5) against (3, 5) it compares -1 with
  // -3, and the first point is the greater.
  return CompareValue(-P.X, -Q.X, kSortTolerance);
}

TQvxPointRec FindTopLeftPoint(const TArrangedSegment& S) {
  TQvxPointRec best = S.front().FPosition;
  for (const TCrossSectionCurvePoint& point : S)
    if (CompareTopLeft(point.FPosition, best) >= 0) best = point.FPosition;
  return best;
}

// The first and last positions of a segment, kept beside it: the joining
// compares ends over and over, and reading them through each segment's own
// storage costs a cache miss a look.
struct TSegmentEnds {
  TQvxPointRec First, Last;
};

TSegmentEnds EndsOf(const TArrangedSegment& S) { return {First(S), Last(S)}; }

// The segments may run in either direction, hence all four pairings of their ends.
bool EndsAreConnected(const TSegmentEnds& A, const TSegmentEnds& B) {
  return SamePosition(A.First, B.First) || SamePosition(A.First, B.Last) || SamePosition(A.Last, B.First) ||
         SamePosition(A.Last, B.Last);
}

// Halfway between the two ends, which need not lie on the segment. It serves only to break ties
// between equal top-left points.
TQvxPointRec Middle(const TSegmentEnds& S) { return 0.5 * (S.First + S.Last); }

// Signed area of the triangle far end of A, joint, far end of B; positive when
// it turns clockwise.
double TriangularArea(const TSegmentEnds& A, const TSegmentEnds& B) {
  // Starts from the case that A's last end meets B's first. The lines below handle the other
  // pairings, so that p1 is the joint and p0 and p2 the far ends. With A from (0, 0) to (0, 1) and
  // B on to (1, 1), up and then right, the sum is 0 + 2 - 1 and the area 0.5, a clockwise turn.
  TQvxPointRec p0 = A.First, p1 = A.Last, p2 = B.Last;
  if (SamePosition(A.First, B.First)) p0 = A.Last, p1 = A.First, p2 = B.Last;
  if (SamePosition(A.First, B.Last)) p0 = A.Last, p1 = A.First, p2 = B.First;
  if (SamePosition(A.Last, B.Last)) p0 = A.First, p1 = A.Last, p2 = B.First;
  auto t = [](const TQvxPointRec& p, const TQvxPointRec& q) { return (q.X - p.X) * (p.Y + q.Y); };
  return 0.5 * (t(p0, p1) + t(p1, p2) + t(p2, p0));
}

std::size_t MinAnglePointIndex(const TArrangedSegment& S) {
  if (S.empty())
    throw Exception("Fatal error: empty segment found during cross section curves path unlooping algorithm");
  std::size_t best = 0;
  // The strict comparison keeps the first of several points with the same smallest angle.
  for (std::size_t i = 1; i < S.size(); ++i)
    if (S[i].FAngle < S[best].FAngle) best = i;
  return best;
}

double AverageAngle(const TArrangedSegment& S) {
  double sum = 0;
  for (const TCrossSectionCurvePoint& point : S) sum += point.FAngle;
  return S.empty() ? 0.0 : sum / static_cast<double>(S.size());
}

// The end points of the segments by square cells of the plane (the arranged
// positions lie in z = 0): a position equal to a given one within the tolerance
// lies in the given one's cell, or in a neighbour when the given one is that
// close to the border. Which ends match does not depend on the cell size, as
// long as a cell is wider than the tolerance.
class TEndPointCells {
public:
  // The cells of the ends of ASegments, which outlive the cells: end 2 i is the
  // first of segment i, end 2 i + 1 its last. No coordinate lies further than
  // AExtent from 0.
  TEndPointCells(double AExtent, const std::vector<TSegmentEnds>& ASegments)
      : FCellSize(std::max(1e-6, AExtent * kCellsPerExtent)), FSegments(ASegments) {
    // Each segment adds at most two entries. An end without a usable cell gets none and therefore
    // never matches.
    FEnds.reserve(2 * ASegments.size());
    for (std::size_t i = 0; i < 2 * ASegments.size(); ++i) {
      const TQvxPointRec& p = Position(static_cast<int>(i));
      std::int64_t x = 0, y = 0;
      if (Cell(p.X, x) && Cell(p.Y, y)) FEnds.push_back({Key(x, y), static_cast<int>(i)});
    }
  }

  // Calls AMatch(a, b) for the ends a and b of each pair at the same position
  // (a pair near a cell's border may come twice, in no given order).
  template <class F>
  void ForEqualEnds(F&& AMatch) {
    // Sorting by key puts the ends of one cell side by side for the first pass and allows the
    // binary search for neighbour cells in the second.
    std::sort(FEnds.begin(), FEnds.end(), [](const TEnd& A, const TEnd& B) { return A.Key < B.Key; });
    // Within a cell: its ends follow each other in the sorted list.
    for (std::size_t i = 0; i < FEnds.size();) {
      std::size_t j = i + 1;
      while (j < FEnds.size() && FEnds[j].Key == FEnds[i].Key) ++j;
      for (std::size_t a = i; a < j; ++a)
        for (std::size_t b = a + 1; b < j; ++b)
          if (SamePosition(Position(FEnds[a].End), Position(FEnds[b].End))) AMatch(FEnds[a].End, FEnds[b].End);
      i = j;
    }
    // Across a border, from the end that lies that close to it.
    for (const TEnd& e : FEnds) {
      const TQvxPointRec& p = Position(e.End);
      const std::int64_t x = CellX(e.Key), y = CellY(e.Key);
      // Equal ends can fall on both sides of a border, where the pass within the cells misses
      // them. Near a corner the cell diagonally across is needed as well as the two beside it.
      const int nx = Neighbour(p.X, x), ny = Neighbour(p.Y, y);
      const auto visit = [&](std::int64_t X, std::int64_t Y) {
        const std::uint64_t key = Key(X, Y);
        auto it =
            std::lower_bound(FEnds.begin(), FEnds.end(), key, [](const TEnd& E, std::uint64_t K) { return E.Key < K; });
        for (; it != FEnds.end() && it->Key == key; ++it)
          if (SamePosition(p, Position(it->End))) AMatch(e.End, it->End);
      };
      if (nx) visit(x + nx, y);
      if (ny) visit(x, y + ny);
      if (nx && ny) visit(x + nx, y + ny);
    }
  }

private:
  // Cells of at least the extent / 2^30: a cell number and its neighbours lie
  // within +-2^31, so the two of a cell pack into one key.
  static constexpr double kCellsPerExtent = 1.0 / (1 << 30);
  // Shifts cell numbers from around 0 to non-negative ones, so that each half of the key fits 32
  // bits. Cell (-1, 0) packs 2^31 - 1 into the upper half and 2^31 into the lower; CellX and CellY
  // subtract the offset again.
  static constexpr std::int64_t kOffset = std::int64_t{1} << 31;

  struct TEnd {
    std::uint64_t Key;
    int End;
  };

  static std::uint64_t Key(std::int64_t X, std::int64_t Y) {
    return static_cast<std::uint64_t>(X + kOffset) << 32 | static_cast<std::uint64_t>(Y + kOffset);
  }
  static std::int64_t CellX(std::uint64_t AKey) { return static_cast<std::int64_t>(AKey >> 32) - kOffset; }
  static std::int64_t CellY(std::uint64_t AKey) { return static_cast<std::int64_t>(AKey & 0xFFFFFFFFu) - kOffset; }

  const TQvxPointRec& Position(int AEnd) const {
    const TSegmentEnds& ends = FSegments[static_cast<std::size_t>(AEnd / 2)];
    return AEnd % 2 == 0 ? ends.First : ends.Last;
  }

  bool Cell(double ACoordinate, std::int64_t& ACell) const {
    // Floor, not truncation, so that the cells on both sides of 0 have the same width: with a cell
    // of 1e-6, -0.5e-6 belongs to cell -1 and 0.5e-6 to cell 0.
    const double scaled = std::floor(ACoordinate / FCellSize);
    // A position that is no number equals none.
    if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<double>(kOffset - 2)) return false;
    ACell = static_cast<std::int64_t>(scaled);
    return true;
  }
  // -1 or 1 when the coordinate lies within the tolerance of its cell's lower or upper border, else 0.
  int Neighbour(double ACoordinate, std::int64_t ACell) const {
    const double lower = static_cast<double>(ACell) * FCellSize;
    // Twice the tolerance leaves room for rounding in the border's position. As a cell is at least
    // 1e-6 wide, a coordinate can't be this close to both borders, so one answer is enough.
    if (ACoordinate - lower <= 2 * kPositionTolerance) return -1;
    if (lower + FCellSize - ACoordinate <= 2 * kPositionTolerance) return 1;
    return 0;
  }

  // At least 1e-6: an extent of 1000 gives about 9.3e-7 and so takes the minimum, an extent of
  // 10000 gives about 9.3e-6.
  double FCellSize;
  const std::vector<TSegmentEnds>& FSegments;
  std::vector<TEnd> FEnds;
};

// The unlooping of one group's segments, by index into FSegments.
class TGroupUnlooper {
public:
  // Takes the segments over; each must have at least one point, as its ends and its top-left point
  // are read here. Both lists have to be filled before the connections and the sort order are made
  // from them.
  explicit TGroupUnlooper(std::vector<TArrangedSegment>&& ASegments) : FSegments(std::move(ASegments)) {
    FOriginalCount = static_cast<int>(FSegments.size());
    FStates.assign(FSegments.size(), {});
    FEnds.reserve(FSegments.size());
    FTopLeft.reserve(FSegments.size());
    for (const TArrangedSegment& segment : FSegments) {
      FEnds.push_back(EndsOf(segment));
      FTopLeft.push_back(FindTopLeftPoint(segment));
    }
    CreateConnections();
    SortTopLeft();
  }

  std::vector<TArrangedSegment> Run() {
    std::vector<int> appended;
    appended.reserve(FSegments.size());
    std::vector<int> path;
    // Each round ends with at least one more segment processed, because the start is an
    // unprocessed one and always lies on its own path. That makes the loop finish.
    for (int start = FindNextStartSegment(); start >= 0; start = FindNextStartSegment()) {
      FollowPath(start, path);
      // Orientation comes before the cut, which splits the first segment by point order. The
      // angles are computed before it too, since they choose where to cut.
      OrientPathSegments(path);
      ComputeAnglesInXYPlane(path);
      // Two neighbouring segments are connected anyway, so only a path of three or more can show
      // by its ends that it is a ring.
      if (path.size() > 2 && EndsAreConnected(FEnds[path.front()], FEnds[path.back()])) CutLoopAtMinAngle(path);
      for (int segment : path) {
        // Following a path doesn't avoid segments of earlier paths, so one may turn up again here;
        // it keeps its first place and is appended once.
        if (FStates[segment].Processed) continue;
        FStates[segment].Processed = true;
        appended.push_back(segment);
      }
    }
    // The segments are moved out only now, since later paths may still read the points of earlier
    // ones.
    std::vector<TArrangedSegment> result;
    result.reserve(appended.size());
    for (int segment : appended) result.push_back(std::move(FSegments[segment]));
    return result;
  }

private:
  // Builds the neighbour lists from the matched ends. They refer to segments, not ends, so they
  // stay valid when a segment is reversed.
  void CreateConnections() {
    double extent = 0;
    for (const TSegmentEnds& ends : FEnds)
      for (const TQvxPointRec* p : {&ends.First, &ends.Last})
        for (double v : {p->X, p->Y, p->Z})
          if (std::isfinite(v)) extent = std::max(extent, std::fabs(v));
    TEndPointCells cells(extent, FEnds);
    // Two segments are connected when an end of one lies at an end of the other.
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(2 * FEnds.size());
    // An end number halved gives its segment. Both directions are entered, so that either segment
    // finds the other.
    cells.ForEqualEnds([&pairs](int A, int B) {
      const int a = A / 2, b = B / 2;
      if (a == b) return;
      pairs.emplace_back(a, b);
      pairs.emplace_back(b, a);
    });
    // Each segment's connections in one array, ascending and without repeats.
    const auto count = static_cast<std::size_t>(FOriginalCount);
    FConnectionStart.assign(count + 1, 0);
    // Counts go one place further on, so that the running sum turns them into start positions.
    // With segment 1 joined to 0 and 2, and the pair 0-1 reported twice, the counts 2, 3 and 1
    // become the starts 0, 2, 5, 6.
    for (const auto& [a, b] : pairs) ++FConnectionStart[static_cast<std::size_t>(a) + 1];
    for (std::size_t i = 0; i < count; ++i) FConnectionStart[i + 1] += FConnectionStart[i];
    FConnected.resize(pairs.size());
    std::vector<int> next(FConnectionStart.begin(), FConnectionStart.end() - 1);
    for (const auto& [a, b] : pairs) FConnected[static_cast<std::size_t>(next[static_cast<std::size_t>(a)]++)] = b;
    // Sorts each list and closes the gaps left by repeats, in place: kept never passes begin, so
    // nothing unread is overwritten. The starts 0, 2, 5, 6 of the example become 0, 1, 3, 4.
    int kept = 0;
    for (std::size_t i = 0, begin = 0; i < count; ++i) {
      const auto end = static_cast<std::size_t>(FConnectionStart[i + 1]);
      const auto first = FConnected.begin() + static_cast<std::ptrdiff_t>(begin);
      const auto last = FConnected.begin() + static_cast<std::ptrdiff_t>(end);
      std::sort(first, last);
      FConnectionStart[i] = kept;
      for (auto it = first, unique = std::unique(first, last); it != unique; ++it) FConnected[kept++] = *it;
      // Carries the old start of the next list, because its entry in FConnectionStart is about to
      // be replaced by the compacted one.
      begin = end;
    }
    FConnectionStart[count] = kept;
    FConnected.resize(static_cast<std::size_t>(kept));
  }

  // The original segments connected to original segment S.
  std::span<const int> Connections(int S) const {
    // S must be below FOriginalCount: the pieces added by CutLoopAtMinAngle have no entry here.
    const auto begin = static_cast<std::size_t>(FConnectionStart[S]);
    return {FConnected.data() + begin, static_cast<std::size_t>(FConnectionStart[S + 1]) - begin};
  }

  // The points and the copied ends must turn together, since the joints are judged by FEnds alone.
  void Reverse(int S) {
    TArrangedSegment& segment = FSegments[S];
    std::reverse(segment.begin(), segment.end());
    std::swap(FEnds[S].First, FEnds[S].Last);
  }

  // Must rank segments as the comparison in SortTopLeft does, which spells out the same four steps
  // on its own keys.
  int CompareSegments(int A, int B) const {
    if (int c = CompareTopLeft(FTopLeft[A], FTopLeft[B])) return c;
    return CompareTopLeft(Middle(FEnds[A]), Middle(FEnds[B]));
  }

  // Every original segment ascending by its highest, then leftmost, point; the
  // greatest unprocessed one is the next candidate to start a path with.
  void SortTopLeft() {
    // What CompareSegments reads (the top-left order looks at X and Y only),
    // side by side, so that the sort runs over one small array.
    struct TKey {
      double TopLeftX, TopLeftY, MiddleX, MiddleY;
      int Segment;
    };
    std::vector<TKey> keys;
    keys.reserve(static_cast<std::size_t>(FOriginalCount));
    for (int i = 0; i < FOriginalCount; ++i) {
      const TQvxPointRec middle = Middle(FEnds[i]);
      keys.push_back({FTopLeft[i].X, FTopLeft[i].Y, middle.X, middle.Y, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const TKey& A, const TKey& B) {
      // CompareTopLeft of the top-left points, then of the middles.
      if (int c = CompareValue(A.TopLeftY, B.TopLeftY, kSortTolerance)) return c < 0;
      if (int c = CompareValue(-A.TopLeftX, -B.TopLeftX, kSortTolerance)) return c < 0;
      if (int c = CompareValue(A.MiddleY, B.MiddleY, kSortTolerance)) return c < 0;
      return CompareValue(-A.MiddleX, -B.MiddleX, kSortTolerance) < 0;
    });
    FTopLeftOrder.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) FTopLeftOrder[i] = keys[i].Segment;
    // The order is ascending, so the search begins at the back. It is -1 when there are no
    // segments.
    FNextTopLeft = FOriginalCount - 1;
  }

  int FindTopLeftUnprocessedSegment() {
    while (FNextTopLeft >= 0 && FStates[FTopLeftOrder[FNextTopLeft]].Processed) --FNextTopLeft;
    // The position only moves down, which is enough because a processed segment never becomes
    // unprocessed again.
    return FNextTopLeft >= 0 ? FTopLeftOrder[FNextTopLeft] : -1;
  }

  // Gives a fresh number that no segment carries yet, which unmarks them all without touching
  // them. Mark 0 means unmarked, so when the counter wraps to 0 the old marks are cleared and
  // counting goes on at 1.
  std::uint32_t NewMarks() {
    if (++FEpoch == 0) {
      for (TState& state : FStates) state.Mark = 0;
      FEpoch = 1;
    }
    return FEpoch;
  }

  // The far end of the unbranched chain that leaves S through AFirst; -1 at a branching.
  int FindChainEnd(int S, int AFirst) {
    const std::uint32_t mark = NewMarks();
    // Marking S keeps the walk from turning back through it. In a ring S, a, b, c the walk through
    // a passes b and stops at c, whose neighbours b and S are both marked.
    FStates[S].Mark = mark;
    int current = AFirst;
    for (;;) {
      FStates[current].Mark = mark;
      int next = -1, count = 0;
      for (int candidate : Connections(current)) {
        if (FStates[candidate].Processed || FStates[candidate].Mark == mark) continue;
        if (++count > 1) return -1;
        next = candidate;
      }
      if (count == 0) return current;
      current = next;
    }
  }

  // Gives a better start when S lies inside a chain: the higher-ranking of the chain's two ends.
  // Without exactly two unprocessed neighbours, or with a branching on the way, there is no result
  // and the caller starts at S itself.
  std::optional<int> FindChainStart(int S) {
    if (S < 0) return std::nullopt;
    int members[2], count = 0;
    for (int candidate : Connections(S)) {
      if (FStates[candidate].Processed) continue;
      if (count == 2) return std::nullopt;
      members[count++] = candidate;
    }
    if (count != 2) return std::nullopt;
    const int end1 = FindChainEnd(S, members[0]);
    const int end2 = FindChainEnd(S, members[1]);
    if (end1 < 0 || end2 < 0) return std::nullopt;
    return CompareSegments(end1, end2) > 0 ? end1 : end2;
  }

  int FindNextStartSegment() {
    const int segment = FindTopLeftUnprocessedSegment();
    return FindChainStart(segment).value_or(segment);
  }

  // Prefers the sharpest clockwise turn, the greatest area, and takes the next best if that
  // segment is already on the path. Of equal areas the one with the higher index wins, as the list
  // is read from its end.
  int FindNextElement(int ACurrent, std::uint32_t AOnPath) {
    FCandidates.clear();
    for (int candidate : Connections(ACurrent))
      FCandidates.emplace_back(TriangularArea(FEnds[ACurrent], FEnds[candidate]), candidate);
    std::stable_sort(FCandidates.begin(), FCandidates.end(),
                     [](const auto& A, const auto& B) { return CompareValue(A.first, B.first) < 0; });
    for (auto it = FCandidates.rbegin(); it != FCandidates.rend(); ++it)
      if (FStates[it->second].Mark != AOnPath) return it->second;
    return -1;
  }

  void FollowPath(int AStart, std::vector<int>& APath) {
    APath.clear();
    // One mark for the whole path. No other walk may call NewMarks while the path is followed, or
    // the members already on it would no longer be recognised.
    const std::uint32_t onPath = NewMarks();
    for (int current = AStart; current >= 0 && FStates[current].Mark != onPath;
         current = FindNextElement(current, onPath)) {
      FStates[current].Mark = onPath;
      APath.push_back(current);
    }
  }

  void OrientPathSegments(const std::vector<int>& APath) {
    // Turns neighbours so that they meet last end to first. For the first pair, A-B with C-B
    // reverses the right one, B-A with B-C the left one, and B-A with C-B both.
    for (std::size_t i = 1; i < APath.size(); ++i) {
      const int left = APath[i - 1], right = APath[i];
      if (SamePosition(FEnds[left].First, FEnds[right].First)) Reverse(left);
      if (SamePosition(FEnds[left].First, FEnds[right].Last)) {
        Reverse(right);
        if (i == 1) Reverse(left);
      }
      if (SamePosition(FEnds[left].Last, FEnds[right].Last)) Reverse(right);
    }
  }

  void ComputeAnglesInXYPlane(const std::vector<int>& APath) {
    if (APath.empty()) return;
    std::vector<const TArrangedSegment*> segments;
    for (int segment : APath) segments.push_back(&FSegments[segment]);
    // All points of the path share one origin, their mean, so that angles of different segments
    // can be compared.
    const TQvxPointRec origin = AveragePosition(segments);
    for (int segment : APath)
      for (TCrossSectionCurvePoint& point : FSegments[segment]) {
        const TQvxPointRec d = point.FPosition - origin;
        // X comes first in atan2, so the angle starts at the Y axis and grows clockwise: an offset
        // of (0, 1) gives 0 and one of (1, 0) gives 90 degrees.
        point.FAngle = NormalizeAngle(std::atan2(d.X, d.Y), 1e-12) * 180.0 / std::numbers::pi;
      }
  }

  std::size_t MinAngleSegmentIndex(const std::vector<int>& APath) const {
    if (APath.empty())
      throw Exception("Fatal error: empty segment loop found during cross section curves path unlooping algorithm");
    std::size_t best = 0;
    double minimum = FSegments[APath[0]][MinAnglePointIndex(FSegments[APath[0]])].FAngle;
    for (std::size_t i = 1; i < APath.size(); ++i) {
      const TArrangedSegment& segment = FSegments[APath[i]];
      const double candidate = segment[MinAnglePointIndex(segment)].FAngle;
      // At a joint two segments can share the smallest angle; the one with the greater average
      // wins. Between points at 10, 20 and 30 degrees (average 20) and points at 10 and 350
      // (average 180) it is the second.
      if (minimum > candidate ||
          (minimum == candidate && AverageAngle(segment) > AverageAngle(FSegments[APath[best]]))) {
        best = i;
        minimum = candidate;
      }
    }
    return best;
  }

  void CutLoopAtMinAngle(std::vector<int>& APath) {
    const std::size_t k = MinAngleSegmentIndex(APath);
    // In a ring any member may come first, so rotating keeps the neighbours together.
    std::rotate(APath.begin(), APath.begin() + static_cast<std::ptrdiff_t>(k), APath.end());
    TArrangedSegment& first = FSegments[APath[0]];
    const std::size_t b = MinAnglePointIndex(first);
    if (b == 0) return;
    // The points before the smallest angle become a segment of their own at the end of the path.
    // With b = 2 in a segment of five, points 0 and 1 go there and points 2 to 4 stay in front.
    TArrangedSegment head(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(b));
    first.erase(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(b));
    FEnds[APath[0]].First = First(first);
    FEnds.push_back(EndsOf(head));
    // May move the list's storage, after which the reference first is no longer valid; everything
    // needed from it has been read by now.
    FSegments.push_back(std::move(head));
    // The lists per segment grow together, so that the new index is valid in each. The piece
    // starts unprocessed, and Run appends it with this path.
    FStates.push_back({});
    FTopLeft.push_back(FindTopLeftPoint(FSegments.back()));
    APath.push_back(static_cast<int>(FSegments.size()) - 1);
  }

  // FEnds, FStates and FTopLeft run parallel to this list; whatever adds a segment or changes its
  // ends has to update them too.
  std::vector<TArrangedSegment> FSegments;
  int FOriginalCount = 0;
  std::vector<TSegmentEnds> FEnds;
  std::vector<int> FConnectionStart, FConnected;
  // Side by side: the chain walks ask both of each segment they pass.
  struct TState {
    std::uint32_t Mark = 0;
    bool Processed = false;
  };
  std::vector<TState> FStates;
  std::uint32_t FEpoch = 0;
  std::vector<TQvxPointRec> FTopLeft;
  std::vector<int> FTopLeftOrder;
  int FNextTopLeft = -1;
  std::vector<std::pair<double, int>> FCandidates;
};

void UnloopGroup(TCrossSectionCurveSegmentGroup& AGroup) {
  if (AGroup.FSegments.empty()) return;
  std::vector<TArrangedSegment>& segments = AGroup.FSegments;
  // Segments that close on themselves are dropped for good, along with empty ones and single
  // points. A group may end up without segments here, which the unlooper accepts.
  segments.erase(std::remove_if(segments.begin(), segments.end(), IsClosedSegment), segments.end());
  TGroupUnlooper unlooper(std::move(segments));
  AGroup.FSegments = unlooper.Run();
}

TMatrix4d PlaneToXYPlaneMatrix(const TVector4d& APlane) {
  const double length = std::sqrt(APlane[0] * APlane[0] + APlane[1] * APlane[1] + APlane[2] * APlane[2]);
  // A plane without a normal gives no frame: its points stay where they are.
  if (!(length > 0) || !std::isfinite(length)) return IdentityMatrix4d;
  // The fourth component is divided as well, so that the same plane is described: (0, 0, 2, 6)
  // becomes (0, 0, 1, 3).
  const TVector4d unit{APlane[0] / length, APlane[1] / length, APlane[2] / length, APlane[3] / length};
  return PlaneToPlaneMatrix(unit, TVector4d{0, 0, 1, 0});
}

void TransformGroup(TCrossSectionCurveSegmentGroup& AGroup, const TMatrix4d& AMatrix) {
  for (TArrangedSegment& segment : AGroup.FSegments)
    for (TCrossSectionCurvePoint& point : segment) {
      const TVector3d p =
          TransformPointByMatrix(TVector3d{point.FPosition.X, point.FPosition.Y, point.FPosition.Z}, AMatrix);
      point.FPosition = {p[0], p[1], p[2]};
    }
}

void ArrangeStep(std::vector<TCrossSectionCurveSegmentGroup>& AGroups) {
  // The means are taken in the original coordinates, before the groups are turned into their own
  // planes, where positions of different groups can't be compared. A group without points counts
  // as lying at the origin.
  std::vector<TQvxPointRec> means;
  means.reserve(AGroups.size());
  std::vector<std::size_t> order(AGroups.size());
  for (std::size_t i = 0; i < AGroups.size(); ++i) {
    std::vector<const TArrangedSegment*> segments;
    for (const TArrangedSegment& segment : AGroups[i].FSegments) segments.push_back(&segment);
    means.push_back(AveragePosition(segments));
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t A, std::size_t B) { return CompareZYX(means[A], means[B]) < 0; });
  std::vector<TCrossSectionCurveSegmentGroup> sorted;
  sorted.reserve(AGroups.size());
  // Moves the groups by sorted index. The sort is stable, so groups with equal means keep their
  // order.
  for (std::size_t i : order) sorted.push_back(std::move(AGroups[i]));
  AGroups = std::move(sorted);

  for (TCrossSectionCurveSegmentGroup& group : AGroups) {
    group.FPlane = OrientPlaneNormal(group.FPlane);
    TransformGroup(group, PlaneToXYPlaneMatrix(group.FPlane));
  }
  for (TCrossSectionCurveSegmentGroup& group : AGroups) UnloopGroup(group);
  for (TCrossSectionCurveSegmentGroup& group : AGroups) {
    // Rebuilt from the stored plane, which must therefore not change between the two
    // transformations, or the points wouldn't return to where they were.
    TMatrix4d inverse = PlaneToXYPlaneMatrix(group.FPlane);
    InvertMatrix4d(inverse);
    TransformGroup(group, inverse);
  }
  ComputePathDistances(AGroups);
}

}  // namespace

TVector4d OrientPlaneNormal(const TVector4d& APlane) {
  constexpr double third = 1.0 / 3.0;
  if (APlane[0] < -third || APlane[1] > third || APlane[2] < -third)
    return TVector4d{-APlane[0], -APlane[1], -APlane[2], APlane[3]};
  return APlane;
}

void ComputePathDistances(std::vector<TCrossSectionCurveSegmentGroup>& AGroups) {
  if (AGroups.empty() || AGroups[0].FSegments.empty() || AGroups[0].FSegments[0].empty()) return;
  TCrossSectionCurvePoint* previous = &AGroups[0].FSegments[0][0];
  previous->FDistance = 0;
  for (TCrossSectionCurveSegmentGroup& group : AGroups) {
    // A skipped group leaves previous alone, so the next group goes on from the distance reached
    // before it.
    if (group.FSegments.empty() || group.FSegments[0].empty()) continue;
    TCrossSectionCurvePoint& first = group.FSegments[0][0];
    // The gap between groups adds no length: if one ends at 5, the next starts at 5, and its
    // second point, 2 further on, gets 7.
    first.FDistance = previous->FDistance;
    previous = &first;
    for (TArrangedSegment& segment : group.FSegments)
      for (TCrossSectionCurvePoint& point : segment) {
        // Inside a group a jump from one segment to the next does count, with its straight length.
        // The group's first point adds 0, being its own predecessor.
        point.FDistance = previous->FDistance + TQvxPointRec::Distance(previous->FPosition, point.FPosition);
        previous = &point;
      }
  }
}

// The steps are arranged in place and independently of each other, so each has its own distances.
void ArrangeCrossSectionCurvePaths(TCrossSectionCurveData& ASteps) {
  for (std::vector<TCrossSectionCurveSegmentGroup>& groups : ASteps) ArrangeStep(groups);
}

}  // namespace qvx
