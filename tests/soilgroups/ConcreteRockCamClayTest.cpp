// Concrete (time dependency, shrinkage and creep, the peak strains, K0),
// Jointed Rock (up to three planes, their angles linked to the soil's, the
// moduli of the intact rock) and Modified Cam-Clay (λ/κ, M, K0nc of the cubic,
// the reference moduli).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/UniqueID.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace concrete_rock_cam_clay_test {

using T = TMaterialXTools;

// ENABLE_ENHANCED_POP on while it lasts.
class ScopedEnhancedPOP {
public:
  // The destructor switches the setting off, whatever it was before, so two of these must not be
  // nested: the end of the inner one would end the outer one too.
  ScopedEnhancedPOP() { Set(true); }
  ~ScopedEnhancedPOP() { Set(false); }
  // A copy would switch the setting off when it goes, while the first object still counts on it.
  ScopedEnhancedPOP(const ScopedEnhancedPOP&) = delete;
  ScopedEnhancedPOP& operator=(const ScopedEnhancedPOP&) = delete;

private:
  static void Set(bool AValue) {
    // The setting is written first, so that the model set is initialized under the new value. Both
    // steps are repeated when the scope ends.
    SetHiddenSetting("ENABLE_ENHANCED_POP", AValue);
    TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  }
};

