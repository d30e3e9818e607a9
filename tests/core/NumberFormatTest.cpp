/*
 * Pins down the exact texts, rounded values and exceptions of the number formatting functions, so
 * a change in rounding, exponent choice or separator shows up as a failed comparison. Expected
 * texts are written with a point where the settings are passed in or the invariant functions are
 * used. They are built from the user's own separator where the function reads the user's settings.
 * The tests share only constants and a settings helper, so they can run in any order.
 */
#include "core/NumberFormat.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qvx;

namespace number_format_test {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Default-constructed settings use a point as decimal separator, which keeps the expected texts
// independent of the machine's regional settings.
TFormatSettings PointSettings() { return TFormatSettings{}; }

// The exponent is a multiple of three and appears only when the integer part needs more than four
// digits or the value is too small. Rounding comes first: 9999.5 becomes 10000, which has five
// integer digits, and so reads 10.00E3. Small values cut their exponent towards zero, so 1.5e-7
// goes from -7 to -6 and its mantissa is 0.1500, below one.
TEST(FloatToTextDigits, EngineeringTextWithFourDigits) {
  const std::pair<double, const char*> cases[] = {
      {5, "5.000"},
      {123.456, "123.5"},
      {1234.5, "1235"},
      {12345, "12.35E3"},
      {99999, "100.0E3"},
      {-0.00012346, "-0.1235E-3"},
      {0.5, "0.5000"},
      {0.05, "0.05000"},
      {0.005, "5.000E-3"},
      {1e-201, "0.000"},
      {-1e-201, "0.000"},  // no sign below 1e-200
      {-0.0, "0.000"},
      {NaN, "N/A"},
      {-Inf, "-INF"},
      {Inf, "INF"},
      {1, "1.000"},
      {-1, "-1.000"},
      {9999.5, "10.00E3"},
      {1e6, "1.000E6"},
      {123456789, "123.5E6"},
      {0.0012345, "1.235E-3"},
      {0.00012345, "0.1235E-3"},
      {1.5e-7, "0.1500E-6"},
      {6.02214076e23, "602.2E21"},
      {4.5e22, "45.00E21"},  // scaled by the largest power of ten that is a double, and beyond
      {-7.25e-23, "-0.07250E-21"},
      {3.1e-24, "3.100E-24"},
      {1e-150, "1.000E-150"},
      {2.5e-200, "0.02500E-198"},  // the exponent's remainder takes its sign: -200 = -198 - 2
      {1.7976931348623157e308, "179.8E306"},
  };
  // The value is streamed so that a failure names its row in the table.
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToTextDigits(value, 4, PointSettings()), text) << value;
}

TEST(FloatToTextDigits, OtherDigitCountsAndSeparators) {
  const TFormatSettings point = PointSettings();
  EXPECT_EQ(FloatToTextDigits(12345, 1, point), "0.01E6");             // 10E3 would need two integer digits
  EXPECT_EQ(FloatToTextDigits(1.23456e-100, 4, point), "0.1235E-99");  // not pre-rounded below 10^-37
  EXPECT_EQ(FloatToTextDigits(123, 2, point), "0.12E3");
  EXPECT_EQ(FloatToTextDigits(12, 2, point), "12");
  // The zero after the point is not a significant digit, so two digits here take three decimals.
  EXPECT_EQ(FloatToTextDigits(0.05, 2, point), "0.050");
  EXPECT_EQ(FloatToTextDigits(3.14159265358979, 10, point), "3.141592654");
  EXPECT_EQ(FloatToTextDigits(0, 1, point), "0");
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  EXPECT_EQ(FloatToTextDigits(-0.00012346, 4, comma), "-0,1235E-3");
  EXPECT_EQ(FloatToTextDigits(0, 4, comma), "0,000");
}

// Digit counts from 1 to 37 are accepted, but zeros after the point use up the same allowance:
// 0.05 needs 37 + 1 = 38 places and fails, while 0.5 has no such zero and passes.
TEST(FloatToTextDigits, DigitCountsOutOfRangeRaiseRangeErrors) {
  EXPECT_THROW(FloatToTextDigits(1.0, 0, PointSettings()), ERangeError);
  EXPECT_THROW(FloatToTextDigits(1.0, 38, PointSettings()), ERangeError);
  EXPECT_THROW(FloatToTextDigits(0.05, 37, PointSettings()), ERangeError);  // 37 digits and a leading zero
  EXPECT_NO_THROW(FloatToTextDigits(0.5, 37, PointSettings()));
  try {
    FloatToTextDigits(1.0, 40, PointSettings());
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Range check error");
  }
}

TEST(FloatToTextDigits, DefaultUsesFourDigitsAndTheUsersSettings) {
  static_assert(DefaultSignificantDigits == 4);
  // The user's separator differs between machines, so it is read here and not written into the
  // expected texts.
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  EXPECT_EQ(FloatToTextDefault(5), "5" + separator + "000");
  EXPECT_EQ(FloatToTextDigits(0.5, 2), "0" + separator + "50");
}

