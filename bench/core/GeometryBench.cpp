// Speed of the geometry kit in its hot loops: the point hash that finds coincident
// points among a million mesh nodes, and the triangle-triangle intersection of the
// cross sections (pairs per second on one thread).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/StaticHash.h"
#include "core/TriangleIntersect.h"

using namespace qvx;

namespace geometry_bench {

std::vector<TVector3d> RandomPoints(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(0.0, 100.0);
  std::vector<TVector3d> points(static_cast<std::size_t>(count));
  for (auto& p : points) p = {coordinate(random), coordinate(random), coordinate(random)};
  return points;
}

// Stores every point (a search within 1e-10 first, as the phreatic-surface builder
// merges coincident points), then finds every point again.
void PointHashInsertAndLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto points = RandomPoints(n, 42);
  for (auto _ : state) {
    TQvxPointHash hash(0, 100, 0, 100, 0, 100);
    for (int i = 0; i < n; ++i) hash.FindOrAddPoint(points[static_cast<std::size_t>(i)], i, 1e-10);
    int found = 0;
    for (int i = 0; i < n; ++i) found += hash.FindPoint(points[static_cast<std::size_t>(i)], 1e-10) == i;
    if (found != n) state.SkipWithError("a stored point was not found again");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of PointHashInsertAndLookup: no goal.
BENCHMARK(PointHashInsertAndLookup)
    ->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})
    ->Unit(benchmark::kMillisecond);

// The two halves apart: storing (each store searches first), and finding stored points.
void PointHashInsert(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto points = RandomPoints(n, 42);
  for (auto _ : state) {
    TQvxPointHash hash(0, 100, 0, 100, 0, 100);
    for (int i = 0; i < n; ++i) hash.FindOrAddPoint(points[static_cast<std::size_t>(i)], i, 1e-10);
    benchmark::DoNotOptimize(hash.TableAllocated());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Goal of PointHashInsert: no goal.
BENCHMARK(PointHashInsert)->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})})->Unit(benchmark::kMillisecond);

