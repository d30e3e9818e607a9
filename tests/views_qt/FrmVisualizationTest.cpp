/*
 * Runs the visualization window against a test view and checks that its panels, legend lock,
 * status bar and stored settings follow the state behind them. Panel visibility comes from view
 * flags in the display manager's flag manager, and the tests call ArrangePanels after changing
 * flags before they look at the panels. Pointer and key events go in at the window or its plot
 * panel, and their effect is read back from the status texts or the view's plot world. The last
 * test needs a real screen and is skipped on the offscreen platform.
 */
#include "ui/views/qt/FrmVisualization.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/ViewWindowFixture.h"
#include "ui/views/qt/QvxSplitter.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationItemSample.h"

namespace qvx {
namespace frm_visualization_test {

TEST(FrmVisualizationTest, PanelsFollowTheViewFlags) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  flags.AddViewFlag(TViewFlag::vfRulers);
  flags.AddViewFlag(TViewFlag::vfLegend);
  flags.AddViewFlag(TViewFlag::vfTitle);
  w.ArrangePanels();
  const TViewPanelSizes sizes = w.CalculatePanelSizes();
  EXPECT_GT(sizes.VerticalRulerWidth, 0);
  EXPECT_GT(sizes.LegendWidth, 0);
  EXPECT_GT(sizes.TitleHeight, 0);
  // isVisibleTo asks whether the panel would show if the window did, so these checks hold even
  // when the window is not on the screen.
  EXPECT_TRUE(w.VerticalRuler()->isVisibleTo(&w));
  EXPECT_TRUE(w.FillTopLeft()->isVisibleTo(&w));
  EXPECT_TRUE(w.FillTopRight()->isVisibleTo(&w));
  EXPECT_TRUE(w.FillBottomLeft()->isVisibleTo(&w));
  EXPECT_EQ(w.VerticalRuler()->width(), sizes.VerticalRulerWidth);
  EXPECT_TRUE(w.LegendSettingsEnabled());

  // Rulers off: the rulers and the corner fillers beside them go.
  flags.RemoveViewFlag(TViewFlag::vfRulers);
  w.ArrangePanels();
  EXPECT_FALSE(w.VerticalRuler()->isVisibleTo(&w));
  EXPECT_FALSE(w.HorizontalRuler()->isVisibleTo(&w));
  EXPECT_FALSE(w.FillTopLeft()->isVisibleTo(&w));
  EXPECT_FALSE(w.FillTopRight()->isVisibleTo(&w));
  EXPECT_FALSE(w.FillBottomLeft()->isVisibleTo(&w));
  EXPECT_TRUE(w.LegendPanel()->isVisibleTo(&w));

  // The model explorer's panel follows its flag once it holds an explorer.
  flags.AddViewFlag(TViewFlag::vfModelExplorer);
  w.ArrangePanels();
  // The flag alone is not enough: an empty explorer panel stays hidden.
  EXPECT_FALSE(w.ModelExplorerPanel()->isVisibleTo(&w));
  // Any child widget counts as the panel's content. The panel owns it as its parent and deletes
  // it.
  new QWidget(w.ModelExplorerPanel());
  w.ArrangePanels();
  EXPECT_TRUE(w.ModelExplorerPanel()->isVisibleTo(&w));
  flags.RemoveViewFlag(TViewFlag::vfModelExplorer);
  w.ArrangePanels();
  EXPECT_FALSE(w.ModelExplorerPanel()->isVisibleTo(&w));
}

TEST(FrmVisualizationTest, TheDebuggingHelpersSamplePointJoinsTheVisualization) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  ASSERT_NE(w.GetVisualizationData(), nullptr);
  TVisualizationBase* scene = w.GetVisualizationData()->Visualization();
  ASSERT_NE(scene, nullptr);
  const int before = scene->VisualizationItems().Count();
  // Called through the base class, the interface under which the debugging helper reaches any view
  // window. The point must come out as the last item of the scene.
  static_cast<TFrmMDIViewBase_Virtual&>(w).AddSamplePoint({1, 2, 3});
  ASSERT_EQ(scene->VisualizationItems().Count(), before + 1);
  auto* sample = dynamic_cast<TVisualizationItemSample*>(scene->VisualizationItems().Last());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->Sample().Y, 2);
}

