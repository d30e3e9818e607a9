// Which groundwater parameters a soil shows, which it lets be typed and which
// methods it offers, by classification, fit, drainage and model dimension.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace groundwater_rules_test {

using T = TMaterialXTools;

// The parameters of the rules that depend on classification and fit.
const char* const kRuled[] = {"SWCCFittingMethod",
                              "PermeabilityFittingMethod",
                              "SaturationResidual",
                              "SaturationSaturated",
                              "GenuchtenGn",
                              "GenuchtenGa",
                              "GenuchtenGl",
                              "GroundwaterPsiK",
                              "GroundwaterPsiS",
                              "GroundwaterSoilClassStandard",
                              "SubsoilTopsoil",
                              "GroundwaterSoilClassUSDA",
                              "GroundwaterSubSoilClassStaring",
                              "GroundwaterTopSoilClassStaring",
                              "ClayFraction",
                              "SiltFraction",
                              "SandFraction",
                              "GwUseDefaults",
                              "GwDefaultsMethod",
                              "GroundwaterClassificationType",
                              "VoidRatioDependency",
                              "GwPsiUnsat"};

// The rules are applied first, because the published flags describe the last configuration and not
// the latest stored writes. Callers also rely on this side effect when they read ReadOnly
// afterwards. Only names in kRuled are looked at, so other published properties never disturb a
// comparison.
std::set<std::string> ShownOf(TQvxMaterialX* ASoil) {
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(ASoil);
  std::set<std::string> shown;
  for (const char* name : kRuled)
    if (T::GetUserPropertyFrom(ASoil, name)->IsPublished()) shown.insert(name);
  return shown;
}

// The base is taken by value, so shared sets such as the one for the user-defined soil stay
// unchanged when a row extends them. A name that is already present is simply absorbed.
std::set<std::string> With(std::set<std::string> ABase, std::initializer_list<const char*> AMore) {
  for (const char* name : AMore) ABase.insert(name);
  return ABase;
}

// Each row gets a soil of its own, and the whole set of shown names is compared, so a parameter
// that appears without reason fails the row just as a missing one does.
TEST(GroundwaterRules, EachClassificationShowsItsSelectorsAndOnlyTheValuesItTakesTyped) {
  test::ScopedSoilMaterialsX soils;
  // These three appear for every classification in the table. That holds for the drainage of these
  // soils only: the next test finds them hidden as well.
  const std::set<std::string> always{"GroundwaterClassificationType", "VoidRatioDependency", "GwPsiUnsat"};
  const std::set<std::string> fractions{"ClayFraction", "SiltFraction", "SandFraction"};
  struct TCase {
    const char* Name;
    test::TGroundwaterSoilX Soil;
    TMXSoil_SWCCFittingMethod Fit;
    bool Defaults;
    std::set<std::string> Shown;
  };
  // Organic has its own row because it is the one Standard class here that shows no clay, silt and
  // sand fractions.
  test::TGroundwaterSoilX organic = test::GroundwaterSoilX(mxsgctStandard);
  organic.Standard = mxsgstOrganic;
  const test::TGroundwaterSoilX user = test::GroundwaterSoilX(mxsgctUserDefined);
  // A user-defined soil has no class to select and no defaults to take, so neither GwUseDefaults
  // nor GwDefaultsMethod is listed, not even in the row that stores the defaults switch as true.
  const std::set<std::string> userShown =
      With(always, {"SWCCFittingMethod", "PermeabilityFittingMethod", "SaturationSaturated", "GenuchtenGn",
                    "GenuchtenGa", "GenuchtenGl"});
  // The rows leave out the fractions, which the loop adds. Standard is the classification that
  // shows no fitting methods. For a user-defined soil the fit decides: SaturationResidual goes
  // with the two van Genuchten fits, and the two psi heads with the approximate one alone.
  const TCase cases[] = {
      {"Standard, defaults on", test::GroundwaterSoilX(mxsgctStandard), mxssfmVanGenuchten, true,
       With(With(always, {"GroundwaterSoilClassStandard", "GwUseDefaults", "GwDefaultsMethod"}), {})},
      {"Standard organic", organic, mxssfmVanGenuchten, false,
       With(always, {"GroundwaterSoilClassStandard", "GwUseDefaults"})},
      {"Hypres", test::GroundwaterSoilX(mxsgctHypres), mxssfmVanGenuchten, false,
       With(always, {"SWCCFittingMethod", "PermeabilityFittingMethod", "GroundwaterSoilClassStandard", "SubsoilTopsoil",
                     "GwUseDefaults"})},
      {"USDA", test::GroundwaterSoilX(mxsgctUSDA), mxssfmApproxVanGenuchten, false,
       With(always, {"SWCCFittingMethod", "PermeabilityFittingMethod", "GroundwaterSoilClassUSDA", "GwUseDefaults"})},
      {"Staring subsoil", test::GroundwaterSoilX(mxsgctStaring, mxsstSubSoil), mxssfmVanGenuchten, false,
       With(always, {"SWCCFittingMethod", "PermeabilityFittingMethod", "SubsoilTopsoil",
                     "GroundwaterSubSoilClassStaring", "GwUseDefaults"})},
      {"Staring topsoil", test::GroundwaterSoilX(mxsgctStaring, mxsstTopSoil), mxssfmVanGenuchten, false,
       With(always, {"SWCCFittingMethod", "PermeabilityFittingMethod", "SubsoilTopsoil",
                     "GroundwaterTopSoilClassStaring", "GwUseDefaults"})},
      {"user-defined, van Genuchten", user, mxssfmVanGenuchten, true, With(userShown, {"SaturationResidual"})},
      {"user-defined, approximate", user, mxssfmApproxVanGenuchten, false,
       With(userShown, {"SaturationResidual", "GroundwaterPsiK", "GroundwaterPsiS"})},
      {"user-defined, spline", user, mxssfmSpline, false, userShown},
      {"user-defined, saturated", user, mxssfmSaturated, false, userShown},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fit and the defaults switch are written to the store after the soil is made and before
    // ShownOf, which is the call that turns them into visibility.
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(c.Soil);
    T::SetInternalEnumValueFrom(soil.get(), "SWCCFittingMethod", c.Fit);
    T::SetInternalBooleanValueFrom(soil.get(), "GwUseDefaultsDirect", c.Defaults);
    std::set<std::string> expected = c.Shown;
    // USDA always shows the fractions, Standard and Hypres do so unless the class is organic, and
    // Staring and user-defined soils never do. The Hypres row thus expects 3 + 5 + 3 = 11 names,
    // while the organic row stays at 3 + 2 = 5.
    const bool withFractions = c.Soil.Classification == mxsgctUSDA ||
                               ((c.Soil.Classification == mxsgctStandard || c.Soil.Classification == mxsgctHypres) &&
                                c.Soil.Standard != mxsgstOrganic);
    if (withFractions) expected.insert(fractions.begin(), fractions.end());
    // This must run before the read-only checks below, since ShownOf is what configures the soil.
    // Those checks also cover properties that are hidden, because visibility and editability are
    // set independently.
    EXPECT_EQ(ShownOf(soil.get()), expected);
    // Van Genuchten parameters and heads are typed only for a user-defined soil.
    for (const char* name : {"GenuchtenGn", "GenuchtenGa", "GenuchtenGl", "GroundwaterPsiK", "GroundwaterPsiS"})
      EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), name)->ReadOnly(), c.Soil.Classification != mxsgctUserDefined)
          << name;
  }
}

