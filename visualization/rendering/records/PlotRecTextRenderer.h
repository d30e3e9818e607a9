// The renderers of text records (TPlotRecText): labels anchored at a world
// point and drawn in window pixels, facing the viewer whatever the camera
// does, with their alignment, pixel offset and (unless transparent) a framed
// box. Each text goes through the base's bitmap text, in immediate mode in
// every hardware mode; a pass gathers its texts and draws them together.
//
// Class 1 serves hardware mode 1, class 2 modes 2 to 6 and checks for a GL
// error after its normal pass ("…; caller=TPlotRecTextRenderer2"). The quick
// pass draws nothing. Picking draws the texts of records with an element side
// in their pick colours without soft edges: an opaque text is picked over its
// whole box, a transparent one only on its glyphs; the key of a record is its
// place in the renderer, so records without side shift no later key. In 2D
// views the renderers are zoom dependent (cleared on every zoom; they keep
// nothing). A record of another class in the list makes every pass raise
// EInvalidCast before it draws anything.
#pragma once

#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecText;

class TPlotRecTextRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTextRenderer1"; }

  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;
  bool IsZoomDepenant() const override { return !Is3D(); }
  // A text record, once the renderer holds one.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;

protected:
  ~TPlotRecTextRenderer1() override = default;

private:
  // Held record AIndex as a text; EInvalidCast for any other record.
  const TPlotRecText& Text(int AIndex) const;
  void CheckRecords() const;
  void DrawText(const TPlotRecText& AText, TColor ATextColor, TColor ABoxColor, bool ASmooth);
};

class TPlotRecTextRenderer2 : public TPlotRecTextRenderer1 {
public:
  using TPlotRecTextRenderer1::TPlotRecTextRenderer1;
  std::string ClassName() const override { return "TPlotRecTextRenderer2"; }

  void RenderNormal() override;

protected:
  ~TPlotRecTextRenderer2() override = default;
};

}  // namespace qvx
