/*
 * Tests the opposite direction to the converter policies: computing the values to be written for a
 * material. A provider maps a data type and index to a function, a collection combines several
 * providers, and the registry selects the collection for a material. The function takes the
 * material when it is called and returns a value with its quantity type. The second half tests the
 * factories that build such functions from property names, tables, booleans and enumerations,
 * including what they report for missing names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using namespace test::mxbind;
using test::MessageOf;

// The member order matters: MohrCoulomb is created by Family, which must therefore be declared
// before it. The constructor body then registers the test providers once the members exist.
struct DataProvidersTest : ::testing::Test {
  ScopedMaterialXBindings Bindings;
  test::mxbuild::BuildFamilyFixture Family;
  QvxPtr<TQvxMaterialX> MohrCoulomb = Family.Soil(2);
  DataProvidersTest() { RegisterTestProviders(); }
};

TEST_F(DataProvidersTest, AProviderAnswersForItsOwnEntries) {
  const auto& stiffness = TTestProvider_Stiffness::StaticClassType();
  EXPECT_TRUE(stiffness.ContainsIndexForDataType(mxdpdtProlaysR, mxdpIndex2));
  EXPECT_FALSE(stiffness.ContainsIndexForDataType(mxdpdtProlaysR, mxdpIndex1));  // General's
  EXPECT_FALSE(stiffness.ContainsIndexForDataType(mxdpdtXVL_R, mxdpIndex2));
  // Receives the function through an output parameter, and is reused below to see what a failed
  // lookup does to it.
  TMXDataValueFunction function;
  EXPECT_TRUE(stiffness.TryGetFunctionForIndex(mxdpdtProlaysR, mxdpIndex3, function));
  // 1000 / 2.6 is about 384.6, which equals E / (2 * (1 + nu)) for E = 1000 and nu = 0.3. The
  // division makes a tolerance necessary.
  EXPECT_NEAR(function(MohrCoulomb.get()).Value.AsDouble(), 1000.0 / 2.6, 1e-9);
  EXPECT_FALSE(stiffness.TryGetFunctionForIndex(mxdpdtProlaysR, mxdpIndex4, function));
  // The failed lookup emptied the function left by the successful one, so a stale function cannot
  // be called by mistake.
  EXPECT_FALSE(static_cast<bool>(function));

  // E is 1000 and this provider gives it in thousands, hence 1.0.
  EXPECT_DOUBLE_EQ(stiffness.EvaluateValueForMaterial(MohrCoulomb.get(), mxdpdtProlaysR, mxdpIndex2).AsDouble(), 1.0);
  // A single provider reports a missing index and a missing data type alike, with a list error.
  // The collection has its own exception for this.
  EXPECT_THROW(stiffness.EvaluateValueForMaterial(MohrCoulomb.get(), mxdpdtProlaysR, mxdpIndex4), EListError);
  EXPECT_THROW(stiffness.EvaluateValueForMaterial(MohrCoulomb.get(), mxdpdtXVL_R, mxdpIndex1), EListError);

  std::vector<TMX_DataProviderIndex> indices;
  stiffness.EnumerateDataIndicesOfType(mxdpdtProlaysR,
                                       [&](TMX_DataProviderIndex AIndex) { indices.push_back(AIndex); });
  EXPECT_EQ(indices, (std::vector<TMX_DataProviderIndex>{mxdpIndex2, mxdpIndex3}));
  int entries = 0;
  // Enumerating a data type without entries calls nothing and raises nothing, unlike evaluating
  // one.
  stiffness.EnumerateDataEntriesOfType(MohrCoulomb.get(), mxdpdtXVL_R, [&](auto, const auto&) { ++entries; });
  EXPECT_EQ(entries, 0);

  // One function per entry and provider; another provider may have its own.
  EXPECT_THROW(stiffness.RegisterDataFunction(mxdpdtProlaysR, mxdpIndex2, F::GetConstantValueFunction(0.0, qtDummy)),
               EListError);
  // The refused function would have returned 0, so 1.0 shows that the first registration is still
  // in place.
  EXPECT_DOUBLE_EQ(stiffness.EvaluateValueForMaterial(MohrCoulomb.get(), mxdpdtProlaysR, mxdpIndex2).AsDouble(), 1.0);
}

// A lookup goes through the providers in order and a later one overrides an earlier one. This is
// the reverse of the policy collections, where the first group with a rule decides.
TEST_F(DataProvidersTest, ACollectionAsksEveryProviderAndTheLastWins) {
  const auto& collection = TTestProviderCollection_MohrCoulomb::StaticClassType();
  TQvxMaterialX* soil = MohrCoulomb.get();
  // Only the first provider has index 1.
  EXPECT_TRUE(collection.ContainsIndexForDataType(mxdpdtProlaysR, mxdpIndex1));
  // Index 1 is found in General although the later Stiffness provider lacks it: a provider without
  // the entry does not cancel an earlier hit.
  EXPECT_DOUBLE_EQ(collection.EvaluateValueForMaterial(soil, mxdpdtProlaysR, mxdpIndex1).AsDouble(), 17.0);
  // General and Stiffness both have index 2: Stiffness comes later (E in thousands).
  EXPECT_DOUBLE_EQ(collection.EvaluateValueForMaterial(soil, mxdpdtProlaysR, mxdpIndex2).AsDouble(), 1.0);
  TMXDataValueFunction function;
  // Fetching the function and evaluating directly must pick the same provider, so this gives 1.0
  // as well.
  ASSERT_TRUE(collection.TryGetFunctionForIndex(mxdpdtProlaysR, mxdpIndex2, function));
  EXPECT_DOUBLE_EQ(function(soil).Value.AsDouble(), 1.0);
  EXPECT_FALSE(collection.TryGetFunctionForIndex(mxdpdtProlaysR, mxdpIndex9, function));

  // Every provider's entries, so index 2 twice, each value with its quantity type.
  std::vector<TMX_DataProviderIndex> indices;
  std::vector<TQuantityType> quantities;
  std::vector<double> values;
  // Enumeration does not apply the override. A receiver that stores values by index ends up with
  // the later one, which is also what the lookup returns.
  collection.EnumerateDataEntriesOfType(soil, mxdpdtProlaysR,
                                        [&](TMX_DataProviderIndex AIndex, const TValueWithQuantityType& AValue) {
                                          indices.push_back(AIndex);
                                          quantities.push_back(AValue.QuantityType);
                                          values.push_back(AValue.Value.AsDouble());
                                        });
  EXPECT_EQ(indices, (std::vector<TMX_DataProviderIndex>{mxdpIndex1, mxdpIndex2, mxdpIndex2, mxdpIndex3, mxdpIndex4,
                                                         mxdpIndex5, mxdpIndex6}));
  EXPECT_EQ(quantities,
            (std::vector<TQuantityType>{qtPressure, qtPressure, qtPressure, qtPressure, qtDummy, qtDummy, qtPressure}));
  // Positions 1 and 2 both belong to index 2: first General's plain E of 1000, then Stiffness's
  // value in thousands.
  EXPECT_DOUBLE_EQ(values[1], 1000.0);
  EXPECT_DOUBLE_EQ(values[2], 1.0);
  EXPECT_NEAR(values[5], 0.5, 1e-12);  // sin 30°

  // The drainage type's ordinal (0) plus one, as an integer.
  EXPECT_EQ(collection.EvaluateValueForMaterial(soil, mxdpdtProlaysI, mxdpIndex1).AsInteger(), 1);

  EXPECT_EQ(MessageOf([&] { collection.EvaluateValueForMaterial(soil, mxdpdtProlaysR, mxdpIndex9); }),
            "Unable to find the requested data index mxdpIndex9 from the type mxdpdtProlaysR in data providers "
            "registry!");
  // A data type that no provider of the collection knows raises the same exception type as an
  // unknown index.
  EXPECT_THROW(collection.EvaluateValueForMaterial(soil, mxdpdtPlateFSPLATP_R, mxdpIndex1),
               EMaterialXDataProviderException);
}

TEST_F(DataProvidersTest, TheRegistryFindsTheCollectionOfAMaterial) {
  using R = TMaterialXDataProviderRegistry;
  // The registry derives class and model from the material and asks the registered predicates, as
  // the converter policy registry does, but it treats model None differently.
  EXPECT_EQ(R::GetDataProviderCollectionClassFor(MohrCoulomb.get()),
            &TTestProviderCollection_MohrCoulomb::StaticClassType());
  // Model None is a model like any other here.
  EXPECT_EQ(R::GetDataProviderCollectionClassFor(Family.Soil(0).get()),
            &TTestProviderCollection_None::StaticClassType());
  EXPECT_EQ(MessageOf([&] { R::GetDataProviderCollectionClassFor(Family.Soil(1).get()); }),
            "No data provider was registered for this material!");
  EXPECT_EQ(MessageOf([&] { R::GetDataProviderCollectionClassFor(Family.Beam(1).get()); }),
            "No data provider was registered for this material!");
  // Type None has its own message, before any registration is asked.
  EXPECT_EQ(MessageOf([&] { R::GetDataProviderCollectionClassFor(Family.Beam(0).get()); }),
            "Unable to save the material model of type \"No material\"!");
  // Checked separately because MessageOf compares the text and not the exception type.
  EXPECT_THROW(R::GetDataProviderCollectionClassFor(Family.Beam(0).get()), EMaterialXDataProviderException);

  R::RegisterDataProviderCollection(
      Accepts(&TQvxBeamMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastic)),
      &TTestProviderCollection_Five::StaticClassType());
  // Beam(1) was refused above. The registration takes effect at the next lookup, with no further
  // step in between.
  EXPECT_EQ(R::GetDataProviderCollectionClassFor(Family.Beam(1).get()),
            &TTestProviderCollection_Five::StaticClassType());
  R::ClearRegistry();
  EXPECT_THROW(R::GetDataProviderCollectionClassFor(MohrCoulomb.get()), Exception);
}

// Runs outside the fixture and does not call RegisterTestProviders. The message is about the kind
// of material and differs from the one for a missing registration.
TEST(MaterialXDataProviderRegistry, AMaterialNeitherSoilNorStructuralHasNoProvider) {
  ScopedMaterialXBindings bindings;
  test::mxtree::TreeMaterialFixture tree;
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(tree.Material.get()); }),
            "Unable to find the data provider for this type!");
}

TEST(MaterialXValueWithQuantityType, OnlyFloatingValuesTakePresentationUnits) {
  TSystemOfUnits units;
  // Changes the presentation unit so that stored and presented numbers differ.
  units.Length->SetPresentationUnit("mm");
  const double presented = units.GetUnit(qtLength)->ToPresentation(10.0);
  // If both numbers were 10, the checks below could not tell a converted value from an unconverted
  // one, so the test stops here.
  ASSERT_NE(presented, 10.0);
  const TValueWithQuantityType stress = TValueWithQuantityType::Create(TValue::FromDouble(10.0), qtLength);
  EXPECT_DOUBLE_EQ(stress.ValueInPresentationUnits(&units).AsDouble(), presented);
  // Without a system of units the stored number is returned unchanged.
  EXPECT_DOUBLE_EQ(stress.ValueInPresentationUnits(nullptr).AsDouble(), 10.0);
  // The quantity type is a length here too; it is the integer kind that keeps the value at 10.
  // Strings are left alone for the same reason.
  EXPECT_EQ(
      TValueWithQuantityType::Create(TValue::FromInteger(10), qtLength).ValueInPresentationUnits(&units).AsInteger(),
      10);
  EXPECT_EQ(
      TValueWithQuantityType::Create(TValue::FromString("10"), qtLength).ValueInPresentationUnits(&units).AsString(),
      "10");
}

// ---------------------------------------------------------------------------
// The value functions, over the tree material

struct TExposedDataProviderFunctions : TMaterialXDataProviderFunctions {
  using TMaterialXDataProviderFunctions::GetSinOfIntrinsicPropertyFunction;
};

// Builds on the tree material and not on the soil family, as the factories need just an object
// with named properties. The constructor fills the table that the row and cell tests read.
struct DataProviderFunctionsTest : ::testing::Test, test::mxtree::TreeMaterialFixture {
  TQvxObject* M() { return Material.get(); }
  // Three rows of strain and stress.
  DataProviderFunctionsTest() {
    std::vector<TValue> cells;
    // The cells are listed row by row, strain before stress: (0, 10), (0.1, 20), (0.2, 30).
    for (double value : {0.0, 10.0, 0.1, 20.0, 0.2, 30.0}) cells.push_back(TValue::FromDouble(value));
    TMaterialXTools::SetUserTableValuesFrom(M(), "Curve", cells);
  }
};

TEST_F(DataProviderFunctionsTest, PropertyValuesAndTheirMissingNames) {
  EXPECT_EQ(F::GetInternalIntrinsicPropertyFunction("Label")(M()).Value.AsString(), "");
  // Any object of the hierarchy will do.
  EXPECT_DOUBLE_EQ(F::GetUserIntrinsicPropertyFunction("Phi")(Strength()).Value.AsDouble(), 30.0);
  // Phi is a user property and Eref is not. The internal and user factories search their own kind
  // and do not fall back to the other.
  EXPECT_EQ(MessageOf([&] { F::GetInternalIntrinsicPropertyFunction("Phi")(M()); }),
            "Unable to find the internal intrinsic property Phi for specified material");
  EXPECT_EQ(MessageOf([&] { F::GetUserIntrinsicPropertyFunction("Eref")(M()); }),
            "Unable to find the user intrinsic property Eref for specified material");
  EXPECT_THROW(F::GetUserIntrinsicPropertyFunction("Eref")(M()), EMaterialXDataProviderException);
}

TEST_F(DataProviderFunctionsTest, ScaledAndSineValues) {
  Material->FPhi = 30.0;
  // 30 times the factor 2 gives 60.
  const TValueWithQuantityType scaled = F::GetScaledUserIntrinsicValueFunction("Phi", 2.0)(M());
  EXPECT_DOUBLE_EQ(scaled.Value.AsDouble(), 60.0);
  // Internal values take the same path: 250 times 0.5 gives 125.
  TMaterialXTools::SetInternalPropertyValueFrom(M(), "E", 250.0);
  EXPECT_DOUBLE_EQ(F::GetScaledInternalIntrinsicValueFunction("E", 0.5)(M()).Value.AsDouble(), 125.0);
  // The scaled factories word a missing name differently from the plain ones above, so code or
  // tests that match on the text must know which factory was used.
  EXPECT_EQ(MessageOf([&] { F::GetScaledInternalIntrinsicValueFunction("Nope", 2.0)(M()); }),
            "Property \"Nope\" cannot be found.");
  EXPECT_EQ(MessageOf([&] { F::GetScaledUserIntrinsicValueFunction("Eref", 2.0)(M()); }),
            "Property \"Eref\" cannot be found.");

  // Phi is in degrees: the sine of 30 degrees is 0.5. A sine has no unit, so the quantity type of
  // the angle is not passed on.
  const TValueWithQuantityType sine = F::GetSinOfUserIntrinsicPropertyFunction("Phi")(M());
  EXPECT_NEAR(sine.Value.AsDouble(), 0.5, 1e-12);
  EXPECT_EQ(sine.QuantityType, qtDummy);
  EXPECT_EQ(MessageOf([&] { F::GetSinOfInternalIntrinsicPropertyFunction("Phi")(M()); }),
            "Unable to find the internal intrinsic property Phi for specified material");
  EXPECT_EQ(MessageOf([&] { F::GetSinOfUserIntrinsicPropertyFunction("Eref")(M()); }),
            "Unable to find the user intrinsic property Eref for specified material");
  // The returned function is not called here. An unknown constructor type is refused while the
  // function is being built, before any material is involved.
  EXPECT_EQ(MessageOf([] {
              TExposedDataProviderFunctions::GetSinOfIntrinsicPropertyFunction(
                  "Phi", static_cast<TMXParameterConstructorType>(7));
            }),
            "Unable to find the intrinsic property Phi for constructor type 7");
  EXPECT_THROW(TExposedDataProviderFunctions::GetSinOfIntrinsicPropertyFunction(
                   "Phi", static_cast<TMXParameterConstructorType>(7)),
               EMaterialXDataProviderFunctionsException);
}

TEST_F(DataProviderFunctionsTest, TableRowCountAndCells) {
  // Six cells in two columns make three rows. The count is an integer without unit.
  const TValueWithQuantityType rows = F::GetInternalTablePropRowCountValueFunction("Curve")(M());
  EXPECT_EQ(rows.Value.AsInteger(), 3);
  EXPECT_EQ(rows.QuantityType, qtDummy);
  // E exists but is not a table, which is a cast error. A name that does not exist gets the
  // message about the missing property.
  EXPECT_THROW(F::GetInternalTablePropRowCountValueFunction("E")(M()), EInvalidCast);
  EXPECT_EQ(MessageOf([&] { F::GetInternalTablePropRowCountValueFunction("Nope")(M()); }),
            "Unable to find the internal intrinsic property Nope for specified material");

  // Two columns: cell 5 is row 2, column 1 (a stress); cell 4 is row 2, column 0.
  const TValueWithQuantityType stress = F::GetTableValueFunction("Curve", 5)(M());
  // The flat index is row * 2 + column, so 5 is 2 * 2 + 1. The value carries the quantity type of
  // its column.
  EXPECT_DOUBLE_EQ(stress.Value.AsDouble(), 30.0);
  EXPECT_EQ(stress.QuantityType, qtPressure);
  EXPECT_DOUBLE_EQ(F::GetTableValueFunction("Curve", 4)(M()).Value.AsDouble(), 0.2);
  // Index 1 is row 0, column 1, the first stress.
  EXPECT_DOUBLE_EQ(F::GetTableValueFunction("Curve", 1)(M()).Value.AsDouble(), 10.0);
  // Beyond the last row: zero without unit, not an error.
  const TValueWithQuantityType beyond = F::GetTableValueFunction("Curve", 6)(M());
  // Index 6 would be row 3 of a table with rows 0 to 2. Callers that read a fixed number of cells
  // can thus use short tables, but cannot tell a missing cell from a stored zero by its value.
  EXPECT_DOUBLE_EQ(beyond.Value.AsDouble(), 0.0);
  EXPECT_EQ(beyond.QuantityType, qtDummy);
  EXPECT_THROW(F::GetTableValueFunction("E", 0)(M()), EInvalidCast);
  EXPECT_EQ(MessageOf([&] { F::GetTableValueFunction("Nope", 0)(M()); }), "Property \"Nope\" cannot be found.");
}

TEST_F(DataProviderFunctionsTest, ChoicesByBooleanAndEnumeration) {
  // The two numbers are the results for true and for false, in that order. The function is built
  // once and reads the flag at each call, which is why it changes its answer after the flag is
  // set.
  const TMXDataValueFunction drained = F::GetInternalBooleanIPAsTFunction<double>("Drained", 1.0, 0.0, qtLength);
  EXPECT_DOUBLE_EQ(drained(M()).Value.AsDouble(), 0.0);
  // The quantity type was given to the factory and applies to the chosen number.
  EXPECT_EQ(drained(M()).QuantityType, qtLength);
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "Drained", true);
  EXPECT_DOUBLE_EQ(drained(M()).Value.AsDouble(), 1.0);
  // E exists but holds no boolean, and the message says so instead of calling it missing.
  EXPECT_EQ(MessageOf([&] { F::GetInternalBooleanIPAsTFunction<int>("E", 1, 0, qtDummy)(M()); }),
            "Intrinsic property E is not a boolean");
  EXPECT_EQ(MessageOf([&] { F::GetInternalBooleanIPAsTFunction<int>("Nope", 1, 0, qtDummy)(M()); }),
            "Unable to find the internal intrinsic property Nope for specified material");

  // The list is indexed by the ordinal of Mode: 0 picks "a" and 2 picks "c". It needs an entry for
  // each value the property can take.
  const TMXDataValueFunction byMode = F::GetUserEnumerationIPAsTFunction<std::string>("Mode", {"a", "b", "c"});
  // (The fixture's rules have moved Mode off First once the Boolean changed.)
  Material->FMode = 0;
  EXPECT_EQ(byMode(M()).Value.AsString(), "a");
  Material->FMode = 2;
  EXPECT_EQ(byMode(M()).Value.AsString(), "c");
  // This overload adds an offset to the ordinal: Mode is 2, so 2 + 5 gives 7.
  EXPECT_EQ(F::GetUserEnumerationIPAsTFunction("Mode", 5)(M()).Value.AsInteger(), 7);
  EXPECT_EQ(MessageOf([&] {
              // Mode is still 2 and the list has entries for 0 and 1. The missing entry raises; no
              // neighbouring value is used in its place.
              F::GetUserEnumerationIPAsTFunction<double>("Mode", {1.0, 2.0})(M());
            }),
            "Invalid value for the user intrinsic property Mode for specified material");
  EXPECT_EQ(MessageOf([&] { F::GetUserEnumerationIPAsTFunction("Nope", 0)(M()); }),
            "Unable to find the user intrinsic property Nope for specified material");

  // The named property while "Drained" is on, else the constant.
  TMaterialXTools::SetInternalPropertyValueFrom(M(), "E", 250.0);
  // Drained has been true since the earlier step, so the first call takes the property branch.
  const TMXDataValueFunction eOr = F::GetInternalIntrinsicPropertyFunctionOr("Drained", "E", 3.0, qtLength);
  EXPECT_DOUBLE_EQ(eOr(M()).Value.AsDouble(), 250.0);
  EXPECT_EQ(eOr(M()).QuantityType, qtDummy);  // a double without unit
  // Switching the flag off makes the same function return the constant, now with the quantity type
  // given to the factory.
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "Drained", false);
  EXPECT_DOUBLE_EQ(eOr(M()).Value.AsDouble(), 3.0);
  EXPECT_EQ(eOr(M()).QuantityType, qtLength);
  // The flag goes back on so that the call below asks for the named property, whose absence is
  // then reported.
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "Drained", true);
  EXPECT_EQ(MessageOf([&] { F::GetInternalIntrinsicPropertyFunctionOr("Drained", "Nope", 3.0, qtLength)(M()); }),
            "Property \"Nope\" cannot be found.");
  // Here the flag property itself is missing, which raises and does not count as false.
  EXPECT_EQ(MessageOf([&] { F::GetInternalIntrinsicPropertyFunctionOr("Nope", "E", 3.0, qtLength)(M()); }),
            "Property \"Nope\" cannot be found.");

  // A constant does not depend on the material, so null is accepted. The enumeration value is
  // stored as its ordinal, 1.
  const TValueWithQuantityType constant = F::GetConstantValueFunction(mxsmtElastic, qtDummy)(nullptr);
  EXPECT_EQ(constant.Value.AsInteger(), 1);
}

}  // namespace
}  // namespace qvx
