// The soft soil models (Soft Soil, Soft Soil Creep, Sekiguchi-Ohta inviscid
// and viscid): the compression and swelling indices typed either way, the
// creep indices moving with them, the slope of the critical state line, K0nc
// with its defaults, the undrained values of the model's G_ref and τ0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soft_soil_test {

using T = TMaterialXTools;

constexpr double kLn10 = 2.302585092994046;

std::string CategoryOf(TQvxIntrinsicProperty* AProperty) {
  auto* collection = dynamic_cast<TMXPropertyCollection*>(AProperty->Owner());
  return collection ? collection->CollectionClassType().GetPropertyCollectionName() : "";
}

// A soil of one soft soil model inside an object manager (every change
// reconfigures it).
struct SoftSoilModel : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  void Make(TMXSoil_MaterialModel AModel, std::initializer_list<test::TSoilValue> AValues = {}) {
    Soil = test::MakeSoilMaterialX(AModel, AValues, &Manager);
  }
  void TearDown() override { Soil.reset(); }
  double Shown(const char* AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const char* AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  void Set(const char* AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  void SetFlag(const char* AName, bool AValue) { T::SetUserBooleanValueFrom(Soil.get(), AName, AValue); }
  bool Editable(const char* AName) { return !T::GetUserPropertyFrom(Soil.get(), AName)->ReadOnly(); }
  TMXSoil_IntrinsicsRelatedMethod Method() {
    return T::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(Soil.get(), "IndexMethod");
  }
};

const TMXSoil_MaterialModel kSoftSoilModels[] = {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmSOInviscid, mxsmmSOViscid};

// ---- compression and swelling indices

TEST_F(SoftSoilModel, ANewSoilTypesTheModifiedIndicesAndComputesTheIndices) {
  for (const TMXSoil_MaterialModel model : kSoftSoilModels) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model, {{"eInit", TValue::FromDouble(1.0)}});
    EXPECT_EQ(Method(), mxsirmStandard);
    Set("lambdaModified", 0.1);
    Set("kappaModified", 0.02);
    EXPECT_TRUE(Editable("lambdaModified"));
    EXPECT_TRUE(Editable("kappaModified"));
    for (const char* name : {"SSSOCc", "SSSOCs", "CC", "CS"}) EXPECT_FALSE(Editable(name)) << name;
    EXPECT_NEAR(Shown("SSSOCc"), kLn10 * 0.1 * 2, 1e-12);
    EXPECT_NEAR(Shown("SSSOCs"), kLn10 * 0.5 * 0.02 * 2, 1e-12);
    EXPECT_EQ(Shown("CC"), Shown("SSSOCc"));
    EXPECT_NEAR(Shown("lambdaModifiedkappaModifiedRatio"), 5.0, 1e-12);
    EXPECT_EQ(Shown("pRef"), 100000.0);
    EXPECT_EQ(Shown("SSSOPRef"), 100000.0);
    EXPECT_FALSE(Editable("pRef"));
    EXPECT_NEAR(Shown("KRef"), 100000.0 / 0.02, 1e-6);
    // Only the two ways are offered.
    auto* method = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(Soil.get(), "IndexMethod"));
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->IsDisabledIntValue(static_cast<int>(mxsirmFromSoilIntrinsics)));
    EXPECT_FALSE(method->IsDisabledIntValue(static_cast<int>(mxsirmStandard)));
    EXPECT_FALSE(method->IsDisabledIntValue(static_cast<int>(mxsirmAlternatives)));
  }
}

