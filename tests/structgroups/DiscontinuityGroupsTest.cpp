// The material set, Mohr-Coulomb strength, transmissivity and thermal
// resistance of discontinuities, in 2D and 3D models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"
#include "tests/structgroups/StructuralRulesFixture.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace discontinuity_groups_test {

using T = TMaterialXTools;

// Each test runs for a 2D and a 3D model. Much of what differs between them is visibility only, so
// the tests often write and read a property by name even where the model hides it.
struct DiscontinuityGroupsTest : test::StructuralRulesTest {
  static const TQvxMaterialXClass& Joint() { return TQvxDiscontinuityMaterialX::StaticClassType(); }

  // Writes through the user-level property, so the rules that react to a user's choice take part.
  // Code that wants to avoid them has to go to the internal property instead.
  template <QvxEnum E>
  static void Choose(TQvxMaterialX* AMaterial, const char* AName, E AValue) {
    T::SetUserPropertyValueFrom(AMaterial, AName, TValue::FromInteger(static_cast<std::int64_t>(AValue)));
  }
  // Returns the captions of the enabled entries. The result is also empty when the property is
  // missing or is no enumeration.
  static std::vector<std::string> Offered(TQvxMaterialX* AMaterial, const char* AName) {
    auto* choice = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, AName));
    std::vector<std::string> captions;
    if (!choice) return captions;
    for (int i = 0; i < choice->EnumerationCount(); ++i)
      if (!choice->IsDisabledIntValue(i)) captions.push_back(choice->EnumerationStringCaption(i));
    return captions;
  }
  // Tells in which collection a property is grouped. The property has to exist, as it is
  // dereferenced at once.
  static std::string CollectionOf(TQvxMaterialX* AMaterial, const char* AName) {
    auto* collection = dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(AMaterial, AName)->Owner());
    return collection ? collection->CollectionClassType().GetPropertyCollectionName() : std::string();
  }
};

// Covers the starting values, the grouping and the limits of the inputs. Some values are read from
// the user level and others from the internal one, because the flow type and the tensile strength
// are kept as internal stores.
TEST_P(DiscontinuityGroupsTest, ANewMohrCoulombDiscontinuityStartsDrainedWithPeakStrength) {
  QvxPtr<TQvxMaterialX> joint = Make(Joint(), mxsmtMohrCoulomb);
  EXPECT_EQ(T::GetUserEnumValueFrom<TMXStructural_Discontinuity_DrainageType>(joint.get(), "DrainageType"),
            mxsddtDrained);
  EXPECT_EQ(T::GetUserEnumValueFrom<TMXStructural_Discontinuity_StrengthMethod>(joint.get(), "StrengthMethod"),
            mxsdstPeak);
  EXPECT_TRUE(T::GetUserBooleanValueFrom(joint.get(), "GapClosure"));
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_Discontinuity_FlowType>(joint.get(), "DiscontinuityFlowInternal"),
            mxsdftFullyPermeable);
  EXPECT_EQ(Stored(joint.get(), "DiscontinuityTensileStrengthInternal"), 0.0);
  EXPECT_EQ(Stored(joint.get(), "ResidualStrengthFactorDirect"), 1.0);
  // These two are held by the material itself: they cannot be written in the ordinary way and are
  // not published.
  for (const char* name : {"DiscontinuityTensileStrengthInternal", "DiscontinuityFlowInternal"}) {
    auto* stored = T::GetInternalPropertyFrom(joint.get(), name);
    EXPECT_TRUE(stored->ReadOnly()) << name;
    EXPECT_FALSE(stored->IsPublished()) << name;
  }
  EXPECT_EQ(T::GetUserPropertyFrom(joint.get(), "MaterialType")->Caption(), "Material model");
  EXPECT_EQ(CollectionOf(joint.get(), "DrainageType"), "DiscontinuityMaterialSet");
  EXPECT_EQ(CollectionOf(joint.get(), "cRef"), "Strength");
  EXPECT_EQ(CollectionOf(joint.get(), "NormalStiffness"), "Stiffness");
  // Only these two material types may be offered. Entries that other structural materials use have
  // to be disabled in this list.
  EXPECT_EQ(Offered(joint.get(), "MaterialType"), (std::vector<std::string>{"None", "Mohr-Coulomb"}));
  EXPECT_EQ(Offered(joint.get(), "DrainageType"), (std::vector<std::string>{"Drained", "Non-porous"}));
  // Angles stay within 0 to 90 degrees; the cohesion is shown again for the output.
  Type(joint.get(), "phi", 120.0);
  // 120 lies above the upper limit, so 90 is stored. The value is limited and the write is not
  // refused.
  EXPECT_EQ(Stored(joint.get(), "phi"), 90.0);
  Type(joint.get(), "cRef", 12.0);
  // The output name has no value of its own. Reading it gives cRef, and writing 7 to it below
  // changes cRef from 12 to 7, although the property is hidden.
  EXPECT_EQ(Shown(joint.get(), "zzzCRefOutput"), 12.0);
  EXPECT_FALSE(Visible(joint.get(), "zzzCRefOutput"));
  Type(joint.get(), "zzzCRefOutput", 7.0);
  EXPECT_EQ(Stored(joint.get(), "cRef"), 7.0);
}

