// The 2D model view's structures, nodes and selections on the strip of the
// shared fixtures: pipes off the line for interfaces (and for everything in a
// connectivity plot), both sides of an added mass, material labels per segment
// and per group, fixed-end anchors, mesh nodes of shown elements and of
// structures, input nodes, fixities, the node arrows of structures and
// selected structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureGroups.h"
#include "tests/support/SceneFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace model_scene_2d_structures_test {

using enum TPlotType;
using enum TStructureType;

TStructure* FirstOf(test::Scene2DSetting& AScene, TStructureType AType, std::int32_t AIndex = 0) {
  return AScene.Model().GetStructureTypeList(AType).Items(AIndex);
}

// The first node at the place (the mesh's, where a structure has its own there too).
std::int32_t NodeAt(const TDataModel& AModel, const TQvxPointRec& APlace) {
  for (const TNode node : const_cast<TDataModel&>(AModel).Nodes())
    if (node.Coord() == APlace) return node.ID();
  return 0;
}

// The pipes that lead a pick back to the structure.
std::vector<TPlotRecPipe*> PipesOf(test::Scene2DSetting& AScene, const TStructure* AStructure) {
  std::vector<TPlotRecPipe*> pipes;
  for (TPlotRecPipe* pipe : AScene.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures))
    if (pipe->ElemSide() && pipe->ElemSide() == AScene.Scene().GetDummyStructure(AStructure)) pipes.push_back(pipe);
  return pipes;
}

void BuildInitialized(test::Scene2DSetting& AScene) {
  AScene.Scene().Initialize();
  AScene.Build();
}

TEST(ModelScene2DStructures, InterfacesAreDrawnOffTheirLineAndPlatesOnlyInAConnectivityPlot) {
  for (const bool connectivity : {false, true}) {
    SCOPED_TRACE(connectivity);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(connectivity ? scene.Catalogue()->ConnectivityPlot() : scene.Catalogue()->TotalDisplacements(),
               ptShadings);
    // Plates move by their own nodes' offsets.
    scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode& ANode) {
      return test::DisplacementAt(ANode, 1, 2);
    };
    BuildInitialized(scene);
    for (TStructure* structure : {FirstOf(scene, fsInterface), FirstOf(scene, fsPlate2D, 1)}) {
      const bool offset = connectivity || structure->StructureType() == fsInterface;
      const std::vector<TPlotRecPipe*> pipes = PipesOf(scene, structure);
      // Two segments along three nodes, one pipe each.
      ASSERT_EQ(pipes.size(), 2u);
      for (std::int32_t s = 0; s < 2; ++s) {
        const TNode a = structure->Nodes().Items(s);
        const TQvxPointRec drawn = scene.Scene().DeformationHelper().GetNodePosition(a, offset, structure, nullptr);
        EXPECT_EQ(pipes[static_cast<std::size_t>(s)]->StartPoint(), drawn);
        EXPECT_EQ(pipes[static_cast<std::size_t>(s)]->LineWidth(), 3.0);
      }
      // The field moves the nodes at x = 1, so the offset shows.
      EXPECT_EQ(pipes[1]->StartPoint() != structure->Nodes().Items(1).Coord(), offset);
    }
  }
}

