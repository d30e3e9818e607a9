// The settings pages of the filter dialog as models: filters into pages and back,
// hidden questions, integer columns, coordinates and enumerations.
#include <gtest/gtest.h>

#include "core/Box.h"
#include "features/tables/base/FilterPageModels.h"
#include "runtime/Exceptions.h"
#include "tests/support/TableFixtures.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx::test {
namespace filter_page_models_test {

using C = TFilterCompareType;

TEST(FilterPageModelsTest, CompareTypesMapToTheirItemsBothWays) {
  const std::vector<std::pair<C, int>> cases{{C::fctLess, 0}, {C::fctEqual, 1}, {C::fctUnEqual, 2}, {C::fctLarger, 3}};
  for (const auto& [type, item] : cases) {
    TValueFilter filter;
    // One filter fills the page and a second, newly built one is read back from it, so the type
    // compared at the end can only have come through the page's item index.
    filter.SetCompareType(type);
    TFilterValuePage page;
    page.FillFrame(filter);
    EXPECT_EQ(page.CompareIndex, item);
    EXPECT_EQ(TFilterValuePage::CompareItems()[static_cast<std::size_t>(item)],
              std::vector<std::string>({"<", "=", "<>", ">"})[static_cast<std::size_t>(item)]);
    TValueFilter back;
    page.ReadFrame(back);
    EXPECT_EQ(back.CompareType(), type);
  }
  TFilterValuePage none;
  // With no item chosen (-1) ReadFrame does not keep the filter's earlier type: fctLarger becomes
  // fctLess.
  none.CompareIndex = -1;
  TValueFilter filter;
  filter.SetCompareType(C::fctLarger);
  none.ReadFrame(filter);
  EXPECT_EQ(filter.CompareType(), C::fctLess);
}

TEST(FilterPageModelsTest, StartDirectionAndWholeItemRoundTrip) {
  TValueFilter filter;
  filter.SetStartPos(TFilterStartPos::fspNewSelection);
  filter.SetEnableDisable(TFilterEnableDisable::fedEnable);
  filter.SetWholeorOne(TFilterWholeOne::fwoWhole);
  filter.SetTestValue(2.5);
  filter.SetFilterTypeText("u_x#");
  TFilterValuePage page;
  page.FillFrame(filter);
  EXPECT_TRUE(page.StartFromVisible);
  EXPECT_EQ(page.StartFromIndex, 1);
  EXPECT_EQ(page.DirectionIndex, 1);
  EXPECT_TRUE(page.WholeItemVisible && page.WholeItemChecked);
  EXPECT_EQ(page.FilterTypeText, "u_x#");
  EXPECT_EQ(page.GetCaption(), "Values");
  page.StartFromIndex = 0;
  page.DirectionIndex = 0;
  page.WholeItemChecked = false;
  page.CompareText = LocalizedNumbers("7.25");  // typed, not yet taken by the edit
  // ReadFrame parses CompareText itself, so 7.25 replaces the 2.5 the page was filled with
  // although only the text was changed.
  page.ReadFrame(filter);
  EXPECT_EQ(filter.StartPos(), TFilterStartPos::fspKeepOldResults);
  EXPECT_EQ(filter.EnableDisable(), TFilterEnableDisable::fedDisable);
  EXPECT_EQ(filter.WholeorOne(), TFilterWholeOne::fwoOne);
  EXPECT_EQ(filter.TestValue(), 7.25);
  // A text that is no number keeps the value.
  page.CompareText = "abc";
  page.ReadFrame(filter);
  EXPECT_EQ(filter.TestValue(), 7.25);

  // Hidden questions leave their settings alone.
  TValueFilter quiet;
  quiet.SetStartPos(TFilterStartPos::fspNoStartQuestion);
  quiet.SetWholeorOne(TFilterWholeOne::fwoNoQuestion);
  TFilterValuePage hidden;
  hidden.FillFrame(quiet);
  EXPECT_FALSE(hidden.StartFromVisible || hidden.WholeItemVisible);
  // The page's indexes and check marks hold some value even while their questions are hidden.
  // ReadFrame has to go by the visible flags, or the two "no question" settings would be
  // overwritten by an ordinary choice and the questions would show up the next time.
  hidden.ReadFrame(quiet);
  EXPECT_EQ(quiet.StartPos(), TFilterStartPos::fspNoStartQuestion);
  EXPECT_EQ(quiet.WholeorOne(), TFilterWholeOne::fwoNoQuestion);
  // A page given another kind of filter is a type error.
  TBaseFilter other;
  // FillFrame accepts any TBaseFilter and finds out at run time whether it is the kind the page
  // edits.
  EXPECT_THROW(hidden.FillFrame(other), EInvalidCast);
}

TEST(FilterPageModelsTest, IntegerColumnsTakeWholeNumbers) {
  auto column = MakeIntegerColumn("n", {1, 2, 3});
  TIntegerColumnFilter integer(column.get());
  integer.Initialize(nullptr);
  TFilterColumnPage page;
  page.SetCaption("n");
  page.FillFrame(integer);
  EXPECT_EQ(page.GetCaption(), "n");
  EXPECT_EQ(page.CompareDecimals, 0);
  page.CompareText = LocalizedNumbers("2.6");
  // A typed fraction is rounded, not cut off: 2.6 becomes 3, where dropping the decimals would
  // give 2.
  page.ReadFrame(integer);
  EXPECT_EQ(integer.TestValue(), 3.0);
  auto doubles = MakeDoubleColumn("d", "m", {1.5});
  TDoubleColumnFilter real(doubles.get());
  // The same page is filled again on purpose: the 0 decimals left by the integer filter must give
  // way to -1, or a column of doubles would be edited as whole numbers.
  page.FillFrame(real);
  EXPECT_EQ(page.CompareDecimals, -1);
}

TEST(FilterPageModelsTest, CoordinatesOfAPlaneModelAndTheirBounds) {
  TBox bounds;
  bounds.Min() = TQvxPoint(1, 2, 3);
  bounds.Max() = TQvxPoint(4, 5, 6);
  // The second argument decides how many coordinates are offered: X and Y with false, all three
  // with true, so index 2 is used further down with the second filter only.
  TCoordinatesFilter plane(bounds, false);
  plane.SetMinValueText("m");
  TFilterCoordinatesPage page;
  page.FillFrame(plane);
  EXPECT_EQ(page.CoordinateItems, (std::vector<std::string>{"X", "Y"}));
  EXPECT_FALSE(page.FilterTypeVisible);
  EXPECT_EQ(page.MinValueText, LocalizedNumbers("1.000 m"));
  // Choosing a coordinate rewrites the bound texts at once, without another FillFrame: Y runs from
  // 2 to 5, so the maximum reads 5.000 with the unit taken from the filter.
  page.SetCoordinateIndex(1);
  EXPECT_EQ(page.MaxValueText, LocalizedNumbers("5.000 m"));
  page.ReadFrame(plane);
  EXPECT_EQ(plane.TestedCoordinate(), 1);
  TCoordinatesFilter space(bounds, true);
  space.SetTestedCoordinate(2);
  page.FillFrame(space);
  EXPECT_EQ(page.CoordinateItems.size(), 3u);
  EXPECT_EQ(page.CoordinateIndex, 2);
  EXPECT_EQ(page.GetCaption(), "Coordinates");
}

TEST(FilterPageModelsTest, EnumerationPagesCheckTheirValues) {
  auto column = MakeIntegerColumn("state", {0, 1, 2});
  TEnumColumnFilter filter(column.get());
  filter.AddValue(0, "Elastic");
  // The column also holds a 2, but the page offers an option only for the values added here, hence
  // two options.
  filter.AddValue(1, "Failure");
  filter.SetEnableDisable(TFilterEnableDisable::fedBoth);
  TFilterEnumPage page;
  page.FillFrame(filter);
  ASSERT_EQ(page.Options.size(), 2u);
  EXPECT_EQ(page.Options[1].Description, "Failure");
  EXPECT_EQ(page.DirectionIndex, 2);
  page.Options[1].Checked = false;
  page.DirectionIndex = 1;
  page.ReadFrame(filter);
  EXPECT_FALSE(filter.EnumColumnFilterValueList()[1].CheckValue);
  EXPECT_EQ(filter.EnableDisable(), TFilterEnableDisable::fedDisable);
  // FilterValue follows the check marks read back from the page: 1 was unchecked and fails, 0 is
  // still checked and passes.
  EXPECT_FALSE(filter.FilterValue(1));
  EXPECT_TRUE(filter.FilterValue(0));
}

}  // namespace filter_page_models_test
}  // namespace qvx::test
