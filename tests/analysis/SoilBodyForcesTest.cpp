// The soil-body force model (sides, links, loops, runs, corners, load groups,
// maxima) and the 2D steps that weigh the body and collect the forces of
// structures, loads and anchors on it, over small hand-made boundaries and
// the strip of tests/support/SoilBodyFixtures.h.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/forces/SoilBodyForceBuilder2D.h"
#include "features/forces/SoilBodyForceData.h"
#include "features/forces/SoilBodyForces2D.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/SoilBodyFixtures.h"

namespace qvx {
namespace {

using test::TSoilBodyStrip2D;
using test::TSoilBodyStripOptions;

// Compares component by component with an absolute tolerance, expected value first. Callers that
// check large forces pass a tolerance scaled by the force, such as 1e-12 times the weight, because
// a fixed 1e-12 would be below the rounding of the sums.
void ExpectPoint(const TQvxPointRec& AExpected, const TQvxPointRec& AActual, double ATolerance = 1e-12) {
  EXPECT_NEAR(AExpected.X, AActual.X, ATolerance);
  EXPECT_NEAR(AExpected.Y, AActual.Y, ATolerance);
  EXPECT_NEAR(AExpected.Z, AActual.Z, ATolerance);
}

// Sides along polylines of nodes of one node list.
class SoilBodySides : public ::testing::Test {
protected:
  // One list owns the nodes of a test, so two sides meet at a corner by being given the same
  // TNode, not by having equal coordinates.
  TNodeList Nodes;

