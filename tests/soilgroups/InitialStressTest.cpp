// The initial stress state of soils: how K0 is determined (the models' own
// automatic K0,x, or typed), the secondary K0 under its 2D and 3D names, and
// the overconsolidation as POP or OCR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// ENABLE_ENHANCED_POP on while it lasts (the set of models with POP and OCR is fixed when it is made).
class ScopedEnhancedPOP {
public:
  ScopedEnhancedPOP() { Set(true); }
  ~ScopedEnhancedPOP() { Set(false); }
  ScopedEnhancedPOP(const ScopedEnhancedPOP&) = delete;
  ScopedEnhancedPOP& operator=(const ScopedEnhancedPOP&) = delete;

private:
  static void Set(bool AValue) {
    SetHiddenSetting("ENABLE_ENHANCED_POP", AValue);
    TSoilMaterialXSupport::InitializePOP_OCRModelSet();
  }
};

struct InitialStressSoils {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb) {
    return MakeSoilMaterialX(AModel, {}, &Manager);
  }
  static double Shown(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetUserPropertyValueFrom(ASoil, AName);
  }
  static double Stored(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetInternalPropertyValueFrom(ASoil, AName);
  }
  static void Type(TQvxMaterialX* ASoil, const std::string& AName, double AValue) {
    T::SetUserPropertyValueFrom(ASoil, AName, AValue);
  }
  static void Select(TQvxMaterialX* ASoil, const std::string& AName, std::int32_t AOrdinal) {
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(ASoil, AName))->SetIntValue(AOrdinal);
  }
  static void Manual(TQvxMaterialX* ASoil) { Select(ASoil, "K0Determination", static_cast<std::int32_t>(mxsamManual)); }
  static void SetSwitch(TQvxMaterialX* ASoil, bool AValue) {
    T::SetUserPropertyValueFrom(ASoil, "K0PrimaryIsK0Secondary3D", TValue::FromBoolean(AValue));
  }
  static bool Visible(TQvxMaterialX* ASoil, const char* AName) {
    return T::GetUserPropertyFrom(ASoil, AName)->IsPublished();
  }
  static bool Editable(TQvxMaterialX* ASoil, const char* AName) {
    return !T::GetUserPropertyFrom(ASoil, AName)->ReadOnly();
  }
};

struct InitialStressTest : testing::Test, InitialStressSoils {
  test::ScopedSoilMaterialsX Soils;
};

TEST_F(InitialStressTest, AutomaticK0OfLinearElasticAndMohrCoulombSoils) {
  QvxPtr<TQvxMaterialX> elastic = Soil(mxsmmLinearElastic);
  EXPECT_EQ(Shown(elastic.get(), "K0Primary"), 0.5);
  EXPECT_FALSE(Editable(elastic.get(), "K0Primary"));
  // Mohr-Coulomb: 1 - sin phi of the friction angle shown, against the reference.
  QvxPtr<TQvxMaterialX> sand = Soil();
  for (const std::vector<double>& row : test::ReferenceRows("k0_of_phi")) {
    if (row[1] != 1.0) continue;  // OCR 1 (the enhanced form is checked below)
    SCOPED_TRACE(testing::Message() << "phi " << row[0]);
    Type(sand.get(), "PhiDrainedUndrainedA", row[0]);
    EXPECT_NEAR(Shown(sand.get(), "K0Primary"), row[2], 1e-12);
  }
  Type(sand.get(), "PhiDrainedUndrainedA", 30.0);
  EXPECT_NEAR(Shown(sand.get(), "K0Primary"), 0.5, 1e-12);
  Type(sand.get(), "PhiDrainedUndrainedA", 40.0);
  // Undrained B and C: no friction angle, K0 0.5.
  for (TMXSoil_DrainageType drainage : {mxsdtUndrainedB, mxsdtUndrainedC}) {
    Select(sand.get(), "DrainageType", static_cast<std::int32_t>(drainage));
    EXPECT_EQ(Shown(sand.get(), "K0Primary"), 0.5) << EnumName(drainage);
  }
  // A POP other than zero: the stored K0.
  Select(sand.get(), "DrainageType", static_cast<std::int32_t>(mxsdtDrained));
  T::SetInternalPropertyValueFrom(sand.get(), "K0PrimaryDirect", 0.8);
  Type(sand.get(), "POP", 20.0);
  EXPECT_EQ(Shown(sand.get(), "K0Primary"), 0.8);
}

