// Picking phases and steps: which phases and steps the tree shows, their
// texts, the selections by style, stored selections, and the dialog's refusal
// of an empty selection and its question before many steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Prompts.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/StepPhaseList.h"
#include "visualization/core/StepSelection.h"

namespace qvx {
namespace step_selection_test {

using enum TPhaseSelectionStyle;
using TTree = TStepSelectionTree;

std::vector<std::int32_t> StepNumbers(const TStepList& ASteps) {
  std::vector<std::int32_t> numbers;
  for (const auto& step : ASteps) numbers.push_back(step->StepNr().FValue);
  return numbers;
}

struct TreeFixture {
  explicit TreeFixture(bool AIsMPM = false, bool AShowSteps = true) {
    Tree.SetShowSteps(AShowSteps);
    Tree.LoadList(&Phases.List, Phases.Results.get(), "day", &test::StepPhaseList::IsSaved, AIsMPM);
  }
  std::vector<std::int32_t> StepsOf(std::int32_t APhase) const {
    std::vector<std::int32_t> steps;
    for (const auto& child : Tree.Phase(APhase).Children) steps.push_back(child->Step->StepNr.FValue);
    return steps;
  }
  test::StepPhaseList Phases;
  TTree Tree;
};

TEST(StepSelectionTreeTest, LoadsSavedStepsAndMarksPhasesWithoutResults) {
  TreeFixture f;
  ASSERT_EQ(f.Tree.PhaseCount(), 5);
  EXPECT_EQ(f.StepsOf(0), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(f.StepsOf(1), (std::vector<std::int32_t>{1, 3}));  // step 2 is not saved
  EXPECT_TRUE(f.StepsOf(2).empty());                           // steps 65535: nothing to expand
  EXPECT_FALSE(f.Tree.Phase(2).HasChildren);
  EXPECT_TRUE(f.Tree.Phase(1).HasChildren);
  EXPECT_TRUE(f.Tree.IsGreyed(f.Tree.Phase(2)));
  EXPECT_FALSE(f.Tree.IsGreyed(f.Tree.Phase(1)));

  // In MPM mode every step of the range counts and every phase has results.
  TreeFixture mpm(true);
  EXPECT_EQ(mpm.StepsOf(1), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(mpm.StepsOf(2).empty());

  // Without steps no phase gets children.
  TreeFixture noSteps(false, false);
  EXPECT_TRUE(noSteps.StepsOf(1).empty());
  EXPECT_FALSE(noSteps.Tree.IsGreyed(noSteps.Tree.Phase(2)));
  EXPECT_TRUE(noSteps.Tree.IsColumnVisible(TTree::colSteps));
  EXPECT_FALSE(noSteps.Tree.IsColumnVisible(TTree::colLastStep));
  EXPECT_FALSE(f.Tree.IsColumnVisible(TTree::colSteps));
}

TEST(StepSelectionTreeTest, CellTextsOfPhasesAndSteps) {
  TreeFixture f;
  const TTree::TNode& initial = f.Tree.Phase(0);
  const TTree::TNode& excavation = f.Tree.Phase(1);
  EXPECT_EQ(f.Tree.CellText(initial, TTree::colPhaseStep), "Initial phase");
  EXPECT_EQ(f.Tree.CellText(initial, TTree::colStartsFrom), "N/A");
  EXPECT_EQ(f.Tree.CellText(initial, TTree::colLoadInput), "N/A");
  EXPECT_EQ(f.Tree.CellText(excavation, TTree::colStartsFrom), "0");
  EXPECT_EQ(f.Tree.CellText(excavation, TTree::colPhaseNo), "1");
  EXPECT_EQ(f.Tree.CellText(excavation, TTree::colLastStep), "3");
  EXPECT_EQ(f.Tree.CellText(excavation, TTree::colSteps), "3");
  const TTree::TNode& step1 = *excavation.Children[0];
  const TTree::TNode& step3 = *excavation.Children[1];
  const TTree::TNode& dynamic = *f.Tree.Phase(3).Children[0];
  // A step's time goes with its name: "Starts from" is the phase's start phase, and no step's.
  EXPECT_EQ(f.Tree.CellText(step3, TTree::colPhaseStep), "Step 3 (t = 4.00 day)");
  EXPECT_EQ(f.Tree.CellText(step3, TTree::colPhaseNo), "1");
  EXPECT_EQ(f.Tree.CellText(step1, TTree::colPhaseStep), "Step 1");  // no time
  for (const TTree::TNode* step : {&step1, &step3, &dynamic})
    EXPECT_EQ(f.Tree.CellText(*step, TTree::colStartsFrom), "");
  EXPECT_DOUBLE_EQ(step3.Step->TimeStart, 2.5);
  EXPECT_EQ(f.Tree.CellText(dynamic, TTree::colPhaseStep), "Step 4 (t = 2.50 s)");
  EXPECT_DOUBLE_EQ(dynamic.Step->TimeStart, 2.0);
  // A time the step does not hold (none, NaN) is no time of it: the dynamic time stands in as for a time of 0.
  TreeFixture again;
  again.Phases.Results->GetStepResults(4)->Reached()->SetSumMTime(std::numeric_limits<double>::quiet_NaN());
  again.Tree.LoadList(&again.Phases.List, again.Phases.Results.get(), "day", &test::StepPhaseList::IsSaved, false);
  EXPECT_EQ(again.Tree.CellText(*again.Tree.Phase(3).Children[0], TTree::colPhaseStep), "Step 4 (t = 2.50 s)");

  EXPECT_EQ(TTree::ColumnCaption(TTree::colLastStep), "Last step");
  try {
    TTree::ColumnCaption(10);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid ColumnID 10in  TFrameSelectSteps.SetColumns");
  }
}

TEST(StepSelectionTreeTest, SelectedStepsFollowStyleAndCheckStates) {
  TreeFixture f;
  // Everything ticked after loading; individual steps give every saved step, sorted.
  EXPECT_EQ(StepNumbers(f.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 1, 3, 4, 5}));

  // Last step only: each ticked phase gives its last step, even with steps shown.
  f.Tree.SetPhaseSelectionStyle(pssLastStepOnly);
  EXPECT_FALSE(f.Tree.Phase(1).HasChildren);
  f.Tree.SetCheckState(f.Tree.Phase(3), false);
  EXPECT_EQ(StepNumbers(f.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 3, 5, 65535}));

  // One step of two unticked: its phase is mixed and counts for neither style.
  f.Tree.SetPhaseSelectionStyle(pssAllSteps);
  f.Tree.SetCheckState(*f.Tree.Phase(1).Children[0], false);
  EXPECT_EQ(f.Tree.Phase(1).CheckState, TStepCheckState::Mixed);
  EXPECT_EQ(StepNumbers(f.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 3, 5}));
  f.Tree.SetPhaseSelectionStyle(pssLastStepOnly);
  EXPECT_EQ(StepNumbers(f.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 5, 65535}));

