#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Format.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/PlasticPointTypes.h"
#include "project/manager/ProjectHelper.h"
#include "project/manager/QvxDebugger.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeVistarScripting.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ScriptedVistarProjectManager.h"

namespace qvx {
namespace vistar_project_manager_scripting_test {

using enum TCallType;
using test::MessageOf;
using test::ScopedVistarScripting;
using test::TScriptedVistarProjectManager;

std::vector<std::string> ClassNamesOf(const std::vector<TQvxObject*>& AObjects) {
  std::vector<std::string> names;
  for (const TQvxObject* object : AObjects) names.push_back(object->ClassName());
  return names;
}

std::vector<std::string> PromptsOf(const test::ScopedPrompts& APrompts) {
  std::vector<std::string> texts;
  for (const auto& request : APrompts.Service().Requests()) texts.push_back(request.Caption + ": " + request.Text);
  return texts;
}

std::string FileText(const std::string& APath) {
  std::FILE* file = std::fopen(APath.c_str(), "rb");
  if (!file) return "<none>";
  std::string text;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// A helper object of the command line, found by its type name in the object class registry.
class TFakeListifier : public TQvxObject {
  QVX_METACLASS(TFakeListifier, TQvxObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Listifier"; }
};
// The group metadata setter comes after the listifier ("setmetadata" on the project's groups).
class TFakeGroupMetadataSetter : public TQvxObject {
  QVX_METACLASS(TFakeGroupMetadataSetter, TQvxObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GroupMetadataSetter"; }
};

// --- The objects of the command language -------------------------------------------------------------

class ScriptingObjectsTest : public ::testing::Test {
protected:
  void SetUp() override { test::WriteStagedProject(FProject); }
  std::unique_ptr<TScriptedVistarProjectManager> Open(TNodeSelectionMode AMode = TNodeSelectionMode::nsmNone) {
    return std::make_unique<TScriptedVistarProjectManager>(FProject.ProjectFile(), cltCalculationResults, AMode);
  }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedDataLoaderFakes FFakes;
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "dam3d", ptQuelto3DComplete};
};

TEST_F(ScriptingObjectsTest, TheObjectsComeInTheirOrderAndBecomeTheInterpretersDefaultObjects) {
  ScopedVistarScripting scripting;
  FToggles.CreateToggleFile("VISTAR_USE_DEBUGGING_TOOLS");
  TQvxObjectClassRegistry::RegisterClass(&TFakeListifier::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TFakeGroupMetadataSetter::StaticClassType());
  test::RecordingInterpreter* interpreter = nullptr;
  std::vector<TQvxObject*> madeWith;
  const TProjectInterpreterMaker previous =
      SetProjectInterpreterMaker([&](TQvxObjectManager*, std::span<TQvxObject* const> ADefaultObjects) {
        madeWith.assign(ADefaultObjects.begin(), ADefaultObjects.end());
        TProjectInterpreter project;
        auto recording = std::make_unique<test::RecordingInterpreter>();
        interpreter = recording.get();
        project.Interpreter = std::move(recording);
        return project;
      });
  auto manager = Open();
  SetProjectInterpreterMaker(previous);
  TQvxObjectClassRegistry::UnregisterClass(&TFakeListifier::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TFakeGroupMetadataSetter::StaticClassType());

  const std::vector<std::string> atCreation{"TProjectHelper",     "TFakeHelperObject", "TFakeHelperObject",
                                            "TQvxDebugger",       "TFakeHelperObject", "TPlotList",
                                            "TPlasticPointTypes", "TFakeListifier",    "TFakeGroupMetadataSetter"};
  EXPECT_EQ(ClassNamesOf(manager->InterpreterObjects()), atCreation);
  EXPECT_EQ(madeWith, manager->InterpreterObjects());
  const std::vector<TQvxObject*> objects = manager->InterpreterObjects();
  EXPECT_EQ(manager->ProjectHelper()->Project(), manager.get());
  EXPECT_EQ(objects[5]->Name(), "Plots");
  EXPECT_EQ(objects[6]->Name(), "PlasticPointTypes");
  EXPECT_EQ(objects[7]->Name(), "Listifier");
  EXPECT_EQ(objects[8]->Name(), "GroupMetadataSetter");
  // The helpers made without object manager: debugger, database helper, command-line helpers.
  for (const std::size_t i : {3, 4, 7, 8}) EXPECT_EQ(objects[i]->ObjectManager(), nullptr) << i;
  for (const std::size_t i : {0, 1, 2, 5, 6}) EXPECT_EQ(objects[i]->ObjectManager(), manager->ObjectManager()) << i;
  static_cast<TQvxDebugger*>(objects[3])->AddPoint({1, 2, 3});
  EXPECT_EQ(scripting.Calls.back(), "ActiveView.AddSamplePoint 1 2 3");

  ASSERT_TRUE(manager->InitializeProject(7));
  std::vector<std::string> afterLoading = atCreation;
  for (const char* name :
       {"TFakeResultTypes", "TFakePlotTypes", "TPhaseListVistar", "TQvxObservableObjectList", "TFakeCurvePoints"})
    afterLoading.push_back(name);
  EXPECT_EQ(ClassNamesOf(manager->InterpreterObjects()), afterLoading);
  std::vector<std::string> names;
  for (std::size_t i = atCreation.size(); i < afterLoading.size(); ++i)
    names.push_back(manager->InterpreterObjects()[i]->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"ResultTypes", "PlotTypes", "Phases", "Steps", "CurvePoints"}));
  ASSERT_NE(interpreter, nullptr);
  ASSERT_EQ(interpreter->DefaultObjectSets.size(), 1u);
  EXPECT_EQ(interpreter->DefaultObjectSets[0], manager->InterpreterObjects());
}

TEST_F(ScriptingObjectsTest, WithoutTheSubsystemsAboveAProjectWithoutResultsOrPreviewsHasEmptyStages) {
  // No result, phase or preview file: no phase has results or preview data.
  for (const char* extension : {".l01", ".l02", ".001", ".005", ".006", ".007"})
    std::filesystem::remove(FProject.DataFile(extension));
  auto manager = Open();
  EXPECT_EQ(ClassNamesOf(manager->InterpreterObjects()),
            (std::vector<std::string>{"TProjectHelper", "TPlotList", "TPlasticPointTypes"}));
  ASSERT_TRUE(manager->InitializeProject(-1));
  ASSERT_NE(manager->Phases(), nullptr);
  ASSERT_NE(manager->Steps(), nullptr);
  EXPECT_EQ(manager->Phases()->Count(), 0);
  EXPECT_EQ(manager->Steps()->Count(), 0);
  EXPECT_EQ(manager->Phases()->Name(), "Phases");
  EXPECT_EQ(manager->Steps()->Name(), "Steps");
  EXPECT_EQ(manager->GetCalculationStep(1), nullptr);
  EXPECT_EQ(manager->CurvePoints(), nullptr);
  // Nothing to make views with, nothing to save: commands and closing do nothing.
  EXPECT_EQ(manager->HandleCommand("ADDMODELVIEW"), "");
  manager->AddPlotFromVisualizationData(nullptr);
  manager->SaveCurvePointsPreCalc();
  manager.reset();
  EXPECT_TRUE(FPrompts.Service().Requests().empty());
}

TEST(PlasticPointTypesTest, EveryNamedCodeIsAReadOnlyPropertyHoldingTheCode) {
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  QvxPtr<TPlasticPointTypes> types = TPlasticPointTypes::Create(&objects);
  QvxPtr<TQvxObservableObject> plain = TQvxObservableObject::Create(&objects);
  const int inherited = plain->GetIntrinsicPropertiesCount();
  ASSERT_EQ(types->GetIntrinsicPropertiesCount() - inherited, 16);
  for (int i = inherited; i < types->GetIntrinsicPropertiesCount(); ++i) {
    auto* property = dynamic_cast<TIPInteger*>(types->GetIntrinsicProperty(i));
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->ReadOnly());
    EXPECT_EQ(PlasticPointTypeNames[static_cast<std::size_t>(property->GetValue())], property->Name());
  }
  EXPECT_EQ(types->Property<TIPInteger>("Cap")->GetValue(), 3);
  EXPECT_EQ(types->Property<TIPInteger>("FailureDirectionBoth")->GetValue(), 19);
  EXPECT_EQ(types->Property<TIPInteger>("StressPoint")->GetValue(), 0);
  EXPECT_EQ(types->Property<TIPInteger>("InaccurateFailure")->GetValue(), 11);
}

// --- Plots and text commands ------------------------------------------------------------------------------

class PlotsAndCommandsTest : public ScriptingObjectsTest {
protected:
  void SetUp() override {
    ScriptingObjectsTest::SetUp();
    FManager = Open();
    ASSERT_TRUE(FManager->InitializeProject(7));
    FScripting.Calls.clear();
  }
  ScopedVistarScripting FScripting;
  std::unique_ptr<TScriptedVistarProjectManager> FManager;
};

TEST_F(PlotsAndCommandsTest, APlotsViewDataGetsAPlotThatFollowsThePhaseOfTheProject) {
  using enum TModelComponentType;
  test::TFakeViewData soil(TContourType::ctUtot, {});
  test::TFakeViewData plates(TContourType::ctUtot, {esPlate});
  test::TFakeViewData mixed(TContourType::ctUtot, {esPlate, esInterface});
  test::TFakeChartData chart;

  FManager->AddPlotFromVisualizationData(&soil);
  FManager->AddPlotFromVisualizationData(&plates);
  FManager->AddPlotFromVisualizationData(&chart);
  EXPECT_EQ(FScripting.Calls, (std::vector<std::string>{"Plots.CreatePlot ctUtot fsSoil Excavation",
                                                        "Plots.CreatePlot ctUtot fsPlate Excavation"}));
  ASSERT_EQ(FManager->Plots()->Count(), 2);
  auto* soilPlot = static_cast<test::TFakePlot*>(FManager->GetPlotFromVisualizationData(&soil));
  ASSERT_NE(soilPlot, nullptr);
  EXPECT_EQ(soilPlot->PhaseStage, FManager->FindPhaseStage(1));
  EXPECT_EQ(FManager->GetPlotFromVisualizationData(&chart), nullptr);
  // Structure types that stand for two types: no plot.
  EXPECT_EQ(MessageOf([&] { FManager->AddPlotFromVisualizationData(&mixed); }), "Structure type ambiguous.");
  EXPECT_EQ(FManager->Plots()->Count(), 2);

  // The window added last follows the plot added last.
  struct TWindowSide : TPlotFormSynchronization {
  } window;
  FManager->AddPlotFormSynchronization(window);
  auto* platePlot = static_cast<test::TFakePlot*>(FManager->GetPlotFromVisualizationData(&plates));
  EXPECT_EQ(platePlot->Synchronizations, std::vector<const TPlotFormSynchronization*>{&window});
  EXPECT_TRUE(soilPlot->Synchronizations.empty());

  FManager->RemovePlotFromVisualizationData(&soil);
  FManager->RemovePlotFromVisualizationData(&chart);
  EXPECT_EQ(FManager->Plots()->Count(), 1);
  EXPECT_EQ(FManager->GetPlotFromVisualizationData(&soil), nullptr);
}

TEST_F(PlotsAndCommandsTest, TextCommandsAddViewsByTheirFirstWordInAnyCase) {
  struct Case {
    const char* Command;
    const char* Answer;
    const char* Call;  // null: none
  };
  const Case cases[] = {
      {"addmodelview", "", "Views.AddModelView"},
      {"AddForcesView", "", "Views.AddForcesView"},
      {"ADDSTRUCTURESVIEW extra words", "", "Views.AddStructuresView"},
      {R"(ADDCROSSSECTIONVIEW "vertical 0 0 10 5")", "", "Views.AddCrossSectionView [vertical 0 0 10 5] with message"},
      {"ADDCROSSSECTIONVIEW vertical 0 0 10 5", "", "Views.AddCrossSectionView [vertical] with message"},
      {"ADDCROSSSECTIONVIEW", "", "Views.AddCrossSectionView [] with message"},
      {"  ADDMODELVIEW  ", "", "Views.AddModelView"},
      {"Refresh", "Unknown Command", nullptr},
      {"ADDMODELVIEWS", "Unknown Command", nullptr},
      {"", "Unknown Command", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    FScripting.Calls.clear();
    EXPECT_EQ(FManager->HandleCommand(c.Command), c.Answer);
    EXPECT_EQ(FScripting.Calls, c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{});
  }
  // The names the project lists (the command line offers them) are the ones it takes, each adding one view.
  EXPECT_EQ(TVistarProjectManager::CommandNames(),
            (std::vector<std::string>{"ADDMODELVIEW", "ADDFORCESVIEW", "ADDSTRUCTURESVIEW", "ADDCROSSSECTIONVIEW"}));
  for (const std::string& name : TVistarProjectManager::CommandNames()) {
    FScripting.Calls.clear();
    EXPECT_EQ(FManager->HandleCommand(name), "") << name;
    EXPECT_EQ(FScripting.Calls.size(), 1u) << name;
  }
}

TEST_F(PlotsAndCommandsTest, ActiveProjectCommandsReachTheActiveProjectWithoutThePrefix) {
  std::string answer = "untouched";
  EXPECT_TRUE(RouteActiveProjectCommand("ACTIVEPROJECT.Refresh", FManager.get(), answer));
  EXPECT_EQ(answer, "Unknown Command");
  EXPECT_TRUE(RouteActiveProjectCommand("activeproject.addmodelview", FManager.get(), answer));
  EXPECT_EQ(answer, "");
  EXPECT_EQ(FScripting.Calls, std::vector<std::string>{"Views.AddModelView"});
  EXPECT_TRUE(RouteActiveProjectCommand("ACTIVEPROJECT.ADDMODELVIEW", nullptr, answer));
  EXPECT_EQ(answer, "");
  answer = "untouched";
  EXPECT_FALSE(RouteActiveProjectCommand("ACTIVEPROJECTS.ADDMODELVIEW", FManager.get(), answer));
  EXPECT_FALSE(RouteActiveProjectCommand("addmodelview", FManager.get(), answer));
  EXPECT_EQ(answer, "untouched");
  EXPECT_EQ(FScripting.Calls.size(), 1u);
}

TEST_F(PlotsAndCommandsTest, EntityProxiesAreMadeAnewAfterAStepChange) {
  // Phase 1 describes a "Soils" group; phase 0 has no description.
  test::WriteBytesFile(FProject.DataFile(".e01"),
                       R"({"uid": "root", "objects": [{"uid": "soils", "description": "Soils", "objects": []}]})");
  ASSERT_EQ(FManager->SetStepNr(5), ceNone);  // the same phase, step 5: the description is read now
  ASSERT_NE(FManager->EntitySoilElementsProxy(), nullptr);
  EXPECT_EQ(FManager->EntitySoilElementsProxy()->Name(), "MeshSoilElements");
  EXPECT_EQ(FManager->EntityNodesProxy()->Name(), "MeshNodes");
  EXPECT_EQ(FManager->EntityStressPointsProxy()->Name(), "MeshStressPoints");
  std::vector<std::string> names;
  for (TEntityProxy* proxy : FManager->GetEntityProxies()) names.push_back(proxy->Name());
  // The described group, then the model's own groups below the root.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Soils");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Soils"), 1);
  // Phase 0 has no "Soils": no soil-element proxy over entities that are gone.
  ASSERT_EQ(FManager->SetStepNr(1), ceNone);
  EXPECT_EQ(FManager->EntitySoilElementsProxy(), nullptr);
  EXPECT_NE(FManager->EntityNodesProxy(), nullptr);
  for (TEntityProxy* proxy : FManager->GetEntityProxies()) EXPECT_NE(proxy->Name(), "Soils");
}

TEST_F(PlotsAndCommandsTest, TheEntityModelAndItsProxiesAreMadeOnTheirFirstUseNotByALoad) {
  test::WriteBytesFile(FProject.DataFile(".e01"),
                       R"({"uid": "root", "objects": [{"uid": "soils", "description": "Soils", "objects": []}]})");
  TModel& model = *FManager->GetModel();
  // Neither the open nor a step load builds the entity model.
  EXPECT_EQ(model.EntityCount(), 0);
  ASSERT_EQ(FManager->SetStepNr(5), ceNone);
  EXPECT_EQ(model.EntityCount(), 0);
  // The first question builds it for the step shown; later ones get the same objects.
  TEntitySoilElementsProxy* soils = FManager->EntitySoilElementsProxy();
  EXPECT_TRUE(model.IsUpToDate());
  EXPECT_EQ(model.StepNr(), 5);
  ASSERT_NE(soils, nullptr);
  const std::vector<TEntityProxy*> proxies = FManager->GetEntityProxies();
  ASSERT_FALSE(proxies.empty());
  EXPECT_EQ(proxies.front()->Name(), "Soils");
  EXPECT_EQ(FManager->EntitySoilElementsProxy(), soils);
  EXPECT_EQ(FManager->GetEntityProxies(), proxies);
  TEntityNodesProxy* nodes = FManager->EntityNodesProxy();
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->Count(), FManager->DataModel()->Nodes().Count());
  // A step load after it leaves the model out of date until the next question,
  // which answers for the new step (phase 0 describes no "Soils").
  ASSERT_EQ(FManager->SetStepNr(1), ceNone);
  EXPECT_FALSE(model.IsUpToDate());
  EXPECT_EQ(FManager->EntitySoilElementsProxy(), nullptr);
  EXPECT_TRUE(model.IsUpToDate());
  EXPECT_EQ(model.PhaseNr(), 0);
  for (TEntityProxy* proxy : FManager->GetEntityProxies()) EXPECT_NE(proxy->Name(), "Soils");
  ASSERT_NE(FManager->EntityNodesProxy(), nullptr);
  EXPECT_EQ(FManager->EntityNodesProxy()->Count(), FManager->DataModel()->Nodes().Count());
}

// An entity description that cannot be read fails the question that needs
// it, with its name, not the step load; the next question tries again.
TEST_F(PlotsAndCommandsTest, AnUnreadableEntityDescriptionFailsTheFirstQuestionAndNotTheLoad) {
  test::WriteBytesFile(FProject.DataFile(".e01"), "{ not json");
  ASSERT_EQ(FManager->SetStepNr(5), ceNone);
  EXPECT_EQ(MessageOf([&] { FManager->EntityNodesProxy(); }),
            "Could not read an EXX file " + FProject.DataFile(".e01"));
  EXPECT_EQ(MessageOf([&] { FManager->GetEntityProxies(); }),
            "Could not read an EXX file " + FProject.DataFile(".e01"));
  test::WriteBytesFile(FProject.DataFile(".e01"),
                       R"({"uid": "root", "objects": [{"uid": "soils", "description": "Soils", "objects": []}]})");
  EXPECT_NE(FManager->EntitySoilElementsProxy(), nullptr);
  EXPECT_NE(FManager->EntityNodesProxy(), nullptr);
}

// The proxies are made inside whatever first asks for them (a command, say):
// undoing that leaves them whole, as it leaves the stages made on demand.
TEST_F(PlotsAndCommandsTest, UndoingWhatFirstAskedForTheProxiesLeavesThemWhole) {
  TQvxObjectManager& objects = *FManager->ObjectManager();
  ASSERT_TRUE(objects.RevertEnabled());
  objects.UndoBeginSnapshot(std::string("Command"));
  TEntityNodesProxy* nodes = FManager->EntityNodesProxy();
  const std::vector<TEntityProxy*> proxies = FManager->GetEntityProxies();
  objects.UndoEndSnapshot();
  ASSERT_NE(nodes, nullptr);
  for (int i = 0; i < 100 && objects.UndoCount() > 0; ++i) objects.Undo();
  EXPECT_FALSE(nodes->IsFreed());
  for (TEntityProxy* proxy : proxies) EXPECT_FALSE(proxy->IsFreed()) << proxy->Name();
  EXPECT_EQ(FManager->EntityNodesProxy(), nodes);
}

// Callers of several threads (the remote-scripting server answers each
// connection on a thread of its own) that ask first wait for one build.
class EntityProxiesConcurrency : public PlotsAndCommandsTest {};

TEST_F(EntityProxiesConcurrency, CallersOfSeveralThreadsGetTheProxiesOfOneBuild) {
  ASSERT_EQ(FManager->SetStepNr(5), ceNone);
  constexpr int Callers = 4;
  std::vector<std::vector<TEntityProxy*>> proxies(Callers);
  std::vector<TEntityNodesProxy*> nodes(Callers, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < Callers; ++i)
    threads.emplace_back([&, i] {
      nodes[i] = FManager->EntityNodesProxy();
      proxies[i] = FManager->GetEntityProxies();
    });
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(nodes[0], nullptr);
  for (int i = 1; i < Callers; ++i) {
    EXPECT_EQ(nodes[i], nodes[0]) << i;
    EXPECT_EQ(proxies[i], proxies[0]) << i;
  }
  EXPECT_EQ(FManager->EntityNodesProxy(), nodes[0]);
}

// --- Curve points and the state kept beside the project's files ----------------------------------------------

// The 2D strip as a generated-mesh project, opened through the real loaders.
class ProjectStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto strip = test::CreateDataModel();
    test::BuildTriangleStripModel(*strip);
    test::WriteMeshProject2D(FProject, test::MeshFileOf(*strip));
    test::WriteMaterialFileOf(FProject, ".qvxml", {"Sand", "Clay"});
    FProject.WriteVPI({{0, -1, "Initial phase [InitialPhase]", 0, 0}});
    // Two points chosen before the calculation and one after it, as the curves read them.
    FScripting.OnCurvesManagerMade = [this](test::TFakeCurvesManager& ACurves) {
      if (!FWithPoints) return;
      TDataModel& data = *ACurves.DataModel;
      ACurves.PreCalc.AddIfNotExists(TPointVariant(data.Nodes()[0]));
      ACurves.PreCalc.AddIfNotExists(TPointVariant(data.Nodes()[2]));
      ACurves.PostCalc.AddIfNotExists(TPointVariant(data.Nodes()[1]));
    };
  }
  std::unique_ptr<TVistarProjectManager> Open(TNodeSelectionMode AMode) {
    auto manager = std::make_unique<TVistarProjectManager>(nullptr, "tester", FProject.ProjectFile(), cltGeneratedMesh,
                                                           TOpenMode::smStandalone, AMode);
    if (!manager->InitializeProject(-1)) ADD_FAILURE() << manager->DataLoader()->LoadProblems();
    return manager;
  }
  // Opened on the database route (the project's database written first); the
  // manager keeps that route after the toggle is off again.
  std::unique_ptr<TVistarProjectManager> OpenOnTheDatabaseRoute(TNodeSelectionMode AMode) {
    test::TPhaseDatabasePlan plan;
    plan.Phases = {{0, -1, "InitialPhase", 1}};
    test::WritePhaseDatabase(ProjectFile(".db"), plan);
    // The mesh of the database: three nodes, as the files' mesh has at least.
    FFakes.Script.OnLoadMesh = [](TDataModel& AModel) {
      for (int i = 0; i < 3; ++i) AModel.Nodes().Add(i, 0, 0);
    };
    SetHiddenSetting("ENABLE_NDM", true);
    auto manager = Open(AMode);
    SetHiddenSetting("ENABLE_NDM", false);
    EXPECT_TRUE(manager->IsNDMEnabled());
    return manager;
  }
  std::string ProjectFile(const std::string& AExtension) const { return FProject.DataFolder() + "data" + AExtension; }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedDataLoaderFakes FFakes;
  ScopedVistarScripting FScripting;
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  bool FWithPoints = true;
};

