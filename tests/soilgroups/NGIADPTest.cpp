// NGI-ADP (undrained anisotropic clay: the failure strains, the strength
// ratios, G_ref, K0 until typed, the reference level under two names) and
// UDCAM-S (six NGI-ADP values under the cyclic-shear names).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace ngi_adp_test {

using T = TMaterialXTools;

// Holds one clay and short accessors to it. Make has to come before any accessor, and a
// ScopedSoilMaterialsX has to be open before Make.
struct ClaySoil {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  // Runs before any member is destroyed, so the clay is released while its manager and the id
  // register still exist.
  ~ClaySoil() { Soil.reset(); }
  // Replaces the clay held so far; the new one is built before the old one is let go.
  void Make(TMXSoil_MaterialModel AModel) { Soil = test::MakeSoilMaterialX(AModel, {}, &Manager); }
  // Reads the user side, Stored the internal side. The names can differ between them: nuU here is
  // NGINuU there.
  double Shown(const std::string& AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const std::string& AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  void Set(const std::string& AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  bool Editable(const std::string& AName) { return !T::GetUserPropertyFrom(Soil.get(), AName)->ReadOnly(); }
  bool Visible(const std::string& AName) { return T::GetUserPropertyFrom(Soil.get(), AName)->IsPublished(); }
};

struct NGIADPSoil : testing::Test, ClaySoil {};

TEST_F(NGIADPSoil, ANewClayHoldsTheDefaultsAndIsUndrainedC) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmNGIADP);
  const struct {
    const char* Name;
    double Value;
  } defaults[] = {{"gammaFC", 0.1},        {"gammaFE", 0.2},      {"gammaFDSS", 0.1},
                  {"sUCTxsUARatio", 0.99}, {"tau0sUARatio", 0.7}, {"nuU", 0.495}};
  for (const auto& d : defaults) EXPECT_EQ(Shown(d.Name), d.Value) << d.Name;
  // The ratio has a value to show but takes no input.
  EXPECT_FALSE(Editable("sUCTxsUARatio"));
  // No test code sets the drainage type, so undrained C comes with the model.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(Soil.get(), "DrainageType"), mxsdtUndrainedC);
  // nuU writes through to the model's own value.
  Set("nuU", 0.49);
  EXPECT_EQ(Stored("NGINuU"), 0.49);
}

TEST_F(NGIADPSoil, TheShearModulusAndTheTriaxialFailureStrains) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmNGIADP);
  // The modulus is ratio times strength: 500 * 20000 = 1e7. Being derived, it is read-only.
  Set("GURsUARatio", 500.0);
  Set("sUARef", 20000.0);
  EXPECT_NEAR(Shown("NGIGref"), 1e7, 1e-6);
  EXPECT_FALSE(Editable("NGIGref"));
  // The triaxial strain is two thirds of the shear strain, so 3.0 gives 2.0. The extension strain
  // stays at two thirds of its default 0.2, unaffected by this write.
  Set("gammaFC", 3.0);
  EXPECT_NEAR(Shown("eps1FCTx"), 2.0, 1e-12);
  EXPECT_NEAR(Shown("eps1FETx"), 0.2 * 2 / 3, 1e-12);
  // The output copies follow the strength.
  EXPECT_EQ(Shown("zzzCRefOutput"), 20000.0);
  // A negative increment is kept as it is and reaches the output copy too.
  Set("sUAInc", -50.0);
  EXPECT_EQ(Shown("zzzCIncOutput"), -50.0);
  // The ratios are held to 0 … 1; increment and inclination may be negative.
  for (const char* name : {"sUPsUARatio", "sUDSSsUARatio", "tau0sUARatio"}) {
    // Tries the upper end: 1.5 is stored as 1.
    Set(name, 1.5);
    EXPECT_EQ(Stored(name), 1.0) << name;
  }
  Set("VerticalInclination", -0.3);
  EXPECT_EQ(Stored("VerticalInclination"), -0.3);
}

