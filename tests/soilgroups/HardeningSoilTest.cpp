// Hardening Soil and HS small: the stored stiffness parameters, their
// defaults, their bounds and what is published.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

// Reads the value behind a parameter, as opposed to the one shown to the user. The two can differ,
// because shown values may be derived or replaced by defaults.
double Stored(TQvxMaterialX* AMaterial, const char* AName) { return T::GetInternalPropertyValueFrom(AMaterial, AName); }

// eMinDirect has no default: it starts at its lower bound.
TEST(HardeningSoilStored, ANewMaterialHoldsTheDefaults) {
  test::ScopedSoilMaterialsX soils;
  // HS small has the same parameters with the same defaults, so one table serves both models.
  for (const TMXSoil_MaterialModel model : {mxsmmHardeningSoil, mxsmmHardeningSoilSmall}) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(model);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(soil.get(), "ModulusMethod"),
              mxsirmStandard);
    // A stored modulus of 0 means that it has not been set; the derived tests below show what is
    // displayed in its place.
    const struct {
      const char* Name;
      double Value;
    } defaults[] = {{"PowerMDirect", 0.5}, {"HSPRef", 100000.0}, {"HSNuUr", 0.2},      {"HSK0ncDirect", 1.0},
                    {"RfDirect", 0.9},     {"HSCcDirect", 1.0},  {"HSCsDirect", 1.0},  {"DeltaInterDirect", 0.0},
                    {"eMaxDirect", 999.0}, {"E50RefDirect", 0},  {"EoedRefDirect", 0}, {"EurRefDirect", 0},
                    {"eMinDirect", 1e-9}};
    for (const auto& d : defaults) EXPECT_EQ(Stored(soil.get(), d.Name), d.Value) << d.Name;
    EXPECT_TRUE(T::GetInternalBooleanValueFrom(soil.get(), "HSUseDefault"));
    EXPECT_FALSE(T::GetInternalBooleanValueFrom(soil.get(), "DilatancyCutOff"));
  }
  // Other models have none of them.
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // Looking up a parameter that the model lacks gives a null pointer, so code that handles several
  // models has to test the result before using it.
  EXPECT_EQ(T::GetInternalPropertyFrom(sand.get(), "HSPRef"), nullptr);
}

// Values beyond a bound are moved to it without an error, and a value inside the range, such as
// 40000 for E50RefDirect, is kept exactly.
TEST(HardeningSoilStored, WritesAreKeptWithinTheBounds) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoil);
  // HSNuUr stops at 0.499, short of 0.5, where the factor 1 - 2ν in the swelling index would
  // vanish; at the bound it is still 0.002. The void ratios stop at 1e-9 and so stay positive.
  const struct {
    const char* Name;
    double Written;
    double Stored;
  } cases[] = {{"HSNuUr", 0.6, 0.499},        {"PowerMDirect", 1.5, 1.0},    {"RfDirect", 1.5, 1.0},
               {"HSK0ncDirect", 1.5, 1.0},    {"eMinDirect", 0.0, 1e-9},     {"eMaxDirect", 0.0, 1e-9},
               {"DeltaInterDirect", -5, 0.0}, {"E50RefDirect", 40000, 40000}};
  for (const auto& c : cases) {
    T::SetInternalPropertyValueFrom(soil.get(), c.Name, c.Written);
    EXPECT_EQ(Stored(soil.get(), c.Name), c.Stored) << c.Name;
  }
}

// The parameters exist in the store although the user is not shown them, so each lookup must
// succeed before the published flag can be tested.
TEST(HardeningSoilStored, TheMethodAndNuUrAreNotPublishedAndTheCollectionsFollowTheOrganizer) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmHardeningSoil);
  for (const char* name : {"ModulusMethod", "HSNuUr"}) {
    TQvxIntrinsicProperty* property = T::GetInternalPropertyFrom(soil.get(), name);
    ASSERT_NE(property, nullptr) << name;
    EXPECT_FALSE(property->IsPublished()) << name;
  }
  // The collection of each stored parameter is named by its category.
  const struct {
    const char* Name;
    const char* Category;
  } placed[] = {{"E50RefDirect", "Stiffness"},
                {"PowerMDirect", "StressDependency"},
                {"HSCsDirect", "Alternatives"},
                {"RfDirect", "Miscellaneous"},
                {"DeltaInterDirect", "InterfacesThickness"},
                {"DilatancyCutOff", "DilatancyCutoff"}};
  for (const auto& p : placed) {
    TQvxIntrinsicProperty* property = T::GetInternalPropertyFrom(soil.get(), p.Name);
    ASSERT_NE(property, nullptr) << p.Name;
    // A property knows its owner, and the cast confirms that the owner is a collection. The
    // category name is then read from the class type of that collection.
    auto* owner = dynamic_cast<TMXPropertyCollection*>(property->Owner());
    ASSERT_NE(owner, nullptr) << p.Name;
    EXPECT_EQ(owner->CollectionClassType().GetPropertyCollectionName(), p.Category) << p.Name;
  }
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// The natural logarithm of 10. The compression and swelling indices are defined per decade of
// stress, so this factor appears when they are converted to moduli.
constexpr double kLn10 = 2.302585092994046;

