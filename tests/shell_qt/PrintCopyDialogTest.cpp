/*
 * Drives the print, copy and export dialog through its real widgets and checks what its getters,
 * the saved settings and the shared logo say afterwards. The fixture gives a test its own settings
 * folder and its own common images. Dialogs made one after another in a test share both, so a
 * later dialog shows what an earlier one left behind. The logo travels the same way: a picture
 * chosen in a dialog is read back from the common images. The tests that show a window need a
 * display and wait until it is exposed before they send keys or take its picture.
 */
#include "ui/shell/qt/PrintCopyDialog.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "storage/PrintSettings.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedUserSettingsFolder.h"
#include "tests/support/TestChecks.h"
#include "tests/support/WmfRecords.h"
#include "objects/QvxGraphics.h"
#include "storage/QvxSettings.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui_PrintCopyDialog.h"

namespace qvx {
namespace print_copy_dialog_test {

constexpr const char* kApplication = "Quelto3DTest";

// A new user (an empty settings folder) with the program's common images.
class PrintCopyDialogTest : public ::testing::Test {
protected:
  // FPrevious reads the global pointer in the initializer list, before the body replaces it. The
  // destructor body puts it back before the members are destroyed, so the global never points at
  // images that are gone.
  PrintCopyDialogTest() : FImages(pt3DVistarViewer), FPrevious(modCommonImages()) { SetCommonImages(&FImages); }
  ~PrintCopyDialogTest() override { SetCommonImages(FPrevious); }

  // The dialog has no parent, so the returned pointer is its only owner. The mode comes first here
  // but fifth in the constructor, after the three section flags; with the defaults all three
  // sections are shown.
  std::unique_ptr<TPrintCopyDialog> Make(TPrintCopyMode AMode = TPrintCopyMode::pcPrint, bool ALayout = true,
                                         bool ARange = true, bool AScale = true) {
    return std::make_unique<TPrintCopyDialog>(nullptr, ALayout, ARange, AScale, AMode, false, kApplication);
  }
  // Checks "Draw frame" as a click does.
  static void ClickDrawFrame(TPrintCopyDialog& ADialog) { ADialog.Form().chkPrintFrame->click(); }