  // Select phases: exactly the last step of each phase.
  f.Tree.SetPhaseSelectionStyle(pssAllSteps);
  f.Tree.SelectNone();
  EXPECT_TRUE(f.Tree.CreateSelectedStepsList().empty());
  f.Tree.SelectPhases();
  EXPECT_EQ(StepNumbers(f.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 3, 4, 5}));

  // Steps hidden, all steps style: the ticked phases give their last steps.
  TreeFixture hidden(false, false);
  hidden.Tree.UnSelectAll();
  hidden.Tree.SetCheckState(hidden.Tree.Phase(1), true);
  EXPECT_EQ(StepNumbers(hidden.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{3}));
  hidden.Tree.SelectAll();
  EXPECT_EQ(hidden.Tree.CreateSelectedStepsList().size(), 5U);
}

TEST(StepSelectionTreeTest, StoredPropertiesAreReappliedOnAFreshTree) {
  TreeFixture f;
  f.Tree.UnSelectAll();
  f.Tree.SetCheckState(*f.Tree.Phase(1).Children[1], true);  // step 3
  f.Tree.SetCheckState(f.Tree.Phase(3), true);               // phase 3 with step 4
  const auto stored = f.Tree.CreateSelectionProperties();
  EXPECT_EQ(stored->PhaseSelectionStyle, pssAllSteps);
  EXPECT_EQ(stored->SelectedSteps, (std::set<std::int32_t>{3, 4}));
  EXPECT_EQ(stored->SelectedPhases, (std::set<std::int32_t>{3}));

  const auto copy = stored->Clone();
  TStepSelectionProperties assigned;
  assigned.Assign(*copy);
  TreeFixture fresh;
  fresh.Tree.UnSelectAll();
  fresh.Tree.SetSelectionProperties(assigned);
  EXPECT_EQ(StepNumbers(fresh.Tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{3, 4}));
  const auto again = fresh.Tree.CreateSelectionProperties();
  EXPECT_EQ(again->SelectedSteps, stored->SelectedSteps);
  EXPECT_EQ(again->SelectedPhases, stored->SelectedPhases);
}

