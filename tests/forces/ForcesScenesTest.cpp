// The scenes of a forces view: the 2D scene's distributions (sign changes,
// fills), totals, resultants against the bounds, arrow directions, scaling and
// prescribed displacements; the 3D scene's stress surfaces, totals, what it
// ignores, its scaling and axes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/forces/SoilBodyForceBuilder3D.h"
#include "tests/support/ForcesViewFixtures.h"
#include "tests/support/SoilBodyFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace forces_scenes_test {

using R = TQvxPointRec;
using namespace forces_flags;
using Scene2D = test::TForcesSceneSetting<test::TForcesScene2DUnderTest>;
using Scene3D = test::TForcesSceneSetting<test::TForcesScene3DUnderTest>;

// Compares coordinate by coordinate, so a failure names the axis that is off. The tolerance is
// absolute and holds per coordinate, not for the distance between the points.
void ExpectNear(const R& A, const R& B, double ATolerance = 1e-9) {
  EXPECT_NEAR(A.X, B.X, ATolerance);
  EXPECT_NEAR(A.Y, B.Y, ATolerance);
  EXPECT_NEAR(A.Z, B.Z, ATolerance);
}

R PointOfTri(const TPlotRecTris& ATris, std::int32_t ATri, std::int32_t AVertex) {
  // The vector is flat: nine values per triangle, three per vertex. Vertex 2 of triangle 1 starts
  // at 9 + 6 = 15 and takes the values 15, 16 and 17. Neither index is checked here.
  const std::int32_t i = 9 * ATri + 3 * AVertex;
  return {ATris.GetVectorValueAt(i), ATris.GetVectorValueAt(i + 1), ATris.GetVectorValueAt(i + 2)};
}

// The strip of four cells with its structures, as a forces view of a 2D project sees it.
struct ForcesScene2D : ::testing::Test {
  // Declared before the scene setting that is built on it. Members are destroyed in reverse order,
  // so the services outlive the setting.
  test::TForcesSceneServices Services;
  test::TSoilBodyStrip2D Strip;
  std::vector<TNode> Grid;  // half-grid nodes, x fastest (9 per row)
  std::unique_ptr<Scene2D> S;

  ForcesScene2D() {
    Strip.Build();
    Strip.AddStructures();
    // The nodes are collected while the strip still holds its model, because the setting takes the
    // model over right after. Rows are appended one after the other, which gives the order G
    // relies on.
    for (std::int32_t j = 0; j < 3; ++j)
      for (std::int32_t i = 0; i < 9; ++i) Grid.push_back(Strip.GridNode(i, j));
    S = std::make_unique<Scene2D>(Services, std::move(Strip.Model), TProjectType::ptQuelto2DX);
  }
  // Takes half-grid steps, not coordinates: i from 0 to 8, j from 0 to 2, unchecked. G(2, 0) is
  // entry 2 at x = 1, and G(1, 1) is entry 10.
  TNode G(std::int32_t i, std::int32_t j) const { return Grid[static_cast<std::size_t>(i + 9 * j)]; }
  TColor Color(int ASlot) { return S->Project().GetColorManager().GetColor(ASlot); }
  // The bottom side from (0, 0) to (1, 0) with normal stresses a and b at its ends.
  TSFSide& Bottom(double a, double b) {
    // Each call adds another side to the scene's data. A test that wants other values on the same
    // side has to change that side's forces instead of calling this again.
    TSFSide& side = S->AddSide({G(0, 0), G(2, 0)});
    side.GetForces(0).SetSoilStressNormalLoadValue(a);
    side.GetForces(1).SetSoilStressNormalLoadValue(b);
    return side;
  }
};

