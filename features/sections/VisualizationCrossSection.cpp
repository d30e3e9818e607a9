/*
 * Draws one plane cut of the model as a scene: the soil's results on the cut, the material fill,
 * cut or whole structures, phreatic lines, axes and the outline. DoInitialize lets the helper
 * build the cut's lists; BuildScene then makes the plot records, sets up the legend and value
 * range, runs the one drawer that fits the plot type, and adds the parts common to the plot types.
 * The triangle and line records are members shared by the drawers, so they have to exist before
 * any drawer runs. Result drawers skip the elements the helper does not show, while fill, outlines
 * and texts go by whether an element is present.
 */
#include "features/sections/VisualizationCrossSection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/Box.h"
#include "core/Poly.h"
#include "features/sections/PlaneCrossSections.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_cross_section {

using R = TQvxPointRec;

// Plot types that cover the cut with result colours. ptSoilFill is not among them although it also
// goes through DrawShadings, so under that type the material fill is still drawn when its flag is
// set.
bool IsFacePlot(TPlotType A) {
  return A == TPlotType::ptShadings || A == TPlotType::ptGradient || A == TPlotType::ptGradientWithLines;
}

}  // namespace visualization_cross_section

using namespace visualization_cross_section;
using namespace cross_section_flags;

// The helper is made in the body because it takes this view, the cut data member and the base's
// deformation helper, which are all in place only by then.
TVisualizationCrossSection::TVisualizationCrossSection(TDisplayManager* ADisplayManager,
                                                       TVisualizationProject_Abstract* AProject,
                                                       TStateManager* AVisibilityManager,
                                                       TBaseCrossSection& ACrossSection)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager), FCrossSectionData(ACrossSection) {
  FCrossSectionHelper = std::make_unique<TCrossSectionHelper3DPlane>(*this, FCrossSectionData, DeformationHelper());
}

TVisualizationCrossSection::~TVisualizationCrossSection() = default;

