/*
 * Builds real view windows and drives the developer menu's items, checking captions, dialogs and
 * effects. DevelopMenu finds the menu by its title for the tests that go through its actions,
 * while others call the TDevelopMenus object directly. Modal dialogs block the call that opens
 * them, so each such test first queues a zero-delay timer whose callback finds the visible dialog,
 * reads it into local variables and closes it. The hidden setting, the report hook and the
 * clipboard service are set before the window is built, and the last test puts the hook and the
 * clipboard back.
 */
#include "ui/views/qt/DevelopMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "core/HiddenSettings.h"
#include "platform/os/Clipboard.h"
#include "ui/views/DevelopMenuRules.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ViewWindowFixture.h"
#include "ui/views/qt/FrmVisualization.h"
#include "visualization/core/DeveloperDialogs.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"

namespace qvx {
namespace develop_menus_test {

// The "&Develop" menu of the window's menu bar.
QMenu* DevelopMenu(TFrmVisualization& AWindow) {
  // The title is compared with its ampersand, so a changed mnemonic makes the lookup fail. The
  // answer is then null, which callers assert on before using the menu.
  for (QMenu* menu : AWindow.ViewMenus())
    if (menu->title() == QStringLiteral("&Develop")) return menu;
  return nullptr;
}

TEST(DevelopMenusTest, TheMenuShowsItsItemsOnlyWithTheToggle) {
  test::ScopedToggles toggles;
  // The setting is written before the fixture builds its window, and each pass gets a fresh
  // window, so a menu made under the other value cannot be seen.
  for (const bool shown : {false, true}) {
    SetHiddenSetting("VISTAR_SHOW_DEVELOP_MENU", shown);
    test::ViewWindowFixture f;
    QMenu* develop = DevelopMenu(f.Window());
    ASSERT_NE(develop, nullptr);
    // The menu exists in both passes; the toggle decides only whether its entry in the menu bar is
    // visible.
    EXPECT_EQ(develop->menuAction()->isVisible(), shown);
    std::vector<std::string> captions;
    // Separators have no caption to compare, so they are written as "-", the form ItemCaptions is
    // expected to use for them too.
    for (QAction* action : develop->actions())
      captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    // The view's own developer items, then these.
    ASSERT_GE(captions.size(), TDevelopMenus::ItemCaptions().size());
    // Takes as many captions from the end as ItemCaptions has: with 12 actions and 9 item captions
    // the tail starts at index 3. The size assertion before it keeps the start iterator from
    // falling before begin().
    const std::vector<std::string> tail(
        captions.end() - static_cast<std::ptrdiff_t>(TDevelopMenus::ItemCaptions().size()), captions.end());
    EXPECT_EQ(tail, TDevelopMenus::ItemCaptions());
  }
}

TEST(DevelopMenusTest, TheTestExceptionAndTheHistogramOfTheViewsValues) {
  test::ViewWindowFixture f;
  TDevelopMenus& develop = *f.Window().DevelopMenus();
  try {
    develop.RaiseTestException();
  } catch (const Exception& AError) {
    EXPECT_STREQ(AError.what(), "Test if exception handling works");
  }
  // Without a project nothing is written and the node histograms are empty.
  EXPECT_EQ(develop.StructureToText(), "");
  // The start value is one the empty histogram cannot give, so a final 0 proves that the callback
  // found the form and read it.
  std::size_t bins = 99;
  // Queued before the blocking call below; the dialog's own event loop runs it. Accepting the form
  // is what lets NodeInfluencesHistogram return.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFormHistogram*>(top); form && form->isVisible()) {
        bins = form->Model().Bins().size();
        form->accept();
      }
  });
  develop.NodeInfluencesHistogram(true);
  EXPECT_EQ(bins, 0u);
}

TEST(DevelopMenusTest, GridSizeStoresTheEditedGridOnOkOnlyAndThePhaseTreeShowsWithoutPhases) {
  test::ViewWindowFixture f;
  TDevelopMenus& develop = *f.Window().DevelopMenus();
  TDisplayManager& display = *f.Window().DisplayManager();
  // A step of 1 is the known start for both passes. Cancel comes first: were OK first, the stored
  // step would already be 0.5 and the cancel pass could not find 1.0.
  display.SetResultGridOffSet({0, 0, 0});
  display.SetResultGridStep({1, 1, 1});
  for (const bool ok : {false, true}) {
    std::string total;
    int rows = 0;
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TGridResultSizeForm*>(top); form && form->isVisible()) {
          rows = form->Grid()->rowCount();
          form->EditCell(0, 2, 0.5);  // the x step
          // The total is read after the edit and before the form closes, so it belongs to the
          // edited grid.
          total = form->TotalPoints()->text().toStdString();
          if (ok) form->accept();
          else form->reject();
        }
    });
    develop.GridSize();
    EXPECT_EQ(rows, 3) << "a 3D view edits x, y and z";
    // A search from the back limited to position 0 matches only at the very start, which makes
    // this a prefix test; the number after the prefix is left open.
    EXPECT_EQ(total.rfind("Total number of gridpoints = ", 0), 0u) << total;
    EXPECT_DOUBLE_EQ(display.ResultGridStep().X, ok ? 0.5 : 1.0);
  }
  // Minus one means no tree form was seen, which keeps that case apart from a tree with zero
  // phases.
  int phases = -1;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TPhaseTreeForm*>(top); form && form->isVisible()) {
        phases = form->Tree()->topLevelItemCount();
        form->accept();
      }
  });
  develop.PhaseTree();
  EXPECT_EQ(phases, 0);
}

