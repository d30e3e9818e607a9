// The 3D model view's node and stress-point plots and its fixity and boundary
// symbols, on the two tetrahedra and the box of the shared fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/BoundaryConditions.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/SceneFixtures.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace model_scene_3d_plots_test {

using enum TPlotType;
using TPointKey = std::tuple<double, double, double>;

TPointKey Key(const TQvxPointRec& P) { return {P.X, P.Y, P.Z}; }

// Two straight tetrahedra sharing the face (1,0,0), (0,1,0), (0,0,1), one cluster.
test::SceneSetting::TBuild TwoTetrahedra() {
  return [](TDataModel& AModel) {
    const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{1, 1, 1};
    const std::vector<test::TTetraOfModel> tetrahedra{{{o, x, y, z}}, {{x, y, z, w}}};
    test::BuildTetrahedraModel(AModel, tetrahedra);
    test::MarkSoilNodes(AModel);
  };
}

template <class T>
std::vector<T*> RecordsOf(test::SceneSetting& AScene, TPlotRecLayer ALayer) {
  std::vector<T*> records;
  TPlotRecLayerList& list = AScene.PlotData().GetPlotElementList(ALayer);
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (auto* record = dynamic_cast<T*>(list[i])) records.push_back(record);
  return records;
}

TNode NodeAt(TDataModel& AModel, const TQvxPointRec& APoint) {
  const TNodeList& nodes = AModel.Nodes();
  for (std::int32_t id = 1; id <= nodes.Count(); ++id) {
    const TNode node = nodes.Get(id);
    if (node && node.Coord() == APoint) return node;
  }
  return {};
}

// --- node and stress-point plots ------------------------------------------------------------

TEST(ModelScene3DPlots, NodeArrowsOncePerNodeOfADisplacementAndNoneUnderOnePercent) {
  test::SceneSetting scene(TwoTetrahedra());
  const std::int32_t nodeCount = scene.Model().Nodes().Count();
  ASSERT_EQ(nodeCount, 14);
  const TNode highest = scene.Model().Nodes().Get(nodeCount);
  const TQvxPointRec tiny = highest.Coord();
  // u = 0.001 (1, 0, 0) everywhere but at the highest node, where it is 0.5 % of that.
  auto vector = [tiny](const TNode& ANode) {
    return ANode.Coord() == tiny ? TQvxPointRec{5e-6, 0, 0} : TQvxPointRec{0.001, 0, 0};
  };
  struct Case {
    const char* Name;
    bool Display;  // a displacement on show
    bool Tiny;     // the highest node's displacement under 1 %
    std::int32_t Arrows;
  };
  for (const Case c : {Case{"all nodes", true, false, 14}, Case{"under one percent", true, true, 13},
                       Case{"no displacement", false, false, 0}}) {
    SCOPED_TRACE(c.Name);
    scene.Results().SoilNodeVector = [&](TContourType, const TSoilElem*, const TNode& ANode) {
      return c.Tiny ? vector(ANode) : TQvxPointRec{0.001, 0, 0};
    };
    scene.Results().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode& ANode) {
      return c.Tiny ? vector(ANode).Length() : 0.001;
    };
    scene.Show(c.Display ? scene.Catalogue()->TotalDisplacements() : scene.Catalogue()->Temperature(), ptNodeArrows);
    scene.Build();
    const auto arrows = RecordsOf<TPlotRecArrow>(scene, TPlotRecLayer::layerMain);
    EXPECT_EQ(static_cast<std::int32_t>(arrows.size()), c.Arrows);
    std::set<TPointKey> starts;
    for (const TPlotRecArrow* arrow : arrows) starts.insert(Key(arrow->StartPoint()));
    // One arrow per node: the shared nodes too.
    EXPECT_EQ(starts.size(), arrows.size());
    EXPECT_EQ(starts.contains(Key(highest.Coord())), c.Display && !c.Tiny);
  }
}

