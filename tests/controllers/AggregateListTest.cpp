/*
 * Checks the list that lets several objects be shown and edited as one: its name and caption, the
 * properties its members share, edits through those properties, and the filtering of groups. A
 * change to the members or their properties only marks the shared list invalid; the next read
 * rebuilds it, unless the list is locked. The tests therefore change something first and then look
 * the property up again. An edit goes out as one interpreter command naming all members, and its
 * effect comes back to the shared property. The last test covers the registry that supplies the
 * properties of staged features in a phase.
 */
#include "ui/explorer/AggregateList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Translate.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "runtime/Exceptions.h"
#include "tests/support/ExplorerFixtures.h"
#include "ui/explorer/ASIP_Aggregate.h"

namespace qvx {
namespace aggregate_list_test {

using namespace test;

// A member whose property list ends with its "Depth" a second time.
class TMemberWithDepthTwice : public TAggregateMember {
  QVX_METACLASS(TMemberWithDepthTwice, TAggregateMember)

public:
  int GetIntrinsicPropertiesCount() override { return inherited::GetIntrinsicPropertiesCount() + 1; }
  TQvxIntrinsicProperty* GetIntrinsicProperty(int i) override {
    // With n inherited properties, indexes 0 to n-1 pass through and index n returns "Depth"
    // again, the same property object and not a copy. Other indexes are left to the inherited
    // method.
    return i == inherited::GetIntrinsicPropertiesCount() ? GetIntrinsicPropertyByName("Depth")
                                                         : inherited::GetIntrinsicProperty(i);
  }
};

// A member that shows the name and caption it is given (names the object
// registry would refuse).
class TShownMember : public TAggregateMember {
  QVX_METACLASS(TShownMember, TAggregateMember)

public:
  // To be set before an aggregate holding this member is asked for its name, since that name is
  // put together from the members' names.
  std::string Shown;
  std::string GetName() const override { return Shown; }
  std::string GetCaption() const override { return Shown; }
};

struct AggregateListTest : ::testing::Test {
  // Declared before the aggregate, so the members and their manager outlive the list that refers
  // to them.
  AggregateSelections F;
  QvxPtr<TAggregateList> Aggregate = TAggregateList::Create(nullptr);

  // Replaces the members by these, in the given order. The same object may be passed twice, and a
  // controller may be passed in place of its object.
  void Select(std::initializer_list<TQvxObservableObject*> AObjects) {
    Aggregate->Clear();
    for (TQvxObservableObject* object : AObjects) Aggregate->Add(object);
  }
  // The count is read first, which brings an invalid shared list up to date; the indexes that
  // follow then refer to that same state.
  std::vector<std::string> SharedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Aggregate->GetIntrinsicPropertiesCount(); ++i)
      names.push_back(Aggregate->GetIntrinsicProperty(i)->GetName());
    return names;
  }
  // Null when the property is not shared. The object belongs to the aggregate: it survives an
  // ordinary rebuild as long as the property is still shared, but not a full one.
  TQvxIntrinsicProperty* Shared(const std::string& AName) { return Aggregate->GetIntrinsicPropertyByName(AName); }
  // Works for a shared property and for a member's own alike, so the texts of the two can be
  // compared.
  static const TASIP_Model& StrategyOf(TQvxIntrinsicProperty* AProperty) {
    return TASIP_Model::GetASIP_Model_ForIP(AProperty);
  }
  // The change runs at once, between the lock and the unlock, so the lambdas may capture locals by
  // reference.
  void SetOutsideUndo(const std::function<void()>& AChange) {
    F.Manager.LockRevert();
    AChange();
    F.Manager.UnlockRevert();
  }
};

