/*
 * Checks a cleaner that gives neighbouring polygons identical shared corners and removes repeated
 * points within a polygon. cleanedOf runs the full cycle of adding, cleaning and reading, while
 * the last test takes the steps singly. Their order matters: reading before the first clean()
 * throws, and later additions show up after the next clean().
 */
#include "GeomBridgeTestSupport.h"
#include "geombridge/CrossSectionCleaner.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qvx::test {
namespace cross_section_cleaner_test {

using Point = std::array<double, 3>;
using Polygon = std::vector<Point>;

// Points are added under the index that addPolygon returned. The result keeps one entry per
// polygon the cleaner reports, so an emptied polygon would show as an empty entry.
std::vector<Polygon> cleanedOf(const std::vector<Polygon>& polygons) {
  std::unique_ptr<CrossSectionCleaner_Export> cleaner(CreateCrossSectionCleaner());
  for (const Polygon& polygon : polygons) {
    const std::uint64_t index = cleaner->addPolygon();
    for (const Point& p : polygon) cleaner->addPoint(index, p[0], p[1], p[2]);
  }
  cleaner->clean();
  std::vector<Polygon> result(cleaner->getPolygonCount());
  for (std::uint64_t i = 0; i < result.size(); ++i)
    for (std::uint64_t k = 0; k < cleaner->getPointCount(i); ++k) {
      Point p{};
      cleaner->getPoint(i, k, p[0], p[1], p[2]);
      result[i].push_back(p);
    }
  return result;
}

TEST(CrossSectionCleaner, SharedCornersMatchExactlyWithinTheCoarseTolerance) {
  struct Case {
    double offset;
    bool merged;
  };
  // The offsets lie on both sides of the tolerance of 1e-5: 5e-6 is merged and 5e-5 is not. The
  // points are compared with ==, so a merged corner must have identical coordinates in both
  // polygons, not just close ones.
  for (const Case& c : {Case{5e-8, true}, Case{5e-6, true}, Case{5e-5, false}}) {
    const Polygon left{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Polygon right{{1 + c.offset, 0, 0}, {2, 0, 0}, {1, 1 + c.offset, 0}};
    const std::vector<Polygon> result = cleanedOf({left, right});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0][1] == result[1][0], c.merged) << "offset " << c.offset;
    EXPECT_EQ(result[0][2] == result[1][2], c.merged) << "offset " << c.offset;
  }
}

TEST(CrossSectionCleaner, PolygonsShrinkButKeepTheirPlaceAndClosingPoint) {
  const std::vector<Polygon> result = cleanedOf({
      {{0, 0, 0}, {5e-8, 0, 0}, {0, 5e-8, 0}},       // shrinks to a point
      {{0, 5, 0}, {1, 5, 0}, {1, 5, 0}, {1, 6, 0}},  // repeated point
      {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 0, 0}},  // closed
      {},                                            // empty
      {{0, 0, 10}, {1e-5, 0, 10}},                   // exactly the tolerance apart
  });
  // All five polygons keep their index, even the one reduced to a point and the empty one. The
  // repeated point takes the second from 4 points to 3, while the closed one keeps all 4.
  ASSERT_EQ(result.size(), 5u);
  EXPECT_EQ(result[0].size(), 1u);
  EXPECT_EQ(result[1].size(), 3u);
  EXPECT_EQ(result[2].size(), 4u);
  EXPECT_EQ(result[2].front(), result[2].back());
  EXPECT_TRUE(result[3].empty());
  EXPECT_EQ(result[4].size(), 2u);
}

TEST(CrossSectionCleaner, ReadsNeedACleanAndIndicesAreChecked) {
  std::unique_ptr<CrossSectionCleaner_Export> cleaner(CreateCrossSectionCleaner());
  double x = 0, y = 0, z = 0;
  // The message is compared here because std::out_of_range is itself a std::logic_error, so the
  // type alone would not tell the two failures apart.
  EXPECT_EQ(stdMessage([&] { cleaner->getPoint(0, 0, x, y, z); }), "cross section is not cleaned");
  EXPECT_THROW(cleaner->getPolygonCount(), std::logic_error);
  EXPECT_THROW(cleaner->addPoint(0, 1, 2, 3), std::out_of_range);
  cleaner->clean();
  EXPECT_EQ(cleaner->getPolygonCount(), 0u);
  cleaner->addPoint(cleaner->addPolygon(), 1, 2, 3);
  EXPECT_EQ(cleaner->getPolygonCount(), 0u) << "the stored result waits for the next clean";
  cleaner->clean();
  EXPECT_THROW(cleaner->getPointCount(1), std::out_of_range);
  EXPECT_THROW(cleaner->getPoint(0, 1, x, y, z), std::out_of_range);
  cleaner->getPoint(0, 0, x, y, z);
  EXPECT_EQ(z, 3.0);
}

}  // namespace cross_section_cleaner_test
}  // namespace qvx::test
