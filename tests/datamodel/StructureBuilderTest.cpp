/*
 * Feeds flat arrays of node numbers, chain numbers and values to TStructureBuilder and checks the
 * structures it appends to the list. A test adds nodes through the fixture, arranges their numbers
 * in the layout of one kind, passes them by a setter or straight to a Build call, then picks that
 * kind out of the shared list. What is checked is mostly numbering, node order, the fallback where
 * an array is short, and what a failing build leaves behind. Node numbers come from the fixture's
 * own node list, so nodes must be added before the build that names them.
 */
#include "model/datamodel/StructureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWDistLoad8.h"
#include "model/datamodel/StructureWell.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace structure_builder_test {

using P = TQvxPointRec;
using Numbers = std::vector<std::int32_t>;
using enum TStructureType;
using test::ExpectNear;

// A run-length chain: the negated element count, then the elements' node numbers.
Numbers Chain(std::initializer_list<Numbers> AElements) {
  // Two 3-node elements give {-2, n1, ..., n6}. An empty argument gives {0}, since minus zero is 0
  // for an integer, and that is the header of a chain without elements.
  Numbers chain{-static_cast<std::int32_t>(AElements.size())};
  for (const Numbers& element : AElements) chain.insert(chain.end(), element.begin(), element.end());
  return chain;
}

// Puts the parts one after the other with nothing between them. Each chain's header has to tell
// where the next begins, so a wrong count shifts everything that follows.
Numbers Join(std::initializer_list<Numbers> AParts) {
  Numbers all;
  for (const Numbers& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Picks one kind out of the mixed list in list order, so an index into the result is the build
// order within that kind. The type code selects and T only casts: a T that does not fit the object
// gives a null entry that still counts in size().
template <class T = TStructure>
std::vector<T*> OfType(const TStructureList& AList, TStructureType AType) {
  std::vector<T*> result;
  for (std::int32_t i = 0; i < AList.Count(); ++i)
    if (AList.Items(i)->StructureType() == AType) result.push_back(dynamic_cast<T*>(AList.Items(i)));
  return result;
}

// What a list of structures says of their numbering: (ID, LocalNumber, ChainNo) each.
std::vector<std::array<std::int32_t, 3>> Numbering(const std::vector<TStructure*>& AStructures) {
  // Takes base pointers, which is why vectors of a derived type are passed as {begin(), end()}:
  // that copies them into a vector of TStructure pointers.
  std::vector<std::array<std::int32_t, 3>> result;
  for (const TStructure* s : AStructures) result.push_back({s->ID(), s->LocalNumber(), s->ChainNo()});
  return result;
}

// A builder over a node list of its own; the helpers append nodes and answer their numbers.
struct TBuilderFixture {
  // Members are made in the order they are declared, so the nodes and the list must stand before
  // the builder that is constructed on them. Nodes added later are still found by it, which the
  // tests rely on.
  TNodeList Nodes;
  TStructureList List{true};
  // The setting is read once, when the fixture is made. A test that wants the other route must set
  // the toggle before it declares its fixture.
  TStructureBuilder Builder{Nodes, List, GetHiddenSetting("ENABLE_NDM")};
  test::ScopedPrompts Prompts;

  // The numbers come back in the order of the points. In a new fixture they start at 1, so some
  // tests write small numbers such as 1, 2, 3 directly.
  Numbers Add(std::initializer_list<P> APoints) {
    Numbers numbers;
    for (const P& p : APoints) numbers.push_back(Nodes.Add(p.X, p.Y, p.Z).ID());
    return numbers;
  }
  // Three nodes from A over the middle to B.
  Numbers Line(const P& A, const P& B) { return Add({A, 0.5 * (A + B), B}); }
  // A straight 6-node triangle in contour order.
  Numbers Triangle(const P& A, const P& B, const P& C) {
    // Contour order puts the corners at indexes 0, 2 and 4 and the midpoint between two corners at
    // the index between theirs. Tests that index into a triangle depend on this.
    const auto points = test::ContourTriangle(A, B, C);
    return Add({points[0], points[1], points[2], points[3], points[4], points[5]});
  }
  // A copy of what has been asked so far. It does not follow later prompts, so a test calls it
  // again after each step; clearing the structure list does not clear it.
  std::vector<TPromptRequest> Messages() const { return Prompts.Service().Requests(); }
};

// --- the 3D pass ---------------------------------------------------------------------------

TEST(StructureBuilder, BeamPlateAndGeogridArraysThatFailTheCheckAreReportedAndNotBuilt) {
  struct TCase {
    const char* Name;
    TStructureType Type;
    Numbers Chains;
    bool Built;
    const char* Message;  // null: no message
  };
  // Nodes 1 to 6 exist.
  const TCase cases[] = {
      {"empty beams", fsBeam, {}, false, nullptr},
      {"beam header 0", fsBeam, {0}, false, "Unable to load beams."},
      {"beam header positive", fsBeam, {1, 1, 2, 3}, false, "Unable to load beams."},
      {"beam node above the count", fsBeam, {-1, 1, 2, 7}, false, "Unable to load beams."},
      {"beam node below 0", fsBeam, {-1, 1, -2, 3}, false, "Unable to load beams."},
      {"beam nodes past the end", fsBeam, {-2, 1, 2, 3, 4}, false, "Unable to load beams."},
      {"one beam", fsBeam, {-1, 1, 2, 3}, true, nullptr},
      {"plate header 0 is an empty chain", fsPlate, {0, -1, 1, 2, 3, 4, 5, 6}, true, nullptr},
      {"plate header positive", fsPlate, {1}, false, "Unable to load plates."},
      {"geogrid nodes past the end", fsGeoGrid, {-1, 1, 2, 3}, false, "Unable to load geogrids."},
  };
  // A fixture per case, so that neither structures nor messages of an earlier case are counted in
  // this one.
  for (const TCase& c : cases) {
    TBuilderFixture f;
    // Six nodes, which makes 7 the lowest number that no node has.
    f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    bool built = false;
    if (c.Type == fsBeam) {
      f.Builder.SetBeams(c.Chains);
      built = f.Builder.BuildBeams();
    } else if (c.Type == fsPlate) {
      f.Builder.SetPlates(c.Chains);
      built = f.Builder.BuildPlates();
    } else {
      f.Builder.SetGeoGrids(c.Chains);
      built = f.Builder.BuildGeoGrids();
    }
    EXPECT_EQ(built, c.Built) << c.Name;
    // Nothing may be left in the list after a failed check, not even complete elements. In {-2, 1,
    // 2, 3, 4} the header promises six numbers and the first beam has its three, yet the list
    // stays empty.
    EXPECT_EQ(f.List.Count() > 0, c.Built) << c.Name;
    const auto messages = f.Messages();
    // An array without any number answers false but is no error: it stays silent, while a
    // malformed one must give exactly one message.
    if (c.Message == nullptr) {
      EXPECT_TRUE(messages.empty()) << c.Name;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.Name;
      EXPECT_EQ(messages[0].Text, c.Message);
      EXPECT_EQ(messages[0].Caption, "Error");
    }
  }
}

TEST(StructureBuilder, BeamsAreNumberedOverChainsWithChainNumbersAndAxesWhereGiven) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({1, 0, 0}, {2, 0, 0});
  const Numbers c = f.Line({0, 0, 0}, {0, 0, 1});
  const Numbers d = f.Line({0, 0, 0}, {0, 1, 0});
  // The array reads {-2, a, b, -1, c, -1, d}: one chain of two beams followed by two chains of one
  // beam.
  f.Builder.SetBeams(Join({Chain({a, b}), Chain({c}), Chain({d})}));
  f.Builder.SetBeamChainNumbers(Numbers{11, 12});  // none for the third chain
  // Axes for the first element only (not yet of length 1).
  f.Builder.SetBeamLocalAxes(std::vector<double>{0, 2, 0, 0, 0, 3, 4, 0, 0});
  ASSERT_TRUE(f.Builder.BuildBeams());

  const auto beams = OfType<TStructureBeam>(f.List, fsBeam);
  ASSERT_EQ(beams.size(), 4u);
  // The ID runs on over all chains and the local number starts again at 1 in each. The third chain
  // has no given number and takes its ordinal, 3.
  EXPECT_EQ(Numbering({beams.begin(), beams.end()}),
            (std::vector<std::array<std::int32_t, 3>>{{1, 1, 11}, {2, 2, 11}, {3, 1, 12}, {4, 1, 3}}));
  // Every element of a chain knows the chain's first and last node.
  EXPECT_EQ(beams[1]->FirstChainNode().ID(), a[0]);
  // beams[1] starts at b[0] itself, but its first chain node is a[0], the start of the beam before
  // it.
  EXPECT_EQ(beams[1]->LastChainNode().ID(), b[2]);
  EXPECT_DOUBLE_EQ(beams[0]->Length(), 1.0);
  EXPECT_EQ(beams[0]->NrStressPoints(), 2);
  ExpectNear(beams[0]->MP(), P{0.5, 0, 0});
  // Given axes, normalised; the next element's come from its geometry.
  ExpectNear(beams[0]->LocalCoords().Axis1, P{0, 1, 0});
  // Nine values make the three axes of one element. The second is (0, 0, 3), divided by its length
  // 3. The first lies along y although the beam runs along x, so given axes are taken as they are
  // and not turned to the beam.
  ExpectNear(beams[0]->LocalCoords().Axis2, P{0, 0, 1});
  ExpectNear(beams[0]->LocalCoords().Axis3, P{1, 0, 0});
  // The computed first axis runs along the beam, here line c from the origin up z.
  ExpectNear(beams[2]->LocalCoords().Axis1, P{0, 0, 1});
}

TEST(StructureBuilder, PlateChainsShareTheirChainMidpointAndAnEmptyChainKeepsItsOrdinal) {
  TBuilderFixture f;
  const Numbers t1 = f.Triangle({0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  const Numbers t2 = f.Triangle({0, 0, 1}, {3, 0, 1}, {0, 3, 1});
  const Numbers t3 = f.Triangle({0, 0, 5}, {3, 0, 5}, {0, 3, 5});
  // Chains: 7 (t1), 7 (t2), an empty chain, then one without a chain number.
  f.Builder.SetPlates(Join({Chain({t1}), Chain({t2}), Numbers{0}, Chain({t3})}));
  // Two numbers for four chains. The same number 7 on the first two makes them one chain for the
  // midpoint, although they are separate in the array.
  f.Builder.SetPlateChainNumbers(Numbers{7, 7});
  ASSERT_TRUE(f.Builder.BuildPlates());
  const auto plates = OfType(f.List, fsPlate);
  ASSERT_EQ(plates.size(), 3u);
  // The empty chain uses up ordinal 3 but no ID, so the last plate has ID 3 and chain number 4.
  // Skipping empty chains when counting would give it 3.
  EXPECT_EQ(Numbering(plates), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 7}, {2, 1, 7}, {3, 1, 4}}));
  ExpectNear(plates[0]->MP(), P{1, 1, 0});
  // The plate centres (1, 1, 0) and (1, 1, 1) average to (1, 1, 0.5), and both plates of chain 7
  // hold that value.
  ExpectNear(plates[0]->MPChain(), P{1, 1, 0.5});
  ExpectNear(plates[1]->MPChain(), P{1, 1, 0.5});
  ExpectNear(plates[2]->MPChain(), P{1, 1, 5});
  EXPECT_EQ(plates[0]->NrStressPoints(), 3);
}

