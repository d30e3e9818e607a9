/*
 * Handles the polygons and point chains left by cutting soil elements: triangulating, reversing,
 * subdividing, copying and ordering them. A polygon's layout is known by its point count alone,
 * with separate cases for 6, 9 and 11 points, so the points must be complete and in layout order
 * before triangles, corners or a reversal are asked for. Polygons own their points, while soil
 * elements are only pointed to. Subdivision interpolates model and local positions together, then
 * lets the element correct the local ones.
 */
#include "features/sections/CrossSectionSoilElem.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "core/DoubleList.h"
#include "features/sections/UnitDirection.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace cross_section_soil_elem {

using TTriangle = std::array<int, 3>;

// {0, 3, 5} cuts off corner 0 at the middles of its two sides; corners 1 and 2 follow, and {3, 4,
// 5} fills the middle.
constexpr std::array<TTriangle, 4> Triangles6{{{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}}};
// Four triangles cut off the corners; four more fan out from centre 8 over the inner quadrilateral
// 4, 5, 6, 7.
constexpr std::array<TTriangle, 8> Triangles9{
    {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6}, {8, 7, 4}, {8, 4, 5}, {8, 5, 6}, {8, 6, 7}}};
// A pure fan round centre 10 with two triangles per side: side 0 to 1 gives 0-5 and 5-1.
constexpr std::array<TTriangle, 10> Triangles11{{{0, 5, 10},
                                                 {5, 1, 10},
                                                 {1, 6, 10},
                                                 {6, 2, 10},
                                                 {2, 7, 10},
                                                 {7, 3, 10},
                                                 {3, 8, 10},
                                                 {8, 4, 10},
                                                 {4, 9, 10},
                                                 {9, 0, 10}}};

// The triangle table of a point count; empty for a count without one.
constexpr std::span<const TTriangle> TrianglesOf(int ANrPoints) {
  switch (ANrPoints) {
    case 6: return Triangles6;
    case 9: return Triangles9;
    case 11: return Triangles11;
    default: return {};
  }
}

// The exchanges that turn a polygon round, in order.
using TExchange = std::pair<int, int>;
// Corners then read 0, 2, 1, so slot 3 needs the middle of side 2 to 0, the old point 5. Point 4
// lies between corners 1 and 2 either way and stays.
constexpr std::array<TExchange, 2> Reverse6{{{1, 2}, {3, 5}}};
constexpr std::array<TExchange, 3> Reverse9{{{1, 3}, {4, 7}, {5, 6}}};
// Corners then read 4, 3, 2, 1, 0, so point 0 changes here, while the smaller layouts keep it.
// Mid-side point 9 still joins the first and last corners and stays, as does centre 10.
constexpr std::array<TExchange, 4> Reverse11{{{6, 7}, {1, 3}, {5, 8}, {0, 4}}};

constexpr std::span<const TExchange> ReversalOf(int ANrPoints) {
  switch (ANrPoints) {
    case 6: return Reverse6;
    case 9: return Reverse9;
    case 11: return Reverse11;
    default: return {};
  }
}

[[noreturn]] void RaiseArgumentOutOfRange() { throw EArgumentException("Argument out of range"); }

template <class T>
int Compare(T A, T B) {
  return A < B ? -1 : (B < A ? 1 : 0);
}

}  // namespace cross_section_soil_elem

namespace csse = cross_section_soil_elem;

// --- points ---------------------------------------------------------------------------------

std::unique_ptr<TCrossSectionSoilElemPoint> TCrossSectionSoilElemPoint::Clone() const {
  auto clone = std::make_unique<TCrossSectionSoilElemPoint>(FSoilElem, FCoord);
  clone->FLocalPos = FLocalPos;
  clone->FValues = FValues;
  return clone;
}

double TCrossSectionSoilElemPoint::GetValue(int AIndex) const {
  if (AIndex < 0 || AIndex >= ValueCount()) csse::RaiseArgumentOutOfRange();
  return FValues[static_cast<std::size_t>(AIndex)];
}

// Growing one slot at a time leaves no unwritten gaps: with three values, index 2 overwrites,
// index 3 appends and index 4 raises.
void TCrossSectionSoilElemPoint::SetValue(int AIndex, double AValue) {
  if (AIndex < 0) csse::RaiseArgumentOutOfRange();
  if (AIndex > ValueCount())
    throw EArgumentException("Soil element point only allowed to grow by one value at a time.");
  if (AIndex == ValueCount()) {
    // Room for the six slots a cross section fills at once.
    if (FValues.empty()) FValues.reserve(6);
    FValues.push_back(AValue);
  } else {
    FValues[static_cast<std::size_t>(AIndex)] = AValue;
  }
}

