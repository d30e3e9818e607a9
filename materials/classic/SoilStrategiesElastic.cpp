// The linear-elastic and Mohr-Coulomb strategies and the stiffness relations
// they share: E, G, E_oed, V_s and V_p kept consistent with Poisson's ratio and
// the unit weight, and the depth increase in Young's and in shear form.
#include <cmath>

#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_strategies_elastic {

constexpr double kElasticDefaultPower = 0.5;
// Moduli this close to zero count as zero, both when initialisation decides whether G must be
// derived from E and when validation reports a missing stiffness.
constexpr double kElasticZeroTolerance = 1e-9;
constexpr double kElasticVelocityTolerance = 1e-7;
constexpr double kElasticUnitWeightTolerance = 1e-10;
constexpr double kElasticDensityTolerance = 1e-10;
constexpr double kElasticPoissonTolerance = 1e-7;
// nu at or above this with phi 0 looks undrained.
constexpr double kElasticUndrainedPoissonRatio = 0.49;
// nu up to this with phi 0 suggests undrained (B).
constexpr double kElasticUndrainedBPoissonRatio = 0.4;
// The mass density below which a set without units has no wave velocities.
constexpr double kElasticMinDensityWithoutUnits = 1e-15;
// In standard units; elasticDensityThreshold converts it before it is compared with a density in
// presentation units.
constexpr double kElasticMinDensityStandard = 0.1;
// The same default tolerance of the soil sets (MatSameValue with epsilon 0).
constexpr double kElasticDefaultTolerance = 0.0;

void elasticMakeEditable(TMatSoilStrategy& AStrategy, TMatPropKind AKind) {
  AStrategy.SetParVisible(AKind, true);
  AStrategy.SetParEditable(AKind, true);
}

// Without a unit system, or without a unit for the quantity, the standard value comes back
// unchanged, so the same formulas also serve a set that has no units.
double elasticPresentation(const TSystemOfUnits* AUnits, TQuantityType AQuantity, double AStandardValue) {
  TUnit_Abstract* unit = AUnits ? AUnits->GetUnit(AQuantity) : nullptr;
  return unit ? unit->ToPresentation(AStandardValue) : AStandardValue;
}

// Gravity in the set's elasticPresentation unit of elasticGravity (unconverted without units).
double elasticGravity(TMatSoil& ASoil) {
  // With no client registered 9.81 stands in, so a density can still be formed from the unit
  // weight.
  const TMaterialClient* client = MaterialClient();
  const double g = client ? client->GravityInSI() : 9.81;
  return elasticPresentation(ASoil.PresentationSystemOfUnits(), qtGravity, g);
}

// The mass density below which the velocities are 0, in elasticPresentation units.
double elasticDensityThreshold(TMatSoil& ASoil) {
  const TSystemOfUnits* units = ASoil.PresentationSystemOfUnits();
  if (!units) return kElasticMinDensityWithoutUnits;
  return elasticPresentation(units, qtMassDensity, kElasticMinDensityStandard) /
         elasticPresentation(units, qtLength, 1.0) * elasticPresentation(units, qtForce, 1.0);
}

// Reads G and E_oed back from the soil, so both must be set before the call. With G = 20000, E_oed
// = 60000 and a density of 2, V_s is 100 and V_p about 173.2.
void elasticUpdateWaveVelocities(TMatSoil& ASoil, double ARho) {
  if (std::fabs(ARho) >= elasticDensityThreshold(ASoil)) {
    ASoil.SetParameterValue(ppVs, std::sqrt(ASoil.GetParameterValue(ppGRef) / ARho));
    ASoil.SetParameterValue(ppVp, std::sqrt(ASoil.GetParameterValue(ppEOed) / ARho));
  } else {
    ASoil.SetParameterValue(ppVs, 0.0);
    ASoil.SetParameterValue(ppVp, 0.0);
  }
}

