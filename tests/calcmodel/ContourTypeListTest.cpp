/*
 * Pins down how a list of contour types grows, edits, searches and copies itself, then does the
 * same for a three-entry vector and for a list of objects holding a type and a parameter index.
 * Each test builds its own local lists, so no state passes between tests. Within a test the steps
 * build on each other, and the counts and positions checked later depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include "model/ContourTypeList.h"

namespace qvx::contour_type_list_test {

using enum TContourType;

TEST(ContourTypeList, ReadingOrWritingBeyondTheEndGrowsWithNone) {
  TContourTypeList list;
  // The read itself changes the list: asking an empty list for index 3 creates entries 0 to 3,
  // which gives the count of 4.
  EXPECT_EQ(list.Items(3), ctNone);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetArray(), TContourTypeArray(4, ctNone));

  list.SetItems(5, ctUx);
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Items(4), ctNone);
  EXPECT_EQ(list.Items(5), ctUx);
  list.SetItems(0, ctUy);  // inside: no growth
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Items(0), ctUy);

  // A negative index is the list's index error, and nothing changes.
  try {
    (void)list.Items(-1);
    // FAIL leaves the test at once, so the later checks do not run on a list that took a negative
    // index.
    FAIL() << "expected EListError";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
  EXPECT_THROW(list.SetItems(-2, ctUx), EListError);
  EXPECT_EQ(list.Count(), 6);
}

TEST(ContourTypeList, EditingAndLookups) {
  TContourTypeList list;
  EXPECT_EQ(list.Add(ctUx), 0);
  EXPECT_EQ(list.Add(ctUy), 1);
  EXPECT_EQ(list.Add(ctUx), 2);
  EXPECT_EQ(list.IndexOf(ctUx), 0);  // the first of two
  EXPECT_EQ(list.IndexOf(ctUz), -1);
  list.Insert(1, ctUz);
  EXPECT_EQ(list.GetArray(), (TContourTypeArray{ctUx, ctUz, ctUy, ctUx}));
  list.Delete(0);
  EXPECT_EQ(list.GetArray(), (TContourTypeArray{ctUz, ctUy, ctUx}));
  EXPECT_THROW(list.Delete(3), EListError);
  // Three entries are left here. Unlike SetItems, Delete and Insert do not grow the list to reach
  // an index past its end.
  EXPECT_THROW(list.Insert(5, ctUx), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ContourTypeList, AssignCopiesEntriesAndCapacity) {
  TContourTypeList source;
  for (int i = 0; i < 20; ++i) source.Add(i % 2 ? ctUx : ctUy);
  TContourTypeList target;
  target.Add(ctUz);
  target.Assign(&source);
  EXPECT_EQ(target.GetArray(), source.GetArray());
  EXPECT_GE(target.Capacity(), source.Capacity());
  target.Assign(&target);  // itself: unchanged
  EXPECT_EQ(target.Count(), 20);
  target.Assign(nullptr);
  EXPECT_EQ(target.Count(), 0);
}

TEST(ContourTypeList, VectorAndExtendedTypes) {
  const TContourVectorType vector = MakeContourVectorType(ctUx, ctUy, ctUz);
  EXPECT_EQ(vector[0], ctUx);
  EXPECT_EQ(vector[2], ctUz);
  static_assert(sizeof(TContourVectorType) == 6);

  TExtendedContourTypeList source;
  source.Add(new TExtendedContourType(ctStateParameter, 3));
  source.Add(new TExtendedContourType(ctCalcParameter, 1));
  TExtendedContourTypeList copy;
  copy.Add(new TExtendedContourType);
  copy.Assign(&source);
  ASSERT_EQ(copy.Count(), 2);
  // The pointers differ while the contents match, so Assign makes new objects instead of sharing
  // those of the source.
  EXPECT_NE(copy[0], source[0]);
  EXPECT_EQ(copy[0]->ContourType, ctStateParameter);
  EXPECT_EQ(copy[0]->ParamIndex, 3);
  EXPECT_EQ(copy[1]->ContourType, ctCalcParameter);
  EXPECT_EQ(copy[1]->ParamIndex, 1);
  copy.Assign(&copy);
  EXPECT_EQ(copy.Count(), 2);
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_EQ(TExtendedContourType().ContourType, ctNone);
}

}  // namespace qvx::contour_type_list_test
