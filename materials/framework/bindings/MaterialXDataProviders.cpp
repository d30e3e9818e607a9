#include "materials/framework/bindings/MaterialXDataProviders.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/Translate.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"

namespace qvx {

TValueWithQuantityType TValueWithQuantityType::Create(const TValue& AValue, TQuantityType AQuantityType) {
  TValueWithQuantityType result;
  result.Value = AValue;
  result.QuantityType = AQuantityType;
  return result;
}

TValueWithQuantityType TValueWithQuantityType::Create(const TValue& AValue, TQuantityType AQuantityType,
                                                      TMXDataValueKind AKind) {
  TValueWithQuantityType result = Create(AValue, AQuantityType);
  result.Kind = AKind;
  return result;
}

TMXDataValueKind TValueWithQuantityType::RecordedKind() const {
  if (Kind != mxdvkValue) return Kind;
  switch (Value.Kind()) {
    case tvkBoolean: return mxdvkBoolean;
    case tvkInteger: return mxdvkInteger;
    case tvkDouble: return mxdvkDouble;
    case tvkString: return mxdvkText;
    default: return mxdvkValue;
  }
}

TValueWithQuantityType TValueWithQuantityType::Create(TQvxIntrinsicProperty* AIntrinsicProperty) {
  const auto* withUnit = materialx_tools_detail::As<TIPDoubleWithUnit>(AIntrinsicProperty);
  return Create(TIntrinsicPropertyTools::GetValueAsTValue(AIntrinsicProperty),
                withUnit ? withUnit->GetQuantityType() : qtDummy);
}

TValue TValueWithQuantityType::ValueInPresentationUnits(const TSystemOfUnits* ASystemOfUnits) const {
  if (!ASystemOfUnits || Value.Kind() != tvkDouble) return Value;
  const TUnit_Abstract* unit = ASystemOfUnits->GetUnit(QuantityType);
  if (!unit) return Value;
  return TValue::FromDouble(unit->ToPresentation(Value.AsDouble()));
}

// ---------------------------------------------------------------------------
// Providers

namespace {

using TFunctionsByIndex = TDictionary<TMX_DataProviderIndex, TMXDataValueFunction>;
using TFunctionsByProvider = TDictionary<TMaterialXDataProviderClass, std::unique_ptr<TFunctionsByIndex>>;

TDictionary<TMX_DataProviderDataType, std::unique_ptr<TFunctionsByProvider>>& ProviderFunctions() {
  static TDictionary<TMX_DataProviderDataType, std::unique_ptr<TFunctionsByProvider>> registry;
  return registry;
}

// The provider's functions of the data type, or null.
const TFunctionsByIndex* ProviderFunctionsOf(TMaterialXDataProviderClass AProvider,
                                             TMX_DataProviderDataType ADataType) {
  const auto* byProvider = ProviderFunctions().Find(ADataType);
  if (!byProvider) return nullptr;
  const auto* byIndex = (*byProvider)->Find(AProvider);
  return byIndex ? byIndex->get() : nullptr;
}

}  // namespace

const TMaterialXDataProvider& TMaterialXDataProvider::StaticClassType() {
  static const TMaterialXDataProvider info("TMaterialXDataProvider", nullptr);
  return info;
}

const TMaterialXDataProvider* TMaterialXDataProvider::DoGetClassType() const { throw EAbstractError("Abstract Error"); }

void TMaterialXDataProvider::RegisterInternalData() const { throw EAbstractError("Abstract Error"); }

void TMaterialXDataProvider::RegisterDataFunction(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                                  const TMXDataValueFunction& AFunction) const {
  TMaterialXDataProviderClass key = GetClassType();
  auto* byProvider = ProviderFunctions().Find(ADataType);
  if (!byProvider) {
    ProviderFunctions().Add(ADataType, std::make_unique<TFunctionsByProvider>());
    byProvider = ProviderFunctions().Find(ADataType);
  }
  auto* byIndex = (*byProvider)->Find(key);
  if (!byIndex) {
    (*byProvider)->Add(key, std::make_unique<TFunctionsByIndex>());
    byIndex = (*byProvider)->Find(key);
  }
  (*byIndex)->Add(AIndex, AFunction);
}

void TMaterialXDataProvider::ClearRegistry() { ProviderFunctions().Clear(); }

bool TMaterialXDataProvider::ContainsIndexForDataType(TMX_DataProviderDataType ADataType,
                                                      TMX_DataProviderIndex AIndex) const {
  const TFunctionsByIndex* functions = ProviderFunctionsOf(GetClassType(), ADataType);
  return functions && functions->ContainsKey(AIndex);
}

bool TMaterialXDataProvider::TryGetFunctionForIndex(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                                    TMXDataValueFunction& AFunction) const {
  const TFunctionsByIndex* functions = ProviderFunctionsOf(GetClassType(), ADataType);
  const TMXDataValueFunction* function = functions ? functions->Find(AIndex) : nullptr;
  AFunction = function ? *function : TMXDataValueFunction();
  return function != nullptr;
}

void TMaterialXDataProvider::EnumerateDataEntriesOfType(TQvxObject* ASomeObjectInHierarchy,
                                                        TMX_DataProviderDataType ADataType,
                                                        const TMXDataEntryVisitorProc& AVisitor) const {
  const TFunctionsByIndex* functions = ProviderFunctionsOf(GetClassType(), ADataType);
  if (!functions) return;
  for (const auto& [index, function] : functions->ToArray()) AVisitor(index, function(ASomeObjectInHierarchy));
}

void TMaterialXDataProvider::EnumerateDataIndicesOfType(TMX_DataProviderDataType ADataType,
                                                        const TMXDataIndexVisitorProc& AVisitor) const {
  const TFunctionsByIndex* functions = ProviderFunctionsOf(GetClassType(), ADataType);
  if (!functions) return;
  for (TMX_DataProviderIndex index : functions->Keys()) AVisitor(index);
}

TValue TMaterialXDataProvider::EvaluateValueForMaterial(TQvxObject* ASomeObjectInHierarchy,
                                                        TMX_DataProviderDataType ADataType,
                                                        TMX_DataProviderIndex AIndex) const {
  const TMXDataValueFunction& function = ProviderFunctions().Items(ADataType)->Items(GetClassType())->Items(AIndex);
  return function(ASomeObjectInHierarchy).Value;
}

// ---------------------------------------------------------------------------
// Collections

const TMaterialXDataProviderCollection& TMaterialXDataProviderCollection::StaticClassType() {
  static const TMaterialXDataProviderCollection info("TMaterialXDataProviderCollection", nullptr);
  return info;
}

void TMaterialXDataProviderCollection::DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc&) const {
  throw EAbstractError("Abstract Error");
}

