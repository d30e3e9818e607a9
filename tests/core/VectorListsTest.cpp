/*
 * Tests the point list and the pieces around it: the hash, tolerant comparison of planes, the
 * dictionary that looks keys up within a tolerance, and interval overlap. The list tests build
 * small point sets, run one operation in place and compare the resulting order or coordinates.
 * Tolerance is the recurring theme: it decides which points are duplicates, which coordinates tie
 * in a sort and which keys are one. Streaming closes the file with a round trip and malformed
 * headers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BobJenkinsHash.h"
#include "core/QvxVectorTypes.h"
#include "core/ToleranceDictionary.h"
#include "core/Vector3dList.h"
#include "core/VectorGeometryDouble.h"
#include "runtime/Exceptions.h"

using namespace qvx;

namespace vector_lists_test {
// Keeps the points in the order given, which matters because the polygon tests read consecutive
// points as edges.
TVector3dList ListOf(std::initializer_list<TVector3d> points) {
  TVector3dList list;
  for (const auto& p : points) list.Add(p);
  return list;
}
std::vector<TVector3d> ItemsOf(const TVector3dList& list) { return list.ToArray(); }
}  // namespace vector_lists_test

using vector_lists_test::ItemsOf;
using vector_lists_test::ListOf;

TEST(BobJenkinsHash, KnownValuesOfLookup3) {
  EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
  EXPECT_EQ(HashLittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
  EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 0), 0x17770551u);
  // The same 30 bytes under another seed give an unrelated hash, so values made with different
  // seeds cannot be compared.
  EXPECT_EQ(HashLittle("Four score and seven years ago", 30, 1), 0xcd628161u);
}

TEST(VectorTypes, PlanesEqualWithinTheToleranceAndTheirDictionary) {
  // The two differ by only 2e-5 but lie on either side of 1e-3, a multiple of the tolerance used
  // below.
  const TVector4d a{0, 0, 1, 0.99e-3}, b{0, 0, 1, 1.01e-3};
  EXPECT_TRUE(SameVector4d(a, b, 1e-3));
  EXPECT_FALSE(SameVector4d(a, {0, 0, 1, 2e-3}, 1e-3));
  EXPECT_FALSE(SameVector4d(a, {0, 0, 1, NAN}, 1e-3));
  // Equal planes on both sides of a multiple of the tolerance hash differently ...
  EXPECT_NE(Vector4dHash(a, 1e-3), Vector4dHash(b, 1e-3));
  EXPECT_EQ(Vector4dHash({0, 0, 1, 1.2e-3}, 1e-3), Vector4dHash({0, 0, 1, 1.7e-3}, 1e-3));
  // ... so planes are keyed by the tolerance dictionary, which finds them as one key.
  TPlaneDictionary<int> planes(1e-3);
  planes.Add(a, 1);
  int value = 0;
  ASSERT_TRUE(planes.TryGetValue(b, value));
  EXPECT_EQ(value, 1);
  bool added = false;
  // This plane is new and gets index 1, since entries are numbered in the order they were added.
  EXPECT_EQ(planes.FindOrAdd({0, 0, 1, 5}, 2, added), 1);
  EXPECT_TRUE(added);
  // b matches the entry stored under a, so the value at index 0 is overwritten and the count stays
  // at 2.
  planes.AddOrSetValue(b, 3);
  EXPECT_EQ(planes.Value(0), 3);
  EXPECT_EQ(planes.Count(), 2);
  // Near a in every component, with 1e-4 in the first and 0.99e-3 in the last, so this counts as a
  // duplicate key and Add raises.
  EXPECT_THROW(planes.Add({1e-4, 0, 1, 0}, 4), EListError);
}

TEST(VectorTypes, ToleranceDictionaryAgreesWithBruteForce) {
  // Keys on a fine lattice, so that many lie on cell boundaries and many pairs are
  // exactly the tolerance apart.
  TToleranceDictionary<2, int> dictionary(0.25);
  std::vector<std::array<double, 2>> keys;
  for (int i = 0; i < 400; ++i) {
    // Steps of 0.125 are exact in binary and the tolerance is two of them, so keys exactly 0.25
    // apart occur without rounding that could tip the result.
    const std::array<double, 2> key{((i * 37) % 41) * 0.125 - 2.5, ((i * 11) % 13) * 0.125 - 0.75};
    bool added = false;
    const int index = dictionary.FindOrAdd(key, i, added);
    int expected = -1;
    // Closeness is not transitive, so a key may match several stored ones. The search stops at the
    // first, which requires the dictionary to return the earliest match too.
    for (std::size_t k = 0; k < keys.size() && expected < 0; ++k)
      if (std::fabs(keys[k][0] - key[0]) <= 0.25 && std::fabs(keys[k][1] - key[1]) <= 0.25) expected = int(k);
    if (expected < 0) {
      EXPECT_TRUE(added);
      keys.push_back(key);
    } else {
      EXPECT_FALSE(added);
      EXPECT_EQ(index, expected) << i;
    }
  }
  // Exact comparison with a zero tolerance; -0 equals +0; NaN equals nothing.
  TToleranceDictionary<1, int> exact(0);
  exact.Add({0.0}, 1);
  EXPECT_TRUE(exact.ContainsKey({-0.0}));
  EXPECT_FALSE(exact.ContainsKey({1e-300}));
  // A NaN key can be added but not found again, as it does not equal even itself.
  exact.Add({NAN}, 2);
  EXPECT_FALSE(exact.ContainsKey({NAN}));
}

TEST(VectorTypes, IntervalOverlap) {
  double start = -1, end = -1;
  // The result counts the end points of the overlap. Touching intervals give 1 and set only start,
  // so end keeps its -1.
  EXPECT_EQ(IntersectIntervals(0, 1, 1, 2, start, end), 1);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, -1);
  EXPECT_EQ(IntersectIntervals(0, 2, 1, 3, start, end), 2);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(IntersectIntervals(0, 1, 2, 3, start, end), 0);
  EXPECT_EQ(IntersectIntervals(1, 2, 0, 1, start, end), 1);
  EXPECT_EQ(start, 1);
}

TEST(Vector3dList, PolygonTests) {
  const TVector3dList square = ListOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(square.PointInPolygon({0.5, 0.5, 0}));
  EXPECT_FALSE(square.PointInPolygon({1.5, 0.5, 0}));
  EXPECT_TRUE(square.PointOnPolygonBoundary({1, 0.5, 0}));
  EXPECT_TRUE(square.PointOnPolygonBoundary({0.5, 1, 7}));  // Z is not looked at
  EXPECT_FALSE(square.PointOnPolygonBoundary({0.5, 0.5, 0}));
  EXPECT_FALSE(square.HasCrossedLines(false));
  EXPECT_FALSE(square.HasCrossedLines(true));
  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5).
  const TVector3dList bowTie = ListOf({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(bowTie.HasCrossedLines(false));
  // Two points enclose nothing, so even one of them is not inside.
  EXPECT_FALSE(ListOf({{0, 0, 0}, {1, 1, 0}}).PointInPolygon({0, 0, 0}));
  EXPECT_FALSE(square.CrossesBoundary({0, 0, 0}, {1, 1, 0}, 2, 1));
  // The segment leaves the square through its top edge at (0.5, 1); the next one stays inside and
  // crosses nothing.
  EXPECT_TRUE(square.CrossesBoundary({0.5, 0.5, 0}, {0.5, 2, 0}, 0, 3));
  EXPECT_FALSE(square.CrossesBoundary({0.2, 0.2, 0}, {0.8, 0.8, 0}, 0, 3));
}

TEST(Vector3dList, ConvexHullOrder) {
  TVector3dList points = ListOf({{0.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
  // The return value is the number of hull points. They are moved to the front of the list, and
  // points off the hull, here the centre, follow them.
  EXPECT_EQ(points.SortConvex(true, false, IdentityMatrix4d), 4);
  EXPECT_EQ(ItemsOf(points), (std::vector<TVector3d>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5, 0.5, 0}}));

  // A point in the middle of a hull edge is a hull point only when the count is not minimised.
  const auto withMiddle = ListOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}});
  TVector3dList minimal = withMiddle, full = withMiddle;
  EXPECT_EQ(minimal.SortConvex(true, false, IdentityMatrix4d), 4);
  EXPECT_EQ(minimal.Items(4), (TVector3d{1, 0, 0}));
  EXPECT_EQ(full.SortConvex(false, false, IdentityMatrix4d), 5);

  // With preprocessing: duplicates go, and the list comes back through the inverse matrix.
  TVector3dList moved = ListOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const TMatrix4d shift = TranslationMatrix({10, 0, 0});
  // The matrix is not applied on the way in, only its inverse on the way out: an x of 0 comes back
  // as 0 - 10 = -10. One of the two equal points is dropped, leaving 3.
  EXPECT_EQ(moved.SortConvex(true, true, shift), 3);
  EXPECT_EQ(moved.Count(), 3);
  EXPECT_EQ(moved.Items(0), (TVector3d{-10, 0, 0}));
  TVector3dList two = ListOf({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(two.SortConvex(true, false, IdentityMatrix4d), 2);
}

TEST(Vector3dList, ConcaveOrderGivesASimplePolygon) {
  TVector3dList points = ListOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 3, 0}, {2, 1, 0}});
  // The points (2, 3) and (2, 1) lie inside the hull of the others, and the result is false. The
  // triangle below, with no inner points, gives true.
  EXPECT_FALSE(points.SortConcave(false, IdentityMatrix4d));
  EXPECT_EQ(points.Count(), 6);
  EXPECT_FALSE(points.HasCrossedLines(true));
  TVector3dList convex = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(convex.SortConcave(false, IdentityMatrix4d));
}

TEST(Vector3dList, DuplicatesAndSequentialDuplicates) {
  TVector3dList list = ListOf({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  TIntegerList indices;
  // These refer to positions in the list and are renumbered as points go: point 1 merges into 0,
  // and point 2 moves down to 1.
  indices.Add(1, 2);
  list.RemoveSequentialDuplicates(1e-12, false, &indices);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(indices.ToArray(), (std::vector<int>{0, 1}));

  TVector3dList ring = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 1e-13}});
  // With true the list is treated as closed, so the last point, 1e-13 from the first, goes as
  // well.
  ring.RemoveSequentialDuplicates(1e-12, true, nullptr);
  EXPECT_EQ(ring.Count(), 2);
  TVector3dList single = ListOf({{0, 0, 0}, {0, 0, 0}});
  single.RemoveSequentialDuplicates(1e-12, true, nullptr);
  // Closing the ring does not remove the last remaining point.
  EXPECT_EQ(single.Count(), 1);

  TVector3dList many = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 1e-13}, {1, 0, 0}});
  EXPECT_TRUE(many.HasDuplicates(1e-12));
  many.RemoveDuplicates(1e-12);
  // Equal points need not be neighbours here, and the first of a group survives: z stays 0 and not
  // 1e-13.
  EXPECT_EQ(ItemsOf(many), (std::vector<TVector3d>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(many.HasDuplicates(1e-12));
  EXPECT_EQ(many.FindOrAddUnique({1, 0, 1e-13}, 1e-12), 1);
  // No stored point is near, so this one is appended and its new index returned; FindClosest then
  // finds it.
  EXPECT_EQ(many.FindOrAddUnique({2, 0, 0}, 1e-12), 2);
  EXPECT_EQ(many.FindClosest({1.9, 0, 0}), 2);
  EXPECT_EQ(TVector3dList().FindClosest({0, 0, 0}), -1);
}

TEST(Vector3dList, TransformsAndSummaries) {
  TVector3dList list = ListOf({{1, 2, 3}, {-1, 0, 5}});
  TVector3d lo, hi;
  list.CalculateBoundingBox(lo, hi);
  EXPECT_EQ(lo, (TVector3d{-1, 0, 3}));
  EXPECT_EQ(hi, (TVector3d{1, 2, 5}));
  EXPECT_EQ(list.Average(), (TVector3d{0, 1, 4}));
  EXPECT_EQ(TVector3dList().Average(), (TVector3d{0, 0, 0}));
  list.Translate({1, 1, 1});
  list.Scale(2);
  list.Scale(TVector3d{1, 0.5, 1});
  // The first point goes from (1, 2, 3) to (2, 3, 4), then to (4, 6, 8), and halving Y gives (4,
  // 3, 8).
  EXPECT_EQ(list.Items(0), (TVector3d{4, 3, 8}));
  // Along axis 0, points above 2 move up by 10 and those below move down: 4 becomes 14 and 0
  // becomes -10.
  list.Split(0, 2, 10);
  EXPECT_EQ(list.Items(0)[0], 14);
  EXPECT_EQ(list.Items(1)[0], -10);
  EXPECT_THROW(list.Split(3, 0, 1), ERangeError);
  list.TransformAsPoints(TranslationMatrix({0, 0, -8}));
  EXPECT_EQ(list.Items(0)[2], 0);
  TVector3dList copy;
  copy.Assign(list);
  EXPECT_TRUE(copy.HasIdenticalContentsAs(list, 0));
  // At gives access to the stored point itself, so this changes the copy in place.
  copy.At(1)[1] += 1e-3;
  EXPECT_FALSE(copy.HasIdenticalContentsAs(list, 1e-6));
  EXPECT_TRUE(copy.HasIdenticalContentsAs(list, 1e-2));
  EXPECT_EQ(TVector3dList::CompareXYZ({0, 1, 0}, {0, 2, 0}, 0), -1);
  EXPECT_EQ(TVector3dList::CompareXYZ({0, 3, 0}, {0, 2, 9}, 0), 1);
}

TEST(Vector3dList, SortXYZWithTolerance) {
  TVector3dList list = ListOf({{1, 5, 0}, {0, 2, 0}, {1e-13, 1, 0}, {-1, 9, 0}});
  // The x values 0 and 1e-13 tie within the tolerance, so y decides and the point with y = 1
  // precedes the one with y = 2.
  list.SortXYZ(1e-12);
  EXPECT_EQ(ItemsOf(list), (std::vector<TVector3d>{{-1, 9, 0}, {1e-13, 1, 0}, {0, 2, 0}, {1, 5, 0}}));
}

TEST(Vector3dList, StretchToReadableSpreadsTheGaps) {
  TDistanceList distances;
  distances.InitializeWithSortedValues({0, 1, 10, 11});
  // The ends keep their places and the range is cut into six steps of about 1.83. The two crowded
  // gaps of 1 grow to one and two steps, at the expense of the wide gap in the middle.
  const double step = 11.0 / 6;
  EXPECT_DOUBLE_EQ(distances.At(0)->NewPosition(), 0);
  EXPECT_DOUBLE_EQ(distances.At(1)->NewPosition(), step);
  EXPECT_DOUBLE_EQ(distances.At(2)->NewPosition(), 4 * step);
  EXPECT_DOUBLE_EQ(distances.At(3)->NewPosition(), 11);

  // The last label is within the tolerance of the second, so both share one position instead of
  // being spread apart.
  TVector3dList labels = ListOf({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {11, 0, 0}, {1 + 1e-9, 0, 0}});
  labels.StretchToReadable(1e-6);
  EXPECT_DOUBLE_EQ(labels.Items(1)[0], step);
  EXPECT_DOUBLE_EQ(labels.Items(4)[0], step);
  EXPECT_DOUBLE_EQ(labels.Items(3)[0], 11);
}

TEST(Vector3dList, BinaryStreaming) {
  const TVector3dList list = ListOf({{1, 2, 3}, {-4, 5.5, 1e-300}});
  TMemoryStream stream;
  list.SaveToStream(stream);
  // A 4-byte version and a 4-byte count precede the points, which take three doubles or 24 bytes
  // apiece: 56 bytes in all.
  EXPECT_EQ(stream.Size(), 4 + 4 + 2 * 24);
  stream.SetPosition(0);
  TVector3dList back;
  back.LoadFromStream(stream);
  EXPECT_EQ(ItemsOf(back), ItemsOf(list));

  TMemoryStream version;
  // The stream ends after the version, so the refusal has to come before the count is read.
  version.WriteInt32(1);
  version.SetPosition(0);
  try {
    back.LoadFromStream(version);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "TVector3dList.LoadFromStream failed (Unsupported version: 1)");
  }
  TMemoryStream negative;
  negative.WriteInt32(0);
  negative.WriteInt32(-3);
  negative.SetPosition(0);
  try {
    back.LoadFromStream(negative);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "TVector3dList.LoadFromStream failed (Count = -3)");
  }
  TMemoryStream huge;
  huge.WriteInt32(0);
  // The header promises 2^30 points but no data follows. The load must end in a read error, and
  // not in a failed attempt to allocate 24 bytes for every promised point.
  huge.WriteInt32(1 << 30);
  huge.SetPosition(0);
  EXPECT_THROW(back.LoadFromStream(huge), EReadError);
}
