#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/ResultDataWithoutContourType.h"
#include "model/datamodel/ResultGroups.h"
#include "runtime/Format.h"
#include "project/manager/QvxPlotFrame.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarStepChoice.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeResultProviders.h"
#include "tests/support/FakeVistarServices.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScriptedVistarProjectManager.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace vistar_project_manager_test {

using enum TCallType;
using test::MessageOf;
using test::ScopedPrompts;
using test::ScopedTempFolder;
using test::ScopedToggles;
using test::ScopedVistarServices;
using test::TProjectFolder;
using test::TScriptedVistarProjectManager;

// --- Step choice --------------------------------------------------------------------------------

// Phases 0 (steps 1..2, results), 1 (steps 3..5, results), 2 (no steps, preview only).
std::unique_ptr<TPhaseDataList> ThreePhases(bool AWithResults, bool AWithPreview) {
  auto list = std::make_unique<TPhaseDataList>();
  const struct {
    int Nr, First, Last;
    bool Results, Preview;
  } phases[] = {
      {0, 1, 2, AWithResults, AWithPreview}, {1, 3, 5, AWithResults, AWithPreview}, {2, 6, 5, false, AWithPreview}};
  for (const auto& p : phases) {
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(p.Nr);
    phase->SetFirstStepNr(p.First);
    phase->SetLastStepNr(p.Last);
    phase->SetHasResults(p.Results);
    phase->SetHasPreviewData(p.Preview);
    list->Add(phase);
  }
  return list;
}

