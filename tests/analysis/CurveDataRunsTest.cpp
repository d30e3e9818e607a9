// Runs of step records of one phase that a later run of the same phase
// supersedes; the step records and multipliers of the canonical strip's
// database, which resets displacements in its root phase.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "features/curves/ProjectDataForCurves.h"
#include "model/datamodel/NodeStressPoints.h"
#include "projectdb/FMOStep.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace project_data_for_curves_test {

using namespace qvx::test;

TEST(CurveDataRuns, ARunSupersededByALaterRunOfItsPhaseIsInvalid) {
  struct TCase {
    std::vector<std::int32_t> Phases;
    std::vector<bool> Valid;
  };
  const TCase cases[] = {
      {{2, 2, 3, 3, 2, 2}, {false, false, true, true, true, true}},
      {{0, 1, 1, 2}, {true, true, true, true}},
      {{1, 2, 1, 2, 1}, {false, false, false, true, true}},
      {{}, {}},
  };
  for (const TCase& c : cases) {
    std::vector<TStepData> steps;
    for (const std::int32_t phase : c.Phases) steps.push_back(StepRecord(phase, 0, -1));
    InvalidateSupersededRuns(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].ValidData, c.Valid[i]) << i;
  }
}

TEST(CurveDataFromDatabase, RecordsPerStepWithTheFirstStepsMultipliersAndThePhasesFlags) {
  TDatabaseRoute strip(TriangleStripDatabase(), ptQuelto2DX);
  TProjectDBFacade_Abstract& facade = strip.Project().Facade;
  TDataModel& model = strip.Model();
  TCurvesData values;
  const TNodeStressPointList none(&model.Nodes(), &model.StressPoints(), &model.StructureList());
  const std::vector<TStepData> records =
      LoadStepDataFromNDMDatabase(values, model, facade, none, TCurvePointCalcOrigin::cpcoPreCalc);
  // The steps of the main phases: the preview and initial-condition phases' steps are not among them.
  ASSERT_EQ(records.size(), strip.Written().Steps.size() - 2);
  std::int32_t previousPhase = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TStepData& record = records[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(record.ValidData);
    EXPECT_EQ(record.PrevStepNr, -1);
    EXPECT_EQ(record.ProjectData[ProjectDataStep], record.GlobalStepNr);
    // Only the root phase resets displacements; no phase is dynamic.
    EXPECT_EQ(record.IsResetDisplacementsToZero, record.PhaseNumber == 0);
    EXPECT_FALSE(record.IsDynamic);
    const bool first = record.PhaseNumber != previousPhase;
    previousPhase = record.PhaseNumber;
    EXPECT_EQ(std::isnan(record.ProjectData[16]), !first);
    if (first) {
      // Two reaction components: F_X and F_Y, no F_Z; the global error is the last component.
      // The writer's step n holds the time 0.1 n, the reaction -100 n along y and, in step 1 only, a CSP.
      const double n = record.ProjectData[2] / 0.1;
      EXPECT_DOUBLE_EQ(record.ProjectData[5], 0.0);
      EXPECT_NEAR(record.ProjectData[6], -100.0 * n, 1e-9);
      EXPECT_TRUE(std::isnan(record.ProjectData[7]));
      EXPECT_DOUBLE_EQ(record.ProjectData[26], 0.001);
      EXPECT_EQ(std::isnan(record.ProjectData[25]), std::fabs(n - 1.0) > 1e-9);
    }
  }
  TFMOStep* step = facade.GetStep(facade.GetProject(), strip.StepNumber(1));
  ASSERT_NE(step, nullptr);
  EXPECT_DOUBLE_EQ(ReadMultiplier(facade, step, 11), 1.0);
  EXPECT_TRUE(std::isnan(ReadMultiplier(facade, step, 3)));
  EXPECT_EQ(MessageOf([&] { ReadMultiplier(facade, step, 1); }), "Unsupported multiplier: 1");
}

}  // namespace project_data_for_curves_test
}  // namespace qvx
