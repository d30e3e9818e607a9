// The groundwater flow values of a soil set, as its strategy keeps them.
#include <cmath>
#include <utility>

#include "materials/classic/FlowSoilTypes.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilFlow.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace {

// Written through SetParValueSI to ppPsiUnsat whenever defaults are in force, the same number for
// each built-in data set; the table rows are not consulted for it.
constexpr double kDefaultPsiUnsatStandard = 10000.0;
// The user-defined flow tables: suction, permeability and saturation columns.
constexpr std::int32_t kFlowTableColumnCount = 3;
// Row counts apply only when a table is given its three columns during initialization. A table
// that already has three columns keeps the rows it was stored with.
constexpr int kTablePsiPermSatRowCount = 20;
constexpr int kSplineRowCount = 50;

// Without a material client flow counts as allowed, so the strategy also works when nothing hosts
// it. is3D() goes the other way and answers false.
bool allowFlow() {
  const TMaterialClient* client = MaterialClient();
  return !client || client->AllowFlow();
}

// False without a client. The secondary horizontal permeability is then hidden at initialization
// and kept equal to the primary one.
bool is3D() {
  const TMaterialClient* client = MaterialClient();
  return client && client->Is3D();
}

// Ends the default branches of the data set switches. FlowChoice gives -1 for a missing property,
// so a soil set without ppDataSetFlow ends here as well.
[[noreturn]] void unexpectedDataSet() { throw Exception("Unexpected Flow dataset!"); }

}  // namespace

// Returns -1 when there is no soil set or the property is no enumeration. Callers cast the result
// straight to an enumeration, so each switch or table lookup on it has to cope with -1.
int TMatSoilStrategy::FlowChoice(TMatPropKind AKind) const {
  if (!FMatSoil) return -1;
  auto* property = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(AKind));
  return property ? property->GetIntValue() : -1;
}

// Writes only a value that differs from the current one, and quietly does nothing when the
// property is missing. A -1 read by FlowChoice from a missing property can therefore be handed
// back here without effect.
void TMatSoilStrategy::SetFlowChoice(TMatPropKind AKind, int AValue) {
  if (!FMatSoil) return;
  if (auto* property = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(AKind));
      property && property->GetIntValue() != AValue)
    property->SetIntValueUnchecked(AValue);
}

// A request to show is combined with allowFlow(), so a caller cannot make a flow value appear
// while flow is not allowed. The kind is looked up as a parameter first; only when there is none
// is the intrinsic property published or withdrawn instead.
void TMatSoilStrategy::SetFlowParameterVisible(TMatPropKind AMatPropKind, bool AVisible) {
  if (!FMatSoil) return;
  const bool visible = AVisible && allowFlow();
  if (FMatSoil->GetParameter(AMatPropKind)) SetParVisible(AMatPropKind, visible);
  else if (TQvxIntrinsicProperty* property = FMatSoil->GetIntrinsicPropertyByEnum(AMatPropKind))
    property->SetIsPublished(visible);
}

void TMatSoilStrategy::SetSoilRatioVisibility(bool AVisible) {
  for (TMatPropKind kind : {ppSoilRatioSmall, ppSoilRatioMedium, ppSoilRatioLarge})
    SetFlowParameterVisible(kind, AVisible);
}

// Hides all seven parameters before showing those of the current user-defined model, so a switch
// from Van Genuchten to linear leaves no Van Genuchten field behind. Models other than these two
// show none of the seven. Showing goes through SetFlowParameterVisible and so still respects
// allowFlow().
void TMatSoilStrategy::UpdateUserDefinedFlowParameterVisibility(bool AVisible) {
  for (TMatPropKind kind : {ppSres, ppSsat, ppGn, ppGa, ppGl, ppPsiK, ppPsiS}) SetParVisible(kind, false);
  if (!AVisible) return;
  switch (static_cast<TUDFlowModel>(FlowChoice(ppUDModelFlow))) {
    case udfmVanGenuchten:
      for (TMatPropKind kind : {ppSres, ppSsat, ppGn, ppGa, ppGl}) SetFlowParameterVisible(kind, true);
      break;
    case udfmLinear:
      SetFlowParameterVisible(ppPsiK, true);
      SetFlowParameterVisible(ppPsiS, true);
      break;
    default: break;
  }
}

