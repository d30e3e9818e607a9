// The undrained shear-strength strategies: NGI-ADP, with anisotropic strengths
// in triaxial compression, direct simple shear and triaxial extension and a
// consistency check of its failure strains, and UDCAM-S. Both keep their
// reference strength in step with c_ref and c_inc and their failure strains in
// step with the shear-strain counterparts.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace soil_strategies_undrained {

// Kernel-array positions of the NGI-ADP parameters, in declaration order.
constexpr struct {
  // The entries marked kDerivedIndexInArray are the ones whose value follows from another
  // parameter or mirrors c_ref or c_inc; updateUndrainedStrengths keeps them in step.
  TMatPropKind Kind;
  std::int32_t Index;
} kNGIParameters[] = {
    {ppGurSu, 30},
    {ppSuCTX, 31},
    {ppDSu, kDerivedIndexInArray},
    {ppSuARef, kDerivedIndexInArray},
    {ppSuDSS, 35},
    {ppSuP, 36},
    {ppTau0, 37},
    {ppEps1fCTX, 38},
    {ppGammafA, kDerivedIndexInArray},
    {ppGammafDSS, 39},
    {ppEps1fETX, 40},
    {ppGammafP, kDerivedIndexInArray},
    {ppA2, 43},
};
// And of the UDCAM-S parameters.
constexpr struct {
  // The numbered positions are the same as in the NGI-ADP table, so both models fill the same
  // slots with parameters that play the same part, such as 35 for the direct simple shear ratio.
  TMatPropKind Kind;
  std::int32_t Index;
} kUDCAMParameters[] = {
    {ppGmaxTauC, 30},
    {ppSuCTX, 31},
    {ppTauC, kDerivedIndexInArray},
    {ppTauCInc, kDerivedIndexInArray},
    {ppTauDSSTauC, 35},
    {ppTauETauC, 36},
    {ppTau0TauC, 37},
    {ppEps1fCTX, 38},
    {ppGammaC, kDerivedIndexInArray},
    {ppGammaDSS, 39},
    {ppEps1fETX, 40},
    {ppGammaE, kDerivedIndexInArray},
    {ppA2, 43},
};

// Both models start from this compression ratio and lock it against editing. With a suP ratio of
// 0.5 it leaves computeX a divisor of 0.99 - 0.25 = 0.74.
constexpr double kUndrainedSuCTX = 0.99;
constexpr double kNGIDefaultTau0 = 0.7;
constexpr double kNGIDefaultNu = 0.3;
constexpr double kUDCAMDefaultNu = 0.495;
// A model without a K0 of its own.
constexpr double kUndrainedNoDefaultK0 = 1e10;
// Besides its place in the stress formulas, this is the inverse of kShearPerAxialStrain and turns
// a shear strain back into an axial one, such as 3 % into 2 %.
constexpr double kTwoThirds = 0.6666666666666666;
constexpr double kOneSixth = 0.16666666666666666;
constexpr double kOneThird = 0.3333333333333333;
constexpr double kFourThirds = 1.3333333333333333;
constexpr double kShearPerAxialStrain = 1.5;
constexpr double kNGIZeroTolerance = 1e-9;
constexpr double kUDCAMZeroTolerance = 1e-10;
constexpr double kUndrainedMaxPoissonRatio = 0.499;
constexpr double kNGIMaxGurSu = 2000.0;
// Plastic strains below this, negative ones included, stop the check before computeSurface, which
// takes the root of their product and divides by it.
constexpr double kNGIMinPlasticStrain = 1e-6;
constexpr double kNGISearchTolerance = 1e-7;
constexpr double kNGISearchStepsPerSum = 200.0;
// The most trials each direction of the search takes: with failure strains far
// apart the count of steps alone could keep the program busy for hours.
constexpr double kNGIMaxSearchTrials = 2000.0;
constexpr double kPercent = 100.0;
const double kHalfSqrt3 = std::sqrt(3.0) / 2;

// A division whose divisor is 0: the check cannot go on with these values.
struct TNGIDivisionByZero {};

// Only an exact zero throws; a tiny divisor passes and gives a huge quotient. Validate turns the
// exception into an error, and RecommendGammapDSS turns it into plastic strains of 0.
double ngiDivide(double ANumerator, double ADivisor) {
  if (ADivisor == 0.0) throw TNGIDivisionByZero{};
  return ANumerator / ADivisor;
}

