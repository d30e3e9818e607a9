#include "project/ClassPropertyInfo.h"

#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace class_property_detail {
void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }
}  // namespace class_property_detail

// ---------------------------------------------------------------------------
// TPropertyValue

bool TPropertyValue::IsEmpty() const {
  if (std::holds_alternative<std::monostate>(FData)) return true;
  if (const auto* object = std::get_if<TQvxObject*>(&FData)) return *object == nullptr;
  return false;
}

bool TPropertyValue::AsBoolean() const {
  if (const auto* value = std::get_if<bool>(&FData)) return *value;
  class_property_detail::RaiseInvalidCast();
}

std::int32_t TPropertyValue::AsInteger() const {
  if (const auto* value = std::get_if<std::int32_t>(&FData)) return *value;
  class_property_detail::RaiseInvalidCast();
}

double TPropertyValue::AsDouble() const {
  if (const auto* value = std::get_if<double>(&FData)) return *value;
  if (const auto* value = std::get_if<std::int32_t>(&FData)) return *value;
  class_property_detail::RaiseInvalidCast();
}

const std::string& TPropertyValue::AsString() const {
  if (const auto* value = std::get_if<std::string>(&FData)) return *value;
  class_property_detail::RaiseInvalidCast();
}

TQvxObject* TPropertyValue::AsObject() const {
  if (std::holds_alternative<std::monostate>(FData)) return nullptr;
  if (const auto* value = std::get_if<TQvxObject*>(&FData)) return *value;
  class_property_detail::RaiseInvalidCast();
}

// ---------------------------------------------------------------------------
// TClassPropertyInfo

TPropertyValue TClassPropertyInfo::GetValue(const TObject* AInstance) const {
  if (!AInstance) throw EArgumentNilException(Format("No instance to read property %s from", {FName}));
  return FGetter(*AInstance);
}

void TClassPropertyInfo::SetValue(TObject* AInstance, const TPropertyValue& AValue) const {
  if (!AInstance) throw EArgumentNilException(Format("No instance to write property %s to", {FName}));
  if (!FSetter) throw EInvalidOperation(Format("Property %s is read-only", {FName}));
  FSetter(*AInstance, AValue);
}

// ---------------------------------------------------------------------------
// TClassTypeInfo

std::vector<const TClassPropertyInfo*> TClassTypeInfo::GetProperties() const {
  std::vector<const TClassPropertyInfo*> result;
  for (const TClassTypeInfo* info = this; info; info = info->FParent)
    for (const TClassPropertyInfo& property : info->FProperties) result.push_back(&property);
  return result;
}

const TClassPropertyInfo* TClassTypeInfo::GetProperty(std::string_view AName) const {
  for (const TClassTypeInfo* info = this; info; info = info->FParent)
    for (const TClassPropertyInfo& property : info->FProperties)
      if (SameTextAscii(property.Name(), AName)) return &property;
  return nullptr;
}

bool TClassTypeInfo::InheritsFrom(const TClassTypeInfo* AOther) const {
  for (const TClassTypeInfo* info = this; info; info = info->FParent)
    if (info == AOther) return true;
  return false;
}

void TClassTypeInfo::addProperty(TClassPropertyInfo AProperty) {
  for (const TClassPropertyInfo& property : FProperties)
    if (SameTextAscii(property.Name(), AProperty.Name()))
      throw Exception(Format("Class %s declares property %s twice", {FName, AProperty.Name()}));
  FProperties.push_back(std::move(AProperty));
}

}  // namespace qvx
