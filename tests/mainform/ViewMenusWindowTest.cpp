#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/manager/SelectionManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/Manipulators.h"

namespace qvx {
namespace view_menus_window_test {

std::vector<std::string> MenuBarCaptions(QMenuBar& ABar) {
  std::vector<std::string> captions;
  for (QAction* action : ABar.actions())
    if (action->isVisible()) captions.push_back(action->text().toStdString());
  return captions;
}

// The main window on the box's results; on an X server only (ctest's MainForm.PictureUnderX).
class ViewMenusWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_F(ViewMenusWindowTest, TheActiveViewsMenusStandInTheMenuBarFittedToA3DProject) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.RunEvents();
  const std::vector<std::string> bar = MenuBarCaptions(*f.Form().menuBar());
  ASSERT_GE(bar.size(), 4u);
  EXPECT_EQ(bar.front(), "&File");
  EXPECT_EQ(bar[1], "&View");
  EXPECT_EQ(bar.back(), "&Help");
  // 3D results: no rulers, saved views offered, the plot types of the result shown and the current one checked.
  TFrmVisualizationModel& view = f.View();
  EXPECT_FALSE(view.MenuAction("R&ulers")->isVisible());
  EXPECT_FALSE(view.MenuAction("Save view")->isVisible());
  EXPECT_TRUE(view.MenuAction("Show saved views...")->isVisible());
  EXPECT_FALSE(view.MenuAction("&Remove annotations")->isVisible());
  EXPECT_FALSE(view.GeometryFlagAction(75)->isEnabled());  // "Selection labels"
  EXPECT_TRUE(view.MenuAction("Explode")->isVisible());
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  const TPlotType current = view.DisplayManager()->PlotType();
  EXPECT_TRUE(view.PlotTypeAction(current)->isVisible());
  EXPECT_TRUE(view.PlotTypeAction(current)->isChecked());
  EXPECT_FALSE(view.PlotTypeAction(TPlotType::ptUnused1)->isVisible());
  EXPECT_NE(f.FindAction({"&View", "&Reset view"}), nullptr);
  // Seen: the window with its View menu open.
  QMenu* viewMenu = f.FindAction({"&View"})->menu();
  viewMenu->popup(f.Form().mapToGlobal(QPoint(40, 30)));
  f.RunEvents();
  f.Grab().save("/tmp/qvx_view_menus_window.png");
  viewMenu->grab().save("/tmp/qvx_view_menu.png");
  viewMenu->hide();
  // A view that goes takes its menus with it.
  f.Form().MdiArea()->closeAllSubWindows();
  f.RunEvents();
  // With no window left the form's own View menu is back and the Window menu is gone.
  EXPECT_EQ(MenuBarCaptions(*f.Form().menuBar()), (std::vector<std::string>{"&File", "&View", "&Help"}));
}

TEST_F(ViewMenusWindowTest, CommandsSwitchThePlotTypeAndTheFlags) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TDisplayManager& display = *view.DisplayManager();
  // The deformed mesh has one plot type; total displacements have more.
  const std::int32_t deformedMesh = display.DisplayType().FID;
  EXPECT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  ASSERT_NE(display.DisplayType().FID, deformedMesh);
  EXPECT_NE(view.windowTitle().toStdString().find("displacement"), std::string::npos)
      << view.windowTitle().toStdString();
  TPlotType other = display.PlotType();
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i)
    if (const auto type = static_cast<TPlotType>(i); display.PlotTypeSet().Contains(type) && type != display.PlotType())
      other = type;
  ASSERT_NE(other, display.PlotType()) << "the result offers one plot type only";
  const std::string identifier(EnumName(other));
  std::string lower = "switchplottype " + identifier;
  EXPECT_EQ(view.HandleCommand(lower), "");
  EXPECT_EQ(display.PlotType(), other);
  EXPECT_TRUE(view.PlotTypeAction(other)->isChecked());
  // A caption is no identifier: ptNone is not offered, so nothing changes.
  EXPECT_EQ(view.HandleCommand("SWITCHPLOTTYPE \"" + PlotTypeDisplayName(other) + "\""), "");
  EXPECT_EQ(display.PlotType(), other);
  EXPECT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctUtot 1 2"), "Unknown Command");

  display.FlagManager().RemoveGeometryFlag(3);
  EXPECT_EQ(view.HandleCommand("SETGEOMETRYFLAG Materials"), "");
  EXPECT_TRUE(view.GeometryFlagAction(3)->isChecked());
  EXPECT_EQ(view.HandleCommand("CLEARVIEWFLAG vfLegend"), "");
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_FALSE(view.LegendPanel()->isVisible());
}

