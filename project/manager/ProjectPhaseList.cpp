/*
 * Builds a tree of phase nodes from a project loader and answers what the dialog shows and opens
 * for them. LoadList fills the phase list and gives each phase with steps a placeholder child,
 * which Expand later replaces by real step nodes. Nodes point into the phase list and to their
 * parents, so they are valid only until the next Clear or LoadList. A focus change leads to the
 * preview walk, which follows start phases until it finds a picture.
 */
#include "project/manager/ProjectPhaseList.h"

#include <unordered_set>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectPreviewPane.h"

namespace qvx {

namespace project_phase_list {

// The index is the column number. A list shorter than ColumnCount would still compile but leave
// null pointers at its end, so change both together.
constexpr const char* HeaderTexts[TProjectPhaseList::ColumnCount] = {
    "", "", "Phase", "Phase no.", "Starts from", "Calculation type", "Load input", "Steps", "First step", "Last step"};

std::string NotAvailable() { return TranslateText("N/A"); }

}  // namespace project_phase_list

using namespace project_phase_list;

void TProjectPhaseList::Clear() {
  // The picture shown belongs to a phase or loader that goes now.
  if (FPreviewPane && FPreviewPane->LastSetPreview()) FPreviewPane->SetPreview(nullptr);
  // The focus points at a node and the nodes point at phases, so they are dropped in that order,
  // before the phases themselves.
  FFocusedNode = nullptr;
  FNodes.clear();
  FPhaseList.Clear();
  FProjectLoader = nullptr;
}

void TProjectPhaseList::LoadList(TProjectLoader_Abstract* AProjectLoader) {
  Clear();
  FProjectLoader = AProjectLoader;
  if (!FProjectLoader) return;
  try {
    FProjectLoader->LoadPhases(FPhaseList);
  } catch (...) {
    // Drops phases listed before the error. No nodes exist yet at this point, but the loader stays
    // set until the next Clear or LoadList.
    FPhaseList.Clear();
    throw;
  }
  for (TPhaseData* phase : FPhaseList) {
    auto node = std::make_unique<TPhaseListNode>();
    node->Phase = phase;
    // The placeholder stands for the steps until Expand runs, so loading asks about one step per
    // phase rather than all of them. A phase with no steps listed gets no child, and its
    // HasStepData stays false.
    if (FShowSteps && phase->FirstStepNr() != NoStepNr && phase->LastStepNr() != NoStepNr) {
      auto placeholder = std::make_unique<TPhaseListNode>();
      placeholder->Kind = TPhaseListNodeKind::Placeholder;
      placeholder->Phase = phase;
      placeholder->Parent = node.get();
      node->Children.push_back(std::move(placeholder));
      node->HasStepData = FProjectLoader->StepDataExists(phase->LastStepNr());
    }
    FNodes.push_back(std::move(node));
  }
  TPhaseListNode* initial = nullptr;
  for (auto it = FNodes.rbegin(); it != FNodes.rend() && !initial; ++it)
    if ((*it)->Phase->HasResults()) initial = it->get();
  // The search above runs from the end: if phases 0, 1 and 3 of 0 to 4 have results, 3 is focused.
  // Without results the last phase is taken.
  if (!initial && !FNodes.empty()) initial = FNodes.back().get();
  if (initial) SetFocusedNode(initial);
}

void TProjectPhaseList::Expand(TPhaseListNode& ANode) {
  if (!FShowSteps || ANode.Kind != TPhaseListNodeKind::Phase || ANode.Expanded) return;
  ANode.Expanded = true;
  // Clearing the children would leave a focused placeholder dangling, so the focus moves to the
  // phase node first. The phase is the same, so the picture needs no change.
  if (FFocusedNode && FFocusedNode->Parent == &ANode) FFocusedNode = &ANode;
  ANode.Children.clear();
  TPhaseData* phase = ANode.Phase;
  // Expanded is already set, so a phase without results loses its placeholder and is not tried
  // again.
  if (!phase || !phase->HasResults() || !FProjectLoader) return;
  // 64-bit counting, so that a last step of the largest number ends the loop.
  for (std::int64_t nr = phase->FirstStepNr(); nr <= phase->LastStepNr(); ++nr) {
    const auto stepNr = static_cast<std::int32_t>(nr);
    // Step numbers may have gaps: for steps 10 to 14 with data for 10, 12 and 14, three nodes are
    // made.
    if (!FProjectLoader->StepDataExists(stepNr)) continue;
    auto node = std::make_unique<TPhaseListNode>();
    node->Kind = TPhaseListNodeKind::Step;
    node->Phase = phase;
    node->Parent = &ANode;
    node->Step =
        std::make_unique<TListStepData>(TListStepData{stepNr, Format(TranslateText("Step %s"), {std::to_string(nr)})});
    ANode.Children.push_back(std::move(node));
  }
}

// With a null node or a hidden preview the pane keeps what it showed.
void TProjectPhaseList::SetFocusedNode(TPhaseListNode* ANode) {
  FFocusedNode = ANode;
  if (FPreviewIsVisible && ANode) ShowPreviewOf(ANode);
}

void TProjectPhaseList::ShowPreviewOf(const TPhaseListNode* ANode) {
  if (!FPreviewPane) return;
  // Step and placeholder nodes show the picture of their phase node.
  const TPhaseListNode* phaseNode = ANode->Kind == TPhaseListNodeKind::Phase ? ANode : ANode->Parent;
  const TPhaseData* phase = phaseNode ? phaseNode->Phase : nullptr;
  // Each phase is visited once: a start phase missing from the list or a cycle
  // of start phases ends the walk without a picture.
  std::unordered_set<const TPhaseData*> visited;
  // If phase 3 has no picture and starts from phase 2, which has one, that picture is shown with
  // the description of phase 2.
  while (phase && visited.insert(phase).second) {
    if (const TGraphic* picture = phase->GetPreviewGraphic()) {
      FPreviewPane->SetPreview(picture);
      FPreviewPane->SetPreviewCaption(phase->Description() + ":");
      return;
    }
    if (phase->PhaseNr() == 0) {
      // Phase 0 ends the walk: without a picture of its own, the project's preview takes its
      // place.
      if (FProjectLoader && FProjectLoader->LoadPreview() && FProjectLoader->Preview()) {
        FPreviewPane->SetPreview(FProjectLoader->Preview());
        FPreviewPane->SetPreviewCaption(TranslateText("Project preview"));
      } else FPreviewPane->SetPreview(nullptr);
      return;
    }
    phase = FPhaseList.GetPhaseData(phase->Parameters().StartPhaseNr);
  }
  FPreviewPane->SetPreview(nullptr);
}

std::string TProjectPhaseList::GetStep() {
  const TPhaseListNode* node = FFocusedNode;
  if (!node) return {};
  if (node->Kind == TPhaseListNodeKind::Step) return node->Step ? std::to_string(node->Step->FStep) : std::string();
  if (node->Kind == TPhaseListNodeKind::Placeholder) node = node->Parent;
  const TPhaseData* phase = node ? node->Phase : nullptr;
  if (!phase || !FProjectLoader) return {};
  // Counts down from the last step, so with steps 10 to 14 and data up to 12 the answer is "12".
  if (phase->HasResults())
    for (std::int64_t nr = phase->LastStepNr(); nr >= phase->FirstStepNr(); --nr)
      if (FProjectLoader->StepDataExists(static_cast<std::int32_t>(nr))) return std::to_string(nr);
  // Reached when no step has data: phase 3 then gives "L3", provided its file exists.
  if (dynamic_cast<const TProjectLoader_FileBased*>(FProjectLoader) && FProjectLoader->ProjectDir() &&
      FileExistsIgnoringCase(FProjectLoader->ProjectDir()->GetLXX(phase->PhaseNr())))
    return "L" + std::to_string(phase->PhaseNr());
  return {};
}

std::string TProjectPhaseList::HeaderText(int AColumn) {
  if (AColumn < 2 || AColumn >= ColumnCount) return {};
  return TranslateText(HeaderTexts[AColumn]);
}

bool TProjectPhaseList::ColumnVisible(int AColumn) const {
  if (AColumn < 0 || AColumn >= ColumnCount) return false;
  // The two modes exclude each other: first and last step with the expand buttons when steps are
  // shown, otherwise the number of steps.
  if (AColumn == 0 || AColumn == 8 || AColumn == 9) return FShowSteps;
  if (AColumn == 7) return !FShowSteps;
  return true;
}

std::string TProjectPhaseList::CellText(const TPhaseListNode& ANode, int AColumn) const {
  const TPhaseData* phase = ANode.Phase;
  if (!phase || ANode.Kind == TPhaseListNodeKind::Placeholder) return {};
  const bool isStep = ANode.Kind == TPhaseListNodeKind::Step;
  // Phase 0 starts from no other phase, so its start phase, load input and step count read "N/A".
  const bool initial = phase->PhaseNr() == 0;
  switch (AColumn) {
    case 2: return isStep ? (ANode.Step ? ANode.Step->FDescription : std::string()) : phase->Description();
    case 3: return std::to_string(phase->PhaseNr());
    case 4:
      if (isStep) return {};
      return initial ? NotAvailable() : std::to_string(phase->Parameters().StartPhaseNr);
    case 5: return CalcTypeCodeToCaption(phase->Parameters().CalcType);
    case 6: return initial ? NotAvailable() : CalcTypeCodeToCaption(phase->Parameters().LoadInput);
    case 7:
      if (isStep) return {};
      return initial ? NotAvailable() : std::to_string(phase->StepsCount());
    case 8: return isStep ? std::string() : phase->FirstStepName();
    case 9: return isStep ? std::string() : phase->LastStepName();
    default: return {};
  }
}

std::int32_t TProjectPhaseList::ImageIndex(const TPhaseListNode& ANode) {
  // The status itself serves as the image index, so the window's images must be in the order of
  // its values.
  if (ANode.Kind != TPhaseListNodeKind::Phase) return -1;
  return ANode.Phase ? ANode.Phase->CalcStatus() : 0;
}

bool TProjectPhaseList::IsGrey(const TPhaseListNode& ANode) const {
  // This includes phases that list no steps at all.
  return FShowSteps && ANode.Kind == TPhaseListNodeKind::Phase && !ANode.HasStepData;
}

}  // namespace qvx
