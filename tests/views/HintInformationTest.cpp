// The hint tool's tree, its stress chart and the tool over a box that notes
// what it was asked to show, on the two tetrahedra (3D) and the strip (2D).
#include "ui/views/HintInformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "core/NumberFormat.h"
#include "model/MaterialPoints.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PickingRenderer.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace hint_information_test {

// Marks a contour without a value; the tree leaves out the row for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Contour values by number; others NaN.
THintValueFunction ValuesOf(std::map<int, double> AValues) {
  // The map is captured by value because the returned function outlives this call. The second
  // argument is ignored, so a contour gives the same value whatever index is asked for.
  return [AValues](TContourType AType, std::int32_t) {
    const auto found = AValues.find(static_cast<int>(AType));
    return found == AValues.end() ? kNaN : found->second;
  };
}

TEST(HintTreeTest, ANodeShowsItsNumberAndCoordinatesAndNothingShowsNothing) {
  test::ModelViewSetting box;
  THintSource source;
  source.DataModel = &box.Model();
  source.Hit.ComponentType = hit_component::kNode;
  source.Hit.Node = box.Model().Nodes().Items(1);
  const THintTree tree = BuildHintTree(source);
  EXPECT_EQ(tree.Root, "Node data");
  ASSERT_NE(tree.Find("Node number"), nullptr);
  // The row shows the node's ID, not the list index 1 used to fetch it.
  EXPECT_EQ(tree.Find("Node number")->Value, std::to_string(source.Hit.Node.ID()));
  EXPECT_NE(tree.Find("X"), nullptr);
  EXPECT_NE(tree.Find("Z"), nullptr);
  // No display type: no "Current value" group.
  for (const THintGroup& group : tree.Groups) EXPECT_NE(group.Title, "Current value");

  // A default hit has no component type, so there is nothing to describe and the tree is empty.
  source.Hit = THitData{};
  EXPECT_TRUE(BuildHintTree(source).Empty());
  // A node symbol's hit without its node is nothing either.
  source.Hit.ComponentType = hit_component::kNode;
  EXPECT_TRUE(BuildHintTree(source).Empty());

  // The hit keeps its node component type from above and only the model and the node change, so
  // the missing Z row follows from the model being 2D.
  test::ModelViewSetting strip(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
  source.DataModel = &strip.Model();
  source.Hit.Node = strip.Model().Nodes().Items(0);
  const THintTree flat = BuildHintTree(source);
  EXPECT_NE(flat.Find("Y"), nullptr);
  EXPECT_EQ(flat.Find("Z"), nullptr) << "no Z row in 2D";
}

TEST(HintTreeTest, StressRowsFollowTheMaterialAndNaNValuesGiveNoRow) {
  test::ModelViewSetting box;
  THintSource source;
  source.DataModel = &box.Model();
  source.Hit.ComponentType = hit_component::kStressPoint;
  source.Hit.StressPoint = box.Model().StressPoints().Items(0);
  // 205 and 206 have stresses, 207 is left out and so reads as NaN. With 212 and 213 that makes
  // four rows for the undrained material.
  source.Values = ValuesOf({{212, 5000}, {213, 12}, {205, -100}, {206, -50}});
  TMaterialProperties undrained;
  undrained.IsMaterialUnDrainedC = true;
  source.Material = &undrained;
  const THintTree tree = BuildHintTree(source);
  EXPECT_EQ(tree.Root, "Stress point data");
  EXPECT_NE(tree.Find("E_u#"), nullptr);
  EXPECT_NE(tree.Find("s_u#"), nullptr);
  // Contour 207 has no value: no row for it; three stress rows besides the two.
  const THintGroup* values = nullptr;
  // The pointer refers into the tree's own groups, so it may be used only while that tree lives.
  for (const THintGroup& group : tree.Groups)
    if (group.Title == "Stress point values") values = &group;
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Rows.size(), 4u);

  // A linear elastic material has no Mohr-Coulomb row (213).
  TMaterialProperties elastic;
  // The values are the same as before; only the material differs. 213 is dropped although it has a
  // value, which leaves 212, 205 and 206, and the undrained label E_u# is gone because its flag is
  // not set.
  elastic.IsMaterialElastic = true;
  source.Material = &elastic;
  const THintTree plain = BuildHintTree(source);
  EXPECT_EQ(plain.Find("E_u#"), nullptr);
  for (const THintGroup& group : plain.Groups)
    if (group.Title == "Stress point values") {
      EXPECT_EQ(group.Rows.size(), 3u);
    }
}

