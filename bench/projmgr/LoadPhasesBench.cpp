// Listing and linking the phases of a project (BM_LoadPhases):
// - argument 0, the file route: 3,000 phases from the project information of a
//   data folder that holds 20,000 step files (every phase asks for its last step
//   file, its phase file and two preview pictures, most of them missing);
// - argument 1, the database route: 2,000 phases of 10 steps each, with three
//   parameter parents (deformation, loading, pore pressure) and their type
//   children each, read through a connected facade whose project was read once.
// Each iteration lists the phases into a new list and links them to their start
// phases, as a project loader's LoadPhases does.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/ProjMgrInit.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace load_phases_bench {

using namespace qvx;
using namespace qvx::TProjectDB;

// These counts at full size; at smoke size 100 phases, 500 step files and 100 database phases.
const std::int32_t FilePhases = qvx::bench::SmokeOr<std::int32_t>(100, 3'000);
const std::int32_t StepFiles = qvx::bench::SmokeOr<std::int32_t>(500, 20'000);
const std::int32_t DatabasePhases = qvx::bench::SmokeOr<std::int32_t>(100, 2'000);
constexpr std::int32_t StepsPerDatabasePhase = 10;

void InitializeOnce() {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
}

// The phase a phase starts from: a binary tree over the numbers.
std::int32_t StartOf(std::int32_t APhase) { return APhase == 0 ? -1 : (APhase - 1) / 2; }

struct TFileProject {
  test::ScopedTempFolder Folder;
  test::TProjectFolder Project{Folder.Folder(), "bench"};
  std::unique_ptr<TProjectDir> Dir;
  TFileProject() {
    for (std::int32_t step = 1; step <= StepFiles; ++step) Project.WriteStepFile(step);
    std::vector<test::TVPIPhaseSpec> phases;
    const std::int32_t stepsPerPhase = StepFiles / FilePhases;
    for (std::int32_t p = 0; p < FilePhases; ++p) {
      // Every other phase ends beyond the step files: it has no results.
      const std::int32_t first = p * stepsPerPhase + 1;
      const std::int32_t last = p % 2 == 0 ? first + stepsPerPhase - 1 : StepFiles + p;
      phases.emplace_back(p, StartOf(p), "Phase " + std::to_string(p), first, last);
    }
    Project.WriteVPI(phases);
    for (std::int32_t p = 0; p < FilePhases; p += 10) Project.WritePhaseFile(p);
    Dir = std::make_unique<TProjectDir>(Project.ProjectFile(), "", omNormal);
  }
};

struct TDatabaseProject {
  test::ScopedTempFolder Folder;
  test::TProjectFolder Project{Folder.Folder(), "bench", ptQuelto2DX};
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TProjectDBFacade> Facade;
  TDatabaseProject() {
    test::TPhaseDatabasePlan plan;
    for (std::int32_t p = 0; p < DatabasePhases; ++p) {
      test::TPhaseSpec phase(p, StartOf(p), "Phase " + std::to_string(p), StepsPerDatabasePhase);
      for (const auto& [parent, child, value] :
           {std::tuple{ppDeformationCalculationData, ppDeformationCalculationType, ppPlasticCalculation},
            std::tuple{ppLoadingInputData, ppLoadingInputType, ppStagedConstructionLoadingType},
            std::tuple{ppPorePressureCalculationData, ppPorePressureCalculationType, ppSteadyStateType}}) {
        const auto pair = test::ParentWithTypeChild(parent, child, value, static_cast<int>(phase.Parameters.size()));
        phase.Parameters.insert(phase.Parameters.end(), pair.begin(), pair.end());
      }
      plan.Phases.push_back(std::move(phase));
    }
    Project.WriteVPI({});
    test::WritePhaseDatabase(Project.DataFile(".db"), plan);
    Dir = std::make_unique<TProjectDir>(Project.ProjectFile(), "", omNormal);
    Facade = test::OpenDatabaseReadOnly(Dir->DatabaseFile());
    Facade->GetProject();
  }
};

void BM_LoadPhases(benchmark::State& state) {
  InitializeOnce();
  const bool database = state.range(0) == 1;
  // Made on first use, removed at exit.
  static std::unique_ptr<TFileProject> files;
  static std::unique_ptr<TDatabaseProject> rows;
  if (!database && !files) files = std::make_unique<TFileProject>();
  if (database && !rows) {
    rows = std::make_unique<TDatabaseProject>();
    // The facade is closed before the database library it opened is unloaded at exit: a handler
    // registered after the library was loaded runs before the library's own clean-up.
    std::atexit([] { rows.reset(); });
  }
  const auto loader = database ? TProjectLoaderDispencer::CreateProjectLoader(rows->Dir.get(), rows->Facade.get(), true)
                               : TProjectLoaderDispencer::CreateProjectLoader(files->Dir.get(), nullptr, false);
  std::int32_t phases = 0;
  for (auto _ : state) {
    TPhaseDataList list;
    if (!loader->LoadPhases(list)) state.SkipWithError("the phases were not loaded");
    phases = list.Count();
    benchmark::DoNotOptimize(list.Items(list.Count() - 1)->Parent());
  }
  state.counters["phases"] = phases;
}
// Goal of BM_LoadPhases: under 0.2 s on each route.
BENCHMARK(BM_LoadPhases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace load_phases_bench