TEST(StructureBuilder, InterfacesPairTheirNodesAndTakeThicknessesOnlyFromSeveralValues) {
  for (const std::vector<double>& thickness : {std::vector<double>{0.5}, std::vector<double>{0.5, 0.25}}) {
    TBuilderFixture f;
    const Numbers soil = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Numbers wall = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Numbers conn;
    // Both elements use the same six node pairs, the wall node before the soil node. This array
    // has no chain headers, so the element count follows from its length: 24 numbers at 12 per
    // element give 2.
    for (int element = 0; element < 2; ++element)
      for (int j = 0; j < 6; ++j) conn.insert(conn.end(), {wall[j], soil[j]});
    f.Builder.SetInterfaces(conn);
    f.Builder.SetInterfaceChainNumbers(Numbers{5});
    f.Builder.SetInterfaceVThickness(thickness);
    ASSERT_TRUE(f.Builder.BuildInterfaces(6));
    const auto interfaces = OfType<TStructureInterface>(f.List, fsInterface);
    ASSERT_EQ(interfaces.size(), 2u);
    // One chain number for two elements: the second falls back on its position. Without chains the
    // local number runs on together with the ID.
    EXPECT_EQ(Numbering({interfaces.begin(), interfaces.end()}),
              (std::vector<std::array<std::int32_t, 3>>{{1, 1, 5}, {2, 2, 2}}));
    EXPECT_EQ(interfaces[0]->GetConnec(3), soil[3]);
    EXPECT_EQ(interfaces[0]->GetConnecW(3), wall[3]);
    const bool several = thickness.size() > 1;
    // A single thickness is not used even for the first element: with {0.5} both stay at 0.0001,
    // with {0.5, 0.25} each takes its own.
    EXPECT_DOUBLE_EQ(interfaces[0]->InterfVThickness(), several ? 0.5 : 0.0001);
    EXPECT_DOUBLE_EQ(interfaces[1]->InterfVThickness(), several ? 0.25 : 0.0001);
    EXPECT_EQ(interfaces[0]->NrStressPoints(), 6);
  }
}