// Without a material type the joint lacks the stiffness property altogether, so the check is for
// null and not for visibility. Flow properties such as the primary transmissivity are there all
// the same.
TEST_P(DiscontinuityGroupsTest, ADiscontinuityOfNoTypeHasNoStrengthAndNoDrainageChoice) {
  QvxPtr<TQvxMaterialX> joint = Make(Joint(), mxsmtNoMaterialType);
  EXPECT_EQ(T::GetUserPropertyFrom(joint.get(), "NormalStiffness"), nullptr);
  EXPECT_NE(T::GetUserPropertyFrom(joint.get(), "TransmissivityPrimary"), nullptr);
  EXPECT_TRUE(Offered(joint.get(), "DrainageType").empty());
  // A type no discontinuity has reaching the drainage rule is named.
  auto* stored = dynamic_cast<TIPEnumeration*>(T::GetInternalPropertyFrom(joint.get(), "MaterialType"));
  ASSERT_NE(stored, nullptr);
  // Storing the type without notification keeps the material from reacting to the change. The rule
  // then meets a type that the normal way of choosing would not let through.
  stored->SetValueWithoutNotification(static_cast<std::int32_t>(mxsmtElastic));
  // The rule is called directly, so the message is known to come from it and not from another
  // property that reads the type.
  EXPECT_EQ(test::MessageOf(
                [&] { (void)TStructMX_APG_Discontinuity_MaterialSet_IPConfigGroup::ValidDrainageTypes(joint.get()); }),
            "Unexpected material type: mxsmtElastic");
}

// The factor has a store and a shown value that may differ. With peak strength alone 1 is shown
// whatever the store holds, so a typed factor is kept for a later change of method.
TEST_P(DiscontinuityGroupsTest, TheResidualFactorIsOneForPeakStrengthAndKeepsItsStore) {
  QvxPtr<TQvxMaterialX> joint = test::MakeDiscontinuityX(mxsmtMohrCoulomb, &Manager);
  EXPECT_EQ(Shown(joint.get(), "phi"), 30.0);
  EXPECT_EQ(Shown(joint.get(), "ShearStiffness"), 5e5);
  Type(joint.get(), "ResidualStrengthFactor", 0.4);
  EXPECT_EQ(Stored(joint.get(), "ResidualStrengthFactorDirect"), 0.4);
  EXPECT_EQ(Shown(joint.get(), "ResidualStrengthFactor"), 1.0);
  EXPECT_FALSE(Visible(joint.get(), "ResidualStrengthFactor"));
  // Nothing is typed again here. The 0.4 stored earlier appears as soon as the method includes
  // residual strength.
  Choose(joint.get(), "StrengthMethod", mxsdstPeakAndResidual);
  EXPECT_EQ(Shown(joint.get(), "ResidualStrengthFactor"), 0.4);
  EXPECT_TRUE(Visible(joint.get(), "ResidualStrengthFactor"));
  // The store accepts 0.01 to 1: typing 2 leaves 1 and typing 0 leaves 0.01, so the factor cannot
  // become 0.
  Type(joint.get(), "ResidualStrengthFactor", 2.0);
  EXPECT_EQ(Stored(joint.get(), "ResidualStrengthFactorDirect"), 1.0);
  Type(joint.get(), "ResidualStrengthFactor", 0.0);
  EXPECT_EQ(Stored(joint.get(), "ResidualStrengthFactorDirect"), 0.01);
}

