#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/datamodel/Materials.h"
#include "model/datamodel/StrainBuffer.h"
#include "results/DerivedStressStrainDataProviders.h"
#include "tests/support/DerivedProviderFixtures.h"

namespace qvx {
namespace derived_stress_strain_providers_test {

using enum TContourType;
using test::TDerivedChainModel;

// Stress states with their principal values and measures in closed form
// (compression negative, σ1 <= σ2 <= σ3), and the axis of σ1's direction.
struct TStressCase {
  const char* Name;
  TStressRec Stress;
  double S1, S2, S3;
  double Mean, Deviatoric, Mobilized;
  TQvxPointRec Dir1;
};

const double Root3 = std::sqrt(3.0);
const TStressCase StressCases[] = {
    {"uniaxial", {-100, 0, 0, 0, 0, 0}, -100, 0, 0, -100.0 / 3, 100, 50, {1, 0, 0}},
    {"shear", {0, 0, 0, 50, 0, 0}, -50, 0, 50, 0, 50 * Root3, 50, {std::sqrt(0.5), -std::sqrt(0.5), 0}},
    {"isotropic", {-30, -30, -30, 0, 0, 0}, -30, -30, -30, -30, 0, 0, {}},
};

// |a . b| = 1 for unit vectors along one line.
void ExpectSameLine(const TQvxPointRec& A, const TQvxPointRec& B) {
  EXPECT_NEAR(std::fabs(TQvxPointRec::Dot(A, B)), 1.0, 1e-9) << A.X << " " << A.Y << " " << A.Z;
}

TEST(DerivedStressStrainProviders, PrincipalStressesAndMeasuresMatchTheClosedForms) {
  for (const TStressCase& c : StressCases) {
    SCOPED_TRACE(c.Name);
    TDerivedChainModel m;
    test::AddSoilStressPointDerivedProviders(m.Root);
    m.Stored->Stresses = {{ctSig, c.Stress}};
    m.Stored->Scalars = {{ctPActive, 0.0}};
    const struct {
      TContourType Type;
      double Value;
    } rows[] = {{ctSigmaEffective1, c.S1},
                {ctSigmaEffective2, c.S2},
                {ctSigmaEffective3, c.S3},
                {ctMeanEffStress, c.Mean},
                {ctDeviatoricStress, c.Deviatoric},
                {ctMobilizedShearStrength, c.Mobilized},
                {ctSigmaTMin2, (c.S1 - c.S3) / 2},
                {ctSigmaESum2, (c.S1 + c.S3) / 2},
                {ctSigxy, c.Stress.Sxy},
                {ctSigxxE, c.Stress.Sxx},
                {ctPrincipalEffectiveStress, std::sqrt(c.S1 * c.S1 + c.S2 * c.S2 + c.S3 * c.S3)}};
    for (const auto& row : rows)
      EXPECT_NEAR(m.Scalar(row.Type), row.Value, 1e-9) << ContourTypeIdentifierText(row.Type);
    const TQvxPointRec principal = m.Vector(ctPrincipalEffectiveStress);
    EXPECT_NEAR(principal.X, c.S1, 1e-9);
    EXPECT_NEAR(principal.Y, c.S2, 1e-9);
    EXPECT_NEAR(principal.Z, c.S3, 1e-9);
    const TQvxPointRec second = m.Vector(ctSigmaEffective2);
    EXPECT_EQ(second.X, 0.0);
    EXPECT_NEAR(second.Y, c.S2, 1e-9);
    if (c.Dir1.Length() > 0) {
      TQvxPointRec d1, d2, d3;
      c.Stress.DeterminePrincipalDirections(d1, d2, d3);
      ExpectSameLine(d1, c.Dir1);
    }
    // The same states as strains (engineering shear strains are twice the tensor's).
    const TStrainRec strain{c.Stress.Sxx, c.Stress.Syy, c.Stress.Szz, 2 * c.Stress.Sxy, 0, 0};
    m.Stored->Strains = {{ctdEps, strain}};
    EXPECT_NEAR(m.Scalar(ctdEps1), c.S1, 1e-9);
    EXPECT_NEAR(m.Scalar(ctdEps2), c.S2, 1e-9);
    EXPECT_NEAR(m.Scalar(ctdEps3), c.S3, 1e-9);
    EXPECT_NEAR(m.Scalar(ctdEpsMin2), (c.S1 - c.S3) / 2, 1e-9);
    EXPECT_NEAR(m.Scalar(ctdEpsSum2), (c.S1 + c.S3) / 2, 1e-9);
    // A single principal strain comes in its own component, as a principal stress does.
    const TQvxPointRec first = m.Vector(ctdEps1);
    EXPECT_NEAR(first.X, c.S1, 1e-9);
    EXPECT_EQ(first.Y, 0.0);
    EXPECT_EQ(first.Z, 0.0);
    EXPECT_NEAR(m.Vector(ctdEps3).Z, c.S3, 1e-9);
    if (c.Dir1.Length() > 0) ExpectSameLine(strain.Dir1(), c.Dir1);
  }
}

// Total stresses are the effective stress plus the active pore pressure.
TEST(DerivedStressStrainProviders, TotalStressesAddTheActivePorePressure) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Stresses = {{ctSig, {-100, -40, -60, 0, 0, 0}}};
  m.Stored->Scalars = {{ctPActive, -10}};
  const struct {
    TContourType Type;
    double Value;
  } rows[] = {{ctSigmaTotal1, -110},
              {ctSigmaTotal2, -70},
              {ctSigmaTotal3, -50},
              {ctSigxxT, -110},
              {ctSigyyT, -50},
              {ctSigzzT, -70},
              {ctMeanTotStress, -200.0 / 3 - 10},
              {ctSigmaTSum2, -80},
              {ctSigmaESum2, -70},
              {ctSigmaTMin2, -30},
              {ctPrincipalTotalStress, std::sqrt(110.0 * 110 + 70 * 70 + 50 * 50)}};
  for (const auto& row : rows) EXPECT_NEAR(m.Scalar(row.Type), row.Value, 1e-9) << ContourTypeIdentifierText(row.Type);
  const TQvxPointRec total = m.Vector(ctPrincipalTotalStress);
  EXPECT_NEAR(total.X, -110, 1e-9);
  EXPECT_NEAR(total.Z, -50, 1e-9);
  const TQvxPointRec first = m.Vector(ctSigmaTotal1);
  EXPECT_NEAR(first.X, -110, 1e-9);
  EXPECT_EQ(first.Y, 0.0);
}

TEST(DerivedStressStrainProviders, MeanStressBelowTheToleranceIsExactlyZero) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Stresses = {{ctSig, {1e-11, -2e-11, 0.5e-11, 0, 0, 0}}};
  EXPECT_EQ(m.Scalar(ctMeanEffStress), 0.0);
}