// Withdraws the grain size choice from both enumerations, for soils without clay, silt and sand
// fractions. ApplyStandardSoilTypeRatios enables the values of ppUseDefaultsFlow again once a
// class with fractions is chosen.
void TMatSoilStrategy::DisableGrainSizeOptions() {
  if (!FMatSoil) return;
  if (auto* useDefaults = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow))) {
    // The selection moves to none before the value is disabled, so the property is not left
    // standing on a choice that is no longer offered.
    if (useDefaults->GetIntValue() == static_cast<int>(udfFromGrainSizeDistribution))
      useDefaults->SetIntValueUnchecked(static_cast<int>(udfNone));
    useDefaults->DisableIntValue(static_cast<int>(udfFromGrainSizeDistribution));
  }
  if (auto* unfrozen = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(ppUnfrozenWaterContent))) {
    if (unfrozen->GetIntValue() == static_cast<int>(uwcFromGrainSizeDistribution))
      unfrozen->SetIntValueUnchecked(static_cast<int>(uwcNone));
    unfrozen->DisableIntValue(static_cast<int>(uwcFromGrainSizeDistribution));
  }
}

// ---------------------------------------------------------------------------
// Codes

void TMatSoilStrategy::EncodeFlowDataModel() {
  // Collects the current choices and stores them as one number. A Hypres topsoil of class 2, for
  // example, gives 100 + 50 x 1 + 2 = 152. Call it after the choices have their final values,
  // since the stored code does not follow later changes by itself.
  TFlowChoices choices;
  choices.DataSet = static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow));
  choices.LowerUpper = static_cast<TLowerOrUpper>(FlowChoice(ppLowerUpper));
  choices.SoilType = static_cast<TFlowSoilType>(FlowChoice(ppSoilTypeFlow));
  choices.UsdaSoilType = static_cast<TUsdaSoilType>(FlowChoice(ppUsdaSoilType));
  choices.StaringUpper = static_cast<TStaringUpperSoilType>(FlowChoice(ppStaringUpperSoilType));
  choices.StaringLower = static_cast<TStaringLowerSoilType>(FlowChoice(ppStaringLowerSoilType));
  choices.M50 = static_cast<TM50>(FlowChoice(ppM50));
  // The qvx:: qualifier is needed: inside the class the plain name finds this member function,
  // which hides the free function.
  SetParValue(ppFlowDataModel, qvx::EncodeFlowDataModel(choices));
}

void TMatSoilStrategy::StoreFlowDataModelCode() { EncodeFlowDataModel(); }

// Loads the present choices first because the decoder writes only the fields its code names. Code
// 152 sets data set, layer and class, while the USDA class, the Staring classes and M50 keep their
// values and are written back unchanged.
void TMatSoilStrategy::DecodeFlowDataModel(int ACode) {
  TFlowChoices choices;
  choices.DataSet = static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow));
  choices.LowerUpper = static_cast<TLowerOrUpper>(FlowChoice(ppLowerUpper));
  choices.SoilType = static_cast<TFlowSoilType>(FlowChoice(ppSoilTypeFlow));
  choices.UsdaSoilType = static_cast<TUsdaSoilType>(FlowChoice(ppUsdaSoilType));
  choices.StaringUpper = static_cast<TStaringUpperSoilType>(FlowChoice(ppStaringUpperSoilType));
  choices.StaringLower = static_cast<TStaringLowerSoilType>(FlowChoice(ppStaringLowerSoilType));
  choices.M50 = static_cast<TM50>(FlowChoice(ppM50));
  qvx::DecodeFlowDataModel(ACode, choices);
  SetFlowChoice(ppDataSetFlow, static_cast<int>(choices.DataSet));
  SetFlowChoice(ppLowerUpper, static_cast<int>(choices.LowerUpper));
  SetFlowChoice(ppSoilTypeFlow, static_cast<int>(choices.SoilType));
  SetFlowChoice(ppUsdaSoilType, static_cast<int>(choices.UsdaSoilType));
  SetFlowChoice(ppStaringUpperSoilType, static_cast<int>(choices.StaringUpper));
  SetFlowChoice(ppStaringLowerSoilType, static_cast<int>(choices.StaringLower));
  SetFlowChoice(ppM50, static_cast<int>(choices.M50));
}

// Reads the data set choice to decide which model property the code belongs to, so
// DecodeFlowDataModel must have run before. With the old data set still in place the code would be
// decoded for the wrong set of models.
void TMatSoilStrategy::DecodeHydraulicModel(int ACode) {
  const auto dataSet = static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow));
  if (dataSet == fdsUserDefined) SetFlowChoice(ppUDModelFlow, static_cast<int>(DecodeUDHydraulicModel(ACode)));
  else SetFlowChoice(ppModelFlow, static_cast<int>(DecodeHydraulicModelForDataSet(dataSet, ACode)));
}

