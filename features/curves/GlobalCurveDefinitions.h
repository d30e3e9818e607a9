// The display names of the quantities a curve can plot besides contour-type
// results, the names of the groups in which curve dialogs and chart titles
// arrange every curve quantity, and the axes of a chart. The names are
// translated once, when RegisterCurveDefinitions runs at start-up (after the
// user-interface language is chosen), and stay until ClearCurveDefinitions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "project/ProjectDataQuantityTypes.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_AXES(X) X(XAxis) X(YAxis) X(ZAxis)
QVX_ENUM(TAxes, std::uint8_t, QVX_AXES)
#undef QVX_AXES

// The group of a curve quantity; 0 means none. The ordinals are stored with
// charts; those without a name are kept as placeholders.
// clang-format off
#define QVX_CURVE_DATA_GROUP(X)                                                                                   \
  X(cdgNone) X(cdgStep) X(cdgTime) X(cdgMultiplier) X(cdgForce) X(cdgUnused5) X(cdgUnused6) X(cdgUnused7)          \
  X(cdgUnused8) X(cdgUnused9) X(cdgDisplacement) X(cdgVelocity) X(cdgAcceleration) X(cdgStrain) X(cdgStress)       \
  X(cdgStateParameters) X(cdgUserDefinedStateParameters) X(cdgPorePressure) X(cdgFlow) X(cdgUnused19)            \
  X(cdgStructureForce) X(cdgInterfaceStress) X(cdgCalculatedResults)
// clang-format on
QVX_ENUM(TCurveDataGroup, std::uint8_t, QVX_CURVE_DATA_GROUP)
#undef QVX_CURVE_DATA_GROUP

inline constexpr std::size_t CurveDataGroupCount = EnumCount<TCurveDataGroup>();
static_assert(CurveDataGroupCount == 23);

using TProjectDataTypeNames = std::array<std::string, ProjectDataTypeCount>;
using TCurveDataGroupNames = std::array<std::string, CurveDataGroupCount>;

// The names by ordinal; every entry is empty before registration and after
// ClearCurveDefinitions. Read on the user-interface thread only.
const TProjectDataTypeNames& ProjectDataTypeNames();
const TCurveDataGroupNames& CurveDataGroupNames();
// The name of one ordinal; empty for an ordinal out of range (a chart stored by
// another version may carry one).
const std::string& ProjectDataTypeName(std::uint32_t AProjectDataType);
const std::string& CurveDataGroupName(std::uint32_t ACurveDataGroup);

// Fills both tables with the translated names (entries without a name empty).
void RegisterCurveDefinitions();
// Empties both tables (unit end).
void ClearCurveDefinitions();

}  // namespace qvx
