// peak-memory-child FILE PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with the arguments, this process's environment and its open files, waits for it and writes
// its peak resident memory to FILE ("peak_kb=N", wait4's ru_maxrss in kilobytes); exits with the program's
// status (128 + the signal when a signal ended it, 127 when it could not be started).
//
// The benchmarks start the program through this small process so that the peak is the program's own: a
// child started straight from a benchmark holding gigabytes is charged, at its exec, the high-water mark of
// the memory it shared with its parent until then (vfork and fork alike), and a child of xvfb-run is
// measured together with the X server.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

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
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 127;
  if (std::FILE* file = std::fopen(argv[1], "w")) {
    std::fprintf(file, "peak_kb=%ld\n", usage.ru_maxrss);
    std::fclose(file);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}
