// The floating-point values a writer of results stores, the one rule by which
// the project database and the step files tell a stored value from damage: a
// number of at most 1e35 in magnitude, or the quiet NaN without payload (of
// either sign) that stands for a value that is absent, as the writers and the
// database library's own conversions make it. Anything else (an infinity, a NaN
// with a payload, a number beyond 1e35) is made by no writer: bytes of a failing
// disk or of another program read as such values.
//
// The bound leaves the largest values the writers of the suite store, their
// marks of no value (1e20: no prescribed displacement; 1e30: no water level),
// with five orders of magnitude to spare, and it ends three orders of magnitude
// below the largest float (3.4e38): the sum of the squares of three components
// within it stays finite in a double, and so does the sum of thousands of them.
// Random bits are beyond it in 5.0 % of floats and 44.4 % of doubles (an
// exponent above 116 is beyond it in either), so that a sector of 4,096 random
// bytes is taken whole with a chance of 1.6e-23 as 1,024 floats and of 1e-130
// as 512 doubles (finiteness alone took 1.8 % and 78 % of such sectors).
// Numbers below the normal range (subnormal ones) are kept: a calculation's
// tiny values (a double below 1.2e-38 stored as a float) read so, and the bound
// judges a random sector without them.
//
// Standard library only: the database library and the program share it.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace qvx::stored_numbers {

// The largest magnitude of a value stored, and how messages write it.
inline constexpr double LargestStoredMagnitude = 1e35;
inline constexpr const char* LargestStoredMagnitudeText = "1E35";

inline constexpr std::uint32_t FloatExponent = 0x7F800000u;
inline constexpr std::uint64_t DoubleExponent = 0x7FF0000000000000ull;
inline constexpr std::uint32_t AbsentFloat = 0x7FC00000u;
inline constexpr std::uint64_t AbsentDouble = 0x7FF8000000000000ull;
// The bits of the bound: of two numbers without sign the larger has the larger bits.
inline constexpr std::uint32_t LargestFloat = std::bit_cast<std::uint32_t>(static_cast<float>(LargestStoredMagnitude));
inline constexpr std::uint64_t LargestDouble = std::bit_cast<std::uint64_t>(LargestStoredMagnitude);

// Whether the bits of a float (std::uint32_t) or a double (std::uint64_t) are a stored number: a number of at most
// the bound in magnitude, or the NaN of a value that is absent.
template <class TBits>
constexpr bool IsStoredNumberBits(TBits ABits) {
  static_assert(sizeof(TBits) == 4 || sizeof(TBits) == 8);
  constexpr TBits largest = static_cast<TBits>(sizeof(TBits) == 4 ? LargestFloat : LargestDouble);
  constexpr TBits absent = static_cast<TBits>(sizeof(TBits) == 4 ? AbsentFloat : AbsentDouble);
  constexpr TBits magnitude = static_cast<TBits>(~TBits{0}) >> 1;
  const TBits size = ABits & magnitude;
  return size <= largest || size == absent;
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

// How messages say that a value that is not finite breaks the rule ("value 7 is neither ...").
inline constexpr const char* NoStoredNumberText = "is neither a finite number nor the NaN of a value that is absent";

// How messages say why the value of the bits (a float's or a double's) breaks the rule ("value 7 " + the text):
// NoStoredNumberText for a value that is not finite; for a number beyond the bound the number, in four digits
// ("is -3.046E38, beyond the 1E35 that no calculation exceeds"), written alike in every locale.
template <class TBits>
std::string WhyNoStoredNumber(TBits ABits) {
  static_assert(sizeof(TBits) == 4 || sizeof(TBits) == 8);
  constexpr TBits exponent = static_cast<TBits>(sizeof(TBits) == 4 ? FloatExponent : DoubleExponent);
  if ((ABits & exponent) == exponent) return NoStoredNumberText;
  double value = 0;
  if constexpr (sizeof(TBits) == 4) value = std::bit_cast<float>(ABits);
  else value = std::bit_cast<double>(ABits);
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 3);
  std::string number(text, written.ptr);
  // 3.046e+38 as 3.046E38.
  if (const std::size_t e = number.find('e'); e != std::string::npos)
    number.replace(e, number[e + 1] == '+' ? 2 : 1, "E");
  return "is " + number + ", beyond the " + LargestStoredMagnitudeText + " that no calculation exceeds";
}

}  // namespace qvx::stored_numbers
