// The NGI-ADP and UDCAM-S strategies and the NGI-ADP consistency check.
#include <gtest/gtest.h>

#include <string>

#include "core/NumberFormat.h"
#include "materials/classic/SoilStrategies.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_undrained_test {

// Expected as the text of the last finding when a zero stiffness ratio ends the checks.
constexpr const char* kDivisionByZero = "Division by zero validating input, change parameters!";

}  // namespace soil_undrained_test

using namespace soil_undrained_test;

// The reference strength and its increase exist twice, as ppSuARef with ppCRef and as ppDSu with
// ppCIncr, and an entry on either side must reach the other. On loading there is no latest entry,
// so ppCRef decides: 30 replaces the 99 given for ppSuARef.
TEST(NGIADP, StrengthsFollowTheGeneralStrengthParameters) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  EXPECT_EQ(soil->GetParameterValue(ppCRef), 50.0);
  soil->SetParameterValue(ppCRef, 40.0);
  EXPECT_EQ(soil->GetParameterValue(ppSuARef), 40.0);
  soil->SetParameterValue(ppDSu, 2.0);
  EXPECT_EQ(soil->GetParameterValue(ppCIncr), 2.0);
  // A read set takes s_u^A,ref from c_ref; reading changes no stiffness.
  const double gRef = soil->GetParameterValue(ppGRef);
  LoadSoilValues(*soil, {{ppCRef, 30.0}, {ppSuARef, 99.0}});
  EXPECT_EQ(soil->GetParameterValue(ppSuARef), 30.0);
  EXPECT_EQ(soil->GetParameterValue(ppGRef), gRef);
  // The stiffness follows the ratio and the reference strength when they are entered.
  soil->SetParameterValue(ppSuARef, 60.0);
  EXPECT_EQ(soil->GetParameterValue(ppCRef), 60.0);
  // An entered strength does move the stiffness, to 500 * 60 = 30000, unlike the loaded one. The
  // increase follows the same ratio further down: 400 * 2 = 800.
  EXPECT_EQ(soil->GetParameterValue(ppGRef), 500.0 * 60.0);
  soil->SetParameterValue(ppGurSu, 400.0);
  EXPECT_EQ(soil->GetParameterValue(ppGRef), 400.0 * 60.0);
  EXPECT_EQ(soil->GetParameterValue(ppGIncr), 400.0 * 2.0);
}

// ppSuP is filled in only while it is zero: for ppSuDSS = 0.7 it becomes 2 * 0.7 - 1 = 0.4. Once
// 0.3 has been entered, a change of ppSuDSS to 0.8 leaves it alone.
TEST(NGIADP, RelativeStrengthsAndFailureStrainsInStep) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  soil->SetParameterValue(ppSuDSS, 0.6);
  soil->SetParameterValue(ppSuP, 0.0);
  soil->SetParameterValue(ppSuDSS, 0.7);
  EXPECT_NEAR(soil->GetParameterValue(ppSuP), 0.4, 1e-15);
  soil->SetParameterValue(ppSuP, 0.3);
  soil->SetParameterValue(ppSuDSS, 0.8);
  EXPECT_EQ(soil->GetParameterValue(ppSuP), 0.3);
  soil->SetParameterValue(ppGammafA, 15.0);
  // The axial strain is two thirds of the shear strain, in either direction of entry: 15 gives 10,
  // and an axial 3 gives 4.5. The literal is written out in full because EXPECT_EQ allows no
  // rounding difference.
  EXPECT_EQ(soil->GetParameterValue(ppEps1fCTX), 15 * 0.6666666666666666);
  soil->SetParameterValue(ppEps1fETX, 3.0);
  EXPECT_EQ(soil->GetParameterValue(ppGammafP), 4.5);
  // When the shear strain is missing from the loaded values, it is rebuilt from the axial one: 2 *
  // 1.5 = 3.
  LoadSoilValues(*soil, {{ppEps1fCTX, 2.0}, {ppGammafA, 0.0}});
  EXPECT_EQ(soil->GetParameterValue(ppGammafA), 3.0);
}

