#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/HiddenSettings.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXSoilFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace soil_derived_parameters_test {

using test::MessageOf;
using test::mxsoil::H;
using SF = TSMXParametersConstructorFunctions;

void ExpectNear(double AActual, double AExpected, const std::string& AWhat, double ARelative = 1e-12) {
  EXPECT_NEAR(AActual, AExpected, ARelative * std::max(1.0, std::fabs(AExpected))) << AWhat;
}

std::string Row(const std::vector<double>& ARow) {
  std::string text;
  for (double value : ARow) text += std::to_string(value) + " ";
  return text;
}

struct SoilDerivedParametersTest : ::testing::Test, test::mxsoil::SoilMaterialFixture {
  // Unit weights typed: the unsaturated one is γ.
  void TypedUnitWeight(double AGamma) {
    Select("GammaInputMethod", mxsgimDirect);
    Store("GammaUnsatDirect", AGamma);
  }
};

// ---- stiffness

TEST_F(SoilDerivedParametersTest, StiffnessAndWaveVelocitiesMatchTheReferenceTable) {
  const auto stiffness = test::ReferenceRows("soil_stiffness");
  ASSERT_GE(stiffness.size(), 3u) << QVX_MATFRAMEWORK_REFERENCE_TABLE;
  for (const auto& row : stiffness) {
    Store("GRef", row[0]);
    Store("ElasticNu", row[1]);
    ExpectNear(Shown("ERef"), row[3], "E " + Row(row));
    ExpectNear(Shown("EOed"), row[4], "Eoed " + Row(row));
    // A new ν keeps E.
    Type("ElasticNu", row[2]);
    EXPECT_EQ(Stored("ElasticNu"), row[2]);
    ExpectNear(Stored("GRef"), row[5], "G after the new nu " + Row(row));
    ExpectNear(Shown("ERef"), row[3], "E kept " + Row(row));
    // Typing E back stores the G it came from.
    Type("ERef", row[3]);
    ExpectNear(Stored("GRef"), row[5], "G of E " + Row(row));
  }
  const auto waves = test::ReferenceRows("soil_waves");
  ASSERT_GE(waves.size(), 2u);
  for (const auto& row : waves) {
    Store("GRef", row[0]);
    Store("ElasticNu", row[1]);
    Project["Gravity"] = row[2];
    TypedUnitWeight(row[3]);
    ExpectNear(Shown("Vs"), row[4], "Vs " + Row(row));
    ExpectNear(Shown("Vp"), row[5], "Vp " + Row(row));
    // And back from each velocity.
    Store("GRef", 1.0);
    Type("Vs", row[4]);
    ExpectNear(Stored("GRef"), row[0], "G of Vs " + Row(row));
    Store("GRef", 1.0);
    Type("Vp", row[5]);
    ExpectNear(Stored("GRef"), row[0], "G of Vp " + Row(row));
  }
}

TEST_F(SoilDerivedParametersTest, YoungsModulusAndPoissonsRatio) {
  Store("GRef", 1000.0);
  Store("ElasticNu", 0.25);
  EXPECT_DOUBLE_EQ(Shown("ERef"), 2500.0);
  Type("ERef", 5000.0);
  EXPECT_DOUBLE_EQ(Stored("GRef"), 2000.0);
  // Each E reads its own shear modulus.
  Store("GInc", 40.0);
  EXPECT_DOUBLE_EQ(Shown("EInc"), 100.0);
  Store("GRef", 1000.0);
  Type("ElasticNu", 0.4);
  EXPECT_NEAR(Stored("GRef"), 1000.0 * 1.25 / 1.4, 1e-9);
  EXPECT_NEAR(Shown("ERef"), 2500.0, 1e-9);
  // The value it already has (within 1e-12) changes nothing.
  Store("GRef", 777.0);
  Type("ElasticNu", 0.4 + 1e-13);
  EXPECT_EQ(Stored("ElasticNu"), 0.4);
  EXPECT_EQ(Stored("GRef"), 777.0);
}

TEST_F(SoilDerivedParametersTest, StiffnessGuardsRaiseBeforeAnythingIsWritten) {
  Store("GRef", 1000.0);
  // ν = −1: neither E nor the new ν can be set.
  Store("ElasticNu", -1.0);
  EXPECT_EQ(MessageOf([&] { Type("ERef", 10.0); }), "Cannot set GRef while \u03bd is -1.0");
  EXPECT_EQ(MessageOf([&] { Type("EInc", 10.0); }), "Cannot set GInc while \u03bd is -1.0");
  EXPECT_EQ(Stored("GRef"), 1000.0);
  Store("ElasticNu", 0.3);
  EXPECT_THROW(Type("ElasticNu", -1.0), ESoilMaterialXDerivedParametersConstructor);
  EXPECT_EQ(Stored("ElasticNu"), 0.3);
  EXPECT_EQ(Stored("GRef"), 1000.0);
  // ν = 0.5: no oedometer modulus; the compression wave velocity is 0.
  Store("ElasticNu", 0.5);
  EXPECT_EQ(MessageOf([&] { Shown("EOed"); }), "Cannot get EOed because \u03bd is 0.5");
  TypedUnitWeight(18000.0);
  EXPECT_EQ(Shown("Vp"), 0.0);
  // ν = 1 for the oedometer modulus typed.
  Store("ElasticNu", 1.0);
  EXPECT_EQ(MessageOf([&] { Type("EOed", 5000.0); }),
            "Cannot set EOed because \u03bd is 1.0, which would lead to invalid GRef");
  EXPECT_EQ(Stored("GRef"), 1000.0);
  Store("ElasticNu", 0.25);
  Type("EOed", 3000.0);
  EXPECT_DOUBLE_EQ(Stored("GRef"), 3000.0 * 0.5 * 0.5 / 0.75);
  // A negative G has no shear wave velocity.
  Store("GRef", -5.0);
  EXPECT_EQ(MessageOf([&] { Shown("Vs"); }), "Cannot get V_s# because of a division by zero.");
  EXPECT_EQ(MessageOf([&] { Shown("Vp"); }), "Cannot get V_p# because of a division by zero.");
}

