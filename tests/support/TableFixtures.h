// Tables for the tests of the table engine and of the tables built on it:
// columns over vectors of doubles, integers and strings, and a table manager of
// any size whose columns hold the values that tables must cope with.
//
// MakeFixtureTable(rows) has, in this order:
//   0 "Element"  fixed integer column, 1, 1, 1, 2, 2, 2, ... (groups of three rows)
//   1 "Node"     integer column, 1 .. rows
//   2 "u_x#"     double column, unit "m": FixtureDouble(row) (NaN, INF, -INF, 1e200 among finite values)
//   3 "Name"     string column: FixtureName(row) (abc, ABD, Zeta, zeta, ä, Ä, a formula, a quoted text)
//
//   auto table = test::MakeFixtureTable(12);
//   table->AddSortColumn(table->ColumnList()[2]);
//   table->Resort();
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"

namespace qvx::test {

// A column over its own vector of items (double, std::int32_t or TStringObject).
template <class T>
class TVectorColumn : public TColumn {
public:
  using TColumn::TColumn;
  std::string ClassName() const override { return "TVectorColumn"; }
  int GetCount() const override { return static_cast<int>(Values.size()); }
  const void* GetItems(int AIndex) const override { return &Values.at(static_cast<std::size_t>(AIndex)); }
  std::vector<T> Values;
};

using TDoubleVectorColumn = TVectorColumn<double>;
using TIntegerVectorColumn = TVectorColumn<std::int32_t>;
using TStringVectorColumn = TVectorColumn<TStringObject>;

// An integer adaptor whose groups are runs of equal values divided by the group
// size (element numbers of rows that belong to one element, say).
class TGroupIntegerAdaptor : public TColumnDataAdaptorInteger {
public:
  using TColumnDataAdaptorInteger::TColumnDataAdaptorInteger;
  std::string ClassName() const override { return "TGroupIntegerAdaptor"; }
  static inline int GroupSize = 10;
  bool SameGroup(const void* A, const void* B) const override {
    if (!A || !B) return A == B;
    return AsInteger(A) / GroupSize == AsInteger(B) / GroupSize;
  }
};

inline std::unique_ptr<TDoubleVectorColumn> MakeDoubleColumn(const std::string& AHeader, const std::string& AUnit,
                                                             std::vector<double> AValues, bool AFixed = false) {
  std::unique_ptr<TDoubleVectorColumn> column =
      AFixed ? std::make_unique<TDoubleVectorColumn>(
                   ColumnClasses<TFixedColumnFormatter, TFixedColumnUserInterface, TColumnDataAdaptorDouble>())
             : std::make_unique<TDoubleVectorColumn>(
                   ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>());
  column->SetHeader(AHeader);
  column->SetDataUnit(AUnit);
  column->Values = std::move(AValues);
  return column;
}

template <class TAdaptor = TColumnDataAdaptorInteger>
std::unique_ptr<TIntegerVectorColumn> MakeIntegerColumn(const std::string& AHeader, std::vector<std::int32_t> AValues,
                                                        bool AFixed = false) {
  std::unique_ptr<TIntegerVectorColumn> column =
      AFixed ? std::make_unique<TIntegerVectorColumn>(
                   ColumnClasses<TFixedColumnFormatter, TFixedColumnUserInterface, TAdaptor>())
             : std::make_unique<TIntegerVectorColumn>(
                   ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TAdaptor>());
  column->SetHeader(AHeader);
  column->SearchData().SearchDataType = TSearchDataType::sdtInteger;
  column->Values = std::move(AValues);
  return column;
}

inline std::unique_ptr<TStringVectorColumn> MakeStringColumn(const std::string& AHeader,
                                                             std::initializer_list<std::string> AValues) {
  auto column = std::make_unique<TStringVectorColumn>(
      ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorString>());
  column->SetHeader(AHeader);
  column->SearchData().SearchDataType = TSearchDataType::sdtString;
  for (const std::string& value : AValues) column->Values.emplace_back(value);
  return column;
}

// The double of a fixture row: NaN, INF, -INF and 1e200 at rows 0 to 3 (and then
// every 97 rows), else a finite value spread over the rows in a scrambled order.
inline double FixtureDouble(int ARow) {
  switch (ARow % 97) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return 1e200;
    default: break;
  }
  const std::int64_t scrambled = (static_cast<std::int64_t>(ARow) * 7919) % 1000003;
  return (static_cast<double>(scrambled) - 500000.0) / 3.0;
}

inline const std::vector<std::string>& FixtureNames() {
  static const std::vector<std::string> names{"abc", "ABD", "Zeta", "zeta", "ä", "Ä", "=1+2", "say \"hi\", then go"};
  return names;
}
inline std::string FixtureName(int ARow) {
  return FixtureNames()[static_cast<std::size_t>(ARow) % FixtureNames().size()];
}

inline std::unique_ptr<TTableManager> MakeFixtureTable(int ARows) {
  auto table = std::make_unique<TTableManager>(nullptr);
  std::vector<std::int32_t> elements(static_cast<std::size_t>(ARows)), nodes(static_cast<std::size_t>(ARows));
  std::vector<double> values(static_cast<std::size_t>(ARows));
  for (int r = 0; r < ARows; ++r) {
    elements[static_cast<std::size_t>(r)] = r / 3 + 1;
    nodes[static_cast<std::size_t>(r)] = r + 1;
    values[static_cast<std::size_t>(r)] = FixtureDouble(r);
  }
  table->ColumnList().Add(MakeIntegerColumn("Element", std::move(elements), true));
  table->ColumnList().Add(MakeIntegerColumn("Node", std::move(nodes)));
  table->ColumnList().Add(MakeDoubleColumn("u_x#", "m", std::move(values)));
  auto names = std::make_unique<TStringVectorColumn>(
      ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorString>());
  names->SetHeader("Name");
  names->SearchData().SearchDataType = TSearchDataType::sdtString;
  names->Values.reserve(static_cast<std::size_t>(ARows));
  for (int r = 0; r < ARows; ++r) names->Values.emplace_back(FixtureName(r));
  table->ColumnList().Add(std::move(names));
  table->CreateColumnMap();
  return table;
}

// A table of AColumns double columns "c0" .. of ARows rows (values row × (column + 1)).
inline std::unique_ptr<TTableManager> MakeDoubleTable(int ARows, int AColumns) {
  auto table = std::make_unique<TTableManager>(nullptr);
  for (int c = 0; c < AColumns; ++c) {
    std::vector<double> values(static_cast<std::size_t>(ARows));
    for (int r = 0; r < ARows; ++r) values[static_cast<std::size_t>(r)] = r * (c + 1.0);
    table->ColumnList().Add(MakeDoubleColumn("c" + std::to_string(c), "kN", std::move(values)));
  }
  table->CreateColumnMap();
  return table;
}

// The data rows of the row map, in display order.
inline std::vector<int> DisplayedRows(const TTableManager& ATable) {
  std::vector<int> rows;
  for (int p = 0; p < ATable.RowCount(); ++p) rows.push_back(ATable.GetMappedRowIndex(p));
  return rows;
}

}  // namespace qvx::test
