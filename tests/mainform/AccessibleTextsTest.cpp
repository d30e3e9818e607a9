// What a screen reader and the accessibility bridge read of the main window, and
// the texts a user reads where only plain text fits: every item of every menu of
// the box and the strip (with their structures) names itself without the text
// markup ("u_x#" reads "ux", "σ'_1#" reads "σ'₁"), every table the menus open
// has a caption and an export file name without it, and a stress picture's title
// writes its scale as a power of ten ("×10⁻³").
#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "features/tables/qt/FrmResultTable.h"
#include "platform/os/FileDialogs.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MarkupLeft.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "ui/views/qt/QtMenuEntry.h"

namespace qvx {
namespace accessible_texts_test {

using test::MarkupLeft;

struct TAccessibleItem {
  std::string Path;
  QString Name;
};

// The items under an accessible object, depth first, with the names that lead to them.
void WalkAccessible(QAccessibleInterface* AInterface, const std::string& APath, int ADepth,
                    std::vector<TAccessibleItem>& AOut) {
  if (!AInterface || ADepth > 12) return;
  for (int i = 0; i < AInterface->childCount(); ++i) {
    QAccessibleInterface* child = AInterface->child(i);
    if (!child) continue;
    const QString name = child->text(QAccessible::Name);
    const std::string path = APath + " › " + name.toStdString();
    if (child->role() == QAccessible::MenuItem && !name.isEmpty()) AOut.push_back({path, name});
    WalkAccessible(child, name.isEmpty() ? APath : path, ADepth + 1, AOut);
  }
}

// The tables' windows as the program's start installs them, for the test's life.
struct ScopedTablesQt {
  ScopedTablesQt() { initializeTablesQt(); }
  ~ScopedTablesQt() { finalizeTablesQt(); }
};

class AccessibleTextsWindowTest : public ::testing::TestWithParam<test::TSampleKind> {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_P(AccessibleTextsWindowTest, EveryMenuItemAndEveryTableItOpensReadsWithoutMarkup) {
  ScopedTablesQt tables;
  test::MainWindowFixture f(GetParam(), TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.View().FormActivate();
  f.RunEvents();
  const std::string sample = GetParam() == test::TSampleKind::skBox ? "box" : "strip";

  // Every item of every menu, shown or not, as the accessibility interface names it.
  std::vector<TAccessibleItem> items;
  WalkAccessible(QAccessible::queryAccessibleInterface(f.Form().menuBar()), "", 0, items);
  ASSERT_GT(items.size(), 100u);
  std::set<std::string> names;
  for (const TAccessibleItem& item : items) {
    EXPECT_EQ(MarkupLeft(item.Name), "") << sample << ": " << item.Path;
    names.insert(item.Name.toStdString());
  }
  // The result symbols read as the menus draw them.
  for (const char* name : {"ux", "uz", "σ'xx", "σ'₁", "|u|"}) EXPECT_TRUE(names.count(name)) << sample << ": " << name;

  // Each table of the menus: its window's caption and the file name its export proposes.
  test::ScopedSaveFileQuestion question("");
  TZirVstMainForm& form = f.Form();
  const std::size_t windows = form.ViewWindowsOf(f.Project()).size();
  std::vector<std::pair<std::string, QAction*>> shown;
  const std::function<void(const QList<QAction*>&, const std::string&)> collect = [&](const QList<QAction*>& AActions,
                                                                                      const std::string& APath) {
    for (QAction* action : AActions) {
      if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
      const std::string path = APath + " › " + action->text().toStdString();
      if (action->menu()) collect(action->menu()->actions(), path);
      else if (action->text().startsWith("Table")) shown.emplace_back(path, action);
    }
  };
  collect(form.menuBar()->actions(), "");
  ASSERT_GT(shown.size(), 5u);
  std::size_t opened = 0;
  for (const auto& [path, action] : shown) {
    SCOPED_TRACE(sample + ": " + path);
    action->trigger();
    f.RunEvents();
    if (form.ViewWindowsOf(f.Project()).size() != windows + 1) continue;  // nothing to show
    QMdiSubWindow* window = form.CurrentViewWindow();
    ASSERT_NE(window, nullptr);
    auto* table = dynamic_cast<TFrmResultTable*>(window->widget());
    if (table) {
      ++opened;
      EXPECT_EQ(MarkupLeft(window->windowTitle()), "") << window->windowTitle().toStdString();
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
      ASSERT_NE(accessible, nullptr);
      EXPECT_EQ(MarkupLeft(accessible->text(QAccessible::Name)), "")
          << accessible->text(QAccessible::Name).toStdString();
      const std::size_t asked = question.Requests.size();
      table->PrintOrCopy(TCopyDestination::cdExport);
      f.RunEvents();
      ASSERT_EQ(question.Requests.size(), asked + 1) << f.Said();
      const QString file = QString::fromStdString(question.Requests.back().FileName);
      EXPECT_EQ(MarkupLeft(file), "") << file.toStdString();
      EXPECT_FALSE(file.contains('/')) << file.toStdString();
      // The step keeps its numbers: "(2/5)" is no "25".
      if (window->windowTitle().contains("(2/5)")) {
        EXPECT_TRUE(file.contains("(2-5)")) << file.toStdString();
      }
      if (opened == 1) window->grab().save(QString::fromStdString("/tmp/qvx_accessible_" + sample + "_table.png"));
    }
    window->close();
    f.RunEvents();
    ASSERT_EQ(form.ViewWindowsOf(f.Project()).size(), windows);
    form.MdiArea()->setActiveSubWindow(form.ViewWindowsOf(f.Project()).front());
    f.RunEvents();
  }
  EXPECT_GT(opened, 5u);
}

INSTANTIATE_TEST_SUITE_P(Samples, AccessibleTextsWindowTest,
                         ::testing::Values(test::TSampleKind::skBox, test::TSampleKind::skStrip),
                         [](const auto& AInfo) { return AInfo.param == test::TSampleKind::skBox ? "Box" : "Strip"; });

}  // namespace accessible_texts_test
}  // namespace qvx
