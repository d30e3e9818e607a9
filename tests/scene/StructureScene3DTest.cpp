// The 3D structure scene builder: the shown structures, the scene fill and
// its dispatch, the node positions, the legend range and the plotted values,
// on the box with its plates, beam and embedded beam and on the two tetrahedra
// with their plate, interfaces and discontinuity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/QvxIntegerList.h"
#include "model/CalcInfo.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace structure_scene_3d_test {

using enum TPlotType;
using enum TStructureType;
using enum TModelComponentType;
using enum TContourType;

// A range without values keeps the minimum at the largest double and the maximum at its negative.
// The first value met replaces both, and a minimum above the maximum tells that there was none.
constexpr double kLargest = std::numeric_limits<double>::max();

// Much tighter than the smallest shift used in these tests, so a shift left out or applied twice
// cannot pass as rounding.
bool Near(const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Distance(A, B) < 1e-12; }

// The box's list: plates 1 to 2·NX·NY, then beam 1, then embedded beam 1.
TEST(StructureScene3D, ShownStructuresComeByAscendingIDOnceEachAndOnlyFromWithinTheList) {
  test::StructureSceneSetting scene(test::BoxWithStructures({2, 1, 1}), {esPlate});
  TDataModel& model = scene.Model();
  const std::int32_t count = model.StructureList().Count();
  ASSERT_EQ(count, 6);
  // The count is 6, so places 6 and 13 lie past the end and are dropped, and the second 3 is
  // ignored. Places 3, 5 and 1 remain: plate 4, embedded beam 1 and plate 2, which by ID come as
  // 1, 2, 4.
  scene.ShowStructures({3, 5, 1, 3, count, count + 7});
  const std::vector<TStructure*> expected = {&scene.First(fsEmbeddedPile), &scene.Structure(1), &scene.Structure(3)};
  EXPECT_EQ(scene.Scene().Structures(), expected);
  EXPECT_EQ(scene.Scene().GetFirstStructure(), &scene.First(fsEmbeddedPile));
  for (TStructure* structure : scene.Scene().Structures()) {
    ASSERT_NE(scene.Scene().GetDummyElementSide(structure), nullptr);
    EXPECT_EQ(scene.Scene().GetDummyElementSide(structure)->Structure(), structure);
  }
  // Equal IDs of two types come in one order whatever the order of the places.
  scene.ShowStructures({4, 0});
  const std::vector<TStructure*> oneWay = scene.Scene().Structures();
  scene.ShowStructures({0, 4});
  EXPECT_EQ(scene.Scene().Structures(), oneWay);
  // A negative place is the list's index error; the shown structures stay.
  TQvxIntegerList negative;
  // Place 2 is valid and stands before the negative one. If the scene took structures over one by
  // one, the view would have changed by the time the error is thrown.
  negative.AddArray({2, -1});
  EXPECT_THROW(scene.Scene().CreateElementsFromStructureIndices(negative), EArgumentOutOfRangeException);
  EXPECT_EQ(scene.Scene().Structures(), oneWay);
}

TEST(StructureScene3D, AProjectSwitchForgetsTheStructuresOfTheOldModel) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.ShowAll({fsPlate});
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  ASSERT_FALSE(scene.Scene().Structures().empty());
  test::FakeVisualizationProject other;
  // The structure pointers belong to the old model, so the scene has to drop them with the switch;
  // the build that follows would otherwise draw from a model that is no longer its own.
  scene.Scene().SwitchProject(&other);
  EXPECT_TRUE(scene.Scene().Structures().empty());
  EXPECT_EQ(scene.Scene().GetFirstStructure(), nullptr);
  scene.Build();
  EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), 0);
  // Chosen again, they are the new model's.
  TQvxIntegerList first;
  first.Add(0);
  scene.Scene().CreateElementsFromStructureIndices(first);
  ASSERT_EQ(scene.Scene().Structures().size(), 1u);
  // Compares with the list of the other project, since place 0 exists in both models and a count
  // alone would not tell them apart.
  EXPECT_EQ(scene.Scene().GetFirstStructure(), other.GetDataModel()->StructureList().Items(0));
}

