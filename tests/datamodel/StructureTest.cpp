/*
 * Checks what structures have in common (local axes, point factors, shape values, quality
 * measures, force records and lookups by node or stress point) and then the operations of
 * TStructureList on whole chains. Beams, anchors, plates and geogrids on small, simple shapes
 * stand in for the general structure, so the expected numbers can be worked out by hand.
 * FlatGeoGrid supplies the triangle whose local coordinates equal its X and Y, and TChainList
 * supplies a list of beams with given chain numbers. Axes, stress points and force records exist
 * only after the calls that create them, and the tests make those calls in that order.
 */
#include "model/datamodel/Structure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace structure_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::SetStructureNodes;

// A flat geogrid on the unit right triangle in the XY plane, nodes in contour order.
std::unique_ptr<TStructureGeoGrid> FlatGeoGrid(TNodeList& ANodes) {
  auto grid = std::make_unique<TStructureGeoGrid>(1);
  // The even indices are the corners and the odd ones the mid-sides between them. The shape values
  // and point factors below rely on this order.
  SetStructureNodes(ANodes, *grid, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0}});
  return grid;
}

TEST(Structure, GivenAxesAreTakenOnlyWhenTheArrayHoldsTheElementsNineValues) {
  TNodeList nodes;
  TStructureBeam beam(1);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  // Element 3 reads values 27 to 35: 35 values are too few.
  std::vector<double> axes(35, 0.0);
  // The index counts from zero with nine values for each element, three per axis. A short array
  // does not raise; the axes are taken from the nodes instead.
  beam.InitializeLocalCoords(3, axes);
  ExpectNear(beam.LocalCoords().Axis1, P{1, 1, 0}.Normalized());
  axes.resize(36, 0.0);
  const double given[9] = {0, 0, 2, 0, 3, 0, -4, 0, 0};
  // The axes are given with the lengths 2, 3 and 4 and come out with length 1, so the caller need
  // not normalize them.
  std::copy(std::begin(given), std::end(given), axes.begin() + 27);
  beam.InitializeLocalCoords(3, axes);
  ExpectNear(beam.LocalCoords().Axis1, {0, 0, 1});
  ExpectNear(beam.LocalCoords().Axis2, {0, 1, 0});
  ExpectNear(beam.LocalCoords().Axis3, {-1, 0, 0});
  // Given axes that are not valid (a zero axis) are replaced by the geometry's.
  std::fill(axes.begin() + 27, axes.end(), 0.0);
  beam.InitializeLocalCoords(3, axes);
  ExpectNear(beam.LocalCoords().Axis1, P{1, 1, 0}.Normalized());
}

// Axis 2 is the part of a start vector that is perpendicular to axis 1. For (1, 1, 0) the start is
// (1, 0, 0); taking away its share along the line, (0.5, 0.5, 0), leaves (0.5, -0.5, 0). A line
// along Y cannot start from (0, -1, 0), as nothing perpendicular would be left. A slope of 1e-11
// still counts as level.
TEST(Structure, LineAxesTakeTheSecondAxisFromDownOrFromXByTheSlope) {
  struct TCase {
    P To;
    P Axis2;
  };
  // Axis 2 from (0, -1, 0) when axis 1 is level in Y, else from (1, 0, 0).
  const TCase cases[] = {{{1, 0, 0}, {0, -1, 0}},
                         {{0, 0, 1}, {0, -1, 0}},
                         {{1, 1e-11, 0}, {0, -1, 0}},
                         {{0, 1, 0}, {1, 0, 0}},
                         {{1, 1, 0}, P{0.5, -0.5, 0}.Normalized()}};
  for (const TCase& c : cases) {
    TNodeList nodes;
    TStructureAnchor anchor(1);
    SetStructureNodes(nodes, anchor, {{0, 0, 0}, c.To});
    anchor.InitializeLocalCoords();
    ExpectNear(anchor.LocalCoords().Axis1, c.To.Normalized(), 1e-9);
    ExpectNear(anchor.LocalCoords().Axis2, c.Axis2, 1e-9);
    // The triple product of unit axes is 1 only for a right-handed set; a mirrored axis 3 would
    // give -1.
    EXPECT_NEAR(P::Dot(anchor.LocalCoords().Axis3, P::Cross(anchor.LocalCoords().Axis1, anchor.LocalCoords().Axis2)),
                1.0, 1e-12);
  }
}

