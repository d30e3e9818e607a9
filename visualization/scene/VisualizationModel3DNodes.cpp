// The nodes and stress points of the outer surface of the 3D model view, and
// the curve-point labels of an exploded view.
#include <algorithm>
#include <unordered_set>

#include "model/ShapeData.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "project/manager/SelectionManager.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/CurvePoints.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

void TVisualizationModel3D::BuildNodeList() {
  FNodeDataDictionary.reset();
  FNodeDataDictionary = std::make_unique<TNodeDataDictionary>();
  TDataModel& model = *DataModel();
  if (model.SoilElementList().Count() == 0) return;
  // The elements of the active clusters, each cluster up to its first material-point element.
  std::vector<TSoilElem*> elements;
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (TSoilElem* element : cluster->SoilElemList()) {
      if (element->IsMPM()) break;
      elements.push_back(element);
    }
  }
  struct TSideOfNode {
    TSoilElem* SoilElem;
    TModelComponentType Side;
  };
  std::vector<TSideOfNode> sides;
  scene_loops::ForBlocksInOrder<std::vector<TSideOfNode>>(
      static_cast<std::int32_t>(elements.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TSideOfNode>& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = elements[static_cast<std::size_t>(i)];
          if (!IsVisible(element)) continue;
          const TModelComponentSet supported = element->SupportedSideTypes();
          for (std::size_t s = 0; s < EnumCount<TModelComponentType>(); ++s) {
            const auto side = static_cast<TModelComponentType>(s);
            if (!supported.Contains(side)) continue;
            const TShapeData* shape = element->GetSideShapeData(side);
            if (!shape || shape->NrNodeIndices() < 3) continue;
            if (IsOuterSide(element, side, TSideRule::srFace)) ABlock.push_back({element, side});
          }
        }
      },
      [&](std::vector<TSideOfNode>& ABlock) { sides.insert(sides.end(), ABlock.begin(), ABlock.end()); });
  for (const TSideOfNode& outer : sides) {
    const TShapeData& shape = *outer.SoilElem->GetSideShapeData(outer.Side);
    auto position = [&](int ACorner) {
      return DeformationHelper().GetSoilNodePosition(outer.SoilElem, outer.SoilElem->Node(shape.GetFaceNode(0, ACorner)),
                                                     false);
    };
    const TQvxPointRec normal = TQvxPointRec::TriNormal(position(0), position(1), position(2));
    for (int k = 0; k < shape.NrNodeIndices(); ++k) {
      const TNode node = outer.SoilElem->Node(shape.GetNodeIndices(k));
      if (!node) continue;
      auto& data = (*FNodeDataDictionary)[node.ID()];
      if (!data) data = std::make_unique<TNodeData>(node);
      data->Add(outer.SoilElem, normal);
    }
  }
  for (auto& [id, data] : *FNodeDataDictionary) data->Normalize();
}

void TVisualizationModel3D::DrawOuterSurfaceNodes() {
  if (!FNodeDataDictionary || DisplayManager()->PlotType() == TPlotType::ptNodeLabels) return;
  const bool exploded = DisplayManager()->DoExplode();
  for (const auto& [id, data] : *FNodeDataDictionary) {
    if (!IsNodeVisible(data->Node)) continue;
    if (!exploded) {
      DrawSoilNode(data->Node, nullptr, data->Normal);
      continue;
    }
    for (const auto& entry : data->SoilNodeNormalList) DrawSoilNode(data->Node, entry->SoilElem, entry->Normal);
  }
}

void TVisualizationModel3D::CollectNodeStressPoints(std::vector<TSoilStressPointData>& AList,
                                                    std::vector<bool>& AHandled, TSoilElem* ASoilElem) {
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape) return;
  for (int k = 0; k < shape->NrNodeIndices(); ++k) {
    const TNode node = ASoilElem->Node(shape->GetNodeIndices(k));
    if (!node) continue;
    const auto slot = static_cast<std::size_t>(node.ID());
    if (slot >= AHandled.size() || AHandled[slot]) continue;
    // The elements around the node, found over neighbours that share it.
    std::vector<TSoilElem*> work{ASoilElem};
    for (std::size_t w = 0; w < work.size(); ++w) {
      TSoilElem* element = work[w];
      if (element->IsMPM()) continue;
      TStressPoint* point = element->GetStressPointForNode(node);
      if (!point) continue;
      if (IsVisible(element) && element->IsActive()) AList.push_back({element, point});
      const TModelComponentSet supported = element->SupportedSideTypes();
      for (int s = 4; s <= 12; ++s) {
        const auto side = static_cast<TModelComponentType>(s);
        if (!supported.Contains(side)) continue;
        TSoilElem* neighbour = element->GetAdjacentElement(side);
        if (neighbour && !neighbour->IsMPM() && std::find(work.begin(), work.end(), neighbour) == work.end())
          work.push_back(neighbour);
      }
    }
    AHandled[slot] = true;
  }
}

