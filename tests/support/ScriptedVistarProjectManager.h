// The viewer's project manager over a scripted step data loader, for the tests
// of what the manager does around loading and step changes: the loader records
// its calls (with the manager's notifications) in Calls, puts the data model on
// the step it is asked for, and fails a reload when told.
//
//   TScriptedVistarProjectManager manager(project.ProjectFile());
//   manager.InitializeProject(1);              // manager.Calls: {"Load 1 0", "StepChanged 1 0"}
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/DataLoader.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

// The calls that start with any of the prefixes, in order.
template <class... P>
std::vector<std::string> CallsOf(const std::vector<std::string>& ACalls, const P&... APrefixes) {
  std::vector<std::string> result;
  for (const std::string& call : ACalls)
    if (((call.rfind(APrefixes, 0) == 0) || ...)) result.push_back(call);
  return result;
}

// A step data loader that records its calls and fails when told.
class TScriptedStepLoader : public TDataLoader {
public:
  TScriptedStepLoader(TDataModel* ADataModel, TProjectDir* AProjectDir, std::vector<std::string>* ACalls)
      : TDataLoader(ADataModel, AProjectDir, nullptr, false), FCalls(ACalls) {}
  std::string ClassName() const override { return "TScriptedStepLoader"; }
  bool FailReload = false;
  // Run at the start of every reload (to raise from inside a step change).
  std::function<void()> OnReload;

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override {
    FCalls->push_back(Format("Load %d %d", {AStepNr, APhaseNr}));
    DataModel()->SetStepNr(AStepNr);
    return true;
  }
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override {
    FCalls->push_back(Format("Reload %d %d", {AStepNr, APhaseNr}));
    if (OnReload) OnReload();
    ClearLoadProblems();
    if (FailReload) {
      AddLoadProblem("Step file damaged");
      return false;
    }
    DataModel()->SetStepNr(AStepNr);
    return true;
  }
  void DoLoadResultGroups(TResultGroupSet AResultGroups) override {
    FCalls->push_back(Format("LoadResultGroups %d", {int(AResultGroups.Count())}));
  }

private:
  std::vector<std::string>* FCalls;
};

// The viewer's project manager over the scripted loader; Calls holds the
// loader's calls and the notifications, in order.
class TScriptedVistarProjectManager : public TVistarProjectManager {
public:
  explicit TScriptedVistarProjectManager(const std::string& AProjectFileName,
                                         TCallType ACallType = TCallType::cltCalculationResults,
                                         TNodeSelectionMode AMode = TNodeSelectionMode::nsmNone)
      : TVistarProjectManager(nullptr, "tester", AProjectFileName, ACallType, TOpenMode::smStandalone, AMode) {
    OnBeforeStepChange().AddHandler(OnBeforeStepChange().MakeAnonymousHandler(
        [this](TModel* const&, const std::int32_t& AStep, const std::int32_t& APhase) {
          Calls.push_back(Format("BeforeStepChange %d %d", {AStep, APhase}));
        }));
    OnStepChanged().AddHandler(OnStepChanged().MakeAnonymousHandler(
        [this](TModel* const&, const std::int32_t& AStep, const std::int32_t& APhase) {
          Calls.push_back(Format("StepChanged %d %d", {AStep, APhase}));
        }));
    SetOnUpdate([this](TProjectManager*) { Calls.push_back("Update"); });
  }
  // The base calls the update callback on close, after Calls is gone.
  ~TScriptedVistarProjectManager() override { SetOnUpdate(nullptr); }
  std::vector<std::string> Calls;
  TScriptedStepLoader* Loader() const { return static_cast<TScriptedStepLoader*>(DataLoader()); }

protected:
  std::unique_ptr<TDataLoader> CreateDataLoader() override {
    return std::make_unique<TScriptedStepLoader>(DataModel(), ProjectDir(), &Calls);
  }
};

// A 3D project on the file route: phase 0 (step 1) and phase 1 (steps 5 to 7)
// with results, phase 2 (steps 8 and 9) with preview data only, phase 3 (step
// 10) with neither. Its mesh, step and material files are those the data
// loader's fakes read, so that a step's calculation information loads.
inline void WriteStagedProject(const TProjectFolder& AProject) {
  AProject.WriteVPI({{0, -1, "Initial phase [InitialPhase]", 1, 1},
                     {1, 0, "Dig [Excavation]", 5, 7},
                     {2, 1, "Look [Preview]", 8, 9},
                     {3, 2, "Plan [Planned]", 10, 10}});
  for (const char* extension : {".zin", ".zms", ".l01", ".l02", ".001", ".005", ".006", ".007"})
    WriteEmptyBlockFile(AProject, extension);
  WriteMaterialFileOf(AProject, ".mx1", {"Sand"});
}

// The staged project written in a temporary folder and opened on AStep over the
// scripted loader (its calls so far forgotten), with the guards of toggles,
// prompts and the loaders' fakes for its life.
class StagedProjectSetting {
public:
  explicit StagedProjectSetting(std::int32_t AStep = 7) {
    WriteStagedProject(FProject);
    FManager = std::make_unique<TScriptedVistarProjectManager>(FProject.ProjectFile());
    if (!FManager->InitializeProject(AStep) || FManager->StepNr() != AStep)
      throw std::runtime_error("the staged project does not open on its step");
    FManager->Calls.clear();
  }
  TScriptedVistarProjectManager& Manager() const { return *FManager; }
  TCalculationStep* Step(std::int32_t AStepNr) const { return FManager->GetCalculationStep(AStepNr); }
  TCalculationPhase* Phase(std::int32_t APhaseNr) const { return FManager->FindPhaseStage(APhaseNr); }
  ScopedDataLoaderFakes& Fakes() { return FFakes; }

private:
  ScopedToggles FToggles;
  ScopedPrompts FPrompts;
  ScopedDataLoaderFakes FFakes;
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam3d", ptQuelto3DComplete};
  std::unique_ptr<TScriptedVistarProjectManager> FManager;
};

}  // namespace qvx::test
