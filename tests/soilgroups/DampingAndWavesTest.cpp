// The Rayleigh damping of soils (coefficients typed or from two targets) and
// the wave velocities of linear elastic and Mohr-Coulomb soils.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/QvxIPEnumerations.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Fixture whose member order matters. Soils is constructed first, so the groups are registered
// before any material is made, and Manager takes the address of Ids, so Ids must be declared
// before it and is destroyed after it.
struct DampingAndWavesTest : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  double Gravity = 9.81;

  // The soil is made under Manager, so changing an input reconfigures it; the tests on visibility
  // and editability rely on that.
  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb) {
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(AModel, {}, &Manager);
    // The callback captures the fixture and reads Gravity each time it is called, so a test
    // changes gravity by assigning the member. A name other than these two gets an empty TValue.
    // The fixture must outlive the soil.
    soil->SetPropertyQueryFunc([this](const std::string& AName) {
      if (AName == "Gravity") return TValue::FromDouble(Gravity);
      if (AName == "WaterWeight") return TValue::FromDouble(9810.0);
      return TValue();
    });
    return soil;
  }
  // Reads through the user property, which may compute its value; Stored reads the internal
  // property behind it. Comparing the two shows whether a value was typed or derived.
  static double Shown(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetUserPropertyValueFrom(ASoil, AName);
  }
  static double Stored(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetInternalPropertyValueFrom(ASoil, AName);
  }
  static void Type(TQvxMaterialX* ASoil, const std::string& AName, double AValue) {
    T::SetUserPropertyValueFrom(ASoil, AName, AValue);
  }
  static TMXCommon_RayleighDampingInputMethod Method(TQvxMaterialX* ASoil) {
    return T::GetInternalEnumValueFrom<TMXCommon_RayleighDampingInputMethod>(ASoil, "RayleighDampingInputMethod");
  }
  static bool Visible(TQvxMaterialX* ASoil, const char* AName) {
    return T::GetUserPropertyFrom(ASoil, AName)->IsPublished();
  }
  static bool Editable(TQvxMaterialX* ASoil, const char* AName) {
    return !T::GetUserPropertyFrom(ASoil, AName)->ReadOnly();
  }
};

TEST_F(DampingAndWavesTest, CoefficientsFromTwoTargetsMatchTheReference) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  EXPECT_EQ(Method(sand.get()), mxcrdimSDOFEquivalent);
  EXPECT_EQ(Shown(sand.get(), "TargetFrequency1"), 0.1);
  EXPECT_EQ(Shown(sand.get(), "TargetFrequency2"), 1.0);
  EXPECT_EQ(Shown(sand.get(), "RayleighAlpha"), 0.0);
  EXPECT_EQ(Shown(sand.get(), "RayleighBeta"), 0.0);
  // Columns are damping 1, damping 2 (both in percent), frequency 1, frequency 2, expected alpha
  // and expected beta. Each row gets a fresh soil, so no input method or target carries over from
  // the row before.
  for (const std::vector<double>& row : test::ReferenceRows("rayleigh")) {
    SCOPED_TRACE(testing::Message() << "xi " << row[0] << "/" << row[1] << " at " << row[2] << "/" << row[3] << " Hz");
    QvxPtr<TQvxMaterialX> soil = Soil();
    Type(soil.get(), "TargetFrequency1", row[2]);
    Type(soil.get(), "TargetFrequency2", row[3]);
    Type(soil.get(), "TargetDamping1", row[0]);
    Type(soil.get(), "TargetDamping2", row[1]);
    EXPECT_NEAR(Shown(soil.get(), "RayleighAlpha"), row[4], 1e-12);
    EXPECT_NEAR(Shown(soil.get(), "RayleighBeta"), row[5], 1e-12);
    // The target reads back exactly as typed; it is not recomputed from the rounded coefficients.
    EXPECT_EQ(Shown(soil.get(), "TargetDamping1"), row[0]);
  }
}

