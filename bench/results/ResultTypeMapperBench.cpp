// Building the result-type mapper of a 3D project, once per project load.
//
// BM_ResultTypeMapper/legacy: every contour type asked on the stub model's
// soil element, node and stress point and on the stub of every 3D structure
// type (its element, first node and first stress point), with the stub
// materials of the framework (goal: below 50 ms on one thread).
// BM_ResultTypeMapper/database: the pairs of the mapping table's 3D keys and
// the identifier quantities (goal: below 5 ms). The counter pairs is the
// number of (structure type, contour type) pairs found.
#include <benchmark/benchmark.h>

#include "model/datamodel/ResultData.h"
#include "results/ResultTypeMapper.h"
#include "results/ResultsInit.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ScopedToggles.h"

namespace {

using namespace qvx;

void BM_ResultTypeMapper(benchmark::State& state, bool ADatabase) {
  initializeResults();
  {
    test::ScopedToggles toggles;
    if (ADatabase) toggles.CreateToggleFile("ENABLE_NDM");
    test::ScopedStubMaterials materials;
    std::size_t pairs = 0;
    for (auto _ : state) {
      const TResultTypeMapper mapper(true, TCallType::cltCalculationResults, false, nullptr);
      pairs = mapper.Count();
      benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
  }
  finalizeResults();
}
// Goal of BM_ResultTypeMapper: legacy probing under 50 ms, from the database tables under 5 ms, on one thread.
BENCHMARK_CAPTURE(BM_ResultTypeMapper, legacy, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultTypeMapper, database, true)->Unit(benchmark::kMillisecond);

}  // namespace
