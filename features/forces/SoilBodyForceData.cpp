/*
 * Holds the boundary sides of a soil body and derives from them the chains, plane runs and corners
 * on which forces are gathered, then searches the finished forces for their maxima. Sides enter a
 * list that numbers them; LinkSides joins them end to end, and AddNodeSides bridges tiny gaps with
 * extra sides that need another LinkSides. Loops, runs along the links and corners read those
 * links, so they come afterwards. The 3D runs use shared nodes instead of links. Runs, loops and
 * corners point at the sides of the one side list, and side indices serve as subscripts into work
 * arrays.
 */
#include "features/forces/SoilBodyForceData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

#include "core/Translate.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/CheckedMath.h"

namespace qvx {

namespace soil_body_force_data_detail {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Nodes this close count as one where sides are linked.
constexpr double SameNodeDistance = 1e-10;
// A side ending this close to where another begins gets a gap side.
constexpr double GapDistance = 1e-5;
// Normals of one run differ by less than this (as points).
constexpr double RunNormalDistance = 0.001;

// Identity is tested first, so two null nodes count as the same and one null node never reaches
// Coord. Distinct nodes at one place, as on two sides of an interface, still match by distance.
bool IsSameNode(const TNode& A, const TNode& B) {
  if (A == B) return true;
  if (!A || !B) return false;
  return TQvxPointRec::Distance(A.Coord(), B.Coord()) < SameNodeDistance;
}

double PositiveAngle(double AAngle) { return AAngle < 0.0 ? AAngle + TwoPi : AAngle; }

// The turn from side A to its candidate successor B: π straight on, less to
// the right of the walking direction, more to the left.
double TurnAngle(const TSFSide& A, const TSFSide& B) {
  // The normal of a 2D side points to the right of its walking direction, so comparing A's normal
  // with B's reversed one yields the angle between the sides. Walking along +x, A's normal is at
  // 270 degrees. A left turn to +y gives 180 - 270 + 360 = 270 degrees, a right turn to -y gives 0
  // - 270 + 360 = 90 degrees.
  const TQvxPointRec nA = A.Normal().AsQvxPointRec();
  const TQvxPointRec nB = B.Normal().AsQvxPointRec();
  const double a1 = PositiveAngle(std::atan2(nA.Y, nA.X));
  const double a2 = PositiveAngle(std::atan2(-nB.Y, -nB.X));
  double d = a2 - a1;
  // A successor that runs straight back over A comes out near 0 and would look like the sharpest
  // right turn. Lifting it to a full turn makes it the last choice in LinkSides; the small margin
  // catches rounding around 0.
  if (d < 1e-4) d += TwoPi;
  return d;
}

// The chord between two unit vectors, which for small angles is about the angle in radians: the
// run limit of 0.001 is roughly 0.06 degrees. Opposite normals give 2, so faces back to back do
// not join.
double NormalDistance(const TSFSide& A, const TSFSide& B) {
  return TQvxPointRec::Distance(A.Normal().AsQvxPointRec(), B.Normal().AsQvxPointRec());
}

}  // namespace soil_body_force_data_detail

using namespace soil_body_force_data_detail;

// --- TSFSide ---------------------------------------------------------------------------------

TSFSide::TSFSide(std::int32_t ANodeCount) {
  const std::size_t count = ANodeCount > 0 ? static_cast<std::size_t>(ANodeCount) : 0;
  FNodes.resize(count);
  FOutSideNodes.resize(count);
  // Building the vector at its size asks of TSFForces only a default constructor; resize would
  // also require that its elements can be moved.
  FForces = std::vector<TSFForces>(count);
}

void TSFSide::checkIndex(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NodeCount()) RaiseRangeError();
}

TNode TSFSide::GetNodes(std::int32_t AIndex) const {
  checkIndex(AIndex);
  return FNodes[static_cast<std::size_t>(AIndex)];
}

TNode TSFSide::GetOutSideNodes(std::int32_t AIndex) const {
  checkIndex(AIndex);
  return FOutSideNodes[static_cast<std::size_t>(AIndex)];
}

// Returns a writable reference although the method is const, so forces can be filled in through a
// const side.
TSFForces& TSFSide::GetForces(std::int32_t AIndex) const {
  checkIndex(AIndex);
  return FForces[static_cast<std::size_t>(AIndex)];
}