TEST(Structure, TrianglePointFactorsFollowTheContourOrderOfTheNodes) {
  TNodeList nodes;
  auto grid = FlatGeoGrid(nodes);
  // These values lie outside the triangle, so the zeros expected at the first corner must come
  // from the call.
  double xi = -1, eta = -1, zeta = -1;
  // On the first corner of the first face.
  ASSERT_TRUE(grid->GetPointFactors({0, 0, 0}, xi, eta, zeta));
  ExpectNear({xi, eta, zeta}, {0, 0, 0});
  // Anywhere on the flat unit triangle the local coordinates are the point's own.
  for (const P& p : {P{0.2, 0.3, 0}, P{1, 0, 0}, P{0, 1, 0}, P{0.5, 0.5, 0}, P{0.1, 0.05, 0}, P{0.7, 0.2, 0}}) {
    ASSERT_TRUE(grid->GetPointFactors(p, xi, eta, zeta)) << p.ToString();
    ExpectNear({xi, eta, zeta}, p, 1e-9);
  }
  // The first point is in the plane but beyond the long edge, as 0.8 + 0.8 is more than 1. The
  // second is within the outline but 0.1 above the plane. Both have to be refused.
  EXPECT_FALSE(grid->GetPointFactors({0.8, 0.8, 0}, xi, eta, zeta));
  EXPECT_FALSE(grid->GetPointFactors({0.2, 0.2, 0.1}, xi, eta, zeta));
  // The same over given positions: twice as large.
  std::array<P, 6> doubled;
  for (int i = 0; i < 6; ++i) doubled[static_cast<std::size_t>(i)] = 2.0 * grid->Nodes()[i].Coord();
  // On the doubled triangle the point (0.4, 0.6) has the local coordinates (0.2, 0.3), half its
  // own. The nodes' own coordinates play no part.
  ASSERT_TRUE(grid->GetDeformedPointFactors(doubled, {0.4, 0.6, 0}, xi, eta, zeta));
  ExpectNear({xi, eta, zeta}, {0.2, 0.3, 0}, 1e-9);
  // Three positions are too few for six nodes, which raises before a missing entry could be read.
  EXPECT_THROW(grid->GetDeformedPointFactors(std::span<const P>(doubled).first(3), {0.4, 0.6, 0}, xi, eta, zeta),
               ERangeError);
  // The shape array gives the point back from the nodes.
  const TShapeArray n = grid->GetShapeArray(0.2, 0.3);
  P back;
  // The values are multiplied with the nodes index by index, so a shape array in another order
  // than the nodes would give a different point.
  for (int i = 0; i < 6; ++i) back = back + n[static_cast<std::size_t>(i)] * grid->Nodes()[i].Coord();
  ExpectNear(back, {0.2, 0.3, 0});
}

TEST(Structure, LinePointFactorsAndShapeArrays) {
  TNodeList nodes;
  TStructureBeam beam(1);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  double xi = -1, eta = -1, zeta = -1;
  ASSERT_TRUE(beam.GetPointFactors({1.5, 0, 0}, xi, eta, zeta));
  EXPECT_DOUBLE_EQ(xi, 0.75);
  EXPECT_FALSE(beam.GetPointFactors({1.5, 0.1, 0}, xi, eta, zeta));
  // A failed search resets the factor to 0 and does not keep the 0.75 of the call before, so the
  // returned flag must be checked before the factors are used.
  EXPECT_EQ(xi, 0.0);
  // At 0.75 the point is halfway between the middle and the last node, and the values are linear
  // on each half: 0, 0.5 and 0.5. Quadratic functions would give -0.125, 0.75 and 0.375.
  const TShapeArray n = beam.GetShapeArray(0.75, 0);
  EXPECT_DOUBLE_EQ(n[0], 0.0);
  EXPECT_DOUBLE_EQ(n[1], 0.5);
  EXPECT_DOUBLE_EQ(n[2], 0.5);
  EXPECT_EQ(TStructure::GetSingleNodeShapeArray()[0], 1.0);
  // The triangle's values in element order: each node's own value is 1 at its place.
  TNodeList gridNodes;
  auto grid = FlatGeoGrid(gridNodes);
  for (int k = 0; k < 6; ++k) {
    const P local = grid->ShapeData()->GetShapeLocations(k);
    const TShapeArray values = TStructure::GetTriangle6ShapeArray(local.X, local.Y);
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(values[static_cast<std::size_t>(j)], j == k ? 1.0 : 0.0, 1e-12) << k;
  }
}

