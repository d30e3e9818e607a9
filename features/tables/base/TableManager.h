// The model behind every table view: the columns of a table and everything a
// user does to it without changing it. A column map gives the display order of
// the columns, one visibility flag per data row records what the filters hid, a
// row map lists the visible data rows in display order, sort keys order the row
// map, listeners hear when the data or the formatting changed. It also chooses
// the exponent factor of each double column, sets the cell context of a column's
// formatter before a cell is formatted, and writes the table as aligned text
// (clipboard, files, reports) and as CSV for spreadsheets.
//
//   TTableManager table(nullptr);
//   table.ColumnList().Add(std::move(column));
//   table.CreateColumnMap();          // also builds the row map
//   table.CalculateExpFactors();
//   table.AddSortColumn(table.ColumnList()[0]);
//   table.Resort();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OwnedObject.h"
#include "core/QvxIntegerList.h"
#include "features/tables/base/TableColumn.h"

namespace qvx {

class TTableManager;
class TValueFilter;

// One sort key: the column and its direction.
class TColumnSortRec {
public:
  TColumnSortRec(TColumn* AColumn, bool AAscending) : FColumn(AColumn), FAscending(AAscending) {}
  TColumn* Column() const { return FColumn; }
  bool Ascending() const { return FAscending; }
  void SetAscending(bool AValue) { FAscending = AValue; }

private:
  TColumn* FColumn = nullptr;  // not owned
  bool FAscending = true;
};

// The sort keys of a table; the last is the primary key, the one before it the
// secondary key, and so on.
class TColumnSortRecList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TColumnSortRec* GetItems(int AIndex) const;
  TColumnSortRec* operator[](int AIndex) const { return GetItems(AIndex); }
  // The first key of the column, or -1.
  int IndexOfColumn(const TColumn* AColumn) const;
  // Removes an existing key of the same column, then appends the key.
  void Add(std::unique_ptr<TColumnSortRec> AKey);
  // A column without a key gets a new ascending primary key; the primary key's
  // column turns its direction round; another keyed column trades places with
  // the primary key and becomes ascending. Returns the column's key.
  TColumnSortRec* AddColumn(TColumn* AColumn);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TColumnSortRec>> FItems;
};

// What listeners of a table manager hear, with the manager as sender.
struct TTableEvents {
  std::function<void(TTableManager* ASender)> OnTableDataChanged;
  std::function<void(TTableManager* ASender)> OnFormattingChanged;
};

class TTableManager : public TOwnedObject {
public:
  explicit TTableManager(TObject* AOwner);
  ~TTableManager() override;
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;
  std::string ClassName() const override { return "TTableManager"; }

