// The Hardening Soil strategies and the registration of the strategy family.
#include "materials/classic/SoilStrategies.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "core/Translate.h"
#include "materials/classic/HSModelCheck.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_strategies {

// Kernel-array positions of the Hardening Soil parameters (the legacy material file keeps them there).
constexpr std::int32_t kHSIndexM = 30;
// Each position is fixed by the file format, so changing one moves a value other readers expect
// elsewhere. InitializeStrategyProps applies kHSIndexDInter; CreateParameters applies the rest of
// this block.
constexpr std::int32_t kHSIndexKFac = 31;
constexpr std::int32_t kHSIndexDInter = 32;
constexpr std::int32_t kHSIndexPower = 33;
constexpr std::int32_t kHSIndexPRef = 34;
constexpr std::int32_t kHSIndexGi0Ref = 35;
constexpr std::int32_t kHSIndexRf = 36;
constexpr std::int32_t kHSIndexEOedRef = 37;
constexpr std::int32_t kHSIndexK0Nc = 38;
constexpr std::int32_t kHSIndexE50Ref = 39;
constexpr std::int32_t kHSSIndexG0Ref = 48;
constexpr std::int32_t kHSSIndexGamma07 = 49;

constexpr double kHSDefaultPower = 0.5;
constexpr double kHSDefaultNu = 0.2;
constexpr double kHSDefaultRf = 0.9;
// Cc and Cs of a set whose stiffness gives none.
constexpr double kHSNoCompressionIndex = 1e10;
// Cc = 2.3 (1 + e) pref / Eoed; E50 = 1.25 Eoed for the alternative input.
constexpr double kHSLn10 = 2.3;
constexpr double kHSE50PerEOed = 1.25;
constexpr double kHSEurPerE50 = 3.0;

// The tolerances differ by use: stiffnesses compare at 1e-10, while the drainage choice and the
// validation's model check ask for a friction angle above 1e-7.
constexpr double kHSDefaultsTolerance = 1e-8;
constexpr double kHSStiffnessTolerance = 1e-10;
constexpr double kHSPhiTolerance = 1e-9;
constexpr double kHSPhiDrainageTolerance = 1e-7;
constexpr double kHSValidationTolerance = 1e-9;
constexpr double kHSDilatancyTolerance = 1e-10;

// The dilatancy cut-off stays off for a set whose limits say "none".
constexpr double kHSEMinWithoutCutOff = 0.01;
constexpr double kHSEMaxWithoutCutOff = 999.0;
constexpr double kHSEMaxMargin = 0.01;

// Stiffness limits of the validation.
constexpr double kHSEurMinFactor = 1.999;
// The factors are slightly wider than the limits in the messages (2, 20, 3 and 0.1), so a value
// entered exactly on a limit passes. With E50 = 10000, Eur = 20000 is accepted because 1.999 *
// 10000 = 19990 lies below it.
constexpr double kHSEurMaxFactor = 20.01;
constexpr double kHSEOedMaxFactor = 3.001;
constexpr double kHSEOedMinFactor = 0.0999;

constexpr double kHSRadiansToDegrees = 57.29577951308232;

constexpr std::string_view kHSLineBreak = "\r\n";

// The codes for which the validation reports the check's message.
bool hsIsReportedCheckCode(std::int32_t ACode) {
  // Validate drops the other codes silently, while CheckDesignValues reports any non-empty message
  // whatever its code.
  return ACode == kHSCheckK0ncTooHigh || ACode == kHSCheckK0ncTooLow || ACode == kHSCheckEoedLowForOthers ||
         ACode == kHSCheckEoedHighForOthers;
}

}  // namespace soil_strategies

using namespace soil_strategies;
using namespace soil_strategy_support;

// ---------------------------------------------------------------------------
// Hardening Soil

TQvxIntrinsicPropertyDeclarationList* TMatSoilHardeningSoilStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddMaterialIntrinsicPropertyDeclaration(list, ppUseAlternatives, &TIPBoolean::StaticClassType(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppTensionCutOff, &TIPBoolean::StaticClassType(), advanced);
  return list;
}

