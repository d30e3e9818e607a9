/*
 * Shows an information tree or a set of model tables in a window of its own, with copying and
 * printing. In the tree form, TInfoTreeModel hands out the nodes themselves as index pointers,
 * TInfoTreeDelegate paints from those nodes, and the root sizes the columns through the model. In
 * the table form, BuildTables discards the old grids and makes new ones, which the data reaches
 * through TGridEntry links. Both destructors save the window's placement and then delete the views
 * by hand, because the data must outlive them.
 */
#include "features/tables/base/qt/InfoForms.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/tables/base/qt/QtTableTexts.h"
#include "features/tables/base/qt/TableGrid.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {

namespace info_forms {

constexpr const char* kFormattedSample = "W^W#_g#";

// The constant keeps red in its lowest byte, while QColor wants red first: 0xC7F9BB gives red
// 0xBB, green 0xF9 and blue 0xC7.
QColor GroupColor() {
  const unsigned c = TTreeDataForm::kGroupColor;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Only for valid indexes of TInfoTreeModel. An invalid index yields null, so the model's methods
// test the index first or put the root in its place.
TTreeNodeInfo* NodeOf(const QModelIndex& AIndex) { return static_cast<TTreeNodeInfo*>(AIndex.internalPointer()); }

// The printer the forms print on: the installed one, else Qt's own (a PDF in
// the temporary folder when the system has no printer).
std::shared_ptr<TPagePrinter> FormPrinter() {
  if (std::shared_ptr<TPagePrinter> printer = GetPagePrinter()) return printer;
  return std::make_shared<TQtPagePrinter>();
}

}  // namespace info_forms

using namespace info_forms;

// --- the tree's model and drawing -------------------------------------------------------------------

// The descendants of the root, each an index whose internal pointer is its node.
class TInfoTreeModel final : public QAbstractItemModel, public TInfoTreeColumns {
public:
  // ATree is a reference to the form's own pointer, not a copy of it: when the form clears that
  // pointer, the model sees the null as well.
  explicit TInfoTreeModel(TRootTreeNodeInfo& ARoot, QTreeView*& ATree) : FRoot(ARoot), FTree(ATree) {}