void TSFSide::SetNodes(std::int32_t AIndex, const TNode& ANode) {
  checkIndex(AIndex);
  FNodes[static_cast<std::size_t>(AIndex)] = ANode;
  // The outside node follows the node by default, so a differing outside node has to be set after
  // SetNodes or it is overwritten.
  FOutSideNodes[static_cast<std::size_t>(AIndex)] = ANode;
}

void TSFSide::SetOutSideNodes(std::int32_t AIndex, const TNode& ANode) {
  checkIndex(AIndex);
  FOutSideNodes[static_cast<std::size_t>(AIndex)] = ANode;
}

// Adds the straight distances between consecutive nodes, which is the length only when the nodes
// are stored in order along the side. No node or a single node gives 0.
double TSFSide::Length() const {
  double length = 0.0;
  for (std::size_t i = 1; i < FNodes.size(); ++i)
    length += TQvxPointRec::Distance(FNodes[i - 1].Coord(), FNodes[i].Coord());
  return length;
}

// Turns the vector from first to last node a quarter clockwise: from (0,0) to (2,0) it becomes
// (0,-2), normalized (0,-1). Middle nodes have no influence. The result is recomputed into the
// side's own point at each call, so it follows changed nodes.
const TQvxPoint& TSFSide::GetNormal() const {
  const TQvxPointRec first = FirstNode().Coord();
  const TQvxPointRec last = LastNode().Coord();
  FNormal.SetPoint(last.Y - first.Y, -(last.X - first.X), 0.0);
  FNormal.Normalize();
  return FNormal;
}

// A node owns half of each segment that touches it, so the parts add up to Length. Nodes at 0, 1
// and 2 get 0.5, 1 and 0.5.
double TSFSide::PartSize(std::int32_t APart) const {
  checkIndex(APart);
  double size = 0.0;
  const TQvxPointRec here = GetNodes(APart).Coord();
  if (APart > 0) size += 0.5 * TQvxPointRec::Distance(GetNodes(APart - 1).Coord(), here);
  if (APart < NodeCount() - 1) size += 0.5 * TQvxPointRec::Distance(here, GetNodes(APart + 1).Coord());
  return size;
}

// Node and outside node move together, which keeps the pairs matched, and the normal flips because
// it comes from the end nodes. Forces and links stay as they are, so turn a side before it is
// linked and before its forces are filled in.
void TSFSide::Reverse() {
  const std::size_t count = FNodes.size();
  for (std::size_t i = 0; i < count / 2; ++i) {
    std::swap(FNodes[i], FNodes[count - 1 - i]);
    std::swap(FOutSideNodes[i], FOutSideNodes[count - 1 - i]);
  }
}

// --- TSFSideList -----------------------------------------------------------------------------

void TSFSideList::AddSide(TSFSide* ANewSide) {
  Add(ANewSide);
  // The index is the position in the list. BuildLoops and BuildStraightSides use it as a
  // subscript, so it must stay equal to that position.
  ANewSide->SetIndex(Count() - 1);
}

namespace soil_body_force_data_detail {

// The sides of a list by the x coordinate of one of their end nodes, to find
// the sides that end or begin at a point without scanning them all.
class TSideEndIndex {
public:
  // Stores positions rather than sides, so Find has to get the same list, unchanged since the
  // index was built.
  TSideEndIndex(const std::vector<TSFSide*>& ASides, bool AFirstNodes) : FFirstNodes(AFirstNodes) {
    FEntries.reserve(ASides.size());
    for (std::size_t i = 0; i < ASides.size(); ++i) FEntries.push_back({endOf(*ASides[i]).Coord().X, i});
    std::sort(FEntries.begin(), FEntries.end(),
              [](const TEntry& A, const TEntry& B) { return A.X < B.X || (A.X == B.X && A.Position < B.Position); });
  }

