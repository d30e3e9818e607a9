// The window of one result or model table of an open project: the table grid
// over the rows the table data fills, a status bar with the zoom of the grid,
// the progress of a fill and the row count, the "View" menu (kind of rows,
// result smoothing) and the "Tools" menu (select all, find, filter), and above
// the per-element tables of 2D anchors, embedded pile rows and cables a
// header line "Results per structural element.". The window owns the table
// data; TFrmTableStructures is the window of structure tables.
//
//   auto window = std::make_unique<TFrmResultTable>(owner, std::move(data), &projectManager);
//   window->InitializeTable();
#pragma once

#include <QAction>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tables/TableDataBase.h"
#include "project/manager/SelectionManager.h"
#include "ui/views/qt/FrmMDIViewBase.h"

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;

namespace qvx {

class TCurvesManager_Virtual;
class TMenuEntry;
class TQtMenuEntry;
class TQtProjectTables;
class TTableGrid;

class TFrmResultTable : public TFrmMDIViewBase {
public:
  // The zooms of the grid the status bar offers; "100%" at first.
  static constexpr const char* kViewFactors[] = {"300%", "200%", "150%", "100%", "75%", "63%", "50%", "20%"};

  TFrmResultTable(QWidget* AOwner, std::unique_ptr<TTableDataBase> ATableData, TProjectManager* AProjectManager);
  ~TFrmResultTable() override;
  std::string ClassName() const override { return "TFrmResultTable"; }

  // Fills the table in a task while the caller waits, then brings the row
  // count, the header line, the menus' checks and the caption up to date. Cursor and progress are restored on
  // every way out; a fill that runs out of memory says so in the status bar.
  void InitializeTable();
  // The window comes to the front: the project prepares the results of the
  // table's item (every calculated result for an item of calculated results),
  // the smoothing check follows the table, and the main window's step, plot-type
  // and active-window listeners are told, in this order.
  void FormActivate() override;
  // The main window shows the buttons of a view without plot.
  void UpdateMainFormButtons() override;
  // The table manager's caption.
  std::string GetViewDescription() const override;
  void PrintDisplay() override { PrintOrCopy(TCopyDestination::cdPrinter); }
  // The table printed (the header row on every page), its cells copied to the clipboard, or written to a text or
  // CSV file the user names; the print-and-copy settings are asked first.
  void PrintOrCopy(TCopyDestination ADestination) override;
  // The table filled again (after the project data or the display units changed).
  void ReInitializeDisplay() override { InitializeTable(); }
  void UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) override { InitializeTable(); }
  // "&View", the catalogue's menus that hold entries for this table, "&Tools".
  std::vector<QMenu*> ViewMenus() const override;

  TTableDataBase& TableData() const { return *FTableData; }
  TTableGrid& TableGrid() const { return *FTableGrid; }
  QComboBox& ViewFactorCombo() const { return *FViewFactor; }
  QProgressBar& ProgressBar() const { return *FProgressBar; }
  QLabel& MessageLabel() const { return *FMessage; }
  QLabel& RowCountLabel() const { return *FRowCount; }
  // Null for tables without header line.
  QWidget* HeaderPanel() const { return FHeaderPanel; }
  QAction& NodesAction() const { return *FNodes; }
  QAction& StressPointsAction() const { return *FStressPoints; }
  QAction& MaterialPointsAction() const { return *FMaterialPoints; }
  QAction& SmoothingAction() const { return *FSmoothing; }

  // What a fill reports: the progress bar and message while it runs.
  void TableProgress(TProgressStage AStage, std::uint8_t APercentDone, const std::string& AMessage);
  // The view factor of a zoom text ("63%" is 0.63); 1 for a text that is none.
  static double ViewFactorOf(const QString& AText);
  // A catalogue entry chosen: the table shows that item (and state parameter) from now on.
  void ReportItemClick(const TReportInformation* AItem, std::int32_t AStateParameterIndex);
  // The menu tree of the window: its own menus and the catalogue's entries.
  TQtMenuEntry& MainMenuEntries() const { return *FMainMenu; }
  // The catalogue's entries shown or hidden for the project and this table.
  void UpdateReportMenus();
  // The model-information items of the "&Project" menu.
  TQtProjectTables& ProjectTables() const { return *FProjectTables; }

