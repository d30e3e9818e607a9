// The renderers of indexed line pieces (TPlotRecIndexedLinePieces): mesh
// outlines whose pieces share their ends' vertices, one record per renderer,
// drawn with the pixels of the line pieces they are made from: unlit, never
// stippled, at the record's width (1 pixel for a width of 0 or less), in
// normal and export passes only (never in quick passes, never picked); the
// phreatic line (side type 1) with GL_LEQUAL. Class 1 serves hardware modes 1
// and 2 (the record's blending and depth flags applied, the immediate mode's
// transparency), class 3 the modes from 3 on (the arrays' transparency).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecIndexedLinePieces;

class TPlotRecIndexedLinePiecesRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecIndexedLinePiecesRenderer1"; }

  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void Clear() override;

protected:
  ~TPlotRecIndexedLinePiecesRenderer1() override = default;
  // Whether the record's own blending and depth flags are applied, and the
  // alpha of a transparent record's ends.
  virtual bool AppliesRecordState() const { return true; }
  virtual std::uint8_t TransparentAlpha() const { return kTransparentAlpha; }

private:
  std::vector<std::uint8_t> FColours;
};

class TPlotRecIndexedLinePiecesRenderer3 : public TPlotRecIndexedLinePiecesRenderer1 {
public:
  using TPlotRecIndexedLinePiecesRenderer1::TPlotRecIndexedLinePiecesRenderer1;
  std::string ClassName() const override { return "TPlotRecIndexedLinePiecesRenderer3"; }

protected:
  ~TPlotRecIndexedLinePiecesRenderer3() override = default;
  bool AppliesRecordState() const override { return false; }
  std::uint8_t TransparentAlpha() const override;
};

}  // namespace qvx