// The default K0 here depends on K0nc and nu, and the reset to defaults rewrites both. Accepting
// the reset as a trigger lets UpdateK0Settings move a K0 that followed the old default on to the
// new one.
bool TMatSoilHardeningSoilStrategy::IsK0DependencyParameter(const TMatSoilStrategyClass& Self, TMatPropKind AKind) {
  return inherited::IsK0DependencyParameter(Self, AKind) || AKind == ppSetToDefaultsAdvanced;
}

void TMatSoilHardeningSoilStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppE50Ref, kHSIndexE50Ref);
  AddParameter(ppEOedRef, kHSIndexEOedRef);
  // Eur,ref, the two ratios, Cc and Cs get the derived index instead of a kernel position.
  // SaveToArrayOfDoubles therefore rebuilds Eur from GRef and nu and never asks for the slots of
  // these parameters.
  AddParameter(ppEUrRef, kDerivedIndexInArray);
  AddParameter(ppERefOedDiv50, kDerivedIndexInArray);
  AddParameter(ppERefUrDiv50, kDerivedIndexInArray);
  AddParameter(ppPower, kHSIndexPower);
  AddParameter(ppPref, kHSIndexPRef);
  AddParameter(ppRf, kHSIndexRf);
  AddParameter(ppM, kHSIndexM);
  AddParameter(ppKFac, kHSIndexKFac);
  AddParameter(ppGi0Ref, kHSIndexGi0Ref);
  AddParameter(ppK0Nc, kHSIndexK0Nc);
  AddParameter(ppCc, kDerivedIndexInArray);
  AddParameter(ppCs, kDerivedIndexInArray);
}

void TMatSoilHardeningSoilStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppPower, kHSDefaultPower);
  SetSwitchOn(ppUseAlternatives, false);
  // A new set has no tensile strength, so its cut-off is on (as reading one with tension 0 gives).
  SetSwitchOn(ppTensionCutOff, true);
  // These placeholders last until step 5 of UpdateParameters finds positive stiffnesses to compute
  // Cc and Cs from.
  SetParValue(ppCc, kHSNoCompressionIndex);
  SetParValue(ppCs, kHSNoCompressionIndex);
  SetParValue(ppNu, kHSDefaultNu);
  SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
  // K0nc stays locked until step 14 of UpdateParameters sees a positive friction angle.
  SetParEditable(ppK0Nc, false);
  SetParValue(ppRf, kHSDefaultRf);
  // CreateParameters above does not add ppDInter, so it is looked up and may be absent. Only its
  // array position is changed here.
  if (TMatParameter* dInter = MatSoil() ? MatSoil()->GetParameter(ppDInter) : nullptr)
    dInter->SetIndexInArray(kHSIndexDInter);
}

// K0nc is corrected for overconsolidation: K0nc = 0.5, OCR = 2 and nu = 0.2 give 0.5 * 2 - 0.25 *
// 1 = 0.75, and OCR = 1 gives K0nc itself. CalcDefaultK0 does not come here when POP is non-zero;
// it returns 1.
double TMatSoilHardeningSoilStrategy::DefaultK0ForModel() { return CalcK0FromK0NcAndOCR(); }

// Drained and Undrained A are replaced when the friction angle is practically zero; any other
// recommendation of the base passes unchanged.
TDrainageSetting TMatSoilHardeningSoilStrategy::GetRecommendedDrainageSetting() {
  const TDrainageSetting current = inherited::GetRecommendedDrainageSetting();
  if ((current == dsDrained || current == dsUndrainedA) &&
      strategyNotPositive(ParValue(ppPhi), kHSPhiDrainageTolerance))
    return dsUndrainedB;
  return current;
}