TEST_F(SoilDerivedParametersTest, ZeroGravityOrUnitWeightGivesFixedAnswers) {
  Store("GRef", 1.0e7);
  Store("ElasticNu", 0.25);
  TypedUnitWeight(20000.0);
  EXPECT_NEAR(Shown("Vs"), std::sqrt(4905.0), 1e-9);
  Type("Vs", 100.0);
  EXPECT_NEAR(Stored("GRef"), 100.0 * 100.0 * 20000.0 / 9.81, 1e-3);
  // γ = 0: both velocities 0, nothing typed is stored.
  TypedUnitWeight(0.0);
  EXPECT_EQ(Shown("Vs"), 0.0);
  EXPECT_EQ(Shown("Vp"), 0.0);
  Store("GRef", 1.0e7);
  Type("Vs", 50.0);
  Type("Vp", 50.0);
  EXPECT_EQ(Stored("GRef"), 1.0e7);
  // g = 0: the velocities are 0 and typing them stores nothing.
  TypedUnitWeight(20000.0);
  Project["Gravity"] = 0.0;
  EXPECT_EQ(Shown("Vs"), 0.0);
  EXPECT_EQ(Shown("Vp"), 0.0);
  Type("Vs", 50.0);
  Type("Vp", 50.0);
  EXPECT_EQ(Stored("GRef"), 1.0e7);
  // Derived unit weights need the water density, which zero gravity does not give: an error, not a NaN.
  Select("GammaInputMethod", mxsgimDerived);
  EXPECT_EQ(MessageOf([&] { Shown("gammaSat"); }),
            "Water density from project cannot be calculated, because the gravity is zero");
}

TEST_F(SoilDerivedParametersTest, BulkModuli) {
  Store("E28", 3.0e10);
  Store("ConcreteNu", 0.2);
  EXPECT_DOUBLE_EQ(Shown("KRefConcrete"), 3.0e10 / 1.8);
  Store("ConcreteNu", 0.5);
  EXPECT_EQ(MessageOf([&] { Shown("KRefConcrete"); }), "Division by zero when calculating KRef for concrete");
  Store("KBeModified", 900.0);
  Store("UBCPRefDirect", 100000.0);
  EXPECT_DOUBLE_EQ(Shown("KRef"), 9.0e7);
}

TEST_F(SoilDerivedParametersTest, HardeningSoilInputFreezesTheOtherModeFirst) {
  // Standard: Eoed 3e4, Eur 9e4 typed, the indices follow from them.
  auto* useAlternatives = dynamic_cast<TIPBoolean*>(TMaterialXTools::GetUserPropertyFrom(M(), "UseAlternatives"));
  ASSERT_NE(useAlternatives, nullptr);
  EXPECT_FALSE(useAlternatives->GetValue());
  const double cc = Shown("HSCc");
  const double cs = Shown("HSCs");
  EXPECT_DOUBLE_EQ(cc, 1.0e5 / 3.0e4);
  useAlternatives->SetValue(true);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod"), mxsirmAlternatives);
  EXPECT_EQ(Stored("HSCcDirect"), cc);
  EXPECT_EQ(Stored("HSCsDirect"), cs);
  EXPECT_DOUBLE_EQ(Shown("EOedRef"), 3.0e4);
  EXPECT_EQ(Shown("PowerM"), 1.0);
  // Back: the moduli the indices give are frozen before the switch.
  Store("HSCcDirect", 2.0);
  useAlternatives->SetValue(false);
  EXPECT_DOUBLE_EQ(Stored("EoedRefDirect"), 5.0e4);
  EXPECT_DOUBLE_EQ(Stored("EurRefDirect"), 9.0e4);
  EXPECT_EQ(Shown("PowerM"), 0.5);
  Type("PowerM", 0.7);
  EXPECT_EQ(Stored("PowerMDirect"), 0.7);
  // Typing an index in the standard mode freezes the standard moduli, then switches.
  Store("EoedRefDirect", 4.0e4);
  Type("HSCc", 4.0);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod"), mxsirmAlternatives);
  EXPECT_DOUBLE_EQ(Stored("HSCsDirect"), 1.0e5 / 9.0e4);
  EXPECT_EQ(Stored("HSCcDirect"), 4.0);
  // Typing E50 freezes the alternatives' moduli into the standard ones.
  Type("E50Ref", 2.0e4);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("ModulusMethod"), mxsirmStandard);
  EXPECT_DOUBLE_EQ(Stored("EoedRefDirect"), 2.5e4);
  EXPECT_EQ(Stored("E50RefDirect"), 2.0e4);
}

