/*
 * Exercises TProjectFiler, which finds, modifies, deletes and saves the files of a project, and
 * TSpecialFile, the reference file that records the current project and the files marked as
 * deleted. A filer works either in place, directly in the project's data folder, or in a separate
 * working folder whose content reaches the data folder on save. Each test builds real files in a
 * temporary folder of its own and checks the disk afterwards. The state lives in the reference
 * file under a lock, so filers on the same working folder share it. The retry policy and the
 * multiple-instances flag are global, and the fixture resets them after each test.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "project/ProjectFiler.h"
#include "project/StartupFlags.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace project_filer_test {

// The UTF-8 byte order mark, which the reference file starts with when it is written.
const std::string BOM = "\xEF\xBB\xBF";
const std::string Ref = std::string(TProjectFiler::ReferenceFileName);

// Uses lstat so that a symbolic link counts as present even if its target is gone.
bool Exists(const std::string& APath) {
  struct stat st {};
  return ::lstat(APath.c_str(), &st) == 0;
}

std::string Read(const std::string& APath) { return test::ScopedTempFolder::ReadPath(APath); }

using test::ScopedEnv;

// A project "Tunnel" (.q2dx with data folder .q2dxdat) under projects/, and a
// working folder work/, in a fresh temporary folder; the reference file's lock
// is tried only a few times, so that a held lock fails quickly.
class ProjectFiler : public ::testing::Test {
protected:
  // Three attempts, 1 ms apart. Tests that hold a lock on purpose would otherwise wait for the
  // normal policy to run out.
  void SetUp() override { TSpecialFile::SetRetryPolicy(3, 1); }
  // Puts back what SetUp changed and also clears the instance flag, so that a test which stopped
  // early doesn't affect the next one.
  void TearDown() override {
    TSpecialFile::SetRetryPolicy(FAttempts, FInterval);
    SetAllowMultipleInstances(false);
  }

  std::string Base() const { return FDir.Path("projects/Tunnel"); }
  std::string DataDir() const { return FDir.Path("projects/Tunnel.q2dxdat/"); }
  std::string WorkDir() const { return FDir.Path("work/"); }
  std::string Data(const std::string& AName, const std::string& AContent = "") const {
    return FDir.WriteFile("projects/Tunnel.q2dxdat/" + AName, AContent);
  }
  std::string Work(const std::string& AName, const std::string& AContent = "") const {
    return FDir.WriteFile("work/" + AName, AContent);
  }
  // Built from the project file's path. No working folder is given, so the data folder itself
  // plays that part and writes go straight into it.
  std::unique_ptr<TProjectFiler> InPlace() const {
    return std::make_unique<TProjectFiler>(Base() + ".q2dx", ".q2dxdat", ".q2dx");
  }
  // Built from a separate working folder. The data extension is passed without its dot on purpose,
  // since the filer normalises it. The prompt decides about work left in the folder; by default it
  // declines, and the leftovers are removed.
  std::unique_ptr<TProjectFiler> Temporary(TUserPromptFunction APrompt = ShouldRestoreNo) const {
    return std::make_unique<TProjectFiler>("q2dxdat", ".q2dx", WorkDir(), std::move(APrompt));
  }
  std::unique_ptr<TProjectFiler> OpenedInWorkDir() const {
    auto filer = Temporary();
    EXPECT_TRUE(filer->OpenProject(Base() + ".q2dx"));
    return filer;
  }

  test::ScopedTempFolder FDir;
  // Field initialisers run when the fixture is constructed, before SetUp, so these two hold the
  // policy from before the test.
  int FAttempts = TSpecialFile::RetryAttempts();
  int FInterval = TSpecialFile::RetryIntervalMs();
};

TEST_F(ProjectFiler, ExtensionsAndFileNames) {
  struct TExtCase {
    const char* Ext;
    int Nr;
    const char* Expected;
  };
  // The number's width depends on the extension. Without one it takes three digits (5 gives .005),
  // after .s or .l two (7 gives .s07), and after .ph none are added (1 gives .ph1). A number of -1
  // means no number. Blanks are trimmed, a missing dot is added and a lone dot counts as empty.
  const TExtCase exts[] = {{".ph", 1, ".ph1"}, {"", 5, ".005"},        {".s", 7, ".s07"},   {"ph", -1, ".ph"},
                           {".", -1, ""},      {".ph", 123, ".ph123"}, {" .l ", 3, ".l03"}, {".calc.l", 3, ".calc.l03"},
                           {"", -1, ""}};
  for (const auto& c : exts) EXPECT_EQ(TProjectFiler::BuildExtension(c.Ext, c.Nr), c.Expected) << c.Ext << c.Nr;

  auto filer = InPlace();
  struct TNameCase {
    const char* Name;
    const char* Ext;
    int Nr;
    const char* Expected;
  };
  // The folder part is dropped and an empty name becomes "data". A name keeps its own extension if
  // neither an extension nor a number is given. Otherwise the last extension is replaced: a.b.c
  // with number 1 becomes a.b.001.
  const TNameCase names[] = {{"/x/Tunnel.log", "", -1, "Tunnel.log"},
                             {"", ".q2dx", -1, "data.q2dx"},
                             {"Tunnel.ph", ".ph", 2, "Tunnel.ph2"},
                             {"", "", 5, "data.005"},
                             {" /x/a.b.c ", "", 1, "a.b.001"}};
  for (const auto& c : names) EXPECT_EQ(filer->BuildFileName(c.Name, c.Ext, c.Nr), c.Expected) << c.Name;
}

TEST_F(ProjectFiler, StoredNamesAndProjectPaths) {
  auto filer = InPlace();
  EXPECT_EQ(filer->GetStoredFileName("Tunnel.q2dx"), "data.q2dx");
  EXPECT_EQ(filer->GetStoredFileName("Tunnel"), "data");
  EXPECT_EQ(filer->GetStoredFileName("TUNNEL.S01"), "data.S01");
  EXPECT_EQ(filer->GetStoredFileName("Tunnel2.q2dx"), "Tunnel2.q2dx");
  // Either extension, that of the data folder or that of the project file, is cut off to reach the
  // same base path. A path without one comes back unchanged.
  EXPECT_EQ(filer->NormalizeProjectPath("/p/Tunnel.q2dxdat/"), "/p/Tunnel");
  EXPECT_EQ(filer->NormalizeProjectPath(" /p/Tunnel.Q2DX "), "/p/Tunnel");
  EXPECT_EQ(filer->NormalizeProjectPath("/p/Tunnel"), "/p/Tunnel");
  EXPECT_EQ(filer->NormalizeProjectPath(""), "");
  EXPECT_EQ(filer->ProjectExtension(), ".q2dx");
  EXPECT_EQ(TProjectFiler::NormalizeExtension("."), "");
}

// The layout of a project, opened in place: files are found by name whatever
// their letter case, and come back as they are on disk.
TEST_F(ProjectFiler, InPlaceFindsFilesWhateverTheirCase) {
  Data("data.q2dx", "P");
  Data("Tunnel.s01", "old name");
  Data("DATA.S02", "upper case");
  auto filer = InPlace();
  EXPECT_FALSE(filer->HasTempDir());
  EXPECT_EQ(filer->GetProjectName(), "Tunnel");
  EXPECT_EQ(filer->GetProjectBase(), Base());
  EXPECT_EQ(filer->GetProjectDirectory(), DataDir());
  EXPECT_EQ(filer->GetProjectDirectoryAndName(), DataDir() + "data");
  EXPECT_EQ(filer->GetFileRead(".q2dx", -1), DataDir() + "data.q2dx");
  // Files still stored under the project's name are found as well as those called "data".
  EXPECT_EQ(filer->GetFileRead(".s", 1), DataDir() + "Tunnel.s01");
  EXPECT_EQ(filer->GetFileRead(".S", 2), DataDir() + "DATA.S02");
  EXPECT_EQ(filer->GetFileRead(".s", 3), "");
  EXPECT_TRUE(filer->DoesFileExist(".s", 2));
  // Writing replaces the existing file instead of adding a second one in other letters.
  EXPECT_EQ(filer->GetFileWrite(".s", 2), DataDir() + "DATA.S02");
  // No file with number 3 exists in any spelling, so the default name is used.
  EXPECT_EQ(filer->GetFileWrite(".s", 3), DataDir() + "data.s03");
  std::vector<std::string> found;
  filer->GetFilesReadEndingWithExtension(found, ".s", 2);
  // The second call adds to the list and doesn't replace it. The entries are bare names as spelled
  // on disk, without a folder.
  filer->GetFilesReadEndingWithExtension(found, ".S", 1);
  EXPECT_EQ(found, (std::vector<std::string>{"DATA.S02", "Tunnel.s01"}));
}

TEST_F(ProjectFiler, DataFolderIsFoundInAnyCase) {
  FDir.WriteFile("projects/TUNNEL.Q2DXDAT/Data.Q2DX", "P");
  auto filer = InPlace();
  EXPECT_EQ(filer->GetProjectDirectory(), FDir.Path("projects/TUNNEL.Q2DXDAT/"));
  EXPECT_EQ(filer->GetFileRead(".q2dx", -1), FDir.Path("projects/TUNNEL.Q2DXDAT/Data.Q2DX"));
}

TEST_F(ProjectFiler, WorkingCopiesComeFirstAndAreMadeOnModify) {
  Data("data.q2dx", "P");
  Data("data.s01", "data");
  Data("Tunnel.s03", "old");
  auto filer = OpenedInWorkDir();
  EXPECT_TRUE(filer->HasTempDir());
  EXPECT_EQ(filer->TempDir(), WorkDir());
  Work("data.s01", "work");
  // The file exists in both folders, and the working copy wins.
  EXPECT_EQ(filer->GetFileRead(".s", 1), WorkDir() + "data.s01");
  EXPECT_EQ(filer->GetFileModify(".s", 1), WorkDir() + "data.s01");
  // This file exists just in the data folder and under the old name. Asking to modify it makes a
  // copy in the working folder under the "data" name and leaves the original as it was, so nothing
  // in the project changes before a save.
  EXPECT_EQ(filer->GetFileModify(".s", 3), WorkDir() + "data.s03");
  EXPECT_EQ(Read(WorkDir() + "data.s03"), "old");
  EXPECT_EQ(Read(DataDir() + "Tunnel.s03"), "old");
  // With no file to copy, the call answers where the file would go but doesn't create it.
  EXPECT_EQ(filer->GetFileModify(".s", 9), WorkDir() + "data.s09");
  EXPECT_FALSE(Exists(WorkDir() + "data.s09"));
  EXPECT_EQ(filer->GetFileWrite("", "", -1), WorkDir() + "data");
}

// The original is read-only. A copy that took over its permission bits couldn't be edited, so the
// owner's write bit must be set on it.
TEST_F(ProjectFiler, ModifyCopyIsWritable) {
  const std::string original = Data("data.s05", "x");
  ::chmod(original.c_str(), 0444);
  auto filer = OpenedInWorkDir();
  const std::string copy = filer->GetFileModify(".s", 5);
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST_F(ProjectFiler, DeletedFilesStayHiddenUntilSaveRemovesThem) {
  Data("data.q2dx", "P");
  Data("data.s01", "1");
  Data("Tunnel.s02", "2");
  auto filer = OpenedInWorkDir();
  Work("data.s03", "3");
  EXPECT_TRUE(filer->DeleteFile(".s", 1));
  EXPECT_TRUE(filer->DeleteFile(".s", 2));
  EXPECT_TRUE(filer->DeleteFile(".s", 3));
  EXPECT_TRUE(filer->DeleteFile(".s", 4));  // nothing to delete
  EXPECT_EQ(filer->GetFileRead(".s", 1), "");
  EXPECT_EQ(filer->GetFileRead(".s", 2), "");  // also under the project's own name
  EXPECT_EQ(filer->GetFileRead(".s", 3), "");
  EXPECT_TRUE(Exists(DataDir() + "data.s01"));
  EXPECT_TRUE(Exists(DataDir() + "Tunnel.s02"));
  EXPECT_FALSE(Exists(WorkDir() + "data.s03"));
  // Marks carry the names found on disk, in the order of deletion. data.s03 was in the working
  // folder alone and is removed at once, but is marked too. Number 4 existed nowhere and leaves no
  // mark although its deletion reports success.
  EXPECT_EQ(filer->ReferenceFile().GetMarkedDeleted(),
            (std::vector<std::string>{"data.s01", "Tunnel.s02", "data.s03"}));
  std::vector<std::string> listed;
  filer->GetFilesReadEndingWithExtension(listed, ".s", 1);
  EXPECT_TRUE(listed.empty());

  std::vector<std::string> errors;
  EXPECT_TRUE(filer->SaveProject(&errors, false));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Exists(DataDir() + "data.s01"));
  EXPECT_FALSE(Exists(DataDir() + "Tunnel.s02"));
  // A save renames files from the project's name to "data", so this checks that the deleted file
  // didn't return under its new name.
  EXPECT_FALSE(Exists(DataDir() + "data.s02"));
  // The save has carried out the marks and must clear them. Otherwise a file written later under
  // one of these names would stay hidden.
  EXPECT_TRUE(filer->ReferenceFile().GetMarkedDeleted().empty());
}

TEST_F(ProjectFiler, SaveMovesTheWorkingContentIntoTheDataFolder) {
  Data("data.q2dx", "P1");
  Data("Tunnel.s02", "old");
  Data("import_logs/run.log", "old log");
  auto filer = OpenedInWorkDir();
  Work("data.q2dx", "P2");
  Work("Phase_1/result.bin", "r");
  // The same log exists in both folders. On save the older one keeps its name and the new one gets
  // a number, so neither is lost.
  Work("import_logs/run.log", "new log");
  Work("scratch/tmp.txt", "t");
  std::vector<std::string> errors;
  ASSERT_TRUE(filer->SaveProject(&errors, false));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Read(DataDir() + "data.q2dx"), "P2");
  EXPECT_EQ(Read(DataDir() + "data.s02"), "old");  // stored under "data" from now on
  EXPECT_FALSE(Exists(DataDir() + "Tunnel.s02"));
  EXPECT_EQ(Read(DataDir() + "Phase_1/result.bin"), "r");
  EXPECT_EQ(Read(DataDir() + "import_logs/run.log"), "old log");
  EXPECT_EQ(Read(DataDir() + "import_logs/run_1.log"), "new log");
  EXPECT_FALSE(Exists(DataDir() + "scratch"));
  EXPECT_TRUE(Exists(WorkDir() + "scratch/tmp.txt"));  // not a folder of the project
  // The working content is moved, not copied, but the reference file stays behind because the
  // filer still keeps its state there.
  EXPECT_FALSE(Exists(WorkDir() + "data.q2dx"));
  EXPECT_TRUE(Exists(WorkDir() + Ref));
  EXPECT_EQ(Read(Base() + ".q2dx"), "P2");  // the project file beside the folder
}

TEST_F(ProjectFiler, ANewProjectIsSavedIntoANewDataFolder) {
  auto filer = Temporary();
  // Opening succeeds although neither the project file nor its data folder exists yet. The save
  // further down creates both.
  ASSERT_TRUE(filer->OpenProject(FDir.Path("projects/New.q2dx")));
  Work("data.q2dx", "N");
  Work("data.s01", "1");
  ASSERT_TRUE(filer->SaveProject(FDir.Path("projects/New"), nullptr, false, false));
  EXPECT_EQ(Read(FDir.Path("projects/New.q2dxdat/data.s01")), "1");
  EXPECT_EQ(Read(FDir.Path("projects/New.q2dx")), "N");
}

TEST_F(ProjectFiler, RelevancePredicateKeepsOrCopiesFiles) {
  Data("data.q2dx", "P");
  auto filer = OpenedInWorkDir();
  Work("skip.tmp", "s");
  Work("copy.keep", "c");
  // The save asks this predicate about a file and a planned operation. Refusing all operations
  // leaves skip.tmp where it is. Accepting just the copy makes the save copy the file and not move
  // it, so copy.keep ends up in both folders.
  filer->SetOnIsRelevantFile([](const std::string& AName, TFileOp AOp) {
    if (AName == "skip.tmp") return false;
    if (AName == "copy.keep") return AOp == foCopyFile;
    return true;
  });
  ASSERT_TRUE(filer->SaveProject(nullptr, false));
  EXPECT_FALSE(Exists(DataDir() + "skip.tmp"));
  EXPECT_TRUE(Exists(WorkDir() + "skip.tmp"));
  EXPECT_EQ(Read(DataDir() + "copy.keep"), "c");
  EXPECT_TRUE(Exists(WorkDir() + "copy.keep"));
}

TEST_F(ProjectFiler, SaveFailsWithoutAProjectFileAndCanIgnoreIt) {
  Data("data.s01", "1");
  auto filer = OpenedInWorkDir();
  EXPECT_FALSE(filer->SaveProject(nullptr, false));  // no data.q2dx to put beside the folder
  EXPECT_TRUE(filer->SaveProject(nullptr, true));
  // The first filer must be gone before the next one is made. While it is in use, a newcomer
  // shares its project and there would be something to save.
  filer.reset();
  auto fresh = Temporary();
  EXPECT_FALSE(fresh->SaveProject(nullptr, true));  // no project at all
}

TEST_F(ProjectFiler, SaveAsCopiesIntoTheNewProject) {
  Data("data.q2dx", "P");
  Data("data.s01", "1");
  Data("Phase_2/a.bin", "a");
  auto filer = OpenedInWorkDir();
  Work("data.s05", "5");
  std::vector<std::string> errors;
  // A save under another name takes the files of both folders. The final false keeps the current
  // working folder; the next test passes true.
  ASSERT_TRUE(filer->SaveProject(FDir.Path("projects/Copy.q2dx"), &errors, false, false));
  EXPECT_TRUE(errors.empty());
  const std::string copyDir = FDir.Path("projects/Copy.q2dxdat/");
  for (const char* name : {"data.q2dx", "data.s01", "data.s05", "Phase_2/a.bin"})
    EXPECT_TRUE(Exists(copyDir + name)) << name;
  EXPECT_TRUE(Exists(DataDir() + "data.s01"));
  EXPECT_TRUE(Exists(DataDir() + "Phase_2/a.bin"));
  // The unsaved file goes to the copy and not to the original project, which stays as it was last
  // saved.
  EXPECT_FALSE(Exists(DataDir() + "data.s05"));
  EXPECT_EQ(Read(FDir.Path("projects/Copy.q2dx")), "P");
  EXPECT_EQ(filer->GetProjectName(), "Copy");
  EXPECT_EQ(filer->GetProjectBase(), FDir.Path("projects/Copy"));
  EXPECT_EQ(filer->GetFileRead(".s", 1), copyDir + "data.s01");
  EXPECT_EQ(filer->TempDir(), WorkDir());
}

TEST_F(ProjectFiler, SaveAsInPlaceMovesTheWorkingFolderAlong) {
  Data("data.q2dx", "P");
  Data("data.s01", "1");
  // A leftover in the target folder. It must be gone afterwards, since the new project should hold
  // exactly the files of the one being saved.
  FDir.WriteFile("projects/Copy.q2dxdat/stale.txt", "old");
  auto filer = InPlace();
  ASSERT_TRUE(filer->SaveProject(FDir.Path("projects/Copy"), nullptr, false, true));
  const std::string copyDir = FDir.Path("projects/Copy.q2dxdat/");
  EXPECT_FALSE(Exists(copyDir + "stale.txt"));
  EXPECT_EQ(Read(copyDir + "data.s01"), "1");
  EXPECT_TRUE(Exists(DataDir() + "data.s01"));
  EXPECT_EQ(filer->TempDir(), copyDir);
  // The working folder has become the new data folder itself, so the filer still works in place
  // and later writes go into the copy.
  EXPECT_FALSE(filer->HasTempDir());
  EXPECT_EQ(filer->GetFileWrite(".s", 2), copyDir + "data.s02");
  // The same name again is an ordinary save.
  EXPECT_TRUE(filer->SaveProject("", nullptr, false, false));
}

TEST_F(ProjectFiler, ReferenceFileCarriesTheStateOnDisk) {
  Data("data.q2dx", "P");
  Data("data.s01", "1");
  auto filer = OpenedInWorkDir();
  ASSERT_TRUE(filer->DeleteFile(".s", 1));
  // The layout of the file: byte order mark, version line, base path of the project, then one line
  // for each deleted name, all ended by CR LF.
  EXPECT_EQ(Read(WorkDir() + Ref), BOM + "[Version:1.0]\r\n" + Base() + "\r\ndata.s01\r\n");
  EXPECT_EQ(filer->ReferenceFile().FullFileName(), WorkDir() + Ref);
  EXPECT_EQ(filer->ReferenceFile().FileVersion(), "1.0");

  // Another user of the working folder changes the state; the getters see it.
  TSpecialFile other(WorkDir() + Ref);
  // This second object writes to the same file. The filer must read the file again for each
  // answer, or it would go on reporting Tunnel.
  other.SetReferenceProject(FDir.Path("projects/Other"));
  EXPECT_EQ(filer->GetProjectName(), "Other");
  // An asterisk stands for no project, which the getters report as empty strings.
  other.SetReferenceProject("*");
  EXPECT_EQ(filer->GetProjectBase(), "");
  EXPECT_EQ(filer->GetProjectDirectory(), "");
}

TEST_F(ProjectFiler, ReferenceFileFormats) {
  // Without a version line the project is on line 0; blank lines and blanks go.
  FDir.WriteFile("old", "/p/Base\r\n a.s01 \r\n\r\nb.s02\n");
  TSpecialFile old(FDir.Path("old"));
  EXPECT_EQ(old.GetReferenceProject(), "/p/Base");
  EXPECT_EQ(old.GetMarkedDeleted(), (std::vector<std::string>{"a.s01", "b.s02"}));
  EXPECT_EQ(old.FileVersion(), "*UNKNOWN*");

  // A missing file is created with its version line; an existing one is left alone.
  TSpecialFile created(FDir.Path("new"));
  EXPECT_EQ(FDir.ReadFile("new"), BOM + "[Version:1.0]\r\n");
  EXPECT_EQ(created.GetReferenceProject(), "*UNKNOWN*");
  created.SetMarkedDeleted({"x"});
  // Marks set before a project is known still need a line for the project above them. A
  // placeholder takes it, or "x" would be read back as the project.
  EXPECT_EQ(FDir.ReadFile("new"), BOM + "[Version:1.0]\r\n*UNKNOWN*\r\nx\r\n");
  created.SetReferenceProject("/p/B");
  // Replacing the project rewrites one line and must keep the marks that follow it.
  EXPECT_EQ(created.GetMarkedDeleted(), std::vector<std::string>{"x"});
  FDir.WriteFile("empty", "");
  TSpecialFile empty(FDir.Path("empty"));
  EXPECT_EQ(FDir.ReadFile("empty"), "");

  // UTF-16 is read as well.
  std::string wide = "\xFF\xFE";
  // Adds a zero byte after each ASCII character, which gives UTF-16 in little-endian order to
  // match the mark FF FE above. The version line is in capitals to show that its letter case
  // doesn't matter.
  for (const char c : std::string("[VERSION:2.0]\r\n/p/W\r\n")) wide += std::string{c, '\0'};
  FDir.WriteFile("wide", wide);
  TSpecialFile w(FDir.Path("wide"));
  EXPECT_EQ(w.FileVersion(), "2.0");
  EXPECT_EQ(w.GetReferenceProject(), "/p/W");
}

TEST_F(ProjectFiler, LocksSerialiseTheHolders) {
  const std::string path = FDir.WriteFile("ref", BOM + "[Version:1.0]\r\n/p/A\r\n");
  TSpecialFile a(path), b(path);
  EXPECT_TRUE(a.LockExclusive());
  // An exclusive lock is counted per object. The second call succeeds at once, and the first
  // unlock returns false because the lock is still held. The second unlock releases it and returns
  // true, and a third has nothing to release and returns false.
  EXPECT_TRUE(a.LockExclusive());
  EXPECT_FALSE(b.LockExclusive());
  EXPECT_FALSE(b.LockReadOnly());
  // Without the lock a read gives no lines at all, so a caller sees an empty result and not a
  // half-written file.
  EXPECT_TRUE(b.ReadLines().empty());
  EXPECT_EQ(a.GetReferenceProject(), "/p/A");
  EXPECT_FALSE(a.UnlockExclusive());
  EXPECT_TRUE(a.UnlockExclusive());
  EXPECT_FALSE(a.UnlockExclusive());
  EXPECT_TRUE(b.LockExclusive());
  EXPECT_TRUE(b.UnlockExclusive());
  // Readers share.
  EXPECT_TRUE(a.LockReadOnly());
  EXPECT_TRUE(b.LockReadOnly());
  EXPECT_EQ(b.GetReferenceProject(), "/p/A");
  EXPECT_TRUE(a.UnlockReadOnly());
  EXPECT_TRUE(b.UnlockReadOnly());
  // An exclusive lock needs the file.
  TSpecialFile missing(FDir.Path("no/such/ref"));
  EXPECT_FALSE(missing.LockExclusive());
  // The basic type has no file behind it. It counts its locks in the same way, so code that uses
  // either type can keep its lock and unlock calls paired.
  TBasicSpecialFile memory;
  EXPECT_TRUE(memory.LockExclusive());
  EXPECT_TRUE(memory.LockExclusive());
  EXPECT_FALSE(memory.UnlockExclusive());
  EXPECT_TRUE(memory.UnlockExclusive());
  EXPECT_EQ(memory.ReferenceProject(), "*UNKNOWN*");
}

TEST_F(ProjectFiler, AnswersNothingWhileAnotherHolderHasTheWorkingFolder) {
  Data("data.q2dx", "P");
  auto filer = OpenedInWorkDir();
  TSpecialFile other(WorkDir() + Ref);
  ASSERT_TRUE(other.LockExclusive());
  // The filer needs the lock even to read its state. Once the attempts are used up it answers with
  // an empty string or false and doesn't throw, and it recovers by itself after the unlock below.
  EXPECT_EQ(filer->GetProjectName(), "");
  EXPECT_EQ(filer->GetFileRead(".q2dx", -1), "");
  EXPECT_FALSE(filer->OpenProject(Base()));
  EXPECT_FALSE(filer->SaveProject(nullptr, true));
  other.UnlockExclusive();
  EXPECT_EQ(filer->GetProjectName(), "Tunnel");
}

TEST_F(ProjectFiler, ThreadsShareOneFiler) {
  Data("data.q2dx", "P");
  auto filer = OpenedInWorkDir();
  std::vector<std::thread> threads;
  // The threads just count wrong answers, 25 rounds in each of four threads, and the main thread
  // checks the total after joining them all.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i)
        if (filer->GetFileRead(".q2dx", -1) != DataDir() + "data.q2dx" || filer->GetProjectName() != "Tunnel") ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ProjectFiler, InterruptedWorkIsRestoredWhenThePromptAgrees) {
  Data("data.q2dx", "P");
  // The returned filer is destroyed at the end of this statement. Its reference file stays in the
  // working folder and still names the project.
  OpenedInWorkDir();  // a session that ends without saving
  Work("data.s01", "unsaved");
  std::string name;
  EXPECT_TRUE(TProjectFiler::FindRestorableProject(WorkDir(), Ref, ".q2dxdat", name));
  EXPECT_EQ(name, Base());

  std::string asked;
  // The prompt runs inside the constructor, with the base path recorded in the reference file.
  // Agreeing keeps both the project and the unsaved files.
  auto restored = Temporary([&](TProjectFiler*, const std::string& ASaved) {
    asked = ASaved;
    return true;
  });
  EXPECT_EQ(asked, Base());
  EXPECT_EQ(restored->GetProjectBase(), Base());
  EXPECT_EQ(restored->GetFileRead(".s", 1), WorkDir() + "data.s01");
  // Ends the use of the folder. The next filer would otherwise count as a second user and would
  // neither ask nor empty anything.
  restored.reset();

  auto declined = Temporary(ShouldRestoreNo);
  EXPECT_EQ(declined->GetProjectBase(), "");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(WorkDir())) left.push_back(e.path().filename());
  // Declining removes the unsaved work. What is left is a reference file that names no project.
  EXPECT_EQ(left, std::vector<std::string>{Ref});
}

TEST_F(ProjectFiler, ASecondFilerOnAFolderInUseLeavesTheFirstAlone) {
  Data("data.q2dx", "P");
  auto first = OpenedInWorkDir();  // nothing to restore: the folder holds only the reference file
  auto second = Temporary(ShouldRestoreNo);
  EXPECT_EQ(first->GetProjectName(), "Tunnel");
  EXPECT_EQ(second->GetProjectName(), "Tunnel");  // the state is shared
  // Work of a filer in use is neither restored nor emptied by a newcomer.
  Work("data.s01", "unsaved");
  bool asked = false;
  // The comma expression records the call and then returns false. If the prompt were asked, it
  // would therefore decline and the work would be deleted, which the checks below would reveal.
  auto third = Temporary([&](TProjectFiler*, const std::string&) { return asked = true, false; });
  EXPECT_FALSE(asked);
  EXPECT_EQ(Read(WorkDir() + "data.s01"), "unsaved");
  EXPECT_EQ(first->GetFileRead(".s", 1), WorkDir() + "data.s01");

  // Once no filer uses the folder, a new one finds the work as before.
  first.reset();
  second.reset();
  third.reset();
  // All three filers have to be released first. The same leftover file now leads to the question,
  // and declining empties the folder.
  auto fresh = Temporary([&](TProjectFiler*, const std::string&) { return asked = true, false; });
  EXPECT_TRUE(asked);
  EXPECT_EQ(fresh->GetProjectName(), "");
  EXPECT_FALSE(Exists(WorkDir() + "data.s01"));
}

TEST_F(ProjectFiler, WhatCountsAsRestorable) {
  FDir.MakeFolder("projects/Tunnel.q2dxdat");
  struct TCase {
    std::string Reference;  // content of the reference file; empty: no reference file
    std::vector<std::string> OtherFiles;
    bool Restorable;
    std::string Name;
  };
  const std::string header = BOM + "[Version:1.0]\r\n";
  // A known project with one mark and no other files isn't worth restoring, while two marks are
  // enough. With no project set, a single other file is enough and the name comes back empty. A
  // project whose data folder is gone is refused whatever files are there, and so is a folder
  // without a reference file.
  const TCase cases[] = {
      {header + Base() + "\r\na\r\n", {}, false, ""},
      {header + Base() + "\r\na\r\nb\r\n", {}, true, Base()},
      {header + "*\r\n", {"x"}, true, ""},
      {header + "*\r\n", {}, false, ""},
      {header + FDir.Path("projects/Gone") + "\r\n", {"x", "y"}, false, ""},
      {"", {"x", "y"}, false, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(i++) + "/";
    FDir.MakeFolder(folder);
    if (!c.Reference.empty()) FDir.WriteFile(folder + Ref, c.Reference);
    for (const auto& f : c.OtherFiles) FDir.WriteFile(folder + f, "");
    std::string name = "unchanged";
    // The index has already moved on, so a failure prints the position of the case counted from 1.
    EXPECT_EQ(TProjectFiler::FindRestorableProject(FDir.Path(folder), Ref, ".q2dxdat", name), c.Restorable) << i;
    if (c.Restorable) {
      EXPECT_EQ(name, c.Name) << i;
    }
  }
}

TEST_F(ProjectFiler, ATemporaryFolderIsEmptiedButADataFolderNever) {
  Work("old.txt", "o");
  Work("sub/x", "x");
  auto filer = Temporary();
  EXPECT_FALSE(Exists(WorkDir() + "old.txt"));
  EXPECT_FALSE(Exists(WorkDir() + "sub"));
  // The constructor has emptied the folder and started a new reference file with the asterisk for
  // no project.
  EXPECT_EQ(Read(WorkDir() + Ref), BOM + "[Version:1.0]\r\n*\r\n");
  filer.reset();

  // In place with a reference file: the state is read from it, nothing is deleted.
  Data("data.q2dx", "P");
  Data("data.s01", "1");
  Data(Ref, BOM + "[Version:1.0]\r\n" + Base() + "\r\n");
  auto inPlace = InPlace();
  EXPECT_FALSE(inPlace->HasTempDir());
  EXPECT_EQ(inPlace->GetProjectName(), "Tunnel");
  EXPECT_TRUE(Exists(DataDir() + "data.s01"));
  // Rebuilding reads the state again. In place, the working folder is the user's own data, so it
  // must never go through the step that empties a temporary folder.
  inPlace->Rebuild();
  EXPECT_TRUE(Exists(DataDir() + "data.s01"));
  EXPECT_TRUE(inPlace->ReferenceFile().IsFileBacked());
}

TEST_F(ProjectFiler, OpenProjectEmptiesOnlyATemporaryFolder) {
  auto filer = OpenedInWorkDir();
  Work("data.s01", "1");
  // Switching projects in a working folder drops the unsaved files of the previous one, which
  // would otherwise be taken for files of the new project.
  ASSERT_TRUE(filer->OpenProject(FDir.Path("projects/Other.q2dx")));
  EXPECT_FALSE(Exists(WorkDir() + "data.s01"));
  EXPECT_EQ(filer->GetProjectName(), "Other");

  Data("data.q2dx", "P");
  auto inPlace = InPlace();
  EXPECT_FALSE(inPlace->OpenProject(""));
  // In place, opening another project just points the filer at another data folder, and the files
  // of the first one stay.
  EXPECT_TRUE(inPlace->OpenProject(FDir.Path("projects/Other.q2dx")));
  EXPECT_EQ(inPlace->TempDir(), FDir.Path("projects/Other.q2dxdat/"));
  EXPECT_TRUE(Exists(DataDir() + "data.q2dx"));
}

TEST_F(ProjectFiler, ConstructionNeedsAFolderOrAProject) {
  EXPECT_THROW(TProjectFiler(".d", ".p", "", nullptr), Exception);
  // The root folder is refused like an empty name, because a working folder is emptied by the
  // filer.
  EXPECT_THROW(TProjectFiler(".d", ".p", "/", nullptr), Exception);
  EXPECT_THROW(TProjectFiler(" ", ".d", ".p"), Exception);
}

TEST_F(ProjectFiler, ManagedFoldersAndUnknownOperations) {
  struct TCase {
    const char* Name;
    bool Managed;
  };
  // A phase folder needs a number after the underscore. Decimal and hexadecimal are accepted, a
  // sign, a letter or nothing is not, and letter case is ignored. Other managed folders go by
  // fixed names. The folder for unloaded proxies isn't among them, so a save doesn't carry it
  // along.
  const TCase cases[] = {{"Phase_1", true},
                         {"phase_12", true},
                         {"Phase_0x10", true},
                         {"Phase_-1", false},
                         {"Phase_x", false},
                         {"Phase_", false},
                         {"OCC_LOGS", true},
                         {"data_proxies", true},
                         {"InitialPhase", true},
                         {"import_backups", true},
                         {"quelto_unloaded_proxies", false},
                         {"scratch", false}};
  for (const auto& c : cases) EXPECT_EQ(TProjectFiler::IsManagedFolder(c.Name), c.Managed) << c.Name;

  auto filer = InPlace();
  // The plus sign turns each lambda into a plain function pointer. The two closures have different
  // types, and the list in braces needs one common type.
  for (auto call : {+[](TProjectFiler& F) { TProjectFiler::GetOperationFuncFor(static_cast<TFileOp>(8)); },
                    +[](TProjectFiler& F) { F.GetIsFileRelevantPredicateFor(static_cast<TFileOp>(8)); }}) {
    try {
      call(*filer);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Unsupported FileOp encountered: 8");
    }
  }
}

TEST_F(ProjectFiler, FileAndFolderSteps) {
  const auto op = [](TFileOp AOp) { return TProjectFiler::GetOperationFuncFor(AOp); };
  const std::string a = FDir.WriteFile("a", "A"), b = FDir.WriteFile("b", "B");
  EXPECT_FALSE(op(foMoveFile)(a, b));  // a move never replaces
  EXPECT_EQ(Read(b), "B");
  EXPECT_TRUE(op(foCopyFile)(a, a));  // onto itself: nothing lost
  EXPECT_EQ(Read(a), "A");
  // Unlike the plain move above, this operation does replace an existing target.
  EXPECT_TRUE(op(foMoveOrCopyFile)(a, b));
  EXPECT_EQ(Read(b), "A");
  EXPECT_FALSE(Exists(a));
  // Deleting something that isn't there counts as success, for files and for folders, so a step
  // can be repeated.
  EXPECT_TRUE(op(foDeleteFile)("", FDir.Path("none")));
  EXPECT_TRUE(op(foDeleteFolder)("", FDir.Path("none/")));

  // Merging keeps what is there and gives the newcomer the first free name.
  FDir.WriteFile("src/run.log", "new");
  FDir.WriteFile("dst/run.log", "0");
  FDir.WriteFile("dst/run_1.log", "1");
  // run.log and run_1.log are taken, so the newcomer becomes run_2.log. The source folder is
  // removed once its content has gone over.
  EXPECT_TRUE(op(foMergeFolder)(FDir.Path("src/"), FDir.Path("dst/")));
  EXPECT_EQ(FDir.ReadFile("dst/run_2.log"), "new");
  EXPECT_FALSE(Exists(FDir.Path("src")));

  // A source folder that cannot be removed after the move (a link stays in it)
  // leaves the content in both places and reports failure.
  FDir.WriteFile("from/data.bin", "d");
  // The file "a" was moved away earlier, so this link points to nothing. Exists can still see it
  // because it doesn't follow links.
  std::filesystem::create_symlink(FDir.Path("a"), FDir.Path("from/link"));
  EXPECT_FALSE(op(foMoveFolder)(FDir.Path("from/"), FDir.Path("to/")));
  EXPECT_EQ(FDir.ReadFile("to/data.bin"), "d");
  EXPECT_EQ(FDir.ReadFile("from/data.bin"), "d");
  EXPECT_TRUE(Exists(FDir.Path("from/link")));
}

TEST_F(ProjectFiler, TemporaryProjectFolder) {
  // Redirects the system's temporary folder into that of the test until the end of the scope, so
  // no real user folder is touched.
  ScopedEnv tmp("TMPDIR", FDir.Folder());
  const std::string own = FDir.Path("QueltoTemp-" + std::to_string(::geteuid()) + "/");
  EXPECT_EQ(TProjectFiler::GetTempProjectDirName(), own);
  struct stat st {};
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  // The mask removes the file type and leaves the permissions: full access for the owner and none
  // for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  {
    test::ScopedCommandLine commandLine({"--tempdir= /x/y "});
    EXPECT_EQ(TProjectFiler::GetTempProjectDirName(), own);  // the key counts only with several instances
    SetAllowMultipleInstances(true);
    // The blanks around the value are trimmed and the closing slash is added.
    EXPECT_EQ(TProjectFiler::GetTempProjectDirName(), "/x/y/");
  }
  // Several instances without the key: a folder of the process's own.
  const std::string processOwn = TProjectFiler::GetTempProjectDirName();
  EXPECT_NE(processOwn, own);
  EXPECT_EQ(processOwn.rfind(FDir.Path("QueltoTemp-"), 0), 0u);
  // The name must stay the same for the life of the process, since callers ask for it again to
  // find files they put there earlier.
  EXPECT_EQ(TProjectFiler::GetTempProjectDirName(), processOwn);
  SetAllowMultipleInstances(false);

  // A name taken by something that is no private folder of the user is not used.
  std::filesystem::remove(own);
  std::filesystem::create_symlink(FDir.Path("elsewhere"), FDir.Path("QueltoTemp-" + std::to_string(::geteuid())));
  // The usual name is now a symbolic link. Using it would put project files wherever the link
  // leads, so another folder is created and later calls keep to it.
  const std::string fresh = TProjectFiler::GetTempProjectDirName();
  EXPECT_NE(fresh, own);
  EXPECT_EQ(fresh.rfind(FDir.Path("QueltoTemp-"), 0), 0u);
  ASSERT_EQ(::lstat(fresh.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(TProjectFiler::GetTempProjectDirName(), fresh);
}

TEST_F(ProjectFiler, DatabaseFiles) {
  ScopedEnv tmp("TMPDIR", FDir.Folder());
  Data("session.db", "s");
  auto filer = InPlace();
  filer->SetDatabaseName("session.db");
  // Within the project the database has the fixed name data.db, while in the temporary folder it
  // goes by its session name. The renames below convert between the two, one for each folder.
  EXPECT_EQ(filer->GetNextGenDataModelProjectPath(), DataDir() + "data.db");
  EXPECT_EQ(filer->GetNextGenDataModelTempPath(), TProjectFiler::GetTempProjectDirName() + "session.db");
  EXPECT_TRUE(filer->RenameProjectDatabaseFileToDefault());
  EXPECT_EQ(Read(DataDir() + "data.db"), "s");
  EXPECT_TRUE(filer->RemoveProjectDatabaseFile());
  EXPECT_FALSE(Exists(DataDir() + "data.db"));
  // The file is already gone, and removing it again still succeeds.
  EXPECT_TRUE(filer->RemoveProjectDatabaseFile());

  // WriteFile takes a path relative to the test's folder, so that prefix is cut from the absolute
  // name.
  FDir.WriteFile(TProjectFiler::GetTempProjectDirName().substr(FDir.Folder().size()) + "data.db", "t");
  EXPECT_TRUE(filer->RenameTempDatabaseFileToSessionID());
  EXPECT_EQ(Read(TProjectFiler::GetTempProjectDirName() + "session.db"), "t");
}

TEST_F(ProjectFiler, ReadOnlyProbeLeavesNothingBehind) {
  EXPECT_FALSE(TProjectFiler::IsDirReadOnly(FDir.Folder()));
  // The probe finds out by creating a file whose name starts with IsReadOnly, and it must clean up
  // after itself.
  for (const auto& e : std::filesystem::directory_iterator(FDir.Folder()))
    EXPECT_NE(e.path().filename().string().rfind("IsReadOnly", 0), 0u);
  // A missing folder can't be written to either and is reported as read-only.
  EXPECT_TRUE(TProjectFiler::IsDirReadOnly(FDir.Path("missing")));
  Data("data.q2dx");
  EXPECT_FALSE(InPlace()->IsProjectDirReadOnly());
  // Root may write regardless of the permission bits, so this part would fail for that user.
  if (::geteuid() != 0) {
    const std::string locked = FDir.MakeFolder("locked");
    ::chmod(locked.c_str(), 0500);
    EXPECT_TRUE(TProjectFiler::IsDirReadOnly(locked));
  }
}

TEST_F(ProjectFiler, ProxyAndWorkingFolders) {
  auto filer = OpenedInWorkDir();
  Work("data_proxies/p", "p");
  filer->RemoveTessikProxies();
  EXPECT_FALSE(Exists(WorkDir() + "data_proxies"));
  filer->ResetProxyUnloadFolder();
  EXPECT_TRUE(Exists(WorkDir() + "quelto_unloaded_proxies"));
  Work("quelto_unloaded_proxies/x", "x");
  // Resetting creates the folder if it is missing and empties it if it exists; both cases end with
  // an empty folder.
  filer->ResetProxyUnloadFolder();
  EXPECT_FALSE(Exists(WorkDir() + "quelto_unloaded_proxies/x"));
  filer->RemoveProxyUnloadFolder();
  EXPECT_FALSE(Exists(WorkDir() + "quelto_unloaded_proxies"));
  // Removes the whole working folder, including the reference file in it.
  filer->RemoveTreeTempDir();
  EXPECT_FALSE(Exists(WorkDir()));

  Data("data.q2dx", "P");
  auto inPlace = InPlace();
  // In place both calls must do nothing, because the working folder is the project's data folder.
  inPlace->RemoveTreeTempDir();
  inPlace->EmptyTempDirExc();
  EXPECT_TRUE(Exists(DataDir() + "data.q2dx"));
}

}  // namespace project_filer_test