TEST_F(ForcesScene2D, SignChangeSplitsAtTheZeroCrossingAndFillsOnlyTheNegativeHalf) {
  // Equal and opposite values put the zero crossing at 10 / (10 + 10) = 0.5 of the side, which is
  // x = 0.5 on a side of length 1.
  Bottom(-10, 10);
  S->OnlyForceFlags({kForcesAsLoads, kNormalSoilStress});
  S->Build();
  const TPlotRecTris& tris = *S->Scene().ForcesResultTris();
  const TPlotRecLinePieces& lines = *S->Scene().ForcesResultLines();
  ASSERT_EQ(tris.Count(), 1);
  // Both halves are outlined, three edges each, though just the negative one is filled.
  EXPECT_EQ(lines.Count(), 6);
  EXPECT_EQ(tris.GetColorAt(0), Color(clSoilStressBg));
  EXPECT_EQ(lines.GetColorAt(0), Color(clSoilStressLines));
  // The filled triangle holds the first node and the midpoint; its third corner
  // stands out on the normal's side (the compressive side).
  std::vector<R> corners{PointOfTri(tris, 0, 0), PointOfTri(tris, 0, 1), PointOfTri(tris, 0, 2)};
  // Looks for a corner by distance, because the order in which the triangle's vertices are written
  // is not part of what is tested.
  auto has = [&](const R& P) {
    for (const R& c : corners)
      if ((c - P).Length() < 1e-6) return true;
    return false;
  };
  EXPECT_TRUE(has({0, 0, 0}));
  EXPECT_TRUE(has({0.5, 0, 0}));
  // The two corners on the side itself are passed over. The one left must have a positive dot
  // product with the side's normal, so it lies on the side the normal points to.
  const R normal = S->Data().SideStructure().SideList().Items(0)->Normal().AsQvxPointRec();
  for (const R& c : corners) {
    if ((c - R{0, 0, 0}).Length() < 1e-6 || (c - R{0.5, 0, 0}).Length() < 1e-6) continue;
    EXPECT_GT(c.X * normal.X + c.Y * normal.Y, 0);
  }
  EXPECT_TRUE(TVisualizationForces2D::HasSignChange(*S->Data().SideStructure().SideList().Items(0), 0,
                                                    TVisualizationForces2D::dkNormal));
}

TEST_F(ForcesScene2D, ValuesBelowTheSignToleranceMakeOneFilledQuad) {
  // The first value is negative but too close to zero to count as a change of sign. The side is
  // not split, which would give one triangle and six lines. It stays one quad, filled as two
  // triangles and outlined by four lines.
  Bottom(-1e-16, 5);
  S->OnlyForceFlags({kForcesAsLoads, kNormalSoilStress});
  S->Build();
  EXPECT_EQ(S->Scene().ForcesResultTris()->Count(), 2);
  EXPECT_EQ(S->Scene().ForcesResultLines()->Count(), 4);
  // Two positive values: outlined only.
  S->Data().SideStructure().SideList().Items(0)->GetForces(0).SetSoilStressNormalLoadValue(1);
  // A second build replaces the records of the first: the line count stays 4 and does not grow to
  // 8.
  S->Build();
  EXPECT_EQ(S->Scene().ForcesResultTris()->Count(), 0);
  EXPECT_EQ(S->Scene().ForcesResultLines()->Count(), 4);
}

