/*
 * Checks TOptional, which holds either a value or nothing: reading it, falling back to a default
 * and chaining a function onto it. Callables passed in count their calls, which shows that they
 * run only when their result is needed.
 */
#include "core/Optional.h"

#include <string>

#include <gtest/gtest.h>

using namespace qvx;

TEST(Optional, ZeroIsAValueLikeAnyOther) {
  // Whether a value is present is tracked apart from the value, so 0 is not mistaken for empty.
  TOptional<int> zero = 0;
  EXPECT_TRUE(zero.HasValue());
  EXPECT_EQ(zero.GetValue(), 0);
  EXPECT_EQ(zero.ValueOr(7), 0);
  TOptional<int> empty = TEmpty{};
  EXPECT_FALSE(empty.HasValue());
  EXPECT_EQ(empty.ValueOr(7), 7);
  EXPECT_FALSE(TOptional<std::string>().HasValue());
}

TEST(Optional, ReadingAnEmptyOptionalRaises) {
  TOptional<std::string> empty;
  try {
    (void)empty.GetValue();
    // Reached only if GetValue returned instead of raising.
    FAIL();
  } catch (const TOptionalBadAccessException& e) {
    EXPECT_EQ(e.Message(), "Attempted to access an empty optional");
    EXPECT_STREQ(e.ClassName(), "TOptionalBadAccessException");
  }
  TOptional<std::string> filled = std::string("x");
  filled.Reset();
  EXPECT_THROW((void)filled.GetValue(), TOptionalBadAccessException);
  // Reading through a const reference raises as well, and the exception can be caught as a plain
  // Exception.
  EXPECT_THROW((void)std::as_const(filled).GetValue(), Exception);
}

TEST(Optional, ValueOrWithAFunctionCallsItOnlyWhenEmpty) {
  int calls = 0;
  auto makeDefault = [&] {
    ++calls;
    return 42;
  };
  EXPECT_EQ(TOptional<int>(5).ValueOr(makeDefault), 5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(TOptional<int>().ValueOr(makeDefault), 42);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TOptional<int>().ValueOr(TDefaultValueFunc<int>([] { return 3; })), 3);
}

TEST(Optional, AndThenCarriesEmptinessAndChangesTheType) {
  int calls = 0;
  auto describe = [&](int v) {
    ++calls;
    return std::string(static_cast<std::size_t>(v), '*');
  };
  TOptional<std::string> stars = TOptional<int>(3).AndThen(describe);
  EXPECT_EQ(stars.GetValue(), "***");
  TOptional<std::string> none = TOptional<int>().AndThen(describe);
  EXPECT_FALSE(none.HasValue());
  // Still 1: the function ran for the 3 and was skipped for the empty optional.
  EXPECT_EQ(calls, 1);
  TContinuationFunc<int, double> half = [](const int& v) { return v / 2.0; };
  EXPECT_EQ(TOptional<int>(3).AndThen(half).GetValue(), 1.5);
}
