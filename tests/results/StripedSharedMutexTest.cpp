#include "results/StripedSharedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace qvx {
namespace {

TEST(StripedSharedMutex, ReadersShareAndKeepWritersOut) {
  TStripedSharedMutex lock;
  std::shared_lock first(lock);
  std::thread other([&] {
    // A second reader gets in beside the first; a writer does not.
    EXPECT_TRUE(lock.try_lock_shared());
    EXPECT_FALSE(lock.try_lock());
    lock.unlock_shared();
  });
  other.join();
  first.unlock();
  ASSERT_TRUE(lock.try_lock());
  // A held write lock keeps readers and writers out.
  std::thread late([&] {
    EXPECT_FALSE(lock.try_lock_shared());
    EXPECT_FALSE(lock.try_lock());
  });
  late.join();
  lock.unlock();
  EXPECT_TRUE(lock.try_lock_shared());
  lock.unlock_shared();
}

TEST(StripedSharedMutex, WriterWaitsForReaderAndBlockedReaderFollowsWriter) {
  TStripedSharedMutex lock;
  std::atomic<bool> writerIn{false}, readerIn{false};
  int value = 0;
  lock.lock_shared();
  std::thread writer([&] {
    const std::unique_lock exclusive(lock);
    writerIn = true;
    value = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    value = 2;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(writerIn.load());
  lock.unlock_shared();
  while (!writerIn.load()) std::this_thread::yield();
  std::thread reader([&] {
    const std::shared_lock shared(lock);
    readerIn = true;
    EXPECT_EQ(value, 2);  // in only after the writer is done
  });
  writer.join();
  reader.join();
  EXPECT_TRUE(readerIn.load());
}

// More threads than slots, so that slots are shared: writers change a pair that
// readers must never see half changed, and never overlap with one another.
TEST(StripedSharedMutex, PairStaysWholeUnderManyReadersAndWriters) {
  TStripedSharedMutex lock;
  std::int64_t a = 0, b = 0;
  std::atomic<int> writersInside{0}, torn{0}, overlapping{0};
  const auto worker = [&](int AIndex) {
    for (int i = 0; i < 2000; ++i) {
      if ((i + AIndex) % 50 == 0) {
        const std::unique_lock exclusive(lock);
        if (writersInside.fetch_add(1) != 0) ++overlapping;
        ++a;
        std::this_thread::yield();
        ++b;
        writersInside.fetch_sub(1);
      } else {
        const std::shared_lock shared(lock);
        if (a != b) ++torn;
        if (writersInside.load() != 0) ++overlapping;
      }
    }
  };
  std::vector<std::thread> threads;
  const int count = static_cast<int>(TStripedSharedMutex::SlotCount) + 8;
  for (int t = 0; t < count; ++t) threads.emplace_back(worker, t);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(overlapping.load(), 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, static_cast<std::int64_t>(count) * 40);
}

}  // namespace
}  // namespace qvx
