#include "core/CachedCast.h"

#include <gtest/gtest.h>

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
