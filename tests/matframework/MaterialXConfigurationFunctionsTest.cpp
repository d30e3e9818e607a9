/*
 * Checks the small rule functions that decide whether a material property is visible or editable
 * and which enumeration values it accepts. A getter on TMXIPConfigurationFunctions takes property
 * names or values and returns a function, which is then called with a material and reads its
 * current state. The fixture builds one material whose stored values are changed through Store and
 * whose derived values come from fixture fields, so one rule can be asked again after a change.
 * The last test needs no material: it lists the rules two damping groups register.
 */
#include <gtest/gtest.h>

#include "materials/framework/config/DampingIPConfigGroups.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace materialx_configuration_functions_test {

using namespace test::mxcons;
using R = TMXIPConfigurationFunctions;

// String i belongs to ordinal i, from 0 up to and including mxsmmUserDefined, so the list position
// can serve as the enumeration value.
std::vector<std::string> ModelStrings() {
  std::vector<std::string> strings;
  for (int i = 0; i <= static_cast<int>(mxsmmUserDefined); ++i)
    strings.push_back(SoilMaterialModelToText(static_cast<std::uint8_t>(i)));
  return strings;
}

// Stored: DrainageType, SoilModel, Undrained, CrossSectionType,
// PredefinedCrossSectionType; derived: ClientGeometry (the client's), Switch
// (a Boolean), Method (a typed damping input method), Shown (published, not
// read-only) and Locked (not published, read-only).
struct MaterialXConfigurationFunctionsTest : ::testing::Test, ConstructedMaterialFixture {
  // Member order matters: Derived takes Persistent.get() and Material takes both, so they must be
  // initialised in this order, and Material is destroyed before the constructors it was built
  // from.
  std::unique_ptr<TScriptedConstructor> Persistent =
      std::make_unique<TScriptedConstructor>("TRulesPersistent", nullptr, [](TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        AddStoredEnumeration<TMXSoil_DrainageType>(list, "DrainageType", "Drainage type");
        list->Add(std::make_unique<TIPEnumerationDeclaration>(
            "SoilModel", &TIPEnumerationTyped<TMXSoil_MaterialModel>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
            ModelStrings(), "Model"));
        AddStoredEnumeration<TMXSoil_UndrainedBehaviourMethod>(list, "Undrained", "Undrained behaviour");
        AddStoredEnumeration<TMXStructural_CrossSectionType>(list, "CrossSectionType", "Cross section");
        AddStoredEnumeration<TMXStructural_PredefinedCrossSectionType>(list, "PredefinedCrossSectionType", "Type");
      });
  std::unique_ptr<TScriptedConstructor> Derived =
      std::make_unique<TScriptedConstructor>("TRulesDerived", Persistent.get(), [this](TScriptedConstructor& c) {
        c.AddDerivedTypedEnumeration<TMXCommon_ClientGeometry>(
            "ClientGeometry", {}, "Geometry", TCMXParametersConstructorFunctions::ClientGeometryGetter(), nullptr);
        // The getter captures the fixture and returns FSwitch at the time of the call, so a test
        // changes the derived value by assigning the field.
        H::AddDerivedBoolean(
            c.GetDeclarations(), "Switch", {}, [this](TIPBoolean*) { return FSwitch; }, nullptr, "Switch");
        c.AddDerivedTypedEnumeration<TMXCommon_RayleighDampingInputMethod>(
            "Method", {}, "Method", [this](TIPEnumeration*) { return FMethod; }, nullptr);
        H::AddDerivedDouble(c.GetDeclarations(), "Shown", {}, nullptr, nullptr, "Shown");
        H::AddDerivedDouble(c.GetDeclarations(), "Locked", {ipkNotPublished, ipkReadOnly}, nullptr, nullptr, "Locked");
      });
  bool FSwitch = true;
  // An ordinal of TMXCommon_RayleighDampingInputMethod: 0 is mxcrdimDirect and 1 is
  // mxcrdimSDOFEquivalent, as the rules below show.
  std::int32_t FMethod = 0;
  QvxPtr<TConsMX_Material> Material = NewMaterial({Persistent.get()}, {Derived.get()});

  TQvxMaterialX* M() { return Material.get(); }
  template <QvxEnum T>
  void Store(const std::string& AName, T AValue) {
    TMaterialXTools::SetInternalEnumValueFrom<T>(M(), AName, AValue);
  }
};

