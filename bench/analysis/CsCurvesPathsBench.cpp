// The arrangement of the loose segments of one step of cross-section curves
// into paths: the cut of a lining of 100 tunnel rings (each a closed ring of
// segments) and 100 open lines, delivered shuffled, half of them reversed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "bench/support/BenchSizes.h"
#include "features/curves/paths/CsCurvesConnection.h"

namespace qvx {
namespace cs_curves_paths_bench {

TCrossSectionCurveData LooseSegments(int ACount) {
  constexpr int kChains = 200;
  const int perChain = std::max(3, ACount / kChains);
  std::vector<TCrossSectionCurveSegment> segments;
  segments.reserve(static_cast<std::size_t>(ACount));
  for (int chain = 0; chain < kChains; ++chain) {
    const bool ring = chain % 2 == 0;
    const double cx = 30.0 * (chain % 20), cy = 30.0 * (chain / 20);
    auto at = [&](int i) -> TQvxPointRec {
      if (ring) {
        const double a = 2 * std::numbers::pi * (i % perChain) / perChain;
        return {cx + 10 * std::cos(a), cy + 10 * std::sin(a), 0};
      }
      return {cx + 20.0 * i / perChain, cy + std::sin(0.01 * i), 0};
    };
    for (int i = 0; i < perChain; ++i) {
      const TQvxPointRec a = at(i), b = at(i + 1);
      segments.push_back({{a, 0, 0, a.X}, {0.5 * (a + b), 0, 0, 0.5 * (a.X + b.X)}, {b, 0, 0, b.X}});
    }
  }
  std::mt19937 random(7);
  std::shuffle(segments.begin(), segments.end(), random);
  for (std::size_t i = 0; i < segments.size(); i += 2) std::reverse(segments[i].begin(), segments[i].end());
  TCrossSectionCurveData steps(1);
  steps[0].emplace_back(TVector4d{0, 0, 1, 0}).FSegments = std::move(segments);
  return steps;
}

// Goal of BM_ArrangeCsCurvePaths: <= 0.1 s for 10^5 loose segments of one step.
void BM_ArrangeCsCurvePaths(benchmark::State& AState) {
  const TCrossSectionCurveData source = LooseSegments(static_cast<int>(AState.range(0)));
  std::size_t arranged = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    TCrossSectionCurveData steps = source;
    AState.ResumeTiming();
    ArrangeCrossSectionCurvePaths(steps);
    arranged = steps[0][0].FSegments.size();
    benchmark::DoNotOptimize(steps);
  }
  AState.counters["segments"] = static_cast<double>(arranged);
}
BENCHMARK(BM_ArrangeCsCurvePaths)->Arg(bench::SmokeOr<std::int64_t>(2000, 100000))->Unit(benchmark::kMillisecond);

}  // namespace cs_curves_paths_bench
}  // namespace qvx