// W(z) = cos^2(arccos(1 - 2z) / 6).
double ngiW(double z) {
  // For z from 0 to 1 the result falls from 1 to 0.75, since the angle grows from 0 to 30 degrees.
  // Outside that range the arccosine has no real value, so a kappa of -1 must not get here.
  const double c = std::cos(std::acos(1 - 2 * z) * kOneSixth);
  return c * c;
}

// The quantities of the consistency check.
struct TNGIQuantities {
  // The callers fill these nine inputs by position in a braced list, so their order is part of the
  // contract. Strengths are ratios to the reference strength, and the three failure strains are
  // fractions, not percentages.
  double G, sC, sD, sP, tau0, epsC, gammaD, epsE, a2;
  // Derived values, filled by computeX, computeStrains and computeSurface in that order, because
  // each step reads results of the one before.
  double x = 0, kappa = 0, sE = 0, yC = 0, yD = 0, yE = 0;
  double k = 0, m = 0, P = 0, h = 0, Wa = 0, Wk = 0, tauC = 0, tauE = 0;

  void computeX() {
    // With sC = 0.99 and sP = 0.5 this is 0.866 / 0.74 * 0.75, about 0.878. The division throws if
    // sC equals (1 - sP) / 2.
    x = ngiDivide(kHalfSqrt3, sC - (1 - sP) / 2) * (1 + sP) / 2;
    // This inverts ngiW: for x between 0.866 and 1, ngiW(kappa) gives back x squared. In the
    // example above kappa is about 0.995. An x beyond 1 has no arccosine, and -1 marks that case
    // for validateStrengths.
    kappa = std::fabs(x) <= 1.0 ? (1 - std::cos(6 * std::acos(x))) / 2 : -1.0;
  }
  void computeStrains() {
    // The extension strength is not an input but follows from x. With sP = 0.5 and x = 0.878 it is
    // -0.25 + 0.74 = 0.49.
    sE = -(1 - sP) / 2 + ngiDivide(kHalfSqrt3, x) * (1 + sP) / 2;
    // Each plastic strain is the failure strain less its elastic part, the stress change from tau0
    // divided by the stiffness. It turns negative when the elastic part alone exceeds the failure
    // strain, which validateStrengths rejects.
    yC = std::sqrt(3.0) * x * (epsC - ngiDivide((sC - tau0) * kTwoThirds, G));
    yD = gammaD - ngiDivide(sD, G);
    yE = std::sqrt(3.0) * x * (epsE - ngiDivide((sE + tau0) * kTwoThirds, G));
  }
  void computeSurface() {
    k = (yE - yC) / 2;
    m = (yE + yC) / 2;
    P = yE * yC;
    // The factor m / sqrt(P) is the arithmetic over the geometric mean of yC and yE, so h equals
    // yD when the two are equal. Both must be positive here.
    h = ngiDivide(yD * m, std::sqrt(P));
    Wa = ngiW(a2);
    Wk = ngiW(kappa);
    // For x between 0.866 and 1 these give back sC and sE, 0.99 and 0.49 in the example, because
    // the root of Wk is then x itself.
    tauC = (1 - sP) / 2 + ((1 + sP) / 2) * kHalfSqrt3 / std::sqrt(Wk);
    tauE = -(1 - sP) / 2 + ((1 + sP) / 2) * kHalfSqrt3 / std::sqrt(Wk);
  }
  // Radius, in the direction with cosine c, of an ellipse with half-axes m and AH whose centre
  // lies k away from the origin. With AH = h it passes through the three plastic strains: c = 1
  // gives yC, c = -1 gives yE and c = 0 gives yD.
  double phi(double AH, double c) const {
    return ngiDivide(m * AH * std::sqrt((AH * AH - P) * c * c + P) - AH * AH * k * c,
                     m * m - (m * m - AH * AH) * c * c);
  }
  // v of a stress state with the deviator d1, d2, d3 and the shear t.
  double v(double d1, double d2, double d3, double t) const {
    // These invariants hold for a deviator only, so the three normal components passed in must add
    // up to 0.
    const double J2 = -(d1 * d2 + d2 * d3 + d1 * d3) + t * t;
    const double J3 = d1 * d2 * d3 - d3 * t * t;
    // Without any deviator there is no direction to normalise, and the divisions below would fail.
    // The negated test catches a NaN as well.
    if (!(J2 > 0.0)) return 0.0;
    // The ratio reaches 1 in triaxial states, where rounding could lift it slightly higher; the
    // cap keeps the arccosine argument below from passing 1 for a non-negative a2. With a2 = 0
    // that argument is 1 for every r, so c is 1.
    const double r = std::min(6.75 * J3 * J3 / (J2 * J2 * J2), 1.0);
    const double c = std::cos(std::acos(1 - 2 * a2 * (1 - r)) * kOneSixth);
    // The clamp keeps the result usable as a cosine: the root of 1 - v1 * v1 in inconsistent would
    // otherwise have no real value.
    return std::clamp(kHalfSqrt3 / std::sqrt(c * c) * d1 / std::sqrt(J2), -1.0, 1.0);
  }
  // The consistency flag F.
  bool inconsistent() const {
    bool F = false;
    // Radii 30 degrees away from the extension and compression ends. Neither of two such
    // neighbours may be less than 0.866 times the other: with yE = 0.01 the radius next to it must
    // lie between 0.00866 and about 0.01155.
    const double phiMinus = phi(h, -kHalfSqrt3);
    const double phiPlus = phi(h, kHalfSqrt3);
    // 1.-3.
    if (kHalfSqrt3 * yE > phiMinus || kHalfSqrt3 * phiMinus > yE || kHalfSqrt3 * yC > phiPlus ||
        kHalfSqrt3 * phiPlus > yC) {
      F = true;
    } else {
      const double phiMinusHalf = phi(h, -0.5);
      const double phiPlusHalf = phi(h, 0.5);
      // From either end towards simple shear the radius must not first move away from yD. If yE is
      // above yD, for instance, the radius at c = -0.5 may not be larger than yE.
      if ((phiMinusHalf > yE && yE > yD) || (phiMinusHalf < yE && yD > yE) || (phiPlusHalf > yC && yC > yD) ||
          (phiPlusHalf < yC && yD > yC))
        F = true;
      else if (yD > 2 * std::max(yC, yE) || std::min(yC, yE) / 2 > yD) F = true;
    }
    // 4.-7.
    const double ra = kHalfSqrt3 / std::sqrt(Wa);
    // For a2 between 0 and 1, ra lies between 0.866 and 1. With a2 = 0 it is 0.866, and these two
    // radii equal phiPlus and phiMinus.
    const double phiP = phi(h, ra);
    const double phiM = phi(h, -ra);
    // X is twice the distance of tau0 from the midpoint between 1 and -sP. With tau0 = 0.7 and sP
    // = 0.5 it is 0.9, so the first state has the deviator -0.6, 0.3, 0.3 and the shear 0.75; with
    // a2 = 0 its v1 is about -0.57.
    const double X = 2 * tau0 - (1 - sP);
    const double v1 = v(-kTwoThirds * X, X * kOneThird, X * kOneThird, (1 + sP) / 2);
    const double v2 = v(1 + (1 - sP) * kOneSixth - kFourThirds * tau0, -1 + (1 - sP) * kOneSixth + kTwoThirds * tau0,
                        -(1 - sP) * kOneThird + kTwoThirds * tau0, 0.0);
    const double v3 = v(-sP + (1 - sP) * kOneSixth - kFourThirds * tau0, sP + (1 - sP) * kOneSixth + kTwoThirds * tau0,
                        -(1 - sP) * kOneThird + kTwoThirds * tau0, 0.0);
    // H1 is positive only if some ellipse with half-axis m and offset k passes through radius yD
    // at cosine v1. If none does, hPrime stays 0 and the last step is skipped, but the flag is
    // already set.
    const double H1 = m * m - (yD * v1 + k) * (yD * v1 + k);
    double hPrime = 0.0;
    const bool withHPrime = H1 > 0.0;
    if (!withHPrime) F = true;
    else hPrime = yD * std::sqrt(1 - v1 * v1) * m / std::sqrt(H1);
    // The same existence test as for H1, now for radius phiP at cosine v2 and, below, for phiM at
    // v3.
    if (m * m - (phiP * v2 + k) * (phiP * v2 + k) <= 0.0) F = true;
    if (m * m - (phiM * v3 + k) * (phiM * v3 + k) <= 0.0) F = true;
    // 8.
    if (withHPrime) {
      // hPrime is chosen so that phi(hPrime, v1) equals yD. This second ellipse must agree with
      // the first to within the same factor of 0.866 in both directions.
      const double a = phi(hPrime, v3);
      const double b = phi(hPrime, v2);
      if (kHalfSqrt3 * phiM > a || kHalfSqrt3 * a > phiM || kHalfSqrt3 * phiP > b || kHalfSqrt3 * b > phiP) F = true;
    }
    return F;
  }
};

}  // namespace soil_strategies_undrained

