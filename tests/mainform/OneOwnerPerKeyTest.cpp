// Every key of the main window has one owner at a time, over a long sequence of window changes (views, tables,
// cuts and forces views opened, activated and closed, a second project opened and closed, the step changed, the
// panels hidden and shown), with the focus where it is and on the menu bar (as the keyboard works the bar): Qt
// runs none of two items that answer one key. F10, the settings' key, opens the settings whatever has the focus.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "features/forces/qt/ForcesQtInit.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/tables/qt/FrmResultTable.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SampleProjects.h"
#include "ui/views/qt/KeyOwners.h"
#include "ui/views/qt/ViewFactory.h"

namespace qvx {
namespace one_owner_per_key_test {

// The keys more than one item answers, with the focus where it is and on the menu bar, as "KEY: a | b".
std::vector<std::string> KeysTwice(test::MainWindowFixture& AF) {
  std::vector<std::string> twice;
  QWidget* bar = AF.Form().menuBar();
  for (QWidget* focus : {QApplication::focusWidget(), bar}) {
    for (const auto& [keys, items] : KeysAnsweredTwice(&AF.Form(), focus)) {
      std::string line = keys.toString().toStdString() + ":";
      for (QAction* item : items) line += " " + item->text().toStdString() + " |";
      twice.push_back(line + (focus == bar ? " (menu bar focused)" : ""));
    }
  }
  return twice;
}

struct OneOwnerPerKeyWindowTest : testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
    initializeTablesQt();
    initializeSectionsQt();
    initializeForcesQt();
  }
  void TearDown() override {
    if (QGuiApplication::platformName() == "offscreen") return;
    finalizeForcesQt();
    finalizeSectionsQt();
    finalizeTablesQt();
  }
};

TEST_F(OneOwnerPerKeyWindowTest, EveryKeyHasOneOwnerOverALongSequenceOfWindowChanges) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {4, 4, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  // The strip beside it, for a second project.
  test::TSampleProjectSpec stripSpec;
  stripSpec.Kind = test::TSampleKind::skStrip;
  stripSpec.Triangles = 20;
  const std::string strip =
      test::WriteSampleProject(std::filesystem::path(f.ProjectFile()).parent_path().string() + "/", "strip", stripSpec);
  QMdiArea& area = *f.Form().MdiArea();
  // An item of the menu bar by its captions without their "&" (none while the window offers it not).
  const std::function<QAction*(const QList<QAction*>&, const QStringList&)> find =
      [&find](const QList<QAction*>& AActions, const QStringList& APath) -> QAction* {
    for (QAction* action : AActions) {
      if (!action->isVisible() || QString(action->text()).remove('&') != APath.front()) continue;
      if (APath.size() == 1) return action->menu() || !action->isEnabled() ? nullptr : action;
      if (QMenu* menu = action->menu()) {
        Q_EMIT menu->aboutToShow();
        if (QAction* found = find(menu->actions(), APath.mid(1))) return found;
      }
    }
    return nullptr;
  };
  std::set<std::string> reached;
  const auto trigger = [&](const QStringList& APath) {
    if (QAction* action = find(f.Form().menuBar()->actions(), APath)) {
      action->trigger();
      reached.insert(APath.join(" > ").toStdString());
    }
  };
  const auto activate = [&](int AIndex) {
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) area.setActiveSubWindow(windows[AIndex % windows.size()]);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"table",
       [&] {
         trigger({"Tools", "Table"});
       }},
      {"table of quality",
       [&] {
         trigger({"Mesh", "Table of quality"});
       }},
      {"cut",
       [&] {
         if (TVistarProjectManager* project = f.Project())
           project->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.5")");
       }},
      {"forces view",
       [&] {
         if (TVistarProjectManager* project = f.Project()) TViewFactory::AddForcesView(project);
       }},
      {"duplicate",
       [&] {
         trigger({"Window", "Duplicate model view"});
       }},
      {"first window", [&] { activate(0); }},
      {"second window", [&] { activate(1); }},
      {"last window", [&] { activate(-1 + static_cast<int>(area.subWindowList().size())); }},
      {"close window",
       [&] {
         if (area.subWindowList().size() > 1) f.Form().CloseView(area.activeSubWindow());
       }},
      {"next step",
       [&] {
         if (auto* next = f.Form().findChild<QAction*>("actNextStep")) next->trigger();
       }},
      {"hide panels",
       [&] {
         trigger({"View", "Hide panels"});
       }},
      {"nodes",
       [&] {
         trigger({"Mesh", "Node numbers"});
       }},
      {"strip opened", [&] { f.Form().OpenSelectedProject(strip, -1, TCallType::cltProjectFile); }},
      {"active project closed",
       [&] {
         if (f.Form().ProjectManagerList().Count() > 1) f.Form().CloseActiveProject(false);
       }},
  };
  std::mt19937 draw(326);
  std::vector<std::string> done;
  std::vector<std::string> findings;
  for (int i = 0; i < 90; ++i) {
    const auto& [name, change] = changes[draw() % changes.size()];
    change();
    f.RunEvents();
    done.push_back(name);
    for (const std::string& twice : KeysTwice(f))
      findings.push_back(std::to_string(i) + " after " + name + ": " + twice);
    if (findings.size() > 20) break;
  }
  EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings)
                                << "\nchanges: " << ::testing::PrintToString(done);
  // The menus' changes were made (each item offered at some point of the sequence).
  EXPECT_EQ(reached, (std::set<std::string>{"Tools > Table", "Mesh > Table of quality", "Window > Duplicate model view",
                                            "View > Hide panels", "Mesh > Node numbers"}));
}

TEST_F(OneOwnerPerKeyWindowTest, F10OpensTheSettingsWithTheFocusInTheViewAndOnTheMenuBar) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.Form().activateWindow();
  (void)QTest::qWaitForWindowActive(&f.Form());
  // The key as Qt's shortcut map takes it: what answered is the settings dialog shown, closed again at once.
  for (QWidget* focus : {static_cast<QWidget*>(&f.Plot()), static_cast<QWidget*>(f.Form().menuBar())}) {
    SCOPED_TRACE(focus == &f.Plot() ? "the focus in the view" : "the focus on the menu bar");
    focus->setFocus();
    f.RunEvents();
    ASSERT_EQ(ItemsAnsweringKeys(QKeySequence(Qt::Key_F10), &f.Form(), QApplication::focusWidget()).size(), 1U);
    std::string shown;
    QTimer::singleShot(0, [&shown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    f.RunEvents();
    EXPECT_EQ(shown, "Settings");
  }
  // The view's View menu shows the key beside its settings item.
  QAction* settings = f.FindAction({"&View", "&Settings..."});
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::Key_F10));
}

}  // namespace one_owner_per_key_test
}  // namespace qvx
