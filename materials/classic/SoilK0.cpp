// K0 determination of the soil set: the default K0 of the model, the two K0
// values kept consistent with the calculation type (manual, automatic or not yet
// known), their reaction to the parameters the default depends on, the
// captions by the vertical axis and the calculation type of a legacy file.
//
// A K0 of 1e10 is a marker: no number the user gave but a request to be filled
// in, or, in automatic mode without a usable default, the sign that K0 is not
// given as a number. A default of 1e10 means the model has none.
#include <cmath>
#include <initializer_list>

#include "core/HiddenSettings.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace soil_k0 {

constexpr double kK0Marker = 1e10;
constexpr double kK0Tolerance = 1e-8;
// The stored calculation type and a stored marker are compared more loosely.
constexpr double kAssumptionTolerance = 1e-7;
constexpr double kAssumptionManual = 1.0;
constexpr double kAssumptionAutomatic = 2.0;
constexpr double kAssumptionUnknown = 0.0;
constexpr double kPhiZeroTolerance = 1e-7;
// A friction angle of 0 counts as this one for the friction-angle form.
constexpr double kJakyPhiForZero = 30.0;
constexpr double kJakyDegreesToRadians = 0.017453292519943295;
constexpr double kMinK0FromK0Nc = 1e-9;
// A correcting step settles a value in at most three steps (4 -> 2 -> 3); a
// default that is no number could make the steps alternate for ever.
constexpr int kMaxK0CorrectingSteps = 8;

bool isMarker(double AValue) { return MatSameValue(AValue, kK0Marker, kK0Tolerance); }

bool stateIn(int AState, std::initializer_list<int> AStates) {
  for (int state : AStates)
    if (state == AState) return true;
  return false;
}

TIPEnumerationTyped<TK0CalculationType>* calculationTypeProperty(TMatSoil& ASoil) {
  return dynamic_cast<TIPEnumerationTyped<TK0CalculationType>*>(ASoil.GetIntrinsicPropertyByEnum(ppK0CalculationType));
}

TIPBoolean* bindingProperty(TMatSoil& ASoil) {
  return dynamic_cast<TIPBoolean*>(ASoil.GetIntrinsicPropertyByEnum(ppK0PrimaryIsK0Secondary));
}

void setCalculationType(TMatSoil& ASoil, TK0CalculationType AValue) {
  if (auto* type = calculationTypeProperty(ASoil)) type->SetValue(AValue);
}

void setBinding(TMatSoil& ASoil, bool AValue) {
  if (auto* binding = bindingProperty(ASoil)) binding->SetValue(AValue);
}

bool primaryEqualsSecondary(TMatSoil& ASoil) {
  return MatSameValue(ASoil.GetParameterValue(ppK0Primary), ASoil.GetParameterValue(ppK0Secondary), kK0Tolerance);
}

// Runs AWork with the set's update cycles held back; the flag is false again
// afterwards, also on failure.
template <class Work>
void withUpdatesSuspended(TMatSoil& ASoil, Work&& AWork) {
  ASoil.SetSuspendUpdatingParameters(true);
  TryFinally([&] { AWork(); }, [&] { ASoil.SetSuspendUpdatingParameters(false); });
}

struct TK0Captions {
  const char* Binding;
  const char* Primary;
  const char* Secondary;
};

TK0Captions captionsFor(TCoordinateAxis AVerticalAxis) {
  switch (AVerticalAxis) {
    case caXAxis: return {"K_0,y# = K_0,z#", "K_0,y#", "K_0,z#"};
    case caZAxis: return {"K_0,x# = K_0,y#", "K_0,x#", "K_0,y#"};
    case caYAxis:
    default: return {"K_0,x# = K_0,z#", "K_0,x#", "K_0,z#"};
  }
}

}  // namespace soil_k0

using namespace soil_k0;

// ---------------------------------------------------------------------------
// The two forms and the default

bool TMatSoilStrategy::IsEnhancedPOPToggleEnabled() { return GetHiddenSetting("ENABLE_ENHANCED_POP"); }

double TMatSoilStrategy::CalcDefaultK0() {
  if (FMatSoil && !MatSameValue(FMatSoil->GetParameterValue(ppPOP), 0.0, kK0Tolerance)) return 1.0;
  return DefaultK0ForModel();
}

bool TMatSoilStrategy::HasOverconsolidationUI() {
  if (IsEnhancedPOPToggleEnabled()) return !MatSameValue(CalcDefaultK0(), kK0Marker);
  return StrategyClassType().SupportsOverconsolidation();
}

double TMatSoilStrategy::CalcK0FromK0NcAndOCR() {
  if (!FMatSoil) return kMinK0FromK0Nc;
  const double k0Nc = FMatSoil->GetParameterValue(ppK0Nc);
  const double ocr = FMatSoil->GetParameterValue(ppOCR);
  const double nu = FMatSoil->GetParameterValue(ppNu);
  const double x = k0Nc * ocr - nu / (1 - nu) * (ocr - 1);
  // A comparison that fails (a ratio that is no number) also gives the floor.
  return x > kMinK0FromK0Nc ? x : kMinK0FromK0Nc;
}

