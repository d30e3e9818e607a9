/*
 * Checks how a formula text is parsed for a given number of variables and then evaluated over a
 * list of doubles. Values are matched to variables by position, with the letter names running on
 * past Z. A text that cannot be used shows up through Valid and Error, while a result that is not
 * finite, or that lacks a value it needs, shows up as NaN.
 */
#include "model/datamodel/FormulaEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qvx {
namespace {

TEST(FormulaEvaluator, VariablesAreNamedByPositionBeyondZ) {
  struct TCase {
    std::int32_t Index;
    const char* Name;
  };
  // The letters count in base 26 without a zero digit, and the index is one less than that value:
  // BA is 2 * 26 + 1 - 1 = 52, AAA is (26 + 1) * 26 + 1 - 1 = 702. Rows sit on both sides of each
  // change in length.
  for (const TCase c : {TCase{0, "A"},
                        {2, "C"},
                        {25, "Z"},
                        {26, "AA"},
                        {27, "AB"},
                        {51, "AZ"},
                        {52, "BA"},
                        {701, "ZZ"},
                        {702, "AAA"}}) {
    EXPECT_EQ(FormulaVariableName(c.Index), c.Name);
    EXPECT_EQ(FormulaVariableIndex(c.Name), c.Index) << c.Name;
  }
  // Reading a name also accepts lower case; -1 marks a text that is not made of letters alone, the
  // empty one included.
  EXPECT_EQ(FormulaVariableIndex("ab"), 27);
  EXPECT_EQ(FormulaVariableIndex("A1"), -1);
  EXPECT_EQ(FormulaVariableIndex(""), -1);
}

TEST(FormulaEvaluator, EvaluatesOverVariablesWithOldAndNewFunctionNamesInAnyCase) {
  struct TCase {
    const char* Formula;
    double Expected;
  };
  const std::vector<double> values{2.0, 3.0, 4.0};  // A, B, C
  const double pi = std::numbers::pi;
  // Comparisons and logical operators yield 1 or 0, so they can be added up: the row with five
  // comparisons gives 1 + 1 + 0 + 1 + 0 = 3. Both lg and log take base 10, giving 2 + 3 = 5, and
  // arguments may be separated by commas or semicolons.
  for (const TCase c : {
           TCase{"A + B * C", 14.0},
           {"a*b - c", 2.0},
           {"(A + B) * C / 2", 10.0},
           {"A^B", 8.0},
           {"-A + +B", 1.0},
           {"2.5e1 + .5", 25.5},
           {"SQRT(A*8)", 4.0},
           {"Sqr(B)", 9.0},
           {"tg(0) + TAN(0)", 0.0},
           {"ArcTg(1)", pi / 4},
           {"arctan2(1; 1)", pi / 4},
           {"sh(0) + ch(0) + th(0)", 1.0},
           {"lg(100) + log(1000)", 5.0},
           {"ln(e) + exp(0)", 2.0},
           {"Pi", pi},
           {"max(A; B; C) + min(A, B, C)", 6.0},
           {"abs(-A) + sign(-3) + trunc(2.7) + frac(2.5)", 3.5},
           {"round(2.5) + round(-2.5)", 0.0},
           {"if(A > B, 1, 2)", 2.0},
           {"A < B ? 10 : 20", 10.0},
           {"(A = 2) + (A <> B) + (A != A) + (B >= 3) + (C <= 3)", 3.0},
           {"(A > 1) && (B > 5) || (C == 4)", 1.0},
       }) {
    TFormulaEvaluator formula(c.Formula, 3);
    ASSERT_TRUE(formula.Valid()) << c.Formula << ": " << formula.Error();
    EXPECT_NEAR(formula.Evaluate(values), c.Expected, 1e-12) << c.Formula;
  }
}

TEST(FormulaEvaluator, AnythingElseIsInvalidAndEvaluatesToNaN) {
  for (const char* text : {
           "",            // nothing to evaluate
           "A +",         // syntax
           "(A",          // unbalanced
           "foo(1)",      // unknown function
           "D",           // beyond the three variables
           "A1",          // no variable name
           "A += 1",      // nothing assigns
           "_pi",         // the engine's own names stay out of reach
           "\"text\"",    // no strings
           "A # B",       // unknown character
           "1,5",         // a comma is no decimal separator
           "1.2.3",       // malformed number
           "A \xc3\xa9",  // non-ASCII
       }) {
    TFormulaEvaluator formula(text, 3);
    EXPECT_FALSE(formula.Valid()) << text;
    EXPECT_FALSE(formula.Error().empty()) << text;
    // Three values are passed, so the NaN cannot come from a missing variable.
    EXPECT_TRUE(std::isnan(formula.Evaluate(std::vector<double>{1, 2, 3}))) << text;
  }
  // Two characters over the length limit, with no variables needed.
  EXPECT_FALSE(TFormulaEvaluator(std::string(TFormulaEvaluator::MaxFormulaLength, '1') + "+1", 0).Valid());
}

TEST(FormulaEvaluator, ValuesThatAreNoFiniteNumbersAndMissingVariablesGiveNaN) {
  TFormulaEvaluator division("A / B", 2);
  ASSERT_TRUE(division.Valid());
  // IEEE division would give infinity here; the evaluator reports NaN instead.
  EXPECT_TRUE(std::isnan(division.Evaluate(std::vector<double>{1, 0})));
  EXPECT_TRUE(std::isnan(division.Evaluate(std::vector<double>{1})));  // B missing
  EXPECT_EQ(division.Evaluate(std::vector<double>{6, 3, 99}), 2.0);    // surplus ignored
  TFormulaEvaluator root("sqrt(A)", 1);
  EXPECT_TRUE(std::isnan(root.Evaluate(std::vector<double>{-1})));
}

TEST(FormulaEvaluator, AVariableNamedLikeAConstantIsTheVariable) {
  // With five variables, E is the fifth; with fewer it is Euler's number.
  TFormulaEvaluator variable("E", 5);
  EXPECT_EQ(variable.Evaluate(std::vector<double>{0, 0, 0, 0, 7}), 7.0);
  TFormulaEvaluator constant("e", 2);
  // Both values are 0, so reading a variable by mistake could not give this result.
  EXPECT_DOUBLE_EQ(constant.Evaluate(std::vector<double>{0, 0}), std::numbers::e);
}

TEST(FormulaEvaluator, VariablesPastZAreReachable) {
  std::vector<double> values(30);
  // Each value equals its index, so the result shows which positions were read: AB is 27 and AD is
  // 29.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  TFormulaEvaluator formula("AB * 10 + ad", 30);
  ASSERT_TRUE(formula.Valid()) << formula.Error();
  EXPECT_EQ(formula.Evaluate(values), 27.0 * 10 + 29.0);
}

}  // namespace
}  // namespace qvx
