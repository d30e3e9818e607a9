// The scene builder of a straight line cut through a 3D model: a diagram over
// the cut line as the 2D line cut draws it (arrows over the visible points with
// the line through their tips, the deformed line, filled, outlined, banded and
// envelope distributions), the cut line as pipes in the materials' colours,
// plastic points, principal directions and stress-point colours, the soil
// boundaries and the equivalent-force arrow, and around it the model's whole
// structures (on request), cluster borders, frames and axes. The cut, the value
// slots, the legend range and the picks are the drawing helper's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/LineCrossSectionScene.h"
#include "features/sections/CrossSectionLineDiagram.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

class TVisualizationCrossSection3DLine : public TLineCrossSectionScene<TVisualizationBase, TCrossSectionHelper3DLine> {
public:
  // The width of the material pipes and of the selected element's pipes.
  static constexpr double kPipeWidth = 3.75;

  // The section is not owned (the view data owns it).
  TVisualizationCrossSection3DLine(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                                   TStateManager* AVisibilityManager, TBaseCrossSection& ACrossSection);
  ~TVisualizationCrossSection3DLine() override;
  std::string ClassName() const override { return "TVisualizationCrossSection3DLine"; }

  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;

protected:
  void BuildScene() override;

private:
  void DrawMaterialPipes();
  void DrawArrows() override;
  bool Flag(int AFlag) const;
};

}  // namespace qvx
