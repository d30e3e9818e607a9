// Loading one step of a 2D project into its loaded mesh:
// - BM_LoadStepResults2D/<n>: the strip of n six-node triangles (n = 10^6:
//   3,000,003 mesh nodes, 3 stress points each), its step file holding the
//   clusters' material sets, the plastic point of every stress point, the
//   total displacements of every node (UTOT___) and the stresses and excess
//   pore pressures of every stress point (SOILSTP), in double precision, with
//   the fixtures' calculation figures. Timed: the loaded result
//   groups set to displacements and stresses (their buffers prepared) and the
//   step loaded by the 2D step-result loader. Smoke runs take n = 2,000; the
//   full size joins with QVX_BENCH_FULL=1 in the environment.
// The mesh and the files are made once per size; between iterations the
// result buffers are reset untimed.
// bytes_per_element is the largest peak of the process's resident memory
// during the timed part above what it held before (the loaded mesh), per
// element; buffer_bytes_per_element is the part of it the prepared buffers take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/projectdb/ProcessMemory.h"
#include "core/ProcessorCounter.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles2D.h"

namespace load_step_results_2d_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t SmokeTriangles = 2000;
constexpr std::int32_t FullTriangles = 1000000;
constexpr std::int32_t Step = 1;
// Total displacements (1) and stresses (6).
constexpr int LoadedGroups[] = {1, 6};

// The loaded strip and its step, phase and groundwater files in a folder of their own, removed at exit.
struct TStripStep {
  std::string Folder;
  std::unique_ptr<TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;

  explicit TStripStep(std::int32_t ATriangles)
      : Folder((fs::temp_directory_path() /
                ("qvx-bench-step2d-" + std::to_string(::getpid()) + "-" + std::to_string(ATriangles)))
                   .string() +
               "/") {
    fs::create_directories(Folder);
    Project = std::make_unique<TProjectFolder>(Folder, "strip", ptQuelto2DX);
    Model = CreateDataModel();
    TDataModel& model = *Model;
    BuildTriangleStripModel(model, ATriangles);
    model.FillStructureTypeList();
    model.GenInfo()->SetNrSideNodes(3);
    model.GenInfo()->SetNrSoilElements(model.SoilElementList().Count());
    model.GenInfo()->SetNrNodes(model.Nodes().Count());
    model.SetCallType(TCallType::cltCalculationResults);
    model.SetStepNr(Step);
    model.SetLFile(1);
    model.SetWFile(1);
    // Only the groups the timed part sets have buffers.
    model.SetInitialResultGroups({});
    model.ResultData()->Reset();
    {
      // The material sets of the clusters in place of the element switches and
      // the soil sets; no plastic history.
      TBlockFile2DContents step = StepFile2DOf(model, Step, 1);
      step.Blocks.Ints.erase("ELEMSWT");
      step.Blocks.Ints.erase("SOILSET");
      step.Blocks.Ints.erase("IPLHIST");
      step.Blocks.Ints["SMATSET"] = step_result_files_2d::ClusterMaterialSets(model);
      std::vector<double>& soil = step.Blocks.Floats["SOILSTP"];
      for (const int component : SoilStressComponents2D) {
        const std::vector<double> run = step_result_files::PerStressPoint(
            model, [component](std::uint64_t e) { return canonical::Stress(e, component); });
        soil.insert(soil.end(), run.begin(), run.end());
      }
      soil.resize(soil.size() / 4 * 5, -10.0);
      WriteBlockFile(StepFileName(*Project, Step), step);
    }
    WriteBlockFile(PhaseFileName(*Project, 1), PhaseFile2DOf(model, 1));
    WriteBlockFile(GroundwaterFileName(*Project, 1), GroundwaterFile2DOf(model, 1));
    Dir = std::make_unique<TProjectDir>(Project->ProjectFile(), "", omNormal);
  }
  ~TStripStep() {
    Model.reset();
    fs::remove_all(Folder);
  }
};

std::map<std::int32_t, std::unique_ptr<TStripStep>>& StripSteps() {
  static std::map<std::int32_t, std::unique_ptr<TStripStep>> steps;
  return steps;
}

TStripStep& StripStep(std::int32_t ATriangles) {
  auto& steps = StripSteps();
  // Freed at exit before the registries the model is known to (made earlier) go.
  static const bool cleanup = [] { return std::atexit([] { StripSteps().clear(); }) == 0; }();
  (void)cleanup;
  if (const auto it = steps.find(ATriangles); it != steps.end()) return *it->second;
  // One size at a time: the full strip's mesh and buffers take gigabytes.
  steps.clear();
  return *steps.emplace(ATriangles, std::make_unique<TStripStep>(ATriangles)).first->second;
}

// Forgets the peak of the resident memory, so that the next peak is the load's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LoadStepResults2D(benchmark::State& state) {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
  TStripStep& strip = StripStep(static_cast<std::int32_t>(state.range(0)));
  TDataModel& model = *strip.Model;
  const std::int64_t elements = model.SoilElementList().Count();
  TResultGroupSet groups;
  for (const int g : LoadedGroups) groups.Include(static_cast<TResultGroup>(g));
  std::int64_t peak = 0;
  std::int64_t buffers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.ResultData()->Reset();
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    model.SetLoadedResultGroups(groups);
    buffers = std::max(buffers, bench::ProcessStatusBytes("VmRSS:") - before);
    TResult2DLoader loader(&model, strip.Dir.get());
    if (!loader.Load()) state.SkipWithError(loader.ErrorText().c_str());
    state.PauseTiming();
    peak = std::max(peak, bench::ProcessStatusBytes("VmHWM:") - before);
    const TStressPoint* last =
        model.SoilElementList().Items(static_cast<std::int32_t>(elements - 1))->GetStressPoint(2);
    if (model.ResultData()->StressData().StressPointStress(last->ID()).Szz != canonical::Stress(elements, 2))
      state.SkipWithError("the stresses did not load whole");
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(elements);
  // Of these, the result buffers the groups prepare.
  state.counters["buffer_bytes_per_element"] = static_cast<double>(buffers) / static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * elements);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeTriangles);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Arg(FullTriangles);
}
// Goal of BM_LoadStepResults2D: one step of the strip of 10^6 triangles under 0.35 s on 8 threads, at most 400
//     bytes_per_element.
BENCHMARK(BM_LoadStepResults2D)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_step_results_2d_bench
