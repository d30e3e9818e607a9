// The viewpoint, legend and scale-factor dialogs opened from the view
// window's menu and driven while they run. On an X server each is grabbed
// (QVX_PICTURE_DIR keeps the pictures).
#include "ui/views/qt/ViewDialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "tests/support/ScopedRegistry.h"
#include "tests/support/ViewWindowFixture.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {
namespace view_dialogs_test {

// Does nothing unless the directory variable is set, so ordinary runs write no files.
void KeepPicture(QWidget& AWidget, const char* AName) {
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    AWidget.grab().save(QDir(QString::fromUtf8(dir)).filePath(QString::fromUtf8(AName)));
}

// Runs ADo on the visible dialog of class T once the modal loop runs.
template <class T>
void WhenShown(std::function<void(T&)> ADo) {
  // Call this before triggering the command: a modal dialog blocks trigger(), and the timer fires
  // inside the dialog's own loop. ADo is copied because this function has returned by then. ADo
  // itself must close the dialog, or trigger() does not come back.
  QTimer::singleShot(0, [ADo] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<T*>(top); dialog && dialog->isVisible()) {
        ADo(*dialog);
        return;
      }
    // Reached when no visible top-level widget has the type T; it marks the test as failed but
    // does not stop it.
    ADD_FAILURE() << "no dialog shown";
  });
}

TEST(ViewDialogsTest, UnderX_TheViewpointDialogShowsWholeDegreesWrapsAndApplies) {
  test::ScopedRegistry registry;
  test::ViewWindowFixture f;
  TPlotWorld& world = *f.View().PlotWorld();
  // 3.6 degrees in radians, chosen between whole degrees: the dialog must round it to 4.
  world.SetViewPoint(3.6 * 3.14159265358979 / 180, 0);
  QAction* command = f.Window().MenuAction("&Viewpoint...");
  ASSERT_NE(command, nullptr);
  // Returns while the dialog stays open, so the test drives it directly and needs no WhenShown().
  command->trigger();
  auto* dialog = FindOwnChild<TFrmViewpointDialog>(f.Window());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_EQ(dialog->Alpha1()->value(), 4);
  EXPECT_EQ(dialog->Alpha2()->value(), 0);
  KeepPicture(*dialog, "viewpoint_dialog.png");
  dialog->Alpha1()->setValue(190);
  // setValue() does not emit editingFinished, and the wrap happens on that signal: 190 - 360 =
  // -170.
  Q_EMIT dialog->Alpha1()->editingFinished();  // the user leaves the edit
  EXPECT_EQ(dialog->Alpha1()->value(), -170);
  dialog->StandardButton("Top view")->click();
  EXPECT_TRUE(dialog->ViewpointChanged());
  std::int32_t a1 = 0, a2 = 0;
  // Reads the angles back from the plot world, which shows that the button reached the view and
  // not just the edits.
  ViewpointAnglesOf(world, a1, a2);
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, -90);
  dialog->CloseButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  // The closed dialog is hidden, not replaced: triggering again must leave one such child on the
  // window.
  command->trigger();
  int dialogs = 0;
  for (QObject* child : f.Window().children()) dialogs += dynamic_cast<TFrmViewpointDialog*>(child) ? 1 : 0;
  EXPECT_EQ(dialogs, 1) << "one dialog per view";
}

TEST(ViewDialogsTest, UnderX_TheLegendDialogStoresManualValuesOnOK) {
  test::ScopedRegistry registry;
  test::ViewWindowFixture f;
  TLegendData& legend = f.View().DisplayManager()->LegendData();
  // Starts from automatic scaling, so that the edits are disabled until the manual button is
  // clicked.
  legend.SetAutoScale(true);
  QAction* command = f.Window().MenuAction("Legend settings...");
  ASSERT_NE(command, nullptr);
  bool seen = false;
  WhenShown<TFrmLegendDialog>([&](TFrmLegendDialog& ADialog) {
    seen = true;
    EXPECT_FALSE(ADialog.Minimum()->isEnabled()) << "automatic scaling";
    ADialog.ManualButton()->click();
    EXPECT_TRUE(ADialog.Minimum()->isEnabled());
    KeepPicture(ADialog, "legend_dialog.png");
    // The maximum goes first because it is the limit for the minimum: 0.8 is above 0.5 and is
    // pulled down to it when editing finishes.
    ADialog.Maximum()->setValue(0.5);
    ADialog.Minimum()->setValue(0.8);
    Q_EMIT ADialog.Minimum()->editingFinished();  // the user leaves the edit
    EXPECT_DOUBLE_EQ(ADialog.Minimum()->value(), 0.5) << "a minimum above the maximum becomes the maximum";
    ADialog.Minimum()->setValue(0.1);
    ADialog.Intervals()->setValue(4);
    // Ends the modal loop; only then does trigger() below return and are the stored values
    // checked.
    ADialog.OKButton()->click();
  });
  command->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(legend.AutoScale());
  EXPECT_EQ(legend.NumberIntervals(), 4);
  EXPECT_NEAR(legend.GetMinValue(), 0.1, 1e-9);
  EXPECT_NEAR(legend.GetMaxValue(), 0.5, 1e-9);
}

