// What a soil's groundwater parameters read and what writing them does: data
// set, typed and estimated values, fractions and soil classes, permeabilities
// and their defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/framework/derived/GroundwaterMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/MaterialXFlowInfos.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace groundwater_derived_test {

using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
using T = TMaterialXTools;

// Soils is declared before Soil because making the material needs the registered groups; swapping
// them would break the set-up. The soil starts as one of the standard classification, and the
// tests change it from there.
struct GroundwaterDerived : ::testing::Test {
  test::ScopedSoilMaterialsX Soils;
  QvxPtr<TQvxMaterialX> Soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctStandard));

  double Shown(const char* AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const char* AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  void Type(const char* AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  void Switch(const char* AName, bool AValue) {
    T::SetUserPropertyValueFrom(Soil.get(), AName, TValue::FromBoolean(AValue));
  }
  template <QvxEnum E>
  void Choose(const char* AName, E AValue) {
    // Writes the user property, so the effects of a choice run, such as taking the fractions from
    // a newly chosen class. Store below writes just the stored value.
    T::SetUserPropertyValueFrom(Soil.get(), AName, TValue::FromInteger(static_cast<std::int64_t>(AValue)));
  }
  template <QvxEnum E>
  void Store(const char* AName, E AValue) {
    T::SetInternalEnumValueFrom(Soil.get(), AName, AValue);
  }
};

TEST_F(GroundwaterDerived, ADataSetSoilReadsItsSetAndTheSandIsTheRest) {
  // Standard Coarse.
  EXPECT_EQ(Shown("GenuchtenGn"), 1.3774);
  EXPECT_EQ(Shown("GenuchtenGa"), 3.83);
  EXPECT_EQ(Shown("GenuchtenGl"), 1.25);
  const std::vector<double> ratio = test::ReferenceRows("residual_saturation").front();
  // The data set holds water contents, while the soil shows a saturation, so the residual is
  // ThetaR / ThetaS.
  EXPECT_DOUBLE_EQ(Shown("SaturationResidual"), ratio[2]);
  EXPECT_EQ(Shown("SaturationSaturated"), 1.0);
  EXPECT_EQ(Shown("ClayFraction"), 10.0);
  EXPECT_EQ(Shown("SiltFraction"), 13.0);
  // Sand is not stored but is the remainder: 100 - 10 - 13 = 77.
  EXPECT_EQ(Shown("SandFraction"), 77.0);
  // Every data set of every classification, read through its selectors.
  for (const test::TGroundwaterSoilX& kind : test::GroundwaterSoilsX()) {
    // A user-defined soil has no data set to compare with; the lookup for it fails, as the end of
    // this test shows.
    if (kind.Classification == mxsgctUserDefined) continue;
    SCOPED_TRACE(kind.Name);
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(kind);
    const TGroundwaterParametersRecord& set = GF::GetGroundwaterParametersOf(soil.get()).Parameters();
    auto shown = [&](const char* AName) { return T::GetUserPropertyValueFrom(soil.get(), AName); };
    EXPECT_EQ(shown("GenuchtenGn"), set.GN);
    EXPECT_EQ(shown("GenuchtenGa"), set.GA);
    EXPECT_EQ(shown("GenuchtenGl"), set.GL);
    EXPECT_DOUBLE_EQ(shown("SaturationResidual"), set.ThetaR / set.ThetaS);
    EXPECT_EQ(shown("ClayFraction"), set.ClayPercentage);
    EXPECT_EQ(shown("SiltFraction"), set.SiltPercentage);
  }
  // The stored selectors of a user-defined soil name no data set.
  QvxPtr<TQvxMaterialX> user = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUserDefined));
  EXPECT_EQ(test::MessageOf([&] { GF::GetGroundwaterParametersOf(user.get()); }),
            "Unable to find the groundwater data set mxsgctUserDefined");
}

