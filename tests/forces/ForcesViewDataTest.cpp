// The data of a forces view: the 2D interfaces follow their soil elements'
// visibility before the force data is built anew, the scene follows the
// project's dimension, the description and title, and the registration as
// view kind 8.
#include <gtest/gtest.h>

#include <memory>

#include "features/forces/SoilBodyForceData.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/forces/VisualizationForces2D.h"
#include "features/forces/VisualizationForces3D.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/StructureInterface2D.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/ForcesViewFixtures.h"
#include "tests/support/SoilBodyFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationDataManager.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace forces_view_data_test {

struct ForcesViewData : ::testing::Test {
  test::TForcesSceneServices Services;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  test::TSoilBodyStrip2D Strip;
  TStructureInterface2D* Left = nullptr;
  TStructureInterface2D* Right = nullptr;
  std::unique_ptr<test::FakeVisualizationProject> Project;
  std::unique_ptr<TModel> Entities;

  ForcesViewData() {
    Strip.Build();
    // Interfaces under the first and the last lower triangle.
    Left = Strip.AddStructure<TStructureInterface2D>({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}, 10, 3);
    Right = Strip.AddStructure<TStructureInterface2D>({{3, 0, 0}, {3.5, 0, 0}, {4, 0, 0}}, 11, 3);
    TDataModel& model = *Strip.Model;
    Left->SetSoilElem(model.SoilElementList().Items(0));
    Right->SetSoilElem(model.SoilElementList().Items(6));
    model.FillStructureTypeList();
    Project = std::make_unique<test::FakeVisualizationProject>(std::move(Strip.Model), TProjectType::ptQuelto2DX);
    test::SetGeometryBounds(*Project->GetDataModel());
    Entities = std::make_unique<TModel>(Project->GetDataModel(), Folder.ProjectDir());
    Project->SetModel(Entities.get());
  }
  std::unique_ptr<TVisualizationDataForces> View() {
    return TVisualizationData::Create<TVisualizationDataForces>(Project.get(), nullptr, nullptr);
  }
};

TEST_F(ForcesViewData, HidingSoilHidesItsInterfacesBeforeTheForcesAreBuilt) {
  auto view = View();
  TVisibilityManager& visibility = view->VisibilityManager();
  EXPECT_TRUE(dynamic_cast<TVisualizationForces2D*>(view->Visualization()));
  EXPECT_TRUE(dynamic_cast<TDisplayManagerForces*>(view->DisplayManager()));
  // The first build ran with the construction: the whole strip's boundary.
  const int allSides = view->ForceData().SideStructure().SideList().Count();
  EXPECT_GT(allSides, 0);
  TSoilElem* hidden = Project->GetDataModel()->SoilElementList().Items(6);
  visibility.Visibilities().SetState(hidden, false);
  EXPECT_FALSE(visibility.Visibilities().GetState(Right));
  EXPECT_TRUE(visibility.Visibilities().GetState(Left));
  // The body without the hidden element has a boundary of its own.
  EXPECT_GT(view->ForceData().SideStructure().SideList().Count(), 0);
  const TSFSideList& sides = view->ForceData().SideStructure().SideList();
  for (int i = 0; i < sides.Count(); ++i) EXPECT_NE(sides.Items(i)->InsideSoil(), hidden);
  visibility.Visibilities().SetState(hidden, true);
  EXPECT_TRUE(visibility.Visibilities().GetState(Right));
  EXPECT_EQ(view->ForceData().SideStructure().SideList().Count(), allSides);
}

TEST_F(ForcesViewData, DescriptionAndTitle) {
  auto view = View();
  const std::string callType = CallTypeNames()[Project->GetCallType()];
  Project->SetPhaseStepDescription("");
  EXPECT_EQ(view->GetDescription(), callType + ", forces");
  Project->SetPhaseStepDescription("Phase 1, step 3");
  EXPECT_EQ(view->GetDescription(), callType + ", Phase 1, step 3, forces");
  const TTitleLines title = view->DetermineTitleText();
  EXPECT_EQ(title[0], "Force results");
  EXPECT_EQ(title[1].rfind("Maximum soil force is ", 0), 0u);
  // The strip's body has no structures and no stress on its sides: the title says nothing of them.
  EXPECT_EQ(title[2], "");
  EXPECT_EQ(title[3], "");
}

TEST_F(ForcesViewData, RegistersAsViewKindEight) {
  RegisterForcesViewData();
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier("TVisualizationDataForces"), 8);
  const auto kind = TVisualizationDataManager::GetVisualizationDataBaseClass(8);
  ASSERT_TRUE(kind.has_value());
  auto made = kind->CreateEmpty(Project.get());
  EXPECT_EQ(made->ClassName(), "TVisualizationDataForces");
  UnregisterForcesViewData();
  EXPECT_EQ(TVisualizationDataManager::GetIdentifier("TVisualizationDataForces"), -1);
}

TEST(ForcesViewDataEmpty, WithoutSoilTheForcesStayEmpty) {
  test::TForcesSceneServices services;
  test::ScopedRecordingRendererClass renderer;
  test::FakeVisualizationProject project(test::CreateDataModel(), TProjectType::ptQuelto2DX);
  auto view = TVisualizationData::Create<TVisualizationDataForces>(&project, nullptr, nullptr);
  view->VisibleSelectionChanged();
  EXPECT_EQ(view->ForceData().SideStructure().SideList().Count(), 0);
  // No force and no stress acts: the title says none, not "0.000 at node 0".
  const TTitleLines title = view->DetermineTitleText();
  EXPECT_EQ(title[0], "Force results");
  EXPECT_EQ(title[1], "");
  EXPECT_EQ(title[2], "");
  EXPECT_EQ(title[3], "");
}

}  // namespace forces_view_data_test
}  // namespace qvx

namespace qvx {
namespace forces_view_data_test {

TEST(ForcesViewData3D, AThreeDimensionalProjectGetsTheThreeDimensionalScene) {
  test::TForcesSceneServices services;
  test::ScopedRecordingRendererClass renderer;
  auto model = test::CreateDataModel();
  test::BuildBoxModel(*model, {1, 1, 1}, 1);
  test::FakeVisualizationProject project(std::move(model), TProjectType::ptQuelto3DComplete);
  test::SetGeometryBounds(*project.GetDataModel());
  test::TEntityDescriptionFolder folder;
  TModel entities(project.GetDataModel(), folder.ProjectDir());
  project.SetModel(&entities);
  auto view = TVisualizationData::Create<TVisualizationDataForces>(&project, nullptr, nullptr);
  EXPECT_TRUE(dynamic_cast<TVisualizationForces3D*>(view->Visualization()));
  view->VisibleSelectionChanged();
  // The whole box is the body: its outside faces, six-node triangles.
  const TSFSideList& sides = view->ForceData().SideStructure().SideList();
  ASSERT_GT(sides.Count(), 0);
  EXPECT_EQ(sides.Items(0)->NodeCount(), 6);
  EXPECT_EQ(view->Clone()->ClassName(), "TVisualizationDataForces");
}

}  // namespace forces_view_data_test
}  // namespace qvx
