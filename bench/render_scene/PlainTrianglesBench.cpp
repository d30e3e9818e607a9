// The reference of the record renderers' benchmarks: N plain lit triangles of
// one colour in one record (one vertex buffer, hardware mode 5), a sheet of
// square cells over a box's floor seen from a corner, drawn by the OpenGL
// renderer into an 1800 x 1250 picture at aa4x on Mesa's software renderer:
// - BM_RenderPlainTriangles/<N>: the next frames of one renderer;
// - BM_RenderPlainTrianglesFirst/<N>: a new renderer's first frame (the
//   buffer filled).
// The record benchmarks measure the same reference at their own counts of
// primitives in their own run (counters reference_ms and ratio), in as many
// stacked sheets as their frames write the samples of one sheet
// (reference_sheets); these give the renderer's cost for that many triangles
// covering the picture once. The smoke size
// (10^4 triangles) runs always; 10^5, 10^6 and 10^7 only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/render_scene/RenderSceneBench.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {
namespace plain_triangles_bench {

using namespace bench;

// The floor of a box of 50 x 50 x 67 units carries the sheet.
struct TPlainScene {
  explicit TPlainScene(std::int64_t ACount) : Count(ACount) {
    const TQvxPointRec corner(50, 50, 67);
    FitWorldFromCorner(World, corner);
    TBox box;
    box.ExpandToContain(TQvxPointRec(0, 0, 0));
    box.ExpandToContain(corner);
    PlainTriangles(Data, ACount, box);
  }

  std::int64_t Count;
  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
};

TPlainScene& PlainScene(const benchmark::State& AState) {
  return KeptScene<TPlainScene>(AState.range(0), [&] { return std::make_unique<TPlainScene>(AState.range(0)); });
}

std::unique_ptr<TOpenGLRenderer> MakeRenderer(TPlainScene& AScene) {
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

void BM_RenderPlainTriangles(benchmark::State& state) {
  StartRender();
  TPlainScene& scene = PlainScene(state);
  WarmFrameLoop(
      state, [&] { return MakeRenderer(scene); }, scene.Data, scene.Picture);
  state.counters["triangles"] = static_cast<double>(scene.Count);
}

void BM_RenderPlainTrianglesFirst(benchmark::State& state) {
  StartRender();
  TPlainScene& scene = PlainScene(state);
  FirstFrameLoop(
      state, [&] { return MakeRenderer(scene); }, scene.Data, scene.Picture, false, [](TOpenGLRenderer&) {});
  state.counters["triangles"] = static_cast<double>(scene.Count);
}

// Arg: the number of triangles.
void Counts(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(10000);
  if (qvx::bench::FullSizeRequested())
    for (const std::int64_t count : {100000, 1000000, 10000000}) ABenchmark->Arg(count);
  FitToWallClock(ABenchmark);
}

// Goal of BM_RenderPlainTriangles: no goal (the reference of the record renderers' ratios).
BENCHMARK(BM_RenderPlainTriangles)->Apply(Counts)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderPlainTrianglesFirst: no goal (the reference of the record renderers' first-frame ratios).
BENCHMARK(BM_RenderPlainTrianglesFirst)->Apply(Counts)->Unit(benchmark::kMillisecond);

}  // namespace plain_triangles_bench
}  // namespace qvx
