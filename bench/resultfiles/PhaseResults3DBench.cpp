// The step summaries of a 3D phase read from its step files:
// - BM_PhaseResults3D/<n>: LoadPhaseResults of the step data loader over one
//   phase of n steps of the box of 1,500 ten-node tetrahedra (5 × 5 × 10
//   cells), each step file holding the full result blocks of the fixtures
//   (displacements of every node, six stresses and three more values per
//   stress point: about 0.4 MB). Only the summary blocks are to be read. Smoke
//   runs take n = 20; n = 1,000 joins with QVX_BENCH_FULL=1 in the environment.
// Files are written once per size; the phase index is built untimed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/PhaseDataList.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles.h"

namespace phase_results_3d_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t SmokeSteps = 20;
constexpr std::int32_t FullSteps = 1000;
constexpr TBoxSize Box{5, 5, 10};

// A project folder with the step files 1 .. n of phase 1, removed at exit.
struct TPhaseFiles {
  std::string Folder;
  std::unique_ptr<TProjectFolder> Project;
  std::uintmax_t StepFileBytes = 0;
  explicit TPhaseFiles(std::int32_t ASteps)
      : Folder((fs::temp_directory_path() /
                ("qvx-bench-phase-" + std::to_string(::getpid()) + "-" + std::to_string(ASteps)))
                   .string() +
               "/") {
    fs::create_directories(Folder);
    Project = std::make_unique<TProjectFolder>(Folder, "box");
    auto model = CreateDataModel();
    BuildBoxModel(*model, Box, 1);
    TBlockFileContents contents = StepFile3DOf(*model, 1, 1);
    for (std::int32_t step = 1; step <= ASteps; ++step) {
      contents.Floats["FORCES_"] = ReachedForcesOf(step);
      WriteBlockFile(StepFileName(*Project, step), contents);
    }
    WriteBlockFile(PhaseFileName(*Project, 1), PhaseFile3DOf(*model, 1));
    StepFileBytes = fs::file_size(StepFileName(*Project, 1));
  }
  ~TPhaseFiles() { fs::remove_all(Folder); }
};

const TPhaseFiles& PhaseFiles(std::int32_t ASteps) {
  static std::map<std::int32_t, std::unique_ptr<TPhaseFiles>> files;
  auto& entry = files[ASteps];
  if (!entry) entry = std::make_unique<TPhaseFiles>(ASteps);
  return *entry;
}

void BM_PhaseResults3D(benchmark::State& state) {
  static const bool initialized = [] {
    initializeResultFiles();
    return true;
  }();
  (void)initialized;
  const auto steps = static_cast<std::int32_t>(state.range(0));
  const TPhaseFiles& files = PhaseFiles(steps);
  TProjectDir dir(files.Project->ProjectFile(), "", omNormal);
  TPhaseDataList phases;
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(1);
  phase->SetFirstStepNr(1);
  phase->SetLastStepNr(steps);
  phase->SetHasResults(true);
  phases.Add(phase);
  auto model = CreateDataModel();
  BuildBoxModel(*model, Box, 1);
  model->SetCallType(TCallType::cltCalculationResults);
  TPhaseResults results(&phases, &dir, false);
  if (results.Steps().Count() != steps) state.SkipWithError("the phase index misses steps");
  for (auto _ : state) {
    auto loader = TDataLoader::GetDataLoader(model.get(), &dir);
    if (!loader->LoadPhaseResults(results)) state.SkipWithError(loader->LoadProblems().c_str());
  }
  TStepResult* last = results.GetStepResults(steps);
  if (!last || last->Reached()->ForceX() != steps) state.SkipWithError("the last step's summary was not read");
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["step_file_bytes"] = static_cast<double>(files.StepFileBytes);
  state.SetItemsProcessed(state.iterations() * steps);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeSteps);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullSteps);
}
// Goal of BM_PhaseResults3D: 1,000 steps under 0.3 s.
BENCHMARK(BM_PhaseResults3D)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace phase_results_3d_bench
