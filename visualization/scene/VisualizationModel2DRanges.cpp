// The legend ranges of the 2D model view, with where their extremes lie; the
// plotted values; picks and the values at them; the elements of the element
// tables.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "model/CalcInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/SceneRange.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {
namespace visualization_model_2d_ranges {

using scene_range::TRange;

// A range whose elements start undefined.
TRange EmptyElementRange() {
  // A range that takes no value keeps the undefined element number in both places, and so does an
  // extreme that comes from no soil element. The other fields stay as TRange itself starts them.
  TRange range;
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  return range;
}

}  // namespace visualization_model_2d_ranges

namespace vm2r = visualization_model_2d_ranges;

// Picks one of five passes for the legend range; each ends in SetMinMaxValues on the display
// manager. The results are prepared and the deformed view is set first, because the passes read
// their values and filters from that state.
void TVisualizationModel2D::CalcMinMax() {
  TDisplayManager& display = *DisplayManager();
  PrepareResultData();
  display.SetDeformedResultView(DataModel()->CalcInfo() && DataModel()->CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  // The mesh quality is a value per element: it stays a soil fill.
  if (IsMeshQualityContourType(leading)) display.SetPlotType(TPlotType::ptSoilFill);
  // A forces view or a plastic points plot leaves here with the legend range as it was. The
  // deformed view and the soil fill for mesh quality have been set by then, so those still apply.
  if (dynamic_cast<const TDisplayManagerForces*>(&display) || display.IsPlasticPointsPlot()) return;
  // The order of the tests decides where several hold. Soil fill comes first, so a principal
  // direction type shown as soil fill gets its range per element. The node pass takes whatever no
  // earlier test claimed.
  if (display.PlotType() == TPlotType::ptSoilFill) CalcMinMaxElements();
  else if (IsPrincipalDirectionContourType(leading)) CalcMinMaxPrincipalDirections();
  else if (IsStressPointPlotType(display.PlotType())) CalcMinMaxStressPoints();
  else if (display.IsDeformedMesh()) CalcMinMaxDeformedMesh();
  else CalcMinMaxNodes();
}

// Finds the extremes of the leading values at the nodes of shown elements that pass the result
// filter. Each block of elements fills a range of its own, and the second callback merges that
// into the shared range, so the block code must not touch the shared one.
void TVisualizationModel2D::CalcMinMaxNodes() {
  TDataModel& model = *DataModel();
  const TSoilElemList& elements = model.SoilElementList();
  vm2r::TRange range = vm2r::EmptyElementRange();
  scene_loops::ForBlocksInOrder<vm2r::TRange>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, vm2r::TRange& ABlock) {
        // The block's range is replaced before use, as a plain TRange does not start with the
        // undefined element numbers that a block without shown elements has to hand to the merge.
        ABlock = vm2r::EmptyElementRange();
        std::vector<double> values;
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.Items(i);
          if (!IsShownElement(element) || IsResultFiltered(element)) continue;
          // One buffer serves all elements of the block. It is resized per element because
          // ElementNodeValues works on one entry for each of the element's nodes.
          values.resize(static_cast<std::size_t>(element->NodeCount()));
          ElementNodeValues(element, values);
          for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
            const double value = values[static_cast<std::size_t>(k)];
            // NaN and infinite values are passed over, so a node without a usable value cannot
            // become an extreme. A node shared by elements is taken once for each of them,
            // together with the number of that element.
            if (std::isfinite(value)) ABlock.Take(value, element->Node(k).ID(), element->GlobalID().AsOneBasedIndex());
          }
        }
      },
      [&](const vm2r::TRange& ABlock) { range.Merge(ABlock); });
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Takes total displacement (ctUtot) whatever the leading type is. Soil elements need only be shown
// here; unlike the node pass, the result filter is not asked.
void TVisualizationModel2D::CalcMinMaxDeformedMesh() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = display.StateParameterIndex();
  // This switch serves the soil values. The structures further down derive theirs from
  // SmoothingType instead, so the two need not agree.
  const bool smoothing = display.UseSmoothing();
  vm2r::TRange range = vm2r::EmptyElementRange();
  scene_loops::ForBlocksInOrder<vm2r::TRange>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, vm2r::TRange& ABlock) {
        ABlock = vm2r::EmptyElementRange();
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.Items(i);
          if (!IsShownElement(element)) continue;
          for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
            const TNode node = element->Node(k);
            bool hidden = false;
            const double value = model.GetSoilNodeContourTypeData(TContourType::ctUtot, element, node, nullptr, state,
                                                                  0, smoothing, &hidden);
            // Both tests are needed: the hidden flag marks a value that is not to be shown even if
            // it is a finite number, and the finite test drops NaN and infinity.
            if (!hidden && std::isfinite(value)) ABlock.Take(value, node.ID(), element->GlobalID().AsOneBasedIndex());
          }
        }
      },
      [&](const vm2r::TRange& ABlock) { range.Merge(ABlock); });
  // Then the structures' nodes (no water loads), which lie in no element.
  const bool structureSmoothing = display.SmoothingType() != TSmoothingType::stNoSmoothing;
  // A structure node is filed without an element. If the soil reaches 0.12 and a plate node 45
  // reaches 0.15, the maximum becomes 0.15 at node 45 with an undefined element number.
  const std::int32_t undefined = UndefinedGlobalID.AsOneBasedIndex();
  // This loop runs after the blocks have been merged, so it can take values straight into the
  // shared range.
  for (TStructure* structure : model.StructureList()) {
    if (!structure || structure->StructureType() == TStructureType::fsWDistLoad || !structure->Enabled() ||
        !IsStructureVisible(structure))
      continue;
    for (const TNode node : structure->Nodes()) {
      bool hidden = false;
      const double value =
          model.GetStructureNodeContourTypeData(TContourType::ctUtot, structure, node, structureSmoothing, &hidden);
      if (!hidden && std::isfinite(value)) range.Take(value, node.ID(), undefined);
    }
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Finds the range for a soil fill, where an element has one value and no state parameter or
// smoothing enters. The result filter is not asked, which agrees with how GetValues treats types
// that are per element.
void TVisualizationModel2D::CalcMinMaxElements() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  vm2r::TRange range = vm2r::EmptyElementRange();
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    bool hidden = false;
    const double value = model.GetSoilContourTypeData(leading, element, &hidden);
    // The value belongs to the element as a whole, so the point number is 0 and the element number
    // alone tells where an extreme lies.
    if (!hidden && std::isfinite(value)) range.Take(value, 0, element->GlobalID().AsOneBasedIndex());
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, 0, 0, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Finds the extremes over the stress points of shown elements that pass the result filter. Missing
// stress points are skipped, and a hidden or non-finite value leaves out that point but not the
// rest of its element.
void TVisualizationModel2D::CalcMinMaxStressPoints() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  const std::int32_t state = DisplayManager()->StateParameterIndex();
  vm2r::TRange range = vm2r::EmptyElementRange();
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element) || IsResultFiltered(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point) continue;
      bool hidden = false;
      const double value = model.GetSoilStressPointContourTypeData(leading, element, point, state, 0, &hidden);
      if (!hidden && std::isfinite(value)) range.Take(value, point->ID(), element->GlobalID().AsOneBasedIndex());
    }
  }
  // The IDs are stress point numbers here. The point type mptStress has to go with them, or they
  // would be read as node numbers.
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

