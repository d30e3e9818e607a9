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
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

void TVisualizationModel3D::BuildNodeList() {
  // Outside a build the view may have changed since the sides were found.
  if (!FInBuild) InvalidateOuterFaceSides();
  FreeNodeData();
  FNodeDataDictionary = std::make_unique<TNodeDataDictionary>();
  TDataModel& model = *DataModel();
  if (model.SoilElementList().Count() == 0) return;
  struct TSideOfNode {
    TSoilElem* SoilElem;
    const TShapeData* Shape;
    TQvxPointRec Normal;
  };
  // The side normals in the blocks where finding a position writes nothing
  // shared: not in an exploded view (the model's centre is set as it is read)
  // and not with the position cache on; else one by one after.
  const bool normalsInBlocks = !DisplayManager()->DoExplode() && !DeformationHelper().IsCachingEnabled();
  auto sideNormal = [&](TSoilElem* AElement, const TShapeData& AShape) {
    auto position = [&](int ACorner) {
      return DeformationHelper().GetSoilNodePosition(AElement, AElement->NodeAt(AShape.GetFaceNode(0, ACorner)), false);
    };
    return TQvxPointRec::TriNormal(position(0), position(1), position(2));
  };
  auto addSide = [&](std::vector<TSideOfNode>& ABlock, TSoilElem* AElement, const TShapeData& AShape) {
    ABlock.push_back({AElement, &AShape, normalsInBlocks ? sideNormal(AElement, AShape) : TQvxPointRec{}});
  };
  // The elements of the active clusters, each cluster up to its first material-point element.
  std::vector<TSideOfNode> sides;
  if (model.SoilElementList().Count() > 0) OuterFaceSides(model.SoilElementList().Items(0));
  for (TCluster* cluster : model.Clusters()) {
    if (!cluster->IsActive()) continue;
    scene_loops::ForElementsUntil<std::vector<TSideOfNode>>(
        cluster->SoilElemList(), [](const TSoilElem* AElement) { return AElement && AElement->IsMPM(); },
        [&](TSoilElem* AElement, std::vector<TSideOfNode>& ABlock) {
          if (!IsVisibleInBuild(AElement)) return;
          const std::uint16_t mask = OuterFaceSides(AElement);
          for (int s = 0; s < 16; ++s) {
            const auto side = static_cast<TModelComponentType>(s);
            if (!((mask >> s) & 1u)) continue;
            const TShapeData* shape = AElement->GetSideShapeData(side);
            if (shape && shape->NrNodeIndices() >= 3) addSide(ABlock, AElement, *shape);
          }
          // Side kinds beyond the mask (none of the soil element kinds has one) are tested as they come.
          const TModelComponentSet supported = AElement->SupportedSideTypes();
          if ((supported.Raw() >> 16) == 0) return;
          for (std::size_t s = 16; s < EnumCount<TModelComponentType>(); ++s) {
            const auto side = static_cast<TModelComponentType>(s);
            if (!supported.Contains(side)) continue;
            const TShapeData* shape = AElement->GetSideShapeData(side);
            if (shape && shape->NrNodeIndices() >= 3 && IsOuterSide(AElement, side, TSideRule::srFace))
              addSide(ABlock, AElement, *shape);
          }
        },
        [&](std::vector<TSideOfNode>& ABlock) { sides.insert(sides.end(), ABlock.begin(), ABlock.end()); });
  }
  const std::int32_t highest = model.Nodes().Count();
  if (!normalsInBlocks)
    for (TSideOfNode& outer : sides) outer.Normal = sideNormal(outer.SoilElem, *outer.Shape);
  // Each side's nodes, side by side (found in blocks).
  std::vector<std::uint32_t> starts(sides.size() + 1, 0);
  for (std::size_t i = 0; i < sides.size(); ++i)
    starts[i + 1] = starts[i] + static_cast<std::uint32_t>(sides[i].Shape->NrNodeIndices());
  std::vector<TNode> sideNodes(starts.back());
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(sides.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          const TSideOfNode& outer = sides[static_cast<std::size_t>(i)];
          const TShapeData& shape = *outer.Shape;
          std::uint32_t at = starts[static_cast<std::size_t>(i)];
          for (int k = 0; k < shape.NrNodeIndices(); ++k)
            sideNodes[at++] = outer.SoilElem->NodeAt(shape.GetNodeIndices(k));
        }
      },
      [](int) {});
  // The sides of each node, in side order, grouped by node number; nodes are
  // numbered 1 .. count as a rule, a number beyond goes to the dictionary directly.
  auto numbered = [&](const TNode& ANode) { return ANode.ID() >= 0 && ANode.ID() <= highest; };
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(highest) + 2, 0);
  for (std::size_t i = 0; i < sides.size(); ++i)
    for (std::uint32_t at = starts[i]; at < starts[i + 1]; ++at) {
      const TNode& node = sideNodes[at];
      if (!node) continue;
      if (numbered(node)) {
        ++counts[static_cast<std::size_t>(node.ID()) + 1];
        continue;
      }
      std::unique_ptr<TNodeData>& slot = (*FNodeDataDictionary)[node.ID()];
      if (!slot) slot = std::make_unique<TNodeData>(node);
      slot->Add(sides[i].SoilElem, sides[i].Normal);
    }
  // Ascending numbers, and where each number's sides begin.
  std::vector<std::int32_t> numbers;
  for (std::size_t id = 0; id + 1 < counts.size(); ++id) {
    if (counts[id + 1] != 0) numbers.push_back(static_cast<std::int32_t>(id));
    counts[id + 1] += counts[id];
  }
  struct TNodeSide {
    std::uint32_t Side;
    TNode Node;
  };
  std::vector<TNodeSide> bySide(counts.back());
  {
    std::vector<std::uint32_t>& next = counts;  // becomes each number's end
    for (std::size_t i = 0; i < sides.size(); ++i)
      for (std::uint32_t at = starts[i]; at < starts[i + 1]; ++at) {
        const TNode& node = sideNodes[at];
        if (node && numbered(node))
          bySide[next[static_cast<std::size_t>(node.ID())]++] = {static_cast<std::uint32_t>(i), node};
      }
  }
  // The node data in blocks of nodes, each node's sides added in side order.
  std::vector<std::unique_ptr<TNodeData>> made(numbers.size());
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(numbers.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t n = AFrom; n < ATo; ++n) {
          const auto id = static_cast<std::size_t>(numbers[static_cast<std::size_t>(n)]);
          const std::uint32_t end = counts[id];
          const std::uint32_t begin = id == 0 ? 0 : counts[id - 1];
          auto data = std::make_unique<TNodeData>(bySide[begin].Node);
          for (std::uint32_t e = begin; e < end; ++e) {
            const TSideOfNode& outer = sides[bySide[e].Side];
            data->Add(outer.SoilElem, outer.Normal);
          }
          data->Normalize();
          made[static_cast<std::size_t>(n)] = std::move(data);
        }
      },
      [](int) {});
  for (auto& [id, data] : *FNodeDataDictionary) data->Normalize();
  // In ascending order each number goes right after the one before (a number
  // beyond the count, filed directly, is larger than all of them).
  auto hint = numbers.empty() ? FNodeDataDictionary->end() : FNodeDataDictionary->lower_bound(numbers.front());
  for (std::size_t n = 0; n < numbers.size(); ++n)
    hint = std::next(FNodeDataDictionary->emplace_hint(hint, numbers[n], std::move(made[n])));
}

