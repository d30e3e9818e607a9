#include "core/ShellTools.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/ParametersParser.h"
#include "core/QvxLogging.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "platform/os/FileSystem.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MemoryStatus.h"

namespace qvx {

namespace shell_tools {

namespace fs = std::filesystem;

std::string quotedIfBlank(const std::string& value) {
  return value.find(' ') != std::string::npos ? "\"" + value + "\"" : value;
}

TProcess start(const std::string& commandLine, bool idle, int* error) {
  TSpawnOptions options;
  options.IdlePriority = idle;
  return TProcess::Start(SplitCommandLine(commandLine), options, error);
}

int shellErrorOf(int error) {
  switch (error) {
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR: return SE_ERR_PNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM: return SE_ERR_OOM;
    default: return SE_ERR_NOASSOC;
  }
}

int shellResultOf(TDocumentOpenResult result) {
  switch (result) {
    case TDocumentOpenResult::Opened: return kShellLaunchSuccess;
    case TDocumentOpenResult::NotFound: return SE_ERR_FNF;
    default: return SE_ERR_NOASSOC;
  }
}

bool isProgramFile(const std::string& file, std::string& program) {
  struct stat st {};
  if (file.find('/') != std::string::npos) {
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(file.c_str(), X_OK) != 0) return false;
    program = file;
    return true;
  }
  // A bare name: a file of that name in the working folder, else a program in PATH.
  if (::stat(file.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || ::access(file.c_str(), X_OK) != 0) return false;
    program = "./" + file;
    return true;
  }
  return FindProgramInPath(file, &program);
}

int launch(const std::string& file, const std::vector<std::string>& params) {
  std::string program;
  if (isProgramFile(file, program)) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), params.begin(), params.end());
    int error = 0;
    TProcess process = TProcess::Start(argv, {}, &error);
    if (!process.Valid()) return shellErrorOf(error);
    process.Detach();
    return kShellLaunchSuccess;
  }
  return shellResultOf(OpenDocumentWithDesktop(file));
}

std::mutex tempNameLock;

}  // namespace shell_tools

std::int64_t GetProcessPrivateBytes() { return QueryProcessPrivateBytes(); }

