/*
 * Keeps material sets of several kinds in one list and finds them by linear scans over StrID, so a
 * set's index within its kind differs from its list position. MergeAnchorGrout works with indices
 * within a kind and looks the positions up again after each removal.
 */
#include "model/datamodel/ZirMatSets.h"

#include <cmath>
#include <numbers>

#include "core/Translate.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace zir_mat_sets {

constexpr std::uint8_t GroutBodyKind = 4;
constexpr std::uint8_t AnchorKind = 5;

}  // namespace zir_mat_sets

std::vector<double>& TArrNLMat::operator[](int AIndex) {
  if (AIndex != 1 && AIndex != 2) throw ERangeError("Range check error");
  return FRows[static_cast<std::size_t>(AIndex - 1)];
}

const std::vector<double>& TArrNLMat::operator[](int AIndex) const { return const_cast<TArrNLMat&>(*this)[AIndex]; }

std::int32_t TZirMatSetList::CountNrTypes(std::uint8_t AStrType) const {
  std::int32_t count = 0;
  for (const TZirMatData* set : *this)
    if (set->StrID == AStrType) ++count;
  return count;
}

std::int32_t TZirMatSetList::GetIndexType(std::uint8_t AStrType, std::int32_t AIndex) const {
  // AIndex drops only at sets of the wanted kind, because && skips the decrement for the others.
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Items(i)->StrID == AStrType && AIndex-- == 0) return i;
  return -1;
}

std::string TZirMatSetList::GetMatDescription(std::uint8_t AStrID, std::int32_t AMatNr) const {
  for (const TZirMatData* set : *this)
    if (set->StrID == AStrID && set->ID == AMatNr) return set->Name;
  return TranslateText("Unknown");
}

void TZirMatSetList::MergeAnchorGrout() {
  const std::int32_t a = CountNrTypes(zir_mat_sets::AnchorKind);
  const std::int32_t b = CountNrTypes(zir_mat_sets::GroutBodyKind);
  if (a == 0 || a >= b) return;
  // Runs backwards because Delete shortens the run of grout sets: with a = 2 and b = 5, grout
  // index 4 goes first, then 3. Forwards, index 4 would no longer exist after the first removal.
  for (std::int32_t index = a - 1; index >= 0; --index) {
    TZirMatData* p = Items(GetIndexType(zir_mat_sets::AnchorKind, index));
    const std::int32_t q = GetIndexType(zir_mat_sets::GroutBodyKind, b - a + index);
    const TZirMatData* grout = Items(q);
    p->B_Ex = grout->B_Ex;
    p->B_A = grout->B_A;
    p->B_Iz = grout->B_Iz;
    p->B_Iy = grout->B_Iy;
    p->B_Iyz = grout->B_Iyz;
    p->P_TTop = grout->P_TTop;
    p->P_TBottom = grout->P_TBottom;
    // Diameter of the circle with area B_A: an area of pi gives 2.
    p->D = std::sqrt(4.0 * grout->B_A / std::numbers::pi);
    // Comes last, since the list owns its sets and grout dangles from here on.
    Delete(q);
  }
}

}  // namespace qvx
