/*
 * Tests the list from which a calculation phase or step is chosen, against a fake project that
 * writes down each change asked of it. Refill reads the project and builds the entries; Next,
 * Previous or Apply then turns the chosen entry into a phase or step change and answers with an
 * outcome for the form. Questions and messages leave through the callbacks AskYesNo,
 * AskModifiedProject and Tell. The selector keeps the project given to Refill, so that project has
 * to live as long as moves are made, and a changed call type or button shows only after another
 * Refill.
 */
#include "ui/views/StepSelector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qvx {
namespace step_selector_test {

// A project of three phases (phase 1 without results) and its steps.
class FakeProject : public IStepSelectorProject {
public:
  TCallType Type = TCallType::cltCalculationResults;
  // The numbers are the phase and its last step. The first flag, HasResults, decides whether the
  // entry is grey among calculation results, the second whether it is grey in the previews.
  std::vector<TStepSelectorPhase> PhaseList{
      {"Initial phase [InitialPhase]", 0, 2, true, true},
      {"Excavation [Phase_1]", 1, 5, false, true},
      {"Consolidation [Phase_2]", 2, kNoStepNumber, true, false},
  };
  // Each pair is a phase number and a step number. Phase 2 has none, which fits its kNoStepNumber
  // above.
  std::vector<TStepSelectorStep> Steps{{0, 1}, {0, 2}, {1, 4}, {1, 5}};
  std::int32_t Phase = 0;
  std::int32_t Step = 2;
  // Steps and phases share the keys, so a failure under 1 would hit step 1 as well as phase 1; a
  // test has to pick a number that it meets in one role only.
  std::map<std::int32_t, TChangeStepErrorType> Failures;  // step or phase number
  // The steps that cannot be read, with why.
  std::map<std::int32_t, std::string> Problems;
  // A failed step change leaves the project at the step it tried (a load that failed part way).
  bool MovesOnFailure = false;
  // Only requests that change or reload something are noted, and they are noted before they can
  // fail, so failed attempts appear too.
  std::vector<std::string> Calls;
  // The steps a reload finds.
  std::vector<TStepSelectorStep> StepsAfterReload;

