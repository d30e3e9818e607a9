#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QAction>

#include <functional>

#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/DrawingManipulators.h"
#include "visualization/core/Manipulators.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx {
namespace main_form_tabs_window_test {

TEST(MainFormTabsWindowTest, TheFirstActiveViewGivesTheStripItsTabsOnce) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  auto* strip = dynamic_cast<test::FakeTabStrip*>(f.Form().CustomTabs());
  ASSERT_NE(strip, nullptr);
  // The input program's request ("@" on the command line) opened the project in automation mode.
  ASSERT_EQ(f.Project()->OpenMode(), TOpenMode::smAutomation);
  f.View().FormActivate();
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"Vistar", "|", "Close"}));
  EXPECT_TRUE(strip->Visible);
  EXPECT_EQ(strip->Active, 0);
  // A later activation keeps the tabs; results are no points chosen before the calculation, so a selection
  // change leaves the captions.
  strip->Visible = false;
  f.View().FormActivate();
  ASSERT_NE(f.Project()->SelectionManager(), nullptr);
  f.Project()->SelectionManager()->OnSelectionChanged().Notify();
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"Vistar", "|", "Close"}));
  EXPECT_FALSE(strip->Visible);
}

}  // namespace main_form_tabs_window_test
}  // namespace qvx

namespace qvx {
namespace main_form_tabs_window_test {

// The popup's scan line and settings: offered where their tool or command is there.
TEST(ViewPopupToolsTest, TheScanLineNeedsItsToolAndSettingsAreTheMainFormsCommand) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture box;
  ASSERT_NE(box.ViewOrNull(), nullptr) << box.Said();
  TFrmVisualizationModel& view = box.View();
  int settingsShown = 0;
  box.Form().SetSettingsDialogRunner([&](QWidget*, TOpenGLRenderSettings*, TColorManager&, bool,
                                         std::function<void(TColorManager&, TOpenGLRenderSettings*, bool)>) {
    ++settingsShown;
    return false;
  });
  view.OnPopupMenuPopup();
  // A 3D model view has no scan-line tool.
  EXPECT_FALSE(view.ManipulatorList().HasManipulatorType<TManipulatorScanline>());
  EXPECT_FALSE(view.PopupAction("Scan line")->isVisible());
  ASSERT_TRUE(view.PopupAction("Settings...")->isVisible());
  EXPECT_TRUE(view.PopupAction("Settings...")->isEnabled());
  view.PopupAction("Settings...")->trigger();
  EXPECT_EQ(settingsShown, 1);
  view.MenuAction("&Settings...")->trigger();
  EXPECT_EQ(settingsShown, 2);
  EXPECT_FALSE(view.PopupAction("Cross section structures")->isVisible());

  // The strip's 2D results view has one: the popup's item follows the main menu's and activates the tool.
  test::MainWindowFixture strip(test::TSampleKind::skStrip);
  ASSERT_NE(strip.ViewOrNull(), nullptr) << strip.Said();
  TFrmVisualizationModel& flat = strip.View();
  ASSERT_TRUE(flat.ManipulatorList().HasManipulatorType<TManipulatorScanline>());
  ASSERT_EQ(flat.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  flat.AdjustMenus();
  flat.OnPopupMenuPopup();
  const QAction* main = flat.MenuAction("Scan li&ne");
  EXPECT_EQ(flat.PopupAction("Scan line")->isVisible(), main->isVisible());
  EXPECT_EQ(flat.PopupAction("Scan line")->isEnabled(), main->isVisible() && main->isEnabled());
  flat.OnScanLineClick();
  EXPECT_NE(dynamic_cast<TManipulatorScanline*>(flat.ManipulatorList().ActiveManipulator()), nullptr);
}

}  // namespace main_form_tabs_window_test
}  // namespace qvx
