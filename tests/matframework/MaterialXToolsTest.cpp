/*
 * Exercises the lookups, typed readers and writers, table writers and enumerations of
 * TMaterialXTools on a material tree built by the fixture, and then the cache that answers the
 * same lookups. A lookup walks the tree in a fixed order and passes only properties of the wanted
 * kind, user (derived) or internal (persistent); the readers and writers build on it and raise
 * EMaterialXTools with the property's name. The cache tests take the uncached walk as the
 * reference and expect the same answers inside a caching bracket, also after the tree has changed.
 * Caching is counted per thread, so a test must leave it switched off.
 */
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxAdvancedTables.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace {

using namespace test::mxtree;

// GoogleTest makes a new fixture object for each test, so a value written to the material by one
// test is not seen by the next. M() only lends the pointer; Material keeps the ownership.
struct MaterialXToolsTest : ::testing::Test, TreeMaterialFixture {
  TQvxMaterialX* M() { return Material.get(); }
};

// Runs the call and gives the text of the EMaterialXTools it raises. Another type of exception is
// not caught here and fails the test, and a call that raises nothing yields a text that matches no
// expected message.
template <class F>
std::string MessageOf(F AFunction) {
  try {
    AFunction();
  } catch (const EMaterialXTools& e) {
    // The text is copied into the returned string, since the exception object ends with the
    // handler.
    return e.what();
  }
  return "(no exception)";
}

TEST_F(MaterialXToolsTest, RootMaterialIsFoundFromEveryLevel) {
  TQvxIntrinsicProperty* phi = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  ASSERT_NE(phi, nullptr);
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(phi), M());
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(Strength()), M());
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(M()), M());
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(nullptr), nullptr);
  // A list stands above materials and not inside one, so there is no root to find and the answer
  // is null, as for a null start.
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&Manager);
  EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(list.get()), nullptr);
}

TEST_F(MaterialXToolsTest, LookupsKeepToTheirKindAndTheFirstInWalkOrder) {
  // Persistent names are not derived ones and the other way round.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Eref"), nullptr);
  // Shows that "Eref" does exist, so the null above comes from the kind filter and not from a
  // missing name.
  EXPECT_NE(TMaterialXTools::GetInternalPropertyFrom(M(), "Eref"), nullptr);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Phi"), nullptr);
  // "Shared" is in Stiffness (persistent), User and Strength (derived).
  TQvxIntrinsicProperty* shared = TMaterialXTools::GetUserPropertyFrom(M(), "Shared");
  // The user collection's own "Shared" is met before the one in Strength below it, so the first in
  // walk order wins.
  EXPECT_EQ(shared->Owner(), Material->GetUserMXPropertyCollection());
  EXPECT_FALSE(TMaterialXTools::GetInternalPropertyFrom(M(), "Shared")->IsDerived());
  // From a collection: its own tree only.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFromPropertyCollection(Strength(), "Shared")->Owner(), Strength());
  // "Identification" is a user property of the material but lies outside Strength; a search from a
  // collection does not climb to its parent.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFromPropertyCollection(Strength(), "Identification"), nullptr);
  // The own derived property of the root object comes first.
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(Strength(), "Phi", TGetPropertyFilterRec::User())->Owner(),
            Strength());
  // A name in other case is found by the object model's own name matching; a
  // non-ASCII name exactly as typed.
  EXPECT_NE(TMaterialXTools::GetUserPropertyFrom(M(), "phi"), nullptr);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Phï"), nullptr);
}

TEST_F(MaterialXToolsTest, EnumerationsReportNamesOnceOrEveryProperty) {
  std::vector<std::string> once;
  // "Shared" is met twice among the derived properties, in the user collection and in Strength,
  // but is reported once here.
  TMaterialXTools::EnumerateUserProperties(
      M(),
      [&](TQvxIntrinsicProperty* p) {
        once.push_back(p->Name());
        return false;
      },
      nullptr, false);
  EXPECT_EQ(std::count(once.begin(), once.end(), "Shared"), 1);
  // The enumeration of a collection does not drop repeated names, so the same two properties give
  // 2 here against 1 above.
  int sharedInCollections = 0;
  TMaterialXTools::EnumerateUserPropertiesInCollection(
      Material->GetUserMXPropertyCollection(),
      [&](TQvxIntrinsicProperty* p) {
        // The comparison adds 1 for a match and 0 otherwise.
        sharedInCollections += p->Name() == "Shared";
        return false;
      },
      false);
  EXPECT_EQ(sharedInCollections, 2);
  // Existing names are left out; a true stops at once.
  std::vector<TQvxIntrinsicProperty*> existing{TMaterialXTools::GetUserPropertyFrom(M(), "Phi")};
  // The callback returns true on its second call. Had the enumeration gone on after that, count
  // would have passed 2.
  int count = 0;
  TMaterialXTools::EnumerateUserProperties(
      M(),
      [&](TQvxIntrinsicProperty* p) {
        EXPECT_NE(p->Name(), "Phi");
        return ++count == 2;
      },
      &existing, false);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(TMaterialXTools::IsDerivedPropertyCollectionEmpty(Strength()));
  // The internal collection does hold properties, yet it counts as empty here because none of them
  // is derived.
  EXPECT_TRUE(TMaterialXTools::IsDerivedPropertyCollectionEmpty(Material->GetInternalMXPropertyCollection()));
  EXPECT_EQ(TMaterialXTools::GetPropertyCollectionByType(M(), &TTreeMX_Global::StaticClassType()),
            Material->GetGlobalMXPropertyCollection());
  // The search by type goes downwards from its start, and the global collection does not lie below
  // Strength.
  EXPECT_EQ(TMaterialXTools::GetPropertyCollectionByType(Strength(), &TTreeMX_Global::StaticClassType()), nullptr);
}

