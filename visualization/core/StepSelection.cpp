/*
 * Builds a two-level tree of phases and their steps with tick boxes and turns the ticks into a
 * list of steps in ascending step number. LoadList must run first, since it creates the nodes the
 * other methods walk. Ticks go down from a phase to its steps and come back up as the phase's
 * checked, unchecked or mixed state. The selection style decides whether the steps' own ticks
 * count or a phase's tick stands for its last step. The dialog fills the tree from a project,
 * restores a stored selection and is shown again until the choice is accepted or given up.
 */
#include "visualization/core/StepSelection.h"

#include <algorithm>
#include <cmath>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/QuantityTypeDataModel.h"
#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// --- TStepSelectionProperties -------------------------------------------------------------------

std::unique_ptr<TStepSelectionProperties> TStepSelectionProperties::Clone() const {
  // The copy is made through Assign, so a new field has to be added there to survive cloning.
  auto copy = std::make_unique<TStepSelectionProperties>();
  copy->Assign(*this);
  return copy;
}

void TStepSelectionProperties::Assign(const TStepSelectionProperties& ASource) {
  PhaseSelectionStyle = ASource.PhaseSelectionStyle;
  SelectedSteps = ASource.SelectedSteps;
  SelectedPhases = ASource.SelectedPhases;
}

// --- TStepSelectionTree -------------------------------------------------------------------------

void TStepSelectionTree::LoadList(const TPhaseDataList* APhaseList, const TPhaseResults* APhaseResults,
                                  std::string ATimeUnit, TStepFileExists AStepFileExists, bool AIsMPM) {
  FPhaseList = APhaseList;
  FPhaseResults = APhaseResults;
  FTimeUnit = std::move(ATimeUnit);
  FStepFileExists = std::move(AStepFileExists);
  FIsMPM = AIsMPM;
  Clear();
  if (!FPhaseList) return;
  for (const TPhaseData* phase : *FPhaseList) {
    auto node = std::make_unique<TNode>();
    // The node points at the list's own phase, so the phase list has to outlive the loaded nodes.
    node->Phase = phase;
    if (FShowSteps && phase->FirstStepNr() != kNoStep && phase->LastStepNr() != kNoStep) {
      node->HasChildren = true;
      // Only the last step's file is asked for here; in material-point mode no file is asked for
      // at all, and without a callback none counts as present.
      node->HasResults = FIsMPM || (FStepFileExists && FStepFileExists(phase->LastStepNr()));
      AddSteps(*node);
      UpdateFromChildren(*node);
    } else if (!FShowSteps && FStepProblem && phase->LastStepNr() != kNoStep) {
      // Without step rows a phase's tick stands for its last step, so a problem with that step is
      // the phase's own.
      node->Problem = FStepProblem(phase->LastStepNr());
      if (!node->Problem.empty()) node->CheckState = TStepCheckState::Unchecked;
    }
    FRoots.push_back(std::move(node));
  }
}

