// Speed of the curve cleaning tools: simplifying many polylines together (goal: 1,000 polylines of
// 100 vertices under 2 s, growing as n log n), cleaning the points of a large cross section (goal:
// 10^5 points under 1 s) and finding overlapping curves, where only pairs of meeting boxes are
// tested exactly (reported as the counter exact_tests).

#include "GeomBridgeFixtures.h"
#include "geombridge/CrossSectionCleaner.h"
#include "geombridge/CurveOverlapDetector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/PolylinesSimplifier.h"
#include "geombridge/WObjectContainer.h"

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace section_curve_bench {

// n wavy polylines of 100 vertices, one above the other, wiggling by less than 0.02.
std::vector<std::unique_ptr<qvx::WPolyCurve>> wavyPolylines(std::size_t count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> wiggle(-0.01, 0.01);
  std::vector<std::unique_ptr<qvx::WPolyCurve>> polylines;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<gp_Pnt> points;
    for (int k = 0; k < 100; ++k) points.emplace_back(k, static_cast<double>(i) + wiggle(random), 0.0);
    polylines.push_back(qvx::createWPolyCurveFromShape(qvx::fixtures::polylineWire(points), false));
  }
  return polylines;
}

void PolylinesSimplify(benchmark::State& state) {
  const auto polylines = wavyPolylines(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    qvx::PolylinesSimplifier simplifier;
    for (const auto& polyline : polylines) simplifier.addPolyline(polyline.get());
    simplifier.simplify(0.05);
    benchmark::DoNotOptimize(simplifier.getNumberOfSimplifiedPolylines());
  }
  state.SetComplexityN(state.range(0) * 100);
}
// Goal of PolylinesSimplify: 1,000 polylines of 100 vertices under 2 s, growing as n log n.
BENCHMARK(PolylinesSimplify)
    ->ArgsProduct({geombridge_bench::SizeArgs({10, 30}, {100, 300, 1000})})
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

// Square cells of a grid, each a closed polygon of five points, corners shaken by up to 5e-8 so
// that neighbours' corners must be merged.
void CrossSectionClean(benchmark::State& state) {
  const auto side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0)) / 5.0));
  std::mt19937 random(5);
  std::uniform_real_distribution<double> shake(-5e-8, 5e-8);
  qvx::CrossSectionCleaner cleaner;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const std::uint64_t polygon = cleaner.addPolygon();
      const int corners[5][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}, {i, j}};
      for (const auto& c : corners) cleaner.addPoint(polygon, c[0] + shake(random), c[1] + shake(random), 0.0);
    }
  for (auto _ : state) {
    cleaner.clean();
    benchmark::DoNotOptimize(cleaner.getPolygonCount());
  }
  state.counters["points"] = static_cast<double>(side * side * 5);
}
// Goal of CrossSectionClean: 10^5 points under 1 s.
BENCHMARK(CrossSectionClean)
    ->ArgsProduct({geombridge_bench::SizeArgs({2000}, {100000})})
    ->Unit(benchmark::kMillisecond);

// n short random lines in a square of side 100, a tenth of them lying on another one's line.
void CurveOverlapDetection(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(3);
  std::uniform_real_distribution<double> place(0.0, 100.0), turn(0.0, 6.283185307179586);
  std::vector<std::unique_ptr<qvx::WPolyCurve>> curves;
  for (std::size_t i = 0; i < count; ++i) {
    const gp_Pnt start(place(random), place(random), 0.0);
    const double angle = turn(random);
    const gp_Pnt end(start.X() + 2.0 * std::cos(angle), start.Y() + 2.0 * std::sin(angle), 0.0);
    curves.push_back(qvx::createWPolyCurveFromShape(qvx::fixtures::polylineWire({start, end}), false));
    if (i % 10 == 0) {
      const gp_Pnt middle((start.XYZ() + end.XYZ()) / 2.0), beyond(2.0 * end.XYZ() - start.XYZ());
      curves.push_back(qvx::createWPolyCurveFromShape(qvx::fixtures::polylineWire({middle, beyond}), false));
      ++i;
    }
  }
  std::uint64_t exactTests = 0, overlapping = 0;
  for (auto _ : state) {
    qvx::CurveOverlapDetector detector;
    for (const auto& curve : curves) detector.addCurve(curve.get());
    std::unique_ptr<qvx::WObjectContainer_Export> found(detector.detectOverlaps());
    exactTests = detector.exactTestCount();
    overlapping = found->size();
  }
  state.counters["exact_tests"] = static_cast<double>(exactTests);
  state.counters["all_pairs"] = static_cast<double>(curves.size() * (curves.size() - 1) / 2);
  state.counters["overlapping"] = static_cast<double>(overlapping);
}
// Goal of CurveOverlapDetection: no goal.
BENCHMARK(CurveOverlapDetection)
    ->ArgsProduct({geombridge_bench::SizeArgs({100}, {1000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace section_curve_bench