TEST_F(MaterialXToolsTest, TypedReadersAndWritersNameTheProperty) {
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), "Phi"), 30.0);
  // A write to the derived "EDerived" ends in the persistent "E": 5000 goes in by one name and is
  // read back by the other.
  TMaterialXTools::SetUserPropertyValueFrom(M(), "EDerived", 5000.0);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(M(), "E"), 5000.0);
  EXPECT_TRUE(TMaterialXTools::GetUserBooleanValueFrom(M(), "Drained"));
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "Drained", true);
  EXPECT_TRUE(TMaterialXTools::GetInternalBooleanValueFrom(M(), "Drained"));
  // The messages are collected first and compared by index below, so a new case must be added at
  // the end or the indices moved with it. The labels serve the reader only.
  const std::pair<const char*, std::string> cases[] = {
      {"missing", MessageOf([&] { TMaterialXTools::GetUserPropertyValueFrom(M(), "Nope"); })},
      {"double", MessageOf([&] { TMaterialXTools::GetUserPropertyValueFrom(M(), "Identification"); })},
      {"boolean", MessageOf([&] { TMaterialXTools::GetUserBooleanValueFrom(M(), "Phi"); })},
      {"text", MessageOf([&] { TMaterialXTools::GetInternalTextValueFrom(M(), "E"); })},
      {"color", MessageOf([&] { TMaterialXTools::GetUserColorValueFrom(M(), "Phi"); })},
      {"internal kind", MessageOf([&] { TMaterialXTools::GetInternalPropertyValueFrom(M(), "Phi"); })},
  };
  EXPECT_EQ(cases[0].second, "Property \"Nope\" cannot be found.");
  // The lookup finds this property, as it is a user property; the reader then refuses it because
  // it holds a text.
  EXPECT_EQ(cases[1].second, "Property \"Identification\" is not of type Double.");
  EXPECT_EQ(cases[2].second, "Property \"Phi\" is not of type Boolean.");
  EXPECT_EQ(cases[3].second, "Property \"E\" is not of type Text.");
  EXPECT_EQ(cases[4].second, "Property \"Phi\" is not of type Color.");
  // "Phi" exists, but as a derived property. The kind filter works before the type check, so the
  // internal reader reports it as not found and not as a wrong type.
  EXPECT_EQ(cases[5].second, "Property \"Phi\" cannot be found.");
}

TEST_F(MaterialXToolsTest, MultiValueReaderStopsAtTheFirstFailure) {
  // The value -1 marks a target that has not been written.
  double a = -1, b = -1, c = -1;
  EXPECT_THROW(TMaterialXTools::GetUserPropertyValuesFrom(M(), {{"Phi", &a}, {"Nope", &b}, {"Shared", &c}}),
               EMaterialXTools);
  // Values are written one by one and are not taken back on failure: "Phi" was stored before
  // "Nope" raised, while "Shared" was not reached although it exists.
  EXPECT_EQ(a, 30.0);
  EXPECT_EQ(b, -1.0);
  EXPECT_EQ(c, -1.0);
}

TEST_F(MaterialXToolsTest, GeneralValuesGoToTheWriterOfTheirKind) {
  // The kind held by the TValue picks the writer, and the writer then checks the property. The
  // fields of the material are read directly, so the checks do not lean on the readers.
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Drained", TValue::FromBoolean(false));
  EXPECT_FALSE(Material->FDrained);
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Mode", TValue::FromInteger(2));
  EXPECT_EQ(Material->FMode, 2);
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Phi", TValue::FromDouble(25.0));
  EXPECT_EQ(Material->FPhi, 25.0);
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Identification", TValue::FromString("Peat"));
  EXPECT_EQ(Material->FIdentification, "Peat");
  // An integer is not widened for a property of doubles: 1 onto "Phi" is refused, although 1.0
  // would be taken.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserPropertyValueFrom(M(), "Phi", TValue::FromInteger(1)); }),
            "Property \"Phi\" is not of type Integer.");
  // This writer calls the floating kind Extended, where the readers say Double. The texts are
  // compared exactly, so both wordings are part of the contract.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserPropertyValueFrom(M(), "Mode", TValue::FromDouble(1)); }),
            "Property \"Mode\" is not of type Extended.");
  // An empty TValue has no writer at all; the number in brackets is its kind, 0.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserPropertyValueFrom(M(), "Phi", TValue()); }),
            "Property \"Phi\" cannot set from a general TValue because the type kind is not supported (0).");
}

TEST_F(MaterialXToolsTest, QueryValuesComeFromTheMaterialsFunction) {
  double depth = 0;
  // With no query function set there is no answer, and the property that depends on the query
  // reads -1.
  EXPECT_FALSE(TMaterialXTools::TryGetQueryValueFrom(M(), "Depth", depth));
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), "ProjectDepth"), -1.0);
  Material->SetPropertyQueryFunc(
      [](const std::string& AName) { return AName == "Depth" ? TValue::FromInteger(7) : TValue(); });
  // The question starts at a collection and still reaches the function set on the material. The
  // function answers with the integer 7, which is widened to 7.0 for the double asked for.
  EXPECT_TRUE(TMaterialXTools::TryGetQueryValueFrom(Strength(), "Depth", depth));
  EXPECT_EQ(depth, 7.0);
  std::int64_t other = 0;
  // For a name it does not know the function returns an empty TValue, which counts as no answer.
  EXPECT_FALSE(TMaterialXTools::TryGetQueryValueFrom(M(), "Other", other));
}

// A loaded project's data model answers every query with a double: a whole one is an integer
// answer; a fraction, infinity or NaN is none.
TEST_F(MaterialXToolsTest, AWholeDoubleAnswersAnIntegerQuery) {
  // Where no answer is expected, Value is 0, the number the target starts with, so a refused 2.5
  // must not show up as a truncated 2.
  const struct {
    double Answer;
    bool Found;
    std::int64_t Value;
  } cases[] = {{3.0, true, 3},
               {-12.0, true, -12},
               {0.0, true, 0},
               {2.5, false, 0},
               {std::numeric_limits<double>::infinity(), false, 0},
               {std::nan(""), false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    // The function refers to an element of cases, so it may be called only while that array
    // exists; the next round replaces it.
    Material->SetPropertyQueryFunc([&c](const std::string&) { return TValue::FromDouble(c.Answer); });
    std::int64_t number = 0;
    EXPECT_EQ(TMaterialXTools::TryGetQueryValueFrom(Strength(), "IdentificationNumber", number), c.Found);
    EXPECT_EQ(number, c.Value);
  }
}

TEST_F(MaterialXToolsTest, PresentationValuesNeedADouble) {
  TQvxIntrinsicProperty* phi = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  // With null as the last argument the presentation value is the plain stored value, 30.
  EXPECT_EQ(TMaterialXTools::GetPropertyPresentationValue(phi, nullptr), 30.0);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyPresentationValueFrom(M(), "Phi", nullptr), 30.0);
  // "Mode" is found but holds an integer. It is refused and not converted, just as in the plain
  // double reader.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetUserPropertyPresentationValueFrom(M(), "Mode", nullptr); }),
            "Property \"Mode\" is not of type Double.");
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetInternalPropertyPresentationValueFrom(M(), "Nope", nullptr); }),
            "Property \"Nope\" cannot be found.");
}

