/*
 * Exercises the text filters that select objects by type, property or metadata. The registry picks
 * the filter classes that accept a text and makes a filter of each; an object passes when at least
 * one of them matches. The fixture gives Soil a known value for each property kind, and the
 * matching tests compare texts with those values. The filter and class registries are reached
 * through static calls, so what a test changes in them has to be put back.
 */
#include "commands/QvxObjectFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/SystemOfUnits.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace object_filters_test {

using namespace test;

// The names keep the order of the registry's list, so the expectations depend on registration
// order as well as on acceptance.
std::vector<std::string> AcceptingClasses(const std::string& AText) {
  TQvxObjectFilterClassList classes;
  TQvxObjectFilterRegistry::GetMatchingFilterClasses(AText, classes);
  std::vector<std::string> names;
  for (const TQvxObjectFilterClass* filterClass : classes) names.push_back(filterClass->GetName());
  return names;
}

struct ObjectFiltersTest : ::testing::Test {
  CommandFixture F;
  // Both fixture classes are registered so that the type filter knows their names; an unregistered
  // name such as "Nothing" is refused as unknown.
  ObjectFiltersTest() {
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCommandFixtureItem::StaticClassType());
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCommandFixturePlate::StaticClassType());
    F.Soil->Depth()->SetValue(0.3);
    F.Soil->Count()->SetValue(5);
    F.Soil->Flag()->SetValue(true);
    F.Soil->Label()->SetValue("Clay");
    F.Soil->Mode()->SetIntValue(1);
    F.Soil->Ref()->SetValue(F.Plate(1));
    F.Soil->SetMetadata(R"({"Origin":"import"})");
  }
  // Members are destroyed after this body, so the fixture's objects still exist while their
  // classes are unregistered.
  ~ObjectFiltersTest() override {
    TQvxObjectClassRegistry::UnregisterClass(&TCommandFixturePlate::StaticClassType());
    TQvxObjectClassRegistry::UnregisterClass(&TCommandFixtureItem::StaticClassType());
  }
  // The filters live only for this one expression. A text that no class accepts gives an empty
  // list and so false, the same result as a filter that does not match.
  bool Passes(const std::string& AText, TObject* AObject, const TSystemOfUnits* AUnits = nullptr) {
    return TQvxObjectFilterRegistry::MakeAndGetMatchingFilters(AText)->AnyFilterMatches(AUnits, AObject, nullptr);
  }
};

TEST_F(ObjectFiltersTest, EachKindAcceptsItsOwnTexts) {
  const std::vector<std::string> type{"FilterByType"}, property{"FilterByProperty"}, none;
  const std::vector<std::string> both{"FilterByProperty", "FilterByMetadata"};
  struct Case {
    std::string Text;
    std::vector<std::string> Classes;
  };
  // A lone word is tried as a type name, trimmed and without regard to case. A path with an
  // operator goes to the property filter. The metadata filter joins in only for a path below
  // Metadata with = or !=, so "Metadata.Origin < 3" and "Metadata = x" stay with the property
  // filter.
  const std::vector<Case> cases = {
      {"CommandFixturePlate", type},
      {" commandfixtureitem ", type},
      {"Name = Soil_1", property},
      {"Name=Soil_1", property},
      {"Metadata.Origin = import", both},
      {"Metadata.Origin != import", both},
      {"Metadata.Origin < 3", property},
      {"Metadata = x", property},
      {"Name", none},
      {"1abc = 2", none},
      {"", none},
      {"Thickness <= 0.5", property},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptingClasses(c.Text), c.Classes) << c.Text;

  std::string error;
  EXPECT_FALSE(TOFByIntrProp::StaticClassType().Validate("Name", error));
  EXPECT_EQ(error, "No correct boolean operator specified");
  EXPECT_FALSE(TOFByIntrProp::StaticClassType().Validate("1abc = 2", error));
  EXPECT_EQ(error, "No correct identifier name specified: \"1abc\"");
  EXPECT_FALSE(TOFByType::StaticClassType().Validate("two words", error));
  EXPECT_EQ(error, "Invalid object type: \"two words\"");
  EXPECT_FALSE(TOFByType::StaticClassType().Validate("Nothing", error));
  EXPECT_EQ(error, "Unknown object type: \"Nothing\"");
  // A text without any accepting class yields an empty list, not null.
  EXPECT_EQ(TQvxObjectFilterRegistry::MakeAndGetMatchingFilters("Name")->Count(), 0);
}

TEST_F(ObjectFiltersTest, TheGrammarSplitsPathOperatorAndValue) {
  // Blanks are cut from both ends of the whole text before it is split, so the one after 255 is
  // gone while the one after the operator stays in the value.
  const TParsedFilter spaced = ParseObjectFilter("  Material.Colour = 255 ");
  EXPECT_EQ(spaced.Identifiers, (std::vector<std::string>{"Material", "Colour"}));
  EXPECT_EQ(spaced.Comparison, fcEqual);
  EXPECT_EQ(spaced.ReferenceValue, " 255") << "the value is not trimmed again";
  EXPECT_EQ(ParseObjectFilter("Name=Soil_1").ReferenceValue, "Soil_1");
  struct Case {
    std::string Text;
    TFilterComparison Comparison;
  };
  // Two-character operators have to win over their first character: "a <= 1" read as "<" would
  // leave "= 1" as the value.
  for (const Case& c : std::vector<Case>{{"a != 1", fcNotEqual},
                                         {"a <> 1", fcNotEqual},
                                         {"a < 1", fcLess},
                                         {"a > 1", fcGreater},
                                         {"a <= 1", fcLessOrEqual},
                                         {"a >= 1", fcGreaterOrEqual}})
    EXPECT_EQ(ParseObjectFilter(c.Text).Comparison, c.Comparison) << c.Text;
  EXPECT_FALSE(ParseObjectFilter("a ~ 1").Success());
  EXPECT_FALSE(ParseObjectFilter("a..b = 1").Success());
}