  TColumnList& ColumnList() { return FColumnList; }
  const TColumnList& ColumnList() const { return FColumnList; }
  TColumnSortRecList* ColumnSortRecList() const { return FColumnSortRecList.get(); }
  TQvxIntegerList* ColumnMap() const { return FColumnMap.get(); }
  // Null before the first build.
  const TTableRowMap* GetRowMapLink() const { return FRowMap.get(); }
  TTableRowMap* GetRowMapLink() { return FRowMap.get(); }
  // Visible rows; -1 before the first row-map build.
  int RowCount() const { return FRowCount; }
  // The largest Count among the columns.
  int AllRowCount() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue) { FCaption = AValue; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  void SetProjectFileName(const std::string& AValue) { FProjectFileName = AValue; }
  // Rows at the end of the row map that sorting leaves in place (summary rows).
  int ResultRows() const { return FResultRows; }
  void SetResultRows(int AValue) { FResultRows = AValue; }
  TColumn* DefaultSearchColumn() const { return FDefaultSearchColumn; }
  void SetDefaultSearchColumn(TColumn* AValue) { FDefaultSearchColumn = AValue; }

  // Frees the columns, the sort keys and both maps for a new fill. The row flags
  // stay and apply by data row to the new rows; rows beyond them are visible.
  void Reset();
  // Invalidates the cached extremes of every column.
  void Initialize();
  // Keeps a column map of the right size (a user's column order); otherwise
  // makes the identity map and builds the row map.
  void CreateColumnMap();
  // The visible data rows in ascending order; any sort order is lost.
  void CreateRowMap();
  void CreateColumnSortRecList();

  int GetMappedColumnIndex(int APosition) const;
  // Null outside the columns.
  TColumn* GetMappedColumn(int APosition) const;
  int GetMappedRowIndex(int APosition) const;
  // The data row's display position (-1 when hidden), or the row itself without a row map.
  int GetRowIndex(int ADataRow) const;
  bool GetRowVisible(int ADataRow) const;
  // Creates AllRowCount flags (all visible) first when there are none; a row
  // beyond the flags raises ERangeError. The row map is not rebuilt.
  void SetRowVisible(int ADataRow, bool AValue);
  // The column at a screen position right of the fixed columns, given the first
  // scrolled column and the increment from it; its list index or -1.
  int GetMappedColumnWithFixitiesIndex(int ALeftColumn, int AIncrement) const;
  TColumn* GetMappedColumnWithFixities(int ALeftColumn, int AIncrement) const;

  // Ignored for an always-sorted column.
  void AddSortColumn(TColumn* AColumn);
  // Sorts the row map, keeping the last ResultRows rows in place, and notifies.
  void Resort();
  // The row comparison of sorting, for two row-map positions.
  int CompareRows(int A, int B) const;

  void AddEvents(TTableEvents* AEvents);
  void RemoveEvents(TTableEvents* AEvents);
  void NotifyTableDataChanged();
  void NotifyFormattingChanged();

  // The exponent factor of every double column from its sampled extremes.
  void CalculateExpFactors();
  // Sets the cell context of the formatter of the column at display position
  // AColumn for display row ARow.
  void SetColumnFormatterValue(int AColumn, int ARow);

  // The table as aligned lines (headers, then rows): values at full precision,
  // or as displayed. Columns of width 0 are left out; fixed columns always go in.
  std::vector<std::string> GetContentAsText(int AColStart, int AColEnd, int ARowStart, int ARowEnd,
                                            TTextConversionFunction AConvert);
  std::vector<std::string> GetContentAsFormattedText(int AColStart, int AColEnd, int ARowStart, int ARowEnd,
                                                     TTextConversionFunction AConvert);
  // The same columns and rows as RFC 4180 text (UTF-8, comma, CR LF): headers as
  // plain text with their unit, numbers with "." and 17 significant digits,
  // values that cannot be shown left empty, text cells that a spreadsheet would
  // read as a formula prefixed with an apostrophe.
  std::string GetContentAsCsv(int AColStart, int AColEnd, int ARowStart, int ARowEnd);

  // One run of a value filter over the column's values, as the filter's
  // callback contract says (start from scratch or from the present flags; change
  // only what the run may change), then the row map is rebuilt.
  void ApplyValueFilter(const TValueFilter& AFilter, const TColumn& AColumn);

  // The row flags (empty while every row is visible).
  const std::vector<std::uint8_t>& VisibleRows() const { return FVisibleRow; }

private:
  struct TExportColumn;
  std::vector<TExportColumn> ExportColumns(int AColStart, int AColEnd) const;
  std::vector<std::string> ContentAsText(int AColStart, int AColEnd, int ARowStart, int ARowEnd,
                                         TTextConversionFunction AConvert);
  bool IsFixedAt(int APosition) const;

  TColumnList FColumnList;
  std::unique_ptr<TColumnSortRecList> FColumnSortRecList;
  std::unique_ptr<TTableRowMap> FRowMap;
  std::vector<std::uint8_t> FVisibleRow;
  std::unique_ptr<TQvxIntegerList> FColumnMap;
  int FRowCount = -1;
  std::vector<TTableEvents*> FEventsList;  // not owned
  std::string FCaption;
  std::string FProjectFileName;
  int FResultRows = 0;
  TColumn* FDefaultSearchColumn = nullptr;
};

// An owning list of table managers (a window with several tables).
using TTableManagerList = std::vector<std::unique_ptr<TTableManager>>;

// The exponent factor of a largest absolute value: a multiple of 3 (9980 gives
// 3, 0.998 gives 0, 0.9 gives -3).
int EngineeringExponent(double AValue);

}  // namespace qvx
