// What a 3D structure view draws over its structures: node symbols from one
// table of the shown nodes, fixities, node value labels, local axes per small
// group and the foot forces of embedded beams, on the box's structures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/NumberFormat.h"
#include "core/QvxIntegerList.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StructureGroups.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace structure_scene_3d_overlays_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;

constexpr auto kStructures = TPlotRecLayer::layerStructures;

// The tolerance is absolute and not scaled with the coordinates, so it forgives rounding but no
// real offset.
bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-12; }

// The expected sum, node set and last holder come from walking the structures directly. The table
// is then filled by hand and compared, and two full builds check the symbols drawn for the same
// nodes.
TEST(StructureScene3DOverlays, ANodeSharedByStructuresGetsOneSymbolWithTheNormalisedSumOfTheirNormals) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate, esEmbeddedPile});
  scene.ShowAll({fsPlate, fsEmbeddedPile});
  TStructure& pile = scene.First(fsEmbeddedPile);
  const TNode head = pile.FirstNode();
  // Starts with the pile's own normal, which is why the loop below skips the pile; otherwise it
  // would count twice.
  TQvxPointRec sum = pile.GetNodeNormal();
  // Neighbouring structures share nodes, so a set of IDs gives the number of distinct ones, which
  // both the table and the drawn symbols must match.
  std::set<std::int32_t> nodes;
  for (TStructure* structure : scene.Scene().Structures())
    for (const TNode& node : structure->Nodes()) {
      nodes.insert(node.ID());
      if (node == head && structure != &pile) sum = sum + structure->GetNodeNormal();
    }
  // Guards the test itself: if the plates' normals left the direction unchanged, a table that kept
  // just the pile's normal would pass the check below.
  ASSERT_GT(TQvxPointRec::Distance(sum.Normalized(), pile.GetNodeNormal()), 0.1);  // the plates add theirs
  scene.Scene().CollectStructureNodes();
  const auto& table = *scene.Scene().Nodes();
  EXPECT_EQ(table.size(), nodes.size());
  EXPECT_TRUE(Near(table.at(head.ID()).Normal, sum.Normalized()));
  // The last structure met that holds it.
  const TStructure* last = nullptr;
  // Follows the scene's own order and overwrites on each hit, so the last holder remains. A
  // negative local index means the structure does not hold the node.
  for (TStructure* structure : scene.Scene().Structures())
    if (structure->GetLocalNodeIndex(head) >= 0) last = structure;
  EXPECT_EQ(table.at(head.ID()).Structure, last);
  // The reference to the table is not used past this point; the builds below must fill a table of
  // their own and leave none behind.
  scene.Scene().FreeStructureNodes();
  for (const bool numbers : {false, true}) {
    SCOPED_TRACE(numbers);
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    // The flag decides whether a symbol carries text, not how many symbols there are: the count is
    // the same in both passes.
    scene.Flags(geometry_flags::kNodeNumbers, numbers);
    scene.Build();
    EXPECT_EQ(scene.Scene().Nodes(), nullptr);
    const TPlotRecNodeCollection& symbols = *scene.PlotData().CurrentNodeCollection();
    ASSERT_EQ(symbols.Count(), static_cast<std::int32_t>(nodes.size()));
    for (std::int32_t i = 0; i < symbols.Count(); ++i) EXPECT_EQ(symbols.GetSymbolNode(i)->Text(), numbers);
  }
}

TEST(StructureScene3DOverlays, NodeLabelsShowEveryReadableValueOfEnabledStructuresHiddenOrNot) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.EnableVisibility();
  TStructureList& plates = scene.Model().GetStructureTypeList(fsPlate);
  plates.Items(0)->SetEnabled(false);
  scene.Hide(plates.Items(1));
  const TNode missing = plates.Items(1)->Nodes().Items(2);
  // NaN stands for a value that cannot be read. Elsewhere a third plus the node ID differs from
  // node to node and has no finite decimal form, so a label with another node's value or other
  // rounding does not match.
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
    return ANode == missing ? std::nan("") : 1.0 / 3 + ANode.ID();
  };
  scene.ShowAll({fsPlate});
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNodeLabels);
  scene.Build();
  const TPlotRecNodeCollection& labels = *scene.PlotData().CurrentNodeCollection();
  // Plate 1 is disabled; plate 2 is hidden but labelled, all but the node without a value.
  ASSERT_EQ(labels.Count(), 6 - 1);
  for (std::int32_t i = 0; i < labels.Count(); ++i) {
    const TPlotRecSymbolNode& label = *labels.GetSymbolNode(i);
    EXPECT_TRUE(label.Text());
    EXPECT_EQ(label.Script(), FloatToTextDigits(1.0 / 3 + label.Node().ID(), 4));
  }
}

TEST(StructureScene3DOverlays, FixitiesGiveOneSymbolPerFixedDirectionAtTheNode) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.ShowAll({fsPlate});
  // The first node is fixed in X and Z, the second in Z alone, which makes 2 + 1 = 3 symbols.
  const TNode xz = scene.First(fsPlate).Nodes().Items(0), z = scene.First(fsPlate).Nodes().Items(1);
  scene.Model().FixationsX().Add(xz.ID());
  scene.Model().FixationsZ().Add(xz.ID());
  scene.Model().FixationsZ().Add(z.ID());
  // A node of no shown structure gets none.
  scene.Model().FixationsY().Add(scene.First(fsBeam).LastNode().ID());
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    scene.Flags(structure_scene_flags::kFixities, on);
    scene.Build();
    // Two symbols at one node have equal coordinates; a plain set would merge them and give 2
    // instead of 3.
    std::multiset<std::tuple<double, double, double>> at;
    for (const TPlotRecSymbol* symbol : scene.Records<TPlotRecSymbol>(TPlotRecLayer::layerGeo)) {
      const TQvxPointRec p = symbol->Position().AsQvxPointRec();
      at.insert({p.X, p.Y, p.Z});
    }
    EXPECT_EQ(at.size(), on ? 3u : 0u);
    // The lookup compares doubles exactly, so the symbols must sit on the node's coordinates
    // without any offset.
    EXPECT_EQ(at.count({xz.Coord().X, xz.Coord().Y, xz.Coord().Z}), on ? 2u : 0u);
  }
}

