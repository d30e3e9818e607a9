/*
 * Runs the search and sum helpers over vectors and over an enumerator with MoveNext and Current,
 * since both kinds of source must give the same results. The cases cover early stopping, empty
 * input and integer overflow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/Functional.h"

using namespace qvx;

namespace functional_test {

// An enumerator of the run-time library's shape over a vector.
class TVectorEnumerator {
public:
  explicit TVectorEnumerator(const std::vector<int>& AItems) : FItems(AItems) {}
  // The index starts at -1, so MoveNext must succeed once before Current may be read.
  bool MoveNext() { return ++FIndex < static_cast<int>(FItems.size()); }
  int Current() const { return FItems[static_cast<std::size_t>(FIndex)]; }

private:
  // Held by reference: the vector must outlive the enumerator.
  const std::vector<int>& FItems;
  int FIndex = -1;
};

}  // namespace functional_test

TEST(Functional, FindFirstStopsAtTheFirstMatch) {
  int a = 1, b = 2, c = 3, d = 4;
  const std::vector<int*> items{&a, &b, &c, &d};
  std::vector<int> asked;
  int* found = TFunctional::FindFirst(items, [&](const int* p) {
    asked.push_back(*p);
    return *p % 2 == 0;
  });
  EXPECT_EQ(found, &b);
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  // No match and an empty list both give a null pointer for pointer items.
  EXPECT_EQ(TFunctional::FindFirst(items, [](const int* p) { return *p > 9; }), nullptr);
  EXPECT_EQ(TFunctional::FindFirst(std::vector<int*>{}, [](const int*) { return true; }), nullptr);

  const std::vector<int> values{5, 6, 7, 8};
  functional_test::TVectorEnumerator enumerator(values);
  EXPECT_EQ(TFunctional::FindFirst(enumerator, [](int v) { return v > 6; }), 7);
  EXPECT_EQ(enumerator.Current(), 7);  // the walk stopped there
}

TEST(Functional, SumOfAnIntegerFunction) {
  const std::vector<int> values{1, 2, 3};
  EXPECT_EQ(TFunctional::Sum(values, [](int v) { return v * v; }), 14);
  EXPECT_EQ(TFunctional::Sum(std::vector<int>{}, [](int v) { return v; }), 0);
  functional_test::TVectorEnumerator enumerator(values);
  EXPECT_EQ(TFunctional::Sum(enumerator, [](int v) { return -v; }), -6);
  // Beyond the 32-bit range the sum raises rather than wrapping.
  const std::vector<int> big{std::numeric_limits<int>::max(), 1};
  // The largest int plus 1 no longer fits in the result.
  EXPECT_THROW(TFunctional::Sum(big, [](int v) { return v; }), EIntOverflow);
}
