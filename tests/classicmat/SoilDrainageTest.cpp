// Drainage captions and the undrained behaviour of the soil set, through a
// stand-in model that runs the undrained update from its own update step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_drainage_test {

// Model 11: a Mohr-Coulomb-like stand-in with E_oed and c_v,ref.
class TUndrainedStandIn : public TTestSoilStrategy {
  QVX_METACLASS(TUndrainedStandIn, TTestSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "UndrainedStandIn"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(11); }
  // Replaces the update step with the undrained update alone, so no other model rule can alter the
  // values that the tests compare. The changed kind is passed on, since the outcome depends on
  // which parameter was edited.
  void UpdateParameters(TMatPropKind T) override { UpdateUndrainedBehaviour(*MatSoil(), T); }

protected:
  void CreateParameters() override {
    // The inherited parameters come first, and the two added here take the array positions
    // directly after the reference stiffness.
    inherited::CreateParameters();
    AddParameter(ppEOed, kTestStrategyERefIndex + 1);
    AddParameter(ppCVRef, kTestStrategyERefIndex + 2);
  }
};

// Model 10 (Hoek-Brown): a model without the stiffness-dependent option.
class TRockStandIn : public TUndrainedStandIn {
  QVX_METACLASS(TRockStandIn, TUndrainedStandIn)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "RockStandIn"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(10); }
  // Makes the caption of ppNu use the unloading-reloading form, which the caption test reads from
  // this model.
  static bool UsesUnloadingReloadingPoissonRatio(const TMatSoilStrategyClass&) { return true; }
};

class SoilDrainageTest : public ::testing::Test {
protected:
  ScopedSoilStrategyClasses standIns{&TUndrainedStandIn::StaticClassType(), &TRockStandIn::StaticClassType()};
  static TUndrainedBehaviour Behaviour(TMatSoil& ASoil) { return Property(ASoil)->GetValue(); }
  static TIPEnumerationTyped<TUndrainedBehaviour>* Property(TMatSoil& ASoil) {
    return ASoil.Property<TIPEnumerationTyped<TUndrainedBehaviour>>(TQvxMaterial::PropertyName(ppUndrainedBehaviour));
  }
  static std::string Caption(TMatSoil& ASoil, TMatPropKind AKind) {
    // A missing property gives a readable placeholder, so a failed comparison names the problem
    // and no null pointer is followed. The Visible and Editable helpers have no such guard and
    // need a kind that the set really has.
    TQvxIntrinsicProperty* property = ASoil.GetIntrinsicPropertyByEnum(AKind);
    return property ? property->GetCaption() : "(none)";
  }
  static bool Visible(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->GetVisible(); }
  static bool Editable(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->GetEditable(); }
  // A drained set with G = 10000 and nu = 0.3.
  static QvxPtr<TMatSoil> MakeSet(int AModel = 11) {
    QvxPtr<TMatSoil> soil = MakeSoilSet(AModel);
    // The three values fit together: E = 2G(1 + nu) = 2 * 10000 * 1.3 = 26000. The expected
    // results below use either G or E and rely on this match.
    soil->SetParameterValue(ppGRef, 10000.0);
    soil->SetParameterValue(ppERef, 26000.0);
    soil->SetParameterValue(ppNu, 0.3);
    return soil;
  }

  // Members are constructed in the order of declaration, so this one comes after standIns and is
  // destroyed before it.
  ScopedTestSoilStrategies strategies;
};