  TCallType CallType() const override { return Type; }
  std::vector<TStepSelectorPhase> Phases() const override { return PhaseList; }
  std::vector<TStepSelectorStep> ExistingSteps() const override { return Steps; }
  std::int32_t PhaseNr() const override { return Phase; }
  std::int32_t StepNr() const override { return Step; }
  std::string FormattedStepTime(std::int32_t AStepNr) override {
    // Just step 5 has a time, so one list shows entries with and without that suffix.
    return AStepNr == 5 ? "(Time 1.5 day)" : std::string();
  }
  TChangeStepErrorType SetStepNr(std::int32_t AStepNr) override {
    Calls.push_back("step " + std::to_string(AStepNr));
    if (const auto failure = Failures.find(AStepNr); failure != Failures.end()) {
      // SetPhaseNr has no such branch: after a failed phase change the fake always stays where it
      // was.
      if (MovesOnFailure) Step = AStepNr;
      return failure->second;
    }
    Step = AStepNr;
    // A step change takes the phase along. The reverse does not hold: SetPhaseNr leaves Step
    // alone.
    for (const auto& step : Steps)
      if (step.StepNr == AStepNr) Phase = step.PhaseNr;
    return TChangeStepErrorType::ceNone;
  }
  TChangeStepErrorType SetPhaseNr(std::int32_t APhaseNr) override {
    Calls.push_back("phase " + std::to_string(APhaseNr));
    if (const auto failure = Failures.find(APhaseNr); failure != Failures.end()) return failure->second;
    Phase = APhaseNr;
    return TChangeStepErrorType::ceNone;
  }
  void ReloadPhaseData() override {
    Calls.push_back("reload");
    // An empty StepsAfterReload means that the reload finds nothing new, and the steps stay.
    if (!StepsAfterReload.empty()) Steps = StepsAfterReload;
  }
  void ClearPhaseList() override {
    Calls.push_back("clear");
    PhaseList.clear();
  }
  std::string StepProblem(std::int32_t AStepNr) override {
    const auto found = Problems.find(AStepNr);
    return found == Problems.end() ? std::string() : found->second;
  }
};

std::vector<std::string> Texts(const TStepSelector& ASelector) {
  std::vector<std::string> texts;
  for (const auto& entry : ASelector.Entries()) texts.push_back(entry.Text);
  return texts;
}

TEST(StepSelector, PhaseListWithStepNumbersAndGreyPhasesByCallType) {
  FakeProject project;
  // The step stays at 2, which belongs to phase 0. That ItemIndex is 1 below shows that the phase
  // list goes by the phase number.
  project.Phase = 1;
  TStepSelector selector;
  selector.Refill(&project);
  EXPECT_TRUE(selector.Enabled());
  EXPECT_FALSE(selector.IsStepList());
  // 65535 shows no step.
  EXPECT_EQ(Texts(selector), (std::vector<std::string>{"Initial phase [InitialPhase] (Step 2)",
                                                       "Excavation [Phase_1] (Step 5)", "Consolidation [Phase_2]"}));
  EXPECT_EQ(selector.ItemIndex(), 1);
  const struct {
    TCallType CallType;
    // One value for each phase. Phase 1 lacks results and is grey only in the first case; phase 2
    // is grey only in the two previews.
    std::vector<bool> Grey;
  } cases[] = {
      {TCallType::cltCalculationResults, {false, true, false}},
      {TCallType::cltPreview, {false, false, true}},
      {TCallType::cltWaterPreview, {false, false, true}},
  };
  for (const auto& c : cases) {
    project.Type = c.CallType;
    selector.Refill(&project);
    std::vector<bool> grey;
    for (const auto& entry : selector.Entries()) grey.push_back(entry.Grey);
    EXPECT_EQ(grey, c.Grey) << static_cast<int>(c.CallType);
  }
  // A grey phase can still be chosen.
  project.Type = TCallType::cltCalculationResults;
  // The loop left the selector filled for the water preview, so it has to be filled again before
  // the choice.
  selector.Refill(&project);
  // SetItemIndex only marks the entry; the project is asked to change when Apply is called.
  selector.SetItemIndex(1);
  EXPECT_EQ(selector.Apply(), TStepChangeOutcome::scoChanged);
  EXPECT_EQ(project.Calls.back(), "phase 1");
  // Preview texts carry no step numbers.
  project.Type = TCallType::cltPreview;
  selector.Refill(&project);
  EXPECT_EQ(selector.Entries()[0].Text, "Initial phase [InitialPhase]");
}

// Two things turn the phase list into a step list: the pressed button, or the call type for
// intermediate results. They are tried one at a time, and the hint follows the kind of list.
TEST(StepSelector, StepListWithPressedButtonOrIntermediateResults) {
  FakeProject project;
  project.Step = 4;
  TStepSelector selector;
  selector.SetStepsPressed(true);
  selector.Refill(&project);
  ASSERT_TRUE(selector.IsStepList());
  EXPECT_EQ(Texts(selector), (std::vector<std::string>{
                                 "Step 1 (Initial phase [InitialPhase])", "Step 2 (Initial phase [InitialPhase])",
                                 "Step 4 (Excavation [Phase_1])", "Step 5 (Excavation [Phase_1]) (Time 1.5 day)"}));
  // Step 4 is the third of the four existing steps. The index counts entries, not step numbers,
  // which have a gap at 3.
  EXPECT_EQ(selector.ItemIndex(), 2);
  EXPECT_EQ(selector.Hint(), "Change current step\r\nCtrl+Up for previous step\r\nCtrl+Down for next step");
  // The button is released first so that the call type alone has to bring up the step list.
  selector.SetStepsPressed(false);
  project.Type = TCallType::cltPreviewIntermediateResults;
  selector.Refill(&project);
  EXPECT_TRUE(selector.IsStepList());
  project.Type = TCallType::cltCalculationResults;
  selector.Refill(&project);
  EXPECT_EQ(selector.Hint(), "Change current phase\r\nCtrl+Up for previous phase\r\nCtrl+Down for next phase");
}

TEST(StepSelector, NoListForOtherCallTypesNoPhasesOrNoProject) {
  FakeProject project;
  TStepSelector selector;
  for (TCallType callType : {TCallType::cltGeneratedMesh, TCallType::cltMeshPointSelection}) {
    project.Type = callType;
    selector.Refill(&project);
    EXPECT_FALSE(selector.Enabled());
    EXPECT_TRUE(selector.Entries().empty());
  }
  // Back to a call type that does have a list, so the missing phases are the only reason left for
  // it to be disabled.
  project.Type = TCallType::cltCalculationResults;
  project.PhaseList.clear();
  selector.Refill(&project);
  EXPECT_FALSE(selector.Enabled());
  selector.Refill(nullptr);
  EXPECT_FALSE(selector.Enabled());
  // With no project the moves must still be callable; they answer that nothing happened.
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoNone);
}

