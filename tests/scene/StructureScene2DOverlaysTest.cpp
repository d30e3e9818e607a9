// What a 2D structure view draws over its diagrams: capacity lines and the
// capacities behind them, the foot forces of embedded pile rows, local axes
// per small group, node symbols, fixities and node value labels, on the
// strip's plates, interfaces, discontinuity and pile rows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/NumberFormat.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureGroups.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace structure_scene_2d_overlays_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;
using enum TContourType;

constexpr auto kStructures = TPlotRecLayer::layerStructures;
// Capacity lines and fixity symbols are looked up on this layer, pipes, arrows and texts on
// kStructures. A record that moves to the other layer would be counted as absent here.
constexpr auto kGeo = TPlotRecLayer::layerGeo;
// The strip's list (see StructureScene2DTest), the geogrid appended last by GridStrip.
constexpr std::int32_t kPlate1 = 0, kPlate2 = 1, kInterface1 = 2, kInterface2 = 3, kDiscontinuity = 4;
// The strip itself fills places 0 to 8, with the plate connection at 5 and the anchor at 8, so the
// appended geogrid lands at 9. A structure added to the strip shifts kGeoGrid.
constexpr std::int32_t kPileRow1 = 6, kPileRow2 = 7, kGeoGrid = 9;

// Compares by distance with an absolute tolerance, because the expected points are recomputed in
// floating point and need not match to the last bit.
bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-9; }

// The strip with its structures and a geogrid (ID 1, chain 1, material 1)
// along the top of the second cell, on the mesh nodes (1, 1), (1.5, 1), (2, 1).
test::StructureScene2DSetting::TBuild GridStrip() {
  // The builder captures nothing, so it can be kept and run after GridStrip has returned. The
  // strip must be filled before the geogrid is built, or the places of the named structures would
  // shift.
  return [](TDataModel& AModel) {
    test::StripWithStructures()(AModel);
    const std::vector<std::int32_t> chains = {1};
    const std::vector<std::int32_t> nodes = {13, 14, 15};
    AModel.StructureBuilder().Build2DGeoTextile(3, chains, nodes);
    // The new geogrid is fetched as the last item of the list, so nothing else may be appended
    // between the build call and this line.
    TStructure* grid = AModel.StructureList().Items(AModel.StructureList().Count() - 1);
    grid->SetMaterialID(1);
    grid->CreateForces();
    AModel.FillStructureTypeList();
  };
}

// Each test makes its own scene and may therefore disable structures, change materials or replace
// the result callbacks without affecting another test. The constructor's set names the component
// types of the view, plates unless a test asks for others.
struct Strip : test::StructureScene2DSetting {
  explicit Strip(TModelComponentSet ATypes = {esPlate}) : StructureScene2DSetting(GridStrip(), ATypes) {}
  // An item of one contour type, shown everywhere.
  TReportInformation& Item(TContourType AContourType, TScaleGroup AGroup = TScaleGroup::sgStress) {
    // The first argument grows with the catalogue, so two items added in one test get different
    // numbers, for instance 1005 and 1006 when five items are already there.
    return *Catalogue()->Add(test::MakeImageItem(1000 + Catalogue()->Count(), "Item", {AContourType}, false, AGroup));
  }
  // A plate and a geogrid material (numbers 1 of their classes) in the model's material list.
  void AddStrengths(bool AElastic, double ANp, double AMp) {
    const auto& classes = test::FakeMaterialClasses();
    // The toggle USE_LEGACY_MATERIALS decides in some tests which material system is in use, so
    // both kinds of list are tried. A dynamic_cast of a null pointer or of another type gives
    // null, and that branch is then skipped.
    if (auto* list = dynamic_cast<TOwningMaterialList*>(Model().MaterialList()))
      for (const ClassInfo* c : {&classes.MatPlate2D, &classes.MatGeoGrid}) {
        auto material = std::make_unique<test::TFakeMaterial>("Structure", 0x102030, c);
        // The two systems encode the same choice differently: here 0 means elastic and 1 not,
        // while MaterialType below takes 1 for elastic and 2 otherwise.
        material->Set("ppElasticity", AElastic ? 0 : 1);
        material->Set("ppNp", ANp);
        // The geogrid material gets the plastic moment too, so a geogrid's moment capacity of 0
        // cannot come from a missing property.
        material->Set("ppMp", AMp);
        list->Add(std::move(material));
      }
    if (auto* list = dynamic_cast<TOwningMaterialXList*>(Model().MaterialXList()))
      for (const ClassInfo* c : {&classes.PlateMaterialX, &classes.GeogridMaterialX}) {
        auto material = std::make_unique<test::TFakeMaterialX>("Structure", 0x102030, c);
        material->Set("MaterialType", AElastic ? 1 : 2);
        material->Set("Np1", ANp);
        material->Set("MP", AMp);
        list->Add(std::move(material));
      }
  }
  // Keeps the order in which the records were drawn. The tests rely on it when they take the first
  // line as the positive side of the first segment and the second as its negative side.
  std::vector<TPlotRecLine*> Dashed() {
    std::vector<TPlotRecLine*> lines;
    for (TPlotRecLine* line : Records<TPlotRecLine>(kGeo))
      if (line->LineStyle() == TPenStyle::psDash) lines.push_back(line);
    return lines;
  }
};