TEST(ViewDialogsTest, UnderX_TheScaleDialogAppliesTheManualFactor) {
  test::ScopedRegistry registry;
  test::ViewWindowFixture f;
  TDisplayManager& display = *f.View().DisplayManager();
  TScaleFactorManager& scales = display.ScaleFactors();
  QAction* command = f.Window().MenuAction("S&cale...");
  ASSERT_NE(command, nullptr);
  // Filled in by the callback, since the group is known from the dialog's first frame but is
  // needed after the dialog has closed.
  TScaleGroup group = TScaleGroup::sgUndefined;
  bool seen = false;
  WhenShown<TScaleFactorDialogForm>([&](TScaleFactorDialogForm& ADialog) {
    seen = true;
    ASSERT_FALSE(ADialog.Frames().empty());
    TFrameScaleFactor& frame = *ADialog.Frames().front();
    group = frame.Model().Group();
    // A single frame needs no tabs, so the bar shows only from two frames on.
    EXPECT_EQ(ADialog.Pages()->tabBar()->isVisible(), ADialog.Frames().size() > 1);
    frame.Button(TScalingType::stManualScaling)->click();
    EXPECT_TRUE(frame.ScaleFactor()->isEnabled());
    frame.ScaleFactor()->setValue(0.3);
    frame.TimesButton(5)->click();
    // 0.3 times 5 is 1.5, unless the model's maximum is lower, in which case the value stops
    // there.
    EXPECT_NEAR(frame.ScaleFactor()->value(), std::min(1.5, frame.Model().MaxValue()), 1e-9);
    KeepPicture(ADialog, "scale_factor_dialog.png");
    ADialog.OKButton()->click();
  });
  command->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(scales.GetScalingType(group), TScalingType::stManualScaling);
}

}  // namespace view_dialogs_test
}  // namespace qvx

namespace qvx {
namespace view_dialogs_test {

TEST(ViewDialogsTest, UnderX_QuickSettingsMirrorTheFlagItemsVisibleWhenMade) {
  // The shown view window's OpenGL plot needs a real display.
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::ScopedRegistry registry;
  test::ViewWindowFixture f;
  QAction* phreatic = f.Window().GeometryFlagAction(4);
  QAction* legend = f.Window().ViewFlagAction(TViewFlag::vfLegend);
  ASSERT_NE(phreatic, nullptr);
  ASSERT_NE(legend, nullptr);
  f.Window().show();
  // Visibility has to be settled before the command runs, because the form decides which items get
  // a button when it is made.
  phreatic->setVisible(false);
  legend->setVisible(true);
  legend->setEnabled(true);
  QAction* command = f.Window().MenuAction("Quick settings");
  ASSERT_NE(command, nullptr);
  command->trigger();
  auto* form = FindOwnChild<TFormQuickSettings>(f.Window());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->ButtonOf(phreatic), nullptr) << "hidden when made: no button";
  QToolButton* button = form->ButtonOf(legend);
  ASSERT_NE(button, nullptr);
  // The item's text may hold a mnemonic ampersand, which the button must not show.
  EXPECT_FALSE(button->text().contains('&'));
  int triggered = 0;
  // Counts runs of the item itself, so a button that merely toggled its own look would fail.
  QObject::connect(legend, &QAction::triggered, [&] { ++triggered; });
  button->click();
  EXPECT_EQ(triggered, 1) << "the button runs its item";
  EXPECT_EQ(button->isChecked(), legend->isChecked());
  // Changed from the item's side this time: the check mark and the enabled state must both travel
  // from item to button.
  legend->setChecked(!legend->isChecked());
  EXPECT_EQ(button->isChecked(), legend->isChecked()) << "pressed mirrors the item's check mark";
  legend->setEnabled(false);
  EXPECT_FALSE(button->isEnabled()) << "the button follows its item";
  phreatic->setVisible(true);
  // The form already exists, so showing the item now adds no button for it.
  command->trigger();
  EXPECT_EQ(form->ButtonOf(phreatic), nullptr) << "built once";
  KeepPicture(*form, "quick_settings.png");
}

}  // namespace view_dialogs_test
}  // namespace qvx