TEST_F(ObjectFiltersTest, PropertiesCompareByTheirKind) {
  struct Case {
    std::string Text;
    bool Soil;
  };
  // Soil holds the fixture's values. Depth compares with a tolerance, so 0.300000001 equals 0.3
  // and "> 0.3" fails. A value that cannot be read as the property's kind, such as "5x" or an
  // integer too large like 99999999999, matches nothing, not even with !=. Texts are trimmed and
  // compared without case. An unknown property acts as an empty text for = and !=, but fails for
  // <.
  const std::vector<Case> cases = {
      {"Depth < 0.5", true},
      {"Depth > 0.3", false},
      {"Depth <= 0.3", true},
      {"Depth >= 0.3", true},
      {"Depth >= 0.31", false},
      {"Depth = 0.300000001", true},
      {"Depth != 0.3", false},
      {"Depth = abc", false},
      {"Count = 5", true},
      {"Count = 5x", false},
      {"Count != 4", true},
      {"Count <= 5", true},
      {"Count < 5", false},
      {"Count = 99999999999", false},
      {"Count != 99999999999", false},
      {"Flag = TRUE", true},
      {"Flag = false", false},
      {"Flag != false", true},
      {"Flag = yes", false},
      {"Label = clay", true},
      {"Label =  CLAY ", true},
      {"Label < d", true},
      {"Label > d", false},
      {"Mode = Bottom left", true},
      {"Mode = Top", false},
      {"Mode = Nowhere", false},
      {"Ref = plate_1", true},
      {"Ref = ", false},
      {"Nope = ", true},
      {"Nope = x", false},
      {"Nope != x", true},
      {"Nope < 1", false},
      {"Depth.Deeper = x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Passes(c.Text, F.Soil.get()), c.Soil) << c.Text;
  // The fixture sets Ref on Soil alone, so this plate refers to nothing.
  EXPECT_TRUE(Passes("Ref = ", F.Plate(2))) << "a reference to nothing compares as an empty text";
}

TEST_F(ObjectFiltersTest, ValuesWithAUnitAreReadInTheCurrentUnit) {
  TSystemOfUnits millimetres;
  // The stored 0.3 corresponds to 300 mm. With this unit system the text 0.5 means 0.0005 in
  // stored terms, so "Depth < 0.5" turns false; with null units 0.5 is compared as it stands.
  millimetres.Length->SetPresentationUnit("mm");
  EXPECT_TRUE(Passes("Depth < 0.5", F.Soil.get()));
  EXPECT_FALSE(Passes("Depth < 0.5", F.Soil.get(), &millimetres)) << "0.5 mm";
  EXPECT_TRUE(Passes("Depth = 300", F.Soil.get(), &millimetres));
}

TEST_F(ObjectFiltersTest, TypesAndMetadataMatchAndAnyFilterPasses) {
  EXPECT_TRUE(Passes("CommandFixturePlate", F.Plate(1)));
  // Case does not decide this one: Soil is an item and not a plate.
  EXPECT_FALSE(Passes("commandfixtureplate", F.Soil.get()));
  EXPECT_TRUE(Passes("CommandFixtureItem", F.Soil.get()));

  // The metadata filter keeps the blank after "="; the property filter finds no
  // property "Metadata" and so no match either.
  EXPECT_FALSE(Passes("Metadata.Origin = import", F.Soil.get()));
  EXPECT_TRUE(Passes("Metadata.Origin =import", F.Soil.get()));
  EXPECT_TRUE(Passes("Metadata.Origin != other", F.Soil.get()));
  EXPECT_TRUE(Passes("Metadata.Origin !=", F.Soil.get())) << "has the key";
  // Plate(1) has no such key, so it fails even the form with !=, which asks only for the key when
  // no value follows.
  EXPECT_FALSE(Passes("Metadata.Origin =import", F.Plate(1)));
  EXPECT_FALSE(Passes("Metadata.Origin !=", F.Plate(1)));

  auto filters = TQvxObjectFilterRegistry::MakeAndGetMatchingFilters("Metadata.Origin =import");
  ASSERT_EQ(filters->Count(), 2);
  // Both filter classes accept the text, but only the metadata filter matches, hence 1 of 2.
  EXPECT_EQ(filters->CountFilterMatches(nullptr, F.Soil.get(), nullptr), 1);
  EXPECT_FALSE(TQvxObjectFilterList().AnyFilterMatches(nullptr, F.Soil.get(), nullptr));
}

TEST_F(ObjectFiltersTest, ReAddingAClassMovesItToTheEnd) {
  ASSERT_EQ(TQvxObjectFilterRegistry::Count(), 3);
  // The type filter was first of three; adding it again takes it out of index 0 and puts it at
  // index 2 without a duplicate.
  TQvxObjectFilterRegistry::Add(&TOFByType::StaticClassType());
  EXPECT_EQ(TQvxObjectFilterRegistry::Item(2), &TOFByType::StaticClassType());
  EXPECT_EQ(TQvxObjectFilterRegistry::Count(), 3);
  // Registering afresh brings back the default order for tests that run later in the same process.
  UnregisterObjectFilters();
  RegisterObjectFilters();
  EXPECT_EQ(TQvxObjectFilterRegistry::Item(0), &TOFByType::StaticClassType());
}

}  // namespace object_filters_test
}  // namespace qvx