  // An invalid parent stands for the root, which has no row of its own. A row or column out of
  // range gives an invalid index, so GetChild is not asked for a child that does not exist.
  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent) const override {
    TTreeNodeInfo* parent = AParent.isValid() ? NodeOf(AParent) : &FRoot;
    if (ARow < 0 || ARow >= parent->ChildCount() || AColumn < 0 || AColumn >= FColumns) return {};
    return createIndex(ARow, AColumn, parent->GetChild(ARow));
  }
  // Children of the root answer an invalid index, the counterpart of index() reading an invalid
  // parent as the root. Other parents are given in column 0, the column under which rowCount lets
  // children hang.
  QModelIndex parent(const QModelIndex& AChild) const override {
    if (!AChild.isValid()) return {};
    TTreeNodeInfo* parent = NodeOf(AChild)->Parent();
    if (!parent || parent == &FRoot) return {};
    return createIndex(parent->IndexInParent(), 0, parent);
  }
  int rowCount(const QModelIndex& AParent) const override {
    // Only the first cell of a row has children; otherwise the same subtree would hang under each
    // column.
    if (AParent.isValid() && AParent.column() != 0) return 0;
    return (AParent.isValid() ? NodeOf(AParent) : &FRoot)->ChildCount();
  }
  int columnCount(const QModelIndex&) const override { return FColumns; }
  // Gives the text without its format codes, also as a tool tip for cells too narrow to show it
  // whole. A node may hold fewer strings than the tree has columns; the cells beyond them are
  // empty.
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (!AIndex.isValid() || (ARole != Qt::DisplayRole && ARole != Qt::ToolTipRole)) return {};
    const std::vector<std::string>& cells = NodeOf(AIndex)->Strings();
    const auto column = static_cast<std::size_t>(AIndex.column());
    return column < cells.size() ? QString::fromStdString(FormattedTextToPlainText(cells[column])) : QString();
  }

  // The columns of the tree, as the root asks for them.
  int ColumnCount() const override { return FColumns; }
  void AddColumn() override {
    // The new column goes to the end, so its index is the count before the increment: with one
    // column, column 1 is inserted. The count must change between the begin and end calls, or the
    // view's picture of the model no longer matches it.
    beginInsertColumns({}, FColumns, FColumns);
    ++FColumns;
    endInsertColumns();
  }
  void SetColumnWidth(int AColumn, int AWidth) override {
    if (FTree) FTree->setColumnWidth(AColumn, AWidth);
  }
  int ClientWidth() const override { return FTree ? FTree->viewport()->width() : 0; }
  // Walks the whole tree, collapsed branches too, and answers the width that the widest cell of
  // the column needs. Without a view it answers 0.
  int ContentWidth(int AColumn) const override {
    if (!FTree) return 0;
    QFont bold = FTree->font();
    bold.setBold(true);
    const QFontMetrics plain(FTree->font()), strong(bold);
    int widest = 0;
    // The cell's text as drawn (formatted text a little narrower than its plain form), its indent and a margin.
    const std::function<void(const TTreeNodeInfo&, int)> measure = [&](const TTreeNodeInfo& ANode, int ADepth) {
      for (int i = 0; i < ANode.ChildCount(); ++i) {
        const TTreeNodeInfo& child = *ANode.GetChild(i);
        const auto column = static_cast<std::size_t>(AColumn);
        if (column < child.Strings().size()) {
          const QString text = QString::fromStdString(FormattedTextToPlainText(child.Strings()[column]));
          // In column 0 the strip, a gap of 4 and the tree's indentation come on top of the text.
          // With an indentation of 21, a child of the root needs 24 + 4 + 21 = 49 pixels and its
          // own children 70; the next line adds a margin of 8.
          const int indent = AColumn == 0 ? TTreeDataForm::kStripWidth + 4 + FTree->indentation() * (ADepth + 1) : 4;
          widest = std::max(widest, (child.Level() == 1 ? strong : plain).horizontalAdvance(text) + indent + 8);
        }
        measure(child, ADepth + 1);
      }
    };
    // Starts at the root's children: the root itself is not shown as a row and so is not measured.
    measure(FRoot, 0);
    return widest;
  }

private:
  TRootTreeNodeInfo& FRoot;
  // The form's pointer to its view; null once the view is deleted, which is why the column methods
  // test it.
  QTreeView*& FTree;
  int FColumns = 1;
};

