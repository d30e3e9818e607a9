// peak-memory-child FILE PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with the arguments, this process's environment and its open files, waits for it and writes
// its peak resident memory to FILE ("peak_kb=N", wait4's ru_maxrss in kilobytes) and what it read
// ("read_bytes=N", the bytes its reads fetched from storage, and "rchar=N", the bytes its read calls returned,
// from /proc/PID/io once it has ended); exits with the program's status (128 + the signal when a signal ended it,
// 127 when it could not be started).
//
// The benchmarks start the program through this small process so that the peak is the program's own: a
// child started straight from a benchmark holding gigabytes is charged, at its exec, the high-water mark of
// the memory it shared with its parent until then (vfork and fork alike), and a child of xvfb-run is
// measured together with the X server.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace peak_memory_child {

// The counters of /proc/PID/io of an ended child not yet reaped (its entry stays until it is): "read_bytes=N\n"
// and "rchar=N\n", or "" when they cannot be read.
std::string IoCounters(pid_t AChild) {
  const std::string path = "/proc/" + std::to_string(AChild) + "/io";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return {};
  std::string counters;
  char line[128];
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long value = 0;
    if (std::sscanf(line, "read_bytes: %llu", &value) == 1) counters += "read_bytes=" + std::to_string(value) + "\n";
    if (std::sscanf(line, "rchar: %llu", &value) == 1) counters += "rchar=" + std::to_string(value) + "\n";
  }
  std::fclose(file);
  return counters;
}

}  // namespace peak_memory_child

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak-memory-child FILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  pid_t child = 0;
  if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::fprintf(stderr, "peak-memory-child: %s could not be started\n", argv[2]);
    return 127;
  }
  // Ended, but left unreaped until its counters of input are read.
  siginfo_t ended{};
  std::string io;
  if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) == 0)
    io = peak_memory_child::IoCounters(child);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 127;
  if (std::FILE* file = std::fopen(argv[1], "w")) {
    std::fprintf(file, "peak_kb=%ld\n%s", usage.ru_maxrss, io.c_str());
    std::fclose(file);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}
