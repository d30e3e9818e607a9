// Curve data over hand-made phases and step records, for the common part of the
// curve data (presence, linking, generating curves): TListedDataForCurves loads
// the phases and records it was given, and counts its loads.
//
//   test::TListedDataForCurves data(*model, test::EdgeCasePhases(), steps);
//   data.Generate(graph, curve);
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "features/curves/DataForCurves.h"
#include "model/PhaseData.h"

namespace qvx::test {

struct TPhaseSpec {
  std::int32_t Number = 0;
  std::int32_t StartPhase = -1;
  std::int32_t FirstStep = 0;
  std::int32_t LastStep = 0;
  bool Dynamic = false;
  bool ResetDisplacements = false;
  std::string Desc;
};

// A phase list for the edge cases: the initial phase (step 0), phase 1 (steps 1
// and 2), phase 2 resetting displacements (steps 3 and 4, from phase 1) and the
// dynamic phase 3 (steps 5 and 6, from phase 2).
inline std::vector<TPhaseSpec> EdgeCasePhases() {
  return {{0, -1, 0, 0, false, false, "Initial phase"},
          {1, 0, 1, 2, false, false, "[Excavation]"},
          {2, 1, 3, 4, false, true, "[Reset]"},
          {3, 2, 5, 6, true, false, "[Earthquake]"}};
}

// A valid record of that phase and global step, continuing from APrev, with
// the step number and a time as project data.
inline TStepData StepRecord(std::int32_t APhase, std::int32_t AGlobalStep, std::int32_t APrev, bool ADynamic = false,
                            bool AReset = false) {
  TStepData step = TStepData::Initialized();
  step.PhaseNumber = APhase;
  step.GlobalStepNr = AGlobalStep;
  step.PrevStepNr = APrev;
  step.IsDynamic = ADynamic;
  step.IsResetDisplacementsToZero = AReset;
  step.ValidData = true;
  step.ProjectData[1] = AGlobalStep;
  step.ProjectData[2] = 10.0 * AGlobalStep;
  step.ProjectData[3] = ADynamic ? 0.01 * AGlobalStep : std::numeric_limits<double>::quiet_NaN();
  return step;
}

// The records of EdgeCasePhases, one per step 0 to 6, linked as read from the kernel.
inline std::vector<TStepData> EdgeCaseSteps() {
  std::vector<TStepData> steps;
  const std::int32_t phases[] = {0, 1, 1, 2, 2, 3, 3};
  for (std::int32_t s = 0; s < 7; ++s) {
    const std::int32_t phase = phases[s];
    steps.push_back(StepRecord(phase, s, s - 1, phase == 3, phase == 2));
  }
  return steps;
}

class TListedDataForCurves : public TDataForCurvesOf<TDataForCurves> {
public:
  TListedDataForCurves(TDataModel& AModel, std::vector<TPhaseSpec> APhases, std::vector<TStepData> ASteps)
      : TDataForCurvesOf<TDataForCurves>(AModel), FPhaseSpecs(std::move(APhases)), FStepRecords(std::move(ASteps)) {
    ReloadPhases();
  }

  std::int32_t StepLoads = 0;

protected:
  void LoadStepData() override {
    ++StepLoads;
    GetStepDataContainer().Steps = FStepRecords;
  }
  void LoadPhases(TPhaseDataList& APhases) override {
    for (const TPhaseSpec& spec : FPhaseSpecs) {
      auto* phase = new TPhaseData();
      phase->SetPhaseNr(spec.Number);
      phase->Parameters().StartPhaseNr = spec.StartPhase;
      phase->Parameters().CalcType = spec.Dynamic ? 4 : 1;
      phase->SetResetDisp(spec.ResetDisplacements);
      phase->SetFirstStepNr(spec.FirstStep);
      phase->SetLastStepNr(spec.LastStep);
      phase->ParameterStrings().Desc = spec.Desc;
      APhases.Add(phase);
    }
  }

private:
  std::vector<TPhaseSpec> FPhaseSpecs;
  std::vector<TStepData> FStepRecords;
};

}  // namespace qvx::test