bool TMaterialXDataProviderCollection::ContainsIndexForDataType(TMX_DataProviderDataType ADataType,
                                                                TMX_DataProviderIndex AIndex) const {
  bool result = false;
  EnumerateDataProviders([&](TMaterialXDataProviderClass AProvider) {
    if (!result) result = AProvider->ContainsIndexForDataType(ADataType, AIndex);
  });
  return result;
}

bool TMaterialXDataProviderCollection::TryGetFunctionForIndex(TMX_DataProviderDataType ADataType,
                                                              TMX_DataProviderIndex AIndex,
                                                              TMXDataValueFunction& AFunction) const {
  bool found = false;
  AFunction = nullptr;
  EnumerateDataProviders([&](TMaterialXDataProviderClass AProvider) {
    TMXDataValueFunction function;
    if (AProvider->TryGetFunctionForIndex(ADataType, AIndex, function)) {
      found = true;
      AFunction = std::move(function);
    }
  });
  return found;
}

void TMaterialXDataProviderCollection::EnumerateDataEntriesOfType(TQvxObject* ASomeObjectInHierarchy,
                                                                  TMX_DataProviderDataType ADataType,
                                                                  const TMXDataEntryVisitorProc& AVisitor) const {
  EnumerateDataProviders([&](TMaterialXDataProviderClass AProvider) {
    AProvider->EnumerateDataEntriesOfType(ASomeObjectInHierarchy, ADataType, AVisitor);
  });
}

