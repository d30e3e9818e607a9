/*
 * Holds two tables of display names, one for project data types and one for curve data groups,
 * filled by RegisterCurveDefinitions from constant lists of ordinal and English text. Each text
 * passes through TranslateText at that moment, so the lookups do no translation and show the
 * language in force at registration. The lookups take a plain number and return references into
 * the tables, which live as long as the program.
 */
#include "features/curves/GlobalCurveDefinitions.h"

#include <string_view>
#include <utility>

#include "core/Translate.h"

namespace qvx {

namespace global_curve_definitions {

// Indexed by the enumeration ordinal. The arrays have a fixed size, so registering and clearing
// change the texts but never move the entries.
TProjectDataTypeNames projectDataTypeNames;
TCurveDataGroupNames curveDataGroupNames;
// The lookups return by reference, so the answer for an unknown ordinal needs an object that
// outlives the call.
const std::string emptyName;

// The English names before translation; ordinals not listed stay empty. "#" is
// part of the text (the chart replaces it by the unit).
constexpr std::pair<TProjectDataType, std::string_view> ProjectDataTypeTexts[] = {
    {TProjectDataType::pdtStep, "Step"},
    {TProjectDataType::pdtTime, "Time"},
    {TProjectDataType::pdtDynamicTime, "Dynamic time"},
    {TProjectDataType::pdtForceX, "F_X#"},
    {TProjectDataType::pdtForceY, "F_Y#"},
    {TProjectDataType::pdtForceZ, "F_Z#"},
    {TProjectDataType::pdtSumMweight, "\u03A3Mweight"},
    {TProjectDataType::pdtSumMarea, "\u03A3Marea"},
    {TProjectDataType::pdtSumMstage, "\u03A3Mstage"},
    {TProjectDataType::pdtSumMsf, "\u03A3Msf"},
    {TProjectDataType::pdtMaxPorePressure, "p_max#"},
    {TProjectDataType::pdtCSP, "CSP"},
    {TProjectDataType::pdtGlobalError, "Global error"},
};

// cdgNone and the cdgUnused placeholders are absent here, so their names stay empty.
constexpr std::pair<TCurveDataGroup, std::string_view> CurveDataGroupTexts[] = {
    {TCurveDataGroup::cdgStep, "Step"},
    {TCurveDataGroup::cdgTime, "Time"},
    {TCurveDataGroup::cdgMultiplier, "Multiplier"},
    {TCurveDataGroup::cdgForce, "Force"},
    {TCurveDataGroup::cdgDisplacement, "Displacement"},
    {TCurveDataGroup::cdgVelocity, "Velocity"},
    {TCurveDataGroup::cdgAcceleration, "Acceleration"},
    {TCurveDataGroup::cdgStrain, "Strain"},
    {TCurveDataGroup::cdgStress, "Stress"},
    {TCurveDataGroup::cdgStateParameters, "State parameters"},
    {TCurveDataGroup::cdgUserDefinedStateParameters, "User defined state parameters"},
    {TCurveDataGroup::cdgPorePressure, "Pore pressure"},
    {TCurveDataGroup::cdgFlow, "Flow"},
    {TCurveDataGroup::cdgStructureForce, "Structure force"},
    {TCurveDataGroup::cdgInterfaceStress, "Interface stress"},
    {TCurveDataGroup::cdgCalculatedResults, "Calculated results"},
};

}  // namespace global_curve_definitions

const TProjectDataTypeNames& ProjectDataTypeNames() { return global_curve_definitions::projectDataTypeNames; }
const TCurveDataGroupNames& CurveDataGroupNames() { return global_curve_definitions::curveDataGroupNames; }

// The reference points into the table: its text changes with the next registration or clearing.
// Copy it to keep it.
const std::string& ProjectDataTypeName(std::uint32_t AProjectDataType) {
  using namespace global_curve_definitions;
  // The bound is tested before the table is read, so a number from a stored chart may have any
  // value.
  return AProjectDataType < projectDataTypeNames.size() ? projectDataTypeNames[AProjectDataType] : emptyName;
}

const std::string& CurveDataGroupName(std::uint32_t ACurveDataGroup) {
  using namespace global_curve_definitions;
  // With 23 groups, 22 gives the name of cdgCalculatedResults, while 23 and above give the empty
  // name.
  return ACurveDataGroup < curveDataGroupNames.size() ? curveDataGroupNames[ACurveDataGroup] : emptyName;
}

void RegisterCurveDefinitions() {
  using namespace global_curve_definitions;
  // Starts from empty tables, so running it again, for instance after a change of language, leaves
  // nothing of the former names.
  ClearCurveDefinitions();
  for (const auto& [type, text] : ProjectDataTypeTexts)
    projectDataTypeNames[static_cast<std::size_t>(type)] = TranslateText(text);
  for (const auto& [group, text] : CurveDataGroupTexts)
    curveDataGroupNames[static_cast<std::size_t>(group)] = TranslateText(text);
}

void ClearCurveDefinitions() {
  using namespace global_curve_definitions;
  // Only the texts are emptied; references handed out earlier stay valid and read as empty.
  for (std::string& name : projectDataTypeNames) name.clear();
  for (std::string& name : curveDataGroupNames) name.clear();
}

}  // namespace qvx
