// Validation of the soil set: the base checks, the shared Poisson's ratio and
// interface stiffness checks and the design-value monitor.
#include <gtest/gtest.h>

#include <string>

#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialsSoil.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_validation_test {

// Model 12: recommends undrained (A) whatever the set holds and runs the
// undrained update (for the constant-Kw checks).
class TRecommendingStandIn : public TTestSoilStrategy {
  QVX_METACLASS(TRecommendingStandIn, TTestSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "RecommendingStandIn"; }
  // Ties this strategy to model 12, so MakeValidSet(12) gets it while the default model 2 keeps
  // the plain one.
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(12); }
  // Does not look at the set, so a drained set of this model brings up the drainage hint each time
  // the hint is switched on.
  TDrainageSetting GetRecommendedDrainageSetting() override { return dsUndrainedA; }
  // Passes each change on to the shared undrained update, whatever kind it concerns.
  void UpdateParameters(TMatPropKind T) override { UpdateUndrainedBehaviour(*MatSoil(), T); }
};

class SoilValidationTest : public ::testing::Test {
protected:
  // Declared before `strategies`, so it is set up first and taken down last: members are built in
  // order of declaration and destroyed in reverse.
  ScopedSoilStrategyClasses standIns{&TRecommendingStandIn::StaticClassType()};
  // A named drained set of the plain stand-in with consistent unit weights.
  static QvxPtr<TMatSoil> MakeValidSet(int AModel = 2) {
    QvxPtr<TMatSoil> soil = MakeSoilSet(AModel);
    // The name and a wet weight above the dry one keep the base checks quiet, so that a finding
    // stems from what a test changes afterwards.
    soil->SetIdentification("Sand");
    soil->SetParameterValue(ppGammaUnsat, 17.0);
    soil->SetParameterValue(ppGammaSat, 20.0);
    return soil;
  }
  static void SetManualInterfaceStiffness(TMatSoil& ASoil) {
    ASoil
        .Property<TIPEnumerationTyped<TInterfaceStiffnessEnumerationValue>>(
            TQvxMaterial::PropertyName(ppInterfaceStiffness))
        ->SetValue(isevManual);
  }

  ScopedTestSoilStrategies strategies;
};

TEST_F(SoilValidationTest, WetWeightMayEqualButNotFallBelowDryWeight) {
  QvxPtr<TMatSoil> soil = MakeValidSet();
  TValidationRecorder recorder;
  // Equal weights are the limit that still passes.
  soil->SetParameterValue(ppGammaSat, 17.0);
  EXPECT_TRUE(soil->Validate(recorder.Func()));
  EXPECT_TRUE(recorder.Findings.empty());
  // A shortfall of 1e-9 is already an error, so the comparison allows no rounding margin of that
  // size.
  soil->SetParameterValue(ppGammaSat, 17.0 - 1e-9);
  EXPECT_FALSE(soil->Validate(recorder.Func()));
  // The recorder was not cleared; the count of one holds because the valid run before added
  // nothing.
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Type, veError);
  EXPECT_EQ(recorder.Findings[0].Parameter, ppGammaSat);
  EXPECT_EQ(recorder.Findings[0].Text,
            "Wet weight is smaller than dry weight!\r\nEnter total soil weight for wet weight and dry weight.");
  // Without a function every check runs and an error still fails.
  EXPECT_FALSE(soil->Validate(nullptr));
}

