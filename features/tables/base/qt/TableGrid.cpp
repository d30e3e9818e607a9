/*
 * Shows a TTableManager's columns in a QTableView and lets the user select, sort, search, format,
 * filter, copy, export and print them. One cell routine does the painting for the body, the
 * header, the width measurement and the printer. Grid rows count the header as row 0, so a model
 * row is the grid row less 1, and the manager's row map turns that into a data row. A second view
 * over the same model and selection covers the fixed columns. When the set of shown rows changes,
 * the counts are renewed first and the model is reset after.
 */
#include "features/tables/base/qt/TableGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/SystemColors.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/qt/FilterForm.h"
#include "features/tables/base/qt/QtTableTexts.h"
#include "features/tables/base/qt/TableSearchForm.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/core/qt/QtPainterCanvas.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

// --- the Qt model, the delegate and the header --------------------------------------------

class TTableGridModel : public QAbstractTableModel {
public:
  explicit TTableGridModel(TTableGrid& AGrid) : FGrid(AGrid) {}
  int rowCount(const QModelIndex& AParent = QModelIndex()) const override {
    // The grid counts its header as a row, so 101 grid rows give 100 model rows. An emptied grid
    // has 0 rows, and the lower bound keeps that from becoming -1.
    return AParent.isValid() ? 0 : std::max(FGrid.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override {
    return AParent.isValid() ? 0 : FGrid.ColCount();
  }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole || !AIndex.isValid() || !Drawn(AIndex.column())) return {};
    TTableManager* manager = FGrid.TableManager();
    TColumn* column = manager ? manager->GetMappedColumn(AIndex.column()) : nullptr;
    if (!column) return {};
    // The formatter holds the cell it is working on, so it must be told the column and display row
    // before the text is asked for.
    manager->SetColumnFormatterValue(AIndex.column(), AIndex.row());
    // The index carries a display row; the row map turns it into the data row that the column
    // stores.
    return QString::fromStdString(column->GetAsString(manager->GetMappedRowIndex(AIndex.row())));
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if ((ARole != Qt::DisplayRole && ARole != Qt::AccessibleTextRole) || AOrientation != Qt::Horizontal ||
        !Drawn(ASection))
      return {};
    TTableManager* manager = FGrid.TableManager();
    TColumn* column = manager ? manager->GetMappedColumn(ASection) : nullptr;
    if (!column) return {};
    // The accessibility interface reads the header as the grid draws it: its markup as readable text.
    return QString::fromStdString(
        column->GetHeaderAsText(ARole == Qt::AccessibleTextRole ? FormattedTextToReadableText : nullptr));
  }
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
    return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
  // For a change in the number of rows or in the column order. A reset also drops the views'
  // selection and current cell, so Changed is the one to use when the cells stay where they are.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void Changed() {
    // Without rows or columns there is no valid corner index to report, so the cell signal is left
    // out.
    if (rowCount() > 0 && columnCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(columnCount() - 1, 0));
  }

private:
  // A column of width 0 is not drawn: neither its header nor its cells are offered to the views' readers (the
  // accessibility interface), which would read them out though the user cannot see them.
  bool Drawn(int AColumn) const { return FGrid.ColWidth(AColumn) > 0; }

  TTableGrid& FGrid;
};

namespace {

// QRect::right() and bottom() name the last pixel inside, while TRect's edges lie one past it. A
// QRect at x 10 with width 50 has right() 59 and becomes Left 10, Right 60.
TRect ToTRect(const QRect& ARect) { return {ARect.left(), ARect.top(), ARect.right() + 1, ARect.bottom() + 1}; }

// Paints the body cells of both views. It keeps no state beyond the grid reference and hands each
// cell to DrawTableCell, so the main and the fixed view look alike.
class TTableGridDelegate : public QStyledItemDelegate {
public:
  TTableGridDelegate(TTableGrid& AGrid, QObject* AParent) : QStyledItemDelegate(AParent), FGrid(AGrid) {}
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TQtPainterCanvas canvas(*APainter);
    TGridDrawState state;
    state.Selected = (AOption.state & QStyle::State_Selected) != 0;
    // Compared with the grid's own current index, so a cell drawn by the fixed view gets the focus
    // frame too.
    state.Focused = AIndex == FGrid.currentIndex();
    // Model row 0 is grid row 1, because DrawTableCell takes row 0 for the header.
    FGrid.DrawTableCell(canvas, AIndex.column(), AIndex.row() + 1, ToTRect(AOption.rect), state, true, false, 1.0);
  }

private:
  TTableGrid& FGrid;
};

}  // namespace

// The header of both views. It paints its sections as grid row 0 and reports presses and releases
// to the grid, which decides between sorting, selecting, sizing and the menu.
class TTableGridHeader : public QHeaderView {
public:
  TTableGridHeader(TTableGrid& AGrid, QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent), FGrid(AGrid) {
    // Qt's own section clicks stay off, since the grid works out clicks from HeaderPressed and
    // HeaderReleased.
    setSectionsClickable(false);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // Lets a section shrink to nothing; Qt's default minimum would otherwise keep narrow columns
    // wider than their set width.
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignCenter);
  }
  // The value is stored before the fixed height is set, because sizeHint answers from FHeight and
  // the layout may ask for it at once.
  void SetHeight(int AValue) {
    FHeight = AValue;
    setFixedHeight(AValue);
  }
  QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), FHeight}; }

protected:
  void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override {
    TQtPainterCanvas canvas(*APainter);
    FGrid.DrawTableCell(canvas, ALogicalIndex, 0, ToTRect(ARect), {}, true, false, 1.0);
  }
  void mousePressEvent(QMouseEvent* AEvent) override {
    const int col = logicalIndexAt(AEvent->position().toPoint());
    // The grid hears of the press before Qt does. For the right button this call opens the menu
    // and returns when the menu has closed.
    FGrid.HeaderPressed(col, ToGridPoint(AEvent->position().toPoint()), AEvent->button(), false);
    QHeaderView::mousePressEvent(AEvent);
  }
  // The base class is not called, so a double click sizes the column through the grid and starts
  // none of Qt's own header actions.
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override {
    const int col = logicalIndexAt(AEvent->position().toPoint());
    FGrid.HeaderPressed(col, ToGridPoint(AEvent->position().toPoint()), AEvent->button(), true);
  }
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    const int col = logicalIndexAt(AEvent->position().toPoint());
    const bool wasMoving = FMoved;
    FMoved = false;
    QHeaderView::mouseReleaseEvent(AEvent);
    if (!wasMoving) FGrid.HeaderReleased(col, ToGridPoint(AEvent->position().toPoint()), AEvent->modifiers());
  }

public:
  bool FMoved = false;

private:
  // Header coordinates as the grid sees the header cell: x from the header's left, y from its top.
  QPoint ToGridPoint(const QPoint& APoint) const { return APoint; }
  TTableGrid& FGrid;
  // Holds until ApplySizes first calls SetHeight, which happens at the end of the grid's
  // constructor.
  int FHeight = 48;
};

// --- the grid ---------------------------------------------------------------------------------

namespace {

int ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the usual 96 dots per inch are assumed, which leaves sizes unscaled.
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// Rounds by the current floating point mode, by default halves to the even neighbour: 2.5 gives 2
// and 3.5 gives 4. Results outside the int range throw.
int RoundToInt(double AValue) {
  const double rounded = std::nearbyint(AValue);
  // The test is written as a negated "in range" so that NaN, for which each comparison is false,
  // throws as well instead of reaching the cast.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw ERangeError("Range check error");
  return static_cast<int>(rounded);
}

}  // namespace

