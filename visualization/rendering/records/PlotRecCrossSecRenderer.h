// The renderer of the trace of a cross section in the model
// (TPlotRecCrossSec): a section line as a thick tube in the record's colour
// with squashed domes at its ends, labelled with the section's letter at its
// start (A for the first section) and the letter and "*" at its end; a
// section area as a flat polygon, always transparent and seen from both
// sides, labelled at its first and third corners. The labels stand a symbol
// factor above their corner in framed boxes. An area whose corners give no
// plane, and a line of fewer than two points, draw nothing.
//
// One renderer per record, serving every hardware mode in immediate mode;
// drawn at the normal quality only, never picked.
#pragma once

#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecCrossSec;

class TPlotRecCrossSecRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecCrossSecRenderer1"; }

  void RenderNormal() override;

protected:
  ~TPlotRecCrossSecRenderer1() override = default;
  void DrawCrossSec(const TPlotRecCrossSec& ASection);
};

}  // namespace qvx
