// The soft-soil and critical-state strategies: Soft Soil and its creep variant,
// Modified Cam-Clay and the two Sekiguchi-Ohta models. They describe a soil by
// a compression and a swelling index (or Cc and Cs with e_init), derive the
// shear modulus from p_ref, nu and kappa*, and relate K0nc to the slope M of the
// critical state line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Translate.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_strategies_soft {

// Kernel-array positions of the model parameters (the legacy material file keeps them there).
constexpr std::int32_t kSoftIndexM = 30;
constexpr std::int32_t kSoftIndexLambdaDivKappa = 31;
constexpr std::int32_t kSoftIndexPower = 33;
constexpr std::int32_t kSoftIndexPRef = 34;
constexpr std::int32_t kSoftIndexK0Nc = 36;
constexpr std::int32_t kSoftIndexKappaModified = 37;
constexpr std::int32_t kSoftIndexLambdaModified = 38;
constexpr std::int32_t kSoftIndexMuModified = 39;
constexpr std::int32_t kSoftIndexAlphaModified = 40;
constexpr std::int32_t kSoftIndexDotV0 = 41;

// The Soft Soil models, Modified Cam-Clay and the Sekiguchi-Ohta models share this Poisson's ratio
// as their default.
constexpr double kSoftDefaultNu = 0.15;
constexpr double kSoftDefaultPower = 1.0;
// The two starred defaults keep lambda* / kappa* at 10, and this kappa* lies above
// kSoftMinKappaModified, so UpdateMFromK0Nc still computes a slope from untouched defaults.
constexpr double kSoftDefaultKappaModified = 1e-10;
constexpr double kSoftDefaultLambdaModified = 1e-9;
constexpr double kSoftSekiguchiOhtaDefaultK0Nc = 0.5;
// lambda* = Cc / (2.3 (1 + e)), kappa* = Cs / (1.15 (1 + e)).
constexpr double kSoftCompressionFactor = 2.3;
// This is half the compression factor, so equal Cc and Cs give a kappa* twice as large as lambda*.
constexpr double kSoftSwellingFactor = 1.15;
// Below this kappa* the slope M has no meaning.
constexpr double kSoftMinKappaModified = 1e-12;
constexpr double kSoftZeroTolerance = 1e-9;
constexpr double kSoftCreepTolerance = 1e-10;
constexpr double kSoftCIncrTolerance = 1e-10;
constexpr double kSoftDefaultsTolerance = 1e-5;
constexpr double kSoftInterfaceCohesionTolerance = 1e-5;
constexpr double kSoftDilatancyTolerance = 1e-10;
// Both limits belong to Modified Cam-Clay, where M is an input: a slope of exactly 0.001 is
// rejected, while exactly 3 is accepted.
constexpr double kSoftMinCriticalStateSlope = 0.001;
constexpr double kSoftMaxCriticalStateSlope = 3.0;
constexpr double kSoftSekiguchiOhtaUsualMaxSlope = 2.0;
// K0nc that no root stands for.
constexpr double kSoftNoK0Nc = -1.0;

// Roots above 1 stand for no K0nc.
double softK0NcCandidate(double ARoot) { return ARoot > 1.0 ? kSoftNoK0Nc : ARoot; }

// Works through the logarithm, so the base must not be negative. The one caller passes a square
// root plus an absolute value, and zero is answered before the logarithm is taken.
double softCubeRoot(double ABase) { return ABase == 0.0 ? 0.0 : std::exp(std::log(ABase) / 3.0); }

// p_ref and the power the viscous and Sekiguchi-Ohta models keep fixed.
void softForceReferenceStress(TMatSoilStrategy& AStrategy) {
  // Callers run this on every update, so a different p_ref or power does not survive in the models
  // that use it.
  AStrategy.SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
  AStrategy.SetParValue(ppPower, kSoftDefaultPower);
}

}  // namespace soil_strategies_soft

using namespace soil_strategies_soft;
using namespace soil_strategy_support;

// ---------------------------------------------------------------------------
// Shared formulas

