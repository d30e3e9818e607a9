// The blocks of the appended data: the same bytes as zlib's compress2 at every level, on data that compresses
// well, badly and not at all, and sizes around the checksum's vectors and reductions; the checksum as zlib's.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "features/export/ZlibBlocks.h"

using namespace qvx;

namespace zlib_blocks_test {

struct TInput {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

std::vector<TInput> Inputs() {
  std::vector<TInput> inputs;
  std::mt19937 random(7);
  const auto noise = [&](std::size_t ASize) {
    std::vector<std::uint8_t> bytes(ASize);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
  };
  inputs.push_back({"empty", {}});
  inputs.push_back({"one byte", {0xff}});
  // All bytes 255: the sums are largest, around the sizes where they are reduced.
  for (const std::size_t size : {31, 32, 33, 5535, 5536, 5552, 5553, 11104, 32768})
    inputs.push_back({"255 x " + std::to_string(size), std::vector<std::uint8_t>(size, 0xff)});
  inputs.push_back({"zeros", std::vector<std::uint8_t>(32768, 0)});
  inputs.push_back({"noise", noise(32768)});
  inputs.push_back({"noise, odd size", noise(20011)});
  // Doubles of a smooth field, as a displacement array holds them.
  std::vector<double> field(4096);
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = 1e-3 * static_cast<double>(i % 97) / 7.0;
  std::vector<std::uint8_t> doubles(field.size() * sizeof(double));
  std::memcpy(doubles.data(), field.data(), doubles.size());
  inputs.push_back({"doubles", doubles});
  return inputs;
}

TEST(ZlibBlocks, AreTheBytesOfCompress2AtEveryLevel) {
  const std::vector<TInput> inputs = Inputs();
  // Levels in turn on one thread: its compressor is reset for the same level and made anew for another.
  for (const int level : {1, 1, 0, 9, 6, 2, 5, 7, 1, 3, 4, 8})
    for (const TInput& input : inputs) {
      SCOPED_TRACE(input.Name + " at level " + std::to_string(level));
      uLongf expectedSize = compressBound(static_cast<uLong>(input.Bytes.size()));
      std::vector<std::uint8_t> expected(expectedSize);
      ASSERT_EQ(
          compress2(expected.data(), &expectedSize, input.Bytes.data(), static_cast<uLong>(input.Bytes.size()), level),
          Z_OK);
      expected.resize(expectedSize);
      std::vector<std::uint8_t> block(zlib_blocks::CompressedBound(input.Bytes.size()));
      const std::size_t size = zlib_blocks::CompressBlock(input.Bytes.data(), input.Bytes.size(), level, block.data());
      block.resize(size);
      EXPECT_EQ(block, expected);
    }
}

TEST(ZlibBlocks, ChecksumIsZlibsAlsoContinued) {
  for (const TInput& input : Inputs()) {
    SCOPED_TRACE(input.Name);
    const auto* data = input.Bytes.data();
    const auto size = input.Bytes.size();
    EXPECT_EQ(zlib_blocks::Adler32(1, data, size), adler32(1, data, static_cast<uInt>(size)));
    // Continued after a first part: from a checksum whose sums are near their largest (zlib answers 1 for no
    // bytes at all).
    if (size == 0) continue;
    const std::uint32_t start = 65520u << 16 | 65520u;
    EXPECT_EQ(zlib_blocks::Adler32(start, data, size), adler32(start, data, static_cast<uInt>(size)));
  }
}

TEST(ZlibBlocks, ALevelOutsideZlibsIsAFailure) {
  const std::vector<std::uint8_t> bytes(100, 1);
  std::vector<std::uint8_t> block(zlib_blocks::CompressedBound(bytes.size()));
  EXPECT_EQ(zlib_blocks::CompressBlock(bytes.data(), bytes.size(), 10, block.data()), 0u);
  EXPECT_EQ(zlib_blocks::CompressBlock(bytes.data(), bytes.size(), -1, block.data()), 0u);
}

}  // namespace zlib_blocks_test
