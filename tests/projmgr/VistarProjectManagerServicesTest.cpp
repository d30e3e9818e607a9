// The viewer's project manager with the services of the subsystems above it:
// the results' mapper, records and project-modified errors, the display
// resources, print settings, the command line's completion, the interpreter's
// state and the main window's curve selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeVistarServices.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ScriptedVistarProjectManager.h"

namespace qvx {
namespace vistar_project_manager_services_test {

using enum TCallType;
using test::MessageOf;
using test::TScriptedVistarProjectManager;

// A 3D project of two phases with the step files 1 to 3 on disk.
class VistarProjectServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The steps split across the phases: Initial holds step 1 alone and Dig holds steps 2 and 3. A
    // test that starts at step 1 and asks for step 2 therefore also moves into the other phase,
    // while going from 2 to 3 stays inside Dig.
    FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}});
    for (const int step : {1, 2, 3}) FProject.WriteStepFile(step);
    FProject.WritePhaseFile(1);
  }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedVistarServices FServices;
  test::ScopedVistarProjectResources FResources;
  test::ScopedDataLoaderFakes FFakes;
  test::ScopedTempFolder FFolder;
  // Members are built in the order they are declared and destroyed in reverse. This one must stay
  // below FFolder, because its initializer reads the folder's path, and its files are written
  // later, in SetUp, when every fake is already in place.
  test::TProjectFolder FProject{FFolder.Folder(), "dam3d", ptQuelto3DComplete};
};

// The shared call log is cleared before each stage, so each exact comparison sees only what
// construction, loading or destruction added. Both settings of the stress switch run the whole
// cycle, which shows that the data model takes the value in force when its manager is constructed.
TEST_F(VistarProjectServicesTest, TheServicesAreMadeWithTheProjectUsedAfterLoadingAndFreedWithIt) {
  for (const bool stressForNonporous : {false, true}) {
    SCOPED_TRACE(stressForNonporous);
    FResources.StressForNonporous = stressForNonporous;
    FResources.Calls.clear();
    // Held by pointer so that the test can end the manager's life at a chosen moment and read the
    // log afterwards.
    auto manager = std::make_unique<TScriptedVistarProjectManager>(FProject.ProjectFile());
    EXPECT_EQ(manager->DataModel()->ShowStressForNonPorous(), stressForNonporous);
    EXPECT_EQ(FResources.Calls, (std::vector<std::string>{"Display.Create", "PrintSettings.Create", "Results.Create"}));
    ASSERT_NE(manager->PrintSettingsList(), nullptr);
    EXPECT_EQ(manager->PrintSettingsList()->Count(), 1);
    // Construction makes the results service but not yet its mapper, which needs a loaded step.
    EXPECT_EQ(manager->ResultTypeMapper(), nullptr);

    FResources.Calls.clear();
    ASSERT_TRUE(manager->InitializeProject(1));
    EXPECT_NE(manager->ResultTypeMapper(), nullptr);
    // The mapper once the step is there, the record cleared when all is loaded.
    EXPECT_EQ(FResources.Calls,
              (std::vector<std::string>{"Results.CreateResultTypeMapper", "Results.ClearInvolvementRecord"}));
    EXPECT_EQ(manager->Calls.front(), "Load 1 0");

    FResources.Calls.clear();
    manager.reset();
    // The order is pinned and is not simply the reverse of creation: the display was made first
    // but goes second, and the results, made last, also go last.
    EXPECT_EQ(FResources.Calls, (std::vector<std::string>{"PrintSettings.Free", "Display.Free", "Results.Free"}));
  }
}