// Ranges over the vector components of the principal directions rather than over one scalar per
// point. A point with components -120, -45 and -80 offers all three, so alone it gives a minimum
// of -120 and a maximum of -45, both at its own ID.
void TVisualizationModel2D::CalcMinMaxPrincipalDirections() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  const std::int32_t state = DisplayManager()->StateParameterIndex();
  vm2r::TRange range = vm2r::EmptyElementRange();
  for (TSoilElem* element : model.SoilElementList()) {
    if (element->IsFiltered() || !IsShownElement(element) || IsResultFiltered(element)) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (!point) continue;
      const auto vector = model.GetSoilStressPointContourTypeVector(leading, element, point, state, 0);
      if (!vector) continue;
      // A component that is no number ends the stress point's components.
      for (const double component : {vector->X, vector->Y, vector->Z}) {
        // With components -50, NaN and -10 only -50 counts: the -10 after the NaN is not looked
        // at.
        if (!std::isfinite(component)) break;
        range.Take(component, point->ID(), element->GlobalID().AsOneBasedIndex());
      }
    }
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

// --- plotted values -------------------------------------------------------------------------

void TVisualizationModel2D::GetValues(std::vector<double>& AValues) {
  // Appends the plotted values to AValues without clearing it, so a caller that wants this plot's
  // values alone must pass an empty vector. The preparation is the same as in CalcMinMax.
  TDisplayManager& display = *DisplayManager();
  TDataModel& model = *DataModel();
  PrepareResultData();
  display.SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  const bool deformed = display.IsDeformedMesh();
  // The two mesh plots are recognised before the display type is looked at, since they take
  // displacements and do not depend on it having a scalar. Other plots without a scalar, or with
  // plastic points, add nothing.
  const bool meshPlot = display.IsConnectivityPlot() || deformed;
  const TReportInformation& item = display.DisplayType();
  if (!meshPlot && (!item.HasScalar() || item.HasPlasticPoints())) return;
  enum class TKind { Mesh, Element, Node, StressPoint };
  // The first match wins: a mesh plot stays one even if the leading type is per element, and what
  // is neither per element nor nodal is read at the stress points.
  const TKind kind = meshPlot                           ? TKind::Mesh
                     : IsPerElementContourType(leading) ? TKind::Element
                     : IsNodalValueContourType(leading) ? TKind::Node
                                                        : TKind::StressPoint;
  // A plot that is both a deformed mesh and a connectivity plot takes ctUtot, because deformed is
  // tested first; ctCUtot is left for the connectivity plot alone.
  const TContourType type = kind != TKind::Mesh ? leading : deformed ? TContourType::ctUtot : TContourType::ctCUtot;
  const std::int32_t state = display.StateParameterIndex();
  const bool smoothing = display.UseSmoothing();
  const TSoilElemList& elements = model.SoilElementList();
  auto usable = [](bool AHidden, double AValue) { return !AHidden && std::isfinite(AValue); };
  // Each block gathers into its own vector, and AValues is touched only in the merge callback at
  // the end.
  scene_loops::ForBlocksInOrder<std::vector<double>>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, std::vector<double>& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.Items(i);
          if (!element || element->IsFiltered() || !IsShownElement(element)) continue;
          // The result filter applies to nodal and stress point values only, as in the matching
          // range passes. Mesh and per-element values ignore it.
          if ((kind == TKind::Node || kind == TKind::StressPoint) && IsResultFiltered(element)) continue;
          bool hidden = false;
          switch (kind) {
            case TKind::Mesh:
            case TKind::Node:
              // A node shared by several elements counts once per element.
              for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
                const double v = model.GetSoilNodeContourTypeData(type, element, element->Node(k), nullptr, state, 0,
                                                                  smoothing, &hidden);
                if (usable(hidden, v)) ABlock.push_back(v);
              }
              break;
            case TKind::Element: {
              // One value per element, so a large element weighs no more in the list than a small
              // one.
              const double v = model.GetSoilContourTypeData(type, element, &hidden);
              if (usable(hidden, v)) ABlock.push_back(v);
              break;
            }
            case TKind::StressPoint:
              // A stress point without a value is left out; the others still count.
              for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
                TStressPoint* point = element->GetStressPoint(k);
                if (!point) continue;
                const double v = model.GetSoilStressPointContourTypeData(type, element, point, state, 0, &hidden);
                if (usable(hidden, v)) ABlock.push_back(v);
              }
              break;
          }
        }
      },
      [&](const std::vector<double>& ABlock) { AValues.insert(AValues.end(), ABlock.begin(), ABlock.end()); });
  // Structure nodes are added for the deformed mesh alone; for the other kinds the list is
  // complete with the soil values.
  if (!deformed) return;
  const bool structureSmoothing = display.SmoothingType() != TSmoothingType::stNoSmoothing;
  for (TStructure* structure : model.StructureList()) {
    if (!structure || !structure->Enabled() || !IsStructureVisible(structure)) continue;
    for (const TNode node : structure->Nodes()) {
      bool hidden = false;
      const double v =
          model.GetStructureNodeContourTypeData(TContourType::ctUtot, structure, node, structureSmoothing, &hidden);
      if (usable(hidden, v)) AValues.push_back(v);
    }
  }
}