// Sets up both views over one model. The measuring canvas can be a single pixel, because widths
// are measured with drawing switched off.
TTableGrid::TTableGrid(QWidget* AParent)
    : QTableView(AParent),
      FTableEvents(std::make_unique<TTableEvents>()),
      FModel(std::make_unique<TTableGridModel>(*this)),
      FMeasureCanvas(std::make_unique<TQtImageCanvas>(1, 1)) {
  setObjectName("TTableGrid");
  // Cells are announced as changed without a reset, so the selection survives. The rows are not
  // recounted here.
  FTableEvents->OnTableDataChanged = [this](TTableManager*) {
    FModel->Changed();
    viewport()->update();
  };
  FTableEvents->OnFormattingChanged = [this](TTableManager*) {
    FModel->Changed();
    viewport()->update();
    FHeader->viewport()->update();
  };
  // 24 pixels at 96 dots per inch, scaled to the screen: 120 dots per inch give 30 and 144 give
  // 36. The view factor is applied later, in ApplySizes.
  FRowHeight = RoundToInt(ScreenPixelsPerInch() * 24.0 / 96.0);
  FHeader = new TTableGridHeader(*this, this);
  setHorizontalHeader(FHeader);
  setModel(FModel.get());
  setItemDelegate(new TTableGridDelegate(*this, this));
  setShowGrid(false);
  setWordWrap(false);
  // Keeps the user's selection a single rectangle, which is the shape Selection() returns and the
  // copy and format commands work with.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Scrolling by item makes the scroll bar's value a row count. The fixed view uses the same mode,
  // so the two bars can pass their values to each other unchanged.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setCornerButtonEnabled(false);
  QObject::connect(FHeader, &QHeaderView::sectionMoved, this, [this](int, int AFrom, int ATo) {
    FHeader->FMoved = true;
    {
      // Qt has already moved the section. It is put back with signals blocked, so this handler
      // does not run again, and the move is made in the column map instead. Header position and
      // logical index thus stay equal: dragging 1 to 3 is undone here, then ColumnMoved(1, 3)
      // reorders the map.
      const QSignalBlocker blocker(FHeader);
      FHeader->moveSection(ATo, AFrom);
    }
    ColumnMoved(AFrom, ATo);
  });
  QObject::connect(FHeader, &QHeaderView::sectionResized, this, [this](int ALogical, int, int ASize) {
    // ApplySizes also causes this signal, with scaled, stretched or zero sizes. Storing those
    // would overwrite the columns' own widths, so they are ignored while the flag is set.
    if (FApplyingSizes || !FTableManager) return;
    // Columns keep their width at view factor 1: a section dragged to 150 pixels at factor 1.5 is
    // stored as 100.
    if (TColumn* column = FTableManager->GetMappedColumn(ALogical)) column->SetWidth(RoundToInt(ASize / FViewFactor));
    if (ALogical < FFixedCols) UpdateFixedView();
  });
  // Scrolling may carry a lone selected cell out of view; TopLeftChanged then moves the selection
  // along.
  QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { TopLeftChanged(); });

  // The fixed columns: a second view over the same model and selection.
  FFixedView = new QTableView(this);
  FFixedView->setObjectName("TTableGridFixed");
  auto* fixedHeader = new TTableGridHeader(*this, FFixedView);
  fixedHeader->setSectionsMovable(false);
  FFixedView->setHorizontalHeader(fixedHeader);
  FFixedView->setModel(FModel.get());
  // Must come after setModel, which installs a new selection model of its own. Sharing the grid's
  // makes a selection show in both views at once.
  FFixedView->setSelectionModel(selectionModel());
  FFixedView->setItemDelegate(new TTableGridDelegate(*this, FFixedView));
  // The keyboard stays with the grid; eventFilter gives it the focus when a fixed cell is pressed.
  FFixedView->setFocusPolicy(Qt::NoFocus);
  FFixedView->verticalHeader()->hide();
  FFixedView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FFixedView->verticalHeader()->setMinimumSectionSize(1);
  FFixedView->setShowGrid(false);
  FFixedView->setFrameShape(QFrame::NoFrame);
  FFixedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFixedView->setSelectionMode(QAbstractItemView::ContiguousSelection);
  FFixedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFixedView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Sends mouse and wheel events over the fixed columns through eventFilter, so that they act like
  // those over the grid.
  FFixedView->viewport()->installEventFilter(this);
  FFixedView->hide();
  // The two bars drive each other. This comes to rest because a scroll bar signals only when its
  // value really changes.
  QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, FFixedView->verticalScrollBar(),
                   &QScrollBar::setValue);
  QObject::connect(FFixedView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                   &QScrollBar::setValue);
  ApplySizes();
}

TTableGrid::~TTableGrid() {
  // Takes the grid's events off the manager while both still exist, and frees the manager if the
  // grid owns it.
  SetTableManager(nullptr);
  // The model is a member and is destroyed before the base class and the child views, so both
  // views let go of it first.
  setModel(nullptr);
  FFixedView->setModel(nullptr);
}

// Gives the grid a manager of its own on first use, so a caller never gets null. Use FTableManager
// directly where a missing manager should stay missing.
TTableManager* TTableGrid::GetTableManager() {
  if (!FTableManager) {
    auto manager = std::make_unique<TTableManager>(nullptr);
    TTableManager* raw = manager.get();
    FOwnedManager = std::move(manager);
    // Must be set before Initialize, which calls GetTableManager again and would otherwise create
    // managers without end.
    FTableManager = raw;
    FTableManager->AddEvents(FTableEvents.get());
    if (parentWidget()) PostMessage(TGridMessage::gmAction, 0, 1);
    Initialize(false);
  }
  return FTableManager;
}

// Detaches the old manager, then attaches the new one and rebuilds the grid. Null empties the grid
// and, if it has a parent, disables it.
void TTableGrid::SetTableManager(TTableManager* AManager) {
  if (FTableManager) {
    // The events come off before the owned manager is freed just below, as it cannot be reached
    // after that.
    FTableManager->RemoveEvents(FTableEvents.get());
    if (FOwnedManager.get() == FTableManager) FOwnedManager.reset();
  }
  FTableManager = AManager;
  // The remembered column belongs to the old manager, so F3 must not reach it any more.
  FLastSearchColumn = nullptr;
  if (FTableManager) {
    if (parentWidget()) PostMessage(TGridMessage::gmAction, 0, 1);
    FTableManager->AddEvents(FTableEvents.get());
    Initialize(false);
  } else {
    // The last number picks the action in HandleMessage: 1 enables, 2 disables, 3 selects the
    // first free cell and takes the focus.
    if (parentWidget()) PostMessage(TGridMessage::gmAction, 0, 2);
    FRowCount = FColCount = FFixedRows = FFixedCols = 0;
    ResetModel();
  }
}

// Rebuilds everything from the manager: maps, counts, model, then widths. The order matters: the
// columns are arranged before they are sized by position, and the model is reset before
// ApplySizes, as the headers need their sections before these can get widths.
void TTableGrid::Initialize(bool AGrabFocus) {
  TTableManager* manager = GetTableManager();
  manager->Initialize();
  manager->CreateRowMap();
  FColCount = manager->ColumnList().Count();
  FFixedCols = ArrangeFixedColumns();
  UpdateCounts();
  ResetModel();
  for (int c = 0; c < FColCount; ++c) AutoSizeColumn(c);
  ApplySizes();
  // Posted rather than done here, so the selection and focus are set from the event loop once the
  // current work is finished.
  if (AGrabFocus) PostMessage(TGridMessage::gmAction, 0, 3);
}

// Shows nothing while the manager stays attached; a later Initialize fills the grid again.
void TTableGrid::EmptyUntilInitialized() {
  FRowCount = FColCount = FFixedRows = FFixedCols = 0;
  ResetModel();
}

void TTableGrid::UpdateCounts() {
  // The header is counted as a row: 100 table rows give 101, and an empty table or a missing
  // manager gives 1.
  FRowCount = std::max(FTableManager ? FTableManager->RowCount() : 0, 0) + 1;
  // 1 when there are data rows and 0 when only the header is left, so it is also the first
  // selectable row of a table with data.
  FFixedRows = FRowCount != 1 ? 1 : 0;
}

void TTableGrid::ResetModel() {
  FModel->Reset();
  UpdateFixedView();
}

// Turns the stored column widths and the row height into pixels at the current view factor and
// sets them in both views. Whatever changes a width, the row height, the factor or the column
// order calls this afterwards.
void TTableGrid::ApplySizes() {
  FApplyingSizes = true;
  const int rowHeight = RoundToInt(FRowHeight * FViewFactor);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  FFixedView->verticalHeader()->setDefaultSectionSize(rowHeight);
  // Two rows high, since a header cell can hold the name above and the unit below.
  const int headerHeight = RoundToInt(FRowHeight * 2 * FViewFactor);
  FHeader->SetHeight(headerHeight);
  static_cast<TTableGridHeader*>(FFixedView->horizontalHeader())->SetHeight(headerHeight);
  std::vector<int> widths(static_cast<std::size_t>(std::max(FColCount, 0)), 0);
  int total = 0;
  for (int c = 0; c < FColCount; ++c) {
    TColumn* column = FTableManager ? FTableManager->GetMappedColumn(c) : nullptr;
    const int width = column ? RoundToInt(column->Width() * FViewFactor) : 0;
    widths[static_cast<std::size_t>(c)] = width;
    total += width;
  }
  // The columns fill the grid's width: what their texts leave over goes to the shown columns, each by its share
  // (the columns keep the widths their texts ask, which Copy and Print use).
  const int spare = FillWidth() - total;
  // Columns already wider than the grid are left as they are and scroll. A total of 0 means that
  // no column is shown, and it would be the divisor below.
  if (spare > 0 && total > 0) {
    int last = -1;
    for (int c = 0; c < FColCount; ++c)
      if (widths[static_cast<std::size_t>(c)] > 0) last = c;
    int given = 0;
    for (int c = 0; c <= last; ++c) {
      int& width = widths[static_cast<std::size_t>(c)];
      if (width == 0) continue;
      // Spare 100 over widths 100 and 200: the first gets 100 * 100 / 300 = 33 and the last the
      // remaining 67, giving 133 and 267. The last takes the rest so that rounding down leaves no
      // gap, and the wide type keeps the product from overflowing.
      const int more = c == last ? spare - given : static_cast<int>(static_cast<long long>(spare) * width / total);
      given += more;
      width += more;
    }
  }
  for (int c = 0; c < FColCount; ++c) {
    const int width = widths[static_cast<std::size_t>(c)];
    // Width 0 stands for a hidden column. ColWidth then returns 0 and the model offers no text for
    // it.
    setColumnHidden(c, width == 0);
    if (width > 0) setColumnWidth(c, width);
    // The fixed view has the same model, so it must hide everything after the leading fixed
    // columns.
    FFixedView->setColumnHidden(c, c >= FFixedCols || width == 0);
    if (width > 0) FFixedView->setColumnWidth(c, width);
  }
  FApplyingSizes = false;
  UpdateFixedView();
}

