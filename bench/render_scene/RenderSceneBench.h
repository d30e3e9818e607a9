// What the render benchmarks of this program share:
// - the picture size (1800 x 1250) and Mesa's software renderer: StartRender
//   (the renderer targets) or StartRenderWithQt (the renderer and scene
//   targets, and Qt's painter for text bitmaps, offscreen without a display),
//   once per program;
// - FitWorld: a picture-sized world over a box, FitWorldFromCorner the same
//   seen from a corner; ForEachSurfaceNode: the nodes on a box mesh's outer
//   surface; MakeViewRenderer: a renderer of a view into the picture at aa4x;
// - TimeFirstFrames: a new renderer's first frame of plot data timed (the
//   context and frame buffers made by an untimed empty frame before), with
//   counter bytes_per_element: the heap the renderer keeps after it, per element;
// - TimeWarmFrames: the next frames of one renderer;
// - KeptScene: a scene built once per key and kept for every benchmark of
//   the program, released at exit before the registries and services its
//   build set up;
// - Sizes and ModesAndSizes: the smoke size always, the full size only when
//   QVX_BENCH_FULL is set.
//
//   bench::TimeFirstFrames(state, [&] { return MakeRenderer(scene); }, scene.Data, scene.Picture, scene.Count,
//   "nodes");
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/QtOffscreenApplication.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "bench/support/BenchSizes.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx::bench {

// The picture: 1800 x 1250 at full size, 600 x 420 at smoke size.
inline const std::int32_t kWidth = SmokeOr(600, 1800);
inline const std::int32_t kHeight = SmokeOr(420, 1250);

inline void UseSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

inline void StartRender() {
  UseSoftwareGL();
  initializeRender();
}

inline void StartRenderWithQt() {
  UseSoftwareGL();
  static int argc = 1;
  static char name[] = "bench_render_scene";
  static char* argv[] = {name, nullptr};
  static test::QtOffscreenApplication application(argc, argv);
  static const bool started = [] {
    initializeRender();
    initializeScene();
    initializeVisCoreQt();
    return true;
  }();
  (void)started;
}

// Whether the argument AArg asks for the full size (0 smoke, 1 full).
inline bool Full(const benchmark::State& AState, int AArg = 0) { return AState.range(AArg) != 0; }

// A picture-sized world over the box.
inline void FitWorld(TPlotWorld& AWorld, const TBox& ABox) {
  AWorld.SetDrawingWidth(kWidth);
  AWorld.SetDrawingHeight(kHeight);
  AWorld.SetBoundingBox(ABox);
  AWorld.SetMeshDiag(ABox.Diagonal());
  AWorld.SetChanged(false);
}

// A picture-sized world over the box from the origin to ACorner.
inline void FitWorld(TPlotWorld& AWorld, const TQvxPointRec& ACorner) {
  TBox box;
  box.ExpandToContain(TQvxPointRec(0, 0, 0));
  box.ExpandToContain(ACorner);
  FitWorld(AWorld, box);
}

// A picture-sized world over the box from the origin to ACorner, seen from a corner.
inline void FitWorldFromCorner(TPlotWorldGimbleLockZTop& AWorld, const TQvxPointRec& ACorner) {
  FitWorld(AWorld, ACorner);
  const TQvxPointRec centre = TQvxPointRec::MultiplyBy(ACorner, 0.5);
  AWorld.Set3DCamera(centre + TQvxPointRec::MultiplyBy(ACorner, 1.6), centre, {0, 0, 1}, 0.7);
  AWorld.SetChanged(false);
}

// AVisit(i, j, k) for every node on the outer surface of a box mesh of the
// size (its grid of half cells: the node at (0.5 i, 0.5 j, 0.5 k)).
template <class Visit>
void ForEachSurfaceNode(test::TBoxSize ASize, Visit&& AVisit) {
  const std::int32_t nx = 2 * ASize.NX, ny = 2 * ASize.NY, nz = 2 * ASize.NZ;
  for (std::int32_t k = 0; k <= nz; ++k)
    for (std::int32_t j = 0; j <= ny; ++j)
      for (std::int32_t i = 0; i <= nx; ++i) {
        if (i != 0 && i != nx && j != 0 && j != ny && k != 0 && k != nz) continue;
        AVisit(i, j, k);
      }
}

