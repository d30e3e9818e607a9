/*
 * Tests references to nodes, stress points, material points and rigid bodies, the list that
 * collects them, and loading that list from a curve-points file. A reference joins a point with a
 * structure type and number. The list stores its own copy of an added reference, answers null for
 * one that is invalid or already known, and finds entries again by point, kind and number. Entries
 * of different kinds share one order in the list but are counted, coded and named per kind. The
 * file tests extend the model fixture with a temporary folder, a project directory and a logger.
 */
#include "model/datamodel/NodeStressPoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "tests/support/FakeProjectDir.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace node_stress_points_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::MessageOf;
using enum TStructureType;

// Only x can be chosen, which is enough to give two points one identification at different places.
TMaterialPointWithCoordinateRec MaterialPoint(std::uint64_t AID, double AX) {
  TMaterialPointWithCoordinateRec point;
  point.Initialize(AID, AX, 0, 0);
  return point;
}

// The 3D fixture model and a list of references into it.
class NodeStressPointList : public ::testing::Test {
protected:
  // Runs after FList has taken the addresses of the model's lists, so the build has to fill those
  // lists in place.
  NodeStressPointList() { test::BuildTwoTetrahedraModel(*FModel); }

  // The result of the lookup is dereferenced unchecked: ask only for structures the fixture model
  // has.
  TStructure& Structure(TStructureType AType, std::int32_t AID) {
    return *FModel->StructureList().FindElement(AType, AID);
  }

  // Must stay declared before FList, which is initialised from it and has to be destroyed first.
  std::unique_ptr<TDataModel> FModel = test::CreateDataModel();
  TNodeStressPointList FList{&FModel->Nodes(), &FModel->StressPoints(), &FModel->StructureList()};
};

TEST(PointVariant, KindsCompareByIdentityOrIdentification) {
  TNodeList nodes;
  const TNode a = nodes.Add(1, 1, 1), b = nodes.Add(1, 1, 1);
  TStressPointList stressPoints;
  TStressPoint* s = stressPoints.Add(3, 0, 0, 0);
  EXPECT_TRUE(TPointVariant(a) == TPointVariant(a));
  EXPECT_FALSE(TPointVariant(a) == TPointVariant(b));  // two nodes at one place
  EXPECT_FALSE(TPointVariant(a) == TPointVariant(s));
  // Material points compare by identification alone: 7 at x = 1 equals 7 at x = 2.
  EXPECT_TRUE(TPointVariant(MaterialPoint(7, 1)) == TPointVariant(MaterialPoint(7, 2)));
  EXPECT_FALSE(TPointVariant(MaterialPoint(7, 1)) == TPointVariant(MaterialPoint(8, 1)));

  EXPECT_EQ(TPointVariant(s).GetID(), 3);
  EXPECT_EQ(TPointVariant(b).GetID(), 2);
  // GetID returns a signed 32-bit number while identifications are 64-bit. 2147483647 still fits;
  // one more raises instead of wrapping to a negative number.
  EXPECT_EQ(TPointVariant(MaterialPoint(2147483647, 0)).GetID(), 2147483647);
  EXPECT_THROW(TPointVariant(MaterialPoint(2147483648u, 0)).GetID(), ERangeError);
  // An empty variant has no number to give and raises, rather than answering 0.
  EXPECT_THROW(TPointVariant().GetID(), EArgumentNilException);
  EXPECT_EQ(MessageOf([&] { TPointVariant(s).AsNode(); }), "Cannot convert to a TNode");
  EXPECT_EQ(MessageOf([&] { TPointVariant(a).AsStressPoint(); }), "Cannot convert to a TStressPoint");
  EXPECT_EQ(MessageOf([&] { TPointVariant(a).AsMaterialPoint(); }),
            "Cannot convert to a TMaterialPointWithCoordinateRec");
}

// --- adding and finding -----------------------------------------------------------------