TEST(FrmVisualizationTest, ANodeAndStressPointSelectionViewShowsNoLegend) {
  test::ViewWindowFixture f;
  f.Setting().Model().SetCallType(TCallType::cltMeshPointSelection);
  TFrmVisualization& w = f.Window();
  // The legend flag is set on purpose, to show that the call type overrules it: the legend gets no
  // width, no panel and no settings.
  w.DisplayManager()->FlagManager().AddViewFlag(TViewFlag::vfLegend);
  w.ArrangePanels();
  EXPECT_EQ(w.CalculatePanelSizes().LegendWidth, 0);
  EXPECT_FALSE(w.LegendPanel()->isVisibleTo(&w));
  EXPECT_FALSE(w.LegendSettingsEnabled());
}

TEST(FrmVisualizationTest, TheLockIndicatorUnlocksAndRecomputesTheRange) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  // Each button shows the present state and its click leaves that state. Clicking the one shown
  // while unlocked therefore locks the legend and swaps the two buttons, and the other click
  // reverses it.
  w.UnLockLegendClicked();
  EXPECT_TRUE(w.DisplayManager()->LegendLocked());
  EXPECT_TRUE(w.LockLegendButton()->isVisibleTo(&w));
  EXPECT_FALSE(w.UnLockLegendButton()->isVisibleTo(&w));
  w.LockLegendClicked();
  EXPECT_FALSE(w.DisplayManager()->LegendLocked());
  EXPECT_FALSE(w.LockLegendButton()->isVisibleTo(&w));
  EXPECT_TRUE(w.UnLockLegendButton()->isVisibleTo(&w));
  // Unlocking lets the range follow the values again, so the scene has to be drawn anew.
  EXPECT_TRUE(f.View().Scene().Invalidated());
  EXPECT_EQ(w.LockLegendButton()->toolTip().toStdString(), "Lock the legend");
  // A screen reader tells the two apart by what they do.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w.LockLegendButton())->text(QAccessible::Name), "Unlock the legend");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(w.UnLockLegendButton())->text(QAccessible::Name), "Lock the legend");
}

TEST(FrmVisualizationTest, ClosingOrLeavingWritesTheDisplaySettings) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  const std::string key = TGlobalGUIDefinitionsRegistry::GetViewSettingsKey();
  // The key must be absent at the start, or the check after FormDeactivate would prove nothing.
  EXPECT_FALSE(TRegistry(true).KeyExists(key));
  w.FormDeactivate();
  EXPECT_TRUE(TRegistry(true).KeyExists(key));
  // Deleted again so that FormClose has to write the key itself.
  TRegistry(false).DeleteKey(key);
  bool allowClose = true;
  // The argument carries the answer back: true goes in and false comes out, and the settings are
  // written all the same.
  w.FormClose(allowClose);
  EXPECT_FALSE(allowClose);
  EXPECT_TRUE(TRegistry(true).KeyExists(key));
}

TEST(FrmVisualizationTest, ThePointerAndKeysWriteTheStatusBar) {
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  ASSERT_TRUE(w.Is3DProject());
  EXPECT_EQ(w.StatusBar()->findChildren<QProgressBar*>().size(), 1);
  EXPECT_FALSE(w.ProgressBar()->isVisibleTo(&w));
  f.MovePointer({20, 30});
  // 3D: x y z without parentheses.
  const std::string position = w.StatusText(1);
  // Three numbers parted by single spaces contain exactly two spaces.
  EXPECT_EQ(std::count(position.begin(), position.end(), ' '), 2) << position;
  EXPECT_EQ(position.find('('), std::string::npos);
  EXPECT_NE(w.StatusText(3).find("Viewpoint ("), std::string::npos);
  // Emptied first, so the viewpoint found afterwards must have been written by the key press and
  // not left over from the pointer move.
  w.SetStatusText(3, "");
  QTest::keyClick(&w, Qt::Key_Left);
  EXPECT_NE(w.StatusText(3).find("Viewpoint ("), std::string::npos);
}

