// The chart window: one chart model drawn as a chart in a tab of the main
// window, with its Edit, View and Format menus (merged into the main window's
// menu bar while the window is active) and its right-click menu: copy, add a
// curve from the clipboard, reset the zoom, the point table, the legend, the
// legend inside the chart, the value hints, the dynamics data of Fourier
// charts. It owns the extreme values window and the Arias duration dialog,
// shows the program's one point table window, keeps these tool windows in step
// with the chart, and sets the main window's tool buttons while it is active.
//
// The view factory makes it (initializeCurvesQt installs the maker) and calls
// UpdateGraph once the window is in the project's view list:
//
//   TViewFactory::AddChartView(&project, &graph);
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/curves/CurveOptionsModel.h"
#include "features/curves/qt/ChartDisplayActions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "visualization/core/GlobalGUIDefinitions.h"

class QAction;
class QMenu;

namespace qvx {

class TFrmAriasDurationDialog;
class TFrmExtremeValueTable;
class TGraph;
class TQtMenuEntry;
class TVisualizationCurveChart;
class TVisualizationDataCurves;
class TVistarProjectManager;

// What chart windows ask of the main window; left empty, nothing happens
// there (the window copies its chart itself).
// (The main window's named tool buttons follow MDIViewServices().SetMainFormControls.)
struct TChartWindowServices {
  // The main window's print-or-copy command for the active view.
  std::function<void(TCopyDestination ADestination)> PrintOrCopy;
  // The main window's charts list after a chart was saved.
  std::function<void()> UpdateMainChart;
};
TChartWindowServices& ChartWindowServices();
class TZirVstMainForm;
// The chart windows' copy and print go through the main window's print-or-copy command (AMainForm's
// PrintOrCopy, for its active view); null: each window prints and copies itself.
void SetChartWindowsMainForm(TZirVstMainForm* AMainForm);
// The export file of a chart (SVG, or PDF), asked with the program's save dialog; empty when cancelled.
std::string AskChartExportFileName(const std::string& AProposedName, const std::string& ATitle);
// A chart window's print, copy or export: the print-and-copy dialog over the project's chart settings (defaults
// from the curves' project), then AOutput with the record confirmed.
void RunChartPrintOrCopy(QWidget* AOwner, TCopyDestination ADestination, TProjectManager* AProject,
                         TVistarProjectManager* ACurvesProject,
                         const std::function<void(const TPrintRecord&)>& AOutput);

class TFrmChart : public TFrmMDIViewBase {
public:
  // The chart model is not owned; the window follows its changes until it goes.
  TFrmChart(QWidget* AOwner, TGraph* AGraph, TVistarProjectManager* AProjectManager);
  ~TFrmChart() override;
  std::string ClassName() const override { return "TFrmChart"; }

  TGraph* Graph() const { return FGraph; }
  TVisualizationDataCurves& VisualizationData() const { return *FVisualizationData; }
  TVisualizationCurveChart& Chart() const;
  TFrmExtremeValueTable& ExtremeValuesWindow() const;
  TFrmAriasDurationDialog& AriasDurationDialog() const;

  // Draws the chart (the view factory calls it once the window is listed).
  void UpdateGraph() { UpdateChart(); }
  // The graph type's controls, the chart drawn anew, the point table refilled when there is one.
  void UpdateChart();

  // --- commands of the menus and the main window's buttons -----------------------------------
  void OnTableClick();
  void OnExtremeValuesTableClick();
  void OnAriasDurationDialogClick();
  void OnResetViewClick();
  void OnCopyClick();
  void AddCurveFromClipboard();
  // A curve of this project's data (cdlmCurrent) or of another project's (cdlmNewExternalCXX, cdlmNewExternalAll,
  // its file asked for) through the curve generation dialog; a project without data for the chart is warned of.
  void AddCurveFromProject(TCurveDataContainerLoaderMode AMode);
  void ShowDynamicResults();
  // The shown ranges of the bottom and left axes.
  void GetScale(double& AXMin, double& AXMax, double& AYMin, double& AYMax) const;
  // A double click at a client position of the chart: the point table at a
  // curve's point, or the extreme values window at an extreme.
  void HandleChartDblClick(QPoint APosition);
  // A click on the legend: the clicked curve becomes the active one.
  void HandleLegendClick(int AX, int AY);
  // The chart without background as 800 × 800 SVG bytes (the chart's preview).
  std::vector<std::uint8_t> CreateGraphPreview();

