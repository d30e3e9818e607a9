/*
 * Draws a line cut through a 2D model by filling fresh plot records in one pass. The constructor
 * supplies the helper that holds the cut's values, and scene building, arrow drawing and selection
 * all work through it or through the line diagram. Geometry flags choose the optional parts, and
 * the materials flag governs both the pipes and their highlight.
 */
#include "features/sections/VisualizationCrossSection2D.h"

#include <cmath>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_cross_section_2d {

// Chooses between two arrow colours: ctQx or ctFlowField gives true, while a type not listed falls
// to the default and gives false.
bool IsWaterArrowType(TContourType AType) {
  using enum TContourType;
  switch (AType) {
    case ctFlowField:
    case ctQx:
    case ctQy:
    case ctQz:
    case ctHydraulicGradientTot:
    case ctHydraulicGradientx:
    case ctHydraulicGradienty:
    case ctHydraulicGradientz: return true;
    default: return false;
  }
}

}  // namespace visualization_cross_section_2d

using namespace visualization_cross_section_2d;

TVisualizationCrossSection2D::TVisualizationCrossSection2D(TDisplayManager* ADisplayManager,
                                                           TVisualizationProject_Abstract* AProject,
                                                           TStateManager* AVisibilityManager,
                                                           TBaseCrossSection& ACrossSection)
    : TLineCrossSectionScene(ADisplayManager, AProject, AVisibilityManager, ACrossSection) {
  // Made in the body, because its arguments (this scene, the section data and the deformation
  // helper) come from the base, which has to be constructed first.
  FCrossSectionHelper = std::make_unique<TCrossSectionHelper2DLine>(*this, FCrossSectionData, DeformationHelper());
}

TVisualizationCrossSection2D::~TVisualizationCrossSection2D() = default;

void TVisualizationCrossSection2D::BuildScene() {
  PrepareResultData();
  TDisplayManager& display = *DisplayManager();
  FollowQualityColourMode();
  // The qualified call bypasses virtual dispatch, so an override in the 2D model base does not run
  // here.
  TVisualizationBase::CreatePlotRecords();
  TPlotData& plot = *PlotData();
  plot.AddStressPointCollection(TPlotRecLayer::layerGeo);
  plot.AddNodeCollection(TPlotRecLayer::layerGeo, false);
  if (display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) DrawMaterialPipes();
  // The value range is settled before the plot that is coloured by it is drawn.
  FCrossSectionHelper->CalcMinMax();
  DrawPlotAndPlasticPoints(false, false);
  if (display.FlagManager().IsGeometryFlagSet(cross_section_flags::kShowEquivalentForces))
    FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, false);
  if (display.FlagManager().IsGeometryFlagSet(geometry_flags::kClusterContours))
    DrawClusterContours(TPlotRecLayer::layerMaterial);
  FCrossSectionHelper->DrawSoilBoundaries();
  DrawModelAxes();
}

void TVisualizationCrossSection2D::DrawMaterialPipes() { Diagram().DrawMaterialPipes(kPipeWidth); }

void TVisualizationCrossSection2D::DrawArrows() {
  // For example, ctQy takes clDirectionsWater, and a type outside the water list takes
  // clDisplacementDirections.
  const TColor colour = Project()->GetColorManager().GetColor(
      IsWaterArrowType(FCrossSectionHelper->DisplayedContourType()) ? clDirectionsWater : clDisplacementDirections);
  Diagram().DrawArrows(colour, false);
}

void TVisualizationCrossSection2D::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {
  // Uses the width of the material pipes, so the highlight covers them exactly; with materials
  // switched off there is no pipe to mark and nothing is drawn.
  if (DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials))
    Diagram().DrawSelectedPipes(ASoilElem, kPipeWidth, ALayer, AColor);
}

}  // namespace qvx
