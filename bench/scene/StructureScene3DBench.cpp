// The 3D structure view on a grid of plates in the plane z = 0 (two 6-node
// plates per cell), values x + y at the nodes:
// - BM_StructureScene3DShadings/<nx>/<ny>: the contour bands of every plate,
//   range, node symbols and overlays included (one full build).
// The smoke size runs always; the full grid (100 × 100 cells, 20,000 plates)
// only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/support/BenchSizes.h"
#include "tests/support/StructureSceneFixtures.h"

namespace qvx {
namespace structure_scene_3d_bench {

void BM_StructureScene3DShadings(benchmark::State& state) {
  const auto nx = static_cast<std::int32_t>(state.range(0)), ny = static_cast<std::int32_t>(state.range(1));
  test::StructureSceneSetting scene([&](TDataModel& AModel) { test::BuildPlateGridModel(AModel, nx, ny); },
                                    {TModelComponentType::esPlate});
  scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode& ANode) {
    return ANode.Coord().X + ANode.Coord().Y;
  };
  scene.ShowAll({TStructureType::fsPlate});
  scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
  for (auto _ : state) scene.Build();
  state.counters["plates"] = static_cast<double>(scene.Scene().Structures().size());
  state.counters["records"] =
      static_cast<double>(scene.PlotData().GetPlotElementList(TPlotRecLayer::layerStructures).Count());
}
// Goal of BM_StructureScene3DShadings: no goal.
BENCHMARK(BM_StructureScene3DShadings)->Args({4, 4})->Unit(benchmark::kMillisecond);

// The full grid, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  benchmark::RegisterBenchmark("BM_StructureScene3DShadings", &BM_StructureScene3DShadings)
      ->Args({100, 100})
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace structure_scene_3d_bench
}  // namespace qvx
