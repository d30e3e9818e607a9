// Which record renderer draws a plot record in a 2D OpenGL view: the 2D
// variants of arrows, disks, position glyphs and rotation arrows, and symbols
// in immediate mode whatever the hardware mode; plastic-point symbols and
// every other record class as in a 3D view (TPlotRecRendererFactoryOpenGL). A
// hardware mode outside 1 to 6 is taken as the nearest of them, as there.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"

namespace qvx {

class TPlotRecRendererFactoryOpenGL2D : public TPlotRecRendererFactoryOpenGL {
public:
  using TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL;
  std::string ClassName() const override { return "TPlotRecRendererFactoryOpenGL2D"; }

  TPlotRecRendererPtr GetRenderer(const TPlotRec* PlotRec) override;

  // The class the 2D table names for the record in the mode, else the 3D table's.
  static std::string RendererClassName(const TPlotRec* PlotRec, std::int32_t HardwareMode);
};

}  // namespace qvx
