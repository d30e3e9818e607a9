/*
 * Checks how the linear elastic and Mohr-Coulomb strategies keep a material set consistent while
 * its values are entered or read. Each test builds a set, by model number or with prepared values,
 * changes parameters through the set and reads back what the strategy derived. The stiffness tests
 * cover the relations between E, G, E_oed and the wave velocities; the others cover drainage
 * advice, the tension cut-off, validation findings, the defaults switch and the default K0. Steps
 * within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_strategies_elastic_test {

// Looks the switch up by the name of its parameter kind. The result is null when that property is
// not a TIPBoolean, so pass kinds that are switches.
TIPBoolean* Switch(TMatSoil& ASoil, TMatPropKind AKind) {
  return dynamic_cast<TIPBoolean*>(ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(AKind)));
}

// Collects the findings and drops the result of Validate. A test that needs the result calls
// Validate itself.
TValidationRecorder Validated(TMatSoil& ASoil) {
  TValidationRecorder recorder;
  ASoil.Validate(recorder.Func());
  return recorder;
}

// This is the start of the message, not the whole: validation adds a sentence with the recommended
// limit, so the text serves as a search key for Find.
constexpr const char* kUndrainedLooking = "The specified Poisson's ratio is high and seems to be undrained.";

TEST(ElasticStiffnessRelations, YoungsModulusAtInitialisation) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(1);
  // G is read as 0 and has to be rebuilt from E and nu: G = 10000 / (2 x 1.3) = 3846.15 and E_oed
  // = 10000 x 0.7 / (1.3 x 0.4) = 13461.5.
  LoadSoilValues(*soil, {{ppERef, 10000.0}, {ppNu, 0.3}, {ppGRef, 0.0}});
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 3846.15, 0.01);
  EXPECT_NEAR(soil->GetParameterValue(ppEOed), 13461.5, 0.1);
  EXPECT_NEAR(soil->GetParameterValue(ppERef), 10000.0, 1e-9);
}

// Each of the five forms can be entered; the other four follow with nu.
TEST(ElasticStiffnessRelations, EveryFormKeepsTheOthersConsistent) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(1);
  // The inverse of the relation above: E = 13461.54 x (1.3 x 0.4) / 0.7, about 10000.
  soil->SetParameterValue(ppEOed, 13461.54);
  EXPECT_NEAR(soil->GetParameterValue(ppERef), 10000.0, 0.01);
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 3846.15, 0.01);
  // A change of nu keeps E.
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_NEAR(soil->GetParameterValue(ppERef), 10000.0, 0.01);
  // G = 10000 / (2 x 1.25), since E is the value that was kept.
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 4000.0, 0.01);
  // A change of G keeps G.
  soil->SetParameterValue(ppGRef, 20000.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGRef), 20000.0);
  // E = 2 x 1.25 x 20000, with nu still at 0.25 from the step before.
  EXPECT_NEAR(soil->GetParameterValue(ppERef), 50000.0, 1e-6);
  // Unit weight 20 with g 9.81: V_s = sqrt(20000 / (20 / 9.81)).
  EXPECT_NEAR(soil->GetParameterValue(ppVs), 99.05, 0.01);
  const double vs = soil->GetParameterValue(ppVs);
  // G is density times the square of V_s, so twice the velocity gives four times the stiffness: G
  // goes from 20000 to 80000 and E from 50000 to 200000.
  soil->SetParameterValue(ppVs, 2 * vs);
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 80000.0, 1e-6);
  EXPECT_NEAR(soil->GetParameterValue(ppERef), 200000.0, 1e-5);
}

// The velocities divide by the density, which comes from the unit weight. At zero weight they are
// set to 0 and locked, because a velocity can't be turned back into a stiffness either.
TEST(ElasticStiffnessRelations, VelocitiesNeedAUnitWeight) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(1);
  EXPECT_TRUE(soil->GetParameter(ppVs)->GetEditable());
  soil->SetParameterValue(ppGammaUnsat, 0.0);
  soil->SetParameterValue(ppGRef, 5000.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppVs), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppVp), 0.0);
  EXPECT_FALSE(soil->GetParameter(ppVs)->GetEditable());
  EXPECT_FALSE(soil->GetParameter(ppVp)->GetEditable());
  // A velocity that reaches the set anyway (a read value) leaves the stiffness as it is.
  for (TMatPropKind velocity : {ppVs, ppVp}) {
    soil->SetParameterValue(velocity, 100.0);
    EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppGRef), 5000.0);
    // A division of zero by zero would give NaN and spread through the linked values, so all the
    // derived forms are checked after each velocity.
    for (TMatPropKind kind : {ppERef, ppEOed, ppVs, ppVp}) EXPECT_FALSE(std::isnan(soil->GetParameterValue(kind)));
  }
}

// The increments work the other way round from the reference values. With nu 0.3 the entered 260
// gives G_inc = 260 / 2.6 = 100; when nu becomes 0.25, G_inc is kept and E_inc becomes 2.5 x 100 =
// 250.
TEST(ElasticStiffnessRelations, DepthIncreaseFollowsTheShearForm) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->SetParameterValue(ppEIncr, 260.0);
  EXPECT_NEAR(soil->GetParameterValue(ppGIncr), 100.0, 1e-9);
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_NEAR(soil->GetParameterValue(ppEIncr), 250.0, 1e-9) << "E_inc follows G_inc on other changes";
}

TEST(LinearElasticStrategy, RecommendationByPoissonRatio) {
  struct Row {
    TDrainageSetting Drainage;
    double Nu;
    TDrainageSetting Expected;
  };
  // The limit of 0.49 is inclusive, and 0.4899 falls just below it. A drained set keeps its
  // setting whatever its ratio.
  const Row rows[] = {
      {dsNonPorous, 0.49, dsUndrainedC},
      {dsNonPorous, 0.4899, dsNonPorous},
      {dsDrained, 0.49, dsDrained},
  };
  for (const Row& row : rows) {
    QvxPtr<TMatSoil> soil = MakeElasticModelSet(1);
    soil->SetDrainage(row.Drainage);
    soil->SetParameterValue(ppNu, row.Nu);
    EXPECT_EQ(soil->GetRecommendedDrainageSetting(), row.Expected) << row.Nu;
  }
}

TEST(MohrCoulombStrategy, RecommendationByPoissonRatioAndFrictionAngle) {
  struct Row {
    double Nu, Phi;
    TDrainageSetting Expected;
  };
  // The Poisson's ratio is decided before the friction angle: the second row also has phi 0 but
  // gets Undrained C, not B.
  const Row rows[] = {{0.3, 0.0, dsUndrainedB}, {0.495, 0.0, dsUndrainedC}, {0.3, 30.0, dsDrained}};
  for (const Row& row : rows) {
    QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
    soil->SetParameterValue(ppNu, row.Nu);
    soil->SetParameterValue(ppPhi, row.Phi);
    EXPECT_EQ(soil->GetRecommendedDrainageSetting(), row.Expected) << row.Nu << " " << row.Phi;
  }
}

TEST(MohrCoulombStrategy, TensionCutOff) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  TIPBoolean* cutOff = Switch(*soil, ppTensionCutOff);
  ASSERT_TRUE(cutOff->GetValue());
  EXPECT_TRUE(soil->GetParameter(ppTension)->Editable_IgnoreVisibility());
  cutOff->SetValue(false);
  // 1e10 stands for a tensile strength without a cut-off. The field is locked along with it, so
  // the number can't be edited while the switch is off.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppTension), 1e10);
  EXPECT_FALSE(soil->GetParameter(ppTension)->Editable_IgnoreVisibility());
  // Read sets: the stored tension says whether the cut-off is on.
  for (const auto& [tension, on] : {std::pair{1e10, false}, std::pair{5e8, true}}) {
    // A new set for each row keeps the switch state of the previous row out of the result. Even
    // 5e8 counts as a real strength and leaves the cut-off on.
    QvxPtr<TMatSoil> read = MakeSoilSet(2);
    LoadSoilValues(*read, {{ppTension, tension}, {ppERef, 10000.0}});
    EXPECT_EQ(Switch(*read, ppTensionCutOff)->GetValue(), on) << tension;
    EXPECT_DOUBLE_EQ(read->GetParameterValue(ppTension), tension);
  }
}

TEST(MohrCoulombStrategy, QuestionOnAnUndrainedLookingPoissonRatio) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->SetParameterValue(ppNu, 0.49);
  const TValidationRecorder recorder = Validated(*soil);
  const auto* finding = recorder.Find(kUndrainedLooking);
  ASSERT_NE(finding, nullptr);
  // The limit goes through the same formatting function as the message, so the test does not
  // depend on how the number is written.
  EXPECT_EQ(finding->Text,
            std::string(kUndrainedLooking) + " A value < " + FormatMaterialValue(0.49) + " is recommended.");
  EXPECT_EQ(finding->Type, veWarning);
  EXPECT_EQ(finding->Parameter, ppNu);
  EXPECT_EQ(finding->Additional, "Do you want to change this value?");

  soil->SetParameterValue(ppNu, 0.4899);
  EXPECT_EQ(Validated(*soil).Find(kUndrainedLooking), nullptr);
  soil->SetParameterValue(ppNu, 0.49);
  // At friction angle 0 the question is not asked, even though nu is back at 0.49.
  soil->SetParameterValue(ppPhi, 0.0);
  EXPECT_EQ(Validated(*soil).Find(kUndrainedLooking), nullptr);
}

// A "no" to the question ends validation with a failure.
TEST(MohrCoulombStrategy, RefusedQuestionFailsValidation) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->SetParameterValue(ppNu, 0.49);
  TValidationRecorder recorder;
  recorder.WarningAnswer = false;
  EXPECT_FALSE(soil->Validate(recorder.Func()));
}

TEST(MohrCoulombStrategy, ZeroStiffnessAndDilatancy) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  // An empty event function is accepted: a set without findings passes with nobody listening.
  EXPECT_TRUE(soil->Validate(TValidateEventFunc()));
  soil->SetParameterValue(ppPsi, 31.0);
  soil->SetParameterValue(ppERef, 0.0);
  // Both findings are expected from one run, so zero stiffness does not end validation before the
  // dilatancy check. The 31 degrees lie above the friction angle of the prepared set.
  const TValidationRecorder recorder = Validated(*soil);
  ASSERT_NE(recorder.Find("Stiffness is zero!"), nullptr);
  EXPECT_EQ(recorder.Find("Stiffness is zero!")->Parameter, ppERef);
  ASSERT_NE(recorder.Find("Dilatancy angle is larger than friction angle!"), nullptr);
  EXPECT_EQ(recorder.Find("Dilatancy angle is larger than friction angle!")->Parameter, ppPsi);
}

TEST(MohrCoulombStrategy, DefaultSwitchResetsTheAdvancedValues) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->SetParameterValue(ppCIncr, 5.0);
  soil->SetParameterValue(ppTension, 20.0);
  TIPBoolean* defaults = Switch(*soil, ppSetToDefaultsAdvanced);
  // The two edits above have already taken the set off its defaults, so turning the switch on is a
  // real change and triggers the reset.
  ASSERT_FALSE(defaults->GetValue());
  defaults->SetValue(true);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppCIncr), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppTension), 0.0);
  EXPECT_TRUE(Switch(*soil, ppTensionCutOff)->GetValue());
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
  EXPECT_TRUE(defaults->GetReadOnly());
}

TEST(ElasticStrategies, DefaultK0ByFrictionAngle) {
  QvxPtr<TMatSoil> elastic = MakeElasticModelSet(1);
  // The linear elastic set is treated as if phi were 30, and 1 - sin(30) = 0.5. For the 40 degrees
  // below the result is about 0.357.
  EXPECT_NEAR(elastic->CalcDefaultK0(), 0.5, 1e-12) << "phi 0 counts as 30 degrees";
  QvxPtr<TMatSoil> mohrCoulomb = MakeElasticModelSet(2);
  mohrCoulomb->SetParameterValue(ppPhi, 40.0);
  EXPECT_NEAR(mohrCoulomb->CalcDefaultK0(), 1 - std::sin(40.0 * M_PI / 180), 1e-12);
}

}  // namespace soil_strategies_elastic_test