// This is the counterpart of step 1 in UpdateParameters: each value tested here is one the reset
// writes. A default added to one must be added to the other, or a set just reset would not count
// as being at its defaults.
bool TMatSoilHardeningSoilStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter != ppSetToDefaultsAdvanced || !MatSoil())
    return inherited::ParametersAreDefaults(ADefaultParameter);
  auto* behaviour = dynamic_cast<TIPEnumerationTyped<TUndrainedBehaviour>*>(
      MatSoil()->GetIntrinsicPropertyByEnum(ppUndrainedBehaviour));
  // The expected K0nc follows the friction angle, so 30 degrees asks for 0.5. Values reset to zero
  // are compared exactly, and a set without the undrained behaviour property passes that part.
  return MatSameValue(ParValue(ppNu), kHSDefaultNu, kHSDefaultsTolerance) &&
         MatSameValue(ParValueSI(ppPref), kStrategyDefaultPRefStandard, kHSDefaultsTolerance) &&
         MatSameValue(ParValue(ppK0Nc), 1.0 - ParValueSI(ppPhi), kHSDefaultsTolerance) && ParValue(ppCIncr) == 0.0 &&
         ParValue(ppVerticalRef) == 0.0 && MatSameValue(ParValue(ppRf), kHSDefaultRf, kHSDefaultsTolerance) &&
         SwitchOn(ppTensionCutOff) && ParValue(ppTension) == 0.0 && (!behaviour || behaviour->GetValue() == ubStandard);
}