double SolveK0NcCubic(double a, double b, double c, double d) {
  // Solves a x^3 + b x^2 + c x + d = 0 for K0nc. Where several real roots are compared, the
  // largest one not above 1 wins, because the marker -1 loses to any root in the range 0 to 1.
  double result = kSoftNoK0Nc;
  if (a == 0.0) {
    // The equation of lower degree.
    if (b == 0.0) {
      // With a, b and c all zero there is no unknown left, and the marker stays as the result.
      if (c != 0.0) result = softK0NcCandidate(-d / c);
    } else {
      // A negative discriminant means no real root, so the marker is kept and no square root of a
      // negative number is taken.
      const double discriminant = c * c - 4 * b * d;
      if (discriminant >= 0.0) {
        const double root = std::sqrt(discriminant);
        result = std::max(softK0NcCandidate((-c + root) / (2 * b)), softK0NcCandidate((-c - root) / (2 * b)));
      }
    }
  } else {
    // From here on it is the standard trigonometric and Cardano solution of the cubic divided by
    // a. The shift by p / 3 removes the squared term and is undone in each result below.
    const double p = b / a;
    const double Q = (p * p - 3 * c / a) / 9;
    const double R = (2 * p * p * p - 9 * p * c / a + 27 * d / a) / 54;
    const double G = Q * Q * Q - R * R;
    // G above zero means three distinct real roots. The negated test also sends a NaN here, where
    // it runs through to the final check and becomes the marker.
    if (!(G > 0.0)) {
      // G is not positive here, so -G can go under the root. Adding the absolute value of R avoids
      // subtracting nearly equal numbers; the sign of R is put back when the root is formed.
      const double S = softCubeRoot(std::sqrt(-G) + std::fabs(R));
      if (S == 0.0) {
        // A triple root (Q and R are 0 too).
        result = softK0NcCandidate(-p / 3);
      } else {
        // S is not zero here, so Q / S is defined. For x^3 - 1 = 0, p and Q are 0 and R is -0.5,
        // which gives G = -0.25, S = 1 and the root 1.
        result = R < 0.0 ? (S + Q / S) - p / 3 : -(S + Q / S) - p / 3;
      }
    } else {
      // G above zero implies a positive Q. Rounding can still push the ratio slightly past 1 in
      // size, where asin would return NaN, hence the clamp.
      const double theta = std::asin(std::clamp(R / std::sqrt(Q * Q * Q), -1.0, 1.0));
      const double scale = 2 * std::sqrt(Q);
      result = kSoftNoK0Nc;
      bool first = true;
      // The three values of k give the three roots. For x^3 - 1.5 x^2 - 1.5 x + 1 = 0, Q is 0.75
      // and R is 0, so the roots are -1, 0.5 and 2; the 2 turns into the marker and 0.5 is
      // returned.
      for (int k = -1; k <= 1; ++k) {
        const double candidate = softK0NcCandidate(scale * std::sin((theta + 2 * std::numbers::pi * k) / 3) - p / 3);
        result = first ? candidate : std::max(result, candidate);
        first = false;
      }
    }
  }
  // Overflowing or NaN coefficients can end in NaN, which callers would otherwise store as K0nc.
  return std::isnan(result) ? kSoftNoK0Nc : result;
}

// Inverse of the slope formula in UpdateMFromK0Nc: it gives the K0nc that belongs to a given M.
// The indices enter only through their ratio, so plain and starred pairs give the same answer as
// long as both are of one kind.
double CalculateK0NcFromM(double AKappa, double ALambda, double AM, double ANu) {
  const double r = ALambda / AKappa;
  // A zero kappa makes the ratio infinite or NaN, and then there is no K0nc to solve for.
  if (!std::isfinite(r)) return kSoftNoK0Nc;
  const double m2 = AM * AM / 9;
  // With A = 1 + 2 K0nc and B = 1 - K0nc, clearing the fractions of the slope formula leaves F A^3
  // + C A^2 B + E A B^2 + D B^3 = 0. These four are its coefficients.
  const double F = m2 * (1 - 2 * ANu) * r;
  const double C = -m2 * (1 + ANu) - (1 - 2 * ANu) * (r - 1);
  const double E = -(1 - 2 * ANu) * r;
  const double D = 1 + ANu;
  // The arguments are that equation expanded in powers of K0nc. A change to the slope formula has
  // to be carried through here too, or M and K0nc stop matching.
  return SolveK0NcCubic(8 * F - 4 * C + 2 * E - D, 12 * F - 3 * E + 3 * D, 6 * F + 3 * C - 3 * D, F + C + E + D);
}