TEST(ModelScene2DStructures, AnAddedMassHasAPipeOnEachSideOfItsLine) {
  test::Scene2DSetting scene([](TDataModel& AModel) {
    test::BuildTriangleStripModel(AModel);
    // Along the top of the first cell.
    const std::vector<std::int32_t> nodes = {NodeAt(AModel, {0, 1, 0}), NodeAt(AModel, {0.5, 1, 0}),
                                             NodeAt(AModel, {1, 1, 0})};
    const std::vector<std::int32_t> chains = {1};
    AModel.StructureBuilder().Build2DAddedMasses(3, nodes, chains);
    AModel.FillStructureTypeList();
  });
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  BuildInitialized(scene);
  TStructure* mass = FirstOf(scene, fsAddedMass);
  const std::vector<TPlotRecPipe*> pipes = PipesOf(scene, mass);
  ASSERT_EQ(pipes.size(), 4u);
  // Per segment one pipe on each side, the same distance off the line.
  const double y = mass->Nodes().Items(0).Coord().Y;
  for (std::size_t s = 0; s < 2; ++s) {
    const double first = pipes[2 * s]->StartPoint().Y - y, second = pipes[2 * s + 1]->StartPoint().Y - y;
    EXPECT_NE(first, 0);
    EXPECT_NEAR(first, -second, 1e-12);
  }
  // Every other kind has one pipe per segment.
  EXPECT_EQ(PipesOf(scene, FirstOf(scene, fsPlate2D)).size(), 2u);
}

TEST(ModelScene2DStructures, MaterialLabelsPerSegmentOrOnePerGroupOnItsMiddleStructure) {
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    test::Scene2DSetting scene([](TDataModel& AModel) {
      test::BuildTriangleStripModel(AModel);
      // Two more plates (chain 3, material 2) along the top, joined at (1, 1): one curved group.
      std::vector<std::int32_t> nodes;
      for (const double x : {0.0, 0.5, 1.0, 1.0, 1.5, 2.0}) nodes.push_back(NodeAt(AModel, {x, 1, 0}));
      const std::vector<std::int32_t> chains = {3, 3};
      AModel.StructureBuilder().Build2DPlate(3, chains, nodes);
      AModel.FillStructureTypeList();
      for (TStructure* plate : AModel.GetStructureTypeList(fsPlate2D))
        plate->SetMaterialID(plate->ChainNo() == 3 ? 2 : 1);
      BuildCurvedStructureGroups(TNormalSmoothingStrategy(AModel.ContinuousNodePairs()), AModel.StructureList(), false,
                                 AModel.CurvedStructureGroupList());
    });
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Flags(model_2d_flags::kStructureMaterialNumbers, true);
    scene.Flags(model_2d_flags::kMaterialNumbers, true);
    scene.Flags(model_2d_flags::kGroupNumbering, grouped);
    BuildInitialized(scene);
    std::multiset<std::string> labels;
    std::vector<TQvxPointRec> ofMaterial2;
    for (TPlotRecText* text : scene.Records<TPlotRecText>(TPlotRecLayer::layerAboveStructures)) {
      labels.insert(text->Text());
      if (text->Text() == "2") ofMaterial2.push_back(text->Position().AsQvxPointRec());
    }
    if (!grouped) {
      // Two segments of each of the four plates, the two interfaces and the
      // discontinuity's two rows.
      EXPECT_EQ(labels.size(), 16u);
      ASSERT_EQ(ofMaterial2.size(), 4u);
      EXPECT_EQ(ofMaterial2[0], (TQvxPointRec{0.25, 1, 0}));
      continue;
    }
    // The top plates' group is labelled once, between nodes 0 and 1 of its second plate.
    ASSERT_EQ(ofMaterial2.size(), 1u);
    EXPECT_EQ(ofMaterial2[0], (TQvxPointRec{1.25, 1, 0}));
    EXPECT_EQ(labels.count("1"), 2u);
  }
}

