// Picking phases or individual steps (for animations and curves): a check tree
// of the project's phases with their saved steps beneath, the selection style,
// the selected steps and a stored selection that can be shown again later; and
// the logic of the "Select steps for curves" dialog around it. A tree view binds
// to TStepSelectionTree: roots are phases, their children steps.
//
//   TStepSelectionTree tree;
//   tree.LoadList(phases, results, "day", stepFile, false);
//   tree.SelectPhases();
//   auto steps = tree.CreateSelectedStepsList();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/PhaseData.h"
#include "runtime/Object.h"

namespace qvx {

class TPhaseDataList;
class TPhaseResults;
class TVisualizationProject_Abstract;

enum class TPhaseSelectionStyle : std::uint8_t { pssLastStepOnly, pssAllSteps };

// One step of a phase as the tree shows it.
struct TStepNodeData {
  TStepNr StepNr;
  std::string Description;
  double TimeStart = 0;
  double TimeEnd = 0;
  std::string TimeUnit;
};

// A selection kept to be shown again: the style, the step numbers of the
// selected steps and the phase numbers of the selected phases.
class TStepSelectionProperties : public TObject {
public:
  std::string ClassName() const override { return "TStepSelectionProperties"; }
  std::unique_ptr<TStepSelectionProperties> Clone() const;
  void Assign(const TStepSelectionProperties& ASource);

  TPhaseSelectionStyle PhaseSelectionStyle = TPhaseSelectionStyle::pssLastStepOnly;
  std::set<std::int32_t> SelectedSteps;
  std::set<std::int32_t> SelectedPhases;
};

using TStepList = std::vector<std::unique_ptr<TStep>>;

enum class TStepCheckState : std::uint8_t { Unchecked, Checked, Mixed };

class TStepSelectionTree {
public:
  // The columns, in order.
  enum TColumn : std::int32_t {
    colCheck,
    colImage,
    colPhaseStep,
    colPhaseNo,
    colStartsFrom,
    colCalculationType,
    colLoadInput,
    colSteps,
    colFirstStep,
    colLastStep,
    ColumnCount
  };
  // The step number of a phase whose steps are not known.
  static constexpr std::int32_t kNoStep = 65535;

  struct TNode {
    bool IsStep() const { return Step != nullptr; }
    const TPhaseData* Phase = nullptr;
    std::unique_ptr<TStepNodeData> Step;  // step nodes
    bool HasResults = false;              // phase nodes
    // A phase with steps to show: it can be expanded.
    bool HasChildren = false;
    TStepCheckState CheckState = TStepCheckState::Checked;
    // Why the step (for a phase shown without its steps: its last step) cannot be read; empty when it can. Such a
    // node is grey, stays unticked and is never selected.
    std::string Problem;
    TNode* Parent = nullptr;
    std::vector<std::unique_ptr<TNode>> Children;
  };

  // Whether the step file of a step exists.
  using TStepFileExists = std::function<bool(std::int32_t AStepNr)>;
  // Why a step cannot be read; empty when it can.
  using TStepProblem = std::function<std::string(std::int32_t AStepNr)>;
  // Asked of every node's step by the next LoadList (unset: every step can be read).
  void SetStepProblem(TStepProblem AStepProblem) { FStepProblem = std::move(AStepProblem); }

  // Fills the tree: a phase node per phase, its saved step nodes beneath. A
  // phase has results in MPM mode, else when its last step's file exists;
  // outside MPM mode a step whose file is missing is left out. ATimeUnit is the
  // project's unit of time. Nothing handed in is owned; the phases and results
  // must outlive the tree's use.
  void LoadList(const TPhaseDataList* APhaseList, const TPhaseResults* APhaseResults, std::string ATimeUnit,
                TStepFileExists AStepFileExists, bool AIsMPM);
  void Clear() { FRoots.clear(); }

