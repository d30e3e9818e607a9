// The table manager: maps, visibility, sorting, exponent factors, cell context
// and the aligned text export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "features/tables/base/TableManager.h"
#include "runtime/Exceptions.h"
#include "runtime/FormatSettings.h"
#include "tests/support/TableFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {
namespace table_manager_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a table of one unitless double column. CreateColumnMap has to follow Add: it also gives
// the table its first row map, which is why the tests can read RowCount without calling
// CreateRowMap themselves.
std::unique_ptr<TTableManager> TableOf(std::vector<double> AValues) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeDoubleColumn("v", "", std::move(AValues)));
  table->CreateColumnMap();
  return table;
}

// Three outcomes of AddSortColumn are told apart: a new column is appended ascending, the column
// that is already the last key flips its direction, and an earlier key moves to the end and starts
// ascending again.
TEST(TableManagerTest, SortKeysFollowTheClickRule) {
  auto table = test::MakeFixtureTable(6);
  TColumn* first = table->ColumnList()[1];
  TColumn* second = table->ColumnList()[2];
  table->AddSortColumn(first);
  ASSERT_EQ(table->ColumnSortRecList()->Count(), 1);
  EXPECT_TRUE((*table->ColumnSortRecList())[0]->Ascending());
  // The column is the last key already, so no second record appears; only its direction turns.
  table->AddSortColumn(first);
  ASSERT_EQ(table->ColumnSortRecList()->Count(), 1);
  EXPECT_FALSE((*table->ColumnSortRecList())[0]->Ascending());
  table->AddSortColumn(second);
  ASSERT_EQ(table->ColumnSortRecList()->Count(), 2);
  EXPECT_EQ((*table->ColumnSortRecList())[1]->Column(), second);
  EXPECT_TRUE((*table->ColumnSortRecList())[1]->Ascending());
  // The first column again: the keys trade places and it becomes ascending.
  table->AddSortColumn(first);
  EXPECT_EQ((*table->ColumnSortRecList())[0]->Column(), second);
  EXPECT_EQ((*table->ColumnSortRecList())[1]->Column(), first);
  EXPECT_TRUE((*table->ColumnSortRecList())[1]->Ascending());

  // The list keeps each column once without help from the table. Adding first, second, first drops
  // the old record of first, which leaves second at 0 and first at 1. The new record's direction
  // counts, hence descending here.
  TColumnSortRecList keys;
  keys.Add(std::make_unique<TColumnSortRec>(first, true));
  keys.Add(std::make_unique<TColumnSortRec>(second, true));
  keys.Add(std::make_unique<TColumnSortRec>(first, false));
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys[1]->Column(), first);
  EXPECT_FALSE(keys[1]->Ascending());
  EXPECT_EQ(keys.IndexOfColumn(second), 0);
  EXPECT_EQ(keys.IndexOfColumn(nullptr), -1);
}

// Non-finite values have no place among the numbers, so the sort groups them: before the finite
// values when ascending, after them when descending. Result rows at the end of the table take no
// part in the sorting.
TEST(TableManagerTest, SortingPutsInvalidValuesFirstAndKeepsResultRows) {
  auto table = TableOf({3, kNaN, -1, kInf, 2, -kInf, 0, 7, 5, 4});
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  const std::vector<int> rows = test::DisplayedRows(*table);
  std::vector<double> sorted;
  for (int r : rows) sorted.push_back(table->ColumnList()[0]->GetAsDouble(r));
  // Only the group is checked, because the order of NaN and the two infinities among themselves is
  // no part of the rule.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isfinite(sorted[static_cast<std::size_t>(i)])) << i;
  EXPECT_EQ(std::vector<double>(sorted.begin() + 3, sorted.end()), (std::vector<double>{-1, 0, 2, 3, 4, 5, 7}));

  table->AddSortColumn(table->ColumnList()[0]);  // descending
  // The last two data rows, 8 and 9 with the values 5 and 4, become result rows and must stay at
  // the bottom. Of the others, rows 7, 0, 4, 6 and 2 hold 7, 3, 2, 0 and -1, followed by the
  // invalid rows 1, 3 and 5.
  table->SetResultRows(2);
  table->CreateRowMap();
  table->Resort();
  const std::vector<int> withResults = test::DisplayedRows(*table);
  EXPECT_EQ(withResults[8], 8);
  EXPECT_EQ(withResults[9], 9);
  EXPECT_EQ(std::vector<int>(withResults.begin(), withResults.begin() + 5), (std::vector<int>{7, 0, 4, 6, 2}));
  std::vector<int> invalid(withResults.begin() + 5, withResults.begin() + 8);
  // Sorted before comparing, since the three invalid rows may come in any order.
  std::sort(invalid.begin(), invalid.end());
  EXPECT_EQ(invalid, (std::vector<int>{1, 3, 5}));
}

