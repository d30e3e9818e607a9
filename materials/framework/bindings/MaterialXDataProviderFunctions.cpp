#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"

#include <cmath>
#include <numbers>

#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"

namespace qvx {

namespace materialx_data_provider_detail {

TQvxIntrinsicProperty* InternalOrRaise(TQvxObject* AObject, const std::string& AName) {
  TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, AName);
  if (!property)
    throw EMaterialXDataProviderException(
        Format("Unable to find the internal intrinsic property %s for specified material", {AName}));
  return property;
}

TQvxIntrinsicProperty* UserOrRaise(TQvxObject* AObject, const std::string& AName) {
  TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AObject, AName);
  if (!property)
    throw EMaterialXDataProviderException(
        Format("Unable to find the user intrinsic property %s for specified material", {AName}));
  return property;
}

bool InternalBoolean(TQvxObject* AObject, const std::string& AName) {
  auto* boolean = materialx_tools_detail::As<TIPBoolean>(InternalOrRaise(AObject, AName));
  if (!boolean) throw EMaterialXDataProviderException(Format("Intrinsic property %s is not a boolean", {AName}));
  return boolean->GetValue();
}

std::int32_t UserEnumerationOrdinal(TQvxObject* AObject, const std::string& AName) {
  auto* enumeration = materialx_tools_detail::As<TIPEnumeration>(UserOrRaise(AObject, AName));
  if (!enumeration) throw EInvalidCast("Invalid class typecast");
  return enumeration->IntValue();
}

void RaiseInvalidUserValue(const std::string& AName) {
  throw EMaterialXDataProviderException(
      Format("Invalid value for the user intrinsic property %s for specified material", {AName}));
}

TValueWithQuantityType InternalValueOrNotFound(TQvxObject* AObject, const std::string& AName) {
  TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, AName);
  if (!property) materialx_tools_detail::RaiseNotFound(AName);
  return TValueWithQuantityType::Create(property);
}

}  // namespace materialx_data_provider_detail

namespace {

namespace provider_detail = materialx_data_provider_detail;

// A number read as a double (an integer widens); EInvalidCast for other kinds.
double ProviderValueAsFloat(const TValue& AValue) {
  if (AValue.Kind() == tvkInteger) return static_cast<double>(AValue.AsInteger());
  return AValue.AsDouble();
}

TIPAdvancedTable* ProviderTableOrRaise(TQvxIntrinsicProperty* AProperty) {
  auto* table = materialx_tools_detail::As<TIPAdvancedTable>(AProperty);
  if (!table) throw EInvalidCast("Invalid class typecast");
  return table;
}

}  // namespace

TMXDataValueFunction TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction(
    const std::string& APropertyName) {
  return [APropertyName](TQvxObject* AObject) {
    return TValueWithQuantityType::Create(provider_detail::InternalOrRaise(AObject, APropertyName));
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetUserIntrinsicPropertyFunction(
    const std::string& APropertyName) {
  return [APropertyName](TQvxObject* AObject) {
    return TValueWithQuantityType::Create(provider_detail::UserOrRaise(AObject, APropertyName));
  };
}

TValueWithQuantityType TMaterialXDataProviderFunctions::GetScaledValueWithQuantityType(TQvxIntrinsicProperty* AProperty,
                                                                                       double AFactor) {
  TValueWithQuantityType result = TValueWithQuantityType::Create(AProperty);
  result.Value = TValue::FromDouble(ProviderValueAsFloat(result.Value) * AFactor);
  return result;
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetScaledInternalIntrinsicValueFunction(
    const std::string& APropertyName, double AScalingFactor) {
  return [APropertyName, AScalingFactor](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, APropertyName);
    if (!property) materialx_tools_detail::RaiseNotFound(APropertyName);
    return GetScaledValueWithQuantityType(property, AScalingFactor);
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetScaledUserIntrinsicValueFunction(
    const std::string& APropertyName, double AScalingFactor) {
  return [APropertyName, AScalingFactor](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AObject, APropertyName);
    if (!property) materialx_tools_detail::RaiseNotFound(APropertyName);
    return GetScaledValueWithQuantityType(property, AScalingFactor);
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetSinOfIntrinsicPropertyFunction(
    const std::string& APropertyName, TMXParameterConstructorType AConstructorType) {
  if (AConstructorType != mxpctPersistent && AConstructorType != mxpctDerived)
    throw EMaterialXDataProviderFunctionsException(
        Format("Unable to find the intrinsic property %s for constructor type %s",
               {APropertyName, std::to_string(static_cast<int>(AConstructorType))}));
  const bool persistent = AConstructorType == mxpctPersistent;
  return [APropertyName, persistent](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = persistent ? provider_detail::InternalOrRaise(AObject, APropertyName)
                                                 : provider_detail::UserOrRaise(AObject, APropertyName);
    const double degrees = ProviderValueAsFloat(TValueWithQuantityType::Create(property).Value);
    return TValueWithQuantityType::Create(TValue::FromDouble(std::sin(degrees * std::numbers::pi / 180.0)), qtDummy);
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetSinOfInternalIntrinsicPropertyFunction(
    const std::string& APropertyName) {
  return GetSinOfIntrinsicPropertyFunction(APropertyName, mxpctPersistent);
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetSinOfUserIntrinsicPropertyFunction(
    const std::string& APropertyName) {
  return GetSinOfIntrinsicPropertyFunction(APropertyName, mxpctDerived);
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetInternalTablePropRowCountValueFunction(
    const std::string& ATablePropertyName) {
  return [ATablePropertyName](TQvxObject* AObject) {
    TIPAdvancedTable* table = ProviderTableOrRaise(provider_detail::InternalOrRaise(AObject, ATablePropertyName));
    return TValueWithQuantityType::Create(TValue::FromInteger(table->RowCount()), qtDummy);
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetTableValueFunction(const std::string& ATablePropertyName,
                                                                            std::int32_t ATableIndex) {
  return [ATablePropertyName, ATableIndex](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = TMaterialXTools::GetInternalPropertyFrom(AObject, ATablePropertyName);
    if (!property) materialx_tools_detail::RaiseNotFound(ATablePropertyName);
    TIPAdvancedTable* table = ProviderTableOrRaise(property);
    const std::int32_t columns = table->ColCount();
    TQvxIntrinsicProperty* cell =
        columns > 0 && ATableIndex >= 0 ? table->GetCellByIndex(ATableIndex / columns, ATableIndex % columns) : nullptr;
    if (!cell) return TValueWithQuantityType::Create(TValue::FromDouble(0.0), qtDummy);
    return TValueWithQuantityType::Create(cell);
  };
}

TMXDataValueFunction TMaterialXDataProviderFunctions::GetUserEnumerationIPAsTFunction(const std::string& APropertyName,
                                                                                      std::int32_t AShift) {
  return [APropertyName, AShift](TQvxObject* AObject) {
    const std::int32_t ordinal = provider_detail::UserEnumerationOrdinal(AObject, APropertyName);
    // An integer slot: a sum beyond 32 bits is an overflow, not a wider value.
    const std::int64_t shifted = static_cast<std::int64_t>(ordinal) + AShift;
    if (shifted > INT32_MAX || shifted < INT32_MIN) RaiseIntOverflow();
    return TValueWithQuantityType::Create(TValue::FromInteger(shifted), qtDummy, mxdvkInteger);
  };
}

}  // namespace qvx