// Only the middle node of the interface gets the peak and the others stay at 0.5, so a single node
// decides whether lines appear. The interface has three nodes and two segments, and a line on both
// sides of each makes four.
TEST(StructureScene2DOverlays, ARelativeShearStressGetsCapacityLinesAtOneOnceANodePasses085) {
  Strip scene({esInterface});
  const TNode middle = scene.Structure(kInterface1).Nodes().Items(1);
  double peak = 0;
  // The callback holds peak by reference, so a new value in the loop takes effect at the next
  // Build without installing the callback again.
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
    return ANode == middle ? peak : 0.5;
  };
  scene.ShowStructures({kInterface1});
  TReportInformation& relative = scene.Item(ctInterfaceRelativeShearStress);
  struct TCase {
    double Peak;
    TPlotType PlotType;
    std::size_t Lines;
  };
  // Exactly 0.85 gives no lines, so the limit itself does not count as passed. The case -0.9 shows
  // that the magnitude is compared, and ptNone that the lines do not need a diagram. An envelope
  // gets none even at 0.9.
  for (const TCase c : {TCase{0.85, ptDistribution, 0}, TCase{0.9, ptDistribution, 4}, TCase{-0.9, ptNone, 4},
                        TCase{0.9, ptDistributionEnvelope, 0}}) {
    SCOPED_TRACE(c.Peak);
    peak = c.Peak;
    scene.Show(relative, c.PlotType);
    scene.Build();
    const std::vector<TPlotRecLine*> lines = scene.Dashed();
    ASSERT_EQ(lines.size(), c.Lines);
    if (c.Lines == 0) continue;
    // At ±1 along the diagram direction, both sides of each segment, black and thin.
    TStructure& interface = scene.Structure(kInterface1);
    const TNode first = interface.FirstNode();
    // Read after Build, so that the conversion uses the scale the lines were drawn with. The lines
    // stand at the capacity 1, not at the peak 0.9.
    const double one = scene.Display().ScaleUsingStorageMeshDistance(1.0);
    const TQvxPointRec drawn = scene.Scene().GetDrawnNodePosition(&interface, first, true);
    const TQvxPointRec d = scene.Scene().GetDiagramDirection(interface, first);
    EXPECT_TRUE(Near(lines[0]->StartPoint(), drawn + one * d));
    EXPECT_TRUE(Near(lines[1]->StartPoint(), drawn - one * d));
    EXPECT_TRUE(Near(lines[0]->EndPoint(), scene.Scene().GetDrawnNodePosition(&interface, middle, true) + one * d));
    for (const TPlotRecLine* line : lines) {
      EXPECT_EQ(line->Color(), 0);
      EXPECT_EQ(line->LineWidth(), 0.0);
    }
  }
}

