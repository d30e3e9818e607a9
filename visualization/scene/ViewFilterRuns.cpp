/*
 * Builds the coordinate and value filters together with the texts they offer, and runs such
 * filters over a model's nodes. The coordinate run judges a node by its position alone; the value
 * run reads the result that the display manager shows at the time of the call. Both runs hand
 * FilterNodes a verdict function for a single node.
 */
#include "visualization/scene/ViewFilterRuns.h"

#include <cmath>
#include <string>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"

namespace qvx::view_filters {

std::unique_ptr<TCoordinatesFilter> MakeCoordinatesFilter(TDataModel& AModel, bool AIs3D, TFilterWholeOne AWholeOrOne) {
  auto filter = std::make_unique<TCoordinatesFilter>(AModel.GeometryBounds(), AIs3D);
  filter->SetWholeorOne(AWholeOrOne);
  // The unit of X stands for all coordinates, and both ends of the filter show it.
  const std::string unit = AModel.GetUnit(TContourType::ctX);
  filter->SetMinValueText(unit);
  filter->SetMaxValueText(unit);
  return filter;
}

std::unique_ptr<TValueFilter> MakeValueFilter(TDataModel& AModel, const TDisplayManager& ADisplay,
                                              TContourType AContourType, TFilterWholeOne AWholeOrOne) {
  auto filter = std::make_unique<TValueFilter>();
  filter->SetWholeorOne(AWholeOrOne);
  filter->SetFilterTypeText(ADisplay.GetTitle());
  const std::string unit = " " + AModel.GetUnit(AContourType);
  // A plot that shows no value (its range still the empty one) has no extremes to offer: said so.
  const double low = ADisplay.MinDisplayedValue(), high = ADisplay.MaxDisplayedValue();
  // An inverted range fails low <= high, and the kNoRange tests also catch a single end of that
  // size. Equal ends pass: a plot with the same value everywhere, say 5, offers 5 as both minimum
  // and maximum.
  const bool held = std::isfinite(low) && std::isfinite(high) && low <= high &&
                    std::fabs(low) < TDisplayManager::kNoRange && std::fabs(high) < TDisplayManager::kNoRange;
  filter->SetMinValueText(held ? FloatToFormattedText(low, kFilterValueDigits) + unit : TranslateText("no values"));
  filter->SetMaxValueText(held ? FloatToFormattedText(high, kFilterValueDigits) + unit : TranslateText("no values"));
  return filter;
}

bool OffersNoFilters(const TReportInformation& ADisplayType) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  // Null when there is no catalogue, and IsEqual below then receives that null.
  const TReportInformation* connectivity =
      catalogue ? catalogue->NamedItem(TNamedReportItem::nriConnectivityPlot) : nullptr;
  return ADisplayType.IsEqual(connectivity) || ADisplayType.HasPlasticPoints();
}

void FilterNodesByCoordinates(TStateManager& AStates, TDataModel* AModel, TObject& AFilter) {
  FilterNodes<TCoordinatesFilter>(AStates, AModel ? &AModel->Nodes() : nullptr, AFilter,
                                  [](const TCoordinatesFilter& AFilter, const TNode& ANode) -> std::optional<bool> {
                                    // The optional is filled for every node, since a position,
                                    // unlike a result, cannot be missing.
                                    return AFilter.FilterCoordinate(ANode.Coord());
                                  });
}

void FilterNodesByValue(TStateManager& AStates, TDataModel* AModel, const TDisplayManager& ADisplay, TObject& AFilter) {
  // Contour type and state index are read once, before the run, so all nodes are judged by the
  // same result.
  const TContourType contourType = ADisplay.DisplayType().GetLeadingContourType();
  const std::int32_t stateIndex = ADisplay.StateParameterIndex();
  FilterNodes<TValueFilter>(
      AStates, AModel ? &AModel->Nodes() : nullptr, AFilter, [&](const TValueFilter& AFilter, const TNode& ANode) {
        // Handed on beside the value, so that VerdictOf can tell a node without a result from one
        // whose value is 0. The lambda dereferences AModel and thus relies on not being called
        // when the node list is null.
        bool missing = false;
        const double value =
            AModel->GetSoilNodeContourTypeData(contourType, nullptr, ANode, nullptr, stateIndex, 0, true, &missing);
        return VerdictOf(AFilter, value, missing);
      });
}

}  // namespace qvx::view_filters