// Paints from the strings of the nodes and not from the model's data(), since the model has
// already stripped the format codes that the drawing needs.
class TInfoTreeDelegate final : public QStyledItemDelegate {
public:
  TInfoTreeDelegate(QObject* AParent, const int& ADefaultHeight)
      : QStyledItemDelegate(AParent), FDefaultHeight(ADefaultHeight) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TTreeNodeInfo* node = NodeOf(AIndex);
    const QRect cell = AOption.rect;
    // Font and pen change below, and the view goes on to use the same painter for other cells, so
    // its state is put back at the end.
    APainter->save();
    // Groups are light green across every column; deeper rows show a strip at the left of the first.
    if (node->Level() == 1) APainter->fillRect(cell, GroupColor());
    else if (AIndex.column() == 0)
      APainter->fillRect(QRect(cell.left(), cell.top(), TTreeDataForm::kStripWidth, cell.height()), GroupColor());
    const auto column = static_cast<std::size_t>(AIndex.column());
    // A cell without a string gets only its background. This holds for cells drawn by their node
    // too: without an entry in Strings for the column, UserDraw is not called.
    if (column < node->Strings().size()) {
      QFont font = AOption.font;
      font.setBold(node->Level() == 1);
      APainter->setFont(font);
      APainter->setPen(AOption.palette.color(QPalette::Text));
      TQtPainterCanvas canvas(*APainter);
      const std::string& text = node->Strings()[column];
      const QRect content =
          AIndex.column() == 0 ? cell.adjusted(TTreeDataForm::kStripWidth + 4, 0, 0, 0) : cell.adjusted(4, 0, 0, 0);
      // QRect's right() and bottom() name the last pixel inside, while TRect's edges lie just
      // outside: a content 100 wide from 28 has right() 127 and becomes 28 to 128.
      const TRect rect{content.left(), content.top(), content.right() + 1, content.bottom() + 1};
      switch (node->GetTextType(AIndex.column())) {
        case TTextType::ttPlain: {
          // Plain text is centred by the height of a fixed sample, so that all plain cells of a
          // row share one line whatever letters they hold. In a row of 22 with a text height of 14
          // it starts 4 pixels down.
          const int h = canvas.TextHeight("Wg");
          canvas.TextOut(rect.Left, rect.Top + (content.height() - h) / 2, text);
          break;
        }
        case TTextType::ttQuelto: {
          // The sample's height from the bottom: with the default row height 3 pixels down.
          const int a = FormattedTextHeight(canvas, 0, kFormattedSample);
          canvas.SetBrushStyle(TBrushStyle::bsClear);
          // The lower bound of 0 keeps the text from starting above its cell when the row is lower
          // than the sample.
          DrawFormattedText(canvas, rect.Left, rect.Top + std::max(0, content.height() - a), 0, text, TPosition::pLeft);
          break;
        }
        case TTextType::ttUser: node->UserDraw(canvas, AIndex.column(), rect); break;
      }
    }
    APainter->restore();
  }

  // Rows take the default height unless a cell is drawn by its node; then the node is asked how
  // high it becomes at the present column width. An answer of 50 makes the cell 54 high, and an
  // answer of 10 leaves the default.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    int height = FDefaultHeight;
    TTreeNodeInfo* node = NodeOf(AIndex);
    if (node->GetTextType(AIndex.column()) == TTextType::ttUser) {
      // The delegate is created with the tree as its parent, and this is how it finds the column
      // width. Under another kind of parent the default height stays.
      if (const auto* view = qobject_cast<const QTreeView*>(parent())) {
        // Measuring needs a painter with a font, and no paint event is running here; a one-pixel
        // image serves as its device.
        QImage probe(1, 1, QImage::Format_ARGB32);
        QPainter painter(&probe);
        painter.setFont(AOption.font);
        TQtPainterCanvas canvas(painter);
        const int width = view->columnWidth(AIndex.column()) - 8;
        height = std::max(height, node->UserHeight(canvas, std::max(width, 1)) + 4);
      }
    }
    size.setHeight(height);
    return size;
  }

private:
  // A reference, because the form creates the delegate first and works out the height afterwards;
  // a copy would keep the earlier value.
  const int& FDefaultHeight;
};

// --- the tree form ---------------------------------------------------------------------------------

