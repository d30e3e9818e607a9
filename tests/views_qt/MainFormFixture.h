// The main form over fake services and a scripted project directory: which
// files are projects (and their status), what the open dialog answers, and
// which opens reached the project maker (none loads: the maker records and
// answers null).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "project/manager/FileRequester.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

class MainFormFixture : public ::testing::Test {
protected:
  struct TProject {
    std::string FileName;
    std::int32_t Step = -1;
    TCallType CallType = TCallType::cltCalculationResults;
    std::uint8_t Status = 6;
  };

  void SetUp() override { SetAutomationFlag(false); }
  void TearDown() override {
    Form.reset();
    TFileRequester::SetProjectOpenDialogFactory(std::move(FPreviousDialog));
    SetAutomationFlag(false);
  }

  // The form over these command-line words; the deferred start runs with the event loop.
  TZirVstMainForm& MakeForm(std::vector<std::string> AWords) {
    // One command line at a time: the guard before puts its predecessor back first.
    Form.reset();
    FCommandLine.reset();
    FCommandLine = std::make_unique<ScopedCommandLine>(std::move(AWords));
    Form = std::make_unique<TZirVstMainForm>(Fakes.Services());
    Form->SetProjectMaker([this](TObject*, const std::string&, const TOpenTarget& ATarget, TOpenMode AMode) {
      Made.push_back(
          Format("%s %d %d %s", {ATarget.FileName, ATarget.Step, static_cast<std::int32_t>(ATarget.CallType),
                                 std::string(AMode == TOpenMode::smAutomation ? "automation" : "standalone")}));
      return std::unique_ptr<TVistarProjectManager>();
    });
    TOpenProjectController& controller = Form->OpenController();
    controller.CanGetProjectFile = [this](std::string& AFile, std::int32_t& AStep, TCallType& ACallType) {
      const auto found = Projects.find(AFile);
      if (found == Projects.end()) return false;
      AFile = found->second.FileName;
      AStep = found->second.Step;
      ACallType = found->second.CallType;
      return true;
    };
    controller.CheckProjectStatus = [this](const std::string& AFile, std::int32_t, TCallType) -> std::uint8_t {
      for (const auto& [name, project] : Projects)
        if (project.FileName == AFile) return project.Status;
      return 0;
    };
    controller.ChooseCallType = [](const std::string&) { return TCallType::cltUndefined; };
    return *Form;
  }
  void RunEvents() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // The open dialog answers these files in turn; an empty one (or none left) cancels.
  void ScriptOpenDialog(std::vector<std::string> AAnswers) {
    DialogAnswers.assign(AAnswers.begin(), AAnswers.end());
    FPreviousDialog =
        TFileRequester::SetProjectOpenDialogFactory([this] { return std::make_unique<TScriptedDialog>(this); });
  }

  ScopedToggles Toggles;
  ScopedRegistry Registry;
  ScopedPrompts Prompts;
  FakeMainFormServices Fakes;
  std::map<std::string, TProject> Projects;
  std::vector<std::string> Made;
  std::deque<std::string> DialogAnswers;
  int DialogRuns = 0;
  std::unique_ptr<TZirVstMainForm> Form;

private:
  struct TScriptedDialog : IProjectOpenDialog {
    explicit TScriptedDialog(MainFormFixture* AOwner) : Owner(AOwner) {}
    bool Execute(TFileRequester&, bool, bool, const std::string&, std::string& AFile, std::string& AStep) override {
      ++Owner->DialogRuns;
      if (Owner->DialogAnswers.empty()) return false;
      AFile = Owner->DialogAnswers.front();
      Owner->DialogAnswers.pop_front();
      AStep.clear();
      return !AFile.empty();
    }
    MainFormFixture* Owner;
  };
  std::unique_ptr<ScopedCommandLine> FCommandLine;
  TProjectOpenDialogFactory FPreviousDialog;
};

}  // namespace qvx::test