TEST(NGIADP, ASetReadWithUndrainedBBecomesUndrainedC) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  // Suspending the updates lets Undrained (B) stay in the set, as it would after reading. The
  // correction to (C) comes with the initialising update, which must run after the suspension has
  // ended.
  soil->SetSuspendUpdatingParameters(true);
  soil->DrainageProp()->SetValue(dsUndrainedB);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);
  EXPECT_FALSE(soil->GetParameter(ppSuCTX)->GetEditable());
  EXPECT_EQ(soil->CalcDefaultK0(), 1e10);
}

TEST(NGIADP, ValidSetPassesTheChecks) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  // Starts as the opposite of the expected outcome, so the check cannot pass on an untouched
  // variable.
  bool result = false;
  TValidationRecorder recorder = ValidatedSoil(*soil, &result);
  EXPECT_TRUE(result);
}

TEST(NGIADPCheck, ZeroStiffnessRatioEndsTheChecksWithADivisionFinding) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  soil->SetParameterValue(ppGurSu, 0.0);
  bool result = true;
  TValidationRecorder recorder = ValidatedSoil(*soil, &result);
  EXPECT_FALSE(result);
  // At least two findings are needed, or front and back would be the same entry. The first names
  // the real cause and the last reports the division that ended the checks.
  ASSERT_GE(recorder.Findings.size(), 2u);
  EXPECT_EQ(recorder.Findings.front().Parameter, ppGurSu);
  EXPECT_EQ(recorder.Findings.front().Text,
            "Unloading shear stiffness is zero!\r\nEnter proper unloading shear stiffness parameter.");
  EXPECT_EQ(recorder.Findings.back().Text, kDivisionByZero);
  EXPECT_EQ(recorder.Findings.back().Parameter, ppGurSu);
  // Without a callback the same values give false, and nothing escapes.
  EXPECT_FALSE(soil->Validate(TValidateEventFunc()));
}

// A tau0 ratio 5e-10 below 1 already counts as reaching the limit, whereas the stiffness ratio may
// be exactly 2000.
TEST(NGIADPCheck, LimitsOfTau0AndOfTheStiffnessRatio) {
  const struct {
    TMatPropKind Kind;
    double Value;
    const char* Text;  // none: passes
  } cases[] = {
      {ppTau0, 0.9999999995, "Tau0/suA exceeds 1!\r\nEnter proper tau0/suA parameter."},
      {ppTau0, 1.0, "Tau0/suA exceeds 1!\r\nEnter proper tau0/suA parameter."},
      {ppGurSu, 2000.0, nullptr},
      {ppGurSu, 2000.5,
       "Gur/suA too high. Note that a ratio instead of a stiffness is required.\r\nEnter a Gur/suA <= 2000"},
      {ppNu, 0.499, nullptr},
  };
  for (const auto& c : cases) {
    QvxPtr<TMatSoil> soil = MakeNGIADPSet();
    soil->SetParameterValue(c.Kind, c.Value);
    TValidationRecorder recorder = ValidatedSoil(*soil);
    if (!c.Text) {
      // A passing row must have no finding at all on its parameter, whatever the text.
      EXPECT_EQ(recorder.On(c.Kind), nullptr) << c.Value;
      continue;
    }
    ASSERT_NE(recorder.Find(c.Text), nullptr) << c.Value;
    EXPECT_EQ(recorder.Find(c.Text)->Type, veError);
  }
  // tau0 at -s_P is too small.
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  // With ppSuP at 0 the lower limit -s_P is 0 as well, so a tau0 of 0 sits exactly on it and is
  // rejected.
  soil->SetParameterValue(ppSuP, 0.0);
  soil->SetParameterValue(ppTau0, 0.0);
  EXPECT_NE(ValidatedSoil(*soil).Find("Tau0/suA is too small!\r\nEnter proper tau0/suA parameter."), nullptr);
}

