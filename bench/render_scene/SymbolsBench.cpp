// Node collections and plastic points drawn by the OpenGL renderer into an
// 1800 x 1250 picture at aa4x on Mesa's software renderer:
// - BM_RenderNodeCollectionFirst: the outer-surface nodes of a box as one node
//   collection of spheres in hardware mode 5, a new renderer's first frame
//   (meshes prepared at precision 8, buffers filled); counter
//   bytes_per_element: the heap kept after it, per node;
// - BM_RenderNodeCollectionWarm: the next frames;
// - BM_RenderNodeCollectionSmallWarm: the next frames at a quarter of the
//   symbol size (spheres of about 3 pixels in radius, which need fewer
//   triangles than the precision gives);
// - BM_RenderPlasticPointsFirst/<full>/<plane> and BM_RenderPlasticPointsWarm:
//   plastic-point records in two colours, instanced, in a 3D view (cubes on a
//   grid filling a box) or a 2D one (squares on a plane grid), the first and
//   the next frames. At full size the 2D view's squares (a hundredth of the
//   grid's diagonal) are about nine grid steps wide: each pixel of the grid is
//   covered some 80 times, and the reference (as many plain triangles) is
//   stacked as many times over to write as many samples.
// The smoke size runs always (a box of 4 x 4 x 4 cells, 4000 plastic points);
// the full size (the outer surface of the full-scale box, 50 x 50 x 67 cells:
// 73,602 nodes; 4 x 10^5 plastic points) only when QVX_BENCH_FULL is set.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/support/BenchSizes.h"
#include "bench/render_scene/RenderSceneBench.h"
#include "model/Nodes.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {
namespace symbols_bench {

using namespace bench;

constexpr test::TBoxSize kSmokeBox{4, 4, 4};
constexpr test::TBoxSize kFullBox{50, 50, 67};
constexpr std::int64_t kSmokePlasticPoints = 4000;
constexpr std::int64_t kFullPlasticPoints = 400000;
constexpr TColor kColours[] = {0x3050D0, 0x30C0F0};

// The nodes on the outer surface of a box mesh (the grid of half cells), as one node collection.
struct TSurfaceNodes {
  explicit TSurfaceNodes(test::TBoxSize ASize) {
    TPlotRecNodeCollection* collection = Data.AddNodeCollection(TPlotRecLayer::layerGeo, false);
    ForEachSurfaceNode(ASize, [&](std::int32_t i, std::int32_t j, std::int32_t k) {
      const TNode node = Nodes.Add(0.5 * i, 0.5 * j, 0.5 * k);
      Data.AddNode(node.Coord(), node, 1, kColours[(i + j + k) % 2], true, false, {0, 0, 1});
    });
    Count = collection->Count();
    FitWorldFromCorner(World, TQvxPointRec(ASize.NX, ASize.NY, ASize.NZ));
  }

  TNodeList Nodes;
  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Count = 0;
};

// Plastic-point records on a grid filling a box (or a square of the plane), in two colours.
struct TPlasticPoints {
  TPlasticPoints(std::int64_t ACount, bool APlane) : Plane(APlane) {
    const double root = APlane ? std::sqrt(static_cast<double>(ACount)) : std::cbrt(static_cast<double>(ACount));
    const auto side = static_cast<std::int32_t>(std::ceil(root));
    for (std::int64_t n = 0; n < ACount; ++n) {
      const auto i = static_cast<double>(n % side), j = static_cast<double>((n / side) % side),
                 k = APlane ? 0.0 : static_cast<double>(n / (std::int64_t{side} * side));
      TStressPoint* point = Points.Add(static_cast<std::int32_t>(n) + 1, i, j, k);
      Data.AddSymbol({i, j, k}, TSymbol::symPlasticPointRect, point, 1, kColours[n % 2], true, false,
                     TPlotRecLayer::layerMain);
    }
    Count = ACount;
    const TQvxPointRec corner(side, side, APlane ? 0 : side);
    FitWorldFromCorner(World, corner);
    FitWorld(PlaneWorld, corner);
  }