TEST_F(ProjectStateTest, CurvePointsAreReadyAfterLoadingAndFollowTheSelection) {
  auto manager = Open(TNodeSelectionMode::nsmPostCalc);
  ASSERT_NE(manager->CurvePoints(), nullptr);
  EXPECT_TRUE(manager->CurvePoints()->NDMEnabled() == false);
  EXPECT_EQ(manager->CurvePoints()->Name(), "CurvePoints");
  EXPECT_EQ(manager->EntityNodesProxy()->Count(), manager->DataModel()->Nodes().Count());
  EXPECT_FALSE(manager->SaveHISAndSISNodes());
  // The selection manager works on the curves' lists; every point's data is set up after loading.
  ASSERT_NE(manager->SelectionManager(), nullptr);
  EXPECT_EQ(manager->SelectionManager()->CurvePointsPreCalc(), &FScripting.CurvesManager->PreCalc);
  const std::size_t proxies = manager->GetEntityProxies().size();
  const std::string dataCall = Format("CurvePoint.InitializeDataFrom %%d/%%s model %d", {static_cast<int>(proxies)});
  EXPECT_EQ(FScripting.CallsOf("CurvePoint."),
            (std::vector<std::string>{Format(dataCall, {1, "cpcoPreCalc"}), Format(dataCall, {3, "cpcoPreCalc"}),
                                      Format(dataCall, {2, "cpcoPostCalc"})}));
  // A change of the selection aligns the curve points for each type, then sets their data up again.
  FScripting.Calls.clear();
  manager->SelectionManager()->OnSelectionChanged().Notify();
  EXPECT_EQ(
      FScripting.CallsOf("CurvePoints.Sync"),
      (std::vector<std::string>{"CurvePoints.SyncWithSelection cptNode", "CurvePoints.SyncWithSelection cptStressPoint",
                                "CurvePoints.SyncWithSelection cptMaterialPoint"}));
  EXPECT_EQ(FScripting.CallsOf("CurvePoint.").size(), 3u);
  // A point the curves make joins the curve points.
  FScripting.CurvesManager->OnCurvePointCreated(*FScripting.CurvesManager->PreCalc.GetNodeStresspoint(0),
                                                TCurvePointCalcOrigin::cpcoPreCalc, "A", "Point A", "{id}");
  EXPECT_EQ(FScripting.Calls.back(), "CurvePoints.AddPoint A cpcoPreCalc");
  manager.reset();
  // On the database route the curve points are aligned through the project database.
  auto database = OpenOnTheDatabaseRoute(TNodeSelectionMode::nsmPostCalc);
  FScripting.Calls.clear();
  database->SelectionManager()->OnSelectionChanged().Notify();
  EXPECT_EQ(FScripting.CallsOf("CurvePoints.Sync"),
            (std::vector<std::string>{"CurvePoints.SyncWithSelectionNDM cptNode",
                                      "CurvePoints.SyncWithSelectionNDM cptStressPoint",
                                      "CurvePoints.SyncWithSelectionNDM cptMaterialPoint"}));
}