  TNode Node(double x, double y) { return Nodes.Add(x, y, 0.0); }
  // A side through the nodes, in order.
  static std::unique_ptr<TSFSide> SideOf(std::initializer_list<TNode> ANodes) {
    // The side is sized from the list before it is filled. The order of the nodes is its direction
    // of travel, and that fixes the way its normal points.
    auto side = std::make_unique<TSFSide>(static_cast<std::int32_t>(ANodes.size()));
    std::int32_t i = 0;
    for (const TNode& n : ANodes) side->SetNodes(i++, n);
    return side;
  }
  // A straight side from A to B with ACount evenly spaced nodes of its own ends.
  std::unique_ptr<TSFSide> StraightSide(const TNode& A, const TNode& B, std::int32_t ACount) {
    // The two end nodes are A and B themselves, so neighbouring sides built from the same corner
    // share it and can be linked. ACount must be at least 2, or B would not be on the side. With
    // ACount 3, f takes 0, 0.5 and 1 and just the middle node is new.
    auto side = std::make_unique<TSFSide>(ACount);
    for (std::int32_t i = 0; i < ACount; ++i) {
      const double f = static_cast<double>(i) / (ACount - 1);
      const TQvxPointRec p = (1.0 - f) * A.Coord() + f * B.Coord();
      side->SetNodes(i, i == 0 ? A : i == ACount - 1 ? B : Nodes.Add(p.X, p.Y, 0.0));
    }
    return side;
  }
  // The closed counter-clockwise boundary of the unit square, bottom first.
  void AddSquare(TSFSideList& AList) {
    // The four corners are made once and passed to two sides each. Travelling counter-clockwise
    // keeps the inside on the left and the outward normal on the right: the bottom side from a to
    // b has the normal (0, -1).
    const TNode a = Node(0, 0), b = Node(1, 0), c = Node(1, 1), d = Node(0, 1);
    AList.AddSide(StraightSide(a, b, 3));
    AList.AddSide(StraightSide(b, c, 3));
    AList.AddSide(StraightSide(c, d, 3));
    AList.AddSide(StraightSide(d, a, 3));
  }
};

TEST_F(SoilBodySides, PartSizesShareTheLengthHalfASegmentPerNeighbour) {
  struct Case {
    std::int32_t Nodes;
    std::vector<double> Parts;
  };
  // The direction (0.6, 0.8) has length 1, so the parts are fractions of the side as well. Five
  // nodes make four segments of 0.25: an inner node takes half of both its segments, 0.25, and an
  // end node half of its one segment, 0.125. With two nodes each end takes 0.5.
  for (const Case& c : {Case{5, {0.125, 0.25, 0.25, 0.25, 0.125}}, Case{3, {0.25, 0.5, 0.25}}, Case{2, {0.5, 0.5}}}) {
    const auto side = StraightSide(Node(0, 0), Node(0.6, 0.8), c.Nodes);
    double sum = 0.0;
    for (std::int32_t i = 0; i < c.Nodes; ++i) {
      EXPECT_NEAR(c.Parts[static_cast<std::size_t>(i)], side->PartSize(i), 1e-15) << c.Nodes << " nodes, part " << i;
      sum += side->PartSize(i);
    }
    EXPECT_NEAR(1.0, side->Length(), 1e-15);
    // The parts have to fill the side exactly, since they are the weights that turn a load per
    // length into node forces. A gap or overlap would change the resultant.
    EXPECT_NEAR(side->Length(), sum, 1e-15);
  }
}

TEST_F(SoilBodySides, ReverseSwapsNodesAndOutsideNodesButKeepsTheForceRecords) {
  const TNode a = Node(0, 0), b = Node(1, 0), c = Node(2, 0), outside = Node(0, 0);
  auto side = SideOf({a, b, c});
  side->SetOutSideNodes(0, outside);
  // The address is kept to show that the record object stays at index 0 while the node at that
  // index changes. After Reverse, record 0 therefore belongs to node c, so loads set before a
  // reversal do not travel with their node.
  TSFForces* first = &side->GetForces(0);
  first->SetWaterLoadValue(-3.0);
  // Travel is along +x, so the normal to the right is -y. Reversing the node order flips it to +y
  // without anything else being set.
  ExpectPoint({0, -1, 0}, side->Normal().AsQvxPointRec());
  side->Reverse();
  EXPECT_EQ(c, side->GetNodes(0));
  EXPECT_EQ(b, side->GetNodes(1));
  EXPECT_EQ(a, side->GetNodes(2));
  EXPECT_EQ(outside, side->GetOutSideNodes(2));
  // Index 2 was given no outside node of its own, yet after the swap index 0 returns c: an outside
  // node that is not set stands for the side's own node there.
  EXPECT_EQ(c, side->GetOutSideNodes(0));
  EXPECT_EQ(first, &side->GetForces(0));
  EXPECT_EQ(-3.0, side->GetForces(0).WaterLoadValue());
  ExpectPoint({0, 1, 0}, side->Normal().AsQvxPointRec());
}

TEST_F(SoilBodySides, BadIndicesAndEmptyListsRaise) {
  // Three nodes make 0 to 2 the valid indices. Reading and writing through a side raise the range
  // error, while the lists below raise the list error when they are asked for something that needs
  // a first member.
  auto side = SideOf({Node(0, 0), Node(1, 0), Node(2, 0)});
  EXPECT_THROW(side->GetNodes(3), ERangeError);
  EXPECT_THROW(side->GetForces(-1), ERangeError);
  EXPECT_THROW(side->SetNodes(3, Node(0, 0)), ERangeError);
  EXPECT_THROW(side->PartSize(3), ERangeError);
  TEQSFSideList run;
  EXPECT_THROW(run.StartPoint(), EListError);
  EXPECT_THROW(run.Normal(), EListError);
  TEQStructureSideList group;
  EXPECT_THROW(group.Group(), EListError);
  EXPECT_THROW(group.StructureType(), EListError);
  TSFSideList list;
  EXPECT_THROW(list.Items(0), EListError);
}

TEST_F(SoilBodySides, GapSideHasNoNormalLength) {
  const TNode a = Node(1, 1);
  // Both nodes lie at the same point, so the direction has length zero. The normal has to come out
  // as the zero vector; a division by that length would give NaN, which the comparison rejects as
  // well.
  auto gap = SideOf({a, Node(1, 1)});
  ExpectPoint({0, 0, 0}, gap->Normal().AsQvxPointRec());
}

TEST_F(SoilBodySides, ASquareLinksIntoOneLoopOfFourRunsWithACornerPerSide) {
  TForceData data;
  TSFSideStructure& boundary = data.SideStructure();
  AddSquare(boundary.SideList());
  TSFSideList& sides = boundary.SideList();
  // Linking comes first, because the loops, the runs and the corners below are all read from the
  // Next and Previous links and the indices it sets.
  sides.LinkSides();
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(i, sides.Items(i)->Index());
    // The modulo closes the ring: side 3 is followed by side 0. Previous uses i + 3 in place of i
    // - 1 so that side 0 gives 3 and not a negative index.
    EXPECT_EQ(sides.Items((i + 1) % 4), sides.Items(i)->Next()) << i;
    EXPECT_EQ(sides.Items((i + 3) % 4), sides.Items(i)->Previous()) << i;
  }
  EXPECT_TRUE(boundary.CorrectList());
  boundary.BuildLoops();
  // A loop is represented by the side it was entered at, so a closed ring of four sides adds one
  // entry, the first side.
  ASSERT_EQ(1, boundary.LoopList().Count());
  EXPECT_EQ(sides.Items(0), boundary.LoopList().Items(0));
  // Neighbouring normals differ by a right angle, so no two sides join and each of the four runs
  // holds one side.
  boundary.BuildStraightSides();
  ASSERT_EQ(4, boundary.StraightSides().Count());
  for (std::int32_t i = 0; i < 4; ++i) {
    ASSERT_EQ(1, boundary.StraightSides().Items(i)->Count());
    EXPECT_EQ(sides.Items(i), boundary.StraightSides().Items(i)->Items(0));
  }
  boundary.FillCornerNodeList();
  ASSERT_EQ(4, boundary.CornerNodeList().Count());
  for (std::int32_t i = 0; i < 4; ++i) {
    // Corner i sits at the end of side i, between that side and its successor. The last corner, at
    // the end of side 3, therefore has side 0 as its next side.
    const TCornerNode* corner = boundary.CornerNodeList().Items(i);
    EXPECT_EQ(sides.Items(i)->LastNode(), corner->Node());
    EXPECT_EQ(sides.Items(i), corner->PreviousSide());
    EXPECT_EQ(sides.Items((i + 1) % 4), corner->NextSide());
  }
  // The loops and runs point at sides held by the side list, so clearing has to empty them
  // together with it; otherwise they would refer to sides that are gone.
  boundary.Clear();
  EXPECT_EQ(0, boundary.SideList().Count());
  EXPECT_EQ(0, boundary.LoopList().Count());
  EXPECT_EQ(0, boundary.CornerNodeList().Count());
  EXPECT_EQ(0, boundary.StraightSides().Count());
}

TEST_F(SoilBodySides, SidesWhoseNormalsDifferByLessThanAThousandthShareARun) {
  // The second side rises by the angle itself, so the two unit normals differ by almost exactly
  // that number: 0.0009 stays under the limit of 0.001 and gives one run, 0.0011 exceeds it and
  // gives two.
  for (const double angle : {0.0009, 0.0011}) {
    TSFSideStructure boundary;
    const TNode a = Node(0, 0), b = Node(1, 0), c = Node(2, std::tan(angle));
    boundary.SideList().AddSide(SideOf({a, b}));
    boundary.SideList().AddSide(SideOf({b, c}));
    boundary.SideList().LinkSides();
    boundary.BuildStraightSides();
    EXPECT_EQ(angle < 0.001 ? 1 : 2, boundary.StraightSides().Count()) << angle;
    // The two sides form an open chain: the first has no predecessor and the second no successor.
    // The list is therefore not correct for either angle, although the runs can still be built.
    EXPECT_FALSE(boundary.CorrectList());
  }
}

TEST_F(SoilBodySides, LinkingTakesTheSuccessorThatTurnsMostToTheRightAndTheEarlierOnATie) {
  const TNode a = Node(0, 0), b = Node(1, 0);
  TSFSideList sides;
  sides.AddSide(SideOf({a, b}));
  sides.AddSide(SideOf({b, Node(2, 0)}));   // straight on
  sides.AddSide(SideOf({b, Node(1, 1)}));   // to the left
  sides.AddSide(SideOf({b, Node(1, -1)}));  // to the right
  sides.AddSide(SideOf({b, Node(1, -1)}));  // to the right as well, later
  // The candidates have predecessors of their own, so that none of them
  // claims the first side as its predecessor afterwards.
  TSFSide other(2);
  // A candidate that already has a predecessor keeps it, which leaves the choice to the first side
  // alone. The loop starts at 1 because side 0 is the one whose successor is being looked for.
  for (std::int32_t i = 1; i < 5; ++i) sides.Items(i)->SetPrevious(&other);
  sides.LinkSides();
  // Seen from travel along +x, the candidates turn by 0, 90 degrees left, 90 degrees right and 90
  // degrees right. The last two tie, and item 3 wins over item 4 by standing earlier in the list.
  EXPECT_EQ(sides.Items(3), sides.Items(0)->Next());
  EXPECT_EQ(sides.Items(0), sides.Items(3)->Previous());
}

TEST_F(SoilBodySides, ASideEndingNextToTheStartOfAnotherGetsAGapSideOnlyWithinTheGapTolerance) {
  struct Case {
    double Gap;
    std::int32_t Sides;
  };
  // The two ends are separate nodes, so sharing a node cannot link them. A distance of 1e-6 is
  // bridged by a third side, while 1e-4 is left open and the count stays at two.
  for (const Case& c : {Case{1e-6, 3}, Case{1e-4, 2}}) {
    TSFSideStructure boundary;
    const TNode end = Node(1, 0), start = Node(1 + c.Gap, 0);
    boundary.SideList().AddSide(StraightSide(Node(0, 0), end, 3));
    boundary.SideList().AddSide(StraightSide(start, Node(2, 0), 3));
    boundary.SideList().LinkSides();
    // The first linking leaves the ends without a partner open, the gap side is then added between
    // them, and the second linking ties it in on both sides. Without the second pass the checks on
    // Next below would not be met by linking alone.
    boundary.AddNodeSides();
    boundary.SideList().LinkSides();
    ASSERT_EQ(c.Sides, boundary.SideList().Count()) << c.Gap;
    TSFSide* first = boundary.SideList().Items(0);
    TSFSide* second = boundary.SideList().Items(1);
    if (c.Sides == 3) {
      TSFSide* gap = boundary.SideList().Items(2);
      // The gap side is appended, so the indices of the existing sides stay as they were. It runs
      // from the end of the first side to the start of the second, keeping the direction of travel
      // through the chain.
      EXPECT_EQ(2, gap->Index());
      ASSERT_EQ(2, gap->NodeCount());
      EXPECT_EQ(end, gap->GetNodes(0));
      EXPECT_EQ(start, gap->GetNodes(1));
      EXPECT_EQ(TStructureType::fsNone, gap->OutSideType());
      EXPECT_EQ(gap, first->Next());
      EXPECT_EQ(second, gap->Next());
    } else {
      // Outside the tolerance both ends stay unlinked, which shows up as null pointers and not as
      // a link to the nearest side.
      EXPECT_EQ(nullptr, first->Next());
      EXPECT_EQ(nullptr, second->Previous());
    }
  }
}

TEST_F(SoilBodySides, LoopsStopAtASideWithoutSuccessor) {
  TSFSideStructure boundary;
  // The square takes the indices 0 to 3 and the open chain 4 and 5. All sides are linked before
  // the exchange below, so the links survive it and only the positions change.
  AddSquare(boundary.SideList());
  // An open chain of two sides apart from the square.
  const TNode a = Node(5, 0), b = Node(6, 0), c = Node(7, 0);
  boundary.SideList().AddSide(SideOf({a, b}));
  boundary.SideList().AddSide(SideOf({b, c}));
  boundary.SideList().LinkSides();
  // The open chain entered in its middle: its second side first.
  boundary.SideList().Exchange(4, 5);
  // Exchange moved two sides after linking had numbered them, so each index is set to the new
  // position again. A side's index is expected to equal its place in the list.
  for (std::int32_t i = 0; i < boundary.SideList().Count(); ++i) boundary.SideList().Items(i)->SetIndex(i);
  boundary.BuildLoops();
  // The square gives one entry. Item 4 is now the side from b to c, which has no successor, so its
  // walk ends at once. Item 5, from a to b, has not been visited by then and starts an entry of
  // its own, although its successor has been used already.
  ASSERT_EQ(3, boundary.LoopList().Count());
  EXPECT_EQ(boundary.SideList().Items(0), boundary.LoopList().Items(0));
  EXPECT_EQ(boundary.SideList().Items(4), boundary.LoopList().Items(1));
  EXPECT_EQ(boundary.SideList().Items(5), boundary.LoopList().Items(2));
}

// A side with a normal of its own, as the 3D sides give one.
class TSideWithNormal : public TSFSide {
public:
  // The node count goes to the base class before the nodes are set, since the base sizes its
  // storage from it. The given normal is independent of the node positions, which lets the tests
  // combine any normal with simple nodes in the plane z = 0.
  TSideWithNormal(std::initializer_list<TNode> ANodes, const TQvxPointRec& ANormal)
      : TSFSide(static_cast<std::int32_t>(ANodes.size())), FOwnNormal(ANormal) {
    std::int32_t i = 0;
    for (const TNode& n : ANodes) SetNodes(i++, n);
  }
  const TQvxPoint& GetNormal() const override {
    // The base class's point is filled again on every call and returned by reference, so the
    // caller gets the given normal in place of the one derived from the nodes.
    normalPoint().SetPoint(FOwnNormal);
    return normalPoint();
  }

private:
  TQvxPointRec FOwnNormal;
};

TEST_F(SoilBodySides, RunsIn3DGrowOverSharedNodesUntilAPassAddsNothing) {
  // Five nodes in a row: the sides will use n0-n1, n2-n3, n1-n2 and n3-n4. Listing the middle link
  // after the side that needs it is what makes one pass over the list too few.
  const TNode n0 = Node(0, 0), n1 = Node(1, 0), n2 = Node(2, 0), n3 = Node(3, 0), n4 = Node(4, 0);
  TSFSideStructure boundary;
  TSFSideList& sides = boundary.SideList();
  const TQvxPointRec up{0, 0, 1};
  sides.AddSide(std::make_unique<TSideWithNormal>(std::initializer_list<TNode>{n0, n1}, up));
  // Shares a node only with the side after it: found on the second pass.
  sides.AddSide(std::make_unique<TSideWithNormal>(std::initializer_list<TNode>{n2, n3}, TQvxPointRec{0, 0.0009, 1}));
  sides.AddSide(std::make_unique<TSideWithNormal>(std::initializer_list<TNode>{n1, n2}, up));
  // Shares a node but turns away.
  sides.AddSide(std::make_unique<TSideWithNormal>(std::initializer_list<TNode>{n3, n4}, TQvxPointRec{0, 1, 0}));
  // Starting from side 0, the first pass rejects side 1, which shares no node yet, and takes side
  // 2 through n1. The second pass takes side 1 through n2; its normal is off by 0.0009, inside the
  // limit. Side 3 touches the run at n3 but its normal differs, so it starts the second run.
  boundary.BuildStraightSides3D();
  ASSERT_EQ(2, boundary.StraightSides().Count());
  const TEQSFSideList& first = *boundary.StraightSides().Items(0);
  ASSERT_EQ(3, first.Count());
  // The members stand in the order in which they were found, 0, 2, 1, and not in the order of the
  // side list. Code that needs them from end to end cannot rely on their position.
  EXPECT_EQ(sides.Items(2), first.Items(1));
  EXPECT_EQ(sides.Items(1), first.Items(2));
  EXPECT_TRUE(boundary.StraightSides().AlreadyUsed(sides.Items(3)));
  // Sharing a node is necessary but not sufficient: side 3 touches the first run at n3 and is
  // still kept out by its normal.
  EXPECT_TRUE(first.ShareNodesWith(*sides.Items(3)));
}

TEST_F(SoilBodySides, RunAxesAreOrthonormalAndInThePlaneOfTheRun) {
  // The normals along +z and -z are included because a cross product with the z axis has no length
  // there, so the axes need another reference direction. All four normals have unit length, which
  // lets the dot products be compared with plain zero.
  for (const TQvxPointRec& normal :
       {TQvxPointRec{0, -1, 0}, TQvxPointRec{0, 0, 1}, TQvxPointRec{0, 0, -1}, TQvxPointRec{0.6, 0, 0.8}}) {
    TSideWithNormal side({Node(0, 0), Node(1, 0)}, normal);
    TEQSFSideList run;
    run.Add(&side);
    const TQvxPointRec s = run.S_Axis().AsQvxPointRec();
    const TQvxPointRec t = run.T_Axis().AsQvxPointRec();
    EXPECT_NEAR(1.0, s.Length(), 1e-12);
    EXPECT_NEAR(1.0, t.Length(), 1e-12);
    EXPECT_NEAR(0.0, TQvxPointRec::Dot(s, t), 1e-12);
    EXPECT_NEAR(0.0, TQvxPointRec::Dot(s, normal), 1e-12);
    EXPECT_NEAR(0.0, TQvxPointRec::Dot(t, normal), 1e-12);
  }
  TSideWithNormal side({Node(0, 0), Node(3, 4)}, {0, 0, 1});
  TEQSFSideList run;
  run.Add(&side);
  // The direction runs from the first to the last node, scaled to unit length: (3, 4) divided by
  // 5. The start point is the first node of the first side.
  ExpectPoint({0.6, 0.8, 0}, run.Direction().AsQvxPointRec());
  ExpectPoint({0, 0, 0}, run.StartPoint());
}

TEST_F(SoilBodySides, CornerShareOfAnOutsideElementBeyondTheBisector) {
  test::TSoilMesh mesh;
  const TNode corner = Node(0, 0);
  TSFSide* previous = nullptr;
  TSFSide* next = nullptr;
  TSFSideList sides;
  // The previous side arrives at the origin from (1, 0) and the next one leaves it towards (0, 1),
  // so the region between them is the first quadrant.
  sides.AddSide(SideOf({Node(1, 0), corner}));
  sides.AddSide(SideOf({corner, Node(0, 1)}));
  previous = sides.Items(0);
  next = sides.Items(1);
  struct Case {
    TQvxPointRec B, C;
    double Share;
  };
  // Seen from the corner the two sides lie at 0 and 90 degrees, so their bisector is at 45
  // degrees. In the first case the element spans atan(0.2) = 0.197 to atan(2) = 1.107 rad, and the
  // part beyond 0.785, on the side of the next side, is about 0.354 of its angle. The second
  // element lies wholly before the bisector and the third wholly beyond it.
  const double h = std::numbers::pi / 4;
  const Case cases[] = {
      {{1, 0.2, 0}, {1, 2, 0}, 1.0 - (h - std::atan(0.2)) / (std::atan(2.0) - std::atan(0.2))},
      {{2, 0.1, 0}, {2, 0.5, 0}, 0.0},
      {{0.1, 2, 0}, {0.5, 2, 0}, 1.0},
  };
  for (const Case& c : cases) {
    // The element's first corner is the corner node itself.
    TSoilElem& element = test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, c.B, c.C));
    // Every case puts its own element outside the next side and then makes a new corner, so the
    // corner's list holds this element alone. The previous side has no outside soil, which is why
    // one entry is expected.
    next->SetOutSideSoil(&element);
    next->SetOutSideType(TStructureType::fsSoil);
    TCornerNode node(element.Node(0));
    node.SetNextSide(next);
    node.SetPreviousSide(previous);
    ASSERT_EQ(1, node.SoilElemList().Count());
    EXPECT_TRUE(node.KnowsSide(&element));
    // Null counts as known, so a caller that asks whether a side still has to be added gets the
    // same answer for no element as for one already listed.
    EXPECT_TRUE(node.KnowsSide(nullptr));
    EXPECT_NEAR(c.Share, node.GetSoilWeight(0), 1e-12);
    // The weights run parallel to the list of soil elements. With one element, index 1 is past the
    // end and raises the list error.
    EXPECT_THROW(node.GetSoilWeight(1), EListError);
  }
}

