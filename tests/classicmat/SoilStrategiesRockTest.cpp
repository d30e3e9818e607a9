// The jointed rock and Hoek-Brown strategies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/NumberFormat.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/ScopedLogger.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_rock_test {

// The same kind is stored several times in a set and told apart by an ID that starts at 1. For
// strength values the ID is the plane; for stiffness values such as ppERef and ppGRef it is the
// direction.
TMatParameter* Plane(TMatSoil& ASoil, TMatPropKind AKind, int APlane) {
  return ASoil.GetParameterWithID(AKind, APlane);
}

// The cut-off switches are not told apart by an ID: a plane's switch has a kind of its own, which
// TensionCutOffKind supplies.
TIPBoolean* CutOff(TMatSoil& ASoil, int APlane) {
  return dynamic_cast<TIPBoolean*>(ASoil.GetIntrinsicPropertyByName(
      TQvxMaterial::PropertyName(TMatSoilJointedRockStrategy::TensionCutOffKind(APlane))));
}

// The number of planes exists twice: as this choice and as the numeric parameter ppNumberOfPlanes.
// The tests below check how the two follow each other.
TIPEnumerationTyped<TNumberOfPlanes>* Planes(TMatSoil& ASoil) {
  return dynamic_cast<TIPEnumerationTyped<TNumberOfPlanes>*>(
      ASoil.GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(ppNumberOfPlanesIndex)));
}

// Sets the project's dimension while the scope lasts.
struct ScopedDimension {
  // The dimension belongs to the material client and is shared by the whole test program. The old
  // value is saved before the new one is set, and the destructor puts it back even when an ASSERT
  // leaves the test early.
  explicit ScopedDimension(bool AIs3D) : FSaved(MaterialClient()->Is3D()) { MaterialClient()->SetIs3D(AIs3D); }
  ~ScopedDimension() { MaterialClient()->SetIs3D(FSaved); }
  bool FSaved;
};

}  // namespace soil_rock_test

using namespace soil_rock_test;

TEST(JointedRock, PlanesBeyondTheCountAreHiddenAndAlpha2OnlyIn3D) {
  for (const bool is3D : {false, true}) {
    // The dimension is set before the set is made, so the set sees it from the start, and it
    // outlasts the set because locals are destroyed in reverse order.
    ScopedDimension dimension(is3D);
    QvxPtr<TMatSoil> soil = MakeJointedRockSet();
    // Changing the choice writes the numeric count too, and the visibility of the planes follows
    // from it.
    Planes(*soil)->SetValue(ipnp2);
    EXPECT_EQ(soil->GetParameterValue(ppNumberOfPlanes), 2.0);
    for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppAlpha, ppTension}) {
      EXPECT_TRUE(Plane(*soil, kind, 2)->GetVisible()) << static_cast<int>(kind);
      EXPECT_FALSE(Plane(*soil, kind, 3)->GetVisible()) << static_cast<int>(kind);
    }
    EXPECT_TRUE(CutOff(*soil, 2)->IsPublished());
    EXPECT_FALSE(CutOff(*soil, 3)->IsPublished());
    for (int plane : {1, 2}) {
      EXPECT_EQ(Plane(*soil, ppAlpha2, plane)->GetVisible(), is3D) << plane;
      EXPECT_EQ(Plane(*soil, ppAlpha2, plane)->GetEditable(), is3D) << plane;
      // The angle is 90 in 2D as well, where it can't be seen or edited, so the hidden value is
      // still a defined one.
      EXPECT_EQ(Plane(*soil, ppAlpha2, plane)->Value()->GetPresentationValue(), 90.0);
    }
    EXPECT_FALSE(Plane(*soil, ppAlpha2, 3)->GetVisible());
  }
}

