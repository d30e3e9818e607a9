#include "visualization/core/PlotRecRenderer.h"

namespace qvx {

void TBasePlotRecRenderer::Free() noexcept {
  // A renderer that fails to drop its data is still freed.
  try {
    Clear();
  } catch (...) {}
  try {
    ClearSelection();
  } catch (...) {}
  delete this;
}

void TPlotOutputSettings::Assign(const TPlotOutputSettings& Source) {
  FSmallestElement = Source.FSmallestElement;
  FIsCrossSecDisplayed = Source.FIsCrossSecDisplayed;
  FBackgroundColorIndex = Source.FBackgroundColorIndex;
  FTextgroundColorIndex = Source.FTextgroundColorIndex;
  FDrawAxes = Source.FDrawAxes;
}

}  // namespace qvx