bool TVisualizationCrossSection::Flag(int AFlag) const {
  return DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

// Decides how the drawers turn a point's result into an offset: with true they use its three
// components, with false they lay the scalar along the cut's normal. A scalar of 2 and a normal of
// (0, 1, 0) then give (0, 2, 0).
bool TVisualizationCrossSection::ShowsVector() const {
  const TReportInformation& item = DisplayManager()->DisplayType();
  return item.IsImage() && (item.HasVector() || TCrossSectionHelper::CanShowAsVector(item));
}

// ShadeColor changes the local copy in place, so the element keeps its own material colour
// whatever the colour scheme.
TColor TVisualizationCrossSection::MaterialColor(const TSoilElem& AElement) const {
  TColor colour = static_cast<TColor>(AElement.MatColor());
  ShadeColor(colour, DisplayManager()->ColorScheme());
  return colour;
}

// The dummy sides run parallel to the list of cut soil elements, so the index must be the
// element's place in that list. Past the end, as when the sides were not filled, the drawers get
// null and pass it on.
T3DElemSide* TVisualizationCrossSection::SideOf(int AIndex) const {
  return AIndex < FDummyElementSides.Count() ? FDummyElementSides.Items(AIndex) : nullptr;
}

// The sides are filled only after the cut's list was built, since they are looked up by position
// in it. The same build call receives the equivalent forces that BuildScene later draws as arrows.
void TVisualizationCrossSection::DoInitialize() {
  FCorrectData = FCrossSectionHelper->BuildCrossSectionList(FEquivalentForces);
  if (FCorrectData) FCrossSectionHelper->FillDummyElementSide(FDummyElementSides);
}

// The base version runs first, and the records are then added to the plot data. The member
// pointers are set anew on each call, so a drawer must not hold on to one from an earlier build.
void TVisualizationCrossSection::CreateCrossSectionPlotRecords() {
  TVisualizationBase::CreatePlotRecords();
  TPlotData& plot = *PlotData();
  const R normal = FCrossSectionData.Normal();
  FContourShadingPlotRecTris =
      plot.AddPlotRecTris(TPlotRecLayer::layerMain, DisplayManager()->ContourTransparent(), true, true);
  // The cut is plane, so a single normal serves the whole record instead of one for each triangle.
  FContourShadingPlotRecTris->SetNormal(normal);
  FCSSoilPlotRecTris = plot.AddPlotRecTris(TPlotRecLayer::layerAboveStructures, true, true, true);
  FCSSoilPlotRecTris->SetNormal(normal);
  FIsoPlotRecLinePieces = plot.AddPlotRecLinePieces(TPlotRecLayer::layerAboveStructures);
}

// The order of the steps matters: result data and records come first, then the legend's mode and
// the extremes, and only then the drawers that read them. Parts after the switch are drawn
// whatever the plot type, even for one that has no case in it.
void TVisualizationCrossSection::BuildScene() {
  using enum TPlotType;
  PrepareResultData();
  TDisplayManager& display = *DisplayManager();
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  CreateCrossSectionPlotRecords();
  TLegendData& legend = display.LegendData();
  // Mesh quality types swap colour mode 0 for 2, and leaving them swaps 2 back to 0. Another mode,
  // say 1, is left alone in both directions.
  const bool quality = IsMeshQualityContourType(FCrossSectionHelper->DisplayedContourType());
  if (quality && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2) legend.SetColorMode(0);
  const TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == ptGradient || plotType == ptGradientWithLines || plotType == ptSingleIsoArea);
  TPlotData& plot = *PlotData();
  plot.AddStressPointCollection(TPlotRecLayer::layerGeo);
  plot.AddNodeCollection(TPlotRecLayer::layerGeo, false);
  // The extremes go onto the scan line only for contour lines with the legend shown.
  if (FScanLine) {
    // Switched off first, so that a setting from an earlier contour line plot does not stay when
    // the plot type or the legend flag has changed.
    FScanLine->SetScanLineType(TScanLineType::sltOFF);
    if ((plotType == ptContourLines || plotType == ptColorContourLines) &&
        display.FlagManager().IsViewFlagSet(TViewFlag::vfLegend)) {
      // This changes the display manager's own setting, not just this view's scan line: an off
      // setting is lifted to min-max and stays so after the build.
      if (display.ScanLineType() == TScanLineType::sltOFF) display.SetScanLineType(TScanLineType::sltMinMax);
      FScanLine->SetScanLineType(display.ScanLineType());
    }
  }
  // Has to precede the switch: the contour and shading drawers test the legend's range, and the
  // arrows take their cut-off from the largest displayed value.
  FCrossSectionHelper->CalcMinMax();
  switch (plotType) {
    case ptNodeArrows:
    case ptStressPointArrows: DrawArrows(); break;
    case ptContourLines:
    case ptColorContourLines: DrawContourLines(); break;
    case ptShadings:
    case ptSoilFill:
      DrawShadings(false);
      DrawAreaTexts();
      break;
    case ptGradient:
    case ptGradientWithLines:
      DrawShadings(true);
      DrawAreaTexts();
      break;
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
    case ptDistributionPlane: DrawDistributionPlane(); break;
    case ptStressPointColoring: FCrossSectionHelper->DrawSoilStressPointColoring(); break;
    case ptPlasticPoints: FCrossSectionHelper->DrawPlasticPoints(); break;
    default: break;
  }
  DrawSoilFillAndElementContours();
  FCrossSectionHelper->DrawSoilBoundaries();
  if (Flag(kShowEquivalentForces)) FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, true);
  // The two structure flags are independent. With both set, the traces on the cut and the whole
  // structures appear together.
  if (Flag(kStructuresInCrossSection)) DrawCrossSectionStructures();
  if (Flag(kWholeStructuresInCrossSection)) DrawStructures();
  DrawPhreaticLines();
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  DrawModelAxes();
  DrawCrossSectionAxes();
  DrawCrossSectionContour();
  DrawCurveLine();
}

