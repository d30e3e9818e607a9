// Drainage captions and the undrained behaviour of the soil set: what the
// drainage type makes of the stiffness and strength parameters (effective,
// undrained or total values) and, for the types that keep effective stiffness,
// how the pore water reacts (undrained Poisson's ratio, Skempton's B, the bulk
// modulus of water over porosity, Biot's coefficient).
#include <algorithm>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_drainage {

constexpr double kDefaultUndrainedPoissonRatio = 0.495;
constexpr double kUndrainedPoissonRatioTolerance = 1e-7;
constexpr double kCandidatePoissonRatioTolerance = 1e-5;
constexpr double kBiotAlphaTolerance = 1e-7;
constexpr double kPositiveTolerance = 1e-10;
constexpr double kMaxSkemptonB = 0.995;
constexpr double kMaxDerivedPoissonRatio = 0.499;
// Kw given as 0 in the constant-Kw behaviour becomes this (standard units).
constexpr double kDefaultKwStandard = 5e8;
// c_v,ref = k_vertical x E_oed / this.
constexpr double kCVRefDivisor = 10.0;
constexpr int kUBC3DModel = 14;

// Drained, undrained (A) and undrained (B) keep effective stiffness.
bool isEffective(TDrainageSetting D) { return D == dsDrained || D == dsUndrainedA || D == dsUndrainedB; }
bool isUndrained(TDrainageSetting D) { return D == dsUndrainedA || D == dsUndrainedB || D == dsUndrainedC; }

// Jointed rock, Modified Cam-Clay, NGI-ADP, Hoek-Brown, UDCAM-S and user-defined
// models offer no stiffness-dependent Kw.
bool isModelWithoutB(int AModel) {
  return AModel == 7 || AModel == 8 || AModel == 9 || AModel == 10 || AModel == 15 || AModel == 100;
}

bool isPositive(double AValue) { return AValue > kPositiveTolerance; }

TIPEnumerationTyped<TUndrainedBehaviour>* behaviourProperty(TMatSoil& ASoil) {
  return dynamic_cast<TIPEnumerationTyped<TUndrainedBehaviour>*>(
      ASoil.GetIntrinsicPropertyByEnum(ppUndrainedBehaviour));
}

void setParameterVisibleAndEditable(TMatSoil& ASoil, TMatPropKind AKind, bool AVisible, bool AEditable) {
  if (TMatParameter* parameter = ASoil.GetParameter(AKind)) {
    parameter->SetVisible(AVisible);
    parameter->SetEditable(AEditable);
  }
}

// K' = 2G(1 + nu) / (3(1 - 2 nu)).
double drainedBulkModulus(TMatSoil& ASoil) {
  const double g = ASoil.GetParameterValue(ppGRef);
  const double nu = ASoil.GetParameterValue(ppNu);
  return 2 * g * (1 + nu) / (3 * (1 - 2 * nu));
}

}  // namespace soil_drainage

using namespace soil_drainage;

void TMatSoilStrategy::SetParameterCaption(TMatPropKind AMatPropKind, const std::string& ACaption) {
  if (!FMatSoil) return;
  if (TQvxIntrinsicProperty* property = FMatSoil->GetIntrinsicPropertyByEnum(AMatPropKind))
    property->SetCaption(ACaption);
}

