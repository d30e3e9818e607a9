// The floating-point values a writer of results stores, the one rule by which
// the project database and the step files tell a stored value from damage: a
// finite number, or the quiet NaN without payload (of either sign) that stands
// for a value that is absent, as the writers and the database library's own
// conversions make it. Anything else (an infinity, a NaN with a payload) is
// made by no writer: bytes of a failing disk or of another program read as
// such values, random bytes of floats in some 1 in 256 values.
//
// Standard library only: the database library and the program share it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace qvx::stored_numbers {

inline constexpr std::uint32_t FloatExponent = 0x7F800000u;
inline constexpr std::uint64_t DoubleExponent = 0x7FF0000000000000ull;
inline constexpr std::uint32_t AbsentFloat = 0x7FC00000u;
inline constexpr std::uint64_t AbsentDouble = 0x7FF8000000000000ull;

// Whether the bits of a float (std::uint32_t) or a double (std::uint64_t) are a stored number: finite, or the NaN
// of a value that is absent.
template <class TBits>
constexpr bool IsStoredNumberBits(TBits ABits) {
  static_assert(sizeof(TBits) == 4 || sizeof(TBits) == 8);
  constexpr TBits exponent = static_cast<TBits>(sizeof(TBits) == 4 ? FloatExponent : DoubleExponent);
  constexpr TBits absent = static_cast<TBits>(sizeof(TBits) == 4 ? AbsentFloat : AbsentDouble);
  constexpr TBits magnitude = static_cast<TBits>(~TBits{0}) >> 1;
  return (ABits & exponent) != exponent || (ABits & magnitude) == absent;
}

inline bool IsStoredNumber(float AValue) { return IsStoredNumberBits(std::bit_cast<std::uint32_t>(AValue)); }
inline bool IsStoredNumber(double AValue) { return IsStoredNumberBits(std::bit_cast<std::uint64_t>(AValue)); }

// The index of the first of ACount values of AValues (floats or doubles, as their bits: std::uint32_t or
// std::uint64_t, unaligned) that is no stored number; ACount when all are. Looked for a piece at a time, each piece
// tested whole first (which the compiler vectorizes).
template <class TBits>
std::uint64_t FirstNoStoredNumber(const void* AValues, std::uint64_t ACount) {
  constexpr std::uint64_t piece = 1024;
  const auto* bytes = static_cast<const unsigned char*>(AValues);
  const auto at = [bytes](std::uint64_t AIndex) {
    TBits bits;
    std::memcpy(&bits, bytes + AIndex * sizeof(TBits), sizeof(TBits));
    return bits;
  };
  for (std::uint64_t first = 0; first < ACount; first += piece) {
    const std::uint64_t end = ACount - first < piece ? ACount : first + piece;
    bool wrong = false;
    for (std::uint64_t i = first; i < end; ++i) wrong |= !IsStoredNumberBits(at(i));
    if (!wrong) continue;
    for (std::uint64_t i = first; i < end; ++i)
      if (!IsStoredNumberBits(at(i))) return i;
  }
  return ACount;
}

// How messages say that a value breaks the rule ("value 7 is neither ...").
inline constexpr const char* NoStoredNumberText = "is neither a finite number nor the NaN of a value that is absent";

}  // namespace qvx::stored_numbers