// A soil of one model inside an object manager (every change reconfigures it).
struct ModelSoil {
  // The manager is given the register's address, so the register is declared first and is
  // destroyed after it.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  // The soil is released before the manager and the register that it was made with.
  ~ModelSoil() { Soil.reset(); }
  // Makes a fresh soil and drops the one before it, so values typed into the old soil are gone.
  void Make(TMXSoil_MaterialModel AModel) { Soil = test::MakeSoilMaterialX(AModel, {}, &Manager); }
  // Shown reads the property the user sees, which may be derived, linked or switched off. Stored
  // reads the internal one behind it. Many tests compare the two, often under different names,
  // such as "epsCPP" and "EpsCpPDirect".
  double Shown(const std::string& AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const std::string& AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  // Writes by the user's name, so that bounds, links and changes of method take effect as they do
  // on typing.
  void Set(const std::string& AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  void SetFlag(const std::string& AName, bool AValue) { T::SetUserBooleanValueFrom(Soil.get(), AName, AValue); }
  void Select(const std::string& AName, std::int32_t AOrdinal) {
    // AName must name an enumeration of this soil, as the result of the cast is used unchecked.
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(Soil.get(), AName))->SetIntValue(AOrdinal);
  }
  // Editable and Visible are separate states: a property can be shown and yet read-only, as
  // "E1E28Ratio" is without time dependency.
  bool Editable(const std::string& AName) { return !T::GetUserPropertyFrom(Soil.get(), AName)->ReadOnly(); }
  bool Visible(const std::string& AName) { return T::GetUserPropertyFrom(Soil.get(), AName)->IsPublished(); }
};

struct ConcreteSoil : testing::Test, ModelSoil {
  // As a member it is set up before SetUp runs, so Make already finds it in place.
  test::ScopedSoilMaterialsX Soils;
  void SetUp() override { Make(mxsmmConcrete); }
};

// ---- concrete

TEST_F(ConcreteSoil, ANewConcreteHasNoTimeDependencyShrinkageOrCreep) {
  for (const char* name : {"TimeDependentMechanicalProperties", "IncludeShrinkage", "IncludeCreep"})
    EXPECT_FALSE(T::GetUserBooleanValueFrom(Soil.get(), name)) << name;
  EXPECT_EQ(Shown("tHyd"), 2419200.0);
  // Both ratios read 1 because time dependency is off, not because of what is stored. The next
  // test stores other values to tell the two apart.
  EXPECT_EQ(Shown("E1E28Ratio"), 1.0);
  EXPECT_EQ(Shown("fC1fC28Ratio"), 1.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_StrengthFunction>(Soil.get(), "StrengthFunction"), mxssfCEBFIP);
}

TEST_F(ConcreteSoil, TimeDependencyShowsTheEarlyAgeValuesAndHidesThePeakStrain) {
  // The stored values are given by their internal names and differ from 1, so that the 1 shown
  // below must come from the switch.
  T::SetInternalPropertyValueFrom(Soil.get(), "E1E28RationDirect", 0.7);
  T::SetInternalPropertyValueFrom(Soil.get(), "Fc1Fc28RatioDirect", 0.6);
  SetFlag("TimeDependentMechanicalProperties", false);
  // These are hidden and locked together. "E1E28Ratio" is left out because it stays visible and
  // merely becomes read-only.
  const char* const early[] = {"tHyd", "StrengthFunction", "epsPCP1H", "epsPCP8H", "epsPCP24H", "fC1fC28Ratio"};
  for (const char* name : early) {
    EXPECT_FALSE(Visible(name)) << name;
    EXPECT_FALSE(Editable(name)) << name;
  }
  EXPECT_EQ(Shown("E1E28Ratio"), 1.0);
  EXPECT_EQ(Shown("fC1fC28Ratio"), 1.0);
  EXPECT_TRUE(Visible("E1E28Ratio"));
  EXPECT_FALSE(Editable("E1E28Ratio"));
  EXPECT_TRUE(Visible("epsCPP"));
  EXPECT_TRUE(Editable("epsCPP"));
  SetFlag("TimeDependentMechanicalProperties", true);
  for (const char* name : early) {
    EXPECT_TRUE(Visible(name)) << name;
    EXPECT_TRUE(Editable(name)) << name;
  }
  // The stored ratios come back unchanged: switching off had covered them with 1 and not
  // overwritten them.
  EXPECT_EQ(Shown("E1E28Ratio"), 0.7);
  EXPECT_EQ(Shown("fC1fC28Ratio"), 0.6);
  EXPECT_TRUE(Editable("E1E28Ratio"));
  // The single peak strain gives way to the three by age, so one or the other is shown, not both.
  EXPECT_FALSE(Visible("epsCPP"));
  EXPECT_FALSE(Editable("epsCPP"));
  // The strength ratio belongs to CEB-FIP: hidden and read-only for the classes, its stored value kept.
  for (const TMXSoil_StrengthFunction function : {mxssfClassJ1, mxssfClassJ2, mxssfClassJ3}) {
    Select("StrengthFunction", static_cast<std::int32_t>(function));
    EXPECT_FALSE(Visible("fC1fC28Ratio"));
    EXPECT_FALSE(Editable("fC1fC28Ratio"));
    EXPECT_EQ(Shown("fC1fC28Ratio"), 0.6);
  }
  Select("StrengthFunction", static_cast<std::int32_t>(mxssfCEBFIP));
  EXPECT_TRUE(Visible("fC1fC28Ratio"));
}

TEST_F(ConcreteSoil, ThePeakStrainIsWrittenToEveryAge) {
  // This is written while time dependency is off, when "epsCPP" can be edited, and it reaches all
  // four stored strains at once.
  Set("epsCPP", -0.002);
  for (const char* name : {"EpsCpPDirect", "EpsCp1hPDirect", "EpsCp8hPDirect", "EpsCp24hPDirect"})
    EXPECT_EQ(Stored(name), -0.002) << name;
  SetFlag("TimeDependentMechanicalProperties", true);
  // With time dependency on, an age is written alone: -0.001 goes to the 8 hour strain, and the
  // other three keep -0.002.
  Set("epsPCP8H", -0.001);
  EXPECT_EQ(Stored("EpsCp8hPDirect"), -0.001);
  EXPECT_EQ(Stored("EpsCp1hPDirect"), -0.002);
  EXPECT_EQ(Stored("EpsCp24hPDirect"), -0.002);
  EXPECT_EQ(Stored("EpsCpPDirect"), -0.002);
}

TEST_F(ConcreteSoil, ShrinkageAndCreepOffReadZeroAndKeepTheStoredValues) {
  // Each case pairs a switch with the name the user sees and the stored property behind it, which
  // keeps the value while the switch is off.
  const struct {
    const char* Switch;
    const char* Name;
    const char* Direct;
    double Value;
  } cases[] = {{"IncludeShrinkage", "epsInfiniteShr", "EpsInfiniteShrDirect", -0.0003},
               {"IncludeShrinkage", "tShr50", "T50ShrPDirect", 864000.0},
               {"IncludeCreep", "phiCr", "PhiCrDirect", 2.5},
               {"IncludeCreep", "tCr50", "T50CrDirect", 432000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetFlag(c.Switch, true);
    EXPECT_TRUE(Editable(c.Name));
    Set(c.Name, c.Value);
    EXPECT_EQ(Shown(c.Name), c.Value);
    // Unlike the early age values, these stay visible when switched off. They read 0 and are
    // locked, and switching on again brings back the typed value.
    SetFlag(c.Switch, false);
    EXPECT_EQ(Shown(c.Name), 0.0);
    EXPECT_FALSE(Editable(c.Name));
    EXPECT_TRUE(Visible(c.Name));
    EXPECT_EQ(Stored(c.Direct), c.Value);
    SetFlag(c.Switch, true);
    EXPECT_EQ(Shown(c.Name), c.Value);
  }
}

TEST_F(ConcreteSoil, ValuesOutsideTheirBoundsAreClamped) {
  SetFlag("TimeDependentMechanicalProperties", true);
  // Written is what is typed and Kept is the bound it is moved to. The first case is raised to a
  // lower bound, 86400 to 95040, and the other three are cut to an upper bound.
  const struct {
    const char* Name;
    const char* Stored;
    double Written;
    double Kept;
  } cases[] = {{"tHyd", "ThydDirect", 86400.0, 95040.0},
               {"epsCPP", "EpsCpPDirect", 0.001, 0.0},
               {"ConcreteNu", "ConcreteNu", 0.6, 0.499},
               {"phiMax", "phiMax", 100.0, 90.0}};
  for (const auto& c : cases) {
    Set(c.Name, c.Written);
    EXPECT_EQ(Stored(c.Stored), c.Kept) << c.Name;
  }
  SetFlag("IncludeShrinkage", true);
  // Shrinkage strain has 0 as its upper bound, so a positive value is stored as 0.
  Set("epsInfiniteShr", 0.001);
  EXPECT_EQ(Stored("EpsInfiniteShrDirect"), 0.0);
  // ν 0.5, which K_ref of concrete cannot divide by, cannot be stored.
  Set("nu", 0.5);
  EXPECT_EQ(Stored("ConcreteNu"), 0.499);
}

TEST_F(ConcreteSoil, K0IsOneMinusTheSineOfThePeakAngle) {
  // 1 − sin 30° = 1 − 0.5 = 0.5.
  Set("phiMax", 30.0);
  EXPECT_NEAR(Shown("K0Primary"), 0.5, 1e-12);
  // The formula would give 1 at an angle of 0, yet 0.5 is shown: a zero angle is a case of its
  // own.
  Set("phiMax", 0.0);
  EXPECT_EQ(Shown("K0Primary"), 0.5);
  {
    ScopedEnhancedPOP enhanced;
    // The soil is made anew under the setting and released before the setting goes off, so it does
    // not outlive the state it was made in.
    Make(mxsmmConcrete);
    Set("phiMax", 30.0);
    Set("OCR", 4.0);
    // Overconsolidation multiplies K0 by OCR to the power sin φ: 0.5 · 4^0.5 = 0.5 · 2 = 1.
    EXPECT_NEAR(Shown("K0Primary"), 1.0, 1e-12);
    Soil.reset();
  }
  Make(mxsmmConcrete);
  // Typing K0 turns its determination to manual, after which the typed value is shown in place of
  // the formula's.
  Set("K0Primary", 0.7);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(Soil.get(), "K0Determination"), mxsamManual);
  EXPECT_EQ(Shown("K0Primary"), 0.7);
  // The shared names stand for the concrete's own ν and ψ.
  Set("nu", 0.2);
  EXPECT_EQ(Stored("ConcreteNu"), 0.2);
  Set("psi", 12.0);
  EXPECT_EQ(Stored("ConcretePsi"), 12.0);
}

// ---- jointed rock

struct JointedRockSoil : testing::Test, ModelSoil {};

TEST_F(JointedRockSoil, ThePlanesAreShownUpToTheirNumber) {
  // Each test of this fixture opens its own scope before Make, because the geometry can differ:
  // the next test asks for 2D.
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmJointedRock);
  Set("c2", 5000.0);
  // In the angle names the first digit is the angle and the second is the plane: "alpha12" is the
  // first angle of plane 2, and "alpha21" is the second angle of plane 1.
  const auto plane = [](int AIndex) {
    const std::string i = std::to_string(AIndex);
    return std::vector<std::string>{"c" + i,      "phi" + i,           "psi" + i,
                                    "alpha1" + i, "TensionCutOff" + i, "TensileStrength" + i};
  };
  // The cases end with one plane again, to show that planes which were already visible are hidden
  // when the number drops.
  const struct {
    TMXSoil_JRPlanes Planes;
    bool Second, Third;
  } cases[] = {{mxsjrp1Plane, false, false},
               {mxsjrp2Plane, true, false},
               {mxsjrp3Plane, true, true},
               {mxsjrp1Plane, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Planes));
    Select("NumberOfPlanes", static_cast<std::int32_t>(c.Planes));
    for (const std::string& name : plane(1)) EXPECT_TRUE(Visible(name)) << name;
    for (const std::string& name : plane(2)) EXPECT_EQ(Visible(name), c.Second) << name;
    for (const std::string& name : plane(3)) EXPECT_EQ(Visible(name), c.Third) << name;
    // 3D: the second angle of each shown plane.
    EXPECT_TRUE(Visible("alpha21"));
    EXPECT_EQ(Visible("alpha22"), c.Second);
    EXPECT_EQ(Visible("alpha23"), c.Third);
    // Hiding a plane does not touch its values: "c2" keeps 5000 through all the cases.
    EXPECT_EQ(Stored("c2"), 5000.0);
  }
}