TEST_F(ForcesScene2D, TotalForcesAloneEndAtTheCentreOfGravity) {
  TForceData& data = S->Data();
  data.GravityPoint().SetPoint(1, 0.5, 0);
  data.GravityForce().SetPoint(0, -100, 0);
  data.TotalWaterPressure().SetPoint(20, 0, 0);
  data.TotalSoilStress().SetPoint(0, 80, 0);
  Bottom(-10, -10);
  struct Case {
    bool Gravity, Water;
    std::size_t Arrows;
  };
  // The soil stress total has no flag of its own here and is drawn in all four cases, so the
  // number of arrows is 1 plus one for each flag that is set.
  for (const Case c : {Case{true, true, 3}, Case{false, true, 2}, Case{true, false, 2}, Case{false, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.Gravity << c.Water);
    // Sets the flags afresh for each case, so that gravity or water from the case before does not
    // linger.
    S->OnlyForceFlags({kForcesAsTotalForces});
    if (c.Gravity) test::SetGeometryFlag(S->Display(), kGravityForce, true);
    if (c.Water) test::SetGeometryFlag(S->Display(), kWaterPressureForce, true);
    S->Build();
    const auto arrows = S->Arrows();
    ASSERT_EQ(arrows.size(), c.Arrows);
    for (const TPlotRecArrow* arrow : arrows) ExpectNear(arrow->EndPoint(), {1, 0.5, 0});
    // The soil stress arrow comes last whichever others are drawn, so the back of the list
    // identifies it even when it is the sole arrow.
    EXPECT_EQ(arrows.back()->Color(), Color(clSoilStressLines));
    // The bottom side does carry normal stress, but its distribution belongs to the loads flag,
    // which is not set.
    EXPECT_EQ(S->Scene().ForcesResultTris()->Count(), 0);
  }
}

TEST_F(ForcesScene2D, ResultantsOutsideTheBoundsAreNotDrawn) {
  TEQSFSideList& inside = S->Data().SideStructure().StraightSides().NewList();
  inside.WaterPressureForce().SetPoint(5, 0, 0);
  inside.WaterPressureLocation().SetPoint(0, 0.3, 0);
  TEQSFSideList& outside = S->Data().SideStructure().StraightSides().NewList();
  outside.WaterPressureForce().SetPoint(5, 0, 0);
  outside.WaterPressureLocation().SetPoint(-50, 0.3, 0);
  // This resultant lies at x = 1, within the strip, so its size of 1e-6 is what keeps it from
  // being drawn. The one before is large enough and fails by its location at x = -50.
  TEQSFSideList& tiny = S->Data().SideStructure().StraightSides().NewList();
  tiny.WaterPressureForce().SetPoint(1e-6, 0, 0);
  tiny.WaterPressureLocation().SetPoint(1, 0.3, 0);
  S->OnlyForceFlags({kForcesAsEquivalentForces, kWaterPressureEquivalentForce});
  S->Build();
  const auto arrows = S->Arrows();
  ASSERT_EQ(arrows.size(), 1u);
  // The resultant that is drawn sits at x = 0, the strip's left edge, so a location on the edge
  // still counts as inside.
  ExpectNear(arrows[0]->EndPoint(), {0, 0.3, 0});
  EXPECT_EQ(arrows[0]->Color(), Color(clWaterLoad));
}

TEST_F(ForcesScene2D, AnchorsPointAwayAndEveryOtherForceAtItsPoint) {
  TStructuresForceList& forces = S->Data().StructureInformation().StructuresForces();
  // Gives all forces the same vector, so that differences between the arrows come from the kind of
  // structure. The arrows come out in the order of these calls, and the indices below depend on
  // it.
  const auto add = [&](TStructure* AStructure, R ALocation) {
    auto force = std::make_unique<TStructuresForce>(AStructure);
    force->Force().SetPoint(3, -4, 0);
    force->Location().SetPoint(ALocation.X, ALocation.Y, 0);
    forces.Add(force.release());
  };
  add(Strip.FixedAnchors[0], {1, 0.5, 0});
  add(Strip.NodeAnchors[0], {0.5, 0.5, 0});
  add(Strip.PointLoads[0], {2, 0, 0});
  add(Strip.P, {1, 1, 0});
  forces.Items(3)->SetMoment(12);
  S->OnlyForceFlags({kForcesAsForces, kStructureForce, kLoadsLoad});
  S->Build();
  const auto arrows = S->Arrows();
  ASSERT_EQ(arrows.size(), 4u);
  // An anchor's arrow starts at the force's location, while the arrows for the other two forces
  // end there.
  ExpectNear(arrows[0]->StartPoint(), {1, 0.5, 0});
  ExpectNear(arrows[1]->StartPoint(), {0.5, 0.5, 0});
  EXPECT_EQ(arrows[0]->Color(), Color(clStructureForces));
  ExpectNear(arrows[2]->EndPoint(), {2, 0, 0});
  EXPECT_EQ(arrows[2]->Color(), Color(clPointLoad));
  ExpectNear(arrows[3]->EndPoint(), {1, 1, 0});
  // The moment of 12 on the fourth force gives a rotation arrow. It is a record type of its own
  // and is not among the four arrows counted above.
  EXPECT_EQ(S->Records<TPlotRecRotationArrow>(TPlotRecLayer::layerAboveStructures).size(), 1u);
  // Without the structure flag only the point load stays.
  S->OnlyForceFlags({kForcesAsForces, kLoadsLoad});
  S->Build();
  EXPECT_EQ(S->Arrows().size(), 1u);
}

TEST_F(ForcesScene2D, ManualScalingStaysManualAndAutomaticScalingCopiesItsFactors) {
  S->Data().GravityForce().SetPoint(0, -100, 0);
  Bottom(-40, -10);
  S->OnlyForceFlags({kForcesAsTotalForces, kGravityForce});
  TScaleFactorManager& scales = S->Scales();
  // The scaling type is set for the force group alone, yet after the build both groups are
  // expected to be manual. The factors are given per group, 7 and 3, and must survive the build.
  scales.SetScalingType(TScaleGroup::sgForcesForce, TScalingType::stManualScaling);
  scales.SetScaleFactorOfType(TScaleGroup::sgForcesForce, TScalingType::stManualScaling, 7);
  scales.SetScaleFactorOfType(TScaleGroup::sgForcesLoad, TScalingType::stManualScaling, 3);
  S->Build();
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad})
    EXPECT_EQ(scales.GetScalingType(group), TScalingType::stManualScaling);
  EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(TScaleGroup::sgForcesForce, TScalingType::stManualScaling), 7);
  EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(TScaleGroup::sgForcesLoad, TScalingType::stManualScaling), 3);

  // Under automatic scaling the build overwrites the manual factors with the automatic ones, so
  // the 7 and the 3 are lost. Switching back to manual would start from the last automatic
  // factors.
  scales.SetScalingType(TScaleGroup::sgForcesForce, TScalingType::stAutoScaling);
  scales.SetScalingType(TScaleGroup::sgForcesLoad, TScalingType::stAutoScaling);
  S->Build();
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad}) {
    EXPECT_EQ(scales.GetScalingType(group), TScalingType::stAutoScaling);
    EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(group, TScalingType::stManualScaling),
                     scales.GetScaleFactorOfType(group, TScalingType::stAutoScaling));
  }
  // The automatic factors follow 0.4 of the largest force and 0.8 of the largest stress.
  TScaleFactorManager reference(1, 1);
  // The reference first takes over the scene's scaling state, so that the sizes given next are the
  // one thing that decides its factors: 0.4 * 100 = 40 for the gravity force and 0.8 * 40 = 32 for
  // the stress.
  reference.Assign(scales);
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesForce, 40);
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, 32);
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad})
    EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(group, TScalingType::stAutoScaling),
                     reference.GetScaleFactorOfType(group, TScalingType::stAutoScaling));
}