// Cc 0.23026 with e 1 is λ* 0.05; typing λ* 0.05 back gives Cc 0.23026 again.
TEST_F(SoftSoilModel, TypingAnIndexSwitchesTheWayAndKeepsTheOtherWaysValues) {
  Make(mxsmmSoftSoil, {{"eInit", TValue::FromDouble(1.0)}});
  Set("lambdaModified", 0.1);
  Set("kappaModified", 0.02);
  Set("SSSOCc", 0.23026);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  EXPECT_NEAR(Shown("lambdaModified"), 0.05, 1e-6);
  // Cs is what it showed before the switch, so κ* is unchanged.
  EXPECT_NEAR(Stored("SSSOCsDirect"), kLn10 * 0.5 * 0.02 * 2, 1e-12);
  EXPECT_NEAR(Shown("kappaModified"), 0.02, 1e-12);
  EXPECT_TRUE(Editable("CC"));
  EXPECT_FALSE(Editable("lambdaModified"));
  Set("lambdaModified", 0.05);
  EXPECT_EQ(Method(), mxsirmStandard);
  EXPECT_NEAR(Shown("SSSOCc"), 0.23026, 1e-5);
  EXPECT_NEAR(Stored("KappaStarDirect"), 0.02, 1e-12);
  // The alias writes through to the index.
  Set("CC", 0.46052);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  EXPECT_NEAR(Shown("lambdaModified"), 0.1, 1e-6);
}

TEST_F(SoftSoilModel, UseAlternativesKeepsTheValuesShownBeforeTheSwitch) {
  Make(mxsmmSOInviscid, {{"eInit", TValue::FromDouble(1.0)}});
  Set("lambdaModified", 0.1);
  Set("kappaModified", 0.02);
  SetFlag("UseAlternatives", true);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  EXPECT_NEAR(Stored("SSSOCcDirect"), kLn10 * 0.1 * 2, 1e-12);
  EXPECT_NEAR(Stored("SSSOCsDirect"), kLn10 * 0.02, 1e-12);
  Set("SSSOCc", 0.5);
  EXPECT_NEAR(Shown("lambdaModified"), 0.5 / (kLn10 * 2), 1e-12);
  EXPECT_NEAR(Shown("kappaModified"), 0.02, 1e-12);
  SetFlag("UseAlternatives", false);
  EXPECT_EQ(Method(), mxsirmStandard);
  EXPECT_NEAR(Stored("LambdaStarDirect"), 0.5 / (kLn10 * 2), 1e-12);
  EXPECT_NEAR(Shown("kappaModified"), 0.02, 1e-12);
}

// With the soil intrinsics' indices (a stored method the editor does not
// offer: a material in a manager moves it to the first offered way) Cc and Cs
// are the intrinsics', and nothing of the group's own changes.
TEST_F(SoftSoilModel, TheIntrinsicOriginShowsTheIntrinsicIndicesAndStoresNothing) {
  Soil = test::MakeSoilMaterialX(mxsmmSoftSoil, {{"eInit", TValue::FromDouble(1.0)}});
  Set("lambdaModified", 0.1);
  Set("kappaModified", 0.02);
  T::SetInternalEnumValueFrom(Soil.get(), "IntrinsicCSCCMethod", mxsamManual);
  T::SetInternalPropertyValueFrom(Soil.get(), "IntrinsicCcDirect", 0.6);
  T::SetInternalPropertyValueFrom(Soil.get(), "IntrinsicCsDirect", 0.08);
  T::SetInternalEnumValueFrom(Soil.get(), "IndexMethod", mxsirmFromSoilIntrinsics);
  EXPECT_NEAR(Shown("SSSOCc"), 0.6, 1e-12);
  EXPECT_NEAR(Shown("SSSOCs"), 0.08, 1e-12);
  EXPECT_NEAR(Shown("lambdaModified"), 0.6 / (kLn10 * 2), 1e-12);
  EXPECT_NEAR(Shown("kappaModified"), 2 * 0.08 / (kLn10 * 2), 1e-12);
  EXPECT_EQ(Stored("LambdaStarDirect"), 0.1);
  EXPECT_EQ(Stored("KappaStarDirect"), 0.02);
  EXPECT_EQ(Stored("SSSOCcDirect"), 0.0);
  EXPECT_EQ(Stored("SSSOCsDirect"), 0.0);
  // In the alternative way with manual intrinsics the typed indices are read, λ* and κ* follow them.
  Set("SSSOCc", 0.5);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  EXPECT_EQ(Shown("SSSOCc"), 0.5);
  EXPECT_NEAR(Shown("lambdaModified"), 0.5 / (kLn10 * 2), 1e-12);
  // A managed soil does not keep the method that is not offered.
  Make(mxsmmSoftSoil);
  T::SetInternalEnumValueFrom(Soil.get(), "IndexMethod", mxsirmFromSoilIntrinsics);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(Soil.get());
  EXPECT_EQ(Method(), mxsirmStandard);
}

