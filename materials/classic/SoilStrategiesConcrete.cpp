// The concrete strategy (shotcrete-like concrete with optional time-dependent
// strength, shrinkage and creep) and the UBC3D-RUZ strategy (liquefiable sand,
// whose undrained values follow from its own stiffness numbers).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Translate.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_strategies_concrete {

// Kernel-array positions of the concrete parameters, in declaration order.
constexpr struct {
  TMatPropKind Kind;
  // Handed to AddParameter as the array position. The positions run from 30 to 54 without a gap
  // and none occurs twice, so a new entry must not reuse one.
  std::int32_t Index;
} kConcreteParameters[] = {
    {ppE28, 30},     {ppFc28, 31},   {ppFcOn, 32},        {ppFcFn, 33},    {ppFcUn, 34},
    {ppGc28, 35},    {ppPhimax, 36}, {ppConcretePsi, 37}, {ppGammaFc, 38}, {ppFt28, 39},
    {ppFtun, 40},    {ppGt28, 41},   {ppGammaFt, 42},     {ppThyd, 43},    {ppE1E28, 44},
    {ppFc1Fc28, 45}, {ppEpsCp1, 46}, {ppEpsCp2, 47},      {ppEpsCp3, 48},  {ppConcreteA, 49},
    {ppEpsCpp, 50},  {ppEpsShr, 51}, {ppT50Shr, 52},      {ppPhiCr, 53},   {ppT50Cr, 54},
};
// Class J1 to J3 are stored in place of f_c,1/f_c,28 as -1 to -3.
constexpr double kConcreteClassJCode[] = {0.0, -1.0, -2.0, -3.0};
// Tolerance of the check that rejects a stiffness ppE28 of zero.
constexpr double kConcreteZeroTolerance = 1e-10;
// The hydration time must be at least this many days.
constexpr double kConcreteMinHydrationDays = 1.1;

// Kernel-array positions of the UBC3D-RUZ parameters, in declaration order.
constexpr struct {
  TMatPropKind Kind;
  // The positions run from 30 to 44 without a gap, one per parameter. The concrete table starts at
  // 30 as well, so a position has a meaning only together with its soil model.
  std::int32_t Index;
} kUBCParameters[] = {
    {ppN160, 30}, {ppKBeModified, 31}, {ppKGeModified, 32}, {ppKGpModified, 33}, {ppMe, 34},
    {ppNe, 35},   {ppUBCNp, 36},       {ppPhiCv, 37},       {ppPhip, 38},        {ppC, 39},
    {ppSigt, 40}, {ppFDens, 41},       {ppFEPost, 42},      {ppPref, 43},        {ppRf, 44},
};
// This value and the other defaults below are both written by setToDefaults and compared by
// ParametersAreDefaults, so a change here keeps the two in step.
constexpr double kUBCDefaultFDens = 1.0;
constexpr double kUBCDefaultFEPost = 1.0;
constexpr double kUBCDefaultRf = 0.9;
constexpr double kUBCDefaultsTolerance = 1e-10;
constexpr double kUBCZeroTolerance = 1e-10;
// Kept below 0.5 on purpose: the divisor 1 - 2 nu_u is then 0.01. At 0.5 it would be 0 and
// ubcRatio would turn the pore water stiffness into 0.
constexpr double kUBCUndrainedPoissonRatio = 0.495;
constexpr double kUBCMaxSkemptonB = 0.995;
// The constant-Kw behaviour limits nu' to this.
constexpr double kUBCMaxEffectivePoissonRatio = 0.35;
// In standard units, whatever unit the user sees, which is why it is written with
// SetValueInStandardUnits.
constexpr double kUBCDefaultKwStandard = 5e8;
// An integer, because the validation message prints it with %d.
constexpr int kUBCMinN160 = 5;
constexpr double kUBCDegreesToRadians = std::numbers::pi / 180.0;

// A/B, or 0 when B is 0 within the tolerance.
double ubcRatio(double ANumerator, double ADivisor) {
  // Returning 0 keeps a zero divisor from spreading infinities into the set. A non-finite operand
  // still gets through, so callers test their results with std::isfinite before storing them.
  return MatSameValue(ADivisor, 0.0, kUBCZeroTolerance) ? 0.0 : ANumerator / ADivisor;
}

}  // namespace soil_strategies_concrete

using namespace soil_strategies_concrete;
using namespace soil_strategy_support;