TEST(Structure, NodeIndexMatchesNumbersAndNormalsMatchTheNodeItself) {
  TNodeList nodes;
  auto grid = FlatGeoGrid(nodes);
  grid->InitializeLocalCoords();
  const TNode twin = nodes.AddNode(grid->Nodes()[2].ID(), 5, 5, 5);  // another node with node 2's number
  // The twin lies elsewhere but is found at index 2, since the search compares numbers and not
  // places or objects.
  EXPECT_EQ(grid->GetLocalNodeIndex(twin), 2);
  // On this flat grid axis 3 is (0, 0, 1) too, so both normals have the same value and do not show
  // by which way each was found.
  ExpectNear(grid->GetNormalAtNode(twin), {0, 0, 1});
  ExpectNear(grid->GetNormalAtNode(grid->Nodes()[2]), grid->LocalCoords().Axis3);
  EXPECT_EQ(grid->GetLocalNodeIndex(TNode()), -1);
}

// The numbers 12, 3 and 1, 23 would both read 123 if simply joined; the comma keeps the two
// structures apart. The order of the nodes is kept in the text.
TEST(Structure, NodeHashSeparatesTheNumbers) {
  TNodeList nodes;
  TStructureAnchor a(1), b(2);
  a.Nodes().SetItem(0, nodes.AddNode(12, 0, 0, 0));
  a.Nodes().SetItem(1, nodes.AddNode(3, 1, 0, 0));
  b.Nodes().SetItem(0, nodes.AddNode(1, 0, 0, 0));
  b.Nodes().SetItem(1, nodes.AddNode(23, 1, 0, 0));
  EXPECT_NE(a.GetNodeHash(), b.GetNodeHash());
  EXPECT_EQ(a.GetNodeHash(), "12,3");
}

TEST(Structure, QualityOfTrianglesAndNeutralValuesOtherwise) {
  TNodeList nodes;
  const double h = std::sqrt(3.0) / 2;
  TStructurePlate plate(1);
  // With the height √3/2 over a base of 1 the triangle is equilateral, the shape for which all
  // four measures reach 1.
  SetStructureNodes(nodes, plate, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.75, h / 2, 0}, {0.5, h, 0}, {0.25, h / 2, 0}});
  EXPECT_NEAR(plate.GetLengthQuality(false), 1.0, 1e-12);
  EXPECT_NEAR(plate.GetAngleQuality(false), 1.0, 1e-12);
  EXPECT_NEAR(plate.GetQQuality(false), 1.0, 1e-12);
  EXPECT_NEAR(plate.GetQualitySICN(false), 1.0, 1e-9);
  // A flattened triangle.
  nodes[4].SetUpdatedCoord({0.5, 0.1, 0});
  nodes[3].SetUpdatedCoord({0.75, 0.05, 0});
  nodes[5].SetUpdatedCoord({0.25, 0.05, 0});
  // The argument selects the updated coordinates. The tip now stands 0.1 above the base, which
  // leaves base angles of about 11 degrees in place of 60.
  EXPECT_LT(plate.GetAngleQuality(true), 0.3);
  EXPECT_LT(plate.GetQualitySICN(true), 0.3);
  TStructureBeam beam(1);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(beam.GetLengthQuality(false), 0.0);
  EXPECT_EQ(beam.GetAngleQuality(false), 0.0);
  EXPECT_EQ(beam.GetQQuality(false), 0.0);
  // For a line this measure reports -1 while the other three report 0, so callers cannot use one
  // common value to detect a missing quality.
  EXPECT_EQ(beam.GetQualitySICN(false), -1.0);
}