// The checks both models start with: zero stiffness and the Poisson check by drainage.
void elasticValidateStiffness(TMatSoil& ASoil, const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating,
                              bool& AResult) {
  // A negative modulus meets this condition too and gets the same message. The two flags travel by
  // reference through the checks, so one pair carries the outcome of the whole chain.
  ReportValidationIssue(MatCompareValue(ASoil.GetParameterValue(ppERef), 0.0, kElasticZeroTolerance) <= 0, veError,
                        TranslateText("Stiffness is zero!") + "\r\n" + TranslateText("Enter proper stiffness modulus."),
                        AValidateEventFunc, ppERef, AContinueValidating, AResult);
  TMatSoilStrategy::ValidatePoissonRatioForDrainage(ASoil, AValidateEventFunc, AContinueValidating, ppNu, AResult);
}

// The model parameters both strategies publish (none stored in the kernel array).
constexpr TMatPropKind kElasticElasticParameters[] = {ppERef, ppEOed, ppVs, ppVp, ppEIncr, ppCVRef};

}  // namespace soil_strategies_elastic

using namespace soil_strategies_elastic;
using namespace soil_strategy_support;

// ---------------------------------------------------------------------------
// Stiffness relations

void TMatSoilLinearElasticStrategy::UpdateParametersMatSoilLinearElasticAndMohrCoulomb(TMatSoil& AMaterial,
                                                                                       TMatPropKind T) {
  // T names the quantity that has just changed. It is taken as given and the other stiffness
  // values are derived from it. Both strategies call this one function, so a change here affects
  // the linear-elastic and the Mohr-Coulomb model alike.
  TMatSoil& soil = AMaterial;
  const auto v = [&](TMatPropKind AKind) { return soil.GetParameterValue(AKind); };
  const auto set = [&](TMatPropKind AKind, double AValue) { soil.SetParameterValue(AKind, AValue); };
  // Copies taken before anything is written. nu0 is needed again at the end, where it shows
  // whether the undrained update has altered Poisson's ratio.
  const double e0 = v(ppERef);
  const double nu0 = v(ppNu);
  // 1.
  if (T == ppInitialize && !MatSameValue(e0, 0.0, kElasticZeroTolerance) &&
      MatSameValue(v(ppGRef), 0.0, kElasticZeroTolerance))
    set(ppGRef, e0 / (2 * (1 + nu0)));
  // 2.
  double g0 = v(ppGRef);
  // G is read after step 1 on purpose: a set initialised with E = 30000, nu = 0.25 and no G
  // continues with the 12000 just derived, not with 0.
  const double eOed0 = v(ppEOed);
  // Gravity is in the set's own unit, to match the unit weight. A unit weight of 19.62 with
  // gravity 9.81 gives a density of 2.
  const double rho = v(ppGammaUnsat) / elasticGravity(soil);
  // 3.
  switch (T) {
    // G leads in these three cases. With nu = 0.25, G = 12000 gives E = 30000 and E_oed = 36000. A
    // new unit weight leaves G as it is and is listed here because the velocities depend on the
    // density.
    case ppInitialize:
    case ppGRef:
    case ppGammaUnsat:
      set(ppERef, 2 * g0 * (1 + nu0));
      set(ppEOed, 2 * g0 * (1 - nu0) / (1 - 2 * nu0));
      elasticUpdateWaveVelocities(soil, rho);
      break;
    // E is held and G and E_oed follow, also when it is nu that changes: with E = 30000, moving nu
    // from 0.25 to 0.2 takes G from 12000 to 12500 and E_oed from 36000 to about 33333.
    case ppERef:
    case ppNu:
      set(ppGRef, e0 / (2 * (1 + nu0)));
      set(ppEOed, e0 * (1 - nu0) / ((1 + nu0) * (1 - 2 * nu0)));
      elasticUpdateWaveVelocities(soil, rho);
      break;
    // Uses the E_oed read before the switch. With nu = 0.25, 36000 leads back to E = 30000 and G =
    // 12000, the inverse of the cases above.
    case ppEOed:
      set(ppERef, eOed0 * (1 + nu0) * (1 - 2 * nu0) / (1 - nu0));
      set(ppGRef, eOed0 * (1 - 2 * nu0) / (2 * (1 - nu0)));
      elasticUpdateWaveVelocities(soil, rho);
      break;
    // A velocity without mass density (a set read with unit weight 0) gives no stiffness.
    case ppVs:
      // A velocity of zero would wipe out the stiffness, so in that case the moduli are kept and
      // the velocities are rebuilt from them.
      if (MatCompareValue(v(ppVs), 0.0, kElasticVelocityTolerance) > 0 && rho != 0.0) {
        // V_s = 100 with a density of 2 gives G = 20000; at nu = 0.25 that makes E_oed 60000, E
        // 50000 and V_p about 173.2.
        const double g = v(ppVs) * v(ppVs) * rho;
        const double m = 2 * (1 - nu0) * g / (1 - 2 * nu0);
        set(ppGRef, g);
        set(ppEOed, m);
        set(ppVp, std::sqrt(m / rho));
        set(ppERef, 2 * g * (1 + nu0));
        // Step 7 derives E from g0. Without this assignment it would go back to the G from before
        // the velocity was entered.
        g0 = g;
      } else {
        elasticUpdateWaveVelocities(soil, rho);
      }
      break;
    case ppVp:
      // The mirror of the V_s case, starting from E_oed: V_p = 200 with a density of 2 gives E_oed
      // = 80000, and at nu = 0.25 G is about 26667 and V_s about 115.5.
      if (MatCompareValue(v(ppVp), 0.0, kElasticVelocityTolerance) > 0 && rho != 0.0) {
        const double m = v(ppVp) * v(ppVp) * rho;
        const double g = (1 - 2 * nu0) * m / (2 * (1 - nu0));
        set(ppGRef, g);
        set(ppEOed, m);
        set(ppVs, std::sqrt(g / rho));
        set(ppERef, 2 * g * (1 + nu0));
        g0 = g;
      } else {
        elasticUpdateWaveVelocities(soil, rho);
      }
      break;
    // Other kinds, ppEIncr among them, leave the moduli alone, but the steps below still run for
    // them.
    default: break;
  }
  // 4. The velocities need a mass density.
  const bool withDensity = MatCompareValue(v(ppGammaUnsat), 0.0, kElasticUnitWeightTolerance) > 0;
  for (TMatPropKind kind : {ppVs, ppVp})
    if (TMatParameter* parameter = soil.GetParameter(kind)) {
      // The velocities stay visible without a unit weight but are locked, because an entered
      // velocity could not be turned into a stiffness.
      parameter->SetVisible(true);
      parameter->SetEditable(withDensity);
    }
  // 5. The shear form of the depth increase is the stored one.
  if (T == ppEIncr) set(ppGIncr, v(ppEIncr) / (2 * nu0 + 2));
  else set(ppEIncr, v(ppGIncr) * (2 * nu0 + 2));
  // 6.
  if (TMatSoilStrategy* strategy = soil.Strategy()) strategy->UpdateUndrainedBehaviour(soil, T);
  // 7. The undrained update changed nu (undrained (C)): E and E_oed follow it, G stays.
  const double nu1 = v(ppNu);
  // The usual way out: as long as nu is unchanged, the values of step 3 still agree with each
  // other and must not be rewritten.
  if (MatSameValue(nu1, nu0, kElasticDefaultTolerance)) return;
  set(ppERef, 2 * g0 * (1 + nu1));
  set(ppEOed, e0 * (1 - nu1) / ((1 + nu1) * (1 - 2 * nu1)));
  // V_s is left out because it depends on G and the density, which this step does not touch. V_p
  // follows the new E_oed, unless the density is zero and the division impossible.
  if (!MatSameValue(rho, 0.0, kElasticDensityTolerance)) set(ppVp, std::sqrt(v(ppEOed) / rho));
}