// The numbered steps depend on their order: stiffnesses are settled first, then the ratios taken
// from them, then the model check that reads those ratios, and last the shear modulus. T is the
// parameter that changed, and it decides which input wins when two can be derived from each other.
void TMatSoilHardeningSoilStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // Values are read from the set where they are used, so every step sees what
  // the steps before it stored.
  const auto v = [&](TMatPropKind AKind) { return ParValue(AKind); };
  // The SI value of the friction angle is its sine, so 1 - sinPhi is the K0nc estimate: 30 degrees
  // gives 0.5.
  const double sinPhi = ParValueSI(ppPhi);

  // 1. Back to the defaults.
  if (T == ppSetToDefaultsAdvanced && SetToDefaultsRequested()) {
    SetParValue(ppNu, kHSDefaultNu);
    SetParValueSI(ppPref, kStrategyDefaultPRefStandard);
    SetParValue(ppK0Nc, 1.0 - sinPhi);
    SetParValue(ppCIncr, 0.0);
    SetParValue(ppVerticalRef, 0.0);
    SetParValue(ppRf, kHSDefaultRf);
    SetSwitchOn(ppTensionCutOff, true);
    SetParValue(ppTension, 0.0);
    if (auto* behaviour = dynamic_cast<TIPEnumerationTyped<TUndrainedBehaviour>*>(
            soil.GetIntrinsicPropertyByEnum(ppUndrainedBehaviour)))
      behaviour->SetValue(ubStandard);
  }
  // 2.-3. The alternative input fixes the power at 1.
  if (T == ppUseAlternatives) SetParValue(ppPower, 1.0);
  // The power becomes 1 whenever the switch changes, on or off. The state read here decides only
  // whether the user may edit it afterwards.
  const bool alternatives = SwitchOn(ppUseAlternatives);
  SetParEditable(ppPower, !alternatives);
  // 4.
  if ((T == ppInitialize || T == ppGRef) && strategyNotPositive(v(ppEUrRef), kHSStiffnessTolerance))
    SetParValue(ppEUrRef, 2 * v(ppGRef) * (1 + v(ppNu)));
  // 5. Defaults of the stiffnesses, and Cc and Cs from them.
  if (T == ppInitialize || T == ppE50Ref || !alternatives) {
    // Missing stiffnesses are filled before Cc and Cs are computed from them: E50 = 10000 alone
    // gives Eoed = 10000 and Eur = 30000. With the alternative input on, this block runs only at
    // initialisation or on a change of E50, so that other triggers do not overwrite the indices
    // the user typed.
    if (strategyNotPositive(v(ppEOedRef), kHSStiffnessTolerance)) SetParValue(ppEOedRef, v(ppE50Ref));
    if (strategyNotPositive(v(ppEUrRef), kHSStiffnessTolerance)) SetParValue(ppEUrRef, kHSEurPerE50 * v(ppE50Ref));
    const double e = v(ppEinit);
    const double nu = v(ppNu);
    const double pRef = v(ppPref);
    const double eur = v(ppEUrRef);
    const double eOed = v(ppEOedRef);
    // The marker replaces a division by a stiffness of zero. With e = 0.5, nu = 0.2, pref = 100
    // and Eur = 30000, Cs = 2.3 * 1.5 * 1.2 * 0.6 * 100 / (0.8 * 30000) = 0.01035.
    SetParValue(ppCs, strategyPositive(eur, kHSStiffnessTolerance)
                          ? kHSLn10 * (1 + e) * (1 + nu) * (1 - 2 * nu) * pRef / ((1 - nu) * eur)
                          : kHSNoCompressionIndex);
    SetParValue(
        ppCc, strategyPositive(eOed, kHSStiffnessTolerance) ? kHSLn10 * (1 + e) * pRef / eOed : kHSNoCompressionIndex);
  }
  // 6. Dilatancy cut-off.
  SetSwitchReadOnly(ppDilatancyCutOff, false);
  // The switch is derived from the limits only at initialisation or when a limit changes; for
  // other triggers its present state stands. Limits 0 and 999 turn it off, 0 and 1.2 turn it on.
  if (T == ppInitialize || T == ppEMin || T == ppEMax)
    SetSwitchOn(ppDilatancyCutOff,
                !(v(ppEMin) < kHSEMinWithoutCutOff && v(ppEMax) + kHSEMaxMargin > kHSEMaxWithoutCutOff));
  const bool dilatancyCutOff = SwitchOn(ppDilatancyCutOff);
  SetParEditable(ppEMin, dilatancyCutOff);
  SetParEditable(ppEMax, dilatancyCutOff);
  // Switched off, the limits go back to the values that mean "none", so the next initialisation
  // derives the same state. The porosities follow from n = e / (1 + e), giving 0 and 999 / 1000 =
  // 0.999.
  if (!dilatancyCutOff) {
    SetParValue(ppEMin, 0.0);
    SetParValue(ppNMin, v(ppEMin) / (1 + v(ppEMin)));
    SetParValue(ppEMax, kHSEMaxWithoutCutOff);
    SetParValue(ppNMax, v(ppEMax) / (1 + v(ppEMax)));
  }
  // 7. Tension cut-off.
  UpdateTensionCutOff(T);
  // 8. Stiffnesses from Cc and Cs (a zero index gives none).
  if (alternatives && (T == ppNu || T == ppCc || T == ppCs || T == ppPref || T == ppEinit)) {
    // This is the reverse of step 5. With the alternative input on, the two steps react to
    // different triggers, so one pass never converts in both directions.
    const double e = v(ppEinit);
    const double nu = v(ppNu);
    const double pRef = v(ppPref);
    // With e = 0.5, pref = 100 and Cc = 0.0345, Eoed becomes 2.3 * 1.5 * 100 / 0.0345 = 10000 and
    // E50 1.25 times that, 12500. E50 reads the Eoed just stored, so the order matters. A zero Cc
    // leaves both stiffnesses as they were.
    if (const double cc = v(ppCc); cc != 0.0) {
      SetParValue(ppEOedRef, kHSLn10 * (1 + e) * pRef / cc);
      SetParValue(ppE50Ref, kHSE50PerEOed * v(ppEOedRef));
    }
    // Cs = 0 or nu = 1 would make the divisor zero; Eur then keeps its value.
    if (const double cs = v(ppCs); cs != 0.0 && nu != 1.0)
      SetParValue(ppEUrRef, kHSLn10 * (1 + e) * (1 + nu) * (1 - 2 * nu) * pRef / ((1 - nu) * cs));
  }
  // 9.
  for (TMatPropKind kind : {ppEOedRef, ppE50Ref, ppEUrRef, ppPower}) SetParEditable(kind, !alternatives);
  // Cc and Cs are open exactly when the stiffnesses are locked, so one side is always the input
  // and the other the result.
  SetParEditable(ppCc, alternatives);
  SetParEditable(ppCs, alternatives);
  SetParEditable(ppEinit, true);
  // 10.
  if (T == ppPhi) SetParValue(ppK0Nc, 1.0 - sinPhi);
  // 11.
  SetParEditable(ppDInter, dilatancyCutOff && strategyPositive(v(ppPsi), kHSDilatancyTolerance));
  // 12.-13.
  const double e50 = v(ppE50Ref);
  // Gi0,ref and KFac are provisional here; step 15 replaces them when the model check finds the
  // set consistent.
  SetParValue(ppGi0Ref, e50 / (1 + v(ppNu)));
  SetParValue(ppKFac, 1.0);
  // The ratio has to be stored before step 15, which passes it to the check. An E50 of zero gives
  // 0 instead of a division by zero.
  SetParValue(ppERefOedDiv50, e50 != 0.0 ? v(ppEOedRef) / e50 : 0.0);
  SetParValue(ppERefUrDiv50, e50 != 0.0 ? v(ppEUrRef) / e50 : 0.0);
  // 14. A friction angle of 0 has no K0nc of its own.
  const double phi = v(ppPhi);
  if (strategyPositive(phi, kHSPhiTolerance)) {
    if (T == ppPhi) SetParValue(ppK0Nc, 1.0 - sinPhi);
    SetParEditable(ppK0Nc, true);
    SetParValue(ppM, 1.0);
  } else {
    // Without friction K0nc is forced to 1 on every update, whatever triggered it, and the user
    // cannot change it.
    SetParValue(ppK0Nc, 1.0);
    SetParEditable(ppK0Nc, false);
  }
  // 15. The auxiliary parameters as the simulated tests give them (kept when the
  // check fails or finds the parameters inconsistent).
  if (phi > 0.0 && v(ppEUrRef) > 0.0) {
    // The order matches the argument order of CheckHSModelParameters, since the call below passes
    // the elements by position. Here the friction angle is in degrees, not its sine.
    const std::array<double, 9> inputs{v(ppE50Ref), v(ppEUrRef), v(ppNu),          phi, v(ppPref), v(ppRf),
                                       v(ppPower),  v(ppK0Nc),   v(ppERefOedDiv50)};
    // The check is rerun only when some input differs from the last run. The comparison is by
    // bytes, so even the smallest change counts, and a bit-identical value that is no number
    // counts as unchanged.
    if (!FLastCheck.Valid || std::memcmp(inputs.data(), FLastCheck.Inputs.data(), sizeof inputs) != 0) {
      THSCheckResult check;
      // The cache is marked invalid before the check and valid only after results and inputs are
      // both stored, so an exception in between cannot leave old results paired with new inputs.
      FLastCheck.Valid = false;
      // A check that ran but left a message counts as inconsistent. That outcome is remembered
      // too, so the same inputs are not tested again.
      FLastCheck.Consistent = CheckHSModelParameters(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5],
                                                     inputs[6], inputs[7], inputs[8], check) &&
                              check.Message.empty();
      FLastCheck.M = check.M;
      FLastCheck.KFac = check.KFac;
      FLastCheck.Gi0Ref = check.Gi0Ref;
      FLastCheck.Inputs = inputs;
      FLastCheck.Valid = true;
    }
    // Otherwise the provisional values of steps 12 to 14 stay in force.
    if (FLastCheck.Consistent) {
      SetParValue(ppM, FLastCheck.M);
      SetParValue(ppKFac, FLastCheck.KFac);
      SetParValue(ppGi0Ref, FLastCheck.Gi0Ref);
    }
  }
  // 16.-17.
  SetParValue(ppGRef, v(ppEUrRef) / 2 / (1 + v(ppNu)));
  SetParValue(ppERefUrDiv50, v(ppE50Ref) != 0.0 ? v(ppEUrRef) / v(ppE50Ref) : 0.0);
  // 18.
  UpdateUndrainedBehaviour(soil, T);
}

