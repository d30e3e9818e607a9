#include "visualization/core/VisualizationItemSample.h"

#include <memory>

#include "visualization/core/PlotRecLines.h"

namespace qvx {

void TVisualizationItemSample::SetSample(const TQvxPointRec& APoint) {
  FSample = APoint;
  Invalidate();
}

void TVisualizationItemSample::BuildPlotRecs() {
  ClearPlotRecs();
  // A unit sphere that the renderer scales to the symbol size.
  auto sphere = std::make_unique<TPlotRecSphere>(FSample, 1.0);
  sphere->SetUseSymbolSize(true);
  PlotRecList().Add(std::move(sphere));
}

}  // namespace qvx
