#include "features/export/ExportStaging.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace export_staging {

namespace fs = std::filesystem;

// What a signal handler may need of the exports in progress, in fixed storage: it can neither allocate nor lock.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
struct TSlot {
  std::atomic<bool> Used{false};
  char Final[kPathBytes] = {};
  char Staging[kPathBytes] = {};
  // Set while the earlier export is moved aside for the swap.
  char SetAside[kPathBytes] = {};
};
TSlot Slots[kSlots];

std::mutex HandlersMutex;
int ActiveExports = 0;
struct sigaction PreviousInterrupt {};
struct sigaction PreviousTerminate {};

bool CopyPath(char (&ATarget)[kPathBytes], const std::string& APath) {
  if (APath.size() >= kPathBytes) return false;
  std::memcpy(ATarget, APath.c_str(), APath.size() + 1);
  return true;
}

// The kernel's directory entry, as getdents64 hands it out.
struct TDirent64 {
  std::uint64_t Inode;
  std::int64_t Offset;
  unsigned short Length;
  unsigned char Type;
  char Name[1];
};

// Removes the entry AName of the folder ADirectory with everything under it, without following links, through
// system calls only: it runs in a signal handler.
void RemoveTreeAt(int ADirectory, const char* AName, int ADepth) {
  const int fd = ::openat(ADirectory, AName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlinkat(ADirectory, AName, 0);
    return;
  }
  if (ADepth < 32) {
    alignas(8) char buffer[8192];
    // Entries removed while the folder is read may hide others: read again until a pass removes nothing.
    for (int pass = 0; pass < 64; ++pass) {
      bool removed = false;
      ::lseek(fd, 0, SEEK_SET);
      for (;;) {
        const long bytes = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (bytes <= 0) break;
        for (long offset = 0; offset < bytes;) {
          const auto* entry = reinterpret_cast<const TDirent64*>(buffer + offset);
          offset += entry->Length;
          const char* name = entry->Name;
          if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
          if (entry->Type == DT_DIR || (entry->Type == DT_UNKNOWN && ::unlinkat(fd, name, 0) != 0))
            RemoveTreeAt(fd, name, ADepth + 1);
          else if (entry->Type != DT_UNKNOWN) ::unlinkat(fd, name, 0);
          removed = true;
        }
      }
      if (!removed) break;
    }
  }
  ::close(fd);
  ::unlinkat(ADirectory, AName, AT_REMOVEDIR);
}

void OnInterrupt(int ASignal) {
  const int saved = errno;
  for (TSlot& slot : Slots) {
    if (!slot.Used.load()) continue;
    if (slot.Staging[0]) RemoveTreeAt(AT_FDCWD, slot.Staging, 0);
    // Cut between the two renames of the swap: the earlier export goes back.
    if (slot.SetAside[0] && ::access(slot.Final, F_OK) != 0) ::rename(slot.SetAside, slot.Final);
  }
  // Ends the program as the signal would have (or hands it to whoever handled it before the export).
  ::sigaction(ASignal, ASignal == SIGINT ? &PreviousInterrupt : &PreviousTerminate, nullptr);
  errno = saved;
  ::raise(ASignal);
}

// Claims a slot for the export (none when all are taken or a path is too long: the export then runs without the
// interrupt's tidying) and, for the first export in progress, installs the handlers.
TSlot* Register(const std::string& AFinal, const std::string& AStaging) {
  TSlot* claimed = nullptr;
  for (TSlot& slot : Slots) {
    bool expected = false;
    if (!slot.Used.compare_exchange_strong(expected, true)) continue;
    slot.SetAside[0] = 0;
    slot.Staging[0] = 0;
    if (CopyPath(slot.Final, AFinal) && CopyPath(slot.Staging, AStaging)) claimed = &slot;
    else slot.Used = false;
    break;
  }
  std::lock_guard lock(HandlersMutex);
  if (ActiveExports++ == 0) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    // A signal the program ignores (SIGINT of a job started in the background) stays ignored.
    ::sigaction(SIGINT, &action, &PreviousInterrupt);
    if (PreviousInterrupt.sa_handler == SIG_IGN) ::sigaction(SIGINT, &PreviousInterrupt, nullptr);
    ::sigaction(SIGTERM, &action, &PreviousTerminate);
    if (PreviousTerminate.sa_handler == SIG_IGN) ::sigaction(SIGTERM, &PreviousTerminate, nullptr);
  }
  return claimed;
}

void Unregister(TSlot* ASlot) {
  {
    std::lock_guard lock(HandlersMutex);
    if (--ActiveExports == 0) {
      ::sigaction(SIGINT, &PreviousInterrupt, nullptr);
      ::sigaction(SIGTERM, &PreviousTerminate, nullptr);
    }
  }
  if (!ASlot) return;
  ASlot->Staging[0] = 0;
  ASlot->SetAside[0] = 0;
  ASlot->Used = false;
}