TEST(VistarStepChoiceTest, TheCallTypeDecidesPhaseAndStep) {
  struct Case {
    const char* Name;
    TCallType CallType;
    std::int32_t Argument;
    bool Results, Preview, Database;
    std::int32_t IntermediatePhase;
    TVistarStepChoice Expected;
  };
  const Case cases[] = {
      {"10, last phase with results", cltProjectFile, -1, true, true, false, -1, {cltCalculationResults, 1, 5}},
      {"10, a given phase", cltProjectFile, 0, true, true, false, -1, {cltCalculationResults, 0, 2}},
      {"10, preview only", cltProjectFile, -1, false, true, false, -1, {cltPreview, 2, -1}},
      {"10, neither", cltProjectFile, -1, false, false, false, -1, {cltGeneratedMesh, -1, -1}},
      {"10, database", cltProjectFile, 1, true, true, true, -1, {cltCalculationResults, 1, 5}},
      {"3, existing phase", cltWaterPreview, 1, true, true, false, -1, {cltWaterPreview, 1, -1}},
      {"4, existing phase", cltPreview, 2, true, true, true, -1, {cltPreview, 2, -1}},
      {"4, missing phase is a step", cltPreview, 4, true, true, false, -1, {cltPreview, 1, 4}},
      {"11, file route", cltPreviewIntermediateResults, 2, true, true, false, 1, {cltPreviewIntermediateResults, 1, 5}},
      {"11, database", cltPreviewIntermediateResults, 2, true, true, true, 1, {cltPreviewIntermediateResults, 0, 2}},
      {"5, a step", cltCalculationResults, 4, true, true, false, -1, {cltCalculationResults, 1, 4}},
      {"5, database: last step", cltCalculationResults, 4, true, true, true, -1, {cltCalculationResults, 1, 5}},
      {"1, no step", cltGeneratedMesh, -1, false, false, false, -1, {cltGeneratedMesh, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto phases = ThreePhases(c.Results, c.Preview);
    EXPECT_EQ(ChooseVistarStep(c.CallType, c.Argument, *phases, c.Database, c.IntermediatePhase), c.Expected);
  }
  // An empty list: nothing to show but the mesh.
  TPhaseDataList empty;
  EXPECT_EQ(ChooseVistarStep(cltProjectFile, -1, empty, false, -1), (TVistarStepChoice{cltGeneratedMesh, -1, -1}));
}

// --- Creation and closing -------------------------------------------------------------------------

class VistarProjectManagerTest : public ::testing::Test {
protected:
  std::unique_ptr<TVistarProjectManager> Open(TCallType ACallType,
                                              TNodeSelectionMode AMode = TNodeSelectionMode::nsmNone) {
    return std::make_unique<TVistarProjectManager>(nullptr, "tester", FProject->ProjectFile(), ACallType,
                                                   TOpenMode::smStandalone, AMode);
  }
  void SetUp() override {
    FProject = std::make_unique<TProjectFolder>(FFolder.Folder(), "dam", ptQuelto2DX);
    FProject->WriteVPI({{0, -1, "Initial phase [InitialPhase]", 0, 0}, {1, 0, "Dig [Excavation]", 1, 2}});
  }

  ScopedToggles FToggles;
  ScopedPrompts FPrompts;
  ScopedVistarServices FServices;
  test::ScopedDataLoaderFakes FFakes;
  ScopedTempFolder FFolder;
  std::unique_ptr<TProjectFolder> FProject;
};

TEST_F(VistarProjectManagerTest, CreationRegistersTheManagerAndStoresItsModes) {
  auto manager = Open(cltCalculationResults);
  EXPECT_EQ(manager->NodeSelectionMode(), TNodeSelectionMode::nsmPostCalc);
  EXPECT_TRUE(manager->IsPostCalc());
  EXPECT_EQ(manager->GetCallType(), cltCalculationResults);
  EXPECT_FALSE(manager->Is3D());
  EXPECT_NE(manager->DBFacade(), nullptr);
  EXPECT_EQ(TVistarProjectManager::GetInstance(manager->ObjectManager()), manager.get());
  EXPECT_EQ(Open(cltCalculationResults, TNodeSelectionMode::nsmPreCalc)->NodeSelectionMode(),
            TNodeSelectionMode::nsmPreCalc);

  TQvxObjectManager* objects = manager->ObjectManager();
  manager.reset();
  EXPECT_EQ(MessageOf([&] { TVistarProjectManager::GetInstance(objects); }), "Item not found");
  EXPECT_EQ(FServices.Calls.back(), "Providers.ProjectDestroyed");
}

// Parts of a project interpreter that note when they are freed.
struct FreedNote : TObject {
  FreedNote(std::vector<std::string>& ALog, std::string AName) : Log(ALog), Name(std::move(AName)) {}
  ~FreedNote() override { Log.push_back(Name); }
  std::string ClassName() const override { return "FreedNote"; }
  std::vector<std::string>& Log;
  std::string Name;
};
struct NotedInterpreter : test::RecordingInterpreter {
  explicit NotedInterpreter(std::vector<std::string>& ALog) : Log(ALog) {}
  ~NotedInterpreter() override { Log.push_back("interpreter"); }
  std::vector<std::string>& Log;
};

TEST_F(VistarProjectManagerTest, AProjectGetsItsInterpreterWhenMadeAndFreesItBeforeTheHistories) {
  std::vector<std::string> freed;
  TQvxObjectManager* seenNameSpace = nullptr;
  const TProjectInterpreterMaker previous =
      SetProjectInterpreterMaker([&](TQvxObjectManager* ANameSpace, std::span<TQvxObject* const>) {
        seenNameSpace = ANameSpace;
        TProjectInterpreter project;
        project.SuccessfulCommands = std::make_unique<FreedNote>(freed, "successful");
        project.AllCommands = std::make_unique<FreedNote>(freed, "all");
        project.Interpreter = std::make_unique<NotedInterpreter>(freed);
        return project;
      });
  auto manager = Open(cltCalculationResults);
  SetProjectInterpreterMaker(previous);
  ASSERT_NE(manager->Interpreter(), nullptr);
  EXPECT_EQ(seenNameSpace, manager->ObjectManager());
  EXPECT_NE(manager->AllCommands(), nullptr);
  manager.reset();
  EXPECT_EQ(freed, (std::vector<std::string>{"interpreter", "successful", "all"}));
  // Without a maker (the command interpreter not started) a project has none.
  EXPECT_EQ(Open(cltCalculationResults)->Interpreter(), nullptr);
}

TEST_F(VistarProjectManagerTest, TheUpdateOnClosingStillFindsTheViewersOwnParts) {
  const TProjectInterpreterMaker previous =
      SetProjectInterpreterMaker([](TQvxObjectManager*, std::span<TQvxObject* const>) {
        TProjectInterpreter project;
        project.Interpreter = std::make_unique<test::RecordingInterpreter>();
        return project;
      });
  auto manager = Open(cltCalculationResults);
  SetProjectInterpreterMaker(previous);
  int calls = 0;
  bool foundItsParts = false;
  manager->SetOnUpdate([&](TProjectManager* ASender) {
    ++calls;
    // The handler sees the viewer's manager whole: its interpreter, object manager and data model.
    auto* viewer = dynamic_cast<TVistarProjectManager*>(ASender);
    foundItsParts = viewer && viewer->Interpreter() && viewer->ObjectManager() && viewer->DataModel();
  });
  manager.reset();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(foundItsParts);
}

TEST_F(VistarProjectManagerTest, ACreationFailingMidwayFreesWhatItBuiltAndRegistersNothing) {
  FServices.FailViewList = true;
  EXPECT_EQ(MessageOf([&] { Open(cltCalculationResults); }), "View list failed");
  // The sanitizer build shows that nothing leaked; no manager is left for the next one to meet.
  FServices.FailViewList = false;
  auto manager = Open(cltCalculationResults);
  EXPECT_EQ(TVistarProjectManager::GetInstance(manager->ObjectManager()), manager.get());
}

TEST_F(VistarProjectManagerTest, OnlyUserProjectsUpdateTheRecentFilesOnClose) {
  for (const TCallType callType : {cltGeneratedMesh, cltMeshPointSelection, cltWaterPreview, cltPreview,
                                   cltCalculationResults, cltCurveResults, cltGeneratedMeshUnnamed, cltProjectFile}) {
    SCOPED_TRACE(int(Ord(callType)));
    int updates = 0;
    auto manager = Open(callType);
    manager->SetOnUpdateMRUFileList([&](TProjectManager*) { ++updates; });
    manager.reset();
    const bool quiet = callType == cltGeneratedMesh || callType == cltWaterPreview || callType == cltPreview ||
                       callType == cltGeneratedMeshUnnamed;
    EXPECT_EQ(updates, quiet ? 0 : 1);
  }
}

TEST_F(VistarProjectManagerTest, EachProjectKeepsItsOwnLegacyStorageChoice) {
  // Without the database route nothing turns the block files off.
  EXPECT_FALSE(Open(cltCalculationResults)->DisableLegacyStorage());
  ScopedToggles toggles;  // toggles are read once per guard
  toggles.CreateToggleFile("ENABLE_NDM");
  test::WriteBytesFile(FProject->DataFile(".db"), "");
  auto twoD = Open(cltCalculationResults);
  EXPECT_TRUE(twoD->DisableLegacyStorage());
  // A 3D project opened next chooses for itself and leaves the first one's choice alone.
  TProjectFolder dam3D(FFolder.Folder(), "dam3d", ptQuelto3DComplete);
  dam3D.WriteVPI({{0, -1, "Initial", 0, 0}});
  test::WriteBytesFile(dam3D.DataFile(".db"), "");
  TVistarProjectManager threeD(nullptr, "tester", dam3D.ProjectFile(), cltCalculationResults, TOpenMode::smStandalone,
                               TNodeSelectionMode::nsmNone);
  EXPECT_FALSE(threeD.DisableLegacyStorage());
  EXPECT_TRUE(twoD->DisableLegacyStorage());
}

TEST_F(VistarProjectManagerTest, PhaseNamesAreTheBracketedPartExceptForAGeneratedMesh) {
  auto manager = Open(cltCalculationResults);
  ASSERT_TRUE(manager->ReadProjectFile());
  EXPECT_EQ(manager->GetNameOfPhase(1), "Excavation");
  EXPECT_EQ(Open(cltGeneratedMesh)->GetNameOfPhase(1), "");
}

// --- Loading --------------------------------------------------------------------------------------

TEST_F(VistarProjectManagerTest, AGeneratedTwoDMeshLoadsAsTheLoadingTask) {
  auto strip = test::CreateDataModel();
  test::BuildTriangleStripModel(*strip);
  test::WriteMeshProject2D(*FProject, test::MeshFileOf(*strip));
  test::WriteMaterialFileOf(*FProject, ".qvxml", {"Sand", "Clay"});
  // The input program asks for results, but no phase has results or preview data.
  auto manager = Open(cltProjectFile);
  std::vector<std::string> steps;
  manager->OnStepChanged().AddHandler(manager->OnStepChanged().MakeAnonymousHandler(
      [&](TModel* const&, const std::int32_t& AStep, const std::int32_t& APhase) {
        steps.push_back(std::to_string(AStep) + "/" + std::to_string(APhase));
      }));
  ASSERT_TRUE(manager->InitializeProject(-1)) << manager->DataLoader()->LoadProblems();
  EXPECT_EQ(manager->GetCallType(), cltGeneratedMesh);
  EXPECT_EQ(manager->DataModel()->SoilElementCount(), strip->SoilElementCount());
  EXPECT_EQ(manager->DataModel()->GenInfo()->Title(), manager->ProjectData().Title);
  EXPECT_NE(manager->PlotFrame(), nullptr);
  EXPECT_EQ(steps, std::vector<std::string>{"-1/-1"});
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

TEST_F(VistarProjectManagerTest, AFailingLoadShowsTheProblemsAndAnswersFalse) {
  // No mesh files at all.
  auto manager = Open(cltGeneratedMesh);
  EXPECT_FALSE(manager->InitializeProject(-1));
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Caption, "Data model status");
  EXPECT_EQ(FPrompts.Service().Requests()[0].Text, manager->DataLoader()->LoadProblems());
  manager.reset();  // the half-loaded manager frees what it built
}

TEST_F(VistarProjectManagerTest, AMissingDatabaseRaisesThroughTheTaskWithBothPaths) {
  FToggles.CreateToggleFile("ENABLE_NDM");
  const std::string database = test::WriteBytesFile(FProject->DataFile(".db"), "");
  auto manager = Open(cltCalculationResults);
  std::filesystem::remove(database);
  const std::string home = manager->HomeProjectDirectoryName();
  const std::string second = (home.back() == '/' ? home : home + "/") + "data.db";
  const std::string message = MessageOf([&] { manager->InitializeProject(-1); });
  EXPECT_EQ(message.substr(0, message.find('\r')),
            "Failed to open SQLite database (cannot find database at \"" + database + "\" or \"" + second + "\")");
}

TEST_F(VistarProjectManagerTest, TheDatabaseRouteShowsTheLastStepOfThePhaseOfTheStepAskedFor) {
  FToggles.CreateToggleFile("ENABLE_NDM");
  FToggles.CreateToggleFile("DISABLE_LEGACY_STORAGE");
  TProjectFolder dam(FFolder.Folder(), "dam3d", ptQuelto3DComplete);
  dam.WriteVPI({});
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
  test::WritePhaseDatabase(dam.DataFile(".db"), plan);
  test::WriteMaterialFileOf(dam, ".mx1", {"Sand"});
  TVistarProjectManager manager(nullptr, "tester", dam.ProjectFile(), cltCalculationResults, TOpenMode::smStandalone,
                                TNodeSelectionMode::nsmNone);
  EXPECT_TRUE(manager.DisableLegacyStorage());
  ASSERT_TRUE(manager.InitializeProject(1)) << manager.DataLoader()->LoadProblems();
  ASSERT_EQ(manager.PhaseList()->GetPhaseData(1)->FirstStepNr(), 1);  // a step before the last one
  EXPECT_EQ(manager.DatabaseFilePath(), dam.DataFile(".db"));
  EXPECT_EQ(manager.PhaseNr(), 1);
  EXPECT_EQ(manager.StepNr(), manager.PhaseList()->DetermineLastStepNrOfPhase(1));
  EXPECT_EQ(manager.StepNr(), 2);
  EXPECT_TRUE(manager.DataLoader()->DisableLegacyStorage());
  EXPECT_EQ(FFakes.Script.CallsOf("NDM").front(), "NDM.LoadMesh");
  // The providers heard of the project twice and of the chosen step once, before the load.
  EXPECT_EQ(FServices.Calls,
            (std::vector<std::string>{"ViewList.Create", "Providers.Create", "Providers.ProjectInitialized",
                                      "Providers.ProjectInitialized", "Providers.StepChanged nil 2 1"}));
}

TEST_F(VistarProjectManagerTest, TheDatabaseRouteWithBlockFilesDropsTheResultsWithoutContourTypeOfBefore) {
  TProjectFolder dam(FFolder.Folder(), "dam3d", ptQuelto3DComplete);
  dam.WriteVPI({});
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}};
  test::WritePhaseDatabase(dam.DataFile(".db"), plan);
  test::WriteMaterialFileOf(dam, ".mx1", {"Sand"});
  for (const bool legacyDisabled : {false, true}) {
    SCOPED_TRACE(legacyDisabled);
    ScopedToggles toggles;
    toggles.CreateToggleFile("ENABLE_NDM");
    if (legacyDisabled) toggles.CreateToggleFile("DISABLE_LEGACY_STORAGE");
    test::ScopedResultProviders providers;
    test::TFakeResultProvider source;
    TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&source);
    TVistarProjectManager manager(nullptr, "tester", dam.ProjectFile(), cltCalculationResults, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmNone);
    ASSERT_EQ(manager.DisableLegacyStorage(), legacyDisabled);
    manager.InitializeProject(1);
    EXPECT_EQ(TResultProviderWithoutContourTypeRegistry::GetResultProvider(), legacyDisabled ? &source : nullptr);
  }
}

