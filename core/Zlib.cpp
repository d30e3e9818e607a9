/*
 * Drives zlib over bytes held in memory: compression through a callback, compression of single
 * blocks, and inflation into a target. Callback compression and inflation both feed their input
 * through Refill, and both public inflate functions run the same Inflate loop with a different
 * target and exactness flag. The block path assembles its stream by hand from a two-byte header,
 * raw deflate output of a compressor kept per thread, and an Adler-32 of the uncompressed bytes.
 * Errors surface differently: callback compression throws, inflation returns a status, and the
 * block path answers 0.
 */
#include "core/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "runtime/Exceptions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qvx {

namespace zlib_detail {

constexpr std::size_t kPiece = std::size_t{1} << 20;  // compressed output handed on per piece; first inflate room
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;
// The largest ratio deflate reaches is about 1032:1; the slack covers tiny inputs.
constexpr std::int64_t kMaxInflateRatio = 1040;
constexpr std::int64_t kInflateSlack = 1024;
constexpr std::size_t kMaxZlibCount = std::numeric_limits<uInt>::max();

// Ends the stream however the work ends.
struct TDeflater {
  z_stream Stream{};
  // Set only after deflateInit2 succeeds, so the destructor ends only a stream zlib has set up,
  // also when the output callback throws.
  bool Started = false;
  ~TDeflater() {
    if (Started) deflateEnd(&Stream);
  }
};

struct TInflater {
  z_stream Stream{};
  bool Started = false;
  ~TInflater() {
    if (Started) inflateEnd(&Stream);
  }
};

// A buffer of fixed size: it cannot grow.
class TFixedTarget : public TInflateTarget {
public:
  // A null pointer counts as capacity 0 whatever the size, so Inflate never forms an output
  // address from it.
  TFixedTarget(void* AData, std::size_t ASize) : FData(static_cast<std::uint8_t*>(AData)), FSize(AData ? ASize : 0) {}
  void Reserve(std::size_t) override {}
  std::uint8_t* Data() override { return FData; }
  std::size_t Capacity() const override { return FSize; }

private:
  std::uint8_t* FData;
  std::size_t FSize;
};

// Gives zlib the next input piece when the last one is used up (zlib counts in 32 bits).
void Refill(z_stream& AStream, const std::uint8_t*& ANext, std::size_t& ALeft) {
  // Input still waiting in zlib is left alone. ALeft drops when a piece is handed over, not when
  // it is consumed, so 0 means the last piece is already with zlib.
  if (AStream.avail_in != 0 || ALeft == 0) return;
  const std::size_t n = std::min(ALeft, kMaxZlibCount);
  AStream.next_in = const_cast<Bytef*>(ANext);
  AStream.avail_in = static_cast<uInt>(n);
  ANext += n;
  ALeft -= n;
}

TInflateResult Inflate(const void* ASource, std::size_t ASourceSize, TInflateTarget& ATarget, std::size_t ALimit,
                       bool AExact) {
  TInflateResult result;
  TInflater z;
  if (inflateInit2(&z.Stream, kWindowBits) != Z_OK) {
    result.Status = TInflateStatus::NotStarted;
    return result;
  }
  z.Started = true;
  // For 100 compressed bytes this gives 100 * 1040 + 1024 = 105024. The size is capped first so
  // that the product plus the slack cannot overflow 64 signed bits.
  const std::size_t ratioLimit =
      static_cast<std::size_t>(ZlibMaxInflatedSize(static_cast<std::int64_t>(std::min<std::size_t>(
          ASourceSize, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() / kMaxInflateRatio - 1)))));
  const std::size_t limit = std::min(ALimit, ratioLimit);
  const auto* next = static_cast<const std::uint8_t*>(ASource);
  std::size_t left = next ? ASourceSize : 0;
  std::size_t used = 0;
  const auto fail = [&](TInflateStatus AStatus) {
    result.Status = AStatus;
    result.Size = used;
    // zlib leaves msg null for some codes, such as a stream that wants a preset dictionary, hence
    // the substitute text.
    if (AStatus == TInflateStatus::Damaged) result.ZlibMessage = z.Stream.msg ? z.Stream.msg : "damaged data";
    return result;
  };
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    Refill(z.Stream, next, left);
    std::uint8_t scratch = 0;
    // Room is added only when it is used up. With a limit of 3121024 for 3000 source bytes, the
    // requests are 1 MiB, 2 MiB, then the limit itself, if the target grows by just what is asked.
    // Taking limit / 8 inside the min keeps the multiplication by 8 from overflowing.
    if (used == ATarget.Capacity() && used < limit && !AExact)
      ATarget.Reserve(std::min(limit, std::max(2 * used, std::max(kPiece, 8 * std::min(ASourceSize, limit / 8)))));
    const std::size_t room = std::min(std::min(ATarget.Capacity(), limit) - used, kMaxZlibCount);
    // Without room: one byte more would be beyond the limit (or the size asked for).
    z.Stream.next_out = room > 0 ? ATarget.Data() + used : &scratch;
    z.Stream.avail_out = room > 0 ? static_cast<uInt>(room) : 1;
    rc = inflate(&z.Stream, Z_NO_FLUSH);
    const std::size_t produced = (room > 0 ? room : 1) - z.Stream.avail_out;
    // A stream that exactly fills the target may still have its end mark and checksum to read, so
    // inflate runs on with the scratch byte. Only a byte that really lands there proves there is
    // too much data: with 10 bytes asked for, the eleventh ends here.
    if (room == 0 && produced > 0) return fail(TInflateStatus::TooLarge);
    used += produced;
    if (rc == Z_OK || rc == Z_STREAM_END) continue;
    // Z_BUF_ERROR means that no progress was possible. With all input handed over and consumed,
    // the stream must have been cut short; empty input ends here too.
    if (rc == Z_BUF_ERROR && z.Stream.avail_in == 0 && left == 0) return fail(TInflateStatus::Incomplete);
    if (rc == Z_BUF_ERROR) continue;  // more room is made above
    return fail(TInflateStatus::Damaged);
  }
  // Both counts matter: avail_in covers the rest of the current piece, left the pieces not yet
  // handed over.
  if (z.Stream.avail_in != 0 || left != 0) return fail(TInflateStatus::TrailingBytes);
  if (AExact && used != ATarget.Capacity()) return fail(TInflateStatus::TooSmall);
  result.Size = used;
  return result;
}

}  // namespace zlib_detail

