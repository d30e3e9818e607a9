// Columns, their adaptors and the number text of the formatter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "runtime/Exceptions.h"
#include "runtime/FormatSettings.h"
#include "tests/support/TableFixtures.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace table_column_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TableColumnTest, DoubleTextsFollowFormatFactorAndTheNotAvailableLimit) {
  TDefaultColumnFormatter formatter(nullptr);
  struct TCase {
    double Value;
    TDoubleFormat Format;
    int Digits;
    int Factor;
    std::string Expected;
  };
  const TCase cases[] = {
      {1e200, TDoubleFormat::dfDecimal, 3, 0, "N/A"},
      {-1e200, TDoubleFormat::dfDecimal, 3, 0, "N/A"},
      {kNaN, TDoubleFormat::dfDecimal, 3, 0, "N/A"},
      {-kInf, TDoubleFormat::dfScientific, 3, 0, "N/A"},
      {9.9e199, TDoubleFormat::dfScientific, 3, 0, test::LocalizedNumbers("9.900E+199")},
      {1.23456, TDoubleFormat::dfDecimal, 3, 0, test::LocalizedNumbers("1.235")},
      {12345, TDoubleFormat::dfDecimal, 2, 3, test::LocalizedNumbers("12.35")},
      {0.0042, TDoubleFormat::dfDecimal, 1, -3, test::LocalizedNumbers("4.2")},
      {12344, TDoubleFormat::dfScientific, 3, 0, test::LocalizedNumbers("1.234E+004")},
      {-0.5, TDoubleFormat::dfScientific, 1, 0, test::LocalizedNumbers("-5.0E-001")},
  };
  for (const TCase& c : cases) {
    formatter.SetDoubleFormat(c.Format);
    formatter.SetDoubleDigits(c.Digits);
    formatter.SetDoubleExpFactor(c.Factor);
    EXPECT_EQ(formatter.DoubleAsString(c.Value), c.Expected) << c.Value;
  }
}

TEST(TableColumnTest, ValidDoublesForExponentFactorsStartAt1e30) {
  TColumnDataAdaptorDouble adaptor(nullptr);
  EXPECT_FALSE(adaptor.IsValidDouble(0));
  EXPECT_FALSE(adaptor.IsValidDouble(5e-31));
  EXPECT_FALSE(adaptor.IsValidDouble(-5e-31));
  EXPECT_TRUE(adaptor.IsValidDouble(1e-30));
  EXPECT_TRUE(adaptor.IsValidDouble(-1e-30));
  EXPECT_FALSE(adaptor.IsValidDouble(kNaN));
  EXPECT_FALSE(adaptor.IsValidDouble(kInf));
}

// A column of rounding noise beside columns of its unit (a shear strain of 10^-18 beside strains of 10^-3) is shown
// at their power of ten, where it reads 0; alone in its unit, or of another unit, a column keeps its own.
TEST(TableColumnTest, RoundingNoiseTakesThePowerOfTenOfTheColumnsOfItsUnit) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeDoubleColumn("e_xx", "", {6e-3, -2e-3}));
  table->ColumnList().Add(test::MakeDoubleColumn("e_yy", "-", {1e-3, 5e-4}));
  table->ColumnList().Add(test::MakeDoubleColumn("g_xy", " ", {3.276e-18, -1e-18}));
  table->ColumnList().Add(test::MakeDoubleColumn("s_xx", "kN/m^2", {-600, -1200}));
  table->ColumnList().Add(test::MakeDoubleColumn("s_xy", "kN/m^2", {2e-13, kNaN}));
  table->ColumnList().Add(test::MakeDoubleColumn("u_x", "m", {2e-19, 0}));
  table->ColumnList().Add(test::MakeDoubleColumn("u_y", "m", {0, 0}));
  table->CreateColumnMap();
  table->CalculateExpFactors();
  std::vector<int> factors;
  for (int c = 0; c < 7; ++c) factors.push_back(table->ColumnList()[c]->ColumnFormatter()->GetDoubleExpFactor());
  EXPECT_EQ(factors, (std::vector<int>{-3, -3, -3, 0, 0, -21, 0}));
  EXPECT_EQ(table->ColumnList()[2]->ColumnFormatter()->DoubleAsString(3.276e-18), test::LocalizedNumbers("0.000"));
  EXPECT_EQ(table->ColumnList()[2]->GetHeaderAsText(nullptr), "g_xy [10^-3]");
}

