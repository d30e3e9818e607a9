/*
 * Keeps an open project's files in two places, the saved data folder and a working folder, so that
 * edits reach the data folder only when a save moves them there. Lookups try the working folder
 * first and then the data folder, unless the name is marked as deleted; paths for writing lead to
 * the working folder. The project in use and the deletion marks stand both in the filer's fields
 * and in a small reference file, whose exclusive lock keeps filers of several processes apart.
 * Operations on that state take the lock through TAccessGuard, reload or change the fields, and
 * store them again. A filer may also work in place, with the data folder as its own working
 * folder, and then nothing is emptied or moved.
 */
#include "project/ProjectFiler.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "core/FileHelpers.h"
#include "core/ParametersParser.h"
#include "core/PathWalker.h"
#include "core/ShellTools.h"
#include "core/TextHelpers.h"
#include "runtime/AsciiText.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/FileSystem.h"
#include "platform/os/KnownFolders.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/MemIniFile.h"
#include "project/StartupFlags.h"

namespace qvx {

namespace project_filer {

// A pause precedes each attempt but the first, so 101 attempts at 50 ms give up after about 5
// seconds of waiting. Both values are atomic because SetRetryPolicy may change them while another
// thread waits.
std::atomic<int> RetryAttempts{101};
std::atomic<int> RetryIntervalMs{50};

// The interval is read anew for each pause, whereas OpenLocked reads the number of attempts once
// at its start.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(RetryIntervalMs.load())); }

// Opens the file and takes the advisory lock without waiting, repeating both up
// to the retry count. A missing file (or folder) ends the attempts at once: it
// does not appear by waiting. -1 on failure.
int OpenLocked(const std::string& APath, int AFlags, int ALockOp) {
  if (APath.empty()) return -1;
  const int attempts = std::max(1, RetryAttempts.load());
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) Pause();
    // O_CLOEXEC keeps the descriptor out of programs started from here; an flock belongs to the
    // open file, so an inherited copy would hold the lock after this process closed its own.
    const int fd = ::open(APath.c_str(), AFlags | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == ENOENT || errno == ENOTDIR) return -1;
      // Other errors, such as a refused access, may pass, so they use up an attempt and are tried
      // again.
      continue;
    }
    // The lock lives as long as the returned descriptor: closing it is the unlock. After a refusal
    // the file is closed and opened afresh, so the next attempt sees the file that then has this
    // name.
    if (::flock(fd, ALockOp | LOCK_NB) == 0) return fd;
    ::close(fd);
  }
  return -1;
}