TEST_F(SoilValidationTest, DrainageHintComesFirstUnlessSwitchedOff) {
  QvxPtr<TMatSoil> soil = MakeValidSet(12);
  TValidationRecorder recorder;
  // A warning that the recorder lets pass does not fail the validation.
  EXPECT_TRUE(soil->Validate(recorder.Func()));
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Type, veWarning);
  EXPECT_EQ(recorder.Findings[0].Parameter, ppDrainage);
  EXPECT_EQ(recorder.Findings[0].Text,
            "The currently specified parameters indicate this may be a material with drainage type \"Undrained (A)\", "
            "but it is currently configured as \"Drained\".");
  EXPECT_EQ(recorder.Findings[0].Additional, "Do you want to modify the drainage type?");
  // Asked to change the drainage type: validation ends, failed.
  recorder.WarningAnswer = false;
  recorder.Findings.clear();
  // Far below the dry weight of 17, so it would be a second finding if validation went on after
  // the hint.
  soil->SetParameterValue(ppGammaSat, 1.0);
  EXPECT_FALSE(soil->Validate(recorder.Func()));
  EXPECT_EQ(recorder.Findings.size(), 1u);  // the weight error is not reported any more

  // With the hint off, the same set gets as far as the weight error. The recorder still answers
  // false to warnings, but the failure now comes from the error.
  ScopedToggles toggles;
  toggles.CreateToggleFile("MATERIALS_NO_DRAINAGETYPE_HINT");
  recorder.Findings.clear();
  EXPECT_FALSE(soil->Validate(recorder.Func()));
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Parameter, ppGammaSat);
}

TEST_F(SoilValidationTest, ConstantKwFindingsOnlyWhileTheBehaviourIsPublished) {
  ScopedToggles toggles;
  // Model 12 would otherwise put its drainage hint in front, and the findings below are checked by
  // position.
  toggles.CreateToggleFile("MATERIALS_NO_DRAINAGETYPE_HINT");
  QvxPtr<TMatSoil> soil = MakeValidSet(12);
  auto* behaviour =
      soil->Property<TIPEnumerationTyped<TUndrainedBehaviour>>(TQvxMaterial::PropertyName(ppUndrainedBehaviour));
  // The manual constant Kw is what makes Kw and the Biot coefficient subject to the checks.
  behaviour->SetValue(ubManualConstantKw);
  soil->SetParameterValue(ppKw, 0.0);  // a change to Kw itself keeps the 0
  // Updates are held back so that nothing reacts to the 0 and it reaches the validation unchanged.
  soil->SetSuspendUpdatingParameters(true);
  soil->GetParameter(ppBiotAlpha)->Value()->SetPresentationValue(0.0);  // as a file may hold it
  soil->SetSuspendUpdatingParameters(false);
  TValidationRecorder recorder;
  EXPECT_FALSE(soil->Validate(recorder.Func()));
  ASSERT_FALSE(recorder.Findings.empty());
  // Numbers in messages are written as the user reads them.
  const std::string zero = FormatMaterialValue(0.0), one = FormatMaterialValue(1.0);
  EXPECT_EQ(recorder.Findings[0].Text, "Kw is zero!\r\nA value > " + zero + " is recommended.");
  EXPECT_EQ(recorder.Findings[0].Parameter, ppKw);
  // The later checks still ran.
  ASSERT_EQ(recorder.Findings.size(), 2u);
  EXPECT_EQ(recorder.Findings[1].Text,
            "Biot coefficient is zero!\r\nA value " + zero + " < Biot coefficient <= " + one + " is recommended.");

  // With undrained (C) the behaviour is no longer published, and neither value is reported
  // although nothing has corrected them. The result of Validate is ignored, because just these two
  // findings matter here.
  soil->DrainageProp()->SetValue(dsUndrainedC);
  recorder.Findings.clear();
  soil->Validate(recorder.Func());
  EXPECT_FALSE(recorder.Has(ppKw));
  EXPECT_FALSE(recorder.Has(ppBiotAlpha));
}

TEST_F(SoilValidationTest, InterfaceStiffnessAndAStoppingFunction) {
  QvxPtr<TMatSoil> soil = MakeValidSet();
  // Chosen before the two values are entered, so that the zeros belong to the manual setting.
  SetManualInterfaceStiffness(*soil);
  soil->SetParameterValue(ppInterfaceKn, 0.0);
  soil->SetParameterValue(ppInterfaceKs, 0.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(soil->Validate(recorder.Func()));
  // The first error does not end the run: both zeros are reported, K_n before K_s.
  ASSERT_EQ(recorder.Findings.size(), 2u);
  EXPECT_EQ(recorder.Findings[0].Parameter, ppInterfaceKn);
  EXPECT_EQ(recorder.Findings[1].Parameter, ppInterfaceKs);
  EXPECT_EQ(recorder.Findings[0].Text, "Zero interface stiffness!\r\nPlease correct.");

  // A function that stops at the first warning hears of nothing after it.
  QvxPtr<TMatSoil> hinted = MakeValidSet(12);
  SetManualInterfaceStiffness(*hinted);
  hinted->SetParameterValue(ppInterfaceKn, 0.0);
  recorder.Findings.clear();
  recorder.WarningAnswer = false;
  EXPECT_FALSE(hinted->Validate(recorder.Func()));
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Parameter, ppDrainage);
}

