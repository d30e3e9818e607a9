// Saving, printing and copying from the main window as the user does it: the
// File menu's "Export to file" asks the name in the program's save dialog (Qt's
// own, driven here by keystrokes) and writes the model view's picture there;
// "Print..." of a table asks the print-and-copy settings, then the printer in
// Qt's print dialog, and prints to the PDF file named there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ResultTableWindowFixture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedTitledPlotFrame.h"
#include "project/manager/QvxPlotFrame.h"
#include "project/manager/VistarProjectManager.h"
#include "storage/PrintSettings.h"
#include "ui/shell/qt/PrintAndCopyDialogs.h"
#include "ui/shell/qt/PrintCopyDialog.h"
#include "ui/shell/qt/SaveFileDialogs.h"
#include "ui_PrintCopyDialog.h"

namespace qvx::test {
namespace print_and_copy_main_window_test {

namespace fs = std::filesystem;

// The program's save dialog and overwrite question while it lives.
class ScopedQtSaveFileDialogs {
public:
  ScopedQtSaveFileDialogs() { InstallQtSaveFileDialogs(); }
  ~ScopedQtSaveFileDialogs() { UninstallQtSaveFileDialogs(); }
  ScopedQtSaveFileDialogs(const ScopedQtSaveFileDialogs&) = delete;
  ScopedQtSaveFileDialogs& operator=(const ScopedQtSaveFileDialogs&) = delete;
};

// The print-and-copy settings and the print dialog while it lives.
class ScopedQtPrintAndCopyDialogs {
public:
  ScopedQtPrintAndCopyDialogs() { InstallQtPrintAndCopyDialogs(); }
  ~ScopedQtPrintAndCopyDialogs() { UninstallQtPrintAndCopyDialogs(); }
  ScopedQtPrintAndCopyDialogs(const ScopedQtPrintAndCopyDialogs&) = delete;
  ScopedQtPrintAndCopyDialogs& operator=(const ScopedQtPrintAndCopyDialogs&) = delete;
};

// What a program prints on standard output for the command (empty when it cannot run).
std::string OutputOf(const std::string& ACommand) {
  std::string text;
  FILE* pipe = ::popen((ACommand + " 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

// Qt's print dialog answered as the user does: "Print to File (PDF)" with the file typed in, then "Print".
void PrintToPdfFile(QPrintDialog& ADialog, const std::string& AFile) {
  if (auto* printers = ADialog.findChild<QComboBox*>("printers"))
    for (int i = 0; i < printers->count(); ++i)
      if (printers->itemText(i).contains("PDF")) printers->setCurrentIndex(i);
  if (auto* name = ADialog.findChild<QLineEdit*>("filename")) {
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, QString::fromStdString(AFile));
  }
  for (auto* box : ADialog.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
}

// A picture of the widget where QVX_PRINT_COPY_PICTURES says (a folder), to look at.
void KeepPicture(QWidget& AWidget, const char* AName) {
  if (const char* folder = std::getenv("QVX_PRINT_COPY_PICTURES"))
    AWidget.grab().save(QString::fromStdString(std::string(folder) + "/" + AName + ".png"));
}

// The main window shows OpenGL views: an X server is needed (xvfb-run), Qt's offscreen platform cannot.
class PrintAndCopyEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_F(PrintAndCopyEndToEnd, TheModelViewsPictureIsExportedThroughTheSaveDialog) {
  MainWindowFixture f;
  ASSERT_TRUE(f.Opened()) << f.Said();
  ASSERT_NE(f.ViewOrNull(), nullptr);
  ScopedQtSaveFileDialogs dialogs;
  ScopedTempFolder folder;
  QAction* exportAction = f.FindAction({"&File", "Export to file"});
  ASSERT_NE(exportAction, nullptr);
  EXPECT_TRUE(exportAction->isVisible());
  ASSERT_TRUE(exportAction->isEnabled());
  // Beside a 3D model view Ctrl+E explodes its elements: the export has no shortcut then.
  EXPECT_TRUE(exportAction->shortcut().isEmpty());

  const std::string file = folder.Path("model view.png");
  QString title, proposed;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog& ADialog) {
    title = ADialog.windowTitle();
    filters = ADialog.nameFilters();
    if (auto* edit = ADialog.findChild<QLineEdit*>("fileNameEdit")) proposed = edit->text();
    KeepPicture(ADialog, "save-dialog");
    TypeFileName(ADialog, file);
  });
  exportAction->trigger();
  EXPECT_EQ(title.toStdString(), "Export image");
  // The view's description as the user reads it, without its formatting codes.
  EXPECT_TRUE(proposed.endsWith(".PNG")) << proposed.toStdString();
  EXPECT_FALSE(proposed.contains('\\')) << proposed.toStdString();
  ASSERT_GE(filters.size(), 4);
  EXPECT_EQ(filters.front().toStdString(), "Image files (*.PNG)");
  QImage written(QString::fromStdString(file));
  ASSERT_FALSE(written.isNull()) << f.Said();
  EXPECT_EQ(written.size(), QSize(1800, 1250));
  if (const char* keep = std::getenv("QVX_PRINT_COPY_PICTURES"))
    written.save(QString::fromStdString(std::string(keep) + "/exported-model-view.png"));
  const auto size = fs::file_size(file);

  // Again under the same name: Qt's question before the file is replaced, answered "No": nothing written.
  bool asked = false;
  WhenShown<QFileDialog>([&](QFileDialog& ADialog) {
    QPointer<QFileDialog> dialog(&ADialog);
    WhenShown<QMessageBox>([&asked, dialog](QMessageBox& ABox) {
      asked = true;
      KeepPicture(ABox, "overwrite-question");
      ABox.button(QMessageBox::No)->click();
      // Still open after "No": given up. Closed only once answered, so that a name the busy dialog did not take
      // the first time is given again (TypeFileName) and the question still comes.
      QTimer::singleShot(0, qApp, [dialog] {
        if (dialog && dialog->isVisible()) dialog->reject();
      });
    });
    TypeFileName(ADialog, file);
  });
  exportAction->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(fs::file_size(file), size);
  // A JPEG beside it, chosen by its extension.
  WhenShown<QFileDialog>([&](QFileDialog& ADialog) { TypeFileName(ADialog, folder.Path("model view.jpg")); });
  exportAction->trigger();
  const QImage jpeg(QString::fromStdString(folder.Path("model view.jpg")), "JPEG");
  EXPECT_EQ(jpeg.size(), QSize(1800, 1250));

  // Cancel: nothing more in the folder.
  WhenShown<QFileDialog>([](QFileDialog& ADialog) { ADialog.reject(); });
  exportAction->trigger();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Folder()), fs::directory_iterator()), 2);
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

TEST_F(PrintAndCopyEndToEnd, ATableIsPrintedToAPdfFileThroughThePrintAndCopyDialogAndThePrintDialog) {
  ResultTableWindowFixture f;
  ASSERT_TRUE(f.Main.Opened()) << f.Main.Said();
  ScopedQtPrintAndCopyDialogs dialogs;
  TFrmResultTable* table = f.OpenModelTable({TContourType::ctUx, TContourType::ctUy}, TNSPMPType::nspmpNode);
  ASSERT_NE(table, nullptr);
  QAction* print = f.Main.FindAction({"&File", "&Print..."});
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isVisible() && print->isEnabled());
  ScopedTempFolder folder;
  const std::string pdf = folder.Path("table.pdf");