TEST_F(SoilDerivedParametersTest, HardeningSoilK0ncAndUnloadingPoissonsRatio) {
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "HSUseDefault", true);
  Store("phi", 30.0);
  EXPECT_NEAR(Shown("HSK0nc"), 0.5, 1e-12);
  // Typing K0nc stores it and freezes νur.
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "HSUseDefault", false);
  Store("HSK0ncDirect", 0.45);
  Type("HSK0nc", 0.55);
  EXPECT_EQ(Stored("HSK0ncDirect"), 0.55);
  EXPECT_EQ(Stored("HSNuUr"), 0.2);
  // The unbound νur setter: a new νur, then K0nc frozen.
  auto setter = SF::HSModulusToNuUrSetter();
  setter(Property("HSNuUr"), 0.3);
  EXPECT_EQ(Stored("HSNuUr"), 0.3);
  EXPECT_EQ(Stored("HSK0ncDirect"), 0.55);
  setter(Property("HSNuUr"), 0.3);
  EXPECT_EQ(Stored("HSNuUr"), 0.3);
}

// ---- project values, unit weights, porosity

TEST_F(SoilDerivedParametersTest, UnitWeightsMatchTheReferenceTableBothWays) {
  const auto rows = test::ReferenceRows("soil_unit_weights");
  ASSERT_GE(rows.size(), 3u);
  for (const auto& row : rows) {
    // e, ρs, ρf, S, g → n, γsat, γunsat.
    Select("GammaInputMethod", mxsgimDerived);
    Store("eInit", row[0]);
    Store("rhoS", row[1]);
    Project["Gravity"] = row[4];
    Project["WaterWeight"] = row[2] * row[4];
    Store("SaturationAssumedDirect", row[3]);
    ExpectNear(Shown("rhoPoreFluid"), row[2], "rho_f " + Row(row));
    ExpectNear(Shown("nInit"), row[5], "n " + Row(row));
    ExpectNear(Shown("gammaSat"), row[6], "gamma_sat " + Row(row), 1e-11);
    ExpectNear(Shown("gammaUnsat"), row[7], "gamma_unsat " + Row(row), 1e-11);
    // The unsaturated unit weight typed gives back the saturation.
    TypedUnitWeight(row[7]);
    ExpectNear(Shown("SaturationAssumed"), row[3], "S " + Row(row), 1e-9);
  }
}

TEST_F(SoilDerivedParametersTest, UnitWeightsByDrainageAndInputMethod) {
  Select("GammaInputMethod", mxsgimDirect);
  EXPECT_EQ(Shown("gammaSat"), 20000.0);
  // Undrained (C) and non-porous soils show the unsaturated unit weight.
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedC, mxsdtNonPorous}) {
    Select("DrainageType", drainage);
    EXPECT_EQ(Shown("gammaSat"), 17000.0) << EnumName(drainage);
  }
  Select("DrainageType", mxsdtDrained);
  Type("gammaSat", 21000.0);
  Type("gammaUnsat", 18000.0);
  EXPECT_EQ(Stored("GammaSatDirect"), 21000.0);
  EXPECT_EQ(Stored("GammaUnsatDirect"), 18000.0);
  // While derived, typed unit weights are not stored.
  Select("GammaInputMethod", mxsgimDerived);
  Type("gammaSat", 1.0);
  Type("gammaUnsat", 1.0);
  EXPECT_EQ(Stored("GammaSatDirect"), 21000.0);
  EXPECT_EQ(Stored("GammaUnsatDirect"), 18000.0);
}

TEST_F(SoilDerivedParametersTest, AssumedSaturation) {
  // The edge case of the documentation: n = 0.4 (e = 2/3), ρs 2650, ρf 1000.
  Project["WaterWeight"] = 9810.0;
  Store("eInit", 2.0 / 3.0);
  TypedUnitWeight((1590.0 + 200.0) * 9.81);
  EXPECT_NEAR(Shown("SaturationAssumed"), 50.0, 1e-9);
  // Typing S stores it, derives the unit weights and sets the water content.
  Type("SaturationAssumed", 80.0);
  EXPECT_EQ(Selected<TMXSoil_GammaInputMethod>("GammaInputMethod"), mxsgimDerived);
  EXPECT_EQ(Stored("SaturationAssumedDirect"), 80.0);
  EXPECT_NEAR(Stored("Wn"), 80.0 * (2.0 / 3.0) * 1000.0 / 2650.0, 1e-9);
  EXPECT_EQ(Shown("SaturationAssumed"), 80.0);
  // Without solids 0; without pores (e = 0) or pore fluid 100.
  Select("GammaInputMethod", mxsgimDirect);
  Store("rhoS", 0.0);
  EXPECT_EQ(Shown("SaturationAssumed"), 0.0);
  Store("Wn", 1.0);
  Type("SaturationAssumed", 50.0);
  EXPECT_EQ(Stored("Wn"), 1.0);
  Select("GammaInputMethod", mxsgimDirect);
  Store("rhoS", 2650.0);
  Store("eInit", 0.0);
  EXPECT_EQ(Shown("SaturationAssumed"), 100.0);
}

TEST_F(SoilDerivedParametersTest, ProjectValuesComeFromTheQueryFunction) {
  EXPECT_EQ(Shown("GravityAcceleration"), 9.81);
  EXPECT_DOUBLE_EQ(Shown("RhoWater"), 1.0);
  Project["Gravity"] = 0.0;
  EXPECT_EQ(MessageOf([&] { Shown("RhoWater"); }),
            "Water density from project cannot be calculated, because the gravity is zero");
  Project.erase("Gravity");
  EXPECT_EQ(MessageOf([&] { Shown("GravityAcceleration"); }), "Gravity from project is not accessible");
  EXPECT_EQ(MessageOf([&] { Shown("RhoWater"); }), "Water density from project is not accessible");
  Project["Gravity"] = 10.0;
  Project.erase("WaterWeight");
  EXPECT_EQ(MessageOf([&] { Shown("RhoWater"); }), "Water density from project is not accessible");
  // Nothing is cached: a later answer counts.
  Project["WaterWeight"] = 10000.0;
  EXPECT_EQ(Shown("RhoWater"), 1000.0);
  // A material without a query function.
  M()->SetPropertyQueryFunc(nullptr);
  EXPECT_THROW(Shown("GravityAcceleration"), ESoilMaterialXDerivedParametersConstructor);
  EXPECT_EQ(MessageOf([&] { Shown("rhoPoreFluid"); }), "Water density from project is not accessible");
}

