// Speed of the object container (adding and looking objects up should cost the same per object
// from 10^4 to 10^6 objects), of sorting point objects into the canonical order, and of meshing on
// demand (a shape that is meshed already must not be meshed again).

#include "geombridge/Factories.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/WObjectContainer.h"

#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace container_bench {

// The smallest object a container can hold: the interface alone.
class BareObject final : public qvx::WObject_Export {
public:
  bool isNull() const override { return true; }
  int getObjectType() const override { return 0; }
  int getShapeKind() const override { return 0; }
};

// n objects at scattered addresses, in a random order.
std::vector<std::unique_ptr<BareObject>> makeObjects(std::size_t count) {
  std::vector<std::unique_ptr<BareObject>> objects(count);
  for (auto& object : objects) object = std::make_unique<BareObject>();
  std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
  return objects;
}

void ContainerAdd(benchmark::State& state) {
  const auto objects = makeObjects(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    qvx::WObjectContainer container;
    for (const auto& object : objects) container.add(object.get());
    benchmark::DoNotOptimize(container.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of ContainerAdd: the same cost per object at any size.
BENCHMARK(ContainerAdd)
    ->ArgsProduct({geombridge_bench::SizeArgs({1000}, {10000, 100000, 1000000})})
    ->Unit(benchmark::kMillisecond);

void ContainerContains(benchmark::State& state) {
  const auto objects = makeObjects(static_cast<std::size_t>(state.range(0)));
  qvx::WObjectContainer container;
  for (const auto& object : objects) container.add(object.get());
  for (auto _ : state) {
    std::size_t found = 0;
    for (const auto& object : objects) found += container.contains(object.get());
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of ContainerContains: the same cost per object at any size.
BENCHMARK(ContainerContains)
    ->ArgsProduct({geombridge_bench::SizeArgs({1000}, {10000, 100000, 1000000})})
    ->Unit(benchmark::kMillisecond);

void ContainerIndexOf(benchmark::State& state) {
  const auto objects = makeObjects(static_cast<std::size_t>(state.range(0)));
  qvx::WObjectContainer container;
  for (const auto& object : objects) container.add(object.get());
  for (auto _ : state) {
    long long sum = 0;
    for (const auto& object : objects) sum += container.indexOf(object.get());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of ContainerIndexOf: the same cost per object at any size.
BENCHMARK(ContainerIndexOf)
    ->ArgsProduct({geombridge_bench::SizeArgs({1000}, {10000, 100000, 1000000})})
    ->Unit(benchmark::kMillisecond);

// Point objects scattered over a 100 x 100 x 100 cube, many on shared levels, sorted from a random
// order each time.
void ContainerSortPoints(benchmark::State& state) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> level(0, 99);
  std::uniform_real_distribution<double> coordinate(0.0, 100.0);
  std::vector<std::unique_ptr<qvx::WAPoint>> points;
  qvx::WObjectContainer shuffled;
  for (int i = 0; i < state.range(0); ++i) {
    points.push_back(qvx::StructureFactory::createPoint(coordinate(random), coordinate(random), level(random)));
    shuffled.add(points.back().get());
  }
  qvx::WObjectContainer container;
  for (auto _ : state) {
    state.PauseTiming();
    container.assign(&shuffled);
    state.ResumeTiming();
    container.sort();
    benchmark::DoNotOptimize(container.get(0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of ContainerSortPoints: no goal.
BENCHMARK(ContainerSortPoints)
    ->ArgsProduct({geombridge_bench::SizeArgs({1000}, {100000})})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

TopoDS_Shape meshedShape() { return BRepPrimAPI_MakeTorus(10.0, 2.0).Shape(); }

void EnsureTriangulationFirst(benchmark::State& state) {
  const TopoDS_Shape shape = meshedShape();
  for (auto _ : state) {
    state.PauseTiming();
    BRepTools::Clean(shape, Standard_True);
    state.ResumeTiming();
    benchmark::DoNotOptimize(qvx::ensureTriangulation(shape, true, 0.01, 0.17453292519943295));
  }
}
// Goal of EnsureTriangulationFirst: no goal.
BENCHMARK(EnsureTriangulationFirst)->Unit(benchmark::kMicrosecond)->UseRealTime();

void EnsureTriangulationAgain(benchmark::State& state) {
  const TopoDS_Shape shape = meshedShape();
  qvx::ensureTriangulation(shape, true, 0.01, 0.17453292519943295);
  for (auto _ : state) benchmark::DoNotOptimize(qvx::ensureTriangulation(shape, true, 0.01, 0.17453292519943295));
}
// Goal of EnsureTriangulationAgain: no goal.
BENCHMARK(EnsureTriangulationAgain)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace container_bench
