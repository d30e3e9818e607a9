// The main window with the table windows started: a sample project (the box,
// or the strip) opened for its calculated results, whose tables the test opens
// through the view factory as the menus do; each opened table is the active
// view of the window. The report items live in the fixture.
//
//   test::ResultTableWindowFixture f;
//   TFrmResultTable* table = f.OpenModelTable({TContourType::ctUx}, TNSPMPType::nspmpNode);
//   EXPECT_FALSE(f.ResetViewButton()->isEnabled());
//
// Like the main window, it needs an X server with OpenGL (xvfb-run).
#pragma once

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "features/reports/ReportCatalogue.h"
#include "features/tables/qt/FrmResultTable.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModelTableFixtures.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx::test {

// The table windows' makers while it lives.
class ScopedTablesQt {
public:
  ScopedTablesQt() {
    initializeReportCatalogue();
    initializeTablesQt();
  }
  ~ScopedTablesQt() { finalizeTablesQt(); }
  ScopedTablesQt(const ScopedTablesQt&) = delete;
  ScopedTablesQt& operator=(const ScopedTablesQt&) = delete;
};

class ResultTableWindowFixture {
public:
  explicit ResultTableWindowFixture(TSampleKind AKind = TSampleKind::skBox,
                                    TCallType ACallType = TCallType::cltCalculationResults,
                                    decltype(TSampleProjectSpec::Box) ABox = {6, 6, 3})
      : Main(AKind, ACallType, true, ABox, ACallType == TCallType::cltCalculationResults ? 0 : -1) {}

  TVisualizationProject_Abstract* VisualizationProject() {
    auto* list = Main.Project() ? dynamic_cast<TVistarViewList*>(Main.Project()->ViewList()) : nullptr;
    return list ? list->VisualizationProject() : nullptr;
  }
  // The table window in the active tab; null when the active view is none.
  TFrmResultTable* ActiveTable() {
    QMdiSubWindow* window = Main.Form().CurrentViewWindow();
    return window ? dynamic_cast<TFrmResultTable*>(window->widget()) : nullptr;
  }
  // The soil table of an item of the contour types at the kind of locations, opened and active.
  TFrmResultTable* OpenModelTable(std::initializer_list<TContourType> AContourTypes, TNSPMPType AKind) {
    FItems.push_back(MakeSoilTableItem(990 + static_cast<int>(FItems.size()), "Soil results", AContourTypes, AKind));
    if (!TViewFactory::AddModelTableView(Main.Project(), FItems.back().get(), nullptr)) return nullptr;
    Main.RunEvents();
    return ActiveTable();
  }
  // The table of the centre lines' structural forces, opened and active.
  TFrmResultTable* OpenStructuralForcesTable(TObject& ACenterLines, bool AOfCrossSection = false) {
    if (!TViewFactory::AddSoilStructureForcesTableView(Main.Project(), nullptr, &ACenterLines, AOfCrossSection))
      return nullptr;
    Main.RunEvents();
    return ActiveTable();
  }
  // The corners of the model's nodes (lowest and highest coordinates).
  std::pair<TQvxPointRec, TQvxPointRec> ModelExtent() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TQvxPointRec low{kInf, kInf, kInf}, high{-kInf, -kInf, -kInf};
    const TNodeList& nodes = VisualizationProject()->GetDataModel()->Nodes();
    for (std::int32_t i = 0; i < nodes.Count(); ++i) {
      const TQvxPointRec p = nodes[i].Coord();
      low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
      high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
    }
    return {low, high};
  }

  // The main window's view buttons.
  QAction* ResetViewButton() { return ToolAction("Reset view"); }
  QToolButton* StepPhasesButton() { return Main.Form().findChild<QToolButton*>("tbStepPhases"); }
  QComboBox* PlotTypeComboBox() { return Main.Form().findChild<QComboBox*>("cbPlotType"); }
  // The visible actions of the first tool bar that are no separators and stand for manipulators or plot types.
  int VisibleViewButtons() {
    int visible = 0;
    for (QToolBar* bar : Main.Form().findChildren<QToolBar*>())
      if (bar->objectName() == "ToolBar1" || bar->objectName() == "ToolBar3")
        for (QAction* action : bar->actions())
          if (action->isVisible() && action->isCheckable()) ++visible;
    return visible;
  }
  QAction* ToolAction(const char* AText) {
    for (QAction* action : Main.Form().findChildren<QAction*>())
      if (action->text() == QString::fromUtf8(AText)) return action;
    return nullptr;
  }

private:
  std::vector<std::unique_ptr<TReportInformation>> FItems;  // outlive the windows
  // Before the main window: its model view fills its "&Project" menu when it is made.
  ScopedTablesQt FTables;

public:
  MainWindowFixture Main;
};

}  // namespace qvx::test
