// The node and stress-point plots of the 3D model view: displacement arrows and
// value labels at nodes, coloured and labelled stress points, flow arrows and
// principal directions at stress points, and the plastic points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NumberFormat.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_model_3d_plots {

// Arrows shorter than this part of the largest displayed value (after scaling) are left out.
constexpr double kMinArrowPart = 0.01;
constexpr double kArrowLineWidth = 2.0;
constexpr double kNodeLabelSize = 1.0;
constexpr double kStressPointSymbolSize = 0.8;
// Significant digits of a value label.
constexpr int kLabelDigits = 4;

}  // namespace visualization_model_3d_plots

namespace vm3p = visualization_model_3d_plots;

// Gate for the soil loops of these plots. The null test comes first, so callers may pass list
// entries unchecked; a null, hidden, inactive or MPM element is turned down.
bool TVisualizationModel3D::IsShownElement(const TSoilElem* ASoilElem) const {
  return ASoilElem && IsVisible(ASoilElem) && ASoilElem->IsActive() && !ASoilElem->IsMPM();
}

bool TVisualizationModel3D::IsStressPointVisible(TStressPoint* AStressPoint) const {
  // The qvx:: prefix is needed: inside the class the bare name finds this one-argument member,
  // which hides the free function of the same name.
  return qvx::IsStressPointVisible(VisibilityManager(), AStressPoint);
}

bool TVisualizationModel3D::StressPointPassesFilter(TStressPoint* AStressPoint) const {
  return IsStressPointFilteredIn(VisibilityManager(), AStressPoint);
}

bool TVisualizationModel3D::NodePassesFilter(const TNode& ANode) const {
  return IsSoilNodeFilteredIn(VisibilityManager(), ANode);
}

TNode TVisualizationModel3D::NodeByID(std::int32_t AID) const { return DataModel()->Nodes().Get(AID); }

// Gives the mesh position, plus the scaled vector while a displacement plot is on. DrawNodeArrows
// subtracts the plain position from the result, so each early return here amounts to an arrow of
// zero length.
TQvxPointRec TVisualizationModel3D::GetDisplacedNodePosition(const TNode& ANode, bool AUseConnectivityOffset,
                                                             TStructure* AStructure) {
  TQvxPointRec point = DeformationHelper().GetNodePosition(ANode, AUseConnectivityOffset, AStructure, nullptr);
  const TDisplayManager& display = *DisplayManager();
  if (!display.IsDisplacement()) return point;
  bool hidden = false;
  const TQvxPointRec vector = DataModel()->GetSoilNodeContourTypeVector(
      display.DisplayType().GetScalarContour(0), nullptr, ANode, AStructure, 0, 0, false, &hidden);
  // A NaN or infinite component would spoil the sum, so such a node stays at its mesh position,
  // just like a hidden one.
  if (hidden || !std::isfinite(vector.X) || !std::isfinite(vector.Y) || !std::isfinite(vector.Z)) return point;
  return point + display.ScaleUsingStorageMeshDistance(vector);
}

// Works in two passes: the first marks the node numbers held by shown elements, the second draws
// at most one arrow per marked number. A node shared by eight elements thus gets one arrow instead
// of eight on top of each other.
void TVisualizationModel3D::DrawNodeArrows() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  // A node numbered beyond the count still gets its arrow: the table reaches the highest number met.
  std::vector<bool> flags(static_cast<std::size_t>(std::max(0, model.Nodes().Count())) + 1, false);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const std::int32_t id = element->GetConnectivity(k);
      // The test has to come before the casts: a negative number turned into size_t would become a
      // huge index and a huge resize. Slot 0 stays unmarked, so the drawing loop starts at 1.
      if (id < 1) continue;
      // With a count of 100 the table holds flags 0 to 100; number 250 makes it grow to 251 flags,
      // and the marks set so far are kept.
      if (static_cast<std::size_t>(id) >= flags.size()) flags.resize(static_cast<std::size_t>(id) + 1, false);
      flags[static_cast<std::size_t>(id)] = true;
    }
  }
  // The limit goes through the same scaling as the arrows, so that the length test below compares
  // plot lengths with plot lengths. With a largest value of 0.5 it is the scaled length of 0.005.
  const double shortest = display.ScaleUsingStorageMeshDistance(display.MaxDisplayedValue() * vm3p::kMinArrowPart);
  const TColor color = Project()->GetColorManager().GetColor(clDisplacementDirections);
  for (std::size_t id = 1; id < flags.size(); ++id) {
    if (!flags[id]) continue;
    const TNode node = NodeByID(static_cast<std::int32_t>(id));
    if (!node || !NodePassesFilter(node)) continue;
    const TQvxPointRec p = DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
    // Without a usable vector both positions agree and d is zero, which the strict test below
    // leaves out as long as the limit is not negative. Both calls must get the same offset flag
    // and structure, or the offset would become part of the arrow.
    const TQvxPointRec d = GetDisplacedNodePosition(node, false, nullptr) - p;
    if (d.Length() > shortest) PlotData()->AddArrow(p, p + d, color, vm3p::kArrowLineWidth, TPlotRecLayer::layerMain);
  }
}