TEST_F(SoftSoilModel, AZeroKappaGivesZeroRatioModulusAndShearModulus) {
  for (const TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSOInviscid}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model);
    Set("lambdaModified", 0.1);
    EXPECT_EQ(Shown("kappaModified"), 0.0);
    EXPECT_EQ(Shown("lambdaModifiedkappaModifiedRatio"), 0.0);
    EXPECT_EQ(Shown("KRef"), 0.0);
    EXPECT_EQ(model == mxsmmSoftSoil ? TSoilMaterialXSupport::GrefForSSGetter(Soil.get())
                                     : TSoilMaterialXSupport::GrefForSOGetter(Soil.get()),
              0.0);
  }
}

// The void ratio's lower bound keeps 1 + e away from zero: a typed −1 is held
// at the bound and every modified index stays finite (the getters' division
// texts for e = −1 are the framework's, tested there).
TEST_F(SoftSoilModel, AVoidRatioOfMinusOneIsHeldAtItsBound) {
  for (const TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmSOViscid}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model);
    SetFlag("UseAlternatives", true);
    Set("SSSOCc", 0.5);
    Set("eInit", -1.0);
    EXPECT_EQ(Stored("eInit"), 1e-9);
    for (const char* name : {"lambdaModified", "kappaModified", "muModified", "alphaStar"})
      if (T::GetUserPropertyFrom(Soil.get(), name)) {
        EXPECT_TRUE(std::isfinite(Shown(name))) << name;
      }
    EXPECT_NEAR(Shown("lambdaModified"), 0.5 / (kLn10 * (1 + 1e-9)), 1e-12);
  }
}

// ---- Soft Soil: M, K0nc and its defaults

TEST(SoftSoilCslSlope, TheWorkedExampleAndTheEqualIndices) {
  EXPECT_NEAR(SoftSoilCslSlope(0.5, 0.15, 5.0), 3 * std::sqrt(0.0625 + 0.5 * 0.7 * 4 / 6.425), 1e-12);
  EXPECT_NEAR(SoftSoilCslSlope(0.5, 0.15, 5.0), 1.5886, 1e-4);
  for (const double k0 : {0.3, 0.5, 0.8})
    EXPECT_NEAR(SoftSoilCslSlope(k0, 0.2, 1.0), 3 * (1 - k0) / (1 + 2 * k0), 1e-12) << k0;
  // d zero: (1 + 2K0)(1 − 2ν) r = (1 − K0)(1 + ν).
  EXPECT_EQ(SoftSoilCslSlope(0.5, 0.25, 0.625), 0.0);
  // c below zero.
  EXPECT_EQ(SoftSoilCslSlope(0.5, 0.15, 0.5), 0.0);
}

