// The sets of geogrids, anchors, ground anchors and springs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/MathHelpers.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/Format.h"
#include "runtime/AsciiText.h"

namespace qvx {

namespace {

// Table entry that the ConstructCreate methods pass field by field to addParameter. A row whose
// value has no slot in the legacy file carries kDerivedIndexInArray instead of a slot number.
struct TRow {
  TMatPropKind Kind;
  std::int32_t Index;
  // Editable and Visible are starting states only; DoUpdateParameters sets many of them again from
  // the elasticity type, isotropy and model.
  bool Editable;
  bool Visible;
};

// A geogrid strength at or below this, or above kUnsetStrengthAbove, counts as unset.
constexpr double kUnsetStrengthUpTo = 1e-5;
constexpr double kUnsetStrengthAbove = 1e9;
// An anchor spacing (or stiffness) at or below this counts as none.
constexpr double kSpacingTolerance = 1e-5;

// The two ends differ: 1e-5 itself is unset, while 1e9 itself still counts as a real strength. So
// 0 and 2e9 are unset and 50 is set.
bool isUnsetStrength(double AValue) { return AValue <= kUnsetStrengthUpTo || AValue > kUnsetStrengthAbove; }

// Without a client the model counts as 2D, so the geogrid shear stiffness is then derived and
// hidden.
bool is2DModel() {
  const TMaterialClient* client = MaterialClient();
  return !(client && client->Is3D());
}

std::string description(TMatPropKind AKind) { return std::string(ParameterInfoArray[AKind].Description); }

// The area among the thermal values, shown in 2D models (geogrids, anchors).
void showThermalArea(TMatNonSoil& ASet, TMatPropKind ATriggeringParameter) {
  // Acts on ppInitialize alone; any other trigger leaves the state of ppA as the inherited update
  // set it.
  if (ATriggeringParameter != ppInitialize || !ASet.ThermalParametersEnabled()) return;
  // A set without this parameter is passed over.
  if (TMatParameter* area = ASet.GetParameter(ppA)) {
    area->SetVisible(true);
    area->SetEditable(true);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TMatGeoGrid

namespace {

// The legacy file keeps six values per geogrid: EA1, EA2, GA, (unused), Np1, Np2.
constexpr TRow kGeogridParameters[] = {
    {ppEA1, 0, true, true},
    {ppEA2, 1, false, true},
    {ppGAShearStiffness, 2, false, true},
    {ppNp1, 4, true, false},
    {ppNp2, 5, false, false},
    {ppGAShort, kDerivedIndexInArray, false, false},
    {ppEA1Short, kDerivedIndexInArray, false, false},
    {ppEA2Short, kDerivedIndexInArray, false, false},
    {ppEA1Long, kDerivedIndexInArray, false, false},
    {ppEA2Long, kDerivedIndexInArray, false, false},
    {ppRetardationTime, kDerivedIndexInArray, false, false},
};

}  // namespace

// Each direction gets a text and a table property. InitializeMaterialProps pairs the two, and
// DoUpdateParameters publishes them for esElastoPlasticNEps only.
TQvxIntrinsicPropertyDeclarationList* TMatGeoGrid::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddElasticityDeclaration(list);
  AddDeclaration(list, ppIsIsotropic, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppN1Eps1, &TIPText::StaticClassType(), advanced);
  AddDeclaration(list, ppN1Eps1Table, &TIPNEpsilonTable::StaticClassType(), advanced);
  AddDeclaration(list, ppN2Eps2, &TIPText::StaticClassType(), advanced);
  AddDeclaration(list, ppN2Eps2Table, &TIPNEpsilonTable::StaticClassType(), advanced);
  return list;
}

// DoUpdateParameters and _Validate dereference GetParameter for several of these kinds without a
// null test, so a kind they name must keep its row in kGeogridParameters.
void TMatGeoGrid::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Geogrid";
  for (const TRow& row : kGeogridParameters) addParameter(row.Kind, row.Index, row.Editable, row.Visible);
}

// Half the smaller of the two stiffnesses: EA1 = 1000 and EA2 = 600 give 300. _Validate uses the
// same formula as the upper limit for an entered shear stiffness.
double TMatGeoGrid::GetDefaultShearStiffness() const { return std::min(value(ppEA1), value(ppEA2)) / 2.0; }

// Resolves the short names "EA" and "Np", in any letter case, to the first direction. It calls the
// inherited lookup rather than itself, so a property name that equals its own alias cannot
// recurse.
TQvxIntrinsicProperty* TMatGeoGrid::GetIntrinsicPropertyByName(const std::string& AName) {
  if (SameTextAscii(AName, "EA")) return inherited::GetIntrinsicPropertyByName(PropertyName(ppEA1));
  if (SameTextAscii(AName, "Np")) return inherited::GetIntrinsicPropertyByName(PropertyName(ppNp1));
  return inherited::GetIntrinsicPropertyByName(AName);
}

// Decides by published name rather than by kind, so lookups by kind and by name give the same
// property for the two aliases.
TQvxIntrinsicProperty* TMatGeoGrid::GetIntrinsicPropertyOfKind(TMatPropKind AKind) {
  // The kinds published as "EA" and "Np" take the first direction's, as their names do.
  if (const std::string name = PropertyName(AKind); SameTextAscii(name, "EA") || SameTextAscii(name, "Np"))
    return GetIntrinsicPropertyByName(name);
  return inherited::GetIntrinsicPropertyOfKind(AKind);
}

void TMatGeoGrid::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  SetElasticityType(esElastic);
  OfferElasticityValues({esElastic, esElastoPlastic, esElastoPlasticNEps, esViscoElastic});
  setTextToCaption(ppN1Eps1, ppN1Eps1Table, false);
  // Both tables start with the same numbers, so the two directions of a new set agree.
  setTableRows(ppN1Eps1Table, {0.0, 0.0, 1.0, 1000.0});
  setTextToCaption(ppN2Eps2, ppN2Eps2Table, false);
  setTableRows(ppN2Eps2Table, {0.0, 0.0, 1.0, 1000.0});
}

// The inherited step runs first, so the state given to ppA here is the final one.
void TMatGeoGrid::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  inherited::UpdateThermalParameters(ATriggeringParameter);
  showThermalArea(*this, ATriggeringParameter);
}