TEST(HintChartTest, MohrCirclesRunOverTheThreeCirclesWhateverTheOrder) {
  // The extremes are -100 and -20, so the largest circle has its centre at -60 and a radius of 40.
  // The path starts and ends at (-100, 0) and never goes below the axis: only upper halves are
  // drawn.
  const std::vector<TChartPoint> points = MohrCirclePoints(-20, -100, -50);
  ASSERT_GT(points.size(), 1000u);
  EXPECT_EQ(points.front(), (TChartPoint{-100, 0}));
  EXPECT_NEAR(points.back().first, -100, 1e-9);
  EXPECT_NEAR(points.back().second, 0, 1e-9);
  double top = 0;
  for (const auto& [s, t] : points) {
    EXPECT_GE(s, -100 - 1e-9);
    EXPECT_LE(s, -20 + 1e-9);
    EXPECT_GE(t, -1e-9);
    top = std::max(top, t);
  }
  // The top is found among sampled points, so it can miss the true apex slightly; the tolerance is
  // wider than the one used for the bounds.
  EXPECT_NEAR(top, 40, 1e-3) << "the largest circle's radius";
  // Exact equality holds only if the three stresses are sorted before any point is computed.
  EXPECT_EQ(MohrCirclePoints(-50, -20, -100), points);
  // With equal stresses all radii are zero, and the result must collapse to one point instead of a
  // thousand identical ones.
  EXPECT_EQ(MohrCirclePoints(7, 7, 7).size(), 1u) << "a hydrostatic state is one point";
}

TEST(HintChartTest, FailureLinesAreStraightForMohrCoulombAndCurvedForHoekBrown) {
  // m is sigma1 when |sigma1| >= |2 sigma3 - sigma1|.
  const auto line = MohrCoulombFailureLine(10, 0.5, -100, -20, 1);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0], (TChartPoint{0, 10}));
  EXPECT_DOUBLE_EQ(line[2].first, -100);
  EXPECT_NEAR(line[2].second, 10 + 100 * std::tan(std::asin(0.5)), 1e-9);
  // A strength reduction of 2 halves the slope.
  EXPECT_NEAR(MohrCoulombFailureLine(10, 0.5, -100, -20, 2)[2].second, 10 + 50 * std::tan(std::asin(0.5)), 1e-9);

  // The curve starts on the axis at a positive stress, because the envelope allows some tension,
  // and from there moves left and up without a step back.
  const auto curve = HoekBrownFailureLine(25000, 10, 50, 0, -500, -100);
  ASSERT_GT(curve.size(), 3u);
  EXPECT_GT(curve.front().first, 0);
  EXPECT_EQ(curve.front().second, 0);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    EXPECT_LT(curve[i].first, curve[i - 1].first);
    EXPECT_GT(curve[i].second, curve[i - 1].second);
  }
  // 400 is the difference between the stresses -500 and -100. The last point is the first to reach
  // that height, so the curve covers the circles without running on.
  EXPECT_GE(curve.back().second, 400);
  EXPECT_LT(curve[curve.size() - 2].second, 400);
  // Not a straight line: the slope falls along the envelope.
  const double first = (curve[2].second - curve[1].second) / (curve[1].first - curve[2].first);
  const double last =
      (curve.back().second - curve[curve.size() - 2].second) / (curve[curve.size() - 2].first - curve.back().first);
  EXPECT_GT(first, last * 1.05);
}

