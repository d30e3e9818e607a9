// The windows of the subsystems above the view windows that a view opens from
// its menus, keys and popup: the model tables of structures, the filter
// dialog, charts of a picked point and the animation of a view. Each is a hook
// that its subsystem fills when it starts; a view hides the item of an absent
// hook (and leaves its key unused), so nothing is offered that cannot open.
#pragma once

#include <functional>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TFrmVisualization;
class TPlotRec;
class TVistarProjectManager;

struct TNeighbourWindows {
  // The table of the view's project's structures of the kind (fixed-end anchors, node-to-node anchors, wells,
  // drains, added masses), or of the selected ones only.
  std::function<void(TFrmVisualization& AView, TModelComponentType AKind, bool ASelectedOnly)> ShowStructureTable;
  // The filter dialog over the view's data, modal.
  std::function<void(TFrmVisualization& AView)> ShowFilter;
  // A chart of the curves of the picked node or stress point.
  std::function<void(TFrmVisualization& AView, const TPlotRec& APicked)> CreateChart;
  // An animation of the view over the project's steps.
  std::function<void(TFrmVisualization& AView)> CreateAnimation;
};

// The installed hooks (empty until the subsystems start).
TNeighbourWindows& NeighbourWindows();

}  // namespace qvx
