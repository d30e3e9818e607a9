// The nodes and stress points of the outer surface of the 3D model view.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/StressPoints.h"
#include "project/manager/SelectionManager.h"
#include "visualization/core/CurvePoints.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecCollections.h"

namespace qvx {
namespace outer_surface_nodes_test {

using enum TPlotType;

const TNodeData* DataAt(const TVisualizationModel3D& AScene, TDataModel& AModel, const TQvxPointRec& APoint) {
  for (const auto& [id, data] : *AScene.NodeDataDictionary()) {
    const TQvxPointRec c = data->Node.Coord();
    if (c.X == APoint.X && c.Y == APoint.Y && c.Z == APoint.Z) return data.get();
  }
  return nullptr;
}

std::int32_t DrawnNodes(test::SceneSetting& AScene) {
  TPlotRecNodeCollection* nodes = AScene.PlotData().CurrentNodeCollection();
  return nodes ? nodes->Count() : 0;
}

TEST(OuterSurfaceNodes, ABoundaryNodeOfTwoClustersIsDrawnTwiceWhenExploded) {
  // Two layers of cells, one cluster each; the plane z = 1 is their border.
  test::SceneSetting scene(test::BoxModel({2, 2, 2}, 2));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Scene().BuildNodeList();
  const TVisualizationModel3D& builder = scene.Scene();
  // On the outer surface, on the border: one entry per cluster only when exploded.
  const TNodeData* border = DataAt(builder, scene.Model(), {0, 1, 1});
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->SoilNodeNormalList.size(), 2u);
  // Inside the box: no outer side around it.
  EXPECT_EQ(DataAt(builder, scene.Model(), {1, 1, 1}), nullptr);
  EXPECT_EQ(DataAt(builder, scene.Model(), {1, 1, 0.5}), nullptr);
  // A node on the bottom face only: one entry, whose normal is the node's.
  const TNodeData* bottom = DataAt(builder, scene.Model(), {1, 1, 0});
  ASSERT_NE(bottom, nullptr);
  ASSERT_EQ(bottom->SoilNodeNormalList.size(), 1u);
  EXPECT_NEAR(bottom->Normal.Z, -1, 1e-5);  // at the slightly displaced corners
  EXPECT_NEAR(bottom->SoilNodeNormalList[0]->Normal.Z, bottom->Normal.Z, 1e-12);

  scene.Build();
  const std::int32_t plain = DrawnNodes(scene);
  scene.Display().SetExplodeFactor(2);
  scene.Scene().BuildNodeList();
  // Exploded, the border plane is outer too: (1, 1, 1) now has an entry per cluster.
  const TNodeData* centre = DataAt(builder, scene.Model(), {1, 1, 1});
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->SoilNodeNormalList.size(), 2u);
  std::int32_t entries = 0;
  for (const auto& [id, data] : *builder.NodeDataDictionary())
    entries += static_cast<std::int32_t>(data->SoilNodeNormalList.size());
  scene.Build();
  EXPECT_EQ(DrawnNodes(scene), entries);
  EXPECT_GT(DrawnNodes(scene), plain);
}

TEST(OuterSurfaceNodes, NodeSymbolsAreTheOuterNodesInAscendingNumber) {
  test::SceneSetting scene(test::BoxModel({2, 2, 2}));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Scene().BuildNodeList();
  std::vector<std::int32_t> ids;
  for (const auto& [id, data] : *scene.Scene().NodeDataDictionary()) ids.push_back(id);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  // The 5 × 5 × 5 grid of nodes less its 3 × 3 × 3 interior.
  EXPECT_EQ(ids.size(), 125u - 27u);
  scene.Build();
  EXPECT_EQ(DrawnNodes(scene), 125 - 27);
  // The node list is gone after the build.
  EXPECT_EQ(scene.Scene().NodeDataDictionary(), nullptr);
}

// The symbols are made in blocks and filed in number order; a hidden node gets none.
TEST(OuterSurfaceNodes, AHiddenOuterNodeGetsNoSymbolOneThreadOrMany) {
  for (const std::int32_t loopThreads : {1, 8}) {
    test::ScopedLoopThreads threads(loopThreads);
    test::SceneSetting scene(test::BoxModel({6, 6, 6}));
    scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
    scene.EnableVisibility();
    const TNode hidden = scene.Element(1).Node(0);
    scene.Hide(hidden);
    scene.Build();
    const TPlotRecNodeCollection& nodes = *scene.PlotData().CurrentNodeCollection();
    // The 13 × 13 × 13 grid of nodes less its 11 × 11 × 11 interior, less the hidden one.
    ASSERT_EQ(nodes.Count(), 13 * 13 * 13 - 11 * 11 * 11 - 1);
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < nodes.Count(); ++i) ids.push_back(nodes.GetSymbolNode(i)->Node().ID());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), hidden.ID()), 0);
  }
}

TEST(OuterSurfaceNodes, AnEmptyModelHasNoNodeData) {
  test::SceneSetting scene([](TDataModel& AModel) { AModel.SetIs3D(true); });
  scene.Scene().BuildNodeList();
  ASSERT_NE(scene.Scene().NodeDataDictionary(), nullptr);
  EXPECT_TRUE(scene.Scene().NodeDataDictionary()->empty());
}

