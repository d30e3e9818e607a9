/*
 * Tests a group that keeps an ordered list of members without duplicates and decides by a wanted
 * class and a guard class what may join. The group resolves its members from identifiers and
 * watches them, so a destroyed member drops out and an undone deletion brings it back. Changes go
 * through the fixture's manager, which records them as undo steps. Each test starts from the group
 * Plates with Plate_1 to Plate_3, and many checks compare the member names as one line of text.
 */
#include "commands/QvxGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QvxBaseClasses.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace groups_test {

using namespace test;

// The members' names in order ("?" for one that no longer resolves).
std::string Members(const TQvxGroup& AGroup) {
  std::string names;
  for (int i = 0; i < AGroup.Count(); ++i) {
    // GetItem gives null for an identifier that no object answers to, and the entry still counts,
    // so the result can read "Plate_1 ?".
    const TQvxObservableObject* member = AGroup.GetItem(i);
    names += (i > 0 ? " " : "") + (member ? member->GetName() : std::string("?"));
  }
  return names;
}

struct GroupsTest : ::testing::Test {
  CommandFixture F;
  TQvxGroup& Plates() { return *F.Group; }
  TCommandFixturePlate* Plate(int ANumber) { return F.Plate(ANumber); }
};

TEST_F(GroupsTest, MembersAreAddedOnceInOrder) {
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3");
  Plates().Add(Plate(2));
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3") << "the same object twice";
  Plates().Insert(0, F.Soil.get());
  EXPECT_EQ(Members(Plates()), "Soil Plate_1 Plate_2 Plate_3");
  EXPECT_EQ(Plates().IndexOf(Plate(1)), 1);
  EXPECT_TRUE(Plates().HasItem(F.Soil.get()));
  EXPECT_FALSE(Plates().HasItem(F.Extra.get()));
  // The group has four members, so position 9 is out of range. The exception must leave the group
  // unchanged, which the next line checks.
  EXPECT_THROW(Plates().Insert(9, F.Extra.get()), EArgumentOutOfRangeException);
  EXPECT_FALSE(Plates().HasItem(F.Extra.get()));

  Plates().Remove(Plate(2));
  Plates().Remove(Plate(2));  // no member: nothing
  EXPECT_EQ(Members(Plates()), "Soil Plate_1 Plate_3");
  std::vector<std::string> seen;
  for (auto members = Plates().GetEnumerator(); members.MoveNext();) seen.push_back(members.Current()->GetName());
  EXPECT_EQ(seen, (std::vector<std::string>{"Soil", "Plate_1", "Plate_3"}));
  Plates().Clear();
  EXPECT_EQ(Plates().Count(), 0);
  EXPECT_EQ(TQvxGroup::GetObjectTypeName(TQvxGroup::StaticClassType()), "Group");
  // The lookup ignores case: the type name is "Group" and the class is found by "group".
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("group"), &TQvxGroup::StaticClassType());
}

TEST_F(GroupsTest, TheWantedClassDecidesWhatMayJoin) {
  Plates().SetWantedClass(&TCommandFixturePlate::StaticClassType());
  EXPECT_EQ(F.Manager.UndoCount(), 1);
  std::string reason;
  // CouldAdd returns false and fills in the text, while Add throws EQvxGroupError. Their messages
  // differ: CouldAdd writes the type name without the leading T, Add writes the group's name and
  // the full class name.
  EXPECT_FALSE(Plates().CouldAdd(F.Soil.get(), reason));
  EXPECT_EQ(reason, "This group only accepts objects of type CommandFixturePlate");
  EXPECT_EQ(MessageOf([&] { Plates().Add(F.Soil.get()); }),
            "Group Plates only accepts objects of type TCommandFixturePlate");
  EXPECT_THROW(Plates().Add(F.Soil.get()), EQvxGroupError);
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3");
  EXPECT_FALSE(Plates().CouldAdd(nullptr, reason));
  EXPECT_EQ(reason, "A group cannot contain nil objects");
  EXPECT_THROW(Plates().Add(nullptr), EQvxGroupError);
  // CouldAdd refuses an object that is already a member, whereas Add quietly ignores it.
  EXPECT_FALSE(Plates().CouldAdd(Plate(1), reason));
  EXPECT_EQ(reason, "The group already contains this object");
  EXPECT_TRUE(Plates().AcceptsObjectsOfType(&TCommandFixturePlate::StaticClassType()));
  EXPECT_FALSE(Plates().AcceptsObjectsOfType(&TCommandFixtureItem::StaticClassType()));

  // Widening works; narrowing to a class a member lacks fails and keeps the old class.
  Plates().SetWantedClass(&TCommandFixtureItem::StaticClassType());
  // Soil goes in between Plate_1 and Plate_2, and the error below names that same zero-based
  // position.
  Plates().Insert(1, F.Soil.get());
  EXPECT_EQ(MessageOf([&] { Plates().SetWantedClass(&TCommandFixturePlate::StaticClassType()); }),
            "Invalid group conditions for Plates: Soil at position 1 is not a CommandFixturePlate");
  EXPECT_EQ(Plates().WantedClass(), &TCommandFixtureItem::StaticClassType());
  EXPECT_EQ(MessageOf([&] { Plates().SetWantedClass(nullptr); }), "Wanted class must be specified.");
  EXPECT_EQ(Plates().WantedClass(), &TCommandFixtureItem::StaticClassType());
  // Two narrowings, a widening and an insertion; the failed narrowing still closed its undo step.
  EXPECT_EQ(F.Manager.UndoCount(), 4);
}