// The array must already hold the set's basic values, because the check reads its inputs from
// there. This method adds K0nc and the auxiliary parameters, and may correct K0nc and Eoed,ref
// both in the array and in the set itself.
void TMatSoilHardeningSoilStrategy::SaveToArrayOfDoubles(std::span<double> AWriteArr,
                                                         const TSystemOfUnits* ASystemOfUnits) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // The returned reference serves for reading and writing. A parameter the set does not have
  // yields index -1, which goes to CheckIndex before the array is touched.
  const auto slot = [&](TMatPropKind AKind) -> double& {
    const TMatParameter* parameter = soil.GetParameter(AKind);
    const std::int64_t index = parameter ? parameter->IndexInArray() : -1;
    CheckIndex(index, AWriteArr.size());
    return AWriteArr[static_cast<std::size_t>(index)];
  };
  // 1.-3.
  const double eur = 2 * slot(ppGRef) * (1 + slot(ppNu));
  // The array holds the sine of the friction angle, while the check takes degrees: 0.5 becomes 30.
  const double phi = std::asin(slot(ppPhi)) * kHSRadiansToDegrees;
  slot(ppK0Nc) = ParValue(ppK0Nc);
  const auto ratio = [&] { return MatSameValue(slot(ppE50Ref), 0.0) ? 0.0 : slot(ppEOedRef) / slot(ppE50Ref); };
  // The inputs are read from the array at each call, so the second run sees the corrected K0nc.
  // Only the Eoed ratio is passed in, and Eur and phi stay as computed above.
  const auto runCheck = [&](double AEOedRatio, THSCheckResult& AResult) {
    return CheckHSModelParameters(slot(ppE50Ref), eur, slot(ppNu), phi, slot(ppPref), slot(ppRf), slot(ppPower),
                                  slot(ppK0Nc), AEOedRatio, AResult);
  };
  const auto writeResults = [&](const THSCheckResult& AResult) {
    slot(ppM) = AResult.M;
    slot(ppKFac) = AResult.KFac;
    slot(ppGi0Ref) = AResult.Gi0Ref;
  };
  // 4.
  THSCheckResult check;
  // When the check cannot be carried out, M, KFac and Gi0,ref keep what the array held before.
  if (!runCheck(ratio(), check)) return;
  if (check.Message.empty()) {
    writeResults(check);
    return;
  }
  // 5. The corrected K0nc and Eoed,ref go into the array and back into the set.
  slot(ppK0Nc) = check.K0nc;
  // Writing back to the set keeps it equal to the array; otherwise the user would see a K0nc other
  // than the one saved.
  soil.SetValueFromSaved(ppK0Nc, ASystemOfUnits, check.K0nc);
  // The check corrects the ratio, not the modulus: a ratio of 0.8 with E50 = 10000 stores Eoed,ref
  // = 8000.
  const double corrected = check.EoedRatio;
  slot(ppEOedRef) = corrected * slot(ppE50Ref);
  soil.SetValueFromSaved(ppEOedRef, ASystemOfUnits, slot(ppEOedRef));
  THSCheckResult second;
  // The corrections stay even if this second run fails or leaves a message; only the auxiliary
  // values are then not written.
  if (runCheck(corrected, second) && second.Message.empty()) writeResults(second);
}