TEST_F(SoilBodySides, ACornerListsTheOutsideSoilOfBothSidesTheNextOneFirst) {
  test::TSoilMesh mesh;
  TSoilElem& one = test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  TSoilElem& other = test::AddTriangle6(mesh, test::CornersFirstTriangle({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}));
  auto previous = SideOf({Node(1, 0), Node(0, 0)});
  auto next = SideOf({Node(0, 0), Node(0, 1)});
  previous->SetOutSideSoil(&one);
  previous->SetOutSideType(TStructureType::fsSoil);
  next->SetOutSideSoil(&other);
  next->SetOutSideType(TStructureType::fsSoil);
  TCornerNode corner(previous->LastNode());
  // Both sides have their outside soil and type before the corner is given them, and the next side
  // is handed over before the previous one.
  corner.SetNextSide(next.get());
  corner.SetPreviousSide(previous.get());
  ASSERT_EQ(2, corner.SoilElemList().Count());
  EXPECT_EQ(&other, corner.SoilElemList().Items(0));
  EXPECT_EQ(&one, corner.SoilElemList().Items(1));
  // An interface outside lists nothing.
  TCornerNode across(previous->LastNode());
  // The side still holds its pointer to the soil element; only the type has changed. The type
  // therefore decides whether the element is listed, not the pointer being set.
  next->SetOutSideType(TStructureType::fsInterface);
  across.SetNextSide(next.get());
  EXPECT_EQ(0, across.SoilElemList().Count());
}

TEST_F(SoilBodySides, MaximaReportTheLargestValueAndWhatItIs) {
  TForceData data;
  data.GravityForce().SetPoint(0, -5, 0);
  // The value is the length of the force vector, so a downward force of 5 reports +5.
  TValueIdentifier soil = data.CalculateMaxSoilForce();
  EXPECT_EQ(5.0, soil.Value);
  EXPECT_EQ("Gravity", soil.Caption);
  data.GravityForce().SetPoint(0, 0, 0);
  // With all forces zero the soil maximum still carries the caption of gravity, its starting
  // candidate. The stress maximum below starts with no candidate and keeps an empty caption and
  // the node number 0.
  EXPECT_EQ("Gravity", data.CalculateMaxSoilForce().Caption);
  TValueIdentifierWithNode stress = data.CalculateMaxStress();
  EXPECT_EQ(0.0, stress.Value);
  EXPECT_EQ("", stress.Caption);
  EXPECT_EQ(0, stress.NodeId);

  data.GravityForce().SetPoint(0, -5, 0);
  // The forces are set on a run directly, with no sides in it, because the maximum is read from
  // the runs' stored resultants.
  TEQSFSideList& run = data.SideStructure().StraightSides().NewList();
  run.WaterPressureForce().SetPoint(6, 0, 0);
  run.SoilStressForce().SetPoint(0, 6, 0);  // equal: the water pressure stays
  soil = data.CalculateMaxSoilForce();
  EXPECT_EQ(6.0, soil.Value);
  EXPECT_EQ("Water pressure", soil.Caption);

  const TNode a = Node(0, 0), b = Node(1, 0);
  data.SideStructure().SideList().AddSide(SideOf({a, b}));
  TSFSide& side = *data.SideStructure().SideList().Items(0);
  // The load values are negative in compression and are compared by magnitude: 4 at the second
  // node beats 3 at the first, and the result is reported as a positive number with the number of
  // that second node.
  side.GetForces(0).SetWaterLoadValue(-3);
  side.GetForces(1).SetSoilStressNormalLoadValue(-4);
  stress = data.CalculateMaxStress();
  EXPECT_EQ(4.0, stress.Value);
  EXPECT_EQ("Soil stress", stress.Caption);
  EXPECT_EQ(b.ID(), stress.NodeId);
}

TEST_F(SoilBodySides, TotalResultSumsGravityWaterAndSoil) {
  TForceData data;
  data.GravityForce().SetPoint(0, -10, 0);
  data.TotalWaterPressure().SetPoint(2, 3, 0);
  data.TotalSoilStress().SetPoint(-1, 4, 0);
  // Added by component: 0 + 2 - 1 = 1 and -10 + 3 + 4 = -3.
  ExpectPoint({1, -3, 0}, data.TotalResult().AsQvxPointRec());
}

// --- load groups and the strip ---------------------------------------------------------------

