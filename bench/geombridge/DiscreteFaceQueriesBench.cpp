// Speed of the triangle queries on a face on a discrete surface of 2 * 10^4 triangles (a bumpy 100
// x 100 grid): 10^4 vertical rays (BM_DiscreteFaceRayHits) and 10^4 nearest points
// (BM_DiscreteFaceNearestPoints) against one query object, each far below the cost of scanning
// every triangle per ray (BM_DiscreteFaceRayScan: a tenth of the rays, each against a fresh
// one-pass scan), and the cost of building the query object (BM_DiscreteFaceQueryBuild).

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"

#include "TriangleSoupFixtures.h"

#include <TopoDS.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// 2 * 100 * 100 triangles and 10^4 queries at full size; 2 * 20 * 20 and 500 at smoke size.
const std::size_t GridCells = geombridge_bench::SmokeOr<std::size_t>(20, 100);
const std::size_t QueryCount = geombridge_bench::SmokeOr<std::size_t>(500, 10000);
constexpr std::size_t ScanStride = 10;

const TopoDS_Face& bumpyFace() {
  static const TopoDS_Face face = [] {
    const qvx::test::TriangleSoup grid = qvx::test::makeGridSheet(
        GridCells, GridCells, [](double x, double y) { return 3.0 * std::sin(0.13 * x) * std::cos(0.07 * y); });
    return TopoDS::Face(qvx::makeDiscreteSurfaceFace(qvx::test::planParameters(grid), qvx::test::trianglesOf(grid)));
  }();
  return face;
}

const std::vector<gp_Pnt>& queryPoints() {
  static const std::vector<gp_Pnt> points = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> plan(0.0, static_cast<double>(GridCells));
    std::uniform_real_distribution<double> height(-5.0, 5.0);
    std::vector<gp_Pnt> result;
    for (std::size_t i = 0; i < QueryCount; ++i) result.emplace_back(plan(random), plan(random), height(random));
    return result;
  }();
  return points;
}

void BM_DiscreteFaceQueryBuild(benchmark::State& state) {
  const TopoDS_Face& face = bumpyFace();
  for (auto _ : state) {
    const qvx::DiscreteFaceQuery query(face);
    benchmark::DoNotOptimize(query.tree().triangleCount());
  }
}
// Goal of BM_DiscreteFaceQueryBuild: no goal.
BENCHMARK(BM_DiscreteFaceQueryBuild)->Unit(benchmark::kMillisecond);

void BM_DiscreteFaceRayHits(benchmark::State& state) {
  const qvx::DiscreteFaceQuery query(bumpyFace());
  const std::vector<gp_Pnt>& points = queryPoints();
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const gp_Pnt& point : points) hits += query.lineHits(gp_Lin(point, gp_Dir(0, 0, 1)), -1e9, 1e9).size();
    benchmark::DoNotOptimize(hits);
  }
}
// Goal of BM_DiscreteFaceRayHits: far below the cost of scanning every triangle.
BENCHMARK(BM_DiscreteFaceRayHits)->Unit(benchmark::kMillisecond);

void BM_DiscreteFaceRayScan(benchmark::State& state) {
  const TopoDS_Face& face = bumpyFace();
  const std::vector<gp_Pnt>& points = queryPoints();
  for (auto _ : state) {
    std::size_t hits = 0;
    for (std::size_t i = 0; i < points.size(); i += ScanStride)
      hits += qvx::lineHitsOnFaceTriangles(face, gp_Lin(points[i], gp_Dir(0, 0, 1)), -1e9, 1e9).size();
    benchmark::DoNotOptimize(hits);
  }
}
// Goal of BM_DiscreteFaceRayScan: no goal (the yardstick of the query object).
BENCHMARK(BM_DiscreteFaceRayScan)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DiscreteFaceNearestPoints(benchmark::State& state) {
  const qvx::DiscreteFaceQuery query(bumpyFace());
  const std::vector<gp_Pnt>& points = queryPoints();
  for (auto _ : state) {
    double sum = 0.0;
    for (const gp_Pnt& point : points) sum += query.nearestPoint(point)->distance;
    benchmark::DoNotOptimize(sum);
  }
}
// Goal of BM_DiscreteFaceNearestPoints: far below the cost of scanning every triangle.
BENCHMARK(BM_DiscreteFaceNearestPoints)->Unit(benchmark::kMillisecond);

}  // namespace