TEST_F(SoilDerivedParametersTest, PorosityAndRelativeDensity) {
  Store("eInit", 0.5);
  EXPECT_DOUBLE_EQ(Shown("nInit"), 1.0 / 3.0);
  Type("nInit", 0.5);
  EXPECT_DOUBLE_EQ(Stored("eInit"), 1.0);
  Type("nInit", 1.0);
  EXPECT_DOUBLE_EQ(Stored("eInit"), 1.0);
  Store("eInit", -1.0);
  EXPECT_EQ(MessageOf([&] { Shown("nInit"); }), "Cannot get nInit because eInit is -1.0.");
  for (const auto& row : test::ReferenceRows("relative_density")) {
    Store("eMin", row[0]);
    Store("eMax", row[1]);
    Store("eInit", row[2]);
    ExpectNear(Shown("RelativeDensity"), row[3], "Dr " + Row(row));
  }
}

// ---- undrained parameters

TEST_F(SoilDerivedParametersTest, UndrainedParametersMatchTheReferenceTable) {
  Select("DrainageType", mxsdtUndrainedA);
  Select("ExcessPorePressureDetermination", mxsubNuUDefinition);
  Select("UndrainedNuDefinitionMethod", mxsundSkemptonBBased);
  for (const auto& row : test::ReferenceRows("nu_u_of_skempton")) {
    Store("GRef", row[0]);
    Store("nuUR", row[1]);
    Store("alphaBiot", row[2]);
    Store("SkemptonBDirect", row[3]);
    ExpectNear(Shown("SkemptonB"), row[3], "B " + Row(row));
    ExpectNear(Shown("nuUEquivalent"), std::min(row[4], 0.499), "nu_u " + Row(row));
  }
  Select("UndrainedNuDefinitionMethod", mxsundDirect);
  Store("GRef", 1.0);
  for (const auto& row : test::ReferenceRows("skempton_of_nu_u")) {
    Store("nuUR", row[0]);
    Store("alphaBiot", row[1]);
    Store("nuUEquivalentDirect", row[2]);
    ExpectNear(Shown("SkemptonB"), row[3], "B of nu_u " + Row(row), 1e-9);
    ExpectNear(Shown("Kwn"), row[4], "Kw/n " + Row(row), 1e-9);
    // Kw is Kw/n times n.
    ExpectNear(Shown("Kw"), row[4] * Shown("nInit"), "Kw " + Row(row), 1e-9);
  }
  Select("ExcessPorePressureDetermination", mxsubBiotEffectiveStress);
  for (const auto& row : test::ReferenceRows("skempton_biot")) {
    Store("GRef", row[0]);
    Store("nuUR", row[1]);
    Store("eInit", row[2] / (1.0 - row[2]));
    Store("KwDirect", row[3]);
    Store("alphaBiot", row[4]);
    ExpectNear(Shown("SkemptonB"), row[5], "Biot B " + Row(row), 1e-11);
    ExpectNear(Shown("Kwn"), row[3] / row[2], "Biot Kw/n " + Row(row), 1e-11);
    // νu follows from that B.
    ExpectNear(Shown("nuUEquivalent"), std::min(SF::NuUFromSkemptonB(row[1], row[4], row[5]), 0.499),
               "Biot nu_u " + Row(row));
  }
}

