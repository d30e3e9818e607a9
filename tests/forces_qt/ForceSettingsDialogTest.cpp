// The "Forces" window: the model's marks shown, the user's clicks reaching
// the model with one change each, a stress choice excluding the others, what
// the step does not hold grey with its reason, and "&Close" hiding the window; under xvfb its picture goes to
// QVX_FORCE_SETTINGS_PICTURE when set.
#include "features/forces/qt/FrmForceSettingsDialogQt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace qvx {
namespace force_settings_dialog_test {

using D = TFrmForceSettingsDialog;

// A click on the button's indicator (a check box takes clicks on its indicator and text only).
void ClickIndicator(QAbstractButton* AButton) {
  QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(8, AButton->height() / 2));
}

TEST(ForceSettingsDialogEndToEnd, ShowsTheFlagsAndPassesClicksOn) {
  D model;
  model.SetGeometryFlags({52, 49, 46, 47, 48, 45, 54});
  int changes = 0;
  model.SetOnChange([&](D&) { ++changes; });
  TQtForceSettingsDialog dialog(model);
  model.Show();
  dialog.show();
  EXPECT_FALSE(dialog.isModal());
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(dialog.Control(D::fcStressWater)->isChecked());
  EXPECT_FALSE(dialog.Control(D::fcStressTotal)->isChecked());
  if (const char* picture = std::getenv("QVX_FORCE_SETTINGS_PICTURE")) dialog.grab().save(picture);
  ClickIndicator(dialog.Control(D::fcStressShear));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(model.Checked(D::fcStressShear));
  EXPECT_FALSE(model.Checked(D::fcStressWater));
  EXPECT_FALSE(dialog.Control(D::fcStressWater)->isChecked());
  ClickIndicator(dialog.Control(D::fcForceWater));
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(model.GeometryFlags().Contains(56));
  // Writing the flags and refreshing raises nothing.
  model.SetGeometryFlags({58});
  dialog.Refresh();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(dialog.Control(D::fcStressTotal)->isChecked());
  // What the step does not hold is grey with its reason as the tip, and a click on it changes nothing.
  model.SetUnavailable(D::fcStressTotal, "The step stores no water pressures");
  dialog.Refresh();
  EXPECT_FALSE(dialog.Control(D::fcStressTotal)->isEnabled());
  EXPECT_EQ(dialog.Control(D::fcStressTotal)->toolTip().toStdString(), "The step stores no water pressures");
  EXPECT_TRUE(dialog.Control(D::fcStressNormal)->isChecked());
  EXPECT_TRUE(dialog.Control(D::fcStressNormal)->isEnabled());
  EXPECT_TRUE(dialog.Control(D::fcStressNormal)->toolTip().isEmpty());
  ClickIndicator(dialog.Control(D::fcStressTotal));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(model.Checked(D::fcStressTotal));
  QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(model.Visible());
}

}  // namespace force_settings_dialog_test
}  // namespace qvx
