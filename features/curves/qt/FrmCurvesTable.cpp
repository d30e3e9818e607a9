/*
 * Builds the point window and moves data between a chart and the grid: UpdateTable fills FTable
 * from the graph, rebuilds the tabs and hands the table to the grid through showRows. Deleted rows
 * leave FTable first; the curve follows when ApplyPointChanges runs, or the deletions go with
 * DropChanges. askForPendingChanges puts that choice to the user before a refill and before
 * closing. Buttons, popup menu and key filter lead into the same few methods, and FFilling keeps
 * the tab bar's signal quiet while code changes the tabs.
 */
#include "features/curves/qt/FrmCurvesTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/Graph.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/tables/base/qt/TableGrid.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace curves_table_window {

// The QPointer turns null by itself when the window is destroyed, so nobody has to reset it.
QPointer<TFrmTable>& TheWindow() {
  static QPointer<TFrmTable> window;
  return window;
}

QString Text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace curves_table_window

TFrmTable* PointTableWindow(QWidget* AOwner) {
  QPointer<TFrmTable>& window = curves_table_window::TheWindow();
  // AOwner counts only when a window is made; an existing one keeps its first parent.
  if (!window) window = new TFrmTable(AOwner);
  return window;
}

TFrmTable* ExistingPointTableWindow() { return curves_table_window::TheWindow(); }

TFrmTable::TFrmTable(QWidget* AOwner) : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  using curves_table_window::Text;
  setObjectName("frmCurvesTable");
  // An accepted close deletes the window, so code that keeps it across a close needs a QPointer.
  setAttribute(Qt::WA_DeleteOnClose, true);
  setMinimumSize(350, 300);
  resize(384, 373);
  auto* layout = new QVBoxLayout(this);
  FTabTables = new QTabBar(this);
  FTabTables->setObjectName("tabTables");
  FTabTables->setExpanding(false);
  layout->addWidget(FTabTables);
  FTableGrid = new TTableGrid(this);
  FTableGrid->setMinimumHeight(200);
  layout->addWidget(FTableGrid, 1);
  auto* buttons = new QWidget(this);
  buttons->setObjectName("pnlButtons");
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](const char* AText, const char* AHint, const char* AName) {
    auto* b = new QPushButton(Text(AText), buttons);
    b->setToolTip(Text(AHint));
    b->setObjectName(AName);
    // Without this a focused Print or Copy would become the default button; now Enter stays with
    // Close.
    b->setAutoDefault(false);
    b->setMinimumSize(85, 24);
    return b;
  };
  FPrint = button("&Print", "Print table", "btPrint");
  FCopy = button("&Copy", "Copy table to clipboard", "btCopy");
  FClose = button("C&lose", "Close window", "btnClose");
  FClose->setDefault(true);
  buttonLayout->addStretch(1);
  buttonLayout->addWidget(FPrint);
  buttonLayout->addWidget(FCopy);
  buttonLayout->addWidget(FClose);
  layout->addWidget(buttons);

  FTableGrid->SetTableManager(&FTable.Table());
  FTableGrid->Initialize(true);
  FTableGrid->SetOnPopupMenu([this](QObject*, QMenu& APopup, int, int) { HandleGridPopupMenu(APopup); });
  FTableGrid->installEventFilter(this);
  if (QTableView* fixed = FTableGrid->FixedView()) fixed->installEventFilter(this);
  // The dialog filters its own events too, so Ctrl+A and Ctrl+C also work when a button passes the
  // key press up to it.
  installEventFilter(this);

  connect(FClose, &QPushButton::clicked, this, &QDialog::close);
  connect(FCopy, &QPushButton::clicked, this, [this] { FTableGrid->CopyToClipboard(true); });
  connect(FPrint, &QPushButton::clicked, this, [this] { printTable(); });
  connect(FTabTables, &QTabBar::currentChanged, this, [this](int AIndex) {
    // Tabs count from 0 and curves from 1: tab 2 shows curve 3.
    if (FFilling || AIndex < 0 || !FTable.Graph()) return;
    UpdateTable(FTable.Graph(), AIndex + 1);
  });
  RestoreFormPlacement(this, "");
}

TFrmTable::~TFrmTable() {
  SaveFormPlacement(this, "");
  // FTable is destroyed with the members, before QWidget deletes the child grid, so the grid must
  // let go of it here.
  FTableGrid->SetTableManager(nullptr);
}

void TFrmTable::askForPendingChanges() {
  if (!FTable.ValuesChanged()) return;
  QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  // The owner's top-level window takes no input while the question is open.
  if (main) main->setEnabled(false);
  setFocus();
  const bool apply = AskYesNo(TranslateText("Point values have changed. Do you want to update the curve?"),
                              QApplication::applicationName().toStdString());
  if (main) main->setEnabled(true);
  // No is not a cancel: the deletions are dropped and the caller carries on.
  if (apply) FTable.ApplyPointChanges();
  else FTable.DropChanges();
}