TEST(StepSelector, MovesStopAtTheEndsAndOneEntryHasNoHint) {
  FakeProject project;
  project.PhaseList.resize(1);
  TStepSelector selector;
  selector.Refill(&project);
  // With a single entry there is nowhere to move, so the hint about the keys is left out.
  EXPECT_EQ(selector.Hint(), "");
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoNone);
  EXPECT_EQ(selector.Previous(), TStepChangeOutcome::scoNone);
  EXPECT_TRUE(project.Calls.empty());

  FakeProject three;
  selector.Refill(&three);
  EXPECT_EQ(selector.Previous(), TStepChangeOutcome::scoNone);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoChanged);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoChanged);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoNone);
  // Three calls of Next gave two changes; the one at the end of the list never reached the
  // project.
  EXPECT_EQ(three.Calls, (std::vector<std::string>{"phase 1", "phase 2"}));
  // No Refill stands between the moves, so the selector has to keep its index up to date by itself
  // after each change.
  EXPECT_EQ(selector.Previous(), TStepChangeOutcome::scoChanged);
  EXPECT_EQ(three.Phase, 1);
}

// While a calculation is followed, new steps may have appeared since the list was filled. At the
// last entry Next therefore reloads before it decides that the end is reached.
TEST(StepSelector, IntermediateResultsReloadBeforeMovingPastTheLastStep) {
  FakeProject project;
  project.Type = TCallType::cltPreviewIntermediateResults;
  project.Step = 5;
  project.StepsAfterReload = {{0, 1}, {0, 2}, {1, 4}, {1, 5}, {1, 6}};
  TStepSelector selector;
  selector.Refill(&project);
  ASSERT_EQ(selector.ItemIndex(), 3);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoChanged);
  // The order is the point: step 6 is known only after the reload, which also lengthens the list
  // to five entries.
  EXPECT_EQ(project.Calls, (std::vector<std::string>{"reload", "step 6"}));
  EXPECT_EQ(selector.ItemIndex(), 4);
}

