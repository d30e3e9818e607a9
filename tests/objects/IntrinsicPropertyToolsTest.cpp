/*
 * Sets typed values on properties of a small owner object and checks what the static tools make of
 * them: dynamic values, comparisons, positions, root objects and command arguments. Each test gets
 * a fresh manager and owner from the fixture, writes through the typed accessor P and reads back
 * through the alias T. Getters, aliases and unit query functions live in static registries that
 * outlast a test, so whatever a test registers there has to be taken out again, by the test itself
 * or by TearDown.
 */
#include "objects/IntrinsicPropertyTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/VarRecUtils.h"

#include "objects/IPAliases.h"
#include "objects/IPUserDefinedParameter.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/objects/DerivedExternalTestClasses.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace intrinsic_property_tools_test {

// A double kind that registers no getter of its own.
class TTestDoubleKind : public TIPDouble {
  QVX_METACLASS(TTestDoubleKind, TIPDouble)
};

// One property of most kinds; Hidden is not published; Units is a stored
// system-of-units reference, a kind without getter.
class TToolsOwner : public TQvxObservableObject {
  QVX_METACLASS(TToolsOwner, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // The inherited declarations come first, so the index of Flag depends on the base class; tests
    // ask for it instead of assuming 0.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    // The position test relies on Hidden standing directly between Flag and Count.
    list->Add("Hidden", &TIPInteger::StaticClassType(), {ipkNotPublished}, "");
    list->Add("Count", &TIPInteger::StaticClassType(), {}, "");
    list->Add("Tint", &TIPColor::StaticClassType(), {}, "");
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    // Being a pressure, its command argument follows the force unit, whereas Depth, a plain
    // double, is passed on unchanged.
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Stress", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0,
                                                             qtPressure, "", -1));
    list->Add(std::make_unique<TIPUserDefinedParameterDeclaration>("Gamma", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0,
                                                                   qtPressure, "", -1));
    list->Add("Custom", &TTestDoubleKind::StaticClassType(), {}, "");
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    list->Add("Notes", &TIPLargeText::StaticClassType(), {}, "");
    // The order of the texts gives the stored number: 0 is Linear, 1 is Mohr-Coulomb.
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Model", &TIPEnumeration::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Linear", "Mohr-Coulomb"}, ""));
    list->Add("Ref", &TIPQvxObject::StaticClassType(), &TQvxObservableObject::StaticClassType(), true, {}, "");
    list->Add("Data", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Units", &TIPSystemOfUnits::StaticClassType(), {}, "");
    return list;
  }
  // Here T is the property type, not the alias for the tools declared further down. The default is
  // enough for handing a property to the tools; setting a value needs the concrete kind.
  template <class T = TQvxIntrinsicProperty>
  T* P(const std::string& AName) {
    T* property = Property<T>(AName);
    // EXPECT_NE reports the name but does not end the test, because the fatal ASSERT macros need a
    // function returning void. A null result therefore still reaches the caller.
    EXPECT_NE(property, nullptr) << AName;
    return property;
  }
};

struct IntrinsicPropertyToolsTest : ::testing::Test {
  // Declared before the manager, which keeps its address, so that it is constructed first and
  // destroyed last.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TToolsOwner> o;

  void SetUp() override { o = test::CreateOutsideUndo<TToolsOwner>(manager, "Owner"); }
  // Aliases are registered per class, not per object, so dropping the owner would not remove them;
  // Caption and Diagram would still be known in the next test.
  void TearDown() override {
    o.reset();
    TIPAliasRegistry::Clear();
  }
};

using T = TIntrinsicPropertyTools;