TEST(StructureBuilder, TheLastRecordsAreGroutBodiesOfTheAnchorsNumberedOnTheirOwn) {
  for (const bool noGroutBodies : {false, true}) {
    TBuilderFixture f;
    std::vector<TMshEmbeddedStructure> records;
    for (int r = 0; r < 5; ++r) {
      // Each record gets nodes of its own and soil element r + 1, so a pile can be traced back to
      // its record by that number.
      const Numbers line = f.Line({double(r), 0, 0}, {double(r), 0, 1});
      records.push_back({line, {TSoilElemGlobalID::CreateFromOneBasedIndex(r + 1)}});
    }
    // Without grout bodies a sixth record, not a multiple of three long, is passed over.
    if (noGroutBodies) records.push_back({Numbers{1, 2}, {}});
    const Numbers ends = f.Add({{9, 9, 0}, {9, 9, 1}});
    // What matters here is how many anchors there are, not where they lie: all three share the
    // same two nodes. The count decides how many records at the end of the array become grout
    // bodies.
    f.Builder.SetAnchors(std::vector<TMshNodeToNodeAnchorConnectivities>(3, {{ends[0], ends[1]}}));
    f.Builder.SetNoGroutBodies(noGroutBodies);
    f.Builder.SetEmbeddedPilesAndAnchorGroutBodies(records);
    ASSERT_TRUE(f.Builder.BuildEmbeddedPileAndAnchorGroutBodies());
    const auto piles = OfType<TStructureEmbeddedPile>(f.List, fsEmbeddedPile);
    const auto grout = OfType(f.List, fsAnchorGroutBody);
    // With the flag set the three anchors claim no records, so the five full records all become
    // piles. The sixth holds two node numbers and adds none.
    if (noGroutBodies) {
      EXPECT_EQ(piles.size(), 5u);
      EXPECT_TRUE(grout.empty());
      continue;
    }
    // Five records, the last three grout bodies of the three anchors.
    ASSERT_EQ(piles.size(), 2u);
    ASSERT_EQ(grout.size(), 3u);
    EXPECT_EQ(Numbering({piles.begin(), piles.end()}),
              (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 1, 2}}));
    // The IDs go on after the two piles, from 3, while the chain numbers start again at 1 and so
    // match the anchors' ordinals.
    EXPECT_EQ(Numbering(grout), (std::vector<std::array<std::int32_t, 3>>{{3, 1, 1}, {4, 1, 2}, {5, 1, 3}}));
    EXPECT_EQ(piles[1]->SoilElem(), TSoilElemGlobalID::CreateFromOneBasedIndex(2));
    EXPECT_EQ(piles[0]->NrStressPoints(), 2);
    EXPECT_EQ(grout[0]->NrStressPoints(), 0);
    // The length is a member of the linear structure class, hence the cast. It is static, so it
    // must only be used on kinds known to be of that class.
    EXPECT_DOUBLE_EQ(static_cast<TLinearStructure*>(grout[2])->Length(), 1.0);
  }
}

TEST(StructureBuilder, ACableWithTooFewNodesIsReportedAndBuiltAsFarAsItsNodesGo) {
  TBuilderFixture f;
  const Numbers line = f.Line({0, 0, 0}, {0, 0, 2});
  const auto soil = [](int i) { return TSoilElemGlobalID::CreateFromOneBasedIndex(i); };
  // The first cable has neither nodes nor soil elements. It is passed over without a message but
  // keeps its ordinal, so the cable built from the second has chain number 2.
  f.Builder.SetCableStructures(std::vector<TMshEmbeddedStructure>{{{}, {}}, {line, {soil(4)}}});
  ASSERT_TRUE(f.Builder.BuildCable3DStructure());
  EXPECT_TRUE(f.Messages().empty());
  const auto cables = OfType<TStructureCable3D>(f.List, fsCable3D);
  ASSERT_EQ(cables.size(), 1u);
  EXPECT_EQ(cables[0]->ChainNo(), 2);
  EXPECT_EQ(cables[0]->SoilElem(), soil(4));

  // Emptied so that the count at the end covers the second build alone.
  f.List.Clear();
  // Two soil elements ask for two cables of three nodes each, six in all, and the line has three.
  f.Builder.SetCableStructures(std::vector<TMshEmbeddedStructure>{{line, {soil(1), soil(2)}}});
  EXPECT_THROW(f.Builder.BuildCable3DStructure(), ERangeError);
  const auto messages = f.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Text, "Incorrect number of nodes or soil IDs in cable structure.");
  EXPECT_EQ(messages[0].Caption, "Invalid cable structure.");
  // The error does not undo what was built before it, so a caller that catches it finds a partly
  // filled list.
  EXPECT_EQ(f.List.Count(), 1);  // the first cable, whose nodes were there
}

TEST(StructureBuilder, PointSupportsAnchorsAddedMassesAndDiscontinuities) {
  TBuilderFixture f;
  const Numbers points = f.Add({{1, 2, 3}, {4, 5, 6}});
  const Numbers face = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const Numbers other = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  f.Builder.SetPointSupports(points);
  f.Builder.SetPointSupportChainNumbers(Numbers{9});
  f.Builder.SetAnchors(std::vector<TMshNodeToNodeAnchorConnectivities>{{{points[0], points[1]}}});
  // A positive value where a header is expected is passed over and starts no chain.
  f.Builder.SetAddedMassNodesData(Join({Numbers{3}, Chain({face}), Chain({face, face})}));
  // Pairs as for the interfaces, with the node of the other side first; that one is read back
  // below through GetNodesW.
  Numbers pairs;
  for (int j = 0; j < 6; ++j) pairs.insert(pairs.end(), {other[j], face[j]});
  f.Builder.SetDiscontinuities3D(pairs, Numbers{4}, {});

  EXPECT_TRUE(f.Builder.BuildPointSupportElements());
  EXPECT_TRUE(f.Builder.BuildAnchors());
  EXPECT_TRUE(f.Builder.BuildAddedMasses());
  EXPECT_TRUE(f.Builder.BuildAddedMasses());  // built again: the first ones are gone
  EXPECT_TRUE(f.Builder.BuildDiscontinuities3D());

  const auto supports = OfType(f.List, fsPointSupport);
  // Each support is a chain of its own, so the local number stays 1. The second has no given
  // number and takes its ordinal.
  EXPECT_EQ(Numbering(supports), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 9}, {2, 1, 2}}));
  ExpectNear(supports[1]->MP(), P{4, 5, 6});
  ExpectNear(supports[1]->LocalCoords().Location, P{4, 5, 6});
  const auto anchors = OfType(f.List, fsNodeToNodeAnchor);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(anchors[0]->LastChainNode().ID(), points[1]);
  EXPECT_EQ(anchors[0]->GetConnec(1), points[1]);
  // The array is {3, -1, face, -2, face, face}. The chain with header -1 is number 1, which shows
  // that the leading 3 used up no ordinal. The IDs run on to 3 and begin at 1 again after the
  // second build.
  EXPECT_EQ(Numbering(OfType(f.List, fsAddedMass)),
            (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 1, 2}, {3, 2, 2}}));
  const auto discontinuities = OfType(f.List, fsDiscontinuity3D);
  ASSERT_EQ(discontinuities.size(), 1u);
  EXPECT_EQ(discontinuities[0]->ChainNo(), 4);
  EXPECT_EQ(discontinuities[0]->GetNodesW(2).ID(), other[2]);
  EXPECT_EQ(discontinuities[0]->NrStressPoints(), 6);
  // The positive value among the added masses raises no message, unlike a positive beam or plate
  // header.
  EXPECT_EQ(f.Messages().size(), 0u);

  // A node number the mesh does not know leaves the support without a node and a position.
  f.List.Clear();
  f.Builder.SetPointSupports(Numbers{99});
  // An unknown number does not make the build fail: it answers true, and the support is in the
  // list with an empty place for its node.
  ASSERT_TRUE(f.Builder.BuildPointSupportElements());
  EXPECT_FALSE(f.List.Items(0)->Nodes().Items(0));
}