void TStepSelectionTree::AddSteps(TNode& APhaseNode) {
  const TPhaseData& phase = *APhaseNode.Phase;
  for (std::int32_t i = phase.FirstStepNr(); i <= phase.LastStepNr(); ++i) {
    // Numbers without a file get no row: with steps 5 to 8 and no file for 6, the phase has the
    // children 5, 7 and 8.
    if (!FIsMPM && !(FStepFileExists && FStepFileExists(i))) continue;
    auto step = std::make_unique<TStepNodeData>();
    step->StepNr = TStepNr::FromInteger(i);
    step->Description = Format(TranslateText("Step %s"), {IntToStr(i)});
    // A step whose summary could not be read has no time: its reached values are none of its own.
    const TStepResult* result = FPhaseResults ? FPhaseResults->GetStepResults(i) : nullptr;
    if (result && !result->IsUnreadable()) {
      const TReached* reached = result->Reached();
      const TCalcInfo* info = result->CalcInfo();
      // A time the step does not hold (NaN) is no time of it: the dynamic time may stand in.
      const auto heldTime = [](double AValue) { return std::isfinite(AValue) && AValue != 0; };
      if (reached && info && heldTime(reached->SumMTime())) {
        step->TimeEnd = reached->SumMTime();
        // The start is the reached time less the step's own duration: 12.5 reached with a step of
        // 2.5 starts at 10.
        step->TimeStart = step->TimeEnd - info->MTime();
        step->TimeUnit = FTimeUnit;
      } else if (reached && info && heldTime(reached->SumMDynTime())) {
        // Reached only when the other time is zero or not finite; dynamic time is labelled in
        // seconds, whatever unit LoadList was given.
        step->TimeEnd = reached->SumMDynTime();
        step->TimeStart = step->TimeEnd - info->MDynTime();
        step->TimeUnit = "s";
      }
    }
    auto node = std::make_unique<TNode>();
    if (FStepProblem) node->Problem = FStepProblem(i);
    if (!node->Problem.empty()) {
      step->Description += " " + TranslateText("(cannot be read)");
      node->CheckState = TStepCheckState::Unchecked;
    } else if (step->TimeEnd > 0) {
      // The time the step reached goes with its name: the phase's columns ("Starts from" its start phase) are no
      // step's. Times are shown with a decimal point, whatever the user's locale.
      step->Description += " " + Format("(t = %.2f %s)", {step->TimeEnd, step->TimeUnit}, InvariantFormatSettings());
    }
    node->Phase = &phase;
    node->Step = std::move(step);
    // The phase node is on the heap, so this pointer stays good when LoadList moves the owning
    // pointer into FRoots.
    node->Parent = &APhaseNode;
    APhaseNode.Children.push_back(std::move(node));
  }
}

TStepSelectionTree::TNode& TStepSelectionTree::Phase(std::int32_t AIndex) const {
  CheckIndex(AIndex, FRoots.size());
  return *FRoots[static_cast<std::size_t>(AIndex)];
}

std::string TStepSelectionTree::ColumnCaption(std::int32_t AColumn) {
  // The position in the table is the column number, so the order has to follow the column
  // constants.
  static constexpr const char* kCaptions[ColumnCount] = {
      "",           "",      "Phase",      "Phase no.", "Starts from", "Calculation type",
      "Load input", "Steps", "First step", "Last step"};
  if (AColumn < 0 || AColumn >= ColumnCount)
    throw Exception("Invalid ColumnID " + IntToStr(AColumn) + "in  TFrameSelectSteps.SetColumns");
  return kCaptions[AColumn][0] ? TranslateText(kCaptions[AColumn]) : std::string();
}

// The step count and the first and last step columns exclude each other, depending on whether
// steps have rows. A number out of range is hidden here, where ColumnCaption raises.
bool TStepSelectionTree::IsColumnVisible(std::int32_t AColumn) const {
  switch (AColumn) {
    case colSteps: return !FShowSteps;
    case colFirstStep:
    case colLastStep: return FShowSteps;
    default: return AColumn >= 0 && AColumn < ColumnCount;
  }
}

std::string TStepSelectionTree::CellText(const TNode& ANode, std::int32_t AColumn) const {
  const TPhaseData& phase = *ANode.Phase;
  const bool initial = phase.PhaseNr() == 0;
  switch (AColumn) {
    case colPhaseStep: return ANode.IsStep() ? ANode.Step->Description : phase.Description();
    case colPhaseNo: return IntToStr(phase.PhaseNr());
    case colStartsFrom:
      if (ANode.IsStep()) return {};
      return initial ? TranslateText("N/A") : IntToStr(phase.Parameters().StartPhaseNr);
    case colCalculationType: return CalcTypeCodeToCaption(phase.Parameters().CalcType);
    case colLoadInput: return initial ? TranslateText("N/A") : CalcTypeCodeToCaption(phase.Parameters().LoadInput);
    case colSteps: return ANode.IsStep() ? std::string() : IntToStr(phase.StepsCount());
    case colFirstStep: return ANode.IsStep() ? std::string() : phase.FirstStepName();
    case colLastStep: return ANode.IsStep() ? std::string() : phase.LastStepName();
    default: return {};
  }
}

// A node with a problem stays unchecked whatever is asked. The parent is not touched, so callers
// have to run UpdateFromChildren on it afterwards.
void TStepSelectionTree::Check(TNode& ANode, bool AChecked) {
  ANode.CheckState = AChecked && ANode.Problem.empty() ? TStepCheckState::Checked : TStepCheckState::Unchecked;
}

