/*
 * Joins the short cut polylines of a structure end to end. TryMerge turns this polyline round if
 * needed so that the meeting end comes last, then appends clones of the other's points;
 * MergeStructure repeats this over the list and deletes what was merged. As clones are appended, a
 * merged polyline can be freed without harming the result.
 */
#include "model/datamodel/CrossSectionStructure.h"

#include <cmath>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

namespace cross_section_structure {

// The comparison is strict and false for NaN, so a point with a NaN coordinate meets nothing.
bool Meet(const TCSStructurePoint& A, const TCSStructurePoint& B) {
  return TQvxPointRec::Distance(A.Coord, B.Coord) < TCrossSectionStructure::MeetDistance;
}

constexpr int MergePasses = 3;

}  // namespace cross_section_structure

namespace css = cross_section_structure;

// --- points -----------------------------------------------------------------------------------

bool CutPointHolds(TContourType AType) { return IsStructureNodeContourType(AType); }

TCSStructurePoint::TCSStructurePoint() { StructureResults.fill(NAN); }

void TCSStructurePoint::Assign(const TCSStructurePoint& ACSStructurePoint) {
  Coord = ACSStructurePoint.Coord;
  StructureResults = ACSStructurePoint.StructureResults;
}

std::unique_ptr<TCSStructurePoint> TCSStructurePoint::Clone() const {
  auto point = std::make_unique<TCSStructurePoint>();
  point->Assign(*this);
  return point;
}

// --- one cut element ----------------------------------------------------------------------------

TCrossSectionStructure::TCrossSectionStructure(TStructure* AStructure, std::int32_t ANrPoints)
    : FStructure(AStructure) {
  if (ANrPoints <= 0) return;
  FCSStructurePoints.reserve(static_cast<std::size_t>(ANrPoints));
  for (std::int32_t i = 0; i < ANrPoints; ++i) FCSStructurePoints.push_back(std::make_unique<TCSStructurePoint>());
}

TCrossSectionStructure::~TCrossSectionStructure() = default;

TCSStructurePoint& TCrossSectionStructure::GetPoint(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NrPoints()) throw ERangeError("Range check error");
  return *FCSStructurePoints[static_cast<std::size_t>(AIndex)];
}

void TCrossSectionStructure::reverse() {
  const std::int32_t n = NrPoints();
  // Pointers are swapped, not points, so references taken before stay valid but stand at another
  // index. With 5 points, 0 and 4 and then 1 and 3 change places.
  for (std::int32_t i = 0; i < n / 2; ++i)
    std::swap(FCSStructurePoints[static_cast<std::size_t>(i)], FCSStructurePoints[static_cast<std::size_t>(n - 1 - i)]);
}

void TCrossSectionStructure::appendClones(const TCrossSectionStructure& ACSStructure, std::int32_t AFrom,
                                          std::int32_t ATo) {
  // Equal bounds give one point, as when a two-point polyline is appended.
  const std::int32_t step = AFrom <= ATo ? 1 : -1;
  // Clone first: ACSStructure may be this very polyline.
  std::vector<std::unique_ptr<TCSStructurePoint>> clones;
  for (std::int32_t i = AFrom; i != ATo + step; i += step) clones.push_back(ACSStructure.GetPoint(i).Clone());
  for (auto& clone : clones) FCSStructurePoints.push_back(std::move(clone));
}

bool TCrossSectionStructure::TryMerge(const TCrossSectionStructure& ACSStructure) {
  if (ACSStructure.FStructure != FStructure) return false;
  const std::int32_t n = NrPoints();
  const std::int32_t m = ACSStructure.NrPoints();
  // A polyline without points has no end to meet.
  if (n == 0 || m == 0) return false;
  const TCSStructurePoint& first = GetPoint(0);
  const TCSStructurePoint& last = GetPoint(n - 1);
  const TCSStructurePoint& otherFirst = ACSStructure.GetPoint(0);
  const TCSStructurePoint& otherLast = ACSStructure.GetPoint(m - 1);
  bool forward;  // the other's points run from its first (else from its last)
  if (css::Meet(last, otherFirst)) forward = true;
  else if (css::Meet(last, otherLast)) forward = false;
  else if (css::Meet(first, otherFirst)) {
    forward = true;
    reverse();
  } else if (css::Meet(first, otherLast)) {
    // Example: this one is A-B-C and the other D-A. Reversing gives C-B-A, and appending from the
    // other's second last point back to its first gives C-B-A-D.
    forward = false;
    reverse();
  } else return false;
  // The other's single point is the shared one, so there is nothing to append, but the result is
  // still a merge and the caller may delete it.
  if (m < 2) return true;
  FCSStructurePoints.reserve(static_cast<std::size_t>(n + m - 1));
  if (forward) appendClones(ACSStructure, 1, m - 1);
  else appendClones(ACSStructure, m - 2, 0);
  return true;
}

// --- the list -------------------------------------------------------------------------------

void TCrossSectionStructureList::MergeStructure(const TStructure* AStructure) {
  std::int32_t j = -1;
  for (std::int32_t i = 0; i < Count() && j < 0; ++i)
    if (Items(i)->Structure() == AStructure) j = i;
  if (j < 0) return;
  // With cuts 0-1, 1-2 and 2-3, the first pass tries 2-3 in vain and then joins 1-2; the second
  // pass joins 2-3. Running k downwards keeps the indices still to be visited valid after Delete.
  for (int pass = 0; pass < css::MergePasses; ++pass)
    for (std::int32_t k = Count() - 1; k > j; --k)
      if (Items(j)->TryMerge(*Items(k))) Delete(k);
}

}  // namespace qvx
