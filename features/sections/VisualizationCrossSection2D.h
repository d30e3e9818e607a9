// The scene builder of a line cross section through a 2D model: a diagram over
// the cut line (arrows with the line through their tips, the deformed line,
// filled, outlined, banded and envelope distributions), the cut line as pipes
// in the materials' colours, the equivalent-force arrow, plastic points,
// principal directions and stress-point colours, the cluster borders and the
// model axes. The cut, the value slots, the legend range and the picks are the
// drawing helper's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/LineCrossSectionScene.h"
#include "features/sections/CrossSectionLineDiagram.h"
#include "features/sections/MeshCrossSection.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {

class T3DElemSide;

class TVisualizationCrossSection2D : public TLineCrossSectionScene<TVisualizationModel2D, TCrossSectionHelper2DLine> {
public:
  // The width of the material pipes and of the selected element's pipes.
  static constexpr double kPipeWidth = 2.0;

  // The section is not owned (the view data owns it).
  TVisualizationCrossSection2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                               TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection);
  ~TVisualizationCrossSection2D() override;
  std::string ClassName() const override { return "TVisualizationCrossSection2D"; }

  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;

protected:
  void BuildScene() override;
  // The other views' cross sections are not drawn into a cross-section plot.
  void DrawCrossSections() override {}

private:
  void DrawMaterialPipes();
  void DrawArrows() override;
};

}  // namespace qvx