TEST(TableManagerTest, EqualKeysArePermutedByTheTieRule) {
  // The tie result is b - a, so equal rows do not keep their data order.
  auto table = TableOf(std::vector<double>(10, 1.0));
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  // This order is neither ascending nor descending. It pins the exact sequence that the sort makes
  // of ten equal keys, so replacing the sorting algorithm can break this check even when the keys
  // still end up in order.
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{6, 5, 7, 9, 8, 1, 0, 2, 4, 3}));
  // Rows 2 and 5 hold the same value, so the tie rule alone answers: 5 - 2 = 3.
  EXPECT_EQ(table->CompareRows(2, 5), 3);
}

// A stress case for the sort: the result must be in order and must still hold each data row
// exactly once.
TEST(TableManagerTest, LargeTablesOfManyEqualAndMirroredKeysSortCompletely) {
  const int n = 200000;
  std::vector<double> values(n);
  // The first half repeats 0 to 999 a hundred times; the second half falls from 100000 at row
  // 100000 to 1 at the last row. The data thus mixes long runs of equal keys with a fully reversed
  // stretch.
  for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = i < n / 2 ? i % 1000 : n - i;
  auto table = TableOf(values);
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  std::vector<int> rows = test::DisplayedRows(*table);
  for (std::size_t i = 1; i < rows.size(); ++i)
    ASSERT_LE(values[static_cast<std::size_t>(rows[i - 1])], values[static_cast<std::size_t>(rows[i])]) << i;
  // Ordered values alone would not reveal a row that was lost or doubled. Sorting the row numbers
  // and comparing them with 0 to n - 1 does. ASSERT stops at the first mismatch instead of
  // reporting thousands.
  std::sort(rows.begin(), rows.end());
  for (int i = 0; i < n; ++i) ASSERT_EQ(rows[static_cast<std::size_t>(i)], i);
}

TEST(TableManagerTest, SeveralKeysAndAlwaysSortedColumnsOrderTheRows) {
  auto table = test::MakeFixtureTable(30);
  // Element descending (primary), then the string column ascending.
  table->AddSortColumn(table->ColumnList()[3]);
  // Added twice on purpose: the first call appends the column ascending, the second flips it to
  // descending. Although column 3 was added earlier, the checks below expect column 0 to lead.
  table->AddSortColumn(table->ColumnList()[0]);
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  const std::vector<int> rows = test::DisplayedRows(*table);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const int a = rows[i - 1], b = rows[i];
    const TColumn& element = *table->ColumnList()[0];
    const TColumn& name = *table->ColumnList()[3];
    // Compare takes data rows and ignores the key's direction, so a descending column shows as a
    // result of 0 or more for neighbouring rows. The name is compared only where the elements are
    // equal.
    ASSERT_GE(element.Compare(a, b), 0) << i;
    if (element.Compare(a, b) == 0) {
      EXPECT_LE(name.Compare(a, b), 0) << i;
    }
  }
}

