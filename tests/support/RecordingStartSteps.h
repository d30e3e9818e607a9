// The program body's parts as recorders: each part writes its name to one list
// when it runs, so a test sees the order the start ran in; a part named in
// FailAt raises instead.
//
//   RecordingStartSteps steps;
//   TProgramStartState state;
//   TStartSequence sequence = ProgramBodySequence(state, steps.Parts());
//   sequence.Run();
//   steps.Ran();   // {"InitializeUnits", "CheckReportCatalogue", ...}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "ui/shell/StartSequence.h"

namespace qvx::test {

class RecordingStartSteps {
public:
  // The part that raises Exception("<name> failed") instead of running.
  std::string FailAt;
  // What the event loop answers.
  int ExitCode = 0;

  TProgramBodyParts Parts() {
    TProgramBodyParts parts;
    parts.InitializeUnits = Recorder("InitializeUnits");
    parts.CheckReportCatalogue = Recorder("CheckReportCatalogue");
    parts.StoreProductPackageAndMode = Recorder("StoreProductPackageAndMode");
    parts.RegisterSelfTestSuites = Recorder("RegisterSelfTestSuites");
    parts.CreateApplication = Recorder("CreateApplication");
    parts.InitializeRegistrySettings = Recorder("InitializeRegistrySettings");
    parts.InitializeApplicationObject = Recorder("InitializeApplicationObject");
    parts.TextInitializers = {Recorder("GlobalDataModelTexts"), Recorder("ReportCatalogue")};
    parts.CreateMaterialClient = Recorder("CreateMaterialClient");
    parts.CreateForms = Recorder("CreateForms");
    parts.RunMessageLoop = [this] {
      Record("RunMessageLoop");
      return ExitCode;
    };
    parts.FinalizeUnits = Recorder("FinalizeUnits");
    parts.SetFloatingPointControl = [this](unsigned AWord) {
      ControlWord = AWord;
      Record("SetFloatingPointControl");
    };
    return parts;
  }

  const std::vector<std::string>& Ran() const { return *FRan; }
  // What the body handed its control-word part (0: not yet).
  unsigned ControlWord = 0;

  void Record(const std::string& AName) {
    if (AName == FailAt) throw Exception(AName + " failed");
    FRan->push_back(AName);
  }

private:
  std::function<void()> Recorder(std::string AName) {
    return [this, AName] { Record(AName); };
  }

  std::shared_ptr<std::vector<std::string>> FRan = std::make_shared<std::vector<std::string>>();
};

}  // namespace qvx::test
