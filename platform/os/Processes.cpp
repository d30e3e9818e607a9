/*
 * Starts child processes, follows them to their end and, on top of that, opens documents through
 * an opener program. A TProcess owns one pid: Start creates it, and WaitFor, Terminate and Detach
 * all learn of its end through poll, which records the exit status. The kernel may reuse a pid
 * once it has been collected, so after FEnded is set the object neither waits for that pid nor
 * signals it. A child given up while it runs passes to a detached thread that collects it.
 */
#include "platform/os/Processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace qvx {

namespace processes {

// Guards openerProgram(). The getter returns a copy made under the lock, so no caller holds a
// reference into the shared string.
std::mutex openerLock;
std::string& openerProgram() {
  static std::string program;
  return program;
}

// An exit with code 3 gives 3; a child ended by SIGKILL (9) gives 137.
int exitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Collects a child that nobody waits for, so it does not stay a zombie.
void reapInBackground(TProcessId pid) {
  // The pid is captured by value because the TProcess that held it may be gone before the child
  // ends. Only an interrupted wait is repeated; another error ends the thread.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // Folders can carry execute permission too, hence the test for a regular file. stat follows
  // links, so a link to a program passes.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// True for texts that name a URL ("https://…", "mailto:…") rather than a file.
bool looksLikeUrl(const std::string& target) {
  // "mailto:x" passes, its six characters before the colon being letters. "dir/a:b" fails at the
  // slash and "./a:b" at the leading dot, so both are treated as files.
  const auto colon = target.find(':');
  if (colon == std::string::npos || colon < 2) return false;  // "C:" style names are not schemes
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace processes

TProcess::TProcess(TProcess&& other) noexcept
    : FPid(other.FPid), FGroupLeader(other.FGroupLeader), FEnded(other.FEnded), FExitCode(other.FExitCode) {
  // The source must lose the pid, or its destructor would hand the same child to the reaper.
  other.FPid = 0;
  other.FEnded = false;
}

TProcess& TProcess::operator=(TProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is given up first, since overwriting its pid would leave it
    // uncollected. The self-assignment test above keeps an object from giving up its own child
    // here.
    Detach();
    FPid = other.FPid;
    FGroupLeader = other.FGroupLeader;
    FEnded = other.FEnded;
    FExitCode = other.FExitCode;
    other.FPid = 0;
    other.FEnded = false;
  }
  return *this;
}

TProcess::~TProcess() { Detach(); }

TProcess TProcess::Start(const std::vector<std::string>& argv, const TSpawnOptions& options, int* error) {
  if (error) *error = 0;
  if (argv.empty() || argv.front().empty()) {
    if (error) *error = ENOENT;
    return {};
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to the strings of argv, which outlive the spawn call; the list must end
  // with a null pointer.
  for (const auto& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_init(&actions);

  // The child starts with default signal handling and an empty signal mask,
  // whatever the calling thread had set up.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &all);
  // Group 0 means a new group whose number is the child's own pid. Terminate relies on this when
  // it signals -FPid.
  if (options.NewProcessGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    ::posix_spawnattr_setpgroup(&attr, 0);
  }
  ::posix_spawnattr_setflags(&attr, flags);
  if (!options.WorkingDirectory.empty())
    ::posix_spawn_file_actions_addchdir_np(&actions, options.WorkingDirectory.c_str());
  // A descriptor that already is standard output needs no duplication; a negative one leaves the
  // caller's in place.
  if (options.StdOutput >= 0 && options.StdOutput != STDOUT_FILENO)
    ::posix_spawn_file_actions_adddup2(&actions, options.StdOutput, STDOUT_FILENO);

  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    if (error) *error = rc;
    return {};
  }
  // Lowering the priority of one's own child needs no privilege.
  if (options.IdlePriority) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19);
  return TProcess(pid, options.NewProcessGroup);
}

// Returns true once the child has ended, and keeps that answer, because waitpid can deliver a
// child's status only once.
bool TProcess::poll(bool block) {
  if (FEnded) return true;
  if (!Valid()) return false;
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(FPid, &status, block ? 0 : WNOHANG);
    if (r == FPid) {
      FEnded = true;
      FExitCode = processes::exitStatusOf(status);
      return true;
    }
    // Zero comes only with WNOHANG and means the child still runs.
    if (r == 0) return false;
    if (errno == EINTR) continue;
    // ECHILD: someone else collected it (or SIGCHLD is ignored); it has ended.
    FEnded = true;
    FExitCode = -1;
    return true;
  }
}

bool TProcess::WaitFor(std::int64_t timeoutMs) {
  if (!Valid()) return false;
  if (timeoutMs < 0) return poll(true);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    // Polling comes before the deadline test, so a time-out of 0 still makes one check.
    if (poll(false)) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    // The pauses grow 1, 2, 4, 8, 16 and then stay at 20 ms: a short child is noticed quickly and
    // a long one costs few wake-ups. The last pause is cut to the time left.
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

void TProcess::Terminate() {
  // This poll also collects a child that has just ended, so no signal goes to a pid that is
  // already free.
  if (!Valid() || poll(false)) return;
  ::kill(FGroupLeader ? -FPid : FPid, SIGKILL);
  // Collects the killed child and records its status, so ExitCode() is set on return.
  poll(true);
}

void TProcess::Detach() {
  if (Valid() && !FEnded && !poll(false)) processes::reapInBackground(FPid);
  FPid = 0;
  FEnded = false;
  FExitCode = -1;
}

void SetDocumentOpener(std::string program) {
  std::lock_guard lock(processes::openerLock);
  processes::openerProgram() = std::move(program);
}

std::string GetDocumentOpener() {
  std::lock_guard lock(processes::openerLock);
  return processes::openerProgram().empty() ? std::string("xdg-open") : processes::openerProgram();
}

bool FindProgramInPath(const std::string& program, std::string* fullPath) {
  if (program.empty()) return false;
  // A name with a slash is taken as a path and PATH is not searched.
  if (program.find('/') != std::string::npos) {
    if (!processes::isExecutableFile(program)) return false;
    if (fullPath) *fullPath = program;
    return true;
  }
  const char* pathVar = std::getenv("PATH");
  const std::string path = pathVar && *pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // An empty entry stands for the current folder. With "<=" a trailing colon counts as one:
  // "/bin:" gives "/bin" and then ".".
  while (start <= path.size()) {
    const auto end = std::min(path.find(':', start), path.size());
    std::string dir = path.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    if (processes::isExecutableFile(candidate)) {
      if (fullPath) *fullPath = candidate;
      return true;
    }
    start = end + 1;
  }
  return false;
}

TDocumentOpenResult OpenDocumentWithDesktop(const std::string& target, std::int64_t waitMs) {
  if (target.empty()) return TDocumentOpenResult::NotFound;
  if (!processes::looksLikeUrl(target) && ::access(target.c_str(), F_OK) != 0) return TDocumentOpenResult::NotFound;
  std::string opener;
  // The path found contains a slash, so Start does not search PATH again.
  if (!FindProgramInPath(GetDocumentOpener(), &opener)) return TDocumentOpenResult::NoOpener;
  TProcess process = TProcess::Start({opener, target});
  if (!process.Valid()) return TDocumentOpenResult::Failed;
  // Leaving here destroys process, which hands the running opener to the reaper without ending it.
  if (!process.WaitFor(waitMs)) return TDocumentOpenResult::Opened;  // still busy: it took the document
  switch (process.ExitCode()) {
    case 0: return TDocumentOpenResult::Opened;
    case 2:  // xdg-open: the file does not exist
      return TDocumentOpenResult::NotFound;
    default:  // 3: no tool found, 4: the action failed, 1: bad call
      return TDocumentOpenResult::NoAssociation;
  }
}

}  // namespace qvx
