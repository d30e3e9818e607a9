// Speed of the intersector on two overlapping polyhedral balls of 2,000 and 8,000 planar faces
// each, beside the bare work it cannot avoid: Open CASCADE's general fuse of the two solids plus
// one validity check of its result (without and, at 2,000 faces, with the self-intersection test).
// The intersector should take at most twice the bare fuse and check; 8,000 faces at most six
// times 2,000. The fuse runs in parallel, so wall-clock time is reported.

#include "GeomBridgeFixtures.h"

#include "geombridge/Intersector.h"
#include "geombridge/Polygons.h"
#include "geombridge/SourcedObject.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <Message_ProgressRange.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace intersector_bench {

// The two balls of a face count: rings × segments faces each, the second shifted against the
// first so that they overlap in a lens.
struct Balls {
  TopoDS_Shape first, second;
  std::unique_ptr<qvx::WGenericShape> firstObject, secondObject;
};

std::pair<int, int> ringsAndSegments(std::int64_t faces) {
  if (faces >= 8000) return {80, 100};
  if (faces >= 2000) return {40, 50};
  return {10, 20};  // the smoke size
}

const Balls& balls(std::int64_t faces) {
  static std::map<std::int64_t, Balls> made;
  Balls& entry = made[faces];
  if (entry.first.IsNull()) {
    const auto [rings, segments] = ringsAndSegments(faces);
    entry.first = qvx::fixtures::polyhedralBall(gp_Pnt(0, 0, 0), 1.0, rings, segments);
    entry.second = qvx::fixtures::polyhedralBall(gp_Pnt(0.7, 0.3, 0.2), 1.0, rings, segments);
    entry.firstObject.reset(qvx::createWGenericShapeFromShape(entry.first));
    entry.secondObject.reset(qvx::createWGenericShapeFromShape(entry.second));
  }
  return entry;
}

void bareFuseAndCheck(benchmark::State& state, bool selfIntersection) {
  const Balls& input = balls(state.range(0));
  for (auto _ : state) {
    BOPAlgo_Builder builder;
    builder.AddArgument(input.first);
    builder.AddArgument(input.second);
    builder.SetRunParallel(Standard_True);
    builder.Perform(Message_ProgressRange());
    BRepAlgoAPI_Check check(builder.Shape(), selfIntersection, selfIntersection);
    benchmark::DoNotOptimize(check.IsValid());
  }
}

// The fuse and the check the intersector's validation makes (no small-edge and self-intersection
// tests).
void BareFuseAndValidityCheck(benchmark::State& state) { bareFuseAndCheck(state, false); }
// Goal of BareFuseAndValidityCheck: no goal (the yardstick of Intersect).
BENCHMARK(BareFuseAndValidityCheck)
    ->ArgsProduct({geombridge_bench::SizeArgs({200}, {2000})})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The fuse and Open CASCADE's full check, self-intersection test included.
void BareFuseAndFullCheck(benchmark::State& state) { bareFuseAndCheck(state, true); }
// Goal of BareFuseAndFullCheck: no goal (a yardstick of Intersect).
BENCHMARK(BareFuseAndFullCheck)
    ->ArgsProduct({geombridge_bench::SizeArgs({200}, {2000})})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(geombridge_bench::OnceAtFullSize);

void Intersect(benchmark::State& state) {
  const Balls& input = balls(state.range(0));
  std::size_t pieces = 0;
  for (auto _ : state) {
    qvx::WIntersector intersector;
    intersector.addShape(input.firstObject.get(), L"first");
    intersector.addShape(input.secondObject.get(), L"second");
    if (!intersector.intersect()) state.SkipWithError("the intersection failed");
    pieces = intersector.getResultCount();
    for (std::size_t i = 0; i < pieces; ++i) delete intersector.getResult(i);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
// Goal of Intersect: at most twice BareFuseAndValidityCheck; 8,000 faces at most six times 2,000.
BENCHMARK(Intersect)
    ->ArgsProduct({geombridge_bench::SizeArgs({200}, {2000})})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 8,000-face balls, some 15 to 30 s a run, are measured once.
const bool registeredOnce = [] {
  for (const auto& [name, function] :
       {std::pair{"BareFuseAndValidityCheck", &BareFuseAndValidityCheck}, std::pair{"Intersect", &Intersect}})
    if (auto* registered = geombridge_bench::RegisterOnceAtFullSize(name, function, 8000))
      registered->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace intersector_bench
