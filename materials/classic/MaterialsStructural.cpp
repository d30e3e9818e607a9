#include "materials/classic/MaterialsStructural.h"

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialTableProperties.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxBaseClasses.h"
#include "runtime/TryFinally.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TMatNonSoil

void TMatNonSoil::AddElasticityDeclaration(TQvxIntrinsicPropertyDeclarationList* AList) {
  const std::vector<std::string>& captions = EnumerationCaptions<TElasticitySetting>();
  AddMaterialEnumerationIntrinsicPropertyDeclaration(AList, ppElasticity,
                                                     &TIPEnumerationTyped<TElasticitySetting>::StaticClassType(),
                                                     captions, captions, TQvxIntrinsicPropertyConfig{ipkAdvanced});
}

void TMatNonSoil::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  for (TMatPropKind kind : kNonSoilThermalKinds) addParameter(kind, kDerivedIndexInArray, false, false);
  if (HasThermalArea()) addParameter(ppA, kDerivedIndexInArray, false, false);
}

TMatParameter* TMatNonSoil::addParameter(TMatPropKind AKind, std::int32_t AIndexInArray, bool AEditable,
                                         bool AVisible) {
  TMatParameter* parameter = AddNewParameter(AKind, AIndexInArray, AEditable, AVisible);
  parameter->SetVisible(AVisible);
  return parameter;
}

bool TMatNonSoil::ThermalParametersEnabled() const {
  const TMaterialClient* client = MaterialClient();
  return !(client && client->Is3D());
}

void TMatNonSoil::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  if (ATriggeringParameter != ppInitialize) return;
  const bool enabled = ThermalParametersEnabled();
  for (TMatPropKind kind : kNonSoilThermalKinds) {
    setVisible(kind, enabled);
    setEditable(kind, enabled);
  }
  if (HasThermalArea()) {
    setVisible(ppA, false);
    setEditable(ppA, false);
  }
}

void TMatNonSoil::DoUpdateParameters(TMatPropKind ATriggeringParameter) {
  inherited::DoUpdateParameters(ATriggeringParameter);
  switch (ATriggeringParameter) {
    case ppInitialize:
    case ppA:
    case ppNonSoilSpecificHeatCapacity:
    case ppNonSoilThermalConductivity:
    case ppNonSoilDensity:
    case ppThermalExpansion: UpdateThermalParameters(ATriggeringParameter); break;
    default: break;
  }
}

void TMatNonSoil::DoAssign(TQvxObject* ASource) {
  WithChoicesSnapshot(*this, [&] {
    BeginUpdate();
    TryFinally(
        [&] {
          inherited::DoAssign(ASource);
          NotifyObserversOfChange();
        },
        [&] { EndUpdate(); });
  });
}

TElasticitySetting TMatNonSoil::ElasticityType() {
  auto* choice = propertyOf<TIPEnumerationTyped<TElasticitySetting>>(ppElasticity);
  return choice ? choice->GetValue() : esElastic;
}

void TMatNonSoil::SetElasticityType(TElasticitySetting AValue) {
  if (auto* choice = propertyOf<TIPEnumerationTyped<TElasticitySetting>>(ppElasticity)) choice->SetValue(AValue);
}

void TMatNonSoil::OfferElasticityValues(const std::vector<TElasticitySetting>& AValues) {
  auto* choice = propertyOf<TIPEnumerationTyped<TElasticitySetting>>(ppElasticity);
  if (!choice) return;
  std::vector<std::int32_t> ordinals;
  ordinals.reserve(AValues.size());
  for (TElasticitySetting value : AValues) ordinals.push_back(static_cast<std::int32_t>(value));
  WithChoicesSnapshot(*this, [&] { choice->EnableValuesExclusively(ordinals); });
}

void TMatNonSoil::ReportIssue(bool ACondition, TMatPropKind AKind, std::string_view AProblem,
                              const std::string& AAdvice, const TValidateEventFunc& AValidateEventFunc,
                              bool& AContinueValidating, bool& AResult) {
  if (!ACondition) return;
  ReportValidationIssue(true, veError, TranslateText(AProblem) + "\r\n" + AAdvice, AValidateEventFunc, AKind,
                        AContinueValidating, AResult);
}

void TMatNonSoil::setValue(TMatPropKind AKind, double AValue) {
  if (GetParameter(AKind)) SetParameterValue(AKind, AValue);
}

void TMatNonSoil::initialValue(TMatPropKind AKind, double AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->Value()->SetPresentationValue(AValue);
}

