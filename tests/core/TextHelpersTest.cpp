#include "core/TextHelpers.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Object.h"

using namespace qvx;

namespace text_helpers_test {

// U+263A WHITE SMILING FACE, U+1F600 GRINNING FACE (a surrogate pair in UTF-16).
const std::string kSmiley = "\xE2\x98\xBA";
const std::string kGrin = "\xF0\x9F\x98\x80";
const std::string kEAcute = "\xC3\xA9";

class TNamedObject : public TObject {
public:
  std::string ClassName() const override { return "TNamedObject"; }
  std::string ToString() const override { return "named object"; }
};

std::string InvalidUtf7Message(std::string_view bytes) {
  try {
    UTF7ToWide(bytes);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return "no exception";
}

}  // namespace text_helpers_test

using namespace text_helpers_test;

TEST(Utf7, EncodesAsTheStoredFilesExpect) {
  struct Case {
    std::string text, utf7;
  };
  const Case cases[] = {
      {"A+B", "A+-B"},
      {"Hi Mom -" + kSmiley + "-!", "Hi Mom -+Jjo--!"},  // "-" after a shift sequence needs the closing "-"
      {"f(x)", "f+ACg-x+ACk"},  // "x" is base64 and forces a "-"; the end of the text needs none
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "+ZeVnLIqe"},  // three units fill whole base64 characters
      {kEAcute + "+", "+AOkAKw"},                             // a "+" inside a shift sequence is encoded
      {kEAcute + " x", "+AOk x"},                             // a blank closes without "-"
      {"a~b\\c", "a+AH4-b+AFw-c"},
      {"Tab\tCR\rLF\n ',-./:?!\"#$%&*;<=>@[]^_`{|}", "Tab\tCR\rLF\n ',-./:?!\"#$%&*;<=>@[]^_`{|}"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WideToUTF7(c.text), c.utf7) << c.text;
}

TEST(Utf7, DecodesAndRefusesInvalidInput) {
  struct Case {
    std::string utf7, text;
  };
  const Case cases[] = {
      {"+AGE", "a"},       {"+-", "+"},
      {"a+AGE-b", "aab"},  {"+AGE--", "a-"},
      {"+AGE b", "a b"},   {"x+Jjo", "x" + kSmiley},
      {"+2D3eAA-", kGrin}, {"+AAAA", std::string(1, '\0')},
      {"~\\(", "~\\("},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UTF7ToWide(c.utf7), c.text) << c.utf7;
  // "++": a shift sequence with no unit; "+AGF": bits left over that are not zero;
  // bytes above 127 are never UTF-7.
  for (const std::string& bad : std::vector<std::string>{"++", "+", "a+b", "+AGF", kEAcute, "ok+AGE-\x80"})
    EXPECT_EQ(InvalidUtf7Message(bad), "Exception: Invalid UTF7") << bad;
}

TEST(Utf7, RoundTripsEveryAsciiCharacterAndSurrogatePairs) {
  std::string ascii;
  for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
  for (const std::string& text :
       std::vector<std::string>{ascii, "x" + kGrin + kGrin + "y", kSmiley + "-" + kSmiley, "a+-+b"})
    EXPECT_EQ(UTF7ToWide(WideToUTF7(text)), text);
}

TEST(StoredText, FallsBackFromUtf7ToUtf8ToAnsi) {
  EXPECT_EQ(DecodeStoredText("+AOk-t+AOk"), kEAcute + "t" + kEAcute);  // UTF-7
  EXPECT_EQ(DecodeStoredText(kEAcute), kEAcute);                       // UTF-8: the bytes above 127 fail UTF-7
  EXPECT_EQ(DecodeStoredText("\xE9t\xE9"), kEAcute + "t" + kEAcute);   // neither: Windows-1252
  EXPECT_EQ(DecodeStoredText("a+b"), "a+b");                           // not UTF-7, but plain UTF-8
  EXPECT_EQ(DecodeStoredText(""), "");
  // A text holding U+FFFD reads as ANSI.
  EXPECT_EQ(DecodeUTF8OrAnsi("\xEF\xBF\xBD"), "\xC3\xAF\xC2\xBF\xC2\xBD");
  EXPECT_EQ(DecodeUTF8OrAnsi("\x80"), "\xE2\x82\xAC");  // the euro sign of Windows-1252
}

TEST(StoredText, EncodingWithinALengthKeepsTheLongestPrefixThatFits) {
  struct Case {
    std::string text;
    int limit;
    std::string expected;
  };
  const Case cases[] = {
      {"abc(", 4, "abc"},                                                      // "abc+ACg" takes 7 bytes
      {"abc(", 7, "abc+ACg"}, {"abcdef", 4, "abcd"},        {kEAcute, 3, ""},  // "+AOk" takes 4
      {"a" + kGrin, 3, "a"},  {"a" + kGrin, 9, "a+2D3eAA"}, {"", 5, ""},      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WideToUTF7WithinLength(c.text, c.limit), c.expected) << c.text << c.limit;
  // The limit counts characters and encoded bytes alike: UTF-8 of "hé" is 3 bytes.
  auto utf8 = [](std::string_view s) { return std::string(s); };
  EXPECT_EQ(EncodeWithinLength("h" + kEAcute + "llo", 3, utf8), "h" + kEAcute);
  EXPECT_EQ(EncodeWithinLength("h" + kEAcute + "llo", 2, utf8), "h");
  EXPECT_EQ(EncodeWithinLength(kGrin, 4, utf8), kGrin);  // two units, four bytes
  EXPECT_EQ(EncodeWithinLength(kGrin, 3, utf8), "");
}

TEST(ValueTexts, EachKindHasItsText) {
  TNamedObject object;
  ClassInfo classInfo("TSomething", nullptr);
  struct Case {
    TVarRec value;
    std::string text;
  };
  const Case cases[] = {
      {42, "42"},
      {std::int64_t{-9000000000}, "-9000000000"},
      {true, "True"},
      {false, "False"},
      {'A', "A"},
      {'\xE9', kEAcute},  // an 8-bit character is read in the ANSI code page
      {u'\u20AC', "\xE2\x82\xAC"},
      {0.1, "0.1"},
      {1e20, "1E20"},
      {"text", "text"},
      {TVarRec::FromText(TVarRecKind::vkAnsiString, "ansi"), "ansi"},
      {TVarRec::FromText(TVarRecKind::vkPChar, "whole text"), "whole text"},
      {reinterpret_cast<const void*>(std::uintptr_t{0xDEADBEEF}), "Pointer(00000000DEADBEEF)"},
      {TVarRec::FromInterface(reinterpret_cast<const void*>(std::uintptr_t{0x10})), "Interface(0000000000000010)"},
      {&object, "named object"},
      {static_cast<TObject*>(nullptr), "nil"},
      {&classInfo, "TSomething"},
  };
  for (const auto& c : cases) EXPECT_EQ(VarRecToString(c.value), c.text) << EnumName(c.value.VType());
  // Currency follows the user's settings.
  EXPECT_EQ(VarRecToString(Currency::FromScaled(125000)), "12" + UserFormatSettings().DecimalSeparator + "5");
  EXPECT_EQ(ValueToText(7), "7");
  EXPECT_EQ(ValueToText(std::string("seven")), "seven");
}

TEST(ValueTexts, Joining) {
  EXPECT_EQ(JoinVarRecs(",", {"", "a", "", "b"}), "a,,b");
  EXPECT_EQ(JoinVarRecs(",", {"", ""}), "");
  EXPECT_EQ(JoinVarRecs("", {1, "x", true}), "1xTrue");
  const TConstArray values{1, true, 2.5, "x"};
  EXPECT_EQ(ArrayToWStr(values, ", "), "1, True, 2.5, x");
  EXPECT_EQ(ArrayToWStr(TConstArray{"", ""}, ";"), ";");
  EXPECT_EQ(ArrayToWStr(TConstArray{}, ";"), "");
  EXPECT_EQ(JoinFloats(";", {1.5, 2}), "1.5;2");
  EXPECT_EQ(JoinFloats("", {1.5, -0.25}), "1.5-0.25");
  EXPECT_EQ(JoinFloats(";", std::vector<double>{}), "");
}

TEST(TextTests, TrailingTextSuffixesAndPrefixes) {
  struct Trailing {
    std::string text, tail, result;
  };
  const Trailing trailing[] = {
      {"abc.txt", ".txt", "abc"}, {"abc.txt", "1234", "abc"},  // not compared
      {"ab", "xyz", "ab"},        {"", "", ""},
      {"abc", "", "abc"},         {"h" + kEAcute + "llo", "xy", "h" + kEAcute + "l"},
      {"a" + kGrin, "xy", "a"},  // a surrogate pair counts two
  };
  for (const auto& c : trailing) {
    std::string text = c.text;
    DeleteTrailingText(text, c.tail);
    EXPECT_EQ(text, c.result) << c.text << " - " << c.tail;
  }
  EXPECT_EQ(RemoveSuffixText(".TXT", "notes.txt"), "notes");
  EXPECT_EQ(RemoveSuffixText(".txt", "notes.doc"), "notes.doc");
  EXPECT_EQ(RemoveSuffixText("", "notes"), "notes");
  EXPECT_EQ(RemoveSuffixText("long suffix", "short"), "short");
  EXPECT_EQ(RemoveSuffixText("notes", "NOTES"), "");
  EXPECT_TRUE(TextStartsWith("Phase 2", "PHASE"));
  EXPECT_TRUE(TextStartsWith("ab", "ab"));
  EXPECT_FALSE(TextStartsWith("ab", ""));
  EXPECT_FALSE(TextStartsWith("", "a"));
  EXPECT_FALSE(TextStartsWith("ab", "abc"));
  EXPECT_FALSE(TextStartsWith("ab", "b"));
}

TEST(TextTests, WhitespaceSplitting) {
  EXPECT_EQ(FindFirstWhitespace("ab c"), 3);
  EXPECT_EQ(FindFirstWhitespace("a\tb c"), 2);
  EXPECT_EQ(FindFirstWhitespace("abc"), 0);
  EXPECT_EQ(FindFirstWhitespace(""), 0);
  struct Case {
    std::string text;
    TWideStringArray words;
  };
  const Case cases[] = {
      {"  a  b\t\tc  ", {"a", "b", "c"}}, {"one", {"one"}}, {"", {}}, {" \t\r\n ", {}}, {"a\nb c", {"a\nb", "c"}},
      {kEAcute + " x", {kEAcute, "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitAtWhitespace(c.text), c.words) << c.text;
}

TEST(TextTests, UpperCamelCase) {
  struct Case {
    std::string text, result;
  };
  const Case cases[] = {
      {"total displacement", "TotalDisplacement"},   {"phase-2 step", "Phase2Step"},
      {"  already Camel\t", "AlreadyCamel"},         {"a--b", "AB"},
      {kEAcute + "lan vital", kEAcute + "lanVital"},  // only ASCII letters are upper-cased
      {"say \"hi there\"", "Say\"hiThere\""},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToUpperCamelCase(c.text), c.result) << c.text;
}

TEST(TextTests, PascalCaseSplitsAtBlanksAndDashesOnly) {
  struct Case {
    std::string text, result;
  };
  const Case cases[] = {
      {"soil element", "SoilElement"},
      {"embedded-beam row", "EmbeddedBeamRow"},
      {"  two   blanks ", "TwoBlanks"},  // empty words are dropped
      {"a\tb c", "A\tbC"},               // a tab inside a word stays: only blanks split
      {"x\t - y", "XY"},                 // words are trimmed of control characters
      {kEAcute + "t" + kEAcute, kEAcute + "t" + kEAcute},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToPascalCase(c.text), c.result) << c.text;
}

TEST(TextTests, NaturalSortKey) {
  EXPECT_EQ(NaturalSortKey("a1b"), "a" + std::string(14, '0') + "1b");
  EXPECT_LT(NaturalSortKey("Phase 2"), NaturalSortKey("Phase 10"));
  EXPECT_EQ(NaturalSortKey("123456789012345"), "123456789012345");      // 15 digits stay
  EXPECT_EQ(NaturalSortKey("x1234567890123456"), "x1234567890123456");  // so do longer runs
  EXPECT_EQ(NaturalSortKey("v1.10"), "v" + std::string(14, '0') + "1." + std::string(13, '0') + "10");
  EXPECT_EQ(NaturalSortKey(""), "");
}

TEST(TextTests, IsoDateTimeText) {
  EXPECT_EQ(DateTimeToIsoText(0.5), "12:00:00.000");
  EXPECT_EQ(DateTimeToIsoText(0), "00:00:00.000");
  EXPECT_EQ(DateTimeToIsoText(EncodeDateTime(2024, 3, 1, 13, 5, 9, 250)), "2024-03-01T13:05:09.250");
  EXPECT_EQ(DateTimeToIsoText(1), "1899-12-31T00:00:00.000");
  EXPECT_EQ(DateTimeToIsoText(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)), "9999-12-31T23:59:59.999");
  EXPECT_THROW(DateTimeToIsoText(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  EXPECT_THROW(DateTimeToIsoText(1e10), EConvertError);
}

TEST(TextTests, DelimitedTextQuotesWhatWouldSplitAndReadsItBack) {
  struct Case {
    std::vector<std::string> Items;
    std::string Text;
  };
  for (const Case& c : {Case{{"a", "b"}, "a|b"}, Case{{"a b", "x|y", "q\"t", ""}, "\"a b\"|\"x|y\"|\"q\"\"t\"|"},
                        Case{{""}, "\"\""}, Case{{}, ""}, Case{{"tab\there"}, "\"tab\there\""}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(GetDelimitedText(c.Items, '|'), c.Text);
    // A text written ends in an empty item only when its last delimiter stands last.
    std::vector<std::string> back = SetDelimitedText(c.Text, '|');
    EXPECT_EQ(back, c.Items.size() == 1 && c.Items[0].empty() ? std::vector<std::string>{""} : c.Items);
  }
  // Unquoted blanks separate items too; a delimiter at the very end adds an empty item;
  // an unclosed quote runs to the end; blanks around items are dropped.
  EXPECT_EQ(SetDelimitedText("a b|c", '|'), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SetDelimitedText(" a | b |", '|'), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SetDelimitedText("\"open|end", '|'), (std::vector<std::string>{"open|end"}));
  EXPECT_EQ(SetDelimitedText("||", '|'), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(SetDelimitedText("   ", '|'), std::vector<std::string>{});
}
