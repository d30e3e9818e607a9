// Choosing the calculation phases for which one curve of a chart is shown: the
// lines of the phases the curve lists (its entries of phase number -1 are
// never listed), their check marks, the clipboard text of Ctrl+C and the check
// a spectrum chart makes before the marks go to the curve. The dialog
// "Select phases" binds it.
//
//   TPhaseSelectionModel model(graph, 0);          // the chart's first curve
//   model.Fill();                                  // as the dialog is shown
//   model.SetChecked(1, false);
//   if (const std::string why = model.Accept(); !why.empty()) Warn(why);  // the dialog stays open
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "features/curves/Graph.h"

namespace qvx {

// The phases' selection for a chart of the type: "" when it serves, else the
// translated reason. A Fourier, response-spectrum or amplification chart needs
// dynamic phases, each enabled one the child of the enabled one before it and
// with its time step (within 1e-12 s); other charts take any selection, and no
// enabled phase passes everywhere.
std::string CheckPhaseSelection(std::span<const TPhase* const> APhases, TGraphType AGraphType);
std::string CheckPhaseSelection(const TCurve& ACurve, TGraphType AGraphType);

class TPhaseSelectionModel {
public:
  struct TLine {
    std::string Name;
    bool Checked = false;
  };

  // The curve (not owned) of the chart (not owned).
  TPhaseSelectionModel(const TGraph& AGraph, TCurve& ACurve);
  // The chart's curve at the 0-based index; EListError "List index out of bounds (%d)" outside its list.
  TPhaseSelectionModel(const TGraph& AGraph, std::int32_t ACurveIndex);

  // One line per listed phase of the curve, in order, checked where the phase is enabled.
  void Fill();
  const std::vector<TLine>& Lines() const { return FLines; }
  // ERangeError outside the lines.
  void SetChecked(std::int32_t AIndex, bool AChecked);
  void SelectAll();
  void DeselectAll();
  // "1" or "0", a tab and the line's text per line, each line ended by CR LF; a single CR LF for no line.
  std::string ClipboardText() const;
  // The marks go to the curve when the chart's check passes (""), PhasesChanged telling whether any changed;
  // otherwise the reason, and the curve is as it was.
  std::string Accept();
  bool PhasesChanged() const { return FChanged; }
  TCurve& Curve() const { return *FCurve; }

private:
  const TGraph* FGraph;
  TCurve* FCurve;
  std::vector<TLine> FLines;
  bool FChanged = false;
};

}  // namespace qvx