void TTableGrid::SetRowHeight(int AValue) {
  FRowHeight = AValue;
  ApplySizes();
}

// The stored widths do not depend on the factor, so applying the sizes again is enough. The value
// must be above 0: AutoSizeColumn and the resize handler divide by it, and RoundToInt throws on
// the result of a division by 0.
void TTableGrid::SetViewFactor(double AValue) {
  FViewFactor = AValue;
  ApplySizes();
}

QAbstractItemModel& TTableGrid::GridModel() const { return *FModel; }

// Width in screen pixels with the stretch included, unlike TColumn::Width, which is the stored
// width at factor 1.
int TTableGrid::ColWidth(int ACol) const { return isColumnHidden(ACol) ? 0 : columnWidth(ACol); }
int TTableGrid::RowHeightOf(int ARow) const { return ARow == 0 ? FHeader->height() : DefaultRowHeight(); }
int TTableGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TTableGrid::UpdateFixedView() {
  // Qt can call updateGeometries while the constructor is still setting up the grid, before the
  // fixed view exists.
  if (!FFixedView) return;
  int width = 0;
  for (int c = 0; c < FFixedCols && c < FColCount; ++c) {
    FFixedView->setColumnHidden(c, isColumnHidden(c));
    width += ColWidth(c);
  }
  for (int c = FFixedCols; c < FColCount; ++c) FFixedView->setColumnHidden(c, true);
  // No fixed columns, or all of them hidden: the overlay would have no width, so it is taken away.
  if (FFixedCols == 0 || width == 0) {
    FFixedView->hide();
    return;
  }
  // Placed at the grid's inner corner and as high as header and cells together, so its rows line
  // up with the grid's.
  FFixedView->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + FHeader->height());
  // The linked scroll bars pass on changes; this sets the position when the overlay is laid out
  // anew.
  FFixedView->verticalScrollBar()->setValue(verticalScrollBar()->value());
  FFixedView->show();
  FFixedView->raise();
}

void TTableGrid::updateGeometries() {
  QTableView::updateGeometries();
  UpdateFixedView();
}

void TTableGrid::resizeEvent(QResizeEvent* AEvent) {
  QTableView::resizeEvent(AEvent);
  // Only a new width changes the spare space that ApplySizes shares out. A new height just needs
  // the overlay resized.
  if (AEvent->size().width() != AEvent->oldSize().width()) ApplySizes();
  else UpdateFixedView();
}

int TTableGrid::FillWidth() const {
  // Inside the frame, less the vertical scroll bar when the rows need it.
  int width = this->width() - 2 * frameWidth();
  // Works out the needed height from the counts instead of asking whether the scroll bar is shown,
  // so the answer does not depend on the layout of the moment. 100 rows of 24 pixels under a 48
  // pixel header need 2448.
  const int rows = (FRowCount - FFixedRows) * RoundToInt(FRowHeight * FViewFactor) + FHeader->height();
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && rows > height() - 2 * frameWidth())
    width -= verticalScrollBar()->sizeHint().width();
  return width;
}

void TTableGrid::scrollTo(const QModelIndex& AIndex, ScrollHint AHint) {
  // An invalid index has column -1, fails this test and the next one, and scrolls nothing. For a
  // fixed column the row is brought in through the first column that is not fixed, or the last
  // column if all are.
  if (AIndex.column() >= FFixedCols) QTableView::scrollTo(AIndex, AHint);
  else if (AIndex.isValid())
    QTableView::scrollTo(FModel->index(AIndex.row(), std::min(FFixedCols, FColCount - 1)), AHint);
  // Keep the cell clear of the fixed columns.
  if (AIndex.column() >= FFixedCols && FFixedView->isVisible()) {
    // The overlay hides the left part of the viewport. A cell at 40 under an overlay 100 wide
    // lowers the scroll value by 60, which moves the cell to 100, just clear of it.
    const int left = columnViewportPosition(AIndex.column());
    if (left < FFixedView->width())
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - FFixedView->width());
  }
}

QModelIndex TTableGrid::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) {
  QModelIndex current = QTableView::moveCursor(ACursorAction, AModifiers);
  // Qt counts a cell under the overlay as visible, so a step to the left could land on a covered
  // cell. The view is scrolled back by the covered part before the cell becomes current.
  if (ACursorAction == MoveLeft && current.column() >= FFixedCols && FFixedView->isVisible() &&
      columnViewportPosition(current.column()) < FFixedView->width()) {
    const int left = columnViewportPosition(current.column());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - FFixedView->width());
  }
  return current;
}

// Without a current cell this is the first column that is not fixed, which equals the column count
// if all are fixed.
int TTableGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : FFixedCols; }
// A grid row: 1 is the first data row. Without a current cell it is 1 when there is data and 0
// when there is none.
int TTableGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : FFixedRows; }

// Moves the current cell and scrolls to it but leaves the selection alone. Positions outside the
// table and the header row are ignored.
void TTableGrid::FocusCell(int ACol, int ARow) {
  if (ARow < 1 || ARow >= FRowCount || ACol < 0 || ACol >= FColCount) return;
  selectionModel()->setCurrentIndex(FModel->index(ARow - 1, ACol), QItemSelectionModel::NoUpdate);
  scrollTo(FModel->index(ARow - 1, ACol));
}

// Returns the smallest rectangle around the selection in grid rows: model rows 4 to 6 come back as
// 5 to 7. With nothing selected it is the current cell, so callers need no special case.
TGridRect TTableGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return {Col(), Row(), Col(), Row()};
  // Starts inside out, so the first range replaces all four edges.
  TGridRect rect{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1};
  for (const QItemSelectionRange& range : selection) {
    rect.Left = std::min(rect.Left, range.left());
    rect.Right = std::max(rect.Right, range.right());
    rect.Top = std::min(rect.Top, range.top() + 1);
    rect.Bottom = std::max(rect.Bottom, range.bottom() + 1);
  }
  return rect;
}

// Limits the rectangle to the data cells, selects it and makes its top left cell current. Callers
// may pass row 0 for "from the top", as it is raised to 1. If nothing is left, the old selection
// stays.
void TTableGrid::SetSelection(const TGridRect& ARect) {
  const int top = std::max(ARect.Top, 1), bottom = std::min(ARect.Bottom, FRowCount - 1);
  const int left = std::max(ARect.Left, 0), right = std::min(ARect.Right, FColCount - 1);
  if (top > bottom || left > right) return;
  const QItemSelection selection(FModel->index(top - 1, left), FModel->index(bottom - 1, right));
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  selectionModel()->setCurrentIndex(FModel->index(top - 1, left), QItemSelectionModel::NoUpdate);
}

// Leaves the fixed columns out. In an empty table the limited rectangle has no rows, so nothing
// happens.
void TTableGrid::SelectAll() { SetSelection({FFixedCols, FFixedRows, FColCount - 1, FRowCount - 1}); }

// In the header viewport's coordinates, the same ones HeaderPressed gets, so HeaderReleased can
// compare the two directly.
QRect TTableGrid::HeaderCellRect(int ACol) const {
  return {FHeader->sectionViewportPosition(ACol), 0, FHeader->sectionSize(ACol), FHeader->height()};
}

// Takes a grid row; for the header, row 0, there is no model index and the result is an empty
// rectangle.
QRect TTableGrid::CellRect(int ACol, int ARow) const { return visualRect(FModel->index(ARow - 1, ACol)); }

// --- drawing -------------------------------------------------------------------------------------