// The blocks of the ParaView export's appended data.
namespace zlib_blocks {

constexpr std::uint32_t Base = 65521;
// The most bytes whose sums fit 32 bits before they are reduced (zlib's NMAX), and the most of them in whole
// 32-byte vectors.
constexpr std::size_t MostBeforeReduction = 5552;
// 5552 / 32 gives 173 whole vectors, so 5536 bytes.
constexpr std::size_t MostVectorBytes = MostBeforeReduction / 32 * 32;

// The low half of the checksum is the running sum of the bytes, the high half the sum of all those
// running sums. From 1, the single byte 97 makes a = 98 and b = 98, giving 0x00620062.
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
// Gives the same result as Scalar, 32 bytes at a time. Over n bytes, b grows by n times the old a,
// plus each byte times the number of positions from it to the end. That count is split into the
// weight inside the byte's own vector and 32 for each later vector: with two vectors, the very
// first byte counts 32 + 32 = 64 times.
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
      // Must come before sums is updated, so that a vector's own bytes are left to the weights.
      before = _mm256_add_epi32(before, sums);
      sums = _mm256_add_epi32(sums, _mm256_sad_epu8(bytes, zero));
      // The unsigned bytes have to be the first operand. A pair reaches at most 255 * (32 + 31) =
      // 16065, so the 16-bit step never saturates; the multiplication by ones then widens the
      // pairs to 32 bits.
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
    }
    alignas(32) std::uint32_t lanes[8];
    std::uint64_t sum = 0, second = 0;
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    for (const std::uint32_t lane : lanes) sum += lane;
    // The shift by 5 multiplies by the 32 bytes of a vector.
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi32(weighted, _mm256_slli_epi32(before, 5)));
    for (const std::uint32_t lane : lanes) second += lane;
    // Needs a as it was before this run, so b is updated first.
    b = (b + a * n + second) % Base;
    a = (a + sum) % Base;
    AData += n;
    ASize -= n;
  }
  // The remaining 0 to 31 bytes continue from the reduced sums.
  return Scalar(static_cast<std::uint32_t>(b << 16 | a), AData, ASize);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// A raw deflate stream (no header or checksum) kept by a thread at one level; compress2's stream is its output
// between zlib's two-byte header and the checksum.
class TBlockDeflater {
public:
  ~TBlockDeflater() {
    if (FLevel >= 0) deflateEnd(&FStream);
  }
  // Lends out the stream, which stays owned by this object. The same level only resets it; another
  // level, or a failed reset, ends it and sets up a new one.
  z_stream* For(int ALevel) {
    if (FLevel == ALevel) {
      if (deflateReset(&FStream) == Z_OK) return &FStream;
    }
    if (FLevel >= 0) deflateEnd(&FStream);
    // Cleared before the new start, so that if deflateInit2 fails the destructor does not end the
    // stream a second time.
    FLevel = -1;
    FStream = {};
    // Negative window bits ask zlib for raw deflate; ZlibCompressBlock adds the header and
    // checksum itself.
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
  // Makes the header a multiple of 31, as the zlib format demands. Level 6 starts as 0x7880 =
  // 30848, remainder 3, so 28 is added and the bytes become 78 9C.
  header += 31 - header % 31;
  return static_cast<std::uint16_t>(header);
}

}  // namespace zlib_blocks

std::int64_t ZlibMaxInflatedSize(std::int64_t ACompressedSize) {
  return std::max<std::int64_t>(ACompressedSize, 0) * zlib_detail::kMaxInflateRatio + zlib_detail::kInflateSlack;
}

