#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "tests/support/TestChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace qvx;

namespace str_to_number_test {

const double Inf = std::numeric_limits<double>::infinity();

// Accepted and refused texts as the Delphi-compatible run-time library reads
// them (checked with Free Pascal), except where a comment says otherwise.
TEST(StrToFloat, AcceptanceTable) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1.5", 1.5},
      {" 1.5", 1.5},
      {"1.5 ", 1.5},
      {"\t1.5\r\n", 1.5},
      {"+1.5", 1.5},
      {"-1.5", -1.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"00012.5", 12.5},
      {"1e5", 1e5},
      {"1E-5", 1e-5},
      {"1e+5", 1e5},
      {"1.0E+0002", 100.0},
      {"INF", Inf},
      {"-INF", -Inf},
      {"+inf", Inf},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4.9e-324", 4.9e-324},
      {"1e-400", 0.0},  // below the double range: zero
      {"0.1", 0.1},
      {"1,5", std::nullopt},
      {"1,000.5", std::nullopt},  // no thousands separators
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"1.5x", std::nullopt},
      {"infinity", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},  // Free Pascal reads 0
      {".", std::nullopt},   // Free Pascal reads 0
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1 000", std::nullopt},
      {"1e 5", std::nullopt},
      {"1.5e3.2", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e400", std::nullopt},  // beyond the double range
      {"-1e400", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
      {"1d5", std::nullopt},
  };
  const TFormatSettings settings;
  for (const auto& [text, expected] : cases) {
    double value = -42;
    const bool ok = TryStrToFloat(text, value, settings);
    EXPECT_EQ(ok, expected.has_value()) << "'" << text << "'";
    if (ok && expected) {
      EXPECT_EQ(value, *expected) << "'" << text << "'";
    }
    if (!ok) {
      EXPECT_EQ(value, -42) << "a refused text leaves the value alone";
    }
  }
}

TEST(StrToFloat, SpecialValuesAndSigns) {
  double value = 0;
  ASSERT_TRUE(TryStrToFloat("NaN", value, TFormatSettings{}));
  EXPECT_TRUE(std::isnan(value));
  ASSERT_TRUE(TryStrToFloat("-0", value, TFormatSettings{}));
  EXPECT_TRUE(value == 0 && std::signbit(value));
  ASSERT_TRUE(TryStrToFloat("-1e-400", value, TFormatSettings{}));
  EXPECT_TRUE(value == 0 && std::signbit(value));
}

TEST(StrToFloat, ReadsTheSettingsDecimalSeparatorOnly) {
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  EXPECT_EQ(StrToFloat("1,5", comma), 1.5);
  EXPECT_EQ(StrToFloat("-,25e1", comma), -2.5);
  double value = 0;
  EXPECT_FALSE(TryStrToFloat("1.5", value, comma));
  EXPECT_FALSE(TryStrToFloat("1.000,5", value, comma));
  TFormatSettings multiByte;
  multiByte.DecimalSeparator = "\xD9\xAB";  // the Arabic decimal separator
  EXPECT_EQ(StrToFloat("3\xD9\xAB"
                       "25",
                       multiByte),
            3.25);
}

TEST(StrToFloat, ErrorsAndDefaults) {
  EXPECT_EQ(test::MessageRaisedBy<EConvertError>([] { StrToFloat("abc", TFormatSettings{}); }),
            "'abc' is not a valid floating point value");
  EXPECT_EQ(test::MessageRaisedBy<EConvertError>([] { StrToFloat("", TFormatSettings{}); }),
            "'' is not a valid floating point value");
  EXPECT_EQ(StrToFloatDef("zz", 7.5, TFormatSettings{}), 7.5);
  EXPECT_EQ(StrToFloatDef(" 2.25 ", 7.5, TFormatSettings{}), 2.25);
  // A very long text is read correctly, not cut.
  EXPECT_EQ(StrToFloat("0." + std::string(5000, '0') + "1e5010", TFormatSettings{}), 1e9);
}

TEST(StrToInt, AcceptanceTable) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"123", 123},
      {" 123", 123},
      {"\t5", 5},
      {"+123", 123},
      {"-123", -123},
      {"0", 0},
      {"-0", 0},
      {"00012", 12},
      {"$FF", 255},
      {"$ff", 255},
      {"0xFF", 255},
      {"0XFF", 255},
      {"x10", 16},
      {"X10", 16},
      {"-$FF", -255},
      {"+$10", 16},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$FFFFFFFF", -1},  // hexadecimal is the bit pattern
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"-$80000000", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},   // Free Pascal wraps to -2147483648
      {"-2147483649", std::nullopt},  // Free Pascal wraps
      {"$100000000", std::nullopt},   // Free Pascal wraps to 0
      {"99999999999999999999", std::nullopt},
      {"123 ", std::nullopt},  // trailing blanks are refused
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"- 1", std::nullopt},
      {"--1", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"$-10", std::nullopt},
      {"0b101", std::nullopt},
      {"&17", std::nullopt},   // Free Pascal's octal form is not the run-time's
      {"%101", std::nullopt},  // nor its binary form
  };
  for (const auto& [text, expected] : cases) {
    std::int32_t value = -42;
    const bool ok = TryStrToInt(text, value);
    EXPECT_EQ(ok, expected.has_value()) << "'" << text << "'";
    if (ok && expected) {
      EXPECT_EQ(value, *expected) << "'" << text << "'";
    }
  }
}

TEST(StrToInt64, RangeAndHexadecimal) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"$7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
      {"0x8000000000000000", std::numeric_limits<std::int64_t>::min()},
      {"-$8000000000000000", std::numeric_limits<std::int64_t>::min()},
      {"$FFFFFFFF", 4294967295},
      {"$10000000000000000", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    std::int64_t value = -42;
    const bool ok = TryStrToInt64(text, value);
    EXPECT_EQ(ok, expected.has_value()) << "'" << text << "'";
    if (ok && expected) {
      EXPECT_EQ(value, *expected) << "'" << text << "'";
    }
  }
}

TEST(StrToInt, ErrorsAndDefaults) {
  EXPECT_EQ(test::MessageRaisedBy<EConvertError>([] { StrToInt("12a"); }), "'12a' is not a valid integer value");
  EXPECT_EQ(test::MessageRaisedBy<EConvertError>([] { StrToInt64("9223372036854775808"); }),
            "'9223372036854775808' is not a valid integer value");
  EXPECT_EQ(StrToInt(" -17"), -17);
  EXPECT_EQ(StrToInt64("$10"), 16);
  EXPECT_EQ(StrToIntDef("x", 42), 42);
  EXPECT_EQ(StrToInt64Def("", -1), -1);
}

TEST(IntToStr, DecimalAndHexadecimalTexts) {
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(IntToStr(std::size_t{7}), "7");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{-1}, 4), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{255}, 0), "FF");
  EXPECT_EQ(IntToHex(255), "000000FF");
}

}  // namespace str_to_number_test