void PointHashLookup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto points = RandomPoints(n, 42);
  TQvxPointHash hash(0, 100, 0, 100, 0, 100);
  for (int i = 0; i < n; ++i) hash.FindOrAddPoint(points[static_cast<std::size_t>(i)], i, 1e-10);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hash.FindPoint(points[i], 1e-10));
    if (++i == points.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
// Goal of PointHashLookup: no goal.
BENCHMARK(PointHashLookup)->ArgsProduct({qvx::bench::SizeArgs({10000}, {1000000})});

// Mesh nodes in the order a mesh lists them: a jittered lattice row by row, each node
// stored and then found again by the next elements, as element loops do.
void PointHashMeshOrder(benchmark::State& state) {
  const int side = 100;  // 10^6 nodes
  std::mt19937 random(3);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<TVector3d> points;
  points.reserve(side * side * side);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < side; ++k) points.push_back({i + jitter(random), j + jitter(random), k + jitter(random)});
  for (auto _ : state) {
    TQvxPointHash hash(-1, side, -1, side, -1, side);
    for (int n = 0; n < int(points.size()); ++n) hash.FindOrAddPoint(points[std::size_t(n)], n, 1e-10);
    int found = 0;
    for (const auto& p : points) found += hash.FindPoint(p, 1e-10) >= 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
// Goal of PointHashMeshOrder: no goal.
BENCHMARK(PointHashMeshOrder)->Unit(benchmark::kMillisecond);

// A fresh hash before any point is stored.
void PointHashCreate(benchmark::State& state) {
  for (auto _ : state) {
    TQvxPointHash hash(0, 100, 0, 100, 0, 100);
    benchmark::DoNotOptimize(hash.TableAllocated());
  }
}
// Goal of PointHashCreate: no goal.
BENCHMARK(PointHashCreate);

struct TPairs {
  std::vector<TTriangle3d> Sources, Targets;
};

// Triangles of about `size` in a cube of edge `box`: small boxes make most pairs meet.
TPairs RandomPairs(int count, double box, double size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> where(0.0, box), offset(-size, size);
  auto triangle = [&] {
    const TVector3d c{where(random), where(random), where(random)};
    TTriangle3d t;
    for (auto& p : t.FPoints) p = {c[0] + offset(random), c[1] + offset(random), c[2] + offset(random)};
    return t;
  };
  TPairs pairs;
  for (int i = 0; i < count; ++i) {
    pairs.Sources.push_back(triangle());
    pairs.Targets.push_back(triangle());
  }
  return pairs;
}

// Intersects every target with its own source: a new source for every pair, as the
// cross sections do per element. range(0): box edge in triangle sizes (1 = most pairs
// overlap, 10 = most are rejected by their bounds).
void TriangleTrianglePairs(benchmark::State& state) {
  const double box = static_cast<double>(state.range(0));
  const auto detail = static_cast<TIntersectionCalculationDetail>(state.range(1));
  const TPairs pairs = RandomPairs(4096, box, 1.0, 7);
  TTriangleIntersectionTool tool(1e-9, detail);
  std::size_t i = 0;
  int met = 0;
  for (auto _ : state) {
    tool.SetSourceTriangle(pairs.Sources[i]);
    tool.IntersectWith(pairs.Targets[i]);
    met += tool.IntersectionType() != TTriangleIntersectionType::tiNone;
    if (++i == pairs.Sources.size()) i = 0;
  }
  state.counters["pairs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["met"] = double(met) / double(state.iterations());
}
// Goal of TriangleTrianglePairs: no goal.
BENCHMARK(TriangleTrianglePairs)
    ->ArgNames({"box", "detail"})
    ->Args({1, int(TIntersectionCalculationDetail::icdFullCalculation)})
    ->Args({4, int(TIntersectionCalculationDetail::icdFullCalculation)})
    ->Args({1, int(TIntersectionCalculationDetail::icdYesNo)});

// Pairs that all cross: the target stands through the source's middle, so every
// pair takes the whole way (frame, clipping, trimming, reporting a segment).
void TriangleTrianglePairsCrossing(benchmark::State& state) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  std::vector<TTriangle3d> sources, targets;
  for (int i = 0; i < 4096; ++i) {
    sources.push_back(TTriangle3d{{{jitter(random), jitter(random), jitter(random)},
                                   {1 + jitter(random), jitter(random), jitter(random)},
                                   {jitter(random), 1 + jitter(random), jitter(random)}}});
    const double x = 0.3 + jitter(random) / 2;
    targets.push_back(TTriangle3d{{{x, -1, -1 + jitter(random)}, {x, 2, -1 + jitter(random)}, {x, 0.3, 1}}});
  }
  TTriangleIntersectionTool tool(1e-9, TIntersectionCalculationDetail::icdFullCalculation);
  std::size_t i = 0;
  int segments = 0;
  for (auto _ : state) {
    tool.SetSourceTriangle(sources[i]);
    tool.IntersectWith(targets[i]);
    segments += tool.NrIntersectionSegments();
    if (++i == sources.size()) i = 0;
  }
  state.counters["pairs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["segments"] = double(segments) / double(state.iterations());
}
// Goal of TriangleTrianglePairsCrossing: no goal.
BENCHMARK(TriangleTrianglePairsCrossing);

// Many targets against one source (the source set once per 64 targets).
void TriangleTrianglePairsSharedSource(benchmark::State& state) {
  const TPairs pairs = RandomPairs(4096, 1.0, 1.0, 11);
  TTriangleIntersectionTool tool(1e-9, TIntersectionCalculationDetail::icdFullCalculation);
  std::size_t i = 0;
  for (auto _ : state) {
    if (i % 64 == 0) tool.SetSourceTriangle(pairs.Sources[i]);
    tool.IntersectWith(pairs.Targets[i]);
    benchmark::DoNotOptimize(tool.IntersectionType());
    if (++i == pairs.Sources.size()) i = 0;
  }
  state.counters["pairs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Goal of TriangleTrianglePairsSharedSource: no goal.
BENCHMARK(TriangleTrianglePairsSharedSource);

}  // namespace geometry_bench

namespace geometry_bench {
// Building the local frame of a source triangle.
void TriangleFrame(benchmark::State& state) {
  const TPairs pairs = RandomPairs(4096, 1.0, 1.0, 13);
  TTriangleLocalCoordSystem lcs;
  std::size_t i = 0;
  for (auto _ : state) {
    lcs.Initialize(pairs.Sources[i]);
    benchmark::DoNotOptimize(lcs.LocalP2());
    if (++i == pairs.Sources.size()) i = 0;
  }
}
// Goal of TriangleFrame: no goal.
BENCHMARK(TriangleFrame);
}  // namespace geometry_bench