double TMatSoilStrategy::CalcJakyK0(double APhi) {
  const double ocr = IsEnhancedPOPToggleEnabled() && FMatSoil ? FMatSoil->GetParameterValue(ppOCR) : 1.0;
  const double phi = MatSameValue(APhi, 0.0, kPhiZeroTolerance) ? kJakyPhiForZero : APhi;
  const double s = std::sin(phi * kJakyDegreesToRadians);
  return (1 - s) * std::pow(ocr, s);
}

double TMatSoilStrategy::CalcJakyK0FromPhi() { return CalcJakyK0(FMatSoil ? FMatSoil->GetParameterValue(ppPhi) : 0.0); }

TK0CalculationType TMatSoilStrategy::GetK0CalculationType() {
  auto* type = FMatSoil ? calculationTypeProperty(*FMatSoil) : nullptr;
  return type ? type->GetValue() : kctUnknown;
}

// ---------------------------------------------------------------------------
// The state machine

int TMatSoilStrategy::DetermineK0State(bool AUseSnapshot, bool APrimary) {
  if (!FMatSoil) return 1;
  TMatSoil& soil = *FMatSoil;
  const TMatPropKind kind = APrimary ? ppK0Primary : ppK0Secondary;
  double v, pop, defaultK0;
  if (AUseSnapshot) {
    v = soil.GetLastRecordedSnapshotParameterValue(kind);
    pop = soil.GetLastRecordedSnapshotParameterValue(ppPOP);
    defaultK0 = soil.GetLastRecordedSnapshotDefaultK0Value();
  } else {
    v = soil.GetParameterValue(kind);
    pop = soil.GetParameterValue(ppPOP);
    defaultK0 = CalcDefaultK0();
  }
  const bool marker = isMarker(v);
  const bool atDefault = MatSameValue(v, defaultK0, kK0Tolerance);
  const bool usable = MatSameValue(pop, 0.0, kK0Tolerance) && !isMarker(CalcDefaultK0());
  int state;
  const TK0CalculationType type = GetK0CalculationType();
  switch (type) {
    case kctUnknown: state = 1; break;
    case kctAutomatic:
      if (usable) state = marker ? 2 : atDefault ? 3 : 4;
      else state = marker ? 6 : 5;
      break;
    case kctManual:
      if (marker) state = usable ? 7 : 8;
      else state = usable && atDefault ? 9 : 10;
      break;
    default: throw Exception(Format("Unexpected calculation type: %d", {static_cast<int>(type)}));
  }
  if (!APrimary && stateIn(state, {3, 6, 9, 10})) {
    auto* binding = bindingProperty(soil);
    if (binding && binding->GetValue() && !primaryEqualsSecondary(soil)) state = 0;
  }
  return state;
}

bool TMatSoilStrategy::UpdateK0Value(bool APrimary) {
  if (!FMatSoil) return false;
  TMatSoil& soil = *FMatSoil;
  const TMatPropKind kind = APrimary ? ppK0Primary : ppK0Secondary;
  const int state = DetermineK0State(false, APrimary);
  switch (state) {
    case 0: soil.SetParameterValue(ppK0Secondary, soil.GetParameterValue(ppK0Primary)); return true;
    case 1:
      setCalculationType(
          soil, MatSameValue(soil.GetParameterValue(kind), CalcDefaultK0(), kK0Tolerance) ? kctAutomatic : kctManual);
      return true;
    case 2:
    case 7: soil.SetParameterValue(kind, CalcDefaultK0()); return true;
    case 4:
    case 5: soil.SetParameterValue(kind, kK0Marker); return true;
    case 8: soil.SetParameterValue(kind, CalcJakyK0(0.0)); return true;
    case 3:
    case 6:
    case 9:
    case 10: return false;
    default: throw Exception(Format("Unexpected K0 state: %d", {state}));
  }
}

void TMatSoilStrategy::UpdateK0Values() {
  for (int step = 0; step < kMaxK0CorrectingSteps && UpdateK0Value(true); ++step) {}
  for (int step = 0; step < kMaxK0CorrectingSteps && UpdateK0Value(false); ++step) {}
}

// ---------------------------------------------------------------------------
// The update step