TEST(SoilBodyLoadGroups, GroupByTypeAndSmallGroupFirstAppearanceFirst) {
  TSoilBodyStrip2D strip;
  strip.Build();
  auto& l1 = *strip.AddStructure<TStructureLineLoad>({{0, 1, 0}, {1, 1, 0}}, 11, 2);
  auto& l2 = *strip.AddStructure<TStructureLineLoad>({{1, 1, 0}, {2, 1, 0}}, 12, 2);
  auto& l3 = *strip.AddStructure<TStructureLineLoad>({{2, 1, 0}, {3, 1, 0}}, 13, 2);
  auto& pd = *strip.AddStructure<TStructurePrescribedDisplacement>({{0, 0, 0}, {1, 0, 0}}, 11, 2);
  // The group object lives on the stack and the loads keep its address, so it has to outlive the
  // grouping below. It is put on l1 and l3 but not on l2 between them.
  TStructureGroup group(&l1);
  l1.SetSmallGroup(&group);
  l3.SetSmallGroup(&group);
  TStructureInformation info;
  // The order of adding settles the order of the groups. l1 opens the group of line loads with
  // this small group, l2 the one of line loads without a group, l3 joins l1 although it comes
  // later, and pd opens the third by its type.
  for (TStructure* s : std::initializer_list<TStructure*>{&l1, &l2, &l3, &pd}) info.LoadStructures().Add(s);
  info.BuildStraightSides();
  const TEQStructureSideListList& groups = info.EQStructureSideListList();
  ASSERT_EQ(3, groups.Count());
  ASSERT_EQ(2, groups.Items(0)->Structures().Count());
  EXPECT_EQ(&l3, groups.Items(0)->Structures().Items(1));
  EXPECT_EQ(&l2, groups.Items(1)->Structures().Items(0));
  EXPECT_EQ(&pd, groups.Items(2)->Structures().Items(0));
  // The lookup needs both keys to match. A null group is a key of its own and means loads without
  // a small group, not any group; a pair that does not occur gives -1.
  EXPECT_EQ(0, groups.Find(TStructureType::fsLineLoad, &group));
  EXPECT_EQ(1, groups.Find(TStructureType::fsLineLoad, nullptr));
  EXPECT_EQ(2, groups.Find(TStructureType::fsPrediscDispl, nullptr));
  EXPECT_EQ(-1, groups.Find(TStructureType::fsPrediscDispl, &group));
  info.Clear();
  EXPECT_EQ(0, info.EQStructureSideListList().Count());
  EXPECT_EQ(0, info.LoadStructures().Count());
}

// Weight and centre of gravity of the cells [0, ACells] of the strip, every
// element split at the level y = ALevel (0 ≤ level ≤ 1), in plane strain.
struct TStripWeight {
  double Weight = 0.0;
  TQvxPointRec Centre;
};
// Computes the expected weight without using the code under test. At level 0.5, with 20 wet and 16
// dry, the lower triangle has 0.375 wet and 0.125 dry and weighs 9.5, the upper one the reverse
// and weighs 8.5, so a cell weighs 18.
TStripWeight StripWeight(std::int32_t ACells, double ALevel, double AGammaSat, double AGammaUnsat) {
  // Lower triangle {0 ≤ y ≤ x ≤ 1}: wet area ∫(1 − y) dy to the level; upper {0 ≤ x ≤ y ≤ 1}: ∫y dy.
  const double lowerWet = ALevel - ALevel * ALevel / 2, upperWet = ALevel * ALevel / 2;
  const double lower = AGammaSat * lowerWet + AGammaUnsat * (0.5 - lowerWet);
  const double upper = AGammaSat * upperWet + AGammaUnsat * (0.5 - upperWet);
  TStripWeight result;
  TQvxPointRec moment;
  for (std::int32_t c = 0; c < ACells; ++c) {
    // Each triangle's whole weight is placed at its own centroid, even when the level cuts it. The
    // centre of gravity thus follows the split between elements, not the position of the wet part
    // within one.
    moment = moment + lower * TQvxPointRec{c + 2.0 / 3, 1.0 / 3, 0} + upper * TQvxPointRec{c + 1.0 / 3, 2.0 / 3, 0};
    result.Weight += lower + upper;
  }
  // The total is divided by here, so the helper needs at least one cell and a unit weight above
  // zero for the area that counts.
  result.Centre = (1.0 / result.Weight) * moment;
  return result;
}

class SoilBodyWeight : public ::testing::TestWithParam<bool> {
protected:
  // Declared before the strip on purpose: members are built in order and destroyed in reverse, so
  // the materials setting is in force for the whole life of the strip.
  test::TLegacyMaterialsScope Legacy{GetParam()};
  TSoilBodyStrip2D Strip;
  TForceData Data;

  void Weigh() { Strip.Steps().CalculateGravity(Data); }
};

TEST_P(SoilBodyWeight, HalfTheStripCutByThePhreaticLevelWeighsItsClosedForm) {
  Strip.Build();
  Strip.Shown.ShownUpToX = 2.0;
  // The levels cover cut elements and both limits: at 1.0 the two cells are all wet and weigh 40,
  // at 0.0 all dry and weigh 32. The same Data is weighed again each time, so a sum that was not
  // reset would show from the second level on.
  for (const double level : {0.5, 0.25, 1.0, 0.0}) {
    Strip.Pressures.Level = level;
    Weigh();
    const TStripWeight expected = StripWeight(2, level, 20.0, 16.0);
    EXPECT_NEAR(expected.Weight, Data.Weight(), 1e-12 * expected.Weight) << level;
    ExpectPoint(expected.Centre, Data.GravityPoint().AsQvxPointRec(), 1e-12);
    ExpectPoint({0, -expected.Weight, 0}, Data.GravityForce().AsQvxPointRec(), 1e-12 * expected.Weight);
  }
}

TEST_P(SoilBodyWeight, WetAndDryElements) {
  Strip.Build();
  // One cell of area 1 is selected, so the expected weight equals the unit weight that applies. A
  // level that is not a number has to behave like no water and must not spread into the sum.
  Strip.Shown.ShownUpToX = 1.0;
  struct Case {
    double Level;
    double Weight;
  };
  // Above the strip: all wet; below it or none: all dry.
  for (const Case& c : {Case{2.0, 20.0}, Case{-1.0, 16.0}, Case{std::nan(""), 16.0}}) {
    Strip.Pressures.Level = c.Level;
    Weigh();
    EXPECT_NEAR(c.Weight, Data.Weight(), 1e-12) << c.Level;
  }
}

TEST_P(SoilBodyWeight, ZeroWeightsAndAnEmptySelectionLeaveNoWeightAndTheOrigin) {
  // Elements are selected and cut by the level, but their weight sums to zero. The centre of
  // gravity cannot be found by dividing by that sum and is left at the origin.
  Strip.Build({.GammaSat = 0.0, .GammaUnsat = 0.0});
  Strip.Pressures.Level = 0.5;
  Weigh();
  EXPECT_EQ(0.0, Data.Weight());
  ExpectPoint({0, 0, 0}, Data.GravityPoint().AsQvxPointRec());

  TSoilBodyStrip2D other;
  other.Build();
  other.Shown.ShownUpToX = -1.0;
  TForceData data;
  // A point left from earlier is put in first, so that the check fails if an empty selection
  // returns without resetting it.
  data.GravityPoint().SetPoint(5, 5, 0);
  other.Steps().CalculateGravity(data);
  EXPECT_EQ(0.0, data.Weight());
  ExpectPoint({0, 0, 0}, data.GravityPoint().AsQvxPointRec());
  ExpectPoint({0, 0, 0}, data.GravityForce().AsQvxPointRec());
}

TEST_P(SoilBodyWeight, InactiveAndFilteredElementsAreNoPartOfTheBody) {
  Strip.Build();
  // Both elements of the first cell are visible, so visibility does not explain the result: one
  // drops out because it is inactive, the other because it is filtered.
  Strip.Shown.ShownUpToX = 1.0;
  Strip.Model->SoilElementList().Items(0)->SetIsActive(false);
  Strip.Model->SoilElementList().Items(1)->SetIsFiltered(true);
  Weigh();
  EXPECT_EQ(0.0, Data.Weight());
}

TEST_P(SoilBodyWeight, AxisymmetricElementsWeighTimesTheirMeanRadius) {
  Strip.Build({.Analysis = TAnalysisType::atAxisymmetric});
  Weigh();
  // Dry; the mean x of the six nodes: c + 2/3 for the lower, c + 1/3 for the
  // upper triangle (the whole strip: 128 against 64 in plane strain).
  double expected = 0.0;
  // Each cell adds 8 (2c + 1), that is 8, 24, 40 and 56, which makes 128. No factor 2π enters, so
  // the weight is per radian of the circumference.
  for (const int c : {0, 1, 2, 3}) expected += 16.0 * 0.5 * ((c + 2.0 / 3) + (c + 1.0 / 3));
  EXPECT_NEAR(expected, Data.Weight(), 1e-12 * expected);
}

TEST_P(SoilBodyWeight, OnlyShownEnabledPlatesAddTheirWeight) {
  for (const TAnalysisType analysis : {TAnalysisType::atPlaneStrain, TAnalysisType::atAxisymmetric}) {
    TSoilBodyStrip2D strip;
    // Soil without weight leaves the plates as the one source, so whatever total appears comes
    // from them.
    strip.Build({.Analysis = analysis, .GammaSat = 0.0, .GammaUnsat = 0.0, .PlateWeight = 5.0});
    strip.AddStructures();
    auto& grid = *strip.AddStructure<TStructureGeoTextile2D>({{0, 0, 0}, {1, 0, 0}}, 1, 2);
    // The geotextile gets a material number as well and is shown, yet it must add nothing: the
    // weight is taken from plates, not from every structure with a material.
    grid.SetMaterialID(1);
    TForceData data;
    strip.Steps().CalculateGravity(data);
    // P: length 2 at (1, 1); in axisymmetric models times the x of its middle node (1).
    EXPECT_NEAR(10.0, data.Weight(), 1e-12) << static_cast<int>(analysis);
    ExpectPoint({1, 1, 0}, data.GravityPoint().AsQvxPointRec());
    // Disabling the plate is enough to drop its weight, although it stays shown, and the second
    // run into the same data has to replace the 10 found before.
    strip.P->SetEnabled(false);
    strip.Steps().CalculateGravity(data);
    EXPECT_EQ(0.0, data.Weight());
  }
}

TEST_P(SoilBodyWeight, UnitWeightsFollowThePresentationUnits) {
  // kN and cm: 16 kN/m³ is 1.6e-5 kN/cm³, the half strip's 2 m² are 2e4 cm².
  Strip.Units().Length->SetPresentationUnit("cm");
  // The unit weights are given per cubic centimetre, so 1.6e-5 times 2e4 gives 0.32. The area has
  // to be converted with the square of the length factor for the product to come out.
  Strip.Build({.GammaSat = 2e-5, .GammaUnsat = 1.6e-5});
  Strip.Shown.ShownUpToX = 2.0;
  Weigh();
  EXPECT_NEAR(0.32, Data.Weight(), 1e-12 * 0.32);
  // With equal unit weights the centre depends on the shape alone, here (1, 0.5). It is compared
  // in model coordinates, so the change of length unit does not apply to it.
  ExpectPoint(StripWeight(2, 0.0, 1, 1).Centre, Data.GravityPoint().AsQvxPointRec());
}