// ---------------------------------------------------------------------------
// Concrete

TQvxIntrinsicPropertyDeclarationList* TMatSoilConcreteStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The inherited declarations come first and the concrete ones are appended to the same list,
  // which is then handed back.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsTimeDependentBehaviour, &TIPBoolean::StaticClassType(), advanced);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppStrengthFunction,
                                                     &TIPEnumerationTyped<TStrengthFunction>::StaticClassType(),
                                                     EnumerationCaptions<TStrengthFunction>(), {}, advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsShrinkageBehaviour, &TIPBoolean::StaticClassType(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppIsCreepBehaviour, &TIPBoolean::StaticClassType(), advanced);
  return list;
}

bool TMatSoilConcreteStrategy::IsK0DependencyParameter(const TMatSoilStrategyClass& Self, TMatPropKind AKind) {
  // ppPhi is refused before the base class is asked, since K0 of this model comes from ppPhimax
  // (see DefaultK0ForModel) and a change of ppPhi must not count as a reason to renew it.
  if (AKind == ppPhi) return false;
  return AKind == ppPhimax || inherited::IsK0DependencyParameter(Self, AKind);
}

void TMatSoilConcreteStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (const auto& parameter : kConcreteParameters) AddParameter(parameter.Kind, parameter.Index);
}

TStrengthFunction TMatSoilConcreteStrategy::StrengthFunction() const {
  // The cast only lets this const getter use the property lookup; nothing is changed through it.
  auto* self = const_cast<TMatSoilConcreteStrategy*>(this);
  const auto* property =
      dynamic_cast<TIPEnumerationTyped<TStrengthFunction>*>(self->OwnPropertyOfKind(ppStrengthFunction));
  // Without the property the answer is tsfCEBFIP, the same function a new set starts with.
  return property ? property->GetValue() : tsfCEBFIP;
}

void TMatSoilConcreteStrategy::SetStrengthFunction(TStrengthFunction AValue) {
  // A set that has no such property ignores the call silently.
  if (auto* property = dynamic_cast<TIPEnumerationTyped<TStrengthFunction>*>(OwnPropertyOfKind(ppStrengthFunction)))
    property->SetValue(AValue);
}

void TMatSoilConcreteStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetStrengthFunction(tsfCEBFIP);
  SetIsTimeDependentBehaviour(false);
  SetIsShrinkageBehaviour(false);
  SetIsCreepBehaviour(false);
  // A ratio of 1.0 means no strength or stiffness gain with time. UpdateParameters reads any other
  // value as time-dependent behaviour when it runs with ppInitialize, so these two must agree with
  // the switch set to false above.
  SetParValue(ppE1E28, 1.0);
  SetParValue(ppFc1Fc28, 1.0);
}

// Jaky's relation is 1 - sin(phi), so a maximum friction angle of 30 degrees stands for a K0 of
// 0.5.
double TMatSoilConcreteStrategy::DefaultK0ForModel() { return CalcJakyK0(ParValue(ppPhimax)); }

void TMatSoilConcreteStrategy::PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) {
  // Only this ratio carries a second meaning; other parameters are loaded as they are.
  if (AMatPropKind != ppFc1Fc28) return;
  // Starting from tsfCEBFIP means that an ordinary ratio such as 0.4 also resets the function,
  // while -2 selects tsfClassJ2. The enumerators serve as indexes into kConcreteClassJCode, so
  // their order must match that table.
  TStrengthFunction function = tsfCEBFIP;
  for (TStrengthFunction candidate : {tsfClassJ1, tsfClassJ2, tsfClassJ3})
    if (MatSameValue(AValue, kConcreteClassJCode[static_cast<int>(candidate)])) function = candidate;
  SetStrengthFunction(function);
}

void TMatSoilConcreteStrategy::SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits*) {
  // Just one array element is touched here. It is overwritten with the class code when a Class J
  // function is chosen, the counterpart of PreprocessLoadValue.
  const TMatParameter* parameter = MatSoil() ? MatSoil()->GetParameter(ppFc1Fc28) : nullptr;
  if (!parameter) return;
  const std::int64_t index = parameter->IndexInArray();
  // The span does not check its index itself, so the position is verified before the write.
  CheckIndex(index, AWriteArr.size());
  const TStrengthFunction function = StrengthFunction();
  // With tsfCEBFIP the ratio goes out as presented to the user; with tsfClassJ3, for example, -3
  // goes out and the ratio is not written.
  AWriteArr[static_cast<std::size_t>(index)] = function == tsfCEBFIP ? parameter->Value()->GetPresentationValue()
                                                                     : kConcreteClassJCode[static_cast<int>(function)];
}

