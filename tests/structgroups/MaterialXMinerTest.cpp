// The result side's readers of framework materials: defaults for what is
// missing, the cache, the model and drainage tests by root group, weight and
// thickness by the model's dimension, and the strength record they fill
// against the data model's own filler for soils of every model.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/results/MaterialXMiner.h"
#include "materials/framework/results/MaterialXStubMaterials.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "model/datamodel/MaterialXValueCache.h"
#include "model/Cylinder.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;

// Every soil model that has a root group.
std::vector<TMXSoil_MaterialModel> SoilModels() {
  // Sixteen models, with mxsmmNone left out because it stands for no model. The model tests and
  // the record comparison below both loop over this list, so a model that is not added here is
  // checked by neither of them.
  return {mxsmmLinearElastic, mxsmmMohrCoulomb,   mxsmmHardeningSoil,   mxsmmHardeningSoilSmall,
          mxsmmSoftSoil,      mxsmmSoftSoilCreep, mxsmmJointedRock,     mxsmmModifiedCamClay,
          mxsmmNGIADP,        mxsmmHoekBrown,     mxsmmSOInviscid,      mxsmmSOViscid,
          mxsmmConcrete,      mxsmmUBC3DQLM,      mxsmmUDCAMSimplified, mxsmmUserDefined};
}

// Goes through three kinds of absence: a null material, a soil whose model is none, and a plate,
// which has no soil properties. A reader has to answer each of them with its default and not
// throw.
TEST(MaterialXMiner, MissingMaterialsAndPropertiesGiveTheDefaults) {
  test::ScopedStructuralMaterialsX structures;
  // A default of 7 tells the caller's own default apart from a zero that the reader might make up
  // itself.
  EXPECT_EQ(GetSoilMXPropValue(nullptr, "phi", nullptr, 7.0), 7.0);
  // The void ratio is n / (1 - n), which has no finite value at n = 1. The reader gives 1e100
  // there, so callers get a very large number and never an infinity.
  EXPECT_EQ(GetSoilMXPropInitialVoidRatio(nullptr, nullptr), 1e100);
  EXPECT_EQ(GetSoilMXPropSinPhi(nullptr, nullptr), 0.0);
  EXPECT_EQ(GetSoilMXPropM(nullptr, nullptr), 0.0);
  QvxPtr<TQvxMaterialX> none = test::MakeSoilMaterialX(mxsmmNone);
  // Here the material exists but its model brings no phi, so the default comes from the missing
  // property and not from a null check.
  EXPECT_EQ(GetSoilMXPropValue(none.get(), "phi", nullptr, -1.0), -1.0);
  EXPECT_EQ(GetSoilMXPropSinPhi(none.get(), nullptr), 0.0);
  // No initial porosity: the void ratio of a porosity of 1.
  QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  EXPECT_EQ(GetSoilMXPropInitialVoidRatio(plate.get(), nullptr), 1e100);
  EXPECT_EQ(GetSoilMXPropM(plate.get(), nullptr), 0.0);
  EXPECT_FALSE(IsSoilMXIsotropic(plate.get()));
  // A property that is no number gives the default as well.
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  EXPECT_EQ(GetSoilMXPropValue(sand.get(), "Identification", nullptr, 3.0), 3.0);
  // The soil model is an enumeration. Its ordinal must not come out as if it were a measured
  // number, so the default of 3 is expected here too.
  EXPECT_EQ(GetSoilMXPropValue(sand.get(), "SoilModel", nullptr, 3.0), 3.0);
  // Models without the property and the framework's drainage rules.
  EXPECT_FALSE(IsSoilMXNonPorous(none.get()));
  EXPECT_FALSE(IsSoilMXNonPorous(nullptr));
  // A missing material counts as elastic, while the soil tests answer false for null. Code that
  // branches on this result cannot use it to find out whether a material is there.
  EXPECT_TRUE(IsStructMXElastic(nullptr));
  EXPECT_TRUE(IsStructMXElastic(sand.get()));  // a soil has no material type
}

