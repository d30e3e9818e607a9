// The undrained behaviour of soils: nu_u typed or from Skempton's B, or Biot's
// effective stress with alpha and K_w, and the bulk moduli that go with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/QvxIPEnumerations.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Checks which undrained values a Mohr-Coulomb soil computes, which it takes as typed, and which
// it shows or lets the user edit. A test makes a soil with Soil, picks the way with Way, writes
// values through the user properties and reads the results back with Shown. Typed values land in
// stored properties whose names end in Direct, and the selected way decides whether the shown
// value comes from there or from a formula. Expected numbers come from reference tables or from
// the elastic relations between G, nu and K written out in the tests.
struct UndrainedBehaviourTest : testing::Test {
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  // A Mohr-Coulomb soil of G and nu', undrained A.
  QvxPtr<TQvxMaterialX> Soil(double AG = 1.0e7, double ANu = 0.3) {
    // G and nu' go straight into the stored properties, while the drainage type is selected
    // through the user property as a user would do it.
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, &Manager);
    T::SetInternalPropertyValueFrom(soil.get(), "GRef", AG);
    T::SetInternalPropertyValueFrom(soil.get(), "ElasticNu", ANu);
    Select(soil.get(), "DrainageType", mxsdtUndrainedA);
    return soil;
  }
  template <class E>
  static void Select(TQvxMaterialX* ASoil, const std::string& AName, E AValue) {
    // AName must name an enumeration among the user properties, because the result of the cast is
    // used at once. The enumerator's number is passed as the integer value.
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(ASoil, AName))->SetIntValue(static_cast<std::int32_t>(AValue));
  }
  static void Way(TQvxMaterialX* ASoil, TMXSoil_UndrainedBehaviourMethod AMethod,
                  TMXSoil_UndrainedNuDefinitionMethod ADefinition = mxsundDirect) {
    // Both selections are written on each call, so leaving out ADefinition puts the definition
    // back to direct instead of keeping an earlier choice.
    Select(ASoil, "ExcessPorePressureDetermination", AMethod);
    Select(ASoil, "UndrainedNuDefinitionMethod", ADefinition);
  }
  static double Shown(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetUserPropertyValueFrom(ASoil, AName);
  }
  static bool Visible(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetUserPropertyFrom(ASoil, AName)->IsPublished();
  }
  static bool Editable(TQvxMaterialX* ASoil, const std::string& AName) {
    return !T::GetUserPropertyFrom(ASoil, AName)->ReadOnly();
  }
  static const std::vector<std::string>& Category() {
    // The names of the undrained values as one list, used to check that the whole group is hidden
    // and locked for undrained C and non-porous soils.
    static const std::vector<std::string> names = {"ExcessPorePressureDetermination",
                                                   "UndrainedNuDefinitionMethod",
                                                   "alphaBiot",
                                                   "nuUEquivalent",
                                                   "SkemptonB",
                                                   "Kwn",
                                                   "KRef",
                                                   "KAir",
                                                   "Kw0",
                                                   "Kw",
                                                   "Ks"};
    return names;
  }
};

TEST_F(UndrainedBehaviourTest, TheNuUWayShowsTheTypedNuUAndComputesTheRest) {
  QvxPtr<TQvxMaterialX> clay = Soil(1.0e7, 0.2);
  EXPECT_EQ(Shown(clay.get(), "nuUEquivalent"), 0.495);
  EXPECT_EQ(Shown(clay.get(), "alphaBiot"), 1.0);
  EXPECT_EQ(Shown(clay.get(), "Ks"), 3.8e7);
  EXPECT_EQ(Shown(clay.get(), "KAir"), 100000.0);
  EXPECT_EQ(Shown(clay.get(), "Kw0"), 2.0e9);
  // K_w/n is the undrained bulk modulus less the drained one; K_w is it times n.
  const double g = 1.0e7;
  // K = 2G (1 + nu) / (3 (1 - 2 nu)). With nu_u 0.495 this is 2.99e7 / 0.03, about 9.967e8; the
  // drained K' at nu' 0.2 is about 1.333e7, which leaves about 9.833e8 for K_w/n.
  const double kUndrained = 2.0 * g * (1.0 + 0.495) / (3.0 * (1.0 - 2.0 * 0.495));
  EXPECT_NEAR(Shown(clay.get(), "Kwn"), kUndrained - Shown(clay.get(), "KRef"), 1e-6 * kUndrained);
  EXPECT_NEAR(Shown(clay.get(), "Kw"), Shown(clay.get(), "Kwn") * Shown(clay.get(), "nInit"), 1e-6 * kUndrained);
  // B back from nu_u, against the reference.
  for (const std::vector<double>& row : test::ReferenceRows("skempton_of_nu_u")) {
    // The columns read here are nu', alpha, nu_u and the expected B.
    if (row[1] != 1.0) continue;  // alpha is 1 in this way
    SCOPED_TRACE(testing::Message() << "nu' " << row[0] << ", nu_u " << row[2]);
    QvxPtr<TQvxMaterialX> soil = Soil(1.0e7, row[0]);
    T::SetUserPropertyValueFrom(soil.get(), "nuUEquivalent", row[2]);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "nuUEquivalentDirect"), row[2]);
    EXPECT_NEAR(Shown(soil.get(), "SkemptonB"), row[3], 1e-9);
  }
}