using namespace soil_strategies_undrained;
using namespace soil_strategy_support;

namespace {

// Keeps a strength, a depth increase and two failure strains of an undrained
// model in step with c_ref, c_inc and the shear-strain forms, and derives G_ref
// and G_inc from the stiffness ratio.
struct TUndrainedKinds {
  // Both callers fill this by position, so the order matters. Gamma1 is the partner of ppEps1fCTX
  // and Gamma3 that of ppEps1fETX.
  TMatPropKind Ratio, Strength, Increase, Dss, Extension, Gamma1, Gamma3;
};

// T names the parameter that changed and so decides which side of each pair is the source. For a T
// outside a strength pair, the model's own strength and increase overwrite c_ref and c_inc, not
// the reverse.
void updateUndrainedStrengths(TMatSoilStrategy& AStrategy, const TUndrainedKinds& AKinds, TMatPropKind T) {
  // 2.-3.
  if (T == ppInitialize || T == ppCRef) AStrategy.SetParValue(AKinds.Strength, AStrategy.ParValue(ppCRef));
  else AStrategy.SetParValue(ppCRef, AStrategy.ParValue(AKinds.Strength));
  if (T == ppInitialize || T == ppCIncr) AStrategy.SetParValue(AKinds.Increase, AStrategy.ParValue(ppCIncr));
  else AStrategy.SetParValue(ppCIncr, AStrategy.ParValue(AKinds.Increase));
  // 4.
  if (T == AKinds.Dss && AStrategy.ParValue(AKinds.Extension) == 0.0)
    AStrategy.SetParValue(AKinds.Extension, 2 * AStrategy.ParValue(AKinds.Dss) - 1);
  // The missing ratio is filled in as if direct simple shear were the mean of compression (1) and
  // extension: 0.5 in extension gives 0.75, and 0.75 the other way gives 0.5. A value other than 0
  // is left as entered.
  if (T == AKinds.Extension && AStrategy.ParValue(AKinds.Dss) == 0.0)
    AStrategy.SetParValue(AKinds.Dss, (AStrategy.ParValue(AKinds.Extension) + 1) * 0.5);
  // 5.-6.
  if (T == ppInitialize || T == ppEps1fCTX)
    AStrategy.SetParValue(AKinds.Gamma1, kShearPerAxialStrain * AStrategy.ParValue(ppEps1fCTX));
  else if (T == AKinds.Gamma1) AStrategy.SetParValue(ppEps1fCTX, AStrategy.ParValue(AKinds.Gamma1) * kTwoThirds);
  // Just one direction runs per call, so a typed value is not rewritten by its own conversion. An
  // axial strain of 4 % becomes a shear strain of 6 %.
  if (T == ppInitialize || T == ppEps1fETX)
    AStrategy.SetParValue(AKinds.Gamma3, kShearPerAxialStrain * AStrategy.ParValue(ppEps1fETX));
  else if (T == AKinds.Gamma3) AStrategy.SetParValue(ppEps1fETX, AStrategy.ParValue(AKinds.Gamma3) * kTwoThirds);
  // 7.-8.
  if (T == AKinds.Ratio || T == AKinds.Strength)
    AStrategy.SetParValue(ppGRef, AStrategy.ParValue(AKinds.Ratio) * AStrategy.ParValue(AKinds.Strength));
  // A change of the ratio updates both stiffnesses, whereas a change of strength or increase
  // updates its own. A ratio of 300 with a strength of 20 gives a G_ref of 6000.
  if (T == AKinds.Ratio || T == AKinds.Increase)
    AStrategy.SetParValue(ppGIncr, AStrategy.ParValue(AKinds.Ratio) * AStrategy.ParValue(AKinds.Increase));
}

void moveUndrainedBToC(TMatSoil& ASoil) {
  if (ASoil.Drainage() == dsUndrainedB) ASoil.SetDrainage(dsUndrainedC);
}

}  // namespace