TEST(MaterialXMiner, NumbersOfASoil) {
  test::ScopedSoilMaterialsX soils;
  // Each value differs from the others, so a reader that asks for the wrong property name gives a
  // wrong number and not an accidental match.
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(30.0)},
                                                                          {"cRef", TValue::FromDouble(12.5)},
                                                                          {"cInc", TValue::FromDouble(2.0)},
                                                                          {"VerticalRef", TValue::FromDouble(-3.0)},
                                                                          {"gammaUnsat", TValue::FromDouble(17.0)},
                                                                          {"gammaSat", TValue::FromDouble(20.0)},
                                                                          {"nInit", TValue::FromDouble(0.5)}});
  // phi is stored in degrees: sin 30° = 0.5. The conversion to radians goes through a rounded pi,
  // hence the small tolerance, while the values read straight from a property below are compared
  // exactly.
  EXPECT_NEAR(GetSoilMXPropSinPhi(sand.get(), nullptr), 0.5, 1e-15);
  EXPECT_EQ(GetSoilMXPropCRef(sand.get(), nullptr), 12.5);
  EXPECT_EQ(GetSoilMXPropCIncr(sand.get(), nullptr), 2.0);
  // The reference level is read from the property named VerticalRef; the negative value shows that
  // its sign is kept.
  EXPECT_EQ(GetSoilMXPropYRef(sand.get(), nullptr), -3.0);
  EXPECT_EQ(GetSoilMXPropGammaUnsat(sand.get(), nullptr), 17.0);
  EXPECT_EQ(GetSoilMXPropGammaSat(sand.get(), nullptr), 20.0);
  // A porosity of 0.5 gives 0.5 / (1 - 0.5) = 1.
  EXPECT_NEAR(GetSoilMXPropInitialVoidRatio(sand.get(), nullptr), 1.0, 1e-12);
  // A Mohr-Coulomb soil has no slope M, and 0 is the answer for that, the same as for a missing
  // material.
  EXPECT_EQ(GetSoilMXPropM(sand.get(), nullptr), 0.0);
  // Hardening Soil's slope is 1 whatever its parameters.
  QvxPtr<TQvxMaterialX> hs = test::MakeSoilMaterialX(mxsmmHardeningSoil, {{"phi", TValue::FromDouble(35.0)}});
  EXPECT_EQ(GetSoilMXPropM(hs.get(), nullptr), 1.0);
  QvxPtr<TQvxMaterialX> hss = test::MakeSoilMaterialX(mxsmmHardeningSoilSmall);
  EXPECT_EQ(GetSoilMXPropM(hss.get(), nullptr), 1.0);
}

// Two reads ask the material once: a change of the material shows only after a clear.
TEST(MaterialXMiner, CachedReadersAskOnceBetweenClears) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand =
      test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"cRef", TValue::FromDouble(4.0)}, {"phi", TValue::FromDouble(30.0)}});
  // The second soil has the same model and the same property but another value, so a cache keyed
  // by the property name alone would hand out the sand's 4 for the clay.
  QvxPtr<TQvxMaterialX> clay = test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"cRef", TValue::FromDouble(9.0)}});
  TMaterialXValueCache cache;
  EXPECT_EQ(GetSoilMXPropCRefWithCache(cache, sand.get(), nullptr), 4.0);
  EXPECT_EQ(GetSoilMXPropCRefWithCache(cache, clay.get(), nullptr), 9.0);
  EXPECT_NEAR(GetSoilMXPropSinPhiWithCache(cache, sand.get(), nullptr), 0.5, 1e-15);
  // One entry for each pair of material and key: cRef of the sand, cRef of the clay and the
  // friction angle of the sand.
  EXPECT_EQ(cache.Count(), 3u);
  // The setters change the materials and leave the cache as it is. From here the sand holds 6 and
  // 0, while the cached readers must still give 4 and 0.5.
  T::SetUserPropertyValueFrom(sand.get(), "cRef", 6.0);
  T::SetUserPropertyValueFrom(sand.get(), "phi", 0.0);
  EXPECT_EQ(GetSoilMXPropCRefWithCache(cache, sand.get(), nullptr), 4.0);
  EXPECT_NEAR(GetSoilMXPropSinPhiWithCache(cache, sand.get(), nullptr), 0.5, 1e-15);
  double kept = 0.0;
  // The readers file their values under keys of their own, which differ from the property names
  // cRef and phi. Other code that looks up the same cache has to use exactly these strings; only
  // their presence is checked here, not the number kept under them.
  EXPECT_TRUE(cache.TryGetValue(sand.get(), "zzzCRefVistar", kept));
  EXPECT_TRUE(cache.TryGetValue(sand.get(), "Phi_In_Degrees", kept));
  // Clearing drops the entries of all materials at once. The sand is then read afresh as 6 and sin
  // 0° = 0, and the clay is asked again and gives its unchanged 9.
  cache.Clear();
  EXPECT_EQ(GetSoilMXPropCRefWithCache(cache, sand.get(), nullptr), 6.0);
  EXPECT_EQ(GetSoilMXPropSinPhiWithCache(cache, sand.get(), nullptr), 0.0);
  EXPECT_EQ(GetSoilMXPropCRefWithCache(cache, clay.get(), nullptr), 9.0);
}