TEST_F(VistarProjectServicesTest, WithoutTheSubsystemsNoServiceIsMadeAndLoadingGoesOn) {
  {
    // No factories for the life of this block.
    const auto results = SetVistarResultServicesFactory(nullptr);
    // Each setter returns the factory it replaces, which is kept here to be put back at the end of
    // the block. The manager has to be constructed after these calls, since it asks for its
    // services in its constructor.
    const auto display = SetVistarDisplayResourcesFactory(nullptr);
    const auto print = SetVistarPrintSettingsListFactory(nullptr);
    const auto completer = SetVistarAutoCompleterFactory(nullptr);
    TScriptedVistarProjectManager manager(FProject.ProjectFile());
    EXPECT_EQ(manager.PrintSettingsList(), nullptr);
    EXPECT_EQ(manager.ColorManager(), nullptr);
    EXPECT_EQ(manager.GetAutoCompleter(), nullptr);
    ASSERT_TRUE(manager.InitializeProject(1));
    EXPECT_EQ(manager.ResultTypeMapper(), nullptr);
    // A later step change must also cope with the mapper that was never made.
    EXPECT_EQ(manager.SetStepNr(2), ceNone);
    // The factories are back before the manager is destroyed at the closing brace, so its
    // destructor already runs with them in place.
    SetVistarResultServicesFactory(results);
    SetVistarDisplayResourcesFactory(display);
    SetVistarPrintSettingsListFactory(print);
    SetVistarAutoCompleterFactory(completer);
  }
  // Checked outside the block so that the manager's destruction is covered too: nothing was made,
  // so nothing may be logged as freed.
  EXPECT_TRUE(FResources.Calls.empty());
}

