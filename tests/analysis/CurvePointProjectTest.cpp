// The project manager with the curves' own curve point collection, over the
// triangle strip opened for the selection of pre-calc points: the selection's
// points become curve points, saving writes them to the CPS file, and a project
// opened again reads them from it (through the curves manager's report) with
// their names, without doubling them when the selection follows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/CurvePointFiles.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/ResultTypes.h"
#include "features/curves/VistarCurvesServices.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/ProjMgrInit.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeVistarScripting.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace curve_point_project_test {

class CurvePointProjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The project manager's unit (the loaders of the project's files) is above
    // what the views start.
    initializeProjMgr();
    auto strip = test::CreateDataModel();
    test::BuildTriangleStripModel(*strip);
    test::WriteMeshProject2D(FProject, test::MeshFileOf(*strip));
    test::WriteMaterialFileOf(FProject, ".qvxml", {"Sand", "Clay"});
    FProject.WriteVPI({{0, -1, "Initial phase [InitialPhase]", 0, 0}});
    // The curves' own collection; a curves manager that reports what the CPS
    // file holds, as the curves' pre-calc loader does, and keeps the selection lists.
    FPreviousServices = SetVistarCurvesServices(std::make_shared<TVistarCurvesServices>());
    FPreviousMaker = SetCurvesManagerMaker([this](TVistarProjectManager& AManager, TCurvePointCreatedProc AReport) {
      auto curves = std::make_unique<test::TFakeCurvesManager>(AManager.DataModel());
      ReadCurvePointsFromCPS(
          curves->PreCalc, FCpsFile, *AManager.DataModel(),
          [&](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
              const std::string& AName,
              const std::string& AGUID) { AReport(APoint, AOrigin, AIdentification, AName, AGUID); });
      for (const std::int32_t id : FSelectOnOpen)
        curves->PreCalc.AddIfNotExists(TPointVariant(AManager.DataModel()->Nodes()[id - 1]));
      FCurves = curves.get();
      return std::unique_ptr<TCurvesManager_Virtual>(std::move(curves));
    });
  }
  void TearDown() override {
    SetCurvesManagerMaker(std::move(FPreviousMaker));
    SetVistarCurvesServices(std::move(FPreviousServices));
    finalizeProjMgr();
  }
  std::unique_ptr<TVistarProjectManager> Open() {
    auto manager =
        std::make_unique<TVistarProjectManager>(nullptr, "tester", FProject.ProjectFile(), TCallType::cltGeneratedMesh,
                                                TOpenMode::smStandalone, TNodeSelectionMode::nsmPreCalc);
    if (!manager->InitializeProject(-1)) {
      std::string shown;
      for (const auto& request : FPrompts.Service().Requests()) shown += request.Text + " | ";
      ADD_FAILURE() << manager->DataLoader()->LoadProblems() << shown;
    }
    FCpsFile = manager->ProjectDir()->CPS();
    // The views put the selection into the project's node selection mode.
    if (TSelectionManager* selection = manager->SelectionManager()) {
      selection->SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
      selection->OnSelectionChanged().Notify();
    }
    return manager;
  }
  static std::vector<std::string> PreCalcNodes(TVistarProjectManager& AManager) {
    auto* points = dynamic_cast<TCurvePoints*>(AManager.CurvePoints());
    std::vector<std::string> names;
    if (!points) return names;
    TCurvePointList& list = points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPreCalc);
    for (int i = 0; i < list.Count(); ++i)
      names.push_back(std::to_string(list.GetCurvePoint(i)->Number()) + " " + list.GetItem(i)->Name());
    return names;
  }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedDataLoaderFakes FFakes;
  test::ScopedVistarScripting FScripting;
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  std::shared_ptr<IVistarCurvesServices> FPreviousServices;
  TCurvesManagerMaker FPreviousMaker;
  test::TFakeCurvesManager* FCurves = nullptr;
  std::string FCpsFile = "<none>";
  std::vector<std::int32_t> FSelectOnOpen{1, 3};
};

TEST_F(CurvePointProjectTest, TheSelectedPointsAreSavedToTheCPSFileAndReadBack) {
  auto manager = Open();
  ASSERT_NE(dynamic_cast<TCurvePoints*>(manager->CurvePoints()), nullptr);
  ASSERT_NE(FCurves, nullptr);
  EXPECT_EQ(FCurves->PreCalc.Count(), 2);
  EXPECT_EQ(PreCalcNodes(*manager), (std::vector<std::string>{"1 CN_1", "3 CN_2"}));
  TCurvePoint* second = dynamic_cast<TCurvePoints*>(manager->CurvePoints())
                            ->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPreCalc)
                            .GetCurvePoint(1);
  second->SetName("Top");
  second->SetIdentification("Crest");
  manager->SaveCurvePointsPreCalc();
  manager.reset();

  FSelectOnOpen.clear();  // what the file holds is all the second project has
  auto again = Open();
  EXPECT_EQ(PreCalcNodes(*again), (std::vector<std::string>{"1 CN_1", "3 Top"}));
  EXPECT_EQ(dynamic_cast<TCurvePoints*>(again->CurvePoints())
                ->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPreCalc)
                .GetCurvePoint(1)
                ->Identification(),
            "Crest");
  ASSERT_NE(FCurves, nullptr);
  EXPECT_EQ(FCurves->PreCalc.Count(), 2);
}

TEST_F(CurvePointProjectTest, TheProjectOffersItsResultTypesToTheCommandLanguage) {
  auto manager = Open();
  TResultTypes* tree = nullptr;
  for (TQvxObject* object : manager->InterpreterObjects())
    if (auto* types = dynamic_cast<TResultTypes*>(object)) tree = types;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Name(), "ResultTypes");
  EXPECT_FALSE(tree->Is3D());
  EXPECT_EQ(tree->GetDataModel(), manager->DataModel());
  // The strip is plane: a drain is "Drain", and soil has its node.
  EXPECT_NE(tree->GetIntrinsicPropertyByName("Drain"), nullptr);
  EXPECT_EQ(tree->GetIntrinsicPropertyByName("LineDrain"), nullptr);
  EXPECT_NE(tree->GetSubObjectByIdentifier("Soil"), nullptr);
}

}  // namespace curve_point_project_test
}  // namespace qvx
