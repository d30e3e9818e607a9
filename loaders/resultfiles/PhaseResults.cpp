#include "loaders/resultfiles/PhaseResults.h"

#include "model/CalcInfo.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/DatabaseSteps.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

// --- TStepResult -------------------------------------------------------------------------

TStepResult::TStepResult(TPhaseResult* APhaseResult, std::int32_t AStepNr)
    : FReached(TReached::Create(nullptr)), FPhaseResult(APhaseResult), FStepNr(AStepNr) {
  FReached->SetParentStep(nullptr);
  FCalcInfo = TCalcInfo::CreateWithReached(nullptr, FReached.get());
  if (FPhaseResult) FPhaseResult->Steps().AddObject(AStepNr, this);
}

TStepResult::~TStepResult() {
  FCalcInfo.reset();
  FReached.reset();
}

std::int32_t TStepResult::PhaseNr() const {
  return FPhaseResult && FPhaseResult->PhaseData() ? FPhaseResult->PhaseData()->PhaseNr() : 0;
}

std::string TStepResult::Problem() const {
  std::lock_guard<std::mutex> lock(FProblemLock);
  return FProblem;
}

void TStepResult::SetProblem(const std::string& AProblem) {
  std::lock_guard<std::mutex> lock(FProblemLock);
  FProblem = AProblem;
}

bool TStepResult::IsPhaseStep() const { return FPhaseResult && FStepNr == FPhaseResult->StepNr(); }

// --- TPhaseResult ------------------------------------------------------------------------

std::string TPhaseResult::Description() const { return FPhaseData ? FPhaseData->Description() : std::string(); }

TStepResult* TPhaseResult::LastStep() const { return static_cast<TStepResult*>(FSteps.Objects(FSteps.Count() - 1)); }

// --- TPhaseResults -----------------------------------------------------------------------

TPhaseResults::TPhaseResults(TPhaseDataList* APhaseList, const TProjectDir* AProjectDir, bool AIsTessik,
                             TProjectDBFacade_Abstract* AProjectDBFacade)
    : FPhaseList(APhaseList) {
  if (!FPhaseList) return;
  const bool database = !AIsTessik && AProjectDBFacade;
  const TDatabaseSteps databaseSteps = database ? GetDatabaseSteps(AProjectDBFacade) : TDatabaseSteps();
  // One listing per folder for the many step files asked for below.
  TCaseInsensitiveLookupScope lookups;
  for (TPhaseData* phase : *FPhaseList) {
    std::vector<std::int32_t> steps;
    if (database) {
      steps = DatabaseStepsOfPhase(databaseSteps, *phase);
    } else if (phase->HasResults()) {
      for (std::int64_t i = phase->FirstStepNr(); i <= phase->LastStepNr(); ++i) {
        const auto step = static_cast<std::int32_t>(i);
        if (AIsTessik || (AProjectDir && FileExistsIgnoringCase(AProjectDir->GetStepFile(step)))) steps.push_back(step);
      }
    }
    AddPhase(phase, std::move(steps));
  }
}

TPhaseResults::~TPhaseResults() {
  FOwnedSteps.clear();
  FSteps.Clear();
  FOwnedPhases.clear();
  FPhases.Clear();
}

void TPhaseResults::AddPhase(TPhaseData* APhase, std::vector<std::int32_t> ASteps) {
  auto& phaseResult = FOwnedPhases.emplace_back(std::make_unique<TPhaseResult>(APhase));
  FPhases.AddObject(APhase->PhaseNr(), phaseResult.get());
  for (const std::int32_t step : ASteps) {
    auto& stepResult = FOwnedSteps.emplace_back(std::make_unique<TStepResult>(phaseResult.get(), step));
    FSteps.AddObject(step, stepResult.get());
  }
}

TStepResult* TPhaseResults::Step() const {
  return FSteps.Count() == 0 ? nullptr : static_cast<TStepResult*>(FSteps.Objects(FSteps.Count() - 1));
}

TPhaseResult* TPhaseResults::GetPhaseResult(std::int32_t Phase) const {
  const int index = FPhases.IndexOf(Phase);
  return index < 0 ? nullptr : static_cast<TPhaseResult*>(FPhases.Objects(index));
}

TStepResult* TPhaseResults::GetStepResults(std::int32_t Step) const {
  const int index = FSteps.IndexOf(Step);
  return index < 0 ? nullptr : static_cast<TStepResult*>(FSteps.Objects(index));
}

void TPhaseResults::FixCalcInfo() {
  for (int i = 0; i < FSteps.Count(); ++i) {
    TStepResult* step = GetStepResults(FSteps.Items(i));
    if (!step || !step->PhaseResult() || !step->PhaseResult()->PhaseData()) continue;
    step->CalcInfo()->SetCalculationTypeFromPhase(step->PhaseResult()->PhaseData()->Parameters().CalcType);
  }
}

}  // namespace qvx
