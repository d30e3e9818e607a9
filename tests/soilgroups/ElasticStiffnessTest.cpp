// The elastic stiffness of linear elastic and Mohr-Coulomb soils: the stored
// shear modulus and Poisson's ratio behind Young's modulus in its three
// drainage views, the oedometer and bulk moduli, and the increase with depth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using T = TMaterialXTools;

// Under an object manager: only there is a material reconfigured after a change.
struct ElasticStiffnessTest : testing::Test {
  // Members are built in this order and destroyed in reverse: registrations first, then the ids,
  // then the manager that points to them. Soils held by a test are released before any of these.
  test::ScopedSoilMaterialsX Soils;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  // A soil of G and nu as stored.
  QvxPtr<TQvxMaterialX> Soil(TMXSoil_MaterialModel AModel = mxsmmMohrCoulomb, double AG = 10000.0, double ANu = 0.3) {
    // G and nu go straight into the store, so neither write converts the other. Through the user
    // names, setting nu would change G.
    QvxPtr<TQvxMaterialX> soil = MakeSoilMaterialX(AModel, {}, &Manager);
    T::SetInternalPropertyValueFrom(soil.get(), "GRef", AG);
    T::SetInternalPropertyValueFrom(soil.get(), "ElasticNu", ANu);
    return soil;
  }
  static double G(TQvxMaterialX* ASoil) { return T::GetInternalPropertyValueFrom(ASoil, "GRef"); }
  static double Nu(TQvxMaterialX* ASoil) { return T::GetInternalPropertyValueFrom(ASoil, "ElasticNu"); }
  static double Shown(TQvxMaterialX* ASoil, const std::string& AName) {
    return T::GetUserPropertyValueFrom(ASoil, AName);
  }
  static void Type(TQvxMaterialX* ASoil, const std::string& AName, double AValue) {
    T::SetUserPropertyValueFrom(ASoil, AName, AValue);
  }
  // Chooses the type through the user property, so the material reacts as it does to a user's
  // choice and updates what is shown and editable.
  static void SetDrainage(TQvxMaterialX* ASoil, TMXSoil_DrainageType AType) {
    dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(ASoil, "DrainageType"))
        ->SetIntValue(static_cast<std::int32_t>(AType));
  }
  static double Bulk(TQvxMaterialX* ASoil) { return T::GetUserPropertyValueFrom(ASoil, "KRef"); }
};

// With G 10000 and nu 0.3: E = 2 * 10000 * 1.3 = 26000, E_oed = 2G(1 - nu) / (1 - 2nu) = 20000 *
// 0.7 / 0.4 = 35000, and K = E / (3(1 - 2nu)) = 26000 / 1.2 = 21666.67.
TEST_F(ElasticStiffnessTest, YoungsOedometerAndBulkModuliComeFromGAndNu) {
  for (TMXSoil_MaterialModel model : {mxsmmLinearElastic, mxsmmMohrCoulomb}) {
    SCOPED_TRACE(std::string(EnumName(model)));
    QvxPtr<TQvxMaterialX> soil = Soil(model);
    for (const char* name : {"ERef", "ERefNonPorous", "ERefUndrainedC"})
      EXPECT_DOUBLE_EQ(Shown(soil.get(), name), 26000.0);
    EXPECT_DOUBLE_EQ(Shown(soil.get(), "EOed"), 35000.0);
    EXPECT_NEAR(Bulk(soil.get()), 21666.666666666668, 1e-9);
    // All the names of Poisson's ratio read the one stored value, here without a tolerance because
    // no arithmetic is involved.
    EXPECT_EQ(Shown(soil.get(), "nu"), 0.3);
    EXPECT_EQ(Shown(soil.get(), "nuUndrainedC"), 0.3);
    EXPECT_EQ(Shown(soil.get(), "nuU"), 0.3);
  }
  // nu = 0: E_oed = 2G, K = 2G/3.
  QvxPtr<TQvxMaterialX> cork = Soil(mxsmmLinearElastic, 10000.0, 0.0);
  EXPECT_DOUBLE_EQ(Shown(cork.get(), "EOed"), 20000.0);
  EXPECT_DOUBLE_EQ(Bulk(cork.get()), 20000.0 / 3.0);
}