TEST_F(MaterialXConfigurationFunctionsTest, ConstantBooleanAndEnumerationRules) {
  EXPECT_EQ(R::GetConstantVisibilityGetter(mxvHidden)(M()), mxvHidden);
  EXPECT_EQ(R::GetConstantMutabilityGetter(mxmReadOnly)(M()), mxmReadOnly);
  EXPECT_EQ(R::GetBooleanVisibilityGetter("Switch", true)(M()), mxvVisible);
  // The second argument is the value that permits editing. Switch is true and false is wanted, so
  // the answer is read-only until FSwitch is cleared.
  EXPECT_EQ(R::GetBooleanMutabilityGetter("Switch", false)(M()), mxmReadOnly);
  FSwitch = false;  // rules read the material every time
  EXPECT_EQ(R::GetBooleanVisibilityGetter("Switch", true)(M()), mxvHidden);
  EXPECT_EQ(R::GetBooleanMutabilityGetter("Switch", false)(M()), mxmMutable);
  // The list means any of these values. FMethod is 0, so this one-entry list fails while the
  // two-entry list below matches through mxcrdimDirect.
  const auto shownWhileEquivalent =
      R::GetEnumVisibilityGetter<TMXCommon_RayleighDampingInputMethod>("Method", {mxcrdimSDOFEquivalent});
  const auto editableWhileAny = R::GetEnumMutabilityGetter<TMXCommon_RayleighDampingInputMethod>(
      "Method", {mxcrdimSDOFEquivalent, mxcrdimDirect});
  EXPECT_EQ(shownWhileEquivalent(M()), mxvHidden);
  EXPECT_EQ(editableWhileAny(M()), mxmMutable);
  FMethod = 1;
  EXPECT_EQ(shownWhileEquivalent(M()), mxvVisible);
  // The ordinals keep the order in which the values were given: 2 before 1, not sorted.
  EXPECT_EQ(R::GetConstantValidEnumsFunction<TMXSoil_IntrinsicsRelatedMethod>({mxsirmAlternatives, mxsirmStandard})(M())
                .ValidEnumValues,
            (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(EnumArrayToOrdinals<TMXSoil_DrainageType>({mxsdtNonPorous, mxsdtDrained}),
            (std::vector<std::int32_t>{4, 0}));
  // The derived kind is required of an enumeration rule.
  try {
    R::GetEnumVisibilityGetter<TMXCommon_RayleighDampingInputMethod>("Switch", {mxcrdimDirect})(M());
    ADD_FAILURE() << "no exception";
  } catch (const EMaterialXTools& e) {
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // kind named after it open.
    EXPECT_EQ(std::string(e.what()).rfind("Property \"Switch\" is not a derived typed enumeration. It is ", 0), 0u);
  }
}

TEST_F(MaterialXConfigurationFunctionsTest, CompositionsStopAtTheFirstHiddenOrReadOnly) {
  int calls = 0;
  // Captures calls by reference, so copies held inside a composed function still add to the same
  // counter.
  const TVisibilityFunction counted = [&](TQvxMaterialX*) {
    ++calls;
    return mxvVisible;
  };
  // With no functions to object, the composition gives the permissive answer.
  EXPECT_EQ(ComposeVisibilityFunctions({})(M()), mxvVisible);
  // The hidden rule comes second, so the third function is never reached and calls stays 0.
  EXPECT_EQ(ComposeVisibilityFunctions(
                {R::GetConstantVisibilityGetter(mxvVisible), R::GetConstantVisibilityGetter(mxvHidden), counted})(M()),
            mxvHidden);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ComposeVisibilityFunctions({counted, counted})(M()), mxvVisible);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ComposeMutabilityFunctions({})(M()), mxmMutable);
  EXPECT_EQ(ComposeMutabilityFunctions({R::GetConstantMutabilityGetter(mxmReadOnly),
                                        [&](TQvxMaterialX*) {
                                          // Would raise the shared count from 2 to 3 if the
                                          // read-only rule before it did not end the evaluation.
                                          ++calls;
                                          return mxmMutable;
                                        }})(M()),
            mxmReadOnly);
  EXPECT_EQ(calls, 2);
}

