/*
 * Pins down how properties, their declarations and their access strategies behave. The fixture
 * tests write to the properties of one owner and look at three results: the stored value, the
 * manager's undo steps, and the notifications that reach the observer through the owner. The tests
 * of declaration lists and registries need no owner, and use small declaration classes with
 * unsuitable type names to provoke refusals. The strategy tests use three small strategy classes.
 * The default strategy is shared by the whole process, so the test that changes it puts it back
 * through a guard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace intrinsic_property_test {

using observable_test::NotificationCounter;
using observable_test::TTestObservable;

struct IntrinsicPropertyTest : ::testing::Test {
  TUniqueIDRegister ids;
  // The manager keeps the address of ids, so ids must be declared before it and outlive it.
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;
  QvxPtr<TTestObservable> o;

  void SetUp() override {
    o = test::CreateOutsideUndo<TTestObservable>(manager, "Plate");
    o->AttachObserver(&counter.Observer);
  }
  void TearDown() override {
    // Detaching comes first, while the fixture still holds its reference to o.
    o->DetachObserver(&counter.Observer);
    o.reset();
  }
};

// ---------------------------------------------------------------------------
// Property base

TEST_F(IntrinsicPropertyTest, ConfigurationComesFromTheDeclarationAndCreationDoesNotNotify) {
  EXPECT_EQ(counter.Count(), 0);  // Count started at 1 (its lower limit) silently
  TQvxIntrinsicProperty* locked = o->GetIntrinsicPropertyByName("Locked");
  EXPECT_TRUE(locked->ReadOnly());
  EXPECT_FALSE(locked->IsPublished());
  EXPECT_TRUE(locked->GetConfiguration().Contains(ipkReadOnly));
  EXPECT_TRUE(locked->GetConfiguration().Contains(ipkNotPublished));
  EXPECT_EQ(locked->Caption(), "Locked");  // no declared caption: the name
  EXPECT_EQ(o->Depth()->Caption(), "Depth of cut");
  EXPECT_EQ(o->Depth()->OwnerName(), "Plate");
  EXPECT_EQ(o->Depth()->ObjectManager(), &manager);
  // A property is registered under its own unique ID, in the register that was given to the
  // manager.
  EXPECT_EQ(ids.Get(o->Depth()->UniqueID()), o->Depth());
  EXPECT_FALSE(o->Depth()->Initialized());
  EXPECT_EQ(o->Depth()->ClassType().GetObjectTypeName(), "Number");
  EXPECT_EQ(TQvxIntrinsicProperty::StaticClassType().GetObjectTypeName(), "Property");
}

TEST_F(IntrinsicPropertyTest, PropertyUpdateBracketsReachTheOwnerOnceOrNotAtAll) {
  TIPInteger* count = o->Count();
  // Both writes fall inside the bracket, so the owner hears nothing until the end and then once,
  // not twice.
  count->BeginUpdate();
  count->SetValue(5);
  count->SetValue(6);
  EXPECT_EQ(counter.Count(), 0);
  count->EndUpdate();
  EXPECT_EQ(counter.Count(), 1);
  count->BeginUpdate();
  count->SetValue(7);
  // This end drops the pending notification for good. The value 7 stays, so an observer is not
  // told of it.
  count->EndUpdateNoNotification();
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(count->Value(), 7);
}

TEST_F(IntrinsicPropertyTest, ListLookupUsesTheIndexAndFallsBackToCleanNames) {
  TQvxIntrinsicPropertyList* list = o->GetIntrinsicPropertyList();
  EXPECT_EQ(list->GetByName("COUNT"), o->Count());
  EXPECT_EQ(list->GetByName("  count "), o->Count());  // not in the index; found by clean name
  EXPECT_EQ(list->GetByName("nothing"), nullptr);
  // A list whose positions disagree with the declarations falls back as well.
  TQvxIntrinsicPropertyList shuffled(false);
  // The lookup handler comes from o's list and reports positions in o's declarations. They need
  // not fit this list, where Flag is at 0 and Count at 1, so a hit has to be checked before it is
  // used.
  shuffled.OnGetIndexAndDeclarationByName = list->OnGetIndexAndDeclarationByName;
  shuffled.Add(o->Flag());
  shuffled.Add(o->Count());
  EXPECT_EQ(shuffled.GetByName("Count"), o->Count());
  // Removal ignores case too and gives the position the property had, here 0.
  EXPECT_EQ(shuffled.RemoveByName("flag"), 0);
  EXPECT_EQ(shuffled.Count(), 1);
}

TEST_F(IntrinsicPropertyTest, ReadOnlyFollowsTheOwnersModificationRights) {
  TIPInteger* count = o->Count();
  EXPECT_FALSE(count->ReadOnly());
  count->SetReadOnly(true);
  EXPECT_TRUE(count->ReadOnly());
  EXPECT_TRUE(count->ReadOnly_Internal());
  // One call undoes the read-only mark set above and publishes the property.
  count->SetPublishedAndEditable(true);
  EXPECT_FALSE(count->ReadOnly());
  EXPECT_TRUE(count->IsPublished());
  auto plain = TQvxIntrinsicProperty::Create(nullptr);
  try {
    static_cast<void>(plain->HasSameValueAs(count));
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The two blanks in the message surround the name, which is empty for a property made without
    // a declaration.
    EXPECT_STREQ(e.what(), "Intrinsic property  must implement HasSameValueAs");
  }
}

TEST_F(IntrinsicPropertyTest, AssignCopiesConfigurationAndValueAsOneUndoStep) {
  // The source has no manager, so the undo steps of this test come from o alone.
  auto other = TTestObservable::Create(nullptr);
  other->Count()->SetValue(42);
  other->Count()->SetReadOnly(true);
  other->Count()->SetCaption("Number of parts");
  o->Count()->Assign(other->Count());
  EXPECT_EQ(o->Count()->Value(), 42);
  EXPECT_TRUE(o->Count()->ReadOnly_Internal());
  EXPECT_EQ(o->Count()->Caption(), "Number of parts");
  // A single undo has to bring back all three things the assignment changed: the value from 42 to
  // 1, the read-only mark and the caption.
  manager.Undo();
  EXPECT_EQ(o->Count()->Value(), 1);
  EXPECT_FALSE(o->Count()->ReadOnly_Internal());
  // The declared caption is read from a new object, because the property under test has had its
  // own overridden.
  const std::string declared = TTestObservable::Create(nullptr)->Count()->Caption();
  EXPECT_EQ(o->Count()->Caption(), declared) << "undo brings the declared caption back";
  o->Count()->SetCaption("Parts");
  EXPECT_EQ(o->Count()->PropertyCaption(), "Parts");
  o->Count()->SetCaption(declared);
  EXPECT_EQ(o->Count()->PropertyCaption(), declared);
}

// ---------------------------------------------------------------------------
// Scalar kinds

TEST_F(IntrinsicPropertyTest, IntegerLimitsClampUnlessBothZeroOrInverted) {
  struct Case {
    std::int32_t Min, Max, Written, Stored;
  };
  // The limits 0 and 0 mean no limits, so -500 stays. Inverted limits such as 10 and 5 are ignored
  // as well. With 1 and 100, 500 becomes 100 and -3 becomes 1.
  for (const Case& c : {Case{0, 0, -500, -500}, Case{10, 5, 500, 500}, Case{1, 100, 500, 100}, Case{1, 100, -3, 1},
                        Case{1, 100, 50, 50}}) {
    EXPECT_EQ(TIPInteger::GetValueWithLimits(c.Written, c.Min, c.Max), c.Stored) << c.Min << ".." << c.Max;
  }
  TIPIntegerDeclaration declaration("Start", {}, 5, 10, "");
  auto owner = TTestObservable::Create(nullptr);
  // release() passes ownership on to the pointer of the narrower type. The owner is declared
  // before the property, so it is destroyed after it.
  QvxPtr<TIPInteger> property(static_cast<TIPInteger*>(declaration.CreateInstanceOfProperty(owner.get()).release()));
  // The range is 5 to 10, so a new property starts at its lower limit and not at 0.
  EXPECT_EQ(property->Value(), 5);
}

TEST_F(IntrinsicPropertyTest, AClampedIntegerWriteIsAnUndoStepNamedAfterTheStoredValue) {
  o->Count()->SetValue(500);
  EXPECT_EQ(o->Count()->Value(), 100);
  EXPECT_TRUE(o->Count()->Initialized());
  // An ASSERT, because the next line reads the newest step and needs one to exist.
  ASSERT_GE(manager.UndoCount(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Plate.Count to \"100\"");
  EXPECT_EQ(counter.Count(), 1);
  const int steps = manager.UndoCount();
  // The first write was clamped to 100, so this one finds the same number stored.
  o->Count()->SetValue(100);  // unchanged: no step, no notification
  EXPECT_EQ(manager.UndoCount(), steps);
  EXPECT_EQ(counter.Count(), 1);
  manager.Undo();
  EXPECT_EQ(o->Count()->Value(), 1);
  o->Property<TIPInteger>("Free")->SetValue(-12);
  EXPECT_EQ(manager.GetUndoName(0), "Set Plate.Free to \"-12\"");
}

TEST_F(IntrinsicPropertyTest, DoubleWritesCompareExactlyWithSignedZeroAndNaN) {
  TIPDouble* depth = o->Depth();
  depth->SetValue(2.5);
  // Depth has an upper limit of 1, which turns 2.5 into 1. Writing 1.0 afterwards is therefore no
  // change.
  EXPECT_EQ(depth->Value(), 1.0);
  EXPECT_EQ(counter.Count(), 1);
  depth->SetValue(1.0);
  EXPECT_EQ(counter.Count(), 1);

  // This is the same property as depth under a second variable, so the earlier writes and the
  // count carry over.
  TIPDouble* free = o->Property<TIPDouble>("Depth");
  free->SetValue(0.0);
  const int before = counter.Count();
  free->SetValue(-0.0);
  // 0.0 and -0.0 are equal under ==, yet the write counts as a change and the sign is kept. A
  // plain == in the setter would lose it.
  EXPECT_EQ(counter.Count(), before + 1);
  EXPECT_TRUE(std::signbit(free->Value()));

  auto other = TTestObservable::Create(nullptr);
  EXPECT_TRUE(free->HasSameValueAs(other->Depth()));  // -0.0 and 0.0
  other->Depth()->SetValue(1e-12);
  // Comparing two properties allows a small tolerance, unlike a write: against -0.0, 1e-12 still
  // counts as the same and 1e-11 no longer does.
  EXPECT_TRUE(free->HasSameValueAs(other->Depth()));
  other->Depth()->SetValue(1e-11);
  EXPECT_FALSE(free->HasSameValueAs(other->Depth()));

  // NaN passes the limits and always counts as a change.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  free->SetValue(nan);
  // Every ordered comparison with NaN is false, so neither limit takes hold of it.
  EXPECT_TRUE(std::isnan(free->Value()));
  const int afterNaN = counter.Count();
  free->SetValue(nan);
  EXPECT_EQ(counter.Count(), afterNaN + 1);
}

TEST_F(IntrinsicPropertyTest, DoubleCompareValuesIsZeroForNearlyEqualAndSignedOppositeToIntegers) {
  TIPDouble* depth = o->Depth();
  // In double arithmetic 1.0 + 1e-16 rounds back to 1.0, as the next larger double is about
  // 2.2e-16 away. The 1e-31 case below has two different numbers that still count as equal.
  EXPECT_EQ(depth->CompareValues(TVarRec(1.0), TVarRec(1.0 + 1e-16)), 0);
  // The sign is reversed: the result is 1 when the first number is the smaller. Integers give a
  // negative result for the same order, so code that sorts by this must know the kind.
  EXPECT_EQ(depth->CompareValues(TVarRec(1.0), TVarRec(2.0)), 1);
  EXPECT_EQ(depth->CompareValues(TVarRec(2.0), TVarRec(1.0)), -1);
  EXPECT_EQ(depth->CompareValues(TVarRec(0.0), TVarRec(1e-31)), 0);
  // A result of 0 does not prove equality. It also comes back when one of the records is not a
  // floating-point one, here for 1 against 2.0.
  EXPECT_EQ(depth->CompareValues(TVarRec(1), TVarRec(2.0)), 0);
  EXPECT_LT(o->Count()->CompareValues(TVarRec(1), TVarRec(2)), 0);
}

TEST_F(IntrinsicPropertyTest, SaveAndLoadTakeOnlyTheirOwnKindOfRecord) {
  TVarRec value;
  EXPECT_TRUE(o->Depth()->SaveValue(value));
  EXPECT_EQ(value.VType(), TVarRecKind::vkExtended);
  // A scalar property answers false to a record of another kind and keeps its value. There is no
  // conversion, not even from the integer 1 to a double or a Boolean.
  EXPECT_FALSE(o->Depth()->LoadValue(TVarRec(1)));
  EXPECT_EQ(o->Depth()->Value(), 0.0);
  EXPECT_TRUE(o->Depth()->LoadValue(TVarRec(0.75)));
  EXPECT_EQ(o->Depth()->Value(), 0.75);
  EXPECT_EQ(o->Depth()->CompareValue(TVarRec(0.75)), 0);
  EXPECT_FALSE(o->Count()->LoadValue(TVarRec(2.0)));
  EXPECT_TRUE(o->Count()->LoadValue(TVarRec(2)));
  EXPECT_FALSE(o->Flag()->LoadValue(TVarRec(1)));
  EXPECT_TRUE(o->Flag()->LoadValue(TVarRec(true)));
  EXPECT_TRUE(o->Flag()->Value());
  // The base saves -1 and refuses.
  auto plain = TQvxIntrinsicProperty::Create(nullptr);
  // The record is overwritten with -1 although the call reports failure, so only the result tells
  // whether the record is of use.
  EXPECT_FALSE(plain->SaveValue(value));
  EXPECT_EQ(value.VInteger(), -1);
  EXPECT_FALSE(plain->LoadValue(TVarRec(1)));
}

TEST_F(IntrinsicPropertyTest, DisabledBooleanValuesReadFixedAndIgnoreWrites) {
  TIPBoolean* flag = o->Flag();
  flag->SetValue(true);
  const int before = counter.Count();
  flag->SetTrueDisabled(true);
  // True was stored, but with true disabled the property reads false. Disabling itself sends no
  // notification.
  EXPECT_FALSE(flag->Value());
  EXPECT_FALSE(flag->AlternativesArePossible());
  flag->SetValue(true);
  EXPECT_EQ(counter.Count(), before);
  flag->SetFalseDisabled(true);
  // With both values disabled the property reads false.
  EXPECT_FALSE(flag->Value());
  flag->SetValue(false);
  flag->SetValue(true);
  EXPECT_EQ(counter.Count(), before);
  flag->SetTrueDisabled(false);
  // False is still disabled at this point, so true is the one value left and is what the property
  // reads.
  EXPECT_TRUE(flag->Value());
  // The newest step is still the first write of the test: the writes ignored in between have
  // recorded none.
  EXPECT_EQ(manager.GetUndoName(0), "Set Plate.Flag to \"True\"");
}

TEST_F(IntrinsicPropertyTest, ColoursConvertBetweenTheStoredAndTheWebLayout) {
  EXPECT_EQ(TIPColor::RGBToColor(255, 0, 0), 255);
  auto* tint = o->Property<TIPColor>("Tint");
  ASSERT_NE(tint, nullptr);
  tint->SetRGB(255, 0, 0);
  EXPECT_EQ(tint->Value(), 255);
  // Red sits in the lowest byte of the stored value, giving 255, and in the highest byte of the
  // web layout, giving 0xFF0000.
  EXPECT_EQ(tint->AsRGBCodedInteger(), 0xFF0000);
  EXPECT_EQ(tint->AsBGRCodedInteger(), 255);
  // Three different bytes, so that an exchange of any two channels would show in the values read
  // back.
  tint->SetRGB(0x12, 0x34, 0x56);
  std::int32_t r = 0, g = 0, b = 0;
  tint->GetRGB(r, g, b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
  EXPECT_EQ(tint->ClassType().GetObjectTypeName(), "Colour");
}

TEST(ScalarDeclarationsTest, AccurateDigitsLimitsAndIdentity) {
  struct Case {
    std::int32_t Declared, Effective;
  };
  // Four digits are the minimum in effect: -1 and 2 both give 4, while 6 stays 6.
  for (const Case& c : {Case{-1, 4}, Case{2, 4}, Case{4, 4}, Case{6, 6}})
    EXPECT_EQ(TIPDoubleDeclaration("D", {}, 0.0, 0.0, "", c.Declared).NrAccurateDigits(), c.Effective);
  EXPECT_EQ(TIPDouble::GetValueWithLimits(2.5, -1.0, 1.0), 1.0);
  EXPECT_EQ(TIPDouble::GetValueWithLimits(2.5, 1.0, -1.0), 2.5);
  EXPECT_TRUE(std::isnan(TIPDouble::GetValueWithLimits(std::nan(""), -1.0, 1.0)));

  TIPDoubleDeclaration a("A", {}, -1.0, 1.0, "c", 6);
  TIPDoubleDeclaration b("B", {}, -1.0, 1.0, "c", 6);
  TIPDoubleDeclaration c("C", {}, -1.0, 2.0, "c", 6);
  // The names A and B differ and do not count. The third declaration differs in its maximum, 2
  // instead of 1, and that does.
  EXPECT_TRUE(a.IsIdentical(&b));
  EXPECT_FALSE(a.IsIdentical(&c));
  TIPDoubleDeclaration nanLimits("N", {}, std::nan(""), 1.0, "c", 6);
  // NaN is unequal to itself, so a declaration with a NaN limit is not even identical to itself.
  EXPECT_FALSE(nanLimits.IsIdentical(&nanLimits));
  // The duplicate takes class and limits from c and its name from the argument. Its clean name is
  // in lower case.
  auto copy = c.CreateDuplicate("Copy", "other");
  EXPECT_EQ(copy->ClassName(), "TIPDoubleDeclaration");
  EXPECT_EQ(static_cast<TIPDoubleDeclaration*>(copy.get())->Max(), 2.0);
  EXPECT_EQ(copy->CleanName(), "copy");
  TIPIntegerDeclaration integer("I", {}, 1, 2, "");
  try {
    integer.Assign(&a);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot assign from a TIPDoubleDeclaration to a TIPIntegerDeclaration");
  }
  // The registry ignores case. Declaration classes and property classes have separate registries,
  // each asked here for its own type name.
  EXPECT_EQ(TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("declarationDOUBLE"),
            &TIPDoubleDeclaration::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("number"), &TIPDouble::StaticClassType());
}

// ---------------------------------------------------------------------------
// Declaration lists

TEST(DeclarationListTest, DuplicateCleanNamesAreRefusedAfterTheyWereAdded) {
  // Case and outer blanks do not make a name different: all three have the same clean name as
  // "Depth".
  for (const char* second : {"depth", " Depth ", "DEPTH"}) {
    TQvxIntrinsicPropertyDeclarationList list;
    list.Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    try {
      list.Add(second, &TIPDouble::StaticClassType(), {}, "");
      FAIL() << second;
    } catch (const EIntrinsicPropertyDeclarationError& e) {
      EXPECT_STREQ(e.what(), "Cannot declare the same property twice: Depth");
    }
    // The count is 2 although the call threw, since the check runs after the declaration has been
    // added.
    EXPECT_EQ(list.Count(), 2);
    // The pair stays in the list: every later addition is refused.
    EXPECT_THROW(list.Add("Width", &TIPDouble::StaticClassType(), {}, ""), EIntrinsicPropertyDeclarationError);
  }
}

TEST(DeclarationListTest, AListWithAPairKeepsRefusingAndTheFirstOfThePairIsNamed) {
  TQvxIntrinsicPropertyDeclarationList list;
  for (const char* name : {"A", "B", "C"}) list.Add(name, &TIPDouble::StaticClassType(), {}, "");
  // Gives the error text of a refused addition, or "(taken)" for an accepted one, so that each
  // step below is a plain comparison.
  auto add = [&](const char* AName) {
    try {
      list.Add(AName, &TIPDouble::StaticClassType(), {}, "");
    } catch (const EIntrinsicPropertyDeclarationError& e) {
      return std::string(e.what());
    }
    return std::string("(taken)");
  };
  EXPECT_EQ(add("D"), "(taken)");
  EXPECT_EQ(add("b"), "Cannot declare the same property twice: B");
  // E clashes with nothing. It is refused because the pair B and b is still in the list, and the
  // error names the first of them again.
  EXPECT_EQ(add("E"), "Cannot declare the same property twice: B");
  // A, B, C, D, b and E: the refused ones are counted too.
  EXPECT_EQ(list.Count(), 6);
  // Another list is not affected.
  TQvxIntrinsicPropertyDeclarationList other;
  other.Add("B", &TIPDouble::StaticClassType(), {}, "");
  EXPECT_NO_THROW(other.Add("C", &TIPDouble::StaticClassType(), {}, ""));
}

TEST(DeclarationListTest, TheNameIndexIgnoresCaseAndFollowsChanges) {
  TQvxIntrinsicPropertyDeclarationList list;
  // Every state of every list has a stamp of its own.
  std::vector<std::uint64_t> stamps{list.Stamp(), TQvxIntrinsicPropertyDeclarationList().Stamp()};
  // Each call also records the current stamp, so a later one is compared with all earlier states
  // and not just the last. Calling it twice without a change gives false the second time.
  const auto stampChanged = [&] {
    const bool fresh = std::find(stamps.begin(), stamps.end(), list.Stamp()) == stamps.end();
    stamps.push_back(list.Stamp());
    return fresh;
  };
  list.Add("Name", &TIPText::StaticClassType(), {}, "");
  EXPECT_TRUE(stampChanged());
  EXPECT_EQ(list.GetIndexOfDeclarationFor("NAME"), 0);
  EXPECT_EQ(list.GetIndexOfDeclarationFor(" Name"), -1);  // the index does not trim
  EXPECT_EQ(list.GetIndexOfDeclarationFor("Depth"), -1);
  list.Add("Depth", &TIPDouble::StaticClassType(), {}, "");
  EXPECT_EQ(list.GetIndexOfDeclarationFor("depth"), 1);
  list.Insert(0, std::make_unique<TQvxIntrinsicPropertyDeclaration>("First", &TIPText::StaticClassType(),
                                                                    TQvxIntrinsicPropertyConfig{}, ""));
  EXPECT_TRUE(stampChanged());
  // The insertion at the front moved Depth from 1 to 2, so positions found before a change must
  // not be kept.
  EXPECT_EQ(list.GetIndexOfDeclarationFor("depth"), 2);
  EXPECT_FALSE(stampChanged()) << "a lookup changes nothing";
  EXPECT_EQ(list.Remove(std::string("Unknown")), -1);
  EXPECT_EQ(list.Count(), 3);
  // Remove gives the position the declaration had, or -1 for an unknown name. With Name gone from
  // 1, Depth moves back from 2 to 1.
  EXPECT_EQ(list.Remove(std::string("NAME")), 1);
  EXPECT_TRUE(stampChanged());
  EXPECT_EQ(list.GetIndexOfDeclarationFor("depth"), 1);
  EXPECT_FALSE(list.HasDeclarationFor("Name"));
  // Two declarations are left, so 3 is out of range and raises an error instead of giving null.
  EXPECT_THROW(list.GetItem(3), EListError);

  // The enumerator starts before the first item, so MoveNext comes before Current. After the end
  // it keeps answering false.
  auto enumerator = list.Enumerate();
  std::vector<std::string> names;
  while (enumerator->MoveNext()) names.push_back(enumerator->Current()->OriginalName());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Depth"}));
  EXPECT_FALSE(enumerator->MoveNext());
  TQvxIntrinsicPropertyDeclaration* found = nullptr;
  // The enumerator offers the same lookup as the list: it returns the position and hands the
  // declaration out through the second argument.
  EXPECT_EQ(enumerator->OnGetIndexAndDeclarationByName("DEPTH", found), 1);
  EXPECT_EQ(found, list.GetItem(1));
}

TEST(DeclarationListTest, DeclarationsCompareWithoutTheirNames) {
  TQvxIntrinsicPropertyDeclaration a("A", &TIPText::StaticClassType(), {ipkAdvanced}, "Caption");
  TQvxIntrinsicPropertyDeclaration b("B", &TIPText::StaticClassType(), {ipkAdvanced}, "Caption");
  EXPECT_TRUE(a.IsIdentical(&b));
  // Publication is part of the configuration and so of the identity. Clearing it here shows up as
  // the not-published mark.
  b.SetIsPublished(false);
  EXPECT_FALSE(a.IsIdentical(&b));
  EXPECT_TRUE(b.GetNotPublished());
  EXPECT_EQ(TQvxIntrinsicPropertyDeclaration::StaticClassType().GetObjectTypeName(), "QvxIntrinsicPropertyDeclaration");
}

// Its type name is the one TIPIntegerDeclaration is registered under, in lower case, so
// registering it must fail.
class TIPClashDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPClashDeclaration, TQvxIntrinsicPropertyDeclaration)
public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) { return "declarationinteger"; }
};
// Its type name starts with a digit, which the registry does not accept.
class TIPBadDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPBadDeclaration, TQvxIntrinsicPropertyDeclaration)
public:
  static std::string GetObjectTypeName(const TQvxIntrinsicPropertyDeclarationClass&) { return "1bad"; }
};

TEST(DeclarationClassRegistryTest, NamesMustBeValidAndUnique) {
  try {
    // The class is registered by hand here. The error names the class that holds the name as well
    // as the one refused.
    TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPClashDeclaration::StaticClassType());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot register two classes by the name declarationinteger. Already registered: "
                 "TIPIntegerDeclaration, new request to register: TIPClashDeclaration");
  }
  try {
    TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPBadDeclaration::StaticClassType());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid registration name \"1bad\" for class TIPBadDeclaration");
  }
  // A refused class leaves no entry behind under its name.
  EXPECT_EQ(TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("1bad"), nullptr);
}

// ---------------------------------------------------------------------------
// Access strategies

class TTestStrategyBase : public TAccessStrategyIP_Virtual {
  QVX_ACCESS_STRATEGY(TTestStrategyBase, TAccessStrategyIP_Virtual)
public:
  bool GetIsValidForReading(TObject*) const override { return true; }
  bool GetIsValidForWriting(TObject*) const override { return true; }
  bool GetChildrenArePublished(TObject*) const override { return true; }
  std::string GetAsCommandParam(TObject*) const override { return "base"; }
};

// Adds nothing but one more level of inheritance, which is what the choice of the default strategy
// depends on.
class TTestStrategyDefault : public TTestStrategyBase {
  QVX_ACCESS_STRATEGY(TTestStrategyDefault, TTestStrategyBase)
};

// Refuses writing and nothing else. It is as deep as TTestStrategyDefault, which the test for
// equal depth relies on.
class TTestStrategyRefusing : public TTestStrategyBase {
  QVX_ACCESS_STRATEGY(TTestStrategyRefusing, TTestStrategyBase)
public:
  bool GetIsValidForWriting(TObject*) const override { return false; }
};

// Keeps the process-wide default strategy as it was.
struct DefaultStrategyGuard {
  // The member initializer runs before the constructor body, so the old default is saved before it
  // is cleared.
  TAccessStrategyIPClass Saved = GetDefaultAccessStrategy();
  DefaultStrategyGuard() { ClearDefaultAccessStrategy(); }
  // The restore is forced, because an unforced registration would lose against a deeper strategy
  // left by the test.
  ~DefaultStrategyGuard() { RegisterDefaultAccessStrategy(Saved, true); }
};

TEST_F(IntrinsicPropertyTest, AllowEditCombinesReadOnlyAndTheStrategy) {
  TIPInteger* count = o->Count();
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetAccessStrategyClass(&TTestStrategyRefusing::StaticClassType());
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetAccessStrategyClass(&TTestStrategyBase::StaticClassType());
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));
  // Either side can refuse: the strategy in place now permits writing, but the read-only mark
  // alone is enough.
  count->SetReadOnly(true);
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  // Null and an object that is not a property both give false, so a caller needs no check of its
  // own.
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(nullptr));
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(o.get()));
  // Configuration copies carry the strategy.
  o->Depth()->AssignConfigurationFrom(count);
  EXPECT_EQ(o->Depth()->AccessStrategyClass(), &TTestStrategyBase::StaticClassType());
  // The virtual base has no answer of its own and raises an error, so it cannot serve as a
  // strategy for writing by itself.
  EXPECT_THROW(TAccessStrategyIP_Virtual::StaticClassType().GetIsValidForWriting(count), EAbstractError);
  EXPECT_FALSE(TAccessStrategyIP_Virtual::StaticClassType().IsInStagedMode());
}

// The strategy and an overridden caption share one word of the property: each
// keeps its value whatever happens to the other, in every order, and through a
// saved and restored configuration.
TEST_F(IntrinsicPropertyTest, TheStrategyAndAnOverriddenCaptionKeepEachOther) {
  TIPInteger* count = o->Count();
  TQvxIntrinsicPropertyDeclaration* declaration = count->Declaration();
  ASSERT_NE(declaration, nullptr);
  // Taken before the caption is overridden, as it is needed later to return to the declared one.
  const std::string declared = count->Caption();
  const TAccessStrategyIP_Virtual* refusing = &TTestStrategyRefusing::StaticClassType();
  const TAccessStrategyIP_Virtual* base = &TTestStrategyBase::StaticClassType();
  count->SetAccessStrategyClass(refusing);
  count->SetCaption("Parts");
  EXPECT_EQ(count->AccessStrategyClass(), refusing);
  count->SetAccessStrategyClass(base);
  EXPECT_EQ(count->PropertyCaption(), "Parts");
  EXPECT_EQ(count->AccessStrategyClass(), base);
  // Setting the caption to its own current text must not lose it on the way.
  count->SetCaption(count->PropertyCaption());
  EXPECT_EQ(count->PropertyCaption(), "Parts");

  TQvxIntrinsicProperty::TConfiguration saved;
  count->SaveConfiguration(saved);
  // An ASSERT, because the next line dereferences the caption, which is empty when none was
  // overridden.
  ASSERT_TRUE(saved.Caption);
  EXPECT_EQ(*saved.Caption, "Parts");
  EXPECT_EQ(saved.AccessStrategyClass, base);

  // Setting the declared text again ends the override, and the strategy must survive that as well.
  count->SetCaption(declared);
  EXPECT_EQ(count->PropertyCaption(), declared);
  EXPECT_EQ(count->AccessStrategyClass(), base);
  // Both are cleared now, the caption above and the strategy here, so the restore has to bring
  // back each of them.
  count->SetAccessStrategyClass(nullptr);
  count->RestoreConfiguration(saved);
  EXPECT_EQ(count->PropertyCaption(), "Parts");
  EXPECT_EQ(count->AccessStrategyClass(), base);

  // A configuration without a caption of its own gives the declared one back.
  TQvxIntrinsicProperty::TConfiguration plain;
  plain.AccessStrategyClass = refusing;
  count->RestoreConfiguration(plain);
  EXPECT_EQ(count->PropertyCaption(), declared);
  EXPECT_EQ(count->AccessStrategyClass(), refusing);
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  // The declaration shares the word too: it stays through all of that.
  EXPECT_EQ(count->Declaration(), declaration);
  EXPECT_EQ(count->GetName(), "Count");
}

// A property keeps no manager of its own: it is always its owner's, also after
// the owner moves to another manager or the property is moved by itself, and a
// property made without owner has none.
TEST_F(IntrinsicPropertyTest, APropertysManagerIsItsOwnersThroughMigration) {
  TUniqueIDRegister otherIds;
  TQvxObjectManager other{&otherIds};
  TIPInteger* count = o->Count();
  o->MigrateToOtherManager(&other, true);
  EXPECT_EQ(o->ObjectManager(), &other);
  EXPECT_EQ(count->ObjectManager(), &other);
  EXPECT_EQ(count->Owner(), o.get());
  // Moving the property by itself has no effect on its manager: it still answers with that of its
  // owner.
  count->MigrateToOtherManager(&manager, true);
  EXPECT_EQ(count->ObjectManager(), &other);
  EXPECT_EQ(count->Owner(), o.get());
  count->SetValue(5);
  EXPECT_EQ(counter.Count(), 1) << "the owner still hears of changes";
  // The owner has to return before the test ends, because the local manager is destroyed there
  // while the fixture still holds o until TearDown.
  o->MigrateToOtherManager(&manager, true);
  EXPECT_EQ(count->ObjectManager(), &manager);

  QvxPtr<TQvxObject> alone = TIPInteger::StaticClassType().Create(&manager);
  auto* lone = static_cast<TIPInteger*>(alone.get());
  EXPECT_EQ(lone->Owner(), nullptr);
  // The manager passed to Create is not remembered. Without an owner the answer is null, and the
  // property still takes and keeps a value.
  EXPECT_EQ(lone->ObjectManager(), nullptr);
  lone->SetValue(3);
  EXPECT_EQ(lone->GetValue(), 3);
}

// Every strategy class gets a number of its own that leads back to it.
TEST(AccessStrategyTest, NumbersLeadBackToTheirStrategies) {
  const TAccessStrategyIP_Virtual* strategies[] = {&TTestStrategyBase::StaticClassType(),
                                                   &TTestStrategyDefault::StaticClassType(),
                                                   &TTestStrategyRefusing::StaticClassType()};
  for (const TAccessStrategyIP_Virtual* strategy : strategies) {
    const std::uint16_t number = strategy->Number();
    // Zero stands for no strategy and leads back to null, so no class may get it. A second request
    // must give the same number.
    ASSERT_NE(number, 0);
    EXPECT_EQ(strategy->Number(), number);
    EXPECT_EQ(TAccessStrategyIP_Virtual::ByNumber(number), strategy);
  }
  EXPECT_NE(strategies[0]->Number(), strategies[1]->Number());
  EXPECT_EQ(TAccessStrategyIP_Virtual::ByNumber(0), nullptr);
}

// Update brackets nest up to a fixed depth; one more is refused with an error
// and leaves the count as it was, so that the matching ends still balance.
TEST_F(IntrinsicPropertyTest, UpdateBracketsBeyondTheirDepthAreRefusedAndTheRestStillBalance) {
  TIPInteger* count = o->Count();
  for (int i = 0; i < TQvxIntrinsicProperty::kMaxLockLevel; ++i) count->BeginUpdate();
  EXPECT_EQ(count->LockLevel(), TQvxIntrinsicProperty::kMaxLockLevel);
  EXPECT_THROW(count->BeginUpdate(), EQvxException);
  // The refused call must not raise the level. Otherwise the loop of ends below would stop at 1
  // and the held change would never reach the owner.
  EXPECT_EQ(count->LockLevel(), TQvxIntrinsicProperty::kMaxLockLevel);
  count->SetValue(7);
  for (int i = 0; i < TQvxIntrinsicProperty::kMaxLockLevel; ++i) count->EndUpdate();
  EXPECT_EQ(count->LockLevel(), 0);
  EXPECT_EQ(counter.Count(), 1) << "the held change reaches the owner once, at the outermost end";

  // The owner counts its own brackets against a limit of its own, and holds back the change of a
  // property that has no bracket open.
  for (int i = 0; i < TQvxObservableObject::kMaxUpdateLevel; ++i) o->BeginUpdate();
  EXPECT_THROW(o->BeginUpdate(), EQvxException);
  count->SetValue(8);
  for (int i = 0; i < TQvxObservableObject::kMaxUpdateLevel; ++i) o->EndUpdate();
  EXPECT_FALSE(o->IsUpdating());
  // One notification from the first half and one from this half.
  EXPECT_EQ(counter.Count(), 2);
}

TEST(AccessStrategyTest, TheDeeperDefaultStrategyWinsUnlessForced) {
  // The guard comes first: it clears the default so that the test starts from none, and restores
  // it even when a check leaves the test early.
  DefaultStrategyGuard guard;
  const TAccessStrategyIP_Virtual* base = &TTestStrategyBase::StaticClassType();
  const TAccessStrategyIP_Virtual* deeper = &TTestStrategyDefault::StaticClassType();
  RegisterDefaultAccessStrategy(deeper, false);
  // The base is registered later but is less deep, so it does not replace the deeper one. Only the
  // forced call below does.
  RegisterDefaultAccessStrategy(base, false);
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
  RegisterDefaultAccessStrategy(base, true);
  EXPECT_EQ(GetDefaultAccessStrategy(), base);
  RegisterDefaultAccessStrategy(deeper, false);
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
  // Equally deep: the later wins.
  RegisterDefaultAccessStrategy(&TTestStrategyRefusing::StaticClassType(), false);
  EXPECT_EQ(GetDefaultAccessStrategy(), &TTestStrategyRefusing::StaticClassType());
  // TTestStrategyRefusing inherits this answer from TTestStrategyBase, which ignores its argument,
  // so null will do.
  EXPECT_EQ(GetDefaultAccessStrategy()->GetAsCommandParam(nullptr), "base");
}

}  // namespace intrinsic_property_test
}  // namespace qvx