TEST_F(ForcesScene2D, PrescribedDisplacementNodesWithoutAUnitConditionAreSkipped) {
  S->Data().StructureInformation().LoadStructures().Add(Strip.Prescribed);
  // The handler does nothing, since the values come from the fake result data set up below.
  S->Model().SetOnPrepareResultData([](std::span<const TContourType>) {});
  test::TFakeResultData& results = Services.Results.Last();
  // Nodes beyond x = 0.75 get a condition vector of length 0.5 and are skipped. The others get the
  // unit vector (0, 1, 0) and are drawn. For other result types each node answers the same
  // displacement (0, 4, 0), so the condition alone makes the difference.
  results.StructureNodeVector = [](TContourType AType, const TStructure*, const TNode& ANode) -> R {
    if (AType == TContourType::ctPrescribedDisplacementCondition)
      return ANode.Coord().X > 0.75 ? R{0.5, 0, 0} : R{0, 1, 0};
    return {0, 4, 0};
  };
  S->OnlyForceFlags({kForcesAsLoads, kPresDisplLoad});
  S->Build();
  const auto arrows = S->Arrows();
  ASSERT_EQ(arrows.size(), 2u);
  for (const TPlotRecArrow* arrow : arrows) {
    // The displacement is vertical, so an arrow keeps the x of its node and its end point tells
    // which node it belongs to.
    EXPECT_LT(arrow->EndPoint().X, 0.75);
    EXPECT_EQ(arrow->Color(), Color(clPrescribedDisplacements));
  }
  // The closed outline through the two start points: two lines.
  std::size_t outline = 0;
  // The layer may hold lines of other origin as well, so the outline is picked out by its colour.
  for (TPlotRecLine* line : S->Records<TPlotRecLine>(TPlotRecLayer::layerAboveStructures))
    if (line->Color() == Color(clPrescribedDisplacements)) ++outline;
  EXPECT_EQ(outline, 2u);
}

