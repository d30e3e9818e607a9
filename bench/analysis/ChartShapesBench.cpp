// The chart's logic on plain numbers:
//   BM_ChartAxisRules  ranges and increments of both axes over 10^6 points;
//   BM_SplinePixels    the spline line of a run of 10^5 pixel points;
//   BM_FitCurve        the degree-5 fit of 10^5 pixel points;
//   BM_ExtremeValues   minima and maxima of 10^6 points.
// Smoke runs use 1000 points; the goal sizes join with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "features/curves/chart/ChartAxisRules.h"
#include "features/curves/chart/ExtremeValues.h"
#include "features/curves/chart/SeriesShapes.h"

namespace qvx {
namespace chart_shapes_bench {

using namespace qvx::chart;

std::vector<double> Wave(std::int64_t ACount, double AScale) {
  std::vector<double> v(static_cast<std::size_t>(ACount));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = AScale * std::sin(0.001 * static_cast<double>(i)) + 0.5;
  return v;
}

std::vector<TScreenPoint> Pixels(std::int64_t ACount) {
  std::vector<TScreenPoint> p(static_cast<std::size_t>(ACount));
  for (std::size_t i = 0; i < p.size(); ++i) {
    p[i] = {static_cast<std::int32_t>(i / 50), static_cast<std::int32_t>(600 + 400 * std::sin(0.0003 * i))};
  }
  return p;
}

void BM_ChartAxisRules(benchmark::State& AState) {
  const std::vector<double> x = Wave(AState.range(0), 1000.0), y = Wave(AState.range(0), 3.0);
  const std::vector<TSeriesValues> series{{x, y, true}};
  TChartAxisRules rules;
  for (auto _ : AState) {
    TChartAxis bottom, left;
    bottom.EndPixel = 1760;
    left.Horizontal = false;
    left.EndPixel = 1200;
    benchmark::DoNotOptimize(rules.AdjustAxes(bottom, left, series));
    benchmark::DoNotOptimize(bottom.Increment + left.Increment);
  }
}
// Goal of BM_ChartAxisRules: ranges and increments of both axes over 10^6 points in under 0.01 s.
BENCHMARK(BM_ChartAxisRules)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1000000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_SplinePixels(benchmark::State& AState) {
  const std::vector<TScreenPoint> run = Pixels(AState.range(0));
  for (auto _ : AState) benchmark::DoNotOptimize(SplinePolyline(run).size());
}
// Goal of BM_SplinePixels: the spline line of 10^5 pixel points in under 0.03 s.
BENCHMARK(BM_SplinePixels)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{100000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_FitCurve(benchmark::State& AState) {
  const std::vector<TScreenPoint> run = Pixels(AState.range(0));
  for (auto _ : AState) benchmark::DoNotOptimize(FitPolyline(run, 5).size());
}
// Goal of BM_FitCurve: the degree-5 fit of 10^5 pixel points in under 0.01 s.
BENCHMARK(BM_FitCurve)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{100000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_ExtremeValues(benchmark::State& AState) {
  const std::vector<double> x = Wave(AState.range(0), 1.0), y = Wave(AState.range(0), 7.0);
  const TLineSeriesPointGatherer gatherer(x, y, true);
  for (auto _ : AState) benchmark::DoNotOptimize(TExtremeSeriesUtil::CreateExtremeValues(gatherer).size());
}
// Goal of BM_ExtremeValues: minima and maxima of 10^6 points in under 0.05 s.
BENCHMARK(BM_ExtremeValues)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1000000}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace chart_shapes_bench
}  // namespace qvx