TEST_F(ProjectStateTest, PointsChosenBeforeTheCalculationCountAsChangedRightAfterLoading) {
  EXPECT_TRUE(Open(TNodeSelectionMode::nsmPreCalc)->SaveHISAndSISNodes());
  auto manager = Open(TNodeSelectionMode::nsmPostCalc);
  EXPECT_FALSE(manager->SaveHISAndSISNodes());
  // Without post-calculation points kept, the curves' and the curve points' post-calculation points go.
  FScripting.Calls.clear();
  auto withoutPostCalc =
      std::make_unique<TVistarProjectManager>(nullptr, "tester", FProject.ProjectFile(), cltGeneratedMesh,
                                              TOpenMode::smStandalone, TNodeSelectionMode::nsmPostCalc);
  withoutPostCalc->SetIncludeVistarCurvePoints(false);
  ASSERT_TRUE(withoutPostCalc->InitializeProject(-1));
  EXPECT_EQ(FScripting.CurvesManager->PostCalc.Count(), 0);
  EXPECT_EQ(FScripting.CallsOf("CurvePoints.ClearPoints"),
            (std::vector<std::string>{"CurvePoints.ClearPoints cptNode cpcoPostCalc",
                                      "CurvePoints.ClearPoints cptStressPoint cpcoPostCalc",
                                      "CurvePoints.ClearPoints cptMaterialPoint cpcoPostCalc"}));
}

