// Snaps of the real-time snapper on a polyhedral ball of about 10,000 edges (50 rings of 100
// segments: 5,000 faces, 4,902 vertices, 9,900 edges), the view line sweeping across the ball and
// past it. An interactive view wants at least 30 snaps per second on two cores (run under
// `taskset -c 0,1`). The passes run in parallel, so wall-clock time is reported. Beside it, the
// object snap of two such balls, whose vertex look-ups must not grow with the square of the count.

#include "GeomBridgeFixtures.h"

#include "geombridge/Polygons.h"
#include "geombridge/RealTimeSnapper.h"
#include "geombridge/Snapper.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace real_time_snapper_bench {

// Balls of 50 rings of 100 segments at full size, 10 of 20 at smoke size.
const int Rings = geombridge_bench::SmokeOr(10, 50);
const int Segments = geombridge_bench::SmokeOr(20, 100);

void BM_RealTimeSnapper(benchmark::State& state) {
  const TopoDS_Shape ball = qvx::fixtures::polyhedralBall(gp_Pnt(0, 0, 0), 10.0, Rings, Segments);
  std::unique_ptr<qvx::WGenericShape> object(qvx::createWGenericShapeFromShape(ball));
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(ball, TopAbs_EDGE, edges);
  qvx::WRealTimeSnapper snapper;
  int step = 0;
  double depth = 0, x = 0, y = 0, z = 0;
  for (auto _ : state) {
    // The eye circles the ball; every fourth view line passes beside it.
    const double angle = 0.05 * step;
    const double offset = (step % 4 == 3) ? 12.0 : 3.0 * std::sin(0.3 * step);
    const gp_Pnt eye(40.0 * std::cos(angle), 40.0 * std::sin(angle), offset);
    const gp_Vec towards(eye, gp_Pnt(0, offset * 0.5, 0));
    snapper.setView(eye.X(), eye.Y(), eye.Z(), towards.X(), towards.Y(), towards.Z(), 0.5, 40.0, 1.0);
    benchmark::DoNotOptimize(snapper.snap(object.get(), depth, x, y, z));
    ++step;
  }
  state.counters["edges"] = edges.Extent();
  state.counters["snaps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Goal of BM_RealTimeSnapper: at least 30 snaps per second on two cores.
BENCHMARK(BM_RealTimeSnapper)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two such balls side by side, 0.05 apart: the shortest vertex translation between them.
void BM_SnapObjectToObject(benchmark::State& state) {
  std::unique_ptr<qvx::WGenericShape> first(
      qvx::createWGenericShapeFromShape(qvx::fixtures::polyhedralBall(gp_Pnt(0, 0, 0), 10.0, Rings, Segments)));
  std::unique_ptr<qvx::WGenericShape> second(
      qvx::createWGenericShapeFromShape(qvx::fixtures::polyhedralBall(gp_Pnt(20.05, 0, 0), 10.0, Rings, Segments)));
  double dx = 0, dy = 0, dz = 0;
  for (auto _ : state) {
    qvx::Snapper snapper;
    if (!snapper.snapObjectToObject(first.get(), second.get(), 0.1, dx, dy, dz))
      state.SkipWithError("no translation found");
  }
}
// Goal of BM_SnapObjectToObject: no goal.
BENCHMARK(BM_SnapObjectToObject)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace real_time_snapper_bench