TEST_F(MaterialXConfigurationFunctionsTest, GeometryRulesAskTheClient) {
  int calls = 0;
  const TVisibilityFunction counted = [&](TQvxMaterialX*) {
    ++calls;
    return mxvVisible;
  };
  // The framework's client is 3D here.
  EXPECT_EQ(R::GetGeometryTypeVisibilityGetter(mxccg3D)(M()), mxvVisible);
  // The geometry is tested before the wrapped rule: in 3D the answer is hidden without asking
  // counted, although counted would say visible.
  EXPECT_EQ(R::Get2DSpecificVisibilityFunction(counted)(M()), mxvHidden);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(R::Get3DSpecificVisibilityFunction(counted)(M()), mxvVisible);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(R::GetGeometryTypeMutabilityGetter(mxccg2D)(M()), mxmReadOnly);
  EXPECT_EQ(R::Get2DSpecificMutabilityFunction(R::GetConstantMutabilityGetter(mxmMutable))(M()), mxmReadOnly);
  // Switches the client to 2D while the material stays the one built earlier, so the results below
  // show that geometry is not fixed when a material is built.
  test::ScopedMaterialXClient client2D(mxcgt2D);
  EXPECT_EQ(R::Get3DSpecificVisibilityFunction(counted)(M()), mxvHidden);
  EXPECT_EQ(calls, 1);
  // The same expression gave read-only under the 3D client. Now the geometry matches and the
  // wrapped rule's answer comes through.
  EXPECT_EQ(R::Get2DSpecificMutabilityFunction(R::GetConstantMutabilityGetter(mxmMutable))(M()), mxmMutable);
}

TEST_F(MaterialXConfigurationFunctionsTest, DrainageAndUndrainedCheckers) {
  // These six rules are built once, before any drainage type is stored, and are asked again for
  // each case.
  const auto hidden = R::GetHiddenInSpecificDrainageTypesGetter("Shown");
  const auto hiddenLocked = R::GetHiddenInSpecificDrainageTypesGetter("Locked");
  const auto readOnly = R::GetReadOnlyInSpecificDrainageTypesGetter("Shown");
  const auto readOnlyLocked = R::GetReadOnlyInSpecificDrainageTypesGetter("Locked");
  const auto biotVisible = R::GetUndrainedBehaviourCheckerForVisibility("Undrained", mxsubBiotEffectiveStress);
  const auto biotMutable = R::GetUndrainedBehaviourCheckerForMutability("Undrained", mxsubBiotEffectiveStress);
  // Cases are filled by position, and neighbouring fields share a type, so reordering fields
  // without the rows would swap expectations and still compile.
  struct Case {
    TMXSoil_DrainageType Drainage;
    TMXSoil_UndrainedBehaviourMethod Undrained;
    TMXVisibility Shown, Locked, Biot;
    TMXMutability ShownMutable, LockedMutable, BiotMutable;
  };
  // The second and third rows both store mxsubBiotEffectiveStress, yet the Biot rule is visible
  // for mxsdtUndrainedA and hidden for mxsdtUndrainedC: the method alone is not enough, the
  // drainage type must allow it too. Locked is hidden and read-only in every row because of its
  // own flags, whatever the drainage type.
  for (const Case& c : {
           Case{mxsdtDrained, mxsubNuUDefinition, mxvVisible, mxvHidden, mxvHidden, mxmMutable, mxmReadOnly,
                mxmReadOnly},
           Case{mxsdtUndrainedA, mxsubBiotEffectiveStress, mxvVisible, mxvHidden, mxvVisible, mxmMutable, mxmReadOnly,
                mxmMutable},
           Case{mxsdtUndrainedC, mxsubBiotEffectiveStress, mxvHidden, mxvHidden, mxvHidden, mxmReadOnly, mxmReadOnly,
                mxmReadOnly},
           Case{mxsdtNonPorous, mxsubBiotEffectiveStress, mxvHidden, mxvHidden, mxvHidden, mxmReadOnly, mxmReadOnly,
                mxmReadOnly},
       }) {
    Store("DrainageType", c.Drainage);
    Store("Undrained", c.Undrained);
    // Names the failing row, since EXPECT carries on and the same checks run for each case.
    const std::string at = std::string(EnumName(c.Drainage));
    EXPECT_EQ(hidden(M()), c.Shown) << at;
    EXPECT_EQ(hiddenLocked(M()), c.Locked) << at;
    EXPECT_EQ(biotVisible(M()), c.Biot) << at;
    EXPECT_EQ(readOnly(M()), c.ShownMutable) << at;
    EXPECT_EQ(readOnlyLocked(M()), c.LockedMutable) << at;
    EXPECT_EQ(biotMutable(M()), c.BiotMutable) << at;
  }
  // A derived property the material lacks is named after the drainage test.
  Store("DrainageType", mxsdtDrained);
  try {
    // mxsdtDrained does not hide the property, so the rule goes on to look up the name and raises.
    R::GetHiddenInSpecificDrainageTypesGetter("Nope")(M());
    ADD_FAILURE() << "no exception";
  } catch (const EMaterialXTools& e) {
    EXPECT_STREQ(e.what(), "Property \"Nope\" cannot be found.");
  }
  Store("DrainageType", mxsdtNonPorous);
  // mxsdtNonPorous already decides the answer, so the name is never looked up. A misspelled name
  // therefore shows only under a drainage type that does not hide the property.
  EXPECT_EQ(R::GetHiddenInSpecificDrainageTypesGetter("Nope")(M()), mxvHidden);
}