bool ProcessHasEnded(long AProcess) {
  return AProcess > 0 && AProcess != static_cast<long>(::getpid()) && ::kill(static_cast<pid_t>(AProcess), 0) != 0 &&
         errno == ESRCH;
}

// The process number after APrefix in AName; 0 when AName is not of that form.
long ProcessOf(const std::string& AName, const std::string& APrefix) {
  if (AName.size() <= APrefix.size() || AName.compare(0, APrefix.size(), APrefix) != 0) return 0;
  long process = 0;
  for (std::size_t i = APrefix.size(); i < AName.size(); ++i) {
    if (AName[i] < '0' || AName[i] > '9' || process > 100000000) return 0;
    process = process * 10 + (AName[i] - '0');
  }
  return process;
}

// What ended exports left beside AFinal: their folders being built go; an earlier export set aside comes back
// when the swap was cut before the new one took its place, and goes otherwise.
void TidyLeftovers(const fs::path& AFinal) {
  const fs::path parent = AFinal.parent_path();
  const std::string name = AFinal.filename().string();
  std::error_code error;
  fs::directory_iterator it(parent, error);
  if (error) return;
  std::vector<fs::path> built, setAside;
  for (const fs::directory_entry& entry : it) {
    const std::string entryName = entry.path().filename().string();
    if (ProcessHasEnded(ProcessOf(entryName, "." + name + ".part-"))) built.push_back(entry.path());
    else if (ProcessHasEnded(ProcessOf(entryName, "." + name + ".old-"))) setAside.push_back(entry.path());
  }
  for (const fs::path& path : built) fs::remove_all(path, error);
  for (const fs::path& path : setAside) {
    if (!fs::exists(fs::symlink_status(AFinal, error))) fs::rename(path, AFinal, error);
    else fs::remove_all(path, error);
  }
}

}  // namespace export_staging

using namespace export_staging;

std::string TExportStaging::StagingFolderOf(const std::string& AFinalFolder, long AProcess) {
  const fs::path final(AFinalFolder);
  return (final.parent_path() / ("." + final.filename().string() + ".part-" + std::to_string(AProcess))).string();
}

std::string TExportStaging::SetAsideFolderOf(const std::string& AFinalFolder, long AProcess) {
  const fs::path final(AFinalFolder);
  return (final.parent_path() / ("." + final.filename().string() + ".old-" + std::to_string(AProcess))).string();
}

TExportStaging::TExportStaging(std::string AFinalFolder) : FFinal(std::move(AFinalFolder)) {
  // A final name with a trailing delimiter would hide the folder's own name.
  while (FFinal.size() > 1 && FFinal.back() == '/') FFinal.pop_back();
  const long process = static_cast<long>(::getpid());
  FStaging = StagingFolderOf(FFinal, process);
  FSetAside = SetAsideFolderOf(FFinal, process);
  TidyLeftovers(FFinal);
  std::error_code error;
  fs::remove_all(FStaging, error);
  fs::create_directories(FStaging, error);
  if (error) throw Exception(Format("Cannot create the folder of the export \"%s\": %s", {FStaging, error.message()}));
  FSlot = Register(FFinal, FStaging);
}

TExportStaging::~TExportStaging() {
  std::error_code error;
  if (!FCommitted) fs::remove_all(FStaging, error);
  Unregister(static_cast<TSlot*>(FSlot));
}

void TExportStaging::Commit() {
  auto* slot = static_cast<TSlot*>(FSlot);
  std::error_code error;
  const bool earlier = fs::exists(fs::symlink_status(FFinal, error));
  if (earlier) {
    fs::remove_all(FSetAside, error);
    if (slot) CopyPath(slot->SetAside, FSetAside);
    fs::rename(FFinal, FSetAside, error);
    if (error) {
      if (slot) slot->SetAside[0] = 0;
      throw Exception(Format("Cannot replace the earlier export \"%s\": %s", {FFinal, error.message()}));
    }
  }
  fs::rename(FStaging, FFinal, error);
  if (error) {
    std::error_code restored;
    if (earlier) fs::rename(FSetAside, FFinal, restored);
    if (slot) slot->SetAside[0] = 0;
    throw Exception(Format("Cannot move the export to \"%s\": %s", {FFinal, error.message()}));
  }
  FCommitted = true;
  if (slot) {
    slot->Staging[0] = 0;
    slot->SetAside[0] = 0;
  }
  // A link the user had at the final place goes, its target stays: remove_all does not follow links.
  if (earlier) fs::remove_all(FSetAside, error);
}

}  // namespace qvx