TEST(JointedRock, AStoredPlaneCountIsRoundedIntoTheChoice) {
  QvxPtr<TMatSoil> soil = MakeJointedRockSet();
  LoadSoilValues(*soil, {{ppNumberOfPlanes, 2.6}});
  EXPECT_EQ(Planes(*soil)->GetValue(), ipnp3);
  // Reading leaves the stored 2.6 as it is and rounds just the choice. A set that is loaded and
  // not changed therefore keeps its number.
  EXPECT_EQ(soil->GetParameterValue(ppNumberOfPlanes), 2.6);
  // The count follows the choice on the next change of another parameter.
  soil->SetParameterValue(ppGammaUnsat, 26.0);
  EXPECT_EQ(soil->GetParameterValue(ppNumberOfPlanes), 3.0);
  // A damaged count outside the choice takes the nearest one the choice offers.
  LoadSoilValues(*soil, {{ppNumberOfPlanes, 7.0}});
  // The choice runs from 1 to 3 planes, so 7 ends at the upper bound and -4, below, at the lower
  // one.
  EXPECT_EQ(Planes(*soil)->GetValue(), ipnp3);
  LoadSoilValues(*soil, {{ppNumberOfPlanes, -4.0}});
  EXPECT_EQ(Planes(*soil)->GetValue(), ipnp1);
}

TEST(JointedRock, TheCutOffSwitchSetsTheTensileStrength) {
  QvxPtr<TMatSoil> soil = MakeJointedRockSet();
  TMatParameter* tension = Plane(*soil, ppTension, 1);
  // An entered strength is needed first, to show that switching off and on does not bring it back:
  // 50 becomes 1e10 and then 0.
  tension->Value()->SetPresentationValue(50.0);
  CutOff(*soil, 1)->SetValue(false);
  EXPECT_EQ(tension->Value()->GetValueInStandardUnits(), 1e10);
  EXPECT_FALSE(tension->GetEditable());
  CutOff(*soil, 1)->SetValue(true);
  EXPECT_EQ(tension->Value()->GetValueInStandardUnits(), 0.0);
  EXPECT_TRUE(tension->GetEditable());
  // A read set's cut-off follows its stored tension.
  LoadSoilValues(*soil, {});
  // The empty list changes no value but still runs the update of a read set. The stored tension is
  // 0 at this point, so the cut-off comes out on.
  EXPECT_TRUE(CutOff(*soil, 1)->GetValue());
  // 2e9 is less than the 1e10 that the switch writes, yet it already reads as no cut-off. The test
  // is against a limit, not for an exact match.
  tension->Value()->SetValueInStandardUnits(2e9);
  LoadSoilValues(*soil, {});
  EXPECT_FALSE(CutOff(*soil, 1)->GetValue());
}

TEST(JointedRock, StiffnessOfTheFirstDirection) {
  QvxPtr<TMatSoil> soil = MakeJointedRockSet();
  // G_1 = E_1 / (2 x (1 + nu_1)) with E_1 20000 and nu_1 0.2, about 8333.3.
  EXPECT_NEAR(Plane(*soil, ppGRef, 1)->Value()->GetPresentationValue(), 20000.0 / 2.4, 1e-9);
  // A read set takes E_1 from G_1.
  soil->SetSuspendUpdatingParameters(true);
  Plane(*soil, ppGRef, 1)->Value()->SetPresentationValue(5000.0);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  EXPECT_NEAR(Plane(*soil, ppERef, 1)->Value()->GetPresentationValue(), 12000.0, 1e-9);
}

