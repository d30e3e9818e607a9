/*
 * Exercises interface structures that carry two sets of nodes, their own and those of the other
 * side, first as six-node triangles in space and then as lines in plane models. Tests either build
 * an interface on a local node list and call single steps on it, or take one from a fixture model
 * and run PostProcess. They check the lookup between the sides, the flag for linked nodes, and the
 * geometry derived from the node coordinates.
 */
#include "model/datamodel/StructureInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureInterface2D.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace structure_interface_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::SetStructureNodes;

// A wall interface on new nodes at the points, its other side on new nodes at the same places.
std::unique_ptr<TStructureWallInterface6> WallInterface(TNodeList& ANodes, const std::array<P, 6>& APoints) {
  // Adding a point again makes a second node at the same place, so slot i of both sides agrees in
  // coordinates but not in identity. Tests that need a linked slot overwrite it afterwards.
  auto interface = std::make_unique<TStructureWallInterface6>(1);
  SetStructureNodes(ANodes, *interface, std::span<const P>(APoints));
  for (std::int32_t i = 0; i < 6; ++i) {
    const P& p = APoints[static_cast<std::size_t>(i)];
    interface->SetNodesW(i, ANodes.Add(p.X, p.Y, p.Z));
  }
  return interface;
}

// The slots start at 0, so one that the call leaves unwritten compares equal to the 0 expected for
// a missing link node.
std::array<std::int32_t, 4> LinkNodes(const TStructure& AStructure) {
  std::array<std::int32_t, 4> n{};
  AStructure.GetLinkNodes(n[0], n[1], n[2], n[3]);
  return n;
}

std::array<std::int32_t, 4> WallLinkNodes(const TStructureInterface& AInterface) {
  std::array<std::int32_t, 4> n{};
  AInterface.GetWallLinkNodes(n[0], n[1], n[2], n[3]);
  return n;
}

// --- other-side nodes ------------------------------------------------------------------

TEST(StructureInterface, PostProcessSetsHasLinkedNodesOnlyWhileEnabled) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  auto& interface = dynamic_cast<TStructureWallInterface6&>(*model->StructureList()[1]);
  // The fixture's interfaces have doubled nodes: distinct slots at the same places.
  interface.PostProcess();
  EXPECT_FALSE(interface.HasLinkedNodes());
  const TNode doubled = interface.GetNodesW(2);
  // One slot of the six that refers to the interface's own node is enough to set the flag.
  interface.SetNodesW(2, interface.Nodes()[2]);
  interface.PostProcess();
  EXPECT_TRUE(interface.HasLinkedNodes());
  // A disabled interface keeps what it had.
  interface.SetNodesW(2, doubled);
  // Slot 2 is doubled again at this point, so a fresh evaluation would clear the flag; that it
  // stays true shows PostProcess left it alone.
  interface.SetEnabled(false);
  interface.PostProcess();
  EXPECT_TRUE(interface.HasLinkedNodes());
  interface.SetEnabled(true);
  interface.PostProcess();
  EXPECT_FALSE(interface.HasLinkedNodes());
}