  // The positions, in list order, of the sides whose end node is ANode or lies
  // within the linking distance of it.
  void Find(const std::vector<TSFSide*>& ASides, const TNode& ANode, std::vector<std::size_t>& APositions) const {
    APositions.clear();
    const double x = ANode.Coord().X;
    // Nodes within the linking distance differ by no more than that distance in x, so the window
    // from x - tolerance to x + tolerance misses none. The full distance is then tested for each
    // entry in it.
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), x - SameNodeDistance,
                               [](const TEntry& A, double AValue) { return A.X < AValue; });
    for (; it != FEntries.end() && it->X <= x + SameNodeDistance; ++it)
      if (IsSameNode(endOf(*ASides[it->Position]), ANode)) APositions.push_back(it->Position);
    // The window is ordered by x, so list order is restored here. LinkSides replaces its best
    // candidate only on a strictly smaller angle, which lets the earliest side in the list win a
    // tie.
    std::sort(APositions.begin(), APositions.end());
  }

private:
  struct TEntry {
    double X;
    std::size_t Position;
  };
  TNode endOf(const TSFSide& ASide) const { return FFirstNodes ? ASide.FirstNode() : ASide.LastNode(); }

  bool FFirstNodes;
  std::vector<TEntry> FEntries;
};

}  // namespace soil_body_force_data_detail

// Where several sides meet, the successor with the smallest turn angle is taken, the sharpest turn
// to the right. Only missing links are searched for, so a repeated call completes the chains after
// sides were added.
void TSFSideList::LinkSides() {
  const std::vector<TSFSide*>& sides = List();
  const TSideEndIndex byFirstNode(sides, true);
  const TSideEndIndex byLastNode(sides, false);
  std::vector<std::size_t> candidates;
  for (TSFSide* side : sides) {
    if (!side->Next()) {
      TSFSide* best = nullptr;
      double bestAngle = 1e100;
      byFirstNode.Find(sides, side->LastNode(), candidates);
      for (const std::size_t c : candidates) {
        const double angle = TurnAngle(*side, *sides[c]);
        if (angle < bestAngle) {
          bestAngle = angle;
          best = sides[c];
        }
      }
      if (best) {
        // The candidate may already have a predecessor, which is replaced. If A and B both end
        // where C begins, both get C as successor while C keeps one predecessor. Walks along Next
        // may therefore enter a chain midway and need their own guard against revisits.
        best->SetPrevious(side);
        side->SetNext(best);
      }
    }
    // Reached with a missing predecessor when no side handled so far has chosen this one as its
    // successor. The angle is measured from the candidate to this side, so the walking direction
    // is the same as above.
    if (!side->Previous()) {
      TSFSide* best = nullptr;
      double bestAngle = 1e100;
      byLastNode.Find(sides, side->FirstNode(), candidates);
      for (const std::size_t c : candidates) {
        const double angle = TurnAngle(*sides[c], *side);
        if (angle < bestAngle) {
          bestAngle = angle;
          best = sides[c];
        }
      }
      if (best) {
        best->SetNext(side);
        side->SetPrevious(best);
      }
    }
  }
}

// --- TEQSFSideList ---------------------------------------------------------------------------

bool TEQSFSideList::ShareNodesWith(const TSFSide& ASide) const {
  // Compares nodes by identity, not by place: faces with separate nodes at the same coordinates do
  // not share them.
  for (const TSFSide* side : List())
    for (std::int32_t i = 0; i < side->NodeCount(); ++i)
      for (std::int32_t j = 0; j < ASide.NodeCount(); ++j)
        if (side->GetNodes(i) == ASide.GetNodes(j)) return true;
  return false;
}

TQvxPointRec TEQSFSideList::StartPoint() const { return Items(0)->FirstNode().Coord(); }

// The first side speaks for the whole run, whose normals are nearly alike. Like StartPoint and
// Direction, this needs a run with at least one side.
const TQvxPoint& TEQSFSideList::Normal() const { return Items(0)->Normal(); }

const TQvxPoint& TEQSFSideList::Direction() {
  const TSFSide* first = Items(0);
  const TQvxPointRec d = (first->LastNode().Coord() - first->FirstNode().Coord()).Normalized();
  FSAxis->SetPoint(d);
  return *FSAxis;
}

