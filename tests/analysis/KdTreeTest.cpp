// The k-d tree: bulk loads keep one leaf per distinct point and find every
// point whatever the ties of its coordinates, exact lookups add when asked, and
// the range search keeps a point at the radius, drops one 1e-9 beyond it and
// appends to what the caller's list holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "features/sections/KDimensionalTree.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace kd_tree_test {

using TIntTree = TKDimensionalTree<std::int32_t>;

// A tree whose leaves hold their point number (-1 for single inserts).
TIntTree::TInitializeLeafValueProcRef PointNumber() {
  return [](const TIntTree::TTreeLeaf&, std::int32_t AIndex) { return AIndex; };
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues;
}

TEST(KdTree, BulkLoadsFindEveryPoint) {
  struct TCase {
    const char* Name;
    std::vector<double> Points;  // three coordinates each
  };
  const std::vector<TCase> cases = {
      {"along x", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}},
      {"first coordinates 1, 1, 1, 2", {1, 0, 0, 1, 1, 0, 1, 2, 0, 2, 3, 0}},
      {"all on one plane", {5, 0, 1, 5, 1, 0, 5, 2, 2, 5, 3, 1, 5, 4, 0}},
      {"a single point", {7, 8, 9}},
      {"two points", {1, 2, 3, -1, -2, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIntTree tree(3, PointNumber());
    tree.AddRange(c.Points);
    const auto n = static_cast<std::int32_t>(c.Points.size() / 3);
    EXPECT_EQ(tree.LeafCount(), n);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::vector<double> p(c.Points.begin() + 3 * i, c.Points.begin() + 3 * i + 3);
      std::int32_t value = -2;
      EXPECT_TRUE(tree.Find(p, false, value));
      EXPECT_EQ(value, i);
      std::vector<std::int32_t> near;
      EXPECT_TRUE(tree.FindNearest(p, 0.0, near));
      EXPECT_EQ(near, std::vector<std::int32_t>{i});
    }
  }
}

TEST(KdTree, CoincidingPointsKeepTheFirst) {
  TIntTree tree(3, PointNumber());
  tree.AddRange({4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6});
  EXPECT_EQ(tree.LeafCount(), 1);
  std::vector<std::int32_t> near;
  EXPECT_TRUE(tree.FindNearest({4, 5, 6}, 0.0, near));
  EXPECT_EQ(near, std::vector<std::int32_t>{0});
  // 0.0 and -0.0 are one coordinate.
  TIntTree signs(2, PointNumber());
  signs.AddRange({0.0, 1.0, -0.0, 1.0, 2.0, 2.0});
  EXPECT_EQ(signs.LeafCount(), 2);
  std::int32_t value = -2;
  EXPECT_TRUE(signs.Find({-0.0, 1.0}, false, value));
  EXPECT_EQ(value, 0);
}

TEST(KdTree, AddRangeChecksTheCoordinateCount) {
  TIntTree tree(3, PointNumber());
  try {
    tree.AddRange({1, 2, 3, 4, 5});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "AddRange(): Invalid point coordinates supplied");
  }
  EXPECT_EQ(tree.LeafCount(), 0);
  tree.AddRange(std::vector<double>{});
  EXPECT_EQ(tree.LeafCount(), 0);
  std::vector<std::int32_t> near;
  EXPECT_FALSE(tree.FindNearest({1, 2, 3}, 10.0, near));
}