// The "E" turns into "*10^" and a "#" closes the raised part. Texts without an "E", such as "N/A"
// and "-INF", pass through unchanged.
TEST(FloatToFormattedText, ExponentBecomesARaisedPowerOfTen) {
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  EXPECT_EQ(FloatToFormattedText(12345, 4), "12" + separator + "35*10^3#");
  EXPECT_EQ(FloatToFormattedText(-0.00012346, 4), "-0" + separator + "1235*10^-3#");
  EXPECT_EQ(FloatToFormattedText(0.35, 4), "0" + separator + "3500");
  EXPECT_EQ(FloatToFormattedText(NaN, 4), "N/A");
  EXPECT_EQ(FloatToFormattedText(-Inf, 4), "-INF");
  // Only the first "E" splits the text.
  EXPECT_EQ(ExponentToMarkup("1E2E3"), "1*10^2E3#");
  EXPECT_EQ(ExponentToMarkup(""), "");
}

TEST(RoundToSignificantDigits, RoundsHalfAwayAndLeavesTheRestAlone) {
  EXPECT_EQ(RoundToSignificantDigits(123.456, 4), 123.5);
  EXPECT_EQ(RoundToSignificantDigits(1234.5, 4), 1235);
  // 0.125 is exact in binary, so this is a true tie and shows that halves go up to 0.13, not to
  // the even 0.12.
  EXPECT_EQ(RoundToSignificantDigits(0.125, 2), 0.13);
  EXPECT_EQ(RoundToSignificantDigits(99999, 4), 100000);
  EXPECT_EQ(RoundToSignificantDigits(0.00012346, 4), 0.0001235);
  EXPECT_EQ(RoundToSignificantDigits(1e-100, 4), 1e-100);  // position beyond 10^-37: unchanged
  // Very large values are left alone too: six digits stay although four were asked for.
  EXPECT_EQ(RoundToSignificantDigits(1.23456e50, 4), 1.23456e50);
  EXPECT_EQ(RoundToSignificantDigits(0, 4), 0);
  // A negative value comes back as it was; rounding half away would have given -3.
  EXPECT_EQ(RoundToSignificantDigits(-2.5, 1), -2.5);
  EXPECT_TRUE(std::isnan(RoundToSignificantDigits(NaN, 4)));
  EXPECT_EQ(RoundToSignificantDigits(Inf, 4), Inf);
}

// Counts the zeros between the point and the first other digit, so 0.005 gives 2. Exact powers of
// ten are the edge cases: 0.01 gives 1 and 0.1 gives 0. Zero, NaN and the negative value give 0.
TEST(LeadingZeroCount, ZerosAfterThePoint) {
  const std::pair<double, int> cases[] = {{0.05, 1}, {0.005, 2},  {0.01, 1}, {0.09, 1},  {0.1, 0},
                                          {5, 0},    {0.0001, 3}, {0, 0},    {-0.05, 0}, {NaN, 0}};
  for (const auto& [value, zeros] : cases) EXPECT_EQ(LeadingZeroCount(value), zeros) << value;
}

TEST(NumberFormat, InvariantConversionsIgnoreTheUsersSeparators) {
  EXPECT_EQ(FloatToStrInvariant(1234.5), "1234.5");
  // The short form hides the binary error of the sum, which the 17-digit form below brings out.
  EXPECT_EQ(FloatToStrInvariant(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStrFInvariant(1234.5, ffNumber, 15, 2), "1,234.50");
  EXPECT_EQ(FloatToStrFullInvariant(0.1), "0.10000000000000001");
  EXPECT_EQ(FloatToStrFullInvariant(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FloatToStrFullInvariant(-2.5), "-2.5");
  EXPECT_EQ(FloatToStrFullInvariant(1e20), "1E0020");  // at least four exponent digits
  // 1e16 has 17 integer digits and still fits the plain form; 1e20 would need 21 and switches to
  // an exponent.
  EXPECT_EQ(FloatToStrFullInvariant(1e16), "10000000000000000");
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  EXPECT_EQ(FloatToStrFull(0.1, comma), "0,10000000000000001");
  // Seventeen significant digits identify every double, so reading the text back must give the
  // same value. The list includes the smallest positive double and the negative one of largest
  // magnitude.
  for (const double value : {0.1, 1.0 / 3, 6.02214076e23, 5e-324, -1.7976931348623157e308})
    EXPECT_EQ(StrToFloatInvariant(FloatToStrFullInvariant(value)), value);
  EXPECT_EQ(FormatInvariant("%.2f|%n", {0.125, 1234.5}), "0.13|1,234.50");
  TConstArray args{2.5};
  EXPECT_EQ(FormatInvariant("%g", args), "2.5");
}

TEST(NumberFormat, InvariantReading) {
  EXPECT_EQ(StrToFloatInvariant(" -1.5e3 "), -1500);
  try {
    // The comma is refused whatever the user's settings are, and the message quotes the text that
    // was rejected.
    StrToFloatInvariant("1,5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1,5' is not a valid floating point value");
  }
  EXPECT_EQ(StrToFloatDefInvariant("x", 3.5), 3.5);
  double value = 0;
  EXPECT_TRUE(TryStrToFloatInvariant(".25", value));
  EXPECT_EQ(value, 0.25);
  EXPECT_FALSE(TryStrToFloatInvariant("", value));
}

}  // namespace number_format_test