void TMatSoilStrategy::UpdateCaptionsForDrainageSetting() {
  if (!FMatSoil) return;
  if (const TMaterialClient* client = MaterialClient();
      client && (client->AllowMultipleMaterials() || client->KeepDrainageCaptions()))
    return;
  const TDrainageSetting D = FMatSoil->Drainage();
  struct Row {
    TMatPropKind Kind;
    const char* Captions[5];  // drained, undrained A, B, C, non-porous
  };
  static const Row rows[] = {
      {ppERef, {"E'", "E'", "E'", "E_u#", "E"}},
      {ppEIncr, {"E'_inc#", "E'_inc#", "E'_inc#", "E_u,inc#", "E_inc#"}},
      {ppEOed, {"E_oed#", "E_oed#", "E_oed#", "E_oed,u#", "E_oed#"}},
      {ppCRef, {"c'_ref#", "c'_ref#", "s_u,ref#", "s_u,ref#", "c_ref#"}},
      {ppCIncr, {"c'_inc#", "c'_inc#", "s_u,inc#", "s_u,inc#", "c_inc#"}},
      {ppPhi, {"\u03c6' (phi)", "\u03c6' (phi)", "\u03c6_u# (phi)", "\u03c6_u# (phi)", "\u03c6 (phi)"}},
  };
  static const char* const nuUnloadingReloading[5] = {"\u03bd'_ur#", "\u03bd'_ur#", "\u03bd'_ur#", "\u03bd", "\u03bd"};
  static const char* const nuPlain[5] = {"\u03bd' (nu)", "\u03bd' (nu)", "\u03bd' (nu)", "\u03bd_u# (nu)",
                                         "\u03bd (nu)"};
  int column;
  switch (D) {
    case dsDrained: column = 0; break;
    case dsUndrainedA: column = 1; break;
    case dsUndrainedB: column = 2; break;
    case dsUndrainedC: column = 3; break;
    case dsNonPorous: column = 4; break;
    default: throw Exception(Format("Unexpected drainage setting: %d", {static_cast<int>(D)}));
  }
  for (const Row& row : rows) SetParameterCaption(row.Kind, row.Captions[column]);
  SetParameterCaption(
      ppNu, StrategyClassType().UsesUnloadingReloadingPoissonRatio() ? nuUnloadingReloading[column] : nuPlain[column]);
}

