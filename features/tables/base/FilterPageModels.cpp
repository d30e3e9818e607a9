/*
 * Moves the settings of a table filter into the fields of a dialog page and back: FillFrame copies
 * filter to page, ReadFrame writes the possibly edited fields to the filter. FillFrame has to run
 * first, because ReadFrame relies on state it leaves, such as whether the start question is shown.
 * The value page holds the common logic; the column and coordinates pages run it and add their
 * own, while the enumeration page shares just the start question helpers. A filter of the wrong
 * class raises EInvalidCast.
 */
#include "features/tables/base/FilterPageModels.h"

#include <cmath>

#include "core/Box.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

// Without a start question AIndex keeps its old value, so it means something only while AVisible
// is true.
void FillStartPos(const TValueFilter& AFilter, bool& AVisible, int& AIndex) {
  switch (AFilter.StartPos()) {
    case TFilterStartPos::fspNoStartQuestion: AVisible = false; break;
    case TFilterStartPos::fspKeepOldResults:
      AVisible = true;
      AIndex = 0;
      break;
    case TFilterStartPos::fspNewSelection:
      AVisible = true;
      AIndex = 1;
      break;
  }
}

// A hidden question leaves the filter untouched, so fspNoStartQuestion survives a fill and read.
// When visible, any index but 0, even -1, means a new selection.
void ReadStartPos(TValueFilter& AFilter, bool AVisible, int AIndex) {
  if (!AVisible) return;
  AFilter.SetStartPos(AIndex == 0 ? TFilterStartPos::fspKeepOldResults : TFilterStartPos::fspNewSelection);
}

// --- the value page -----------------------------------------------------------------------

TFilterValuePage::TFilterValuePage() = default;

std::string TFilterValuePage::GetCaption() const { return TranslateText("Values"); }

// The order is that of CompareIndex in FillFrame and ReadFrame: index 2 is "<>", fctUnEqual.
// Change all three together.
const std::vector<std::string>& TFilterValuePage::CompareItems() {
  static const std::vector<std::string> items{"<", "=", "<>", ">"};
  return items;
}

const TValueFilter& TFilterValuePage::ValueFilterOf(const TBaseFilter& AFilter) {
  const auto* filter = dynamic_cast<const TValueFilter*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  return *filter;
}

TValueFilter& TFilterValuePage::ValueFilterOf(TBaseFilter& AFilter) {
  auto* filter = dynamic_cast<TValueFilter*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  return *filter;
}

void TFilterValuePage::FillFrame(const TBaseFilter& AFilter) {
  const TValueFilter& filter = ValueFilterOf(AFilter);
  FilterTypeText = filter.FilterTypeText();
  MinValueText = filter.MinValueText();
  MaxValueText = filter.MaxValueText();
  FillStartPos(filter, StartFromVisible, StartFromIndex);
  // Here 0 is disable and 1 is enable; the enumeration page numbers its directions differently.
  DirectionIndex = filter.EnableDisable() == TFilterEnableDisable::fedDisable ? 0 : 1;
  switch (filter.CompareType()) {
    case TFilterCompareType::fctLess: CompareIndex = 0; break;
    case TFilterCompareType::fctEqual: CompareIndex = 1; break;
    case TFilterCompareType::fctUnEqual: CompareIndex = 2; break;
    case TFilterCompareType::fctLarger: CompareIndex = 3; break;
  }
  CompareValue = filter.TestValue();
  // Drops text typed for an earlier filter, which ReadFrame would otherwise store in place of this
  // filter's value.
  CompareText.reset();
  switch (filter.WholeorOne()) {
    case TFilterWholeOne::fwoNoQuestion: WholeItemVisible = false; break;
    case TFilterWholeOne::fwoWhole:
      WholeItemVisible = true;
      WholeItemChecked = true;
      break;
    case TFilterWholeOne::fwoOne:
      WholeItemVisible = true;
      WholeItemChecked = false;
      break;
  }
}

void TFilterValuePage::ReadFrame(TBaseFilter& AFilter) {
  TValueFilter& filter = ValueFilterOf(AFilter);
  ReadStartPos(filter, StartFromVisible, StartFromIndex);
  filter.SetEnableDisable(DirectionIndex == 1 ? TFilterEnableDisable::fedEnable : TFilterEnableDisable::fedDisable);
  switch (CompareIndex) {
    case 1: filter.SetCompareType(TFilterCompareType::fctEqual); break;
    case 2: filter.SetCompareType(TFilterCompareType::fctUnEqual); break;
    case 3: filter.SetCompareType(TFilterCompareType::fctLarger); break;
    default: filter.SetCompareType(TFilterCompareType::fctLess); break;
  }
  if (CompareText) {
    double typed = 0;
    // Text that is no number, or is infinite or NaN, is ignored and the previous CompareValue
    // stays.
    if (TryStrToFloat(*CompareText, typed) && std::isfinite(typed)) CompareValue = typed;
    CompareText.reset();
  }
  // Whole-number columns round after the text is taken over, so typed fractions are caught too. In
  // the default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4.
  if (CompareDecimals == 0) CompareValue = std::nearbyint(CompareValue);
  filter.SetTestValue(CompareValue);
  if (WholeItemVisible) filter.SetWholeorOne(WholeItemChecked ? TFilterWholeOne::fwoWhole : TFilterWholeOne::fwoOne);
}