// ---------------------------------------------------------------------------
// NGI-ADP

void TMatSoilAnisotropicShearStrengthStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (const auto& parameter : kNGIParameters) AddParameter(parameter.Kind, parameter.Index);
}

void TMatSoilAnisotropicShearStrengthStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppSuCTX, kUndrainedSuCTX);
  SetParValue(ppA2, 0.0);
  SetParValue(ppTau0, kNGIDefaultTau0);
  SetParValue(ppNu, kNGIDefaultNu);
}

double TMatSoilAnisotropicShearStrengthStrategy::DefaultK0ForModel() { return kUndrainedNoDefaultK0; }

TDrainageSetting TMatSoilAnisotropicShearStrengthStrategy::AdoptedDrainage(TDrainageSetting AStored) {
  return AStored == dsUndrainedB ? dsUndrainedC : inherited::AdoptedDrainage(AStored);
}

// The drainage is settled first and UpdateUndrainedBehaviour comes last, after c_ref, c_inc and
// the shear stiffness have taken their new values.
void TMatSoilAnisotropicShearStrengthStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  if (T == ppInitialize) {
    SetParEditable(ppSuCTX, false);
    moveUndrainedBToC(soil);
  }
  updateUndrainedStrengths(*this, {ppGurSu, ppSuARef, ppDSu, ppSuDSS, ppSuP, ppGammafA, ppGammafP}, T);
  UpdateUndrainedBehaviour(soil, T);
}