  // The cell of the last context-menu click on a value.
  struct TActiveCellData {
    std::int32_t NodeID = 0;
    std::int32_t StressPointID = 0;
    std::int32_t StructureNr = 0;
    TContourType ColumnType = TContourType::ctUndefined;
    TTableDataType TableDataType = TTableDataType::tdtUndefined;  // no chart offered
  };
  // Before the grid's context menu opens at a cell (row 0 the header): "Create
  // chart" first when the curves make a chart of the column's quantity at the
  // row's node or stress point. The number read sets the selection's node
  // selection mode to the project manager's, for structure rows the
  // structures' one after a calculation. Exception "Not yet implemented: Structure
  // material points" on such a table.
  void GridPopupMenu(QMenu& APopup, int ACol, int ARow);
  // Makes the chart of the last clicked cell; Exception "Unsupported
  // TableDataType type encountered: %d" for a kind without chart.
  void CreateChartClick();
  const TActiveCellData& ActiveCellData() const { return FActiveCellData; }

protected:
  // Placed in a sub-window of the MDI area, the window is activated whenever its sub-window becomes the active
  // one (switching sub-windows activates no top-level window, so no activation event reaches the window).
  bool event(QEvent* AEvent) override;
  // The curves of the project (null without).
  virtual TCurvesManager_Virtual* CurvesManager() const;
  // The node selection mode of the window's project manager; nothing without one.
  virtual std::optional<TNodeSelectionMode> ProjectNodeSelectionMode() const;
  // The "&View" menu's entry, for the entries a window adds.
  TQtMenuEntry& ViewEntry() const;
  // The display type a kind of rows stands for in this window's tables.
  virtual TTableDataType DisplayTypeOfKind(int AKind) const;
  QMenu* ViewMenu() const { return FViewMenu; }

private:
  void BuildMenus();
  // The catalogue's entries (anew), shown or hidden, collapsed and marked for formatted drawing.
  void FillReportMenus();
  void CreateHeaderPanel();
  void UpdateHeaderVisibility();
  void ShowKindOfRows(int AKind);
  void UpdateChecks();

  std::unique_ptr<TTableDataBase> FTableData;
  std::unique_ptr<TQtMenuEntry> FMainMenu;
  // The "&Project" menu's model-information items.
  std::unique_ptr<TQtProjectTables> FProjectTables;
  TTableGrid* FTableGrid = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QComboBox* FViewFactor = nullptr;
  QProgressBar* FProgressBar = nullptr;
  QLabel* FMessage = nullptr;
  QLabel* FRowCount = nullptr;
  QWidget* FHeaderPanel = nullptr;
  QMenu* FViewMenu = nullptr;
  QMenu* FToolMenu = nullptr;
  QAction* FNodes = nullptr;
  QAction* FStressPoints = nullptr;
  QAction* FMaterialPoints = nullptr;
  QAction* FSmoothing = nullptr;
  TActiveCellData FActiveCellData;
  std::int32_t FCatalogueRebuiltKey = 0;
  QMetaObject::Connection FSubWindowState;
};

// The window of structure tables: nodes and stress points of structures, and
// in "View" whether transitions are ignored and disabled structures shown.
class TFrmTableStructures : public TFrmResultTable {
public:
  TFrmTableStructures(QWidget* AOwner, std::unique_ptr<TTableDataBase> ATableData, TProjectManager* AProjectManager);
  std::string ClassName() const override { return "TFrmTableStructures"; }

  // Null when the table is no structure table.
  QAction* IgnoreTransitionsAction() const { return FIgnoreTransitions; }
  QAction* DisabledStructuresAction() const { return FDisabledStructures; }

protected:
  TTableDataType DisplayTypeOfKind(int AKind) const override;

private:
  QAction* FIgnoreTransitions = nullptr;
  QAction* FDisabledStructures = nullptr;
};

// The report submenus of a menu bar with exactly one visible entry become
// direct entries: each keeps its own caption and does what its only visible
// entry did (item, state parameter, image). Entries of the window's own design
// are left as they are and not descended into; the menus of the bar stay.
void CollapseSingleEntryMenus(TMenuEntry& AMainMenu);
// The report entries with image 1 show image 2 (the menus of cross-section tables).
void SetCrossSectionIcons(TQtMenuEntry& AMainMenu);

// Installs the view factory's makers of the table windows and the stored-view
// kinds of table data; and takes them away.
void initializeTablesQt();
void finalizeTablesQt();

}  // namespace qvx