bool TMatSoilHardeningSoilStrategy::CheckDesignValues(const TValidateEventFunc& AValidateEventFunc,
                                                      bool& AContinueValidating) {
  bool result = true;
  if (!MatSoil()) return result;
  const double e50 = ParValue(ppE50Ref);
  const double nu = ParValue(ppNu);
  const double k0nc = ParValue(ppK0Nc);
  const double ratio = MatSameValue(e50, 0.0) ? 0.0 : ParValue(ppEOedRef) / e50;
  THSCheckResult check;
  // Eur is rebuilt from GRef and nu, as in SaveToArrayOfDoubles. A check that cannot run and one
  // without a message both count as no conflict.
  if (!CheckHSModelParameters(e50, 2 * ParValue(ppGRef) * (1 + nu), nu, ParValue(ppPhi), ParValue(ppPref),
                              ParValue(ppRf), ParValue(ppPower), k0nc, ratio, check) ||
      check.Message.empty())
    return result;
  // The issue is attached to Eoed only if the check left K0nc unchanged and its code does not
  // concern K0nc; otherwise it points to K0nc.
  const bool onEOed =
      MatSameValue(check.K0nc, k0nc) && check.Code != kHSCheckK0ncTooLow && check.Code != kHSCheckK0ncTooHigh;
  const std::string text = TranslateText("The resulting design parameters conflict with material model criteria.") +
                           std::string(kHSLineBreak) +
                           TranslateText("Possible solutions: adjust partial factor on phi and/or adjust ") +
                           std::string(kHSLineBreak) + TranslateText("reference value of K0nc.");
  ReportValidationIssue(true, veError, text, AValidateEventFunc, onEOed ? ppEOedRef : ppK0Nc, AContinueValidating,
                        result);
  return result;
}

