/*
 * Copies the settings of one phase from named integer and float blocks into the calculation
 * information and the step count. DoLoad handles the step, iteration and solver blocks itself,
 * then passes on to the deformation and dynamic readers. Values are taken by position, so each
 * reader compares the block's count with what it needs before it reads. What a missing block does
 * differs: some settings are overwritten with a default, others keep the value they had.
 */
#include "loaders/resultfiles/SF4Loader.h"

#include <cstdlib>

#include "runtime/Enum.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace sf4_loader {

// Value counts the blocks need before their values are read.
constexpr std::int32_t kCalStepCount = 4;
// The highest position read from this block is 6, hence seven values.
constexpr std::int32_t kCalCtrlCount = 7;
constexpr std::int32_t kSolversCount = 2;
constexpr std::int32_t kDeformCount = 30;
constexpr std::int32_t kDynamicCount = 15;
// Defaults of the iteration control when the file gives none.
constexpr std::int32_t kDefaultMaxNIter = 1000;
constexpr std::int32_t kUnknown = -1;
// Positions of the deformation control's switches.
constexpr std::int32_t kUpdatedWaterPressures = 5;
constexpr std::int32_t kIgnoreUndrainedBehavior = 6;
constexpr std::int32_t kMaxStepCount = 9;
constexpr std::int32_t kIgnoreSuction = 23;
constexpr std::int32_t kIgnoreUndrainedActivatedClusters = 28;

}  // namespace sf4_loader

void TSF4Loader::DoLoad() {
  using namespace sf4_loader;
  // Leaves before the first setter, so after an earlier error not even the defaults are written.
  if (HasErrors()) return;
  TCalcInfo& info = *FDataModel->CalcInfo();

  auto* calStep = OptionalIntegerBlock("CALSTEP");
  FDataModel->SetNSteps(calStep && calStep->GetCount() >= kCalStepCount ? calStep->GetValue(3) : kUnknown);

  auto* calCtrl = OptionalIntegerBlock("CALCTRL");
  // One flag decides for all four settings below; a block of six values yields four defaults, not
  // a mixture.
  const bool hasControl = calCtrl && calCtrl->GetCount() >= kCalCtrlCount;
  info.SetMaxNIter(hasControl ? calCtrl->GetValue(0) : kDefaultMaxNIter);
  info.SetArcLengthControl(hasControl ? calCtrl->GetValue(1) : kUnknown);
  info.SetMinIter(hasControl ? calCtrl->GetValue(5) : kUnknown);
  info.SetMaxIter(hasControl ? calCtrl->GetValue(6) : kUnknown);

  // There is no else branch: without a long enough block both the solver and the processor count
  // stay as they were.
  if (auto* solvers = OptionalIntegerBlock("SOLVERS"); solvers && solvers->GetCount() >= kSolversCount) {
    // The low byte names the solver; a byte that names none leaves the solver as it was.
    const std::int32_t solver = solvers->GetValue(0) & 0xFF;
    // The mask leaves 0 to 255, so only the upper bound needs a test; 0x0103, for example, selects
    // ordinal 3.
    if (solver < static_cast<std::int32_t>(EnumCount<TSolverType>()))
      info.SetSolverType(static_cast<TSolverType>(solver));
    info.SetMaximumCPUs(solvers->GetValue(1));
  }

  ReadDeformControl();
  ReadDynamicControl();
}

void TSF4Loader::ReadDeformControl() {
  // Integers and floats are looked up separately under the same name, so a short integer block
  // does not keep the tolerances from being read.
  ReadCalculationSwitches(OptionalIntegerBlock("DEFORM_"));
  ReadTolerances(OptionalFloatBlock("DEFORM_"));
}

void TSF4Loader::ReadCalculationSwitches(TIntegerBlock* ABlock) {
  using namespace sf4_loader;
  if (!ABlock) return;
  if (ABlock->GetCount() < kDeformCount) {
    AddWrongSize("SNN.DEFORM_I");
    return;
  }
  TCalcInfo& info = *FDataModel->CalcInfo();
  info.SetUseUpdatedWaterPressures(ABlock->GetValue(kUpdatedWaterPressures) > 0);
  info.SetIgnoreUndrainedBehavior(ABlock->GetValue(kIgnoreUndrainedBehavior) > 0);
  // In 64 bits: the magnitude of the lowest integer does not fit 32.
  const std::int64_t steps = std::llabs(std::int64_t{ABlock->GetValue(kMaxStepCount)});
  // A sign is dropped, so -250 gives 250; the lowest integer gives 2147483648, which is capped to
  // 2147483647.
  info.SetMaxStepCount(static_cast<std::int32_t>(std::min<std::int64_t>(steps, INT32_MAX)));
  info.SetIgnoreSuction(ABlock->GetValue(kIgnoreSuction) > 0);
  // Any nonzero value counts as on here, negative ones included, while the switches above need a
  // positive value.
  info.SetIgnoreUndrainedActivatedClusters(ABlock->GetValue(kIgnoreUndrainedActivatedClusters) != 0);
}

void TSF4Loader::ReadTolerances(TFloatBlock* ABlock) {
  TCalcInfo& info = *FDataModel->CalcInfo();
  // Zeros go in before the null test, so a missing block resets both values and does not leave
  // those of an earlier load.
  info.SetTolError(0);
  info.SetRelaxationFactor(0);
  if (!ABlock) return;
  // The two counts are tested separately: a block with one value sets the relaxation factor and
  // leaves the tolerated error at 0.
  if (ABlock->GetCount() > 0) info.SetRelaxationFactor(ABlock->GetDoubleValue(0));
  if (ABlock->GetCount() > 1) info.SetTolError(ABlock->GetDoubleValue(1));
}

void TSF4Loader::ReadDynamicControl() {
  using namespace sf4_loader;
  auto* dynamic = OptionalIntegerBlock("DYNAMIC");
  if (!dynamic) return;
  // The full block length is required although only position 0 is used; a shorter block is
  // reported and the sub-step count stays unchanged.
  if (dynamic->GetCount() < kDynamicCount) {
    AddWrongSize("SNN.DYNAMICI");
    return;
  }
  FDataModel->CalcInfo()->SetSubStepCount(dynamic->GetValue(0));
}

}  // namespace qvx