// Reset drops the columns but not the visibility flags, so a table filled again keeps its hidden
// rows. The flags keep their old length of 4 whatever number of rows comes next.
TEST(TableManagerTest, ResetKeepsTheFlagsOfTheRowsTheyCover) {
  auto table = TableOf({1, 2, 3, 4});
  table->SetRowVisible(1, false);
  table->CreateRowMap();
  EXPECT_EQ(table->RowCount(), 3);
  table->Reset();
  table->ColumnList().Add(test::MakeDoubleColumn("v", "", {1, 2, 3, 4, 5, 6}));
  table->CreateColumnMap();
  // Row 1 stays hidden; rows 4 and 5, beyond the flags, are visible.
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_TRUE(table->GetRowVisible(5));
  // Reading and writing differ beyond the flags: row 5 reads as visible because it has no flag,
  // but for the same reason it cannot be set, although the data row exists.
  EXPECT_THROW(table->SetRowVisible(5, false), ERangeError);
  // Fewer rows than flags: the row count is that of the rows that exist.
  table->Reset();
  table->ColumnList().Add(test::MakeDoubleColumn("v", "", {1, 2}));
  table->CreateColumnMap();
  // Two rows exist now, and the kept flag still hides row 1, so only row 0 counts.
  EXPECT_EQ(table->RowCount(), 1);
}

TEST(TableManagerTest, RowFlagsAreMadeOnFirstUseAndHiddenRowsLeaveTheMap) {
  auto table = TableOf({1, 2, 3});
  // Before any flag exists, the map is the identity and VisibleRows stays empty. The first
  // SetRowVisible creates one flag per data row, and the new flags take effect in the map only
  // when CreateRowMap runs.
  EXPECT_EQ(table->GetRowIndex(2), 2);
  EXPECT_TRUE(table->VisibleRows().empty());
  table->SetRowVisible(0, false);
  EXPECT_EQ(table->VisibleRows().size(), 3u);
  EXPECT_EQ(table->RowCount(), 3);  // not rebuilt yet
  EXPECT_THROW(table->SetRowVisible(3, true), ERangeError);
  EXPECT_THROW(table->SetRowVisible(-1, true), ERangeError);
  table->CreateRowMap();
  // GetRowIndex goes from data row to displayed row: a hidden row gives -1, and data row 2 moves
  // up to position 1 because row 0 is gone.
  EXPECT_EQ(table->GetRowIndex(0), -1);
  EXPECT_EQ(table->GetRowIndex(2), 1);
  // Every row hidden: an empty row map, extremes at data row 0.
  table->SetRowVisible(1, false);
  table->SetRowVisible(2, false);
  table->CreateRowMap();
  EXPECT_EQ(table->RowCount(), 0);
  EXPECT_EQ(table->ColumnList()[0]->GetIndexOfMaximum(table->GetRowMapLink()), 0);
  // Sorting an empty row map must leave it empty rather than bring rows back.
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  EXPECT_EQ(table->RowCount(), 0);
}

// CreateColumnMap rebuilds only when the map's size differs from the number of columns. That keeps
// an order the user has arranged, but it also means that a change of row visibility alone is not
// picked up here.
TEST(TableManagerTest, ColumnMapOfTheRightSizeSurvives) {
  auto table = test::MakeFixtureTable(5);
  table->ColumnMap()->Exchange(1, 2);
  table->SetRowVisible(0, false);
  table->CreateColumnMap();
  EXPECT_EQ(table->GetMappedColumnIndex(1), 2);
  EXPECT_EQ(table->RowCount(), 5);  // the row map was not rebuilt
  EXPECT_EQ(table->GetMappedColumn(4), nullptr);
  EXPECT_EQ(table->GetMappedColumn(-1), nullptr);
  // A fifth column makes the sizes differ: the column map returns to the identity and the row map
  // is rebuilt, now without the hidden row 0. The new column holds no values, yet the table still
  // counts 4 rows.
  table->ColumnList().Add(test::MakeDoubleColumn("w", "", {}));
  table->CreateColumnMap();
  EXPECT_EQ(table->GetMappedColumnIndex(1), 1);
  EXPECT_EQ(table->RowCount(), 4);
}

