// What the render benchmarks share:
// - StartRenderWithQt: Mesa's software renderer, the renderer and scene
//   targets, and Qt's painter for text bitmaps (offscreen without a
//   display), once per program;
// - TimeFirstFrames: a new renderer's first frame of plot data timed (the
//   context and frame buffers made by an untimed empty frame before), with
//   counter bytes_per_element: the heap the renderer keeps after it, per element;
// - TimeWarmFrames: the next frames of one renderer;
// - KeptScene: a scene built once per key and kept for every benchmark of
//   the program, released at exit before the registries and services its
//   build set up.
//
//   bench::TimeFirstFrames(state, [&] { return MakeRenderer(scene); }, scene.Data, scene.Picture, scene.Count,
//   "nodes");
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#ifndef QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#endif
#include "tests/support/CountingAllocator.h"
#include "tests/support/QtOffscreenApplication.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx::bench {

inline void StartRenderWithQt() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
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

// AMake() gives a new renderer with its world and the picture as output.
template <class Make>
void TimeFirstFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                     std::int64_t ACount, const char* ACounter) {
  namespace counting = test::counting_allocator;
  TPlotData empty;
  std::int64_t retained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TOpenGLRenderer> renderer = AMake();
    renderer->SetPlotData(&empty);
    renderer->Render();
    renderer->SetPlotData(&AData);
    counting::StartCounting();
    state.ResumeTiming();
    renderer->Prepare({});
    renderer->Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
    state.PauseTiming();
    counting::StopCounting();
    retained = counting::RetainedBytes();
    renderer.reset();
    state.ResumeTiming();
  }
  state.counters[ACounter] = static_cast<double>(ACount);
  state.counters["bytes_per_element"] = ACount > 0 ? static_cast<double>(retained) / static_cast<double>(ACount) : 0;
}

template <class Make>
void TimeWarmFrames(benchmark::State& state, Make&& AMake, TPlotData& AData, TRenderBitmap& APicture,
                    std::int64_t ACount, const char* ACounter) {
  std::unique_ptr<TOpenGLRenderer> renderer = AMake();
  renderer->SetPlotData(&AData);
  renderer->Prepare({});
  renderer->Render();
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(APicture.ScanLine(0)[0]);
  }
  state.counters[ACounter] = static_cast<double>(ACount);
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

}  // namespace qvx::bench
