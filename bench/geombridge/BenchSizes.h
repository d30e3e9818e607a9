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

namespace geombridge_bench {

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

// At full size, one run instead of the report's repetitions: for a case whose run takes many seconds (a
// fuse of two 8,000-face balls, a STEP file of thousands of solids), where one run is as steady as the
// median of three and three would hold the benchmark table up for minutes.
inline void OnceAtFullSize(benchmark::internal::Benchmark* ABenchmark) {
  if (FullSizeRequested()) ABenchmark->Repetitions(1);
}

// Registers AFunction under AName for the argument AFull, at full size only, run once (OnceAtFullSize): the
// full size of a benchmark whose other sizes keep their repetitions.
template <typename Function>
benchmark::internal::Benchmark* RegisterOnceAtFullSize(const char* AName, Function AFunction, std::int64_t AFull) {
  if (!FullSizeRequested()) return nullptr;
  benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(AName, AFunction);
  registered->Arg(AFull)->Repetitions(1);
  return registered;
}

}  // namespace geombridge_bench
