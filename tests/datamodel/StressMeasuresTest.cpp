#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/Cylinder.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace stress_measures_test {

// A framework material's properties: Mohr-Coulomb with friction angle APhi (degrees) and cohesion AC.
TMaterialProperties MohrCoulomb(TQvxMaterialX_Virtual* AMaterial, double APhi, double AC) {
  TMaterialProperties props;
  props.MaterialX = AMaterial;
  props.SoilPropPhi = APhi * std::numbers::pi / 180.0;
  props.SoilPropCRef = AC;
  return props;
}

TEST(StressMeasures, PrincipalStressesInAscendingOrder) {
  const TStressRec s{-100, -50, -20, 0, 0, 0};
  EXPECT_NEAR(s.Sigma1(), -100, 1e-9);
  EXPECT_NEAR(s.Sigma2(), -50, 1e-9);
  EXPECT_NEAR(s.Sigma3(), -20, 1e-9);
  EXPECT_NEAR(s.GetDeviatoricStress(), 70, 1e-9);
  EXPECT_NEAR(s.MobilizedShearStrength(), 40, 1e-9);
  // A sheared state: the principal values of [[-10, 5], [5, -10]] in the plane are -15 and -5.
  const TStressRec sheared{-10, -10, -30, 5, 0, 0};
  EXPECT_NEAR(sheared.Sigma1(), -30, 1e-9);
  EXPECT_NEAR(sheared.Sigma2(), -15, 1e-9);
  EXPECT_NEAR(sheared.Sigma3(), -5, 1e-9);
  const TStressRec zero{};
  EXPECT_EQ(zero.Sigma1(), 0.0);
  EXPECT_EQ(zero.GetMeanEffectiveStress(), 0.0);
  EXPECT_EQ(zero.GetDeviatoricStress(), 0.0);
}

// Nearly isotropic states (the deviator below 1e-10 of the largest component)
// still give their principal stresses in ascending order, so that the measures
// built on σ1 ≤ σ3 keep their signs, whichever axis carries the odd value.
TEST(StressMeasures, NearlyIsotropicStatesGiveSortedPrincipalStresses) {
  const double big = -1e9, odd = -1e9 - 0.01;
  const TStressRec states[] = {{big, big, odd, 0, 0, 0},
                               {odd, big, big, 0, 0, 0},
                               {big, odd, big, 0, 0, 0},
                               {1e9, 1e9, 1e9 + 0.01, 0, 0, 0},
                               {1e9 + 0.01, 1e9, 1e9, 0, 0, 0}};
  for (const TStressRec& s : states) {
    SCOPED_TRACE(testing::Message() << s.Sxx << " " << s.Syy << " " << s.Szz);
    double s1 = 0, s2 = 0, s3 = 0;
    s.DeterminePrincipalStresses(s1, s2, s3);
    EXPECT_LE(s1, s2);
    EXPECT_LE(s2, s3);
    EXPECT_EQ(s1, std::min({s.Sxx, s.Syy, s.Szz}));
    EXPECT_EQ(s3, std::max({s.Sxx, s.Syy, s.Szz}));
    EXPECT_EQ(s.Sigma1(), s1);
    EXPECT_EQ(s.Sigma3(), s3);
    EXPECT_LE(s.GetSigmaTMin2(), 0.0);
    EXPECT_NEAR(s.GetSigmaTMin2(), -0.005, 1e-6);
  }
}

