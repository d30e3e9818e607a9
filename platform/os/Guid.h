// GUIDs as the program stores them: the 16-byte layout of the system the
// program's files were first written on (D1 as a 32-bit, D2 and D3 as 16-bit
// little-endian integers, then eight bytes), and the text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
//
// New GUIDs are random (version 4, RFC 4122 variant) from a generator per
// thread, seeded once from the operating system's random source (and seeded
// anew in a child process after fork, so that parent and child never draw the
// same GUIDs).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qvx {

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  // Two 64-bit comparisons: GUIDs are compared in hot lookups, and the
  // member-wise form calls the library's memcmp for the byte array.
  bool operator==(const TGUID& AOther) const noexcept {
    std::uint64_t a[2], b[2];
    std::memcpy(a, this, sizeof a);
    std::memcpy(b, &AOther, sizeof b);
    return a[0] == b[0] && a[1] == b[1];
  }

  // The 16 bytes in the stored layout (D1, D2, D3 little-endian, then D4).
  std::array<std::uint8_t, 16> ToBytes() const;
  static TGUID FromBytes(const std::uint8_t* bytes);
};
static_assert(sizeof(TGUID) == 16);

// Fills `guid` with a new random GUID; false when the system's random source
// cannot be read (the generator of the calling thread is then not seeded).
bool CreateGuid(TGUID& guid) noexcept;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string GUIDToString(const TGUID& guid);
// Reads the braced text form (hexadecimal digits of either case). Raises
// EConvertError "'%s' is not a valid GUID value" for anything else.
TGUID StringToGUID(std::string_view text);
// The same without raising; false for malformed text.
bool TryStringToGUID(std::string_view text, TGUID& guid) noexcept;

}  // namespace qvx