int TTableGrid::DrawTableCell(TCanvas& ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                              bool ADoDraw, bool AIsPrinter, double AFontSizeMultiplication) {
  using S = TCellBorderStyle;
  // Draws or measures one cell and returns the width its text needs. With ADoDraw false the same
  // steps run without painting, so measured and painted widths follow the same rules. ARow is a
  // grid row, 0 being the header.
  TTableManager* manager = FTableManager;
  TColumn* column = manager ? manager->GetMappedColumn(ACol) : nullptr;
  TCellBorders edges;
  // The table's outer frame: only cells on the rim get these full edges, and they are merged with
  // the formatter's own borders further down.
  if (ARow == 0) edges[TCellBorder::cbTop] = S::cbsFull;
  if (ARow == FRowCount - 1) edges[TCellBorder::cbBottom] = S::cbsFull;
  if (ACol == 0) edges[TCellBorder::cbLeft] = S::cbsFull;
  if (ACol == FColCount - 1) edges[TCellBorder::cbRight] = S::cbsFull;
  // Print ignores the screen's zoom; its size comes from the cell rectangle and
  // AFontSizeMultiplication.
  const double viewFactor = AIsPrinter ? 1.0 : FViewFactor;

  // A position without a column or below the last row is filled with the window colour, one pixel
  // further to the right and to the bottom.
  if (!column || ARow >= FRowCount) {
    TRect rect = ARect;
    ++rect.Right;
    ++rect.Bottom;
    const TTableFont font;
    TTableGraphics graphics(ACanvas, rect, AIsPrinter, viewFactor, clWindow, clWindow, font.Color, font, 1.0,
                            TJustify::jfTopLeft, edges);
    graphics.SetDoDraw(ADoDraw);
    graphics.FillRect();
    return graphics.MaxTextWidth();
  }
  TColumnFormatter& formatter = *column->ColumnFormatter();
  if (ARow == 0) {
    TTableGraphics graphics(ACanvas, ARect, AIsPrinter, viewFactor, formatter.GetHeaderColor(),
                            formatter.GetHeaderColor(), formatter.GetHeaderFont().Color, formatter.GetHeaderFont(),
                            AFontSizeMultiplication, formatter.GetHeaderJustify(),
                            MergeCellBorders(formatter.GetHeaderCellBorders(), edges));
    graphics.SetDoDraw(ADoDraw);
    graphics.FillRect();
    // A column that is always sorted offers no choice of order, so it gets no arrow.
    if (!column->ColumnUserInterface()->IsAlwaysSorted()) {
      bool ascending = true;
      int sortIndex = -1;
      const TColumnSortRecList* keys = manager->ColumnSortRecList();
      const int key = keys ? keys->IndexOfColumn(column) : -1;
      if (key >= 0) {
        ascending = keys->GetItems(key)->Ascending();
        // Counts the keys from the end of the list: with 3 keys the last one gets 0 and the first
        // one 2. A column that is not a key keeps -1.
        sortIndex = keys->Count() - key - 1;
      }
      graphics.DrawSortArrow(ascending, sortIndex);
    }
    const std::string trimmed(Trim(column->DataUnit()));
    // A unit made of blanks is kept as it is. It counts as a unit for a float column, but not
    // where the trimmed text is tested.
    const std::string unit = trimmed.empty() ? column->DataUnit() : trimmed;
    const int factor = formatter.GetDoubleExpFactor();
    const int middle = (ARect.Top + ARect.Bottom) / 2;
    if (IsFloatColumn(column) && (!unit.empty() || factor != 0)) {
      std::string line;
      // The second header line of a float column: unit "m" gives "[m]" at factor 0 and "[10^3# m]"
      // at factor 3. A unit of "-" or blanks is dropped beside a factor, which leaves "[10^3#]".
      if (factor == 0) line = Format("[%s]", {unit});
      else if (unit != "-" && !trimmed.empty()) line = Format("[10^%d# %s]", {factor, unit});
      else line = Format("[10^%d#]", {factor});
      // The name goes into the upper half and the unit line into the lower; without a unit line
      // the name has the whole cell.
      graphics.SetRect({ARect.Left, ARect.Top, ARect.Right, middle});
      graphics.TextRect(column->Header());
      graphics.SetRect({ARect.Left, middle, ARect.Right, ARect.Bottom});
      graphics.TextRect(line);
    } else if (!trimmed.empty()) {
      graphics.SetRect({ARect.Left, ARect.Top, ARect.Right, middle});
      graphics.TextRect(column->Header());
      graphics.SetRect({ARect.Left, middle, ARect.Right, ARect.Bottom});
      graphics.TextRect(column->DataUnit());
    } else {
      graphics.TextRect(column->Header());
    }
    return graphics.MaxTextWidth();
  }
  // Must run before the formatter is asked for borders, colours, font or text, as these may depend
  // on the cell's value.
  manager->SetColumnFormatterValue(ACol, ARow - 1);
  // The formatter's top border is left out, so the line between two rows is the bottom border of
  // the upper one and is not drawn twice.
  const TCellBorders cell = formatter.GetCellBorders();
  const TCellBorders borders = MergeCellBorders(
      MakeCellBorders(cell[TCellBorder::cbLeft], cell[TCellBorder::cbRight], S::cbsNone, cell[TCellBorder::cbBottom]),
      edges);
  // Selection colours replace the formatter's, so a selected cell looks the same whatever its own
  // colours are.
  const TColor background = AState.Selected ? clHighlight : formatter.GetColor();
  const TColor text = AState.Selected ? clHighlightText : formatter.GetFont().Color;
  TTableGraphics graphics(ACanvas, ARect, AIsPrinter, viewFactor, background, background, text, formatter.GetFont(),
                          AFontSizeMultiplication, formatter.GetJustify(), borders);
  graphics.SetDoDraw(ADoDraw);
  graphics.FillRect();
  if (AState.Focused) graphics.FrameRect();
  graphics.TextRect(column->GetAsString(manager->GetMappedRowIndex(ARow - 1)));
  return graphics.MaxTextWidth();
}

// Tells from the first data value whether a column holds numbers with a fraction. A column without
// rows gives false, even one of the double type.
bool TTableGrid::IsFloatColumn(const TColumn* AColumn) {
  if (!AColumn || AColumn->Count() == 0) return false;
  bool result = dynamic_cast<const TDoubleContainerColumn*>(AColumn) != nullptr;
  const std::string s = AColumn->GetAsString(0);
  // A column may refuse to give a number; the tests on the text below then decide.
  try {
    const double d = AColumn->GetAsDouble(0);
    if (std::isnan(d) || (s == "N/A" && d == std::numeric_limits<double>::infinity())) return true;
  } catch (const std::exception&) {}
  // Two different defaults tell a failed conversion from a real 0: "abc" gives 0 and then 1, so it
  // is no number and the column type decides, while "0" gives 0 both times.
  if (StrToFloatDef(s, 0) == 0 && StrToFloatDef(s, 1) == 1) return result;
  // The text is a number by now. If it fails as an integer, like "1.5", the column is a float
  // column; an integer like "5" leaves the answer to the column type.
  if (StrToIntDef(s, 0) == 0 && StrToIntDef(s, 1) == 1) return true;
  return result;
}

// Moves the fixed columns to the front of the column map and returns how many there are. Both
// groups keep their inner order: with column 2 fixed, 0 1 2 3 becomes 2 0 1 3.
int TTableGrid::ArrangeFixedColumns() {
  if (!FTableManager) return 0;
  FTableManager->CreateColumnMap();
  TQvxIntegerList& map = *FTableManager->ColumnMap();
  int k = 0;
  for (int position = 0; position < map.Count(); ++position) {
    TColumn* column = FTableManager->ColumnList()[map[position]];
    if (!column->ColumnUserInterface()->IsFixed()) continue;
    if (position != k) {
      const int entry = map[position];
      // The entry comes from behind k, so deleting it first does not shift the place where it is
      // inserted.
      map.Delete(position);
      map.Insert(k, entry);
    }
    ++k;
  }
  return k;
}

void TTableGrid::AutoSizeColumn(int ACol) {
  TColumn* column = FTableManager ? FTableManager->GetMappedColumn(ACol) : nullptr;
  // Width 0 means hidden, and sizing must not bring the column back.
  if (!column || column->Width() == 0) return;
  // A grid that is not placed in a window measures nothing.
  if (!parentWidget()) {
    column->SetWidth(100);
    return;
  }
  const int height = RoundToInt(FRowHeight * FViewFactor);
  // Measures the header text in a wide rectangle with drawing off.
  int widest = DrawTableCell(*FMeasureCanvas, ACol, 0, {0, 0, 1000, height * 2}, {}, false, false, 1.0);
  // Only the rows now in view are measured, which keeps the cost independent of the table's
  // length. rowAt gives -1 when there is no row at the top, and measuring then starts at grid row
  // 1.
  const int first = std::max(rowAt(0), 0) + 1;
  const int visible = std::max(viewport()->height() / std::max(height, 1), 1);
  for (int r = first; r <= std::min(first + visible, FRowCount - 1); ++r)
    widest = std::max(widest, DrawTableCell(*FMeasureCanvas, ACol, r, {0, 0, 1000, height}, {}, false, false, 1.0));
  // Stored at view factor 1 with 36 added: a text of 150 pixels at factor 1.5 gives 100 + 36 =
  // 136. The views do not change until ApplySizes runs.
  column->SetWidth(RoundToInt(widest / FViewFactor) + 36);
}

// --- columns moved and scrolled -----------------------------------------------------------------

void TTableGrid::ColumnMoved(int AFrom, int ATo) {
  if (!FTableManager) return;
  FTableManager->CreateColumnMap();
  TQvxIntegerList& map = *FTableManager->ColumnMap();
  if (AFrom < 0 || ATo < 0 || AFrom >= map.Count() || ATo >= map.Count()) return;
  // ATo is the place after the entry has been taken out, as in Qt's moveSection: moving 0 to 2
  // turns A B C D into B C A D.
  const int entry = map[AFrom];
  map.Delete(AFrom);
  map.Insert(ATo, entry);
  // Gathers the fixed columns at the front again, so a column dropped among them ends up behind
  // them.
  FFixedCols = ArrangeFixedColumns();
  ResetModel();
  ApplySizes();
  FTableManager->NotifyTableDataChanged();
}

void TTableGrid::TopLeftChanged() {
  const TGridRect sel = Selection();
  // Only a single selected cell follows the scrolling; a larger block stays where the user put it.
  if (sel.Top != sel.Bottom || sel.Left != sel.Right || FRowCount <= 1) return;
  const int height = std::max(DefaultRowHeight(), 1);
  const int firstVisible = rowAt(0) + 1;
  // Looks for the last row that is fully in view. With 24 pixel rows in a viewport of 250, the
  // probe at 227 hits the row from 216 to 239, not the cut one that starts at 240.
  const int lastVisible = std::max(firstVisible, rowAt(viewport()->height() - height + 1) + 1);
  int row = sel.Top;
  if (row < firstVisible) row = firstVisible;
  else if (firstVisible > 0 && row > lastVisible) row = lastVisible;
  if (row != sel.Top && row >= 1 && row < FRowCount) {
    const QModelIndex target = FModel->index(row - 1, sel.Left);
    selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  }
}

