// The filters of table columns (on the value filter the model views share) and
// the choice of the settings page that edits a filter.
//
// A column filter stored in a column is a template: the grid clones it, calls
// Initialize with the current row map (which fills the texts the dialog shows:
// the column's header, its smallest and largest visible value with the unit) and
// runs the clone through its callback. An enumeration filter answers by the check
// marks of its values instead of a comparison.
//
// The settings pages are widgets of the user interface; this layer chooses the
// kind of page by the filter's class and asks the page maker the window side
// installs (SetFilterFrameFactory).
//
//   TDoubleColumnFilter filter(&column);
//   filter.Initialize(table.GetRowMapLink());
//   filter.SetCompareType(TFilterCompareType::fctLarger);
//   table.ApplyValueFilter(filter, column);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/base/TableColumn.h"
#include "runtime/Enum.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {

// A value filter bound to a column (not owned).
class TColumnFilter : public TValueFilter {
public:
  explicit TColumnFilter(TColumn* AColumn) : FColumn(AColumn) {}
  std::string ClassName() const override { return "TColumnFilter"; }
  TColumn* Column() const { return FColumn; }
  // Fills the dialog texts from the rows of the row map (all rows without one)
  // and puts the run settings back to their defaults.
  virtual void Initialize(const TTableRowMap* ARowMap) = 0;
  // A new filter of the same class on the same column, with default settings.
  virtual std::unique_ptr<TColumnFilter> Clone() const = 0;

protected:
  // MinValueText and MaxValueText from the extremes, each written by AText;
  // "0 " and the unit for an empty column.
  void FillTexts(const TTableRowMap* ARowMap, const std::function<std::string(double)>& AText);

private:
  TColumn* FColumn = nullptr;
};

// Texts as integers rounded to nearest.
class TIntegerColumnFilter : public TColumnFilter {
public:
  using TColumnFilter::TColumnFilter;
  std::string ClassName() const override { return "TIntegerColumnFilter"; }
  void Initialize(const TTableRowMap* ARowMap) override;
  std::unique_ptr<TColumnFilter> Clone() const override;
};

// Texts with four significant digits.
class TDoubleColumnFilter : public TColumnFilter {
public:
  using TColumnFilter::TColumnFilter;
  std::string ClassName() const override { return "TDoubleColumnFilter"; }
  void Initialize(const TTableRowMap* ARowMap) override;
  std::unique_ptr<TColumnFilter> Clone() const override;
};

// One value of an enumeration filter, checked after creation.
struct TEnumColumnFilterValue {
  std::int32_t FilterValue = 0;
  std::string Description;
  bool CheckValue = true;
};

// Answers the check mark of the first entry that holds the value rounded to the
// nearest integer; false for a value no entry holds.
class TEnumColumnFilter : public TIntegerColumnFilter {
public:
  using TIntegerColumnFilter::TIntegerColumnFilter;
  std::string ClassName() const override { return "TEnumColumnFilter"; }
  bool FilterValue(double AValue) const override;
  // As the integer filter; the run then sets and clears (fedBoth).
  void Initialize(const TTableRowMap* ARowMap) override;
  // The same values and descriptions, all checked again.
  std::unique_ptr<TColumnFilter> Clone() const override;
  void AddValue(std::int32_t AValue, const std::string& ADescription);
  std::vector<TEnumColumnFilterValue>& EnumColumnFilterValueList() { return FValues; }
  const std::vector<TEnumColumnFilterValue>& EnumColumnFilterValueList() const { return FValues; }

private:
  std::vector<TEnumColumnFilterValue> FValues;
};

// --- Settings pages ------------------------------------------------------------

// The kinds of page, as the filter's class chooses them (first match wins):
// enumeration filters, other column filters, coordinates filters, other value filters.
#define QVX_FILTER_FRAME_KIND(X) X(ffkEnum) X(ffkColumn) X(ffkCoordinates) X(ffkValue)
QVX_ENUM(TFilterFrameKind, std::uint8_t, QVX_FILTER_FRAME_KIND)
#undef QVX_FILTER_FRAME_KIND

// A settings page of the filter dialog: its tab caption, and the filter's
// settings copied into the page (FillFrame) and back (ReadFrame).
class TFilterBaseFrame {
public:
  virtual ~TFilterBaseFrame() = default;
  virtual std::string GetCaption() const = 0;
  virtual void SetCaption(const std::string& AValue) {}
  virtual void ReadFrame(TBaseFilter& AFilter) = 0;
  virtual void FillFrame(const TBaseFilter& AFilter) = 0;
};

// Makes the page of a kind for a filter.
using TFilterFrameFactory =
    std::function<std::unique_ptr<TFilterBaseFrame>(TFilterFrameKind AKind, const TBaseFilter& AFilter)>;
// Installs the page maker (an empty one removes it); returns the one it replaces.
TFilterFrameFactory SetFilterFrameFactory(TFilterFrameFactory AFactory);

// The kind of page for the filter's class; raises Exception "Unknown filter: " +
// the class name when no page fits.
TFilterFrameKind FilterFrameKindOf(const TBaseFilter& AFilter);
// The page of the filter; enumeration and column pages get the filter's
// FilterTypeText as caption. Raises "Unknown filter: " + class name when no page
// fits, and Exception "No filter pages are available" without a page maker.
std::unique_ptr<TFilterBaseFrame> CreateFrame(const TBaseFilter& AFilter);

// A filter with the callback that runs it and the page that edits it (the
// dialog's unit of work). Owns all three.
class TFramedFilter {
public:
  using TFilterFunc = std::function<void(TBaseFilter& AFilter)>;
  TFramedFilter(std::unique_ptr<TBaseFilter> AFilter, TFilterFunc AFilterFunc);

  TBaseFilter& Filter() const { return *FFilter; }
  TFilterBaseFrame& FilterFrame() const { return *FFilterFrame; }
  const TFilterFunc& FilterFunc() const { return FFilterFunc; }
  // Calls the callback with the filter when one is set.
  void ExecuteFilter() const;
  // Settings into the page, and back.
  void FillFrame() const { FFilterFrame->FillFrame(*FFilter); }
  void ReadFrame() const { FFilterFrame->ReadFrame(*FFilter); }

private:
  TFilterFunc FFilterFunc;
  std::unique_ptr<TBaseFilter> FFilter;
  std::unique_ptr<TFilterBaseFrame> FFilterFrame;
};

}  // namespace qvx
