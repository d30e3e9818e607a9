// The extreme values window: for each curve of a chart its minima and maxima
// in a table (x and y under the chart's axis captions and units, and whether
// the row is a minimum or a maximum), one tab per curve, each extreme once; a row is selected when the user picks an
// extreme marker in the chart (GotoPoint). Ctrl+A selects the table, Ctrl+C and "Copy" copy it, "Print" prints it with
// the project's page frame (TGridPrinter).
//
//   TFrmExtremeValueTable window;
//   window.UpdateTable(manager, &graph, 1);   // the chart's active curve, 1-based
//   window.show();
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/chart/ExtremeValues.h"

QT_BEGIN_NAMESPACE
class QPushButton;
class QTabBar;
class QWidget;
QT_END_NAMESPACE

namespace qvx {

class TCanvas;
class TGraph;
class TQvxPlotFrame;
class TTableGrid;
class TTableManager;
class TVistarProjectManager;
struct TRect;

// What the window shows of one curve.
class TCurveExtremeValuesInfo {
public:
  // The curve's extremes, each (kind, x and y within 1e-12) listed once: a run of
  // equal points of a curve is one extreme to the reader.
  TCurveExtremeValuesInfo(TGraph& AGraph, std::int32_t ACurve);
  const chart::TExtremeValueList& ExtremeValues() const { return FExtremeValues; }
  const std::string& XColumnCaption() const { return FXColumnCaption; }
  const std::string& XColumnUnit() const { return FXColumnUnit; }
  const std::string& YColumnCaption() const { return FYColumnCaption; }
  const std::string& YColumnUnit() const { return FYColumnUnit; }
  const std::string& CurveCaption() const { return FCurveCaption; }

private:
  chart::TExtremeValueList FExtremeValues;
  std::string FXColumnCaption, FXColumnUnit, FYColumnCaption, FYColumnUnit, FCurveCaption;
};

// Prints a table grid of a chart with the project's table frame on every page.
class TGridPrinter {
public:
  TGridPrinter(QWidget* AOwner, TVistarProjectManager* AVistarProjectManager, TGraph* AGraph,
               std::int32_t AActiveCurve);
  // The frame used instead of the project manager's (tests, or none without a manager).
  void SetPlotFrame(TQvxPlotFrame* AFrame) { FPlotFrame = AFrame; }
  // Prints through the printer service's choice (a PDF file of the temporary
  // folder without a printer, or AFileName when given). False after the
  // message "There is no default printer available." when neither can be used.
  bool Print(TTableGrid& ATableGrid, const std::string& APdfFileName = {});
  // One page's frame: the table frame with the chart and curve titles and the page number.
  void DrawTablePageFrame(const TRect& APageRect, TCanvas& ACanvas, int APageNumber, TRect& AContentRect);

private:
  QWidget* FOwner = nullptr;
  TVistarProjectManager* FVistarProjectManager = nullptr;
  TGraph* FGraph = nullptr;
  std::int32_t FActiveCurve = 0;
  TQvxPlotFrame* FPlotFrame = nullptr;
};

class TFrmExtremeValueTable : public QDialog {
  Q_OBJECT

public:
  // A row of the table: an extreme's x and y, and -1 for a minimum or +1 for a maximum.
  struct TRow {
    double X = 0.0;
    double Y = 0.0;
    std::int32_t ExtremeType = 0;
  };

  explicit TFrmExtremeValueTable(QWidget* AOwner = nullptr);
  ~TFrmExtremeValueTable() override;

  // AActiveCurveIndex is 1-based. Outside the chart's curves the message
  // "Active curve index %d is not valid" is shown and the window closes.
  void UpdateTable(TVistarProjectManager* AVistarProjectManager, TGraph* AGraph, std::int32_t AActiveCurveIndex);
  // Selects the row of the active curve's first extreme at (AXValue, AYValue)
  // (relative tolerance 1e-12); nothing when there is none.
  void GotoPoint(double AXValue, double AYValue);

  std::int32_t ActiveCurveIndex() const { return FActiveCurveIndex; }
  TTableGrid& Grid() const { return *FExtremeValuesTable; }
  QTabBar& Tabs() const { return *FTabTables; }
  QPushButton& PrintButton() const { return *FPrint; }
  QPushButton& CopyButton() const { return *FCopy; }
  QPushButton& CloseButton() const { return *FClose; }
  // The frame the print button's pages get (see TGridPrinter).
  void SetPlotFrame(TQvxPlotFrame* AFrame) { FPlotFrame = AFrame; }
  // The PDF file the print button prints into (empty: the printer service's choice).
  void SetPrintFileName(const std::string& AFileName) { FPrintFileName = AFileName; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  class TRowColumn;
  void ShowCurveTable(std::int32_t AIndex);
  void PrintTable();

  TVistarProjectManager* FVistarProjectManager = nullptr;
  TGraph* FGraph = nullptr;
  std::int32_t FActiveCurveIndex = 0;
  std::vector<std::unique_ptr<TCurveExtremeValuesInfo>> FExtremeValuesInfos;
  std::unique_ptr<TTableManager> FTableManager;
  TTableGrid* FExtremeValuesTable = nullptr;
  std::vector<TRow> FExtremeValuesDataList;
  QTabBar* FTabTables = nullptr;
  QPushButton* FClose = nullptr;
  QPushButton* FPrint = nullptr;
  QPushButton* FCopy = nullptr;
  bool FFilling = false;
  TQvxPlotFrame* FPlotFrame = nullptr;
  std::string FPrintFileName;
};

}  // namespace qvx
