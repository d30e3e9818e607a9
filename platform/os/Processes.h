// Child processes: starting a program with posix_spawn, waiting with a time-out,
// ending it and reading its exit code; and opening a document or folder with the
// desktop's associated program (xdg-open).
//
// A started child that nobody waits for is handed to a reaper when its TProcess
// goes, so finished children never linger as zombies.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

using TProcessId = pid_t;

struct TSpawnOptions {
  // Runs the child at the lowest scheduling priority (nice 19).
  bool IdlePriority = false;
  // The child leads a process group of its own, so that Terminate also ends the
  // programs it starts in turn (a shell's children, for example).
  bool NewProcessGroup = true;
  // The child's working folder; empty: the caller's.
  std::string WorkingDirectory;
  // A descriptor of the caller that becomes the child's standard output (a
  // pipe's writing end, say); -1: the caller's standard output.
  int StdOutput = -1;
};

// One started child process. Move-only.
class TProcess {
public:
  TProcess() = default;
  TProcess(TProcess&& other) noexcept;
  TProcess& operator=(TProcess&& other) noexcept;
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  // A child still running is handed to the reaper; it is not ended.
  ~TProcess();

  // Starts argv[0] with the other words as its arguments; a program name without
  // "/" is searched in PATH. On failure the result is not Valid() and `error`
  // (when given) receives the errno value (ENOENT for a missing program).
  static TProcess Start(const std::vector<std::string>& argv, const TSpawnOptions& options = {}, int* error = nullptr);

  bool Valid() const noexcept { return FPid > 0; }
  TProcessId Pid() const noexcept { return FPid; }

  // Waits until the child has ended, at most `timeoutMs` milliseconds (negative:
  // without end). True when it has ended (also when it had ended before).
  bool WaitFor(std::int64_t timeoutMs);
  // True while the child runs (does not wait).
  bool Running() { return Valid() && !WaitFor(0); }
  bool Ended() const noexcept { return FEnded; }
  // The exit status once the child has ended: its exit code, or 128 plus the
  // signal number when a signal ended it; -1 while it runs.
  int ExitCode() const noexcept { return FEnded ? FExitCode : -1; }

  // Ends the child (its whole process group when it leads one) with SIGKILL and
  // waits for it. Does nothing when it has already ended.
  void Terminate();

  // Gives the child up: the reaper collects it when it ends. The object becomes empty.
  void Detach();

private:
  explicit TProcess(TProcessId pid, bool groupLeader) : FPid(pid), FGroupLeader(groupLeader) {}
  bool poll(bool block);

  TProcessId FPid = 0;
  bool FGroupLeader = false;
  bool FEnded = false;
  int FExitCode = -1;
};

// How an attempt to open a document with its associated program ended.
enum class TDocumentOpenResult : std::uint8_t {
  Opened,         // the opener accepted the document
  NotFound,       // the file does not exist
  NoAssociation,  // no program is associated, or the opener failed
  NoOpener,       // no desktop opener is installed
  Failed          // the opener could not be started
};

// Opens a file, folder or URL with the desktop's associated program, through the
// opener program ("xdg-open" unless SetDocumentOpener names another). Waits up to
// `waitMs` for the opener's answer; an opener still running then counts as success.
TDocumentOpenResult OpenDocumentWithDesktop(const std::string& target, std::int64_t waitMs = 5000);

// The program used to open documents (tests point it at a script). Empty: "xdg-open".
void SetDocumentOpener(std::string program);
std::string GetDocumentOpener();

// True when `program` names an existing executable file, or is found as one in PATH.
bool FindProgramInPath(const std::string& program, std::string* fullPath = nullptr);

}  // namespace qvx
