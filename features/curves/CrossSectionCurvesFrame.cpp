/*
 * Connects a cross-section curves chart with the controls that choose its line variable and its
 * steps. The model owns neither the chart nor the selection properties, so both must outlive it.
 * The mode itself lives in the chart's state and is looked up anew through State on each use, so
 * the model holds no copy that could go stale.
 */
#include "features/curves/CrossSectionCurvesFrame.h"

#include "core/Translate.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace cross_section_curves_frame {

// Used in the constructor's initializer list, so a null pointer throws before the model exists.
template <class T>
T* Assigned(T* AObject) {
  if (!AObject) throw Exception("Fatal error: tried to assign an unassigned object to TAssignedObject");
  return AObject;
}

}  // namespace cross_section_curves_frame

void SelectStepsForCrossSectionCurves(const TCsCurvesStepAsker& AAsk, TStepSelectionProperties& AProperties,
                                      const TOnSelectSteps& AOnSelect) {
  if (!AOnSelect || !AAsk) return;
  // The dialog gets a clone, so cancelling cannot alter AProperties.
  auto preset = AProperties.Clone();
  auto [steps, selection] = AAsk(*preset);
  if (steps.empty() || !selection) return;
  // Assigned before the callback runs, so a callback that reads the properties already sees the
  // new selection.
  AProperties.Assign(*selection);
  AOnSelect(steps, selection->PhaseSelectionStyle);
}

TCrossSectionCurvesFrameModel::TCrossSectionCurvesFrameModel(TGraph* AGraph, TStepSelectionProperties* AProperties,
                                                             TOnSelectSteps AOnSelect, bool AIs3D)
    : FGraph(cross_section_curves_frame::Assigned(AGraph)),
      FProperties(cross_section_curves_frame::Assigned(AProperties)),
      FOnSelectStep(std::move(AOnSelect)) {
  // The order must match the numbers of TLineVariableMode, since list positions are cast to and
  // from that mode; "Z" comes last so the 2D list keeps the same positions.
  for (const char* caption : {"Length", "Angle", "X", "Y"}) FLineVariables.push_back(TranslateText(caption));
  if (AIs3D) FLineVariables.push_back(TranslateText("Z"));
}

TCsCurveGraphState& TCrossSectionCurvesFrameModel::State() const {
  // The cast also yields null when the chart returns no state at all, so one test covers both
  // cases.
  auto* state = dynamic_cast<TCsCurveGraphState*>(FGraph->SpecificGraphTypeState(TGraphType::gtCrossSectionCurves));
  if (!state) throw Exception("The chart keeps no cross-section curves state.");
  return *state;
}

std::int32_t TCrossSectionCurvesFrameModel::LineVariableIndex() const {
  const auto index = static_cast<std::int32_t>(State().LineVariableMode());
  return index < static_cast<std::int32_t>(FLineVariables.size()) ? index : -1;
}

void TCrossSectionCurvesFrameModel::SetLineVariableIndex(std::int32_t AIndex) {
  // No entry chosen leaves the mode.
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FLineVariables.size())) return;
  State().SetLineVariableMode(static_cast<TLineVariableMode>(AIndex));
}

bool TCrossSectionCurvesFrameModel::SelectStepsEnabled() const { return !State().IsLoadedFromCurvesManager(); }

void TCrossSectionCurvesFrameModel::SelectSteps(const TCsCurvesStepAsker& AAsk) {
  SelectStepsForCrossSectionCurves(AAsk, *FProperties, FOnSelectStep);
}

}  // namespace qvx