TEST_F(AggregateListTest, AnEmptyAggregateShowsDotsAndAnEmptyNameAndSharesNothing) {
  EXPECT_EQ(Aggregate->GetCaption(), "...");
  EXPECT_EQ(Aggregate->GetName(), "()");
  EXPECT_EQ(Aggregate->GetIntrinsicPropertiesCount(), 0);
  // With no member to narrow it down, the answer is the general base class.
  EXPECT_EQ(Aggregate->LowestMatchingClass(), &TQvxObservableObject::StaticClassType());
  auto any = [](TQvxObservableObject*) { return true; };
  // Over no members, "all" holds and "any" does not, even for a condition that accepts everything.
  EXPECT_TRUE(Aggregate->AllSupport(any));
  EXPECT_FALSE(Aggregate->AnySupports(any));
  EXPECT_FALSE(Aggregate->AnyDescendsFrom(TQvxObservableObject::StaticClassType()));
  EXPECT_THROW(Aggregate->GetIntrinsicProperty(0), ERangeError);
}

TEST_F(AggregateListTest, CaptionNameAndClassFollowTheMembers) {
  Select({F.Item(1)});
  EXPECT_EQ(Aggregate->GetCaption(), "Item_1");
  EXPECT_EQ(Aggregate->GetName(), "(Item_1)");
  EXPECT_EQ(Aggregate->LowestMatchingClass(), &TAggregateMember::StaticClassType());

  Select({F.Item(1), F.Item(3)});
  EXPECT_EQ(Aggregate->GetCaption(), TranslateText("Selection"));
  EXPECT_EQ(Aggregate->GetName(), "(Item_1 Item_3)");
  // Item_3 brings in the derived class, as the next check shows, but Item_1 is a plain
  // TAggregateMember, so the common class is the parent.
  EXPECT_EQ(Aggregate->LowestMatchingClass(), &TAggregateMember::StaticClassType());
  EXPECT_TRUE(Aggregate->AnyDescendsFrom(TAggregateMemberPlus::StaticClassType()));

  Select({F.Item(1), F.Other.get()});
  EXPECT_EQ(Aggregate->LowestMatchingClass(), &TQvxObservableObject::StaticClassType());

  // A name with a blank or a quote is quoted, inner quotes doubled.
  QvxPtr<TShownMember> shown = CreateOutsideUndo<TShownMember>(F.Manager);
  shown->Shown = "A \"B\"";
  Select({F.Item(1), shown.get()});
  // Traced: the inner quotes are doubled, giving A ""B"", and then the whole is put in quotes.
  // Item_1 has neither blank nor quote and stays bare.
  EXPECT_EQ(Aggregate->GetName(), "(Item_1 \"A \"\"B\"\"\")");
}

TEST_F(AggregateListTest, ControllersStandForTheirModelObjects) {
  QvxPtr<TControllerListBasic> controllers =
      MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
  TControllerBasic* first = AddController(*controllers, F.Item(1));
  TControllerBasic* second = AddController(*controllers, F.Item(2));
  Select({first, second});
  EXPECT_TRUE(Aggregate->AllHaveControllers());
  // Items returns the entry as it was added, here the controller; UncontrolledItems goes on to the
  // model object behind it. Names and shared properties are those of the model objects.
  EXPECT_EQ(Aggregate->Items(0), first);
  EXPECT_EQ(Aggregate->UncontrolledItems(1), F.Item(2));
  EXPECT_EQ(Aggregate->GetName(), "(Item_1 Item_2)");
  EXPECT_NE(Shared("Depth"), nullptr);
  // One entry without a controller is enough to turn the answer to false.
  Aggregate->Add(F.Item(3));
  EXPECT_FALSE(Aggregate->AllHaveControllers());
  // An empty list counts as having controllers for all. The clear also takes the controllers out
  // of the aggregate before the local controller list goes out of scope.
  Aggregate->Clear();
  EXPECT_TRUE(Aggregate->AllHaveControllers());
}

