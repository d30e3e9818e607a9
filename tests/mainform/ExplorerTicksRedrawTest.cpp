// The model explorers' ticks redraw the view on the screen at once, with no input over the view: every line of
// the view's own explorer panel and every line of the Window menu's explorer window, ticked and unticked again,
// on the box with its structures under an X server.
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModelExplorerWindow.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"

namespace qvx {
namespace explorer_ticks_redraw_test {

// The view's drawing area as the screen shows it now (nothing drawn for the picture).
QImage OnScreen(test::MainWindowFixture& AF) {
  QWidget& plot = AF.Plot();
  const QPoint at = plot.mapTo(&AF.Form(), QPoint(0, 0));
  return AF.Form()
      .screen()
      ->grabWindow(AF.Form().winId(), at.x(), at.y(), plot.width(), plot.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// What the view draws now.
QImage Drawn(test::MainWindowFixture& AF) { return AF.Plot().grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

// Events run as the program runs them between a click and the next input: no pointer over the view.
void Settle(test::MainWindowFixture& AF) {
  AF.RunEvents();
  QTest::qWait(80);
  AF.RunEvents();
}

// A tick (and the tick back) as a click on a line's check box: the view's picture changes on the screen as the
// view would draw it, without the pointer over it. The lines whose tick changes nothing drawn count as skipped.
struct TTickCheck {
  test::MainWindowFixture& F;
  std::vector<std::string> NotRedrawn;
  int Redrawn = 0;

  template <typename Click>
  void Tick(const std::string& ALine, Click AClick) {
    for (const char* way : {"ticked", "ticked back"}) {
      const QImage before = OnScreen(F);
      const QImage drawnBefore = Drawn(F);
      AClick();
      Settle(F);
      const QImage shown = OnScreen(F);
      if (Drawn(F) == drawnBefore) continue;
      if (shown == before) {
        QTest::qWait(1500);
        F.RunEvents();
        NotRedrawn.push_back(ALine + " (" + way + (OnScreen(F) == before ? ", never" : ", late") + ")");
      } else {
        ++Redrawn;
      }
    }
  }
};

struct ExplorerTicksRedrawWindowTest : testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_F(ExplorerTicksRedrawWindowTest, EveryTickOfTheViewsExplorerPanelRedrawsTheViewAtOnce) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {4, 4, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  auto* panel = f.View().findChild<QTreeView*>("ModelExplorer");
  if (!panel || !panel->isVisible()) {
    QAction* show = f.FindAction({"&View", "Model explorer"});
    ASSERT_NE(show, nullptr);
    show->trigger();
    Settle(f);
    panel = f.View().findChild<QTreeView*>("ModelExplorer");
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  panel->expandToDepth(0);
  Settle(f);
  // Every line with a check box: each top line, and the first and last object in it (the others, and the parts
  // below them, are ticked the same way; the nodes alone are hundreds).
  std::vector<QModelIndex> lines;
  const QAbstractItemModel* model = panel->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex top = model->index(row, 0);
    lines.push_back(top);
    if (const int children = model->rowCount(top); children > 0) {
      lines.push_back(model->index(0, 0, top));
      if (children > 1) lines.push_back(model->index(children - 1, 0, top));
    }
  }
  TTickCheck check{f, {}, 0};
  for (const QModelIndex& line : lines) {
    const QPersistentModelIndex kept(line);
    if (!kept.isValid() || kept.data(Qt::CheckStateRole).isNull()) continue;
    const std::string text = kept.data(Qt::DisplayRole).toString().toStdString();
    check.Tick(text, [&] {
      panel->scrollTo(kept);
      const QRect rect = panel->visualRect(kept);
      QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    });
  }
  EXPECT_TRUE(check.NotRedrawn.empty()) << "drawn only at the next input: "
                                        << ::testing::PrintToString(check.NotRedrawn);
  // Nodes, stress points and the soils change what is drawn at least.
  EXPECT_GE(check.Redrawn, 6);
}

TEST_F(ExplorerTicksRedrawWindowTest, EveryTickOfTheExplorerWindowRedrawsTheViewAtOnce) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {4, 4, 3}, -1, 3, {2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmModelExplorerTree* window = test::OpenModelExplorerWindow(f);
  ASSERT_NE(window, nullptr);
  TTickCheck check{f, {}, 0};
  for (const std::string& row : window->RowCaptions()) {
    const std::string caption = row.substr(row.find_first_not_of(' '));
    if (window->CheckBoxPoint(caption).x() < 0) continue;
    check.Tick(caption,
               [&] { QTest::mouseClick(window->TreeViewport(), Qt::LeftButton, {}, window->CheckBoxPoint(caption)); });
  }
  EXPECT_TRUE(check.NotRedrawn.empty()) << "drawn only at the next input: "
                                        << ::testing::PrintToString(check.NotRedrawn);
  EXPECT_GE(check.Redrawn, 2);
}

}  // namespace explorer_ticks_redraw_test
}  // namespace qvx
