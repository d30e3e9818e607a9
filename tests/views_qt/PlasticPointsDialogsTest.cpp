// The plastic-points dialogs of soil and plate views and the spring-force
// dialog, driven through their boxes and buttons. On an X server each is
// grabbed (QVX_PICTURE_DIR keeps the pictures).
#include "ui/views/qt/PlasticPointsDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace plastic_points_dialogs_test {

using namespace plastic_point_flags;

// Nothing is grabbed unless the variable is set. QPixmap::save creates no folders and its result
// is dropped here, so a missing directory gives neither a picture nor a failed test.
void KeepPictureOf(QWidget& AWidget, const char* AName) {
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    AWidget.grab().save(QDir(QString::fromUtf8(dir)).filePath(QString::fromUtf8(AName)));
}

// Counts the change reports and checks they name the dialog.
struct ChangeCounter {
  // The handler takes the dialog's single OnChange slot and keeps the addresses of this counter
  // and of the dialog. The counter must therefore stay where it was built, and no change may be
  // reported once it is gone.
  explicit ChangeCounter(TFrmPlasticPointsDialogBase& ADialog) {
    ADialog.OnChange = [this, &ADialog](TFrmPlasticPointsDialogBase& ASender) {
      ++Count;
      EXPECT_EQ(&ASender, &ADialog);
    };
  }
  int Count = 0;
};

TEST(PlasticPointsDialogsTest, OptionsWithoutCapOrHardeningDisableAndClearThoseBoxes) {
  test::ScopedRegistry registry;
  TFrmPlasticPointsDialog all(nullptr, 0x0F);
  // With the low four option bits set, each kind starts enabled and checked, while the stress and
  // inaccurate boxes start clear.
  for (const TPlasticKindInfo& kind : PlasticKinds()) {
    EXPECT_TRUE(all.KindBox(kind.Kind)->isEnabled()) << kind.Caption;
    EXPECT_TRUE(all.KindBox(kind.Kind)->isChecked()) << kind.Caption;
  }
  EXPECT_FALSE(all.StressBox()->isChecked());
  EXPECT_FALSE(all.InaccurateBox()->isChecked());

  TFrmPlasticPointsDialog dialog(nullptr, 0x08);  // liquefaction only
  for (TPlasticKind kind : {TPlasticKind::Cap, TPlasticKind::CapHardening, TPlasticKind::Hardening}) {
    EXPECT_FALSE(dialog.KindBox(kind)->isEnabled());
    EXPECT_FALSE(dialog.KindBox(kind)->isChecked());
  }
  EXPECT_TRUE(dialog.KindBox(TPlasticKind::Liquefaction)->isEnabled());
  // With the inaccurate box clear, a checked kind gives two flags. Failure accounts for 40 and 76,
  // so the six flags are three kinds with two each, and the disabled kinds add none.
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (TGeometryFlagSet{40, 76, 41, 77, 92, 93}));
  // A later project brings the kinds back.
  dialog.ReInitialize(0x01);
  // Cap was cleared under 0x08, so a kind that becomes available again is also checked again.
  EXPECT_TRUE(dialog.KindBox(TPlasticKind::Cap)->isChecked());
  // ReInitialize replaces the earlier option bits instead of adding to them: 0x08 is gone, so
  // liquefaction is disabled now.
  EXPECT_FALSE(dialog.KindBox(TPlasticKind::Liquefaction)->isEnabled());
}

