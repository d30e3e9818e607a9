// The soil result plots of the 2D model view: contour lines, shadings,
// gradients and the soil fill of the elements, principal directions,
// stress-point colours, labels and arrows, node labels and arrows, the plastic
// points, the extreme values on the scan line and the worst-quality marker.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationModel2D.h"
#include "visualization/scene/VisualizationModel2DRecords.h"

namespace qvx {
namespace visualization_model_2d_plots {

// Vectors up to this part of the largest displayed value get no arrow.
constexpr double kMinArrowPart = 0.01;
constexpr double kArrowLineWidth = 2.0;
constexpr double kNodeSymbolSize = 1.0;
constexpr double kStressPointSymbolSize = 0.8;
// Significant digits of a value label.
constexpr int kLabelDigits = 4;
// The red of the worst-quality marker.
constexpr TColor kWorstQualityColor = 255;

// Reads one value with a bounds check. Node indices and the spans they index come from separate
// calls, so an index that does not fit ends in a range error instead of a read outside the span.
// With six values, index 5 is the last one accepted; 6 and -1 both raise.
template <class T>
const T& At(std::span<const T> AValues, std::int32_t AIndex) {
  // The sign is tested before the cast, so a negative index is refused as such and not compared as
  // a huge unsigned number.
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= AValues.size()) RaiseRangeError();
  return AValues[static_cast<std::size_t>(AIndex)];
}

// One NaN or infinite component is enough to refuse the vector. The arrow methods need this next
// to their length test, because an infinite vector would pass a "longer than" comparison.
bool IsFinite(const TQvxPointRec& AVector) {
  return std::isfinite(AVector.X) && std::isfinite(AVector.Y) && std::isfinite(AVector.Z);
}

}  // namespace visualization_model_2d_plots

namespace vm2p = visualization_model_2d_plots;

// Loads the three corners of one face into the contourer, overwriting those of the face before. A
// caller therefore has to generate its lines or faces before it fills the next face. Positions and
// values are both indexed by the element's local node number, so the two spans must be in that
// same order.
void TVisualizationModel2D::FillDataPoints(TContourTriangle& AContourer, const TShapeData& AShape, std::int32_t AFace,
                                           std::span<const TQvxPointRec> APositions, std::span<const double> AValues) {
  for (int c = 0; c < 3; ++c) {
    const int local = AShape.GetFaceNode(AFace, c);
    // A corner without a value is NaN: the contourer then files the triangle as soil.
    AContourer.DataPoint(c).SetPoint(vm2p::At(APositions, local), vm2p::At(AValues, local));
  }
}

// Contours the element face by face from its node values. An element that is filtered, or a legend
// without a valid range, gives no lines at all; DrawElementShading falls back to the material in
// those cases.
void TVisualizationModel2D::DrawElementContourLines(TElementRecords& ARecords, TSoilElem* ASoilElem,
                                                    T3DElemSide* ASide) {
  const TDisplayManager& display = *DisplayManager();
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape || !display.LegendData().HasValidRange(false) || IsResultFiltered(ASoilElem)) return;
  TContourTriangle& contourer = *ARecords.Contourer;
  const std::span<const TQvxPointRec> positions = PlainPositions(ARecords, ASoilElem);
  const std::span<const double> values = NodeValues(ARecords, ASoilElem);
  // Any plot type other than ptContourLines that comes here gets the coloured lines. The choice
  // cannot change within an element, so it is made once before the loop.
  const bool plain = display.PlotType() == TPlotType::ptContourLines;
  for (int f = 0; f < shape->NrFaces(); ++f) {
    FillDataPoints(contourer, *shape, f, positions, values);
    if (plain) contourer.GenerateContourLines(ASide, PlotData());
    else contourer.GenerateColorContourLines(ASide, PlotData());
  }
}