void ZlibCompress(const void* AData, std::size_t ASize, int ALevel,
                  const std::function<void(const std::uint8_t* APiece, std::size_t ASize)>& AOutput) {
  using namespace zlib_detail;
  TDeflater z;
  const int started = deflateInit2(&z.Stream, ALevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
  if (started != Z_OK) throw Exception(std::string("Compressing failed: ") + zError(started));
  z.Started = true;
  static const std::uint8_t empty = 0;
  const auto* next = AData ? static_cast<const std::uint8_t*>(AData) : &empty;
  // Null data counts as no bytes whatever ASize says, and still yields a complete, empty zlib
  // stream.
  std::size_t left = AData ? ASize : 0;
  std::vector<std::uint8_t> out(kPiece);
  int rc = Z_OK;
  do {
    Refill(z.Stream, next, left);
    z.Stream.next_out = out.data();
    z.Stream.avail_out = static_cast<uInt>(out.size());
    // Once the last piece is with zlib, left stays 0, so every further call repeats Z_FINISH until
    // the stream's end is written.
    rc = deflate(&z.Stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) throw Exception(std::string("Compressing failed: ") + zError(rc));
    const std::size_t produced = out.size() - z.Stream.avail_out;
    // The piece lies in out, which the next round overwrites, so the callback must copy what it
    // wants to keep.
    if (produced > 0) AOutput(out.data(), produced);
  } while (rc != Z_STREAM_END);
}

std::vector<std::uint8_t> ZlibCompress(const void* AData, std::size_t ASize, int ALevel) {
  std::vector<std::uint8_t> result;
  // The reservation only saves regrowth; larger inputs skip it and let the vector grow.
  if (ASize <= zlib_detail::kMaxZlibCount) result.reserve(compressBound(static_cast<uLong>(ASize)));
  ZlibCompress(AData, ASize, ALevel, [&](const std::uint8_t* APiece, std::size_t ACount) {
    result.insert(result.end(), APiece, APiece + ACount);
  });
  return result;
}

std::string TInflateResult::Reason() const {
  switch (Status) {
    case TInflateStatus::Ok: return {};
    case TInflateStatus::NotStarted: return "cannot initialise zlib";
    case TInflateStatus::Damaged: return ZlibMessage;
    case TInflateStatus::Incomplete: return "incomplete data";
    case TInflateStatus::TooLarge:
    case TInflateStatus::TooSmall: return "the data does not match its recorded size";
    case TInflateStatus::TrailingBytes: return "bytes follow the compressed data";
  }
  return {};
}

TInflateResult ZlibInflate(const void* ASource, std::size_t ASourceSize, TInflateTarget& ATarget,
                           std::size_t AMaxSize) {
  return zlib_detail::Inflate(ASource, ASourceSize, ATarget, AMaxSize, false);
}

TInflateResult ZlibInflateExact(const void* ASource, std::size_t ASourceSize, void* ATarget, std::size_t ASize) {
  // The limit equals the buffer size, so a longer stream gives TooLarge and a shorter one
  // TooSmall.
  zlib_detail::TFixedTarget target(ATarget, ASize);
  return zlib_detail::Inflate(ASource, ASourceSize, target, ASize, true);
}

std::uint32_t ZlibAdler32(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize) {
#if defined(__x86_64__)
  // Avx2 is built with AVX2 instructions whatever the rest of the build targets, so it may run
  // only after this check.
  if (zlib_blocks::HasAvx2()) return zlib_blocks::Avx2(AAdler, AData, ASize);
#endif
  return zlib_blocks::Scalar(AAdler, AData, ASize);
}

// The 6 extra bytes are the two of the header and the four of the checksum, which the raw deflate
// output lacks.
std::size_t ZlibCompressedBlockBound(std::size_t ASize) { return compressBound(static_cast<uLong>(ASize)) + 6; }

std::size_t ZlibCompressBlock(const std::uint8_t* ASource, std::size_t ASize, int ALevel, std::uint8_t* AOut) {
  // Blocks above 2147483647 bytes are refused too, which keeps the size within zlib's 32-bit
  // counters.
  if (ASize > UINT32_MAX / 2 || ALevel < 0 || ALevel > 9) return 0;
  thread_local zlib_blocks::TBlockDeflater deflater;
  z_stream* stream = deflater.For(ALevel);
  if (!stream) return 0;
  const std::uint16_t header = zlib_blocks::Header(ALevel);
  AOut[0] = static_cast<std::uint8_t>(header >> 8);
  AOut[1] = static_cast<std::uint8_t>(header);
  stream->next_in = const_cast<Bytef*>(ASource);
  stream->avail_in = static_cast<uInt>(ASize);
  stream->next_out = AOut + 2;
  stream->avail_out = static_cast<uInt>(ZlibCompressedBlockBound(ASize) - 6);
  // The whole block has to finish in this single call. On a return of 0, AOut may already hold
  // part of a stream.
  if (deflate(stream, Z_FINISH) != Z_STREAM_END) return 0;
  std::size_t size = 2 + stream->total_out;
  const std::uint32_t adler = ZlibAdler32(1, ASource, ASize);
  // The checksum goes out highest byte first: 0x00620062 is written as 00 62 00 62.
  for (int shift = 24; shift >= 0; shift -= 8) AOut[size++] = static_cast<std::uint8_t>(adler >> shift);
  return size;
}

}  // namespace qvx
