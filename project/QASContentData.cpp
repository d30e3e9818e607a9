/*
 * Builds, reads and frees trees of content values. Scalars are turned into text when set and
 * parsed again when read, so the kind asked for need not be the kind stored. Objects and arrays
 * hold raw pointers, and their ownership flag decides whether destruction, removal and a failed
 * add free the value. Typed reads of a member go through one lookup, which raises for a missing
 * name, and then through a cast that tells simple values, objects and arrays apart.
 */
#include "project/QASContentData.h"

#include <cmath>
#include <memory>

#include "core/Base64.h"
#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace qas_content_data_detail {
// Frees a value the container owns.
void Dispose(bool AOwns, TQASContentData* AValue) {
  // Deleting null does nothing, so members that hold no value need no special case here or in the
  // destructors.
  if (AOwns) delete AValue;
}

// Reads from the start wherever the stream stands, then puts the position back, so a caller in the
// middle of the stream can carry on. An empty stream gives an empty vector without a read.
std::vector<std::uint8_t> ReadWholeStream(TStream& AStream) {
  const std::int64_t position = AStream.Position();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(AStream.Size()));
  AStream.SetPosition(0);
  if (!bytes.empty()) AStream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  AStream.SetPosition(position);
  return bytes;
}
}  // namespace qas_content_data_detail

using namespace qas_content_data_detail;

// ---------------------------------------------------------------------------
// Simple values

void TCDSimpleValue::SetBooleanValue(bool AValue) {
  FValueType = svtBoolean;
  FString = AValue ? "true" : "false";
}

void TCDSimpleValue::SetIntegerValue(std::int64_t AValue) {
  FValueType = svtInteger;
  FString = std::to_string(AValue);
}

void TCDSimpleValue::SetDoubleValue(double AValue) {
  FValueType = svtDouble;
  // These three spellings must match the ones GetDoubleValue compares with, or a special value
  // would read back as 0.
  if (std::isnan(AValue)) FString = "NaN";
  else if (std::isinf(AValue)) FString = AValue > 0 ? "Infinity" : "-Infinity";
  else FString = FloatToStrFullInvariant(AValue);
}

void TCDSimpleValue::SetStringValue(std::string AValue) {
  FValueType = svtString;
  FString = std::move(AValue);
}

void TCDSimpleValue::SetBytesValue(const std::vector<std::uint8_t>& AValue) {
  FValueType = svtBytes;
  FString = EncodeBase64Lines(AValue.data(), AValue.size(), 76);
}

void TCDSimpleValue::SetValueUndefined(std::string AValue) {
  FValueType = svtUndefined;
  FString = std::move(AValue);
}

// Only the text counts, not the type: an integer 1 is stored as "1" and so reads as false.
bool TCDSimpleValue::GetBooleanValue() const { return SameTextAscii(FString, "true"); }

std::int64_t TCDSimpleValue::GetIntegerValue() const { return StrToInt64Def(FString, 0); }

double TCDSimpleValue::GetDoubleValue() const {
  if (FString == "NaN") return std::nan("");
  if (FString == "Infinity") return HUGE_VAL;
  if (FString == "-Infinity") return -HUGE_VAL;
  // Only the three exact texts stand for the special values ("nan" is no number).
  const double value = StrToFloatDefInvariant(FString, 0.0);
  // A parse result that is infinite or not a number becomes 0, so special values come only from
  // the exact texts above.
  return std::isfinite(value) ? value : 0.0;
}

std::vector<std::uint8_t> TCDSimpleValue::GetBytesValue() const {
  std::vector<std::uint8_t> bytes;
  // The stored type is not checked, so a plain string is decoded too and raises if it is not
  // base64.
  if (!TryDecodeBase64(FString, bytes)) throw EConvertError("The text is not valid base64");
  return bytes;
}

// ---------------------------------------------------------------------------
// Objects

TCDObject::~TCDObject() {
  if (FOwns)
    for (const auto& pair : FItems) delete pair.Value;
}

void TCDObject::Add(const std::string& AName, TQASContentData* AValue) {
  try {
    FItems.Add(AName, AValue);
  } catch (...) {
    // An owning object has taken the value over by now, so callers may pass a fresh allocation and
    // must not free it after an exception.
    Dispose(FOwns, AValue);
    throw;
  }
}

void TCDObject::AddBoolean(const std::string& AName, bool AValue) { Add(AName, new TCDSimpleValue(AValue)); }
void TCDObject::AddInteger(const std::string& AName, std::int64_t AValue) { Add(AName, new TCDSimpleValue(AValue)); }
void TCDObject::AddDouble(const std::string& AName, double AValue) { Add(AName, new TCDSimpleValue(AValue)); }
void TCDObject::AddString(const std::string& AName, const std::string& AValue) {
  Add(AName, new TCDSimpleValue(AValue));
}

TCDObject* TCDObject::AddCDObject(const std::string& AName) {
  // The child owns its members even if this object does not own the child. The smart pointer frees
  // it if the name is already present; it lets go only once the dictionary holds the pointer.
  auto object = std::make_unique<TCDObject>(true);
  TCDObject* result = object.get();
  FItems.Add(AName, object.get());
  static_cast<void>(object.release());
  return result;
}