TEST(DerivedStressStrainProviders, PlaneAngleOfThePrincipalStresses) {
  EXPECT_EQ(GetSigmaAngle2D({-50, -50, 0, 10, 0, 0}), 0.0);
  EXPECT_NEAR(GetSigmaAngle2D({-100, -50, 0, 0, 0, 0}), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(GetSigmaAngle2D({-50, -100, 0, 0, 0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(GetSigmaAngle2D({-100, -50, 0, 25, 0, 0}), std::numbers::pi / 2 + 0.5 * std::atan(1.0) - std::numbers::pi,
              1e-12);
  // A K0 = 1 state whose normal stresses differ by rounding alone has angle 0,
  // whichever way the rounding went; beyond the tolerance the angle is π/2.
  const double sigma = -123.456;
  const double noisy = std::nextafter(sigma, 0.0), noisier = sigma * (1 + 0.5e-12);
  for (const double syy : {noisy, std::nextafter(sigma, -1e9), noisier})
    EXPECT_EQ(GetSigmaAngle2D({sigma, syy, sigma, 0, 0, 0}), 0.0) << syy;
  EXPECT_EQ(GetSigmaAngle2D({-1e-13, 1e-13, 0, 0, 0, 0}), 0.0);  // both below the absolute tolerance
  EXPECT_NEAR(GetSigmaAngle2D({sigma, sigma * (1 - 1e-9), sigma, 0, 0, 0}), std::numbers::pi / 2, 1e-12);
  // The middle direction of a vertical-axis state lies along x or z.
  EXPECT_NEAR(GetSigmaRotation({-50, -100, -10, 0, 0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(GetSigmaRotation({-10, -100, -50, 0, 0, 0}), std::numbers::pi / 2, 1e-12);
}

// Strain components, invariants and the principal strains of each field come
// from that field's own tensor.
TEST(DerivedStressStrainProviders, StrainsOfTheThreeFields) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Strains = {
      {ctEps, {0.1, 0.1, 0.1, 0, 0, 0}}, {ctdEps, {0.01, -0.02, 0, 0.004, 0, 0}}, {ctPEps, {-0.3, 0.1, 0.2, 0, 0, 0}}};
  EXPECT_NEAR(m.Scalar(ctTotalVolumetricStrain), 0.3, 1e-12);
  EXPECT_NEAR(m.Scalar(ctTotalDeviatoricStrain), 0.0, 1e-12);
  EXPECT_EQ(m.Scalar(ctdGamxy), 0.004);
  EXPECT_EQ(m.Scalar(ctdEpsyy), -0.02);
  EXPECT_EQ(m.Scalar(ctPEpszz), 0.2);
  const TQvxPointRec phase = m.Vector(ctPhasePrincipalStrain);
  EXPECT_NEAR(phase.X, -0.3, 1e-12);
  EXPECT_NEAR(phase.Y, 0.1, 1e-12);
  EXPECT_NEAR(phase.Z, 0.2, 1e-12);
  EXPECT_NEAR(m.Scalar(ctPhasePrincipalStrain), std::sqrt(0.09 + 0.01 + 0.04), 1e-12);
  m.CalcInfo().SetUpdatedMesh(true);
  EXPECT_NEAR(m.Scalar(ctTotalVolumetricStrain), 0.331, 1e-12);
  // Strain types ask no stress, stress types no strain.
  m.Stored->Asked.clear();
  m.Scalar(ctEpsAngle);
  EXPECT_EQ(m.Stored->Asked.back(), ctEps);
}

}  // namespace derived_stress_strain_providers_test
}  // namespace qvx