TEST_F(MaterialXToolsTest, ApplyingAPropertyCopiesItsValueByName) {
  QvxPtr<TTreeMX_Material> other = NewMaterial("Other");
  // The two materials differ in this value, so the 12.0 found below can only have come from the
  // other one.
  other->FPhi = 12.0;
  TMaterialXTools::ApplyIntrinsicPropertyToMaterial(M(), TMaterialXTools::GetUserPropertyFrom(other.get(), "Phi"));
  EXPECT_EQ(Material->FPhi, 12.0);
  // The target has an "Eref" too, but a persistent one, which applying does not write to. The
  // message names the property instead of saying that it was not found.
  EXPECT_EQ(MessageOf([&] {
              TMaterialXTools::ApplyIntrinsicPropertyToMaterial(
                  M(), TMaterialXTools::GetInternalPropertyFrom(other.get(), "Eref"));
            }),
            "Unable to apply the intrinsic property of type Eref to the material");
}

// ---- tables: the derived "Curve" shows the rows of the persistent "Curve";
// "Factors" is a table of doubles in a derived collection.

std::vector<double> ValuesOf(TIPAdvancedTable* ATable) {
  // Flattens the table into one list, the cells of a row next to each other, so that a whole table
  // can be compared in one step. AsDouble makes integer and floating cells comparable.
  std::vector<double> values;
  for (const TValue& value : TIPAdvancedTableHelper::GetTableValuesAsTValueArray(ATable))
    values.push_back(value.AsDouble());
  return values;
}

TEST_F(MaterialXToolsTest, TableWritersFillTheDerivedTableRowByRow) {
  // The cast is unchecked and relies on the fixture declaring "Curve" as a table. The persistent
  // table is held here on purpose, to see what a write to the derived one does to the stored rows.
  auto* persistent = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(M(), "Curve"));
  auto* factors = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetUserPropertyFrom(M(), "Factors"));
  ASSERT_NE(persistent, nullptr);
  ASSERT_NE(factors, nullptr);
  // General values reach the stored rows through the derived table, integers as doubles.
  TMaterialXTools::SetUserTableValuesFrom(M(), "Curve",
                                          std::vector<TValue>{TValue::FromDouble(0.0), TValue::FromInteger(0),
                                                              TValue::FromDouble(0.01), TValue::FromDouble(150.0)});
  // Four values make the two rows (0, 0) and (0.01, 150), read from the persistent table although
  // the derived one was written.
  EXPECT_EQ(ValuesOf(persistent), (std::vector<double>{0.0, 0.0, 0.01, 150.0}));
  // The table has two columns, so six values make three rows.
  TMaterialXTools::SetUserTableValuesFrom(M(), "Factors", std::vector<double>{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // A shorter table drops the rows beyond it.
  TMaterialXTools::SetUserTableValuesFrom(M(), "Factors", std::vector<double>{7, 8});
  // Two values make one row; the second and third rows of the earlier write are gone.
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{7, 8}));

  // Each writer names the kind it needs.
  EXPECT_EQ(MessageOf([&] {
              // "Curve" is a table, but not of the class that holds doubles. The overload for
              // plain doubles needs that class, while the one for TValue above accepts both
              // tables.
              TMaterialXTools::SetUserTableValuesFrom(M(), "Curve", std::vector<double>{1, 2});
            }),
            "Property \"Curve\" is not of type AdvancedTableDoubles.");
  EXPECT_EQ(MessageOf([&] {
              TMaterialXTools::SetUserTableValuesFrom(M(), "Phi", std::vector<TValue>{TValue::FromDouble(1)});
            }),
            "Property \"Phi\" is not of type AdvancedTable.");
  // The name is looked up before the values matter, so even an empty list raises for an unknown
  // property.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserTableValuesFrom(M(), "Nope", std::vector<TValue>{}); }),
            "Property \"Nope\" cannot be found.");
  // A length that is no multiple of the column count changes nothing.
  EXPECT_THROW(TMaterialXTools::SetUserTableValuesFrom(M(), "Factors", std::vector<double>{1, 2, 3}), Exception);
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{7, 8}));
}

TEST_F(MaterialXToolsTest, GeneralArraysGoToATableWriter) {
  auto array = [](std::vector<TValue> AValues) { return TValue::FromArray(std::move(AValues)); };
  // Both pointers are kept across the writes below: a write changes the rows and leaves the table
  // object in place.
  auto* factors = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetUserPropertyFrom(M(), "Factors"));
  auto* curve = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetUserPropertyFrom(M(), "Curve"));
  // Doubles onto a table of doubles, and onto a table of another class.
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Factors", array({TValue::FromDouble(1), TValue::FromDouble(2)}));
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{1, 2}));
  // An array of doubles alone does not decide the writer. "Curve" is refused by the overload for
  // doubles, so the class of the table has to be looked at as well.
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Curve", array({TValue::FromDouble(3), TValue::FromDouble(4)}));
  EXPECT_EQ(ValuesOf(curve), (std::vector<double>{3, 4}));
  // Mixed plain values take the general writer.
  TMaterialXTools::SetUserPropertyValueFrom(M(), "Factors", array({TValue::FromInteger(5), TValue::FromDouble(6)}));
  // The integer 5 is stored as 5.0 beside the 6.0.
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{5, 6}));
  // An array asks for a table whatever its elements are, so the message names the table and not
  // Double.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserPropertyValueFrom(M(), "Phi", array({TValue::FromDouble(1)})); }),
            "Property \"Phi\" is not of type AdvancedTable.");
  // Arrays of arrays, objects, streams or nested values are no table.
  for (const TValue& element : {array({}), TValue::FromObject(nullptr), TValue::FromValue(TValue::FromDouble(1))})
    EXPECT_EQ(MessageOf([&] { TMaterialXTools::SetUserPropertyValueFrom(M(), "Factors", array({element})); }),
              "Property \"Factors\" cannot set from an array of this kind because the type kind is not supported "
              "(array of " +
                  std::string(EnumName(element.Kind())) + ").");
  // None of the refused arrays cleared the table before it failed.
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{5, 6}));
}

