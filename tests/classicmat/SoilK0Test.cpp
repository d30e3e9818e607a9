// K0 determination of the soil set: the automatic and manual calculation types,
// the marker 1e10, the coupling of OCR and POP, the reaction to the parameters
// the default follows, captions and the calculation type of legacy files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_k0_test {

// Stands in a K0 value where no usable number exists. The tests compare it exactly, so it has to
// be stored and read back without any conversion that rounds.
constexpr double kMarker = 1e10;

// Model 4: the friction-angle default (as the Mohr-Coulomb family has it), with overconsolidation.
class TJakyStandIn : public TTestSoilStrategy {
  QVX_METACLASS(TJakyStandIn, TTestSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "JakyStandIn"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(4); }
  static bool SupportsOverconsolidation(const TMatSoilStrategyClass&) { return true; }
  // With a friction angle of 30 degrees this gives 1 - sin 30 = 0.5, which changes whenever ppPhi
  // does. The tests of a moving default rely on that.
  double DefaultK0ForModel() override { return CalcJakyK0FromPhi(); }

protected:
  void CreateParameters() override {
    // The inherited parameters come first; ppK0Nc then takes the index after the one for ERef, so
    // the two do not collide. The test of the K0nc form needs this extra parameter.
    inherited::CreateParameters();
    AddParameter(ppK0Nc, kTestStrategyERefIndex + 1);
  }
};

// Model 5: no default K0.
class TNoDefaultStandIn : public TTestSoilStrategy {
  QVX_METACLASS(TNoDefaultStandIn, TTestSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "NoDefaultStandIn"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(5); }
  // Returning the marker tells the soil set that the model has nothing to offer, so automatic mode
  // hides the values.
  double DefaultK0ForModel() override { return kMarker; }
};

// Model 6: a default that is no number (a model whose inputs are not set yet).
class TNaNDefaultStandIn : public TTestSoilStrategy {
  QVX_METACLASS(TNaNDefaultStandIn, TTestSoilStrategy)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "NaNDefaultStandIn"; }
  static TSoilModelEnumerationValue SoilModel(const TMatSoilStrategyClass&) { return SoilModelValue(6); }
  // A NaN compares unequal to everything, itself included, so a check whether a value has reached
  // the default can never succeed with it.
  double DefaultK0ForModel() override { return std::numeric_limits<double>::quiet_NaN(); }
};

class SoilK0Test : public ::testing::Test {
protected:
  // Members are built in the order of their declaration, so these classes are in place before the
  // strategies member below is built, and are released after it.
  ScopedSoilStrategyClasses standIns{&TJakyStandIn::StaticClassType(), &TNoDefaultStandIn::StaticClassType(),
                                     &TNaNDefaultStandIn::StaticClassType()};

  // Looks the property up by name and reads the typed choice. The property must exist, as the
  // result is used without a check.
  static TK0CalculationType Type(TMatSoil& ASoil) {
    return ASoil.Property<TIPEnumerationTyped<TK0CalculationType>>(TQvxMaterial::PropertyName(ppK0CalculationType))
        ->GetValue();
  }
  static void SetType(TMatSoil& ASoil, TK0CalculationType AType) {
    ASoil.Property<TIPEnumerationTyped<TK0CalculationType>>(TQvxMaterial::PropertyName(ppK0CalculationType))
        ->SetValue(AType);
  }
  static TIPBoolean* Binding(TMatSoil& ASoil) {
    return ASoil.Property<TIPBoolean>(TQvxMaterial::PropertyName(ppK0PrimaryIsK0Secondary));
  }
  static double Primary(TMatSoil& ASoil) { return ASoil.GetParameterValue(ppK0Primary); }
  static double Secondary(TMatSoil& ASoil) { return ASoil.GetParameterValue(ppK0Secondary); }
  // Values written as the legacy reader writes them, its call of the
  // calculation type and the initialisation cycle.
  static void LoadLegacy(TMatSoil& ASoil, double AAssumption, double APrimary, double ASecondary) {
    // Updates are held back while the three numbers go in. Otherwise the coupling between the
    // values could change one of them before the next is written, and the set would not see what
    // the file holds.
    ASoil.SetSuspendUpdatingParameters(true);
    ASoil.GetParameter(ppK0CalculationTypeAssumption)->Value()->SetPresentationValue(AAssumption);
    ASoil.GetParameter(ppK0Primary)->Value()->SetPresentationValue(APrimary);
    ASoil.GetParameter(ppK0Secondary)->Value()->SetPresentationValue(ASecondary);
    ASoil.SetSuspendUpdatingParameters(false);
    // Has to follow the release of the lock, because it raises an error while updates are
    // suspended. It settles the calculation type from the raw numbers before the initialisation
    // cycle works with that type.
    ASoil.ReinitializeManualOrAutomatic();
    ASoil.UpdateParameters(ppInitialize);
  }

