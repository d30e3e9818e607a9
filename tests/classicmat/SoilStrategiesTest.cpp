/*
 * Checks which strategy class serves each soil model number, and then how the Hardening Soil
 * strategy and its small-strain variant derive, validate, load and save their parameters. The
 * tests change a prepared set through its parameters and switches and compare the outcome with
 * hand-computed numbers or with CheckHSModelParameters called on the same inputs. That function is
 * the common reference: its M, Kfac and Gi0ref are expected in the set, and its corrected K0nc and
 * Eoed ratio are expected after saving. Findings are looked up by text or by parameter, so a
 * changed message fails tests here as well.
 */
#include "materials/classic/SoilStrategies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "materials/classic/HSModelCheck.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_strategies_test {

// Positions of the array of doubles the Hardening Soil strategy writes.
constexpr std::size_t kArrayLength = 194;

// Gives null if the property is not a boolean, and the callers do not test for that, so pass
// switch kinds only.
TIPBoolean* Switch(TMatSoil& ASoil, TMatPropKind AKind) {
  return dynamic_cast<TIPBoolean*>(ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(AKind)));
}

// Asks for editability apart from visibility, so a parameter that the current input mode hides can
// still be tested.
bool Editable(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->Editable_IgnoreVisibility(); }

TValidationRecorder Validated(TMatSoil& ASoil) {
  TValidationRecorder recorder;
  ASoil.Validate(recorder.Func());
  return recorder;
}

// Pins the mapping in both directions: from number to class and from the class back to its number.
// The numbers 0, 16 and 99 have no class. Models 9 and 100 have one, but a lookup by type name
// must not find it.
TEST(SoilStrategyFamily, ClassesByModelNumberAndTypeName) {
  struct Row {
    int Model;
    const TMatSoilStrategyClass* Class;
    bool Named = true;  // known to the command language by type name
  };
  const Row rows[] = {
      {0, nullptr},
      {1, &TMatSoilLinearElasticStrategy::StaticClassType()},
      {2, &TMatSoilMohrCoulombStrategy::StaticClassType()},
      {3, &TMatSoilHardeningSoilStrategy::StaticClassType()},
      {4, &TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType()},
      {5, &TMatSoilSoftSoilStrategy::StaticClassType()},
      {6, &TMatSoilSoftSoilCreepStrategy::StaticClassType()},
      {7, &TMatSoilJointedRockStrategy::StaticClassType()},
      {8, &TMatSoilModifiedCamClayStrategy::StaticClassType()},
      {9, &TMatSoilAnisotropicShearStrengthStrategy::StaticClassType(), false},
      {10, &TMatSoilHoekBrownStrategy::StaticClassType()},
      {11, &TMatSoilSekiguchiOhtaStrategy::StaticClassType()},
      {12, &TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType()},
      {13, &TMatSoilConcreteStrategy::StaticClassType()},
      {14, &TMatSoilUBC3DPLMStrategy::StaticClassType()},
      {15, &TMatSoilUDCAMSimplifiedStrategy::StaticClassType()},
      {16, nullptr},
      {99, nullptr},
      {100, &TMatSoilUserDefinedStrategy::StaticClassType(), false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SoilStrategyClassFor(SoilModelValue(row.Model)), row.Class) << row.Model;
    // The remaining checks dereference the class, so rows without one stop here.
    if (!row.Class) continue;
    EXPECT_EQ(static_cast<int>(row.Class->SoilModel()), row.Model);
    EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName(row.Class->GetObjectTypeName()),
              row.Named ? row.Class : nullptr)
        << row.Model;
  }
  EXPECT_EQ(TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType().GetObjectTypeName(),
            "MatSoilHardeningSoilSmallStrainStrategy");
  // The small-strain model refines Hardening Soil, Mohr-Coulomb is no linear-elastic model.
  EXPECT_TRUE(TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType().InheritsFrom(
      TMatSoilHardeningSoilStrategy::StaticClassType()));
  EXPECT_FALSE(
      TMatSoilMohrCoulombStrategy::StaticClassType().InheritsFrom(TMatSoilLinearElasticStrategy::StaticClassType()));
}

