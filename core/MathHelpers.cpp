#include "core/MathHelpers.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

#include <algorithm>
#include <cmath>

namespace qvx {

namespace math_helpers_detail {
constexpr double TwoPi = 6.283185307179586;
}

bool IsInIntegerRange(double value) {
  // The lower bound is deliberately -2147483647, symmetric to the upper one.
  return value <= 2147483647.0 && value >= -2147483647.0;  // false for NaN
}

double FloorMod(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b) || b == 0)
    throw EZeroDivide(Format("fmod returned an error; arguments: %.12f : %.12f ", {a, b}, UserFormatSettings()));
  // fmod is exact, also where a / b exceeds every integer type; moving its
  // remainder (which takes the sign of a) by one b gives the floored one.
  double r = std::fmod(a, b);
  if (r == 0) return 0.0;
  if ((r < 0) != (b < 0)) r += b;
  return r;
}

double NormalizeAngle(double angle, double tolerance) {
  using math_helpers_detail::TwoPi;
  const double c = FloorMod(angle + TwoPi, TwoPi);
  if (tolerance == 0) tolerance = std::max(std::min(std::fabs(c), TwoPi) * 1e-12, 1e-12);
  return std::fabs(c - TwoPi) <= tolerance ? 0.0 : c;
}

double TruncToMultiple(double value, double step) { return std::trunc(value / step) * step; }

bool IsClose(double a, double b, double tolerance) { return IsCloseAbsRel(a, b, tolerance, tolerance); }

bool IsCloseAbsRel(double a, double b, double absTolerance, double relTolerance) {
  const double difference = std::fabs(a - b);
  return difference < absTolerance || difference / (std::fabs(a) + std::fabs(b)) < relTolerance;
}

std::vector<int> IntegerRange(int start, int end) {
  std::vector<int> range;
  if (end <= start) return range;
  range.reserve(static_cast<std::size_t>(static_cast<long long>(end) - start));
  for (long long i = start; i < end; ++i) range.push_back(static_cast<int>(i));
  return range;
}

std::vector<int> IntegerRangeInclusive(int first, int last) {
  std::vector<int> range;
  if (last < first) return range;
  range.reserve(static_cast<std::size_t>(static_cast<long long>(last) - first + 1));
  for (long long i = first; i <= last; ++i) range.push_back(static_cast<int>(i));
  return range;
}

}  // namespace qvx
