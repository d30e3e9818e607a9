// The chart window's two dialogs over a chart's curves, one tab per curve:
//
// TfrmDynResults, "Dynamics data" of Fourier charts: the data points in total
// and used, the frequency interval and the maximum value each curve carries
// for its spectrum (shown modally).
//
// TFrmAriasDurationDialog, "Arias duration" of Arias intensity charts: the
// time between a lower and an upper intensity level of each curve, its levels
// kept per tab (shown beside the chart; SetState fills it anew).
//
//   TfrmDynResults dynamics(window, &graph);
//   dynamics.exec();
//   TFrmAriasDurationDialog arias(window);
//   arias.SetState(graph);
//   arias.show();
#pragma once

#include <QDialog>
#include <string>

#include "features/curves/AriasDuration.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
QT_END_NAMESPACE

namespace qvx {

class TGraph;

class TfrmDynResults : public QDialog {
public:
  TfrmDynResults(QWidget* AOwner, TGraph* AGraph);
  ~TfrmDynResults() override;

  // The values of the curve in tab AIndex.
  void ShowCurveData(int AIndex);

  QTabBar& Tabs() const { return *FTabs; }
  QLabel& NData() const { return *FNData; }
  QLabel& NUsed() const { return *FNUsed; }
  QLabel& Freq() const { return *FFreq; }
  QLabel& MaxValue() const { return *FMaxValue; }
  QLabel& Unit() const { return *FUnit; }

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  TGraph* FGraph = nullptr;
  QTabBar* FTabs = nullptr;
  QLabel* FNData = nullptr;
  QLabel* FNUsed = nullptr;
  QLabel* FFreq = nullptr;
  QLabel* FMaxValue = nullptr;
  QLabel* FUnit = nullptr;
  bool FFilling = false;
};

class TFrmAriasDurationDialog : public QDialog {
public:
  explicit TFrmAriasDurationDialog(QWidget* AOwner);

  // Fills the dialog for the chart (an Arias chart: else the fatal-error
  // exception of TAriasDurationState); an invalid active curve shows its
  // message and closes the dialog.
  void SetState(TGraph& AGraph);
  // "Calculate" and every tab change: the duration of the shown curve; a level
  // that is no number shows the conversion message and keeps the result.
  void CalculateDuration();

  const TAriasDurationState& State() const { return FState; }
  QTabBar& Tabs() const { return *FTabs; }
  QLineEdit& IaMin() const { return *FIaMin; }
  QLineEdit& IaMax() const { return *FIaMax; }
  QLabel& Duration() const { return *FDuration; }
  QLabel& DurationValue() const { return *FDurationValue; }
  QLabel& IaMinUnit() const { return *FIaMinUnit; }
  QLabel& IaMaxUnit() const { return *FIaMaxUnit; }
  QPushButton& CalculateButton() const { return *FCalculate; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void tabChanged(int AIndex);
  void levelsEdited();

  TAriasDurationState FState;
  QTabBar* FTabs = nullptr;
  QLabel* FDuration = nullptr;
  QLabel* FDurationValue = nullptr;
  QLineEdit* FIaMin = nullptr;
  QLineEdit* FIaMax = nullptr;
  QSpinBox* FIaMinSpin = nullptr;
  QSpinBox* FIaMaxSpin = nullptr;
  QLabel* FIaMinUnit = nullptr;
  QLabel* FIaMaxUnit = nullptr;
  QPushButton* FCalculate = nullptr;
  QPushButton* FClose = nullptr;
  bool FFilling = false;
};

}  // namespace qvx
