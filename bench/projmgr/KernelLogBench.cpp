// The calculation log of a calculation with many steps: BM_RemoveAllSteps/<n>
// erases the n step sections of a log (opened afresh each time, not counted)
// in one change of the file, per removal.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "project/manager/KernelLogFile.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace kernel_log_bench {

void BM_RemoveAllSteps(benchmark::State& state) {
  test::ScopedTempFolder folder;
  const std::string path = folder.Path("data.log");
  test::TCalculationLogSpec spec;
  spec.StepsCount = static_cast<std::int32_t>(state.range(0));
  const std::string text = test::CalculationLogText(spec);
  for (auto _ : state) {
    state.PauseTiming();
    test::WriteBytesFile(path, text);
    auto log = std::make_unique<TKernelLogFile>(path, [](std::int32_t) {});
    state.ResumeTiming();
    log->RemoveAllSteps();
    benchmark::DoNotOptimize(log->StepListCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_RemoveAllSteps: no goal (the cost grows linearly with the steps).
BENCHMARK(BM_RemoveAllSteps)->ArgsProduct({qvx::bench::SizeArgs({100}, {1000, 8000})})->Unit(benchmark::kMillisecond);

}  // namespace kernel_log_bench
}  // namespace qvx
