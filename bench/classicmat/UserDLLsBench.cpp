// The scan of user-defined soil-model libraries at start.
//
// BM_ScanUserDLLs/10: ten libraries in the "udsm" folder, each described by its
// own describer process (goal: all ten below 0.2 s).
// BM_ScanUserDLLs/0: an installation without the folder (goal: the scan adds
// below 1 ms to the start).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CoreInit.h"
#include "materials/classic/UserDLLs.h"
#include "tests/support/ScopedUserDLLFolder.h"

namespace {

using namespace qvx;

void BM_ScanUserDLLs(benchmark::State& AState) {
  initializeCore();
  const auto count = static_cast<int>(AState.range(0));
  test::ScopedUserDLLFolder udsm(QVX_BENCH_UDSM_DESCRIBER);
  for (int i = 0; i < count; ++i) udsm.AddLibrary(QVX_BENCH_UDSM_MODULE, "usermod" + std::to_string(i) + "64.so");
  if (count == 0) udsm.RemoveFolder();
  for (auto _ : AState) {
    TUserDLLs libraries;
    if (libraries.Count() != count) AState.SkipWithError("a library was not described");
    benchmark::DoNotOptimize(libraries);
  }
  AState.counters["libraries"] = count;
}
// Goal of BM_ScanUserDLLs: ten libraries under 0.2 s; without the folder under 1 ms.
BENCHMARK(BM_ScanUserDLLs)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
