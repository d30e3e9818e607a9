#include "platform/os/JsonText.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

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

}  // namespace json_text_test
}  // namespace qvx