TEST(StressMeasures, StrengthOfMohrCoulombMaterials) {
  test::TFakeMaterialX material("Sand", 1);
  const TStressRec s{-300, -200, -100, 0, 0, 0};
  const TMaterialProperties props = MohrCoulomb(&material, 30, 0);
  const std::vector<TRoundedCylinder> none;
  EXPECT_NEAR(s.GetMobilizedPhi(props), std::asin(-0.5), 1e-12);
  // ΣMsf 0 is taken as 1: τmax = 200 sin 30°.
  EXPECT_NEAR(s.GetTauMax(props, 0.0, 0.0, {}, none), 100.0, 1e-9);
  // ΣMsf 2 reduces tan φ.
  EXPECT_NEAR(s.GetTauMax(props, 2.0, 0.0, {}, none), 200.0 * std::sin(std::atan(std::tan(std::numbers::pi / 6) / 2)),
              1e-9);
  EXPECT_NEAR(s.GetRelativeShearStress(props, 1.0, 0.0, {}, none), 1.0, 1e-12);
  // Tension beyond the strength: τmax raised to 0, the relative shear stress 1.
  const TStressRec tension{100, 100, 100, 0, 0, 0};
  EXPECT_EQ(tension.GetTauMax(props, 1.0, 0.0, {}, none), 0.0);
  EXPECT_EQ(tension.GetRelativeShearStress(props, 1.0, 0.0, {}, none), 1.0);
  // Inside an elastic zone the soil cannot fail.
  const std::vector<TRoundedCylinder> zones{TRoundedCylinder::Create({0, 0, -1}, {0, 0, 1}, 0.5)};
  EXPECT_TRUE(std::isinf(s.GetTauMax(props, 1.0, 0.0, {0.1, 0, 0}, zones)));
  EXPECT_EQ(s.GetRelativeShearStress(props, 1.0, 0.0, {0.1, 0, 0}, zones), 0.0);
  // Beyond failure (tension here) the mobilised angle has no value.
  const TStressRec failed{-100, -50, 50, 0, 0, 0};
  EXPECT_TRUE(std::isnan(failed.GetMobilizedPhi(props)));
  // On the failure line the sine of the angle is 1 up to rounding (here one
  // unit in the last place beyond): the angle is -90°, not missing.
  const TStressRec onTheLine{-40, -40, -10, 7, 0, 0};
  EXPECT_EQ(onTheLine.GetMobilizedPhi(MohrCoulomb(&material, 45, 10)), -std::numbers::pi / 2);
}

// Hoek-Brown strength over the strength-reduction sum, against the formula in
// 60-digit decimal arithmetic: a small sum gives its large strength (not one
// left to rounding by the cancellation in the divisor); a sum of 0 has no
// value (1 / f² is infinite) and gives σ3 − σ1, so τrel is ½ of that deviator
// over it, and 1 at zero stress where τmax is 0.
TEST(StressMeasures, HoekBrownStrengthOverTheStrengthReductionSum) {
  test::TFakeMaterialX material("Rock", 1);
  const auto rock = [&](double ASigCi, double AGSI) {
    TMaterialProperties props;
    props.MaterialX = &material;
    props.IsMaterialHoekBrown = true;
    props.SoilPropSigCi = ASigCi;
    props.SoilPropMi = 10;
    props.SoilPropGSI = AGSI;
    props.SoilPropDisturbance = 0;
    return props;
  };
  const TStressRec loaded{-300, -200, -100, 0, 0, 0}, unloaded{};
  const struct {
    const char* Name;
    TMaterialProperties Props;
    TStressRec Stress;
    double SumMsf, TauMax, TauRel;
  } cases[] = {
      {"unreduced", rock(25000, 50), loaded, 1.0, 1252.2209370127098, 100 / 1252.2209370127098},
      {"reduced", rock(25000, 50), loaded, 2.0, 389.7364227307411, 100 / 389.7364227307411},
      {"a sum of a half", rock(25000, 50), loaded, 0.5, 4605.227372735376, 100 / 4605.227372735376},
      {"a sum of 1e-6", rock(25000, 50), loaded, 1e-6, 1113619250405808.4, 100 / 1113619250405808.4},
      {"a sum of 5e-11", rock(25000, 50), loaded, 5e-11, 4.45447700162261e+23, 100 / 4.45447700162261e+23},
      {"a sum of 1e-12", rock(25000, 50), loaded, 1e-12, 1.1136192504056526e+27, 100 / 1.1136192504056526e+27},
      {"a sum of 0", rock(25000, 50), loaded, 0.0, 200.0, 0.5},
      {"a negative sum, as the formula gives it", rock(25000, 50), loaded, -1.0, -138.60168660705727, 1.0},
      {"GSI 100 at zero stress", rock(100000, 100), unloaded, 1.0, 50000.0, 0.0},
      {"GSI 100 at zero stress and a sum of 0", rock(100000, 100), unloaded, 0.0, 0.0, 1.0},
  };
  const std::vector<TRoundedCylinder> none;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_NEAR(c.Stress.GetTauMax(c.Props, c.SumMsf, 0.0, {}, none), c.TauMax, 1e-12 * std::fabs(c.TauMax));
    EXPECT_NEAR(c.Stress.GetRelativeShearStress(c.Props, c.SumMsf, 0.0, {}, none), c.TauRel, 1e-12);
  }
}