// A renderer (2D for a plane view) of the world into the picture at aa4x, in the hardware mode.
inline std::unique_ptr<TOpenGLRenderer> MakeViewRenderer(
    bool APlane, TPlotWorld& AWorld, TRenderBitmap& APicture,
    std::int64_t AMode = TOpenGLRenderSettings::kVertexBufferHardwareMode) {
  std::unique_ptr<TOpenGLRenderer> renderer;
  if (APlane) renderer = std::make_unique<TOpenGLRenderer2D>(nullptr, nullptr, nullptr);
  else renderer = std::make_unique<TOpenGLRenderer>(nullptr, nullptr, nullptr);
  renderer->RenderSettings()->SetAAMode(TAAModes::aa4x);
  renderer->RenderSettings()->SetHardwareMode(static_cast<std::int32_t>(AMode));
  renderer->SetPlotWorld(&AWorld);
  renderer->SetOutputObject(&APicture);
  return renderer;
}

// AMake() gives a new renderer with its world and the picture as output; each
// iteration times its first frame of AData, then AAfter(renderer) runs
// untimed. With ACountHeap, gives the heap the last renderer kept after its
// frame (otherwise 0).
template <class Make, class After>
std::int64_t FirstFrameLoop(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                            bool ACountHeap, After&& AAfter) {
  namespace counting = test::counting_allocator;
  TPlotData empty;
  std::int64_t retained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The context and frame buffers come with an empty frame first: only the records' part is timed.
    std::unique_ptr<TOpenGLRenderer> renderer = AMake();
    renderer->SetPlotData(&empty);
    renderer->Render();
    renderer->SetPlotData(&AData);
    if (ACountHeap) counting::StartCounting();
    state.ResumeTiming();
    renderer->Prepare({});
    renderer->Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
    state.PauseTiming();
    if (ACountHeap) {
      counting::StopCounting();
      retained = counting::RetainedBytes();
    }
    AAfter(*renderer);
    renderer.reset();
    state.ResumeTiming();
  }
  return retained;
}

// The first frames, with the counter ACounter (ACount elements) and bytes_per_element.
template <class Make>
void TimeFirstFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                     std::int64_t ACount, const char* ACounter) {
  const std::int64_t retained = FirstFrameLoop(state, AMake, AData, APicture, true, [](TOpenGLRenderer&) {});
  state.counters[ACounter] = static_cast<double>(ACount);
  state.counters["bytes_per_element"] = ACount > 0 ? static_cast<double>(retained) / static_cast<double>(ACount) : 0;
}

// The next frames of one renderer that has drawn AData once.
template <class Make>
void WarmFrameLoop(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture) {
  std::unique_ptr<TOpenGLRenderer> renderer = AMake();
  renderer->SetPlotData(&AData);
  renderer->Prepare({});
  renderer->Render();
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
  }
}

// The next frames, with the counter ACounter (ACount elements).
template <class Make>
void TimeWarmFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                    std::int64_t ACount, const char* ACounter) {
  WarmFrameLoop(state, AMake, AData, APicture);
  state.counters[ACounter] = static_cast<double>(ACount);
}

// The first and the next frames of a scene: a struct with Data (the plot),
// Picture and Count, and a MakeRenderer(Scene&) found beside it.
template <class Scene>
void TimeFirstFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  TimeFirstFrames(
      state, [&] { return MakeRenderer(AScene); }, AScene.Data, AScene.Picture, AScene.Count, ACounter);
}

template <class Scene>
void TimeWarmFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  TimeWarmFrames(
      state, [&] { return MakeRenderer(AScene); }, AScene.Data, AScene.Picture, AScene.Count, ACounter);
}

// The scene of AKey, made by AMake() the first time.
template <class Scene, class Make>
Scene& KeptScene(std::int64_t AKey, Make&& AMake) {
  static std::map<std::int64_t, std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene>& scene = scenes[AKey];
  if (!scene) {
    scene = AMake();
    // Registered after the build, so run before what the build set up goes.
    std::atexit([] { scenes.clear(); });
  }
  return *scene;
}

// Arg: full size (0 smoke, 1 full).
inline void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(0);
  if (qvx::bench::FullSizeRequested()) ABenchmark->Arg(1);
}

// Args: hardware mode (3 client arrays, 5 buffer objects), full size (0 smoke, 1 full).
inline void ModesAndSizes(benchmark::internal::Benchmark* ABenchmark) {
  const bool full = qvx::bench::FullSizeRequested();
  for (const std::int64_t mode : {3, 5}) {
    ABenchmark->Args({mode, 0});
    if (full) ABenchmark->Args({mode, 1});
  }
}

}  // namespace qvx::bench