// Shades the element from its node values, with iso lines on top for ptGradientWithLines. It
// leaves by one of two ways: a single material element, or contour faces for the triangles of the
// shape.
void TVisualizationModel2D::DrawElementShading(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide) {
  const TDisplayManager& display = *DisplayManager();
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape) return;
  // Without a range, or where results are filtered, the element shows its material.
  if (!display.LegendData().HasValidRange(true) || IsResultFiltered(ASoilElem)) {
    DrawMaterialElement(ARecords, ASoilElem, KeptSide(ARecords, ASoilElem, ASide));
    return;
  }
  TContourTriangle& contourer = *ARecords.Contourer;
  const std::span<const TQvxPointRec> positions = PlainPositions(ARecords, ASoilElem);
  const std::span<const double> values = NodeValues(ARecords, ASoilElem);
  // Handed to the contourer with each face, so that a triangle with a corner lacking a value can
  // still be given the colour of its soil.
  const TColor material = MaterialColor(ASoilElem);
  const bool withLines = display.PlotType() == TPlotType::ptGradientWithLines;
  // KeptSide is called here only when lines are wanted; otherwise the side stays null and is not
  // used.
  T3DElemSide* lineSide = withLines ? KeptSide(ARecords, ASoilElem, ASide) : nullptr;
  for (int f = 0; f < shape->NrFaces(); ++f) {
    FillDataPoints(contourer, *shape, f, positions, values);
    contourer.GenerateContourFaces(ASide, PlotData(), material);
    // Works on the corners that FillDataPoints set for this face, so it has to stay in the same
    // pass of the loop as the faces.
    if (withLines) contourer.GenerateIsoLine(lineSide, PlotData());
  }
}

// Gives the whole element one colour from its single soil value, unlike DrawElementShading, which
// works from values at the nodes. The triangles are collected in the SoilTris of the records and
// are placed at DrawnPositions, not at the PlainPositions the contours use.
void TVisualizationModel2D::DrawElementSoilFill(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide) {
  const TDisplayManager& display = *DisplayManager();
  const TLegendData& legend = display.LegendData();
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape || !legend.HasValidRange(false)) return;
  bool hidden = false;
  const double value = DataModel()->GetSoilContourTypeData(LeadingContourType(), ASoilElem, &hidden);
  // An element without a usable value is left out entirely, even when the materials are shown. NaN
  // has to be stopped here, before the range test and the colour lookup.
  if (hidden || !std::isfinite(value)) return;
  // Outside the legend only over the materials.
  if (!legend.InRange(value) && !display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) return;
  // The material colour goes along as the fallback. With a legend from 0 to 100, a value of 120
  // gets this far only if the materials flag is set; without the flag the method has already
  // returned.
  const TColor color = legend.GetValueColor(value, ASoilElem->MatColor());
  const std::span<const TQvxPointRec> positions = DrawnPositions(ARecords, ASoilElem);
  for (int f = 0; f < shape->NrFaces(); ++f)
    ARecords.SoilTris->AddTri(vm2p::At(positions, shape->GetFaceNode(f, 0)),
                              vm2p::At(positions, shape->GetFaceNode(f, 1)),
                              vm2p::At(positions, shape->GetFaceNode(f, 2)), color, ASide);
}

// Draws a symbol at the stress points that pass the filter and have a finite value, coloured by
// that value. Points of a filtered element are still drawn, but in the general stress-point
// colour, so that they do not read as results.
void TVisualizationModel2D::DrawElementStressPointColours(TSoilElem* ASoilElem) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TColor fallback = Project()->GetColorManager().GetColor(clStressPoint3D);
  const bool filtered = IsResultFiltered(ASoilElem);
  const bool numbers = display.FlagManager().IsGeometryFlagSet(geometry_flags::kStressPointNumbers);
  for (std::int32_t k = 0; k < ASoilElem->NrStressPoints(); ++k) {
    TStressPoint* point = ASoilElem->GetStressPoint(k);
    if (!point || !IsStressPointFilteredIn(VisibilityManager(), point)) continue;
    bool hidden = false;
    const double value = model.GetSoilStressPointContourTypeData(LeadingContourType(), ASoilElem, point,
                                                                 display.StateParameterIndex(), 0, &hidden);
    if (hidden || !std::isfinite(value)) continue;
    const TColor color = filtered ? fallback : display.LegendData().GetValueColor(value, fallback);
    PlotData()->AddStressPoint(GetStressPointPosition(ASoilElem, *point), point, vm2p::kStressPointSymbolSize, color,
                               true, numbers);
  }
}

void TVisualizationModel2D::DrawElementStressPointPrincipalDirections(TSoilElem* ASoilElem) {
  for (std::int32_t k = 0; k < ASoilElem->NrStressPoints(); ++k)
    if (TStressPoint* point = ASoilElem->GetStressPoint(k)) DrawStressPointPrincipalDirections(ASoilElem, point);
}

void TVisualizationModel2D::DrawElementCentrePrincipalDirections(TSoilElem* ASoilElem) {
  // A 15-node triangle (12 stress points) shows them at its three inner stress points.
  if (ASoilElem->NrStressPoints() == 12) {
    // The indices count from zero, so these are the fourth, fifth and sixth stress points.
    // Elements with another number of stress points are handed to DrawElementPrincipalDirections
    // as a whole.
    for (std::int32_t k = 3; k <= 5; ++k)
      if (TStressPoint* point = ASoilElem->GetStressPoint(k)) DrawStressPointPrincipalDirections(ASoilElem, point);
    return;
  }
  DrawElementPrincipalDirections(ASoilElem);
}

