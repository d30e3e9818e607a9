/*
 * Checks how a phase list gets its parents and its ordering, and which calculation steps count as
 * existing. The first tests build lists from short rows and look at the links and numbers that the
 * operations write into the phases. The later ones compare lists of phase and step pairs, found by
 * step files in a project folder or by the steps of a project database. On both routes a phase
 * without results contributes no steps, even if its files or database steps are there.
 */
#include <gtest/gtest.h>

#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/PhaseLoader.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_data_list_operations_test {

using test::MessageOf;

// A start of -1 means the phase has no parent, in contrast to a start number that is merely absent
// from the list, which is an error. Tests of parents and ordering leave the step range and the
// results flag at their defaults.
struct TPhaseRow {
  std::int32_t Number;
  std::int32_t Start;
  std::int32_t First = -1;
  std::int32_t Last = -1;
  bool HasResults = false;
};

TPhaseDataList& Fill(TPhaseDataList& AList, std::initializer_list<TPhaseRow> ARows) {
  for (const TPhaseRow& row : ARows) {
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(row.Number);
    phase->Parameters().StartPhaseNr = row.Start;
    phase->SetFirstStepNr(row.First);
    phase->SetLastStepNr(row.Last);
    phase->SetHasResults(row.HasResults);
    // A value the ordering does not hand out, so that phases it never reaches can be recognised
    // afterwards.
    phase->SetOrdering(-1);
    AList.Add(phase);
  }
  return AList;
}

// Gives the numbers in list order: entry i belongs to phase i of the list, not to the phase at
// place i of the ordering.
std::vector<std::int32_t> Orderings(const TPhaseDataList& AList) {
  std::vector<std::int32_t> orderings;
  for (const TPhaseData* phase : AList) orderings.push_back(phase->Ordering());
  return orderings;
}

TEST(PhaseDataListOperationsTest, ParentsAreTheFirstPhasesOfTheStartNumbers) {
  TPhaseDataList phases;
  // Number 2 occurs twice, at indices 2 and 3. Phase 3 starts from 2 and gets the one at index 2,
  // the first in the list.
  Fill(phases, {{0, -1}, {1, 0}, {2, 1}, {2, 0}, {3, 2}});
  TPhaseDataListOperations(&phases).BuildParentReferences();
  EXPECT_EQ(phases[0]->Parent(), nullptr);
  EXPECT_EQ(phases[1]->Parent(), phases[0]);
  EXPECT_EQ(phases[4]->Parent(), phases[2]);

  TPhaseDataList broken;
  Fill(broken, {{0, -1}, {1, 7}});
  EXPECT_EQ(MessageOf([&] { TPhaseDataListOperations(&broken).BuildParentReferences(); }), "Invalid start phase 7.");
}

// Phase 3 starts from phase 1 and so comes before phase 1's sibling 2: the visit 0, 1, 3, 2 gives
// phase 2 the ordering 3 and phase 3 the ordering 2. No BuildParentReferences call is needed
// beforehand.
TEST(PhaseDataListOperationsTest, OrderingIsDepthFirstWithSiblingsInListOrder) {
  TPhaseDataList phases;
  Fill(phases, {{0, -1}, {1, 0}, {2, 0}, {3, 1}});
  TPhaseDataListOperations(&phases).CreateOrdering();
  EXPECT_EQ(Orderings(phases), (std::vector<std::int32_t>{0, 1, 3, 2}));
}

TEST(PhaseDataListOperationsTest, RepeatedNumbersAndLoopsEndTheOrderingWithEachPhaseNumberedOnce) {
  TPhaseDataList phases;
  // Phase 1 twice; phase 0 again below phase 2 (a loop back to the root's number); 5 and 6 start from each other.
  Fill(phases, {{0, -1}, {1, 0}, {1, 0}, {2, 1}, {0, 2}, {5, 6}, {6, 5}});
  TPhaseDataListOperations(&phases).CreateOrdering();
  // The descent 0, 1, 2, 0 numbers indices 0, 1, 3 and 4 with 0 to 3; the second phase 1 follows
  // with 4 and finds phase 2 already numbered. Phases 5 and 6 cannot be reached from the root and
  // keep the -1 from Fill.
  EXPECT_EQ(Orderings(phases), (std::vector<std::int32_t>{0, 1, 4, 2, 3, -1, -1}));
}

