// The chart windows' three display switches (the legend, the legend in the
// chart, the value indication), each in the main menu and in the popup menu,
// kept checked alike and passed on to the chart; and the look-up of a window's
// menu action by its caption path.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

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

  // The captions of the three switches (translated where they are added).
  struct TCaptions {
    const char* Legend;
    const char* LegendInChart;
    const char* ValueIndication;
  };
  // Adds the three switches, checkable, to a window's View menu (Legend, LegendInChart, ValueIndication) or to
  // its popup's View menu (the Popup ones); a click on one passes its state on to the chart AChart gives.
  void AddToMainMenu(TQtMenuEntry& AView, const TCaptions& ACaptions,
                     std::function<TVisualizationCurveChart&()> AChart);
  void AddToPopup(QMenu& AView, const TCaptions& ACaptions, std::function<TVisualizationCurveChart&()> AChart);

  void SetShowLegend(TVisualizationCurveChart& AChart, bool AValue) const;
  void SetShowLegendInChart(TVisualizationCurveChart& AChart, bool AValue) const;
  void SetShowValues(TVisualizationCurveChart& AChart, bool AValue) const;
};

// The action at the caption path, from the captions of the menu bar's menus
// down; null when there is none.
QAction* MenuBarActionByPath(const TQtMenuEntry& AMainMenu, const std::vector<std::string>& APath);

}  // namespace qvx