// The comparisons with 0.0 are exact, which fits the reset in UpdateParameters, as it stores
// exactly 0.0. Mohr-Coulomb calls this too and adds its own conditions.
bool TMatSoilLinearElasticStrategy::AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb(
    TMatSoil& AMaterial) {
  return AMaterial.GetParameterValue(ppEIncr) == 0.0 && AMaterial.GetParameterValue(ppVerticalRef) == 0.0 &&
         strategyUndrainedStandard(AMaterial);
}

// ---------------------------------------------------------------------------
// Linear elastic

TQvxIntrinsicPropertyDeclarationList* TMatSoilLinearElasticStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  return inherited::CreateIntrinsicPropertyDeclarations(Self);
}

void TMatSoilLinearElasticStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (TMatPropKind kind : kElasticElasticParameters) AddParameter(kind, kDerivedIndexInArray);
}

void TMatSoilLinearElasticStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppPower, kElasticDefaultPower);
  for (TMatPropKind kind : {ppNu, ppGRef, ppVerticalRef}) elasticMakeEditable(*this, kind);
}

// This model has no friction angle, so Jaky's relation, 1 - sin(phi), is taken at 0, where the
// formula gives 1.
double TMatSoilLinearElasticStrategy::DefaultK0ForModel() { return CalcJakyK0(0.0); }