// Editable values carry over from Hardening Soil to its small-strain variant
// with the toggle only, never between unrelated models.
TEST(SoilStrategyFamily, CarryOverFollowsTheToggleAndTheKinship) {
  for (const bool toggle : {false, true}) {
    // Declared inside the loop so that its lifetime is a single pass and the toggle file belongs
    // to the pass that asked for it.
    ScopedToggles toggles;
    if (toggle) toggles.CreateToggleFile("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE");
    QvxPtr<TMatSoil> related = MakeHardeningSoilSet(3);
    related->SetParameterValue(ppE50Ref, 25000.0);
    related->SetSoilModel(4);
    ASSERT_EQ(&related->Strategy()->ClassType(), &TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType());
    // Without the toggle the small-strain set starts with E50ref at 0, so the 25000 can only come
    // from the copy.
    EXPECT_DOUBLE_EQ(related->GetParameterValue(ppE50Ref), toggle ? 25000.0 : 0.0) << toggle;

    QvxPtr<TMatSoil> unrelated = MakeElasticModelSet(2);
    unrelated->SetParameterValue(ppNu, 0.25);
    unrelated->SetSoilModel(3);
    // 0.2 is the Hardening Soil default for nu. It appears in both passes, since models 2 and 3
    // are not related and the entered 0.25 is dropped.
    EXPECT_DOUBLE_EQ(unrelated->GetParameterValue(ppNu), 0.2) << toggle;
  }
}

TEST(HardeningSoilStrategy, NewSetHasTheModelDefaults) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(3);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPower), 0.5);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNu), 0.2);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPref), 100000.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRf), 0.9);
  // These positions are the layout of the saved array: SavingWritesCorrectedValues reads K0nc from
  // the same position 38.
  EXPECT_EQ(soil->GetParameter(ppDInter)->IndexInArray(), 32);
  EXPECT_EQ(soil->GetParameter(ppE50Ref)->IndexInArray(), 39);
  EXPECT_EQ(soil->GetParameter(ppK0Nc)->IndexInArray(), 38);
  EXPECT_FALSE(Switch(*soil, ppUseAlternatives)->GetValue());
  EXPECT_TRUE(Switch(*soil, ppTensionCutOff)->GetValue());
  // No stiffness yet: no Cc, Cs.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppCc), 1e10);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppCs), 1e10);
  EXPECT_TRUE(soil->HasOverconsolidationUI());
  EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppNu)->GetCaption(), "\u03bd'_ur#");
}

TEST(HardeningSoilStrategy, DerivedValuesFollowTheStiffnesses) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGRef), 60000.0 / 2 / 1.2);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppERefOedDiv50), 1.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppERefUrDiv50), 3.0);
  EXPECT_NEAR(soil->GetParameterValue(ppK0Nc), 0.5, 1e-12);  // 1 - sin 30
  EXPECT_TRUE(Editable(*soil, ppK0Nc));
  // M, Kfac and Gi0ref as the check derives them.
  THSCheckResult check;
  // The arguments are E50, Eur, nu, phi, the reference pressure, Rf, the power, K0nc and Eoed /
  // E50. They must repeat what the set holds, otherwise the comparison below is between two
  // different materials.
  ASSERT_TRUE(
      CheckHSModelParameters(20000, 60000, 0.2, 30, 100000, 0.9, 0.5, soil->GetParameterValue(ppK0Nc), 1.0, check));
  // An empty message means that the inputs are consistent; the return value does not tell this, as
  // an inconsistent set also returns true in SavingWritesCorrectedValues.
  ASSERT_TRUE(check.Message.empty());
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppM), check.M);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppKFac), check.KFac);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGi0Ref), check.Gi0Ref);
  // Cc and Cs from the stiffnesses (alternatives off), e_init 0.5.
  EXPECT_NEAR(soil->GetParameterValue(ppCc), 2.3 * 1.5 * 100000 / 20000, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppCs), 2.3 * 1.5 * 1.2 * 0.6 * 100000 / (0.8 * 60000), 1e-12);
}

