#include "features/curves/qt/ChartDisplayActions.h"

#include <QAction>
#include <QList>
#include <QMenu>

#include "features/curves/qt/VisualizationCurveChart.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx {

void TChartDisplayActions::SetShowLegend(TVisualizationCurveChart& AChart, bool AValue) const {
  Legend->setChecked(AValue);
  PopupLegend->setChecked(AValue);
  AChart.SetShowLegend(AValue);
}

void TChartDisplayActions::SetShowLegendInChart(TVisualizationCurveChart& AChart, bool AValue) const {
  LegendInChart->setChecked(AValue);
  PopupLegendInChart->setChecked(AValue);
  AChart.SetShowLegendInChart(AValue);
}

void TChartDisplayActions::SetShowValues(TVisualizationCurveChart& AChart, bool AValue) const {
  ValueIndication->setChecked(AValue);
  PopupValueIndication->setChecked(AValue);
  AChart.SetShowValues(AValue);
}

QAction* MenuBarActionByPath(const TQtMenuEntry& AMainMenu, const std::vector<std::string>& APath) {
  QList<QAction*> top;
  for (QMenu* menu : AMainMenu.Menus()) top.push_back(menu->menuAction());
  return FindActionByPath(top, APath);
}

}  // namespace qvx