void TStepSelectionTree::CheckSubtree(TNode& ANode, bool AChecked) {
  Check(ANode, AChecked);
  for (auto& child : ANode.Children) CheckSubtree(*child, AChecked);
  // For a phase with steps this replaces the state set above: when none of its steps can be read,
  // ticking it still ends unchecked.
  UpdateFromChildren(ANode);
}

// Works out a phase's state from its steps. With four steps of which one is unreadable, two ticked
// and one not, the phase is mixed; ticking that last one makes it checked.
void TStepSelectionTree::UpdateFromChildren(TNode& ANode) {
  // A phase follows the steps that can be read: those that cannot are never ticked.
  bool all = true, none = true, any = false;
  for (const auto& child : ANode.Children) {
    if (!child->Problem.empty()) continue;
    any = true;
    all = all && child->CheckState == TStepCheckState::Checked;
    none = none && child->CheckState == TStepCheckState::Unchecked;
  }
  // A node without children keeps the state it was given directly.
  if (ANode.Children.empty()) return;
  // With no readable step both flags are still true, and the line below would report the phase as
  // checked.
  if (!any) ANode.CheckState = TStepCheckState::Unchecked;
  else ANode.CheckState = all ? TStepCheckState::Checked : none ? TStepCheckState::Unchecked : TStepCheckState::Mixed;
}

void TStepSelectionTree::SetCheckState(TNode& ANode, bool AChecked) {
  CheckSubtree(ANode, AChecked);
  // One level up is enough, because steps hang directly under a phase and phases have no parent.
  if (ANode.Parent) UpdateFromChildren(*ANode.Parent);
}

void TStepSelectionTree::UnSelectAll() {
  for (auto& root : FRoots) CheckSubtree(*root, false);
}

void TStepSelectionTree::CheckSteps(bool AChecked) {
  for (auto& root : FRoots) {
    for (auto& step : root->Children) Check(*step, AChecked);
    // With step rows the phase's box follows its steps instead, and a phase without children keeps
    // its state.
    if (!FShowSteps) Check(*root, AChecked);
    UpdateFromChildren(*root);
  }
}

void TStepSelectionTree::SelectPhases() {
  for (auto& root : FRoots) {
    // Also unticks the other steps: for readable steps 5 to 8 only 8 stays ticked, which leaves
    // the phase mixed.
    for (auto& step : root->Children) Check(*step, step->Step->StepNr.FValue == root->Phase->LastStepNr());
    UpdateFromChildren(*root);
  }
}

void TStepSelectionTree::SetPhaseSelectionStyle(TPhaseSelectionStyle Value) {
  FPhaseSelectionStyle = Value;
  // Only whether the phase can be opened changes; the step nodes and their ticks remain, so
  // switching back to individual steps finds them as they were.
  for (auto& root : FRoots) root->HasChildren = Value == TPhaseSelectionStyle::pssAllSteps && !root->Children.empty();
}

// Gives one entry per ticked step, or per ticked phase its last step. In the second case a mixed
// phase adds nothing, since only the checked state counts.
TStepList TStepSelectionTree::CreateSelectedStepsList() const {
  TStepList steps;
  const bool individual = FShowSteps && FPhaseSelectionStyle == TPhaseSelectionStyle::pssAllSteps;
  for (const auto& root : FRoots) {
    if (individual) {
      for (const auto& step : root->Children)
        if (step->CheckState == TStepCheckState::Checked)
          steps.push_back(std::make_unique<TStep>(root->Phase, step->Step->StepNr));
    } else if (root->CheckState == TStepCheckState::Checked && root->Problem.empty()) {
      steps.push_back(std::make_unique<TStep>(root->Phase, TStepNr::FromInteger(root->Phase->LastStepNr())));
    }
  }
  // Phases need not be listed in step order; entries with equal step numbers keep the order of the
  // phases.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& A, const auto& B) { return A->StepNr().FValue < B->StepNr().FValue; });
  return steps;
}