TEST_F(ForcesScene2D, TotalStressStacksSoilOnWater) {
  TSFSide& side = S->AddSide({G(0, 0), G(2, 0)});
  for (std::int32_t i = 0; i < 2; ++i) {
    side.GetForces(i).SetWaterLoadValue(-10);
    side.GetForces(i).SetSoilStressNormalLoadValue(-20);
  }
  S->OnlyForceFlags({kForcesAsLoads, kTotalStress});
  S->Build();
  // Both compressive: a soil quad on the water quad, both filled and outlined.
  EXPECT_EQ(S->Scene().ForcesResultTris()->Count(), 4);
  EXPECT_EQ(S->Scene().ForcesResultLines()->Count(), 8);
  // Soil stress is written before water. With two triangles per quad, triangles 0 and 1 are soil
  // and triangle 2 is the first of water.
  EXPECT_EQ(S->Scene().ForcesResultTris()->GetColorAt(0), Color(clSoilStressBg));
  EXPECT_EQ(S->Scene().ForcesResultTris()->GetColorAt(2), Color(clWaterLoadBg));
}

// --- 3D -------------------------------------------------------------------------------------

struct ForcesScene3D : ::testing::Test {
  test::TForcesSceneServices Services;
  std::unique_ptr<Scene3D> S;
  TPlotOutputSettings Output;

  ForcesScene3D() {
    auto model = test::CreateDataModel();
    test::BuildBoxModel(*model, {1, 1, 1}, 1);
    S = std::make_unique<Scene3D>(Services, std::move(model), TProjectType::ptQuelto3DComplete);
    // The scene writes its choice about the axes into these settings during a build, and the last
    // test reads it from there.
    S->Scene().SetPlotOutputSettings(&Output);
  }
  // A face over six nodes of the box's bottom (z = 0): corners (0,0), (1,0), (0,1), then the middles.
  TSFSide& Face() {
    TNodeList& nodes = S->Model().Nodes();
    // The box's nodes lie x fastest on the half grid of 3 x 3 x 3.
    const auto at = [&](int i, int j) { return nodes.Items(i + 3 * j); };
    // Each middle node follows the order of the edges: (1, 0) lies between the first two corners,
    // (1, 1) between the second and third, (0, 1) between the third and first. In half-grid steps,
    // at(1, 1) is node 4 at (0.5, 0.5, 0).
    return S->AddSide<TSFSide3D>({at(0, 0), at(2, 0), at(0, 2), at(1, 0), at(1, 1), at(0, 1)});
  }
  // Values go to the nodes in the face's order. A shorter list leaves the remaining nodes with
  // what they had, and a list longer than the face's six nodes would index past them.
  void SetNormalStress(TSFSide& ASide, std::initializer_list<double> AValues) {
    std::int32_t i = 0;
    for (const double v : AValues) ASide.GetForces(i++).SetSoilStressNormalLoadValue(v);
  }
  std::size_t Triangles() { return S->Records<TPlotRecTriangle>(TPlotRecLayer::layerAboveStructures).size(); }
  std::size_t Lines() { return S->Records<TPlotRecLine>(TPlotRecLayer::layerAboveStructures).size(); }
};