TEST(MaterialXMiner, ModelTestsFollowTheRootGroups) {
  test::ScopedSoilMaterialsX soils;
  using F = bool (*)(const TQvxMaterialX*);
  // Pairs a model test with the full set of models it must accept. Each model outside the set must
  // be refused, so the table checks both directions.
  struct TCase {
    const char* Name;
    F Test;
    std::set<TMXSoil_MaterialModel> True;
  };
  // Thirteen tests against sixteen models make 208 checks. The sets overlap: Modified Cam-Clay is
  // isotropic, Cam-Clay and modified Cam-Clay at once, while Mohr-Coulomb and the simplified UDCAM
  // model are in no set and must be refused by every test in the table.
  const TCase cases[] = {
      {"linear elastic", IsSoilMXLinearElastic, {mxsmmLinearElastic}},
      {"isotropic",
       IsSoilMXIsotropic,
       {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmModifiedCamClay, mxsmmHardeningSoil, mxsmmHardeningSoilSmall,
        mxsmmSOInviscid, mxsmmSOViscid, mxsmmConcrete}},
      {"user-defined", IsSoilMXUserDefined, {mxsmmUserDefined}},
      {"Cam-Clay", IsSoilMXCamClay, {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmModifiedCamClay}},
      {"modified Cam-Clay", IsSoilMXModifiedCamClay, {mxsmmModifiedCamClay}},
      {"softening", IsSoilMXSoftening, {mxsmmHardeningSoil, mxsmmHardeningSoilSmall, mxsmmUserDefined}},
      {"HS small", IsSoilMXHSSmall, {mxsmmHardeningSoilSmall}},
      {"NGI-ADP", IsSoilMXNGIADP, {mxsmmNGIADP}},
      {"Hoek-Brown", IsSoilMXHoekBrown, {mxsmmHoekBrown}},
      {"jointed rock", IsSoilMXJointedRock, {mxsmmJointedRock}},
      {"Sekiguchi-Ohta", IsSoilMXSekiguchiOhta, {mxsmmSOInviscid, mxsmmSOViscid}},
      {"concrete", IsSoilMXConcrete, {mxsmmConcrete}},
      {"UBC3D", IsSoilMXUBC3DQLM, {mxsmmUBC3DQLM}},
  };
  for (const TMXSoil_MaterialModel model : SoilModels()) {
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(model);
    for (const TCase& c : cases)
      EXPECT_EQ(c.Test(soil.get()), c.True.contains(model)) << c.Name << " of " << SoilMaterialModelToText(model);
  }
  // With no material each model test says no, so a caller may ask before it checks for null.
  for (const TCase& c : cases) EXPECT_FALSE(c.Test(nullptr)) << c.Name;
  // The root group decides, not the stored model number.
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmSoftSoil);
  // The internal setter changes the number and leaves the soft soil's root group in place. A test
  // that went by the number would take this soil for Mohr-Coulomb and answer false below.
  T::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel", mxsmmMohrCoulomb);
  EXPECT_TRUE(IsSoilMXCamClay(soil.get()));
}