TEST_F(SoilDrainageTest, DrainedStandardBehaviourGivesSkemptonsB) {
  QvxPtr<TMatSoil> soil = MakeSet();
  EXPECT_EQ(Behaviour(*soil), ubStandard);
  EXPECT_EQ(soil->GetParameterValue(ppNuU), 0.495);
  // B = 3(nu_u - nu) / ((1 + nu_u)(1 - 2nu)) = 0.585 / 0.598 = 0.9783. The next expectation gives
  // the rounded figure as a check on the formula itself.
  EXPECT_NEAR(soil->GetParameterValue(ppSkemptonB), 3 * (0.495 - 0.3) / (1.495 * 0.4), 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppSkemptonB), 0.9783, 1e-4);
  // Kw,ref/n: the undrained bulk modulus minus the drained one.
  EXPECT_NEAR(soil->GetParameterValue(ppKwRefN), 2e4 * 1.495 / (3 * 0.01) - 2e4 * 1.3 / 1.2, 1e-6);
  EXPECT_TRUE(Visible(*soil, ppSkemptonB));
  EXPECT_FALSE(Editable(*soil, ppSkemptonB));
  EXPECT_FALSE(Visible(*soil, ppKw));
  EXPECT_TRUE(Property(*soil)->IsPublished());
}

TEST_F(SoilDrainageTest, APositiveKwMakesTheBehaviourConstantKw) {
  QvxPtr<TMatSoil> soil = MakeSet();
  soil->SetSuspendUpdatingParameters(true);
  // Kw as a file gives it (any update in the standard behaviour clears it).
  soil->GetParameter(ppKw)->Value()->SetPresentationValue(2e4);
  soil->GetParameter(ppEinit)->Value()->SetPresentationValue(0.5);
  soil->SetSuspendUpdatingParameters(false);
  // Kw and the void ratio were written straight to their value holders while updating was
  // suspended. Changing nu is what starts the update that finds Kw above zero and switches the
  // behaviour.
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_EQ(Behaviour(*soil), ubManualConstantKw);
  EXPECT_TRUE(Visible(*soil, ppKw) && Editable(*soil, ppKw));
  EXPECT_TRUE(Visible(*soil, ppBiotAlpha) && Editable(*soil, ppBiotAlpha));
  // With Kw = 20000, the porosity is 0.5 / 1.5 = 1/3 and Kw/n is 60000. The drained bulk modulus
  // is 26000 / 1.5 = 17333, which gives B = 60000 / 77333 = 0.776 and an undrained Poisson's ratio
  // of about 0.436.
  const double n = 0.5 / 1.5, kDrained = 26000 / (3 * 0.5), kw = soil->GetParameterValue(ppKw);
  EXPECT_NEAR(soil->GetParameterValue(ppKwRefN), kw / n, 1e-6);
  const double b = (1 / kDrained) / (1 / kDrained + n / kw);
  EXPECT_NEAR(soil->GetParameterValue(ppSkemptonB), b, 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppNuU), (0.75 + b * 0.5) / (3 - b * 0.5), 1e-12);
  // A Biot coefficient other than 1 with Kw 0 does not re-derive the behaviour.
  soil->SetParameterValue(ppKw, 0.0);
  EXPECT_EQ(soil->GetParameterValue(ppKw), 0.0);  // the change was to Kw itself
  soil->SetParameterValue(ppBiotAlpha, 0.9);
  EXPECT_EQ(Behaviour(*soil), ubManualConstantKw);
  EXPECT_GT(soil->GetParameterValue(ppKw), 0.0);  // an empty Kw takes the default again
}

// The ratio wins over B. The given B of 0.9 does not fit nu_u = 0.45, so the update replaces it by
// 0.45 / 0.58 = 0.776, and computing the ratio back from that B gives 0.45 again.
TEST_F(SoilDrainageTest, AGivenUndrainedPoissonRatioMakesBManual) {
  QvxPtr<TMatSoil> soil = MakeSet();
  soil->SetSuspendUpdatingParameters(true);
  soil->GetParameter(ppNuU)->Value()->SetPresentationValue(0.45);
  soil->GetParameter(ppSkemptonB)->Value()->SetPresentationValue(0.9);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(Behaviour(*soil), ubManualStiffnessDependentKw);
  EXPECT_TRUE(Editable(*soil, ppSkemptonB));
  const double b = soil->GetParameterValue(ppSkemptonB);
  EXPECT_NEAR(b, 3 * (0.45 - 0.3) / (1.45 * 0.4), 1e-12);
  EXPECT_NEAR(soil->GetParameterValue(ppNuU), (0.9 + b * 0.4) / (3 - b * 0.4), 1e-12);
}

