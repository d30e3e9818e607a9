// How a phase treats temperature (the pore-pressure state's "ThermalCalcType").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_THERMAL_CALC_TYPE(X) \
  X(iptcIgnoreTemperature) X(iptcEarthGradient) X(iptcUsePrevious) X(iptcSteadyState) X(iptcTransient)
QVX_ENUM(TThermalCalcType, std::uint8_t, QVX_THERMAL_CALC_TYPE)
#undef QVX_THERMAL_CALC_TYPE
using enum TThermalCalcType;

// The value texts, in ordinal order.
const std::vector<std::string>& ThermalCalcTypeStrings();
inline const std::string& ThermalCalcTypeString(TThermalCalcType AValue) {
  return ThermalCalcTypeStrings()[static_cast<std::size_t>(AValue)];
}

}  // namespace qvx