// Works in a fixed order, each step reading the results of the one before: on ppInitialize
// complete the second direction and infer isotropy, copy the first direction if isotropic, choose
// the type from the strengths, apply the type's own values, and last set what is shown and locked.
// T is the parameter whose change started the pass.
void TMatGeoGrid::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  const bool twoD = is2DModel();
  if (T == ppInitialize) {
    // A second direction with neither strength nor stiffness is taken as absent and filled from
    // the first: EA1 = 1000 and Np1 = 50 give EA2 = 1000, Np2 = 50 and a shear stiffness of 500.
    // One nonzero value in it is enough to keep it as loaded. This has to precede the isotropy
    // test, which would otherwise compare against zeros.
    if (value(ppNp2) == 0.0 && value(ppEA2) == 0.0) {
      setValue(ppNp2, value(ppNp1));
      setValue(ppEA2, value(ppEA1));
      // Needs EA2 copied already; with EA2 still 0 the default would come out as 0.
      setValue(ppGAShearStiffness, GetDefaultShearStiffness());
    }
    const bool sameStrength = IsClose(value(ppNp1), value(ppNp2), kIsotropyTolerance);
    // Isotropy is inferred from the values on ppInitialize, replacing the flag held before. The
    // viscoelastic type compares its short-term and long-term stiffnesses; the others also need
    // the shear stiffness to match its default, so EA1 = EA2 = 1000 with a shear stiffness of 300
    // is not isotropic, as the default is 500.
    if (ElasticityType() == esViscoElastic)
      SetIsIsotropic(IsClose(value(ppEA1Short), value(ppEA2Short), kIsotropyTolerance) &&
                     IsClose(value(ppEA1Long), value(ppEA2Long), kIsotropyTolerance) && sameStrength);
    else
      SetIsIsotropic(sameStrength && IsClose(value(ppEA1), value(ppEA2), kIsotropyTolerance) &&
                     IsClose(value(ppGAShearStiffness), GetDefaultShearStiffness(), kIsotropyTolerance));
  }
  const bool isotropic = IsIsotropic();
  // While isotropic, the first direction wins on every pass, whatever the trigger, so a differing
  // value in the second direction does not last.
  if (isotropic) {
    setValue(ppNp2, value(ppNp1));
    setValue(ppEA2, value(ppEA1));
  }
  // In 2D the shear stiffness follows EA1 and EA2 even for an anisotropic set; only an anisotropic
  // set in 3D keeps its own value.
  if (isotropic || twoD) setValue(ppGAShearStiffness, GetDefaultShearStiffness());
  // The strengths choose between esElastic and esElastoPlastic, and one set strength is enough:
  // Np1 = 0 with Np2 = 50 gives esElastoPlastic. The other two types are left alone, since
  // strengths cannot tell them apart. Runs after the isotropic copy so that both strengths are
  // current.
  if ((T == ppInitialize || T == ppNp1 || T == ppNp2) && ElasticityType() != esElastoPlasticNEps &&
      ElasticityType() != esViscoElastic)
    SetElasticityType(isUnsetStrength(value(ppNp1)) && isUnsetStrength(value(ppNp2)) ? esElastic : esElastoPlastic);

  // Read only now, because the type may have just changed and everything below depends on it.
  const TElasticitySetting type = ElasticityType();
  const bool ep = type == esElastoPlastic;
  const bool neps = type == esElastoPlasticNEps;
  const bool visco = type == esViscoElastic;
  setVisible(ppNp1, ep || visco);
  setEditable(ppNp1, ep || visco);
  setVisible(ppNp2, ep || visco);
  setEditable(ppNp2, !isotropic);
  // An elastic set holds unlimited strengths. When Np1 or Np2 is itself the trigger the entered
  // value stays, and is replaced on a later pass with another trigger if the set is still elastic.
  if (T != ppNp1 && T != ppNp2 && type == esElastic) {
    setValue(ppNp1, kUnlimitedAxialForce);
    setValue(ppNp2, value(ppNp1));
  }
  if (neps) {
    auto* first = propertyOf<TIPNEpsilonTable>(ppN1Eps1Table);
    auto* second = propertyOf<TIPNEpsilonTable>(ppN2Eps2Table);
    // The second table is overwritten only when isotropy or the first table changes, and not
    // during a revert, where the copy would interfere with the values being restored.
    if ((T == ppIsIsotropic || T == ppN1Eps1Table) && isotropic && !RevertOperationInProgress() && first && second)
      second->SetValues(TableValues(*first));
    // The stiffness comes from the table, with the present value in standard units as input. This
    // follows the table copy above, so an isotropic set derives EA2 from the copied rows.
    if (first) storeSilently(ppEA1, first->CalculateEAValue(GetParameter(ppEA1)->Value()->GetValueInStandardUnits()));
    if (second) storeSilently(ppEA2, second->CalculateEAValue(GetParameter(ppEA2)->Value()->GetValueInStandardUnits()));
    // Replaces the default stored earlier in the pass. The parameter is hidden for this type and
    // _Validate skips its limit.
    setValue(ppGAShearStiffness, 0.0);
  }
  if (visco) {
    // Copies only when isotropy or a first-direction stiffness changes. On ppInitialize the loaded
    // values stay, even where they differ within the tolerance.
    if ((T == ppIsIsotropic || T == ppEA1Short || T == ppEA1Long) && isotropic) {
      setValue(ppEA2Short, value(ppEA1Short));
      setValue(ppEA2Long, value(ppEA1Long));
    }
    // Follows the copy so that it sees the new second direction: short-term stiffnesses of 800 and
    // 800 give 400. An anisotropic set in 3D keeps the entered value.
    if (isotropic || twoD) setValue(ppGAShort, std::min(value(ppEA1Short), value(ppEA2Short)) / 2.0);
  }

  // Shown (published) and locked (read-only) by material type and model.
  const bool x = !twoD && !visco && !neps;
  // x and y cannot both hold: in 3D the viscoelastic type shows ppGAShort, the elastic and
  // elastoplastic types show ppGAShearStiffness, and the N-Eps type shows neither. In 2D both are
  // hidden.
  const bool y = !twoD && visco;
  // Takes "locked" and inverts it for setEditable, whereas propertyState below passes it on
  // unchanged to setReadOnly. Parameters are hidden, properties unpublished.
  const auto parameterState = [&](TMatPropKind AKind, bool AShown, bool ALocked) {
    setVisible(AKind, AShown);
    setEditable(AKind, !ALocked);
  };
  const auto propertyState = [&](TMatPropKind AKind, bool AShown, bool ALocked) {
    setPublished(AKind, AShown);
    setReadOnly(AKind, ALocked);
  };
  parameterState(ppEA1, !visco, visco);
  // A second-direction stiffness stays in view while isotropic but is locked, because its value is
  // copied from the first direction. ppEA2Short and ppEA2Long follow the same pattern.
  parameterState(ppEA2, !visco, isotropic);
  parameterState(ppGAShearStiffness, x, !x);
  propertyState(ppN1Eps1, neps, !neps);
  propertyState(ppN1Eps1Table, neps, !neps);
  propertyState(ppN2Eps2, neps, isotropic);
  propertyState(ppN2Eps2Table, neps, !neps);
  parameterState(ppEA1Short, visco, !visco);
  parameterState(ppEA2Short, visco, isotropic);
  parameterState(ppGAShort, y, !y);
  parameterState(ppEA1Long, visco, !visco);
  parameterState(ppEA2Long, visco, isotropic);
  parameterState(ppRetardationTime, visco, !visco);
}

