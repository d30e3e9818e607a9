/*
 * Implements table columns over opaque item pointers: the column fetches an item through GetItems,
 * and its attached data adaptor turns the item into text, an integer or a double, or compares it
 * with another. The adaptor writes doubles through the column's formatter, which TColumn hands
 * over again whenever either object is replaced, so the two stay in step. Extremes are found
 * through the adaptor's Compare and cached as data row indexes until Initialize, while SearchFor
 * works in display positions when a row map is given. Text comparison folds ASCII letters, then
 * orders by UTF-16 units although the strings are held as UTF-8.
 */
#include "features/tables/base/TableColumn.h"

#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {

namespace table_column {

bool IsInvalidDouble(double AValue) { return std::isnan(AValue) || std::isinf(AValue); }

// Works on single bytes and needs no locale: every byte of a multi-byte UTF-8 sequence is 0x80 or
// above, so folding a text byte by byte cannot damage one.
char FoldUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char FoldLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view AText) {
  std::string out(AText);
  for (char& c : out) c = FoldLower(c);
  return out;
}

// The first UTF-16 unit of a code point: the code point itself, or the high
// surrogate of one above U+FFFF.
std::uint32_t FirstUtf16Unit(char32_t ACodePoint) {
  // For example U+1F600: 0x1F600 - 0x10000 = 0xF600, shifted right by 10 gives 0x3D, so the unit
  // is 0xD83D.
  return ACodePoint >= 0x10000 ? 0xD800u + ((static_cast<std::uint32_t>(ACodePoint) - 0x10000u) >> 10)
                               : static_cast<std::uint32_t>(ACodePoint);
}

// UTF-8 texts in UTF-16 code-unit order.
int CompareUtf16Order(std::string_view A, std::string_view B) {
  // Plain byte order would not do: U+FF5E sorts before U+10000 in UTF-8, but after it in UTF-16,
  // where U+10000 starts with the unit 0xD800.
  const std::size_t n = std::min(A.size(), B.size());
  std::size_t i = 0;
  while (i < n && A[i] == B[i]) ++i;
  // One text is a prefix of the other, so the shorter comes first: "ab" before "abc".
  if (i == n) {
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
  }
  // Back to the start of the sequence both texts differ in.
  while (i > 0 && (static_cast<unsigned char>(A[i]) & 0xC0) == 0x80) --i;
  // All bytes before i are equal, so one offset starts the differing sequence in both texts.
  std::size_t posA = i, posB = i;
  const char32_t a = DecodeUtf8At(A, posA), b = DecodeUtf8At(B, posB);
  const std::uint32_t unitA = FirstUtf16Unit(a), unitB = FirstUtf16Unit(b);
  if (unitA != unitB) return unitA < unitB ? -1 : 1;
  // Equal first units mean two code points above U+FFFF with the same high surrogate; their code
  // point order is then the order of their low surrogates.
  return a < b ? -1 : (a > b ? 1 : 0);
}

template <class T>
int Sign(T AValue) {
  return AValue > 0 ? 1 : (AValue < 0 ? -1 : 0);
}

}  // namespace table_column

using namespace table_column;

TCellBorders MakeCellBorders(TCellBorderStyle ALeft, TCellBorderStyle ARight, TCellBorderStyle ATop,
                             TCellBorderStyle ABottom) {
  TCellBorders borders;
  borders[TCellBorder::cbLeft] = ALeft;
  borders[TCellBorder::cbRight] = ARight;
  borders[TCellBorder::cbTop] = ATop;
  borders[TCellBorder::cbBottom] = ABottom;
  return borders;
}

TCellBorders MergeCellBorders(const TCellBorders& A, const TCellBorders& B) {
  TCellBorders out;
  // Relies on the styles being declared from weakest to strongest; reordering the enumeration
  // would change which border wins.
  for (int i = 0; i < 4; ++i) out.Styles[i] = std::max(A.Styles[i], B.Styles[i]);
  return out;
}

// A point is 1/72 inch, so 10 points give 13.33 and become 13 pixels.
int FontHeightOfSize(int APointSize) { return static_cast<int>(std::nearbyint(APointSize * 96.0 / 72.0)); }

// The float step matters for negative exponents: 10^-1 widened is slightly more than the double
// 0.1. DoubleAsString and SearchFor both scale with this function, so a displayed number and a
// typed one use the same power.
double TableExpFactorPower(int AExponent) {
  return static_cast<double>(std::pow(10.0f, static_cast<float>(AExponent)));
}

// --- TTableRowMap --------------------------------------------------------------

std::int32_t TTableRowMap::Get(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FRows[static_cast<std::size_t>(AIndex)];
}