TEST(ModelScene3DPlots, NodeLabelsOncePerNodeAndWithoutTextInAResultFilteredElement) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNodeLabels);
  scene.Build();
  const TPlotRecNodeCollection* nodes = scene.PlotData().CurrentNodeCollection();
  ASSERT_NE(nodes, nullptr);
  // Only the labelled nodes: the outer-surface node symbols are not drawn over them.
  EXPECT_EQ(nodes->Count(), 14);
  for (std::int32_t i = 0; i < nodes->Count(); ++i) {
    EXPECT_TRUE(nodes->GetSymbolNode(i)->Text());
    EXPECT_FALSE(nodes->GetSymbolNode(i)->Script().empty());
  }
  // The first element filtered: its nodes take their label from the second when they share it.
  scene.Scene().ResultFilter().AddSoilElemFilter([](const TSoilElem& E) { return E.GlobalID().FValue == 1; });
  scene.Build();
  nodes = scene.PlotData().CurrentNodeCollection();
  ASSERT_EQ(nodes->Count(), 14);
  std::int32_t unlabelled = 0;
  for (std::int32_t i = 0; i < nodes->Count(); ++i) unlabelled += !nodes->GetSymbolNode(i)->Text();
  // Ten nodes of the first element, labelled there (filtered: no text) before the second comes.
  EXPECT_EQ(unlabelled, 10);
}

TEST(ModelScene3DPlots, StressPointLabelsKeepAFilteredElementsSymbolsColouringSkipsThem) {
  test::SceneSetting scene(TwoTetrahedra());
  scene.Results().StressPointScalar = [](TContourType, const TStressPoint* APoint) { return APoint->Coord().X; };
  const std::int32_t perElement = scene.Element(1).NrStressPoints();
  ASSERT_GT(perElement, 0);
  struct Case {
    TPlotType PlotType;
    std::int32_t Symbols, Labelled;
  };
  for (const Case c :
       {Case{ptStressPointLabels, 2 * perElement, perElement}, Case{ptStressPointColoring, perElement, 0}}) {
    scene.Show(scene.Catalogue()->Stress(), c.PlotType);
    scene.Scene().ResultFilter().AddSoilElemFilter([](const TSoilElem& E) { return E.GlobalID().FValue == 2; });
    scene.Build();
    const TPlotRecStressPointCollection* points = scene.PlotData().CurrentStressPointCollection();
    ASSERT_NE(points, nullptr);
    // The outer-surface stress points are drawn only with stress-point numbers on.
    EXPECT_EQ(points->Count(), c.Symbols) << EnumName(c.PlotType);
    std::int32_t labelled = 0;
    for (std::int32_t i = 0; i < points->Count(); ++i) labelled += !points->GetStressPoint(i)->Script().empty();
    EXPECT_EQ(labelled, c.Labelled) << EnumName(c.PlotType);
  }
}

TEST(ModelScene3DPlots, PlasticPointsAreLeftOutOfTheStressPointPlots) {
  test::SceneSetting scene(TwoTetrahedra());
  TReportInformation* item = scene.Catalogue()->Add(
      test::MakeImageItem(500, "Plastic points", {TContourType::ctSigxxE}, false, TScaleGroup::sgStress));
  item->FEnabledGeometryFlags = TGeometryFlagSet{40};
  // Every stress point a plastic point of the first kind.
  scene.Results().StressPointScalar = [](TContourType, const TStressPoint*) { return 1.0; };
  for (const TPlotType plotType : {ptNone, ptStressPointColoring, ptStressPointLabels}) {
    scene.Show(*item, plotType);
    scene.Build();
    std::int32_t plastic = 0;
    for (const TPlotRecSymbol* symbol : RecordsOf<TPlotRecSymbol>(scene, TPlotRecLayer::layerGeo))
      plastic += symbol->GetSide() == TModelComponentType::esStressPoint;
    // Every stress point of these two elements is also one of the outer surface, drawn there too.
    if (plotType == ptNone) EXPECT_EQ(plastic, 2 * 2 * scene.Element(1).NrStressPoints());
    else EXPECT_EQ(plastic, 0) << EnumName(plotType);
  }
}

