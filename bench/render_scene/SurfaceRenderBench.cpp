// The record renderers on a model scene: the outer surface of the box with the
// linear displacement field as shading bands (contour triangles) with its mesh
// lines, as the 3D model scene builder makes it, drawn by the OpenGL renderer
// into a 1800 x 1250 picture at aa4x on Mesa's software renderer, in hardware
// mode 3 (client arrays) and 5 (buffer objects):
// - BM_RenderModelSurfaceFirst/<mode>: a new renderer's first frame (record
//   renderers made, textures and buffers filled); counter bytes_per_element:
//   the heap the record renderers keep after it, per triangle;
// - BM_RenderModelSurfaceWarm/<mode>: the next frames;
// - BM_PickAtPixel/<mode>: a pick at a new pixel, the pick colours assigned;
// - BM_PickCached/<mode>: a pick at the pixel picked last.
// The smoke size runs always; the full-scale box (50 x 50 x 67 cells, 10^6
// tetrahedra) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/render_scene/RenderSceneBench.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {
namespace surface_render_bench {

using namespace bench;

constexpr std::int32_t kLoopThreads = 8;
constexpr std::int32_t kClusterCount = 4;
constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};

// The shadings scene of a box, built once per size, and a camera that shows all of it.
struct TSurfaceScene {
  explicit TSurfaceScene(test::TBoxSize ASize) : Setting(test::BoxModel(ASize, kClusterCount)) {
    test::ScopedLoopThreads threads(kLoopThreads);
    Setting.Build();
    TBox box;
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer) {
      const TPlotRecLayerList& records = Setting.PlotData().GetPlotElementList(static_cast<TPlotRecLayer>(layer));
      for (int i = 0; i < records.Count(); ++i) {
        records[i]->ExpandBoundingBox(box);
        if (const auto* tris = dynamic_cast<const TPlotRecTris*>(records[i])) Triangles += tris->Count();
      }
    }
    FitWorld(World, box);
  }
  std::unique_ptr<TOpenGLRenderer> MakeRenderer(std::int64_t AMode) {
    return MakeViewRenderer(false, World, Picture, AMode);
  }

  test::SceneSetting Setting;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Triangles = 0;
};

// Scenes are built once per size and kept for all benchmarks.
TSurfaceScene& Scene(test::TBoxSize ASize) {
  return KeptScene<TSurfaceScene>(ASize.NX * 1000000 + ASize.NY * 1000 + ASize.NZ,
                                  [&] { return std::make_unique<TSurfaceScene>(ASize); });
}

test::TBoxSize BoxOf(const benchmark::State& AState) { return Full(AState, 1) ? kFullBox : kSmokeBox; }

void BM_RenderModelSurfaceFirst(benchmark::State& state) {
  StartRenderWithQt();
  TSurfaceScene& scene = Scene(BoxOf(state));
  TimeFirstFrames(
      state, [&] { return scene.MakeRenderer(state.range(0)); }, scene.Setting.PlotData(), scene.Picture,
      scene.Triangles, "triangles");
}

void BM_RenderModelSurfaceWarm(benchmark::State& state) {
  StartRenderWithQt();
  TSurfaceScene& scene = Scene(BoxOf(state));
  TimeWarmFrames(
      state, [&] { return scene.MakeRenderer(state.range(0)); }, scene.Setting.PlotData(), scene.Picture,
      scene.Triangles, "triangles");
}

// A renderer that has drawn the scene and picked once (its pick colours assigned), kept for the next run.
TOpenGLRenderer& PickingRenderer(TSurfaceScene& AScene, std::int64_t AMode) {
  TOpenGLRenderer& renderer = KeptRenderer([&] { return AScene.MakeRenderer(AMode); }, AScene.Setting.PlotData());
  renderer.PlotRecsAt(kWidth / 2, kHeight / 2, 0);
  return renderer;
}

void BM_PickAtPixel(benchmark::State& state) {
  StartRenderWithQt();
  TSurfaceScene& scene = Scene(BoxOf(state));
  TOpenGLRenderer& renderer = PickingRenderer(scene, state.range(0));
  std::int32_t step = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    // A new pixel each time, over the middle of the picture.
    ++step;
    const std::int32_t x = kWidth / 4 + (step * 37) % (kWidth / 2);
    const std::int32_t y = kHeight / 4 + (step * 53) % (kHeight / 2);
    hits += renderer.PlotRecsAt(x, y, 0)->Count();
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PickCached(benchmark::State& state) {
  StartRenderWithQt();
  TSurfaceScene& scene = Scene(BoxOf(state));
  TOpenGLRenderer& renderer = PickingRenderer(scene, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(renderer.PlotRecsAt(kWidth / 2, kHeight / 2, 0)->Count());
}

// Goal of BM_RenderModelSurfaceFirst: ratio under 2 (the first frame of as many plain triangles, uploads
//   included), renderer-held memory under 24 bytes_per_element; under 0.4 s with a hardware driver.
BENCHMARK(BM_RenderModelSurfaceFirst)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderModelSurfaceWarm: ratio under 1.5 (the renderer's own cost for that much geometry); under
//   0.1 s with a hardware driver.
BENCHMARK(BM_RenderModelSurfaceWarm)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);
// Goal of BM_PickAtPixel: under 0.05 s.
BENCHMARK(BM_PickAtPixel)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);
// Goal of BM_PickCached: under 10 us.
BENCHMARK(BM_PickCached)->Apply(ModesAndSizes)->Unit(benchmark::kMicrosecond);

}  // namespace surface_render_bench
}  // namespace qvx
