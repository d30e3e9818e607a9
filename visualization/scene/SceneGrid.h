// What the result-grid plots of the model views share: the grid index of a
// coordinate and the contour types whose direction glyph is the elongated
// displacement glyph.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "project/GlobalDataModelDefinitions.h"
#include "runtime/CheckedMath.h"

namespace qvx::scene_grid {

// The grid index of a coordinate, truncated toward zero; ERangeError when it
// does not fit 32 bits (a step far too small for the model, or none at all).
inline std::int32_t GridIndex(double ACoordinate, double AOffset, double AStep) {
  const double index = std::trunc((ACoordinate - AOffset) / AStep);
  if (!(index >= std::numeric_limits<std::int32_t>::min() && index <= std::numeric_limits<std::int32_t>::max()))
    RaiseRangeError();
  return static_cast<std::int32_t>(index);
}

inline bool InTypeRange(TContourType AType, TContourType AFirst, TContourType ALast) {
  using TOrdinal = std::underlying_type_t<TContourType>;
  return static_cast<TOrdinal>(AType) >= static_cast<TOrdinal>(AFirst) &&
         static_cast<TOrdinal>(AType) <= static_cast<TOrdinal>(ALast);
}

// Displacements, velocities and accelerations (also in g) and the summed
// phase displacements, with their components and totals.
inline bool IsDisplacementGlyphType(TContourType AType) {
  using enum TContourType;
  return InTypeRange(AType, ctUx, ctAtot) || InTypeRange(AType, ctAgx, ctAgtot) || InTypeRange(AType, ctSPUx, ctSPUtot);
}

}  // namespace qvx::scene_grid
