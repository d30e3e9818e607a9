#include <gtest/gtest.h>

#include <cmath>

#include "model/CalcInfo.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMStepCalculationInfo.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_step_calculation_info_test {

using namespace TProjectDB;

// The project's number of step AIndex (from 0) of the phase numbered APhase, as the facade numbers steps.
std::int32_t StepNumber(TProjectDBFacade& AFacade, std::int32_t APhase, std::size_t AIndex) {
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AFacade.GetProject()))
    if (phase->Number() == APhase) {
      TFMOStep* step = AFacade.EnumerateStepsOfPhase(phase).ToArray().at(AIndex);
      EXPECT_EQ(AFacade.GetStep(AFacade.GetProject(), step->GlobalNumber()), step);
      return step->GlobalNumber();
    }
  throw std::runtime_error("no such phase");
}

double Iteration(const TCalcInfo& AInfo, int ARecord, int APosition) {
  return GetIterInfoValue(*AInfo.IterInfo().Items(ARecord), APosition - 1);
}

class NDMStepCalculationInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    FReached = TReached::Create(nullptr);
    FCalcInfo = TCalcInfo::CreateWithReached(nullptr, FReached.get());
    // What the targets held before: kept where the step has no value.
    FReached->SetForceX(7);
    FReached->SetForceY(7);
    FReached->SetForceZ(7);
    FReached->SetPseudoStaticAccelerationZ(7);
    FReached->SetGlobalError(7);
  }

  test::ScopedTempFolder FFolder;
  QvxPtr<TReached> FReached;
  QvxPtr<TCalcInfo> FCalcInfo;
};

TEST_F(NDMStepCalculationInfoTest, GlobalResultsOfAStepFillTheInformationAnIterationRecordAndTheReachedValues) {
  test::WriteTriangleStripProject(FFolder.Path("strip.db"));
  auto facade = test::OpenDatabaseReadOnly(FFolder.Path("strip.db"));
  TNDMStepCalculationInfo::LoadCalculationInfo(*facade, StepNumber(*facade, 0, 0), *FCalcInfo, *FReached);

  EXPECT_DOUBLE_EQ(FCalcInfo->MTime(), 0.1);
  EXPECT_TRUE(std::isnan(FCalcInfo->MDynTime()));
  EXPECT_TRUE(FCalcInfo->Is64Bits());
  ASSERT_EQ(FCalcInfo->IterInfo().Count(), 1);
  // The residual error (0.01, 0.005, 0.001): its first value for the record, its last as the global error.
  EXPECT_DOUBLE_EQ(Iteration(*FCalcInfo, 0, 1), 0.01);
  EXPECT_DOUBLE_EQ(FReached->GlobalError(), 0.001);
  EXPECT_TRUE(std::isnan(Iteration(*FCalcInfo, 0, 2)));
  EXPECT_EQ(Iteration(*FCalcInfo, 0, 4), 0.0);
  // A plane reaction force sets two components (a stored 0 among them), the third is none, not the value before;
  // the acceleration is stored as singles.
  EXPECT_EQ(FReached->ForceX(), 0.0);
  EXPECT_EQ(FReached->ForceY(), -100.0);
  EXPECT_TRUE(std::isnan(FReached->ForceZ()));
  EXPECT_EQ(FReached->PseudoStaticAccelerationX(), 1.5);
  EXPECT_EQ(FReached->PseudoStaticAccelerationY(), 2.25);
  EXPECT_TRUE(std::isnan(FReached->PseudoStaticAccelerationZ()));
  // The database stores no pre-factor of the area multiplier.
  EXPECT_TRUE(std::isnan(FCalcInfo->FacPre()));
  EXPECT_EQ(FReached->RelStiff(), 0.75);
  EXPECT_DOUBLE_EQ(FReached->SumMTime(), 0.1);
  EXPECT_EQ(FReached->SumMWeight(), 1.0);
  EXPECT_EQ(FReached->SumMStage(), 1.0);
  EXPECT_TRUE(std::isnan(FReached->PPMax()));
  EXPECT_TRUE(std::isnan(FReached->ExtraPol()));

  // Another step of the project (the writer's third): its own values; the list gains a second record.
  TNDMStepCalculationInfo::LoadCalculationInfo(*facade, StepNumber(*facade, 3, 1), *FCalcInfo, *FReached);
  EXPECT_EQ(FCalcInfo->IterInfo().Count(), 2);
  EXPECT_DOUBLE_EQ(FReached->SumMTime(), 0.3);
  EXPECT_EQ(FReached->ForceY(), -300.0);
  EXPECT_TRUE(std::isnan(FReached->RelStiff()));
}