// The primary value can be reached by three names that share one store, and the dimension decides
// which of them is visible. The plain name stays hidden in both models.
TEST_P(DiscontinuityGroupsTest, TransmissivityIsOneValueIn2DAndTwoIn3D) {
  QvxPtr<TQvxMaterialX> joint = Make(Joint(), mxsmtMohrCoulomb);
  EXPECT_EQ(Visible(joint.get(), "TransmissivityPrimary2D"), !Is3D());
  EXPECT_EQ(Visible(joint.get(), "TransmissivityPrimary3D"), Is3D());
  EXPECT_EQ(Visible(joint.get(), "TransmissivitySecondary"), Is3D());
  EXPECT_FALSE(Visible(joint.get(), "TransmissivityPrimary"));
  Type(joint.get(), Is3D() ? "TransmissivityPrimary3D" : "TransmissivityPrimary2D", 1e-3);
  EXPECT_EQ(Stored(joint.get(), "TransmissivityDirect"), 1e-3);
  // A 2D model has a single transmissivity, so its name fills the secondary store too. The 3D name
  // fills the primary store only and leaves the secondary at 0.
  EXPECT_EQ(Stored(joint.get(), "TransmissivitySecondaryDirect"), Is3D() ? 0.0 : 1e-3);
  for (const char* name : {"TransmissivityPrimary", "TransmissivityPrimary2D", "TransmissivityPrimary3D"})
    EXPECT_EQ(Shown(joint.get(), name), 1e-3) << name;
  // Writing the secondary value is a one-way change: the primary store keeps 1e-3 in both models.
  Type(joint.get(), "TransmissivitySecondary", 2e-3);
  EXPECT_EQ(Stored(joint.get(), "TransmissivitySecondaryDirect"), 2e-3);
  EXPECT_EQ(Stored(joint.get(), "TransmissivityDirect"), 1e-3);

  // Non-porous: nothing flows, nothing is editable, the stores stay.
  Choose(joint.get(), "DrainageType", mxsddtNonPorous);
  // The shown values drop to 0 because of the drainage type, not because the stores were cleared.
  // The check of TransmissivityDirect after the loop proves the difference.
  for (const char* name : {"TransmissivityPrimary2D", "TransmissivityPrimary3D", "TransmissivitySecondary"}) {
    EXPECT_EQ(Shown(joint.get(), name), 0.0) << name;
    EXPECT_FALSE(Editable(joint.get(), name)) << name;
  }
  EXPECT_EQ(Stored(joint.get(), "TransmissivityDirect"), 1e-3);
  Choose(joint.get(), "DrainageType", mxsddtDrained);
  // The typed 2e-3 returns once the joint is drained again, which would fail if choosing
  // non-porous had overwritten the store.
  EXPECT_EQ(Shown(joint.get(), "TransmissivitySecondary"), 2e-3);
  // The 2D name is editable in a 3D model as well, where it is hidden. Whether it can be edited
  // follows the drainage type and not the visibility.
  EXPECT_TRUE(Editable(joint.get(), "TransmissivityPrimary2D"));
}

// The question is put to the registry, with no material made in this test. It is asked from the
// side of the copy, and the primary name must be among the answers.
TEST_P(DiscontinuityGroupsTest, TheModelsTransmissivitiesAreAliasesOfThePrimaryBeforeAnyMaterialExists) {
  for (const char* copy : {"TransmissivityPrimary2D", "TransmissivityPrimary3D"}) {
    std::vector<std::string> names;
    TMaterialXRegistries::EnumerateAliasesOf(copy, [&](const std::string& AName) { names.push_back(AName); });
    EXPECT_NE(std::find(names.begin(), names.end(), "TransmissivityPrimary"), names.end()) << copy;
  }
}

// The property is present with and without a material type. To be visible it needs a 2D model and
// a client with thermal calculation available, so the expected value asks the client too.
TEST_P(DiscontinuityGroupsTest, ThermalResistanceIsShownIn2DModelsOnly) {
  for (auto type : {mxsmtNoMaterialType, mxsmtMohrCoulomb}) {
    QvxPtr<TQvxMaterialX> joint = Make(Joint(), type);
    EXPECT_EQ(Visible(joint.get(), "ThermalResistance"), !Is3D() && MaterialXClient().IsThermalAvailable());
    EXPECT_EQ(CollectionOf(joint.get(), "ThermalResistance"), "Parameters");
    // The value is kept under the property's own name, without a separate "Direct" store, and can
    // be written even where it is hidden.
    Type(joint.get(), "ThermalResistance", 0.25);
    EXPECT_EQ(Stored(joint.get(), "ThermalResistance"), 0.25);
  }
}

// Supplies the two dimensions that Is3D() distinguishes. A test added to the suite runs for both
// without further registration.
INSTANTIATE_TEST_SUITE_P(Dimensions, DiscontinuityGroupsTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace discontinuity_groups_test
}  // namespace qvx
