#include "core/Scanf.h"

#include <string>

#include <gtest/gtest.h>

#include "runtime/Streams.h"

using namespace qvx;

namespace scanf_test {

// The values of a scan as text ("i:12 f:3.5 s:abc c:y"), for compact expectations.
std::string describe(const TVarArray& values) {
  std::string out;
  for (const auto& v : values) {
    if (!out.empty()) out += ' ';
    switch (v.VType()) {
      case TVarRecKind::vkInteger: out += "i:" + std::to_string(v.VInteger()); break;
      case TVarRecKind::vkExtended: {
        std::string number = std::to_string(v.VExtended());
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.' || number.back() == ',') number.pop_back();
        out += "f:" + number;
        break;
      }
      case TVarRecKind::vkUnicodeString: out += "s:" + v.VString(); break;
      case TVarRecKind::vkWideChar: out += "c:" + std::string(1, static_cast<char>(v.VWideChar())); break;
      default: out += "?";
    }
  }
  return out;
}

std::string scan(std::string_view text, std::string_view format) {
  TScanf scanf;
  return describe(scanf.ParseString(text, format));
}

TMemoryViewStream bytes(std::string_view data) {
  return TMemoryViewStream(data.data(), static_cast<std::int64_t>(data.size()));
}

}  // namespace scanf_test

using scanf_test::scan;

TEST(Scanf, FormatsAndInputs) {
  struct Case {
    const char* text;
    const char* format;
    const char* values;  // "" when the scan reads nothing
  };
  const Case cases[] = {
      {"2023.2.0.1234", "%d.%d.%d.%d", "i:2023 i:2 i:0 i:1234"},
      {"2023.2.0.1234 ", "%d.%d.%d.%d", ""},  // input left after the last value
      {"1.2", "%d.%d.%d.%d", "i:1 i:2"},      // the input ends early: what was read counts
      {"-5", "%d", ""},                       // no sign for %d
      {"12   34", "%d %d", "i:12 i:34"},
      {"12\t34", "%d %d", ""},  // a tab is no blank
      {"   7", "%d", "i:7"},    // leading blanks are skipped
      {"hello  big world", "%s", "s:hello big world"},
      {"  y", "%[xyz]", "c:y"},
      {"  w", "%[xyz]", ""},
      {"v1.5e2;x", "v%f;%s", "f:150 s:x"},
      {"1-2;x", "%f;%s", "error"},  // a minus between digits does not convert
      {"abc.5", "%s.%d", "s:abc i:5"},
      {"5.", "%d.", "i:5"},
      {"5.rest", "%d.", "i:5"},  // input after a final literal is not read
      {"5x", "%d", ""},
      {"5 x", "%d%%", ""},  // "%%" is no conversion
      {"7 a", "%d %q", ""},
      {"x", "", ""},
      {"", "%d", ""},
      {"  \t 3  \n ", "  %d \t ", ""},  // the format is normalised; trailing input remains
      {"key = 12", "key = %d", "i:12"},
      {"é:3", "é:%d", "i:3"},  // non-ASCII literals
      {"1é", "%d%s", "i:1 s:é"},
  };
  for (const auto& c : cases) {
    std::string got;
    try {
      got = scan(c.text, c.format);
    } catch (const EConvertError&) {
      got = "error";
    }
    EXPECT_EQ(got, c.values) << '"' << c.text << "\" with \"" << c.format << '"';
  }
}

TEST(Scanf, AMissingBracketRaises) {
  try {
    scan("a", "%[abc");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Format string containing [ does not contain a ].");
  }
}

TEST(Scanf, ValuesGoIntoTypedVariables) {
  int a = -1, b = -1;
  double f = 0;
  std::string s;
  char16_t c = 0;
  EXPECT_EQ(TScanf::ScanString("3 4.25 word q", "%d %f %s", a, f, s), 3);
  EXPECT_EQ(a, 3);
  EXPECT_DOUBLE_EQ(f, 4.25);
  EXPECT_EQ(s, "word q");
  EXPECT_EQ(TScanf::ScanString("x", "%[xy]", c), 1);
  EXPECT_EQ(c, u'x');
  // Fewer values than variables: the rest stay untouched.
  int c3 = -1;
  a = b = -1;
  EXPECT_EQ(TScanf::ScanString("1.2", "%d.%d.%d", a, b, c3), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c3, -1);
  // Input that ends before a conversion is a failed scan.
  EXPECT_EQ(TScanf::ScanString("1.", "%d.%d", a, b), 0);
  // A failed scan touches nothing.
  EXPECT_EQ(TScanf::ScanString("1.2 ", "%d.%d", a, b), 0);
  EXPECT_EQ(a, 1);
  // A value that does not fit its variable raises instead of writing.
  EXPECT_THROW(TScanf::ScanString("abc", "%s", a), Exception);
  std::int8_t small = 0;
  EXPECT_THROW(TScanf::ScanString("300", "%d", small), Exception);
}

