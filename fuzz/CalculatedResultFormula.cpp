// The formula of a calculated result (user text): the first byte chooses the
// variable count, the rest is the formula, compiled and evaluated over a few
// sets of values. Whatever the text, the answer is a finite number or NaN.
#include <cmath>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/FormulaEvaluator.h"

QVX_FUZZ_TARGET(CalculatedResultFormula, AData, ASize) {
  using namespace qvx;
  if (ASize == 0) return 0;
  const std::int32_t count = AData[0] % 40;
  const std::string_view text(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  TFormulaEvaluator formula(text, count);
  if (formula.Valid() != formula.Error().empty()) __builtin_trap();
  constexpr double bases[] = {0.0, 1.5, -2.0, NAN, INFINITY};
  for (const double base : bases) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = base * static_cast<double>(i + 1);
    const double value = formula.Evaluate(values);
    if (std::isinf(value)) __builtin_trap();
    if (!formula.Valid() && !std::isnan(value)) __builtin_trap();
  }
  return 0;
}
