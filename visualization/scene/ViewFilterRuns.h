// What the filter functions of the views share: the filter objects a view
// offers its filter frame (coordinates over the model's bounds, values of the
// displayed quantity with its displayed extremes), and the scheme of a run:
// one update bracket of the view's states, the new selection a run may start
// with, the objects an enabling or disabling filter may not switch, and the
// verdict that leaves an object whose value cannot be read as it is.
//
//   auto filter = MakeValueFilter(model, display, contourType, TFilterWholeOne::fwoWhole);
//   InUpdate(states, [&] { ... if (!Skips(*filter, state)) ... });
#pragma once

#include <memory>
#include <optional>

#include "model/Nodes.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityStates.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {

class TDataModel;
class TDisplayManager;
class TReportInformation;

namespace view_filters {

// Digits of the displayed extremes in a value filter's texts.
inline constexpr int kFilterValueDigits = 4;

// A coordinates filter over the model's geometry bounds, its value texts the length unit.
std::unique_ptr<TCoordinatesFilter> MakeCoordinatesFilter(TDataModel& AModel, bool AIs3D, TFilterWholeOne AWholeOrOne);
// A value filter of AContourType titled as the display, its texts the displayed extremes with their unit.
std::unique_ptr<TValueFilter> MakeValueFilter(TDataModel& AModel, const TDisplayManager& ADisplay,
                                              TContourType AContourType, TFilterWholeOne AWholeOrOne);
// The connectivity plot and the plastic points offer no filters.
bool OffersNoFilters(const TReportInformation& ADisplayType);
// The node filters of the views, over every node of the model (null: only a new selection applies):
// by the node's coordinates, and by its soil value of the displayed contour type.
void FilterNodesByCoordinates(TStateManager& AStates, TDataModel* AModel, TObject& AFilter);
void FilterNodesByValue(TStateManager& AStates, TDataModel* AModel, const TDisplayManager& ADisplay, TObject& AFilter);

// Runs AWork inside one update bracket of the states, closed (with its one
// notification) also when AWork raises.
template <class F>
void InUpdate(TStateManager& AStates, F&& AWork) {
  AStates.BeginUpdate();
  try {
    AWork();
  } catch (...) {
    AStates.EndUpdate(true);
    throw;
  }
  AStates.EndUpdate(true);
}

template <class T>
T& FilterAs(TObject& AFilter) {
  auto* filter = dynamic_cast<T*>(&AFilter);
  if (!filter) throw EInvalidCast("Invalid class typecast");
  return *filter;
}

// An enabling filter only switches objects on, a disabling one only off.
inline bool Skips(const TValueFilter& AFilter, bool AState) {
  switch (AFilter.EnableDisable()) {
    case TFilterEnableDisable::fedEnable: return AState;
    case TFilterEnableDisable::fedDisable: return !AState;
    case TFilterEnableDisable::fedBoth: return false;
  }
  return false;
}

// The state every object gets before a run that starts a new selection.
inline bool NewSelectionState(const TValueFilter& AFilter) {
  return AFilter.EnableDisable() != TFilterEnableDisable::fedEnable;
}

// A value the data model reports as missing leaves the object as it is.
inline std::optional<bool> VerdictOf(const TValueFilter& AFilter, double AValue, bool AMissing) {
  if (AMissing) return std::nullopt;
  return AFilter.FilterValue(AValue);
}

// The scheme of the filters over the filter states of nodes: the update
// bracket, the cast, the new selection of every node, and the walk over
// ANodes (none: only the new selection) past the nodes the filter may not
// switch; ATest's verdict (none: the node stays as it is).
template <class TFilterKind, class TTest>
void FilterNodes(TStateManager& AStates, const TNodeList* ANodes, TObject& AFilterObject, TTest&& ATest) {
  InUpdate(AStates, [&] {
    const TFilterKind& filter = FilterAs<TFilterKind>(AFilterObject);
    TStateAccessor& filterStates = AStates.FilterStates();
    if (filter.StartPos() == TFilterStartPos::fspNewSelection)
      filterStates.SetStateByClass<TNodeEntityAdapter>(NewSelectionState(filter));
    if (!ANodes) return;
    for (std::int32_t i = 0; i < ANodes->Count(); ++i) {
      const TNode node = (*ANodes)[i];
      const bool state = filterStates.GetState(node);
      if (Skips(filter, state)) continue;
      const std::optional<bool> verdict = ATest(filter, node);
      if (verdict && *verdict != state) filterStates.SetState(node, *verdict);
    }
  });
}

}  // namespace view_filters
}  // namespace qvx