void TMatSoilStrategy::UpdateK0Settings(TMatPropKind ATriggeringParameter) {
  if (!FMatSoil) return;
  TMatSoil& soil = *FMatSoil;
  const TMatPropKind T = ATriggeringParameter;
  UpdateK0Values();

  // A K0 that followed the default before the change follows the new one.
  if (T != ppInitialize && StrategyClassType().IsK0DependencyParameter(T)) {
    if (stateIn(DetermineK0State(true, true), {2, 3, 4, 9})) soil.SetParameterValue(ppK0Primary, CalcDefaultK0());
    if (stateIn(DetermineK0State(true, false), {2, 3, 4, 9})) soil.SetParameterValue(ppK0Secondary, CalcDefaultK0());
    UpdateK0Values();
  }

  if (T == ppInitialize) {
    const TMaterialClient* client = MaterialClient();
    const TK0Captions captions = captionsFor(client ? client->VerticalAxis() : caYAxis);
    if (TQvxIntrinsicProperty* binding = soil.GetIntrinsicPropertyByEnum(ppK0PrimaryIsK0Secondary))
      binding->SetCaption(captions.Binding);
    if (TQvxIntrinsicProperty* primary = soil.GetIntrinsicPropertyByEnum(ppK0Primary))
      primary->SetCaption(captions.Primary);
    if (TQvxIntrinsicProperty* secondary = soil.GetIntrinsicPropertyByEnum(ppK0Secondary))
      secondary->SetCaption(captions.Secondary);
  }

  if (T == ppK0CalculationType && GetK0CalculationType() == kctAutomatic) {
    setBinding(soil, true);
    UpdateK0Values();
  }
  // OCR and POP are never both in force.
  if (T == ppPOP && !MatSameValue(soil.GetParameterValue(ppPOP), 0.0, kK0Tolerance)) {
    soil.SetParameterValue(ppOCR, 1.0);
    UpdateK0Values();
  }
  if (T == ppOCR && !MatSameValue(soil.GetParameterValue(ppOCR), 1.0, kK0Tolerance)) {
    soil.SetParameterValue(ppPOP, 0.0);
    UpdateK0Values();
  }

  // A hidden marker hides the K0 values and their binding.
  const bool published = DetermineK0State(false, true) != 6;
  soil.setVisible(ppK0Primary, published);
  soil.setVisible(ppK0Secondary, published);
  TIPBoolean* binding = bindingProperty(soil);
  if (binding) binding->SetIsPublished(published);
  const bool overconsolidation = HasOverconsolidationUI();
  soil.setVisible(ppOCR, overconsolidation);
  soil.setVisible(ppPOP, overconsolidation);
  soil.setVisible(ppK0CalculationTypeAssumption, false);

  const TK0CalculationType type = GetK0CalculationType();
  switch (type) {
    case kctManual:
      soil.setEditable(ppK0Primary, true);
      soil.setEditable(ppK0Secondary, !(binding && binding->GetValue()));
      if (binding) binding->SetReadOnly(false);
      break;
    case kctAutomatic:
      soil.setEditable(ppK0Primary, false);
      soil.setEditable(ppK0Secondary, false);
      if (binding) binding->SetReadOnly(true);
      break;
    case kctUnknown: break;
    default: throw Exception("Unexpected K0 calculation type!");
  }
}

// ---------------------------------------------------------------------------
// Re-initialisation

void TMatSoilStrategy::ReinitializeK0(bool AForce) {
  if (!FMatSoil) return;
  TMatSoil& soil = *FMatSoil;
  const double k0 = CalcDefaultK0();
  const bool automatic = AForce || (MatSameValue(soil.GetParameterValue(ppK0Primary), k0, kK0Tolerance) &&
                                    MatSameValue(soil.GetParameterValue(ppK0Secondary), k0, kK0Tolerance));
  if (automatic) {
    // The markers are filled with the default by the next settling.
    if (!isMarker(k0)) {
      soil.SetParameterValue(ppK0Primary, kK0Marker);
      soil.SetParameterValue(ppK0Secondary, kK0Marker);
      setBinding(soil, true);
    }
    setCalculationType(soil, kctAutomatic);
  } else {
    setCalculationType(soil, kctManual);
    setBinding(soil, primaryEqualsSecondary(soil));
  }
}

void TMatSoil::ReinitializeK0(bool AForce) {
  if (FStrategy) FStrategy->ReinitializeK0(AForce);
}

void TMatSoil::ReinitializeManualOrAutomatic() {
  if (SuspendUpdatingParameters()) throw Exception("Forced reinitialization of K0 cannot happen while locked.");
  if (!FStrategy) throw Exception("Forced reinitialization of K0 cannot happen without a strategy.");
  withUpdatesSuspended(*this, [&] {
    const double assumption = GetParameterValue(ppK0CalculationTypeAssumption);
    if (MatSameValue(assumption, kAssumptionManual, kAssumptionTolerance)) {
      setCalculationType(*this, kctManual);
      setBinding(*this, primaryEqualsSecondary(*this));
    } else if (MatSameValue(assumption, kAssumptionAutomatic, kAssumptionTolerance)) {
      setCalculationType(*this, kctAutomatic);
    } else {
      // Files without the stored type: a stored marker forces automatic mode.
      FStrategy->ReinitializeK0(MatSameValue(GetParameterValue(ppK0Primary), kK0Marker, kAssumptionTolerance));
    }
  });
}

void TMatSoil::UpdateAssumptions() {
  if (SuspendUpdatingParameters()) throw Exception("Forced updating of assumptions cannot happen while locked.");
  if (!FStrategy) throw Exception("Forced updating of assumptions cannot happen without a strategy.");
  withUpdatesSuspended(*this, [&] {
    double assumption = kAssumptionUnknown;
    switch (FStrategy->GetK0CalculationType()) {
      case kctManual: assumption = kAssumptionManual; break;
      case kctAutomatic: assumption = kAssumptionAutomatic; break;
      default: break;
    }
    SetParameterValue(ppK0CalculationTypeAssumption, assumption);
  });
}

}  // namespace qvx