TEST_F(ForcesScene3D, NormalStressSurfaceFollowsTheValuesThatCount) {
  TSFSide& face = Face();
  S->OnlyForceFlags({kForcesAsLoads, kNormalSoilStress});
  // None of these values is exactly zero throughout, but up to 5e-6 they count as nothing: no
  // arrow, outline or surface appears.
  SetNormalStress(face, {1e-6, -1e-6, 0, 0, 5e-6, 0});
  S->Build();
  EXPECT_EQ(S->Arrows().size(), 0u);
  EXPECT_EQ(Triangles(), 0u);
  EXPECT_EQ(Lines(), 0u);
  // One value that counts: one arrow, the whole outline and four triangles.
  SetNormalStress(face, {-10, 0, 0, 0, 0, 0});
  S->Build();
  EXPECT_EQ(S->Arrows().size(), 1u);
  EXPECT_EQ(Lines(), 6u);
  EXPECT_EQ(Triangles(), 4u);
  // Equal values: a flat copy shifted along the normal, six arrows of one length.
  SetNormalStress(face, {-10, -10, -10, -10, -10, -10});
  S->Build();
  const auto arrows = S->Arrows();
  ASSERT_EQ(arrows.size(), 6u);
  EXPECT_EQ(Lines(), 6u);
  EXPECT_EQ(Triangles(), 4u);
  const R n = face.Normal().AsQvxPointRec();
  // Read after the build, because a build can set a new automatic factor and the arrows are drawn
  // with that one.
  const double k = S->Scales().GetScaleFactor(TScaleGroup::sgForcesLoad);
  for (std::int32_t i = 0; i < 6; ++i) {
    ExpectNear(arrows[i]->EndPoint(), face.GetNodes(i).Coord());
    // Compression of 10 puts the start at 10 * k along the normal and the end on the node, so the
    // arrow presses onto the face.
    ExpectNear(arrows[i]->StartPoint(), face.GetNodes(i).Coord() + (10 * k) * n);
    EXPECT_EQ(arrows[i]->Color(), TVisualizationForces3D::kSoilStressColor);
  }
}

TEST_F(ForcesScene3D, TotalsWithoutWaterAndSoilStressWhateverTheStressChoice) {
  TForceData& data = S->Data();
  data.GravityPoint().SetPoint(0.5, 0.5, 0.5);
  data.GravityForce().SetPoint(0, 0, -100);
  data.TotalWaterPressure().SetPoint(0, 0, 30);
  data.TotalSoilStress().SetPoint(0, 0, 70);
  // This run matters for the resultants further down. Under the totals flag it must add nothing,
  // which the count of two arrows confirms.
  TEQSFSideList& run = data.SideStructure().StraightSides().NewList();
  run.SoilStressForce().SetPoint(0, 0, 10);
  run.WaterPressureForce().SetPoint(0, 0, 5);
  S->OnlyForceFlags({kForcesAsTotalForces, kGravityForce});
  S->Build();
  // Totals and resultants are in the structures layer in 3D, unlike the stress arrows, which
  // S->Arrows() finds without naming a layer.
  auto arrows = S->Arrows(TPlotRecLayer::layerStructures);
  ASSERT_EQ(arrows.size(), 2u);
  for (const TPlotRecArrow* arrow : arrows) ExpectNear(arrow->EndPoint(), {0.5, 0.5, 0.5});
  EXPECT_EQ(arrows[0]->Color(), TVisualizationForces3D::kGravityColor);
  EXPECT_EQ(arrows[1]->Color(), TVisualizationForces3D::kSoilStressColor);
  // Resultants: soil stress always, water only with its flag.
  S->OnlyForceFlags({kForcesAsEquivalentForces, kTotalStress});
  S->Build();
  EXPECT_EQ(S->Arrows(TPlotRecLayer::layerStructures).size(), 1u);
  // The flag that brings the water resultant here is the water pressure force itself, not the
  // separate equivalent force flag that the 2D scene uses.
  S->OnlyForceFlags({kForcesAsEquivalentForces, kWaterPressureForce});
  S->Build();
  EXPECT_EQ(S->Arrows(TPlotRecLayer::layerStructures).size(), 2u);
}