// ---------------------------------------------------------------------------
// Fractions

bool TMatSoilStrategy::storedFractionsFitClass() const {
  // Decides at initialization whether fractions stored with the soil set survive or are replaced
  // by the representative ones. They must add up to 100 and fall in the class that is currently
  // chosen.
  const double clay = ParValue(ppSoilRatioSmall);
  const double silt = ParValue(ppSoilRatioMedium);
  const double sand = ParValue(ppSoilRatioLarge);
  // Written as a negated comparison so that a NaN in any fraction also counts as not fitting. A
  // sum of 100.0000005 passes, 99.9 does not.
  if (!(std::fabs(clay + silt + sand - 100.0) <= kFractionSumTolerance)) return false;
  switch (static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow))) {
    case fdsStandard:
    case fdsHypres:
      // Clay and silt are enough to find the class, because the sum test above has already fixed
      // sand as the rest.
      return FFlowTriangle->GetSoilType(clay, silt) == static_cast<TFlowSoilType>(FlowChoice(ppSoilTypeFlow));
    case fdsUsda: {
      TUsdaSoilType usda = usdastSand;
      FFlowTriangle->GetSoilType(clay, silt, usda);
      return usda == static_cast<TUsdaSoilType>(FlowChoice(ppUsdaSoilType));
    }
    // The Staring and user-defined sets have no representative fractions here, so there is nothing
    // to keep.
    default: return false;
  }
}

// Works from the stored void ratio, fractions and ppDg. The grain diameter is not recomputed here,
// so a caller that changed the fractions has to write ppDg first, as grainSizeStep does.
void TMatSoilStrategy::CalcPermeabilityFromGrainSize() {
  const double e = ParValue(ppEinit);
  const double clay = ParValue(ppSoilRatioSmall);
  const double silt = ParValue(ppSoilRatioMedium);
  const double sand = ParValue(ppSoilRatioLarge);
  // A void ratio of -1 has no porosity; the permeabilities then keep their values.
  if (1.0 + e == 0.0) return;
  // Porosity from the void ratio: e = 1 gives n = 0.5, where the factor 0.5 / (1 - n) is 1 and the
  // pore size parameter drops out. A negative e gives an n outside [0, 1), for example -0.5 gives
  // -1, and so no permeability.
  const double n = e / (e + 1.0);
  const double b = CalcPoreSizeParameter(ParValue(ppDg), CalcGeometricStdDevGrainDiameter(clay, silt, sand));
  const std::optional<double> k = CalcSaturatedPermeability(n, b, clay, silt);
  // An undefined result leaves all three permeabilities as they were; otherwise they all receive
  // the same value.
  if (!k) return;
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal})
    SetParValueSI(kind, *k);
}

namespace {

// Does nothing unless the defaults come from the grain size distribution. The mean diameter is
// written before the permeability because CalcPermeabilityFromGrainSize reads it back from ppDg.
void grainSizeStep(TMatSoilStrategy& AStrategy) {
  if (AStrategy.FlowChoice(ppUseDefaultsFlow) != static_cast<int>(udfFromGrainSizeDistribution)) return;
  AStrategy.SetParValue(
      ppDg, CalcGeometricMeanGrainDiameter(AStrategy.ParValue(ppSoilRatioSmall), AStrategy.ParValue(ppSoilRatioMedium),
                                           AStrategy.ParValue(ppSoilRatioLarge)));
  AStrategy.CalcPermeabilityFromGrainSize();
}

}  // namespace

