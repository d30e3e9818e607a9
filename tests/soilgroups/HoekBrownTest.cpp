// Hoek-Brown rock: the rock-mass constants derived from GSI, m_i and D or
// typed, the rock mass's strengths, ψ_max, the tension cut-off, the rules by
// determination method and the rock-mass modulus.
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

// Reads the user side of the material, which is what the derivation yields, and not the stored
// fields; the tests below that need the stored value call GetInternalPropertyValueFrom instead.
double Shown(TQvxMaterialX* AMaterial, const char* AName) { return T::GetUserPropertyValueFrom(AMaterial, AName); }

// Builds a rock without an object manager. The argument order is GSI, D, mi, sigma_ci, the order
// of the case table and of the first four reference columns, so a swap here would mix up both
// tests without a compile error.
QvxPtr<TQvxMaterialX> Rock(double AGSI, double AD, double AMi, double ASigCi) {
  return test::MakeSoilMaterialX(mxsmmHoekBrown, {{"GSI", TValue::FromDouble(AGSI)},
                                                  {"Disturbance", TValue::FromDouble(AD)},
                                                  {"mi", TValue::FromDouble(AMi)},
                                                  {"AbsSigmaCI", TValue::FromDouble(ASigCi)}});
}

// Worked for GSI 50, D 0.5, mi 10: mb = 10 * exp(-50 / 21) = 0.924625, s = exp(-50 / 7.5) =
// 0.00127263, and alpha ends slightly above 0.5. From these SigmaT = s * 1e7 / mb = 13763.8 and
// SigmaC = -1e7 * s^alpha = -343361, negative as compression. GSI 100 is intact rock: mb = mi and
// s = 1. With mi 0, mb is 0 and SigmaT is expected to be 0 instead of the result of a division by
// zero.
TEST(HoekBrown, TheRockMassConstantsAndStrengthsFollowGSIMiAndD) {
  test::ScopedSoilMaterialsX soils;
  const struct {
    double GSI, D, Mi, SigCi;
    double Mb, S, A, SigmaT, SigmaC;
  } cases[] = {{100, 0, 10, 1e7, 10, 1, 0.5, 1e6, -1e7},
               {50, 0.5, 10, 1e7, 0.924625, 0.00127263, 0.505734, 13763.8, -343361},
               {50, 0.5, 0, 1e7, 0, 0.00127263, 0.505734, 0, -343361}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "GSI " << c.GSI << " D " << c.D << " mi " << c.Mi);
    QvxPtr<TQvxMaterialX> rock = Rock(c.GSI, c.D, c.Mi, c.SigCi);
    // The first entry spells out its pair type because the braced entries after it give the
    // compiler nothing to deduce the element type from. The tolerance is relative, 1e-5, since the
    // table holds about six digits; the floor of 1e-12 serves the expected zeros, where a relative
    // tolerance would be zero too.
    for (const auto& [name, expected] : {std::pair<const char*, double>{"mb", c.Mb},
                                         {"s", c.S},
                                         {"alpha", c.A},
                                         {"SigmaT", c.SigmaT},
                                         {"SigmaC", c.SigmaC}})
      EXPECT_NEAR(Shown(rock.get(), name), expected, std::max(1e-12, std::fabs(expected) * 1e-5)) << name;
  }
}

TEST(HoekBrown, TheConstantsAgreeWithTheReferenceFormulas) {
  test::ScopedSoilMaterialsX soils;
  // The tolerance is relative for magnitudes above 1 and absolute below: a SigmaC of -343361 may
  // be off by about 3.4e-7, an s of 0.00127 by 1e-12.
  const auto near = [](double AGot, double AExpected) {
    return std::fabs(AGot - AExpected) <= 1e-12 * std::max(1.0, std::fabs(AExpected));
  };
  const std::vector<std::vector<double>> rows = test::ReferenceRows("hoek_brown");
  // Without this check an empty table would let the loop run zero times and the test pass with
  // nothing compared.
  ASSERT_FALSE(rows.empty());
  for (const std::vector<double>& row : rows) {
    // Columns 0 to 3 are the inputs, columns 4 to 8 the expected mb, s, alpha, SigmaT and SigmaC;
    // a change of the table's column order has to be followed here.
    QvxPtr<TQvxMaterialX> rock = Rock(row[0], row[1], row[2], row[3]);
    EXPECT_PRED2(near, Shown(rock.get(), "mb"), row[4]);
    EXPECT_PRED2(near, Shown(rock.get(), "s"), row[5]);
    EXPECT_PRED2(near, Shown(rock.get(), "alpha"), row[6]);
    EXPECT_PRED2(near, Shown(rock.get(), "SigmaT"), row[7]);
    EXPECT_PRED2(near, Shown(rock.get(), "SigmaC"), row[8]);
  }
}

TEST(HoekBrown, ANewRockAndItsDefaults) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> rock = test::MakeSoilMaterialX(mxsmmHoekBrown);
  // No values were passed, so this and the checks below pin the defaults of the group itself.
  EXPECT_EQ(Shown(rock.get(), "GSI"), 5.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_HoekBrownParameterDetermination>(rock.get(),
                                                                                 "HoekBrownParameterDetermination"),
            mxshbpdDerived);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(rock.get(), "psiMaxMethod"),
            mxsfsimFromSoilIntrinsics);
  EXPECT_FALSE(T::GetUserBooleanValueFrom(rock.get(), "TensionCutOff"));
  EXPECT_EQ(Shown(rock.get(), "TensileStrength"), 0.0);
  // The result side's names are there.
  for (const char* name : {"AbsSigmaCI", "mi", "GSI", "Disturbance"})
    EXPECT_NE(T::GetUserPropertyFrom(rock.get(), name), nullptr) << name;
}

