// Loading a 3D project's mesh at full scale: a data model of 10^6 10-node
// tetrahedra on a box of 1.38 × 10^6 nodes in ten clusters, built through the
// operations the mesh loader uses (clusters, anticipated element counts,
// elements placed by number and by position in their cluster with their
// nodes, determinants and filter tests, the removal of filtered elements and
// the stress points). Memory is what the build allocates (this program's
// counting operator new), per element; the time to free the model is reported
// beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// The counting operator new is the one of the tetrahedra benchmark.
#define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"

namespace build_data_model_bench {

using namespace qvx;
using namespace qvx::test;

constexpr std::int32_t ClusterCount = 10;

void BM_BuildDataModel(benchmark::State& state) {
  const TBoxSize size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
  std::size_t bytes = 0;
  double freeSeconds = 0;
  for (auto _ : state) {
    counting_allocator::StartCounting();
    auto model = CreateDataModel();
    BuildBoxModel(*model, size, ClusterCount);
    bytes = counting_allocator::StopCounting();
    benchmark::DoNotOptimize(model->StressPointCount());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    model.reset();
    freeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  const auto elements = static_cast<double>(size.ElementCount());
  state.counters["elements"] = elements;
  state.counters["nodes"] = static_cast<double>(size.NodeCount());
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
  // Freeing the model (not timed above): the last iteration's, in milliseconds.
  state.counters["free_ms"] = freeSeconds * 1000;
  state.SetItemsProcessed(state.iterations() * size.ElementCount());
}
// 50 × 50 × 67 cells: 1,005,000 tetrahedra on 1,377,135 nodes.
BENCHMARK(BM_BuildDataModel)->Args({50, 50, 67})->Unit(benchmark::kMillisecond);

}  // namespace build_data_model_bench
