/*
 * Checks how doubles and Currency values become text, from the bare digits up to the finished
 * layout. Tables pin down formats, separators and currency layouts, while random values run
 * through FloatToDecimal and are compared with ReferenceDigits, which rounds the exact expansion
 * digit by digit. The last test sends formatted doubles back through StrToFloat. Settings are
 * passed in explicitly, so the user's locale has no part in the expected texts, and fixed seeds
 * let a failing run be repeated.
 */
#include "runtime/Format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace qvx;

namespace float_to_str_f_test {

// One call of FloatToStrF with its result. Digits counts decimals for ffFixed, ffNumber and
// ffCurrency, but for ffGeneral and ffExponent it is the least number of exponent digits: 1e20
// with 4 gives 1E0020.
struct TFloatCase {
  double Value;
  TFloatFormat FloatFormat;
  int Precision;
  int Digits;
  const char* Expected;
};

const double Inf = std::numeric_limits<double>::infinity();

// The exact decimal expansion of |value| as digits of 0.ddd × 10^exponent,
// rounded half away from zero: the reference for FloatToDecimal.
std::string ReferenceDigits(double value, int precision, int decimals, int& exponent) {
  // Static and overwritten by the next call, so the text is copied out of it below.
  static char buffer[1200];
  // A double has at most 767 significant digits, so 800 decimals give its exact value and to_chars
  // itself rounds nothing. That leaves the tie decision to the code below.
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 800);
  const std::string text(buffer, res.ptr);
  const auto e = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // to_chars writes d.ddd while the result counts from 0.ddd, hence one more: 123.456 comes with
  // e+02 and gets exponent 3.
  exponent = std::stoi(text.substr(e + 1)) + 1;
  // The number of leading digits that stay, limited by the precision and by the decimals. For
  // 123.456 with precision 15 and 2 decimals it is min(15, 3 + 2) = 5. It falls to zero or below
  // when the value is smaller than one unit of the last decimal.
  const long keep = std::min<long>(precision, static_cast<long>(exponent) + decimals);
  if (keep < static_cast<long>(digits.size())) {
    // At keep 0 the first digit still decides, so 0.005 with 2 decimals rounds up to 0.01. Below 0
    // the value is under a tenth of the last decimal and can't round up, and there is no digit to
    // look at.
    const bool up = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(std::max(keep, 0L)));
    if (up) {
      // Carries through trailing nines. With 9.9999 at precision 3 the digits 999 turn to zeros,
      // no digit is left to raise, and the result becomes 1 with the exponent up from 1 to 2,
      // which is 10.
      int i = static_cast<int>(keep) - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits = "1";
        ++exponent;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) exponent = 0;
  return digits;
}