bool TCrossSectionSoilElemPointList::ContainsPoint(double AXi, double AEta, double AZeta) const {
  for (const TCrossSectionSoilElemPoint* p : *this) {
    const TQvxPointRec& local = p->LocalPos();
    // The tolerance holds per axis, not for the distance between the points.
    if (std::fabs(local.X - AXi) <= 1e-12 && std::fabs(local.Y - AEta) <= 1e-12 && std::fabs(local.Z - AZeta) <= 1e-12)
      return true;
  }
  return false;
}

// --- polygons -------------------------------------------------------------------------------

void TCrossSectionSoilElem::AddPoint(std::unique_ptr<TCrossSectionSoilElemPoint> APoint) {
  FPoints.Add(std::move(APoint));
}

void TCrossSectionSoilElem::AddPointAtCoordinate(const TQvxPointRec& APoint) {
  TQvxPointRec local;
  if (!FSoilElem || !FSoilElem->GetPointFactors(APoint, local.X, local.Y, local.Z, true, false))
    throw Exception("Local position is invalid!");
  // Duplicates are judged by local position, so this test has to follow the element's placement of
  // the point.
  if (ContainsPoint(local.X, local.Y, local.Z)) return;
  auto point = std::make_unique<TCrossSectionSoilElemPoint>(FSoilElem, APoint);
  point->SetLocalPos(local);
  AddPoint(std::move(point));
}

void TCrossSectionSoilElem::InsertPoint(int AIndex, std::unique_ptr<TCrossSectionSoilElemPoint> APoint) {
  if (AIndex < 0 || AIndex > FPoints.Count()) lists_detail::RaiseArgumentOutOfRange();
  FPoints.Insert(AIndex, APoint.get());
  // Ownership is given up only after Insert has returned; if it throws, the unique_ptr still frees
  // the point.
  APoint.release();
}

void TCrossSectionSoilElem::DeletePoint(int AIndex) { FPoints.Delete(AIndex); }

TCrossSectionSoilElemPoint* TCrossSectionSoilElem::GetTrianglePoint(int ATriIndex, int AIndex) const {
  const auto triangles = csse::TrianglesOf(GetNrPoints());
  if (triangles.empty()) return nullptr;
  CheckIndex(ATriIndex, triangles.size());
  CheckIndex(AIndex, 3);
  return GetPoint(triangles[static_cast<std::size_t>(ATriIndex)][static_cast<std::size_t>(AIndex)]);
}

int TCrossSectionSoilElem::GetNrVisiblePoints() const {
  const int n = GetNrPoints();
  return n == 9 || n == 11 ? n - 1 : n;
}

int TCrossSectionSoilElem::GetNrCornerPoints() const {
  switch (GetNrPoints()) {
    case 6: return 3;
    case 9: return 4;
    case 11: return 5;
    default: return 0;
  }
}

int TCrossSectionSoilElem::GetNrTriangles() const { return static_cast<int>(csse::TrianglesOf(GetNrPoints()).size()); }

TQvxPointRec TCrossSectionSoilElem::GetNormal() const {
  return UnitDirection(TQvxPointRec::TriNormal(GetPoint(0)->Coord(), GetPoint(1)->Coord(), GetPoint(2)->Coord()));
}

void TCrossSectionSoilElem::Reverse() {
  for (const auto& [a, b] : csse::ReversalOf(GetNrPoints())) FPoints.Exchange(a, b);
}

void TCrossSectionSoilElem::SubDivideSegment(double AMeshDiag, int ANrSteps) {
  if (ANrSteps == 0) {
    if (GetNrPoints() < 2) return;
    // Without a usable mesh diagonal there is no step length to divide by.
    if (!(AMeshDiag > 0) || !std::isfinite(AMeshDiag)) return;
    // A first segment of length 2 and a mesh diagonal of 10 give 2 / 10 × 50 + 1 = 11 steps, hence
    // 9 new points in each segment.
    const double steps =
        std::nearbyint(TQvxPointRec::Distance(GetPoint(0)->Coord(), GetPoint(1)->Coord()) / AMeshDiag * 50 + 1);
    // Checked before the cast, because converting a double beyond the int range is undefined; the
    // negated test also stops NaN.
    if (!(steps <= std::numeric_limits<int>::max())) return;
    ANrSteps = static_cast<int>(steps);
  }
  // The steps count both end points of a segment, so with two or fewer there is nothing to insert.
  if (ANrSteps <= 2) return;
  // Working from the last segment back keeps the indices of the segments still to be done valid.
  // The side from the last point to point 0 is not divided.
  for (int b = GetNrPoints() - 1; b >= 1; --b) {
    const TCrossSectionSoilElemPoint* A = GetPoint(b - 1);
    const TCrossSectionSoilElemPoint* B = GetPoint(b);
    const TQvxPointRec coordA = A->Coord(), coordB = B->Coord();
    const TQvxPointRec localA = A->LocalPos(), localB = B->LocalPos();
    // Each point goes in at index b, ahead of the one before it, so descending n leaves them in
    // order from A to B. Five steps insert c = 0.75, 0.5, 0.25, which end up as 0.25, 0.5, 0.75.
    for (int n = ANrSteps - 2; n >= 1; --n) {
      const double c = static_cast<double>(n) / (ANrSteps - 1);
      auto point = std::make_unique<TCrossSectionSoilElemPoint>(FSoilElem, (1 - c) * coordA + c * coordB);
      point->SetLocalPos((1 - c) * localA + c * localB);
      InsertPoint(b, std::move(point));
    }
  }
  LocatePointsInElement(false);
}

