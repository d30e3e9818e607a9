// Column filters, their dialog texts and clones, and the choice of their pages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"
#include "features/tables/base/TableFilters.h"
#include "runtime/Exceptions.h"
#include "tests/support/TableFixtures.h"

namespace qvx {
namespace table_filters_test {

// Covers the filters from the single value up to the dialog page. FilterValue answers for one
// number, Initialize resets the settings and writes the extremes shown in the dialog, and Clone
// starts again from defaults. Pages come from one global factory, which the tests replace by a
// fake maker and put back afterwards. A framed filter ties a filter, its page and a callback
// together: settings go from filter to page and back, and executing runs the callback. Filters
// refer to their column by plain pointer, so each test declares the column first.
TEST(TableFiltersTest, EnumerationFilterAnswersTheCheckMarkOfTheRoundedValue) {
  auto column = test::MakeIntegerColumn("Material", {1, 2});
  TEnumColumnFilter filter(column.get());
  filter.AddValue(1, "Sand");
  filter.AddValue(2, "Clay");
  filter.AddValue(2, "Clay again");
  filter.EnumColumnFilterValueList()[1].CheckValue = false;
  // 0.6 rounds to 1, "Sand", which is checked; 2.4 rounds to 2, "Clay", which is not. 3 has no
  // entry, and NaN and 1e300 have no usable integer, so these are answered with false too.
  EXPECT_TRUE(filter.FilterValue(0.6));
  EXPECT_FALSE(filter.FilterValue(2.4));
  EXPECT_FALSE(filter.FilterValue(3));
  EXPECT_FALSE(filter.FilterValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(filter.FilterValue(1e300));
  // Only the first entry of a value counts, and disabling does not turn the answer round.
  filter.EnumColumnFilterValueList()[2].CheckValue = true;
  filter.SetEnableDisable(TFilterEnableDisable::fedDisable);
  EXPECT_FALSE(filter.FilterValue(2));
  EXPECT_TRUE(filter.FilterValue(1));
}

TEST(TableFiltersTest, InitializeWritesTheExtremesOfTheVisibleRows) {
  std::vector<std::int32_t> nodes;
  // Values 17 down to 3 fill rows 0 to 14, and the 99 lands in row 15. The row map below stops at
  // row 14, so the maximum must be 17.
  for (int n = 17; n >= 3; --n) nodes.push_back(n);
  nodes.push_back(99);
  auto column = test::MakeIntegerColumn("Node", nodes);
  TTableRowMap rows;
  for (int r = 0; r < 15; ++r) rows.Add(r);  // the 99 is hidden
  TIntegerColumnFilter integers(column.get());
  // These three settings differ from what Initialize leaves behind, so the checks below can see
  // the reset.
  integers.SetStartPos(TFilterStartPos::fspNewSelection);
  integers.SetEnableDisable(TFilterEnableDisable::fedBoth);
  integers.SetWholeorOne(TFilterWholeOne::fwoWhole);
  column->Initialize();
  integers.Initialize(&rows);
  // The text is value, space, unit. This column has no unit, which leaves the trailing space.
  EXPECT_EQ(integers.MinValueText(), "3 ");
  EXPECT_EQ(integers.MaxValueText(), "17 ");
  EXPECT_EQ(integers.FilterTypeText(), "Node");
  EXPECT_EQ(integers.StartPos(), TFilterStartPos::fspKeepOldResults);
  EXPECT_EQ(integers.EnableDisable(), TFilterEnableDisable::fedDisable);
  EXPECT_EQ(integers.WholeorOne(), TFilterWholeOne::fwoNoQuestion);

  // The extremes of the values held: a missing value ("N/A") is no minimum.
  const double missing = std::numeric_limits<double>::quiet_NaN();
  auto values = test::MakeDoubleColumn("u", "m", {missing, 0.5, 12345.678, missing, -0.25});
  TDoubleColumnFilter doubles(values.get());
  // A null row map stands for the full column, with no row hidden.
  doubles.Initialize(nullptr);
  EXPECT_EQ(doubles.MinValueText(), FloatToFormattedText(-0.25, 4) + " m");
  EXPECT_EQ(doubles.MaxValueText(), FloatToFormattedText(12345.678, 4) + " m");

  // Rows without a value have no extremes, which is said (not 0, nor "N/A" as a value).
  for (const std::vector<double>& held : {std::vector<double>{}, std::vector<double>{missing, missing}}) {
    auto empty = test::MakeDoubleColumn("u", "kN", held);
    TDoubleColumnFilter none(empty.get());
    none.Initialize(nullptr);
    EXPECT_EQ(none.MinValueText(), "no values") << held.size();
    EXPECT_EQ(none.MaxValueText(), "no values") << held.size();
  }

  auto materials = test::MakeIntegerColumn("Material", {4, 2});
  TEnumColumnFilter enumeration(materials.get());
  enumeration.Initialize(nullptr);
  // An enumeration filter starts with both enabling and disabling, unlike the integer filter
  // above, which starts with disabling.
  EXPECT_EQ(enumeration.EnableDisable(), TFilterEnableDisable::fedBoth);
  EXPECT_EQ(enumeration.MinValueText(), "2 ");
}

// A clone keeps the class and the column but not the settings. For enumerations the entries are
// copied as well, with their check marks set again.
TEST(TableFiltersTest, ClonesStartFromDefaultSettings) {
  auto column = test::MakeIntegerColumn("Material", {1});
  TDoubleColumnFilter doubles(column.get());
  // Both values are moved off their defaults, fctLess and 0, so a clone that copied them would be
  // noticed.
  doubles.SetCompareType(TFilterCompareType::fctLarger);
  doubles.SetTestValue(4);
  const std::unique_ptr<TColumnFilter> clone = doubles.Clone();
  EXPECT_EQ(clone->ClassName(), "TDoubleColumnFilter");
  EXPECT_EQ(clone->Column(), column.get());
  EXPECT_EQ(clone->CompareType(), TFilterCompareType::fctLess);
  EXPECT_EQ(clone->TestValue(), 0);
  EXPECT_EQ(TIntegerColumnFilter(column.get()).Clone()->ClassName(), "TIntegerColumnFilter");

  TEnumColumnFilter enumeration(column.get());
  enumeration.AddValue(1, "Sand");
  enumeration.AddValue(7, "Rock");
  enumeration.EnumColumnFilterValueList()[1].CheckValue = false;
  const std::unique_ptr<TColumnFilter> enumClone = enumeration.Clone();
  // A reference into the clone, valid as long as enumClone lives.
  const auto& entries = dynamic_cast<TEnumColumnFilter&>(*enumClone).EnumColumnFilterValueList();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].FilterValue, 7);
  EXPECT_EQ(entries[1].Description, "Rock");
  EXPECT_TRUE(entries[1].CheckValue);
}

// A page that records what reaches it.
class TFakeFilterFrame : public TFilterBaseFrame {
public:
  explicit TFakeFilterFrame(TFilterFrameKind AKind) : Kind(AKind) {}
  std::string GetCaption() const override { return Caption; }
  void SetCaption(const std::string& AValue) override { Caption = AValue; }
  // Page to filter; FillFrame goes the other way. Both casts are unchecked, so these two methods
  // may be used only with filters derived from TValueFilter.
  void ReadFrame(TBaseFilter& AFilter) override { static_cast<TValueFilter&>(AFilter).SetTestValue(PageValue); }
  void FillFrame(const TBaseFilter& AFilter) override {
    PageValue = static_cast<const TValueFilter&>(AFilter).TestValue();
  }
  TFilterFrameKind Kind;
  // Serves as a marker: a page that still says "Values" was given no caption by CreateFrame.
  std::string Caption = "Values";
  double PageValue = 0;
};

// Installs the fake page maker for one test.
struct TFakeFramesScope {
  TFakeFramesScope() {
    // The setter hands back the factory it replaces, which is kept for the destructor.
    FPrevious =
        SetFilterFrameFactory([](TFilterFrameKind AKind, const TBaseFilter&) -> std::unique_ptr<TFilterBaseFrame> {
          return std::make_unique<TFakeFilterFrame>(AKind);
        });
  }
  // Restores the earlier factory even when an assertion leaves the test early, so the fake maker
  // does not reach other tests.
  ~TFakeFramesScope() { SetFilterFrameFactory(std::move(FPrevious)); }
  TFilterFrameFactory FPrevious;
};

// A filter class that CreateFrame has no page for; its name must turn up in the error text.
class TOddFilter : public TBaseFilter {
public:
  std::string ClassName() const override { return "TOddFilter"; }
};

TEST(TableFiltersTest, PagesAreChosenByTheFilterClass) {
  TFakeFramesScope frames;
  auto column = test::MakeIntegerColumn("Cluster", {1});
  TEnumColumnFilter enumeration(column.get());
  enumeration.SetFilterTypeText("Cluster");
  TDoubleColumnFilter doubles(column.get());
  doubles.SetFilterTypeText("u_x#");
  const TBox bounds;
  TCoordinatesFilter coordinates(bounds, true);
  TValueFilter value;
  struct TCase {
    const TBaseFilter* Filter;
    TFilterFrameKind Kind;
    std::string Caption;
  };
  // Column filters pass their type text on as the caption, with the "#" of "u_x#" kept. The
  // coordinates and plain value filters leave the page's own caption alone.
  const TCase cases[] = {{&enumeration, TFilterFrameKind::ffkEnum, "Cluster"},
                         {&doubles, TFilterFrameKind::ffkColumn, "u_x#"},
                         {&coordinates, TFilterFrameKind::ffkCoordinates, "Values"},
                         {&value, TFilterFrameKind::ffkValue, "Values"}};
  for (const TCase& c : cases) {
    const std::unique_ptr<TFilterBaseFrame> frame = CreateFrame(*c.Filter);
    // The cast holds because the scope above has installed a factory that makes this page type.
    EXPECT_EQ(static_cast<TFakeFilterFrame&>(*frame).Kind, c.Kind) << c.Filter->ClassName();
    EXPECT_EQ(frame->GetCaption(), c.Caption);
  }
  try {
    CreateFrame(TOddFilter());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown filter: TOddFilter");
  }
}

TEST(TableFiltersTest, WithoutAPageMakerNoPageIsMade) {
  const TFilterFrameFactory previous = SetFilterFrameFactory(nullptr);
  TValueFilter value;
  // EXPECT and not ASSERT, so that a failure still reaches the line that puts the previous factory
  // back.
  EXPECT_THROW(CreateFrame(value), Exception);
  SetFilterFrameFactory(previous);
}

TEST(TableFiltersTest, FramedFilterRunsItsCallbackAndMovesSettingsThroughItsPage) {
  TFakeFramesScope frames;
  auto table = test::MakeFixtureTable(8);
  TColumn* nodes = table->ColumnList()[1];
  int runs = 0;
  // The callback captures by reference, so table, nodes and runs must outlive the framed filter;
  // they are declared before it.
  TFramedFilter framed(std::make_unique<TIntegerColumnFilter>(nodes), [&](TBaseFilter& AFilter) {
    ++runs;
    table->ApplyValueFilter(static_cast<TValueFilter&>(AFilter), *nodes);
  });
  auto& filter = static_cast<TIntegerColumnFilter&>(framed.Filter());
  filter.SetTestValue(4);
  // Filter to page: the 4 must arrive in PageValue. Changing the page to 6 then affects the filter
  // only once ReadFrame is called.
  framed.FillFrame();
  auto& page = static_cast<TFakeFilterFrame&>(framed.FilterFrame());
  EXPECT_EQ(page.PageValue, 4);
  page.PageValue = 6;
  framed.ReadFrame();
  EXPECT_EQ(filter.TestValue(), 6);
  framed.ExecuteFilter();  // nodes below 6 go off
  EXPECT_EQ(runs, 1);
  // Rows count from 0 and nodes from 1, so nodes 1 to 5 go off and rows 5, 6 and 7 stay, which are
  // nodes 6 to 8.
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{5, 6, 7}));

  // A missing callback is allowed: executing must simply return.
  TFramedFilter silent(std::make_unique<TValueFilter>(), nullptr);
  silent.ExecuteFilter();
}

}  // namespace table_filters_test
}  // namespace qvx