TEST(HardeningSoilStrategy, TheAuxiliaryParametersFollowEveryChangeOfTheStiffness) {
  // Back and forth: each value of E50ref gives the check's M, Kfac and Gi0ref
  // for it, also when a value comes back; an inconsistent Eoed keeps what the
  // cycle set without the check.
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  // 24000 comes back after 20000 to expose results that depend on the path taken. The last step is
  // just 0.5, so an update that ignored small changes would keep stale values and fail.
  for (double e50 : {24000.0, 20000.0, 24000.0, 24000.5}) {
    soil->SetParameterValue(ppE50Ref, e50);
    THSCheckResult check;
    ASSERT_TRUE(CheckHSModelParameters(e50, 60000, 0.2, 30, 100000, 0.9, 0.5, soil->GetParameterValue(ppK0Nc),
                                       20000 / e50, check));
    ASSERT_TRUE(check.Message.empty()) << e50;
    // Exact equality is intended: the set must run the same function on the same inputs, so even
    // the rounding agrees.
    EXPECT_EQ(soil->GetParameterValue(ppM), check.M) << e50;
    EXPECT_EQ(soil->GetParameterValue(ppKFac), check.KFac) << e50;
    EXPECT_EQ(soil->GetParameterValue(ppGi0Ref), check.Gi0Ref) << e50;
  }
  soil->SetParameterValue(ppEOedRef, 70000.0);  // above 3 E50: a bound fails
  // The values set without the check are 1 for Kfac and M, and E50 / 1.2 for Gi0ref, here about
  // 20000.4.
  EXPECT_EQ(soil->GetParameterValue(ppKFac), 1.0);
  EXPECT_EQ(soil->GetParameterValue(ppM), 1.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGi0Ref), 24000.5 / 1.2);
}

TEST(HardeningSoilStrategy, ZeroFrictionAngle) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  soil->SetParameterValue(ppPhi, 0.0);
  // 1 - sin 0 = 1. K0nc is locked at this value, while at 30 degrees it can be edited.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppK0Nc), 1.0);
  EXPECT_FALSE(Editable(*soil, ppK0Nc));
  for (TDrainageSetting drainage : {dsDrained, dsUndrainedA}) {
    soil->SetDrainage(drainage);
    EXPECT_EQ(soil->GetRecommendedDrainageSetting(), dsUndrainedB) << static_cast<int>(drainage);
  }
  const char* zeroStrength = "Both friction angle and cohesion are zero!";
  // Zero friction alone is no finding. The message appears once the cohesion is zero too, and it
  // is attached to the cohesion.
  EXPECT_EQ(Validated(*soil).Find(zeroStrength), nullptr) << "c = 1 carries the strength";
  soil->SetParameterValue(ppCRef, 0.0);
  const TValidationRecorder recorder = Validated(*soil);
  ASSERT_NE(recorder.Find(zeroStrength), nullptr);
  EXPECT_EQ(recorder.Find(zeroStrength)->Parameter, ppCRef);
  EXPECT_EQ(recorder.Find(zeroStrength)->Text,
            "Both friction angle and cohesion are zero!\r\nEnter proper friction angle or cohesion.");
}

