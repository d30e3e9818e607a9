// The settings of a cross-section curves chart of its own: the line variable
// (the abscissa of its points) and the steps it shows. The frame
// "Cross section curves" of the chart settings binds it; the cross-section
// curves window asks for its steps through SelectStepsForCrossSectionCurves.
//
//   TCrossSectionCurvesFrameModel model(&graph, &properties, onSelect, project->Is3D());
//   model.SetLineVariableIndex(2);               // X
//   model.SelectSteps(asker);                     // the steps dialog, then onSelect(steps, style)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "visualization/core/StepSelection.h"

namespace qvx {

// What a step selection hands on: the chosen steps (by number) and the style they were chosen in.
using TOnSelectSteps = std::function<void(const std::vector<std::int32_t>& ASteps, TPhaseSelectionStyle AStyle)>;
// The steps dialog started from a copy of the selection: the steps (none when cancelled) and its selection.
using TCsCurvesStepAsker =
    std::function<std::pair<std::vector<std::int32_t>, std::unique_ptr<TStepSelectionProperties>>(
        const TStepSelectionProperties& APreset)>;

// With an on-select: asks; when at least one step comes back the selection becomes AProperties' and on-select
// gets the steps and the style. Cancelling, or choosing nothing, changes nothing and calls nothing.
void SelectStepsForCrossSectionCurves(const TCsCurvesStepAsker& AAsk, TStepSelectionProperties& AProperties,
                                      const TOnSelectSteps& AOnSelect);

class TCrossSectionCurvesFrameModel {
public:
  // Neither may be null: Exception "Fatal error: tried to assign an unassigned object to TAssignedObject".
  // The line variables are "Length", "Angle", "X", "Y" and in 3D "Z", by the mode's number.
  TCrossSectionCurvesFrameModel(TGraph* AGraph, TStepSelectionProperties* AProperties, TOnSelectSteps AOnSelect,
                                bool AIs3D);

  const std::vector<std::string>& LineVariables() const { return FLineVariables; }
  // The chart's mode as an index of the line variables; -1 for a mode the list lacks (Z in 2D).
  std::int32_t LineVariableIndex() const;
  void SetLineVariableIndex(std::int32_t AIndex);
  // "Select steps..." unless the chart was loaded from the curves manager.
  bool SelectStepsEnabled() const;
  void SelectSteps(const TCsCurvesStepAsker& AAsk);
  // The chart's cross-section state; Exception when the chart keeps none.
  TCsCurveGraphState& State() const;

private:
  TGraph* FGraph;
  TStepSelectionProperties* FProperties;
  TOnSelectSteps FOnSelectStep;
  std::vector<std::string> FLineVariables;
};

}  // namespace qvx
