// The 3D model view on the box mesh with the linear displacement field, its
// loops cut into eight parts:
// - BM_ModelScene3DDeformedMesh/<nx>/<ny>/<nz>: the first results view, the
//   deformed mesh with its range (one full build);
// - BM_ModelScene3DShadings: |u| as contour bands on the outer surface, range
//   included; counter bytes_per_element: what the build leaves on the heap
//   (records, element sides), per element;
// - BM_OuterSurfaceNodes: the node list of the outer surface.
// The smoke size runs always; the full-scale box (50 × 50 × 67 cells, 10^6
// tetrahedra) only when QVX_BENCH_FULL is set, since building it takes seconds
// and gigabytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace model_scene_3d_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kLoopThreads = 8;
constexpr std::int32_t kClusterCount = 4;

test::TBoxSize SizeOf(const benchmark::State& AState) {
  return {static_cast<std::int32_t>(AState.range(0)), static_cast<std::int32_t>(AState.range(1)),
          static_cast<std::int32_t>(AState.range(2))};
}

void BM_ModelScene3DDeformedMesh(benchmark::State& state) {
  const test::TBoxSize size = SizeOf(state);
  test::ScopedLoopThreads threads(kLoopThreads);
  test::SceneSetting scene(test::BoxModel(size, kClusterCount));
  scene.Show(scene.Catalogue()->DeformedMesh(), TPlotType::ptNone);
  for (auto _ : state) scene.Build();
  state.counters["elements"] = static_cast<double>(size.ElementCount());
  state.counters["triangles"] = scene.Scene().SoilPlotRecTris()->Count();
}
// Goal of BM_ModelScene3DDeformedMesh: under 0.25 s.
BENCHMARK(BM_ModelScene3DDeformedMesh)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

void BM_ModelScene3DShadings(benchmark::State& state) {
  const test::TBoxSize size = SizeOf(state);
  test::ScopedLoopThreads threads(kLoopThreads);
  test::SceneSetting scene(test::BoxModel(size, kClusterCount));
  scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
  std::int64_t retained = 0;
  for (auto _ : state) {
    // The last build's records and element sides go first, so the count sees one build only.
    state.PauseTiming();
    scene.Show(scene.Catalogue()->TotalDisplacements(), TPlotType::ptShadings);
    scene.ClearPlot();
    state.ResumeTiming();
    counting::StartCounting();
    scene.Scene().BuildScene();
    counting::StopCounting();
    retained = static_cast<std::int64_t>(counting::RetainedBytes());
  }
  const auto elements = static_cast<double>(size.ElementCount());
  state.counters["elements"] = elements;
  state.counters["triangles"] = scene.Scene().ContourShadingPlotRecTris()->Count();
  state.counters["bytes_per_element"] = static_cast<double>(retained) / elements;
}
// Goal of BM_ModelScene3DShadings: under 0.3 s, at most 100 bytes_per_element.
BENCHMARK(BM_ModelScene3DShadings)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

void BM_OuterSurfaceNodes(benchmark::State& state) {
  const test::TBoxSize size = SizeOf(state);
  test::ScopedLoopThreads threads(kLoopThreads);
  test::SceneSetting scene(test::BoxModel(size, kClusterCount));
  scene.Show(scene.Catalogue()->DeformedMesh(), TPlotType::ptNone);
  std::size_t nodes = 0;
  for (auto _ : state) {
    scene.Scene().BuildNodeList();
    nodes = scene.Scene().NodeDataDictionary()->size();
  }
  state.counters["elements"] = static_cast<double>(size.ElementCount());
  state.counters["nodes"] = static_cast<double>(nodes);
}
// Goal of BM_OuterSurfaceNodes: under 0.1 s.
BENCHMARK(BM_OuterSurfaceNodes)->Args({4, 4, 4})->Unit(benchmark::kMillisecond);

// The full-scale box, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  for (auto [name, function] : {std::pair{"BM_ModelScene3DDeformedMesh", &BM_ModelScene3DDeformedMesh},
                                std::pair{"BM_ModelScene3DShadings", &BM_ModelScene3DShadings},
                                std::pair{"BM_OuterSurfaceNodes", &BM_OuterSurfaceNodes}})
    benchmark::RegisterBenchmark(name, function)->Args({50, 50, 67})->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace model_scene_3d_bench
}  // namespace qvx
