/*
 * Maps display positions to data columns and rows, and builds sorting, filtering, number scaling
 * and text export on those maps. CreateRowMap lists the visible data rows in data order; Resort
 * then permutes that list by the sort keys, whose last entry is the primary one, and tells the
 * listeners. A filter rewrites the visibility flags and rebuilds the map, which drops the sorted
 * order until Resort runs again. The exports walk display positions and load a cell's row into the
 * column's formatter before asking for its text, so formatter state changes during an export.
 */
#include "features/tables/base/TableManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Utf.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {

namespace table_manager {

// The classic in-place quicksort on row-map positions (not stable), with the
// pivot's position followed through the exchanges. The scans also stop at the
// ends of the range, which a consistent comparison never reaches. The smaller
// part is sorted by recursion and the larger one in the loop, so that the depth
// stays logarithmic; the parts are disjoint, so the order in which they are
// sorted does not change the result.
template <class Compare, class Exchange>
void QuickSortRows(int L, int R, const Compare& ACompare, const Exchange& AExchange) {
  while (L < R) {
    int I = L, J = R, P = (L + R) / 2;
    do {
      while (ACompare(I, P) < 0 && I < R) ++I;
      while (ACompare(J, P) > 0 && J > L) --J;
      if (I <= J) {
        AExchange(I, J);
        // The exchange may have moved the pivot row itself; P must follow it or the scans would go
        // on comparing with another row. With P = 5 and an exchange of 2 and 5, P becomes 2.
        if (P == I) P = J;
        else if (P == J) P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    // With L = 0, R = 9, J = 2 and I = 4, the part 0 to 2 recurses and the loop goes on with 4 to
    // 9.
    if (J - L < R - I) {
      if (L < J) QuickSortRows(L, J, ACompare, AExchange);
      L = I;
    } else {
      if (I < R) QuickSortRows(I, R, ACompare, AExchange);
      R = J;
    }
  }
}

// One comparison of a sort: the column, its direction and, for double and
// integer adaptors, its keys read once by row-map position.
struct TSortKey {
  const TColumn* Column = nullptr;
  bool Descending = false;
  // Decides which vector Resort fills; with skCompare both stay empty and the column compares data
  // rows itself.
  TSortKeyKind Kind = TSortKeyKind::skCompare;
  std::vector<double> Doubles;
  std::vector<std::int32_t> Integers;
};

TSortKey MakeSortKey(const TColumn* AColumn, bool ADescending) {
  TSortKey key;
  key.Column = AColumn;
  key.Descending = ADescending;
  return key;
}

// A double key in an order that plain comparison keeps: NaN and infinities
// equal to each other and below every finite value.
double OrderedDouble(double AValue) {
  // NaN compares neither below nor above anything, so CompareValues would call it equal to every
  // number and the sort would have no consistent order. Positive infinity goes to the bottom as
  // well.
  return std::isnan(AValue) || std::isinf(AValue) ? -std::numeric_limits<double>::infinity() : AValue;
}

template <class T>
int CompareValues(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

// Restores the formats of the exported columns after a full-precision export.
struct TFormatRestorer {
  struct TSaved {
    TColumnFormatter* Formatter;
    TDoubleFormat Format;
    int Digits;
  };
  std::vector<TSaved> Saved;
  ~TFormatRestorer() {
    // Backwards, because a formatter shared by two columns is saved twice and its second entry
    // holds the export format; the first entry must be written last. As a destructor it also runs
    // when the export throws.
    for (auto it = Saved.rbegin(); it != Saved.rend(); ++it) {
      it->Formatter->SetDoubleFormat(it->Format);
      it->Formatter->SetDoubleDigits(it->Digits);
    }
  }
};

bool StartsAsFormula(const std::string& AText) {
  if (AText.empty()) return false;
  const char c = AText.front();
  // Spreadsheet programs take a field with such a first character for a formula; GetContentAsCsv
  // puts an apostrophe before it.
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void AppendCsvField(std::string& AOut, const std::string& AText) {
  // Quotes are added only where a comma, quote or line break needs them, and inner quotes are
  // doubled: a"b becomes "a""b".
  if (AText.find_first_of(",\"\r\n") == std::string::npos) {
    AOut += AText;
    return;
  }
  AOut += '"';
  for (char c : AText) {
    if (c == '"') AOut += '"';
    AOut += c;
  }
  AOut += '"';
}

// The unit a column's numbers are scaled in, blank and "-" alike standing for a dimensionless measure.
std::string UnitOfScale(const std::string& AUnit) {
  const std::string unit(Trim(AUnit));
  return unit == "-" ? std::string() : unit;
}

}  // namespace table_manager

using namespace table_manager;

int EngineeringExponent(double AValue) {
  const double L = std::log10(AValue);
  double t = std::trunc(L - 0.999);
  if (L < 0) t -= 2;
  return static_cast<int>(std::trunc(t / 3)) * 3;
}

// --- TColumnSortRecList ----------------------------------------------------------

TColumnSortRec* TColumnSortRecList::GetItems(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<std::size_t>(AIndex)].get();
}

int TColumnSortRecList::IndexOfColumn(const TColumn* AColumn) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Column() == AColumn) return static_cast<int>(i);
  return -1;
}

// Removes an earlier key of the same column first, so that the column is not listed twice, and
// appends the new one, which makes it the primary key.
void TColumnSortRecList::Add(std::unique_ptr<TColumnSortRec> AKey) {
  const int existing = IndexOfColumn(AKey->Column());
  if (existing >= 0) FItems.erase(FItems.begin() + existing);
  FItems.push_back(std::move(AKey));
}

// A new column is appended ascending, the primary key asked for again flips its direction, and an
// older key trades places with the primary one and becomes ascending. With keys A, B, C (C
// primary), adding A gives C, B, A.
TColumnSortRec* TColumnSortRecList::AddColumn(TColumn* AColumn) {
  const int index = IndexOfColumn(AColumn);
  if (index < 0) {
    FItems.push_back(std::make_unique<TColumnSortRec>(AColumn, true));
    return FItems.back().get();
  }
  const int last = Count() - 1;
  TColumnSortRec* key = FItems[static_cast<std::size_t>(index)].get();
  if (index == last) {
    key->SetAscending(!key->Ascending());
    return key;
  }
  std::swap(FItems[static_cast<std::size_t>(index)], FItems[static_cast<std::size_t>(last)]);
  key->SetAscending(true);
  return key;
}

// --- TTableManager: contents -----------------------------------------------------

TTableManager::TTableManager(TObject* AOwner) : TOwnedObject(AOwner) {}

TTableManager::~TTableManager() = default;

int TTableManager::AllRowCount() const {
  int count = 0;
  for (int i = 0; i < FColumnList.Count(); ++i) count = std::max(count, FColumnList[i]->Count());
  return count;
}

void TTableManager::Reset() {
  FColumnSortRecList.reset();
  FRowMap.reset();
  FColumnMap.reset();
  FDefaultSearchColumn = nullptr;
  FColumnList.Clear();
}

void TTableManager::Initialize() {
  for (int i = 0; i < FColumnList.Count(); ++i) FColumnList[i]->Initialize();
}

void TTableManager::CreateColumnMap() {
  const int n = FColumnList.Count();
  // A map of the right size is kept, and the row map with it, so a changed column order survives;
  // otherwise both start again from the natural order.
  if (FColumnMap && FColumnMap->Count() == n) return;
  auto map = std::make_unique<TQvxIntegerList>();
  map->SetCapacity(n);
  for (int i = 0; i < n; ++i) map->Add(i);
  FColumnMap = std::move(map);
  CreateRowMap();
}

// Collects the visible data rows in ascending order; rows beyond the flags count as visible. Flags
// 1, 0, 1 with five rows give 0, 2, 3, 4. A sorted order is lost here, so call Resort afterwards
// to get it back.
void TTableManager::CreateRowMap() {
  const int all = AllRowCount();
  auto map = std::make_unique<TTableRowMap>();
  std::vector<std::int32_t>& rows = map->Rows();
  const int flagged = std::min(all, static_cast<int>(FVisibleRow.size()));
  int visible = 0;
  for (int r = 0; r < flagged; ++r) visible += FVisibleRow[static_cast<std::size_t>(r)] ? 1 : 0;
  rows.reserve(static_cast<std::size_t>(visible + (all - flagged)));
  for (int r = 0; r < flagged; ++r)
    if (FVisibleRow[static_cast<std::size_t>(r)]) rows.push_back(r);
  for (int r = flagged; r < all; ++r) rows.push_back(r);
  FRowMap = std::move(map);
  FRowCount = FRowMap->Count();
  Initialize();
}

void TTableManager::CreateColumnSortRecList() {
  if (!FColumnSortRecList) FColumnSortRecList = std::make_unique<TColumnSortRecList>();
}

// --- Mapping ---------------------------------------------------------------------

int TTableManager::GetMappedColumnIndex(int APosition) const {
  return FColumnMap ? FColumnMap->Get(APosition) : APosition;
}

TColumn* TTableManager::GetMappedColumn(int APosition) const {
  if (APosition < 0 || APosition >= FColumnList.Count()) return nullptr;
  return FColumnList[GetMappedColumnIndex(APosition)];
}

int TTableManager::GetMappedRowIndex(int APosition) const { return FRowMap ? FRowMap->Get(APosition) : APosition; }

int TTableManager::GetRowIndex(int ADataRow) const { return FRowMap ? FRowMap->IndexOf(ADataRow) : ADataRow; }

bool TTableManager::GetRowVisible(int ADataRow) const {
  // No flags at all means nothing is hidden, the same reading as in CreateRowMap, where rows past
  // the last flag are visible too.
  if (FVisibleRow.empty()) return true;
  if (ADataRow < 0) throw ERangeError("Range check error");
  if (ADataRow >= static_cast<int>(FVisibleRow.size())) return true;
  return FVisibleRow[static_cast<std::size_t>(ADataRow)] != 0;
}

void TTableManager::SetRowVisible(int ADataRow, bool AValue) {
  // The first call gives a flag to each existing row; a row outside the flags raises the range
  // error. The row map follows the change once CreateRowMap runs.
  if (FVisibleRow.empty()) FVisibleRow.assign(static_cast<std::size_t>(AllRowCount()), 1);
  if (ADataRow < 0 || ADataRow >= static_cast<int>(FVisibleRow.size())) throw ERangeError("Range check error");
  FVisibleRow[static_cast<std::size_t>(ADataRow)] = AValue ? 1 : 0;
}

bool TTableManager::IsFixedAt(int APosition) const {
  const TColumn* column = GetMappedColumn(APosition);
  return column && column->ColumnUserInterface() && column->ColumnUserInterface()->IsFixed();
}

// Finds the list index of the column shown AIncrement places from the left edge when ALeftColumn
// is the scroll position; fixed columns keep their own place and the others move past them. With
// position 0 fixed among five columns and ALeftColumn 2, increments 0, 1 and 2 show positions 0, 2
// and 3. The result is -1 where no column is found.
int TTableManager::GetMappedColumnWithFixitiesIndex(int ALeftColumn, int AIncrement) const {
  const int count = FColumnList.Count();
  if (ALeftColumn + AIncrement < 0 || ALeftColumn + AIncrement >= count) return -1;
  if (IsFixedAt(AIncrement)) return GetMappedColumnIndex(AIncrement);
  const auto skipFixed = [&](int& k) {
    while (k < count && IsFixedAt(k)) ++k;
  };
  int k = 0;
  for (int i = 0; i < ALeftColumn; ++i) {
    ++k;
    skipFixed(k);
  }
  skipFixed(k);
  for (int j = 0; j < AIncrement; ++j) {
    // A place taken by a fixed column uses up no scrolling column, so k stays put for it.
    if (k < count && !IsFixedAt(j)) {
      ++k;
      skipFixed(k);
    }
  }
  if (k >= 0 && k < count && !IsFixedAt(k)) return GetMappedColumnIndex(k);
  return -1;
}

TColumn* TTableManager::GetMappedColumnWithFixities(int ALeftColumn, int AIncrement) const {
  const int index = GetMappedColumnWithFixitiesIndex(ALeftColumn, AIncrement);
  return index < 0 ? nullptr : FColumnList[index];
}

// --- Sorting ---------------------------------------------------------------------

void TTableManager::AddSortColumn(TColumn* AColumn) {
  if (AColumn->ColumnUserInterface() && AColumn->ColumnUserInterface()->IsAlwaysSorted()) return;
  CreateColumnSortRecList();
  FColumnSortRecList->AddColumn(AColumn);
}

namespace table_manager {
bool AlwaysSorted(const TColumn* AColumn) {
  return AColumn->ColumnUserInterface() && AColumn->ColumnUserInterface()->IsAlwaysSorted();
}
}  // namespace table_manager

// Orders two display positions by the rule Resort uses: always-sorted columns in list order,
// ascending, then the keys from the last one back. Data rows are looked up through the map, so the
// result holds for the present order only.
int TTableManager::CompareRows(int A, int B) const {
  const int rowA = GetMappedRowIndex(A), rowB = GetMappedRowIndex(B);
  for (int i = 0; i < FColumnList.Count(); ++i) {
    const TColumn* column = FColumnList[i];
    if (!AlwaysSorted(column)) continue;
    const int c = column->Compare(rowA, rowB);
    if (c != 0) return c;
  }
  if (FColumnSortRecList)
    for (int k = FColumnSortRecList->Count() - 1; k >= 0; --k) {
      const TColumnSortRec* key = (*FColumnSortRecList)[k];
      if (AlwaysSorted(key->Column())) continue;
      int c = key->Column()->Compare(rowA, rowB);
      if (!key->Ascending()) c = -c;
      if (c != 0) return c;
    }
  return B - A;
}

void TTableManager::Resort() {
  if (!FColumnSortRecList || FColumnSortRecList->Count() == 0) return;
  if (!FRowMap) CreateRowMap();
  std::vector<std::int32_t>& rows = FRowMap->Rows();
  // The last FResultRows entries of the map stay at the end and take no part in the sort.
  const int n = static_cast<int>(rows.size()) - std::max(FResultRows, 0);
  if (n > 1) {
    // The comparisons in their order: always-sorted columns, then the keys from the primary one.
    std::vector<TSortKey> keys;
    for (int i = 0; i < FColumnList.Count(); ++i)
      if (AlwaysSorted(FColumnList[i])) keys.push_back(MakeSortKey(FColumnList[i], false));
    for (int k = FColumnSortRecList->Count() - 1; k >= 0; --k) {
      const TColumnSortRec* key = (*FColumnSortRecList)[k];
      if (!AlwaysSorted(key->Column())) keys.push_back(MakeSortKey(key->Column(), !key->Ascending()));
    }
    for (TSortKey& key : keys) {
      const TColumnDataAdaptor& adaptor = *key.Column->ColumnDataAdaptor();
      key.Kind = adaptor.SortKeyKind();
      // Values are read once per row here, since the sort compares a row many times. They are
      // indexed by map position, not data row, so an exchange must move them together with rows.
      if (key.Kind == TSortKeyKind::skDouble) {
        key.Doubles.resize(static_cast<std::size_t>(n));
        for (int p = 0; p < n; ++p)
          key.Doubles[static_cast<std::size_t>(p)] =
              OrderedDouble(adaptor.AsDouble(key.Column->GetItems(rows[static_cast<std::size_t>(p)])));
      } else if (key.Kind == TSortKeyKind::skInteger) {
        key.Integers.resize(static_cast<std::size_t>(n));
        for (int p = 0; p < n; ++p)
          key.Integers[static_cast<std::size_t>(p)] =
              adaptor.AsInteger(key.Column->GetItems(rows[static_cast<std::size_t>(p)]));
      }
    }
    // Follows the same order as the general branch below, without its loop over keys and its
    // switch in each comparison.
    if (keys.size() == 1 && keys[0].Kind == TSortKeyKind::skDouble) {
      std::vector<double>& d = keys[0].Doubles;
      const int sign = keys[0].Descending ? -1 : 1;
      QuickSortRows(
          0, n - 1,
          [&](int a, int b) {
            const int c = CompareValues(d[static_cast<std::size_t>(a)], d[static_cast<std::size_t>(b)]) * sign;
            // For equal keys b - a is positive left of the pivot and negative right of it, so both
            // scans stop there and a run of equal values is split near its middle instead of at
            // one end.
            return c != 0 ? c : b - a;
          },
          [&](int a, int b) {
            std::swap(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]);
            std::swap(d[static_cast<std::size_t>(a)], d[static_cast<std::size_t>(b)]);
          });
    } else {
      QuickSortRows(
          0, n - 1,
          [&](int a, int b) {
            const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
            for (const TSortKey& key : keys) {
              int c;
              switch (key.Kind) {
                case TSortKeyKind::skDouble: c = CompareValues(key.Doubles[ia], key.Doubles[ib]); break;
                case TSortKeyKind::skInteger: c = CompareValues(key.Integers[ia], key.Integers[ib]); break;
                // Looks the data rows up through rows, which the exchanges keep current, so this
                // kind has nothing of its own to swap.
                default: c = key.Column->Compare(rows[ia], rows[ib]); break;
              }
              if (key.Descending) c = -c;
              if (c != 0) return c;
            }
            return b - a;
          },
          [&](int a, int b) {
            const std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
            std::swap(rows[ia], rows[ib]);
            for (TSortKey& key : keys) {
              if (key.Kind == TSortKeyKind::skDouble) std::swap(key.Doubles[ia], key.Doubles[ib]);
              else if (key.Kind == TSortKeyKind::skInteger) std::swap(key.Integers[ia], key.Integers[ib]);
            }
          });
    }
  }
  NotifyTableDataChanged();
}

