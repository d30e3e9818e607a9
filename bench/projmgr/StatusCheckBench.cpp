// The status check of a database project as the open dialog runs it on every
// selection (BM_StatusCheckDatabase): the box project of N × N × N cells of
// six tetrahedra with two steps of displacements and stresses (argument 0: 2
// for a smoke run, 55 for the full 998,250 elements), asked by GetProjectInfo
// of its step file of step 1 (argument 1 = 0) or by CheckProjectStatus of step 1
// (argument 1 = 1). Each question opens the database, reads meshes and phases
// and closes it; no result is read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "core/HiddenSettings.h"
#include "loaders/resultfiles/ProjectStatusChecker.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace status_check_bench {

using namespace qvx;

struct TBoxProject {
  explicit TBoxProject(std::int32_t ACells) {
    Project.WriteVPI({});
    // Two steps, numbered 0 and 1 over the project.
    const test::canonical::TBoxSize size{ACells, ACells, ACells};
    test::WriteBoxProject(Project.DataFile(".db"), size, {.Steps = 2});
    Elements = size.ElementCount();
  }
  test::ScopedTempFolder Folder;
  test::TProjectFolder Project{Folder.Folder(), "box"};
  std::uint64_t Elements = 0;
};

void BM_StatusCheckDatabase(benchmark::State& state) {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
  SetHiddenSetting("ENABLE_NDM", true);
  // Made on first use per size, removed at exit.
  static std::map<std::int64_t, std::unique_ptr<TBoxProject>> projects;
  auto& project = projects[state.range(0)];
  if (!project) project = std::make_unique<TBoxProject>(static_cast<std::int32_t>(state.range(0)));
  const bool status = state.range(1) == 1;
  const TNDMProjectStatusChecker& checker = TNDMProjectStatusChecker::Instance();
  const std::string stepFile = project->Project.DataFile(".001");
  std::int32_t answer = 0;
  for (auto _ : state) {
    if (status) {
      answer = checker.CheckProjectStatus(project->Project.ProjectFile(), 1, TCallType::cltCalculationResults);
    } else {
      const TOptional<TProjectInfo> info = checker.GetProjectInfo(stepFile);
      answer = info.HasValue() ? static_cast<std::int32_t>(info.GetValue().CallType) : -1;
    }
    benchmark::DoNotOptimize(answer);
  }
  if (status && answer != ProjectStatus::MeshAndResults) state.SkipWithError("the step was not found");
  if (!status && answer != static_cast<std::int32_t>(TCallType::cltCalculationResults))
    state.SkipWithError("the step file was not taken for a step");
  state.counters["elements"] = static_cast<double>(project->Elements);
  // The other benchmarks of this program take the route the toggle file gives.
  ResetHiddenSetting("ENABLE_NDM");
}
// Goal of BM_StatusCheckDatabase: each question under 50 ms on the 10^6-element box.
BENCHMARK(BM_StatusCheckDatabase)
    ->ArgsProduct({qvx::bench::SizeArgs({2}, {2, 55}), {0, 1}})
    ->ArgNames({"cells", "status"})
    ->Unit(benchmark::kMillisecond);

}  // namespace status_check_bench