// The stress of 50 is far beyond 0.85 × 10 = 8.5, and beyond 0.85 for the relative stress, so
// missing lines can only come from the contour type or the kind of view, not from a low value.
TEST(StructureScene2DOverlays, OnlyTheShearStressesOfTheTableTakeCapacityLines) {
  Strip scene({esDiscontinuity2D});
  // Shear stresses 50 against a strength of 10.
  scene.Results().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode&) {
    return AType == ctDiscontinuityTauMax ? 10.0 : 50.0;
  };
  scene.ShowStructures({kDiscontinuity});
  TStructure& discontinuity = scene.Structure(kDiscontinuity);
  struct TCase {
    TContourType ContourType;
    bool Lines;
  };
  // The second shear stress has a capacity of 10 like the first and still draws nothing, so a
  // capacity above zero does not by itself mean lines. The relative stress is measured against 1,
  // whatever the strength.
  for (const TCase c : {TCase{ctDiscontinuityShearStress, true}, TCase{ctDiscontinuityShearStress2, false},
                        TCase{ctDiscontinuityRelativeShearStress, true}}) {
    SCOPED_TRACE(static_cast<int>(c.ContourType));
    scene.Show(scene.Item(c.ContourType), ptDistribution);
    scene.Build();
    EXPECT_EQ(scene.Scene().HasCapacityLines(), c.Lines);
    EXPECT_EQ(scene.Dashed().size(), c.Lines ? 4u : 0u);
    EXPECT_DOUBLE_EQ(scene.Scene().GetCapacity(&discontinuity, discontinuity.FirstNode()),
                     c.ContourType == ctDiscontinuityRelativeShearStress ? 1.0 : 10.0);
  }
  // A plate view shows none for a shear stress, an interface view none for a moment.
  scene.ShowStructures({kPlate1, kDiscontinuity});
  scene.Show(scene.Item(ctDiscontinuityShearStress), ptDistribution);
  EXPECT_FALSE(scene.Scene().HasCapacityLines());
  scene.ShowStructures({kInterface1});
  scene.Show(scene.Item(ct2DM), ptDistribution);
  EXPECT_FALSE(scene.Scene().HasCapacityLines());
}

// Runs the same check for both material systems and three soil models. Only model 1 makes the
// capacity zero, while 0 and 2 pass on the 12.5 the results give as the interface's strength.
TEST(StructureScene2DOverlays, AnInterfaceHasTheNodesStrengthUnlessItsMaterialIsLinearElastic) {
  for (const bool legacy : {false, true}) {
    for (const int soilModel : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << (legacy ? "classic" : "framework") << ", soil model " << soilModel);
      // Made inside the loop and ahead of the scene, so the toggle is in place before the model is
      // set up, and the object is destroyed after the scene, in reverse order of declaration.
      test::ScopedToggles toggles;
      if (legacy) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
      Strip scene({esInterface});
      scene.Results().StructureNodeValue = [](TContourType AType, const TStructure*, const TNode&) {
        return AType == ctInterfaceTauMax ? 12.5 : 1.0;
      };
      // Interface 2 takes the second soil material ("Clay").
      TStructure& interface = scene.Structure(kInterface2);
      // Soil materials have negative numbers counted from 1, while the lists count from 0: number
      // -2 is the entry at index 1 that is changed below.
      interface.SetMaterialID(-2);
      if (auto* list = dynamic_cast<TOwningMaterialList*>(scene.Model().MaterialList()))
        static_cast<test::TFakeMaterial*>(list->GetMaterial(1))->Set("ppSoilModel", soilModel);
      if (auto* list = dynamic_cast<TOwningMaterialXList*>(scene.Model().MaterialXList()))
        static_cast<test::TFakeMaterialX*>(list->GetMaterialX(1))->Set("SoilModel", soilModel);
      scene.ShowStructures({kInterface2});
      scene.Show(scene.Item(ctInterfaceShearStress), ptDistribution);
      EXPECT_DOUBLE_EQ(scene.Scene().GetInterfaceCapacity(&interface, interface.FirstNode()),
                       soilModel == 1 ? 0.0 : 12.5);
      // A plate has no interface capacity.
      EXPECT_DOUBLE_EQ(scene.Scene().GetInterfaceCapacity(&scene.Structure(kPlate1), interface.FirstNode()), 0.0);
    }
  }
}