  // Declared first, so the folder is in place before the images and the dialogs are made and is
  // released after the images.
  test::ScopedUserSettingsFolder FSettings;
  TmodCommonImages FImages;
  TmodCommonImages* FPrevious;
};

// With nothing stored, the dialog keeps the states its form was drawn with. Other tests rely on
// these values when they show that a setting was not taken over.
TEST_F(PrintCopyDialogTest, ANewUserSeesTheDesignStates) {
  auto dialog = Make();
  EXPECT_FALSE(dialog->PrintFrame());
  EXPECT_FALSE(dialog->PrintTitle());
  EXPECT_FALSE(dialog->PrintLegend());
  EXPECT_FALSE(dialog->PrintRulers());
  EXPECT_EQ(dialog->TextScale(), 150);
  EXPECT_EQ(dialog->PrintRange(), TPrintRange::prActiveWindow);
  EXPECT_EQ(dialog->ProjectDescription(), "<NoName>");
  // The product's logo, which the frames now draw too.
  ASSERT_NE(FImages.GetProductLargeLogo(), nullptr);
  EXPECT_EQ(dialog->ShownLogo().size(), FImages.GetProductLargeLogo()->size());
  EXPECT_EQ(FImages.ActualCompanyLogo().size(), FImages.GetProductLargeLogo()->size());
  // The expected label is built from the logo's real size, so the test holds for whatever size the
  // product's picture has.
  const QSize size = FImages.GetProductLargeLogo()->size();
  EXPECT_EQ(test::LabelText(dialog->Form().lbLogoSize),
            std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels");
  EXPECT_TRUE(dialog->Form().pbNoCompanyLogo->isHidden());
  EXPECT_TRUE(dialog->ShowPlotLayout() && dialog->ShowPrintRange() && dialog->ShowTextScaling());
  EXPECT_FALSE(dialog->Form().btnSetup->isHidden());
  EXPECT_FALSE(dialog->Form().chkSetAsDefault->isHidden());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print "));
}

// The project folder's getter combines its own check box with the frame. The box is ticked first
// while the frame is off, and the getter still answers false; after the frame is clicked it
// answers true though the box was not touched again.
TEST_F(PrintCopyDialogTest, DrawFrameGovernsTheFolderTheDescriptionAndTheLogo) {
  auto dialog = Make();
  auto& form = dialog->Form();
  form.chkPrintProjectDirectory->setChecked(true);
  EXPECT_FALSE(dialog->PrintCompanyLogo());
  EXPECT_FALSE(dialog->PrintProjectDirectory());
  EXPECT_FALSE(form.edProjectDescription->isEnabled());
  EXPECT_FALSE(form.gbCompanyLogo->isEnabled());

  // A click also emits clicked(), which setChecked() does not, so handlers bound to either signal
  // run.
  ClickDrawFrame(*dialog);
  EXPECT_TRUE(dialog->PrintCompanyLogo());
  EXPECT_TRUE(dialog->PrintProjectDirectory());
  EXPECT_TRUE(form.edProjectDescription->isEnabled());
  EXPECT_TRUE(form.gbCompanyLogo->isEnabled());

  // Disabled by the caller, the frame still reads checked, but no logo is drawn.
  dialog->EnableFrameOptionsControls(false, true, true);
  EXPECT_TRUE(dialog->PrintFrame());
  EXPECT_FALSE(dialog->PrintCompanyLogo());
  EXPECT_TRUE(form.edProjectDescription->isEnabled()) << "set explicitly";
  EXPECT_FALSE(form.gbCompanyLogo->isEnabled());

  // With the frame unticked and both later arguments false, the project folder box ends up
  // disabled although the first argument is true.
  dialog->SetPrintFrame(false);
  dialog->EnableFrameOptionsControls(true, false, false);
  EXPECT_FALSE(form.chkPrintProjectDirectory->isEnabled());
}

// Defaults are kept for each mode. Print mode stores a frame and a scale of 200, a second print
// dialog starts from them, and the copy dialog still starts with no frame and 150.
TEST_F(PrintCopyDialogTest, CopyModeHasItsCaptionsAndItsOwnDefaults) {
  {
    auto print = Make();
    ClickDrawFrame(*print);
    print->Form().chkPrintLegend->setChecked(true);
    print->SetTextScale(200);
    // Ticked before the confirming click, because the click closes the dialog and a confirmation
    // without this tick stores nothing, as the export dialog below shows.
    print->Form().chkSetAsDefault->setChecked(true);
    print->Form().btnPrint->click();
    EXPECT_EQ(print->result(), QDialog::Accepted);
  }
  // Made after the first dialog is destroyed, so its states can only come from what was stored.
  auto again = Make();
  EXPECT_TRUE(again->PrintFrame());
  EXPECT_TRUE(again->PrintLegend());
  EXPECT_EQ(again->TextScale(), 200);
  EXPECT_TRUE(again->Form().gbCompanyLogo->isEnabled()) << "the remembered frame enables the logo";

  auto copy = Make(TPrintCopyMode::pcCopy);
  EXPECT_TRUE(copy->Form().btnSetup->isHidden());
  EXPECT_EQ(copy->Form().btnPrint->text(), QStringLiteral("Copy"));
  EXPECT_EQ(copy->windowTitle(), QStringLiteral("Copy"));
  EXPECT_EQ(copy->Form().gbPrintRange->title(), QStringLiteral("Copy"));
  EXPECT_FALSE(copy->PrintFrame());
  EXPECT_EQ(copy->TextScale(), 150);

  auto exported = Make(TPrintCopyMode::pcExport);
  EXPECT_EQ(exported->Form().btnPrint->text(), QStringLiteral("Export"));
  // Confirming without "Set as default" remembers nothing.
  ClickDrawFrame(*exported);
  exported->Form().btnPrint->click();
  EXPECT_FALSE(Make(TPrintCopyMode::pcExport)->PrintFrame());

  // 7 is none of the modes. The constructor itself raises, so making the dialog is enough and
  // there is nothing to clean up.
  EXPECT_EQ(test::MessageRaisedBy([&] { Make(static_cast<TPrintCopyMode>(7)); }),
            "TPrintCopyDialog unknown print and copy mode");
}

// Hiding sections moves the remaining groups together and pulls the buttons and the lower edge up.
// In both heights checked here the form ends 34 below the top of Cancel: 318 - 284, and 320 - 286
// added to the button's new position.
TEST_F(PrintCopyDialogTest, GroupsAreArrangedForTheSectionsShown) {
  auto all = Make();
  EXPECT_EQ(all->Form().btnCancel->y(), 284);
  EXPECT_EQ(all->height(), 318);

  // Layout and text scale: the scale takes the range's place and the form shrinks.
  auto dialog = Make(TPrintCopyMode::pcPrint, true, false, true);
  auto& form = dialog->Form();
  EXPECT_EQ(form.gbTextScale->geometry(),
            QRect(form.gbCompanyLogo->x(), form.gbLayout->y(), form.gbCompanyLogo->width(), form.gbLayout->height()));
  const int rowBottom = form.gbLayout->y() + form.gbLayout->height();
  EXPECT_EQ(form.btnCancel->y(), rowBottom + 8);
  EXPECT_EQ(dialog->height(), 320 - 286 + rowBottom + 8);
  EXPECT_FALSE(dialog->ShowPrintRange());

  // The print range alone moves to the left at the text scale's width.
  auto range = Make(TPrintCopyMode::pcPrint, false, true, false);
  EXPECT_EQ(range->Form().gbPrintRange->x(), range->Form().gbFrameOptions->x());
  EXPECT_EQ(range->Form().gbPrintRange->width(), 217);
  // Nothing but the frame options.
  auto bare = Make(TPrintCopyMode::pcPrint, false, false, false);
  // A single row is left. Its bottom is at 8 + 105 = 113, and the gap of 8 used above puts Cancel
  // at 121.
  EXPECT_EQ(bare->Form().btnCancel->y(), 8 + 105 + 8);
}

// The second value decides: 149.5 gives 150 under either rule, but 148.5 gives 148 here, where
// rounding halves up would give 149.
TEST_F(PrintCopyDialogTest, TheTextScaleRoundsHalvesToEven) {
  auto dialog = Make();
  dialog->SetTextScale(149.5);
  EXPECT_EQ(dialog->TextScale(), 150);
  dialog->SetTextScale(148.5);
  EXPECT_EQ(dialog->TextScale(), 148);
}

TEST_F(PrintCopyDialogTest, LogoFilesThatAreNoPictureAreIgnored) {
  test::ScopedTempFolder folder;
  const std::string text = folder.Path("logo.png");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // dialog reads it. The name ends in .png, so the refusal must come from the content.
  std::ofstream(text) << "not a picture";
  const std::string picture = folder.Path("real.png");
  QPixmap red(40, 20);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture)));

