// TFormHintBox: the hint tool's floating window ("Hint box"): the information
// tree of the object under the pointer and, for soil and stress points of
// results, a chart of its Mohr circles with the material's failure line. It
// shows without taking the focus, keeps its placement and, when the user
// closes it, hides and tells the tool.
#pragma once

#include <QWidget>

#include "ui/views/HintInformation.h"

class QStandardItemModel;
class QTreeView;

class QChartView;
class QLineSeries;

namespace qvx {

class TFormHintBox : public QWidget, public THintBox_Abstract {
public:
  TFormHintBox();
  ~TFormHintBox() override;

  bool IsShowing() const override { return isVisible(); }
  void ShowBox() override;
  void HideBox() override { hide(); }
  void ShowHitInformation(const THintSource& ASource) override;

  QTreeView* Tree() const { return FTreeMain; }
  QStandardItemModel* TreeModel() const { return FModel; }
  // The chart panel (hidden unless the hit has a chart).
  QChartView* ChartView() const { return FChartView; }
  QLineSeries* CircleSeries() const { return FCircles; }
  QLineSeries* FailureSeries() const { return FFailure; }
  const THintTree& ShownTree() const { return FTree; }

protected:
  void closeEvent(QCloseEvent* AEvent) override;

private:
  void ShowChart(const THintChart& AChart, const TDataModel* AModel);

  QTreeView* FTreeMain = nullptr;
  QStandardItemModel* FModel = nullptr;
  QChartView* FChartView = nullptr;
  QLineSeries* FCircles = nullptr;
  QLineSeries* FFailure = nullptr;
  THintTree FTree;
};

// The hint tools make their boxes as tool windows.
void InstallHintBox();

}  // namespace qvx