// Refuses objects whose name starts with "Soil".
class TTestNoSoilGuard : public TQvxGroupContentsGuard {
  QVX_GROUP_CONTENTS_GUARD_CLASS(TTestNoSoilGuard, TQvxGroupContentsGuard)

public:
  static bool CouldAdd(const TQvxGroupContentsGuardClass&, TQvxGroup*, TQvxObject* AObject, std::string& AErrorText) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. AObject must not be null.
    if (AObject->GetName().rfind("Soil", 0) != 0) return true;
    AErrorText = "No soil here";
    return false;
  }
};

TEST_F(GroupsTest, AnInstalledGuardCanRefuseAdditions) {
  // The guard class is set through a static call and so isn't tied to one group. The previous one
  // is kept and put back before the test ends.
  const TQvxGroupContentsGuardClass* previous = TQvxGroup::SetContentsGuardClass(&TTestNoSoilGuard::StaticClassType());
  std::string reason;
  EXPECT_FALSE(Plates().CouldAdd(F.Soil.get(), reason));
  EXPECT_EQ(reason, "No soil here");
  EXPECT_EQ(MessageOf([&] { Plates().Add(F.Soil.get()); }), "No soil here");
  // A successful check also empties the text: reason held "No soil here" from the call above.
  EXPECT_TRUE(Plates().CouldAdd(F.Extra.get(), reason));
  EXPECT_EQ(reason, "");
  TQvxGroup::SetContentsGuardClass(previous);
  EXPECT_EQ(TQvxGroup::GetContentsGuardClass(), &TQvxGroupContentsGuard::StaticClassType());
  EXPECT_TRUE(Plates().CouldAdd(F.Soil.get()));
}

TEST_F(GroupsTest, ReplacingKeepsThePlaceAndOneEntryPerObject) {
  const int watchers = Plate(2)->ObserverCount();
  Plates().Replace(Plate(2), F.Soil.get());
  EXPECT_EQ(Members(Plates()), "Plate_1 Soil Plate_3");
  EXPECT_EQ(Plate(2)->ObserverCount(), watchers - 1) << "the old member is no longer watched";
  // Plate_3 is already a member, so Plate_1 simply leaves and Plate_3 keeps its own later place:
  // "Plate_1 Soil Plate_3" becomes "Soil Plate_3".
  Plates().Replace(Plate(1), Plate(3));
  EXPECT_EQ(Members(Plates()), "Soil Plate_3");
  EXPECT_EQ(MessageOf([&] { Plates().Replace(Plate(1), F.Soil.get()); }),
            "Unable to replace group item if the item is not in the group!");
  EXPECT_EQ(MessageOf([&] { Plates().Replace(Plate(3), nullptr); }),
            "Cannot replace an object with a nil in group Plates");
}

TEST_F(GroupsTest, ADeletedMemberLeavesTheGroup) {
  // Destroyed at once.
  QvxPtr<TCommandFixturePlate> gone = std::move(F.Plates[1]);
  // F.Plates counts from 0 and Plate() from 1, so this destroys Plate_2. Moving it out first left
  // the fixture with an empty pointer in its place.
  gone.reset();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_3");

  // Deleted with undo: it leaves, and comes back when the deletion is undone.
  TCommandFixturePlate* third = Plate(3);
  third->FreeWithUndo();
  EXPECT_EQ(Members(Plates()), "Plate_1");
  F.Manager.Undo();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_3");

  // An identifier that resolves to nothing gives no member.
  TUniqueIDList ids;
  ids.Add(Plate(1)->UniqueID());
  ids.Add(TUniqueID::Make());
  Plates().AssignItemIDs(ids);
  EXPECT_EQ(Members(Plates()), "Plate_1 ?");
}

