// The renderer of spheres at points (TPlotRecSphere): each in its colour, see-
// through when the record is transparent, its radius in model units or, for a
// record that uses the symbol size, times the symbol draw factor (so that it
// keeps its size on screen beside the other symbols). All spheres of a run
// share one renderer, in every hardware mode; drawn at the normal quality
// only, never picked.
#pragma once

#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecSphere;

class TPlotRecSphereRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecSphereRenderer1"; }

  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;

protected:
  ~TPlotRecSphereRenderer1() override = default;
  void DrawPlotRecSphere(const TPlotRecSphere& ASphere);
};

}  // namespace qvx
