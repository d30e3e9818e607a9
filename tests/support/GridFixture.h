// A table grid in a top-level window (offscreen, or on the X server under
// xvfb-run) over the fixture tables (TableFixtures.h) or over the element rows
// of the two tetrahedra's plate (ElementRowFixtures.h), with QTest helpers: a
// click on a header or on its sort arrow, a path of menu items, keys, the
// dialog that opens next, and the window as a PNG.
//
//   TGridFixture grid(test::MakeFixtureTable(30));
//   grid.ClickHeaderArrow(2);
//   grid.TriggerMenu(3, 1, {"View factor", "10E-3"});
#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/qt/TableGrid.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TableFixtures.h"

namespace qvx::test {

class TGridFixture {
public:
  explicit TGridFixture(std::unique_ptr<TTableManager> ATable, int AWidth = 900, int AHeight = 500)
      : Table(std::move(ATable)) {
    Window.setObjectName("GridWindow");
    Window.resize(AWidth, AHeight);
    auto* layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TTableGrid(&Window);
    layout->addWidget(Grid);
    Window.show();
    QApplication::processEvents();
    Grid->SetTableManager(Table.get());
    Grid->Initialize(true);
    QApplication::processEvents();
  }
  ~TGridFixture() { Grid->SetTableManager(nullptr); }
  TGridFixture(const TGridFixture&) = delete;
  TGridFixture& operator=(const TGridFixture&) = delete;

  // The header cell's centre, or the middle of its sort arrow.
  QPoint HeaderCentre(int ACol) const { return Grid->HeaderCellRect(ACol).center(); }
  QPoint SortArrowCentre(int ACol) const {
    TColumn* column = Table->GetMappedColumn(ACol);
    const QRect cell = Grid->HeaderCellRect(ACol);
    TRecordingCanvas canvas;
    TTableGraphics graphics(canvas, {cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1}, false,
                            Grid->ViewFactor(), 0, 0, 0, column->ColumnFormatter()->GetHeaderFont(), 1.0,
                            column->ColumnFormatter()->GetHeaderJustify(), {});
    const TRect arrow = graphics.GetSortArrowRect();
    return {(arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2};
  }
  void ClickHeader(int ACol, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QTest::mouseClick(Grid->horizontalHeader()->viewport(), Qt::LeftButton, AModifiers, HeaderCentre(ACol));
  }
  void ClickHeaderArrow(int ACol) {
    QTest::mouseClick(Grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, SortArrowCentre(ACol));
  }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) { QTest::keyClick(Grid, AKey, AModifiers); }

  // Triggers the item at the path of captions in the right-click menu of the cell.
  void TriggerMenu(int ACol, int ARow, const std::vector<std::string>& APath) {
    std::unique_ptr<QMenu> menu = Grid->BuildPopupMenu(ACol, ARow);
    QAction* action = FindAction(*menu, APath);
    if (!action) throw std::runtime_error("no menu item " + APath.back());
    action->trigger();
  }
  // The item at the path, null when there is none.
  static QAction* FindAction(QMenu& AMenu, const std::vector<std::string>& APath) {
    QMenu* menu = &AMenu;
    for (std::size_t i = 0; i < APath.size(); ++i) {
      QAction* found = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().toStdString() == APath[i]) found = action;
      if (!found) return nullptr;
      if (i + 1 == APath.size()) return found;
      menu = found->menu();
      if (!menu) return nullptr;
    }
    return nullptr;
  }

  // Runs AHandle on the next modal dialog, once it is shown (the handler closes it).
  static void OnNextDialog(std::function<void(QDialog&)> AHandle) {
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [AHandle, attempt] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        AHandle(*dialog);
        return;
      }
      QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
  }

  // The window's picture.
  bool SavePicture(const std::string& AFileName) {
    QApplication::processEvents();
    return Window.grab().save(QString::fromStdString(AFileName));
  }

  std::unique_ptr<TTableManager> Table;
  QWidget Window;
  TTableGrid* Grid = nullptr;
};

}  // namespace qvx::test