// T names the parameter whose change caused the update, or ppInitialize for a set just read.
// Values are reset only when their own switch is the trigger, so unrelated edits leave them alone.
void TMatSoilConcreteStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  const auto show = [&](TMatPropKind AKind, bool AShown, bool AEditable) {
    SetParVisible(AKind, AShown);
    SetParEditable(AKind, AEditable);
  };
  // 1. What a read set's values imply.
  if (T == ppInitialize) {
    // Derived only at initialization. Doing it on every update would undo a switch the user has
    // just turned on, because both ratios are still 1.0 at that moment. One deviating value is
    // enough: a stiffness ratio of 0.6 turns the behaviour on.
    SetIsTimeDependentBehaviour(ParValue(ppE1E28) != 1.0 || ParValue(ppFc1Fc28) != 1.0 ||
                                StrengthFunction() != tsfCEBFIP);
    // Shrinkage, and creep below, count as active when either of their two values differs from 0.
    SetIsShrinkageBehaviour(ParValue(ppEpsShr) != 0.0 || ParValue(ppT50Shr) != 0.0);
    SetIsCreepBehaviour(ParValue(ppPhiCr) != 0.0 || ParValue(ppT50Cr) != 0.0);
  }
  // The switches are read after step 1, so that what was derived there already governs visibility
  // and editability in this same pass.
  const bool td = IsTimeDependentBehaviour();
  const bool sh = IsShrinkageBehaviour();
  const bool cr = IsCreepBehaviour();
  // 2.-3.
  show(ppThyd, td, td);
  // The stiffness ratio stays in view at its fixed value when time dependence is off, but can be
  // edited only when it is on.
  show(ppE1E28, true, td);
  // The strength function is a property of the strategy rather than a soil parameter, so it is
  // published and locked directly instead of through show.
  if (auto* function = OwnPropertyOfKind(ppStrengthFunction)) {
    function->SetIsPublished(td);
    function->SetReadOnly(!td);
  }
  // The ratio is hidden only for a time-dependent Class J function, where the class code takes its
  // place in the kernel array. Without time dependence it is shown but locked.
  const bool ratioShown = !(td && StrengthFunction() != tsfCEBFIP);
  show(ppFc1Fc28, ratioShown, td && ratioShown);
  // 4.
  if (T == ppIsTimeDependentBehaviour && !td) {
    // Back to 1.0, the value step 1 takes as no time dependence.
    SetParValue(ppE1E28, 1.0);
    SetParValue(ppFc1Fc28, 1.0);
  }
  // 5.
  for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) show(kind, td, td);
  // Exactly one input form is open: the three peak strains with time dependence, the single
  // ppEpsCpp without it. Step 8 copies the single value to all three, so they hold usable numbers
  // in both forms.
  show(ppEpsCpp, !td, !td);
  // 6.-7.
  for (TMatPropKind kind : {ppEpsShr, ppT50Shr}) show(kind, true, sh);
  // Zeroing both values when the switch goes off keeps them in line with step 1, which would
  // otherwise turn shrinkage on again at the next initialization. Creep is treated alike below.
  if (T == ppIsShrinkageBehaviour && !sh)
    for (TMatPropKind kind : {ppEpsShr, ppT50Shr}) SetParValue(kind, 0.0);
  for (TMatPropKind kind : {ppPhiCr, ppT50Cr}) show(kind, true, cr);
  if (T == ppIsCreepBehaviour && !cr)
    for (TMatPropKind kind : {ppPhiCr, ppT50Cr}) SetParValue(kind, 0.0);
  // 8.
  if (T == ppEpsCpp)
    for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) SetParValue(kind, ParValue(ppEpsCpp));
  // 9.
  UpdateUndrainedBehaviour(soil, T);
}

