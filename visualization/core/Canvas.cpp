#include "visualization/core/Canvas.h"

#include <cmath>
#include <limits>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

namespace canvas {

TImageCanvasMaker& Maker() {
  static TImageCanvasMaker maker;
  return maker;
}

}  // namespace canvas

TImageCanvasMaker SetImageCanvasMaker(TImageCanvasMaker AMaker) {
  return std::exchange(canvas::Maker(), std::move(AMaker));
}

bool HasImageCanvasMaker() { return static_cast<bool>(canvas::Maker()); }

std::unique_ptr<TImageCanvas> CreateImageCanvas(int AWidth, int AHeight, TColor AFillColor) {
  if (!canvas::Maker()) throw Exception("No image canvas is available to draw texts on");
  return canvas::Maker()(AWidth, AHeight, AFillColor);
}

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
