/*
 * Implements the shared base of the structural material sets, plus the registration of the
 * concrete classes. The base creates the thermal parameters hidden and locked, and a later
 * ppInitialize update decides which of them are shown. The helpers look a property or parameter up
 * by kind and do nothing, or return a fallback, when the set lacks it, so code shared by several
 * sets can call them without asking first. Validation goes through TChecks, which passes failures
 * to ReportIssue and shares one result and one continue flag across a run of checks.
 */
#include "materials/classic/MaterialsStructural.h"

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "objects/QvxAdvancedTables.h"
#include "materials/classic/MaterialTableProperties.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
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
  // These start hidden and locked; UpdateThermalParameters opens them once ppInitialize arrives.
  // The area is created only for sets whose HasThermalArea says so, and the same test guards its
  // later updates.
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
  // A set without a client counts as 2D, so its thermal values are enabled.
  const TMaterialClient* client = MaterialClient();
  return !(client && client->Is3D());
}

void TMatNonSoil::UpdateThermalParameters(TMatPropKind ATriggeringParameter) {
  // Visibility depends on the kind of model and not on a value, so edits of single thermal values
  // leave here at once.
  if (ATriggeringParameter != ppInitialize) return;
  const bool enabled = ThermalParametersEnabled();
  for (TMatPropKind kind : kNonSoilThermalKinds) {
    setVisible(kind, enabled);
    setEditable(kind, enabled);
  }
  // The area stays hidden here even when the other values are shown; sets that want it visible
  // override this method.
  if (HasThermalArea()) {
    setVisible(ppA, false);
    setEditable(ppA, false);
  }
}

void TMatNonSoil::DoUpdateParameters(TMatPropKind ATriggeringParameter) {
  inherited::DoUpdateParameters(ATriggeringParameter);
  // Edits of thermal values are passed on as well as ppInitialize. The base method ignores them,
  // but it is virtual, so an override can react to them.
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
  // The snapshot encloses the whole update. Observers are notified while the update is still open,
  // and EndUpdate sits in the finally part so that a copy that throws cannot leave the update
  // count raised.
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
  // The property takes ordinals, hence the conversion above. An empty AValues passes on an empty
  // list.
  WithChoicesSnapshot(*this, [&] { choice->EnableValuesExclusively(ordinals); });
}

void TMatNonSoil::ReportIssue(bool ACondition, TMatPropKind AKind, const std::string& AProblem,
                              const std::string& AAdvice, const TValidateEventFunc& AValidateEventFunc,
                              bool& AContinueValidating, bool& AResult) {
  // A passing check leaves AContinueValidating and AResult untouched, so an earlier failure
  // survives the checks that follow it.
  if (!ACondition) return;
  ReportValidationIssue(true, veError, AProblem + "\r\n" + AAdvice, AValidateEventFunc, AKind, AContinueValidating,
                        AResult);
}

void TMatNonSoil::TChecks::operator()(bool ACondition, TMatPropKind AKind, std::string_view AProblem,
                                      std::string_view AAdvice) const {
  // The condition is tested before translating, so passing checks cost no text lookups. Continue
  // and Result are references to the caller's variables, so a TChecks must not outlive them.
  if (ACondition) ReportIssue(true, AKind, TranslateText(AProblem), TranslateText(AAdvice), Func, Continue, Result);
}

void TMatNonSoil::TChecks::Table(bool AApplies, TQvxIntrinsicProperty* ATable, TMatPropKind AKind,
                                 std::string_view AProblem) const {
  // The cast also yields null for a null ATable, so a set without the table skips the check just
  // as one to which it does not apply.
  auto* table = dynamic_cast<TIPElastoplasticTable*>(ATable);
  if (!AApplies || !table) return;
  bool hasError = false;
  std::string message;
  table->ValidateValues(hasError, message, kTableTolerance);
  // Only the problem text is translated here; the table's message is handed on as it was filled
  // in.
  ReportIssue(hasError, AKind, TranslateText(AProblem), message, Func, Continue, Result);
}

void TMatNonSoil::setValue(TMatPropKind AKind, double AValue) {
  if (GetParameter(AKind)) SetParameterValue(AKind, AValue);
}

void TMatNonSoil::storeSilently(TMatPropKind AKind, double AStandardValue) {
  if (TMatParameter* parameter = GetParameter(AKind)) parameter->Value()->SetValueInStandardUnits(AStandardValue);
}

void TMatNonSoil::setPublished(TMatPropKind AKind, bool APublished) {
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetIsPublished(APublished);
}

void TMatNonSoil::setReadOnly(TMatPropKind AKind, bool AReadOnly) {
  if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind)) property->SetReadOnly(AReadOnly);
}

