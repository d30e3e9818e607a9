/*
 * Checks whether a set of phases suits a graph type and lets edited check marks reach a curve only
 * after that check. Fill copies names and flags into lines, the marks are edited there, and Accept
 * tries them on a copy of the phases before it writes to the curve. Lines and phases are matched
 * by position alone, entries numbered -1 being skipped on both sides, so the curve's phase list
 * must not change between Fill and Accept.
 */
#include "features/curves/PhaseSelection.h"

#include "core/Translate.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace phase_selection {

bool NeedsDynamicPhases(TGraphType AGraphType) {
  using enum TGraphType;
  return AGraphType == gtFourierPower || AGraphType == gtPSA || AGraphType == gtAmplification ||
         AGraphType == gtFourierAmplitude;
}

std::vector<const TPhase*> PhasesOf(const TCurve& ACurve) {
  std::vector<const TPhase*> phases;
  for (const std::unique_ptr<TPhase>& phase : ACurve.Phases()) phases.push_back(phase.get());
  return phases;
}

}  // namespace phase_selection

std::string CheckPhaseSelection(std::span<const TPhase* const> APhases, TGraphType AGraphType) {
  if (!phase_selection::NeedsDynamicPhases(AGraphType)) return {};
  const TPhase* previous = nullptr;
  for (const TPhase* phase : APhases) {
    // A disabled phase is skipped without becoming the previous one, so a gap breaks the chain:
    // with 2 enabled, 3 (child of 2) disabled and 4 (child of 3) enabled, parent 3 is compared
    // with 2 and the selection is refused.
    if (!phase || !phase->Enabled) continue;
    if (!phase->IsDyn) return TranslateText("The selected phases should be dynamic");
    if (previous) {
      if (phase->ParentPhaseNr != previous->PhaseNr) return TranslateText("The selected phases should be contiguous");
      if (!geometry_compare::SameValue(phase->PhaseTimeStepInSeconds, previous->PhaseTimeStepInSeconds, 1e-12))
        return TranslateText("The selected phases should have the same time step");
    }
    previous = phase;
  }
  return {};
}

std::string CheckPhaseSelection(const TCurve& ACurve, TGraphType AGraphType) {
  const std::vector<const TPhase*> phases = phase_selection::PhasesOf(ACurve);
  return CheckPhaseSelection(phases, AGraphType);
}

TPhaseSelectionModel::TPhaseSelectionModel(const TGraph& AGraph, TCurve& ACurve) : FGraph(&AGraph), FCurve(&ACurve) {}

TPhaseSelectionModel::TPhaseSelectionModel(const TGraph& AGraph, std::int32_t ACurveIndex) : FGraph(&AGraph) {
  if (ACurveIndex < 0 || ACurveIndex >= AGraph.NrCurves())
    throw EListError(Format("List index out of bounds (%d)", {ACurveIndex}));
  FCurve = AGraph.Curves[static_cast<std::size_t>(ACurveIndex)].get();
}

void TPhaseSelectionModel::Fill() {
  FLines.clear();
  for (const std::unique_ptr<TPhase>& phase : FCurve->Phases())
    if (phase->PhaseNr != -1) FLines.push_back({phase->Name, phase->Enabled});
}

void TPhaseSelectionModel::SetChecked(std::int32_t AIndex, bool AChecked) {
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FLines.size()))
    throw ERangeError(Format("Phase line %d out of range", {AIndex}));
  FLines[static_cast<std::size_t>(AIndex)].Checked = AChecked;
}

void TPhaseSelectionModel::SelectAll() {
  for (TLine& line : FLines) line.Checked = true;
}

void TPhaseSelectionModel::DeselectAll() {
  for (TLine& line : FLines) line.Checked = false;
}

std::string TPhaseSelectionModel::ClipboardText() const {
  if (FLines.empty()) return "\r\n";
  std::string text;
  for (const TLine& line : FLines) text += (line.Checked ? "1\t" : "0\t") + line.Name + "\r\n";
  return text;
}

std::string TPhaseSelectionModel::Accept() {
  // Cleared first, so that a refused selection reports no change, whatever an earlier Accept
  // found.
  FChanged = false;
  // A working copy of the phases takes the marks first: the curve changes only when the copy passes.
  std::vector<TPhase> copy;
  for (const std::unique_ptr<TPhase>& phase : FCurve->Phases()) copy.push_back(*phase);
  std::size_t line = 0;
  // Phases beyond the last line keep their own flag; without a Fill there are no lines, and the
  // curve's present selection is what gets checked.
  for (TPhase& phase : copy)
    if (phase.PhaseNr != -1 && line < FLines.size()) phase.Enabled = FLines[line++].Checked;
  std::vector<const TPhase*> pointers;
  for (const TPhase& phase : copy) pointers.push_back(&phase);
  if (std::string why = CheckPhaseSelection(pointers, FGraph->GraphType()); !why.empty()) return why;
  // The copy was made in the curve's order, so index i is the same phase in both. Entries numbered
  // -1 come through unchanged.
  for (std::size_t i = 0; i < copy.size(); ++i) {
    TPhase& phase = *FCurve->Phases()[i];
    if (phase.Enabled != copy[i].Enabled) FChanged = true;
    phase.Enabled = copy[i].Enabled;
  }
  return {};
}

}  // namespace qvx
