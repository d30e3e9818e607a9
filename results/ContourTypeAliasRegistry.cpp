/*
 * Translates load contour types between masters and aliases through one dictionary per aliasing
 * mode, all held in a single process-wide state. Initialize empties that state, reads the setting
 * and copies the constant rows in; until then, and after Finalize, both lookups return their
 * argument. The setting gates only the way from master to alias, while the way back works from the
 * dictionaries alone. No call takes a lock, so filling and emptying must not overlap with lookups.
 */
#include "results/ContourTypeAliasRegistry.h"

#include <array>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace contour_type_alias_registry {

struct TAliasRow {
  std::uint16_t Master;
  std::uint16_t Prescribed;
  std::uint16_t Applied;
};

// The load quantities of structures and their two aliases, by contour-type value.
constexpr std::array<TAliasRow, 36> AliasRows{{
    {268, 664, 672}, {269, 665, 673}, {270, 666, 674}, {271, 667, 675},  // line load
    {346, 668, 676}, {347, 669, 677}, {348, 670, 678}, {349, 671, 679},  // dynamic line load
    {264, 680, 688}, {265, 681, 689}, {266, 682, 690}, {267, 683, 691},  // point load
    {342, 684, 692}, {343, 685, 693}, {344, 686, 694}, {345, 687, 695},  // dynamic point load
    {272, 696, 704}, {273, 697, 705}, {274, 698, 706}, {275, 699, 707},  // area load
    {350, 700, 708}, {351, 701, 709}, {352, 702, 710}, {353, 703, 711},  // dynamic area load
    {453, 712, 716}, {454, 713, 717}, {455, 714, 718}, {456, 715, 719},  // bending moment
    {554, 720, 724}, {555, 721, 725}, {556, 722, 726}, {557, 723, 727},  // line load at the start
    {558, 728, 732}, {559, 729, 733}, {560, 730, 734}, {561, 731, 735},  // line load at the end
}};

// Modes is indexed by the aliasing mode itself: 0 for PrescribedMode, 1 for AppliedMode.
struct TState {
  TContourTypeAliasDictionary Modes[2];
  bool NDMEnabled = false;
};

// Built on the first call, so it exists whenever it is first asked for, even during the start of
// other static objects.
TState& State() {
  static TState state;
  return state;
}

TContourType ContourType(std::uint16_t AValue) { return static_cast<TContourType>(AValue); }

}  // namespace contour_type_alias_registry

namespace ctar = contour_type_alias_registry;

void TContourTypeAliasDictionary::Add(TContourType AMaster, TContourType AAlias) {
  FAliases[AMaster] = AAlias;
  FMasterOfAliases[AAlias] = AMaster;
}

TContourType TContourTypeAliasDictionary::GetAliasFor(TContourType AContourType) const {
  const auto it = FAliases.find(AContourType);
  return it == FAliases.end() ? AContourType : it->second;
}

TContourType TContourTypeAliasDictionary::GetMasterFor(TContourType AContourType) const {
  const auto it = FMasterOfAliases.find(AContourType);
  return it == FMasterOfAliases.end() ? AContourType : it->second;
}

void TContourTypeAliasDictionary::Clear() {
  FAliases.clear();
  FMasterOfAliases.clear();
}

// Master 268 gives 664 for cltPreview and 672 for a call type outside the three tested here. An
// alias passed in is no key of FAliases and comes back unchanged.
TContourType TContourTypeAliasRegistry::GetAliasFor(TContourType AContourType, TCallType ACallType) {
  const ctar::TState& state = ctar::State();
  if (!state.NDMEnabled) return AContourType;
  const bool inputPreview = ACallType == TCallType::cltGeneratedMesh || ACallType == TCallType::cltWaterPreview ||
                            ACallType == TCallType::cltPreview;
  return state.Modes[inputPreview ? PrescribedMode : AppliedMode].GetAliasFor(AContourType);
}

// Getting the argument back means "not found", which works because no row uses one value as both
// master and alias. For 672 the prescribed dictionary returns 672, so the applied one is asked and
// gives 268.
TContourType TContourTypeAliasRegistry::GetMasterOfAliasFor(TContourType AContourType) {
  const ctar::TState& state = ctar::State();
  const TContourType master = state.Modes[PrescribedMode].GetMasterFor(AContourType);
  if (master != AContourType) return master;
  return state.Modes[AppliedMode].GetMasterFor(AContourType);
}

void TContourTypeAliasRegistry::RegisterAlias(TContourType AMaster, TContourType AAlias, std::int32_t AMode) {
  // The mode becomes an array index on the next line, so other values must stop here.
  if (AMode != PrescribedMode && AMode != AppliedMode) throw Exception(Format("Unexpected aliasing mode: %d", {AMode}));
  ctar::State().Modes[AMode].Add(AMaster, AAlias);
}

void TContourTypeAliasRegistry::Initialize() {
  // Emptying first lets a repeated start begin without leftovers.
  Finalize();
  ctar::State().NDMEnabled = GetHiddenSetting("ENABLE_NDM");
  for (const ctar::TAliasRow& row : ctar::AliasRows)
    RegisterAlias(ctar::ContourType(row.Master), ctar::ContourType(row.Prescribed), PrescribedMode);
  for (const ctar::TAliasRow& row : ctar::AliasRows)
    RegisterAlias(ctar::ContourType(row.Master), ctar::ContourType(row.Applied), AppliedMode);
}

void TContourTypeAliasRegistry::Finalize() {
  ctar::TState& state = ctar::State();
  for (TContourTypeAliasDictionary& mode : state.Modes) mode.Clear();
  state.NDMEnabled = false;
}

}  // namespace qvx
