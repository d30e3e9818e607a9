// The start to the main window (BM_StartToMainWindow): the program run as a
// child under xvfb-run -a with "@" (started by the input program: no start
// page, no language window) and --exit-when-shown, from the spawn to its exit:
// the X server, the units, the start-up handler, the text tables, the common
// images and the main window shown. program_s is the program's own time from
// its start to the shown window; peak_rss_mb the largest peak resident memory
// among the children (wait4's ru_maxrss). Skipped without xvfb-run.
//
// Goal of BM_StartToMainWindow: under 1.0 s on 8 cores and peak_rss_mb at most 200.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ScopedTempFolder.h"

extern char** environ;

namespace start_to_main_window_bench {

void BM_StartToMainWindow(benchmark::State& state) {
  std::string xvfb;
  for (const char* candidate : {"/usr/bin/xvfb-run", "/bin/xvfb-run"})
    if (std::filesystem::exists(candidate)) xvfb = candidate;
  if (xvfb.empty()) {
    state.SkipWithError("xvfb-run is not installed");
    return;
  }
  qvx::test::ScopedTempFolder folder;
  std::string auto_ = "-a", program = QVX_PROGRAM, marker = "@", key = "--exit-when-shown";
  char* arguments[] = {xvfb.data(), auto_.data(), program.data(), marker.data(), key.data(), nullptr};
  std::vector<std::string> storage;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("HOME=", 0) == 0)
      continue;
    storage.push_back(text);
  }
  // A user of its own: no stored language, placement or disclaimer answer from earlier runs.
  storage.push_back("HOME=" + folder.MakeFolder("home"));
  if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) storage.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
  std::vector<char*> environment;
  for (std::string& entry : storage) environment.push_back(entry.data());
  environment.push_back(nullptr);
  const std::string output = folder.Path("output.txt"), errors = folder.Path("errors.txt");
  double peakMegabytes = 0, programSeconds = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, xvfb.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("xvfb-run could not be started");
      break;
    }
    int status = 0;
    rusage usage{};
    const bool exited = wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream text(output);
    const std::string said((std::istreambuf_iterator<char>(text)), {});
    const std::size_t at = said.find("Main window shown after ");
    if (!exited || at == std::string::npos) {
      std::ifstream problems(errors);
      const std::string told((std::istreambuf_iterator<char>(problems)), {});
      state.SkipWithError(("no main window: " + said + told).c_str());
      break;
    }
    programSeconds = std::max(programSeconds, std::atof(said.c_str() + at + 24));
    peakMegabytes = std::max(peakMegabytes, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  state.counters["program_s"] = programSeconds;
  state.counters["peak_rss_mb"] = peakMegabytes;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace start_to_main_window_bench
