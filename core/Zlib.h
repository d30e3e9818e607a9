// The one place that drives zlib: compressing bytes into one complete zlib
// stream (window 2^15, memory level 8, the default strategy), compressing
// blocks of bytes each into a stream of its own as fast as zlib's compress2 can
// be matched byte for byte (the ParaView export's appended data), and inflating
// one back, either into a buffer of a known size or into memory that grows up
// to a limit. Inflating checks what every reader of outside bytes needs: the
// stream is complete, it inflates to no more than the limit (and never beyond
// what deflate can make of that many bytes, so a damaged size claim is caught
// before anything is allocated for it), and no bytes follow it.
//
// Failures come back as a status with a text; the callers raise their own
// errors with their own messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvx {

// zlib's default compression level.
inline constexpr int kZlibDefaultLevel = -1;

// Deflate never makes more than about 1032 bytes of one compressed byte: more
// than this many bytes cannot be the inflated form of ACompressedSize bytes.
std::int64_t ZlibMaxInflatedSize(std::int64_t ACompressedSize);

// Compresses the bytes at ALevel (0 to 9, or the default) and hands the stream
// on in pieces of at most 1 MiB. Raises Exception "Compressing failed: <reason>".
void ZlibCompress(const void* AData, std::size_t ASize, int ALevel,
                  const std::function<void(const std::uint8_t* APiece, std::size_t ASize)>& AOutput);
// The same, as one block of bytes.
std::vector<std::uint8_t> ZlibCompress(const void* AData, std::size_t ASize, int ALevel);

// The most bytes ZlibCompressBlock makes of ASize bytes.
std::size_t ZlibCompressedBlockBound(std::size_t ASize);
// The zlib stream of the bytes at ALevel (0 to 9) written to AOut, which has room for
// ZlibCompressedBlockBound(ASize) bytes: byte for byte what zlib's compress2 makes of them, for less (each thread
// keeps its compressor from block to block, reset rather than made anew, and the stream's Adler-32 checksum is
// summed with vector instructions where the processor has them). Answers the stream's length, 0 when zlib fails or
// the level is outside 0 to 9. Safe to call from several threads at once.
std::size_t ZlibCompressBlock(const std::uint8_t* ASource, std::size_t ASize, int ALevel, std::uint8_t* AOut);
// The Adler-32 checksum of the bytes, continued from AAdler (1 for none before), as zlib's adler32 gives it.
std::uint32_t ZlibAdler32(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize);

enum class TInflateStatus {
  Ok,
  // zlib could not start (no memory).
  NotStarted,
  // Not a zlib stream, or damaged inside (the text is zlib's own).
  Damaged,
  // The bytes end before the stream does.
  Incomplete,
  // The stream inflates to more than the limit (or the size asked for).
  TooLarge,
  // The stream ends before the size asked for.
  TooSmall,
  // Bytes follow the end of the stream.
  TrailingBytes,
};

struct TInflateResult {
  TInflateStatus Status = TInflateStatus::Ok;
  // The bytes inflated.
  std::size_t Size = 0;
  // zlib's text for a damaged stream.
  std::string ZlibMessage;

  bool Ok() const { return Status == TInflateStatus::Ok; }
  // What went wrong, in lower case ("incorrect header check", "incomplete
  // data", "the data does not match its recorded size", ...); empty when nothing did.
  std::string Reason() const;
};

// Memory an inflated stream grows into, which the inflater asks for more of.
class TInflateTarget {
public:
  virtual ~TInflateTarget() = default;
  // Room for at least ACapacity bytes in all, those written so far kept.
  virtual void Reserve(std::size_t ACapacity) = 0;
  virtual std::uint8_t* Data() = 0;
  virtual std::size_t Capacity() const = 0;
};

// Inflates the one zlib stream that ASource holds into ATarget, which grows
// (starting from eight times the compressed size, at least 1 MiB, doubling) up
// to AMaxSize bytes. A failure to allocate passes on as std::bad_alloc.
TInflateResult ZlibInflate(const void* ASource, std::size_t ASourceSize, TInflateTarget& ATarget, std::size_t AMaxSize);
// Inflates it into ATarget, which must come out exactly ASize bytes long.
TInflateResult ZlibInflateExact(const void* ASource, std::size_t ASourceSize, void* ATarget, std::size_t ASize);

}  // namespace qvx
