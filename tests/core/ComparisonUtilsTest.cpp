/*
 * Tests the program's ways of comparing values: doubles by tolerance and for sorting, closures,
 * lists and case-insensitive strings. The double evaluator runs a list of tests that is shared by
 * all its instances and is filled and emptied by the initialize and finalize calls. Tests that
 * change this list therefore go through a fixture that empties it first and sets it up again at
 * the end. The other comparisons need no set-up.
 */
#include "core/ComparisonUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <unordered_map>

#include "core/BobJenkinsHash.h"
#include "tests/support/TestChecks.h"
#include "tests/support/ScopedEnv.h"

namespace qvx {
namespace comparison_utils_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LogicalOperator, FunctionsAndTheErrorForAnUnknownOperator) {
  EXPECT_FALSE(GetLogicalOperatorFunc(TLogicalOperator::loAnd)(true, false));
  EXPECT_TRUE(GetLogicalOperatorFunc(TLogicalOperator::loOr)(true, false));
  EXPECT_FALSE(GetLogicalOperatorFunc(TLogicalOperator::loOr)(false, false));
  try {
    // The value 5 names no operator, so the lookup itself raises, before any function could be
    // called.
    GetLogicalOperatorFunc(static_cast<TLogicalOperator>(5));
    FAIL();
  } catch (const EComparisonException& e) {
    EXPECT_EQ(e.Message(), "Unable to find logical comparison function for for operator of type 5!");
  }
}

