// The ParaView export dialog's rules without its window: converting the
// project through the stand-in converter, the lists, an export of nothing
// ticked (geometry only), an existing export folder (No leaves it), the
// temporary database deleted, moved into the export folder or deleted on
// cancel, a database project converted never, a failed conversion, the disk
// estimate and its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "features/export/ConverterExecutor.h"
#include "features/export/ParaViewExportDialogModel.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/ExportProjectDatabase.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

namespace paraview_export_dialog_model_test {

// Answers as told and records what was asked.
class FakeUi : public TParaViewExportDialogUi {
public:
  bool AskYesNo(const std::string& AText, const std::string& ACaption) override {
    Asked.push_back(ACaption + ": " + AText);
    return OpenAnswer;
  }
  // Warnings are listed apart from the plain questions. WarningAnswer serves both the disk space
  // question and the overwrite question, so its value at the time of the call decides.
  bool AskYesNoWarning(const std::string& AText, const std::string& ACaption) override {
    Warned.push_back(ACaption + ": " + AText);
    return WarningAnswer;
  }
  void ShowError(const std::string& AText, const std::string& ACaption) override {
    Errors.push_back(ACaption + ": " + AText);
  }
  std::optional<std::string> ChooseFolder() override { return Folder; }
  bool OpenFolder(const std::string& AFolder) override {
    Opened.push_back(AFolder);
    return true;
  }

  std::optional<std::string> Folder;
  // The defaults carry an export through to its end: warnings are accepted, and the offer to open
  // the folder is declined.
  bool WarningAnswer = true;
  bool OpenAnswer = false;
  std::vector<std::string> Asked, Warned, Errors, Opened;
};

// A 2D project's folders and the stand-in converter, which writes the strip's database.
struct ConvertingFixture {
  // Neither the temp folder nor the database's target folder exists at the start, so a conversion
  // has to cope with the first and make the second. The output folder does exist, as if picked by
  // the user.
  ConvertingFixture() {
    fs::create_directories(Dir.Path("strip.q2dxdat"));
    std::ofstream(Dir.Path("strip.q2dxdat/results.bin")) << std::string(1000, 'x');
    Config.FProjectDataFolder = Dir.Path("strip.q2dxdat");
    Config.FProjectTempFolder = Dir.Path("missing_temp");
    Config.FProjectName = "Strip";
    Config.FDatabaseFileTargetDirectory = Dir.Path("dbtemp");
    fs::create_directories(Dir.Path("out"));
    Ui.Folder = Dir.Path("out");
    SetConverterFolder(fs::path(QVX_TEST_FAKE_CONVERTER).parent_path().string());
  }
  // The converter folder is set through a free function and outlasts this object, so it is reset
  // for the tests that follow.
  ~ConvertingFixture() { SetConverterFolder(std::nullopt); }
  std::string ExportFolder() const { return Dir.Path("out/Strip - ParaViewExport"); }

  ScopedDorvelLibrary Library;
  ScopedTempFolder Dir;
  TParaViewExportConfig Config;
  FakeUi Ui;
};

// With the error_code overload a folder that does not exist gives an empty range, so the answer is
// false and not an exception.
bool HasMeshOnlyPieces(const std::string& AFolder) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(AFolder, error))
    if (entry.path().filename().string().find("mesh_only") != std::string::npos) return true;
  return false;
}

}  // namespace paraview_export_dialog_model_test

using namespace paraview_export_dialog_model_test;

TEST(ParaViewExportDialogModel, ConvertsListsAndExportsGeometryOnlyWhenNothingIsTicked) {
  ConvertingFixture f;
  TParaViewExportDialogModel model(nullptr, f.Ui);
  // No facade was passed in, so the model has to bring its own for the database it converts.
  ASSERT_TRUE(model.OwnsFacade());
  model.UseConfig(f.Config);
  ASSERT_TRUE(model.Prepare()) << ::testing::PrintToString(f.Ui.Errors);
  // The model works on the caller's config and not on a copy: Prepare writes the path of the new
  // database into f.Config, where the later checks read it.
  EXPECT_EQ(f.Config.FDatabaseFile, f.Dir.Path("dbtemp/data.db"));
  EXPECT_TRUE(fs::exists(f.Config.FDatabaseFile));
  EXPECT_FALSE(model.NodalNames().empty());
  EXPECT_FALSE(model.StressPointNames().empty());
  const std::vector<std::string> nodal = model.NodalNames();
  EXPECT_TRUE(std::is_sorted(nodal.begin(), nodal.end()));
  EXPECT_TRUE(f.Ui.Warned.empty());  // the drive has room

  ASSERT_TRUE(model.Export({}, {}));
  EXPECT_TRUE(HasMeshOnlyPieces(f.ExportFolder()));
  // Deleted after the export (the box ticked); the question to open the folder answered No.
  EXPECT_FALSE(fs::exists(f.Config.FDatabaseFile));
  ASSERT_EQ(f.Ui.Asked.size(), 1u);
  EXPECT_EQ(f.Ui.Asked[0],
            "ParaView export finished: Would you like to open the folder containing the exported files?");
  EXPECT_TRUE(f.Ui.Opened.empty());
  // The message is evaluated just when the check fails, that is when the list has an entry, so
  // Errors[0] does not index an empty list.
  EXPECT_TRUE(f.Ui.Errors.empty()) << f.Ui.Errors[0];
  model.Close(true);
}