// Draws one arrow for each visible point of the shown elements, starting on the cut and ending at
// the point moved by its scaled result.
void TVisualizationCrossSection::DrawArrows() {
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(
      IsGroundwaterContourType(FCrossSectionHelper->DisplayedContourType()) ? clDirectionsWater
                                                                            : clDisplacementDirections);
  const bool vector = ShowsVector();
  const R normal = FCrossSectionData.Normal();
  // One hundredth of the largest value, in the same scaling as the arrows: with a maximum of 50,
  // arrows not longer than what 0.5 scales to are dropped.
  const double threshold = display.ScaleUsingStorageMeshDistance(0.01 * display.MaxDisplayedValue());
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!FCrossSectionHelper->IsShown(*element)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *element->GetPoint(i);
      // The scalar counts as present only when a point holds more than three values, the test the
      // other result drawers use too. Here a point without it gets no arrow at all.
      if (p.ValueCount() < 4) continue;
      // Without vector components, the value along the section's normal.
      const R v = vector ? R{p.X(), p.Y(), p.Z()} : p.Scalar() * normal;
      const R tip = p.Coord() + display.ScaleUsingStorageMeshDistance(v);
      // The strict comparison also drops arrows of zero length when the threshold is zero, and a
      // NaN result fails it, so such a point draws nothing.
      if (R::Distance(tip, p.Coord()) > threshold) plot.AddArrow(p.Coord(), tip, colour, 2.0, TPlotRecLayer::layerMain);
    }
  }
}

void TVisualizationCrossSection::DrawContourLines() {
  TDisplayManager& display = *DisplayManager();
  if (!display.LegendData().HasValidRange(false)) return;
  const bool plain = display.PlotType() == TPlotType::ptContourLines;
  // One triangle object is reused for the whole cut; its three data points must all be overwritten
  // before each generate call, or values of the previous triangle would remain.
  TContourTriangle triangle(&display, &Project()->GetColorManager());
  // The callback hands each reported line piece to this view's CheckScanLine. It captures this,
  // which is sound because the triangle object does not outlive the call.
  triangle.SetOnCheckScanLine(
      [this](const R& A, const R& B, const R& N, std::int32_t AIso) { CheckScanLine(A, B, N, AIso); });
  triangle.SetLayer(TPlotRecLayer::layerMain);
  triangle.SetDoubleSided(true);
  triangle.SetPlotRecLinePieces(FIsoPlotRecLinePieces);
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!FCrossSectionHelper->IsShown(*element)) continue;
    for (int t = 0; t < element->NrTriangles(); ++t) {
      for (int k = 0; k < 3; ++k) {
        const TCrossSectionSoilElemPoint& p = *element->GetTrianglePoint(t, k);
        TDataPoint& d = triangle.GetDataPoint(k);
        d.SetPoint(p.Coord().X, p.Coord().Y, p.Coord().Z);
        // A missing value becomes NaN and not zero, since a zero would pass for a real result and
        // could put a contour line where nothing is known.
        d.SetValue(p.ValueCount() > 3 ? p.Scalar() : NAN);
      }
      if (plain) triangle.GenerateContourLines(nullptr, PlotData());
      else triangle.GenerateColorContourLines(nullptr, PlotData());
    }
  }
}

