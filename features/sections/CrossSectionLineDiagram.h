// The drawing shared by the scene builders of line cuts (through a 2D model
// and straight through a 3D one): the cut line as pipes in the materials'
// colours, the selected element's pipes, arrows over the cut points with the
// line through their tips, the deformed line and the filled, outlined, banded
// and envelope distributions over the line. Each element's drawing goes onto
// its own dummy side, so picks find the element.
#pragma once

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/MeshCrossSection.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

class T3DElemSide;
class TSoilElem;
class TVisualizationBase;

class TCrossSectionLineDiagram {
public:
  // Nothing is owned; the scene builder holds all four.
  TCrossSectionLineDiagram(TVisualizationBase& AScene, const TBaseCrossSection& ASection,
                           const TCrossSectionHelper& AHelper, const TObjectList<T3DElemSide>& ASides)
      : FScene(AScene), FSection(ASection), FHelper(AHelper), FSides(ASides) {}

  // Pipes of APipeWidth along every present element.
  void DrawMaterialPipes(double APipeWidth) const;
  // The selected element's pipes, over every piece of it the cut holds.
  void DrawSelectedPipes(const TSoilElem* ASoilElem, double APipeWidth, TPlotRecLayer ALayer, TColor AColor) const;
  // Arrows from the points of the shown elements, in AColor; AVisibleOnly
  // leaves out a polygon's centre point.
  void DrawArrows(TColor AColor, bool AVisibleOnly) const;
  // The line moved along the section's normal by the scalar; AShownOnly leaves
  // out the elements the result filter hides, otherwise only absent ones.
  void DrawDeformedLine(bool AShownOnly) const;
  // ptDistributionPlane draws as ptDistribution.
  void DrawDistributions(TPlotType APlotType) const;

private:
  T3DElemSide* SideOf(int AIndex) const;

  TVisualizationBase& FScene;
  const TBaseCrossSection& FSection;
  const TCrossSectionHelper& FHelper;
  const TObjectList<T3DElemSide>& FSides;
};

}  // namespace qvx
