/*
 * Checks the array helpers on small literal arrays, both as TArray2 methods and as TArrayTools
 * functions on a std::vector. Searches answer with a TOptional that is empty when nothing fits;
 * Std turns it into a std::optional, so one comparison covers presence and value. The bound
 * searches need an array sorted by the same comparer they are given.
 */
#include "core/ArrayTools.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qvx;

namespace array_tools_test {
std::optional<int> Std(const TOptional<int>& value) { return value.AsStd(); }
}  // namespace array_tools_test

using array_tools_test::Std;

TEST(ArrayTools, BoundsOverASortedArray) {
  const TArray2<int> a = std::vector<int>{1, 3, 3, 5};
  struct Case {
    int boundary;
    std::optional<int> lower, upper;
  };
  // The lower bound is the first index whose item is not less than the boundary, the upper bound
  // the first whose item is greater. For 3 these are 1 and 3, for the absent 4 both are 3, and
  // past the last item there is no index.
  const Case cases[] = {
      {0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 3}, {4, 3, 3}, {5, 3, std::nullopt}, {6, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Std(a.LowerBoundIndex(c.boundary)), c.lower) << c.boundary;
    EXPECT_EQ(Std(a.UpperBoundIndex(c.boundary)), c.upper) << c.boundary;
  }
  EXPECT_FALSE(TArray2<int>().LowerBoundIndex(1).HasValue());
}

TEST(ArrayTools, BoundsFollowTheGivenComparer) {
  // Sorted in descending order: the comparer defines "less".
  const std::vector<int> desc{9, 7, 7, 2};
  // Negative means that the first item comes earlier, so 9 counts as less than 7. In this order 1
  // comes after every item and has no upper bound.
  auto descending = [](const int& a, const int& b) { return b - a; };
  EXPECT_EQ(Std(TArrayTools::LowerBoundIndex(desc, 7, descending)), 1);
  EXPECT_EQ(Std(TArrayTools::UpperBoundIndex(desc, 7, descending)), 3);
  EXPECT_EQ(Std(TArrayTools::UpperBoundIndex(desc, 1, descending)), std::nullopt);
  const TArray2<std::string> names{"ab", "beta", "Gamma"};
  TComparison<std::string> byLength = [](const std::string& a, const std::string& b) {
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  };
  // Only lengths are compared, so "abcd" ties with "beta" at index 1.
  EXPECT_EQ(Std(names.LowerBoundIndex("abcd", byLength)), 1);
}

TEST(ArrayTools, FrontBackAndIndexing) {
  const TArray2<int> empty;
  EXPECT_FALSE(empty.Front().HasValue());
  EXPECT_FALSE(empty.Back().HasValue());
  const TArray2<int> a{4, 5, 6};
  EXPECT_EQ(a.Front().GetValue(), 4);
  EXPECT_EQ(a.Back().GetValue(), 6);
  EXPECT_EQ(a[2], 6);
  EXPECT_THROW(a[3], ERangeError);
  EXPECT_THROW(a[-1], ERangeError);
  EXPECT_THROW(empty[0], ERangeError);
}

TEST(ArrayTools, InclusiveScan) {
  const TArray2<int> a{1, 2, 3, 4};
  // The first item is taken as it stands, with no start value: 1, 1 + 2 = 3, 3 + 3 = 6, 6 + 4 =
  // 10.
  EXPECT_EQ(a.InclusiveScan([](int acc, int v) { return acc + v; }).Items(), (std::vector<int>{1, 3, 6, 10}));
  EXPECT_EQ(TArrayTools::InclusiveScan(std::vector<std::string>{"a", "b", "c"},
                                       [](const std::string& acc, const std::string& v) { return acc + v; }),
            (std::vector<std::string>{"a", "ab", "abc"}));
  EXPECT_TRUE(TArray2<int>().InclusiveScan([](int acc, int v) { return acc + v; }).Items().empty());
}

TEST(ArrayTools, SearchesFiltersAndMaps) {
  const TArray2<int> a{5, 8, 3, 8, 10};
  auto even = [](int v) { return v % 2 == 0; };
  EXPECT_EQ(a.Filter(even).Items(), (std::vector<int>{8, 8, 10}));
  EXPECT_EQ(a.Find(even).GetValue(), 8);
  EXPECT_FALSE(a.Find([](int v) { return v > 100; }).HasValue());
  // Find takes either a condition or a value to look for.
  EXPECT_EQ(a.Find(3).GetValue(), 3);
  EXPECT_FALSE(a.Find(4).HasValue());
  EXPECT_EQ(a.FindIndex(even).GetValue(), 1);
  EXPECT_FALSE(a.FindIndex([](int v) { return v < 0; }).HasValue());
  EXPECT_EQ(a.CountIf(even), 3);
  const std::vector<std::string> texts = a.Map([](int v) { return std::to_string(v); });
  EXPECT_EQ(texts, (std::vector<std::string>{"5", "8", "3", "8", "10"}));
  EXPECT_EQ(a.Filter(even).Map([](int v) { return v / 2; }).Items(), (std::vector<int>{4, 4, 5}));
  EXPECT_EQ(a.Items(), (std::vector<int>{5, 8, 3, 8, 10}));  // nothing changes the array itself
}

TEST(ArrayTools, AnyOfStopsAtTheFirstMatch) {
  const TArray2<int> a{1, 2, 3, 4};
  int calls = 0;
  EXPECT_TRUE(a.AnyOf([&](int v) {
    ++calls;
    return v == 2;
  }));
  // The items 3 and 4 are not looked at once 2 has matched.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(TArray2<int>().AnyOf([](int) { return true; }));
  int sum = 0;
  for (int v : a) sum += v;
  EXPECT_EQ(sum, 10);
}