bool ReadAll(int AHandle, std::string& ABytes) {
  ABytes.clear();
  // A handle kept for a lock is read again and again, so its position must go back to the start
  // first. On false the text may hold a part of the file and is not to be used.
  if (::lseek(AHandle, 0, SEEK_SET) < 0) return false;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(AHandle, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    ABytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int AHandle, std::string_view ABytes) {
  // The old content is cut off first, so that a shorter text leaves no tail of the longer one
  // behind it.
  if (::ftruncate(AHandle, 0) != 0 || ::lseek(AHandle, 0, SEEK_SET) < 0) return false;
  while (!ABytes.empty()) {
    const ssize_t n = ::write(AHandle, ABytes.data(), ABytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than offered; the loop goes on with the rest.
    ABytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// CR, LF and CR LF each end one line, and a terminator at the very end adds no empty line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". An empty text gives no lines at all.
std::vector<std::string> SplitLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    lines.emplace_back(AText.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise count as an empty line of its own.
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < AText.size()) lines.emplace_back(AText.substr(start));
  return lines;
}

std::string EncodeLines(const std::vector<std::string>& ALines) {
  // The UTF-8 byte order mark goes in front, and each line, the last one included, ends in CR LF.
  // ReadLines reverses this through DecodeTextBytes and SplitLines.
  std::string bytes = "\xEF\xBB\xBF";
  for (const auto& line : ALines) bytes += line + "\r\n";
  return bytes;
}

bool IsVersionLine(const std::string& ALine) { return AsciiLowerCase(ALine).find("[version") != std::string::npos; }

// Lines before the reference project: 1 with a version line, else 0.
std::size_t HeaderCount(const std::vector<std::string>& ALines) {
  return !ALines.empty() && IsVersionLine(ALines[0]) ? 1 : 0;
}

bool FileExists(const std::string& APath) {
  // The check follows links, so a link to a regular file counts as a file, while a folder or a
  // dangling link does not.
  struct stat st {};
  return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& APath) {
  struct stat st {};
  return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& APath) {
  std::error_code ec;
  // The error code is left aside because the folder's presence decides: one that another process
  // made in the same moment is as good as one made here.
  std::filesystem::create_directories(APath, ec);
  return FolderExists(APath);
}

std::string WithTrailingDelimiter(const std::string& APath) { return IncludeTrailingPathDelimiter(APath); }

// Strips all trailing slashes but keeps the root: "/a//" becomes "/a", and "/" stays "/".
std::string WithoutTrailingDelimiter(std::string APath) {
  while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
  return APath;
}

bool ContainsText(const std::vector<std::string>& AList, const std::string& AName) {
  for (const auto& s : AList)
    if (SameTextAscii(s, AName)) return true;
  return false;
}

bool SameFolderName(const std::string& AName, std::string_view AOther) { return SameTextAscii(AName, AOther); }

// --- The steps of the file operations ---------------------------------------------------

bool DeleteFileStep(const std::string& APath) {
  // A file that is not there counts as deleted, so callers may repeat a deletion that was done
  // before.
  const std::string real = ExistingFileIgnoringCase(APath);
  if (real.empty()) {
    struct stat st {};
    // A link whose target is gone is no existing file, yet it still occupies the name; lstat looks
    // at the link itself and the link is removed.
    if (::lstat(APath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return ::unlink(APath.c_str()) == 0;
    return true;
  }
  MakeFileWritable(real);
  return ::unlink(real.c_str()) == 0;
}

bool CopyFileStep(const std::string& ASource, const std::string& ATarget) {
  // Source and target are one file, so there is nothing to copy and writing could destroy the
  // source; the step succeeds if the file is there.
  if (SamePathOnDisk(ASource, ATarget)) return FileExists(ASource);
  const std::string target = PathForWritingIgnoringCase(ExtractFolderPart(ATarget), ExtractFileNamePart(ATarget));
  MakeFileWritable(target);
  const bool ok = WinCopyFile(ASource, target, false);
  // Done again after the copy, in case the new file took over the mode of a read-only source.
  MakeFileWritable(target);
  return ok;
}

// A rename that never replaces another file (as the system's move does).
bool MoveFileStep(const std::string& ASource, const std::string& ATarget) {
  if (ASource == ATarget) return true;
  MakeFileWritable(ASource);
  // Two spellings of one file, as "Model.DAT" and "model.dat" on a file system that ignores case:
  // only the name changes, which must not be refused as an existing target.
  if (SamePathOnDisk(ASource, ATarget)) return ::rename(ASource.c_str(), ATarget.c_str()) == 0;
  // On a file system that tells letter case apart, a different file may hold the target's name in
  // another spelling. It blocks the move, unless that entry is the source itself, which is merely
  // being respelled.
  const std::string twin =
      FindFolderEntryIgnoringCase(ExtractFolderPart(ATarget), ExtractFileNamePart(ATarget), false, false);
  if (!twin.empty() && !SamePathOnDisk(ASource, ExtractFolderPart(ATarget) + twin)) return false;
  return WinMoveFile(ASource, ATarget);
}

// Moves, replacing the target; across file systems a copy and a deletion of the
// source, which is deleted only when the copy succeeded.
bool MoveOrCopyFileStep(const std::string& ASource, const std::string& ATarget) {
  if (SamePathOnDisk(ASource, ATarget)) return true;
  const std::string target = PathForWritingIgnoringCase(ExtractFolderPart(ATarget), ExtractFileNamePart(ATarget));
  MakeFileWritable(ASource);
  MakeFileWritable(target);
  // Within one file system the rename replaces the target in a single step; the copy below is
  // reached when it fails, for instance between file systems.
  if (::rename(ASource.c_str(), target.c_str()) == 0) return true;
  if (!WinCopyFile(ASource, target, false)) return false;
  // False from here means that the target is complete but the source could not be removed.
  return DeleteFileStep(ASource);
}

bool DeleteFolderStep(const std::string& APath) {
  const std::string real = ExistingFolderIgnoringCase(APath);
  // As with files, a folder that is already gone counts as deleted.
  if (real.empty()) return true;
  return DeleteDirectoryTree(real);
}

// The folder tree operation: moves or copies the tree of ASource into ATarget;
// with AKeep existing target files stay and the newcomers get the first free
// name "<name>_<n><ext>".
bool FolderTreeOp(const std::string& ASource, const std::string& ATarget, bool AMove, bool AKeep) {
  const std::string source = WithTrailingDelimiter(ASource), target = WithTrailingDelimiter(ATarget);
  // Must come before the target is emptied: with both names on one folder, that would delete the
  // source.
  if (SamePathOnDisk(source, target)) return true;
  if (!FolderExists(target)) {
    if (!CreateFolders(target)) return false;
  } else if (!AKeep) {
    // Without AKeep the target is to mirror the source, so its old content goes first; with AKeep
    // the two are merged.
    DeleteDirectoryContents(target);
  }
  std::vector<std::string> files, folders;
  ListFolder(source, &files, &folders);
  // Subfolders go first, each call removing its own emptied source folder, so that the rmdir at
  // the end can succeed.
  for (const auto& sub : folders) {
    // A subfolder that exists in another letter case is reused, so that no second one differing
    // only in case appears beside it.
    const std::string twin = FindFolderEntryIgnoringCase(target, sub, false, true);
    if (!FolderTreeOp(source + sub + "/", target + (twin.empty() ? sub : twin) + "/", AMove, AKeep)) return false;
  }
  for (const auto& file : files) {
    std::string targetPath = target + file;
    if (AKeep && !FindFolderEntryIgnoringCase(target, file, false, false).empty()) {
      const std::string ext = ExtractFileExtPart(file);
      // With "run.log" and "run_1.log" in the target, a further "run.log" has the stem "run" and
      // the extension ".log"; n = 1 is taken and n = 2 is free, so it arrives as "run_2.log".
      const std::string stem = target + file.substr(0, file.size() - ext.size());
      for (int n = 1;; ++n) {
        targetPath = stem + "_" + std::to_string(n) + ext;
        if (FindFolderEntryIgnoringCase(target, ExtractFileNamePart(targetPath), false, false).empty()) break;
      }
    }
    const bool ok = AMove ? MoveOrCopyFileStep(source + file, targetPath) : CopyFileStep(source + file, targetPath);
    // The first failure ends the operation; files handled before it stay where they were put.
    if (!ok) return false;
  }
  // rmdir removes only an empty folder, so it also proves that nothing was left behind, such as a
  // file added since the listing.
  if (AMove && ::rmdir(WithoutTrailingDelimiter(source).c_str()) != 0) {
    // Put the content back beside what stayed in the source, deleting none of it.
    FolderTreeOp(target, source, false, true);
    return false;
  }
  return true;
}

// --- The folder for temporary project copies ---------------------------------------------

// A folder of the current user's own that nobody else can write into and that
// is no link: only such a folder may be emptied and filled without risk.
bool IsPrivateFolder(const std::string& APath) {
  struct stat st {};
  // lstat does not follow a link, but a trailing slash would make the system do so; hence the
  // slash is cut off first.
  if (::lstat(WithoutTrailingDelimiter(APath).c_str(), &st) != 0) return false;
  // Mode 0700 or 0755 passes when the current user owns the folder; 0775 fails on the group's
  // write permission.
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string ResolveDefaultTempProjectDir(const std::string& ATempDirectory) {
  // The argument must end in a delimiter, since the name is simply appended: "/tmp/" and user 1000
  // give "/tmp/QueltoTemp-1000". The result of mkdir does not matter, as the folder may stem from
  // an earlier run; the check after it decides.
  const std::string stem = ATempDirectory + "QueltoTemp-" + std::to_string(::geteuid());
  ::mkdir(stem.c_str(), 0700);
  if (IsPrivateFolder(stem)) return stem + "/";
  return {};
}

std::string MakeProcessTempProjectDir(const std::string& ATempDirectory) {
  std::string pattern = ATempDirectory + "QueltoTemp-" + std::to_string(::geteuid()) + "-XXXXXX";
  // mkdtemp writes the chosen letters over the X's in the string's own buffer and makes the folder
  // with mode 0700, so pattern holds the final name afterwards.
  return ::mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
}

// The user's own folder for temporary project copies, the same in every run so
// that interrupted work can be found again. When several instances may run, or
// when the name is taken by something that is no private folder of the user,
// the process gets a fresh folder of its own instead, so that no two instances
// ever empty each other's working copies.
std::string DefaultTempProjectDir(bool AProcessOwn) {
  static std::mutex guard;
  // Remembering the result gives a process the same folder at each call; otherwise mkdtemp would
  // make a new one every time.
  static std::map<std::pair<std::string, bool>, std::string> resolved;  // by temporary folder and kind
  const std::string temp = GetTempDirectory();
  if (temp.empty()) return {};
  std::lock_guard lock(guard);
  const auto key = std::make_pair(temp, AProcessOwn);
  auto it = resolved.find(key);
  // The remembered folder is checked again, since it may have been removed or replaced since the
  // last call.
  if (it != resolved.end() && IsPrivateFolder(it->second)) return it->second;
  std::string folder = AProcessOwn ? std::string() : ResolveDefaultTempProjectDir(temp);
  if (folder.empty()) folder = MakeProcessTempProjectDir(temp);
  // Failures are not remembered, so the next call tries again.
  if (!folder.empty()) resolved[key] = folder;
  return folder;
}

}  // namespace project_filer

using namespace project_filer;

// Ready-made answers for the question in InitializeWorkingFolder: true keeps the work found in the
// folder, false lets the folder be emptied.
bool ShouldRestoreYes(TProjectFiler*, const std::string&) { return true; }
bool ShouldRestoreNo(TProjectFiler*, const std::string&) { return false; }

// ===================================================================================
// TBasicSpecialFile

std::string TBasicSpecialFile::GetFileVersion() { return std::string(UnknownProject); }
// This base class keeps the project in memory only: lines and deletion marks written to it are
// dropped and read back as empty. A filer without a reference file can thus use the same calls.
std::string TBasicSpecialFile::GetReferenceProject() { return FFileProject; }
std::vector<std::string> TBasicSpecialFile::ReadLines() { return {}; }
void TBasicSpecialFile::WriteLines(const std::vector<std::string>&) {}
void TBasicSpecialFile::WriteHeaderIfEmpty() {}
void TBasicSpecialFile::SetReferenceProject(const std::string& AValue) { FFileProject = AValue; }
std::vector<std::string> TBasicSpecialFile::GetMarkedDeleted() { return {}; }
void TBasicSpecialFile::SetMarkedDeleted(const std::vector<std::string>&) {}

// Only the first lock opens the file; nested ones raise the counter. That is necessary because a
// second flock through another descriptor would conflict with the first even within one process.
// The counter belongs to the object and not to a thread; TProjectFiler keeps threads apart with
// its own lock.
bool TBasicSpecialFile::lock(std::int32_t& ACounter, bool AExclusive) {
  std::lock_guard guard(FFileLockGuard);
  if (ACounter > 0) {
    ++ACounter;
    return true;
  }
  if (!OpenForLock(AExclusive)) return false;
  ACounter = 1;
  return true;
}

// True only when the file was really released: a counter of 2 drops to 1 and gives false, 1 drops
// to 0 and gives true, and 0 changes nothing and gives false.
bool TBasicSpecialFile::unlock(std::int32_t& ACounter, bool AExclusive) {
  std::lock_guard guard(FFileLockGuard);
  if (ACounter >= 2) {
    --ACounter;
    return false;
  }
  if (ACounter == 1) {
    CloseAfterLock(AExclusive);
    ACounter = 0;
    return true;
  }
  return false;
}

// Reading and exclusive locks have separate counters and descriptors. In a file-backed object the
// two therefore exclude each other like the locks of strangers, and a caller takes one kind at a
// time.
bool TBasicSpecialFile::LockReadOnly() { return lock(FFileLockReadOnly, false); }
bool TBasicSpecialFile::LockExclusive() { return lock(FFileLockExclusive, true); }
bool TBasicSpecialFile::UnlockReadOnly() { return unlock(FFileLockReadOnly, false); }
bool TBasicSpecialFile::UnlockExclusive() { return unlock(FFileLockExclusive, true); }

// ===================================================================================
// TSpecialFile

TSpecialFile::TSpecialFile(std::string AFileSpec) {
  FFileSpec = std::move(AFileSpec);
  try {
    if (!FileExists(FFileSpec)) {
      // Without O_EXCL two processes may both come through here; that does no harm, as
      // WriteHeaderIfEmpty looks at the content again under the exclusive lock.
      const int fd = ::open(FFileSpec.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        WriteHeaderIfEmpty();
      }
    }
  } catch (...) {
    // A reference file that cannot be made is noticed when it is locked.
  }
}

TSpecialFile::~TSpecialFile() {
  std::lock_guard guard(FFileStreamGuard);
  // Closing the handles gives up their locks, whatever the counters say.
  if (FExclusiveHandle >= 0) ::close(FExclusiveHandle);
  if (FReadOnlyHandle >= 0) ::close(FReadOnlyHandle);
}

// The policy holds for the whole process, not for one file. Values are raised to at least one
// attempt and no negative pause; (1, 0) means a single try without waiting.
void TSpecialFile::SetRetryPolicy(int AAttempts, int AIntervalMs) {
  project_filer::RetryAttempts.store(std::max(1, AAttempts));
  project_filer::RetryIntervalMs.store(std::max(0, AIntervalMs));
}
int TSpecialFile::RetryAttempts() { return project_filer::RetryAttempts.load(); }
int TSpecialFile::RetryIntervalMs() { return project_filer::RetryIntervalMs.load(); }

bool TSpecialFile::OpenForLock(bool AExclusive) {
  // An exclusive lock does not create the file: a missing one fails at once instead of waiting
  // through the retries.
  if (AExclusive && !FileExists(FFileSpec)) return false;
  // The exclusive handle is opened for reading too, because ReadLines uses it while the lock is
  // held.
  const int fd = OpenLocked(FFileSpec, AExclusive ? O_RDWR : O_RDONLY, AExclusive ? LOCK_EX : LOCK_SH);
  if (fd < 0) return false;
  // Taken only after the possibly long wait above, so that other threads can go on using the
  // handles meanwhile.
  std::lock_guard guard(FFileStreamGuard);
  (AExclusive ? FExclusiveHandle : FReadOnlyHandle) = fd;
  return true;
}

void TSpecialFile::CloseAfterLock(bool AExclusive) {
  std::lock_guard guard(FFileStreamGuard);
  int& handle = AExclusive ? FExclusiveHandle : FReadOnlyHandle;
  if (handle >= 0) ::close(handle);
  // -1 tells ReadLines and WriteLines that this handle is no longer held.
  handle = -1;
}

std::vector<std::string> TSpecialFile::ReadLines() {
  std::string bytes;
  {
    std::lock_guard guard(FFileStreamGuard);
    // A held handle must be used: opening the file again for a shared lock would collide with this
    // object's own exclusive lock and fail after all the retries.
    const int held = FExclusiveHandle >= 0 ? FExclusiveHandle : FReadOnlyHandle;
    if (held >= 0) return ReadAll(held, bytes) ? SplitLines(DecodeTextBytes(bytes)) : std::vector<std::string>{};
  }
  // With no lock held, a shared one is taken just for this read. A file that cannot be opened or
  // read gives no lines, the same as an empty one.
  const int fd = OpenLocked(FFileSpec, O_RDONLY, LOCK_SH);
  if (fd < 0) return {};
  const bool ok = ReadAll(fd, bytes);
  ::close(fd);
  return ok ? SplitLines(DecodeTextBytes(bytes)) : std::vector<std::string>{};
}

void TSpecialFile::WriteLines(const std::vector<std::string>& ALines) {
  const std::string bytes = EncodeLines(ALines);
  {
    std::lock_guard guard(FFileStreamGuard);
    if (FExclusiveHandle >= 0) {
      WriteAll(FExclusiveHandle, bytes);
      return;
    }
    // Held for reading only: writing is refused, as to a file shared for reading.
    if (FReadOnlyHandle >= 0) return;
  }
  // O_TRUNC is left out on purpose: open would empty the file before the lock is held, under the
  // eyes of a reader. WriteAll truncates it once the lock is there.
  const int fd = OpenLocked(FFileSpec, O_WRONLY | O_CREAT, LOCK_EX);
  if (fd < 0) return;
  WriteAll(fd, bytes);
  ::close(fd);
}

void TSpecialFile::WriteHeaderIfEmpty() {
  // Looking and writing happen under one exclusive lock, so that a header or state written by
  // another process in between is not overwritten.
  if (!LockExclusive()) return;
  if (ReadLines().empty()) WriteLines({std::string(VersionLine)});
  UnlockExclusive();
}

std::string TSpecialFile::GetFileVersion() {
  const auto lines = ReadLines();
  if (HeaderCount(lines) == 0) return std::string(UnknownProject);
  const std::string& line = lines[0];
  const auto colon = line.find(':');
  // The search starts at the colon, so the bracket lies behind it and the length below cannot turn
  // negative. For a line "[Version: 3]" the colon is at 8 and the bracket at 11; two characters
  // from position 9 give " 3", trimmed to "3".
  const auto close = line.find(']', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || close == std::string::npos) return std::string(Trim(line));
  return std::string(Trim(std::string_view(line).substr(colon + 1, close - colon - 1)));
}

std::string TSpecialFile::GetReferenceProject() {
  const auto lines = ReadLines();
  // The file holds an optional version line, then the reference project, then one marked name per
  // line; h is thus the index of the project line, 0 or 1.
  const std::size_t h = HeaderCount(lines);
  if (lines.size() <= h) return std::string(UnknownProject);
  FFileProject = std::string(Trim(lines[h]));
  return FFileProject;
}

void TSpecialFile::SetReferenceProject(const std::string& AValue) {
  // The whole file is read, one line changed, and everything written back. Callers hold the
  // exclusive lock around this, as StoreReferenceState does, or a change made in between would be
  // lost.
  auto lines = ReadLines();
  const std::size_t h = HeaderCount(lines);
  if (lines.size() > h) lines[h] = AValue;
  else lines.push_back(AValue);
  WriteLines(lines);
  FFileProject = AValue;
}

std::vector<std::string> TSpecialFile::GetMarkedDeleted() {
  const auto lines = ReadLines();
  std::vector<std::string> names;
  // Starts behind the project line; blank lines are no names.
  for (std::size_t i = HeaderCount(lines) + 1; i < lines.size(); ++i) {
    const auto name = Trim(lines[i]);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

void TSpecialFile::SetMarkedDeleted(const std::vector<std::string>& ANames) {
  auto lines = ReadLines();
  const std::size_t h = HeaderCount(lines);
  // A project line must stand before the names, or the first marked name would later be read as
  // the project.
  if (lines.size() <= h) lines.emplace_back(UnknownProject);
  // Cuts off the former marks: the new list replaces them and does not add to them.
  lines.resize(h + 1);
  lines.insert(lines.end(), ANames.begin(), ANames.end());
  WriteLines(lines);
}

// ===================================================================================
// TProjectFiler

// Holds the reference file's exclusive lock and then the filer's own lock.
class TProjectFiler::TAccessGuard {
public:
  // LockAccess can fail after its retries, so each user asks Locked() before relying on the state.
  // The destructor releases only what was really taken.
  explicit TAccessGuard(TProjectFiler& AFiler) : FFiler(AFiler), FLocked(AFiler.LockAccess()) {}
  ~TAccessGuard() {
    if (FLocked) FFiler.UnlockAccess();
  }
  // A copy would release the same locks a second time.
  TAccessGuard(const TAccessGuard&) = delete;
  TAccessGuard& operator=(const TAccessGuard&) = delete;
  bool Locked() const { return FLocked; }

private:
  TProjectFiler& FFiler;
  bool FLocked;
};

TProjectFiler::TProjectFiler(const std::string& ADirExt, const std::string& AProjExt, const std::string& ATempDir,
                             TUserPromptFunction AUserPromptFunction)
    : FDirExt(NormalizeExtension(ADirExt)),
      FProjExt(NormalizeExtension(AProjExt)),
      FTempFile(ReferenceFileName),
      FReferenceFile(std::make_unique<TBasicSpecialFile>()),
      FUserPrompt(std::move(AUserPromptFunction)) {
  const std::string folder = Trim(ATempDir).empty() ? std::string() : WinGetFullPathName(std::string(Trim(ATempDir)));
  // Initialising the folder empties it, so an empty path and the root of the file system are
  // refused before anything is touched.
  if (WithoutTrailingDelimiter(folder).empty() || WithoutTrailingDelimiter(folder) == "/")
    throw Exception(Format("\"%s\" cannot be the working folder of a project", {ATempDir}));
  FTempDir = WithTrailingDelimiter(folder);
  // True means that this filer has set up the folder, and its state goes into the reference file;
  // false means that another filer works there, and its state is taken over instead.
  TakeWorkingFolder(FUserPrompt) ? StoreReferenceState() : LoadReferenceState();
}

TProjectFiler::TProjectFiler(const std::string& AProject, const std::string& ADirExt, const std::string& AProjExt)
    : FDirExt(NormalizeExtension(ADirExt)), FProjExt(NormalizeExtension(AProjExt)), FTempFile(ReferenceFileName) {
  SetProjectBase(NormalizeProjectPath(AProject));
  if (FProjectBase.empty()) throw Exception("A project filer that works in place needs a project");
  // With both folders the same, HasTempDir is false, which keeps the emptying and moving functions
  // away from the saved project.
  FTempDir = FProjectDir;
  // A reference file in the data folder is put to use, without asking the user since the prompt is
  // null.
  if (!ExistingFileIgnoringCase(FProjectDir + FTempFile).empty()) {
    FReferenceFile = std::make_unique<TBasicSpecialFile>();
    TakeWorkingFolder(nullptr) ? StoreReferenceState() : LoadReferenceState();
  } else {
    // An empty name records that there is no reference file; Rebuild then has nothing to do.
    FTempFile.clear();
    FReferenceFile = std::make_unique<TBasicSpecialFile>();
    StoreReferenceState();
  }
}

TProjectFiler::~TProjectFiler() = default;

// --- Names -----------------------------------------------------------------------------

std::string TProjectFiler::NormalizeExtension(const std::string& AExtension) {
  // "qvx" becomes ".qvx"; an empty text and a lone "." both become empty, which means no
  // extension.
  std::string e = AExtension;
  if (!e.empty() && e[0] != '.') e = "." + e;
  return e == "." ? std::string() : e;
}

std::string TProjectFiler::NormalizeProjectPath(const std::string& AProject) const {
  const auto trimmed = Trim(AProject);
  if (trimmed.empty()) return {};
  std::string path = WithoutTrailingDelimiter(WinGetFullPathName(std::string(trimmed)));
  if (path == "/") return {};
  // Folder and project file lead to the same base: with ".DTA" and ".QVX", "/w/dam.dta/" and
  // "/w/dam.QVX" both give "/w/dam". Just one extension is cut, the folder's being tried first.
  if (!FDirExt.empty() && EndsTextAscii(FDirExt, path)) path.resize(path.size() - FDirExt.size());
  else if (!FProjExt.empty() && EndsTextAscii(FProjExt, path)) path.resize(path.size() - FProjExt.size());
  return path;
}

void TProjectFiler::SetProjectBase(const std::string& ABase) {
  // Base, name and folder change together here, so that they describe one project; an empty base
  // means that no project is open.
  FProjectBase = ABase;
  FProjectName = ExtractFileNamePart(FProjectBase);
  if (FProjectBase.empty()) {
    FProjectDir.clear();
    return;
  }
  // The data folder as it is on disk when it exists in another letter case.
  const std::string existing = ExistingFolderIgnoringCase(FProjectBase + FDirExt);
  // FProjectDir has to end in a delimiter, because file names are appended to it directly.
  FProjectDir = existing.empty() ? FProjectBase + FDirExt + "/" : existing;
}

std::string TProjectFiler::GetStoredFileName(const std::string& AName) const {
  // Files named after the project are stored under "data", so that their names do not depend on
  // the project's. For the project "dam", "dam.QVX" becomes "data.QVX" and "dam" becomes "data",
  // while "dams.txt" and "dam_1.txt" stay as they are.
  if (StartsTextAscii(FProjectName, AName)) {
    const std::string rest = AName.substr(FProjectName.size());
    if (rest.empty() || rest[0] == '.') return "data" + rest;
  }
  return AName;
}

std::string TProjectFiler::BuildExtension(const std::string& AFileExt, int ANr) {
  std::string e = NormalizeExtension(std::string(Trim(AFileExt)));
  // A negative number means that the file has none, and the extension stays as it is.
  if (ANr < 0) return e;
  if (e.empty()) e = ".";
  const auto dot = e.rfind('.');
  const std::string prefix = e.substr(0, dot), suffix = e.substr(dot);
  // Digits are padded until the dot, the letters and the number fill four characters: ".s" and 5
  // give ".s05", an empty extension and 3 give ".003", and ".inp" and 12 give ".inp12", where no
  // room was left for padding.
  const int precision = std::max(0, 4 - static_cast<int>(Utf16Length(suffix)));
  std::string digits = std::to_string(ANr);
  if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
  return prefix + suffix + digits;
}

std::string TProjectFiler::BuildFileName(const std::string& AFileName, const std::string& AFileExt, int ANr) {
  std::string name(Trim(ExtractFileNamePart(AFileName)));
  if (name.empty()) name = "data";
  // The name loses its own extension only when a new one or a number follows: "dam.QVX" with "inp"
  // gives "dam.inp", but with neither it stays "dam.QVX".
  if (!NormalizeExtension(std::string(Trim(AFileExt))).empty() || ANr >= 0) name = ChangeFileExtPart(name, "");
  return name + BuildExtension(AFileExt, ANr);
}

// True only for a working folder apart from the data folder. Functions that empty or move working
// content depend on this test to spare a project that is worked on in place.
bool TProjectFiler::HasTempDir() const { return !FTempDir.empty() && !SamePathOnDisk(FTempDir, FProjectDir); }

bool TProjectFiler::IsDeleted(const std::string& AName) const { return ContainsText(FDeletedFiles, AName); }

bool TProjectFiler::IsReferenceFileName(const std::string& AName) const {
  return SameTextAscii(AName, ReferenceFileName);
}

// --- Locks and the reference state -------------------------------------------------------

bool TProjectFiler::LockAccess() {
  // The file lock comes first and the lock within the process second; UnlockAccess releases them
  // in reverse. If the first fails, nothing is held. Guards are nested within one thread, so both
  // locks have to allow that.
  if (!FReferenceFile->LockExclusive()) return false;
  FAccessLock.lock();
  return true;
}

void TProjectFiler::UnlockAccess() {
  FAccessLock.unlock();
  FReferenceFile->UnlockExclusive();
}

void TProjectFiler::LoadReferenceState() {
  TAccessGuard access(*this);
  if (!access.Locked()) return;
  const std::string project = FReferenceFile->GetReferenceProject();
  // A state that cannot be told (unreadable file, no project line) leaves the
  // filer as it is rather than making it forget its project.
  if (project == TBasicSpecialFile::UnknownProject) return;
  // "*" stands for an open project without a name, written by StoreReferenceState so that it
  // differs from a missing project line.
  SetProjectBase(project == "*" ? std::string() : project);
  FDeletedFiles = FReferenceFile->GetMarkedDeleted();
}

void TProjectFiler::StoreReferenceState() {
  TAccessGuard access(*this);
  if (!access.Locked()) return;
  // The project line goes first and the marks behind it, both under one lock, so that other filers
  // do not see the new project with the old marks.
  FReferenceFile->SetReferenceProject(FProjectBase.empty() ? std::string("*") : FProjectBase);
  FReferenceFile->SetMarkedDeleted(FDeletedFiles);
}

bool TProjectFiler::FindRestorableProject(const std::string& ATempDir, const std::string& AReferenceFileName,
                                          const std::string& ADirExt, std::string& AProjectName) {
  const std::string folder = WithTrailingDelimiter(ATempDir);
  const std::string reference = ExistingFileIgnoringCase(folder + AReferenceFileName);
  if (reference.empty()) return false;
  TSpecialFile file(reference);
  const std::string project = file.GetReferenceProject();
  // A project whose data folder is gone cannot be continued. An unnamed one has no such folder and
  // is not tested.
  if (project != "*" && ExistingFolderIgnoringCase(project + NormalizeExtension(ADirExt)).empty()) return false;
  std::vector<std::string> files;
  ListFolder(folder, &files, nullptr);
  // The reference file itself is one of the files, so a single file means that no work is left. At
  // least two files or two marks are needed to make the folder worth restoring.
  if (files.size() <= 1 && file.GetMarkedDeleted().size() <= 1) return false;
  AProjectName = project == "*" ? std::string() : project;
  return true;
}

bool TProjectFiler::MarkWorkingFolderInUse() {
  const std::string name = "qvx-project-working-folder:" + FTempDir;
  // The filer's own marker from an earlier call must go first, or the probe would meet it and take
  // it for another user.
  FWorkingFolderUser = TNamedMarker();
  bool others = false;
  // The probing marker is a temporary that ends with this statement, before the lasting one is
  // opened under the same name.
  const bool alone = TNamedMarker::Open(name, true, &others).Held();
  FWorkingFolderUser = TNamedMarker::Open(name, false);
  // A probe that fails without another user being reported does not count as use by others.
  return !alone && others;
}

bool TProjectFiler::TakeWorkingFolder(const TUserPromptFunction& APrompt) {
  if (!MarkWorkingFolderInUse()) {
    InitializeWorkingFolder(APrompt);
    return true;
  }
  // Another filer works here: its files and its state stay as they are.
  const std::string existing = ExistingFileIgnoringCase(FTempDir + FTempFile);
  // Files and state of the other filer are not emptied; the caller learns from false that it must
  // load that state.
  FReferenceFile = std::make_unique<TSpecialFile>(existing.empty() ? FTempDir + FTempFile : existing);
  return false;
}

void TProjectFiler::InitializeWorkingFolder(const TUserPromptFunction& APrompt) {
  std::string saved;
  // The prompt is asked only when there is something to restore, and an empty prompt function
  // counts as yes. Restoring returns before the folder is emptied.
  if (FindRestorableProject(FTempDir, FTempFile, FDirExt, saved) && (!APrompt || APrompt(this, saved))) {
    FReferenceFile = std::make_unique<TSpecialFile>(ExistingFileIgnoringCase(FTempDir + FTempFile));
    SetProjectBase(saved);
    FDeletedFiles = FReferenceFile->GetMarkedDeleted();
    return;
  }
  // Wait (a while) until the folder can be written to.
  const std::string probe = FTempDir + "NMUYQKJGHQ";
  // With the default interval this lasts up to about 5 seconds; after that the work goes on
  // whether or not the probe succeeded.
  for (int attempt = 0; attempt < 100; ++attempt) {
    CreateFolders(FTempDir);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The probe file must also accept a lock, because the reference file in the same folder will
    // be locked in the same way.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      break;
    }
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    Pause();
  }
  const std::string existing = ExistingFileIgnoringCase(FTempDir + FTempFile);
  FReferenceFile = std::make_unique<TSpecialFile>(existing.empty() ? FTempDir + FTempFile : existing);
  // Comes after the reference file is in place; EmptyTempDirExc leaves that file alone.
  EmptyTempDirExc();
}

// --- Project ---------------------------------------------------------------------------

bool TProjectFiler::OpenProject(const std::string& AProject) {
  TAccessGuard access(*this);
  if (!access.Locked()) return false;
  // Must be found out before SetProjectBase: for a filer in place the data folder changes there
  // while FTempDir does not yet, so the old project's folder would pass for a separate working
  // folder and be emptied below.
  const bool temporary = HasTempDir();
  const std::string base = NormalizeProjectPath(AProject);
  // With a working folder, an empty name starts a new unnamed project; in place there would be no
  // folder to work in.
  if (!temporary && base.empty()) return false;
  SetProjectBase(base);
  FDeletedFiles.clear();
  if (temporary) EmptyTempDirExc();
  else FTempDir = FProjectDir;
  StoreReferenceState();
  return true;
}

void TProjectFiler::Rebuild() {
  bool initialised = false;
  {
    // Only this process's lock: the reference file is looked at and replaced here.
    std::lock_guard lock(FAccessLock);
    if (FTempFile.empty()) return;  // in place without a reference file: nothing to initialise
    // No TAccessGuard may be open here: this call can replace FReferenceFile, and the guard would
    // then release the new object instead of the one it locked.
    initialised = TakeWorkingFolder(FUserPrompt);
  }
  initialised ? StoreReferenceState() : LoadReferenceState();
}

std::string TProjectFiler::GetProjectName() {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  // Another filer may have changed the project in the reference file, so the fields are refreshed
  // before they are used.
  LoadReferenceState();
  return FProjectName;
}

std::string TProjectFiler::GetProjectBase() {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  LoadReferenceState();
  return FProjectBase;
}

std::string TProjectFiler::GetProjectDirectory() {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  LoadReferenceState();
  return FProjectDir;
}

std::string TProjectFiler::GetProjectDirectoryAndName() {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  LoadReferenceState();
  // The common stem of the files that are stored under "data"; callers append an extension.
  return FProjectDir + "data";
}

std::string TProjectFiler::GetTempProjectDirName() {
  // With a single instance the folder is the same in every run, so that interrupted work is found
  // again. With several, the "tempdir" parameter names the folder, or the process gets one of its
  // own.
  if (!GetAllowMultipleInstances()) return DefaultTempProjectDir(false);
  const std::string given(Trim(TParametersParser::GetParser().GetParamValue("tempdir", "")));
  if (!given.empty()) return WithTrailingDelimiter(WinGetFullPathName(given));
  return DefaultTempProjectDir(true);
}

// In the temporary folder the database has this filer's name for it, in the data folder the
// default one; the two rename functions at the end translate between them.
std::string TProjectFiler::GetNextGenDataModelTempPath() { return GetTempProjectDirName() + FDatabaseName; }

std::string TProjectFiler::GetNextGenDataModelProjectPath() {
  const std::string dir = GetProjectDirectory();
  return dir.empty() ? std::string() : dir + std::string(DefaultDatabaseName);
}

// --- Files -----------------------------------------------------------------------------

std::string TProjectFiler::GetFileRead(const std::string& AFileName, const std::string& AFileExt, int ANr) {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  LoadReferenceState();
  const std::string name = BuildFileName(AFileName, AFileExt, ANr);
  const std::string working = FTempDir + GetStoredFileName(name);
  // The working copy wins even over a deletion mark, so a file that was deleted and then written
  // anew is found.
  if (std::string p = ExistingFileIgnoringCase(working); !p.empty()) return p;
  if (FProjectBase.empty() || IsDeleted(name)) return {};
  // Working in the data folder itself, the data folder's file was the one just looked for.
  if (FProjectDir + name != working)
    if (std::string p = ExistingFileIgnoringCase(FProjectDir + name); !p.empty()) return p;
  // Older projects keep their files under the project's name.
  const std::string oldName = BuildFileName(FProjectName, AFileExt, ANr);
  // DeleteFile marks a file under the name found on disk, so the older name needs a test of its
  // own. For the project "dam", a request for "data" with ".inp" ends at "dam.inp".
  if (IsDeleted(oldName)) return {};
  return ExistingFileIgnoringCase(FProjectDir + oldName);
}

std::string TProjectFiler::GetFileWrite(const std::string& AFileName, const std::string& AFileExt, int ANr) {
  // Only a path is worked out: no file is made, and a deletion mark on the name stays.
  if (FTempDir.empty()) return {};
  return PathForWritingIgnoringCase(FTempDir, GetStoredFileName(BuildFileName(AFileName, AFileExt, ANr)));
}

std::string TProjectFiler::GetFileModify(const std::string& AFileName, const std::string& AFileExt, int ANr) {
  TAccessGuard access(*this);
  if (!access.Locked()) return {};
  const std::string read = GetFileRead(AFileName, AFileExt, ANr);
  if (read.empty()) return GetFileWrite(AFileName, AFileExt, ANr);
  // A file found outside the data folder is already a working copy and can be changed as it is.
  if (FProjectDir.empty() || !SamePathOnDisk(ExtractFolderPart(read), FProjectDir)) return read;
  const std::string fileName = ExtractFileNamePart(read);
  // The copy gets the stored name, so "dam.inp" of an older project "dam" becomes "data.inp" in
  // the working folder. The original stays untouched until the project is saved.
  const std::string result = PathForWritingIgnoringCase(FTempDir, GetStoredFileName(fileName));
  if (!SamePathOnDisk(result, FProjectDir + fileName)) {
    CopyFileStep(read, result);
    if (FileExists(result) && !MakeFileWritable(result))
      throw Exception(Format("Could not get write access for \"%s\"!", {result}));
  }
  return result;
}

bool TProjectFiler::DeleteFile(const std::string& AFileName, const std::string& AFileExt, int ANr) {
  TAccessGuard access(*this);
  if (!access.Locked()) return false;
  const std::string read = GetFileRead(AFileName, AFileExt, ANr);
  // Nothing to be found means nothing to delete, which counts as success.
  if (read.empty()) return true;
  const std::string fileName = ExtractFileNamePart(read);
  // In the data folder the file is merely marked and goes at the next save; a working copy is
  // removed at once below.
  if (!IsDeleted(fileName)) FDeletedFiles.push_back(fileName);
  bool result = true;
  if (const std::string working = ExistingFileIgnoringCase(FTempDir + fileName); !working.empty())
    result = DeleteFileStep(working);
  StoreReferenceState();
  return result;
}

std::vector<std::string> TProjectFiler::WorkingFiles() const {
  std::vector<std::string> files, result;
  // Empty for a filer in place, so that saving does not try to move the data folder into itself.
  if (!HasTempDir()) return result;
  ListFolder(FTempDir, &files, nullptr);
  for (auto& f : files)
    if (!IsReferenceFileName(f)) result.push_back(std::move(f));
  return result;
}

std::vector<std::string> TProjectFiler::WorkingFolders() const {
  std::vector<std::string> folders;
  if (HasTempDir()) ListFolder(FTempDir, nullptr, &folders);
  return folders;
}

std::vector<std::string> TProjectFiler::ProjectOnlyFiles() const {
  std::vector<std::string> files, result;
  if (FProjectDir.empty()) return result;
  ListFolder(FProjectDir, &files, nullptr);
  const auto working = WorkingFiles();
  const auto marked = FReferenceFile->GetMarkedDeleted();
  // What remains are the data folder's files that are neither replaced by a working copy nor
  // marked as deleted: those a save under a new name has to copy.
  for (auto& f : files)
    if (!IsReferenceFileName(f) && !ContainsText(working, f) && !ContainsText(marked, f))
      result.push_back(std::move(f));
  return result;
}

void TProjectFiler::GetFilesReadEndingWithExtension(std::vector<std::string>& ATargetList, const std::string& AFileExt,
                                                    int ANr) {
  // Compared in lower case. The names found, without their folder, are added to the caller's list,
  // whose earlier entries stay.
  const std::string ext = AsciiLowerCase(BuildExtension(AFileExt, ANr));
  if (ext.empty()) return;
  auto names = WorkingFiles();
  const auto projectOnly = ProjectOnlyFiles();
  names.insert(names.end(), projectOnly.begin(), projectOnly.end());
  for (const auto& name : names) {
    const auto pos = AsciiLowerCase(name).find(ext);
    if (pos != std::string::npos && pos + ext.size() == name.size()) ATargetList.push_back(name);
  }
}

// --- File operations -------------------------------------------------------------------

bool TProjectFiler::IsManagedFolder(const std::string& AName) {
  // Folder operations act on these names and on "Phase_" with a number alone; others are passed
  // over. "Phase_12" qualifies, "Phase_x" does not, since its rest gives the default of -1.
  for (const std::string_view fixed : {"data_proxies", "InitialPhase", "OCC_Logs", "import_logs", "import_backups"})
    if (SameTextAscii(AName, fixed)) return true;
  if (!StartsTextAscii("Phase_", AName)) return false;
  return StrToIntDef(std::string_view(AName).substr(6), -1) != -1;
}

TFileOperationFunc TProjectFiler::GetOperationFuncFor(TFileOp AFileOp) {
  switch (AFileOp) {
    case foCopyFile: return CopyFileStep;
    // The steps share one signature of source and target; deletions use only the target.
    case foDeleteFile: return [](const std::string&, const std::string& ATarget) { return DeleteFileStep(ATarget); };
    case foMoveFile: return MoveFileStep;
    case foMoveOrCopyFile: return MoveOrCopyFileStep;
    case foDeleteFolder:
      return [](const std::string&, const std::string& ATarget) { return DeleteFolderStep(ATarget); };
    case foMoveFolder:
      return [](const std::string& S, const std::string& T) { return FolderTreeOp(S, T, true, false); };
    case foCopyFolder:
      return [](const std::string& S, const std::string& T) { return FolderTreeOp(S, T, false, false); };
    case foMergeFolder:
      return [](const std::string& S, const std::string& T) { return FolderTreeOp(S, T, true, true); };
  }
  throw Exception(Format("Unsupported FileOp encountered: %d", {static_cast<int>(AFileOp)}));
}

TFileRelevanceFunc TProjectFiler::GetIsFileRelevantPredicateFor(TFileOp AFileOp) const {
  switch (AFileOp) {
    case foCopyFile:
    case foDeleteFile:
    case foMoveFile:
    case foMoveOrCopyFile: {
      // The predicate is copied into the result, which therefore does not depend on the filer's
      // member afterwards. Without a predicate each file is relevant.
      auto predicate = FOnIsRelevantFile;
      return [predicate, AFileOp](const std::string& AName) { return !predicate || predicate(AName, AFileOp); };
    }
    case foDeleteFolder:
    case foMoveFolder:
    case foCopyFolder:
    case foMergeFolder: return IsManagedFolder;
  }
  throw Exception(Format("Unsupported FileOp encountered: %d", {static_cast<int>(AFileOp)}));
}

bool TProjectFiler::ApplyFileOp(const std::string& ASourceDir, const std::string& ATargetDir, TFileOp AFileOp,
                                const std::vector<std::string>& ANames, std::vector<std::string>* AErrorFiles) const {
  const auto relevant = GetIsFileRelevantPredicateFor(AFileOp);
  const auto step = GetOperationFuncFor(AFileOp);
  // Depends on the order of TFileOp: foDeleteFolder and the values after it are the folder
  // operations.
  const bool folders = AFileOp >= foDeleteFolder;
  bool result = true;
  for (const auto& name : ANames) {
    // The first failure ends the run. Its name is reported when the caller gave a list, and the
    // steps done before it are not undone.
    if (!result) break;
    TFileOperationFunc op;
    if (relevant(name)) {
      op = step;
    } else if (AFileOp == foMoveOrCopyFile && FOnIsRelevantFile && FOnIsRelevantFile(name, foCopyFile) &&
               !FOnIsRelevantFile(name, foDeleteFile)) {
      op = CopyFileStep;
    } else {
      continue;
    }
    const std::string tail = folders ? "/" : "";
    // The target always gets the stored name, so an operation from a folder into itself renames
    // files named after the project.
    if (!op(ASourceDir + name + tail, ATargetDir + GetStoredFileName(name) + tail)) {
      if (AErrorFiles) AErrorFiles->push_back(name);
      result = false;
    }
  }
  return result;
}

bool TProjectFiler::ApplyMarkedDeletions(std::vector<std::string>* AErrorFiles) {
  // Deletion works on stored names: a mark "dam.inp" in the project "dam" removes "data.inp".
  // SaveInPlace therefore renames the files first.
  return ApplyFileOp(FProjectDir, FProjectDir, foDeleteFile, FReferenceFile->GetMarkedDeleted(), AErrorFiles);
}

bool TProjectFiler::MoveWorkingContent(const std::string& ATargetDir, std::vector<std::string>* AErrorFiles) {
  if (!ApplyFileOp(FTempDir, ATargetDir, foMoveOrCopyFile, WorkingFiles(), AErrorFiles)) return false;
  std::vector<std::string> moved, merged;
  // Import backups and logs are collected over many sessions and so are merged into the target;
  // the other managed folders replace their counterparts there.
  for (auto& folder : WorkingFolders())
    (SameFolderName(folder, "import_backups") || SameFolderName(folder, "import_logs") ? merged : moved)
        .push_back(std::move(folder));
  if (!ApplyFileOp(FTempDir, ATargetDir, foMoveFolder, moved, AErrorFiles)) return false;
  return ApplyFileOp(FTempDir, ATargetDir, foMergeFolder, merged, AErrorFiles);
}

bool TProjectFiler::CopyProjectOnlyContent(const std::string& ASourceDir, const std::string& ATargetDir,
                                           std::vector<std::string>* AErrorFiles) {
  // ProjectOnlyFiles lists FProjectDir, so ASourceDir must be that folder and the field must still
  // be set when this is called.
  if (!ApplyFileOp(ASourceDir, ATargetDir, foCopyFile, ProjectOnlyFiles(), AErrorFiles)) return false;
  std::vector<std::string> folders, copied;
  ListFolder(ASourceDir, nullptr, &folders);
  const auto working = WorkingFolders();
  // A folder that also exists in the working folder is left out, as the later move would replace
  // it anyway. The two import folders are copied all the same, because that move only merges into
  // them.
  for (auto& folder : folders)
    if (!ContainsText(working, folder) || SameFolderName(folder, "import_backups") ||
        SameFolderName(folder, "import_logs"))
      copied.push_back(std::move(folder));
  return ApplyFileOp(ASourceDir, ATargetDir, foCopyFolder, copied, AErrorFiles);
}

bool TProjectFiler::CopyProjectFileBesideFolder() {
  // The project file is kept inside the data folder and copied out beside it:
  // "/w/dam.DTA/data.QVX" becomes "/w/dam.QVX". Without one under either name the result is false.
  std::string source = ExistingFileIgnoringCase(FProjectDir + "data" + FProjExt);
  if (source.empty()) source = ExistingFileIgnoringCase(FProjectDir + FProjectName + FProjExt);
  if (source.empty()) return false;
  const std::string target = PathForWritingIgnoringCase(ExtractFolderPart(FProjectBase), FProjectName + FProjExt);
  MakeFileWritable(target);
  return WinCopyFile(source, target, false);
}

bool TProjectFiler::SaveInPlace(std::vector<std::string>* AErrorFiles, bool AIgnoreCopyMoveErrors) {
  if (FProjectBase.empty()) return false;
  // A project saved for the first time has no data folder yet.
  if (!CreateFolders(FProjectDir)) {
    if (AErrorFiles) AErrorFiles->push_back(FProjectDir);
    return false;
  }
  std::vector<std::string> files;
  ListFolder(FProjectDir, &files, nullptr);
  // Moving the folder's files onto themselves gives those named after the project their "data"
  // names; files that already have their stored name are left as they are.
  bool result = ApplyFileOp(FProjectDir, FProjectDir, foMoveFile, files, AErrorFiles);
  if (result) {
    // Deletions come before the working files are moved in, so that a file deleted and then
    // written again is not lost. The marks are cleared only when all of them were carried out.
    if (ApplyMarkedDeletions(AErrorFiles)) {
      FDeletedFiles.clear();
      StoreReferenceState();
    } else {
      result = AIgnoreCopyMoveErrors;
    }
  }
  if (result) result = MoveWorkingContent(FProjectDir, AErrorFiles) || AIgnoreCopyMoveErrors;
  if (result) result = CopyProjectFileBesideFolder() || AIgnoreCopyMoveErrors;
  // Stored after success and failure alike, so that the reference file agrees with the fields.
  StoreReferenceState();
  return result;
}

bool TProjectFiler::SaveProject(std::vector<std::string>* AErrorFiles, bool AIgnoreCopyMoveErrors) {
  TAccessGuard access(*this);
  if (!access.Locked()) return false;
  LoadReferenceState();
  return SaveInPlace(AErrorFiles, AIgnoreCopyMoveErrors);
}

bool TProjectFiler::SaveProject(const std::string& AProject, std::vector<std::string>* AErrorFiles,
                                bool AIgnoreCopyMoveErrors, bool AFirstEmptyTargetDir) {
  TAccessGuard access(*this);
  if (!access.Locked()) return false;
  LoadReferenceState();
  std::string base = NormalizeProjectPath(AProject);
  if (base.empty()) base = FProjectBase;
  if (base.empty()) return false;
  const std::string oldBase = FProjectBase;
  const std::string oldDir = FProjectDir;
  // The paths are also compared on disk, since another spelling may lead to the same folder;
  // treated as a new target, it could be emptied with the project's own data in it.
  if (base == oldBase || (!oldDir.empty() && SamePathOnDisk(ExistingFolderIgnoringCase(base + FDirExt), oldDir)))
    return SaveInPlace(AErrorFiles, AIgnoreCopyMoveErrors);

  const std::string existing = ExistingFolderIgnoringCase(base + FDirExt);
  const std::string target = existing.empty() ? base + FDirExt + "/" : existing;
  // The working folder is spared even as the target, since it holds the unsaved work.
  if (AFirstEmptyTargetDir && !existing.empty() && !SamePathOnDisk(target, FTempDir)) DeleteDirectoryContents(target);
  if (!CreateFolders(target)) {
    if (AErrorFiles) AErrorFiles->push_back(target);
    return false;
  }
  bool ok = true;
  if (!oldDir.empty()) {
    ok = CopyProjectOnlyContent(oldDir, target, AErrorFiles);
    // Only the folder is cleared. FProjectName keeps the old name, so that working files named
    // after the old project still get their "data" names during the move.
    FProjectDir.clear();
  } else {
    // An unnamed project takes its name now, so that files named after it are stored under "data"
    // when they are moved.
    SetProjectBase(base);
  }
  // A filer in place has the old data folder as its working folder; its content was copied above
  // and must not be moved out of the old project.
  if ((ok || AIgnoreCopyMoveErrors) && !SamePathOnDisk(FTempDir, oldDir)) ok = MoveWorkingContent(target, AErrorFiles);
  if (!(ok || AIgnoreCopyMoveErrors)) {
    SetProjectBase(oldBase);
    return false;
  }
  // Marked files were not copied to the new folder, so their marks have no further use.
  FDeletedFiles.clear();
  SetProjectBase(base);
  // Without a reference file the filer works in place, and its working folder follows the project
  // to the new place.
  if (!FReferenceFile->IsFileBacked()) FTempDir = FProjectDir;
  bool result = true;
  if (!CopyProjectFileBesideFolder() && !AIgnoreCopyMoveErrors) result = false;
  StoreReferenceState();
  return result;
}

// --- Folders and the database ------------------------------------------------------------

bool TProjectFiler::IsDirReadOnly(const std::string& ADirPath) {
  const TDateTime now = Now();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDateTime(now, year, month, day, hour, minute, second, ms);
  const std::string probe =
      WithTrailingDelimiter(ADirPath) + "IsReadOnly" + Format("%d%d%d%d%d", {year, month, day, hour, minute});
  // Assumed until the probe file is seen on disk, so an exception along the way also counts as
  // read-only. Creating a file really tries the folder out, which permission bits alone would not
  // do, for example on a read-only mount.
  bool result = true;
  try {
    ::unlink(probe.c_str());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    result = !FileExists(probe);
  } catch (...) {
    result = true;
  }
  ::unlink(probe.c_str());
  return result;
}

bool TProjectFiler::IsProjectDirReadOnly() {
  const std::string dir = GetProjectDirectory();
  return !dir.empty() && IsDirReadOnly(dir);
}

void TProjectFiler::EmptyTempDirExc() {
  // In place the working folder is the project itself and must not be emptied.
  if (!HasTempDir()) return;
  std::vector<TDirectoryEntry> entries;
  if (!ReadDirectoryEntries(FTempDir, entries)) return;
  for (const auto& entry : entries) {
    const std::string path = FTempDir + entry.Name;
    if (entry.Attr & faDirectory) {
      DeleteDirectoryTree(path);
    } else if (!IsReferenceFileName(entry.Name)) {
      MakeFileWritable(path);
      ::unlink(path.c_str());
    }
  }
}

void TProjectFiler::UnlistDeletedFiles() {
  TAccessGuard access(*this);
  // Without their marks, the files still in the data folder can be read again and outlive the next
  // save.
  FDeletedFiles.clear();
  StoreReferenceState();
}

void TProjectFiler::RemoveTreeTempDir() {
  // Takes the whole folder, reference file included, but leaves a project alone that is worked on
  // in place.
  if (HasTempDir()) DeleteDirectoryTree(FTempDir);
}

void TProjectFiler::RemoveTessikProxies() {
  if (!HasTempDir()) return;
  const std::string folder = ExistingFolderIgnoringCase(FTempDir + "data_proxies");
  if (!folder.empty()) DeleteDirectoryTree(folder);
}

void TProjectFiler::ResetProxyUnloadFolder() {
  // Only an empty path is ruled out, so in place the unload folder lies inside the data folder.
  // Afterwards it is there and empty.
  if (FTempDir.empty()) return;
  const std::string folder = FTempDir + std::string(ProxyUnloadFolderName) + "/";
  if (FolderExists(folder)) DeleteDirectoryContents(folder);
  else CreateFolders(folder);
}

void TProjectFiler::RemoveProxyUnloadFolder() {
  if (FTempDir.empty()) return;
  const std::string folder = FTempDir + std::string(ProxyUnloadFolderName) + "/";
  if (FolderExists(folder)) DeleteDirectoryTree(folder);
}

bool TProjectFiler::RemoveProjectDatabaseFile() {
  const std::string dir = GetProjectDirectory();
  // Without a project there is no database to remove, which counts as success, as does a file that
  // is already gone.
  if (dir.empty()) return true;
  return DeleteFileStep(dir + std::string(DefaultDatabaseName));
}

bool TProjectFiler::RenameProjectDatabaseFileToDefault() {
  const std::string dir = GetProjectDirectory();
  if (dir.empty()) return false;
  const std::string source = ExistingFileIgnoringCase(dir + FDatabaseName);
  if (source.empty()) return false;
  // Replaces a database that already has the default name.
  return MoveOrCopyFileStep(source, dir + std::string(DefaultDatabaseName));
}

bool TProjectFiler::RenameTempDatabaseFileToSessionID() {
  // Works in the folder of GetTempProjectDirName, which need not be this filer's FTempDir. A
  // missing database gives false.
  const std::string dir = GetTempProjectDirName();
  if (dir.empty()) return false;
  const std::string source = ExistingFileIgnoringCase(dir + std::string(DefaultDatabaseName));
  if (source.empty()) return false;
  return MoveOrCopyFileStep(source, dir + FDatabaseName);
}

}  // namespace qvx