TEST_F(DampingAndWavesTest, TypingACoefficientOrATargetSwitchesTheInputAndKeepsTheOtherValues) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  // The second frequency keeps its default of 1.0, so both targets now sit at 1 Hz with 5 percent
  // damping. That is why one formula serves for both ratios further down.
  Type(sand.get(), "TargetFrequency1", 1.0);
  Type(sand.get(), "TargetDamping1", 5.0);
  Type(sand.get(), "TargetDamping2", 5.0);
  // Taken while beta is still computed, to prove below that typing alpha freezes this value into
  // the direct store.
  const double beta = Shown(sand.get(), "RayleighBeta");
  EXPECT_FALSE(Editable(sand.get(), "RayleighAlpha"));
  EXPECT_TRUE(Visible(sand.get(), "TargetDamping1"));
  // A typed alpha: direct input, the computed beta kept, the targets refreshed.
  Type(sand.get(), "RayleighAlpha", 0.2);
  EXPECT_EQ(Method(sand.get()), mxcrdimDirect);
  EXPECT_EQ(Stored(sand.get(), "RayleighAlphaDirect"), 0.2);
  EXPECT_NEAR(Stored(sand.get(), "RayleighBetaDirect"), beta, 1e-15);
  const double pi = 3.141592653589793;
  // Damping is alpha / (2 omega) + beta omega / 2 with omega = 2 pi f, hence alpha / (4 pi f) +
  // beta pi f, times 100 for percent. At 1 Hz an alpha of 0.2 alone contributes about 1.59
  // percent.
  EXPECT_NEAR(Stored(sand.get(), "TargetDamping1Direct"), (0.2 / (4 * pi * 1.0) + beta * pi * 1.0) * 100, 1e-9);
  EXPECT_NEAR(Shown(sand.get(), "TargetDamping2"), (0.2 / (4 * pi * 1.0) + beta * pi * 1.0) * 100, 1e-9);
  EXPECT_TRUE(Editable(sand.get(), "RayleighAlpha"));
  // In direct input the targets are hidden but can still be written, which the next step uses to
  // switch the method back.
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"})
    EXPECT_FALSE(Visible(sand.get(), name)) << name;
  // A typed target in direct input: the other ratio frozen at its shown value.
  const double xi2 = Shown(sand.get(), "TargetDamping2");
  Type(sand.get(), "TargetDamping1", 3.0);
  EXPECT_EQ(Method(sand.get()), mxcrdimSDOFEquivalent);
  EXPECT_NEAR(Stored(sand.get(), "TargetDamping2Direct"), xi2, 1e-12);
  EXPECT_EQ(Stored(sand.get(), "TargetDamping1Direct"), 3.0);
  // Switching the method keeps the coefficients shown.
  const double alpha = Shown(sand.get(), "RayleighAlpha");
  // Goes through the user property, as a choice on screen would, so the effects of changing the
  // method run too. Writing the stored value would not test them.
  dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(sand.get(), "RayleighDampingInputMethod"))
      ->SetIntValue(static_cast<std::int32_t>(mxcrdimDirect));
  EXPECT_NEAR(Shown(sand.get(), "RayleighAlpha"), alpha, 1e-15);
  // The angular frequency writes the frequency.
  Type(sand.get(), "TargetOmega1", 2.0 * pi);
  // Omega is 2 pi f, so 2 pi rad/s reads back as 1 Hz.
  EXPECT_NEAR(Shown(sand.get(), "TargetFrequency1"), 1.0, 1e-15);
}

TEST_F(DampingAndWavesTest, WaveVelocitiesComeFromGNuAndTheUnitWeightAndWriteG) {
  // Columns are G, nu, gravity, unit weight, expected Vs and expected Vp.
  for (const std::vector<double>& row : test::ReferenceRows("soil_waves")) {
    SCOPED_TRACE(testing::Message() << "G " << row[0] << ", nu " << row[1]);
    Gravity = row[2];
    QvxPtr<TQvxMaterialX> soil = Soil(mxsmmLinearElastic);
    // G and nu are written to the store directly. Typing nu would rescale G to hold Young's
    // modulus, and the row's G would be lost.
    T::SetInternalPropertyValueFrom(soil.get(), "GRef", row[0]);
    T::SetInternalPropertyValueFrom(soil.get(), "ElasticNu", row[1]);
    Type(soil.get(), "gammaUnsat", row[3]);
    EXPECT_NEAR(Shown(soil.get(), "Vs"), row[4], 1e-9);
    EXPECT_NEAR(Shown(soil.get(), "Vp"), row[5], 1e-9);
    // Typed back: the same G, nu unchanged.
    Type(soil.get(), "Vp", row[5]);
    EXPECT_NEAR(Stored(soil.get(), "GRef"), row[0], 1e-6 * row[0]);
    // G grows with the square of the shear wave velocity at a fixed density, so twice Vs must give
    // four times G.
    Type(soil.get(), "Vs", 2.0 * row[4]);
    EXPECT_NEAR(Stored(soil.get(), "GRef"), 4.0 * row[0], 1e-6 * row[0]);
    EXPECT_EQ(Stored(soil.get(), "ElasticNu"), row[1]);
  }
  // Without a unit weight: both 0, and writing changes nothing.
  Gravity = 9.81;
  // The unit weight is left at its initial value here. Gravity was put back to 9.81 first, so the
  // zero velocities come from the missing weight and not from the last row's gravity.
  QvxPtr<TQvxMaterialX> weightless = Soil();
  T::SetInternalPropertyValueFrom(weightless.get(), "GRef", 8.0e7);
  EXPECT_EQ(Shown(weightless.get(), "Vs"), 0.0);
  EXPECT_EQ(Shown(weightless.get(), "Vp"), 0.0);
  // With no density a velocity cannot be turned into a modulus, so both writes must leave G
  // exactly at 8.0e7.
  Type(weightless.get(), "Vs", 200.0);
  Type(weightless.get(), "Vp", 300.0);
  EXPECT_EQ(Stored(weightless.get(), "GRef"), 8.0e7);
}

}  // namespace
}  // namespace qvx
