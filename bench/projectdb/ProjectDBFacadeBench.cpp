// The project-database facade and the library's derived results on the box of
// 10^6 ten-node tetrahedra (55 × 55 × 55 cells, 998,250 elements), written once
// per run with one step of displacements and stresses:
// - BM_ReadProjectTree: the whole project tree read into a fresh facade (no
//   BLOB is read; goal: under 50 ms);
// - BM_SmoothedNodalStress: the smoothed nodal stress of the soil made from the
//   stress-point values (extrapolated element by element, averaged at the
//   nodes with the elements' volumes; goal: under 0.5 s);
// - BM_NodeCoordinates: the node coordinates handed out by the facade, without
//   a copy (counter bytes_per_element: memory the data object adds per node).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "bench/projectdb/ProcessMemory.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace project_db_facade_bench {

// 55 × 55 × 55 cells at full size, 4 × 4 × 4 at smoke size.
const qvx::test::canonical::TBoxSize BoxSize =
    qvx::bench::SmokeOr(qvx::test::canonical::TBoxSize{4, 4, 4}, qvx::test::canonical::TBoxSize{55, 55, 55});

struct TBoxDatabase {
  qvx::test::ScopedTempFolder Folder;
  std::string File = Folder.Path("box.db");
  qvx::test::TWrittenProject Project = qvx::test::WriteBoxProject(File, BoxSize);
};

const TBoxDatabase& Box() {
  static const TBoxDatabase box;
  return box;
}

// The resident set of this process in bytes.
std::int64_t ResidentBytes() { return qvx::bench::ProcessStatusBytes("VmRSS:"); }

void BM_ReadProjectTree(benchmark::State& state) {
  const TBoxDatabase& box = Box();
  std::int64_t phases = 0;
  std::unique_ptr<TProjectDBFacade> facade;
  for (auto _ : state) {
    // The store of the read before is freed outside the measurement.
    state.PauseTiming();
    facade = std::make_unique<TProjectDBFacade>();
    state.ResumeTiming();
    if (facade->Connect(box.File, true) != TDBFacade::dbsConnected) {
      state.SkipWithError(TSQLiteApi::LastErrorMessage().c_str());
      return;
    }
    TFMOProject* project = facade->GetProject();
    phases = facade->PhaseCount(project);
    benchmark::DoNotOptimize(project);
  }
  state.counters["phases"] = static_cast<double>(phases);
}
// Goal of BM_ReadProjectTree: under 50 ms.
BENCHMARK(BM_ReadProjectTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NodeCoordinates(benchmark::State& state) {
  const TBoxDatabase& box = Box();
  TProjectDBFacade facade;
  if (facade.Connect(box.File, true) != TDBFacade::dbsConnected) {
    state.SkipWithError(TSQLiteApi::LastErrorMessage().c_str());
    return;
  }
  TFMOMesh* mesh = facade.EnumerateMeshesOfProject(facade.GetProject()).ToArray().at(0);
  std::int64_t growth = 0;
  for (auto _ : state) {
    const std::int64_t before = ResidentBytes();
    auto coordinates = facade.CreateNodeCoordinates(mesh);
    benchmark::DoNotOptimize(coordinates->Nodes3D()[mesh->NodeCount() - 1].Z);
    growth = ResidentBytes() - before;
  }
  state.counters["nodes"] = static_cast<double>(mesh->NodeCount());
  // 24 bytes per node: the coordinates once, as the library read them.
  state.counters["bytes_per_element"] = static_cast<double>(growth) / static_cast<double>(mesh->NodeCount());
}
// Goal of BM_NodeCoordinates: no goal.
BENCHMARK(BM_NodeCoordinates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmoothedNodalStress(benchmark::State& state) {
  const TBoxDatabase& box = Box();
  TSQLiteApi api;
  if (api.OpenDatabase(box.File, true) != 0) {
    state.SkipWithError(TSQLiteApi::LastErrorMessage().c_str());
    return;
  }
  const TDBId soil = box.Project.SoilEntities[0];
  for (auto _ : state) {
    // Computed afresh each time, not taken from the library's cache.
    api.ClearCachedResultByMeshEntity(soil);
    TDBId id = NullDBId;
    auto result = api.CreateDerivedResult(ToDatabaseId(rvEffectiveStress), soil, box.Project.Steps[0],
                                          ToDatabaseId(dlSmoothNodal), 1, true, false, true, false, id);
    if (!result.HasValue()) {
      state.SkipWithError(TSQLiteApi::LastErrorMessage().c_str());
      return;
    }
    benchmark::DoNotOptimize(result.GetValue().FDataOwningStrategy->Data());
  }
  state.counters["elements"] = static_cast<double>(BoxSize.ElementCount());
}
// Goal of BM_SmoothedNodalStress: under 0.5 s.
BENCHMARK(BM_SmoothedNodalStress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace project_db_facade_bench