TEST_F(ForcesScene3D, TheTwoDimensionalFlagsChangeNothing) {
  TSFSide& face = Face();
  SetNormalStress(face, {-10, -5, -3, 0, 0, 0});
  // Builds anew and adds up arrows of both layers, triangles and lines. Equal sums show that no
  // flag adds or removes records on balance, not that the records are identical.
  const auto count = [&] {
    S->Build();
    return S->Arrows().size() + S->Arrows(TPlotRecLayer::layerStructures).size() + Triangles() + Lines();
  };
  S->OnlyForceFlags({kForcesAsLoads, kForcesAsEquivalentForces, kTotalStress});
  const std::size_t bare = count();
  S->OnlyForceFlags({kForcesAsLoads, kForcesAsEquivalentForces, kTotalStress, kLoadsLoad, kPresDisplLoad,
                     kStructureForce, kWaterPressureEquivalentForce, kSoilStressEquivalentForce, kLoadsEquivalentForce,
                     kPresDisplEquivalentForce});
  EXPECT_EQ(count(), bare);
  // With the total stress as the stress choice, loads add no surface.
  EXPECT_EQ(Triangles(), 0u);
}

TEST_F(ForcesScene3D, ShearArrowsAtEveryNodeAlongTheRunsAxes) {
  TSFSide& face = Face();
  TEQSFSideList& run = S->Data().SideStructure().StraightSides().NewList();
  // The expected direction is the run's axis, so the face has to belong to a run before the scene
  // is built.
  run.Add(&face);
  for (std::int32_t i = 0; i < 6; ++i) face.GetForces(i).SetSoilStressShearLoadSValue(2);
  S->OnlyForceFlags({kForcesAsLoads, kShearSoilStress});
  S->Build();
  const auto arrows = S->Arrows();
  ASSERT_EQ(arrows.size(), 6u);
  const R s = run.S_Axis().AsQvxPointRec();
  const double k = S->Scales().GetScaleFactor(TScaleGroup::sgForcesLoad);
  // The difference of end and start leaves the node's position out of the comparison: a shear
  // value of 2 must give a vector of 2 * k along the axis.
  ExpectNear(arrows[0]->EndPoint() - arrows[0]->StartPoint(), (2 * k) * s);
}

TEST_F(ForcesScene3D, ScalingSizesFollowTheScalingTypeAndAxesTheViewFlag) {
  TSFSide& face = Face();
  SetNormalStress(face, {-40, 0, 0, 0, 0, 0});
  S->Data().GravityForce().SetPoint(0, 0, -100);
  TScaleFactorManager& scales = S->Scales();
  TScaleFactorManager reference(1, 1);
  reference.Assign(scales);
  S->OnlyForceFlags({kForcesAsTotalForces});
  S->Build();
  // With automatic scaling the force group takes 0.3 of the largest force, 30, and the load group
  // the full largest stress, 40. The stress of -40 counts by its magnitude.
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesForce, 0.3 * 100);
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, 40);
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad})
    EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(group, TScalingType::stAutoScaling),
                     reference.GetScaleFactorOfType(group, TScalingType::stAutoScaling));
  // As in 2D, setting one group is enough for both to be manual after the build. The 0.3 then
  // moves to the other group: 100 for forces and 12 for loads. The automatic factors are still
  // worked out, though manual scaling is on.
  scales.SetScalingType(TScaleGroup::sgForcesForce, TScalingType::stManualScaling);
  S->Build();
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesForce, 100);
  reference.SetAutoScaleFactor(TScaleGroup::sgForcesLoad, 0.3 * 40);
  for (const TScaleGroup group : {TScaleGroup::sgForcesForce, TScaleGroup::sgForcesLoad}) {
    EXPECT_EQ(scales.GetScalingType(group), TScalingType::stManualScaling);
    EXPECT_DOUBLE_EQ(scales.GetScaleFactorOfType(group, TScalingType::stAutoScaling),
                     reference.GetScaleFactorOfType(group, TScalingType::stAutoScaling));
  }
  // The flag reaches the output settings through a build, hence one after each change. Testing
  // removal and then addition shows that the value follows the flag both ways.
  S->Display().FlagManager().RemoveViewFlag(TViewFlag::vfAxes);
  S->Build();
  EXPECT_FALSE(Output.DrawAxes());
  S->Display().FlagManager().AddViewFlag(TViewFlag::vfAxes);
  S->Build();
  EXPECT_TRUE(Output.DrawAxes());
}

}  // namespace forces_scenes_test
}  // namespace qvx