TEST(MaterialXMiner, DrainageTests) {
  test::ScopedSoilMaterialsX soils;
  // Drained, Undrained A and Undrained B must satisfy neither test. Undrained C and non-porous
  // must each satisfy just their own, so a test that took every undrained type for Undrained C
  // would fail here.
  for (const TMXSoil_DrainageType drainage :
       {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB, mxsdtUndrainedC, mxsdtNonPorous}) {
    // The drainage type is an enumeration and goes into the property list as its integer value.
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(
        mxsmmMohrCoulomb, {{"DrainageType", TValue::FromInteger(static_cast<std::int64_t>(drainage))}});
    EXPECT_EQ(IsSoilMXNonPorous(soil.get()), drainage == mxsdtNonPorous) << static_cast<int>(drainage);
    EXPECT_EQ(IsSoilMXUndrainedC(soil.get()), drainage == mxsdtUndrainedC) << static_cast<int>(drainage);
  }
}

// Weight and thickness read the 2D names in a 2D model and the 3D names in a 3D one.
TEST(MaterialXMiner, WeightAndThicknessByTheModelsDimension) {
  for (const TMaterialXClientGeometryType client : {mxcgt2D, mxcgt3D}) {
    const bool is2D = client == mxcgt2D;
    SCOPED_TRACE(is2D ? "2D" : "3D");
    // The scope sets the dimension for the materials made after it, so it is opened anew in each
    // turn of the loop. The materials are declared later and are therefore destroyed before it
    // closes.
    test::ScopedStructuralMaterialsX structures(client);
    // The beam is given only Gamma, the name for 3D. In 2D the reader asks for w, does not fall
    // back on Gamma, and the weight comes out as 0.
    QvxPtr<TQvxMaterialX> beam = test::MakeStructuralMaterialX(TQvxBeamMaterialX::StaticClassType(), mxsmtElastic,
                                                               {{"Gamma", TValue::FromDouble(78.0)}});
    QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic,
                                                                {{"w", TValue::FromDouble(5.0)}});
    // Set in both dimensions. In 2D the reader must pass over this 0.4 and give what D2d holds.
    T::SetInternalPropertyValueFrom(plate.get(), "D3d", 0.4);
    // In 3D the plate's w of 5 must be ignored. Its Gamma was not set here, so the expected number
    // is read from the plate itself.
    EXPECT_EQ(GetMXPropWeight(plate.get(), nullptr), is2D ? 5.0 : GetSoilMXPropValue(plate.get(), "Gamma", nullptr, 0));
    EXPECT_EQ(GetMXPropWeight(beam.get(), nullptr), is2D ? 0.0 : 78.0);
    EXPECT_EQ(GetMXPropD(plate.get(), nullptr), is2D ? GetSoilMXPropValue(plate.get(), "D2d", nullptr, -1) : 0.4);
    EXPECT_TRUE(IsStructMXElastic(plate.get()));
    QvxPtr<TQvxMaterialX> plastic =
        test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic);
    EXPECT_FALSE(IsStructMXElastic(plastic.get()));
  }
}

