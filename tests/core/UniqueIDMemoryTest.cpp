// The identifier register must stay small while empty: each open project has one.
// A counting allocator (the global operator new of this test program, counting
// only while asked to) measures what creating an empty register allocates.
#include <gtest/gtest.h>

#include "core/UniqueID.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace unique_id_memory_test {

TEST(UniqueIDMemoryTest, EmptyRegisterStaysUnderFourMiB) {
  test::counting_allocator::StartCounting();
  auto* reg = new TUniqueIDRegister;
  const std::size_t bytes = test::counting_allocator::StopCounting();
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, 4u << 20) << bytes << " bytes";

  // A thousand entries cost far less than the full table.
  TObject o;
  test::counting_allocator::StartCounting();
  for (int i = 0; i < 1000; ++i) reg->Add(&o);
  const std::size_t bytes1000 = test::counting_allocator::StopCounting();
  EXPECT_LT(bytes1000, 2u << 20) << bytes1000 << " bytes";
  delete reg;
}

// The register's blocks are aligned to cache lines: the counters see aligned allocations too, and a
// block freed goes back out of the retained bytes.
TEST(UniqueIDMemoryTest, AlignedAllocationsAreCountedAndGiveTheirBytesBack) {
  struct alignas(256) TAlignedBlock {
    char Bytes[1024];
  };
  test::counting_allocator::StartCounting();
  auto* block = new TAlignedBlock;
  const std::int64_t held = test::counting_allocator::RetainedBytes();
  delete block;
  const std::size_t asked = test::counting_allocator::StopCounting();
  EXPECT_GE(asked, sizeof(TAlignedBlock));
  EXPECT_GE(held, static_cast<std::int64_t>(sizeof(TAlignedBlock)));
  EXPECT_EQ(test::counting_allocator::RetainedBytes(), 0);
}

}  // namespace unique_id_memory_test
}  // namespace qvx