TEST_F(UndrainedBehaviourTest, TheSkemptonBWayComputesNuUFromB) {
  for (const std::vector<double>& row : test::ReferenceRows("nu_u_of_skempton")) {
    if (row[2] != 1.0) continue;
    SCOPED_TRACE(testing::Message() << "nu' " << row[1] << ", B " << row[3]);
    QvxPtr<TQvxMaterialX> soil = Soil(row[0], row[1]);
    Way(soil.get(), mxsubNuUDefinition, mxsundSkemptonBBased);
    // Before B is typed it shows this default, whatever G and nu' the row has.
    EXPECT_EQ(Shown(soil.get(), "SkemptonB"), 0.978261);
    T::SetUserPropertyValueFrom(soil.get(), "SkemptonB", row[3]);
    EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "SkemptonBDirect"), row[3]);
    EXPECT_NEAR(Shown(soil.get(), "nuUEquivalent"), row[4], 1e-9);
  }
  // nu' 0.3 and B 0.98.
  QvxPtr<TQvxMaterialX> soil = Soil(1.0e7, 0.3);
  Way(soil.get(), mxsubNuUDefinition, mxsundSkemptonBBased);
  T::SetUserPropertyValueFrom(soil.get(), "SkemptonB", 0.98);
  // K_u = K' / (1 - B): nu_u = (3 K_u - 2 G) / (2 (3 K_u + G)).
  const double ku = Shown(soil.get(), "KRef") / (1.0 - 0.98);
  EXPECT_NEAR(Shown(soil.get(), "nuUEquivalent"), (3.0 * ku - 2.0e7) / (2.0 * (3.0 * ku + 1.0e7)), 1e-12);
}

TEST_F(UndrainedBehaviourTest, BiotsWayShowsTheTypedKwAndAlpha) {
  // G 1e7, nu' 0.2, n 0.4, K_w 2.2e9, alpha 1 (reference row).
  const std::vector<std::vector<double>> rows = test::ReferenceRows("skempton_biot");
  // With an empty table the loop below would run no checks and the test would still pass, so the
  // test stops here instead.
  ASSERT_FALSE(rows.empty());
  for (const std::vector<double>& row : rows) {
    SCOPED_TRACE(testing::Message() << "n " << row[2] << ", alpha " << row[4]);
    QvxPtr<TQvxMaterialX> soil = Soil(row[0], row[1]);
    Way(soil.get(), mxsubBiotEffectiveStress);
    EXPECT_EQ(Shown(soil.get(), "Kw"), 5.0e8);
    // The porosity is set along with K_w because K_w/n depends on both: 2.2e9 at n 0.4 gives
    // 5.5e9.
    T::SetUserPropertyValueFrom(soil.get(), "nInit", row[2]);
    T::SetUserPropertyValueFrom(soil.get(), "Kw", row[3]);
    T::SetUserPropertyValueFrom(soil.get(), "alphaBiot", row[4]);
    EXPECT_EQ(Shown(soil.get(), "Kw"), row[3]);
    EXPECT_EQ(Shown(soil.get(), "alphaBiot"), row[4]);
    EXPECT_NEAR(Shown(soil.get(), "SkemptonB"), row[5], 1e-9);
    EXPECT_NEAR(Shown(soil.get(), "Kwn"), row[3] / row[2], 1e-6);
  }
  // K_s = K' / (1 - alpha); at alpha 1 the divisor is 1e-12.
  QvxPtr<TQvxMaterialX> soil = Soil(1.0e7, 0.2);
  Way(soil.get(), mxsubBiotEffectiveStress);
  T::SetUserPropertyValueFrom(soil.get(), "alphaBiot", 0.5);
  EXPECT_NEAR(Shown(soil.get(), "Ks"), Shown(soil.get(), "KRef") / 0.5, 1e-3);
  T::SetUserPropertyValueFrom(soil.get(), "alphaBiot", 1.0);
  // K' of about 1.333e7 over 1e-12 is about 1.3e19, where neighbouring doubles lie 2048 apart, so
  // the tolerance of 1e6 is tight in relative terms.
  EXPECT_NEAR(Shown(soil.get(), "Ks"), Shown(soil.get(), "KRef") / 1e-12, 1e6);
  // Back in the nu_u way: the computed values again, the typed ones kept.
  Way(soil.get(), mxsubNuUDefinition);
  EXPECT_EQ(Shown(soil.get(), "alphaBiot"), 1.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "alphaBiotDirect"), 1.0);
  // In this way K_s is a fixed value again and no longer follows K' and alpha.
  EXPECT_EQ(Shown(soil.get(), "Ks"), 3.8e7);
}