TEST_F(SoilDerivedParametersTest, UndrainedEdgeCases) {
  Select("DrainageType", mxsdtUndrainedA);
  Select("ExcessPorePressureDetermination", mxsubNuUDefinition);
  // ν' = 0.2, α = 1, B = 1: νu = 0.5 before the declaration's range clamps it.
  Select("UndrainedNuDefinitionMethod", mxsundSkemptonBBased);
  Store("nuUR", 0.2);
  Store("SkemptonBDirect", 1.0);
  EXPECT_DOUBLE_EQ(SF::NuUFromSkemptonB(0.2, 1.0, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(Shown("nuUEquivalent"), 0.499);
  // A zero 3 − c.
  EXPECT_EQ(MessageOf([] { SF::NuUFromSkemptonB(-1.0, 1.0, 1.0); }), "Calculation failed due to division by zero.");
  // νu typed: B = 3 (νu − ν') / (α (1 − 2ν') (1 + νu)).
  Select("UndrainedNuDefinitionMethod", mxsundDirect);
  Store("nuUEquivalentDirect", 0.495);
  EXPECT_NEAR(Shown("SkemptonB"), 3.0 * 0.295 / (0.6 * 1.495), 1e-12);
  EXPECT_EQ(Shown("Ks"), 3.8e7);
  // The setters store only in their own way of definition.
  Type("SkemptonB", 0.7);
  EXPECT_EQ(Stored("SkemptonBDirect"), 1.0);
  Type("nuUEquivalent", 0.45);
  EXPECT_EQ(Stored("nuUEquivalentDirect"), 0.45);
  Select("UndrainedNuDefinitionMethod", mxsundSkemptonBBased);
  Type("SkemptonB", 0.7);
  EXPECT_EQ(Stored("SkemptonBDirect"), 0.7);
  Type("nuUEquivalent", 0.3);
  EXPECT_EQ(Stored("nuUEquivalentDirect"), 0.45);
  // Kw/n needs νu and ν' other than 0.5.
  Store("nuUR", 0.5);
  EXPECT_EQ(MessageOf([&] { Shown("Kwn"); }), "Cannot get Kwn because of a division by zero.");
  // Undrained (C): the soil's own ν.
  Select("DrainageType", mxsdtUndrainedC);
  Store("ElasticNu", 0.35);
  EXPECT_EQ(Shown("nuUEquivalent"), 0.35);
  // Biot: Kw = 0 gives B = 0; Ks = K / (1 − α), α = 1 dividing by 1e-12.
  Select("DrainageType", mxsdtUndrainedA);
  Select("ExcessPorePressureDetermination", mxsubBiotEffectiveStress);
  Store("nuUR", 0.2);
  Store("KwDirect", 0.0);
  EXPECT_EQ(Shown("SkemptonB"), 0.0);
  Store("alphaBiot", 0.5);
  EXPECT_DOUBLE_EQ(Shown("Ks"), 9.0e7 / 0.5);
  Store("alphaBiot", 1.0);
  EXPECT_DOUBLE_EQ(Shown("Ks"), 9.0e7 / 1e-12);
  Store("eInit", 0.0);
  EXPECT_EQ(Shown("Kwn"), 0.0);
  Store("KwDirect", 1.0e9);
  Store("nuUR", 0.5);
  EXPECT_EQ(MessageOf([&] { Shown("SkemptonB"); }), "Calculation failed due to division by zero.");
}

// ---- compression and creep indices

TEST_F(SoilDerivedParametersTest, ModifiedIndicesMatchTheReferenceTableBothWays) {
  const auto rows = test::ReferenceRows("modified_indices");
  ASSERT_GE(rows.size(), 3u);
  for (const auto& row : rows) {
    // The indices typed: the modified ones follow.
    Select("IndexMethod", mxsirmAlternatives);
    Store("SSSOCcDirect", row[0]);
    Store("SSSOCsDirect", row[1]);
    Store("CAlphaDirect", row[2]);
    Store("eInit", row[3]);
    ExpectNear(Shown("lambdaModified"), row[4], "lambda* " + Row(row));
    ExpectNear(Shown("kappaModified"), row[5], "kappa* " + Row(row));
    ExpectNear(Shown("muModified"), row[6], "mu* " + Row(row));
    ExpectNear(Shown("alphaStar"), row[6], "alpha* " + Row(row));
    // The modified indices typed: the indices follow.
    Select("IndexMethod", mxsirmStandard);
    Store("LambdaStarDirect", row[4]);
    Store("KappaStarDirect", row[5]);
    Store("MuStarDirect", row[6]);
    ExpectNear(Shown("SSSOCc"), row[0], "Cc " + Row(row));
    ExpectNear(Shown("SSSOCs"), row[1], "Cs " + Row(row));
    ExpectNear(Shown("CAlpha"), row[2], "Calpha " + Row(row));
    ExpectNear(Shown("alphaStar"), Stored("AlphaStarDirect"), "alpha* typed " + Row(row));
  }
}

TEST_F(SoilDerivedParametersTest, ModifiedIndicesOfAVoidRatioOfMinusOne) {
  Select("IndexMethod", mxsirmAlternatives);
  Store("eInit", -1.0);
  EXPECT_EQ(MessageOf([&] { Shown("lambdaModified"); }),
            "Cannot get \u03bb^*# (lambda*) because of a division by zero.");
  EXPECT_EQ(MessageOf([&] { Shown("kappaModified"); }), "Cannot get \u03ba^*# (kappa*) because of a division by zero.");
  EXPECT_EQ(MessageOf([&] { Shown("alphaStar"); }), "Cannot get \u03b1^*# because of a division by zero.");
  EXPECT_EQ(MessageOf([&] { Shown("muModified"); }), "Cannot get \u03bc^*# because of a division by zero.");
}

TEST_F(SoilDerivedParametersTest, SwitchingTheIndexInputStoresTheShownValuesFirst) {
  auto* useAlternatives = dynamic_cast<TIPBoolean*>(TMaterialXTools::GetUserPropertyFrom(M(), "SSUseAlternatives"));
  ASSERT_NE(useAlternatives, nullptr);
  Store("eInit", 1.0);
  const double cc = Shown("SSSOCc"), cs = Shown("SSSOCs"), cAlpha = Shown("CAlpha");
  useAlternatives->SetValue(true);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod"), mxsirmAlternatives);
  EXPECT_EQ(Stored("SSSOCcDirect"), cc);
  EXPECT_EQ(Stored("SSSOCsDirect"), cs);
  EXPECT_EQ(Stored("CAlphaDirect"), cAlpha);
  ExpectNear(Shown("lambdaModified"), 0.05, "lambda* kept");
  // Off again: λ*, κ* and μ* of the typed indices are stored.
  Store("SSSOCcDirect", 0.46);
  useAlternatives->SetValue(false);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod"), mxsirmStandard);
  ExpectNear(Stored("LambdaStarDirect"), 0.46 / std::log(10.0) / 2.0, "lambda*");
  ExpectNear(Stored("MuStarDirect"), cAlpha / std::log(10.0) / 2.0, "mu*");
  // A group without creep index stores λ* and κ* only; without Cα no Cα.
  Store("MuStarDirect", 0.9);
  SF::SSSO_UseAlternativesSetter(false, "", "")(useAlternatives, false);
  EXPECT_EQ(Stored("MuStarDirect"), 0.9);
  Store("CAlphaDirect", 0.7);
  SF::SSSO_UseAlternativesSetter(false, "", "")(useAlternatives, true);
  EXPECT_EQ(Stored("CAlphaDirect"), 0.7);
  EXPECT_TRUE(useAlternatives->GetValue());
  // Typing one index freezes its siblings, then switches.
  Select("IndexMethod", mxsirmStandard);
  Store("KappaStarDirect", 0.02);
  Type("SSSOCc", 0.5);
  EXPECT_EQ(Selected<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod"), mxsirmAlternatives);
  ExpectNear(Stored("SSSOCsDirect"), std::log(10.0) * 0.5 * 0.02 * 2.0, "Cs frozen");
  EXPECT_EQ(Stored("SSSOCcDirect"), 0.5);
}

TEST_F(SoilDerivedParametersTest, IntrinsicIndicesShowWhileTheIntrinsicMethodIsManual) {
  Select("IndexMethod", mxsirmFromSoilIntrinsics);
  Select("IntrinsicCSCCMethod", mxsamManual);
  Store("eInit", 1.0);
  EXPECT_EQ(Shown("SSSOCc"), 0.3);
  EXPECT_EQ(Shown("SSSOCs"), 0.06);
  EXPECT_EQ(Shown("CAlpha"), 0.02);
  ExpectNear(Shown("lambdaModified"), 0.3 / std::log(10.0) / 2.0, "lambda* of the intrinsic Cc");
  ExpectNear(Shown("muModified"), 0.02 / std::log(10.0) / 2.0, "mu* of the intrinsic Calpha");
  // An automatic intrinsic method: the typed modified indices count.
  Select("IntrinsicCSCCMethod", mxsamAutomatic);
  EXPECT_EQ(Shown("lambdaModified"), 0.05);
  ExpectNear(Shown("SSSOCc"), std::log(10.0) * 0.05 * 2.0, "Cc of lambda*");
}

// ---- model options

TEST_F(SoilDerivedParametersTest, OptionalConcreteParametersShowTheirDefaultsWhileOff) {
  struct TCase {
    const char* Shown;
    const char* Switch;
    double Default;
    double StoredValue;
  };
  const TCase cases[] = {{"E1E28Ratio", "TimeDependentMechanicalProperties", 1.0, 0.6},
                         {"fC1fC28Ratio", "TimeDependentMechanicalProperties", 1.0, 0.5},
                         {"epsInfiniteShr", "IncludeShrinkage", 0.0, 5e-4},
                         {"tShr50", "IncludeShrinkage", 0.0, 28.0},
                         {"phiCr", "IncludeCreep", 0.0, 2.0},
                         {"tCr50", "IncludeCreep", 0.0, 10.0}};
  for (const TCase& c : cases) {
    TMaterialXTools::SetInternalBooleanValueFrom(M(), c.Switch, false);
    EXPECT_EQ(Shown(c.Shown), c.Default) << c.Shown;
    // A value typed while off stays stored and shows once the option is on.
    Type(c.Shown, c.StoredValue * 2.0);
    EXPECT_EQ(Shown(c.Shown), c.Default) << c.Shown;
    TMaterialXTools::SetInternalBooleanValueFrom(M(), c.Switch, true);
    EXPECT_EQ(Shown(c.Shown), c.StoredValue * 2.0) << c.Shown;
  }
}

TEST_F(SoilDerivedParametersTest, UBC3DQLMDefaultValues) {
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "SetToDefaultValues", true);
  EXPECT_EQ(Shown("FDens"), 1.0);
  EXPECT_EQ(Shown("FEPost"), 1.0);
  EXPECT_EQ(Shown("UBCPRef"), 100000.0);
  EXPECT_EQ(Shown("UBCRF"), 0.9);
  // The default typed (within 0.001) changes nothing; another value leaves the defaults.
  Type("UBCRF", 0.9005);
  EXPECT_TRUE(TMaterialXTools::GetInternalBooleanValueFrom(M(), "SetToDefaultValues"));
  EXPECT_EQ(Stored("UBCRFDirect"), 0.85);
  Store("UBCRFDirect", 0.7);
  Type("UBCRF", 0.85);
  EXPECT_FALSE(TMaterialXTools::GetInternalBooleanValueFrom(M(), "SetToDefaultValues"));
  EXPECT_EQ(Stored("UBCRFDirect"), 0.85);
  EXPECT_EQ(Shown("FDens"), 0.8);
  for (const char* name : {"FDens", "FEPost", "UBCPRef"}) {
    Type(name, 3.0);
    EXPECT_EQ(Shown(name), 3.0) << name;
  }
}

TEST_F(SoilDerivedParametersTest, PlasticStrainAtPeakAndSpecificSurfaceArea) {
  Type("epsCPP", 5e-3);
  for (const char* name : {"EpsCpPDirect", "EpsCp1hPDirect", "EpsCp8hPDirect", "EpsCp24hPDirect"})
    EXPECT_EQ(Stored(name), 5e-3) << name;
  EXPECT_EQ(Shown("epsCPP"), 5e-3);
  for (const auto& row : test::ReferenceRows("specific_surface_area")) {
    Store("ClayFraction", row[0]);
    Store("SiltFraction", row[1]);
    Store("SandFraction", row[2]);
    ExpectNear(Shown("SpecificSurfaceArea"), row[3], "SSA " + Row(row));
  }
  Store("ClayFraction", 100.0);
  Store("SiltFraction", 0.0);
  Store("SandFraction", 0.0);
  EXPECT_NEAR(Shown("SpecificSurfaceArea"), 2018.13, 0.01);
}

// ---- K0 and strength

TEST_F(SoilDerivedParametersTest, K0OfTheFrictionAngleMatchesTheReferenceTable) {
  test::ScopedToggles toggles;
  for (const bool enhanced : {false, true}) {
    SetHiddenSetting("ENABLE_ENHANCED_POP", enhanced);
    for (const auto& row : test::ReferenceRows("k0_of_phi")) {
      const std::string at = Row(row) + (enhanced ? "enhanced" : "plain");
      Store("phi", row[0]);
      Store("phiMax", row[0]);
      Store("phiP", row[0]);
      Store("OCR", row[1]);
      const double expected = enhanced ? row[3] : row[2];
      ExpectNear(Shown("K0MC"), expected, "MC " + at);
      ExpectNear(Shown("K0Concrete"), expected, "concrete " + at);
      ExpectNear(Shown("K0UBC"), expected, "UBC " + at);
    }
  }
  // A negative OCR has no power of a non-integral exponent.
  Store("phi", 30.0);
  Store("OCR", -2.0);
  EXPECT_THROW(Shown("K0MC"), EInvalidOp);
  SetHiddenSetting("ENABLE_ENHANCED_POP", false);
  EXPECT_DOUBLE_EQ(Shown("K0MC"), 0.5);
}

TEST_F(SoilDerivedParametersTest, MohrCoulombAndConstantK0) {
  test::ScopedToggles toggles;
  Store("phi", 30.0);
  EXPECT_NEAR(Shown("K0MC"), 0.5, 1e-12);
  SetHiddenSetting("ENABLE_ENHANCED_POP", true);
  Store("OCR", 4.0);
  EXPECT_NEAR(Shown("K0MC"), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(Shown("K0LE"), 1.0);
  SetHiddenSetting("ENABLE_ENHANCED_POP", false);
  EXPECT_EQ(Shown("K0LE"), 0.5);
  // Undrained (B) and (C): 0.5.
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedB, mxsdtUndrainedC}) {
    Select("DrainageType", drainage);
    EXPECT_EQ(Shown("K0MC"), 0.5) << EnumName(drainage);
  }
  // With a POP the stored K0 shows while the determination is automatic.
  Select("DrainageType", mxsdtDrained);
  Store("POP", 10.0);
  Store("K0PrimaryDirect", 0.8);
  EXPECT_EQ(Shown("K0MC"), 0.8);
  // NGI-ADP: 1e10 until the determination is manual.
  EXPECT_EQ(Shown("K0NGI"), 1e10);
  Select("K0Determination", mxsamManual);
  EXPECT_EQ(Shown("K0NGI"), 0.8);
  Store("PeakPhi", 30.0);
  EXPECT_NEAR(Shown("IntrinsicK0NC"), 0.5, 1e-12);
}

TEST_F(SoilDerivedParametersTest, OverconsolidatedK0AndTheK0PrimaryDeclaration) {
  Store("HSK0ncDirect", 0.5);
  Store("HSNuUr", 0.2);
  Store("OCR", 2.0);
  EXPECT_EQ(Selected<TMXSoil_AutoOrManualMethod>("K0Determination"), mxsamAutomatic);
  EXPECT_DOUBLE_EQ(Shown("K0Primary"), 0.75);
  EXPECT_EQ(Property("K0Primary")->Caption(), "K_0,x#");
  for (const auto& row : test::ReferenceRows("k0_overconsolidated")) {
    Store("HSK0ncDirect", row[0]);
    Store("HSNuUr", row[1]);
    Store("OCR", row[2]);
    ExpectNear(Shown("K0Primary"), row[3], "K0 " + Row(row));
  }
  // Typing K0: stored, the secondary frozen at what it showed, manual.
  const double secondary = Shown("K0Secondary");
  Type("K0Primary", 0.6);
  EXPECT_EQ(Selected<TMXSoil_AutoOrManualMethod>("K0Determination"), mxsamManual);
  EXPECT_EQ(Stored("K0PrimaryDirect"), 0.6);
  EXPECT_EQ(Stored("K0SecondaryDirect"), secondary);
  EXPECT_EQ(Shown("K0Primary"), 0.6);
}

TEST_F(SoilDerivedParametersTest, CriticalStateLineAndNormallyConsolidatedK0) {
  for (const auto& row : test::ReferenceRows("csl_slope")) {
    Store("PeakPhi", row[0]);
    ExpectNear(Shown("SOMCsl"), row[1], "M " + Row(row));
  }
  for (const auto& row : test::ReferenceRows("k0nc_of_csl")) ExpectNear(SF::K0ncFromCsl(row[0]), row[1], Row(row));
  Store("PeakPhi", 30.0);
  EXPECT_NEAR(Shown("SOMCsl"), 1.2, 1e-12);
  // M = 1.5 (sin φ = 0.6): 0.4, by default and from the line.
  Store("PeakPhi", std::asin(0.6) * 180.0 / SF::Pi);
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "SOUseDefault", true);
  EXPECT_NEAR(Shown("SOK0nc"), 0.4, 1e-12);
  EXPECT_NEAR(Shown("SOK0ncFromCsl"), 0.4, 1e-12);
  TMaterialXTools::SetInternalBooleanValueFrom(M(), "SOUseDefault", false);
  EXPECT_EQ(Shown("SOK0nc"), 0.6);
  // M = 5 is below the bound; M = −6 divides by zero.
  EXPECT_LT(SF::K0ncFromCsl(5.0), 0.001);
  EXPECT_EQ(MessageOf([] { SF::K0ncFromCsl(-6.0); }), "Cannot get K_0#^nc# because of a division by zero.");
}