// Serves both Standard and Hypres, which share the soil type property. Besides writing fractions
// it sets which of the related values are shown, editable and selectable.
void TMatSoilStrategy::ApplyStandardSoilTypeRatios(bool AWriteRatios) {
  const auto soilType = static_cast<TFlowSoilType>(FlowChoice(ppSoilTypeFlow));
  const std::optional<TSoilFractions> fractions = RepresentativeFractions(soilType);
  // Organic has no fractions: the three ratios are hidden, the grain size choices are withdrawn
  // and the stored ratios stay untouched.
  if (!fractions) {
    SetSoilRatioVisibility(false);
    DisableGrainSizeOptions();
    return;
  }
  SetSoilRatioVisibility(true);
  // Undoes the disabling that an earlier Organic or Staring choice left on this property.
  if (auto* useDefaults = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow)))
    useDefaults->EnableAllValues();
  // Sand is the rest of the other two fractions, so it is shown but not typed in.
  SetParEditable(ppSoilRatioLarge, false);
  // Two conditions guard the write: the caller's wish, and the flag that protects fitting stored
  // fractions during initialization. The grain size step below runs either way, on whatever
  // fractions are then stored.
  if (AWriteRatios && !FKeepStoredFractions) {
    SetParValue(ppSoilRatioSmall, fractions->Clay);
    SetParValue(ppSoilRatioMedium, fractions->Silt);
    SetParValue(ppSoilRatioLarge, fractions->Sand);
  }
  grainSizeStep(*this);
}

// The USDA counterpart, without an early exit because each USDA class yields fractions. Clay and
// silt are made editable; ApplyFlowDataSet takes care of the sand.
void TMatSoilStrategy::ApplyUsdaSoilTypeRatios(bool AWriteRatios) {
  SetParEditable(ppSoilRatioSmall, true);
  SetParEditable(ppSoilRatioMedium, true);
  if (AWriteRatios && !FKeepStoredFractions) {
    const TSoilFractions fractions = RepresentativeFractions(static_cast<TUsdaSoilType>(FlowChoice(ppUsdaSoilType)));
    SetParValue(ppSoilRatioSmall, fractions.Clay);
    SetParValue(ppSoilRatioMedium, fractions.Silt);
    SetParValue(ppSoilRatioLarge, fractions.Sand);
  }
  grainSizeStep(*this);
}

// Reclassifies the soil after a fraction was entered. Only the data sets with a triangle class
// react, and only when the class really changes; the result is true in all cases.
bool TMatSoilStrategy::UpdateFlowSoilTypeFromRatios(double ARatioSmall, double ARatioMedium) {
  switch (static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow))) {
    case fdsStandard:
    case fdsHypres: {
      const TFlowSoilType soilType = FFlowTriangle->GetSoilType(ARatioSmall, ARatioMedium);
      if (static_cast<int>(soilType) != FlowChoice(ppSoilTypeFlow)) {
        // The new class must be stored before the defaults are applied, since they read it back to
        // find the table row. They may also overwrite the fractions, which is why
        // BalanceSoilRatios writes its own values afterwards.
        SetFlowChoice(ppSoilTypeFlow, static_cast<int>(soilType));
        ApplyFlowDataSetDefaults(false);
      }
      break;
    }
    case fdsUsda: {
      TUsdaSoilType soilType = usdastSand;
      FFlowTriangle->GetSoilType(ARatioSmall, ARatioMedium, soilType);
      if (static_cast<int>(soilType) != FlowChoice(ppUsdaSoilType)) {
        SetFlowChoice(ppUsdaSoilType, static_cast<int>(soilType));
        ApplyFlowDataSetDefaults(false);
      }
      break;
    }
    default: break;
  }
  return true;
}

// The entered fraction has priority. Typing clay 70 while silt is 50 leaves clay 70, cuts silt to
// 30 and makes sand 0; typing silt instead would reduce the clay.
void TMatSoilStrategy::BalanceSoilRatios(TMatPropKind ATriggeringParameter) {
  const bool clayEntered = ATriggeringParameter == ppSoilRatioSmall;
  const TSoilFractions f = BalanceSoilFractions(clayEntered, ParValue(ppSoilRatioSmall), ParValue(ppSoilRatioMedium));
  UpdateFlowSoilTypeFromRatios(f.Clay, f.Silt);
  // A new class wrote its representative fractions; the balanced ones win, so
  // the entered fraction stays as typed and the three add up to 100.
  SetParValue(ppSoilRatioSmall, f.Clay);
  SetParValue(ppSoilRatioMedium, f.Silt);
  SetParValue(ppSoilRatioLarge, f.Sand);
  // Encoded last because the reclassification above may have changed the class that the stored
  // code contains.
  EncodeFlowDataModel();
}

// ---------------------------------------------------------------------------
// Data sets