bool TMatSoilAnisotropicShearStrengthStrategy::Validate(const TValidateEventFunc& AValidateEventFunc,
                                                        bool& AContinueValidating) {
  // 1.-2.
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  ValidatePoissonRatioForDrainage(soil, AValidateEventFunc, AContinueValidating, ppNu, result);
  try {
    // The result goes in by reference, so errors reported before a division by zero still count.
    // The returned flag only tells whether the check reached its end, and is not needed here.
    validateStrengths(AValidateEventFunc, AContinueValidating, result);
  } catch (const TNGIDivisionByZero&) {
    // These values leave the check nothing to compute with. The finding is an
    // error, so the result is false.
    if (AValidateEventFunc)
      AValidateEventFunc(veError, TranslateText("Division by zero validating input, change parameters!"), ppGurSu,
                         kNoIndexer, std::string());
    result = false;
  }
  return result;
}

bool TMatSoilAnisotropicShearStrengthStrategy::validateStrengths(const TValidateEventFunc& AValidateEventFunc,
                                                                 bool& AContinueValidating, bool& AResult) {
  // A true condition means the value is at fault, the opposite of an assertion.
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, AResult);
  };
  // 3.
  TNGIQuantities q{ParValue(ppGurSu),
                   ParValue(ppSuCTX),
                   ParValue(ppSuDSS),
                   ParValue(ppSuP),
                   ParValue(ppTau0),
                   ParValue(ppEps1fCTX) / kPercent,
                   ParValue(ppGammafDSS) / kPercent,
                   ParValue(ppEps1fETX) / kPercent,
                   ParValue(ppA2)};
  const double nu = ParValue(ppNu);
  // 4.-17.
  report(strategyNotPositive(q.G, kNGIZeroTolerance),
         TranslateText("Unloading shear stiffness is zero!\r\nEnter proper unloading shear stiffness parameter."),
         ppGurSu);
  report(strategyNotPositive(ParValue(ppSuARef), kNGIZeroTolerance),
         TranslateText("Reference shear strength is zero!\r\nEnter proper reference shear strength parameter."),
         ppSuARef);
  report(strategyNotPositive(q.sD, kNGIZeroTolerance),
         TranslateText(
             "Relative direct shear strength is zero!\r\nEnter proper relative direct shear strength parameter."),
         ppSuDSS);
  // Together with the next test this keeps tau0 strictly between -sP and 1, the extension and
  // compression strengths. With sP = 0.5, a tau0 of -0.5 is refused.
  report(MatCompareValue(q.tau0, -q.sP, kNGIZeroTolerance) <= 0,
         strategyLines("Tau0/suA is too small!", "Enter proper tau0/suA parameter."), ppTau0);
  report(MatCompareValue(q.tau0, 1.0, kNGIZeroTolerance) >= 0,
         strategyLines("Tau0/suA exceeds 1!", "Enter proper tau0/suA parameter."), ppTau0);
  report(strategyNotPositive(q.epsC, kNGIZeroTolerance),
         TranslateText("Axial failure strain in triaxial compression is zero!\r\nEnter proper axial failure strain in "
                       "triaxial compression parameter."),
         ppGammafA);
  report(strategyNotPositive(q.gammaD, kNGIZeroTolerance),
         TranslateText("Shear failure strain in direct simple shear is zero!\r\nEnter proper shear failure strain in "
                       "direct simple shear parameter."),
         ppGammafDSS);
  report(strategyNotPositive(q.epsE, kNGIZeroTolerance),
         TranslateText("Axial failure strain in triaxial extension is zero!\r\nEnter proper axial failure strain in "
                       "triaxial extension parameter."),
         ppGammafP);
  report(strategyNotPositive(nu, kNGIZeroTolerance) || nu > kUndrainedMaxPoissonRatio,
         Format(TranslateText("Poisson's ratio must be between 0 and %s.\r\nEnter proper Poisson's ratio."),
                {FormatMaterialValue(kUndrainedMaxPoissonRatio)}),
         ppNu);
  report(q.G > kNGIMaxGurSu,
         strategyLines("Gur/suA too high. Note that a ratio instead of a stiffness is required.",
                       "Enter a Gur/suA <= 2000"),
         ppGurSu);
  report(q.sP > q.sD, TranslateText("Use suDSS / suA >= suP / suA"), ppSuP);
  report(q.sD > 1.0, TranslateText("Use suDSS / suA <= 1.0"), ppSuDSS);
  // Compared in shear-strain form and in percent, so an axial compression strain of 2 % counts as
  // 3 %. Equal strains pass.
  report(ParValue(ppGammafA) > ParValue(ppGammafDSS), TranslateText("Use GammafA <= GammafDSS"), ppGammafA);
  report(ParValue(ppGammafDSS) > ParValue(ppGammafP), TranslateText("Use GammafDSS <= GammafP"), ppGammafP);
  // 18.-19. After either error the surface has no real values to compute with.
  q.computeX();
  const bool noSurface = q.kappa < 0.0;
  report(noSurface, TranslateText("Reduce suP / suA"), ppSuP);
  q.computeStrains();
  const bool noStrains = std::min({q.yC, q.yD, q.yE}) < kNGIMinPlasticStrain;
  report(noStrains, TranslateText("Change GammafA, GammafDSS or GammafP"), ppGammafA);
  // Going on would take the arccosine of 3 for a kappa of -1, or the root of a product that need
  // not be positive.
  if (noSurface || noStrains) return false;
  // 20.-22.
  q.computeSurface();
  report(q.tau0 > q.tauC, TranslateText("Use smaller value of tau0 / suA"), ppTau0);
  report(-q.tau0 > q.tauE, TranslateText("Use larger value of tau0 / suA"), ppTau0);
  // Each term is the stress from tau0 to failure over the plastic strain, which must not be
  // stiffer than G. A tauC of 0.99, a tau0 of 0.7 and a yC of 0.001 give 290, which passes with G
  // = 300.
  report(
      ngiDivide(q.tauC - q.tau0, q.yC) > q.G || ngiDivide(q.tauE + q.tau0, q.yE) > q.G || ngiDivide(q.sD, q.yD) > q.G,
      TranslateText("Use larger value of Gur / suA"), ppGurSu);
  // 23.
  if (q.inconsistent()) {
    std::string message;
    TMatPropKind parameter = ppNull;
    // Called during a search trial too, although no message is reported then: the nested call
    // clears FGammapDSSFound, and that is how the trial learns that it failed.
    RecommendGammapDSS(message, parameter);
    if (!FCalculatingGammapDSS)
      ReportValidationIssue(true, veWarning, message, AValidateEventFunc, parameter, AContinueValidating, AResult,
                            kNoIndexer, strategyChangeValueQuestion());
  }
  return true;
}

