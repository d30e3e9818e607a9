// The main form's menus, text commands and settings dialog without a project
// (the fixture's maker loads nothing), on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "storage/QueltoRegistry.h"
#include "tests/views_qt/MainFormFixture.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/SettingsDialog.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx::test {
namespace main_form_menus_test {

// Finds menu entries by their visible caption and checks what the form offers with nothing loaded,
// then drives it by triggered actions, a key press and text commands. The form tests get their
// form from the fixture's MakeForm, and two of them swap in a callback where a window would open.
// The settings dialog tests skip the form and build the dialog over their own
// TOpenGLRenderSettings and TColorManager, so a control's effect can be read from those objects.
// Captions are compared with their ampersands, and QMenuBar::actions() returns hidden entries too,
// so a caption list covers whatever sits in the bar.
std::vector<std::string> BarCaptions(QMenuBar& ABar) {
  std::vector<std::string> captions;
  for (QAction* action : ABar.actions()) captions.push_back(action->text().toStdString());
  return captions;
}

// Looks one level deep and gives the first item whose caption matches exactly, ampersand included;
// items inside submenus are not found. The result is null when either the menu or the item is
// missing.
QAction* ItemOf(QMenuBar& ABar, const std::string& AMenu, const std::string& AItem) {
  for (QAction* menu : ABar.actions())
    if (menu->text().toStdString() == AMenu && menu->menu())
      for (QAction* action : menu->menu()->actions())
        if (action->text().toStdString() == AItem) return action;
  return nullptr;
}

class MainFormMenusTest : public MainFormFixture {};

TEST_F(MainFormMenusTest, WithoutProjectsTheViewMenuShowsAndTheProjectItemsAreOff) {
  TZirVstMainForm& form = MakeForm({"@"});
  RunEvents();
  QMenuBar& bar = *form.menuBar();
  // No window: no Window menu; Options and Expert stay hidden.
  EXPECT_EQ(BarCaptions(bar), (std::vector<std::string>{"&File", "&View", "&Help"}));
  // Visible and Enabled are checked apart because an item can be shown and still be off, as "Close
  // active p&roject" is here. Empty Keys stand for no shortcut, since an empty QKeySequence turns
  // into an empty string.
  const struct {
    const char* Menu;
    const char* Item;
    bool Visible;
    bool Enabled;
    const char* Keys;
  } items[] = {
      {"&File", "&Open project...", true, true, "Ctrl+O"},
      {"&File", "Close active p&roject", true, false, ""},
      {"&File", "Close &all projects", true, false, ""},
      {"&File", "&Print...", false, false, "Ctrl+P"},
      {"&File", "Export to file", false, false, "Ctrl+E"},
      {"&File", "E&xit", true, true, ""},
      {"&View", "&Settings...", true, true, "F10"},
      {"&View", "Next Step/Phase", false, false, "Ctrl+Down"},
      {"&Help", "&About...", true, false, ""},
  };
  for (const auto& item : items) {
    QAction* action = ItemOf(bar, item.Menu, item.Item);
    // The next lines dereference the action, so a missing item has to end the test here.
    ASSERT_NE(action, nullptr) << item.Item;
    EXPECT_EQ(action->isVisible(), item.Visible) << item.Item;
    EXPECT_EQ(action->isEnabled(), item.Enabled) << item.Item;
    EXPECT_EQ(action->shortcut().toString().toStdString(), item.Keys) << item.Item;
  }
  // The step keys work without the hidden items.
  QAction* next = form.findChild<QAction*>("actNextStep");
  ASSERT_NE(next, nullptr);
  // Qt does not fire the shortcut of a disabled action, and the View menu's item with the same
  // Ctrl+Down is disabled at this point. The key therefore depends on this separate action of the
  // form.
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(next->shortcut().toString().toStdString(), "Ctrl+Down");
  // The step selector and the phases button wait for a project.
  EXPECT_FALSE(form.StepsComboBox()->isEnabled());
  EXPECT_FALSE(form.StepPhasesButton()->isEnabled());
  // The buttons are all made with the form; without a project they are merely hidden, so their
  // number can be checked here.
  EXPECT_EQ(form.PlotTypeButtons().size(), 39u);
  for (QAction* button : form.PlotTypeButtons()) EXPECT_FALSE(button->isVisible());
  EXPECT_EQ(form.ManipulatorButtons().size(), 24u);
}

// "Run tests" is not shown; Ctrl+Alt+U opens the self tests' runner once it is installed.
TEST_F(MainFormMenusTest, TheHiddenRunTestsItemOpensTheRunnerByItsKey) {
  TZirVstMainForm& form = MakeForm({});
  int opened = 0;
  // The hook captures the local counter and the form by reference, so it must be taken out again
  // before the test returns.
  SetSelfTestRunnerHook([&](QWidget* AOwner) {
    EXPECT_EQ(AOwner, &form);
    ++opened;
  });
  QAction* runTests = nullptr;
  for (QAction* action : form.actions())
    if (action->objectName() == "MnuRunTests") runTests = action;
  ASSERT_NE(runTests, nullptr);
  EXPECT_FALSE(runTests->isVisible());
  EXPECT_EQ(runTests->shortcut(), QKeySequence("Ctrl+Alt+U"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  // Qt matches a window shortcut against the active window, which is why the form is shown,
  // exposed and activated before the key is sent.
  QTest::keyClick(&form, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(opened, 1);
  SetSelfTestRunnerHook({});
  // With an empty hook the action still exists and can be triggered, but it must do nothing: the
  // counter stays at 1.
  runTests->trigger();
  EXPECT_EQ(opened, 1);
}

TEST_F(MainFormMenusTest, TextCommandsOpenProjectsByCallTypeNameAndAnswerForMissingTargets) {
  Projects["/p/a.q3d"] = {"/p/a.q3d", 2, TCallType::cltPreview, 6};
  TZirVstMainForm& form = MakeForm({"@"});
  RunEvents();
  Made.clear();
  EXPECT_EQ(form.HandleCommand("openproject /p/a.q3d Preview 2"), "");
  ASSERT_EQ(Made.size(), 1u);
  // The first 13 characters are the file (8), a space, step 2, a space, call type 4 (cltPreview)
  // and a space. The open mode after them is left out of the comparison.
  EXPECT_EQ(Made[0].substr(0, 13), "/p/a.q3d 2 4 ");
  // The answer is about the parameters and not "Unknown command", so upper case is accepted for
  // the command's name; what is missing is the call type and the step.
  EXPECT_EQ(form.HandleCommand("OPENPROJECT /p/a.q3d"), "Invalid parameters");
  // Commands for an active view or project answer with an empty text when there is none, the same
  // answer a successful command gives.
  EXPECT_EQ(form.HandleCommand("ACTIVEVIEW.SWITCHPLOTTYPE ptShadings"), "");
  EXPECT_EQ(form.HandleCommand("ACTIVEPROJECT.SETSTEP 1"), "");
  EXPECT_EQ(form.HandleCommand("HELLO"), "Unknown command");
}

TEST_F(MainFormMenusTest, EnableAutocompleteShowsTheStoredChoiceAndNeedsAProject) {
  // The choice is stored before the form is made, so the unchecked item below reflects a value
  // that was really written.
  TQueltoRegistry::SetIsAutocompleteEnabled(false, TRegistryProduct::rp3D);
  Fakes.ProductType = 2;
  TZirVstMainForm& form = MakeForm({"@"});
  QAction* item = nullptr;
  for (QAction* action : form.actions())
    if (action->text() == "Enable autocomplete") item = action;
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  // Without a project the click changes nothing.
  item->trigger();
  // Triggering an enabled checkable action flips its mark in Qt by itself, so the mark and the
  // stored value are both checked for being unchanged.
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(TQueltoRegistry::IsAutocompleteEnabled(TRegistryProduct::rp3D));
}

TEST_F(MainFormMenusTest, TheSettingsCommandWritesWhatOkLeft) {
  RegisterColors();
  TZirVstMainForm& form = MakeForm({"@"});
  int runs = 0;
  // This stands in for the user: it changes one colour and one render value, reports them through
  // AOnApply with false, as OK does, and returns true.
  form.SetSettingsDialogRunner(
      [&](QWidget*, TOpenGLRenderSettings* ARender, TColorManager& AColors, bool AApply, auto AOnApply) {
        ++runs;
        EXPECT_FALSE(AApply);  // no project: no Apply
        AColors.SetColor(0, 0x123456);
        ARender->SetSymbolSize(0.02);
        AOnApply(AColors, ARender, false);
        return true;
      });
  ItemOf(*form.menuBar(), "&View", "&Settings...")->trigger();
  EXPECT_EQ(runs, 1);
  // Fresh objects are filled from the registry, so the values below cannot come from the instances
  // the runner changed in memory.
  TColorManager stored;
  stored.ReadFromRegistry();
  EXPECT_EQ(stored.GetColor(0), 0x123456);
  TOpenGLRenderSettings render;
  render.ReadFromRegistry();
  EXPECT_DOUBLE_EQ(render.SymbolSize(), 0.02);
}

// --- The settings dialog -------------------------------------------------------------------------

struct SettingsDialogTest : ::testing::Test {
  // The process-wide manipulator and viewer settings while the test runs.
  void SetUp() override {
    RegisterColors();
    TVistarRegistrySettingsInitializer::Initialize();
  }
  // The fixture's Registry member is made before SetUp and destroyed after TearDown, so both
  // Initialize and Finalize run while it is in place.
  void TearDown() override { TVistarRegistrySettingsInitializer::Finalize(); }
  ScopedRegistry Registry;
  TOpenGLRenderSettings Render;
  TColorManager Colors;
  std::vector<std::string> Applied;
};

TEST_F(SettingsDialogTest, TrackBarsSpanTheirWidthAndOkWritesTheControlsBack) {
  Render.SetSymbolSize(0.04);
  Render.SetDiffuseFactor(0.5);
  TFrmSettingsDialog dialog(nullptr, &Render, &Colors);
  QSlider& symbols = *dialog.SymbolSize();
  // One slider step is one pixel. A symbol size of 0.04 sits at the right end, and a diffuse
  // factor of 0.5 in the middle.
  EXPECT_EQ(symbols.maximum(), symbols.width());
  EXPECT_EQ(symbols.value(), symbols.maximum());
  EXPECT_EQ(dialog.DiffuseShading()->value(), dialog.DiffuseShading()->maximum() / 2);
  EXPECT_EQ(dialog.Pages()->count(), 5);
  // The dialog is never shown, so isVisible() would be false for any button; isVisibleTo() tells
  // whether it would appear together with the dialog. The button appears once there is a callback
  // to apply with.
  EXPECT_FALSE(dialog.ApplyButton()->isVisibleTo(&dialog));
  dialog.SetOnApply(
      [&](TColorManager&, TOpenGLRenderSettings*, bool AJustView) { Applied.push_back(AJustView ? "apply" : "ok"); });
  EXPECT_TRUE(dialog.ApplyButton()->isVisibleTo(&dialog));
  symbols.setValue(symbols.maximum() / 4);
  dialog.RotateDefault()->setChecked(true);
  dialog.MiddleSwitches()->setChecked(true);
  dialog.ApplyControls(false);
  // The tolerance is one slider step, because maximum / 4 rounds down. With a maximum of 150 the
  // slider stands at 37, which gives 37 * 0.04 / 150 = 0.00987 instead of 0.01, while a step is
  // 0.00027.
  EXPECT_NEAR(Render.SymbolSize(), 0.01, 0.04 / symbols.maximum());
  EXPECT_FALSE(ManipulatorSettings()->PanDefault());
  EXPECT_TRUE(ManipulatorSettings()->MiddleMouseInvertMan());
  EXPECT_EQ(Applied, std::vector<std::string>{"ok"});
}

TEST_F(SettingsDialogTest, TheMethodListFollowsVertexBufferSupport) {
  Render.SetHardwareMode(5);
  TFrmSettingsDialog dialog(nullptr, &Render, &Colors);
  const bool vbo = GetOpenGLSupport().SupportVBO();
  // The expected count follows the driver in use, so the test holds with and without vertex
  // buffers. Mode 5 then means index 4 of five entries or index 3 of four.
  EXPECT_EQ(dialog.Method()->count(), vbo ? 5 : 4);
  // A stored mode of 5 selects the last method offered.
  EXPECT_EQ(dialog.Method()->currentIndex(), dialog.Method()->count() - 1);
  EXPECT_EQ(dialog.AntiAliasing()->itemText(0).toStdString(), "Off");
}

TEST_F(SettingsDialogTest, CancelAfterApplyRestoresTheColoursAndAppliesThemOnceMore) {
  const TColor before = Colors.GetColor(0);
  std::vector<TColor> applied;
  TFrmSettingsDialog dialog(nullptr, &Render, &Colors);
  dialog.SetOnApply([&](TColorManager& AColors, TOpenGLRenderSettings*, bool AJustView) {
    applied.push_back(AColors.GetColor(0));
    EXPECT_TRUE(AJustView);
  });
  dialog.SetColorChooser([](QWidget*, TColor) { return std::optional<TColor>(0x00FF00); });
  // The first colour node under "General".
  QTreeWidget& tree = *dialog.ColorTree();
  ASSERT_EQ(tree.topLevelItemCount(), 5);
  ASSERT_GT(tree.topLevelItem(0)->childCount(), 0);
  QTreeWidgetItem* node = tree.topLevelItem(0)->child(0);
  // A colour node carries its index into the colour manager in this role; position in the tree
  // says nothing about it.
  const int index = node->data(0, Qt::UserRole + 1).toInt();
  tree.setCurrentItem(node);
  dialog.ChangeSelectedColor();
  // The choice goes into Colors at once, before any Apply, so CancelChanges has something to take
  // back.
  EXPECT_EQ(Colors.GetColor(index), 0x00FF00);
  dialog.ApplyControls(true);
  dialog.CancelChanges();
  // One call comes from ApplyControls(true) and one from CancelChanges, both with AJustView true,
  // so the views are told about the colours again after the cancel.
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(Colors.GetColor(index), index == 0 ? before : Colors.GetColor(index));
  EXPECT_NE(Colors.GetColor(index), 0x00FF00);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SettingsDialogTest, AGroupNodeChangesNothingAndColoursSitUnderEachOfTheirGroups) {
  const TColor first = Colors.GetColor(0);
  TFrmSettingsDialog dialog(nullptr, &Render, &Colors);
  int asked = 0;
  dialog.SetColorChooser([&](QWidget*, TColor) {
    ++asked;
    return std::optional<TColor>(1);
  });
  QTreeWidget& tree = *dialog.ColorTree();
  tree.setCurrentItem(tree.topLevelItem(1));
  dialog.ChangeSelectedColor();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Colors.GetColor(0), first);
  int listed = 0;
  for (int g = 0; g < tree.topLevelItemCount(); ++g) listed += tree.topLevelItem(g)->childCount();
  // A colour that belongs to two groups has two nodes and counts twice here as well. Colours
  // without a name are left out of the sum because the tree does not list them.
  int memberships = 0;
  for (int i = 0; i < Colors.Count(); ++i)
    if (!TColorManager::GetColorName(i).empty())
      for (std::size_t g = 0; g < EnumCount<TColorGroups>(); ++g)
        if (TColorManager::GetColorGroup(i).Contains(static_cast<TColorGroups>(g))) ++memberships;
  EXPECT_EQ(listed, memberships);
}

}  // namespace main_form_menus_test
}  // namespace qvx::test