TEST_F(JointedRockSoil, A2DModelHidesEverySecondAngle) {
  test::ScopedSoilMaterialsX soils(mxcgt2D);
  Make(mxsmmJointedRock);
  // With all three planes selected, a hidden second angle must be due to the 2D geometry and not
  // to the number of planes.
  Select("NumberOfPlanes", static_cast<std::int32_t>(mxsjrp3Plane));
  for (const char* name : {"alpha21", "alpha22", "alpha23"}) EXPECT_FALSE(Visible(name)) << name;
  EXPECT_TRUE(Visible("alpha13"));
}

TEST_F(JointedRockSoil, APlanesAnglesFollowTheSoilsUntilTyped) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmJointedRock);
  Set("PeakPhi", 35.0);
  Set("PeakPsi", 5.0);
  for (const char* i : {"1", "2", "3"}) {
    EXPECT_EQ(Shown(std::string("phi") + i), 35.0);
    EXPECT_EQ(Shown(std::string("psi") + i), 5.0);
  }
  // 28 differs from the soil's 35, so the plane's method turns to direct and 28 is stored as its
  // own angle.
  Set("phi2", 28.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "JRPhi2Method"), mxsfsimDirect);
  EXPECT_EQ(Stored("JRPhi2Direct"), 28.0);
  // Plane 1 is still linked and follows to 36, while plane 2 keeps its typed 28.
  Set("PeakPhi", 36.0);
  EXPECT_EQ(Shown("phi1"), 36.0);
  EXPECT_EQ(Shown("phi2"), 28.0);
  // The soil's angle typed again links the plane back.
  Set("phi2", 36.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "JRPhi2Method"),
            mxsfsimFromSoilIntrinsics);
  // Linking back changes the method alone. The 28 typed before stays stored, though 36 is now
  // shown.
  EXPECT_EQ(Stored("JRPhi2Direct"), 28.0);
  // Orientation: the second angles start at 90, the bounds are ±180.
  EXPECT_EQ(Stored("alpha21"), 90.0);
  // The angle is clamped and not wrapped round: -200 becomes -180, where wrapping would give 160.
  Set("alpha11", -200.0);
  EXPECT_EQ(Stored("alpha11"), -180.0);
  // A plane without tension cut-off keeps its tensile strength shown but read-only.
  SetFlag("TensionCutOff1", false);
  EXPECT_TRUE(Visible("TensileStrength1"));
  EXPECT_FALSE(Editable("TensileStrength1"));
}

