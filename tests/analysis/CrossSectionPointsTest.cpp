// The definition record of a cross section: its constructors, its text form
// (written with 15 significant digits and a decimal point whatever the
// locale, read back word by word), and the maker the project manager uses.
#include <gtest/gtest.h>

#include <vector>

#include "features/sections/CrossSectionPoints.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {
namespace cross_section_points_test {

// Compares with exact equality and no tolerance, so the expected numbers must be ones that parsing
// reproduces exactly. EXPECT rather than ASSERT lets one wrong coordinate leave the other two
// still checked.
void ExpectPoint(const TQvxPointRec& AActual, const TQvxPointRec& AExpected) {
  EXPECT_EQ(AActual.X, AExpected.X);
  EXPECT_EQ(AActual.Y, AExpected.Y);
  EXPECT_EQ(AActual.Z, AExpected.Z);
}

TEST(CrossSectionPoints, FromStringReadsKindAndNumbers) {
  struct TCase {
    const char* Text;
    TCrossSectionType Type;
    TQvxPointRec P1, P2, P3;
  };
  // The kind is matched whatever its case, and an unknown word gives cstNone with its numbers
  // dropped. Too few numbers leave all points at zero: cstFree with eight of its nine reads none
  // of them. A word that is no finite number, such as x, NaN, 1e999 or 1,5, counts as 0 but keeps
  // its place, so "1 x 3" becomes (1, 0, 3). A surplus number is ignored.
  const std::vector<TCase> cases = {
      {"", TCrossSectionType::cstHorizontal, {}, {}, {}},
      {"cstHorizontal 2.5", TCrossSectionType::cstHorizontal, {0, 2.5, 0}, {}, {}},
      {"CSTHORIZONTAL", TCrossSectionType::cstHorizontal, {}, {}, {}},
      {"cstvertical 1 2 3", TCrossSectionType::cstVertical, {}, {}, {}},
      {"cstVertical 1 2 3 4 5 6", TCrossSectionType::cstVertical, {1, 2, 3}, {4, 5, 6}, {}},
      {"cst2D 1 x 3 4 5 6 7", TCrossSectionType::cst2D, {1, 0, 3}, {4, 5, 6}, {}},
      {"  cst3DLine   -1e3  0.5 0 0 0   7  ", TCrossSectionType::cst3DLine, {-1000, 0.5, 0}, {0, 0, 7}, {}},
      {"cstFree 1 2 3 4 5 6 7 8 9", TCrossSectionType::cstFree, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
      {"cstFree 1 2 3 4 5 6 7 8", TCrossSectionType::cstFree, {}, {}, {}},
      {"diagonal 1 2 3 4 5 6", TCrossSectionType::cstNone, {}, {}, {}},
      {"cstNone 1 2", TCrossSectionType::cstNone, {}, {}, {}},
      {"cstVertical NaN INF -INF 1e999 5 6", TCrossSectionType::cstVertical, {0, 0, 0}, {0, 5, 6}, {}},
      {"cstVertical 1,5 2 3 4 5 6", TCrossSectionType::cstVertical, {0, 2, 3}, {4, 5, 6}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The record starts with 9 in every coordinate, so a point that FromString failed to reset
    // would show up, even for the empty text.
    TCrossSectionPoints points = TCrossSectionPoints::CreateFreeCSPoints({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    points.FromString(c.Text);
    EXPECT_EQ(points.CSType, c.Type);
    ExpectPoint(points.P1, c.P1);
    ExpectPoint(points.P2, c.P2);
    ExpectPoint(points.P3, c.P3);
    EXPECT_FALSE(points.IsInfinite);
  }
}

TEST(CrossSectionPoints, ToStringReadsBack) {
  const std::vector<TCrossSectionPoints> records = {
      TCrossSectionPoints::CreateHorizontalCSPoints(-12.25),
      TCrossSectionPoints::CreateVerticalCSPoints({0.1, 1.0 / 3.0, -2e-7}, {1e20, 5, 6}, true),
      TCrossSectionPoints::CreateFreeCSPoints({1, 2, 3}, {4, 5, 6}, {7, 8, 9.125}),
      TCrossSectionPoints::Create2DCSPoints({1, 2, 0}, {3, 4, 0}, false),
      TCrossSectionPoints::Create3DLineCSPoints({-1, -2, -3}, {123456.789, 0, 0}, true),
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.ToString());
    TCrossSectionPoints back;
    back.FromString(r.ToString());
    EXPECT_EQ(back.CSType, r.CSType);
    // The text does not carry this flag: the records made with a trailing true are expected to
    // come back with false as well.
    EXPECT_FALSE(back.IsInfinite);
    const double a[9] = {r.P1.X, r.P1.Y, r.P1.Z, r.P2.X, r.P2.Y, r.P2.Z, r.P3.X, r.P3.Y, r.P3.Z};
    const double b[9] = {back.P1.X, back.P1.Y, back.P1.Z, back.P2.X, back.P2.Y,
                         back.P2.Z, back.P3.X, back.P3.Y, back.P3.Z};
    // Only the free kind writes a third point, so for the other kinds P3 is left out of the
    // comparison.
    const int count = r.CSType == TCrossSectionType::cstFree ? 9 : 6;
    for (int i = 0; i < count; ++i) {
      // The horizontal kind writes the height alone.
      if (r.CSType == TCrossSectionType::cstHorizontal && i != 1) continue;
      // Fifteen digits cut off the tail of a value such as 1/3, which returns about 3.3e-16 lower,
      // well inside the relative bound of 3.3e-15. A zero gets a bound of zero and must come back
      // exactly.
      EXPECT_NEAR(b[i], a[i], std::abs(a[i]) * 1e-14);
    }
  }
  EXPECT_EQ(TCrossSectionPoints::CreateHorizontalCSPoints(2.5).ToString(), "cstHorizontal 2.5");
  // Pins the exact spelling: no trailing zeros, and an exponent with a capital E and no plus sign.
  EXPECT_EQ(TCrossSectionPoints::CreateVerticalCSPoints({0, 0.1, 0}, {1.0 / 3.0, 0, 1e20}, false).ToString(),
            "cstVertical 0 0.1 0 0.333333333333333 0 1E20");
  TCrossSectionPoints none;
  none.CSType = TCrossSectionType::cstNone;
  EXPECT_EQ(none.ToString(), "cstNone");
}

TEST(CrossSectionPoints, TheMakerIsInstalled) {
  const auto points = CreateCrossSectionPoints();
  ASSERT_NE(points, nullptr);
  points->FromString("cstHorizontal 4");
  // The maker's result is used through a pointer, so the cast is what proves that the concrete
  // record was made.
  const auto* record = dynamic_cast<const TCrossSectionPoints*>(points.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Height(), 4.0);
}

TEST(CrossSectionPoints, StructureNodeContourTypes) {
  // The cases name bare ordinals on both sides of the gaps, such as 23 and 24 or 646 and 647.
  // Inserting or moving a TContourType member shifts them and breaks this test.
  const auto is = [](int AOrdinal) { return IsStructureNodeContourType(static_cast<TContourType>(AOrdinal)); };
  EXPECT_FALSE(is(0));
  EXPECT_TRUE(is(1));
  EXPECT_TRUE(is(23));
  EXPECT_FALSE(is(24));
  EXPECT_TRUE(is(88));
  EXPECT_TRUE(is(299));
  EXPECT_FALSE(is(300));
  EXPECT_TRUE(is(647));
  EXPECT_FALSE(is(646));
  EXPECT_TRUE(is(753));
  EXPECT_FALSE(is(741));
}

}  // namespace cross_section_points_test
}  // namespace qvx
