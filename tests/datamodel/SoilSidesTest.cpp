/*
 * Checks how soil element sides are tied to each other and to structures. The first half fills a
 * link register by hand and reads it back from both ends, from a soil side to its structures and
 * from a structure to its soil elements. The second half lets the side linker do that work: it
 * keys sides by their node numbers, makes sides with equal keys neighbours, and enters structures
 * into the register. The linker writes to the elements, the interfaces and the register it was
 * given, so most checks read those after Build rather than the linker itself. The last test covers
 * the side items made for soil, nodes and structures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLogger.h"

namespace qvx {
namespace soil_sides_test {

using P = TQvxPointRec;
using enum TModelComponentType;
constexpr TModelComponentType SharedFace = esSoil_TSide_3;  // of both tetrahedra of the fixtures
// SidesByKey walks the sides in this order, which has to stay the linker's own order within an
// element: it decides which two of three sides on a key count as the first two.
const std::array<TModelComponentType, 4> TetraSides{esSoil_TSide_1, esSoil_TSide_2, esSoil_TSide_3, esSoil_TSide_4};

// The element's node at the point.
TNode NodeAt(const TSoilElem& AElement, const P& APoint) {
  // Nodes are matched by place because their order within an element differs from that of the
  // point lists. Where nodes are doubled at one place, the element passed in decides whose node is
  // returned.
  for (const TNode node : AElement.Nodes())
    if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node;
  // ADD_FAILURE does not end the test, so the caller goes on with an empty node handle and may
  // fail again further down; this first message is the one to read.
  ADD_FAILURE() << "no node at the point";
  return {};
}

// The corners of the shared face of the fixtures' two tetrahedra.
const P A{1, 0, 0}, B{0, 1, 0}, C{0, 0, 1};

// --- the link register -----------------------------------------------------------------------

struct TRegisterFixture {
  // Owns the three elements, so E1 to E3 point into it and are valid no longer than the fixture.
  test::TSoilMesh Mesh;
  TSoilElem* E1;
  TSoilElem* E2;
  TSoilElem* E3;
  TSoilStructureLink Links;
  TRegisterFixture() {
    // The tetrahedra start at x = 0, 5 and 9 and are one unit wide, so they touch nowhere. Every
    // link a test finds was therefore entered by that test and does not follow from the geometry.
    E1 = &test::AddStraightTetra(Mesh, {P{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    E2 = &test::AddStraightTetra(Mesh, {P{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}});
    E3 = &test::AddStraightTetra(Mesh, {P{9, 0, 0}, {10, 0, 0}, {9, 1, 0}, {9, 0, 1}});
  }
};

TEST(SoilStructureLink, SlotsFillInOrderAndWaterLoadsKeepTheirOwnSlot) {
  TRegisterFixture f;
  TStructurePlate plate(1), other(2);
  TStructureWallInterface6 i1(1), i2(2);
  TStructureWDistLoad6 water1(1, 0), water2(2, 0);
  // The water load is added between the two interfaces on purpose: i2 must still land in slot 2,
  // which shows that a water load uses up none of the numbered slots.
  for (TStructure* s : std::initializer_list<TStructure*>{&plate, &i1, &water1, &i2})
    f.Links.AddLink(f.E1, esSoil_TSide_2, s);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_2, 0), &plate);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_2, 1), &i1);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_2, 2), &i2);
  EXPECT_EQ(f.Links.GetLinkedWaterLoad(f.E1, esSoil_TSide_2), &water1);
  f.Links.AddLink(f.E1, esSoil_TSide_2, &other);   // a fourth replaces the third
  f.Links.AddLink(f.E1, esSoil_TSide_2, &water2);  // a second water load replaces the first
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_2, 2), &other);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_2, 0), &plate);
  EXPECT_EQ(f.Links.GetLinkedWaterLoad(f.E1, esSoil_TSide_2), &water2);
  // Slots 0 and 2 both hold plates here; the one in the higher slot is returned.
  EXPECT_EQ(f.Links.GetLinkedNonInterface(f.E1, esSoil_TSide_2), &other);
  // Interfaces count only on the element they lie on.
  EXPECT_EQ(f.Links.GetLinkedInterface(f.E1, esSoil_TSide_2), nullptr);
  // Being entered on the side was not enough: the lookup also compares the interface's own soil
  // element, which the side linker sets during Build and which is set by hand here.
  i1.SetSoilElem(f.E1);
  EXPECT_EQ(f.Links.GetLinkedInterface(f.E1, esSoil_TSide_2), &i1);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E2, esSoil_TSide_2, 0), nullptr);
}

TEST(SoilStructureLink, AStructureKnowsItsFirstAndLastSoilElementAndTheirHighestSides) {
  TRegisterFixture f;
  TStructurePlate plate(1);
  // Traced: E1 is entered with side 1 and then moves up to side 3; E2 becomes the second element
  // with side 2; E3 then takes over E2's place with side 4. The first element is never displaced.
  f.Links.AddLink(f.E1, esSoil_TSide_1, &plate);
  f.Links.AddLink(f.E1, esSoil_TSide_3, &plate);
  f.Links.AddLink(f.E2, esSoil_TSide_2, &plate);
  f.Links.AddLink(f.E3, esSoil_TSide_4, &plate);  // the third element replaces the second
  TSoilElem *soil1 = nullptr, *soil2 = nullptr;
  TModelComponentType side1 = esNone, side2 = esNone;
  f.Links.GetLinkedSoil(&plate, soil1, soil2, side1, side2);
  EXPECT_EQ(soil1, f.E1);
  EXPECT_EQ(side1, esSoil_TSide_3);
  EXPECT_EQ(soil2, f.E3);
  EXPECT_EQ(side2, esSoil_TSide_4);

  TSoilElem* other = nullptr;
  TModelComponentType otherSide = esNone;
  // The way across leads through the structure: slot 0 of E3's side 4 holds the plate, the plate's
  // two soil elements are E1 and E3, and the one that was not asked about is the answer.
  ASSERT_TRUE(f.Links.GetSoilOtherSide(f.E3, esSoil_TSide_4, other, otherSide));
  EXPECT_EQ(other, f.E1);
  EXPECT_EQ(otherSide, esSoil_TSide_3);
  // Only slot 0 counts: a side holding only a water load has no other side.
  TStructureWDistLoad6 water(1, 0);
  // The water load goes to its own slot and leaves slot 0 of this side empty, so there is no
  // structure to lead across.
  f.Links.AddLink(f.E2, esSoil_TSide_1, &water);
  EXPECT_FALSE(f.Links.GetSoilOtherSide(f.E2, esSoil_TSide_1, other, otherSide));
  // The variable still held E1 from the call before, so a failed lookup must clear its result and
  // not just return false.
  EXPECT_EQ(other, nullptr);
}

TEST(SoilStructureLink, StructuresOfTheSameTypeAndNumberAreKeptApart) {
  // Both plates are number 1 and have no overall number yet.
  TRegisterFixture f;
  // A register keyed by type and number would merge these two into one record, and plate2 would
  // then report E1 as its first soil element.
  TStructurePlate plate1(1), plate2(1);
  f.Links.AddLink(f.E1, esSoil_TSide_1, &plate1);
  f.Links.AddLink(f.E2, esSoil_TSide_2, &plate2);
  TSoilElem* soil = nullptr;
  TModelComponentType side = esNone;
  f.Links.GetLinkedSoil(&plate2, soil, side);
  EXPECT_EQ(soil, f.E2);
  EXPECT_EQ(side, esSoil_TSide_2);
}

TEST(SoilStructureLink, RemovingWaterLoadsLeavesTheOtherLinks) {
  TRegisterFixture f;
  TStructurePlate plate(1);
  TStructureWDistLoad6 water(1, 0);
  f.Links.AddLink(f.E1, esSoil_TSide_1, &plate);
  f.Links.AddLink(f.E1, esSoil_TSide_1, &water);
  f.Links.AddLink(f.E2, esSoil_TSide_4, &water);
  // A water load is known from two directions, by the soil side and by its own record of soil
  // elements. Both have to go, or a later lookup from the load would still lead to an element.
  f.Links.RemoveWaterLoads();
  EXPECT_EQ(f.Links.GetLinkedWaterLoad(f.E1, esSoil_TSide_1), nullptr);
  EXPECT_EQ(f.Links.GetLinkedWaterLoad(f.E2, esSoil_TSide_4), nullptr);
  TSoilElem* soil = nullptr;
  TModelComponentType side = esNone;
  f.Links.GetLinkedSoil(&water, soil, side);
  EXPECT_EQ(soil, nullptr);
  f.Links.GetLinkedSoil(&plate, soil, side);
  EXPECT_EQ(soil, f.E1);
  EXPECT_EQ(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_1, 0), &plate);
}

TEST(SoilStructureLink, SidesAndSlotsOutsideTheRegisterRaise) {
  TRegisterFixture f;
  TStructurePlate plate(1);
  EXPECT_THROW(f.Links.AddLink(f.E1, esSoil_Triangle_2D, &plate), ERangeError);  // component 3
  EXPECT_THROW(f.Links.GetLinkedStructure(f.E1, static_cast<TModelComponentType>(13), 0), ERangeError);
  EXPECT_THROW(f.Links.GetLinkedStructure(f.E1, esSoil_TSide_1, 4), ERangeError);
  TStructureLink link(TStructureType::fsPlate);
  // A structure has room for two soil elements, at index 0 and 1, so 2 is the first index that
  // raises.
  EXPECT_THROW(link.GetSoilLink(2), ERangeError);
  TStructure *i1 = nullptr, *i2 = nullptr;
  // Asking about a structure that was never linked is no error, unlike a bad side or slot; the
  // AddLink above raised before it could enter the plate.
  EXPECT_FALSE(f.Links.GetStructureLinkedInterfaces(&plate, i1, i2));
}

// --- the side linker -------------------------------------------------------------------------

TEST(SoilSideLinker, LinkKeysSortTheirNodeNumbersDescending) {
  // Two elements name the nodes of a common side in different orders; sorting makes their keys
  // equal. Zeros end up last, and equal numbers are kept, as in the fourth case.
  struct TCase {
    TSoilSideLinker::TLinkKey Key, Expected;
  };
  const TCase cases[] = {
      {{7, 3, 9, 0}, {9, 7, 3, 0}},
      {{9, 7, 3, 0}, {9, 7, 3, 0}},
      {{1, 2, 3, 4}, {4, 3, 2, 1}},
      {{0, 5, 0, 5}, {5, 5, 0, 0}},
  };
  // Taken by value, because Normalize sorts the key in place and the table is const.
  for (TCase c : cases) {
    c.Key.Normalize();
    EXPECT_EQ(c.Key, c.Expected);
  }
}

// A collected side names its element and side in one 32-bit number, in (ordinal, side) order; a mesh whose
// last side's number would leave 32 bits (a thousand million tetrahedra) is refused, never numbered wrong.
TEST(SoilSideLinker, ElementSidesAreNumberedInOrderWithin32BitsOrRefused) {
  // With four sides to an element this ordinal ends exactly at the limit: (2^30 - 1) * 4 + 3 =
  // 2^32 - 1, or 0xFFFFFFFF.
  constexpr std::uint64_t kLastTetrahedron = (std::uint64_t{1} << 30) - 1;
  EXPECT_EQ(TSoilSideLinker::ElementSideNumber(0, 0, 4), 0u);
  // The number is ordinal * sides + side: 3 * 4 + 2 = 14. The next line compares 15 with 16, the
  // last side of one element with the first side of the next.
  EXPECT_EQ(TSoilSideLinker::ElementSideNumber(3, 2, 4), 14u);
  EXPECT_LT(TSoilSideLinker::ElementSideNumber(3, 3, 4), TSoilSideLinker::ElementSideNumber(4, 0, 4));
  EXPECT_EQ(TSoilSideLinker::ElementSideNumber(kLastTetrahedron, 3, 4), 0xFFFFFFFFu);
  EXPECT_THROW(TSoilSideLinker::ElementSideNumber(kLastTetrahedron + 1, 0, 4), EIntOverflow);
  // Side 4 of an element with sides 0 to 3 would get the number 4, which belongs to side 0 of
  // element 1, so it is refused although it fits in 32 bits.
  EXPECT_THROW(TSoilSideLinker::ElementSideNumber(0, 4, 4), EIntOverflow);
  // With three sides: 1431655764 * 3 + 2 = 4294967294. The ordinal two higher starts at
  // 4294967298, past the largest 32-bit number 4294967295.
  EXPECT_EQ(TSoilSideLinker::ElementSideNumber(1431655764, 2, 3), 0xFFFFFFFEu);
  EXPECT_THROW(TSoilSideLinker::ElementSideNumber(1431655766, 0, 3), EIntOverflow);
}

TEST(SoilSideLinker, TetrahedraSharingAFaceBecomeNeighboursThereOnly) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem* first = mesh.Elements.Items(0);
  TSoilElem* second = mesh.Elements.Items(1);
  // Neighbours are cleared first, so that those checked below can come from Build alone.
  for (TSoilElem* e : {first, second})
    for (const auto side : TetraSides) e->SetAdjacentElement(side, nullptr);
  TStructureList structures;
  TSoilStructureLink links;
  // Without clusters and with an empty structure list, what remains for Build is to pair the soil
  // sides. The linker can be a temporary since its results live in the elements and in links.
  TSoilSideLinker(nullptr, mesh.Elements, structures, links).Build(false);
  for (const auto side : TetraSides) {
    EXPECT_EQ(first->GetAdjacentElement(side), side == SharedFace ? second : nullptr);
    EXPECT_EQ(second->GetAdjacentElement(side), side == SharedFace ? first : nullptr);
  }
}

// The tetrahedra's sides by their link keys, in collection order: an independent map of what the linker pairs.
using TSidesByKey = std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>,
                             std::vector<std::pair<TSoilElem*, TModelComponentType>>>;
TSidesByKey SidesByKey(const TSoilElemList& AElements) {
  TSidesByKey byKey;
  // Elements outside, sides inside: each key's list is thus in (ordinal, side) order, and its
  // first two entries are the ones the linker is expected to pair.
  for (TSoilElem* e : AElements)
    for (const auto side : TetraSides) {
      // A tetrahedron's side is identified by three of its nodes, so the fourth number of the key
      // is not carried into the map.
      std::array<std::int32_t, 3> indices{};
      e->GetLinkSideNodeIndices(side, indices);
      TSoilSideLinker::TLinkKey key;
      e->GetNodeIds(indices, key.N1, key.N2, key.N3, key.N4);
      key.Normalize();
      byKey[{key.N1, key.N2, key.N3}].emplace_back(e, side);
    }
  return byKey;
}

TEST(SoilSideLinkerConcurrency, TheSidesOfABoxOfManyElementsAreLinkedAsTheirKeysPairThem) {
  // Enough sides for the records to be sorted bucket by bucket.
  test::TSoilMesh mesh;
  // 12 * 12 * 10 cells of six tetrahedra give 8640 elements and 34560 sides.
  test::BuildBoxMesh(mesh, {12, 12, 10});
  for (TSoilElem* e : mesh.Elements)
    for (const auto side : TetraSides) e->SetAdjacentElement(side, nullptr);
  const TSidesByKey byKey = SidesByKey(mesh.Elements);
  TStructureList structures;
  TSoilStructureLink links;
  TSoilSideLinker(nullptr, mesh.Elements, structures, links).Build(false);
  // The expected total is 8640 faces inside the cells plus 7872 between them, 16512 in all.
  // Counted twice, they leave 34560 - 33024 = 1536 sides, two for each of the 768 cell faces on
  // the box's surface.
  std::size_t shared = 0;
  for (const auto& [key, sides] : byKey) {
    ASSERT_LE(sides.size(), 2u);
    const bool pair = sides.size() == 2;
    shared += pair;
    for (std::size_t k = 0; k < sides.size(); ++k)
      ASSERT_EQ(sides[k].first->GetAdjacentElement(sides[k].second), pair ? sides[1 - k].first : nullptr)
          << "element " << sides[k].first->GlobalID().AsOneBasedIndex();
  }
  // Each cell's six tetrahedra share six faces inside it; neighbouring cells two faces a shared cell face.
  EXPECT_EQ(shared, 6u * 12 * 12 * 10 + 2u * (11 * 12 * 10 + 12 * 11 * 10 + 12 * 12 * 9));
}

// Copies of elements (on their very nodes) of a mesh whose records are sorted
// and linked bucket by bucket: on every key the first two sides in collection
// order are neighbours, every further one is logged once and left unlinked.
TEST(SoilSideLinkerConcurrency, ThirdSidesInALargeMeshAreLoggedAndTheFirstTwoLinked) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {12, 12, 10});
  // An element inside the box, one on its boundary and the last one, each copied.
  for (const std::int32_t copied : {4000, 7, mesh.Elements.Count() - 1}) {
    // The list of ordinals is built before the loop adds anything, so its last entry is 8639, the
    // last element of the box itself and not a copy.
    const TSoilElem* original = mesh.Elements.Items(copied);
    std::vector<TNode> nodes(original->Nodes().begin(), original->Nodes().end());
    auto* copy =
        mesh.Elements.Make<TSoilElem3DTetra>(TSoilElemGlobalID::CreateFromOneBasedIndex(mesh.Elements.Count() + 1));
    // On the same nodes, all four sides of the copy get the keys of the original's sides.
    copy->SetNodes(nodes);
    mesh.Elements.Add(copy);
  }
  // Built after the copies are added, which come last in the list and so last on every key they
  // join.
  const TSidesByKey byKey = SidesByKey(mesh.Elements);
  // Has to exist before Build, which is when the messages are written.
  test::ScopedLogger logger;
  TStructureList structures;
  TSoilStructureLink links;
  TSoilSideLinker linker(nullptr, mesh.Elements, structures, links);
  linker.Build(false);
  std::size_t thirds = 0;
  for (const auto& [key, sides] : byKey) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
      // Sides 0 and 1 on a key point at each other, later ones at nothing. On the box's surface
      // the original has no neighbour, so the copy is second there and the two become neighbours;
      // inside the box the copy is third.
      TSoilElem* expected = sides.size() >= 2 && k < 2 ? sides[1 - k].first : nullptr;
      ASSERT_EQ(sides[k].first->GetAdjacentElement(sides[k].second), expected)
          << "element " << sides[k].first->GlobalID().AsOneBasedIndex();
    }
    // The comparison also keeps the unsigned subtraction from wrapping round on keys with a single
    // side.
    thirds += sides.size() > 2 ? sides.size() - 2 : 0;
    const auto [n1, n2, n3] = key;
    // The linker's own lookup must leave the extra sides out too, so it returns one side or two,
    // never three.
    ASSERT_EQ(linker.SoilSidesOf({n1, n2, n3, 0}).size(), std::min<std::size_t>(sides.size(), 2));
  }
  // The inner copy has four sides beyond two, the boundary one fewer, the last one at a corner two.
  EXPECT_GE(thirds, 8u);
  EXPECT_EQ(logger.Logger().Lines().size(), thirds);
}

TEST(SoilSideLinker, AThirdSideOnOneKeyIsLoggedAndLeftOut) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  // A copy of the second tetrahedron on its very nodes: the shared face now has three sides.
  std::vector<TNode> nodes(mesh.Elements.Items(1)->Nodes().begin(), mesh.Elements.Items(1)->Nodes().end());
  // Number 3 continues the numbering of the two elements and is the number expected in the message
  // below.
  auto* copy = mesh.Elements.Make<TSoilElem3DTetra>(TSoilElemGlobalID::CreateFromOneBasedIndex(3));
  copy->SetNodes(nodes);
  mesh.Elements.Add(copy);
  test::ScopedLogger logger;
  TStructureList structures;
  TSoilStructureLink links;
  TSoilSideLinker linker(nullptr, mesh.Elements, structures, links);
  linker.Build(false);
  const auto lines = logger.Logger().Lines();
  // One message, although the copy has four sides: its other three share their keys with the
  // second tetrahedron alone and are second there. It is an ASSERT because lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "1:Soil side of element 3 is the side of elements 1 and 2 too; it is not linked.");
  EXPECT_EQ(mesh.Elements.Items(0)->GetAdjacentElement(SharedFace), mesh.Elements.Items(1));
  const TSoilElem& first = *mesh.Elements.Items(0);
  TSoilSideLinker::TLinkKey key;
  // The nodes that identify a side are the ones at the middle of its edges, here at (0.5, 0.5, 0),
  // (0, 0.5, 0.5) and (0.5, 0, 0.5), not its corners.
  key.N1 = NodeAt(first, TQvxPointRec::Average(A, B)).ID();
  key.N2 = NodeAt(first, TQvxPointRec::Average(B, C)).ID();
  key.N3 = NodeAt(first, TQvxPointRec::Average(C, A)).ID();
  EXPECT_EQ(linker.SoilSidesOf(key).size(), 2u);
}

// Two tetrahedra on nodes of their own, facing each other across a plate on
// nodes of its own, with an interface between each tetrahedron and the plate.
struct TWallFixture {
  test::TSoilMesh Mesh;
  TSoilElem* First;
  TSoilElem* Second;
  // Owns the interfaces and the plate; the pointers beside it stay valid because adding a
  // structure moves its unique_ptr and not the object.
  TStructureList Structures;
  TStructureWallInterface6* Interface1;
  TStructureWallInterface6* Interface2;
  TStructurePlate* Plate;
  TSoilStructureLink Links;

  TWallFixture() {
    First = &test::AddStraightTetra(Mesh, {P{0, 0, 0}, A, B, C});
    // B and A change places because this apex lies on the other side of the face. That keeps the
    // corner order's orientation the same in both elements: the determinant of the edges from the
    // apex is 1 for the first and 2 here, but would be -2 with A before B.
    Second = &test::AddStraightTetra(Mesh, {P{1, 1, 1}, B, A, C});
    auto plate = std::make_unique<TStructurePlate>(1);
    test::SetStructureNodes(Mesh.Nodes, *plate, test::ContourTriangle(A, B, C));
    // Must be set, and the plate must have its nodes, before addInterface runs, which looks up its
    // far nodes through this pointer. The plate itself joins the list last, after both interfaces.
    Plate = plate.get();
    Interface1 = addInterface(1, *First);
    Interface2 = addInterface(2, *Second);
    Structures.Add(std::move(plate));
  }
  // Its nodes those of the element's face, their other side the plate's.
  TStructureWallInterface6* addInterface(std::int32_t AID, const TSoilElem& AElement) {
    auto interface = std::make_unique<TStructureWallInterface6>(AID);
    const auto points = test::CornersFirstTriangle(A, B, C);
    for (std::int32_t k = 0; k < 6; ++k) {
      // Node k is the tetrahedron's own node, which is what lets the linker match the interface to
      // that element's side. Its partner at the same place comes from the plate, found by
      // coordinates as the plate lists its nodes in another order.
      interface->Nodes().SetItem(k, NodeAt(AElement, points[k]));
      for (const TNode node : Plate->Nodes())
        if (TQvxPointRec::Distance(node.Coord(), points[k]) < 1e-12) interface->SetNodesW(k, node);
    }
    // Taken before the move, which leaves the unique_ptr empty.
    TStructureWallInterface6* result = interface.get();
    Structures.Add(std::move(interface));
    return result;
  }
};

TEST(SoilSideLinker, InterfacesBackToBackAreEachLinkedToTheSoilBeyondTheOther) {
  TWallFixture f;
  TSoilSideLinker(nullptr, f.Mesh.Elements, f.Structures, f.Links).Build(false);
  // The doubled nodes keep the tetrahedra apart.
  EXPECT_EQ(f.First->GetAdjacentElement(SharedFace), nullptr);
  EXPECT_EQ(f.Interface1->SoilElem(), f.First);
  EXPECT_EQ(f.Interface1->SoilSide(), SharedFace);
  EXPECT_EQ(f.Interface2->SoilElem(), f.Second);
  // Each interface has the soil it lies on first and the soil beyond the plate second, so the
  // order turns round for Interface2. The plate lies on no soil nodes of its own and reaches both
  // elements through the interfaces.
  for (TStructure* s : std::initializer_list<TStructure*>{f.Interface1, f.Interface2, f.Plate}) {
    TSoilElem *soil1 = nullptr, *soil2 = nullptr;
    TModelComponentType side1 = esNone, side2 = esNone;
    f.Links.GetLinkedSoil(s, soil1, soil2, side1, side2);
    EXPECT_EQ(soil1, s == f.Interface2 ? f.Second : f.First) << s->ID();
    EXPECT_EQ(soil2, s == f.Interface2 ? f.First : f.Second) << s->ID();
    EXPECT_EQ(side1, SharedFace);
    EXPECT_EQ(side2, SharedFace);
  }
  TStructure *i1 = nullptr, *i2 = nullptr;
  ASSERT_TRUE(f.Links.GetStructureLinkedInterfaces(f.Plate, i1, i2));
  EXPECT_EQ(i1, f.Interface1);
  EXPECT_EQ(i2, f.Interface2);
  // Asked from the first element's side, the pair begins with the interface on that side, followed
  // by the one across the plate.
  const TLinkedInterfacePair pair = f.Links.GetLinkedInterfacePair(f.First, SharedFace);
  EXPECT_EQ(pair.Interface1, f.Interface1);
  EXPECT_EQ(pair.Interface2, f.Interface2);
}

TEST(SoilSideLinker, AnInterfaceOnNoSoilSideIsLeftUnlinked) {
  TWallFixture f;
  auto loose = std::make_unique<TStructureWallInterface6>(3);
  // These nodes are new and belong to no element, so no soil side can have the same key.
  test::SetStructureNodes(f.Mesh.Nodes, *loose, test::CornersFirstTriangle({7, 7, 7}, {8, 7, 7}, {7, 8, 7}));
  TStructureWallInterface6* interface = loose.get();
  f.Structures.Add(std::move(loose));
  TSoilSideLinker(nullptr, f.Mesh.Elements, f.Structures, f.Links).Build(false);
  EXPECT_EQ(interface->SoilElem(), nullptr);
  TSoilElem* soil = nullptr;
  TModelComponentType side = esNone;
  f.Links.GetLinkedSoil(interface, soil, side);
  EXPECT_EQ(soil, nullptr);
  // The loose interface does not keep the others from being linked.
  EXPECT_EQ(f.Interface1->SoilElem(), f.First);
}

TEST(SoilSideLinker, AnUpdateLinksWaterLoadsToTheBoundaryOfTheActiveSoil) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem* first = mesh.Elements.Items(0);
  TSoilElem* second = mesh.Elements.Items(1);
  first->SetIsActive(true);
  second->SetIsActive(true);
  TClusterList clusters;
  // The mesh keeps owning its clusters; a list that owned them as well would delete them a second
  // time.
  clusters.SetOwnsObjects(false);
  for (const auto& cluster : mesh.Clusters) clusters.Add(cluster.get());
  TStructureList structures;
  auto water = std::make_unique<TStructureWDistLoad6>(1, 0);
  const auto points = test::ContourTriangle(A, B, C);
  // The load lies on the first element's nodes, which are also the second's, as these two
  // tetrahedra share the nodes of their common face. One load can therefore match both sides.
  for (std::int32_t k = 0; k < 6; ++k) water->Nodes().SetItem(k, NodeAt(*first, points[k]));
  TStructure* load = water.get();
  structures.Add(std::move(water));
  TSoilStructureLink links;

  // The full build links the load to both sides of the face although both elements are active; the
  // rule about the boundary of the active soil shows in the updates below.
  TSoilSideLinker(&clusters, mesh.Elements, structures, links).Build(false);
  EXPECT_EQ(links.GetLinkedWaterLoad(first, SharedFace), load);
  EXPECT_EQ(links.GetLinkedWaterLoad(second, SharedFace), load);

  // The second element's soil switched off: the shared face is the boundary now.
  second->SetIsActive(false);
  // The update works on the register as the full build left it, so it has to take the second
  // element's link away and not just add new ones.
  TSoilSideLinker(&clusters, mesh.Elements, structures, links).Build(true);
  EXPECT_EQ(links.GetLinkedWaterLoad(first, SharedFace), load);
  EXPECT_EQ(links.GetLinkedWaterLoad(second, SharedFace), nullptr);
  EXPECT_EQ(first->GetAdjacentElement(SharedFace), second);  // neighbours stay

  // Both active: the face lies inside the active soil and carries no water load.
  second->SetIsActive(true);
  TSoilSideLinker(&clusters, mesh.Elements, structures, links).Build(true);
  EXPECT_EQ(links.GetLinkedWaterLoad(first, SharedFace), nullptr);
}

TEST(ElementSide, DummySidesNameTheirItems) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem* first = mesh.Elements.Items(0);
  const auto soil = T3DElemSide::CreateDummySoilSide(first, SharedFace);
  const T3DElemSide copy(*soil);
  // Identity goes by content: the copy is another object and still counts as identical.
  EXPECT_TRUE(soil->IsIdenticalTo(&copy));
  EXPECT_TRUE(soil->IsIdenticalTo(SharedFace, 1, -1));
  EXPECT_EQ(soil->MatNo(), first->MaterialID());
  EXPECT_EQ(soil->ClusterNo(), first->ClusterNo());
  // Neither of these sides has an element, so their kind is what tells them apart. The temporary
  // behind get() lives until the end of the whole expression.
  EXPECT_FALSE(T3DElemSide::CreateClusterBorderSide()->IsIdenticalTo(T3DElemSide::CreatePhreaticSide().get()));
  EXPECT_FALSE(soil->IsIdenticalTo(nullptr));

  // Items counts from zero, so index 4 gives the number 5 expected below.
  const auto node = T3DElemSide::CreateDummyNode(mesh.Nodes.Items(4));
  EXPECT_EQ(node->ElemNo(), -1);
  EXPECT_EQ(node->Elem(), 5);
  EXPECT_EQ(node->Side(), T3DElemSide::NodeSide);

  TStructurePlate plate(4);
  plate.SetChainNo(2);
  const auto structure = T3DElemSide::CreateDummyStructuralElementSide(&plate, 7);
  // ElemNo holds the plate's own number and Elem the 7 passed in; 4, 2 and 7 differ so that
  // mixed-up fields would show.
  EXPECT_EQ(structure->ElemNo(), 4);
  EXPECT_EQ(structure->ChainNo(), 2);
  EXPECT_EQ(structure->Elem(), 7);
  EXPECT_EQ(structure->Side(), StructureTypeToModelComponent(TStructureType::fsPlate));
  // The link holds the address and no copy of the item, so the item has to outlive it.
  const int item = 0;
  EXPECT_EQ(T3DElemSide::CreateGenericLink(&item)->LinkedItem(), &item);
}

}  // namespace soil_sides_test
}  // namespace qvx