TEST_F(MaterialXToolsTest, ApplyingATableCopiesItsRows) {
  QvxPtr<TTreeMX_Material> other = NewMaterial("Other");
  // Four values make two rows; the second apply below brings only one, so it also shows that
  // surplus rows are dropped.
  TMaterialXTools::SetUserTableValuesFrom(other.get(), "Factors", std::vector<double>{0.5, 1.5, 2.5, 3.5});
  TMaterialXTools::ApplyIntrinsicPropertyToMaterial(M(), TMaterialXTools::GetUserPropertyFrom(other.get(), "Factors"));
  auto* factors = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetUserPropertyFrom(M(), "Factors"));
  EXPECT_EQ(ValuesOf(factors), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  // The rows of a derived table reach the other material's stored rows.
  TMaterialXTools::SetUserTableValuesFrom(other.get(), "Factors", std::vector<double>{9, 10});
  TMaterialXTools::ApplyIntrinsicPropertyToMaterial(M(), TMaterialXTools::GetUserPropertyFrom(other.get(), "Factors"));
  TMaterialXTools::SetUserTableValuesFrom(other.get(), "Curve",
                                          std::vector<TValue>{TValue::FromDouble(0.1), TValue::FromDouble(20.0)});
  // The rows pass from the other material's derived table to the derived table here and from there
  // into the stored one, which is what the check reads.
  TMaterialXTools::ApplyIntrinsicPropertyToMaterial(M(), TMaterialXTools::GetUserPropertyFrom(other.get(), "Curve"));
  EXPECT_EQ(ValuesOf(static_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(M(), "Curve"))),
            (std::vector<double>{0.1, 20.0}));
  // A table takes rows only.
  TIPDoubleDeclaration notATable("Curve", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Curve", -1);
  // The number bears the name of a table, so the target is found by name and the kind of the
  // source is what fails. It is destroyed before its declaration, as it was made after it.
  auto number = notATable.CreateInstanceOfProperty(other.get());
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::ApplyIntrinsicPropertyToMaterial(M(), number.get()); }),
            "Property \"Curve\" is not of type AdvancedTable.");
}

TEST(MaterialXDivisionGuards, ZeroDivisorsAndDefaults) {
  // The divisor 1e-13 is below the given tolerance 1e-12, so it counts as zero and the default 5
  // is returned.
  EXPECT_EQ(DivideOrDefault(1, 1e-13, 5, 1e-12), 5.0);
  // A tolerance of 0 does not ask for an exact comparison with zero: 1e-13 still yields the
  // default.
  EXPECT_EQ(DivideOrDefault(1, 1e-13, 5, 0), 5.0);
  // The divisor 4 is far above the tolerance, so the quotient 1 / 4 = 0.25 is returned and the
  // default is ignored.
  EXPECT_EQ(DivideOrDefault(1, 4, 5, 1e-12), 0.25);
  // With tolerance 0 a tiny divisor counts as zero here too, also with a negative sign.
  EXPECT_THROW(RaiseIfZeroDivisor(-1e-12, 0), EMaterialXDivisionByZero);
  EXPECT_NO_THROW(RaiseIfZeroDivisor(1e-6, 1e-12));
}

TEST_F(MaterialXToolsTest, DependentGroupsFollowTheAnswers) {
  using namespace test::mxfamily;
  std::vector<std::string> seen;
  // Walks the diamond from its root, where Left and Right both lead to Bottom. The answer given
  // for Left is the only thing that changes; the other groups answer 0.
  auto walk = [&](int AAnswerForLeft) {
    seen.clear();
    TMaterialXTools::EnumerateDependentAPGs(APGClass<TTestMX_RootAPG_Diamond>(), [&](TMXAPGClassRef A) {
      seen.push_back(A->ClassName());
      return A == APGClass<TTestMX_APG_Left>() ? AAnswerForLeft : 0;
    });
  };
  // Answer 0 goes on into the group. Bottom is reported under Left and again under Right, as
  // groups met twice are not filtered out.
  walk(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"TTestMX_RootAPG_Diamond", "TTestMX_APG_Left", "TTestMX_APG_Bottom",
                                            "TTestMX_APG_Right", "TTestMX_APG_Bottom"}));
  // Answer 1 leaves out what hangs below the group but goes on beside it: Bottom under Left is
  // gone, the one under Right stays.
  walk(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"TTestMX_RootAPG_Diamond", "TTestMX_APG_Left", "TTestMX_APG_Right",
                                            "TTestMX_APG_Bottom"}));
  // Answer 2 ends the whole walk, so Right is not reached either.
  walk(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"TTestMX_RootAPG_Diamond", "TTestMX_APG_Left"}));
  try {
    walk(7);
    // Reached only if the unknown answer 7 raised nothing.
    ADD_FAILURE();
  } catch (const EMaterialXTools& e) {
    EXPECT_STREQ(e.what(), "Unknown APG result enum encountered: 7");
  }
  // A cycle ends.
  seen.clear();
  // The callback answers 0 throughout, so it does nothing to end the walk itself; the walk has to
  // notice the cycle, and stops after three reports.
  TMaterialXTools::EnumerateDependentAPGs(APGClass<TTestMX_APG_CycleA>(), [&](TMXAPGClassRef A) {
    seen.push_back(A->ClassName());
    return 0;
  });
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MaterialXToolsTest, PositionsAreFoundByNameOrAlias) {
  // The property's name comes first and its alias second.
  TMaterialXRegistries::RegisterAlias("Phi", "FrictionAngle");
  std::string alias;
  std::vector<std::string> published;
  // The position to expect is taken from the order of this enumeration and not from a literal, so
  // the test stays right when the fixture gains properties.
  TMaterialXTools::EnumerateUserProperties(
      M(),
      [&](TQvxIntrinsicProperty* p) {
        published.push_back(p->Name());
        return false;
      },
      nullptr, true);
  const int phi = static_cast<int>(std::find(published.begin(), published.end(), "Phi") - published.begin());
  // The search is by alias, and the out parameter receives the property's own name.
  EXPECT_EQ(TMaterialXTools::FindPositionOfIntrinsicPropertyOrAlias(M(), "FrictionAngle", alias), phi);
  EXPECT_EQ(alias, "Phi");
  // Without a match the position is -1 and the out parameter is cleared; the "Phi" of the call
  // before must not remain in it.
  EXPECT_EQ(TMaterialXTools::FindPositionOfIntrinsicPropertyOrAlias(M(), "Nothing", alias), -1);
  EXPECT_EQ(alias, "");
}

