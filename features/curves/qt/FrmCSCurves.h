// The cross-section curves window: the chart of a TVisualizationDataCSCurves
// (one curve per step along the source view's cut) in a tab of the main
// window, with its Edit, View and Format menus, its right-click menu (copy,
// the steps chosen anew, reset, the table of the curves' points, the legend and
// the value hints), the extreme values window, and the main window's chart
// buttons while it is active.
//
// The view factory makes it (initializeCurvesQt installs the makers); the
// source views open it through OpenCsCurvesView once the steps are chosen:
//
//   TViewFactory::AddCSCurvesView(&project, &display, steps, &selection, &connection);
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/curves/CurveOptionsModel.h"
#include "features/curves/qt/ChartDisplayActions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/GlobalGUIDefinitions.h"

class QAction;
class QMenu;

namespace qvx {

struct TCsCurvesResultMenu;
class TFrmExtremeValueTable;
class TFrmModelTable;
class TGraph;
class TQtMenuEntry;
class TStepSelectionProperties;
class TVisualizationCurveChart;
class TVisualizationDataCSCurves;
class TVistarProjectManager;
class TVisualizationProject_Abstract;

// The steps for curves, preset from a choice (null: none); no steps when cancelled.
using TCsCurvesStepChooser =
    std::function<std::pair<std::vector<std::int32_t>, std::unique_ptr<TStepSelectionProperties>>(
        QWidget* AParent, const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* APreset)>;
// The chooser windows use; unset, the "Select steps for curves" dialog asks.
TCsCurvesStepChooser& CsCurvesStepChooser();

namespace frm_cs_curves {
// The "Select steps for curves" dialog: modal, as wide as its columns ask within the screen.
std::pair<std::vector<std::int32_t>, std::unique_ptr<TStepSelectionProperties>> AskStepsForCurves(
    QWidget* AParent, const TVisualizationProject_Abstract& AProject, const TStepSelectionProperties* APreset);
}  // namespace frm_cs_curves

class TFormCSCurves : public TFrmMDIViewBase {
public:
  // Takes over the view data and computes (or, for a saved chart, draws) its curves.
  TFormCSCurves(QWidget* AOwner, std::unique_ptr<TVisualizationDataCSCurves> AVisualizationData,
                TVistarProjectManager* AProjectManager);
  ~TFormCSCurves() override;
  std::string ClassName() const override { return "TFormCSCurves"; }

  TVisualizationDataCSCurves& CSCurvesData() const { return *FData; }
  TGraph& GetGraph() const;
  TVisualizationCurveChart& Chart() const;
  TFrmExtremeValueTable& ExtremeValuesWindow() const;
  // The last table window opened (null when none or closed).
  TFrmModelTable* TableWindow() const;

  // --- commands --------------------------------------------------------------------------------
  // A table window of the curves' points (one more per call).
  void OnTableClick();
  void OnResetViewClick();
  void ShowExtremeValuesTable();
  void OnCopyClick();
  // A copied result menu's quantity: every step computed again for it.
  void SelectContourType(TContourType AContourType);
  // The steps chosen anew (preset from the view's choice); nothing, and false, when none is chosen.
  bool SelectSteps();
  // The chart and curve settings dialog, then the main window's buttons.
  void ShowCurveOptions(TFocusMode AFocusMode);
  // A legend click: the clicked curve becomes the active one, its settings shown.
  void HandleLegendClick(int AX, int AY);
  // A double click on a curve's point opens the table.
  void HandleChartDblClick(QPoint APosition);
  std::string AskExportFileName() const;

  // --- the view's operations -------------------------------------------------------------------
  void FormActivate() override;
  void FormDeactivate() override;
  // The chart's changes saved or dropped as it asks; closing is always allowed.
  void FormClose(bool& AAllowClose) override;
  // "<call type>, cross section curves", with the project's phase and step when it has one.
  std::string GetViewDescription() const override;
  void UpdateMainFormButtons() override;
  void MainFormToolClick(TMainFormTool ATool) override;
  void ReInitializeDisplay() override {}
  void UnitsChanged(const TSystemOfUnits* AOldUnits, const TSystemOfUnits* ANewUnits) override {}
  void PrintDisplay() override { PrintOrCopy(TCopyDestination::cdPrinter); }
  // The curves with their plot frame to the printer, the clipboard (picture, SVG and the points) or a file.
  void PrintOrCopy(TCopyDestination ADestination) override;
  // The printer, the clipboard or an exported SVG or PDF file (cdWMFFile and cdEMFFile: the SVG file too).
  void PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord);
  void SaveChart() override;
  std::vector<QMenu*> ViewMenus() const override;

  const std::vector<TMainFormControlState>& MainFormControls() const { return FMainFormControls; }
  TQtMenuEntry& MainMenuEntries() const { return *FMainMenu; }
  QMenu& PopupMenu() const { return *FPopupMenu; }
  QAction* MainMenuAction(const std::vector<std::string>& APath) const;
  QAction* PopupMenuAction(const std::vector<std::string>& APath) const;

protected:
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

private:
  void buildMenus();
  // The source view's result menus after the window's own (the quantity of the curves).
  void addResultMenus();
  void cloneResultMenu(const TCsCurvesResultMenu& ASource, TQtMenuEntry& AParent);
  void setControl(const std::string& AName, std::optional<bool> AEnabled, std::optional<bool> AVisible,
                  const std::string& AHint = {});

  std::unique_ptr<TVisualizationDataCSCurves> FData;
  std::unique_ptr<TQtMenuEntry> FMainMenu;
  QMenu* FPopupMenu = nullptr;
  TChartDisplayActions FDisplay;
  QAction* FPopupSelectSteps = nullptr;
  QPointer<QWidget> FFrmExtremeTable;
  QPointer<QWidget> FTable;
  std::vector<TMainFormControlState> FMainFormControls;
  QMetaObject::Connection FSubWindowState;
  bool FDestroying = false;
};

// The view factory's makers of cross-section curves windows (over steps, over
// a saved chart, of a stored view) and the source views' opener; and back.
void InstallCsCurvesWindows();
void UninstallCsCurvesWindows();

}  // namespace qvx
