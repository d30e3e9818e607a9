// Saving, printing and copying from the main window as the user does it: the
// File menu's "Export to file" asks the name in the program's save dialog (Qt's
// own, driven here by keystrokes) and writes the model view's picture there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileDialogAnswer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/qt/SaveFileDialogs.h"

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
  EXPECT_EQ(exportAction->shortcut(), QKeySequence("Ctrl+E"));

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
  const auto size = fs::file_size(file);

  // Again under the same name: Qt's question before the file is replaced, answered "No" (nothing written),
  // then a JPEG beside it, chosen by its extension.
  bool asked = false;
  WhenShown<QFileDialog>([&](QFileDialog& ADialog) {
    WhenShown<QMessageBox>([&](QMessageBox& ABox) {
      asked = true;
      KeepPicture(ABox, "overwrite-question");
      ABox.button(QMessageBox::No)->click();
      QFileDialog* dialog = &ADialog;
      QTimer::singleShot(0, dialog, [dialog, &folder] { TypeFileName(*dialog, folder.Path("model view.jpg")); });
    });
    TypeFileName(ADialog, file);
  });
  exportAction->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(fs::file_size(file), size);
  const QImage jpeg(QString::fromStdString(folder.Path("model view.jpg")), "JPEG");
  EXPECT_EQ(jpeg.size(), QSize(1800, 1250));

  // Cancel: nothing more in the folder.
  WhenShown<QFileDialog>([](QFileDialog& ADialog) { ADialog.reject(); });
  exportAction->trigger();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Folder()), fs::directory_iterator()), 2);
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

}  // namespace print_and_copy_main_window_test
}  // namespace qvx::test