TEST(StressMeasures, MaterialPresenceFollowsTheMaterialListInUse) {
  test::TFakeMaterialX material("Sand", 1);
  const TStressRec s{-300, -200, -100, 0, 0, 0};
  const TMaterialProperties props = MohrCoulomb(&material, 30, 0);
  const std::vector<TRoundedCylinder> none;
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  EXPECT_EQ(s.GetMobilizedPhi(props), 0.0);
  EXPECT_EQ(s.GetTauMax(props, 1.0, 0.0, {}, none), 0.0);
  EXPECT_EQ(s.GetRelativeShearStress(props, 1.0, 0.0, {}, none), 0.0);
}

TEST(StressMeasures, EquivalentIsotropicStressAndOcr) {
  TMaterialProperties hs;  // Hardening Soil: isotropic and softening, M = 1
  hs.IsMaterialIsotropic = true;
  hs.IsMaterialSoftening = true;
  hs.SoilM = 1.0;
  const TStressRec s{-300, -200, -100, 0, 0, 0};
  const double peq = std::sqrt(200.0 * 200.0 + 30000.0);
  EXPECT_NEAR(s.GetEquivalentIsotropicStress(hs, 0.0, nullptr), peq, 1e-9);
  EXPECT_NEAR(s.GetEquivalentIsotropicStress(hs, 55.0, nullptr), peq, 1e-9);  // whatever the cohesion
  EXPECT_NEAR(s.GetIsotropicOCR(hs, 0.0, 2 * peq, nullptr), 2.0, 1e-12);
  EXPECT_EQ(s.GetIsotropicOCR(hs, 0.0, 5000 * peq, nullptr), 1000.0);
  EXPECT_EQ(TStressRec{}.GetIsotropicOCR(hs, 0.0, 10.0, nullptr), 1000.0);  // no equivalent stress
  TMaterialProperties mc;
  EXPECT_EQ(s.GetIsotropicOCR(mc, 0.0, 10.0, nullptr), 0.0);
  EXPECT_EQ(s.GetEquivalentIsotropicStress(mc, 0.0, nullptr), 0.0);
}

// Directions and in-plane angles: the principal axes of a state without shear
// are the coordinate axes; the in-plane angle turns by π/2 when Syy exceeds Sxx.
TEST(StressMeasures, PrincipalDirectionsAndAngles) {
  const TStressRec s{-100, -50, -20, 0, 0, 0};
  const TTensor t = s.Tensor();
  const TQvxPointRec expected[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const TQvxPointRec got[] = {t.T1, t.T2, t.T3};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::fabs(got[i].X), expected[i].X, 1e-12);
    EXPECT_NEAR(std::fabs(got[i].Y), expected[i].Y, 1e-12);
    EXPECT_NEAR(std::fabs(got[i].Z), expected[i].Z, 1e-12);
  }
  EXPECT_NEAR(s.VerticalShearStress(), 70.0, 1e-9);
  EXPECT_NEAR(s.GetSigmaAngle2D(), std::numbers::pi / 2, 1e-15);
  EXPECT_EQ((TStressRec{-80, -80, 0, 30, 0, 0}).GetSigmaAngle2D(), 0.0);
  // Sxx > Syy: ½ arctan(2 Sxy / (Syy − Sxx)) as it is.
  EXPECT_NEAR((TStressRec{-50, -100, 0, 25, 0, 0}).GetSigmaAngle2D(), std::atan(50.0 / -50.0) / 2, 1e-15);
  // Syy > Sxx with positive shear: turned into (−π/2, π/2].
  const double turned = (TStressRec{-100, -50, 0, -25, 0, 0}).GetSigmaAngle2D();
  EXPECT_NEAR(turned, std::atan(-50.0 / 50.0) / 2 + std::numbers::pi / 2, 1e-15);
  EXPECT_LE(turned, std::numbers::pi / 2);
  // σ2 along y: its projection onto the x-z plane vanishes.
  EXPECT_EQ(s.GetSigmaRotation(), 0.0);
  // σ2 along z (Szz between Sxx and Syy): a right angle to x.
  EXPECT_NEAR((TStressRec{-100, -20, -50, 0, 0, 0}).GetSigmaRotation(), std::numbers::pi / 2, 1e-12);
}

