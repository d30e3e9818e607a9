/*
 * Finds material sets and soil model definitions by a linear search over their list, and makes the
 * missing ones on demand. The soil and beam lists share the search and find-or-append templates,
 * which work on the number alone; model definitions are matched on library name and number
 * together. The lists own what they hold, so the pointers handed out are borrowed and end with the
 * entry. Names are stored as ANSI bytes and become UTF-8 only in the material description.
 */
#include "model/datamodel/MaterialSets.h"

#include <cmath>
#include <memory>

#include "core/Translate.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/CodePage.h"

namespace qvx {

namespace material_sets_detail {

// A porosity this close to 1 has no finite void ratio.
constexpr double kFullPorosityTolerance = 1e-10;
constexpr double kNoVoidRatio = 1e100;
constexpr std::int32_t kHighestSoilMatSetNumber = 65535;

// The cut counts bytes, not characters; a shorter or empty text is copied whole.
std::string ShortString(std::string_view AText) { return std::string(AText.substr(0, kShortStringLength)); }

template <class TList, class TItem>
TItem* FindByNumber(const TList& AList, std::int32_t AMatNum) {
  for (int i = 0; i < AList.Count(); ++i)
    if (AList[i]->No == AMatNum) return AList[i];
  return nullptr;
}

// The entry numbered AMatNum, made and appended when there is none.
template <class TList, class TItem>
TItem* FindOrAdd(TList& AList, std::int32_t AMatNum) {
  if (TItem* found = FindByNumber<TList, TItem>(AList, AMatNum)) return found;
  // The constructor may throw for a bad number; the list is still unchanged then.
  auto item = std::make_unique<TItem>(AMatNum);
  TItem* result = item.get();
  // The qualified call is needed because the list's own Add, which takes a number, hides the
  // inherited one that takes ownership.
  AList.TClassicObjectList<TItem>::Add(std::move(item));
  return result;
}

}  // namespace material_sets_detail

using namespace material_sets_detail;

TSoilMatSet::TSoilMatSet(std::int32_t ANum) : dBaseID(NoClusterSoilColor) {
  // Checked before the narrowing below, which would otherwise turn 65536 into 0.
  if (ANum < 0 || ANum > kHighestSoilMatSetNumber) throw ERangeError("Range check error");
  No = static_cast<std::uint16_t>(ANum);
}

double TSoilMatSet::InitialVoidRatio() const {
  const double n = ProLay[kPorosityPosition];
  // For example, n = 0.35 gives 0.35 / 0.65, about 0.538; the test keeps the divisor away from
  // zero.
  if (std::fabs(n - 1.0) > kFullPorosityTolerance) return n / (1.0 - n);
  return kNoVoidRatio;
}

void TSoilMatSet::SetName(std::string_view AAnsiName) { FName = ShortString(AAnsiName); }

void TBeamMatSet::SetName(std::string_view AAnsiName) { FName = ShortString(AAnsiName); }

bool TSoilMatSetListEnumerator::MoveNext() {
  // The index starts at -1, so an empty list ends at once, and two entries give positions 0 and 1
  // before false.
  if (FIndex >= FList->Count() - 1) return false;
  ++FIndex;
  return true;
}

TSoilMatSet* TSoilMatSetListEnumerator::Current() const { return FList->GetSoilMatSet(FIndex); }

TSoilMatSet* TSoilMatSetList::Get(std::int32_t AMatNum) const {
  return FindByNumber<TSoilMatSetList, TSoilMatSet>(*this, AMatNum);
}

TSoilMatSet* TSoilMatSetList::Add(std::int32_t AMatNum) {
  return FindOrAdd<TSoilMatSetList, TSoilMatSet>(*this, AMatNum);
}

std::string TSoilMatSetList::GetMatDescription(std::int32_t AMatNum) const {
  if (const TSoilMatSet* set = Get(AMatNum)) return AnsiToUtf8(set->Name());
  return TranslateText("Unknown");
}

TBeamMatSet* TBeamMatSetList::Get(std::int32_t AMatNum) const {
  return FindByNumber<TBeamMatSetList, TBeamMatSet>(*this, AMatNum);
}

TBeamMatSet* TBeamMatSetList::Add(std::int32_t AMatNum) {
  return FindOrAdd<TBeamMatSetList, TBeamMatSet>(*this, AMatNum);
}

TSoilModelDef* TSoilModelDefList::Get(const std::string& ADLLName, std::int32_t AModelID) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->No == AModelID && Items(i)->DLL == ADLLName) return Items(i);
  return nullptr;
}

TSoilModelDef* TSoilModelDefList::Add(const std::string& AModelName, std::int32_t AModelID,
                                      const std::string& ADLLName) {
  // An existing definition comes back unchanged, and AModelName is then ignored.
  if (TSoilModelDef* found = Get(ADLLName, AModelID)) return found;
  auto definition = std::make_unique<TSoilModelDef>(AModelName, ADLLName, AModelID);
  TSoilModelDef* result = definition.get();
  TClassicObjectList::Add(std::move(definition));
  return result;
}

}  // namespace qvx
