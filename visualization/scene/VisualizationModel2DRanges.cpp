// The legend ranges of the 2D model view, with where their extremes lie.
#include <cmath>

#include "model/CalcInfo.h"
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
  TRange range;
  range.MinElement = range.MaxElement = UndefinedGlobalID.AsOneBasedIndex();
  return range;
}

}  // namespace visualization_model_2d_ranges

namespace vm2r = visualization_model_2d_ranges;

void TVisualizationModel2D::CalcMinMax() {
  TDisplayManager& display = *DisplayManager();
  PrepareResultData();
  display.SetDeformedResultView(DataModel()->CalcInfo() && DataModel()->CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  // The mesh quality is a value per element: it stays a soil fill.
  if (IsMeshQualityContourType(leading)) display.SetPlotType(TPlotType::ptSoilFill);
  if (dynamic_cast<const TDisplayManagerForces*>(&display) || display.IsPlasticPointsPlot()) return;
  if (display.PlotType() == TPlotType::ptSoilFill) CalcMinMaxElements();
  else if (IsPrincipalDirectionContourType(leading)) CalcMinMaxPrincipalDirections();
  else if (IsStressPointPlotType(display.PlotType())) CalcMinMaxStressPoints();
  else if (display.IsDeformedMesh()) CalcMinMaxDeformedMesh();
  else CalcMinMaxNodes();
}

void TVisualizationModel2D::CalcMinMaxNodes() {
  TDataModel& model = *DataModel();
  const TSoilElemList& elements = model.SoilElementList();
  vm2r::TRange range = vm2r::EmptyElementRange();
  scene_loops::ForBlocksInOrder<vm2r::TRange>(
      elements.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, vm2r::TRange& ABlock) {
        ABlock = vm2r::EmptyElementRange();
        std::vector<double> values;
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements.Items(i);
          if (!IsShownElement(element) || IsResultFiltered(element)) continue;
          values.resize(static_cast<std::size_t>(element->NodeCount()));
          ElementNodeValues(element, values);
          for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
            const double value = values[static_cast<std::size_t>(k)];
            if (std::isfinite(value)) ABlock.Take(value, element->Node(k).ID(), element->GlobalID().AsOneBasedIndex());
          }
        }
      },
      [&](const vm2r::TRange& ABlock) { range.Merge(ABlock); });
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

void TVisualizationModel2D::CalcMinMaxDeformedMesh() {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TSoilElemList& elements = model.SoilElementList();
  const std::int32_t state = display.StateParameterIndex();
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
            if (!hidden && std::isfinite(value)) ABlock.Take(value, node.ID(), element->GlobalID().AsOneBasedIndex());
          }
        }
      },
      [&](const vm2r::TRange& ABlock) { range.Merge(ABlock); });
  // Then the structures' nodes (no water loads), which lie in no element.
  const bool structureSmoothing = display.SmoothingType() != TSmoothingType::stNoSmoothing;
  const std::int32_t undefined = UndefinedGlobalID.AsOneBasedIndex();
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

void TVisualizationModel2D::CalcMinMaxElements() {
  TDataModel& model = *DataModel();
  const TContourType leading = LeadingContourType();
  vm2r::TRange range = vm2r::EmptyElementRange();
  for (TSoilElem* element : model.SoilElementList()) {
    if (!IsShownElement(element)) continue;
    bool hidden = false;
    const double value = model.GetSoilContourTypeData(leading, element, &hidden);
    if (!hidden && std::isfinite(value)) range.Take(value, 0, element->GlobalID().AsOneBasedIndex());
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, 0, 0, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
}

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
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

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
        if (!std::isfinite(component)) break;
        range.Take(component, point->ID(), element->GlobalID().AsOneBasedIndex());
      }
    }
  }
  DisplayManager()->SetMinMaxValues(range.Min, range.Max, range.MinID, range.MaxID, range.MinElement, range.MaxElement,
                                    TMeshPointType::mptStress, TMeshPointType::mptStress);
}

}  // namespace qvx