void TMatSoilStrategy::ApplyFlowDataSet(bool AApplyRatios) {
  // Brings visibility, the hydraulic code and the stored data-model code in line with the current
  // data set. The parameter values of the table row are left to ApplyFlowDataSetDefaults, which
  // the dispatcher runs afterwards when the set or class changes.
  const auto dataSet = static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow));
  const bool topsoil = FlowChoice(ppLowerUpper) == static_cast<int>(ipulUpper);
  // Sets all seven selectors on each call, so nothing from the previous data set stays visible.
  const auto show = [&](bool AModel, bool AUDModel, bool ASoilType, bool ALayer, bool AUsda, bool AStaringUpper,
                        bool AStaringLower) {
    SetFlowParameterVisible(ppModelFlow, AModel);
    SetFlowParameterVisible(ppUDModelFlow, AUDModel);
    SetFlowParameterVisible(ppSoilTypeFlow, ASoilType);
    SetFlowParameterVisible(ppLowerUpper, ALayer);
    SetFlowParameterVisible(ppUsdaSoilType, AUsda);
    SetFlowParameterVisible(ppStaringUpperSoilType, AStaringUpper);
    SetFlowParameterVisible(ppStaringLowerSoilType, AStaringLower);
  };
  const auto flowModelCode = [&] {
    SetParValue(ppHydraulicModel, HydraulicCodeFromFlowModel(static_cast<TFlowModel>(FlowChoice(ppModelFlow))));
  };
  switch (dataSet) {
    case fdsStandard:
      show(false, false, true, false, false, false, false);
      // Hidden first, then shown again by ApplyStandardSoilTypeRatios if the class has fractions.
      // When AApplyRatios is false they stay hidden.
      SetSoilRatioVisibility(false);
      flowModelCode();
      EncodeFlowDataModel();
      if (AApplyRatios) ApplyStandardSoilTypeRatios();
      UpdateUserDefinedFlowParameterVisibility(false);
      break;
    case fdsHypres:
      show(true, false, true, true, false, false, false);
      SetSoilRatioVisibility(true);
      SetParEditable(ppSoilRatioLarge, false);
      flowModelCode();
      EncodeFlowDataModel();
      if (AApplyRatios) ApplyStandardSoilTypeRatios();
      UpdateUserDefinedFlowParameterVisibility(false);
      break;
    case fdsUsda:
      show(true, false, false, false, true, false, false);
      SetFlowParameterVisible(ppM50, false);
      SetSoilRatioVisibility(true);
      SetParEditable(ppSoilRatioLarge, false);
      flowModelCode();
      EncodeFlowDataModel();
      if (AApplyRatios) ApplyUsdaSoilTypeRatios();
      UpdateUserDefinedFlowParameterVisibility(false);
      break;
    case fdsStaring:
      // The layer decides which of the two Staring class lists is shown; the other one is hidden.
      show(true, false, false, true, false, topsoil, !topsoil);
      SetSoilRatioVisibility(false);
      flowModelCode();
      EncodeFlowDataModel();
      // Staring classes carry no fractions, so permeability and unfrozen water content cannot be
      // taken from a grain size distribution.
      DisableGrainSizeOptions();
      UpdateUserDefinedFlowParameterVisibility(false);
      break;
    case fdsUserDefined:
      show(false, true, false, false, false, false, false);
      SetSoilRatioVisibility(false);
      SetParValue(ppHydraulicModel, HydraulicCodeFromUDFlowModel(static_cast<TUDFlowModel>(FlowChoice(ppUDModelFlow))));
      EncodeFlowDataModel();
      UpdateUserDefinedFlowParameterVisibility(true);
      break;
    default: unexpectedDataSet();
  }
}

// Returns a pointer into the built-in tables, not a copy, so the caller does not own it. It is
// null without a soil set, for the user-defined set and for an unknown one.
const TFlowPDBrec* TMatSoilStrategy::SelectedFlowDataSetRecord() const {
  if (!FMatSoil) return nullptr;
  const bool topsoil = FlowChoice(ppLowerUpper) == static_cast<int>(ipulUpper);
  // A choice outside its table takes the table's first row.
  const auto at = [](const auto& ATable, int AIndex) -> const TFlowPDBrec* {
    // The cast turns -1 into a huge index, so the single comparison below catches values on both
    // sides of the table.
    const auto i = static_cast<std::size_t>(AIndex);
    return &ATable[i < ATable.size() ? i : 0];
  };
  switch (static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow))) {
    case fdsStandard: return at(FlowPDBStandard, FlowChoice(ppSoilTypeFlow));
    case fdsHypres: return at(topsoil ? FlowPDBHypresUpper : FlowPDBHypresLower, FlowChoice(ppSoilTypeFlow));
    case fdsUsda: return at(FlowPDBUsda, FlowChoice(ppUsdaSoilType));
    case fdsStaring:
      return topsoil ? at(FlowPDBStaringB, FlowChoice(ppStaringUpperSoilType))
                     : at(FlowPDBStaringO, FlowChoice(ppStaringLowerSoilType));
    default: return nullptr;
  }
}