  // The settings: "Draw frame" switched off and confirmed; then the printer: a PDF file.
  bool settingsShown = false, printerShown = false;
  WhenShown<TPrintCopyDialog>([&](TPrintCopyDialog& ADialog) {
    settingsShown = true;
    KeepPicture(ADialog, "print-copy-dialog");
    EXPECT_EQ(ADialog.ProjectDescription(), f.Main.Project()->CurrentProjectDescription());
    if (ADialog.Form().chkPrintFrame->isChecked()) ADialog.Form().chkPrintFrame->click();
    WhenShown<QPrintDialog>([&](QPrintDialog& APrint) {
      printerShown = true;
      KeepPicture(APrint, "print-dialog");
      PrintToPdfFile(APrint, pdf);
    });
    QTest::mouseClick(ADialog.Form().btnPrint, Qt::LeftButton);
  });
  print->trigger();
  EXPECT_TRUE(settingsShown);
  EXPECT_TRUE(printerShown);
  ASSERT_TRUE(fs::exists(pdf)) << f.Main.Said();
  // The PDF read back: its text holds the table's columns, and it renders to a picture.
  const std::string text = OutputOf("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Node"), std::string::npos) << text.substr(0, 400);
  const std::string png = folder.Path("table-page");
  OutputOf("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  const QImage page(QString::fromStdString(png + ".png"));
  EXPECT_FALSE(page.isNull());
  if (const char* keep = std::getenv("QVX_PRINT_COPY_PICTURES"))
    page.save(QString::fromStdString(std::string(keep) + "/table-print-page.png"));

  // The project keeps the choice for its tables: the next print's dialog starts without the frame; cancelled,
  // nothing is printed.
  TPrintSettings* settings = f.Main.Project()->PrintSettingsList()->Items(TPrintSettingsGroup::psgTable);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->GetDrawFrame());
  fs::remove(pdf);
  bool frameChecked = true;
  WhenShown<TPrintCopyDialog>([&](TPrintCopyDialog& ADialog) {
    frameChecked = ADialog.Form().chkPrintFrame->isChecked();
    ADialog.reject();
  });
  print->trigger();
  EXPECT_FALSE(frameChecked);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(f.Main.Said().empty()) << f.Main.Said();
}