// The axial capacity is Np × (1 - |M| / Mp) and the moment capacity Mp × (1 - |N| / Np), neither
// below zero. With Np 100, Mp 50, N 40 and M -25 this gives 100 × 0.5 = 50 and 50 × 0.6 = 30. A
// geogrid keeps its full Np, since no moment reduces it.
TEST(StructureScene2DOverlays, APlatesCapacitiesFollowTheLinearInteractionOfForceAndMoment) {
  struct TCase {
    const char* Name;
    bool Elastic;
    double Np, Mp;
    double N, M;  // NaN: not readable
    // Expected values: Axial and Moment for plate 1, Grid for the axial capacity of the geogrid
    // made of the same strengths.
    double Axial, Moment, Grid;
  };
  const double none = std::nan("");
  for (const bool legacy : {false, true}) {
    // A zero strength must not be divided by: with Mp 0 the axial capacity stays at 100, with Np 0
    // the moment capacity stays at 50. The unreadable values are not treated alike. Without a
    // moment the axial capacity is 0, without a force the moment capacity remains the full 50.
    for (const TCase& c : {TCase{"both reduce", false, 100, 50, 40, -25, 50, 30, 100},
                           TCase{"never below zero", false, 100, 50, 250, 75, 0, 0, 100},
                           TCase{"elastic", true, 100, 50, 40, 25, 0, 0, 0},
                           TCase{"no plastic moment", false, 100, 0, 40, 25, 100, 0, 100},
                           TCase{"no plastic force", false, 0, 50, 40, 25, 0, 50, 0},
                           TCase{"moment not readable", false, 100, 50, 40, none, 0, 30, 100},
                           TCase{"force not readable", false, 100, 50, none, 25, 50, 50, 100}}) {
      SCOPED_TRACE(testing::Message() << (legacy ? "classic, " : "framework, ") << c.Name);
      test::ScopedToggles toggles;
      if (legacy) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
      // A fresh scene for each case, because AddStrengths appends to the material lists and the
      // end of the loop body changes the plate's material number.
      Strip scene;
      scene.AddStrengths(c.Elastic, c.Np, c.Mp);
      scene.Results().StructureNodeValue = [&](TContourType AType, const TStructure*, const TNode&) {
        return AType == ct2DM ? c.M : AType == ct2DNx ? c.N : 0.0;
      };
      TStructure& plate = scene.Structure(kPlate1);
      TStructure& grid = scene.Structure(kGeoGrid);
      // Guards the place of the geogrid in the list, without which the expectations below could be
      // checked on another structure.
      ASSERT_EQ(grid.StructureType(), fsGeoGrid2D);
      const TNode node = plate.FirstNode();
      EXPECT_DOUBLE_EQ(scene.Scene().GetAxialForceCapacity(&plate, node), c.Axial);
      EXPECT_DOUBLE_EQ(scene.Scene().GetBendingMomentCapacity(&plate, node), c.Moment);
      EXPECT_DOUBLE_EQ(scene.Scene().GetAxialForceCapacity(&grid, grid.FirstNode()), c.Grid);
      EXPECT_DOUBLE_EQ(scene.Scene().GetBendingMomentCapacity(&grid, grid.FirstNode()), 0);
      // A material number without material.
      plate.SetMaterialID(7);
      EXPECT_DOUBLE_EQ(scene.Scene().GetAxialForceCapacity(&plate, node), 0);
      EXPECT_DOUBLE_EQ(scene.Scene().GetBendingMomentCapacity(&plate, node), 0);
    }
  }
}

