// A small phase list with steps for the tests of step pickers, curves and
// animations: its step results (times) and a temporary folder that holds the
// step files of the saved steps.
//
//   test::StepPhaseList phases;
//   project.SetPhaseList(&phases.List);
//   project.SetPhaseResults(phases.Results.get());
//   project.SetStepFileNamer(phases.StepFileNamer());
//
// Phases (number, start phase, steps):
//   0 "Initial phase"  -1  0      step 0 saved
//   1 "Excavation"      0  1..3   step 2 not saved; step 3 at time 4.0 (increment 1.5)
//   2 "Not calculated"  1  65535  no steps known
//   3 "Earthquake"      0  4      dynamic time only: 2.5 (increment 0.5)
//   4 "Orphan"          7  5      starts from a phase that is not in the list; step 5 saved
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "loaders/resultfiles/PhaseResults.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

struct StepPhaseList {
  StepPhaseList() {
    add(0, -1, "Initial phase", 0, 0);
    add(1, 0, "Excavation", 1, 3);
    add(2, 1, "Not calculated", 65535, 65535);
    add(3, 0, "Earthquake", 4, 4);
    add(4, 7, "Orphan", 5, 5);
    Results = std::make_unique<TPhaseResults>(&List, nullptr, true);
    TStepResult* step3 = Results->GetStepResults(3);
    step3->Reached()->SetSumMTime(4.0);
    step3->CalcInfo()->SetMTime(1.5);
    TStepResult* step4 = Results->GetStepResults(4);
    step4->Reached()->SetSumMDynTime(2.5);
    step4->CalcInfo()->SetMDynTime(0.5);
    for (std::int32_t step : {0, 1, 3, 4, 5}) Folder.WriteFile(fileName(step), "step");
  }
  // The name of a step's file in the folder (saved or not).
  std::function<std::string(std::int32_t)> StepFileNamer() const {
    return [this](std::int32_t AStep) { return Folder.Folder() + "/" + fileName(AStep); };
  }
  // Whether the step is saved, from the list above.
  static bool IsSaved(std::int32_t AStep) { return std::set<std::int32_t>{0, 1, 3, 4, 5}.contains(AStep); }

  TPhaseDataList List;
  std::unique_ptr<TPhaseResults> Results;
  ScopedTempFolder Folder;

private:
  static std::string fileName(std::int32_t AStep) { return "project.s" + std::to_string(AStep); }
  void add(std::int32_t APhase, std::int32_t AStart, const char* ADescription, std::int32_t AFirst,
           std::int32_t ALast) {
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(APhase);
    phase->Parameters().StartPhaseNr = AStart;
    phase->ParameterStrings().Desc = ADescription;
    phase->SetFirstStepNr(AFirst);
    phase->SetLastStepNr(ALast);
    phase->SetHasResults(AFirst != 65535);
    List.Add(phase);
  }
};

}  // namespace qvx::test
