/*
 * Checks how the different kinds of structures derive their axes, locations, link nodes, stress
 * points and point factors from their nodes. Typically a test collects nodes in a TNodeList, hands
 * them to a structure through SetStructureNodes, runs the steps that fill the structure's stored
 * data and compares the outcome with values worked out by hand. The order matters: nodes come
 * first, then midpoints or force records, then the axes or results that read them. Several
 * structures may share one node list, so an index into the list is not an index into a structure.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureFixity.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace structure_kinds_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::SetStructureNodes;

using test::ContourTriangle;

template <class T>
void Prepare(T& ATriangle) {
  // The midpoint has to exist before it is copied. The copy makes a lone triangle its own chain,
  // so both midpoints are in place when the axes are built.
  ATriangle.CalculateMP();
  ATriangle.SetMPChain(ATriangle.MP());
  ATriangle.InitializeLocalCoords();
}

// The vertical corners run so that their cross product is (0, -1, 0), yet axis 3 is expected as
// (0, 1, 0): the direction does not follow the corner order here. The horizontal plate keeps its
// raw normal (0, 0, 1) but has axis 1 along Y instead of along its first edge. Both sets are
// right-handed, so axis 1 x axis 2 gives axis 3.
TEST(StructurePlate, VerticalPlatesKeepTheirAxesOthersGetTheGeneralSystem) {
  TNodeList nodes;
  TStructurePlate vertical(1);
  SetStructureNodes(nodes, vertical, ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
  Prepare(vertical);
  ExpectNear(vertical.LocalCoords().Axis1, {1, 0, 0});
  ExpectNear(vertical.LocalCoords().Axis2, {0, 0, -1});
  ExpectNear(vertical.LocalCoords().Axis3, {0, 1, 0});
  ExpectNear(vertical.LocalCoords().Location, vertical.MP());

  TStructurePlate horizontal(2);
  SetStructureNodes(nodes, horizontal, ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  Prepare(horizontal);
  ExpectNear(horizontal.LocalCoords().Axis1, {0, 1, 0});
  ExpectNear(horizontal.LocalCoords().Axis2, {-1, 0, 0});
  ExpectNear(horizontal.LocalCoords().Axis3, {0, 0, 1});
}

TEST(StructurePlate, TheFixturePlateOnTheSharedFaceHasRightHandedAxesAlongItsUpwardNormal) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  const TStructure& plate = *model->StructureList()[0];
  const TStructureCoordSystem& axes = plate.LocalCoords();
  ExpectNear(axes.Axis3, P{1, 1, 1}.Normalized(), 1e-12);
  EXPECT_NEAR(P::Dot(axes.Axis1, axes.Axis2), 0.0, 1e-12);
  EXPECT_NEAR(P::Dot(axes.Axis1, axes.Axis3), 0.0, 1e-12);
  ExpectNear(P::Cross(axes.Axis1, axes.Axis2), axes.Axis3, 1e-12);
  EXPECT_FALSE(plate.IsCurved());
  // The value √3/2 is the area of an equilateral triangle with sides of √2, such as one with a
  // corner at distance 1 on each coordinate axis.
  EXPECT_NEAR(plate.GetAreaLength(), std::sqrt(3.0) / 2, 1e-12);
  std::int32_t n1, n2, n3, n4;
  // In contour order corners and mid-side nodes alternate, so the indices 1, 3 and 5 are the
  // mid-side nodes. The fourth number has no node and is set to 0.
  plate.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}),
            (std::array{plate.Nodes()[1].ID(), plate.Nodes()[3].ID(), plate.Nodes()[5].ID(), 0}));
}

TEST(StructurePlate, ThreeStressPointsAtTheThreePointRuleAlsoWhenDeformed) {
  TNodeList nodes;
  TStructurePlate plate(1);
  SetStructureNodes(nodes, plate, ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  plate.CreateStressPoints();
  ASSERT_EQ(plate.NrStressPoints(), 3);
  const double a = 0.166666666666667, b = 0.666666666666667;
  const P expected[3] = {{a, b, 0}, {a, a, 0}, {b, a, 0}};
  // Stress point numbers start at 1 while their index starts at 0. The order of the points is part
  // of what is checked, as forces are matched to them by position.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(plate.GetStressPoints(k)->ID(), k + 1);
    ExpectNear(plate.GetStressPoints(k)->Coord(), expected[k], 1e-15);
  }
  // Only the updated coordinates are doubled. The updated stress points follow them, but the area
  // stays at 0.5; computed from the doubled positions it would be 2.
  for (const TNode& node : plate.Nodes()) node.SetUpdatedCoord(2.0 * node.Coord());
  plate.InitializeUpdatedStressPoints();
  ExpectNear(plate.GetStressPoints(0)->UpdatedCoord(), 2.0 * expected[0], 1e-15);
  plate.CalculateArea();
  EXPECT_NEAR(plate.GetAreaLength(), 0.5, 1e-15);
}

// The corners give the normal (0, -1, 1)/√2, while axis 3 is expected as (0, 1, 1)/√2. The sign is
// thus dropped per component; turning the whole vector round would give (0, 1, -1)/√2 instead.
TEST(StructureGeoGrid, AxisThreeHasNoNegativeYOrZ) {
  TNodeList nodes;
  TStructureGeoGrid grid(1);
  SetStructureNodes(nodes, grid, ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 1}));
  Prepare(grid);
  ExpectNear(grid.LocalCoords().Axis3, P{0, 1, 1}.Normalized());
  ExpectNear(grid.LocalCoords().Axis1, {1, 0, 0});
  ExpectNear(grid.LocalCoords().Axis2, {0, 0, -1});
  // A bent edge makes the grid curved.
  grid.Nodes()[3].SetCoord({0.5, 0.5, 0.7});
  // Node 3 lies between the corners (1, 0, 0) and (0, 1, 1), so a straight edge would have it at Z
  // 0.5 and not 0.7. The flag is worked out anew by this call after the node has moved.
  grid.DetermineIsCurved();
  EXPECT_TRUE(grid.IsCurved());
}

TEST(StructurePlate2D, StraightPlatesKeepTheLineAxesCurvedOnesGetACircle) {
  TNodeList nodes;
  TStructurePlate2D straight(1, 3);
  SetStructureNodes(nodes, straight, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  straight.InitializeLocalCoords();
  EXPECT_FALSE(straight.IsCurved());
  EXPECT_FALSE(straight.LocalCoords().IsCircle);
  ExpectNear(straight.LocalCoords().Location, {1, 0, 0});
  ExpectNear(straight.LocalCoords().Axis2, {0, 1, 0});
  ExpectNear(straight.GetNormalAt(0.3, 0), {0, 1, 0});

  // The three nodes lie on the unit circle around the origin, so Location becomes the centre and
  // not a point of the plate. The normals point from the centre to the line: parameter 0 is the
  // first node, 0.5 the middle one and 1 the last.
  TStructurePlate2D curved(2, 3);
  SetStructureNodes(nodes, curved, {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  curved.InitializeLocalCoords();
  EXPECT_TRUE(curved.IsCurved());
  EXPECT_TRUE(curved.LocalCoords().IsCircle);
  ExpectNear(curved.LocalCoords().Location, {0, 0, 0});
  ExpectNear(curved.GetNormalAt(0, 0), {-1, 0, 0});
  ExpectNear(curved.GetNormalAt(0.5, 0), {0, 1, 0});
  ExpectNear(curved.GetNormalAt(1, 0), {1, 0, 0});
  ExpectNear(curved.GetNormalAtNode(curved.Nodes()[2]), {1, 0, 0});
  // The midpoint lies on the arc at the middle node. The mean of the nodes would be (0, 1/3, 0).
  curved.CalculateMP();
  ExpectNear(curved.MP(), {0, 1, 0});
}

TEST(Structure2DLines, LinkNodesAreBothEndsOfTwoNodesElseTheMiddleNode) {
  TNodeList nodes;
  TStructureGeoTextile2D twoNodes(1, 2), fiveNodes(2, 5);
  SetStructureNodes(nodes, twoNodes, {{0, 0, 0}, {1, 0, 0}});
  SetStructureNodes(nodes, fiveNodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  std::int32_t n1, n2, n3, n4;
  twoNodes.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{nodes[0].ID(), nodes[1].ID(), 0, 0}));
  // The first structure took the list entries 0 and 1, so the five nodes are entries 2 to 6 and
  // their middle one is entry 4.
  fiveNodes.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ((std::array{n1, n2, n3, n4}), (std::array{nodes[4].ID(), 0, 0, 0}));
  TStructurePlate2D plate(3, 2);
  SetStructureNodes(nodes, plate, {{0, 0, 0}, {1, 0, 0}});
  plate.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ(n2, plate.Nodes()[1].ID());
}

TEST(StructureCable2D, SoilSideNodesAndTheOtherSide) {
  TNodeList nodes;
  test::TSoilMesh mesh;
  test::BuildTriangleStrip(mesh, 2);
  TStructureCable2D cable(1, 3);
  SetStructureNodes(nodes, cable, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
  // Soil-side nodes are paired with the cable's own nodes by index, which is how GetNodeOtherSide
  // gets from one side to the other. An index outside the node range raises, for reading and for
  // writing.
  for (std::int32_t i = 0; i < 3; ++i) cable.SetNodesW(i, mesh.Nodes[i]);
  EXPECT_THROW(cable.GetNodesW(5), ERangeError);
  EXPECT_THROW(cable.SetNodesW(-1, TNode()), ERangeError);
  // Linked only while a soil element beside it is active.
  EXPECT_FALSE(cable.GetNodeOtherSide(mesh.Nodes[1]));
  // Attaching the element is not enough while it is inactive: the lookup still returns an unset
  // node. Once it is active the pairing works in both directions, and a node on neither side still
  // gives an unset one.
  cable.SetSoil2(mesh.Elements[0]);
  EXPECT_FALSE(cable.GetNodeOtherSide(mesh.Nodes[1]));
  mesh.Elements[0]->SetIsActive(true);
  EXPECT_EQ(cable.GetNodeOtherSide(mesh.Nodes[1]), cable.Nodes()[1]);
  EXPECT_EQ(cable.GetNodeOtherSide(cable.Nodes()[2]), mesh.Nodes[2]);
  EXPECT_FALSE(cable.GetNodeOtherSide(mesh.Nodes[4]));
  std::int32_t n1, n2, n3, n4;
  cable.GetLinkNodes(n1, n2, n3, n4);
  EXPECT_EQ(n1, mesh.Nodes[1].ID());
}

// The beam is bent on purpose: its length is the sum of the two segments, 5 + 2 = 7, where the
// straight distance between its ends is only √29. Axis 1 nevertheless runs straight from the first
// node to the last.
TEST(StructureBeam, LengthMiddleNodeAndGaussStressPoints) {
  TNodeList nodes;
  TStructureBeam beam(1);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {3, 4, 0}, {3, 4, 2}});
  beam.CalculateLength();
  EXPECT_DOUBLE_EQ(beam.GetAreaLength(), 7.0);
  beam.SetMiddleNode();
  ExpectNear(beam.MP(), {3, 4, 0});
  ExpectNear(beam.MPChain(), {3, 4, 0});
  beam.CreateStressPointsForBeamEmbeddedPileOrCable();
  ASSERT_EQ(beam.NrStressPoints(), 2);
  // The stress points lie on the two straight halves, at 0.577 of the way from the middle node to
  // each end. The first is at about (1.27, 1.69, 0), the second at (3, 4, 1.155); a quadratic
  // curve through the nodes would put them elsewhere.
  const double c = 1.0 / std::sqrt(3.0);
  ExpectNear(beam.GetStressPoints(0)->Coord(), P{3, 4, 0} + c * P{-3, -4, 0});
  ExpectNear(beam.GetStressPoints(1)->Coord(), P{3, 4, 2 * c});
  beam.InitializeLocalCoords();
  ExpectNear(beam.LocalCoords().Axis1, P{3, 4, 2}.Normalized());
}

TEST(StructureAnchorGroutBody, AxesPointFromTheChainsFirstNode) {
  TNodeList nodes;
  TStructureAnchorGroutBody grout(2);
  SetStructureNodes(nodes, grout, {{0, 0, 1}, {0, 0, 1.5}, {0, 0, 2}});
  EXPECT_THROW(grout.InitializeLocalCoords(), EArgumentNilException);
  // The chain's first node must be set before the axes are made, otherwise the call above raises.
  // It also becomes the Location, although it is not one of the grout body's own nodes.
  grout.SetFirstChainNode(nodes.Add(0, 0, -5));
  grout.InitializeLocalCoords();
  ExpectNear(grout.LocalCoords().Location, {0, 0, -5});
  ExpectNear(grout.LocalCoords().Axis1, {0, 0, 1});
}

TEST(StructureAddedMass, SidesWithoutWaterAreDisabled) {
  TStructureAddedMass mass(1, 3);
  // The value 1e30 is stored as infinity, and an infinite level switches off side 0. Side 1
  // belongs to the negative level, which is still finite here.
  mass.SetPositiveWBL(1e30);
  EXPECT_EQ(mass.PositiveWBL(), INFINITY);
  EXPECT_FALSE(mass.GetSideEnabled(0));
  EXPECT_TRUE(mass.GetSideEnabled(1));
  mass.SetNegativeWBL(2.5);
  EXPECT_EQ(mass.NegativeWBL(), 2.5);
  // Disabling the structure leaves the sides as they are. Side 2 does not exist and reports false
  // without raising.
  mass.SetEnabled(false);
  EXPECT_TRUE(mass.GetSideEnabled(1));
  EXPECT_FALSE(mass.GetSideEnabled(2));
}

TEST(StructureAddedMass, PlaneAxesTurnTheOtherWayAnd3DTrianglesRunCornersFirst) {
  TNodeList nodes;
  TStructureAddedMass2D line(1, 5);
  SetStructureNodes(nodes, line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  line.InitializeLocalCoords();
  ExpectNear(line.LocalCoords().Location, {2, 0, 0});
  // The same left-to-right line gives a TStructurePlate2D the normal (0, 1, 0), so the two kinds
  // have opposite sides.
  ExpectNear(line.GetNormalAt(0.2, 0), {0, -1, 0});
  TStructureAddedMass3D triangle(2, 6);
  // The three corners come first and the mid-side nodes after them, unlike the contour order of
  // plates and geogrids. ContourTriangle would therefore give the wrong order here.
  SetStructureNodes(nodes, triangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}});
  triangle.InitializeLocalCoords();
  EXPECT_FALSE(triangle.IsCurved());
  ExpectNear(triangle.GetNormalAt(0.2, 0.2), {0, 0, 1});
  double xi, eta, zeta;
  ASSERT_TRUE(triangle.GetPointFactors({0.25, 0.5, 0}, xi, eta, zeta));
  ExpectNear({xi, eta, zeta}, {0.25, 0.5, 0}, 1e-9);
}

TEST(StructurePrescribedDisplacement, LargeValuesBecomeFreeComponentsAfterPostProcess) {
  TNodeList nodes;
  TStructurePrescribedDisplacement displacement(1, 2);
  SetStructureNodes(nodes, displacement, {{0, 0, 0}, {1, 0, 0}});
  displacement.CreateForces();
  using enum TStructureForcesResultTypeVector;
  TStructureForces& first = *displacement.Forces()[0];
  first.SetResultVector(rtvPrescribedDisplacement, {0, 20000, 0.5});
  first.SetResultVector(rtvPrescribedDisplacementCondition, {2, 3, 3});
  // The 20000 in Y counts as free: its value becomes 0 and its condition changes from 3 to 1. The
  // other components keep both entries.
  displacement.PostProcess();
  EXPECT_EQ(first.GetResultVector(rtvPrescribedDisplacement), (P{0, 0, 0.5}));
  EXPECT_EQ(first.GetResultVector(rtvPrescribedDisplacementCondition), (P{2, 1, 3}));
  EXPECT_FALSE(displacement.XFree());
  EXPECT_TRUE(displacement.YFree());
  EXPECT_FALSE(displacement.ZFree());
  // X is free at once because of its large value, with no second PostProcess and with its
  // condition still at 2. Y was reported free above by its condition, its value being 0 by then.
  first.SetResultVector(rtvPrescribedDisplacement, {1e20, 0, 0});
  EXPECT_TRUE(displacement.XFree());
  double xi, eta, zeta;
  EXPECT_TRUE(displacement.GetPointFactors({0, 0, 0}, xi, eta, zeta));
  // The second node lies exactly at this point, but just the first node is matched.
  EXPECT_FALSE(displacement.GetPointFactors({1, 0, 0}, xi, eta, zeta));
}

TEST(StructurePrescribedDisplacement, ConditionsAndPrescribedValues) {
  struct TCase {
    P Displacement;
    P Condition;
    bool Prescribed;
  };
  // Both limits are checked on their edges: 1e-10 and 1e19 still count as prescribed (3), while
  // 1e-11 gives 2 and 2e19 gives 1. The upper limit is far above the 20000 that PostProcess
  // already treats as free.
  const TCase cases[] = {
      {{2e19, -0.5, 0.5}, {1, 2, 3}, true},
      {{0, 1e-11, 2e19}, {2, 2, 1}, false},
      {{0, 1e-10, 0}, {2, 3, 2}, true},
      {{1e19, 0, 0}, {3, 2, 2}, true},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TStructurePrescribedDisplacement::ConvertDisplacementToCondition(c.Displacement), c.Condition)
        << c.Displacement.ToString();
    EXPECT_EQ(TStructurePrescribedDisplacement::HasPrescribedValue(c.Displacement), c.Prescribed)
        << c.Displacement.ToString();
  }
}

TEST(StructurePointKinds, TypesNodesAndPointFactors) {
  TNodeList nodes;
  TStructureFixity fixity(4, 3);
  TStructureRotationFixity rotation(5);
  EXPECT_EQ(fixity.StructureType(), TStructureType::fsNodeFixity);
  EXPECT_EQ(fixity.GetFixityType(), TStructureType::fsNodeFixity);
  EXPECT_EQ(fixity.Nodes().Count(), 3);
  EXPECT_EQ(rotation.StructureType(), TStructureType::fsNodeRotationFixity);
  EXPECT_EQ(rotation.Nodes().Count(), 1);
  TStructureFixedAnchor3D support(1);
  SetStructureNodes(nodes, support, {{1, 2, 3}});
  support.SetPSForce(12.5);
  EXPECT_EQ(support.PSForce(), 12.5);
  support.InitializeLocalCoords();
  ExpectNear(support.LocalCoords().Location, {1, 2, 3});
  // The factors start at 1 so that the zeros expected after the match must have been written by
  // the call.
  double xi = 1, eta = 1, zeta = 1;
  EXPECT_TRUE(support.GetPointFactors({1, 2, 3 + 1e-11}, xi, eta, zeta));
  EXPECT_EQ((P{xi, eta, zeta}), (P{0, 0, 0}));
  EXPECT_FALSE(support.GetPointFactors({1, 2, 3.1}, xi, eta, zeta));
  // An empty set of positions has no entry for the first node, so the call raises instead of
  // reporting no match.
  EXPECT_THROW(fixity.GetDeformedPointFactors({}, {0, 0, 0}, xi, eta, zeta), EArgumentOutOfRangeException);
  EXPECT_EQ(TStructureAnchor(1).GetShapeData()->NrNodeIndices(), 2);
}

}  // namespace structure_kinds_test
}  // namespace qvx