  ScopedTestSoilStrategies strategies;
};

TEST_F(SoilK0Test, ANewSetIsAutomaticWithBothValuesTheDefault) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  EXPECT_EQ(Type(*soil), kctAutomatic);
  EXPECT_EQ(Primary(*soil), TTestSoilStrategy::kDefaultK0);
  EXPECT_EQ(Secondary(*soil), TTestSoilStrategy::kDefaultK0);
  EXPECT_TRUE(Binding(*soil)->GetValue());
  // In automatic mode the user can change neither the binding nor the two values, though they stay
  // visible.
  EXPECT_TRUE(Binding(*soil)->ReadOnly());
  EXPECT_FALSE(soil->GetParameter(ppK0Primary)->GetEditable());
  EXPECT_FALSE(soil->GetParameter(ppK0Secondary)->GetEditable());
  EXPECT_TRUE(soil->GetParameter(ppK0Primary)->GetVisible());
  EXPECT_FALSE(soil->GetParameter(ppOCR)->GetVisible());  // the model takes no overconsolidation
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppK0CalculationType));
  soil->UpdateAssumptions();
  // The stored number is 2 for automatic and 1 for manual. It is read after UpdateAssumptions,
  // which writes the current type into it.
  EXPECT_EQ(soil->GetParameterValue(ppK0CalculationTypeAssumption), 2.0);
}

TEST_F(SoilK0Test, POPInAutomaticModeHidesTheMarkedValuesAndOCRAndPOPResetEachOther) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(3);
  EXPECT_TRUE(soil->GetParameter(ppOCR)->GetVisible());
  soil->SetParameterValue(ppOCR, 2.0);
  // Entering POP puts OCR back to 1, its neutral value; entering OCR later puts POP back to 0. At
  // most one of them is in force.
  soil->SetParameterValue(ppPOP, 10.0);
  EXPECT_EQ(soil->GetParameterValue(ppOCR), 1.0);
  // The calculation still returns a plain 1.0 here, while both stored values hold the marker. Its
  // result is therefore not what the set uses while POP is in force.
  EXPECT_EQ(soil->CalcDefaultK0(), 1.0);
  EXPECT_EQ(Primary(*soil), kMarker);
  EXPECT_EQ(Secondary(*soil), kMarker);
  // The marker is no number a user should see, so both values and their binding are hidden along
  // with it.
  EXPECT_FALSE(soil->GetParameter(ppK0Primary)->GetVisible());
  EXPECT_FALSE(soil->GetParameter(ppK0Secondary)->GetVisible());
  EXPECT_FALSE(Binding(*soil)->IsPublished());
  // OCR back in force: POP goes, the default is usable again and fills the markers.
  soil->SetParameterValue(ppOCR, 2.0);
  EXPECT_EQ(soil->GetParameterValue(ppPOP), 0.0);
  EXPECT_EQ(Primary(*soil), TTestSoilStrategyRefined::kDefaultK0);
  EXPECT_EQ(Secondary(*soil), TTestSoilStrategyRefined::kDefaultK0);
  EXPECT_TRUE(soil->GetParameter(ppK0Primary)->GetVisible());
  EXPECT_TRUE(Binding(*soil)->IsPublished());
}

TEST_F(SoilK0Test, ADefaultChangeFollowsOnlyAManualValueStillAtTheOldDefault) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(4);
  soil->SetParameterValue(ppPhi, 30.0);
  EXPECT_NEAR(Primary(*soil), 0.5, 1e-12);  // automatic: 1 - sin 30
  SetType(*soil, kctManual);
  EXPECT_TRUE(soil->GetParameter(ppK0Primary)->GetEditable());
  EXPECT_FALSE(soil->GetParameter(ppK0Secondary)->GetEditable());  // bound to the primary
  EXPECT_FALSE(Binding(*soil)->ReadOnly());
  // The manual value is still the old default of 0.5, so it counts as untouched and moves on to 1
  // - sin 40, about 0.357. The type stays manual all the same.
  soil->SetParameterValue(ppPhi, 40.0);
  const double jaky40 = 1 - std::sin(40 * M_PI / 180);
  EXPECT_NEAR(Primary(*soil), jaky40, 1e-12);
  EXPECT_NEAR(Secondary(*soil), jaky40, 1e-12);
  EXPECT_EQ(Type(*soil), kctManual);
  // A value the user changed stays; the bound secondary value follows it.
  soil->SetParameterValue(ppK0Primary, 0.7);
  EXPECT_EQ(Secondary(*soil), 0.7);
  // 0.7 differs from the previous default of about 0.357, so it counts as the user's own and the
  // new default, about 0.658, is not applied.
  soil->SetParameterValue(ppPhi, 20.0);
  EXPECT_EQ(Primary(*soil), 0.7);
  EXPECT_EQ(Secondary(*soil), 0.7);
}

