/*
 * Checks properties whose value lives in a field of the owning object and is reached through
 * getter and setter closures held by the declaration. The first tests write through
 * Property<T>(name) and inspect the fields of a TDerivedHost, or change the fields and read back
 * through the property. Later ones work on declarations directly: their multi-select counterparts,
 * identity, duplication, class registration and the list helpers. Where a declaration is asked for
 * its value with a null property, the closure ignores its argument, so no owner is needed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/VarRecUtils.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/DerivedExternalTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace derived_external_test {

// The manager is built from the address of ids, so ids has to be declared first: members are
// destroyed in reverse order and the register then outlives the manager.
struct DerivedExternalTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};

  QvxPtr<TDerivedHost> host(const std::string& AName) { return test::CreateOutsideUndo<TDerivedHost>(manager, AName); }
};

TEST_F(DerivedExternalTest, ReadsAndWritesGoThroughTheClosures) {
  auto a = host("A");
  auto b = host("B");
  // Flag, Count, Colour, Label, Link and Choice are written once each, and each of their setters
  // adds one to FSets, which gives the 6 expected below.
  a->Property<TIPBoolean>("Flag")->SetValue(true);
  a->Property<TIPInteger>("Count")->SetValue(7);
  a->Property<TIPColor>("Colour")->SetValue(0x00FF00);
  a->Property<TIPText>("Label")->SetValue("  raw\ttext ");
  a->Property<TIPQvxObject>("Link")->SetValue(b.get());
  a->Property<TIPEnumeration>("Choice")->SetIntValue(2);
  EXPECT_TRUE(a->FFlag);
  EXPECT_EQ(a->FCount, 7);
  EXPECT_EQ(a->FColour, 0x00FF00);
  // The setter gets the text as written: cleaning is the setter's business.
  EXPECT_EQ(a->FLabel, "  raw\ttext ");
  EXPECT_EQ(a->FLink, b.get());
  EXPECT_EQ(a->FChoice, 2);
  EXPECT_EQ(a->FSets, 6);

  // The fields are changed behind the properties' back. The reads that follow can succeed only if
  // the getter runs on each read and no earlier value is kept in the property.
  a->FLabel = "changed";
  // 42 lies outside the 1..10 declared for Count, so reading it back unchanged shows that the
  // limits do not touch the getter's result.
  a->FCount = 42;
  EXPECT_EQ(a->Property<TIPText>("Label")->Value(), "changed");
  // Notes and Ident have no field of their own: their getters build the answer from FLabel, here
  // "changed" plus "!" and "ID-" plus "changed".
  EXPECT_EQ(a->Property<TIPLargeText>("Notes")->Value(), "changed!");
  EXPECT_EQ(a->Property<TIPIdentification>("Ident")->Value(), "ID-changed");
  // Limits are the setter's business too: the getter's value is read as it is.
  EXPECT_EQ(a->Property<TIPInteger>("Count")->Value(), 42);
  // FChoice still holds the 2 written above, and index 2 of One, Two, Three is "Three".
  EXPECT_EQ(a->Property<TIPEnumeration>("Choice")->StrValueOriginal(), "Three");
  EXPECT_DOUBLE_EQ(a->Property<TIPDoubleWithUnit>("Depth")->Value(), 2.5);

  // Values travel through the value protocol as well.
  TVarRec value;
  ASSERT_TRUE(a->Property<TIPText>("Label")->SaveValue(value));
  EXPECT_EQ(VarRecAsString(value), "changed");
  EXPECT_TRUE(a->Property<TIPText>("Label")->LoadValue(TVarRec(std::string("loaded"))));
  EXPECT_EQ(a->FLabel, "loaded");
  // The declared string is "One", so matching a loaded string ignores case; its index 0 is what
  // reaches the setter.
  EXPECT_TRUE(a->Property<TIPEnumeration>("Choice")->LoadValue(TVarRec(std::string("one"))));
  EXPECT_EQ(a->FChoice, 0);
}

TEST_F(DerivedExternalTest, WritesRecordNoUndoStepAndSendNoNotification) {
  auto a = host("A");
  // The observer is declared after the host and so is destroyed before it. It must be detached at
  // the end of the test, while both still exist.
  TObserver observer;
  int notified = 0;
  observer.SetOnNotify([&](TObject*) { ++notified; });
  a->AttachObserver(&observer);
  // The baseline is read after the host exists, so that only the three writes below can change the
  // count.
  const int steps = manager.UndoCount();
  // Each write changes its field (false to true, "first" to "x", 1 to 0), so the missing undo
  // steps and notifications cannot be explained by equal values.
  a->Property<TIPBoolean>("Flag")->SetValue(true);
  a->Property<TIPText>("Label")->SetValue("x");
  a->Property<TIPEnumeration>("Choice")->SetIntValue(0);
  EXPECT_EQ(manager.UndoCount(), steps);
  EXPECT_EQ(notified, 0);
  // Initialized stays false although the setter ran: the value went to the owner's field and not
  // into the property's own storage.
  EXPECT_FALSE(a->Property<TIPBoolean>("Flag")->Initialized());
  a->DetachObserver(&observer);
}

TEST_F(DerivedExternalTest, WithoutSetterAWriteDoesNothing) {
  auto a = host("A");
  // Frozen and Flag have getters over the same field FFlag. That lets the test change what Frozen
  // reads although Frozen itself cannot be written.
  auto* frozen = a->Property<TIPBoolean>("Frozen");
  frozen->SetValue(true);
  EXPECT_FALSE(frozen->Value());
  a->FFlag = true;
  EXPECT_TRUE(frozen->Value());
  // The cast is unchecked and relies on AddDerivedBoolean having made a declaration of this class.
  // HasSetter tells a null setter from a real one without calling it.
  const auto* declaration = static_cast<const TIPBoolean_DerivedExternalDeclaration*>(frozen->Declaration());
  EXPECT_FALSE(declaration->HasSetter());
  EXPECT_TRUE(static_cast<const TIPBoolean_DerivedExternalDeclaration*>(a->Property<TIPBoolean>("Flag")->Declaration())
                  ->HasSetter());
}

TEST_F(DerivedExternalTest, EnumerationsPassAnyIndexToTheSetterAndReadMinusOneWithoutGetter) {
  auto a = host("A");
  auto* choice = a->Property<TIPEnumeration>("Choice");
  // Choice has three strings, so its valid indexes are 0..2. The 7 is neither clamped nor refused;
  // code that turns the index into a string has to expect such values.
  choice->SetIntValue(7);
  EXPECT_EQ(a->FChoice, 7);
  EXPECT_EQ(choice->IntValue(), 7);
  EXPECT_EQ(a->Property<TIPEnumeration>("Blank")->IntValue(), -1);
  a->Property<TIPEnumeration>("Blank")->SetIntValue(1);  // no setter: nothing happens

  // A property made without declaration answers the largest integer.
  auto bare = TIPEnumeration_DerivedExternal::Create(nullptr, nullptr);
  // Two fallbacks have to be told apart: -1 when the declaration has no getter, as for Blank, and
  // 2147483647 when there is no declaration at all.
  EXPECT_EQ(bare->IntValue(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(DerivedExternalTest, TheKindsAreDerivedAndNameTheirStoredKind) {
  auto a = host("A");
  struct Case {
    const char* Name;
    const TQvxIntrinsicPropertyClass* Stored;
  };
  // One row per derived kind with the stored class it stands for. Frozen and Blank would repeat
  // kinds already listed.
  const Case cases[] = {
      {"Flag", &TIPBoolean::StaticClassType()},
      {"Count", &TIPInteger::StaticClassType()},
      {"Colour", &TIPColor::StaticClassType()},
      {"Label", &TIPText::StaticClassType()},
      {"Notes", &TIPLargeText::StaticClassType()},
      {"Ident", &TIPIdentification::StaticClassType()},
      {"Link", &TIPQvxObject::StaticClassType()},
      {"Choice", &TIPEnumeration::StaticClassType()},
      {"Shade", &TIPEnumerationTyped<TTestShade>::StaticClassType()},
  };
  for (const Case& c : cases) {
    TQvxIntrinsicProperty* property = a->GetIntrinsicPropertyByName(c.Name);
    // An assertion and not an expectation, because the property is dereferenced right after it.
    // The name is streamed so that a failing row can be recognised.
    ASSERT_NE(property, nullptr) << c.Name;
    EXPECT_TRUE(property->IsDerived()) << c.Name;
    EXPECT_EQ(property->PropertyClassType().GetStaticEquivalent(), c.Stored) << c.Name;
    // Inheriting from the stored class is what lets callers ask for Property<TIPText>("Label")
    // without knowing that the value is derived.
    EXPECT_TRUE(property->ClassType().InheritsFrom(c.Stored)) << c.Name;
  }
  // The type names stay those of the stored kinds.
  EXPECT_EQ(TIPBoolean_DerivedExternal::StaticClassType().GetObjectTypeName(), "Boolean");
  EXPECT_EQ(TIPText_DerivedExternal::StaticClassType().GetObjectTypeName(), "Text");
}

TEST_F(DerivedExternalTest, ADeclarationOfAnotherClassFailsAtTheFirstRead) {
  // A base-class declaration that names a derived property class. Creating the property succeeds;
  // the mismatch shows when a read or write casts the declaration to the type that holds the
  // closures.
  TQvxIntrinsicPropertyDeclaration plain("Odd", &TIPBoolean_DerivedExternal::StaticClassType(), {}, "");
  auto property = plain.CreateInstanceOfProperty(nullptr);
  auto* flag = static_cast<TIPBoolean*>(property.get());
  EXPECT_THROW(flag->GetValue(), EInvalidCast);
  EXPECT_THROW(flag->SetValue(true), EInvalidCast);
}

TEST_F(DerivedExternalTest, CopyingBetweenObjectsLeavesDerivedValuesAlone) {
  auto a = host("A");
  auto b = host("B");
  // All three values differ from the defaults of a new host (false, "first", 1), so any copying
  // into b would be visible.
  a->FFlag = true;
  a->FLabel = "from A";
  a->FChoice = 0;
  b->CopyIntrinsicPropertiesFrom(a.get(), TCopyIPOptions{});
  EXPECT_FALSE(b->FFlag);
  EXPECT_EQ(b->FLabel, "first");
  EXPECT_EQ(b->FChoice, 1);
  // Zero setter calls proves more than unchanged fields do: the copy did not even write equal
  // values back.
  EXPECT_EQ(b->FSets, 0);
}

TEST_F(DerivedExternalTest, MultiSelectDeclarationsByKind) {
  auto a = host("A");
  const TQvxIntrinsicPropertyDeclarationList* list = a->IntrinsicPropertyDeclarations();

  // Integer: one plain integer declaration with the same limits, made once.
  const TQvxIntrinsicPropertyDeclaration* count = list->GetDeclarationFor("Count");
  const auto* multi = dynamic_cast<const TIPIntegerDeclaration*>(count->GetDeclarationForMultiSelect());
  ASSERT_NE(multi, nullptr);
  // The second call returns the same pointer, so callers may keep and compare it as long as the
  // declaration lives.
  EXPECT_EQ(count->GetDeclarationForMultiSelect(), multi);
  // The address of the class object is compared because the dynamic_cast above would also accept a
  // descendant, such as the derived declaration itself.
  EXPECT_EQ(&multi->ClassType(), &TIPIntegerDeclaration::StaticClassType());
  EXPECT_EQ(multi->PropClass(), &TIPInteger::StaticClassType());
  EXPECT_EQ(multi->Min(), 1);
  EXPECT_EQ(multi->Max(), 10);
  EXPECT_EQ(multi->OriginalName(), "Count");

  // Colour: the declaration itself. Enumerations: none.
  const TQvxIntrinsicPropertyDeclaration* colour = list->GetDeclarationFor("Colour");
  // Colour answers itself, whereas the enumerations answer null, so callers must check the result
  // before using it.
  EXPECT_EQ(colour->GetDeclarationForMultiSelect(), colour);
  EXPECT_EQ(list->GetDeclarationFor("Choice")->GetDeclarationForMultiSelect(), nullptr);
  EXPECT_EQ(list->GetDeclarationFor("Shade")->GetDeclarationForMultiSelect(), nullptr);

  // The others: a plain declaration of the stored kind (objects keep their class).
  const TQvxIntrinsicPropertyDeclaration* link = list->GetDeclarationFor("Link")->GetDeclarationForMultiSelect();
  EXPECT_EQ(&link->ClassType(), &TQvxIntrinsicPropertyDeclaration::StaticClassType());
  EXPECT_EQ(link->PropClass(), &TIPQvxObject::StaticClassType());
  EXPECT_EQ(link->AssociatedClass(), &TQvxObservableObject::StaticClassType());
  const TQvxIntrinsicPropertyDeclaration* label = list->GetDeclarationFor("Label")->GetDeclarationForMultiSelect();
  EXPECT_EQ(label->PropClass(), &TIPText::StaticClassType());
  EXPECT_EQ(label->Caption(), "Label");
}

namespace derived_external_detail {
// One closure expression: every declaration made here holds closures of the same kind.
std::unique_ptr<TIPText_DerivedExternalDeclaration> TextDeclaration(const std::string& ACaptured, bool AWithSetter) {
  // Left empty when AWithSetter is false; an empty setter is what HasSetter reports and what
  // identity takes into account.
  TSetIPTextValue setter;
  // The lambda captures the text without using its value. Two calls give closures of one type with
  // different captures, which is the case the identity test needs.
  if (AWithSetter) setter = [ACaptured](TIPText*, const std::string&) { (void)ACaptured; };
  return std::make_unique<TIPText_DerivedExternalDeclaration>(
      "Label", TQvxIntrinsicPropertyConfig{}, [ACaptured](TIPText*) { return ACaptured; }, setter, "Caption");
}
}  // namespace derived_external_detail

TEST_F(DerivedExternalTest, IdentityComparesTheClosureExpressionsAndTheMultiSelectDeclarations) {
  using derived_external_detail::TextDeclaration;
  auto one = TextDeclaration("one", true);
  auto two = TextDeclaration("two", true);
  // The captured texts "one" and "two" differ, yet the declarations count as identical: the type
  // of the closure is compared, not what it captured.
  EXPECT_TRUE(one->IsIdentical(two.get()));
  EXPECT_FALSE(one->IsIdentical(TextDeclaration("two", false).get()));
  // Once one has made its multi-select declaration, they hold different ones.
  one->GetDeclarationForMultiSelect();
  EXPECT_FALSE(one->IsIdentical(two.get()));
  EXPECT_TRUE(one->IsIdentical(one.get()));
}

TEST_F(DerivedExternalTest, AssigningDuplicatesTheSourcesMultiSelectDeclarationAndSharesTheClosures) {
  using derived_external_detail::TextDeclaration;
  auto source = TextDeclaration("source", true);
  // The multi-select declaration is made on demand, so it has to be requested before duplicating;
  // otherwise there would be nothing for the duplicate to copy.
  const TQvxIntrinsicPropertyDeclaration* sourceMulti = source->GetDeclarationForMultiSelect();
  auto target = std::unique_ptr<TQvxIntrinsicPropertyDeclaration>(source->CreateDuplicate());
  auto* copy = static_cast<TIPText_DerivedExternalDeclaration*>(target.get());
  EXPECT_EQ(copy->GetValue(nullptr), "source");
  EXPECT_TRUE(copy->HasSetter());
  // This accessor looks without creating. Calling GetDeclarationForMultiSelect here would make one
  // on the spot and prove nothing about the duplication.
  const TQvxIntrinsicPropertyDeclaration* copyMulti = copy->MultiSelectDeclarationIfMade();
  ASSERT_NE(copyMulti, nullptr);
  // Equal in content but a separate object, so neither declaration depends on the lifetime of the
  // other's.
  EXPECT_NE(copyMulti, sourceMulti);
  EXPECT_TRUE(copyMulti->IsIdentical(sourceMulti));

  // The derived integer keeps its own.
  TIPInteger_DerivedExternalDeclaration integer("N", {}, 0, 5, nullptr, nullptr, "");
  const TQvxIntrinsicPropertyDeclaration* own = integer.GetDeclarationForMultiSelect();
  TIPInteger_DerivedExternalDeclaration other(
      "N", {}, 0, 5, [](TIPInteger*) { return 1; }, nullptr, "");
  other.GetDeclarationForMultiSelect();
  // The integer starts without a getter. Assign brings over the closure that returns 1 but leaves
  // the multi-select declaration already made, unlike the text declaration above.
  integer.Assign(&other);
  EXPECT_EQ(integer.GetDeclarationForMultiSelect(), own);
  EXPECT_EQ(integer.GetValue(nullptr), 1);
}

TEST_F(DerivedExternalTest, TypedEnumerationsRegisterTheirClassesOnce) {
  auto a = host("A");
  // Both classes build their lists: the second neither registers again nor raises.
  manager.LockRevert();
  auto twin = TDerivedHostTwin::Create(&manager);
  manager.UnlockRevert();
  EXPECT_NE(twin->GetIntrinsicPropertyByName("Shade"), nullptr);

  const auto& propertyClass = TIPEnumerationTyped_DerivedExternal<TTestShade>::StaticClassType();
  const std::string typeName = propertyClass.GetObjectTypeName();
  // The registered name is the template's name followed directly by the enumeration's name, so
  // each enumeration type gets an entry of its own.
  EXPECT_EQ(typeName, "TIPEnumerationTyped_DerivedExternalTTestShade");
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName(typeName), &propertyClass);
  EXPECT_EQ(TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName(
                "TIPEnumerationTyped_DerivedExternalDeclarationTTestShade"),
            &TIPEnumerationTyped_DerivedExternalDeclaration<TTestShade>::StaticClassType());

  // The typed value reads and writes the index through the closures.
  auto* shade = dynamic_cast<TIPEnumerationTyped<TTestShade>*>(a->GetIntrinsicPropertyByName("Shade"));
  ASSERT_NE(shade, nullptr);
  // FChoice starts at 1, and the second enumerator is shMedium. Writing shDark stores its index 2
  // in the same field that Choice uses.
  EXPECT_EQ(shade->Value(), TTestShade::shMedium);
  shade->SetValue(TTestShade::shDark);
  EXPECT_EQ(a->FChoice, 2);
  EXPECT_TRUE(shade->IsDerived());
  // Without getter: -1.
  EXPECT_EQ(twin->Property<TIPEnumeration>("Shade")->IntValue(), -1);
}

TEST_F(DerivedExternalTest, EnumerationDeclarationsValidateTheirStrings) {
  // An empty list of strings is refused in the constructor, and so is a second list whose length
  // differs from the first: two strings against one in the case below.
  EXPECT_THROW(TIPEnumeration_DerivedExternalDeclaration("E", &TIPEnumeration_DerivedExternal::StaticClassType(), {},
                                                         {}, nullptr, nullptr, ""),
               Exception);
  EXPECT_THROW(TIPEnumeration_DerivedExternalDeclaration("E", &TIPEnumeration_DerivedExternal::StaticClassType(), {},
                                                         {"A", "B"}, {"only one"}, nullptr, nullptr, ""),
               Exception);
}

TEST_F(DerivedExternalTest, TheSystemOfUnitsDeclarationHasNoSetterAndAPlainMultiSelectDeclaration) {
  TSystemOfUnits units;
  // The constructor takes no setter at all. The getter captures units by reference, so units is
  // declared first and outlives the declaration.
  TIPSystemOfUnits_DerivedExternalDeclaration declaration(
      "Units", {}, [&units](TIPSystemOfUnits*) { return &units; }, "");
  EXPECT_FALSE(declaration.HasSetter());
  const TQvxIntrinsicPropertyDeclaration* multi = declaration.GetDeclarationForMultiSelect();
  EXPECT_EQ(multi->PropClass(), &TIPSystemOfUnits::StaticClassType());
  EXPECT_EQ(declaration.GetValue(nullptr), &units);
}

// ---------------------------------------------------------------------------
// The list helpers

TEST_F(DerivedExternalTest, HelpersAddOneDeclarationOfTheirKindAndAnswerItsIndex) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  // Starting from an empty list, each helper returns the position of the new entry, 0 to 6. The
  // closing check adds "a" after "A" and is refused, so names are compared without regard to case.
  TQvxIntrinsicPropertyDeclarationList list;
  EXPECT_EQ(H::AddDoubleWithUnit(&list, "A", {}, 1.0, 2.0, qtLength, "a", 6), 0);
  EXPECT_EQ(H::AddDoubleWithUnitOfClass(&list, "B", &TIPDoubleWithUnit::StaticClassType(), {}, qtForce, "b"), 1);
  EXPECT_EQ(H::AddIntegerOfClassInRange(&list, "C", &TIPInteger::StaticClassType(), {}, -1, 1, "c"), 2);
  EXPECT_EQ(H::AddDoubleOfClassInRange(&list, "D", &TIPDouble::StaticClassType(), {}, 0.0, 9.0, "d"), 3);
  EXPECT_EQ(H::AddEnumeration(&list, "E", &TIPEnumeration::StaticClassType(), {}, {"x", "y"}, "e"), 4);
  EXPECT_EQ(H::AddDerivedDoubleWithUnitInRange(&list, "F", {}, 0.0, 5.0, qtPressure, nullptr, nullptr, "f"), 5);
  EXPECT_EQ(H::AddDerivedDouble(&list, "G", {}, nullptr, nullptr, "g"), 6);

  const auto* a = dynamic_cast<TIPDoubleWithUnitDeclaration*>(list.GetItem(0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->QuantityType(), qtLength);
  EXPECT_EQ(a->Max(), 2.0);
  EXPECT_EQ(a->NrAccurateDigits(), 6);
  EXPECT_EQ(static_cast<TIPDoubleWithUnitDeclaration*>(list.GetItem(1))->QuantityType(), qtForce);
  EXPECT_EQ(static_cast<TIPIntegerDeclaration*>(list.GetItem(2))->Min(), -1);
  EXPECT_EQ(static_cast<TIPDoubleDeclaration*>(list.GetItem(3))->Max(), 9.0);
  EXPECT_EQ(static_cast<TIPEnumerationDeclaration*>(list.GetItem(4))->EnumerationStrings().size(), 2u);
  const auto* f = dynamic_cast<TIPDoubleWithUnit_DerivedExternalDeclaration*>(list.GetItem(5));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->QuantityType(), qtPressure);
  EXPECT_EQ(f->PropClass(), &TIPDoubleWithUnit_DerivedExternal::StaticClassType());
  // AddDerivedDouble has no quantity parameter, yet it makes the with-unit declaration; the
  // quantity is then qtDummy.
  EXPECT_EQ(static_cast<TIPDoubleWithUnit_DerivedExternalDeclaration*>(list.GetItem(6))->QuantityType(), qtDummy);

  // The list's own refusal of a second declaration of one name.
  EXPECT_THROW(H::AddDerivedText(&list, "a", {}, nullptr, nullptr, ""), EIntrinsicPropertyDeclarationError);
}

}  // namespace derived_external_test
}  // namespace qvx
