// The bytes of small picture files, as far as the picture classes read them:
// the start of a PNG file and the header record of an enhanced metafile.
#pragma once

#include <cstdint>
#include <vector>

namespace qvx::sample {

// The start of a PNG file of the given size: signature and IHDR chunk.
inline std::vector<std::uint8_t> PngBytes(std::uint32_t AWidth, std::uint32_t AHeight) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {AWidth, AHeight})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  for (std::uint8_t b : {8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}) bytes.push_back(b);  // depth, colour, ..., CRC
  return bytes;
}

// The header record of an enhanced metafile with the given bounds (inclusive, device units).
inline std::vector<std::uint8_t> EmfBytes(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight,
                                          std::int32_t ABottom) {
  std::vector<std::uint8_t> bytes(88, 0);
  const auto put = [&](std::size_t AOffset, std::int32_t AValue) {
    for (int k = 0; k < 4; ++k)
      bytes[AOffset + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(AValue) >> (8 * k));
  };
  put(0, 1);   // record type: header
  put(4, 88);  // record size
  put(8, ALeft);
  put(12, ATop);
  put(16, ARight);
  put(20, ABottom);
  put(40, 0x464D4520);  // " EMF"
  return bytes;
}

}  // namespace qvx::sample