// A user-defined soil model has no strength of this kind.
TEST(StressMeasures, UserDefinedModelsHaveNoShearStrength) {
  test::TFakeMaterialX material("Udsm", 1);
  TMaterialProperties props = MohrCoulomb(&material, 30, 0);
  props.IsMaterialUserDefined = true;
  const TStressRec s{-300, -200, -100, 0, 0, 0};
  const std::vector<TRoundedCylinder> none;
  EXPECT_TRUE(std::isnan(s.GetTauMax(props, 1.0, 0.0, {}, none)));
  EXPECT_TRUE(std::isnan(s.GetRelativeShearStress(props, 1.0, 0.0, {}, none)));
  // The cohesion grows below its reference level, never below 0.
  props.IsMaterialUserDefined = false;
  props.SoilPropCRef = 10;
  props.SoilPropCIncr = 2;
  props.SoilPropYRef = 5;
  const double c = 0.5 * std::sqrt(3.0);  // cos 30°
  EXPECT_NEAR(s.GetTauMax(props, 1.0, 2.0, {}, none), 100.0 + 16.0 * c, 1e-9);
  EXPECT_NEAR(s.GetTauMax(props, 1.0, 8.0, {}, none), 100.0 + 10.0 * c, 1e-9);
  props.SoilPropCRef = -50;
  EXPECT_NEAR(s.GetTauMax(props, 1.0, 8.0, {}, none), 100.0, 1e-9);
}

// The Cam-Clay forms and Sekiguchi-Ohta's.
TEST(StressMeasures, EquivalentIsotropicStressOfTheCriticalStateModels) {
  const TStressRec s{-300, -200, -100, 0, 0, 0};  // p = -200, q² = 30000
  TMaterialProperties mcc;
  mcc.IsMaterialIsotropic = mcc.IsMaterialCamClay = mcc.IsMaterialModiefiedCamClay = true;
  mcc.SoilM = 1.5;
  EXPECT_NEAR(s.GetEquivalentIsotropicStress(mcc, 0.0, nullptr), 200.0 + 30000.0 / (2.25 * 200.0), 1e-9);
  TMaterialProperties ss;
  ss.IsMaterialIsotropic = ss.IsMaterialCamClay = true;
  ss.SoilM = 1.5;
  ss.SoilPropSinPhi = 0.5;
  const double cot = std::sqrt(0.75) / 0.5;
  EXPECT_NEAR(s.GetEquivalentIsotropicStress(ss, 10.0, nullptr), 200.0 + 30000.0 / (2.25 * (200.0 + 10.0 * cot)), 1e-9);
  TMaterialProperties so;
  so.IsMaterialSekiguchiOhta = true;
  so.SoilM = 1.2;
  so.SoilPropK0nc = 0.5;
  // k = 0.25; 2D: y is vertical.
  const double k = 0.25, p = -200.0;
  const double dx = -300 - p + p * k, dy = -200 - p - 2 * p * k, dz = -100 - p + p * k;
  const double eta = std::sqrt(1.5 * (dx * dx + dy * dy + dz * dz));
  EXPECT_NEAR(s.GetEquivalentIsotropicStress(so, 0.0, nullptr), 1000.0 * std::exp(eta / (1.2 * 1000.0)), 1e-9);
  so.SoilM = 0.0;
  EXPECT_EQ(s.GetEquivalentIsotropicStress(so, 0.0, nullptr), 0.0);
}

}  // namespace stress_measures_test
}  // namespace qvx