TEST(ModelScene3DPlots, CentrePrincipalDirectionsOneCrossPerShownElementAtItsStressPointsMean) {
  test::SceneSetting scene(TwoTetrahedra());
  TReportInformation* item = scene.Catalogue()->Add(test::MakeImageItem(
      501, "Principal effective stresses", {TContourType::ctPrincipalEffectiveStress}, false, TScaleGroup::sgStress));
  // Effective stresses -1, -0.5, -0.2 on the diagonal, at every stress point.
  scene.Results().StressPointScalar = [](TContourType AType, const TStressPoint*) {
    switch (AType) {
      case TContourType::ctSigxxE: return -1.0;
      case TContourType::ctSigyyE: return -0.5;
      case TContourType::ctSigzzE: return -0.2;
      default: return 0.0;
    }
  };
  scene.Results().StressPointVector = [](TContourType, const TStressPoint*) { return TQvxPointRec{-1, -0.5, -0.2}; };
  for (const TPlotType plotType : {ptCenterPrincipalDirections, ptCenterPrincipalDirectionsNoColour}) {
    scene.Show(*item, plotType);
    scene.Build();
    const TPlotRecLinePieces& lines = scene.Scene().PrincipalLines();
    ASSERT_EQ(lines.Count(), 2 * 3) << EnumName(plotType);
    TSoilElem& first = scene.Element(1);
    TQvxPointRec mean{0, 0, 0};
    for (std::int32_t k = 0; k < first.NrStressPoints(); ++k)
      mean = mean + (1.0 / first.NrStressPoints()) *
                        scene.Scene().GetSoilStressPointPosition(&first, *first.GetStressPoint(k));
    // The first line is the most compressive stress, along x, through the mean.
    auto at = [&](std::int32_t AIndex) { return static_cast<double>(lines.GetVectorValueAt(AIndex)); };
    EXPECT_NEAR(0.5 * (at(0) + at(3)), mean.X, 1e-6);
    EXPECT_NEAR(at(1), mean.Y, 1e-6);
    EXPECT_NEAR(at(4), mean.Y, 1e-6);
    EXPECT_NEAR(at(2), mean.Z, 1e-6);
    EXPECT_NEAR(at(5), mean.Z, 1e-6);
  }
  // A result-filtered element draws none.
  scene.Scene().ResultFilter().AddSoilElemFilter([](const TSoilElem& E) { return E.GlobalID().FValue == 2; });
  scene.Build();
  EXPECT_EQ(scene.Scene().PrincipalLines().Count(), 3);
}

// --- fixities and boundaries ----------------------------------------------------------------

class ModelScene3DFixities : public ::testing::Test {
protected:
  // Two layers of unit cells, one cluster each; the plane z = 1 their border.
  ModelScene3DFixities() : FScene(test::BoxModel({2, 2, 2}, 2)) {
    FScene.Show(FScene.Catalogue()->TotalDisplacements(), ptNone);
    FScene.Flags(model_3d_flags::kFixities, true);
  }
  std::int32_t ID(const TQvxPointRec& APoint) {
    const TNode node = NodeAt(FScene.Model(), APoint);
    EXPECT_TRUE(node) << APoint.X << " " << APoint.Y << " " << APoint.Z;
    return node.ID();
  }
  // The fixity kinds drawn at the point.
  std::multiset<TFixityType> FixitiesAt(const TQvxPointRec& APoint) {
    std::multiset<TFixityType> kinds;
    for (const auto* symbol : RecordsOf<TPlotRecSymbolFixation>(FScene, TPlotRecLayer::layerGeo))
      if (TQvxPointRec::Distance(symbol->Position().AsQvxPointRec(), APoint) < 1e-9) kinds.insert(symbol->FixityType());
    return kinds;
  }

  test::SceneSetting FScene;
};

TEST_F(ModelScene3DFixities, AnInteriorNodeHasNoTranslationSymbolButItsRotationSymbol) {
  const TQvxPointRec inside{1, 1, 0.5};
  FScene.Model().FixationsX().Add(ID(inside));
  FScene.Model().RotFix().Add(ID(inside));
  FScene.Build();
  EXPECT_TRUE(FixitiesAt(inside).empty());
  const auto rotations = RecordsOf<TPlotRecSymbolRotationFixation>(FScene, TPlotRecLayer::layerAboveStructures);
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_NEAR(TQvxPointRec::Distance(rotations[0]->Position().AsQvxPointRec(), inside), 0, 1e-12);
  // Without the flag nothing at all.
  FScene.Flags(model_3d_flags::kFixities, false);
  FScene.Build();
  EXPECT_TRUE(RecordsOf<TPlotRecSymbolRotationFixation>(FScene, TPlotRecLayer::layerAboveStructures).empty());
}

