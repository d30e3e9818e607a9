#include "features/export/ZlibBlocks.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qvx::zlib_blocks {

namespace zlib_blocks_impl {

constexpr std::uint32_t Base = 65521;
// The most bytes whose sums fit 32 bits before they are reduced (zlib's NMAX), and the most of them in whole
// 32-byte vectors.
constexpr std::size_t MostBeforeReduction = 5552;
constexpr std::size_t MostVectorBytes = MostBeforeReduction / 32 * 32;

std::uint32_t Scalar(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize) {
  std::uint64_t a = AAdler & 0xffff, b = AAdler >> 16;
  while (ASize != 0) {
    const std::size_t n = std::min(ASize, MostBeforeReduction);
    for (std::size_t i = 0; i < n; ++i) {
      a += AData[i];
      b += a;
    }
    a %= Base;
    b %= Base;
    AData += n;
    ASize -= n;
  }
  return static_cast<std::uint32_t>(b << 16 | a);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::uint32_t Avx2(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize) {
  std::uint64_t a = AAdler & 0xffff, b = AAdler >> 16;
  // Byte j of a 32-byte vector counts 32 - j times towards the second sum of the vector.
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                           13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i zero = _mm256_setzero_si256();
  while (ASize >= 32) {
    const std::size_t n = std::min(ASize, MostVectorBytes) / 32 * 32;
    __m256i sums = zero;      // the bytes' sum, in lanes
    __m256i before = zero;    // the sums before each vector, added up
    __m256i weighted = zero;  // each vector's weighted sum
    for (std::size_t i = 0; i < n; i += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AData + i));
      before = _mm256_add_epi32(before, sums);
      sums = _mm256_add_epi32(sums, _mm256_sad_epu8(bytes, zero));
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
    }
    alignas(32) std::uint32_t lanes[8];
    std::uint64_t sum = 0, second = 0;
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    for (const std::uint32_t lane : lanes) sum += lane;
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi32(weighted, _mm256_slli_epi32(before, 5)));
    for (const std::uint32_t lane : lanes) second += lane;
    b = (b + a * n + second) % Base;
    a = (a + sum) % Base;
    AData += n;
    ASize -= n;
  }
  return Scalar(static_cast<std::uint32_t>(b << 16 | a), AData, ASize);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// A raw deflate stream (no header or checksum) kept by a thread at one level; compress2's stream is its output
// between zlib's two-byte header and the checksum.
class TDeflater {
public:
  ~TDeflater() {
    if (FLevel >= 0) deflateEnd(&FStream);
  }
  z_stream* For(int ALevel) {
    if (FLevel == ALevel) {
      if (deflateReset(&FStream) == Z_OK) return &FStream;
    }
    if (FLevel >= 0) deflateEnd(&FStream);
    FLevel = -1;
    FStream = {};
    if (deflateInit2(&FStream, ALevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
    FLevel = ALevel;
    return &FStream;
  }

private:
  z_stream FStream{};
  int FLevel = -1;
};

// zlib's header of a stream of a 32 KiB window at the level.
std::uint16_t Header(int ALevel) {
  const std::uint32_t flags = ALevel < 2 ? 0 : ALevel < 6 ? 1 : ALevel == 6 ? 2 : 3;
  std::uint32_t header = (Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8 | flags << 6;
  header += 31 - header % 31;
  return static_cast<std::uint16_t>(header);
}

}  // namespace zlib_blocks_impl

using namespace zlib_blocks_impl;

std::uint32_t Adler32(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize) {
#if defined(__x86_64__)
  if (HasAvx2()) return Avx2(AAdler, AData, ASize);
#endif
  return Scalar(AAdler, AData, ASize);
}

std::size_t CompressedBound(std::size_t ASize) { return compressBound(static_cast<uLong>(ASize)) + 6; }

std::size_t CompressBlock(const std::uint8_t* ASource, std::size_t ASize, int ALevel, std::uint8_t* AOut) {
  if (ASize > UINT32_MAX / 2 || ALevel < 0 || ALevel > 9) return 0;
  thread_local TDeflater deflater;
  z_stream* stream = deflater.For(ALevel);
  if (!stream) return 0;
  const std::uint16_t header = Header(ALevel);
  AOut[0] = static_cast<std::uint8_t>(header >> 8);
  AOut[1] = static_cast<std::uint8_t>(header);
  stream->next_in = const_cast<Bytef*>(ASource);
  stream->avail_in = static_cast<uInt>(ASize);
  stream->next_out = AOut + 2;
  stream->avail_out = static_cast<uInt>(CompressedBound(ASize) - 6);
  if (deflate(stream, Z_FINISH) != Z_STREAM_END) return 0;
  std::size_t size = 2 + stream->total_out;
  const std::uint32_t adler = Adler32(1, ASource, ASize);
  for (int shift = 24; shift >= 0; shift -= 8) AOut[size++] = static_cast<std::uint8_t>(adler >> shift);
  return size;
}

}  // namespace qvx::zlib_blocks
