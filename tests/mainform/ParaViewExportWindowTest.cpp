// File › "Export to ParaView" in the main window, as a user runs it: the
// dialog lists the box's results, exports through the folder dialog into the
// chosen folder, and a project it cannot export says why in one sentence.
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "features/export/ConverterExecutor.h"
#include "features/export/ParaViewExport.h"
#include "features/export/qt/FrmParaViewExport.h"
#include "platform/os/Prompts.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/qt/CheckBoxListWithSelectAll.h"

namespace qvx {
namespace paraview_export_window_test {

namespace fs = std::filesystem;

// The program's start installs the main form's export action; here for the length of a test.
struct ScopedExportAction {
  ScopedExportAction() { initializeExportQt(); }
  ~ScopedExportAction() { finalizeExportQt(); }
};

// The converter looked for in AFolder (an empty one: none) for the length of a scope.
struct ScopedConverterFolder {
  explicit ScopedConverterFolder(const std::string& AFolder) { SetConverterFolder(AFolder); }
  ~ScopedConverterFolder() { SetConverterFolder(std::nullopt); }
};

// Once the export dialog is on screen with its lists: AOnDialog with it (a timer polls for it).
void WhenTheDialogIsPrepared(std::function<void(TfrmParaViewExport&)> AOnDialog) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, AOnDialog] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TfrmParaViewExport*>(widget);
          dialog && dialog->isVisible() && dialog->IsPrepared()) {
        timer->stop();
        timer->deleteLater();
        AOnDialog(*dialog);
        return;
      }
  });
  timer->start();
}

// The project database of the same sample, written apart and put where the sample writer puts it (in the
// project's data folder).
void AddTheDatabase(const std::string& AProjectFile) {
  const fs::path folder = fs::path(AProjectFile).parent_path();
  const fs::path scratch = folder / "database_only";
  test::TSampleProjectSpec spec;
  spec.Box = {6, 6, 3};
  spec.Files = false;
  WriteSampleProject(scratch.string(), "box", spec);
  for (const auto& entry : fs::directory_iterator(scratch))
    if (entry.is_directory() && fs::exists(entry.path() / "data.db"))
      fs::copy_file(entry.path() / "data.db", folder / entry.path().filename() / "data.db",
                    fs::copy_options::overwrite_existing);
  fs::remove_all(scratch);
}

QAction* ExportItem(test::MainWindowFixture& AF) {
  return AF.FindAction({"&File", "Export to ParaView (Tech. Preview)"});
}

class ParaViewExportWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_F(ParaViewExportWindowTest, TheBoxBesideItsDatabaseExportsThroughTheDialog) {
  const ScopedExportAction action;
  // The box as the sample writer leaves it: its files, and its project database beside them.
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            [](const std::string& AProjectFile) { AddTheDatabase(AProjectFile); });
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  test::ScopedTempFolder out;
  QAction* item = ExportItem(f);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isVisible());
  ASSERT_TRUE(item->isEnabled());
  bool listed = false;
  WhenTheDialogIsPrepared([&](TfrmParaViewExport& ADialog) {
    listed = ADialog.NodalPanel()->Items()->count() > 0 && ADialog.StressPointPanel()->Items()->count() > 0;
    if (const QByteArray folder = qgetenv("QVX_PICTURE_DIR"); !folder.isEmpty())
      ADialog.grab().save(QString::fromUtf8(folder) + "/paraview-export-from-window.png");
    for (QListWidget* list : {ADialog.NodalPanel()->Items(), ADialog.StressPointPanel()->Items()})
      if (list->count() > 0) list->item(0)->setCheckState(Qt::Checked);
    // Not to open the folder afterwards.
    if (auto* prompts = dynamic_cast<THeadlessPromptService*>(GetPromptService().get())) prompts->QueueAnswer(IDNO);
    test::AnswerFolderDialog(out.Path(""));
    QTest::mouseClick(ADialog.ExportButton(), Qt::LeftButton);
  });
  item->trigger();
  f.RunEvents();
  EXPECT_TRUE(listed) << f.Said();
  const fs::path exported = fs::path(out.Path("")) / "box - ParaViewExport";
  ASSERT_TRUE(fs::is_directory(exported)) << f.Said();
  int collections = 0, pieces = 0;
  for (const auto& entry : fs::recursive_directory_iterator(exported)) {
    collections += entry.path().extension() == ".pvd";
    pieces += entry.path().extension() == ".vtu";
  }
  EXPECT_GT(collections, 0);
  EXPECT_GT(pieces, 0);
  const std::string said = f.Said();
  EXPECT_NE(said.find("ParaView export finished"), std::string::npos) << said;
  EXPECT_EQ(said.find("failed"), std::string::npos) << said;
}

// The dialog's pieces: each step's data sets as .pvtu files beside that many pieces, for parallel readers.
TEST_F(ParaViewExportWindowTest, ThePiecesChosenInTheDialogAreWrittenForParallelReaders) {
  const ScopedExportAction action;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            [](const std::string& AProjectFile) { AddTheDatabase(AProjectFile); });
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  test::ScopedTempFolder out;
  int shownPieces = 0;
  WhenTheDialogIsPrepared([&](TfrmParaViewExport& ADialog) {
    shownPieces = ADialog.PiecesBox()->value();
    ADialog.PiecesBox()->setFocus();
    ADialog.PiecesBox()->selectAll();
    QTest::keyClicks(ADialog.PiecesBox(), "3");
    if (auto* prompts = dynamic_cast<THeadlessPromptService*>(GetPromptService().get())) prompts->QueueAnswer(IDNO);
    test::AnswerFolderDialog(out.Path(""));
    QTest::mouseClick(ADialog.ExportButton(), Qt::LeftButton);
  });
  ExportItem(f)->trigger();
  f.RunEvents();
  EXPECT_EQ(shownPieces, 1);
  int partitioned = 0, pieces = 0, single = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(out.Path("")) / "box - ParaViewExport")) {
    const std::string name = entry.path().filename().string();
    partitioned += entry.path().extension() == ".pvtu";
    if (entry.path().extension() == ".vtu")
      (name.ends_with("_0.vtu") || name.ends_with("_1.vtu") || name.ends_with("_2.vtu") ? pieces : single)++;
  }
  EXPECT_GT(partitioned, 0) << f.Said();
  EXPECT_EQ(pieces, 3 * partitioned);
  EXPECT_EQ(single, 0);
  // The choice is kept for the next export.
  EXPECT_EQ(ReadParaViewExportSettings().Pieces, 3);
}

TEST_F(ParaViewExportWindowTest, AProjectWithoutADatabaseAndNoConverterSaysSoInOneSentence) {
  const ScopedExportAction action;
  test::MainWindowFixture f;  // the box's files alone
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  test::ScopedTempFolder empty;
  const ScopedConverterFolder converter(empty.Path(""));
  QAction* item = ExportItem(f);
  ASSERT_NE(item, nullptr);
  item->trigger();
  f.RunEvents();
  const std::string said = f.Said();
  EXPECT_NE(said.find("Database conversion failed: The project has no project database to export from, and no "
                      "database converter is installed ("),
            std::string::npos)
      << said;
  // One sentence: no call stack, no second line.
  EXPECT_EQ(said.find("call stack"), std::string::npos) << said;
  EXPECT_EQ(said.find('\r'), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace paraview_export_window_test
}  // namespace qvx
