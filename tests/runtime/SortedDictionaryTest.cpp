#include "runtime/SortedDictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Exceptions.h"

namespace qvx {
namespace sorted_dictionary_test {

TEST(SortedDictionaryTest, KeepsKeysSortedAndFindsThem) {
  TSimpleSortedDictionaryStrings d;
  d.Add("b", "2");
  d.Add("", "empty");
  d.Add("a", "1");
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetKeyByIndex(0), "");
  EXPECT_EQ(d.GetKeyByIndex(1), "a");
  EXPECT_EQ(d.GetKeyByIndex(2), "b");
  EXPECT_EQ(d.GetValueByIndex(2), "2");
  EXPECT_EQ(d.GetItem("a"), "1");
  std::string value;
  EXPECT_TRUE(d.TryGetValue("", value));
  EXPECT_EQ(value, "empty");
  EXPECT_FALSE(d.TryGetValue("c", value));
  EXPECT_EQ(value, "empty") << "left as it was";
  EXPECT_TRUE(d.ContainsKey("b"));
  EXPECT_FALSE(d.ContainsKey("B")) << "keys compare exactly";
}

TEST(SortedDictionaryTest, RefusesDuplicatesMissingKeysAndBadIndexes) {
  TSimpleSortedDictionaryStrings d;
  d.Add("a", "1");
  EXPECT_THROW(d.Add("a", "2"), EListError);
  EXPECT_EQ(d.GetItem("a"), "1");
  EXPECT_THROW(d.GetItem("x"), EListError);
  EXPECT_THROW(d.GetKeyByIndex(1), EListError);
  EXPECT_THROW(d.GetKeyByIndex(-1), EListError);
}

}  // namespace sorted_dictionary_test
}  // namespace qvx