// --- mouse ------------------------------------------------------------------------------------

void TTableGrid::HeaderPressed(int ACol, const QPoint& AViewportPos, Qt::MouseButton AButton, bool ADouble) {
  FMouseDown = true;
  FMouseDownPoint = AViewportPos;
  FMouseDownCol = ACol;
  // An invalid index marks this press as one on the header; HeaderReleased checks for it.
  FMouseDownIndex = QModelIndex();
  if (ACol < 0) return;
  if (ADouble) {
    AutoSizeColumn(ACol);
    // AutoSizeColumn just stores the new width, so the views have to be told.
    ApplySizes();
  }
  if (AButton == Qt::RightButton) ShowPopupMenu(ACol, 0, FHeader->mapToGlobal(AViewportPos));
}

void TTableGrid::HeaderReleased(int ACol, const QPoint& AViewportPos, Qt::KeyboardModifiers AModifiers) {
  // A click counts when the button went down and up on the same header section; a press that began
  // on a cell or another column is dropped.
  const bool pressed = FMouseDown && FMouseDownCol == ACol && !FMouseDownIndex.isValid();
  FMouseDown = false;
  if (!pressed || ACol < 0 || !FTableManager) return;
  TColumn* column = FTableManager->GetMappedColumn(ACol);
  if (!column) return;
  const QRect cell = HeaderCellRect(ACol);
  // Nothing is drawn here. The graphics object is built with the header's rectangle, font and
  // alignment because it works out where the sort arrow lies.
  TTableGraphics graphics(*FMeasureCanvas, ToTRect(cell), false, FViewFactor, 0, 0, 0,
                          column->ColumnFormatter()->GetHeaderFont(), 1.0,
                          column->ColumnFormatter()->GetHeaderJustify(), {});
  const TRect arrow = graphics.GetSortArrowRect();
  // The point where the button went down decides, so a small slip before the release does not turn
  // a sort into a selection.
  const QPoint p = FMouseDownPoint;
  if (p.x() >= arrow.Left && p.x() < arrow.Right && p.y() >= arrow.Top && p.y() < arrow.Bottom) {
    FTableManager->AddSortColumn(column);
    FTableManager->Resort();
    return;
  }
  if (ACol < FFixedCols || FRowCount <= 1) return;
  if (!(AModifiers & Qt::ShiftModifier)) {
    SetSelection({ACol, FFixedRows, ACol, FRowCount - 1});
    return;
  }
  TGridRect sel = Selection();
  // Shift stretches the selection to the clicked column. With columns 3 to 5 selected, 1 gives 1
  // to 5 and 8 gives 3 to 8, while 4 shortens it to 3 to 4. After the first line has acted, the
  // second no longer applies.
  if (ACol < sel.Left) sel = {ACol, FFixedRows, sel.Right, FRowCount - 1};
  if (sel.Left < ACol) sel = {sel.Left, FFixedRows, ACol, FRowCount - 1};
  SetSelection(sel);
}

void TTableGrid::mousePressEvent(QMouseEvent* AEvent) {
  CellPressed(AEvent->position().toPoint(), AEvent);
  // Qt would select the cell under a right click. Stopping here keeps the selection, which the
  // menu's format commands apply to.
  if (AEvent->button() == Qt::RightButton) return;
  QTableView::mousePressEvent(AEvent);
}

void TTableGrid::mouseReleaseEvent(QMouseEvent* AEvent) {
  QTableView::mouseReleaseEvent(AEvent);
  CellReleased(AEvent->position().toPoint(), AEvent->modifiers());
}

void TTableGrid::CellPressed(const QPoint& AViewportPos, QMouseEvent* AEvent) {
  FMouseDown = true;
  FMouseDownPoint = AViewportPos;
  FMouseDownIndex = indexAt(AViewportPos);
  // -1 stands for a press beside the cells.
  FMouseDownCol = FMouseDownIndex.isValid() ? FMouseDownIndex.column() : -1;
  if (AEvent->button() == Qt::RightButton && FMouseDownIndex.isValid())
    ShowPopupMenu(FMouseDownIndex.column(), FMouseDownIndex.row() + 1, viewport()->mapToGlobal(AViewportPos));
}

void TTableGrid::CellReleased(const QPoint& AViewportPos, Qt::KeyboardModifiers AModifiers) {
  const QModelIndex released = indexAt(AViewportPos);
  const bool same = FMouseDown && released.isValid() && released == FMouseDownIndex;
  FMouseDown = false;
  // Only the fixed columns act on a release: they work as row headers, and a click on one selects
  // the rest of its row.
  if (!same || released.column() >= FFixedCols) return;
  const int row = released.row() + 1;
  if (!(AModifiers & Qt::ShiftModifier)) {
    SetSelection({FFixedCols, row, FColCount - 1, row});
    return;
  }
  TGridRect sel = Selection();
  // Shift stretches the rows like HeaderReleased does the columns: rows 5 to 7 and a click on 3
  // give 3 to 7, a click on 9 gives 5 to 9.
  if (row < sel.Top) sel = {FFixedCols, row, FColCount - 1, sel.Bottom};
  if (sel.Bottom < row) sel = {FFixedCols, sel.Top, FColCount - 1, row};
  SetSelection(sel);
}

bool TTableGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FFixedView->viewport()) {
    // The fixed view's cells lie where the grid's own do.
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* event = static_cast<QMouseEvent*>(AEvent);
      CellPressed(event->position().toPoint(), event);
      // The menu has been shown; consuming the event keeps the fixed view from changing the
      // selection.
      if (event->button() == Qt::RightButton) return true;
      setFocus();
    } else if (AEvent->type() == QEvent::MouseButtonRelease) {
      auto* event = static_cast<QMouseEvent*>(AEvent);
      CellReleased(event->position().toPoint(), event->modifiers());
      // Consumed, so the fixed view does not handle the release after the grid may have selected
      // whole rows.
      return true;
    } else if (AEvent->type() == QEvent::Wheel) {
      wheelEvent(static_cast<QWheelEvent*>(AEvent));
      return true;
    }
  }
  return QTableView::eventFilter(AWatched, AEvent);
}

// The wheel moves the selection by one row and the view follows it. The callback is asked first
// and can take over the step by returning true.
bool TTableGrid::WheelStep(bool ADown) {
  if (FOnMouseWheel && FOnMouseWheel(ADown)) return true;
  const TGridRect sel = Selection();
  const int last = FRowCount - 1;
  if (last < 1) return true;
  if (sel.Top == sel.Bottom && sel.Left == sel.Right) {
    // Stops at the first and the last data row. If the cell is already there, nothing is selected
    // anew.
    const int row = ADown ? (sel.Top < last ? sel.Top + 1 : sel.Top) : (sel.Top > FFixedRows ? sel.Top - 1 : sel.Top);
    if (row != sel.Top) SetSelection({sel.Left, row, sel.Left, row});
  } else if (ADown && sel.Bottom < last) {
    // A block moves as a whole and keeps its size; at the edge of the table it stays put.
    SetSelection({sel.Left, sel.Top + 1, sel.Right, sel.Bottom + 1});
    // sel still holds the old rectangle, so Bottom + 1 is the block's new last row. Making that
    // the current cell brings the leading edge into view.
    FocusCell(sel.Left, sel.Bottom + 1);
  } else if (!ADown && sel.Top > FFixedRows) {
    SetSelection({sel.Left, sel.Top - 1, sel.Right, sel.Bottom - 1});
    FocusCell(sel.Left, sel.Top - 1);
  }
  scrollTo(currentIndex());
  return true;
}

void TTableGrid::wheelEvent(QWheelEvent* AEvent) {
  const int delta = AEvent->angleDelta().y();
  // A negative delta means turning towards the user, which is down. Each event makes one step,
  // however large its delta is.
  if (delta != 0) WheelStep(delta < 0);
  // Accepted even when nothing moved, so a surrounding scroll area does not start to scroll at the
  // table's end.
  AEvent->accept();
}

// --- keys and search ----------------------------------------------------------------------------