TEST_F(MaterialXConfigurationFunctionsTest, SoilModelAndCrossSectionRules) {
  const auto mohrCoulombOrHS = R::GetSoilModelSpecificVisibilityGetter({mxsmmMohrCoulomb, mxsmmHardeningSoil});
  Store("SoilModel", mxsmmHardeningSoil);
  EXPECT_EQ(mohrCoulombOrHS(M()), mxvVisible);
  Store("SoilModel", mxsmmUserDefined);
  EXPECT_EQ(mohrCoulombOrHS(M()), mxvHidden);
  // Two stored values must agree: the section has to be predefined, and its predefined type has to
  // be in the list.
  const auto tubes = R::GetPredefinedCrossSectionVisibilityGetter({mxspcstCircularTube});
  Store("CrossSectionType", mxscstPredefined);
  Store("PredefinedCrossSectionType", mxspcstCircularTube);
  EXPECT_EQ(tubes(M()), mxvVisible);
  // User-defined hides whatever predefined type is stored.
  Store("CrossSectionType", mxscstUserDefined);
  // The stored type is still mxspcstCircularTube, so the change from visible comes from
  // CrossSectionType alone.
  EXPECT_EQ(tubes(M()), mxvHidden);
  Store("CrossSectionType", mxscstPredefined);
  Store("PredefinedCrossSectionType", mxspcstSolidCircularBeam);
  // The opposite case: the section is predefined again, but a solid beam is not in the list.
  EXPECT_EQ(tubes(M()), mxvHidden);
}

TEST(MaterialXDampingRuleGroups, BothGroupsListTheSameRules) {
  // The casts give both entries the same pointer type, which a braced list in a range-based for
  // needs.
  for (const TMXIPConfigurationGroup* group :
       {static_cast<const TMXIPConfigurationGroup*>(
            &TSoilMX_APG_GeneralPropertiesDamping_IPConfigGroup::StaticClassType()),
        static_cast<const TMXIPConfigurationGroup*>(&TStructMX_APG_Damping_IPConfigGroup::StaticClassType())}) {
    std::vector<std::string> visibility, mutability;
    int enums = 0;
    // Only the names are collected. The rules themselves are not called, so no material is needed.
    group->EnumVisibilityFunctions(
        [&](const std::string& AName, const TVisibilityFunction&) { visibility.push_back(AName); });
    group->EnumMutabilityFunctions(
        [&](const std::string& AName, const TMutabilityFunction&) { mutability.push_back(AName); });
    group->EnumValidEnumsFunctions([&](const std::string&, const TValidEnumsFunction&) { ++enums; });
    // Comparing whole vectors also checks order and count, so a rule added, dropped or moved in
    // just one group fails here.
    EXPECT_EQ(visibility,
              (std::vector<std::string>{"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"}));
    EXPECT_EQ(mutability, (std::vector<std::string>{"RayleighAlpha", "RayleighBeta"}));
    EXPECT_EQ(enums, 0);
  }
}

}  // namespace materialx_configuration_functions_test
}  // namespace qvx