TEST(StructureScene3D, WithoutStructuresTheFillDrawsTheOverlaysAndHandsOnTheEmptyRange) {
  // Nothing is shown after the setup, so the scene has a component kind but no structures.
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esInterface});
  scene.Display().FlagManager().AddViewFlag(TViewFlag::vfAxes);
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
  scene.Build();
  EXPECT_EQ(scene.Scene().GetFirstStructure(), nullptr);
  EXPECT_FALSE(scene.Scene().ShowsStructureWithConnectivityOffset());
  // With no structures there is none that is enabled, so an empty view counts as all disabled.
  EXPECT_TRUE(scene.Scene().AllDisabled());
  const TDisplayManager& display = scene.Display();
  EXPECT_EQ(display.MinDisplayedValue(), kLargest);
  EXPECT_EQ(display.MaxDisplayedValue(), -kLargest);
  EXPECT_EQ(display.MeshPointNumberMinValue(), -1);
  EXPECT_EQ(display.MeshPointNumberMaxValue(), -1);
  EXPECT_EQ(display.ElementNumberMinValue(), -1);
  EXPECT_EQ(display.ElementNumberMaxValue(), -1);
  // The plane path ran over nothing; the model axes are there.
  EXPECT_EQ(scene.Scene().StructureTris(fsPlate)->Count(), 0);
  // The single element is the axes switched on above, which shows that the overlays do not depend
  // on there being structures.
  EXPECT_EQ(scene.PlotData().GetPlotElementList(TPlotRecLayer::layerTopMost).Count(), 1);
  std::vector<double> values;
  scene.Scene().GetValues(values);
  EXPECT_TRUE(values.empty());
}

TEST(StructureScene3D, AllDisabledStructuresGiveNoRangeNoValuesAndNoMarkers) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    return ANode.Coord().X;
  };
  for (TStructure* plate : scene.Model().GetStructureTypeList(fsPlate)) plate->SetEnabled(false);
  scene.ShowAll({fsPlate});
  scene.Show(scene.Catalogue()->TotalDisplacements(), ptDeformationsPlane);
  scene.Build();
  // The plates are still in the view here; it is their disabled state that leaves the range and
  // the values empty, although the node values themselves are valid.
  EXPECT_TRUE(scene.Scene().AllDisabled());
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), -kLargest);
  EXPECT_TRUE(scene.Records<TPlotRecText>(TPlotRecLayer::layerStructures).empty());
  std::vector<double> values;
  scene.Scene().GetValues(values);
  EXPECT_TRUE(values.empty());
  // One enabled plate is enough for a range.
  scene.First(fsPlate).SetEnabled(true);
  scene.ShowAll({fsPlate});
  scene.Build();
  EXPECT_FALSE(scene.Scene().AllDisabled());
  // The enabled plate is a triangle over half of the unit cell and touches both x = 0 and x = 1,
  // so it alone gives the full range while the other plate stays disabled.
  EXPECT_EQ(scene.Display().MinDisplayedValue(), 0);
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), 1);
}

TEST(StructureScene3D, AllDisabledStructuresDrawNoMarkersOfARangeSetElsewhere) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esBeam});
  TStructure& beam = scene.First(fsBeam);
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    // The beam runs from z = 1 at its first node to z = 0 at its last, so the values go from 0.5
    // to -0.5, in line with the range set below.
    return ANode.Coord().Z - 0.5;
  };
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    beam.SetEnabled(enabled);
    scene.ShowAll({fsBeam});
    // A plastic-point plot leaves the range as the view holds it.
    scene.Show(scene.Catalogue()->StructureForce(), ptPlasticPoints);
    // Set after the plot is chosen and before the build, so the build meets a valid range that it
    // did not work out itself. The minimum belongs to the last node and the maximum to the first.
    scene.Display().SetMinMaxValues(-0.5, 0.5, beam.LastNode().ID(), beam.FirstNode().ID(), beam.ID(), beam.ID(),
                                    TMeshPointType::mptNode, TMeshPointType::mptNode);
    scene.Build();
    EXPECT_EQ(scene.Scene().AllDisabled(), !enabled);
    // An enabled beam gets one marker for the minimum and one for the maximum. Disabled it gets
    // none, although the range still names its nodes.
    EXPECT_EQ(scene.Records<TPlotRecText>(TPlotRecLayer::layerStructures).size(), enabled ? 2u : 0u);
  }
}

