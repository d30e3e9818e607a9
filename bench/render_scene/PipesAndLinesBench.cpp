// Pipes, lines and faces drawn by the OpenGL renderers into a 1800 x 1250
// picture at aa4x on Mesa's software renderer, in hardware mode 3 (client
// arrays) and 5 (buffer objects):
// - BM_RenderPipesAndLinesFirst/<mode>: a new 3D renderer's first frame of a
//   grid of pipes and a grid of lines (record renderers made, pipes
//   tessellated at precision 8, buffers filled);
// - BM_RenderPipesAndLinesWarm/<mode>: the next frames;
// - BM_Render2DAfterZoom/<mode>: a 2D view of a grid of faces with their mesh
//   lines and a row of plate pipes, zoomed in or out each time: the
//   zoom-dependent renderers take the new factors and are built again, then
//   the frame is drawn.
// The smoke size runs always; the full size (10^4 pipes and 10^5 lines; 10^5
// faces and lines) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "bench/render_scene/RenderSceneBench.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRenderer2D.h"

namespace qvx {
namespace pipes_and_lines_bench {

using namespace bench;

// Records of one colour come in blocks of this many, so that array runs hold many records.
constexpr std::int32_t kColourBlock = 1000;
constexpr TColor kColours[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0xC0C000};

TColor BlockColour(std::int64_t AIndex) {
  return kColours[(AIndex / kColourBlock) % static_cast<std::int64_t>(std::size(kColours))];
}

// A square grid of about APipes pipes in the plane z = 0 (unit cells) and
// about ALines lines in the plane z = 1 above it, and a camera that sees them all.
struct TPipesAndLines {
  TPipesAndLines(std::int64_t APipes, std::int64_t ALines) {
    const auto side = [](std::int64_t ACount) {
      return static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(ACount) / 2)));
    };
    const std::int32_t n = side(APipes), m = side(ALines);
    for (std::int32_t i = 0; i < n && Pipes < APipes; ++i)
      for (std::int32_t j = 0; j < n && Pipes < APipes; ++j)
        for (const bool alongX : {true, false}) {
          const TQvxPointRec a(i, j, 0), b = alongX ? TQvxPointRec(i + 1, j, 0) : TQvxPointRec(i, j + 1, 0);
          Data.AddPipe(a, b, BlockColour(Pipes), kPipeWidth, TPlotRecLayer::layerStructures);
          ++Pipes;
        }
    const double step = static_cast<double>(n) / m;
    for (std::int32_t i = 0; i < m && Lines < ALines; ++i)
      for (std::int32_t j = 0; j < m && Lines < ALines; ++j)
        for (const bool alongX : {true, false}) {
          const TQvxPointRec a(i * step, j * step, 1);
          const TQvxPointRec b =
              alongX ? TQvxPointRec((i + 1) * step, j * step, 1) : TQvxPointRec(i * step, (j + 1) * step, 1);
          Data.AddLine(a, b, BlockColour(Lines), TPenStyle::psSolid, 1, TPlotRecLayer::layerGeo);
          ++Lines;
        }
    FitWorld(World, TQvxPointRec(n, n, 1));
  }

  // The symbol size that makes the draw factor 10: quadric precision 8 up to 125,000 records.
  double SymbolSize() const { return 10 / World.MeshDiag(); }

  std::unique_ptr<TOpenGLRenderer> MakeRenderer(std::int64_t AMode) {
    std::unique_ptr<TOpenGLRenderer> renderer = MakeViewRenderer(false, World, Picture, AMode);
    renderer->RenderSettings()->SetSymbolSize(SymbolSize());
    return renderer;
  }

  // Radius 0.05 of a unit cell at the draw factor 10.
  static constexpr double kPipeWidth = 0.05;
  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Pipes = 0;
  std::int64_t Lines = 0;
};

