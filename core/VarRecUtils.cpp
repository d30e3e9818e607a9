/*
 * Builds, copies, clears, reads, compares and streams variant records, which carry a kind next to
 * their value. Typed reads do not convert: a record of another kind raises, or gives an empty text
 * when a string read is not strict. The three-way comparisons run through one detail function that
 * takes the kind to compare by; two wrappers pick the smaller kind code of the pair, and a flag
 * decides whether doubles match exactly or within a tolerance. Equality is a separate path without
 * tolerance, so two doubles can compare as 0 and still be unequal.
 */
#include "core/VarRecUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ComparisonUtils.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace qvx {

namespace var_rec_utils_detail {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Ordinal comparison by UTF-16 code units, as the run-time library's text comparison.
int CompareUtf16Ordinal(const std::string& a, const std::string& b) {
  // Converting first matters because UTF-8 bytes sort differently: U+FF5E comes before U+1F600 as
  // bytes (EF before F0) but after it as UTF-16 units (FF5E against D83D). Sign then reduces
  // whatever compare returns to -1, 0 or 1.
  const std::u16string ua = Utf8ToUtf16(a), ub = Utf8ToUtf16(b);
  return Sign(ua.compare(ub));
}

int CompareExtendedWithTolerance(double a, double b) {
  // The tolerance grows with the smaller magnitude but has a floor of 1e-12. For 1000 and
  // 1000.0000000005 it is 1e-9, so the difference of 5e-10 counts as equal; between values below 1
  // the floor applies.
  const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

// Does not return, so a switch case ending in this call needs no break and cannot fall into the
// next label.
[[noreturn]] void RaiseConvert(const char* what, TVarRecKind kind) {
  throw EConvertError(std::string(what) + " (" + std::to_string(static_cast<int>(kind)) + ") encountered!");
}

// The first character a character pointer points to, as a number (0 for an empty text).
std::uint32_t FirstChar(const TVarRec& r) {
  const std::string& s = r.VString();
  if (s.empty()) return 0;
  // This kind counts by its first byte, without UTF-8 decoding.
  if (r.VType() == TVarRecKind::vkPChar) return static_cast<unsigned char>(s[0]);
  std::size_t pos = 0;
  const char32_t c = DecodeUtf8At(s, pos);
  // Above 0xFFFF the result is the high surrogate: 0x1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D.
  // Characters from the same block of 1024 therefore yield the same number.
  return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c;  // the first UTF-16 unit
}

// Both records must already be of kind AVType, which Compare ensures; the accessors are chosen by
// AVType alone.
int CompareSameKind(const TVarRec& ALeft, const TVarRec& ARight, TVarRecKind AVType, bool exactDoubles) {
  switch (AVType) {
    case TVarRecKind::vkInteger: {
      const auto l = ALeft.VInteger(), r = ARight.VInteger();
      return l < r ? -1 : (l > r ? 1 : 0);
    }
    case TVarRecKind::vkInt64: {
      const auto l = ALeft.VInt64(), r = ARight.VInt64();
      return l < r ? -1 : (l > r ? 1 : 0);
    }
    case TVarRecKind::vkBoolean: {
      const bool l = ALeft.VBoolean(), r = ARight.VBoolean();
      return l == r ? 0 : (l ? 1 : -1);
    }
    case TVarRecKind::vkExtended:
      return exactDoubles ? CompareDoubleValuesForSort(ALeft.VExtended(), ARight.VExtended())
                          : CompareExtendedWithTolerance(ALeft.VExtended(), ARight.VExtended());
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString:
      return CompareUtf16Ordinal(VarRecAsString(ALeft, true), VarRecAsString(ARight, true));
    case TVarRecKind::vkObject: {
      const TObject* l = ALeft.VObject();
      const TObject* r = ARight.VObject();
      // A nil on the left gives 0 - 1 = -1, two nils give 0. Otherwise the address decides, so the
      // order holds within one run but not from one run to the next.
      if (!l || !r) return (l ? 1 : 0) - (r ? 1 : 0);
      return CompareUInt64Values(reinterpret_cast<std::uintptr_t>(l), reinterpret_cast<std::uintptr_t>(r));
    }
    case TVarRecKind::vkChar:
    case TVarRecKind::vkPChar:
    case TVarRecKind::vkPWideChar:
    case TVarRecKind::vkAnsiString:
    case TVarRecKind::vkCurrency:
    case TVarRecKind::vkVariant: RaiseConvert("CompareVarRecValues: unsupported VType", AVType);
    default: RaiseConvert("CompareVarRecValues: unknown VType", AVType);
  }
}

int Compare(const TVarRec& ALeft, const TVarRec& ARight, TVarRecKind AVType, bool exactDoubles) {
  // Mismatched kinds are settled before a value is read. When AVType comes from SmallerKind, at
  // least one record matches, so the 0 for two foreign records cannot occur and the smaller kind
  // code sorts last: codes 3 and 5 compare by 3, and a left record of kind 3 gives 1.
  if (ALeft.VType() != AVType) return ARight.VType() == AVType ? -1 : 0;
  if (ARight.VType() != AVType) return 1;
  return CompareSameKind(ALeft, ARight, AVType, exactDoubles);
}

TVarRecKind SmallerKind(const TVarRec& a, const TVarRec& b) { return std::min(a.VType(), b.VType()); }

}  // namespace var_rec_utils_detail

// ---------------------------------------------------------------------------
// Construction and arrays

TVarRec VarRecFromBoolean(bool AValue) { return TVarRec(AValue); }
TVarRec VarRecFromInteger(std::int32_t AValue) { return TVarRec(AValue); }
TVarRec VarRecFromDouble(double AValue) { return TVarRec(AValue); }
TVarRec VarRecFromString(const std::string& AValue) { return TVarRec(AValue); }
// nil stays an object reference (vkObject), not an untyped pointer.
TVarRec VarRecFromObject(TObject* AObject) { return TVarRec(AObject); }

void AppendVarRec(const TVarRec& AVarRec, TConstArray& AArray) { AArray.push_back(AVarRec); }
void AppendBooleanToConstArray(bool AValue, TConstArray& AArray) { AArray.push_back(VarRecFromBoolean(AValue)); }
void AppendIntegerToConstArray(std::int32_t AValue, TConstArray& AArray) {
  AArray.push_back(VarRecFromInteger(AValue));
}
void AppendDoubleToConstArray(double AValue, TConstArray& AArray) { AArray.push_back(VarRecFromDouble(AValue)); }
void AppendStringToConstArray(const std::string& AValue, TConstArray& AArray) {
  AArray.push_back(VarRecFromString(AValue));
}
void AppendObjectToConstArray(TObject* AValue, TConstArray& AArray) { AArray.push_back(VarRecFromObject(AValue)); }

TConstArray CopyConstArray(std::span<const TVarRec> AValues) { return TConstArray(AValues.begin(), AValues.end()); }

// Resets the elements in place; the array keeps its length.
void FinalizeVarRecArray(TConstArray& AArray) {
  for (auto& r : AArray) FinalizeVarRec(r);
}

void ClearConstArray(TConstArray& AArray) {
  FinalizeVarRecArray(AArray);
  AArray.clear();
  // Clearing alone keeps the capacity; this asks for the memory back, a request the library may
  // decline.
  AArray.shrink_to_fit();
}

TVarRec CopyVarRec(const TVarRec& ASource) { return ASource; }

void FinalizeVarRec(TVarRec& AVarRec) { AVarRec = TVarRec(); }

// ---------------------------------------------------------------------------
// Typed access

bool VarRecAsBoolean(const TVarRec& AVarRec) {
  if (AVarRec.VType() != TVarRecKind::vkBoolean) throw EVarRec("Could not retrieve Boolean from TVarRec");
  return AVarRec.VBoolean();
}

std::int32_t VarRecAsInteger(const TVarRec& AVarRec) {
  // There is no narrowing: a vkInt64 record raises even when its value would fit 32 bits.
  if (AVarRec.VType() != TVarRecKind::vkInteger) throw EVarRec("Could not retrieve Integer from TVarRec");
  return AVarRec.VInteger();
}

double VarRecAsExtended(const TVarRec& AVarRec) {
  // An integer record raises here too instead of being turned into a double.
  if (AVarRec.VType() != TVarRecKind::vkExtended) throw EVarRec("Could not retrieve Extended from TVarRec");
  return AVarRec.VExtended();
}

TObject* VarRecAsObject(const TVarRec& AVarRec) {
  if (AVarRec.VType() != TVarRecKind::vkObject) throw EVarRec("Could not retrieve TObject from TVarRec");
  return AVarRec.VObject();
}

std::string VarRecAsString(const TVarRec& AVarRec, bool AStrict) {
  if (AVarRec.VType() == TVarRecKind::vkWideString || AVarRec.VType() == TVarRecKind::vkUnicodeString)
    return AVarRec.VString();
  // A caller that is not strict cannot tell a record of another kind from one holding an empty
  // text.
  if (AStrict) throw EVarRec("Could not retrieve String from TVarRec");
  return {};
}

// ---------------------------------------------------------------------------
// Comparison

bool VarRecEquals(const TVarRec& ALeft, const TVarRec& ARight) {
  // The same text held once as vkWideString and once as vkUnicodeString is unequal, because the
  // kinds differ.
  if (ALeft.VType() != ARight.VType()) return false;
  switch (ALeft.VType()) {
    case TVarRecKind::vkExtended: return ALeft.VExtended() == ARight.VExtended();
    case TVarRecKind::vkPChar:
    case TVarRecKind::vkPWideChar:
      // Text after the first character has no influence: "abc" and "axe" are equal here.
      return var_rec_utils_detail::FirstChar(ALeft) == var_rec_utils_detail::FirstChar(ARight);
    default:
      // Values in place, texts, currency, 64-bit integers and references (by identity).
      return ALeft.Value() == ARight.Value();
  }
}

int CompareVarRecValues(const TVarRec& ALeft, const TVarRec& ARight, TVarRecKind AVType) {
  return var_rec_utils_detail::Compare(ALeft, ARight, AVType, false);
}

int CompareVarRecs(const TVarRec& ALeft, const TVarRec& ARight) {
  // The smaller code does not depend on the argument order, so swapping the records still compares
  // them by the same kind.
  return CompareVarRecValues(ALeft, ARight, var_rec_utils_detail::SmallerKind(ALeft, ARight));
}

int CompareVarRecsForSort(const TVarRec& ALeft, const TVarRec& ARight) {
  return var_rec_utils_detail::Compare(ALeft, ARight, var_rec_utils_detail::SmallerKind(ALeft, ARight), true);
}

// ---------------------------------------------------------------------------
// Streaming

void AppendVarRecValueToStream(const TVarRec& AVarRec, TStream& AStream) {
  // The kind itself is not written, so equal bytes do not prove equal kinds: a true Boolean and a
  // character with code 1 both give the single byte 1.
  switch (AVarRec.VType()) {
    case TVarRecKind::vkInteger: AStream.WriteInt32(AVarRec.VInteger()); break;
    case TVarRecKind::vkBoolean: AStream.WriteUInt8(AVarRec.VBoolean() ? 1 : 0); break;
    case TVarRecKind::vkChar: AStream.WriteUInt8(static_cast<std::uint8_t>(AVarRec.VChar())); break;
    case TVarRecKind::vkWideChar: AStream.WriteUInt16(static_cast<std::uint16_t>(AVarRec.VWideChar())); break;
    case TVarRecKind::vkExtended: AStream.WriteDouble(AVarRec.VExtended()); break;
    case TVarRecKind::vkCurrency: AStream.WriteInt64(AVarRec.VCurrency().FValue); break;
    case TVarRecKind::vkInt64: AStream.WriteInt64(AVarRec.VInt64()); break;
    // Widening through uintptr_t gives 8 bytes whatever the pointer size. The address is written,
    // not what it points to, so the bytes have no meaning in another process.
    case TVarRecKind::vkPointer: AStream.WriteUInt64(reinterpret_cast<std::uintptr_t>(AVarRec.VPointer())); break;
    case TVarRecKind::vkObject: AStream.WriteUInt64(reinterpret_cast<std::uintptr_t>(AVarRec.VObject())); break;
    case TVarRecKind::vkClass: AStream.WriteUInt64(reinterpret_cast<std::uintptr_t>(AVarRec.VClass())); break;
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString:
      // A 32-bit count of UTF-16 units, then the units; no terminator.
      WriteUtf16String(AStream, VarRecAsString(AVarRec, true));
      break;
    default: var_rec_utils_detail::RaiseConvert("AppendVarRecValueToStream: unsupported VType", AVarRec.VType());
  }
}

}  // namespace qvx