TEST_F(VistarProjectManagerTest, TheProjectsOwnDatabaseIsConnectedNeverAStrayOneBesideTheOpenedFile) {
  FToggles.CreateToggleFile("ENABLE_NDM");
  test::WriteBytesFile(FFolder.Folder() + "/data.db", "not a database");
  const std::string database = test::CopyOf(test::TriangleStripDatabase().File, FFolder, "dam.q2dxdat/data.db");
  auto manager = Open(cltCalculationResults);
  manager->InitializeProjectDBFacade();
  EXPECT_EQ(manager->DatabaseFilePath(), database);
  EXPECT_EQ(manager->DatabaseFileName(), "data.db");
  // A file that is no database is refused with the path.
  test::WriteBytesFile(database, std::string(4096, 'x'));
  auto other = Open(cltCalculationResults);
  const std::string message = MessageOf([&] { other->InitializeProjectDBFacade(); });
  EXPECT_EQ(message.rfind("Failed to open SQLite database (cannot open database at \"" + database + "\": ", 0), 0u)
      << message;
  // The library's reason follows.
  EXPECT_NE(message.find("not a database"), std::string::npos) << message;
}

TEST_F(VistarProjectManagerTest, ADatabaseFoundOnlyAsDataDbInTheHomeFolderIsConnectedUnderThatName) {
  // Creation already refuses a project without its database, so data.db is
  // only reached when the database the project information names is gone by
  // the time the loading connects. A project opened in place has its home
  // folder in its data folder.
  FToggles.CreateToggleFile("ENABLE_NDM");
  FProject->WriteVPI({}, [](TVPIProjectInformation& AInfo) { AInfo.SetDatabaseFileName("dam.db"); });
  const std::string own = test::CopyOf(test::TriangleStripDatabase().File, FFolder, "dam.q2dxdat/dam.db");
  EXPECT_EQ(MessageOf([&] {
              std::filesystem::rename(own, own + ".gone");
              Open(cltCalculationResults);
            }).substr(0, 44),
            "Could not find the database file for project");
  std::filesystem::rename(own + ".gone", own);
  auto manager = Open(cltCalculationResults);
  EXPECT_EQ(manager->DatabaseFileName(), "dam.db");
  std::filesystem::remove(own);
  const std::string home = manager->HomeProjectDirectoryName();
  const std::string second = (home.back() == '/' ? home : home + "/") + "data.db";
  EXPECT_EQ(second, FProject->DataFile(".db"));
  std::filesystem::copy_file(test::TriangleStripDatabase().File, second);
  manager->InitializeProjectDBFacade();
  EXPECT_EQ(manager->DatabaseFilePath(), second);
  EXPECT_EQ(manager->DatabaseFileName(), "data.db");
}

