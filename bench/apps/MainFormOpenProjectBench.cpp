// Opening the sample box through the main form (BM_MainFormOpenProject/<elements>):
// OpenSelectedProject with call type 10 on the database route, from the
// project manager's creation through the load, the first view (a plain window
// of the fake view factory) and the refresh of the form. The box of NX × NY ×
// NZ cells holds its initial phase only, in both stored forms. Smoke runs take
// the box of 2 × 2 × 2 cells; the full size, 50 × 50 × 67 cells (1,005,000
// elements), joins with QVX_BENCH_FULL=1.
//
// Goal of BM_MainFormOpenProject: at full size under 2.2 s on 8 cores
//    (BM_OpenProject: 2 s) and a peak bytes_per_element of at most 620.
//
// Each open runs in a process of its own (main-form-open-once), so that it
// starts from a program that has opened nothing; the time is the child's
// OpenSelectedProject alone (manual time). bytes_per_element is the child's
// high-water mark of resident memory over the element count,
// open_bytes_per_element the same above what it held before the open.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/ProcessorCounter.h"
#include "runtime/Format.h"
#include "tests/support/ScopedTempFolder.h"

extern char** environ;

namespace main_form_open_project_bench {

using namespace qvx;

struct TWrittenBox {
  TWrittenBox(std::int64_t ANX, std::int64_t ANY, std::int64_t ANZ) {
    const std::string command = Format("%s --only=box --box=%d,%d,%d --phases=1 %s > /dev/null",
                                       {std::string(QVX_SAMPLE_WRITER), ANX, ANY, ANZ, Folder.Folder()});
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the box: " + command);
    ProjectFile = Folder.Path("box.q3d");
  }
  test::ScopedTempFolder Folder;
  std::string ProjectFile;
};

std::string ReadText(const std::string& APath) {
  std::ifstream text(APath);
  std::string said((std::istreambuf_iterator<char>(text)), {});
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return said;
}

void BM_MainFormOpenProject(benchmark::State& state) {
  // The argument is the element count: 48 the box of 2 × 2 × 2 cells, 1005000 that of 50 × 50 × 67.
  const std::int64_t elements = state.range(0);
  const bool full = elements == 1005000;
  const std::int64_t nx = full ? 50 : 2, ny = full ? 50 : 2, nz = full ? 67 : 2;
  if (6 * nx * ny * nz != elements) {
    state.SkipWithError("no box of that many elements");
    return;
  }
  static std::map<std::int64_t, std::unique_ptr<TWrittenBox>> boxes;
  auto& box = boxes[elements];
  if (!box) box = std::make_unique<TWrittenBox>(nx, ny, nz);
  const test::ScopedTempFolder folder;
  double seconds = 0;
  std::int64_t loaded = 0, before = 0, peak = 0;
  for (auto _ : state) {
    std::string program = QVX_MAIN_FORM_OPEN_ONCE, file = box->ProjectFile;
    char* arguments[] = {program.data(), file.data(), nullptr};
    const std::string output = folder.Path("figures.txt"), errors = folder.Path("errors.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    std::string problem;
    if (spawned != 0) problem = "main-form-open-once could not be started";
    else if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      problem = "the box did not open: " + ReadText(errors);
    else if (std::sscanf(ReadText(output).c_str(), "seconds=%lf elements=%" SCNd64 " before=%" SCNd64 " peak=%" SCNd64,
                         &seconds, &loaded, &before, &peak) != 4)
      problem = "main-form-open-once said: " + ReadText(output);
    else if (loaded != elements) problem = "the box did not load whole";
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(elements);
  state.counters["open_bytes_per_element"] = static_cast<double>(peak - before) / static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * elements);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(48);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(1005000);
}
BENCHMARK(BM_MainFormOpenProject)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace main_form_open_project_bench