bool TMatSoilConcreteStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  // The inherited checks run first; the checks below add their findings to the same result through
  // the report helper.
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  // ACondition describes the faulty state, not the wanted one: true means there is something to
  // report.
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  const auto description = [&](TMatPropKind AKind) {
    const TMatParameter* parameter = soil.GetParameter(AKind);
    return parameter ? parameter->GetExtendedDescription() : std::string();
  };
  // A missing parameter counts as hidden. The checks that use this skip values the user cannot
  // see, such as the hydration time without time dependence.
  const auto visible = [&](TMatPropKind AKind) {
    TMatParameter* parameter = soil.GetParameter(AKind);
    return parameter && parameter->GetVisible();
  };
  // 1.
  report(strategyNotPositive(ParValue(ppE28), kConcreteZeroTolerance),
         strategyLines("Stiffness is zero!", "Enter proper stiffness modulus."), ppE28);
  // 2.
  report(visible(ppFcFn) && ParValue(ppFcFn) < ParValue(ppFcUn),
         Format(TranslateText("Use %s >= %s!"), {description(ppFcFn), description(ppFcUn)}), ppFcFn);
  // 3. 1.1 days in the unit in which the hydration time is shown.
  if (visible(ppThyd)) {
    // Used when the set has no presentation units; being static, it is built once.
    static const TUnitConversionDictionary standardDictionary;
    const TSystemOfUnits* units = soil.PresentationSystemOfUnits();
    const TUnitConversionDictionary& dictionary = units ? units->UnitConversionDictionary() : standardDictionary;
    // The limit is first expressed in standard units and then converted to the shown unit, so
    // comparison and message use the user's unit. With hours shown the limit reads 26.4.
    const double minimumStandard = kConcreteMinHydrationDays * dictionary.GetFactor("day");
    const TMatParameter* hydration = soil.GetParameter(ppThyd);
    const TUnit_Abstract* unit = hydration ? hydration->GetPresentationUnit() : nullptr;
    const double minimum = unit ? unit->ToPresentation(minimumStandard) : minimumStandard;
    // Compared within rounding: 1.1 days entered in days or hours passes.
    report(MatCompareValue(minimum, ParValue(ppThyd)) > 0,
           Format(TranslateText("Use %s >= %f!"), {description(ppThyd), minimum}), ppThyd);
  }
  // 4. The plastic peak strains are negative: the later ones are the larger in size.
  if (IsTimeDependentBehaviour()) {
    // The values are compared with their sign: -0.03, -0.001, -0.0007 passes. Equal values pass
    // too, which is what copying ppEpsCpp to all three yields.
    report(ParValue(ppEpsCp1) > ParValue(ppEpsCp2),
           Format(TranslateText("Use %s <= %s!"), {description(ppEpsCp1), description(ppEpsCp2)}), ppEpsCp1);
    report(ParValue(ppEpsCp2) > ParValue(ppEpsCp3),
           Format(TranslateText("Use %s <= %s!"), {description(ppEpsCp2), description(ppEpsCp3)}), ppEpsCp2);
  }
  return result;
}

// ---------------------------------------------------------------------------
// UBC3D-RUZ

void TMatSoilUBC3DPLMStrategy::CreateParameters() {
  inherited::CreateParameters();
  for (const auto& parameter : kUBCParameters) AddParameter(parameter.Kind, parameter.Index);
}

void TMatSoilUBC3DPLMStrategy::setToDefaults() {
  SetParValue(ppFDens, kUBCDefaultFDens);
  SetParValue(ppFEPost, kUBCDefaultFEPost);
  // Set in standard units so that the reference pressure is the same whichever unit system is
  // shown; ParametersAreDefaults reads it back the same way.
  SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
  SetParValue(ppRf, kUBCDefaultRf);
  if (MatSoil()) strategySetUndrainedStandard(*MatSoil());
}

void TMatSoilUBC3DPLMStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  setToDefaults();
}

// The peak friction angle decides K0 here, matching IsK0DependencyParameter, which names ppPhip
// alone.
double TMatSoilUBC3DPLMStrategy::DefaultK0ForModel() { return CalcJakyK0(ParValue(ppPhip)); }

bool TMatSoilUBC3DPLMStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  // Only the question about the advanced defaults is answered here, and only with a soil set
  // present; everything else goes to the base class.
  if (ADefaultParameter != ppSetToDefaultsAdvanced || !MatSoil())
    return inherited::ParametersAreDefaults(ADefaultParameter);
  return MatSameValue(ParValue(ppFDens), kUBCDefaultFDens, kUBCDefaultsTolerance) &&
         MatSameValue(ParValue(ppFEPost), kUBCDefaultFEPost, kUBCDefaultsTolerance) &&
         MatSameValue(ParValueSI(ppPref), kStrategyDefaultPRefStandard, kUBCDefaultsTolerance) &&
         MatSameValue(ParValue(ppRf), kUBCDefaultRf, kUBCDefaultsTolerance) && strategyUndrainedStandard(*MatSoil());
}

