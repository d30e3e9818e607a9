// Loading a project's mesh at full scale into a data model:
// - BM_LoadMeshFile: the mesh block file of a plane model of 10^6 six-node
//   triangles (the fixtures' strip, 2,000,001 × 3 nodes, with its plates,
//   interfaces and discontinuity), uncompressed (argument 0) and compressed (1);
// - BM_LoadTessikMesh: the new kernel's in-memory mesh of the box of
//   1,005,000 ten-node tetrahedra (50 × 50 × 67 cells) in ten clusters.
// Files and meshes are made once; each iteration loads into a new model, which
// is freed untimed. bytes_per_element is the peak of the process's resident
// memory during the load above what it held before, per element.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "bench/projectdb/ProcessMemory.h"
#include "loaders/MshLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/ModelFixtures.h"

namespace load_mesh_file_bench {

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

// 10^6 elements at full size; smoke size: 2,000 in the strip, a box of 5 × 5 × 10 cells.
const std::int32_t StripElements = bench::SmokeOr<std::int32_t>(2'000, 1'000'000);
const TBoxSize Box = bench::SmokeOr(TBoxSize{5, 5, 10}, TBoxSize{50, 50, 67});
constexpr std::int32_t BoxClusters = 10;

void InitializeOnce() {
  static const bool initialized = [] {
    initializeDataModel();
    return true;
  }();
  (void)initialized;
}

// The strip's mesh files, plain and compressed, and the counts they need.
struct TStripFiles {
  fs::path Folder = fs::temp_directory_path() / ("qvx-bench-msh-" + std::to_string(::getpid()));
  TMeshFileContents Counts;
  TStripFiles() {
    InitializeOnce();
    fs::create_directories(Folder);
    auto model = CreateDataModel();
    BuildTriangleStripModel(*model, StripElements);
    TMeshFileContents contents = MeshFileOf(*model);
    model.reset();
    WriteMeshFile(Path(false), contents, false);
    WriteMeshFile(Path(true), contents, true);
    contents.Ints.clear();
    contents.Floats.clear();
    Counts = std::move(contents);
  }
  ~TStripFiles() { fs::remove_all(Folder); }
  std::string Path(bool ACompressed) const { return (Folder / (ACompressed ? "zip.msh" : "plain.msh")).string(); }
};

const TStripFiles& StripFiles() {
  static const TStripFiles files;
  return files;
}

// Forgets the peak of the resident memory, so that the next peak is the load's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

template <class Load>
void MeasureLoads(benchmark::State& state, std::int64_t AElements, Load ALoad) {
  std::int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = CreateDataModel();
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    ALoad(*model);
    state.PauseTiming();
    peak = bench::ProcessStatusBytes("VmHWM:") - before;
    if (model->SoilElementList().Count() != AElements) state.SkipWithError("the mesh did not load whole");
    model.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(AElements);
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(AElements);
  state.SetItemsProcessed(state.iterations() * AElements);
}

void BM_LoadMeshFile(benchmark::State& state) {
  const TStripFiles& files = StripFiles();
  const bool compressed = state.range(0) != 0;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(files.Path(compressed))) / (1 << 20);
  MeasureLoads(state, StripElements, [&](TDataModel& AModel) {
    SetMeshCounts(AModel, files.Counts);
    TMshLoader loader(files.Path(compressed), &AModel);
    if (!loader.Load()) throw Exception(loader.ErrorText());
  });
}
// Goal of BM_LoadMeshFile: no goal.
BENCHMARK(BM_LoadMeshFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadTessikMesh(benchmark::State& state) {
  InitializeOnce();
  static const std::shared_ptr<IMesh> mesh = [] {
    auto model = CreateDataModel();
    BuildBoxModel(*model, Box, BoxClusters);
    return AdoptVistarObject<IMesh>(KernelMeshOf(*model));
  }();
  MeasureLoads(state, Box.ElementCount(), [&](TDataModel& AModel) {
    AModel.SetIs3D(true);
    AModel.SetTessikMesh(mesh);
    TMshLoader loader("", &AModel);
    loader.LoadTessikMesh();
  });
}
// Goal of BM_LoadTessikMesh: no goal.
BENCHMARK(BM_LoadTessikMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_mesh_file_bench