// Fills the shown triangles with bands or, with AGradient, a smooth gradient. Nothing is drawn
// without a valid legend range, a case in which DrawSoilFillAndElementContours lets the material
// fill take over.
void TVisualizationCrossSection::DrawShadings(bool AGradient) {
  TDisplayManager& display = *DisplayManager();
  if (!display.LegendData().HasValidRange(true)) return;
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  TContourTriangle triangle(&display, &Project()->GetColorManager());
  triangle.SetLayer(TPlotRecLayer::layerMain);
  triangle.SetTransparent(display.ContourTransparent());
  triangle.SetDoubleSided(true);
  triangle.SetPlotRecTris(FContourShadingPlotRecTris);
  triangle.SetPlotRecLinePieces(FIsoPlotRecLinePieces);
  // The materials flag reaches the triangle only for banded shading; a gradient leaves the setting
  // at its default.
  if (!AGradient) triangle.SetShowSoil(Flag(geometry_flags::kMaterials));
  const bool lines = display.PlotType() == TPlotType::ptGradientWithLines;
  // Room for the bands at once, an eighth more than the cut's triangles (a triangle crossing bound lines gives
  // several), rather than growing the arrays step by step from their first hundred.
  std::int32_t cut = 0;
  for (const TCrossSectionSoilElem* element : list)
    if (FCrossSectionHelper->IsShown(*element)) cut += element->NrTriangles();
  // With 800 shown triangles the room is 900; with 7 the eighth rounds down to nothing and it
  // stays 7. Capacity is set only above the present count, so it never falls below what the record
  // already holds.
  if (const std::int32_t room = cut + cut / 8; room > FContourShadingPlotRecTris->Count())
    FContourShadingPlotRecTris->SetCapacity(room);
  // Walks by index because SideOf needs the place in the full list. Hidden elements are skipped
  // but still count, otherwise later triangles would be tied to the wrong side.
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& element = *list.Items(i);
    if (!FCrossSectionHelper->IsShown(element)) continue;
    const TColor outside = MaterialColor(*element.SoilElem());
    for (int t = 0; t < element.NrTriangles(); ++t) {
      for (int k = 0; k < 3; ++k) {
        const TCrossSectionSoilElemPoint& p = *element.GetTrianglePoint(t, k);
        TDataPoint& d = triangle.GetDataPoint(k);
        d.SetPoint(p.Coord().X, p.Coord().Y, p.Coord().Z);
        d.SetValue(p.ValueCount() > 3 ? p.Scalar() : NAN);
      }
      triangle.GenerateContourFaces(SideOf(i), PlotData(), outside);
      if (AGradient && lines) triangle.GenerateIsoLine(SideOf(i), PlotData());
    }
  }
}

// Draws each shown triangle as an outline moved off the cut by its corner results. With scalars 0,
// 0 and 5, two corners stay on the cut and the third moves along the normal by what 5 scales to.
void TVisualizationCrossSection::DrawDistributionPlane() {
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(clCrossSectionPlane);
  const bool vector = ShowsVector();
  const R normal = FCrossSectionData.Normal();
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (!FCrossSectionHelper->IsShown(*element)) continue;
    for (int t = 0; t < element->NrTriangles(); ++t) {
      TPoly outline;
      bool held = true;
      for (int k = 0; k < 3; ++k) {
        const TCrossSectionSoilElemPoint& p = *element->GetTrianglePoint(t, k);
        // Unlike the contour drawers, a missing scalar counts as 0 here, which keeps that corner
        // on the cut instead of losing the triangle.
        const double s = p.ValueCount() > 3 ? p.Scalar() : 0.0;
        const R v = vector ? R{p.X(), p.Y(), p.Z()} : s * normal;
        // Gathers over all three corners, so one NaN or infinite component rejects the whole
        // outline, not just its corner.
        held = held && std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
        outline.Add(p.Coord() + display.ScaleUsingStorageMeshDistance(v));
      }
      // A triangle with a value not held is left out.
      if (held) plot.AddPolyLine(outline, colour, TPenStyle::psSolid, TPlotRecLayer::layerStructures);
    }
  }
}