// Against the reference formulas (E = 2G(1 + nu), E_oed = K + 4G/3, G at the
// same E after a new nu), for the rows the stored range of nu admits.
TEST_F(ElasticStiffnessTest, TheModuliAndANewNuMatchTheReferenceFormulas) {
  const std::vector<std::vector<double>> rows = test::ReferenceRows("soil_stiffness");
  ASSERT_FALSE(rows.empty());
  int checked = 0;
  for (const std::vector<double>& row : rows) {
    const double g = row[0], nu = row[1], nuNew = row[2], e = row[3], eoed = row[4], gNew = row[5];
    // Rows with a ratio outside 0 to 0.499 are skipped, because the store would move the ratio to
    // a bound and the row's expected values would no longer apply.
    if (nu < 0 || nu > 0.499 || nuNew < 0 || nuNew > 0.499) continue;
    SCOPED_TRACE(testing::Message() << "G " << g << ", nu " << nu << " -> " << nuNew);
    QvxPtr<TQvxMaterialX> soil = Soil(mxsmmMohrCoulomb, g, nu);
    EXPECT_NEAR(Shown(soil.get(), "ERef"), e, 1e-9 * e);
    EXPECT_NEAR(Shown(soil.get(), "EOed"), eoed, 1e-9 * eoed);
    // The bulk modulus has no column of its own; it follows from E_oed = K + 4G/3. The tolerance
    // is scaled by E_oed, the larger of the two terms subtracted.
    EXPECT_NEAR(Bulk(soil.get()), eoed - 4.0 * g / 3.0, 1e-9 * eoed);
    Type(soil.get(), "ElasticNu", nuNew);
    EXPECT_EQ(Nu(soil.get()), nuNew);
    // G is rescaled by (1 + old nu) / (1 + new nu) so that E holds. From G 10000, a change from
    // 0.3 to 0.25 gives 10000 * 1.3 / 1.25 = 10400.
    EXPECT_NEAR(G(soil.get()), gNew, 1e-9 * gNew);
    EXPECT_NEAR(Shown(soil.get(), "ERef"), e, 1e-9 * e);
    ++checked;
  }
  // Guards against a table whose rows are all skipped, which would otherwise pass without testing
  // anything.
  EXPECT_GT(checked, 0);
}

TEST_F(ElasticStiffnessTest, WritingAModulusSetsGAndKeepsNu) {
  // A name to write, the value typed into it, and the shear modulus that must end up in the store.
  struct TRow {
    const char* Name;
    double Value;
    double ExpectedG;
  };
  // nu = 0.25: E = 2.5 G, E_oed = 3 G.
  const TRow table[] = {{"ERef", 30000.0, 12000.0},
                        {"ERefUndrainedC", 30000.0, 12000.0},
                        {"ERefNonPorous", 30000.0, 12000.0},
                        {"EOed", 36000.0, 12000.0},
                        {"GRef", 12000.0, 12000.0}};
  for (const TRow& row : table) {
    SCOPED_TRACE(row.Name);
    // Each name starts from the same fresh soil with G 10000, so a write that has no effect cannot
    // pass on the result of the row before.
    QvxPtr<TQvxMaterialX> soil = Soil(mxsmmMohrCoulomb, 10000.0, 0.25);
    Type(soil.get(), row.Name, row.Value);
    EXPECT_NEAR(G(soil.get()), row.ExpectedG, 1e-9);
    EXPECT_EQ(Nu(soil.get()), 0.25);
    // Every row leads to G 12000 at nu 0.25, so Young's modulus must read 2.5 * 12000 = 30000
    // whichever name was written.
    EXPECT_NEAR(Shown(soil.get(), "ERef"), 30000.0, 1e-9);
  }
}

TEST_F(ElasticStiffnessTest, ANewPoissonsRatioKeepsYoungsModulus) {
  QvxPtr<TQvxMaterialX> soil = Soil();
  Type(soil.get(), "ElasticNu", 0.25);
  EXPECT_EQ(Nu(soil.get()), 0.25);
  // E stays at 26000, so G becomes 26000 / (2 * 1.25) = 10400. Going back to 0.3 restores 10000,
  // so the change is reversible.
  EXPECT_NEAR(G(soil.get()), 10400.0, 1e-9);
  EXPECT_NEAR(Shown(soil.get(), "ERef"), 26000.0, 1e-9);
  Type(soil.get(), "ElasticNu", 0.3);
  EXPECT_NEAR(G(soil.get()), 10000.0, 1e-9);
  // The same value again changes nothing, through any of its names.
  T::SetInternalPropertyValueFrom(soil.get(), "GRef", 12345.0);
  // G was set to an odd value and is compared exactly: a rescaling by a factor of one, with its
  // rounding, could already show here.
  for (const char* name : {"ElasticNu", "nu", "nuUndrainedC", "nuU"}) {
    Type(soil.get(), name, 0.3);
    EXPECT_EQ(G(soil.get()), 12345.0) << name;
  }
  // The increase with depth is not rescaled.
  T::SetInternalPropertyValueFrom(soil.get(), "GInc", 500.0);
  Type(soil.get(), "nu", 0.2);
  EXPECT_EQ(Nu(soil.get()), 0.2);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(soil.get(), "GInc"), 500.0);
  // E was 2 * 12345 * 1.3 = 32097 before the last change and must still be; G has moved to 32097 /
  // 2.4 = 13373.75, while the increase GInc was left alone.
  EXPECT_NEAR(Shown(soil.get(), "ERef"), 2.0 * 12345.0 * 1.3, 1e-9);
}