// Takes the bulk modulus as p_ref / kappa* and converts it with nu. For p_ref 100, nu 0.15 and
// kappa* 0.01 it is 3 * 100 * 0.7 / 0.023, about 9130, in the unit of p_ref.
double CriticalStateShearModulus(double APRef, double ANu, double AKappaModified) {
  const double divisor = 2 * AKappaModified * (1 + ANu);
  // A zero kappa* or a nu of -1 gives a modulus of 0 instead of a division by zero.
  return divisor == 0.0 ? 0.0 : 3 * APRef * (1 - 2 * ANu) / divisor;
}

// ---------------------------------------------------------------------------
// Soft Soil

TQvxIntrinsicPropertyDeclarationList* TMatSoilSoftSoilStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddMaterialIntrinsicPropertyDeclaration(list, ppUseAlternatives, &TIPBoolean::StaticClassType(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppTensionCutOff, &TIPBoolean::StaticClassType(), advanced);
  return list;
}

void TMatSoilSoftSoilStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppLambdaModified, kSoftIndexLambdaModified);
  AddParameter(ppKappaModified, kSoftIndexKappaModified);
  AddParameter(ppLambdaDivKappa, kSoftIndexLambdaDivKappa);
  AddParameter(ppPower, kSoftIndexPower);
  AddParameter(ppPref, kSoftIndexPRef);
  AddParameter(ppM, kSoftIndexM);
  AddParameter(ppK0Nc, kSoftIndexK0Nc);
  // Cc and Cs get no kernel position of their own; UpdateAlternativeInput rebuilds them from the
  // starred indices on ppInitialize.
  AddParameter(ppCc, kDerivedIndexInArray);
  AddParameter(ppCs, kDerivedIndexInArray);
}

void TMatSoilSoftSoilStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppKappaModified, kSoftDefaultKappaModified);
  SetParValue(ppLambdaModified, kSoftDefaultLambdaModified);
  SetParValue(ppNu, kSoftDefaultNu);
  SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
  SetParValue(ppPower, kSoftDefaultPower);
  SetSwitchOn(ppUseAlternatives, false);
  // As the alternative input computes them from the defaults with e_init 0.5.
  SetParValue(ppCc, kSoftCompressionFactor * kSoftDefaultLambdaModified * 1.5);
  SetParValue(ppCs, kSoftSwellingFactor * kSoftDefaultKappaModified * 1.5);
  SetSwitchOn(ppTensionCutOff, true);
  SetParValue(ppTension, 0.0);
  for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppNu}) {
    SetParVisible(kind, true);
    SetParEditable(kind, true);
  }
  // M is a result in this model: UpdateMFromK0Nc overwrites it on each update, so an entered value
  // would be lost.
  SetParEditable(ppM, false);
}

double TMatSoilSoftSoilStrategy::DefaultK0ForModel() { return CalcK0FromK0NcAndOCR(); }

bool TMatSoilSoftSoilStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter != ppSetToDefaultsAdvanced || !MatSoil())
    return inherited::ParametersAreDefaults(ADefaultParameter);
  // These are the same values that UpdateParameters writes for ppSetToDefaultsAdvanced. The two
  // lists have to change together, or a reset would not be recognised as the default state.
  return MatSameValue(ParValue(ppNu) - kSoftDefaultNu, 0.0, kSoftDefaultsTolerance) &&
         MatSameValue(ParValue(ppK0Nc) - (1 - ParValueSI(ppPhi)), 0.0, kSoftDefaultsTolerance) &&
         strategyUndrainedStandard(*MatSoil()) && SwitchOn(ppTensionCutOff) && ParValue(ppTension) == 0.0;
}

