/*
 * Checks the containers that carry parameter values: the name and value list, the snapshot that
 * adds a material class to it, and the dictionary used to notice a changed state. Properties enter
 * a list by name and typed value, and leave it as a flat argument array, either in the order they
 * were added or in the order the material presents them. Snapshots and dictionaries compare
 * doubles with a small tolerance, which the tests bracket with one gap below it and one above.
 * Lists reject a repeated name, and snapshots of different material classes refuse to be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VarRecUtils.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace material_x_values_test {

using namespace test;
using namespace test::mxbuild;
using TNames = std::vector<std::string>;

// The names of an argument list (name, value, name, value, ...).
TNames NamesOf(const TConstArray& AArguments) {
  TNames names;
  // Names sit at the even positions, so the index moves by two: eight arguments give four names.
  // The array must hold complete pairs, or a trailing name would be listed without its value.
  for (std::size_t i = 0; i < AArguments.size(); i += 2) names.push_back(VarRecAsString(AArguments[i], false));
  return names;
}

// SI units as the presentation units of the object accessors, for the life of the guard.
struct ScopedPresentationUnits {
  // Must precede Registration, which hands out a pointer to it; the reverse order of destruction
  // then ends the registration while the units still exist.
  TSystemOfUnits Units;
  TSystemOfUnitsQueryFunctionRegistration Registration{[this](TObject*) { return &Units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
};

// Gives the property rather than its value, because AddParameter takes both the key and the typed
// value from it.
TQvxIntrinsicProperty* Shown(TQvxMaterialX* AMaterial, const std::string& AName) {
  return TMaterialXTools::GetUserPropertyFrom(AMaterial, AName);
}

TEST(MaterialXValues, PropertiesEnterAsCommandArgumentsAndTypedValues) {
  ScopedPresentationUnits units;
  BuildFamilyFixture f;
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "nu", 0.25);
  TMaterialParameterValueList list;
  list.AddParameter(Shown(soil.get(), "nu"));
  list.AddParameter(Shown(soil.get(), "DrainageType"));
  list.AddParameter(Shown(soil.get(), "Curve"));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0).Key, "nu");
  EXPECT_DOUBLE_EQ(list.Items(0).Value.AsDouble(), 0.25);
  // An enumeration by its value text, a table by its values in brackets.
  EXPECT_EQ(list.Items(1).Value.Kind(), tvkString);
  // Index 2 is the third pair, counted from zero as in Items. The text is checked by its brackets
  // alone, so the test does not depend on the numbers in the fixture's curve.
  const std::string curve = VarRecAsString(list.ArgumentOf(2), false);
  EXPECT_EQ(curve.front(), '[');
  EXPECT_EQ(curve.back(), ']');
  EXPECT_TRUE(list.GetItemByName("nu").HasValue());
  // Lookup is case-sensitive, and a name that is not found gives a result without a value instead
  // of raising.
  EXPECT_FALSE(list.GetItemByName("NU").HasValue());
  // A table without rows adds nothing.
  dynamic_cast<TIPAdvancedTableDoubles*>(TMaterialXTools::GetInternalPropertyFrom(soil.get(), "Curve"))->SetValues({});
  TMaterialParameterValueList empty;
  empty.AddParameter(Shown(soil.get(), "Curve"));
  EXPECT_EQ(empty.Count(), 0);
  TConstArray arguments;
  empty.ConvertToParameterArray(arguments);
  EXPECT_TRUE(arguments.empty());
  // A name once.
  EXPECT_EQ(MessageRaisedBy([&] { list.AddParameter("nu", TVarRec(0.3)); }), "Duplicates not allowed");
  // Three names, in the order they were added, also show that the rejected second nu left the list
  // unchanged.
  list.ConvertToParameterArray(arguments);
  EXPECT_EQ(NamesOf(arguments), (TNames{"nu", "DrainageType", "Curve"}));
}

TEST(MaterialXValues, TheOrderedArgumentsFollowTheMaterialsPresentation) {
  ScopedPresentationUnits units;
  BuildFamilyFixture f;
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  // The expected order is read from the material itself, so the test holds whatever order the
  // family presents its properties in.
  TNames presented;
  TMaterialXTools::EnumerateUserProperties(
      soil.get(),
      [&](TQvxIntrinsicProperty* AProperty) {
        presented.push_back(AProperty->Name());
        // Returning false lets the enumeration go on; the four names required below could not be
        // collected otherwise.
        return false;
      },
      nullptr, false);
  TMaterialParameterValueList list;
  // An arbitrary order of entry. The ordered conversion has to rearrange it, whereas
  // ConvertToParameterArray would keep it.
  for (const char* name : {"phi", "nu", "c", "E"}) list.AddParameter(Shown(soil.get(), name));
  list.AddParameter("NotAProperty", TVarRec(1.0));
  TConstArray ordered;
  list.ConvertToOrderedParameterArray(soil.get(), ordered);
  TNames expected;
  for (const std::string& name : presented)
    if (name == "phi" || name == "nu" || name == "c" || name == "E") expected.push_back(name);
  ASSERT_EQ(expected.size(), 4u);
  // A pair the material has no property for is left out.
  EXPECT_EQ(NamesOf(ordered), expected);
  // Four pairs of name and value make 8 entries; with the unknown fifth pair there would be 10.
  EXPECT_EQ(ordered.size(), 8u);
}

TEST(MaterialXValues, SnapshotsCompareWithinATenBillionth) {
  // Builds a snapshot from literal pairs without a material, so the comparison can be tested on
  // exact numbers. The class may not be left out, as Compare checks it.
  const auto snapshot = [](const TQvxMaterialXClass* AClass,
                           const std::vector<std::pair<std::string, double>>& APairs) {
    TMaterialXValues values;
    values.SetMaterialClass(AClass);
    for (const auto& [name, value] : APairs) values.ParameterValuePairList().AddParameter(name, TVarRec(value));
    return values;
  };
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  const TMaterialXValues mine = snapshot(soil, {{"a", 1.0}, {"b", 2.0}, {"c", 3.0}, {"d", 4.0}});
  EXPECT_EQ(mine.Compare(mine)->ParameterValuePairList().Count(), 0);
  // a is off by 1e-11 and passes as equal, b is off by 1e-9 and does not. d matches exactly, c is
  // absent and e is extra.
  const TMaterialXValues other = snapshot(soil, {{"a", 1.0 + 1e-11}, {"b", 2.0 + 1e-9}, {"d", 4.0}, {"e", 5.0}});
  std::unique_ptr<TMaterialXValues> difference = mine.Compare(other);
  EXPECT_EQ(difference->MaterialClass(), soil);
  const TMaterialParameterValueList& pairs = difference->ParameterValuePairList();
  // b differs, c is missing from the other; e is only the other's.
  ASSERT_EQ(pairs.Count(), 2);
  // Differences come in the order of the snapshot on which Compare is called, so b stands before
  // c.
  EXPECT_EQ(pairs.Items(0).Key, "b");
  EXPECT_EQ(pairs.Items(1).Key, "c");
  // The result is a snapshot like any other.
  EXPECT_TRUE(pairs.GetItemByName("c").HasValue());
  TConstArray arguments;
  pairs.ConvertToParameterArray(arguments);
  EXPECT_EQ(NamesOf(arguments), (TNames{"b", "c"}));
  // Has no pairs at all, yet the comparison raises: a different class is an error and not an empty
  // or full difference.
  const TMaterialXValues beam = snapshot(&TQvxBeamMaterialX::StaticClassType(), {});
  EXPECT_EQ(MessageRaisedBy([&] { mine.Compare(beam); }), "Could not compare MaterialXValues of different types");
}

TEST(MaterialXValues, ValueDictionariesTellAChangedState) {
  BuildFamilyFixture f;
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  TMaterialXParameterValueDict seen(soil.get());
  // Guards the comparisons below, since two empty dictionaries could agree without showing
  // anything.
  EXPECT_GT(seen.Count(), 5);
  std::unique_ptr<TMaterialXParameterValueDict> copy = seen.Clone();
  EXPECT_TRUE(seen.IsSame(*copy));
  // c, on which nothing depends.
  const double c = TMaterialXTools::GetUserPropertyValueFrom(soil.get(), "c");
  // Both edits start from the saved c, so the gaps to the recorded state are 1e-11 and then 1e-9
  // and do not add up. The dictionary keeps the values it was built with while the soil changes.
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "c", c + 1e-11);
  EXPECT_TRUE(seen.IsSame(TMaterialXParameterValueDict(soil.get())));
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "c", c + 1e-9);
  EXPECT_FALSE(seen.IsSame(TMaterialXParameterValueDict(soil.get())));
  EXPECT_FALSE(seen.IsSame(TMaterialXParameterValueDict()));
  // A null material is accepted and gives an empty dictionary.
  EXPECT_EQ(TMaterialXParameterValueDict(nullptr).Count(), 0);
  // One entry more is another state, whatever the values.
  QvxPtr<TQvxMaterialX> elastic = f.Soil(1);
  EXPECT_FALSE(TMaterialXParameterValueDict(elastic.get()).IsSame(seen));
}

}  // namespace material_x_values_test
}  // namespace qvx
