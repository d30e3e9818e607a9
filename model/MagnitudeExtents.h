// The smallest and the largest absolute value of each kind of load or reaction
// magnitude in the model, so that arrows and symbols can be scaled. The data
// model fills them; until then all eighteen entries are 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/Enum.h"

namespace qvx {

// clang-format off
#define QVX_MAGNITUDE_TYPE(X)                                                                                   \
  X(mtPointLoad) X(mtLineLoad) X(mtAreaLoad) X(mtPrescDispl) X(mtReactionForce) X(mtWaterLoad)                   \
  X(mtBendingMomentX) X(mtBendingMomentY) X(mtBendingMomentZ)
// clang-format on
QVX_ENUM(TMagnitudeType, std::uint8_t, QVX_MAGNITUDE_TYPE)

using TMagnitudeArray = std::array<double, EnumCount<TMagnitudeType>()>;

struct TMagnitudeExtents {
  TMagnitudeArray FMinimum{};
  TMagnitudeArray FMaximum{};

  // A type outside the enumeration (cast from bad input) raises ERangeError.
  double GetMinimum(TMagnitudeType AType) const { return FMinimum[Index(AType)]; }
  void SetMinimum(TMagnitudeType AType, double AValue) { FMinimum[Index(AType)] = AValue; }
  double GetMaximum(TMagnitudeType AType) const { return FMaximum[Index(AType)]; }
  void SetMaximum(TMagnitudeType AType, double AValue) { FMaximum[Index(AType)] = AValue; }

private:
  static std::size_t Index(TMagnitudeType AType);
};

}  // namespace qvx