TEST_F(SoftSoilModel, ANewSoftSoilUsesTheDefaultsUntilTheyAreSwitchedOff) {
  for (const TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSoftSoilCreep}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model, {{"phi", TValue::FromDouble(30.0)}});
    EXPECT_TRUE(T::GetUserBooleanValueFrom(Soil.get(), "UseDefaults"));
    EXPECT_NEAR(Shown("SSK0nc"), 0.5, 1e-12);
    EXPECT_NEAR(Shown("K0NC"), 0.5, 1e-12);
    EXPECT_FALSE(Editable("SSK0nc"));
    EXPECT_FALSE(Editable("K0NC"));
    EXPECT_EQ(Shown("nuUR"), 0.15);
    EXPECT_EQ(Stored("SSK0ncDirect"), 1.0);
    SetFlag("UseDefaults", false);
    EXPECT_FALSE(T::GetInternalBooleanValueFrom(Soil.get(), "SSUseDefault"));
    EXPECT_EQ(Shown("SSK0nc"), 1.0);
    EXPECT_TRUE(Editable("K0NC"));
    Set("K0NC", 0.6);
    EXPECT_EQ(Stored("SSK0ncDirect"), 0.6);
  }
}

TEST_F(SoftSoilModel, TheSoftSoilSlopeFollowsK0ncNuAndTheIndexRatio) {
  Make(mxsmmSoftSoil, {{"phi", TValue::FromDouble(30.0)}});
  Set("lambdaModified", 0.1);
  Set("kappaModified", 0.02);
  EXPECT_NEAR(Shown("SSM"), 1.5886, 1e-4);
  EXPECT_EQ(Shown("M"), Shown("SSM"));
  EXPECT_FALSE(Editable("M"));
  Set("M", 2.0);
  EXPECT_NEAR(Shown("M"), 1.5886, 1e-4);
  // nuUR writes through to the model's own ν_ur.
  Set("nuUR", 0.2);
  EXPECT_EQ(Stored("SSNuUr"), 0.2);
  EXPECT_NEAR(Shown("SSM"), SoftSoilCslSlope(0.5, 0.2, 5.0), 1e-12);
  // K0 of a normally consolidated soil is K0nc; overconsolidated it follows ν_ur.
  EXPECT_NEAR(Shown("K0Primary"), 0.5, 1e-12);
  Set("OCR", 2.0);
  EXPECT_NEAR(Shown("K0Primary"), 0.5 * 2 - 0.2 / 0.8, 1e-12);
}

// ---- Sekiguchi-Ohta: M from the peak friction angle, K0nc from M

TEST_F(SoftSoilModel, ANewSekiguchiOhtaDerivesMAndK0ncFromThePeakAngle) {
  for (const TMXSoil_MaterialModel model : {mxsmmSOInviscid, mxsmmSOViscid}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model, {{"PeakPhi", TValue::FromDouble(30.0)}});
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "SOMCslMethod"),
              mxsfsimFromSoilIntrinsics);
    EXPECT_NEAR(Shown("SOMCsl"), 1.2, 1e-12);
    EXPECT_NEAR(Shown("M"), 1.2, 1e-12);
    EXPECT_NEAR(Shown("SOK0nc"), 0.5, 1e-12);
    EXPECT_FALSE(Editable("SOK0nc"));
    EXPECT_FALSE(Editable("K0NC"));
    EXPECT_EQ(Shown("nuUR"), 0.15);
    // A large M: K0nc is held at 0.001.
    Set("M", 5.0);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "SOMCslMethod"), mxsfsimDirect);
    EXPECT_EQ(Stored("SOMCslDirect"), 5.0);
    EXPECT_EQ(Shown("SOK0nc"), 0.001);
    // Typing the value the angle gives returns to it.
    Set("SOMCsl", 1.2);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(Soil.get(), "SOMCslMethod"),
              mxsfsimFromSoilIntrinsics);
    EXPECT_EQ(Stored("SOMCslDirect"), 5.0);
    // Without defaults K0nc is the typed one.
    SetFlag("UseDefaults", false);
    EXPECT_EQ(Shown("SOK0nc"), 1.0);
    EXPECT_TRUE(Editable("SOK0nc"));
    Set("K0NC", 0.7);
    EXPECT_EQ(Stored("SOK0ncDirect"), 0.7);
  }
}

