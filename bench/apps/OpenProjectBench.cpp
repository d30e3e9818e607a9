// Opening the sample box headless and loading its first step, on each route
// (BM_OpenProject/database/NX/NY/NZ, BM_OpenProject/files/NX/NY/NZ): the
// project manager is made, the project read and the step loaded with the
// displacements at the nodes and the stress points and the effective stresses
// at the stress points. The box of NX × NY × NZ cells of six 10-node
// tetrahedra holds only its initial phase (its one step is the step shown) in
// both stored forms: on the database route its mesh comes from the database
// and its step results from the step files, on the file route all of it from
// the block files. Smoke runs take the box of 2 × 2 × 2 cells; the full size,
// 50 × 50 × 67 cells (1,005,000 elements), joins with QVX_BENCH_FULL=1.
// BM_OpenProject/database_materials/NX/NY/NZ/M and files_materials open the
// same box as M clusters of consecutive elements, each with a soil and
// material of its own over five soil models (12 at smoke size, 10^3 at full
// size): what a project's materials add to its open.
//
// The box is written by write-sample-project in a process of its own, so that
// the writing leaves nothing in this one. Each open runs in a process of its
// own too (open-project-once), so that it starts from a program that has
// opened nothing and pays nothing of the open before it or of the other
// route: what it costs is what a user's open of the box costs. The time is
// the child's open and step load alone (manual time), not its start.
// bytes_per_element is the child's high-water mark of resident memory (the
// program itself included) over the element count; load_bytes_per_element
// the same above what the child held just before the open;
// open_bytes_per_element the peak of the open alone (mesh and the step's
// displacements), before the stresses are loaded, above the same.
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
#include <utility>

#include "core/ProcessorCounter.h"
#include "runtime/Format.h"
#include "tests/support/ScopedTempFolder.h"

extern char** environ;

namespace open_project_bench {

using namespace qvx;

struct TBox {
  std::int64_t NX, NY, NZ;
  // The soil's clusters, each of its own material (0: the one soil).
  std::int64_t Materials = 0;
  std::int64_t Elements() const { return 6 * NX * NY * NZ; }
};

// A box written once per size, removed at exit.
struct TWrittenBox {
  explicit TWrittenBox(const TBox& ABox) {
    const std::string materials = ABox.Materials > 0 ? Format(" --materials=%d", {ABox.Materials}) : std::string();
    const std::string command =
        Format("%s --only=box --box=%d,%d,%d%s --phases=1 %s > /dev/null",
               {std::string(QVX_SAMPLE_WRITER), ABox.NX, ABox.NY, ABox.NZ, materials, Folder.Folder()});
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the box: " + command);
    ProjectFile = Folder.Path("box.q3d");
  }
  test::ScopedTempFolder Folder;
  std::string ProjectFile;
};

// What one open in its own process reported.
struct TOpenFigures {
  double Seconds = 0;
  std::int64_t Elements = 0, Before = 0, Opened = 0, Peak = 0;
};

std::string ReadText(const std::string& APath) {
  std::ifstream text(APath);
  std::string said((std::istreambuf_iterator<char>(text)), {});
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return said;
}

// Opens the project in a child process on the route; the figures, or the problem in AProblem.
TOpenFigures OpenInChild(const std::string& ARoute, const std::string& AProjectFile,
                         const test::ScopedTempFolder& AFolder, std::string& AProblem) {
  std::string program = QVX_OPEN_PROJECT_ONCE, route = ARoute, file = AProjectFile;
  char* arguments[] = {program.data(), route.data(), file.data(), nullptr};
  const std::string output = AFolder.Path("figures.txt"), errors = AFolder.Path("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  TOpenFigures figures;
  if (spawned != 0) {
    AProblem = "open-project-once could not be started";
    return figures;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    AProblem = "the box did not open: " + ReadText(errors);
    return figures;
  }
  const std::string line = ReadText(output);
  if (std::sscanf(line.c_str(), "seconds=%lf elements=%" SCNd64 " before=%" SCNd64 " opened=%" SCNd64 " peak=%" SCNd64,
                  &figures.Seconds, &figures.Elements, &figures.Before, &figures.Opened, &figures.Peak) != 5)
    AProblem = "open-project-once said: " + line;
  return figures;
}

void BM_OpenProject(benchmark::State& state, const char* ARoute, bool AManyMaterials = false) {
  const TBox size{state.range(0), state.range(1), state.range(2), AManyMaterials ? state.range(3) : 0};
  static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<TWrittenBox>> boxes;
  auto& box = boxes[{size.Elements(), size.Materials}];
  if (!box) box = std::make_unique<TWrittenBox>(size);
  const test::ScopedTempFolder folder;
  TOpenFigures figures;
  for (auto _ : state) {
    std::string problem;
    figures = OpenInChild(ARoute, box->ProjectFile, folder, problem);
    if (problem.empty() && figures.Elements != size.Elements()) problem = "the box did not load whole";
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.SetIterationTime(figures.Seconds);
  }
  const auto perElement = [&](std::int64_t ABytes) {
    return static_cast<double>(ABytes) / static_cast<double>(size.Elements());
  };
  state.counters["elements"] = static_cast<double>(size.Elements());
  if (AManyMaterials) state.counters["materials"] = static_cast<double>(size.Materials);
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = perElement(figures.Peak);
  state.counters["load_bytes_per_element"] = perElement(figures.Peak - figures.Before);
  state.counters["open_bytes_per_element"] = perElement(figures.Opened - figures.Before);
  state.SetItemsProcessed(state.iterations() * size.Elements());
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({2, 2, 2});
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Args({50, 50, 67});
}
void SizesWithMaterials(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({2, 2, 2, 12});
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Args({50, 50, 67, 1000});
}
// Goal of BM_OpenProject: under 2 s, at most 600 bytes_per_element (the box of 10^3 materials too).
BENCHMARK_CAPTURE(BM_OpenProject, database, "database")
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenProject, files, "files")
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK_CAPTURE(BM_OpenProject, database_materials, "database", true)
    ->Apply(SizesWithMaterials)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenProject, files_materials, "files", true)
    ->Apply(SizesWithMaterials)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace open_project_bench