// Draws the leading vector quantity as arrows that start at the stress points. The length test
// uses the unscaled vector, in the unit of the displayed values; scaling to the mesh comes only
// when the arrow is added.
void TVisualizationModel2D::DrawElementStressPointArrows(TSoilElem* ASoilElem) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TColor color = Project()->GetColorManager().GetColor(clDirectionsWater);
  // With a largest displayed value of 50 the limit is 0.5: a vector of 0.5 gets no arrow, one of
  // 0.51 does. With a largest value of 0 the limit is 0 and the strict comparison still drops zero
  // vectors.
  const double shortest = vm2p::kMinArrowPart * display.MaxDisplayedValue();
  for (std::int32_t k = 0; k < ASoilElem->NrStressPoints(); ++k) {
    TStressPoint* point = ASoilElem->GetStressPoint(k);
    if (!point || !IsStressPointFilteredIn(VisibilityManager(), point)) continue;
    const TQvxPointRec position = GetStressPointPosition(ASoilElem, *point);
    const auto vector = model.GetSoilStressPointContourTypeVector(LeadingContourType(), ASoilElem, point,
                                                                  display.StateParameterIndex(), 0);
    // Written as "not longer" instead of "shorter or equal", so a limit that is NaN also leads to
    // no arrow.
    if (!vector || !vm2p::IsFinite(*vector) || !(vector->Length() > shortest)) continue;
    PlotData()->AddArrow(position, position + display.ScaleUsingStorageMeshDistance(*vector), color,
                         vm2p::kArrowLineWidth, TPlotRecLayer::layerGeo);
  }
}

// Adds a symbol with the value as text at the visible nodes of the shown elements. Neighbouring
// elements share nodes, which is why the marks are needed: without them a shared node would get a
// label from each of its elements.
void TVisualizationModel2D::DrawNodeLabels() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TColor color = Project()->GetColorManager().GetColor(clNodes);
  // A node is labelled once, from the first shown element that holds it; the
  // marks reach the highest number met.
  std::vector<bool> done(static_cast<std::size_t>(std::max(0, model.Nodes().Count())) + 1, false);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    const bool filtered = IsResultFiltered(element);
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const TNode node = element->Node(k);
      // A negative number must not reach the cast below, where it would become an enormous index
      // and an enormous resize.
      if (!node || node.ID() < 0) continue;
      const auto id = static_cast<std::size_t>(node.ID());
      // The marks are indexed by node number, not by position in the list. With 100 nodes there
      // are 101 marks, for numbers 0 to 100; meeting node 250 grows them to 251, the new ones
      // unset.
      if (id >= done.size()) done.resize(id + 1, false);
      if (done[id] || !IsSoilNodeVisible(VisibilityManager(), node)) continue;
      // The mark is set before the value is read. If the first shown element has no value for the
      // node, the node stays without a symbol and later elements are not asked.
      done[id] = true;
      bool hidden = false;
      const double value = model.GetSoilNodeContourTypeData(LeadingContourType(), element, node, nullptr,
                                                            display.StateParameterIndex(), 0, true, &hidden);
      if (hidden || !std::isfinite(value)) continue;
      TPlotRecSymbolNode* record =
          PlotData()->AddNode(DeformationHelper().GetNodePosition(node, false, nullptr, nullptr), node,
                              vm2p::kNodeSymbolSize, color, true, false, {0, 1, 0});
      // In a filtered element the node keeps its symbol but gets no text. Because of the marks,
      // the first shown element decides this for a node it shares with others.
      if (record && !filtered) {
        record->SetText(true);
        record->SetScript(FloatToTextDigits(value, vm2p::kLabelDigits));
      }
    }
  }
}

// Works like DrawNodeLabels, but without marks for what is done, since the points are taken from
// the elements' own stress points and not from shared nodes.
void TVisualizationModel2D::DrawStressPointLabels() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    const bool filtered = IsResultFiltered(element);
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point || !IsStressPointVisible(VisibilityManager(), point)) continue;
      bool hidden = false;
      const double value = model.GetSoilStressPointContourTypeData(LeadingContourType(), element, point,
                                                                   display.StateParameterIndex(), 0, &hidden);
      if (hidden || !std::isfinite(value)) continue;
      TPlotRecSymbolStressPoint* record = PlotData()->AddStressPoint(GetStressPointPosition(element, *point), point,
                                                                     vm2p::kStressPointSymbolSize, color, true, false);
      // The symbol is already in the plot at this point; a filtered element merely leaves its text
      // unset.
      if (record && !filtered) {
        record->SetText(true);
        record->SetScript(FloatToTextDigits(value, vm2p::kLabelDigits));
      }
    }
  }
}

