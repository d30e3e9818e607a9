// Unit weights, void ratio and the project's quantities every soil reads.
#include <gtest/gtest.h>

#include <string>

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Soils of a project with g = 9.81 m/s2 and water of 9810 N/m3 (1000 kg/m3), under an object manager.
struct UnitWeightsTest : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  // The manager is given the address of the register, so the register is declared first and
  // outlives it.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  // The soils read this through the fixture on each query, so a test can change gravity after its
  // soil is made.
  double Gravity = 9.81;

  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb) {
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(AModel, {}, &Manager);
    // The function captures the fixture, so a soil made here must not be queried after the fixture
    // is gone. Names other than these two get an empty value.
    soil->SetPropertyQueryFunc([this](const std::string& AName) {
      if (AName == "Gravity") return TValue::FromDouble(Gravity);
      if (AName == "WaterWeight") return TValue::FromDouble(9810.0);
      return TValue();
    });
    return soil;
  }
  static void Derived(TQvxMaterialX* ASoil, bool AValue) {
    // Sets the stored mode directly and leaves the typed unit weights as they are.
    T::SetInternalEnumValueFrom<TMXSoil_GammaInputMethod>(ASoil, "GammaInputMethod",
                                                          AValue ? mxsgimDerived : mxsgimDirect);
  }
};

TEST_F(UnitWeightsTest, DerivedUnitWeightsFollowPorosityDensityAndSaturationAndTheSaturationComesBack) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  T::SetUserPropertyValueFrom(sand.get(), "nInit", 0.4);
  T::SetUserPropertyValueFrom(sand.get(), "rhoS", 2650.0);
  T::SetInternalPropertyValueFrom(sand.get(), "SaturationAssumedDirect", 50.0);
  Derived(sand.get(), true);
  // The grains weigh 0.6 * 2650 * 9.81 = 15597.9. Water in half of the pores adds 0.5 * 0.4 * 9810
  // = 1962, and full pores add 3924, which gives the saturated weight below.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "gammaUnsat"), 17559.9, 1e-6);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "gammaSat"), 19521.9, 1e-6);
  // Writes of the unit weights do not apply in the derived mode.
  T::SetUserPropertyValueFrom(sand.get(), "gammaUnsat", 15000.0);
  T::SetUserPropertyValueFrom(sand.get(), "gammaSat", 16000.0);
  // The stored weights are still 0, so the writes above were dropped and not kept for a later
  // return to the typed mode.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "GammaUnsatDirect"), 0.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "GammaSatDirect"), 0.0);
  // Typed: the saturation computed back from gamma_unsat.
  Derived(sand.get(), false);
  T::SetUserPropertyValueFrom(sand.get(), "gammaUnsat", 17559.9);
  T::SetUserPropertyValueFrom(sand.get(), "gammaSat", 20000.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "gammaSat"), 20000.0);
  // (17559.9 - 15597.9) / 3924 = 0.5, shown in percent. The typed gamma_sat of 20000 differs from
  // the derived 19521.9 and has no effect on this result.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "SaturationAssumed"), 50.0, 1e-9);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "rhoPoreFluid"), 1000.0, 1e-9);
}

TEST_F(UnitWeightsTest, UndrainedCAndNonPorousSoilsWeighTheSameSaturatedAndUnsaturated) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  T::SetUserPropertyValueFrom(sand.get(), "gammaUnsat", 17000.0);
  T::SetUserPropertyValueFrom(sand.get(), "gammaSat", 20000.0);
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedC, mxsdtNonPorous}) {
    SCOPED_TRACE(std::string(EnumName(drainage)));
    T::SetUserPropertyValueFrom(sand.get(), "DrainageType", TValue::FromInteger(static_cast<std::int64_t>(drainage)));
    // The saturated weight shows the unsaturated 17000, while the typed 20000 stays stored and
    // returns once the soil is drained again.
    EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "gammaSat"), 17000.0);
    EXPECT_TRUE(T::GetUserPropertyFrom(sand.get(), "gammaSat")->ReadOnly());
  }
  T::SetUserPropertyValueFrom(sand.get(), "DrainageType", TValue::FromInteger(static_cast<std::int64_t>(mxsdtDrained)));
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "gammaSat"), 20000.0);
  EXPECT_FALSE(T::GetUserPropertyFrom(sand.get(), "gammaSat")->ReadOnly());
}