TEST_F(UndrainedBehaviourTest, EachWayShowsAndLetsTypeItsOwnValues) {
  for (const test::TUndrainedCaseX& row : test::UndrainedCasesX()) {
    SCOPED_TRACE(testing::Message() << EnumName(row.Drainage) << " " << EnumName(row.Method) << " "
                                    << EnumName(row.Definition));
    QvxPtr<TQvxMaterialX> soil = Soil(1.0e7, row.NuEffective);
    // The way is selected while the soil is still undrained A, as Soil left it; the drainage type
    // of the row follows.
    Way(soil.get(), row.Method, row.Definition);
    Select(soil.get(), "DrainageType", row.Drainage);
    // B goes directly into the store, so it is there for rows in which the user could not edit it.
    T::SetInternalPropertyValueFrom(soil.get(), "SkemptonBDirect", row.SkemptonB);
    // Drained soils count as shown too; undrained C and non-porous soils are the two exceptions.
    const bool undrainedShown = row.Drainage != mxsdtUndrainedC && row.Drainage != mxsdtNonPorous;
    for (const char* name : {"alphaBiot", "Kw"}) {
      EXPECT_EQ(Visible(soil.get(), name), row.BiotShown) << name;
      EXPECT_EQ(Editable(soil.get(), name), row.BiotShown) << name;
    }
    EXPECT_EQ(Visible(soil.get(), "UndrainedNuDefinitionMethod"), row.DefinitionShown);
    EXPECT_EQ(Editable(soil.get(), "nuUEquivalent"), row.NuUEditable);
    EXPECT_EQ(Editable(soil.get(), "SkemptonB"), row.BEditable);
    for (const char* name : {"ExcessPorePressureDetermination", "nuUEquivalent", "SkemptonB", "Kwn"})
      EXPECT_EQ(Visible(soil.get(), name), undrainedShown) << name;
    // These four are hidden and locked in each row, yet their values can still be read, as K_ref
    // is below.
    for (const char* name : {"KRef", "KAir", "Kw0", "Ks"}) {
      EXPECT_FALSE(Visible(soil.get(), name)) << name;
      EXPECT_FALSE(Editable(soil.get(), name)) << name;
    }
    if (!undrainedShown) {
      for (const std::string& name : Category()) {
        EXPECT_FALSE(Visible(soil.get(), name)) << name;
        EXPECT_FALSE(Editable(soil.get(), name)) << name;
      }
    }
    // In undrained C nu_u is the soil's own nu; with B typed it comes from B.
    if (row.Drainage == mxsdtUndrainedC) {
      EXPECT_EQ(Shown(soil.get(), "nuUEquivalent"), row.NuEffective);
    }
    if (row.BEditable) {
      // The row's B must be below 1 here, or the division has no finite positive result. The 2.0e7
      // and 1.0e7 in the next line are 2G and G of the soil made above.
      const double ku = Shown(soil.get(), "KRef") / (1.0 - row.SkemptonB);
      EXPECT_NEAR(Shown(soil.get(), "nuUEquivalent"), (3.0 * ku - 2.0e7) / (2.0 * (3.0 * ku + 1.0e7)), 1e-12);
    }
  }
}

TEST_F(UndrainedBehaviourTest, AWriteOutsideItsWayStoresTheTypedValueButShowsTheComputedOne) {
  // The soil starts in the nu_u way, where alpha and K_w are computed.
  QvxPtr<TQvxMaterialX> soil = Soil();
  T::SetUserPropertyValueFrom(soil.get(), "alphaBiot", 0.7);
  T::SetUserPropertyValueFrom(soil.get(), "Kw", 1.0e8);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "alphaBiotDirect"), 0.7);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "KwDirect"), 1.0e8);
  EXPECT_EQ(Shown(soil.get(), "alphaBiot"), 1.0);
  // The shown K_w is still K_u less K', about 9.75e8 for nu' 0.3, times n.
  EXPECT_NE(Shown(soil.get(), "Kw"), 1.0e8);
  EXPECT_EQ(
      T::GetInternalEnumValueFrom<TMXSoil_UndrainedBehaviourMethod>(soil.get(), "ExcessPorePressureDetermination"),
      mxsubNuUDefinition);
}

}  // namespace
}  // namespace qvx
