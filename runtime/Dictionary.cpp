/*
 * Computes a SipHash-1-3 text hash under a random key drawn once per process, and supplies the
 * case-insensitive hash and equality used for text keys. Both fold letters through AsciiLowerChar,
 * so texts that compare equal get the same hash. Hash values are good only within the running
 * process and must not be stored.
 */
#include "runtime/Dictionary.h"

#include <random>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace dictionary_detail {

void RaiseDuplicate() { throw EListError("Duplicates not allowed"); }

void RaiseNotFound() { throw EListError("Item not found"); }

}  // namespace dictionary_detail

namespace keyed_hash {

struct TKey {
  std::uint64_t K0 = 0, K1 = 0;
};

const TKey& ProcessKey() {
  // Initialised once, even when several threads ask first together, and constant afterwards; a
  // changed key would make entries already hashed impossible to find.
  static const TKey key = [] {
    std::random_device device;
    TKey k;
    k.K0 = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    k.K1 = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return k;
  }();
  return key;
}

// b must lie in 1 to 63, as shifting by 64 bits is undefined.
constexpr std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct TState {
  std::uint64_t V0, V1, V2, V3;
  void Round() {
    V0 += V1;
    V1 = Rotl(V1, 13);
    V1 ^= V0;
    V0 = Rotl(V0, 32);
    V2 += V3;
    V3 = Rotl(V3, 16);
    V3 ^= V2;
    V0 += V3;
    V3 = Rotl(V3, 21);
    V3 ^= V0;
    V2 += V1;
    V1 = Rotl(V1, 17);
    V1 ^= V2;
    V2 = Rotl(V2, 32);
  }
  void Absorb(std::uint64_t AWord) {
    V3 ^= AWord;
    Round();
    V0 ^= AWord;
  }
};

// Eight bytes from AText at AAt (fewer at its end) as a little-endian word, folded to lower case when asked.
std::uint64_t WordAt(std::string_view AText, std::size_t AAt, std::size_t ACount, bool AFoldCase) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < ACount; ++i) {
    const char c = AFoldCase ? AsciiLowerChar(AText[AAt + i]) : AText[AAt + i];
    // The unsigned cast keeps a byte of 0x80 or above from sign-extending over the higher bytes.
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(c)) << (8 * i);
  }
  return word;
}

}  // namespace keyed_hash

std::uint64_t KeyedTextHash(std::string_view text, bool AFoldCase) noexcept {
  using namespace keyed_hash;
  const TKey& key = ProcessKey();
  TState s{key.K0 ^ 0x736F6D6570736575ull, key.K1 ^ 0x646F72616E646F6Dull, key.K0 ^ 0x6C7967656E657261ull,
           key.K1 ^ 0x7465646279746573ull};
  const std::size_t whole = text.size() & ~std::size_t{7};
  for (std::size_t at = 0; at < whole; at += 8) s.Absorb(WordAt(text, at, 8, AFoldCase));
  // The last word holds the 0 to 7 leftover bytes and, in its top byte, the length modulo 256. An
  // 11-byte text has whole = 8 and 3 bytes left here; an empty text still absorbs one word.
  s.Absorb(WordAt(text, whole, text.size() - whole, AFoldCase) | (static_cast<std::uint64_t>(text.size()) << 56));
  s.V2 ^= 0xFF;
  s.Round();
  s.Round();
  s.Round();
  return s.V0 ^ s.V1 ^ s.V2 ^ s.V3;
}

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const noexcept {
  return static_cast<std::size_t>(KeyedTextHash(text, true));
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  // One kept text is equal to itself, whatever its length (a name many items share is not read again).
  if (a.data() == b.data() && a.size() == b.size()) return true;
  return SameTextAscii(a, b);
}

}  // namespace qvx