void TVisualizationCrossSection::DrawSoilFillAndElementContours() {
  TDisplayManager& display = *DisplayManager();
  // The fill gives way to result faces only if those can really be drawn. This is the same range
  // test as in DrawShadings, so with an invalid range the materials show instead of an empty cut.
  const bool faces = IsFacePlot(display.PlotType()) && display.LegendData().HasValidRange(true);
  const bool fill = Flag(geometry_flags::kMaterials) && !faces;
  const bool outlines = Flag(kCSElementContours);
  if (!fill && !outlines) return;
  TPlotData& plot = *PlotData();
  const TColor lineColour = Project()->GetColorManager().GetColor(clCrossSectionElementLines);
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  if (fill) {
    // Room for the fill's triangles at once (two a quadrilateral, one a triangle).
    std::int32_t fillTriangles = 0;
    // Ten quadrilaterals and four triangles need room for 24. Other corner counts add nothing, in
    // step with the fill below, which draws only elements of three or four corners.
    for (const TCrossSectionSoilElem* element : list)
      if (TCrossSectionHelper::IsPresent(*element))
        fillTriangles += element->NrCornerPoints() == 4 ? 2 : element->NrCornerPoints() == 3 ? 1 : 0;
    if (fillTriangles > FCSSoilPlotRecTris->Count()) FCSSoilPlotRecTris->SetCapacity(fillTriangles);
  }
  // An outline is drawn for any corner count, the modulo closing it: in a quadrilateral the last
  // edge runs from corner 3 back to corner 0.
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& element = *list.Items(i);
    if (!TCrossSectionHelper::IsPresent(element)) continue;
    const int corners = element.NrCornerPoints();
    const auto corner = [&](int k) { return element.GetCornerPoint(k)->Coord(); };
    if (fill) {
      const TColor colour = MaterialColor(*element.SoilElem());
      if (corners == 4) FCSSoilPlotRecTris->AddQuad(corner(0), corner(1), corner(2), corner(3), colour, SideOf(i));
      else if (corners == 3) FCSSoilPlotRecTris->AddTri(corner(0), corner(1), corner(2), colour, SideOf(i));
    }
    // The closed outline, edge by edge as a polyline of the corners would give it (without making one).
    if (outlines)
      for (int k = 0; k < corners; ++k)
        plot.AddLine(corner(k), corner((k + 1) % corners), lineColour, TPenStyle::psSolid, 0.0,
                     TPlotRecLayer::layerStructures);
  }
}

// Writes numbers into the cut elements, which takes both a coloured or filled cut and at least one
// of the four number flags. Which text appears is the display manager's choice, not that of the
// flags tested here.
void TVisualizationCrossSection::DrawAreaTexts() {
  const bool materials = Flag(geometry_flags::kMaterials) || IsFacePlot(DisplayManager()->PlotType());
  if (!materials ||
      !(Flag(kElementNumbers) || Flag(kClusterNumbers) || Flag(kClusterSubClusterNumbers) || Flag(kMaterialNumbers)))
    return;
  TPlotData& plot = *PlotData();
  const TMaterialInfoText kind = DisplayManager()->GetMaterialInfoText();
  const TCrossSectionSoilElemList& list = FCrossSectionData.CrossSectionSoilElemList();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& element = *list.Items(i);
    if (!TCrossSectionHelper::IsPresent(element)) continue;
    const auto corner = [&](int k) { return element.GetCornerPoint(k)->Coord(); };
    if (element.NrCornerPoints() == 4)
      plot.AddQuadAreaText(corner(0), corner(1), corner(2), corner(3), TPlotRecLayer::layerStructures, SideOf(i), kind,
                           true);
    else if (element.NrCornerPoints() == 3)
      plot.AddTriAreaText(corner(0), corner(1), corner(2), TPlotRecLayer::layerStructures, SideOf(i), kind, true);
  }
}

// Draws the trace of each structure on the cut. A single point becomes a disk facing along the
// cut's normal; n points become a chain of n - 1 pipes.
void TVisualizationCrossSection::DrawCrossSectionStructures() {
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TQvxPoint normal(FCrossSectionData.Normal());
  for (const TCrossSectionStructure* cut : FCrossSectionData.CrossSectionStructureList()) {
    TStructure* structure = cut->Structure();
    // The null test must stay first, as the structure is used by the calls that follow. Cuts
    // without points are left out here, so the code below can rely on point 0.
    if (!structure || !CanShowStructure(structure) || cut->NrPoints() == 0) continue;
    const TColor colour = GetStructureBaseColor(*structure, structure->Enabled());
    T3DElemSide* side = GetDummyStructure(structure);
    if (cut->NrPoints() == 1) {
      plot.AddCircle(cut->GetPoint(0).Coord, 1.0, colour, true, TPlotRecLayer::layerStructures, side, &normal, true);
      continue;
    }
    const bool interface = structure->StructureType() == TStructureType::fsInterface;
    // Interface points are shifted by their three connectivity offsets, read from the results by
    // contour type. A component that is not finite counts as 0: (NaN, 0.2, 0) moves the point
    // along Y only, by what 0.2 scales to.
    const auto at = [&](int k) {
      const TCSStructurePoint& p = cut->GetPoint(k);
      if (!interface) return p.Coord;
      const auto offset = [&](TContourType AType) {
        const double v = p.StructureResults[static_cast<std::size_t>(AType)];
        return std::isfinite(v) ? display.ScaleConnectivityDistUsingStorageMeshDistance(v) : 0.0;
      };
      return p.Coord + R{offset(TContourType::ctCUx), offset(TContourType::ctCUy), offset(TContourType::ctCUz)};
    };
    for (int k = 0; k + 1 < cut->NrPoints(); ++k)
      plot.AddPipe(at(k), at(k + 1), colour, 2.5, TPlotRecLayer::layerStructures, side);
  }
}

