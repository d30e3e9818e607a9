// One block of an appended data array compressed as a zlib stream, byte for
// byte what zlib's compress2 makes of it at the same level, for less: each
// thread keeps its compressor from block to block (reset, not made anew), and
// the stream's Adler-32 checksum is summed with vector instructions where the
// processor has them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx::zlib_blocks {

// The Adler-32 checksum of the bytes, continued from AAdler (1 for none before), as zlib's adler32 gives it.
std::uint32_t Adler32(std::uint32_t AAdler, const std::uint8_t* AData, std::size_t ASize);

// The most bytes the zlib stream of ASize bytes takes.
std::size_t CompressedBound(std::size_t ASize);
// The zlib stream of the bytes at ALevel (0 to 9) written to AOut, which has room for CompressedBound(ASize)
// bytes: answers its length, 0 when zlib fails.
std::size_t CompressBlock(const std::uint8_t* ASource, std::size_t ASize, int ALevel, std::uint8_t* AOut);

}  // namespace qvx::zlib_blocks