TCDArray* TCDObject::AddCDArray(const std::string& AName) {
  auto array = std::make_unique<TCDArray>(true);
  TCDArray* result = array.get();
  FItems.Add(AName, array.get());
  static_cast<void>(array.release());
  return result;
}

TQASContentData* TCDObject::GetItem(const std::string& AName) const {
  // Find returns the address of the stored pointer, so null here means a missing name, while a
  // present member without a value is returned as null.
  if (TQASContentData* const* value = FItems.Find(AName)) return *value;
  throw EListError(Format("Key named %s is not present in object %s.", {AName, ClassName()}));
}

const TCDSimpleValue* TCDObject::simpleValueOf(const std::string& AName) const {
  // The cast gives null for an object, an array or a member without a value, and the typed getters
  // then return their default.
  return dynamic_cast<const TCDSimpleValue*>(GetItem(AName));
}

bool TCDObject::GetBoolean(const std::string& AName, bool ADefault) const {
  const TCDSimpleValue* value = simpleValueOf(AName);
  return value ? value->GetBooleanValue() : ADefault;
}

std::int64_t TCDObject::GetInteger(const std::string& AName, std::int64_t ADefault) const {
  const TCDSimpleValue* value = simpleValueOf(AName);
  // The default does not cover unreadable text: a simple value "abc" gives 0, not ADefault.
  return value ? value->GetIntegerValue() : ADefault;
}

double TCDObject::GetDouble(const std::string& AName, double ADefault) const {
  const TCDSimpleValue* value = simpleValueOf(AName);
  return value ? value->GetDoubleValue() : ADefault;
}

std::string TCDObject::GetString(const std::string& AName, const std::string& ADefault) const {
  const TCDSimpleValue* value = simpleValueOf(AName);
  return value ? value->GetStringValue() : ADefault;
}

namespace qas_content_data_detail {
// Lets a member without a value through as null but raises for one of another kind, so callers can
// tell the two apart.
template <class T>
T* CastMember(TQASContentData* AValue) {
  if (!AValue) return nullptr;
  auto* typed = dynamic_cast<T*>(AValue);
  if (!typed) throw EInvalidCast("Invalid class typecast");
  return typed;
}
}  // namespace qas_content_data_detail

TCDObject* TCDObject::GetCDObject(const std::string& AName) const { return CastMember<TCDObject>(GetItem(AName)); }
TCDArray* TCDObject::GetCDArray(const std::string& AName) const { return CastMember<TCDArray>(GetItem(AName)); }

void TCDObject::RemoveKey(const std::string& AName) {
  TQASContentData* const* value = FItems.Find(AName);
  if (!value) return;
  // The pointer is copied out first because Find points into the entry that Remove destroys.
  TQASContentData* removed = *value;
  FItems.Remove(AName);
  Dispose(FOwns, removed);
}

void TCDObject::GetKeys(std::vector<std::string>& AKeys) const {
  for (const auto& pair : FItems) AKeys.push_back(pair.Key);
}

// ---------------------------------------------------------------------------
// Arrays

TCDArray::~TCDArray() {
  if (FOwns)
    for (TQASContentData* item : FItems) delete item;
}

int TCDArray::Add(TQASContentData* AValue) {
  try {
    FItems.push_back(AValue);
  } catch (...) {
    Dispose(FOwns, AValue);
    throw;
  }
  // The item was appended last, so its index is the new count less one: the first item gets 0.
  return Count() - 1;
}

void TCDArray::AddObjects(const std::vector<TQASContentData*>& AValues) {
  for (TQASContentData* value : AValues) Add(value);
}

int TCDArray::AddSimpleValue(std::int64_t AValue) { return Add(new TCDSimpleValue(AValue)); }
// The argument's static type picks the overload. Pass text as std::string, since a string literal
// would convert to bool and be stored as "true".
int TCDArray::AddSimpleValue(bool AValue) { return Add(new TCDSimpleValue(AValue)); }
int TCDArray::AddSimpleValue(const std::string& AValue) { return Add(new TCDSimpleValue(AValue)); }
int TCDArray::AddSimpleValue(double AValue) { return Add(new TCDSimpleValue(AValue)); }

TQASContentData* TCDArray::GetItem(int AIndex) const {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException("Argument out of range");
  return FItems[static_cast<std::size_t>(AIndex)];
}

// ---------------------------------------------------------------------------
// Binary content

TCDBinaryContent::TCDBinaryContent(std::string AContentType, TStream& AStream)
    : FBytes(ReadWholeStream(AStream)), FContentType(std::move(AContentType)) {}

// The content type stays as it was. The bytes are replaced only after the read succeeds, so an
// exception while reading leaves the old ones in place.
void TCDBinaryContent::SetBytesWithStream(TStream& AStream) { FBytes = ReadWholeStream(AStream); }

}  // namespace qvx