// --- Step change and result groups ----------------------------------------------------------------

// A 3D project of two phases with the step files 1 to 3 on disk, read.
class VistarStepChangeTest : public VistarProjectManagerTest {
protected:
  void SetUp() override {
    FProject = std::make_unique<TProjectFolder>(FFolder.Folder(), "dam3d", ptQuelto3DComplete);
    FProject->WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}});
    for (const int step : {1, 2, 3}) FProject->WriteStepFile(step);
    FProject->WritePhaseFile(1);
  }
};

TEST_F(VistarStepChangeTest, AFullStepChangeReloadsNotifiesAndRefreshesTheViews) {
  TScriptedVistarProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  EXPECT_EQ(manager.StepNr(), 1);
  TDataModel& data = *manager.DataModel();
  TNodeStressPointList preCalc{&data.Nodes(), &data.StressPoints(), &data.StructureList()};
  TNodeStressPointList postCalc{&data.Nodes(), &data.StressPoints(), &data.StructureList()};
  TSelectionManager* selection = manager.CreateSelectionManager(&preCalc, &postCalc);
  int selectionChanges = 0;
  selection->OnSelectionChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&] { ++selectionChanges; }));
  manager.Calls.clear();
  FServices.Calls.clear();
  EXPECT_EQ(manager.SetStepNr(3), ceNone);
  EXPECT_EQ(selectionChanges, 1);  // the selected elements of the step before are gone
  EXPECT_EQ(manager.Calls,
            (std::vector<std::string>{"BeforeStepChange 3 1", "Reload 3 1", "StepChanged 3 1", "Update"}));
  EXPECT_EQ(FServices.Calls,
            (std::vector<std::string>{"Providers.StepChanged model 3 1", "Providers.StepChanged model 3 1",
                                      "ViewList.ReinitializeViews"}));
  EXPECT_EQ(manager.PlotFrame()->StepNr(), 3);
  EXPECT_EQ(manager.PhaseNr(), 1);
}