TTreeDataForm::TTreeDataForm(QWidget* AOwner, std::unique_ptr<TRootTreeNodeInfo> ARoot)
    : QWidget(AOwner, Qt::Window), FRoot(std::move(ARoot)) {
  setObjectName("TTreeDataForm");
  // Closing deletes the form, so it must be created with new, and a plain pointer to it must not
  // be used after it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(646, 448);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 6);
  layout->setSpacing(6);
  FTreeMain = new QTreeView(this);
  FTreeMain->setObjectName("TreeMain");
  // The model refers to the root and to FTreeMain without owning them. The view must exist by now,
  // and FRoot is declared before FModel so that it is destroyed after it.
  FModel = std::make_unique<TInfoTreeModel>(*FRoot, FTreeMain);
  FTreeMain->setModel(FModel.get());
  FTreeMain->header()->hide();
  FTreeMain->setIndentation(21);
  FTreeMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTreeMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTreeMain->setAnimated(true);
  // Rows drawn by their nodes have heights of their own; with uniform heights the view would apply
  // one row's height to all.
  FTreeMain->setUniformRowHeights(false);
  // The view does not take ownership of a delegate; the tree as its parent is what frees it.
  FTreeMain->setItemDelegate(new TInfoTreeDelegate(FTreeMain, FDefaultNodeHeight));
  {
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter painter(&probe);
    painter.setFont(FTreeMain->font());
    TQtPainterCanvas canvas(painter);
    // The 3 extra pixels are the space above formatted text, which the delegate aligns to the
    // bottom of the row: a sample 19 high gives rows of 22.
    FDefaultNodeHeight = FormattedTextHeight(canvas, 0, kFormattedSample) + 3;
  }
  layout->addWidget(FTreeMain, 1);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(6);
  buttons->addStretch(1);
  FCopy = new QPushButton(TrText("Copy"), this);
  FPrint = new QPushButton(TrText("Print"), this);
  FClose = new QPushButton(TrText("Close"), this);
  for (QPushButton* button : {FCopy, FPrint, FClose}) {
    button->setFixedSize(75, 25);
    buttons->addWidget(button);
  }
  FClose->setDefault(true);
  layout->addLayout(buttons);
  connect(FCopy, &QPushButton::clicked, this, [this] { CopyTree(); });
  connect(FPrint, &QPushButton::clicked, this, [this] { PrintTree(); });
  connect(FClose, &QPushButton::clicked, this, [this] { close(); });
  CloseOnEscape(*this);
  setWindowTitle(QString::fromStdString(FormattedTextToReadableText(FRoot->Description())));
  ResizeTreeColumns();
  FTreeMain->expandAll();
  // A size the user gave the window stays; otherwise it widens to its columns when first shown.
  FWidenedToColumns = RestoreFormPlacement(this, "");
}

// The QWidget base would delete the child widgets only after FModel and FRoot are gone, so the
// tree is deleted here, while both still exist.
TTreeDataForm::~TTreeDataForm() {
  SaveFormPlacement(this, "");
  // The view goes before the model and the tree it shows.
  delete FTreeMain;
  // The model holds a reference to this pointer; with null its column methods do nothing or answer
  // 0.
  FTreeMain = nullptr;
}

void TTreeDataForm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // Runs at each show. Qt does not add a filter twice to one object, so the tree's events still
  // arrive here once.
  FTreeMain->installEventFilter(this);
  // Sized again because the viewport may have got its real width only now, after the constructor's
  // first sizing.
  ResizeTreeColumns();
  // The first time, wide enough for every column (within its screen).
  if (FWidenedToColumns) return;
  FWidenedToColumns = true;
  int columns = 0;
  for (int i = 0; i < FModel->ColumnCount(); ++i) columns += FTreeMain->columnWidth(i);
  // The width the columns lack: columns of 900 in a viewport of 610 lack 290, so a window of 646
  // grows to 936, or to the screen's width less the window frame if that is smaller.
  const int missing = columns - FTreeMain->viewport()->width();
  if (missing <= 0) return;
  const QRect area = screen() ? screen()->availableGeometry() : QRect();
  const int width = area.isValid()
                        ? std::min(this->width() + missing, area.width() - (frameGeometry().width() - this->width()))
                        : this->width() + missing;
  resize(width, height());
  // Growing to the right may push the window off its screen. For a frame 950 wide and a last
  // screen pixel of 1919 it moves to 970; the left edge of the screen is the limit.
  if (area.isValid() && frameGeometry().right() > area.right())
    move(std::max(area.left(), area.right() - frameGeometry().width() + 1), y());
}

bool TTreeDataForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FTreeMain && AEvent->type() == QEvent::Resize) ResizeTreeColumns();
  // The event is only watched, not consumed: the base class's answer lets the tree handle its own
  // resize.
  return QWidget::eventFilter(AWatched, AEvent);
}

