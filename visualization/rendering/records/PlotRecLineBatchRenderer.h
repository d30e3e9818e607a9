// The renderer of line batches (TPlotRecLineBatch), the same in every hardware
// mode: the batch's lines in one draw from the record's array (or from the
// vertices it indexes), as single lines of its colour, width and pen style are
// drawn, unlit, depth tested and depth writing, 1 pixel wide at a width of 0
// or less. Quick passes draw only cluster borders, and only in 2D views. Pick
// passes draw the lines solid, each in its own pick colour, which hands out
// that line (an indexed batch's ends copied at the first pick pass, kept until
// the selection is cleared); a batch without element side is left out of picking. After every pass the width is 1 and
// stippling is off; the drawing passes leave lighting on, the pick passes the
// enable bits as they found them. One record per renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecLineBatch;

class TPlotRecLineBatchRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecLineBatchRenderer1"; }

  void RenderNormal() override;
  // Cluster borders of 2D views only.
  void RenderQuick() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;
  void ClearSelection() override;

  // Eight bytes per line of the last pick pass (its pick colour at both ends).
  const std::vector<std::uint8_t>& SelectColors() const { return FSelectColors; }

protected:
  ~TPlotRecLineBatchRenderer1() override = default;
  TPlotRecLineBatch* Batch() const;
  // Depth test and writes on, the batch's width (1 at 0 or less), the style.
  void PrepareLines(const TPlotRecLineBatch& ABatch, TPenStyle AStyle);

private:
  std::vector<std::uint8_t> FSelectColors;
  TColor FSelectBase = 0;
  // The ends of an indexed batch's lines, for pick passes.
  std::vector<float> FSelectEnds;
};

}  // namespace qvx