// Every value the step does not store is none, the forces, accelerations and global error too (not the values the
// objects held before).
TEST_F(NDMStepCalculationInfoTest, AStepWithoutGlobalResultsGivesNaNForEveryValue) {
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial phase", 2}};
  test::WritePhaseDatabase(FFolder.Path("phases.db"), plan);
  auto facade = test::OpenDatabaseReadOnly(FFolder.Path("phases.db"));
  TNDMStepCalculationInfo::LoadCalculationInfo(*facade, StepNumber(*facade, 0, 1), *FCalcInfo, *FReached);

  for (const double value : {FCalcInfo->MTime(),
                             FCalcInfo->MDynTime(),
                             FReached->MStage(),
                             FReached->MSf(),
                             FReached->PPMax(),
                             FReached->RelStiff(),
                             FReached->SumMTime(),
                             FReached->SumMWeight(),
                             FReached->SumMDynTime(),
                             FReached->SumMArea(),
                             FReached->SumMSf(),
                             FReached->SumMStage(),
                             FReached->MArea(),
                             FReached->ExtraPol(),
                             FReached->ForceX(),
                             FReached->ForceY(),
                             FReached->ForceZ(),
                             FReached->PseudoStaticAccelerationX(),
                             FReached->PseudoStaticAccelerationY(),
                             FReached->PseudoStaticAccelerationZ(),
                             FReached->GlobalError(),
                             FCalcInfo->FacPre()})
    EXPECT_TRUE(std::isnan(value));
  EXPECT_TRUE(FCalcInfo->Is64Bits());
  ASSERT_EQ(FCalcInfo->IterInfo().Count(), 1);
  for (int position = 1; position <= IterInfoValueCount; ++position) {
    const bool filled = position != 4 && position != 5 && position != 12 && position != 13;
    EXPECT_EQ(std::isnan(Iteration(*FCalcInfo, 0, position)), filled) << position;
  }

  // A step the project does not have changes nothing.
  TNDMStepCalculationInfo::LoadCalculationInfo(*facade, 99, *FCalcInfo, *FReached);
  EXPECT_EQ(FCalcInfo->IterInfo().Count(), 1);
}

TEST_F(NDMStepCalculationInfoTest, MeshlessValuesAreWidenedFromSinglesAndEmptyWithoutTheResult) {
  test::WriteTriangleStripProject(FFolder.Path("strip.db"));
  auto facade = test::OpenDatabaseReadOnly(FFolder.Path("strip.db"));
  TFMOStep* step = facade->GetStep(facade->GetProject(), StepNumber(*facade, 0, 0));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(TNDMStepCalculationInfo::GetMeshlessResultValues(*facade, step, rvPseudoAcceleration),
            (std::vector<double>{1.5, 2.25}));
  EXPECT_EQ(TNDMStepCalculationInfo::GetMeshlessResultValues(*facade, step, rvGlobalResidualError),
            (std::vector<double>{0.01, 0.005, 0.001}));
  EXPECT_TRUE(TNDMStepCalculationInfo::GetMeshlessResultValues(*facade, step, rvDynamicTime).empty());
}

}  // namespace ndm_step_calculation_info_test
}  // namespace qvx