TEST_F(JointedRockSoil, TheIntactRocksModuliAndTheUndrainedValues) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmJointedRock);
  // With E 1000 and ν 0.25, K is E / (3 (1 − 2ν)) = 1000 / 1.5 = 666.67 and G is E / (2 (1 + ν)) =
  // 1000 / 2.5 = 400.
  Set("ET", 1000.0);
  Set("nuNT", 0.25);
  EXPECT_NEAR(Shown("KRef"), 666.6666666666666, 1e-9);
  EXPECT_NEAR(Shown("GT"), 400.0, 1e-12);
  EXPECT_NEAR(TSoilMaterialXSupport::GrefForJRGetter(Soil.get()), 400.0, 1e-12);
  EXPECT_EQ(Shown("K0Primary"), 0.5);
  // K_w/n in the νu definition: (2 G / 3) ((1 + νu)/(1 − 2νu) − (1 + ν)/(1 − 2ν)).
  Select("DrainageType", static_cast<std::int32_t>(mxsdtUndrainedA));
  const double nuU = Shown("nuUEquivalent");
  // 400 is the G from above, and 1.25 / 0.5 is (1 + ν) / (1 − 2ν) for ν 0.25. νu is read from the
  // soil after the drainage type is chosen, so the check does not depend on a fixed νu.
  EXPECT_NEAR(Shown("Kwn"), (2 * 400.0 / 3) * ((1 + nuU) / (1 - 2 * nuU) - 1.25 / 0.5), 1e-6);
  {
    ScopedEnhancedPOP enhanced;
    Make(mxsmmJointedRock);
    Set("OCR", 4.0);
    // An OCR of 4 doubles K0 from the 0.5 seen above to 1.
    EXPECT_NEAR(Shown("K0Primary"), 1.0, 1e-12);
    Soil.reset();
  }
}