// Records ticks of both levels whatever the style. A mixed phase is not among the phases, but its
// ticked steps are among the steps.
std::unique_ptr<TStepSelectionProperties> TStepSelectionTree::CreateSelectionProperties() const {
  auto properties = std::make_unique<TStepSelectionProperties>();
  properties->PhaseSelectionStyle = FPhaseSelectionStyle;
  for (const auto& root : FRoots) {
    if (root->CheckState == TStepCheckState::Checked) properties->SelectedPhases.insert(root->Phase->PhaseNr());
    for (const auto& step : root->Children)
      if (step->CheckState == TStepCheckState::Checked) properties->SelectedSteps.insert(step->Step->StepNr.FValue);
  }
  return properties;
}

// Only adds ticks and removes none, so a caller wanting exactly the stored selection has to call
// UnSelectAll first, as the dialog does.
void TStepSelectionTree::SetSelectionProperties(const TStepSelectionProperties& AProperties) {
  SetPhaseSelectionStyle(AProperties.PhaseSelectionStyle);
  for (auto& root : FRoots) {
    for (auto& step : root->Children)
      if (AProperties.SelectedSteps.contains(step->Step->StepNr.FValue)) Check(*step, true);
    UpdateFromChildren(*root);
    // A stored phase ticks all its readable steps, even those not stored: if it was saved with
    // steps 5 and 6 and now has 5 to 8, all four are ticked.
    if (AProperties.SelectedPhases.contains(root->Phase->PhaseNr())) CheckSubtree(*root, true);
  }
}

// --- TSelectStepsDialog -------------------------------------------------------------------------

TSelectStepsDialog::TSelectStepsDialog(const TVisualizationProject_Abstract& AProject,
                                       const TStepSelectionProperties* AStored) {
  const TDataModel* model = AProject.GetDataModel();
  const std::string timeUnit =
      model && model->GenInfo() ? model->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmTime) : "";
  // The tree keeps this callback, which refers to the project, so the project has to outlive the
  // dialog.
  FTree.LoadList(
      AProject.GetPhaseList(), AProject.GetPhaseResults(), timeUnit,
      [&AProject](std::int32_t AStepNr) {
        const std::string file = AProject.GetStepFile(AStepNr);
        return !file.empty() && FileExistsLongPath(file);
      },
      false);
  FTree.UnSelectAll();
  if (AStored) FTree.SetSelectionProperties(*AStored);
  else FTree.SetPhaseSelectionStyle(TPhaseSelectionStyle::pssLastStepOnly);
}

// SetStyleIndex casts a position in this list to the style, so the order has to match the
// enumeration's values.
std::vector<std::string> TSelectStepsDialog::StyleCaptions() {
  return {TranslateText("Last step of phase"), TranslateText("Individual steps")};
}

void TSelectStepsDialog::SetStyleIndex(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex > 1) RaiseRangeError();
  FTree.SetPhaseSelectionStyle(static_cast<TPhaseSelectionStyle>(AIndex));
}

// ASteps is written only on success; after a refusal the caller's list is unchanged. Exactly
// kConfirmStepCount steps pass without a question, one more asks.
bool TSelectStepsDialog::TryAccept(TStepList& ASteps) {
  TStepList steps = FTree.CreateSelectedStepsList();
  if (steps.empty()) {
    ShowWarningMessage(TranslateText("No steps are selected."), TranslateText("Warning"));
    return false;
  }
  const auto count = static_cast<std::int32_t>(steps.size());
  if (count > kConfirmStepCount &&
      !AskYesNoFmt(TranslateText("%d steps are selected. Curve generation might take a long time. Would you like to "
                                 "continue?"),
                   {count}, TranslateText("Confirmation")))
    return false;
  ASteps = std::move(steps);
  return true;
}

std::pair<TStepList, std::unique_ptr<TStepSelectionProperties>> TSelectStepsDialog::SelectStepsForCurves(
    const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* AStored,
    const std::function<bool(TSelectStepsDialog&)>& AShowModal) {
  TSelectStepsDialog dialog(AProject, AStored);
  TStepList steps;
  // A refused choice shows the same dialog again with its ticks kept. A false result from
  // AShowModal, or an empty callback, ends the loop with no steps.
  while (AShowModal && AShowModal(dialog)) {
    if (dialog.TryAccept(steps)) break;
  }
  // The selection is returned even when the dialog was given up, so an empty step list does not
  // mean the ticks are unchanged.
  return {std::move(steps), dialog.CreateSelectionProperties()};
}

}  // namespace qvx