void TMatSoilAnisotropicShearStrengthStrategy::RecommendGammapDSS(std::string& AMessage, TMatPropKind& AParameter) {
  // 1.-2.
  AMessage.clear();
  // Must stay ahead of the early return, since a nested call does nothing else that the search
  // relies on.
  FGammapDSSFound = false;
  if (FCalculatingGammapDSS || !MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // 3.-5.
  FCalculatingGammapDSS = true;
  // The trials write to the soil itself, so the entered value is kept here for the restore at the
  // end.
  const double stored = ParValue(ppGammafDSS);
  TNGIQuantities q{ParValue(ppGurSu), ParValue(ppSuCTX),
                   ParValue(ppSuDSS), ParValue(ppSuP),
                   ParValue(ppTau0),  ParValue(ppEps1fCTX) / kPercent,
                   stored / kPercent, ParValue(ppEps1fETX) / kPercent,
                   ParValue(ppA2)};
  // With a stiffness of practically 0 the plastic strains stay 0, which leaves the search no range
  // and no trials.
  const bool withG = MatCompareValue(q.G, 0.0, kNGISearchTolerance) != 0;
  double gammaUp = 0.0;
  double gammaDown = 0.0;
  double recommended = 0.0;
  // 6. Whatever ends the search, the set gets its value back.
  TryFinally(
      [&] {
        try {
          q.computeX();
          if (withG) q.computeStrains();
        } catch (const TNGIDivisionByZero&) {
          q.yC = q.yD = q.yE = 0.0;
        }
        const double lo = std::min({q.yC, q.yD, q.yE});
        const double hi = std::max({q.yC, q.yD, q.yE});
        const double sum = q.yC + q.yE;
        // With yC = 0.02, yE = 0.04 and yD = 0.03 the step is 0.06 / 200 = 0.0003, and the range
        // from 0.02 to 0.04 takes 67 steps. A sum of 0 gives N = -1, so neither loop runs.
        const double step = sum / kNGISearchStepsPerSum;
        const double N = MatCompareValue(sum, 0.0, kNGISearchTolerance) != 0
                             ? std::min(std::nearbyint((hi - lo) * kNGISearchStepsPerSum / sum), kNGIMaxSearchTrials)
                             : -1.0;
        const double sDPerG = withG ? q.sD / q.G : 0.0;
        const auto trial = [&](double AGamma) {
          // The search moves the plastic strain; the elastic part sD / G is added back and the sum
          // turned into percent, the form in which the parameter is stored.
          soil.SetParameterValue(ppGammafDSS, (AGamma + sDPerG) * kPercent);
          // Set before validating, because an inconsistent set clears it again through the nested
          // RecommendGammapDSS.
          FGammapDSSFound = true;
          bool continueTrial = true;
          Validate(&AlwaysContinueValidation, continueTrial);
        };
        // 7.-8.
        double gamma = lo;
        // The upward search stops at the first accepted strain from the low end, the downward one
        // at the first from the high end, so the two bracket the usable values.
        for (int i = 0; !FGammapDSSFound && gamma <= hi && i <= N; ++i) {
          gamma += step;
          trial(gamma);
        }
        gammaUp = gamma;
        gamma = hi;
        FGammapDSSFound = false;
        for (int i = 0; !FGammapDSSFound && gamma >= lo && i <= N; ++i) {
          gamma -= step;
          trial(gamma);
        }
        gammaDown = gamma;
        // 9.-10.
        gamma = std::fabs(q.yD - gammaDown) > std::fabs(q.yD - gammaUp) ? gammaUp : gammaDown;
        recommended = withG ? (gamma + sDPerG) * kPercent : 0.0;
      },
      [&] {
        // 11.
        soil.SetParameterValue(ppGammafDSS, stored);
        FCalculatingGammapDSS = false;
      });
  // 12.
  if (gammaDown > gammaUp) {
    // Reached only if the downward bound lies above the upward one. Otherwise changing this strain
    // alone is not offered, and the message points to the other strains or tau0.
    AMessage = Format(TranslateText("Change failure strains, recommended value for gammafDSS: %s"),
                      {FloatToTextDefault(recommended)});
    AParameter = ppGammafDSS;
  } else {
    AMessage = TranslateText("Change (Compression or Extension) strains or tau0.");
    AParameter = ppTau0;
  }
}

// ---------------------------------------------------------------------------
// UDCAM-S

void TMatSoilUDCAMSimplifiedStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (const auto& parameter : kUDCAMParameters) AddParameter(parameter.Kind, parameter.Index);
}

void TMatSoilUDCAMSimplifiedStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppSuCTX, kUndrainedSuCTX);
  SetParValue(ppA2, 0.0);
  SetParValue(ppNu, kUDCAMDefaultNu);
  SetParVisible(ppSuCTX, false);
  SetParEditable(ppSuCTX, false);
}

double TMatSoilUDCAMSimplifiedStrategy::DefaultK0ForModel() { return kUndrainedNoDefaultK0; }

// Whatever was stored, this model has a single drainage setting.
TDrainageSetting TMatSoilUDCAMSimplifiedStrategy::AdoptedDrainage(TDrainageSetting) { return dsUndrainedC; }

void TMatSoilUDCAMSimplifiedStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // Done on every update, not just on initialisation as in NGI-ADP.
  moveUndrainedBToC(soil);
  updateUndrainedStrengths(*this, {ppGmaxTauC, ppTauC, ppTauCInc, ppTauDSSTauC, ppTauETauC, ppGammaC, ppGammaE}, T);
  UpdateUndrainedBehaviour(soil, T);
}

bool TMatSoilUDCAMSimplifiedStrategy::Validate(const TValidateEventFunc& AValidateEventFunc,
                                               bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  // The scale turns percentages into fractions before the comparison, so the tolerance has the
  // same meaning for strains as for ratios.
  const auto zero = [&](TMatPropKind AKind, double AScale = 1.0) {
    return strategyNotPositive(ParValue(AKind) / AScale, kUDCAMZeroTolerance);
  };
  report(zero(ppGmaxTauC),
         TranslateText("Unloading shear stiffness is zero!\r\nEnter proper unloading shear stiffness parameter."),
         ppGmaxTauC);
  // The axial strain is tested, but the finding is attached to its shear-strain counterpart, which
  // is 1.5 times as large and so reaches 0 with it.
  report(zero(ppEps1fCTX, kPercent),
         TranslateText("Axial failure strain in triaxial compression is zero!\r\nEnter proper axial failure strain in "
                       "triaxial compression parameter."),
         ppGammaC);
  report(zero(ppGammaDSS, kPercent),
         TranslateText("Shear failure strain in direct simple shear is zero!\r\nEnter proper shear failure strain in "
                       "direct simple shear parameter."),
         ppGammaDSS);
  report(zero(ppEps1fETX, kPercent),
         TranslateText("Axial failure strain in triaxial extension is zero!\r\nEnter proper axial failure strain in "
                       "triaxial extension parameter."),
         ppGammaE);
  report(zero(ppTauC),
         TranslateText("Reference shear strength is zero!\r\nEnter proper reference shear strength parameter."),
         ppTauC);
  report(zero(ppTauDSSTauC),
         TranslateText(
             "Relative direct shear strength is zero!\r\nEnter proper relative direct shear strength parameter."),
         ppTauDSSTauC);
  report(MatCompareValue(ParValue(ppTau0TauC), 1.0, kUDCAMZeroTolerance) >= 0,
         strategyLines("Tau0/TauC exceeds 1!", "Enter proper Tau0/TauC parameter."), ppTau0TauC);
  ValidatePoissonRatioForDrainage(soil, AValidateEventFunc, AContinueValidating, ppNu, result);
  const double nu = ParValue(ppNu);
  report(strategyNotPositive(nu, kUDCAMZeroTolerance) || MatCompareValue(nu, kUndrainedMaxPoissonRatio) > 0,
         Format(TranslateText("Poisson's ratio must be between 0 and %s.\r\nEnter proper Poisson's ratio."),
                {FormatMaterialValue(kUndrainedMaxPoissonRatio)}),
         ppNu);
  return result;
}

}  // namespace qvx