// Validates only what the current type shows. The inherited outcome is the starting value of
// result, which is then handed to each check and returned.
bool TMatGeoGrid::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  for (TMatPropKind kind : {ppEA1, ppEA2})
    check(GetParameter(kind)->GetVisible() && IsNotPositive(value(kind)), kind, "Normal stiffness is zero!",
          "Enter proper EA value.");
  const TElasticitySetting type = ElasticityType();
  if (GetParameter(ppGAShearStiffness)->GetVisible() && type != esElastoPlasticNEps) {
    // The limit itself is allowed: with stiffnesses of 1000 and 600, a shear stiffness of 300
    // passes and 301 is reported.
    const double limit = std::min(value(ppEA1), value(ppEA2)) / 2.0;
    ReportIssue(value(ppGAShearStiffness) > limit, ppGAShearStiffness,
                Format(TranslateText("Shear stiffness is too high (> %s)!"), {FormatMaterialValue(limit)}),
                Format(TranslateText("Enter proper %s value."), {std::string("GA")}), AValidateEventFunc,
                AContinueValidating, result);
  }
  if (type == esElastoPlasticNEps) {
    for (TMatPropKind kind : {ppN1Eps1Table, ppN2Eps2Table}) {
      // A table that is missing, unpublished or read-only makes the condition false; the cast of a
      // null pointer is simply null.
      TQvxIntrinsicProperty* table = GetIntrinsicPropertyByEnum(kind);
      check.Table(table && table->IsPublished() && !table->GetReadOnly(), dynamic_cast<TIPTable*>(table), kind,
                  "N-Eps table contains invalid values!");
    }
  } else if (type == esViscoElastic) {
    // Written as "not greater", so equal values are reported too: 1000 against 1000 gives the "<="
    // message.
    for (const auto& [shortTerm, longTerm] : {std::pair{ppEA1Short, ppEA1Long}, std::pair{ppEA2Short, ppEA2Long}})
      ReportIssue(GetParameter(shortTerm)->GetVisible() && !(value(shortTerm) > value(longTerm)), shortTerm,
                  Format(TranslateText("%s <= %s!"), {description(shortTerm), description(longTerm)}),
                  Format(TranslateText("A value > %s is recommended."), {description(longTerm)}), AValidateEventFunc,
                  AContinueValidating, result);
    // The short-term stiffnesses need no test for zero of their own: one that exceeds a positive
    // long-term value is positive as well.
    for (TMatPropKind kind : {ppEA1Long, ppEA2Long, ppRetardationTime})
      ReportIssue(GetParameter(kind)->GetVisible() && IsNotPositive(value(kind)), kind,
                  Format(TranslateText("%s is zero!"), {description(kind)}),
                  TranslateText("A value > 0 is recommended."), AValidateEventFunc, AContinueValidating, result);
  }
  return result;
}