TEST_F(InitialStressTest, TheEnhancedSettingScalesAutomaticK0ByTheOverconsolidation) {
  ScopedEnhancedPOP enhanced;
  QvxPtr<TQvxMaterialX> elastic = Soil(mxsmmLinearElastic);
  Type(elastic.get(), "OCR", 4.0);
  EXPECT_NEAR(Shown(elastic.get(), "K0Primary"), 1.0, 1e-12);
  QvxPtr<TQvxMaterialX> sand = Soil();
  for (const std::vector<double>& row : test::ReferenceRows("k0_of_phi")) {
    SCOPED_TRACE(testing::Message() << "phi " << row[0] << ", OCR " << row[1]);
    Type(sand.get(), "PhiDrainedUndrainedA", row[0]);
    Type(sand.get(), "OCR", row[1]);
    EXPECT_NEAR(Shown(sand.get(), "K0Primary"), row[3], 1e-12);
  }
  // With the setting Mohr-Coulomb soils show POP and OCR, and a POP hides the automatic K0.
  EXPECT_TRUE(Visible(sand.get(), "POP"));
  EXPECT_TRUE(Visible(sand.get(), "K0Primary"));
  Type(sand.get(), "POP", 10.0);
  EXPECT_FALSE(Visible(sand.get(), "K0Primary"));
  EXPECT_FALSE(Visible(sand.get(), "K0Secondary3D"));
  Manual(sand.get());
  EXPECT_TRUE(Visible(sand.get(), "K0Primary"));
}

// Within one undo step (a command's, a bulk edit's) a write of a value no rule
// reads leaves the configuration as the last reconfiguration made it, and every
// write of a value a rule reads reconfigures: the POP hides the automatic K0,
// the manual method shows it, the switch freezes the secondary. The step is
// undone as a whole.
TEST_F(InitialStressTest, WritesWithinOneUndoStepReconfigureOnTheValuesRulesRead) {
  ScopedEnhancedPOP enhanced;
  QvxPtr<TQvxMaterialX> sand = Soil();
  Type(sand.get(), "PhiDrainedUndrainedA", 30.0);
  const double stiffness = Shown(sand.get(), "ERef");
  Manager.UndoBeginSnapshot("Edit");
  Type(sand.get(), "ERef", 31000.0);
  Type(sand.get(), "gammaSat", 21000.0);
  EXPECT_TRUE(Visible(sand.get(), "K0Primary"));
  Type(sand.get(), "POP", 10.0);
  EXPECT_FALSE(Visible(sand.get(), "K0Primary"));
  Type(sand.get(), "ERef", 32000.0);
  EXPECT_FALSE(Visible(sand.get(), "K0Primary"));
  Manual(sand.get());
  EXPECT_TRUE(Visible(sand.get(), "K0Primary"));
  EXPECT_TRUE(Editable(sand.get(), "K0Primary"));
  SetSwitch(sand.get(), false);
  EXPECT_TRUE(Editable(sand.get(), "K0Secondary3D"));
  Type(sand.get(), "gammaUnsat", 17000.0);
  SetSwitch(sand.get(), true);
  EXPECT_FALSE(Editable(sand.get(), "K0Secondary3D"));
  Manager.UndoEndSnapshot();
  Manager.Undo();
  EXPECT_EQ(Shown(sand.get(), "ERef"), stiffness);
  EXPECT_EQ(Shown(sand.get(), "POP"), 0.0);
  EXPECT_TRUE(Visible(sand.get(), "K0Primary"));
  EXPECT_FALSE(Editable(sand.get(), "K0Primary"));
}