TEST(ParaViewExportDialogModel, AnExistingExportFolderIsReplacedOnlyAfterYes) {
  ConvertingFixture f;
  fs::create_directories(f.ExportFolder());
  std::ofstream(f.ExportFolder() + "/old.txt") << "old";
  TParaViewExportDialogModel model(nullptr, f.Ui);
  model.UseConfig(f.Config);
  ASSERT_TRUE(model.Prepare());
  // Changed after Prepare, because a No to a disk space warning there would end the dialog before
  // Export is reached.
  f.Ui.WarningAnswer = false;
  EXPECT_FALSE(model.Export({}, {}));
  ASSERT_EQ(f.Ui.Warned.size(), 1u);
  EXPECT_EQ(f.Ui.Warned[0],
            "Confirm overwrite: The selected folder already contains a ParaView folder regarding to "
            "this project.\r\nDo you want to replace it?");
  EXPECT_TRUE(fs::exists(f.ExportFolder() + "/old.txt"));
  // Refusing the overwrite keeps the converted database, so the same model can export again
  // without another Prepare.
  EXPECT_TRUE(fs::exists(f.Config.FDatabaseFile));
  // A cancelled folder choice stops as well.
  f.Ui.Folder.reset();
  EXPECT_FALSE(model.Export({}, {}));
  // Still one warning: the folder is chosen first, and without one the overwrite question is not
  // asked.
  EXPECT_EQ(f.Ui.Warned.size(), 1u);
  // Yes replaces it, the ticked names exported.
  f.Ui.Folder = f.Dir.Path("out");
  f.Ui.WarningAnswer = true;
  ASSERT_TRUE(model.Export({model.NodalNames().front()}, {}));
  EXPECT_FALSE(fs::exists(f.ExportFolder() + "/old.txt"));
  EXPECT_TRUE(fs::exists(f.ExportFolder()));
}

TEST(ParaViewExportDialogModel, UntickedDeleteMovesTheDatabaseIntoTheExportFolder) {
  ConvertingFixture f;
  TParaViewExportDialogModel model(nullptr, f.Ui);
  model.UseConfig(f.Config);
  // Comes after UseConfig because the choice is stored in the config in use, as the next check
  // shows.
  model.SetDeleteDatabase(false);
  EXPECT_FALSE(f.Config.FDeleteDatabase);
  ASSERT_TRUE(model.Prepare());
  // Taken before the export, since the file is gone from this place afterwards. The equal size
  // later shows that the database arrived whole.
  const auto size = fs::file_size(f.Config.FDatabaseFile);
  ASSERT_TRUE(model.Export({}, {}));
  EXPECT_FALSE(fs::exists(f.Config.FDatabaseFile));
  ASSERT_TRUE(fs::exists(f.ExportFolder() + "/data.db"));
  EXPECT_EQ(fs::file_size(f.ExportFolder() + "/data.db"), size);
  EXPECT_TRUE(f.Ui.Errors.empty());
}

TEST(ParaViewExportDialogModel, CancellingAfterAConversionDeletesTheDatabase) {
  ConvertingFixture f;
  TParaViewExportDialogModel model(nullptr, f.Ui);
  model.UseConfig(f.Config);
  ASSERT_TRUE(model.Prepare());
  ASSERT_TRUE(fs::exists(f.Config.FDatabaseFile));
  // False means that the dialog was left without an export, so the converted database has no
  // further use and is removed.
  model.Close(false);
  EXPECT_FALSE(fs::exists(f.Config.FDatabaseFile));
  EXPECT_FALSE(fs::exists(f.ExportFolder()));
}