void TTableRowMap::Exchange(int AIndex1, int AIndex2) {
  // Called for their range checks alone; both run before the swap, so a bad index raises with the
  // map unchanged.
  Get(AIndex1);
  Get(AIndex2);
  std::swap(FRows[static_cast<std::size_t>(AIndex1)], FRows[static_cast<std::size_t>(AIndex2)]);
}

// A linear scan, so its cost grows with the number of visible rows.
int TTableRowMap::IndexOf(std::int32_t ARow) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i] == ARow) return static_cast<int>(i);
  return -1;
}

// --- TStringObject ---------------------------------------------------------------

void TStringObject::SetValue(std::string_view AValue) {
  // The text, its folded form and its length are derived together here; CompareForms and StrLength
  // rely on them agreeing.
  FValue.assign(AValue);
  FCompareValue.assign(AValue);
  for (char& c : FCompareValue) c = FoldUpper(c);
  FLength = static_cast<int>(Utf16Length(FValue));
  // An emptied item also gives back its spare string capacity, where the library honours the
  // request.
  if (AValue.empty()) {
    FValue.shrink_to_fit();
    FCompareValue.shrink_to_fit();
  }
}

int TStringObject::CompareForms(const TStringObject& A, const TStringObject& B) {
  return CompareUtf16Order(A.FCompareValue, B.FCompareValue);
}

TColumnSearchData::TColumnSearchData()
    : SearchText(TranslateText("Value to find")), Caption(TranslateText("Find value")) {}

// --- TColumnFormatter ------------------------------------------------------------

std::string TColumnFormatter::DoubleAsString(double AValue) const {
  if (std::isnan(AValue) || std::isinf(AValue) || std::fabs(AValue) >= 1e200) return "N/A";
  // With factor 3 the value 12500 is shown as 12.5, given one fixed decimal.
  const double value = AValue / TableExpFactorPower(GetDoubleExpFactor());
  const int digits = GetDoubleDigits();
  if (GetDoubleFormat() == TDoubleFormat::dfDecimal)
    return FloatToStrF(value, TFloatFormat::ffFixed, 15, std::clamp(digits, 0, 18));
  return FloatToStrF(value, TFloatFormat::ffExponent, digits + 1, 3);
}

// --- Adaptors --------------------------------------------------------------------

int TColumnDataAdaptor::Compare(const void* AItem1, const void* AItem2) const {
  // Widened to 64 bits so that the difference of any two 32-bit values fits before its sign is
  // taken.
  const std::int64_t i1 = AsInteger(AItem1), i2 = AsInteger(AItem2);
  if (i1 != i2) return Sign(i1 - i2);
  // Reached only when the integers tie, so 1.2 and 1.4 can still be told apart. If the difference
  // is NaN, both tests fail and the texts decide.
  const double d = AsDouble(AItem1) - AsDouble(AItem2);
  if (d > 0) return 1;
  if (d < 0) return -1;
  std::string s1 = AsString(AItem1), s2 = AsString(AItem2);
  for (char& c : s1) c = FoldUpper(c);
  for (char& c : s2) c = FoldUpper(c);
  return CompareUtf16Order(s1, s2);
}

