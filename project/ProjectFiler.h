// TProjectFiler: the on-disk layout of one project. A project whose base path is
// B (full path without extension) consists of the project file B + P, the data
// folder B + D + "/" holding the stored files ("data" + extension, or, in older
// projects, the project name + extension), the project database "data.db" and
// managed sub-folders ("Phase_<n>", "InitialPhase", "data_proxies", "OCC_Logs",
// "import_logs", "import_backups"). Files are written and modified in a working
// folder: a separate temporary folder, or the data folder itself. Saving moves
// the working folder's content into the data folder (in place, or into the data
// folder of a new project name).
//
// Every other part of the program asks the filer where to read or write a file
// instead of composing paths itself. A reference file "__reference_project__" in
// a temporary working folder carries the filer's state (the saved project and
// the files deleted since) so that it survives a crash, and it serialises the
// processes that share the working folder: each operation that reads the state
// holds it exclusively (an advisory lock; 101 tries, 50 ms apart).
//
// File names are found without regard to letter case and are returned as they
// are on disk. Folder paths end with "/".
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Observers.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "platform/os/NamedMarkers.h"

namespace qvx {

class TProjectFiler;

// The eight file operations of the filer.
#define QVX_FILE_OP(X) \
  X(foCopyFile)        \
  X(foDeleteFile) X(foMoveFile) X(foMoveOrCopyFile) X(foDeleteFolder) X(foMoveFolder) X(foCopyFolder) X(foMergeFolder)
QVX_ENUM(TFileOp, std::uint8_t, QVX_FILE_OP)
#undef QVX_FILE_OP
using enum TFileOp;

// Decides whether a file takes part in a file operation (true: it does).
using TIsFileRelevantPredicate = std::function<bool(const std::string& AFileName, TFileOp AFileOp)>;
// Decides whether the work found in a temporary folder is restored; ASavedName is
// the saved project base, empty when the work was never saved.
using TUserPromptFunction = std::function<bool(TProjectFiler* ASender, const std::string& ASavedName)>;
bool ShouldRestoreYes(TProjectFiler* ASender, const std::string& ASavedName);
bool ShouldRestoreNo(TProjectFiler* ASender, const std::string& ASavedName);

// One step of a file operation from a source path to a target path.
using TFileOperationFunc = std::function<bool(const std::string& ASource, const std::string& ATarget)>;
// The relevance test of a file operation for one name.
using TFileRelevanceFunc = std::function<bool(const std::string& AName)>;

// --- Reference state -----------------------------------------------------------------

// The reference state kept in memory: locks only count (and always succeed), the
// reference project is remembered, no lines are read or written and no names are
// marked deleted. Used by a filer that works in place without a reference file.
class TBasicSpecialFile : public TObject {
public:
  static constexpr std::string_view UnknownProject = "*UNKNOWN*";

  TBasicSpecialFile() = default;
  ~TBasicSpecialFile() override = default;
  TBasicSpecialFile(const TBasicSpecialFile&) = delete;
  TBasicSpecialFile& operator=(const TBasicSpecialFile&) = delete;

  std::string ClassName() const override { return "TBasicSpecialFile"; }

  virtual std::string GetFileVersion();
  virtual std::string GetReferenceProject();
  virtual std::vector<std::string> ReadLines();
  virtual void WriteLines(const std::vector<std::string>& ALines);
  virtual void WriteHeaderIfEmpty();
  virtual void SetReferenceProject(const std::string& AValue);
  // Nested locks: true when taken. An unlock answers true only when it releases the last level.
  virtual bool LockReadOnly();
  virtual bool LockExclusive();
  virtual bool UnlockReadOnly();
  virtual bool UnlockExclusive();
  // The names marked deleted (a new list for the caller).
  virtual std::vector<std::string> GetMarkedDeleted();
  virtual void SetMarkedDeleted(const std::vector<std::string>& ANames);

  // Empty for the in-memory state.
  const std::string& FullFileName() const { return FFileSpec; }
  std::string FileVersion() { return GetFileVersion(); }
  std::string ReferenceProject() { return GetReferenceProject(); }
  // True for the state kept in a file.
  virtual bool IsFileBacked() const { return false; }

protected:
  // Called with the lock counter guard held, when the first level is taken or the last released.
  virtual bool OpenForLock(bool AExclusive) { return true; }
  virtual void CloseAfterLock(bool AExclusive) {}