TEST(HintChartTest, OnlyResultsWithAMaterialGetAChartAndOnlyEnvelopesGetALine) {
  test::ModelViewSetting box;
  THintSource source;
  source.DataModel = &box.Model();
  // All three principal stresses are present, so in what follows the chart depends on the material
  // and the call type alone.
  source.Values = ValuesOf({{205, -100}, {206, -50}, {207, -20}, {213, 10}});
  EXPECT_FALSE(BuildHintChart(source).Shown) << "no material";
  TMaterialProperties hoekBrown;
  hoekBrown.IsMaterialHoekBrown = true;
  hoekBrown.SoilPropSigCi = 25000;
  hoekBrown.SoilPropMi = 10;
  hoekBrown.SoilPropGSI = 50;
  source.Material = &hoekBrown;
  // The call type lives in the model that the source points to, so it has to be set before the
  // chart is built; 5 is accepted as a results call and 1, below, is not.
  box.Model().SetCallType(static_cast<TCallType>(5));
  const THintChart chart = BuildHintChart(source);
  EXPECT_TRUE(chart.Shown);
  EXPECT_FALSE(chart.Circles.empty());
  // A Mohr-Coulomb line has exactly three points, so more than three shows that the curved
  // envelope was chosen.
  EXPECT_GT(chart.FailureLine.size(), 3u);
  TMaterialProperties elastic;
  elastic.IsMaterialElastic = true;
  source.Material = &elastic;
  const THintChart circles = BuildHintChart(source);
  EXPECT_TRUE(circles.Shown);
  EXPECT_FALSE(circles.Circles.empty());
  EXPECT_TRUE(circles.FailureLine.empty()) << "linear elastic: circles only";
  // The elastic material and the values stay in place, so the call type alone hides the chart
  // here.
  box.Model().SetCallType(static_cast<TCallType>(1));
  EXPECT_FALSE(BuildHintChart(source).Shown) << "not a results call type";
}

// A material-point mesh that knows the points 7 (moved) and 8 (without a material).
class TFakeMaterialPoints final : public THintMaterialPoints_Abstract {
public:
  // Point 8 has a starting position but no current one. On false APosition is left untouched, so a
  // caller must test the result before using it.
  bool StartingPosition(const TMaterialPoint& APoint, TQvxPointRec& APosition) const override {
    if (APoint.FID != 7 && APoint.FID != 8) return false;
    APosition = {1, 2, 3};
    return true;
  }
  bool CurrentPosition(const TMaterialPoint& APoint, TQvxPointRec& APosition) const override {
    if (APoint.FID != 7) return false;
    APosition = {4, 6, 3};
    return true;
  }
  // Returns the address of a member, so the fake must outlive every source that holds the pointer.
  const TMaterialProperties* Material(const TMaterialPoint& APoint) const override {
    return APoint.FID == 7 ? &Clay : nullptr;
  }
  TMaterialProperties Clay;
};

// Gives null when no group has the title. The result points into ATree, so do not pass a temporary
// tree.
const THintGroup* GroupTitled(const THintTree& ATree, const char* ATitle) {
  for (const THintGroup& group : ATree.Groups)
    if (group.Title == ATitle) return &group;
  return nullptr;
}

