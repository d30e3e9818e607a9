/*
 * Checks how the hashes turn coordinates into buckets and then find identifiers and points through
 * them, and how a circle's centre follows from three points. A static hash gets its buckets from
 * CreateChildren, and a level without them can't be queried. The point hash makes its table and
 * buckets on demand: GetBucket and FindOrAddPoint fill them, while FindBucket and FindPoint look
 * without adding. Tolerance matters, because equal points may fall into neighbouring buckets.
 */
#include "core/StaticHash.h"

#include <gtest/gtest.h>

#include "core/Math2D.h"

using namespace qvx;

TEST(StaticHash, BucketsClampToTheRange) {
  TStaticHash level(0, 10);
  level.CreateChildren(100, 0, 1);
  // With 100 buckets over 0 to 10 each is 0.1 wide, so 9.99 gives 99. The end value 10 would give
  // 100 and is pulled back to 99, and NAN goes to the first bucket.
  struct Case {
    double value;
    int bucket;
  } cases[] = {{0, 0}, {0.1, 1}, {9.99, 99}, {10, 99}, {20, 99}, {-5, 0}, {NAN, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TStaticHash::BucketIndex(c.value, 0, 10, 100), c.bucket) << c.value;
    EXPECT_EQ(level.GetHash(c.value), level.HashList()->GetItems(c.bucket)) << c.value;
  }
  // An empty range: its start in the first bucket, everything above it in the last.
  EXPECT_EQ(TStaticHash::BucketIndex(3, 3, 3, 10), 0);
  EXPECT_EQ(TStaticHash::BucketIndex(4, 3, 3, 10), 9);
  EXPECT_EQ(TStaticHash::BucketIndex(2, 3, 3, 10), 0);
  // Nested levels with identifier lists at the leaves.
  TStaticHash* child = level.GetHash(5);
  child->CreateChildren(2, 0, 0);
  child->GetHash(0.75)->CreateIDList();
  child->GetHash(0.75)->IDList()->AddID(42);
  // The child spans 0 to 1, the range its parent passed to CreateChildren, so with two buckets
  // 0.75 lands in bucket 1.
  EXPECT_EQ(child->HashList()->GetItems(1)->IDList()->FindByID(42)->ID(), 42);
  TStaticHash bare(0, 1);
  EXPECT_THROW((void)bare.GetHash(0.5), EArgumentOutOfRangeException);
}

TEST(PointHash, BucketsAreMadeOnlyWhereThereArePoints) {
  TQvxPointHash hash(0, 100, 0, 10, -1, 1);
  EXPECT_FALSE(hash.TableAllocated());
  EXPECT_EQ(hash.FindPoint({1, 1, 0}, 1e-10), -1);
  EXPECT_EQ(hash.FindBucket(1, 1, 0), nullptr);
  hash.GetBucket(1.5, 2.5, 0.5).AddID(7);
  EXPECT_TRUE(hash.TableAllocated());
  EXPECT_EQ(hash.UsedBucketCount(), 1);
  const TPointHashBucket* bucket = hash.FindBucket(1.9, 2.1, 0.51);  // the same cells
  ASSERT_NE(bucket, nullptr);
  ASSERT_EQ(bucket->Count(), 1);
  EXPECT_EQ(bucket->ID(0), 7);
  // The flat index runs through Z fastest, then Y, then X. Z = 0.5 lies three quarters along -1 to
  // 1, hence cell 75 of 100.
  EXPECT_EQ(hash.BucketIndex(1.5, 2.5, 0.5), (1 * 10 + 2) * 100 + 75);
}

TEST(PointHash, FindsEqualPointsAlsoAcrossBucketBoundaries) {
  TQvxPointHash hash(0, 100, 0, 100, 0, 100);
  EXPECT_EQ(hash.FindOrAddPoint({10, 20, 30}, 0, 1e-10), 0);
  EXPECT_EQ(hash.FindOrAddPoint({10, 20, 30 + 1e-11}, 1, 1e-10), 0);
  EXPECT_EQ(hash.FindOrAddPoint({10, 20, 31}, 2, 1e-10), 2);
  // X buckets are 1 wide: 1 − 1e-12 and 1 + 1e-12 lie in different buckets.
  EXPECT_EQ(hash.FindOrAddPoint({1 - 1e-12, 5, 5}, 3, 1e-10), 3);
  EXPECT_EQ(hash.FindPoint({1 + 1e-12, 5, 5}, 1e-10), 3);
  // The gap to the stored point is about 1e-9, ten times the tolerance.
  EXPECT_EQ(hash.FindPoint({1 + 1e-9, 5, 5}, 1e-10), -1);
  // Points outside the box land in the outermost buckets and are found there.
  EXPECT_EQ(hash.FindOrAddPoint({-50, 500, 5}, 4, 1e-10), 4);
  EXPECT_EQ(hash.FindPoint({-50, 500, 5}, 1e-10), 4);
  // Identifiers stored without points are listed but never match a point.
  hash.GetBucket(50, 50, 50).AddID(5);
  EXPECT_EQ(hash.FindPoint({50, 50, 50}, 1e-10), -1);
  EXPECT_EQ(hash.FindBucket(50, 50, 50)->Count(), 1);
}

TEST(PointHash, ManyPointsInOneBucket) {
  TQvxPointHash hash(0, 1, 0, 1, 0, 1);
  // The largest Z is 0.000999, so the points share a bucket, yet their spacing of 1e-6 is far
  // above the tolerance.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(hash.FindOrAddPoint({0.5, 0.5, i * 1e-6}, i, 1e-10), i);
  for (int i = 999; i >= 0; --i) EXPECT_EQ(hash.FindPoint({0.5, 0.5, i * 1e-6}, 1e-10), i);
}

TEST(Math2D, CircleCentre) {
  const auto c = TMath2D::ComputeCircleMidpoint({1, 0, 7}, {0, 1, 3}, {-1, 0, 7});
  EXPECT_NEAR(c.X, 0, 1e-15);
  EXPECT_NEAR(c.Y, 0, 1e-15);
  // Z takes no part in the circle and comes from the second point.
  EXPECT_EQ(c.Z, 3);
  const auto d = TMath2D::ComputeCircleMidpoint({2, 1, 0}, {1, 2, 0}, {0, 1, 0});
  EXPECT_NEAR(d.X, 1, 1e-15);
  EXPECT_NEAR(d.Y, 1, 1e-15);
  const TQvxPointRec b{1, 1, 0};
  // Points on one line, or a first and last point that coincide, have no single circle, so the
  // second point is the answer.
  EXPECT_EQ(TMath2D::ComputeCircleMidpoint({0, 0, 0}, b, {2, 2, 0}), b);
  EXPECT_EQ(TMath2D::ComputeCircleMidpoint({0, 0, 0}, b, {0, 0, 0}), b);
}
