// The two sizes of a benchmark: the smoke size that every test run goes through
// once (a few milliseconds, to show that the benchmark still runs), and the full
// size its goal is stated for, run only with QVX_BENCH_FULL=1 in the environment
// (scripts/bench-report sets it).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace qvx {
namespace bench {

// True when the full sizes are asked for (QVX_BENCH_FULL=1).
inline bool FullSizeRequested() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full != nullptr && std::string_view(full) == "1";
}

// AFull at full size, ASmoke otherwise.
template <typename T>
T SmokeOr(T ASmoke, T AFull) {
  return FullSizeRequested() ? AFull : ASmoke;
}

// The arguments of a benchmark for ArgsProduct({...}): AFull at full size, ASmoke otherwise.
inline std::vector<std::int64_t> SizeArgs(std::vector<std::int64_t> ASmoke, std::vector<std::int64_t> AFull) {
  return FullSizeRequested() ? AFull : ASmoke;
}

// Adds AArgs (each one set of arguments) to ABenchmark at full size only:
//   BENCHMARK(BM_X)->Args({1000, 0})->Apply([](TBenchmark* b) { FullSizeArgs(b, {{100000, 0}, {100000, 1}}); });
using TBenchmark = benchmark::internal::Benchmark;
inline void FullSizeArgs(TBenchmark* ABenchmark, std::vector<std::vector<std::int64_t>> AArgs) {
  if (!FullSizeRequested()) return;
  for (const std::vector<std::int64_t>& args : AArgs) ABenchmark->Args(args);
}

// At full size, one run instead of the report's repetitions: for a case whose run takes many seconds and
// holds its own yardstick (a ratio measured in the same run), where one run tells as much as the median
// of three and three would hold the benchmark table up for minutes.
inline void OnceAtFullSize(TBenchmark* ABenchmark) {
  if (FullSizeRequested()) ABenchmark->Repetitions(1);
}

// The curve benchmarks' box sizes after the smoke size ABenchmark already has:
// 6000 elements at full size, and 1,005,000 as well with QVX_BENCH_HUGE=1.
inline void CurveBoxSizes(TBenchmark* ABenchmark) {
  if (FullSizeRequested()) ABenchmark->Arg(6000);
  const char* huge = std::getenv("QVX_BENCH_HUGE");
  if (huge != nullptr && std::string_view(huge) == "1") ABenchmark->Arg(1005000);
}

}  // namespace bench
}  // namespace qvx
