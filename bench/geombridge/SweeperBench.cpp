// Speed of the sweeper: a circle of radius 1 swept along a smooth path of 10 edges (straight pieces
// and arcs turning alternately left and right), split at 1, 3 and 9 path points. The time should
// grow linearly with the number of path points. The counter self_intersection_share is the share
// of one sweep's time that the self-intersection test of its swept surfaces takes (the test run
// again on the results).

#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/Sweeper.h"
#include "geombridge/WObject.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_TrimmedCurve.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace sweeper_bench {

constexpr double Radius = 20.0;
constexpr double Turn = 0.5;
constexpr double Straight = 5.0;
constexpr int Edges = 10;

// The smooth path in the plane y = 0, starting at the origin and running up the z axis.
std::unique_ptr<qvx::WPolyCurve> smoothPath() {
  BRepBuilderAPI_MakeWire wire;
  gp_Pnt point(0, 0, 0);
  gp_Dir tangent(0, 0, 1);
  const gp_Dir normalOfPlane(0, 1, 0);
  for (int i = 0; i < Edges; ++i) {
    if (i % 2 == 0) {
      const gp_Pnt end = point.Translated(gp_Vec(tangent) * Straight);
      wire.Add(BRepBuilderAPI_MakeEdge(point, end).Edge());
      point = end;
      continue;
    }
    // An arc tangent to the path so far, turning by Turn radians to one side or the other.
    const double sense = (i / 2) % 2 == 0 ? 1.0 : -1.0;
    const gp_Dir side = normalOfPlane.Crossed(tangent);
    const gp_Pnt end = point.Translated(gp_Vec(tangent) * (Radius * std::sin(Turn)) +
                                        gp_Vec(side) * (sense * Radius * (1.0 - std::cos(Turn))));
    const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(point, gp_Vec(tangent), end).Value();
    wire.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
    gp_Pnt p;
    gp_Vec d;
    arc->D1(arc->LastParameter(), p, d);
    tangent = gp_Dir(d);
    point = end;
  }
  return qvx::createWPolyCurveFromShape(wire.Wire(), false);
}

double pathLength(const qvx::WPolyCurve& path) { return qvx::getWireLength(path.getWire()); }

void SweepCircleAlongPath(benchmark::State& state) {
  const auto path = smoothPath();
  const auto circle =
      qvx::createWPolyCurveFromShape(qvx::ShapeUtils::createCircleWire(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), 1.0), false);
  const double length = pathLength(*path);
  const auto points = static_cast<int>(state.range(0));
  double testSeconds = 0.0;
  double sweepSeconds = 0.0;
  for (auto _ : state) {
    std::unique_ptr<qvx::WSweeper_Export> sweeper(CreateWSweeper());
    sweeper->setPath(path.get());
    sweeper->addProfile(circle.get());
    for (int i = 1; i <= points; ++i) sweeper->addPathPoint(length * i / (points + 1));
    const auto start = std::chrono::steady_clock::now();
    if (!sweeper->sweep()) state.SkipWithError("sweep failed");
    sweepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    const auto testStart = std::chrono::steady_clock::now();
    for (std::size_t i = 0; auto* object = sweeper->getSweptObject(0, i); ++i)
      benchmark::DoNotOptimize(qvx::isSelfIntersectionFree(dynamic_cast<qvx::WObject*>(object)->getShape()));
    testSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - testStart).count();
    for (std::size_t i = 0;; ++i) {
      auto* swept = sweeper->getSweptObject(0, i);
      auto* section = sweeper->getSectionObject(0, i);
      if (!swept && !section) break;
      delete swept;
      delete section;
    }
    state.ResumeTiming();
  }
  state.counters["self_intersection_share"] = sweepSeconds > 0 ? testSeconds / sweepSeconds : 0.0;
}
// Goal of SweepCircleAlongPath: no goal.
BENCHMARK(SweepCircleAlongPath)
    ->ArgsProduct({geombridge_bench::SizeArgs({1}, {1, 3, 9})})
    ->Unit(benchmark::kMillisecond);

}  // namespace sweeper_bench
