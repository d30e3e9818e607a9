// The Hardening Soil parameter check over a spread of inputs: rE from 0.3 to 3
// and K0nc from 0.34 to 0.95 with a friction angle of 30 degrees and
// Eur = 3 E50, so that consistent sets, sets that need the second fit and sets
// with either Eoed message (both fits running) alternate; a few rows fail a
// simple bound and end early, as they do in a project.
//
//   BM_CheckHSModelParameters/N  N checks (goal: 10^4 checks below 0.2 s).
//                                Smoke runs make 10^2; 10^4 joins with
//                                QVX_BENCH_FULL=1 in the environment.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/classic/HSModelCheck.h"

namespace qvx {
namespace hs_check_bench {

struct Inputs {
  double EoedRatio, K0nc;
};

std::vector<Inputs> inputSpread() {
  std::vector<Inputs> spread;
  for (double rE : {0.3, 0.5, 0.8, 1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 3.5})
    for (double k0 : {0.3, 0.34, 0.4, 0.45, 0.5, 0.55, 0.6, 0.7, 0.8, 0.95}) spread.push_back({rE, k0});
  return spread;
}

void BM_CheckHSModelParameters(benchmark::State& AState) {
  const auto count = static_cast<std::size_t>(AState.range(0));
  const std::vector<Inputs> spread = inputSpread();
  THSCheckResult result;
  for (auto _ : AState) {
    for (std::size_t i = 0; i < count; ++i) {
      const Inputs& in = spread[i % spread.size()];
      // A small drift of E50 keeps neighbouring checks from being identical.
      const double e50 = 20000 + static_cast<double>(i % 7) * 500;
      benchmark::DoNotOptimize(
          CheckHSModelParameters(e50, 3 * e50, 0.2, 30, 100, 0.9, 0.5, in.K0nc, in.EoedRatio, result));
      benchmark::DoNotOptimize(result.M);
    }
  }
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations()) * static_cast<std::int64_t>(count));
}

void checkArguments(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (qvx::bench::FullSizeRequested()) ABenchmark->Arg(10000);
}

// Goal of BM_CheckHSModelParameters: 10^4 checks under 0.2 s.
BENCHMARK(BM_CheckHSModelParameters)->Apply(checkArguments)->Unit(benchmark::kMillisecond);

}  // namespace hs_check_bench
}  // namespace qvx
