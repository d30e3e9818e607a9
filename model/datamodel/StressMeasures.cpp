// Stress measures of one stress state that depend on the soil material: the
// principal stresses, the mobilised friction angle, the shear
// strength and relative shear stress, and the equivalent isotropic stress with
// the isotropic over-consolidation ratio. None of them raises: degenerate
// inputs give fixed answers (0 without material, NaN for a user-defined model
// or beyond failure, +Infinity inside an elastic zone, 1000 for a vanishing
// equivalent stress).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/HiddenSettings.h"
#include "model/Cylinder.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StrainBuffer.h"

namespace qvx {

namespace stress_measures {

constexpr double ZeroTolerance = 1e-10;
// How far the sine of a mobilised friction angle may exceed 1 by rounding.
constexpr double FailureLineTolerance = 1e-6;
constexpr double MaxOCR = 1000.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct TPrincipal {
  double S1, S2, S3;
};

// The principal stresses by the solver every stress and strain shares (ascending;
// the diagonal as it stands for a nearly isotropic state).
TPrincipal Principal(const TStressRec& S) {
  const TPrincipalValues p = PrincipalValuesFromInvariants(S.Sxx, S.Syy, S.Szz, S.Sxy, S.Syz, S.Szx);
  return {p.Values[0], p.Values[1], p.Values[2]};
}

// The material counts as present by the list in use.
bool HasMaterial(const TMaterialProperties& AProps) {
  return UseLegacyMaterials() ? AProps.Material != nullptr : AProps.MaterialX != nullptr;
}

// 0 without material, NaN for a user-defined soil model; empty otherwise.
bool StrengthMaterialCheck(const TMaterialProperties& AProps, double& AAnswer) {
  if (!HasMaterial(AProps)) {
    AAnswer = 0.0;
    return true;
  }
  if (AProps.IsMaterialUserDefined) {
    AAnswer = NaN;
    return true;
  }
  return false;
}

bool InElasticZone(const TQvxPointRec& APoint, std::span<const TRoundedCylinder> AZones) {
  for (const TRoundedCylinder& zone : AZones)
    if (zone.Contains(APoint, 0.0)) return true;
  return false;
}

double HoekBrownTauMax(const TMaterialProperties& AProps, double ASumMSF, const TPrincipal& P) {
  const double sigCi = AProps.SoilPropSigCi, mi = AProps.SoilPropMi, gsi = AProps.SoilPropGSI,
               d = AProps.SoilPropDisturbance, f = ASumMSF;
  const double s3 = -P.S3;
  const double mb = mi * std::exp((gsi - 100.0) / (28.0 - 14.0 * d));
  const double s = std::exp((gsi - 100.0) / (9.0 - 3.0 * d));
  const double a = 0.5 + (std::exp(-gsi / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
  const double t = mb * s3 / sigCi + s;
  const double pw = 0.5 * sigCi * std::pow(t, a);
  const double b = -a * mb * std::pow(t, a - 1.0);
  double tau = 0.0;
  if (f > 0.0 && b <= 0.0) {
    // The divisor ½(f(2 − B)√C + B) with f√C = √(f² + (1 − f²)k²), k = B / (2 − B),
    // rewritten without its cancellation, which for a small sum left the answer
    // to rounding: ½(2 − B)·f²(1 − k²) / (√(f² + (1 − f²)k²) + |k|).
    const double k = b / (2.0 - b);
    const double root = std::sqrt(f * f + (1.0 - f * f) * k * k);
    tau = pw / (0.5 * (2.0 - b) * f * f * (1.0 - k * k) / (root + std::fabs(k)));
  } else {
    // A vanishing sum makes 1 / f² infinite: no value, the answer below.
    const double c = 1.0 + (1.0 / (f * f) - 1.0) * b * b / ((2.0 - b) * (2.0 - b));
    tau = pw / (0.5 * (f * (2.0 - b) * std::sqrt(c) + b));
  }
  // A failing power, root or division (the run-time library raises there) gives
  // the difference of the extreme principal stresses instead.
  if (!std::isfinite(tau)) return P.S3 - P.S1;
  return tau;
}

// τmax once the material check has passed, over principal stresses already at hand.
double TauMaxOf(const TMaterialProperties& AProps, double ASumMSF, double AYValue, const TQvxPointRec& ACoordinate,
                std::span<const TRoundedCylinder> AElasticZones, const TPrincipal& P) {
  if (InElasticZone(ACoordinate, AElasticZones)) return Infinity;
  if (AProps.IsMaterialHoekBrown) return HoekBrownTauMax(AProps, ASumMSF, P);
  const double f = ASumMSF < ZeroTolerance ? 1.0 : ASumMSF;
  const double phi = std::atan(std::tan(AProps.SoilPropPhi) / f);
  double c = AProps.SoilPropCRef;
  if (AYValue <= AProps.SoilPropYRef) c += (AProps.SoilPropYRef - AYValue) * AProps.SoilPropCIncr;
  if (c < 0.0) c = 0.0;
  const double tau = -0.5 * (P.S1 + P.S3) * std::sin(phi) + c / f * std::cos(phi);
  return tau < -1e-12 ? 0.0 : tau;
}

double MobilizedOf(const TPrincipal& P) {
  return 0.5 * std::max({std::fabs(P.S1 - P.S2), std::fabs(P.S2 - P.S3), std::fabs(P.S1 - P.S3)});
}

}  // namespace stress_measures

using namespace stress_measures;

double TStressRec::Sigma1() const { return Principal(*this).S1; }
double TStressRec::Sigma2() const { return Principal(*this).S2; }
double TStressRec::Sigma3() const { return Principal(*this).S3; }

double TStressRec::GetMeanEffectiveStress() const {
  const double p = (Sxx + Syy + Szz) / 3.0;
  return std::fabs(p) < ZeroTolerance ? 0.0 : p;
}

double TStressRec::GetDeviatoricStress() const {
  const double a = Sxx - Syy, b = Syy - Szz, c = Szz - Sxx;
  return std::sqrt(0.5 * (a * a + b * b + c * c + 6.0 * (Sxy * Sxy + Syz * Syz + Szx * Szx)));
}

double TStressRec::VerticalShearStress() const { return GetDeviatoricStress(); }

double TStressRec::GetSigmaAngle2D() const {
  // Equal within 1e-12 times the smaller magnitude, at least 1e-12.
  const auto sameValue = [](double A, double B) {
    const double epsilon = std::max(1e-12 * std::min(std::fabs(A), std::fabs(B)), 1e-12);
    return std::fabs(A - B) <= epsilon;
  };
  if (sameValue(Sxx, Syy)) return 0.0;
  double angle = std::atan(2.0 * Sxy / (Syy - Sxx)) / 2.0;
  if (Syy > Sxx) {
    angle += std::numbers::pi / 2.0;
    if (angle > std::numbers::pi / 2.0) angle -= std::numbers::pi;
  }
  return angle;
}

double TStressRec::GetSigmaRotation() const {
  TQvxPointRec d1, d2, d3;
  DeterminePrincipalDirections(d1, d2, d3);
  d2.Y = 0.0;
  if (std::sqrt(d2.X * d2.X + d2.Z * d2.Z) < 1e-12) return 0.0;
  return TQvxPointRec::Angle(d2, TQvxPointRec{1.0, 0.0, 0.0});
}

double TStressRec::MobilizedShearStrength() const { return MobilizedOf(Principal(*this)); }

double TStressRec::GetSigmaESum2() const {
  const TPrincipal p = Principal(*this);
  return (p.S1 + p.S3) / 2.0;
}

double TStressRec::GetSigmaTMin2() const {
  const TPrincipal p = Principal(*this);
  return (p.S1 - p.S3) / 2.0;
}

double TStressRec::GetSigmaTSum2(double APActive) const { return GetSigmaESum2() + APActive; }

double TStressRec::GetMobilizedPhi(const TMaterialProperties& AMaterialProperties) const {
  if (!HasMaterial(AMaterialProperties)) return 0.0;
  const TPrincipal p = Principal(*this);
  if (std::fabs(p.S1 + p.S3) <= ZeroTolerance) return 0.0;
  const double x = (p.S3 - p.S1) /
                   (p.S1 + p.S3 + 2.0 * AMaterialProperties.SoilPropCRef / std::tan(AMaterialProperties.SoilPropPhi));
  // A state on the failure line gives |x| = 1 up to rounding (of the principal
  // stresses, and of results stored in single precision): it is on the line,
  // its angle ±90°. Only a state beyond it has none.
  if (std::fabs(x) > 1.0 + FailureLineTolerance) return NaN;
  return std::asin(std::clamp(x, -1.0, 1.0));
}

double TStressRec::GetTauMax(const TMaterialProperties& AMaterialProperties, double ASumMSF, double AYValue,
                             const TQvxPointRec& ACoordinate, std::span<const TRoundedCylinder> AElasticZones) const {
  double answer = 0.0;
  if (StrengthMaterialCheck(AMaterialProperties, answer)) return answer;
  if (InElasticZone(ACoordinate, AElasticZones)) return Infinity;
  return TauMaxOf(AMaterialProperties, ASumMSF, AYValue, ACoordinate, {}, Principal(*this));
}

double TStressRec::GetRelativeShearStress(const TMaterialProperties& AMaterialProperties, double AMSF, double AYValue,
                                          const TQvxPointRec& ACoordinate,
                                          std::span<const TRoundedCylinder> AElasticZones) const {
  double answer = 0.0;
  if (StrengthMaterialCheck(AMaterialProperties, answer)) return answer;
  if (InElasticZone(ACoordinate, AElasticZones)) return 0.0;  // τmax is infinite there
  // The principal stresses once, for the mobilised shear and the strength.
  const TPrincipal p = Principal(*this);
  const double mobilized = MobilizedOf(p);
  const double tauMax = TauMaxOf(AMaterialProperties, AMSF, AYValue, ACoordinate, {}, p);
  const double relative = tauMax > 0.0 ? mobilized / tauMax : 1.0;
  return relative > 1.0 ? 1.0 : relative;
}

double TStressRec::GetEquivalentIsotropicStress(const TMaterialProperties& AMaterialProperties, double ACRef,
                                                const TGenInfo* AGenInfo) const {
  const double m = AMaterialProperties.SoilM;
  if (AMaterialProperties.IsMaterialSekiguchiOhta) {
    if (m <= 0.0) return 0.0;
    const double p = GetMeanEffectiveStress();
    const double k0 = AMaterialProperties.SoilPropK0nc;
    const double k = (1.0 - k0) / (2.0 * k0 + 1.0);
    const bool is3D = AGenInfo && AGenInfo->Is3D();
    const double dx = Sxx - p + p * k;
    const double dy = is3D ? Syy - p + p * k : Syy - p - 2.0 * p * k;
    const double dz = is3D ? Szz - p - 2.0 * p * k : Szz - p + p * k;
    const double eta =
        std::sqrt(1.5 * (dx * dx + dy * dy + dz * dz + 2.0 * Sxy * Sxy + 2.0 * Syz * Syz + 2.0 * Szx * Szx));
    double pMin = 1000.0;
    if (AGenInfo && AGenInfo->PresentationSystemOfUnits())
      if (const TUnit_Abstract* unit = AGenInfo->PresentationSystemOfUnits()->GetUnit(TQuantityType::qtPressure))
        pMin = unit->ToPresentation(1000.0);
    const double mm = -p > pMin ? -p : pMin;
    return mm * std::exp(eta / (m * mm));
  }
  if (!AMaterialProperties.IsMaterialIsotropic) return 0.0;
  const double p = GetMeanEffectiveStress();
  if (m <= 0.0 || std::fabs(p) <= ZeroTolerance) return 0.0;
  const double q = GetDeviatoricStress();
  double peq = 0.0;
  if (AMaterialProperties.IsMaterialModiefiedCamClay) {
    peq = -p + q * q / (m * m * -p);
  } else if (AMaterialProperties.IsMaterialCamClay) {
    const double sinPhi = AMaterialProperties.SoilPropSinPhi;
    const double cotPhi = sinPhi == 0.0 ? 0.0 : std::sqrt(1.0 - sinPhi * sinPhi) / sinPhi;
    peq = -p + q * q / (m * m * (-p + ACRef * cotPhi));
  }
  if (AMaterialProperties.IsMaterialSoftening) peq = std::sqrt(p * p + q * q / (m * m));
  return peq;
}

double TStressRec::GetIsotropicOCR(const TMaterialProperties& AMaterialProperties, double ACRef,
                                   double AIsotropicPreconsolidationStress, const TGenInfo* AGenInfo) const {
  if (!AMaterialProperties.IsMaterialIsotropic || !(AMaterialProperties.SoilM > 0.0)) return 0.0;
  const double peq = GetEquivalentIsotropicStress(AMaterialProperties, ACRef, AGenInfo);
  if (std::fabs(peq) <= ZeroTolerance) return MaxOCR;
  const double ocr = AIsotropicPreconsolidationStress / peq;
  return ocr > MaxOCR ? MaxOCR : ocr;
}

}  // namespace qvx
