// UBC3D-RUZ: the advanced factors at their defaults while the switch is on,
// the Poisson's ratio and shear modulus of the modulus numbers, K_ref and K0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/UniqueID.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "objects/QvxObjectManager.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace ubc3d_test {

using T = TMaterialXTools;

// Drives one UBC3D soil through its properties and compares the values shown to the user with
// those stored beneath them. Each test starts from a new soil made in SetUp under the fixture's
// object manager, and two tests replace it with another later on. Set writes through the user
// property, so the rules tied to the default switch run, while a write to the internal property
// leaves that switch alone. Within a test the soil carries its state from one check to the next,
// so the order of the writes matters.
struct UBC3DSoil : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  void SetUp() override { Soil = test::MakeSoilMaterialX(mxsmmUBC3DQLM, {}, &Manager); }
  void TearDown() override { Soil.reset(); }
  double Shown(const std::string& AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const std::string& AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  void Set(const std::string& AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  bool Defaults() { return T::GetInternalBooleanValueFrom(Soil.get(), "SetToDefaultValues"); }
};

TEST_F(UBC3DSoil, TheAdvancedFactorsReadTheirDefaultsWhileTheSwitchIsOn) {
  EXPECT_TRUE(Defaults());
  EXPECT_TRUE(T::GetUserBooleanValueFrom(Soil.get(), "UseDefaults"));
  const struct {
    const char* Name;
    const char* Direct;
    double Default;
  } factors[] = {{"FDens", "FDensDirect", 1.0},
                 {"FEPost", "FEPostDirect", 1.0},
                 {"UBCPRef", "UBCPRefDirect", 100000.0},
                 {"UBCRF", "UBCRFDirect", 0.9}};
  for (const auto& f : factors) {
    EXPECT_EQ(Shown(f.Name), f.Default) << f.Name;
    EXPECT_EQ(Stored(f.Direct), f.Default) << f.Direct;
  }
  EXPECT_EQ(Shown("pRef"), 100000.0);
  // Within 0.001 of the shown value nothing changes.
  Set("UBCRF", 0.9005);
  EXPECT_TRUE(Defaults());
  EXPECT_EQ(Stored("UBCRFDirect"), 0.9);
  // Another value switches the defaults off and is stored; the other factors show their stored values.
  T::SetInternalPropertyValueFrom(Soil.get(), "FDensDirect", 2.0);
  // The stored 2.0 stays hidden because the internal write left the switch on; it shows once the
  // write of UBCRF below turns the switch off.
  EXPECT_EQ(Shown("FDens"), 1.0);
  Set("UBCRF", 0.8);
  EXPECT_FALSE(Defaults());
  EXPECT_EQ(Stored("UBCRFDirect"), 0.8);
  EXPECT_EQ(Shown("UBCRF"), 0.8);
  EXPECT_EQ(Shown("FDens"), 2.0);
  // pRef writes through to the model's own reference pressure.
  Set("pRef", 50000.0);
  EXPECT_EQ(Stored("UBCPRefDirect"), 50000.0);
}

TEST_F(UBC3DSoil, PoissonsRatioOfTheModulusNumbersIsHeldToItsRange) {
  const struct {
    double KB, KG, Nu;
  } cases[] = {{1.0, 1.0, 0.125}, {0.0, 1.0, 0.0}, {100.0, 1.0, 0.45}, {0.0, 0.0, 0.0}};
  // With K = k_B and G = k_G, nu = (3K - 2G) / (2 (3K + G)). The pair 1, 1 gives 1/8; 0, 1 gives
  // -1 and is raised to 0; 100, 1 gives 298/602, about 0.495, and is cut to 0.45; 0, 0 has no
  // quotient and reads 0.
  for (const auto& c : cases) {
    Set("KBeModified", c.KB);
    Set("KGeModified", c.KG);
    EXPECT_NEAR(TSoilMaterialXSupport::NuForUBCGetter(Soil.get()), c.Nu, 1e-12) << c.KB << " " << c.KG;
  }
  for (const std::vector<double>& row : test::ReferenceRows("nu_ubc")) {
    Set("KBeModified", row[0]);
    Set("KGeModified", row[1]);
    EXPECT_NEAR(TSoilMaterialXSupport::NuForUBCGetter(Soil.get()), row[2], 1e-12) << row[0] << " " << row[1];
  }
  // G_ref = p_ref k_G, K_ref = k_B p_ref.
  Set("KBeModified", 300.0);
  Set("KGeModified", 200.0);
  // p_ref still has its default of 100000, so 200 gives 2e7 and 300 gives 3e7.
  EXPECT_NEAR(TSoilMaterialXSupport::GrefForUBCGetter(Soil.get()), 2e7, 1e-6);
  EXPECT_NEAR(Shown("KRef"), 3e7, 1e-6);
  EXPECT_TRUE(T::GetUserPropertyFrom(Soil.get(), "KRef")->ReadOnly());
}

TEST_F(UBC3DSoil, K0IsOneMinusTheSineOfThePeakAngle) {
  EXPECT_EQ(Shown("K0Primary"), 0.5);
  Set("phiP", 30.0);
  EXPECT_NEAR(Shown("K0Primary"), 0.5, 1e-12);
  // The model set is initialised again after the setting changes, and the soil is made after that,
  // so it is built with the setting on.
  SetHiddenSetting("ENABLE_ENHANCED_POP", true);
  TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  Soil = test::MakeSoilMaterialX(mxsmmUBC3DQLM, {{"phiP", TValue::FromDouble(30.0)}}, &Manager);
  Set("OCR", 4.0);
  // K0 is read while the setting is on and compared after it is off again. The expected 1.0 is (1
  // - sin 30) times 4 to the power sin 30, or 0.5 times 2.
  const double k0 = Shown("K0Primary");
  SetHiddenSetting("ENABLE_ENHANCED_POP", false);
  TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  EXPECT_NEAR(k0, 1.0, 1e-12);
}

TEST_F(UBC3DSoil, TheFixtureSandShowsItsModuli) {
  Soil = test::UBC3DSandX(&Manager);
  EXPECT_NEAR(Shown("KRef"), 3e7, 1e-6);
  EXPECT_NEAR(TSoilMaterialXSupport::GrefForUBCGetter(Soil.get()), 2e7, 1e-6);
  // K 3e7 and G 2e7 give (9 - 4) / (2 (9 + 2)) = 5/22, about 0.227, which lies inside the limits 0
  // and 0.45 and is not clipped.
  EXPECT_NEAR(TSoilMaterialXSupport::NuForUBCGetter(Soil.get()), 500.0 / 2200.0, 1e-12);
  EXPECT_NEAR(Shown("K0Primary"), 0.5, 1e-12);
}

}  // namespace ubc3d_test
}  // namespace qvx