TEST_F(AggregateListTest, OnlyPublishedPropertiesThatEveryMemberHasAreShared) {
  // One member: its published, non-advanced properties, in its order.
  Select({F.Item(1)});
  const std::vector<std::string> single = SharedNames();
  EXPECT_EQ(std::count(single.begin(), single.end(), "Secret"), 0) << "advanced";
  EXPECT_EQ(std::count(single.begin(), single.end(), "Depth"), 1);
  // "Extra" only in Item_3: not shared; the rest is.
  Select({F.Item(1), F.Item(3)});
  // The comparison covers order as well as names: everything Item_1 shows is also in Item_3, so
  // the second member takes nothing away.
  EXPECT_EQ(SharedNames(), single);
  Select({F.Item(3)});
  EXPECT_NE(Shared("Extra"), nullptr);
  // Unpublished in one member: not shared. Read-only in one: shared, read-only.
  SetOutsideUndo([&] {
    F.Item(2)->Label()->SetNotPublished(true);
    F.Item(2)->Count()->SetReadOnly(true);
  });
  Select({F.Item(1), F.Item(2)});
  EXPECT_EQ(Shared("Label"), nullptr);
  ASSERT_NE(Shared("Count"), nullptr);
  // One read-only member of two makes the shared property read-only, although Item_1 could still
  // be edited by itself.
  EXPECT_TRUE(Shared("Count")->ReadOnly());
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(Shared("Count")));
  EXPECT_FALSE(Shared("Depth")->ReadOnly());
  // Looked up trimmed and without regard to case.
  EXPECT_EQ(Aggregate->GetIntrinsicPropertyByName("  depth "), Shared("Depth"));
}

TEST_F(AggregateListTest, ObjectReferencesAreSharedOnlyForTheSameAssociatedClass) {
  Select({F.Item(1), F.Other.get()});
  EXPECT_EQ(Shared("Ref"), nullptr);
  // The same pair does share "Depth", so it is the reference alone that is refused.
  EXPECT_NE(Shared("Depth"), nullptr);

  SetOutsideUndo([&] {
    F.Item(1)->Ref()->SetValue(F.Soil.get());
    F.Item(2)->Ref()->SetValue(F.Soil.get());
  });
  Select({F.Item(1), F.Item(2)});
  auto* same = dynamic_cast<TIPQvxObject*>(Shared("Ref"));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetValue(), F.Soil.get());
  SetOutsideUndo([&] { F.Item(2)->Ref()->SetValue(F.Other.get()); });
  auto* differing = dynamic_cast<TIPQvxObject*>(Shared("Ref"));
  ASSERT_NE(differing, nullptr);
  // The property remains shared when the references differ, but its value is null and not the
  // first member's object, unlike a number.
  EXPECT_EQ(differing->GetValue(), nullptr);
}

TEST_F(AggregateListTest, ANameTwiceInALaterMemberIsNotShared) {
  QvxPtr<TMemberWithDepthTwice> twice = CreateOutsideUndo<TMemberWithDepthTwice>(F.Manager, "Twice");
  // The doubled name sits in the second member. Item_1 has "Depth" just once, and "Count" shows
  // that the other names are unaffected.
  Select({F.Item(1), twice.get()});
  EXPECT_EQ(Shared("Depth"), nullptr);
  EXPECT_NE(Shared("Count"), nullptr);
}