void TVisualizationModel3D::FreeNodeData() {
  if (!FNodeDataDictionary) return;
  // The node data go in blocks, the dictionary's own entries after.
  std::vector<std::unique_ptr<TNodeData>> data;
  data.reserve(FNodeDataDictionary->size());
  for (auto& entry : *FNodeDataDictionary) data.push_back(std::move(entry.second));
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(data.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) data[static_cast<std::size_t>(i)].reset();
      },
      [](int) {});
  FNodeDataDictionary.reset();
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
    // The symbols of the visible nodes made in blocks, filed in number order.
    std::vector<const TNodeData*> nodes;
    nodes.reserve(FNodeDataDictionary->size());
    for (const auto& [id, data] : *FNodeDataDictionary) nodes.push_back(data.get());
    std::vector<std::unique_ptr<TPlotRecSymbolNode>> symbols(nodes.size());
    const bool connectivity = DisplayManager()->IsConnectivityPlot();
    scene_loops::ForBlocksInOrder<int>(
        static_cast<std::int32_t>(nodes.size()),
        [&](std::int32_t AFrom, std::int32_t ATo, int&) {
          for (std::int32_t i = AFrom; i < ATo; ++i) {
            const TNodeData& data = *nodes[static_cast<std::size_t>(i)];
            if (!IsNodeVisible(data.Node)) continue;
            symbols[static_cast<std::size_t>(i)] =
                MakeSoilNodeSymbol(data.Node, GetSoilNodePosition(nullptr, data.Node, connectivity), data.Normal);
          }
        },
        [](int) {});
    for (auto& symbol : symbols)
      if (symbol) PlotData()->FileNode(std::move(symbol));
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
    if (IsVisibleInBuild(element) && element->IsActive()) AList.push_back({element, point});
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
  // Found now: the walks read the elements' visibility from them.
  if (all.Count() > 0) OuterFaceSides(all.Items(0));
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
            TSoilElem* element = elements.ItemAt(i);
            if (!IsVisibleInBuild(element) || !hasOuterSide(element)) continue;
            const TShapeData* shape = element->ShapeData();
            if (!shape) continue;
            for (int k = 0; k < shape->NrNodeIndices(); ++k) {
              const TNode node = element->NodeAt(shape->GetNodeIndices(k));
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
  if (DisplayManager()->DisplayType().HasPlasticPoints()) {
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
    return;
  }
  // The symbols made in blocks, filed in order.
  std::vector<std::unique_ptr<TPlotRecSymbolStressPoint>> symbols(points.size());
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(points.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          const TSoilStressPointData& data = points[static_cast<std::size_t>(i)];
          symbols[static_cast<std::size_t>(i)] = MakeStressPointSymbol(
              data.StressPoint, GetSoilStressPointPosition(data.SoilElem, *data.StressPoint), color);
        }
      },
      [](int) {});
  for (auto& symbol : symbols)
    if (symbol) PlotData()->FileStressPoint(std::move(symbol));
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
        const TCurvePoint_Abstract* point = points->GetPoint(entry, AOrigin);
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