// The rules read the client's geometry too: within one undo step, a write after
// the geometry changed reconfigures even when no rule reads the written value.
TEST_F(InitialStressTest, AWriteWithinOneUndoStepSeesTheGeometryChangedSinceTheLastReconfiguration) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  Type(sand.get(), "PhiDrainedUndrainedA", 30.0);
  ASSERT_TRUE(Visible(sand.get(), "K0Secondary3D"));
  Manager.UndoBeginSnapshot("Edit");
  Type(sand.get(), "ERef", 31000.0);
  {
    test::ScopedMaterialXClient plane(mxcgt2D);
    Type(sand.get(), "ERef", 32000.0);
    EXPECT_FALSE(Visible(sand.get(), "K0Secondary3D"));
  }
  Type(sand.get(), "ERef", 33000.0);
  EXPECT_TRUE(Visible(sand.get(), "K0Secondary3D"));
  Manager.UndoEndSnapshot();
}

TEST_F(InitialStressTest, TypingK0MakesItManualAndFreezesTheSecondaryShown) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  Type(sand.get(), "PhiDrainedUndrainedA", 30.0);
  SetSwitch(sand.get(), false);
  // Automatic: the secondary follows the primary and cannot be typed, whatever the switch.
  EXPECT_NEAR(Shown(sand.get(), "K0Secondary3D"), 0.5, 1e-12);
  EXPECT_FALSE(Editable(sand.get(), "K0Secondary3D"));
  Type(sand.get(), "K0Primary", 0.7);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(sand.get(), "K0Determination"), mxsamManual);
  EXPECT_EQ(Stored(sand.get(), "K0PrimaryDirect"), 0.7);
  EXPECT_NEAR(Stored(sand.get(), "K0SecondaryDirect"), 0.5, 1e-12);
  EXPECT_EQ(Shown(sand.get(), "K0Primary"), 0.7);
  EXPECT_TRUE(Editable(sand.get(), "K0Primary"));
  // Manual, switch off: the secondary is its own.
  EXPECT_NEAR(Shown(sand.get(), "K0Secondary3D"), 0.5, 1e-12);
  EXPECT_TRUE(Editable(sand.get(), "K0Secondary3D"));
  Type(sand.get(), "K0Secondary3D", 0.6);
  EXPECT_EQ(Stored(sand.get(), "K0SecondaryDirect"), 0.6);
  EXPECT_EQ(Shown(sand.get(), "K0Primary"), 0.7);
  // Switch on: it follows the primary again; the typed value is kept.
  SetSwitch(sand.get(), true);
  EXPECT_EQ(Shown(sand.get(), "K0Secondary3D"), 0.7);
  EXPECT_FALSE(Editable(sand.get(), "K0Secondary3D"));
  EXPECT_EQ(Stored(sand.get(), "K0SecondaryDirect"), 0.6);
}

TEST_F(InitialStressTest, ATypedPOPOrOCRSelectsItsMethodAndTheNeutralValueKeepsTheMethod) {
  QvxPtr<TQvxMaterialX> sand = Soil();
  auto method = [&] { return T::GetInternalEnumValueFrom<TMXSoil_POPOCRMethod>(sand.get(), "OCRPOPMethod"); };
  Type(sand.get(), "POP", 20.0);
  EXPECT_EQ(method(), mxspomPOP);
  EXPECT_EQ(Shown(sand.get(), "OCR"), 1.0);
  Type(sand.get(), "OCR", 1.5);
  EXPECT_EQ(method(), mxspomOCR);
  EXPECT_EQ(Shown(sand.get(), "POP"), 0.0);
  EXPECT_EQ(Shown(sand.get(), "OCR"), 1.5);
  EXPECT_EQ(Stored(sand.get(), "POPDirect"), 20.0);
  Type(sand.get(), "POP", 0.0);
  EXPECT_EQ(method(), mxspomOCR);
  EXPECT_EQ(Stored(sand.get(), "POPDirect"), 0.0);
  Type(sand.get(), "POP", 5.0);
  Type(sand.get(), "OCR", 1.0);
  EXPECT_EQ(method(), mxspomPOP);
  EXPECT_EQ(Stored(sand.get(), "OCRDirect"), 1.0);
  // The method itself is neither shown nor typed; without the enhanced setting
  // a Mohr-Coulomb soil does not show POP and OCR.
  EXPECT_FALSE(Visible(sand.get(), "OCRPOPMethod"));
  EXPECT_FALSE(Editable(sand.get(), "OCRPOPMethod"));
  EXPECT_FALSE(Visible(sand.get(), "POP"));
  EXPECT_FALSE(Visible(sand.get(), "OCR"));
}