TEST(TableManagerTest, ColumnsRightOfFixedOnesAreCountedFromTheLeftColumn) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeIntegerColumn("fixed", {1}, true));
  for (int i = 0; i < 4; ++i) table->ColumnList().Add(test::MakeIntegerColumn("c", {1}));
  table->CreateColumnMap();
  struct TCase {
    int Left, Increment, Expected;
  };
  // The left column counts the fixed column, as the grid's does (1 when not scrolled).
  const TCase cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2},  {1, 1, 1},   {2, 1, 2},
                         {2, 2, 3}, {3, 1, 3}, {3, 2, -1}, {-1, 0, -1}, {0, 5, -1}};
  // With Left 2, column 2 is the first one right of the fixed column, so increment 1 gives 2 and
  // increment 2 gives 3. Left 0 and Left 1 both mean not scrolled. For {3, 2} and {0, 5} the sum
  // reaches 5, the number of columns, and the answer is -1.
  for (const TCase& c : cases)
    EXPECT_EQ(table->GetMappedColumnWithFixitiesIndex(c.Left, c.Increment), c.Expected) << c.Left << " " << c.Increment;
  EXPECT_EQ(table->GetMappedColumnWithFixities(2, 1), table->ColumnList()[2]);
}

TEST(TableManagerTest, ExponentFactorsComeFromTheLargestValue) {
  struct TCase {
    double Value;
    int Factor;
  };
  // Factors are multiples of three. The step up comes late, so 9970 is still shown in full while
  // 9980 takes 3; below 1 the factor turns negative, as for 0.5, which becomes 500 with -3.
  const TCase cases[] = {{1, 0},      {999, 0},    {9970, 0},     {9980, 3},  {12345, 3}, {1e6, 3},
                         {9.99e6, 6}, {1e7, 6},    {0.998, 0},    {0.999, 0}, {0.9, -3},  {0.5, -3},
                         {0.01, -3},  {0.001, -3}, {0.00099, -6}, {1e-6, -6}, {-12345, 3}};
  for (const TCase& c : cases) {
    EXPECT_EQ(EngineeringExponent(std::fabs(c.Value)), c.Factor) << c.Value;
    // The magnitude decides, not the signed maximum. For -12345 the column's maximum is -1234.5,
    // which alone would give 0; the factor 3 comes from the minimum.
    auto table = TableOf({c.Value / 10, c.Value});
    table->CalculateExpFactors();
    EXPECT_EQ(table->ColumnList()[0]->ColumnFormatter()->GetDoubleExpFactor(), c.Factor) << c.Value;
  }
  // NaN sorts first, so it is the sampled minimum and the largest value decides.
  auto withNaN = TableOf({kNaN, 12345, 1});
  withNaN->CalculateExpFactors();
  EXPECT_EQ(withNaN->ColumnList()[0]->ColumnFormatter()->GetDoubleExpFactor(), 3);
  for (const std::vector<double>& values : {std::vector<double>{0, 0}, std::vector<double>{kNaN}, {1e-31, -1e-31}}) {
    auto table = TableOf(values);
    // Preset to 3 so that the check shows the factor being put back to 0 for columns with no
    // usable magnitude: zeros, NaN alone, or values as tiny as 1e-31.
    table->ColumnList()[0]->ColumnFormatter()->SetDoubleExpFactor(3);
    table->CalculateExpFactors();
    EXPECT_EQ(table->ColumnList()[0]->ColumnFormatter()->GetDoubleExpFactor(), 0);
  }
}