TEST(JointedRock, ValidationOfStiffnessAndPlanes) {
  bool result = true;
  QvxPtr<TMatSoil> soil = MakeJointedRockSet();
  EXPECT_TRUE(ValidatedSoil(*soil, &result).Findings.empty());
  EXPECT_TRUE(result);

  // The limit of nu_2 with E_2 10, E_1 20 and nu_1 0.2 is sqrt(0.2).
  soil->SetParameterWithIdValue(ppERef, 1, 20.0);
  soil->SetParameterWithIdValue(ppERef, 2, 10.0);
  soil->SetParameterWithIdValue(ppNu, 2, 0.44);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  soil->SetParameterWithIdValue(ppNu, 2, 0.45);
  TValidationRecorder limit = ValidatedSoil(*soil, &result);
  ASSERT_EQ(limit.Findings.size(), 1u);
  // The limit in the user's number format, four significant digits (0.4472).
  EXPECT_EQ(limit.Findings[0].Text, "nu2 must be < " + FloatToTextDefault(0.4472) + "\r\nEnter proper value for nu2.");
  EXPECT_EQ(limit.Findings[0].Parameter, ppNu);
  // ppNu exists for both directions, so the kind alone does not say which field is meant; the
  // indexer adds that.
  EXPECT_EQ(limit.Findings[0].Indexer, 2);
  EXPECT_FALSE(result);

  // Without E_1 there is no limit to check; the stiffness findings name their index.
  soil->SetParameterWithIdValue(ppERef, 1, 0.0);
  soil->SetParameterWithIdValue(ppG, 2, 0.0);
  TValidationRecorder zero = ValidatedSoil(*soil);
  ASSERT_EQ(zero.Findings.size(), 2u);
  EXPECT_EQ(zero.Findings[0].Parameter, ppG);
  EXPECT_EQ(zero.Findings[0].Indexer, 2);
  EXPECT_EQ(zero.Findings[1].Parameter, ppERef);
  EXPECT_EQ(zero.Findings[1].Indexer, 1);
  EXPECT_EQ(zero.Find("nu2"), nullptr);
}

TEST(JointedRock, ASecondPlaneWithoutStrengthIsReported) {
  QvxPtr<TMatSoil> soil = MakeJointedRockSet();
  // In the prepared set plane 2 has no friction angle, which goes unreported until the plane comes
  // into use.
  Planes(*soil)->SetValue(ipnp2);
  TValidationRecorder recorder = ValidatedSoil(*soil);
  ASSERT_EQ(recorder.Findings.size(), 1u);
  EXPECT_EQ(recorder.Findings[0].Text, "Friction angle of plane 2 is zero!\r\nEnter effective friction angle.");
  EXPECT_EQ(recorder.Findings[0].Parameter, ppPhi);
  EXPECT_EQ(recorder.Findings[0].Indexer, 2);
  // A dilatancy above the friction of its plane.
  soil->SetParameterWithIdValue(ppPhi, 2, 20.0);
  soil->SetParameterWithIdValue(ppPsi, 2, 25.0);
  TValidationRecorder dilatancy = ValidatedSoil(*soil);
  ASSERT_EQ(dilatancy.Findings.size(), 1u);
  EXPECT_EQ(dilatancy.Findings[0].Text,
            "Dilatancy angle is larger than friction angle in plane 2!\r\nEnter proper dilatancy/friction angle.");
}

TEST(HoekBrown, ConstantsFromTheStrengthIndex) {
  QvxPtr<TMatSoil> soil = MakeHoekBrownSet();
  // At GSI 100 and D 0 the exponents vanish, so m_b equals m_i = 10, s is 1 and a is exactly 0.5.
  // The strengths follow from 25000: compressive -25000 x 1^0.5, tensile 1 x 25000 / 10 = 2500.
  // Compression is negative.
  soil->SetParameterValue(ppGSI, 100.0);
  soil->SetParameterValue(ppDisturbance, 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppMb), 10.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHBs), 1.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHBa), 0.5);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSigc), -25000.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSigt), 2500.0);
  // GSI 50: m_b = m_i exp(-50/28), s = exp(-50/9), a = 1/2 + (exp(-10/3) - exp(-20/3))/6.
  soil->SetParameterValue(ppGSI, 50.0);
  EXPECT_NEAR(soil->GetParameterValue(ppMb), 10 * std::exp(-50.0 / 28), 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppHBs), std::exp(-50.0 / 9), 1e-15);
  EXPECT_NEAR(soil->GetParameterValue(ppHBa), 0.5 + (std::exp(-10.0 / 3) - std::exp(-20.0 / 3)) / 6, 1e-15);
  // The fixed values are read-only; G follows E.
  EXPECT_FALSE(soil->GetParameter(ppPref)->GetEditable());
  EXPECT_EQ(soil->GetParameterValue(ppPref), 100.0);
  // G = E / (2 x (1 + nu)), here with E 50000 and nu 0.25.
  EXPECT_NEAR(soil->GetParameterValue(ppGRef), 50000.0 / 2.5, 1e-9);
}