TEST(HintTreeTest, AMaterialPointShowsBothPositionsItsDisplacementAndItsStresses) {
  TFakeMaterialPoints mesh;
  TMaterialPoint point;
  point.Initialize(7);
  // The same mesh and point serve both passes; the model alone decides whether Z rows appear.
  for (const bool is3D : {true, false}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    test::ModelViewSetting setting =
        is3D ? test::ModelViewSetting()
             : test::ModelViewSetting(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
    THintSource source;
    source.DataModel = &setting.Model();
    source.MaterialPoints = &mesh;
    source.Hit.ComponentType = hit_component::kMaterialPoint;
    source.Hit.MaterialPoint = &point;
    // The current position travels in the hit itself, as it would after picking, and the mesh is
    // asked separately for the starting position.
    ASSERT_TRUE(mesh.CurrentPosition(point, source.Hit.Location));
    // The material is looked up through the mesh from the hit's point, and comparing addresses
    // proves that it is the mesh's own record and not a copy.
    source.Material = HintMaterial(source.Hit, &mesh);
    EXPECT_EQ(source.Material, &mesh.Clay);
    source.Values = ValuesOf({{205, -100}, {206, -50}, {207, -20}});
    const THintTree tree = BuildHintTree(source);
    EXPECT_EQ(tree.Root, "MPM point data");
    ASSERT_NE(tree.Find("MPM point number"), nullptr);
    EXPECT_EQ(tree.Find("MPM point number")->Value, "7");
    ASSERT_NE(tree.Find("X (Original position)"), nullptr);
    ASSERT_NE(tree.Find("Y (Current position)"), nullptr);
    EXPECT_EQ(tree.Find("Z (Current position)") != nullptr, is3D);
    const THintGroup* displacement = GroupTitled(tree, "MPM point displacement");
    ASSERT_NE(displacement, nullptr);
    // X and Y moved by 3 and 4; the length is 5 (Z did not move).
    ASSERT_EQ(displacement->Rows.size(), is3D ? 4u : 3u);
    EXPECT_EQ(displacement->Rows[0].Value, FloatToFormattedText(3, 4));
    EXPECT_EQ(displacement->Rows[1].Value, FloatToFormattedText(4, 4));
    EXPECT_EQ(displacement->Rows.back().Value, FloatToFormattedText(5, 4));
    const THintGroup* values = GroupTitled(tree, "MPM point values");
    ASSERT_NE(values, nullptr);
    // One row each for 205, 206 and 207; no other contour has a value.
    EXPECT_EQ(values->Rows.size(), 3u);
    setting.Model().SetCallType(static_cast<TCallType>(5));
    EXPECT_TRUE(BuildHintChart(source).Shown) << "the cluster's material gives the chart";
  }
  // A point the mesh does not know shows only its current position; without a material no chart.
  TMaterialPoint unknown;
  // The fake returns false for 99, so there is no starting position and no displacement can be
  // formed. The current position still shows because it comes from the hit's location, not from
  // the mesh.
  unknown.Initialize(99);
  test::ModelViewSetting setting;
  THintSource source;
  source.DataModel = &setting.Model();
  source.MaterialPoints = &mesh;
  source.Hit.ComponentType = hit_component::kMaterialPoint;
  source.Hit.MaterialPoint = &unknown;
  const THintTree tree = BuildHintTree(source);
  EXPECT_EQ(tree.Find("X (Original position)"), nullptr);
  EXPECT_NE(tree.Find("X (Current position)"), nullptr);
  EXPECT_EQ(GroupTitled(tree, "MPM point displacement"), nullptr);
  EXPECT_EQ(HintMaterial(source.Hit, &mesh), nullptr);
  // A missing mesh is allowed and gives no material, just as an unknown point does.
  EXPECT_EQ(HintMaterial(source.Hit, nullptr), nullptr);
}

// Resolution tries three outcomes in turn: a structure at the node changes the hit into a hit on
// that structure, a soil element leaves it a node, and neither one raises.
TEST(HintNodeTest, ANodeOfAStructureTakesItAndANodeOfNeitherRaises) {
  auto model = test::CreateDataModel();
  test::TBoxStructures structures;
  structures.Beam = true;
  test::BuildBoxModel(*model, {2, 2, 2}, 1, structures);
  TNode onBeam, soilOnly;
  for (std::int32_t i = 0; i < model->Nodes().Count(); ++i) {
    // The conditional picks which variable is assigned, so each ends up with the last node of its
    // kind. The assertion after the loop guards against a mesh that has only one kind.
    const TNode node = model->Nodes().Items(i);
    (model->GetNodeStructure(node) ? onBeam : soilOnly) = node;
  }
  ASSERT_TRUE(onBeam && soilOnly);
  THitData hit;
  hit.ComponentType = hit_component::kNode;
  hit.Node = onBeam;
  ResolveNodeStructure(hit, *model);
  ASSERT_NE(hit.Structure, nullptr);
  EXPECT_EQ(hit.Structure, model->GetNodeStructure(onBeam));
  // The component type is no longer a node: it is the model component mapped to the beam's
  // structure type.
  EXPECT_EQ(hit.ComponentType, static_cast<std::int32_t>(StructureTypeModelComponents()[TStructureType::fsBeam]));

  THitData soil;
  soil.ComponentType = hit_component::kNode;
  soil.Node = soilOnly;
  // Any soil element will do for this check, since a non-null one is what marks the node as
  // belonging to the soil.
  soil.SoilElem = model->SoilElementList().Items(0);
  ResolveNodeStructure(soil, *model);
  EXPECT_EQ(soil.ComponentType, hit_component::kNode) << "a node of the soil stays a node";
  // With the element removed, the same node has neither a structure nor soil. The message must
  // carry the node's ID, so the text is compared as well as the type.
  soil.SoilElem = nullptr;
  try {
    ResolveNodeStructure(soil, *model);
    ADD_FAILURE() << "a node of neither raises";
  } catch (const Exception& AError) {
    EXPECT_EQ(std::string(AError.what()), "Invalid node " + std::to_string(soilOnly.ID()));
  }
}

// A box that notes what it shows.
class TNotingBox final : public THintBox_Abstract {
public:
  explicit TNotingBox(std::vector<THintTree>* AShown) : FShown(AShown) {}
  bool IsShowing() const override { return Showing; }
  void ShowBox() override { Showing = true; }
  void HideBox() override { Showing = false; }
  void ShowHitInformation(const THintSource& ASource) override { FShown->push_back(BuildHintTree(ASource)); }
  bool Showing = false;

private:
  // Not owned. The list must outlive the box, so the tests declare it before the tool that holds
  // the box.
  std::vector<THintTree>* FShown;
};

TEST(HintToolTest, TheBoxFollowsThePointerUntilADoubleClickFreezesIt) {
  test::ModelViewSetting setting;
  const test::ScopedPickingRendererClass picking;
  test::TFarEyeWorld world;
  auto view = setting.MakeView();
  view->SwitchPlotWorld(&world);
  std::vector<THintTree> shown;
  TNotingBox* box = nullptr;
  // The factory gives ownership to the tool and keeps a raw pointer for the test; that pointer is
  // valid only as long as the tool lives.
  const THintBoxFactory previous = SetHintBoxFactory([&]() -> std::unique_ptr<THintBox_Abstract> {
    auto made = std::make_unique<TNotingBox>(&shown);
    box = made.get();
    return made;
  });
  TManipulatorHint hint(view.get());
  // The box is made while the tool is constructed, so the factory can be restored at once. This
  // comes before the assertion because a failed ASSERT leaves the test, and the factory captures
  // locals by reference.
  SetHintBoxFactory(previous);
  ASSERT_NE(box, nullptr);
  int finished = 0;
  hint.SetOnFinished([&](TManipulatorBase*, TObject*) { ++finished; });
  TPlotRecSymbolNode node;
  node.SetNode(setting.Model().Nodes().Items(0));
  // Only this spot holds a symbol; (300, 100) is left empty for the second move.
  test::PickingRendererOf(*view).PlaceAt(&node, 100, 300);

  hint.Activate();
  EXPECT_TRUE(box->Showing);
  hint.MouseMove(100, 300);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Root, "Node data");
  // Leaving a symbol must still reach the box, with an empty tree, or the old node data would stay
  // visible.
  hint.MouseMove(300, 100);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].Empty()) << "empty space empties the tree";

  // A double click toggles the freeze, even over empty space. The move back onto the node while
  // frozen adds no tree.
  hint.MouseDoubleClick(TManMouseButton::mmbLeft, {}, 300, 100);
  EXPECT_TRUE(hint.StopUpdating());
  hint.MouseMove(100, 300);
  EXPECT_EQ(shown.size(), 2u) << "frozen: nothing new is shown";
  // The second double click lifts the freeze. Together with the move after it, it adds exactly one
  // tree, which brings the count from 2 to 3.
  hint.MouseDoubleClick(TManMouseButton::mmbLeft, {}, 100, 300);
  hint.MouseMove(101, 300);
  EXPECT_EQ(shown.size(), 3u);

  // Closing the box ends the tool.
  box->OnClose();
  EXPECT_EQ(finished, 1);
  hint.DeActivate();
  EXPECT_FALSE(box->Showing);
}

