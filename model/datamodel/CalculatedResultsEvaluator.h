// Evaluates the calculated results of a data model: result k's formula over
// the values of its variables, each read by the caller (a variable of type
// ctCalcParameter reads another calculated result, so evaluations nest).
//
// Each formula is compiled once and kept; it is compiled again only when the
// result's formula text or variable count has changed since.
//
// A result that refers to itself, directly or through others, has no value:
// an evaluation that meets a result already being evaluated gives NaN, and so
// does every evaluation around it. The contour types of such a result list
// each reference once, leaving out the one that closes the cycle.
//
// Not thread-safe: one evaluator belongs to one data model, which one thread
// queries at a time.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CalculatedResults.h"
#include "model/datamodel/FormulaEvaluator.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCalculatedResultsEvaluator {
public:
  // AResults is not owned and must outlive the evaluator.
  explicit TCalculatedResultsEvaluator(const TCalculatedResults& AResults) : FResults(AResults) {}

  // The value of calculated result AIndex. AReadVariable(const
  // TExtendedContourType&, bool& AStop) gives each variable's value in order;
  // setting AStop ends the evaluation with NaN and *AStopped set (when given).
  // NaN for an index outside the list, an invalid formula, or a cycle.
  template <class F>
  double Evaluate(std::int32_t AIndex, F&& AReadVariable, bool* AStopped = nullptr);

  // The contour types that result AIndex reads, those of the results it reads
  // expanded in their place (duplicates kept); empty for an index outside the list.
  TContourTypeArray GetCalcContourTypes(std::int32_t AIndex) const;
  // GetCalcContourTypes of every result, in list order.
  TContourTypeArray GetAllCalcContourTypes() const;
  // Whether result AIndex refers to itself, directly or through others.
  bool IsCyclic(std::int32_t AIndex) const;
  // How many formulas were compiled so far.
  std::int32_t CompileCount() const { return FCompileCount; }

private:
  // Starts evaluating result AIndex: its compiled formula, now on the
  // evaluation path; null (and nothing entered) outside the list or when it
  // is on the path already.
  TFormulaEvaluator* enter(std::int32_t AIndex);
  void leave() { FPath.pop_back(); }
  void collect(std::int32_t AIndex, std::vector<std::int32_t>& APath, TContourTypeArray& ATypes) const;

  struct TCompiled {
    std::string Formula;
    std::unique_ptr<TFormulaEvaluator> Evaluator;
  };

  const TCalculatedResults& FResults;
  std::vector<TCompiled> FCompiled;
  std::vector<std::int32_t> FPath;
  bool FCycle = false;
  std::int32_t FCompileCount = 0;
};

template <class F>
double TCalculatedResultsEvaluator::Evaluate(std::int32_t AIndex, F&& AReadVariable, bool* AStopped) {
  if (AStopped) *AStopped = false;
  TFormulaEvaluator* formula = enter(AIndex);
  if (!formula) return NAN;
  struct TLeave {
    TCalculatedResultsEvaluator& Self;
    ~TLeave() { Self.leave(); }
  } leaving{*this};
  const TExtendedContourTypeList& variables = FResults.Items(AIndex)->Variables();
  const std::int32_t count = variables.Count();
  constexpr std::int32_t Inline = 16;
  std::array<double, Inline> inlineValues;
  std::vector<double> moreValues;
  double* values = inlineValues.data();
  if (count > Inline) {
    moreValues.resize(static_cast<std::size_t>(count));
    values = moreValues.data();
  }
  for (std::int32_t i = 0; i < count; ++i) {
    bool stop = false;
    values[i] = AReadVariable(*variables.Items(i), stop);
    if (stop) {
      if (AStopped) *AStopped = true;
      return NAN;
    }
    if (FCycle) return NAN;
  }
  return formula->Evaluate({values, static_cast<std::size_t>(count)});
}

}  // namespace qvx