TEST(StructureScene3D, AnInterfaceViewDrawsEveryNodeWithTheOffsetAndStressTipsAgainstAxis3) {
  struct TCase {
    TModelComponentType Kind;
    TStructureType Type;
    bool Offset;
    double TipSign;
  };
  // An interface has the offset and its tips against axis 3; a plate in the same model has
  // neither, which makes it the counter-check.
  for (const TCase c : {TCase{esInterface, fsInterface, true, -1}, TCase{esPlate, fsPlate, false, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    test::StructureSceneSetting scene(test::TwoTetrahedraWithStructures(), {c.Kind});
    const TQvxPointRec offset{0.1, 0.2, 0.3};
    scene.Results().Vector = offset;
    scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode&) { return 2.0; };
    scene.ShowAll({c.Type});
    scene.Show(scene.Catalogue()->Stress(), ptDistributionPlane);
    scene.Build();
    EXPECT_EQ(scene.Scene().ShowsStructureWithConnectivityOffset(), c.Offset);
    // The plate round has the same result vector but expects no shift, so an offset applied to the
    // wrong kind of structure would show.
    const TQvxPointRec shift = c.Offset ? scene.Display().ScaleConnectivityVector(offset) : TQvxPointRec{0, 0, 0};
    // Makes sure that the scaling has not reduced the interface's offset to nothing, as the
    // positions would then agree with or without it.
    EXPECT_EQ(shift.Length() > 0, c.Offset);
    const TPlotRecNodeCollection* nodes = scene.PlotData().CurrentNodeCollection();
    ASSERT_NE(nodes, nullptr);
    ASSERT_GT(nodes->Count(), 0);
    for (std::int32_t i = 0; i < nodes->Count(); ++i) {
      const TPlotRecSymbolNode& symbol = *nodes->GetSymbolNode(i);
      EXPECT_TRUE(Near(symbol.Position().AsQvxPointRec(), symbol.Node().Coord() + shift));
    }
    TStructure& structure = scene.First(c.Type);
    const TNode node = structure.Nodes().Items(0);
    const TQvxPointRec drawn = scene.Scene().GetDrawnNodePosition(&structure, node, c.Offset);
    // The value is 2 at all nodes, so the tip lies at the scaled length of 2 along axis 3, turned
    // round for the interface. The vector starts at the drawn node and not at the mesh node, so
    // the offset and the diagram add up.
    const TQvxPointRec along =
        (c.TipSign * scene.Display().ScaleUsingStorageMeshDistance(2.0)) * structure.LocalCoords().Axis3;
    ASSERT_GT(along.Length(), 0);
    EXPECT_TRUE(Near(scene.Scene().GetDiagramTipPosition(&structure, node, c.Offset), drawn + along));
    // Asking for the stress by its contour type has to lead to the same point as the diagram of
    // the chosen plot.
    EXPECT_TRUE(Near(scene.Scene().GetPlateOffsetPosition(&structure, node, ctSigxxE, c.Offset), drawn + along));
  }
}

TEST(StructureScene3D, DrawnPositionsFollowTheDeformedOrUpdatedMeshAndStayWithoutAResult) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  TStructure& plate = scene.First(fsPlate);
  const TNode node = plate.Nodes().Items(0);
  const TQvxPointRec u{0.01, 0, -0.02};
  // The updated place is a whole unit higher and is set for all cases, so a position that takes it
  // when it should not is off by far more than the tolerance.
  node.SetUpdatedCoord(node.Coord() + TQvxPointRec{0, 0, 1});
  struct TCase {
    const char* Name;
    bool Deformed;
    bool Updated;
    TQvxPointRec Vector;
    bool Hidden;
  };
  const double nan = std::nan("");
  for (const TCase c :
       {TCase{"deformed", true, false, u, false}, TCase{"updated mesh", false, true, u, false},
        TCase{"deformed, hidden", true, false, u, true}, TCase{"deformed, no number", true, false, {nan, 0, 0}, false},
        TCase{"deformed over updated", true, true, u, false}}) {
    SCOPED_TRACE(c.Name);
    // Written in each round because the model is shared by the cases.
    scene.Model().CalcInfo()->SetUpdatedMesh(c.Updated);
    scene.Results().Vector = c.Vector;
    scene.Results().Hidden = c.Hidden;
    scene.ShowAll({fsPlate});
    scene.Show(c.Deformed ? scene.Catalogue()->DeformedMesh() : scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Display().AllowScaledDeformedMesh(true);
    scene.Build();
    // Starts from the original coordinate even when the mesh is updated as well: in the last case
    // the deformation is added to the original place, not to the updated one. A hidden result or
    // one that is no number leaves the node where it is.
    TQvxPointRec expected = node.Coord();
    // Looking at X is enough, as the one case with a NaN has it there.
    if (c.Deformed && !c.Hidden && std::isfinite(c.Vector.X)) {
      // A scaled displacement of zero would make the deformed and the undeformed place the same
      // and the case empty.
      ASSERT_GT(scene.Display().ScaleDeformationUsingStorageMeshDistance(c.Vector).Length(), 0);
      expected = expected + scene.Display().ScaleDeformationUsingStorageMeshDistance(c.Vector);
    } else if (!c.Deformed && c.Updated) expected = node.GetUpdatedCoord();
    EXPECT_TRUE(Near(scene.Scene().GetDrawnNodePosition(&plate, node, false), expected));
  }
}

TEST(StructureScene3D, DiagramDirectionsByContourTypeAndStructureType) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esBeam});
  struct TCase {
    TContourType Type;
    TStructureType Structure;
    double A2, A3;
  };
  // The square root of 0.5, about 0.707, for both axes gives a direction of length 1 halfway
  // between them, since 0.5 + 0.5 = 1.
  const double half = std::sqrt(0.5);
  // The same moment M3 is drawn against axis 2 on a beam and an embedded beam but along it on a
  // plate, so the contour type alone does not settle the direction.
  for (const TCase c : {TCase{ctLinearStructureTskin, fsBeam, half, half},
                        TCase{ctEmbeddedStructureT1, fsBeam, half, half}, TCase{ctLinearStructureQ12, fsBeam, 1, 0},
                        TCase{ctEmbeddedStructureT2, fsBeam, 1, 0}, TCase{ctLinearStructureM3, fsBeam, -1, 0},
                        TCase{ctLinearStructureM3, fsEmbeddedPile, -1, 0}, TCase{ctLinearStructureM3, fsPlate, 1, 0},
                        TCase{ctLinearStructureM2, fsBeam, 0, 1}, TCase{ctSigxxE, fsBeam, 0, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    scene.Show(*scene.Catalogue()->Add(test::MakeImageItem(900 + static_cast<int>(c.Type), "Diagram", {c.Type}, false,
                                                           TScaleGroup::sgStructuralForcesNormalForce)),
               ptDistribution);
    // The structure asked about need not be one of the view: the direction comes from the chosen
    // item and the structure handed in.
    const TStructure& structure = scene.First(c.Structure);
    const TStructureCoordSystem& axes = structure.LocalCoords();
    EXPECT_TRUE(Near(scene.Scene().GetDiagramDirection(structure), c.A2 * axes.Axis2 + c.A3 * axes.Axis3));
  }
}

TEST(StructureScene3D, EqualExtremesGoToTheLowerStructureIDThenTheLowerPointWhateverTheOrderMet) {
  // Two plates per top cell. In half cells, plate 1 runs (0, 0), (1, 0), (2, 0),
  // (2, 1), (2, 2), (1, 1), so (1, 1) comes after (2, 1) but has the lower
  // number; plate 2 holds (0, 1), whose number is lower than (2, 1)'s.
  test::StructureSceneSetting scene(test::BoxWithStructures({2, 1, 1}), {esPlate});
  TDataModel& model = scene.Model();
  // Looks for an exact match, which works because the coordinates are multiples of 0.5 and have no
  // rounding. If there is no such node an empty one is returned.
  auto topNode = [&](double X, double Y) {
    for (const TNode& node : model.Nodes())
      if (node.Coord() == TQvxPointRec{X, Y, 1}) return node;
    return TNode{};
  };
  const TNode late = topNode(1, 0.5), early = topNode(0.5, 0.5), second = topNode(0, 0.5), third = topNode(1.5, 0);
  TStructure& plate1 = scene.First(fsPlate);
  // These three checks hold the premises of the cases: plate 1 meets the late node first although
  // its number is the higher one, and the node on plate 2 has a lower number than the late node.
  // If the mesh were numbered differently, the cases could pass without testing the rule.
  ASSERT_LT(plate1.GetLocalNodeIndex(late), plate1.GetLocalNodeIndex(early));
  ASSERT_LT(early.ID(), late.ID());
  ASSERT_LT(second.ID(), late.ID());
  struct TCase {
    const char* Name;
    std::vector<std::pair<TNode, double>> Values;
    std::int32_t Structure;
    TNode Point;
  };
  // In the first case the structure decides before the point: the node on plate 2 has the lower
  // number, yet plate 1 wins. The second value exceeds 10 by only 1e-12 and still counts as equal,
  // while an excess of 1e-6 moves the maximum to plate 2. Within plate 1 the lower node number
  // wins, not the first one met.
  const std::vector<TCase> cases = {{"equal on two plates", {{late, 10}, {second, 10}}, 1, late},
                                    {"equal within the tolerance", {{late, 10}, {second, 10 * (1 + 1e-13)}}, 1, late},
                                    {"beyond the tolerance", {{late, 10}, {second, 10 + 1e-6}}, 2, second},
                                    {"equal in one plate", {{late, 10}, {early, 10}}, 1, early}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    scene.Results().StructureNodeValue = [&](TContourType, const TStructure*, const TNode& ANode) {
      for (const auto& [node, value] : c.Values)
        if (node == ANode) return value;
      // Values that are no numbers never make an extreme.
      if (ANode == third) return std::numeric_limits<double>::infinity();
      return 1.0;
    };
    scene.ShowAll({fsPlate});
    scene.Show(scene.Catalogue()->TotalDisplacements(), ptShadings);
    scene.Build();
    const TDisplayManager& display = scene.Display();
    EXPECT_EQ(display.ElementNumberMaxValue(), c.Structure);
    EXPECT_EQ(display.MeshPointNumberMaxValue(), c.Point.ID());
    // The minimum 1 is met nearly everywhere: plate 1's lowest node.
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    // Most nodes have the value 1, so the tie is settled by the same rule: the lowest structure
    // and then its lowest node number.
    for (const TNode& node : plate1.Nodes()) lowest = std::min(lowest, node.ID());
    EXPECT_EQ(display.ElementNumberMinValue(), 1);
    EXPECT_EQ(display.MeshPointNumberMinValue(), lowest);
  }
}

TEST(StructureScene3D, AnEmbeddedBeamInLinearElasticSoilHasNoSkinFrictionDiagramNorRange) {
  for (const std::int32_t soilModel : {1, 2}) {
    SCOPED_TRACE(soilModel);
    // The last setting is the soil model of the box, with 1 for linear elastic. The box is two
    // cells high, so z runs to 2.
    test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 2}, {false, false, true, soilModel}),
                                      {esEmbeddedPile});
    scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
      return 1 + ANode.Coord().Z;
    };
    scene.ShowAll({fsEmbeddedPile});
    const bool elastic = soilModel == 1;
    TReportInformation& skin = *scene.Catalogue()->Add(test::MakeImageItem(
        910, "Skin friction", {ctLinearStructureTskin}, false, TScaleGroup::sgStructuralForcesNormalForce));
    for (TStructure* pile : scene.Scene().Structures()) {
      EXPECT_EQ(scene.Scene().IsSkippedEmbeddedPile(pile, ctLinearStructureTskin), elastic);
      // The range also leaves out the embedded-structure kinds of those quantities.
      EXPECT_EQ(scene.Scene().IsSkippedEmbeddedPile(pile, ctEmbeddedStructureT2, true), elastic);
      // Without the third argument the embedded-structure kind is not skipped, in elastic soil
      // either; the two calls differ in that argument alone.
      EXPECT_FALSE(scene.Scene().IsSkippedEmbeddedPile(pile, ctEmbeddedStructureT2));
      EXPECT_FALSE(scene.Scene().IsSkippedEmbeddedPile(pile, ctLinearStructureN));
    }
    scene.Show(skin, ptDistribution);
    scene.Build();
    // Comparing with the flag tests both directions at once: no diagram in elastic soil, and a
    // diagram in the other one.
    EXPECT_EQ(scene.Scene().DiagramTris().Count() == 0, elastic);
    EXPECT_EQ(scene.Display().MaxDisplayedValue() == -kLargest, elastic);
    // Its pipes are drawn all the same, and other quantities get their diagram.
    EXPECT_EQ(scene.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).size(), 4u);
    scene.Show(scene.Catalogue()->StructureForce(), ptDistribution);
    scene.Build();
    EXPECT_GT(scene.Scene().DiagramTris().Count(), 0);
    // The value is 1 + z and the box is 2 high, so the top gives 3, whatever the soil.
    EXPECT_EQ(scene.Display().MaxDisplayedValue(), 3);
  }
}

