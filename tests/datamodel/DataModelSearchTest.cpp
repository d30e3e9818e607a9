/*
 * Exercises how a data model is searched: values of soil and structures at a position, picked
 * nodes and stress points, node sets per structure type, pile feet and element sizes. Tests work
 * on a small strip or tetrahedra model whose result data is replaced by a fake. Lambdas set on
 * that fake answer a node value from its coordinates or from an element's number, so the expected
 * result can be worked out by hand and shows which element was chosen. Several lookups keep what
 * they built until ResetReInitializedData, so a test that changes element activity goes through
 * that reset before it searches again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructurePiles.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace data_model_search_test {

using P = TQvxPointRec;
using test::ExpectNear;

// Gives the typed global ID as a plain number for arithmetic; where the fake answers 100 times
// this number, element 3 yields 300.
std::int32_t Number(const TSoilElem* AElement) { return AElement->GlobalID().AsOneBasedIndex(); }

// Members are constructed in declaration order, so the fake result scope is in place before the
// model is created, and it is destroyed after the model. Swapping the two would break that.
struct TStripModel {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TStripModel() {
    // The builder comes first, because the type lists and the bounds are derived from the
    // structures and nodes it puts into the model.
    test::BuildTriangleStripModel(*Model);
    test::FillStructureTypeLists(*Model);
    test::SetGeometryBounds(*Model);
  }
  test::TFakeResultData& Data() { return Results.Last(); }
};

TEST(DataModelSearch, ValuesInsideAnElementAreInterpolatedFromItsNodes) {
  TStripModel strip;
  // The field X + 2Y is linear, so interpolation from the nodes reproduces it at the point: 1.3 +
  // 2 × 0.4 = 2.1, whichever element is found.
  strip.Data().SoilNodeScalar = [](const TSoilElem*, const TNode& ANode) {
    return ANode.Coord().X + 2 * ANode.Coord().Y;
  };
  // Starts as true so that the check below proves the call itself cleared the flag.
  bool hidden = true;
  EXPECT_NEAR(
      strip.Model->GetContourTypeDataAtPosition(TContourType::ctUx, {1.3, 0.4, 0}, 0, 0, true, {}, false, &hidden), 2.1,
      1e-12);
  EXPECT_FALSE(hidden);
  // Outside the mesh there is no value.
  EXPECT_TRUE(std::isnan(
      strip.Model->GetContourTypeDataAtPosition(TContourType::ctUx, {9, 9, 0}, 0, 0, true, {}, false, &hidden)));
  // A hidden node value hides the point's value.
  strip.Data().Hidden = true;
  EXPECT_TRUE(std::isnan(
      strip.Model->GetContourTypeDataAtPosition(TContourType::ctUx, {1.3, 0.4, 0}, 0, 0, true, {}, false, &hidden)));
  // The point is the one that gave 2.1 before, so the NaN comes from the hidden node values and
  // not from a failed search.
  EXPECT_TRUE(hidden);
}

TEST(DataModelSearch, APointOnASharedEdgeIsEvaluatedInTheElementTheOffsetPointsTo) {
  TStripModel strip;
  // A value of its own in every element.
  strip.Data().SoilNodeScalar = [](const TSoilElem* AElement, const TNode&) { return 100.0 * Number(AElement); };
  TDataModel& model = *strip.Model;
  // The point lies on the line y = x between two elements, so its coordinates alone do not decide
  // which one answers.
  const P onDiagonal{0.5, 0.5, 0};
  std::set<TSoilElem*> sides;
  // The offsets step across the diagonal to (0.51, 0.49) and (0.49, 0.51). The plain search at the
  // shifted point names the element that must also answer for the unshifted point.
  for (const P offset : {P{0.01, -0.01, 0}, P{-0.01, 0.01, 0}}) {
    TSoilElem* expected = nullptr;
    ASSERT_TRUE(model.FindSoilElementAt(onDiagonal + offset, expected, {}, false));
    sides.insert(expected);
    EXPECT_DOUBLE_EQ(
        model.GetContourTypeDataAtPosition(TContourType::ctUx, onDiagonal, 0, 0, true, offset, false, nullptr),
        100.0 * Number(expected));
  }
  // Two different elements must have been met; otherwise the loop would pass even if the offset
  // had no effect.
  EXPECT_EQ(sides.size(), 2u);
  // Well inside an element the offset is not looked at.
  TSoilElem* inside = nullptr;
  const P interior{0.7, 0.2, 0};
  ASSERT_TRUE(model.FindSoilElementAt(interior, inside, {}, false));
  // Added to the point, this offset would lead to (0.1, 0.8), across the diagonal. The value still
  // has to come from the element found without it.
  EXPECT_DOUBLE_EQ(
      model.GetContourTypeDataAtPosition(TContourType::ctUx, interior, 0, 0, true, {-0.6, 0.6, 0}, false, nullptr),
      100.0 * Number(inside));
}

TEST(DataModelSearch, InactiveElementsAreNotFoundAndTheHashesFollowAReset) {
  TStripModel strip;
  TDataModel& model = *strip.Model;
  TSoilElem* found = nullptr;
  // The first search builds the soil hash, which the next line confirms.
  ASSERT_TRUE(model.FindSoilElementAt({1.3, 0.4, 0}, found, {}, false));
  EXPECT_TRUE(model.HasSoilHash());
  found->SetIsActive(false);
  // The reset discards the hash, so the next search cannot answer from one built while the element
  // was still active.
  model.ResetReInitializedData();
  EXPECT_FALSE(model.HasSoilHash());
  TSoilElem* again = nullptr;
  // A failed search returns false and leaves the null pointer as it was.
  EXPECT_FALSE(model.FindSoilElementAt({1.3, 0.4, 0}, again, {}, false));
  EXPECT_EQ(again, nullptr);
}

TEST(DataModelSearch, StructureValuesAreSeenFromTheGivenSide) {
  TStripModel strip;
  TDataModel& model = *strip.Model;
  // Each element answers its own ID (the two interfaces at x = 1 are 1 and 2).
  strip.Data().StructureNodeScalar = [](const TStructure* AStructure, const TNode&) { return 10.0 * AStructure->ID(); };
  // The checks below compare directions with structure normals, so the local coordinates are set
  // up for both types first.
  for (const TStructureType type : {TStructureType::fsPlate2D, TStructureType::fsInterface})
    for (TStructure* structure : model.GetStructureTypeList(type)) structure->InitializeLocalCoords();

  // The bottom plate: seen against its normal only.
  TStructure* plate = model.GetStructureTypeList(TStructureType::fsPlate2D)[0];
  const P onPlate{0.25, 0, 0};
  const P normal = plate->GetNormalAtNode(plate->Nodes()[1]);
  // Looking against the normal reaches the plate, and its value is 10 × ID 1 = 10. The same point
  // looked at along the normal gives NaN, as does a point away from the plate.
  EXPECT_DOUBLE_EQ(model.GetStructureContourTypeDataAtPosition(TContourType::ctUx, TStructureType::fsPlate2D, onPlate,
                                                               true, -1.0 * normal),
                   10.0);
  EXPECT_TRUE(std::isnan(model.GetStructureContourTypeDataAtPosition(TContourType::ctUx, TStructureType::fsPlate2D,
                                                                     onPlate, true, normal)));
  EXPECT_TRUE(std::isnan(model.GetStructureContourTypeDataAtPosition(TContourType::ctUx, TStructureType::fsPlate2D,
                                                                     {5, 5, 0}, true, normal)));

  // The two interfaces at x = 1, one on each side: the one facing against the direction answers.
  TStructureList& interfaces = model.GetStructureTypeList(TStructureType::fsInterface);
  ASSERT_EQ(interfaces.Count(), 2);
  const P onInterfaces{1, 0.25, 0};
  // Both interfaces pass through the same point, so position cannot separate them. Taking each
  // one's reversed normal as the direction must give 10 for the first and 20 for the second.
  for (TStructure* expected : interfaces) {
    double xi = 0, eta = 0, zeta = 0;
    // The local coordinates of the point are needed first, because the normal is asked for at that
    // place on the interface.
    ASSERT_TRUE(expected->GetPointFactors(onInterfaces, xi, eta, zeta));
    const P towards = -1.0 * expected->GetNormalAt(xi, eta);
    EXPECT_DOUBLE_EQ(model.GetStructureContourTypeDataAtPosition(TContourType::ctUx, TStructureType::fsInterface,
                                                                 onInterfaces, true, towards),
                     10.0 * expected->ID());
  }
}

// Same construction order as the strip fixture. The tests rely on the first tetrahedron being
// active and the second inactive.
struct TTetraModel {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TTetraModel() {
    test::BuildTwoTetrahedraModel(*Model);
    test::FillStructureTypeLists(*Model);
    test::SetGeometryBounds(*Model);
  }
};

TEST(DataModelSearch, StressPointsAreFoundInTheirElements) {
  TTetraModel tetra;
  TDataModel& model = *tetra.Model;
  TSoilElem* active = model.SoilElementList()[0];
  TSoilElem* inactive = model.SoilElementList()[1];
  ASSERT_TRUE(active->IsActive());
  ASSERT_FALSE(inactive->IsActive());
  // Indices within an element start at 0 while stress point IDs run on through the model: the
  // second element owns 5 to 8, so its index 2 is ID 7.
  TStressPoint* first = active->GetStressPoint(1);
  TStressPoint* other = inactive->GetStressPoint(2);
  EXPECT_EQ(model.GetStressPoint(first->ID(), false), first);
  EXPECT_EQ(model.GetStressPoint(other->ID(), false), nullptr);
  EXPECT_EQ(model.GetStressPoint(other->ID(), true), other);
  EXPECT_EQ(model.GetStressPoint(9999, true), nullptr);
  // The flag works the other way round than in GetStressPoint: there true admits points of
  // inactive elements, here true restricts the search to active ones.
  EXPECT_EQ(model.GetStressPointSoil(first, true), active);
  EXPECT_EQ(model.GetStressPointSoil(other, true), nullptr);
  EXPECT_EQ(model.GetStressPointSoil(other, false), inactive);

  TDistPoint pick;
  pick.PointType = TModelComponentType::esStressPoint;
  pick.PointNr = first->ID();
  model.FillDistPoint(pick);
  ExpectNear(pick.Position, first->Coord());
  // Nothing has been set on the fake yet, so the deformed position equals the original one.
  ExpectNear(pick.PosDeformed, first->Coord());
}

// A soil node moves by the total displacement the result data answers for it (on every route: the step file's
// buffer, or the database's providers), not by the model's node buffer alone; a hidden one leaves it in place. A
// node of no soil element moves by the buffer.
TEST(DataModelSearch, APickedNodeMovesByItsTotalDisplacement) {
  TTetraModel tetra;
  TDataModel& model = *tetra.Model;
  test::TFakeResultData& results = tetra.Results.Last();
  const TNode node = model.Nodes().Get(5);
  TDistPoint pick;
  pick.PointType = TModelComponentType::esNode;
  pick.PointNr = 5;
  model.FillDistPoint(pick);
  ExpectNear(pick.Position, node.Coord());
  ExpectNear(pick.PosDeformed, node.Coord());

  // Any other contour type or node is answered with (9, 9, 9), so asking for the wrong quantity
  // shows up as a large error.
  results.SoilNodeVector = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    return AType == TContourType::ctUtot && ANode.ID() == 5 ? P(0.1, 0.2, 0.3) : P(9, 9, 9);
  };
  model.FillDistPoint(pick);
  ExpectNear(pick.Position, node.Coord());
  ExpectNear(pick.PosDeformed, node.Coord() + P(0.1, 0.2, 0.3));
  results.Hidden = true;
  model.FillDistPoint(pick);
  // The pick still held the moved position from the call before, so this also proves that the
  // deformed position is written anew.
  ExpectNear(pick.PosDeformed, node.Coord());

  const TNode alone = model.Nodes().Add(7, 7, 7);
  TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(TContourType::ctUtot);
  // The buffer is sized after the node was added, so that the new node's ID has a slot when its
  // vector is set.
  displacements.PrepareNodeFilling(model.Nodes().Count());
  displacements.SetVector(alone.ID(), 0.1, 0.2, 0.3);
  pick.PointNr = alone.ID();
  model.FillDistPoint(pick);
  // The fake still reports hidden values here, yet the node moves: 7 + 0.1, 7 + 0.2, 7 + 0.3. The
  // buffer route does not depend on that flag.
  ExpectNear(pick.PosDeformed, P(7.1, 7.2, 7.3));

  // A node that does not exist, or another kind, leaves the positions alone.
  for (const auto& [type, number] :
       {std::pair{TModelComponentType::esNode, 99999}, std::pair{TModelComponentType::esNode, 0},
        std::pair{TModelComponentType::esStressPoint, 99999}, std::pair{TModelComponentType::esPlate, 1}}) {
    TDistPoint untouched;
    untouched.PointType = type;
    untouched.PointNr = number;
    // A preset position makes an unwanted write visible. Number 0 is among the cases because node
    // numbers start at 1.
    untouched.Position = {7, 7, 7};
    model.FillDistPoint(untouched);
    ExpectNear(untouched.Position, {7, 7, 7});
  }
}

TEST(DataModelSearch, ElementsByNodeAndNodeSetsPerType) {
  TTetraModel tetra;
  TDataModel& model = *tetra.Model;
  TSoilElem* second = model.SoilElementList()[1];
  // The corner (1, 1, 1) belongs to the second tetrahedron only.
  TNode top;
  for (std::int32_t i = 0; i < second->NodeCount(); ++i)
    if (second->Node(i).Coord() == P(1, 1, 1)) top = second->Node(i);
  // A default node converts to false, so this stops the test if no node of the tetrahedron lies at
  // the corner.
  ASSERT_TRUE(top);
  // The second tetrahedron is inactive, so the search by node does not depend on activity.
  EXPECT_EQ(model.GetNodeSoil(top), second);
  EXPECT_EQ(model.GetNodeSoil(model.SoilElementList()[0]->Node(0)), model.SoilElementList()[0]);
  TStructure* plate = model.StructureList()[0];
  EXPECT_EQ(model.GetNodeStructure(plate->Nodes()[2]), plate);
  EXPECT_EQ(model.GetNodeStructure(model.Nodes().Add(7, 7, 7)), nullptr);

  // Soil node sets hold the active elements' nodes only; one set per step.
  const auto& soil = model.GetNodeIds(TStructureType::fsSoil);
  // The same address comes back, so the set is kept and not rebuilt on each call.
  EXPECT_EQ(&model.GetNodeIds(TStructureType::fsSoil), &soil);
  // Ten nodes are those of one tetrahedron; the inactive one adds nothing of its own.
  EXPECT_EQ(soil.size(), 10u);
  EXPECT_FALSE(soil.contains(top.ID()));
  const auto& plates = model.GetNodeIds(TStructureType::fsPlate);
  EXPECT_EQ(plates.size(), 6u);
  // The kept sets go with the reset, so references taken before it are not used afterwards.
  // Activation follows the reset because the reset itself leaves soil inactive.
  model.ResetReInitializedData();
  second->SetIsActive(true);
  EXPECT_TRUE(model.GetNodeIds(TStructureType::fsSoil).contains(top.ID()));
}

TEST(DataModelSearch, StructureIndicesAndPileFeet) {
  TTetraModel tetra;
  TDataModel& model = *tetra.Model;
  const std::int32_t count = model.StructureList().Count();
  EXPECT_EQ(model.GetAllStructureIndices(TStructureType::fsPlate, false), std::vector<std::int32_t>{0});
  // No pile has chain number 1, and -1 reports that.
  EXPECT_EQ(model.DetermineEmbeddedPileFootNode(1), -1);

  // Two embedded piles of chain 3, one of chain 4: the last element of the chain gives the foot.
  for (const auto& [chain, foot] : {std::pair{3, 0.0}, std::pair{3, 1.0}, std::pair{4, 2.0}}) {
    auto* pile = new TStructureEmbeddedPile(model.StructureList().Count());
    // Here foot is the height of the first node. The node reported as the pile foot is the third
    // one, at foot + 1, so chain 3 ends at z = 2 and chain 4 at z = 3.
    test::SetStructureNodes(model.Nodes(), *pile, {{5, 5, foot}, {5, 5, foot + 0.5}, {5, 5, foot + 1}});
    pile->SetChainNo(chain);
    model.StructureList().Add(pile);
  }
  // Disabling the first pile of chain 3 takes it out of the list asked for with true, while the
  // foot still comes from the second pile.
  model.StructureList()[count]->SetEnabled(false);
  EXPECT_EQ(model.DetermineEmbeddedPileFootNode(3), model.StructureList()[count + 1]->Nodes()[2].ID());
  EXPECT_EQ(model.DetermineEmbeddedPileFootNode(4), model.StructureList()[count + 2]->Nodes()[2].ID());
  EXPECT_EQ(model.GetAllStructureIndices(TStructureType::fsEmbeddedPile, false),
            (std::vector<std::int32_t>{count, count + 1, count + 2}));
  EXPECT_EQ(model.GetAllStructureIndices(TStructureType::fsEmbeddedPile, true),
            (std::vector<std::int32_t>{count + 1, count + 2}));
}

TEST(DataModelSearch, ApproximateElementSizes) {
  TStripModel strip;
  TDataModel& model = *strip.Model;
  // Starting from opposite infinities lets the first element replace both; the model answers with
  // the same two values when it has no soil, as checked at the end.
  double smallest = INFINITY, largest = -INFINITY;
  for (const TSoilElem* element : model.SoilElementList()) {
    smallest = std::min(smallest, element->GetApproximateSize());
    largest = std::max(largest, element->GetApproximateSize());
  }
  EXPECT_DOUBLE_EQ(model.MinApproximateSoilElementSize(), smallest);
  EXPECT_DOUBLE_EQ(model.MaxApproximateSoilElementSize(), largest);
  // The tolerance scales with the mesh: it is one hundredth of the smallest element size.
  EXPECT_DOUBLE_EQ(model.SoilEpsilon(), 0.01 * smallest);

  auto empty = test::CreateDataModel();
  EXPECT_EQ(empty->MinApproximateSoilElementSize(), INFINITY);
  EXPECT_EQ(empty->MaxApproximateSoilElementSize(), -INFINITY);
}

}  // namespace data_model_search_test
}  // namespace qvx