TEST(HintToolTest, MaterialPointsAndLooseNodesUnderThePointer) {
  test::ModelViewSetting setting;
  const test::ScopedPickingRendererClass picking;
  test::TFarEyeWorld world;
  auto view = setting.MakeView();
  view->SwitchPlotWorld(&world);
  std::vector<THintTree> shown;
  const THintBoxFactory previousBox =
      SetHintBoxFactory([&]() -> std::unique_ptr<THintBox_Abstract> { return std::make_unique<TNotingBox>(&shown); });
  TFakeMaterialPoints mesh;
  // The lookup ignores the model and hands out the address of a local mesh, so the mesh is
  // declared before the tool and the lookup is put back before the test ends.
  const THintMaterialPointsLookup previousMesh =
      SetHintMaterialPointsLookup([&](const TDataModel*) -> const THintMaterialPoints_Abstract* { return &mesh; });
  TManipulatorHint hint(view.get());
  // Point 7 is known to the fake mesh. ID 0 stands for no point, although its symbol can be picked
  // like the others.
  TPlotRecSymbol_MPMPoint point(7), gone(0);
  TPlotRecSymbolNode node;
  node.SetNode(setting.Model().Nodes().Items(0));
  test::PickingRendererOf(*view).PlaceAt(&point, 100, 300);
  test::PickingRendererOf(*view).PlaceAt(&gone, 200, 300);
  test::PickingRendererOf(*view).PlaceAt(&node, 300, 300);
  hint.Activate();
  hint.MouseMove(100, 300);
  hint.MouseMove(200, 300);
  hint.MouseMove(300, 300);
  // Both hooks are restored after the last move but before the first ASSERT, so an early return
  // cannot leave them referring to dead locals.
  SetHintMaterialPointsLookup(previousMesh);
  SetHintBoxFactory(previousBox);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Root, "MPM point data");
  ASSERT_NE(shown[0].Find("X (Current position)"), nullptr);
  // 4 is the current x from the mesh; the starting x would be 1.
  EXPECT_EQ(shown[0].Find("X (Current position)")->Value, FloatToFormattedText(4, 4)) << "the mesh's position";
  EXPECT_TRUE(shown[1].Empty()) << "material point 0 is no point";
  // A corner node of the soil: the scene finds its element, no structure is looked for.
  EXPECT_EQ(shown[2].Root, "Node data");
  // The element matters because a node with neither an element nor a structure raises in
  // ResolveNodeStructure. The empty error text shows that the tool recorded no failure over the
  // three moves.
  EXPECT_NE(hint.HitData().SoilElem, nullptr);
  EXPECT_TRUE(hint.LastError().empty());
}

}  // namespace hint_information_test
}  // namespace qvx
