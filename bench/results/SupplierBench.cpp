// The database value supplier on the box of ten-node tetrahedra (smoke: 3 × 3 ×
// 3 cells; QVX_BENCH_FULL=1: 55 × 55 × 55 cells, 998,250 elements), whose
// displacements are stored once per node: the displacement length at every
// node, one request per node (into the caller's value, as the database
// providers ask), on one thread.
// - BM_SupplierNodalValues/cold: with an empty cache (the BLOB read, the index
//   map of the node numbers and the lengths made; goal: under 0.4 s);
// - BM_SupplierNodalValues/warm: everything cached (goal: under 0.1 s).
// Counter bytes_per_element: what the cache holds afterwards, per element
// (goal: at most 60).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/HiddenSettings.h"
#include "results/BLOBCache.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/ResultsInit.h"
#include "tests/support/SupplierFixtures.h"

namespace supplier_bench {

using namespace qvx;
using namespace qvx::TProjectDB;

test::canonical::TBoxSize BoxSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  if (full && std::string(full) == "1") return {55, 55, 55};
  return {3, 3, 3};
}

struct TBox {
  test::ScopedTempFolder Folder;
  test::TCanonicalDatabase Database;
  std::unique_ptr<test::TSupplierProject> Project;
  TFMOMeshEntity* Soil = nullptr;
  std::uint64_t Nodes = 0;
  std::uint64_t Elements = 0;

  TBox() {
    initializeResults();
    SetHiddenSetting("ENABLE_NDM", true);
    TFacadeResultValuesSupplier::Initialize();
    const test::canonical::TBoxSize size = BoxSize();
    const std::string file = Folder.Path("box.db");
    test::TBoxProjectOptions options;
    options.DisplacementLayout = dlUniqueNodal;
    Database = {file, test::WriteBoxProject(file, size, options)};
    Project = std::make_unique<test::TSupplierProject>(Database, ptQuelto3DComplete);
    Soil = Project->Entity(Database.Project.SoilEntities[0]);
    Nodes = size.NodeCount();
    Elements = size.ElementCount();
  }
  // The project announced afresh: an empty cache, no index map, nothing the
  // database library kept of the entity.
  void Announce() {
    Project->Facade.ClearCachedResultByMeshEntity(Soil);
    TFacadeResultValuesSupplier::HandleProjectDestroyed(Project->Manager.get());
    Project->Initialize(Database.Project.Steps[0]);
  }
  // The lengths at every node, summed.
  double Lengths() const {
    TMappedVariableQuery query =
        test::Query(Soil, rvDisplacement, dlNodal, 0, 3, 0, TMappedVariableOperation::mvoComputeLength);
    double sum = 0.0;
    std::int32_t actual = 0;
    for (std::uint64_t node = 1; node <= Nodes; ++node) {
      query.GlobalResultIndex = static_cast<std::int32_t>(node);
      double length = 0.0;
      if (TFacadeResultValuesSupplier::GetResultDataInto(query, &length, actual)) sum += length;
    }
    return sum;
  }
};

TBox& Box() {
  static TBox box;
  return box;
}

void Report(benchmark::State& AState, const TBox& ABox) {
  const TBLOBCache& cache = TFacadeResultValuesSupplier::CurrentProjectData()->BLOBCache();
  AState.counters["bytes_per_element"] = static_cast<double>(cache.ByteSize()) / static_cast<double>(ABox.Elements);
  AState.counters["nodes"] = static_cast<double>(ABox.Nodes);
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(ABox.Nodes));
}

void BM_SupplierNodalValues_Cold(benchmark::State& state) {
  TBox& box = Box();
  for (auto _ : state) {
    state.PauseTiming();
    box.Announce();
    state.ResumeTiming();
    benchmark::DoNotOptimize(box.Lengths());
  }
  Report(state, box);
}
// Goal of BM_SupplierNodalValues/cold: under 0.4 s, at most 60 bytes_per_element cached.
BENCHMARK(BM_SupplierNodalValues_Cold)->Name("BM_SupplierNodalValues/cold")->Unit(benchmark::kMillisecond);

void BM_SupplierNodalValues_Warm(benchmark::State& state) {
  TBox& box = Box();
  box.Announce();
  benchmark::DoNotOptimize(box.Lengths());
  for (auto _ : state) benchmark::DoNotOptimize(box.Lengths());
  Report(state, box);
}
// Goal of BM_SupplierNodalValues/warm: under 0.1 s.
BENCHMARK(BM_SupplierNodalValues_Warm)->Name("BM_SupplierNodalValues/warm")->Unit(benchmark::kMillisecond);

}  // namespace supplier_bench