// Marks the whole structure through the base and its trace on the cut, each under its own flag, so
// both can be marked at once. Disk and pipe sizes are those of DrawCrossSectionStructures and
// should change together with them.
void TVisualizationCrossSection::DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  if (Flag(kWholeStructuresInCrossSection)) TVisualizationBase::DrawSelectedStructure(AStructure, ALayer, AColor);
  if (!Flag(kStructuresInCrossSection)) return;
  TDisplayManager& display = *DisplayManager();
  TPlotData& plot = *PlotData();
  const TQvxPoint normal(FCrossSectionData.Normal());
  const TStructureType type = AStructure->StructureType();
  const bool shifted = type == TStructureType::fsInterface || type == TStructureType::fsDiscontinuity2D ||
                       type == TStructureType::fsDiscontinuity3D;
  // Multiplies the scaled offsets of the shifted types: with a coefficient of 0.5 a point moves
  // half as far as the scaled result.
  const double c = TDisplayManager::GetConnectivityOffsetCoefficient(type);
  for (const TCrossSectionStructure* cut : FCrossSectionData.CrossSectionStructureList()) {
    // The loop goes on after a match, so a structure that has several cuts in the list gets all of
    // them marked.
    if (cut->Structure() != AStructure || cut->NrPoints() == 0) continue;
    if (cut->NrPoints() == 1) {
      plot.AddSelectedCircle(cut->GetPoint(0).Coord, 1.0, true, ALayer, AColor, &normal);
      continue;
    }
    const auto at = [&](int k) {
      const TCSStructurePoint& p = cut->GetPoint(k);
      if (!shifted) return p.Coord;
      const auto offset = [&](TContourType AType) {
        const double v = p.StructureResults[static_cast<std::size_t>(AType)];
        return std::isfinite(v) ? c * display.ScaleConnectivityDistUsingStorageMeshDistance(v) : 0.0;
      };
      return p.Coord + R{offset(TContourType::ctCUx), offset(TContourType::ctCUy), offset(TContourType::ctCUz)};
    };
    for (int k = 0; k + 1 < cut->NrPoints(); ++k) plot.AddSelectedPipe(at(k), at(k + 1), 2.5, ALayer, AColor);
  }
}

void TVisualizationCrossSection::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {
  TPlotData& plot = *PlotData();
  for (const TCrossSectionSoilElem* element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() != ASoilElem || !TCrossSectionHelper::IsPresent(*element)) continue;
    const auto corner = [&](int k) { return element->GetCornerPoint(k)->Coord(); };
    if (element->NrCornerPoints() == 4) {
      // A quadrilateral is marked as two triangles, 0-1-2 and 0-3-2, that share the diagonal from
      // corner 0 to corner 2.
      plot.AddSelectedTriangle(corner(0), corner(1), corner(2), false, true, ALayer, AColor);
      plot.AddSelectedTriangle(corner(0), corner(3), corner(2), false, true, ALayer, AColor);
    } else if (element->NrCornerPoints() == 3)
      plot.AddSelectedTriangle(corner(0), corner(1), corner(2), false, true, ALayer, AColor);
  }
}