TEST_F(SoilDrainageTest, UndrainedBAndCUseTotalStrengthAndUndrainedC) {
  QvxPtr<TMatSoil> soil = MakeSet();
  soil->SetParameterValue(ppPhi, 30.0);
  soil->DrainageProp()->SetValue(dsUndrainedB);
  EXPECT_EQ(soil->GetParameterValue(ppPhi), 0.0);
  EXPECT_FALSE(Editable(*soil, ppPhi));
  EXPECT_FALSE(Editable(*soil, ppPsi));
  // Leaving undrained B unlocks the friction angle but does not bring back the 30 degrees:
  // switching to undrained B overwrote it with zero, and the earlier value is not kept.
  soil->DrainageProp()->SetValue(dsUndrainedA);
  EXPECT_TRUE(Editable(*soil, ppPhi));
  EXPECT_EQ(soil->GetParameterValue(ppPhi), 0.0);

  soil->DrainageProp()->SetValue(dsUndrainedC);
  EXPECT_EQ(soil->GetParameterValue(ppNuU), 0.495);
  EXPECT_EQ(soil->GetParameterValue(ppNu), 0.495);
  for (TMatPropKind kind : {ppSkemptonB, ppNuU, ppBiotAlpha, ppKw})
    EXPECT_FALSE(Visible(*soil, kind)) << static_cast<int>(kind);
  EXPECT_FALSE(Property(*soil)->IsPublished());
  EXPECT_EQ(Caption(*soil, ppNu), "\u03bd_u# (nu)");
  // The undrained Poisson's ratio is the one the user edits.
  soil->SetParameterValue(ppNu, 0.49);
  EXPECT_EQ(soil->GetParameterValue(ppNuU), 0.49);
}

TEST_F(SoilDrainageTest, ConsolidationCoefficientOfUndrainedSets) {
  QvxPtr<TMatSoil> soil = MakeSet();
  soil->DrainageProp()->SetValue(dsUndrainedA);
  soil->SetParameterValue(ppPermVertical, 0.01);
  soil->SetParameterValue(ppEOed, 1000.0);
  EXPECT_NEAR(soil->GetParameterValue(ppCVRef), 1.0, 1e-12);
  EXPECT_TRUE(Visible(*soil, ppCVRef));
  EXPECT_FALSE(Editable(*soil, ppCVRef));
  soil->DrainageProp()->SetValue(dsDrained);
  EXPECT_EQ(soil->GetParameterValue(ppCVRef), 0.0);
  EXPECT_FALSE(Visible(*soil, ppCVRef));
}

TEST_F(SoilDrainageTest, AModelWithoutBOffersNoStiffnessDependentKw) {
  QvxPtr<TMatSoil> soil = MakeSet(10);
  EXPECT_TRUE(Property(*soil)->IsDisabledIntValue(static_cast<int>(ubManualStiffnessDependentKw)));
  EXPECT_FALSE(Visible(*soil, ppSkemptonB));
  EXPECT_FALSE(Visible(*soil, ppNuU));
  // Made while the first set still exists, to show that the disabled option belongs to one set's
  // property and does not spread to the sets of other models.
  QvxPtr<TMatSoil> other = MakeSet(11);
  EXPECT_FALSE(Property(*other)->IsDisabledIntValue(static_cast<int>(ubManualStiffnessDependentKw)));
}

