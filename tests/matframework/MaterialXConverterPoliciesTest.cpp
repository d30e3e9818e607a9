/*
 * Exercises the rules that turn a material's binary block values into persistent property values,
 * together with the feedback and range-check rules that go with them. Rules are registered per
 * policy group, a collection strings groups together in order, and the registry picks the
 * collection for a material class and sub-identifier. A conversion reads from a binary state and
 * registers names in a persistent state. The registries are shared by class type and not held by a
 * test object, so the fixture registers the test policies before each test, and some tests clear a
 * registry to check the lookups afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using namespace test::mxbind;
using test::MessageOf;
using test::mxbuild::BuildFamilyFixture;

// Bindings is a member and so exists before the constructor body registers the policies. The
// reverse order would register into bindings that are not set up yet.
struct ConverterPoliciesTest : ::testing::Test {
  ScopedMaterialXBindings Bindings;
  // The states a feedback rule is given (the test rules look at neither).
  TMaterialXConverterMaterialBinaryState FStored;
  ConverterPoliciesTest() { RegisterTestPolicies(); }

  // A Mohr-Coulomb soil's classic values.
  static void FillMohrCoulomb(TMaterialXConverterMaterialBinaryState& AState) {
    // Class and sub-identifier describe the material, while the conversion rules read the blocks.
    // Index 1 ends up as gammaUnsat, index 3 as phi and index 4 as c; index 2 is left out and no
    // rule used here asks for it.
    AState.SetMaterialClass(&TQvxSoilMaterialX::StaticClassType());
    AState.SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb));
    AState.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex1, TValue::FromDouble(18.0));
    AState.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex3, TValue::FromDouble(32.0));
    AState.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex4, TValue::FromDouble(4.0));
  }
};

TEST_F(ConverterPoliciesTest, ACollectionConvertsGroupByGroupInRegistrationOrder) {
  TMaterialXConverterMaterialBinaryState binary;
  FillMohrCoulomb(binary);
  TMaterialXConverterMaterialPersistentState persistent;
  TMaterialXConverterPolicyGroupCollectionClass collection =
      TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
          &TQvxSoilMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb));
  ASSERT_EQ(collection, &TTestPolicyCollection_MohrCoulomb::StaticClassType());
  // The collection hands out its rules one at a time and the caller runs them. Both states are
  // passed in by the caller, so what one rule has registered is there for the next.
  collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(binary, persistent); });

  std::vector<std::string> names;
  std::vector<double> values;
  persistent.EnumeratePersistentState([&](const std::string& AName, const TValue& AValue) {
    names.push_back(AName);
    // SoilModel is stored as an integer and the others as doubles. Widening the integer lets one
    // vector hold them all for the comparison.
    values.push_back(AValue.Kind() == tvkInteger ? static_cast<double>(AValue.AsInteger()) : AValue.AsDouble());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"gammaUnsat", "SoilModel", "phi", "c"}));
  // Block 1 gives 18, the Mohr-Coulomb ordinal gives 2, and blocks 3 and 4 give 32 and 4. The
  // order is that of the rules, with General's group ahead of Strength's.
  EXPECT_EQ(values, (std::vector<double>{18.0, 2.0, 32.0, 4.0}));

  // Running the rules again registers every name a second time: the state refuses.
  EXPECT_THROW(
      collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(binary, persistent); }),
      EMaterialXConverterMaterialPersistentStateException);
}

TEST_F(ConverterPoliciesTest, AGroupWithoutConversionRulesFailsAndEndsTheWalkThere) {
  // Asking a group that has no conversion rules is an error and does not yield an empty walk. The
  // callback is irrelevant, as the failure comes before it could be called.
  EXPECT_EQ(MessageOf([] { TTestPolicy_FeedbackOnly::StaticClassType().EnumerateConversionRules([](auto&) {}); }),
            "Unable to get conversion rule list for class of type TTestPolicy_FeedbackOnly");
  // Counts the rules handed out before the exception. A caller that runs rules as they arrive has
  // therefore already applied the earlier groups when the failing group raises.
  int rules = 0;
  EXPECT_THROW(TTestPolicyCollection_Broken::StaticClassType().EnumerateConversionRules(
                   [&](const TConversionRuleProc&) { ++rules; }),
               EMaterialXConverterPolicyGroupException);
  // General's two rules came; Strength's, after the failing group, did not.
  EXPECT_EQ(rules, 2);
  // Its feedback rule is there all the same.
  EXPECT_TRUE(TTestPolicy_FeedbackOnly::StaticClassType().GetFeedbackRule(mxdpdtXVL_R, mxdpIndex1)(FStored, FStored));
}

TEST_F(ConverterPoliciesTest, FeedbackAndRangeRulesOfTheFirstGroupThatHasOne) {
  const auto& collection = TTestPolicyCollection_MohrCoulomb::StaticClassType();
  // Both groups have a rule at index 5: General's (accepting) comes first.
  EXPECT_TRUE(collection.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex5)(FStored, FStored));
  // At index 6 the answer is false because a registered rule says so, which a caller cannot tell
  // from the fallback used when no group has a rule.
  EXPECT_FALSE(collection.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex6)(FStored, FStored));
  // No group has one: a rule answering false, never an empty one.
  const TFeedbackExceptionRule none = collection.GetFeedbackRule(mxdpdtXVL_I, mxdpIndex9);
  // The assertion ends the test if the rule is empty, so that the call below is made on something
  // callable.
  ASSERT_TRUE(static_cast<bool>(none));
  EXPECT_FALSE(none(FStored, FStored));
  const TRangeCheckExceptionRule noRange = collection.GetRangeCheckRule("nu");
  ASSERT_TRUE(static_cast<bool>(noRange));
  // The fallback answers without a material, hence the null argument.
  EXPECT_FALSE(noRange(nullptr));
  EXPECT_TRUE(collection.GetRangeCheckRule("gammaUnsat")(nullptr));

  // Range-check rules see the material.
  BuildFamilyFixture family;
  // Soil(2) is a Mohr-Coulomb soil, the model this collection is registered for.
  auto soil = family.Soil(2);
  const TRangeCheckExceptionRule phi = collection.GetRangeCheckRule("phi");
  EXPECT_FALSE(phi(soil.get()));
  // The rule was fetched before this change and still answers differently afterwards: it reads phi
  // from the material at the time of the call.
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "phi", 45.0);
  EXPECT_TRUE(phi(soil.get()));

  // A group's own lookups give nothing for what it has not registered.
  EXPECT_FALSE(static_cast<bool>(TTestPolicy_Strength::StaticClassType().GetFeedbackRule(mxdpdtXVL_R, mxdpIndex1)));
  // This is the difference between the two levels. A group returns an empty function that must be
  // tested before use, while the collection substitutes a callable rule answering false.
  EXPECT_FALSE(static_cast<bool>(TTestPolicy_Strength::StaticClassType().GetRangeCheckRule("gammaUnsat")));
}

TEST_F(ConverterPoliciesTest, DuplicateRulesFailAndTheFirstStays) {
  const auto& strength = TTestPolicy_Strength::StaticClassType();
  // The refused rule would answer true and the registered one answers false, so the next check
  // shows which of them is in place.
  EXPECT_THROW(strength.RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex5, [](const auto&, const auto&) { return true; }),
               EListError);
  EXPECT_FALSE(strength.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex5)(FStored, FStored));
  // IgnoreConversionWarning makes an entry under the same kind of key as RegisterFeedbackRule.
  // Strength already has one at index 6, so it fails like any duplicate.
  EXPECT_THROW(strength.IgnoreConversionWarning(mxdpdtProlaysR, mxdpIndex6), EListError);
  EXPECT_THROW(strength.RegisterRangeCheckRule("phi", [](TQvxObject*) { return true; }), EListError);
  // The same entry under another group is its own key.
  TTestPolicy_FeedbackOnly::StaticClassType().IgnoreConversionWarning(mxdpdtProlaysR, mxdpIndex6);
  EXPECT_FALSE(strength.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex6)(FStored, FStored));

  // Clearing on the base class empties the rules of the derived groups as well. Strength loses its
  // feedback rule and then fails like a group that never had conversion rules.
  TMaterialXConverterPolicyGroup::ClearRegistry();
  EXPECT_FALSE(static_cast<bool>(strength.GetFeedbackRule(mxdpdtProlaysR, mxdpIndex5)));
  EXPECT_THROW(strength.EnumerateConversionRules([](auto&) {}), EMaterialXConverterPolicyGroupException);
}

// A lookup must end in exactly one collection. No match and more than one match are separate
// errors, and neither falls back to a default.
TEST_F(ConverterPoliciesTest, TheRegistryFindsExactlyOneCollection) {
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  EXPECT_EQ(TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
                soil, TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmLinearElastic)),
            &TTestPolicyCollection_General::StaticClassType());
  // Ordinal 2 of another enumeration is not the Mohr-Coulomb model.
  EXPECT_EQ(MessageOf([&] {
              // The sub-identifier carries its enumeration type, so a structural type with ordinal
              // 2 does not satisfy the predicate registered for the soil model with ordinal 2.
              TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
                  soil, TMaterialXSubIdentifier::Of(mxsmtElastoplastic));
            }),
            "No matching converter policy collection was found for material of class TQvxSoilMaterialX!");

  // A second registration for the same soil model is accepted. The conflict surfaces at the
  // lookup, which has to ask the registrations after the first match too.
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(AcceptsSoil(TMXSoil_MaterialModel::mxsmmMohrCoulomb),
                                                                   &TTestPolicyCollection_Broken::StaticClassType());
  EXPECT_EQ(
      MessageOf([&] {
        TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
            soil, TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb));
      }),
      "Multiple collection matches were found for material of class TQvxSoilMaterialX and type mxsmmMohrCoulomb!");

  // Linear elastic found its collection at the start of this test; with the registry empty the
  // same request raises.
  TMaterialXConverterPolicyRegistry::ClearRegistry();
  EXPECT_THROW(TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
                   soil, TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmLinearElastic)),
               EMaterialXConverterPolicyRegistryException);
}

// Here the registry derives class and sub-identifier from the material itself and then searches as
// in the explicit form. The models are numbered by ordinal: Soil(2) reaches the Mohr-Coulomb
// collection, Soil(1) and Beam(1) the general one.
TEST_F(ConverterPoliciesTest, TheRegistryTellsClassAndSubIdentifierOfAMaterial) {
  BuildFamilyFixture family;
  using R = TMaterialXConverterPolicyRegistry;
  EXPECT_EQ(R::GetPolicyGroupCollectionClassFor(family.Soil(2).get()),
            &TTestPolicyCollection_MohrCoulomb::StaticClassType());
  EXPECT_EQ(R::GetPolicyGroupCollectionClassFor(family.Soil(1).get()),
            &TTestPolicyCollection_General::StaticClassType());
  EXPECT_EQ(R::GetPolicyGroupCollectionClassFor(family.Beam(1).get()),
            &TTestPolicyCollection_General::StaticClassType());
  // Beam(2) has a usable sub-identifier but no collection accepts it. Beam(0) below fails one step
  // earlier, when the sub-identifier is determined, and so has another message.
  EXPECT_EQ(MessageOf([&] { R::GetPolicyGroupCollectionClassFor(family.Beam(2).get()); }),
            "No matching converter policy collection was found for material of class TQvxBeamMaterialX!");
  // Model None and type None are no sub-identifier.
  EXPECT_EQ(MessageOf([&] { R::GetPolicyGroupCollectionClassFor(family.Soil(0).get()); }),
            "Unable to determine the material sub-identifier for no material model!");
  EXPECT_EQ(MessageOf([&] { R::GetPolicyGroupCollectionClassFor(family.Beam(0).get()); }),
            "Unable to determine the material sub-identifier for no material model!");
  EXPECT_THROW(R::GetPolicyGroupCollectionClassFor(family.Beam(0).get()), EMaterialXConverterPolicyRegistryException);
}

TEST_F(ConverterPoliciesTest, AMaterialOfNoConvertedClassFailsBeforeItsModelIsRead) {
  // The tree material is neither a soil nor a beam. The message speaks of the class and not of the
  // model, which shows which step failed.
  test::mxtree::TreeMaterialFixture tree;
  EXPECT_EQ(
      MessageOf([&] { TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(tree.Material.get()); }),
      "Unable to determine the material class for material of type TTreeMX_Material");
}

TEST_F(ConverterPoliciesTest, AbstractClassLevelOperationsRaise) {
  // The base class types leave these operations abstract, and calling them raises at run time. A
  // concrete group answers with its own class type, as the last check shows.
  EXPECT_THROW(TMaterialXConverterPolicyGroup::StaticClassType().GetClassType(), EAbstractError);
  EXPECT_THROW(TMaterialXConverterPolicyGroupCollection::StaticClassType().EnumeratePolicyGroups([](auto) {}),
               EAbstractError);
  EXPECT_EQ(TTestPolicy_General::StaticClassType().GetClassType(), &TTestPolicy_General::StaticClassType());
}

}  // namespace
}  // namespace qvx