TEST_F(GroundwaterDerived, DefaultPermeabilitiesComeFromTheSetAndIgnoreWritesUntilDefaultsGoOff) {
  Switch("GwUseDefaults", true);
  const double ks = GF::GetGroundwaterParametersOf(Soil.get()).Parameters().KS;
  for (const char* name : {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical"}) {
    EXPECT_EQ(Shown(name), ks) << name;
    // With defaults on, a typed permeability is dropped without an error, and the value shown
    // stays that of the data set.
    Type(name, 1e-3);
    EXPECT_EQ(Shown(name), ks) << name;
  }
  // The dropped write must not reach the store either, or the typed value would surface once
  // defaults are switched off.
  EXPECT_EQ(Stored("PermHorizontalPrimaryDirect"), 0.0);
  EXPECT_EQ(Shown("GwPsiUnsat"), 10000.0);
  // Writing the unsaturated-zone limit switches defaults off.
  Type("GwPsiUnsat", 250.0);
  EXPECT_EQ(Stored("GwPsiUnsatDirect"), 250.0);
  // Unlike the permeabilities, this limit is accepted while defaults are on, and it switches them
  // off for the whole soil. Later permeability writes therefore take effect.
  EXPECT_FALSE(T::GetUserBooleanValueFrom(Soil.get(), "GwUseDefaults"));
  EXPECT_EQ(Shown("GwPsiUnsat"), 250.0);
  Type("PermVertical", 2e-5);
  EXPECT_EQ(Shown("PermVertical"), 2e-5);
  EXPECT_EQ(Shown("PermVertical3D"), 2e-5);
}

TEST_F(GroundwaterDerived, TheGrainSizeEstimateFollowsPorosityAndFractions) {
  Switch("GwUseDefaults", true);
  Choose("GwDefaultsMethod", mxsgudFromGrainSizeDistribution);
  for (const std::vector<double>& row : test::ReferenceRows("grain_size_permeability")) {
    // n, clay, silt, sand -> b, k
    SCOPED_TRACE(row[0]);
    // The function takes fractions of one and the table holds percent, hence the factor 0.01. This
    // check comes before the skip, so rows without a usable porosity still test the exponent.
    EXPECT_NEAR(GF::GrainSizeExponent(row[1] * 0.01, row[2] * 0.01, row[3] * 0.01), row[4], 1e-12 * row[4]);
    if (row[0] <= 0.0) continue;  // a porosity the void ratio cannot give
    // Porosity is not set directly but follows from the void ratio e = n / (1 - n); a porosity of
    // 0.4 needs e = 0.4 / 0.6 = 0.667.
    T::SetInternalPropertyValueFrom(Soil.get(), "eInit", row[0] / (1.0 - row[0]));
    // Typing a fraction can push the other one down to keep their sum within 100, so clay is typed
    // first and silt last, and both then stand at the row's values.
    Type("ClayFraction", row[1]);
    Type("SiltFraction", row[2]);
    EXPECT_NEAR(Shown("SandFraction"), row[3], 1e-9);
    for (const char* name : {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical"})
      EXPECT_NEAR(Shown(name), row[5], 1e-9 * row[5]) << name;
  }
  // A porosity of 1 has no estimate: the permeability says so by its caption.
  T::SetInternalPropertyValueFrom(Soil.get(), "eInit", 1e300);
  // Porosity is e / (1 + e). At 1e300 the added 1 is lost in rounding, so the quotient is exactly
  // 1 and the estimate has no finite value.
  EXPECT_EQ(Shown("NInitGroundwater"), 1.0);
  EXPECT_EQ(test::MessageOf([&] { Shown("PermHorizontalPrimary"); }), "Cannot get k_x# because of a division by zero.");
  // The bare formula does not raise an error; it returns a value that is not finite. The message
  // comes from reading the property.
  EXPECT_TRUE(std::isnan(GF::PermeabilityFromGrainSizes(1.0, 0.1, 0.13, 0.77)) ||
              std::isinf(GF::PermeabilityFromGrainSizes(1.0, 0.1, 0.13, 0.77)));
}

TEST_F(GroundwaterDerived, OnlyPorousSoilsHavePermeabilitiesAndAVoidRatioDependency) {
  Type("PermHorizontalPrimary", 1e-4);
  // Without a void ratio dependency cK reads 1e15, whatever is stored.
  EXPECT_EQ(Shown("cK"), 1e15);
  Type("cK", 0.5);
  // Typing cK is enough to switch the dependency on; nothing else in this test sets the flag.
  EXPECT_TRUE(T::GetInternalBooleanValueFrom(Soil.get(), "VoidRatioDependency"));
  EXPECT_EQ(Shown("cK"), 0.5);
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedC, mxsdtNonPorous}) {
    SCOPED_TRACE(EnumName(drainage));
    Store("DrainageType", drainage);
    // These drainage types show no permeability and no dependency on the void ratio, although both
    // were typed above.
    for (const char* name : {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical"})
      EXPECT_EQ(Shown(name), 0.0) << name;
    EXPECT_EQ(Shown("cK"), 1e15);
  }
  Store("DrainageType", mxsdtUndrainedB);
  // The typed value was hidden and not erased: a drainage type with pores shows 1e-4 again.
  EXPECT_EQ(Shown("PermHorizontalPrimary"), 1e-4);
}

TEST(GroundwaterDerivedByDimension, APrimaryHorizontalPermeabilityIsBothHorizontalOnesInAPlaneModel) {
  for (TMaterialXClientGeometryType geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(geometry == mxcgt2D ? "2D" : "3D");
    test::ScopedSoilMaterialsX soils(geometry);
    QvxPtr<TQvxMaterialX> soil = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUSDA));
    T::SetUserPropertyValueFrom(soil.get(), "PermHorizontalPrimary", 3e-6);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "PermHorizontalPrimaryDirect"), 3e-6);
    // In the plane model the one horizontal value is stored in both directions. In 3D the second
    // direction is separate and keeps its initial 0.
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "PermHorizontalSecondaryDirect"),
              geometry == mxcgt2D ? 3e-6 : 0.0);
    // With defaults on, neither.
    T::SetUserPropertyValueFrom(soil.get(), "GwUseDefaults", TValue::FromBoolean(true));
    // With defaults on the write is dropped, so the store still holds 3e-6 and not 7e-6.
    T::SetUserPropertyValueFrom(soil.get(), "PermHorizontalPrimary", 7e-6);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "PermHorizontalPrimaryDirect"), 3e-6);
  }
}