TEST(StructureScene2DOverlays, APlatesMomentNearItsCapacityDrawsLinesAtThatCapacity) {
  Strip scene;
  scene.AddStrengths(false, 100, 50);
  // N = 50 leaves half of Mp = 50; M = 24 at the plate's first node passes 0.85 × 25.
  const TNode first = scene.Structure(kPlate1).FirstNode();
  // The force is 50 on both plates, so both have the same reduced capacity 50 × (1 - 50 / 100) =
  // 25 and the limit 21.25. Only the moment differs: 24 at one node of plate 1 and 1 elsewhere.
  scene.Results().StructureNodeValue = [&](TContourType AType, const TStructure*, const TNode& ANode) {
    if (AType == ct2DNx) return 50.0;
    return ANode == first ? 24.0 : 1.0;
  };
  scene.ShowStructures({kPlate1, kPlate2});
  scene.Show(scene.Item(ct2DM, TScaleGroup::sgStructuralForcesBendingMoment), ptDistribution);
  scene.Build();
  const std::vector<TPlotRecLine*> lines = scene.Dashed();
  // Plate 1's two segments on both sides; plate 2 stays below its capacity.
  ASSERT_EQ(lines.size(), 4u);
  TStructure& plate = scene.Structure(kPlate1);
  // The lines lie at the reduced capacity 25, neither at the moment 24 nor at the full Mp of 50.
  const double capacity = scene.Display().ScaleUsingStorageMeshDistance(25.0);
  EXPECT_TRUE(Near(lines[0]->StartPoint(), first.Coord() + capacity * plate.LocalCoords().Axis2));
}

// Both rows are shown, but they share a chain and there is one foot entry, so one arrow with one
// text is expected instead of two. The other cases each change one condition and must leave both
// out.
TEST(StructureScene2DOverlays, TwoPileRowsOfOneChainGetOneFootForceAtTheChainsFoot) {
  struct TCase {
    const char* Name;
    TModelComponentSet Types;
    bool ForceShown;
    double Force;
    bool FootInModel;
    std::size_t Arrows;
  };
  // The force 1e-12 counts as nothing and gets no arrow. A foot node that cannot be found drops
  // the arrow silently instead of failing the fill.
  for (const TCase c : {TCase{"the row's force", {esEmbeddedPileRow}, true, -60, true, 1},
                        TCase{"another result", {esEmbeddedPileRow}, false, -60, true, 0},
                        TCase{"a plate view", {esPlate}, true, -60, true, 0},
                        TCase{"negligible", {esEmbeddedPileRow}, true, 1e-12, true, 0},
                        TCase{"a foot the model does not have", {esEmbeddedPileRow}, true, -60, false, 0}}) {
    SCOPED_TRACE(c.Name);
    Strip scene(c.Types);
    TStructureFootDataList& feet = scene.Results().EmbeddedPileFootDataList();
    ASSERT_EQ(feet.Count(), 1);
    const TNode foot = scene.Model().Nodes().Get(feet.Items(0)->NodeNo());
    if (!c.FootInModel) {
      // The row is taken before Clear, since afterwards there is no entry left to read it from.
      // The replacement names a node number 100 beyond the model's node count.
      TStructure* row = feet.Items(0)->Structure();
      feet.Clear();
      feet.Add(new TStructureFootData(row, scene.Model().Nodes().Count() + 100));
    }
    // Set after the possible replacement, so that the force lands on the entry the scene will
    // read.
    feet.Items(0)->SetFNValue(c.Force);
    scene.ShowStructures({kPileRow1, kPileRow2});
    scene.Show(c.ForceShown ? scene.Item(ct2DEmbeddedStructureNx, TScaleGroup::sgStructuralForcesNormalForce)
                            : scene.Catalogue()->TotalDisplacements(),
               ptNone);
    scene.Build();
    const std::vector<TPlotRecArrow*> arrows = scene.Records<TPlotRecArrow>(kStructures);
    const std::vector<TPlotRecText*> texts = scene.Records<TPlotRecText>(kStructures);
    ASSERT_EQ(arrows.size(), c.Arrows);
    ASSERT_EQ(texts.size(), c.Arrows);
    if (c.Arrows == 0) continue;
    // The row's force is per unit of width times the spacing 2, the arrow along the first row's axis 1.
    const TQvxPointRec start = foot.Coord() - scene.Display().ScaleUsingStorageMeshDistance(-120.0) *
                                                  scene.Structure(kPileRow1).LocalCoords().Axis1;
    EXPECT_TRUE(Near(arrows[0]->EndPoint(), foot.Coord()));
    EXPECT_TRUE(Near(arrows[0]->StartPoint(), start));
    EXPECT_TRUE(Near(texts[0]->Position().AsQvxPointRec(), start));
    EXPECT_EQ(texts[0]->Text(), FloatToFormattedText(-120, 4) + " " +
                                    scene.Model().GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmForce));
  }
}