TEST(FrmVisualizationTest, A2DViewShowsItsPointInParenthesesAndNoViewpoint) {
  test::ViewSetting setting;
  // The project type is set before the window is constructed, which is why this test builds its
  // window by hand instead of using the fixture.
  setting.Project().SetProjectType(ptQuelto2DX);
  test::TTestFrmVisualization window(setting.MakeShadedView(), nullptr);
  window.resize(900, 600);
  EXPECT_FALSE(window.Is3DProject());
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the status text can be read on the next line without running
  // the event loop.
  QApplication::sendEvent(window.PlotPanel(), &move);
  const std::string position = window.StatusText(1);
  // Stops here on an empty text, because front() and back() are undefined for an empty string.
  ASSERT_FALSE(position.empty());
  EXPECT_EQ(position.front(), '(');
  EXPECT_EQ(position.back(), ')');
  QTest::keyClick(&window, Qt::Key_Left);
  EXPECT_EQ(window.StatusText(3), "");

  // A project type without a view layout is refused by name.
  test::ViewSetting flow;
  flow.Project().SetProjectType(ptQuelto2DFlow);
  EXPECT_THROW(test::TTestFrmVisualization(flow.MakeView(), nullptr), Exception);
}

TEST(FrmVisualizationTest, APlainDragRotatesThroughTheWindowsManipulators) {
  test::ViewWindowFixture f;
  const double before = f.View().PlotWorld()->ZAngle();
  // The drag is purely horizontal, 60 pixels to the right, and must turn the view about the z
  // axis.
  f.DragPlot(Qt::LeftButton, {100, 100}, {160, 100});
  EXPECT_NE(f.View().PlotWorld()->ZAngle(), before);
  // The window passes on the view's own description, which must still match after the rotation.
  EXPECT_EQ(f.Window().GetViewDescription(), f.View().GetDescription());
}

}  // namespace frm_visualization_test
}  // namespace qvx

namespace qvx {
namespace frm_visualization_test {

// The window as the user sees it, on an X server: rulers, legend, title and status bar around the plot.
TEST(FrmVisualizationTest, UnderX_TheWindowShowsItsPanelsAroundThePlot) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::ViewWindowFixture f;
  TFrmVisualization& w = f.Window();
  TFlagManager& flags = w.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfRulers, TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.UpdatePanelLayout();
  // Lets pending layout and paint events finish, so that the grabbed picture shows the final
  // arrangement.
  QCoreApplication::processEvents();
  const QImage picture = w.grab().toImage();
  if (const QByteArray file = qgetenv("QVX_VIEW_WINDOW_PNG"); !file.isEmpty()) picture.save(QString::fromUtf8(file));
  // The legend's bar holds colours other than the panel's grey; the plot fills the middle.
  const QRect legend(w.LegendPanel()->mapTo(&w, QPoint(0, 0)), w.LegendPanel()->size());
  int coloured = 0;
  // Every second pixel in both directions is enough to find the colour bar and keeps the loop
  // short.
  for (int y = legend.top(); y < legend.bottom(); y += 2)
    for (int x = legend.left(); x < legend.right(); x += 2) {
      const QColor c = picture.pixelColor(x, y);
      // Grey has equal red, green and blue, so (240, 240, 240) adds 0 while (255, 0, 0) adds 1.
      coloured += c.red() != c.green() || c.green() != c.blue();
    }
  EXPECT_GT(coloured, 50);
  // Of the 1000 pixels set above, the rulers and legend may take less than 400.
  EXPECT_GT(w.PlotPanel()->width(), 600);
  EXPECT_EQ(w.VerticalRuler()->width(), w.CalculatePanelSizes().VerticalRulerWidth);
}

}  // namespace frm_visualization_test
}  // namespace qvx
