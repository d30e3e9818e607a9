// The model explorer's controllers for an open project, on both routes: the
// sample box with a pile, opened without windows, its view states kept by a
// state manager of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include <iterator>

#include "apps/headless/HeadlessProject.h"
#include "model/AccessStrategyIP_Model.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/CalculationStage.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/CutVolume.h"
#include "ui/explorer/ProjectModelExplorer.h"

namespace qvx {
namespace project_model_explorer_test {

struct ProjectModelExplorerTest : testing::TestWithParam<TProjectRoute> {
  test::ScopedToggles Toggles;
  test::ScopedPrompts Prompts;
  test::ScopedRegistry Registry;
  test::ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TStateManager States;
  std::unique_ptr<TProjectModelExplorer> Explorer;

  void SetUp() override { Open(false); }
  // The box with a pile, or (AStructures) with its structures and no pile.
  void Open(bool AStructures) {
    Explorer.reset();
    RegisterProjectModelExplorer();
    test::TSampleProjectSpec spec;
    spec.Box = {4, 4, 2};
    if (AStructures) spec.Structures = true;
    else spec.Pile = {1, 1, 2};
    Opened = OpenProjectHeadless(test::WriteSampleProject(Folder.Folder(), AStructures ? "structures" : "box", spec),
                                 GetParam());
    ASSERT_TRUE(Opened.Loaded) << Opened.Problems;
    States.Initialize(Opened.Manager->GetModel());
    Explorer = std::make_unique<TProjectModelExplorer>();
    Explorer->SetProject(Opened.Manager->GetModel(), Opened.Manager->Phases(), &States);
  }
  // The explorer on the project's objects, its phases switched through the project.
  void UseTheProjectsObjects() {
    Explorer = std::make_unique<TProjectModelExplorer>();
    Explorer->IsCurrentPhase = [](TQvxObservableObject* AStage) {
      auto* stage = dynamic_cast<IStepQueryable*>(AStage);
      return stage && stage->GetCurrentStage() == AStage;
    };
    Explorer->OnSwitchPhase = [](TQvxObservableObject* AStage) {
      auto* stage = dynamic_cast<IStepQueryable*>(AStage);
      return stage && stage->ChangeStage() == ceNone;
    };
    Explorer->SetProject(Opened.Manager->GetModel(), Opened.Manager->Phases(), &States,
                         Opened.Manager->ObjectManager());
  }
  TProjectModelObject* Phase(std::size_t AIndex) {
    TProjectModelObject* phases = Explorer->Model()->Category(TProjectModelKind::pmkPhase);
    return phases && AIndex < phases->Children().size() ? static_cast<TProjectModelObject*>(phases->Children()[AIndex])
                                                        : nullptr;
  }
  // How many of the soil's elements the view shows.
  int ShownSoilElements() {
    int shown = 0;
    const TClusterList& clusters = Opened.Manager->DataModel()->Clusters();
    for (int i = 0; i < clusters.Count(); ++i)
      for (std::int32_t e = 0; e < clusters[i]->SoilElemList().Count(); ++e)
        if (States.Visibilities().GetState(clusters[i]->SoilElemList()[e])) ++shown;
    return shown;
  }
  void TearDown() override { Explorer.reset(); }

