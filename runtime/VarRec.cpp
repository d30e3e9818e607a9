/*
 * Implements the parts of the variant record that need a check or an error text. The kind code
 * decides which alternative the payload holds, so the readers compare the kind first and then take
 * the alternative without testing it again.
 */
#include "runtime/VarRec.h"

#include "runtime/Exceptions.h"

#include <cmath>
#include <string>

namespace qvx {

Currency Currency::FromDouble(double value) {
  if (std::isnan(value)) throw EInvalidOp("Invalid floating point operation");
  // 1.23456 becomes 12345.6 and is stored as 12346, which reads back as 1.2346.
  const double scaled = std::nearbyint(value * Scale);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!(scaled < 9223372036854775808.0 && scaled >= -9223372036854775808.0)) throw EOverflow("Floating point overflow");
  return Currency{static_cast<std::int64_t>(scaled)};
}

bool TVarRec::IsStringKind(TVarRecKind kind) {
  switch (kind) {
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkPChar:
    case TVarRecKind::vkPWideChar:
    case TVarRecKind::vkAnsiString:
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString: return true;
    default: return false;
  }
}

TVarRec TVarRec::FromText(TVarRecKind kind, std::string text) {
  if (!IsStringKind(kind))
    throw EInvalidCast("TVarRec::FromText: " + std::string(EnumName(kind)) + " is not a string kind");
  // The constructor marks the record as vkUnicodeString; only the kind is then replaced, since all
  // string kinds share the std::string payload.
  TVarRec r(std::move(text));
  r.FKind = kind;
  return r;
}

const void* TVarRec::VPointer() const {
  // Both kinds store a const void*, so one reader serves them.
  if (FKind != TVarRecKind::vkPointer && FKind != TVarRecKind::vkInterface) RaiseKindMismatch(TVarRecKind::vkPointer);
  return *std::get_if<const void*>(&FValue);
}

const std::string& TVarRec::VString() const {
  if (!IsStringKind()) RaiseKindMismatch(TVarRecKind::vkUnicodeString);
  return *std::get_if<std::string>(&FValue);
}

void TVarRec::RaiseKindMismatch(TVarRecKind expected) const {
  throw EInvalidCast("TVarRec of kind " + std::string(EnumName(FKind)) + " read as " + std::string(EnumName(expected)));
}

}  // namespace qvx