// Writes the hydraulic code and the values of the selected table row, and locks what the defaults
// control. AUserDefined selects which model property supplies the hydraulic code and rules out
// defaults.
void TMatSoilStrategy::ApplyFlowDataSetDefaults(bool AUserDefined) {
  if (!FMatSoil) return;
  TQvxIntrinsicProperty* useDefaultsProperty = FMatSoil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow);
  const auto permeabilitiesEditable = [&](bool AEditable) {
    for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal})
      SetParEditable(kind, AEditable);
  };
  // With flow not allowed, no flow value is written; the permeabilities become freely editable
  // since nothing fills them in.
  if (!allowFlow()) {
    if (useDefaultsProperty) useDefaultsProperty->SetIsPublished(false);
    SetParVisible(ppPsiUnsat, false);
    permeabilitiesEditable(true);
    return;
  }
  bool useDefaults = false;
  if (AUserDefined) {
    if (useDefaultsProperty) useDefaultsProperty->SetIsPublished(false);
    SetParValue(ppHydraulicModel, HydraulicCodeFromUDFlowModel(static_cast<TUDFlowModel>(FlowChoice(ppUDModelFlow))));
  } else {
    useDefaults = useDefaultsProperty && FlowChoice(ppUseDefaultsFlow) != static_cast<int>(udfNone);
    SetParValue(ppHydraulicModel, HydraulicCodeFromFlowModel(static_cast<TFlowModel>(FlowChoice(ppModelFlow))));
  }
  // Values supplied by the defaults are locked against typing. With the choice none, or for the
  // user-defined set, they are opened.
  permeabilitiesEditable(!useDefaults);
  SetParEditable(ppPsiUnsat, !useDefaults);

  const TFlowPDBrec* row = SelectedFlowDataSetRecord();
  // The user-defined set has no row, so its curve parameters keep what the user entered.
  if (!row) return;
  switch (static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow))) {
    case fdsStandard:
    case fdsHypres: ApplyStandardSoilTypeRatios(); break;
    case fdsUsda: ApplyUsdaSoilTypeRatios(); break;
    default: break;
  }
  if (useDefaults) {
    if (FlowChoice(ppUseDefaultsFlow) == static_cast<int>(udfFromDataSet))
      for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal})
        SetParValueSI(kind, row->Ks);
    else CalcPermeabilityFromGrainSize();
    SetParValueSI(ppPsiUnsat, kDefaultPsiUnsatStandard);
  }
  // The curve parameters follow the class even when the use of defaults is switched off; that
  // choice governs only the permeabilities and ppPsiUnsat.
  SetParValueSI(ppGn, row->Gn);
  SetParValueSI(ppGa, row->Ga);
  SetParValueSI(ppGl, row->Gl);
  // The residual saturation is the ratio of the two water contents: 0.025 over 0.4 gives 0.0625. A
  // row with a zero saturated content would divide by zero, so the old value stays.
  if (row->Thetas != 0.0) SetParValueSI(ppSres, row->Thetar / row->Thetas);
  SetParValueSI(ppSsat, 1.0);
  SetParValueSI(ppPsiK, row->Hk);
  SetParValueSI(ppPsiS, row->Hs);
}

