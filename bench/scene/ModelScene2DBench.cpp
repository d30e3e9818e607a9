// The 2D model view on a long strip of six-node triangles with the plane
// linear displacement field, its loops cut into eight parts:
// - BM_ModelScene2DShadings/<triangles>: |u| as contour bands on every
//   element, range included, in a view as it opens (nodes and stress points
//   hidden, as the global display settings leave them); counter
//   bytes_per_element: what the build leaves on the heap (records, element
//   sides), per element.
// The smoke size runs always; the full strip (2 × 10^5 triangles) only when
// QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/support/BenchSizes.h"
#include "model/datamodel/EntityKinds.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace model_scene_2d_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kLoopThreads = 8;

test::Scene2DSetting::TBuild LongStrip(std::int32_t ACount) {
  return [ACount](TDataModel& AModel) {
    test::TStripModelOptions options;
    options.Count = ACount;
    options.WithStructures = false;
    test::BuildTriangleStripModel(AModel, options);
  };
}

void BM_ModelScene2DShadings(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  test::ScopedLoopThreads threads(kLoopThreads);
  test::Scene2DSetting scene(LongStrip(count));
  scene.EnableVisibility();
  scene.States()->Visibilities().SetStateByClass<TNodeGroupEntity>(false);
  scene.States()->Visibilities().SetStateByClass<TStressPointGroupEntity>(false);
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
  const TVisualizationModel2D& built = scene.Scene();
  state.counters["elements"] = count;
  state.counters["contour_triangles"] = built.ContourShadingPlotRecTris()->Count();
  state.counters["outline_pieces"] = built.SoilContourRecLines()->Count();
  state.counters["bytes_per_element"] = static_cast<double>(retained) / count;
}
// Goal of BM_ModelScene2DShadings: under 0.15 s, at most 150 bytes_per_element.
BENCHMARK(BM_ModelScene2DShadings)->Arg(2000)->Unit(benchmark::kMillisecond);

// The full strip, for full runs only.
const bool kFullRegistered = [] {
  if (!qvx::bench::FullSizeRequested()) return false;
  benchmark::RegisterBenchmark("BM_ModelScene2DShadings", &BM_ModelScene2DShadings)
      ->Arg(200000)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace model_scene_2d_bench
}  // namespace qvx