// Row 2 is listed ahead of row 1 on purpose: the order of the view decides which row stands for
// the chain, not the order in the model. The plate in the view must not produce an entry.
TEST(StructureScene2DOverlays, PileRowsByChainTakeTheFirstEnabledRowOfEachChain) {
  Strip scene({esEmbeddedPileRow});
  TStructure& first = scene.Structure(kPileRow1);
  TStructure& second = scene.Structure(kPileRow2);
  ASSERT_EQ(first.ChainNo(), second.ChainNo());
  scene.ShowStructures({kPlate1, kPileRow2, kPileRow1});
  using TChains = std::map<std::int32_t, TStructure*>;
  // The extra parentheses keep the commas inside the braces from being read as further macro
  // arguments.
  EXPECT_EQ(scene.Scene().GetEmbeddedPileRowsByChain(), (TChains{{first.ChainNo(), &second}}));
  // The view is not set again between the checks, so the enabled state and the chain number must
  // be read at each call and not remembered from ShowStructures.
  second.SetEnabled(false);
  EXPECT_EQ(scene.Scene().GetEmbeddedPileRowsByChain(), (TChains{{first.ChainNo(), &first}}));
  // Chain number 0 is a key like any other. With the rows on different chains, each one gets its
  // own entry.
  first.SetChainNo(0);
  second.SetEnabled(true);
  EXPECT_EQ(scene.Scene().GetEmbeddedPileRowsByChain(), (TChains{{0, &first}, {second.ChainNo(), &second}}));
}