// --- picks ---------------------------------------------------------------------------------

void TVisualizationModel2D::ProcessHitData(THitData& AHitData) {
  // Completes a pick in two steps: a node or stress point gets the soil element it lies in, then a
  // hit on a soil side gets its local coordinates. GetHitDataContourTypeValues reads both, so this
  // has to run before it.
  TDataModel& model = *DataModel();
  if (AHitData.ComponentType == hit_component::kNode && AHitData.Node) {
    // Of the elements at the node's place, the first that holds the node itself.
    FHitNode = AHitData.Node;
    // GetNodeIndex gives a negative index for a node the element does not have. Lying at the same
    // place is not enough, as different nodes can share coordinates.
    const auto holds = [this](const TSoilElem* AElement) {
      return AElement && AElement->GetNodeIndex(FHitNode.ID()) >= 0;
    };
    // The callback chooses between two candidates: the first if it holds the node, otherwise the
    // second if that does, otherwise none.
    model.FindSoilElementAt(
        FHitNode.Coord(), AHitData.SoilElem,
        [&](TSoilElem* AFirst, TSoilElem* ASecond) -> TSoilElem* {
          if (holds(AFirst)) return AFirst;
          return holds(ASecond) ? ASecond : nullptr;
        },
        false);
    // The member serves the search above alone and is emptied afterwards, so no node of an earlier
    // pick stays behind.
    FHitNode = TNode();
  } else if (AHitData.ComponentType == hit_component::kStressPoint && AHitData.StressPoint &&
             AHitData.StressPoint->OriginatesFromSoil()) {
    // No chooser is passed for a stress point: its coordinates alone decide the element.
    model.FindSoilElementAt(AHitData.StressPoint->Coord(), AHitData.SoilElem, {}, false);
  }
  if (AHitData.ComponentType < hit_component::kFirstSoilSide || AHitData.ComponentType > hit_component::kLastSoilSide ||
      !AHitData.SoilElem)
    return;
  TSoilElem* element = AHitData.SoilElem;
  // On a deformed view the clicked location is in drawn coordinates, so the local coordinates must
  // be found from the drawn node positions. The undeformed factors would point to another spot in
  // the element.
  if (DisplayManager()->IsDeformedMesh() || DisplayManager()->DeformedResultView()) {
    // Where the user clicked on the element as drawn.
    std::vector<TQvxPointRec> positions(static_cast<std::size_t>(element->NodeCount()));
    ElementPositions(element, false, positions);
    element->GetDeformedPointFactors(positions, AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta);
  } else {
    UndeformedSoilPointFactors(AHitData);
  }
  AHitData.Normal = {0, 0, 1};
}