// The record the readers fill is the data model's for soils of every model.
TEST(MaterialXMiner, TheReadersRecordIsTheDataModelsForEveryModel) {
  test::ScopedSoilMaterialsX soils;
  for (const TMXSoil_MaterialModel model : SoilModels()) {
    SCOPED_TRACE(SoilMaterialModelToText(model));
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(model);
    // Values a model takes where it has them; others stay as the model made them.
    for (const auto& [name, value] : {std::pair<const char*, double>{"phi", 28.0},
                                      {"cRef", 7.5},
                                      {"cInc", 1.5},
                                      {"VerticalRef", 2.0},
                                      {"Rinter", 0.7},
                                      {"nInit", 0.4},
                                      {"AbsSigmaCI", 25000.0},
                                      {"mi", 10.0},
                                      {"GSI", 55.0},
                                      {"Disturbance", 0.2},
                                      {"SSM", 1.1},
                                      {"MCCMCsl", 1.2},
                                      {"SOMCsl", 1.3}}) {
      // Not every model has every property, and some models have one that refuses to be set.
      // Either case is passed over, because the comparison needs only that both fillers read the
      // same soil, not that each value was taken.
      if (T::GetUserPropertyFrom(soil.get(), name)) {
        try {
          T::SetUserPropertyValueFrom(soil.get(), name, value);
        } catch (const Exception&) {  // read only in this model
        }
      }
    }
    // Two records filled from one soil by two separate routines, which must agree field by field.
    // A change to one routine has to be made in the other as well, or this comparison fails.
    TMaterialProperties readers, filler;
    FillMaterialPropertiesFromMaterialX(soil.get(), nullptr, readers);
    FillSoilMaterialPropertiesX(soil.get(), nullptr, filler);
    EXPECT_EQ(readers.MaterialX, filler.MaterialX);
    // A framework material is recorded in MaterialX alone, and the other material pointer stays
    // null.
    EXPECT_EQ(readers.Material, nullptr);
    // Pointers to members let one loop compare all the flags and name the one that differs. A flag
    // newly added to the record is compared only once it is listed here.
    for (const auto& [name, field] :
         {std::pair<const char*, bool TMaterialProperties::*>{"elastic", &TMaterialProperties::IsMaterialElastic},
          {"isotropic", &TMaterialProperties::IsMaterialIsotropic},
          {"user", &TMaterialProperties::IsMaterialUserDefined},
          {"cam clay", &TMaterialProperties::IsMaterialCamClay},
          {"mcc", &TMaterialProperties::IsMaterialModiefiedCamClay},
          {"softening", &TMaterialProperties::IsMaterialSoftening},
          {"hss", &TMaterialProperties::IsMaterialHssmall},
          {"ngi", &TMaterialProperties::IsMaterialASS},
          {"hb", &TMaterialProperties::IsMaterialHoekBrown},
          {"so", &TMaterialProperties::IsMaterialSekiguchiOhta},
          {"concrete", &TMaterialProperties::IsMaterialConcrete},
          {"ubc", &TMaterialProperties::IsMaterialUBC3DQLM},
          {"nonporous", &TMaterialProperties::IsMaterialNonporous},
          {"undrained c", &TMaterialProperties::IsMaterialUnDrainedC}})
      EXPECT_EQ(readers.*field, filler.*field) << name;
    // The numbers are compared exactly, without a tolerance, so both routines have to convert
    // units in the same way and also choose the same default where a model lacks the property. A
    // NaN on both sides would fail too, as it equals nothing.
    for (const auto& [name, field] :
         {std::pair<const char*, double TMaterialProperties::*>{"e", &TMaterialProperties::SoilPropInitialVoidRatio},
          {"M", &TMaterialProperties::SoilM},
          {"sin", &TMaterialProperties::SoilPropSinPhi},
          {"cos", &TMaterialProperties::SoilPropCosPhi},
          {"phi", &TMaterialProperties::SoilPropPhi},
          {"c", &TMaterialProperties::SoilPropCRef},
          {"cinc", &TMaterialProperties::SoilPropCIncr},
          {"yref", &TMaterialProperties::SoilPropYRef},
          {"rinter", &TMaterialProperties::SoilPropRInter},
          {"sigci", &TMaterialProperties::SoilPropSigCi},
          {"mi", &TMaterialProperties::SoilPropMi},
          {"gsi", &TMaterialProperties::SoilPropGSI},
          {"d", &TMaterialProperties::SoilPropDisturbance},
          {"k0nc", &TMaterialProperties::SoilPropK0nc},
          {"spacing", &TMaterialProperties::SoilPropLSpacing}})
      EXPECT_EQ(readers.*field, filler.*field) << name;
  }
  TMaterialProperties cleared;
  // A record that was used before must not keep old values: filling from no material has to bring
  // this 3 back to 0.
  cleared.SoilM = 3;
  FillMaterialPropertiesFromMaterialX(nullptr, nullptr, cleared);
  EXPECT_EQ(cleared.SoilM, 0.0);
  EXPECT_EQ(cleared.MaterialX, nullptr);
}