TEST_F(NGIADPSoil, TheDerivedValuesAgreeWithTheReferenceTable) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmNGIADP);
  // Columns 0 to 3 are inputs in the order they are set below; columns 4 to 6 are the expected
  // modulus and the two strains.
  for (const std::vector<double>& row : test::ReferenceRows("ngi_adp")) {
    Set("GURsUARatio", row[0]);
    Set("sUARef", row[1]);
    Set("gammaFC", row[2]);
    Set("gammaFE", row[3]);
    // The tolerance is relative for large moduli, 0.01 at 1e7, and never falls below 1e-9.
    EXPECT_NEAR(Shown("NGIGref"), row[4], 1e-9 * std::max(1.0, row[4]));
    EXPECT_NEAR(Shown("eps1FCTx"), row[5], 1e-12);
    EXPECT_NEAR(Shown("eps1FETx"), row[6], 1e-12);
  }
  // The fixture's clay.
  Soil = test::NGIADPClayX(&Manager);
  EXPECT_NEAR(Shown("NGIGref"), 1e7, 1e-6);
}

TEST_F(NGIADPSoil, K0IsTenToTheTenUntilTyped) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmNGIADP);
  EXPECT_EQ(Shown("K0Primary"), 1e10);
  Set("K0Primary", 0.6);
  // Typing a value is enough to switch the determination to manual; the test does not set the
  // method itself.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(Soil.get(), "K0Determination"), mxsamManual);
  EXPECT_EQ(Shown("K0Primary"), 0.6);
}

TEST_F(NGIADPSoil, TheReferenceLevelHasOneNameIn2DAndAnotherIn3D) {
  for (const TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    SCOPED_TRACE(client == mxcgt2D ? "2D" : "3D");
    // The client geometry is fixed when the scope opens, so each pass needs its own scope and its
    // own clay.
    test::ScopedSoilMaterialsX soils(client);
    Make(mxsmmNGIADP);
    EXPECT_EQ(Visible("NGIYRef"), client == mxcgt2D);
    EXPECT_EQ(Visible("NGIZRef"), client == mxcgt3D);
    // Both names are written in both passes, so one of them is always hidden. The write still
    // arrives, because the two names share one level: -2 replaces the 4.
    Set("NGIYRef", 4.0);
    EXPECT_EQ(Shown("VerticalRef"), 4.0);
    Set("NGIZRef", -2.0);
    EXPECT_EQ(Shown("NGIYRef"), -2.0);
    // Releases this pass's clay before its registrations go out of scope.
    Soil.reset();
  }
}

struct UDCAMSSoil : testing::Test, ClaySoil {};

TEST_F(UDCAMSSoil, SixValuesHaveTheCyclicNamesAndTheNGIADPNamesAreHidden) {
  test::ScopedSoilMaterialsX soils;
  Make(mxsmmUDCAMSimplified);
  // The cyclic name has no value of its own; the write lands in the NGI-ADP strength.
  Set("tauCRef", 30000.0);
  EXPECT_EQ(Stored("sUARef"), 30000.0);
  EXPECT_EQ(Shown("tauCRef"), 30000.0);
  // The limit of the NGI-ADP ratio holds through the cyclic name as well, so 1.2 is stored as 1.
  Set("tauEtauCRatio", 1.2);
  EXPECT_EQ(Stored("sUPsUARatio"), 1.0);
  const struct {
    const char* Cyclic;
    const char* NGIADP;
  } names[] = {{"GMaxtauCRatio", "GURsUARatio"},
               {"tauCRef", "sUARef"},
               {"tauCInc", "sUAInc"},
               {"tauEtauCRatio", "sUPsUARatio"},
               {"tau0tauCRatio", "tau0sUARatio"},
               {"tauDSStauCRatio", "sUDSSsUARatio"}};
  // Each pair shows its cyclic name and hides the other, though the hidden one still exists.
  for (const auto& n : names) {
    EXPECT_TRUE(Visible(n.Cyclic)) << n.Cyclic;
    EXPECT_FALSE(Visible(n.NGIADP)) << n.NGIADP;
  }
  // Nothing was typed here: 0.7 is the NGI-ADP default read through the cyclic name.
  EXPECT_EQ(Shown("tau0tauCRatio"), 0.7);
  // The failure strains keep their NGI-ADP names and defaults.
  for (const char* name : {"gammaFC", "gammaFE", "gammaFDSS"}) EXPECT_TRUE(Visible(name)) << name;
  EXPECT_EQ(Shown("gammaFE"), 0.2);
  // In NGI-ADP the same names are shown.
  Make(mxsmmNGIADP);
  // Visibility depends on the model: the same property is hidden in UDCAM-S and shown here, while
  // the cyclic name is absent altogether, not just hidden.
  EXPECT_TRUE(Visible("sUARef"));
  EXPECT_EQ(T::GetUserPropertyFrom(Soil.get(), "tauCRef"), nullptr);
}

}  // namespace ngi_adp_test
}  // namespace qvx