TEST_F(ViewMenusWindowTest, NumbersAreExclusiveAndHidingAllPanelsComesBackToTheSamePanels) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  TFlagManager& flags = view.DisplayManager()->FlagManager();
  flags.AddGeometryFlag(3);
  view.UpdateFlagMenuItems();
  ASSERT_TRUE(view.GeometryFlagAction(20)->isEnabled());
  view.GeometryFlagAction(20)->trigger();
  EXPECT_TRUE(view.GeometryFlagAction(20)->isChecked());
  view.GeometryFlagAction(23)->trigger();
  EXPECT_FALSE(view.GeometryFlagAction(20)->isChecked());
  EXPECT_TRUE(view.GeometryFlagAction(23)->isChecked());
  EXPECT_FALSE(flags.IsGeometryFlagSet(20));
  // Without materials the numbers are not offered.
  view.GeometryFlagAction(3)->trigger();
  EXPECT_FALSE(view.GeometryFlagAction(26)->isEnabled());

  flags.AddViewFlag(TViewFlag::vfLegend);
  flags.RemoveViewFlag(TViewFlag::vfRulers);
  view.HandleFlagsChanged();
  const TViewFlagSet before = flags.ViewFlags();
  QAction* hideAll = view.HideAllPanelsAction();
  ASSERT_NE(hideAll, nullptr);
  EXPECT_EQ(hideAll->text().toStdString(), "Hide panels");
  hideAll->trigger();
  EXPECT_EQ(hideAll->text().toStdString(), "Show panels");
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isEnabled());
  EXPECT_FALSE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_FALSE(view.LegendPanel()->isVisible());
  hideAll->trigger();
  EXPECT_EQ(flags.ViewFlags(), before);
  EXPECT_TRUE(view.ViewFlagAction(TViewFlag::vfLegend)->isChecked());
  EXPECT_TRUE(view.ViewFlagAction(TViewFlag::vfLegend)->isEnabled());
}

TEST_F(ViewMenusWindowTest, SelectionItemsFollowTheSelectionAndAClosedViewHearsNoMore) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TSelectionManager& selection = *f.Project()->SelectionManager();
  QAction* deselect = f.View().MenuAction("&Deselect all");
  deselect->setEnabled(true);
  // The box has no structures: an emptied selection leaves nothing to deselect.
  selection.RemoveAllElements();
  EXPECT_FALSE(deselect->isEnabled());
  EXPECT_FALSE(f.View().PopupAction("Select all")->isEnabled());
  // A closed view is no longer told (a second view goes; the first keeps the project open).
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  auto& list = *dynamic_cast<TVistarViewList*>(f.Project()->ViewList());
  ASSERT_EQ(list.Count(), 2);
  auto* second = dynamic_cast<TFrmMDIViewBase*>(list.GetViews(1));
  ASSERT_NE(second, nullptr);
  second->SubWindow()->close();
  f.RunEvents();
  ASSERT_EQ(list.Count(), 1);
  selection.RemoveAllElements();
  EXPECT_FALSE(deselect->isEnabled());
}

TEST_F(ViewMenusWindowTest, KeysOfTheView) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  // Escape brings the default tool back.
  TManipulatorList& tools = view.ManipulatorList();
  tools.SetActiveManipulator(tools.GetManipulator(1));
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(tools.ActiveManipulator(), tools.GetManipulator(0));
  // Five colour schemes round.
  const std::int32_t scheme = view.DisplayManager()->ColorScheme();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_NE(view.DisplayManager()->ColorScheme(), scheme);
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(view.DisplayManager()->ColorScheme(), scheme);
  // Shift+Alt+C is none of them.
  QTest::keyClick(&view, Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(view.DisplayManager()->ColorScheme(), scheme);
  // Ctrl+Page Down and Up move the program's step.
  std::vector<bool> steps;
  auto previous = MDIViewServices().GoToStep;
  MDIViewServices().GoToStep = [&](bool ANext) { steps.push_back(ANext); };
  QTest::keyClick(&view, Qt::Key_PageDown, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_PageUp, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_PageDown);
  MDIViewServices().GoToStep = previous;
  EXPECT_EQ(steps, (std::vector<bool>{true, false}));
}

}  // namespace view_menus_window_test
}  // namespace qvx