// --- Notification ----------------------------------------------------------------

void TTableManager::AddEvents(TTableEvents* AEvents) { FEventsList.push_back(AEvents); }

void TTableManager::RemoveEvents(TTableEvents* AEvents) {
  const auto it = std::find(FEventsList.begin(), FEventsList.end(), AEvents);
  if (it != FEventsList.end()) FEventsList.erase(it);
}

void TTableManager::NotifyTableDataChanged() {
  // Works on a copy, so a handler may add or remove listeners without disturbing the loop. One
  // removed during the round is still called, so it has to live until the round ends.
  const std::vector<TTableEvents*> listeners = FEventsList;
  for (TTableEvents* events : listeners)
    if (events->OnTableDataChanged) events->OnTableDataChanged(this);
}

void TTableManager::NotifyFormattingChanged() {
  const std::vector<TTableEvents*> listeners = FEventsList;
  for (TTableEvents* events : listeners)
    if (events->OnFormattingChanged) events->OnFormattingChanged(this);
}

// --- Formatting support ----------------------------------------------------------

void TTableManager::CalculateExpFactors() {
  // Each number column's largest magnitude, and the largest of the columns of each unit.
  std::vector<double> largest(static_cast<std::size_t>(FColumnList.Count()), 0.0);
  std::map<std::string, double> largestOfUnit;
  for (int i = 0; i < FColumnList.Count(); ++i) {
    TColumn* column = FColumnList[i];
    const auto* adaptor = dynamic_cast<const TColumnDataAdaptorDouble*>(column->ColumnDataAdaptor());
    if (!adaptor || !column->ColumnFormatter()) continue;
    // Clears the old factor first, so a column without usable values ends at 0.
    column->ColumnFormatter()->SetDoubleExpFactor(0);
    const int minimum = column->IndexOfMinimumQuick(), maximum = column->IndexOfMaximumQuick();
    if (minimum < 0 || maximum < 0) continue;
    // Takes the larger magnitude of the two extremes: a range from -5000 to 20 gives 5000.
    double c = 0;
    const double low = column->GetAsDouble(minimum), high = column->GetAsDouble(maximum);
    if (adaptor->IsValidDouble(low)) c = std::fabs(low);
    if (adaptor->IsValidDouble(high)) c = std::max(c, std::fabs(high));
    if (!adaptor->IsValidDouble(c) || !std::isfinite(c)) continue;
    largest[static_cast<std::size_t>(i)] = c;
    double& ofUnit = largestOfUnit[UnitOfScale(column->DataUnit())];
    ofUnit = std::max(ofUnit, c);
  }
  // A column whose values are all within rounding of zero beside the other columns of its unit (a shear strain of
  // 10^-18 beside normal strains of 10^-3) is noise of the same computation: it takes the scale of those columns and
  // reads 0 there, instead of showing the noise at a power of ten of its own.
  constexpr double RoundingNoise = 1e-10;
  for (int i = 0; i < FColumnList.Count(); ++i) {
    const double c = largest[static_cast<std::size_t>(i)];
    // Zero marks a column skipped above or holding only zeros; it has no logarithm and perhaps no
    // formatter.
    if (c <= 0) continue;
    TColumn* column = FColumnList[i];
    const double ofUnit = largestOfUnit[UnitOfScale(column->DataUnit())];
    // With c = 1e-18 and 1e-3 as the unit's largest, the limit is 1e-13, so the exponent comes
    // from 1e-3 and is -3.
    column->ColumnFormatter()->SetDoubleExpFactor(EngineeringExponent(c < RoundingNoise * ofUnit ? ofUnit : c));
  }
}

