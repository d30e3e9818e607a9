// Speed of the modelling tools: the height-field fit of a terrain of triangles with the automatic
// grid (sampling, fit and check, the faces made beforehand), single height queries over 10^4 and
// 10^5 triangles (the time per query should stay flat), and revolutions and sweeps of profiles
// with many sides beside the self-intersection check of their results alone, whose share of the
// whole the two give.

#include "GeomBridgeFixtures.h"

#include "geombridge/CoreSweeper.h"
#include "geombridge/Factories.h"
#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/Revolver.h"

#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace modelling_bench {

constexpr double Pi = 3.141592653589793;
constexpr double TerrainSize = 100.0;

// A fitter holding a terrain of about the given number of triangles (two per square cell), made
// once per size.
qvx::HeightFieldToNurbs& terrainOfTriangles(std::int64_t triangles) {
  static std::map<std::int64_t, std::unique_ptr<qvx::HeightFieldToNurbs>> fitters;
  std::unique_ptr<qvx::HeightFieldToNurbs>& fitter = fitters[triangles];
  if (fitter == nullptr) {
    fitter = std::make_unique<qvx::HeightFieldToNurbs>();
    const int cells = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triangles) / 2.0)));
    const double step = TerrainSize / cells;
    const auto h = qvx::fixtures::terrainHeight;
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        const double x0 = i * step, y0 = j * step, x1 = x0 + step, y1 = y0 + step;
        fitter->addTriangle(x0, y0, h(x0, y0), x1, y0, h(x1, y0), x1, y1, h(x1, y1));
        fitter->addTriangle(x0, y0, h(x0, y0), x1, y1, h(x1, y1), x0, y1, h(x0, y1));
      }
    }
  }
  return *fitter;
}

// Sampling, filling, fitting and checking on the automatic grid (the faces exist already).
void HeightFieldToNurbsAutoFit(benchmark::State& state) {
  qvx::HeightFieldToNurbs& fitter = terrainOfTriangles(state.range(0));
  for (auto _ : state) {
    const std::unique_ptr<qvx::WGenericShape> fitted(fitter.fitSurfaceAuto());
    if (fitted == nullptr) state.SkipWithError("no fit");
  }
  state.counters["triangles"] = static_cast<double>(fitter.getFaceCount());
  state.counters["grid_nodes"] = static_cast<double>(fitter.getNX() * fitter.getNY());
}
// Goal of HeightFieldToNurbsAutoFit: no goal.
BENCHMARK(HeightFieldToNurbsAutoFit)
    ->ArgsProduct({geombridge_bench::SizeArgs({200}, {100000})})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One height query at a time, at points spread over the terrain.
void HeightFieldHeightQuery(benchmark::State& state) {
  qvx::HeightFieldToNurbs& fitter = terrainOfTriangles(state.range(0));
  fitter.heightAt(1, 1);  // the box tree is built by the first query
  std::uint64_t i = 0;
  double sum = 0;
  for (auto _ : state) {
    const double x = 0.05 + static_cast<double>((i * 37) % 9973) / 100.0;
    const double y = 0.05 + static_cast<double>((i * 91) % 9967) / 100.0;
    sum += fitter.heightAt(x, y).value_or(0.0);
    ++i;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
// Goal of HeightFieldHeightQuery: the time per query flat as the terrain grows.
BENCHMARK(HeightFieldHeightQuery)
    ->ArgsProduct({geombridge_bench::SizeArgs({2000}, {10000, 100000})})
    ->Unit(benchmark::kMicrosecond);

// A closed polygon of the given number of sides in the plane y = 0, centred at (5, 0, 0).
std::unique_ptr<qvx::WPolygon> polygonProfile(std::int64_t sides) {
  std::vector<std::vector<double>> points;
  for (std::int64_t k = 0; k < sides; ++k) {
    const double angle = 2 * Pi * static_cast<double>(k) / static_cast<double>(sides);
    points.push_back({5 + std::cos(angle), 0, std::sin(angle)});
  }
  return qvx::StructureFactory::createPolygon(points);
}

void RevolveProfile(benchmark::State& state) {
  const auto profile = polygonProfile(state.range(0));
  qvx::Revolver revolver;
  for (auto _ : state) {
    const std::unique_ptr<qvx::WObject_Export> ring(revolver.revolve(profile.get(), 0, 0, 0, 0, 0, 1, 1.5 * Pi));
    if (ring == nullptr) state.SkipWithError("no revolution");
  }
}
// Goal of RevolveProfile: no goal.
BENCHMARK(RevolveProfile)
    ->ArgsProduct({geombridge_bench::SizeArgs({16}, {16, 64, 256})})
    ->Unit(benchmark::kMillisecond);

void RevolveSelfIntersectionCheck(benchmark::State& state) {
  const auto profile = polygonProfile(state.range(0));
  const TopoDS_Shape ring =
      BRepPrimAPI_MakeRevol(profile->getShape(), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.5 * Pi, Standard_True)
          .Shape();
  for (auto _ : state) benchmark::DoNotOptimize(qvx::isSelfIntersectionFree(ring));
}
// Goal of RevolveSelfIntersectionCheck: no goal.
BENCHMARK(RevolveSelfIntersectionCheck)
    ->ArgsProduct({geombridge_bench::SizeArgs({16}, {16, 64, 256})})
    ->Unit(benchmark::kMillisecond);

// The same polygon turned to lie across a quarter arc of radius 20 in the plane z = 0.
std::unique_ptr<qvx::WPolyCurve> sweepPath() {
  const auto arc = qvx::StructureFactory::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 20, 0, Pi / 2);
  return qvx::StructureFactory::createPolyCurve({arc.get()});
}

std::unique_ptr<qvx::WPolygon> sweepProfile(std::int64_t sides) {
  std::vector<std::vector<double>> points;
  for (std::int64_t k = 0; k < sides; ++k) {
    const double angle = 2 * Pi * static_cast<double>(k) / static_cast<double>(sides);
    points.push_back({20 + std::cos(angle), 0, std::sin(angle)});
  }
  return qvx::StructureFactory::createPolygon(points);
}

void SweepProfile(benchmark::State& state) {
  const auto profile = sweepProfile(state.range(0));
  const auto path = sweepPath();
  qvx::CoreSweeper sweeper;
  for (auto _ : state) {
    const std::unique_ptr<qvx::WObject_Export> tube(sweeper.sweep(profile.get(), path.get()));
    if (tube == nullptr) state.SkipWithError("no sweep");
  }
}
// Goal of SweepProfile: no goal.
BENCHMARK(SweepProfile)->ArgsProduct({geombridge_bench::SizeArgs({16}, {16, 64, 256})})->Unit(benchmark::kMillisecond);

void SweepSelfIntersectionCheck(benchmark::State& state) {
  const auto profile = sweepProfile(state.range(0));
  const auto path = sweepPath();
  const TopoDS_Shape tube = BRepOffsetAPI_MakePipe(path->getWire(), profile->getShape()).Shape();
  for (auto _ : state) benchmark::DoNotOptimize(qvx::isSelfIntersectionFree(tube));
}
// Goal of SweepSelfIntersectionCheck: no goal.
BENCHMARK(SweepSelfIntersectionCheck)
    ->ArgsProduct({geombridge_bench::SizeArgs({16}, {16, 64, 256})})
    ->Unit(benchmark::kMillisecond);

}  // namespace modelling_bench
