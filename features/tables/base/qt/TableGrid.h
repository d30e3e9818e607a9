// The grid control of every table window: a table manager (columns, row map,
// sorting, filters, formats) shown in a QTableView. Grid row 0 is the header
// (two lines: the caption and, for numbers, the power of ten and the unit);
// grid row r >= 1 shows display row r - 1 of the manager's row map; grid
// column c shows the column at display position c of its column map. Every
// cell, the header's included, is drawn by DrawTableCell through TTableGraphics,
// which the printer shares. Fixed columns (row headers) come first and stay in
// place while the rest scrolls: a second view over the same model and
// selection sits over them.
//
// The user sorts by a header's arrow, selects columns and rows by clicking
// headers and fixed cells, moves and sizes columns, changes alignment and
// number formats and searches and filters through the right-click menu, and
// uses Ctrl+A (all), Ctrl+F (search), Ctrl+G (search the default column),
// Ctrl+M / Ctrl+N (maximum / minimum), F3 (search again); the wheel steps the
// selection. The owner may add menu items (OnPopupMenu) and shows progress.
//
// The Qt model reads the manager for each cell on demand: it stores nothing per row.
//
//   TTableGrid grid(parent);
//   grid.SetTableManager(table);   // or fill grid.GetTableManager()
//   grid.Initialize(true);
#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/TableProgress.h"

class QMenu;
class QPrinter;

namespace qvx {

class TCanvas;
class TColumn;
class TDefaultColumnFormatter;
class TTableGridHeader;
class TTableGridModel;

// A rectangle of grid cells, both corners included.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// How a cell is drawn.
struct TGridDrawState {
  bool Selected = false;
  bool Focused = false;
};

// The right-click menu before it opens: the owner adds its items.
using TGridPopupMenu = std::function<void(QObject* ASender, QMenu& APopup, int ACol, int ARow)>;
// Asked once per printed page: may draw on the page (inside the canvas's
// bounds) and narrow the rectangle left for the table.
using TPrinterPageSetupProcedure =
    std::function<void(const TRect& ACanvasBounds, TCanvas& ACanvas, int APageNumber, TRect& AContentRect)>;

// The grid's deferred actions, as posted messages: enable, disable and focus
// the first data cell (1025), select cells (1026), sort (1027).
enum class TGridMessage { gmAction = 1025, gmSelectCells = 1026, gmSort = 1027 };

class TTableGrid : public QTableView {
public:
  explicit TTableGrid(QWidget* AParent);
  ~TTableGrid() override;

  // --- the table --------------------------------------------------------------------------
  // The manager shown; one of the grid's own is made when there is none.
  TTableManager* GetTableManager();
  TTableManager* TableManager() const { return FTableManager; }
  // Frees a manager the grid owns; null empties the grid.
  void SetTableManager(TTableManager* AManager);
  // The manager's Initialize and row map, the grid's rows and columns, the
  // fixed columns in front, column widths; with AGrabFocus the first data cell
  // gets the focus (deferred).
  void Initialize(bool AGrabFocus);
  // The grid shows no rows or columns until the next Initialize: its manager is being filled anew, and nothing
  // the grid draws or answers meanwhile reads the manager.
  void EmptyUntilInitialized();
  void ApplySizes();

  // --- sizes, grid cells and selection -----------------------------------------------------
  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int AValue);
  double ViewFactor() const { return FViewFactor; }
  void SetViewFactor(double AValue);
  // Manager rows + 1 (the header).
  int RowCount() const { return FRowCount; }
  int ColCount() const { return FColCount; }
  int FixedRows() const { return FFixedRows; }
  int FixedCols() const { return FFixedCols; }
  // The current cell in grid coordinates (row 0 is the header).
  int Col() const;
  int Row() const;
  // Focuses the cell without changing the selection.
  void FocusCell(int ACol, int ARow);
  // The selection rectangle (the current cell when nothing is selected).
  TGridRect Selection() const;
  void SetSelection(const TGridRect& ARect);
  void SelectAll();
  // Pixel widths and heights as the grid applies them.
  int ColWidth(int ACol) const;
  int RowHeightOf(int ARow) const;
  int DefaultRowHeight() const;

  // --- drawing ---------------------------------------------------------------------------
  // Draws (or only measures) the cell; the widest text measured.
  int DrawTableCell(TCanvas& ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState, bool ADoDraw,
                    bool AIsPrinter, double AFontSizeMultiplication);
  // The header shows the power of ten and the menu offers number formats.
  static bool IsFloatColumn(const TColumn* AColumn);
  // Fixed columns first, in their order; their number.
  int ArrangeFixedColumns();
  // The column's width from its widest text (a width of 0 stays).
  void AutoSizeColumn(int ACol);
  // The rectangle of the header of the grid column, in the grid's viewport.
  QRect HeaderCellRect(int ACol) const;
  QRect CellRect(int ACol, int ARow) const;
  // Scrolls a cell into view, clear of the fixed columns.
  void scrollTo(const QModelIndex& AIndex, ScrollHint AHint = EnsureVisible) override;