// Each piece of the phreatic line is drawn as its own open chain, with no pipe from one piece to
// the next. A cut may have no line at all, hence the null test; a piece with fewer than two points
// draws nothing.
void TVisualizationCrossSection::DrawPhreaticLines() {
  if (!Flag(geometry_flags::kPhreaticLevel)) return;
  TCSPhreaticLine* line = FCrossSectionData.GetPhreaticLine();
  if (!line) return;
  TPlotData& plot = *PlotData();
  const TColor colour = Project()->GetColorManager().GetColor(clPhreaticLevelContour);
  for (int i = 0; i < line->NrLines(); ++i) {
    TPoly& piece = *line->GetLine(i);
    for (int k = 0; k + 1 < piece.Count(); ++k)
      plot.AddPipe(piece.Items(k)->AsQvxPointRec(), piece.Items(k + 1)->AsQvxPointRec(), colour, 1.75,
                   TPlotRecLayer::layerStructures);
  }
}

// Puts the axes at the middle of the cut plane's bounding box, moved onto the plane. Fewer than
// three corners cannot give a normal, so nothing is drawn then.
void TVisualizationCrossSection::DrawCrossSectionAxes() {
  if (!Flag(kStructureAxes)) return;
  const std::unique_ptr<TPoly> plane = FCrossSectionData.GetCrossSectionPlane();
  if (plane->Count() < 3) return;
  R lo = plane->Items(0)->AsQvxPointRec(), hi = lo;
  for (int i = 1; i < plane->Count(); ++i) {
    const R p = plane->Items(i)->AsQvxPointRec();
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y), std::min(lo.Z, p.Z)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y), std::max(hi.Z, p.Z)};
  }
  const R q = plane->Items(0)->AsQvxPointRec();
  // The first three corners must not lie on one line, or they would give no usable normal.
  const R n = R::TriNormal(q, plane->Items(1)->AsQvxPointRec(), plane->Items(2)->AsQvxPointRec());
  const R c = 0.5 * (lo + hi);
  // The box centre of a slanted polygon can lie off its plane, so its distance along the unit
  // normal is taken away. Corners (0, 0, 0), (2, 0, 2) and (0, 2, 2) lie on z = x + y, but their
  // box centre is (1, 1, 1); the result is (2/3, 2/3, 4/3), which is on the plane. The normal's
  // sign does not matter, as it enters twice.
  const R origin = c - R::Dot(c - q, n) * n;
  // The directions of the cut's shears: those its values are taken in.
  const TLocalAxes axes = FCrossSectionData.LocalAxes();
  const TQvxPointRec triplet[3] = {axes[0], axes[1], axes[2]};
  DrawAxesTriplet(origin, axes[2], triplet);
}

// No flag guards this line: whether it appears depends only on the curve line meeting the cut.
void TVisualizationCrossSection::DrawCurveLine() {
  // As far as the line runs within the cut: none where it misses the cut.
  const std::optional<std::pair<R, R>> stretch = FCrossSectionData.StretchInCut(FCrossSectionData.CurveLine());
  if (!stretch) return;
  const auto& [a, b] = *stretch;
  PlotData()->AddCrossSectionLine(
      TQvxPoint(a.X, a.Y, a.Z), TQvxPoint(b.X, b.Y, b.Z), FCrossSectionData.CrossSectionNumber(),
      Project()->GetColorManager().GetColor(clCrossSection), TPenStyle::psDot, TPlotRecLayer::layerCrossSection);
}

// Nothing is drawn for an empty contour. The polygon is owned here and freed on return.
void TVisualizationCrossSection::DrawCrossSectionContour() {
  if (!Flag(geometry_flags::kCrossSectionContour)) return;
  const std::unique_ptr<TPoly> contour = FCrossSectionData.GetCrossSectionContour();
  if (contour->Count() == 0) return;
  PlotData()->AddPolyLine(*contour, Project()->GetColorManager().GetColor(clContourAxis), TPenStyle::psSolid,
                          TPlotRecLayer::layerGeo);
}

}  // namespace qvx
