/*
 * Checks how a running calculation is followed: a log, project information and intermediate
 * results are written to a temporary folder, and the loader must then list the one phase being
 * calculated, or nothing. The intermediate results give the phase number, the project information
 * its name and the log its steps, so the phase is listed only when all three are there and agree.
 * Writer and reader work on the same project file, so a test can rewrite the log and load again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoaderFromLog.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_loader_from_log_test {

using test::TVPIPhaseSpec;

class PhaseLoaderFromLogTest : public ::testing::Test {
protected:
  // Three phases, the second (number 1) starting from the first.
  void WriteProject() {
    FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Excavation [Dig]", 2, 9}, {2, 1, "Fill", 10, 12}});
  }
  // The list is not emptied here, so a test that loads twice clears it in between.
  bool Load() {
    TPhaseLoader_FromLog loader(&FDir);
    return loader.PopulatePhases(FPhases);
  }

  // Members are built in this order and each of the next two needs the one before it: the project
  // lies in the folder, and the directory takes the project's file name.
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  TPhaseDataList FPhases;
};

TEST_F(PhaseLoaderFromLogTest, ListsOnlyThePhaseBeingCalculatedWithTheLoggedSteps) {
  WriteProject();
  test::WriteIntermediateResultsPhase(FProject, 1);
  test::WriteCalculationLog(FProject.DataFile(".log"), 4);
  FProject.WriteStepFile(4);
  ASSERT_TRUE(Load());
  ASSERT_EQ(FPhases.Count(), 1);
  const TPhaseData& phase = *FPhases[0];
  EXPECT_EQ(phase.PhaseNr(), 1);
  EXPECT_EQ(phase.Name(), "Dig");
  // The range 1 to 4 comes from the log; the project information says 2 to 9 for this phase.
  EXPECT_EQ(phase.FirstStepNr(), 1);
  EXPECT_EQ(phase.LastStepNr(), 4);
  EXPECT_TRUE(phase.HasResults());
  // No start phase, although the project information names one.
  EXPECT_EQ(phase.Parameters().StartPhaseNr, -1);

  // The kernel goes on: the next call reads the log again.
  test::WriteCalculationLog(FProject.DataFile(".log"), 6);
  FPhases.Clear();
  ASSERT_TRUE(Load());
  EXPECT_EQ(FPhases[0]->LastStepNr(), 6);
  // The step file of the last logged step is not written yet.
  EXPECT_FALSE(FPhases[0]->HasResults());
}

TEST_F(PhaseLoaderFromLogTest, ALogWithoutStepsCountGivesAnEmptyStepRange) {
  WriteProject();
  test::WriteIntermediateResultsPhase(FProject, 2);
  test::WriteCalculationLogWithoutStepsCount(FProject.DataFile(".log"), 3);
  ASSERT_TRUE(Load());
  ASSERT_EQ(FPhases.Count(), 1);
  EXPECT_EQ(FPhases[0]->PhaseNr(), 2);
  EXPECT_EQ(FPhases[0]->FirstStepNr(), 1);
  // With first step 1 and last step 0 the range holds no step, so there can be no results either.
  EXPECT_EQ(FPhases[0]->LastStepNr(), 0);
  EXPECT_FALSE(FPhases[0]->HasResults());
}

TEST_F(PhaseLoaderFromLogTest, WithoutLogInformationOrCalculatedPhaseNothingIsListed) {
  struct Case {
    const char* Name;
    std::function<void(const test::TProjectFolder&)> Write;
  };
  const auto log = [](const test::TProjectFolder& p) { test::WriteCalculationLog(p.DataFile(".log"), 2); };
  const auto vpi = [](const test::TProjectFolder& p) { p.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}}); };
  const Case cases[] = {
      {"no log",
       [&](const test::TProjectFolder& p) {
         vpi(p);
         test::WriteIntermediateResultsPhase(p, 1);
       }},
      {"no project information",
       [&](const test::TProjectFolder& p) {
         log(p);
         test::WriteIntermediateResultsPhase(p, 1);
       }},
      {"no intermediate results",
       [&](const test::TProjectFolder& p) {
         log(p);
         vpi(p);
       }},
      {"phase not in the project information",
       [&](const test::TProjectFolder& p) {
         log(p);
         vpi(p);
         test::WriteIntermediateResultsPhase(p, 7);
       }},
  };
  // Each case gets a fresh folder, so a file left by one case cannot supply what the next one
  // leaves out.
  for (const Case& c : cases) {
    test::ScopedTempFolder folder;
    test::TProjectFolder project(folder.Folder(), "dam");
    c.Write(project);
    TProjectDir dir(project.ProjectFile(), "", omNormal);
    TPhaseDataList phases;
    TPhaseLoader_FromLog loader(&dir);
    EXPECT_FALSE(loader.PopulatePhases(phases)) << c.Name;
    EXPECT_EQ(phases.Count(), 0) << c.Name;
  }
}

}  // namespace phase_loader_from_log_test
}  // namespace qvx
