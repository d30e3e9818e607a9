/*
 * Checks the growable arrays of integers and doubles: how storage grows, how elements move, which
 * error a bad index or size raises, and how the contents read as text. Integers fills an array
 * through Add and Elements reads it back through Get, so results can be compared as plain vectors.
 * Count and capacity are separate, and one test rests on an element that stays in storage beyond
 * Count.
 */
#include "runtime/GrowableArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using qvx::test::MessageRaisedBy;

namespace growable_arrays_test {

// Adds one by one, so the capacity follows the growth rule: three values leave a capacity of 4,
// which a later test relies on.
TIntegerArray Integers(std::initializer_list<std::int32_t> AValues) {
  TIntegerArray result;
  for (std::int32_t v : AValues) result.Add(v);
  return result;
}

std::vector<std::int32_t> Elements(const TIntegerArray& AArray) {
  std::vector<std::int32_t> result;
  for (std::int32_t i = 0; i < AArray.Count(); ++i) result.push_back(AArray.Get(i));
  return result;
}

}  // namespace growable_arrays_test

using namespace growable_arrays_test;

TEST(GrowableArrays, CapacityGrowsByTheClassicRule) {
  TIntegerArray a;
  std::vector<std::int32_t> capacities;
  for (std::int32_t i = 0; i < 96; ++i) {
    const std::int32_t before = a.Capacity();
    EXPECT_EQ(a.Add(i), i);
    if (a.Capacity() != before) capacities.push_back(a.Capacity());
  }
  // Steps are 4 from capacity 0 to 8, 16 from 12 to 60, then a quarter rounded down: 76 + 19 = 95
  // and 95 + 23 = 118. The last step needs the 96th element, hence the length of the loop.
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  EXPECT_EQ(a.Count(), 96);
  EXPECT_EQ(a.Last(), 95);
}

TEST(GrowableArrays, InsertDeleteAndExchangeMoveTheRightElements) {
  TIntegerArray a = Integers({1, 2, 3});
  a.Insert(0, 0);
  a.Insert(a.Count(), 4);  // at Count: appends
  a.Insert(2, 9);
  EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{0, 1, 9, 2, 3, 4}));
  const std::int32_t capacity = a.Capacity();
  a.Delete(2);
  a.Delete(a.Count() - 1);
  EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // Delete closes the gap but gives no storage back.
  EXPECT_EQ(a.Capacity(), capacity);
  a.Exchange(0, 3);
  EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{3, 1, 2, 0}));
  a.Put(1, 7);
  EXPECT_EQ(a[1], 7);
  EXPECT_EQ(a.IsInList(2), 2);
  EXPECT_EQ(a.IsInList(42), -1);
}

TEST(GrowableArrays, ViolationsRaiseTheirMessagesAndChangeNothing) {
  TIntegerArray empty;
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { empty.First(); }), "Array index out of bounds (0)");
  // Last asks for index Count - 1, which is -1 here.
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { empty.Last(); }), "Array index out of bounds (-1)");

  TIntegerArray a = Integers({5, 6, 7});
  // Insert accepts 0 to Count, so 3 would be valid here, while Put stops at Count - 1.
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.Insert(4, 1); }), "Array index out of bounds (4)");
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.Put(3, 1); }), "Array index out of bounds (3)");
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.Delete(-1); }), "Array index out of bounds (-1)");
  // Exchange checks its first index before its second.
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.Exchange(8, 9); }), "Array index out of bounds (8)");
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.Exchange(0, 9); }), "Array index out of bounds (9)");
  // The capacity may not fall below Count, here 3.
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.SetCapacity(2); }), "Array capacity out of bounds (2)");
  EXPECT_EQ(MessageRaisedBy<EArrayError>([&] { a.SetCount(-1); }), "Array count out of bounds (-1)");
  EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{5, 6, 7}));
  EXPECT_EQ(a.Capacity(), 4);

  EXPECT_EQ(MessageRaisedBy<EArrayError>([] { TIntegerArray copy(static_cast<const TIntegerArray*>(nullptr)); }),
            "Array index out of bounds (-1)");
}

TEST(GrowableArrays, CountAndCapacityKeepStorageRules) {
  TIntegerArray a = Integers({1, 2, 3});
  a.SetCount(6);  // grows the storage; the new elements are zero
  // Grown to exactly the count asked for; the rule used by Add would have gone from 4 to 8.
  EXPECT_EQ(a.Capacity(), 6);
  EXPECT_EQ(Elements(a), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0}));
  a.SetCount(2);
  a.SetCount(3);  // storage not cleared by shrinking the count: the old element is back
  EXPECT_EQ(a.Last(), 3);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), 0);
  a.Clear();  // nothing to release
  EXPECT_EQ(a.Capacity(), 0);
}

TEST(GrowableArrays, CopiesAndAssignmentReadBackTheSource) {
  const TIntegerArray source = Integers({4, 5, 6, 7, 8});
  const TIntegerArray copy(&source);
  EXPECT_EQ(Elements(copy), Elements(source));
  EXPECT_EQ(copy.Capacity(), source.Capacity());

  TIntegerArray target = Integers({1});
  target.Assign(source);
  EXPECT_EQ(Elements(target), Elements(source));
}

TEST(GrowableArrays, AsTextBreaksTheLineOnceAfterTheEleventhElement) {
  TIntegerArray a;
  for (std::int32_t i = 1; i <= 12; ++i) a.Add(i);
  EXPECT_EQ(a.AsText(), "1 2 3 4 5 6 7 8 9 10 11 \r\n12 ");
  for (std::int32_t i = 13; i <= 24; ++i) a.Add(i);
  // The first eleven elements take 24 characters and the break sits right after them, so a search
  // from 30 would find a second break.
  EXPECT_EQ(a.AsText().find("\r\n", 30), std::string::npos);
  EXPECT_EQ(TIntegerArray().AsText(), "");

  TDoubleArray d;
  d.Add(1.5);
  d.Add(-0.25);
  EXPECT_EQ(d.AsText(), FloatToStr(1.5) + " " + FloatToStr(-0.25) + " ");
}

TEST(GrowableArrays, DoubleSearchIsExactAndNeverFindsNaN) {
  TDoubleArray d;
  d.Add(0.1);
  d.Add(std::numeric_limits<double>::quiet_NaN());
  d.Add(0.1 + 1e-17);  // the same double as 0.1
  EXPECT_EQ(d.IsInList(0.1), 0);
  // No tolerance is applied, even for a difference of 1e-12.
  EXPECT_EQ(d.IsInList(0.1 + 1e-12), -1);
  // NaN equals nothing, itself included, so the one stored at index 1 can't be found by value
  // though it can be read.
  EXPECT_EQ(d.IsInList(std::numeric_limits<double>::quiet_NaN()), -1);
  EXPECT_TRUE(std::isnan(d.Get(1)));
}