TEST_F(ProjectStateTest, SavingThePreCalculationPointsWritesOrDeletesTheCPSFileAndTriesTheDatabase) {
  const std::string cps = ProjectFile(".cps");
  // Not changed: nothing is written.
  auto postCalc = Open(TNodeSelectionMode::nsmPostCalc);
  postCalc->SaveCurvePointsPreCalc();
  EXPECT_EQ(FileText(cps), "<none>");
  postCalc.reset();

  auto manager = Open(TNodeSelectionMode::nsmPreCalc);
  manager->SaveCurvePointsPreCalc();
  EXPECT_EQ(FileText(cps), "SoilNodes\n");
  // No point left: the file goes instead of holding nothing.
  FScripting.CurvesManager->PreCalc.Clear();
  manager->SaveCurvePointsPreCalc();
  EXPECT_EQ(FileText(cps), "<none>");
  EXPECT_TRUE(FScripting.CallsOf("CurvePoints.WriteToProjectDatabase").empty());

  // On the database route of this 2D project the block files are no longer
  // kept: no CPS file is written, and a failed database write is shown.
  manager.reset();
  auto database = OpenOnTheDatabaseRoute(TNodeSelectionMode::nsmPreCalc);
  ASSERT_TRUE(database->DisableLegacyStorage());
  FScripting.CurvesManager->PreCalc.AddIfNotExists(TPointVariant(database->DataModel()->Nodes()[0]));
  FScripting.CurvePoints->FailCPS = true;
  FScripting.CurvePoints->FailDatabase = true;
  database->SaveCurvePointsPreCalc();
  EXPECT_EQ(FScripting.CallsOf("CurvePoints.WriteToProjectDatabase"),
            std::vector<std::string>{"CurvePoints.WriteToProjectDatabase cpcoPreCalc"});
  EXPECT_EQ(PromptsOf(FPrompts),
            std::vector<std::string>{"Writing NDM Curve Points: Unable to write curve points to NDM Database"});
  EXPECT_EQ(FileText(cps), "<none>");
}