TEST(Scanf, StreamsAreReadInTheirMode) {
  // UTF-16: the second byte 0 gives it away.
  const std::string utf16(
      "4\0.\0"
      "2\0",
      6);
  auto stream = scanf_test::bytes(utf16);
  int major = 0, minor = 0;
  EXPECT_EQ(TScanf::ScanStream(stream, "%d.%d", major, minor), 2);
  EXPECT_EQ(major, 4);
  EXPECT_EQ(minor, 2);

  // A text read from UTF-16 keeps its non-ASCII characters.
  const std::string word("\xE9\0t\0\xE9\0", 6);
  auto wordStream = scanf_test::bytes(word);
  std::string text;
  EXPECT_EQ(TScanf::ScanStream(wordStream, rsWord, "%s", text), 1);
  EXPECT_EQ(text, "été");

  // UTF-8 whose second character is not ASCII would look like UTF-16 to the
  // guess; said explicitly, it reads right.
  auto utf8 = scanf_test::bytes("1\xC3\xA9");
  int n = 0;
  EXPECT_EQ(TScanf::ScanStream(utf8, rsByte, "%d%s", n, text), 2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(text, "é");
  // Texts always go byte-wise.
  EXPECT_EQ(TScanf::ScanString("1\xC3\xA9", "%d%s", n, text), 2);
  EXPECT_EQ(text, "é");

  // Invalid UTF-8 becomes U+FFFD.
  EXPECT_EQ(TScanf::ScanString("a\xFF"
                               "b",
                               "%s", text),
            1);
  EXPECT_EQ(text,
            "a\xEF\xBF\xBD"
            "b");
}

TEST(Scanf, AnInstanceReturnsOnlyEachCallsValues) {
  TScanf scanf;
  int a = 0, b = 0;
  std::string s1, s2;
  EXPECT_EQ(scanf.InstanceScanString("1 x", "%d %s", a, s1), 2);
  EXPECT_EQ(scanf.InstanceScanString("y 2", "%s %d", s2, b), 2);
  EXPECT_EQ(s2, "y");
  EXPECT_EQ(b, 2);
  // The list keeps all of them, and identical texts are stored once.
  EXPECT_EQ(scanf.Parser().Count(), 4);
  EXPECT_EQ(scanf.InstanceScanString("x", "%s", s1), 1);
  const TInputValueList& list = scanf.Parser().InputValueList();
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetValueAsString(4), "x");
  EXPECT_EQ(list.GetValueAsInteger(0), 1);
}

TEST(Scanf, ValueListTypedReads) {
  TInputValueList list(true);
  list.Add(std::int32_t{5});
  list.Add(2.5);
  list.Add(std::string("t"));
  list.Add(char32_t{U'z'});
  list.Add(std::string("t"));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetValueAsInteger(0), 5);
  EXPECT_DOUBLE_EQ(*list.GetPValueAsExtended(1), 2.5);
  EXPECT_EQ(list.GetValueAsString(4), "t");
  EXPECT_EQ(list.GetValueAsChar(3), U'z');
  try {
    list.GetValueAsInteger(2);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Expected integer value, but found 3");
  }
  try {
    list.GetValueAsExtended(0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Expected extended value, but found 1");
  }
  EXPECT_THROW(list.GetValueAsString(1), Exception);
  EXPECT_THROW(list.GetValueAsChar(0), Exception);
  list.Delete(0);
  EXPECT_EQ(list.GetInputValueType(0), ivtExtended);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(Scanf, CharBuffer) {
  TUnicodeCharArray a;
  a.SetString("  héllo ");
  EXPECT_EQ(a.Count(), 8);
  EXPECT_EQ(a.Capacity(), 1024);
  EXPECT_EQ(a.OneBasedCharPos(U'l'), 5);
  EXPECT_EQ(a.OneBasedCharPos(U'l', 6), 6);
  EXPECT_EQ(a.OneBasedCharPos(U'x'), 0);
  a.Trim();
  EXPECT_EQ(a.AsString(), "héllo");
  EXPECT_EQ(a.GetItems(2), U'é');
  try {
    a.GetItems(6);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "LIOB in TUnicodeCharArray");
  }
  EXPECT_THROW(a.GetItems(0), Exception);
  TUnicodeCharArray b;
  b.OneBasedCopy(a, 2, 3);
  EXPECT_EQ(b.AsString(), "éll");
  b.OneBasedCopy(a, 9, 3);
  EXPECT_EQ(b.AsString(), "");
  for (int i = 0; i < 1500; ++i) b.AddChar(U'x');
  EXPECT_EQ(b.Capacity(), 2048);  // the needed count cut down to 1024s, plus 1024
  EXPECT_TRUE(TUnicodeCharArray::IsWhitespace(U'\t'));
  EXPECT_FALSE(TUnicodeCharArray::IsWhitespace(U'!'));
}