std::string JoinCommandLineArgs(std::span<const std::string> AValues, int ACount) {
  std::string result;
  const auto count = std::min<std::size_t>(AValues.size(), static_cast<std::size_t>(std::max(ACount, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    if (AValues[i].empty()) continue;
    if (!result.empty()) result += ' ';
    result += shell_tools::quotedIfBlank(AValues[i]);
  }
  return std::string(Trim(result));
}

std::string JoinCommandLineArgs(std::initializer_list<std::string> AValues) {
  return JoinCommandLineArgs(std::span<const std::string>(AValues.begin(), AValues.size()),
                             static_cast<int>(AValues.size()));
}

TProcess WinExecGetProcessProp(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority,
                               std::uint32_t ACreationFlags) {
  TProcess process = shell_tools::start(ACommandLine, AIdlePriority, nullptr);
  LogInfoFmt("    WinExecGetProcessProp result = %d for command: %s", {process.Valid() ? 1 : 0, ACommandLine});
  return process;
}

int ExecuteAndWait(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority, std::uint32_t ATimeoutSeconds) {
  TProcess process = WinExecGetProcessProp(ACommandLine, AShowCmd, AIdlePriority, CREATE_NEW_CONSOLE);
  if (!process.Valid()) return -1;
  std::int64_t timeoutMs;
  if (ATimeoutSeconds < 4294967u) timeoutMs = static_cast<std::int64_t>(ATimeoutSeconds) * 1000;
  else if (ATimeoutSeconds == INFINITE) timeoutMs = -1;
  else timeoutMs = ATimeoutSeconds;
  if (!process.WaitFor(timeoutMs)) {
    process.Terminate();
    return -2;
  }
  return process.ExitCode();
}

bool ExecuteProgram(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority, std::uint32_t ACreationFlags) {
  TProcess process = WinExecGetProcessProp(ACommandLine, AShowCmd, AIdlePriority, ACreationFlags);
  const bool started = process.Valid();
  process.Detach();
  return started;
}

int ShellLaunch(const std::string& AFile, std::span<const std::string> AParams, int ACount, int AShowCmd) {
  const std::string params = JoinCommandLineArgs(AParams, ACount);
  const std::string file = shell_tools::quotedIfBlank(AFile);
  int result;
  try {
    const auto count = std::min<std::size_t>(AParams.size(), static_cast<std::size_t>(std::max(ACount, 0)));
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i)
      if (!AParams[i].empty()) words.push_back(AParams[i]);
    result = shell_tools::launch(AFile, words);
  } catch (...) {
    result = SE_ERR_FNF;
  }
  // Paths have no short form here, so the retry with the short path name never applies.
  LogInfoFmt("    ShellLaunch result = %d for command: %s", {result, file});
  LogDebugText("        with parameters: " + params);
  return result;
}

int ShellLaunchFileWithParams(const std::string& AFile, std::span<const std::string> AParams, int ACount) {
  return ShellLaunch(AFile, AParams, ACount, SW_SHOWNORMAL);
}

int ShellLaunchFile(const std::string& AFile) { return ShellLaunch(AFile, {}, 0, SW_SHOWNORMAL); }

int ShellLaunchFileShow(const std::string& AFile, int AShowCmd) { return ShellLaunch(AFile, {}, 0, AShowCmd); }

TOptional<int> ShellOpenDocument(const std::string& AFile) {
  const int result = shell_tools::shellResultOf(OpenDocumentWithDesktop(AFile));
  if (result > 32) return TEmpty{};
  return result;
}

bool ListDirectoryEntries(const std::string& APathMask, std::uint32_t AAttributes, std::vector<std::string>& AList) {
  const auto slash = APathMask.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : APathMask.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? APathMask : APathMask.substr(slash + 1);
  if (mask.empty()) return false;
  std::vector<TDirectoryEntry> entries;
  if (!ReadDirectoryEntries(folder, entries)) return false;
  // Entries with one of these attributes need it among the requested ones.
  const std::uint32_t excluded = ~AAttributes & (faHidden | faSysFile | faVolumeID | faDirectory);
  bool found = false;
  for (const auto& entry : entries) {
    if ((entry.Attr & excluded) != 0 || !MatchesFileMask(entry.Name, mask)) continue;
    AList.push_back(entry.Name);
    found = true;
  }
  return found;
}

bool CopyDirectory(const std::string& ASource, const std::string& ADestination) {
  namespace fs = shell_tools::fs;
  std::error_code ec;
  if (ASource.empty() || ADestination.empty() || !fs::exists(ASource, ec)) return false;
  fs::path source = fs::path(ASource);
  if (!source.has_filename()) source = source.parent_path();  // "dir/" names the folder "dir"
  fs::path target = ADestination;
  if (fs::is_directory(target, ec)) target /= source.filename();
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return false;
  fs::copy(source, target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
  return !ec;
}

std::string GetTempDirectory() { return GetTemporaryFolder(); }

std::string GetUniqueTempName(const std::string& APrefix) {
  // Names are made of (time stamp, repeat number) pairs that only ever grow: a
  // second name within one millisecond, or after the clock was set back, reuses
  // the last stamp with the next number appended, so no name is handed out twice.
  static std::string lastStamp;
  static int repeats = 0;
  std::string stamp;
  int repeat = 0;
  {
    std::lock_guard lock(shell_tools::tempNameLock);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    ::localtime_r(&now.tv_sec, &local);
    stamp =
        Format("%.4d%.2d%.2d_%.2d%.2d%.2d%.3d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                 local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)});
    if (stamp <= lastStamp) {
      stamp = lastStamp;
      repeat = ++repeats;
    } else {
      lastStamp = stamp;
      repeats = 0;
    }
  }
  std::string name = Format("%s%s%s_%d", {GetTempDirectory(), APrefix, stamp, static_cast<int>(::getpid())});
  if (repeat > 0) name += "_" + std::to_string(repeat);
  return name;
}

bool GetFileLastWriteTime(const std::string& AFileName, TDateTime& ATime) {
  return ReadFileLastWriteTime(AFileName, ATime);
}

}  // namespace qvx