// ---------------------------------------------------------------------------
// TMatAnchor, TMatAnchor2D, TMatAnchor3D

namespace {

// The legacy file keeps six values per anchor: EA per spacing, tension strength,
// spacing, compression strength, residual tension and compression strengths.
constexpr TRow kAnchorParameters[] = {
    {ppLSpacing, 2, true, true},
    {ppEAPerLength, 0, false, false},
    {ppMaxTensPerLength, kDerivedIndexInArray, false, false},
    {ppMaxCompPerLength, kDerivedIndexInArray, false, false},
    {ppEA, kDerivedIndexInArray, true, true},
    {ppMaxTens, 1, true, false},
    {ppMaxComp, 3, true, false},
    {ppAnchrResidualTens, 4, true, false},
    {ppAnchrResidualComp, 5, true, false},
    {ppAnchrResidualTensPerLength, kDerivedIndexInArray, false, false},
    {ppAnchrResidualCompPerLength, kDerivedIndexInArray, false, false},
};

// The strengths an elastic anchor holds as unlimited, and their per-length kinds.
constexpr TMatPropKind kAnchorUnlimitedKinds[] = {
    ppMaxTens,           ppMaxComp,           ppMaxTensPerLength,           ppMaxCompPerLength,
    ppAnchrResidualTens, ppAnchrResidualComp, ppAnchrResidualTensPerLength, ppAnchrResidualCompPerLength};

}  // namespace

