// Speed of the node list at result-mesh size: filling 10^6 nodes, looking them
// up by number (dense numbering: the constant-time path; after a removal at the
// front: the sorted fallback), and reading updated coordinates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/Nodes.h"

using namespace qvx;

namespace nodes_bench {

void FillNodes(TNodeList& AList, std::int32_t ACount) {
  AList.SetCapacity(ACount);
  for (std::int32_t i = 0; i < ACount; ++i) AList.Add(i * 0.5, i * 0.25, -i * 0.125);
}

// Node numbers in random order, 1..ACount.
std::vector<std::int32_t> RandomNumbers(std::int32_t ACount) {
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(ACount));
  std::mt19937 random(11);
  std::uniform_int_distribution<std::int32_t> pick(1, ACount);
  for (auto& n : numbers) n = pick(random);
  return numbers;
}

void NodeListFill(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    TNodeList list;
    FillNodes(list, n);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of NodeListFill: no goal.
BENCHMARK(NodeListFill)->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})->Unit(benchmark::kMillisecond);

void NodeListGetDense(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TNodeList list;
  FillNodes(list, n);
  const auto numbers = RandomNumbers(n);
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t k : numbers) sum += list.Get(k).Coord().X;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of NodeListGetDense: no goal.
BENCHMARK(NodeListGetDense)->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})->Unit(benchmark::kMillisecond);

void NodeListGetAfterRemoval(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TNodeList list;
  FillNodes(list, n + 1);
  list.Delete(0);  // every number now misses its position
  const auto numbers = RandomNumbers(n);
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t k : numbers)
      if (const TNode node = list.Get(k)) sum += node.Coord().X;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of NodeListGetAfterRemoval: no goal.
BENCHMARK(NodeListGetAfterRemoval)
    ->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})
    ->Unit(benchmark::kMillisecond);

void NodeListUpdatedCoords(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TNodeList list;
  FillNodes(list, n);
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
      const TNode node = list.Get(k);
      node.SetUpdatedCoord(node.Coord() + TQvxPointRec(0, 0, (k & 1) * 0.01));
      sum += node.UpdatedCoord().Z;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of NodeListUpdatedCoords: no goal.
BENCHMARK(NodeListUpdatedCoords)
    ->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace nodes_bench