  std::string FFileSpec;
  std::int32_t FFileLockReadOnly = 0;
  std::int32_t FFileLockExclusive = 0;
  std::mutex FFileLockGuard;
  std::string FFileProject{UnknownProject};

private:
  bool lock(std::int32_t& ACounter, bool AExclusive);
  bool unlock(std::int32_t& ACounter, bool AExclusive);
};

// The reference state in a file: lines separated by CR LF, in UTF-8 with a
// byte-order mark. Line 0 is the version line "[Version:1.0]" (any first line
// that contains "[Version", case ignored), line 1 the reference project (the
// saved project base, "*" for none), then one name per line of the files marked
// deleted. A file without a version line has the reference project on line 0.
//
// While locked the file is held open under an advisory lock: exclusive for
// LockExclusive (which fails at once when the file does not exist), shared for
// LockReadOnly. Reading and writing without a lock take the lock for the moment.
// Every attempt is repeated up to 101 times, 50 ms apart; reading and writing
// never raise (after the last failure reads give no lines and writes are dropped).
class TSpecialFile : public TBasicSpecialFile {
public:
  static constexpr std::string_view VersionLine = "[Version:1.0]";

  // Creates the file with its version line when it is missing (errors are
  // swallowed); an existing file is left as it is.
  explicit TSpecialFile(std::string AFileSpec);
  ~TSpecialFile() override;

  std::string ClassName() const override { return "TSpecialFile"; }

  std::string GetFileVersion() override;
  std::string GetReferenceProject() override;
  std::vector<std::string> ReadLines() override;
  void WriteLines(const std::vector<std::string>& ALines) override;
  void WriteHeaderIfEmpty() override;
  void SetReferenceProject(const std::string& AValue) override;
  std::vector<std::string> GetMarkedDeleted() override;
  void SetMarkedDeleted(const std::vector<std::string>& ANames) override;
  bool IsFileBacked() const override { return true; }

  // The attempts and their interval for taking the file's lock (101 and 50 ms).
  // Tests shorten them; the values are process-wide.
  static void SetRetryPolicy(int AAttempts, int AIntervalMs);
  static int RetryAttempts();
  static int RetryIntervalMs();

protected:
  bool OpenForLock(bool AExclusive) override;
  void CloseAfterLock(bool AExclusive) override;

private:
  std::mutex FFileStreamGuard;
  int FExclusiveHandle = -1;  // the held file while locked exclusively
  int FReadOnlyHandle = -1;   // the held file while locked read-only
};

// --- The filer -------------------------------------------------------------------------

class TProjectFiler : public TObservable {
public:
  static constexpr std::string_view ReferenceFileName = "__reference_project__";
  static constexpr std::string_view DefaultDatabaseName = "data.db";
  static constexpr std::string_view ProxyUnloadFolderName = "quelto_unloaded_proxies";

  // A filer whose working folder is the separate folder ATempDir. Work found
  // there is restored when the prompt agrees (or when AUserPromptFunction is
  // empty); otherwise the folder is emptied. A folder that another filer (of
  // this process or another) uses already is neither restored nor emptied: the
  // new filer shares its state, and nothing is written. Raises Exception when
  // ATempDir is empty or the root folder.
  TProjectFiler(const std::string& ADirExt, const std::string& AProjExt, const std::string& ATempDir,
                TUserPromptFunction AUserPromptFunction);
  // A filer that works in the data folder of AProject itself. Raises Exception
  // when AProject is empty.
  TProjectFiler(const std::string& AProject, const std::string& ADirExt, const std::string& AProjExt);
  // Leaves every folder on disk.
  ~TProjectFiler() override;
  TProjectFiler(const TProjectFiler&) = delete;
  TProjectFiler& operator=(const TProjectFiler&) = delete;

  std::string ClassName() const override { return "TProjectFiler"; }

  // Makes AProject the project: a temporary working folder is emptied, otherwise
  // the working folder becomes the new data folder. False when the reference
  // state could not be locked (or, working in place, when AProject is empty).
  bool OpenProject(const std::string& AProject);
  // Saves the working folder into the data folder. Failed steps are named in
  // AErrorFiles (when given); with AIgnoreCopyMoveErrors they do not stop the
  // remaining steps and the result is true.
  bool SaveProject(std::vector<std::string>* AErrorFiles, bool AIgnoreCopyMoveErrors);
  // Saves as AProject (the current project when empty); with AFirstEmptyTargetDir
  // an existing target data folder is emptied first.
  bool SaveProject(const std::string& AProject, std::vector<std::string>* AErrorFiles, bool AIgnoreCopyMoveErrors,
                   bool AFirstEmptyTargetDir);
  // Initialises the working folder again (restoring or emptying it), unless
  // another filer uses it, whose state this one then takes.
  void Rebuild();