void TMatSoilStrategy::UpdateFlowParameterStates() {
  if (!FMatSoil) return;
  // Runs before the rest, so the editability and visibility set below have the last word.
  FMatSoil->ApplyDrainageToUnitWeightsAndPermeabilities();
  const TDrainageSetting drainage = FMatSoil->Drainage();
  const bool porous = drainage != dsUndrainedC && drainage != dsNonPorous;
  // Drainage decides on editability only while no defaults are in force. Otherwise the
  // permeabilities keep the lock from ApplyFlowDataSetDefaults.
  if (TQvxIntrinsicProperty* useDefaults = FMatSoil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow);
      useDefaults && (!useDefaults->IsPublished() || FlowChoice(ppUseDefaultsFlow) == static_cast<int>(udfNone)))
    for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal})
      SetParEditable(kind, porous);
  SetFlowParameterVisible(ppDataSetFlow, porous);
  const bool topsoil = FlowChoice(ppLowerUpper) == static_cast<int>(ipulUpper);
  // An organic soil has no fractions to show.
  const bool organic = FlowChoice(ppSoilTypeFlow) == static_cast<int>(fstOrganic);
  // Shows only what belongs to the current data set, and hides it when the drainage type has no
  // pore water. Selectors of other sets are not touched here; ApplyFlowDataSet has already hidden
  // them.
  switch (static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow))) {
    case fdsStandard:
      SetFlowParameterVisible(ppSoilTypeFlow, porous);
      SetSoilRatioVisibility(porous && !organic);
      SetFlowParameterVisible(ppUseDefaultsFlow, porous);
      break;
    case fdsHypres:
      SetFlowParameterVisible(ppModelFlow, porous);
      SetFlowParameterVisible(ppSoilTypeFlow, porous);
      SetFlowParameterVisible(ppLowerUpper, porous);
      SetSoilRatioVisibility(porous && !organic);
      SetFlowParameterVisible(ppUseDefaultsFlow, porous);
      break;
    case fdsUsda:
      SetFlowParameterVisible(ppModelFlow, porous);
      SetFlowParameterVisible(ppUsdaSoilType, porous);
      SetSoilRatioVisibility(porous);
      SetFlowParameterVisible(ppUseDefaultsFlow, porous);
      break;
    case fdsStaring:
      SetFlowParameterVisible(ppModelFlow, porous);
      SetFlowParameterVisible(ppLowerUpper, porous);
      SetFlowParameterVisible(topsoil ? ppStaringUpperSoilType : ppStaringLowerSoilType, porous);
      SetFlowParameterVisible(ppUseDefaultsFlow, porous);
      break;
    case fdsUserDefined: SetFlowParameterVisible(ppUDModelFlow, porous); break;
  }
}

// ---------------------------------------------------------------------------
// The dispatcher