  bool Plane;
  TStressPointList Points;
  TPlotData Data;
  TPlotWorldGimbleLockZTop World{nullptr};
  TPlotWorld2D PlaneWorld{nullptr};
  TRenderBitmap Picture{kWidth, kHeight};
  std::int64_t Count = 0;
};

TSurfaceNodes& SurfaceNodes(const benchmark::State& AState) {
  return KeptScene<TSurfaceNodes>(AState.range(0),
                                  [&] { return std::make_unique<TSurfaceNodes>(Full(AState) ? kFullBox : kSmokeBox); });
}

TPlasticPoints& PlasticPoints(const benchmark::State& AState) {
  return KeptScene<TPlasticPoints>(2 * AState.range(0) + AState.range(1), [&] {
    return std::make_unique<TPlasticPoints>(Full(AState) ? kFullPlasticPoints : kSmokePlasticPoints,
                                            AState.range(1) != 0);
  });
}

std::unique_ptr<TOpenGLRenderer> MakeRenderer(TSurfaceNodes& AScene) {
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

std::unique_ptr<TOpenGLRenderer> MakeRenderer(TPlasticPoints& AScene) {
  if (AScene.Plane) return MakeViewRenderer(true, AScene.PlaneWorld, AScene.Picture);
  return MakeViewRenderer(false, AScene.World, AScene.Picture);
}

void BM_RenderNodeCollectionFirst(benchmark::State& state) {
  StartRender();
  TimeFirstFrames(state, SurfaceNodes(state), "nodes");
}

void BM_RenderNodeCollectionWarm(benchmark::State& state) {
  StartRender();
  TimeWarmFrames(state, SurfaceNodes(state), "nodes");
}

void BM_RenderNodeCollectionSmallWarm(benchmark::State& state) {
  StartRender();
  TSurfaceNodes& scene = SurfaceNodes(state);
  constexpr double kQuarter = 0.25;
  TimeWarmFrames(
      state,
      [&] {
        std::unique_ptr<TOpenGLRenderer> renderer = MakeRenderer(scene);
        renderer->RenderSettings()->SetSymbolSize(kQuarter * renderer->RenderSettings()->SymbolSize());
        return renderer;
      },
      scene.Data, scene.Picture, scene.Count, "nodes");
}

void BM_RenderPlasticPointsFirst(benchmark::State& state) {
  StartRender();
  TimeFirstFrames(state, PlasticPoints(state), "points");
}

void BM_RenderPlasticPointsWarm(benchmark::State& state) {
  StartRender();
  TimeWarmFrames(state, PlasticPoints(state), "points");
}

// Args: full size, and the view (0 3D, 1 2D).
void SizesAndViews(benchmark::internal::Benchmark* ABenchmark) {
  for (const std::int64_t plane : {0, 1}) {
    ABenchmark->Args({0, plane});
    if (qvx::bench::FullSizeRequested()) ABenchmark->Args({1, plane});
  }
  FitToWallClock(ABenchmark);
}

// Goal of BM_RenderNodeCollectionFirst: ratio under 2 (the first frame of as many plain triangles, uploads
//   included), at most 1,100 bytes_per_element; under 0.3 s with a hardware driver.
BENCHMARK(BM_RenderNodeCollectionFirst)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderNodeCollectionWarm: ratio under 1.5 (the renderer's own cost for that much geometry);
//   under 0.05 s with a hardware driver.
BENCHMARK(BM_RenderNodeCollectionWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderNodeCollectionSmallWarm: ratio under 1.5 (the renderer's own cost for that much geometry).
BENCHMARK(BM_RenderNodeCollectionSmallWarm)->Apply(Sizes)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderPlasticPointsFirst: ratio under 2 (the first frame of as many plain triangles, uploads
//   included); under 0.3 s with a hardware driver.
BENCHMARK(BM_RenderPlasticPointsFirst)->Apply(SizesAndViews)->Unit(benchmark::kMillisecond);
// Goal of BM_RenderPlasticPointsWarm: ratio under 1.5 (the renderer's own cost for that much geometry);
//   under 0.03 s with a hardware driver.
BENCHMARK(BM_RenderPlasticPointsWarm)->Apply(SizesAndViews)->Unit(benchmark::kMillisecond);

}  // namespace symbols_bench
}  // namespace qvx