// Draws one stress point in the way the display type asks for. With plastic points on display the
// point goes to DrawPlasticPoint without a visibility test; otherwise it becomes an ordinary
// symbol, and only if it is visible.
void TVisualizationModel2D::DrawStressPointSymbol(TSoilElem* ASoilElem, TStressPoint* AStressPoint, TColor AColor) {
  const TQvxPointRec position = GetStressPointPosition(ASoilElem, *AStressPoint);
  if (DisplayManager()->DisplayType().HasPlasticPoints()) {
    DrawPlasticPoint(AStressPoint, position, AColor, TPlotRecLayer::layerAboveStructures);
    return;
  }
  if (IsStressPointVisible(VisibilityManager(), AStressPoint))
    PlotData()->AddStressPoint(position, AStressPoint, vm2p::kStressPointSymbolSize, AColor, true,
                               DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kStressPointNumbers));
}

// Passes the stress points of the shown elements on without testing their visibility, because
// DrawStressPointSymbol makes that test itself where it applies.
void TVisualizationModel2D::DrawSoilPlasticPoints() {
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!IsShownElement(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      if (TStressPoint* point = element->GetStressPoint(k)) DrawStressPointSymbol(element, point, color);
  }
}

void TVisualizationModel2D::DrawStructureTypePlasticPoints(TStructureType AStructureType, bool AUseConnectivityOffset) {
  // Structures have plastic points only in calculated results.
  const TCallType callType = Project()->GetCallType();
  if (callType != TCallType::cltCalculationResults && callType != TCallType::cltPreviewIntermediateResults) return;
  const TColor color = Project()->GetColorManager().GetColor(clMohrCoulomb);
  for (TStructure* structure : DataModel()->GetStructureTypeList(AStructureType)) {
    if (!structure || !structure->Enabled() || !IsStructureVisible(structure)) continue;
    // Node i is paired with stress point i, and the symbol is placed at the node. The shorter list
    // sets the limit: five nodes with four stress points give four symbols at most.
    const std::int32_t count = std::min(structure->Nodes().Count(), structure->NrStressPoints());
    for (std::int32_t i = 0; i < count; ++i) {
      TStressPoint* point = structure->GetStressPoints(i);
      if (!point) continue;
      const TQvxPointRec position =
          DeformationHelper().GetNodePosition(structure->Nodes().Items(i), AUseConnectivityOffset, structure, nullptr);
      DrawPlasticPoint(point, position, color, TPlotRecLayer::layerAboveStructures);
    }
  }
}

void TVisualizationModel2D::DrawStressPoints() {
  const TPlotType plotType = DisplayManager()->PlotType();
  // These two plot types have their own methods, DrawElementStressPointColours and
  // DrawStressPointLabels, which add the symbols themselves. Going on here would put a second
  // symbol on the same points.
  if (plotType == TPlotType::ptStressPointColoring || plotType == TPlotType::ptStressPointLabels) return;
  // Plastic points are drawn whatever the stress points' visibility.
  if (!DisplayManager()->DisplayType().HasPlasticPoints() && AllStressPointsHidden()) return;
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!IsShownElement(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (point && IsStressPointVisible(VisibilityManager(), point)) DrawStressPointSymbol(element, point, color);
    }
  }
}

// Collects the node numbers of the shown, unfiltered elements and has DrawNodeArrows draw them. A
// node on the edge of a filtered element keeps its arrow as long as one unfiltered shown element
// holds it.
void TVisualizationModel2D::DrawSoilNodeArrows() {
  if (DisplayManager()->PlotType() != TPlotType::ptNodeArrows) return;
  std::vector<std::int32_t> numbers;
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!IsShownElement(element) || IsResultFiltered(element)) continue;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k)
      if (const TNode node = element->Node(k)) numbers.push_back(node.ID());
  }
  std::sort(numbers.begin(), numbers.end());
  // Unique removes equal neighbours only, so the sort has to come first: 7, 3, 7, 5 becomes 3, 5,
  // 7, 7 and then 3, 5, 7. Without this step a shared node would get several arrows on top of each
  // other.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  DrawNodeArrows(numbers);
}

