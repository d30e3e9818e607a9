#include "core/Zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace qvx::zlib_test {

using Bytes = std::vector<std::uint8_t>;

// Half random, half repeated text: both stored and compressed blocks of deflate.
Bytes SampleBytes(std::size_t ACount) {
  Bytes bytes(ACount);
  std::mt19937 random(7);
  for (std::size_t i = 0; i < ACount; ++i)
    bytes[i] = static_cast<std::uint8_t>(i < ACount / 2 ? random() : "stress point "[i % 13]);
  return bytes;
}

// A growing target that notes the largest room asked for.
class TGrowingTarget : public TInflateTarget {
public:
  void Reserve(std::size_t ACapacity) override {
    Largest = std::max(Largest, ACapacity);
    if (ACapacity > Buffer.size()) Buffer.resize(ACapacity);
  }
  std::uint8_t* Data() override { return Buffer.data(); }
  std::size_t Capacity() const override { return Buffer.size(); }
  Bytes Buffer;
  std::size_t Largest = 0;
};

// The stream is the one zlib's own one-call compress makes (window and memory
// level as zlib's defaults), so files written before read back and compare alike.
TEST(ZlibTest, CompressesAsZlibsOneCallFormAndInflatesBack) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{101}, std::size_t{3} << 20}) {
    for (const int level : {kZlibDefaultLevel, 1}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, level " << level);
      const Bytes data = SampleBytes(size);
      const Bytes packed = ZlibCompress(data.data(), data.size(), level);
      uLongf expectedSize = compressBound(static_cast<uLong>(size));
      Bytes expected(expectedSize);
      ASSERT_EQ(compress2(expected.data(), &expectedSize, data.data(), static_cast<uLong>(size), level), Z_OK);
      expected.resize(expectedSize);
      EXPECT_EQ(packed, expected);

      Bytes exact(size);
      const TInflateResult r = ZlibInflateExact(packed.data(), packed.size(), exact.data(), exact.size());
      EXPECT_TRUE(r.Ok()) << r.Reason();
      EXPECT_EQ(exact, data);
      TGrowingTarget grown;
      const TInflateResult g = ZlibInflate(packed.data(), packed.size(), grown, std::size_t{1} << 30);
      ASSERT_TRUE(g.Ok()) << g.Reason();
      ASSERT_EQ(g.Size, size);
      EXPECT_TRUE(std::equal(data.begin(), data.end(), grown.Buffer.begin()));
    }
  }
}

TEST(ZlibTest, DamagedShortLongAndTrailingStreamsAreRefused) {
  const Bytes data = SampleBytes(5000);
  const Bytes packed = ZlibCompress(data.data(), data.size(), kZlibDefaultLevel);
  Bytes truncated(packed.begin(), packed.end() - 3);
  Bytes trailing = packed;
  trailing.push_back(0);
  Bytes flipped = packed;
  flipped[packed.size() / 2] ^= 0x55;
  const Bytes garbage = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
  struct Case {
    const char* name;
    const Bytes& input;
    std::size_t exactSize;
    TInflateStatus status;
    std::string reason;
  };
  const Bytes empty;
  const std::vector<Case> cases = {
      {"empty", empty, 0, TInflateStatus::Incomplete, "incomplete data"},
      {"garbage", garbage, 8, TInflateStatus::Damaged, "incorrect header check"},
      {"truncated", truncated, data.size(), TInflateStatus::Incomplete, "incomplete data"},
      {"trailing byte", trailing, data.size(), TInflateStatus::TrailingBytes, "bytes follow the compressed data"},
      {"one byte short of room", packed, data.size() - 1, TInflateStatus::TooLarge,
       "the data does not match its recorded size"},
      {"one byte more room", packed, data.size() + 1, TInflateStatus::TooSmall,
       "the data does not match its recorded size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes target(c.exactSize);
    const TInflateResult r = ZlibInflateExact(c.input.data(), c.input.size(), target.data(), target.size());
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Reason(), c.reason);
  }
  // A flipped byte is caught (by the inflater or by the check sum), whatever zlib calls it.
  Bytes target(data.size());
  EXPECT_EQ(ZlibInflateExact(flipped.data(), flipped.size(), target.data(), target.size()).Status,
            TInflateStatus::Damaged);
  // The growing form stops at its limit.
  TGrowingTarget grown;
  EXPECT_EQ(ZlibInflate(packed.data(), packed.size(), grown, data.size() - 1).Status, TInflateStatus::TooLarge);
  EXPECT_LE(grown.Largest, data.size() - 1);
}

// A few compressed bytes never get more memory than deflate could have made of
// them, whatever limit the caller allows.
TEST(ZlibTest, RoomIsBoundByWhatDeflateCanMake) {
  const Bytes zeros(20000, 0);
  const Bytes packed = ZlibCompress(zeros.data(), zeros.size(), 9);
  ASSERT_LT(packed.size(), 100u);
  TGrowingTarget grown;
  const TInflateResult r = ZlibInflate(packed.data(), packed.size(), grown, std::size_t{1} << 31);
  ASSERT_TRUE(r.Ok()) << r.Reason();
  EXPECT_EQ(r.Size, zeros.size());
  EXPECT_LE(grown.Largest, static_cast<std::size_t>(ZlibMaxInflatedSize(static_cast<std::int64_t>(packed.size()))));
  EXPECT_EQ(ZlibMaxInflatedSize(3), 3 * 1040 + 1024);
}

// The blocks of the export's appended data: the same bytes as zlib's compress2 at every level, on data that
// compresses well, badly and not at all, and sizes around the checksum's vectors and reductions; the checksum as
// zlib's.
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

TEST(ZlibBlockTest, AreTheBytesOfCompress2AtEveryLevel) {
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
      std::vector<std::uint8_t> block(ZlibCompressedBlockBound(input.Bytes.size()));
      const std::size_t size = ZlibCompressBlock(input.Bytes.data(), input.Bytes.size(), level, block.data());
      block.resize(size);
      EXPECT_EQ(block, expected);
    }
}

TEST(ZlibBlockTest, ChecksumIsZlibsAlsoContinued) {
  for (const TInput& input : Inputs()) {
    SCOPED_TRACE(input.Name);
    const auto* data = input.Bytes.data();
    const auto size = input.Bytes.size();
    EXPECT_EQ(ZlibAdler32(1, data, size), adler32(1, data, static_cast<uInt>(size)));
    // Continued after a first part: from a checksum whose sums are near their largest (zlib answers 1 for no
    // bytes at all).
    if (size == 0) continue;
    const std::uint32_t start = 65520u << 16 | 65520u;
    EXPECT_EQ(ZlibAdler32(start, data, size), adler32(start, data, static_cast<uInt>(size)));
  }
}

TEST(ZlibBlockTest, ALevelOutsideZlibsIsAFailure) {
  const std::vector<std::uint8_t> bytes(100, 1);
  std::vector<std::uint8_t> block(ZlibCompressedBlockBound(bytes.size()));
  EXPECT_EQ(ZlibCompressBlock(bytes.data(), bytes.size(), 10, block.data()), 0u);
  EXPECT_EQ(ZlibCompressBlock(bytes.data(), bytes.size(), -1, block.data()), 0u);
}

}  // namespace qvx::zlib_test
