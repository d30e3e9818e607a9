// Arrows and direction glyphs drawn by the OpenGL renderer into an 1800 x
// 1250 picture at aa4x on Mesa's software renderer, in hardware mode 5:
// - BM_RenderArrowsFirst: an arrow of one colour at every node on the outer
//   surface of a box mesh, pointing outwards, a new renderer's first frame
//   (the arrays built at quadric precision 4, the buffers filled); counter
//   bytes_per_element: the heap kept after it, per arrow;
// - BM_RenderArrowsWarm: the next frames;
// - BM_RenderDirectionGlyphsFirst and BM_RenderDirectionGlyphsWarm:
//   multi-coloured super-quadric direction glyphs with turned axes on a grid
//   filling a box (precision 4: 62 vertices and 360 indices a glyph), the first
//   and the next frames.
// The smoke size runs always (a box of 4 x 4 x 4 cells, 1000 glyphs); the
// full size (the outer surface of the full-scale box, 50 x 50 x 67 cells:
// 73,602 arrows; 10^5 glyphs) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "bench/render_scene/RenderSceneBench.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace arrows_and_glyphs_bench {

using namespace bench;

constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};
constexpr std::int64_t kSmokeGlyphs = 1000;
constexpr std::int64_t kFullGlyphs = 100000;
constexpr TColor kArrowColour = 0x2040E0;
constexpr double kArrowLength = 0.4;

// An arrow from every node on the box's outer surface, away from the box's centre.
struct TSurfaceArrows {
  explicit TSurfaceArrows(test::TBoxSize ASize) {
    const TQvxPointRec centre(0.5 * ASize.NX, 0.5 * ASize.NY, 0.5 * ASize.NZ);
    ForEachSurfaceNode(ASize, [&](std::int32_t i, std::int32_t j, std::int32_t k) {
      const TQvxPointRec p(0.5 * i, 0.5 * j, 0.5 * k);
      const TQvxPointRec out = TQvxPointRec::MultiplyBy((p - centre).Normalized(), kArrowLength);
      Data.AddArrow(p, p + out, kArrowColour, 1, TPlotRecLayer::layerMain);
      ++Count;
    });
    FitWorldFromCorner(World, TQvxPointRec(ASize.NX, ASize.NY, ASize.NZ));
  }

  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Count = 0;
};

// Direction glyphs on a grid of unit cells filling a box, axes turned about z
// from glyph to glyph, values of three magnitudes that vary, red, green, blue by axis.
struct TDirectionGlyphs {
  explicit TDirectionGlyphs(std::int64_t ACount) {
    const auto side = static_cast<std::int32_t>(std::ceil(std::cbrt(static_cast<double>(ACount))));
    for (std::int64_t n = 0; n < ACount; ++n) {
      const auto i = static_cast<double>(n % side), j = static_cast<double>((n / side) % side),
                 k = static_cast<double>(n / (std::int64_t{side} * side));
      const double turn = 0.1 * static_cast<double>(n % 31);
      const TQvxPointRec a1(std::cos(turn), std::sin(turn), 0), a2(-std::sin(turn), std::cos(turn), 0), a3(0, 0, 1);
      const double v = 0.5 + 0.4 * std::sin(0.7 * static_cast<double>(n));
      Data.AddDirGlyph({i, j, k}, 0x0000FF, 0x00FF00, 0xFF0000, a1, a2, a3, 0.8, v, 0.3, TDirGlyphType::dgtSuperQuadric,
                       TPlotRecLayer::layerMain);
    }
    Count = ACount;
    FitWorldFromCorner(World, TQvxPointRec(side, side, side));
  }

  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Count = 0;
};

std::unique_ptr<TOpenGLRenderer> MakeRenderer(TSurfaceArrows& AScene) {
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

std::unique_ptr<TOpenGLRenderer> MakeRenderer(TDirectionGlyphs& AScene) {
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

TSurfaceArrows& SurfaceArrows(const benchmark::State& AState) {
  return KeptScene<TSurfaceArrows>(
      AState.range(0), [&] { return std::make_unique<TSurfaceArrows>(Full(AState) ? kFullBox : kSmokeBox); });
}

TDirectionGlyphs& DirectionGlyphs(const benchmark::State& AState) {
  return KeptScene<TDirectionGlyphs>(
      AState.range(0), [&] { return std::make_unique<TDirectionGlyphs>(Full(AState) ? kFullGlyphs : kSmokeGlyphs); });
}

void BM_RenderArrowsFirst(benchmark::State& state) {
  StartRender();
  TimeFirstFrames(state, SurfaceArrows(state), "arrows");
}

void BM_RenderArrowsWarm(benchmark::State& state) {
  StartRender();
  TimeWarmFrames(state, SurfaceArrows(state), "arrows");
}

void BM_RenderDirectionGlyphsFirst(benchmark::State& state) {
  StartRender();
  TimeFirstFrames(state, DirectionGlyphs(state), "glyphs");
}

void BM_RenderDirectionGlyphsWarm(benchmark::State& state) {
  StartRender();
  TimeWarmFrames(state, DirectionGlyphs(state), "glyphs");
}

// Goal of BM_RenderArrowsFirst: ratio under 2 (the first frame of as many plain triangles, uploads included).
BENCHMARK(BM_RenderArrowsFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderArrowsWarm: ratio under 1.5 (the renderer's own cost for that much geometry); under 0.05 s
//   with a hardware driver.
BENCHMARK(BM_RenderArrowsWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderDirectionGlyphsFirst: ratio under 2 (the first frame of as many plain triangles, uploads
//   included); under 0.5 s with a hardware driver.
BENCHMARK(BM_RenderDirectionGlyphsFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderDirectionGlyphsWarm: ratio under 1.5 (the renderer's own cost for that much geometry);
//   under 0.08 s with a hardware driver.
BENCHMARK(BM_RenderDirectionGlyphsWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace arrows_and_glyphs_bench
}  // namespace qvx
