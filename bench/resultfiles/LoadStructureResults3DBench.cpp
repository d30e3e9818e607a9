// Loading the plate results of one step of a 3D project:
// - BM_LoadStructureResults3D/<n>: a grid of n × n unit cells of two six-node
//   plates each (n = 224: 100,352 plates, 201,601 nodes, three stress points
//   per plate) without soil, its step file holding the plates' activity, the
//   forces and force envelopes at every plate node (FSPLATF, BMFORNX) and at
//   every plate stress point (BMFOR__, BMFORMX) and the total and incremental
//   rotations (ROTTOT_, DROTTOT), all in double precision. Timed: the step
//   loaded by the 3D step-result loader (its force records made and filled;
//   the first load allocates their storage, later loads of the same model
//   refill it). Smoke runs take n = 8; the full size joins with
//   QVX_BENCH_FULL=1 in the environment.
// - BM_LoadStructureResults3DFirst/<n>: the same step loaded into a model that
//   has never been loaded (made afresh for every iteration, outside the
//   timing): the force records are made and their storage allocated.
// The files (and the model of the reloads) are made once per size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles.h"

namespace load_structure_results_3d_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t SmokeCells = 8;
constexpr std::int32_t FullCells = 224;
constexpr std::int32_t Step = 1;

// The plate grid of n × n cells, set up to load the step.
std::unique_ptr<TDataModel> PlateModel(std::int32_t ACells) {
  std::unique_ptr<TDataModel> model = CreateDataModel();
  BuildPlateGridModel(*model, ACells, ACells);
  model->GenInfo()->SetNrNodes(model->Nodes().Count());
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetStepNr(Step);
  model->SetLFile(1);
  model->SetWFile(1);
  model->SetShouldReadStructures(true);
  model->SetInitialResultGroups({});
  return model;
}

// The plate grid and its step, phase and groundwater files in a folder of their own, removed at exit.
struct TPlateStep {
  std::string Folder;
  std::unique_ptr<TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;
  std::int64_t Plates = 0;

  explicit TPlateStep(std::int32_t ACells)
      : Folder((fs::temp_directory_path() /
                ("qvx-bench-plates3d-" + std::to_string(::getpid()) + "-" + std::to_string(ACells)))
                   .string() +
               "/") {
    fs::create_directories(Folder);
    Project = std::make_unique<TProjectFolder>(Folder, "plates");
    Model = PlateModel(ACells);
    TDataModel& model = *Model;
    const TStructureList& plates = model.GetStructureTypeList(TStructureType::fsPlate);
    Plates = plates.Count();
    std::uint64_t nodes = 0;
    std::uint64_t points = 0;
    for (const TStructure* plate : plates) {
      nodes += static_cast<std::uint64_t>(plate->Nodes().Count());
      points += static_cast<std::uint64_t>(plate->NrStressPoints());
    }
    TBlockFileContents step;
    step.Header = StepFileHeader();
    step.Ints["LXXFILE"] = {1};
    step.Ints["FSPLATS"] = std::vector<std::int32_t>(static_cast<std::size_t>(Plates), 1);
    step.Floats["FSPLATF"] = ResultValues("FSPLATF", nodes, 8);
    step.Floats["BMFORNX"] = ResultValues("BMFORNX", nodes, 16);
    step.Floats["BMFOR__"] = ResultValues("BMFOR__", points, 8);
    step.Floats["BMFORMX"] = ResultValues("BMFORMX", points, 16);
    step.Floats["ROTTOT_"] = ResultValues("ROTTOT_", 8 * static_cast<std::uint64_t>(Plates), 3);
    step.Floats["DROTTOT"] = ResultValues("DROTTOT", 8 * static_cast<std::uint64_t>(Plates), 3);
    WriteBlockFile(StepFileName(*Project, Step), step);
    WriteBlockFile(PhaseFileName(*Project, 1), PhaseFile3DOf(model, 1));
    WriteBlockFile(GroundwaterFileName(*Project, 1), GroundwaterFile3DOf(model, 1));
    Dir = std::make_unique<TProjectDir>(Project->ProjectFile(), "", omNormal);
  }
  ~TPlateStep() {
    Model.reset();
    fs::remove_all(Folder);
  }
};

std::map<std::int32_t, std::unique_ptr<TPlateStep>>& PlateSteps() {
  static std::map<std::int32_t, std::unique_ptr<TPlateStep>> steps;
  return steps;
}

TPlateStep& PlateStep(std::int32_t ACells) {
  auto& steps = PlateSteps();
  // Freed at exit before the registries the model is known to (made earlier) go.
  static const bool cleanup = [] { return std::atexit([] { PlateSteps().clear(); }) == 0; }();
  (void)cleanup;
  if (const auto it = steps.find(ACells); it != steps.end()) return *it->second;
  steps.clear();
  return *steps.emplace(ACells, std::make_unique<TPlateStep>(ACells)).first->second;
}

void InitializeOnce() {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
}

// Loads the step into AModel; false (the benchmark told) when it did not load whole.
bool LoadStep(benchmark::State& state, TDataModel& AModel, TPlateStep& APlates) {
  TResult3DLoader loader(&AModel, APlates.Dir.get());
  if (!loader.Load()) {
    state.SkipWithError(loader.ErrorText().c_str());
    return false;
  }
  state.PauseTiming();
  const TStructure& last =
      *AModel.GetStructureTypeList(TStructureType::fsPlate).Items(static_cast<std::int32_t>(APlates.Plates - 1));
  const std::uint64_t lastPoint = 3 * static_cast<std::uint64_t>(APlates.Plates) - 1;
  const bool whole = last.GetSPForces(2)->GetResult(TStructureForces::TResultType::rtMxy_EMax) ==
                     ResultValueOf("BMFORMX", lastPoint, 15);
  if (!whole) state.SkipWithError("the plate results did not load whole");
  state.ResumeTiming();
  return whole;
}

void BM_LoadStructureResults3D(benchmark::State& state) {
  InitializeOnce();
  TPlateStep& plates = PlateStep(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state)
    if (!LoadStep(state, *plates.Model, plates)) break;
  state.counters["plates"] = static_cast<double>(plates.Plates);
  state.SetItemsProcessed(state.iterations() * plates.Plates);
}

void BM_LoadStructureResults3DFirst(benchmark::State& state) {
  InitializeOnce();
  const auto cells = static_cast<std::int32_t>(state.range(0));
  TPlateStep& plates = PlateStep(cells);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDataModel> model = PlateModel(cells);
    state.ResumeTiming();
    const bool whole = LoadStep(state, *model, plates);
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
    if (!whole) break;
  }
  state.counters["plates"] = static_cast<double>(plates.Plates);
  state.SetItemsProcessed(state.iterations() * plates.Plates);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeCells);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullCells);
}
// Goal of BM_LoadStructureResults3D: under 0.2 s.
BENCHMARK(BM_LoadStructureResults3D)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
// Goal of BM_LoadStructureResults3DFirst: under 0.2 s, the goal of a full load of the step, its force records
// made.
BENCHMARK(BM_LoadStructureResults3DFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_structure_results_3d_bench