INSTANTIATE_TEST_SUITE_P(ClassicAndFramework, SoilBodyWeight, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           // True switches the classic materials on, so it gets that name; the
                           // fixture hands the same value to its materials scope.
                           return AInfo.param ? "Classic" : "Framework";
                         });

TEST(SoilBodyWetArea, FacesCutByThePhreaticLevel) {
  TSoilBodyStrip2D strip;
  strip.Build({.Cells = 1});
  TSoilElem& lower = *strip.Model->SoilElementList().Items(0);  // (0, 0), (1, 0), (1, 1)
  const auto steps = strip.Steps();
  struct Case {
    double Pa, Pb, Pc;
    double Wet;
  };
  // Negative pressure means below the water level. The faces with a zero at a corner are the
  // delicate ones: such a corner belongs to neither side, and the area follows from the other two.
  const Case cases[] = {
      {-1, -2, -3, 0.5},   // all below: wet
      {1, 2, 3, 0.0},      // all above: dry
      {0, 0, 0, 0.0},      // all on the level
      {0, 1, 2, 0.0},      // one on it, two above: a wet triangle of no area
      {0, -1, -2, 0.5},    // one on it, two below: wholly wet
      {-1, 1, 1, 0.125},   // only the corner at (0, 0) wet, cut at the middles of its sides
      {1, -1, -1, 0.375},  // only the corner at (0, 0) dry
  };
  for (const Case& c : cases) {
    // Pressures are fixed by node number and take precedence over the level. With -1, 1, 1 the
    // zero line cuts two edges at their middles, leaving a triangle of a quarter of 0.5, which is
    // 0.125; with the signs swapped that part is dry and 0.375 is wet.
    strip.Pressures.Fixed = {{lower.Node(0).ID(), c.Pa}, {lower.Node(1).ID(), c.Pb}, {lower.Node(2).ID(), c.Pc}};
    EXPECT_NEAR(c.Wet, steps.GetWetAreaOfTriangle(lower, 0, 1, 2), 1e-15) << c.Pa << " " << c.Pb << " " << c.Pc;
  }
  // The element's four faces fill its corner triangle.
  strip.Pressures.Fixed.clear();
  // The fixed values were removed first, because they would hide the level. At 0.5 the lower
  // triangle has 0.5 - 0.5² / 2 = 0.375 below it, and wet and dry together must give back the
  // corner triangle's area of 0.5.
  strip.Pressures.Level = 0.5;
  EXPECT_EQ(TSaturationState::ssPartlyWet, steps.GetSaturationState(lower));
  EXPECT_NEAR(0.375, steps.GetWetArea(lower), 1e-15);
  const TSoilElemAreas areas = steps.GetSoilElemAreas(lower);
  EXPECT_NEAR(0.5, areas.Wet + areas.Dry, 1e-15);
}

// --- structures, loads and anchors -----------------------------------------------------------

class SoilBodyStructureForces : public ::testing::Test {
protected:
  TSoilBodyStrip2D Strip;
  TForceData Data;

  // Puts the strip, its structures and the selection up to x = 2 in place and then runs the steps.
  // Tests that change a structure or a fixation first repeat these calls themselves and end with
  // Run.
  void Collect(TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain) {
    Strip.Build({.Analysis = AAnalysis});
    Strip.AddStructures();
    Strip.Shown.ShownUpToX = 2.0;
    Run();
  }
  void Run() {
    // One object runs all the steps because it holds the selected nodes that the first step
    // collects. The order also fixes the list positions used by ForceAt: loads and anchors at 0 to
    // 4, connected plates at 5 and 6, support reactions at 7 and 8.
    TSoilBodyForces2D steps = Strip.Steps();
    steps.CollectSelectedNodes(Data);
    steps.CollectLoadsAndAnchors(Data);
    steps.CalculatePlateConnectionForces(Data);
    steps.CalculatePlateSupportReactions(Data);
  }
  const TStructuresForce& ForceAt(std::int32_t AIndex) {
    return *Data.StructureInformation().StructuresForces().Items(AIndex);
  }
};

TEST_F(SoilBodyStructureForces, SelectedNodesAreThoseOfTheBodyAndItsShownPlates) {
  Strip.Build();
  Strip.AddStructures();
  Strip.Shown.ShownUpToX = 2.0;
  TSoilBodyForces2D steps = Strip.Steps();
  steps.CollectSelectedNodes(Data);
  // The half grid over x in [0, 2].
  EXPECT_EQ(15u, steps.SelectedNodes().size());
  EXPECT_TRUE(steps.IsNodeSelected(Strip.NodeAt(2, 0)));
  EXPECT_FALSE(steps.IsNodeSelected(Strip.NodeAt(2.5, 1)));
  EXPECT_FALSE(steps.IsNodeSelected(Strip.Before->FirstNode()));
  // Showing the plate brings in its nodes. It has three and shares one with P, so the count rises
  // by two, from 15 to 17.
  Strip.Shown.Hidden.erase(Strip.Before);
  steps.CollectSelectedNodes(Data);
  EXPECT_EQ(17u, steps.SelectedNodes().size());
  EXPECT_TRUE(steps.IsNodeSelected(Strip.Before->FirstNode()));
}

TEST_F(SoilBodyStructureForces, PointLoadsAndAnchorsInTheBodyGiveSingleForces) {
  Collect();
  const TStructureInformation& info = Data.StructureInformation();
  // Point load, fixed-end anchor, both ends of the first node-to-node
  // anchor, the inner end of the second; then the plate ends.
  ASSERT_EQ(9, info.StructuresForces().Count());
  struct Expected {
    TStructure* Structure;
    TQvxPointRec Location, Force;
  };
  const Expected expected[] = {
      {Strip.PointLoads[0], {2, 0, 0}, {3, -4, 0}},     {Strip.FixedAnchors[0], {1, 0.5, 0}, {7, 0, 0}},
      {Strip.NodeAnchors[0], {0.5, 0.5, 0}, {5, 0, 0}}, {Strip.NodeAnchors[0], {1.5, 0.5, 0}, {-5, 0, 0}},
      {Strip.NodeAnchors[1], {1.5, 0, 0}, {5, 0, 0}},
  };
  // The two ends of the first anchor carry opposite forces, +5 and -5, each pointing to the other
  // end, so inside the body they cancel. The second anchor has one end in the body and its force
  // remains as an outside force.
  for (std::int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    EXPECT_EQ(e.Structure, ForceAt(i).Structure());
    ExpectPoint(e.Location, ForceAt(i).Location().AsQvxPointRec());
    ExpectPoint(e.Force, ForceAt(i).Force().AsQvxPointRec());
    EXPECT_EQ(0.0, ForceAt(i).Moment());
  }
}

TEST_F(SoilBodyStructureForces, AFixedEndAnchorPullsAlongItsAngle) {
  Strip.Build();
  Strip.AddStructures();
  Strip.Shown.ShownUpToX = 2.0;
  // The angle turns the pull of 7 from +x to +y. The cosine of the rounded angle is about 6e-17,
  // so the x component is zero within the tolerance and not exactly.
  static_cast<TStructureFixedAnchor*>(Strip.FixedAnchors[0])->SetAngle(std::numbers::pi / 2);
  Run();
  ExpectPoint({0, 7, 0}, ForceAt(1).Force().AsQvxPointRec());
}

TEST_F(SoilBodyStructureForces, LineLoadsCountByTheirMiddleNodeAndGroupIntoQTimesLAtTheMiddle) {
  Collect();
  const TStructureInformation& info = Data.StructureInformation();
  ASSERT_EQ(3, info.LoadStructures().Count());
  EXPECT_EQ(Strip.LineLoads[0], info.LoadStructures().Items(0));
  EXPECT_EQ(Strip.LineLoads[1], info.LoadStructures().Items(1));
  EXPECT_EQ(Strip.Prescribed, info.LoadStructures().Items(2));
  const TEQStructureSideListList& groups = info.EQStructureSideListList();
  // The two line loads share type and group and form one entry of total length 2, hence the
  // resultant 2 times q at (1, 1). The prescribed displacement has another type and stays apart.
  ASSERT_EQ(2, groups.Count());
  ExpectPoint({0, -2 * Strip.Q, 0}, groups.Items(0)->EQForce().AsQvxPointRec(), 1e-12);
  ExpectPoint({1, 1, 0}, groups.Items(0)->EQForceLocation().AsQvxPointRec(), 1e-12);
  ExpectPoint({0, Strip.PrescribedLoad, 0}, groups.Items(1)->EQForce().AsQvxPointRec(), 1e-12);
  ExpectPoint({0.5, 0, 0}, groups.Items(1)->EQForceLocation().AsQvxPointRec(), 1e-12);
}

TEST_F(SoilBodyStructureForces, ShearOnlyGroupActsAtTheMiddleOfItsStructures) {
  Strip.Build();
  Strip.AddStructures();
  Strip.Shown.ShownUpToX = 2.0;
  // These loads lie along the top, so a value of 2 along x has no component normal to them and
  // gives no weight for finding the point of action. The resultant is 2 over the length 2, which
  // is 4, and the point falls back to the middle.
  for (TStructure* load : {Strip.LineLoads[0], Strip.LineLoads[1]})
    for (std::int32_t k = 0; k < 3; ++k)
      load->Forces().Items(k)->SetResultVector(TStructureForcesResultTypeVector::rtvLoad, {2, 0, 0});
  Run();
  const TEQStructureSideList& group = *Data.StructureInformation().EQStructureSideListList().Items(0);
  ExpectPoint({4, 0, 0}, group.EQForce().AsQvxPointRec(), 1e-12);
  ExpectPoint({1, 1, 0}, group.EQForceLocation().AsQvxPointRec(), 1e-12);
}