TEST_F(SoilK0Test, SwitchingToAutomaticBindsAndResetsBothValues) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  SetType(*soil, kctManual);
  // Released first, because a bound secondary value follows the primary one and could not hold its
  // own 0.8.
  Binding(*soil)->SetValue(false);
  soil->SetParameterValue(ppK0Primary, 0.7);
  soil->SetParameterValue(ppK0Secondary, 0.8);
  EXPECT_TRUE(soil->GetParameter(ppK0Secondary)->GetEditable());
  EXPECT_FALSE(soil->Strategy()->ParametersAreDefaults(ppK0CalculationType));
  // Going back to automatic discards both entered values and binds them again, without asking
  // whether they were the user's own.
  SetType(*soil, kctAutomatic);
  EXPECT_TRUE(Binding(*soil)->GetValue());
  EXPECT_EQ(Primary(*soil), TTestSoilStrategy::kDefaultK0);
  EXPECT_EQ(Secondary(*soil), TTestSoilStrategy::kDefaultK0);
}

TEST_F(SoilK0Test, AManualMarkerWithoutModelDefaultGetsTheFrictionAngleFormOfZero) {
  for (bool enhanced : {false, true}) {
    // Lives for one pass of the loop, so the toggle set in the second pass does not outlast it.
    // The toggle is created before the soil set, so the set is built with it already in force.
    ScopedToggles toggles;
    if (enhanced) toggles.CreateToggleFile("ENABLE_ENHANCED_POP");
    QvxPtr<TMatSoil> soil = MakeSoilSet(5);
    // Automatic without a usable default keeps the values as numbers it hides.
    EXPECT_EQ(Type(*soil), kctAutomatic);
    EXPECT_FALSE(soil->GetParameter(ppK0Primary)->GetVisible());
    // With the toggle, overconsolidation follows whether the default is usable.
    EXPECT_FALSE(soil->GetParameter(ppOCR)->GetVisible());
    SetType(*soil, kctManual);
    soil->SetParameterValue(ppOCR, 4.0);
    // In manual mode a marker may not stay, so writing it triggers the replacement. With no model
    // default the friction angle form is taken at zero, which gives 0.5; with the toggle the OCR
    // of 4 counts as well and the result is 1.0.
    soil->SetParameterValue(ppK0Primary, kMarker);
    EXPECT_NEAR(Primary(*soil), enhanced ? 1.0 : 0.5, 1e-12) << enhanced;
  }
}

TEST_F(SoilK0Test, TheK0ncFormHasAFloor) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(4);
  TMatSoilStrategy& strategy = *soil->Strategy();
  soil->SetParameterValue(ppK0Nc, 0.5);
  soil->SetParameterValue(ppNu, 0.3);
  soil->SetParameterValue(ppOCR, 2.0);
  // The form is K0nc * OCR - nu / (1 - nu) * (OCR - 1), here 0.5 * 2 - 0.3 / 0.7 * 1, about 0.571.
  EXPECT_NEAR(strategy.CalcK0FromK0NcAndOCR(), 1.0 - 0.3 / 0.7, 1e-12);
  soil->SetParameterValue(ppNu, 0.45);
  soil->SetParameterValue(ppOCR, 10.0);
  // The same form gives 0.5 * 10 - 0.45 / 0.55 * 9, about -2.36. A negative K0 has no use, so the
  // result stops at a tiny positive floor.
  EXPECT_EQ(strategy.CalcK0FromK0NcAndOCR(), 1e-9);
  // OCR is still 10 here and the result is 0.5 all the same, so this function leaves
  // overconsolidation out.
  EXPECT_NEAR(strategy.CalcJakyK0(0.0), 0.5, 1e-15);
}

