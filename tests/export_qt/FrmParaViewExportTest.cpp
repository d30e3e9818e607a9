// The ParaView export dialog over the stand-in converter: its lists filled
// once it is on screen, an export through the folder dialog, Cancel deleting
// the converted database, the check box feeding the settings, and the main
// form's hook. On an X server the dialog is grabbed (QVX_PICTURE_DIR keeps the
// picture).
#include "features/export/qt/FrmParaViewExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "features/export/ConverterExecutor.h"
#include "platform/os/Prompts.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/qt/CheckBoxListWithSelectAll.h"
#include "ui/views/qt/ViewFactoryMakers.h"

namespace qvx {
namespace frm_paraview_export_test {

namespace fs = std::filesystem;

// The dialog works on this fixture's Config, which the tests read back after clicks, so a test
// declares the fixture before the dialog and the dialog is destroyed first.
struct DialogFixture {
  DialogFixture() {
    fs::create_directories(Dir.Path("strip.q2dxdat"));
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // dialog opens.
    std::ofstream(Dir.Path("strip.q2dxdat/results.bin")) << "x";
    Config.FProjectDataFolder = Dir.Path("strip.q2dxdat");
    Config.FProjectTempFolder = Dir.Path("temp");
    Config.FProjectName = "Strip";
    Config.FDatabaseFileTargetDirectory = Dir.Path("dbtemp");
    fs::create_directories(Dir.Path("out"));
    SetConverterFolder(fs::path(QVX_TEST_FAKE_CONVERTER).parent_path().string());
  }
  // The converter folder is set through a free function and would outlast the fixture, so the
  // override is withdrawn here for the tests that follow.
  ~DialogFixture() { SetConverterFolder(std::nullopt); }
  // Shows the dialog and waits for its lists.
  void Show(TfrmParaViewExport& ADialog) {
    // The settings go in before show(), because being shown is what starts the conversion.
    ADialog.UseConfig(Config);
    ADialog.show();
    // A failed conversion closes the dialog without preparing it. Waiting for either outcome ends
    // the wait at once in that case instead of after 20 seconds, and the next assertion tells the
    // two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ADialog.IsPrepared() || !ADialog.isVisible(); }, 20000));
    ASSERT_TRUE(ADialog.IsPrepared());
  }
  // Answers the folder dialog, once it is open, with AFolder.
  void AnswerFolderDialog(const std::string& AFolder) { test::AnswerFolderDialog(AFolder); }

  test::ScopedDorvelLibrary Library;
  test::ScopedTempFolder Dir;
  test::ScopedPrompts Prompts;
  TParaViewExportConfig Config;
};

}  // namespace frm_paraview_export_test

using namespace frm_paraview_export_test;

TEST(FrmParaViewExport, TheListsFillOnceShownAndAnExportGoesThroughTheFolderDialog) {
  DialogFixture f;
  TfrmParaViewExport dialog(nullptr, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Export to ParaView");
  EXPECT_EQ(dialog.NodalPanel()->objectName(), "frNodalResults");
  EXPECT_TRUE(dialog.DeleteBox()->isChecked());
  f.Show(dialog);
  ASSERT_GT(dialog.NodalPanel()->Items()->count(), 0);
  ASSERT_GT(dialog.StressPointPanel()->Items()->count(), 0);
  // The fixture sets just the target directory; the file name read here was written into Config by
  // the dialog.
  EXPECT_TRUE(fs::exists(f.Config.FDatabaseFile));
  dialog.NodalPanel()->Items()->item(0)->setCheckState(Qt::Checked);
  // Asked whether to open the folder: No.
  f.Prompts.Service().QueueAnswer(IDNO);
  // Both answers are arranged before the click, since mouseClick returns only after the whole
  // export has run, folder dialog and question included.
  f.AnswerFolderDialog(f.Dir.Path("out"));
  QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  // The export makes its own subfolder in the chosen one, named after FProjectName: "Strip" gives
  // "Strip - ParaViewExport".
  EXPECT_TRUE(fs::is_directory(f.Dir.Path("out/Strip - ParaViewExport")));
  // The delete box was left checked, so the converted database goes once the export is done.
  EXPECT_FALSE(fs::exists(f.Config.FDatabaseFile));
  const auto requests = f.Prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Caption, "ParaView export finished");
}

TEST(FrmParaViewExport, CancelDeletesTheConvertedDatabaseAndTheBoxFeedsTheSettings) {
  DialogFixture f;
  TfrmParaViewExport dialog(nullptr, nullptr);
  f.Show(dialog);
  // The box starts checked, so one click clears it, and the change reaches Config at once, without
  // an export.
  dialog.DeleteBox()->click();
  EXPECT_FALSE(f.Config.FDeleteDatabase);
  // Without this check the absence tested after Cancel would also hold if no database had ever
  // been made.
  ASSERT_TRUE(fs::exists(f.Config.FDatabaseFile));
  QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Cancel removes the database even though the box is now cleared; the box does not govern this
  // path.
  EXPECT_FALSE(fs::exists(f.Config.FDatabaseFile));
}

TEST(FrmParaViewExport, AFailedConversionClosesTheDialogAfterItsBox) {
  DialogFixture f;
  ::setenv("QVX_FAKE_CONVERTER_EXIT", "14", 1);
  // The exit code is in the environment before the dialog exists, so the conversion started by
  // showing it sees the value. DialogFixture::Show is not used here because it asserts a prepared
  // dialog.
  TfrmParaViewExport dialog(nullptr, nullptr);
  dialog.UseConfig(f.Config);
  dialog.show();
  // EXPECT rather than ASSERT, so that a timeout still reaches the line that clears the variable
  // for later tests.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20000));
  ::unsetenv("QVX_FAKE_CONVERTER_EXIT");
  EXPECT_FALSE(dialog.IsPrepared());
  const auto requests = f.Prompts.Service().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Caption, "Database conversion failed");
}

// Only the presence of the hook is tested, not a call of it. The finalize call also leaves the
// hook empty for other tests.
TEST(FrmParaViewExport, TheMainFormsActionIsInstalledByTheExportsStart) {
  initializeExportQt();
  EXPECT_TRUE(static_cast<bool>(ParaViewExportHook()));
  finalizeExportQt();
  EXPECT_FALSE(static_cast<bool>(ParaViewExportHook()));
}

TEST(FrmParaViewExportUnderX, UnderX_TheDialogShowsBothListsTheBoxAndTheButtons) {
  DialogFixture f;
  TfrmParaViewExport dialog(nullptr, nullptr);
  // The size is fixed before showing because the width and height limits below depend on it: two
  // equal panels in 584 pixels leave each more than 200.
  dialog.resize(584, 361);
  f.Show(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.NodalPanel()->Items()->item(0)->setCheckState(Qt::Checked);
  // Lets pending events run, so the grabbed picture shows the tick just set.
  QTest::qWait(50);
  EXPECT_GT(dialog.NodalPanel()->width(), 200);
  EXPECT_NEAR(dialog.NodalPanel()->width(), dialog.StressPointPanel()->width(), 4);
  EXPECT_GT(dialog.NodalPanel()->Items()->height(), 100);
  const QImage picture = dialog.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("paraview_export_dialog.png"));
  dialog.reject();
}

}  // namespace qvx