void TEQSFSideList::computeAxes() {
  const TQvxPointRec n = Normal().AsQvxPointRec();
  // The helper vector must not be parallel to the normal, or the cross product vanishes and has no
  // direction. Z is used unless the normal is almost Z (distance near 0) or almost -Z (distance
  // near 2); X then takes its place. For a normal along X, T becomes Y and S becomes Z.
  TQvxPointRec s = TQvxPointRec::UnitZ();
  if (TQvxPointRec::Distance(s, n) < 1e-5) s = TQvxPointRec::UnitX();
  if (TQvxPointRec::Distance(s, n) > 1.99999) s = TQvxPointRec::UnitX();
  const TQvxPointRec t = TQvxPointRec::Cross(s, n).Normalized();
  // Both axes are made anew here, so a reference from S_Axis or T_Axis lasts only until the next
  // call of either.
  FTAxis = std::make_unique<TQvxPoint>(t);
  FSAxis = std::make_unique<TQvxPoint>(TQvxPointRec::Cross(n, t).Normalized());
}

const TQvxPoint& TEQSFSideList::S_Axis() {
  computeAxes();
  return *FSAxis;
}

const TQvxPoint& TEQSFSideList::T_Axis() {
  computeAxes();
  return *FTAxis;
}

// --- TSFSideListList -------------------------------------------------------------------------

TEQSFSideList& TSFSideListList::NewList() {
  auto* run = new TEQSFSideList(false);
  Add(run);
  return *run;
}

bool TSFSideListList::AlreadyUsed(const TSFSide* ASide) const {
  for (const TEQSFSideList* run : List())
    if (run->IndexOf(const_cast<TSFSide*>(ASide)) >= 0) return true;
  return false;
}

// --- TCornerNode -----------------------------------------------------------------------------

void TCornerNode::addOutsideSoil(const TSFSide* ASide) {
  // Only real soil outside the side is recorded; a null side, another outside type or a missing
  // element adds nothing. Setting a side again does not remove the element its predecessor brought
  // in.
  if (ASide && ASide->OutSideType() == TStructureType::fsSoil && ASide->OutSideSoil())
    FSoilElemList.Add(ASide->OutSideSoil());
}

void TCornerNode::SetPreviousSide(TSFSide* AValue) {
  FPreviousSide = AValue;
  addOutsideSoil(AValue);
}

void TCornerNode::SetNextSide(TSFSide* AValue) {
  FNextSide = AValue;
  addOutsideSoil(AValue);
}

bool TCornerNode::KnowsSide(const TSoilElem* ASoilElem) const {
  // A null element counts as known, so the answer is false only for an existing element that
  // neither side brought in.
  return !ASoilElem || FSoilElemList.IndexOf(const_cast<TSoilElem*>(ASoilElem)) >= 0;
}

void TCornerNode::computeAngles() {
  // A negative FNextAngle means the angles are not computed yet. They are kept after the first
  // call, so both sides must be set before the first weight is asked for.
  if (FNextAngle >= 0.0) return;
  const TQvxPointRec here = FNode.Coord();
  const TQvxPointRec toNext = FNextSide->LastNode().Coord() - here;
  double next = std::atan2(toNext.Y, toNext.X);
  // Puts the next angle in the range above 0 up to a full turn, while the previous angle starts at
  // 0. A zero angle thus becomes a full turn, and the negative marker cannot come back.
  if (next <= 0.0) next += TwoPi;
  const TQvxPointRec toPrevious = FPreviousSide->FirstNode().Coord() - here;
  FPreviousAngle = PositiveAngle(std::atan2(toPrevious.Y, toPrevious.X));
  FNextAngle = next;
}

// Gives the share of the element's angular range that lies beyond the bisector between previous
// and next side. Angles count from the previous side: with an opening of 180 degrees the bisector
// is at 90, and an element spanning 60 to 180 degrees gets 1 - (90 - 60) / 120 = 0.75. An element
// wholly before the bisector gets 0, one wholly beyond it 1.
double TCornerNode::GetSoilWeight(std::int32_t AIndex) {
  const TSoilElem* element = FSoilElemList.Items(AIndex);
  // Without both sides the corner has no bisector: nothing lies beyond it.
  if (!FNextSide || !FPreviousSide) return 0.0;
  computeAngles();
  double a = 1e10;
  double b = -1e10;
  const TQvxPointRec here = FNode.Coord();
  for (std::int32_t i = 0; i < 3 && i < element->NodeCount(); ++i) {
    const TNode corner = element->Node(i);
    // The corner node itself has no direction from here and would add a meaningless angle to the
    // range.
    if (corner == FNode) continue;
    const TQvxPointRec d = corner.Coord() - here;
    double angle = PositiveAngle(std::atan2(d.Y, d.X)) - FPreviousAngle;
    if (angle < 0.0) angle += TwoPi;
    a = std::min(a, angle);
    b = std::max(b, angle);
  }
  double opening = FNextAngle - FPreviousAngle;
  if (opening < 0.0) opening += TwoPi;
  const double h = 0.5 * opening;
  if (b < h) return 0.0;
  if (a > h) return 1.0;
  return 1.0 - (h - a) / (b - a);
}