TEST_F(IntrinsicPropertyToolsTest, EveryKindReadsAsADynamicValueOfItsOwnKind) {
  o->P<TIPBoolean>("Flag")->SetValue(true);
  o->P<TIPInteger>("Count")->SetValue(7);
  o->P<TIPColor>("Tint")->SetValue(0x0000FF);
  o->P<TIPDouble>("Depth")->SetValue(2.5);
  o->P<TIPDouble>("Stress")->SetValue(1000.0);
  o->P<TIPDouble>("Gamma")->SetValue(18.0);
  o->P<TIPDouble>("Custom")->SetValue(-4.0);
  o->P<TIPText>("Label")->SetValue("Sand");
  o->P<TIPEnumeration>("Model")->SetIntValue(1);
  o->P<TIPQvxObject>("Ref")->SetValue(o.get());

  EXPECT_EQ(T::GetValueAsTValue(o->P("Flag")).AsBoolean(), true);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Count")).AsInteger(), 7);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Tint")).AsInteger(), 0x0000FF);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Depth")).AsDouble(), 2.5);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Stress")).AsDouble(), 1000.0);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Gamma")).AsDouble(), 18.0);
  // Read through the getter of its nearest registered ancestor.
  EXPECT_EQ(T::GetValueAsTValue(o->P("Custom")).AsDouble(), -4.0);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Label")).AsString(), "Sand");
  // Notes is never set, so a text without a value reads as an empty string, not as an empty
  // dynamic value.
  EXPECT_EQ(T::GetValueAsTValue(o->P("Notes")).AsString(), "");
  EXPECT_EQ(T::GetValueAsTValue(o->P("Model")).AsInteger(), 1);
  EXPECT_EQ(T::GetValueAsTValue(o->P("Ref")).AsObject(), o.get());
  EXPECT_EQ(T::GetValueAsTValue(o->P("Data")).AsStream(), o->P<TIPBlob>("Data")->Value());

  // Defaults do not follow the current values: Custom holds -4.0, Label holds Sand, Flag is true
  // and Ref points to the owner at this moment.
  EXPECT_EQ(T::GetDefaultValueAsTValue(o->P("Custom")).AsDouble(), 0.0);
  EXPECT_EQ(T::GetDefaultValueAsTValue(o->P("Label")).AsString(), "");
  EXPECT_EQ(T::GetDefaultValueAsTValue(o->P("Flag")).AsBoolean(), false);
  EXPECT_EQ(T::GetDefaultValueAsTValue(o->P("Ref")).AsObject(), nullptr);
  // A dynamic value is not converted on reading; asking a text for an integer throws.
  EXPECT_THROW((void)T::GetValueAsTValue(o->P("Label")).AsInteger(), EInvalidCast);
}

TEST_F(IntrinsicPropertyToolsTest, AKindWithoutGetterAndADoubleRegistrationAreRefused) {
  try {
    (void)T::GetValueAsTValue(o->P("Units"));
    // FAIL returns from the test without throwing, so the handler below cannot swallow it.
    FAIL() << "no getter is registered for stored system-of-units references";
  } catch (const EIntrinsicPropertyToolsException& e) {
    // The message is compared character by character, spelling and punctuation included, so any
    // change to its wording in the tools shows up here.
    EXPECT_STREQ(e.what(),
                 "Unable to get the value of intrinsic property Units of type TIPSystemOfUnits as TValue!. The "
                 "TValue getter for this type or its ancesstor(s) is not registered!");
  }
  // Looking up a default depends on the same registration as looking up a value, and fails with
  // the same exception type.
  EXPECT_THROW(T::GetDefaultValueAsTValue(o->P("Units")), EIntrinsicPropertyToolsException);
  EXPECT_THROW(T::GetValueAsTValue(nullptr), EArgumentNilException);

  // Ignores its property and returns the integer 1. Custom is an unset double here, so a 1 can
  // only have come from this getter.
  auto getter = [](TQvxIntrinsicProperty*) { return TValue::FromInteger(1); };
  // TIPText already has a getter. A second one for the very same class is refused and does not
  // replace the first.
  EXPECT_THROW(T::RegisterTValueGetterFunctionForClasses({&TIPText::StaticClassType()}, getter, TValue()), EListError);
  // Registered for a descendant, a getter wins over the ancestor's.
  T::RegisterTValueGetterFunctionForClasses({&TTestDoubleKind::StaticClassType()}, getter, TValue());
  EXPECT_EQ(T::GetValueAsTValue(o->P("Custom")).AsInteger(), 1);
  // TearDown does not clear getters. Left in place, this one would make Custom read as the integer
  // 1 in later tests of the same process.
  T::UnregisterTValueGetterFunctionForClasses({&TTestDoubleKind::StaticClassType()});
  // With its own getter gone, the lookup climbs to TIPDouble again.
  EXPECT_EQ(T::GetValueAsTValue(o->P("Custom")).Kind(), tvkDouble);
}