TQvxIntrinsicPropertyDeclarationList* TMatAnchor::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

// A loaded stiffness arrives in ppEAPerLength, the row with a file slot; ppEA has none and is
// worked out in DoUpdateParameters.
void TMatAnchor::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Anchor";
  for (const TRow& row : kAnchorParameters) addParameter(row.Kind, row.Index, row.Editable, row.Visible);
}

void TMatAnchor::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  SetElasticityType(esElastic);
  OfferElasticityValues({esElastic, esElastoPlastic, esElstPlstcWithResidualStrength});
  // With a spacing of 1 the per-length values equal the totals.
  initialValue(ppLSpacing, 1.0);
  initialValue(ppEA, 0.0);
  initialValue(ppEAPerLength, 0.0);
  // Matches the esElastic type set above, for which DoUpdateParameters also holds the strengths at
  // kUnlimitedMoment.
  for (TMatPropKind kind : kAnchorUnlimitedKinds) initialValue(kind, kUnlimitedMoment);
}

void TMatAnchor::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  inherited::UpdateThermalParameters(ATriggeringParameter);
  showThermalArea(*this, ATriggeringParameter);
}

// Divides a total by the spacing: 200000 at a spacing of 2.5 gives 80000. At a spacing of 1e-5 or
// less the per-length value keeps its last state, which avoids a division by zero.
void TMatAnchor::UpdatePerLengthValue(TMatPropKind APerLengthKind, TMatPropKind ATotalKind) {
  const double spacing = value(ppLSpacing);
  if (spacing > kSpacingTolerance) setValue(APerLengthKind, value(ATotalKind) / spacing);
}