// The data model's record reads the soil as it is at each fill: a value set
// between two fills is seen by the second, with or without a bracket of the
// property cache open around both.
TEST(MaterialXMiner, TheDataModelsRecordFollowsTheSoilBetweenFills) {
  test::ScopedSoilMaterialsX soils;
  for (const bool bracketed : {false, true}) {
    SCOPED_TRACE(bracketed ? "in a cache bracket" : "alone");
    // The optional lets the bracket open in one turn of the loop only and stay open to the end of
    // that turn. It is declared before the soil, so it closes after the soil is gone.
    std::optional<TMaterialXIPCacheScope> bracket;
    if (bracketed) bracket.emplace();
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
    T::SetUserPropertyValueFrom(soil.get(), "phi", 28.0);
    TMaterialProperties first, second;
    FillSoilMaterialPropertiesX(soil.get(), nullptr, first);
    // The record holds the friction angle in radians while the property holds degrees: 28° becomes
    // about 0.4887.
    constexpr double degree = std::numbers::pi / 180.0;
    EXPECT_DOUBLE_EQ(first.SoilPropPhi, 28.0 * degree);
    // This is the step a stale cache would spoil: with the bracket open, a kept 28 would give
    // 0.4887 again where 31° needs about 0.5411.
    T::SetUserPropertyValueFrom(soil.get(), "phi", 31.0);
    FillSoilMaterialPropertiesX(soil.get(), nullptr, second);
    EXPECT_DOUBLE_EQ(second.SoilPropPhi, 31.0 * degree);
    // The sine has to follow the new angle as well, to about 0.5150; a record that mixed the new
    // angle with the old sine would be inconsistent.
    EXPECT_DOUBLE_EQ(second.SoilPropSinPhi, std::sin(31.0 * degree));
    // The cohesion was not touched between the fills, so it must be the same in both records.
    EXPECT_EQ(second.SoilPropCRef, first.SoilPropCRef);
  }
}

// A Hoek-Brown rock's record carries its rock parameters, and its strength at a
// stress point is the generalised criterion's.
TEST(MaterialXMiner, AHoekBrownRocksRecordGivesTheRockMassStrength) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> rock = test::HoekBrownRockX();
  TMaterialProperties record;
  FillMaterialPropertiesFromMaterialX(rock.get(), nullptr, record);
  EXPECT_TRUE(record.IsMaterialHoekBrown);
  // The four rock parameters are fixed by the rock that the test support makes, so a change there
  // has to be repeated in the numbers here.
  EXPECT_EQ(record.SoilPropSigCi, 1e7);
  EXPECT_EQ(record.SoilPropMi, 10.0);
  EXPECT_EQ(record.SoilPropGSI, 50.0);
  EXPECT_EQ(record.SoilPropDisturbance, 0.5);
  TMaterialXValueCache cache;
  // The cached readers must give the same numbers as the record.
  EXPECT_EQ(GetSoilMXPropSigCiWithCache(cache, rock.get(), nullptr), 1e7);
  EXPECT_EQ(GetSoilMXPropGSIWithCache(cache, rock.get(), nullptr), 50.0);
  // τmax with the rock's own m_b, s and a.
  const TStressRec stress{-3e5, -2e5, -1e5, 0, 0, 0};
  // The derived parameters are read from the rock and not worked out again, so a failure below
  // points at the strength formula and not at how these three came about.
  const double mb = T::GetUserPropertyValueFrom(rock.get(), "mb"), s = T::GetUserPropertyValueFrom(rock.get(), "s"),
               a = T::GetUserPropertyValueFrom(rock.get(), "alpha");
  // 1e5 is the size of the least compressive principal stress and 1e7 the rock's compressive
  // strength, so t = 0.01 mb + s. p is then half of the principal stress difference at failure,
  // 0.5 · 1e7 · t^a.
  const double t = mb * 1e5 / 1e7 + s, p = 0.5 * 1e7 * std::pow(t, a), b = -a * mb * std::pow(t, a - 1.0);
  // b cancels in the sum, the divisor is 0.5 · 2 = 1, and the expected strength equals p up to
  // rounding.
  const double expected = p / (0.5 * ((2.0 - b) + b));
  const std::vector<TRoundedCylinder> none;
  // The tolerance scales with the expected value, since an absolute one would mean little for
  // stresses of this size. The list of cylinders is empty, so none takes part.
  EXPECT_NEAR(stress.GetTauMax(record, 1.0, 0.0, {}, none), expected, 1e-9 * expected);
}