TEST(OuterSurfaceNodes, OuterStressPointsOfVisibleElementsAndSelectedOnesOnce) {
  const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{1, 1, 1};
  test::SceneSetting scene([&](TDataModel& AModel) {
    const std::vector<test::TTetraOfModel> tetrahedra{{{o, x, y, z}, 1}, {{x, y, z, w}, 1}};
    test::BuildTetrahedraModel(AModel, tetrahedra);
    test::MarkSoilNodes(AModel);
  });
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.EnableVisibility();
  scene.Scene().BuildNodeList();
  // Every corner of both elements lies on the outer surface: one stress point each.
  EXPECT_EQ(scene.Scene().CollectOuterStressPoints().size(), 8u);

  scene.Hide(&scene.Element(2));
  scene.Scene().BuildNodeList();
  std::vector<TSoilStressPointData> points = scene.Scene().CollectOuterStressPoints();
  EXPECT_EQ(points.size(), 4u);
  for (const TSoilStressPointData& p : points) EXPECT_EQ(p.SoilElem, &scene.Element(1));

  // A selected stress point joins the list once.
  TStressPoint* hidden = scene.Element(2).GetStressPoint(0);
  TStressPoint* shown = points.front().StressPoint;
  scene.Scene().SetSelectedStressPoints([&] { return std::vector<TStressPoint*>{shown, hidden}; });
  points = scene.Scene().CollectOuterStressPoints();
  EXPECT_EQ(points.size(), 5u);
  EXPECT_EQ(points.back().StressPoint, hidden);
}

// On a box, every element around an outer node gives its stress point of that
// node once: the walks around the nodes meet tens of elements each.
TEST(OuterSurfaceNodes, OuterStressPointsAreEveryElementsPointOfEveryOuterNodeOnce) {
  test::SceneSetting scene(test::BoxModel({3, 3, 3}));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.EnableVisibility();
  scene.Scene().BuildNodeList();
  ASSERT_NE(scene.Scene().NodeDataDictionary(), nullptr);
  using TPair = std::pair<const TSoilElem*, const TStressPoint*>;
  std::vector<TPair> expected;
  const TSoilElemList& elements = scene.Scene().DataModel()->SoilElementList();
  for (const auto& [id, data] : *scene.Scene().NodeDataDictionary())
    for (const TSoilElem* element : elements)
      if (const TStressPoint* point = element->GetStressPointForNode(data->Node)) expected.emplace_back(element, point);
  std::vector<TPair> found;
  for (const TSoilStressPointData& p : scene.Scene().CollectOuterStressPoints())
    found.emplace_back(p.SoilElem, p.StressPoint);
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_GT(expected.size(), 100u);
  EXPECT_EQ(found, expected);
}

// Every entry has a curve point named by its number.
class TNamedCurvePoints : public TCurvePoints_Abstract {
public:
  class TPoint : public TCurvePoint_Abstract {
  public:
    explicit TPoint(std::string AId) : FId(std::move(AId)) {}
    std::string Identification() const override { return FId; }
    bool IsPreCalc() const override { return true; }

  private:
    std::string FId;
  };
  TCurvePoint_Abstract* GetPoint(const TNodeStressPoint& AEntry, TCurvePointOrigin) const override {
    auto& point = FPoints[&AEntry];
    if (!point) point = std::make_unique<TPoint>(std::to_string(AEntry.Point().GetID()));
    return point.get();
  }

private:
  mutable std::map<const TNodeStressPoint*, std::unique_ptr<TPoint>> FPoints;
};

TEST(OuterSurfaceNodes, ExplodedCurvePointLabelsGoToEachClusterOfTheirNode) {
  test::SceneSetting scene(test::BoxModel({2, 2, 2}, 2));
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  TDataModel& model = scene.Model();
  TNodeStressPointList pre{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TNodeStressPointList post{&model.Nodes(), &model.StressPoints(), &model.StructureList()};
  TSelectionManager selection{&model, nullptr, &pre, &post};
  TNamedCurvePoints points;
  scene.Project().SetSelectionManager(&selection);
  scene.Project().SetCurvePoints(&points);
  selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPreCalc);
  scene.Scene().BuildNodeList();
  const TNodeData* border = DataAt(scene.Scene(), model, {0, 1, 1});
  ASSERT_NE(border, nullptr);
  pre.AddIfNotExists(TPointVariant(border->Node));
  // Inside the soil: no outer side, so one label at its plain place.
  for (const TNode node : model.Nodes())
    if (node.Coord().X == 1 && node.Coord().Y == 1 && node.Coord().Z == 0.5) pre.AddIfNotExists(TPointVariant(node));
  scene.Scene().FreeNodeData();
  auto labels = [&] { return scene.PlotData().GetPlotElementList(TPlotRecLayer::layerSelection).Count(); };
  scene.Scene().DrawCurvePointLabels();
  EXPECT_EQ(labels(), 2);  // not exploded: once each
  scene.Display().SetExplodeFactor(2);
  scene.Scene().DrawCurvePointLabels();
  EXPECT_EQ(labels(), 2 + 3);
  EXPECT_EQ(scene.Scene().NodeDataDictionary(), nullptr);
  scene.Project().SetSelectionManager(nullptr);
  scene.Project().SetCurvePoints(nullptr);
}

}  // namespace outer_surface_nodes_test
}  // namespace qvx