// The conflict in the strains is raised as a question with a recommended value. Validation does
// not apply the recommendation itself, so ppGammafDSS must be unchanged afterwards, and the result
// depends on the answer given.
TEST(NGIADPCheck, AnInconsistentSetIsAskedAboutItsFailureStrain) {
  QvxPtr<TMatSoil> soil = MakeNGIADPSet();
  soil->SetParameterValue(ppGammafDSS, 3.99);
  soil->SetParameterValue(ppEps1fETX, 8.0);
  const double before = soil->GetParameterValue(ppGammafDSS);
  bool result = false;
  TValidationRecorder recorder = ValidatedSoil(*soil, &result);
  EXPECT_EQ(soil->GetParameterValue(ppGammafDSS), before);
  ASSERT_EQ(recorder.Findings.size(), 1u);
  const auto& question = recorder.Findings[0];
  EXPECT_EQ(question.Type, veWarning);
  EXPECT_EQ(question.Additional, "Do you want to change this value?");
  EXPECT_TRUE(result);
  EXPECT_EQ(question.Parameter, ppGammafDSS);
  // The number is formatted with the library's own function, so the expected text follows its
  // number format.
  EXPECT_EQ(question.Text, "Change failure strains, recommended value for gammafDSS: " + FloatToTextDefault(5.365));
  // The recommended value passes.
  soil->SetParameterValue(ppGammafDSS, 5.365);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  // Puts the inconsistent strain back, as the refusal below needs the question to be asked again.
  soil->SetParameterValue(ppGammafDSS, before);
  // A false answer stops the validation and fails it.
  TValidationRecorder refused = ValidatedSoil(*soil, &result, false);
  EXPECT_FALSE(result);
  EXPECT_EQ(soil->GetParameterValue(ppGammafDSS), before);
}

TEST(UDCAMS, StrengthsDrainageAndChecks) {
  QvxPtr<TMatSoil> soil = MakeUDCAMSet();
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);
  EXPECT_EQ(soil->GetParameterValue(ppCRef), 50.0);
  EXPECT_EQ(soil->GetParameterValue(ppGRef), 500.0 * 50.0);
  EXPECT_FALSE(soil->GetParameter(ppSuCTX)->GetVisible());
  soil->SetParameterValue(ppGammaC, 3.0);
  // Two thirds of the shear strain, as in the NGI-ADP set: 3 gives 2.
  EXPECT_EQ(soil->GetParameterValue(ppEps1fCTX), 3.0 * 0.6666666666666666);
  // Undrained (B) is left on the next change.
  soil->SetSuspendUpdatingParameters(true);
  soil->DrainageProp()->SetValue(dsUndrainedB);
  soil->SetSuspendUpdatingParameters(false);
  // The unit weight has nothing to do with drainage, and that is the point: an update caused by
  // any such entry has to replace (B) by (C).
  soil->SetParameterValue(ppGammaUnsat, 17.5);
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);

  bool result = false;
  EXPECT_TRUE(ValidatedSoil(*soil, &result).Findings.empty());
  EXPECT_TRUE(result);
  // For nu neither row fails, since the value is capped before the check sees it. A tau0 ratio of
  // 1 is rejected, while 0.99 passes.
  const struct {
    TMatPropKind Kind;
    double Value;
    bool Fails;
  } cases[] = {{ppNu, 0.499, false}, {ppNu, 0.4991, false}, {ppTau0TauC, 1.0, true}, {ppTau0TauC, 0.99, false}};
  // nu's own limits keep it at 0.499 at most, so 0.4991 is stored as 0.499 and passes.
  for (const auto& c : cases) {
    QvxPtr<TMatSoil> set = MakeUDCAMSet();
    // Stored without an update cycle: the set itself keeps nu at 0.499 at most.
    set->SetSuspendUpdatingParameters(true);
    set->GetParameter(c.Kind)->Value()->SetPresentationValue(c.Value);
    set->SetSuspendUpdatingParameters(false);
    TValidationRecorder recorder = ValidatedSoil(*set);
    EXPECT_EQ(recorder.On(c.Kind) != nullptr, c.Fails) << c.Value;
    if (c.Kind == ppNu) {
      // Shows why the 0.4991 row passes: validation met the capped value, not the one written.
      EXPECT_EQ(set->GetParameterValue(ppNu), 0.499);
    }
  }
}