TEST_F(GroundwaterDerived, TypedFractionsStayWithinAHundredAndMoveTheSoilClass) {
  // A write and the two fractions expected in the store after it.
  struct TCase {
    const char* Written;
    double Value;
    double Clay, Silt;
  };
  // From clay 10, silt 13 of Standard Coarse, each case after the one before.
  const TCase cases[] = {{"ClayFraction", 120, 100, 0},
                         {"ClayFraction", -5, 0, 0},
                         {"SiltFraction", 70, 0, 70},
                         {"ClayFraction", 40, 40, 60},
                         {"SiltFraction", 70, 30, 70}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Written) + " " + std::to_string(c.Value));
    Type(c.Written, c.Value);
    EXPECT_EQ(Stored("ClayFraction_direct"), c.Clay);
    EXPECT_EQ(Stored("SiltFraction_direct"), c.Silt);
    EXPECT_EQ(Shown("SandFraction"), 100.0 - c.Clay - c.Silt);
    // Typing a fraction also changes the method to direct, so the fractions no longer come from
    // the chosen class.
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterFractionsMethod>(Soil.get(), "GroundwaterFractionsMethod"),
              mxsgfmDirect);
    // The class follows the fractions: it must be the one that the triangle gives for the pair
    // after limiting, not for the value as typed.
    EXPECT_EQ(
        T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(Soil.get(), "GroundwaterSoilClassStandard"),
        TFlowTriangle_Standard(mxsgctStandard).GetSoilType(c.Clay, c.Silt));
  }
  // Choosing a class takes the fractions from it again.
  Choose("GroundwaterSoilClassStandard", mxsgstFine);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterFractionsMethod>(Soil.get(), "GroundwaterFractionsMethod"),
            mxsgfmFromSoilClass);
  EXPECT_EQ(Shown("ClayFraction"), GF::GetGroundwaterParametersOf(Soil.get()).Parameters().ClayPercentage);

  // A USDA soil's class follows (60, 40) by its own triangle.
  QvxPtr<TQvxMaterialX> usda = test::MakeGroundwaterSoilX(test::GroundwaterSoilX(mxsgctUSDA));
  // Silt 50 and then clay 60 would make 110, so silt is cut to 40 before the class is looked up at
  // (60, 40).
  T::SetUserPropertyValueFrom(usda.get(), "SiltFraction", 50.0);
  T::SetUserPropertyValueFrom(usda.get(), "ClayFraction", 60.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(usda.get(), "SiltFraction_direct"), 40.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeUSDA>(usda.get(), "GroundwaterSoilClassUSDA"),
            TFlowTriangle_USDA().GetSoilType(60.0, 40.0));
}

