// The chart windows' three display switches (the legend, the legend in the
// chart, the value indication), each in the main menu and in the popup menu,
// kept checked alike and passed on to the chart; and the look-up of a window's
// menu action by its caption path.
#pragma once

#include <string>
#include <vector>

class QAction;

namespace qvx {

class TQtMenuEntry;
class TVisualizationCurveChart;

struct TChartDisplayActions {
  QAction* Legend = nullptr;
  QAction* LegendInChart = nullptr;
  QAction* ValueIndication = nullptr;
  QAction* PopupLegend = nullptr;
  QAction* PopupLegendInChart = nullptr;
  QAction* PopupValueIndication = nullptr;

  void SetShowLegend(TVisualizationCurveChart& AChart, bool AValue) const;
  void SetShowLegendInChart(TVisualizationCurveChart& AChart, bool AValue) const;
  void SetShowValues(TVisualizationCurveChart& AChart, bool AValue) const;
};

// The action at the caption path, from the captions of the menu bar's menus
// down; null when there is none.
QAction* MenuBarActionByPath(const TQtMenuEntry& AMainMenu, const std::vector<std::string>& APath);

}  // namespace qvx
