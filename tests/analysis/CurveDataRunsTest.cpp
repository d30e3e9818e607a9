// Runs of step records of one phase that a later run of the same phase supersedes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "features/curves/ProjectDataForCurves.h"
#include "tests/support/CurveDataFixtures.h"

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

}  // namespace project_data_for_curves_test
}  // namespace qvx
