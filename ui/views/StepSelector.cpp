/*
 * Turns a project's phases or calculation steps into a pick list and moves the project to the
 * entry chosen. A thin adapter reads the project into plain records and passes load requests back,
 * keeping the reason of a failed load with the step; the selector builds its entries from those
 * records alone. Refill must run before anything can be chosen, since it sets the project and
 * enables the selector. From then on the item index is the state that stepping changes, and Apply
 * carries it to the project. When a load fails, Apply either brings the earlier phase and step
 * back and refills, or tells the caller through its outcome to close or reload the project.
 */
#include "ui/views/StepSelector.h"

#include "core/Translate.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/ProjectManager.h"
#include "runtime/Format.h"

namespace qvx {

// --- The project's side ----------------------------------------------------------------------------

TCallType TProjectStepSource::CallType() const { return FProject.GetCallType(); }

// Copies the values out in the order of the project's list, so the result stays usable after that
// list is cleared. Without a list the result is empty, which makes Refill leave the selector
// disabled.
std::vector<TStepSelectorPhase> TProjectStepSource::Phases() const {
  std::vector<TStepSelectorPhase> phases;
  if (const TPhaseDataList* list = FProject.PhaseList())
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const TPhaseData* phase = list->Items(i);
      phases.push_back(
          {phase->Description(), phase->PhaseNr(), phase->LastStepNr(), phase->HasResults(), phase->HasPreviewData()});
    }
  return phases;
}

std::vector<TStepSelectorStep> TProjectStepSource::ExistingSteps() const {
  std::vector<TStepSelectorStep> steps;
  if (!FProject.PhaseList()) return steps;
  // The list is owned here and freed when the if statement ends, so phase and step numbers are
  // copied out of it.
  if (const std::unique_ptr<TObjectList<TStep>> list =
          TPhaseDataListOperations(FProject.PhaseList())
              .CreateExistingStepsList(FProject.IsNDMEnabled(), FProject.DBFacade(), FProject.ProjectDir(),
                                       ssAllExistingInPhase))
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const TStep* step = list->Items(i);
      steps.push_back({step->PhaseNr(), step->StepNr().FValue});
    }
  return steps;
}

std::int32_t TProjectStepSource::PhaseNr() const { return FProject.PhaseNr(); }
std::int32_t TProjectStepSource::StepNr() const { return FProject.StepNr(); }
std::string TProjectStepSource::FormattedStepTime(std::int32_t AStepNr) {
  // A step with a known problem gets an empty time, and the project is not asked to format one.
  return StepProblem(AStepNr).empty() ? FProject.GetFormattedStepTime(AStepNr) : std::string();
}

std::string TProjectStepSource::StepProblem(std::int32_t AStepNr) { return FProject.StepProblem(AStepNr); }

// Passes the result through unchanged. For a data model error it first stores the loader's
// problems under the step number, so that Apply can ask StepProblem for the reason straight after
// the failed call.
TChangeStepErrorType TProjectStepSource::Noted(TChangeStepErrorType AResult, std::int32_t AStepNr) {
  if (AResult == TChangeStepErrorType::ceDataModelError && FProject.DataLoader() &&
      !FProject.DataLoader()->LoadProblems().empty())
    FProject.NoteUnreadableStep(AStepNr, FProject.DataLoader()->LoadProblems());
  return AResult;
}

namespace {

// The selector says what failed itself (the step's problem kept by the project): the load says nothing meanwhile.
class TLoadFailuresUnshown {
public:
  explicit TLoadFailuresUnshown(TProjectManager& AProject) : FProject(AProject), FShown(AProject.LoadFailuresShown()) {
    // The earlier setting is saved before this and put back by the destructor, on an early return
    // or exception too. Restoring the saved value instead of true keeps an outer suppression in
    // force when guards nest.
    FProject.SetLoadFailuresShown(false);
  }
  ~TLoadFailuresUnshown() { FProject.SetLoadFailuresShown(FShown); }
  TLoadFailuresUnshown(const TLoadFailuresUnshown&) = delete;
  TLoadFailuresUnshown& operator=(const TLoadFailuresUnshown&) = delete;

private:
  TProjectManager& FProject;
  bool FShown;
};

}  // namespace