TEST_F(SoftSoilModel, ASekiguchiOhtaMOfMinusSixIsHeldAtZeroAndItsK0ncWouldRaise) {
  Make(mxsmmSOInviscid);
  T::SetInternalEnumValueFrom(Soil.get(), "SOMCslMethod", mxsfsimDirect);
  // M is at least 0 when typed; the closure of K0nc meets −6 from the stored value's range only.
  Set("SOMCsl", -6.0);
  EXPECT_EQ(Stored("SOMCslDirect"), 0.0);
  EXPECT_NEAR(Shown("SOK0nc"), 1.0, 1e-12);
  EXPECT_EQ(test::MessageOf([] { TSMXParametersConstructorFunctions::K0ncFromCsl(-6.0); }),
            "Cannot get K_0#^nc# because of a division by zero.");
}

// G_ref = 3 (p_ref/κ*) (1 − 2ν) / (2 (1 + ν)) feeds Skempton's B and K_w/n.
TEST_F(SoftSoilModel, TheUndrainedValuesUseTheModelsShearModulus) {
  for (const TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSOInviscid}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model, {{"DrainageType", TValue::FromInteger(static_cast<std::int64_t>(mxsdtUndrainedA))}});
    Set("lambdaModified", 0.1);
    Set("kappaModified", 0.02);
    const double nu = 0.15, g = 3 * (100000.0 / 0.02) * (1 - 2 * nu) / (2 * (1 + nu));
    EXPECT_NEAR(model == mxsmmSoftSoil ? TSoilMaterialXSupport::GrefForSSGetter(Soil.get())
                                       : TSoilMaterialXSupport::GrefForSOGetter(Soil.get()),
                g, 1e-6);
    T::SetInternalEnumValueFrom(Soil.get(), "ExcessPorePressureDetermination", mxsubNuUDefinition);
    T::SetInternalEnumValueFrom(Soil.get(), "UndrainedNuDefinitionMethod", mxsundDirect);
    const double nuU = Shown("nuUEquivalent");
    EXPECT_NEAR(Shown("Kwn"), (2 * g / 3) * ((1 + nuU) / (1 - 2 * nuU) - (1 + nu) / (1 - 2 * nu)), 1e-6 * g);
  }
}

// ---- creep

TEST_F(SoftSoilModel, TheCreepIndexMovesWithTheOtherIndices) {
  Make(mxsmmSoftSoilCreep, {{"eInit", TValue::FromDouble(1.0)}});
  Set("lambdaModified", 0.1);
  Set("kappaModified", 0.02);
  Set("muModified", 0.004);
  EXPECT_NEAR(Shown("CAlpha"), kLn10 * 0.004 * 2, 1e-12);
  EXPECT_FALSE(Editable("CAlpha"));
  SetFlag("UseAlternatives", true);
  EXPECT_NEAR(Stored("CAlphaDirect"), kLn10 * 0.004 * 2, 1e-12);
  EXPECT_NEAR(Shown("muModified"), 0.004, 1e-12);
  EXPECT_TRUE(Editable("CAlpha"));
  EXPECT_FALSE(Editable("muModified"));
  SetFlag("UseAlternatives", false);
  // Typing Cα in the standard way keeps Cc and Cs first.
  Set("CAlpha", 0.02);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  EXPECT_NEAR(Stored("SSSOCcDirect"), kLn10 * 0.1 * 2, 1e-12);
  EXPECT_NEAR(Shown("lambdaModified"), 0.1, 1e-12);
  EXPECT_NEAR(Shown("kappaModified"), 0.02, 1e-12);
  EXPECT_NEAR(Shown("muModified"), 0.02 / (kLn10 * 2), 1e-12);
  // Typing λ* keeps μ* as shown.
  Set("lambdaModified", 0.2);
  EXPECT_NEAR(Stored("MuStarDirect"), 0.02 / (kLn10 * 2), 1e-12);
  // Soft Soil has no creep index to keep.
  Make(mxsmmSoftSoil);
  SetFlag("UseAlternatives", true);
  EXPECT_EQ(T::GetInternalPropertyFrom(Soil.get(), "CAlphaDirect"), nullptr);
}