TEST(StructureBuilder, ClearForgetsTheArraysOfTheOnePassAndKeepsTheOthers) {
  TBuilderFixture f;
  const Numbers line = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers triangle = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  f.Builder.SetBeams(Chain({line}));
  f.Builder.SetGeoGrids(Chain({triangle}));
  f.Builder.SetPointLoads(Numbers{line[0]});
  f.Builder.Clear();
  // False is the answer for an empty array, so this shows that the beams were forgotten. The two
  // calls after it succeed on arrays set before Clear.
  EXPECT_FALSE(f.Builder.BuildBeams());
  EXPECT_TRUE(f.Builder.BuildGeoGrids());
  EXPECT_TRUE(f.Builder.BuildPointLoads());
}

TEST(StructureBuilder, ArraysShorterThanTheirCountsRaiseARangeErrorAndAppendNothingHalfMade) {
  TBuilderFixture f;
  const Numbers line = f.Line({0, 0, 0}, {1, 0, 0});
  // The two chain numbers set the element count, so six node numbers are needed and three are
  // given.
  EXPECT_THROW(f.Builder.Build2DPlate(3, Numbers{1, 1}, line), ERangeError);
  EXPECT_EQ(f.List.Count(), 1);                       // the first element, whose nodes were there
  f.Builder.SetDistLoads(Chain({Numbers{1, 2, 3}}));  // 3 of 6 node numbers
  // The element is cut off halfway through its six nodes. It must not reach the list with half of
  // them, so an element is complete before it is appended.
  EXPECT_THROW(f.Builder.BuildDistLoads(), ERangeError);
  EXPECT_TRUE(OfType(f.List, fsDistLoad).empty());
}

// --- kinds read from the mesh file ---------------------------------------------------------