// Lookups by hash need both parts to agree: if two names counted as equal but had different
// hashes, a search for one would miss the other.
TEST(MaterialXNames, EqualityAndHashFoldAsciiCaseOnly) {
  const TMXNameHashAsciiCI hash;
  const TMXNameEqualAsciiCI equal;
  struct Case {
    const char* Left;
    const char* Right;
    bool Equal;
  };
  // Upper and lower case ASCII letters differ in the bit 0x20, but so do other characters: "[" is
  // 0x5B and "{" 0x7B, "@" is 0x40 and the backquote 0x60. Folding by that bit alone would make
  // them equal. The bytes 0xAF and 0x8F differ by it too and must stay apart. The later pairs have
  // 2, 5, 7, 8, 9 and 18 characters, so a comparison in blocks is tested below, at and beyond
  // eight bytes.
  for (const Case& c :
       {Case{"", "", true}, Case{"phi", "PHI", true}, Case{"TargetFrequency1", "targetfrequency1", true},
        Case{"RayleighDampingInputMethod", "RAYLEIGHDAMPINGINPUTMETHOD", true},
        Case{"TargetFrequency1", "TargetFrequency2", false}, Case{"Phi", "Phi ", false}, Case{"[a]", "{A}", false},
        Case{"@", "`", false}, Case{"Ph\xc3\xaf", "PH\xc3\xaf", true}, Case{"Ph\xc3\xaf", "Ph\xc3\x8f", false},
        Case{"abcdefgh_", "ABCDEFGH-", false},
        // Every length's way of comparing, with the difference in each part.
        Case{"ab", "AB", true}, Case{"ab", "ac", false}, Case{"Drain", "DRAIN", true}, Case{"Drain", "Drein", false},
        Case{"abcdefg", "ABCDEFG", true}, Case{"abcdefg", "abcxefg", false}, Case{"GammaSat", "gammasat", true},
        Case{"GammaSat", "GammaSet", false}, Case{"K0Primary", "K0PRIMARY", true},
        Case{"K0Primary", "K1Primary", false}, Case{"SaturationResidual", "saturationresiduaL", true},
        Case{"SaturationResidual", "SaturationResiduel", false}}) {
    EXPECT_EQ(equal(c.Left, c.Right), c.Equal) << c.Left << " / " << c.Right;
    // Only equal names are held to equal hashes. Different names may share a hash, so nothing is
    // asked of them.
    if (c.Equal) {
      EXPECT_EQ(hash(c.Left), hash(c.Right)) << c.Left;
    }
  }
}

// ---- the cache

struct MaterialXCacheTest : MaterialXToolsTest {};

// Enabling is counted, so brackets can be nested and the inner end does not take the cache from
// the outer one.
TEST_F(MaterialXCacheTest, EnableTwiceDisableOnceKeepsTheCache) {
  EXPECT_FALSE(TMaterialXIPCache::IsCachingEnabled());
  TMaterialXIPCache::EnableCaching();
  TMaterialXIPCache::EnableCaching();
  TQvxIntrinsicProperty* phi = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  // The first lookup makes the record for this material.
  EXPECT_EQ(TMaterialXIPCache::CachedRootCount(), 1);
  TMaterialXIPCache::DisableCaching();
  // Two enables and one disable leave a count of 1, so the record must still be there.
  EXPECT_TRUE(TMaterialXIPCache::IsCachingEnabled());
  EXPECT_EQ(TMaterialXIPCache::CachedRootCount(), 1);
  TQvxIntrinsicProperty* cached = nullptr;
  // Asks the cache itself, without a walk to fall back on. The name was stored as "Phi" and is
  // found as "PHI".
  EXPECT_TRUE(TMaterialXIPCache::TryGetCachedProperty(M(), "PHI", TGetPropertyFilterRec::User(), cached));
  EXPECT_EQ(cached, phi);
  // The two kinds are kept apart in the record. A miss also resets the out parameter, which still
  // held the property from the call before.
  EXPECT_FALSE(TMaterialXIPCache::TryGetCachedProperty(M(), "Phi", TGetPropertyFilterRec::Internal(), cached));
  EXPECT_EQ(cached, nullptr);
  // The count reaches 0, and with that the records are dropped.
  TMaterialXIPCache::DisableCaching();
  EXPECT_FALSE(TMaterialXIPCache::IsCachingEnabled());
  EXPECT_EQ(TMaterialXIPCache::CachedRootCount(), 0);
  // A stray disable does not underflow.
  TMaterialXIPCache::DisableCaching();
  TMaterialXIPCache::EnableCaching();
  // Had the stray disable taken the count to -1, this one enable would only have brought it back
  // to 0.
  EXPECT_TRUE(TMaterialXIPCache::IsCachingEnabled());
  // Restores the balance: the count does not belong to the fixture, and a later test on this
  // thread would otherwise start with caching on.
  TMaterialXIPCache::DisableCaching();
}

TEST_F(MaterialXCacheTest, CachedLookupsMatchTheWalk) {
  // Hits and misses alike, for both kinds (a name in blanks is trimmed by the walk).
  const std::vector<std::string> names = {"Phi", "phi", " Phi ", "Eref", "Shared", "Nope", "Identification", ""};
  // Filled before the scope below begins, so these answers come from the plain walk. The first of
  // a pair is the user answer, the second the internal one.
  std::vector<std::pair<TQvxIntrinsicProperty*, TQvxIntrinsicProperty*>> walked;
  for (const std::string& name : names)
    walked.emplace_back(TMaterialXTools::GetUserPropertyFrom(M(), name),
                        TMaterialXTools::GetInternalPropertyFrom(M(), name));
  TMaterialXIPCacheScope scope;
  // The first pass fills the record, the second reads what the first left there, including the
  // names that were not found.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), names[i]), walked[i].first) << "'" << names[i] << "'";
      EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), names[i]), walked[i].second) << "'" << names[i] << "'";
    }
  // Entry 2 is the name in blanks. This makes sure that the walk does find it, so that the
  // comparison above was not between two nulls.
  EXPECT_NE(walked[2].first, nullptr);
  for (const char* name : {"Phi", "phi", "Shared", "Mode", "Identification"})
    EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), name), TMaterialXTools::GetUserPropertyFrom(M(), name)) << name;
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Shared")->Owner(), Material->GetUserMXPropertyCollection());
  EXPECT_FALSE(TMaterialXTools::GetInternalPropertyFrom(M(), "Shared")->IsDerived());
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Eref"), nullptr);
}