// Expected texts are those of the Delphi-compatible run-time library (checked
// with Free Pascal), except where a comment says the rule differs.
TEST(FloatToStrF, FormatsTable) {
  // Rounding works on the exact binary value, so a tie needs a value that binary holds exactly,
  // such as 0.125 or 2.5. The sign goes when the digits round to zero. When the integer part has
  // more digits than the precision, ffFixed falls back to the general form, so 123.456 at
  // precision 2 is 1.2E2.
  const TFloatCase cases[] = {
      {0, ffGeneral, 15, 2, "0"},
      {0, ffExponent, 15, 2, "0.00000000000000E+00"},
      {0, ffFixed, 15, 2, "0.00"},
      {0, ffCurrency, 15, 2, "$0.00"},
      {-1, ffExponent, 15, 2, "-1.00000000000000E+00"},
      {-1, ffCurrency, 15, 2, "($1.00)"},
      {0.125, ffGeneral, 15, 2, "0.125"},
      {0.125, ffExponent, 15, 2, "1.25000000000000E-01"},
      {0.125, ffFixed, 15, 2, "0.13"},  // exact tie: away from zero
      {0.125, ffNumber, 15, 2, "0.13"},
      {2.5, ffFixed, 15, 0, "3"},
      {0.5, ffFixed, 15, 0, "1"},
      {1.5, ffFixed, 15, 0, "2"},
      {0.015, ffFixed, 15, 2, "0.01"},  // 0.01499999999999999944... (Free Pascal: "0.02")
      {0.045, ffFixed, 15, 2, "0.04"},  // 0.04499999999999999833... (Free Pascal: "0.05")
      {1.005, ffFixed, 15, 2, "1.00"},  // (Free Pascal: "1.01")
      {123456.789, ffGeneral, 15, 2, "123456.789"},
      {123456.789, ffExponent, 15, 2, "1.23456789000000E+05"},
      {123456.789, ffFixed, 15, 2, "123456.79"},
      {123456.789, ffNumber, 15, 2, "123,456.79"},
      {123456.789, ffCurrency, 15, 2, "$123,456.79"},
      {-1234567.891, ffNumber, 15, 2, "-1,234,567.89"},
      {-1234567.891, ffCurrency, 15, 2, "($1,234,567.89)"},
      {1e15, ffGeneral, 15, 2, "1E15"},
      {999999999999999.0, ffGeneral, 15, 0, "999999999999999"},
      {1e15, ffFixed, 15, 2, "1E15"},  // more integer digits than the precision (Free Pascal writes them all)
      {1e15, ffFixed, 16, 2, "1000000000000000.00"},
      {123.456, ffFixed, 2, 2, "1.2E2"},
      {123.456, ffFixed, 3, 2, "123.00"},  // three significant digits (Free Pascal ignores the precision)
      {1e5, ffFixed, 6, 0, "100000"},
      {99.99, ffFixed, 3, 1, "100.0"},
      {1e-5, ffGeneral, 15, 0, "0.00001"},
      {1.5e-5, ffGeneral, 15, 2, "0.000015"},
      {9.99999e-6, ffGeneral, 15, 0, "9.99999E-6"},
      {0.000099999, ffGeneral, 2, 0, "0.0001"},
      {1e-6, ffFixed, 15, 2, "0.00"},
      {1e-100, ffGeneral, 15, 2, "1E-100"},
      {1e-100, ffExponent, 15, 2, "1.00000000000000E-100"},
      {5e-324, ffGeneral, 15, 0, "4.94065645841247E-324"},
      {1.7976931348623157e308, ffGeneral, 15, 0, "1.79769313486232E308"},
      {1.7976931348623157e308, ffExponent, 15, 3, "1.79769313486232E+308"},
      {1234567, ffGeneral, 3, 0, "1.23E6"},
      {1234567, ffGeneral, 6, 0, "1.23457E6"},
      {1234567, ffGeneral, 7, 0, "1234567"},
      {123.456, ffGeneral, 2, 0, "1.2E2"},
      {12.5, ffGeneral, 2, 0, "13"},
      {9.99, ffGeneral, 2, 0, "10"},
      {-1e-20, ffGeneral, 15, 0, "-1E-20"},
      {123.456, ffExponent, 4, 0, "1.235E+2"},
      {123.456, ffExponent, 4, 5, "1.235E+0002"},  // exponent digits stop at 4
      {-123.456, ffExponent, 0, 2, "-1.2E+02"},    // at least two significant digits
      {0.5, ffGeneral, 0, 0, "0.5"},
      {5, ffFixed, 1, 2, "5.00"},
      {1e20, ffGeneral, 15, 4, "1E0020"},  // Free Pascal ignores the digits of ffGeneral
      {1234.5, ffNumber, 15, 0, "1,235"},
      {1234.5, ffCurrency, 15, 0, "$1,235"},
      {0.1, ffGeneral, 17, 0, "0.10000000000000001"},
      {0.1, ffGeneral, 20, 0, "0.10000000000000001"},  // precision above 17 is 17
      {1.0 / 3, ffGeneral, 20, 0, "0.33333333333333331"},
      {-0.0, ffGeneral, 15, 0, "0"},
      {-0.0, ffFixed, 15, 2, "0.00"},
      {-0.0, ffExponent, 15, 2, "0.00000000000000E+00"},
      {-0.001, ffFixed, 15, 2, "0.00"},
      {Inf, ffGeneral, 15, 0, "INF"},
      {-Inf, ffFixed, 15, 2, "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), ffNumber, 15, 2, "NAN"},
      {-Inf, ffCurrency, 15, 2, "-INF"},
  };
  const TFormatSettings settings;
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrF(c.Value, c.FloatFormat, c.Precision, c.Digits, settings), c.Expected)
        << c.Value << " " << EnumName(c.FloatFormat) << " " << c.Precision << " " << c.Digits;
}

