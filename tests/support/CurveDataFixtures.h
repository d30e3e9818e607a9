// Curve data over hand-made phases and step records, for the common part of the
// curve data (presence, linking, generating curves): TListedDataForCurves loads
// the phases and records it was given, and counts its loads.
//
//   test::TListedDataForCurves data(*model, test::EdgeCasePhases(), steps);
//   data.Generate(graph, curve);
//
// TSampleCurveData opens a sample project with curve points through the
// viewer's project manager on either route (a program that started every unit,
// as the program tests do) and makes both kinds of its curve data on first use:
//
//   test::TSampleCurveData box(TSampleKind::skBox, /*database*/ true, folder.Folder());
//   box.PreCalc().CurvePoint(0);  // node TSampleCurveData::BoxNode
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/curves/DataForCurves.h"
#include "features/curves/ProjectDataForCurves.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "model/PhaseData.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedToggles.h"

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

// A sample project (box of 2 × 2 × 2 cells or strip of 8 triangles, three
// phases of 1, 2 and StepsInLastPhase steps) with curve points chosen before
// the calculation, opened on one route, and its curve data.
class TSampleCurveData {
public:
  // The node followed by default: one of the box's and one of the strip's, away from the origin.
  static constexpr std::int32_t BoxNode = 14;
  static constexpr std::int32_t StripNode = 9;

  TSampleCurveData(TSampleKind AKind, bool ADatabase, const std::string& AFolder, TSampleProjectSpec ASpec = {}) {
    ASpec.Kind = AKind;
    ASpec.Box = {2, 2, 2};
    ASpec.Triangles = 8;
    if (ASpec.CurvePoints.empty()) ASpec.CurvePoints = {AKind == TSampleKind::skBox ? BoxNode : StripNode};
    Spec = ASpec;
    File = WriteSampleProject(AFolder, AKind == TSampleKind::skBox ? "box" : "strip", ASpec);
    Reopen(ADatabase);
  }

  // Opens the project again on the route (the curve data made anew on next use).
  void Reopen(bool ADatabase) {
    FPreCalc.reset();
    FPostCalc.reset();
    Manager.reset();
    SetHiddenSetting("ENABLE_NDM", ADatabase);
    // The program's route, the framework's materials, where the test program starts the framework; the
    // classic material file where it does not.
    SetHiddenSetting(UseLegacyMaterialsSetting, TMaterialXClient_Abstract::Instance() == nullptr);
    Manager = std::make_unique<TVistarProjectManager>(nullptr, "test", File, TCallType::cltProjectFile,
                                                      TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
    Loaded = Manager->InitializeProject(0);
  }

  TDataModel& Model() { return *Manager->DataModel(); }
  int Dimension() const { return Spec.Kind == TSampleKind::skBox ? 3 : 2; }
  TProjectDataForCurvesPreCalc& PreCalc() {
    if (!FPreCalc) FPreCalc = std::make_unique<TProjectDataForCurvesPreCalc>(*Manager, Model());
    return *FPreCalc;
  }
  TDataForCurvesPostCalc& PostCalc() {
    if (!FPostCalc) FPostCalc = std::make_unique<TDataForCurvesPostCalc>(*Manager, Model());
    return *FPostCalc;
  }

  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  TSampleProjectSpec Spec;
  std::string File;
  std::unique_ptr<TVistarProjectManager> Manager;
  bool Loaded = false;

private:
  std::unique_ptr<TProjectDataForCurvesPreCalc> FPreCalc;
  std::unique_ptr<TDataForCurvesPostCalc> FPostCalc;
};

}  // namespace qvx::test