TEST(StructureScene2DOverlays, OnePairOfLocalAxesPerSmallGroupOfEnabledStructures) {
  Strip scene;
  scene.ShowStructures({kPlate1, kPlate2});
  TStructure& plate1 = scene.Structure(kPlate1);
  TStructure& plate2 = scene.Structure(kPlate2);
  TReportInformation& force = scene.Item(ct2DNx, TScaleGroup::sgStructuralForcesNormalForce);
  // Rebuilds the scene and counts the arrows on the structure layer. Two arrows make a pair, and
  // each arrow must have its text.
  auto pairs = [&](const TReportInformation& AItem, bool AFlag) {
    scene.Show(AItem, ptNone);
    scene.Flags(structure_scene_flags::kStructureAxes, AFlag);
    scene.Build();
    const std::size_t arrows = scene.Records<TPlotRecArrow>(kStructures).size();
    EXPECT_EQ(scene.Records<TPlotRecText>(kStructures).size(), arrows);
    return arrows / 2;
  };
  // Structures outside every small group count as one group.
  EXPECT_EQ(pairs(force, true), 1u);
  // The test owns the groups and the plates only get plain pointers to them, so the groups must
  // live as long as the plates refer to them.
  const auto first = std::make_unique<TStructureGroup>(&plate1);
  const auto second = std::make_unique<TStructureGroup>(&plate2);
  plate1.SetSmallGroup(first.get());
  plate2.SetSmallGroup(second.get());
  EXPECT_EQ(pairs(force, true), 2u);
  plate2.SetSmallGroup(first.get());
  EXPECT_EQ(pairs(force, true), 1u);
  // Plate 2 still represents the group, so the pair remains. It goes only when the last enabled
  // member is disabled.
  plate1.SetEnabled(false);
  EXPECT_EQ(pairs(force, true), 1u);
  plate2.SetEnabled(false);
  EXPECT_EQ(pairs(force, true), 0u);
  plate1.SetEnabled(true);
  EXPECT_EQ(pairs(force, false), 0u);
  // The flag alone is not enough: with the total displacements as the item no axes are drawn.
  EXPECT_EQ(pairs(scene.Catalogue()->TotalDisplacements(), true), 0u);
  // Along axes 1 and 2 from a base lifted off the plate along axis 2.
  pairs(force, true);
  const std::vector<TPlotRecArrow*> arrows = scene.Records<TPlotRecArrow>(kStructures);
  const std::vector<TPlotRecText*> texts = scene.Records<TPlotRecText>(kStructures);
  ASSERT_EQ(arrows.size(), 2u);
  const TStructureCoordSystem& axes = plate1.LocalCoords();
  // The arrow length is 2% of the mesh diagonal times the scale factor of the local axes. With a
  // diagonal of 10 and a factor of 1, x is 0.2, the base lies 0.02 off the plate and the texts
  // stand 0.22 from the base.
  const double x =
      scene.Model().MeshDiag() * 0.02 * scene.Display().ScaleFactors().GetScaleFactor(TScaleGroup::sgLocalAxes);
  const TQvxPointRec base = axes.Location + (0.1 * x) * axes.Axis2;
  EXPECT_TRUE(Near(arrows[0]->StartPoint(), base));
  EXPECT_TRUE(Near(arrows[0]->EndPoint(), base + x * axes.Axis1));
  EXPECT_TRUE(Near(arrows[1]->EndPoint(), base + x * axes.Axis2));
  EXPECT_EQ(texts[0]->Text(), "1");
  EXPECT_TRUE(Near(texts[0]->Position().AsQvxPointRec(), base + (1.1 * x) * axes.Axis1));
  EXPECT_EQ(texts[1]->Text(), "2");
  // The groups are declared after the scene and are destroyed before it, so the plates must let go
  // of them first or they would be left with dangling pointers.
  for (TStructure* plate : {&plate1, &plate2}) plate->SetSmallGroup(nullptr);
}

TEST(StructureScene2DOverlays, ANodeInAllThreeFixityListsShowsThreeSymbolsAtOnePoint) {
  Strip scene;
  const TNode node = scene.Structure(kPlate1).Nodes().Items(1);
  scene.Model().FixationsX().Add(node.ID());
  scene.Model().FixationsY().Add(node.ID());
  scene.Model().RotFix().Add(node.ID());
  // A node of a disabled or not shown structure gets none.
  scene.Model().FixationsX().Add(scene.Structure(kPlate2).FirstNode().ID());
  scene.Model().FixationsY().Add(scene.Structure(kInterface1).LastNode().ID());
  // Interface 1 is in the view but disabled, plate 2 is enabled but not in the view. Together they
  // cover both reasons for leaving a fixity out.
  scene.Structure(kInterface1).SetEnabled(false);
  scene.ShowStructures({kPlate1, kInterface1});
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptNone);
    scene.Flags(structure_scene_flags::kFixities, on);
    scene.Build();
    const std::vector<TPlotRecSymbol*> symbols = scene.Records<TPlotRecSymbol>(kGeo);
    ASSERT_EQ(symbols.size(), on ? 3u : 0u);
    // A multiset, because the X and Y symbols share a class name that a set would count once.
    // Three class names and two fixity types make the five expected entries.
    std::multiset<std::string> kinds;
    for (const TPlotRecSymbol* symbol : symbols) {
      EXPECT_TRUE(Near(symbol->Position().AsQvxPointRec(), node.Coord()));
      kinds.insert(symbol->ClassName());
      if (const auto* fixity = dynamic_cast<const TPlotRecSymbolFixation*>(symbol))
        kinds.insert(std::string(EnumName(fixity->FixityType())));
    }
    if (on) {
      EXPECT_EQ(kinds, (std::multiset<std::string>{"TPlotRecSymbolFixation", "TPlotRecSymbolFixation",
                                                   "TPlotRecSymbolRotationFixation", "ftX", "ftY"}));
    }
  }
}

