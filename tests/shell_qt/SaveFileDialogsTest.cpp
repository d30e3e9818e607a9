// The program's save dialog and the report run's overwrite question, shown and
// answered as a user does: the filter's types as Qt's name filters, the chosen
// type's extension on a name typed without one, and "Do this for all conflicts".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/FileDialogs.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/qt/SaveFileDialogs.h"
#include "visualization/core/ReportResultData.h"

namespace qvx::test {
namespace save_file_dialogs_test {

// Puts the Qt dialogs in place for the length of one test. The folder member is built before the
// constructor's body and removed after the destructor's, so it exists for as long as the dialogs
// are installed. Each test gets a new fixture and with it its own folder.
class SaveFileDialogs : public ::testing::Test {
protected:
  SaveFileDialogs() { InstallQtSaveFileDialogs(); }
  ~SaveFileDialogs() override { UninstallQtSaveFileDialogs(); }
  ScopedTempFolder FFolder;
};

// A suite of its own, as these conversions need no installed dialogs and Google Test does not let
// TEST and TEST_F share a suite name.
TEST(SaveFileDialogFilters, TheFiltersTypesBecomeQtNameFilters) {
  struct TCase {
    const char* Filter;
    QStringList Expected;
  };
  // A filter alternates descriptions and patterns, parted by bars. "JPEG images|*.JPG;*.JPEG"
  // becomes "JPEG images (*.JPG *.JPEG)": the semicolons turn into spaces and the patterns go in
  // brackets. A description that already names its patterns does not get them twice.
  for (const TCase& c : {
           TCase{"Image files (*.PNG)|*.PNG", {"Image files (*.PNG)"}},
           TCase{"JPEG images|*.JPG;*.JPEG|Bitmaps|*.BMP", {"JPEG images (*.JPG *.JPEG)", "Bitmaps (*.BMP)"}},
           // A description without its patterns is dropped; nothing gives no filter.
           TCase{"SVG files|*.SVG|Dangling", {"SVG files (*.SVG)"}},
           TCase{"", {}},
       }) {
    SCOPED_TRACE(c.Filter);
    EXPECT_EQ(QtNameFiltersOf(c.Filter), c.Expected);
  }
  // The way back keeps the letters' case as written. The bare "*" yields no extension, so there is
  // nothing to append for it.
  EXPECT_EQ(ExtensionsOfNameFilter("JPEG images (*.JPG *.jpeg)"), (std::vector<std::string>{"JPG", "jpeg"}));
  EXPECT_TRUE(ExtensionsOfNameFilter("All files (*)").empty());
}

TEST_F(SaveFileDialogs, TheDialogAnswersTheTypedNameWithTheChosenTypesExtension) {
  TSaveFileRequest request;
  request.Title = "Export image";
  request.FileName = "Total displacements.PNG";
  request.Filter = "Image files (*.PNG)|*.PNG|PDF documents (*.PDF)|*.PDF";
  request.DefaultExtension = "PNG";
  request.FolderMustExist = true;
  QString title;
  QStringList filters;
  // Set up before the question is asked, because AskSaveFileName returns only once the dialog is
  // answered. What is checked later is copied out, as the dialog belongs to that call.
  WhenShown<QFileDialog>([&](QFileDialog& ADialog) {
    title = ADialog.windowTitle();
    filters = ADialog.nameFilters();
    EXPECT_TRUE(ADialog.testOption(QFileDialog::DontUseNativeDialog));
    ADialog.selectNameFilter("PDF documents (*.PDF)");
    // Choosing a filter from code does not send the signal that a user's choice sends, so it is
    // sent here.
    Q_EMIT ADialog.filterSelected("PDF documents (*.PDF)");
    TypeFileName(ADialog, FFolder.Path("plot"));
  });
  // The typed "plot" gets the chosen type's PDF, not the request's default PNG.
  EXPECT_EQ(AskSaveFileName(request), FFolder.Path("plot.PDF"));
  EXPECT_EQ(title.toStdString(), "Export image");
  EXPECT_EQ(filters, QStringList({"Image files (*.PNG)", "PDF documents (*.PDF)"}));

  // Cancel: no name.
  WhenShown<QFileDialog>([](QFileDialog& ADialog) { ADialog.reject(); });
  EXPECT_EQ(AskSaveFileName(request), "");
}

TEST_F(SaveFileDialogs, SkippingForAllConflictsAsksOnceInAReportRun) {
  const std::string first = FFolder.WriteFile("1 Plot.PNG", "old");
  const std::string second = FFolder.WriteFile("2 Plot.PNG", "old");
  // "Do this for all conflicts" is remembered by this object. The second one below starts without
  // it and asks again.
  TReportResultData report;
  std::string body, caption;
  bool boxShown = false;
  WhenShown<TConfirmOverwriteForm>([&](TConfirmOverwriteForm& AForm) {
    caption = AForm.windowTitle().toStdString();
    body = AForm.BodyLabel()->text().toStdString();
    boxShown = AForm.ApplyToAllBox()->isVisible() && AForm.ApplyToAllBox()->text() == "&Do this for all conflicts";
    EXPECT_TRUE(AForm.OverwriteButton()->isDefault());
    if (const char* folder = std::getenv("QVX_PRINT_COPY_PICTURES"))
      AForm.grab().save(QString::fromStdString(std::string(folder) + "/overwrite-form.png"));
    // The box is ticked first, since Skip ends the question and the box is read with that answer.
    QTest::mouseClick(AForm.ApplyToAllBox(), Qt::LeftButton);
    QTest::mouseClick(AForm.SkipButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(report.CanWriteFile(first));
  EXPECT_EQ(caption, "Report generator");
  EXPECT_EQ(body, "The file \"1 Plot.PNG\" already exists. What would you like to do?");
  EXPECT_TRUE(boxShown);
  // No second question: the run skips every later conflict.
  EXPECT_FALSE(report.CanWriteFile(second));
  // This file was never written, so there is no conflict and the remembered skip does not apply.
  EXPECT_TRUE(report.CanWriteFile(FFolder.Path("3 Plot.PNG")));

  // Overwrite without the box: asked again the next time.
  TReportResultData again;
  int asked = 0;
  for (int k = 0; k < 2; ++k) {
    // Each pass sets up its own answer, so a question in the second pass is answered and counted
    // too.
    WhenShown<TConfirmOverwriteForm>([&](TConfirmOverwriteForm& AForm) {
      ++asked;
      QTest::mouseClick(AForm.OverwriteButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(again.CanWriteFile(first));
  }
  // CanWriteFile returns true both for an overwrite and for a file without conflict, so only this
  // count shows that the question came twice.
  EXPECT_EQ(asked, 2);
}

}  // namespace save_file_dialogs_test
}  // namespace qvx::test
