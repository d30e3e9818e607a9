#include "core/Zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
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

}  // namespace qvx::zlib_test