TEST(StructureInterface, OtherSideNodesAreFoundFromEitherSideAndCountOnlyWhenAsked) {
  TNodeList nodes;
  auto interface = WallInterface(nodes, test::CornersFirstTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  const TNode node1 = interface->Nodes()[1], other1 = interface->GetNodesW(1);
  ASSERT_NE(node1, other1);
  ASSERT_EQ(node1.Coord(), other1.Coord());
  EXPECT_EQ(interface->GetNodeOtherSide(node1), other1);
  EXPECT_EQ(interface->GetNodeOtherSide(other1), node1);
  EXPECT_FALSE(interface->GetNodeOtherSide(nodes.Add(5, 5, 5)));
  EXPECT_FALSE(interface->GetNodeOtherSide(TNode()));
  // A node that is its own other side answers itself.
  interface->SetNodesW(4, interface->Nodes()[4]);
  EXPECT_EQ(interface->GetNodeOtherSide(interface->Nodes()[4]), interface->Nodes()[4]);

  EXPECT_EQ(interface->GetConnecS(1), node1.ID());
  EXPECT_EQ(interface->GetConnecW(1), other1.ID());
  // The second argument tells whether nodes of the other side count; an own node is found even
  // without it.
  EXPECT_FALSE(interface->UseNode(other1.ID(), false));
  EXPECT_TRUE(interface->UseNode(other1.ID(), true));
  EXPECT_TRUE(interface->UseNode(node1.ID(), false));
  // The link nodes of the triangle are its middle nodes 3 to 5, with 0 in the fourth place. Slot 4
  // was linked above, so both sides report the same number there.
  EXPECT_EQ(WallLinkNodes(*interface),
            (std::array{interface->GetConnecW(3), interface->GetConnecW(4), interface->GetConnecW(5), 0}));
  EXPECT_EQ(LinkNodes(*interface),
            (std::array{interface->Nodes()[3].ID(), interface->Nodes()[4].ID(), interface->Nodes()[5].ID(), 0}));

  EXPECT_THROW(interface->GetConnecW(9), ERangeError);
  EXPECT_THROW(interface->SetNodesW(-1, node1), ERangeError);
  // The own side is bounded by its six nodes, the other side by nine slots. Index 6 is therefore
  // out of range for GetConnecS but an empty slot for GetConnecW.
  EXPECT_THROW(interface->GetConnecS(6), EArgumentOutOfRangeException);
  EXPECT_THROW(interface->GetConnecW(6), EArgumentNilException);  // within 0 .. 8, never set
}

// --- geometry of the 6-node triangle ---------------------------------------------------

TEST(StructureInterface, ProjectedAreaOfStraightTrianglesIsTheirArea) {
  struct TCase {
    const char* Name;
    P A, B, C;
  };
  // Node 0 is the corner A; the obtuse case has the corner B behind A along A -> C.
  const TCase cases[] = {
      {"acute", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
      {"right angle at node 0", {0, 0, 0}, {0, 1, 0}, {2, 0, 0}},
      {"obtuse at node 0", {0, 0, 0}, {-1, 1, 0}, {2, 0, 0}},
      {"tilted in space", {1, 2, 3}, {2, 2, 4}, {1, 4, 3}},
  };
  // The first three cases have a base of 2 on the x axis and a height of 1, so the area is 1
  // wherever B projects onto the base line. The tilted one gives half the length of (-2, 0, 2),
  // about 1.414.
  for (const TCase& c : cases) {
    TNodeList nodes;
    auto interface = WallInterface(nodes, test::CornersFirstTriangle(c.A, c.B, c.C));
    interface->CalculateArea();
    EXPECT_NEAR(interface->GetAreaLength(), P::TriArea(c.A, c.B, c.C), 1e-12) << c.Name;
  }
  // One node is too few for a polygon and seven are more than the routine takes; the two ends fail
  // with different exception types.
  TStructureNodeList few;
  few.Add(TNode());
  EXPECT_THROW(CalculateProjectedPolygonArea(few), EArgumentOutOfRangeException);
  TNodeList nodes;
  TStructureInterface2D many(1, 7);
  SetStructureNodes(nodes, many, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
  EXPECT_THROW(CalculateProjectedPolygonArea(many.Nodes()), ERangeError);
}

TEST(StructureInterface, SixStressPointsOfTheDegreeFourRuleLieInsideAndMiddlePointIsTheMean) {
  TNodeList nodes;
  const P a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 1};
  auto interface = WallInterface(nodes, test::CornersFirstTriangle(a, b, c));
  interface->CreateStressPoints();
  ASSERT_EQ(interface->NrStressPoints(), 6);
  for (std::int32_t k = 0; k < 6; ++k) {
    const TStructureStressPoint* point = interface->GetStressPoints(k);
    EXPECT_EQ(point->ID(), k + 1);
    EXPECT_TRUE(P::PointInTri(a, b, c, point->Coord(), 1e-12)) << k;
  }
  // On a straight triangle a point is where its local coordinates (L1, L2) map linearly.
  ExpectNear(interface->GetStressPoints(0)->Coord(), a + 0.091576213509771 * (b - a) + 0.816847572980459 * (c - a));
  interface->CreateMiddleNodes();
  // With straight edges the mean of all six nodes equals that of the three corners, here (2/3,
  // 2/3, 1/3).
  P sum;
  for (const TNode& node : interface->Nodes()) sum = sum + node.Coord();
  ExpectNear(interface->MP(), (1.0 / 6) * sum);
}

TEST(StructureInterface, AxesFollowTheFirstEdgeAndABentEdgeMakesItCurved) {
  TNodeList nodes;
  auto interface = WallInterface(nodes, test::CornersFirstTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  // The chain point is set first because InitializeLocalCoords takes it as the origin of the axes.
  interface->SetMPChain({0.3, 0.3, 0});
  interface->InitializeLocalCoords();
  EXPECT_FALSE(interface->IsCurved());
  const TStructureCoordSystem& axes = interface->LocalCoords();
  ExpectNear(axes.Location, {0.3, 0.3, 0});
  // Axis1 runs from node 0 to node 1, and Axis3 points against the cross product of edges 0-1 and
  // 0-2. Axis2 completes a right-handed system: (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
  ExpectNear(axes.Axis1, {1, 0, 0});
  ExpectNear(axes.Axis3, {0, 0, -1});
  ExpectNear(axes.Axis2, {0, -1, 0});
  // The middle node of edge 1-2 lifted out of the plane bends that edge.
  interface->Nodes()[4].SetCoord({0.5, 0.5, 0.2});
  interface->DetermineIsCurved();
  EXPECT_TRUE(interface->IsCurved());
}

// --- interfaces of plane models --------------------------------------------------------

TEST(StructureInterface2D, StraightAndCircularLinesGiveTheirAxesAndNormals) {
  TNodeList nodes;
  TStructureInterface2D chord(1, 2);
  SetStructureNodes(nodes, chord, {{0, 0, 0}, {1, 0, 0}});
  chord.PostProcess();
  EXPECT_FALSE(chord.IsCurved());
  ExpectNear(chord.LocalCoords().Axis2, {0, -1, 0});
  ExpectNear(chord.LocalCoords().Location, {0.5, 0, 0});
  ExpectNear(chord.GetNormalAt(0.7, 0), {0, -1, 0});

  TStructureInterface2D straight(2, 3);
  SetStructureNodes(nodes, straight, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  straight.PostProcess();
  EXPECT_FALSE(straight.LocalCoords().IsCircle);

  // A quarter of the unit circle around (1, 1).
  const double s = std::sqrt(0.5);
  // The middle node sits at 45 degrees, at about (1.707, 1.707), which is distance 1 from (1, 1)
  // like both ends.
  TStructureInterface2D arc(3, 3);
  SetStructureNodes(nodes, arc, {{2, 1, 0}, {1 + s, 1 + s, 0}, {1, 2, 0}});
  arc.PostProcess();
  EXPECT_TRUE(arc.IsCurved());
  EXPECT_TRUE(arc.LocalCoords().IsCircle);
  ExpectNear(arc.LocalCoords().Location, {1, 1, 0});
  ExpectNear(arc.LocalCoords().Axis1, P{-1, 1, 0}.Normalized());  // the chord's axes stay
  // At Xi = 1 the last segment gives the last node: the normal points from it to the centre.
  ExpectNear(arc.GetNormalAt(1.0, 0), {0, -1, 0});
  ExpectNear(arc.GetNormalAt(0.0, 0), {-1, 0, 0});
}

TEST(StructureInterface2D, LinkNodesShapeDataAndLength) {
  TNodeList nodes;
  struct TCase {
    std::int32_t Count;
    std::int32_t ShapeNodes;
    std::int32_t LinkNode;  // -1: both nodes of a two-node line
  };
  // The link node is the middle one for three and five nodes. Four nodes have no middle node:
  // index 2 is used, and the shape data has only two nodes.
  const TCase cases[] = {{2, 2, -1}, {3, 3, 1}, {4, 2, 2}, {5, 5, 2}};
  for (const TCase& c : cases) {
    TStructureInterface2D interface(1, c.Count);
    std::vector<P> points;
    for (std::int32_t i = 0; i < c.Count; ++i) points.push_back({0.5 * i, 0, 0});
    SetStructureNodes(nodes, interface, std::span<const P>(points));
    for (std::int32_t i = 0; i < c.Count; ++i) interface.SetNodesW(i, nodes.Add(0.5 * i, 0, 0));
    EXPECT_EQ(interface.GetShapeData()->NrNodeIndices(), c.ShapeNodes) << c.Count;
    const auto id = [&](std::int32_t i) { return interface.Nodes()[i].ID(); };
    const auto idW = [&](std::int32_t i) { return interface.GetNodesW(i).ID(); };
    if (c.LinkNode < 0) {
      EXPECT_EQ(LinkNodes(interface), (std::array{id(0), id(1), 0, 0}));
      EXPECT_EQ(WallLinkNodes(interface), (std::array{idW(0), idW(1), 0, 0}));
    } else {
      EXPECT_EQ(LinkNodes(interface), (std::array{id(c.LinkNode), 0, 0, 0})) << c.Count;
      EXPECT_EQ(WallLinkNodes(interface), (std::array{idW(c.LinkNode), 0, 0, 0})) << c.Count;
    }
    interface.CalculateArea();
    interface.CalculateLength();
    // Nodes lie 0.5 apart, so five of them give 4 x 0.5 = 2. These multiples of 0.5 are exact in
    // binary, which allows an exact comparison.
    EXPECT_EQ(interface.GetAreaLength(), 0.5 * (c.Count - 1));
    interface.CreateStressPoints();
    EXPECT_EQ(interface.NrStressPoints(), c.Count);
  }
}

TEST(StructureInterface2D, TheStripsInterfacesFaceEachOtherAndPostProcessEvenWhenDisabled) {
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model);
  auto& left = dynamic_cast<TStructureInterface2D&>(*model->StructureList()[2]);
  auto& right = dynamic_cast<TStructureInterface2D&>(*model->StructureList()[3]);
  right.SetEnabled(false);
  // The slot is linked while the interface is disabled, so the true flag below shows that
  // PostProcess works on it all the same, unlike on the triangular interface above.
  right.SetNodesW(0, right.Nodes()[0]);
  for (TStructureInterface2D* interface : {&left, &right}) interface->PostProcess();
  EXPECT_FALSE(left.HasLinkedNodes());
  EXPECT_TRUE(right.HasLinkedNodes());
  // They run opposite ways along the plate, so their normals are opposite.
  ExpectNear(left.LocalCoords().Axis2, {1, 0, 0});
  ExpectNear(right.LocalCoords().Axis2, {-1, 0, 0});
  ExpectNear(left.MP(), {1, 0.5, 0});
  // Because they run opposite ways, the first node of the left one and the last node of the right
  // one face the same node. The link made at slot 0 of the right one does not touch its slot 2.
  EXPECT_EQ(left.GetNodeOtherSide(left.Nodes()[0]), right.GetNodeOtherSide(right.Nodes()[2]));
}

}  // namespace structure_interface_test
}  // namespace qvx