// Drainage overrides the classification: a USDA soil that would show its selectors and fractions
// shows none of the ruled parameters here.
TEST(GroundwaterRules, UndrainedCAndNonPorousSoilsHideTheirGroundwaterAndFreezeThePermeabilities) {
  test::ScopedSoilMaterialsX soils;
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedC, mxsdtNonPorous}) {
    SCOPED_TRACE(EnumName(drainage));
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUSDA));
    T::SetInternalEnumValueFrom(soil.get(), "DrainageType", drainage);
    // The next test turns this switch on before it finds cK editable. Here it is on as well, and
    // cK must still be read-only.
    T::SetInternalBooleanValueFrom(soil.get(), "VoidRatioDependency", true);
    // An empty set also excludes the three parameters that the table above expects in every row.
    // The call configures the soil for the read-only checks that follow.
    EXPECT_TRUE(ShownOf(soil.get()).empty());
    for (const char* name : {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical3D", "cK", "GwPsiUnsat"})
      EXPECT_TRUE(T::GetUserPropertyFrom(soil.get(), name)->ReadOnly()) << name;
    // The primary permeability has no visibility rule: shown, reading 0.
    EXPECT_TRUE(T::GetUserPropertyFrom(soil.get(), "PermHorizontalPrimary")->IsPublished());
  }
}

