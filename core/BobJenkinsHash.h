// Bob Jenkins' lookup3 hash (hashlittle, the little-endian byte order variant).
// The hashes of points and planes chain it over the IEEE bytes of their
// coordinates; text hashes run it over UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qvx {

namespace bob_jenkins_detail {

constexpr std::uint32_t Rot(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

constexpr void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

inline std::uint32_t Load32(const unsigned char* k) {
  return std::uint32_t(k[0]) | (std::uint32_t(k[1]) << 8) | (std::uint32_t(k[2]) << 16) | (std::uint32_t(k[3]) << 24);
}

}  // namespace bob_jenkins_detail

// hashlittle(key, length, initval) of lookup3: the same value on every platform,
// since the bytes are read in little-endian order whatever the alignment.
inline std::uint32_t HashLittle(const void* data, std::size_t length, std::uint32_t initval) {
  using namespace bob_jenkins_detail;
  const auto* k = static_cast<const unsigned char*>(data);
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length) + initval;
  while (length > 12) {
    a += Load32(k);
    b += Load32(k + 4);
    c += Load32(k + 8);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  switch (length) {
    case 12: c += std::uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += std::uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += std::uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += std::uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += std::uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += std::uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += std::uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += std::uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += std::uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return c;
  }
  Final(a, b, c);
  return c;
}

// The hash of the 8 IEEE bytes of a double, chained through `initval`.
inline std::uint32_t HashLittleDouble(double value, std::uint32_t initval) {
  unsigned char bytes[8];
  std::memcpy(bytes, &value, 8);
  return HashLittle(bytes, 8, initval);
}

}  // namespace qvx