// Only a non-porous set is redirected, and only when nu reaches 0.49 within the tolerance; other
// inherited recommendations pass through.
TDrainageSetting TMatSoilLinearElasticStrategy::GetRecommendedDrainageSetting() {
  const TDrainageSetting current = inherited::GetRecommendedDrainageSetting();
  if (current == dsNonPorous &&
      MatCompareValue(ParValue(ppNu), kElasticUndrainedPoissonRatio, kElasticPoissonTolerance) >= 0)
    return dsUndrainedC;
  return current;
}

bool TMatSoilLinearElasticStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter == ppSetToDefaultsAdvanced && MatSoil())
    return AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb(*MatSoil());
  return inherited::ParametersAreDefaults(ADefaultParameter);
}

// The relations are updated first, then the advanced values are reset if T asks for it and a reset
// was also requested. The reset values must match those tested by
// AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb, so change the two together.
void TMatSoilLinearElasticStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  UpdateParametersMatSoilLinearElasticAndMohrCoulomb(*MatSoil(), T);
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) {
    SetParValue(ppEIncr, 0.0);
    SetParValue(ppVerticalRef, 0.0);
    strategySetUndrainedStandard(*MatSoil());
  }
}

bool TMatSoilLinearElasticStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (MatSoil()) elasticValidateStiffness(*MatSoil(), AValidateEventFunc, AContinueValidating, result);
  return result;
}

// ---------------------------------------------------------------------------
// Mohr-Coulomb

TQvxIntrinsicPropertyDeclarationList* TMatSoilMohrCoulombStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // Mohr-Coulomb adds the tension cut-off switch to the inherited declarations;
  // InitializeStrategyProps turns it on and UpdateParameters and ParametersAreDefaults rely on it.
  AddMaterialIntrinsicPropertyDeclaration(list, ppTensionCutOff, &TIPBoolean::StaticClassType(),
                                          TQvxIntrinsicPropertyConfig{ipkAdvanced});
  return list;
}

void TMatSoilMohrCoulombStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (TMatPropKind kind : kElasticElasticParameters) AddParameter(kind, kDerivedIndexInArray);
}

void TMatSoilMohrCoulombStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppPower, kElasticDefaultPower);
  for (TMatPropKind kind : {ppNu, ppGRef, ppCRef, ppPhi, ppPsi, ppVerticalRef, ppCIncr})
    elasticMakeEditable(*this, kind);
  SetSwitchOn(ppTensionCutOff, true);
}