// The totals lead and the per-length values follow. The one reverse step is on ppInitialize, where
// a missing EA is rebuilt from its per-length value. The strengths are brought into line with the
// type before their per-length values are computed at the end.
void TMatAnchor::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  const auto updateStiffnessAndStrengths = [&] {
    UpdatePerLengthValue(ppEAPerLength, ppEA);
    UpdatePerLengthValue(ppMaxTensPerLength, ppMaxTens);
    UpdatePerLengthValue(ppMaxCompPerLength, ppMaxComp);
  };
  // A loaded 80000 per length at a spacing of 2.5 gives an EA of 200000. An EA above 1e-5 is kept,
  // and the per-length value is recomputed from it.
  if (T == ppInitialize) {
    // A loaded anchor carries EA per spacing: EA follows from it.
    if (value(ppEA) <= kSpacingTolerance) setValue(ppEA, value(ppEAPerLength) * value(ppLSpacing));
    // Must come after EA is rebuilt; run earlier, it would divide an EA of 0 and overwrite the
    // loaded per-length stiffness.
    updateStiffnessAndStrengths();
  } else if (T == ppEA || T == ppLSpacing) {
    updateStiffnessAndStrengths();
  }
  const TElasticitySetting type = ElasticityType();
  const bool residual = type == esElstPlstcWithResidualStrength;
  setVisible(ppMaxTens, type == esElastoPlastic || residual);
  setVisible(ppMaxComp, type == esElastoPlastic || residual);
  setVisible(ppAnchrResidualTens, residual);
  setVisible(ppAnchrResidualComp, residual);
  // Strengths are reset only on initialization or a change of type. For
  // esElstPlstcWithResidualStrength neither branch runs, so the entered residual strengths stay.
  if (T == ppInitialize || T == ppElasticity) {
    if (type == esElastic) {
      for (TMatPropKind kind : {ppMaxComp, ppMaxTens, ppAnchrResidualComp, ppAnchrResidualTens})
        storeSilently(kind, kUnlimitedMoment);
    } else if (type == esElastoPlastic) {
      // Without a separate residual strength the residual equals the full strength, meaning no
      // drop after yielding.
      setValue(ppAnchrResidualComp, value(ppMaxComp));
      setValue(ppAnchrResidualTens, value(ppMaxTens));
      UpdatePerLengthValue(ppAnchrResidualCompPerLength, ppAnchrResidualComp);
      UpdatePerLengthValue(ppAnchrResidualTensPerLength, ppAnchrResidualTens);
    }
  }
  // Repeated on every pass, because a strength may have been edited directly or changed by the
  // type branch above, after the earlier update.
  UpdatePerLengthValue(ppMaxTensPerLength, ppMaxTens);
  UpdatePerLengthValue(ppMaxCompPerLength, ppMaxComp);
  UpdatePerLengthValue(ppAnchrResidualCompPerLength, ppAnchrResidualComp);
  UpdatePerLengthValue(ppAnchrResidualTensPerLength, ppAnchrResidualTens);
}

// Not read-only: with residual strengths in use it may change the set while validating it.
bool TMatAnchor::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppEA)), ppEA, "Normal stiffness is zero!", "Enter proper EA value.");
  check(IsNotPositive(value(ppMaxComp)), ppMaxComp, "Strength is zero!", "Enter proper FMax value.");
  // A residual strength above its strength is corrected, not reported.
  if (ElasticityType() == esElstPlstcWithResidualStrength) {
    // With a compression strength of 100, a residual of 120 becomes 100. The correction leaves
    // result untouched.
    if (!(value(ppAnchrResidualComp) < value(ppMaxComp))) SetParameterValue(ppAnchrResidualComp, value(ppMaxComp));
    if (!(value(ppAnchrResidualTens) < value(ppMaxTens))) SetParameterValue(ppAnchrResidualTens, value(ppMaxTens));
  }
  return result;
}

// Only the 2D anchor tests the spacing; TMatAnchor3D fixes it at 1.
bool TMatAnchor2D::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppLSpacing)), ppLSpacing, "Spacing is zero!", "Enter proper spacing.");
  return result;
}

// The spacing is set before the inherited update, which multiplies by it to rebuild EA. A loaded
// 80000 per length then gives an EA of 80000, where a spacing of 2.5 still in place would give
// 200000.
void TMatAnchor3D::DoUpdateParameters(TMatPropKind T) {
  if (T == ppInitialize) {
    setValue(ppLSpacing, 1.0);
    setEditable(ppLSpacing, false);
  }
  inherited::DoUpdateParameters(T);
}

// ---------------------------------------------------------------------------
// TMatGroundAnchor