// Loads one display cell into the column's formatter. Call it right before reading that cell's
// text, as the next call for the column overwrites it.
void TTableManager::SetColumnFormatterValue(int AColumn, int ARow) {
  TColumn* column = GetMappedColumn(AColumn);
  if (!column || !column->ColumnFormatter()) return;
  TColumnFormatter& formatter = *column->ColumnFormatter();
  const TColumnDataAdaptor& adaptor = *column->ColumnDataAdaptor();
  const int rowCount = FRowMap ? FRowMap->Count() : std::max(FRowCount, AllRowCount());
  const int count = column->Count();
  // The item of a display row, null beyond the column's items.
  const auto item = [&](int x) -> const void* {
    const int row = GetMappedRowIndex(x);
    return row >= 0 && row < count ? column->GetItems(row) : nullptr;
  };
  const int r = std::min(ARow, rowCount - 1);
  // Widens from the row while neighbours belong to the same group, at most 50 rows each way, so
  // LocalRows is 101 at most. If rows 10 to 14 form a group and ARow is 12, LocalRows is 5 and
  // LocalRowIndex 2.
  int first = r, last = r;
  while (first > std::max(r - 50, 0) && adaptor.SameGroup(item(first - 1), item(first))) --first;
  while (last < std::min(r + 50, rowCount - 1) && adaptor.SameGroup(item(last + 1), item(last))) ++last;
  formatter.LocalRows = last - first + 1;
  formatter.LocalRowIndex = ARow - first;
  formatter.SetRow(ARow);
  formatter.Value = ARow >= 0 && ARow < rowCount ? item(ARow) : nullptr;
}