// Each row gives a failure of the move from phase 0 to phase 1, the user's answer and what must
// follow. Yes sends the project back to phase 0 and No closes it; a modified project has its own
// question with three answers, of which only Continue touches the project, by clearing its phases.
TEST(StepSelector, FailedChangesAskAndAnswerWhatTheFormIsToDo) {
  const struct {
    TChangeStepErrorType Failure;
    bool Yes;
    TModifiedProjectChoice Choice;
    TStepChangeOutcome Outcome;
    std::vector<std::string> Calls;
  } cases[] = {
      {TChangeStepErrorType::ceStepNotFound, true, {}, TStepChangeOutcome::scoChanged, {"phase 1", "phase 0"}},
      {TChangeStepErrorType::ceDataModelError, false, {}, TStepChangeOutcome::scoCloseProject, {"phase 1"}},
      {TChangeStepErrorType::ceProjectModified,
       false,
       TModifiedProjectChoice::mpcReload,
       TStepChangeOutcome::scoReloadProject,
       {"phase 1"}},
      {TChangeStepErrorType::ceProjectModified,
       false,
       TModifiedProjectChoice::mpcContinue,
       TStepChangeOutcome::scoChanged,
       {"phase 1", "clear"}},
      {TChangeStepErrorType::ceProjectModified,
       false,
       TModifiedProjectChoice::mpcClose,
       TStepChangeOutcome::scoCloseProject,
       {"phase 1"}},
  };
  for (const auto& c : cases) {
    FakeProject project;
    // The selector shows phases here, so the key 1 can only hit SetPhaseNr.
    project.Failures[1] = c.Failure;
    std::vector<std::string> asked;
    TStepSelector selector;
    selector.AskYesNo = [&](const std::string& ACaption, const std::string&) {
      asked.push_back(ACaption);
      return c.Yes;
    };
    selector.AskModifiedProject = [&] {
      asked.push_back("modified");
      return c.Choice;
    };
    selector.Refill(&project);
    EXPECT_EQ(selector.Next(), c.Outcome) << static_cast<int>(c.Failure);
    EXPECT_EQ(project.Calls, c.Calls) << static_cast<int>(c.Failure);
    // Exactly one question for each failure. The assertion also guards the index in the next line.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], c.Failure == TChangeStepErrorType::ceProjectModified ? "modified" : "Reload step");
  }
  // "Continue" leaves an empty phase list: the selector is cleared.
  FakeProject project;
  project.Failures[1] = TChangeStepErrorType::ceProjectModified;
  TStepSelector selector;
  selector.AskModifiedProject = [] { return TModifiedProjectChoice::mpcContinue; };
  selector.Refill(&project);
  selector.Next();
  EXPECT_FALSE(selector.Enabled());
}

// A step whose file is damaged: marked in both lists; choosing it says so each time, in the project's words,
// and the project stays where it is; a phase whose last step is damaged goes to its last step that can be read.
TEST(StepSelector, AStepThatCannotBeReadIsMarkedAndChoosingItSaysSoAndStays) {
  FakeProject project;
  // Phase 1 now has results, so any grey seen below comes from its damaged steps.
  project.PhaseList[1].HasResults = true;
  // Failures stays empty, so the fake would load step 5 without complaint; only the answer of
  // StepProblem can keep the selector away from it.
  project.Problems[5] = "File \"data.005\" is damaged: the file ends early";
  std::vector<std::string> told;
  TStepSelector selector;
  selector.Tell = [&](const std::string& ACaption, const std::string& AText) {
    told.push_back(ACaption + ": " + AText);
  };
  selector.Refill(&project);
  EXPECT_EQ(Texts(selector)[1], "Excavation [Phase_1] (Step 5 cannot be read; step 4 shown)");
  EXPECT_FALSE(selector.Entries()[1].Grey);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoChanged);
  // A plain phase change would go to the phase's last step, the damaged one. The selector asks for
  // step 4 directly, and the fake's phase follows from the step.
  EXPECT_EQ(project.Calls, (std::vector<std::string>{"step 4"}));
  EXPECT_EQ(project.Step, 4);
  // Standing at step 4, the phase's entry names it.
  selector.Refill(&project);
  EXPECT_EQ(selector.ItemIndex(), 1);
  EXPECT_EQ(Texts(selector)[1], "Excavation [Phase_1] (Step 5 cannot be read; step 4 shown)");

  selector.SetStepsPressed(true);
  selector.Refill(&project);
  ASSERT_EQ(selector.Entries().size(), 4u);
  EXPECT_EQ(selector.Entries()[3].Text, "Step 5 (Excavation [Phase_1]) cannot be read");
  EXPECT_TRUE(selector.Entries()[3].Grey);
  // Repeated because a refused move must neither advance the index nor silence the next message.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoNone);
    EXPECT_EQ(selector.ItemIndex(), 2) << "the selection is back at step 4";
  }
  selector.SetItemIndex(3);
  EXPECT_EQ(selector.Apply(), TStepChangeOutcome::scoNone);
  EXPECT_EQ(project.Calls, (std::vector<std::string>{"step 4"})) << "the damaged step is never loaded";
  // Three moves and one Apply, each told once. The earlier change to the phase's step 4 succeeded
  // and was not told.
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0],
            "Data model status: Step 5 cannot be read; the project stays at step 4.\nFile \"data.005\" is damaged: "
            "the file ends early");

  // No step of the phase can be read: the entry is grey, and choosing it leaves the project at its step.
  project.Problems[4] = "File \"data.004\" is damaged";
  project.Phase = 0;
  project.Step = 2;
  selector.SetStepsPressed(false);
  selector.Refill(&project);
  EXPECT_EQ(Texts(selector)[1], "Excavation [Phase_1] (Step 5 cannot be read)");
  EXPECT_TRUE(selector.Entries()[1].Grey);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoNone);
  EXPECT_EQ(selector.ItemIndex(), 0);
  EXPECT_EQ(told.size(), 5u);
  // Still only the "step 4" from the first move: the refusal happened before any request to the
  // project.
  EXPECT_EQ(project.Calls.size(), 1u);
}