TEST_F(SoilDrainageTest, CaptionsFollowTheDrainageType) {
  // The last column is the caption of ppNu in the model 10 set, the others belong to model 11. The
  // strength captions change with undrained B already, but Poisson's ratio only with undrained C.
  // For undrained C and non-porous, model 10 falls back to the plain symbol.
  const struct {
    TDrainageSetting Drainage;
    const char *C, *Phi, *Nu, *NuUr;
  } cases[] = {
      {dsDrained, "c'_ref#", "\u03c6' (phi)", "\u03bd' (nu)", "\u03bd'_ur#"},
      {dsUndrainedA, "c'_ref#", "\u03c6' (phi)", "\u03bd' (nu)", "\u03bd'_ur#"},
      {dsUndrainedB, "s_u,ref#", "\u03c6_u# (phi)", "\u03bd' (nu)", "\u03bd'_ur#"},
      {dsUndrainedC, "s_u,ref#", "\u03c6_u# (phi)", "\u03bd_u# (nu)", "\u03bd"},
      {dsNonPorous, "c_ref#", "\u03c6 (phi)", "\u03bd (nu)", "\u03bd"},
  };
  QvxPtr<TMatSoil> soil = MakeSet(11);
  QvxPtr<TMatSoil> rock = MakeSet(10);
  for (const auto& c : cases) {
    soil->DrainageProp()->SetValue(c.Drainage);
    rock->DrainageProp()->SetValue(c.Drainage);
    EXPECT_EQ(Caption(*soil, ppCRef), c.C) << static_cast<int>(c.Drainage);
    EXPECT_EQ(Caption(*soil, ppPhi), c.Phi) << static_cast<int>(c.Drainage);
    EXPECT_EQ(Caption(*soil, ppNu), c.Nu) << static_cast<int>(c.Drainage);
    EXPECT_EQ(Caption(*rock, ppNu), c.NuUr) << static_cast<int>(c.Drainage);
  }
  // With several materials at once the captions stay.
  TMaterialClient& client = *MaterialClient();
  const bool saved = client.AllowMultipleMaterials();
  client.SetAllowMultipleMaterials(true);
  // The loop ended with the non-porous type, whose caption is c_ref#. Switching to drained would
  // normally add the prime, so finding the old text proves that the caption was left alone.
  soil->DrainageProp()->SetValue(dsDrained);
  EXPECT_EQ(Caption(*soil, ppCRef), "c_ref#");
  client.SetAllowMultipleMaterials(saved);
  // Nor while the client keeps them (a material file being read).
  client.SetKeepDrainageCaptions(true);
  soil->DrainageProp()->SetValue(dsUndrainedC);
  EXPECT_EQ(Caption(*soil, ppCRef), "c_ref#");
  client.SetKeepDrainageCaptions(false);
  soil->DrainageProp()->SetValue(dsDrained);
  EXPECT_EQ(Caption(*soil, ppCRef), "c'_ref#");
}

// A void ratio of 0 gives a porosity of 0, and Kw/n would be infinite. The update must then keep
// the earlier Kw,ref/n, which is why it is read before nu changes. B and the undrained ratio have
// finite limits, 1 and 0.5 by the formulas above, and the test asks only that they are finite.
TEST_F(SoilDrainageTest, ConstantKwWithoutPoresWritesNoInfiniteValues) {
  QvxPtr<TMatSoil> soil = MakeSet();
  soil->SetSuspendUpdatingParameters(true);
  soil->GetParameter(ppKw)->Value()->SetPresentationValue(2e4);
  soil->GetParameter(ppEinit)->Value()->SetPresentationValue(0.0);
  soil->SetSuspendUpdatingParameters(false);
  const double kwRefN = soil->GetParameterValue(ppKwRefN);
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_EQ(Behaviour(*soil), ubManualConstantKw);
  EXPECT_EQ(soil->GetParameterValue(ppKwRefN), kwRefN);
  EXPECT_TRUE(std::isfinite(soil->GetParameterValue(ppSkemptonB)));
  EXPECT_TRUE(std::isfinite(soil->GetParameterValue(ppNuU)));
}

}  // namespace soil_drainage_test