TEST_F(MaterialXCacheTest, HashedNamesFindWhatTextsFind) {
  // Blanks, case, misses and both kinds, without the cache and with it.
  const std::vector<std::string> names = {"Phi", "PHI", " Phi ", "Eref", "Shared", "Nope", "Identification", ""};
  // The first round runs without the cache, the second with it. A scope object would not fit,
  // since the cache is wanted in one round only.
  for (int cached = 0; cached < 2; ++cached) {
    if (cached) TMaterialXIPCache::EnableCaching();
    for (int pass = 0; pass < 2; ++pass)
      for (const std::string& text : names) {
        const TMXName name(text);
        for (const TGetPropertyFilterRec filter : {TGetPropertyFilterRec::User(), TGetPropertyFilterRec::Internal()}) {
          // The lookup by text is the reference for the one by TMXName, for both kinds and for
          // starts at the material and at a collection.
          EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), name, filter),
                    TMaterialXTools::GetPropertyFromRoot(M(), text, filter))
              << "'" << text << "' cached " << cached;
          EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(Strength(), name, filter),
                    TMaterialXTools::GetPropertyFromRoot(Strength(), text, filter))
              << "'" << text << "' cached " << cached;
        }
      }
    EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), TMXName("phi")), 30.0);
    EXPECT_TRUE(TMaterialXTools::GetUserBooleanValueFrom(M(), TMXName("Drained")));
    EXPECT_EQ(TMaterialXTools::GetInternalBooleanValueFrom(M(), TMXName("Drained")),
              TMaterialXTools::GetInternalBooleanValueFrom(M(), "Drained"));
    // The message shows the name as text, so a TMXName must keep its text beside the hash.
    EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetUserPropertyValueFrom(M(), TMXName("Nope")); }),
              "Property \"Nope\" cannot be found.");
    EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetInternalPropertyValueFrom(M(), TMXName("Phi")); }),
              "Property \"Phi\" cannot be found.");
    EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetUserBooleanValueFrom(M(), TMXName("Phi")); }),
              "Property \"Phi\" is not of type Boolean.");
    // Matches the enable at the top of the round. The checks between are EXPECTs, which do not
    // leave the function when they fail.
    if (cached) TMaterialXIPCache::DisableCaching();
  }
}

TEST_F(MaterialXCacheTest, APropertyAddedWhileCachingIsFound) {
  TMaterialXIPCacheScope scope;
  // Asked before the property exists, so that the record has a chance to remember the miss. The
  // later lookup must not be answered from that.
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Added"), nullptr);
  // Static because the material is part of the fixture and outlives the locals of the test body;
  // the property in it needs its declaration until then.
  static TIPDoubleDeclaration declaration("Added", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Added", -1);
  TMXPropertyCollection* internal = Material->GetInternalMXPropertyCollection();
  // Create hands back an owner of a more general type, so the pointer is released, cast and
  // wrapped again. AddIntrinsicProperty then takes it over.
  auto created = TIPDouble::StaticClassType().Create(internal, &declaration);
  internal->AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(created.release())));
  TQvxIntrinsicProperty* added = TMaterialXTools::GetInternalPropertyFrom(M(), "Added");
  ASSERT_NE(added, nullptr);
  TQvxIntrinsicProperty* cached = nullptr;
  // The successful lookup has also entered the property in the record, where it is found in other
  // case as well.
  EXPECT_TRUE(TMaterialXIPCache::TryGetCachedProperty(M(), "added", TGetPropertyFilterRec::Internal(), cached));
  EXPECT_EQ(cached, added);
}

// A property whose declaration takes another name inside a cached bracket
// answers to the new name only, by text and by a name hashed once, as the walk
// finds it.
TEST_F(MaterialXCacheTest, APropertyRenamedWhileCachingAnswersToItsNewName) {
  // Not const, unlike the second declaration, because Assign overwrites it below. Both are static,
  // so the property's declaration outlives the test body.
  static TIPDoubleDeclaration declaration("Early", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Early", -1);
  static const TIPDoubleDeclaration renamed("Later", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Later", -1);
  TMXPropertyCollection* internal = Material->GetInternalMXPropertyCollection();
  auto created = TIPDouble::StaticClassType().Create(internal, &declaration);
  // The raw pointer is kept for the comparisons; the collection owns the property from the next
  // line on.
  auto* property = static_cast<TQvxIntrinsicProperty*>(created.release());
  internal->AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty>(property));
  const TMXName early("Early");
  const TMXName later("Later");
  TMaterialXIPCacheScope scope;
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Early"), property);
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), early, TGetPropertyFilterRec::Internal()), property);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Later"), nullptr);
  // The readers by a hashed name, asked twice so that the second answers from
  // the memory of the first.
  static_cast<TIPDouble*>(property)->SetValue(4.5);
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(M(), early), 4.5);
  // Changes the name beneath the cache: no property is added, removed or replaced, so the pointers
  // and their number stay the same. The name must therefore be checked again when a remembered
  // answer is used.
  declaration.Assign(&renamed);
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), early, TGetPropertyFilterRec::Internal()), nullptr);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Early"), nullptr);
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetInternalPropertyValueFrom(M(), early); }),
            "Property \"Early\" cannot be found.");
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), later, TGetPropertyFilterRec::Internal()), property);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "later"), property);
  // The value is still 4.5, as only the declaration changed and not the property.
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(M(), later), 4.5);
}

// A root's own derived property answers before its tree's of the same name,
// also to a reader by a hashed name whose tree answer is remembered from
// another root of the same layout.
TEST_F(MaterialXCacheTest, ARootsOwnPropertyAnswersBeforeARememberedTreeAnswer) {
  // Built the same way as the fixture's material, so both trees have one layout and a place
  // remembered for one fits the other.
  QvxPtr<TTreeMX_Material> second = NewMaterial("Material_2");
  // The getter gives a fixed 12.0, which tells this property from the 30.0 of the one in the tree;
  // the setter does nothing.
  static TIPDoubleWithUnit_DerivedExternalDeclaration declaration(
      "Phi", TQvxIntrinsicPropertyConfig{}, [](TIPDouble*) { return 12.0; }, [](TIPDouble*, double) {}, "Phi");
  const TMXName phi("Phi");
  TMaterialXIPCacheScope scope;
  // Makes the reader remember where "Phi" sits in this layout before the second material is asked.
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), phi), 30.0);
  QvxPtr<TQvxIntrinsicProperty> made = declaration.CreateInstanceOfProperty(second.get());
  TQvxIntrinsicProperty* own = made.get();
  ASSERT_TRUE(own->IsDerived());
  // The list takes over the property; own remains as a borrowed pointer for the check below.
  second->GetIntrinsicPropertyList()->Add(made.release());
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(second.get(), "Phi", TGetPropertyFilterRec::User()), own);
  // The two roots are asked in turn, so an answer remembered for one would show up at once as the
  // wrong number at the other.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(second.get(), phi), 12.0);
    EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), phi), 30.0);
  }
}

