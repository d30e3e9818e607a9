/*
 * Builds each display switch twice, once for the main menu and once for the popup, and joins the
 * two copies through the chart. A click on either copy ends in the same SetShow method, which
 * checks both actions and then tells the chart. Both Add methods must therefore have run before a
 * switch is used.
 */
#include "features/curves/qt/ChartDisplayActions.h"

#include <QAction>
#include <QList>
#include <QMenu>

#include "core/Translate.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx {

// Dereferences the main and the popup action without a null check. QAction::setChecked emits
// toggled but not triggered, so checking the twin does not call this method again through the
// popup's connection.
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

void TChartDisplayActions::AddToMainMenu(TQtMenuEntry& AView, const TCaptions& ACaptions,
                                         std::function<TVisualizationCurveChart&()> AChart) {
  // The handler captures this and reads Legend at the click, so the struct must stay at its
  // address while the menu lives. AChart is also asked only then.
  Legend = AView
               .AddItem(TranslateText(ACaptions.Legend),
                        [this, AChart](TMenuEntry&) { SetShowLegend(AChart(), Legend->isChecked()); })
               .Action();
  LegendInChart =
      AView
          .AddItem(TranslateText(ACaptions.LegendInChart),
                   [this, AChart](TMenuEntry&) { SetShowLegendInChart(AChart(), LegendInChart->isChecked()); })
          .Action();
  ValueIndication = AView
                        .AddItem(TranslateText(ACaptions.ValueIndication),
                                 [this, AChart](TMenuEntry&) { SetShowValues(AChart(), ValueIndication->isChecked()); })
                        .Action();
  // A click flips the state of a checkable action only; otherwise the handlers would read an
  // unchanged isChecked.
  for (QAction* action : {Legend, LegendInChart, ValueIndication}) action->setCheckable(true);
}

void TChartDisplayActions::AddToPopup(QMenu& AView, const TCaptions& ACaptions,
                                      std::function<TVisualizationCurveChart&()> AChart) {
  const auto add = [&AView](const char* ACaption) {
    QAction* action = AView.addAction(QString::fromStdString(TranslateText(ACaption)));
    action->setCheckable(true);
    return action;
  };
  PopupLegend = add(ACaptions.Legend);
  // The menu is the connection's context, so the connection ends with it.
  QObject::connect(PopupLegend, &QAction::triggered, &AView,
                   [this, AChart](bool AChecked) { SetShowLegend(AChart(), AChecked); });
  PopupLegendInChart = add(ACaptions.LegendInChart);
  QObject::connect(PopupLegendInChart, &QAction::triggered, &AView,
                   [this, AChart](bool AChecked) { SetShowLegendInChart(AChart(), AChecked); });
  PopupValueIndication = add(ACaptions.ValueIndication);
  QObject::connect(PopupValueIndication, &QAction::triggered, &AView,
                   [this, AChart](bool AChecked) { SetShowValues(AChart(), AChecked); });
}

QAction* MenuBarActionByPath(const TQtMenuEntry& AMainMenu, const std::vector<std::string>& APath) {
  QList<QAction*> top;
  for (QMenu* menu : AMainMenu.Menus()) top.push_back(menu->menuAction());
  return FindActionByPath(top, APath);
}

}  // namespace qvx