  TProjectModelObject* Soil(std::size_t AIndex) {
    TProjectModelObject* soil = Explorer->Model()->Category(TProjectModelKind::pmkSoil);
    return soil && AIndex < soil->Children().size() ? static_cast<TProjectModelObject*>(soil->Children()[AIndex])
                                                    : nullptr;
  }
  // Whether the view shows every element of the cluster (1 the soil, 2 the pile).
  bool ClusterShown(std::int32_t AClusterID) {
    const TClusterList& clusters = Opened.Manager->DataModel()->Clusters();
    for (int i = 0; i < clusters.Count(); ++i) {
      if (clusters[i]->ID() != AClusterID) continue;
      bool shown = clusters[i]->SoilElemList().Count() > 0;
      for (std::int32_t e = 0; e < clusters[i]->SoilElemList().Count(); ++e)
        shown = shown && States.Visibilities().GetState(clusters[i]->SoilElemList()[e]);
      return shown;
    }
    ADD_FAILURE() << "no cluster " << AClusterID;
    return false;
  }
  TController* ControllerOf(TProjectModelObject* AObject) { return Explorer->Translator().ControllerOf(AObject); }
};

TEST_P(ProjectModelExplorerTest, TheProjectsClustersAndPhasesGetControllersInTheirGroups) {
  TProjectModel& model = *Explorer->Model();
  ASSERT_NE(Soil(0), nullptr);
  ASSERT_NE(Soil(1), nullptr);
  EXPECT_EQ(model.Category(TProjectModelKind::pmkSoil)->Children().size(), 2U);
  EXPECT_EQ(Soil(0)->Caption().rfind("Cluster 1", 0), 0U) << Soil(0)->Caption();
  EXPECT_EQ(Soil(1)->Caption().rfind("Cluster 2", 0), 0U) << Soil(1)->Caption();
  EXPECT_FALSE(Soil(1)->Members().empty());
  EXPECT_EQ(model.Category(TProjectModelKind::pmkPhase)->Children().size(),
            static_cast<std::size_t>(Opened.Manager->Phases()->Count()));
  EXPECT_GT(Opened.Manager->Phases()->Count(), 0);

  // One controller per object, category and the root, named after its object.
  int objects = 0;
  for (std::int32_t list = kProjectSoilList; list <= kProjectGroupList; ++list)
    objects += model.SourceList(list)->Count();
  EXPECT_EQ(Explorer->Controllers()->Count(), objects);
  EXPECT_EQ(ControllerOf(Soil(1))->ControlledObjectGroup(), cogSoil);
  EXPECT_EQ(ControllerOf(Soil(1))->GetName(), "Controller_for_" + Soil(1)->GetName());
  EXPECT_EQ(ControllerOf(model.Root())->ControlledObjectGroup(), cogModel);
  EXPECT_EQ(
      ControllerOf(static_cast<TProjectModelObject*>(model.Category(TProjectModelKind::pmkPhase)->Children().front()))
          ->ControlledObjectGroup(),
      cogNone);
  // The check boxes: both clusters checked in the shown phase, the soil category too.
  TControllerList* list = Explorer->Controllers();
  EXPECT_EQ(list->CheckState(ControllerOf(Soil(1))), ccsChecked);
  EXPECT_EQ(list->CheckState(ControllerOf(model.Category(TProjectModelKind::pmkSoil))), ccsChecked);
  EXPECT_EQ(list->CheckState(ControllerOf(model.Category(TProjectModelKind::pmkLoad))), ccsNoChildren);
}

TEST_P(ProjectModelExplorerTest, UncheckingThePileHidesItInTheViewAndCheckingShowsIt) {
  TControllerList* list = Explorer->Controllers();
  ASSERT_TRUE(ClusterShown(1) && ClusterShown(2));
  Explorer->SetChecked(Soil(1), false);
  EXPECT_TRUE(ClusterShown(1));
  EXPECT_FALSE(ClusterShown(2));
  EXPECT_EQ(list->CheckState(ControllerOf(Soil(1))), ccsUnchecked);
  EXPECT_EQ(list->CheckState(ControllerOf(Explorer->Model()->Category(TProjectModelKind::pmkSoil))), ccsMixed);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(false), vsAuto);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(true), vsInvisible);
  Explorer->SetChecked(Soil(1), true);
  EXPECT_TRUE(ClusterShown(2));

  // The category switches all of its objects.
  Explorer->SetChecked(Explorer->Model()->Category(TProjectModelKind::pmkSoil), false);
  EXPECT_FALSE(ClusterShown(1));
  EXPECT_FALSE(ClusterShown(2));
  Explorer->SetChecked(Explorer->Model()->Category(TProjectModelKind::pmkSoil), true);
  EXPECT_TRUE(ClusterShown(1) && ClusterShown(2));
}

TEST_P(ProjectModelExplorerTest, AnExplicitLookDrivesTheViewAndARebuildKeepsWhatTheViewHides) {
  ControllerOf(Soil(0))->SetAndPropagateVisibility(vsInvisible, true, TGUID{});
  EXPECT_FALSE(ClusterShown(1));
  EXPECT_TRUE(ClusterShown(2));
  // Checking gives the explicit look up for the automatic one.
  Explorer->SetChecked(Soil(0), true);
  EXPECT_EQ(ControllerOf(Soil(0))->GetVisibilityState(false), vsAuto);
  EXPECT_TRUE(ClusterShown(1));

  // Built again (a step change), the explorer starts from the view's states:
  // the hidden pile comes back unchecked, and the old objects' controllers are gone.
  Explorer->SetChecked(Soil(1), false);
  const int controllers = Explorer->Controllers()->Count();
  Explorer->Rebuild();
  EXPECT_EQ(Explorer->Controllers()->Count(), controllers);
  EXPECT_FALSE(Soil(1)->Checked());
  EXPECT_TRUE(Soil(0)->Checked());
  EXPECT_EQ(Explorer->Controllers()->CheckState(ControllerOf(Soil(1))), ccsUnchecked);
  EXPECT_FALSE(ClusterShown(2));
}