TEST(StructureScene3DOverlays, OneAxesTripletPerSmallGroupOfEnabledStructures) {
  test::StructureSceneSetting scene(test::BoxWithStructures({2, 1, 1}), {esPlate});
  scene.ShowAll({fsPlate});
  TStructureList& plates = scene.Model().GetStructureTypeList(fsPlate);
  ASSERT_EQ(plates.Count(), 4);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
  scene.Flags(structure_scene_flags::kStructureAxes, true);
  // Builds anew on each call, so changes to groups, enabled states and flags made in between reach
  // the count. Three arrows make one triplet: 12 arrows give 4.
  auto triplets = [&] {
    scene.Build();
    return scene.Records<TPlotRecArrow>(kStructures).size() / 3;
  };
  // Without groups every structure shows its own axes.
  EXPECT_EQ(triplets(), 4u);
  // Plates 1, 2 in one group, 3, 4 in another; a disabled plate draws nothing.
  const auto first = std::make_unique<TStructureGroup>(plates.Items(0));
  const auto second = std::make_unique<TStructureGroup>(plates.Items(2));
  for (std::int32_t i = 0; i < 4; ++i) plates.Items(i)->SetSmallGroup(i < 2 ? first.get() : second.get());
  EXPECT_EQ(triplets(), 2u);
  // With both plates of the second group disabled, that group has nobody left to draw its axes,
  // and 2 triplets become 1.
  plates.Items(2)->SetEnabled(false);
  plates.Items(3)->SetEnabled(false);
  EXPECT_EQ(triplets(), 1u);
  scene.Flags(structure_scene_flags::kStructureAxes, false);
  EXPECT_EQ(triplets(), 0u);
  // The groups are declared after the scene and so destroyed before it; the plates must let go of
  // them first.
  for (TStructure* plate : plates) plate->SetSmallGroup(nullptr);
}

TEST(StructureScene3DOverlays, OneFootEntryPerChainAndNoArrowForANegligibleFootForce) {
  // An embedded beam of two elements, one chain, its foot at the box's bottom corner.
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 2}, {false, false, true, 2}), {esEmbeddedPile});
  scene.ShowAll({fsEmbeddedPile});
  // Two structures but one chain, so an entry per structure would show up as 2 below.
  ASSERT_EQ(scene.Scene().Structures().size(), 2u);
  TStructure& pile = scene.First(fsEmbeddedPile);
  const TNode foot = pile.LastChainNode();
  struct TCase {
    double Force;
    std::size_t Arrows;
  };
  // A clear force draws one arrow with its text, a negligible one draws neither, yet both must
  // give an entry. The negative sign also checks that the force vector turns against the first
  // local axis.
  for (const TCase c : {TCase{-250, 1}, TCase{1e-11, 0}}) {
    SCOPED_TRACE(c.Force);
    TStructureFootDataList& results = scene.Results().EmbeddedPileFootDataList();
    // The results live in the scene across both cases; without clearing, the second case would add
    // to the first one's entry.
    results.Clear();
    results.Add(new TStructureFootData(&pile, foot.ID()));
    results.Items(0)->SetFNValue(c.Force);
    scene.Show(scene.Catalogue()->StructureForce(), ptNone);
    // The entries are read before any build, so they have to be there once this call returns.
    scene.Scene().Initialize();
    const TStructureFootDataList& entries = scene.Scene().StructureFootDataList();
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items(0)->NodeNo(), foot.ID());
    const double force = entries.Items(0)->FNValue();
    // Equality within a few units in the last place: even 1e-11 must be kept in the entry and not
    // rounded to zero.
    EXPECT_DOUBLE_EQ(force, c.Force);
    EXPECT_TRUE(Near(entries.Items(0)->FN(), force * pile.LocalCoords().Axis1));
    scene.Build();
    const std::vector<TPlotRecArrow*> arrows = scene.Records<TPlotRecArrow>(kStructures);
    ASSERT_EQ(arrows.size(), c.Arrows);
    const std::vector<TPlotRecText*> texts = scene.Records<TPlotRecText>(kStructures);
    ASSERT_EQ(texts.size(), c.Arrows);
    // Without an arrow both vectors are empty, and indexing them below would be out of range.
    if (c.Arrows == 0) continue;
    EXPECT_TRUE(Near(arrows[0]->EndPoint(), foot.Coord()));
    EXPECT_EQ(texts[0]->Text(), FloatToFormattedText(force, 4) + " " +
                                    scene.Model().GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmForce));
    // Only the axial force shows the foot forces.
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    // The foot result is still in the list, so the missing text comes from the quantity shown and
    // not from missing data.
    scene.Scene().Initialize();
    scene.Build();
    EXPECT_TRUE(scene.Records<TPlotRecText>(kStructures).empty());
  }
}

}  // namespace structure_scene_3d_overlays_test
}  // namespace qvx
