// The formulas of calculated results: a user's text such as "sqrt(A^2 + B^2)"
// over the values A, B, ... of the result's variables, compiled once and then
// evaluated for every value asked.
//
// The text is read by a front end of our own and handed to muparser in a
// form we control:
// - variables are named by position: A .. Z, then AA, AB, .. AZ, BA, ..
//   (written in either case); a name beyond the variable count is an error;
// - functions are found without regard to case, and the older names of the
//   formula editor stay valid (tg, ctg, arctg, sh, ch, th, lg, ...);
// - the constants pi and e (where no variable of that name exists);
// - numbers with a decimal point, never a comma; ',' or ';' separate arguments;
// - operators + - * / ^, comparisons < <= > >= = == <> !=, && || and the
//   choice c ? a : b. A single '=' compares: nothing in a formula assigns.
// Anything else (other characters, unknown names, a syntax error, a formula
// longer than MaxFormulaLength) makes the formula invalid, and an invalid
// formula evaluates to NaN. So does any evaluation that is not a finite number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace mu {
class Parser;
}

namespace qvx {

// The name of variable AIndex (zero-based): "A" .. "Z", "AA", "AB", ...
std::string FormulaVariableName(std::int32_t AIndex);
// The position a variable name stands for (either case); -1 when the text is no such name.
std::int32_t FormulaVariableIndex(std::string_view AName);

class TFormulaEvaluator {
public:
  static constexpr std::size_t MaxFormulaLength = 4096;

  // Compiles AFormula over AVariableCount variables (negative counts as 0).
  TFormulaEvaluator(std::string_view AFormula, std::int32_t AVariableCount);
  TFormulaEvaluator(const TFormulaEvaluator&) = delete;
  TFormulaEvaluator& operator=(const TFormulaEvaluator&) = delete;
  ~TFormulaEvaluator();

  bool Valid() const { return FValid; }
  // Why the formula is invalid; empty when it is valid.
  const std::string& Error() const { return FError; }
  // The text handed to the engine (for messages and tests).
  const std::string& Translated() const { return FTranslated; }
  std::int32_t VariableCount() const { return static_cast<std::int32_t>(FValues.size()); }

  // The formula's value over AValues (missing values count as NaN, surplus
  // ones are ignored); NaN when the formula is invalid or the value is not finite.
  double Evaluate(std::span<const double> AValues);

private:
  void compile(std::string_view AFormula);

  std::unique_ptr<mu::Parser> FParser;
  std::unique_ptr<double[]> FValueStore;
  std::span<double> FValues;
  std::string FTranslated;
  std::string FError;
  bool FValid = false;
};

}  // namespace qvx