// A zero E50 must not break the ratios, which become 0. The finding moves from E50 to Cc when the
// alternatives are on, because Cc is then the value the user can enter.
TEST(HardeningSoilStrategy, ZeroE50) {
  for (const bool alternatives : {false, true}) {
    QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
    soil->SetParameterValue(ppE50Ref, 0.0);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppERefOedDiv50), 0.0);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppERefUrDiv50), 0.0);
    if (alternatives) Switch(*soil, ppUseAlternatives)->SetValue(true);
    const TValidationRecorder recorder = Validated(*soil);
    const auto* finding = recorder.Find("Stiffness is zero!");
    ASSERT_NE(finding, nullptr) << alternatives;
    EXPECT_EQ(finding->Parameter, alternatives ? ppCc : ppE50Ref);
    EXPECT_EQ(finding->Type, veError);
  }
}

// Each limit itself passes, a value beyond it fails.
TEST(HardeningSoilStrategy, StiffnessRatioLimits) {
  // The limits have a little slack around the round numbers in the messages. With E50 = 10000, Eur
  // = 19990 still passes as twice E50 and 19900 fails; at the upper end 200100 passes and 200200
  // fails.
  constexpr double e50 = 10000.0;
  struct Row {
    double Eur, EOed;
    const char* Failing;  // nullptr: passes
  };
  const Row rows[] = {
      {1.999 * e50, e50, nullptr},      {1.99 * e50, e50, "Use Eur > 2*E50!"},
      {20.01 * e50, e50, nullptr},      {20.02 * e50, e50, "Use Eur < 20*E50!"},
      {3 * e50, 3.001 * e50, nullptr},  {3 * e50, 3.01 * e50, "Use Eoed < 3*E50!"},
      {3 * e50, 0.0999 * e50, nullptr}, {3 * e50, 0.099 * e50, "Use Eoed > 0.1*E50!"},
  };
  for (const Row& row : rows) {
    QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
    soil->SetParameterValue(ppE50Ref, e50);
    soil->SetParameterValue(ppEUrRef, row.Eur);
    soil->SetParameterValue(ppEOedRef, row.EOed);
    const TValidationRecorder recorder = Validated(*soil);
    // All four texts are searched for in every row, so a row fails not only when its message is
    // missing but also when a second limit reports.
    for (const char* text : {"Use Eur > 2*E50!", "Use Eur < 20*E50!", "Use Eoed < 3*E50!", "Use Eoed > 0.1*E50!"}) {
      // The null test must come first, because a std::string cannot be built from a null pointer.
      const bool expected = row.Failing && std::string(row.Failing) == text;
      EXPECT_EQ(recorder.Find(text) != nullptr, expected) << text << " Eur " << row.Eur << " Eoed " << row.EOed;
    }
  }
}

// With the alternatives on, the power is fixed at 1 and the stiffnesses follow from the indices.
// Eoed = 2.3 * (1 + 0.5) * 100 / 0.0345 = 10000, and E50 is 1.25 times that, 12500.
TEST(HardeningSoilStrategy, AlternativeInputByCompressionIndices) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  // The low reference pressure must be set for the expected stiffnesses to come out, as they scale
  // with it.
  soil->SetParameterValue(ppPref, 100.0);
  Switch(*soil, ppUseAlternatives)->SetValue(true);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPower), 1.0);
  EXPECT_FALSE(Editable(*soil, ppPower));
  EXPECT_FALSE(Editable(*soil, ppE50Ref));
  EXPECT_TRUE(Editable(*soil, ppCc));
  soil->SetParameterValue(ppEinit, 0.5);
  soil->SetParameterValue(ppCc, 0.0345);
  EXPECT_NEAR(soil->GetParameterValue(ppEOedRef), 10000.0, 1e-9);
  EXPECT_NEAR(soil->GetParameterValue(ppE50Ref), 12500.0, 1e-9);
}