TEST_F(UnitWeightsTest, WritingTheSaturationSwitchesToDerivedWeightsAndSetsTheWaterContent) {
  QvxPtr<TQvxMaterialX> clay = Soil(mxsmmSoftSoil);
  T::SetUserPropertyValueFrom(clay.get(), "eInit", 1.0);
  T::SetUserPropertyValueFrom(clay.get(), "rhoS", 2500.0);
  // This one write has three effects, checked below: the mode becomes derived, the saturation is
  // stored in percent, and the water content is computed from it. The void ratio and particle
  // density must be set before it.
  T::SetUserPropertyValueFrom(clay.get(), "SaturationAssumed", 80.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_GammaInputMethod>(clay.get(), "GammaInputMethod"), mxsgimDerived);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "SaturationAssumedDirect"), 80.0);
  // W_n = S e rho_pf / rho_s
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(clay.get(), "Wn"), 80.0 * 1.0 * 1000.0 / 2500.0, 1e-9);
  // Without particle density the water content is left alone.
  T::SetUserPropertyValueFrom(clay.get(), "rhoS", 0.0);
  T::SetUserPropertyValueFrom(clay.get(), "SaturationAssumed", 40.0);
  // 32 is the result of the first write, 80 * 1000 / 2500. The density of 0 cannot serve as a
  // divisor, so the saturation of 40 does not change it.
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(clay.get(), "Wn"), 32.0, 1e-9);
}

TEST_F(UnitWeightsTest, VoidRatioAndPorosityBothWays) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "eInit"), 0.5);
  T::SetUserPropertyValueFrom(sand.get(), "eInit", 1.0);
  // n = e / (1 + e), so e 1 gives 0.5. Back the other way e = n / (1 - n), so n 0.2 gives 0.25.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "nInit"), 0.5, 1e-12);
  T::SetUserPropertyValueFrom(sand.get(), "nInit", 0.2);
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(sand.get(), "eInit"), 0.25, 1e-12);
  // At n 1 the divisor 1 - n is zero, so the write changes nothing and e keeps the 0.25 from
  // before.
  T::SetUserPropertyValueFrom(sand.get(), "nInit", 1.0);
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(sand.get(), "eInit"), 0.25, 1e-12);
  // The stored minimum keeps e positive.
  T::SetUserPropertyValueFrom(sand.get(), "eInit", -1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "eInit"), 1e-9);
}

TEST_F(UnitWeightsTest, ProjectQuantitiesOutsideAProjectOrWithoutGravityAreReported) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), "GravityAcceleration"), 9.81);
  // The density is the water weight over gravity, 9810 / 9.81, which is why zero gravity has its
  // own error below.
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "RhoWater"), 1000.0, 1e-9);
  Gravity = 0.0;
  try {
    T::GetUserPropertyValueFrom(sand.get(), "RhoWater");
    // Reached when the read does not throw. It records a failure without ending the test, so the
    // checks that follow still run.
    ADD_FAILURE() << "a water density without gravity";
  } catch (const ESoilMaterialXDerivedParametersConstructor& e) {
    EXPECT_STREQ(e.what(), "Water density from project cannot be calculated, because the gravity is zero");
  }
  // This soil has neither an object manager nor a query function, so it has no project to ask.
  QvxPtr<TQvxMaterialX> loose = MakeSoilMaterialX(mxsmmMohrCoulomb);
  const std::pair<const char*, const char*> errors[] = {
      {"GravityAcceleration", "Gravity from project is not accessible"},
      {"RhoWater", "Water density from project is not accessible"},
      {"rhoPoreFluid", "Water density from project is not accessible"}};
  for (const auto& [name, message] : errors) {
    SCOPED_TRACE(name);
    try {
      T::GetUserPropertyValueFrom(loose.get(), name);
      ADD_FAILURE() << "read outside a project";
    } catch (const ESoilMaterialXDerivedParametersConstructor& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
}  // namespace qvx
