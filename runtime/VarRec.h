// Variant records: a kind code plus a value, the element type of argument lists
// (Format, property values, command parameters). The kind codes and their
// numeric values are those of the run-time library's record, since ordering and
// streaming depend on them. Values are held by value: texts of every string kind
// are UTF-8 std::string, extended values a double, currency a scaled 64-bit integer.
//
//   Format("%d %s", {1, "x"});      // vkInteger, vkUnicodeString
//   TConstArray args{2.5, int64_t{7}, true};
#pragma once

#include "runtime/Enum.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qvx {

class TObject;
class ClassInfo;

// clang-format off
#define QVX_VAR_REC_KINDS(X)                                                                                        \
  X(vkInteger) X(vkBoolean) X(vkChar) X(vkExtended) X(vkShortString) X(vkPointer) X(vkPChar) X(vkObject) X(vkClass) \
  X(vkWideChar) X(vkPWideChar) X(vkAnsiString) X(vkCurrency) X(vkVariant) X(vkInterface) X(vkWideString) X(vkInt64) \
  X(vkUnicodeString)
// clang-format on
QVX_ENUM(TVarRecKind, std::uint8_t, QVX_VAR_REC_KINDS)

// The run-time library's fixed-point currency: a 64-bit integer holding the value times 10000.
struct Currency {
  static constexpr std::int64_t Scale = 10000;
  std::int64_t FValue = 0;

  static constexpr Currency FromScaled(std::int64_t scaled) { return Currency{scaled}; }
  // Rounds to the nearest 1/10000 (ties to even, as the run-time's conversion
  // does); raises EOverflow when the value does not fit, EInvalidOp for NaN.
  static Currency FromDouble(double value);
  double ToDouble() const { return static_cast<double>(FValue) / Scale; }
  constexpr bool operator==(const Currency&) const = default;
};

class TVarRec {
public:
  using Payload = std::variant<std::int32_t, bool, char, double, std::string, std::int64_t, const void*, TObject*,
                               const ClassInfo*, char16_t>;

  // A zero integer, as a zero-filled record reads.
  TVarRec() = default;

  // Integers: types of up to 32 bits that fit a signed 32-bit value become
  // vkInteger; unsigned 32-bit and all 64-bit types become vkInt64 (an unsigned
  // 64-bit value keeps its bit pattern). bool, char and char16_t keep their own kinds.
  template <class T>
    requires std::is_integral_v<T>
  TVarRec(T value) {  // NOLINT(google-explicit-constructor): argument lists read naturally
    if constexpr (std::is_same_v<T, bool>) set(TVarRecKind::vkBoolean, value);
    else if constexpr (std::is_same_v<T, char>) set(TVarRecKind::vkChar, value);
    else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char32_t>)
      set(TVarRecKind::vkWideChar, static_cast<char16_t>(value));
    else if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>))
      set(TVarRecKind::vkInteger, static_cast<std::int32_t>(value));
    else set(TVarRecKind::vkInt64, static_cast<std::int64_t>(value));
  }

  template <class T>
    requires std::is_floating_point_v<T>
  TVarRec(T value) {  // NOLINT(google-explicit-constructor)
    set(TVarRecKind::vkExtended, static_cast<double>(value));
  }

  // Texts become vkUnicodeString, the kind the run-time gives a string argument.
  TVarRec(const char* text) : TVarRec(std::string(text ? text : "")) {}  // NOLINT(google-explicit-constructor)
  TVarRec(std::string_view text) : TVarRec(std::string(text)) {}         // NOLINT(google-explicit-constructor)
  TVarRec(std::string text) : FKind(TVarRecKind::vkUnicodeString), FValue(std::move(text)) {}  // NOLINT

  TVarRec(Currency value) { set(TVarRecKind::vkCurrency, value.FValue); }  // NOLINT(google-explicit-constructor)
  TVarRec(std::nullptr_t) { set(TVarRecKind::vkPointer, static_cast<const void*>(nullptr)); }  // NOLINT

  // Pointers: objects become vkObject, class references vkClass, 8-bit texts
  // vkUnicodeString, anything else vkPointer.
  template <class T>
  TVarRec(T* pointer) {  // NOLINT(google-explicit-constructor)
    using U = std::remove_cv_t<T>;
    static_assert(!std::is_same_v<U, char16_t> && !std::is_same_v<U, wchar_t>, "pass wide texts as UTF-8 std::string");
    if constexpr (std::is_same_v<U, char>) set(TVarRecKind::vkUnicodeString, std::string(pointer ? pointer : ""));
    else if constexpr (std::is_base_of_v<TObject, U>)
      set(TVarRecKind::vkObject, static_cast<TObject*>(const_cast<U*>(pointer)));
    else if constexpr (std::is_base_of_v<ClassInfo, U>)
      set(TVarRecKind::vkClass, static_cast<const ClassInfo*>(pointer));
    else set(TVarRecKind::vkPointer, static_cast<const void*>(pointer));
  }

  // Records of the kinds that no C++ type maps to by itself.
  // `kind` must be one of the string kinds (short, ANSI, wide, Unicode string,
  // PChar, PWideChar; the latter two keep the text they point to).
  static TVarRec FromText(TVarRecKind kind, std::string text);
  static TVarRec FromInterface(const void* reference) {
    TVarRec r;
    r.set(TVarRecKind::vkInterface, reference);
    return r;
  }

  TVarRecKind VType() const { return FKind; }
  bool IsStringKind() const { return IsStringKind(FKind); }
  static bool IsStringKind(TVarRecKind kind);

  // Value access; each raises EInvalidCast when the record holds another kind.
  std::int32_t VInteger() const { return get<std::int32_t>(TVarRecKind::vkInteger); }
  bool VBoolean() const { return get<bool>(TVarRecKind::vkBoolean); }
  char VChar() const { return get<char>(TVarRecKind::vkChar); }
  char16_t VWideChar() const { return get<char16_t>(TVarRecKind::vkWideChar); }
  double VExtended() const { return get<double>(TVarRecKind::vkExtended); }
  std::int64_t VInt64() const { return get<std::int64_t>(TVarRecKind::vkInt64); }
  Currency VCurrency() const { return Currency{get<std::int64_t>(TVarRecKind::vkCurrency)}; }
  TObject* VObject() const { return get<TObject*>(TVarRecKind::vkObject); }
  const ClassInfo* VClass() const { return get<const ClassInfo*>(TVarRecKind::vkClass); }
  // vkPointer and vkInterface.
  const void* VPointer() const;
  // The text of any string kind (see IsStringKind).
  const std::string& VString() const;

  const Payload& Value() const { return FValue; }

private:
  template <class V>
  void set(TVarRecKind kind, V value) {
    FKind = kind;
    FValue = std::move(value);
  }
  template <class V>
  const V& get(TVarRecKind kind) const {
    if (FKind != kind) RaiseKindMismatch(kind);
    return *std::get_if<V>(&FValue);
  }
  [[noreturn]] void RaiseKindMismatch(TVarRecKind expected) const;

  TVarRecKind FKind = TVarRecKind::vkInteger;
  Payload FValue{std::int32_t{0}};
};

// A growable argument list of variant records.
using TConstArray = std::vector<TVarRec>;

}  // namespace qvx