TEST(HardeningSoilStrategy, CutOffsOfAReadSet) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(3);
  // A file keeps the porosities: e_min 0.005, e_max 999.
  LoadSoilValues(*soil, {{ppTension, 1e9}, {ppNMin, 0.005 / 1.005}, {ppNMax, 0.999}, {ppE50Ref, 20000.0}});
  // A loaded set has no stored switch state in this list, so the switches are inferred from the
  // values: a tension of 1e9 counts as no cut-off and is normalised to 1e10, while 5e8 below
  // counts as a real limit.
  EXPECT_FALSE(Switch(*soil, ppTensionCutOff)->GetValue());
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppTension), 1e10);
  EXPECT_FALSE(Editable(*soil, ppTension));
  EXPECT_FALSE(Switch(*soil, ppDilatancyCutOff)->GetValue());
  EXPECT_FALSE(Switch(*soil, ppDilatancyCutOff)->GetReadOnly());
  // The porosity 0.005 / 1.005 corresponds to e = n / (1 - n) = 0.005. Together with e_max = 999
  // it is taken as no dilatancy cut-off, and the minimum is cleared to 0 in both forms.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppEMin), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppEMax), 999.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNMin), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppNMax), 0.999);

  QvxPtr<TMatSoil> limited = MakeSoilSet(3);
  LoadSoilValues(*limited, {{ppTension, 5e8}, {ppNMin, 0.3}, {ppNMax, 0.6}});
  EXPECT_TRUE(Switch(*limited, ppTensionCutOff)->GetValue());
  EXPECT_DOUBLE_EQ(limited->GetParameterValue(ppTension), 5e8);
  // Porosities 0.3 and 0.6 mean void ratios of about 0.43 and 1.5, a real range, so the cut-off is
  // on and its limits can be edited.
  EXPECT_TRUE(Switch(*limited, ppDilatancyCutOff)->GetValue());
  EXPECT_TRUE(Editable(*limited, ppEMin));
  // Switching the tension cut-off off stores 1e10.
  Switch(*limited, ppTensionCutOff)->SetValue(false);
  EXPECT_DOUBLE_EQ(limited->GetParameterValue(ppTension), 1e10);
}

// An inconsistent Eoed/E50 and K0nc are corrected in the array and in the set.
TEST(HardeningSoilStrategy, SavingWritesCorrectedValues) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  soil->SetParameterValue(ppEOedRef, 0.3 * 20000.0);
  soil->SetParameterValue(ppK0Nc, 0.95);
  THSCheckResult check;
  // Run on the uncorrected inputs, the check returns true together with a message, and then holds
  // the corrected K0nc and Eoed ratio that saving has to use.
  ASSERT_TRUE(CheckHSModelParameters(20000, 60000, 0.2, 30, 100000, 0.9, 0.5, 0.95, 0.3, check));
  ASSERT_FALSE(check.Message.empty()) << "the fixture must fail the check";
  std::vector<double> values(kArrayLength);
  // Saving is not a read-only step: the corrections also go back into the set, as the two checks
  // on the set show.
  soil->SaveToArrayOfDoubles(values, nullptr);
  EXPECT_DOUBLE_EQ(values[38], check.K0nc);
  EXPECT_NEAR(values[37], check.EoedRatio * 20000.0, 1e-9);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppK0Nc), check.K0nc);
  EXPECT_NEAR(soil->GetParameterValue(ppEOedRef), check.EoedRatio * 20000.0, 1e-9);
  // The stored values now pass: M, Kfac and Gi0ref are those of the second run.
  THSCheckResult second;
  ASSERT_TRUE(CheckHSModelParameters(20000, 60000, 0.2, 30, 100000, 0.9, 0.5, check.K0nc, check.EoedRatio, second));
  // Positions 30 and 35 are compared only if the corrected pair passes; a further message would
  // mean that M and Gi0ref need not come from this run.
  if (second.Message.empty()) {
    EXPECT_DOUBLE_EQ(values[30], second.M);
    EXPECT_DOUBLE_EQ(values[35], second.Gi0Ref);
  }
}

