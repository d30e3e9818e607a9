// Ready-made value functions for the data providers. Each captures its
// arguments and, when called with any object of a material's hierarchy, looks
// the property up from the root material: persistent properties with the
// material tools' internal lookup, user (derived) properties with the user
// lookup. Failures are raised when the function is called, not when it is made.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/DynamicValue.h"
#include "runtime/Enum.h"

namespace qvx {

class TQvxIntrinsicProperty;

// Slot types of the classic blocks that have no C++ type of their own: a
// floating value read as extended (as wide as a double here) and a currency
// (its value times 10^4, rounded). std::uint8_t is a byte, std::int8_t the small
// integer 0 to 127, std::int32_t an integer.
struct TMXExtended {
  double Value = 0.0;
};
struct TMXCurrency {
  std::int64_t Scaled = 0;
};

namespace materialx_data_provider_detail {
// The slot kind of a constant's type.
template <class T>
constexpr TMXDataValueKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return mxdvkBoolean;
  else if constexpr (std::is_same_v<T, TMXExtended>) return mxdvkExtended;
  else if constexpr (std::is_same_v<T, TMXCurrency>) return mxdvkCurrency;
  else if constexpr (std::is_enum_v<T>) return mxdvkEnumeration;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return mxdvkByte;
  else if constexpr (std::is_same_v<T, std::int8_t>) return mxdvkSmallInt;
  else if constexpr (std::is_integral_v<T>) return mxdvkInteger;
  else if constexpr (std::is_floating_point_v<T>) return mxdvkDouble;
  else return mxdvkValue;
}
// A constant as a dynamic value: Booleans, integers (enumerations by ordinal),
// doubles and texts.
template <class T>
TValue ToTValue(const T& AValue) {
  if constexpr (std::is_same_v<T, bool>) return TValue::FromBoolean(AValue);
  else if constexpr (std::is_same_v<T, TMXExtended>) return TValue::FromDouble(AValue.Value);
  else if constexpr (std::is_same_v<T, TMXCurrency>) return TValue::FromInteger(AValue.Scaled);
  else if constexpr (std::is_enum_v<T>) return TValue::FromInteger(static_cast<std::int64_t>(AValue));
  else if constexpr (std::is_integral_v<T>) return TValue::FromInteger(static_cast<std::int64_t>(AValue));
  else if constexpr (std::is_floating_point_v<T>) return TValue::FromDouble(static_cast<double>(AValue));
  else if constexpr (std::is_same_v<T, TValue>) return AValue;
  else return TValue::FromString(std::string(AValue));
}
// The property or EMaterialXDataProviderException "Unable to find the
// internal|user intrinsic property %s for specified material".
TQvxIntrinsicProperty* InternalOrRaise(TQvxObject* AObject, const std::string& AName);
TQvxIntrinsicProperty* UserOrRaise(TQvxObject* AObject, const std::string& AName);
// The value of a persistent Boolean: "Intrinsic property %s is not a boolean" for another kind.
bool InternalBoolean(TQvxObject* AObject, const std::string& AName);
// The ordinal of a user enumeration (EInvalidCast for another kind).
std::int32_t UserEnumerationOrdinal(TQvxObject* AObject, const std::string& AName);
[[noreturn]] void RaiseInvalidUserValue(const std::string& AName);
// The property's value, or the material tools' "Property \"%s\" cannot be found.".
TValueWithQuantityType InternalValueOrNotFound(TQvxObject* AObject, const std::string& AName);
}  // namespace materialx_data_provider_detail

class TMaterialXDataProviderFunctions {
public:
  static TMXDataValueFunction GetInternalIntrinsicPropertyFunction(const std::string& APropertyName);
  static TMXDataValueFunction GetUserIntrinsicPropertyFunction(const std::string& APropertyName);
  // The value read as a double times the factor, with the property's quantity
  // type; the material tools' "Property \"%s\" cannot be found." when missing.
  static TMXDataValueFunction GetScaledInternalIntrinsicValueFunction(const std::string& APropertyName,
                                                                      double AScalingFactor);
  static TMXDataValueFunction GetScaledUserIntrinsicValueFunction(const std::string& APropertyName,
                                                                  double AScalingFactor);
  // sin(value × π / 180) of an angle in degrees, qtDummy.
  static TMXDataValueFunction GetSinOfInternalIntrinsicPropertyFunction(const std::string& APropertyName);
  static TMXDataValueFunction GetSinOfUserIntrinsicPropertyFunction(const std::string& APropertyName);
  // The row count of a persistent table, as an integer; EInvalidCast when the property is no table.
  static TMXDataValueFunction GetInternalTablePropRowCountValueFunction(const std::string& ATablePropertyName);
  // The cell (index div columns, index mod columns) of a persistent table; a
  // double zero with qtDummy beyond the last row; the material tools' "Property
  // \"%s\" cannot be found." when missing, EInvalidCast when no table.
  static TMXDataValueFunction GetTableValueFunction(const std::string& ATablePropertyName, std::int32_t ATableIndex);