void TTableGrid::keyPressEvent(QKeyEvent* AEvent) {
  // Keys on the number pad carry an extra modifier that would spoil the exact comparisons below.
  const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
  const int key = AEvent->key();
  // Qt acts first, so the arrow keys have already moved the current cell. On Ctrl+A Qt may select
  // everything, and SelectAll below then replaces that with a selection without the fixed columns.
  if (!(key == Qt::Key_Control)) QTableView::keyPressEvent(AEvent);
  if (!FTableManager) return;
  // Writes the whole table as text beside the project file, under its name with another extension.
  // Without a project file name nothing is written.
  if (key == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::AltModifier)) {
    if (!FTableManager->ProjectFileName().empty()) {
      std::filesystem::path path(FTableManager->ProjectFileName());
      path.replace_extension(".$ss");
      std::ofstream out(path, std::ios::binary);
      for (const std::string& line :
           FTableManager->GetContentAsText(0, FColCount - 1, 0, FTableManager->RowCount() - 1, nullptr))
        out << line << "\r\n";
    }
    return;
  }
  TColumn* column = FTableManager->GetMappedColumn(Col());
  if (mods == Qt::ControlModifier && column) {
    int dataRow = -1;
    switch (key) {
      case Qt::Key_A: SelectAll(); return;
      case Qt::Key_F: dataRow = SearchColumn(column); break;
      case Qt::Key_G:
        if (FTableManager->DefaultSearchColumn()) dataRow = SearchColumn(FTableManager->DefaultSearchColumn());
        break;
      case Qt::Key_M: dataRow = column->GetIndexOfMaximum(FTableManager->GetRowMapLink()); break;
      case Qt::Key_N: dataRow = column->GetIndexOfMinimum(FTableManager->GetRowMapLink()); break;
      default: return;
    }
    // Negative means nothing was found or the dialog was cancelled; the selection stays.
    if (dataRow < 0) return;
    // The search gives a data row, and the grid needs the display row: -1 if the row is not shown,
    // otherwise one less than the grid row.
    const int display = FTableManager->GetRowIndex(dataRow);
    if (display != -1 && display + 1 != Row()) {
      SetSelection({Col(), display + 1, Col(), display + 1});
      scrollTo(currentIndex());
    }
    return;
  }
  if (key == Qt::Key_F3 && mods == Qt::NoModifier && FLastSearchColumn) {
    const int current = Row() >= 1 ? FTableManager->GetMappedRowIndex(Row() - 1) : -1;
    const int dataRow = FindNextInColumn(FLastSearchColumn, current);
    if (dataRow < 0) return;
    const int display = FTableManager->GetRowIndex(dataRow);
    if (display < 0 || display + 1 == Row()) return;
    // The column may have been moved since the search, so its present position is looked up.
    int col = 0;
    for (int c = 0; c < FColCount; ++c)
      if (FTableManager->GetMappedColumn(c) == FLastSearchColumn) col = c;
    ShowFoundRow(col, display);
  }
}

void TTableGrid::ShowFoundRow(int ACol, int ADisplayRow) {
  const int row = ADisplayRow + 1;
  // Fixed columns are not selected by themselves, so a hit there selects the rest of the row, as a
  // click on the cell does.
  if (ACol < FFixedCols) {
    SetSelection({FFixedCols, row, FColCount - 1, row});
  } else {
    SetSelection({ACol, row, ACol, row});
  }
  scrollTo(currentIndex());
}

// Asks the user what to look for and returns a data row, or -1 if the dialog was cancelled or
// nothing was found.
int TTableGrid::SearchColumn(TColumn* AColumn) {
  if (!AColumn || !FTableManager) return -1;
  TColumnSearchData& data = AColumn->SearchData();
  TTableSearchForm form(this);
  form.SetCaptionText(data.Caption);
  form.SetLabeltText(data.SearchText);
  form.SetSearchString(data.SearchString);
  const int result = ExecModal(form);
  // Set even when the dialog is cancelled: F3 then goes on with this column, and asks again if it
  // has no search text yet.
  FLastSearchColumn = AColumn;
  switch (result) {
    case TTableSearchForm::mrOk: {
      const std::string text = form.SearchString();
      if (text.empty()) return -1;
      // Starts before the first row, so that row can match too. SearchFor works with display rows,
      // hence the mapping before the return.
      const int found = AColumn->SearchFor(-1, text, FTableManager->GetRowMapLink());
      if (found < 0) return -1;
      // Stored after a hit only, so F3 and the next dialog keep the last text that was really
      // found.
      data.SearchString = text;
      return FTableManager->GetMappedRowIndex(found);
    }
    // The dialog's other two buttons jump to the smallest and the largest value and need no text.
    case TTableSearchForm::mrYes: return AColumn->GetIndexOfMinimum(FTableManager->GetRowMapLink());
    case TTableSearchForm::mrNo: return AColumn->GetIndexOfMaximum(FTableManager->GetRowMapLink());
    default: return -1;
  }
}

int TTableGrid::FindNextInColumn(TColumn* AColumn, int ADataRow) {
  // No text was ever found in this column, so F3 acts as a first search and opens the dialog.
  if (AColumn->SearchData().SearchString.empty()) return SearchColumn(AColumn);
  // The search goes on from the display row of the given data row, so it follows the order on the
  // screen.
  const int start = FTableManager->GetRowIndex(ADataRow);
  const int found = AColumn->SearchFor(start, AColumn->SearchData().SearchString, FTableManager->GetRowMapLink());
  return found < 0 ? -1 : FTableManager->GetMappedRowIndex(found);
}

void TTableGrid::FindValueInColumn(int ACol) {
  // A negative column stands for the leftmost selected one.
  const int col = ACol >= 0 ? ACol : Selection().Left;
  TColumn* column = FTableManager ? FTableManager->GetMappedColumn(col) : nullptr;
  if (!column) return;
  const int dataRow = SearchColumn(column);
  if (dataRow < 0) return;
  const int display = FTableManager->GetRowIndex(dataRow);
  if (display >= 0 && display + 1 != Row()) ShowFoundRow(col, display);
}

// --- the right-click menu -----------------------------------------------------------------------

std::unique_ptr<QMenu> TTableGrid::BuildPopupMenu(int ACol, int ARow) {
  // Built anew for each click, since the check marks and the entries depend on the column and on
  // whether its header or a cell was clicked.
  auto menu = std::make_unique<QMenu>(this);
  TColumn* column = FTableManager ? FTableManager->GetMappedColumn(ACol) : nullptr;
  if (!column) return menu;
  TColumnFormatter& formatter = *column->ColumnFormatter();
  const bool header = ARow == 0;
  QMenu* align = menu->addMenu(TrText("Align"));
  const TJustify justify = header ? formatter.GetHeaderJustify() : formatter.GetJustify();
  const std::pair<const char*, TJustify> alignments[] = {
      {"Left", TJustify::jfLeft}, {"Center", TJustify::jfCenter}, {"Right", TJustify::jfRight}};
  for (const auto& [caption, value] : alignments) {
    QAction* action = align->addAction(TrText(caption));
    action->setCheckable(true);
    action->setChecked(justify == value);
    // The lambda needs a plain copy, because C++17 does not let it capture a structured binding.
    const TJustify chosen = value;
    QObject::connect(action, &QAction::triggered, this, [this, ACol, header, chosen] {
      // Header and cells have separate alignments. The first function sets the value, the second
      // copies just that one to the other selected columns; see ApplyFormat.
      if (header)
        ApplyFormat(
            ACol, [chosen](TDefaultColumnFormatter& f) { f.SetHeaderJustify(chosen); },
            [](const TDefaultColumnFormatter& s, TDefaultColumnFormatter& d) {
              d.SetHeaderJustify(s.GetHeaderJustify());
            });
      else
        ApplyFormat(
            ACol, [chosen](TDefaultColumnFormatter& f) { f.SetJustify(chosen); },
            [](const TDefaultColumnFormatter& s, TDefaultColumnFormatter& d) { d.SetJustify(s.GetJustify()); });
    });
  }
  menu->addSeparator();
  // The type is tested as well, because IsFloatColumn says false for a double column without rows.
  if (dynamic_cast<TDoubleContainerColumn*>(column) || IsFloatColumn(column)) {
    const auto copyFormat = [](const TDefaultColumnFormatter& s, TDefaultColumnFormatter& d) {
      d.SetDoubleFormat(s.GetDoubleFormat());
    };
    const std::pair<const char*, TDoubleFormat> formats[] = {{"Decimal", TDoubleFormat::dfDecimal},
                                                             {"Scientific", TDoubleFormat::dfScientific}};
    for (const auto& [caption, value] : formats) {
      QAction* action = menu->addAction(TrText(caption));
      action->setCheckable(true);
      action->setChecked(formatter.GetDoubleFormat() == value);
      const TDoubleFormat chosen = value;
      QObject::connect(action, &QAction::triggered, this, [this, ACol, chosen, copyFormat] {
        ApplyFormat(
            ACol, [chosen](TDefaultColumnFormatter& f) { f.SetDoubleFormat(chosen); }, copyFormat);
      });
    }
    QMenu* digits = menu->addMenu(TrText("Decimal digits"));
    for (int d = 1; d <= 8; ++d) {
      QAction* action = digits->addAction(QString::fromStdString(Format("%d", {d})));
      action->setCheckable(true);
      action->setChecked(formatter.GetDoubleDigits() == d);
      action->setData(d);
      QObject::connect(action, &QAction::triggered, this, [this, ACol, d] {
        ApplyFormat(
            ACol, [d](TDefaultColumnFormatter& f) { f.SetDoubleDigits(d); },
            [](const TDefaultColumnFormatter& s, TDefaultColumnFormatter& t) {
              t.SetDoubleDigits(s.GetDoubleDigits());
            });
      });
    }
    menu->addSeparator();
    if (formatter.GetDoubleFormat() == TDoubleFormat::dfDecimal) {
      QMenu* view = menu->addMenu(TrText("View factor"));
      const int factor = formatter.GetDoubleExpFactor();
      for (int i = -2; i <= 2; ++i) {
        // Five factors in steps of 3 around the present one: at 3 these are -3, 0, 3, 6 and 9,
        // where 0 is shown as "(none)". The middle entry is the present factor and is checked.
        const int value = factor + 3 * i;
        QAction* action =
            view->addAction(value == 0 ? TrText("(none)") : QString::fromStdString(Format("10E%d", {value})));
        action->setCheckable(true);
        action->setChecked(i == 0);
        action->setData(i);
        QObject::connect(action, &QAction::triggered, this, [this, ACol, i] {
          // The step is added to the clicked column's factor, and the sum is copied to the others.
          // All selected columns thus end with the same factor, whatever they had before.
          ApplyFormat(
              ACol, [i](TDefaultColumnFormatter& f) { f.SetDoubleExpFactor(f.GetDoubleExpFactor() + 3 * i); },
              [](const TDefaultColumnFormatter& s, TDefaultColumnFormatter& t) {
                t.SetDoubleExpFactor(s.GetDoubleExpFactor());
              });
        });
      }
    } else {
      // The factor belongs to the decimal format; the entry stays visible but disabled.
      menu->addAction(TrText("View factor"))->setEnabled(false);
    }
    menu->addSeparator();
  }
  QAction* search = menu->addAction(QString::fromStdString(column->SearchData().Caption));
  // Shows the key beside the entry; keyPressEvent handles Ctrl+F and Ctrl+G while the menu is
  // closed.
  search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  QObject::connect(search, &QAction::triggered, this, [this, ACol] { FindValueInColumn(ACol); });
  TColumn* defaultColumn = FTableManager->DefaultSearchColumn();
  // Left out when the clicked column is the default one, as the entry above already searches it.
  if (defaultColumn && defaultColumn != column) {
    QAction* action = menu->addAction(QString::fromStdString(defaultColumn->SearchData().Caption));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QObject::connect(action, &QAction::triggered, this, [this, defaultColumn] {
      const int dataRow = SearchColumn(defaultColumn);
      const int display = dataRow >= 0 ? FTableManager->GetRowIndex(dataRow) : -1;
      if (display >= 0 && display + 1 != Row()) ShowFoundRow(Col(), display);
    });
  }
  if (CanFilter()) {
    menu->addSeparator();
    QAction* filter = menu->addAction(QIcon::fromTheme("view-filter"), TrText("Filter"));
    QObject::connect(filter, &QAction::triggered, this, [this, ACol] { ShowFilterDialog(ACol); });
  }
  // Comes last, so the callback finds the finished menu and can add to it or change it.
  if (FOnPopupMenu) FOnPopupMenu(this, *menu, ACol, ARow);
  return menu;
}

