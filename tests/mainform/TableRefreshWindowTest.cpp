// A table window filled anew from its own menus in the program's main window: whatever paints the window while
// the new rows are filled and shown (the status bar's progress repaints the whole window; a screenshot renders it)
// draws the grid without reading rows the fill took away.
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/reports/ReportCatalogue.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/tables/qt/FrmResultTable.h"
#include "tests/support/MainWindowFixture.h"

namespace qvx {
namespace table_refresh_window_test {

// The action at a caption path of the menu bar, captions compared without their "&".
QAction* MenuAction(const QList<QAction*>& AActions, const std::vector<QString>& APath) {
  QList<QAction*> actions = AActions;
  QAction* found = nullptr;
  for (const QString& caption : APath) {
    found = nullptr;
    for (QAction* action : actions)
      if (QString(action->text()).remove('&') == caption) found = action;
    if (!found) return nullptr;
    actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
  }
  return found;
}

// The table windows of the program's start.
struct ScopedTableWindows {
  ScopedTableWindows() {
    initializeReportCatalogue();
    initializeTablesQt();
  }
  ~ScopedTableWindows() { finalizeTablesQt(); }
};

TEST(TableRefreshWindowTest, AWindowPaintedWhileItsTableFillsAnewDrawsNoRowTheFillTookAway) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedTableWindows windows;
  test::MainWindowFixture f(sample::TSampleKind::skBox, TCallType::cltCalculationResults, true, {6, 6, 3}, 0);
  QAction* table = MenuAction(f.Form().menuBar()->actions(), {"Tools", "Table"});
  ASSERT_NE(table, nullptr);
  table->trigger();
  f.RunEvents();
  auto* window = dynamic_cast<TFrmResultTable*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(window, nullptr) << f.Said() << f.Form().CurrentViewWindow()->windowTitle().toStdString();
  TTableGrid& grid = window->TableGrid();
  const int before = grid.RowCount();
  ASSERT_GT(before, 1000);
  // The last rows shown, as after Ctrl+End.
  grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
  f.RunEvents();

  // The table of element volumes has a row an element, far fewer than the rows of its nodes. Each change of the
  // progress bar renders the window, as a screenshot or the bar's own repaint would.
  int renders = 0;
  QObject::connect(&window->ProgressBar(), &QProgressBar::valueChanged, window, [&] {
    (void)f.Form().grab();
    ++renders;
  });
  QAction* quality = MenuAction(f.Form().menuBar()->actions(), {"Mesh", "Table of element volumes"});
  ASSERT_NE(quality, nullptr);
  EXPECT_NO_THROW(quality->trigger());
  f.RunEvents();
  EXPECT_GT(renders, 0);
  const int after = grid.RowCount();
  EXPECT_GT(after, 1);
  EXPECT_LT(after, before);
  EXPECT_EQ(after, grid.GetTableManager()->RowCount() + 1);
  EXPECT_EQ(grid.GridModel().rowCount(), after - 1);
  EXPECT_NE(f.Form().CurrentViewWindow()->windowTitle().indexOf("Table of element volumes"), -1)
      << f.Form().CurrentViewWindow()->windowTitle().toStdString();
  EXPECT_NO_THROW((void)f.Form().grab());
}

}  // namespace table_refresh_window_test
}  // namespace qvx