double TMatSoilUBC3DPLMStrategy::EffectivePoissonRatio() const {
  const double pRef = ParValue(ppPref);
  // The stiffness numbers are dimensionless and become moduli through the reference pressure,
  // which cancels out of the ratio unless it is 0. Numbers of 1000 for bulk and 600 for shear give
  // (3000 - 1200) / (2 x 3600) = 0.25.
  const double k = ParValue(ppKBeModified) * pRef;
  const double g = ParValue(ppKGeModified) * pRef;
  return ubcRatio(3 * k - 2 * g, 2 * (3 * k + g));
}

void TMatSoilUBC3DPLMStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  // The reset must precede the undrained update, which depends on the reference pressure and the
  // undrained behaviour that setToDefaults writes.
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) setToDefaults();
  UpdateUndrainedBehaviour(*MatSoil(), T);
}

void TMatSoilUBC3DPLMStrategy::UpdateUndrainedStandard(TMatSoil& AMaterial, TMatPropKind) {
  // Undrained Poisson's ratio is fixed here and the rest follows from it. With nu' = 0.25 the
  // water stiffness is 3 x 0.245 / (0.01 x 1.25) = 58.8 times the bulk modulus, and B = 1 / (1 /
  // 58.8 + 1) = 0.983.
  const double k = ParValue(ppKBeModified) * ParValue(ppPref);
  const double nu = EffectivePoissonRatio();
  // nu' = -1 (no bulk stiffness) leaves no undrained stiffness either.
  const double kwRefN =
      ubcRatio(3 * k * (kUBCUndrainedPoissonRatio - nu), (1 - 2 * kUBCUndrainedPoissonRatio) * (1 + nu));
  double b = 0.0;
  if (!MatSameValue(kwRefN, 0.0, kUBCZeroTolerance)) b = 1 / (ubcRatio(k, kwRefN) + 1);
  // Needed before the clamp below, since std::clamp hands a NaN through unchanged.
  if (!std::isfinite(b)) b = 0.0;
  AMaterial.SetParameterValue(ppNuU, kUBCUndrainedPoissonRatio);
  if (std::isfinite(kwRefN)) AMaterial.SetParameterValue(ppKwRefN, kwRefN);
  // A negative nu' can push B past the limit: -0.5 would give about 0.998 and is stored as 0.995.
  AMaterial.SetParameterValue(ppSkemptonB, std::clamp(b, 0.0, kUBCMaxSkemptonB));
  // Kw is no input in this behaviour. The zero also tells UpdateUndrainedManualConstantKw that it
  // has to fill in its default.
  AMaterial.SetParameterValue(ppKw, 0.0);
  AMaterial.SetParameterValue(ppBiotAlpha, 1.0);
}

void TMatSoilUBC3DPLMStrategy::UpdateUndrainedManualStiffnessDependentKw(TMatSoil& AMaterial, TMatPropKind T) {
  const double k = ParValue(ppKBeModified) * ParValue(ppPref);
  const double nu = EffectivePoissonRatio();
  // Skempton's B is the input here, and nu_u and the water stiffness are computed from it.
  const double b0 = AMaterial.GetParameterValue(ppSkemptonB);
  double nuU = AMaterial.GetParameterValue(ppNuU);
  double b = b0;
  // A set read with nu_u but no B gets B from nu_u. For nu' = 0.25 and nu_u = 0.45 that is 0.6 /
  // (1.45 x 0.5) = 0.828, and the formula below leads back to 0.45.
  if (T == ppInitialize && MatSameValue(b0, 0.0) && nuU != 0.0 && nu != 0.0)
    b = 3 * (nuU - nu) / ((1 + nuU) * (1 - 2 * nu));
  // B = 1 would give nu_u = 0.5 for every nu' and so a zero divisor in the water stiffness; the
  // limit of 0.995 keeps nu_u below that.
  if (b0 > kUBCMaxSkemptonB) b = kUBCMaxSkemptonB;
  else if (b0 < 0.0) b = 0.0;
  const double t = b * (1 - 2 * nu);
  nuU = ubcRatio(3 * nu + t, 3 - t);
  const double kwRefN = ubcRatio(3 * k * (nuU - nu), (1 - 2 * nuU) * (1 + nu));
  // Results that are not finite are dropped, leaving the previous value in the set.
  if (std::isfinite(b)) AMaterial.SetParameterValue(ppSkemptonB, b);
  if (std::isfinite(nuU)) AMaterial.SetParameterValue(ppNuU, nuU);
  if (std::isfinite(kwRefN)) AMaterial.SetParameterValue(ppKwRefN, kwRefN);
  AMaterial.SetParameterValue(ppKw, 0.0);
  AMaterial.SetParameterValue(ppBiotAlpha, 1.0);
}

