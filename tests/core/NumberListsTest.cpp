/*
 * Checks the number lists through their public calls: integer and double lists with sorting,
 * duplicate rules, notifications and stream forms, the stack-like integer list, and the identifier
 * list with its two ways of searching. Most tests fill a list, change it and compare its whole
 * content with a plain vector, so both order and count are verified. Where an error is expected,
 * the message text is often compared as well, since it is part of the fixed behaviour. Each test
 * builds its own lists and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DoubleList.h"
#include "core/IDList.h"
#include "core/OwnedObject.h"
#include "core/QvxIntegerList.h"
#include "core/QvxVectorLists.h"
#include "runtime/FormatSettings.h"
#include "runtime/Streams.h"

using namespace qvx;

namespace number_lists_test {
std::vector<int> ValuesOf(const TQvxIntegerList& list) { return list.ToArray(); }

// Copies through the list's iterators, so the comparisons below also exercise range-based loops
// over it.
std::vector<double> ValuesOf(const TDoubleListCom& list) {
  std::vector<double> r;
  for (double v : list) r.push_back(v);
  return r;
}

// Records the change notifications of a list.
struct TChangeLog {
  // Holds "<" for each changing call and ">" for each change call, in order of arrival, so "<>"
  // means one properly paired notification.
  std::string Text;
  template <class L>
  void Attach(L& list) {
    // Both handlers capture this, so a log that is copied or moved after Attach would leave them
    // writing to the old object.
    list.SetOnChanging([this](TObject*) { Text += "<"; });
    list.SetOnChange([this](TObject*) { Text += ">"; });
  }
};
}  // namespace number_lists_test

using number_lists_test::TChangeLog;
using number_lists_test::ValuesOf;

TEST(QvxIntegerList, SortedListsAndDuplicates) {
  TQvxIntegerList ignore;
  ignore.SetSorted(true);
  // Duplicates are ignored unless set otherwise: the second Add returns the index of the 5 already
  // there and the count stays at 1.
  EXPECT_EQ(ignore.Add(5), 0);
  EXPECT_EQ(ignore.Add(5), 0);
  EXPECT_EQ(ignore.Count(), 1);

  TQvxIntegerList accept;
  accept.SetSorted(true);
  accept.SetDuplicates(TDuplicates::dupAccept);
  TObject first, second;
  // The attached objects are what tells the two equal values apart.
  accept.AddObject(5, &first);
  accept.AddObject(5, &second);
  ASSERT_EQ(accept.Count(), 2);
  EXPECT_EQ(accept.Objects(0), &second);  // inserted in front of the first 5

  TQvxIntegerList error;
  error.SetSorted(true);
  error.SetDuplicates(TDuplicates::dupError);
  error.Add(5);
  try {
    error.Add(5);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  // Insert is refused on a sorted list even when the position would keep the order, as 1 in front
  // of 5 does here.
  EXPECT_THROW(error.Insert(0, 1), EStringListError);
  error.Add(6);
  EXPECT_THROW(error.Move(0, 1), EStringListError);  // refused before anything changes
  EXPECT_EQ(ValuesOf(error), (std::vector<int>{5, 6}));
}

TEST(QvxIntegerList, SortingNotifiesOncePerBracket) {
  TQvxIntegerList list;
  list.AddArray({3, 1, 2});
  TChangeLog log;
  log.Attach(list);
  list.SetSorted(true);
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(log.Text, "<>");
  log.Text.clear();
  // Changes between BeginUpdate and EndUpdate are reported as one pair, although two values are
  // added.
  list.BeginUpdate();
  list.Add(7);
  list.Add(0);
  list.EndUpdate();
  EXPECT_EQ(log.Text, "<>");
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{0, 1, 2, 3, 7}));
  int index = -1;
  // When the value is absent, the index is set to where it would be inserted: 4 belongs after 0,
  // 1, 2, 3 and before 7, at index 4.
  EXPECT_FALSE(list.Find(4, index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(list.IndexOf(7), 4);
}

TEST(QvxIntegerList, QuickSortHandlesManyValues) {
  TQvxIntegerList list;
  std::vector<int> expected;
  for (int i = 0; i < 1000; ++i) {
    // 1009 is prime and does not divide 7919, so the 1000 values are all different, in scrambled
    // order, and run from -500 to at most 508.
    const int v = (i * 7919) % 1009 - 500;
    list.Add(v);
    expected.push_back(v);
  }
  list.Sort();  // sorting an unsorted list does not make it sorted
  EXPECT_FALSE(list.Sorted());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ValuesOf(list), expected);
}

TEST(QvxIntegerList, CapacityGrowsLikeTheClassLibrary) {
  TQvxIntegerList list;
  std::vector<int> capacities;
  for (int i = 0; i < 80; ++i) {
    const int before = list.Capacity();
    list.Add(i);
    if (list.Capacity() != before) capacities.push_back(list.Capacity());
  }
  // Growth is by 4 up to a capacity of 8, by 16 up to 64, and by a quarter above that: 8 + 4 = 12,
  // 60 + 16 = 76, 76 + 76 / 4 = 95.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
  // The list holds 80 values, so a capacity of 10 would cut some off and is refused.
  EXPECT_THROW(list.SetCapacity(10), EStringListError);
}

TEST(QvxIntegerList, IndexErrors) {
  TQvxIntegerList list;
  list.Add(1);
  try {
    (void)list.Items(3);
    FAIL();
  } catch (const Exception& e) {
    // The class name is compared because this handler would also catch derived classes; reading
    // raises the plain base class, while Delete below raises EStringListError.
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Invalid list index: 3");
  }
  try {
    list.Delete(-1);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  EXPECT_THROW(list.Insert(2, 0), EStringListError);
  TQvxIntegerList empty;
  EXPECT_THROW((void)empty.Last(), Exception);
}

TEST(QvxIntegerList, TextForm) {
  TQvxIntegerList list;
  list.AddArray({3, 1, 2});
  EXPECT_EQ(list.Text(), "3 1 2");
  // The tab stays attached to the 3, so that token is not a number and is dropped like "x".
  list.SetText("1  2 x 3\t -4");  // two blanks make an empty token; a tab is no separator
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{1, 2, -4}));
  // A leading plus sign is accepted, and a number too large for an int is skipped without an
  // error.
  list.SetText("1  2 x 3 -4 +5 99999999999");
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{1, 2, 3, -4, 5}));
  // Neither hexadecimal notation counts as a number here; only the decimal token is kept.
  list.SetText("$10 0x10 10");
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{10}));
}

TEST(QvxIntegerList, StreamsAsUtf16Text) {
  TQvxIntegerList list;
  list.AddArray({10, -2});
  TMemoryStream stream;
  list.SaveToStream(stream);
  // The text "10 -2" has five characters of two bytes each, low byte first, with no byte order
  // mark in front.
  ASSERT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.Memory()[0], '1');
  EXPECT_EQ(stream.Memory()[1], 0);
  stream.WriteUInt8(0xFF);  // an odd last byte is read and dropped
  stream.SetPosition(0);
  TQvxIntegerList back;
  back.LoadFromStream(stream);
  EXPECT_EQ(ValuesOf(back), (std::vector<int>{10, -2}));
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(QvxIntegerList, ComparisonsAndSetOperations) {
  TQvxIntegerList a, b;
  a.AddArray({1, 2, 3});
  b.AddArray({1, 2, 4});
  // The sign is the reverse of the common convention: the list with the smaller value at the first
  // difference gives 1, and below, the longer of two lists with equal beginnings gives -1.
  EXPECT_EQ(a.CompareTo(b), 1);
  EXPECT_EQ(b.CompareTo(a), -1);
  b.Delete(2);
  EXPECT_EQ(a.CompareTo(b), -1);
  EXPECT_TRUE(a.IntersectsWith(b));
  b.Clear();
  b.Add(9);
  EXPECT_FALSE(a.IntersectsWith(b));
  b.Assign(a);
  EXPECT_TRUE(b.Equals(a));
  EXPECT_TRUE(b.HasIdenticalContentsAs(a));
  b.Move(0, 2);
  EXPECT_EQ(ValuesOf(b), (std::vector<int>{2, 3, 1}));
  // Remove returns the index the value had, or -1 when it is absent.
  EXPECT_EQ(b.Remove(3), 1);
  EXPECT_EQ(b.Remove(3), -1);
  // The enumerator starts in front of the first item, so MoveNext must come before Current.
  auto e = a.GetEnumerator();
  int sum = 0;
  while (e.MoveNext()) sum += e.Current();
  EXPECT_EQ(sum, 6);
}

TEST(DoubleListCom, ToleranceInSearches) {
  TDoubleListCom list;
  list.Add(1.0);
  list.Add(1e6);
  list.Add(0.0);
  EXPECT_EQ(list.IndexOf(1.0 + 1e-13), 0);
  // The tolerance grows with the size of the values: a difference of 1e-7 is accepted at 1e6,
  // while 2e-12 is already too far from 0.0 below.
  EXPECT_EQ(list.IndexOf(1e6 + 1e-7), 1);
  EXPECT_EQ(list.IndexOf(2e-12), -1);
  list.SetSorted(true);
  EXPECT_EQ(ValuesOf(list), (std::vector<double>{0.0, 1.0, 1e6}));
  EXPECT_EQ(list.Add(1.0 + 1e-13), 1);  // dupIgnore finds it within the tolerance
  EXPECT_EQ(list.Count(), 3);
  try {
    (void)list.Items(5);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
}

TEST(DoubleListCom, StreamsInTheInvariantFormatAndReadsOlderText) {
  TDoubleListCom list;
  list.Add(1.5);
  list.Add(-0.25);
  list.Add(1e-20);
  // The last line is terminated too.
  EXPECT_EQ(list.GetTextStr(), "1.5\r\n-0.25\r\n1E-20\r\n");
  TMemoryStream stream;
  list.SaveToStream(stream);
  stream.SetPosition(0);
  TDoubleListCom back;
  back.LoadFromStream(stream);
  EXPECT_EQ(ValuesOf(back), (std::vector<double>{1.5, -0.25, 1e-20}));

  // Lines end in CR, LF or both; empty lines and text that is no number are skipped.
  back.SetTextStr("2\n\r\n3\rx\r\n4");
  EXPECT_EQ(ValuesOf(back), (std::vector<double>{2, 3, 4}));
  // Text written with the user's decimal separator (as older files were) still reads.
  if (UserFormatSettings().DecimalSeparator == ",") {
    back.SetTextStr("2,5\r\n");
    EXPECT_EQ(ValuesOf(back), (std::vector<double>{2.5}));
  }
}

TEST(IntegerList, StackAndUtilities) {
  TIntegerList list;
  // On an empty list both calls return 0 and raise nothing, so a 0 alone does not show that a
  // value was there.
  EXPECT_EQ(list.Pop(), 0);
  EXPECT_EQ(list.MaxInteger(), 0);
  list.Add(3, 1, 3);
  list.Add(2, 1);
  // The list holds 3, 1, 3, 2, 1 at this point and is left with 1, 2, 3.
  list.SortAndRemoveDuplicates();
  EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 2, 3}));
  list.Offset(10);
  EXPECT_EQ(list.MaxInteger(), 13);
  list.Push(-1);
  EXPECT_EQ(list.Pop(), -1);
  TIntegerList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.ToArray(), (std::vector<int>{11, 12, 13}));
}

// Before ReIndex the search finds the first match in order of addition. ReIndex sorts by
// identifier and then by address, so with equal identifiers the search may return either object,
// and only the identifier is checked afterwards.
TEST(IDList, LinearAndBinarySearch) {
  TIDList list;
  TID* first = list.AddID(7);
  list.AddID(3);
  TID* second = list.AddID(7);
  list.AddID(5);
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.FindByID(7), first);
  EXPECT_EQ(list.FindByID(4), nullptr);
  list.ReIndex();
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(list.GetID(0)->ID(), 3);
  // Equal identifiers keep the order of their addresses.
  const bool firstLower = std::less<const TID*>{}(first, second);
  EXPECT_EQ(list.GetID(2), firstLower ? first : second);
  for (int id : {3, 5, 7}) EXPECT_EQ(list.FindByID(id)->ID(), id);
  // 6 falls in a gap between identifiers and 100 lies past the last one, the two ways a binary
  // search can miss here.
  EXPECT_EQ(list.FindByID(6), nullptr);
  EXPECT_EQ(list.FindByID(100), nullptr);
  list.AddID(1);  // any change ends the sorted state
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.FindByID(1)->ID(), 1);
  TIDList empty;
  empty.ReIndex();
  EXPECT_EQ(empty.FindByID(1), nullptr);
}

TEST(OwnedObject, KnowsItsOwner) {
  TObject owner;
  // The object is const, so this also requires Owner to be callable on a const object.
  const TOwnedObject owned(&owner);
  EXPECT_EQ(owned.Owner(), &owner);
}