TEST_F(IntrinsicPropertyToolsTest, DynamicValuesCompareWithToleranceByLengthAndByKind) {
  const TValue one = TValue::FromDouble(1.0);
  auto array = [](std::vector<TValue> AValues) { return TValue::FromArray(std::move(AValues)); };
  auto d = TValue::FromDouble;
  auto i = TValue::FromInteger;
  auto s = TValue::FromString;
  // The expected result is the exact number -1, 0 or 1 for left against right. A tolerance of 0.0
  // does not ask for exact equality but selects the automatic tolerance.
  struct Case {
    const char* what;
    TValue left, right;
    double tolerance;
    int expected;
  };
  // The automatic tolerance scales with the values: 1e-7 is accepted at 1e6, a relative difference
  // of 1e-13, while 1e-11 at 1.0 is not. INT64_MAX and INT64_MAX - 1 round to the same double, so
  // integers must not be compared as doubles. The array {5} comes before {1, 2} because length
  // decides before content. Ordinal order puts B (66) before a (97), where a comparison ignoring
  // case would put it after.
  const Case cases[] = {
      {"below the automatic tolerance", one, d(1.0 + 1e-13), 0.0, 0},
      {"above the automatic tolerance", one, d(1.0 + 1e-11), 0.0, -1},
      {"relative tolerance for large values", d(1e6), d(1e6 + 1e-7), 0.0, 0},
      {"within a given tolerance", one, d(1.05), 0.1, 0},
      {"beyond a given tolerance", d(1.2), one, 0.1, 1},
      {"NaN after numbers", d(std::nan("")), one, 0.0, 1},
      {"NaN equals NaN", d(std::nan("")), d(std::nan("")), 0.0, 0},
      {"integers by value", i(3), i(-5), 0.0, 1},
      {"large integers exactly", i(INT64_MAX), i(INT64_MAX - 1), 0.0, 1},
      {"an integer against a double", i(2), d(2.0 + 1e-13), 0.0, 0},
      {"arrays by length first", array({d(5)}), array({d(1), d(2)}), 0.0, -1},
      {"arrays by first difference", array({d(1), d(3)}), array({d(1), d(2)}), 0.0, 1},
      {"equal arrays", array({d(1), s("a")}), array({d(1), s("a")}), 0.0, 0},
      {"empty arrays", array({}), array({}), 0.0, 0},
      {"nested values unwrapped", TValue::FromValue(d(1.0)), TValue::FromValue(d(2.0)), 0.0, -1},
      {"texts ordinally", s("B"), s("a"), 0.0, -1},
      {"Booleans", TValue::FromBoolean(true), TValue::FromBoolean(false), 0.0, 1},
      {"empty before a value", TValue(), s(""), 0.0, -1},
      {"two empty values", TValue(), TValue(), 0.0, 0},
      {"nil object first", TValue::FromObject(nullptr), TValue::FromObject(nullptr), 0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(T::CompareTValues(c.left, c.right, c.tolerance), c.expected) << c.what;

  try {
    (void)T::CompareTValues(array({one}), one, 0.0);
    FAIL() << "an array is not comparable with a single value";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot compare arrays to non-arrays.");
  }
  // The refusal holds with the array on either side.
  EXPECT_THROW(T::CompareTValues(one, array({one}), 0.0), Exception);
}

TEST_F(IntrinsicPropertyToolsTest, APropertyComparesOnlyWithAValueOfItsKind) {
  o->P<TIPDouble>("Depth")->SetValue(2.0);
  EXPECT_EQ(T::CompareIPValue(o->P("Depth"), TValue::FromDouble(2.0 + 1e-13), 0.0), 0);
  // The property is the left operand: 2.0 against 3.0 gives -1.
  EXPECT_EQ(T::CompareIPValue(o->P("Depth"), TValue::FromDouble(3.0), 0.0), -1);
  EXPECT_EQ(T::CompareIPValue(o->P("Label"), TValue::FromString(""), 0.0), 0);
  // Label is an empty text, and even that ranks after an empty value, hence 1 and no mismatch
  // error.
  EXPECT_EQ(T::CompareIPValue(o->P("Label"), TValue(), 0.0), 1);  // an empty value matches any kind
  try {
    (void)T::CompareIPValue(o->P("Depth"), TValue::FromString("2"), 0.0);
    FAIL() << "a double is not comparable with a text";
  } catch (const Exception& e) {
    // The text 2 is not parsed as a number; different kinds are refused even when their contents
    // look alike.
    EXPECT_STREQ(e.what(), "Type mismatch between IP values");
  }
}

TEST_F(IntrinsicPropertyToolsTest, ThePositionInTheOwnerCountsPublishedPropertiesUnlessAskedOtherwise) {
  const int flagIndex = o->IntrinsicPropertyDeclarations()->GetIndexOfDeclarationFor("Flag");
  TQvxIntrinsicProperty* flag = o->P("Flag");
  TQvxIntrinsicProperty* hidden = o->P("Hidden");
  TQvxIntrinsicProperty* count = o->P("Count");
  // The positions expected below make sense only while Hidden is unpublished, so the test stops
  // here otherwise.
  ASSERT_FALSE(hidden->IsPublished());
  // True counts all declarations, false only the published ones.
  EXPECT_EQ(T::GetIndexInOwner(flag, true), flagIndex);
  EXPECT_EQ(T::GetIndexInOwner(hidden, true), flagIndex + 1);
  EXPECT_EQ(T::GetIndexInOwner(count, true), flagIndex + 2);
  // Among published properties, Count moves up by one; an unpublished property
  // keeps its position among all.
  EXPECT_EQ(T::GetIndexInOwner(count, false), T::GetIndexInOwner(flag, false) + 1);
  // Positions counted with false are not unique: if everything ahead of Flag is published, Hidden
  // and Count both give flagIndex + 1.
  EXPECT_EQ(T::GetIndexInOwner(hidden, false), flagIndex + 1);
  // A null property gives -1 here, whereas reading its value throws.
  EXPECT_EQ(T::GetIndexInOwner(nullptr, true), -1);
}

TEST_F(IntrinsicPropertyToolsTest, TheRootIsTheFirstParentThatIsNoParentableObject) {
  feature_test::FeatureClassesRegistered registered;
  TQvxUserFeature* feature = nullptr;
  // Fatal on failure, because the feature pointer would not be usable afterwards.
  ASSERT_TRUE(o->AddFeatureOfType(feature_test::ClassA(), feature));
  EXPECT_EQ(T::GetRootObject(feature), o.get());
  EXPECT_EQ(T::GetRootObject(nullptr), nullptr);

  manager.LockRevert();
  auto orphan = TQvxParentableObject::Create(&manager);
  auto middle = TQvxParentableObject::Create(&manager);
  manager.UnlockRevert();
  // Without a parent there is no root; the object does not count as its own.
  EXPECT_EQ(T::GetRootObject(orphan.get()), nullptr);
  // Builds the chain orphan, middle, owner. The owner is not a parentable object, so the climb
  // ends there.
  middle->SetParent(o.get());
  orphan->SetParent(middle.get());
  EXPECT_EQ(T::GetRootObject(orphan.get()), o.get());
  // A chain that comes back to itself has no root.
  middle->SetParent(orphan.get());
  // Middle and orphan are now each other's parent. The climb has to notice this, or it would never
  // end.
  EXPECT_EQ(T::GetRootObject(orphan.get()), nullptr);
}

TEST_F(IntrinsicPropertyToolsTest, CommandArgumentsHoldTheMasterNameAndTheValueInTheAccessorsUnits) {
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  // The function captures the local units by reference, so it must be removed before they go out
  // of scope. The returned number identifies it for that.
  const int query =
      TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority([&units](TObject*) { return &units; });
  // The alias takes the place of the declared name in the arguments: Label is written as Caption.
  TIPAliasRegistry::RegisterAlias(&TToolsOwner::StaticClassType(), "Caption", "Label");
  o->P<TIPDouble>("Stress")->SetValue(2000.0);
  o->P<TIPText>("Label")->SetValue("Sand");
  o->P<TIPEnumeration>("Model")->SetIntValue(1);
  o->P<TIPColor>("Tint")->SetValue(255);
  o->P<TIPBoolean>("Flag")->SetValue(true);
  o->P<TIPDouble>("Depth")->SetValue(0.5);

  TConstArray args;
  for (const char* name : {"Stress", "Label", "Model", "Tint", "Flag", "Depth"})
    T::AppendIPValueToVarRecArray(o->P(name), args);
  // Removed ahead of the assertions, since a failing ASSERT leaves the test at once and would keep
  // a reference to destroyed units registered.
  TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(query);

  // Names and values alternate. Stress 2000.0 becomes 2.0 through kN, and Model is written as its
  // text although its dynamic value is the integer 1.
  const TConstArray expected{"Stress", 2.0, "Caption", "Sand", "Model", "Mohr-Coulomb",
                             "Tint",   255, "Flag",    true,   "Depth", 0.5};
  // Equal sizes keep the index within both arrays in the loop below.
  ASSERT_EQ(args.size(), expected.size());
  for (std::size_t k = 0; k < args.size(); ++k) EXPECT_TRUE(VarRecEquals(args[k], expected[k])) << k;

  // A kind without command form: the name is appended, then the error.
  TConstArray partial;
  try {
    T::AppendIPValueToVarRecArray(o->P("Ref"), partial);
    FAIL() << "object references have no command form here";
  } catch (const EIntrinsicPropertyToolsException& e) {
    EXPECT_STREQ(e.what(), "Unable to save the value of intrinsic property Ref");
  }
  // The array is not rolled back: a caller that catches the error finds it one element longer.
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(VarRecAsString(partial[0]), "Ref");
}

TEST_F(IntrinsicPropertyToolsTest, ATableReadsAsItsCellValuesAndAppendsThemAsOneListText) {
  manager.LockRevert();
  QvxPtr<derived_external_test::TTableHost> h = derived_external_test::TTableHost::Create(&manager);
  h->SetName("Soil");
  manager.UnlockRevert();
  TIPAdvancedTableDoubles* curve = h->Curve();

  // Empty: an empty array, nothing to append; the default is an array of one 0.
  EXPECT_EQ(T::GetValueAsTValue(curve).GetArrayLength(), 0);
  const TValue fallback = T::GetDefaultValueAsTValue(curve);
  ASSERT_EQ(fallback.GetArrayLength(), 1);
  // The single element is an integer, although the table holds doubles. An empty table thus reads
  // differently from its default: length 0 against length 1.
  EXPECT_EQ(fallback.GetArrayElement(0).AsInteger(), 0);
  TConstArray none;
  // Not even the name is appended, unlike the failing case of an object reference.
  T::AppendIPValueToVarRecArray(curve, none);
  EXPECT_TRUE(none.empty());

  // Cells row by row, in storage units, each of its own kind.
  curve->SetValues({1.5, 2000.0, 2.0, -500.0});
  const TValue values = T::GetValueAsTValue(curve);
  ASSERT_EQ(values.GetArrayLength(), 4);
  EXPECT_EQ(values.GetArrayElement(1).AsDouble(), 2000.0);
  EXPECT_EQ(values.GetArrayElement(3).AsDouble(), -500.0);
  EXPECT_EQ(T::CompareIPValue(curve, values, 0.0), 0);
  curve->SetValue(1, 1, -499.0);
  // The array read earlier is a snapshot that still ends in -500. The table now ends in -499,
  // which is greater, hence 1.
  EXPECT_EQ(T::CompareIPValue(curve, values, 0.0), 1);
  TIPAdvancedTableHelper::SetTableValues(
      h->Mixed(), std::vector<TVarRec>{TVarRec(std::string("a, b")), TVarRec(std::int32_t{4}), TVarRec(3.0)});
  const TValue mixed = T::GetValueAsTValue(h->Mixed());
  ASSERT_EQ(mixed.GetArrayLength(), 3);
  EXPECT_EQ(mixed.GetArrayElement(0).AsString(), "a, b");
  EXPECT_EQ(mixed.GetArrayElement(1).AsInteger(), 4);
  EXPECT_EQ(mixed.GetArrayElement(2).AsDouble(), 3.0);

  // The master name, then every value in the accessors' units as one text, with
  // invariant numbers whatever the locale.
  TSystemOfUnits units;
  // The first column is a length and the second follows the force unit, so the two settings act on
  // different cells.
  units.Length->SetPresentationUnit("mm");
  units.Force->SetPresentationUnit("kN");
  const int query =
      TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority([&units](TObject*) { return &units; });
  TIPAliasRegistry::RegisterAlias(&derived_external_test::TTableHost::StaticClassType(), "Diagram", "Curve");
  TConstArray args;
  T::AppendIPValueToVarRecArray(curve, args);
  T::AppendIPValueToVarRecArray(h->Mixed(), args);
  TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(query);
  // In mm, 1.5 and 2 become 1500 and 2000; in kN, 2000 and -499 become 2 and -0.499. Mixed has no
  // alias and keeps its name. Its text cell is written without quotes, and 3.0 without decimals.
  const TConstArray expected{"Diagram", "[1500, 2, 2000, -0.499]", "Mixed", "[a, b, 4, 3]"};
  ASSERT_EQ(args.size(), expected.size());
  // Compared as texts, since each table contributes just a name and one list text.
  for (std::size_t k = 0; k < args.size(); ++k) EXPECT_EQ(VarRecAsString(args[k]), VarRecAsString(expected[k])) << k;
}

}  // namespace intrinsic_property_tools_test
}  // namespace qvx