TEST(ModelScene2DStructures, FixedEndAnchorsAreSymbolsAlongTheirAngleAlsoWhenSelected) {
  test::Scene2DSetting scene([](TDataModel& AModel) {
    test::BuildTriangleStripModel(AModel);
    auto anchor = std::make_unique<TStructureFixedAnchor>(1);
    anchor->SetAngle(std::numbers::pi / 2);
    TStructureBuilder::SetPointStructureNode(*anchor, AModel.Nodes().Items(0));
    AModel.StructureList().Add(anchor.release());
    // An anchor without a node is not drawn.
    AModel.StructureList().Add(new TStructureFixedAnchor(2));
    AModel.FillStructureTypeList();
  });
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  BuildInitialized(scene);
  TStructure* anchor = FirstOf(scene, fsFixedAnchor);
  const auto symbols = scene.Records<TPlotRecSymbolAnchor>(TPlotRecLayer::layerStructures);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0]->ElemSide(), scene.Scene().GetDummyStructure(anchor));
  EXPECT_NEAR(symbols[0]->Normal().X(), 0, 1e-12);
  EXPECT_NEAR(symbols[0]->Normal().Y(), 1, 1e-12);
  EXPECT_EQ(symbols[0]->RelativeSize(), 2.0);

  // Selected: a selected symbol, not a pipe; interfaces thinner than plates.
  const TColor selected = 12;
  for (TStructure* structure :
       {anchor, FirstOf(scene, fsInterface), FirstOf(scene, fsPlate2D), FirstOf(scene, fsFixedAnchor, 1)})
    scene.Scene().DrawSelectedStructure(structure, TPlotRecLayer::layerSelection, selected);
  const auto selectedSymbols = scene.Records<TPlotRecSymbolAnchorSelected>(TPlotRecLayer::layerSelection);
  ASSERT_EQ(selectedSymbols.size(), 1u);
  EXPECT_EQ(selectedSymbols[0]->Color(), selected);
  std::vector<double> widths;
  for (const TPlotRecPipeSelected* pipe : scene.Records<TPlotRecPipeSelected>(TPlotRecLayer::layerSelection))
    widths.push_back(pipe->LineWidth());
  EXPECT_EQ(widths, (std::vector<double>{2.0, 2.0, 3.0, 3.0}));
}

TEST(ModelScene2DStructures, NodesOfShownElementsAndOfStructuresAloneButNotOfHiddenElementsOnly) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.EnableVisibility();
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Hide(&scene.Element(4));
  BuildInitialized(scene);
  std::set<std::int32_t> drawn;
  const TPlotRecNodeCollection& collection = *scene.PlotData().CurrentNodeCollection();
  for (std::int32_t i = 0; i < collection.Count(); ++i) drawn.insert(collection.GetSymbolNode(i)->Node().ID());
  std::set<std::int32_t> ofOthers;
  for (std::int32_t e = 1; e <= 3; ++e)
    for (std::int32_t k = 0; k < 6; ++k) ofOthers.insert(scene.Element(e).Node(k).ID());
  for (std::int32_t k = 0; k < 6; ++k) {
    const std::int32_t id = scene.Element(4).Node(k).ID();
    EXPECT_EQ(drawn.count(id) > 0, ofOthers.count(id) > 0) << id;
  }
  // The plate's own nodes belong to no element.
  for (const TNode node : FirstOf(scene, fsPlate2D, 1)->Nodes()) EXPECT_EQ(drawn.count(node.ID()), 1u);
  // All nodes hidden but one (of no structure): that one alone.
  scene.States()->Visibilities().SetStateByClass<TNodeGroupEntity>(false);
  const TNode shown = scene.Model().Nodes().Get(NodeAt(scene.Model(), {0, 0.5, 0}));
  scene.States()->Visibilities().SetState(shown, true);
  scene.Build();
  const TPlotRecNodeCollection& one = *scene.PlotData().CurrentNodeCollection();
  ASSERT_EQ(one.Count(), 1);
  EXPECT_EQ(one.GetSymbolNode(0)->Node(), shown);
  scene.States()->Visibilities().SetState(shown, false);
  scene.Build();
  EXPECT_EQ(scene.PlotData().CurrentNodeCollection()->Count(), 0);
}

