// The columns of every table of the program and the three objects attached to
// each: the data adaptor (an item as text, integer or double, comparing items,
// the unit), the formatter (how numbers are written, how cells and the header
// look, the context of the cell being drawn) and the user interface (visible,
// editable, fixed, always sorted). A column does not know the type of its items:
// it hands out opaque item references (`const void*`) that only its adaptor
// reads; a null reference is "no item" and gives an empty text.
//
//   TVectorColumn-like descendants implement GetCount and GetItems;
//   TColumn column(ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface,
//                                TColumnDataAdaptorDouble>());
//
// The row map of a table (display position -> data row) is a TTableRowMap: one
// 32-bit index per visible row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/OwnedObject.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TBaseFilter;
class TColumn;
class TDataModel;

// clang-format off
#define QVX_JUSTIFY(X) \
  X(jfTopLeft) X(jfTop) X(jfTopRight) X(jfLeft) X(jfCenter) X(jfRight) X(jfBottomLeft) X(jfBottom) X(jfBottomRight)
// clang-format on
QVX_ENUM(TJustify, std::uint8_t, QVX_JUSTIFY)
#undef QVX_JUSTIFY
#define QVX_DOUBLE_FORMAT(X) X(dfScientific) X(dfDecimal)
QVX_ENUM(TDoubleFormat, std::uint8_t, QVX_DOUBLE_FORMAT)
#undef QVX_DOUBLE_FORMAT
#define QVX_CELL_BORDER(X) X(cbLeft) X(cbRight) X(cbTop) X(cbBottom)
QVX_ENUM(TCellBorder, std::uint8_t, QVX_CELL_BORDER)
#undef QVX_CELL_BORDER
#define QVX_CELL_BORDER_STYLE(X) X(cbsNone) X(cbsLight) X(cbsFull)
QVX_ENUM(TCellBorderStyle, std::uint8_t, QVX_CELL_BORDER_STYLE)
#undef QVX_CELL_BORDER_STYLE
#define QVX_SEARCH_DATA_TYPE(X) X(sdtDouble) X(sdtInteger) X(sdtString)
QVX_ENUM(TSearchDataType, std::uint8_t, QVX_SEARCH_DATA_TYPE)
#undef QVX_SEARCH_DATA_TYPE

// The styles of a cell's left, right, top and bottom sides.
struct TCellBorders {
  TCellBorderStyle Styles[4] = {TCellBorderStyle::cbsNone, TCellBorderStyle::cbsNone, TCellBorderStyle::cbsNone,
                                TCellBorderStyle::cbsNone};
  TCellBorderStyle operator[](TCellBorder ASide) const { return Styles[static_cast<int>(ASide)]; }
  TCellBorderStyle& operator[](TCellBorder ASide) { return Styles[static_cast<int>(ASide)]; }
  bool operator==(const TCellBorders&) const = default;
};
TCellBorders MakeCellBorders(TCellBorderStyle ALeft, TCellBorderStyle ARight, TCellBorderStyle ATop,
                             TCellBorderStyle ABottom);
// Per side the stronger of the two styles (full over light over none).
TCellBorders MergeCellBorders(const TCellBorders& A, const TCellBorders& B);

// Converts header texts on their way out of a table (FormattedTextToPlainText,
// FormattedTextToReportText).
using TTextConversionFunction = std::string (*)(std::string_view);

// A cell font: face, character height in pixels, colour and style.
struct TTableFont {
  std::string Name = "Tahoma";
  int Height = 12;
  TColor Color = 0;
  TFontStyles Style;
  bool operator==(const TTableFont&) const = default;
};
// The character height in pixels of a point size on a 96 dpi screen (9 gives 12).
int FontHeightOfSize(int APointSize);