namespace {

// No row has a legacy file slot, unlike the geogrid and anchor tables.
constexpr TRow kGroundAnchorParameters[] = {
    {ppEAAnchor, kDerivedIndexInArray, true, true}, {ppFmaxAnchor, kDerivedIndexInArray, true, true},
    {ppE, kDerivedIndexInArray, true, true},        {ppD, kDerivedIndexInArray, true, true},
    {ppA, kDerivedIndexInArray, false, false},      {ppTtop, kDerivedIndexInArray, true, true},
    {ppTbottom, kDerivedIndexInArray, true, true},  {ppIyy, kDerivedIndexInArray, false, false},
    {ppIzz, kDerivedIndexInArray, false, false},    {ppIyz, kDerivedIndexInArray, false, false},
};

}  // namespace

TQvxIntrinsicPropertyDeclarationList* TMatGroundAnchor::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

void TMatGroundAnchor::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Ground anchor";
  for (const TRow& row : kGroundAnchorParameters) addParameter(row.Kind, row.Index, row.Editable, row.Visible);
}

void TMatGroundAnchor::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  SetElasticityType(esElastic);
  OfferElasticityValues({esElastic, esElastoPlastic});
  for (TMatPropKind kind : {ppEAAnchor, ppFmaxAnchor, ppE, ppA, ppIyy, ppIzz, ppTtop, ppTbottom})
    initialValue(kind, 0.0);
}

// Area and diameter are derived from each other, with the trigger deciding the direction: on
// ppInitialize or ppA the area leads, on ppD the diameter does. The moments of inertia are
// computed only in the ppD branch.
void TMatGroundAnchor::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  if (T == ppInitialize || T == ppA) {
    // A negative area (a damaged file) has no diameter: none.
    const double area = value(ppA);
    // Inverts the area of a solid circle: 0.0314159 gives a diameter of 0.2.
    setValue(ppD, area > 0.0 ? std::sqrt(4.0 * area / std::numbers::pi) : 0.0);
  }
  if (T == ppD) {
    const double d = value(ppD);
    // For d = 0.2, d2 is 0.04, the area is 0.0314159 and Iyy is about 7.854e-5.
    const double d2 = d * d;
    setValue(ppA, std::numbers::pi * d2 / 4.0);
    setValue(ppIyy, std::numbers::pi * d2 * d2 / 64.0);
    // A circle has the same moment of inertia about both axes and no product of inertia, so Iyy
    // has to be set first and is reused.
    setValue(ppIzz, value(ppIyy));
    setValue(ppIyz, 0.0);
  }
  const bool elastic = ElasticityType() == esElastic;
  setVisible(ppFmaxAnchor, !elastic);
  // Applied on every pass while elastic, so an earlier strength is lost and a switch to
  // esElastoPlastic starts from the unlimited value.
  if (elastic) setValue(ppFmaxAnchor, kUnlimitedMoment);
}

bool TMatGroundAnchor::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppEAAnchor)), ppEAAnchor, "EA is zero!", "Enter proper EA value.");
  return result;
}

// ---------------------------------------------------------------------------
// TMatSpring

TQvxIntrinsicPropertyDeclarationList* TMatSpring::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The direction, the linearity flag and the curve are intrinsic properties; the stiffness ppEAL
  // is the one parameter this class adds itself.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddDeclaration(list, ppIsLinear, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalX, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalY, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalZ, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppXYListNu, &TIPXYList::StaticClassType(), advanced);
  return list;
}

void TMatSpring::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Spring";
  addParameter(ppEAL, kDerivedIndexInArray, true, true);
}

void TMatSpring::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // The start direction is a unit vector along Y.
  setDirection(0.0, 1.0, 0.0);
  // A new spring is linear, so the curve given next stays unpublished until the flag is cleared.
  setBooleanValue(ppIsLinear, true);
  setTableRows(ppXYListNu, {0.0, 0.0, 3.1, 54.0, 12.9, 90.9});
  initialValue(ppEAL, 0.0);
}

// Shows either the stiffness or the curve, depending on the linearity flag. Only visibility
// changes here, so the hidden one keeps its value when the flag is switched back.
void TMatSpring::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  const bool linear = IsLinear();
  setVisible(ppEAL, linear);
  setPublished(ppXYListNu, !linear);
}

bool TMatSpring::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppEAL)), ppEAL, "EA/L is zero!", "Enter proper EA/L value.");
  return result;
}

}  // namespace qvx