TChangeStepErrorType TProjectStepSource::SetStepNr(std::int32_t AStepNr) {
  // Has to be a named local: it must live until the load and Noted are done, while a temporary
  // would end with this line.
  const TLoadFailuresUnshown unshown(FProject);
  return Noted(FProject.SetStepNr(AStepNr), AStepNr);
}
TChangeStepErrorType TProjectStepSource::SetPhaseNr(std::int32_t APhaseNr) {
  // A phase is loaded by its number but problems are kept by step, so a failure is noted under the
  // phase's last step. The number is looked up before the load starts; it is -1 without a phase
  // list.
  const std::int32_t last = FProject.PhaseList() ? FProject.PhaseList()->DetermineLastStepNrOfPhase(APhaseNr) : -1;
  const TLoadFailuresUnshown unshown(FProject);
  return Noted(FProject.SetPhaseNr(APhaseNr), last);
}
void TProjectStepSource::ReloadPhaseData() { FProject.ReloadPhaseData(); }
void TProjectStepSource::ClearPhaseList() {
  if (TPhaseDataList* list = FProject.PhaseList()) list->Clear();
}

// --- The selector ------------------------------------------------------------------------------------

void TStepSelector::Clear() {
  FEntries.clear();
  FItemIndex = -1;
  FEnabled = false;
  FStepList = false;
}

void TStepSelector::SetItemIndex(std::int32_t AIndex) {
  // With three entries, 0 to 2 are kept, while 3 or -4 become -1, no selection. Nothing is loaded
  // here; that takes Apply.
  FItemIndex = AIndex >= 0 && AIndex < static_cast<std::int32_t>(FEntries.size()) ? AIndex : -1;
}

void TStepSelector::Refill(IStepSelectorProject* AProject) {
  // Clearing comes first, so each early return below leaves an empty, disabled selector. It also
  // destroys the entries, so a reference to one must not be used after a refill.
  Clear();
  FProject = AProject;
  if (!FProject) return;
  const TCallType callType = FProject->CallType();
  const bool suitable = callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview ||
                        callType == TCallType::cltCalculationResults ||
                        callType == TCallType::cltPreviewIntermediateResults;
  if (!suitable || FProject->Phases().empty()) return;
  // Intermediate results are listed by step whatever FStepsPressed says; the other call types
  // follow it.
  if (FStepsPressed || callType == TCallType::cltPreviewIntermediateResults) BuildStepList();
  else BuildPhaseList(callType == TCallType::cltCalculationResults);
  FEnabled = !FEntries.empty();
}

void TStepSelector::BuildPhaseList(bool AStepNumbers) {
  const TCallType callType = FProject->CallType();
  const std::int32_t current = FProject->PhaseNr();
  for (const TStepSelectorPhase& phase : FProject->Phases()) {
    TStepSelectorEntry entry;
    entry.Text = phase.Description;
    entry.PhaseNr = phase.PhaseNr;
    entry.StepNr = phase.LastStepNr;
    // Grey only marks the entry. Next, Previous and Apply don't look at it; what stops Apply is a
    // non-empty Problem.
    entry.Grey =
        (callType == TCallType::cltCalculationResults && !phase.HasResults) ||
        ((callType == TCallType::cltWaterPreview || callType == TCallType::cltPreview) && !phase.HasPreviewData);
    if (AStepNumbers && phase.LastStepNr != kNoStepNumber) {
      std::string problem = FProject->StepProblem(phase.LastStepNr);
      // The phase's last step cannot be read: the entry goes to the step the project shows of the phase (it
      // opened there), else to the phase's last step that can be read.
      std::int32_t readable = -1;
      // Suppose the last step, 20, is unreadable. If this is the current phase and the project
      // shows step 17, 17 is taken without a search. Otherwise the highest other readable step of
      // the phase wins, in whatever order the steps come: with 15, 17 and 20 where 17 is
      // unreadable too, that is 15. If none is found, readable stays -1.
      if (!problem.empty() && phase.PhaseNr == current && FProject->StepNr() != phase.LastStepNr)
        readable = FProject->StepNr();
      else if (!problem.empty())
        for (const TStepSelectorStep& step : FProject->ExistingSteps())
          if (step.PhaseNr == phase.PhaseNr && step.StepNr != phase.LastStepNr && step.StepNr > readable &&
              FProject->StepProblem(step.StepNr).empty())
            readable = step.StepNr;
      if (problem.empty()) entry.Text += " " + Format(TranslateText("(Step %d)"), {phase.LastStepNr});
      else if (readable >= 0) {
        // Named by its last step as every phase is, then the step it shows instead.
        entry.Text +=
            " " + Format(TranslateText("(Step %d cannot be read; step %d shown)"), {phase.LastStepNr, readable});
        entry.StepNr = readable;
        // Chosen, the entry shows that step, not the phase's last.
        entry.IsStep = phase.PhaseNr != current;
      } else {
        entry.Text += " " + Format(TranslateText("(Step %d cannot be read)"), {phase.LastStepNr});
        entry.Grey = true;
        // Makes Apply report the problem instead of trying to load the phase.
        entry.Problem = std::move(problem);
      }
    }
    // The first phase of the number, as the phase list finds it.
    if (FItemIndex < 0 && phase.PhaseNr == (current < 0 ? 0 : current))
      FItemIndex = static_cast<std::int32_t>(FEntries.size());
    // The index was taken from the size before this push, so it is this entry's own position.
    FEntries.push_back(std::move(entry));
  }
  FStepList = false;
}