// A project with the phase list, and a dialog run that ticks what the test says.
struct DialogFixture {
  DialogFixture() {
    Project.SetPhaseList(&Phases.List);
    Project.SetPhaseResults(Phases.Results.get());
    Project.SetStepFileNamer(Phases.StepFileNamer());
  }
  test::StepPhaseList Phases;
  test::FakeVisualizationProject Project;
  test::ScopedPrompts Prompts;
};

// A step that cannot be read is marked, unticked and never selected, whatever ticks its phase; shown without its
// steps, a phase whose last step cannot be read is the same.
TEST(StepSelectionTreeTest, AStepThatCannotBeReadIsMarkedAndNeverSelected) {
  const auto damaged = [](std::int32_t AStep) { return AStep == 3 ? std::string("damaged") : std::string(); };
  test::StepPhaseList phases;
  TTree tree;
  tree.SetStepProblem(damaged);
  tree.LoadList(&phases.List, phases.Results.get(), "day", &test::StepPhaseList::IsSaved, false);
  const TTree::TNode& step3 = *tree.Phase(1).Children[1];
  EXPECT_EQ(tree.CellText(step3, TTree::colPhaseStep), "Step 3 (cannot be read)");
  EXPECT_TRUE(tree.IsGreyed(step3));
  EXPECT_EQ(step3.CheckState, TStepCheckState::Unchecked);
  EXPECT_EQ(tree.Phase(1).CheckState, TStepCheckState::Checked) << "the phase follows the steps that can be read";
  EXPECT_EQ(StepNumbers(tree.CreateSelectedStepsList()), (std::vector<std::int32_t>{0, 1, 4, 5}));
  for (const auto& tick : std::vector<std::function<void()>>{
           [&] { tree.SetCheckState(*tree.Phase(1).Children[1], true); },
           [&] { tree.SetCheckState(tree.Phase(1), true); }, [&] { tree.SelectAll(); }, [&] { tree.SelectPhases(); }}) {
    tick();
    EXPECT_EQ(step3.CheckState, TStepCheckState::Unchecked);
    const std::vector<std::int32_t> selected = StepNumbers(tree.CreateSelectedStepsList());
    EXPECT_EQ(std::count(selected.begin(), selected.end(), 3), 0);
  }

  TTree phasesOnly;
  phasesOnly.SetShowSteps(false);
  phasesOnly.SetPhaseSelectionStyle(pssLastStepOnly);
  phasesOnly.SetStepProblem(damaged);
  phasesOnly.LoadList(&phases.List, phases.Results.get(), "day", &test::StepPhaseList::IsSaved, false);
  phasesOnly.SelectAll();
  EXPECT_TRUE(phasesOnly.IsGreyed(phasesOnly.Phase(1)));
  EXPECT_EQ(phasesOnly.Phase(1).CheckState, TStepCheckState::Unchecked);
  const std::vector<std::int32_t> lastSteps = StepNumbers(phasesOnly.CreateSelectedStepsList());
  EXPECT_EQ(std::count(lastSteps.begin(), lastSteps.end(), 3), 0);
}