TEST_F(AggregateListTest, EqualAndDifferingValuesReadAsTheValueOrVarious) {
  Select({F.Item(1), F.Item(2)});
  TQvxIntrinsicProperty* depth = Shared("Depth");
  ASSERT_NE(depth, nullptr);
  EXPECT_FALSE(depth->AccessStrategyClass()->HasVariousValues(depth, nullptr));
  // Compared with the member's own text, so the check does not depend on how number and unit are
  // formatted.
  EXPECT_EQ(StrategyOf(depth).GetValueText(depth, nullptr),
            StrategyOf(F.Item(1)->Depth()).GetValueText(F.Item(1)->Depth(), nullptr));
  EXPECT_TRUE(StrategyOf(depth).GetIsValidForReading(depth, nullptr));
  EXPECT_TRUE(StrategyOf(depth).GetIsValidForWriting(depth, nullptr));
  // Several members give a parenthesised list of object and property names; a single one, further
  // down, gives the bare name without parentheses.
  EXPECT_EQ(StrategyOf(depth).GetAsCommandParam(depth), "(Item_1.Depth Item_2.Depth)");

  Select({F.Item(1), F.Item(3)});
  depth = Shared("Depth");
  ASSERT_NE(depth, nullptr);
  EXPECT_TRUE(depth->AccessStrategyClass()->HasVariousValues(depth, nullptr));
  EXPECT_EQ(StrategyOf(depth).GetValueText(depth, nullptr), TranslateText("<Various>"));
  // The value carries the untranslated marker, while the text shown to the user is translated.
  EXPECT_EQ(StrategyOf(depth).GetValue(depth, nullptr).VString(), "<Various>");
  EXPECT_FALSE(StrategyOf(depth).GetIsValidForReading(depth, nullptr));
  // The stored value is the first member's.
  EXPECT_EQ(static_cast<TIPDoubleWithUnit*>(depth)->GetValue(), 1.0);

  Select({F.Item(3)});
  depth = Shared("Depth");
  // The pair had depths 1.0 and 2.0 and read as various; with Item_3 alone there is nothing to
  // differ from, and its 2.0 is readable again.
  EXPECT_FALSE(depth->AccessStrategyClass()->HasVariousValues(depth, nullptr));
  EXPECT_EQ(StrategyOf(depth).GetAsCommandParam(depth), "Item_3.Depth");
  EXPECT_EQ(StrategyOf(depth).GetValue(depth, nullptr).VExtended(), 2.0);
}

TEST_F(AggregateListTest, AStaleSharedPropertyReadsAsVariousAndIsNotWritable) {
  // Item_3 is the one with "Extra"; taking it twice makes two members that both have the property.
  Select({F.Item(3), F.Item(3)});
  TQvxIntrinsicProperty* extra = Shared("Extra");
  ASSERT_NE(extra, nullptr);
  Aggregate->Lock();  // the shared list stays as it is
  // Item_1 has no "Extra". Without the lock the next lookup would drop the property; under it the
  // old object stays and has to cope with a member it no longer fits.
  Select({F.Item(3), F.Item(1)});
  EXPECT_TRUE(extra->AccessStrategyClass()->HasVariousValues(extra, nullptr));
  EXPECT_EQ(StrategyOf(extra).GetValueText(extra, nullptr), TranslateText("<Various>"));
  EXPECT_FALSE(StrategyOf(extra).GetIsValidForReading(extra, nullptr));
  EXPECT_FALSE(StrategyOf(extra).GetIsValidForWriting(extra, nullptr));
  Aggregate->Unlock();
  EXPECT_EQ(Shared("Extra"), nullptr);
}