  template <class T>
  static TMXDataValueFunction GetConstantValueFunction(const T& AValue, TQuantityType AQuantityType) {
    const TValueWithQuantityType result = TValueWithQuantityType::Create(
        materialx_data_provider_detail::ToTValue(AValue), AQuantityType, materialx_data_provider_detail::KindOf<T>());
    return [result](TQvxObject*) { return result; };
  }

  // ATrueValue or AFalseValue after the persistent Boolean property.
  template <class T>
  static TMXDataValueFunction GetInternalBooleanIPAsTFunction(const std::string& APropertyName, const T& ATrueValue,
                                                              const T& AFalseValue, TQuantityType AQuantityType) {
    const TValue whenTrue = materialx_data_provider_detail::ToTValue(ATrueValue);
    const TValue whenFalse = materialx_data_provider_detail::ToTValue(AFalseValue);
    return [=](TQvxObject* AObject) {
      const bool value = materialx_data_provider_detail::InternalBoolean(AObject, APropertyName);
      return TValueWithQuantityType::Create(value ? whenTrue : whenFalse, AQuantityType,
                                            materialx_data_provider_detail::KindOf<T>());
    };
  }

  // The element of AValues at the user enumeration's ordinal: "Invalid value for
  // the user intrinsic property %s for specified material" outside the array.
  template <class T>
  static TMXDataValueFunction GetUserEnumerationIPAsTFunction(const std::string& APropertyName,
                                                              const std::vector<T>& AValues) {
    std::vector<TValue> values;
    for (const T& value : AValues) values.push_back(materialx_data_provider_detail::ToTValue(value));
    return [APropertyName, values = std::move(values)](TQvxObject* AObject) {
      const std::int32_t ordinal = materialx_data_provider_detail::UserEnumerationOrdinal(AObject, APropertyName);
      if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= values.size())
        materialx_data_provider_detail::RaiseInvalidUserValue(APropertyName);
      return TValueWithQuantityType::Create(values[static_cast<std::size_t>(ordinal)], qtDummy,
                                            materialx_data_provider_detail::KindOf<T>());
    };
  }
  // The user enumeration's ordinal plus AShift, as an integer, qtDummy.
  static TMXDataValueFunction GetUserEnumerationIPAsTFunction(const std::string& APropertyName, std::int32_t AShift);
  // The same for every T: the result is an integer whatever the type asked for.
  template <class T>
  static TMXDataValueFunction GetUserEnumerationIPAsTFunction(const std::string& APropertyName, std::int32_t AShift) {
    return GetUserEnumerationIPAsTFunction(APropertyName, AShift);
  }

  // The named persistent property when the persistent Boolean is true (its
  // own kind and declared quantity type; the material tools' "Property \"%s\"
  // cannot be found." when it is missing), else the constant as T with the
  // quantity type.
  template <class T>
  static TMXDataValueFunction GetInternalIntrinsicPropertyFunctionOr(const std::string& ABooleanPropertyName,
                                                                     const std::string& APropertyName,
                                                                     const T& AConstant, TQuantityType AQuantityType) {
    const TValueWithQuantityType otherwise =
        TValueWithQuantityType::Create(materialx_data_provider_detail::ToTValue(AConstant), AQuantityType,
                                       materialx_data_provider_detail::KindOf<T>());
    return [=](TQvxObject* AObject) {
      if (!TMaterialXTools::GetInternalBooleanValueFrom(AObject, ABooleanPropertyName)) return otherwise;
      return materialx_data_provider_detail::InternalValueOrNotFound(AObject, APropertyName);
    };
  }

protected:
  // mxpctPersistent: the internal lookup; mxpctDerived: the user lookup;
  // EMaterialXDataProviderFunctionsException "Unable to find the intrinsic
  // property %s for constructor type %s" for anything else.
  static TMXDataValueFunction GetSinOfIntrinsicPropertyFunction(const std::string& APropertyName,
                                                                TMXParameterConstructorType AConstructorType);
  static TValueWithQuantityType GetScaledValueWithQuantityType(TQvxIntrinsicProperty* AProperty, double AFactor);
};

}  // namespace qvx
