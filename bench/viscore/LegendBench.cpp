// Legend colours: scene builders ask the legend for the colour of every
// coloured vertex, and it scans its (at most 255) intervals for each.
// - BM_LegendValueColor/<intervals>: values spread over the legend range, per value.
// - BM_LegendUpdateIntervals: a new displayed range, widened, rounded and rebuilt.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/ScopedRegistry.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/VisCoreInit.h"

namespace qvx {
namespace legend_bench {

struct TEnvironment {
  test::ScopedRegistry Registry;  // the legend reads its default count from the registry
  TEnvironment() { initializeVisCore(); }
};

TEnvironment& Environment() {
  static TEnvironment environment;
  return environment;
}

void BM_LegendValueColor(benchmark::State& state) {
  Environment();
  const int intervals = static_cast<int>(state.range(0));
  TLegendData legend;
  legend.SetAutoScale(false);
  legend.SetMinMaxValues(-1000, 1000);
  if (intervals == TLegendData::kGradientIntervals) legend.SetIsGradient(true);
  else legend.SetNumberIntervals(intervals);
  std::vector<double> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = -1000 + 2000.0 * static_cast<double>(i) / values.size();
  for (auto _ : state) {
    TColor sum = 0;
    for (const double v : values) sum ^= legend.GetValueColor(v, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(values.size()));
}
// Goal of BM_LegendValueColor: no goal.
BENCHMARK(BM_LegendValueColor)->Arg(20)->Arg(255);

void BM_LegendUpdateIntervals(benchmark::State& state) {
  Environment();
  TLegendData legend;
  double top = 1;
  for (auto _ : state) {
    top = top < 1e6 ? top * 1.37 : 1;
    legend.SetMinMaxValues(-0.3 * top, top);
    benchmark::DoNotOptimize(legend.ContourIntervalArray().data());
  }
}
// Goal of BM_LegendUpdateIntervals: no goal.
BENCHMARK(BM_LegendUpdateIntervals);

}  // namespace legend_bench
}  // namespace qvx