  auto dialog = Make();
  const QSize before = dialog->ShownLogo().size();
  EXPECT_FALSE(dialog->LoadLogoFromFile(text));
  EXPECT_EQ(dialog->ShownLogo().size(), before);

  // The chooser belongs to the class, not to one dialog, and the lambda refers to a local string.
  // It is therefore put back right after use, before that string goes out of scope.
  const auto previous = TPrintCopyDialog::SetLogoFileChooser([&](QWidget*) { return picture; });
  dialog->ChooseLogo();
  TPrintCopyDialog::SetLogoFileChooser(previous);
  EXPECT_EQ(dialog->ShownLogo().size(), QSize(40, 20));
  // Choosing a logo changes the common images too, not just the dialog's own box.
  EXPECT_EQ(FImages.ActualCompanyLogo().size(), QSize(40, 20));
  EXPECT_EQ(test::LabelText(dialog->Form().lbLogoSize), "40 x 20 pixels");
  EXPECT_EQ(dialog->CompanyLogoFileName(), picture);

  dialog->ShowDefaultLogo();
  EXPECT_EQ(dialog->ShownLogo().size(), FImages.GetProductLargeLogo()->size());
  // Only the size matters here, so the pixels are left unset.
  QPixmap blue(10, 30);
  dialog->SetCompanyLogo(&blue);
  EXPECT_EQ(FImages.ActualCompanyLogo().size(), QSize(10, 30));
  // A null picture is ignored: the logo stays at 10 x 30 and is not reset to the product's.
  dialog->SetCompanyLogo(nullptr);
  EXPECT_EQ(dialog->ShownLogo().size(), QSize(10, 30));
}

// Project settings are taken as a whole or not at all. Default settings carry a legend and a
// frame, while a new dialog has neither ticked, so one differing value, the range or the rulers,
// brings in the other boxes as well.
TEST_F(PrintCopyDialogTest, ProjectSettingsAreTakenOnlyWhenTheyDiffer) {
  auto dialog = Make();
  TPrintSettings settings;
  settings.SetPrintAllWindows(true);
  dialog->Form().rbPrintAllWindows->setEnabled(true);
  dialog->LoadSettings(&settings);
  EXPECT_EQ(dialog->PrintRange(), TPrintRange::prAllWindows);
  // Differing from the defaults by the range alone, the check boxes are taken too.
  EXPECT_TRUE(dialog->PrintLegend());
  EXPECT_TRUE(dialog->PrintFrame());

  TPrintSettings defaults;
  auto fresh = Make();
  fresh->LoadSettings(&defaults);
  EXPECT_FALSE(fresh->Form().chkPrintLegend->isChecked()) << "the defaults change no check box";

  defaults.SetDrawRulers(true);
  fresh->LoadSettings(&defaults);
  EXPECT_TRUE(fresh->PrintRulers());
  EXPECT_TRUE(fresh->PrintLegend());
  EXPECT_TRUE(fresh->PrintFrame());
  EXPECT_TRUE(fresh->Form().gbCompanyLogo->isEnabled());

  // The frame's dependencies follow: the project folder is written.
  EXPECT_TRUE(fresh->PrintProjectDirectory());
  // False as first argument withdraws the project folder and the logo. The call with true further
  // down undoes this before the settings are saved.
  fresh->CheckFrameOptionsControls(false, true);
  EXPECT_FALSE(fresh->PrintProjectDirectory());
  EXPECT_FALSE(fresh->Form().gbCompanyLogo->isEnabled());
  fresh->CheckFrameOptionsControls(true, true);

  fresh->SetProjectDescription("Dam");
  TPrintSettings saved;
  fresh->SaveSettings(&saved);
  EXPECT_TRUE(saved.GetDrawRulers());
  EXPECT_TRUE(saved.GetDrawFrame());
  EXPECT_EQ(saved.GetDescription(), "Dam");
  // Null is accepted in both directions; there is nothing to compare, the calls just have to
  // return.
  fresh->LoadSettings(nullptr);
  fresh->SaveSettings(nullptr);
}