void TMatSoilStrategy::UpdateUndrainedBehaviour(TMatSoil& AMaterial, TMatPropKind T) {
  const TDrainageSetting D = AMaterial.Drainage();
  const double nu = AMaterial.GetParameterValue(ppNu);
  const int model = AMaterial.GetSoilModel();
  TIPEnumerationTyped<TUndrainedBehaviour>* UB = behaviourProperty(AMaterial);
  // 1.
  UpdateCaptionsForDrainageSetting();
  // 2.
  if (T != ppBiotAlpha && MatSameValue(AMaterial.GetParameterValue(ppBiotAlpha), 0.0, kBiotAlphaTolerance))
    AMaterial.SetParameterValue(ppBiotAlpha, 1.0);
  const double alpha = AMaterial.GetParameterValue(ppBiotAlpha);
  const double kw = AMaterial.GetParameterValue(ppKw);
  // 3. The behaviour is re-derived.
  if (T == ppInitialize || T == ppNu || T == ppSoilModel || T == ppDrainage || T == ppBiotAlpha) {
    if (UB) {
      if (isModelWithoutB(model)) UB->DisableIntValue(static_cast<std::int32_t>(ubManualStiffnessDependentKw));
      else UB->EnableAllValues();
    }
    double h = AMaterial.GetParameterValue(ppNuU);
    if (MatSameValue(h, 0.0, kUndrainedPoissonRatioTolerance)) h = kDefaultUndrainedPoissonRatio;
    const bool candidate = isEffective(D) &&
                           !MatSameValue(h, kDefaultUndrainedPoissonRatio, kCandidatePoissonRatioTolerance) &&
                           !isModelWithoutB(model);
    if (UB) {
      if (isEffective(D) && isPositive(kw)) UB->SetValue(ubManualConstantKw);
      else if (alpha == 1.0 && !isPositive(kw)) UB->SetValue(candidate ? ubManualStiffnessDependentKw : ubStandard);
      if (!isEffective(D)) UB->SetValue(ubStandard);
    }
    if (model != kUBC3DModel) AMaterial.SetParameterValue(ppSkemptonB, 3 * (h - nu) / ((1 + h) * (1 - 2 * nu)));
  } else if (T == ppSetToDefaultsAdvanced && UB) {
    UB->SetValue(ubStandard);
  }
  // 5.
  const TUndrainedBehaviour behaviour = UB ? UB->GetValue() : ubStandard;
  UpdateForUndrainedBehaviour(AMaterial, behaviour, T);
  // 6. In undrained (C) the one Poisson's ratio the user edits is the undrained one.
  if (D == dsUndrainedC) {
    if (T == ppNuU || T == ppDrainage) AMaterial.SetParameterValue(ppNu, AMaterial.GetParameterValue(ppNuU));
    else if (T == ppNu) AMaterial.SetParameterValue(ppNuU, AMaterial.GetParameterValue(ppNu));
  }
  // 7.
  if (TMatParameter* cv = AMaterial.GetParameter(ppCVRef)) {
    AMaterial.SetParameterValue(ppCVRef, isUndrained(D) ? AMaterial.GetParameterValue(ppPermVertical) *
                                                              AMaterial.GetParameterValue(ppEOed) / kCVRefDivisor
                                                        : 0.0);
    cv->SetVisible(isUndrained(D));
    cv->SetEditable(false);
  }
  // 8.
  if (UB) UB->SetIsPublished(isEffective(D));
  // 9.
  const bool current = UB && UB->GetValue() == ubManualConstantKw;
  const bool bVisible = isEffective(D) && !isModelWithoutB(model);
  setParameterVisibleAndEditable(AMaterial, ppSkemptonB, bVisible,
                                 UB && UB->GetValue() == ubManualStiffnessDependentKw);
  setParameterVisibleAndEditable(AMaterial, ppNuU, bVisible, false);
  const bool kwVisible = isEffective(D) && current;
  setParameterVisibleAndEditable(AMaterial, ppBiotAlpha, kwVisible, kwVisible);
  setParameterVisibleAndEditable(AMaterial, ppKw, kwVisible, kwVisible);
  const bool kwRefNVisible = bVisible || kwVisible;
  setParameterVisibleAndEditable(AMaterial, ppKwRefN, kwRefNVisible, false);
  if (AMaterial.GetParameter(ppVolumetricSpecificStorage)) {
    setParameterVisibleAndEditable(AMaterial, ppVolumetricSpecificStorage, kwRefNVisible, false);
    if (const double kwRefN = AMaterial.GetParameterValue(ppKwRefN); kwRefN != 0.0)
      AMaterial.SetParameterValue(ppVolumetricSpecificStorage, AMaterial.GetProjectWaterWeight() / kwRefN);
  }
  // 10. Friction and dilatancy angles.
  switch (D) {
    case dsDrained:
    case dsUndrainedA:
    case dsNonPorous:
      for (TMatPropKind kind : {ppPhi, ppPsi})
        if (TMatParameter* parameter = AMaterial.GetParameter(kind)) parameter->SetEditable(true);
      break;
    case dsUndrainedB:
    case dsUndrainedC:
      for (TMatPropKind kind : {ppPhi, ppPsi})
        if (TMatParameter* parameter = AMaterial.GetParameter(kind)) {
          parameter->SetEditable(false);
          parameter->Value()->SetValueInStandardUnits(0.0);
        }
      break;
    default: throw Exception(Format("Unexpected drainage type: %d", {static_cast<int>(D)}));
  }
}

void TMatSoilStrategy::UpdateForUndrainedBehaviour(TMatSoil& AMaterial, TUndrainedBehaviour ABehaviour,
                                                   TMatPropKind T) {
  switch (ABehaviour) {
    case ubStandard: UpdateUndrainedStandard(AMaterial, T); break;
    case ubManualStiffnessDependentKw: UpdateUndrainedManualStiffnessDependentKw(AMaterial, T); break;
    case ubManualConstantKw: UpdateUndrainedManualConstantKw(AMaterial, T); break;
    default: throw Exception(Format("Unexpected undrained behaviour: %d", {static_cast<int>(ABehaviour)}));
  }
}