TEST_F(VistarStepChangeTest, TheLoadingRunsAsATaskUnlessTasksAreForcedToOneThread) {
  for (const bool single : {false, true}) {
    SCOPED_TRACE(single);
    ScopedToggles toggles;  // toggles are read once per guard
    if (single) toggles.CreateToggleFile("TASKS_FORCE_SINGLE_THREAD");
    TScriptedVistarProjectManager manager(FProject->ProjectFile());
    std::thread::id loadingThread;
    manager.OnStepChanged().AddHandler(manager.OnStepChanged().MakeAnonymousHandler(
        [&](TModel* const&, const std::int32_t&, const std::int32_t&) { loadingThread = std::this_thread::get_id(); }));
    ASSERT_TRUE(manager.InitializeProject(1));
    EXPECT_EQ(loadingThread == std::this_thread::get_id(), single);
  }
}

TEST_F(VistarStepChangeTest, ALightStepChangeOnlyReloadsAndNotifies) {
  TScriptedVistarProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  manager.LockUpdateOnChangeStep(true);
  manager.Calls.clear();
  FServices.Calls.clear();
  EXPECT_EQ(manager.SetStepNr(2), ceNone);
  EXPECT_EQ(manager.Calls, (std::vector<std::string>{"BeforeStepChange 2 1", "Reload 2 1", "StepChanged 2 1"}));
  EXPECT_EQ(std::count(FServices.Calls.begin(), FServices.Calls.end(), "ViewList.ReinitializeViews"), 0);
  // A failing reload in a light change shows nothing; in a full one the problems are shown.
  manager.Loader()->FailReload = true;
  EXPECT_EQ(manager.SetStepNr(3), ceDataModelError);
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
  manager.LockUpdateOnChangeStep(false);
  EXPECT_EQ(manager.SetStepNr(3), ceDataModelError);
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Caption, "Data model status");
  EXPECT_EQ(FPrompts.Service().Requests()[0].Text, "Step file damaged");
}