TEST(StructureBuilder, PlaneKindsTakeIdsFromTheirPositionAndChainsFromTheArray) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({1, 0, 0}, {2, 0, 0});
  const Numbers nodes = Join({a, b});
  EXPECT_TRUE(f.Builder.Build2DPlate(3, Numbers{4, 6}, nodes));
  // No chain numbers means no elements, and the answer is false.
  EXPECT_FALSE(f.Builder.Build2DGeoTextile(3, {}, {}));
  EXPECT_EQ(Numbering(OfType(f.List, fsPlate2D)), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 4}, {2, 2, 6}}));
  ExpectNear(OfType(f.List, fsPlate2D)[1]->MP(), P{1.5, 0, 0});

  // Prescribed displacements: (x, y) per node, conditions from the values.
  const std::vector<double> displacement{0, 0.5, 1e20, 0, 0, 0};
  EXPECT_TRUE(f.Builder.Build2DPrescibedDispl(3, Numbers{1}, a, displacement));
  const auto* prescribed = OfType(f.List, fsPrediscDispl)[0];
  ASSERT_EQ(prescribed->Forces().Count(), 3);
  using enum TStructureForcesResultTypeVector;
  EXPECT_EQ(prescribed->Forces().Items(1)->NodeID(), a[1]);
  EXPECT_EQ(prescribed->Forces().Items(0)->GetResultVector(rtvPrescribedDisplacement), (P{0, 0.5, 0}));
  // The first node's values (0, 0.5) give condition 2 for the zero and 3 for the other value. A
  // value of 1e20, as in x of the second node, gives 1. The array has no z, which reads as a
  // displacement of 0 with condition 2.
  EXPECT_EQ(prescribed->Forces().Items(0)->GetResultVector(rtvPrescribedDisplacementCondition), (P{2, 3, 2}));
  EXPECT_EQ(prescribed->Forces().Items(1)->GetResultVector(rtvPrescribedDisplacementCondition), (P{1, 2, 2}));

  // Line and point loads: (x, y) per node or load; existing point loads stay.
  EXPECT_TRUE(f.Builder.BuildLineLoads2D(3, Numbers{2}, b, std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Two values per node: the third node takes the fifth and sixth, and z is filled with 0.
  EXPECT_EQ(OfType(f.List, fsLineLoad)[0]->Forces().Items(2)->GetResultVector(rtvLoad), (P{5, 6, 0}));
  EXPECT_TRUE(f.Builder.BuildPointLoads2D(Numbers{a[0]}, std::vector<double>{7, 8}));
  EXPECT_TRUE(f.Builder.BuildPointLoads2D(Numbers{b[2]}, std::vector<double>{9, 10}));
  const auto pointLoads = OfType(f.List, fsPointLoad);
  ASSERT_EQ(pointLoads.size(), 2u);
  EXPECT_EQ(pointLoads[1]->Forces().Items(0)->GetResultVector(rtvLoad), (P{9, 10, 0}));
  EXPECT_EQ(pointLoads[1]->GetConnec(0), b[2]);
}

TEST(StructureBuilder, PlaneInterfacesCablesAndDiscontinuitiesReadTheirNodePairsInTheirOwnOrder) {
  TBuilderFixture f;
  const Numbers soil = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers wall = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers soil2 = f.Line({1, 0, 0}, {2, 0, 0});
  const Numbers wall2 = f.Line({1, 0, 0}, {2, 0, 0});
  Numbers pairs;  // other-side node first
  // Gives {wall, soil, wall, soil, ...} for the first element and then the second. The same array
  // goes to three kinds below, which do not all read a pair the same way round.
  for (const auto& [s, w] : {std::pair{soil, wall}, std::pair{soil2, wall2}})
    for (int j = 0; j < 3; ++j) pairs.insert(pairs.end(), {w[j], s[j]});

  // The held thicknesses cover the first element; the second takes the passed value.
  f.Builder.SetInterfaceVThickness(std::vector<double>{0.1});
  f.Builder.Set2dInterfaceClusters(Numbers{3, 4});
  ASSERT_TRUE(f.Builder.Build2DInterface(pairs, Numbers{8, 9}, std::vector<double>{0.7, 0.8},
                                         std::vector<double>{0.1, 0, 0.5, 0, 0.9, 0, 1.1, 0, 1.5, 0, 1.9, 0}));
  const auto interfaces = OfType<TStructureInterface2D>(f.List, fsInterface);
  ASSERT_EQ(interfaces.size(), 2u);
  EXPECT_DOUBLE_EQ(interfaces[0]->InterfVThickness(), 0.1);
  // Only one thickness is held, so the second element reads the passed 0.8. The passed 0.7 is not
  // used, since the held 0.1 goes first.
  EXPECT_DOUBLE_EQ(interfaces[1]->InterfVThickness(), 0.8);
  EXPECT_EQ(interfaces[1]->ClusterID(), 4);
  EXPECT_EQ(interfaces[1]->ChainNo(), 9);
  EXPECT_EQ(interfaces[0]->GetConnec(2), soil[2]);
  EXPECT_EQ(interfaces[0]->GetConnecW(2), wall[2]);
  EXPECT_DOUBLE_EQ(interfaces[1]->Length(), 1.0);
  // The coordinates are (x, y) per stress point, three points per element. The third point of the
  // second element starts at value (1 * 3 + 2) * 2 = 10, which is 1.9.
  ExpectNear(interfaces[1]->GetStressPoints(2)->Coord(), P{1.9, 0, 0});

  // Cables: the node first, then its soil-side node.
  ASSERT_TRUE(f.Builder.BuildCables2D(3, Numbers{5}, pairs));
  const auto* cable = OfType(f.List, fsCable2D)[0];
  // The first number of a pair is the cable's own node here, whereas the interface above put it on
  // the W side. Sharing one reading order between the kinds would swap the sides of one of them.
  EXPECT_EQ(cable->GetConnec(0), wall[0]);
  EXPECT_EQ(cable->GetNodesW(0).ID(), soil[0]);

  // Discontinuities: only the direction code -1 makes the negative side.
  f.Builder.BuildDiscontinuities2D(pairs, Numbers{1, 1}, Numbers{-1, 0});
  const auto discontinuities = OfType<TStructureDiscontinuity2D>(f.List, fsDiscontinuity2D);
  ASSERT_EQ(discontinuities.size(), 2u);
  EXPECT_TRUE(discontinuities[0]->IsNegativeDiscontinuity());
  EXPECT_FALSE(discontinuities[1]->IsNegativeDiscontinuity());
  // Discontinuities read their pairs as the interfaces do, the first number going to the W side.
  EXPECT_EQ(discontinuities[1]->GetNodesW(1).ID(), wall2[1]);
  EXPECT_EQ(discontinuities[1]->NrStressPoints(), 3);
}

TEST(StructureBuilder, PlaneAnchorsEmbeddedBeamsAndAddedMassesTakeTheirNodesInOrder) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({0, 1, 0}, {1, 1, 0});

  // Node-to-node anchors: two numbers each, a lone last number is no anchor.
  EXPECT_TRUE(f.Builder.Build2DNodeToNodeAnchors(Numbers{}));
  EXPECT_EQ(f.List.Count(), 0);
  // Five numbers give the pairs (a[0], b[2]) and (a[2], b[0]), and a[1] is left over.
  EXPECT_TRUE(f.Builder.Build2DNodeToNodeAnchors(Numbers{a[0], b[2], a[2], b[0], a[1]}));
  const auto anchors = OfType(f.List, fsNodeToNodeAnchor);
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(anchors[0]->ID(), 1);
  EXPECT_EQ(anchors[1]->ID(), 2);
  EXPECT_EQ(anchors[1]->ChainNo(), 2);
  EXPECT_EQ(anchors[0]->GetConnec(0), a[0]);
  EXPECT_EQ(anchors[0]->GetConnec(1), b[2]);
  EXPECT_EQ(anchors[1]->GetConnec(0), a[2]);
  EXPECT_EQ(anchors[1]->GetConnec(1), b[0]);

  // Embedded beams read their pairs as the cables do: the node first, then its other-side node.
  EXPECT_FALSE(f.Builder.BuildEmbeddedBeams(3, Numbers{}, Numbers{}));
  Numbers pairs;
  for (int j = 0; j < 3; ++j) pairs.insert(pairs.end(), {b[j], a[j]});
  ASSERT_TRUE(f.Builder.BuildEmbeddedBeams(3, Numbers{6}, pairs));
  const auto beams = OfType(f.List, fsEmbeddedPileRow);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(Numbering(beams), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 6}}));
  for (std::int32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(beams[0]->GetConnec(j), b[static_cast<std::size_t>(j)]) << j;
    EXPECT_EQ(beams[0]->GetNodesW(j).ID(), a[static_cast<std::size_t>(j)]) << j;
  }

  // Added masses: N numbers per element; each call replaces the added masses built before.
  EXPECT_TRUE(f.Builder.Build2DAddedMasses(3, Join({a, b}), Numbers{4, 5}));
  // The lines are given in the other order this time, so that the node checks below tell the
  // second build from the first. The IDs begin at 1 again because the earlier masses are gone.
  EXPECT_TRUE(f.Builder.Build2DAddedMasses(3, Join({b, a}), Numbers{7, 8}));
  const auto masses = OfType<TStructureAddedMass2D>(f.List, fsAddedMass);
  ASSERT_EQ(masses.size(), 2u);
  EXPECT_EQ(Numbering({masses[0], masses[1]}), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 7}, {2, 2, 8}}));
  EXPECT_EQ(masses[0]->GetConnec(2), b[2]);
  EXPECT_EQ(masses[1]->GetConnec(0), a[0]);
  // The second mass lies on line a, which runs along x, and its first axis follows the line.
  ExpectNear(masses[1]->LocalCoords().Axis1, P{1, 0, 0});
  // Without elements nothing is built and nothing is removed.
  EXPECT_FALSE(f.Builder.Build2DAddedMasses(3, Numbers{}, Numbers{}));
  EXPECT_EQ(OfType(f.List, fsAddedMass).size(), 2u);
  EXPECT_EQ(OfType(f.List, fsNodeToNodeAnchor).size(), 2u);
}

