#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/Cylinder.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace stress_measures_test {

// A framework material's properties: Mohr-Coulomb with friction angle APhi (degrees) and cohesion AC.
TMaterialProperties MohrCoulomb(TQvxMaterialX* AMaterial, double APhi, double AC) {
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

}  // namespace stress_measures_test
}  // namespace qvx
