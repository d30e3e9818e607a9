/*
 * Checks the support functions of soils, structural materials and Modified Cam-Clay against
 * reference tables, closed formulas and the classic Hardening Soil check. The fixture tests store
 * parameter values and select options, then call a static getter that reads them back, so a value
 * stays in force until a later Store in the same test replaces it. The set of POP and OCR models
 * and the function that answers for material types are process-wide, so the tests that change them
 * also put them back. The last tests pass plain numbers and need no material.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/HiddenSettings.h"
#include "materials/classic/HSModelCheck.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/classes/StructuralMaterialXSupport.h"
#include "materials/framework/core/MMSupportFunctions.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXSoilFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace soil_support_test {

using test::MessageOf;
using S = TSoilMaterialXSupport;

// googletest builds a new fixture object for each test, so stored values and selections do not
// carry over from one test to the next.
struct SoilSupportTest : ::testing::Test, test::mxsoil::SoilMaterialFixture {};

TEST_F(SoilSupportTest, CompressionIndexOrigin) {
  struct TCase {
    TMXSoil_IntrinsicsRelatedMethod Selector;
    TMXSoil_AutoOrManualMethod Intrinsic;
    S::TCsCcOrigin Origin;
  };
  // A manual intrinsic method wins over the alternatives, not over the standard input.
  const TCase cases[] = {{mxsirmStandard, mxsamAutomatic, S::ccoFromCalculation},
                         {mxsirmStandard, mxsamManual, S::ccoFromCalculation},
                         {mxsirmAlternatives, mxsamAutomatic, S::ccoFromDirect},
                         {mxsirmAlternatives, mxsamManual, S::ccoFromSoilIntrinsics},
                         {mxsirmFromSoilIntrinsics, mxsamAutomatic, S::ccoFromCalculation},
                         {mxsirmFromSoilIntrinsics, mxsamManual, S::ccoFromSoilIntrinsics}};
  for (const TCase& c : cases) {
    Select("IndexMethod", c.Selector);
    // Held at the standard choice while IndexMethod varies. The last check of the loop relies on
    // it: a function that ignored the selector name it is given would fail there in the
    // alternatives rows.
    Select("ModulusMethod", mxsirmStandard);
    Select("IntrinsicCSCCMethod", c.Intrinsic);
    const std::string at = std::string(EnumName(c.Selector)) + ", " + std::string(EnumName(c.Intrinsic));
    EXPECT_EQ(S::DetermineCsCcOrigin(Property("GRef"), "IndexMethod"), c.Origin) << at;
    // True for ccoFromCalculation alone. In the row of alternatives with an automatic intrinsic
    // method the origin is ccoFromDirect and the answer is false, whatever the function's name
    // suggests.
    EXPECT_EQ(S::UseCsCcRelatedValuesFromDirect(Property("GRef"), "IndexMethod"), c.Origin == S::ccoFromCalculation)
        << at;
    // The selector named is the one read.
    EXPECT_EQ(S::DetermineCsCcOrigin(M(), "ModulusMethod"), S::ccoFromCalculation) << at;
  }
}

TEST_F(SoilSupportTest, ReferenceShearModulusPerModel) {
  // Each row holds Poisson's ratio, kappa, the initial void ratio and the expected modulus; the
  // tolerance is relative to the latter.
  for (const auto& row : test::ReferenceRows("gref_cam_clay")) {
    Store("MCCNuUr", row[0]);
    Store("kappa", row[1]);
    Store("eInit", row[2]);
    EXPECT_NEAR(S::GrefForMCCGetter(M()), row[3], 1e-12 * row[3]);
  }
  for (const auto& row : test::ReferenceRows("gref_soft_soil")) {
    Store("SSSOPRef", row[0]);
    // Both models get the same ratio here, so one reference value serves both getters.
    Store("SONuUr", row[1]);
    Store("SSNuUr", row[1]);
    Store("KappaStarDirect", row[2]);
    // Relative above 1 and absolute below, so that a reference near zero does not demand an
    // impossible accuracy.
    EXPECT_NEAR(S::GrefForSOGetter(M()), row[3], 1e-12 * std::max(1.0, row[3]));
    EXPECT_NEAR(S::GrefForSSGetter(M()), row[3], 1e-12 * std::max(1.0, row[3]));
  }
  // The soft-soil getters read their own Poisson's ratio.
  Store("KappaStarDirect", 0.01);
  Store("SONuUr", 0.1);
  Store("SSNuUr", 0.3);
  EXPECT_NE(S::GrefForSOGetter(M()), S::GrefForSSGetter(M()));
  // Hardening Soil: Eur / 2 / (1 + νur); the others read a value.
  Store("EurRefDirect", 9.0e4);
  Store("HSNuUr", 0.2);
  // 9.0e4 / 2 / 1.2 gives 37500.
  EXPECT_DOUBLE_EQ(S::GrefForHSGetter(M()), 9.0e4 / 2.0 / 1.2);
  // These three use values this test has not stored; they come with the fixture.
  EXPECT_EQ(S::GrefForJRGetter(M()), 5.0e6);
  EXPECT_EQ(S::GrefForNGIGetter(M()), 4.0e6);
  EXPECT_DOUBLE_EQ(S::GrefForUBCGetter(M()), 1.0e5 * 1000.0);
  // Zero denominators.
  Store("HSNuUr", -1.0);
  EXPECT_EQ(MessageOf([&] { S::GrefForHSGetter(M()); }), "Calculation failed due to division by zero.");
  Store("eInit", -1.0);
  EXPECT_THROW(S::GrefForMCCGetter(M()), EMaterialXDivisionByZero);
  // Put back first, so that the zero kappa is the only cause of the next exception.
  Store("eInit", 1.0);
  Store("kappa", 0.0);
  EXPECT_THROW(S::GrefForMCCGetter(M()), EMaterialXDivisionByZero);
  Store("SONuUr", -1.0);
  EXPECT_THROW(S::GrefForSOGetter(M()), EMaterialXDivisionByZero);
  // A missing parameter raises the tools' error.
  EXPECT_THROW(S::GrefForHSGetter(nullptr), EMaterialXTools);
}

TEST_F(SoilSupportTest, PoissonsRatioPerModel) {
  // Each row holds the bulk and the shear number and the expected ratio.
  for (const auto& row : test::ReferenceRows("nu_ubc")) {
    Store("KBeModified", row[0]);
    Store("KGeModified", row[1]);
    EXPECT_NEAR(S::NuForUBCGetter(M()), row[2], 1e-15) << row[0] << " " << row[1];
  }
  // One stored ElasticNu serves the first two getters; the third keeps to 0.495 regardless of it.
  Store("ElasticNu", 0.3);
  EXPECT_EQ(S::NuForHB_LE_MCGetter(M()), 0.3);
  EXPECT_EQ(S::NuForJRGetter(M()), 0.3);
  EXPECT_EQ(S::NuForNGIGetter(M()), 0.495);
}

TEST_F(SoilSupportTest, HardeningSoilCapParametersAreThoseOfTheClassicCheck) {
  Store("E50RefDirect", 3.0e4);
  Store("EoedRefDirect", 3.0e4);
  Store("EurRefDirect", 9.0e4);
  Store("HSK0ncDirect", 0.5);
  double m = 0, ksKc = 0, gi0 = 0;
  S::RunHSCapIter(M(), m, ksKc, gi0);
  THSCheckResult expected;
  // The last argument is Eoed / E50, here 3.0e4 / 3.0e4 = 1. Arguments that are not stored above,
  // such as 1.0e5 and 0.9, must equal what the fixture's soil holds, so a change there has to be
  // repeated in this call.
  ASSERT_TRUE(CheckHSModelParameters(3.0e4, 9.0e4, 0.2, 30.0, 1.0e5, 0.9, 0.5, 0.5, 1.0, expected));
  // Compared for exact equality, since both sides must come from the same calculation.
  EXPECT_EQ(m, expected.M);
  EXPECT_EQ(ksKc, expected.KFac);
  EXPECT_EQ(gi0, expected.Gi0Ref);
  EXPECT_GT(gi0, 0.0);
  // An undefined input, or inputs outside the model's domain: all undefined.
  for (const auto& [name, value] :
       {std::pair<const char*, double>{"phi", std::numeric_limits<double>::quiet_NaN()}, {"phi", 0.0}}) {
    Store(name, value);
    // Set to 1 beforehand so that NaN afterwards proves that all three outputs were written.
    m = ksKc = gi0 = 1.0;
    S::RunHSCapIter(M(), m, ksKc, gi0);
    EXPECT_TRUE(std::isnan(m) && std::isnan(ksKc) && std::isnan(gi0)) << name << " " << value;
  }
}

// The check's answers are kept by its inputs: a changed parameter, or a change
// back, gives the check's answer for the values the soil holds now.
TEST_F(SoilSupportTest, HardeningSoilCapParametersFollowEveryChangeOfTheirInputs) {
  Store("E50RefDirect", 3.0e4);
  Store("EoedRefDirect", 3.0e4);
  Store("EurRefDirect", 9.0e4);
  Store("HSK0ncDirect", 0.5);
  // Reads whatever the soil holds at the time of the call, whereas checkOf below works from its
  // arguments and never touches the soil.
  const auto capOf = [&] {
    std::array<double, 3> values{};
    S::RunHSCapIter(M(), values[0], values[1], values[2]);
    return values;
  };
  const auto checkOf = [](double AE50, double AEoed, double AK0nc) {
    // With E50 at 2.5e4 and Eoed at 3.0e4 the ratio passed on is 1.2, so a change of E50 alters
    // two inputs of the check.
    THSCheckResult result;
    EXPECT_TRUE(CheckHSModelParameters(AE50, 9.0e4, 0.2, 30.0, 1.0e5, 0.9, 0.5, AK0nc, AEoed / AE50, result));
    return std::array<double, 3>{result.M, result.KFac, result.Gi0Ref};
  };
  const std::array<double, 3> first = capOf();
  EXPECT_EQ(first, checkOf(3.0e4, 3.0e4, 0.5));
  EXPECT_EQ(capOf(), first);
  // The second round returns to inputs already answered in the first, where a kept answer for the
  // wrong inputs would show. The list of E50 values ends with 3.0e4, which restores the starting
  // state for the K0nc checks that follow.
  for (int round = 0; round < 2; ++round) {
    for (const double e50 : {2.5e4, 3.5e4, 4.0e4, 4.5e4, 5.0e4, 3.0e4}) {
      Store("E50RefDirect", e50);
      EXPECT_EQ(capOf(), checkOf(e50, 3.0e4, 0.5)) << e50;
    }
    Store("HSK0ncDirect", 0.6);
    EXPECT_EQ(capOf(), checkOf(3.0e4, 3.0e4, 0.6));
    // Makes sure that K0nc matters at all; otherwise an ignored change would go unnoticed.
    EXPECT_NE(capOf(), first);
    Store("HSK0ncDirect", 0.5);
    EXPECT_EQ(capOf(), first);
  }
}

TEST_F(SoilSupportTest, POP_OCRModelsWithAndWithoutTheSwitchAtStart) {
  test::ScopedToggles toggles;
  // Declared after the toggles and so destroyed before them: the model set is finalized first,
  // also when the test stops early.
  struct TRestore {
    ~TRestore() { S::FinalizePOP_OCRModelSet(); }
  } restore;
  Store("POP", 10.0);
  for (const bool enhanced : {false, true}) {
    SetHiddenSetting("ENABLE_ENHANCED_POP", enhanced);
    // The setting is read when the set is built, so each pass has to build it again.
    S::InitializePOP_OCRModelSet();
    const char* at = enhanced ? "with the switch" : "without the switch";
    EXPECT_EQ(S::POP_OCRModelSet().Count(), enhanced ? 14u : 7u) << at;
    // The three models cover the possible cases: Mohr-Coulomb belongs to the set only with the
    // switch, Hardening Soil with and without it, NGI-ADP in neither case.
    Select("SoilModel", mxsmmMohrCoulomb);
    EXPECT_EQ(S::SupportsPOP_OCR(M()), enhanced) << at;
    EXPECT_EQ(S::ShouldCalculateK0FromPOP(M()), enhanced) << at;
    Select("SoilModel", mxsmmHardeningSoil);
    EXPECT_TRUE(S::ShouldCalculateK0FromPOP(M())) << at;
    Select("SoilModel", mxsmmNGIADP);
    EXPECT_FALSE(S::SupportsPOP_OCR(M())) << at;
  }
  // The set is fixed at start: the switch turned off later changes nothing.
  SetHiddenSetting("ENABLE_ENHANCED_POP", false);
  Select("SoilModel", mxsmmUserDefined);
  EXPECT_TRUE(S::SupportsPOP_OCR(M()));
  // No POP, or a manual K0: no K0 from the POP.
  Select("SoilModel", mxsmmHardeningSoil);
  // Small enough to count as no POP, although it is not exactly zero.
  Store("POP", 1e-13);
  EXPECT_FALSE(S::ShouldCalculateK0FromPOP(M()));
  // A real POP again, so that the manual K0 alone decides the next answer.
  Store("POP", 10.0);
  Select("K0Determination", mxsamManual);
  EXPECT_FALSE(S::ShouldCalculateK0FromPOP(M()));
}

// ---- structural enumerations

struct StructuralSupportTest : ::testing::Test, test::mxbuild::BuildFamilyFixture {};

TEST_F(StructuralSupportTest, AllowedCrossSectionsAndMaterialTypes) {
  Manager.LockRevert();
  QvxPtr<TQvxMaterialX> embedded = TQvxEmbeddedBeamMaterialX::Create(&Manager);
  QvxPtr<TQvxMaterialX> plate = TQvxPlateMaterialX::Create(&Manager);
  Manager.UnlockRevert();
  QvxPtr<TQvxMaterialX> beam = Beam(1);
  using TS = TStructuralMaterialXSupport;
  // The numbers are enumeration values in ascending order; a plate has no choice of cross section
  // and gives an empty list.
  EXPECT_EQ(TS::GetAllowedCrossSectionTypeEnumValues(embedded.get()).ValidEnumValues,
            (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_EQ(TS::GetAllowedCrossSectionTypeEnumValues(beam.get()).ValidEnumValues, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_TRUE(TS::GetAllowedCrossSectionTypeEnumValues(plate.get()).ValidEnumValues.empty());
  // The build family registers beam roots for None, Elastic and Elastoplastic, none for plates.
  EXPECT_EQ(TS::GetAllowedMaterialTypeEnumValues(beam.get()).ValidEnumValues, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_TRUE(TS::GetAllowedMaterialTypeEnumValues(plate.get()).ValidEnumValues.empty());
  // Registers with their own answer.
  TS::SetMaterialTypeEnabledFunc([](const TQvxMaterialXClass* AClass, TMXStructural_MaterialType AType) {
    return AClass == &TQvxPlateMaterialX::StaticClassType() && AType != mxsmtElastoplasticMK;
  });
  EXPECT_EQ(TS::GetAllowedMaterialTypeEnumValues(plate.get()).ValidEnumValues,
            (std::vector<std::int32_t>{0, 1, 2, 3, 5, 6, 7}));
  // Without a function no type is allowed; the call still returns an empty list.
  TS::SetMaterialTypeEnabledFunc(nullptr);
  EXPECT_TRUE(TS::GetAllowedMaterialTypeEnumValues(plate.get()).ValidEnumValues.empty());
  // Put back because the setting outlasts this test.
  TS::SetMaterialTypeEnabledFunc(&TMaterialXRegisters_Structural::IsMaterialModelEnabled);
}

// ---- K0nc of the Modified Cam-Clay model

TEST(MMSupportFunctionsTest, K0ncMatchesTheReferenceTable) {
  const auto rows = test::ReferenceRows("k0nc_cam_clay");
  // Keeps the loop from passing on a table that is empty or nearly so.
  ASSERT_GE(rows.size(), 3u);
  for (const auto& row : rows)
    EXPECT_NEAR(TMMSupportFunctions::Calculate_K0Nc(row[0], row[1], row[2]), row[3], 1e-9)
        << row[0] << " " << row[1] << " " << row[2];
  // Expected values of four decimals, hence a tolerance of half a unit in the last one.
  EXPECT_NEAR(TMMSupportFunctions::Calculate_K0Nc(1.0, 0.2, 1.5), 0.6034, 5e-5);
  EXPECT_NEAR(TMMSupportFunctions::Calculate_K0Nc(1.2, 0.2, 5.0), 0.6397, 5e-5);
  // The documented coefficients of (1.2, 0.2, 5) give the same root.
  EXPECT_NEAR(TMMSupportFunctions::SolveCubic(7.008, 18.36, -8.496, -3.912), 0.6397, 5e-5);
}

// The arguments are the coefficients from the cubic term down to the constant. Of the roots -0.5,
// 0.25 and 3 the test wants 0.25, the greater of those not above 1. That bound does not apply to a
// single real root, and a leading zero lowers the degree instead of dividing by it.
TEST(MMSupportFunctionsTest, CubicRootSelection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    const char* What;
    double A, B, C, D, Root;
  };
  const TCase cases[] = {// (x + 0.5)(x − 0.25)(x − 3): the root above 1 is passed over.
                         {"three roots, one above 1", 1.0, -2.75, -0.875, 0.375, 0.25},
                         // (x − 2)(x − 3)(x − 4): no usable root.
                         {"three roots above 1", 1.0, -9.0, 26.0, -24.0, nan},
                         // x³ − 8: one real root, not bounded by 1.
                         {"one real root", 1.0, 0.0, 0.0, -8.0, 2.0},
                         // (x − 0.5)³.
                         {"a triple root", 1.0, -1.5, 0.75, -0.125, 0.5},
                         // a = 0: (x − 0.5)(x − 2), then x² + 1 and 2x − 1, then nothing.
                         {"quadratic", 0.0, 1.0, -2.5, 1.0, 0.5},
                         {"quadratic without real roots", 0.0, 1.0, 0.0, 1.0, nan},
                         {"linear", 0.0, 0.0, 2.0, -1.0, 0.5},
                         {"constant", 0.0, 0.0, 0.0, 1.0, nan}};
  for (const TCase& c : cases) {
    const double root = TMMSupportFunctions::SolveCubic(c.A, c.B, c.C, c.D);
    // NaN stands for no usable root and compares unequal even to itself, so it needs its own
    // check.
    if (std::isnan(c.Root)) EXPECT_TRUE(std::isnan(root)) << c.What << ": " << root;
    else EXPECT_NEAR(root, c.Root, 1e-9) << c.What;
  }
}

}  // namespace soil_support_test
}  // namespace qvx