TEST(StructureBuilder, FixedAnchorsNeedTwoValuesPerNode) {
  struct TCase {
    Numbers Nodes;
    std::vector<double> Data;
    bool Result;
  };
  // Three nodes need six values and get five. No nodes need none, so the empty case succeeds.
  const TCase cases[] = {
      {{1, 2, 3}, {1, 2, 3, 4, 5}, false},
      {{}, {}, true},
      {{2}, {30, 4}, true},
  };
  for (const TCase& c : cases) {
    TBuilderFixture f;
    f.Add({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    f.Builder.SetFixedAnchorData(c.Data);
    EXPECT_EQ(f.Builder.Build2DFixedAnchors(c.Nodes), c.Result);
    const auto anchors = OfType<TStructureFixedAnchor>(f.List, fsFixedAnchor);
    // A failed build leaves no anchor at all, although five values would cover the first two
    // nodes.
    EXPECT_EQ(anchors.size(), c.Result ? c.Nodes.size() : 0u);
    // Only the last case has a single anchor. Its values are the angle and then the length, and it
    // sits at node 2.
    if (anchors.size() == 1) {
      EXPECT_DOUBLE_EQ(anchors[0]->Angle(), 30);
      EXPECT_DOUBLE_EQ(anchors[0]->Length(), 4);
      ExpectNear(anchors[0]->MP(), P{1, 2, 0});
    }
  }
}

TEST(StructureBuilder, NewDrainsAndWellsContinueTheNumberingOfTheirKind) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({1, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(f.Builder.BuildNewDrains(3, 1, Join({a, b}), 0.0));
  EXPECT_TRUE(f.Builder.BuildNewDrains(3, 2, Join({b, a}), 1.5));
  // Each call passes its own chain number and restarts the local number. The ID goes on from the
  // drains already in the list, so the second call gives 3 and 4.
  EXPECT_EQ(Numbering(OfType(f.List, fsDrain)),
            (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 2, 1}, {3, 1, 2}, {4, 2, 2}}));
  EXPECT_DOUBLE_EQ(OfType<TStructureDrain>(f.List, fsDrain)[3]->Head(), 1.5);
  EXPECT_TRUE(f.Builder.BuildNewWells(3, 1, a, 0.25, 2.0));
  EXPECT_TRUE(f.Builder.BuildWells(3, b));
  const auto wells = OfType<TStructureWell>(f.List, fsWell);
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_DOUBLE_EQ(wells[0]->QWell(), 0.25);
  EXPECT_EQ(wells[1]->ID(), 1);  // plain wells number from 1 on their own
}

TEST(StructureBuilder, ThreeDimensionalDrainChainsStopAtAChainThatRunsPastTheEnd) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({1, 0, 0}, {2, 0, 0});
  const Numbers t = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The last chain announces two elements, six numbers, and three follow. The chain is dropped as
  // a whole, its complete first element included, but the build still answers true and throws
  // nothing.
  EXPECT_TRUE(f.Builder.Build3DLineDrains(Join({Chain({a, b}), Chain({a}), Numbers{-2, 1, 2, 3}}), 3));
  EXPECT_EQ(Numbering(OfType(f.List, fsDrain)),
            (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 2, 1}, {3, 1, 2}}));
  EXPECT_FALSE(f.Builder.Build3DWells({}, 3));
  EXPECT_TRUE(f.Builder.Build3DSurfaceDrains(Chain({t})));
  const auto surface = OfType(f.List, fsSurfaceDrain);
  ASSERT_EQ(surface.size(), 1u);
  // For a surface kind this is an area: a right triangle with both short sides 1 has 0.5.
  EXPECT_DOUBLE_EQ(surface[0]->GetAreaLength(), 0.5);
}

// --- kinds of a step -------------------------------------------------------------------------

TEST(StructureBuilder, LineLoadsOfAChainShareTheRunningTotalAsTheirId) {
  TBuilderFixture f;
  const Numbers l = f.Line({0, 0, 0}, {1, 0, 0});
  f.Builder.SetLineLoads(Join({Chain({l, l, l}), Chain({l, l})}));
  ASSERT_TRUE(f.Builder.BuildLineLoads());
  ASSERT_TRUE(f.Builder.BuildLineLoads());  // rebuilt, not added
  // The ID is the number of loads up to the end of the chain, 3 and then 3 + 2 = 5. It is not
  // unique within the kind, so a single load is told apart by its chain and local number.
  EXPECT_EQ(Numbering(OfType(f.List, fsLineLoad)),
            (std::vector<std::array<std::int32_t, 3>>{{3, 1, 1}, {3, 2, 1}, {3, 3, 1}, {5, 1, 2}, {5, 2, 2}}));
}

TEST(StructureBuilder, DistributedLoadsNumberTheirTriangleAndQuadrilateralGroupsApart) {
  TBuilderFixture f;
  const Numbers t = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const Numbers q = Join({t, f.Add({{1, 1, 0}, {0.5, 1, 0}})});
  // A positive header is passed over; so is a positive second header.
  f.Builder.SetDistLoads(Join({Numbers{5}, Chain({t, t}), Chain({q}), Chain({t}), Numbers{2}}));
  ASSERT_TRUE(f.Builder.BuildDistLoads());
  const auto loads = OfType(f.List, fsDistLoad);
  // Each chain has two groups, triangles and then quadrilaterals, each with a header. After the 5
  // is skipped, chain 1 has two triangles and one quadrilateral, whose local number starts again
  // at 1. Chain 2 has one triangle, and the 2 in place of its second header adds nothing. The IDs
  // run over both groups.
  EXPECT_EQ(Numbering(loads), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 2, 1}, {3, 1, 1}, {4, 1, 2}}));
  EXPECT_EQ(loads[2]->ClassName(), "TStructureDistLoad8");
  EXPECT_EQ(loads[3]->ClassName(), "TStructureDistLoad6");
}

TEST(StructureBuilder, WaterLoadsOnTheSameNodesGetRisingCounters) {
  TBuilderFixture f;
  const Numbers t = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const Numbers q = Join({f.Triangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1}), f.Add({{1, 1, 1}, {0.5, 1, 1}})});
  // Again two groups per chain: {-2, t, t, -1, q} and {-1, t, 0}. The closing 0 says that the
  // second chain has no quadrilaterals.
  f.Builder.SetWDistLoads(Join({Chain({t, t}), Chain({q}), Chain({t}), Chain({})}));
  ASSERT_TRUE(f.Builder.BuildWDistLoads());
  const auto loads = OfType<TStructureWDistLoad>(f.List, fsWDistLoad);
  ASSERT_EQ(loads.size(), 4u);
  // Chains from 0; IDs the running total of triangles up to and including the chain.
  EXPECT_EQ(Numbering({loads.begin(), loads.end()}),
            (std::vector<std::array<std::int32_t, 3>>{{2, 1, 0}, {2, 2, 0}, {2, 1, 0}, {3, 1, 1}}));
  // The counter goes up for each load on the same nodes, across chains too: triangle t gets 0, 1
  // and 2. It tells apart loads that lie on one another.
  EXPECT_EQ(loads[0]->UniqueCounter(), 0);
  EXPECT_EQ(loads[1]->UniqueCounter(), 1);
  EXPECT_EQ(loads[2]->UniqueCounter(), 0);  // the quadrilateral on other nodes
  EXPECT_EQ(loads[3]->UniqueCounter(), 2);
  EXPECT_EQ(loads[2]->ClassName(), "TStructureWDistLoad8");
}

