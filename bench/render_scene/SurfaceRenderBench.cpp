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
#define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/RenderInit.h"

namespace qvx {
namespace surface_render_bench {

namespace counting = test::counting_allocator;

constexpr std::int32_t kWidth = 1800;
constexpr std::int32_t kHeight = 1250;
constexpr std::int32_t kLoopThreads = 8;
constexpr std::int32_t kClusterCount = 4;
constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};

void UseSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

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
    World.SetDrawingWidth(kWidth);
    World.SetDrawingHeight(kHeight);
    World.SetBoundingBox(box);
    World.SetMeshDiag(box.Diagonal());
    World.SetChanged(false);
  }
  std::unique_ptr<TOpenGLRenderer> MakeRenderer(std::int64_t AMode) {
    auto renderer = std::make_unique<TOpenGLRenderer>(nullptr, nullptr, nullptr);
    renderer->RenderSettings()->SetAAMode(TAAModes::aa4x);
    renderer->RenderSettings()->SetHardwareMode(static_cast<std::int32_t>(AMode));
    renderer->SetPlotWorld(&World);
    renderer->SetOutputObject(&Picture);
    return renderer;
  }

  test::SceneSetting Setting;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Triangles = 0;
};

std::map<std::int32_t, std::unique_ptr<TSurfaceScene>>& Scenes() {
  static std::map<std::int32_t, std::unique_ptr<TSurfaceScene>> scenes;
  return scenes;
}

// Scenes are built once per size and kept for all benchmarks. They go at exit
// before the registries and services their build set up (which were made after
// the map, so they would be destroyed first).
void ReleaseScenes() { Scenes().clear(); }

TSurfaceScene& Scene(test::TBoxSize ASize) {
  std::unique_ptr<TSurfaceScene>& scene = Scenes()[ASize.NX * 1000000 + ASize.NY * 1000 + ASize.NZ];
  if (!scene) {
    scene = std::make_unique<TSurfaceScene>(ASize);
    std::atexit(ReleaseScenes);
  }
  return *scene;
}

test::TBoxSize BoxOf(const benchmark::State& AState) { return AState.range(1) != 0 ? kFullBox : kSmokeBox; }

void BM_RenderModelSurfaceFirst(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TSurfaceScene& scene = Scene(BoxOf(state));
  TPlotData empty;
  std::int64_t retained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The context and frame buffers come with an empty frame first: only the records' part is timed.
    std::unique_ptr<TOpenGLRenderer> renderer = scene.MakeRenderer(state.range(0));
    renderer->SetPlotData(&empty);
    renderer->Render();
    renderer->SetPlotData(&scene.Setting.PlotData());
    counting::StartCounting();
    state.ResumeTiming();
    renderer->Prepare({});
    renderer->Render();
    benchmark::DoNotOptimize(scene.Picture.ScanLine(0)[0]);
    state.PauseTiming();
    counting::StopCounting();
    retained = counting::RetainedBytes();
    renderer.reset();
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(scene.Triangles);
  state.counters["bytes_per_element"] =
      scene.Triangles > 0 ? static_cast<double>(retained) / static_cast<double>(scene.Triangles) : 0;
}

void BM_RenderModelSurfaceWarm(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TSurfaceScene& scene = Scene(BoxOf(state));
  std::unique_ptr<TOpenGLRenderer> renderer = scene.MakeRenderer(state.range(0));
  renderer->SetPlotData(&scene.Setting.PlotData());
  renderer->Prepare({});
  renderer->Render();
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(scene.Picture.ScanLine(0)[0]);
  }
  state.counters["triangles"] = static_cast<double>(scene.Triangles);
}

// A renderer that has drawn the scene and picked once (its pick colours assigned).
std::unique_ptr<TOpenGLRenderer> PickingRenderer(TSurfaceScene& AScene, std::int64_t AMode) {
  std::unique_ptr<TOpenGLRenderer> renderer = AScene.MakeRenderer(AMode);
  renderer->SetPlotData(&AScene.Setting.PlotData());
  renderer->Prepare({});
  renderer->Render();
  renderer->PlotRecsAt(kWidth / 2, kHeight / 2, 0);
  return renderer;
}

void BM_PickAtPixel(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TSurfaceScene& scene = Scene(BoxOf(state));
  std::unique_ptr<TOpenGLRenderer> renderer = PickingRenderer(scene, state.range(0));
  std::int32_t step = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    // A new pixel each time, over the middle of the picture.
    ++step;
    const std::int32_t x = kWidth / 4 + (step * 37) % (kWidth / 2);
    const std::int32_t y = kHeight / 4 + (step * 53) % (kHeight / 2);
    hits += renderer->PlotRecsAt(x, y, 0)->Count();
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PickCached(benchmark::State& state) {
  UseSoftwareGL();
  initializeRender();
  TSurfaceScene& scene = Scene(BoxOf(state));
  std::unique_ptr<TOpenGLRenderer> renderer = PickingRenderer(scene, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(renderer->PlotRecsAt(kWidth / 2, kHeight / 2, 0)->Count());
}

// Args: hardware mode, full size (0 smoke, 1 the full-scale box).
void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  const bool full = std::getenv("QVX_BENCH_FULL") != nullptr;
  for (const std::int64_t mode : {3, 5}) {
    ABenchmark->Args({mode, 0});
    if (full) ABenchmark->Args({mode, 1});
  }
}

BENCHMARK(BM_RenderModelSurfaceFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderModelSurfaceWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickAtPixel)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickCached)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace surface_render_bench
}  // namespace qvx