TEST_P(ProjectModelExplorerTest, ASourceIdentifierOfNoListIsRefused) {
  QvxPtr<TProjectModelController> controller = TProjectModelController::Create(nullptr);
  for (std::int32_t identifier : {-1, kProjectGroupList + 1, 0x40000000})
    EXPECT_FALSE(Explorer->Translator().InitializeNewController(controller.get(), identifier)) << identifier;
  EXPECT_TRUE(Explorer->Translator().InitializeNewController(controller.get(), kProjectLoadList));
  EXPECT_EQ(controller->ControlledObjectGroup(), cogStructures);
}

// The explorer's list has its auto mapping: the look of an unchecked object is
// the mapping's look of an inactive one, and only "invisible" hides it.
TEST_P(ProjectModelExplorerTest, TheListsAutoMappingGivesTheLookOfAnUncheckedObject) {
  ASSERT_NE(Explorer->AutoMapping(), nullptr);
  EXPECT_EQ(Explorer->Controllers()->AutoMapping(), Explorer->AutoMapping());
  EXPECT_EQ(Explorer->AutoMapping()->RetrieveMappingFor(mvsPhaseCheckStateInactive), vsInvisible);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(true), vsFullyVisible);
  Explorer->AutoMapping()->SetMappingFor(mvsPhaseCheckStateInactive, vsWireframe);
  Explorer->SetChecked(Soil(1), false);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(true), vsWireframe);
  EXPECT_TRUE(ClusterShown(2));
  Explorer->SetChecked(Soil(1), true);
  Explorer->AutoMapping()->SetMappingFor(mvsPhaseCheckStateInactive, vsInvisible);
  Explorer->SetChecked(Soil(1), false);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(true), vsInvisible);
  EXPECT_FALSE(ClusterShown(2));
}

// The explorer's geometry cut: the soil around the pile and the pile share the
// pile's part, in whose middle the pile lies.
TEST_P(ProjectModelExplorerTest, CuttingTheSoilWithThePileGivesThePilesVolume) {
  const TDoubleAABB soil = GeometryOfProjectModelObject(Soil(0));
  const TDoubleAABB pile = GeometryOfProjectModelObject(Soil(1));
  ASSERT_FALSE(TCutVolume::Cut(nullptr, {Soil(1)}, GeometryOfProjectModelObject)->IsEmpty());
  QvxPtr<TCutVolume> cut = TCutVolume::Cut(nullptr, {Soil(0), Soil(1)}, GeometryOfProjectModelObject);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetBoundingBox().min, pile.min);
  EXPECT_EQ(cut->GetBoundingBox().max, pile.max);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(soil.min[i], pile.min[i]);
    EXPECT_GE(soil.max[i], pile.max[i]);
  }
  const TVector3d pilePosition = cut->GetSourceRefRelativePosition(cut->IndexOfSourceRef(Soil(1)));
  for (double component : pilePosition) EXPECT_NEAR(component, 0.0, 1e-9);
  EXPECT_TRUE(cut->IsPointInside(cut->GetCenterOfGravity()));
  // The whole soil category holds the soil's and the pile's elements: its part is the box.
  QvxPtr<TCutVolume> all =
      TCutVolume::Cut(nullptr, {Explorer->Model()->Category(TProjectModelKind::pmkSoil)}, GeometryOfProjectModelObject);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetBoundingBox().max, soil.max);
}

// A shared edit of several selected objects runs "set" on the set of their
// properties: the project's interpreter offers the object that takes it.
TEST_P(ProjectModelExplorerTest, TheProjectsInterpreterHasTheGroupSetter) {
  bool found = false;
  for (TQvxObject* object : Opened.Manager->InterpreterObjects())
    found = found || object->ClassName() == "TGroupSetter";
  EXPECT_TRUE(found);
}

