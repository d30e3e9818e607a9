// The concrete and UBC3D-RUZ strategies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Format.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_concrete_test {

// Load and save both get arrays of this length, so it has to stay above every slot the tests read,
// here 45.
constexpr std::size_t kArrayLength = 200;
// This slot has two meanings: a positive number is the strength ratio itself, while a negative one
// is a code for a class J function, as -2.0 for tsfClassJ2.
constexpr std::size_t kFc1Fc28Index = 45;
// Time is stored in seconds; without a system of units it is shown so.
constexpr double kSecondsPerDay = 86400.0;

// The cast is to a reference, so a set with another strategy throws std::bad_cast at once and no
// test goes on with a null pointer.
TMatSoilConcreteStrategy& Concrete(TMatSoil& ASoil) {
  return dynamic_cast<TMatSoilConcreteStrategy&>(*ASoil.Strategy());
}

bool Shown(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->GetVisible(); }
bool Editable(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->GetEditable(); }

TIPEnumerationTyped<TUndrainedBehaviour>* Behaviour(TMatSoil& ASoil) {
  return ASoil.Property<TIPEnumerationTyped<TUndrainedBehaviour>>(TQvxMaterial::PropertyName(ppUndrainedBehaviour));
}

}  // namespace soil_concrete_test

using namespace soil_concrete_test;

// One array slot carries both the ratio and the choice of function, so the test goes through load
// and save in both directions: plain ratio, class J code, then plain ratio again.
TEST(Concrete, AStoredClassJStrengthFunctionComesBackOnSaving) {
  QvxPtr<TMatSoil> soil = MakeConcreteSet();
  EXPECT_FALSE(Concrete(*soil).IsTimeDependentBehaviour());
  std::vector<double> values(kArrayLength);
  soil->SaveToArrayOfDoubles(values, nullptr);
  EXPECT_EQ(values[kFc1Fc28Index], 1.0);
  values[kFc1Fc28Index] = -2.0;
  // Loading the code does two things: it selects the function and it turns time-dependent
  // behaviour on, which was off before.
  soil->LoadFromArrayOfDoubles(values, nullptr);
  EXPECT_EQ(Concrete(*soil).StrengthFunction(), tsfClassJ2);
  EXPECT_TRUE(Concrete(*soil).IsTimeDependentBehaviour());
  // The ratio itself is hidden while a class J function stands for it.
  EXPECT_FALSE(Shown(*soil, ppFc1Fc28));
  EXPECT_FALSE(Editable(*soil, ppFc1Fc28));
  // A fresh array starts at 0.0, so the -2.0 found below must have been written by the save and
  // can't be left over from the loaded values.
  std::vector<double> saved(kArrayLength);
  soil->SaveToArrayOfDoubles(saved, nullptr);
  EXPECT_EQ(saved[kFc1Fc28Index], -2.0);
  // Back to CEB-FIP: the ratio is shown, editable and saved as itself.
  Concrete(*soil).SetStrengthFunction(tsfCEBFIP);
  EXPECT_TRUE(Shown(*soil, ppFc1Fc28));
  EXPECT_TRUE(Editable(*soil, ppFc1Fc28));
  // The array still holds -2.0 from the previous save, so a save that skipped this slot would be
  // noticed.
  soil->SaveToArrayOfDoubles(saved, nullptr);
  EXPECT_EQ(saved[kFc1Fc28Index], soil->GetParameterValue(ppFc1Fc28));
}