TEST(ModelScene2DStructures, InputNodesCountTheirListFromZeroAndSkipZeroAndUnknownNumbers) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  TQvxIntegerList& inputs = scene.Model().InputNodes();
  const std::int32_t first = inputs.Get(0), second = inputs.Get(1);
  inputs.Clear();
  inputs.AddArray({0, first, 99999, second});
  scene.Flags(model_2d_flags::kInputNodes, true);
  scene.Build();
  // The connection draws node symbols of its own, without labels.
  auto inputSymbols = [&] {
    std::vector<TPlotRecSymbolNode*> symbols;
    for (TPlotRecSymbolNode* symbol : scene.Records<TPlotRecSymbolNode>(TPlotRecLayer::layerAboveStructures))
      if (!symbol->Script().empty()) symbols.push_back(symbol);
    return symbols;
  };
  const std::vector<TPlotRecSymbolNode*> symbols = inputSymbols();
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->Node().ID(), first);
  EXPECT_EQ(symbols[0]->Script(), "1 (Node " + std::to_string(first) + ")");
  EXPECT_EQ(symbols[1]->Script(), "3 (Node " + std::to_string(second) + ")");
  EXPECT_EQ(symbols[0]->RelativeSize(), 1.2);
  EXPECT_EQ(symbols[0]->Color(), scene.Project().GetColorManager().GetColor(clInputNodes));
  scene.Flags(model_2d_flags::kInputNodes, false);
  scene.Build();
  EXPECT_TRUE(inputSymbols().empty());
}

TEST(ModelScene2DStructures, FixitiesInXYAndRotationWithTheirFlag) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  for (const bool on : {false, true}) {
    scene.Flags(model_2d_flags::kFixities, on);
    scene.Build();
    std::multiset<TFixityType> fixities;
    for (const TPlotRecSymbolFixation* symbol :
         scene.Records<TPlotRecSymbolFixation>(TPlotRecLayer::layerAboveStructures))
      fixities.insert(symbol->FixityType());
    const auto rotations = scene.Records<TPlotRecSymbolRotationFixation>(TPlotRecLayer::layerAboveStructures);
    // The left side's three nodes in x, the bottom's five in y, the origin in rotation.
    EXPECT_EQ(fixities.count(TFixityType::ftX), on ? 3u : 0u);
    EXPECT_EQ(fixities.count(TFixityType::ftY), on ? 5u : 0u);
    EXPECT_EQ(rotations.size(), on ? 1u : 0u);
  }
}

TEST(ModelScene2DStructures, NodeArrowsOfPlatesOnlyInANodeArrowPlot) {
  for (const TPlotType plotType : {ptNodeArrows, ptShadings}) {
    SCOPED_TRACE(EnumName(plotType));
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(scene.Catalogue()->TotalDisplacements(), plotType);
    scene.Flags(model_2d_flags::kFixities, true);
    scene.Display().FlagManager().RemoveViewFlag(TViewFlag::vfAxes);
    scene.Results().SoilNodeVector = [](TContourType, const TSoilElem*, const TNode&) { return TQvxPointRec{1, 0, 0}; };
    scene.Results().SoilNodeValue = [](TContourType, const TSoilElem*, const TNode&) { return 1.0; };
    scene.Build();
    std::vector<TQvxPointRec> tails;
    for (const TPlotRecArrow* arrow : scene.Records<TPlotRecArrow>(TPlotRecLayer::layerGeo))
      tails.push_back(arrow->StartPoint());
    auto count = [&](const TQvxPointRec& P) { return std::count(tails.begin(), tails.end(), P); };
    if (plotType != ptNodeArrows) {
      EXPECT_TRUE(tails.empty());
      continue;
    }
    // The second plate's own nodes have an arrow of the plates' only; (1, 0)
    // of the first plate one of the soil's and one of the plates'.
    EXPECT_EQ(count({1, 0.5, 0}), 2);
    EXPECT_EQ(count({0.5, 0, 0}), 2);
    EXPECT_EQ(count({1.5, 0.5, 0}), 1);
  }
}

}  // namespace model_scene_2d_structures_test
}  // namespace qvx