// A walk through the steps under the lock that ends on the step it began at (a chart over steps) has still
// reloaded the results: switching the lock off rebuilds the views once; a lock that saw no reload rebuilds nothing.
TEST_F(VistarStepChangeTest, SwitchingTheLockOffAfterLightChangesRebuildsTheViewsOnce) {
  TScriptedVistarProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  const std::int32_t step = manager.StepNr();
  const auto rebuilt = [&] {
    return std::count(FServices.Calls.begin(), FServices.Calls.end(), "ViewList.ReinitializeViews");
  };
  FServices.Calls.clear();
  manager.LockUpdateOnChangeStep(true);
  manager.LockUpdateOnChangeStep(false);
  EXPECT_EQ(rebuilt(), 0);
  manager.LockUpdateOnChangeStep(true);
  EXPECT_EQ(manager.SetStepNr(2), ceNone);
  EXPECT_EQ(manager.SetStepNr(step), ceNone);
  EXPECT_EQ(rebuilt(), 0);
  manager.LockUpdateOnChangeStep(false);
  EXPECT_EQ(rebuilt(), 1);
  EXPECT_EQ(manager.StepNr(), step);
  manager.LockUpdateOnChangeStep(false);
  EXPECT_EQ(rebuilt(), 1);
}

TEST_F(VistarStepChangeTest, PrepareResultDataLoadsOnlyTheMissingGroups) {
  TScriptedVistarProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  manager.Calls.clear();
  const TContourType types[] = {TContourType::ctUtot};
  manager.PrepareResultData(types);
  manager.PrepareResultData(types);
  // The second call finds every group loaded and calls no loader.
  ASSERT_EQ(manager.Calls.size(), 1u);
  EXPECT_EQ(manager.Calls[0].rfind("LoadResultGroups ", 0), 0u);
}