// The dimension decides which permeabilities are shown, and the defaults switch decides whether
// they can be typed. Both are checked on the same soil, for a plane and for a spatial model.
TEST(GroundwaterRules, PermeabilitiesAreEditableWithoutDefaultsAndShownByDimension) {
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(geometry == mxcgt2D ? "2D" : "3D");
    // The geometry is given before the soil is made. As the soil is declared later in the loop
    // body, it is released before this scope ends, and the second pass starts with a new
    // environment.
    test::ScopedSoilMaterialsX soils(geometry);
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStandard));
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(soil.get());
    auto property = [&](const char* AName) { return T::GetUserPropertyFrom(soil.get(), AName); };
    const bool plane = geometry == mxcgt2D;
    // A plane model shows one vertical permeability, and a spatial one shows the other together
    // with the secondary horizontal one. PermVertical itself is shown in neither.
    EXPECT_EQ(property("PermVertical2D")->IsPublished(), plane);
    EXPECT_EQ(property("PermVertical3D")->IsPublished(), !plane);
    EXPECT_EQ(property("PermHorizontalSecondary")->IsPublished(), !plane);
    EXPECT_FALSE(property("PermVertical")->IsPublished());
    // The caption k_y# belongs to two properties, the vertical one in 2D and the secondary
    // horizontal one in 3D. Their visibility is opposite, so a user never sees the caption twice.
    // Captions are checked in both dimensions, whether the property is shown or not.
    EXPECT_EQ(property("PermVertical2D")->GetCaption(), "k_y#");
    EXPECT_EQ(property("PermVertical3D")->GetCaption(), "k_z#");
    EXPECT_EQ(property("PermHorizontalSecondary")->GetCaption(), "k_y#");
    const char* permeabilities[] = {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical2D",
                                    "PermVertical3D"};
    // The list includes the permeabilities hidden in this dimension, which have to be editable
    // too.
    for (const char* name : permeabilities) EXPECT_FALSE(property(name)->ReadOnly()) << name;
    EXPECT_TRUE(property("cK")->ReadOnly());
    // Both switches are written to the store, so the configurator is run again before the flags
    // are read. The result is the reverse of the first half: the four permeabilities become
    // read-only and cK becomes editable.
    T::SetInternalBooleanValueFrom(soil.get(), "GwUseDefaultsDirect", true);
    T::SetInternalBooleanValueFrom(soil.get(), "VoidRatioDependency", true);
    TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(soil.get());
    for (const char* name : permeabilities) EXPECT_TRUE(property(name)->ReadOnly()) << name;
    EXPECT_FALSE(property("cK")->ReadOnly());
    // The vertical permeability of the model's dimension is the one stored.
    T::SetUserPropertyValueFrom(soil.get(), "GwUseDefaults", TValue::FromBoolean(false));
    // The defaults are switched off first, because the permeabilities are read-only while they are
    // on. PermVertical2D and PermVertical3D both write to PermVerticalDirect, so 4e-7 typed under
    // the name for this dimension is found there unchanged.
    T::SetUserPropertyValueFrom(soil.get(), plane ? "PermVertical2D" : "PermVertical3D", 4e-7);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "PermVerticalDirect"), 4e-7);
  }
}

// When a classification stops offering the method that is stored, configuring the soil replaces
// the stored value itself, so the old choice is gone and not merely hidden.
TEST(GroundwaterRules, TheMethodsOfferedFollowTheClassificationAndAnOfferLostMovesToTheFirst) {
  test::ScopedSoilMaterialsX soils;
  // The user property carries the list of offered values, which is why it is cast to an
  // enumeration. A withdrawn value is marked as disabled there.
  auto enumeration = [](TQvxMaterialX* ASoil, const char* AName) {
    return dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(ASoil, AName));
  };
  // Staring offers defaults from its data set only.
  QvxPtr<TQvxMaterialX> staring = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStaring));
  // The stored write can set a method that Staring does not offer. The update that follows
  // disables that choice and moves the stored value to the data set method.
  T::SetInternalEnumValueFrom(staring.get(), "GwDefaultsMethod", mxsgudFromGrainSizeDistribution);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(staring.get());
  EXPECT_TRUE(enumeration(staring.get(), "GwDefaultsMethod")->IsDisabledIntValue(1));
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterDefaultsMethod>(staring.get(), "GwDefaultsMethod"),
            mxsgudFromDataSet);
  // A data set offers the two van Genuchten fits; a user-defined soil all four.
  QvxPtr<TQvxMaterialX> user = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUserDefined));
  // The spline fit is valid while the soil is user-defined, so the first update has no reason to
  // replace it.
  T::SetInternalEnumValueFrom(user.get(), "SWCCFittingMethod", mxssfmSpline);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(user.get());
  for (int fit = 0; fit < 4; ++fit) EXPECT_FALSE(enumeration(user.get(), "SWCCFittingMethod")->IsDisabledIntValue(fit));
  EXPECT_FALSE(enumeration(user.get(), "GwDefaultsMethod")->IsDisabledIntValue(1));
  // The same soil now changes to USDA with the spline fit still stored. The update disables that
  // fit and the store falls back to van Genuchten, the first one offered.
  T::SetInternalEnumValueFrom(user.get(), "GroundwaterClassificationType", mxsgctUSDA);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(user.get());
  EXPECT_TRUE(enumeration(user.get(), "SWCCFittingMethod")->IsDisabledIntValue(2));
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_SWCCFittingMethod>(user.get(), "SWCCFittingMethod"),
            mxssfmVanGenuchten);
}

}  // namespace groundwater_rules_test
}  // namespace qvx