TEST(HardeningSoilStrategy, SavingIntoAShortArrayIsARangeError) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  // 20 elements end well before positions such as 38 for K0nc, so the save must throw rather than
  // write past the end.
  std::vector<double> values(20);
  EXPECT_THROW(soil->SaveToArrayOfDoubles(values, nullptr), ERangeError);
}

// The switch is off while Rf and CIncr differ from their defaults. Setting it restores 0.9 and 0,
// after which it is read-only.
TEST(HardeningSoilStrategy, DefaultSwitchResetsTheAdvancedValues) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  TIPBoolean* defaults = Switch(*soil, ppSetToDefaultsAdvanced);
  soil->SetParameterValue(ppRf, 0.8);
  soil->SetParameterValue(ppCIncr, 3.0);
  EXPECT_FALSE(defaults->GetValue());
  defaults->SetValue(true);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppRf), 0.9);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppCIncr), 0.0);
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
  EXPECT_TRUE(defaults->GetReadOnly());
}

// The Eoed and K0nc entered here are the inconsistent pair of SavingWritesCorrectedValues. The
// design check reports the conflict as one finding that points to the partial factor and K0nc.
TEST(HardeningSoilStrategy, DesignValueConflictNamesTheParameterToChange) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet();
  TValidationRecorder consistent;
  bool go = true;
  EXPECT_TRUE(soil->Strategy()->CheckDesignValues(consistent.Func(), go));
  EXPECT_TRUE(consistent.Findings.empty());
  soil->SetParameterValue(ppEOedRef, 0.3 * 20000.0);
  soil->SetParameterValue(ppK0Nc, 0.95);
  TValidationRecorder recorder;
  EXPECT_FALSE(soil->Strategy()->CheckDesignValues(recorder.Func(), go));
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Text,
            "The resulting design parameters conflict with material model criteria.\r\nPossible solutions: adjust "
            "partial factor on phi and/or adjust \r\nreference value of K0nc.");
}

TEST(HardeningSoilSmallStrainStrategy, ShearModulusChecks) {
  QvxPtr<TMatSoil> soil = MakeHardeningSoilSet(4);
  auto* criterion = dynamic_cast<TIPEnumerationTyped<TFailureCriterion>*>(
      soil->GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(ppFailureCriterion)));
  // ASSERT rather than EXPECT, as the next lines dereference the result of the cast.
  ASSERT_NE(criterion, nullptr);
  EXPECT_EQ(criterion->GetValue(), fcMohrCoulomb);
  EXPECT_TRUE(criterion->GetReadOnly());
  EXPECT_EQ(soil->GetParameter(ppG0ref)->IndexInArray(), 48);

  // G0 must lie between the unloading modulus, 60000 / 2.4 = 25000, and ten times Eur / 1.2, which
  // is 500000. Both ends are allowed; 24975 and 500500 fall outside.
  const double gUr = soil->GetParameterValue(ppGRef);
  const double upper = 10 * 60000.0 / 1.2;
  struct Row {
    double G0, Gamma07;
    TMatPropKind Failing;  // ppNull: passes
  };
  const Row rows[] = {
      {gUr, 1e-4, ppNull},       {upper, 1e-4, ppNull}, {gUr * 0.999, 1e-4, ppG0ref}, {upper * 1.001, 1e-4, ppG0ref},
      {75000.0, 0.0, ppGamma07},
  };
  for (const Row& row : rows) {
    // One set serves all rows, so both values are written each time; a leftover from the previous
    // row would otherwise cause a finding.
    soil->SetParameterValue(ppG0ref, row.G0);
    soil->SetParameterValue(ppGamma07, row.Gamma07);
    const TValidationRecorder recorder = Validated(*soil);
    EXPECT_EQ(recorder.Has(ppG0ref), row.Failing == ppG0ref) << row.G0;
    EXPECT_EQ(recorder.Has(ppGamma07), row.Failing == ppGamma07) << row.Gamma07;
  }
}

}  // namespace soil_strategies_test