// The test walks through the switches on one set, so each step starts from what the step before
// left behind. Turning a switch off has to reset the values it governs; otherwise hidden numbers
// would stay in the set.
TEST(Concrete, SwitchesShowTheirParametersAndResetThem) {
  QvxPtr<TMatSoil> soil = MakeConcreteSet();
  TMatSoilConcreteStrategy& concrete = Concrete(*soil);
  EXPECT_TRUE(Shown(*soil, ppEpsCpp));
  EXPECT_FALSE(Shown(*soil, ppEpsCp1));
  concrete.SetIsTimeDependentBehaviour(true);
  EXPECT_TRUE(Shown(*soil, ppThyd));
  EXPECT_TRUE(Shown(*soil, ppEpsCp1));
  EXPECT_FALSE(Shown(*soil, ppEpsCpp));
  // Both ratios are moved away from 1.0 first, so that the reset on switching off can be seen.
  soil->SetParameterValue(ppE1E28, 0.6);
  soil->SetParameterValue(ppFc1Fc28, 0.4);
  concrete.SetIsTimeDependentBehaviour(false);
  EXPECT_EQ(soil->GetParameterValue(ppE1E28), 1.0);
  EXPECT_EQ(soil->GetParameterValue(ppFc1Fc28), 1.0);
  EXPECT_FALSE(Shown(*soil, ppEpsCp2));
  EXPECT_TRUE(Shown(*soil, ppEpsCpp));
  // The single strain goes into the three hour strains.
  soil->SetParameterValue(ppEpsCpp, -0.007);
  // With time dependence off, ppEpsCpp is the strain that is shown. Entering -0.007 writes the
  // same number to the three hidden strains, which keeps them equal.
  for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) EXPECT_EQ(soil->GetParameterValue(kind), -0.007);
  // Creep and shrinkage values are kept while their switch is on, zeroed when it goes off.
  concrete.SetIsCreepBehaviour(true);
  EXPECT_TRUE(Editable(*soil, ppPhiCr));
  EXPECT_EQ(soil->GetParameterValue(ppPhiCr), 0.0);
  soil->SetParameterValue(ppPhiCr, 2.0);
  soil->SetParameterValue(ppT50Cr, 5.0);
  concrete.SetIsCreepBehaviour(false);
  EXPECT_EQ(soil->GetParameterValue(ppPhiCr), 0.0);
  EXPECT_EQ(soil->GetParameterValue(ppT50Cr), 0.0);
  EXPECT_FALSE(Editable(*soil, ppPhiCr));
  // A read set with creep values has creep on.
  LoadSoilValues(*soil, {{ppT50Cr, 3.0}});
  // The creep switch is derived from the values read: the single T50 of 3.0 is enough to turn it
  // on, and shrinkage stays off because no value of its own was read.
  EXPECT_TRUE(concrete.IsCreepBehaviour());
  EXPECT_FALSE(concrete.IsShrinkageBehaviour());
}

// The findings build up on one set: later steps keep the values of earlier ones, so the expected
// counts depend on the order of the steps.
TEST(Concrete, ValidationOfStiffnessStrengthHydrationAndStrains) {
  QvxPtr<TMatSoil> soil = MakeConcreteSet();
  bool result = false;
  EXPECT_TRUE(ValidatedSoil(*soil, &result).Findings.empty());
  EXPECT_TRUE(result);
  // With td off neither the hydration time nor the strain order is checked.
  soil->SetParameterValue(ppThyd, 0.5);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());

  TMatSoilConcreteStrategy& concrete = Concrete(*soil);
  concrete.SetIsTimeDependentBehaviour(true);
  // The strains rise from -0.01 over -0.005 to -0.001, which is the accepted order. The hydration
  // time of 0.5 s is then the one thing left to report.
  soil->SetParameterValue(ppEpsCp1, -0.01);
  soil->SetParameterValue(ppEpsCp2, -0.005);
  soil->SetParameterValue(ppEpsCp3, -0.001);
  TValidationRecorder hydration = ValidatedSoil(*soil);
  ASSERT_EQ(hydration.Findings.size(), 1u);
  EXPECT_EQ(hydration.Findings[0].Parameter, ppThyd);
  soil->SetParameterValue(ppThyd, 28.0 * kSecondsPerDay);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  // The strains are negative: a first strain above the second fails.
  soil->SetParameterValue(ppEpsCp1, -0.005);
  soil->SetParameterValue(ppEpsCp2, -0.01);
  // Now -0.005 <= -0.01 fails for the first pair, while -0.01 <= -0.001 still holds for the
  // second, so there is one finding.
  EXPECT_EQ(ValidatedSoil(*soil).Findings.size(), 1u);
  // With -0.02 the second pair fails as well. Neighbours are compared pair by pair, and a finding
  // names the first strain of its pair.
  soil->SetParameterValue(ppEpsCp3, -0.02);
  TValidationRecorder strains = ValidatedSoil(*soil);
  ASSERT_EQ(strains.Findings.size(), 2u);
  EXPECT_EQ(strains.Findings[0].Parameter, ppEpsCp1);
  EXPECT_EQ(strains.Findings[1].Parameter, ppEpsCp2);
  EXPECT_NE(strains.Findings[0].Text.find(" <= "), std::string::npos);

  soil->SetParameterValue(ppE28, 0.0);
  soil->SetParameterValue(ppFcFn, 0.2);
  TValidationRecorder zero = ValidatedSoil(*soil);
  // The two strain findings from above still apply, so the count is a lower bound. The checks rely
  // on the order instead: stiffness comes first, then ppFcFn.
  ASSERT_GE(zero.Findings.size(), 2u);
  EXPECT_EQ(zero.Findings[0].Text, "Stiffness is zero!\r\nEnter proper stiffness modulus.");
  EXPECT_EQ(zero.Findings[1].Parameter, ppFcFn);
}