TEST_F(SoilK0Test, LegacyFilesKeepOrDeriveTheCalculationType) {
  // The assumption is 1 for manual, 2 for automatic and 0 for a file that stored no type. With 0
  // the type comes from the values: a marker, or both at the default of 0.5, means automatic, and
  // anything else means manual. A stored type wins over the values, so a stored automatic resets
  // 0.7 and 0.8 to the default.
  const struct {
    const char* Name;
    double Assumption, Primary, Secondary;
    TK0CalculationType Type;
    double ExpectedPrimary, ExpectedSecondary;
    bool Bound;
  } cases[] = {
      {"stored manual", 1.0, 0.7, 0.7, kctManual, 0.7, 0.7, true},
      {"stored manual, two values", 1.0, 0.7, 0.8, kctManual, 0.7, 0.8, false},
      {"stored automatic", 2.0, 0.7, 0.8, kctAutomatic, 0.5, 0.5, true},
      {"no type, marker", 0.0, kMarker, 0.8, kctAutomatic, 0.5, 0.5, true},
      {"no type, both default", 0.0, 0.5, 0.5, kctAutomatic, 0.5, 0.5, true},
      {"no type, own values", 0.0, 0.7, 0.5, kctManual, 0.7, 0.5, false},
  };
  for (const auto& c : cases) {
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    LoadLegacy(*soil, c.Assumption, c.Primary, c.Secondary);
    EXPECT_EQ(Type(*soil), c.Type) << c.Name;
    EXPECT_EQ(Primary(*soil), c.ExpectedPrimary) << c.Name;
    EXPECT_EQ(Secondary(*soil), c.ExpectedSecondary) << c.Name;
    // No case stores the binding; it follows from the values. Equal ones come out bound, 0.7 and
    // 0.8 do not.
    EXPECT_EQ(Binding(*soil)->GetValue(), c.Bound) << c.Name;
    soil->UpdateAssumptions();
    // A file without a type leaves with one: the 0 is replaced by the number of the type that was
    // derived.
    EXPECT_EQ(soil->GetParameterValue(ppK0CalculationTypeAssumption), c.Type == kctManual ? 1.0 : 2.0) << c.Name;
  }
}

TEST_F(SoilK0Test, ForcedReinitialisationAtTheWrongTimeRaisesAndChangesNothing) {
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  // Chosen to contradict the automatic type. Had the first call gone through, the type would turn
  // manual; had the second, this number would become 2. Both checks after the lock is released
  // would notice.
  soil->SetParameterValue(ppK0CalculationTypeAssumption, 1.0);
  soil->SetSuspendUpdatingParameters(true);
  EXPECT_EQ(MessageOf([&] { soil->ReinitializeManualOrAutomatic(); }),
            "Forced reinitialization of K0 cannot happen while locked.");
  EXPECT_EQ(MessageOf([&] { soil->UpdateAssumptions(); }),
            "Forced updating of assumptions cannot happen while locked.");
  soil->SetSuspendUpdatingParameters(false);
  EXPECT_EQ(Type(*soil), kctAutomatic);
  EXPECT_EQ(soil->GetParameterValue(ppK0CalculationTypeAssumption), 1.0);

  // Model 0 gives a set without a strategy, the second state in which both calls refuse to work.
  QvxPtr<TMatSoil> without = MakeSoilSet(0);
  EXPECT_EQ(MessageOf([&] { without->ReinitializeManualOrAutomatic(); }),
            "Forced reinitialization of K0 cannot happen without a strategy.");
  EXPECT_EQ(MessageOf([&] { without->UpdateAssumptions(); }),
            "Forced updating of assumptions cannot happen without a strategy.");
}

TEST_F(SoilK0Test, CaptionsFollowTheVerticalAxis) {
  const struct {
    TCoordinateAxis Axis;
    const char *Binding, *Primary, *Secondary;
  } cases[] = {
      {caXAxis, "K_0,y# = K_0,z#", "K_0,y#", "K_0,z#"},
      {caYAxis, "K_0,x# = K_0,z#", "K_0,x#", "K_0,z#"},
      {caZAxis, "K_0,x# = K_0,y#", "K_0,x#", "K_0,y#"},
  };
  TMaterialClient& client = *MaterialClient();
  // The client is shared with other tests, so its axis is kept here and put back at the end.
  const TCoordinateAxis saved = client.VerticalAxis();
  for (const auto& c : cases) {
    // Set before the soil set is made, so each caption is read from a set created under that axis.
    // The two directions named are the ones that are not vertical.
    client.SetVerticalAxis(c.Axis);
    QvxPtr<TMatSoil> soil = MakeSoilSet(2);
    EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppK0PrimaryIsK0Secondary)->GetCaption(), c.Binding);
    EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppK0Primary)->GetCaption(), c.Primary);
    EXPECT_EQ(soil->GetIntrinsicPropertyByEnum(ppK0Secondary)->GetCaption(), c.Secondary);
  }
  // Reached even after a failed check, because EXPECT carries on. An ASSERT in the loop would
  // return early and leave the axis changed.
  client.SetVerticalAxis(saved);
}

TEST_F(SoilK0Test, ADefaultThatIsNoNumberEndsTheSettling) {
  // The correcting steps would alternate between the marker and the default.
  QvxPtr<TMatSoil> soil = MakeSoilSet(6);
  EXPECT_EQ(Type(*soil), kctAutomatic);
  // The main check is that this write returns at all, since it starts the settling again with a
  // default that can never be matched. The type must come out unchanged.
  soil->SetParameterValue(ppPhi, 25.0);
  EXPECT_EQ(Type(*soil), kctAutomatic);
}

}  // namespace soil_k0_test