TEST(MaterialXMiner, UserDefinedModelsWithoutLibrary) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // A soil that is not user-defined has an empty key and no state variables; asking is allowed and
  // is no error.
  EXPECT_EQ(GetSoilMXUserModelKey(sand.get()), "");
  EXPECT_EQ(GetSoilMXStateVariableCount(sand.get()), 0);
  // A user-defined soil that names no library.
  QvxPtr<TQvxMaterialX> udsm = test::MakeSoilMaterialX(mxsmmUserDefined);
  EXPECT_EQ(GetSoilMXUserModelKey(udsm.get()), "");
  EXPECT_EQ(GetSoilMXStateVariableCount(udsm.get()), 0);
  // Both strings start with text in them, so the checks below show that the reader empties them
  // and does not just leave them alone when there is no library to ask.
  std::string name = "x", unit = "y";
  GetSoilMXUserParameterNameAndUnit(udsm.get(), 0, name, unit);
  EXPECT_EQ(name, "");
  EXPECT_EQ(unit, "");
}

// The stub model's framework materials: one of each kind, each the first of its class.
TEST(MaterialXStubMaterials, OneElasticMaterialOfEachKindAndAMohrCoulombDiscontinuity) {
  test::ScopedStructuralMaterialsX structures;
  // The factories are shared by the whole process. The previous ones are kept here and put back
  // below, so that tests run later find them as they were.
  const TStubMaterialFactories before = SetStubMaterialFactories({});
  InstallMaterialXStubMaterialFactory(true);
  // The list has to be made while the factory is installed. It stays filled after the factory is
  // taken out, as the checks further down use it then.
  const std::unique_ptr<TQvxMaterialXList_Virtual> list = CreateStubMaterialXList();
  InstallMaterialXStubMaterialFactory(false);
  // Without a factory the call still gives a list, only an empty one, so callers need no null
  // check.
  EXPECT_EQ(CreateStubMaterialXList()->Count(), 0);
  SetStubMaterialFactories(before);
  // The order matters: the material at index i must be of the class at index i.
  const char* const classes[] = {"TQvxSoilMaterialX",         "TQvxAnchorMaterialX",       "TQvxBeamMaterialX",
                                 "TQvxEmbeddedBeamMaterialX", "TQvxCableMaterialX",        "TQvxGeogridMaterialX",
                                 "TQvxPlateMaterialX",        "TQvxDiscontinuityMaterialX"};
  // The discontinuity's groups come later: without them it is left out.
  ASSERT_GE(list->Count(), static_cast<std::int32_t>(std::size(classes)) - 1);
  // Seven materials without the discontinuity or eight with it. Stopping at a longer list also
  // keeps the index into the class names below within bounds.
  ASSERT_LE(list->Count(), static_cast<std::int32_t>(std::size(classes)));
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    auto* material = dynamic_cast<TQvxMaterialX*>(list->GetMaterialX(i));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->MaterialClass().ClassName(), classes[i]);
    // The soil comes first and is asked for its model, since a soil has no material type and would
    // pass the structural test whatever its model.
    if (i == 0) {
      EXPECT_TRUE(IsSoilMXLinearElastic(static_cast<const TQvxMaterialX*>(material)));
    } else if (i + 1 < static_cast<std::int32_t>(std::size(classes))) {
      // Holds for indices 1 to 6, the anchor to the plate. Index 7, the discontinuity, takes the
      // last branch and must be Mohr-Coulomb instead of elastic.
      EXPECT_TRUE(IsStructMXElastic(material)) << classes[i];
    } else {
      EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(material, "MaterialType"), mxsmtMohrCoulomb);
    }
  }
}

}  // namespace
}  // namespace qvx
