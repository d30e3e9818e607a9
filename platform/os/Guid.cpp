/*
 * Creates, prints and parses 16-byte GUIDs. CreateGuid draws two 64-bit numbers from a generator
 * kept per thread, so drawing needs no lock; threads share only an atomic fork counter, whose
 * change makes a generator seed itself again, and the flag that registers the fork handler once.
 * The byte conversions shift the integer fields, which gives the same layout whatever the
 * processor's byte order. Parsing and printing use the same fixed positions in a 38-character
 * text.
 */
#include "platform/os/Guid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "runtime/Exceptions.h"

namespace qvx {

namespace guid_detail {

// Bumped in every child after fork, so that a thread's generator notices that it
// was copied from the parent and seeds itself anew.
std::atomic<std::uint32_t> forkGeneration{1};
std::once_flag atForkOnce;

void onForkChild() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

// xoshiro256**: fast, 256 bits of state, good statistical quality.
struct Generator {
  std::uint64_t s[4] = {};
  // forkGeneration starts at 1, so the 0 of a new generator differs from it and forces seeding on
  // first use.
  std::uint32_t generation = 0;  // 0: not seeded

  // k must lie within 1 to 63, as shifting a 64-bit value by 64 is undefined.
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below, as the result was; the order of these updates is part of
    // the algorithm.
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
  bool seed() {
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(s);
    std::size_t got = 0;
    // getrandom may be interrupted by a signal or give fewer bytes than asked, so the loop goes on
    // from what it has.
    while (got < sizeof s) {
      const ssize_t n = ::getrandom(p + got, sizeof s - got, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state never leaves zero
    return true;
  }
};

thread_local Generator generator;

char hexDigit(unsigned v) { return "0123456789ABCDEF"[v & 15]; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `pos`.
bool readHex(std::string_view text, std::size_t pos, int digits, std::uint64_t& value) {
  // The caller ensures that the text reaches pos + digits; TryStringToGUID does so by its length
  // check. "1F" is read as 1, then 1 * 16 + 15 = 31.
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int v = hexValue(text[pos + static_cast<std::size_t>(i)]);
    if (v < 0) return false;
    value = (value << 4) | static_cast<unsigned>(v);
  }
  return true;
}

}  // namespace guid_detail

std::array<std::uint8_t, 16> TGUID::ToBytes() const {
  std::array<std::uint8_t, 16> b{};
  // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(D1 >> (8 * i));
  b[4] = static_cast<std::uint8_t>(D2);
  b[5] = static_cast<std::uint8_t>(D2 >> 8);
  b[6] = static_cast<std::uint8_t>(D3);
  b[7] = static_cast<std::uint8_t>(D3 >> 8);
  std::memcpy(b.data() + 8, D4.data(), 8);
  return b;
}

TGUID TGUID::FromBytes(const std::uint8_t* b) {
  TGUID g;
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  g.D1 = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  g.D2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
  std::memcpy(g.D4.data(), b + 8, 8);
  return g;
}

bool CreateGuid(TGUID& guid) noexcept {
  using namespace guid_detail;
  // Registered once per process, since every registration would add another call of the handler at
  // each fork.
  std::call_once(atForkOnce, [] { ::pthread_atfork(nullptr, nullptr, onForkChild); });
  Generator& g = generator;
  const std::uint32_t generation = forkGeneration.load(std::memory_order_relaxed);
  if (g.generation != generation) {
    // On failure the old generation stays, so the thread's next call tries to seed again, and guid
    // is left untouched.
    if (!g.seed()) return false;
    g.generation = generation;
  }
  const std::uint64_t a = g.next(), b = g.next();
  guid.D1 = static_cast<std::uint32_t>(a);
  guid.D2 = static_cast<std::uint16_t>(a >> 32);
  // Version 4 (random) in the top nibble of D3, the RFC 4122 variant in D4[0].
  guid.D3 = static_cast<std::uint16_t>(((a >> 48) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) guid.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b >> (8 * i));
  // Keeps six random bits and sets the top two to binary 10, so the byte lies within 80 to BF: FF
  // becomes BF.
  guid.D4[0] = static_cast<std::uint8_t>((guid.D4[0] & 0x3F) | 0x80);
  return true;
}

std::string GUIDToString(const TGUID& guid) {
  using guid_detail::hexDigit;
  // Filled with dashes first, so positions 9, 14, 19 and 24 need no writing of their own.
  std::string s(38, '-');
  s[0] = '{';
  s[37] = '}';
  // The highest digit comes first, with shifts from 28 down to 0; hexDigit masks off the digits
  // above.
  for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(1 + i)] = hexDigit(guid.D1 >> (28 - 4 * i));
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(10 + i)] = hexDigit(guid.D2 >> (12 - 4 * i));
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(15 + i)] = hexDigit(guid.D3 >> (12 - 4 * i));
  std::size_t pos = 20;
  for (int i = 0; i < 8; ++i) {
    if (i == 2) ++pos;  // the "-" between the second and third byte of D4
    const unsigned byte = guid.D4[static_cast<std::size_t>(i)];
    s[pos++] = hexDigit(byte >> 4);
    s[pos++] = hexDigit(byte);
  }
  return s;
}

bool TryStringToGUID(std::string_view text, TGUID& guid) noexcept {
  using guid_detail::readHex;
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-')
    return false;
  std::uint64_t v = 0;
  // Parsed into a local, so that malformed text leaves the caller's guid unchanged.
  TGUID g;
  if (!readHex(text, 1, 8, v)) return false;
  g.D1 = static_cast<std::uint32_t>(v);
  if (!readHex(text, 10, 4, v)) return false;
  g.D2 = static_cast<std::uint16_t>(v);
  if (!readHex(text, 15, 4, v)) return false;
  g.D3 = static_cast<std::uint16_t>(v);
  // The step from 22 to 25 passes over the dash at 24.
  static constexpr std::size_t kD4Pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!readHex(text, kD4Pos[i], 2, v)) return false;
    g.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  }
  guid = g;
  return true;
}

TGUID StringToGUID(std::string_view text) {
  TGUID guid;
  if (!TryStringToGUID(text, guid)) throw EConvertError("'" + std::string(text) + "' is not a valid GUID value");
  return guid;
}

}  // namespace qvx