TEST_F(ModelScene3DFixities, AFaceAlongXGetsTheSignedXSymbolAndPlainYAndZ) {
  const TQvxPointRec onFace{0, 1, 0.5};
  for (TQvxIntegerList* list :
       {&FScene.Model().FixationsX(), &FScene.Model().FixationsY(), &FScene.Model().FixationsZ()})
    list->Add(ID(onFace));
  FScene.Build();
  const std::multiset<TFixityType> kinds = FixitiesAt(onFace);
  ASSERT_EQ(kinds.size(), 3u);
  // The outer normal of the face x = 0 points to -x.
  EXPECT_EQ(kinds, (std::multiset<TFixityType>{TFixityType::ftXNeg, TFixityType::ftY, TFixityType::ftZ}));
  // The opposite face's normal points to +x.
  const TQvxPointRec opposite{2, 1, 0.5};
  FScene.Model().FixationsX().Add(ID(opposite));
  FScene.Build();
  EXPECT_EQ(FixitiesAt(opposite), (std::multiset<TFixityType>{TFixityType::ftXPos}));
}

TEST_F(ModelScene3DFixities, ExplodedAClusterBorderNodeGetsOneSymbolPerCluster) {
  const TQvxPointRec border{0, 1, 1};
  FScene.Model().FixationsZ().Add(ID(border));
  FScene.Build();
  EXPECT_EQ(RecordsOf<TPlotRecSymbolFixation>(FScene, TPlotRecLayer::layerGeo).size(), 1u);
  FScene.Display().SetExplodeFactor(2);
  FScene.Build();
  const auto symbols = RecordsOf<TPlotRecSymbolFixation>(FScene, TPlotRecLayer::layerGeo);
  ASSERT_EQ(symbols.size(), 2u);
  // Each at its cluster's exploded place, facing its cluster's normal: the
  // border is outer for both, up for the lower cluster and down for the upper.
  EXPECT_GT(TQvxPointRec::Distance(symbols[0]->Position().AsQvxPointRec(), symbols[1]->Position().AsQvxPointRec()),
            1e-6);
  EXPECT_EQ((std::multiset<TFixityType>{symbols[0]->FixityType(), symbols[1]->FixityType()}),
            (std::multiset<TFixityType>{TFixityType::ftZPos, TFixityType::ftZNeg}));
}

TEST_F(ModelScene3DFixities, BoundaryNodesOnTheSurfaceGetAPipeWithTheirNormal) {
  const TQvxPointRec onFace{0, 1, 0.5}, inside{1, 1, 0.5};
  TBoundaryConditions& conditions = FScene.Model().BoundaryConditions();
  conditions.SeepageNodes().Add(ID(onFace));
  conditions.SeepageNodes().Add(ID(inside));
  conditions.HeadNodes().Add(ID(onFace));
  FScene.Build();
  EXPECT_TRUE(RecordsOf<TPlotRecSymbolPipe>(FScene, TPlotRecLayer::layerGeo).empty());
  FScene.Flags(model_3d_flags::kSeepageBoundary, true);
  FScene.Build();
  const auto pipes = RecordsOf<TPlotRecSymbolPipe>(FScene, TPlotRecLayer::layerGeo);
  ASSERT_EQ(pipes.size(), 1u);
  EXPECT_EQ(pipes[0]->Node().ID(), ID(onFace));
  EXPECT_NEAR(pipes[0]->Normal().X(), -1, 1e-12);
  FScene.Flags(model_3d_flags::kHeadBoundary, true);
  FScene.Build();
  EXPECT_EQ(RecordsOf<TPlotRecSymbolPipe>(FScene, TPlotRecLayer::layerGeo).size(), 2u);
}

TEST(ModelScene3DStructureFixities, ANodeOfAShownPlateGetsASoilAndAStructureSymbol) {
  // Plates on the first tetrahedron's faces z = 0, y = 0 and x = 0 (mesh nodes), no soil side covered by them.
  test::SceneSetting scene(test::BuildSelectionModel);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
  scene.Flags(model_3d_flags::kFixities, true);
  const TQvxPointRec onPlate{1, 0, 0};
  scene.Model().FixationsX().Add(NodeAt(scene.Model(), onPlate).ID());
  scene.Build();
  std::map<TPointKey, std::multiset<TFixityType>> symbols;
  for (const auto* symbol : RecordsOf<TPlotRecSymbolFixation>(scene, TPlotRecLayer::layerGeo))
    symbols[Key(symbol->Position().AsQvxPointRec())].insert(symbol->FixityType());
  // The node faces +x on the outer surface (the second tetrahedron's sides), and
  // as a node of the plates it also gets the structure symbol, which has no sign.
  EXPECT_EQ(symbols[Key(onPlate)], (std::multiset<TFixityType>{TFixityType::ftX, TFixityType::ftXPos}));
  EXPECT_EQ(symbols.size(), 1u);
}

}  // namespace model_scene_3d_plots_test
}  // namespace qvx
