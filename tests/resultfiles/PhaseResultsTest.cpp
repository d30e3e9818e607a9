/*
 * Checks how phase results and step results are indexed from a phase list. Each test builds a
 * TPhaseResults over phases made by Fill and compares its phase and step keys with what is
 * expected. Which steps are indexed depends on the route: existing step files, the full step range
 * of each phase, or the steps of a project database. Phases without results keep a phase result
 * but contribute no steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/CalcInfo.h"
#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_results_test {

using test::MessageOf;

// Step numbers left at -1 mean that the row sets no range, and the calculation type defaults to
// 301, so the tests that check types use other numbers.
struct TPhaseRow {
  std::int32_t Number;
  std::int32_t First = -1;
  std::int32_t Last = -1;
  bool HasResults = false;
  TCalcTypeCode CalcType = 301;
};

void Fill(TPhaseDataList& AList, std::initializer_list<TPhaseRow> ARows) {
  for (const TPhaseRow& row : ARows) {
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(row.Number);
    phase->SetFirstStepNr(row.First);
    phase->SetLastStepNr(row.Last);
    phase->SetHasResults(row.HasResults);
    phase->Parameters().CalcType = row.CalcType;
    phase->ParameterStrings().Desc = "Phase " + std::to_string(row.Number);
    AList.Add(phase);
  }
}

// A plain vector makes EXPECT_EQ compare order as well as content.
std::vector<std::int32_t> Keys(const TQvxIntegerList& AList) { return AList.ToArray(); }

// Phases 3 (preview only), 7 with steps 4 to 6 (no file for step 5), 9 with step 7.
class PhaseResultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fill(FPhases, {{3, 1, 3, false}, {7, 4, 6, true, 303}, {9, 7, 7, true, 4}});
    // Files exist for steps 1 to 3 too, so their absence from the index is due to phase 3 having
    // no results, not to missing files.
    for (const std::int32_t step : {1, 2, 3, 4, 6, 7}) FProject.WriteStepFile(step);
  }

  // The order of these members matters: the project is created inside the folder, and the
  // directory is opened from the project's file.
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  TPhaseDataList FPhases;
};

TEST_F(PhaseResultsTest, StepsWithoutStepFileHaveNoStepResult) {
  TPhaseResults results(&FPhases, &FDir, false);
  EXPECT_EQ(Keys(results.Phases()), (std::vector<std::int32_t>{3, 7, 9}));
  EXPECT_EQ(Keys(results.Steps()), (std::vector<std::int32_t>{4, 6, 7}));
  EXPECT_EQ(results.GetStepResults(5), nullptr);

  TPhaseResult* dig = results.GetPhaseResult(7);
  ASSERT_NE(dig, nullptr);
  EXPECT_EQ(dig->Description(), "Phase 7");
  EXPECT_EQ(Keys(dig->Steps()), (std::vector<std::int32_t>{4, 6}));
  // The phase's step number is that of its last step, so of steps 4 and 6 only 6 counts as the
  // phase step.
  EXPECT_EQ(dig->StepNr(), 6);
  EXPECT_EQ(dig->LastStep(), results.GetStepResults(6));
  EXPECT_FALSE(results.GetStepResults(4)->IsPhaseStep());
  EXPECT_TRUE(results.GetStepResults(6)->IsPhaseStep());
  // Phase numbers are the phases' own, not positions.
  EXPECT_EQ(results.GetStepResults(4)->PhaseNr(), 7);
  EXPECT_EQ(results.GetStepResults(7)->PhaseNr(), 9);
  EXPECT_EQ(results.Step(), results.GetStepResults(7));

  // A phase with preview data only: a phase result without steps, whose last step is the list's error.
  TPhaseResult* preview = results.GetPhaseResult(3);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Steps().Count(), 0);
  // With no steps the last index is 0 - 1 = -1, which the list rejects.
  EXPECT_EQ(MessageOf([&] { (void)preview->LastStep(); }), "List index out of bounds (-1)");
  // Step 4 exists but phase 4 does not, so the two kinds of number must not be mixed.
  EXPECT_EQ(results.GetPhaseResult(4), nullptr);
}

TEST_F(PhaseResultsTest, TheNewKernelRouteIndexesEveryStepOfTheRange) {
  TPhaseResults results(&FPhases, &FDir, true);
  // Step 5 is indexed although it has no file; steps 1 to 3 are still left out.
  EXPECT_EQ(Keys(results.Steps()), (std::vector<std::int32_t>{4, 5, 6, 7}));
  EXPECT_TRUE(results.GetStepResults(6)->IsPhaseStep());
}

TEST_F(PhaseResultsTest, WithoutStepsThereIsNoLastStep) {
  TPhaseDataList none;
  // Step 1 has a file, but its phase has no results.
  Fill(none, {{0, 1, 1, false}});
  TPhaseResults results(&none, &FDir, false);
  EXPECT_EQ(results.Step(), nullptr);
  EXPECT_EQ(results.Steps().Count(), 0);
}

TEST_F(PhaseResultsTest, FixCalcInfoGivesEachStepItsPhasesCalculationType) {
  TPhaseResults results(&FPhases, &FDir, false);
  // Each step result owns reached values that its calculation information refers to.
  TStepResult* step = results.GetStepResults(4);
  EXPECT_EQ(step->CalcInfo()->Reached(), step->Reached());
  results.FixCalcInfo();
  EXPECT_EQ(results.GetStepResults(4)->CalcInfo()->CalculationTypeFromPhase(), 303);
  EXPECT_EQ(results.GetStepResults(6)->CalcInfo()->CalculationTypeFromPhase(), 303);
  EXPECT_EQ(results.GetStepResults(7)->CalcInfo()->CalculationTypeFromPhase(), 4);
}

TEST_F(PhaseResultsTest, OnTheDatabaseRouteTheDatabasesStepsAreIndexed) {
  test::TPhaseDatabasePlan plan;
  // The last numbers are step counts: 1, 3 and 2 give steps 0, then 1 to 3, then 4 and 5.
  plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 3}, {2, 1, "Fill", 2}};
  test::WritePhaseDatabase(FFolder.Path("steps.db"), plan);
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("steps.db"));
  // The database numbers its steps 0 to 5 through the phases; no step file is there. The middle
  // phase claims a step too many, the last one has no results.
  TPhaseDataList phases;
  Fill(phases, {{0, 0, 0, true}, {1, 1, 4, true}, {2, 4, 5, false}});
  TPhaseResults results(&phases, &FDir, false, facade.get());
  // Phase 1 claims steps 1 to 4, but step 4 belongs to phase 2 in the database, so its range ends
  // at 3, which then becomes the phase step.
  EXPECT_EQ(Keys(results.Steps()), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(results.GetStepResults(3)->PhaseNr(), 1);
  EXPECT_TRUE(results.GetStepResults(3)->IsPhaseStep());
  TProjectDBFacade unconnected;
  // A facade that was never opened yields no steps, and the fixture's step files are not used in
  // its place.
  EXPECT_EQ(TPhaseResults(&phases, &FDir, false, &unconnected).Steps().Count(), 0);
}

}  // namespace phase_results_test
}  // namespace qvx