TEST_F(SoilBodyStructureForces, ConnectedHiddenPlatesReportTheSectionForcesAtTheSharedNode) {
  Collect();
  // Before ends at P's first node (its record 2); After runs the other way
  // and also ends at P's last node (its record 2, not its record 0).
  const TStructuresForce& before = ForceAt(5);
  EXPECT_EQ(Strip.Before, before.Structure());
  ExpectPoint({0, 1, 0}, before.Location().AsQvxPointRec());
  ExpectPoint({121, 122, 0}, before.Force().AsQvxPointRec());
  EXPECT_EQ(123.0, before.Moment());
  const TStructuresForce& after = ForceAt(6);
  EXPECT_EQ(Strip.After, after.Structure());
  ExpectPoint({2, 1, 0}, after.Location().AsQvxPointRec());
  // Both plates meet P at their record 2, yet this one is reported with opposite signs, 221
  // becoming -221. The force on P's first node keeps the recorded sign and the one on its last
  // node is negated.
  ExpectPoint({-221, -222, 0}, after.Force().AsQvxPointRec());
  EXPECT_EQ(-223.0, after.Moment());
}

TEST_F(SoilBodyStructureForces, AShownNeighbourReportsNothing) {
  Strip.Build();
  Strip.AddStructures();
  Strip.Shown.ShownUpToX = 2.0;
  // With Before shown, its joint with P becomes internal to the body and carries no outside force.
  // The remaining hidden neighbour is After, at the other end of P.
  Strip.Shown.Hidden.erase(Strip.Before);
  // No reactions: Before now ends at P's fixed first node.
  Strip.Model->FixationsX().Clear();
  Strip.Model->FixationsY().Clear();
  Run();
  std::int32_t reported = 0;
  for (const TStructuresForce* force : Data.StructureInformation().StructuresForces().List())
    if (force->Structure() == Strip.Before || force->Structure() == Strip.After) ++reported;
  // Only After; Before is shown, and its own ends meet no hidden plate.
  EXPECT_EQ(1, reported);
}

TEST_F(SoilBodyStructureForces, FixedPlateEndsReportReactionsWithTheMomentOnlyWhereRotationIsFixed) {
  Collect();
  // First node: fixed in x and in rotation (record 0: 1, 2, 3).
  const TStructuresForce& first = ForceAt(7);
  EXPECT_EQ(Strip.P, first.Structure());
  ExpectPoint({0, 1, 0}, first.Location().AsQvxPointRec());
  // The recorded 2 in y is left out because that direction is free here. The signs are the reverse
  // of the connected plates: negated at the first node, as recorded at the last.
  ExpectPoint({-1, 0, 0}, first.Force().AsQvxPointRec());
  EXPECT_EQ(-3.0, first.Moment());
  // Last node: fixed in y only (record 2: 21, 22, 23).
  const TStructuresForce& last = ForceAt(8);
  ExpectPoint({2, 1, 0}, last.Location().AsQvxPointRec());
  // The recorded 21 in x and the moment 23 are dropped, since neither x nor rotation is fixed at
  // this end.
  ExpectPoint({0, 22, 0}, last.Force().AsQvxPointRec());
  EXPECT_EQ(0.0, last.Moment());
}

TEST_F(SoilBodyStructureForces, AxisymmetricForcesAreMultipliedByTheirRadius) {
  Collect(TAnalysisType::atAxisymmetric);
  const TStructureInformation& info = Data.StructureInformation();
  ASSERT_EQ(9, info.StructuresForces().Count());
  // The point load stands at x = 2, so (3, -4) doubles. The anchor at x = 1 keeps its 7, and the
  // ends at 0.5 and 1.5 turn 5 into 2.5 and 7.5.
  ExpectPoint({6, -8, 0}, ForceAt(0).Force().AsQvxPointRec());
  ExpectPoint({7, 0, 0}, ForceAt(1).Force().AsQvxPointRec());
  ExpectPoint({2.5, 0, 0}, ForceAt(2).Force().AsQvxPointRec());
  ExpectPoint({-7.5, 0, 0}, ForceAt(3).Force().AsQvxPointRec());
  ExpectPoint({7.5, 0, 0}, ForceAt(4).Force().AsQvxPointRec());
  // The plate ends: x = 0 at the first, 2 at the last.
  ExpectPoint({0, 0, 0}, ForceAt(5).Force().AsQvxPointRec());
  // The plate end at x = 2 doubles (-221, -222), while every force at x = 0 vanishes, whatever its
  // recorded value.
  ExpectPoint({-442, -444, 0}, ForceAt(6).Force().AsQvxPointRec());
  ExpectPoint({0, 0, 0}, ForceAt(7).Force().AsQvxPointRec());
  ExpectPoint({0, 44, 0}, ForceAt(8).Force().AsQvxPointRec());
  // The group: q times the node's part of the length times its x; at the x-weighted middle.
  const TEQStructureSideList& group = *info.EQStructureSideListList().Items(0);
  // Node parts of ¼, ½ and ¼ times x give 0.5 for the load from 0 to 1 and 1.5 for the one from 1
  // to 2. The sum is 2, so the resultant equals the plane strain one by chance of the numbers.
  // Weighing by x once more gives 0.375 + 2.375 = 2.75, and divided by 2 the point lies at 1.375.
  ExpectPoint({0, -2 * Strip.Q, 0}, group.EQForce().AsQvxPointRec(), 1e-12);
  ExpectPoint({2.75 / 2, 1, 0}, group.EQForceLocation().AsQvxPointRec(), 1e-12);
}

TEST_F(SoilBodyStructureForces, ForcesAreInPresentationUnits) {
  // The unit is switched before the forces are collected, since they are stored already converted.
  // The wider tolerance of 1e-9 suits values in the thousands.
  Strip.Units().Force->SetPresentationUnit("N");
  Collect();
  ExpectPoint({3000, -4000, 0}, ForceAt(0).Force().AsQvxPointRec(), 1e-9);
  ExpectPoint({0, -2000 * Strip.Q, 0},
              Data.StructureInformation().EQStructureSideListList().Items(0)->EQForce().AsQvxPointRec(), 1e-9);
}

TEST_F(SoilBodyStructureForces, CollectingAgainKeepsNothingOfTheLastSelection) {
  Collect();
  Strip.Shown.ShownUpToX = -1.0;
  // P is hidden separately because the limit on x governs the soil; a plate still shown would keep
  // its nodes selected and report its support reactions again.
  Strip.Shown.Hidden.insert(Strip.P);
  Run();
  EXPECT_EQ(0, Data.StructureInformation().StructuresForces().Count());
  EXPECT_EQ(0, Data.StructureInformation().LoadStructures().Count());
  EXPECT_EQ(0, Data.StructureInformation().EQStructureSideListList().Count());
}

TEST_F(SoilBodyStructureForces, MaximaNameTheLargestStructureForce) {
  Collect();
  // The hidden plate After (|(-221, -222)|) is the largest single force.
  TValueIdentifier max = Data.CalculateMaxStructureForce();
  // The length of (221, 222) is about 313, more than the loads, the anchors and the reactions.
  EXPECT_NEAR(std::hypot(221.0, 222.0), max.Value, 1e-12);
  EXPECT_EQ(StructureTypeNames()[TStructureType::fsPlate2D], max.Caption);
  // A prescribed displacement larger than any.
  TEQStructureSideList& group = *Data.StructureInformation().EQStructureSideListList().Items(1);
  // The resultant in the group is overwritten directly, which works because the maximum reads the
  // stored resultants and does not collect them again. Entry 1 is the prescribed displacement.
  group.EQForce().SetPoint(0, 1000, 0);
  max = Data.CalculateMaxStructureForce();
  EXPECT_EQ(1000.0, max.Value);
  EXPECT_EQ("Prescribed displacement", max.Caption);
  // A force without its structure is the largest: named generically, not looked up.
  auto loose = std::make_unique<TStructuresForce>(nullptr);
  // The force has a null structure, so its caption cannot come from the structure's type and a
  // general word takes its place. The list takes ownership of it.
  loose->Force().SetPoint(0, 5000, 0);
  Data.StructureInformation().StructuresForces().Add(std::move(loose));
  max = Data.CalculateMaxStructureForce();
  EXPECT_EQ(5000.0, max.Value);
  EXPECT_EQ("Structure", max.Caption);
}

}  // namespace
}  // namespace qvx

// --- water pressure and soil stress on the boundary --------------------------------------------

namespace qvx {
namespace {

class SoilBodyBoundaryForces : public ::testing::Test {
protected:
  TSoilBodyStrip2D Strip;
  TForceData Data;

