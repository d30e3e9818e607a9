// Loading the general and mesh files of a 3D project into a data model:
// - BM_LoadZmsMesh/<n>: the box of n × n × ⌈1.34 n⌉ cells of six ten-node
//   tetrahedra in ten clusters (n = 50: 1,005,000 elements, 1,377,135 nodes),
//   its general file then its mesh file, the soil elements connected over the
//   task controller's threads. Smoke runs take n = 2; the full size joins with
//   QVX_BENCH_FULL=1 in the environment.
// Files are written once per size; each iteration loads into a new model, which
// is freed untimed. bytes_per_element is the peak of the process's resident
// memory during the load above what it held before, per element.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/projectdb/ProcessMemory.h"
#include "core/ProcessorCounter.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ResultSideFiles.h"

namespace load_zms_mesh_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

constexpr std::int32_t Clusters = 10;
constexpr std::int32_t SmokeCells = 2;
constexpr std::int32_t FullCells = 50;

TBoxSize BoxOf(std::int32_t ACells) { return {ACells, ACells, (ACells * 134 + 99) / 100}; }

// The box's general and mesh files in a folder of their own, removed at exit.
struct TBoxFiles {
  fs::path Folder;
  TBoxSize Size;
  explicit TBoxFiles(std::int32_t ACells)
      : Folder(fs::temp_directory_path() /
               ("qvx-bench-zms-" + std::to_string(::getpid()) + "-" + std::to_string(ACells))),
        Size(BoxOf(ACells)) {
    fs::create_directories(Folder);
    auto model = CreateDataModel();
    BuildBoxModel(*model, Size, std::min<std::int32_t>(Clusters, Size.NZ));
    const TBlockFileContents zin = ZinFileOf(*model);
    const TBlockFileContents zms = ZmsFileOf(*model);
    model.reset();
    WriteBlockFile(Zin(), zin);
    WriteBlockFile(Zms(), zms);
  }
  ~TBoxFiles() { fs::remove_all(Folder); }
  std::string Zin() const { return (Folder / "data.zin").string(); }
  std::string Zms() const { return (Folder / "data.zms").string(); }
};

const TBoxFiles& BoxFiles(std::int32_t ACells) {
  static std::map<std::int32_t, std::unique_ptr<TBoxFiles>> files;
  auto& entry = files[ACells];
  if (!entry) entry = std::make_unique<TBoxFiles>(ACells);
  return *entry;
}

// Forgets the peak of the resident memory, so that the next peak is the load's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LoadZmsMesh(benchmark::State& state) {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
  const TBoxFiles& files = BoxFiles(static_cast<std::int32_t>(state.range(0)));
  const std::int64_t elements = files.Size.ElementCount();
  std::int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = CreateDataModel();
    model->SetIs3D(true);
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    TZinLoader zin(files.Zin(), model.get());
    TZmsLoader zms(files.Zms(), model.get());
    if (!zin.Load() || !zms.Load()) state.SkipWithError((zin.ErrorText() + zms.ErrorText()).c_str());
    state.PauseTiming();
    peak = bench::ProcessStatusBytes("VmHWM:") - before;
    if (model->SoilElementList().Count() != elements) state.SkipWithError("the mesh did not load whole");
    model.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(elements);
  state.SetItemsProcessed(state.iterations() * elements);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeCells);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullCells);
}
// Goal of BM_LoadZmsMesh: the 10^6-element box under 1.0 s on 8 threads, at most 500 bytes_per_element at peak.
BENCHMARK(BM_LoadZmsMesh)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_zms_mesh_bench