TEST(FloatToStr, GeneralWithFifteenDigits) {
  // 0.1 + 0.2 is 0.30000000000000004 at 17 digits; 15 digits drop that tail. Plain notation gives
  // way to an exponent above 15 integer digits.
  const std::pair<double, const char*> cases[] = {
      {0.1 + 0.2, "0.3"},
      {100, "100"},
      {1e-5, "0.00001"},
      {1.23e-5, "0.0000123"},
      {2e-5, "0.00002"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {-2.5e-10, "-2.5E-10"},
      {1.5e300, "1.5E300"},
      {1e21, "1E21"},
      {-1234.5, "-1234.5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value, TFormatSettings{}), text) << value;
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  EXPECT_EQ(FloatToStr(-1.5e-7, comma), "-1,5E-7");
  EXPECT_EQ(FloatToStr(0.25, comma), "0,25");
}

TEST(FloatToStrF, CurrencyLayouts) {
  TFormatSettings s;
  s.CurrencyString = "EUR";
  // The index is the value of NegCurrFormat, so the order of these texts is the rule under test.
  const char* negative[16] = {"(EUR1,234.50)", "-EUR1,234.50",  "EUR-1,234.50",   "EUR1,234.50-",
                              "(1,234.50EUR)", "-1,234.50EUR",  "1,234.50-EUR",   "1,234.50EUR-",
                              "-1,234.50 EUR", "-EUR 1,234.50", "1,234.50 EUR-",  "EUR 1,234.50-",
                              "EUR -1,234.50", "1,234.50- EUR", "(EUR 1,234.50)", "(1,234.50 EUR)"};
  for (int i = 0; i < 16; ++i) {
    s.NegCurrFormat = i;
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, s), negative[i]) << i;
  }
  const char* positive[4] = {"EUR1,234.50", "1,234.50EUR", "EUR 1,234.50", "1,234.50 EUR"};
  for (int i = 0; i < 4; ++i) {
    s.CurrencyFormat = i;
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, s), positive[i]) << i;
  }
  // FromScaled takes ten-thousandths, so -12345678 is -1234.5678 and 5 is 0.0005.
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(-12345678), ffNumber, 4, TFormatSettings{}), "-1,234.5678");
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(5), ffFixed, 3, TFormatSettings{}), "0.001");  // 0.0005 away from zero
}

