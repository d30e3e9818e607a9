// The thermal values of a soil set and its unfrozen water content curve.
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilFlow.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

namespace {

// Turns a volumetric total into equal axis shares: a total of 9e-5 gives 3e-5 for each of x, y and
// z.
constexpr int kExpansionAxisCount = 3;

// Thermal parameters are offered in two-dimensional projects only.
bool thermalAvailable() {
  // Without a client the project counts as two-dimensional, so the thermal parameters stay
  // available.
  const TMaterialClient* client = MaterialClient();
  return !(client && client->Is3D());
}

}  // namespace

// Dispatches on the property that changed. ppInitialize sets visibility and editability of the
// whole thermal group, while the other kinds refresh just what depends on them; a kind without a
// branch changes nothing.
void TMatSoil::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  const TMatPropKind T = ATriggeringParameter;
  const bool available = thermalAvailable();
  // A set that lacks the property, or holds it as another type, gives -1 instead of a null
  // dereference.
  const auto enumValue = [&](TMatPropKind AKind) {
    auto* property = dynamic_cast<TIPEnumeration*>(GetIntrinsicPropertyByEnum(AKind));
    return property ? property->GetIntValue() : -1;
  };
  // A kind may be a parameter or a plain intrinsic property, and each has its own call for
  // visibility. The parameter is tried first; a kind that is neither is ignored.
  const auto published = [&](TMatPropKind AKind, bool AValue) {
    if (GetParameter(AKind)) setVisible(AKind, AValue);
    else if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetIsPublished(AValue);
  };
  const auto readOnly = [&](TMatPropKind AKind, bool AValue) {
    if (GetParameter(AKind)) setEditable(AKind, !AValue);
    else if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetReadOnly(AValue);
  };
  // The total and the three axis values describe the same expansion, so one view is shown while
  // the other is hidden.
  const auto setExpansionModeVisibility = [&](bool AVolumetric) {
    published(ppSolidThermalExpansionTotal, AVolumetric);
    for (TMatPropKind kind : {ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ})
      published(kind, !AVolumetric);
  };
  // ppDg stays hidden in every mode. ppSSA is shown for the grain-size option alone, and locked
  // there because it is derived from ppDg.
  const auto updateUnfrozenWaterOptions = [&] {
    published(ppDg, false);
    const bool fromGrainSize = enumValue(ppUnfrozenWaterContent) == static_cast<int>(uwcFromGrainSizeDistribution);
    published(ppSSA, fromGrainSize);
    if (fromGrainSize) readOnly(ppSSA, true);
  };
  const auto axisSum = [&] {
    return GetParameterValue(ppSolidThermalExpansionX) + GetParameterValue(ppSolidThermalExpansionY) +
           GetParameterValue(ppSolidThermalExpansionZ);
  };
  const auto splitTotal = [&](double ATotal) {
    for (TMatPropKind kind : {ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ})
      SetParameterValue(kind, ATotal / kExpansionAxisCount);
  };
  const bool volumetric = enumValue(ppSolidThermalExpansion) == static_cast<int>(steVolumetric);

  if (T == ppInitialize) {
    if (available) SetParameterValue(ppThermalParameters, 1.0);
    for (TMatPropKind kind :
         {ppThermalParameters, ppSpecificHeatCapacity, ppThermalConductivity, ppDensity, ppSolidThermalExpansionTotal,
          ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ, ppVapourDiffusion,
          ppVapourDiffusionEnhancementFactor, ppThermalInsulance, ppSolidThermalExpansion, ppUnfrozenWaterContent, ppDg,
          ppSSA, ppTableUnfrozenWaterContent}) {
      published(kind, available);
      readOnly(kind, !available);
    }
    // Has to follow the loop, which has just published the total and the axis values together;
    // this narrows them to the view of the current mode.
    if (available) setExpansionModeVisibility(volumetric);
    setDerivedValue(ppSolidThermalExpansionTotal, axisSum());
    // Also has to come after the loop, which made ppDg visible and ppSSA editable.
    if (available) updateUnfrozenWaterOptions();
  } else if (T == ppSolidThermalExpansion) {
    if (available) setExpansionModeVisibility(volumetric);
    if (volumetric) {
      // Switching to volumetric keeps the sum but evens out the axes: 1, 2 and 6 give a total of 9
      // and then 3, 3 and 3. The separate values are not kept for a switch back.
      const double total = axisSum();
      setDerivedValue(ppSolidThermalExpansionTotal, total);
      splitTotal(total);
    }
  } else if (T == ppSolidThermalExpansionTotal) {
    splitTotal(GetParameterValue(ppSolidThermalExpansionTotal));
  } else if (T == ppSoilTypeFlow || T == ppUseDefaultsFlow || T == ppUnfrozenWaterContent) {
    updateUnfrozenWaterOptions();
  } else if (T == ppDg) {
    // When no surface area can be calculated for this diameter, ppSSA keeps its previous value.
    if (const std::optional<double> ssa = CalcSpecificSurfaceArea(GetParameterValue(ppDg)))
      setDerivedValue(ppSSA, *ssa);
  }
}

// Works in a chain: the three soil ratios give the mean grain diameter, that gives the specific
// surface area, and both density and area go into the curve written for ACurve. A failure is shown
// to the user and returned as false, with ppDg already updated.
bool TMatSoil::InitializeSSA(int APointCount, std::span<TVector2d> ACurve) {
  const double dg = CalcGeometricMeanGrainDiameter(
      GetParameterValue(ppSoilRatioSmall), GetParameterValue(ppSoilRatioMedium), GetParameterValue(ppSoilRatioLarge));
  SetParameterValue(ppDg, dg);
  const std::optional<double> ssa = CalcSpecificSurfaceArea(dg);
  if (ssa) setDerivedValue(ppSSA, *ssa);
  const TSystemOfUnits* units = PresentationSystemOfUnits();
  // Without a unit system the temperatures pass through unconverted.
  const auto toPresentation = [units](double AKelvin) {
    return units && units->Temperature ? units->Temperature->ToPresentation(AKelvin) : AKelvin;
  };
  // Stays 0 for a set without a density parameter.
  double density = 0.0;
  if (const TMatParameter* parameter = GetParameter(ppDensity)) density = parameter->Value()->GetValueInStandardUnits();
  const TUnfrozenCurveResult result = GenerateUnfrozenWaterContentCurve(
      density, ssa.value_or(0.0), GetParameterValue(ppEinit), APointCount, ACurve, toPresentation);
  if (result == TUnfrozenCurveResult::Ok) return true;
  ShowErrorMessage(TranslateText("Could not generate unfrozen water content curve"), TranslateText("Error"));
  return false;
}

}  // namespace qvx