// The limit is 1.1 days, which is 1.1 x 24 = 26.4 hours. Running the same check in two units shows
// that both the comparison and the number in the message follow the unit on display.
TEST(Concrete, TheHydrationLimitIsOneDayAndATenthInTheShownUnit) {
  QvxPtr<TMatSoil> soil = MakeConcreteSet();
  Concrete(*soil).SetIsTimeDependentBehaviour(true);
  TSystemOfUnits units;
  soil->SetPresentationSystemOfUnits(&units);
  const struct {
    const char* Unit;
    double Passing, Failing, Limit;
  } cases[] = {{"day", 1.1, 1.09, 1.1}, {"h", 26.4, 26.3, 26.4}};
  for (const auto& c : cases) {
    units.Time->SetPresentationUnit(c.Unit);
    // With a system of units attached the value is taken in the presentation unit, so 26.4 means
    // hours in the second row. The limit itself passes.
    soil->SetParameterValue(ppThyd, c.Passing);
    EXPECT_EQ(ValidatedSoil(*soil).On(ppThyd), nullptr) << c.Unit;
    soil->SetParameterValue(ppThyd, c.Failing);
    // The recorder is kept in a variable because the checks below use pointers obtained from it.
    TValidationRecorder recorder = ValidatedSoil(*soil);
    ASSERT_NE(recorder.On(ppThyd), nullptr) << c.Unit;
    // Two decimals in the user's number format.
    EXPECT_NE(recorder.On(ppThyd)->Text.find(Format(">= %f!", {c.Limit})), std::string::npos)
        << recorder.On(ppThyd)->Text;
  }
  // units is declared after soil and so is destroyed first. Detaching it here keeps the set from
  // holding a pointer to a dead object.
  soil->SetPresentationSystemOfUnits(nullptr);
}

TEST(UBC3D, ANewSetHasItsDefaults) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(14);
  EXPECT_EQ(soil->GetParameterValue(ppFDens), 1.0);
  EXPECT_EQ(soil->GetParameterValue(ppFEPost), 1.0);
  EXPECT_EQ(soil->GetParameter(ppPref)->Value()->GetValueInStandardUnits(), 100000.0);
  EXPECT_EQ(soil->GetParameterValue(ppRf), 0.9);
  EXPECT_EQ(Behaviour(*soil)->GetValue(), ubStandard);
  auto* defaults = soil->Property<TIPBoolean>(TQvxMaterial::PropertyName(ppSetToDefaultsAdvanced));
  ASSERT_NE(defaults, nullptr);
  EXPECT_TRUE(defaults->GetValue());
  // Any departure from 0.9 turns the defaults switch off by itself; turning it on again writes 0.9
  // back.
  soil->SetParameterValue(ppRf, 0.8);
  EXPECT_FALSE(defaults->GetValue());
  defaults->SetValue(true);
  EXPECT_EQ(soil->GetParameterValue(ppRf), 0.9);
}