TEST_F(ProjectStateTest, TheGlobalAnnotationsAreReadOnLoadingAndWrittenOnClosingOnlyWhenChanged) {
  const std::string ant = ProjectFile(".ant");
  const std::string label = "<PlotAnnotations><Annotation type=\"label\"/></PlotAnnotations>";
  // No file: nothing read, and viewing the project writes none.
  Open(TNodeSelectionMode::nsmNone).reset();
  EXPECT_TRUE(FScripting.CallsOf("Annotations.LoadFromXML").empty());
  EXPECT_EQ(FileText(ant), "<none>");
  // Annotations the user made are written whole on closing.
  auto manager = Open(TNodeSelectionMode::nsmNone);
  FScripting.AnnotationsToSave = "<PlotAnnotations>made</PlotAnnotations>";
  manager.reset();
  EXPECT_EQ(FileText(ant), "<PlotAnnotations>made</PlotAnnotations>");

  // Read on loading; closing without a change leaves the file as it was, a change rewrites it.
  test::WriteBytesFile(ant, label);
  manager = Open(TNodeSelectionMode::nsmNone);
  EXPECT_EQ(FScripting.LoadedAnnotations, label);
  manager.reset();
  EXPECT_EQ(FileText(ant), label);
  manager = Open(TNodeSelectionMode::nsmNone);
  FScripting.AnnotationsToSave = "<PlotAnnotations>saved</PlotAnnotations>";
  manager.reset();
  EXPECT_EQ(FileText(ant), "<PlotAnnotations>saved</PlotAnnotations>");

  // A file it cannot read: shown, the project still opens, and the file is kept.
  test::WriteBytesFile(ant, "damaged");
  manager = Open(TNodeSelectionMode::nsmNone);
  EXPECT_NE(manager->Phases(), nullptr);
  EXPECT_EQ(PromptsOf(FPrompts),
            std::vector<std::string>{"Plot annotations: Unable to load the global plot annotations."});
  manager.reset();
  EXPECT_EQ(FileText(ant), "damaged");

  // Annotations that cannot be saved are shown, never dropped without a word; the file stays whole.
  manager = Open(TNodeSelectionMode::nsmNone);
  FScripting.FailAnnotationsSave = true;
  manager.reset();
  EXPECT_EQ(FileText(ant), "damaged");
  EXPECT_EQ(PromptsOf(FPrompts).back(), "Plot annotations: Unable to save the global plot annotations.");
  FScripting.FailAnnotationsSave = false;
  // Nor when the file cannot be written.
  std::filesystem::remove(ant);
  std::filesystem::create_directory(ant);
  const std::size_t shown = FPrompts.Service().Requests().size();
  manager = Open(TNodeSelectionMode::nsmNone);  // a folder is no file to load
  FScripting.AnnotationsToSave = "<PlotAnnotations>changed</PlotAnnotations>";
  manager.reset();
  ASSERT_EQ(FPrompts.Service().Requests().size(), shown + 1);
  EXPECT_EQ(PromptsOf(FPrompts).back(), "Plot annotations: Unable to save the global plot annotations.");
}

