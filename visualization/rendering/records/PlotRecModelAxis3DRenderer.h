// The renderer of the axis triad of a 3D view (TPlotRec3DModelAxis): three
// arrows of the axis colours along x, y and z with the letters X, Y and Z at
// their tips, in a square of FontResolution × 150 / 96 pixels at the lower
// right corner of the drawing. Its own camera looks at the origin from the
// main camera's direction with the main view-up vector, so the triad turns
// with the model but neither pans nor zooms, and keeps its pixel size when the
// window is resized. Drawn over the model (no depth test) at every quality but
// picking; afterwards the viewport covers the drawing again and blending is
// on. One renderer per record, in every hardware mode.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecModelAxis3DRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecModelAxis3DRenderer1"; }

  // Nothing without a plot world or a drawing.
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }

  // The side of the triad's square in pixels for a font resolution.
  static std::int32_t TriadSize(std::int32_t AFontResolution);

protected:
  ~TPlotRecModelAxis3DRenderer1() override = default;
  // The triad's projection (on the projection matrix) and camera (on the model-view matrix, left current).
  void SetupAxisCamera();
};

}  // namespace qvx
