// Loading one step of a 3D project into its loaded mesh:
// - BM_LoadStepResults3D/<n>: the box of n × n × ⌈1.34 n⌉ cells of six
//   ten-node tetrahedra (n = 50: 1,005,000 elements, 1,377,135 nodes, 4 stress
//   points each), its step file holding the total displacements of every node
//   (UTOT___), the six stresses of every stress point (SIG_XX0 ... SIG_ZX0),
//   all in double precision, the state of every element (FSSOILS) and the
//   plastic point of every stress point (PLASGPS). Timed: the loaded result
//   groups set to displacements and stresses (their buffers prepared) and the
//   step loaded by the 3D step-result loader. Smoke runs take n = 2; the full
//   size joins with QVX_BENCH_FULL=1 in the environment.
// The mesh and the files are made once per size; between iterations the
// result buffers are reset untimed (the node buffers keep their room).
// bytes_per_element is the largest peak of the process's resident memory
// during the timed part above what it held before (the loaded mesh), per
// element: the first iteration's, which prepares every buffer;
// buffer_bytes_per_element is the part of it the prepared buffers take.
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
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles.h"

namespace load_step_results_3d_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t SmokeCells = 2;
constexpr std::int32_t FullCells = 50;
constexpr std::int32_t Clusters = 10;
constexpr std::int32_t Step = 1;
// Total displacements (1) and stresses (6).
constexpr int LoadedGroups[] = {1, 6};

TBoxSize BoxOf(std::int32_t ACells) { return {ACells, ACells, (ACells * 134 + 99) / 100}; }

// The loaded box and its step, phase and groundwater files in a folder of their own, removed at exit.
struct TBoxStep {
  std::string Folder;
  std::unique_ptr<TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;

  explicit TBoxStep(std::int32_t ACells)
      : Folder((fs::temp_directory_path() /
                ("qvx-bench-step3d-" + std::to_string(::getpid()) + "-" + std::to_string(ACells)))
                   .string() +
               "/") {
    fs::create_directories(Folder);
    Project = std::make_unique<TProjectFolder>(Folder, "box");
    Model = CreateDataModel();
    TDataModel& model = *Model;
    const TBoxSize size = BoxOf(ACells);
    BuildBoxModel(model, size, std::min<std::int32_t>(Clusters, size.NZ));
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
      using namespace step_result_files;
      TBlockFileContents step;
      step.Header = StepFileHeader();
      step.Ints["LXXFILE"] = {1};
      std::vector<std::int32_t>& states = step.Ints["FSSOILS"];
      for (TSoilElem* element : model.SoilElementList()) states.push_back(SoilStateOf(*element));
      std::vector<std::int32_t>& plastic = step.Ints["PLASGPS"];
      plastic.resize(static_cast<std::size_t>(model.GenInfo()->NrStressPointsPerElement()) *
                     model.SoilElementList().Count());
      for (std::size_t i = 0; i < plastic.size(); ++i) plastic[i] = PlasticPointOf(i);
      step.Floats["UTOT___"] = NodeDisplacements(model, Step);
      for (int component = 0; component < 6; ++component)
        step.Floats[std::string(StressBlockNames[component])] =
            PerStressPoint(model, [component](std::uint64_t e) { return canonical::Stress(e, component); });
      WriteBlockFile(StepFileName(*Project, Step), step);
    }
    WriteBlockFile(PhaseFileName(*Project, 1), PhaseFile3DOf(model, 1));
    WriteBlockFile(GroundwaterFileName(*Project, 1), GroundwaterFile3DOf(model, 1));
    Dir = std::make_unique<TProjectDir>(Project->ProjectFile(), "", omNormal);
  }
  ~TBoxStep() {
    Model.reset();
    fs::remove_all(Folder);
  }
};

std::map<std::int32_t, std::unique_ptr<TBoxStep>>& BoxSteps() {
  static std::map<std::int32_t, std::unique_ptr<TBoxStep>> steps;
  return steps;
}

TBoxStep& BoxStep(std::int32_t ACells) {
  auto& steps = BoxSteps();
  // Freed at exit before the registries the model is known to (made earlier) go.
  static const bool cleanup = [] { return std::atexit([] { BoxSteps().clear(); }) == 0; }();
  (void)cleanup;
  if (const auto it = steps.find(ACells); it != steps.end()) return *it->second;
  // One size at a time: the full box's mesh and buffers take gigabytes.
  steps.clear();
  return *steps.emplace(ACells, std::make_unique<TBoxStep>(ACells)).first->second;
}

// Forgets the peak of the resident memory, so that the next peak is the load's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LoadStepResults3D(benchmark::State& state) {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
  TBoxStep& box = BoxStep(static_cast<std::int32_t>(state.range(0)));
  TDataModel& model = *box.Model;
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
    TResult3DLoader loader(&model, box.Dir.get());
    if (!loader.Load()) state.SkipWithError(loader.ErrorText().c_str());
    state.PauseTiming();
    peak = std::max(peak, bench::ProcessStatusBytes("VmHWM:") - before);
    const TStressPoint* last =
        model.SoilElementList().Items(static_cast<std::int32_t>(elements - 1))->GetStressPoint(3);
    if (model.ResultData()->StressData().StressPointStress(last->ID()).Szx != canonical::Stress(elements, 5))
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
  ABenchmark->Arg(SmokeCells);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullCells);
}
// Goal of BM_LoadStepResults3D: under 0.3 s, at most 300 bytes_per_element.
BENCHMARK(BM_LoadStepResults3D)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_step_results_3d_bench