TEST_F(SoilDerivedParametersTest, SoK0ncIsBoundedBelow) {
  // The lower bound applies to the default K0nc only; no friction angle gives M = 5, so the closure
  // is asked on a material whose line slope is 5.
  auto persistent = std::make_unique<test::mxsoil::TScriptedSoilConstructor>(
      "TSlopePersistent", nullptr, [](test::mxsoil::TScriptedSoilConstructor& c) {
        c.GetDeclarations()->Add("SOUseDefault", &TIPBoolean::StaticClassType(), {}, "Default");
        H::AddDoubleWithUnit(c.GetDeclarations(), "SOK0ncDirect", {}, 0.0, 0.0, qtDummy, "K0nc");
      });
  auto derived = std::make_unique<test::mxsoil::TScriptedSoilConstructor>(
      "TSlopeDerived", persistent.get(), [](test::mxsoil::TScriptedSoilConstructor& c) {
        H::AddDerivedDouble(c.GetDeclarations(), "SOMCsl", {},
                            TCMXParametersConstructorFunctions::ConstValueGetter(5.0), nullptr, "M");
        H::AddDerivedDouble(c.GetDeclarations(), "SOK0nc", {}, SF::SOK0nc_Getter(), nullptr, "K0nc");
        H::AddDerivedDouble(c.GetDeclarations(), "SOK0ncFromCsl", {}, SF::SO_K0ncFromCslGetter(), nullptr, "K0nc");
      });
  auto material = NewMaterial({persistent.get()}, {derived.get()}, [](test::mxcons::TConsMX_Material* m) {
    TMaterialXTools::SetInternalBooleanValueFrom(m, "SOUseDefault", true);
  });
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(material.get(), "SOK0nc"), 0.001);
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(material.get(), "SOK0ncFromCsl"), 1.0 - 15.0 / 11.0);
}

