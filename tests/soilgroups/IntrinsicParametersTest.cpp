// The soil's intrinsic parameters: defaults, the automatic K0nc and indices and
// their switch to typed values and back, the particle density's rule.
#include <gtest/gtest.h>

#include <cmath>

#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;
using T = TMaterialXTools;

// Nothing is typed here but the peak angle, so K0nc = 1 - sin 30 = 0.5 is derived, and the three
// indices show their automatic value of 1e-9.
TEST(IntrinsicParametersGroup, ANewSoilDerivesK0ncAndTheIndicesFromItsPeakAngle) {
  ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmMohrCoulomb, {{"PeakPhi", TValue::FromDouble(30.0)}});
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "rhoS"), 2600.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(sand.get(), "IntrinsicK0NCMethod"),
            mxsfsimFromSoilIntrinsics);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(sand.get(), "IntrinsicCSCCMethod"), mxsamAutomatic);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "IntrinsicK0NC"), 0.5, 1e-12);
  for (const char* index : {"IntrinsicCS", "IntrinsicCC", "IntrinsicCAlpha"})
    EXPECT_EQ(T::GetUserPropertyValueFrom(sand.get(), index), 1e-9) << index;
  // Clamped to 90: then 1 - sin 90 = 0.
  T::SetUserPropertyValueFrom(sand.get(), "PeakPhi", 120.0);
  // Compared exactly, because the limit itself is stored and not the 120 that was written; K0nc
  // below goes through a sine and needs a tolerance.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(sand.get(), "PeakPhi"), 90.0);
  EXPECT_NEAR(T::GetUserPropertyValueFrom(sand.get(), "IntrinsicK0NC"), 0.0, 1e-12);
}

TEST(IntrinsicParametersGroup, TypedValuesSwitchToDirectAndTheAutomaticValueSwitchesBack) {
  ScopedSoilMaterialsX soils;
  // No peak angle is given, so the automatic K0nc of this soil is 1. That makes 0.6 a differing
  // value, which switches to direct, and 1.0 the value that switches back.
  QvxPtr<TQvxMaterialX> clay = MakeSoilMaterialX(mxsmmSoftSoil);
  T::SetUserPropertyValueFrom(clay.get(), "IntrinsicK0NC", 0.6);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(clay.get(), "IntrinsicK0NCMethod"),
            mxsfsimDirect);
  // The stored value is checked as well as the method, because it has to survive the return to
  // automatic below.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "IntrinsicK0ncDirect"), 0.6);
  // 1 - sin 0: automatic again, the typed value kept.
  T::SetUserPropertyValueFrom(clay.get(), "IntrinsicK0NC", 1.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(clay.get(), "IntrinsicK0NCMethod"),
            mxsfsimFromSoilIntrinsics);
  // Writing 1.0 changed the method alone; had it been stored, this would read 1.0.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "IntrinsicK0ncDirect"), 0.6);

  // One method for the three indices.
  T::SetUserPropertyValueFrom(clay.get(), "IntrinsicCC", 0.2);
  // Typing C_c turned all three indices manual at once.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(clay.get(), "IntrinsicCSCCMethod"), mxsamManual);
  EXPECT_EQ(T::GetUserPropertyValueFrom(clay.get(), "IntrinsicCC"), 0.2);
  // C_s was not typed, so after the switch it shows its stored 0 and no longer the automatic 1e-9.
  // Typing one index therefore changes what the others show.
  EXPECT_EQ(T::GetUserPropertyValueFrom(clay.get(), "IntrinsicCS"), 0.0);
  // Typing C_s = 1e-9 keeps them typed; typing C_alpha = 1e-9 makes them automatic.
  T::SetUserPropertyValueFrom(clay.get(), "IntrinsicCS", 1e-9);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(clay.get(), "IntrinsicCSCCMethod"), mxsamManual);
  // The return to automatic hangs on C_alpha: the same 1e-9 written to C_s just above did not
  // cause it.
  T::SetUserPropertyValueFrom(clay.get(), "IntrinsicCAlpha", 1e-9);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(clay.get(), "IntrinsicCSCCMethod"), mxsamAutomatic);
  EXPECT_EQ(T::GetUserPropertyValueFrom(clay.get(), "IntrinsicCC"), 1e-9);
  // C_c shows 1e-9 again, but the typed 0.2 stays stored for the next time the indices are typed.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(clay.get(), "IntrinsicCcDirect"), 0.2);
}

TEST(IntrinsicParametersGroup, TheParticleDensityShowsIn2DModelsOnly) {
  for (auto geometry : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(geometry == mxcgt2D ? "2D" : "3D");
    // The geometry is scoped to one pass, and the soil is made inside it so that its rules see
    // that geometry.
    ScopedSoilMaterialsX soils(geometry);
    QvxPtr<TQvxMaterialX> sand = MakeSoilMaterialX(mxsmmLinearElastic);
    TQvxIntrinsicProperty* density = T::GetUserPropertyFrom(sand.get(), "rhoS");
    // Asserted because the property exists in both geometries; the rule hides it and does not
    // remove it.
    ASSERT_NE(density, nullptr);
    // The viewer's client offers thermal calculation in both editions.
    EXPECT_EQ(density->IsPublished(), geometry == mxcgt2D && MaterialXClient().IsThermalAvailable());
    // A linear elastic soil has the peak angle but does not show it, whatever the geometry.
    EXPECT_FALSE(T::GetUserPropertyFrom(sand.get(), "PeakPhi")->IsPublished());
  }
}

}  // namespace
}  // namespace qvx
