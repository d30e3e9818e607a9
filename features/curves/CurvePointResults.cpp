/*
 * Gathers curve values point by point and step by step, converts them to presentation units, and
 * hands them on as values objects or reduced numbers. CreateCurveResults fills a set, which owns
 * the results of each point; the set's list methods then walk the points in that order and
 * delegate to those results.
 */
#include "features/curves/CurvePointResults.h"

#include <cmath>
#include <limits>

#include "features/curves/CurvePoints.h"
#include "features/curves/ResultTypes.h"
#include "loaders/resultfiles/CurveData.h"
#include "model/GenInfo.h"
#include "objects/QvxObjectManager.h"
#include "results/QvxValues.h"
#include "runtime/Format.h"

namespace qvx {

TQvxValues* TCurvePointResults::CreateQvxValues() {
  std::vector<double> values;
  // Step numbers are dropped here: steps 3 and 7 become positions 0 and 1. A NaN is kept in its
  // place as well as flagged.
  values.reserve(FStepResults.size());
  for (const auto& [step, value] : FStepResults) {
    values.push_back(value);
    if (std::isnan(value)) FNaNResults = true;
  }
  return TQvxValuesList::GetInstance(FObjectManager)->CreateValues(TQvxValues::StaticClassType(), values);
}

double TCurvePointResults::ReduceResult(const TOperation& AOperation) const {
  std::vector<double> values;
  values.reserve(FStepResults.size());
  for (const auto& [step, value] : FStepResults) values.push_back(value);
  std::vector<double> result;
  // The operation is called even when no steps were gathered, so it must accept an empty array.
  AOperation(result, values, 1);
  return result.empty() ? std::numeric_limits<double>::quiet_NaN() : result.front();
}

void TCurvePointSetResults::AddCurvePointResults(TCurvePoint* APoint, std::unique_ptr<TCurvePointResults> AResults) {
  FCurvePointSetResults.emplace_back(APoint, std::move(AResults));
}

std::vector<double> TCurvePointSetResults::CreateReducedResultsList(const TOperation& AOperation) const {
  std::vector<double> reduced;
  reduced.reserve(FCurvePointSetResults.size());
  for (const auto& [point, results] : FCurvePointSetResults) reduced.push_back(results->ReduceResult(AOperation));
  return reduced;
}

std::vector<TQvxValues*> TCurvePointSetResults::CreateQvxValuesList() {
  std::vector<TQvxValues*> list;
  list.reserve(FCurvePointSetResults.size());
  const std::string code = TResultTypes::GetCleanContourCode(FContourType);
  for (const auto& [point, results] : FCurvePointSetResults) {
    TQvxValues* values = results->CreateQvxValues();
    const std::string base = Format("%s_%s", {code, point ? point->Name() : std::string()});
    TQvxObjectManager* manager = values->ObjectManager();
    // Without a registry the base name is used as it is, so equal point names then give equal
    // object names.
    values->SetName(manager && manager->ObjectRegistry() ? manager->ObjectRegistry()->GetUniqueName(base, -1) : base);
    list.push_back(values);
  }
  return list;
}

std::unique_ptr<TCurvePointSetResults> TCurvePoints::CreateCurveResults(
    TDataForCurves& ADataForCurves, const TGenInfo& AGenInfo, const TSystemOfUnits_DataModel* ASystemOfUnits,
    std::span<TCurvePoint* const> APoints, std::span<const std::int32_t> ASteps, TContourType AContourType) {
  auto set = std::make_unique<TCurvePointSetResults>(AContourType);
  TCurvesData_Abstract& data = ADataForCurves.GetCurvesData();
  for (TCurvePoint* point : APoints) {
    // Null points are skipped, so indices can shift: {A, null, B} gives a set of two with B at
    // index 1. Match by Point(i), not by position in APoints.
    if (!point) continue;
    auto results = std::make_unique<TCurvePointResults>(ObjectManager());
    const TNodeStressPoint& nsp = point->NodeStressPoint();
    // Requested once per point, ahead of the loop that reads its steps.
    ADataForCurves.EnsureDataAvailable(nsp, 0, AContourType);
    for (const std::int32_t step : ASteps) {
      const double value = data.GetResultData(nsp, step, AContourType, 0);
      results->AddStepResult(step, AGenInfo.GetPresentationValueFor(value, ASystemOfUnits, AContourType, 0));
    }
    set->AddCurvePointResults(point, std::move(results));
  }
  return set;
}

}  // namespace qvx
