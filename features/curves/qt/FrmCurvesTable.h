// The curve point window: the points of one curve of a chart in a table grid,
// one tab per curve. Points may be deleted ("&Delete rows", the Delete key) and
// written back into the curve ("&Update chart"); before another curve or chart
// is shown, and on closing, the window asks whether deletions go into the curve.
// Spectra are listed read-only. Ctrl+A selects all, Ctrl+C copies the
// selection, "Print" prints the table with the project's page frame.
//
// One window serves every chart window (PointTableWindow); the chart window
// that makes it owns it.
//
//   TFrmTable* table = PointTableWindow(chartWindow);
//   table->show();
//   table->UpdateTable(graph, 2);
//   table->GotoPoint(2, 7);
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "features/curves/CurvePointTable.h"

QT_BEGIN_NAMESPACE
class QMenu;
class QPushButton;
class QTabBar;
QT_END_NAMESPACE

namespace qvx {

class TGraph;
class TProjectManager;
class TTableGrid;

class TFrmTable : public QDialog {
  Q_OBJECT

public:
  explicit TFrmTable(QWidget* AOwner);
  ~TFrmTable() override;

  // Fills the window for the chart's curve ACurve (1-based); nothing while the
  // window is hidden. Pending deletions are offered to the shown curve first.
  void UpdateTable(TGraph* AGraph, std::int32_t ACurve);
  // Shows curve ACurve (1-based) and selects the row of point APointID (a negative one is point 0).
  void GotoPoint(std::int32_t ACurve, std::int32_t APointID);
  void SetProjectManager(TProjectManager* AProjectManager) { FProjectManager = AProjectManager; }
  // The selected rows removed from the table (not yet from the curve).
  void DeleteSelectedRows();
  // Deletions into the curve (the chart redraws).
  void ApplyPointChanges() { FTable.ApplyPointChanges(); }
  // The grid's right-click menu: "&Delete rows", "&Update chart" and a
  // separator in front for a curve's points.
  void HandleGridPopupMenu(QMenu& APopup);

  TCurvePointTable& PointTable() { return FTable; }
  TTableGrid& Grid() const { return *FTableGrid; }
  QTabBar& Tabs() const { return *FTabTables; }
  QPushButton& PrintButton() const { return *FPrint; }
  QPushButton& CopyButton() const { return *FCopy; }
  QPushButton& CloseButton() const { return *FClose; }
  // The PDF file the print button prints into (empty: the printer service's choice).
  void SetPrintFileName(const std::string& AFileName) { FPrintFileName = AFileName; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

private:
  // Asks whether deletions go into the curve (Yes) or are dropped.
  void askForPendingChanges();
  void showRows();
  void printTable();

  TCurvePointTable FTable;
  TProjectManager* FProjectManager = nullptr;
  TTableGrid* FTableGrid = nullptr;
  QTabBar* FTabTables = nullptr;
  QPushButton* FPrint = nullptr;
  QPushButton* FCopy = nullptr;
  QPushButton* FClose = nullptr;
  bool FFilling = false;
  std::string FPrintFileName;
};

// The one point window of the program, made for AOwner when there is none; it
// is forgotten when it closes or its owner goes.
TFrmTable* PointTableWindow(QWidget* AOwner);
// The point window when there is one (null after its owner went).
TFrmTable* ExistingPointTableWindow();

}  // namespace qvx
