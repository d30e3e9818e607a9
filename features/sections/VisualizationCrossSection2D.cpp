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

using R = TQvxPointRec;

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
    : TVisualizationModel2D(ADisplayManager, AProject, AVisibilityManager), FCrossSectionData(ACrossSection) {
  FCrossSectionHelper = std::make_unique<TCrossSectionHelper2DLine>(*this, FCrossSectionData, DeformationHelper());
}

TVisualizationCrossSection2D::~TVisualizationCrossSection2D() = default;

void TVisualizationCrossSection2D::DoInitialize() {
  FCorrectData = FCrossSectionHelper->BuildCrossSectionList(FEquivalentForces);
  if (FCorrectData) FCrossSectionHelper->FillDummyElementSide(FDummyElementSides);
}

bool TVisualizationCrossSection2D::Takes(const TCrossSectionSoilElem& AElement, bool AIgnoreResultFilter) const {
  return AIgnoreResultFilter ? TCrossSectionHelper::IsPresent(AElement) : FCrossSectionHelper->IsShown(AElement);
}

T3DElemSide* TVisualizationCrossSection2D::SideOf(int AIndex) const {
  return AIndex < FDummyElementSides.Count() ? FDummyElementSides.Items(AIndex) : nullptr;
}

void TVisualizationCrossSection2D::BuildScene() {
  PrepareResultData();
  TDisplayManager& display = *DisplayManager();
  // Mesh-quality results take the legend's colour mode 2; others leave it.
  TLegendData& legend = display.LegendData();
  const bool quality = IsMeshQualityContourType(FCrossSectionHelper->DisplayedContourType());
  if (quality && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2) legend.SetColorMode(0);
  TVisualizationBase::CreatePlotRecords();
  TPlotData& plot = *PlotData();
  plot.AddStressPointCollection(TPlotRecLayer::layerGeo);
  plot.AddNodeCollection(TPlotRecLayer::layerGeo, false);
  if (display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) DrawMaterialPipes();
  FCrossSectionHelper->CalcMinMax();
  using enum TPlotType;
  switch (display.PlotType()) {
    case ptNodeArrows:
    case ptStressPointArrows: DrawArrows(); break;
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
    case ptDeformation: DrawDeformedLine(); break;
    case ptDistribution:
    case ptDistributionOpen:
    case ptDistributionEnvelope:
    case ptDistributionEnvelopeOpen:
    case ptDistributionColor: DrawDistributions(display.PlotType()); break;
    case ptStressPointColoring: FCrossSectionHelper->DrawSoilStressPointColoring(); break;
    default: break;
  }
  if (display.DisplayType().IsImage() && display.DisplayType().HasPlasticPoints())
    FCrossSectionHelper->DrawPlasticPoints();
  if (display.FlagManager().IsGeometryFlagSet(cross_section_flags::kShowEquivalentForces))
    FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, false);
  if (display.FlagManager().IsGeometryFlagSet(geometry_flags::kClusterContours))
    DrawClusterContours(TPlotRecLayer::layerMaterial);
  FCrossSectionHelper->DrawSoilBoundaries();
  DrawModelAxes();
}

void TVisualizationCrossSection2D::DrawMaterialPipes() {
  TPlotData& plot = *PlotData();
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!Takes(polygon, true)) continue;
    TColor colour = static_cast<TColor>(polygon.SoilElem()->MatColor());
    ShadeColor(colour, DisplayManager()->ColorScheme());
    for (int k = 0; k + 1 < polygon.NrPoints(); ++k)
      plot.AddPipe(polygon.GetPoint(k)->Coord(), polygon.GetPoint(k + 1)->Coord(), colour, 2.0,
                   TPlotRecLayer::layerStructures, SideOf(i));
  }
}