void TMatSoilStrategy::UpdateFlowParameters(TMatPropKind ATriggeringParameter) {
  // Single entry point for a changed parameter. Each branch brings the dependent values up to
  // date, and the last statement then runs for each trigger, including those no branch handles.
  if (!FMatSoil) return;
  const TMatPropKind T = ATriggeringParameter;
  // A lambda instead of a stored value, because initialization decodes a new data set after this
  // point.
  const auto dataSet = [&] { return static_cast<TFlowDataSet>(FlowChoice(ppDataSetFlow)); };
  // Publishes without asking allowFlow(). ApplyFlowDataSetDefaults runs later in the same branch
  // and withdraws the property again when flow is not allowed.
  const auto publishUseDefaults = [&](bool APublished) {
    if (TQvxIntrinsicProperty* property = FMatSoil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow))
      property->SetIsPublished(APublished);
  };
  if (T == ppInitialize) {
    // The flow code has to be decoded first, since the meaning of the hydraulic code depends on
    // the data set it yields.
    DecodeFlowDataModel(NearestCode(ParValue(ppFlowDataModel)));
    DecodeHydraulicModel(NearestCode(ParValue(ppHydraulicModel)));
    SetParVisible(ppPermSecondaryHorizontal, is3D());
    const TCoordinateAxis axis = MaterialClient() ? MaterialClient()->VerticalAxis() : caYAxis;
    // The captions follow the vertical axis and stay distinct. With Z vertical they are k_x, k_z
    // and k_y for primary, vertical and secondary; with X vertical k_y, k_x and k_z. Without a
    // client Y is taken as vertical.
    SetParameterCaption(ppPermPrimaryHorizontal, axis == caXAxis ? "k_y#" : "k_x#");
    SetParameterCaption(ppPermVertical, axis == caXAxis ? "k_x#" : axis == caZAxis ? "k_z#" : "k_y#");
    SetParameterCaption(ppPermSecondaryHorizontal, axis == caZAxis ? "k_y#" : "k_z#");
    // Tables of another shape (none stored yet) get their columns and empty rows.
    for (auto [kind, rows] : {std::pair{ppTablePsiPermSat, kTablePsiPermSatRowCount},
                              std::pair{ppSplinePsiPerm, kSplineRowCount}, std::pair{ppSplinePsiSat, kSplineRowCount}})
      if (auto* table = dynamic_cast<TIPTable*>(FMatSoil->GetIntrinsicPropertyByEnum(kind));
          table && table->ColCount() != kFlowTableColumnCount) {
        table->SetColCount(kFlowTableColumnCount);
        table->SetRowCount(rows);
      }
    // Fractions read with the set stay when they fit their class.
    FKeepStoredFractions = storedFractionsFitClass();
    // The flag must cover both calls, as each can reach the step that writes representative
    // fractions. It is cleared afterwards so that a later change of class writes them again.
    TryFinally(
        [&] {
          ApplyFlowDataSet(true);
          SetFlowParameterVisible(ppDataSetFlow, true);
          ApplyFlowDataSetDefaults(dataSet() == fdsUserDefined);
        },
        [&] { FKeepStoredFractions = false; });
    // Comes last because the calls above show selectors without looking at the drainage type.
    UpdateFlowParameterStates();
  } else if (T == ppDataSetFlow || T == ppLowerUpper || T == ppSoilTypeFlow || T == ppUsdaSoilType ||
             T == ppStaringUpperSoilType || T == ppStaringLowerSoilType) {
    // Only a change of the data set itself resets the model and class. Choosing another class or
    // layer within the set keeps the other choices.
    const bool reset = T == ppDataSetFlow;
    const auto resetBuiltIn = [&] {
      SetFlowChoice(ppModelFlow, static_cast<int>(fmVanGenuchten));
      SetParValue(ppHydraulicModel, kHydraulicCodeVanGenuchten);
    };
    switch (dataSet()) {
      case fdsStandard:
        // The resets precede ApplyFlowDataSet in each case, because it encodes the choices into
        // the stored codes.
        if (reset) {
          resetBuiltIn();
          SetFlowChoice(ppSoilTypeFlow, static_cast<int>(fstCoarse));
          publishUseDefaults(true);
        }
        ApplyFlowDataSet(true);
        break;
      case fdsHypres:
        if (reset) {
          resetBuiltIn();
          SetFlowChoice(ppLowerUpper, static_cast<int>(ipulLower));
          SetFlowChoice(ppSoilTypeFlow, static_cast<int>(fstCoarse));
          publishUseDefaults(true);
        }
        ApplyFlowDataSet(true);
        break;
      case fdsUsda:
        if (reset) {
          resetBuiltIn();
          SetFlowChoice(ppUsdaSoilType, static_cast<int>(usdastSand));
          publishUseDefaults(true);
        }
        ApplyFlowDataSet(true);
        break;
      case fdsStaring:
        if (reset) {
          resetBuiltIn();
          SetFlowChoice(ppLowerUpper, static_cast<int>(ipulLower));
          SetFlowChoice(ppStaringLowerSoilType, 0);
          publishUseDefaults(true);
          SetFlowChoice(ppM50, static_cast<int>(ipM50Large));
        }
        ApplyFlowDataSet(true);
        break;
      case fdsUserDefined:
        if (reset) {
          SetFlowChoice(ppUDModelFlow, static_cast<int>(udfmVanGenuchten));
          publishUseDefaults(false);
        }
        ApplyFlowDataSet(true);
        break;
      default: unexpectedDataSet();
    }
    // Runs after the switch so that it finds the final class and layer when it looks up the table
    // row.
    ApplyFlowDataSetDefaults(dataSet() == fdsUserDefined);
  } else if (T == ppM50) {
    // M50 is part of the stored code but selects no table row, so encoding again is enough and the
    // parameter defaults are not applied.
    ApplyFlowDataSet(true);
  } else if (T == ppModelFlow || T == ppUDModelFlow || T == ppUseDefaultsFlow) {
    // A new user-defined model also changes which curve parameters are shown; the built-in models
    // only need the new code and defaults.
    if (T == ppUDModelFlow) {
      ApplyFlowDataSetDefaults(true);
      UpdateUserDefinedFlowParameterVisibility(true);
    } else {
      ApplyFlowDataSetDefaults(false);
    }
  } else if (T == ppDrainage) {
    UpdateFlowParameterStates();
  } else if (T == ppSoilRatioSmall || T == ppSoilRatioMedium) {
    BalanceSoilRatios(T);
  } else if (T == ppEinit && FlowChoice(ppUseDefaultsFlow) == static_cast<int>(udfFromGrainSizeDistribution)) {
    // The void ratio enters the permeability through the porosity, which matters only when
    // permeability is derived from the grain size.
    CalcPermeabilityFromGrainSize();
  }
  // Placed after all branches so that it picks up a primary permeability written by any of them.
  // Outside 3D the secondary value is a mirror and cannot differ.
  if (!is3D()) SetParValue(ppPermSecondaryHorizontal, ParValue(ppPermPrimaryHorizontal));
}

}  // namespace qvx