// ---- Modified Cam-Clay

struct CamClaySoil : testing::Test, ModelSoil {
  test::ScopedSoilMaterialsX Soils;
  void SetUp() override { Make(mxsmmModifiedCamClay); }
};

TEST_F(CamClaySoil, MFollowsThePeakAngleUntilTyped) {
  EXPECT_EQ(Shown("nuUR"), 0.15);
  Set("PeakPhi", 30.0);
  // M is 6 sin φ / (3 − sin φ), which for 30° is 3 / 2.5 = 1.2.
  EXPECT_NEAR(Shown("M"), 1.2, 1e-12);
  // 1.3 is not what the angle gives, so M is detached from it and stored as typed.
  Set("M", 1.3);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "MCCMCslMethod"), mxsfsimDirect);
  EXPECT_EQ(Stored("MCCMCslDirect"), 1.3);
  // "MCCMCsl" is the same value under the model's own name. 1.2 is what 30° gives, so typing it
  // links M to the angle again.
  Set("MCCMCsl", 1.2);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "MCCMCslMethod"),
            mxsfsimFromSoilIntrinsics);
  // The shared names write through to the model's own values; K0NC is read only.
  Set("nuUR", 0.2);
  EXPECT_EQ(Stored("MCCNuUr"), 0.2);
  EXPECT_FALSE(Editable("K0NC"));
  EXPECT_EQ(Shown("K0NC"), Shown("MCCK0nc"));
}

