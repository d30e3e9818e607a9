/*
 * Checks how parameter sets of soil models 5, 6, 8, 11 and 12 derive values from the entered ones,
 * and which findings their validation reports. A test builds a set with MakeSoilSet or
 * MakeSoftSoilSet, changes parameters or a switch, then reads back dependent values or looks up
 * findings in a recorder. The free functions for K0nc and the shear modulus are checked alone
 * first and later supply expected values for the sets. The order of entries matters, since one
 * entry can recalculate or reset another value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_strategies_soft_soil_test {

// The cast gives null when the named property is not a boolean. The tests dereference the result
// at once, so AKind must be one of the switches, such as ppUseAlternatives.
TIPBoolean* Switch(TMatSoil& ASoil, TMatPropKind AKind) {
  return dynamic_cast<TIPBoolean*>(ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(AKind)));
}

// The bool that Validate returns is dropped here, so a test that needs pass or fail calls Validate
// itself.
TValidationRecorder Validated(TMatSoil& ASoil) {
  TValidationRecorder recorder;
  ASoil.Validate(recorder.Func());
  return recorder;
}

double SinDegrees(double ADegrees) { return std::sin(ADegrees * std::numbers::pi / 180); }

// The rows fix the rule for choosing a root: the largest real root that does not exceed 1, or -1
// when there is none. Roots 0, 1 and 1.5 give 1, while roots 2, 3 and 4 give -1. Zero leading
// coefficients lower the degree, down to a lone constant, which also gives -1.
TEST(K0NcCubic, RootChoice) {
  struct Row {
    double a, b, c, d, Expected;
    const char* What;
  };
  const Row rows[] = {
      {1, -9, 26, -24, -1.0, "three roots above 1 (2, 3, 4)"},
      {1, -0.2, -0.25, 0.05, 0.5, "three roots 0.2, -0.5, 0.5: the largest"},
      {1, -2.5, 1.5, 0.0, 1.0, "roots 0, 1, 1.5: 1.5 gives way"},
      {1, -3, 3, -1, 1.0, "triple root 1: cube root of 0"},
      {1, -6, 12, -8, -1.0, "triple root 2"},
      {1, 0, 0, -0.125, 0.5, "one real root"},
      {0, 1, -1.25, 0.25, 1.0, "quadratic: roots 0.25 and 1"},
      {0, 0, 2, -1, 0.5, "linear"},
      {0, 1, 0, 1, -1.0, "quadratic without real root"},
      {0, 0, 0, 1, -1.0, "no unknown"},
  };
  for (const Row& row : rows) EXPECT_NEAR(SolveK0NcCubic(row.a, row.b, row.c, row.d), row.Expected, 1e-9) << row.What;
}

// For a given kappa/lambda ratio and nu, a steeper slope means a lower K0nc: with ratio 0.1 and nu
// 0.15, M = 1.63531 gives 0.5 and M = 1.85034 gives 0.43282. SlopeFromK0NcAndTheMohrCoulombLimit
// expects the same two pairs from a whole parameter set.
TEST(K0NcCubic, ForwardAndBackwardAgree) {
  EXPECT_NEAR(CalculateK0NcFromM(0.01, 0.1, 1.63531, 0.15), 0.5, 1e-5);
  EXPECT_NEAR(CalculateK0NcFromM(0.1, 1.0, 1.63531, 0.15), 0.5, 1e-5) << "only the ratio matters";
  EXPECT_NEAR(CalculateK0NcFromM(0.01, 0.1, 1.85034, 0.15), 0.43282, 1e-5);
  EXPECT_DOUBLE_EQ(CalculateK0NcFromM(0.0, 0.1, 1.2, 0.15), -1.0) << "no ratio, no K0nc";
  EXPECT_DOUBLE_EQ(CriticalStateShearModulus(100, 0.15, 0.0), 0.0);
}

TEST(SoftSoilStrategy, NewSetDefaults) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(5);
  // Cc and Cs are compared with EXPECT_EQ, so the last bit counts: merely reordering the
  // multiplications behind them can fail these lines.
  EXPECT_EQ(soil->GetParameterValue(ppCc), 3.45e-9);
  EXPECT_EQ(soil->GetParameterValue(ppCs), 1.7249999999999997e-10);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.15);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPref), 100000.0);
  EXPECT_TRUE(Switch(*soil, ppTensionCutOff)->GetValue());
  EXPECT_FALSE(soil->GetParameter(ppM)->Editable_IgnoreVisibility());
  // Positions differ by model: 38 holds lambda* here but K0nc in a Hardening Soil set.
  EXPECT_EQ(soil->GetParameter(ppLambdaModified)->IndexInArray(), 38);
}

// With the switch off, Cc follows from lambda*; with it on, Cc and Cs are the inputs and the roles
// swap. For e_init = 1 the factor is 2.3 * (1 + 1) = 4.6, so Cc = 0.46 gives lambda* = 0.1, and Cs
// = 0.046 gives kappa* = 2 * 0.046 / 4.6 = 0.02.
TEST(SoftSoilStrategy, AlternativeInput) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(5);
  EXPECT_NEAR(soil->GetParameterValue(ppCc), 2.3 * 0.1 * 1.5, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppLambdaDivKappa), 5.0, 1e-12);
  Switch(*soil, ppUseAlternatives)->SetValue(true);
  EXPECT_FALSE(soil->GetParameter(ppLambdaModified)->Editable_IgnoreVisibility());
  EXPECT_TRUE(soil->GetParameter(ppCc)->Editable_IgnoreVisibility());
  soil->SetParameterValue(ppEinit, 1.0);
  soil->SetParameterValue(ppCc, 0.46);
  soil->SetParameterValue(ppCs, 0.046);
  EXPECT_NEAR(soil->GetParameterValue(ppLambdaModified), 0.1, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppKappaModified), 0.02, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppLambdaDivKappa), 5.0, 1e-9);
}

// Entering 0 for K0nc acts as a reset: K0nc becomes 1 - sin 20 = 0.658 and nu returns to 0.15. nu
// is moved to 0.25 beforehand, as the reset would not show on a set that already holds 0.15.
TEST(SoftSoilStrategy, ZeroK0NcIsReset) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(5);
  soil->SetParameterValue(ppPhi, 20.0);
  soil->SetParameterValue(ppNu, 0.25);
  soil->SetParameterValue(ppK0Nc, 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.15);
  EXPECT_NEAR(soil->GetParameterValue(ppK0Nc), 1 - SinDegrees(20.0), 1e-12);
}

// M comes from K0nc but does not fall below the Mohr-Coulomb slope 6 sin(phi) / (3 - sin(phi)). At
// 20 degrees that slope is 0.772, so the 1.63531 belonging to K0nc = 0.5 stands. At 45 degrees it
// is 1.85034 and wins, and K0nc is brought in line with it.
TEST(SoftSoilStrategy, SlopeFromK0NcAndTheMohrCoulombLimit) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(5);
  soil->SetParameterValue(ppKappaModified, 0.01);
  soil->SetParameterValue(ppPhi, 20.0);
  soil->SetParameterValue(ppK0Nc, 0.5);
  EXPECT_NEAR(soil->GetParameterValue(ppM), 1.63531, 1e-5);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppK0Nc), 0.5);
  // A high friction angle: the Mohr-Coulomb slope wins and K0nc is lowered.
  soil->SetParameterValue(ppPhi, 45.0);
  // Entered again so that the limit is tested from the same start value, whatever the change of
  // phi did to K0nc.
  soil->SetParameterValue(ppK0Nc, 0.5);
  EXPECT_NEAR(soil->GetParameterValue(ppM), 1.85034, 1e-5);
  EXPECT_NEAR(soil->GetParameterValue(ppK0Nc), 0.43282, 1e-5);
  // kappa* at or below 1e-12: no slope, K0nc untouched by the slope step.
  soil->SetParameterValue(ppPhi, 20.0);
  soil->SetParameterValue(ppK0Nc, 0.6);
  soil->SetParameterValue(ppKappaModified, 1e-13);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppM), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppK0Nc), 0.6);
}

TEST(SoftSoilStrategy, ShearModulusFromTheValuesBeforeTheUpdate) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(5);
  const double expected = CriticalStateShearModulus(100000, 0.15, 0.02);
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), expected, 1e-6);
}

TEST(SoftSoilStrategy, IndexChecksNameTheInputInUse) {
  // Both passes create the same contradiction, lambda* = 0.01 below kappa* = 0.02: directly in the
  // first, through Cc = 0.0345 / (2.3 * 1.5) in the second. The finding must point at the
  // parameter that is the input in that mode.
  for (const bool alternatives : {false, true}) {
    QvxPtr<TMatSoil> soil = MakeSoftSoilSet(5);
    if (alternatives) Switch(*soil, ppUseAlternatives)->SetValue(true);
    // An empty callback is allowed, and the outcome is then the return value alone. The call also
    // shows that the set passes before the index is lowered.
    EXPECT_TRUE(soil->Validate(TValidateEventFunc())) << alternatives;
    soil->SetParameterValue(alternatives ? ppCc : ppLambdaModified, alternatives ? 0.0345 : 0.01);
    const TValidationRecorder recorder = Validated(*soil);
    const auto* finding = recorder.Find("Compression index is smaller than swelling index!");
    ASSERT_NE(finding, nullptr) << alternatives;
    EXPECT_EQ(finding->Parameter, alternatives ? ppCc : ppLambdaModified);
  }
}

TEST(SoftSoilCreepStrategy, ReferenceStressAndPowerAreFixed) {
  // The entries 50 and 0.7 raise no error; they are simply replaced by the fixed values.
  for (int model : {6, 12}) {
    QvxPtr<TMatSoil> soil = MakeSoftSoilSet(model);
    soil->SetParameterValue(ppPref, 50.0);
    soil->SetParameterValue(ppPower, 0.7);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPref), 100000.0) << model;
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPower), 1.0) << model;
  }
}

TEST(SoftSoilCreepStrategy, CreepIndexAndItsCheck) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(6);
  EXPECT_NEAR(soil->GetParameterValue(ppCa), 2.3 * 0.004 * 1.5, 1e-12);
  Switch(*soil, ppUseAlternatives)->SetValue(true);
  // The alternatives must be on by now, as Ca drives mu* in that mode only.
  soil->SetParameterValue(ppCa, 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppMuModified), 0.0);
  const TValidationRecorder recorder = Validated(*soil);
  ASSERT_NE(recorder.Find("Time dependent stiffness is zero!"), nullptr);
  EXPECT_EQ(recorder.Find("Time dependent stiffness is zero!")->Parameter, ppCa);
}

// The set holds lambda 0.15 and kappa 0.03, which divided by 1 + e = 1.5 give 0.1 and 0.02. K0nc
// can be expected from the undivided pair because only their ratio enters, whereas the shear
// modulus needs kappa* itself.
TEST(ModifiedCamClayStrategy, K0NcFollowsTheSlope) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(8);
  EXPECT_NEAR(soil->GetParameterValue(ppLambdaModified), 0.1, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppKappaModified), 0.02, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppK0Nc), CalculateK0NcFromM(0.03, 0.15, 1.2, 0.15), 1e-12);
  EXPECT_FALSE(soil->GetParameter(ppK0Nc)->Editable_IgnoreVisibility());
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), CriticalStateShearModulus(100000, 0.15, 0.02), 1e-6);
}

// The upper limit 3 is itself allowed. A new set for each row keeps the findings of one slope away
// from the next.
TEST(ModifiedCamClayStrategy, SlopeLimits) {
  struct Row {
    double M;
    bool Fails;
  };
  for (const Row& row : {Row{3.0, false}, Row{3.0001, true}, Row{0.001, true}, Row{1.2, false}}) {
    QvxPtr<TMatSoil> soil = MakeSoftSoilSet(8);
    soil->SetParameterValue(ppM, row.M);
    const TValidationRecorder recorder = Validated(*soil);
    EXPECT_EQ(recorder.Has(ppM), row.Fails) << row.M;
  }
}

TEST(ModifiedCamClayStrategy, InterfaceChecks) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(8);
  soil->SetParameterValue(ppCRef, 0.0);
  soil->SetParameterValue(ppPsi, 30.0);
  const TValidationRecorder recorder = Validated(*soil);
  const auto* cohesion = recorder.Find("Interface cohesion is zero!");
  ASSERT_NE(cohesion, nullptr);
  // Zero cohesion is a warning with a question attached, so the user may keep the value.
  EXPECT_EQ(cohesion->Type, veWarning);
  EXPECT_EQ(cohesion->Additional, "Do you want to change this value?");
  ASSERT_NE(recorder.Find("Interface dilatancy angle is larger than interface friction angle!"), nullptr);
}

TEST(SekiguchiOhtaStrategy, SlopeAboveTwoAsks) {
  for (const auto& [m, asks] : {std::pair{2.0, false}, std::pair{2.0001, true}}) {
    QvxPtr<TMatSoil> soil = MakeSoftSoilSet(11);
    soil->SetParameterValue(ppM, m);
    const TValidationRecorder recorder = Validated(*soil);
    const auto* finding = recorder.Find("M is larger than 2, which is unexpected.");
    EXPECT_EQ(finding != nullptr, asks) << m;
  }
}

TEST(SekiguchiOhtaStrategy, DefaultsAndTheDefaultSwitch) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(11);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppK0Nc), 0.5);
  EXPECT_TRUE(soil->GetParameter(ppM)->Editable_IgnoreVisibility());
  soil->SetParameterValue(ppNu, 0.3);
  TIPBoolean* defaults = Switch(*soil, ppSetToDefaultsAdvanced);
  // The switch has to be off at this point, otherwise setting it to true might change nothing and
  // the reset of nu would go untested.
  ASSERT_FALSE(defaults->GetValue());
  defaults->SetValue(true);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.15);
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
}

// Here mu* is hidden and alpha* feeds the creep check: an alpha* of 0 gives the same finding as Ca
// = 0 does in model 6.
TEST(SekiguchiOhtaEVPStrategy, CreepIndexByAlpha) {
  QvxPtr<TMatSoil> soil = MakeSoftSoilSet(12);
  EXPECT_NEAR(soil->GetParameterValue(ppCa), 2.3 * 0.004 * 1.5, 1e-12);
  EXPECT_FALSE(soil->GetParameter(ppMuModified)->GetVisible());
  soil->SetParameterValue(ppAlphaModified, 0.0);
  ASSERT_NE(Validated(*soil).Find("Time dependent stiffness is zero!"), nullptr);
}

}  // namespace soil_strategies_soft_soil_test