  void SetUp() override {
    // The elements are numbered two per cell, the lower triangle first: 0 and 1 make up the first
    // cell. The level at the top puts the whole strip under water, with pressure 0 at y = 1 and
    // -10 at the foot.
    Strip.Build({.Cells = 2});
    Strip.Pressures.Level = 1.0;
  }
  TSoilElem& Element(std::int32_t AIndex) { return *Strip.Model->SoilElementList().Items(AIndex); }
  // A side of the body through the strip's nodes at those points, the inside element given.
  TSFSide& AddSide(std::initializer_list<TQvxPointRec> APoints, TSoilElem* AInside) {
    // The nodes are looked up in the strip by position, so the side has the model's node numbers,
    // and pressures and fixations given by number apply to it.
    auto side = std::make_unique<TSFSide>(static_cast<std::int32_t>(APoints.size()));
    std::int32_t i = 0;
    for (const TQvxPointRec& p : APoints) side->SetNodes(i++, Strip.NodeAt(p.X, p.Y));
    side->SetInsideSoil(AInside);
    // The reference is taken before the side moves into the list. Moving the pointer leaves the
    // object where it is, so the reference stays valid as long as the list holds the side.
    TSFSide& result = *side;
    Data.SideStructure().SideList().AddSide(std::move(side));
    return result;
  }
  // The left end of the strip, top down: the upper element of the first cell.
  TSFSide& LeftEnd() { return AddSide({{0, 1, 0}, {0, 0.5, 0}, {0, 0, 0}}, &Element(1)); }
  void Topology() {
    // The runs follow the links, so linking has to come first. Tests call this after adding their
    // last side, because a side added later would be in no run.
    Data.SideStructure().SideList().LinkSides();
    Data.SideStructure().BuildStraightSides();
  }
};

TEST_F(SoilBodyBoundaryForces, AFixedVerticalSideCarriesHalfGammaWHSquaredAtAThirdOfItsHeight) {
  TSFSide& side = LeftEnd();
  // Fixing the middle node in x is what makes this boundary carry water pressure: there is no soil
  // outside and no water load on it, and a free boundary would carry nothing.
  Strip.Model->FixationsX().Add(side.GetNodes(1).ID());
  Topology();
  Strip.Steps().CalculateWaterPressureForces(Data);
  // The node pressures 0, 5 and 10 times the parts ¼, ½ and ¼ give 0 + 2.5 + 2.5 = 5, the same as
  // the exact triangle. The force agrees although the point of action does not.
  const test::TWaterResultant expected = test::WaterResultantOfVerticalSide(Strip.Pressures.GammaWater, 1.0);
  const TEQSFSideList& run = *Data.SideStructure().StraightSides().Items(0);
  // Outward normal (-1, 0): the compressive pressure pushes along +x.
  ExpectPoint({expected.Force, 0, 0}, run.WaterPressureForce().AsQvxPointRec(), 1e-12 * expected.Force);
  EXPECT_NEAR(-10.0, side.GetForces(2).WaterLoadValue(), 1e-12);
  // The nodes' parts of the side (¼, ½, ¼) weigh the diagram: its centroid
  // comes out at a quarter of the height above the foot, not at the third of
  // the exact triangle.
  ExpectPoint({0, 0.25, 0}, run.WaterPressureLocation().AsQvxPointRec(), 1e-12);
  // A uniform pressure acts at the middle.
  for (std::int32_t i = 0; i < 3; ++i) Strip.Pressures.Fixed[side.GetNodes(i).ID()] = -7.0;
  Strip.Steps().CalculateWaterPressureForces(Data);
  ExpectPoint({7, 0, 0}, run.WaterPressureForce().AsQvxPointRec(), 1e-12);
  ExpectPoint({0, 0.5, 0}, run.WaterPressureLocation().AsQvxPointRec(), 1e-12);
}

TEST_F(SoilBodyBoundaryForces, WaterPressureComesFromTheFirstCaseThatApplies) {
  TSFSide& free = LeftEnd();
  // The diagonal runs from (0, 0) to (1, 1) with the upper element on its left as the inside and
  // the lower one outside.
  TSFSide& diagonal = AddSide({{0, 0, 0}, {0.5, 0.5, 0}, {1, 1, 0}}, &Element(1));
  diagonal.SetOutSideSoil(&Element(0));
  diagonal.SetOutSideType(TStructureType::fsSoil);
  Topology();
  struct Case {
    const char* Name;
    bool OutsideActive;
    bool Filtered;
    double Expected;  // at the diagonal's first node (0, 0)
  };
  for (const Case& c : {Case{"active neighbour", true, false, 0.0}, Case{"excavated neighbour", false, false, -10.0},
                        Case{"filtered neighbour", false, true, 0.0}}) {
    // An active neighbour gives no water pressure. Once it is excavated the pressure at depth 1
    // acts on the side, -10, unless the element is filtered too, and then nothing is left again.
    Element(0).SetIsActive(c.OutsideActive);
    // The set of filtered elements lasts across the cases, so it is emptied before the case
    // decides whether to fill it.
    Strip.Pressures.Filtered.clear();
    if (c.Filtered) Strip.Pressures.Filtered.insert(&Element(0));
    Strip.Steps().CalculateWaterPressureForces(Data);
    EXPECT_NEAR(c.Expected, diagonal.GetForces(0).WaterLoadValue(), 1e-12) << c.Name;
    // A free boundary without water load carries nothing.
    EXPECT_EQ(0.0, free.GetForces(2).WaterLoadValue()) << c.Name;
  }
  // An interface outside gives its own node values.
  TStructure& interface = *Strip.AddStructure<TStructureLineLoad>({{0, 1, 0}, {0, 0.5, 0}, {0, 0, 0}}, 9, 3);
  // The type and the structure are set together, as the type selects the case and the structure
  // supplies the values. The middle node is at depth 0.5, which gives -5.
  free.SetOutSideType(TStructureType::fsInterface);
  free.SetOutSideStructure(&interface);
  Strip.Steps().CalculateWaterPressureForces(Data);
  EXPECT_NEAR(-5.0, free.GetForces(1).WaterLoadValue(), 1e-12);
}

TEST_F(SoilBodyBoundaryForces, AWaterLoadCoveringTheSideInEitherOrderGivesMinusItsLength) {
  for (const bool reversed : {false, true}) {
    // Each direction gets a strip and data of its own, so that the first load is not still present
    // when the second is tried.
    TSoilBodyStrip2D strip;
    strip.Build({.Cells = 2});
    TForceData data;
    auto side = std::make_unique<TSFSide>(3);
    const TQvxPointRec points[] = {{0, 1, 0}, {0, 0.5, 0}, {0, 0, 0}};
    for (std::int32_t i = 0; i < 3; ++i) side->SetNodes(i, strip.NodeAt(points[i].X, points[i].Y));
    TSFSide& s = *side;
    data.SideStructure().SideList().AddSide(std::move(side));
    TStructure& load = reversed ? *strip.AddStructure<TStructureWDistLoad2d>({points[2], points[1], points[0]}, 1, 3)
                                : *strip.AddStructure<TStructureWDistLoad2d>({points[0], points[1], points[2]}, 1, 3);
    // Node k gets the vector (3k, 4k) of length 5k, so the nodes differ and a mix-up in the order
    // shows. The value on the side is minus that length, regardless of the vector's direction.
    for (std::int32_t k = 0; k < 3; ++k)
      load.Forces().Items(k)->SetResultVector(TStructureForcesResultTypeVector::rtvWaterLoad, {3.0 * k, 4.0 * k, 0});
    strip.Model->FillStructureTypeList();
    strip.Steps().CalculateWaterPressureForces(data);
    // The load's node k lies at side node 2 - k when reversed.
    EXPECT_NEAR(-5.0 * (reversed ? 2 : 0), s.GetForces(0).WaterLoadValue(), 1e-12) << reversed;
    // The middle node is the same in both orders and gives -5 either way; the end node above is
    // the one that tells them apart, with 0 or -10.
    EXPECT_NEAR(-5.0, s.GetForces(1).WaterLoadValue(), 1e-12) << reversed;
  }
}

TEST_F(SoilBodyBoundaryForces, OnTheAxisNodesContributeNothing) {
  TSoilBodyStrip2D strip;
  strip.Build({.Cells = 2, .Analysis = TAnalysisType::atAxisymmetric});
  strip.Pressures.Level = 1.0;
  // The axisymmetric model takes the place of the fixture's own, so that the helpers, which read
  // the fixture's strip, build the side on it.
  std::swap(Strip.Model, strip.Model);
  TSFSide& side = LeftEnd();
  Strip.Model->FixationsX().Add(side.GetNodes(1).ID());
  Topology();
  Strip.Steps().CalculateWaterPressureForces(Data);
  // All three nodes have x = 0. The side is fixed and under pressure, so the zero comes from
  // multiplying by the radius and not from a missing load.
  for (std::int32_t i = 0; i < 3; ++i) ExpectPoint({0, 0, 0}, side.GetForces(i).WaterForce().AsQvxPointRec());
  ExpectPoint({0, 0, 0}, Data.TotalWaterPressure().AsQvxPointRec());
}

TEST_F(SoilBodyBoundaryForces, SoilStressOnAVerticalSideFromTheElementOutside) {
  TSFSide& side = LeftEnd();
  side.SetOutSideSoil(&Element(0));
  side.SetOutSideType(TStructureType::fsSoil);
  // The stresses are uniform, so each node of the side gets the same traction. The component yy
  // has a value of its own, -30, to show that it does not enter on a vertical side.
  Strip.Pressures.Stresses = {
      {TContourType::ctSigxxE, -20.0}, {TContourType::ctSigyyE, -30.0}, {TContourType::ctSigxy, 5.0}};
  Topology();
  Strip.Steps().CalculateSoilStressForces(Data);
  // n = (-1, 0): σn = σxx, τ = -σxy (nx² - ny²) along t = (0, 1).
  EXPECT_EQ(-20.0, side.GetForces(0).SoilStressNormalLoadValue());
  EXPECT_EQ(-5.0, side.GetForces(0).SoilStressShearLoadSValue());
  const TEQSFSideList& run = *Data.SideStructure().StraightSides().Items(0);
  // The traction is σn times n plus τ times t: -20 · (-1, 0) + -5 · (0, 1) = (20, -5), acting on a
  // length of 1.
  ExpectPoint({20, -5, 0}, run.SoilStressForce().AsQvxPointRec());
  ExpectPoint({0, 0.5, 0}, run.SoilStressLocation().AsQvxPointRec());
  // Each node's part: ¼, ½, ¼ of the traction (20, -5).
  ExpectPoint({10, -2.5, 0}, side.GetForces(1).SoilStressForce().AsQvxPointRec());
}

TEST_F(SoilBodyBoundaryForces, SharedEndNodesHoldTheSumOfBothSidesAndCountOnceInTheTotal) {
  TSFSide& left = LeftEnd();
  TSFSide& bottom = AddSide({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}, &Element(0));
  Topology();
  // The sides share the node at (0, 0), which makes the second the successor of the first. The
  // merge below depends on that link.
  ASSERT_EQ(&bottom, left.Next());
  left.GetForces(2).WaterForce().SetPoint(1, 0, 0);
  bottom.GetForces(0).WaterForce().SetPoint(0, 2, 0);
  bottom.GetForces(2).WaterForce().SetPoint(0, 100, 0);  // an end without successor
  // The end record of one side and the start record of the next describe the same node, so both
  // are set to the sum (1, 2). Adding up all records afterwards would count that node twice.
  TSoilBodyForces2D::MergeWaterForceAtSideEnds(Data.SideStructure());
  ExpectPoint({1, 2, 0}, left.GetForces(2).WaterForce().AsQvxPointRec());
  ExpectPoint({1, 2, 0}, bottom.GetForces(0).WaterForce().AsQvxPointRec());
  Strip.Steps().CalculateTotalWaterPressure(Data);
  // The shared node enters once, giving (1, 2) and not (2, 4). The 100 at the open end of the
  // bottom is left out, as that end has no successor.
  ExpectPoint({1, 2, 0}, Data.TotalWaterPressure().AsQvxPointRec());
}

}  // namespace
}  // namespace qvx

