// Making a 3D soil mesh at full scale: 10^6 10-node tetrahedra on a box of
// 1.38 × 10^6 nodes, with nodes, determinants (and curvature), filter tests and
// four stress points each, in the element list that owns them. Memory is what
// the build allocates (this program's counting operator new), per element; the
// time to free the mesh is reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "tests/support/CountingAllocator.h"
#include "tests/support/ModelFixtures.h"

namespace make_tetrahedra_bench {

using namespace qvx;
using namespace qvx::test;

void BM_MakeTetrahedra(benchmark::State& state) {
  const TBoxSize size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
  std::size_t bytes = 0;
  double freeSeconds = 0;
  for (auto _ : state) {
    auto mesh = std::make_unique<TSoilMesh>();
    counting_allocator::StartCounting();
    BuildBoxMesh(*mesh, size);
    bytes = counting_allocator::StopCounting();
    benchmark::DoNotOptimize(mesh->StressPoints.Count());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    mesh.reset();
    freeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  const auto elements = static_cast<double>(size.ElementCount());
  state.counters["elements"] = elements;
  state.counters["nodes"] = static_cast<double>(size.NodeCount());
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
  // Freeing the mesh (not timed above): the last iteration's, in milliseconds.
  state.counters["free_ms"] = freeSeconds * 1000;
  state.SetItemsProcessed(state.iterations() * size.ElementCount());
}
// 50 × 50 × 67 cells: 1,005,000 tetrahedra on 1,377,135 nodes.
BENCHMARK(BM_MakeTetrahedra)->Args({50, 50, 67})->Unit(benchmark::kMillisecond);

}  // namespace make_tetrahedra_bench