// FloatToDecimal against the exact decimal expansion of the binary value, for
// values of every magnitude, subnormals, decimal ties (k / 2^n) and short
// decimals.
TEST(FloatToDecimal, MatchesTheExactExpansionRoundedHalfAway) {
  std::mt19937_64 random(20240301);
  std::uniform_int_distribution<int> precisionOf(1, 17), decimalsOf(0, 20), exponentOf(-20, 20);
  int mismatches = 0;
  // Compares one value with the reference. Passing 9999 decimals, or 400 for raw bit patterns,
  // leaves the precision as the sole limit, since the smallest double is near 5e-324.
  const auto check = [&](double value, int precision, int decimals) {
    int exponent = 0;
    const std::string expected = ReferenceDigits(value, precision, decimals, exponent);
    const TFloatRec rec = FloatToDecimal(value, precision, decimals);
    // A value rounded to zero has no digits whose position could differ, so its exponent is not
    // compared.
    if (rec.DigitText() != expected || (!expected.empty() && rec.Exponent != exponent)) {
      // Prints the first nine mismatches and just counts the rest, so a broadly wrong result does
      // not flood the log; the count is checked after the loop.
      if (++mismatches < 10)
        ADD_FAILURE() << std::hexfloat << value << " precision " << precision << " decimals " << decimals << ": "
                      << rec.DigitText() << "e" << rec.Exponent << " instead of " << expected << "e" << exponent;
    }
    EXPECT_EQ(rec.Negative, !expected.empty() && value < 0);
  };
  for (int i = 0; i < 4000; ++i) {
    // Shifting by 11 leaves 53 random bits, which a double holds exactly. They make a fraction
    // below 1 that is scaled by 2^-60 to 2^60.
    const double any = std::ldexp(static_cast<double>(random() >> 11), exponentOf(random) * 3 - 53);
    check(any, precisionOf(random), 9999);
    check(-any, 17, decimalsOf(random));
    // The divisor is a power of two from 1 to 2048. A quotient that is not whole ends in the
    // decimal 5, such as 5/8 = 0.625, a true tie at two decimals.
    const double tie = static_cast<double>(random() % 100000) / static_cast<double>(1u << (random() % 12));
    check(tie, precisionOf(random), 9999);
    check(tie, 17, decimalsOf(random));
    check(tie, precisionOf(random), decimalsOf(random));
    // Integer division makes the power -5 to 5. Results such as 0.015 look like ties in decimal
    // but lie just beside them in binary.
    const double shortDecimal = static_cast<double>(random() % 100000) * std::pow(10.0, exponentOf(random) / 4);
    check(shortDecimal, precisionOf(random), 9999);
    const double subnormal = std::ldexp(static_cast<double>(random() % (std::uint64_t{1} << 52)), -1074);
    if (subnormal != 0) check(subnormal, precisionOf(random), 9999);
    std::uint64_t bits = random();
    double raw = 0;
    // Random bit patterns reach exponents that the scaled values above do not; infinities and NaN
    // are left out because the reference needs digits to read.
    std::memcpy(&raw, &bits, sizeof raw);
    if (std::isfinite(raw) && raw != 0) check(raw, precisionOf(random), 400);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatToDecimal, SpecialValuesAndZero) {
  EXPECT_EQ(FloatToDecimal(Inf, 15, 2).Kind, TFloatRec::TKind::Infinite);
  EXPECT_TRUE(FloatToDecimal(-Inf, 15, 2).Negative);
  EXPECT_EQ(FloatToDecimal(std::nan(""), 15, 2).Kind, TFloatRec::TKind::NaN);
  EXPECT_TRUE(FloatToDecimal(-0.0, 15, 2).IsZero());
  EXPECT_FALSE(FloatToDecimal(-0.0, 15, 2).Negative);
  EXPECT_TRUE(FloatToDecimal(0.004, 15, 2).IsZero());
  // Rounding up from no digits leaves 1 with exponent -1, read as 0.1 × 10^-1 = 0.01.
  const TFloatRec up = FloatToDecimal(0.005, 15, 2);  // 0.005000000000000000104
  EXPECT_EQ(up.DigitText(), "1");
  EXPECT_EQ(up.Exponent, -1);
  const TFloatRec carry = FloatToDecimal(9.9999, 3, 9999);
  EXPECT_EQ(carry.DigitText(), "1");
  EXPECT_EQ(carry.Exponent, 2);
}

// Seventeen significant digits read back to the very same double.
TEST(FloatToStrF, FullPrecisionRoundTrips) {
  std::mt19937_64 random(17);
  const TFormatSettings settings;
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities have no digits to read back, and NaN would not equal itself.
    if (!std::isfinite(value)) continue;
    const std::string text = FloatToStrF(value, ffGeneral, 20, 0, settings);
    ASSERT_EQ(StrToFloat(text, settings), value) << text;
  }
}

}  // namespace float_to_str_f_test
