#include "core/CachedCast.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace qvx;

namespace cached_cast_test {
struct TBase {
  virtual ~TBase() = default;
  int Base = 1;
};
struct TLeft : TBase {
  int Left = 2;
};
struct TRight : TBase {
  int Right = 3;
};
struct TOther {
  virtual ~TOther() = default;
  int Other = 4;
};
// TBase twice (through TLeft and TRight): which subobject is asked decides the answer of a cast to TLeft.
struct TBoth : TLeft, TRight, TOther {};
struct TUnrelated : TBase {};
// Casts from destructors that run after the thread's storage was taken down (as static objects' destructors run
// after the main thread's) answer as dynamic_cast does; the table they used is gone by then.
struct TCastAtTheEnd {
  TBase* From = nullptr;
  std::atomic<int>* Wrong = nullptr;
  ~TCastAtTheEnd() {
    if (From && CachedDynamicCast<TOther>(From) != dynamic_cast<TOther*>(From)) ++*Wrong;
  }
};

TEST(CachedCast, ACastAfterTheThreadsStorageWasTakenDownAnswersAsDynamicCast) {
  TBoth both;
  TBase* fromRight = static_cast<TRight*>(&both);
  std::atomic<int> wrong{0};
  std::thread([&] {
    // Made before the thread's first cast, so destroyed after the table's keeper.
    thread_local TCastAtTheEnd atTheEnd;
    atTheEnd.From = fromRight;
    atTheEnd.Wrong = &wrong;
    if (CachedDynamicCast<TOther>(fromRight) != static_cast<TOther*>(&both)) ++wrong;
  }).join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace cached_cast_test

using namespace cached_cast_test;

// Asked twice, so that the second answer comes from the remembered one.
TEST(CachedCast, AnswersAsDynamicCastDoesForEverySubobjectAndType) {
  TBoth both;
  TUnrelated unrelated;
  TBase* fromLeft = static_cast<TLeft*>(&both);
  TBase* fromRight = static_cast<TRight*>(&both);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(CachedDynamicCast<TLeft>(fromLeft), dynamic_cast<TLeft*>(fromLeft));
    EXPECT_EQ(CachedDynamicCast<TRight>(fromLeft), dynamic_cast<TRight*>(fromLeft));
    EXPECT_EQ(CachedDynamicCast<TLeft>(fromRight), dynamic_cast<TLeft*>(fromRight));
    EXPECT_EQ(CachedDynamicCast<TOther>(fromRight), dynamic_cast<TOther*>(fromRight));
    EXPECT_EQ(CachedDynamicCast<TOther>(fromRight)->Other, 4);
    EXPECT_EQ(CachedDynamicCast<TBoth>(fromRight), &both);
    EXPECT_EQ(CachedDynamicCast<TLeft>(static_cast<TBase*>(&unrelated)), nullptr);
    EXPECT_EQ(CachedDynamicCast<TOther>(static_cast<TBase*>(&unrelated)), nullptr);
    EXPECT_EQ(CachedDynamicCast<TLeft>(static_cast<TBase*>(nullptr)), nullptr);
    const TBase* constant = fromRight;
    EXPECT_EQ(CachedDynamicCast<const TRight>(constant), static_cast<const TRight*>(&both));
  }
}

// A second object of the same type reuses the answer: the offset, not the address, is kept.
TEST(CachedCast, AnotherObjectOfTheSameTypeGetsItsOwnAddress) {
  TBoth first, second;
  TBase* a = static_cast<TRight*>(&first);
  TBase* b = static_cast<TRight*>(&second);
  EXPECT_EQ(CachedDynamicCast<TOther>(a), static_cast<TOther*>(&first));
  EXPECT_EQ(CachedDynamicCast<TOther>(b), static_cast<TOther*>(&second));
}

// Each thread remembers answers of its own, from its first cast on; threads that start and end do not
// disturb what the others remember.
TEST(CachedCast, EveryThreadAnswersFromItsOwnTable) {
  TBoth both;
  TUnrelated unrelated;
  TBase* fromRight = static_cast<TRight*>(&both);
  TBase* other = &unrelated;
  EXPECT_EQ(CachedDynamicCast<TOther>(fromRight), static_cast<TOther*>(&both));
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 100; ++round) {
        if (CachedDynamicCast<TOther>(t % 2 ? fromRight : other) != (t % 2 ? static_cast<TOther*>(&both) : nullptr))
          ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(CachedDynamicCast<TOther>(fromRight), static_cast<TOther*>(&both));
  EXPECT_EQ(CachedDynamicCast<TOther>(other), nullptr);
}