// --- Text export -----------------------------------------------------------------

struct TTableManager::TExportColumn {
  int Position;
  TColumn* Column;
};

// Fixed columns come along even outside the range, and columns of width 0 are left out: range 3 to
// 5 with position 0 fixed gives 0, 3, 4, 5.
std::vector<TTableManager::TExportColumn> TTableManager::ExportColumns(int AColStart, int AColEnd) const {
  const int colStart = std::max(AColStart, 0);
  const int colEnd = std::min(AColEnd, FColumnList.Count() - 1);
  std::vector<TExportColumn> columns;
  for (int i = 0; i < FColumnList.Count(); ++i) {
    TColumn* column = GetMappedColumn(i);
    if (!column || column->Width() == 0) continue;
    if (IsFixedAt(i) || (colStart <= i && i <= colEnd)) columns.push_back({i, column});
  }
  return columns;
}

std::vector<std::string> TTableManager::GetContentAsText(int AColStart, int AColEnd, int ARowStart, int ARowEnd,
                                                         TTextConversionFunction AConvert) {
  TFormatRestorer restorer;
  for (const TExportColumn& column : ExportColumns(AColStart, AColEnd)) {
    TColumnFormatter* formatter = column.Column->ColumnFormatter();
    if (!formatter) continue;
    restorer.Saved.push_back({formatter, formatter->GetDoubleFormat(), formatter->GetDoubleDigits()});
    // In TDefaultColumnFormatter this also makes the exponent factor read as 0, so numbers are not
    // scaled by it.
    formatter->SetDoubleFormat(TDoubleFormat::dfScientific);
    formatter->SetDoubleDigits(14);
  }
  return ContentAsText(AColStart, AColEnd, ARowStart, ARowEnd, AConvert);
}

