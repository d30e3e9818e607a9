// A program run as a child under `xvfb-run -a`, for the benchmarks that time
// the program from its spawn: its own X server and the software renderer, the
// parent's display left out, its output and errors in files. The program runs
// under peak-memory-child (bench/support/PeakMemoryChild.cpp), which measures
// its peak resident memory as its own: neither the X server's nor the
// high-water mark of the benchmark's memory that a child shares until its exec.
//
//   const std::string xvfb = bench::XvfbRun();  // empty: not installed
//   const bench::TChildRun run = bench::RunUnderXvfb(xvfb, {program, "--exit-when-shown"},
//                                                    bench::ChildEnvironment(home), output, errors);
//   // run.Succeeded(), run.Output, run.PeakMegabytes
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/PeakMemoryChild.h"

extern char** environ;

namespace qvx::bench {

inline std::string XvfbRun() {
  for (const char* candidate : {"/usr/bin/xvfb-run", "/bin/xvfb-run"})
    if (std::filesystem::exists(candidate)) return candidate;
  return {};
}

// The parent's environment without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// (the child gets its own server), the software renderer unless one is named,
// and a home folder of its own when AHome is given (no stored settings of
// earlier runs).
inline std::vector<std::string> ChildEnvironment(const std::string& AHome = {}) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        text.rfind("QT_QPA_PLATFORM=", 0) == 0 || (!AHome.empty() && text.rfind("HOME=", 0) == 0))
      continue;
    entries.push_back(text);
  }
  if (!AHome.empty()) entries.push_back("HOME=" + AHome);
  if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) entries.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
  return entries;
}

struct TChildRun {
  bool Spawned = false;
  bool ExitedWithZero = false;
  std::string Output;  // what the child wrote to its standard output
  std::string Errors;  // and to its standard error
  // The program's own peak resident memory (wait4's ru_maxrss in the small
  // process that started it), in megabytes; 0 when it was not measured.
  double PeakMegabytes = 0;
  bool Succeeded() const { return Spawned && ExitedWithZero; }
};

inline std::string ReadWholeFile(const std::string& APath) {
  std::ifstream text(APath);
  return {std::istreambuf_iterator<char>(text), {}};
}

// Runs `xvfb-run -a AArguments...` and waits for it.
inline TChildRun RunUnderXvfb(const std::string& AXvfbRun, const std::vector<std::string>& AArguments,
                              const std::vector<std::string>& AEnvironment, const std::string& AOutputFile,
                              const std::string& AErrorFile) {
  const std::string peakFile = AOutputFile + ".peak";
  std::filesystem::remove(peakFile);
  std::vector<std::string> words{AXvfbRun, "-a"};
  const std::vector<std::string> measured = MeasuredChildWords(peakFile, AArguments);
  words.insert(words.end(), measured.begin(), measured.end());
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<std::string> entries = AEnvironment;
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, AOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, AErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  TChildRun run;
  run.Spawned = posix_spawn(&child, AXvfbRun.c_str(), &actions, nullptr, arguments.data(), environment.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!run.Spawned) return run;
  int status = 0;
  run.ExitedWithZero = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.PeakMegabytes = ReadPeakMegabytes(peakFile);
  run.Output = ReadWholeFile(AOutputFile);
  run.Errors = ReadWholeFile(AErrorFile);
  return run;
}

}  // namespace qvx::bench