void TTableGrid::ShowPopupMenu(int ACol, int ARow, const QPoint& AGlobalPos) {
  std::unique_ptr<QMenu> menu = BuildPopupMenu(ACol, ARow);
  // Returns when the menu closes, so the menu outlives the action it started.
  menu->exec(AGlobalPos);
}

// Changes one property for the clicked column and, if that column lies in the selection, for the
// other selected ones. ASet works on a copy of the clicked column's formatter, and ACopy carries
// that single property over, so the columns' other settings stay their own.
void TTableGrid::ApplyFormat(
    int ACol, const std::function<void(TDefaultColumnFormatter&)>& ASet,
    const std::function<void(const TDefaultColumnFormatter&, TDefaultColumnFormatter&)>& ACopy) {
  TColumn* clicked = FTableManager ? FTableManager->GetMappedColumn(ACol) : nullptr;
  if (!clicked) return;
  TDefaultColumnFormatter copy(nullptr);
  copy.Assign(*clicked->ColumnFormatter());
  ASet(copy);
  const auto apply = [&](TColumn* AColumn) {
    // Columns whose formatter is of another kind are passed over.
    if (auto* formatter = dynamic_cast<TDefaultColumnFormatter*>(AColumn ? AColumn->ColumnFormatter() : nullptr))
      ACopy(copy, *formatter);
  };
  apply(clicked);
  const TGridRect sel = Selection();
  // With columns 2 to 4 selected, a click on 3 changes all three, while a click on 6 changes
  // column 6 alone.
  if (sel.Left <= ACol && ACol <= sel.Right)
    for (int c = sel.Left; c <= sel.Right; ++c)
      if (c != ACol) apply(FTableManager->GetMappedColumn(c));
  FTableManager->NotifyFormattingChanged();
}

// --- filtering ----------------------------------------------------------------------------------

void TTableGrid::DoProgress(TProgressStage AStage, int APercent, const std::string& AMessage) {
  if (!FOnProgress) return;
  // Asks for a redraw at the start and the end, not at the running steps in between.
  const bool redraw = AStage != TProgressStage::psRunning;
  FOnProgress(this, AStage, static_cast<std::uint8_t>(std::clamp(APercent, 0, 100)), redraw, TRect{}, AMessage);
}

// Builds one dialog page for each column that can be filtered and opens the dialog on the clicked
// column. A negative column stands for the current one.
void TTableGrid::ShowFilterDialog(int AStartColumn) {
  if (!FTableManager) return;
  const int start = AStartColumn >= 0 ? AStartColumn : Col();
  if (!FTableManager->GetMappedColumn(start)) return;
  DoProgress(TProgressStage::psStarting, 0, TranslateText("Filling filter..."));
  TFilterForm::TFilterList filters;
  int startPage = 0;
  // Progress runs from 10 to 100 over the columns: four columns report 10, 40, 70 and 100.
  for (int i = 0; i < FColCount; ++i) {
    // A table of one column divides by 1.
    DoProgress(TProgressStage::psRunning, static_cast<int>(std::lround(i * 90.0 / std::max(FColCount - 1, 1) + 10)),
               {});
    TColumn* column = FTableManager->GetMappedColumn(i);
    if (!column) continue;
    std::unique_ptr<TColumnFilter> filter;
    // The page gets a copy of the column's own filter. Without one, a column that is not searched
    // as text gets a numeric filter, and a text column gets no page.
    if (auto* own = dynamic_cast<TColumnFilter*>(column->Filter())) filter = own->Clone();
    else if (column->SearchData().SearchDataType != TSearchDataType::sdtString)
      filter = std::make_unique<TDoubleColumnFilter>(column);
    if (!filter) continue;
    filter->Initialize(FTableManager->GetRowMapLink());
    // Taken before the page is added, so it is the page's own index. If the clicked column has no
    // page, the first one opens.
    if (i == start) startPage = static_cast<int>(filters.size());
    filters.push_back(std::make_unique<TFramedFilter>(std::move(filter),
                                                      [this](TBaseFilter& AFilter) { ApplyColumnFilter(AFilter); }));
  }
  // Sent before the dialog opens and also when there are no filters, so a progress display never
  // stays open.
  DoProgress(TProgressStage::psEnding, 0, {});
  if (filters.empty()) return;
  TFilterForm form(this);
  form.SetFilters(std::move(filters));
  form.SetActiveIndex(startPage);
  form.SetOnShowAll([this] { ShowAllRows(); });
  if (form.CanShow()) ExecModal(form);
}

void TTableGrid::ApplyColumnFilter(TBaseFilter& AFilter) {
  auto* filter = dynamic_cast<TColumnFilter*>(&AFilter);
  if (!filter || !filter->Column() || !FTableManager) return;
  // The order counts from here on: filter the rows, sort them again, renew the counts, then reset
  // the model, whose rowCount reads those counts.
  FTableManager->ApplyValueFilter(*filter, *filter->Column());
  KeepSortOrder();
  UpdateCounts();
  ResetModel();
  viewport()->update();
}

void TTableGrid::KeepSortOrder() {
  // A rebuilt row map is in data order; the header still shows the sort keys, so the rows follow them again.
  const TColumnSortRecList* keys = FTableManager->ColumnSortRecList();
  if (keys && keys->Count() > 0) FTableManager->Resort();
}

void TTableGrid::ShowAllRows() {
  if (!FTableManager) return;
  // Goes over all data rows, those hidden by a filter included. The row map is rebuilt afterwards,
  // since it is what reflects the visibility.
  for (int row = 0; row < FTableManager->AllRowCount(); ++row) FTableManager->SetRowVisible(row, true);
  FTableManager->CreateRowMap();
  KeepSortOrder();
  UpdateCounts();
  ResetModel();
  viewport()->update();
}

// --- messages -----------------------------------------------------------------------------------

void TTableGrid::PostMessage(TGridMessage AMessage, int AWParam, int ALParam) {
  // The call runs later from the event loop, and the grid may be gone by then; the guarded pointer
  // is null in that case.
  QPointer<TTableGrid> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, AMessage, AWParam, ALParam] {
        if (self) self->HandleMessage(AMessage, AWParam, ALParam);
      },
      Qt::QueuedConnection);
}