// Keeps both ways of entering stiffness in step; one is the input and the other is derived from
// it. Static and passed the strategy, because the Sekiguchi-Ohta model uses it as well.
void TMatSoilSoftSoilStrategy::UpdateAlternativeInput(TMatSoilStrategy& AStrategy, TMatPropKind T) {
  const bool alternatives = AStrategy.SwitchOn(ppUseAlternatives);
  const double e = AStrategy.ParValue(ppEinit);
  // On ppInitialize the starred indices are the source even when the alternative input is on, so
  // Cc and Cs are rebuilt from them and not the other way round.
  if (alternatives && T != ppInitialize) {
    // With e_init 0.5, a Cc of 0.345 gives lambda* = 0.345 / (2.3 * 1.5) = 0.1.
    AStrategy.SetParValue(ppLambdaModified, AStrategy.ParValue(ppCc) / (kSoftCompressionFactor * (1 + e)));
    AStrategy.SetParValue(ppKappaModified, AStrategy.ParValue(ppCs) / (kSoftSwellingFactor * (1 + e)));
    AStrategy.SetParValue(ppNinit, e / (1 + e));
  } else {
    AStrategy.SetParValue(ppCc, kSoftCompressionFactor * AStrategy.ParValue(ppLambdaModified) * (1 + e));
    AStrategy.SetParValue(ppCs, kSoftSwellingFactor * AStrategy.ParValue(ppKappaModified) * (1 + e));
  }
  // Only the pair that acts as input may be edited, since the other is overwritten on the next
  // update.
  AStrategy.SetParEditable(ppLambdaModified, !alternatives);
  AStrategy.SetParEditable(ppKappaModified, !alternatives);
  AStrategy.SetParEditable(ppCc, alternatives);
  AStrategy.SetParEditable(ppCs, alternatives);
  AStrategy.SetParEditable(ppEinit, true);
  // Read after the indices are settled, so the ratio belongs to the new values. A zero kappa*
  // gives a ratio of 0.
  const double kappa = AStrategy.ParValue(ppKappaModified);
  AStrategy.SetParValue(ppLambdaDivKappa, kappa == 0.0 ? 0.0 : AStrategy.ParValue(ppLambdaModified) / kappa);
}

// Same two-way link for the creep index: Soft Soil Creep passes mu* and the viscid Sekiguchi-Ohta
// model alpha*. With e_init 0.5, a Ca of 0.0069 gives 0.0069 / 3.45 = 0.002.
void TMatSoilSoftSoilStrategy::UpdateCreepIndex(TMatSoilStrategy& AStrategy, TMatPropKind AIndex, TMatPropKind T) {
  const double e = AStrategy.ParValue(ppEinit);
  if (AStrategy.SwitchOn(ppUseAlternatives) && T != ppInitialize)
    AStrategy.SetParValue(AIndex, AStrategy.ParValue(ppCa) / (kSoftCompressionFactor * (1 + e)));
  else AStrategy.SetParValue(ppCa, kSoftCompressionFactor * AStrategy.ParValue(AIndex) * (1 + e));
}

// Derives M from K0nc, nu and the index ratio, then raises it to the Mohr-Coulomb slope if that is
// steeper. It reads values the earlier steps of UpdateParameters may replace, so it has to run
// after them.
void TMatSoilSoftSoilStrategy::UpdateMFromK0Nc() {
  const double nu = ParValue(ppNu);
  const double lambda = ParValue(ppLambdaModified);
  const double kappa = ParValue(ppKappaModified);
  const double k0nc = ParValue(ppK0Nc);
  double m = 0.0;
  // At or below the limit M stays 0 and K0nc is left as it was.
  if (kappa > kSoftMinKappaModified) {
    const double r = lambda / kappa;
    const double D = (1 + 2 * k0nc) * (1 - 2 * nu) * r - (1 - k0nc) * (1 + nu);
    // Only a positive D is used as a divisor. For K0nc 0.5, nu 0.15 and a ratio of 10, D is 13.425
    // and q is 3.15 / 13.425, about 0.235.
    const double q = D > 0.0 ? (1 - k0nc) * (1 - 2 * nu) * (r - 1) / D : D;
    const double ratio = (1 - k0nc) / (1 + 2 * k0nc);
    const double t = ratio * ratio + q;
    // In the same example t is 0.0625 + 0.235, so M is about 1.64. A negative t has no square root
    // and gives 0.
    m = t >= 0.0 ? 3 * std::sqrt(t) : 0.0;
    const double sinPhi = ParValueSI(ppPhi);
    // Slope of the Mohr-Coulomb line in triaxial compression: a sine of 0.5 gives 3 / 2.5 = 1.2,
    // which leaves an M of 1.64 alone, while 0.8 gives about 2.18 and takes over.
    const double mohrCoulomb = 6 * sinPhi / (3 - sinPhi);
    if (mohrCoulomb > m) {
      m = mohrCoulomb;
      // Once M has been raised, the old K0nc no longer belongs to it, so K0nc is solved again from
      // the new slope.
      if (const double lowered = CalculateK0NcFromM(kappa, lambda, m, nu); std::isfinite(lowered))
        SetParValue(ppK0Nc, lowered);
    }
  }
  SetParValue(ppM, std::isfinite(m) ? m : 0.0);
}

void TMatSoilSoftSoilStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // The shear modulus takes the values of before this update.
  const double pRef0 = ParValue(ppPref);
  const double nu0 = ParValue(ppNu);
  const double kappa0 = ParValue(ppKappaModified);
  // 1.
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) {
    SetParValue(ppNu, kSoftDefaultNu);
    SetParValue(ppK0Nc, 1 - ParValueSI(ppPhi));
    strategySetUndrainedStandard(soil);
    SetSwitchOn(ppTensionCutOff, true);
    SetParValue(ppTension, 0.0);
  }
  // 2. A stored c_inc is not part of the model.
  if (T == ppInitialize) {
    TQvxObjectManager* manager = soil.GetObjectManager();
    // During a revert the stored value is left alone. The tolerance avoids writing to a property
    // that already is zero.
    if (manager && !manager->IsReverting() && !MatSameValue(ParValue(ppCIncr), 0.0, kSoftCIncrTolerance))
      SetParValue(ppCIncr, 0.0);
  }
  // 3.
  UpdateAlternativeInput(*this, T);
  // 4.-5.
  const bool noK0Nc = strategyNotPositive(ParValue(ppK0Nc), kSoftZeroTolerance);
  if (noK0Nc) SetParValue(ppNu, kSoftDefaultNu);
  // A new friction angle discards an entered K0nc: at 30 degrees it becomes 1 - 0.5 = 0.5. This
  // comes before UpdateMFromK0Nc so that M follows from the new value.
  if (T == ppPhi || noK0Nc) SetParValue(ppK0Nc, 1 - ParValueSI(ppPhi));
  // 6.-7.
  UpdateMFromK0Nc();
  SetParValue(ppGRef, CriticalStateShearModulus(pRef0, nu0, kappa0));
  // 8.
  UpdateUndrainedBehaviour(soil, T);
  // 9. (with the cut-off a read set implies)
  UpdateTensionCutOff(T);
}

void TMatSoilSoftSoilStrategy::ValidateIndices(TMatSoilStrategy& AStrategy,
                                               const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating,
                                               bool& AResult) {
  const bool alternatives = AStrategy.SwitchOn(ppUseAlternatives);
  const double lambda = AStrategy.ParValue(ppLambdaModified);
  const double kappa = AStrategy.ParValue(ppKappaModified);
  // Captures by reference, so each check sees and updates the same continue flag and overall
  // result.
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, AResult);
  };
  // The issue is attached to the property the user can edit in the current input mode, here Cc or
  // lambda*.
  report(strategyNotPositive(lambda, kSoftZeroTolerance),
         strategyLines("Stiffness is zero!", "Enter proper compression index."),
         alternatives ? ppCc : ppLambdaModified);
  report(strategyNotPositive(kappa, kSoftZeroTolerance),
         strategyLines("Unloading stiffness is zero!", "Enter proper swelling index."),
         alternatives ? ppCs : ppKappaModified);
  // Equal indices are an error too. Because of the two different factors, Cc has to be more than
  // twice Cs: with e_init 0.5, Cc 0.3 and Cs 0.2 give lambda* 0.087 and kappa* 0.116, which is
  // reported.
  report(lambda <= kappa,
         strategyLines("Compression index is smaller than swelling index!", "Enter proper stiffness parameters."),
         alternatives ? ppCc : ppLambdaModified);
}

bool TMatSoilSoftSoilStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  ValidateIndices(*this, AValidateEventFunc, AContinueValidating, result);
  // Strength may come from friction or cohesion, so this is an error only when both are missing.
  ReportValidationIssue(strategyNotPositive(ParValue(ppPhi), kSoftZeroTolerance) &&
                            strategyNotPositive(ParValue(ppCRef), kSoftZeroTolerance),
                        veError, strategyLines("Friction angle is zero!", "Enter effective friction angle."),
                        AValidateEventFunc, ppPhi, AContinueValidating, result);
  ValidateUnloadingReloadingPoissonRatio(soil, AValidateEventFunc, AContinueValidating, result,
                                         kStrategyUnloadingReloadingNuLimit);
  ValidateDilatancy(soil, AValidateEventFunc, AContinueValidating, result);
  return result;
}

// ---------------------------------------------------------------------------
// Soft Soil Creep

void TMatSoilSoftSoilCreepStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppMuModified, kSoftIndexMuModified);
  AddParameter(ppCa, kDerivedIndexInArray);
}

void TMatSoilSoftSoilCreepStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppCa, 0.0);
}

