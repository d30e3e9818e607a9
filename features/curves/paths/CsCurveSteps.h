// The curves of a cross-section curves chart, one per chosen calculation step:
// the steps still missing are cut through the source view's factory (while the
// project's step-change updates are locked), arranged into paths and kept in
// the chart's curves data beside their step numbers and titles; each step's
// paths become the computed points of its curve against the chart's line
// variable, a gap before and after every segment.
//
//   TCsCurveSteps steps(graph);
//   steps.Draw(CsCurveStepsProjectOf(project, manager), &displayManager, {3, 7}, &connection, TContourType::ctUtot);
//   steps.SelectSteps(project, {3, 7, 9}, TPhaseSelectionStyle::pssAllSteps);   // computes step 9 only
#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/StepSelection.h"

namespace qvx {

class TCurve;
class TDisplayManager;
class TGraph;
class TVistarProjectManager;

// What computing the curves asks of the project; unset functions do nothing
// (no lock, step 0, no time).
struct TCsCurveStepsProject {
  TVisualizationProject_Abstract* Project = nullptr;
  std::function<void(bool ALocked)> LockUpdateOnChangeStep;
  std::function<std::int32_t()> GetStepNr;
  std::function<void(std::int32_t AStepNr)> SetStepNr;
  // The step's time as Format(AFormat, time, unit); empty when the step has none.
  std::function<std::string(std::int32_t AStepNr, const std::string& AFormat)> FormattedStepTime;
};
// The project's view of the program's project manager.
TCsCurveStepsProject CsCurveStepsProjectOf(TVisualizationProject_Abstract& AProject,
                                           TVistarProjectManager& AProjectManager);

// The quantity a copied result menu entry stands for: its report item's
// leading contour type (ctUndefined without one), else its own tag.
TContourType MenuItemContourType(const TCsCurvesResultMenu& AMenu);
// Plastic points and their history are states, not values along a path: such
// entries (contour types 195 and 393 to 398, the report item 645) are hidden.
bool IsExcludedResultMenu(const TCsCurvesResultMenu& AMenu);
// Whether choosing the entry switches the curves: always for an entry without
// entries, for a heading only when it stands for a quantity (not 0 nor ctNone).
bool ResultMenuSelects(const TCsCurvesResultMenu& AMenu);
// Whether the copy is shown: the entry's visibility, not excluded, and for a
// heading at least one shown entry.
bool ResultMenuShown(const TCsCurvesResultMenu& AMenu);

// The colours of the step curves, curve i taking entry i mod 15 (0x00BBGGRR).
extern const std::array<TColor, 15> CsCurvePalette;

class TCsCurveSteps {
public:
  // The chart model is not owned; its cross-section state keeps the curves data.
  explicit TCsCurveSteps(TGraph& AGraph);

  TGraph& Graph() const { return FGraph; }
  TCsCurveGraphState& GraphState() const;
  TCrossSectionCurvesData& CurvesData() const { return GraphState().CrossSectionCurvesData(); }
  // One per computed step, in the order computed: entry i belongs to curve i,
  // to StepNames[i] and to CrossSectionGeometries[i].
  const std::vector<std::int32_t>& StepNrs() const { return FStepNrs; }
  TPhaseSelectionStyle PhaseSelectionStyle() const { return FPhaseSelectionStyle; }
  void SetPhaseSelectionStyle(TPhaseSelectionStyle AValue) { FPhaseSelectionStyle = AValue; }
  TDisplayManager* DisplayManager() const { return FDisplayManager; }
  const TCsCurvesConnectionData* ConnectionData() const { return FConnectionData; }

  // The curves of AStepList: nothing (false) for ctUndefined and ctNone; a new
  // contour type computes every step anew; steps no longer listed go, missing
  // ones are computed (in AStepList's order, after the kept ones) and the
  // curves made or refilled; the chart is marked changed. An exception of the
  // factory or of the arrangement ends it there; the lock goes in any case,
  // the step is set back only after the factory succeeded.
  bool Draw(const TCsCurveStepsProject& AProject, TDisplayManager* ADisplayManager,
            const std::vector<std::int32_t>& AStepList, const TCsCurvesConnectionData* AConnectionData,
            TContourType AContourType);
  // Other steps chosen: the curves made anew (fresh titles and colours) with
  // the remembered display manager and connection data; only missing steps are computed.
  bool SelectSteps(const TCsCurveStepsProject& AProject, const std::vector<std::int32_t>& AStepNrs,
                   TPhaseSelectionStyle APhaseSelectionStyle);
  // The axis labels again and every curve refilled from its step's paths (the line variable may have changed).
  void RefillCurves();
  // A saved chart: every curve refilled from the stored paths, nothing computed.
  void DrawUsingSavedGraph();

  // "Phase S12 t=..." per step into StepNames (the phase's name and the step
  // for pssAllSteps, else the phase's description; a blank and the step time when it has one).
  void FillStepNames(const TCsCurveStepsProject& AProject);
  // The curves anew, one per step title, with their colours, line width 2 and
  // markers from the seventeenth on; the axis labels and automatic scales.
  void CreateStepCurves();
  // Curve AIndex's computed points from its step's paths: per segment its first
  // point with a gap, the first point, every point, the last point, the last with
  // a gap. A step without groups leaves the curve's points.
  void FillCurveFromGroups(std::size_t AIndex);

private:
  void setAxisLabels();
  TGraph& FGraph;
  std::vector<std::int32_t> FStepNrs;
  TPhaseSelectionStyle FPhaseSelectionStyle = TPhaseSelectionStyle::pssLastStepOnly;
  TDisplayManager* FDisplayManager = nullptr;                // not owned
  const TCsCurvesConnectionData* FConnectionData = nullptr;  // not owned
};

}  // namespace qvx