TEST(StructureScene2DOverlays, NodeSymbolsOfEnabledStructuresWithBothSidesOfADiscontinuityInDisplacementPlots) {
  Strip scene;
  scene.Structure(kPlate2).SetEnabled(false);
  scene.ShowStructures({kDiscontinuity, kPlate2});
  struct TCase {
    bool Displacements;
    std::int32_t Nodes;
  };
  // The discontinuity has three nodes on each side. A displacement plot shows both sides and so 6
  // symbols, another result one side and 3. The disabled plate 2 adds none in either case.
  for (const TCase c : {TCase{true, 6}, TCase{false, 3}}) {
    SCOPED_TRACE(c.Displacements);
    scene.Show(c.Displacements ? scene.Catalogue()->TotalDisplacements() : scene.Item(ctDiscontinuityShearStress),
               ptNone);
    scene.Build();
    EXPECT_EQ(scene.PlotData().CurrentNodeCollection()->Count(), c.Nodes);
  }
}

TEST(StructureScene2DOverlays, NodeLabelsShowTheReadableValuesOfEnabledStructuresOverPlainPipes) {
  Strip scene;
  const TNode missing = scene.Structure(kPlate1).Nodes().Items(2);
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
    // The third makes a number that does not end, so the expected label text depends on the
    // rounding to 4 digits. The node ID keeps the labels of different nodes apart.
    return ANode == missing ? std::nan("") : 1.0 / 3 + ANode.ID();
  };
  scene.Structure(kPlate2).SetEnabled(false);
  scene.ShowStructures({kPlate1, kPlate2});
  scene.Show(scene.Item(ct2DNx, TScaleGroup::sgStructuralForcesNormalForce), ptNodeLabels);
  scene.Build();
  // Two pipes for each plate: a disabled structure loses its labels but is still drawn.
  EXPECT_EQ(scene.Records<TPlotRecPipe>(kStructures).size(), 4u);
  EXPECT_EQ(scene.Scene().DiagramTris().Count(), 0);
  const TPlotRecNodeCollection& labels = *scene.PlotData().CurrentNodeCollection();
  // Plate 2 is disabled; plate 1's node without a value has none; no plain node symbols.
  ASSERT_EQ(labels.Count(), 2);
  for (std::int32_t i = 0; i < labels.Count(); ++i) {
    const TPlotRecSymbolNode& label = *labels.GetSymbolNode(i);
    EXPECT_TRUE(label.Text());
    EXPECT_EQ(label.Script(), FloatToTextDigits(1.0 / 3 + label.Node().ID(), 4));
  }
}

TEST(StructureScene2DOverlays, PlasticPointsAreThoseOfTheShownInterfacesAndDiscontinuities) {
  Strip scene;
  scene.Model().SetCallType(TCallType::cltCalculationResults);
  TReportInformation& plastic = scene.Item(ctPlasticPoint, TScaleGroup::sgUndefined);
  // The item lists the same flag 40 that each case switches on after Show.
  plastic.FEnabledGeometryFlags = {40};
  // Every point is a Mohr-Coulomb point.
  scene.Results().StressPointScalar = [](TContourType, const TStressPoint*) { return 1.0; };
  struct TCase {
    std::initializer_list<std::int32_t> Shown;
    std::size_t Points;
  };
  // Interface 1 has 3 stress points and the discontinuity adds 3 more. Plate 1 in the second case
  // and both plates in the third contribute none.
  for (const TCase& c :
       {TCase{{kInterface1}, 3}, TCase{{kInterface1, kDiscontinuity, kPlate1}, 6}, TCase{{kPlate1, kPlate2}, 0}}) {
    SCOPED_TRACE(c.Points);
    scene.ShowStructures(c.Shown);
    scene.Show(plastic, ptNone);
    scene.Flags(40, true);
    scene.Build();
    EXPECT_EQ(scene.Records<TPlotRecSymbolStressPoint>(TPlotRecLayer::layerAboveStructures).size(), c.Points);
  }
}

}  // namespace structure_scene_2d_overlays_test
}  // namespace qvx