std::string TFilterValuePage::CompareValueText() const {
  if (CompareDecimals >= 0) return FloatToStrF(CompareValue, TFloatFormat::ffFixed, 15, CompareDecimals);
  return FloatToStr(CompareValue);
}

// --- the column page ----------------------------------------------------------------------

void TFilterColumnPage::FillFrame(const TBaseFilter& AFilter) {
  TFilterValuePage::FillFrame(AFilter);
  // 0 makes ReadFrame round and CompareValueText print no decimals; -1 turns both off.
  CompareDecimals = dynamic_cast<const TIntegerColumnFilter*>(&AFilter) ? 0 : -1;
}

// --- the coordinates page -----------------------------------------------------------------

std::string TFilterCoordinatesPage::GetCaption() const { return TranslateText("Coordinates"); }

void TFilterCoordinatesPage::FillFrame(const TBaseFilter& AFilter) {
  const auto* filter = dynamic_cast<const TCoordinatesFilter*>(&AFilter);
  // Checked before the base call, so a wrong filter leaves the page unchanged.
  if (!filter) throw EInvalidCast("Invalid class typecast");
  TFilterValuePage::FillFrame(AFilter);
  FilterTypeVisible = false;
  const TBox& bounds = filter->ModelBounds();
  FHasBounds = !bounds.IsEmpty();
  FMin = {bounds.MinX(), bounds.MinY(), bounds.MinZ()};
  FMax = {bounds.MaxX(), bounds.MaxY(), bounds.MaxZ()};
  // Taken from the filter, not from the page's MinValueText, which ShowBounds overwrites with
  // number and unit.
  FUnitText = filter->MinValueText();
  CoordinateItems = filter->Is3D() ? std::vector<std::string>{"X", "Y", "Z"} : std::vector<std::string>{"X", "Y"};
  const int tested = filter->TestedCoordinate();
  // A tested Z (2) in a 2D model has no entry among the two items, so nothing is selected.
  CoordinateIndex = tested < static_cast<int>(CoordinateItems.size()) ? tested : -1;
  ShowBounds(tested);
}

void TFilterCoordinatesPage::ReadFrame(TBaseFilter& AFilter) {
  auto* filter = dynamic_cast<TCoordinatesFilter*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  // The cast above comes first, so a value filter of another class is refused before the base
  // writes anything to it.
  TFilterValuePage::ReadFrame(AFilter);
  // No selection (-1) is stored as X, like index 0.
  filter->SetTestedCoordinate(CoordinateIndex == 1 ? 1 : (CoordinateIndex == 2 ? 2 : 0));
}

// An index outside the items is ignored. -1 clears the selection but leaves the bounds texts of
// the last coordinate.
void TFilterCoordinatesPage::SetCoordinateIndex(int AIndex) {
  if (AIndex < -1 || AIndex >= static_cast<int>(CoordinateItems.size())) return;
  CoordinateIndex = AIndex;
  if (AIndex >= 0) ShowBounds(AIndex);
}

// With empty model bounds the texts stay as the filter gave them.
void TFilterCoordinatesPage::ShowBounds(int ACoordinate) {
  if (!FHasBounds || ACoordinate < 0 || ACoordinate > 2) return;
  const auto index = static_cast<std::size_t>(ACoordinate);
  MinValueText = FloatToFormattedText(FMin[index], 4) + " " + FUnitText;
  MaxValueText = FloatToFormattedText(FMax[index], 4) + " " + FUnitText;
}

// --- the enumeration page -----------------------------------------------------------------

void TFilterEnumPage::FillFrame(const TBaseFilter& AFilter) {
  const auto* filter = dynamic_cast<const TValueFilter*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  FillStartPos(*filter, StartFromVisible, StartFromIndex);
  // The cast round-trips through ReadFrame only while the enumerators have the values enable 0,
  // disable 1 and both 2.
  DirectionIndex = static_cast<int>(filter->EnableDisable());
  if (const auto* enumFilter = dynamic_cast<const TEnumColumnFilter*>(filter)) {
    Options.clear();
    for (const TEnumColumnFilterValue& entry : enumFilter->EnumColumnFilterValueList())
      Options.push_back({entry.Description, entry.CheckValue});
  }
}

void TFilterEnumPage::ReadFrame(TBaseFilter& AFilter) {
  auto* filter = dynamic_cast<TValueFilter*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  ReadStartPos(*filter, StartFromVisible, StartFromIndex);
  switch (DirectionIndex) {
    case 1: filter->SetEnableDisable(TFilterEnableDisable::fedDisable); break;
    case 2: filter->SetEnableDisable(TFilterEnableDisable::fedBoth); break;
    default: filter->SetEnableDisable(TFilterEnableDisable::fedEnable); break;
  }
  if (auto* enumFilter = dynamic_cast<TEnumColumnFilter*>(filter)) {
    auto& values = enumFilter->EnumColumnFilterValueList();
    // Options match the filter's values by position, so neither list may be reordered between fill
    // and read. If the lengths differ, the surplus values keep their check state.
    for (std::size_t i = 0; i < values.size() && i < Options.size(); ++i) values[i].CheckValue = Options[i].Checked;
  }
}

}  // namespace qvx