void TFrmTable::UpdateTable(TGraph* AGraph, std::int32_t ACurve) {
  if (!isVisible() || !AGraph) return;
  // Comes before Fill, while FTable still holds the old curve and its deletions.
  askForPendingChanges();
  // Every fill makes a new table: the grid lets go of the one it shows first.
  FTableGrid->SetTableManager(nullptr);
  FTable.Fill(*AGraph, ACurve);
  setWindowTitle(QString::fromStdString(FTable.Caption()));
  // Removing, adding and selecting tabs can emit currentChanged; without the flag its handler
  // would call UpdateTable from inside this call.
  FFilling = true;
  while (FTabTables->count() > 0) FTabTables->removeTab(0);
  // The smaller number wins: NumCurves 5 with NrCurves() 3 gives three tabs.
  const std::int32_t count = std::min(AGraph->SettingsFlags.NumCurves, AGraph->NrCurves());
  for (std::int32_t i = 0; i < count; ++i)
    FTabTables->addTab(QString::fromStdString(AGraph->Curves[static_cast<std::size_t>(i)]->CurveTitle()));
  FTabTables->setCurrentIndex(FTable.ActiveCurve());
  FFilling = false;
  showRows();
}

void TFrmTable::showRows() {
  // After a fill the grid has no manager and gets the new one; after a deletion it is replaced
  // only if Table() is another object.
  if (FTableGrid->TableManager() != &FTable.Table()) FTableGrid->SetTableManager(&FTable.Table());
  FTableGrid->Initialize(false);
}

void TFrmTable::GotoPoint(std::int32_t ACurve, std::int32_t APointID) {
  if (ACurve != FTabTables->currentIndex() + 1) UpdateTable(FTable.Graph(), ACurve);
  QCoreApplication::processEvents();
  // Grid row 0 holds no point, so table row 7 is grid row 8. A lookup result of -1 becomes 0 and
  // is turned away below.
  const int row = FTable.Table().GetRowIndex(std::max(APointID, 0)) + 1;
  if (row < 1 || row >= FTableGrid->RowCount()) return;
  FTableGrid->FocusCell(0, row);
  FTableGrid->SetSelection({0, row, FTableGrid->ColCount() - 1, row});
}

void TFrmTable::DeleteSelectedRows() {
  if (FTable.HasSpectrum()) return;
  const TGridRect selection = FTableGrid->Selection();
  std::vector<std::int32_t> rows;
  // Shown rows are mapped back to data rows before anything is deleted, because deleting changes
  // the mapping. A selection from 0 to 3 starts at 1 and asks for shown rows 0, 1 and 2.
  for (int g = std::max(selection.Top, 1); g <= selection.Bottom; ++g)
    rows.push_back(FTable.Table().GetMappedRowIndex(g - 1));
  FTable.DeleteRows(rows);
  showRows();
}

void TFrmTable::HandleGridPopupMenu(QMenu& APopup) {
  if (FTable.HasSpectrum()) return;
  using curves_table_window::Text;
  // In an empty menu this is null, and insertAction then appends.
  QAction* first = APopup.actions().isEmpty() ? nullptr : APopup.actions().front();
  QAction* separator = new QAction(&APopup);
  separator->setSeparator(true);
  APopup.insertAction(first, separator);
  QAction* update = new QAction(Text("&Update chart"), &APopup);
  connect(update, &QAction::triggered, this, [this] { ApplyPointChanges(); });
  APopup.insertAction(separator, update);
  QAction* remove = new QAction(Text("&Delete rows"), &APopup);
  connect(remove, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
  APopup.insertAction(update, remove);
}

bool TFrmTable::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_A) {
      FTableGrid->SelectAll();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      FTableGrid->CopyToClipboard(true);
      return true;
    }
    // Delete pressed on a button or tab arrives with the dialog as AWatched and removes nothing.
    // The modifiers must match exactly, so Shift+Delete passes through.
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete && AWatched != this) {
      DeleteSelectedRows();
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TFrmTable::closeEvent(QCloseEvent* AEvent) {
  askForPendingChanges();
  QDialog::closeEvent(AEvent);
}

void TFrmTable::printTable() {
  if (!FTable.Graph()) return;
  // The cast gives null for any other kind of manager, and TGridPrinter then falls back to a plain
  // frame.
  TGridPrinter printer(this, dynamic_cast<TVistarProjectManager*>(FProjectManager), FTable.Graph(),
                       FTable.ActiveCurve());
  printer.Print(*FTableGrid, FPrintFileName);
}

}  // namespace qvx