void TVisualizationCrossSection2D::DrawArrows() {
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(
      IsWaterArrowType(FCrossSectionHelper->DisplayedContourType()) ? clDirectionsWater : clDisplacementDirections);
  const TReportInformation& item = display.DisplayType();
  const bool vector = item.IsImage() && (item.HasVector() || TCrossSectionHelper::CanShowAsVector(item));
  const double threshold = display.ScaleUsingStorageMeshDistance(0.01 * display.MaxDisplayedValue());
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!Takes(*polygon, false) || polygon->NrPoints() == 0) continue;
    std::vector<R> line{polygon->GetPoint(0)->Coord()};
    for (const TCrossSectionSoilElemPoint* p : polygon->Points()) {
      const double s = p->ValueCount() > 3 ? p->Scalar() : 0.0;
      const R value = vector ? R{p->X(), p->Y(), p->Z()} : R{s, s, s};
      const R q = p->Coord() + display.ScaleUsingStorageMeshDistance(value);
      if (R::Distance(q, p->Coord()) > threshold) plot.AddArrow(p->Coord(), q, colour, 2.0, TPlotRecLayer::layerMain);
      line.push_back(q);
    }
    line.push_back(polygon->GetPoint(polygon->NrPoints() - 1)->Coord());
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
      plot.AddLine(line[k], line[k + 1], colour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  }
}

void TVisualizationCrossSection2D::DrawDeformedLine() {
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(clDisplacementDirections);
  const R n = FCrossSectionData.Normal();
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!Takes(*polygon, false) || polygon->NrPoints() == 0) continue;
    std::vector<R> line{polygon->GetPoint(0)->Coord()};
    for (const TCrossSectionSoilElemPoint* p : polygon->Points()) {
      const double s = p->ValueCount() > 3 ? p->Scalar() : 0.0;
      const R q = p->Coord() + display.ScaleUsingStorageMeshDistance(s * n);
      plot.AddLine(p->Coord(), q, colour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
      line.push_back(q);
    }
    line.push_back(polygon->GetPoint(polygon->NrPoints() - 1)->Coord());
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
      plot.AddLine(line[k], line[k + 1], colour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  }
}

void TVisualizationCrossSection2D::DrawDistributions(TPlotType APlotType) {
  using enum TPlotType;
  const R n = FCrossSectionData.Normal();
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  const auto value = [](const TCrossSectionSoilElemPoint& P, int ASlot) {
    return ASlot < P.ValueCount() ? P.GetValue(ASlot) : NAN;
  };
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!Takes(polygon, false)) continue;
    for (int k = 0; k + 1 < polygon.NrPoints(); ++k) {
      const TCrossSectionSoilElemPoint &a = *polygon.GetPoint(k), &b = *polygon.GetPoint(k + 1);
      const R &pa = a.Coord(), &pb = b.Coord();
      switch (APlotType) {
        case ptDistribution: DrawFilledDiagramSegment(pa, pb, n, n, value(a, 3), value(b, 3), SideOf(i)); break;
        case ptDistributionOpen: DrawOutlinedDiagramSegment(pa, pb, n, n, value(a, 3), value(b, 3)); break;
        case ptDistributionColor: DrawBandedDiagramSegment(pa, pb, n, n, value(a, 3), value(b, 3), SideOf(i)); break;
        case ptDistributionEnvelope:
          DrawFilledEnvelopeSegment(pa, pb, n, n, value(a, 4), value(a, 5), value(b, 4), value(b, 5), SideOf(i));
          DrawDiagramLineSegment(pa, pb, n, n, value(a, 3), value(b, 3));
          break;
        case ptDistributionEnvelopeOpen:
          DrawEnvelopeSegmentLines(pa, pb, n, n, value(a, 4), value(a, 5), value(b, 4), value(b, 5));
          DrawDiagramLineSegment(pa, pb, n, n, value(a, 3), value(b, 3));
          break;
        default: break;
      }
    }
  }
}

void TVisualizationCrossSection2D::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) return;
  TPlotData& plot = *PlotData();
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    if (polygon->SoilElem() != ASoilElem || !TCrossSectionHelper::IsPresent(*polygon)) continue;
    for (int k = 0; k + 1 < polygon->NrPoints(); ++k)
      plot.AddSelectedPipe(polygon->GetPoint(k)->Coord(), polygon->GetPoint(k + 1)->Coord(), 2.0, ALayer, AColor);
  }
}

}  // namespace qvx