void TMatSoilUBC3DPLMStrategy::UpdateUndrainedManualConstantKw(TMatSoil& AMaterial, TMatPropKind T) {
  // A Kw of 0 counts as not yet entered and gets the default, except when Kw itself was just
  // edited: the user's own zero is kept.
  if (T != ppKw && MatSameValue(AMaterial.GetParameterValue(ppKw), 0.0, kUBCZeroTolerance))
    if (TMatParameter* kw = AMaterial.GetParameter(ppKw)) kw->Value()->SetValueInStandardUnits(kUBCDefaultKwStandard);
  const double k = ParValue(ppKBeModified) * ParValue(ppPref);
  const double kw = AMaterial.GetParameterValue(ppKw);
  const double alpha = AMaterial.GetParameterValue(ppBiotAlpha);
  const double e = AMaterial.GetParameterValue(ppEinit);
  // Porosity from the initial void ratio: e = 0.5 gives n = 1/3.
  const double n = e / (1 + e);
  // Without pores there is no water stiffness. The 0 carries on to w and B, and nu_u then equals
  // the effective ratio, since t becomes 0.
  const double kwRefN = strategyPositive(n, kUBCZeroTolerance) ? kw / n : 0.0;
  // The denominator of B = alpha / (alpha + n (K'/Kw + alpha - 1)). With alpha = 1 the last two
  // terms cancel: n = 1/3 and Kw = 10 K' give w = 1.033 and B = 0.968.
  const double w = MatSameValue(kwRefN, 0.0, kUBCZeroTolerance) ? 0.0 : alpha + ubcRatio(k, kwRefN) + n * alpha - n;
  const double b = ubcRatio(alpha, w);
  const double nu = std::min(EffectivePoissonRatio(), kUBCMaxEffectivePoissonRatio);
  const double t = alpha * b * (1 - 2 * nu);
  const double nuU = ubcRatio(3 * nu + t, 3 - t);
  // Kw and Biot's alpha are inputs in this behaviour, so unlike the other two it does not
  // overwrite alpha and stores only the three derived values.
  if (std::isfinite(b)) AMaterial.SetParameterValue(ppSkemptonB, b);
  if (std::isfinite(kwRefN)) AMaterial.SetParameterValue(ppKwRefN, kwRefN);
  if (std::isfinite(nuU)) AMaterial.SetParameterValue(ppNuU, nuU);
}

bool TMatSoilUBC3DPLMStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  // Each of the three stiffness numbers is checked separately, so that a finding points at the
  // parameter concerned.
  for (TMatPropKind kind : {ppKBeModified, ppKGeModified, ppKGpModified})
    report(strategyNotPositive(ParValue(kind), kUBCZeroTolerance),
           TranslateText("Stiffness is zero!\r\nEnter proper stiffness parameters."), kind);
  report(strategyNotPositive(ParValue(ppPhiCv), kUBCZeroTolerance),
         TranslateText("Friction angle is zero!\r\nEnter proper friction angle."), ppPhiCv);
  // A value of exactly 5 passes.
  report(ParValue(ppN160) < kUBCMinN160, Format(TranslateText("Use (N1)60 >= %d!"), {kUBCMinN160}), ppN160);
  const double phiP = ParValue(ppPhip);
  // Equal peak and constant-volume angles are accepted.
  report(phiP < ParValue(ppPhiCv), TranslateText("Use \u03c6p >= \u03c6cv!"), ppPhip);
  // The limit is the tip of the Mohr-Coulomb cone: c = 10 and 30 degrees allow a tensile strength
  // of up to 17.3. The angle is stored in degrees, while std::tan expects radians.
  report(ParValue(ppSigt) > ParValue(ppC) / std::tan(phiP * kUBCDegreesToRadians),
         TranslateText("Use \u03c3t <= c x cot(\u03c6p)!"), ppSigt);
  return result;
}

}  // namespace qvx
