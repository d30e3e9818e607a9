// The volume and result-grid plots of the 3D model view on the box mesh with
// the linear displacement field, its loops cut into eight parts:
// - BM_IsoSurfaces3D/<nx>/<ny>/<nz>: |u| as iso areas over a legend of three
//   intervals spanning the data (one full build, range included); counter
//   bytes_per_element: what the build leaves on the heap (records, element
//   sides), per element;
// - BM_GridArrows3D: the displacement arrows on the default grid (the largest
//   extent / 30 on every axis), one full build; the spatial hash of the
//   element search is made before timing, as the first pick or grid does.
// The smoke size runs always; the full-scale box (50 × 50 × 67 cells, 10^6
// tetrahedra) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/support/BenchSizes.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace volume_scene_3d_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kLoopThreads = 8;
constexpr std::int32_t kClusterCount = 4;
constexpr int kIsoIntervals = 3;

test::TBoxSize SizeOf(const benchmark::State& AState) {
  return {static_cast<std::int32_t>(AState.range(0)), static_cast<std::int32_t>(AState.range(1)),
          static_cast<std::int32_t>(AState.range(2))};
}

void BM_IsoSurfaces3D(benchmark::State& state) {
  const test::TBoxSize size = SizeOf(state);
  test::ScopedLoopThreads threads(kLoopThreads);
  test::SceneSetting scene(test::BoxModel(size, kClusterCount));
  auto show = [&] {
    scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptIsoAreas);
    // Three intervals over the data's range (the legend takes the range the build finds).
    scene.SetLegend(0, 1, kIsoIntervals);
  };
  std::int64_t retained = 0;
  for (auto _ : state) {
    // The last build's records and element sides go first, so the count sees one build only.
    state.PauseTiming();
    show();
    scene.ClearPlot();
    state.ResumeTiming();
    counting::StartCounting();
    scene.Scene().BuildScene();
    counting::StopCounting();
    retained = static_cast<std::int64_t>(counting::RetainedBytes());
  }
  const auto elements = static_cast<double>(size.ElementCount());
  state.counters["elements"] = elements;
  state.counters["triangles"] = scene.Scene().IsoPlotRecTris()->Count();
  state.counters["bytes_per_element"] = static_cast<double>(retained) / elements;
}
// Goal of BM_IsoSurfaces3D: under 0.37 s, at most 60 bytes_per_element.
BENCHMARK(BM_IsoSurfaces3D)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

void BM_GridArrows3D(benchmark::State& state) {
  const test::TBoxSize size = SizeOf(state);
  test::ScopedLoopThreads threads(kLoopThreads);
  test::SceneSetting scene(test::BoxModel(size, kClusterCount));
  scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptGridArrows);
  TSoilElem* found = nullptr;
  scene.Model().FindSoilElementAt({0.5, 0.5, 0.5}, found, {}, false);
  for (auto _ : state) scene.Build();
  std::int64_t arrows = 0;
  for (std::int32_t i = 0; i < scene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain).Count(); ++i)
    arrows += dynamic_cast<TPlotRecArrow*>(scene.PlotData().GetPlotElementList(TPlotRecLayer::layerMain)[i]) != nullptr;
  state.counters["elements"] = static_cast<double>(size.ElementCount());
  state.counters["arrows"] = static_cast<double>(arrows);
}
// Goal of BM_GridArrows3D: under 0.1 s.
BENCHMARK(BM_GridArrows3D)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

// The full-scale box, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  for (auto [name, function] :
       {std::pair{"BM_IsoSurfaces3D", &BM_IsoSurfaces3D}, std::pair{"BM_GridArrows3D", &BM_GridArrows3D}})
    benchmark::RegisterBenchmark(name, function)->Args({50, 50, 67})->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace volume_scene_3d_bench
}  // namespace qvx
