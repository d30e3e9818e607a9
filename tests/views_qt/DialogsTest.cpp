/*
 * Checks the call-type dialog, the saving and restoring of window placements, and the message-box
 * service. Modal dialogs are answered from a zero-delay timer queued before the blocking call, in
 * ChooseWhile and AnswerBox, so the helpers can return the user's answer as a plain value. The
 * placement tests share one store keyed by object name and suffix: a window that takes the same
 * object name as an earlier one finds its entry. Each placement test starts with a ScopedRegistry,
 * as the entries live in the registry.
 */
#include <QHBoxLayout>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ui/views/FormPlacement.h"
#include "ui/views/qt/CallTypeDialog.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace {

// Runs ADo on the dialog once its modal loop runs and answers what Choose gave.
TCallType ChooseWhile(const std::function<void(TFrmVistarCallTypeDialog&)>& ADo) {
  QTimer::singleShot(0, [ADo] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TFrmVistarCallTypeDialog*>(top); dialog && dialog->isVisible()) ADo(*dialog);
  });
  // Blocks until the dialog closes, so the action passed in must close it, or the call never
  // returns.
  return TFrmVistarCallTypeDialog::Choose(nullptr, "/p/box.q3d");
}

TEST(CallTypeDialogTest, TheButtonsChooseMeshPreviewOrNothing) {
  EXPECT_EQ(ChooseWhile([](TFrmVistarCallTypeDialog& ADialog) { ADialog.MeshButton()->click(); }),
            TCallType::cltGeneratedMesh);
  EXPECT_EQ(ChooseWhile([](TFrmVistarCallTypeDialog& ADialog) { ADialog.PreviewButton()->click(); }),
            TCallType::cltPreview);
  EXPECT_EQ(ChooseWhile([](TFrmVistarCallTypeDialog& ADialog) { ADialog.CancelButton()->click(); }),
            TCallType::cltUndefined);
}

// Both ways out give the same answer as the Cancel button, so callers need to handle only one
// value for no choice.
TEST(CallTypeDialogTest, TheCloseBoxAndEscapeLeaveTheChoiceAtNothing) {
  EXPECT_EQ(ChooseWhile([](TFrmVistarCallTypeDialog& ADialog) { ADialog.close(); }), TCallType::cltUndefined);
  EXPECT_EQ(ChooseWhile([](TFrmVistarCallTypeDialog& ADialog) { QTest::keyClick(&ADialog, Qt::Key_Escape); }),
            TCallType::cltUndefined);
}

TEST(CallTypeDialogTest, TheQuestionNamesTheFileWithoutItsLongPathPrefix) {
  TFrmVistarCallTypeDialog dialog(nullptr, "/p/box.q3d");
  EXPECT_EQ(dialog.windowTitle(), "Open project dialog");
  EXPECT_EQ(dialog.Question(),
            "The selected calculation step was not found. The file \"/p/box.q3d\" has probably been removed. Do you "
            "want to view the generated mesh or the staged construction preview?");
  EXPECT_EQ(dialog.MeshButton()->text(), "Open &mesh");
  EXPECT_EQ(dialog.PreviewButton()->text(), "Open &preview");
  // Every button's text fits.
  dialog.show();
  // The widths are read after show(), when the layout has given the buttons their real sizes. A
  // width below the size hint would cut the caption.
  for (QPushButton* button : {dialog.MeshButton(), dialog.PreviewButton(), dialog.CancelButton()})
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  // The variable holds the file name for the picture; without it nothing is written.
  if (const char* keep = std::getenv("QVX_KEEP_DIALOG_PICTURE")) dialog.grab().save(keep);
  // A third argument replaces the whole question, file name included. The choice is undefined
  // until a button is pressed.
  TFrmVistarCallTypeDialog told(nullptr, "/p/box.q3d", "Something else");
  EXPECT_EQ(told.Question(), "Something else");
  EXPECT_EQ(told.SelectedCallType(), TCallType::cltUndefined);
}

// --- Form placement on the screen ---------------------------------------------------------------

