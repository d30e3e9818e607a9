#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/DataForCurvesPreCalc.h"
#include "loaders/resultfiles/CXXLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "tests/support/FakeDataForCurvesPreCalc.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace project_manager_calc_info_test {

using test::TProjectFolder;
using test::TTestProjectManager;

// A 3D database project of two phases (steps 1 and 2, 3) open on step 1, with the data loader's fakes.
class ProjectManagerCalcInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}});
    test::TPhaseDatabasePlan plan;
    plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
    test::WritePhaseDatabase(FProject.DataFile(".db"), plan);
    test::WriteMaterialFileOf(FProject, ".mx1", {"Sand"});
    // A 3D project reads its general, mesh and step block files besides the database (the fakes read nothing).
    for (const char* extension : {".zin", ".zms", ".l01", ".003"}) test::WriteEmptyBlockFile(FProject, extension);
    FFacade = test::OpenDatabaseReadOnly(FProject.DataFile(".db"));
    FManager =
        std::make_unique<TTestProjectManager>(FProject.ProjectFile(), TCallType::cltCalculationResults, FFacade.get());
    ASSERT_TRUE(FManager->ReadProjectFile());
    FManager->MoveTo(1, 0);
  }

  test::ScopedToggles FToggles;
  test::ScopedPrompts FPrompts;
  test::ScopedDataLoaderFakes FFakes;
  test::ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  std::unique_ptr<TProjectDBFacade> FFacade;
  std::unique_ptr<TTestProjectManager> FManager;
};

TEST_F(ProjectManagerCalcInfoTest, AnotherStepsValuesComeFromATemporaryModelAndAreNamedForTheStep) {
  QvxPtr<TCalcInfo> info;
  QvxPtr<TReached> reached;
  FManager->CreateCalculationInfoAndReachedNDM(3, 1, info, reached);
  ASSERT_TRUE(info);
  ASSERT_TRUE(reached);
  // The fake database loader gives the step number as time increment.
  EXPECT_EQ(info->MTime(), 3.0);
  EXPECT_EQ(info->Reached(), reached.get());
  EXPECT_EQ(info->Name(), "InputSettings_3");
  EXPECT_EQ(reached->Name(), "Reached_3");
  EXPECT_EQ(reached->ObjectManager(), &FManager->ObjectManagerOfProject());
  // The open model keeps its step and its own values.
  EXPECT_EQ(FManager->DataModel()->StepNr(), 1);
  EXPECT_NE(FManager->DataModel()->CalcInfo()->MTime(), 3.0);
  EXPECT_TRUE(FFakes.Script.Called("NDM.LoadCalculationInfo 3"));
}

TEST_F(ProjectManagerCalcInfoTest, WithoutStepFileOrCurveFileTheFileRouteGivesNothing) {
  QvxPtr<TCalcInfo> info;
  QvxPtr<TReached> reached;
  FManager->CreateCalculationInfoAndReached(2, 1, info, reached);
  EXPECT_FALSE(info);
  EXPECT_FALSE(reached);
}

// The phase's curve file gives only reached values; the entries count back from the end of the phase.
TEST_F(ProjectManagerCalcInfoTest, WithoutStepFileTheReachedValuesComeFromThePhasesCurveFile) {
  test::ScopedDataForCurvesPreCalc curves;
  std::filesystem::remove(FProject.DataFile(".003"));
  test::TCurveStepFileContents contents;
  for (const std::int32_t step : {2, 3})
    contents.Steps.push_back(test::CurveStepOf(*FManager->DataModel(), {}, {}, step, 1, true, false));
  test::WriteCurveStepFile(FManager->ProjectDir()->GetCNN(1), contents, test::TCurveFileArrangement::cfaPhase);
  // What the loader itself reads of the phase: the expected values.
  test::TFakeDataForCurvesPreCalc expected(*FManager->DataModel());
  ASSERT_TRUE(TCXXLoader(FManager->DataModel(), FManager->ProjectDir()).LoadPhase(1, 0, 2, expected));
  ASSERT_EQ(expected.NumSteps(), 2);

  for (const std::int32_t step : {2, 3}) {
    SCOPED_TRACE(step);
    QvxPtr<TCalcInfo> info;
    QvxPtr<TReached> reached;
    FManager->CreateCalculationInfoAndReached(step, 1, info, reached);
    EXPECT_FALSE(info);
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->Name(), Format("Reached_%d", {step}));
    const TStepData& entry = expected.StepRecords[static_cast<std::size_t>(step - 2)];
    EXPECT_FALSE(std::isnan(entry.ProjectData[16]));
    EXPECT_EQ(reached->SumMStage(), entry.ProjectData[16]);
    EXPECT_EQ(reached->SumMTime(), entry.ProjectData[2]);
    EXPECT_EQ(reached->GlobalError(), entry.ProjectData[26]);
  }
  EXPECT_EQ(curves.Made.size(), 2u);
}

// A phase's curve file whose last step holds a value no calculation writes: the load ends there (and says so), the
// step before keeps the reached values read of it, and the refused step has none (they were its start values and
// NaN, shown as the step's).
TEST_F(ProjectManagerCalcInfoTest, AStepTheCurveFileCannotGiveHasNoReachedValuesAndTheStepsBeforeItKeepTheirs) {
  test::ScopedDataForCurvesPreCalc curves;
  std::filesystem::remove(FProject.DataFile(".003"));
  test::TCurveStepFileContents contents;
  for (const std::int32_t step : {2, 3})
    contents.Steps.push_back(test::CurveStepOf(*FManager->DataModel(), {}, {}, step, 1, true, false));
  (*contents.Steps[1].Multipliers)[0] = std::numeric_limits<double>::infinity();
  test::WriteCurveStepFile(FManager->ProjectDir()->GetCNN(1), contents, test::TCurveFileArrangement::cfaPhase);
  QvxPtr<TCalcInfo> info;
  QvxPtr<TReached> reached;
  FManager->CreateCalculationInfoAndReached(3, 1, info, reached);
  EXPECT_FALSE(info);
  EXPECT_FALSE(reached);
  ASSERT_FALSE(FPrompts.Service().Requests().empty());
  EXPECT_NE(FPrompts.Service().Requests()[0].Text.find("Could not read step 3 of"), std::string::npos)
      << FPrompts.Service().Requests()[0].Text;
  FManager->CreateCalculationInfoAndReached(2, 1, info, reached);
  ASSERT_TRUE(reached);
  EXPECT_FALSE(std::isnan(reached->SumMStage()));
  // What a curve file does not hold is none, not a start value nor 0.
  for (const double none :
       {reached->MSf(), reached->MStage(), reached->MArea(), reached->ExtraPol(), reached->PseudoStaticAccelerationX(),
        reached->PseudoStaticAccelerationY(), reached->PseudoStaticAccelerationZ()})
    EXPECT_TRUE(std::isnan(none)) << none;
}

TEST(DataForCurvesPreCalcTest, WithoutARegisteredFactoryThereIsNoCurveData) {
  const TDataForCurvesPreCalcFactory saved = SetDataForCurvesPreCalcFactory(nullptr);
  auto model = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
  test::ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 1}});
  TTestProjectManager manager(project.ProjectFile(), TCallType::cltCalculationResults);
  EXPECT_EQ(CreateDataForCurvesPreCalc(manager, *model), nullptr);
  SetDataForCurvesPreCalcFactory(saved);
}

}  // namespace project_manager_calc_info_test
}  // namespace qvx
