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
//
// The box is written by write-sample-project in a process of its own, so that
// the writing leaves nothing in this one. bytes_per_element is the process's
// high-water mark of resident memory during the open over the element count
// (the peak is reset just before); load_bytes_per_element the same above what
// the process held before the open.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "bench/projectdb/ProcessMemory.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/ScopedTempFolder.h"

namespace open_project_bench {

using namespace qvx;

struct TBox {
  std::int64_t NX, NY, NZ;
  std::int64_t Elements() const { return 6 * NX * NY * NZ; }
};

// A box written once per size, removed at exit.
struct TWrittenBox {
  explicit TWrittenBox(const TBox& ABox) {
    const std::string command = Format("%s --only=box --box=%d,%d,%d --phases=1 %s > /dev/null",
                                       {std::string(QVX_SAMPLE_WRITER), ABox.NX, ABox.NY, ABox.NZ, Folder.Folder()});
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the box: " + command);
    ProjectFile = Folder.Path("box.q3d");
  }
  test::ScopedTempFolder Folder;
  std::string ProjectFile;
};

// Forgets the peak of the resident memory, so that the next peak is the open's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_OpenProject(benchmark::State& state, TProjectRoute ARoute) {
  // The units start once and stay (the process ends with them).
  static const bool started = [] {
    SetHiddenSetting(UseLegacyMaterialsSetting, true);
    initializeUnits();
    return true;
  }();
  (void)started;
  const TBox size{state.range(0), state.range(1), state.range(2)};
  static std::map<std::int64_t, std::unique_ptr<TWrittenBox>> boxes;
  auto& box = boxes[size.Elements()];
  if (!box) box = std::make_unique<TWrittenBox>(size);
  constexpr TContourType Step[] = {TContourType::ctUtot, TContourType::ctSPUtot, TContourType::ctSigxxE};
  std::int64_t peak = 0, load = 0, opening = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    THeadlessOpenResult opened = OpenProjectHeadless(box->ProjectFile, ARoute);
    state.PauseTiming();
    opening = bench::ProcessStatusBytes("VmHWM:") - before;
    state.ResumeTiming();
    if (opened.Loaded) opened.Manager->PrepareResultData(Step);
    state.PauseTiming();
    peak = bench::ProcessStatusBytes("VmHWM:");
    load = peak - before;
    std::string problem;
    if (!opened.Loaded) problem = "the box did not open: " + opened.Problems;
    else if (opened.Manager->DataModel()->SoilElementList().Count() != size.Elements())
      problem = "the box did not load whole";
    opened.Manager.reset();
    // What the model held goes back to the system, so that the next peak is the next open's alone.
    ::malloc_trim(0);
    // A skipped run ends here: the timer must not run again after the error.
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(size.Elements());
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(size.Elements());
  state.counters["load_bytes_per_element"] = static_cast<double>(load) / static_cast<double>(size.Elements());
  // The peak of the open alone (mesh and the step's displacements), before the stresses are loaded.
  state.counters["open_bytes_per_element"] = static_cast<double>(opening) / static_cast<double>(size.Elements());
  state.SetItemsProcessed(state.iterations() * size.Elements());
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({2, 2, 2});
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Args({50, 50, 67});
}
BENCHMARK_CAPTURE(BM_OpenProject, database, TProjectRoute::prDatabase)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenProject, files, TProjectRoute::prFiles)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace open_project_bench
