// The model explorer's controllers for an open project, on both routes: the
// sample box with a pile, opened without windows, its view states kept by a
// state manager of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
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

  void SetUp() override {
    RegisterProjectModelExplorer();
    test::TSampleProjectSpec spec;
    spec.Box = {4, 4, 2};
    spec.Pile = {1, 1, 2};
    Opened = OpenProjectHeadless(test::WriteSampleProject(Folder.Folder(), "box", spec), GetParam());
    ASSERT_TRUE(Opened.Loaded) << Opened.Problems;
    States.Initialize(Opened.Manager->GetModel());
    Explorer = std::make_unique<TProjectModelExplorer>();
    Explorer->SetProject(Opened.Manager->GetModel(), Opened.Manager->Phases(), &States);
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

INSTANTIATE_TEST_SUITE_P(BothRoutes, ProjectModelExplorerTest,
                         testing::Values(TProjectRoute::prFiles, TProjectRoute::prDatabase),
                         [](const testing::TestParamInfo<TProjectRoute>& AInfo) {
                           return AInfo.param == TProjectRoute::prFiles ? std::string("Files")
                                                                        : std::string("Database");
                         });

}  // namespace project_model_explorer_test
}  // namespace qvx