TEST(QtFormPlacementTest, AFormComesBackWhereItWasAndMaximised) {
  test::ScopedRegistry registry;
  QMainWindow first;
  first.setObjectName("TFrmCurves");
  first.setGeometry(120, 90, 640, 480);
  // Nothing is stored under this name yet, so the answer is false.
  EXPECT_FALSE(RestoreFormPlacement(&first, ""));
  // Set again because a restore that finds nothing may still move the form, as the next test
  // shows; the saved rectangle must be the known one.
  first.setGeometry(120, 90, 640, 480);
  ASSERT_TRUE(SaveFormPlacement(&first, ""));
  QMainWindow second;
  second.setObjectName("TFrmCurves");
  ASSERT_TRUE(RestoreFormPlacement(&second, ""));
  EXPECT_EQ(second.geometry(), QRect(120, 90, 640, 480));
  EXPECT_FALSE(second.isMaximized());
  // The stored rectangle holds left, top, right and bottom, not a size: 760 - 120 by 570 - 90 is
  // the same 640 by 480 as above. The second member is the maximised flag.
  ASSERT_TRUE(WriteFormPlacement("TFrmCurves", "", {{120, 90, 760, 570}, true}));
  QMainWindow third;
  third.setObjectName("TFrmCurves");
  ASSERT_TRUE(RestoreFormPlacement(&third, ""));
  EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
}

TEST(QtFormPlacementTest, AFormOpensAtTheSizeOfItsContentWhollyOnTheScreenOfTheMainForm) {
  test::ScopedRegistry registry;
  QMainWindow main;
  main.setObjectName("TZirVstMainForm");
  main.setGeometry(100, 100, 600, 400);
  main.show();
  // Designed too small for its content: a row of wide buttons.
  QDialog dialog(&main);
  dialog.setObjectName("TFrmCurvesManager");
  auto* row = new QHBoxLayout(&dialog);
  for (int i = 0; i < 4; ++i) row->addWidget(new QPushButton(QString("A rather long caption %1").arg(i)));
  dialog.resize(230, 175);
  // False says only that no placement was stored. The form is still adjusted: widened to its
  // content and centred over the main form.
  EXPECT_FALSE(RestoreFormPlacement(&dialog, ""));
  EXPECT_GE(dialog.width(), dialog.sizeHint().width());
  // Two pixels of play allow for halves lost when centres are rounded to whole pixels.
  EXPECT_NEAR(dialog.geometry().center().x(), main.frameGeometry().center().x(), 2);
  EXPECT_NEAR(dialog.geometry().center().y(), main.frameGeometry().center().y(), 2);
  // Stored half below the screen's edge: moved up onto it.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The rectangle is 300 high and starts 100 above the lower edge, so about 200 of it would hang
  // below.
  ASSERT_TRUE(WriteFormPlacement("TFrmMaterialSets", "", {{20, area.bottom() - 100, 320, area.bottom() + 200}, false}));
  // The window flag makes a widget with a parent a top-level one, so its geometry is in screen
  // coordinates and can be compared with the screen's area.
  QWidget sets(&main, Qt::Window);
  sets.setObjectName("TFrmMaterialSets");
  ASSERT_TRUE(RestoreFormPlacement(&sets, ""));
  EXPECT_TRUE(area.contains(sets.geometry())) << sets.geometry().y() << " " << area.bottom();
}

TEST(QtFormPlacementTest, APlacementOffEveryScreenIsCentredOverTheMainFormAndNotMaximised) {
  test::ScopedRegistry registry;
  QMainWindow main;
  main.setObjectName("TZirVstMainForm");
  main.setGeometry(100, 100, 800, 600);
  main.show();
  // Where a second monitor right of every attached one was.
  const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
  ASSERT_TRUE(WriteFormPlacement("TFrmTable", "", {{screens.right() + 200, 100, screens.right() + 600, 400}, true}));
  QWidget table(&main, Qt::Window);
  table.setObjectName("TFrmTable");
  ASSERT_TRUE(RestoreFormPlacement(&table, ""));
  // The stored size survives, 600 - 200 by 400 - 100, while the position and the maximised flag
  // are dropped.
  EXPECT_EQ(table.size(), QSize(400, 300));
  EXPECT_EQ(table.geometry().center(), main.frameGeometry().center());
  EXPECT_FALSE(table.windowState() & Qt::WindowMaximized);
}