// The base checks run first, and their result carries on into the checks below.
bool TMatSoilHardeningSoilStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  TMatSoil& soil = *MatSoil();
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  // With the alternative input the stiffness fields are locked, so several issues are attached to
  // Cc or Cs, which the user can edit.
  const bool alternatives = SwitchOn(ppUseAlternatives);
  const double e50 = ParValue(ppE50Ref);
  const double eur = ParValue(ppEUrRef);
  const double eOed = ParValue(ppEOedRef);
  const double phi = ParValue(ppPhi);
  // 1.-3.
  report(strategyNotPositive(e50, kHSValidationTolerance),
         strategyLines("Stiffness is zero!", "Enter proper stiffness modulus."), alternatives ? ppCc : ppE50Ref);
  report(strategyNotPositive(eur, kHSValidationTolerance),
         strategyLines("Unloading stiffness is zero!", "Enter proper unloading stiffness modulus."),
         alternatives ? ppCs : ppEUrRef);
  // Either friction or cohesion alone is enough; the error needs both to be practically zero.
  report(
      strategyNotPositive(phi, kHSValidationTolerance) && strategyNotPositive(ParValue(ppCRef), kHSValidationTolerance),
      strategyLines("Both friction angle and cohesion are zero!", "Enter proper friction angle or cohesion."), ppCRef);
  // 4.
  ValidateDilatancy(soil, AValidateEventFunc, AContinueValidating, result);
  // 5.-8.
  report(kHSEurMinFactor * e50 > eur, TranslateText("Use Eur > 2*E50!"), ppE50Ref);
  report(eur > kHSEurMaxFactor * e50, TranslateText("Use Eur < 20*E50!"), ppE50Ref);
  report(eOed > kHSEOedMaxFactor * e50, TranslateText("Use Eoed < 3*E50!"), ppEOedRef);
  report(kHSEOedMinFactor * e50 > eOed, TranslateText("Use Eoed > 0.1*E50!"), ppEOedRef);
  // 9.
  ValidateUnloadingReloadingPoissonRatio(soil, AValidateEventFunc, AContinueValidating, result,
                                         kStrategyUnloadingReloadingNuLimit);
  // 10.
  if (strategyPositive(phi, kHSPhiDrainageTolerance)) {
    // A friction angle of practically zero skips the model check. Unlike CheckDesignValues, this
    // uses the Eoed ratio stored by UpdateParameters, so the set must be up to date. A check that
    // cannot run reports nothing.
    THSCheckResult check;
    if (CheckHSModelParameters(e50, eur, ParValue(ppNu), phi, ParValue(ppPref), ParValue(ppRf), ParValue(ppPower),
                               ParValue(ppK0Nc), ParValue(ppERefOedDiv50), check))
      report(hsIsReportedCheckCode(check.Code), check.Message, alternatives ? ppCc : ppEOedRef);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Hardening Soil with small-strain stiffness

TQvxIntrinsicPropertyDeclarationList* TMatSoilHardeningSoilSmallStrainStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The failure criterion is added to the declarations inherited from the Hardening Soil strategy,
  // and InitializeStrategyProps fixes its value.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppFailureCriterion, &TIPEnumerationTyped<TFailureCriterion>::StaticClassType(),
      EnumerationCaptions<TFailureCriterion>(), {}, TQvxIntrinsicPropertyConfig{ipkAdvanced});
  return list;
}

void TMatSoilHardeningSoilSmallStrainStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppG0ref, kHSSIndexG0Ref);
  AddParameter(ppGamma07, kHSSIndexGamma07);
}

void TMatSoilHardeningSoilSmallStrainStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  // The criterion is set and then locked, so the user sees Mohr-Coulomb but cannot choose another.
  if (auto* criterion = dynamic_cast<TIPEnumerationTyped<TFailureCriterion>*>(OwnPropertyOfKind(ppFailureCriterion))) {
    criterion->SetValue(fcMohrCoulomb);
    criterion->SetReadOnly(true);
  }
  SetParValue(ppPower, kHSDefaultPower);
}