std::vector<std::string> TTableManager::GetContentAsFormattedText(int AColStart, int AColEnd, int ARowStart,
                                                                  int ARowEnd, TTextConversionFunction AConvert) {
  return ContentAsText(AColStart, AColEnd, ARowStart, ARowEnd, AConvert);
}

// Builds the texts of all columns before the first line, because the padding needs each column's
// greatest width.
std::vector<std::string> TTableManager::ContentAsText(int AColStart, int AColEnd, int ARowStart, int ARowEnd,
                                                      TTextConversionFunction AConvert) {
  const std::vector<TExportColumn> columns = ExportColumns(AColStart, AColEnd);
  const int rowStart = std::max(ARowStart, 0);
  const int rowEnd = std::min(ARowEnd, RowCount() - 1);
  const int rows = std::max(rowEnd - rowStart + 1, 0);

  // Every text of a column once, in one buffer, with its width in UTF-16 units.
  struct TTexts {
    std::string Header;
    std::string Buffer;
    // End offset of each text in Buffer; a text starts where the one before it ends, the first at
    // 0.
    std::vector<std::uint32_t> Ends;
    std::size_t Width = 0;
  };
  std::vector<TTexts> texts(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    TTexts& t = texts[c];
    t.Header = columns[c].Column->GetHeaderAsText(AConvert);
    t.Width = Utf16Length(t.Header);
    t.Ends.reserve(static_cast<std::size_t>(rows));
    for (int row = rowStart; row <= rowEnd; ++row) {
      SetColumnFormatterValue(columns[c].Position, row);
      const std::string cell = columns[c].Column->GetAsString(GetMappedRowIndex(row));
      t.Width = std::max(t.Width, Utf16Length(cell));
      t.Buffer += cell;
      t.Ends.push_back(static_cast<std::uint32_t>(t.Buffer.size()));
    }
  }
  const auto appendField = [&](std::string& ALine, std::size_t c, std::string_view AText) {
    const std::size_t length = Utf16Length(AText);
    // Pads on the left, so texts are right-aligned. The min keeps the unsigned subtraction from
    // wrapping.
    ALine.append(texts[c].Width - std::min(texts[c].Width, length), ' ');
    ALine.append(AText);
    if (columns[c].Position < AColEnd) ALine += '\t';
  };
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(rows) + 1);
  std::string line;
  for (std::size_t c = 0; c < columns.size(); ++c) appendField(line, c, texts[c].Header);
  lines.push_back(line);
  for (int i = 0; i < rows; ++i) {
    line.clear();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::uint32_t begin = i == 0 ? 0 : texts[c].Ends[static_cast<std::size_t>(i - 1)];
      const std::uint32_t end = texts[c].Ends[static_cast<std::size_t>(i)];
      appendField(line, c, std::string_view(texts[c].Buffer).substr(begin, end - begin));
    }
    lines.push_back(line);
  }
  return lines;
}