TEST(DoubleEqualityEvaluator, TheProgramsTestsDecideEquality) {
  struct Case {
    double Left, Right;
    bool Equal;
  };
  // The limit lies between 1e-12, still equal, and 2e-12. It is absolute: at 1e20 a relative
  // difference of 1e-12 is about 1e8 and fails. Equal infinities need care, since their difference
  // is NaN and no tolerance test accepts it.
  const Case cases[] = {
      {0, 1e-13, true},   {1e-13, -1e-13, true}, {1, 1 + 1e-9, false},  // the absolute test fails
      {1, 1, true},       {1e6, 1e6, true},      {-2.5, -2.5, true},
      {0, 1e-12, true},   {0, 2e-12, false},     {1e20, 1e20 * (1 + 1e-12), false},
      {kInf, kInf, true}, {kInf, -kInf, false},  {kNaN, kNaN, false},
      {kNaN, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DoubleEqualityEvaluator().Evaluate(c.Left, c.Right), c.Equal) << c.Left << " " << c.Right;
}

// Leaves the program's evaluator as the core's start made it.
class EvaluatorListTest : public ::testing::Test {
protected:
  // Empties the shared list, so that a test sees only the functions it adds itself; the destructor
  // puts the usual ones back for the tests that follow.
  EvaluatorListTest() { FinalizeComparisonUtils(); }
  ~EvaluatorListTest() override { InitializeComparisonUtils(); }
};

TEST_F(EvaluatorListTest, AnEmptyListRaisesAndEveryTestRunsInOrder) {
  EXPECT_THROW(DoubleEqualityEvaluator(), EComparisonException);
  // Created while the list is empty, yet it runs the functions added later, because the list
  // belongs to the class and not to the object.
  TDoubleEqualityEvaluator evaluator;
  EXPECT_THROW(evaluator.Evaluate(1, 1), EComparisonException);
  std::vector<int> calls;
  TDoubleEqualityEvaluator::AddEvaluationFunction(
      [&](double, double) {
        calls.push_back(1);
        return false;
      },
      TLogicalOperator::loAnd);
  TDoubleEqualityEvaluator::AddEvaluationFunction(
      [&](double, double) {
        calls.push_back(2);
        return true;
      },
      TLogicalOperator::loOr);
  TDoubleEqualityEvaluator::AddEvaluationFunction(
      [&](double, double) {
        calls.push_back(3);
        return false;
      },
      TLogicalOperator::loOr);
  EXPECT_TRUE(evaluator.Evaluate(1, 2));  // ((true and false) or true) or false
  // The third function ran although the result was already true: the evaluation does not stop
  // early.
  EXPECT_THAT(calls, ::testing::ElementsAre(1, 2, 3));
}

namespace {
// Both functions have the same pointer type, so only the stored pointer can tell them apart.
int PlusOne(int x) { return x + 1; }
int PlusTwo(int x) { return x + 2; }
// Every call returns a closure from the same lambda expression, hence of the same type, whatever k
// it captures.
std::function<int(int)> MakeAdder(int k) {
  return [k](int x) { return x + k; };
}
}  // namespace

// The program's error path leaves without the units' ends: the statics go in
// the reverse order of their making, and the evaluator clears its list then.
TEST(DoubleEqualityEvaluatorDeathTest, AnExitWithoutTheUnitEndTouchesNoFreedList) {
  // The child starts afresh, with the allocator overwriting what is freed (and
  // keeping no per-thread cache, which it would not overwrite), so that a use
  // after free shows without a sanitizer too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Set before the child starts, because glibc reads its tunables at program start; the threadsafe
  // style runs the test program anew.
  test::ScopedEnv tunables("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165");
  // The two exits differ on purpose. std::exit destroys the static objects, which is the step
  // under test, and a crash there spoils the expected code 0. std::_Exit skips that step and
  // reports a wrong comparison as 2.
  EXPECT_EXIT(
      {
        InitializeComparisonUtils();
        if (!DoubleEqualityEvaluator().Evaluate(1.0, 1.0)) std::_Exit(2);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(AnonymousFunctionComparer, ClosuresCompareByTheExpressionThatMadeThem) {
  using F = std::function<int(int)>;
  EXPECT_TRUE(TAnonymousFunctionComparer::AreEqual(MakeAdder(1), MakeAdder(2)));  // captures differ
  // The body does the same work, but every lambda expression has a type of its own.
  EXPECT_FALSE(TAnonymousFunctionComparer::AreEqual(MakeAdder(1), F([](int x) { return x + 1; })));
  EXPECT_FALSE(TAnonymousFunctionComparer::AreEqual(MakeAdder(1), F()));
  EXPECT_FALSE(TAnonymousFunctionComparer::AreEqual(F(), MakeAdder(1)));
  EXPECT_TRUE(TAnonymousFunctionComparer::AreEqual(F(), F()));
  EXPECT_TRUE(TAnonymousFunctionComparer::AreEqual(F(PlusOne), F(PlusOne)));
  EXPECT_FALSE(TAnonymousFunctionComparer::AreEqual(F(PlusOne), F(PlusTwo)));  // same type, other function
}

TEST(ListComparer, ElementWiseEquality) {
  // Both orders are tried, since a loop bounded by one list's length could miss the extra element
  // of the other.
  EXPECT_FALSE(TListComparer::AreEqual<int>({1, 2}, {1, 2, 3}));
  EXPECT_FALSE(TListComparer::AreEqual<int>({1, 2, 3}, {1, 2}));
  EXPECT_TRUE(TListComparer::AreEqual<int>(std::vector<int>{}, std::vector<int>{}));
  EXPECT_FALSE(TListComparer::AreEqual<int>({1, 2}, {1, 3}));
  // The default comparison of doubles is exact; a given comparer decides otherwise.
  const std::vector<double> a{1.0, kNaN}, b{1.0, kNaN};
  // NaN is not equal to itself, so even lists with the same contents differ under the exact
  // comparison.
  EXPECT_FALSE(TListComparer::AreEqual(a, b));
  EXPECT_TRUE(TListComparer::AreEqual<double>(
      a, b, [](const double& l, const double& r) { return l == r || (std::isnan(l) && std::isnan(r)); }));
  const double arr1[] = {0.5, 2.0}, arr2[] = {0.5, 2.0};
  // Two separate arrays, so the elements are compared and not the addresses.
  EXPECT_TRUE(TListComparer::AreEqual<double>(std::span<const double>(arr1), std::span<const double>(arr2)));
}

TEST(CaseInsensitiveStringComparer, EqualTextsHashAlikeInEveryLetterCase) {
  EXPECT_TRUE(TCaseInsensitiveStringComparer::Equals("Quelto", "QUELTO"));
  EXPECT_FALSE(TCaseInsensitiveStringComparer::Equals("Quelto", "Quelt0"));
  EXPECT_FALSE(TCaseInsensitiveStringComparer::Equals("é", "É"));  // ASCII letters only
  // Every ASCII letter folds in the hash as in Equals, whatever the locale
  // (a locale's own lower-casing, like Turkish dotless i, never enters).
  for (char c = 'A'; c <= 'Z'; ++c) {
    // In ASCII a small letter lies 32 above its capital. The é is the same in both texts and
    // checks that other characters pass through.
    const std::string upper = std::string("x") + c + "é", lower = std::string("x") + char(c + 32) + "é";
    ASSERT_TRUE(TCaseInsensitiveStringComparer::Equals(upper, lower));
    EXPECT_EQ(TCaseInsensitiveStringComparer::GetHashCode(upper), TCaseInsensitiveStringComparer::GetHashCode(lower));
  }
  // lookup3 with initial value 0 over the UTF-16 units (not the UTF-8 bytes).
  EXPECT_EQ(static_cast<std::uint32_t>(TCaseInsensitiveStringComparer::GetHashCode("")), 0xdeadbeefu);
  // Two units of two bytes each, low byte first, with the A already folded to a. The UTF-8 text
  // would be three bytes and hash differently.
  const unsigned char units[] = {'a', 0, 0xE9, 0};  // "aé" in UTF-16LE
  EXPECT_EQ(static_cast<std::uint32_t>(TCaseInsensitiveStringComparer::GetHashCode("Aé")),
            HashLittle(units, sizeof units, 0));

  // One class serves as both hash and equality; the map works only if keys that are equal also
  // hash alike.
  std::unordered_map<std::string, int, TCaseInsensitiveStringComparer, TCaseInsensitiveStringComparer> map;
  map["Plate_1"] = 1;
  map["INTERFACE_2"] = 2;
  EXPECT_EQ(map.at("PLATE_1"), 1);
  EXPECT_EQ(map.at("interface_2"), 2);
  EXPECT_EQ(map.count("Plate_2"), 0u);
}

TEST(ThreeWayComparison, Values) {
  struct Case {
    double A, B;
    int Plain, SignedZero, ForSort;
  };
  // Plain treats the two zeros as equal, while the others put -0.0 first. With a NaN on either
  // side the first two answer 1, but ForSort places NaN after every number and equal to itself.
  const Case cases[] = {
      {1, 2, -1, -1, -1},    {2, 1, 1, 1, 1},           {1, 1, 0, 0, 0},        {-0.0, 0.0, 0, -1, -1},
      {0.0, -0.0, 0, 1, 1},  {-0.0, -0.0, 0, 0, 0},     {kNaN, 1, 1, 1, 1},     {1, kNaN, 1, 1, -1},
      {kNaN, kNaN, 1, 1, 0}, {-kInf, kInf, -1, -1, -1}, {kInf, kNaN, 1, 1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareDoubleValues(c.A, c.B), c.Plain) << c.A << " " << c.B;
    EXPECT_EQ(CompareDoubleValuesSignedZero(c.A, c.B), c.SignedZero) << c.A << " " << c.B;
    EXPECT_EQ(CompareDoubleValuesForSort(c.A, c.B), c.ForSort) << c.A << " " << c.B;
  }
  // Subtracting and looking at the sign would fail here: UINT64_MAX read as a signed number is -1.
  EXPECT_EQ(CompareUInt64Values(UINT64_MAX, 0), 1);
  EXPECT_EQ(CompareUInt64Values(0, UINT64_MAX), -1);
  EXPECT_EQ(CompareUInt64Values(7, 7), 0);
}

TEST(ThreeWayComparison, TheSortingComparisonIsAStrictWeakOrdering) {
  // Holds the awkward neighbours: NaN with either sign, both zeros, and 1.0 beside a slightly
  // larger double that must stay distinct.
  const std::vector<double> values{kNaN, -kNaN, -kInf, kInf, -0.0, 0.0, 1.0, 1.0 + 1e-15, -1.0, 1e-300};
  EXPECT_FALSE(test::IsStrictWeakOrdering(values, CompareDoubleValues));  // NaN is "greater" both ways
  EXPECT_TRUE(test::IsStrictWeakOrdering(values, CompareDoubleValuesForSort));

  std::mt19937 random(7);
  std::vector<double> many(2000);
  // About one value in five is NaN and the rest are whole numbers from -50 to 49, so there are
  // many duplicates. The fixed seed keeps a failure repeatable.
  for (auto& v : many) v = (random() % 5 == 0) ? kNaN : double(int(random() % 100)) - 50;
  // std::sort requires a strict weak ordering; with CompareDoubleValues its behaviour would be
  // undefined on this data.
  std::sort(many.begin(), many.end(), [](double a, double b) { return CompareDoubleValuesForSort(a, b) < 0; });
  // Splits the result at the first NaN: numbers in ascending order before it, nothing but NaN from
  // there on.
  const auto firstNaN = std::find_if(many.begin(), many.end(), [](double v) { return std::isnan(v); });
  EXPECT_TRUE(std::is_sorted(many.begin(), firstNaN));
  EXPECT_TRUE(std::all_of(firstNaN, many.end(), [](double v) { return std::isnan(v); }));
}

}  // namespace comparison_utils_test
}  // namespace qvx