TEST(TableColumnTest, AdaptorsCompareAndConvertTheirItems) {
  EXPECT_EQ(TColumnDataAdaptorDouble::CompareDoubles(kNaN, kInf), 0);
  EXPECT_EQ(TColumnDataAdaptorDouble::CompareDoubles(kNaN, -1e300), -1);
  EXPECT_EQ(TColumnDataAdaptorDouble::CompareDoubles(-1e300, -kInf), 1);
  EXPECT_EQ(TColumnDataAdaptorDouble::CompareDoubles(0.0, -0.0), 0);
  EXPECT_EQ(TColumnDataAdaptorDouble::CompareDoubles(1, 2), -1);

  TColumnDataAdaptorInteger integers(nullptr);
  const std::int32_t low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
  // The difference of these overflows 32 bits; the order must not.
  EXPECT_LT(integers.Compare(&low, &high), 0);
  EXPECT_GT(integers.Compare(&high, &low), 0);
  EXPECT_EQ(integers.AsString(&low), "-2147483648");
  EXPECT_EQ(integers.AsString(nullptr), "");

  TColumnDataAdaptorDouble doubles(nullptr);
  const double half = 2.5, oneAndHalf = 3.5, huge = 3e9;
  EXPECT_EQ(doubles.AsInteger(&half), 2);
  EXPECT_EQ(doubles.AsInteger(&oneAndHalf), 4);
  EXPECT_THROW(doubles.AsInteger(&huge), ERangeError);
  EXPECT_THROW(doubles.AsInteger(&kNaN), ERangeError);
  EXPECT_EQ(doubles.AsString(nullptr), "");
}