TEST_F(ProjectStateTest, ClosingSavesTheStoredViewsAndTheCurvePointSelection) {
  auto manager = Open(TNodeSelectionMode::nsmNone);
  manager->LoadStoredViews();
  EXPECT_EQ(FScripting.Calls.back(), "StoredViews.LoadFromFile .SVS");
  FScripting.Calls.clear();
  manager.reset();
  // The selection was only read: it is not written again.
  EXPECT_EQ(FScripting.Calls, (std::vector<std::string>{"Annotations.SaveToXML", "StoredViews.SaveToFile .SVS",
                                                        "StoredViews.DeleteAll"}));
  EXPECT_FALSE(std::filesystem::exists(ProjectFile(".nsl")));

  // A point chosen: the selection is saved on close.
  manager = Open(TNodeSelectionMode::nsmNone);
  TSelectionManager& selection = *manager->SelectionManager();
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  const TNodeStressPoint point(TPointVariant(manager->DataModel()->Nodes()[0]));
  ASSERT_TRUE(selection.Add(&point));
  FScripting.Calls.clear();
  manager.reset();
  EXPECT_EQ(FScripting.CallsOf("CurvePoints.SaveToNSLFile").size(), 1u);
  EXPECT_EQ(FileText(ProjectFile(".nsl")), "<NodeStressPoints/>");

  // Curve data of another project's curves: the selection is not this project's to save.
  FWithPoints = false;
  manager = Open(TNodeSelectionMode::nsmNone);
  FScripting.CurvesManager->OwnContainer = false;
  FScripting.Calls.clear();
  manager.reset();
  EXPECT_TRUE(FScripting.CallsOf("CurvePoints.SaveToNSLFile").empty());
}