TEST_F(GroupsTest, ChangesAreUndoneWithTheGroupsOwnRegister) {
  // The manager finds identifiers in a register of its own, not in the
  // process-wide one; the copies undo keeps have no manager.
  Plates().Add(F.Soil.get());
  Plates().Remove(Plate(1));
  EXPECT_EQ(Members(Plates()), "Plate_2 Plate_3 Soil");
  F.Manager.Undo();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3 Soil");
  F.Manager.Undo();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3");
  F.Manager.Redo();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3 Soil");
  // The restored members are watched again.
  F.Soil->Free();
  // Free has already destroyed Soil, so the owning pointer must let go of it without deleting it
  // again.
  F.Soil.release();
  EXPECT_EQ(Members(Plates()), "Plate_1 Plate_2 Plate_3");
}

TEST_F(GroupsTest, AssigningCopiesClassParentAndMembers) {
  F.Manager.LockRevert();
  QvxPtr<TQvxGroup> parent = TQvxGroup::Create(&F.Manager);
  QvxPtr<TQvxGroup> copy = TQvxGroup::Create(&F.Manager);
  F.Manager.UnlockRevert();
  Plates().SetWantedClass(&TCommandFixturePlate::StaticClassType());
  Plates().SetParentGroup(parent.get());
  copy->Assign(&Plates());
  EXPECT_EQ(Members(*copy), "Plate_1 Plate_2 Plate_3");
  EXPECT_EQ(copy->WantedClass(), &TCommandFixturePlate::StaticClassType());
  EXPECT_EQ(copy->ParentGroup(), parent.get());
  // The copy watches its members too.
  QvxPtr<TCommandFixturePlate> gone = std::move(F.Plates[0]);
  gone.reset();
  EXPECT_EQ(Members(*copy), "Plate_2 Plate_3");
}

// A group without a parent and one whose parent was destroyed both give a null ParentGroup.
// HasParentThatNoLongerExists tells them apart: false for the first, true for the second.
TEST_F(GroupsTest, AParentGroupThatIsGoneIsReported) {
  F.Manager.LockRevert();
  QvxPtr<TQvxGroup> parent = TQvxGroup::Create(&F.Manager);
  F.Manager.UnlockRevert();
  EXPECT_FALSE(Plates().HasParentThatNoLongerExists());
  Plates().SetParentGroup(parent.get());
  EXPECT_EQ(Plates().ParentGroup(), parent.get());
  EXPECT_FALSE(Plates().HasParentThatNoLongerExists());
  parent.reset();
  EXPECT_EQ(Plates().ParentGroup(), nullptr);
  EXPECT_TRUE(Plates().HasParentThatNoLongerExists());
  Plates().SetParentGroup(nullptr);  // no different from the parent it has now
  EXPECT_TRUE(Plates().HasParentThatNoLongerExists());
}

TEST_F(GroupsTest, ObserversOfTheGroupHearOfEveryChange) {
  int heard = 0;
  TObserver observer(TNotifyEvent([&heard](TObject*) { ++heard; }));
  Plates().AttachObserver(&observer);
  Plates().Add(F.Soil.get());
  Plates().Add(F.Soil.get());  // ignored: no change
  Plates().Remove(Plate(1));
  Plates().Replace(Plate(2), Plate(1));
  Plates().Clear();
  // Add, Remove, Replace and Clear each notify once, which gives 4. Clear counts as one change
  // although three members leave.
  EXPECT_EQ(heard, 4);
  // The observer is a local variable and the group lives on in the fixture, so it must be detached
  // before the test returns.
  Plates().DetachObserver(&observer);
}

TEST_F(GroupsTest, MembersFilledInByIdentifierAreWatchedOnRequest) {
  F.Manager.LockRevert();
  QvxPtr<TQvxGroup> loaded = TQvxGroup::Create(&F.Manager);
  F.Manager.UnlockRevert();
  TUniqueIDList ids;
  for (int i = 1; i <= 3; ++i) ids.Add(Plate(i)->UniqueID());
  ids.Add(Plate(1)->UniqueID());
  loaded->AssignItemIDs(ids);
  EXPECT_EQ(Members(*loaded), "Plate_1 Plate_2 Plate_3");
  const int watchers = Plate(2)->ObserverCount();
  // Adds one observer to Plate_2, and the group then drops that plate when it is destroyed below.
  // The four identifiers gave three members because the repeated Plate_1 was left out.
  loaded->AttachObserverToAllItems();
  EXPECT_EQ(Plate(2)->ObserverCount(), watchers + 1);
  QvxPtr<TCommandFixturePlate> gone = std::move(F.Plates[1]);
  gone.reset();
  EXPECT_EQ(Members(*loaded), "Plate_1 Plate_3");
}

}  // namespace groups_test
}  // namespace qvx
