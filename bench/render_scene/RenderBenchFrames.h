// What the record-family benchmarks of this program share: the picture size
// (1800 x 1250 at aa4x on Mesa's software renderer, hardware mode 5), a world
// seen from a corner of a box, the nodes on a box mesh's outer surface, and
// the timing of a new renderer's first frame (with the heap it keeps per
// element) and of the next frames. A scene is a struct with Data (the plot),
// Picture and Count, and a MakeRenderer(Scene&) found beside it.
#pragma once

#ifndef QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#endif

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRenderer2D.h"

namespace qvx::render_bench {

constexpr std::int32_t kWidth = 1800;
constexpr std::int32_t kHeight = 1250;

inline void UseSoftwareGL() { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

// The first argument: 0 smoke size, 1 full size.
inline bool Full(const benchmark::State& AState) { return AState.range(0) != 0; }

// A picture-sized world over the box from the origin to ACorner, seen from a corner.
inline void FitWorld(TPlotWorldGimbleLockZTop& AWorld, const TQvxPointRec& ACorner) {
  TBox box;
  box.ExpandToContain(TQvxPointRec(0, 0, 0));
  box.ExpandToContain(ACorner);
  AWorld.SetDrawingWidth(kWidth);
  AWorld.SetDrawingHeight(kHeight);
  AWorld.SetBoundingBox(box);
  AWorld.SetMeshDiag(box.Diagonal());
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

// A renderer of the view into the picture, in hardware mode 5 at aa4x.
inline std::unique_ptr<TOpenGLRenderer> MakeViewRenderer(bool APlane, TPlotWorld& AWorld, TRenderBitmap& APicture) {
  std::unique_ptr<TOpenGLRenderer> renderer;
  if (APlane) renderer = std::make_unique<TOpenGLRenderer2D>(nullptr, nullptr, nullptr);
  else renderer = std::make_unique<TOpenGLRenderer>(nullptr, nullptr, nullptr);
  renderer->RenderSettings()->SetAAMode(TAAModes::aa4x);
  renderer->RenderSettings()->SetHardwareMode(TOpenGLRenderSettings::kVertexBufferHardwareMode);
  renderer->SetPlotWorld(&AWorld);
  renderer->SetOutputObject(&APicture);
  return renderer;
}

// A new renderer's first frame of the scene, timed; the heap it keeps afterwards per element.
template <class Scene>
void FirstFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  namespace counting = test::counting_allocator;
  TPlotData empty;
  std::int64_t retained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The context and frame buffers come with an empty frame first: only the records' part is timed.
    std::unique_ptr<TOpenGLRenderer> renderer = MakeRenderer(AScene);
    renderer->SetPlotData(&empty);
    renderer->Render();
    renderer->SetPlotData(&AScene.Data);
    counting::StartCounting();
    state.ResumeTiming();
    renderer->Prepare({});
    renderer->Render();
    benchmark::DoNotOptimize(AScene.Picture.ScanLine(0)[0]);
    state.PauseTiming();
    counting::StopCounting();
    retained = counting::RetainedBytes();
    renderer.reset();
    state.ResumeTiming();
  }
  state.counters[ACounter] = static_cast<double>(AScene.Count);
  state.counters["bytes_per_element"] = static_cast<double>(retained) / static_cast<double>(AScene.Count);
}

// The frames after the first.
template <class Scene>
void WarmFrames(benchmark::State& state, Scene& AScene, const char* ACounter) {
  std::unique_ptr<TOpenGLRenderer> renderer = MakeRenderer(AScene);
  renderer->SetPlotData(&AScene.Data);
  renderer->Prepare({});
  renderer->Render();
  for (auto _ : state) {
    renderer->Render();
    benchmark::DoNotOptimize(AScene.Picture.ScanLine(0)[0]);
  }
  state.counters[ACounter] = static_cast<double>(AScene.Count);
}

// Arg: full size (0 smoke, 1 full with QVX_BENCH_FULL).
inline void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(0);
  if (std::getenv("QVX_BENCH_FULL") != nullptr) ABenchmark->Arg(1);
}

}  // namespace qvx::render_bench
