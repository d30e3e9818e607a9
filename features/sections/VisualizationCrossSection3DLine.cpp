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

namespace visualization_cross_section_3d_line {

using R = TQvxPointRec;

double SlotValue(const TCrossSectionSoilElemPoint& APoint, int ASlot) {
  return ASlot < APoint.ValueCount() ? APoint.GetValue(ASlot) : NAN;
}

}  // namespace visualization_cross_section_3d_line

namespace vcs3 = visualization_cross_section_3d_line;

TVisualizationCrossSection3DLine::TVisualizationCrossSection3DLine(TDisplayManager* ADisplayManager,
                                                                   TVisualizationProject_Abstract* AProject,
                                                                   TStateManager* AVisibilityManager,
                                                                   TBaseCrossSection& ACrossSection)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager), FCrossSectionData(ACrossSection) {
  FCrossSectionHelper = std::make_unique<TCrossSectionHelper3DLine>(*this, FCrossSectionData, DeformationHelper());
}

TVisualizationCrossSection3DLine::~TVisualizationCrossSection3DLine() = default;

bool TVisualizationCrossSection3DLine::Flag(int AFlag) const {
  return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

T3DElemSide* TVisualizationCrossSection3DLine::SideOf(int AIndex) const {
  return AIndex < FDummyElementSides.Count() ? FDummyElementSides.Items(AIndex) : nullptr;
}

void TVisualizationCrossSection3DLine::DoInitialize() {
  FCorrectData = FCrossSectionHelper->BuildCrossSectionList(FEquivalentForces);
  if (FCorrectData) FCrossSectionHelper->FillDummyElementSide(FDummyElementSides);
}

void TVisualizationCrossSection3DLine::BuildScene() {
  using enum TPlotType;
  PrepareResultData();
  TDisplayManager& display = *DisplayManager();
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  // Mesh-quality results take the legend's colour mode 2; others leave it.
  TLegendData& legend = display.LegendData();
  const bool quality = IsMeshQualityContourType(FCrossSectionHelper->DisplayedContourType());
  if (quality && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2) legend.SetColorMode(0);
  TVisualizationBase::CreatePlotRecords();
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerGeo);
  FCrossSectionHelper->CalcMinMax();
  switch (display.PlotType()) {
    case ptNodeArrows:
    case ptStressPointArrows: DrawArrows(); break;
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
    case ptDeformationsPlane:
    case ptDeformation: DrawDeformedLine(); break;
    case ptDistributionPlane:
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
  if (Flag(geometry_flags::kMaterials)) DrawMaterialPipes();
  FCrossSectionHelper->DrawSoilBoundaries();
  if (Flag(cross_section_flags::kShowEquivalentForces))
    FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, false);
  if (Flag(cross_section_flags::kWholeStructuresInCrossSection)) DrawStructures();
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  DrawModelAxes();
}

void TVisualizationCrossSection3DLine::DrawMaterialPipes() {
  TPlotData& plot = *PlotData();
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!TCrossSectionHelper::IsPresent(polygon)) continue;
    TColor colour = static_cast<TColor>(polygon.SoilElem()->MatColor());
    ShadeColor(colour, DisplayManager()->ColorScheme());
    for (int k = 0; k + 1 < polygon.NrPoints(); ++k)
      plot.AddPipe(polygon.GetPoint(k)->Coord(), polygon.GetPoint(k + 1)->Coord(), colour, kPipeWidth,
                   TPlotRecLayer::layerStructures, SideOf(i));
  }
}

void TVisualizationCrossSection3DLine::DrawArrows() {
  using vcs3::R;
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(
      IsGroundwaterContourType(FCrossSectionHelper->DisplayedContourType()) ? clDirectionsWater
                                                                            : clDisplacementDirections);
  const TReportInformation& item = display.DisplayType();
  const bool vector = item.IsImage() && (item.HasVector() || TCrossSectionHelper::CanShowAsVector(item));
  const double threshold = display.ScaleUsingStorageMeshDistance(0.01 * display.MaxDisplayedValue());
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    const int visible = polygon->NrVisiblePoints();
    if (!FCrossSectionHelper->IsShown(*polygon) || visible == 0) continue;
    std::vector<R> line{polygon->GetPoint(0)->Coord()};
    for (int k = 0; k < visible; ++k) {
      const TCrossSectionSoilElemPoint& p = *polygon->GetPoint(k);
      const double s = p.ValueCount() > 3 ? p.Scalar() : 0.0;
      const R value = vector ? R{p.X(), p.Y(), p.Z()} : R{s, s, s};
      const R q = p.Coord() + display.ScaleUsingStorageMeshDistance(value);
      if (R::Distance(q, p.Coord()) > threshold) plot.AddArrow(p.Coord(), q, colour, 2.0, TPlotRecLayer::layerMain);
      line.push_back(q);
    }
    line.push_back(polygon->GetPoint(visible - 1)->Coord());
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
      plot.AddLine(line[k], line[k + 1], colour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  }
}

void TVisualizationCrossSection3DLine::DrawDeformedLine() {
  using vcs3::R;
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(clDisplacementDirections);
  const R n = FCrossSectionData.Normal();
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    // Only filtered and inactive elements leave their deformed line out.
    if (!TCrossSectionHelper::IsPresent(*polygon) || polygon->NrPoints() == 0) continue;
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

void TVisualizationCrossSection3DLine::DrawDistributions(TPlotType APlotType) {
  using enum TPlotType;
  using vcs3::R;
  using vcs3::SlotValue;
  const R n = FCrossSectionData.Normal();
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = *list.Items(i);
    if (!FCrossSectionHelper->IsShown(polygon)) continue;
    for (int k = 0; k + 1 < polygon.NrPoints(); ++k) {
      const TCrossSectionSoilElemPoint &a = *polygon.GetPoint(k), &b = *polygon.GetPoint(k + 1);
      const R &pa = a.Coord(), &pb = b.Coord();
      switch (APlotType) {
        case ptDistributionPlane:
        case ptDistribution: DrawFilledDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3), SideOf(i)); break;
        case ptDistributionOpen: DrawOutlinedDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3)); break;
        case ptDistributionColor:
          DrawBandedDiagramSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3), SideOf(i));
          break;
        case ptDistributionEnvelope:
          DrawFilledEnvelopeSegment(pa, pb, n, n, SlotValue(a, 4), SlotValue(a, 5), SlotValue(b, 4), SlotValue(b, 5),
                                    SideOf(i));
          DrawDiagramLineSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3));
          break;
        case ptDistributionEnvelopeOpen:
          DrawEnvelopeSegmentLines(pa, pb, n, n, SlotValue(a, 4), SlotValue(a, 5), SlotValue(b, 4), SlotValue(b, 5));
          DrawDiagramLineSegment(pa, pb, n, n, SlotValue(a, 3), SlotValue(b, 3));
          break;
        default: break;
      }
    }
  }
}

void TVisualizationCrossSection3DLine::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer,
                                                               TColor AColor) {
  if (!Flag(geometry_flags::kMaterials)) return;
  TPlotData& plot = *PlotData();
  for (const TCrossSectionSoilElem* polygon : FCrossSectionData.CrossSectionSoilElemList()) {
    if (polygon->SoilElem() != ASoilElem || !TCrossSectionHelper::IsPresent(*polygon)) continue;
    for (int k = 0; k + 1 < polygon->NrPoints(); ++k)
      plot.AddSelectedPipe(polygon->GetPoint(k)->Coord(), polygon->GetPoint(k + 1)->Coord(), kPipeWidth, ALayer,
                           AColor);
  }
}

}  // namespace qvx