TEST(Structure, ForcesPerNodeAndPerStressPoint) {
  TNodeList nodes;
  TStructureBeam beam(4);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The stress points must exist before CreateForces, which makes one record for each of them next
  // to one for each node.
  beam.CreateStressPointsForBeamEmbeddedPileOrCable();
  beam.SmoothedForces().Add(new TStructureForces(0, &beam));
  beam.CreateForces();
  ASSERT_EQ(beam.Forces().Count(), 3);
  EXPECT_EQ(beam.Forces()[2]->NodeID(), nodes[2].ID());
  ASSERT_EQ(beam.SPForcesList().Count(), 2);
  // A record of a stress point holds the point's index as its NodeID, counted from 0, whereas a
  // record of a node holds the node's number.
  EXPECT_EQ(beam.GetSPForces(1)->NodeID(), 1);
  EXPECT_EQ(beam.GetSPForce(beam.GetStressPoints(1)), beam.GetSPForces(1));
  EXPECT_EQ(beam.SmoothedForces().Count(), 1);  // untouched
  // The point has the number of the beam's first stress point but is another object. GetSPForce
  // and UseStressPoint look for the object and do not find it; GetLocalStressPointIndex compares
  // numbers and returns 0.
  const TStructureStressPoint foreign(1, 0, 0, 0);
  EXPECT_EQ(beam.GetSPForce(&foreign), nullptr);
  EXPECT_EQ(beam.GetLocalStressPointIndex(&foreign), 0);  // same number
  EXPECT_FALSE(beam.UseStressPoint(&foreign));
  EXPECT_THROW(beam.GetSPForces(2), EArgumentOutOfRangeException);
}

TEST(Structure, ForcesMadeAgainStartAtZeroAndFollowTheNodes) {
  // The records of the same nodes are used again (holders of them stay valid);
  // a structure whose node count changed gets records of its new nodes.
  TNodeList nodes;
  TStructureBeam beam(4);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  beam.CreateStressPointsForBeamEmbeddedPileOrCable();
  beam.CreateForces();
  TStructureForces* first = beam.Forces()[0];
  // Each record is filled with results and a wrong node number, so the second CreateForces has to
  // reset both. Being the same objects, the records would otherwise carry these values on.
  for (TStructureForces* record : beam.Forces()) {
    record->SetResult(TStructureForces::TResultType::rtN, 5);
    record->SetResultVector(TStructureForces::TResultTypeVector::rtvRot, {1, 2, 3});
    record->SetNodeID(-1);
  }
  beam.GetSPForces(1)->SetResult(TStructureForces::TResultType::rtMxx, 3);
  beam.CreateForces();
  ASSERT_EQ(beam.Forces().Count(), 3);
  EXPECT_EQ(beam.Forces()[0], first);
  for (std::int32_t i = 0; i < 3; ++i) {
    const TStructureForces& record = *beam.Forces()[i];
    EXPECT_EQ(record.NodeID(), beam.Nodes().Items(i).ID()) << i;
    EXPECT_EQ(record.GetResult(TStructureForces::TResultType::rtN), 0.0) << i;
    EXPECT_EQ(record.GetResultVector(TStructureForces::TResultTypeVector::rtvRot), TQvxPointRec()) << i;
  }
  EXPECT_EQ(beam.GetSPForces(1)->GetResult(TStructureForces::TResultType::rtMxx), 0.0);
  EXPECT_EQ(beam.GetSPForces(1)->NodeID(), 1);
  // The beam was made for three nodes and now gets four, so the existing records no longer fit.
  // Pointers such as first are not used after this point.
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  beam.CreateForces();
  ASSERT_EQ(beam.Forces().Count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(beam.Forces()[i]->NodeID(), beam.Nodes().Items(i).ID()) << i;
    EXPECT_EQ(beam.Forces()[i]->Structure(), &beam) << i;
    EXPECT_EQ(beam.Forces()[i]->GetResult(TStructureForces::TResultType::rtN), 0.0) << i;
  }
}