// Labels a node once, with the value from the first shown element in list order that can give one.
// The marks in labelled keep later elements from drawing the symbol again.
void TVisualizationModel3D::DrawNodeLabels() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const TColor color = Project()->GetColorManager().GetColor(clNodes);
  const TQvxPointRec normal{0, 1, 0};
  std::vector<bool> labelled(static_cast<std::size_t>(std::max(0, model.Nodes().Count())) + 1, false);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    const bool filtered = ResultFilter().IsResultFiltered(leading, *element);
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const TNode node = element->NodeAt(k);
      // Number 0 is accepted here and has its own slot; a negative number has to go before the
      // cast to an unsigned index.
      if (!node || node.ID() < 0) continue;
      const auto id = static_cast<std::size_t>(node.ID());
      if (id >= labelled.size()) labelled.resize(id + 1, false);
      if (labelled[id] || !IsNodeVisible(node)) continue;
      bool hidden = false;
      const double value = model.GetSoilNodeContourTypeData(leading, element, node, nullptr,
                                                            display.StateParameterIndex(), 0, true, &hidden);
      // A node without a value here is tried again with the next element that holds it.
      if (hidden || !std::isfinite(value)) continue;
      const TQvxPointRec p = DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
      TPlotRecSymbolNode* record = PlotData()->AddNode(p, node, vm3p::kNodeLabelSize, color, true, false, normal);
      // The element that gives the value also settles the text: a result-filtered one leaves the
      // bare symbol, and the node still counts as labelled afterwards.
      if (record && !filtered) {
        record->SetText(true);
        record->SetScript(FloatToTextDigits(value, vm3p::kLabelDigits));
      }
      labelled[id] = true;
    }
  }
}

// Colours the stress points by the legend colour of their value. A point that the filter rejects,
// or whose value is hidden or not finite, gets no symbol, so no colour stands for a missing value.
void TVisualizationModel3D::DrawStressPointColoring() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const TColor fallback = Project()->GetColorManager().GetColor(clStressPoint3D);
  const bool numbers = display.FlagManager().IsGeometryFlagSet(geometry_flags::kStressPointNumbers);
  for (TSoilElem* element : model.SoilElementList()) {
    // A result-filtered element shows no stress points at all here.
    if (!IsShownElement(element) || ResultFilter().IsResultFiltered(leading, *element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point || !StressPointPassesFilter(point)) continue;
      bool hidden = false;
      const double value =
          model.GetSoilStressPointContourTypeData(leading, element, point, display.StateParameterIndex(), 0, &hidden);
      if (hidden || !std::isfinite(value)) continue;
      PlotData()->AddStressPoint(GetSoilStressPointPosition(element, *point), point, vm3p::kStressPointSymbolSize,
                                 display.LegendData().GetValueColor(value, fallback), true, numbers);
    }
  }
}

// Differs from the colouring plot in that it asks IsStressPointVisible instead of the point
// filter, and draws all symbols in one colour, leaving the value to the text.
void TVisualizationModel3D::DrawStressPointLabels() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    // A result-filtered element keeps its symbols without labels.
    const bool filtered = ResultFilter().IsResultFiltered(leading, *element);
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point || !IsStressPointVisible(point)) continue;
      bool hidden = false;
      const double value =
          model.GetSoilStressPointContourTypeData(leading, element, point, display.StateParameterIndex(), 0, &hidden);
      // Decided before the symbol is added: a point without a usable value shows neither symbol
      // nor text, whether or not its element is result-filtered.
      if (hidden || !std::isfinite(value)) continue;
      TPlotRecSymbolStressPoint* record = PlotData()->AddStressPoint(GetSoilStressPointPosition(element, *point), point,
                                                                     vm3p::kStressPointSymbolSize, color, true, false);
      if (record && !filtered) {
        record->SetText(true);
        record->SetScript(FloatToTextDigits(value, vm3p::kLabelDigits));
      }
    }
  }
}