TEST(QtFormPlacementTest, DialogsOfFixedSizeKeepItOthersTheUsersAndSuffixesKeepPlacementsApart) {
  test::ScopedRegistry registry;
  ASSERT_TRUE(WriteFormPlacement("TFrmSettings", "", {{50, 60, 550, 460}, false}));
  QDialog fixed;
  fixed.setObjectName("TFrmSettings");
  fixed.setFixedSize(312, 225);
  ASSERT_TRUE(RestoreFormPlacement(&fixed, ""));
  // The position comes from the store but the 312 by 225 stays, since a fixed size outranks the
  // stored 500 by 400.
  EXPECT_EQ(fixed.geometry(), QRect(50, 60, 312, 225));
  // A dialog the user may resize comes back at the size the user gave it.
  QDialog dialog;
  dialog.setObjectName("TFrmSettings");
  dialog.resize(312, 225);
  ASSERT_TRUE(RestoreFormPlacement(&dialog, ""));
  EXPECT_EQ(dialog.geometry(), QRect(50, 60, 500, 400));

  // Both windows carry the same object name, so only the suffix separates their entries.
  QWidget soil, plates;
  soil.setObjectName("TFrmTable");
  plates.setObjectName("TFrmTable");
  soil.setGeometry(10, 20, 300, 200);
  plates.setGeometry(250, 300, 500, 250);
  ASSERT_TRUE(SaveFormPlacement(&soil, "Soil"));
  ASSERT_TRUE(SaveFormPlacement(&plates, "Plates"));
  QWidget again;
  again.setObjectName("TFrmTable");
  ASSERT_TRUE(RestoreFormPlacement(&again, "Soil"));
  EXPECT_EQ(again.geometry(), QRect(10, 20, 300, 200));
  ASSERT_TRUE(RestoreFormPlacement(&again, "Plates"));
  EXPECT_EQ(again.geometry(), QRect(250, 300, 500, 250));
  // An unknown suffix gives no placement; it does not fall back to an entry of the same name under
  // another suffix.
  EXPECT_FALSE(RestoreFormPlacement(&again, "Anchors"));

  // The same through the visualization core's placement service.
  TQtFormPlacement service;
  // The service takes general objects, so the widget is handed over in a wrapper. Moving the
  // widget between save and restore shows that the restore really sets the geometry.
  TQtFormReference reference(&again);
  again.setGeometry(70, 80, 320, 240);
  service.SaveFormPlacement(&reference, "Wells");
  again.setGeometry(0, 0, 100, 100);
  service.RestoreFormPlacement(&reference, "Wells");
  EXPECT_EQ(again.geometry(), QRect(70, 80, 320, 240));
  // An object that wraps no form must be passed over without an exception.
  TObject notAForm;
  EXPECT_NO_THROW(service.RestoreFormPlacement(&notAForm, "Wells"));
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// Answers the next message box by its button of that role (none: closes it with Escape).
int AnswerBox(std::uint32_t AFlags, std::optional<QMessageBox::StandardButton> AButton) {
  QTimer::singleShot(0, [AButton] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
        // The requested button must be one the flags put in the box, because button() answers null
        // for one that is absent.
        if (AButton) box->button(*AButton)->click();
        else QTest::keyClick(box, Qt::Key_Escape);
      }
  });
  TQtPromptService service;
  return service.ShowMessageBox({0, "Open the mesh?", "Question", AFlags});
}

TEST(QtPromptServiceTest, TheButtonPressedIsTheAnswerAndEscapeTheBoxsWayOut) {
  EXPECT_EQ(AnswerBox(MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes), IDYES);
  EXPECT_EQ(AnswerBox(MB_YESNO | MB_ICONQUESTION, QMessageBox::No), IDNO);
  EXPECT_EQ(AnswerBox(MB_OKCANCEL, QMessageBox::Ok), IDOK);
  // Escape gives the declining button where there is one: No for yes/no and Cancel for OK/cancel.
  // A box with OK alone has no other way out, so Escape counts as OK.
  EXPECT_EQ(AnswerBox(MB_YESNO, std::nullopt), IDNO);
  EXPECT_EQ(AnswerBox(MB_OKCANCEL, std::nullopt), IDCANCEL);
  EXPECT_EQ(AnswerBox(MB_OK | MB_ICONERROR, std::nullopt), IDOK);
}

}  // namespace
}  // namespace qvx