// Writing one constant types all three: the other two keep their typed values.
TEST(HoekBrown, WritingAConstantSwitchesToTypedConstants) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> rock = Rock(50, 0.5, 10, 1e7);
  // Stored on the internal side, with values far from the derived ones (s about 0.00127, alpha
  // about 0.506), so the checks after the switch can tell typed constants from derived ones.
  T::SetInternalPropertyValueFrom(rock.get(), "sDirect", 0.25);
  T::SetInternalPropertyValueFrom(rock.get(), "aDirect", 0.6);
  T::SetUserPropertyValueFrom(rock.get(), "mb", 2000.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_HoekBrownParameterDetermination>(rock.get(),
                                                                                 "HoekBrownParameterDetermination"),
            mxshbpdDirect);
  // 2000 was written and 1000 shows: mb is limited to 1000.
  EXPECT_EQ(Shown(rock.get(), "mb"), 1000.0);
  EXPECT_EQ(Shown(rock.get(), "s"), 0.25);
  EXPECT_EQ(Shown(rock.get(), "alpha"), 0.6);
  // SigmaT follows the typed constants and the limited mb: 0.25 * 1e7 / 1000 = 2500. With the 2000
  // that was written it would be 1250.
  EXPECT_NEAR(Shown(rock.get(), "SigmaT"), 0.25 * 1e7 / 1000.0, 1e-6);
}

// Inside an object manager every change reconfigures the material.
TEST(HoekBrown, TheRulesFollowTheDeterminationMethod) {
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> rock = test::MakeSoilMaterialX(mxsmmHoekBrown, {}, &manager);
  // Both lambdas look the property up by name at each call, so no pointer is held across the
  // reconfiguration that the write in the loop sets off.
  const auto shown = [&](const char* AName) { return T::GetUserPropertyFrom(rock.get(), AName)->IsPublished(); };
  const auto editable = [&](const char* AName) { return !T::GetUserPropertyFrom(rock.get(), AName)->ReadOnly(); };
  // A new rock starts as derived, so taking direct first makes each of the two passes a real
  // change of method.
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "derived");
    T::SetUserPropertyValueFrom(
        rock.get(), "HoekBrownParameterDetermination",
        TValue::FromInteger(static_cast<std::int64_t>(direct ? mxshbpdDirect : mxshbpdDerived)));
    // The two rules are opposites: the inputs GSI, mi and D show only while the constants are
    // derived from them, whereas mb, s and alpha can be edited only while they are typed.
    for (const char* name : {"GSI", "mi", "Disturbance"}) EXPECT_EQ(shown(name), !direct) << name;
    for (const char* name : {"mb", "s", "alpha"}) EXPECT_EQ(editable(name), direct) << name;
  }
  rock.reset();
}

TEST(HoekBrown, PsiMaxAndTheTensionCutOff) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> rock = test::MakeSoilMaterialX(mxsmmHoekBrown);
  // With no psiMax typed, it follows the peak dilatancy angle, so 12 shows under both names.
  T::SetUserPropertyValueFrom(rock.get(), "PeakPsi", 12.0);
  EXPECT_EQ(Shown(rock.get(), "psiMax"), 12.0);
  T::SetUserPropertyValueFrom(rock.get(), "psiMax", 20.0);
  // 20 differs from the peak angle of 12, so the write selects the direct method by itself.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(rock.get(), "psiMaxMethod"), mxsfsimDirect);
  EXPECT_EQ(Shown(rock.get(), "psiMax"), 20.0);
  // Typed equal to the peak angle: back to the soil parameters, the typed value kept.
  T::SetUserPropertyValueFrom(rock.get(), "psiMax", 12.0);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_FromSoilIntrinsicsMethod>(rock.get(), "psiMaxMethod"),
            mxsfsimFromSoilIntrinsics);
  // The 12 that led back to the soil parameters was not stored; the earlier 20 is still there.
  EXPECT_EQ(T::GetInternalPropertyValueFrom(rock.get(), "PsiMaxDirect"), 20.0);
  // The cut-off clears the tensile strength when switched on, and only then.
  T::SetUserPropertyValueFrom(rock.get(), "TensileStrength", 50.0);
  T::SetUserBooleanValueFrom(rock.get(), "TensionCutOff", true);
  // Going from off to on is what clears the 50. Below, writing true while the cut-off is already
  // on leaves the 30 typed since, and so does switching it off.
  EXPECT_EQ(Shown(rock.get(), "TensileStrength"), 0.0);
  T::SetUserPropertyValueFrom(rock.get(), "TensileStrength", 30.0);
  T::SetUserBooleanValueFrom(rock.get(), "TensionCutOff", true);
  EXPECT_EQ(Shown(rock.get(), "TensileStrength"), 30.0);
  T::SetUserBooleanValueFrom(rock.get(), "TensionCutOff", false);
  EXPECT_EQ(Shown(rock.get(), "TensileStrength"), 30.0);
}

TEST(HoekBrown, TheRockMassModulusIsASecondNameOfTheShearModulus) {
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> rock = test::MakeSoilMaterialX(mxsmmHoekBrown, {{"ElasticNu", TValue::FromDouble(0.25)}});
  T::SetUserPropertyValueFrom(rock.get(), "Erm", 3e7);
  // Erm is not stored itself: writing it sets GRef = E / (2 * (1 + nu)) = 3e7 / 2.5 = 1.2e7, and
  // reading it converts back. Poisson's ratio is fixed at 0.25 on creation, because both
  // directions depend on it.
  EXPECT_NEAR(T::GetInternalPropertyValueFrom(rock.get(), "GRef"), 1.2e7, 1e-6);
  EXPECT_NEAR(Shown(rock.get(), "Erm"), 3e7, 1e-6);
}

}  // namespace
}  // namespace qvx