TEST_F(NodeStressPointList, AddingTheSamePointTwiceKeepsOneEntry) {
  int notifications = 0;
  // The handler is set before the first add, so the count shows that the refused second add
  // notifies nobody.
  FList.SetOnChanged([&](TNodeStressPointList&) { ++notifications; });
  const TNode node = FModel->Nodes().Get(2);
  TNodeStressPoint* added = FList.AddIfNotExists(node);
  ASSERT_NE(added, nullptr);
  // Null means that nothing was added. To get the existing entry, use IsKnown with its output
  // argument, as below.
  EXPECT_EQ(FList.AddIfNotExists(node), nullptr);
  EXPECT_EQ(FList.Count(), 1);
  EXPECT_EQ(notifications, 1);
  EXPECT_TRUE(FList.Changed());
  // A reference made from a point carries number 0; it is the point's soil entry all the same.
  EXPECT_EQ(added->StructureID(), 0);
  TNodeStressPoint* known = nullptr;
  EXPECT_TRUE(FList.IsKnown(node, known, fsNone));
  EXPECT_EQ(known, added);
  // fsSoil and fsNone both find the soil entry; a structure type does not.
  EXPECT_TRUE(FList.IsKnown(node, fsSoil));
  EXPECT_FALSE(FList.IsKnown(node, fsPlate));

  // The argument stays the caller's: the list keeps a copy.
  const TNodeStressPoint reference(FModel->StressPoints().Get(5));
  TNodeStressPoint* copy = FList.AddIfNotExists(&reference);
  EXPECT_NE(copy, &reference);
  EXPECT_TRUE(FList.ContainsEqual(reference));
  // Contains looks for the very object, ContainsEqual for an equal one. The caller's reference is
  // equal to an entry but is not itself in the list.
  EXPECT_FALSE(FList.Contains(&reference));
  EXPECT_TRUE(FList.Contains(copy));
  EXPECT_EQ(FList.AddIfNotExists(&reference), nullptr);
  EXPECT_EQ(FList.AddIfNotExists(static_cast<const TNodeStressPoint*>(nullptr)), nullptr);
  EXPECT_EQ(FList.Count(), 2);
  // A material point given with a structure type raises, unlike a duplicate or a null reference,
  // which merely returns null.
  EXPECT_EQ(MessageOf([&] { FList.AddIfNotExists(MaterialPoint(3, 0), fsPlate, 1); }), "Invalid point type");
}

// A sort by key keeps the objects, moves each entry once per cycle of the
// permutation and keeps entries of equal keys in their order.
TEST_F(NodeStressPointList, SortByKeyOrdersStablyWhateverThePermutation) {
  // The temporary reference dies at the end of each pass, so the list must have copied it; the
  // pointers compared below are those of the copies.
  for (std::int32_t id = 1; id <= 5; ++id)
    FList.AddNew(std::make_unique<TNodeStressPoint>(FModel->Nodes().Get(id)).get());
  ASSERT_EQ(FList.Count(), 5);
  const std::vector<TNodeStressPoint*> before = FList.ToArray();
  // Keys by node number 1..5: 3 1 4 1 0 (two cycles and a tie).
  const std::vector<int> keys{3, 1, 4, 1, 0};
  int notifications = 0;
  // Set only after the adds, so that the single notification counted is the one from the sort.
  FList.SetOnChanged([&](TNodeStressPointList&) { ++notifications; });
  FList.SortByKey([&](const TNodeStressPoint& AEntry) { return keys[static_cast<std::size_t>(AEntry.ID() - 1)]; });
  // Key 0 belongs to node 5, key 1 to nodes 2 and 4 in that order, key 3 to node 1 and key 4 to
  // node 3. The expected pointers are the old ones, so the sort may not replace objects by copies.
  const std::vector<TNodeStressPoint*> expected{before[4], before[1], before[3], before[0], before[2]};
  EXPECT_EQ(FList.ToArray(), expected);
  EXPECT_EQ(notifications, 1);
  // 64-bit keys (sorted byte by byte) differing in low and high bytes, with the tie, over the list
  // reversed first: the tied nodes 2 and 4 stay in their reversed order.
  const std::vector<std::uint64_t> wide{std::uint64_t{3} << 40, 1, (std::uint64_t{4} << 56) | 7, 1, 0};
  // Negated numbers reverse the list to 5 4 3 2 1, which puts node 4 ahead of node 2 before the
  // keys that tie them are used.
  FList.SortByKey([](const TNodeStressPoint& AEntry) { return -AEntry.ID(); });
  FList.SortByKey([&](const TNodeStressPoint& AEntry) { return wide[static_cast<std::size_t>(AEntry.ID() - 1)]; });
  // Node 1's key has a low byte of 0, like node 5's. Sorting by low bytes alone would therefore
  // tie those two; only the higher bytes move node 1 behind the nodes with key 1.
  EXPECT_EQ(FList.ToArray(), (std::vector<TNodeStressPoint*>{before[4], before[3], before[1], before[0], before[2]}));
  // AddNew does not look for an equal entry, but still refuses null and invalid ones.
  EXPECT_EQ(FList.AddNew(nullptr), nullptr);
  // An equal entry is already there, yet a second one is made, which brings the count from 5 to 6.
  EXPECT_NE(FList.AddNew(before[0]), nullptr);
  EXPECT_EQ(FList.Count(), 6);
}