std::vector<TSoilStressPointData> TVisualizationModel3D::CollectOuterStressPoints() {
  std::vector<TSoilStressPointData> result;
  TDataModel& model = *DataModel();
  // Only the nodes of the outer surface are looked at, each once.
  std::vector<bool> handled;
  if (FNodeDataDictionary && !FNodeDataDictionary->empty()) {
    handled.assign(static_cast<std::size_t>(FNodeDataDictionary->rbegin()->first) + 1, true);
    for (const auto& entry : *FNodeDataDictionary)
      if (entry.first >= 0) handled[static_cast<std::size_t>(entry.first)] = false;
  }
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    const TSoilElemList& elements = cluster->SoilElemList();
    if (elements.Count() == 0 || elements.Items(0)->IsMPM()) continue;
    for (TSoilElem* element : elements) {
      if (!IsVisible(element)) continue;
      const TModelComponentSet supported = element->SupportedSideTypes();
      for (int s = 4; s <= 12; ++s) {
        const auto side = static_cast<TModelComponentType>(s);
        if (!supported.Contains(side)) continue;
        if (!IsSolid(element->GetAdjacentElement(side)) && !IsLinkedStructureShown(element, side))
          CollectNodeStressPoints(result, handled, element);
      }
    }
  }
  if (FSelectedStressPoints)
    for (TStressPoint* point : FSelectedStressPoints()) {
      if (!point) continue;
      const bool present = std::any_of(result.begin(), result.end(),
                                       [&](const TSoilStressPointData& AData) { return AData.StressPoint == point; });
      if (!present) result.push_back({model.GetStressPointSoil(point, true), point});
    }
  return result;
}

void TVisualizationModel3D::DrawOuterStressPoints() {
  const TPlotType plotType = DisplayManager()->PlotType();
  if (plotType == TPlotType::ptStressPointLabels || plotType == TPlotType::ptStressPointColoring) return;
  const TColor color = Project()->GetColorManager().GetColor(clStressPoint3D);
  for (const TSoilStressPointData& data : CollectOuterStressPoints())
    DrawStressPoint(data.SoilElem, data.StressPoint, color);
}

void TVisualizationModel3D::DrawCurvePointLabels() {
  const TSelectionManager* selection = Project()->GetSelectionManager();
  const TCurvePoints_Abstract* points = Project()->GetCurvePoints();
  if (!DisplayManager()->DoExplode() || !selection) {
    TVisualizationBase::DrawCurvePointLabels();
    return;
  }
  // A node on the surface of several clusters is labelled at each cluster's place.
  BuildNodeList();
  try {
    const TColor color = Project()->GetColorManager().GetColor(clSelectedObjects);
    const TNodeSelectionMode mode = selection->NodeSelectionMode();
    auto label = [&](const TNodeStressPointList* AList, TCurvePointOrigin AOrigin) {
      if (!AList || !points) return;
      for (std::int32_t i = 0; i < AList->Count(); ++i) {
        const TNodeStressPoint& entry = *AList->GetNodeStresspoint(i);
        if (entry.Point().Discriminator() != TPointVariant::TDiscriminator::dNode) continue;
        const TCurvePoint* point = points->GetPoint(entry, AOrigin);
        if (!point) continue;
        const std::string caption = GetCurvePointFormattedCaption(*point);
        const TNode node = entry.Point().AsNode();
        const auto found = FNodeDataDictionary->find(node.ID());
        if (found == FNodeDataDictionary->end()) {
          DrawNodeLabel(nullptr, node, caption, nullptr, TPlotRecLayer::layerSelection, color);
          continue;
        }
        for (const auto& normal : found->second->SoilNodeNormalList)
          DrawNodeLabel(normal->SoilElem, node, caption, &normal->Normal, TPlotRecLayer::layerSelection, color);
      }
    };
    if (mode == TNodeSelectionMode::nsmPreCalc || mode == TNodeSelectionMode::nsmPostCalc)
      label(selection->CurvePointsPreCalc(), TCurvePointOrigin::cpcoPreCalc);
    if (mode == TNodeSelectionMode::nsmPostCalc)
      label(selection->CurvePointsPostCalc(), TCurvePointOrigin::cpcoPostCalc);
  } catch (...) {
    FreeNodeData();
    throw;
  }
  FreeNodeData();
}

}  // namespace qvx