TEST_F(PrintCopyDialogTest, SetupWithoutAPrinterSaysSo) {
  if (TPrintCopyDialog::IsPrinterAvailable()) GTEST_SKIP() << "a printer is installed";
  // In place before the click, so the message is recorded as a request instead of waiting for a
  // user.
  test::ScopedPrompts prompts;
  auto dialog = Make();
  dialog->Form().btnSetup->click();
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "There is no default printer available.");
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Error");
}

TEST_F(PrintCopyDialogTest, UnderX_TheDialogIsShown) {
  auto dialog = Make();
  ClickDrawFrame(*dialog);
  dialog->Form().chkPrintLegend->setChecked(true);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  // For a window, focusWidget() names the child that has or would get the focus, so the check does
  // not depend on the window being active.
  EXPECT_EQ(dialog->focusWidget(), dialog->Form().edProjectDescription) << "the description takes the focus";
  // Enter moves on instead of closing.
  QTest::keyClick(dialog->Form().edProjectDescription, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->focusWidget(), dialog->Form().edProjectDescription);
  test::GrabWindowPicture(*dialog, "print_copy_dialog");

  auto copy = Make(TPrintCopyMode::pcCopy, true, false, true);
  copy->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(copy.get()));
  test::GrabWindowPicture(*copy, "copy_dialog_without_range");
}

// A company logo the user's defaults keep as a Windows metafile (a picture file the dialog once read) is drawn
// into the logo box as any picture is.
TEST_F(PrintCopyDialogTest, UnderX_AMetafileLogoOfTheDefaultsIsDrawn) {
  // The bounds are 2880 x 1440 units and the logo is expected as 192 x 96 pixels, so 15 units make
  // one pixel.
  test::TWmfRecords wmf(test::TWmfRecords::Placeable(0, 0, 2880, 1440));
  wmf.Record(0x02FC, {0, 0x7F00, 0x00C0, 0});  // a solid brush of red 0, green 127, blue 192
  // Objects are numbered in the order they are created: the first brush is 0 and the second is 1,
  // so each selection names the brush made just before it.
  wmf.Record(0x012D, {0});
  // Coordinates run bottom, right, top, left, so this shape fills the whole picture.
  wmf.Record(0x041B, {1440, 2880, 0, 0});
  wmf.Record(0x02FC, {0, 0xFFFF, 0x00FF, 0});  // white
  wmf.Record(0x012D, {1});
  wmf.Record(0x0418, {1200, 2600, 240, 1400});
  wmf.End();
  TMetafile logo;
  logo.LoadFromBytes(wmf.Bytes());
  {
    // Stored under the application and section name the dialog uses. The block saves and releases
    // the settings before the dialog is made, since the dialog loads its defaults while it is
    // built.
    QvxPtr<TQvxSettingsWithDefault> defaults = TQvxSettingsWithDefault::Create(nullptr);
    defaults->LoadFromDefault(kApplication, "Print", true);
    defaults->SetGraphic("Logo", &logo);
    defaults->SaveToCachedFileName();
  }
  auto dialog = Make();
  ClickDrawFrame(*dialog);
  EXPECT_EQ(dialog->ShownLogo().size(), QSize(192, 96));
  const QImage shown = dialog->ShownLogo().toImage();
  // Pixel (10, 48) is unit (150, 720). The white shape starts at unit 1400, about pixel 93, so the
  // first brush's colour must show here.
  EXPECT_EQ(shown.pixelColor(10, 48), QColor(0, 127, 192));
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  test::GrabWindowPicture(*dialog, "print_copy_dialog_metafile_logo");
}

}  // namespace print_copy_dialog_test
}  // namespace qvx
