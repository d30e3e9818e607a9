// Metafile pictures drawn as previews draw them (MetafileImage): the times the
// tests of their growth leave to a benchmark, since those count what the painter
// is handed instead.
// - BM_MetafileImageOfManyPoints/<points>: one self-crossing line of that many
//   points in a preview of 320 x 240; the points read grow with it, those drawn
//   stay at most kMaxPointsDrawn.
// - BM_MetafileImageOfHeavyShapes/<kind>/<shapes>: that many heavy shapes, drawn
//   as far as the picture's work allows: kind 0 polygons of 16 points crossing
//   themselves (320 x 240), 1 lines across the drawing with a pen 1,000 wide
//   (320 x 240), 2 slanted lines one unit long with a pen 1,000 wide, each a
//   square of the pen's width (a chart's preview, 1800 x 1250).
// The counter shapes_drawn is what the painter was handed.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>

#include "bench/support/BenchSizes.h"
#include "objects/MetafilePicture.h"
#include "tests/support/HeavyMetafileDrawings.h"
#include "visualization/core/qt/GraphicImage.h"

namespace qvx {
namespace metafile_image_bench {

void BM_MetafileImageOfManyPoints(benchmark::State& state) {
  TMetafileDrawing drawing = test::SelfCrossingPolygons(1, static_cast<std::size_t>(state.range(0)));
  drawing.Shapes[0].Kind = TMetafileShape::TKind::mskPolyline;
  for (auto _ : state) {
    const QImage image = MetafileImage(drawing, QSize(320, 240));
    if (image.isNull()) state.SkipWithError("nothing drawn");
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points_drawn"] =
      static_cast<double>(PlanMetafilePicture(drawing, 320, 240).Shapes.at(0).Points.size());
}
// Goal of BM_MetafileImageOfManyPoints: no goal (at 262,144 points a few times the time at 4,096, for reading the
// points: those drawn stay at 1,024).
BENCHMARK(BM_MetafileImageOfManyPoints)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({4096}, {4096, 32768, 262144})});

void BM_MetafileImageOfHeavyShapes(benchmark::State& state) {
  const auto kind = state.range(0);
  const auto n = static_cast<std::size_t>(state.range(1));
  TMetafileDrawing drawing;
  if (kind == 0) drawing.Shapes.assign(n, test::SelfCrossingPolygons(1, 16).Shapes[0]);
  if (kind == 1) drawing = test::WideLines(n);
  if (kind == 2) drawing = test::ShortWideLines(n);
  const QSize size = kind == 2 ? QSize(1800, 1250) : QSize(320, 240);
  for (auto _ : state) {
    const QImage image = MetafileImage(drawing, size);
    if (image.isNull()) state.SkipWithError("nothing drawn");
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["shapes_drawn"] =
      static_cast<double>(PlanMetafilePicture(drawing, size.width(), size.height()).Shapes.size());
}
// Goal of BM_MetafileImageOfHeavyShapes: no goal (drawn whole, 256 self-crossing polygons of 1,024 points took 9.8 s,
// 65,536 long lines 3.1 s, and 4,096 short lines in a chart's preview 6.1 s while their caps were not counted).
BENCHMARK(BM_MetafileImageOfHeavyShapes)
    ->Unit(benchmark::kMillisecond)
    ->Args({0, 32})
    ->Args({1, 64})
    ->Args({2, 8})
    ->Apply([](bench::TBenchmark* b) {
      bench::FullSizeArgs(b, {{0, 256}, {0, 2048}, {1, 8192}, {1, 65536}, {2, 512}, {2, 4096}});
    });

}  // namespace metafile_image_bench
}  // namespace qvx
