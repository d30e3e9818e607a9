/*
 * Exercises the finder for redundant polygons on small squares in the plane z = 0. Each case fills
 * a fresh Finder, calls findRedundantPolygons once and only then reads the result list. Where two
 * polygons coincide inside a larger one, the result must be the one that carries the encloser's
 * name. Input that allows no single answer must make the search return false.
 */
#include "geombridge/RedundantInternalPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {
namespace redundant_internal_polygons_test {

using Points = std::vector<std::array<double, 3>>;

// An axis-aligned square in z = 0, counter-clockwise from its lower left corner.
Points square(double x0, double y0, double side) {
  return {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
}

struct Finder {
  std::unique_ptr<CrossSectionRedundantInternalPolygonsFinder_Export> tool{
      CreateCrossSectionRedundantInternalPolygonsFinder()};
  // The returned index is the polygon's identity: the tests compare it with the entries of the
  // result list.
  std::uint64_t add(const wchar_t* name, const Points& points) {
    const std::uint64_t index = tool->addPolygon(name);
    for (const auto& p : points) tool->addPoint(index, p[0], p[1], p[2]);
    return index;
  }
  std::vector<std::uint64_t> redundant() const {
    std::vector<std::uint64_t> all;
    for (std::uint64_t i = 0; i < tool->getRedundantPolygonCount(); ++i) all.push_back(tool->getRedundantPolygon(i));
    return all;
  }
};

TEST(RedundantInternalPolygons, ThePolygonNamedLikeItsEncloserIsRedundant) {
  Points shifted = square(2, 2, 2);
  // Starting two corners later and then reversing gives (4,2), (2,2), (2,4), (4,4): the same
  // square with another first point and the opposite direction. Matching must depend on neither.
  std::rotate(shifted.begin(), shifted.begin() + 2, shifted.end());
  const Points reversed(shifted.rbegin(), shifted.rend());
  struct Case {
    const wchar_t* hole;
    const wchar_t* filling;
    Points fillingPoints;
    bool holeRedundant;
  };
  for (const Case& c : {Case{L"C", L"S", square(2, 2, 2), true}, Case{L"S", L"C", square(2, 2, 2), false},
                        Case{L"C", L"S", reversed, true}}) {
    Finder f;
    f.add(L"C", square(0, 0, 6));
    const std::uint64_t hole = f.add(c.hole, square(2, 2, 2));
    const std::uint64_t filling = f.add(c.filling, c.fillingPoints);
    f.add(L"X", square(20, 20, 2));  // same size elsewhere: not grouped
    ASSERT_TRUE(f.tool->findRedundantPolygons());
    // Comparing whole lists also proves that neither the encloser nor X is reported.
    EXPECT_EQ(f.redundant(), std::vector<std::uint64_t>{c.holeRedundant ? hole : filling});
  }
}

TEST(RedundantInternalPolygons, UndecidableOrAmbiguousInputFails) {
  {
    Finder f;  // a coincident pair without an encloser
    f.add(L"C", square(0, 0, 2));
    f.add(L"S", square(0, 0, 2));
    EXPECT_FALSE(f.tool->findRedundantPolygons());
  }
  {
    Finder f;  // three coincident polygons
    f.add(L"C", square(0, 0, 6));
    for (int i = 0; i < 3; ++i) f.add(L"C", square(2, 2, 2));
    EXPECT_FALSE(f.tool->findRedundantPolygons());
  }
  {
    // The shared corner (0, 0) is neither inside nor outside the square of side 6, so no encloser
    // can be settled on.
    Finder f;  // the pair's first point lies on the only larger polygon's boundary
    f.add(L"C", square(0, 0, 6));
    f.add(L"C", square(0, 0, 2));
    f.add(L"S", square(0, 0, 2));
    EXPECT_FALSE(f.tool->findRedundantPolygons());
    EXPECT_EQ(f.tool->getRedundantPolygonCount(), 0u);
  }
  {
    Finder f;  // a polygon without points
    f.add(L"C", {});
    EXPECT_FALSE(f.tool->findRedundantPolygons());
  }
}

TEST(RedundantInternalPolygons, EmptyInputSucceedsAndIndicesAreChecked) {
  Finder f;
  EXPECT_TRUE(f.tool->findRedundantPolygons());
  EXPECT_EQ(f.tool->getRedundantPolygonCount(), 0u);
  EXPECT_THROW(f.tool->getRedundantPolygon(0), std::out_of_range);
  // No polygon has been added yet, so even index 0 is out of range.
  EXPECT_THROW(f.tool->addPoint(0, 0, 0, 0), std::out_of_range);
}

}  // namespace redundant_internal_polygons_test
}  // namespace qvx::test
