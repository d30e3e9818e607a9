/*
 * Draws the sphere records of the list one by one, setting state and colour anew for each and
 * skipping records of other types.
 */
#include "visualization/rendering/records/PlotRecSphereRenderer.h"

#include "visualization/core/PlotRecLines.h"

namespace qvx {

bool TPlotRecSphereRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  return dynamic_cast<const TPlotRecSphere*>(PlotRec) != nullptr;
}

void TPlotRecSphereRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (const auto* sphere = dynamic_cast<const TPlotRecSphere*>(PlotRecList()[i])) DrawPlotRecSphere(*sphere);
}

void TPlotRecSphereRenderer1::DrawPlotRecSphere(const TPlotRecSphere& ASphere) {
  // A radius of 0.5 with a symbol factor of 0.2 gives 0.1; without the symbol size it stays 0.5.
  const double radius = ASphere.UseSymbolSize() ? ASphere.Radius() * SymbolDrawFactor() : ASphere.Radius();
  ApplyPlotRecState(&ASphere);
  SetGLColor(ASphere.Color(), ASphere.GetIsTransparent());
  DrawSphere(ASphere.P(), radius);
}

}  // namespace qvx
