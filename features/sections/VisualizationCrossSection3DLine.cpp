/*
 * Draws a straight line cut through a 3D model, together with the parts of the model around it.
 * Scene building prepares the results, renews the plot records, settles the value range and then
 * draws the diagram before the surrounding structures, borders, frames and axes. The constructor's
 * helper serves all of these steps, so it has to exist before the first build.
 */
#include "features/sections/VisualizationCrossSection3DLine.h"

#include <cmath>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

TVisualizationCrossSection3DLine::TVisualizationCrossSection3DLine(TDisplayManager* ADisplayManager,
                                                                   TVisualizationProject_Abstract* AProject,
                                                                   TStateManager* AVisibilityManager,
                                                                   TBaseCrossSection& ACrossSection)
    : TLineCrossSectionScene(ADisplayManager, AProject, AVisibilityManager, ACrossSection) {
  // The base constructor has already stored the section, so the helper can be handed
  // FCrossSectionData here.
  FCrossSectionHelper = std::make_unique<TCrossSectionHelper3DLine>(*this, FCrossSectionData, DeformationHelper());
}

TVisualizationCrossSection3DLine::~TVisualizationCrossSection3DLine() = default;

bool TVisualizationCrossSection3DLine::Flag(int AFlag) const {
  return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

void TVisualizationCrossSection3DLine::BuildScene() {
  PrepareResultData();
  TDisplayManager& display = *DisplayManager();
  // Output settings may be absent, so they are tested first; when present, their axes setting is
  // renewed from the view flag at each build.
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  FollowQualityColourMode();
  TVisualizationBase::CreatePlotRecords();
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerGeo);
  // Has to follow the result preparation and precede the diagram, whose colours depend on the
  // range found here.
  FCrossSectionHelper->CalcMinMax();
  // Only filtered and inactive elements leave their deformed line out.
  DrawPlotAndPlasticPoints(true, true);
  if (Flag(geometry_flags::kMaterials)) DrawMaterialPipes();
  FCrossSectionHelper->DrawSoilBoundaries();
  if (Flag(cross_section_flags::kShowEquivalentForces))
    FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, false);
  // Whole structures are drawn only on request; the cluster borders, frames and axes after them do
  // not depend on this flag.
  if (Flag(cross_section_flags::kWholeStructuresInCrossSection)) DrawStructures();
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  DrawModelAxes();
}

void TVisualizationCrossSection3DLine::DrawMaterialPipes() { Diagram().DrawMaterialPipes(kPipeWidth); }

void TVisualizationCrossSection3DLine::DrawArrows() {
  // The groundwater test is made on the type the helper displays, so arrow colour follows the
  // displayed result at each build.
  const TColor colour = Project()->GetColorManager().GetColor(
      IsGroundwaterContourType(FCrossSectionHelper->DisplayedContourType()) ? clDirectionsWater
                                                                            : clDisplacementDirections);
  Diagram().DrawArrows(colour, true);
}

void TVisualizationCrossSection3DLine::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer,
                                                               TColor AColor) {
  // The highlight shares kPipeWidth with the material pipes and is left out when they are not
  // shown.
  if (Flag(geometry_flags::kMaterials)) Diagram().DrawSelectedPipes(ASoilElem, kPipeWidth, ALayer, AColor);
}

}  // namespace qvx
