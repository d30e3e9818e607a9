// The phreatic surface of the data model of 10^6 10-node tetrahedra (the box of
// 50 × 50 × 67 cells) with a water table across it at z = 33.3, its pore
// pressures in the model's own result data, soil sides linked:
// - BM_PhreaticSurface/0: on all logical processors (the goal: under 1 s on 8
//   threads); /1: on one thread. Timed: the snapping tolerance, the parallel
//   pre-scan, the contouring and the pass over the exposed faces for water
//   loads. triangles counts what was built.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/datamodel/MeshBuildBench.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/PhreaticSurfaceTetra.h"
#include "tests/support/PorePressureFields.h"

namespace phreatic_surface_bench {

using namespace qvx;
using namespace qvx::test;

// At z = 33.3 in the full-size box, as high in the smoke box.
const double TableLevel = 33.3 / FullScaleBox.NZ * BenchBox.NZ;

struct TWetBox {
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TWetBox() {
    BuildBoxModel(*Model, BenchBox, 3);
    Model->InitializeSoilAdjacencies(false);
    FillNodePressures(*Model, WaterTable(TableLevel));
  }
};

void BM_PhreaticSurface(benchmark::State& state) {
  static TWetBox box;
  GetRuntimeSettings().AddOrSetValue("tasks_force_single_thread", state.range(0) == 1);
  std::int32_t triangles = 0;
  for (auto _ : state) {
    TPhreaticSurfaceTetra surface(box.Model.get());
    surface.InitializeSurface(box.Model->GeometryBounds());
    triangles = surface.TriangleCount();
  }
  GetRuntimeSettings().Remove("tasks_force_single_thread");
  state.counters["elements"] = static_cast<double>(box.Model->SoilElementList().Count());
  state.counters["triangles"] = triangles;
}
// Goal of BM_PhreaticSurface: under 1 s on 8 threads.
BENCHMARK(BM_PhreaticSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace phreatic_surface_bench