TEST_F(NodeStressPointList, StructureReferencesMustNameTheStructuresOwnPoints) {
  // The difference in size matters: position 4 exists in the interface but is beyond the plate's
  // three points, while position 1 exists in both and can be told apart only by comparing the
  // points.
  TStructure& plate = Structure(fsPlate, 1);          // 3 stress points
  TStructure& interface = Structure(fsInterface, 1);  // 6 stress points
  ASSERT_EQ(plate.NrStressPoints(), 3);
  struct TCase {
    const char* Name;
    TPointVariant Point;
    TStructureType Type;
    std::int32_t Number;
    bool Valid;
  };
  // A number that names no structure passes, as the plate 9 case shows; a number that does name
  // one requires the point to be among that structure's own. Without a structure, an absent node,
  // an absent stress point and identification 0 are refused.
  const TCase cases[] = {
      {"the structure's own stress point", plate.GetStressPoints(1), fsPlate, 1, true},
      {"a number beyond the structure's stress points", interface.GetStressPoints(4), fsPlate, 1, false},
      {"another structure's point of a number it has", interface.GetStressPoints(1), fsPlate, 1, false},
      {"a structure that is not there", interface.GetStressPoints(4), fsPlate, 9, true},
      {"the structure's own node", plate.Nodes()[2], fsPlate, 1, true},
      {"a node of another structure", interface.Nodes()[0], fsPlate, 1, false},
      {"no node", TNode(), fsNone, 0, false},
      {"no stress point", static_cast<TStressPoint*>(nullptr), fsNone, 0, false},
      {"a material point", MaterialPoint(4, 0), fsNone, 0, true},
      {"a material point without identification", MaterialPoint(0, 0), fsNone, 0, false},
  };
  for (const TCase& c : cases) {
    const TNodeStressPoint reference(c.Point, c.Type, c.Number);
    EXPECT_EQ(reference.Valid(&FModel->StructureList()), c.Valid) << c.Name;
    // The list is not cleared between cases. The four valid ones stay in it in table order, and
    // the counts after the loop rely on that.
    EXPECT_EQ(FList.AddIfNotExists(&reference) != nullptr, c.Valid) << c.Name;
  }
  EXPECT_EQ(FList.GetNrStructureNodes(), 1);
  EXPECT_EQ(FList.GetNrMaterialPoints(), 1);
  EXPECT_EQ(FList.GetNrStressPoints(), 0);  // structure stress points are a kind of their own
  // Entry 0 comes from the first case, the plate's own stress point.
  EXPECT_EQ(FList.GetNodeStresspoint(0)->NSPMPType(), TNSPMPType::nspmpStructureStressPoint);
}