// Draws an arrow from the stress point along its scaled vector, under the same element and point
// filters as the colouring plot. These arrows go to layerGeo, while the node arrows go to
// layerMain.
void TVisualizationModel3D::DrawStressPointArrows() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  const TColor color = Project()->GetColorManager().GetColor(clDirectionsWater);
  // The same cut-off as for the node arrows: with a largest displayed value of 100 the limit is
  // the scaled length of 1, so a vector of length 0.8 is left out.
  const double shortest = display.ScaleUsingStorageMeshDistance(display.MaxDisplayedValue() * vm3p::kMinArrowPart);
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element) || ResultFilter().IsResultFiltered(leading, *element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point || !StressPointPassesFilter(point)) continue;
      const auto vector =
          model.GetSoilStressPointContourTypeVector(leading, element, point, display.StateParameterIndex(), 0);
      // The result can be empty, so that test has to stand before the ones that read its
      // components.
      if (!vector || !std::isfinite(vector->X) || !std::isfinite(vector->Y) || !std::isfinite(vector->Z)) continue;
      const TQvxPointRec p1 = GetSoilStressPointPosition(element, *point);
      const TQvxPointRec v = display.ScaleUsingStorageMeshDistance(*vector);
      if (v.Length() > shortest)
        PlotData()->AddArrow(p1, p1 + v, color, vm3p::kArrowLineWidth, TPlotRecLayer::layerGeo);
    }
  }
}

// Gate of both principal-direction plots. It asks IsFiltered and the result filter on top of
// IsShownElement. The null test must stay first, because IsFiltered and the result filter use the
// pointer directly.
bool TVisualizationModel3D::ShowsPrincipalDirections(const TSoilElem* ASoilElem) const {
  return ASoilElem && !ASoilElem->IsFiltered() && IsShownElement(ASoilElem) &&
         !ResultFilter().IsResultFiltered(LeadingContourType(), *ASoilElem);
}

// Draws at the stress points, whereas DrawCenterPrincipalDirections passes the same gate but draws
// once per element. An element with four stress points leads to four calls here and one there.
void TVisualizationModel3D::DrawPrincipalDirections() {
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!ShowsPrincipalDirections(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      if (TStressPoint* point = element->GetStressPoint(k)) DrawStressPointPrincipalDirections(element, point);
  }
}

void TVisualizationModel3D::DrawCenterPrincipalDirections() {
  for (TSoilElem* element : DataModel()->SoilElementList())
    if (ShowsPrincipalDirections(element)) DrawElementPrincipalDirections(element);
}

// Sends the stress points of the shown elements to DrawStressPoint, without asking for a point's
// own visibility or filter at this level.
void TVisualizationModel3D::DrawSoilPlasticPoints() {
  const TPlotType plotType = DisplayManager()->PlotType();
  // The stress-point plots show their own symbols there.
  if (plotType == TPlotType::ptStressPointColoring || plotType == TPlotType::ptStressPointLabels) return;
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!IsShownElement(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      if (TStressPoint* point = element->GetStressPoint(k)) DrawStressPoint(element, point, color);
  }
}

// Handles the structures of one type per call; a structure has to be both enabled and visible.
// DrawStressPoint gets a null soil element, because these points belong to a structure.
void TVisualizationModel3D::DrawStructureStressPoints(TStructureType AStructureType) {
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (TStructure* structure : DataModel()->GetStructureTypeList(AStructureType)) {
    if (!structure || !structure->Enabled() || !IsStructureVisible(structure)) continue;
    for (std::int32_t k = 0; k < structure->NrStressPoints(); ++k)
      if (TStressPoint* point = structure->GetStressPoints(k)) DrawStressPoint(nullptr, point, color);
  }
}

}  // namespace qvx