TEST(TableColumnTest, StringsFoldOnlyAsciiLettersAndOrderByUtf16Units) {
  TColumnDataAdaptorString adaptor(nullptr);
  const auto cmp = [&](const char* A, const char* B) {
    const TStringObject a(A), b(B);
    const int c = adaptor.Compare(&a, &b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  EXPECT_EQ(cmp("abc", "ABD"), -1);
  EXPECT_EQ(cmp("Zeta", "zeta"), 0);
  EXPECT_EQ(cmp("Ä", "ä"), -1);  // U+00C4 before U+00E4: not folded
  EXPECT_EQ(cmp("ab", "abc"), -1);
  EXPECT_EQ(cmp("", ""), 0);
  // U+1F600 is D83D DE00 in UTF-16 and so comes before U+FFFD, unlike in code-point order.
  EXPECT_EQ(cmp("\xF0\x9F\x98\x80", "\xEF\xBF\xBD"), -1);
  EXPECT_EQ(cmp("x\xF0\x9F\x98\x80", "x\xEE\x80\x80"), -1);  // U+E000 sorts after the surrogates

  TStringObject text(
      "\xF0\x9F\x98\x80"
      "a\xC3\xA4");
  EXPECT_EQ(text.StrLength(), 4);
  EXPECT_EQ(text.CompareValue(),
            "\xF0\x9F\x98\x80"
            "A\xC3\xA4");
  text.SetValue("");
  EXPECT_EQ(text.StrLength(), 0);
  EXPECT_EQ(text.CompareValue(), "");
}

TEST(TableColumnTest, QuickExtremesVisitEveryRowUpTo5000AndAStrideBeyond) {
  for (int count : {5000, 5001, 10000}) {
    std::vector<double> values(static_cast<std::size_t>(count), 1.0);
    auto column = test::MakeDoubleColumn("v", "", values);
    const int step = count >= 5001 ? count / 1000 : 1;
    // A maximum on a visited index is found, one between the visited ones is not.
    column->Values[static_cast<std::size_t>(step * 999)] = 5;
    column->Values[static_cast<std::size_t>(count - 1)] = 9;
    column->Values[1] = -5;
    EXPECT_EQ(column->IndexOfMaximumQuick(), count == 5000 ? 4999 : step * 999) << count;
    EXPECT_EQ(column->IndexOfMinimumQuick(), count == 5000 ? 1 : 0) << count;
  }
  auto empty = test::MakeDoubleColumn("v", "", {});
  EXPECT_EQ(empty->IndexOfMaximumQuick(), -1);
  EXPECT_EQ(empty->GetIndexOfMinimum(nullptr), -1);
}

TEST(TableColumnTest, ExtremesOverARowMapAreCachedUntilInitialize) {
  // A new column computes its first extremes.
  auto fresh = test::MakeDoubleColumn("v", "", {1, 9, 3});
  EXPECT_EQ(fresh->GetIndexOfMaximum(nullptr), 1);
  EXPECT_EQ(fresh->GetIndexOfMinimum(nullptr), 0);

  auto column = test::MakeDoubleColumn("v", "", {5, 1, 9, 9, 1, kNaN});
  TTableRowMap map;
  for (int r : {0, 2, 3, 4}) map.Add(r);
  column->Initialize();
  EXPECT_EQ(column->GetIndexOfMinimum(&map), 4);
  EXPECT_EQ(column->GetIndexOfMaximum(&map), 2);  // ties keep the earlier row
  column->Values[0] = 100;
  EXPECT_EQ(column->GetIndexOfMaximum(&map), 2);
  column->Initialize();
  EXPECT_EQ(column->GetIndexOfMaximum(&map), 0);
  // Without a row map every row counts, of the values held: a missing value (NaN, "N/A") is no minimum.
  column->Initialize();
  EXPECT_EQ(column->GetIndexOfMinimum(nullptr), 1);
  EXPECT_EQ(column->GetIndexOfMaximum(nullptr), 0);
  // Rows that hold no value have no extremes.
  auto missing = test::MakeDoubleColumn("v", "", {kNaN, kNaN});
  EXPECT_EQ(missing->GetIndexOfMinimum(nullptr), -1);
  EXPECT_EQ(missing->GetIndexOfMaximum(nullptr), -1);
  // A row map that holds no rows gives data row 0.
  TTableRowMap none;
  column->Initialize();
  EXPECT_EQ(column->GetIndexOfMinimum(&none), 0);
  EXPECT_EQ(column->GetIndexOfMaximum(&none), 0);
}

TEST(TableColumnTest, HeaderTextCarriesFactorAndUnit) {
  auto column = test::MakeDoubleColumn("U_x#", "m", {});
  column->ColumnFormatter()->SetDoubleExpFactor(3);
  const auto identity = [](std::string_view AText) { return std::string(AText); };
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x# [10^3# m]");
  EXPECT_EQ(column->GetHeaderAsText(nullptr), "U_x [10^3 m]");
  column->SetDataUnit("  kN/m ");
  column->ColumnFormatter()->SetDoubleExpFactor(-6);
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x# [10^-6# kN/m]");
  // A blank unit is none; a power of ten stands alone before none or a dimensionless "-", as the grid draws it.
  column->SetDataUnit(" ");
  column->ColumnFormatter()->SetDoubleExpFactor(0);
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x#");
  column->SetDataUnit("");
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x#");
  column->ColumnFormatter()->SetDoubleExpFactor(-3);
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x# [10^-3#]");
  EXPECT_EQ(column->GetHeaderAsText(nullptr), "U_x [10^-3]");
  column->SetDataUnit("-");
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x# [10^-3#]");
  column->ColumnFormatter()->SetDoubleExpFactor(0);
  EXPECT_EQ(column->GetHeaderAsText(identity), "U_x# [-]");
}

TEST(TableColumnTest, SearchFindsTheNearestValueWithinTheToleranceAndWraps) {
  auto column = test::MakeDoubleColumn("v", "", {0, 1499.999999, 1500.1, 1500.0, kNaN});
  column->ColumnFormatter()->SetDoubleExpFactor(3);
  // 1.5 as displayed is 1500; 1499.999999 is within 0.01 and returns at once.
  EXPECT_EQ(column->SearchFor(0, test::LocalizedNumbers("1.5"), nullptr), 1);
  // From the last position the walk starts again at 0.
  EXPECT_EQ(column->SearchFor(4, test::LocalizedNumbers("1.5"), nullptr), 1);
  // From 1 the walk reaches 1500.1 (not within the tolerance), then 1500.0.
  EXPECT_EQ(column->SearchFor(1, test::LocalizedNumbers("1.5"), nullptr), 3);
  // Nothing within the tolerance: the nearest; a text that is no number seeks 0.
  column->ColumnFormatter()->SetDoubleExpFactor(0);
  EXPECT_EQ(column->SearchFor(0, "1400", nullptr), 1);
  EXPECT_EQ(column->SearchFor(2, "abc", nullptr), 0);
  // Through a row map the result is a row-map position.
  TTableRowMap map;
  for (int r : {4, 2, 0}) map.Add(r);
  EXPECT_EQ(column->SearchFor(0, "1500", &map), 1);

  auto nodes = test::MakeIntegerColumn("n", {3, 17, 8, 17});
  EXPECT_EQ(nodes->SearchFor(1, "17", nullptr), 3);
  EXPECT_EQ(nodes->SearchFor(3, "9", nullptr), 2);
  EXPECT_EQ(nodes->SearchFor(0, "x", nullptr), 2);  // 0 sought; the start row itself is not visited

  auto names = test::MakeStringColumn("s", {"Alpha", "beta", "GAMMA", "alphabet"});
  EXPECT_EQ(names->SearchFor(0, "ALPHA", nullptr), 3);
  EXPECT_EQ(names->SearchFor(3, "amm", nullptr), 2);
  EXPECT_EQ(names->SearchFor(1, "delta", nullptr), 1);

  auto empty = test::MakeDoubleColumn("v", "", {});
  EXPECT_EQ(empty->SearchFor(0, "1", nullptr), -1);
}

// A formatter that tells when it goes.
class TWatchedFormatter : public TDefaultColumnFormatter {
public:
  TWatchedFormatter(TObject* AOwner, bool& AFreed) : TDefaultColumnFormatter(AOwner), FFreed(AFreed) {}
  ~TWatchedFormatter() override { FFreed = true; }

private:
  bool& FFreed;
};

TEST(TableColumnTest, ColumnFreesOnlyTheObjectsItOwns) {
  auto column = test::MakeDoubleColumn("v", "", {1.5});
  bool ownedFreed = false, foreignFreed = false;
  column->SetColumnFormatter(new TWatchedFormatter(column.get(), ownedFreed));
  TWatchedFormatter foreign(nullptr, foreignFreed);
  column->SetColumnFormatter(&foreign);
  EXPECT_TRUE(ownedFreed);
  EXPECT_EQ(column->ColumnFormatter(), &foreign);
  // The adaptor writes with the formatter the column has now.
  foreign.SetDoubleDigits(1);
  EXPECT_EQ(column->GetAsString(0), test::LocalizedNumbers("1.5"));
  column.reset();
  EXPECT_FALSE(foreignFreed);
}

TEST(TableColumnTest, MergedBordersTakeTheStrongerSide) {
  using S = TCellBorderStyle;
  const TCellBorders merged = MergeCellBorders(MakeCellBorders(S::cbsNone, S::cbsFull, S::cbsLight, S::cbsNone),
                                               MakeCellBorders(S::cbsLight, S::cbsLight, S::cbsNone, S::cbsNone));
  EXPECT_EQ(merged, MakeCellBorders(S::cbsLight, S::cbsFull, S::cbsLight, S::cbsNone));
}

}  // namespace table_column_test
}  // namespace qvx