TEST_F(NodeStressPointList, RigidBodyReferencesAreOneBodyAndSitAtItsReferencePoint) {
  // Nodes 5 and 9 differ, but both references name body 0. For a rigid body the number decides,
  // not the node, so the same node under number 1 is another body.
  const TNodeStressPoint first(FModel->Nodes().Get(5), fsRigidBody, 0);
  const TNodeStressPoint second(FModel->Nodes().Get(9), fsRigidBody, 0);
  EXPECT_TRUE(first.IsEqual(second));
  EXPECT_TRUE(first.SharesPoint(second));
  EXPECT_FALSE(first.IsEqual(TNodeStressPoint(FModel->Nodes().Get(5), fsRigidBody, 1)));
  TNodeStressPoint* added = FList.AddIfNotExists(&first);
  ASSERT_NE(added, nullptr);
  // Refused because body 0 is already listed, although through node 5.
  EXPECT_EQ(FList.AddIfNotExists(&second), nullptr);
  // The fixture's body has its reference point at (1, 1, 1), updated (1, 1, 1.001).
  ExpectNear(added->Coord(), {1, 1, 1});
  // Adding resolves the body's position in the list's copy: coordinates come from the reference
  // point, not from node 5.
  ExpectNear(added->UpdatedCoord(), {1, 1, 1.001});
  ExpectNear(first.Coord(), {0, 0, 0});  // the argument was not resolved
}