// A Hardening Soil inside an object manager (every change reconfigures it).
struct HardeningSoilDerived : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  void SetUp() override {
    // With a friction angle of 30° the default K0nc is 1 - sin 30° = 0.5, a value that several
    // tests below depend on.
    Soil = test::MakeSoilMaterialX(mxsmmHardeningSoil, {{"phi", TValue::FromDouble(30.0)}}, &Manager);
  }
  // Releases the soil while the manager it was created in still exists.
  void TearDown() override { Soil.reset(); }
  // Shown reads what the user sees and Stored what lies behind it. Set writes as a user would, and
  // that can also change the method: typing an index selects the alternatives, and typing a
  // modulus selects the standard way.
  double Shown(const char* AName) { return T::GetUserPropertyValueFrom(Soil.get(), AName); }
  double Stored(const char* AName) { return T::GetInternalPropertyValueFrom(Soil.get(), AName); }
  void Set(const char* AName, double AValue) { T::SetUserPropertyValueFrom(Soil.get(), AName, AValue); }
  bool Editable(const char* AName) { return !T::GetUserPropertyFrom(Soil.get(), AName)->ReadOnly(); }
  TMXSoil_IntrinsicsRelatedMethod Method() {
    return T::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(Soil.get(), "ModulusMethod");
  }
};

// A modulus that has not been set follows E50: the oedometer modulus reads the same 40000 and the
// unloading modulus three times as much, 120000. Once a value has been typed, it replaces the
// derived one.
TEST_F(HardeningSoilDerived, UnsetModuliReadTheSecantModulus) {
  Set("E50Ref", 40000);
  EXPECT_EQ(Shown("EOedRef"), 40000.0);
  EXPECT_EQ(Shown("EURRef"), 120000.0);
  // The shared fixtures, Hardening Soil and HS small alike.
  for (const TMXSoil_MaterialModel model : {mxsmmHardeningSoil, mxsmmHardeningSoilSmall}) {
    QvxPtr<TQvxMaterialX> soil = test::HardeningSoilX(&Manager, model);
    EXPECT_EQ(T::GetUserPropertyValueFrom(soil.get(), "EURRef"), 120000.0);
  }
  Set("EOedRef", 30000);
  EXPECT_EQ(Shown("EOedRef"), 30000.0);
  EXPECT_EQ(Method(), mxsirmStandard);
}

// The switch keeps the shown values of the way it leaves; E_50's own store is untouched.
TEST_F(HardeningSoilDerived, SwitchingToAlternativesAndBack) {
  Set("E50Ref", 40000);
  // Read before the switch, because the indices are computed from the state shown at that moment.
  const double e = Shown("eInit"), p = Shown("HSPRef"), nu = Shown("HSNuUr"), k = Shown("HSK0nc");
  T::SetUserBooleanValueFrom(Soil.get(), "UseAlternatives", true);
  EXPECT_EQ(Method(), mxsirmAlternatives);
  // These are the formulas the switch has to apply, with 40000 and 120000 as the derived moduli.
  // With p = 100000, ν = 0.2 and k = 0.5 they reduce to 2.5 · ln 10 · (1 + e) for Cc and 1.5 · ln
  // 10 · (1 + e) for Cs.
  const double cc = kLn10 * (1 + e) * p / 40000,
               cs = kLn10 * (1 + e) * (1 + nu) * (1 - 2 * nu) * p / ((1 - nu) * 120000 * k);
  EXPECT_NEAR(Stored("HSCcDirect"), cc, 1e-12 * cc);
  EXPECT_NEAR(Stored("HSCsDirect"), cs, 1e-12 * cs);
  // In the alternatives way E50 is derived as 1.25 times the oedometer modulus, hence 1.25 · 40000
  // = 50000, although 40000 is still stored. The power reads 1 and is locked for as long as this
  // way is active.
  EXPECT_NEAR(Shown("E50Ref"), 50000.0, 1e-6);
  EXPECT_EQ(Shown("PowerM"), 1.0);
  EXPECT_FALSE(Editable("PowerM"));
  EXPECT_FALSE(Editable("E50Ref"));
  EXPECT_TRUE(Editable("HSCc"));
  T::SetUserBooleanValueFrom(Soil.get(), "UseAlternatives", false);
  EXPECT_EQ(Method(), mxsirmStandard);
  // Both stores held 0 before the first switch and now hold the values that were shown, so the
  // round trip does not return them to unset. They are compared with a tolerance because they were
  // computed back from the indices.
  EXPECT_NEAR(Stored("EoedRefDirect"), 40000.0, 1e-6);
  EXPECT_NEAR(Stored("EurRefDirect"), 120000.0, 1e-6);
  EXPECT_EQ(Stored("E50RefDirect"), 40000.0);
  EXPECT_EQ(Shown("E50Ref"), 40000.0);
  EXPECT_EQ(Shown("PowerM"), 0.5);
}