TEST_F(SoftSoilModel, TheViscidSekiguchiOhtaKeepsAlphaStarAndItsRate) {
  Make(mxsmmSOViscid, {{"eInit", TValue::FromDouble(1.0)}});
  Set("alphaStar", 0.003);
  SetFlag("UseAlternatives", true);
  EXPECT_NEAR(Stored("CAlphaDirect"), kLn10 * 0.003 * 2, 1e-12);
  EXPECT_NEAR(Shown("alphaStar"), 0.003, 1e-12);
  EXPECT_FALSE(Editable("alphaStar"));
  TQvxIntrinsicProperty* rate = T::GetUserPropertyFrom(Soil.get(), "v0Dot");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(CategoryOf(rate), "CreepDeformation");
  EXPECT_EQ(dynamic_cast<TIPDoubleWithUnit*>(T::GetInternalPropertyFrom(Soil.get(), "v0Dot"))->QuantityType(),
            qtPerTime);
  EXPECT_EQ(CategoryOf(T::GetUserPropertyFrom(Soil.get(), "alphaStar")), "CreepDeformation");
}

TEST_F(SoftSoilModel, TauIsADayWhileTheDefaultsAreOn) {
  const struct {
    TMXSoil_MaterialModel Model;
    const char* Tau;
    const char* Direct;
    bool AliasRuled;
  } cases[] = {{mxsmmSoftSoilCreep, "SSTau", "SSTauDirect", true}, {mxsmmSOViscid, "SOTau", "SOTauDirect", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SoilMaterialModelToText(c.Model));
    Make(c.Model);
    EXPECT_EQ(Shown(c.Tau), 86400.0);
    EXPECT_EQ(Shown("tau"), 86400.0);
    EXPECT_FALSE(Editable(c.Tau));
    EXPECT_EQ(Editable("tau"), !c.AliasRuled);
    // Written while on: stored, the switch untouched, still a day shown.
    Set("tau", 3600.0);
    EXPECT_EQ(Stored(c.Direct), 3600.0);
    EXPECT_TRUE(T::GetUserBooleanValueFrom(Soil.get(), "UseDefaults"));
    EXPECT_EQ(Shown("tau"), 86400.0);
    SetFlag("UseDefaults", false);
    EXPECT_EQ(Shown(c.Tau), 3600.0);
    EXPECT_EQ(Shown("tau"), 3600.0);
    EXPECT_TRUE(Editable(c.Tau));
    EXPECT_EQ(CategoryOf(T::GetUserPropertyFrom(Soil.get(), "tau")), "Mechanical");
  }
}

// ---- the reference formulas, through the fixtures' soils

TEST_F(SoftSoilModel, TheFixtureSoilsShowTheWorkedExamples) {
  for (const TMXSoil_MaterialModel model : kSoftSoilModels) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Soil = test::SoftSoilX(model, &Manager);
    EXPECT_NEAR(Shown("SSSOCc"), kLn10 * 0.1 * 2, 1e-12);
    EXPECT_NEAR(Shown("K0NC"), 0.5, 1e-12);
    const bool so = model == mxsmmSOInviscid || model == mxsmmSOViscid;
    EXPECT_NEAR(Shown("M"), so ? 1.2 : 1.5886, so ? 1e-12 : 1e-4);
  }
  Soil = test::SoftSoilX(mxsmmSoftSoilCreep, &Manager);
  EXPECT_NEAR(Shown("CAlpha"), 0.01842, 1e-5);
}

