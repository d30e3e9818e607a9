// The main window's side windows closed as a user closes them, on an X server: Escape closes the material sets,
// the model explorer and the news feed as it closes a dialog (whichever of their parts has the focus); the strip's
// forces view's settings window goes with its "Close" button and with Escape, and stays away when the main window
// is the active one again.
#include <QAction>
#include <QTimer>
#include <QMdiArea>
#include <QDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmForceSettingsDialogQt.h"
#include "features/forces/qt/FrmVisualizationForces.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/qt/FrmResultTable.h"
#include "materials/views/qt/MaterialViewsQt.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NewsFeedFiles.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/qt/NewsFeedWindow.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"
#include "ui/views/qt/ViewFactory.h"

namespace qvx {
namespace closing_windows_test {

// The shown top-level window of that object name; null when there is none.
QWidget* ShownWindow(const QString& AName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->objectName() == AName) return widget;
  return nullptr;
}

// The window made the active one, as a click into it does, and Escape pressed where its focus is.
void PressEscapeIn(test::MainWindowFixture& AF, QWidget& AWindow) {
  AWindow.activateWindow();
  (void)QTest::qWaitForWindowActive(&AWindow);
  QWidget* focus = AWindow.focusWidget() ? AWindow.focusWidget() : &AWindow;
  QTest::keyClick(focus, Qt::Key_Escape);
  AF.RunEvents();
}

// The main window the active one again, as a click on it makes it.
void ActivateMainWindow(test::MainWindowFixture& AF) {
  AF.Form().activateWindow();
  (void)QTest::qWaitForWindowActive(&AF.Form());
  AF.RunEvents();
}

TEST(ClosingWindowsTest, EscapeClosesTheMaterialSetsTheModelExplorerAndTheNewsFeed) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  // The material views and the tables' menus as the program's start installs them.
  initializeMaterialViewsQt();
  initializeTablesQt();
  struct TFinish {
    ~TFinish() {
      finalizeTablesQt();
      finalizeMaterialViewsQt();
    }
  } finish;
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();

  // Project > Material information: the "Material sets" form, its material list focused.
  QAction* materials = f.FindAction({"&Project", "Material information (all load cases)"});
  ASSERT_NE(materials, nullptr);
  materials->trigger();
  f.RunEvents();
  QPointer<QWidget> sets = ShownWindow("TfrmVistarMaterialX");
  ASSERT_NE(sets, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sets));
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    sets->grab().save(QString::fromUtf8(dir) + "/material-sets-before-escape.png");
  PressEscapeIn(f, *sets);
  EXPECT_TRUE(sets.isNull() || !sets->isVisible()) << "Escape closes the material sets";

  // Window > Model explorer: its tree focused.
  QAction* explorer = f.FindAction({"&Window", "Model &explorer..."});
  ASSERT_NE(explorer, nullptr);
  explorer->trigger();
  f.RunEvents();
  ASSERT_EQ(ModelExplorerTrees(f.Form()).size(), 1U);
  QPointer<TFrmModelExplorerTree> tree = ModelExplorerTrees(f.Form()).front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tree));
  tree->setFocus();
  PressEscapeIn(f, *tree);
  EXPECT_TRUE(tree.isNull() || !tree->isVisible()) << "Escape closes the model explorer";

  // Help > News Feed's window (the news service answers nothing here).
  test::ScopedNewsFolder folder;
  const auto client = std::make_shared<test::FakeHttpClient>();
  const std::shared_ptr<IHttpClient> previous = TLokarServerInterface::SetHttpClient(client);
  {
    QPointer<TfrmNewsFeed> news = new TfrmNewsFeed("3D", &f.Form());
    news->PopUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news));
    PressEscapeIn(f, *news);
    EXPECT_FALSE(news->isVisible()) << "Escape closes the news feed";
    delete news.data();
  }
  TLokarServerInterface::SetHttpClient(previous);
}