TEST(UBC3D, UndrainedValuesFromTheStiffnessNumbers) {
  QvxPtr<TMatSoil> soil = MakeUBC3DSet();
  auto& strategy = dynamic_cast<TMatSoilUBC3DPLMStrategy&>(*soil->Strategy());
  // K' = 1000 p_ref, G' = 800 p_ref: nu' = (3000 - 1600) / (2 x 3800).
  const double nu = 1400.0 / 7600.0;
  EXPECT_NEAR(strategy.EffectivePoissonRatio(), nu, 1e-15);
  const double k = 1000.0 * 100000.0;
  // Here nu' is about 0.1842, which gives a Kw,ref/n of about 7.87e9. B is then 1 / (1e8 / 7.87e9
  // + 1), about 0.987, so the cap of 0.995 is not reached.
  const double kwRefN = 3 * k * (0.495 - nu) / ((1 - 2 * 0.495) * (1 + nu));
  EXPECT_NEAR(soil->GetParameterValue(ppKwRefN), kwRefN, kwRefN * 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppSkemptonB), std::min(1 / (k / kwRefN + 1), 0.995), 1e-12);
  EXPECT_EQ(soil->GetParameterValue(ppNuU), 0.495);

  // nu' = -1 leaves no undrained stiffness.
  soil->SetParameterValue(ppKBeModified, 0.0);
  // With K' = 0 the ratio is (0 - 1600) / (2 x 800) = -1. The factor 1 + nu' in the divisor of
  // Kw,ref/n is then zero, hence the special case that yields zeros.
  EXPECT_EQ(strategy.EffectivePoissonRatio(), -1.0);
  soil->UpdateParameters(ppNu);
  EXPECT_EQ(soil->GetParameterValue(ppKwRefN), 0.0);
  EXPECT_EQ(soil->GetParameterValue(ppSkemptonB), 0.0);
}

TEST(UBC3D, ConstantKwGetsItsDefaultAndKeepsAnEnteredOne) {
  QvxPtr<TMatSoil> soil = MakeUBC3DSet();
  Behaviour(*soil)->SetValue(ubManualConstantKw);
  TMatParameter* kw = soil->GetParameter(ppKw);
  EXPECT_EQ(kw->Value()->GetValueInStandardUnits(), 5e8);
  kw->Value()->SetValueInStandardUnits(2e8);
  EXPECT_EQ(kw->Value()->GetValueInStandardUnits(), 2e8);
  // A change of an unrelated parameter runs the update again, and that must not bring the default
  // of 5e8 back over the entered 2e8.
  soil->SetParameterValue(ppGammaUnsat, 17.5);
  EXPECT_EQ(kw->Value()->GetValueInStandardUnits(), 2e8);
  // nu' above 0.35 counts as 0.35.
  soil->SetParameterValue(ppKGeModified, 10.0);
  // K' stays at 1000 p_ref and G' drops to 10 p_ref, so nu' would be 2980 / 6020, about 0.495.
  // That is above 0.35, and 0.35 is used below.
  const double n = soil->GetParameterValue(ppNinit);
  const double kwRefN = 2e8 / n;
  const double w = 1 + 1000.0 * 100000.0 / kwRefN + n - n;
  const double b = 1 / w;
  const double t = b * (1 - 2 * 0.35);
  // As b nears 1, t nears 0.3 and the result nears 1.35 / 2.7 = 0.5, the incompressible limit.
  EXPECT_NEAR(soil->GetParameterValue(ppNuU), (3 * 0.35 + t) / (3 - t), 1e-12);
}

TEST(UBC3D, Validation) {
  QvxPtr<TMatSoil> soil = MakeUBC3DSet();
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  // Both limits are inclusive: 5.0 and 33.0 pass, while 4.9 and 32.0 are reported below.
  soil->SetParameterValue(ppN160, 5.0);
  soil->SetParameterValue(ppPhip, 33.0);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  soil->SetParameterValue(ppN160, 4.9);
  soil->SetParameterValue(ppPhip, 32.0);
  soil->SetParameterValue(ppKGpModified, 0.0);
  soil->SetParameterValue(ppC, 1.0);
  soil->SetParameterValue(ppSigt, 2.0);
  TValidationRecorder recorder = ValidatedSoil(*soil);
  // Five values change but four findings follow, since cohesion 1 and tensile strength 2 are at
  // fault together. The count is asserted because the lines below index into the list.
  ASSERT_EQ(recorder.Findings.size(), 4u);
  EXPECT_EQ(recorder.Findings[0].Text, "Stiffness is zero!\r\nEnter proper stiffness parameters.");
  EXPECT_EQ(recorder.Findings[0].Parameter, ppKGpModified);
  EXPECT_EQ(recorder.Findings[1].Text, "Use (N1)60 >= 5!");
  EXPECT_EQ(recorder.Findings[2].Parameter, ppPhip);
  EXPECT_EQ(recorder.Findings[3].Parameter, ppSigt);
}
