// Loading the plate and interface results of one step of a 2D project:
// - BM_LoadStructureResults2D/<n>: n three-node plates along a line of
//   2n + 1 nodes and n three-node interfaces on the same nodes (no soil), its
//   step file holding the plate forces, hoop forces and envelopes (BEAMFST,
//   HOOP_BM, BMFORMX), rotations (ROTTOT_, DROTTOT), temperatures (THPL__T,
//   THPL_QT) and the interface stresses and saturation (INTSTPR, SATEFFI), in
//   double precision. Timed: the step loaded by the 2D step-result loader.
//   Smoke runs take n = 1000; n = 100,000 joins with QVX_BENCH_FULL=1.
// - BM_LoadStructureResults2DFirst/<n>: the same step loaded into a model that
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
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/GenInfo.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles2D.h"

namespace load_structure_results_2d_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t SmokeElements = 1000;
constexpr std::int32_t FullElements = 100000;
constexpr std::int32_t Step = 1;
constexpr std::int32_t SideNodes = 3;

// The plates and interfaces of n elements, set up to load the step.
std::unique_ptr<TDataModel> LineModel(std::int32_t AElements) {
  std::unique_ptr<TDataModel> model = CreateDataModel();
  BuildPlateInterfaceLine2D(*model, AElements, SideNodes);
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetStepNr(Step);
  model->SetShouldReadStructures(true);
  model->SetInitialResultGroups({});
  return model;
}

struct TLineStep {
  std::string Folder;
  std::unique_ptr<TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;

  explicit TLineStep(std::int32_t AElements)
      : Folder((fs::temp_directory_path() /
                ("qvx-bench-structures2d-" + std::to_string(::getpid()) + "-" + std::to_string(AElements)))
                   .string() +
               "/") {
    fs::create_directories(Folder);
    Project = std::make_unique<TProjectFolder>(Folder, "line", ptQuelto2DX);
    Model = LineModel(AElements);
    TDataModel& model = *Model;
    const auto values = static_cast<std::uint64_t>(AElements) * SideNodes;
    TBlockFile2DContents step = StepFile2DOf(model, Step, 1);
    auto& f = step.Blocks.Floats;
    f["BEAMFST"] = ResultValues("BEAMFST", values, 3);
    f["HOOP_BM"] = ResultValues("HOOP_BM", values, 1);
    f["BMFORMX"] = ResultValues("BMFORMX", values, 8);
    f["ROTTOT_"] = ResultValues("ROTTOT_", values, 1);
    f["DROTTOT"] = ResultValues("DROTTOT", values, 1);
    f["THPL__T"] = ResultValues("THPL__T", values, 1);
    f["THPL_QT"] = ResultValues("THPL_QT", values, 1);
    f["INTSTPR"] = ResultValues("INTSTPR", values, 3);
    f["SATEFFI"] = ResultValues("SATEFFI", values, 1);
    WriteBlockFile(StepFileName(*Project, Step), step);
    WriteBlockFile(PhaseFileName(*Project, 1), PhaseFile2DOf(model, 1));
    WriteBlockFile(GroundwaterFileName(*Project, 1), GroundwaterFile2DOf(model, 1));
    Dir = std::make_unique<TProjectDir>(Project->ProjectFile(), "", omNormal);
  }
  ~TLineStep() {
    Model.reset();
    fs::remove_all(Folder);
  }
};

std::map<std::int32_t, std::unique_ptr<TLineStep>>& LineSteps() {
  static std::map<std::int32_t, std::unique_ptr<TLineStep>> steps;
  return steps;
}

TLineStep& LineStep(std::int32_t AElements) {
  auto& steps = LineSteps();
  static const bool cleanup = [] { return std::atexit([] { LineSteps().clear(); }) == 0; }();
  (void)cleanup;
  if (const auto it = steps.find(AElements); it != steps.end()) return *it->second;
  steps.clear();
  return *steps.emplace(AElements, std::make_unique<TLineStep>(AElements)).first->second;
}

void InitializeOnce() {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
}

// Loads the step of AElements elements into AModel; false (the benchmark told) when it did not load whole.
bool LoadStep(benchmark::State& state, TDataModel& AModel, const TLineStep& ALine, std::int32_t AElements) {
  TResult2DLoader loader(&AModel, ALine.Dir.get());
  if (!loader.Load()) {
    state.SkipWithError(loader.ErrorText().c_str());
    return false;
  }
  state.PauseTiming();
  const TStructure& last = *AModel.GetStructureTypeList(TStructureType::fsPlate2D).Items(AElements - 1);
  const std::uint64_t lastNode = static_cast<std::uint64_t>(AElements) * SideNodes - 1;
  const bool whole = last.Forces().Items(2)->GetResult(TStructureForces::TResultType::rtNyy_EMax) ==
                     ResultValueOf("BMFORMX", lastNode, 7);
  if (!whole) state.SkipWithError("the plate results did not load whole");
  state.ResumeTiming();
  return whole;
}

void BM_LoadStructureResults2D(benchmark::State& state) {
  InitializeOnce();
  const auto elements = static_cast<std::int32_t>(state.range(0));
  TLineStep& line = LineStep(elements);
  for (auto _ : state)
    if (!LoadStep(state, *line.Model, line, elements)) break;
  state.counters["elements"] = static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * elements);
}

void BM_LoadStructureResults2DFirst(benchmark::State& state) {
  InitializeOnce();
  const auto elements = static_cast<std::int32_t>(state.range(0));
  TLineStep& line = LineStep(elements);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDataModel> model = LineModel(elements);
    state.ResumeTiming();
    const bool whole = LoadStep(state, *model, line, elements);
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
    if (!whole) break;
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * elements);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeElements);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullElements);
}
// Goal of BM_LoadStructureResults2D: a plate and an interface of 10^5 elements each under 0.1 s.
BENCHMARK(BM_LoadStructureResults2D)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
// Goal of BM_LoadStructureResults2DFirst: no goal.
BENCHMARK(BM_LoadStructureResults2DFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_structure_results_2d_bench