TEST_F(ElasticStiffnessTest, ARatioBeyondTheStoredRangeKeepsYoungsModulusWithTheValueKept) {
  QvxPtr<TQvxMaterialX> soil = Soil();
  Type(soil.get(), "ElasticNu", 0.6);
  EXPECT_EQ(Nu(soil.get()), 0.499);
  // The ratio is limited to 0.499 and G is computed from that kept value: 13000 / 1.499 is about
  // 8672.4. Using the typed 0.6 would give 8125, and E would no longer read 26000.
  EXPECT_NEAR(G(soil.get()), 10000.0 * 1.3 / 1.499, 1e-9);
  EXPECT_NEAR(Shown(soil.get(), "ERef"), 26000.0, 1e-9);
  // Below the range: nu 0, E still 26000.
  Type(soil.get(), "ElasticNu", -0.2);
  EXPECT_EQ(Nu(soil.get()), 0.0);
  EXPECT_NEAR(Shown(soil.get(), "ERef"), 26000.0, 1e-9);
  // nu = -1 would make G infinite: refused, nothing written.
  try {
    // The check must see the typed value before it is limited. After limiting, -1 would count as
    // 0, just as -0.2 did above, and no error would be raised.
    Type(soil.get(), "ElasticNu", -1.0);
    ADD_FAILURE() << "nu = -1 accepted";
  } catch (const ESoilMaterialXDerivedParametersConstructor& e) {
    // The message shows the ratio by its Greek letter and prints the refused value with one
    // decimal.
    EXPECT_STREQ(e.what(), "Cannot set GRef while \u03bd is -1.0");
  }
  EXPECT_EQ(Nu(soil.get()), 0.0);
  // Still 26000 / 2 = 13000 from the accepted step to nu 0: the refused write changed neither
  // value.
  EXPECT_NEAR(G(soil.get()), 13000.0, 1e-9);
}

TEST_F(ElasticStiffnessTest, EachDrainageTypeShowsItsNamesOfTheStiffness) {
  // For one drainage type: the stiffness names that are published, and whether the ordinary
  // Poisson's ratio can be edited.
  struct TRow {
    TMXSoil_DrainageType Drainage;
    std::vector<std::string> Shown;
    bool NuEditable;
  };
  const std::vector<std::string> all = {"ERef",           "ERefUndrainedC", "ERefNonPorous", "EInc",
                                        "EIncUndrainedC", "EIncNonPorous",  "ElasticNu",     "nuUndrainedC"};
  // Three drainage types share the plain names. Undrained C and non-porous each publish their own
  // names for E and its increase, and just undrained C also swaps the name of nu.
  const TRow table[] = {{mxsdtDrained, {"ERef", "EInc", "ElasticNu"}, true},
                        {mxsdtUndrainedA, {"ERef", "EInc", "ElasticNu"}, true},
                        {mxsdtUndrainedB, {"ERef", "EInc", "ElasticNu"}, true},
                        {mxsdtUndrainedC, {"ERefUndrainedC", "EIncUndrainedC", "nuUndrainedC"}, false},
                        {mxsdtNonPorous, {"ERefNonPorous", "EIncNonPorous", "ElasticNu"}, true}};
  QvxPtr<TQvxMaterialX> soil = Soil();
  for (const TRow& row : table) {
    SCOPED_TRACE(std::string(EnumName(row.Drainage)));
    SetDrainage(soil.get(), row.Drainage);
    // Checks every name in the list, so names that should be hidden are tested as strictly as
    // those that should show.
    for (const std::string& name : all)
      EXPECT_EQ(T::GetUserPropertyFrom(soil.get(), name)->IsPublished(),
                std::find(row.Shown.begin(), row.Shown.end(), name) != row.Shown.end())
          << name;
    auto editable = [&](const char* AName) { return !T::GetUserPropertyFrom(soil.get(), AName)->ReadOnly(); };
    // Just one side of the pair can be edited at a time: ElasticNu and nu in the ordinary types,
    // nuUndrainedC and nuU in undrained C.
    EXPECT_EQ(editable("ElasticNu"), row.NuEditable);
    EXPECT_EQ(editable("nu"), row.NuEditable);
    EXPECT_EQ(editable("nuUndrainedC"), !row.NuEditable);
    EXPECT_EQ(editable("nuU"), !row.NuEditable);
    EXPECT_EQ(editable("ERefUndrainedC"), row.Drainage == mxsdtUndrainedC);
    EXPECT_EQ(editable("ERefNonPorous"), row.Drainage == mxsdtNonPorous);
    // These stay editable in every drainage type, even while hidden. The increases differ here
    // from ERefUndrainedC and ERefNonPorous, which open just for their own type.
    for (const char* name : {"ERef", "EInc", "EIncUndrainedC", "EIncNonPorous", "GRef"}) EXPECT_TRUE(editable(name));
    EXPECT_FALSE(T::GetUserPropertyFrom(soil.get(), "GInc")->IsPublished());
  }
  // Undrained C: the undrained ratio is the same stored nu.
  SetDrainage(soil.get(), mxsdtUndrainedC);
  Type(soil.get(), "nuUndrainedC", 0.25);
  EXPECT_EQ(Nu(soil.get()), 0.25);
  // The rule that a new ratio keeps E also holds through the undrained name: 26000 stays, with G
  // at 10400 behind it.
  EXPECT_NEAR(Shown(soil.get(), "ERefUndrainedC"), 26000.0, 1e-9);
}