TEST(StructureBuilder, PlaneWaterLoadsCarryTheNegatedPressureInZ) {
  TBuilderFixture f;
  const Numbers l = f.Line({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(f.Builder.BuildWaterLoads2D(3, Numbers{6}, l, std::vector<double>{1, 2, 3}));
  // The second call replaces the first, so one load is expected below, not two.
  ASSERT_TRUE(f.Builder.BuildWaterLoads2D(3, Numbers{6}, l, std::vector<double>{1, 2, 3}));
  const auto loads = OfType(f.List, fsWDistLoad);
  ASSERT_EQ(loads.size(), 1u);
  const P raw = loads[0]->Forces().Items(1)->GetResultVector(TStructureForcesResultTypeVector::rtvWaterLoadRaw);
  // NaN is unequal to itself, so comparing the whole vector with an expected one would fail. The
  // components are checked one by one instead.
  EXPECT_TRUE(std::isnan(raw.X) && std::isnan(raw.Y));
  EXPECT_EQ(raw.Z, -2);
  EXPECT_EQ(loads[0]->ChainNo(), 6);
}

TEST(StructureBuilder, PointLoadsFallBackOnTheFirstNodeAndAreLeftAloneForTheProjectDatabase) {
  TBuilderFixture f;
  const Numbers n = f.Add({{1, 0, 0}, {2, 0, 0}});
  f.Builder.SetPointLoads(Numbers{n[1], 99});
  ASSERT_TRUE(f.Builder.BuildPointLoads());
  const auto loads = OfType(f.List, fsPointLoad);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(Numbering(loads), (std::vector<std::array<std::int32_t, 3>>{{1, 1, 1}, {2, 1, 2}}));
  // Node 99 does not exist, and the load goes to the first node of the list, which the array never
  // names. A point support in the same case is left without a node.
  EXPECT_EQ(loads[1]->GetConnec(0), n[0]);

  // A builder takes the route when it is made (with its data model) and keeps
  // it: the toggle set later, for another project, moves nothing here.
  test::ScopedToggles toggles;
  SetHiddenSetting("ENABLE_NDM", true);
  EXPECT_FALSE(f.Builder.IsNDMEnabled());
  f.Builder.SetPointLoads(Numbers{n[0]});
  ASSERT_TRUE(f.Builder.BuildPointLoads());
  // One load instead of the earlier two: the build ran and replaced them. On the other route it
  // would have left both in place.
  EXPECT_EQ(OfType(f.List, fsPointLoad).size(), 1u);

  // One made on the database route neither builds nor removes, also once the toggle is gone.
  TBuilderFixture database;
  const Numbers m = database.Add({{1, 0, 0}});
  database.Builder.SetPointLoads(Numbers{m[0]});
  ASSERT_TRUE(database.Builder.BuildPointLoads2D(Numbers{m[0]}, std::vector<double>{1, 1}));
  SetHiddenSetting("ENABLE_NDM", false);
  EXPECT_TRUE(database.Builder.IsNDMEnabled());
  EXPECT_TRUE(database.Builder.BuildPointLoads());
  EXPECT_TRUE(database.Builder.BuildPointLoads2D(Numbers{m[0]}, std::vector<double>{1, 1}));
  // The calls answered true without building anything, so on this route true does not mean that
  // loads are in the list.
  EXPECT_TRUE(OfType(database.List, fsPointLoad).empty());
}

TEST(StructureBuilder, RigidBodiesNeedNodesAConfigurationAndAResultEach) {
  TBuilderFixture f;
  const Numbers n = f.Add({{0, 0, 0}, {1, 0, 0}});
  TRigidBodyInfo info;
  // Room for two bodies: 21 values for each configuration and 48 for each result. The failing
  // cases below depend on there being no third.
  info.RebuildRigidBodyConfigurations(std::vector<double>(21 * 2, 0.0));
  info.RebuildRigidBodyResults(std::vector<double>(48 * 2, 0.0), std::nullopt, std::nullopt, 9.81);
  // The keys are body indexes from 0. Number 77 belongs to no node.
  const TRigidBodyNodeIds nodes{{0, {n[0], 77}}, {1, {n[1]}}};

  // Read in pairs, chain number and then body index: chain 5 is body 1 and chain 6 is body 0. The
  // structures follow the order of the pairs, so bodies[0] carries the result of body 1.
  const std::vector<std::int32_t> mappings{5, 1, 6, 0};
  ASSERT_TRUE(f.Builder.BuildRigidBodies(&nodes, &mappings, info));
  const auto bodies = OfType<TStructureRigidBody>(f.List, fsRigidBody);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]->ID(), 1);
  EXPECT_EQ(bodies[0]->ChainNo(), 5);
  EXPECT_EQ(bodies[0]->RigidBodyResult(), info.RigidBodyResults().Items(1));
  ASSERT_EQ(bodies[1]->Nodes().Count(), 2);
  EXPECT_FALSE(bodies[1]->Nodes().Items(1));  // an unknown node number

  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Mappings;
  };
  // The first case asks for body 3, which has no nodes. The second asks for body 2, which has
  // nodes in the map below but no configuration, as there are two.
  const TCase failing[] = {{"no nodes for the body", {1, 0, 2, 3}}, {"no configuration", {1, 2}}};
  for (const TCase& c : failing) {
    const TRigidBodyNodeIds more{{0, {n[0]}}, {2, {n[1]}}};
    EXPECT_FALSE(f.Builder.BuildRigidBodies(&more, &c.Mappings, info)) << c.Name;
    // A failure leaves no rigid body behind: neither the two built before nor, in the first case,
    // the valid body 0 that precedes the failing one.
    EXPECT_TRUE(OfType(f.List, fsRigidBody).empty()) << c.Name;
  }
  EXPECT_FALSE(f.Builder.BuildRigidBodies(nullptr, &mappings, info));
}

