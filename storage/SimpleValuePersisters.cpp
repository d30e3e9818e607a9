/*
 * Moves single variables of a caller to and from the value of a storage node. Saving reads the
 * variable through its wrapper; loading offers the current value to the storage as the default and
 * writes the answer back through the same pointer, so the variable must outlive the wrapper.
 * Classes, identifiers and date-times travel as text. The casts to the wrapper types are unchecked
 * and rely on each persister getting objects of its SupportedClass.
 */
#include "storage/SimpleValuePersisters.h"

#include <cmath>

#include "core/TextHelpers.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace simple_value_persisters_detail {

// The decimal number of `count` characters from 1-based position `first`.
int Part(const std::string& text, std::size_t first, std::size_t count) {
  // substr raises std::out_of_range for a start beyond the text, so such a part becomes empty and
  // fails in StrToInt instead. In "12:30" the seconds would start at offset 6 of 5 characters.
  const std::string part = first - 1 < text.size() ? text.substr(first - 1, count) : std::string();
  return StrToInt(part);
}

}  // namespace simple_value_persisters_detail

using namespace simple_value_persisters_detail;

// The root of the wrapper classes has no parent. It is built on the first call, so wrappers can
// take its address whatever the order of static initialisation.
const ClassInfo& TBaseSimpleValueObject::StaticClassType() {
  static const ClassInfo info("TBaseSimpleValueObject", nullptr);
  return info;
}

std::string TSVODateTime::ValueString() const {
  return DateTimeToIsoText(Value() < 1 ? std::fabs(Value() - std::trunc(Value())) : Value());
}

void TSVODateTime::SetValueString(const std::string& AText) {
  // The time form has 12 characters: "08:05:09.250" gives 8, 5, 9 and 250.
  if (AText.size() < 13) {
    SetValue(EncodeTime(Part(AText, 1, 2), Part(AText, 4, 2), Part(AText, 7, 2), Part(AText, 10, 3)));
    return;
  }
  // "2024-03-05T14:30:00.125" gives 2024, 3, 5 and 14, 30, 0, 125. Both halves are encoded before
  // SetValue, so a bad part raises while the variable still has its old value.
  const TDateTime date = EncodeDate(Part(AText, 1, 4), Part(AText, 6, 2), Part(AText, 9, 2));
  const TDateTime time = EncodeTime(Part(AText, 12, 2), Part(AText, 15, 2), Part(AText, 18, 2), Part(AText, 21, 3));
  SetValue(date + time);
}

// --- Persisters ------------------------------------------------------------------

void THPString::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsString(static_cast<TSVOString*>(AObject)->Value());
}
void THPString::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOString*>(AObject);
  value->SetValue(AStorage.GetValueAsString(value->Value()));
}

void THPBoolean::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsBoolean(static_cast<TSVOBoolean*>(AObject)->Value());
}
void THPBoolean::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOBoolean*>(AObject);
  value->SetValue(AStorage.GetValueAsBoolean(value->Value()));
}

void THPByte::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsInteger(static_cast<TSVOByte*>(AObject)->Value());
}
void THPByte::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOByte*>(AObject);
  const std::int32_t read = AStorage.GetValueAsInteger(value->Value());
  // The node holds a 32-bit integer. Without this check the cast would quietly turn 300 into 44;
  // raising here comes before the variable is touched.
  if (read < 0 || read > 255) throw ERangeError("Range check error");
  value->SetValue(static_cast<std::uint8_t>(read));
}

void THPInteger::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsInteger(static_cast<TSVOInteger*>(AObject)->Value());
}
void THPInteger::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOInteger*>(AObject);
  value->SetValue(AStorage.GetValueAsInteger(value->Value()));
}

void THPInt64::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsInt64(static_cast<TSVOInt64*>(AObject)->Value());
}
void THPInt64::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOInt64*>(AObject);
  value->SetValue(AStorage.GetValueAsInt64(value->Value()));
}

void THPDouble::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsDouble(static_cast<TSVODouble*>(AObject)->Value());
}
void THPDouble::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVODouble*>(AObject);
  value->SetValue(AStorage.GetValueAsDouble(value->Value()));
}

void THPClass::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsString(static_cast<TSVOClass*>(AObject)->ValueAsText());
}
void THPClass::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOClass*>(AObject);
  // The default is text too, so a node without a value still sends the class through both
  // callbacks; the variable keeps its class only if they undo each other.
  value->SetValueFromText(AStorage.GetValueAsString(value->ValueAsText()));
}

void THPUniqueID::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  AStorage.SetValueAsString(static_cast<TSVOUniqueID*>(AObject)->Value().AsText());
}
void THPUniqueID::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVOUniqueID*>(AObject);
  value->SetValue(TUniqueID::FromText(AStorage.GetValueAsString(value->Value().AsText())));
}

void THPDateTime::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  // The text ends at milliseconds, so a finer fraction of the time is not stored.
  AStorage.SetValueAsString(static_cast<TSVODateTime*>(AObject)->ValueString());
}
void THPDateTime::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  auto* value = static_cast<TSVODateTime*>(AObject);
  try {
    // Only conversion errors are swallowed here; other exceptions, such as those of the storage
    // itself, reach the caller.
    value->SetValueString(AStorage.GetValueAsString(value->ValueString()));
  } catch (const EConvertError&) {
    // A text that is no date-time leaves the variable as it was.
  }
}

// --- Registration ------------------------------------------------------------------

void RegisterSimpleValuePersisters() {
  // The registry takes over ownership of the instances.
  THierarchicPersisters::RegisterPersister(std::make_unique<THPString>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPBoolean>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPByte>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPInteger>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPInt64>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPDouble>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPClass>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPUniqueID>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPDateTime>());
}

void UnregisterSimpleValuePersisters() {
  // Removal goes by the persister's class, since no pointer to the instances was kept. A persister
  // added to the registration needs its class in this list as well.
  for (const ClassInfo* c :
       {&THPString::StaticClassType(), &THPBoolean::StaticClassType(), &THPByte::StaticClassType(),
        &THPInteger::StaticClassType(), &THPInt64::StaticClassType(), &THPDouble::StaticClassType(),
        &THPClass::StaticClassType(), &THPUniqueID::StaticClassType(), &THPDateTime::StaticClassType()})
    THierarchicPersisters::UnregisterPersister(c);
}

}  // namespace qvx
