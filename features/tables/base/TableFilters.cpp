/*
 * Prepares column filters for the filter dialog and pairs each with the page that edits it.
 * Initialize writes the extremes and the header into the filter's texts, and CreateFrame later
 * uses the header text as the page caption, so a filter is initialized before its page is made.
 * The page maker is one shared function that the window side installs. TFramedFilter then holds
 * filter, page and callback together until the filter is run.
 */
#include "features/tables/base/TableFilters.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace table_filters {
TFilterFrameFactory& FrameFactory() {
  // Built on first use, so a page maker can be installed even during static initialization.
  static TFilterFrameFactory factory;
  return factory;
}

void ResetRunSettings(TValueFilter& AFilter) {
  AFilter.SetStartPos(TFilterStartPos::fspKeepOldResults);
  AFilter.SetEnableDisable(TFilterEnableDisable::fedDisable);
  AFilter.SetWholeorOne(TFilterWholeOne::fwoNoQuestion);
}

std::string IntegerText(double AValue) {
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives
  // "4".
  const double rounded = std::nearbyint(AValue);
  // NaN needs its own test because it fails every comparison. The limit lies just below the 64-bit
  // maximum, so the cast below stays in range.
  if (std::isnan(rounded) || std::fabs(rounded) > 9.2e18) return FloatToStr(AValue);
  return IntToStr(static_cast<std::int64_t>(rounded));
}
}  // namespace table_filters

using namespace table_filters;

void TColumnFilter::FillTexts(const TTableRowMap* ARowMap, const std::function<std::string(double)>& AText) {
  const int minimum = FColumn->GetIndexOfMinimum(ARowMap);
  const int maximum = FColumn->GetIndexOfMaximum(ARowMap);
  // Rows that hold no value have no extremes: said so, not as 0.
  const auto text = [&](int AIndex) {
    // A negative index means no extreme was found; the text then carries no unit.
    if (AIndex < 0) return TranslateText("no values");
    return AText(FColumn->GetAsDouble(AIndex)) + " " + FColumn->DataUnit();
  };
  SetMinValueText(text(minimum));
  SetMaxValueText(text(maximum));
  ResetRunSettings(*this);
  SetFilterTypeText(FColumn->Header());
}

void TIntegerColumnFilter::Initialize(const TTableRowMap* ARowMap) { FillTexts(ARowMap, IntegerText); }

std::unique_ptr<TColumnFilter> TIntegerColumnFilter::Clone() const {
  // Passes on the column alone, so the clone has no texts until Initialize runs on it.
  return std::make_unique<TIntegerColumnFilter>(Column());
}

void TDoubleColumnFilter::Initialize(const TTableRowMap* ARowMap) {
  FillTexts(ARowMap, [](double AValue) { return FloatToFormattedText(AValue, 4); });
}

std::unique_ptr<TColumnFilter> TDoubleColumnFilter::Clone() const {
  return std::make_unique<TDoubleColumnFilter>(Column());
}

bool TEnumColumnFilter::FilterValue(double AValue) const {
  const double rounded = std::nearbyint(AValue);
  // Written as a negated range so that NaN is rejected too; the cast to 32 bits is defined only
  // inside this range.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  const auto value = static_cast<std::int32_t>(rounded);
  // The first match decides, so a later duplicate has no effect. A value of 1.6 is looked up as 2.
  for (const TEnumColumnFilterValue& entry : FValues)
    if (entry.FilterValue == value) return entry.CheckValue;
  return false;
}

void TEnumColumnFilter::Initialize(const TTableRowMap* ARowMap) {
  TIntegerColumnFilter::Initialize(ARowMap);
  // Must follow the inherited Initialize, which resets this setting to fedDisable.
  SetEnableDisable(TFilterEnableDisable::fedBoth);
}

std::unique_ptr<TColumnFilter> TEnumColumnFilter::Clone() const {
  auto clone = std::make_unique<TEnumColumnFilter>(Column());
  // AddValue checks each entry it adds, which is why the clone does not take over cleared check
  // marks.
  for (const TEnumColumnFilterValue& entry : FValues) clone->AddValue(entry.FilterValue, entry.Description);
  return clone;
}

void TEnumColumnFilter::AddValue(std::int32_t AValue, const std::string& ADescription) {
  FValues.push_back({AValue, ADescription, true});
}

// --- Settings pages ----------------------------------------------------------------

TFilterFrameFactory SetFilterFrameFactory(TFilterFrameFactory AFactory) {
  // Handing back the previous maker lets a caller restore it later.
  TFilterFrameFactory previous = std::move(FrameFactory());
  FrameFactory() = std::move(AFactory);
  return previous;
}

TFilterFrameKind FilterFrameKindOf(const TBaseFilter& AFilter) {
  // The order matters: an enumeration filter is also a column filter, and a column filter is also
  // a value filter, so the most derived class is tested first.
  if (dynamic_cast<const TEnumColumnFilter*>(&AFilter)) return TFilterFrameKind::ffkEnum;
  if (dynamic_cast<const TColumnFilter*>(&AFilter)) return TFilterFrameKind::ffkColumn;
  if (dynamic_cast<const TCoordinatesFilter*>(&AFilter)) return TFilterFrameKind::ffkCoordinates;
  if (dynamic_cast<const TValueFilter*>(&AFilter)) return TFilterFrameKind::ffkValue;
  throw Exception("Unknown filter: " + AFilter.ClassName());
}

std::unique_ptr<TFilterBaseFrame> CreateFrame(const TBaseFilter& AFilter) {
  const TFilterFrameKind kind = FilterFrameKindOf(AFilter);
  if (!FrameFactory()) throw Exception("No filter pages are available");
  std::unique_ptr<TFilterBaseFrame> frame = FrameFactory()(kind, AFilter);
  if (!frame) throw Exception("Unknown filter: " + AFilter.ClassName());
  if (kind == TFilterFrameKind::ffkEnum || kind == TFilterFrameKind::ffkColumn)
    frame->SetCaption(static_cast<const TValueFilter&>(AFilter).FilterTypeText());
  return frame;
}

TFramedFilter::TFramedFilter(std::unique_ptr<TBaseFilter> AFilter, TFilterFunc AFilterFunc)
    : FFilterFunc(std::move(AFilterFunc)), FFilter(std::move(AFilter)), FFilterFrame(CreateFrame(*FFilter)) {}

void TFramedFilter::ExecuteFilter() const {
  if (FFilterFunc) FFilterFunc(*FFilter);
}

}  // namespace qvx
