// TValue: a dynamic value, a kind tag plus the data, for reading and comparing
// property values without knowing their kind. It holds nothing, a Boolean, an
// integer (64 bits), a double, a text, an object reference, a stream reference,
// an array of dynamic values or another dynamic value. References are not
// owned. Values are immutable once made; copies of arrays share their elements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/VarRec.h"

namespace qvx {

class TObject;
class TStream;

#define QVX_TVALUE_KIND(X) \
  X(tvkEmpty) X(tvkBoolean) X(tvkInteger) X(tvkDouble) X(tvkString) X(tvkObject) X(tvkStream) X(tvkArray) X(tvkValue)
QVX_ENUM(TValueKind, std::uint8_t, QVX_TVALUE_KIND)
#undef QVX_TVALUE_KIND
using enum TValueKind;

// The three-way answer of comparisons: -1, 0 or 1.
using TValueRelationship = int;

class TValue {
public:
  // Empty.
  TValue() = default;

  static TValue Empty() { return TValue(); }
  static TValue FromBoolean(bool AValue) { return TValue(tvkBoolean, AValue); }
  static TValue FromInteger(std::int64_t AValue) { return TValue(tvkInteger, AValue); }
  static TValue FromDouble(double AValue) { return TValue(tvkDouble, AValue); }
  static TValue FromString(std::string AValue) { return TValue(tvkString, std::move(AValue)); }
  // A reference kept even when null (a "nil object" is of the object kind).
  static TValue FromObject(TObject* AValue) { return TValue(tvkObject, AValue); }
  static TValue FromStream(TStream* AValue) { return TValue(tvkStream, AValue); }
  static TValue FromArray(std::vector<TValue> AValues) {
    return TValue(tvkArray, std::make_shared<const std::vector<TValue>>(std::move(AValues)));
  }
  // A dynamic value that holds another one.
  static TValue FromValue(TValue AValue) { return TValue(tvkValue, std::make_shared<const TValue>(std::move(AValue))); }

  TValueKind Kind() const { return FKind; }
  bool IsEmpty() const { return FKind == tvkEmpty; }
  bool IsArray() const { return FKind == tvkArray; }
  // Same kind; an empty value counts as any kind.
  bool IsSameType(const TValue& AOther) const {
    return FKind == tvkEmpty || AOther.FKind == tvkEmpty || FKind == AOther.FKind;
  }

  // Each raises EInvalidCast "Invalid class typecast" when the value is of another kind.
  bool AsBoolean() const { return get<bool>(tvkBoolean); }
  std::int64_t AsInteger() const { return get<std::int64_t>(tvkInteger); }
  double AsDouble() const { return get<double>(tvkDouble); }
  const std::string& AsString() const { return get<std::string>(tvkString); }
  TObject* AsObject() const { return get<TObject*>(tvkObject); }
  TStream* AsStream() const { return get<TStream*>(tvkStream); }
  // Array kind only.
  int GetArrayLength() const { return static_cast<int>(array().size()); }
  const TValue& GetArrayElement(int AIndex) const;
  // Value kind only: the value held.
  const TValue& AsValue() const { return *get<std::shared_ptr<const TValue>>(tvkValue); }

  // The value as a variant record: Booleans, doubles and texts as themselves,
  // integers as 32-bit records when they fit (else 64-bit), objects as object
  // records, streams as pointer records; an empty value is a nil pointer.
  // EInvalidCast for arrays and nested values.
  TVarRec AsVarRec() const;

private:
  using Payload = std::variant<std::monostate, bool, std::int64_t, double, std::string, TObject*, TStream*,
                               std::shared_ptr<const std::vector<TValue>>, std::shared_ptr<const TValue>>;

  template <class V>
  TValue(TValueKind AKind, V AValue) : FKind(AKind), FValue(std::move(AValue)) {}

  template <class V>
  const V& get(TValueKind AKind) const {
    if (FKind != AKind) raiseCast();
    return *std::get_if<V>(&FValue);
  }
  const std::vector<TValue>& array() const { return *get<std::shared_ptr<const std::vector<TValue>>>(tvkArray); }
  [[noreturn]] static void raiseCast();

  TValueKind FKind = tvkEmpty;
  Payload FValue;
};

}  // namespace qvx
