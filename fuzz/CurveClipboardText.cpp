// Clipboard text (any bytes) pasted as a curve into a chart with one curve, and
// asked by the chart window whether it holds curve data: the curve has one
// point per line of two fields or more, numbered from 0 with its previous point.
#include <string>

#include "features/curves/Graph.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/FormatSettings.h"

QVX_FUZZ_TARGET(CurveClipboardText, AData, ASize) {
  using namespace qvx;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  const bool holds = TGraph::TextHoldsCurveData(text);
  TGraph graph(nullptr, TProjectType::ptQuelto2DX);
  graph.AddCurve();
  TFormatSettings comma = InvariantFormatSettings();
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  graph.AddCurveFromText(text, ASize % 2 == 0 ? comma : InvariantFormatSettings());
  const TCurve& curve = *graph.Curves.back();
  if (curve.NumSteps() != static_cast<std::int32_t>(curve.Points.size())) __builtin_trap();
  if (holds != (curve.NumSteps() > 0)) __builtin_trap();
  for (std::int32_t i = 0; i < curve.NumSteps(); ++i) {
    const TPointRec& point = curve.Points[static_cast<std::size_t>(i)];
    if (point.FStepNr != i || point.FPrevPoint != i - 1 || point.FPhaseNr != 0) __builtin_trap();
  }
  if (graph.NrCurves() != 2 || graph.SettingsFlags.NumCurves != 2) __builtin_trap();
  return 0;
}