  std::int32_t PhaseCount() const { return static_cast<std::int32_t>(FRoots.size()); }
  TNode& Phase(std::int32_t AIndex) const;
  // The text of a cell; empty for the check and image columns.
  std::string CellText(const TNode& ANode, std::int32_t AColumn) const;
  // Phase nodes without results are shown grey (only while steps are shown), and nodes that cannot be read.
  bool IsGreyed(const TNode& ANode) const {
    return !ANode.Problem.empty() || (FShowSteps && !ANode.IsStep() && !ANode.HasResults);
  }
  // The columns shown: with steps 0, 8 and 9 and not 7, without them 0 and 7 and not 8 and 9.
  bool IsColumnVisible(std::int32_t AColumn) const;
  // The caption of a column (translated); "Invalid ColumnID ..." for one that does not exist.
  static std::string ColumnCaption(std::int32_t AColumn);

  // Checks or unchecks a node, its children with it; the phase above follows (mixed when its steps differ).
  void SetCheckState(TNode& ANode, bool AChecked);
  void UnSelectAll();
  // Every step node, and every phase node when steps are not shown.
  void SelectAll() { CheckSteps(true); }
  void SelectNone() { CheckSteps(false); }
  // Exactly the last step of every phase.
  void SelectPhases();

  bool ShowSteps() const { return FShowSteps; }
  void SetShowSteps(bool Value) { FShowSteps = Value; }
  TPhaseSelectionStyle PhaseSelectionStyle() const { return FPhaseSelectionStyle; }
  // The phases can be expanded for pssAllSteps only.
  void SetPhaseSelectionStyle(TPhaseSelectionStyle Value);

  // The ticked steps (pssAllSteps with steps shown), else the last steps of
  // the ticked phases; sorted by step number. Mixed nodes do not count.
  TStepList CreateSelectedStepsList() const;
  std::unique_ptr<TStepSelectionProperties> CreateSelectionProperties() const;
  // Sets the style and checks the stored steps and phases; unchecks nothing.
  void SetSelectionProperties(const TStepSelectionProperties& AProperties);

private:
  void CheckSteps(bool AChecked);
  void AddSteps(TNode& APhaseNode);
  // Ticks a node that can be read; unticks it otherwise.
  static void Check(TNode& ANode, bool AChecked);
  static void CheckSubtree(TNode& ANode, bool AChecked);
  static void UpdateFromChildren(TNode& ANode);

  const TPhaseDataList* FPhaseList = nullptr;
  const TPhaseResults* FPhaseResults = nullptr;
  std::string FTimeUnit;
  TStepFileExists FStepFileExists;
  TStepProblem FStepProblem;
  bool FIsMPM = false;
  bool FShowSteps = true;
  TPhaseSelectionStyle FPhaseSelectionStyle = TPhaseSelectionStyle::pssAllSteps;
  std::vector<std::unique_ptr<TNode>> FRoots;
};

// The logic of the "Select steps for curves" dialog.
class TSelectStepsDialog {
public:
  // Steps above this many ask before curves are generated.
  static constexpr std::int32_t kConfirmStepCount = 50;

  // The tree over the project's phases, all unchecked; then the stored
  // selection, or the style "last step of phase" without one.
  TSelectStepsDialog(const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* AStored);

  // "Last step of phase", "Individual steps", in style order.
  static std::vector<std::string> StyleCaptions();
  std::int32_t StyleIndex() const { return static_cast<std::int32_t>(FTree.PhaseSelectionStyle()); }
  void SetStyleIndex(std::int32_t AIndex);
  TStepSelectionTree& Tree() { return FTree; }

  // OK: with no step selected warns "No steps are selected." and refuses
  // (false); else the steps, after asking when there are more than 50 (No
  // refuses too: the dialog stays open).
  bool TryAccept(TStepList& ASteps);
  std::unique_ptr<TStepSelectionProperties> CreateSelectionProperties() const {
    return FTree.CreateSelectionProperties();
  }

  // Runs the dialog: AShowModal shows it once and answers true for OK. The
  // steps (none when cancelled) and the dialog's selection.
  static std::pair<TStepList, std::unique_ptr<TStepSelectionProperties>> SelectStepsForCurves(
      const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* AStored,
      const std::function<bool(TSelectStepsDialog&)>& AShowModal);

private:
  TStepSelectionTree FTree;
};

}  // namespace qvx
