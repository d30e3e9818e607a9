#include "core/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "runtime/Exceptions.h"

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
    if (AStatus == TInflateStatus::Damaged) result.ZlibMessage = z.Stream.msg ? z.Stream.msg : "damaged data";
    return result;
  };
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    Refill(z.Stream, next, left);
    std::uint8_t scratch = 0;
    if (used == ATarget.Capacity() && used < limit && !AExact)
      ATarget.Reserve(std::min(limit, std::max(2 * used, std::max(kPiece, 8 * std::min(ASourceSize, limit / 8)))));
    const std::size_t room = std::min(std::min(ATarget.Capacity(), limit) - used, kMaxZlibCount);
    // Without room: one byte more would be beyond the limit (or the size asked for).
    z.Stream.next_out = room > 0 ? ATarget.Data() + used : &scratch;
    z.Stream.avail_out = room > 0 ? static_cast<uInt>(room) : 1;
    rc = inflate(&z.Stream, Z_NO_FLUSH);
    const std::size_t produced = (room > 0 ? room : 1) - z.Stream.avail_out;
    if (room == 0 && produced > 0) return fail(TInflateStatus::TooLarge);
    used += produced;
    if (rc == Z_OK || rc == Z_STREAM_END) continue;
    if (rc == Z_BUF_ERROR && z.Stream.avail_in == 0 && left == 0) return fail(TInflateStatus::Incomplete);
    if (rc == Z_BUF_ERROR) continue;  // more room is made above
    return fail(TInflateStatus::Damaged);
  }
  if (z.Stream.avail_in != 0 || left != 0) return fail(TInflateStatus::TrailingBytes);
  if (AExact && used != ATarget.Capacity()) return fail(TInflateStatus::TooSmall);
  result.Size = used;
  return result;
}

}  // namespace zlib_detail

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
  std::size_t left = AData ? ASize : 0;
  std::vector<std::uint8_t> out(kPiece);
  int rc = Z_OK;
  do {
    Refill(z.Stream, next, left);
    z.Stream.next_out = out.data();
    z.Stream.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&z.Stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) throw Exception(std::string("Compressing failed: ") + zError(rc));
    const std::size_t produced = out.size() - z.Stream.avail_out;
    if (produced > 0) AOutput(out.data(), produced);
  } while (rc != Z_STREAM_END);
}

std::vector<std::uint8_t> ZlibCompress(const void* AData, std::size_t ASize, int ALevel) {
  std::vector<std::uint8_t> result;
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
  zlib_detail::TFixedTarget target(ATarget, ASize);
  return zlib_detail::Inflate(ASource, ASourceSize, target, ASize, true);
}

}  // namespace qvx
