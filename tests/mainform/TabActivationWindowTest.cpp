// Which tab the main window shows, on an X server: the one the user chooses, whichever was active before; when the
// active view window leaves, a closed tab gives way to another, maximised as tabs are; a hidden one (the windows of a
// project being released) to the window the user worked in just before it (not the oldest, nor the hidden one
// itself, which the area's history still holds as its latest), which becomes the active one again.
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/VistarImageResources.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/Manipulators.h"

namespace qvx {
namespace tab_activation_window_test {

// Three model views of the box, activated in the order first, second, third (so the second is the one
// worked in before the third, and the first the oldest).
struct ThreeViews {
  explicit ThreeViews(test::MainWindowFixture& AFixture) : F(AFixture) {
    Windows.push_back(F.Form().CurrentViewWindow());
    for (int i = 0; i < 2; ++i) {
      QAction* duplicate = F.FindAction({"&Window", "&Duplicate model view"});
      if (!duplicate || !duplicate->isEnabled()) return;
      duplicate->trigger();
      F.RunEvents();
      Windows.push_back(F.Form().CurrentViewWindow());
    }
    for (QMdiSubWindow* window : Windows) Activate(window);
  }
  void Activate(QMdiSubWindow* AWindow) {
    F.Form().MdiArea()->setActiveSubWindow(AWindow);
    F.RunEvents();
    QTest::qWait(50);
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      F.RunEvents();
      QTest::qWait(50);
    }
  }
  test::MainWindowFixture& F;
  std::vector<QMdiSubWindow*> Windows;
};

// The window is the area's active one and its view's menus stand in the menu bar.
void ExpectActive(test::MainWindowFixture& AFixture, QMdiSubWindow* AWindow) {
  EXPECT_EQ(AFixture.Form().MdiArea()->activeSubWindow(), AWindow);
  auto* view = dynamic_cast<TFrmVisualizationModel*>(AWindow->widget());
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->ViewMenus().empty());
  EXPECT_TRUE(AFixture.Form().menuBar()->actions().contains(view->ViewMenus().front()->menuAction()));
}

TEST(TabActivationWindowTest, ClosingTheActiveTabShowsAnotherMaximised) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ThreeViews views(f);
  ASSERT_EQ(views.Windows.size(), 3U);
  ASSERT_EQ(f.Form().CurrentViewWindow(), views.Windows[2]);
  views.Windows[2]->close();
  views.Settle();
  QMdiSubWindow* current = f.Form().CurrentViewWindow();
  ASSERT_TRUE(current == views.Windows[0] || current == views.Windows[1]);
  EXPECT_EQ(f.Form().MdiArea()->activeSubWindow(), current);
  EXPECT_TRUE(current->isVisible());
  EXPECT_TRUE(current->isMaximized());
}

TEST(TabActivationWindowTest, HidingTheActiveTabShowsTheOneWorkedInBeforeAndLeavesItHidden) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ThreeViews views(f);
  ASSERT_EQ(views.Windows.size(), 3U);
  // The first is worked in last but one: it, not the second, is the one to come back.
  views.Activate(views.Windows[0]);
  views.Activate(views.Windows[2]);
  views.Windows[2]->hide();
  // The project tells the form of a change, as it does after any change of its own.
  ASSERT_TRUE(static_cast<bool>(f.Project()->OnUpdate()));
  f.Project()->OnUpdate()(f.Project());
  views.Settle();
  QMdiSubWindow* current = f.Form().CurrentViewWindow();
  ASSERT_EQ(current, views.Windows[0]);
  EXPECT_TRUE(current->isVisible());
  EXPECT_TRUE(current->isMaximized());
  EXPECT_FALSE(views.Windows[2]->isVisible());
  // Active again, not only drawn in front.
  ExpectActive(f, current);
}

// File > Close active project with a view of another project worked in just before: that view becomes the active tab
// again (not the oldest one), its project the active one.
TEST(TabActivationWindowTest, ClosingTheActiveProjectActivatesTheViewWorkedInBefore) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ThreeViews views(f);
  ASSERT_EQ(views.Windows.size(), 3U);
  TVistarProjectManager* box = f.Project();
  test::ScopedTempFolder folder;
  sample::TSampleProjectSpec spec;
  spec.Kind = sample::TSampleKind::skStrip;
  spec.Triangles = 20;
  const std::string strip = sample::WriteSampleProject(folder.Path("strip"), "strip", spec);
  ASSERT_TRUE(f.Form().OpenSelectedProject(strip, -1, TCallType::cltProjectFile)) << f.Said();
  views.Settle();
  QMdiSubWindow* other = f.Form().CurrentViewWindow();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(f.Project(), box);
  // The box's second view is worked in last but one, its first is the oldest.
  views.Activate(views.Windows[0]);
  views.Activate(views.Windows[1]);
  views.Activate(other);
  QAction* close = f.FindAction({"&File", "Close active p&roject"});
  ASSERT_NE(close, nullptr);
  close->trigger();
  views.Settle();
  QMdiSubWindow* current = f.Form().MdiArea()->activeSubWindow();
  ASSERT_EQ(current, views.Windows[1]) << (current == views.Windows[0] ? "the oldest"
                                           : current                   ? "another"
                                                                       : "none")
                                       << " is active";
  EXPECT_TRUE(current->isMaximized());
  EXPECT_EQ(f.Project(), box);
  ExpectActive(f, current);
}

// Choosing a tab activates its view, whichever view was active before: the menu bar holds that view's menus, the
// active view is it, and the tools' cursors show on its plot.
TEST(TabActivationWindowTest, ChoosingATabActivatesItsViewWhicheverWasActiveBefore) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ThreeViews views(f);
  ASSERT_EQ(views.Windows.size(), 3U);
  QMdiArea& area = *f.Form().MdiArea();
  const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 3);
  QTabBar* tabs = area.findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  // The tab of each view, from each other view: the order of the tabs is the windows' order.
  for (const int chosen : {0, 2, 1, 0, 1, 2, 0}) {
    SCOPED_TRACE(chosen);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(chosen).center());
    views.Settle();
    auto* view = dynamic_cast<TFrmVisualizationModel*>(windows[chosen]->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(area.activeSubWindow(), windows[chosen]);
    EXPECT_EQ(f.ViewOrNull(), view);
    // Its menus stand in the menu bar, the others' do not.
    const QList<QAction*> bar = f.Form().menuBar()->actions();
    for (int other = 0; other < windows.size(); ++other) {
      const std::vector<QMenu*> menus = dynamic_cast<TFrmVisualizationModel*>(windows[other]->widget())->ViewMenus();
      ASSERT_FALSE(menus.empty());
      EXPECT_EQ(bar.contains(menus.front()->menuAction()), other == chosen) << other;
    }
    auto* screen = dynamic_cast<TQtManipulatorScreen*>(&ManipulatorScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Target(), view->PlotPanel());
  }
}

}  // namespace tab_activation_window_test
}  // namespace qvx
