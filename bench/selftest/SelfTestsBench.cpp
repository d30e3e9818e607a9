// Every built-in self-test suite run once through the runner, as the unattended run runs them.
#include <benchmark/benchmark.h>

#include "selftest/RuntimeChecks.h"
#include "selftest/SelfTestFramework.h"
#include "selftest/TestCoverage.h"

namespace qvx {
namespace self_tests_bench {

void BM_RunSelfTests(benchmark::State& AState) {
  static const bool registered = [] {
    initializeSelfTests();
    RegisterSelfTests();  // the "Test" suites
    return true;
  }();
  (void)registered;
  std::int32_t run = 0, errors = 0;
  for (auto _ : AState) {
    const TSelfTestRunResult result = RunSelfTestSuite(SelfTestRegistry());
    run = result.Run;
    errors = result.ErrorCount();
  }
  AState.counters["tests"] = run;
  AState.counters["errors"] = errors;
}

}  // namespace self_tests_bench

// Goal of BM_RunSelfTests: at most 0.5 s.
BENCHMARK(self_tests_bench::BM_RunSelfTests)->Unit(benchmark::kMillisecond);

}  // namespace qvx