// The geometry of the client decides which names of the secondary K0 and of the switch show.
TEST(InitialStressGeometry, TwoDShowsKzAndThreeDShowsKy) {
  struct TRow {
    TMaterialXClientGeometryType Client;
    bool TwoD;
    bool ThreeD;
  };
  const TRow table[] = {{mxcgt2D, true, false}, {mxcgt3D, false, true}};
  for (const TRow& row : table) {
    SCOPED_TRACE(std::string(EnumName(row.Client)));
    test::ScopedSoilMaterialsX soils(row.Client);
    InitialStressSoils s;
    QvxPtr<TQvxMaterialX> sand = s.Soil();
    s.Manual(sand.get());
    T::SetUserPropertyValueFrom(sand.get(), "K0PrimaryIsK0Secondary", TValue::FromBoolean(false));
    EXPECT_EQ(s.Visible(sand.get(), "K0Secondary2D"), row.TwoD);
    EXPECT_EQ(s.Editable(sand.get(), "K0Secondary2D"), row.TwoD);
    EXPECT_EQ(s.Visible(sand.get(), "K0PrimaryIsK0Secondary2D"), row.TwoD);
    EXPECT_EQ(s.Visible(sand.get(), "K0Secondary3D"), row.ThreeD);
    EXPECT_EQ(s.Editable(sand.get(), "K0Secondary3D"), row.ThreeD);
    EXPECT_EQ(s.Visible(sand.get(), "K0PrimaryIsK0Secondary3D"), row.ThreeD);
    EXPECT_FALSE(s.Visible(sand.get(), "K0Secondary"));
    EXPECT_FALSE(s.Visible(sand.get(), "K0PrimaryIsK0Secondary"));
    // Both names are the same value.
    T::SetUserPropertyValueFrom(sand.get(), "K0Secondary2D", 0.45);
    EXPECT_EQ(s.Shown(sand.get(), "K0Secondary3D"), 0.45);
  }
}

// A stiffness write reconfigures the soil for what holds when it is made: after
// the client turned from 3D to 2D, a write of E (also of the value it has) shows
// the 2D names, and the write after it keeps them.
TEST(InitialStressGeometry, AStiffnessWriteShowsTheNamesOfTheGeometryAtTheTime) {
  test::ScopedSoilMaterialsX soils(mxcgt3D);
  InitialStressSoils s;
  QvxPtr<TQvxMaterialX> sand = s.Soil();
  s.Manual(sand.get());
  T::SetUserPropertyValueFrom(sand.get(), "K0PrimaryIsK0Secondary", TValue::FromBoolean(false));
  s.Type(sand.get(), "ERef", 30000.0);
  s.Type(sand.get(), "ERef", 30000.0);
  EXPECT_TRUE(s.Visible(sand.get(), "K0Secondary3D"));
  EXPECT_FALSE(s.Visible(sand.get(), "K0Secondary2D"));
  test::ScopedMaterialXClient client(mxcgt2D);
  for (double stiffness : {30000.0, 31000.0}) {
    SCOPED_TRACE(stiffness);
    s.Type(sand.get(), "ERef", stiffness);
    EXPECT_FALSE(s.Visible(sand.get(), "K0Secondary3D"));
    EXPECT_TRUE(s.Visible(sand.get(), "K0Secondary2D"));
    EXPECT_EQ(s.Shown(sand.get(), "ERef"), stiffness);
  }
}

}  // namespace
}  // namespace qvx
