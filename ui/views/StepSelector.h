// The main form's selector of the phase or calculation step the active
// project shows: the list it offers (phases, or every existing step), which
// entries are drawn grey, its hint, moving to the next or previous entry and
// applying the selected one to the project, with the questions a failed change
// asks. The selector never closes or reopens a project itself: it answers what
// the form is to do, which the form does once the project's own event handling
// has returned.
//
//   TProjectStepSource source(*project);
//   selector.Refill(&source);            // null: cleared and disabled
//   if (selector.Next() == TStepChangeOutcome::scoCloseProject) form.QueueRemoval(project);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TProjectManager;

struct TStepSelectorPhase {
  std::string Description;
  std::int32_t PhaseNr = 0;
  std::int32_t LastStepNr = 0;
  bool HasResults = false;
  bool HasPreviewData = false;
};

struct TStepSelectorStep {
  std::int32_t PhaseNr = 0;
  std::int32_t StepNr = 0;
};

// What the selector reads of the project and asks it to do.
class IStepSelectorProject {
public:
  virtual ~IStepSelectorProject() = default;
  virtual TCallType CallType() const = 0;
  virtual std::vector<TStepSelectorPhase> Phases() const = 0;
  // Every existing step of every phase, by phase and step.
  virtual std::vector<TStepSelectorStep> ExistingSteps() const = 0;
  virtual std::int32_t PhaseNr() const = 0;
  virtual std::int32_t StepNr() const = 0;
  // " (Time ...)" text of the step without the blank; empty without a time.
  virtual std::string FormattedStepTime(std::int32_t AStepNr) = 0;
  virtual TChangeStepErrorType SetStepNr(std::int32_t AStepNr) = 0;
  virtual TChangeStepErrorType SetPhaseNr(std::int32_t APhaseNr) = 0;
  virtual void ReloadPhaseData() = 0;
  virtual void ClearPhaseList() = 0;
  // Why the step cannot be shown (its file is damaged), in the words told to the user; empty for a step that
  // can be, as far as is known.
  virtual std::string StepProblem(std::int32_t AStepNr) = 0;
};

// The selector's source over a project manager.
class TProjectStepSource final : public IStepSelectorProject {
public:
  explicit TProjectStepSource(TProjectManager& AProject) : FProject(AProject) {}
  TProjectManager& Project() const { return FProject; }
  TCallType CallType() const override;
  std::vector<TStepSelectorPhase> Phases() const override;
  std::vector<TStepSelectorStep> ExistingSteps() const override;
  std::int32_t PhaseNr() const override;
  std::int32_t StepNr() const override;
  std::string FormattedStepTime(std::int32_t AStepNr) override;
  TChangeStepErrorType SetStepNr(std::int32_t AStepNr) override;
  TChangeStepErrorType SetPhaseNr(std::int32_t APhaseNr) override;
  void ReloadPhaseData() override;
  void ClearPhaseList() override;
  // A step whose file failed to load or whose time could not be read from it is kept as unreadable by the
  // project.
  std::string StepProblem(std::int32_t AStepNr) override;

private:
  // The failure of a step change kept for the step it was to show.
  TChangeStepErrorType Noted(TChangeStepErrorType AResult, std::int32_t AStepNr);

  TProjectManager& FProject;
};

struct TStepSelectorEntry {
  std::string Text;
  // A step of the step list (or a phase of the phase list whose last step cannot be read: one of its other steps),
  // else a phase of the phase list.
  bool IsStep = false;
  std::int32_t PhaseNr = 0;
  std::int32_t StepNr = 0;
  // A phase without the results (or preview data) the call type shows: grey, still choosable.
  bool Grey = false;
  // The step the entry shows cannot be read (why, in the project's words): grey; choosing it says so and the
  // project stays where it is.
  std::string Problem;
};

// What the form is to do after a change of the selection.
enum class TStepChangeOutcome {
  scoNone,           // nothing was changed
  scoChanged,        // the project shows the entry (or went back to the phase before)
  scoCloseProject,   // remove the project
  scoReloadProject,  // open the project file again, then remove the old project
};

// The answers of the modified-project question.
enum class TModifiedProjectChoice { mpcReload, mpcContinue, mpcClose };

inline constexpr const char* kReloadStepCaption = "Reload step";
inline constexpr const char* kReloadStepQuestion =
    "The selected step could not be opened. Do you want to return to the previous step? (If not, the project will "
    "be closed.)";
inline constexpr const char* kModifiedProjectCaption = "Modified project";
inline constexpr const char* kModifiedProjectText = "The project has been modified.";
inline constexpr std::int32_t kNoStepNumber = 65535;

class TStepSelector {
public:
  // The questions of a failed change; unset: "No" and "Close".
  std::function<bool(const std::string& ACaption, const std::string& AText)> AskYesNo;
  std::function<TModifiedProjectChoice()> AskModifiedProject;
  // Tells the user that the chosen step cannot be read; unset: nothing is said.
  std::function<void(const std::string& ACaption, const std::string& AText)> Tell;

  // Builds the list for the project (null: cleared and disabled). Call types
  // 3, 4, 5 and 11 with phases get a list: the step list with the phases/steps
  // button pressed or call type 11, else the phase list (with step numbers for call type 5).
  void Refill(IStepSelectorProject* AProject);
  void Clear();
  // The phases/steps button: pressed = the step list.
  bool StepsPressed() const { return FStepsPressed; }
  void SetStepsPressed(bool AValue) { FStepsPressed = AValue; }

  const std::vector<TStepSelectorEntry>& Entries() const { return FEntries; }
  std::int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(std::int32_t AIndex);
  bool Enabled() const { return FEnabled; }
  bool IsStepList() const { return FStepList; }
  // The up-down control's hint: empty with fewer than two entries.
  std::string Hint() const;

  // One entry on and applied; before moving past the last entry the steps of
  // an intermediate-results project are read again. Nothing while disabled.
  TStepChangeOutcome Next();
  TStepChangeOutcome Previous();
  // The selected entry to the project (the user chose it).
  TStepChangeOutcome Apply();
  // Call type 11: the phase data read again and the step list built anew.
  void ReloadIntermediateSteps();

private:
  void BuildPhaseList(bool AStepNumbers);
  void BuildStepList();

  IStepSelectorProject* FProject = nullptr;
  std::vector<TStepSelectorEntry> FEntries;
  std::int32_t FItemIndex = -1;
  bool FEnabled = false;
  bool FStepList = false;
  bool FStepsPressed = false;
};

}  // namespace qvx