// A bracket is its thread's own: another thread meanwhile reads uncached, and
// finds what the walk finds.
TEST_F(MaterialXCacheTest, ABracketIsItsThreadsOwn) {
  TMaterialXIPCacheScope scope;
  TQvxIntrinsicProperty* phi = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  ASSERT_NE(phi, nullptr);
  EXPECT_EQ(TMaterialXIPCache::CachedRootCount(), 1);
  // These start with values that differ from the expected ones, so a thread that stored nothing
  // could not pass the checks.
  bool enabledThere = true;
  int recordsThere = -1;
  TQvxIntrinsicProperty* phiThere = nullptr;
  // Joined at once, so the two threads do not read the tree at the same time, and the stored
  // results can be read afterwards without a lock.
  std::thread([&] {
    enabledThere = TMaterialXIPCache::IsCachingEnabled();
    phiThere = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
    recordsThere = TMaterialXIPCache::CachedRootCount();
  }).join();
  EXPECT_FALSE(enabledThere);
  EXPECT_EQ(phiThere, phi);
  // The lookup in the other thread succeeded but left no record, since no bracket was open there.
  EXPECT_EQ(recordsThere, 0);
  EXPECT_TRUE(TMaterialXIPCache::IsCachingEnabled());
  EXPECT_EQ(TMaterialXIPCache::CachedRootCount(), 1);
}

// Trees of one layout share where each name sits, yet every material answers
// with its own properties; a tree that differs from the others by one property
// (another declaration in the same place, or one property more) answers as
// its walk does, in the same bracket and in the next.
TEST_F(MaterialXCacheTest, MaterialsOfOneLayoutAnswerEachFromTheirOwnTree) {
  QvxPtr<TTreeMX_Material> second = NewMaterial("Material_2");
  QvxPtr<TTreeMX_Material> third = NewMaterial("Material_3");
  // Static, so that these declarations outlive the third material, which is a local and holds
  // properties made from them.
  static TIPDoubleDeclaration other("Other", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Other", -1);
  static TIPDoubleDeclaration extra("Extra", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Extra", -1);
  // The third material: its internal collection's last property swapped for
  // another declaration, then one property more there.
  TMXPropertyCollection* internal = third->GetInternalMXPropertyCollection();
  const int last = internal->PropertySlotCount() - 1;
  // Gives null for a slot whose property has not been made yet, hence the ASSERT before it is
  // used.
  TQvxIntrinsicProperty* replaced = internal->PropertyIfMade(last);
  ASSERT_NE(replaced, nullptr);
  // Copied before the removal, since replaced must not be used after it.
  const std::string replacedName = replaced->Name();
  internal->RemoveIntrinsicPropertyByName(replacedName);
  auto created = TIPDouble::StaticClassType().Create(internal, &other);
  // The number of properties is now the same as before the removal, so a comparison of counts
  // alone would take this tree for one of the common layout.
  internal->AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(created.release())));
  const std::vector<TQvxMaterialX*> materials = {M(), second.get(), third.get()};
  // The replaced name and "Other" tell the third material from the first two; "Extra" exists in
  // none of them until it is added further down.
  const std::vector<std::string> names = {"Phi", "Shared", "Eref", replacedName, "Other", "Extra", "Name"};
  std::vector<TQvxIntrinsicProperty*> walked;
  // Collects the answers by material, then name, then kind, user before internal. It has to run
  // outside a bracket to be a reference.
  const auto walkAll = [&] {
    walked.clear();
    for (TQvxMaterialX* material : materials)
      for (const std::string& name : names)
        for (const TGetPropertyFilterRec filter : {TGetPropertyFilterRec::User(), TGetPropertyFilterRec::Internal()})
          walked.push_back(TMaterialXTools::GetPropertyFromRoot(material, name, filter));
  };
  // Runs through the same three loops as walkAll, so that i points at the answer for the same
  // question. Change the nesting in both or in neither.
  const auto expectCachedAsWalked = [&](const char* AWhen) {
    std::size_t i = 0;
    for (TQvxMaterialX* material : materials)
      for (const std::string& name : names)
        for (const TGetPropertyFilterRec filter : {TGetPropertyFilterRec::User(), TGetPropertyFilterRec::Internal()}) {
          const TMXName hashed(name);
          EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(material, name, filter), walked[i]) << name << " " << AWhen;
          EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(material, hashed, filter), walked[i]) << name << " " << AWhen;
          if (walked[i]) {
            // A property found must lead back to the material that was asked, which a neighbour's
            // property from the same place would not.
            EXPECT_EQ(TMaterialXTools::GetRootMaterialXFrom(walked[i]), material) << name << " " << AWhen;
          }
          ++i;
        }
  };
  walkAll();
  // The internal "Other": the third material's only.
  const auto at = [&](std::size_t AMaterial, std::size_t AName) {
    // There are two answers for each name, and + 1 picks the internal one. With 7 names, "Other"
    // in the third material is (2 * 7 + 4) * 2 + 1 = 37 of the 42 entries.
    return walked[(AMaterial * names.size() + AName) * 2 + 1];
  };
  EXPECT_EQ(at(0, 4), nullptr);
  EXPECT_NE(at(2, 4), nullptr);
  {
    TMaterialXIPCacheScope scope;
    expectCachedAsWalked("first bracket");
    // The first run fills the records, this one reads them.
    expectCachedAsWalked("again");
  }
  auto more = TIPDouble::StaticClassType().Create(internal, &extra);
  internal->AddIntrinsicProperty(QvxPtr<TQvxIntrinsicProperty>(static_cast<TQvxIntrinsicProperty*>(more.release())));
  // The reference is taken anew, since "Extra" now has an answer in the third material.
  walkAll();
  ASSERT_NE(TMaterialXTools::GetInternalPropertyFrom(third.get(), "Extra"), nullptr);
  {
    TMaterialXIPCacheScope scope;
    // The third tree has grown since its record was made, so what the first bracket learned about
    // it must not be used for it.
    expectCachedAsWalked("next bracket");
  }
}