// "Print..." of the model view with the frame on: the page is drawn inside the project's titled frame, whose
// captions and values (the project, its file, step, company, date and the program's name) read back from the PDF.
TEST_F(PrintAndCopyEndToEnd, TheModelViewIsPrintedToAPdfFileInsideTheTitledFrame) {
  test::ScopedTitledPlotFrame titled;
  MainWindowFixture f;
  ASSERT_TRUE(f.Opened()) << f.Said();
  ScopedQtPrintAndCopyDialogs dialogs;
  QAction* print = f.FindAction({"&File", "&Print..."});
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isVisible() && print->isEnabled());
  ScopedTempFolder folder;
  const std::string pdf = folder.Path("model view.pdf");
  WhenShown<TPrintCopyDialog>([&](TPrintCopyDialog& ADialog) {
    if (!ADialog.Form().chkPrintFrame->isChecked()) ADialog.Form().chkPrintFrame->click();
    WhenShown<QPrintDialog>([&](QPrintDialog& APrint) { PrintToPdfFile(APrint, pdf); });
    QTest::mouseClick(ADialog.Form().btnPrint, Qt::LeftButton);
  });
  print->trigger();
  ASSERT_TRUE(fs::exists(pdf)) << f.Said();
  const std::string text = test::WithoutLigatures(OutputOf("pdftotext -layout '" + pdf + "' -"));
  TVistarProjectManager* project = f.Project();
  const std::string file = fs::path(project->ProjectFileName()).filename().string();
  for (const std::string& expected :
       {std::string("Project description"), std::string("Project filename"), std::string("Step"),
        std::string("Company"), std::string("Date"), std::string("Version "), project->CurrentProjectDescription(),
        std::to_string(project->StepNr()), TQvxPlotFrame::ShortDateText(Date())})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  EXPECT_NE(text.find(fs::path(file).stem().string()), std::string::npos) << text;
  const std::string png = folder.Path("model-page");
  OutputOf("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  const QImage page(QString::fromStdString(png + ".png"));
  EXPECT_FALSE(page.isNull());
  if (const char* keep = std::getenv("QVX_PRINT_COPY_PICTURES"))
    page.save(QString::fromStdString(std::string(keep) + "/model-print-page.png"));
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

TEST_F(PrintAndCopyEndToEnd, TheModelViewIsCopiedThroughTheCopyDialog) {
  MainWindowFixture f;
  ASSERT_TRUE(f.Opened()) << f.Said();
  ScopedQtPrintAndCopyDialogs dialogs;
  QApplication::clipboard()->clear();
  QString caption;
  WhenShown<TPrintCopyDialog>([&](TPrintCopyDialog& ADialog) {
    caption = ADialog.windowTitle();
    QTest::mouseClick(ADialog.Form().btnPrint, Qt::LeftButton);
  });
  f.View().PrintOrCopy(TCopyDestination::cdClipBoard);
  EXPECT_EQ(caption.toStdString(), "Copy");
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(1800, 1250));
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

}  // namespace print_and_copy_main_window_test
}  // namespace qvx::test