// --- the whole 2D build ------------------------------------------------------------------------

namespace qvx {
namespace {

class SoilBodyBuild2D : public ::testing::Test {
protected:
  // As in the weight tests, the setting stands before the strip so that it is in force while the
  // strip is built and destroyed.
  test::TLegacyMaterialsScope Legacy{true};
  TSoilBodyStrip2D Strip;
  TForceData Data;

  void Build() {
    // The builder runs the whole chain from selection to totals in one call, so these tests set
    // just the inputs and read the results from Data.
    TForceDataBuilder builder(*Strip.Model, Strip.Shown, Strip.Pressures, Strip.Parameters);
    builder.Build(Data);
  }
  TSoilElem& Element(std::int32_t AIndex) { return *Strip.Model->SoilElementList().Items(AIndex); }
};

TEST_F(SoilBodyBuild2D, OneTriangleInsideActiveSoilIsBoundedByItsNeighbours) {
  Strip.Build({.Cells = 3});
  // The lower triangle of the middle cell: (1, 0), (2, 0), (2, 1).
  TSoilElem& selected = Element(2);
  Strip.Shown.ShownUpToX = -1.0;
  struct TOnly : ISoilBodySelection {
    const TSoilElem* Element;
    // Selection is by identity: one element is the body and all the others count as surroundings,
    // active but not selected.
    bool IsSoilElemVisible(const TSoilElem& E) const override { return &E == Element; }
    bool IsStructureVisible(const TStructure&) const override { return true; }
  } only;
  // The pointer has no initial value, so it must be set before the builder asks the selection
  // anything.
  only.Element = &selected;
  Strip.Pressures.Level = 2.0;
  TForceDataBuilder builder(*Strip.Model, only, Strip.Pressures, Strip.Parameters);
  builder.Build(Data);
  const TSFSideList& sides = Data.SideStructure().SideList();
  ASSERT_EQ(3, sides.Count());
  // The triangle borders soil on its diagonal and on its right edge at x = 2, while its bottom
  // lies on the edge of the model. Two of the three sides are thus expected to face soil.
  std::int32_t soil = 0;
  for (const TSFSide* side : sides.List()) {
    EXPECT_EQ(&selected, side->InsideSoil());
    EXPECT_EQ(3, side->NodeCount());
    if (side->OutSideType() == TStructureType::fsSoil) {
      ++soil;
      EXPECT_NE(nullptr, side->OutSideSoil());
      EXPECT_NE(&selected, side->OutSideSoil());
    } else {
      EXPECT_EQ(TStructureType::fsNone, side->OutSideType());  // the bottom: model boundary
    }
    // The neighbours are active: no water pressure from them.
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(0.0, side->GetForces(i).WaterLoadValue());
  }
  EXPECT_EQ(2, soil);
  // A single triangle must close: one loop, and three runs and corners because no two of its edges
  // are parallel.
  EXPECT_TRUE(Data.SideStructure().CorrectList());
  EXPECT_EQ(1, Data.SideStructure().LoopList().Count());
  EXPECT_EQ(3, Data.SideStructure().StraightSides().Count());
  EXPECT_EQ(3, Data.SideStructure().CornerNodeList().Count());
  // Wet below the level: γsat times the area ½.
  EXPECT_NEAR(10.0, Data.Weight(), 1e-12);
}

TEST_F(SoilBodyBuild2D, HalfTheStripWithItsLeftEndFixedCarriesTheWaterResultant) {
  Strip.Build();
  Strip.Shown.ShownUpToX = 2.0;
  Strip.Pressures.Level = 1.0;
  // One fixed node at mid-height makes the left end the only side that carries water. The top and
  // bottom are free, and the right end faces active soil.
  Strip.Model->FixationsX().Add(Strip.NodeAt(0, 0.5).ID());
  Build();
  const TSFSideStructure& boundary = Data.SideStructure();
  // Two bottom sides, the right end, two top sides, the left end.
  ASSERT_EQ(6, boundary.SideList().Count());
  EXPECT_TRUE(boundary.CorrectList());
  ASSERT_EQ(1, boundary.LoopList().Count());
  // The two bottom sides join into one run and so do the two top sides, so six sides become four
  // runs.
  ASSERT_EQ(4, boundary.StraightSides().Count());
  const test::TWaterResultant expected = test::WaterResultantOfVerticalSide(Strip.Pressures.GammaWater, 1.0);
  ExpectPoint({expected.Force, 0, 0}, Data.TotalWaterPressure().AsQvxPointRec(), 1e-12 * expected.Force);
  // At level 1.0 both cells are wholly wet, which gives 2 · 20 = 40.
  const TStripWeight weight = StripWeight(2, 1.0, 20.0, 16.0);
  EXPECT_NEAR(weight.Weight, Data.Weight(), 1e-12 * weight.Weight);
  ExpectPoint({0, -weight.Weight, 0}, Data.GravityForce().AsQvxPointRec(), 1e-12 * weight.Weight);
  // The side at x = 2 looks into the unselected soil.
  std::int32_t intoSoil = 0;
  for (const TSFSide* side : boundary.SideList().List())
    if (side->OutSideType() == TStructureType::fsSoil) {
      ++intoSoil;
      EXPECT_EQ(2.0, side->FirstNode().Coord().X);
    }
  EXPECT_EQ(1, intoSoil);
}

TEST_F(SoilBodyBuild2D, AViewWithoutVisibilityStatesSelectsTheWholeStrip) {
  Strip.Build();
  // The selection is made without a view. It has no states to consult and treats everything as
  // visible.
  const TViewSoilBodySelection everything(nullptr);
  TForceDataBuilder builder(*Strip.Model, everything, Strip.Pressures, Strip.Parameters);
  builder.Build(Data);
  // Four bottom sides, the right end, four top sides, the left end; all on the model boundary.
  ASSERT_EQ(10, Data.SideStructure().SideList().Count());
  for (const TSFSide* side : Data.SideStructure().SideList().List())
    EXPECT_EQ(TStructureType::fsNone, side->OutSideType());
  EXPECT_EQ(1, Data.SideStructure().LoopList().Count());
  EXPECT_EQ(4, Data.SideStructure().StraightSides().Count());
  // Four cells of area 1 at the dry unit weight, since no water level is set here.
  EXPECT_NEAR(4 * 16.0, Data.Weight(), 1e-12);
}

TEST_F(SoilBodyBuild2D, AShownPlateOnTheBodyGivesTwoFacesInPlaceOfTheSoilSide) {
  Strip.Build();
  Strip.Shown.ShownUpToX = 1.0;
  // A plate on the top of the first cell, on the upper element's side from (1, 1) to (0, 1).
  TStructure& plate = *Strip.AddStructure<TStructurePlate2D>({{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}}, 7, 3);
  // The material gives the plate its weight of 5 per length, which the last check adds to the
  // soil.
  plate.SetMaterialID(1);
  // The link tells the builder that the plate lies on this edge of the element. The plate's nodes
  // run from (0, 1) to (1, 1), against the direction of the element's edge.
  Strip.Model->SoilStructureLink().AddLink(&Element(1), TModelComponentType::esSoil_TSide_2, &plate);
  Strip.Model->FillStructureTypeList();
  Build();
  const TSFSideList& sides = Data.SideStructure().SideList();
  // Bottom, right end and left end of the cell, then the plate's two faces.
  ASSERT_EQ(5, sides.Count());
  // None of the soil's own sides may still point straight up: the top edge is replaced by the
  // plate's faces and would otherwise be counted twice.
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_NE(1.0, sides.Items(i)->Normal().Y()) << i;
  // The face towards the soil names the same element as inside and outside and points down into
  // it. The outer face has neither and points up, so the two normals are opposite and the pair
  // encloses the plate.
  const TSFSide& intoSoil = *sides.Items(3);
  EXPECT_EQ(TStructureType::fsSoil, intoSoil.OutSideType());
  EXPECT_EQ(&Element(1), intoSoil.OutSideSoil());
  EXPECT_EQ(&Element(1), intoSoil.InsideSoil());
  ExpectPoint({0, -1, 0}, intoSoil.Normal().AsQvxPointRec());
  const TSFSide& outer = *sides.Items(4);
  EXPECT_EQ(TStructureType::fsNone, outer.OutSideType());
  EXPECT_EQ(nullptr, outer.InsideSoil());
  ExpectPoint({0, 1, 0}, outer.Normal().AsQvxPointRec());
  // The plate's weight joins the soil's (w = 5 on length 1).
  EXPECT_NEAR(16.0 + 5.0, Data.Weight(), 1e-12);
}

}  // namespace
}  // namespace qvx
