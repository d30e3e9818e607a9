// Floating-point helpers shared across the program: floored modulo, angle
// normalisation, closeness tests, clamping, rounding to a multiple and integer
// ranges.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace qvx {

// False for NaN, infinities, values above 2147483647 and below -2147483647.
bool IsInIntegerRange(double value);
// Whether the value may be truncated to a 32-bit integer (the same test).
inline bool IsTruncatableToInteger(double AValue) { return IsInIntegerRange(AValue); }

// a - q·b with q the floor of a / b: the remainder takes the sign of b. Exact
// also for quotients far beyond the integer range. Raises EZeroDivide "fmod
// returned an error; arguments: %.12f : %.12f " (in the user's settings) when an
// argument is infinite or NaN, or b is zero.
double FloorMod(double a, double b);

// The angle mapped into [0, 2π): FloorMod(angle + 2π, 2π), where a result equal
// to 2π within `tolerance` becomes 0 (a tolerance of 0 means 1e-12 relative to
// the smaller magnitude, at least 1e-12). Passes FloorMod's error on.
double NormalizeAngle(double angle, double tolerance = 0);

// The smaller of value and max, then the larger of min and that: a min above
// max yields min. A NaN value stays NaN.
template <class A, class B, class C>
constexpr std::common_type_t<A, B, C> Clamp(A value, B min, C max) {
  using T = std::common_type_t<A, B, C>;
  const T v = static_cast<T>(value), lo = static_cast<T>(min), hi = static_cast<T>(max);
  const T upper = hi < v ? hi : v;
  return lo > upper ? lo : upper;
}

// The quotient value / step truncated toward zero, times step. The truncation is
// done in double, so quotients beyond the 64-bit range stay meaningful; a zero
// step gives NaN.
double TruncToMultiple(double value, double step);

// IsCloseAbsRel(a, b, tolerance, tolerance).
bool IsClose(double a, double b, double tolerance);
// True when |a - b| < absTolerance or |a - b| / (|a| + |b|) < relTolerance (both strict).
bool IsCloseAbsRel(double a, double b, double absTolerance, double relTolerance);

// start, start+1, ..., end-1; empty when end <= start.
std::vector<int> IntegerRange(int start, int end);
// first, ..., last; empty when last < first.
std::vector<int> IntegerRangeInclusive(int first, int last);

}  // namespace qvx
