// The layout of the classic material file (.MAT) that its two readers share:
// the classic material reader and the reader that turns the file into binary
// states of the material framework.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class TSystemOfUnits;

namespace classic_material_file {

// The stored "no limit" of forces.
constexpr double kUnlimitedForce = 1e15;
// Record widths of the structural blocks, and the curve counts of the 3D ones.
constexpr std::int32_t kPlateRecordWidth = 10;
constexpr std::int32_t kGeoGridRecordWidth = 6;
constexpr std::int32_t kAnchorRecordWidth = 5;
constexpr std::int32_t kPileRecordWidth = 18;
constexpr std::int32_t kPlate3DRecordWidth = 14;
constexpr std::int32_t kPlate3DCurveCount = 8;
constexpr std::int32_t kBeam3DRecordWidth = 10;
constexpr std::int32_t kBeam3DCurveCount = 3;
// A soil's stored model type is a multiple of this plus the model's number.
constexpr std::int32_t kSoilModelTypeModulo = 100;

// A stored code as an integer; 0 for a value no code can have (NaN, huge).
inline std::int32_t NearestInt(double AValue) {
  if (!(std::fabs(AValue) < 2e9)) return 0;
  return static_cast<std::int32_t>(std::lround(AValue));
}

// Equal within 1e-12, relative for values above 1.
inline bool SameValue(double A, double B) {
  constexpr double kTolerance = 1e-12;
  return std::fabs(A - B) <= std::max(kTolerance, kTolerance * std::min(std::fabs(A), std::fabs(B)));
}

// The UNITS__ block's lines (length, force, time; a full block also
// temperature, energy, power and mass) set as the presentation units of
// AUnits, inside one update; a unit the system does not know raises the
// unit's exception. Fewer than three lines change nothing.
void ApplyUnitsBlock(TSystemOfUnits& AUnits, const std::vector<std::string>& ALines);

}  // namespace classic_material_file
}  // namespace qvx
