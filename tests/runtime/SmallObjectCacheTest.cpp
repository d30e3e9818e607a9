#include "runtime/SmallObjectCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace qvx {
namespace small_object_cache_test {

struct TNode {
  QVX_SMALL_OBJECT_ALLOCATION
  virtual ~TNode() = default;
  int Value = 0;
};

struct TBigNode : TNode {
  char Payload[48] = {};
};

}  // namespace small_object_cache_test

TEST(SmallObjectCache, FreedBlocksServeTheirSizeClassAgain) {
  void* block = SmallObjectAllocate(24);
  SmallObjectFree(block, 24);
  void* again = SmallObjectAllocate(32);  // the same class of 17 to 32 bytes
#ifndef QVX_SMALL_OBJECT_CACHE_OFF
  EXPECT_EQ(again, block);
#endif
  SmallObjectFree(again, 32);

  // Beyond the largest class and at zero bytes: plain blocks.
  void* large = SmallObjectAllocate(SmallObjectMaxSize + 1);
  void* empty = SmallObjectAllocate(0);
  EXPECT_NE(large, nullptr);
  EXPECT_NE(empty, nullptr);
  SmallObjectFree(large, SmallObjectMaxSize + 1);
  SmallObjectFree(empty, 0);
  SmallObjectFree(nullptr, 8);
}

TEST(SmallObjectCache, ObjectsAreFreedThroughTheirDynamicSize) {
  using namespace small_object_cache_test;
  // Freed through the base: the deleting destructor passes the derived size.
  std::unique_ptr<TNode> big = std::make_unique<TBigNode>();
  big->Value = 7;
  EXPECT_EQ(big->Value, 7);
  big.reset();
  std::vector<std::unique_ptr<TNode>> many;
  for (int i = 0; i < 10000; ++i) many.push_back(i % 2 ? std::make_unique<TNode>() : std::make_unique<TBigNode>());
  many.clear();  // more than a class keeps: the rest go back to the heap
}

TEST(SmallObjectCache, BlocksMayBeFreedOnAnotherThreadAndThreadsReleaseTheirCaches) {
  using namespace small_object_cache_test;
  std::vector<std::unique_ptr<TNode>> made(100);
  std::thread maker([&made] {
    for (auto& node : made) node = std::make_unique<TNode>();
    auto spare = std::make_unique<TNode>();  // freed into this thread's cache, released when it ends
  });
  maker.join();
  std::thread freer([&made] { made.clear(); });
  freer.join();
  EXPECT_TRUE(made.empty());

  std::vector<int, TSmallObjectAllocator<int>> numbers;
  for (int i = 0; i < 1000; ++i) numbers.push_back(i);  // small arrays from the cache, larger ones from the heap
  EXPECT_EQ(numbers[999], 999);
}

}  // namespace qvx