TEST(ParaViewExportDialogModel, AFailedConversionIsSaidAndClosesTheDialog) {
  ConvertingFixture f;
  ::setenv("QVX_FAKE_CONVERTER_EXIT", "14", 1);  // SQLite's "cannot open"
  TParaViewExportDialogModel model(nullptr, f.Ui);
  model.UseConfig(f.Config);
  // EXPECT rather than ASSERT: a fatal failure would return before unsetenv and leave the variable
  // set for later tests in this process.
  EXPECT_FALSE(model.Prepare());
  ::unsetenv("QVX_FAKE_CONVERTER_EXIT");
  ASSERT_EQ(f.Ui.Errors.size(), 1u);
  EXPECT_EQ(f.Ui.Errors[0], "Database conversion failed: " + ConverterResultCodeToText(14));
  EXPECT_TRUE(f.Config.FDatabaseFile.empty());
}

TEST(ParaViewExportDialogModel, ADatabaseProjectIsNeitherConvertedNorDisconnectedAndIgnoresTheBox) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  WriteExportDatabase(dir.Path("project.db"), {});
  TProjectDBFacade facade;
  ASSERT_EQ(facade.Connect(dir.Path("project.db"), true), TDBFacade::dbsConnected);
  TParaViewExportConfig config;
  config.FProjectName = "Dam";
  config.FDatabaseFileTargetDirectory = dir.Path("dbtemp");
  // For a converted project this setting moves the database into the export folder. Here it must
  // have no effect, since the file is the project itself.
  config.FDeleteDatabase = false;
  FakeUi ui;
  fs::create_directories(dir.Path("out"));
  ui.Folder = dir.Path("out");
  SetConverterFolder(dir.Path("no_converter_here"));  // a conversion would fail
  TParaViewExportDialogModel model(&facade, ui);
  EXPECT_FALSE(model.OwnsFacade());
  model.UseConfig(config);
  ASSERT_TRUE(model.Prepare());
  EXPECT_TRUE(config.FDatabaseFile.empty());
  ASSERT_TRUE(model.Export({}, {}));
  SetConverterFolder(std::nullopt);
  EXPECT_EQ(facade.GetDatabaseConnectionState(), TDBFacade::dbsConnected);
  EXPECT_FALSE(fs::exists(dir.Path("out/Dam - ParaViewExport/project.db")));
  EXPECT_TRUE(fs::exists(dir.Path("project.db")));
  EXPECT_TRUE(ui.Errors.empty());
  // Cancelling deletes a converted database, but this one came with the connected facade and has
  // to remain.
  model.Close(false);
  EXPECT_TRUE(fs::exists(dir.Path("project.db")));
}

TEST(ParaViewExportDialogModel, TheDiskEstimateCountsTheProjectFoldersOwnFilesAndAsks) {
  ScopedTempFolder dir;
  TParaViewExportConfig config;
  config.FProjectDataFolder = dir.Path("data");
  config.FProjectTempFolder = dir.Path("temp");
  config.FDatabaseFileTargetDirectory = dir.Path("dbtemp");
  FakeUi ui;
  TParaViewExportDialogModel model(nullptr, ui);
  model.UseConfig(config);
  // Neither folder exists: size 0, and any free space passes.
  EXPECT_EQ(model.GetProjectSizeGB(), 0.0);
  // 1e-9 GB is one byte, less than the files made below, so Prepare has to warn whatever room the
  // real drive has.
  model.SetFreeDiskSpace([](const std::string&) { return 1e-9; });
  // Files directly in the folders count, a subfolder's not.
  fs::create_directories(dir.Path("data/sub"));
  fs::create_directories(dir.Path("temp"));
  std::ofstream(dir.Path("data/a.bin")) << std::string(3000, 'a');
  std::ofstream(dir.Path("data/sub/b.bin")) << std::string(5000, 'b');
  std::ofstream(dir.Path("temp/c.bin")) << std::string(2000, 'c');
  // 3000 bytes in data plus 2000 in temp; with the subfolder it would be 10000. A GB is 1e9 bytes
  // here, not 2^30.
  EXPECT_DOUBLE_EQ(model.GetProjectSizeGB(), 5000 / 1e9);
  EXPECT_DOUBLE_EQ(TParaViewExportDialogModel::GetFolderSizeGB(dir.Path("data")), 3000 / 1e9);
  // The database's target folder need not exist before the conversion, so free space must be
  // obtainable for a path not yet made.
  EXPECT_GT(TParaViewExportDialogModel::GetFreeDiskSpaceGB(dir.Path("not/made/yet")), 0.0);
  // Too little room: the warning; No closes the dialog before any conversion.
  ui.WarningAnswer = false;
  EXPECT_FALSE(model.Prepare());
  ASSERT_EQ(ui.Warned.size(), 1u);
  EXPECT_EQ(ui.Warned[0],
            "ParaView export: There might be insufficient disk space to complete the ParaView export. "
            "Would you like to continue?");
  // A conversion would have created dbtemp, so its absence shows that none was started.
  EXPECT_FALSE(fs::exists(dir.Path("dbtemp")));
}