void TMatSoilSoftSoilCreepStrategy::UpdateParameters(TMatPropKind T) {
  // The inherited step has to come first: it settles the indices, K0nc and M that the lines below
  // build on or correct.
  inherited::UpdateParameters(T);
  if (!MatSoil()) return;
  UpdateCreepIndex(*this, ppMuModified, T);
  // K0nc can still be without a usable value here, for instance the -1 that stands for no root
  // after M was raised. It then becomes 1.
  if (strategyNotPositive(ParValue(ppK0Nc), kSoftZeroTolerance)) SetParValue(ppK0Nc, 1.0);
  const bool alternatives = SwitchOn(ppUseAlternatives);
  SetParEditable(ppMuModified, !alternatives);
  SetParEditable(ppCa, alternatives);
  softForceReferenceStress(*this);
}

bool TMatSoilSoftSoilCreepStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  ReportValidationIssue(strategyNotPositive(ParValue(ppMuModified), kSoftCreepTolerance), veError,
                        strategyLines("Time dependent stiffness is zero!", "Enter proper creep index."),
                        AValidateEventFunc, SwitchOn(ppUseAlternatives) ? ppCa : ppMuModified, AContinueValidating,
                        result);
  return result;
}

// ---------------------------------------------------------------------------
// Modified Cam-Clay

void TMatSoilModifiedCamClayStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppLambdaModified, kSoftIndexLambdaModified);
  AddParameter(ppKappaModified, kSoftIndexKappaModified);
  AddParameter(ppK0Nc, kSoftIndexK0Nc);
  // The plain indices have no kernel position; they are rebuilt from the starred ones on
  // ppInitialize.
  AddParameter(ppLambda, kDerivedIndexInArray);
  AddParameter(ppKappa, kDerivedIndexInArray);
  AddParameter(ppLambdaDivKappa, kSoftIndexLambdaDivKappa);
  AddParameter(ppM, kSoftIndexM);
  AddParameter(ppPower, kSoftIndexPower);
  AddParameter(ppPref, kSoftIndexPRef);
}

void TMatSoilModifiedCamClayStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppNu, kSoftDefaultNu);
  SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
  SetParValue(ppPower, kSoftDefaultPower);
  SetParValue(ppKappaModified, kSoftDefaultKappaModified);
  SetParValue(ppLambdaModified, kSoftDefaultLambdaModified);
  // A placeholder only, since UpdateParameters derives K0nc from M.
  SetParValue(ppK0Nc, 0.0);
}

double TMatSoilModifiedCamClayStrategy::DefaultK0ForModel() { return CalcK0FromK0NcAndOCR(); }

void TMatSoilModifiedCamClayStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  const double e = ParValue(ppEinit);
  // 1. The plain indices are the inputs; the starred ones are what the kernel reads.
  if (T == ppInitialize) {
    // Only the starred values are taken as given at this point. With e_init 0.5, a lambda* of 0.1
    // gives a lambda of 0.15, and later updates divide by the same 1.5.
    SetParValue(ppLambda, (1 + e) * ParValue(ppLambdaModified));
    SetParValue(ppKappa, (1 + e) * ParValue(ppKappaModified));
  } else {
    SetParValue(ppLambdaModified, ParValue(ppLambda) / (1 + e));
    SetParValue(ppKappaModified, ParValue(ppKappa) / (1 + e));
  }
  // 2.-4.
  if (T == ppEinit) SetParValue(ppNinit, e / (1 + e));
  const double lambda = ParValue(ppLambda);
  const double kappa = ParValue(ppKappa);
  SetParValue(ppLambdaDivKappa, kappa == 0.0 ? 0.0 : lambda / kappa);
  // Uses the values of this update, so it must stay below the lines that write kappa*. Soft Soil
  // differs here by working from the earlier values.
  SetParValue(ppGRef, CriticalStateShearModulus(ParValue(ppPref), ParValue(ppNu), ParValue(ppKappaModified)));
  // 5. K0nc follows from M.
  SetParValue(ppK0Nc, CalculateK0NcFromM(kappa, lambda, ParValue(ppM), ParValue(ppNu)));
  // The direction is the reverse of Soft Soil: M is entered and K0nc is the result, so it is
  // locked against editing.
  SetParEditable(ppK0Nc, false);
  // 6.
  UpdateUndrainedBehaviour(*MatSoil(), T);
}

