/*
 * Checks Format, which fills the percent specifiers of a text from a list of mixed arguments.
 * Tables of format, arguments and expected text cover integers, floats, argument indexes and
 * errors; further tests look at UTF-8 widths and at argument lists passed as spans. Settings are
 * handed to the calls, so the results do not depend on the user's locale. Widths count UTF-16
 * units, and the expected padding for invalid text comes from the text converters, so both must
 * count alike.
 */
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "runtime/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qvx;

namespace format_test {

// One call of Format. The C++ type of a literal picks the argument kind, so 1 and 1.0 are
// different cases, as are int and std::int64_t.
struct TFormatCase {
  const char* Format;
  TConstArray Args;
  const char* Expected;
};

// Settings as the tests fix them: ".", ",", "$" in front, negative amounts in parentheses.
TFormatSettings EnglishSettings() { return TFormatSettings{}; }

// CurrencyFormat 3 gives 3,00 EUR and NegCurrFormat 8 gives -3,00 EUR; the symbol follows a space
// in both.
TFormatSettings GermanSettings() {
  TFormatSettings s;
  s.DecimalSeparator = ",";
  s.ThousandSeparator = ".";
  s.CurrencyString = "EUR";
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  return s;
}

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Expected texts are those of the Delphi-compatible run-time library (checked
// with Free Pascal), except where a comment says the rule differs.
TEST(Format, IntegersPointersAndTexts) {
  // Precision acts before width: 7 under %5.3d becomes 007 and then gets two spaces in front. For
  // %u and %x a negative number is read at its own size, so -1 gives 8 hex digits from an int and
  // 16 from a 64-bit value. For text the precision is the most characters kept.
  const TFormatCase cases[] = {
      {"%d", {123}, "123"},
      {"%d", {-123}, "-123"},
      {"%.5d", {-12}, "-00012"},
      {"%5d", {42}, "   42"},
      {"%-5d|", {42}, "42   |"},
      {"%05d", {42}, "   42"},  // "0" is part of the width, not a flag
      {"[%3d]", {123456}, "[123456]"},
      {"%d", {std::int64_t{12345678901}}, "12345678901"},
      {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"%u", {-1}, "4294967295"},
      {"%u", {std::int64_t{-1}}, "18446744073709551615"},
      {"%x", {255}, "FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%X", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%.4x", {255}, "00FF"},
      {"%.3d", {std::int64_t{5}}, "005"},
      {"%d|%5.3d|%-6x|%.10u", {-7, 7, 255, 7}, "-7|  007|FF    |0000000007"},
      {"%p", {reinterpret_cast<void*>(0x1234)}, "0000000000001234"},
      {"%p", {nullptr}, "0000000000000000"},
      {"%s", {"abc"}, "abc"},
      {"%.2s", {"abc"}, "ab"},
      {"%5s|", {"abc"}, "  abc|"},
      {"%-5s|", {"abc"}, "abc  |"},
      {"[%8.3s]", {"abcdef"}, "[     abc]"},
      {"[%3.1s]", {"abc"}, "[  a]"},
      {"%s", {'c'}, "c"},
      {"%s", {std::string("x")}, "x"},
      {"%s", {TVarRec::FromText(TVarRecKind::vkAnsiString, "ansi")}, "ansi"},
      {"%%", {}, "%"},
      {"100%%", {}, "100%"},
      {"%D %S %X %U", {1, "a", 255, 7}, "1 a FF 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.Format, c.Args, EnglishSettings()), c.Expected) << c.Format;
}

TEST(Format, Floats) {
  // For %e and %g the precision counts significant digits, for %f, %n and %m decimals. A Currency
  // holds ten-thousandths, so 1250 is exactly 0.125, a tie that goes to 0.13. The lowest Currency
  // has 19 digits, written in full although a double stops at 17; its magnitude does not fit
  // std::int64_t, so the sign can't simply be flipped in that type.
  const TFormatCase cases[] = {
      {"%e", {1234.5678}, "1.23456780000000E+003"},  // default precision 15 (Free Pascal shows 17)
      {"%.3e", {1234.5678}, "1.23E+003"},
      {"%e", {0.0}, "0.00000000000000E+000"},
      {"%e", {-1e-300}, "-1.00000000000000E-300"},
      {"%e", {1e100}, "1.00000000000000E+100"},
      {"%8.3e|", {3.14159}, "3.14E+000|"},
      {"[%.1e]", {9.96}, "[1.0E+001]"},  // at least two significant digits
      {"[%.0e]", {0.0}, "[0.0E+000]"},
      {"%f", {1234.5678}, "1234.57"},
      {"%.0f", {2.5}, "3"},  // exact tie: away from zero
      {"%.2f", {0.125}, "0.13"},
      {"%.0f", {0.5}, "1"},
      {"%.0f", {-0.5}, "-1"},
      {"%.0f", {1.5}, "2"},
      {"%.1f", {0.25}, "0.3"},
      {"%.2f", {1.005}, "1.00"},    // 1.005 is 1.00499999999999989... (Free Pascal: "1.01")
      {"%.1f", {0.35}, "0.3"},      // 0.34999999999999997... (Free Pascal: "0.4")
      {"%.2f", {2.675}, "2.67"},    // 2.67499999999999982... (Free Pascal: "2.68")
      {"%.3f", {2.0005}, "2.001"},  // 2.00050000000000016...
      {"%.2f", {-0.001}, "0.00"},   // rounds to zero: no sign
      {"%f", {-0.0}, "0.00"},
      {"%f", {1e16}, "10000000000000000.00"},
      {"%f", {1e20}, "1E20"},  // more than 17 integer digits: general format (Free Pascal writes all digits)
      {"%.30f", {0.1}, "0.100000000000000010"},  // at most 18 decimals, 17 significant digits
      {"%-8.3f|", {3.14159}, "3.142   |"},
      {"%g", {1234.5678}, "1234.5678"},
      {"%g", {1e20}, "1E20"},
      {"%g", {0.00001}, "0.00001"},
      {"%g", {0.000001}, "1E-6"},
      {"%.4g", {1234.5678}, "1235"},
      {"%.4g", {12345.678}, "1.235E4"},
      {"%g", {1e15}, "1E15"},
      {"%g", {123456789012345.0}, "123456789012345"},
      {"%g", {0.1}, "0.1"},
      {"%g", {1.0 / 3}, "0.333333333333333"},  // default precision 15 (Free Pascal shows 17)
      {"%.17g", {0.1}, "0.10000000000000001"},
      {"%.0g", {12345.0}, "1.2E4"},
      {"%.20g", {0.1}, "0.10000000000000001"},  // precision above 17 is 17
      {"%g", {-0.0}, "0"},
      {"[%.2g]", {0.000012345}, "[0.000012]"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {1234567.891}, "1,234,568"},
      {"%n", {-1234.5}, "-1,234.50"},
      {"%n", {123.0}, "123.00"},
      {"%m", {1234.5}, "$1,234.50"},
      {"%m", {-1234.5}, "($1,234.50)"},
      {"%.0m", {1234.5}, "$1,235"},
      {"%f", {Inf}, "INF"},
      {"%e", {-Inf}, "-INF"},
      {"%g", {NaN}, "NAN"},
      {"%6n|", {Inf}, "   INF|"},
      {"%E %F %G %N %M", {1.5, 1.5, 1.5, 1.5, 1.5}, "1.50000000000000E+000 1.50 1.5 1.50 $1.50"},
      // Currency values are exact decimals.
      {"%m", {Currency::FromScaled(123400)}, "$12.34"},
      {"%f", {Currency::FromScaled(1250)}, "0.13"},
      {"%g", {Currency::FromScaled(123400)}, "12.34"},
      {"%e", {Currency::FromScaled(123400)}, "1.23400000000000E+001"},
      {"%.4f", {Currency::FromScaled(std::numeric_limits<std::int64_t>::min())}, "-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.Format, c.Args, EnglishSettings()), c.Expected) << c.Format;
}

TEST(Format, IndexesStarsAndWidths) {
  // An index sets the position and the next specifier goes on from there: %1:s %s prints items 1
  // and 2. A star takes an argument of its own before the value, so %*.*f uses 8 as width, 2 as
  // precision and then 3.14159. A text precision that would cut a character in half drops it
  // whole.
  const TFormatCase cases[] = {
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%1:s %s", {"a", "b", "c"}, "b c"},  // numbering goes on after an index
      {"%0:s %0:s", {"a"}, "a a"},
      {"%1:-5d|", {1, 2}, "2    |"},
      {"%*d", {5, 42}, "   42"},
      {"%-*d|", {5, 42}, "42   |"},
      {"%*d|", {-5, 42}, "42   |"},  // a negative width aligns left
      {"%.*f", {3, 1.23456}, "1.235"},
      {"%*.*f", {8, 2, 3.14159}, "    3.14"},
      {"%.*f", {-1, 2.0}, "2.00"},  // a negative precision means the default
      {"%.f", {2.5}, "3"},          // "." alone is precision 0
      // Widths and text precisions count characters (UTF-16 units), never split one.
      {"%.2s|", {"h\xC3\xA9llo"}, "h\xC3\xA9|"},
      {"%4s|", {"h\xC3\xA9"}, "  h\xC3\xA9|"},
      {"%.1s|", {"\xF0\x9F\x98\x80x"}, "|"},  // an emoji is two units
      {"%s", {u'\u00E9'}, "\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.Format, c.Args, EnglishSettings()), c.Expected) << c.Format;
}

// Invalid UTF-8 counts as the text converters read it: one unit per U+FFFD.
TEST(Format, WidthsAndPrecisionsCountInvalidUtf8AsTheConvertersDo) {
  // The third text is split before b because a hex escape runs on through hex digits and would
  // swallow it.
  const std::string texts[] = {
      "\xFF",      // a byte no character starts with
      "\xF0\x9F",  // a four-byte character cut short
      "a\xF5\x80\x80"
      "b",                 // a lead byte above U+10FFFF and its continuation bytes
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF0\x9F\x98\x80",  // valid: two units
  };
  for (const std::string& text : texts) {
    // The padding is worked out from the converter's own count, so the test fails when Format and
    // the converters count differently.
    const std::size_t units = Utf16Length(text);
    // Guards the subtractions below: units is unsigned, and a count above 8 would wrap to a huge
    // string length.
    ASSERT_LT(units, 8u);
    EXPECT_EQ(Format("%8s|", {text}, EnglishSettings()), std::string(8 - units, ' ') + text + "|") << text;
    EXPECT_EQ(Format("%-8s|", {text}, EnglishSettings()), text + std::string(8 - units, ' ') + "|") << text;
    EXPECT_EQ(Format("%.1s|", {text}, EnglishSettings()), TruncateToUtf16Units(text, 1) + "|") << text;
  }
  // One fixed case that does not lean on Utf16Length: the byte counts as one unit and is passed
  // through unchanged.
  EXPECT_EQ(Format("%3s|", {"\xFF"}, EnglishSettings()), "  \xFF|");
}

TEST(Format, UsesTheGivenSettingsOnly) {
  const TFormatSettings german = GermanSettings();
  EXPECT_EQ(Format("%n|%f|%e|%g|%m", {1234567.125, 2.5, 1.5, 0.25, 3.0}, german),
            "1.234.567,13|2,50|1,50000000000000E+000|0,25|3,00 EUR");
  EXPECT_EQ(Format("%m", {-3.0}, german), "-3,00 EUR");
  // Rounding comes before grouping: 999999.9996 becomes 1000000.000, which has one more digit and
  // needs a second separator.
  EXPECT_EQ(Format("%.3n", {-999999.9996}, german), "-1.000.000,000");
  TFormatSettings noGrouping = EnglishSettings();
  noGrouping.ThousandSeparator.clear();
  EXPECT_EQ(Format("%n", {1234567.0}, noGrouping), "1234567.00");
  TFormatSettings wide = EnglishSettings();
  wide.ThousandSeparator = "\xC2\xA0";  // a no-break space, as some locales group
  EXPECT_EQ(Format("%.0n", {1234567.0}, wide),
            "1\xC2\xA0"
            "234\xC2\xA0"
            "567");
  // The separator is two bytes but one unit, so the number has 5 units and the width of 10 adds 5
  // spaces.
  EXPECT_EQ(Format("%10.0n|", {1234.0}, wide),
            "     1\xC2\xA0"
            "234|");
}

TEST(Format, ArgumentListsOfEveryShape) {
  TConstArray args{1, "two", 3.0};
  EXPECT_EQ(Format("%d %s %g", args, EnglishSettings()), "1 two 3");
  // Numbering starts at the first element of the span, so the 1 in front of it in args is not
  // seen.
  EXPECT_EQ(Format("%s", std::span<const TVarRec>(args).subspan(1), EnglishSettings()), "two");
  EXPECT_EQ(Format("plain", {}, EnglishSettings()), "plain");
}

TEST(Format, RaisesConvertErrorsWithTheRunTimeMessages) {
  struct TErrorCase {
    const char* Format;
    TConstArray Args;
    const char* Message;
  };
  // There are two messages, and both quote the whole format text. A list that runs out gives the
  // first, also when a star has taken the last item, as in %*d with {5}. A malformed specifier or
  // a wrong type gives the second: %5 ends before its letter, %:d has no index, an integer is not
  // taken for %f nor a float for %d. The huge width and precision in the last two cases are
  // refused in the same way.
  const TErrorCase cases[] = {
      {"%d %d", {1}, "No argument for format '%d %d'"},
      {"%s", {}, "No argument for format '%s'"},
      {"%3:s", {"a"}, "No argument for format '%3:s'"},
      {"%*d", {5}, "No argument for format '%*d'"},
      {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
      {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
      {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
      {"%x", {1.5}, "Format '%x' invalid or incompatible with argument"},
      {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
      {"%s", {true}, "Format '%s' invalid or incompatible with argument"},
      {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {"%p", {1}, "Format '%p' invalid or incompatible with argument"},
      {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
      {"%i", {1}, "Format '%i' invalid or incompatible with argument"},
      {"abc%", {}, "Format 'abc%' invalid or incompatible with argument"},
      {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
      {"%:d", {1}, "Format '%:d' invalid or incompatible with argument"},
      {"%*d", {"5", 1}, "Format '%*d' invalid or incompatible with argument"},
      {"%99999999d", {1}, "Format '%99999999d' invalid or incompatible with argument"},
      {"%.*f", {100000000, 1.0}, "Format '%.*f' invalid or incompatible with argument"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.Format, c.Args, EnglishSettings());
      // Reached when nothing was thrown; without it a missing error would pass unnoticed.
      ADD_FAILURE() << c.Format << " did not raise";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(Format, ObjectsAndClassesAsPointers) {
  TObject object;
  const auto text = Format("%p", {&object}, EnglishSettings());
  EXPECT_EQ(text.size(), 16u);
  // Pointers are written as 16 hex digits with leading zeros, so the object's own address gives
  // the expected text.
  EXPECT_EQ(text, IntToHex(reinterpret_cast<std::uintptr_t>(&object), 16));
}

}  // namespace format_test