// Passes the model in its role as TInfoTreeColumns, through which the root can add columns, ask
// for widths and set them. Runs at construction, at each show and whenever the tree changes size.
void TTreeDataForm::ResizeTreeColumns() { FRoot->ResizeColums(*FModel); }

// Copies from the root and not from the view, so neither the selection nor collapsed branches
// matter.
void TTreeDataForm::CopyTree() {
  QApplication::clipboard()->setText(QString::fromStdString(FRoot->ToString(FormattedTextToPlainText)));
}

void TTreeDataForm::PrintTree() {
  // This runs from a button's click, and an exception must not escape into Qt's event loop; it
  // becomes a message instead.
  try {
    FRoot->OutputToPrinter(*FormPrinter());
  } catch (const std::exception& AError) {
    ShowErrorMessage(AError.what(), windowTitle().toStdString());
  }
}

// --- the model-table form -----------------------------------------------------------------------

// A grid of the form and the link through which the data shows a table in it.
struct TFrmModelTable::TGridEntry final : TModelTableGrid {
  // Turns null by itself when the grid is deleted, so that later calls through the link do
  // nothing.
  QPointer<TTableGrid> Grid;
  TTableManager* TableManager() const override { return Grid ? Grid->TableManager() : nullptr; }
  void SetTableManager(TTableManager* AManager) override {
    if (Grid) Grid->SetTableManager(AManager);
  }
};