TEST(StructureScene3D, StressPointColoringTakesRangeAndValuesFromStressPoints) {
  test::StructureSceneSetting scene(test::BoxWithStructures({1, 1, 1}), {esPlate});
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode&) { return 1.0; };
  // Stress points give more than 100 and nodes give 1, so the maximum tells which of the two the
  // range was taken from.
  scene.Results().StructureStressPointValue = [](TContourType, const TStructure*, const TStressPoint* APoint) {
    return 100.0 + APoint->ID();
  };
  scene.ShowAll({fsPlate});
  std::int32_t stressPoints = 0, nodes = 0, highest = 0;
  for (TStructure* plate : scene.Scene().Structures()) {
    stressPoints += plate->NrStressPoints();
    // Nodes shared by two plates are counted for both, because the scene hands out its values
    // plate by plate.
    nodes += plate->Nodes().Count();
    for (std::int32_t i = 0; i < plate->NrStressPoints(); ++i)
      highest = std::max(highest, plate->GetStressPoints(i)->ID());
  }
  // Without stress points the expected number of values would be zero and the comparison would
  // prove nothing.
  ASSERT_GT(stressPoints, 0);
  scene.Show(scene.Catalogue()->Stress(), ptStressPointColoring);
  scene.Build();
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), 100.0 + highest);
  std::vector<double> values;
  scene.Scene().GetValues(values);
  EXPECT_EQ(static_cast<std::int32_t>(values.size()), stressPoints);
  scene.Show(scene.Catalogue()->Stress(), ptShadings);
  scene.Build();
  EXPECT_EQ(scene.Display().MaxDisplayedValue(), 1.0);
  // Emptied before the second call, so the count below is that of the shadings alone.
  values.clear();
  scene.Scene().GetValues(values);
  EXPECT_EQ(static_cast<std::int32_t>(values.size()), nodes);
}

}  // namespace structure_scene_3d_test
}  // namespace qvx