  // True when the text has at least two lines and its first line more than one
  // field (tabs and blanks separate, double quotes group).
  static bool ClipboardTextHoldsCurveData(const std::string& AText);
  static bool ClipboardHoldsCurveData();

  // --- the view's operations -------------------------------------------------------------------
  void FormActivate() override;
  void FormDeactivate() override;
  // The chart's changes saved or dropped as the chart asks; closing is always allowed.
  void FormClose(bool& AAllowClose) override;
  std::string GetViewDescription() const override;
  void UpdateMainFormButtons() override;
  // The main window's Table, Extreme values, Arias duration, Reset view and chart settings buttons.
  void MainFormToolClick(TMainFormTool ATool) override;
  void ReInitializeDisplay() override;
  void UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits) override;
  // A print of the chart with the plot frame.
  void PrintDisplay() override { PrintOrCopy(TCopyDestination::cdPrinter); }
  // The chart with its plot frame to the printer, the clipboard (picture, SVG and the curves' points) or a file.
  void PrintOrCopy(TCopyDestination ADestination) override;
  // The printer, the clipboard or an exported SVG or PDF file (cdWMFFile and cdEMFFile: the SVG file too).
  void PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord);
  QImage PlotToImage(const TPrintRecord& APrintRecord);
  void SaveChart() override;
  std::vector<QMenu*> ViewMenus() const override;

  // The states of the main window's controls while this chart is active.
  const std::vector<TMainFormControlState>& MainFormControls() const { return FMainFormControls; }
  // The export file name (SVG or PDF) from the dialog; empty when cancelled.
  std::string AskExportFileName() const;

  // --- the menus -------------------------------------------------------------------------------
  TQtMenuEntry& MainMenuEntries() const { return *FMainMenu; }
  QMenu& PopupMenu() const { return *FPopupMenu; }
  // The action of a caption path in the main menu ({"&View", "&Legend"}) or the popup menu; null when none.
  QAction* MainMenuAction(const std::vector<std::string>& APath) const;
  QAction* PopupMenuAction(const std::vector<std::string>& APath) const;

  // Hides the tool windows unless one of them is the active window (AActive,
  // the application's active window when not given).
  void HideToolWindows();
  void HideToolWindows(const QWidget* AActive);
  // Refills the visible tool windows for this chart.
  void UpdateToolWindows();

protected:
  void wheelEvent(QWheelEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  // In the main window's MDI area the window activates and deactivates with its sub-window.
  bool event(QEvent* AEvent) override;

private:
  void buildMenus();
  void hideDynamicsControls();
  void updateGraphTypeControls();
  void setControl(const std::string& AName, std::optional<bool> AEnabled, std::optional<bool> AVisible,
                  const std::string& AHint = {});
  void publishControls();
  QMetaObject::Connection FSubWindowState;
  void updateClipboardItems();
  void showCurveSettings(TFocusMode AFocusMode);

  TGraph* FGraph = nullptr;
  std::unique_ptr<TVisualizationDataCurves> FVisualizationData;
  QPointer<TFrmExtremeValueTable> FFrmExtremeTable;
  QPointer<TFrmAriasDurationDialog> FFrmAriasDuration;
  std::unique_ptr<TQtMenuEntry> FMainMenu;
  QMenu* FPopupMenu = nullptr;
  QAction* FAddFromClipboard = nullptr;
  QAction* FPopupFromClipboard = nullptr;
  QAction* FDynamicResults = nullptr;
  QAction* FSepDynamics = nullptr;
  TChartDisplayActions FDisplay;
  std::vector<TMainFormControlState> FMainFormControls;
  bool FDestroying = false;
};

// Installs the chart window maker of the view factory; and removes it.
void initializeCurvesQt();
void finalizeCurvesQt();

}  // namespace qvx
