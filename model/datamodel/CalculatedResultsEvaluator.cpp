/*
 * Hands out compiled formulas for nested evaluations and follows the references between calculated
 * results. The Evaluate template brackets each evaluation with enter and leave, which keep the
 * running results on FPath; meeting one of them again sets FCycle. The contour type and cycle
 * queries walk the same references without evaluating or changing any of that state.
 */
#include "model/datamodel/CalculatedResultsEvaluator.h"

#include <algorithm>

namespace qvx {

TFormulaEvaluator* TCalculatedResultsEvaluator::enter(std::int32_t AIndex) {
  // A new outermost evaluation forgets the cycle an earlier one met.
  if (FPath.empty()) FCycle = false;
  // FCycle stays unset here, so an enclosing formula goes on with NaN as this variable's value.
  if (AIndex < 0 || AIndex >= FResults.Count()) return nullptr;
  if (std::find(FPath.begin(), FPath.end(), AIndex) != FPath.end()) {
    // If 0 reads 1 and 1 reads 0, the path is {0, 1} when 0 comes up again; both evaluations see
    // the flag after their read and return NaN.
    FCycle = true;
    return nullptr;
  }
  const TCalculatedResult& result = *FResults.Items(AIndex);
  // Growing moves the entries but not the evaluators they point to, so pointers held by enclosing
  // evaluations stay valid.
  if (FCompiled.size() < static_cast<std::size_t>(FResults.Count()))
    FCompiled.resize(static_cast<std::size_t>(FResults.Count()));
  TCompiled& compiled = FCompiled[static_cast<std::size_t>(AIndex)];
  if (!compiled.Evaluator || compiled.Formula != result.Formula() ||
      compiled.Evaluator->VariableCount() != result.Variables().Count()) {
    compiled.Formula = result.Formula();
    // The result is not on the path here, so no running evaluation uses the evaluator being
    // replaced.
    compiled.Evaluator = std::make_unique<TFormulaEvaluator>(compiled.Formula, result.Variables().Count());
    ++FCompileCount;
  }
  // Entered last: if compiling raises, the path is unchanged and needs no leave.
  FPath.push_back(AIndex);
  return compiled.Evaluator.get();
}

void TCalculatedResultsEvaluator::collect(std::int32_t AIndex, std::vector<std::int32_t>& APath,
                                          TContourTypeArray& ATypes) const {
  if (AIndex < 0 || AIndex >= FResults.Count()) return;
  // A reference back to a result being expanded closes a cycle: left out.
  if (std::find(APath.begin(), APath.end(), AIndex) != APath.end()) return;
  APath.push_back(AIndex);
  const TExtendedContourTypeList& variables = FResults.Items(AIndex)->Variables();
  for (std::int32_t i = 0; i < variables.Count(); ++i) {
    const TExtendedContourType& variable = *variables.Items(i);
    if (variable.ContourType == TContourType::ctCalcParameter) collect(variable.ParamIndex, APath, ATypes);
    else ATypes.push_back(variable.ContourType);
  }
  // The path holds only results being expanded, so one reached through two separate branches is
  // expanded twice.
  APath.pop_back();
}

TContourTypeArray TCalculatedResultsEvaluator::GetCalcContourTypes(std::int32_t AIndex) const {
  TContourTypeArray types;
  std::vector<std::int32_t> path;
  collect(AIndex, path, types);
  return types;
}

TContourTypeArray TCalculatedResultsEvaluator::GetAllCalcContourTypes() const {
  TContourTypeArray types;
  for (std::int32_t i = 0; i < FResults.Count(); ++i) {
    // A result read by another one contributes twice: expanded inside that one and again at its
    // own place.
    const TContourTypeArray more = GetCalcContourTypes(i);
    types.insert(types.end(), more.begin(), more.end());
  }
  return types;
}

// Finds only cycles that pass through AIndex: if 0 reads 1, and 1 and 2 read each other, the
// answer for 0 is false.
bool TCalculatedResultsEvaluator::IsCyclic(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FResults.Count()) return false;
  // Depth-first over the references, each result visited once.
  std::vector<bool> seen(static_cast<std::size_t>(FResults.Count()), false);
  std::vector<std::int32_t> stack{AIndex};
  while (!stack.empty()) {
    const std::int32_t k = stack.back();
    stack.pop_back();
    const TExtendedContourTypeList& variables = FResults.Items(k)->Variables();
    for (std::int32_t i = 0; i < variables.Count(); ++i) {
      const TExtendedContourType& variable = *variables.Items(i);
      if (variable.ContourType != TContourType::ctCalcParameter) continue;
      const std::int32_t next = variable.ParamIndex;
      if (next == AIndex) return true;
      if (next < 0 || next >= FResults.Count() || seen[static_cast<std::size_t>(next)]) continue;
      seen[static_cast<std::size_t>(next)] = true;
      stack.push_back(next);
    }
  }
  return false;
}

}  // namespace qvx
