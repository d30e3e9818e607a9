#include "runtime/SortedDictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Exceptions.h"

namespace qvx {
namespace sorted_dictionary_test {

TEST(SortedDictionaryTest, KeepsKeysInTheOrderOfAdditionAndFindsThemExactly) {
  TSimpleSortedDictionaryStrings d;
  EXPECT_EQ(d.Count(), 0);
  d.Add("b", "2");
  d.Add("", "empty");
  d.Add("a", "1");
  d.Add("A", "");
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.GetKeyByIndex(0), "b");
  EXPECT_EQ(d.GetKeyByIndex(1), "");
  EXPECT_EQ(d.GetKeyByIndex(2), "a");
  EXPECT_EQ(d.GetKeyByIndex(3), "A") << "keys differing in case are two entries";
  EXPECT_EQ(d.GetValueByIndex(0), "2");
  EXPECT_EQ(d.GetItem("a"), "1");
  std::string value;
  EXPECT_TRUE(d.TryGetValue("", value));
  EXPECT_EQ(value, "empty");
  EXPECT_FALSE(d.TryGetValue("c", value));
  EXPECT_EQ(value, "") << "emptied";
  // A key whose value is empty is present.
  value = "x";
  EXPECT_TRUE(d.ContainsKey("A"));
  EXPECT_TRUE(d.TryGetValue("A", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(d.ContainsKey("B"));
}

TEST(SortedDictionaryTest, RefusesDuplicatesMissingKeysAndBadPositions) {
  TSimpleSortedDictionaryStrings empty;
  EXPECT_THROW(empty.GetKeyByIndex(0), EArgumentOutOfRangeException);
  TSimpleSortedDictionaryStrings d;
  d.Add("a", "1");
  d.Add("b", "2");
  try {
    d.Add("a", "3");
    ADD_FAILURE() << "a duplicate was taken";
  } catch (const EListError& AError) {
    EXPECT_STREQ(AError.what(), "Duplicates not allowed");
  }
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.GetKeyByIndex(0), "a");
  EXPECT_EQ(d.GetItem("a"), "1");
  try {
    d.GetItem("x");
    ADD_FAILURE() << "a missing key was found";
  } catch (const EListError& AError) {
    EXPECT_STREQ(AError.what(), "Item not found");
  }
  for (int position : {-1, 2}) {
    try {
      d.GetKeyByIndex(position);
      ADD_FAILURE() << position;
    } catch (const EArgumentOutOfRangeException& AError) {
      EXPECT_STREQ(AError.what(), "Argument out of range");
    }
  }
}

}  // namespace sorted_dictionary_test
}  // namespace qvx
