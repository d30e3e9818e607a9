// The rules of the value and coordinates filters the views offer.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/Box.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {
namespace view_filters_test {

using enum TFilterCompareType;
using enum TFilterEnableDisable;
using enum TFilterWholeOne;

// The test value is 2 throughout, and the verdict is worked out as the value compared with 2, then
// negated for fedDisable: 1 < 2 holds, so fedEnable gives true and fedDisable false. With fedBoth,
// 3 gives the plain result of the comparison. NaN fails every ordered comparison, so the disabling
// fctLarger row turns false into true.
TEST(ViewFilters, AVerdictIsTheComparisonTurnedRoundByADisablingFilter) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TRow {
    TFilterCompareType Compare;
    TFilterEnableDisable Mode;
    double Value;
    bool Expected;
  };
  for (const TRow& row : std::vector<TRow>{{fctLess, fedEnable, 1, true},
                                           {fctLess, fedDisable, 1, false},
                                           {fctLess, fedBoth, 3, false},
                                           {fctEqual, fedEnable, 2, true},
                                           {fctLarger, fedEnable, 2, false},
                                           {fctUnEqual, fedEnable, 2, false},
                                           // A value that is no number matches nothing but "unequal".
                                           {fctLess, fedEnable, nan, false},
                                           {fctLarger, fedDisable, nan, true},
                                           {fctUnEqual, fedEnable, nan, true}}) {
    TValueFilter filter;
    filter.SetCompareType(row.Compare);
    filter.SetEnableDisable(row.Mode);
    filter.SetTestValue(2);
    // The compare type and value are streamed because the rows share this one assertion, and a
    // failure would otherwise not tell which row it was.
    EXPECT_EQ(filter.FilterValue(row.Value), row.Expected) << EnumName(row.Compare) << " " << row.Value;
  }
  // A new filter keeps old results and disables.
  const TValueFilter fresh;
  EXPECT_EQ(fresh.StartPos(), TFilterStartPos::fspKeepOldResults);
  EXPECT_EQ(fresh.EnableDisable(), fedDisable);
}

// Against "larger than 2", both ends of 3..4 match, only the upper end of 1..4, and neither end of
// 0..1. So 1..4 alone tells the modes apart, and fwoNoQuestion accepts it just as fwoOne does.
TEST(ViewFilters, ARangeMatchesWithBothEndsWhenWholeElseWithOne) {
  TValueFilter filter;
  filter.SetCompareType(fctLarger);
  filter.SetEnableDisable(fedEnable);
  filter.SetTestValue(2);
  for (const TFilterWholeOne mode : {fwoNoQuestion, fwoWhole, fwoOne}) {
    filter.SetWholeorOne(mode);
    EXPECT_TRUE(filter.FilterValues(3, 4)) << EnumName(mode);
    EXPECT_EQ(filter.FilterValues(1, 4), mode != fwoWhole) << EnumName(mode);
    EXPECT_FALSE(filter.FilterValues(0, 1)) << EnumName(mode);
  }
  // The ends are combined first and the result negated after: 1..4 does not match as a whole, so
  // disabling gives true. Negating each end first would give true for 1 and false for 4, hence
  // false as a whole.
  filter.SetEnableDisable(fedDisable);
  filter.SetWholeorOne(fwoWhole);
  EXPECT_TRUE(filter.FilterValues(1, 4));
}

TEST(ViewFilters, TheCoordinatesFilterTestsOneCoordinateOfPointsAndBoxes) {
  TBox bounds;
  bounds.ExpandToContain(TQvxPointRec{0, 0, 0});
  bounds.ExpandToContain(TQvxPointRec{4, 3, 2});
  TCoordinatesFilter filter(bounds, false);
  filter.SetEnableDisable(fedEnable);
  filter.SetCompareType(fctLarger);
  filter.SetTestValue(1.5);
  EXPECT_EQ(filter.TestedCoordinate(), 0);
  EXPECT_TRUE(filter.FilterCoordinate({2, 0, 9}));
  filter.SetTestedCoordinate(1);
  EXPECT_FALSE(filter.FilterCoordinate({2, 0, 9}));
  // A plane model has no z to test.
  filter.SetTestedCoordinate(2);
  // The index stays at the 1 set before, so the box below is tested on its y.
  EXPECT_EQ(filter.TestedCoordinate(), 1);
  EXPECT_DOUBLE_EQ(filter.ModelBounds().MaxX(), 4);

  // Here y runs from 1 to 2 around the test value 1.5, so one end matches and the other does not.
  // Both x ends are 0 and would fail in either mode.
  TBox box;
  box.ExpandToContain(TQvxPointRec{0, 1, 0});
  box.ExpandToContain(TQvxPointRec{0, 2, 0});
  filter.SetWholeorOne(fwoWhole);
  EXPECT_FALSE(filter.FilterCoordinates(box));
  filter.SetWholeorOne(fwoOne);
  EXPECT_TRUE(filter.FilterCoordinates(box));
}

}  // namespace view_filters_test
}  // namespace qvx