// What the strategy fixes, hides and derives on a new set: the fixed kernel
// values read-only, E_i and MR hidden but editable, the derived constants shown
// read-only; with a disturbance D the constants follow the strength index and D.
TEST(HoekBrown, FixedHiddenAndDerivedParametersOfANewSet) {
  QvxPtr<TMatSoil> soil = MakeHoekBrownSet();
  const struct {
    TMatPropKind Kind;
    double Value;
  } fixed[] = {{ppPower, 0.0}, {ppPref, 100.0}, {ppGIni, 0.0}, {ppSigCc, 0.0},
               {ppFS, 1.0},    {ppXMod, 1.0},   {ppIPot, 1.0}};
  for (const auto& f : fixed) {
    SCOPED_TRACE(static_cast<int>(f.Kind));
    EXPECT_EQ(soil->GetParameterValue(f.Kind), f.Value);
    // The check ignores visibility so that it sees the edit flag itself; a hidden parameter would
    // otherwise be hard to tell from a locked one.
    EXPECT_FALSE(soil->GetParameter(f.Kind)->Editable_IgnoreVisibility());
  }
  for (const TMatPropKind kind : {ppHBEi, ppMR}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_FALSE(soil->GetParameter(kind)->GetVisible());
    EXPECT_TRUE(soil->GetParameter(kind)->Editable_IgnoreVisibility());
  }
  for (const TMatPropKind kind : {ppMb, ppHBs, ppHBa, ppSigt, ppSigc}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_TRUE(soil->GetParameter(kind)->GetVisible());
    EXPECT_FALSE(soil->GetParameter(kind)->Editable_IgnoreVisibility());
  }

  // GSI 40, D 0.5: m_b = m_i exp(-60/21), s = exp(-60/7.5), a = 1/2 + (exp(-8/3) - exp(-20/3))/6.
  soil->SetParameterValue(ppGSI, 40.0);
  soil->SetParameterValue(ppDisturbance, 0.5);
  // The divisors shrink with the disturbance: 28 - 14 x 0.5 = 21 and 9 - 3 x 0.5 = 7.5. The -60 is
  // GSI - 100.
  const double mb = 10 * std::exp(-60.0 / 21), s = std::exp(-60.0 / 7.5);
  const double a = 0.5 + (std::exp(-8.0 / 3) - std::exp(-20.0 / 3)) / 6;
  EXPECT_NEAR(soil->GetParameterValue(ppMb), mb, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppHBs), s, 1e-15);
  EXPECT_NEAR(soil->GetParameterValue(ppHBa), a, 1e-15);
  // In numbers: m_b is about 0.574 and s about 3.35e-4, so the tensile strength is about 14.6, far
  // below the 2500 of intact rock.
  EXPECT_NEAR(soil->GetParameterValue(ppSigt), s * 25000.0 / mb, 1e-9);
  EXPECT_NEAR(soil->GetParameterValue(ppSigc), -25000.0 * std::pow(s, a), 1e-9);
  // m_b of 0 leaves the tensile strength as it was; the others follow.
  const double sigt = soil->GetParameterValue(ppSigt);
  soil->SetParameterValue(ppMi, 0.0);
  EXPECT_EQ(soil->GetParameterValue(ppMb), 0.0);
  EXPECT_EQ(soil->GetParameterValue(ppSigt), sigt);
  EXPECT_NEAR(soil->GetParameterValue(ppSigc), -25000.0 * std::pow(s, a), 1e-9);
}