void TCrossSectionSoilElem::LocatePointsInElement(bool AUseUpdatedMesh) {
  if (!FSoilElem || FPoints.Count() == 0 || FSoilElem->HasAffineMap(AUseUpdatedMesh)) return;
  for (TCrossSectionSoilElemPoint* point : FPoints) {
    // The element works on a copy, so a point it cannot place keeps its local position.
    TQvxPointRec local = point->LocalPos();
    if (FSoilElem->GetCutPointFactors(point->Coord(), local.X, local.Y, local.Z, AUseUpdatedMesh))
      point->SetLocalPos(local);
  }
}

std::unique_ptr<TCrossSectionSoilElem> TCrossSectionSoilElem::Clone() const {
  auto clone = std::make_unique<TCrossSectionSoilElem>(FSoilElem);
  for (const TCrossSectionSoilElemPoint* p : FPoints) clone->AddPoint(p->Clone());
  return clone;
}

// --- lists ----------------------------------------------------------------------------------

std::unique_ptr<TCrossSectionSoilElemList> TCrossSectionSoilElemList::Clone() const {
  auto clone = std::make_unique<TCrossSectionSoilElemList>();
  for (const TCrossSectionSoilElem* e : *this) clone->Add(e->Clone());
  return clone;
}

// ADirection need not have unit length: scaling it by a positive factor scales all keys alike and
// keeps the order.
void TCrossSectionSoilElemList::Sort(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection) {
  TDoubleListCom keys;
  for (TCrossSectionSoilElem* e : *this)
    if (e->NrPoints() > 0) keys.AddObject(TQvxPointRec::Dot(e->GetPoint(0)->Coord() - AOrigin, ADirection), e);
  keys.Sort();
  // Take the polygons out without freeing them, then put them back in key order;
  // those without points are left over and freed.
  std::vector<TCrossSectionSoilElem*> all = List();
  const bool owns = OwnsObjects();
  // Clear would free the polygons of an owning list while the keys still point to them, so
  // ownership is off during the call and restored before they are added back.
  SetOwnsObjects(false);
  Clear();
  SetOwnsObjects(owns);
  for (int i = 0; i < keys.Count(); ++i) Add(static_cast<TCrossSectionSoilElem*>(keys.GetObject(i)));
  // Polygons without points never got a key and are now in no list; a list that does not own its
  // polygons just drops them.
  if (owns)
    for (TCrossSectionSoilElem* e : all)
      if (e->NrPoints() == 0) lists_detail::DefaultFree<TCrossSectionSoilElem>{}(e);
}

std::vector<TSoilElem*> TCrossSectionSoilElemList::GetSoilElems() const {
  std::vector<TSoilElem*> elements;
  elements.reserve(static_cast<std::size_t>(Count()));
  // Entry i belongs to polygon i and is null where that polygon has no element.
  for (const TCrossSectionSoilElem* e : *this) elements.push_back(e->SoilElem());
  return elements;
}

// The first difference decides: within one element, (1, 5, 0) against (1, 3, 9) ties on X and
// gives 1 on Y, without reading Z.
int CompareCrossSectionSoilElemPoints(const TCrossSectionSoilElemPoint* A, const TCrossSectionSoilElemPoint* B) {
  const auto number = [](const TCrossSectionSoilElemPoint* P) {
    return P->SoilElem() ? P->SoilElem()->GlobalID().AsOneBasedIndex() : 0;
  };
  if (const int c = csse::Compare(number(A), number(B))) return c;
  if (const int c = csse::Compare(A->Coord().X, B->Coord().X)) return c;
  if (const int c = csse::Compare(A->Coord().Y, B->Coord().Y)) return c;
  return csse::Compare(A->Coord().Z, B->Coord().Z);
}

}  // namespace qvx