std::string TTableManager::GetContentAsCsv(int AColStart, int AColEnd, int ARowStart, int ARowEnd) {
  const std::vector<TExportColumn> columns = ExportColumns(AColStart, AColEnd);
  const int rowStart = std::max(ARowStart, 0);
  const int rowEnd = std::min(ARowEnd, RowCount() - 1);
  const TFormatSettings& invariant = InvariantFormatSettings();
  std::string out;
  const auto appendText = [&](const std::string& AText) {
    // The apostrophe goes in before quoting: =A1,B1 becomes "'=A1,B1".
    AppendCsvField(out, StartsAsFormula(AText) ? "'" + AText : AText);
  };
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += ',';
    const TColumn& column = *columns[c].Column;
    std::string header = column.Header();
    if (!column.DataUnit().empty()) header += " [" + std::string(Trim(column.DataUnit())) + "]";
    appendText(FormattedTextToPlainText(header));
  }
  out += "\r\n";
  // The kind of each column's values, found once.
  std::vector<char> doubles(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c)
    doubles[c] = dynamic_cast<const TColumnDataAdaptorDouble*>(columns[c].Column->ColumnDataAdaptor()) != nullptr;
  for (int row = rowStart; row <= rowEnd; ++row) {
    const int dataRow = GetMappedRowIndex(row);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += ',';
      TColumn& column = *columns[c].Column;
      const TColumnDataAdaptor& adaptor = *column.ColumnDataAdaptor();
      // A column shorter than the table leaves an empty field; its comma is already written, so
      // later fields stay in place.
      if (dataRow >= column.Count()) continue;
      // Numbers come from the adaptor, not the formatter, so the scale factor and the shown digits
      // do not affect them. They also bypass appendText, so a negative one gets no apostrophe.
      if (adaptor.IsNumeric()) {
        const void* item = column.GetItems(dataRow);
        if (doubles[c]) {
          // A value of 3.0 is written as 3. NaN, infinities and magnitudes from 1e200 up fail both
          // tests and leave the field empty. The first limit also keeps the cast to 64 bits in
          // range.
          const double value = adaptor.AsDouble(item);
          // Whole numbers below 2^53 (numbers, ids) read the same as their
          // 17-digit general form, which costs far more to make.
          if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value))
            out += IntToStr(static_cast<std::int64_t>(value));
          else if (!std::isnan(value) && !std::isinf(value) && std::fabs(value) < 1e200)
            out += FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0, invariant);
        } else {
          out += IntToStr(adaptor.AsInteger(item));
        }
        continue;
      }
      SetColumnFormatterValue(columns[c].Position, row);
      appendText(column.GetAsString(dataRow));
    }
    out += "\r\n";
  }
  return out;
}