double TVisualizationModel2D::GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                                          const THitData& AHitData) {
  TDataModel& model = *DataModel();
  // Starts as failed, so a pick that fits none of the branches below gives NaN.
  bool failed = true;
  double value = std::numeric_limits<double>::quiet_NaN();
  const std::int32_t component = AHitData.ComponentType;
  if (component == hit_component::kNode && AHitData.Node) {
    // A node pick asks for smoothed values whatever the display is set to, while a pick on a soil
    // side follows UseSmoothing.
    value = model.GetSoilNodeContourTypeData(AContourType, AHitData.SoilElem, AHitData.Node, AHitData.Structure,
                                             AStateParameterIndex, 0, true, &failed);
  } else if (component == hit_component::kStressPoint && AHitData.StressPoint && AHitData.SoilElem) {
    value = model.GetSoilStressPointContourTypeData(AContourType, AHitData.SoilElem, AHitData.StressPoint,
                                                    AStateParameterIndex, 0, &failed);
  } else if (component >= hit_component::kFirstSoilSide && component <= hit_component::kLastSoilSide &&
             AHitData.SoilElem) {
    // Interpolates at the local coordinates that ProcessHitData stored for the clicked spot.
    value = model.GetSoilContourTypeDataAt(AContourType, AHitData.SoilElem, AHitData.Xi, AHitData.Eta, AHitData.Zeta,
                                           AStateParameterIndex, 0, DisplayManager()->UseSmoothing(), &failed);
  }
  // The flag outranks the number: whatever a failed call returned is replaced by NaN, so callers
  // need to test for NaN only.
  return failed ? std::numeric_limits<double>::quiet_NaN() : value;
}

// --- the element tables' elements ----------------------------------------------------------

std::unique_ptr<TSoilElemList> TVisualizationModel2D::GetVisibleSoilElements(bool AIncludeInActive) const {
  // Collects pointers to elements that remain in the data model's own list.
  auto list = std::make_unique<TSoilElemList>(false);
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!element) continue;
    // Without inactive elements, those in a cluster that has no soil are left out. An element with
    // no cluster passes this test and is judged by IsActive below.
    if (!AIncludeInActive && element->Cluster() && !element->Cluster()->HasSoil()) continue;
    // The filter holds in both modes: asking for inactive elements does not bring filtered ones
    // back.
    if (element->IsFiltered()) continue;
    if (AIncludeInActive || element->IsActive()) list->Add(element);
  }
  // Nothing found gives null, not an empty list, so callers must test the pointer before using it.
  if (list->Count() == 0) return nullptr;
  return list;
}

}  // namespace qvx