// "Return to the previous step" after a load that failed part way reads the step shown before again.
TEST(StepSelector, ReturningAfterAFailedLoadShowsThePreviousStepAgain) {
  FakeProject project;
  project.Phase = 1;
  project.Step = 4;
  // The fake ends up at step 5 although the load failed, so returning needs a real step change and
  // not just a restored index.
  project.MovesOnFailure = true;
  project.Failures[5] = TChangeStepErrorType::ceDataModelError;
  TStepSelector selector;
  selector.AskYesNo = [](const std::string&, const std::string&) { return true; };
  selector.SetStepsPressed(true);
  selector.Refill(&project);
  EXPECT_EQ(selector.Next(), TStepChangeOutcome::scoChanged);
  // The step that was shown is asked for first and then its phase, so both are back where they
  // were before the attempt.
  EXPECT_EQ(project.Calls, (std::vector<std::string>{"step 5", "step 4", "phase 1"}));
  EXPECT_EQ(project.Step, 4);
  EXPECT_EQ(selector.ItemIndex(), 2);
}

// A step whose file fails to load part way (a block in its middle overwritten), its problem kept by the project:
// as a step known to be unreadable, the project goes back to the step it showed and that is said once, without
// the question that would close the project.
TEST(StepSelector, AStepThatFailsToLoadIsSaidOnceAndTheProjectStaysAtItsStep) {
  FakeProject project;
  project.Phase = 1;
  project.Step = 4;
  project.MovesOnFailure = true;
  project.Failures[5] = TChangeStepErrorType::ceDataModelError;
  std::vector<std::string> asked, told;
  TStepSelector selector;
  selector.AskYesNo = [&](const std::string& ACaption, const std::string&) {
    asked.push_back(ACaption);
    // No would close the project if the question were asked; the outcome and the empty asked list
    // both show that it is not.
    return false;
  };
  selector.Tell = [&](const std::string& ACaption, const std::string& AText) {
    told.push_back(ACaption + ": " + AText);
  };
  selector.SetStepsPressed(true);
  selector.Refill(&project);
  // The load's failure is what the project keeps for the step from then on.
  project.Problems.clear();
  const auto next = [&] {
    // The problem is entered after Refill, so the entry carries no mark yet and the load is really
    // tried. StepProblem explains the failure only afterwards.
    project.Problems[5] = "File \"data.005\" is damaged: the block header at byte 2292 is overwritten";
    return selector.Next();
  };
  // The outcome is scoChanged and not scoNone as for a step already marked, since the project did
  // move and was brought back.
  EXPECT_EQ(next(), TStepChangeOutcome::scoChanged);
  EXPECT_EQ(project.Calls, (std::vector<std::string>{"step 5", "step 4", "phase 1"}));
  EXPECT_EQ(project.Step, 4);
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0],
            "Data model status: Step 5 cannot be read; the project stays at step 4.\nFile \"data.005\" is damaged: "
            "the block header at byte 2292 is overwritten");
  EXPECT_EQ(selector.ItemIndex(), 2);
  // The entry is marked without a Refill by the test, so the selector has renewed its entries
  // after the failure.
  EXPECT_TRUE(selector.Entries()[3].Grey);
}

}  // namespace step_selector_test
}  // namespace qvx