TValue TMaterialXDataProviderCollection::EvaluateValueForMaterial(TQvxObject* ASomeObjectInHierarchy,
                                                                  TMX_DataProviderDataType ADataType,
                                                                  TMX_DataProviderIndex AIndex) const {
  bool found = false;
  TValue result;
  // The data type's functions are looked up once for every provider.
  const auto* byProvider = ProviderFunctions().Find(ADataType);
  if (byProvider)
    EnumerateDataProviders([&](TMaterialXDataProviderClass AProvider) {
      const auto* byIndex = (*byProvider)->Find(AProvider->GetClassType());
      const TMXDataValueFunction* function = byIndex ? (*byIndex)->Find(AIndex) : nullptr;
      if (!function) return;
      found = true;
      result = (*function)(ASomeObjectInHierarchy).Value;
    });
  if (!found)
    throw EMaterialXDataProviderException(
        Format(TranslateText("Unable to find the requested data index %s from the type %s in data providers registry!"),
               {DataIndexIdentifier(AIndex), DataTypeIdentifier(ADataType)}));
  return result;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

using TProviderRegistration =
    std::pair<TMaterialXDataProviderRegistry::TDataProviderRegistrationFunc, TMaterialXDataProviderCollectionClass>;

std::vector<TProviderRegistration>& ProviderRegistrations() {
  static std::vector<TProviderRegistration> registry;
  return registry;
}

}  // namespace

void TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
    const TDataProviderRegistrationFunc& ARegistrationFunction,
    TMaterialXDataProviderCollectionClass ACollectionClass) {
  ProviderRegistrations().emplace_back(ARegistrationFunction, ACollectionClass);
}

void TMaterialXDataProviderRegistry::ClearRegistry() { ProviderRegistrations().clear(); }

TMaterialXDataProviderCollectionClass TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(
    TQvxMaterialX* AMaterial) {
  const TQvxMaterialXClass* materialClass = nullptr;
  TMaterialXSubIdentifier subIdentifier;
  if (AMaterial->ClassType().InheritsFrom(TQvxSoilMaterialX::StaticClassType())) {
    materialClass = &TQvxSoilMaterialX::StaticClassType();
    subIdentifier = TMaterialXSubIdentifier::Of(
        TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterial, "SoilModel"));
  } else if (!AMaterial->ClassType().InheritsFrom(TQvxStructuralMaterialX::StaticClassType())) {
    throw EMaterialXDataProviderException(TranslateText("Unable to find the data provider for this type!"));
  } else {
    const TQvxMaterialXClass* classes[] = {
        &TQvxAnchorMaterialX::StaticClassType(),       &TQvxBeamMaterialX::StaticClassType(),
        &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxGeogridMaterialX::StaticClassType(),
        &TQvxPlateMaterialX::StaticClassType(),        &TQvxDiscontinuityMaterialX::StaticClassType(),
        &TQvxCableMaterialX::StaticClassType()};
    for (const TQvxMaterialXClass* candidate : classes)
      if (AMaterial->ClassType().InheritsFrom(*candidate)) {
        materialClass = candidate;
        break;
      }
    if (!materialClass) throw EMaterialXDataProviderException("Unable to determine the structural material type");
    const auto type = TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AMaterial, "MaterialType");
    if (type == mxsmtNoMaterialType)
      throw EMaterialXDataProviderException("Unable to save the material model of type \"No material\"!");
    subIdentifier = TMaterialXSubIdentifier::Of(type);
  }
  for (const auto& [accepts, collection] : ProviderRegistrations())
    if (accepts(materialClass, subIdentifier)) return collection;
  throw Exception(TranslateText("No data provider was registered for this material!"));
}

}  // namespace qvx