TEST_F(ElasticStiffnessTest, TheIncreaseWithDepthIsTypedAsEAndStoredAsG) {
  QvxPtr<TQvxMaterialX> soil = Soil();
  Type(soil.get(), "EInc", 1300.0);
  // The increase converts like the modulus itself: 1300 / (2 * 1.3) = 500. The negative case below
  // gives -2600 / 2.6 = -1000 by the same factor.
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(soil.get(), "GInc"), 500.0, 1e-12);
  for (const char* name : {"EInc", "EIncUndrainedC", "EIncNonPorous"})
    EXPECT_NEAR(Shown(soil.get(), name), 1300.0, 1e-9);
  // A decrease with depth is accepted.
  Type(soil.get(), "EIncNonPorous", -2600.0);
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(soil.get(), "GInc"), -1000.0, 1e-12);
  EXPECT_NEAR(Shown(soil.get(), "EInc"), -2600.0, 1e-9);
}

// The canonical soils keep their twins' values through the stiffness groups.
TEST_F(ElasticStiffnessTest, TheCanonicalSoilsHoldTheirTwinsValues) {
  const std::vector<QvxPtr<TQvxMaterialX>> soils = test::CanonicalSoilsX(&Manager);
  // Must stop the test on a wrong count, because the loop pairs soils and twins by index and the
  // lines after it use indices 0 and 1.
  ASSERT_EQ(soils.size(), 2u);
  for (std::size_t i = 0; i < soils.size(); ++i) {
    const test::TCanonicalSoil& twin = test::kCanonicalSoils[i];
    TQvxMaterialX* soil = soils[i].get();
    SCOPED_TRACE(twin.Identification);
    EXPECT_EQ(T::GetUserTextValueFrom(soil, "Identification"), twin.Identification);
    EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_DrainageType>(soil, "DrainageType"),
              twin.UndrainedA ? mxsdtUndrainedA : mxsdtDrained);
    EXPECT_NEAR(Shown(soil, "ERef"), twin.ERef, 1e-9);
    // The twin gives E and nu, so the stored G has to be E / (2(1 + nu)).
    EXPECT_NEAR(G(soil), twin.ERef / (2.0 * (1.0 + twin.Nu)), 1e-9);
    EXPECT_EQ(Nu(soil), twin.Nu);
    EXPECT_EQ(Shown(soil, "gammaUnsat"), twin.GammaUnsat);
    EXPECT_EQ(Shown(soil, "gammaSat"), twin.GammaSat);
  }
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(soils[0].get(), "SoilModel"), mxsmmMohrCoulomb);
  EXPECT_EQ(Shown(soils[0].get(), "PhiDrainedUndrainedA"), test::kCanonicalSoils[0].Phi);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(soils[1].get(), "SoilModel"), mxsmmLinearElastic);
}

}  // namespace
}  // namespace qvx
