#include "project/manager/VistarStepChoice.h"

#include "model/PhaseDataList.h"

namespace qvx {

TVistarStepChoice ChooseVistarStep(TCallType ACallType, std::int32_t AStepOrPhase, const TPhaseDataList& APhases,
                                   bool ADatabase, std::int32_t AIntermediatePhaseNr) {
  using enum TCallType;
  TVistarStepChoice choice;
  choice.CallType = ACallType;
  // Step 0 and negative steps have no phase of their own; an empty list has none at all.
  const auto phaseOfStep = [&](std::int32_t AStepNr) {
    return APhases.Count() == 0 || AStepNr < 0 ? -1 : APhases.DeterminePhaseNrOfStep(AStepNr);
  };
  switch (ACallType) {
    case cltProjectFile: {
      std::int32_t phase = AStepOrPhase < 0 ? APhases.GetLastPhaseNrWithResults() : AStepOrPhase;
      if (ADatabase) {
        choice.PhaseNr = phase;
        choice.StepNr = APhases.DetermineLastStepNrOfPhase(phase);
      } else {
        choice.StepNr = APhases.DetermineLastStepNrOfPhase(phase);
        choice.PhaseNr = phaseOfStep(choice.StepNr);
      }
      choice.CallType = cltCalculationResults;
      if (phase < 0 || choice.StepNr < 0) {
        choice.CallType = cltPreview;
        choice.PhaseNr = APhases.GetLastPhaseNrForPreview();
        choice.StepNr = -1;
        if (choice.PhaseNr < 0) choice.CallType = cltGeneratedMesh;
      }
      return choice;
    }
    case cltWaterPreview:
    case cltPreview:
      if (AStepOrPhase >= 0 && APhases.GetIndexOfPhase(AStepOrPhase) >= 0) {
        choice.PhaseNr = AStepOrPhase;
        choice.StepNr = -1;
        return choice;
      }
      break;
    case cltPreviewIntermediateResults:
      choice.PhaseNr = ADatabase ? phaseOfStep(AStepOrPhase) : AIntermediatePhaseNr;
      choice.StepNr = APhases.DetermineLastStepNrOfPhase(choice.PhaseNr);
      return choice;
    default: break;
  }
  const std::int32_t phase = phaseOfStep(AStepOrPhase);
  choice.PhaseNr = phase >= 0 ? phase : AStepOrPhase;
  choice.StepNr = ADatabase ? APhases.DetermineLastStepNrOfPhase(choice.PhaseNr) : AStepOrPhase;
  return choice;
}

}  // namespace qvx