// Every kind of entry an add makes is found again by the lookups a toggle and a
// removal use: the exact lookup finds the very entry (and nothing under another
// kind or number), deleting it takes it out, and deleting its point takes out
// every entry of the point.
TEST_F(NodeStressPointList, LookupsByPointFindTheEntriesTheAddsMake) {
  TStructure& plate = Structure(fsPlate, 1);
  const TNode soilNode = FModel->Nodes().Get(2);
  const TNode bodyNode = Structure(fsRigidBody, 0).Nodes()[0];
  TStressPoint* soilPoint = FModel->StressPoints().Get(5);
  // Add makes the entry the way the case describes, while Point, Type and Number are what the
  // lookups ask for afterwards.
  struct TCase {
    const char* Name;
    TPointVariant Point;
    TStructureType Type;
    std::int32_t Number;
    std::function<TNodeStressPoint*(TNodeStressPointList&)> Add;
  };
  // The second case carries number -1 where the first carries 0. Both are soil entries and must be
  // found alike.
  const TCase cases[] = {
      {"a soil node made from the point", soilNode, fsNone, 0,
       [&](TNodeStressPointList& L) { return L.AddIfNotExists(soilNode); }},
      {"a soil node read from a file", soilNode, fsNone, -1,
       [&](TNodeStressPointList& L) {
         const TNodeStressPoint read(soilNode, fsNone, -1);
         return L.AddIfNotExists(&read);
       }},
      {"a soil stress point", soilPoint, fsNone, 0,
       [&](TNodeStressPointList& L) { return L.AddIfNotExists(soilPoint); }},
      {"a plate node", plate.Nodes()[1], fsPlate, 1,
       [&](TNodeStressPointList& L) { return L.AddIfNotExists(plate.Nodes()[1], fsPlate, 1); }},
      {"a plate stress point", plate.GetStressPoints(0), fsPlate, 1,
       [&](TNodeStressPointList& L) { return L.AddIfNotExists(plate.GetStressPoints(0), fsPlate, 1); }},
      {"a rigid-body node", bodyNode, fsRigidBody, 0,
       [&](TNodeStressPointList& L) { return L.AddIfNotExists(bodyNode, fsRigidBody, 0); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool soil = c.Type == fsNone;
    TNodeStressPoint* added = c.Add(FList);
    ASSERT_NE(added, nullptr);
    // The point alone and its kind find it; another kind or another number does not.
    TNodeStressPoint* found = nullptr;
    EXPECT_TRUE(FList.IsKnown(c.Point, found, c.Type, c.Number));
    EXPECT_EQ(found, added);
    EXPECT_TRUE(FList.IsKnown(c.Point, c.Type));
    // Asking for a soil entry must not find a structure's entry at the same point.
    EXPECT_EQ(FList.IsKnown(c.Point, fsNone), soil);
    TNodeStressPoint* other = nullptr;
    // The number is ignored for soil entries, so a wrong one still finds them; for a structure it
    // must match.
    EXPECT_EQ(FList.IsKnown(c.Point, other, c.Type, c.Number + 1), soil);
    EXPECT_TRUE(FList.PointExists(TNodeStressPoint(c.Point, c.Type, c.Number)));
    if (soil) {
      // A plain add carries number 0 and is refused here even when the entry present carries -1.
      EXPECT_EQ(FList.AddIfNotExists(c.Point), nullptr);
    }
    // Add then toggle: the entry found goes, and nothing else.
    FList.AddIfNotExists(MaterialPoint(7, 0));
    // The argument is the list's own entry. From here on added and found no longer point into the
    // list, until the next lookup sets found again.
    EXPECT_TRUE(FList.Delete(*found));
    EXPECT_FALSE(FList.IsKnown(c.Point, found, c.Type, c.Number));
    // What remains is material point 7, added as a bystander to show that nothing else was
    // removed.
    EXPECT_EQ(FList.Count(), 1);
    // Add then remove: deleting the point takes every entry of it.
    ASSERT_NE(c.Add(FList), nullptr);
    // For a structure's point, a soil reference to the same point joins it. Deleting by point then
    // has to remove two entries to come back to a count of 1.
    if (!soil) FList.AddIfNotExists(c.Point);
    EXPECT_TRUE(FList.Delete(c.Point));
    // With nothing left to remove, the same call answers false.
    EXPECT_FALSE(FList.Delete(c.Point));
    EXPECT_EQ(FList.Count(), 1);
    FList.Clear();
  }
}

// --- counting and deleting ---------------------------------------------------------------

TEST_F(NodeStressPointList, CodesAndNamesCountEntriesOfTheirKind) {
  // 0 means that there is no entry of that kind at the index.
  EXPECT_EQ(FList.GetNodeCode(0), 0);
  FList.AddIfNotExists(FModel->StressPoints().Get(1));
  EXPECT_EQ(FList.GetNodeCode(0), 0);
  EXPECT_EQ(FList.GetStressCode(0), 268435456);
  FList.AddIfNotExists(FModel->Nodes().Get(2));
  // The index counts within the kind: the first node gets index 0 though a stress point stands
  // before it in the list. The next node's code is one higher.
  EXPECT_EQ(FList.GetNodeCode(0), 268435456);
  EXPECT_EQ(FList.GetNodeCode(1), 0);
  FList.AddIfNotExists(FModel->Nodes().Get(3));
  EXPECT_EQ(FList.GetNodeCode(1), 268435457);
  EXPECT_EQ(FList.GetNrNodes(), 2);
  // Index 1 is the second node, which is the third entry of the list.
  EXPECT_EQ(FList.GetNodeName(1), FModel->Nodes().Get(3).ToString());
  EXPECT_EQ(FList.GetStructureNodeName(0), "");
  EXPECT_EQ(FList.GetStructureNodeCode(0), 0);
}

TEST_F(NodeStressPointList, DeletingAnEntryRemovesItAndTheSoilReferencesToItsPoint) {
  TStructure& plate = Structure(fsPlate, 1);
  const TNode node = FModel->Nodes().Get(2);
  FList.AddIfNotExists(node);              // number 0
  // After an entry with number 0, one with -1 is still accepted, so the node has two entries; the
  // count of four depends on it.
  FList.AddIfNotExists(node, fsNone, -1);  // the soil reference
  FList.AddIfNotExists(plate.Nodes()[0], fsPlate, 1);
  FList.AddIfNotExists(MaterialPoint(5, 0));
  ASSERT_EQ(FList.Count(), 4);
  int notifications = 0;
  FList.SetOnChanged([&](TNodeStressPointList&) { ++notifications; });

  FList.Delete(2);  // a structure node: the entry itself goes
  EXPECT_EQ(FList.Count(), 3);
  // The material point has moved up to position 2. Deleting it by position raises and leaves it in
  // the list.
  EXPECT_EQ(MessageOf([&] { FList.Delete(2); }), "TNodeStressPointList should not contain elements.");
  // Both entries of node 2 go, taking the count from 3 to 1; the material point is what remains.
  FList.Delete(0);  // the point's soil reference goes with it
  EXPECT_EQ(FList.Count(), 1);
  // A lower bound, because one deletion may notify more than once.
  EXPECT_GE(notifications, 2);
  EXPECT_THROW(FList.Delete(5), EArgumentOutOfRangeException);

  FList.AddIfNotExists(node, fsNone, -1);
  EXPECT_TRUE(FList.Delete(TPointVariant(node)));
  EXPECT_FALSE(FList.Delete(TPointVariant(node)));
  // x is 9 here and was 0 when the point was added; the identification 5 alone makes them equal.
  EXPECT_TRUE(FList.Delete(TNodeStressPoint(MaterialPoint(5, 9))));
  EXPECT_EQ(FList.Count(), 0);
  // A null reference in the assigned array is skipped and makes no entry.
  FList.Assign(std::vector<const TNodeStressPoint*>{nullptr});
  EXPECT_EQ(FList.Count(), 0);
}

// --- the curve-points file ---------------------------------------------------------------

// One point element of the file.
std::string PointElement(const std::string& AChildren) {
  // The line break matters: it puts each entry on a line of its own, and the fault test counts
  // lines.
  return "<NodeStressPointNode>" + AChildren + "</NodeStressPointNode>\n";
}

// The value goes in unescaped, so it must not contain markup characters unless a fault is wanted.
std::string Child(const std::string& AName, const std::string& AValue) {
  return "<" + AName + ">" + AValue + "</" + AName + ">";
}

// What the load callback received for one point, copied so that it can be checked after loading.
struct TAddedPoint {
  std::int32_t ID;
  std::string Identification, Name, GUID;
};

class CurvePointsFile : public NodeStressPointList {
protected:
  // Writes the file as "Project.NSL" and loads the project's curve points through the project directory.
  void Load(const std::string& ABytes) {
    // The capital P differs from the "project" given to the project directory. The fault test
    // expects the log to name the file as written here.
    FFolder.WriteFile("Project.NSL", ABytes);
    FList.Load(FProjectDir.NSL(), [this](TNodeStressPoint* APoint, bool AAdded, const std::string& AIdentification,
                                         const std::string& AName, const std::string& AGUID) {
      // A reference that is not added is not expected to reach the callback at all, so each call
      // must report an addition.
      EXPECT_TRUE(AAdded);
      FAdded.push_back({APoint->ID(), AIdentification, AName, AGUID});
    });
  }
  // The file stores a structure type as its ordinal number.
  std::string Plate() const { return std::to_string(Ord(fsPlate)); }

  // Declared before FProjectDir, which is made from its path.
  test::ScopedTempFolder FFolder;
  test::TFakeProjectDir FProjectDir{FFolder.Folder(), "project"};
  test::ScopedLogger FLogger;
  std::vector<TAddedPoint> FAdded;
};

TEST_F(CurvePointsFile, ValidReferencesAreAddedWithTheirDescriptions) {
  const std::int32_t plateNode = Structure(fsPlate, 1).Nodes()[0].ID();
  // The plate is given once with a node of its own and once with node 1, which is not one of its
  // nodes. The number " 5 " has blanks around it that the reader must accept.
  Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NodeStressPointList>\n" +
       PointElement(Child("NodeID", "2") + Child("StructureType", "0") + Child("StructureNr", "-1") +
                    Child("Identification", "A") + Child("Name", "Fuß") + Child("GUID", "{G}")) +
       PointElement(Child("NodeID", "3") + Child("StressPointID", " 5 ")) + "<AnyName>" + Child("NodeID", "999") +
       "</AnyName>\n" +
       PointElement(Child("NodeID", std::to_string(plateNode)) + Child("StructureType", Plate()) +
                    Child("StructureNr", "1")) +
       PointElement(Child("NodeID", "1") + Child("StructureType", Plate()) + Child("StructureNr", "1")) +
       "</NodeStressPointList>\n");
  // Three entries come from four point elements: the plate reference to node 1 is dropped, and so
  // is the element that names node 999.
  ASSERT_EQ(FList.Count(), 3);
  EXPECT_EQ(FList.GetNodeStresspoint(0)->Node(), FModel->Nodes().Get(2));
  EXPECT_EQ(FList.GetNodeStresspoint(0)->StructureID(), -1);
  EXPECT_TRUE(FList.IsKnown(FModel->Nodes().Get(2), fsNone));
  // StressPointID wins over NodeID.
  EXPECT_EQ(FList.GetNodeStresspoint(1)->StressPoint(), FModel->StressPoints().Get(5));
  EXPECT_EQ(FList.GetNodeStresspoint(2)->NSPMPType(), TNSPMPType::nspmpStructureNode);
  ASSERT_EQ(FAdded.size(), 3u);
  EXPECT_EQ(FAdded[0].Identification, "A");
  EXPECT_EQ(FAdded[0].Name, "Fuß");
  EXPECT_EQ(FAdded[0].GUID, "{G}");
  EXPECT_EQ(FAdded[1].ID, 5);
  // The second entry has no description children; a missing one arrives as an empty string.
  EXPECT_EQ(FAdded[1].Name, "");
  // References dropped as invalid are not damage to the file and leave no log line.
  EXPECT_TRUE(FLogger.Logger().Lines().empty());
  EXPECT_TRUE(FList.Changed());

  // No file: nothing happens.
  TNodeStressPointList other(&FModel->Nodes(), &FModel->StressPoints(), &FModel->StructureList());
  // The empty callback is never called, since a missing file yields no points.
  other.Load(FFolder.Path("missing.nsl"), nullptr);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_FALSE(other.Changed());
}

TEST_F(CurvePointsFile, AFaultKeepsTheEntriesReadBeforeItAndLogsOneLine) {
  const std::string head =
      "<NodeStressPointList>\n" + PointElement(Child("NodeID", "1")) + PointElement(Child("NodeID", "2"));
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::int32_t Kept;
    std::string Place;
  };
  // Lines and columns count from 1. In the first case the entry's opening tag takes 21 columns and
  // the child's 8, so the last character is at column 30. A bad number or type is reported at
  // column 2, the name of the entry's element, not at the faulty child. The third entry is kept
  // only where it is complete and readable; an empty one adds nothing.
  const TCase cases[] = {
      {"cut inside the third entry", head + "<NodeStressPointNode><NodeID>3", 2, "line 4, column 30"},
      {"cut in the root's end tag", head + PointElement(Child("NodeID", "3")) + "</NodeStress", 3, "line 5, column 3"},
      {"cut after a self-closed entry", head + "<Point/>\n<Po", 2, "line 5, column 3"},
      {"a number that is none", head + PointElement(Child("NodeID", "seven")) + "</NodeStressPointList>", 2,
       "line 4, column 2"},
      {"an unknown structure type", head + PointElement(Child("StructureType", "200")) + "</NodeStressPointList>", 2,
       "line 4, column 2"},
      {"no document", "", 0, "line 1, column 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FList.Clear();
    // The logger is shared by the cases and keeps earlier lines, so each case measures its own
    // growth.
    const std::size_t logged = FLogger.Logger().Lines().size();
    Load(c.Bytes);
    EXPECT_EQ(FList.Count(), c.Kept);
    const std::vector<std::string> lines = FLogger.Logger().Lines();
    // Has to stop the test on a mismatch, because the last line is read below.
    ASSERT_EQ(lines.size(), logged + 1);
    const std::string prefix =
        "1:The curve-points file " + FFolder.Path("Project.NSL") + " is damaged at " + c.Place + ": ";
    // Only the start is compared; the wording of the reason after the place is left open.
    EXPECT_EQ(lines.back().substr(0, prefix.size()), prefix) << lines.back();
  }
}

}  // namespace node_stress_points_test
}  // namespace qvx