  // Names and folders; each reads the reference state first and is empty when it
  // cannot be locked.
  std::string GetProjectName();
  std::string GetProjectBase();
  std::string GetProjectDirectory();
  // The project directory + "data".
  std::string GetProjectDirectoryAndName();
  // The folder for temporary project copies, always with a trailing "/". One
  // instance: the user's own folder "QueltoTemp-<user id>" in the temporary
  // folder (created private to the user; a fresh private folder of the process
  // when that name is taken by something else). Several instances
  // (ALLOW_MULTIPLE_INSTANCES): the command-line key "tempdir" when given, else a
  // fresh private folder of the process.
  static std::string GetTempProjectDirName();
  std::string GetNextGenDataModelTempPath();
  std::string GetNextGenDataModelProjectPath();

  // The file to read: the working copy, else (unless deleted) the data folder's
  // file; empty when neither exists.
  virtual std::string GetFileRead(const std::string& AFileName, const std::string& AFileExt, int ANr);
  std::string GetFileRead(const std::string& AFileExt, int ANr) { return GetFileRead("", AFileExt, ANr); }
  std::string GetFileRead(int ANr) { return GetFileRead("", "", ANr); }
  std::string GetFileReadFullName(const std::string& AFileName) { return GetFileRead(AFileName, "", -1); }
  // The working-folder path to write to (nothing is looked up but the letter
  // case of an existing working copy).
  std::string GetFileWrite(const std::string& AFileName, const std::string& AFileExt, int ANr);
  std::string GetFileWrite(const std::string& AFileExt, int ANr) { return GetFileWrite("", AFileExt, ANr); }
  std::string GetFileWrite(int ANr) { return GetFileWrite("", "", ANr); }
  std::string GetFileWriteFullName(const std::string& AFileName) { return GetFileWrite(AFileName, "", -1); }
  // The working copy to modify, copied from the data folder when needed. Raises
  // Exception "Could not get write access for \"%s\"!" when the copy cannot be
  // made writable.
  std::string GetFileModify(const std::string& AFileName, const std::string& AFileExt, int ANr);
  std::string GetFileModify(const std::string& AFileExt, int ANr) { return GetFileModify("", AFileExt, ANr); }
  std::string GetFileModify(int ANr) { return GetFileModify("", "", ANr); }
  std::string GetFileModifyFullName(const std::string& AFileName) { return GetFileModify(AFileName, "", -1); }
  // Marks the file deleted and deletes its working copy; the data folder's file
  // goes at the next save.
  bool DeleteFile(const std::string& AFileName, const std::string& AFileExt, int ANr);
  bool DeleteFile(const std::string& AFileExt, int ANr) { return DeleteFile("", AFileExt, ANr); }
  bool DeleteFile(int ANr) { return DeleteFile("", "", ANr); }
  bool DeleteFileFullName(const std::string& AFileName) { return DeleteFile(AFileName, "", -1); }
  bool DoesFileExist(const std::string& AFileExt, int ANr) { return !GetFileRead("", AFileExt, ANr).empty(); }
  // Adds the readable files whose name ends with the extension BuildExtension
  // gives (case ignored), with their names as on disk.
  void GetFilesReadEndingWithExtension(std::vector<std::string>& ATargetList, const std::string& AFileExt, int ANr);

  // The extension with its number: .ph and 3 give .ph3, .s and 7 give .s07, no
  // extension and 5 give .005; with ANr < 0 the normalised extension.
  static std::string BuildExtension(const std::string& AFileExt, int ANr);
  // The file name (without folder; "data" when empty) with the extension.
  virtual std::string BuildFileName(const std::string& AFileName, const std::string& AFileExt, int ANr);
  // "data" + the rest for a name that begins with the project name followed by
  // nothing or "."; otherwise the name itself.
  std::string GetStoredFileName(const std::string& AName) const;
  // The project base for a project file or data folder path.
  std::string NormalizeProjectPath(const std::string& AProject) const;
  // A non-empty extension gets a leading "."; "." alone becomes empty.
  static std::string NormalizeExtension(const std::string& AExtension);