// Phases 0 (no results), 1 with steps 10 to 15 (files for 12 and 14), 2 without results but files for its range.
class ExistingStepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fill(FPhases, {{0, -1, 1, 1, false}, {1, 0, 10, 15, true}, {2, 1, 16, 17, false}});
    // Steps 1, 16 and 17 have files on purpose: their phases are left out because of the results
    // flag, not for want of a file.
    for (const std::int32_t step : {1, 12, 14, 16, 17}) FProject.WriteStepFile(step);
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> Steps(const TObjectList<TStep>& AList) {
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    for (int i = 0; i < AList.Count(); ++i)
      steps.emplace_back(AList.Items(i)->PhaseNr(), AList.Items(i)->StepNr().FValue);
    return steps;
  }

  // The order of these members matters: the project is written into the folder, and the directory
  // object is built from the project's file name.
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  TPhaseDataList FPhases;
};

TEST_F(ExistingStepsTest, TheStepFilesOfPhasesWithResultsAreTheExistingSteps) {
  const TPhaseDataListOperations operations(&FPhases);
  using TSteps = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // The range starts at 10, but 10 and 11 have no file, so 12 is the first existing step.
  EXPECT_EQ(Steps(*operations.CreateExistingStepsList(false, nullptr, &FDir, ssFirstExistingInPhase)),
            (TSteps{{1, 12}}));
  EXPECT_EQ(Steps(*operations.CreateExistingStepsList(false, nullptr, &FDir, ssAllExistingInPhase)),
            (TSteps{{1, 12}, {1, 14}}));
  // Without a project directory there is nowhere to look for files, and the result is an empty
  // list and not null.
  EXPECT_EQ(operations.CreateExistingStepsList(false, nullptr, nullptr, ssAllExistingInPhase)->Count(), 0);
  TPhaseDataList empty;
  EXPECT_EQ(
      TPhaseDataListOperations(&empty).CreateExistingStepsList(false, nullptr, &FDir, ssAllExistingInPhase)->Count(),
      0);
}

TEST_F(ExistingStepsTest, OnTheDatabaseRouteTheProjectsStepsAreTheExistingSteps) {
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 3}, {2, 1, "Fill", 2}};
  test::WritePhaseDatabase(FFolder.Path("steps.db"), plan);
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("steps.db"));
  TPhaseDataList phases;
  ASSERT_TRUE(TPhaseLoader_SQLite(facade.get()).PopulatePhases(phases));
  // The middle phase claims one step too many at each end; only the database's count.
  phases[1]->SetFirstStepNr(phases[1]->FirstStepNr() - 1);
  // Phase 1 now claims first to first + 4, where first + 1 to first + 3 are its own steps and the
  // outer two belong to its neighbours.
  phases[1]->SetLastStepNr(phases[1]->LastStepNr() + 1);
  phases[2]->SetHasResults(false);
  const TPhaseDataListOperations operations(&phases);
  const auto all = operations.CreateExistingStepsList(true, facade.get(), nullptr, ssAllExistingInPhase);
  const std::int32_t first = phases[0]->LastStepNr();
  using TSteps = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // A range alone would list five steps for phase 1; the three that the database assigns to it
  // remain. Phase 2 has two steps there but no results, so it is missing.
  EXPECT_EQ(Steps(*all), (TSteps{{0, first}, {1, first + 1}, {1, first + 2}, {1, first + 3}}));
  EXPECT_EQ(Steps(*operations.CreateExistingStepsList(true, facade.get(), nullptr, ssFirstExistingInPhase)),
            (TSteps{{0, first}, {1, first + 1}}));
  // An unconnected facade and a null one both give an empty list. The directory passed along is
  // not used as a substitute on this route.
  TProjectDBFacade unconnected;
  EXPECT_EQ(operations.CreateExistingStepsList(true, &unconnected, &FDir, ssAllExistingInPhase)->Count(), 0);
  EXPECT_EQ(operations.CreateExistingStepsList(true, nullptr, &FDir, ssAllExistingInPhase)->Count(), 0);
}

}  // namespace phase_data_list_operations_test
}  // namespace qvx