int TColumnDataAdaptorInteger::Compare(const void* AItem1, const void* AItem2) const {
  // Compared, not subtracted: the difference of two 32-bit values may not fit.
  const std::int32_t a = AsInteger(AItem1), b = AsInteger(AItem2);
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string TColumnDataAdaptorInteger::AsString(const void* AItem) const {
  if (!AItem) return {};
  return IntToStr(*static_cast<const std::int32_t*>(AItem));
}

std::int32_t TColumnDataAdaptorInteger::AsInteger(const void* AItem) const {
  return AItem ? *static_cast<const std::int32_t*>(AItem) : 0;
}

double TColumnDataAdaptorInteger::AsDouble(const void* AItem) const { return AsInteger(AItem); }

int TColumnDataAdaptorDouble::CompareDoubles(double A, double B) {
  const bool invalidA = IsInvalidDouble(A), invalidB = IsInvalidDouble(B);
  // Two invalid values tie whatever they are, and even positive infinity sorts before finite
  // numbers. Comparing NaN with < alone would make it equal to everything and leave sorting
  // without a consistent order.
  if (invalidA || invalidB) return invalidA == invalidB ? 0 : (invalidA ? -1 : 1);
  return A < B ? -1 : (A > B ? 1 : 0);
}

int TColumnDataAdaptorDouble::Compare(const void* AItem1, const void* AItem2) const {
  // Reads through the virtual AsDouble, so a descendant that overrides only the reading of its
  // items is compared correctly too.
  return CompareDoubles(AsDouble(AItem1), AsDouble(AItem2));
}

std::string TColumnDataAdaptorDouble::AsString(const void* AItem) const {
  // Tested before AsDouble, which would turn a missing item into 0 and so into a printed number.
  if (!AItem) return {};
  const TColumnFormatter* formatter = ColumnFormatter();
  // The item's value as the adaptor reads it: an adaptor of rows of its own (not plain doubles) reads them there.
  const double value = AsDouble(AItem);
  if (!formatter) return FloatToStr(value);
  return formatter->DoubleAsString(value);
}

std::int32_t TColumnDataAdaptorDouble::AsInteger(const void* AItem) const {
  const double rounded = std::nearbyint(AsDouble(AItem));
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // as well. The check follows rounding: 2147483647.4 rounds to 2147483647 and passes.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

double TColumnDataAdaptorDouble::AsDouble(const void* AItem) const {
  return AItem ? *static_cast<const double*>(AItem) : 0.0;
}

bool TColumnDataAdaptorDouble::HoldsValue(const void* AItem) const { return !IsInvalidDouble(AsDouble(AItem)); }

bool TColumnDataAdaptorDouble::IsValidDouble(double AValue) const {
  if (IsInvalidDouble(AValue)) return false;
  return std::fabs(AValue) >= 1e-30;
}

int TColumnDataAdaptorString::Compare(const void* AItem1, const void* AItem2) const {
  // Stands in for a null item, so a missing item compares equal to an empty text.
  static const TStringObject kEmpty;
  const auto* a = AItem1 ? static_cast<const TStringObject*>(AItem1) : &kEmpty;
  const auto* b = AItem2 ? static_cast<const TStringObject*>(AItem2) : &kEmpty;
  return TStringObject::CompareForms(*a, *b);
}

std::string TColumnDataAdaptorString::AsString(const void* AItem) const {
  return AItem ? static_cast<const TStringObject*>(AItem)->Value() : std::string();
}

// --- TColumn ---------------------------------------------------------------------

TColumn::TColumn(const TColumnClasses& AClasses) : FSearchData(std::make_unique<TColumnSearchData>()) {
  // Each maker is optional; a null one leaves that attachment null. Ownership is given up by
  // release() and taken again by the setter, which recognises the column as the object's owner.
  if (AClasses.MakeFormatter) SetColumnFormatter(AClasses.MakeFormatter(this).release());
  if (AClasses.MakeUserInterface) SetColumnUserInterface(AClasses.MakeUserInterface(this).release());
  if (AClasses.MakeDataAdaptor) SetColumnDataAdaptor(AClasses.MakeDataAdaptor(this).release());
}

TColumn::~TColumn() {
  FFilter.reset();
  FSearchData.reset();
  // Passing null frees an attachment the column owns and merely lets go of one that belongs
  // elsewhere.
  SetColumnDataAdaptor(nullptr);
  SetColumnFormatter(nullptr);
  SetColumnUserInterface(nullptr);
}

namespace table_column {
// Keeps AOwned either empty or holding exactly ACurrent. An object with another owner is
// referenced but never freed here.
template <class T>
void ReplaceAttached(TObject* AColumn, T*& ACurrent, std::unique_ptr<T>& AOwned, T* AValue) {
  // Setting the same object again must do nothing, or the next line would free the object about to
  // be stored.
  if (AValue == ACurrent) return;
  if (ACurrent && ACurrent == AOwned.get()) AOwned.reset();
  ACurrent = AValue;
  if (AValue && AValue->Owner() == AColumn && AOwned.get() != AValue) AOwned.reset(AValue);
}
}  // namespace table_column

// The adaptor always writes numbers with the column's present formatter, so that
// it never keeps one the column has freed.
void TColumn::SetColumnFormatter(TColumnFormatter* AValue) {
  ReplaceAttached(this, FColumnFormatter, FOwnedFormatter, AValue);
  if (FColumnDataAdaptor) FColumnDataAdaptor->SetColumnFormatter(FColumnFormatter);
}
void TColumn::SetColumnUserInterface(TColumnUserInterface* AValue) {
  ReplaceAttached(this, FColumnUserInterface, FOwnedUserInterface, AValue);
}
void TColumn::SetColumnDataAdaptor(TColumnDataAdaptor* AValue) {
  ReplaceAttached(this, FColumnDataAdaptor, FOwnedDataAdaptor, AValue);
  if (FColumnDataAdaptor) FColumnDataAdaptor->SetColumnFormatter(FColumnFormatter);
}

void TColumn::SetFilter(std::unique_ptr<TBaseFilter> AValue) { FFilter = std::move(AValue); }

std::string TColumn::GetAsString(int AIndex) const {
  // An index outside the data gives the adaptor's text for no item instead of an error, and
  // GetItems is not called.
  if (AIndex >= 0 && AIndex < GetCount()) return FColumnDataAdaptor->AsString(GetItems(AIndex));
  return FColumnDataAdaptor->AsString(nullptr);
}

// Unlike GetAsString, this passes the index straight to GetItems, so the caller must keep it in
// range.
double TColumn::GetAsDouble(int AIndex) const { return FColumnDataAdaptor->AsDouble(GetItems(AIndex)); }

int TColumn::GetAsInteger(int AIndex) const { return FColumnDataAdaptor->AsInteger(GetItems(AIndex)); }

int TColumn::Compare(int AIndex1, int AIndex2) const {
  return FColumnDataAdaptor->Compare(GetItems(AIndex1), GetItems(AIndex2));
}

// For header "Q", unit " m3/s " and factor 3 the text before conversion is "Q [10^3# m3/s]". With
// unit "-" it is "Q [10^3#]", but with factor 0 the dash stays: "Q [-]".
std::string TColumn::GetHeaderAsText(TTextConversionFunction AConvert) const {
  std::string text = FHeader;
  const int factor = FColumnFormatter ? FColumnFormatter->GetDoubleExpFactor() : 0;
  // As the grid draws it: a blank unit is none, and a power of ten stands alone before none or the "-" of a
  // dimensionless measure.
  std::string unit(Trim(FDataUnit));
  if (factor != 0 && unit == "-") unit.clear();
  if (!unit.empty() || factor != 0) {
    text += " [";
    if (factor != 0) text += Format("10^%d#", {factor});
    if (factor != 0 && !unit.empty()) text += " ";
    text += unit;
    text += "]";
  }
  return AConvert ? AConvert(text) : FormattedTextToPlainText(text);
}

// The cache does not record which row map it was computed for, so it has to be reset when the map
// changes as well as when the data does.
void TColumn::Initialize() {
  FMinimumIndex = -1;
  FMaximumIndex = -1;
}

void TColumn::FindMinMaxIndexes(const TTableRowMap* ARowMap) {
  if (GetCount() == 0) {
    FMinimumIndex = FMaximumIndex = -1;
    return;
  }
  const int n = ARowMap ? ARowMap->Count() : GetCount();
  if (n == 0) {
    FMinimumIndex = FMaximumIndex = 0;
    return;
  }
  // The extremes of the values held: a row whose value is missing ("N/A") is no minimum.
  int minimum = -1, maximum = -1;
  const void* minItem = nullptr;
  const void* maxItem = nullptr;
  for (int i = 0; i < n; ++i) {
    // Indexes kept from here on are data rows, not positions in the row map.
    const int index = ARowMap ? ARowMap->Rows()[static_cast<std::size_t>(i)] : i;
    const void* item = GetItems(index);
    if (!FColumnDataAdaptor->HoldsValue(item)) continue;
    // The first row that holds a value seeds both extremes. Later rows replace them only on a
    // strict difference, so the earliest of equal values wins.
    if (minimum < 0) {
      minimum = maximum = index;
      minItem = maxItem = item;
      continue;
    }
    if (FColumnDataAdaptor->Compare(item, maxItem) > 0) {
      maximum = index;
      maxItem = item;
    }
    if (FColumnDataAdaptor->Compare(item, minItem) < 0) {
      minimum = index;
      minItem = item;
    }
  }
  FMinimumIndex = minimum;
  FMaximumIndex = maximum;
}

int TColumn::GetIndexOfMinimum(const TTableRowMap* ARowMap) {
  if (GetCount() == 0) return -1;
  // One pass fills both extremes, so asking for the maximum afterwards costs nothing more. If no
  // row holds a value the index stays -1 and the scan is repeated on the next call.
  if (FMinimumIndex < 0) FindMinMaxIndexes(ARowMap);
  return FMinimumIndex;
}

int TColumn::GetIndexOfMaximum(const TTableRowMap* ARowMap) {
  if (GetCount() == 0) return -1;
  if (FMaximumIndex < 0) FindMinMaxIndexes(ARowMap);
  return FMaximumIndex;
}

int TColumn::QuickExtreme(bool AMaximum) const {
  const int count = GetCount();
  if (count == 0) return -1;
  // Up to 5000 rows each one is visited. With 5001 the step is 5 and there are 1000 visits, the
  // last at row 4995.
  const int step = count >= 5001 ? count / 1000 : 1;
  const int visits = count / step;
  int best = 0;
  const void* bestItem = GetItems(0);
  for (int k = 0; k < visits; ++k) {
    const int index = step * k;
    const void* item = GetItems(index);
    const int c = FColumnDataAdaptor->Compare(item, bestItem);
    // Both tests are strict, so the first sampled row of equal values is kept.
    if (AMaximum ? c >= 1 : c < 0) {
      best = index;
      bestItem = item;
    }
  }
  return best;
}

int TColumn::IndexOfMinimumQuick() const { return QuickExtreme(false); }
int TColumn::IndexOfMaximumQuick() const { return QuickExtreme(true); }

int TColumn::SearchFor(int AStartRow, const std::string& ASearchText, const TTableRowMap* ARowMap) {
  if (GetCount() == 0) return -1;
  const int n = ARowMap ? ARowMap->Count() : GetCount();
  const auto itemAt = [&](int APosition) {
    return GetItems(ARowMap ? ARowMap->Rows()[static_cast<std::size_t>(APosition)] : APosition);
  };
  // Positions after the start row, then from the top up to it.
  std::vector<int> order;
  // The start row itself is left out, so repeating a search moves on. With 5 rows and start 2 the
  // order is 3, 4, 0, 1.
  order.reserve(static_cast<std::size_t>(std::max(n - 1, 0)));
  for (int p = AStartRow + 1; p < n; ++p) order.push_back(p);
  for (int p = 0; p < AStartRow && p < n; ++p) order.push_back(p);

  switch (FSearchData->SearchDataType) {
    case TSearchDataType::sdtDouble: {
      double target = 0;
      // Text that does not parse as a number searches for 0.
      if (!TryStrToFloat(ASearchText, target)) target = 0;
      const double power = TableExpFactorPower(FColumnFormatter->GetDoubleExpFactor());
      // The user types the number as displayed, so it is scaled back to the stored one: 12.5 with
      // factor 3 looks for 12500, and the tolerance grows to 0.01.
      target *= power;
      const double tolerance = 1e-5 * power;
      int best = AStartRow;
      double bestDistance = 1e200;
      for (int p : order) {
        // Without a match within tolerance the nearest value is returned, the first in search
        // order among equals. NaN distances fail both tests and are passed over.
        const double d = std::fabs(FColumnDataAdaptor->AsDouble(itemAt(p)) - target);
        if (d < bestDistance) {
          bestDistance = d;
          best = p;
        }
        if (d < tolerance) return best;
      }
      return best;
    }
    case TSearchDataType::sdtInteger: {
      std::int32_t parsed = 0;
      const std::int64_t target = TryStrToInt(ASearchText, parsed) ? parsed : 0;
      int best = AStartRow;
      std::int64_t bestDistance = std::numeric_limits<std::int32_t>::max();
      for (int p : order) {
        // Taken in 64 bits because two 32-bit values can lie up to 4294967295 apart.
        const std::int64_t d = std::llabs(static_cast<std::int64_t>(FColumnDataAdaptor->AsInteger(itemAt(p))) - target);
        if (d < bestDistance) {
          bestDistance = d;
          best = p;
        }
        if (d == 0) return best;
      }
      return best;
    }
    case TSearchDataType::sdtString: {
      // Needs an attached formatter, whose LocalRowIndex is still 0 after the search.
      FColumnFormatter->LocalRowIndex = 0;
      // Matches anywhere in the text, ignoring ASCII case: "flow" finds "Overflow". An empty
      // search text matches the first row tried.
      const std::string needle = LowerAscii(ASearchText);
      for (int p : order)
        if (LowerAscii(FColumnDataAdaptor->AsString(itemAt(p))).find(needle) != std::string::npos) return p;
      // The start row is returned when no other row matches, so the selection can stay where it
      // is.
      return AStartRow;
    }
  }
  return -1;
}

// --- TColumnList -----------------------------------------------------------------

TColumn* TColumnList::GetItems(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // The list keeps ownership; the pointer is valid until the column is deleted or the list is
  // cleared.
  return FItems[static_cast<std::size_t>(AIndex)].get();
}

int TColumnList::Add(std::unique_ptr<TColumn> AColumn) {
  FItems.push_back(std::move(AColumn));
  return Count() - 1;
}

void TColumnList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  // Destroys the column and moves those after it down by one, so indexes kept for them no longer
  // fit.
  FItems.erase(FItems.begin() + AIndex);
}

// Compares addresses, not contents, and gives -1 for a column that is not in the list.
int TColumnList::IndexOf(const TColumn* AColumn) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AColumn) return static_cast<int>(i);
  return -1;
}

}  // namespace qvx