TEST(Structure, UnsetNodesRaiseInsteadOfBeingRead) {
  TStructureBeam beam(7);  // three node entries, none set
  EXPECT_THROW(beam.InitializeLocalCoords(), EArgumentNilException);
  EXPECT_THROW(beam.BoundingBox(), EArgumentNilException);
  // A search for a number passes over unset nodes and reports false, unlike the geometry calls
  // above, which need coordinates and raise.
  EXPECT_FALSE(beam.UseNode(0, false));
  TStructureAnchor empty(1);
  // With no entries at all the failure is of another kind: the index is out of range, where an
  // unset entry counts as a nil argument.
  empty.SetNrNodes(0);
  EXPECT_THROW(empty.FirstNode(), EArgumentOutOfRangeException);
  EXPECT_THROW(empty.CreateStressPointsForBeamEmbeddedPileOrCable(), EArgumentOutOfRangeException);
}

TEST(Structure, TextAndElementType) {
  TNodeList nodes;
  TStructureBeam beam(3);
  SetStructureNodes(nodes, beam, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The eight characters are the number, an underscore, the kind and a CR LF pair, whatever the
  // platform's own line ending is.
  EXPECT_EQ(beam.ToString().substr(0, 8), "3_Beam\r\n");
  EXPECT_EQ(beam.GetElementType(), TModelComponentType::esBeam);
  EXPECT_EQ(TStructurePlate2D(1, 3).GetElementType(), TModelComponentType::esPlate);
  EXPECT_EQ(TStructureFixedAnchor(1).GetElementType(), TModelComponentType::esFixedNodeAnchor);
  const TDoubleAABB box = beam.BoundingBox();
  EXPECT_EQ(box.max[0], 2.0);
}

// --- the list ----------------------------------------------------------------------------

struct TChainList {
  // Members are destroyed in reverse order, so the list of structures goes before the nodes it
  // refers to. Items holds plain pointers, which let a test reach a beam by position without
  // asking the list.
  TNodeList Nodes;
  TStructureList List;
  std::vector<TStructure*> Items;

  // Beams with the chain numbers, numbered from 1.
  explicit TChainList(std::initializer_list<std::int32_t> AChains) {
    std::int32_t id = 0;
    for (const std::int32_t chain : AChains) {
      auto* beam = new TStructureBeam(++id);
      // The number is used as Z, which gives each beam its own three nodes. Beam 2 thus has the
      // entries 3 to 5 of the node list.
      SetStructureNodes(Nodes, *beam, {{0, 0, double(id)}, {1, 0, double(id)}, {2, 0, double(id)}});
      beam->SetChainNo(chain);
      List.Add(beam);
      Items.push_back(beam);
    }
  }
};

TEST(StructureList, ChainArraysChangeOnlyTheElementsTheyReach) {
  TChainList chains({0, 1, 2, 3});
  // The entry at index 0 belongs to chain 1, so {0, 1} switches chain 1 off and chain 2 on. Chain
  // 0 has no entry, and neither has chain 3.
  const std::int32_t enabled[] = {0, 1};
  chains.List.EnableByChain(enabled);
  EXPECT_TRUE(chains.Items[0]->Enabled());  // chain 0
  EXPECT_FALSE(chains.Items[1]->Enabled());
  EXPECT_TRUE(chains.Items[2]->Enabled());
  EXPECT_TRUE(chains.Items[3]->Enabled());  // beyond the array
  // The sign carries the switch and the magnitude the material: -5 sets material 5 and disables
  // the chain, 6 sets material 6 and enables it.
  const std::int32_t materials[] = {-5, 6, 7};
  chains.List.SetEnableMatByChain(materials);
  EXPECT_EQ(chains.Items[1]->MaterialID(), 5);
  EXPECT_FALSE(chains.Items[1]->Enabled());
  EXPECT_TRUE(chains.Items[2]->Enabled());
  // SetMatByChain stores the number as it is, sign included, so the same -5 now becomes the
  // material. Chain 2 lies beyond the single entry and keeps its 6.
  chains.List.SetMatByChain(std::span<const std::int32_t>(materials).first(1));
  EXPECT_EQ(chains.Items[1]->MaterialID(), -5);
  EXPECT_EQ(chains.Items[2]->MaterialID(), 6);
  // Chain 0 does not count as a chain, so the numbers 0 to 3 give 3.
  EXPECT_EQ(chains.List.GetNrChains(), 3);
  EXPECT_EQ(TStructureList().GetNrChains(), 0);
}

TEST(StructureList, TheLowestChainMaterialSwitchesOffWithoutAMaterial) {
  TChainList chains({1, 2});
  // The lowest 32-bit integer has no positive counterpart, and negating it would overflow. It is
  // expected to give material 0 and a disabled chain, while -3 takes the usual way to material 3.
  const std::int32_t materials[] = {std::numeric_limits<std::int32_t>::min(), -3};
  chains.List.SetEnableMatByChain(materials);
  EXPECT_EQ(chains.Items[0]->MaterialID(), 0);
  EXPECT_FALSE(chains.Items[0]->Enabled());
  EXPECT_EQ(chains.Items[1]->MaterialID(), 3);
  EXPECT_FALSE(chains.Items[1]->Enabled());
}

TEST(StructureList, LookupsAndRemoval) {
  TChainList chains({2, 1, 2});
  // The anchor shares number 2 with a beam. Numbers are unique only within a kind, so FindElement
  // needs the type as well.
  auto* anchor = new TStructureAnchor(2);
  test::SetStructureNodes(chains.Nodes, *anchor, {{0, 0, 0}, {0, 0, 1}});
  chains.List.Add(anchor);
  EXPECT_EQ(chains.List.FindElement(TStructureType::fsBeam, 2), chains.Items[1]);
  EXPECT_EQ(chains.List.FindElement(TStructureType::fsNodeToNodeAnchor, 2), anchor);
  EXPECT_EQ(chains.List.FindElement(TStructureType::fsBeam, 9), nullptr);
  // Entry 4 is the middle node of the second beam, so that beam alone is found.
  const auto users = chains.List.CreateStructureListUsingNode(chains.Nodes[4].ID());
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0], chains.Items[1]);
  const auto dictionary = chains.List.CreateChainDictionary();
  // Within a chain the structures keep the order of the list.
  EXPECT_EQ(dictionary.at(2), (std::vector<TStructure*>{chains.Items[0], chains.Items[2]}));
  EXPECT_TRUE(chains.List.HasVisibleStructures());
  // Removal goes by type and leaves the anchor, which becomes the first entry. Items is not
  // updated by it and is not read again below.
  chains.List.RemoveFromList(TStructureType::fsBeam);
  ASSERT_EQ(chains.List.Count(), 1);
  EXPECT_EQ(chains.List[0], anchor);
  EXPECT_TRUE(chains.List.HasVisibleStructures());  // a node-to-node anchor
  chains.List.RemoveFromList(TStructureType::fsNodeToNodeAnchor);
  EXPECT_FALSE(chains.List.HasVisibleStructures());
}

TEST(StructureList, StressPointOwnerIsTheFirstElementHoldingIt) {
  TChainList chains({1, 1});
  for (TStructure* s : chains.Items) static_cast<TStructureBeam*>(s)->CreateStressPointsForBeamEmbeddedPileOrCable();
  EXPECT_EQ(chains.List.GetStructuresUsingStressPoint(chains.Items[1]->GetStressPoints(0)), chains.Items[1]);
  // The number 1 also occurs among the beams' own stress points, yet no owner is found: the list
  // compares the objects, not their numbers.
  const TStructureStressPoint foreign(1, 0, 0, 0);
  EXPECT_EQ(chains.List.GetStructuresUsingStressPoint(&foreign), nullptr);
}

}  // namespace structure_test
}  // namespace qvx