// --- TSFSideStructure ------------------------------------------------------------------------

void TSFSideStructure::Clear() {
  // Runs, corners and loops refer to sides in FSideList, so they are emptied before the sides
  // themselves.
  FStraightSides.Clear();
  FCornerNodeList.Clear();
  FLoopList.Clear();
  FSideList.Clear();
}

void TSFSideStructure::AddNodeSides() {
  // Fixed before gap sides are appended, so the outer loop looks at the original sides only.
  const std::int32_t count = FSideList.Count();
  // The sides without successor, in list order; the gap sides join them.
  std::vector<TSFSide*> open;
  for (TSFSide* side : FSideList.List())
    if (!side->Next()) open.push_back(side);
  for (std::int32_t i = 0; i < count; ++i) {
    const TSFSide* side = FSideList.Items(i);
    if (side->NodeCount() == 2 || side->Previous()) continue;
    const TNode first = side->FirstNode();
    for (std::size_t k = 0; k < open.size(); ++k) {
      const TNode last = open[k]->LastNode();
      // An identical node needs no bridge. Ends 4e-6 apart get a gap side, ends 2e-5 apart stay
      // open.
      if (last == first || TQvxPointRec::Distance(last.Coord(), first.Coord()) >= GapDistance) continue;
      auto gap = std::make_unique<TSFSide>(2);
      gap->SetNodes(0, last);
      gap->SetNodes(1, first);
      // With no soil outside, a gap side contributes no element to the corners at its ends.
      gap->SetOutSideSoil(nullptr);
      gap->SetOutSideType(TStructureType::fsNone);
      // The pointer is noted before the move below empties gap. Later sides can then connect to
      // the end of this gap side as well.
      open.push_back(gap.get());
      FSideList.AddSide(std::move(gap));
    }
  }
}

void TSFSideStructure::BuildLoops() {
  const std::int32_t count = FSideList.Count();
  std::vector<std::uint8_t> used(static_cast<std::size_t>(count), 0);
  std::int32_t visited = 0;
  std::int32_t searchFrom = 0;
  while (visited < count) {
    while (searchFrom < count && used[static_cast<std::size_t>(searchFrom)]) ++searchFrom;
    if (searchFrom == count) break;
    TSFSide* start = FSideList.Items(searchFrom);
    // One start side is kept per walk, not per closed loop. With an open chain 2, 0, 1 the walk
    // from side 0 covers 0 and 1, then a second one starts at side 2 and stops at once because
    // side 0 is used.
    FLoopList.Add(start);
    // The walk ends back at its start, at a side without successor (an open
    // chain) or at a side an earlier walk reached, so it always ends.
    TSFSide* side = start;
    do {
      used[static_cast<std::size_t>(side->Index())] = 1;
      ++visited;
      side = side->Next();
    } while (side && side != start && visited < count && !used[static_cast<std::size_t>(side->Index())]);
  }
}

// A run starts at a side that has no predecessor or whose predecessor has another normal, and
// follows Next while neighbouring normals agree. Each side is compared with its neighbour, so
// small differences may add up along a run.
void TSFSideStructure::BuildStraightSides() {
  // Per side the number of the last run that took it, so that a walk never
  // takes a side twice.
  std::vector<std::int32_t> takenBy(static_cast<std::size_t>(FSideList.Count()), -1);
  // The mark is the run's number, not a plain flag, so a side may belong to several runs where
  // chains merge but appears once in each. A side whose index lies outside this list is looked up
  // in the run itself.
  const auto take = [&](TEQSFSideList& ARun, TSFSide* ASide, std::int32_t ARunNumber) {
    const auto index = static_cast<std::size_t>(ASide->Index());
    if (index < takenBy.size()) {
      if (takenBy[index] == ARunNumber) return false;
      takenBy[index] = ARunNumber;
    } else if (ARun.IndexOf(ASide) >= 0) {
      return false;
    }
    ARun.Add(ASide);
    return true;
  };
  for (TSFSide* side : FSideList.List()) {
    if (side->Previous() && NormalDistance(*side, *side->Previous()) < RunNormalDistance) continue;
    const std::int32_t runNumber = FStraightSides.Count();
    TEQSFSideList& run = FStraightSides.NewList();
    take(run, side, runNumber);
    TSFSide* current = side;
    while (current->Next() && current->Next() != side &&
           NormalDistance(*current, *current->Next()) < RunNormalDistance) {
      current = current->Next();
      // Ends a walk that entered a cycle not passing through its starting side; the test on the
      // start alone would never stop it.
      if (!take(run, current, runNumber)) break;
    }
  }
}