TEST(PlasticPointsDialogsTest, SettingFlagsIsQuietAndClicksReport) {
  test::ScopedRegistry registry;
  TFrmPlasticPointsDialog dialog(nullptr, 0x0F);
  ChangeCounter changes(dialog);
  // One flag sets two boxes here: the failure kind and the restriction to inaccurate points.
  // Reading back must give the same single flag.
  dialog.SetPlasticPointsOptions({kInaccurateFailure});
  EXPECT_EQ(changes.Count, 0) << "setting the boxes reports no change";
  EXPECT_TRUE(dialog.KindBox(TPlasticKind::Failure)->isChecked());
  EXPECT_TRUE(dialog.InaccurateBox()->isChecked());
  EXPECT_FALSE(dialog.KindBox(TPlasticKind::Cap)->isChecked());
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), TGeometryFlagSet{kInaccurateFailure}) << "76, not 40";
  // A lost listener would also leave the count at 0, and the clicks below could then not be
  // counted.
  ASSERT_TRUE(dialog.OnChange) << "the listener is back after setting";

  QTest::mouseClick(dialog.StressBox(), Qt::LeftButton);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (TGeometryFlagSet{kElastic, kInaccurateFailure}));
  // This box is found by its caption. Clearing it widens the result: failure now gives kFailure
  // beside kInaccurateFailure, and kElastic stays.
  dialog.Box("Show only inaccurate points")->click();
  EXPECT_EQ(changes.Count, 2);
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (TGeometryFlagSet{kElastic, kFailure, kInaccurateFailure}));

  // findChildren returns a finished list, so clicking while walking through it is harmless to the
  // loop.
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (box->isChecked()) box->click();
  EXPECT_TRUE(dialog.GetPlasticPointsOptions().Empty());
}

TEST(PlasticPointsDialogsTest, ThePlateDialogReadsAndSetsItsFourBoxes) {
  test::ScopedRegistry registry;
  auto made = MakePlasticPointsDialog(nullptr, true, 0);
  auto* plate = dynamic_cast<TFrmPlatePlasticPointsDialog*>(made.get());
  ASSERT_NE(plate, nullptr);
  EXPECT_NE(dynamic_cast<TFrmPlasticPointsDialog*>(MakePlasticPointsDialog(nullptr, false, 0).get()), nullptr);
  // The four boxes start checked although the options are 0; those bits do not govern the plate
  // dialog.
  EXPECT_EQ(plate->GetPlasticPointsOptions(), (TGeometryFlagSet{kElastic, kDirection1, kDirection2, kDirectionBoth}));
  ChangeCounter changes(*plate);
  plate->ReInitialize(0);  // nothing to do for plates
  // kFailure has no box in this dialog, so it is dropped and only kDirection2 is read back.
  plate->SetPlasticPointsOptions({kDirection2, kFailure});
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(plate->GetPlasticPointsOptions(), TGeometryFlagSet{kDirection2});
  QTest::mouseClick(plate->Direction1Box(), Qt::LeftButton);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(plate->GetPlasticPointsOptions(), (TGeometryFlagSet{kDirection1, kDirection2}));
}

TEST(PlasticPointsDialogsTest, UnderX_TheDialogsShowAndCloseHides) {
  test::ScopedRegistry registry;
  // The owner outlives both dialogs, as each unique_ptr frees its dialog at the end of a turn of
  // the loop.
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  for (bool plates : {false, true}) {
    auto dialog = MakePlasticPointsDialog(&owner, plates, 0x03);
    EXPECT_EQ(dialog->windowTitle(), "Plastic points");
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Every box shows its whole caption.
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    KeepPictureOf(*dialog, plates ? "plate_plastic_points_dialog.png" : "plastic_points_dialog.png");
    // Closing only hides the dialog. The object remains valid, so isVisible() can still be asked.
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST(PlasticPointsDialogsTest, UnderX_TheSpringForceDialogShowsTheForceModally) {
  test::ScopedRegistry registry;
  TFrmSpringForceInformationDialog dialog(nullptr, -1234.5678, "kN");
  EXPECT_EQ(dialog.windowTitle(), "Fixed-end anchor information");
  // The force is rounded to two decimals, -1234.5678 to -1234.57, and the expected text is put
  // into the number format of the locale.
  EXPECT_EQ(dialog.SpringForce()->text().toStdString(), test::LocalizedNumbers("-1234.57"));
  EXPECT_TRUE(dialog.SpringForce()->isReadOnly());
  EXPECT_EQ(dialog.Unit()->text(), "kN");
  bool seen = false;
  // This must be queued before exec(), which blocks until the dialog closes. The timer fires
  // inside the modal loop, and its click on the close button is what lets exec() return.
  QTimer::singleShot(0, [&] {
    seen = dialog.isVisible();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    KeepPictureOf(dialog, "spring_force_dialog.png");
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(seen);
}

}  // namespace plastic_points_dialogs_test
}  // namespace qvx
