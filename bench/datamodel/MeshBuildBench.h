// Measuring the build of a box mesh: the build runs once per iteration, timed;
// the bytes it allocates (this program's counting operator new) are reported
// per element, and the time to free what it built beside them.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "bench/support/BenchSizes.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// ABuild(size) builds the mesh and returns what owns it (a unique_ptr).
template <class Build>
void MeasureBoxBuild(benchmark::State& state, Build ABuild) {
  const TBoxSize size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
  std::size_t bytes = 0;
  double freeSeconds = 0;
  for (auto _ : state) {
    counting_allocator::StartCounting();
    auto built = ABuild(size);
    bytes = counting_allocator::StopCounting();
    benchmark::DoNotOptimize(built.get());
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    built.reset();
    freeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  const auto elements = static_cast<double>(size.ElementCount());
  state.counters["elements"] = elements;
  state.counters["nodes"] = static_cast<double>(size.NodeCount());
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
  // Freeing (not timed above): the last iteration's, in milliseconds.
  state.counters["free_ms"] = freeSeconds * 1000;
  state.SetItemsProcessed(state.iterations() * size.ElementCount());
}

// The full-scale box of the benchmarks: 50 × 50 × 67 cells, 1,005,000 10-node
// tetrahedra on 1,377,135 nodes; the box they run on (BenchBox) is that one at
// full size and one of 5 × 5 × 10 cells at smoke size. Its mesh is built on first
// use and kept for the run.
inline constexpr TBoxSize FullScaleBox{50, 50, 67};
inline constexpr TBoxSize SmokeBox{5, 5, 10};
inline const TBoxSize BenchBox = bench::SmokeOr(SmokeBox, FullScaleBox);
// The box's cell counts as a benchmark's arguments.
inline std::vector<std::int64_t> BenchBoxArgs() { return {BenchBox.NX, BenchBox.NY, BenchBox.NZ}; }
inline TSoilMesh& BenchBoxMesh() {
  static const std::unique_ptr<TSoilMesh> mesh = [] {
    auto m = std::make_unique<TSoilMesh>();
    BuildBoxMesh(*m, BenchBox);
    return m;
  }();
  return *mesh;
}

}  // namespace qvx::test