TEST(DevelopMenusTest, DisplayViewShowsTheManagersFlagsAndUpdateAppliesThem) {
  test::ViewWindowFixture f;
  TDisplayManager& display = *f.Window().DisplayManager();
  // Flag 3 is cleared first, so the box starts unchecked and the flag found set at the end can
  // only come from UpdateClick.
  display.FlagManager().RemoveGeometryFlag(3);
  TDisplayManForm* form = f.Window().DevelopMenus()->DisplayView();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->GeometryFlagBox(3)->isChecked());
  EXPECT_EQ(form, f.Window().DevelopMenus()->DisplayView()) << "made once";
  form->GeometryFlagBox(3)->setChecked(true);
  EXPECT_FALSE(display.FlagManager().IsGeometryFlagSet(3)) << "nothing changes before Update";
  form->UpdateClick();
  EXPECT_TRUE(display.FlagManager().IsGeometryFlagSet(3));
}

TEST(DevelopMenusTest, EachItemRunsItsOwnCommand) {
  test::ViewWindowFixture f;
  QMenu* develop = DevelopMenu(f.Window());
  ASSERT_NE(develop, nullptr);
  // These items come last, after the view's own developer items.
  const auto trigger = [&](const char* ACaption) {
    const QList<QAction*> actions = develop->actions();
    // Searches from the back, so where the view's own items hold the same caption the later action
    // is taken. The comma expression triggers the action and then answers true; false means no
    // such caption.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
      if ((*it)->text() == QString::fromUtf8(ACaption)) return (*it)->trigger(), true;
    return false;
  };
  // "Display view" shows the display-manager window of these items (the view may hold another one).
  const QList<TDisplayManForm*> before = f.Window().findChildren<TDisplayManForm*>();
  ASSERT_TRUE(trigger("Display view"));
  TDisplayManForm* form = nullptr;
  for (TDisplayManForm* child : f.Window().findChildren<TDisplayManForm*>())
    if (!before.contains(child)) form = child;
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form, f.Window().DevelopMenus()->DisplayView());
  form->hide();
  // "Phase tree" and "Mid node influences histogram" show their own modal windows.
  for (const auto& [caption, isRight] :
       {std::pair<const char*, bool (*)(QWidget*)>{
            "Phase tree", [](QWidget* AWidget) { return dynamic_cast<TPhaseTreeForm*>(AWidget) != nullptr; }},
        {"Mid node influences histogram",
         [](QWidget* AWidget) { return dynamic_cast<TFormHistogram*>(AWidget) != nullptr; }}}) {
    bool shown = false;
    // The init-capture is needed because a structured binding cannot be captured by a lambda
    // before C++20. Every visible dialog is rejected, even one of the wrong type, so that the
    // modal loop ends and the test fails on the flag instead of hanging.
    QTimer::singleShot(0, [&, isRight = isRight] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<QDialog*>(top); dialog && dialog->isVisible()) {
          shown = shown || isRight(dialog);
          dialog->reject();
        }
    });
    ASSERT_TRUE(trigger(caption));
    EXPECT_TRUE(shown) << caption;
  }
}

// A clipboard in memory.
class TTestClipboard : public IClipboard {
public:
  bool IsAvailable() const override { return true; }
  std::string GetText() override { return Text; }
  void SetText(const std::string& AText) override { Text = AText; }
  void AssignGraphic(const TObject&) override {}
  std::string Text;
};

TEST(DevelopMenusTest, TheCoverageReportIsOfferedOnceTheSelfTestsInstallItAndGoesToTheClipboard) {
  auto clipboard = std::make_shared<TTestClipboard>();
  // The test keeps its own shared pointer to read the text later, and holds the previous service
  // for putting back at the end.
  const std::shared_ptr<IClipboard> previous = SetClipboardService(clipboard);
  // Asks for the captions afresh on each call, because the list depends on whether the hook is set
  // at that moment.
  const auto offered = [] {
    const std::vector<std::string> captions = TDevelopMenus::ItemCaptions();
    return std::find(captions.begin(), captions.end(), "Result used in unittests") != captions.end();
  };
  EXPECT_FALSE(offered());
  DevelopMenuHooks().TestCoverageReport = [] { return std::string("............. Model ...\r\n"); };
  EXPECT_TRUE(offered());
  {
    // The window is made after the hook is installed, so its menu holds the item, and the inner
    // block destroys it before the hook is emptied.
    test::ViewWindowFixture f;
    QMenu* develop = DevelopMenu(f.Window());
    ASSERT_NE(develop, nullptr);
    QAction* item = nullptr;
    for (QAction* action : develop->actions())
      if (action->text() == QStringLiteral("Result used in unittests")) item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(clipboard->Text, "............. Model ...\r\n");
  }
  DevelopMenuHooks().TestCoverageReport = {};
  SetClipboardService(previous);
}

}  // namespace develop_menus_test
}  // namespace qvx