// A collection rebuilt inside a cached bracket: the record of the old tree
// must not be read (under ASan a read of a freed property fails the run).
TEST_F(MaterialXCacheTest, ARebuildInsideACachedBracketNeverHandsOutAFreedProperty) {
  TMaterialXIPCacheScope scope;
  // Puts "Phi" into the record, so that there is something outdated to hand out later.
  TQvxIntrinsicProperty* before = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  ASSERT_NE(before, nullptr);
  TMXPropertyCollection* user = Material->GetUserMXPropertyCollection();
  Manager.LockRevert();
  // Destroys the collection together with its "Phi", so before dangles from here on and is not
  // used again.
  ASSERT_TRUE(user->RemoveFeatureOfType(&TTreeMX_Strength::StaticClassType()));
  // "Phi" lives in Strength only, so while that collection is gone the right answer is none.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Phi"), nullptr);
  AddCollection<TTreeMX_Strength>(user);
  Manager.UnlockRevert();
  TQvxIntrinsicProperty* after = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  ASSERT_NE(after, nullptr);
  // Strength() gives the new collection here. The new property is not compared with the old
  // address, as the allocator may hand out the same one again.
  EXPECT_EQ(after->Owner(), Strength());
  EXPECT_EQ(after->Name(), "Phi");
}

// A name hashed once answers from the record's memory of it while the tree
// stands; a rebuild inside the bracket makes it look again, and it then finds
// the new property (or none while the collection is gone), as a text does.
TEST_F(MaterialXCacheTest, AHashedNameFollowsARebuildInsideACachedBracket) {
  TMaterialXIPCacheScope scope;
  const TMXName phi("Phi");
  TQvxIntrinsicProperty* before = TMaterialXTools::GetPropertyFromRoot(M(), phi, TGetPropertyFilterRec::User());
  ASSERT_NE(before, nullptr);
  // The same name object is asked a second time, so this answer can come from memory.
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), phi, TGetPropertyFilterRec::User()), before);
  // What is remembered for the user kind must not answer for the internal kind, although the name
  // object is the same.
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), phi, TGetPropertyFilterRec::Internal()), nullptr);
  TMXPropertyCollection* user = Material->GetUserMXPropertyCollection();
  Manager.LockRevert();
  ASSERT_TRUE(user->RemoveFeatureOfType(&TTreeMX_Strength::StaticClassType()));
  EXPECT_EQ(TMaterialXTools::GetPropertyFromRoot(M(), phi, TGetPropertyFilterRec::User()), nullptr);
  // The reader goes the same way as the lookup and must not return the value of the removed
  // property.
  EXPECT_EQ(MessageOf([&] { TMaterialXTools::GetUserPropertyValueFrom(M(), phi); }),
            "Property \"Phi\" cannot be found.");
  AddCollection<TTreeMX_Strength>(user);
  Manager.UnlockRevert();
  TQvxIntrinsicProperty* after = TMaterialXTools::GetPropertyFromRoot(M(), phi, TGetPropertyFilterRec::User());
  ASSERT_NE(after, nullptr);
  // The lookup by text serves as the reference for the new property.
  EXPECT_EQ(after, TMaterialXTools::GetUserPropertyFrom(M(), "Phi"));
  EXPECT_EQ(after->Owner(), Strength());
  // The value survives the rebuild because "Phi" shows a field of the material and does not hold
  // the number itself.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(M(), phi), 30.0);
}

// A caching bracket after another may take the first one's record back only for
// the same tree: a property put into a collection's list directly (the
// material's serial left as it was), taken out again, and a collection rebuilt between brackets
// are found as the walk finds them.
TEST_F(MaterialXCacheTest, ATreeChangedBetweenCachedBracketsIsReadAnew) {
  TMXPropertyCollection* internal = Material->GetInternalMXPropertyCollection();
  {
    // This bracket leaves a record that holds both a hit and a miss, for the next one to take
    // back.
    TMaterialXIPCacheScope scope;
    ASSERT_NE(TMaterialXTools::GetUserPropertyFrom(M(), "Phi"), nullptr);
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Late"), nullptr);
  }
  {
    // Nothing changed in between, so the answers must be the same whether the record is reused or
    // built again.
    TMaterialXIPCacheScope scope;
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Late"), nullptr);
    EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Phi")->Owner(), Strength());
  }
  static TIPDoubleDeclaration declaration("Late", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Late", -1);
  auto created = TIPDouble::StaticClassType().Create(internal, &declaration);
  auto* late = static_cast<TQvxIntrinsicProperty*>(created.release());
  // Goes past AddIntrinsicProperty to the list itself, so the change has to be noticed from the
  // tree. The list owns the property from here on.
  internal->GetIntrinsicPropertyList()->Add(late);
  {
    TMaterialXIPCacheScope scope;
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Late"), late);
  }
  // Taken out again (and freed) the same way: the tree is shorter than the record's.
  internal->GetIntrinsicPropertyList()->Remove(late);
  {
    TMaterialXIPCacheScope scope;
    // The pointer late is dangling now; a reused record would still lead to it.
    EXPECT_EQ(TMaterialXTools::GetInternalPropertyFrom(M(), "Late"), nullptr);
  }
  TMXPropertyCollection* user = Material->GetUserMXPropertyCollection();
  Manager.LockRevert();
  ASSERT_TRUE(user->RemoveFeatureOfType(&TTreeMX_Strength::StaticClassType()));
  AddCollection<TTreeMX_Strength>(user);
  Manager.UnlockRevert();
  // Taken outside a bracket, so this is the answer of the walk on the rebuilt tree.
  TQvxIntrinsicProperty* walked = TMaterialXTools::GetUserPropertyFrom(M(), "Phi");
  ASSERT_NE(walked, nullptr);
  {
    TMaterialXIPCacheScope scope;
    EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Phi"), walked);
    // The owner is the new Strength, so the answer does not come from the tree before the rebuild.
    EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(M(), "Phi")->Owner(), Strength());
  }
}

}  // namespace
}  // namespace qvx
