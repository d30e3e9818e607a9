/*
 * Checks how the vectors that draw coinciding nodes apart are gathered from discontinuities and
 * connections, and how the smoother spreads such vectors over soil elements. The gathering tests
 * build elements by hand, pass them to Fill through a list that owns nothing, call Normalize and
 * read the vectors back per node. The smoother tests skip Fill: they set node values directly and
 * let Execute write into the same data object. Elements, nodes and data are local to a test, so no
 * state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "runtime/Exceptions.h"
#include "model/datamodel/ConnectivityDisplacementData.h"
#include "model/datamodel/ConnectivitySmoother.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace connectivity_displacement_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::SetStructureNodes;

// A straight plane discontinuity along the points with other-side nodes of its own at the same places.
std::unique_ptr<TStructureDiscontinuity2D> Discontinuity2D(TNodeList& ANodes, std::initializer_list<P> APoints,
                                                           bool ANegative) {
  // With ANegative true and points running along +X, the element's own nodes are expected to move
  // to +Y and the other-side nodes to -Y.
  auto element = std::make_unique<TStructureDiscontinuity2D>(1, static_cast<std::int32_t>(APoints.size()), ANegative);
  SetStructureNodes(ANodes, *element, APoints);
  std::int32_t i = 0;
  // Each other-side node is a new node at the same coordinates, so the two sides differ in
  // identity only. Displacements are looked up per node, which lets two nodes at one place move in
  // opposite directions.
  for (const P& p : APoints) element->SetNodesW(i++, ANodes.Add(p.X, p.Y, p.Z));
  // The axes follow the order of the nodes, so they are set up once the nodes are in place.
  element->InitializeLocalCoords();
  return element;
}

// A flat 3D discontinuity (corners first); the middle nodes are doubled only with ADoubleMiddleNodes.
std::unique_ptr<TStructureDiscontinuity3D> Discontinuity3D(TNodeList& ANodes, const P& A, const P& B, const P& C,
                                                           bool ADoubleMiddleNodes) {
  auto element = std::make_unique<TStructureDiscontinuity3D>(1);
  const std::array<P, 6> points = test::CornersFirstTriangle(A, B, C);
  SetStructureNodes(ANodes, *element, std::span<const P>(points));
  for (std::int32_t i = 0; i < 6; ++i) {
    const P& p = points[static_cast<std::size_t>(i)];
    // An undoubled middle node is expressed by giving the other side the element's own node, so
    // both sides hold the same one. The corners 0 to 2 are doubled in either case; with
    // ADoubleMiddleNodes false, i = 4 takes Nodes()[4].
    element->SetNodesW(i, i < 3 || ADoubleMiddleNodes ? ANodes.Add(p.X, p.Y, p.Z) : element->Nodes()[i]);
  }
  element->CalculateMidPoint();
  // The chain value is the mid point itself, so CalculateMidPoint has to come first.
  element->SetMPChain(element->MP());
  element->CalculateArea();
  element->InitializeLocalCoords();
  return element;
}

// A list that does not own the elements.
struct ListOf {
  // The tests hold their elements in a unique_ptr or on the stack, so an owning list would delete
  // them a second time.
  TStructureList List{false};
  ListOf(std::initializer_list<TStructure*> AElements) {
    for (TStructure* element : AElements) List.Add(element);
  }
  // Lets a temporary ListOf be passed straight to Fill. The list is gone at the end of that
  // statement, while the elements and nodes live on for the checks.
  operator const TStructureList&() const { return List; }
};

TEST(ConnectivityDisplacementData, BothSidesOfAPlaneDiscontinuityAreDrawnApart) {
  TNodeList nodes;
  auto element = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
  TConnectivityDisplacementData data;
  data.Fill(false, ListOf({element.get()}));
  data.Normalize();
  // The line runs along X, so the offset across it lies along Y. The middle node is doubled like
  // the ends and gets the same full offset.
  for (std::int32_t i = 0; i < 3; ++i) {
    ExpectNear(data.GetConnectivityDisplacement(element->Nodes()[i]), {0, 1, 0});
    ExpectNear(data.GetConnectivityDisplacement(element->GetNodesW(i)), {0, -1, 0});
  }
  // This node is added after Fill and belongs to no element, so it must have no entry.
  EXPECT_FALSE(data.HasAnyConnectivityDisplacement() && data.HasConnectivityDisplacement(nodes.Add(5, 5, 0)));
}

TEST(ConnectivityDisplacementData, AnElementWithoutOtherSideNodesAddsNothing) {
  TNodeList nodes;
  auto element = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
  // Takes back the doubling done by the helper: with one node on both sides there is nothing to
  // draw apart.
  for (std::int32_t i = 0; i < 3; ++i) element->SetNodesW(i, element->Nodes()[i]);
  TConnectivityDisplacementData data;
  data.Fill(false, ListOf({element.get()}));
  EXPECT_FALSE(data.HasAnyConnectivityDisplacement());
}

TEST(ConnectivityDisplacementData, CancellingPlaneOffsetsPushTheNodesAlongTheLine) {
  TNodeList nodes;
  auto up = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
  // The same nodes, running the other way: its perpendicular offsets cancel the first one's.
  auto down = std::make_unique<TStructureDiscontinuity2D>(2, 3, true);
  for (std::int32_t i = 0; i < 3; ++i) {
    // The nodes are shared with the first element: item 0 here is its node at x = 2, item 2 its
    // node at x = 0. Both elements therefore contribute to the same three entries, +Y from one and
    // -Y from the other, which add up to zero.
    down->Nodes().SetItem(i, up->Nodes()[2 - i]);
    const P p = up->Nodes()[2 - i].Coord();
    // The other-side nodes are new ones, so each gets a contribution from one element and keeps
    // its perpendicular offset.
    down->SetNodesW(i, nodes.Add(p.X, p.Y, p.Z));
  }
  down->InitializeLocalCoords();
  TConnectivityDisplacementData data;
  data.Fill(false, ListOf({up.get(), down.get()}));
  data.Normalize();
  // Each node away from its neighbour along the first element's other side.
  ExpectNear(data.GetConnectivityDisplacement(up->Nodes()[0]), {-1, 0, 0});
  // The middle node has a neighbour on either side and is pushed away from the one before it: (1,
  // 0, 0) - (0, 0, 0) = (1, 0, 0). Node 0 has none before it and moves away from node 1, towards
  // -X.
  ExpectNear(data.GetConnectivityDisplacement(up->Nodes()[1]), {1, 0, 0});
  ExpectNear(data.GetConnectivityDisplacement(up->Nodes()[2]), {1, 0, 0});
  ExpectNear(data.GetConnectivityDisplacement(up->GetNodesW(1)), {0, -1, 0});
  ExpectNear(data.GetConnectivityDisplacement(down->GetNodesW(1)), {0, 1, 0});
}

TEST(ConnectivityDisplacementData, ThreeDimensionalSidesMoveAlongTheNormal) {
  TNodeList nodes;
  auto element = Discontinuity3D(nodes, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, true);
  TConnectivityDisplacementData data;
  data.Fill(true, ListOf({element.get()}));
  data.Normalize();
  for (std::int32_t i = 0; i < 6; ++i) {
    // Comparing with the element's own normal keeps the test independent of which way the corners
    // turn. It also requires Axis3 to have unit length, since the displacement has been
    // normalised.
    ExpectNear(data.GetConnectivityDisplacement(element->Nodes()[i]), element->LocalCoords().Axis3, 1e-12);
    ExpectNear(data.GetConnectivityDisplacement(element->GetNodesW(i)), -1.0 * element->LocalCoords().Axis3, 1e-12);
  }
}

TEST(ConnectivityDisplacementData, UndoubledMiddleNodesMoveOutOfTheirEdges) {
  TNodeList nodes;
  auto element = Discontinuity3D(nodes, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, false);
  TConnectivityDisplacementData data;
  data.Fill(true, ListOf({element.get()}));
  data.Normalize();
  // Node 3 + k is the middle of the edge from corner k to corner k + 1.
  ExpectNear(data.GetConnectivityDisplacement(element->Nodes()[3]), {0, -1, 0}, 1e-12);
  // The edge from (2, 0, 0) to (0, 1, 0) has the direction (-2, 1, 0). Perpendicular to it is (1,
  // 2, 0), as -2 * 1 + 1 * 2 = 0, and this sign points away from corner 0. Its length is the root
  // of 5, giving about (0.447, 0.894, 0).
  ExpectNear(data.GetConnectivityDisplacement(element->Nodes()[4]), P(1, 2, 0).Normalized(), 1e-12);
  ExpectNear(data.GetConnectivityDisplacement(element->Nodes()[5]), {-1, 0, 0}, 1e-12);
  // A corner: its side's normal plus the outward normals of its two edges.
  const P corner = data.GetConnectivityDisplacement(element->Nodes()[0]);
  // Corner 0 lies on the edges of nodes 3 and 5, whose outward normals are (0, -1, 0) and (-1, 0,
  // 0). Testing the signs alone leaves the weight of each part in the sum open.
  EXPECT_LT(corner.X, 0.0);
  EXPECT_LT(corner.Y, 0.0);
}

// Two horizontal plates joined along the X axis at x = 0 and 1, the custom plate reaching to y = -1.
struct TJoinedPlates {
  // Declared before the plates and so destroyed after them, as the plates refer to these nodes.
  TNodeList Nodes;
  TStructurePlate Reference{1};
  TStructurePlate Custom{2};

  TJoinedPlates() {
    for (TStructurePlate* plate : {&Reference, &Custom}) {
      // The points are in contour order, corners and middle nodes alternating, unlike the
      // corners-first discontinuities. Nodes 0, 1 and 2 thus lie on the joint at y = 0, with node
      // 1 in its middle.
      SetStructureNodes(Nodes, *plate, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, -0.5, 0}, {0, -1, 0}, {0, -0.5, 0}});
      plate->CalculateMP();
      plate->SetMPChain(plate->MP());
      plate->InitializeLocalCoords();
    }
  }
  // Pairs the nodes of the same index in both plates. The pair points to the plates inside this
  // object, which therefore has to stay in place while the connection is in use.
  void AddPair(TStructureConnection& AConnection, std::int32_t ANode) {
    // Add takes over the pair and returns its index, by which the stored pair is fetched again to
    // set its parts.
    auto& pair = *AConnection.ConnectionNodePairs()[AConnection.ConnectionNodePairs().Add(
        std::make_unique<TConnectionNodePair>(Reference.Nodes()[ANode], Custom.Nodes()[ANode]))];
    pair.ReferencePart = &Reference;
    pair.CustomPart = &Custom;
  }
};

TEST(ConnectivityDisplacementData, ConnectionsMoveTheirCustomNodesTowardsTheCustomPart) {
  TJoinedPlates plates;
  TStructureConnectionPlatePlate platePlate;
  plates.AddPair(platePlate, 0);
  // The second pair gives the joint its direction, from x = 0 to x = 1. Across it in the plane of
  // the plates lies Y, and the custom plate is on the negative side, hence (0, -1, 0) for both
  // nodes.
  plates.AddPair(platePlate, 2);
  TStructureConnectionBeamPlate beamPlate;
  // One pair is enough for a beam: the expected direction is the custom plate's own first axis and
  // needs no line between pairs.
  plates.AddPair(beamPlate, 1);
  TConnectivityDisplacementData data;
  data.Fill(true, ListOf({&platePlate, &beamPlate}));
  data.Normalize();
  ExpectNear(data.GetConnectivityDisplacementStructure(plates.Custom.Nodes()[0]), {0, -1, 0}, 1e-12);
  ExpectNear(data.GetConnectivityDisplacementStructure(plates.Custom.Nodes()[2]), {0, -1, 0}, 1e-12);
  ExpectNear(data.GetConnectivityDisplacementStructure(plates.Custom.Nodes()[1]),
             plates.Custom.LocalCoords().Axis1.Normalized(), 1e-12);
  // Kept apart from the doubled nodes.
  EXPECT_FALSE(data.HasConnectivityDisplacement(plates.Custom.Nodes()[0]));
  // A node without an entry reads as a zero vector, so only HasConnectivityDisplacement can tell a
  // missing entry from a stored zero.
  ExpectNear(data.GetConnectivityDisplacement(plates.Custom.Nodes()[0]), {0, 0, 0});
}

TEST(ConnectivityDisplacementData, APlateConnectionWithOnePairFailsKeepingWhatWasGathered) {
  TJoinedPlates plates;
  TNodeList nodes;
  auto element = Discontinuity3D(nodes, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, true);
  TStructureConnectionPlatePlate platePlate;
  plates.AddPair(platePlate, 0);
  TConnectivityDisplacementData data;
  // A single pair gives no joint direction. What the discontinuity contributed before the throw is
  // not taken back, so whoever catches this exception holds partly filled data.
  EXPECT_THROW(data.Fill(true, ListOf({element.get(), &platePlate})), EArgumentOutOfRangeException);
  EXPECT_TRUE(data.HasConnectivityDisplacement(element->Nodes()[0]));
}

TEST(ConnectivityDisplacementData, ScalingClearingAndLookups) {
  TNodeList nodes;
  const TNode a = nodes.Add(0, 0, 0);
  const TNode b = nodes.Add(1, 0, 0);
  TConnectivityDisplacementData data;
  EXPECT_FALSE(data.HasAnyConnectivityDisplacement());
  data.SetConnectivityDisplacement(a, {3, 4, 0});
  data.SetConnectivityDisplacement(a, {0, 0, 2});  // replaced, not added
  ExpectNear(data.GetConnectivityDisplacement(a), {0, 0, 2});
  ExpectNear(data.GetConnectivityDisplacement(b), {0, 0, 0});
  data.ConvertValues(1.0);
  ExpectNear(data.GetConnectivityDisplacement(a), {0, 0, 2});
  // The stored vectors are scaled in place, 2 * 1000 = 2000. Normalize then brings the length back
  // to 1, so a scale applied before it is lost.
  data.ConvertValues(1000.0);
  ExpectNear(data.GetConnectivityDisplacement(a), {0, 0, 2000});
  data.Normalize();
  ExpectNear(data.GetConnectivityDisplacement(a), {0, 0, 1});
  // Until here b had no entry and merely read as zero; now a zero vector is stored, whose length
  // cannot be divided by.
  data.SetConnectivityDisplacement(b, {0, 0, 0});
  data.Normalize();  // a zero vector stays zero
  ExpectNear(data.GetConnectivityDisplacement(b), {0, 0, 0});
  data.Clear();
  EXPECT_FALSE(data.HasAnyConnectivityDisplacement());
  EXPECT_FALSE(data.HasConnectivityDisplacement(a));
}

// --- smoothing over the soil elements ------------------------------------------------------

// A field linear in the position, so that interpolating it from the corners is exact.
P LinearField(const P& APosition) { return {1 + 2 * APosition.X, 3 * APosition.Y - APosition.X, 0.5 + APosition.Z}; }

TEST(ConnectivitySmoother, AffectedElementsTakeTheirCornersLinearField) {
  struct TCase {
    const char* Name;
    bool Is3D;
    std::int32_t NodesPerElement;
    // The corners come first in an element's numbering, so this count is also the index of the
    // first node that is not a corner.
    std::int32_t Corners;
  };
  for (const TCase c :
       {TCase{"6-node", false, 6, 3}, TCase{"15-node", false, 15, 3}, TCase{"10-node tetrahedron", true, 10, 4}}) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own mesh, because Execute goes over the whole element list with a single
    // node count.
    test::TSoilMesh mesh;
    TSoilElem* element = nullptr;
    if (c.NodesPerElement == 6)
      element = &test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, {2, 0, 0}, {0, 1, 0}));
    else if (c.NodesPerElement == 15)
      element = &test::AddStraightTriangle15(mesh, {P{0, 0, 0}, P{2, 0, 0}, P{0, 1, 0}});
    else element = &test::AddStraightTetra(mesh, {P{0, 0, 0}, P{2, 0, 0}, P{0, 1, 0}, P{0.5, 0.5, 3}});
    TConnectivityDisplacementData data;
    // Between the corners (0, 0, 0) and (2, 0, 0) the field's X part runs from 1 to 5, so a node
    // halfway at x = 1 must get 3, which is 1 + 2 * 1. The elements are straight, so their other
    // nodes fit this too.
    for (std::int32_t i = 0; i < c.Corners; ++i)
      data.SetConnectivityDisplacement(element->Node(i), LinearField(element->Node(i).Coord()));
    data.SetConnectivityDisplacement(element->Node(c.Corners), {100, 100, 100});  // overwritten
    TConnectivitySmoother().Execute(data, mesh.Elements, c.Is3D, c.NodesPerElement);
    for (std::int32_t i = 0; i < element->NodeCount(); ++i)
      ExpectNear(data.GetConnectivityDisplacement(element->Node(i)), LinearField(element->Node(i).Coord()), 1e-12);
  }
}

TEST(ConnectivitySmoother, ATetrahedronIsAffectedByItsCornersOnly) {
  test::TSoilMesh mesh;
  TSoilElem& element = test::AddStraightTetra(mesh, {P{0, 0, 0}, P{2, 0, 0}, P{0, 1, 0}, P{0, 0, 3}});
  TConnectivitySmoother smoother;
  // Middle nodes 4 and 5 are no corners: their values stay and nothing else is set.
  TConnectivityDisplacementData middles;
  middles.SetConnectivityDisplacement(element.Node(4), {0, 1, 0});
  middles.SetConnectivityDisplacement(element.Node(5), {0, 0, 1});
  smoother.Execute(middles, mesh.Elements, true, 10);
  ExpectNear(middles.GetConnectivityDisplacement(element.Node(4)), {0, 1, 0});
  ExpectNear(middles.GetConnectivityDisplacement(element.Node(5)), {0, 0, 1});
  for (std::int32_t i = 6; i < 10; ++i) EXPECT_FALSE(middles.HasConnectivityDisplacement(element.Node(i))) << i;
  // One corner alone: the corners without a value count as zero.
  TConnectivityDisplacementData top;
  top.SetConnectivityDisplacement(element.Node(3), {0, 0, 2});
  smoother.Execute(top, mesh.Elements, true, 10);
  for (std::int32_t i = 4; i < 10; ++i) {
    // Nodes 7 to 9 lie halfway between a base corner and corner 3 and get (0 + 2) / 2 = 1 along Z.
    // Nodes 4 to 6 lie between two base corners and get zero.
    const bool onEdgeToTop = i >= 7;
    ExpectNear(top.GetConnectivityDisplacement(element.Node(i)), onEdgeToTop ? P{0, 0, 1} : P{0, 0, 0});
    // An interpolated zero is stored as an entry, which the value alone would not show.
    EXPECT_TRUE(top.HasConnectivityDisplacement(element.Node(i))) << i;
  }
}

TEST(ConnectivitySmoother, ATriangleWithoutCornerDisplacementsIsLeftAlone) {
  test::TSoilMesh mesh;
  TSoilElem& element = test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, {2, 0, 0}, {0, 1, 0}));
  TConnectivityDisplacementData data;
  // Node 3 is a middle node, so its value does not make the element affected: it is neither
  // overwritten nor passed on.
  data.SetConnectivityDisplacement(element.Node(3), {0, 1, 0});
  TConnectivitySmoother().Execute(data, mesh.Elements, false, 6);
  ExpectNear(data.GetConnectivityDisplacement(element.Node(3)), {0, 1, 0});
  EXPECT_FALSE(data.HasConnectivityDisplacement(element.Node(4)));
}

TEST(ConnectivitySmoother, OtherModelsAreLeftAloneOrRefused) {
  test::TSoilMesh mesh;
  TSoilElem& element = test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, {2, 0, 0}, {0, 1, 0}));
  TConnectivityDisplacementData data;
  // With a corner value set, a 6-node plane run would fill node 3. Finding node 3 without an entry
  // below therefore shows that a call wrote nothing.
  data.SetConnectivityDisplacement(element.Node(0), {0, 1, 0});
  TConnectivitySmoother smoother;
  // These combinations return quietly. The mesh is the same 6-node triangle throughout, so the
  // outcome depends on the flag and the count passed in.
  for (const auto& [is3D, count] : {std::pair{false, 3}, std::pair{true, 15}}) {
    smoother.Execute(data, mesh.Elements, is3D, count);
    EXPECT_FALSE(data.HasConnectivityDisplacement(element.Node(3))) << is3D << " " << count;
  }
  for (const std::pair<bool, std::int32_t>& refused : {std::pair{false, 10}, std::pair{true, 6}, std::pair{true, 3}}) {
    const auto [is3D, count] = refused;
    EXPECT_EQ(test::MessageOf([&] { smoother.Execute(data, mesh.Elements, refused.first, refused.second); }),
              "TConnectivitySmoother.Execute: Unknown soil type")
        << is3D << " " << count;
    // The refusal comes before anything is written, so the data stays usable after the exception.
    EXPECT_FALSE(data.HasConnectivityDisplacement(element.Node(3))) << is3D << " " << count;
  }
  // Without any displacement nothing is checked.
  TConnectivityDisplacementData empty;
  // The same flag and count were refused above, where one displacement was present.
  EXPECT_NO_THROW(smoother.Execute(empty, mesh.Elements, false, 10));
}

}  // namespace connectivity_displacement_test
}  // namespace qvx