TEST(KdTree, FindAddsWhenAsked) {
  TIntTree tree(3, PointNumber());
  tree.AddRange({0, 0, 0, 1, 1, 1});
  std::int32_t value = 99;
  EXPECT_FALSE(tree.Find({2, 2, 2}, false, value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(tree.Find({2, 2, 2}, true, value));
  EXPECT_EQ(value, -1);
  value = 99;
  EXPECT_TRUE(tree.Find({2, 2, 2}, false, value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(tree.LeafCount(), 3);
  // A singly inserted point is met by the range search too.
  std::vector<std::int32_t> near;
  EXPECT_TRUE(tree.FindNearest({2, 2, 2.5}, 0.5, near));
  EXPECT_EQ(near, std::vector<std::int32_t>{-1});
  // A point differing in the last bit of one coordinate is another point.
  EXPECT_FALSE(tree.Find({std::nextafter(1.0, 2.0), 1, 1}, false, value));
  // NaN equals nothing: never found, never stored.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(tree.Find({nan, 0, 0}, true, value));
  EXPECT_EQ(tree.LeafCount(), 3);
  // Inserting into an empty tree, and without an initialiser.
  TIntTree plain(2);
  EXPECT_FALSE(plain.Find({1, 1}, false, value));
  EXPECT_TRUE(plain.Find({1, 1}, true, value));
  EXPECT_EQ(value, 0);
}

TEST(KdTree, RadiusIsInclusiveWithinTheTolerance) {
  TIntTree tree(3, PointNumber());
  tree.AddRange({1, 0, 0, 0, 3, 4, 10, 10, 10});
  std::vector<std::int32_t> near;
  EXPECT_TRUE(tree.FindNearest({0, 0, 0}, 1.0, near));
  EXPECT_EQ(near, std::vector<std::int32_t>{0});
  near.clear();
  EXPECT_TRUE(tree.FindNearest({0, 0, 0}, 5.0, near));
  EXPECT_EQ(Sorted(near), (std::vector<std::int32_t>{0, 1}));
  // 1e-9 beyond a radius of 1 is out; within 1e-12 relative is in.
  near.clear();
  EXPECT_FALSE(tree.FindNearest({-1e-9, 0, 0}, 1.0, near));
  EXPECT_TRUE(tree.FindNearest({-5e-13, 0, 0}, 1.0, near));
  // Appends to what the list holds; false leaves it as it was.
  std::vector<std::int32_t> list = {42};
  EXPECT_FALSE(tree.FindNearest({100, 100, 100}, 1.0, list));
  EXPECT_EQ(list, std::vector<std::int32_t>{42});
  EXPECT_TRUE(tree.FindNearest({10, 10, 10}, 0.0, list));
  EXPECT_EQ(list, (std::vector<std::int32_t>{42, 2}));
  // A query with another number of coordinates, or more than four, is refused.
  EXPECT_THROW(tree.FindNearest({1, 2}, 1.0, list), ERangeError);
  TIntTree wide(5);
  EXPECT_THROW(wide.FindNearest({1, 2, 3, 4, 5}, 1.0, list), ERangeError);
}

TEST(KdTree, RangeSearchAgreesWithBruteForce) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 10.0);
  std::vector<double> points;
  for (int i = 0; i < 3000; ++i) {
    // Coordinates on a coarse grid make many ties.
    for (int d = 0; d < 3; ++d) points.push_back(std::floor(coordinate(random) * 2.0) / 2.0);
  }
  TIntTree tree(3, PointNumber());
  tree.AddRange(points);
  std::vector<std::int32_t> firstOf;  // the point number each point is stored under
  for (std::size_t i = 0; i < points.size() / 3; ++i) {
    std::int32_t value = -2;
    ASSERT_TRUE(tree.Find({points[3 * i], points[3 * i + 1], points[3 * i + 2]}, false, value));
    ASSERT_LE(value, static_cast<std::int32_t>(i));
    firstOf.push_back(value);
  }
  for (int q = 0; q < 200; ++q) {
    const std::vector<double> p = {coordinate(random), coordinate(random), coordinate(random)};
    const double radius = 0.5 + q % 3;
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < points.size() / 3; ++i) {
      if (firstOf[i] != static_cast<std::int32_t>(i)) continue;
      const double d = std::hypot(points[3 * i] - p[0], points[3 * i + 1] - p[1], points[3 * i + 2] - p[2]);
      if (d <= radius) expected.push_back(static_cast<std::int32_t>(i));
    }
    std::vector<std::int32_t> found;
    tree.FindNearest(p, radius, found);
    EXPECT_EQ(Sorted(found), expected);
  }
}

TEST(KdTree, LeavesShowTheirCoordinates) {
  std::vector<double> seen;
  TIntTree tree(2, [&](const TIntTree::TTreeLeaf& ALeaf, std::int32_t AIndex) {
    seen.push_back(ALeaf.GetPointComponent(0));
    seen.push_back(ALeaf.GetPointComponent(1));
    EXPECT_THROW(ALeaf.GetPointComponent(2), ERangeError);
    EXPECT_THROW(ALeaf.GetPointComponent(-1), ERangeError);
    return ALeaf.LeafNumber() * 10 + AIndex;
  });
  tree.AddRange({1, 2, 3, 4});
  EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 4}));
  std::int32_t value = 0;
  EXPECT_TRUE(tree.Find({3, 4}, false, value));
  EXPECT_EQ(value, 11);
}

}  // namespace kd_tree_test
}  // namespace qvx