TEST_F(AggregateListTest, ARebuildKeepsTheSharedPropertyObjects) {
  Select({F.Item(1), F.Item(2)});
  const std::vector<std::string> names = SharedNames();
  std::vector<TQvxIntrinsicProperty*> before;
  for (int i = 0; i < Aggregate->GetIntrinsicPropertiesCount(); ++i)
    before.push_back(Aggregate->GetIntrinsicProperty(i));
  // Taken after the list has been read, so the rebuild caused by Select is already counted.
  const int rebuilds = Aggregate->RebuildCount();

  SetOutsideUndo([&] { F.Item(2)->Depth()->SetValue(5); });
  EXPECT_FALSE(Aggregate->AggregateIntrinsicPropertyListValid());
  EXPECT_EQ(Aggregate->RebuildCount(), rebuilds) << "nothing is rebuilt on notification";
  // This read triggers the rebuild. The loop below then works on a valid list, which is why the
  // counter rises by one and not once for each index.
  ASSERT_EQ(Aggregate->GetIntrinsicPropertiesCount(), static_cast<int>(before.size()));
  for (int i = 0; i < Aggregate->GetIntrinsicPropertiesCount(); ++i)
    EXPECT_EQ(Aggregate->GetIntrinsicProperty(i), before[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Aggregate->RebuildCount(), rebuilds + 1);
  TQvxIntrinsicProperty* depth = Shared("Depth");
  // Item_1 still has 1 and Item_2 now has 5, so the kept object must report the new difference.
  EXPECT_TRUE(depth->AccessStrategyClass()->HasVariousValues(depth, nullptr));

  // A member that adds a property: the kept ones stay, the new one joins in order.
  Select({F.Item(3)});
  EXPECT_EQ(Shared("Depth"), depth);
  EXPECT_NE(Shared("Extra"), nullptr);
  // A full rebuild makes new objects.
  Aggregate->RefreshList(true);
  // Pointers fetched before a full rebuild no longer stand for the shared property and have to be
  // looked up again.
  EXPECT_NE(Shared("Depth"), depth);
  // The comma operator selects first and reads the names afterwards; the extra parentheses keep
  // the macro from taking the comma as the start of another argument.
  EXPECT_EQ(names, (Select({F.Item(1)}), SharedNames()));
}

TEST_F(AggregateListTest, LockKeepsTheOldSharedPropertiesUntilTheLastUnlock) {
  Select({F.Item(1)});
  EXPECT_NE(Shared("Depth"), nullptr);
  Aggregate->Lock();
  // Locks are counted: after two of them the first unlock still leaves the old list in place, and
  // the second lets it be rebuilt.
  Aggregate->Lock();
  // The two have "Depth" in common but not "Count", so finding "Count" means that the old list is
  // still in use.
  Select({F.Item(1), F.Other.get()});
  EXPECT_NE(Shared("Count"), nullptr) << "old list while locked";
  Aggregate->Unlock();
  EXPECT_NE(Shared("Count"), nullptr);
  Aggregate->Unlock();
  EXPECT_EQ(Shared("Count"), nullptr);
  EXPECT_NE(Shared("Depth"), nullptr);
}

TEST_F(AggregateListTest, AnEditRunsOneSetCommandThroughTheInterpreterOnEveryMember) {
  Select({F.Item(1), F.Item(2)});
  TQvxIntrinsicProperty* count = Shared("Count");
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(StrategyOf(count).SetValue(count, TVarRec(7), F.Interpreter.get(), nullptr));
  EXPECT_EQ(F.Item(1)->Count()->GetValue(), 7);
  EXPECT_EQ(F.Item(2)->Count()->GetValue(), 7);
  // The shared property must show the new value as well as the members do.
  EXPECT_EQ(static_cast<TIPInteger*>(count)->GetValue(), 7);
  ASSERT_GE(F.Successful.Count(), 1);
  // One command names both members in a single list, instead of one command for each member.
  EXPECT_EQ(F.Successful.Last(), "_set (Item_1.Count Item_2.Count) 7");
  EXPECT_EQ(Shared("Count"), count) << "the edited property survives the rebuild";
  // The edit leaves the lock count where it found it; a level left above zero would hold back
  // later rebuilds.
  EXPECT_EQ(Aggregate->LockLevel(), 0);

  // Also while another operation holds the list locked; the rebuild waits.
  Aggregate->Lock();
  // The members change at once even at lock level 1. What waits is the shared list, which stays
  // invalid until the unlock.
  EXPECT_TRUE(StrategyOf(count).SetValue(count, TVarRec(9), F.Interpreter.get(), nullptr));
  EXPECT_EQ(F.Item(2)->Count()->GetValue(), 9);
  EXPECT_FALSE(Aggregate->AggregateIntrinsicPropertyListValid());
  Aggregate->Unlock();
  EXPECT_EQ(Shared("Count"), count);
  EXPECT_TRUE(Aggregate->AggregateIntrinsicPropertyListValid());

  // A read-only member refuses the edit before anything runs.
  SetOutsideUndo([&] { F.Item(2)->Count()->SetReadOnly(true); });
  count = Shared("Count");
  EXPECT_FALSE(StrategyOf(count).GetIsValidForWriting(count, nullptr));
}

TEST_F(AggregateListTest, RemoveDuplicatesSortsByIdentifierAndDropsRepeats) {
  Select({F.Item(3), F.Item(1), F.Item(3), F.Item(2), F.Item(1)});
  Aggregate->RemoveDuplicates(nullptr);
  std::vector<TQvxObservableObject*> expected = {F.Item(1), F.Item(2), F.Item(3)};
  // Sorted by identifier here too, since the result follows the identifiers and not the order in
  // which the items were added.
  std::sort(expected.begin(), expected.end(),
            [](TQvxObservableObject* a, TQvxObservableObject* b) { return a->UniqueID() < b->UniqueID(); });
  ASSERT_EQ(Aggregate->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Aggregate->Items(i), expected[static_cast<std::size_t>(i)]);
}

TEST_F(AggregateListTest, SwitchesListCopiesAndLineRemovalInvalidateTheSharedLists) {
  Select({F.Item(1), F.Item(2)});
  // Makes sure there is something to lose, or the zero after switching off would prove nothing.
  ASSERT_GT(Aggregate->GetIntrinsicPropertiesCount(), 0);
  Aggregate->SetProcessRootIntrinsicProperties(false);
  EXPECT_EQ(Aggregate->GetIntrinsicPropertiesCount(), 0);
  Aggregate->SetProcessRootIntrinsicProperties(true);
  EXPECT_GT(Aggregate->GetIntrinsicPropertiesCount(), 0);

  QvxPtr<TAggregateList> copy = TAggregateList::Create(nullptr);
  copy->AssignListData(Aggregate.get());
  EXPECT_EQ(copy->GetName(), "(Item_1 Item_2)");

  // The procedure edits the member list; repeats go afterwards.
  Aggregate->Add(F.Item(1));
  // The list now holds Item_1, Item_2 and Item_1. The procedure removes Item_2, leaving Item_1
  // twice, and dropping the repeat leaves one entry.
  Aggregate->RemoveLineObjects([&](TQvxObservableObject* AItem, TQvxObservableObjectList* AList) {
    if (AItem == F.Item(2)) AList->Remove(AItem);
  });
  ASSERT_EQ(Aggregate->Count(), 1);
  EXPECT_EQ(Aggregate->Items(0), F.Item(1));
  // Nothing has read the shared properties since the removal, so they are still marked as out of
  // date.
  EXPECT_FALSE(Aggregate->AggregateIntrinsicPropertyListValid());
}

struct AggregateGroupsTest : AggregateListTest {
  QvxPtr<TQvxGroup> First;
  QvxPtr<TQvxGroup> Second;
  AggregateGroupsTest() {
    F.Manager.LockRevert();
    First = TQvxGroup::Create(&F.Manager);
    First->SetName("G1");
    First->Add(F.Item(1));
    Second = TQvxGroup::Create(&F.Manager);
    Second->SetName("G2");
    Second->Add(F.Item(2));
    F.Manager.UnlockRevert();
  }
  // Releases the groups by hand so that it happens inside the lock; left to the member
  // destructors, it would come after the unlock. The manager belongs to the base fixture and is
  // still alive here.
  ~AggregateGroupsTest() override {
    F.Manager.LockRevert();
    First.reset();
    Second.reset();
    F.Manager.UnlockRevert();
  }
};

TEST_F(AggregateGroupsTest, GroupsWithTheirOwnContentsStayAndAreExpanded) {
  // The loose items are just the contents of the two groups, so they do not count as a selection
  // of their own.
  Select({First.get(), Second.get(), F.Item(2), F.Item(1)});
  Aggregate->FilterGroups(false);
  // Name and members part ways here: the name speaks of the groups, while the count and the items
  // are their contents.
  EXPECT_EQ(Aggregate->GetName(), "(G1 G2)");
  EXPECT_EQ(Aggregate->GetCaption(), TranslateText("Selection"));
  ASSERT_EQ(Aggregate->Count(), 2);
  // Membership is checked without position, because the order of the expanded contents is not part
  // of the rule.
  EXPECT_NE(Aggregate->IndexOf(F.Item(1)), -1);
  EXPECT_NE(Aggregate->IndexOf(F.Item(2)), -1);
  EXPECT_NE(Shared("Depth"), nullptr) << "the contents' shared properties";
  // Groups alone are expanded too; a later Add ends the expansion.
  Select({First.get()});
  Aggregate->FilterGroups(false);
  EXPECT_EQ(Aggregate->GetName(), "(G1)");
  EXPECT_EQ(Aggregate->GetCaption(), "G1");
  EXPECT_EQ(Aggregate->Items(0), F.Item(1));
  // The new item joins the expanded contents, Item_1, and from then on the name is made of the
  // items and no longer of G1.
  Aggregate->Add(F.Item(2));
  EXPECT_EQ(Aggregate->GetName(), "(Item_1 Item_2)");
}

TEST_F(AggregateGroupsTest, OtherLooseObjectsWinUnlessGroupsPrevail) {
  Select({First.get(), Second.get(), F.Item(3)});
  // Item_3 is in neither group. With false, such a loose object drives both groups out of the
  // list.
  Aggregate->FilterGroups(false);
  ASSERT_EQ(Aggregate->Count(), 1);
  EXPECT_EQ(Aggregate->Items(0), F.Item(3));
  EXPECT_EQ(Aggregate->GetName(), "(Item_3)");

  // The members have to be selected again, as the filter before removed the groups from the list
  // itself.
  Select({First.get(), Second.get(), F.Item(3)});
  Aggregate->FilterGroups(true);
  ASSERT_EQ(Aggregate->Count(), 2);
  // With true the groups stay as entries of their own and are not expanded into their contents.
  EXPECT_EQ(Aggregate->Items(0), First.get());
  EXPECT_EQ(Aggregate->Items(1), Second.get());
}

TEST_F(AggregateListTest, TheIntegrityCheckNamesTheFaultyMember) {
  QvxPtr<TShownMember> shown = CreateOutsideUndo<TShownMember>(F.Manager);
  shown->Shown = "@@";
  Select({F.Item(1), shown.get()});
  try {
    // Asks for the rebuild directly, so the exception comes from here and its text can be
    // compared.
    Aggregate->RefreshList(false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Caption \"@@\" in list");
  }
  // The two lookups treat a miss differently: a null feature raises an exception, while an object
  // that is no aggregate gives null.
  EXPECT_THROW(TAggregateList::InstanceFromUserFeature(nullptr), Exception);
  EXPECT_EQ(TAggregateList::InstanceFromAnyObject(Aggregate.get()), Aggregate.get());
  EXPECT_EQ(TAggregateList::InstanceFromAnyObject(F.Item(1)), nullptr);
}

}  // namespace aggregate_list_test
}  // namespace qvx