  static bool IsDirReadOnly(const std::string& ADirPath);
  bool IsProjectDirReadOnly();
  // Empties a temporary working folder except the reference file.
  void EmptyTempDirExc();
  void UnlistDeletedFiles();
  void RemoveTreeTempDir();
  void RemoveTessikProxies();
  void ResetProxyUnloadFolder();
  void RemoveProxyUnloadFolder();
  bool RemoveProjectDatabaseFile();
  bool RenameProjectDatabaseFileToDefault();
  bool RenameTempDatabaseFileToSessionID();

  // Whether ATempDir holds work worth restoring: the reference file exists, its
  // project is "*" or a project whose data folder exists, and the folder holds
  // more than one file or more than one name is marked deleted.
  static bool FindRestorableProject(const std::string& ATempDir, const std::string& AReferenceFileName,
                                    const std::string& ADirExt, std::string& AProjectName);
  // "data_proxies", "InitialPhase", "OCC_Logs", "import_logs", "import_backups"
  // and "Phase_<integer other than -1>", case ignored.
  static bool IsManagedFolder(const std::string& AName);
  // The step and the relevance test of a file operation. Raise Exception
  // "Unsupported FileOp encountered: %d" for a value outside the eight operations.
  static TFileOperationFunc GetOperationFuncFor(TFileOp AFileOp);
  TFileRelevanceFunc GetIsFileRelevantPredicateFor(TFileOp AFileOp) const;

  const std::string& ProjectExtension() const { return FProjExt; }
  const std::string& DataDirExtension() const { return FDirExt; }
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& AValue) { FDatabaseName = AValue; }
  const TIsFileRelevantPredicate& OnIsRelevantFile() const { return FOnIsRelevantFile; }
  void SetOnIsRelevantFile(TIsFileRelevantPredicate AValue) { FOnIsRelevantFile = std::move(AValue); }
  // The working folder.
  const std::string& TempDir() const { return FTempDir; }
  // True when the working folder is a separate temporary folder.
  bool HasTempDir() const;
  TBasicSpecialFile& ReferenceFile() const { return *FReferenceFile; }

private:
  class TAccessGuard;

  bool LockAccess();
  void UnlockAccess();
  void LoadReferenceState();
  void StoreReferenceState();
  void SetProjectBase(const std::string& ABase);
  // Initialises the working folder and answers true (the state is then to be
  // stored), or, when another filer uses the folder, opens its reference file
  // and answers false (the state is then to be loaded from it).
  bool TakeWorkingFolder(const TUserPromptFunction& APrompt);
  void InitializeWorkingFolder(const TUserPromptFunction& APrompt);
  // Marks this filer a user of the working folder; true when another uses it already.
  bool MarkWorkingFolderInUse();
  bool IsDeleted(const std::string& AName) const;
  bool IsReferenceFileName(const std::string& AName) const;

  std::vector<std::string> WorkingFiles() const;
  std::vector<std::string> WorkingFolders() const;
  std::vector<std::string> ProjectOnlyFiles() const;
  bool ApplyFileOp(const std::string& ASourceDir, const std::string& ATargetDir, TFileOp AFileOp,
                   const std::vector<std::string>& ANames, std::vector<std::string>* AErrorFiles) const;
  bool ApplyMarkedDeletions(std::vector<std::string>* AErrorFiles);
  bool MoveWorkingContent(const std::string& ATargetDir, std::vector<std::string>* AErrorFiles);
  bool CopyProjectOnlyContent(const std::string& ASourceDir, const std::string& ATargetDir,
                              std::vector<std::string>* AErrorFiles);
  bool CopyProjectFileBesideFolder();
  bool SaveInPlace(std::vector<std::string>* AErrorFiles, bool AIgnoreCopyMoveErrors);

  std::string FProjectName;
  std::string FProjectBase;
  std::string FProjectDir;
  std::string FDirExt;
  std::string FProjExt;
  std::string FTempDir;
  std::string FTempFile;
  std::string FDatabaseName{DefaultDatabaseName};
  std::vector<std::string> FDeletedFiles;
  std::unique_ptr<TBasicSpecialFile> FReferenceFile;
  TIsFileRelevantPredicate FOnIsRelevantFile;
  TUserPromptFunction FUserPrompt;
  std::recursive_mutex FAccessLock;
  // Held (shared with the other users) while this filer uses its working folder.
  TNamedMarker FWorkingFolderUser;
};

}  // namespace qvx
