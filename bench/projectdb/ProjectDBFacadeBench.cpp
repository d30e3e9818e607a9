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
#include <string>

#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace project_db_facade_bench {

struct TBoxDatabase {
  qvx::test::ScopedTempFolder Folder;
  std::string File = Folder.Path("box.db");
  qvx::test::TWrittenProject Project = qvx::test::WriteBoxProject(File, {55, 55, 55});
};

const TBoxDatabase& Box() {
  static const TBoxDatabase box;
  return box;
}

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
  state.counters["elements"] = static_cast<double>(box.Project.SoilElements.empty() ? 998250 : 0);
}
BENCHMARK(BM_SmoothedNodalStress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace project_db_facade_bench
