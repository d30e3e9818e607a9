// Sizes a file claims are checked against what the file can hold before
// anything is allocated for them.
#include <gtest/gtest.h>

#include <string>

#include "storage/HierarchicStorage.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace size_claims_test {

namespace counting = test::counting_allocator;
using storage_test::RaisedMessage;

// Saves a small tree whose BLOB marks were overwritten with a chosen size and mode, loads it into
// a new root, and reads the BLOB while an allocation counter runs. FileClaiming builds the file
// and the test compares both the raised message and the counted allocation. The layout guard lives
// as long as the fixture, so saving and loading agree on the binary layout.
class SizeClaimsTest : public testing::TestWithParam<storage_test::TBackEnd> {
protected:
  // A file whose only BLOB holds three bytes stored raw but claims AClaim bytes
  // in mode AMode, read back.
  std::unique_ptr<THierarchicStorage> FileClaiming(const std::string& AClaim, const std::string& AMode) {
    auto root = GetParam().Class->Create("root");
    THierarchicStorage* blob = root->AddChild("blob");
    const std::uint8_t bytes[] = {1, 2, 3};
    blob->SetValueAsBlobBuffer(bytes, 3);
    // Set after the BLOB, so the claim has the last word over anything the setter recorded.
    blob->SetNamedValue(std::string(kNodeUncompressedSizeBytes), AClaim);
    if (!AMode.empty()) blob->SetNamedValue(std::string(kNodeCompressionType), AMode);
    const std::string file = FFolder.Path("claim" + GetParam().Extension());
    root->SaveToFile(file);
    auto loaded = GetParam().Class->Create("root");
    loaded->LoadFromFile(file);
    return loaded;
  }

  test::ScopedTempFolder FFolder;
  storage_test::ScopedLayout FLayout{GetParam()};
};

TEST_P(SizeClaimsTest, AClaimTheStoredBytesCannotHoldIsRefusedBeforeAllocating) {
  const struct {
    const char* Mode;
    const char* Message;
  } cases[] = {
      {"", "The stored BLOB holds 3 bytes, but 2000000000 were expected"},
      {"zlib", "Error decompressing BLOB data: 3 bytes cannot hold 2000000000 bytes of compressed data"},
      {"lzma", "Unsupported compression mode: \"lzma\""},
  };
  for (const auto& c : cases) {
    auto root = FileClaiming("2000000000", c.Mode);
    THierarchicStorage* blob = root->GetChildByName("blob");
    ASSERT_NE(blob, nullptr);
    // The size getter passes the claim on unchecked; only fetching the bytes tests it.
    EXPECT_EQ(blob->GetValueAsBlobSize(), 2000000000);
    counting::StartCounting();
    const auto message = RaisedMessage([&] { blob->GetValueAsBlobBytes(); });
    // Counting ends before the expectations, whose own allocations would blur the figure. The
    // limit of 1 << 20 = 1048576 leaves room for the exception and its message.
    const std::size_t allocated = counting::StopCounting();
    EXPECT_EQ(message, c.Message) << c.Mode;
    EXPECT_LT(allocated, std::size_t{1} << 20) << c.Mode;
  }
  // A true claim reads as before.
  auto root = FileClaiming("3", "");
  EXPECT_EQ(root->GetChildByName("blob")->GetValueAsBlobBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SizeClaimsTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

}  // namespace size_claims_test
}  // namespace qvx
