#include "visualization/core/Canvas.h"

#include <cmath>
#include <limits>

namespace qvx {

int RoundPixel(double AValue) {
  if (std::isnan(AValue)) return 0;
  // A pixel coordinate far beyond any surface; kept well inside int so that
  // sums of two coordinates do not overflow either.
  constexpr double kLimit = 1 << 29;
  if (AValue >= kLimit) return static_cast<int>(kLimit);
  if (AValue <= -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(std::nearbyint(AValue));
}

}  // namespace qvx