namespace {

// Per side the other sides it shares a node with (each once, in index order),
// as offsets into one array: nodes are grouped by their number, equal numbers
// confirmed by node identity.
struct TSideAdjacency {
  std::vector<std::int32_t> Start;
  std::vector<std::int32_t> Sides;
};

TSideAdjacency sideAdjacency(const TSFSideList& ASides) {
  struct TEntry {
    std::int32_t NodeIdx;
    std::int32_t Side;
    TNode Node;
  };
  const std::int32_t count = ASides.Count();
  std::vector<TEntry> entries;
  for (std::int32_t s = 0; s < count; ++s) {
    const TSFSide* side = ASides.Items(s);
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
      const TNode node = side->GetNodes(i);
      entries.push_back({node.GetIdx(), s, node});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
    return A.NodeIdx < B.NodeIdx || (A.NodeIdx == B.NodeIdx && A.Side < B.Side);
  });
  std::vector<std::vector<std::int32_t>> neighbours(static_cast<std::size_t>(count));
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t last = first;
    while (last < entries.size() && entries[last].NodeIdx == entries[first].NodeIdx) ++last;
    for (std::size_t a = first; a < last; ++a)
      for (std::size_t b = a + 1; b < last; ++b)
        if (entries[a].Side != entries[b].Side && entries[a].Node == entries[b].Node) {
          // Recorded in both directions, once per shared node. Two six-node faces with a common
          // edge meet in three nodes and so list each other three times until the duplicates are
          // removed below.
          neighbours[static_cast<std::size_t>(entries[a].Side)].push_back(entries[b].Side);
          neighbours[static_cast<std::size_t>(entries[b].Side)].push_back(entries[a].Side);
        }
    first = last;
  }
  TSideAdjacency adjacency;
  adjacency.Start.reserve(static_cast<std::size_t>(count) + 1);
  // The neighbours of side s stand in Sides from Start[s] up to but not including Start[s + 1],
  // hence one entry more than there are sides. If side 1 touches 0 and 2, Start is 0, 1, 3, 4 and
  // Sides is 1, 0, 2, 1.
  adjacency.Start.push_back(0);
  for (std::vector<std::int32_t>& list : neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    adjacency.Sides.insert(adjacency.Sides.end(), list.begin(), list.end());
    adjacency.Start.push_back(static_cast<std::int32_t>(adjacency.Sides.size()));
  }
  return adjacency;
}

}  // namespace