// A plane grid of about AFaces faces (two a unit cell), each cell's three
// edges of the lower face as mesh lines, and a plate pipe along the bottom of
// every cell of the first row; a 2D world over it.
struct TPlaneGrid {
  explicit TPlaneGrid(std::int64_t AFaces) {
    const auto cells = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(AFaces) / 2)));
    for (std::int32_t i = 0; i < cells; ++i)
      for (std::int32_t j = 0; j < cells; ++j) {
        const TQvxPointRec a(i, j, 0), b(i + 1, j, 0), c(i + 1, j + 1, 0), d(i, j + 1, 0);
        const TColor colour = BlockColour(Faces);
        // Counter-clockwise as seen (the plot data stores the corners reversed).
        Data.AddTriangle(c, b, a, colour, TPlotRecLayer::layerMain);
        Data.AddTriangle(d, c, a, colour, TPlotRecLayer::layerMain);
        Faces += 2;
        for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
          Data.AddLine(p, q, 0, TPenStyle::psSolid, 0, TPlotRecLayer::layerGeo);
          ++Lines;
        }
      }
    for (std::int32_t i = 0; i < cells; ++i) {
      Data.AddPipe(TQvxPointRec(i, 0, 0), TQvxPointRec(i + 1, 0, 0), 0x00FF00, 2, TPlotRecLayer::layerStructures);
      ++Pipes;
    }
    FitWorld(World, TQvxPointRec(cells, cells, 0));
  }

  TPlotData Data;
  TPlotWorld2D World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Faces = 0;
  std::int64_t Lines = 0;
  std::int64_t Pipes = 0;
};

TPipesAndLines& PipesAndLines(const benchmark::State& AState) {
  return KeptScene<TPipesAndLines>(AState.range(1), [&] {
    return Full(AState, 1) ? std::make_unique<TPipesAndLines>(10000, 100000)
                           : std::make_unique<TPipesAndLines>(100, 1000);
  });
}

TPlaneGrid& PlaneGrid(const benchmark::State& AState) {
  return KeptScene<TPlaneGrid>(AState.range(1),
                               [&] { return std::make_unique<TPlaneGrid>(Full(AState, 1) ? 100000 : 1000); });
}

void Count(benchmark::State& AState, std::int64_t APipes, std::int64_t ALines) {
  AState.counters["pipes"] = static_cast<double>(APipes);
  AState.counters["lines"] = static_cast<double>(ALines);
}

void BM_RenderPipesAndLinesFirst(benchmark::State& state) {
  StartRender();
  TPipesAndLines& scene = PipesAndLines(state);
  const auto make = [&] { return scene.MakeRenderer(state.range(0)); };
  double seconds = 0;
  FirstFrameLoop(
      state, make, scene.Data, scene.Picture, false,
      [&](TOpenGLRenderer& ARenderer) { state.counters["precision"] = ARenderer.PrimitiveQuadricPrecision(); },
      &seconds);
  Count(state, scene.Pipes, scene.Lines);
  SetRatioCounters(state, make, scene.Data, seconds, true);
}

void BM_RenderPipesAndLinesWarm(benchmark::State& state) {
  StartRender();
  TPipesAndLines& scene = PipesAndLines(state);
  const auto make = [&] { return scene.MakeRenderer(state.range(0)); };
  const double seconds = WarmFrameLoop(state, make, scene.Data, scene.Picture);
  Count(state, scene.Pipes, scene.Lines);
  SetRatioCounters(state, make, scene.Data, seconds, false);
}

void BM_Render2DAfterZoom(benchmark::State& state) {
  StartRender();
  TPlaneGrid& scene = PlaneGrid(state);
  TOpenGLRenderer2D renderer(nullptr, nullptr, nullptr);
  renderer.RenderSettings()->SetAAMode(TAAModes::aa4x);
  renderer.RenderSettings()->SetHardwareMode(static_cast<std::int32_t>(state.range(0)));
  renderer.SetPlotWorld(&scene.World);
  renderer.SetPlotData(&scene.Data);
  renderer.SetOutputObject(&scene.Picture);
  renderer.Prepare({});
  renderer.Render();
  bool closer = true;
  for (auto _ : state) {
    // In and out again, as the wheel does.
    scene.World.Zoom(closer ? 2 : 0.5);
    closer = !closer;
    renderer.Prepare({TVisChangeModes::vcmZoomChanged});
    renderer.Render();
    benchmark::DoNotOptimize(scene.Picture.ScanLine(0)[0]);
  }
  renderer.SetOutputObject(nullptr);
  state.counters["faces"] = static_cast<double>(scene.Faces);
  Count(state, scene.Pipes, scene.Lines);
}

// Goal of BM_RenderPipesAndLinesFirst: ratio under 2 (the first frame of as many plain triangles, uploads
//   included); under 0.3 s with a hardware driver.
BENCHMARK(BM_RenderPipesAndLinesFirst)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderPipesAndLinesWarm: ratio under 1.5 (the renderer's own cost for that much geometry); under
//   0.05 s with a hardware driver.
BENCHMARK(BM_RenderPipesAndLinesWarm)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);
// Goal of BM_Render2DAfterZoom: under 0.05 s.
BENCHMARK(BM_Render2DAfterZoom)->Apply(ModesAndSizes)->Unit(benchmark::kMillisecond);

}  // namespace pipes_and_lines_bench
}  // namespace qvx