TEST_F(SoftSoilModel, TheSlopesAndIndicesAgreeWithTheReferenceTable) {
  // M of Soft Soil from K0nc typed, ν_ur and λ*/κ* (κ* 0.02, λ* r κ*).
  Make(mxsmmSoftSoil);
  SetFlag("UseDefaults", false);
  for (const std::vector<double>& row : test::ReferenceRows("soft_soil_csl")) {
    Set("K0NC", row[0]);
    Set("nuUR", row[1]);
    Set("kappaModified", 0.02);
    Set("lambdaModified", 0.02 * row[2]);
    EXPECT_NEAR(Shown("M"), row[3], 1e-9) << row[0] << " " << row[1] << " " << row[2];
  }
  // Sekiguchi-Ohta's M of φ_max and K0nc of M.
  Make(mxsmmSOInviscid);
  for (const std::vector<double>& row : test::ReferenceRows("csl_slope")) {
    Set("PeakPhi", row[0]);
    EXPECT_NEAR(Shown("M"), row[1], 1e-12) << row[0];
    EXPECT_NEAR(Shown("K0NC"), std::max(0.001, 1 - 3 * row[1] / (row[1] + 6)), 1e-12) << row[0];
  }
  for (const std::vector<double>& row : test::ReferenceRows("k0nc_of_csl")) {
    Set("M", row[0]);
    EXPECT_NEAR(Shown("SOK0nc"), row[1], 1e-12) << row[0];
  }
  // The modified indices of typed indices, creep index included.
  Make(mxsmmSoftSoilCreep);
  SetFlag("UseAlternatives", true);
  for (const std::vector<double>& row : test::ReferenceRows("modified_indices")) {
    Set("eInit", row[3]);
    Set("SSSOCc", row[0]);
    Set("SSSOCs", row[1]);
    Set("CAlpha", row[2]);
    EXPECT_NEAR(Shown("lambdaModified"), row[4], 1e-12);
    EXPECT_NEAR(Shown("kappaModified"), row[5], 1e-12);
    EXPECT_NEAR(Shown("muModified"), row[6], 1e-12);
  }
  // G_ref of p_ref, ν_ur and κ* (the reference pressure is fixed at 100 kN/m²).
  Make(mxsmmSoftSoil);
  for (const std::vector<double>& row : test::ReferenceRows("gref_soft_soil")) {
    if (row[0] != 100000.0) continue;
    Set("nuUR", row[1]);
    Set("kappaModified", row[2]);
    EXPECT_NEAR(TSoilMaterialXSupport::GrefForSSGetter(Soil.get()), row[3], 1e-9 * std::max(1.0, row[3]));
  }
}

// ---- where the shared names sit

TEST_F(SoftSoilModel, TheSharedNamesSitInTheirCategories) {
  const struct {
    const char* Name;
    const char* Category;
  } placed[] = {{"nuUR", "Stiffness"},
                {"M", "Strength"},
                {"K0NC", "Miscellaneous"},
                {"UseDefaults", "Miscellaneous"},
                {"pRef", "Miscellaneous"},
                {"CC", "Alternatives"},
                {"CS", "Alternatives"},
                {"IndexMethod", "Stiffness"},
                {"UseAlternatives", "Alternatives"},
                {"lambdaModified", "Stiffness"},
                {"SSSOCc", "Alternatives"}};
  for (const TMXSoil_MaterialModel model : kSoftSoilModels) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    Make(model);
    for (const auto& p : placed) {
      TQvxIntrinsicProperty* property = T::GetUserPropertyFrom(Soil.get(), p.Name);
      ASSERT_NE(property, nullptr) << p.Name;
      EXPECT_EQ(CategoryOf(property), p.Category) << p.Name;
    }
  }
  Make(mxsmmSoftSoilCreep);
  EXPECT_EQ(CategoryOf(T::GetUserPropertyFrom(Soil.get(), "CAlpha")), "Alternatives");
  EXPECT_EQ(CategoryOf(T::GetUserPropertyFrom(Soil.get(), "muModified")), "Stiffness");
}

}  // namespace soft_soil_test
}  // namespace qvx