TEST(TableManagerTest, CellContextFindsTheGroupOfTheRowWithin50Rows) {
  auto table = test::MakeFixtureTable(9);
  const TColumnFormatter& element = *table->ColumnList()[0]->ColumnFormatter();
  // Row 4 lies in the group of rows 3 to 5, so the group has 3 rows and row 4 is at index 1 in it.
  table->SetColumnFormatterValue(0, 4);
  EXPECT_EQ(element.LocalRows, 3);
  EXPECT_EQ(element.LocalRowIndex, 1);
  EXPECT_EQ(element.Row(), 4);
  EXPECT_EQ(element.Value, table->ColumnList()[0]->GetItems(4));
  // A row beyond the rows takes the context of the last one and no item.
  table->SetColumnFormatterValue(0, 12);
  EXPECT_EQ(element.LocalRows, 3);
  EXPECT_EQ(element.LocalRowIndex, 6);
  EXPECT_EQ(element.Value, nullptr);

  auto same = TableOf(std::vector<double>(200, 1.0));
  // The assignment destroys the fixture table through which `element` was reached, so that
  // reference must not be read from here on; a new one is taken below.
  table = std::move(same);
  const TColumnFormatter& formatter = *table->ColumnList()[0]->ColumnFormatter();
  // The search stops 50 rows away on either side. Row 100 sees rows 50 to 150, which makes 101
  // with index 50; row 10 is cut off by the table's start and sees rows 0 to 60, which makes 61.
  table->SetColumnFormatterValue(0, 100);
  EXPECT_EQ(formatter.LocalRows, 101);
  EXPECT_EQ(formatter.LocalRowIndex, 50);
  table->SetColumnFormatterValue(0, 10);
  EXPECT_EQ(formatter.LocalRows, 61);
  EXPECT_EQ(formatter.LocalRowIndex, 10);

  // Groups as the adaptor sees them, through the row map.
  test::TGroupIntegerAdaptor::GroupSize = 10;
  auto grouped = std::make_unique<TTableManager>(nullptr);
  // With a group size of 10, the values 12 and 15 belong together and the 9 between them does not.
  // Hiding data row 3 makes them neighbours at displayed rows 2 and 3, so the group counts 2.
  grouped->ColumnList().Add(test::MakeIntegerColumn<test::TGroupIntegerAdaptor>("g", {1, 5, 12, 9, 15, 30}));
  grouped->CreateColumnMap();
  grouped->SetRowVisible(3, false);
  grouped->CreateRowMap();
  grouped->SetColumnFormatterValue(0, 2);  // data rows 2 and 4 are one group now
  EXPECT_EQ(grouped->ColumnList()[0]->ColumnFormatter()->LocalRows, 2);
  EXPECT_EQ(grouped->ColumnList()[0]->ColumnFormatter()->LocalRowIndex, 0);
}

TEST(TableManagerTest, ListenersHearInTheOrderTheyCame) {
  auto table = TableOf({2, 1});
  std::vector<std::string> heard;
  TTableEvents first, second;
  first.OnTableDataChanged = [&](TTableManager* ASender) {
    EXPECT_EQ(ASender, table.get());
    heard.push_back("data 1");
  };
  second.OnTableDataChanged = [&](TTableManager*) { heard.push_back("data 2"); };
  second.OnFormattingChanged = [&](TTableManager*) { heard.push_back("format 2"); };
  table->AddEvents(&first);
  table->AddEvents(&second);
  table->AddSortColumn(table->ColumnList()[0]);
  table->Resort();
  // `first` has no handler for this event and is passed over, so only "format 2" is heard.
  table->NotifyFormattingChanged();
  table->RemoveEvents(&first);
  table->NotifyTableDataChanged();
  EXPECT_EQ(heard, (std::vector<std::string>{"data 1", "data 2", "format 2", "data 2"}));
}