// Draws one arrow per number in the list and does not look for duplicates, so the caller has to
// pass distinct numbers. Numbers for which the mesh has no node are skipped.
void TVisualizationModel2D::DrawNodeArrows(std::span<const std::int32_t> ANodeNumbers) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TColor color = Project()->GetColorManager().GetColor(clDisplacementDirections);
  const double shortest = vm2p::kMinArrowPart * display.MaxDisplayedValue();
  for (const std::int32_t number : ANodeNumbers) {
    const TNode node = model.Nodes().Get(number);
    if (!node || !IsSoilNodeFilteredIn(VisibilityManager(), node)) continue;
    bool hidden = false;
    const TQvxPointRec vector =
        model.GetSoilNodeContourTypeVector(LeadingContourType(), nullptr, node, nullptr, 0, 0, false, &hidden);
    if (hidden || !vm2p::IsFinite(vector) || !(vector.Length() > shortest)) continue;
    const TQvxPointRec position = DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
    PlotData()->AddArrow(position, position + display.ScaleUsingStorageMeshDistance(vector), color,
                         vm2p::kArrowLineWidth, TPlotRecLayer::layerGeo);
  }
}

// Puts the scan line through the nodes with the smallest and largest displayed value. It needs the
// legend in view, a valid range and a minimum truly below the maximum; a uniform result, or a NaN
// limit, adds nothing.
void TVisualizationModel2D::AddExtremeScanPoints() {
  TDisplayManager& display = *DisplayManager();
  if (!display.FlagManager().IsViewFlagSet(TViewFlag::vfLegend) || !display.LegendData().HasValidRange(false) ||
      !(display.MinDisplayedValue() < display.MaxDisplayedValue()))
    return;
  // Looks up a node by number and wraps its drawn position in a data point with value 0. A number
  // without a node leaves the point as it was constructed.
  auto pointAt = [&](std::int32_t ANumber) {
    TDataPoint point;
    if (const TNode node = DataModel()->Nodes().Get(ANumber))
      point.SetPoint(DeformationHelper().GetNodePosition(node, false, nullptr, nullptr), 0);
    return point;
  };
  TDataPoint minimum = pointAt(display.MeshPointNumberMinValue());
  TDataPoint maximum = pointAt(display.MeshPointNumberMaxValue());
  // Changes the state of the display, not just the plot. A scan line type that is already chosen
  // is kept; only sltOFF is replaced.
  if (display.ScanLineType() == TScanLineType::sltOFF) display.SetScanLineType(TScanLineType::sltMinMax);
  FillScanline(minimum, maximum, {0, 0, 1});
}

// Circles the element with the lowest mesh quality, and does so only if that quality is below
// kPoorQuality. A mesh whose worst element is good enough gets no marker.
void TVisualizationModel2D::DrawWorstQualityMarker() {
  if (LeadingContourType() != TContourType::ctQualityMesh) return;
  // The display manager counts elements from one, so the number is converted to a global ID before
  // it is compared or looked up.
  const TSoilElemGlobalID number =
      TSoilElemGlobalID::CreateFromOneBasedIndex(DisplayManager()->ElementNumberMinValue());
  if (number == UndefinedGlobalID) return;
  TSoilElem* element = DataModel()->SoilElementList().Get(number);
  // The circle is built from the first three nodes, so an element with fewer cannot be marked.
  if (!element || element->NodeCount() < 3) return;
  bool hidden = false;
  const double quality = DataModel()->GetSoilContourTypeData(TContourType::ctQualityMesh, element, &hidden);
  if (hidden || !std::isfinite(quality) || !(quality < kPoorQuality)) return;
  T3DElemSide* side = CreateDummyElementSide(element);
  // The corners are the nodes' own coordinates, without the DeformationHelper that the other
  // methods of the view use for nodes.
  const TQvxPointRec p0 = element->Node(0).Coord(), p1 = element->Node(1).Coord(), p2 = element->Node(2).Coord();
  const TQvxPointRec center = 0.3333333333333333 * (p0 + p1 + p2);
  // The distance to the farthest corner makes the circle enclose all three. For corners (0,0),
  // (3,0) and (0,3) the centre is (1,1), the distances are about 1.41, 2.24 and 2.24, and the
  // radius becomes 2.24.
  const double radius = std::max({(p0 - center).Length(), (p1 - center).Length(), (p2 - center).Length()});
  PlotData()->AddCircle(center, radius, vm2p::kWorstQualityColor, true, TPlotRecLayer::layerMain, side, nullptr, false);
}

}  // namespace qvx
