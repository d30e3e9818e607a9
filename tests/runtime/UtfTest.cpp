#include "runtime/Utf.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"

using namespace qvx;

namespace utf_test {

// "a", "é" (2 bytes), "☺" (3 bytes), "😀" (4 bytes, a surrogate pair), "z".
const std::string kMixed = "a\xC3\xA9\xE2\x98\xBA\xF0\x9F\x98\x80z";
const std::u16string kMixed16 = u"a\u00E9\u263A\U0001F600z";

std::vector<std::uint8_t> bytesOf(TMemoryStream& s) { return {s.Memory(), s.Memory() + s.Size()}; }

}  // namespace utf_test

TEST(Utf, NonAsciiRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x98\xBA", u"\u263A"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {utf_test::kMixed, utf_test::kMixed16},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
    EXPECT_TRUE(IsValidUtf8(c.utf8)) << c.utf8;
  }
  EXPECT_EQ(kReplacementChar, U'\uFFFD');
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // an encoded U+FFFD is valid text
}

TEST(Utf, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {"\x80", u"\uFFFD"},                                // stray continuation byte
      {"a\xC3", u"a\uFFFD"},                              // truncated at the end
      {"\xE2\x82z", u"\uFFFDz"},                          // truncated 3-byte sequence
      {"\xF0\x9F\x98", u"\uFFFD"},                        // truncated 4-byte sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF\xFEx", u"\uFFFD\uFFFDx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << testing::PrintToString(c.input);
    EXPECT_EQ(Utf16Length(c.input), c.expected.size()) << testing::PrintToString(c.input);
    EXPECT_FALSE(IsValidUtf8(c.input)) << testing::PrintToString(c.input);
    EXPECT_FALSE(TryUtf8ToUtf16(c.input).has_value());
  }
  EXPECT_EQ(TryUtf8ToUtf16(utf_test::kMixed), utf_test::kMixed16);
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a" + fffd + "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), fffd);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', char16_t(0xD83D)}), "x" + fffd);               // high surrogate at the end
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), fffd + fffd);  // reversed pair
}

TEST(Utf, TruncationNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t units;
    std::string expected;
  };
  const std::string smile = "\xF0\x9F\x98\x80";
  const Case cases[] = {
      {"a" + smile + "b", 0, ""},
      {"a" + smile + "b", 1, "a"},
      {"a" + smile + "b", 2, "a"},  // the pair needs two units: dropped, not split
      {"a" + smile + "b", 3, "a" + smile},
      {"a" + smile + "b", 4, "a" + smile + "b"},
      {"a" + smile + "b", 100, "a" + smile + "b"},
      {"\xC3\xA9\xC3\xA9", 1, "\xC3\xA9"},
      {"a\xE2\x82", 1, "a"},  // an invalid sequence counts as one unit and is kept whole
      {"a\xE2\x82", 2, "a\xE2\x82"},
  };
  for (const auto& c : cases) {
    const auto result = TruncateToUtf16Units(c.text, c.units);
    EXPECT_EQ(result, c.expected) << testing::PrintToString(c.text) << " to " << c.units;
    EXPECT_LE(Utf16Length(result), c.units);
  }
}

TEST(Utf, PositionsConvertBetweenUtf16UnitsAndBytes) {
  // Bytes: a 0, é 1-2, 😀 3-6, b 7. Units: a 0, é 1, 😀 2-3, b 4.
  const std::string s =
      "a\xC3\xA9\xF0\x9F\x98\x80"
      "b";
  const std::pair<std::size_t, std::size_t> indexToOffset[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {5, 8}, {99, 8}};
  for (auto [index, offset] : indexToOffset) EXPECT_EQ(Utf16IndexToByteOffset(s, index), offset) << index;
  const std::pair<std::size_t, std::size_t> offsetToIndex[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2},
                                                               {6, 2}, {7, 4}, {8, 5}, {99, 5}};
  for (auto [offset, index] : offsetToIndex) EXPECT_EQ(ByteOffsetToUtf16Index(s, offset), index) << offset;
  TUtf16IndexCursor cursor(s);
  for (auto [offset, index] : offsetToIndex) EXPECT_EQ(cursor.IndexOf(offset), index) << offset;
  // An invalid sequence is one unit for the cursor as for the conversion.
  const std::string broken =
      "a\xE2\x82"
      "b\xFF";
  TUtf16IndexCursor brokenCursor(broken);
  for (std::size_t offset = 0; offset <= broken.size(); ++offset)
    EXPECT_EQ(brokenCursor.IndexOf(offset), ByteOffsetToUtf16Index(broken, offset)) << offset;
}

TEST(Utf, StreamStringsAreCountAndUtf16LittleEndianUnits) {
  TMemoryStream s;
  WriteUtf16String(s, "ab");
  WriteUtf16String(s, "");
  EXPECT_EQ(utf_test::bytesOf(s), (std::vector<std::uint8_t>{2, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0, 0, 0}));

  s.Clear();
  WriteUtf16String(s, utf_test::kMixed);
  EXPECT_EQ(s.Size(), 4 + 2 * 6);  // six units: the emoji takes two
  s.SetPosition(0);
  EXPECT_EQ(ReadUtf16String(s), utf_test::kMixed);
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(Utf, StreamStringCountsAreCheckedBeforeReading) {
  TMemoryStream s;
  s.WriteInt32(0x7FFFFFFF);  // a corrupt count with only two units behind it
  s.WriteUInt16(0x61);
  s.WriteUInt16(0x62);
  s.SetPosition(0);
  try {
    ReadUtf16String(s);
    FAIL() << "a count beyond the stream was accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }

  s.Clear();
  s.WriteInt32(-5);  // a count of 0 or less reads as empty and nothing more is read
  s.WriteUInt16(0x61);
  s.SetPosition(0);
  EXPECT_EQ(ReadUtf16String(s), "");
  EXPECT_EQ(s.Position(), 4);
}