// The getters read their inputs from the material they find once and, with the
// cache on, through its memory of each name: the values and errors stay those
// of the uncached reads, on either of two soils read in turn and after the
// selectors change between reads.
TEST_F(SoilDerivedParametersTest, CachedReadsGiveTheUncachedValuesAndErrors) {
  QvxPtr<test::mxcons::TConsMX_Material> other = NewSoil();
  Store("GRef", 2.0e7);
  TMaterialXTools::SetInternalPropertyValueFrom(other.get(), "GRef", 3.0e7);
  const char* const names[] = {"ERef",      "EOed",          "Vs",        "Vp",     "gammaSat", "gammaUnsat", "nInit",
                               "SkemptonB", "nuUEquivalent", "K0Primary", "HSK0nc", "KRef"};
  const auto readAll = [&](TQvxObject* AMaterial) {
    std::vector<std::string> read;
    for (const char* name : names) {
      std::ostringstream text;
      try {
        text << TMaterialXTools::GetUserPropertyValueFrom(AMaterial, name);
      } catch (const Exception& error) {
        text << "error: " << error.Message();
      }
      read.push_back(name + std::string(" ") + text.str());
    }
    return read;
  };
  const double gravity = Project.at("Gravity");
  // The last setting leaves the project without gravity: the velocities raise.
  const auto select = [&](TMXSoil_DrainageType ADrainage, TMXSoil_UndrainedNuDefinitionMethod ANu) {
    if (ADrainage == mxsdtUndrainedC) Project.erase("Gravity");
    else Project["Gravity"] = gravity;
    for (TQvxMaterialX* material : {M(), static_cast<TQvxMaterialX*>(other.get())}) {
      TMaterialXTools::SetInternalEnumValueFrom(material, "DrainageType", ADrainage);
      TMaterialXTools::SetInternalEnumValueFrom(material, "UndrainedNuDefinitionMethod", ANu);
    }
  };
  const std::pair<TMXSoil_DrainageType, TMXSoil_UndrainedNuDefinitionMethod> settings[] = {
      {mxsdtDrained, mxsundDirect}, {mxsdtUndrainedA, mxsundSkemptonBBased}, {mxsdtUndrainedC, mxsundDirect}};
  std::vector<std::vector<std::string>> uncached;
  for (const auto& [drainage, nu] : settings) {
    select(drainage, nu);
    uncached.push_back(readAll(M()));
    uncached.push_back(readAll(other.get()));
  }
  EXPECT_EQ(uncached.back()[2], "Vs error: Gravity from project is not accessible");
  // A read raising inside a getter leaves nothing behind for the next one.
  const double nu = Stored("ElasticNu");
  Store("ElasticNu", 0.5);
  const std::string halfNu = MessageOf([&] { Shown("EOed"); });
  EXPECT_EQ(halfNu, "Cannot get EOed because \u03bd is 0.5");
  Store("ElasticNu", nu);
  TMaterialXIPCacheScope cache;
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t at = 0;
    for (const auto& [drainage, nu] : settings) {
      select(drainage, nu);
      EXPECT_EQ(readAll(M()), uncached[at++]) << "pass " << pass << " " << EnumName(drainage);
      EXPECT_EQ(readAll(other.get()), uncached[at++]) << "pass " << pass << " " << EnumName(drainage);
    }
    Store("ElasticNu", 0.5);
    EXPECT_EQ(MessageOf([&] { Shown("EOed"); }), halfNu);
    Store("ElasticNu", nu);
  }
  // The getter of a property read from the property itself finds its material.
  EXPECT_EQ(Property("ERef")->GetValue(), Shown("ERef"));
}

}  // namespace soil_derived_parameters_test
}  // namespace qvx
