// Loading the mesh of a database project into an empty data model
// (BM_LoadDatabaseMesh/<n>): the box project of n × n × n cells of six ten-node
// tetrahedra (n = 55: 998,250 elements, 1,367,631 nodes) in one soil feature,
// its nodes, soil elements with their stress points and structures. Smoke runs
// take n = 2; the full size joins with QVX_BENCH_FULL=1 in the environment.
// The database is written and opened once per size; each iteration loads into
// a new model, which is freed untimed. bytes_per_element is the peak of the
// process's resident memory during the load above what it held before, per
// element.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/projectdb/ProcessMemory.h"
#include "core/ProcessorCounter.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMMeshLoader.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace load_database_mesh_bench {

using namespace qvx;

constexpr std::int32_t SmokeCells = 2;
constexpr std::int32_t FullCells = 55;

struct TBoxDatabase {
  explicit TBoxDatabase(std::int32_t ACells) {
    const test::canonical::TBoxSize size{ACells, ACells, ACells};
    test::WriteBoxProject(Folder.Path("box.db"), size);
    Elements = static_cast<std::int64_t>(size.ElementCount());
    Facade = test::OpenDatabaseReadOnly(Folder.Path("box.db"));
    Mesh = Facade->EnumerateMeshesOfProject(Facade->GetProject()).ToArray().front();
  }
  test::ScopedTempFolder Folder;
  std::unique_ptr<TProjectDBFacade> Facade;
  TFMOMesh* Mesh = nullptr;
  std::int64_t Elements = 0;
};

// Forgets the peak of the resident memory, so that the next peak is the load's.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LoadDatabaseMesh(benchmark::State& state) {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
  // Made on first use per size; closed at exit before the database library is unloaded.
  static std::map<std::int64_t, std::unique_ptr<TBoxDatabase>> boxes;
  auto& box = boxes[state.range(0)];
  if (!box) {
    box = std::make_unique<TBoxDatabase>(static_cast<std::int32_t>(state.range(0)));
    static const bool closedAtExit = (std::atexit([] { boxes.clear(); }), true);
    (void)closedAtExit;
  }
  std::int64_t peak = 0;
  std::int64_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
    model->SetIs3D(true);
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    TNDMMeshLoader::LoadMesh(*box->Facade, *box->Mesh, *model);
    state.PauseTiming();
    peak = bench::ProcessStatusBytes("VmHWM:") - before;
    kept = bench::ProcessStatusBytes("VmRSS:") - before;
    if (model->SoilElementList().Count() != box->Elements) state.SkipWithError("the mesh did not load whole");
    model.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(box->Elements);
  state.counters["threads"] = static_cast<double>(LogicalProcessorCount.load());
  state.counters["bytes_per_element"] = static_cast<double>(peak) / static_cast<double>(box->Elements);
  // What the loaded model holds, per element.
  state.counters["model_bytes_per_element"] = static_cast<double>(kept) / static_cast<double>(box->Elements);
  state.SetItemsProcessed(state.iterations() * box->Elements);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(SmokeCells);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(FullCells);
}
// Goal of BM_LoadDatabaseMesh: the 10^6-tetrahedron box under 1.2 s on 8 cores, at most 450 bytes_per_element at peak.
BENCHMARK(BM_LoadDatabaseMesh)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_database_mesh_bench
