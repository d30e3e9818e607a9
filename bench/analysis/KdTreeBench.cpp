// The k-d tree over the node positions of the fixtures' box of 10-node
// tetrahedra (cells of edge 1, nodes 0.5 apart).
//
// Goal of BM_KdTreeBuild: the 1,377,135 nodes of the box of 50 × 50 × 67 cells
//    bulk-loaded in at most 0.5 s, at most 64 bytes_per_element per point.
// Goal of BM_KdTreeRadiusQuery: 10^6 radius searches at node positions, radius
//    0.6 element edges, on 8 threads in at most 0.25 s (each thread a block of
//    consecutive nodes).
// Goal of BM_KdTreeFindExact: 10^6 exact lookups of stored points, node after
//    node, in at most 0.15 s.
// Smoke runs use the box of 10 × 10 × 3 cells and as many queries as it has
// nodes; the goal size joins only with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "features/sections/KDimensionalTree.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace kd_tree_bench {

using namespace qvx::test;

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(0);
  if (FullRun()) ABenchmark->Arg(1);
}

// The node positions of a box of NX × NY × NZ cells, x fastest.
std::vector<double> NodePositions(int NX, int NY, int NZ) {
  std::vector<double> points;
  points.reserve(static_cast<std::size_t>(2 * NX + 1) * (2 * NY + 1) * (2 * NZ + 1) * 3);
  for (int k = 0; k <= 2 * NZ; ++k)
    for (int j = 0; j <= 2 * NY; ++j)
      for (int i = 0; i <= 2 * NX; ++i) {
        points.push_back(0.5 * i);
        points.push_back(0.5 * j);
        points.push_back(0.5 * k);
      }
  return points;
}

const std::vector<double>& Nodes(bool AFull) {
  if (AFull) {
    static const std::vector<double> full = NodePositions(50, 50, 67);
    return full;
  }
  static const std::vector<double> smoke = NodePositions(10, 10, 3);
  return smoke;
}

using TIntTree = TKDimensionalTree<std::int32_t>;

TIntTree::TInitializeLeafValueProcRef PointNumber() {
  return [](const TIntTree::TTreeLeaf&, std::int32_t AIndex) { return AIndex; };
}

TIntTree& Tree(bool AFull) {
  if (AFull) {
    static TIntTree full(3, PointNumber());
    if (full.LeafCount() == 0) full.AddRange(Nodes(true));
    return full;
  }
  static TIntTree smoke(3, PointNumber());
  if (smoke.LeafCount() == 0) smoke.AddRange(Nodes(false));
  return smoke;
}

// The query count: 10^6 at the goal size, the node count at smoke size.
std::size_t QueryCount(bool AFull) { return AFull ? 1000000 : Nodes(false).size() / 3; }

void BM_KdTreeBuild(benchmark::State& state) {
  const std::vector<double>& points = Nodes(state.range(0) != 0);
  const std::size_t count = points.size() / 3;
  std::size_t bytes = 0;
  for (auto _ : state) {
    counting_allocator::StartCounting();
    {
      TIntTree tree(3, PointNumber());
      tree.AddRange(points);
      benchmark::DoNotOptimize(tree.LeafCount());
      bytes = counting_allocator::StopCounting();
    }
  }
  state.counters["points"] = static_cast<double>(count);
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / static_cast<double>(count);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_KdTreeBuild)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_KdTreeRadiusQuery(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  const std::vector<double>& points = Nodes(full);
  const TIntTree& tree = Tree(full);
  const std::size_t nodes = points.size() / 3;
  const std::size_t queries = QueryCount(full);
  constexpr int threads = 8;
  std::size_t hits = 0;
  for (auto _ : state) {
    std::vector<std::size_t> found(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        std::vector<std::int32_t> near;
        std::vector<double> p(3);
        std::size_t count = 0;
        // Each thread a contiguous block of queries, node after node, as a
        // threaded loop over cut positions asks them.
        const std::size_t first = queries * static_cast<std::size_t>(t) / threads;
        const std::size_t last = queries * static_cast<std::size_t>(t + 1) / threads;
        for (std::size_t q = first; q < last; ++q) {
          const std::size_t node = q % nodes;
          p.assign(points.begin() + 3 * node, points.begin() + 3 * node + 3);
          near.clear();
          tree.FindNearest(p, 0.6, near);
          count += near.size();
        }
        found[t] = count;
      });
    for (auto& worker : workers) worker.join();
    hits = 0;
    for (const std::size_t f : found) hits += f;
  }
  state.counters["queries"] = static_cast<double>(queries);
  state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(queries);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries));
}
BENCHMARK(BM_KdTreeRadiusQuery)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KdTreeFindExact(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  const std::vector<double>& points = Nodes(full);
  TIntTree& tree = Tree(full);
  const std::size_t nodes = points.size() / 3;
  const std::size_t queries = QueryCount(full);
  std::int64_t sum = 0;
  for (auto _ : state) {
    std::vector<double> p(3);
    std::int32_t value = 0;
    for (std::size_t q = 0; q < queries; ++q) {
      const std::size_t node = q % nodes;
      p.assign(points.begin() + 3 * node, points.begin() + 3 * node + 3);
      if (tree.Find(p, false, value)) sum += value;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["queries"] = static_cast<double>(queries);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries));
}
BENCHMARK(BM_KdTreeFindExact)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace kd_tree_bench
}  // namespace qvx