TEST(TableManagerTest, TextExportAlignsColumnsAndSkipsHiddenOnes) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeIntegerColumn("Node", {1, 22}, true));
  table->ColumnList().Add(test::MakeDoubleColumn("U_x#", "m", {15001.25, -2}));
  table->ColumnList().Add(test::MakeStringColumn("Name", {"a", "bb"}));
  table->CreateColumnMap();
  table->CalculateExpFactors();
  // The arguments are first and last column, then first and last row, both ends included. The
  // result is one header line plus one line per row, with cells right-aligned and separated by
  // tabs.
  const std::vector<std::string> shown = table->GetContentAsFormattedText(0, 2, 0, 1, nullptr);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Node\tU_x [10^3 m]\tName");
  // The largest value, 15001.25, gives the factor 3, so the cell shows 15.001 and the header
  // carries 10^3. Six spaces fill the cell to the 12 characters of "U_x [10^3 m]". The "#" of the
  // column name is not printed.
  EXPECT_EQ(shown[1], "   1\t" + test::LocalizedNumbers("      15.001") + "\t   a");
  EXPECT_EQ(shown[2], "  22\t" + test::LocalizedNumbers("      -0.002") + "\t  bb");

  // Full precision: scientific with 15 digits, no factor; the formatter is put back.
  const std::vector<std::string> full = table->GetContentAsText(1, 1, 0, 1, nullptr);
  ASSERT_EQ(full.size(), 3u);
  // The widest cell, "-2.00000000000000E+000", has 22 characters; the header "U_x [m]" has 7,
  // hence 15 spaces.
  EXPECT_EQ(full[0], "Node\t" + std::string(15, ' ') + "U_x [m]");  // the fixed column always goes in
  EXPECT_EQ(full[1], "   1\t " + test::LocalizedNumbers("1.50012500000000E+004"));
  EXPECT_EQ(full[2], "  22\t" + test::LocalizedNumbers("-2.00000000000000E+000"));
  EXPECT_EQ(table->ColumnList()[1]->ColumnFormatter()->GetDoubleFormat(), TDoubleFormat::dfDecimal);
  EXPECT_EQ(table->ColumnList()[1]->ColumnFormatter()->GetDoubleDigits(), 3);
  EXPECT_EQ(table->ColumnList()[1]->ColumnFormatter()->GetDoubleExpFactor(), 3);

  // A last column of width 0: the line ends with the tab after the previous column.
  table->ColumnList()[2]->SetWidth(0);
  const std::vector<std::string> narrow = table->GetContentAsFormattedText(0, 2, 0, 1, nullptr);
  EXPECT_EQ(narrow[0], "Node\tU_x [10^3 m]\t");
  // RowEnd below RowStart: the header line alone.
  EXPECT_EQ(table->GetContentAsFormattedText(0, 2, 1, 0, nullptr).size(), 1u);
  // Clamped ranges: rows beyond the table are not asked for.
  EXPECT_EQ(table->GetContentAsFormattedText(-5, 9, -3, 99, nullptr).size(), 3u);
}

// The name is two letters of two UTF-8 bytes each. The width must be 2, giving one space before
// "N" and "x"; counting bytes would give 4 and three spaces.
TEST(TableManagerTest, TextExportWidthsCountUtf16Units) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeStringColumn("N", {"\xC3\xA4\xC3\xA4", "x"}));
  table->CreateColumnMap();
  const std::vector<std::string> lines = table->GetContentAsFormattedText(0, 0, 0, 1, nullptr);
  EXPECT_EQ(lines[0], " N");
  EXPECT_EQ(lines[2], " x");
}

TEST(TableManagerTest, ValueFilterRunsHideRowsAndRebuildTheRowMap) {
  auto table = TableOf({-2, 5, kNaN, 1, -7});
  TColumn& column = *table->ColumnList()[0];
  TValueFilter filter;  // less than 0, disable: hides the negative rows
  // NaN is not less than 0, so row 2 stays visible while -2 and -7 are hidden.
  table->ApplyValueFilter(filter, column);
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{1, 2, 3}));
  // Enable those above -5 among the hidden ones.
  filter.SetEnableDisable(TFilterEnableDisable::fedEnable);
  filter.SetCompareType(TFilterCompareType::fctLarger);
  filter.SetTestValue(-5);
  // Enabling only adds rows: -2 returns, -7 stays hidden, and the rows already visible are kept
  // without having to pass the test.
  table->ApplyValueFilter(filter, column);
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{0, 1, 2, 3}));
  // A new selection that enables starts from every row hidden.
  filter.SetStartPos(TFilterStartPos::fspNewSelection);
  filter.SetCompareType(TFilterCompareType::fctUnEqual);
  filter.SetTestValue(5);
  // NaN counts as unequal to 5, so row 2 is shown; only row 1, which holds the 5, is left out.
  table->ApplyValueFilter(filter, column);
  EXPECT_EQ(test::DisplayedRows(*table), (std::vector<int>{0, 2, 3, 4}));
}

}  // namespace table_manager_test
}  // namespace qvx
