// The nodes and stress points of the outer surface of the 3D model view, and
// the curve-point labels of an exploded view.
#include <algorithm>
#include <iterator>
#include <limits>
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
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

void TVisualizationModel3D::BuildNodeList() {
  // Outside a build the view may have changed since the sides were found.
  if (!FInBuild) InvalidateOuterFaceSides();
  FNodeDataDictionary.reset();
  FNodeDataDictionary = std::make_unique<TNodeDataDictionary>();
  TDataModel& model = *DataModel();
  if (model.SoilElementList().Count() == 0) return;
  struct TSideOfNode {
    TSoilElem* SoilElem;
    TModelComponentType Side;
    TQvxPointRec Normal;
  };
  // The side normals in the blocks where finding a position writes nothing
  // shared: not in an exploded view (the model's centre is set as it is read)
  // and not with the position cache on; else one by one after.
  const bool normalsInBlocks = !DisplayManager()->DoExplode() && !DeformationHelper().IsCachingEnabled();
  auto sideNormal = [&](TSoilElem* AElement, const TShapeData& AShape) {
    auto position = [&](int ACorner) {
      return DeformationHelper().GetSoilNodePosition(AElement, AElement->Node(AShape.GetFaceNode(0, ACorner)), false);
    };
    return TQvxPointRec::TriNormal(position(0), position(1), position(2));
  };
  auto addSide = [&](std::vector<TSideOfNode>& ABlock, TSoilElem* AElement, TModelComponentType ASide,
                     const TShapeData& AShape) {
    ABlock.push_back({AElement, ASide, normalsInBlocks ? sideNormal(AElement, AShape) : TQvxPointRec{}});
  };
  // The elements of the active clusters, each cluster up to its first material-point element.
  std::vector<TSideOfNode> sides;
  if (model.SoilElementList().Count() > 0) OuterFaceSides(model.SoilElementList().Items(0));
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    scene_loops::ForElementsUntil<std::vector<TSideOfNode>>(
        cluster->SoilElemList(), [](const TSoilElem* AElement) { return AElement && AElement->IsMPM(); },
        [&](TSoilElem* AElement, std::vector<TSideOfNode>& ABlock) {
          if (!IsVisible(AElement)) return;
          const std::uint16_t mask = OuterFaceSides(AElement);
          for (int s = 0; s < 16; ++s) {
            const auto side = static_cast<TModelComponentType>(s);
            if (!((mask >> s) & 1u)) continue;
            const TShapeData* shape = AElement->GetSideShapeData(side);
            if (shape && shape->NrNodeIndices() >= 3) addSide(ABlock, AElement, side, *shape);
          }
          // Side kinds beyond the mask (none of the soil element kinds has one) are tested as they come.
          const TModelComponentSet supported = AElement->SupportedSideTypes();
          for (std::size_t s = 16; s < EnumCount<TModelComponentType>(); ++s) {
            const auto side = static_cast<TModelComponentType>(s);
            if (!supported.Contains(side)) continue;
            const TShapeData* shape = AElement->GetSideShapeData(side);
            if (shape && shape->NrNodeIndices() >= 3 && IsOuterSide(AElement, side, TSideRule::srFace))
              addSide(ABlock, AElement, side, *shape);
          }
        },
        [&](std::vector<TSideOfNode>& ABlock) { sides.insert(sides.end(), ABlock.begin(), ABlock.end()); });
  }
  // Gathered by node number, then handed to the dictionary in ascending order.
  // Nodes are numbered 1 .. count as a rule; a number beyond goes to the dictionary directly.
  const std::int32_t highest = model.Nodes().Count();
  std::vector<std::unique_ptr<TNodeData>> byNumber(static_cast<std::size_t>(highest) + 1);
  std::vector<std::int32_t> numbers;
  for (const TSideOfNode& outer : sides) {
    const TShapeData& shape = *outer.SoilElem->GetSideShapeData(outer.Side);
    const TQvxPointRec normal = normalsInBlocks ? outer.Normal : sideNormal(outer.SoilElem, shape);
    for (int k = 0; k < shape.NrNodeIndices(); ++k) {
      const TNode node = outer.SoilElem->Node(shape.GetNodeIndices(k));
      if (!node) continue;
      std::unique_ptr<TNodeData>* slot = nullptr;
      if (node.ID() >= 0 && node.ID() <= highest) slot = &byNumber[static_cast<std::size_t>(node.ID())];
      else slot = &(*FNodeDataDictionary)[node.ID()];
      if (!*slot) {
        *slot = std::make_unique<TNodeData>(node);
        if (node.ID() >= 0 && node.ID() <= highest) numbers.push_back(node.ID());
      }
      (*slot)->Add(outer.SoilElem, normal);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  // In ascending order each number goes right after the one before (a number
  // beyond the count, filed directly, is larger than all of them).
  auto hint = numbers.empty() ? FNodeDataDictionary->end() : FNodeDataDictionary->lower_bound(numbers.front());
  for (const std::int32_t id : numbers)
    hint = std::next(FNodeDataDictionary->emplace_hint(hint, id, std::move(byNumber[static_cast<std::size_t>(id)])));
  for (auto& [id, data] : *FNodeDataDictionary) data->Normalize();
}

void TVisualizationModel3D::DrawOuterSurfaceNodes() {
  if (!FNodeDataDictionary || DisplayManager()->PlotType() == TPlotType::ptNodeLabels) return;
  const bool exploded = DisplayManager()->DoExplode();
  if (TPlotRecNodeCollection* collection = PlotData()->CurrentNodeCollection()) {
    std::size_t count = 0;
    for (const auto& [id, data] : *FNodeDataDictionary) count += exploded ? data->SoilNodeNormalList.size() : 1;
    collection->Reserve(static_cast<std::int32_t>(count));
  }
  if (!exploded && !DeformationHelper().IsCachingEnabled()) {
    // The visible nodes in number order, their drawn positions in blocks.
    std::vector<const TNodeData*> shown;
    shown.reserve(FNodeDataDictionary->size());
    for (const auto& [id, data] : *FNodeDataDictionary)
      if (IsNodeVisible(data->Node)) shown.push_back(data.get());
    std::vector<TQvxPointRec> positions(shown.size());
    const bool connectivity = DisplayManager()->IsConnectivityPlot();
    scene_loops::ForBlocksInOrder<int>(
        static_cast<std::int32_t>(shown.size()),
        [&](std::int32_t AFrom, std::int32_t ATo, int&) {
          for (std::int32_t i = AFrom; i < ATo; ++i)
            positions[static_cast<std::size_t>(i)] =
                GetSoilNodePosition(nullptr, shown[static_cast<std::size_t>(i)]->Node, connectivity);
        },
        [](int) {});
    for (std::size_t i = 0; i < shown.size(); ++i) DrawSoilNodeAt(shown[i]->Node, positions[i], shown[i]->Normal);
    return;
  }
  for (const auto& [id, data] : *FNodeDataDictionary) {
    if (!exploded) {
      DrawSoilNode(data->Node, nullptr, data->Normal);  // which leaves out a hidden node
      continue;
    }
    if (!IsNodeVisible(data->Node)) continue;
    for (const auto& entry : data->SoilNodeNormalList) DrawSoilNode(data->Node, entry->SoilElem, entry->Normal);
  }
}

namespace visualization_model_3d_nodes {

// The elements met around one node: a small open-addressed table of the
// elements met in the current round, one per thread and kept between walks,
// so that a walk costs only the elements it meets and a thread keeps a few
// kilobytes, whatever the size of the model.
struct TWalk {
  struct TSlot {
    const TSoilElem* Element = nullptr;
    std::uint32_t Round = 0;
  };
  std::vector<TSlot> Slots = std::vector<TSlot>(16);
  std::uint32_t Round = 0;
  std::vector<TSoilElem*> Work;

  void NextRound() {
    if (Round == std::numeric_limits<std::uint32_t>::max()) {
      std::fill(Slots.begin(), Slots.end(), TSlot{});
      Round = 0;
    }
    ++Round;
    Work.clear();
  }
  // Whether the element was met before in this round (and marks it met).
  bool Met(const TSoilElem* AElement) {
    if (2 * (Work.size() + 1) > Slots.size()) grow();
    TSlot& slot = find(AElement);
    if (slot.Round == Round) return true;
    slot = {AElement, Round};
    return false;
  }

private:
  TSlot& find(const TSoilElem* AElement) {
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = (reinterpret_cast<std::uintptr_t>(AElement) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
    while (Slots[i].Round == Round && Slots[i].Element != AElement) i = (i + 1) & mask;
    return Slots[i];
  }
  // Doubles the table, keeping this round's elements (every one met is on the work list).
  void grow() {
    Slots.assign(2 * Slots.size(), TSlot{});
    for (const TSoilElem* element : Work) find(element) = {element, Round};
  }
};

TWalk& ThreadWalk() {
  thread_local TWalk walk;
  return walk;
}

}  // namespace visualization_model_3d_nodes

namespace vm3n = visualization_model_3d_nodes;

void TVisualizationModel3D::CollectNodeStressPoints(std::vector<TSoilStressPointData>& AList, TSoilElem* ASoilElem,
                                                    const TNode& ANode) {
  vm3n::TWalk& walk = vm3n::ThreadWalk();
  walk.NextRound();
  auto met = [&](TSoilElem* AElement) { return walk.Met(AElement); };
  met(ASoilElem);
  walk.Work.push_back(ASoilElem);
  for (std::size_t w = 0; w < walk.Work.size(); ++w) {
    TSoilElem* element = walk.Work[w];
    if (element->IsMPM()) continue;
    TStressPoint* point = element->GetStressPointForNode(ANode);
    if (!point) continue;
    if (IsVisible(element) && element->IsActive()) AList.push_back({element, point});
    const TModelComponentSet supported = element->SupportedSideTypes();
    for (int s = 4; s <= 12; ++s) {
      const auto side = static_cast<TModelComponentType>(s);
      if (!supported.Contains(side)) continue;
      TSoilElem* neighbour = element->GetAdjacentElement(side);
      if (neighbour && !neighbour->IsMPM() && !met(neighbour)) walk.Work.push_back(neighbour);
    }
  }
}

std::vector<TSoilStressPointData> TVisualizationModel3D::CollectOuterStressPoints() {
  if (!FInBuild) InvalidateOuterFaceSides();
  std::vector<TSoilStressPointData> result;
  TDataModel& model = *DataModel();
  // Only the nodes of the outer surface are looked at, each once, from the
  // first element that meets it; the walks around the nodes then run in blocks.
  std::vector<bool> handled;
  if (FNodeDataDictionary && !FNodeDataDictionary->empty()) {
    handled.assign(static_cast<std::size_t>(FNodeDataDictionary->rbegin()->first) + 1, true);
    for (const auto& entry : *FNodeDataDictionary)
      if (entry.first >= 0) handled[static_cast<std::size_t>(entry.first)] = false;
  }
  struct TSeed {
    TSoilElem* SoilElem;
    TNode Node;
  };
  // The nodes of the elements with an outer side, found in blocks (each
  // element once, whatever its number of outer sides); a node then seeds a
  // walk from the first element met with it, in element order.
  std::vector<TSeed> seeds;
  const bool exploded = DisplayManager()->DoExplode();
  const TSoilElemList& all = model.SoilElementList();
  if (!exploded && all.Count() > 0) OuterFaceSides(all.Items(0));
  constexpr std::uint16_t kSoilSides = 0x1FF0;  // side types 4 .. 12
  auto hasOuterSide = [&](TSoilElem* AElement) {
    // Not exploded, the stress points' rule is the face rule; exploded, sides between clusters do not count.
    if (!exploded) return (OuterFaceSides(AElement) & kSoilSides) != 0;
    const TModelComponentSet supported = AElement->SupportedSideTypes();
    for (int s = 4; s <= 12; ++s) {
      const auto side = static_cast<TModelComponentType>(s);
      if (supported.Contains(side) && !IsSolid(AElement->GetAdjacentElement(side)) &&
          !IsLinkedStructureShown(AElement, side))
        return true;
    }
    return false;
  };
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    const TSoilElemList& elements = cluster->SoilElemList();
    if (elements.Count() == 0 || elements.Items(0)->IsMPM()) continue;
    scene_loops::ForBlocksInOrder<std::vector<TSeed>>(
        elements.Count(),
        [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TSeed>& ABlock) {
          for (std::int32_t i = AFrom; i < ATo; ++i) {
            TSoilElem* element = elements.Items(i);
            if (!IsVisible(element) || !hasOuterSide(element)) continue;
            const TShapeData* shape = element->ShapeData();
            if (!shape) continue;
            for (int k = 0; k < shape->NrNodeIndices(); ++k) {
              const TNode node = element->Node(shape->GetNodeIndices(k));
              if (!node) continue;
              // Only the nodes of the outer surface count (read here, set only in the merge).
              const auto slot = static_cast<std::size_t>(node.ID());
              if (slot < handled.size() && !handled[slot]) ABlock.push_back({element, node});
            }
          }
        },
        [&](std::vector<TSeed>& ABlock) {
          for (const TSeed& candidate : ABlock) {
            const auto slot = static_cast<std::size_t>(candidate.Node.ID());
            if (handled[slot]) continue;
            handled[slot] = true;
            seeds.push_back(candidate);
          }
        });
  }
  scene_loops::ForBlocksInOrder<std::vector<TSoilStressPointData>>(
      static_cast<std::int32_t>(seeds.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TSoilStressPointData>& ABlock) {
        for (std::int32_t i = AFrom; i < ATo; ++i)
          CollectNodeStressPoints(ABlock, seeds[static_cast<std::size_t>(i)].SoilElem,
                                  seeds[static_cast<std::size_t>(i)].Node);
      },
      [&](std::vector<TSoilStressPointData>& ABlock) { result.insert(result.end(), ABlock.begin(), ABlock.end()); });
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
  const std::vector<TSoilStressPointData> points = CollectOuterStressPoints();
  if (TPlotRecStressPointCollection* collection = PlotData()->CurrentStressPointCollection())
    collection->Reserve(static_cast<std::int32_t>(points.size()));
  // The positions in blocks where finding one writes nothing shared: not in
  // an exploded view (the model's centre is set as it is read) and not with
  // the position cache on.
  if (DisplayManager()->DoExplode() || DeformationHelper().IsCachingEnabled()) {
    for (const TSoilStressPointData& data : points) DrawStressPoint(data.SoilElem, data.StressPoint, color);
    return;
  }
  std::vector<TQvxPointRec> positions(points.size());
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(points.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          const TSoilStressPointData& data = points[static_cast<std::size_t>(i)];
          positions[static_cast<std::size_t>(i)] = GetSoilStressPointPosition(data.SoilElem, *data.StressPoint);
        }
      },
      [](int) {});
  for (std::size_t i = 0; i < points.size(); ++i) DrawStressPointAt(points[i].StressPoint, positions[i], color);
}

void TVisualizationModel3D::DrawCurvePointLabels() {
  const TSelectionManager* selection = Project()->GetSelectionManager();
  const TCurvePoints_Abstract* points = Project()->GetCurvePoints();
  if (!selection) return;
  if (!DisplayManager()->DoExplode()) {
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