TEST_F(GroundwaterDerived, SwitchingToUserDefinedKeepsWhatWasShown) {
  Switch("GwUseDefaults", true);
  const char* kept[] = {"GenuchtenGn",           "GenuchtenGa",  "GenuchtenGl",
                        "PermHorizontalPrimary", "PermVertical", "PermHorizontalSecondary",
                        "SaturationResidual"};
  std::vector<double> before;
  // Read while the values still come from the data set and the defaults, so the comparison below
  // shows that they were copied into the soil's own store.
  for (const char* name : kept) before.push_back(Shown(name));
  Choose("GroundwaterClassificationType", mxsgctUserDefined);
  for (std::size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(Shown(kept[i]), before[i]) << kept[i];
  // Defaults go off with the switch; left on, they would go on overriding the soil's own
  // permeabilities.
  EXPECT_FALSE(T::GetUserBooleanValueFrom(Soil.get(), "GwUseDefaults"));
  // The typed values are the soil's own now.
  Type("GenuchtenGn", 2.5);
  EXPECT_EQ(Shown("GenuchtenGn"), 2.5);
  Type("SaturationSaturated", 0.9);
  EXPECT_EQ(Shown("SaturationSaturated"), 0.9);
  // Back to the data set: its values again, the typed ones kept in store.
  Choose("GroundwaterClassificationType", mxsgctStandard);
  EXPECT_EQ(Shown("GenuchtenGn"), 1.3774);
  EXPECT_EQ(Shown("SaturationSaturated"), 1.0);
  // Going back to the data set changes what is shown, not what is stored, so the typed 2.5 is
  // there for a later return to user-defined.
  EXPECT_EQ(Stored("GenuchtenGnDirect"), 2.5);
}

TEST_F(GroundwaterDerived, ResidualSaturationAndPressureHeadsFollowTheFit) {
  Choose("GroundwaterClassificationType", mxsgctUserDefined);
  Type("SaturationSaturated", 0.95);
  struct TCase {
    TMXSoil_SWCCFittingMethod Fit;
    bool ResidualTyped;  // the written residual saturation is kept
    bool HeadsTyped;     // the written heads are kept
  };
  // A typed residual is kept for both van Genuchten fits, and typed heads just for the approximate
  // one. The other two fits keep neither.
  const TCase cases[] = {{mxssfmVanGenuchten, true, false},
                         {mxssfmApproxVanGenuchten, true, true},
                         {mxssfmSpline, false, false},
                         {mxssfmSaturated, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Fit));
    Store("SWCCFittingMethod", c.Fit);
    // Both stored values are reset in each pass, so a value accepted under one fit cannot be
    // mistaken for one accepted under the next.
    T::SetInternalPropertyValueFrom(Soil.get(), "SaturationResidualDirect", 0.05);
    T::SetInternalPropertyValueFrom(Soil.get(), "GroundwaterPsiKDirect", -1.0);
    Type("SaturationResidual", 0.2);
    Type("GroundwaterPsiK", -3.0);
    // Where the residual cannot be typed, the soil shows its saturated value, 0.95, and not the
    // stored 0.05.
    EXPECT_EQ(Shown("SaturationResidual"), c.ResidualTyped ? 0.2 : 0.95);
    // A user-defined soil's heads are its own whatever the fit.
    EXPECT_EQ(Shown("GroundwaterPsiK"), c.HeadsTyped ? -3.0 : -1.0);
  }
  // A data-set soil reads the set's heads with the approximate fit only.
  Choose("GroundwaterClassificationType", mxsgctStandard);
  Store("SWCCFittingMethod", mxssfmApproxVanGenuchten);
  const TGroundwaterParametersRecord& set = GF::GetGroundwaterParametersOf(Soil.get()).Parameters();
  EXPECT_EQ(Shown("GroundwaterPsiK"), set.HK);
  EXPECT_EQ(Shown("GroundwaterPsiS"), set.HS);
  Store("SWCCFittingMethod", mxssfmVanGenuchten);
  // With any other fit than the approximate one, such as this one, the heads come from the soil's
  // own store even though the soil uses a data set.
  EXPECT_EQ(Shown("GroundwaterPsiK"), Stored("GroundwaterPsiKDirect"));
}

}  // namespace groundwater_derived_test
}  // namespace qvx
