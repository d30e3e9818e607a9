#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeVistarServices.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ScopedVistarLibrary.h"

namespace qvx {
namespace vistar_project_manager_tessik_test {

using enum TCallType;

// A step data loader that only takes the step: the kernel's route is the manager's here.
class TStepOnlyLoader : public TDataLoader {
public:
  TStepOnlyLoader(TDataModel* ADataModel, TProjectDir* AProjectDir)
      : TDataLoader(ADataModel, AProjectDir, nullptr, false) {}
  std::string ClassName() const override { return "TStepOnlyLoader"; }

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t) override {
    DataModel()->SetStepNr(AStepNr);
    return true;
  }
  bool DoReload(std::int32_t AStepNr, std::int32_t) override {
    DataModel()->SetStepNr(AStepNr);
    return true;
  }
};

class TStepOnlyProjectManager : public TVistarProjectManager {
public:
  explicit TStepOnlyProjectManager(const std::string& AProjectFileName)
      : TVistarProjectManager(nullptr, "tester", AProjectFileName, cltCalculationResults, TOpenMode::smStandalone,
                              TNodeSelectionMode::nsmNone) {}

protected:
  std::unique_ptr<TDataLoader> CreateDataLoader() override {
    return std::make_unique<TStepOnlyLoader>(DataModel(), ProjectDir());
  }
};

class VistarProjectManagerTessikTest : public ::testing::Test {
protected:
  void SetUp() override {
    FProject = std::make_unique<test::TProjectFolder>(FFolder.Folder(), "kernel3d", ptQuelto3DComplete);
    FProject->WriteVPI({{0, -1, "Initial [InitialPhase]", 1, 2}, {1, 0, "Dig [Excavation]", 3, 4}});
    for (const int step : {1, 2, 3, 4}) FProject->WriteStepFile(step);
  }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedVistarServices FServices;
  test::ScopedDataLoaderFakes FFakes;
  test::ScopedVistarLibrary FVistar;
  test::ScopedTempFolder FFolder;
  std::unique_ptr<test::TProjectFolder> FProject;
};

TEST_F(VistarProjectManagerTessikTest, LoadingAndStepChangesTakeTheKernelsMeshAndResults) {
  FToggles.CreateToggleFile("VISTAR_TESSIK");
  const std::string dat = FProject->WriteDataFile(".dat", "kernel");
  FVistar.AddMesh(dat);
  auto& project = FVistar.AddProject(dat);
  project.ResultSteps = {{2, 12}, {4, 14}};
  auto& results = FVistar.AddResults(dat);
  IResults::TStepInfo info{};
  info[0] = 0.5;
  results.StepInfo[2] = info;
  info[0] = 0.75;
  results.StepInfo[4] = info;

  TStepOnlyProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(2));
  TDataModel& model = *manager.DataModel();
  EXPECT_EQ(manager.TessikMeshAndResultsFile(), dat);
  EXPECT_TRUE(model.IsTessik());
  ASSERT_NE(model.ResultData()->TessikResults(), nullptr);
  auto call = FVistar.Library().LastCall();
  EXPECT_EQ(call.Function, "CreateResults");
  EXPECT_EQ(call.Index, 12u);  // the kernel's own step of step 2
  EXPECT_EQ(call.Value, 1);    // a 3D model
  EXPECT_EQ(model.CalcInfo()->FacPre(), 0.5);

  ASSERT_EQ(manager.SetStepNr(4), ceNone);
  call = FVistar.Library().LastCall();
  EXPECT_EQ(call.Function, "CreateResults");
  EXPECT_EQ(call.Index, 14u);
  EXPECT_EQ(model.CalcInfo()->FacPre(), 0.75);
}

TEST_F(VistarProjectManagerTessikTest, WithoutTheToggleTheKernelIsNeverAsked) {
  FProject->WriteDataFile(".dat", "kernel");
  TStepOnlyProjectManager manager(FProject->ProjectFile());
  ASSERT_TRUE(manager.InitializeProject(2));
  EXPECT_EQ(manager.TessikMeshAndResultsFile(), "");
  EXPECT_FALSE(manager.DataModel()->IsTessik());
  EXPECT_EQ(FVistar.Library().CallCount(), 0);
}

}  // namespace vistar_project_manager_tessik_test
}  // namespace qvx