// Unlike the linear-elastic model, this one has a friction angle for Jaky's relation to use.
double TMatSoilMohrCoulombStrategy::DefaultK0ForModel() { return CalcJakyK0FromPhi(); }

// Both redirections need a friction angle of zero, and their ranges of nu do not meet. A drained
// set with phi = 0 becomes undrained (B) at nu = 0.3 and undrained (C) at nu = 0.495, but keeps
// its setting at nu = 0.45.
TDrainageSetting TMatSoilMohrCoulombStrategy::GetRecommendedDrainageSetting() {
  const TDrainageSetting current = inherited::GetRecommendedDrainageSetting();
  const double nu = ParValue(ppNu);
  const bool noFriction = MatCompareValue(ParValue(ppPhi), 0.0, kElasticPoissonTolerance) <= 0;
  if ((current == dsDrained || current == dsUndrainedA) &&
      MatCompareValue(nu, kElasticUndrainedBPoissonRatio, kElasticPoissonTolerance) <= 0 && noFriction)
    return dsUndrainedB;
  if ((current == dsDrained || current == dsNonPorous) &&
      MatCompareValue(nu, kElasticUndrainedPoissonRatio, kElasticPoissonTolerance) >= 0 && noFriction)
    return dsUndrainedC;
  return current;
}

// Switching the tension cut-off off is enough to make the advanced set count as changed, even if
// every number is still 0.
bool TMatSoilMohrCoulombStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter == ppSetToDefaultsAdvanced && MatSoil())
    return TMatSoilLinearElasticStrategy::AdvancedParametersAreDefaultsMatSoilLinearElasticAndMohrCoulomb(*MatSoil()) &&
           ParValue(ppCIncr) == 0.0 && ParValue(ppVerticalRef) == 0.0 && SwitchOn(ppTensionCutOff) &&
           ParValue(ppTension) == 0.0;
  return inherited::ParametersAreDefaults(ADefaultParameter);
}

void TMatSoilMohrCoulombStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoilLinearElasticStrategy::UpdateParametersMatSoilLinearElasticAndMohrCoulomb(*MatSoil(), T);
  // Keep these values in step with the ones ParametersAreDefaults compares; otherwise a set that
  // has just been reset would not be recognised as default.
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) {
    SetParValue(ppEIncr, 0.0);
    SetParValue(ppVerticalRef, 0.0);
    strategySetUndrainedStandard(*MatSoil());
    SetParValue(ppCIncr, 0.0);
    SetSwitchOn(ppTensionCutOff, true);
    SetParValue(ppTension, 0.0);
  }
  // Runs last and for any T, so that it sees the switch and the tension as the reset above leaves
  // them.
  UpdateTensionCutOff(T);
}

bool TMatSoilMohrCoulombStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  elasticValidateStiffness(soil, AValidateEventFunc, AContinueValidating, result);
  ValidateDilatancy(soil, AValidateEventFunc, AContinueValidating, result);
  // The high-nu warning is limited to soils with friction. With phi = 0 the same nu is what
  // GetRecommendedDrainageSetting takes as a sign of undrained (C). So phi = 30 with nu = 0.495
  // gives a warning, phi = 0 does not.
  if (MatCompareValue(ParValue(ppPhi), 0.0, kElasticPoissonTolerance) > 0)
    ReportValidationIssue(
        MatCompareValue(ParValue(ppNu), kElasticUndrainedPoissonRatio, kElasticPoissonTolerance) >= 0, veWarning,
        TranslateText("The specified Poisson's ratio is high and seems to be undrained.") + " " +
            Format(TranslateText("A value < %s is recommended."), {FormatMaterialValue(kElasticUndrainedPoissonRatio)}),
        AValidateEventFunc, ppNu, AContinueValidating, result, kNoIndexer,
        TranslateText("Do you want to change this value?"));
  return result;
}

}  // namespace qvx
