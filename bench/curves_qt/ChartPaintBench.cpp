// The chart control painting 10 curves of 10^4 points each into an
// 1800 x 1250 image on Qt's raster engine (offscreen platform). Smoke runs use
// 100 points a curve; the goal size joins with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "features/curves/qt/QueltoChart.h"

namespace qvx {
namespace chart_paint_bench {

QApplication& Application() { return bench::EnsureBenchApplication(); }

void BM_ChartPaint(benchmark::State& AState) {
  Application();
  const auto points = static_cast<std::size_t>(AState.range(0));
  TQueltoChart chart;
  chart.resize(1800, 1250);
  for (int c = 0; c < 10; ++c) {
    std::vector<double> x(points), y(points);
    for (std::size_t i = 0; i < points; ++i) {
      x[i] = static_cast<double>(i);
      y[i] = c + std::sin(0.01 * static_cast<double>(i) + c);
    }
    chart.AddCurve(QString("Curve %1").arg(c + 1), x, y, {.Color = QColor::fromHsv(c * 36, 255, 200)});
  }
  chart.show();
  QApplication::processEvents();
  QImage image(1800, 1250, QImage::Format_RGB32);
  for (auto _ : AState) {
    chart.SetMarginFactor(0.05);  // data changed: the axes adjust again before the paint
    QPainter painter(&image);
    chart.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
// Goal of BM_ChartPaint: 10 curves of 10^4 points adjusted and painted into an 1800 x 1250 image in under 0.15 s.
BENCHMARK(BM_ChartPaint)
    ->Arg(100)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{10000}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace chart_paint_bench
}  // namespace qvx