// --- Filters ---------------------------------------------------------------------

void TTableManager::ApplyValueFilter(const TValueFilter& AFilter, const TColumn& AColumn) {
  const std::size_t all = static_cast<std::size_t>(AllRowCount());
  if (FVisibleRow.size() < all) FVisibleRow.resize(all, 1);
  const TFilterEnableDisable mode = AFilter.EnableDisable();
  // A new selection starts with all rows hidden when enabling and all visible when disabling;
  // otherwise the filter refines the present flags.
  if (AFilter.StartPos() == TFilterStartPos::fspNewSelection)
    std::fill(FVisibleRow.begin(), FVisibleRow.end(), mode == TFilterEnableDisable::fedEnable ? 0 : 1);
  // Rows beyond the end of this column are not tested and keep their flag.
  const std::size_t count = std::min(all, static_cast<std::size_t>(AColumn.Count()));
  const TColumnDataAdaptor& adaptor = *AColumn.ColumnDataAdaptor();
  for (std::size_t r = 0; r < count; ++r) {
    std::uint8_t& flag = FVisibleRow[r];
    // Enabling tests hidden rows and can only add, disabling tests visible ones and can only
    // remove. With flags 1, 0, 1 and a filter passing the last two rows, enabling gives 1, 1, 1
    // and disabling 0, 0, 1.
    if ((mode == TFilterEnableDisable::fedEnable && flag) || (mode == TFilterEnableDisable::fedDisable && !flag))
      continue;
    flag = AFilter.FilterValue(adaptor.AsDouble(AColumn.GetItems(static_cast<int>(r)))) ? 1 : 0;
  }
  // Returns the rows to data order and calls no table listener, so sorting again and notifying are
  // left to the caller.
  CreateRowMap();
}

}  // namespace qvx