TEST_F(CamClaySoil, TheRatioModuliAndK0ncOfTheWorkedExample) {
  Set("eInit", 1.0);
  Set("lambda", 0.2);
  Set("kappa", 0.02);
  EXPECT_NEAR(Shown("lambdakappaRatio"), 10.0, 1e-12);
  // The 2 is 1 + eInit, so the result is 2 · 100000 / 0.02 = 1e7.
  EXPECT_NEAR(Shown("KRef"), 2 * 100000.0 / 0.02, 1e-6);
  // K0nc of M 1.2, ν 0.2, λ/κ 5.
  T::SetInternalEnumValueFrom(Soil.get(), "MCCMCslMethod", mxsfsimDirect);
  Set("MCCMCsl", 1.2);
  Set("nuUR", 0.2);
  // κ is still 0.02, so a λ of 0.1 makes the ratio 5.
  Set("lambda", 0.1);
  EXPECT_NEAR(Shown("MCCK0nc"), 0.6397, 1e-4);
  // Normally consolidated, K0 is K0nc.
  EXPECT_NEAR(Shown("K0Primary"), Shown("MCCK0nc"), 1e-12);
  for (const std::vector<double>& row : test::ReferenceRows("k0nc_cam_clay")) {
    Set("MCCMCsl", row[0]);
    Set("nuUR", row[1]);
    // The rows hold M, ν, λ/κ and the expected K0nc. λ is worked out from the ratio with the κ of
    // 0.02 set above, so this loop has to run before the ones below that change κ.
    Set("lambda", 0.02 * row[2]);
    EXPECT_NEAR(Shown("MCCK0nc"), row[3], 1e-9) << row[0] << " " << row[1] << " " << row[2];
    EXPECT_LE(Shown("MCCK0nc"), 1.0);
  }
  for (const std::vector<double>& row : test::ReferenceRows("gref_cam_clay")) {
    Set("nuUR", row[0]);
    Set("kappa", row[1]);
    Set("eInit", row[2]);
    // The rows hold ν, κ, the void ratio and the expected modulus. The tolerance is relative, as a
    // fixed one would not suit moduli of very different size.
    EXPECT_NEAR(TSoilMaterialXSupport::GrefForMCCGetter(Soil.get()), row[3], 1e-9 * row[3]);
  }
  for (const std::vector<double>& row : test::ReferenceRows("kref_cam_clay")) {
    Set("kappa", row[0]);
    Set("eInit", row[1]);
    EXPECT_NEAR(Shown("KRef"), row[2], 1e-9 * row[2]);
  }
}

// Over a grid of M, ν_ur and λ/κ the chosen root is never above 1.
TEST_F(CamClaySoil, K0ncIsNeverARootAboveOne) {
  T::SetInternalEnumValueFrom(Soil.get(), "MCCMCslMethod", mxsfsimDirect);
  // κ is fixed, so that 0.02 · ratio below gives the wanted λ/κ: a ratio of 50 means a λ of 1.
  Set("kappa", 0.02);
  for (const double m : {0.5, 1.0, 2.0, 3.0})
    for (const double nu : {0.0, 0.2, 0.45})
      for (const double ratio : {1.5, 5.0, 50.0}) {
        Set("MCCMCsl", m);
        Set("nuUR", nu);
        Set("lambda", 0.02 * ratio);
        const double k0nc = Shown("MCCK0nc");
        // NaN is accepted as a result and needs its own test, because any comparison with it is
        // false and k0nc <= 1.0 would fail.
        EXPECT_TRUE(std::isnan(k0nc) || k0nc <= 1.0) << m << " " << nu << " " << ratio << ": " << k0nc;
      }
}

// The fixtures' soils show their examples.
TEST(ConcreteRockCamClayFixtures, TheSoilsShowTheirExamples) {
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  // The soils are declared after the manager and the register, so they are destroyed before them.
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> concrete = test::ConcreteX(&manager);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(concrete.get(), "K0Primary"), 0.5, 1e-12);
  QvxPtr<TQvxMaterialX> rock = test::JointedRockX(&manager);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(rock.get(), "KRef"), 666.6666666666666, 1e-9);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(rock.get(), "GT"), 400.0, 1e-12);
  EXPECT_EQ(T::GetUserPropertyValueFrom(rock.get(), "phi2"), 35.0);
  // The second plane is shown and the third is not, so this rock has two planes.
  EXPECT_TRUE(T::GetUserPropertyFrom(rock.get(), "c2")->IsPublished());
  EXPECT_FALSE(T::GetUserPropertyFrom(rock.get(), "c3")->IsPublished());
  QvxPtr<TQvxMaterialX> clay = test::CamClayX(&manager);
  // These are the numbers of the worked examples above: a KRef of 2 · 100000 / 0.02 and the M of a
  // 30° peak angle.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(clay.get(), "KRef"), 1e7, 1e-6);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(clay.get(), "M"), 1.2, 1e-12);
}

}  // namespace concrete_rock_cam_clay_test
}  // namespace qvx