TEST(ClosingWindowsTest, TheStripsForcesSettingsWindowGoesWithCloseAndWithEscape) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  initializeForcesQt();
  struct TFinish {
    ~TFinish() { finalizeForcesQt(); }
  } finish;
  test::MainWindowFixture f(test::TSampleKind::skStrip);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_TRUE(TViewFactory::AddForcesView(f.Project())) << f.Said();
  f.RunEvents();
  auto* view = dynamic_cast<TFrmVisualizationForces*>(f.Form().CurrentViewWindow()->widget());
  ASSERT_NE(view, nullptr);
  TQtForceSettingsDialog* settings = view->SettingsDialog();
  ASSERT_NE(settings, nullptr);
  ActivateMainWindow(f);
  ASSERT_TRUE(settings->isVisible());
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    settings->grab().save(QString::fromUtf8(dir) + "/forces-settings-shown.png");

  // "Close" clicked in the window (which a click makes the active one): it goes, and stays away.
  settings->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
  f.RunEvents();
  ASSERT_TRUE(settings->isVisible());
  QTest::mouseClick(settings->CloseButton(), Qt::LeftButton);
  f.RunEvents();
  EXPECT_FALSE(settings->isVisible()) << "Close hides the settings";
  ActivateMainWindow(f);
  EXPECT_FALSE(settings->isVisible()) << "the main window active again does not bring the settings back";
  EXPECT_FALSE(view->Settings().Visible());

  // Geometry > Forces shows it again; Escape in it hides it as Close does.
  QAction* forces = view->MenuAction("Forces");
  ASSERT_NE(forces, nullptr);
  forces->trigger();
  f.RunEvents();
  ASSERT_TRUE(settings->isVisible());
  PressEscapeIn(f, *settings);
  EXPECT_FALSE(settings->isVisible()) << "Escape hides the settings";
  ActivateMainWindow(f);
  EXPECT_FALSE(settings->isVisible()) << "the main window active again does not bring the settings back";
  EXPECT_FALSE(view->Settings().Visible());

  // Shown, it still hides with its view's deactivation and comes back with its activation.
  forces->trigger();
  f.RunEvents();
  ASSERT_TRUE(settings->isVisible());
  view->FormDeactivate();
  EXPECT_FALSE(settings->isVisible());
  view->FormActivate();
  EXPECT_TRUE(settings->isVisible());
}

// The shown modal dialog of that title; null when there is none.
QWidget* ShownDialog(const QString& ATitle) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->isModal() && widget->windowTitle() == ATitle) return widget;
  return nullptr;
}

// Two view windows each with its modal dialog above it (the second opened past the first, as the accessibility
// bridge reaches a menu over a modal dialog): closing one window closes its dialog and leaves the other's open,
// whichever of the two it is; the program goes on with the other window and its dialog.
TEST(ClosingWindowsTest, ClosingOneOfTwoWindowsPastTheirDialogsClosesItsOwnAndLeavesTheOthers) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  for (const bool closeInner : {true, false}) {
    SCOPED_TRACE(closeInner ? "the window of the dialog opened last closed"
                            : "the window of the dialog opened first closed");
    test::MainWindowFixture f;
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    QAction* duplicate = f.FindAction({"&Window", "&Duplicate model view"});
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    f.RunEvents();
    const QList<QMdiSubWindow*> windows = f.Form().MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    const QPointer<QMdiSubWindow> first = windows[0], second = windows[1];
    // The scale dialog of each window, through its View menu while its window is the active one.
    const auto scaleOf = [&f](QMdiSubWindow* AWindow) {
      f.Form().MdiArea()->setActiveSubWindow(AWindow);
      f.RunEvents();
      return f.FindAction({"&View", "S&cale..."});
    };
    QAction* firstScale = scaleOf(first);
    ASSERT_NE(firstScale, nullptr);
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
      QPointer<QWidget> outer = ShownDialog("Scale factor");
      ASSERT_NE(outer, nullptr);
      QAction* secondScale = scaleOf(second);
      ASSERT_NE(secondScale, nullptr);
      QTimer::singleShot(0, [&, outer] {
        QPointer<QWidget> inner = QApplication::activeModalWidget();
        ASSERT_TRUE(inner && inner != outer);
        f.Form().CloseView(closeInner ? second : first);
        f.RunEvents();
        seen.push_back(std::string("first's ") + (outer && outer->isVisible() ? "shown" : "closed") + ", second's " +
                       (inner && inner->isVisible() ? "shown" : "closed"));
        // The one left closed by the user.
        if (QWidget* left = QApplication::activeModalWidget())
          if (auto* dialog = qobject_cast<QDialog*>(left)) dialog->reject();
      });
      secondScale->trigger();
    });
    firstScale->trigger();
    f.RunEvents();
    EXPECT_EQ(seen, std::vector<std::string>{closeInner ? "first's shown, second's closed"
                                                        : "first's closed, second's shown"});
    // The window left works on: its dialog opens and closes again.
    EXPECT_EQ(f.Form().MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(closeInner ? !first.isNull() : !second.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace closing_windows_test
}  // namespace qvx