void TMatNonSoil::setTextToCaption(TMatPropKind AKind, TMatPropKind ACaptionKind, bool AOnlyWhenEmpty) {
  auto* text = propertyOf<TIPText>(AKind);
  TQvxIntrinsicProperty* captioned = GetIntrinsicPropertyByEnum(ACaptionKind);
  // With AOnlyWhenEmpty set, a text that already has content is kept; without it, the caption
  // overwrites whatever is there.
  if (text && captioned && (!AOnlyWhenEmpty || text->GetValue().empty())) text->SetValue(captioned->PropertyCaption());
}

void TMatNonSoil::setTableRows(TMatPropKind AKind, std::initializer_list<double> AValues) {
  TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(AKind);
  // A kind may be backed by either table type, so both casts are tried; a missing property fails
  // both. The values are one flat run: for two columns, {0, 0, 1, 5} means the rows (0, 0) and (1,
  // 5).
  if (auto* list = dynamic_cast<TIPTable*>(property)) list->SetValues(AValues);
  if (auto* table = dynamic_cast<TIPAdvancedTableDoubles*>(property)) table->SetValues(AValues);
}

std::vector<double> TMatNonSoil::TableValues(const TIPAdvancedTableDoubles& ATable) {
  std::vector<double> values;
  const std::int32_t columns = ATable.ColumnCount();
  // A negative column count is taken as 0, since converting it to size_t would request an enormous
  // reservation.
  values.reserve(static_cast<std::size_t>(ATable.RowCount()) * static_cast<std::size_t>(columns > 0 ? columns : 0));
  // GetValue takes the column first, although the cells are collected row by row: two columns and
  // two rows give (0,0), (1,0), (0,1), (1,1) as column and row.
  for (std::int32_t row = 0; row < ATable.RowCount(); ++row)
    for (std::int32_t column = 0; column < columns; ++column) values.push_back(ATable.GetValue(column, row));
  return values;
}

// The components are stored as given, without scaling to unit length, and each one is skipped on
// its own if its property is missing.
void TMatNonSoil::setDirection(double AX, double AY, double AZ) {
  const std::pair<TMatPropKind, double> components[] = {{ppNormalX, AX}, {ppNormalY, AY}, {ppNormalZ, AZ}};
  for (const auto& [kind, component] : components)
    if (auto* property = propertyOf<TIPDouble>(kind)) property->SetValue(component);
}

bool TMatNonSoil::booleanValue(TMatPropKind AKind) {
  auto* flag = propertyOf<TIPBoolean>(AKind);
  // False means either that the flag is off or that the set has no such flag.
  return flag && flag->GetValue();
}

void TMatNonSoil::setBooleanValue(TMatPropKind AKind, bool AValue) {
  if (auto* flag = propertyOf<TIPBoolean>(AKind)) flag->SetValue(AValue);
}

// ---------------------------------------------------------------------------
// Registration

namespace {

// The concrete classes the command language knows, in the family's order.
std::vector<const TQvxObjectClass*> legacyStructuralClasses() {
  // Registering and unregistering both walk this list, so a class added here is covered by both.
  // The abstract bases are left out.
  return {
      &TMatPlate2D::StaticClassType(),  &TMatGeoGrid::StaticClassType(),      &TMatAnchor2D::StaticClassType(),
      &TMatAnchor3D::StaticClassType(), &TMatGroundAnchor::StaticClassType(), &TMatSpring::StaticClassType(),
      &TMatPlate3D::StaticClassType(),  &TMatWall::StaticClassType(),         &TMatFloor::StaticClassType(),
      &TMatBeam::StaticClassType(),     &TMatEmbeddedPile::StaticClassType(), &TMatEmbeddedPile2D::StaticClassType()};
}

}  // namespace

void RegisterLegacyStructuralMaterialClasses() {
  // The setting is read only at this call; turning it on later registers nothing until the
  // function is called again.
  if (!UseLegacyMaterials()) return;
  for (const TQvxObjectClass* metaClass : legacyStructuralClasses())
    TQvxObjectClassRegistry::RegisterClassIfAbsent(metaClass);
}

void UnregisterLegacyStructuralMaterialClasses() {
  // The setting is not consulted here, so classes registered earlier are removed even if it has
  // since been turned off. Comparing the pointer leaves alone a different class registered under
  // the same type name.
  for (const TQvxObjectClass* metaClass : legacyStructuralClasses())
    if (TQvxObjectClassRegistry::GetClassByTypeName(metaClass->GetObjectTypeName()) == metaClass)
      TQvxObjectClassRegistry::UnregisterClass(metaClass);
}

}  // namespace qvx