TEST_F(HardeningSoilDerived, VanishingIndicesInTheAlternativesWay) {
  Set("E50Ref", 40000);
  T::SetUserBooleanValueFrom(Soil.get(), "UseAlternatives", true);
  // The zeros are written directly to the store, after the switch has already filled in indices of
  // its own.
  T::SetInternalPropertyValueFrom(Soil.get(), "HSCcDirect", 0.0);
  T::SetInternalPropertyValueFrom(Soil.get(), "HSCsDirect", 0.0);
  for (const char* name : {"E50Ref", "EOedRef"}) {
    try {
      // The value is discarded, as only the exception matters. The failure recorded on the next
      // line does not end the test, so both moduli are tried.
      Shown(name);
      ADD_FAILURE() << name << " read without error";
    } catch (const Exception& E) {
      EXPECT_NE(E.Message().find("because of a division by zero"), std::string::npos) << E.Message();
    }
  }
  // A zero swelling index raises no error. The unloading modulus falls back to three times the
  // stored E50, which can still be used although the shown E50 cannot be read.
  EXPECT_EQ(Shown("EURRef"), 3 * 40000.0);
}

TEST_F(HardeningSoilDerived, DefaultsAndTheDilatancyCutOff) {
  EXPECT_NEAR(Shown("HSK0nc"), 0.5, 1e-12);  // 1 − sin 30°
  // While the defaults are on, K0nc and RF show the default values and cannot be edited. The
  // stored K0nc is still 1.0, and that value appears below once the defaults are switched off.
  EXPECT_EQ(Shown("RF"), 0.9);
  EXPECT_FALSE(Editable("HSK0nc"));
  EXPECT_FALSE(Editable("RF"));
  Set("EURRef", 90000);
  // The bulk modulus follows from E / (3 · (1 - 2ν)), which is 90000 / (3 · 0.6) = 50000 with ν =
  // 0.2.
  EXPECT_NEAR(Shown("KRef"), 50000.0, 1e-6);
  EXPECT_EQ(Shown("eMin"), 1e-9);
  EXPECT_EQ(Shown("eMax"), 999.0);
  EXPECT_EQ(Shown("DeltaInter"), 0.0);
  EXPECT_FALSE(Editable("eMax"));
  T::SetUserBooleanValueFrom(Soil.get(), "HSUseDefault", false);
  EXPECT_EQ(Shown("HSK0nc"), 1.0);
  EXPECT_TRUE(Editable("RF"));
  // The user names are the group's values under their shared names.
  EXPECT_EQ(Shown("nuUR"), Shown("HSNuUr"));
  EXPECT_EQ(Shown("pRef"), Shown("HSPRef"));
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// The reference script's moduli and indices, computed by the material.
TEST_F(HardeningSoilDerived, ModuliAndIndicesAgreeWithTheReferenceFormulas) {
  // The reference rows bring their own K0nc. With the defaults on, the soil would show 1 - sin φ
  // in its place.
  T::SetUserBooleanValueFrom(Soil.get(), "HSUseDefault", false);
  // The tolerance is relative for values above 1 and absolute below, so 40000 may differ by 4e-8
  // and an index of 0.1 by 1e-12.
  const auto near = [](double AGot, double AExpected) {
    return std::fabs(AGot - AExpected) <= 1e-12 * std::max(1.0, std::fabs(AExpected));
  };
  // Columns 0 to 3 hold the state, 4 and 5 the indices, and 6 to 8 the expected moduli. One soil
  // serves all rows, so every input is written again for each of them. Typing the indices is what
  // selects the alternatives way; no switch is set here.
  for (const std::vector<double>& row : test::ReferenceRows("hs_alternatives")) {
    Set("eInit", row[0]);
    Set("HSPRef", row[1]);
    Set("HSNuUr", row[2]);
    Set("HSK0nc", row[3]);
    Set("HSCc", row[4]);
    Set("HSCs", row[5]);
    EXPECT_EQ(Method(), mxsirmAlternatives);
    EXPECT_PRED2(near, Shown("E50Ref"), row[6]);
    EXPECT_PRED2(near, Shown("EOedRef"), row[7]);
    EXPECT_PRED2(near, Shown("EURRef"), row[8]);
  }
  // The opposite direction: moduli go in and indices are expected in columns 6 and 7. Typing the
  // moduli brings the method back to standard. EOedRef is set explicitly to the value of E50Ref,
  // because a modulus stored earlier would otherwise be kept and would determine Cc.
  for (const std::vector<double>& row : test::ReferenceRows("hs_indices")) {
    Set("eInit", row[0]);
    Set("HSPRef", row[1]);
    Set("HSNuUr", row[2]);
    Set("HSK0nc", row[3]);
    Set("E50Ref", row[4]);
    Set("EOedRef", row[4]);
    Set("EURRef", row[5]);
    EXPECT_EQ(Method(), mxsirmStandard);
    EXPECT_PRED2(near, Shown("HSCc"), row[6]);
    EXPECT_PRED2(near, Shown("HSCs"), row[7]);
  }
}

}  // namespace
}  // namespace qvx
