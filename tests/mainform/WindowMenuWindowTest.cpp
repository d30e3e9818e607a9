// The main window's Window menu on the written box, on an X server: a view
// chosen there by the keyboard shows its picture on the screen (not a black
// area until the window is resized), and the menu's entries each have a
// mnemonic of their own (those that have one).
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx {
namespace window_menu_window_test {

// The cross-section windows as the program's start installs them, for the test's life.
struct ScopedSectionsQt {
  ScopedSectionsQt() { initializeSectionsQt(); }
  ~ScopedSectionsQt() { finalizeSectionsQt(); }
};

// Pixels (every second one each way) brighter than near black.
int LitPixels(const QImage& APicture) {
  int count = 0;
  for (int y = 0; y < APicture.height(); y += 2)
    for (int x = 0; x < APicture.width(); x += 2) {
      const QColor c = APicture.pixelColor(x, y);
      count += std::max({c.red(), c.green(), c.blue()}) > 40;
    }
  return count;
}

// What the X server shows of the widget: the screen's pixels, not a picture the widget draws anew for a grab.
QImage OnScreen(QWidget& AWidget) {
  const QPoint at = AWidget.mapToGlobal(QPoint(0, 0));
  return AWidget.screen()->grabWindow(0, at.x(), at.y(), AWidget.width(), AWidget.height()).toImage();
}

QMenu* OpenWindowMenuByKeyboard(QWidget& AForm) {
  QTest::keyClick(&AForm, Qt::Key_W, Qt::AltModifier);
  QTest::qWait(300);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST(WindowMenuWindowTest, TheModelViewChosenInTheWindowMenuAfterACutShowsItsPictureOnTheScreen) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ScopedSectionsQt sections;
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  TPlot& plot = f.Plot();
  f.Form().activateWindow();
  QTest::qWait(300);
  ASSERT_GT(LitPixels(OnScreen(plot)), 1000);
  EXPECT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
  f.RunEvents();
  QTest::qWait(300);
  ASSERT_NE(f.Form().CurrentViewWindow(), modelTab);
  // Alt+W, then 1: the model view's entry.
  QMenu* menu = OpenWindowMenuByKeyboard(f.Form());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_1);
  QTest::qWait(500);
  f.RunEvents();
  ASSERT_EQ(f.Form().CurrentViewWindow(), modelTab);
  const QImage back = OnScreen(plot);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    OnScreen(f.Form()).save(QString::fromUtf8(dir) + "/main-window-back-by-window-menu.png");
  EXPECT_GT(LitPixels(back), 1000);
  // The cut's entry and back by the menu once more: the model view is shown again each time.
  for (const Qt::Key key : {Qt::Key_2, Qt::Key_1}) {
    menu = OpenWindowMenuByKeyboard(f.Form());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, key);
    QTest::qWait(500);
    f.RunEvents();
  }
  ASSERT_EQ(f.Form().CurrentViewWindow(), modelTab);
  EXPECT_GT(LitPixels(OnScreen(plot)), 1000);
}

// Three strip views tiled side by side in a main window 1100 pixels wide: each keeps a plot wide enough to show
// the model (the explorer and legend give way), and the plot shows it on the screen.
TEST(WindowMenuWindowTest, ThreeTiledStripViewsEachShowTheirPlot) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.Form().move(0, 0);
  f.RunEvents();
  for (int i = 1; i < 3; ++i) {
    QAction* duplicate = f.FindAction({"&Window", "&Duplicate model view"});
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    f.RunEvents();
  }
  QAction* tile = f.FindAction({"&Window", "Tile &vertically"});
  ASSERT_NE(tile, nullptr);
  tile->trigger();
  QTest::qWait(500);
  f.RunEvents();
  const QList<QMdiSubWindow*> windows = f.Form().MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 3);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    OnScreen(f.Form()).save(QString::fromUtf8(dir) + "/main-window-three-strips-tiled.png");
  for (QMdiSubWindow* window : windows) {
    auto* view = dynamic_cast<TFrmVisualizationModel*>(window->widget());
    ASSERT_NE(view, nullptr);
    TPlot& plot = *view->PlotPanel();
    SCOPED_TRACE(window->windowTitle().toStdString());
    EXPECT_GE(plot.width(), 150);
    EXPECT_GT(LitPixels(OnScreen(plot)), 500);
  }
}

TEST(WindowMenuWindowTest, EachEntryOfTheWindowMenuHasAMnemonicOfItsOwn) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  // Ten windows: the tenth and later have no digit of their own to be chosen by.
  auto& form = dynamic_cast<TZirVstMainForm&>(f.Form());
  while (form.MdiArea()->subWindowList().size() < 10) {
    const qsizetype before = form.MdiArea()->subWindowList().size();
    QMenu* opened = OpenWindowMenuByKeyboard(f.Form());
    ASSERT_NE(opened, nullptr);
    QAction* duplicate = nullptr;
    for (QAction* action : opened->actions())
      if (action->text() == "&Duplicate model view") duplicate = action;
    opened->close();
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    QApplication::processEvents();
    ASSERT_GT(form.MdiArea()->subWindowList().size(), before) << "the model view was not duplicated";
  }
  QTest::qWait(200);
  QMenu* menu = OpenWindowMenuByKeyboard(f.Form());
  ASSERT_NE(menu, nullptr);
  std::map<QChar, std::string> owners;
  int numbered = 0;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString text = action->text();
    if (text.startsWith("10 ")) {
      EXPECT_FALSE(text.contains('&')) << text.toStdString();
      ++numbered;
      continue;
    }
    if (text.size() > 1 && text.at(0) == '&' && text.at(1).isDigit()) ++numbered;
    const qsizetype amp = text.indexOf('&');
    EXPECT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString() << " is shown without a mnemonic";
    if (amp < 0 || amp + 1 >= text.size()) continue;
    const QChar key = text.at(amp + 1).toLower();
    const auto [at, added] = owners.emplace(key, text.toStdString());
    EXPECT_TRUE(added) << text.toStdString() << " shares its mnemonic with " << at->second;
  }
  EXPECT_EQ(numbered, 10);
  EXPECT_EQ(owners.count(QChar('c')), 1u);
  // With a project open the item that duplicates its model view is shown, under its own key.
  ASSERT_EQ(owners.count(QChar('d')), 1u);
  EXPECT_EQ(owners[QChar('d')], "&Duplicate model view");
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    OnScreen(*menu).save(QString::fromUtf8(dir) + "/main-window-window-menu.png");
  menu->close();
}

}  // namespace window_menu_window_test
}  // namespace qvx
