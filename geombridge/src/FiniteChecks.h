// Checks of numbers that come from callers: setters, transforms and factories
// refuse NaN and infinities before Open CASCADE sees them.
#pragma once

#include <cmath>
#include <initializer_list>

namespace qvx {

// True when every value is finite (no NaN, no infinity).
inline bool AllFinite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace qvx