TEST(HoekBrown, DilatancyLimits) {
  QvxPtr<TMatSoil> soil = MakeHoekBrownSet();
  // 89.99 is the highest angle that passes and 89.991 is already reported, which keeps the angle
  // clear of 90 degrees, where the tangent has no finite value.
  soil->SetParameterValue(ppPsiMax, 89.99);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  soil->SetParameterValue(ppPsiMax, 89.991);
  TValidationRecorder above = ValidatedSoil(*soil);
  ASSERT_EQ(above.Findings.size(), 1u);
  EXPECT_EQ(above.Findings[0].Text,
            "Maximum dilatancy angle should be less than 90 degrees!\r\nEnter proper maximum dilatancy angle.");
  EXPECT_EQ(above.Findings[0].Parameter, ppPsiMax);

  // With sigma_psi the dilatancy must stay below the local friction angle.
  soil->SetParameterValue(ppPsiMax, 60.0);
  // The comparison with the local friction angle comes into play with a non-zero sigma_psi. The 60
  // degrees are well below the first limit, so a finding here can't come from that one.
  soil->SetParameterValue(ppSigPsi, 1000.0);
  TValidationRecorder limit = ValidatedSoil(*soil);
  ASSERT_EQ(limit.Findings.size(), 1u);
  // rfind with position 0 tests for a prefix. The suggested angle at the end of the message is
  // left out here and checked through the strategy below.
  EXPECT_EQ(limit.Findings[0].Text.rfind("Dilatancy angle should be less than the local equivalent Mohr-Coulomb "
                                         "friction angle.\r\nTry maximum dilatancy angle < ",
                                         0),
            0u);
  double suggested = 0.0;
  auto* strategy = dynamic_cast<TMatSoilHoekBrownStrategy*>(soil->Strategy());
  // The call returns whether the limit holds and hands the suggested angle back through its
  // argument.
  EXPECT_FALSE(strategy->DilatancyLimitPasses(suggested));
  EXPECT_LT(suggested, 60.0);
  // The angle must be below the suggestion and not equal to it, so the test steps one per cent
  // under it.
  soil->SetParameterValue(ppPsiMax, suggested * 0.99);
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
}

TEST(HoekBrown, ASetReadWithUndrainedADrainageTakesDrained) {
  // The logger is in place before the set exists, so the line count below covers the making of the
  // set too.
  ScopedLogger logger;
  QvxPtr<TMatSoil> soil = MakeHoekBrownSet();
  soil->SetIdentification("Granite");
  soil->SetSuspendUpdatingParameters(true);
  // Written while updates are suspended, the drainage type stays as it is until the ppInitialize
  // update, as with a set that was read. That update replaces it by drained and logs one line with
  // the name of the set and the type it had.
  soil->DrainageProp()->SetValue(dsUndrainedA);
  soil->SetSuspendUpdatingParameters(false);
  EXPECT_NO_THROW(soil->UpdateParameters(ppInitialize));
  EXPECT_EQ(soil->Drainage(), dsDrained);
  const auto lines = logger.Logger().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Granite\""), std::string::npos);
  EXPECT_NE(lines[0].find("Undrained (A)"), std::string::npos);
  // The caption of E follows the drainage type.
  EXPECT_TRUE(ValidatedSoil(*soil).Findings.empty());
  // Non-porous is a type this strategy accepts, so it stays and no second line is logged.
  soil->SetDrainage(dsNonPorous);
  EXPECT_EQ(soil->Drainage(), dsNonPorous);
  EXPECT_EQ(logger.Logger().Lines().size(), 1u);
}