namespace qvx {
namespace aggregate_list_test {

// The program's start registers the staged features' provider: an aggregate
// of staged features in a phase shares the properties they have there.
TEST(AggregateStagedProvider, StagedFeaturesSupplyTheirPropertiesOfThePhase) {
  test::ExplorerModel m;
  const TStagedIPProviderRec provider = TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(m.Staged);
  ASSERT_TRUE(provider.IPCountGetter && provider.IPGetter);
  const int count = provider.IPCountGetter(m.Staged, m.Phase1, {});
  EXPECT_EQ(count, m.Staged->GetStagedIntrinsicPropertyCount(m.Phase1, {}));
  // A count of zero would let the loop below pass without comparing anything.
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(provider.IPGetter(m.Staged, m.Phase1, {}, i), m.Staged->GetStagedIntrinsicProperty_Read(i, m.Phase1, {}));
  // Only the exact class is served: a plain object has none.
  EXPECT_FALSE(TAggregateListIPProvidersRegistry::GetStagedIPProviderFor(m.Soil[0]).IPCountGetter);

  QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
  // The phase is set before the feature is added, as the properties a staged feature supplies are
  // those of a phase.
  aggregate->SetCurrentPhase(m.Phase1);
  aggregate->Add(m.Staged);
  EXPECT_NE(aggregate->GetIntrinsicPropertyByName("Thickness"), nullptr);
  aggregate->Clear();
}

}  // namespace aggregate_list_test
}  // namespace qvx