TEST(StructureBuilder, ConnectionFreedomCodesDecideWhichStiffnessAndLimitsAct) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  struct TCase {
    std::int32_t Code;
    double Stiffness, Minimum, Maximum;
  };
  // What is left of the parameters 10, -20 and 30 under each code: code 0 sets all to 0, code 1
  // has no stiffness and no limits, code 2 has the stiffness without limits, and code 3 takes all
  // three.
  const TCase cases[] = {{0, 0, 0, 0}, {1, 0, -Inf, Inf}, {2, 10, -Inf, Inf}, {3, 10, -20, 30}};
  for (const TCase& c : cases) {
    TBuilderFixture f;
    const Numbers n = f.Add({{0, 0, 0}, {0, 0, 0}});
    // Every axis: rotation and translation both take the code; parameters 10, -20, 30.
    std::vector<double> parameters;
    // Six groups of three values, one value per axis: stiffness, minimum and maximum for rotation,
    // then the same for translation.
    for (const double v : {10.0, -20.0, 30.0, 10.0, -20.0, 30.0}) parameters.insert(parameters.end(), 3, v);
    // After the leading 1 come the custom node and then the reference node, which is why n[0] is
    // the reference node below. The six codes are one for each axis in rotation and in
    // translation.
    ASSERT_TRUE(f.Builder.BuildConnections(Numbers{1, n[1], n[0]}, Numbers(6, c.Code), parameters));
    const auto connections = OfType<TStructureConnection>(f.List, fsHingePoint);
    ASSERT_EQ(connections.size(), 1u);
    const TConnectionNodePair& pair = connections[0]->ConnectionNodePair();
    for (std::int32_t a = 0; a < 3; ++a) {
      EXPECT_EQ(pair.RotationStiffness[a], c.Stiffness) << c.Code;
      EXPECT_EQ(pair.RotationMinimalMoment[a], c.Minimum) << c.Code;
      EXPECT_EQ(pair.TranslationMaximalMoment[a], c.Maximum) << c.Code;
    }
    EXPECT_EQ(pair.ReferenceNode.ID(), n[0]);
    EXPECT_EQ(pair.ReferencePart, nullptr);  // no plate here: the connection is kept, without axes
  }
}

TEST(StructureBuilder, PlateToPlateConnectionsJoinChainsMetMoreThanOnce) {
  TBuilderFixture f;
  // Two plate chains meeting along an edge: the reference plate's nodes 2, 3, 4 lie on the
  // custom plate's nodes 0, 1, 2 (doubled nodes).
  const Numbers reference = f.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const Numbers custom = f.Triangle({0, 1, 0}, {0, 0.5, 0.5}, {0, 0, 1});
  f.Builder.SetPlates(Join({Chain({reference}), Chain({custom})}));
  ASSERT_TRUE(f.Builder.BuildPlates());
  const auto plates = OfType(f.List, fsPlate);

  // One pair between the chains: no connection and no message.
  ASSERT_TRUE(f.Builder.BuildConnections(Numbers{2, custom[0], reference[4]}, {}, {}));
  // A single shared pair is not enough to join two plate chains, and being dropped for that reason
  // is not reported.
  EXPECT_TRUE(OfType(f.List, fsHingePoint).empty());
  // Two pairs: one connection holding both.
  ASSERT_TRUE(f.Builder.BuildConnections(Numbers{2, custom[0], reference[4], 2, custom[1], reference[3]}, {}, {}));
  auto connections = OfType<TStructureConnection>(f.List, fsHingePoint);
  ASSERT_EQ(connections.size(), 1u);
  ASSERT_EQ(connections[0]->ConnectionNodePairs().Count(), 2);
  // The reference part comes from the second node of each triple, although the custom node is
  // written first.
  EXPECT_EQ(connections[0]->ReferencePart(), plates[0]);
  EXPECT_EQ(connections[0]->CustomPart(), plates[1]);
  EXPECT_TRUE(f.Messages().empty());

  // Two pairs towards a third chain of two plates, each plate met once: the
  // parts are missing, which is warned of, and that whole connection is dropped.
  TBuilderFixture g;
  const Numbers r = g.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const Numbers c = g.Triangle({0, 1, 0}, {0, 0.5, 0.5}, {0, 0, 1});
  const Numbers r1 = g.Triangle({5, 0, 0}, {6, 0, 0}, {5, 1, 0});
  const Numbers r2 = g.Triangle({7, 0, 0}, {8, 0, 0}, {7, 1, 0});
  // The two triangles r1 and r2 form one chain, so both of its pairs count for the same two chains
  // while each touches a different plate.
  g.Builder.SetPlates(Join({Chain({r}), Chain({c}), Chain({r1, r2})}));
  ASSERT_TRUE(g.Builder.BuildPlates());
  ASSERT_TRUE(
      g.Builder.BuildConnections(Numbers{2, c[0], r[4], 2, c[1], r[3], 2, c[0], r1[0], 2, c[1], r2[0]}, {}, {}));
  // The connection between the first two chains remains; the incomplete one does not take it down
  // with it.
  connections = OfType<TStructureConnection>(g.List, fsHingePoint);
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_EQ(connections[0]->ReferencePart()->ChainNo(), 1);
  const auto messages = g.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // The nodes named are those of the first pair of the dropped connection, reference node first,
  // the reverse of their order in the array.
  EXPECT_EQ(messages[0].Text, "Vistar found missing plate-to-plate connections around nodes " + std::to_string(r1[0]) +
                                  " and " + std::to_string(c[0]) +
                                  ". Please check the mesh and plate-to-plate connections.");
  EXPECT_EQ(messages[0].Caption, "Vistar found missing plate-to-plate connections");
}

TEST(StructureBuilder, PlaneConnectionsStayOffForTheCodeMinusOne) {
  TBuilderFixture f;
  const Numbers a = f.Line({0, 0, 0}, {1, 0, 0});
  const Numbers b = f.Line({1, 0, 0}, {1, 1, 0});
  f.Builder.Build2DPlate(3, Numbers{1, 2}, Join({a, b}));
  // Four numbers per connection: a node and its plate's number, twice, the custom side before the
  // reference side. Both connections join the second plate to the first at the same point.
  const Numbers data{b[0], 2, a[2], 1, b[0], 2, a[2], 1};
  // Each connection takes three codes, three parameters, six of the next values and one moment.
  // The second therefore reads the codes 3, 1, 1, the parameters 4, 5, 6 and the moment 8.
  ASSERT_TRUE(f.Builder.BuildConnections2D(data, Numbers{-1, 1, 1, 3, 1, 1}, std::vector<double>{1, 2, 3, 4, 5, 6},
                                           std::vector<double>(12, 0.5), std::vector<double>{7, 8}));
  const auto connections = OfType<TStructureConnection>(f.List, fsHingePoint);
  ASSERT_EQ(connections.size(), 2u);
  // The code -1 switches the connection off but does not remove it: it stays in the list, so the
  // next one still gets chain number 2.
  EXPECT_FALSE(connections[0]->Enabled());
  EXPECT_TRUE(connections[1]->Enabled());
  EXPECT_EQ(connections[1]->ChainNo(), 2);
  const TConnectionNodePair& pair = connections[1]->ConnectionNodePair();
  EXPECT_EQ(pair.RotationMaximalMoment[0], 6);
  EXPECT_EQ(pair.ActualBendingMoment[0], 8);
  EXPECT_EQ(pair.ReferencePart, OfType(f.List, fsPlate2D)[0]);
  EXPECT_EQ(pair.CustomPart, OfType(f.List, fsPlate2D)[1]);
  ExpectNear(connections[1]->LocalCoords().Location, P{1, 0, 0});
}

}  // namespace structure_builder_test
}  // namespace qvx
