// The state and rules of the settings pages of the filter dialog, without
// widgets: which controls show, what they hold, and the copying of a filter's
// settings into the page (FillFrame) and back (ReadFrame). The dialog's widgets
// bind to these models; the tests run them alone.
//
//   TFilterValuePage page;
//   page.FillFrame(filter);         // filter -> page
//   page.CompareIndex = 3;          // the user picks ">"
//   page.ReadFrame(filter);         // page -> filter
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "features/tables/base/TableFilters.h"

namespace qvx {

// A value filter's page: the data group's three texts, the comparison, the
// value, the "whole item" question, where to start and what to do.
class TFilterValuePage : public TFilterBaseFrame {
public:
  TFilterValuePage();
  // "Values".
  std::string GetCaption() const override;
  // Raises EInvalidCast for a filter that is not a value filter.
  void FillFrame(const TBaseFilter& AFilter) override;
  void ReadFrame(TBaseFilter& AFilter) override;

  // The compare items "<", "=", "<>", ">".
  static const std::vector<std::string>& CompareItems();

  std::string FilterTypeText = "Filter type";
  std::string MinValueText = "Min value";
  std::string MaxValueText = "Max value";
  bool FilterTypeVisible = true;
  // Index into CompareItems; -1 for none.
  int CompareIndex = 0;
  double CompareValue = 0;
  // The typed text of the value, when the user typed one that the edit has not
  // taken yet; ReadFrame reads it (in the user's number format) before CompareValue.
  std::optional<std::string> CompareText;
  // Decimals the value is shown with: -1 as many as it needs, 0 an integer.
  int CompareDecimals = -1;
  bool WholeItemVisible = true;
  bool WholeItemChecked = false;
  // "Filter on": "Current state", "Whole model".
  bool StartFromVisible = true;
  int StartFromIndex = 0;
  // "Action": "Disable items", "Enable items".
  int DirectionIndex = 0;

  // The value as the edit shows it.
  std::string CompareValueText() const;

protected:
  static const TValueFilter& ValueFilterOf(const TBaseFilter& AFilter);
  static TValueFilter& ValueFilterOf(TBaseFilter& AFilter);
};

// A column filter's page: the value page with the filter's type text as caption;
// integer columns take whole numbers.
class TFilterColumnPage : public TFilterValuePage {
public:
  std::string GetCaption() const override { return FCaption; }
  void SetCaption(const std::string& AValue) override { FCaption = AValue; }
  void FillFrame(const TBaseFilter& AFilter) override;

private:
  std::string FCaption;
};

// A coordinates filter's page: the coordinate list replaces the type text, and
// the data group shows the model's bounds of the chosen coordinate.
class TFilterCoordinatesPage : public TFilterValuePage {
public:
  // "Coordinates".
  std::string GetCaption() const override;
  // Raises EInvalidCast for a filter that is not a coordinates filter.
  void FillFrame(const TBaseFilter& AFilter) override;
  void ReadFrame(TBaseFilter& AFilter) override;
  // The user picks a coordinate: the bounds of it are shown.
  void SetCoordinateIndex(int AIndex);

  // "X", "Y" and, in 3D, "Z".
  std::vector<std::string> CoordinateItems{"X", "Y", "Z"};
  // -1 for none.
  int CoordinateIndex = 0;

private:
  void ShowBounds(int ACoordinate);

  // The model's bounds per coordinate (x, y, z), when known.
  bool FHasBounds = false;
  std::array<double, 3> FMin{};
  std::array<double, 3> FMax{};
  std::string FUnitText;
};

// An enumeration filter's page: where to start, what to do, and one check box per value.
class TFilterEnumPage : public TFilterBaseFrame {
public:
  std::string GetCaption() const override { return FCaption; }
  void SetCaption(const std::string& AValue) override { FCaption = AValue; }
  void FillFrame(const TBaseFilter& AFilter) override;
  void ReadFrame(TBaseFilter& AFilter) override;

  struct TOption {
    std::string Description;
    bool Checked = true;
  };
  // "Start from": "Keep current state", "Start new selection".
  bool StartFromVisible = true;
  int StartFromIndex = 0;
  // "Action": "Only set items", "Only clear items", "Both set and clear items".
  int DirectionIndex = 0;
  std::vector<TOption> Options;

private:
  std::string FCaption;
};

// The start page of the filter dialog: item 0 keeps the old results, any
// other starts a new selection; no change while the question is hidden.
void ReadStartPos(TValueFilter& AFilter, bool AVisible, int AIndex);
void FillStartPos(const TValueFilter& AFilter, bool& AVisible, int& AIndex);

}  // namespace qvx