TEST_F(SoilValidationTest, PoissonRatioQuestionsFollowTheDrainageType) {
  // The cases lie on and just beyond each limit. Drained and undrained (B) accept up to 0.4, so
  // 0.4 passes and 0.41 is asked about. Undrained (C) wants at least 0.49, so 0.49 passes and 0.48
  // is asked about. A non-porous set is not asked at 0.49, far above the drained limit.
  const struct {
    TDrainageSetting Drainage;
    double Nu;
    bool Asked;
  } cases[] = {
      {dsDrained, 0.4, false},     {dsDrained, 0.41, true},    {dsUndrainedB, 0.45, true},
      {dsUndrainedC, 0.49, false}, {dsUndrainedC, 0.48, true}, {dsNonPorous, 0.49, false},
  };
  for (const auto& c : cases) {
    QvxPtr<TMatSoil> soil = MakeValidSet();
    soil->DrainageProp()->SetValue(c.Drainage);
    soil->SetParameterValue(ppNu, c.Nu);
    TValidationRecorder recorder;
    bool go = true, result = true;
    // Called directly and not through Validate, so no other check adds a finding and the first one
    // is the question on ppNu. `go` and `result` start as true, as at the beginning of a
    // validation.
    TMatSoilStrategy::ValidatePoissonRatioForDrainage(*soil, recorder.Func(), go, ppNu, result);
    EXPECT_EQ(recorder.Has(ppNu), c.Asked) << static_cast<int>(c.Drainage) << " " << c.Nu;
    if (c.Asked) {
      EXPECT_EQ(recorder.Findings[0].Additional, "Do you want to change this value?");
      // The message must name the limit that was crossed, with the sign for "at least" under
      // undrained (C) and for "at most" under the other types.
      const std::string bound =
          c.Drainage == dsUndrainedC ? "\u2265 " + FormatMaterialValue(0.49) : "\u2264 " + FormatMaterialValue(0.4);
      EXPECT_NE(recorder.Findings[0].Text.find(bound), std::string::npos) << recorder.Findings[0].Text;
    }
  }
}

TEST(SoilDesignValuesMonitor, ErrorBoxOrOkCancelWarning) {
  ScopedPrompts prompts;
  // An error shows its box and gives false, whatever button closes it.
  EXPECT_FALSE(CheckDesignValuesMonitor(veError, "Bad", ppNu, kNoIndexer, ""));
  // Cancel (the default button, so also without a user) lets the check go on.
  EXPECT_TRUE(CheckDesignValuesMonitor(veWarning, "High", ppNu, kNoIndexer, "Do you want to change this value?"));
  // OK means that the user wants to change the value, so the check gives false and the validation
  // stops.
  prompts.Service().QueueAnswer(IDOK);
  EXPECT_FALSE(CheckDesignValuesMonitor(veWarning, "High", ppNu, kNoIndexer, ""));
  const auto requests = prompts.Service().Requests();
  // Each of the three calls showed one box, in the order of the calls.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Caption, "Error");
  // The question follows the message after a blank line. Without a question, as in the third
  // request, the message stands alone with no line breaks after it.
  EXPECT_EQ(requests[1].Text, "High\r\n\r\nDo you want to change this value?");
  EXPECT_EQ(requests[1].Caption, "Warning");
  EXPECT_EQ(requests[2].Text, "High");
}

}  // namespace soil_validation_test