// Appends to FEntries and sets FItemIndex only while it is negative, so callers must clear both
// first. If the project's step is not listed, the index stays -1.
void TStepSelector::BuildStepList() {
  const std::vector<TStepSelectorPhase> phases = FProject->Phases();
  const std::int32_t current = FProject->StepNr();
  for (const TStepSelectorStep& step : FProject->ExistingSteps()) {
    std::string description;
    for (const TStepSelectorPhase& phase : phases)
      if (phase.PhaseNr == step.PhaseNr) {
        // The first phase with the number gives the name. If no phase matches, the description
        // stays empty and the text reads like "Step 12 ()".
        description = phase.Description;
        break;
      }
    TStepSelectorEntry entry;
    entry.IsStep = true;
    entry.PhaseNr = step.PhaseNr;
    entry.StepNr = step.StepNr;
    entry.Text = Format(TranslateText("Step %d (%s)"), {step.StepNr, description});
    entry.Problem = FProject->StepProblem(step.StepNr);
    if (!entry.Problem.empty()) {
      entry.Text += " " + TranslateText("cannot be read");
      entry.Grey = true;
    } else if (const std::string time = FProject->FormattedStepTime(step.StepNr); !time.empty())
      entry.Text += " " + time;
    if (FItemIndex < 0 && step.StepNr == current) FItemIndex = static_cast<std::int32_t>(FEntries.size());
    FEntries.push_back(std::move(entry));
  }
  FStepList = true;
}

std::string TStepSelector::Hint() const {
  // With fewer than two entries there is nothing to change to, so no hint is given.
  if (FEntries.size() < 2) return {};
  if (FStepList)
    return TranslateText("Change current step") + "\r\n" + TranslateText("Ctrl+Up for previous step") + "\r\n" +
           TranslateText("Ctrl+Down for next step");
  return TranslateText("Change current phase") + "\r\n" + TranslateText("Ctrl+Up for previous phase") + "\r\n" +
         TranslateText("Ctrl+Down for next phase");
}

void TStepSelector::ReloadIntermediateSteps() {
  if (!FProject || FProject->CallType() != TCallType::cltPreviewIntermediateResults) return;
  // Must precede BuildStepList, which reads the phases and steps afresh from the project. For
  // other call types the function has already returned, and the list stays as it was.
  FProject->ReloadPhaseData();
  FEntries.clear();
  FItemIndex = -1;
  BuildStepList();
  FEnabled = !FEntries.empty();
}

// Example: five steps are listed and the index is 4. The reload finds two more, the index is 4
// again, and the move goes to 5, the first new step. Without new steps the outcome is scoNone.
// From -1, no selection, it moves to the first entry.
TStepChangeOutcome TStepSelector::Next() {
  if (!FEnabled) return TStepChangeOutcome::scoNone;
  const auto last = static_cast<std::int32_t>(FEntries.size()) - 1;
  if (FItemIndex == last) {
    // The list shows the step it was at again; the steps found since follow it.
    ReloadIntermediateSteps();
  }
  // The size is read again because the reload may have changed it. The signed cast matters for an
  // empty list: -1 >= -1 stops here, where an unsigned size minus one would wrap round.
  if (FItemIndex >= static_cast<std::int32_t>(FEntries.size()) - 1) return TStepChangeOutcome::scoNone;
  ++FItemIndex;
  return Apply();
}