TEST_F(VistarStepChangeTest, AStepChangeToTheCurrentStepDoesNothing) {
  auto manager = Open(cltCalculationResults);
  ASSERT_TRUE(manager->ReadProjectFile());
  manager->DataModel()->SetStepNr(1);
  int events = 0;
  manager->OnBeforeStepChange().AddHandler(manager->OnBeforeStepChange().MakeAnonymousHandler(
      [&](TModel* const&, const std::int32_t&, const std::int32_t&) { ++events; }));
  EXPECT_EQ(manager->SetStepNr(1), ceNone);
  EXPECT_EQ(events, 0);
}

TEST_F(VistarStepChangeTest, PhasesChangedOnDiskGiveProjectModifiedAndKeepThePhase) {
  auto manager = Open(cltCalculationResults);
  ASSERT_TRUE(manager->ReadProjectFile());
  manager->DataModel()->SetStepNr(1);
  manager->DataModel()->SetPhaseNr(0);
  FProject->WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig deeper", 2, 3}});
  EXPECT_EQ(manager->SetStepNr(2), ceProjectModified);
  EXPECT_EQ(manager->DataModel()->PhaseNr(), 0);
  EXPECT_EQ(manager->DataModel()->StepNr(), 1);
}

TEST_F(VistarStepChangeTest, AStepChangeWaitsForAResultGroupLoadInProgress) {
  auto manager = Open(cltCalculationResults);
  ASSERT_TRUE(manager->ReadProjectFile());
  manager->DataModel()->SetStepNr(1);
  std::promise<void> entered;
  std::promise<void> release;
  // A background task inside PrepareResultData holds the monitor.
  auto task = std::async(std::launch::async, [&] {
    std::lock_guard<std::recursive_mutex> monitor(manager->Monitor());
    entered.set_value();
    release.get_future().wait();
  });
  entered.get_future().wait();
  auto change = std::async(std::launch::async, [&] { return manager->SetStepNr(2); });
  EXPECT_EQ(change.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  task.get();
  // Without a loaded step there is nothing to reload: the change reports the data model error.
  EXPECT_EQ(change.get(), ceDataModelError);
}

// The views and the step's followers may wait for tasks that load results under the monitor (a table fills in
// a task while the window waits): a step change has let it go by the time they run.
TEST_F(VistarStepChangeTest, TheViewsAndFollowersOfAStepChangeRunWithoutTheMonitorHeld) {
  TScriptedVistarProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(1));
  // Whether a task on another thread could take the monitor now.
  const auto free = [&] {
    return std::async(std::launch::async,
                      [&] {
                        if (!manager.Monitor().try_lock()) return false;
                        manager.Monitor().unlock();
                        return true;
                      })
        .get();
  };
  std::vector<std::string> seen;
  FServices.OnReinitializeViews = [&] { seen.push_back(free() ? "views: free" : "views: held"); };
  manager.OnStepChanged().AddHandler(
      manager.OnStepChanged().MakeAnonymousHandler([&](TModel* const&, const std::int32_t&, const std::int32_t&) {
        seen.push_back(free() ? "followers: free" : "followers: held");
      }));
  EXPECT_EQ(manager.SetStepNr(3), ceNone);
  EXPECT_EQ(seen, (std::vector<std::string>{"followers: free", "views: free"}));
  // The light change too.
  seen.clear();
  manager.LockUpdateOnChangeStep(true);
  EXPECT_EQ(manager.SetStepNr(2), ceNone);
  EXPECT_EQ(seen, (std::vector<std::string>{"followers: free"}));
  FServices.OnReinitializeViews = nullptr;
}

TEST_F(VistarProjectManagerTest, PrepareResultDataMarksTheGroupsAndLoadsNothingWhenAllAreLoaded) {
  auto manager = Open(cltCalculationResults);
  const TContourType types[] = {TContourType::ctUtot};
  const TResultGroupSet groups = ContourTypesToResultGroups(types);
  ASSERT_FALSE(groups.Empty());
  EXPECT_EQ(manager->GetResultsGroupsToLoad(types), groups - manager->DataModel()->LoadedResultGroups());
  manager->PrepareResultData(types);
  EXPECT_TRUE(manager->GetResultsGroupsToLoad(types).Empty());
  // The data model's callback reaches the same routine.
  manager->DataModel()->OnPrepareResultData()(types);
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

}  // namespace vistar_project_manager_test
}  // namespace qvx