// A run grows from its seed by sides of a like normal that share a node with a
// side already in it, in sweeps over the later sides in list order until a
// sweep adds none; a side's place in the run is its sweep, then its index.
// The sweep that takes a side is found as a shortest path over the node-sharing
// sides, a step to a lower index costing one sweep and a step to a higher index
// none (it is met later in the same sweep), so the runs are those of repeated
// sweeps without their cost, which grows with the square of the sides.
void TSFSideStructure::BuildStraightSides3D() {
  const std::int32_t count = FSideList.Count();
  const TSideAdjacency adjacency = sideAdjacency(FSideList);
  constexpr std::int32_t unreached = std::numeric_limits<std::int32_t>::max();
  std::vector<std::uint8_t> inRun(static_cast<std::size_t>(count), 0);
  std::vector<std::int32_t> sweep(static_cast<std::size_t>(count), unreached);
  std::vector<std::int32_t> reached;
  std::deque<std::int32_t> queue;
  for (std::int32_t s = 0; s < count; ++s) {
    if (inRun[static_cast<std::size_t>(s)]) continue;
    TSFSide* seed = FSideList.Items(s);
    const TQvxPointRec seedNormal = seed->Normal().AsQvxPointRec();
    // The normal is compared with the seed's, not with the neighbour's, so a gently curved surface
    // cannot drift into one run.
    const auto joins = [&](std::int32_t ASide) {
      return ASide > s && !inRun[static_cast<std::size_t>(ASide)] &&
             TQvxPointRec::Distance(seedNormal, FSideList.Items(ASide)->Normal().AsQvxPointRec()) <= RunNormalDistance;
    };
    reached.clear();
    sweep[static_cast<std::size_t>(s)] = 0;
    reached.push_back(s);
    queue.assign(1, s);
    while (!queue.empty()) {
      const std::int32_t from = queue.front();
      queue.pop_front();
      const std::int32_t at = sweep[static_cast<std::size_t>(from)];
      for (std::int32_t k = adjacency.Start[static_cast<std::size_t>(from)];
           k < adjacency.Start[static_cast<std::size_t>(from) + 1]; ++k) {
        const std::int32_t to = adjacency.Sides[static_cast<std::size_t>(k)];
        // With seed 0 touching 5, 5 touching 3 and 3 touching 4, the sweeps are 0 for side 5, 1
        // for side 3 (a step down) and 1 for side 4. The run becomes 0, 5, 3, 4.
        const std::int32_t cost = to < from ? 1 : 0;
        std::int32_t& known = sweep[static_cast<std::size_t>(to)];
        if (at + cost >= known || !joins(to)) continue;
        // Noted on first contact only; a later, cheaper path lowers the sweep without listing the
        // side twice.
        if (known == unreached) reached.push_back(to);
        known = at + cost;
        // Free steps go to the front and paid ones to the back, which keeps the queue ordered by
        // sweep.
        if (cost == 0) queue.push_front(to);
        else queue.push_back(to);
      }
    }
    std::sort(reached.begin(), reached.end(), [&](std::int32_t A, std::int32_t B) {
      const std::int32_t a = sweep[static_cast<std::size_t>(A)];
      const std::int32_t b = sweep[static_cast<std::size_t>(B)];
      return a < b || (a == b && A < B);
    });
    TEQSFSideList& run = FStraightSides.NewList();
    for (const std::int32_t side : reached) {
      run.Add(FSideList.Items(side));
      inRun[static_cast<std::size_t>(side)] = 1;
      // Resets just the entries this run touched, so the array is ready for the next seed without
      // being refilled in full.
      sweep[static_cast<std::size_t>(side)] = unreached;
    }
  }
}

// Makes one corner at the end of each side, so the links must be complete. At the end of an open
// chain the next side is null, and GetSoilWeight then yields 0.
void TSFSideStructure::FillCornerNodeList() {
  for (TSFSide* side : FSideList.List()) {
    auto* corner = new TCornerNode(side->LastNode());
    corner->SetNextSide(side->Next());
    corner->SetPreviousSide(side);
    FCornerNodeList.Add(corner);
  }
}

bool TSFSideStructure::CorrectList() const {
  // True when each side is linked at both ends, so an empty list passes too.
  for (const TSFSide* side : FSideList.List())
    if (!side->Previous() || !side->Next()) return false;
  return true;
}

// --- load groups -----------------------------------------------------------------------------

TStructureGroup* TEQStructureSideList::Group() const { return FStructures.Items(0)->SmallGroup(); }

TStructureType TEQStructureSideList::StructureType() const { return FStructures.Items(0)->StructureType(); }

// The length of a line structure that belongs to one node, half of each adjoining segment. Nodes
// at 0, 1 and 3 get 0.5, 1.5 and 1, together the full 3.
double TEQStructureSideList::SideLength(const TStructure& AStructure, std::int32_t ANodeIndex) {
  const TStructureNodeList& nodes = AStructure.Nodes();
  const TQvxPointRec here = nodes.Items(ANodeIndex).Coord();
  double length = 0.0;
  if (ANodeIndex > 0) length += 0.5 * TQvxPointRec::Distance(nodes.Items(ANodeIndex - 1).Coord(), here);
  if (ANodeIndex < nodes.Count() - 1) length += 0.5 * TQvxPointRec::Distance(here, nodes.Items(ANodeIndex + 1).Coord());
  return length;
}

double TEQStructureSideList::SideAvgX(const TStructure& AStructure, std::int32_t ANodeIndex) {
  return AStructure.Nodes().Items(ANodeIndex).Coord().X;
}