void TTableGrid::HandleMessage(TGridMessage AMessage, int AWParam, int ALParam) {
  switch (AMessage) {
    case TGridMessage::gmAction:
      if (ALParam == 1) setEnabled(true);
      else if (ALParam == 2) setEnabled(false);
      else if (ALParam == 3) {
        // Skipped when there are no data rows or every column is fixed, as there is no free cell
        // to select.
        if (FRowCount > 1 && FFixedCols < FColCount) SetSelection({FFixedCols, FFixedRows, FFixedCols, FFixedRows});
        setFocus();
      }
      break;
    case TGridMessage::gmSelectCells:
      // The parameters are column and grid row, and a negative one means all of them: column 2
      // with -1 selects the whole column, -1 with row 5 the whole row. SetSelection raises the 0
      // in the column case to the first data row.
      if (AWParam >= 0 && ALParam >= 0) SetSelection({AWParam, ALParam, AWParam, ALParam});
      else if (AWParam >= 0) SetSelection({AWParam, 0, AWParam, FRowCount - 1});
      else if (ALParam >= 0) SetSelection({0, ALParam, FColCount - 1, ALParam});
      break;
    case TGridMessage::gmSort: {
      // Here the column is an index into the manager's column list, not a position on the screen,
      // so a moved column keeps its number.
      if (!FTableManager || AWParam < 0 || AWParam >= FColCount || AWParam >= FTableManager->ColumnList().Count())
        break;
      FTableManager->AddSortColumn(FTableManager->ColumnList()[AWParam]);
      TColumnSortRecList* keys = FTableManager->ColumnSortRecList();
      // The column just added is the last key; its direction is set outright, whatever
      // AddSortColumn chose.
      if (keys && keys->Count() > 0) keys->GetItems(keys->Count() - 1)->SetAscending(ALParam > 0);
      FTableManager->Resort();
      break;
    }
  }
}

// --- output -------------------------------------------------------------------------------------

void TTableGrid::OutputRange(bool AOnlySelection, int& AColStart, int& AColEnd, int& ARowStart, int& ARowEnd) const {
  AColStart = 0;
  AColEnd = FColCount - 1;
  ARowStart = 0;
  // The ranges count display rows from 0, without the header: 101 grid rows give 0 to 99. An empty
  // table gives -1, so loops over the rows do not run.
  ARowEnd = FRowCount - 2;
  // With nothing selected the whole table is taken, not the single current cell that Selection()
  // would give.
  if (!AOnlySelection || selectionModel()->selection().isEmpty()) return;
  const TGridRect sel = Selection();
  AColStart = sel.Left;
  AColEnd = sel.Right;
  ARowStart = std::max(sel.Top, 1) - 1;
  ARowEnd = sel.Bottom - 1;
}

void TTableGrid::CopyToClipboard(bool AOnlySelection) {
  if (!FTableManager) return;
  int colStart, colEnd, rowStart, rowEnd;
  OutputRange(AOnlySelection, colStart, colEnd, rowStart, rowEnd);
  std::string text;
  std::vector<int> columns;
  for (int c = colStart; c <= colEnd; ++c) {
    TColumn* column = FTableManager->GetMappedColumn(c);
    // Hidden columns are left out of the tab separated text.
    if (column && column->Width() != 0) columns.push_back(c);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) text += '\t';
    text += FTableManager->GetMappedColumn(columns[i])->GetHeaderAsText(nullptr);
  }
  text += '\n';
  for (int row = rowStart; row <= rowEnd; ++row) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) text += '\t';
      // As in drawing, the formatter must know the cell before its text is read; here the row is a
      // display row.
      FTableManager->SetColumnFormatterValue(columns[i], row);
      text += FTableManager->GetMappedColumn(columns[i])->GetAsString(FTableManager->GetMappedRowIndex(row));
    }
    text += '\n';
  }
  auto* data = new QMimeData();
  data->setText(QString::fromStdString(text));
  data->setData("text/csv",
                QByteArray::fromStdString(FTableManager->GetContentAsCsv(colStart, colEnd, rowStart, rowEnd)));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

bool TTableGrid::ExportToFile(bool AOnlySelection, const std::string& AFileName) {
  if (!FTableManager) return false;
  int colStart, colEnd, rowStart, rowEnd;
  OutputRange(AOnlySelection, colStart, colEnd, rowStart, rowEnd);
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  std::string extension = std::filesystem::path(AFileName).extension().string();
  // Makes "Table.CSV" count as CSV; any other extension gives plain text. tolower is undefined for
  // negative char values, hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".csv") {
    out << FTableManager->GetContentAsCsv(colStart, colEnd, rowStart, rowEnd);
  } else {
    for (const std::string& line : FTableManager->GetContentAsText(colStart, colEnd, rowStart, rowEnd, nullptr))
      out << line << "\r\n";
  }
  // Closing writes out what is still buffered, so a full disk may show only now; the state is
  // therefore returned after it.
  out.close();
  return static_cast<bool>(out);
}

// Prints the whole table to the given printer, or to one made here if it is null. With no printer
// installed the output goes to a PDF file beside the project file, or in the temporary folder
// under the table's caption.
bool TTableGrid::OutputToPrinter(const TPrinterPageSetupProcedure& APageSetup, QPrinter* APrinter) {
  if (!FTableManager) return false;
  std::unique_ptr<QPrinter> own;
  QPrinter* printer = APrinter;
  if (!printer) {
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
      std::string base =
          FTableManager->ProjectFileName().empty()
              ? (QDir::tempPath().toStdString() + "/" +
                 FormattedTextToFileName(FTableManager->Caption().empty() ? "Table" : FTableManager->Caption()))
              : FTableManager->ProjectFileName();
      own->setOutputFormat(QPrinter::PdfFormat);
      own->setOutputFileName(QString::fromStdString(std::filesystem::path(base).replace_extension(".pdf").string()));
    }
    printer = own.get();
  }
  QPainter painter;
  if (!painter.begin(printer)) return false;
  // Sizes are kept for 96 dots per inch: at 600 the scale is 6.25, and a 24 pixel row becomes 150
  // dots high.
  const double scale = printer->resolution() / 96.0;
  // The painter's origin is the corner of the printable area, so the rectangle is moved to start
  // at 0, 0.
  const QRect page = printer->pageLayout()
                         .paintRectPixels(printer->resolution())
                         .translated(-printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());
  const int rowHeight = RoundToInt(FRowHeight * scale);
  const int headerHeight = rowHeight * 2;
  // The column bands: the fixed columns on every page, the others as they fit.
  std::vector<int> fixedColumns, otherColumns;
  for (int c = 0; c < FColCount; ++c) {
    TColumn* column = FTableManager->GetMappedColumn(c);
    if (!column || column->Width() == 0) continue;
    (c < FFixedCols ? fixedColumns : otherColumns).push_back(c);
  }
  const auto widthOf = [&](int c) { return RoundToInt(FTableManager->GetMappedColumn(c)->Width() * scale); };
  int fixedWidth = 0;
  for (int c : fixedColumns) fixedWidth += widthOf(c);
  std::vector<std::vector<int>> bands;
  {
    std::vector<int> band;
    int width = fixedWidth;
    for (int c : otherColumns) {
      // A column too wide for the page still gets a band to itself. With fixed columns of 100, a
      // page of 500 and others of 200, 150 and 200, the first two reach 450 and the third starts a
      // new band.
      if (!band.empty() && width + widthOf(c) > page.width()) {
        bands.push_back(band);
        band.clear();
        width = fixedWidth;
      }
      band.push_back(c);
      width += widthOf(c);
    }
    // A table with nothing but fixed columns still needs one band, even an empty one, to be
    // printed.
    if (!band.empty() || bands.empty()) bands.push_back(band);
  }
  const int dataRows = FRowCount - 1;
  int pageNumber = 0;
  bool first = true;
  TQtPainterCanvas canvas(painter, printer->resolution());
  // Prints all rows of one band before the next, so the pages of a band follow each other.
  for (const std::vector<int>& band : bands) {
    std::vector<int> columns = fixedColumns;
    columns.insert(columns.end(), band.begin(), band.end());
    int row = 0;
    // Runs at least once, so a table without rows still prints its header.
    do {
      if (!first) printer->newPage();
      first = false;
      ++pageNumber;
      TRect content = ToTRect(page);
      // The callback may draw on the page and shrink the content rectangle, for example to make
      // room for a page header; without it the whole page is used.
      if (APageSetup) APageSetup(ToTRect(page), canvas, pageNumber, content);
      int y = content.Top;
      const auto drawRow = [&](int AGridRow, int AHeight) {
        int x = content.Left;
        for (int c : columns) {
          const int w = widthOf(c);
          // The columns' widths and the font are enlarged by the same scale, so text fits on paper
          // as it does on the screen.
          DrawTableCell(canvas, c, AGridRow, {x, y, x + w, y + AHeight}, {}, true, true, scale);
          x += w;
        }
        y += AHeight;
      };
      drawRow(0, headerHeight);
      while (row < dataRows && y + rowHeight <= content.Bottom) drawRow(++row, rowHeight);
      // Not even one row fits below the header. Further pages would not help, and without this the
      // loop would never end; the band is given up.
      if (y + rowHeight > content.Bottom && row < dataRows && y == content.Top + headerHeight) break;
    } while (row < dataRows);
  }
  return painter.end();
}

// --- the list -----------------------------------------------------------------------------------

TTableGrid* TTableGridList::GetItems(int AIndex) const {
  // An index outside the list throws here, before the cast to an unsigned type could hide a
  // negative one.
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<std::size_t>(AIndex)].data();
}

void TTableGridList::SetItems(int AIndex, TTableGrid* AGrid) {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  FItems[static_cast<std::size_t>(AIndex)] = AGrid;
}

}  // namespace qvx
