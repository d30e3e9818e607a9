// The phase list of the project-open dialog without its window: the phases
// (and, on request, the steps with step data) of the project whose file is
// selected, the texts of its cells, which nodes are grey, the initial
// selection, the step or phase the focused node stands for, and the picture
// the preview pane shows for it. The window drives it: it loads and clears the
// list, expands nodes, reports focus changes and reads what to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/PhaseDataList.h"

namespace qvx {

class TPhaseData;
class TProjectLoader_Abstract;
class TProjectPreviewPane;

// A step of an expanded phase (the curve data have their own TStepData).
struct TListStepData {
  std::int32_t FStep = 0;
  std::string FDescription;
};

// One node of the tree.
enum class TPhaseListNodeKind : std::uint8_t { Phase = 0, Step = 1, Placeholder = 2 };

struct TPhaseListNode {
  TPhaseListNodeKind Kind = TPhaseListNodeKind::Phase;
  TPhaseData* Phase = nullptr;  // of the node, or of its phase for a step node; not owned
  TPhaseListNode* Parent = nullptr;
  bool Expanded = false;  // a phase node's step nodes were built
  std::unique_ptr<TListStepData> Step;
  bool HasStepData = false;  // a phase node's last step has step data
  std::vector<std::unique_ptr<TPhaseListNode>> Children;
};

class TProjectPhaseList {
public:
  // Columns by index: expand buttons, calculation-status image, then the texts.
  static constexpr int ColumnCount = 10;
  // The step number that stands for "no steps listed".
  static constexpr std::int32_t NoStepNr = 65535;

  explicit TProjectPhaseList(bool AShowSteps) : FShowSteps(AShowSteps) {}
  TProjectPhaseList(const TProjectPhaseList&) = delete;
  TProjectPhaseList& operator=(const TProjectPhaseList&) = delete;

  bool ShowSteps() const { return FShowSteps; }
  void SetShowSteps(bool AValue) { FShowSteps = AValue; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool AValue) { FPreviewIsVisible = AValue; }
  // The pane focus changes show their picture in (null for none; not owned).
  void SetPreviewPane(TProjectPreviewPane* APane) { FPreviewPane = APane; }

  // Clears the list, then, with a loader, lists its phases (errors of
  // LoadPhases pass on, with the list left empty) and focuses the last phase
  // with results, else the last phase. The loader is not owned and must live
  // until the next LoadList or Clear.
  void LoadList(TProjectLoader_Abstract* AProjectLoader);
  // Empties the tree and forgets the loader.
  void Clear();

  // Builds the step nodes of a phase node on its first expansion (with steps
  // shown): one per step number of a phase with results whose step data exist.
  void Expand(TPhaseListNode& ANode);

  // Focuses the node (null for none) and shows its picture in the preview pane.
  void SetFocusedNode(TPhaseListNode* ANode);
  TPhaseListNode* FocusedNode() const { return FFocusedNode; }

  // The step or phase to open for the focused node: a step node's number, a
  // phase's last step with step data, else "L" and the phase number for a
  // file-based project with that phase's file, else empty.
  std::string GetStep();

  // The header of a column (translated; empty for columns 0 and 1) and whether it is shown.
  static std::string HeaderText(int AColumn);
  bool ColumnVisible(int AColumn) const;
  // The text of a cell; empty for any other cell.
  std::string CellText(const TPhaseListNode& ANode, int AColumn) const;
  // The calculation-status image of a phase node (column 1), -1 for no image.
  static std::int32_t ImageIndex(const TPhaseListNode& ANode);
  // A phase node drawn grey: steps are shown and its last step has no step data.
  bool IsGrey(const TPhaseListNode& ANode) const;

  // A press right of column 0 lets the next double click close the dialog as OK.
  void MousePressed(int AColumn) { FDoubleClickIsOk = AColumn > 0; }
  bool DoubleClickIsOk() const { return FDoubleClickIsOk; }

  const std::vector<std::unique_ptr<TPhaseListNode>>& Nodes() const { return FNodes; }
  const TPhaseDataList& PhaseList() const { return FPhaseList; }
  TProjectLoader_Abstract* ProjectLoader() const { return FProjectLoader; }

private:
  void ShowPreviewOf(const TPhaseListNode* ANode);

  bool FDoubleClickIsOk = false;
  bool FShowSteps = true;
  bool FPreviewIsVisible = false;
  TProjectLoader_Abstract* FProjectLoader = nullptr;  // not owned
  TProjectPreviewPane* FPreviewPane = nullptr;        // not owned
  TPhaseDataList FPhaseList;
  std::vector<std::unique_ptr<TPhaseListNode>> FNodes;
  TPhaseListNode* FFocusedNode = nullptr;
};

}  // namespace qvx