// Static and fed with the material, so that the Sekiguchi-Ohta model can run the same interface
// checks.
void TMatSoilModifiedCamClayStrategy::ValidateInterface(TMatSoil& AMaterial,
                                                        const TValidateEventFunc& AValidateEventFunc,
                                                        bool& AContinueValidating, bool& AResult) {
  // Zero cohesion alone is a warning that offers to change the value; it becomes an error only
  // when the friction angle is zero as well.
  const double cRef = AMaterial.GetParameterValue(ppCRef);
  const double phi = AMaterial.GetParameterValue(ppPhi);
  ReportValidationIssue(
      strategyNotPositive(cRef, kSoftInterfaceCohesionTolerance), veWarning,
      strategyLines("Interface cohesion is zero!", "Use small cohesion to improve calculation performance."),
      AValidateEventFunc, ppCRef, AContinueValidating, AResult, kNoIndexer, strategyChangeValueQuestion());
  ReportValidationIssue(strategyNotPositive(phi, kSoftZeroTolerance) && strategyNotPositive(cRef, kSoftZeroTolerance),
                        veError, strategyLines("Interface friction angle is zero!", "Enter effective friction angle."),
                        AValidateEventFunc, ppPhi, AContinueValidating, AResult);
  // Equal angles are accepted, and the tolerance keeps rounding noise from counting as larger.
  ReportValidationIssue(MatCompareValue(AMaterial.GetParameterValue(ppPsi), phi, kSoftDilatancyTolerance) > 0, veError,
                        strategyLines("Interface dilatancy angle is larger than interface friction angle!",
                                      "Enter proper dilatancy/friction angle."),
                        AValidateEventFunc, ppPsi, AContinueValidating, AResult);
}

bool TMatSoilModifiedCamClayStrategy::Validate(const TValidateEventFunc& AValidateEventFunc,
                                               bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  const double lambda = ParValue(ppLambda);
  const double kappa = ParValue(ppKappa);
  const double m = ParValue(ppM);
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  report(strategyNotPositive(lambda, kSoftZeroTolerance),
         strategyLines("Stiffness is zero!", "Enter proper compression index."), ppLambda);
  report(strategyNotPositive(kappa, kSoftZeroTolerance),
         strategyLines("Unloading stiffness is zero!", "Enter proper swelling index."), ppKappa);
  report(lambda <= kappa,
         strategyLines("Compression index is smaller than swelling index!", "Enter proper stiffness parameters."),
         ppLambda);
  report(m <= kSoftMinCriticalStateSlope || m > kSoftMaxCriticalStateSlope,
         TranslateText("Tangent of the critical state line must be between 0 and 3."), ppM);
  ValidateInterface(soil, AValidateEventFunc, AContinueValidating, result);
  ValidateUnloadingReloadingPoissonRatio(soil, AValidateEventFunc, AContinueValidating, result,
                                         kStrategyUnloadingReloadingNuLimit);
  return result;
}

// ---------------------------------------------------------------------------
// Sekiguchi-Ohta

TQvxIntrinsicPropertyDeclarationList* TMatSoilSekiguchiOhtaStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddMaterialIntrinsicPropertyDeclaration(list, ppUseAlternatives, &TIPBoolean::StaticClassType(),
                                          TQvxIntrinsicPropertyConfig{ipkAdvanced});
  return list;
}

void TMatSoilSekiguchiOhtaStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppLambdaModified, kSoftIndexLambdaModified);
  AddParameter(ppKappaModified, kSoftIndexKappaModified);
  AddParameter(ppLambdaDivKappa, kSoftIndexLambdaDivKappa);
  AddParameter(ppPower, kSoftIndexPower);
  AddParameter(ppPref, kSoftIndexPRef);
  AddParameter(ppM, kSoftIndexM);
  AddParameter(ppK0Nc, kSoftIndexK0Nc);
  AddParameter(ppCc, kDerivedIndexInArray);
  AddParameter(ppCs, kDerivedIndexInArray);
}

void TMatSoilSekiguchiOhtaStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  // M is an input here. Neither M nor K0nc is computed from the other in this model.
  SetParVisible(ppM, true);
  SetParEditable(ppM, true);
}

double TMatSoilSekiguchiOhtaStrategy::DefaultK0ForModel() { return CalcK0FromK0NcAndOCR(); }

bool TMatSoilSekiguchiOhtaStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter != ppSetToDefaultsAdvanced || !MatSoil())
    return inherited::ParametersAreDefaults(ADefaultParameter);
  // Mirrors what UpdateParameters writes for ppSetToDefaultsAdvanced. The K0nc default is a fixed
  // 0.5 and does not depend on the friction angle as in Soft Soil.
  return MatSameValue(ParValue(ppNu) - kSoftDefaultNu, 0.0, kSoftDefaultsTolerance) &&
         MatSameValue(ParValue(ppK0Nc) - kSoftSekiguchiOhtaDefaultK0Nc, 0.0, kSoftDefaultsTolerance) &&
         strategyUndrainedStandard(*MatSoil());
}

void TMatSoilSekiguchiOhtaStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // 1.
  softForceReferenceStress(*this);
  // The shear modulus takes the values of before this update (p_ref as just fixed).
  const double pRef0 = ParValue(ppPref);
  const double nu0 = ParValue(ppNu);
  const double kappa0 = ParValue(ppKappaModified);
  // 2.
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) {
    SetParValue(ppNu, kSoftDefaultNu);
    SetParValue(ppK0Nc, kSoftSekiguchiOhtaDefaultK0Nc);
    strategySetUndrainedStandard(soil);
  }
  // 3.-5.
  TMatSoilSoftSoilStrategy::UpdateAlternativeInput(*this, T);
  // A missing nu is replaced only on ppInitialize, so a zero entered later stays, whereas K0nc is
  // refilled on any update.
  if (strategyNotPositive(ParValue(ppNu), kSoftZeroTolerance) && T == ppInitialize) SetParValue(ppNu, kSoftDefaultNu);
  if (strategyNotPositive(ParValue(ppK0Nc), kSoftZeroTolerance)) SetParValue(ppK0Nc, kSoftSekiguchiOhtaDefaultK0Nc);
  // 6.-7.
  SetParValue(ppGRef, CriticalStateShearModulus(pRef0, nu0, kappa0));
  UpdateUndrainedBehaviour(soil, T);
}

bool TMatSoilSekiguchiOhtaStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  TMatSoilSoftSoilStrategy::ValidateIndices(*this, AValidateEventFunc, AContinueValidating, result);
  TMatSoilModifiedCamClayStrategy::ValidateInterface(soil, AValidateEventFunc, AContinueValidating, result);
  // A slope above 2 is only a warning here, and exactly 2 passes. Modified Cam-Clay instead makes
  // a slope above 3 an error.
  ReportValidationIssue(ParValue(ppM) > kSoftSekiguchiOhtaUsualMaxSlope, veWarning,
                        TranslateText("M is larger than 2, which is unexpected."), AValidateEventFunc, ppM,
                        AContinueValidating, result, kNoIndexer, strategyChangeValueQuestion());
  ValidateUnloadingReloadingPoissonRatio(soil, AValidateEventFunc, AContinueValidating, result,
                                         kStrategyUnloadingReloadingNuLimit);
  return result;
}

// ---------------------------------------------------------------------------
// Sekiguchi-Ohta (viscid)

void TMatSoilSekiguchiOhtaEVPStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppMuModified, kSoftIndexMuModified);
  AddParameter(ppCa, kDerivedIndexInArray);
  AddParameter(ppAlphaModified, kSoftIndexAlphaModified);
  AddParameter(ppDotV0, kSoftIndexDotV0);
}

void TMatSoilSekiguchiOhtaEVPStrategy::UpdateParameters(TMatPropKind T) {
  inherited::UpdateParameters(T);
  if (!MatSoil()) return;
  // Needs the void ratio and the input mode, and works on alpha*, which is this model's creep
  // index in place of mu*.
  TMatSoilSoftSoilStrategy::UpdateCreepIndex(*this, ppAlphaModified, T);
  // The creep checks and the Ca conversion of this model do not use mu*, so it is registered but
  // kept out of sight.
  SetParVisible(ppMuModified, false);
  SetParEditable(ppCa, SwitchOn(ppUseAlternatives));
  softForceReferenceStress(*this);
}

bool TMatSoilSekiguchiOhtaEVPStrategy::Validate(const TValidateEventFunc& AValidateEventFunc,
                                                bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  // As with the other indices, the issue points to Ca or alpha*, whichever is the input at the
  // moment.
  ReportValidationIssue(strategyNotPositive(ParValue(ppAlphaModified), kSoftCreepTolerance), veError,
                        strategyLines("Time dependent stiffness is zero!", "Enter proper creep index."),
                        AValidateEventFunc, SwitchOn(ppUseAlternatives) ? ppCa : ppAlphaModified, AContinueValidating,
                        result);
  return result;
}

}  // namespace qvx
