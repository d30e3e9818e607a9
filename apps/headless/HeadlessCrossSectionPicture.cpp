#include "apps/headless/HeadlessCrossSectionPicture.h"

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

TCrossSectionPoints ParseCrossSectionText(const std::string& AText) {
  TCrossSectionPoints points;
  std::string why;
  if (!ParseCrossSectionText(AText, points, why))
    throw EHeadlessPicture(Format("The cross section \"%s\" is not one: %s", {AText, why}));
  return points;
}

THeadlessCrossSectionPicture::THeadlessCrossSectionPicture(TVistarProjectManager& AManager,
                                                           const TCrossSectionPoints& APoints, std::int32_t AWidth,
                                                           std::int32_t AHeight, bool AShowStructures)
    : THeadlessPlotPicture(AManager, AWidth, AHeight) {
  std::unique_ptr<TVisualizationDataCrossSection> view =
      TVisualizationDataCrossSection::Create(Project(), nullptr, 0, APoints);
  TDisplayManager& display = *view->DisplayManager();
  display.SetPlotTypes();
  if (AShowStructures) display.FlagManager().AddGeometryFlag(cross_section_flags::kStructuresInCrossSection);
  // A line cut is drawn as a diagram in the legend's colour bands, a plane cut shaded.
  const bool line = APoints.CSType == TCrossSectionType::cst2D || APoints.CSType == TCrossSectionType::cst3DLine;
  const TPlotType plotType = line ? TPlotType::ptDistributionColor : TPlotType::ptShadings;
  if (!display.PlotTypeSet().Contains(plotType))
    display.SetAllowedPlotTypes(display.PlotTypeSet() | TPlotTypes{plotType}, plotType);
  // The plot knows the view as the plot view data it is.
  AttachView(std::unique_ptr<TVisualizationData>(std::move(view)), plotType);
  display.SetPlotType(plotType);
  ViewData().Initialize();
  if (!ViewData().Visualization()->HasCorrectData())
    throw EHeadlessPicture("Cross section does not intersect any soil elements.");
  FitToPage();
  // Seen face-on, so that the rulers measure the cut in metres.
  View().LookAtCut();
}

TVisualizationDataCrossSection& THeadlessCrossSectionPicture::View() const {
  return static_cast<TVisualizationDataCrossSection&>(ViewData());
}

}  // namespace qvx
