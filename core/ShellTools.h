// Starting programs (with or without waiting), opening files and documents with
// their associated programs, the temporary folder and unique temporary names,
// folder listing and copying, a file's modification time and the process's
// private memory.
//
// The process and shell functions report through result codes (-1, -2, shell
// codes, false) and never raise. Command lines are split into words as the
// program's own command line is (blanks separate words, double quotes group
// them; see SplitCommandLine), the inverse of JoinCommandLineArgs. Show commands
// and creation flags have no meaning for programs without windows here; they are
// accepted and ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/Optional.h"
#include "runtime/DateTime.h"
#include "platform/os/Processes.h"

namespace qvx {

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Creation flags.
inline constexpr std::uint32_t CREATE_NEW_CONSOLE = 0x00000010;
inline constexpr std::uint32_t CREATE_NO_WINDOW = 0x08000000;

// Shell results: above 32 means success; these are the errors.
inline constexpr int SE_ERR_FNF = 2;           // file not found
inline constexpr int SE_ERR_PNF = 3;           // path not found
inline constexpr int SE_ERR_ACCESSDENIED = 5;  // access denied
inline constexpr int SE_ERR_OOM = 8;           // out of memory
inline constexpr int SE_ERR_NOASSOC = 31;      // no program is associated
inline constexpr int kShellLaunchSuccess = 42;

// A time-out that never ends.
inline constexpr std::uint32_t INFINITE = 0xFFFFFFFF;

// Private bytes of the own process; 0 when the system cannot tell.
std::int64_t GetProcessPrivateBytes();

// The non-empty values among the first ACount joined by blanks, each value that
// contains a blank in double quotes; the result trimmed.
std::string JoinCommandLineArgs(std::span<const std::string> AValues, int ACount);
std::string JoinCommandLineArgs(std::initializer_list<std::string> AValues);

// Starts the command line; the result is not Valid() (and its Pid() 0) when no
// process could be created. Logs "    WinExecGetProcessProp result = %d for
// command: %s" at the information level (1 when started, 0 when not).
TProcess WinExecGetProcessProp(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority,
                               std::uint32_t ACreationFlags);
// Starts and waits. A time-out below 4294967 is in seconds; larger values are
// milliseconds, and INFINITE (or -1) waits without end. Result: -1 when no
// process was started; -2 when the wait timed out, after the process (and the
// programs it started) has been ended; otherwise the process's exit code.
int ExecuteAndWait(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority, std::uint32_t ATimeoutSeconds);
// Starts without waiting; true when a process was created.
bool ExecuteProgram(const std::string& ACommandLine, int AShowCmd, bool AIdlePriority, std::uint32_t ACreationFlags);

// Opens the file with its associated program: a program file (or a program
// found in PATH) is started with the parameters; anything else is opened with
// the desktop's opener, which takes no parameters. Returns a shell result: above
// 32 on success, SE_ERR_FNF, SE_ERR_ACCESSDENIED, SE_ERR_OOM or SE_ERR_NOASSOC
// otherwise. Logs "    ShellLaunch result = %d for command: %s" at the
// information level and the parameters at the debug level.
int ShellLaunch(const std::string& AFile, std::span<const std::string> AParams, int ACount, int AShowCmd);
int ShellLaunchFileWithParams(const std::string& AFile, std::span<const std::string> AParams, int ACount);
int ShellLaunchFile(const std::string& AFile);
int ShellLaunchFileShow(const std::string& AFile, int AShowCmd);
// Opens the file with the desktop's opener: empty on success, else the shell error code.
TOptional<int> ShellOpenDocument(const std::string& AFile);

// Adds the names (without "." and "..") of the entries matching the mask (a
// folder followed by a file mask, e.g. "/data/*.txt") and attributes (faDirectory,
// faHidden and faSysFile admit such entries; faAnyFile admits all). False when
// nothing matches or the folder cannot be read. The names come sorted.
bool ListDirectoryEntries(const std::string& APathMask, std::uint32_t AAttributes, std::vector<std::string>& AList);

// Copies the folder (or file) with everything in it, replacing existing files
// and copying links as links. When the destination is an existing folder, the
// source is copied into it under its own name; otherwise it is copied as the
// destination (missing parents are created). True on success.
bool CopyDirectory(const std::string& ASource, const std::string& ADestination);

// The temporary folder with a trailing delimiter ($TMPDIR, else $TEMP, else
// /tmp); empty when there is none.
std::string GetTempDirectory();
// "<temp folder><prefix><yyyymmdd_hhnnsszzz>_<process id>", the time local and
// to the millisecond; a later name of the same millisecond (or one made after the
// clock was set back) gets "_<n>" appended, so the process never hands out a
// name twice, from any thread.
std::string GetUniqueTempName(const std::string& APrefix);
// The file's last write time as a local date-time; false when it cannot be read.
bool GetFileLastWriteTime(const std::string& AFileName, TDateTime& ATime);

}  // namespace qvx