TFrmModelTable::TFrmModelTable(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager,
                               std::unique_ptr<TTabelDataModel> ATabelDataModel)
    : QWidget(AOwner, Qt::Window), FProjectManager(AProjectManager), FTabelDataModel(std::move(ATabelDataModel)) {
  setObjectName("TFrmModelTable");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(TrText("Model information"));
  CloseOnEscape(*this);
  resize(590, 333);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(kButtonGap);
  FPages = new QTabWidget(this);
  FPages->setObjectName("MainPageControl");
  FGridPanel = new QWidget(this);
  FGridPanel->setObjectName("pnlGrid");
  auto* panelLayout = new QVBoxLayout(FGridPanel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FPages, 1);
  layout->addWidget(FGridPanel, 1);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(6);
  buttons->addStretch(1);
  FCopy = new QPushButton(TrText("&Copy"), this);
  FPrint = new QPushButton(TrText("&Print"), this);
  FPrintAll = new QPushButton(TrText("P&rint all"), this);
  FClose = new QPushButton(TrText("Close"), this);
  for (QPushButton* button : {FCopy, FPrint, FPrintAll, FClose}) {
    button->setFixedSize(85, 25);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(FCopy, &QPushButton::clicked, this, [this] { CopyTable(); });
  connect(FPrint, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(FPrintAll, &QPushButton::clicked, this, [this] { PrintAllTables(); });
  connect(FClose, &QPushButton::clicked, this, [this] { close(); });
  // Must come after the tabs, the panel and the buttons are made, since it shows or hides them; it
  // also replaces the window title set above.
  BuildTables();
  RestoreFormPlacement(this, "");
}

TFrmModelTable::~TFrmModelTable() {
  SaveFormPlacement(this, "");
  // The grids show the data's tables: they go first.
  ClearTables();
}

// Deletes the grids, then the links, then the tab pages. Deleting an empty link is harmless, and
// on the first build there is nothing to clear.
void TFrmModelTable::ClearTables() {
  for (const auto& entry : FTableGridList) delete entry->Grid.data();
  FTableGridList.clear();
  while (FPages->count() > 0) {
    QWidget* page = FPages->widget(0);
    // removeTab only detaches the page, so it is deleted separately. The next page then moves to
    // position 0.
    FPages->removeTab(0);
    delete page;
  }
}

// AParent must already have a layout, which takes the grid in.
TTableGrid* TFrmModelTable::AddGrid(QWidget* AParent, int AIndex) {
  auto entry = std::make_unique<TGridEntry>();
  auto* grid = new TTableGrid(AParent);
  AParent->layout()->addWidget(grid);
  entry->Grid = grid;
  // The data gets the link before the grid initializes, so that it can put its table manager into
  // the grid first.
  FTabelDataModel->Initialize(entry.get(), AIndex);
  grid->Initialize(false);
  FTableGridList.push_back(std::move(entry));
  return grid;
}

// The number of tables decides the layout, not how many have data: of three tables with data in
// one, that one still gets a tab page.
void TFrmModelTable::BuildTables() {
  ClearTables();
  if (FTabelDataModel->NrTabels() == 1) {
    FGridPanel->show();
    FPages->hide();
    FPages->setEnabled(false);
    FPrintAll->hide();
    FPrintAll->setEnabled(false);
    TTableGrid* grid = AddGrid(FGridPanel, 0);
    setWindowTitle(QString::fromStdString(FormattedTextToReadableText(FTabelDataModel->TableManager(0)->Caption())));
    grid->setFocus();
    return;
  }
  FGridPanel->hide();
  FPages->show();
  FPages->setEnabled(true);
  FPrintAll->show();
  FPrintAll->setEnabled(true);
  const bool anyData = FTabelDataModel->HasData();
  for (int i = 0; i < FTabelDataModel->NrTabels(); ++i) {
    // Empty tables are left out only if some table has data; if none has, they all get a page.
    // With data in tables 0 and 2 the pages 0 and 1 show them, so a page number is not a table
    // number.
    if (anyData && !FTabelDataModel->HasData(i)) continue;
    auto* page = new QWidget();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    AddGrid(page, i);
    FPages->addTab(page,
                   QString::fromStdString(FormattedTextToReadableText(FTabelDataModel->TableManager(i)->Caption())));
  }
  setWindowTitle(QString::fromStdString(FormattedTextToReadableText(FTabelDataModel->Caption())));
  FPages->setFocus();
}

// Deletes the present grids: pointers taken earlier from Grids() or ShownGrid() are no longer
// valid afterwards.
void TFrmModelTable::ReInitializeTableDataModel() {
  FTabelDataModel->ReInitialize();
  BuildTables();
}

std::vector<TTableGrid*> TFrmModelTable::Grids() const {
  std::vector<TTableGrid*> grids;
  for (const auto& entry : FTableGridList)
    if (entry->Grid) grids.push_back(entry->Grid.data());
  return grids;
}

TTableGrid* TFrmModelTable::ShownGrid() const {
  if (FTableGridList.empty()) return nullptr;
  // isVisibleTo asks whether the panel would show along with the form, so the answer is right even
  // before the form itself is shown.
  if (FGridPanel->isVisibleTo(this) || FPages->count() == 0) return FTableGridList.front()->Grid.data();
  QWidget* page = FPages->currentWidget();
  // Each grid is a direct child of its tab page, so the parent identifies the grid of the current
  // page.
  for (const auto& entry : FTableGridList)
    if (entry->Grid && entry->Grid->parentWidget() == page) return entry->Grid.data();
  return nullptr;
}

void TFrmModelTable::CopyTable() {
  TTableGrid* grid = ShownGrid();
  if (!grid) return;
  // A view without a model has no selection model, hence the test of the pointer before its use.
  grid->CopyToClipboard(grid->selectionModel() && grid->selectionModel()->hasSelection());
}

void TFrmModelTable::PrintTable() {
  if (TTableGrid* grid = ShownGrid())
    if (!grid->OutputToPrinter({}))
      ShowErrorMessage(TranslateText("Unable to print the table."), windowTitle().toStdString());
}

// Stops at the first table that fails, so there is one message and not one for each table; tables
// before it have already gone to the printer.
void TFrmModelTable::PrintAllTables() {
  for (TTableGrid* grid : Grids())
    if (!grid->OutputToPrinter({})) {
      ShowErrorMessage(TranslateText("Unable to print the table."), windowTitle().toStdString());
      return;
    }
}

}  // namespace qvx