// The explorer's objects carry their properties; two selected clusters share
// "Shown", and its edit through the project's interpreter hides both in the
// view, in one undo step that shows both again.
TEST_P(ProjectModelExplorerTest, ASharedEditOfTwoSelectedClustersAppliesToBothAndUndoesInOneStep) {
  UseTheProjectsObjects();
  TQvxObjectManager* objects = Opened.Manager->ObjectManager();
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->ObjectRegistry()->GetObject(Soil(1)->GetName()), Soil(1));
  EXPECT_EQ(Soil(1)->GetName().rfind("ExplorerCluster2", 0), 0U) << Soil(1)->GetName();
  const TClusterList& clusters = Opened.Manager->DataModel()->Clusters();
  for (int i = 0; i < clusters.Count(); ++i)
    if (clusters[i]->ID() == 2) {
      EXPECT_EQ(Soil(1)->Property<TIPInteger>("Elements")->GetValue(), clusters[i]->SoilElemList().Count());
    }
  const int undoBefore = objects->UndoCount();
  ControllerOf(Soil(0))->SetSelected(true);
  ControllerOf(Soil(1))->SetSelected(true);
  EXPECT_EQ(Explorer->SelectedObjects(), (std::vector<TProjectModelObject*>{Soil(0), Soil(1)}));
  TAggregateList* aggregate = Explorer->Controllers()->AsAggregateList();
  ASSERT_EQ(aggregate->Count(), 2);
  TQvxIntrinsicProperty* shown = aggregate->GetIntrinsicPropertyByName("Shown");
  ASSERT_NE(shown, nullptr);
  TQvxIntrinsicProperty* elements = aggregate->GetIntrinsicPropertyByName("Elements");
  ASSERT_NE(elements, nullptr);
  EXPECT_TRUE(elements->ReadOnly());
  EXPECT_TRUE(TASIP_Model::GetASIP_Model_ForIP(elements).HasVariousValues(elements, nullptr));

  ASSERT_TRUE(
      TASIP_Model::GetASIP_Model_ForIP(shown).SetValue(shown, TVarRec(false), Opened.Manager->Interpreter(), nullptr));
  EXPECT_FALSE(ClusterShown(1));
  EXPECT_FALSE(ClusterShown(2));
  EXPECT_FALSE(Soil(0)->Checked());
  EXPECT_EQ(Explorer->Controllers()->CheckState(ControllerOf(Explorer->Model()->Category(TProjectModelKind::pmkSoil))),
            ccsUnchecked);
  EXPECT_EQ(objects->UndoCount(), undoBefore + 1);
  objects->Undo();
  EXPECT_TRUE(ClusterShown(1));
  EXPECT_TRUE(ClusterShown(2));
  EXPECT_TRUE(Soil(0)->Checked() && Soil(1)->Checked());
  // The explorer's own check boxes record no undo step; its objects go without one.
  Explorer->SetChecked(Soil(1), false);
  EXPECT_EQ(objects->UndoCount(), undoBefore);
  EXPECT_FALSE(Soil(1)->ShownValue());
  const std::string name = Soil(1)->GetName();
  Explorer.reset();
  EXPECT_EQ(objects->ObjectRegistry()->GetObject(name), nullptr);
  EXPECT_EQ(objects->UndoCount(), undoBefore);
}

// A phase's check box: the project's current phase is checked; checking
// another makes it current and builds the model of that phase.
TEST_P(ProjectModelExplorerTest, CheckingAPhaseSwitchesTheProjectToIt) {
  UseTheProjectsObjects();
  ASSERT_GE(Opened.Manager->Phases()->Count(), 2);
  TControllerList* list = Explorer->Controllers();
  const std::int32_t before = Opened.Manager->PhaseNr();
  std::size_t current = 0, other = 0;
  for (std::size_t i = 0; Phase(i); ++i) {
    if (Phase(i)->Checked()) current = i;
    else other = i;
  }
  EXPECT_EQ(list->CheckState(ControllerOf(Phase(current))), ccsChecked);
  EXPECT_EQ(list->CheckState(ControllerOf(Phase(other))), ccsUnchecked);
  // A phase's check state leaves its look alone, and unchecking the current phase does nothing.
  EXPECT_EQ(ControllerOf(Phase(other))->GetVisibilityState(true), vsFullyVisible);
  Explorer->SetChecked(Phase(current), false);
  EXPECT_EQ(Opened.Manager->PhaseNr(), before);

  Explorer->SetChecked(Phase(other), true);
  EXPECT_NE(Opened.Manager->PhaseNr(), before);
  EXPECT_TRUE(Phase(other)->Checked());
  EXPECT_FALSE(Phase(current)->Checked());
  EXPECT_EQ(Explorer->Controllers()->CheckState(ControllerOf(Phase(other))), ccsChecked);
  // The model of the new phase, with both clusters shown.
  ASSERT_NE(Soil(1), nullptr);
  EXPECT_TRUE(ClusterShown(1) && ClusterShown(2));
  EXPECT_FALSE(Explorer->IsStale());

  // A phase change made elsewhere: the explorer's entities are gone, so it
  // leaves the view alone until it is built again, and an object of the old
  // model checked or unchecked stands for its namesake in the new one.
  ASSERT_EQ(Opened.Manager->SetPhaseNr(before), ceNone);
  EXPECT_TRUE(Explorer->IsStale());
  Explorer->SetChecked(Soil(1), false);
  EXPECT_FALSE(Explorer->IsStale());
  EXPECT_FALSE(ClusterShown(2));
  EXPECT_TRUE(ClusterShown(1));
  EXPECT_TRUE(Phase(current)->Checked());
}

