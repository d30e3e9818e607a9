/*
 * Fetches a step's stored global results by variable and copies them into a calculation
 * information object and a reached-values object. LoadCalculationInfo looks up the step and asks
 * GetMeshlessResultValues for one variable after another; that method widens the stored singles or
 * doubles to a vector of doubles. An empty vector means the step has no such result, and it ends
 * up as NaN in the target. The table of iteration rows decides which result fills which place of
 * the iteration record.
 */
#include "project/manager/NDMStepCalculationInfo.h"

#include <array>
#include <cstring>
#include <memory>
#include <limits>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/CalcInfo.h"
#include "projectdb/FMDMeshlessResultData.h"
#include "projectdb/FMOMeshlessResult.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_step_calculation_info {

// NaN marks a missing value, so a stored 0 stays distinguishable from no result at all.
double FirstOrNaN(const std::vector<double>& AValues) {
  return AValues.empty() ? std::numeric_limits<double>::quiet_NaN() : AValues.front();
}

// Reinterprets the raw bytes as values of T. The count is rounded down, so 10 bytes of float give
// 2 values and the last 2 bytes are ignored.
template <class T>
std::vector<double> Widened(const TDataOwningStrategy& AData) {
  const std::uint64_t count = AData.Size() / sizeof(T);
  std::vector<double> values(count);
  const auto* bytes = static_cast<const std::uint8_t*>(AData.Data());
  for (std::uint64_t i = 0; i < count; ++i) {
    // Copying through memcpy avoids reading a T from an address that may not be aligned for it.
    T value;
    std::memcpy(&value, bytes + i * sizeof(T), sizeof(T));
    values[i] = static_cast<double>(value);
  }
  return values;
}

// Positions (from 1) of the iteration record and the result that fills each.
struct TIterInfoRow {
  // Counted from 1, while SetIterInfoValue is called with Position - 1: the cap points at position
  // 14 go to index 13.
  int Position;
  TResultVariable Variable;
};
// Positions 4, 5, 12 and 13 have no row, so the loader leaves those entries of a new record as its
// constructor set them.
constexpr std::array<TIterInfoRow, 11> IterInfoRows{{
    {1, rvGlobalResidualError},
    {2, rvNumberPlasticPoints},
    {3, rvNumberInaccuratePlasticPoints},
    {6, rvNumberApexPoints},
    {7, rvNumberInaccurateApexPoints},
    {8, rvNumberPlasticPointsInterface},
    {9, rvNumberInaccuratePlasticPointsInterface},
    {10, rvNumberTensionPoints},
    {11, rvNumberInaccurateTensionPoints},
    {14, rvNumberCapPoints},
    {15, rvNumberHardeningPoints},
}};

}  // namespace ndm_step_calculation_info

using namespace ndm_step_calculation_info;

std::vector<double> TNDMStepCalculationInfo::GetMeshlessResultValues(TProjectDBFacade_Abstract& AFacade,
                                                                     TFMOStep* AStep, TResultVariable AResultVariable) {
  TFMOMeshlessResult* result = AFacade.GetMeshlessResultOfStepWithVariableId(AStep, AResultVariable);
  if (!result) return {};
  const std::shared_ptr<TFMDMeshlessResultData> data = AFacade.CreateMeshlessResultData(result);
  const TDataOwningStrategy* values = data ? data->DataOwningStrategy() : nullptr;
  // A null pointer is accepted only together with size 0, where the widening loop never reads it.
  if (!values || (values->Size() > 0 && !values->Data()))
    throw Exception(Format("Null data pointer for result %d on step %d",
                           {static_cast<int>(AResultVariable), AStep ? AStep->GlobalNumber() : 0}));
  // The stored type is checked even when there are no values, so an empty result of another type
  // raises too.
  switch (result->DataInterpretation()) {
    case diFloat: return Widened<float>(*values);
    case diDouble: return Widened<double>(*values);
    default:
      throw Exception(Format("Unexpected value type %d for result %d",
                             {static_cast<int>(result->DataInterpretation()), static_cast<int>(AResultVariable)}));
  }
}

void TNDMStepCalculationInfo::LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber,
                                                  TCalcInfo& ACalcInfo, TReached& AReached) {
  TFMOStep* step = AFacade.GetStep(AFacade.GetProject(), AStepNumber);
  // Returns before anything is set, so both objects keep their contents and no iteration record is
  // added.
  if (!step) return;
  const auto values = [&](TResultVariable AVariable) { return GetMeshlessResultValues(AFacade, step, AVariable); };
  const auto first = [&](TResultVariable AVariable) { return FirstOrNaN(values(AVariable)); };

  // The database stores no pre-factor of the area multiplier.
  ACalcInfo.SetFacPre(std::numeric_limits<double>::quiet_NaN());
  ACalcInfo.SetMTime(first(rvTimeIncrement));
  ACalcInfo.SetMDynTime(first(rvDynamicTimeIncrement));
  ACalcInfo.SetIs64Bits(true);
  // The record is filled completely before its ownership passes to the list; after the move the
  // local pointer is empty.
  auto iteration = std::make_unique<TIterInfo>();
  for (const TIterInfoRow& row : IterInfoRows) SetIterInfoValue(*iteration, row.Position - 1, first(row.Variable));
  ACalcInfo.IterInfo().Add(std::move(iteration));

  // A component the step does not store is none (NaN): neither 0 nor the value of the step read before.
  const std::vector<double> force = values(rvTotalDisplacementReactionForce);
  const std::vector<double> acceleration = values(rvPseudoAcceleration);
  // Guards each index separately: a force stored with two values gives X and Y, and Z becomes NaN.
  const auto component = [](const std::vector<double>& AValues, std::size_t AIndex) {
    return AIndex < AValues.size() ? AValues[AIndex] : std::numeric_limits<double>::quiet_NaN();
  };
  AReached.SetForceX(component(force, 0));
  AReached.SetForceY(component(force, 1));
  AReached.SetForceZ(component(force, 2));
  AReached.SetPseudoStaticAccelerationX(component(acceleration, 0));
  AReached.SetPseudoStaticAccelerationY(component(acceleration, 1));
  AReached.SetPseudoStaticAccelerationZ(component(acceleration, 2));
  AReached.SetMStage(first(rvSumMStageIncrement));
  AReached.SetMSf(first(rvSumMSFIncrement));
  AReached.SetPPMax(first(rvMaxExcessPorePressure));
  AReached.SetRelStiff(first(rvCSP));
  const std::vector<double> error = values(rvGlobalResidualError);
  // Takes the last stored error, whereas the iteration record above takes the first. Stored values
  // 0.5, 0.1, 0.02 give 0.5 there and 0.02 here.
  AReached.SetGlobalError(error.empty() ? std::numeric_limits<double>::quiet_NaN() : error.back());
  AReached.SetSumMTime(first(rvTime));
  AReached.SetSumMWeight(first(rvTotalWeightMultiplier));
  AReached.SetSumMDynTime(first(rvDynamicTime));
  AReached.SetSumMArea(first(rvRelativePortionActiveArea));
  AReached.SetSumMSf(first(rvSumMSF));
  AReached.SetSumMStage(first(rvSumMStage));
  AReached.SetMArea(first(rvRelativePortionActiveAreaIncrement));
  AReached.SetExtraPol(first(rvExtrapolationFactor));
}

}  // namespace qvx