void TMatNonSoil::storeSilently(TMatPropKind AKind, double AStandardValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->Value()->SetValueInStandardUnits(AStandardValue);
}

void TMatNonSoil::setEditable(TMatPropKind AKind, bool AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->SetEditable(AValue);
}

void TMatNonSoil::setVisible(TMatPropKind AKind, bool AValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->SetVisible(AValue);
}

void TMatNonSoil::setPublished(TMatPropKind AKind, bool APublished) {
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetIsPublished(APublished);
}

void TMatNonSoil::setReadOnly(TMatPropKind AKind, bool AReadOnly) {
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetReadOnly(AReadOnly);
}

bool TMatNonSoil::booleanValue(TMatPropKind AKind) {
  auto* flag = propertyOf<TIPBoolean>(AKind);
  return flag && flag->GetValue();
}

void TMatNonSoil::setBooleanValue(TMatPropKind AKind, bool AValue) {
  if (auto* flag = propertyOf<TIPBoolean>(AKind)) flag->SetValue(AValue);
}

// ---------------------------------------------------------------------------
// The kinds without sets of their own yet

namespace {

// The area among the thermal values, shown in 2D models (geogrids, anchors).
void showThermalArea(TMatNonSoil& ASet, TMatPropKind ATriggeringParameter) {
  if (ATriggeringParameter != ppInitialize || !ASet.ThermalParametersEnabled()) return;
  if (TMatParameter* area = ASet.GetParameter(ppA)) {
    area->SetVisible(true);
    area->SetEditable(true);
  }
}

}  // namespace

TQvxIntrinsicPropertyDeclarationList* TMatGeoGrid::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

void TMatGeoGrid::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Geogrid";
}

void TMatGeoGrid::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic, esElastoPlasticNEps, esViscoElastic});
}

void TMatGeoGrid::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  inherited::UpdateThermalParameters(ATriggeringParameter);
  showThermalArea(*this, ATriggeringParameter);
}

TQvxIntrinsicPropertyDeclarationList* TMatAnchor::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

void TMatAnchor::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Anchor";
}

void TMatAnchor::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic, esElstPlstcWithResidualStrength});
}

void TMatAnchor::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  inherited::UpdateThermalParameters(ATriggeringParameter);
  showThermalArea(*this, ATriggeringParameter);
}

TQvxIntrinsicPropertyDeclarationList* TMatGroundAnchor::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

void TMatGroundAnchor::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Ground anchor";
}

void TMatGroundAnchor::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic});
}

void TMatSpring::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Spring";
}

TQvxIntrinsicPropertyDeclarationList* TMatBeamWithPredefinedTypes::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  AddElasticityDeclaration(list);
  return list;
}

void TMatBeamWithPredefinedTypes::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic});
}

void TMatBeam::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Beam";
}

void TMatEmbeddedPile::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = MaterialClassType().GetMaterialTypeName();
}

void TMatEmbeddedPile2D::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = MaterialClassType().GetMaterialTypeName();
}

void TMatEmbeddedPile2D::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic, esElastoPlasticMK});
}

// ---------------------------------------------------------------------------
// Registration

namespace {

// The concrete classes the command language knows, in the family's order.
std::vector<const TQvxObjectClass*> legacyStructuralClasses() {
  return {
      &TMatPlate2D::StaticClassType(),  &TMatGeoGrid::StaticClassType(),      &TMatAnchor2D::StaticClassType(),
      &TMatAnchor3D::StaticClassType(), &TMatGroundAnchor::StaticClassType(), &TMatSpring::StaticClassType(),
      &TMatPlate3D::StaticClassType(),  &TMatWall::StaticClassType(),         &TMatFloor::StaticClassType(),
      &TMatBeam::StaticClassType(),     &TMatEmbeddedPile::StaticClassType(), &TMatEmbeddedPile2D::StaticClassType()};
}

}  // namespace

void RegisterLegacyStructuralMaterialClasses() {
  if (!GetHiddenSetting("USE_LEGACY_MATERIALS")) return;
  for (const TQvxObjectClass* metaClass : legacyStructuralClasses())
    TQvxObjectClassRegistry::RegisterClassIfAbsent(metaClass);
}

void UnregisterLegacyStructuralMaterialClasses() {
  for (const TQvxObjectClass* metaClass : legacyStructuralClasses())
    if (TQvxObjectClassRegistry::GetClassByTypeName(metaClass->GetObjectTypeName()) == metaClass)
      TQvxObjectClassRegistry::UnregisterClass(metaClass);
}

}  // namespace qvx