TEST_F(ProjectStateTest, TheSelectedStressPointsAreThoseOfTheSelectionsListsThatCount) {
  // Before the calculation: a node and the first stress point; after it: the second stress point.
  FWithPoints = false;
  FScripting.OnCurvesManagerMade = [](test::TFakeCurvesManager& ACurves) {
    TDataModel& data = *ACurves.DataModel;
    if (data.StressPoints().Count() < 2) return;
    ACurves.PreCalc.AddIfNotExists(TPointVariant(data.Nodes()[0]));
    ACurves.PreCalc.AddIfNotExists(TPointVariant(data.StressPoints()[0]));
    ACurves.PostCalc.AddIfNotExists(TPointVariant(data.StressPoints()[1]));
  };
  const struct {
    TCallType CallType;
    bool NodeSelection;
    std::vector<std::int32_t> Expected;  // indexes into the model's stress points
  } cases[] = {
      {cltMeshPointSelection, false, {0}},
      {cltMeshPointSelection, true, {0, 1}},
      {cltGeneratedMesh, true, {1}},
      {cltGeneratedMesh, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Format("%d %s", {static_cast<int>(c.CallType), c.NodeSelection ? "nodes" : "-"}));
    TVistarProjectManager manager(nullptr, "tester", FProject.ProjectFile(), c.CallType, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmPostCalc);
    ASSERT_TRUE(manager.InitializeProject(-1)) << manager.DataLoader()->LoadProblems();
    TDataModel& data = *manager.DataModel();
    ASSERT_GE(data.StressPoints().Count(), 2);
    FScripting.CurvesManager->SelectsNodes = c.NodeSelection;
    std::vector<TStressPoint*> expected;
    for (const std::int32_t i : c.Expected) expected.push_back(data.StressPoints()[i]);
    EXPECT_EQ(manager.GetSelectedStressPoints(), expected);
  }
}

}  // namespace vistar_project_manager_scripting_test
}  // namespace qvx