std::int32_t TEQStructureSideListList::Find(TStructureType AStructureType, const TStructureGroup* AGroup) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TEQStructureSideList* group = Items(i);
    // Groups are compared by pointer, so structures without a group fall together when their type
    // is the same.
    if (group->StructureType() == AStructureType && group->Group() == AGroup) return i;
  }
  return -1;
}

void TStructureInformation::Clear() {
  FLoadStructures.Clear();
  FStructuresForces.Clear();
  FEQStructureSideListList.Clear();
}

void TStructureInformation::BuildStraightSides() {
  const std::int32_t count = FLoadStructures.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    TStructure* first = FLoadStructures.Items(i);
    // The first structure of a type and group collects the later ones, so members are skipped when
    // their turn comes. A sequence A1, B1, A2 gives {A1, A2} and {B1}. Groups from an earlier call
    // are found as well, so Clear comes before a rebuild.
    if (FEQStructureSideListList.Find(first->StructureType(), first->SmallGroup()) >= 0) continue;
    auto group = std::make_unique<TEQStructureSideList>();
    group->Structures().Add(first);
    for (std::int32_t j = i + 1; j < count; ++j) {
      TStructure* other = FLoadStructures.Items(j);
      if (other->StructureType() == first->StructureType() && other->SmallGroup() == first->SmallGroup())
        group->Structures().Add(other);
    }
    FEQStructureSideListList.Add(std::move(group));
  }
}

// --- TForceData ------------------------------------------------------------------------------

const TQvxPoint& TForceData::TotalResult() {
  // Starts from gravity anew, so repeated calls do not add up. External loads and structure forces
  // are not part of this sum.
  FTotalResult.SetPoint(FGravityForce);
  FTotalResult.Add(FTotalWaterPressure);
  FTotalResult.Add(FTotalSoilStress);
  return FTotalResult;
}

TValueIdentifier TForceData::CalculateMaxSoilForce() const {
  // Gravity is the starting value, so there is a named result even without runs. Runs compete by
  // the length of their resultants, and a tie keeps the earlier entry.
  TValueIdentifier result{FGravityForce.VectorLength(), TranslateText("Gravity")};
  for (const TEQSFSideList* run : FSideStructure.StraightSides().List()) {
    if (run->WaterPressureForce().VectorLength() > result.Value)
      result = {run->WaterPressureForce().VectorLength(), TranslateText("Water pressure")};
    if (run->SoilStressForce().VectorLength() > result.Value)
      result = {run->SoilStressForce().VectorLength(), TranslateText("Soil stress")};
  }
  return result;
}

TValueIdentifier TForceData::CalculateMaxStructureForce() const {
  TValueIdentifier result;
  for (const TEQStructureSideList* group : FStructureInformation.EQStructureSideListList().List()) {
    const double value = group->EQForce().VectorLength();
    if (value > result.Value)
      result = {
          value,
          TranslateText(group->StructureType() == TStructureType::fsPrediscDispl ? "Prescribed displacement" : "Load")};
  }
  for (const TStructuresForce* force : FStructureInformation.StructuresForces().List()) {
    const double value = force->Force().VectorLength();
    // A force gathered without its structure (a caller's own) is named generically.
    if (value > result.Value)
      result = {value, force->Structure() ? StructureTypeNames()[force->Structure()->StructureType()]
                                          : TranslateText("Structure")};
  }
  return result;
}

TValueIdentifierWithNode TForceData::CalculateMaxStress() const {
  TValueIdentifierWithNode result;
  for (const TSFSide* side : FSideStructure.SideList().List())
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
      // Compares magnitudes, so suction and pressure, or tension and compression, count alike and
      // the returned value has no sign. Among equal values the first node met is reported.
      const TSFForces& forces = side->GetForces(i);
      if (std::fabs(forces.WaterLoadValue()) > result.Value)
        result = {std::fabs(forces.WaterLoadValue()), TranslateText("Water pressure"), side->GetNodes(i).ID()};
      if (std::fabs(forces.SoilStressNormalLoadValue()) > result.Value)
        result = {std::fabs(forces.SoilStressNormalLoadValue()), TranslateText("Soil stress"), side->GetNodes(i).ID()};
    }
  return result;
}

}  // namespace qvx