TStepChangeOutcome TStepSelector::Previous() {
  // Stops both at the first entry and at -1. Unlike Next, it never reloads the list.
  if (!FEnabled || FItemIndex <= 0) return TStepChangeOutcome::scoNone;
  --FItemIndex;
  return Apply();
}

TStepChangeOutcome TStepSelector::Apply() {
  if (!FProject || FItemIndex < 0 || FItemIndex >= static_cast<std::int32_t>(FEntries.size()))
    return TStepChangeOutcome::scoNone;
  // Phase and step are noted before the load, since a failed one can leave the project elsewhere
  // and these are what it is taken back to.
  const std::int32_t previousPhase = FProject->PhaseNr();
  const std::int32_t previousStep = FProject->StepNr();
  const TStepSelectorEntry& entry = FEntries[static_cast<std::size_t>(FItemIndex)];
  if (!entry.Problem.empty()) {
    // Said once; the selection goes back to what the project shows.
    const std::string text =
        Format(TranslateText(kUnreadableStepText), {entry.StepNr, FProject->StepNr()}) + "\n" + entry.Problem;
    // Destroys the entry, so the text was put together beforehand. The message follows the refill,
    // so the list already shows the project's own step when Tell runs.
    Refill(FProject);
    if (Tell) Tell(TranslateText(kUnreadableStepCaption), text);
    return TStepChangeOutcome::scoNone;
  }
  // A copy, because it is still needed for the message after Refill has destroyed the entry.
  const std::int32_t tried = entry.StepNr;
  const TChangeStepErrorType result =
      entry.IsStep ? FProject->SetStepNr(entry.StepNr) : FProject->SetPhaseNr(entry.PhaseNr);
  switch (result) {
    case TChangeStepErrorType::ceNone: return TStepChangeOutcome::scoChanged;
    case TChangeStepErrorType::ceStepNotFound:
    case TChangeStepErrorType::ceDataModelError: {
      // A step whose file could not be read (the project keeps why) is as a step known to be unreadable: the
      // project goes back to the step it showed, and that is said once.
      const std::string problem = result == TChangeStepErrorType::ceDataModelError && tried != kNoStepNumber
                                      ? FProject->StepProblem(tried)
                                      : std::string();
      // A known problem skips the question and goes straight back. Without one the user decides,
      // and a refusal or a missing AskYesNo ends in scoCloseProject.
      if (!problem.empty() ||
          (AskYesNo && AskYesNo(TranslateText(kReloadStepCaption), TranslateText(kReloadStepQuestion)))) {
        // A load that failed part way has left the project at the step it tried: the step shown before is read
        // again, so that the data shown is of one step.
        if (FProject->StepNr() != previousStep) FProject->SetStepNr(previousStep);
        FProject->SetPhaseNr(previousPhase);
        Refill(FProject);
        if (!problem.empty() && Tell)
          Tell(TranslateText(kUnreadableStepCaption),
               Format(TranslateText(kUnreadableStepText), {tried, FProject->StepNr()}) + "\n" + problem);
        // Counts as a change although the earlier position is restored, because the project was
        // set again on the way.
        return TStepChangeOutcome::scoChanged;
      }
      return TStepChangeOutcome::scoCloseProject;
    }
    case TChangeStepErrorType::ceProjectModified: {
      const TModifiedProjectChoice choice =
          AskModifiedProject ? AskModifiedProject() : TModifiedProjectChoice::mpcClose;
      if (choice == TModifiedProjectChoice::mpcReload) return TStepChangeOutcome::scoReloadProject;
      if (choice == TModifiedProjectChoice::mpcContinue) {
        // With the phases gone, the refill finds none and leaves the selector empty and disabled,
        // so no further step can be chosen from it.
        FProject->ClearPhaseList();
        Refill(FProject);
        return TStepChangeOutcome::scoChanged;
      }
      return TStepChangeOutcome::scoCloseProject;
    }
  }
  return TStepChangeOutcome::scoNone;
}

}  // namespace qvx