// The auto mapping comes from the user's settings file of the application; a
// file it cannot read leaves the mapping as it was.
TEST_P(ProjectModelExplorerTest, TheAutoMappingIsReadFromTheUsersSettingsFile) {
  test::ScopedTempFolder config;
  test::ScopedEnv home("XDG_CONFIG_HOME", config.Folder());
  Explorer->LoadAutoMapping("ExplorerTest");
  EXPECT_EQ(Explorer->AutoMapping()->RetrieveMappingFor(mvsPhaseCheckStateInactive), vsInvisible);
  {
    QvxPtr<TAutoMapping_Virtual> saved = TAutoMapping_Virtual::Create(nullptr);
    saved->SetMappingFor(mvsPhaseCheckStateInactive, vsWireframe);
    saved->SaveToDefault("ExplorerTest", true);
  }
  Explorer->SetChecked(Soil(1), false);
  EXPECT_FALSE(ClusterShown(2));
  // Read, the mapping's wireframe look of an unchecked object shows it in the view.
  Explorer->LoadAutoMapping("ExplorerTest");
  EXPECT_EQ(Explorer->AutoMapping()->RetrieveMappingFor(mvsPhaseCheckStateInactive), vsWireframe);
  EXPECT_EQ(ControllerOf(Soil(1))->GetVisibilityState(true), vsWireframe);
  EXPECT_TRUE(ClusterShown(2));

  const std::string file = Explorer->AutoMapping()->CachedFileName();
  ASSERT_FALSE(file.empty());
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A look the program does not know, and a file cut short: neither changes the mapping.
  const std::size_t look = text.find(VisibilityStateStrings()[static_cast<std::size_t>(vsWireframe)]);
  ASSERT_NE(look, std::string::npos) << text;
  for (const std::string& broken :
       {std::string(text).replace(look, VisibilityStateStrings()[static_cast<std::size_t>(vsWireframe)].size(),
                                  "Sideways"),
        text.substr(0, text.size() / 2)}) {
    std::ofstream(file, std::ios::trunc) << broken;
    TProjectModelExplorer fresh;
    fresh.LoadAutoMapping("ExplorerTest");
    const TVisibilityState read = fresh.AutoMapping()->RetrieveMappingFor(mvsPhaseCheckStateInactive);
    EXPECT_TRUE(read == vsInvisible || read == vsWireframe) << broken;
  }
}

// Structures have their geometry; a cut to a structure limits the view to its
// part of the model, and removing the cut shows the whole model again.
TEST_P(ProjectModelExplorerTest, AStructureGivesItsCutAndTheViewShowsOnlyThatPart) {
  Open(true);
  TProjectModelObject* structures = Explorer->Model()->Category(TProjectModelKind::pmkStructure);
  ASSERT_NE(structures, nullptr);
  ASSERT_FALSE(structures->Children().empty());
  auto* structure = static_cast<TProjectModelObject*>(structures->Children().front());
  const TDoubleAABB box = GeometryOfProjectModelObject(structure);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LE(box.min[i], box.max[i]) << structure->Caption();
  const int all = ShownSoilElements();
  ASSERT_GT(all, 0);
  // A structure with the soil: their shared part is the structure's.
  ASSERT_TRUE(Explorer->CutTo({structure, Soil(0)}));
  ASSERT_NE(Explorer->Cut(), nullptr);
  EXPECT_EQ(Explorer->Cut()->GetBoundingBox().min, box.min);
  const int cut = ShownSoilElements();
  EXPECT_LT(cut, all);
  // What the cut hides leaves the check states alone, also when built again.
  Explorer->Rebuild();
  EXPECT_TRUE(Soil(0)->Checked());
  EXPECT_EQ(ShownSoilElements(), cut);
  Explorer->RemoveCut();
  EXPECT_EQ(ShownSoilElements(), all);
  // Objects that share no part give no cut.
  EXPECT_FALSE(Explorer->CutTo({}));
  EXPECT_EQ(Explorer->Cut(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, ProjectModelExplorerTest,
                         testing::Values(TProjectRoute::prFiles, TProjectRoute::prDatabase),
                         [](const testing::TestParamInfo<TProjectRoute>& AInfo) {
                           return AInfo.param == TProjectRoute::prFiles ? std::string("Files")
                                                                        : std::string("Database");
                         });

}  // namespace project_model_explorer_test
}  // namespace qvx