TEST(SelectStepsDialogTest, StartsUncheckedWithLastStepStyleAndUsesTheStepFiles) {
  DialogFixture f;
  TSelectStepsDialog dialog(f.Project, nullptr);
  EXPECT_EQ(dialog.StyleIndex(), 0);
  EXPECT_EQ(TSelectStepsDialog::StyleCaptions(), (std::vector<std::string>{"Last step of phase", "Individual steps"}));
  ASSERT_EQ(dialog.Tree().PhaseCount(), 5);
  EXPECT_EQ(dialog.Tree().Phase(1).Children.size(), 2U);
  EXPECT_TRUE(dialog.Tree().CreateSelectedStepsList().empty());
  EXPECT_THROW(dialog.SetStyleIndex(2), ERangeError);

  // An empty selection warns and keeps the dialog open.
  TStepList steps;
  EXPECT_FALSE(dialog.TryAccept(steps));
  ASSERT_EQ(f.Prompts.Service().Requests().size(), 1U);
  EXPECT_EQ(f.Prompts.Service().Requests()[0].Text, "No steps are selected.");

  // A stored selection is shown with its style.
  TStepSelectionProperties stored;
  stored.PhaseSelectionStyle = pssAllSteps;
  stored.SelectedSteps = {1};
  TSelectStepsDialog restored(f.Project, &stored);
  EXPECT_EQ(restored.StyleIndex(), 1);
  EXPECT_EQ(StepNumbers(restored.Tree().CreateSelectedStepsList()), (std::vector<std::int32_t>{1}));
}

TEST(SelectStepsDialogTest, MoreThanFiftyStepsAsk) {
  // A further phase of 50 or 51 saved steps, ticked in the dialog.
  for (std::int32_t count : {50, 51}) {
    DialogFixture f;
    auto* big = new TPhaseData();
    big->SetPhaseNr(5);
    big->SetFirstStepNr(100);
    big->SetLastStepNr(99 + count);
    f.Phases.List.Add(big);
    for (std::int32_t s = 100; s < 100 + count; ++s) f.Phases.Folder.WriteFile("project.s" + std::to_string(s), "x");
    f.Prompts.Service().QueueAnswer(IDNO);
    f.Prompts.Service().QueueAnswer(IDYES);
    int shown = 0;
    auto result = TSelectStepsDialog::SelectStepsForCurves(f.Project, nullptr, [&](TSelectStepsDialog& ADialog) {
      ++shown;
      ADialog.SetStyleIndex(1);
      ADialog.Tree().SetCheckState(ADialog.Tree().Phase(5), true);
      return true;
    });
    if (count == 50) {
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(f.Prompts.Service().Requests().empty());
      EXPECT_EQ(result.first.size(), 50U);
    } else {
      // No shows the dialog again; Yes takes the steps.
      EXPECT_EQ(shown, 2);
      ASSERT_EQ(f.Prompts.Service().Requests().size(), 2U);
      EXPECT_EQ(f.Prompts.Service().Requests()[0].Text,
                "51 steps are selected. Curve generation might take a long time. Would you like to continue?");
      EXPECT_EQ(result.first.size(), 51U);
    }
    ASSERT_NE(result.second, nullptr);
    EXPECT_EQ(result.second->PhaseSelectionStyle, pssAllSteps);
  }
}

TEST(SelectStepsDialogTest, CancelGivesNoStepsButTheSelection) {
  DialogFixture f;
  auto result = TSelectStepsDialog::SelectStepsForCurves(f.Project, nullptr, [](TSelectStepsDialog& ADialog) {
    ADialog.Tree().SelectAll();
    return false;
  });
  EXPECT_TRUE(result.first.empty());
  ASSERT_NE(result.second, nullptr);
  EXPECT_FALSE(result.second->SelectedSteps.empty());
}

}  // namespace step_selection_test
}  // namespace qvx