  // --- interaction -----------------------------------------------------------------------
  // The right-click menu of the cell (built anew each time; the caller owns it).
  std::unique_ptr<QMenu> BuildPopupMenu(int ACol, int ARow);
  void ShowPopupMenu(int ACol, int ARow, const QPoint& AGlobalPos);
  // The filter dialog over the columns, on the page of the column (-1: the current one).
  virtual void ShowFilterDialog(int AStartColumn);
  virtual bool CanFilter() const { return true; }
  void Filter() { ShowFilterDialog(-1); }
  void ShowAllRows();
  // Searches the column through the search dialog (-1: the selection's left column).
  void FindValueInColumn(int ACol);
  void FindValue() { FindValueInColumn(-1); }
  // The data row found through the search dialog, -1 for none.
  int SearchColumn(TColumn* AColumn);
  int FindNextInColumn(TColumn* AColumn, int ADataRow);
  // A deferred action, run by the event loop.
  void PostMessage(TGridMessage AMessage, int AWParam, int ALParam);
  void HandleMessage(TGridMessage AMessage, int AWParam, int ALParam);

  // --- output ----------------------------------------------------------------------------
  // The shown texts of the selection (every cell without one) as tab-separated
  // lines under their headers, with the same cells as CSV beside them.
  void CopyToClipboard(bool AOnlySelection);
  // Values at full precision as aligned text in UTF-8, or CSV for a ".csv" file; false when it cannot be written.
  bool ExportToFile(bool AOnlySelection, const std::string& AFileName);
  // Prints the table: the header row on every page, columns that do not fit on
  // further pages (the fixed ones repeated). Without printer the pages go to a
  // PDF file of the project (or of the caption) in the temporary folder.
  bool OutputToPrinter(const TPrinterPageSetupProcedure& APageSetup, QPrinter* APrinter = nullptr);

  // --- callbacks and images --------------------------------------------------------------
  void SetOnPopupMenu(TGridPopupMenu AValue) { FOnPopupMenu = std::move(AValue); }
  void SetOnProgress(TTableProgressEvent AValue) { FOnProgress = std::move(AValue); }
  // The owner's wheel handling, asked first; true when it handled the event.
  void SetOnMouseWheel(std::function<bool(bool ADown)> AValue) { FOnMouseWheel = std::move(AValue); }
  int FilterImageIndex() const { return FFilterImageIndex; }
  void SetFilterImageIndex(int AValue) { FFilterImageIndex = AValue; }
  int CopyImageIndex() const { return FCopyImageIndex; }
  void SetCopyImageIndex(int AValue) { FCopyImageIndex = AValue; }
  TColumn* LastSearchColumn() const { return FLastSearchColumn; }
  // The Qt model over the manager.
  QAbstractItemModel& GridModel() const;
  QTableView* FixedView() const { return FFixedView; }

  // The header's mouse (grid row 0) and the cells' (from either view).
  void HeaderPressed(int ACol, const QPoint& AViewportPos, Qt::MouseButton AButton, bool ADouble);
  void HeaderReleased(int ACol, const QPoint& AViewportPos, Qt::KeyboardModifiers AModifiers);

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;
  void updateGeometries() override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  friend class TTableGridHeader;
  void ResetModel();
  void UpdateCounts();
  void UpdateFixedView();
  // The width the columns fill: the grid's inside, less a vertical scroll bar the rows need.
  int FillWidth() const;
  void ColumnMoved(int AFrom, int ATo);
  void TopLeftChanged();
  void CellPressed(const QPoint& AViewportPos, QMouseEvent* AEvent);
  void CellReleased(const QPoint& AViewportPos, Qt::KeyboardModifiers AModifiers);
  void ShowFoundRow(int ACol, int ADisplayRow);
  void ApplyFormat(int ACol, const std::function<void(TDefaultColumnFormatter&)>& ASet,
                   const std::function<void(const TDefaultColumnFormatter&, TDefaultColumnFormatter&)>& ACopy);
  void ApplyColumnFilter(TBaseFilter& AFilter);
  void KeepSortOrder();
  void DoProgress(TProgressStage AStage, int APercent, const std::string& AMessage);
  bool WheelStep(bool ADown);
  // The display rows and grid columns of the output (all, or the selection's).
  void OutputRange(bool AOnlySelection, int& AColStart, int& AColEnd, int& ARowStart, int& ARowEnd) const;

  TTableManager* FTableManager = nullptr;
  std::unique_ptr<TTableManager> FOwnedManager;
  std::unique_ptr<TTableEvents> FTableEvents;
  std::unique_ptr<TTableGridModel> FModel;
  std::unique_ptr<TCanvas> FMeasureCanvas;
  TTableGridHeader* FHeader = nullptr;
  QTableView* FFixedView = nullptr;
  bool FMouseDown = false;
  QPoint FMouseDownPoint;
  QModelIndex FMouseDownIndex;
  int FMouseDownCol = -1;
  int FRowHeight = 24;
  double FViewFactor = 1.0;
  int FRowCount = 0;
  int FColCount = 0;
  int FFixedRows = 0;
  int FFixedCols = 0;
  bool FApplyingSizes = false;
  TGridPopupMenu FOnPopupMenu;
  TTableProgressEvent FOnProgress;
  std::function<bool(bool)> FOnMouseWheel;
  TColumn* FLastSearchColumn = nullptr;
  int FFilterImageIndex = -1;
  int FCopyImageIndex = -1;
};

// An object list of grids.
class TTableGridList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TTableGrid* GetItems(int AIndex) const;
  void SetItems(int AIndex, TTableGrid* AGrid);
  void Add(TTableGrid* AGrid) { FItems.push_back(AGrid); }

private:
  std::vector<QPointer<TTableGrid>> FItems;
};

}  // namespace qvx