// The display rows of a table: display position -> data row index.
class TTableRowMap {
public:
  int Count() const { return static_cast<int>(FRows.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
  std::int32_t Get(int AIndex) const;
  std::int32_t operator[](int AIndex) const { return Get(AIndex); }
  void Add(std::int32_t ARow) { FRows.push_back(ARow); }
  void Exchange(int AIndex1, int AIndex2);
  // The first position holding the row, -1 when none.
  int IndexOf(std::int32_t ARow) const;
  void Clear() { FRows.clear(); }
  void Reserve(int ACount) { FRows.reserve(static_cast<std::size_t>(ACount)); }
  // The entries themselves, for the loops of sorting and filtering.
  std::vector<std::int32_t>& Rows() { return FRows; }
  const std::vector<std::int32_t>& Rows() const { return FRows; }

private:
  std::vector<std::int32_t> FRows;
};

// The item of string columns: the text and its comparison form, in which "a" to
// "z" are upper-cased and everything else is kept. Texts compare in UTF-16
// code-unit order (a code point above U+FFFF sorts where its surrogates do);
// StrLength counts UTF-16 units.
class TStringObject : public TObject {
public:
  explicit TStringObject(std::string_view AValue = {}) { SetValue(AValue); }
  std::string ClassName() const override { return "TStringObject"; }

  const std::string& Value() const { return FValue; }
  void SetValue(std::string_view AValue);
  const std::string& CompareValue() const { return FCompareValue; }
  int StrLength() const { return FLength; }

  // Negative, zero or positive as the comparison forms order.
  static int CompareForms(const TStringObject& A, const TStringObject& B);

private:
  int FLength = 0;
  std::string FValue;
  std::string FCompareValue;
};

// The search settings of a column.
struct TColumnSearchData {
  std::string SearchText;  // the prompt of the search dialog
  std::string SearchString;
  std::string Caption;
  TSearchDataType SearchDataType = TSearchDataType::sdtDouble;
  TColumnSearchData();
};

// Whether a column is visible, editable, fixed (a row-header column that the
// grid keeps in place and every text export includes) or always sorted (always
// the first sort key, never chosen by the user).
class TColumnUserInterface : public TOwnedObject {
public:
  explicit TColumnUserInterface(TObject* AOwner) : TOwnedObject(AOwner) {}
  std::string ClassName() const override { return "TColumnUserInterface"; }
  virtual bool GetIsVisible() const = 0;
  virtual bool GetIsEditable() const = 0;
  virtual bool GetIsFixed() const = 0;
  virtual bool GetIsAlwaysSorted() const = 0;
  bool IsVisible() const { return GetIsVisible(); }
  bool IsEditable() const { return GetIsEditable(); }
  bool IsFixed() const { return GetIsFixed(); }
  bool IsAlwaysSorted() const { return GetIsAlwaysSorted(); }
};

// How a column's numbers are written and how its cells and header look, and the
// context of the cell being formatted or drawn (set by the table manager).
class TColumnFormatter : public TOwnedObject {
public:
  explicit TColumnFormatter(TObject* AOwner) : TOwnedObject(AOwner) {}
  std::string ClassName() const override { return "TColumnFormatter"; }

  virtual TCellBorders GetCellBorders() const = 0;
  virtual TColor GetColor() const = 0;
  virtual const TTableFont& GetFont() const = 0;
  virtual TJustify GetJustify() const = 0;
  virtual TCellBorders GetHeaderCellBorders() const = 0;
  virtual TColor GetHeaderColor() const = 0;
  virtual const TTableFont& GetHeaderFont() const = 0;
  virtual TJustify GetHeaderJustify() const = 0;
  virtual int GetDoubleDigits() const = 0;
  // Values are shown divided by 10^factor and the header says so.
  virtual int GetDoubleExpFactor() const = 0;
  virtual TDoubleFormat GetDoubleFormat() const = 0;
  virtual TColor GetSortColorHigh() const = 0;
  virtual TColor GetSortColorLow() const = 0;
  virtual void SetDoubleDigits(int AValue) = 0;
  virtual void SetDoubleExpFactor(int AValue) = 0;
  virtual void SetDoubleFormat(TDoubleFormat AValue) = 0;
  virtual void SetHeaderJustify(TJustify AValue) = 0;
  virtual void SetJustify(TJustify AValue) = 0;

  // "N/A" for NaN, infinities and magnitudes of 1e200 and more; otherwise the
  // value divided by 10^DoubleExpFactor, fixed with DoubleDigits decimals
  // (dfDecimal) or scientific with DoubleDigits + 1 significant digits and a
  // three-digit exponent (dfScientific), in the user's number format.
  std::string DoubleAsString(double AValue) const;

  // The current cell context.
  int LocalRows = 1;
  int LocalRowIndex = 0;
  const void* Value = nullptr;
  int Row() const { return FRow; }
  void SetRow(int AValue) { FRow = AValue; }

private:
  int FRow = 0;
};

// How the keys of a column can be read for sorting: through Compare of its
// items, or once per sort as doubles or integers compared as the double and
// integer adaptors compare. A descendant that changes Compare answers skCompare.
enum class TSortKeyKind : std::uint8_t { skCompare, skDouble, skInteger };

class TColumnDataAdaptor : public TOwnedObject {
public:
  explicit TColumnDataAdaptor(TObject* AOwner) : TOwnedObject(AOwner) {}
  std::string ClassName() const override { return "TColumnDataAdaptor"; }

  // Compare of the two items gives 0.
  virtual bool SameGroup(const void* AItem1, const void* AItem2) const { return Compare(AItem1, AItem2) == 0; }
  // By AsInteger, then AsDouble, then AsString with "a" to "z" folded.
  virtual int Compare(const void* AItem1, const void* AItem2) const;
  // The unit text of the column's values in the data model's units; empty here.
  virtual std::string DataUnit(const TDataModel* ADataModel) const { return {}; }
  virtual std::string AsString(const void* AItem) const = 0;
  virtual std::int32_t AsInteger(const void* AItem) const = 0;
  virtual double AsDouble(const void* AItem) const = 0;
  // The items are numbers: text exports for spreadsheets write them as numbers.
  virtual bool IsNumeric() const { return false; }
  virtual TSortKeyKind SortKeyKind() const { return TSortKeyKind::skCompare; }
  // Whether the item holds a value (a number that is not missing, NaN, nor infinite); every item here.
  virtual bool HoldsValue(const void* AItem) const { return true; }

  TColumnFormatter* ColumnFormatter() const { return FColumnFormatter; }
  void SetColumnFormatter(TColumnFormatter* AValue) { FColumnFormatter = AValue; }

private:
  TColumnFormatter* FColumnFormatter = nullptr;  // not owned
};

// Items are 32-bit signed integers.
class TColumnDataAdaptorInteger : public TColumnDataAdaptor {
public:
  using TColumnDataAdaptor::TColumnDataAdaptor;
  std::string ClassName() const override { return "TColumnDataAdaptorInteger"; }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  bool IsNumeric() const override { return true; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skInteger; }
};

// Items are doubles. NaN and infinities are invalid and order before every
// finite value.
class TColumnDataAdaptorDouble : public TColumnDataAdaptor {
public:
  using TColumnDataAdaptor::TColumnDataAdaptor;
  std::string ClassName() const override { return "TColumnDataAdaptorDouble"; }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string AsString(const void* AItem) const override;
  // Rounded to nearest, ties to even; ERangeError outside the 32-bit range.
  std::int32_t AsInteger(const void* AItem) const override;
  double AsDouble(const void* AItem) const override;
  bool IsNumeric() const override { return true; }
  TSortKeyKind SortKeyKind() const override { return TSortKeyKind::skDouble; }
  // False for NaN (a value missing, "N/A") and infinities.
  bool HoldsValue(const void* AItem) const override;
  // False below 1e-30 in magnitude (zero included), for NaN and infinities: such
  // values never set a column's exponent factor.
  virtual bool IsValidDouble(double AValue) const;

  // The double comparison of the adaptor: both invalid 0, only the first -1, only
  // the second 1, else the sign of the difference.
  static int CompareDoubles(double A, double B);
};

// Items are TStringObject.
class TColumnDataAdaptorString : public TColumnDataAdaptor {
public:
  using TColumnDataAdaptor::TColumnDataAdaptor;
  std::string ClassName() const override { return "TColumnDataAdaptorString"; }
  int Compare(const void* AItem1, const void* AItem2) const override;
  std::string AsString(const void* AItem) const override;
  std::int32_t AsInteger(const void*) const override { return 0; }
  double AsDouble(const void*) const override { return 0.0; }
};

// The class references a column is made from: makers of its formatter, user
// interface and data adaptor, each given the column as owner.
struct TColumnClasses {
  std::unique_ptr<TColumnFormatter> (*MakeFormatter)(TObject* AOwner) = nullptr;
  std::unique_ptr<TColumnUserInterface> (*MakeUserInterface)(TObject* AOwner) = nullptr;
  std::unique_ptr<TColumnDataAdaptor> (*MakeDataAdaptor)(TObject* AOwner) = nullptr;
};
template <class TFormatter, class TUserInterface, class TAdaptor>
TColumnClasses ColumnClasses() {
  return {
      [](TObject* AOwner) -> std::unique_ptr<TColumnFormatter> { return std::make_unique<TFormatter>(AOwner); },
      [](TObject* AOwner) -> std::unique_ptr<TColumnUserInterface> { return std::make_unique<TUserInterface>(AOwner); },
      [](TObject* AOwner) -> std::unique_ptr<TColumnDataAdaptor> { return std::make_unique<TAdaptor>(AOwner); }};
}

class TColumn : public TObject {
public:
  // Creates the three attached objects with the column as their owner and gives
  // the adaptor the column's formatter.
  explicit TColumn(const TColumnClasses& AClasses);
  ~TColumn() override;
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;
  std::string ClassName() const override { return "TColumn"; }

  virtual int GetCount() const = 0;
  int Count() const { return GetCount(); }
  // The item reference of data row AIndex.
  virtual const void* GetItems(int AIndex) const = 0;
  // The adaptor's text of item i; of a null item when i is not below Count.
  virtual std::string GetAsString(int AIndex) const;
  virtual double GetAsDouble(int AIndex) const;
  int GetAsInteger(int AIndex) const;
  int Compare(int AIndex1, int AIndex2) const;

  const std::string& Header() const { return FHeader; }
  virtual void SetHeader(const std::string& AValue) { FHeader = AValue; }
  const std::string& DataUnit() const { return FDataUnit; }
  void SetDataUnit(const std::string& AValue) { FDataUnit = AValue; }
  // 0 hides the column (not drawn, not exported).
  int Width() const { return FWidth; }
  void SetWidth(int AValue) { FWidth = AValue; }

  // The header, then " [" with "10^n# " when the factor is not 0 and the trimmed
  // unit when the unit is not empty, then "]"; passed through AConvert, or
  // through FormattedTextToPlainText when none is given.
  std::string GetHeaderAsText(TTextConversionFunction AConvert) const;

  // Marks the cached extremes as not computed.
  void Initialize();
  // The data rows of the smallest and largest value among the rows of the row map
  // (all rows without one), of the values the rows hold (HoldsValue: a missing
  // value is no extreme); -1 for an empty column and for rows that hold no value;
  // data row 0 for a row map without rows. Cached until Initialize.
  int GetIndexOfMinimum(const TTableRowMap* ARowMap);
  int GetIndexOfMaximum(const TTableRowMap* ARowMap);
  // Sampled extremes over every data row: every row up to 5000 rows, beyond that
  // every (Count div 1000)-th. Not cached.
  int IndexOfMinimumQuick() const;
  int IndexOfMaximumQuick() const;

  // The position (in the row map, or the data row without one) of the next value
  // that matches ASearchText after AStartRow, wrapping round; see the search data's type.
  virtual int SearchFor(int AStartRow, const std::string& ASearchText, const TTableRowMap* ARowMap);

  TColumnFormatter* ColumnFormatter() const { return FColumnFormatter; }
  TColumnUserInterface* ColumnUserInterface() const { return FColumnUserInterface; }
  TColumnDataAdaptor* ColumnDataAdaptor() const { return FColumnDataAdaptor; }
  // Each setter frees the previous object when the column owns it; an object
  // whose owner is this column passes into the column's keeping.
  void SetColumnFormatter(TColumnFormatter* AValue);
  void SetColumnUserInterface(TColumnUserInterface* AValue);
  void SetColumnDataAdaptor(TColumnDataAdaptor* AValue);

  TColumnSearchData& SearchData() { return *FSearchData; }
  const TColumnSearchData& SearchData() const { return *FSearchData; }
  // The column's filter template; the column frees it.
  TBaseFilter* Filter() const { return FFilter.get(); }
  void SetFilter(std::unique_ptr<TBaseFilter> AValue);

  int MinimumIndex() const { return FMinimumIndex; }
  int MaximumIndex() const { return FMaximumIndex; }

private:
  void FindMinMaxIndexes(const TTableRowMap* ARowMap);
  int QuickExtreme(bool AMaximum) const;

  TColumnFormatter* FColumnFormatter = nullptr;
  TColumnUserInterface* FColumnUserInterface = nullptr;
  TColumnDataAdaptor* FColumnDataAdaptor = nullptr;
  std::unique_ptr<TColumnFormatter> FOwnedFormatter;
  std::unique_ptr<TColumnUserInterface> FOwnedUserInterface;
  std::unique_ptr<TColumnDataAdaptor> FOwnedDataAdaptor;
  std::unique_ptr<TColumnSearchData> FSearchData;
  std::unique_ptr<TBaseFilter> FFilter;
  int FWidth = 1;
  std::string FHeader;
  std::string FDataUnit;
  // -1: not computed. A new column starts so too, so that its first extremes are computed.
  int FMinimumIndex = -1;
  int FMaximumIndex = -1;
};

// The owning list of a table manager's columns.
class TColumnList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TColumn* GetItems(int AIndex) const;
  TColumn* operator[](int AIndex) const { return GetItems(AIndex); }
  // Takes the column; returns its index.
  int Add(std::unique_ptr<TColumn> AColumn);
  int IndexOf(const TColumn* AColumn) const;
  // Removes and frees the column; EListError "List index out of bounds (%d)" outside the list.
  void Delete(int AIndex);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TColumn>> FItems;
};

// 10^n as the tables scale values: the power in single precision widened to double.
double TableExpFactorPower(int AExponent);

}  // namespace qvx
