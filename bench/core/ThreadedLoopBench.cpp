// A threaded loop of the task controller with the processor count the
// benchmark programs start with: the counter loop_parts is the number of parts
// the loop was cut into (the processors of the machine, not one).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/QvxTasks.h"

namespace qvx::threaded_loop_bench {

void BM_ThreadedLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<double> values(static_cast<std::size_t>(count));
  std::atomic<int> parts{0};
  for (auto _ : state) {
    parts = 0;
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Benchmark loop",
        [&](int AFrom, int ATo) {
          ++parts;
          for (int i = AFrom; i <= ATo; ++i) values[static_cast<std::size_t>(i)] = std::sqrt(static_cast<double>(i));
        },
        count);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["loop_parts"] = parts.load();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_ThreadedLoop: no goal.
BENCHMARK(BM_ThreadedLoop)
    ->ArgsProduct({qvx::bench::SizeArgs({1 << 12}, {1 << 12, 1 << 24})})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace qvx::threaded_loop_bench