void TMatSoilStrategy::UpdateUndrainedStandard(TMatSoil& AMaterial, TMatPropKind T) {
  const double g = AMaterial.GetParameterValue(ppGRef);
  const double nu = AMaterial.GetParameterValue(ppNu);
  const double kDrained = drainedBulkModulus(AMaterial);
  if (AMaterial.Drainage() != dsUndrainedC || T == ppDrainage)
    AMaterial.SetParameterValue(ppNuU, kDefaultUndrainedPoissonRatio);
  else AMaterial.SetParameterValue(ppNuU, nu);
  const double nuU = AMaterial.GetParameterValue(ppNuU);
  const double b = std::clamp(3 * (nuU - nu) / ((1 + nuU) * (1 - 2 * nu)), 0.0, kMaxSkemptonB);
  AMaterial.SetParameterValue(ppSkemptonB, b);
  AMaterial.SetParameterValue(ppKwRefN, 2 * g * (1 + nuU) / (3 * (1 - 2 * nuU)) - kDrained);
  AMaterial.SetParameterValue(ppKw, 0.0);
  AMaterial.SetParameterValue(ppBiotAlpha, 1.0);
}

void TMatSoilStrategy::UpdateUndrainedManualStiffnessDependentKw(TMatSoil& AMaterial, TMatPropKind) {
  const double nu = AMaterial.GetParameterValue(ppNu);
  const double kDrained = drainedBulkModulus(AMaterial);
  AMaterial.SetParameterValue(ppSkemptonB, std::clamp(AMaterial.GetParameterValue(ppSkemptonB), 0.0, kMaxSkemptonB));
  const double b = AMaterial.GetParameterValue(ppSkemptonB);
  const double nuU = (3 * nu + b * (1 - 2 * nu)) / (3 - b * (1 - 2 * nu));
  AMaterial.SetParameterValue(ppNuU, std::clamp(nuU, 0.0, kMaxDerivedPoissonRatio));
  AMaterial.SetParameterValue(ppKwRefN, b / (1 - b) * kDrained);
  AMaterial.SetParameterValue(ppKw, 0.0);
  AMaterial.SetParameterValue(ppBiotAlpha, 1.0);
}

void TMatSoilStrategy::UpdateUndrainedManualConstantKw(TMatSoil& AMaterial, TMatPropKind T) {
  const double e = AMaterial.GetParameterValue(ppERef);
  const double nu = AMaterial.GetParameterValue(ppNu);
  const double alpha = AMaterial.GetParameterValue(ppBiotAlpha);
  double kw = AMaterial.GetParameterValue(ppKw);
  if (T != ppKw && MatSameValue(kw, 0.0, kPositiveTolerance))
    if (TMatParameter* parameter = AMaterial.GetParameter(ppKw)) {
      parameter->Value()->SetValueInStandardUnits(kDefaultKwStandard);
      kw = AMaterial.GetParameterValue(ppKw);
    }
  const double voidRatio = AMaterial.GetParameterValue(ppEinit);
  const double n = voidRatio / (voidRatio + 1);
  // Without pores (a void ratio of 0, or -1) there is no Kw,ref/n to give.
  if (!(n > 0.0)) return;
  AMaterial.SetParameterValue(ppKwRefN, kw / n);
  const double kDrained = e / (3 * (1 - 2 * nu));
  if (kDrained == 0.0 || kw == 0.0) return;
  const double c = alpha == 1.0 ? 0.0 : (1 - alpha) / kDrained;
  const double b = (1 / kDrained - c) / ((1 / kDrained - c) + n * (1 / kw - c));
  AMaterial.SetParameterValue(ppSkemptonB, b);
  AMaterial.SetParameterValue(ppNuU, (3 * nu + alpha * b * (1 - 2 * nu)) / (3 - alpha * b * (1 - 2 * nu)));
}

}  // namespace qvx
