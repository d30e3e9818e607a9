// A project manager for the tests of the project manager base, in place of the
// viewer's own until that exists: it makes an object manager and a data model
// (call type and dimension from the opened project), hands out a facade the
// test gives, and records the step changes asked of it, answering them as the
// test says. Plus the step and log files the step-time and log tests need.
//
//   TProjectFolder project(folder.Folder(), "dam");
//   project.WriteVPI({{0, -1, "Initial", 1, 1}});
//   TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
//   manager.ReadProjectFile();
//   manager.SetStepNr(1);                      // manager.StepChanges() == {{1, 0}}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/QvxObjectManager.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/DataLoader.h"
#include "project/manager/ProjectManager.h"
#include "tests/support/ProjectFolderFiles.h"

namespace qvx::test {

// The object manager of a test project; a base of TTestProjectManager, so that
// it outlives the project manager's data model and entity model.
struct TTestProjectObjects {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
};

class TTestProjectManager : private TTestProjectObjects, public TProjectManager {
public:
  // AWithDataModel false: the state before the derived class has made its data model.
  TTestProjectManager(const std::string& AProjectFileName, TCallType ACallType,
                      TProjectDBFacade_Abstract* AFacade = nullptr, bool AWithDataModel = true)
      : TProjectManager(nullptr, "tester", AProjectFileName, ACallType), FFacade(AFacade) {
    if (!AWithDataModel) return;
    FDataModel = std::make_unique<TDataModel>(PhaseList(), GetDefaultStorageSystemOfUnits(), &Manager);
    FDataModel->SetCallType(ACallType);
    FDataModel->SetIs3D(ProjectType() == ptQuelto3DComplete || ProjectType() == ptQuelto3DCompleteOld);
    SetObjectManager(&Manager);
  }
  ~TTestProjectManager() override { SetObjectManager(nullptr); }

  TQvxObjectManager& ObjectManagerOfProject() { return Manager; }
  void SetFacade(TProjectDBFacade_Abstract* AFacade) { FFacade = AFacade; }
  void SetDataLoader(std::unique_ptr<TDataLoader> ALoader) { FDataLoader = std::move(ALoader); }
  // Puts the data model on the step of the phase.
  void MoveTo(std::int32_t AStepNr, std::int32_t APhaseNr) {
    FDataModel->SetStepNr(AStepNr);
    FDataModel->SetPhaseNr(APhaseNr);
  }

  // Every DoChangeStep as (step, phase), in order; answered with StepChangeAnswer.
  const std::vector<std::pair<std::int32_t, std::int32_t>>& StepChanges() const { return FStepChanges; }
  void ClearStepChanges() { FStepChanges.clear(); }
  TChangeStepErrorType StepChangeAnswer = ceNone;

protected:
  TChangeStepErrorType DoChangeStep(std::int32_t AStepNr, std::int32_t APhaseNr) override {
    FStepChanges.emplace_back(AStepNr, APhaseNr);
    if (StepChangeAnswer == ceNone) MoveTo(AStepNr, APhaseNr);
    return StepChangeAnswer;
  }
  TProjectDBFacade_Abstract* GetDBFacade() const override { return FFacade; }
  std::string GetDatabaseFilePath() const override { return {}; }

private:
  TProjectDBFacade_Abstract* FFacade = nullptr;
  std::vector<std::pair<std::int32_t, std::int32_t>> FStepChanges;
};

// A step file data.NNN whose header starts with AHeader (the kernel writes
// "DYNA" into the header of a dynamic step), with a float block MULTIPN of
// AValues (none when AValues is null).
inline std::string WriteStepFileWithTimes(const TProjectFolder& AProject, std::int32_t AStepNr,
                                          const std::string& AHeader, const std::vector<double>* AValues) {
  const std::string path = AProject.DataFile(Format(".%.3d", {AStepNr}));
  TBinaryFile file;
  file.SetHeader(AHeader);
  file.AddFloatBlock("OTHER__")->Add(1.0);
  if (AValues) {
    TDoubleBlock* block = file.AddFloatBlock("MULTIPN");
    for (const double value : *AValues) block->Add(value);
  }
  file.SaveAsBinary(path, false);
  return path;
}

// The values of a step file's MULTIPN block: 26 values, position 3 the load
// marker, 15 the static time, 17 the dynamic time.
inline std::vector<double> StepTimeValues(double AMarker, double AStaticTime, double ADynamicTime) {
  std::vector<double> values(26, 0.0);
  values[3] = AMarker;
  values[15] = AStaticTime;
  values[17] = ADynamicTime;
  return values;
}

// A calculation log of AStepsCount steps whose "General" has no "StepsCount".
inline std::string WriteCalculationLogWithoutStepsCount(const std::string& APath, std::int32_t AStepsCount) {
  TCalculationLogSpec spec;
  spec.StepsCount = AStepsCount;
  std::string text = CalculationLogText(spec);
  const std::string key = "StepsCount=" + std::to_string(AStepsCount) + "\r\n";
  text.erase(text.find(key), key.size());
  return WriteBytesFile(APath, text);
}

// The phase-less intermediate-results file of step 1 naming the phase being calculated.
inline std::string WriteIntermediateResultsPhase(const TProjectFolder& AProject, std::int32_t APhaseNr) {
  const std::string path = AProject.DataFile(".001.cxx");
  TBinaryFile file;
  file.AddIntegerBlock("GENERAL")->Add(std::vector<std::int32_t>{APhaseNr, 0});
  file.SaveAsBinary(path, false);
  return path;
}

}  // namespace qvx::test
