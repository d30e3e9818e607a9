/*
 * Pins down the edge cases of the numeric helpers: range bounds, signs of remainders, strict
 * comparisons, and NaN or infinite input. NormalizeAngle raises the same EZeroDivide as FloorMod
 * for NaN, whereas the clamp and truncation helpers return NaN and the closeness tests return
 * false.
 */
#include "core/MathHelpers.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace qvx;

namespace math_helpers_test {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

TEST(IsInIntegerRange, SymmetricBounds) {
  EXPECT_TRUE(IsInIntegerRange(2147483647.0));
  EXPECT_TRUE(IsInIntegerRange(-2147483647.0));
  // The value would fit a 32-bit int, but the range is symmetric and leaves out the lowest one.
  EXPECT_FALSE(IsInIntegerRange(-2147483648.0));
  // The bound applies to the value itself, not to its truncated part.
  EXPECT_FALSE(IsInIntegerRange(2147483647.5));
  EXPECT_TRUE(IsInIntegerRange(0.5));
  EXPECT_FALSE(IsInIntegerRange(NaN));
  EXPECT_FALSE(IsInIntegerRange(Inf));
  EXPECT_FALSE(IsInIntegerRange(-Inf));
}

TEST(FloorMod, RemainderTakesTheSignOfTheDivisor) {
  struct TCase {
    double A, B, Expected;
  };
  // A remainder whose sign differs from the divisor's is moved by one divisor: -1 mod 3 is -1 + 3
  // = 2, and -5.5 mod 2 is -1.5 + 2 = 0.5.
  const TCase cases[] = {
      {-1, 3, 2},
      {1, -3, -2},
      {7, 3, 1},
      {-7, -3, -1},
      {6, 3, 0},
      {-6, 3, 0},
      {5.5, 2, 1.5},
      {-5.5, 2, 0.5},
      {0, 5, 0},
      // Quotients far beyond the 32-bit range still give the exact remainder.
      {1e10 + 1, 3, 2},  // 10000000001 = 3 * 3333333333 + 2
      {-1e10, 7, 3},     // -10000000000 = 7 * -1428571429 + 3
      {1e300, 1, 0},
      {1e308, 1e-308, std::fmod(1e308, 1e-308)},  // the quotient overflows a double
  };
  for (const auto& c : cases) EXPECT_EQ(FloorMod(c.A, c.B), c.Expected) << c.A << " mod " << c.B;
  // std::fmod(-6, 3) gives -0, which compares equal to 0, so the table above can't show the
  // difference.
  EXPECT_FALSE(std::signbit(FloorMod(-6, 3)));  // a zero remainder is +0
}

TEST(FloorMod, NonFiniteArgumentsAndZeroDivisorRaiseZeroDivide) {
  // The message uses the user's settings; build the expected texts the same way.
  const auto message = [](double a, double b) {
    return Format("fmod returned an error; arguments: %.12f : %.12f ", {a, b}, UserFormatSettings());
  };
  const std::pair<double, double> cases[] = {{Inf, 1},     {1, Inf}, {NaN, 1}, {1, NaN},
                                             {-Inf, -Inf}, {1, 0},   {0, 0},   {-2.5, -0.0}};
  for (const auto& [a, b] : cases) {
    try {
      FloorMod(a, b);
      // Reports a missing exception without ending the test, so the remaining pairs still run.
      ADD_FAILURE() << a << " mod " << b;
    } catch (const EZeroDivide& e) {
      EXPECT_EQ(e.Message(), message(a, b));
    }
  }
  TFormatSettings point;
  EXPECT_EQ(Format("fmod returned an error; arguments: %.12f : %.12f ", {Inf, 1.0}, point),
            "fmod returned an error; arguments: INF : 1.000000000000 ");
}

TEST(NormalizeAngle, MapsIntoZeroToTwoPi) {
  EXPECT_DOUBLE_EQ(NormalizeAngle(-Pi / 2, 0), 3 * Pi / 2);
  // The angle is 1e-9 below a full turn, within the tolerance of 1e-6, so it snaps to 0.
  EXPECT_EQ(NormalizeAngle(2 * Pi - 1e-9, 1e-6), 0);
  EXPECT_NEAR(NormalizeAngle(2 * Pi - 1e-9, 0), 2 * Pi - 1e-9, 1e-15);  // the default tolerance is 1e-12
  EXPECT_EQ(NormalizeAngle(0, 0), 0);
  EXPECT_EQ(NormalizeAngle(2 * Pi, 0), 0);
  // 7 pi less three full turns is pi; -7 pi plus four full turns is pi too.
  EXPECT_NEAR(NormalizeAngle(7 * Pi, 0), Pi, 1e-12);
  EXPECT_NEAR(NormalizeAngle(-7 * Pi, 0), Pi, 1e-12);
  // Large accumulated angles (quotients beyond 2^31) stay in range.
  const double big = NormalizeAngle(1e12, 0);
  EXPECT_GE(big, 0);
  EXPECT_LT(big, 2 * Pi);
  // The tolerance is wide because 2 pi is rounded in a double: the tiny error is multiplied by
  // some 1.6e11 turns, which adds up to about 4e-5.
  EXPECT_NEAR(std::sin(big), std::sin(1e12), 1e-3);
  EXPECT_THROW(NormalizeAngle(NaN, 0), EZeroDivide);
}

TEST(Clamp, MaxFirstThenMin) {
  // The value 5 is first cut to the maximum 0 and then raised to the minimum 10, so the minimum
  // wins.
  EXPECT_EQ(Clamp(5, 10, 0), 10);  // a min above max yields min
  EXPECT_EQ(Clamp(5, 0, 10), 5);
  EXPECT_EQ(Clamp(-1, 0, 10), 0);
  EXPECT_EQ(Clamp(11, 0, 10), 10);
  EXPECT_EQ(Clamp(0.5, 0, 1), 0.5);
  EXPECT_EQ(Clamp(1.5, 0, 1), 1.0);
  EXPECT_TRUE(std::isnan(Clamp(NaN, 0.0, 1.0)));
  static_assert(Clamp(3, 1, 2) == 2);
}

TEST(TruncToMultiple, TruncatesTowardZero) {
  // 7.9 / 2 = 3.95 is cut to 3, and 3 * 2 = 6; the negative value mirrors this, where rounding
  // down would give -8.
  EXPECT_EQ(TruncToMultiple(7.9, 2), 6);
  EXPECT_EQ(TruncToMultiple(-7.9, 2), -6);
  EXPECT_EQ(TruncToMultiple(0.75, 0.25), 0.75);
  EXPECT_EQ(TruncToMultiple(1e30, 3), 1e30);  // beyond the 64-bit range the value stays meaningful
  // A step of 0 gives NaN and raises nothing.
  EXPECT_TRUE(std::isnan(TruncToMultiple(1, 0)));
}

TEST(IsClose, BothTestsAreStrict) {
  // The difference must be smaller than the tolerance, so even equal values fail when it is 0.
  EXPECT_FALSE(IsCloseAbsRel(0, 0, 0, 0));
  EXPECT_FALSE(IsClose(1, 1, 0));
  EXPECT_TRUE(IsClose(1, 1, 1e-12));
  // Passing one test is enough: the difference 0.5 exceeds the absolute 0.1, but the relative
  // 0.00025 is below 1e-3. With 1e-4 below, both fail.
  EXPECT_TRUE(IsCloseAbsRel(1000, 1000.5, 0.1, 1e-3));  // relative: 0.5 / 2000.5
  EXPECT_FALSE(IsCloseAbsRel(1000, 1000.5, 0.1, 1e-4));
  EXPECT_TRUE(IsCloseAbsRel(0, 0.05, 0.1, 0));
  EXPECT_FALSE(IsCloseAbsRel(0, 0.1, 0.1, 0));
  EXPECT_FALSE(IsClose(NaN, NaN, 1));
}

TEST(IntegerRange, HalfOpenAndInclusive) {
  EXPECT_TRUE(IntegerRange(3, 3).empty());
  EXPECT_TRUE(IntegerRange(5, 3).empty());  // end before start: empty
  // The end value is left out, unlike in the inclusive variant.
  EXPECT_EQ(IntegerRange(-2, 2), (std::vector<int>{-2, -1, 0, 1}));
  EXPECT_EQ(IntegerRangeInclusive(3, 3), (std::vector<int>{3}));
  EXPECT_TRUE(IntegerRangeInclusive(3, 2).empty());
  const int max = std::numeric_limits<int>::max();
  EXPECT_EQ(IntegerRangeInclusive(max - 1, max), (std::vector<int>{max - 1, max}));  // no overflow at the top
}

}  // namespace math_helpers_test