bool TMatSoilHardeningSoilSmallStrainStrategy::Validate(const TValidateEventFunc& AValidateEventFunc,
                                                        bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  // G0,ref has to lie between the unloading shear modulus and twenty times that modulus. Eur =
  // 30000 and nu = 0.2 give 12500 for the modulus, hence an upper limit of 20 * 30000 / 2.4 =
  // 250000.
  const double g0 = ParValue(ppG0ref);
  const double g = ParValue(ppGRef);
  const double limit = 20 * ParValue(ppEUrRef) / (2 * (1 + ParValue(ppNu)));
  report(strategyNotPositive(ParValue(ppGamma07), kHSStiffnessTolerance),
         TranslateText("Gamma0.7 must be larger than 0!"), ppGamma07);
  report(g0 < g, Format(TranslateText("G0 must be larger than %s!"), {FormatMaterialValue(g)}), ppG0ref);
  report(g0 > limit, Format(TranslateText("G0ref must be smaller than %s!"), {FormatMaterialValue(limit)}), ppG0ref);
  return result;
}

// ---------------------------------------------------------------------------
// Registration

namespace soil_strategies {

// The strategies of the sixteen soil models; the first fourteen are also known
// to the command language by type name (the NGI-ADP and user-defined ones are not).
const TMatSoilStrategyClass* const* registeredStrategyClasses(std::size_t& ACount, std::size_t& ANamedCount) {
  // The order carries meaning: the two strategies without a command-language name must stay last,
  // so a new named one goes before them. The array is static, so the returned pointer stays valid
  // after the call.
  static const TMatSoilStrategyClass* const classes[] = {
      &TMatSoilLinearElasticStrategy::StaticClassType(),
      &TMatSoilMohrCoulombStrategy::StaticClassType(),
      &TMatSoilHardeningSoilStrategy::StaticClassType(),
      &TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType(),
      &TMatSoilSoftSoilStrategy::StaticClassType(),
      &TMatSoilSoftSoilCreepStrategy::StaticClassType(),
      &TMatSoilSekiguchiOhtaStrategy::StaticClassType(),
      &TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType(),
      &TMatSoilJointedRockStrategy::StaticClassType(),
      &TMatSoilModifiedCamClayStrategy::StaticClassType(),
      &TMatSoilHoekBrownStrategy::StaticClassType(),
      &TMatSoilConcreteStrategy::StaticClassType(),
      &TMatSoilUBC3DPLMStrategy::StaticClassType(),
      &TMatSoilUDCAMSimplifiedStrategy::StaticClassType(),
      &TMatSoilAnisotropicShearStrengthStrategy::StaticClassType(),
      &TMatSoilUserDefinedStrategy::StaticClassType(),
  };
  ACount = std::size(classes);
  // The 2 stands for the two entries at the end of the list and must change with them.
  ANamedCount = ACount - 2;
  return classes;
}

}  // namespace soil_strategies

// Every class joins the strategy family, but only the named ones enter the general class registry,
// and only where they are absent there.
void RegisterSoilStrategyClasses() {
  std::size_t count = 0;
  std::size_t named = 0;
  const TMatSoilStrategyClass* const* classes = registeredStrategyClasses(count, named);
  for (std::size_t i = 0; i < count; ++i) {
    RegisterSoilStrategyClass(classes[i]);
    if (i < named) TQvxObjectClassRegistry::RegisterClassIfAbsent(classes[i]);
  }
}

void UnregisterSoilStrategyClasses() {
  std::size_t count = 0;
  std::size_t named = 0;
  const TMatSoilStrategyClass* const* classes = registeredStrategyClasses(count, named);
  for (std::size_t i = 0; i < count; ++i) {
    UnregisterSoilStrategyClass(classes[i]);
    // The entry is removed only if the name still leads to this very class, so another class
    // registered under the same name stays. The test also covers the two unnamed strategies, which
    // is why the loop needs no limit at the named count.
    if (TQvxObjectClassRegistry::GetClassByTypeName(classes[i]->GetObjectTypeName()) == classes[i])
      TQvxObjectClassRegistry::UnregisterClass(classes[i]);
  }
}

}  // namespace qvx
