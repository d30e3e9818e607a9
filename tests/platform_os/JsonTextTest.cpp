#include "platform/os/JsonText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace json_text_test {

std::string Repeat(const std::string& AText, int ACount) {
  std::string text;
  text.reserve(AText.size() * static_cast<std::size_t>(ACount));
  for (int i = 0; i < ACount; ++i) text += AText;
  return text;
}

// A value nested ALevels arrays deep.
std::string DeepArrays(int ALevels) { return Repeat("[", ALevels) + Repeat("]", ALevels); }

// The library's object grows by copying its members, and a copy of a deep
// subtree recurses once per level: a deep member followed by others must be
// moved, and freeing the value must not recurse either.
TEST(JsonText, DeepMembersAreMovedNotCopiedAsTheirObjectGrows) {
  constexpr int levels = 200000;
  const std::string text = "{\"deep\":" + DeepArrays(levels) + ",\"k\":1,\"a\":1,\"b\":2,\"c\":3}";
  {
    TJsonReadResult read = ReadOrderedJson(text, INT_MAX);
    ASSERT_TRUE(read.Valid);
    EXPECT_FALSE(read.TooDeep);
    EXPECT_EQ(read.Value.size(), 5u);
    EXPECT_EQ(read.Value["c"], 3);
    // Members added later move the deep one too.
    for (int i = 0; i < 20; ++i) AppendNewMember(read.Value, "n" + std::to_string(i), i);
    SetMember(read.Value, "a", "replaced");
    SetMember(read.Value, "z", 26);
    ASSERT_EQ(read.Value.size(), 26u);
    EXPECT_EQ(read.Value["a"], "replaced");
    EXPECT_EQ(read.Value.items().begin().key(), "deep");
    EXPECT_EQ(std::prev(read.Value.end()).key(), "z");
    EXPECT_EQ(read.Value["n19"], 19);
    const TOrderedJson* inner = &read.Value["deep"];
    int depth = 0;
    while (inner->is_array() && !inner->empty()) {
      inner = &inner->front();
      ++depth;
    }
    EXPECT_EQ(depth, levels - 1);
  }  // freed here
}

TEST(JsonText, ReadsMembersInOrderAndRefusesDeeperNesting) {
  TJsonReadResult read = ReadOrderedJson(R"({"b":1,"a":{"x":[1,2]},"b":3})", 3);
  ASSERT_TRUE(read.Valid);
  EXPECT_EQ(read.Value.dump(), R"({"b":3,"a":{"x":[1,2]}})") << "a repeated member keeps its place, takes its value";
  EXPECT_TRUE(ReadOrderedJson("{\"a\":" + DeepArrays(2) + "}", 3).Valid);
  for (const int levels : {3, 128000}) {
    const TJsonReadResult deep = ReadOrderedJson("{\"a\":" + DeepArrays(levels) + "}", 3);
    EXPECT_FALSE(deep.Valid);
    EXPECT_TRUE(deep.TooDeep);
    EXPECT_TRUE(deep.Value.is_null());
  }
}

// A text handed over in pieces reads as the whole text does, wherever the
// pieces end (inside a string, an escape, a UTF-8 character, a number or the
// byte-order mark), and the reader asks for it a block at a time as it goes.
TEST(JsonText, ATextReadInBlocksReadsAsTheWholeText) {
  std::string longText;
  for (int i = 0; i < 30000; ++i) longText += i % 3 ? "Gr\xC3\xB6\xC3\x9F" : "e\\u00e9\\n";
  std::string members;
  for (int i = 0; i < 3000; ++i) members += ",\"m" + std::to_string(i) + "\": " + std::to_string(i * 1.5);
  const std::string texts[] = {
      "{\"long\": \"" + longText + "\", \"n\": -12.5e3, \"a\": [true, null, {\"b\": 1}]}",
      "\xEF\xBB\xBF{\"x\": 1}",
      "{\"first\": 0" + members + "}",
      "{\"cut\": \"" + longText,
      "{\"a\": 1} trailing",
      "",
      "{\"a\":" + DeepArrays(5) + "}",
  };
  for (const std::string& text : texts) {
    const TJsonReadResult whole = ReadOrderedJson(text, 4);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
      SCOPED_TRACE(text.substr(0, 20) + " in pieces of " + std::to_string(piece));
      std::size_t at = 0, calls = 0, largest = 0;
      const TJsonReadResult read = ReadOrderedJson(
          [&](char* ABuffer, std::size_t ASize) {
            ++calls;
            largest = std::max(largest, ASize);
            const std::size_t count = std::min({piece, ASize, text.size() - at});
            std::memcpy(ABuffer, text.data() + at, count);
            at += count;
            return count;
          },
          4);
      EXPECT_EQ(read.Valid, whole.Valid);
      EXPECT_EQ(read.TooDeep, whole.TooDeep);
      EXPECT_EQ(read.Value, whole.Value);
      if (read.Valid) {
        EXPECT_EQ(read.Value.dump(), whole.Value.dump());
      }
      EXPECT_LE(largest, 64u * 1024u);
      if (text.size() > 2 * largest) {
        EXPECT_GT(calls, 2u);
      }
    }
  }
  EXPECT_TRUE(ReadOrderedJson(texts[0], 4).Valid);
  EXPECT_FALSE(ReadOrderedJson(texts[3], 4).Valid);
}

// An object of many members is read with an index of their positions beside
// them (no copy of their names), which goes before the members are moved into
// the object: reading holds little more than the object it makes.
TEST(JsonText, ALongObjectIsReadInLittleMoreThanItsMembers) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i)
    text += (i ? ",\"a rather long member name " : "\"a rather long member name ") + std::to_string(i) + "\":1";
  text += "}";
  test::counting_allocator::StartCounting();
  TJsonReadResult read = ReadOrderedJson(text, 4);
  test::counting_allocator::StopCounting();
  ASSERT_TRUE(read.Valid);
  EXPECT_EQ(read.Value.size(), 100000u);
  const std::int64_t kept = test::counting_allocator::RetainedBytes();
  EXPECT_LT(test::counting_allocator::PeakBytes(), 2 * kept) << kept << " bytes kept";
}

}  // namespace json_text_test
}  // namespace qvx