TEST_F(VistarProjectServicesTest, ResultsChangedOnDiskDuringAFullStepChangeGiveProjectModified) {
  TScriptedVistarProjectManager manager(FProject.ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  // The hook throws from inside the reload, so the error starts below SetStepNr, which has to turn
  // it into a return code.
  manager.Loader()->OnReload = [] { throw test::EFakeProjectModifiedOnDisk("Project was modified"); };
  EXPECT_EQ(manager.SetStepNr(2), ceProjectModified);
  // The caller learns of the change from the return code alone; no prompt may be shown on the way.
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
  // Any other error passes on, and so does this one in a light change.
  manager.Loader()->OnReload = [] { throw EConvertError("Step file damaged"); };
  // Step 2 is asked for again after the failed attempt. The new error can only surface if the
  // loader is reached once more, so a failed change must not leave step 2 counted as already
  // loaded.
  EXPECT_EQ(MessageOf([&] { manager.SetStepNr(2); }), "Step file damaged");
  // The lock is what makes the next change a light one. The same error that gave ceProjectModified
  // above now leaves SetStepNr as an exception.
  manager.LockUpdateOnChangeStep(true);
  manager.Loader()->OnReload = [] { throw test::EFakeProjectModifiedOnDisk("Project was modified"); };
  EXPECT_EQ(MessageOf([&] { manager.SetStepNr(3); }), "Project was modified");
  // The step change can then go on.
  manager.Loader()->OnReload = nullptr;
  manager.LockUpdateOnChangeStep(false);
  EXPECT_EQ(manager.SetStepNr(3), ceNone);
  EXPECT_EQ(manager.StepNr(), 3);
}

TEST_F(VistarProjectServicesTest, TheCompletionIsMadeOnceOverTheInterpreterAndItsStateIsAsked) {
  test::RecordingInterpreter* interpreter = nullptr;
  const TProjectInterpreterMaker previous =
      SetProjectInterpreterMaker([&](TQvxObjectManager*, std::span<TQvxObject* const>) {
        TProjectInterpreter project;
        auto made = std::make_unique<test::RecordingInterpreter>();
        // The raw pointer is taken before ownership moves into the project. It lets the test
        // switch Busy from outside, and is valid only while the manager lives, so it is not used
        // after the reset below.
        interpreter = made.get();
        project.Interpreter = std::move(made);
        return project;
      });
  auto manager = std::make_unique<TScriptedVistarProjectManager>(FProject.ProjectFile());
  // The maker is consulted during construction, so the previous one can return at once. The second
  // manager further down is then built without an interpreter.
  SetProjectInterpreterMaker(previous);
  ASSERT_NE(interpreter, nullptr);
  EXPECT_FALSE(manager->GetIsInterpreterBusy());
  interpreter->Busy = true;
  EXPECT_TRUE(manager->GetIsInterpreterBusy());
  interpreter->Busy = false;

  FResources.Calls.clear();
  IVistarAutoCompleter* completer = manager->GetAutoCompleter();
  ASSERT_NE(completer, nullptr);
  EXPECT_EQ(manager->GetAutoCompleter(), completer);
  // A single entry after two requests shows that the second one returned the stored object. The
  // last word of the entry tells whether an interpreter was handed over: "interpreter" here, "nil"
  // for the plain manager below.
  EXPECT_EQ(FResources.Calls, std::vector<std::string>{"AutoCompleter.Create interpreter"});
  // The completion goes before the interpreter it works over.
  FResources.Calls.clear();
  manager.reset();
  // Destruction also logs the other services, so only the entries of these two are compared.
  EXPECT_EQ(test::CallsOf(FResources.Calls, "AutoCompleter", "Display"),
            (std::vector<std::string>{"AutoCompleter.Free", "Display.Free"}));

  // Without an interpreter: not busy, and the completion is made over none.
  TScriptedVistarProjectManager plain(FProject.ProjectFile());
  EXPECT_FALSE(plain.GetIsInterpreterBusy());
  FResources.Calls.clear();
  EXPECT_NE(plain.GetAutoCompleter(), nullptr);
  EXPECT_EQ(FResources.Calls, std::vector<std::string>{"AutoCompleter.Create nil"});
}

TEST_F(VistarProjectServicesTest, TheMainWindowsCallbacksReachTheViewListAndHearOfTheClose) {
  std::vector<std::string> heard;
  auto manager =
      std::make_unique<TVistarProjectManager>(nullptr, "tester", FProject.ProjectFile(), cltCalculationResults,
                                              TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
  // The handlers write to a list declared before the manager, because closing the manager calls
  // some of them again and the list must still exist then.
  manager->SetOnUpdate([&](TProjectManager*) { heard.push_back("update"); });
  manager->SetOnUpdateStepsComboBox([&](TObject*) { heard.push_back("steps"); });
  manager->SetOnUpdatePlotTypeComboBox([&](TObject*) { heard.push_back("plot types"); });
  manager->SetOnActiveFormChanged(
      [&](TObject* ASender) { heard.push_back(ASender ? "active form" : "active form nil"); });
  manager->SetOnUpdateMRUFileList([&](TProjectManager*) { heard.push_back("recent files"); });
  ASSERT_TRUE(FServices.ViewsOnUpdate && FServices.ViewsOnUpdateStepsComboBox &&
              FServices.ViewsOnUpdatePlotTypeComboBox && FServices.ViewsOnActiveFormChanged);
  // The fake holds the callbacks that the view list was given. Calling them here plays the view
  // list's part and shows that each leads to its own handler.
  FServices.ViewsOnUpdate(manager.get());
  FServices.ViewsOnUpdateStepsComboBox(manager.get());
  FServices.ViewsOnUpdatePlotTypeComboBox(manager.get());
  FServices.ViewsOnActiveFormChanged(manager.get());
  EXPECT_EQ(heard, (std::vector<std::string>{"update", "steps", "plot types", "active form"}));
  // Clearing one clears the view list's copy.
  manager->SetOnUpdatePlotTypeComboBox(nullptr);
  EXPECT_FALSE(FServices.ViewsOnUpdatePlotTypeComboBox);

  // Emptied so that the entries made by the close start at index 0.
  heard.clear();
  manager.reset();
  EXPECT_EQ(heard.front(), "active form nil");
  EXPECT_EQ(heard[1], "recent files");
  // Other entries may follow the first two, but the nil form must be announced exactly once.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "active form nil"), 1);
}

// A main window that owns projects and notes the switches it is asked for.
struct TNotedMainWindow : TObject, IVistarMainWindow {
  std::string ClassName() const override { return "TNotedMainWindow"; }
  void SwitchToCurveSelectMode() override { ++Switches; }
  int Switches = 0;
};

TEST_F(VistarProjectServicesTest, OnlyAProjectOfTheMainWindowAsksItToSelectCurvePoints) {
  TNotedMainWindow window;
  const struct {
    TObject* Owner;
    TCallType CallType;
    int Switches;
  } cases[] = {
      {&window, cltCalculationResults, 1},
      {&window, cltMeshPointSelection, 0},  // the points are chosen before the calculation
      {nullptr, cltCalculationResults, 0},  // the curves' own projects have no main window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.CallType));
    // One window serves all the cases, so its count starts again from 0 each time; otherwise the 1
    // from the first case would carry over into the second.
    window.Switches = 0;
    TVistarProjectManager manager(c.Owner, "tester", FProject.ProjectFile(), c.CallType, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmNone);
    // With a null owner the call must simply return, leaving the count at 0.
    manager.SwitchToCurveSelectMode();
    EXPECT_EQ(window.Switches, c.Switches);
  }
}

}  // namespace vistar_project_manager_services_test
}  // namespace qvx
