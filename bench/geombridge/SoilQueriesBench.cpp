// Speed of the soil queries: water levels asked at plan points (a B-spline terrain face from one
// thread and from four at once; flat horizontal and inclined levels), and the soil layer generator
// with 3 to 12 layer surfaces (its time should grow at most linearly with the surfaces).

#include "GeomBridgeFixtures.h"

#include "geombridge/Polygons.h"
#include "geombridge/PorePressure.h"
#include "geombridge/SoilLayerGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace soil_queries_bench {

// A calculator whose first level is the object, kept for the whole run (threads share it).
struct Level {
  explicit Level(std::unique_ptr<qvx::WBaseShape> surface) : object(std::move(surface)) {
    calculator->setFirstWaterLevel(object.get());
  }
  std::unique_ptr<qvx::WBaseShape> object;
  std::unique_ptr<qvx::PorePressureCalculator_Export> calculator{CreatePorePressureCalculator()};
};

Level& terrainLevel() {
  static Level level(std::unique_ptr<qvx::WBaseShape>(qvx::createWGenericShapeFromShape(qvx::fixtures::terrainFace())));
  return level;
}

Level& horizontalLevel() {
  static Level level(qvx::createWPolygonFromPoints({{0, 0, -2}, {100, 0, -2}, {100, 100, -2}, {0, 100, -2}}));
  return level;
}

Level& inclinedLevel() {
  static Level level(qvx::createWPolygonFromPoints({{0, 0, 0}, {100, 0, 30}, {100, 100, 30}, {0, 100, 0}}));
  return level;
}

// Queries at points spread over the level's plan area, a different point each time.
void askLevel(benchmark::State& state, Level& level) {
  std::uint64_t i = static_cast<std::uint64_t>(state.thread_index()) * 7919;
  double sum = 0;
  for (auto _ : state) {
    const double x = 0.5 + static_cast<double>((i * 37) % 997) / 10.0;
    const double y = 0.5 + static_cast<double>((i * 91) % 991) / 10.0;
    sum += level.calculator->getFirstWaterLevel(x, y, 0.0);
    ++i;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void PorePressureTerrain(benchmark::State& state) { askLevel(state, terrainLevel()); }
// Goal of PorePressureTerrain: no goal.
BENCHMARK(PorePressureTerrain)->Threads(1)->Threads(4)->UseRealTime();

void PorePressureHorizontal(benchmark::State& state) { askLevel(state, horizontalLevel()); }
// Goal of PorePressureHorizontal: no goal.
BENCHMARK(PorePressureHorizontal);

void PorePressureInclined(benchmark::State& state) { askLevel(state, inclinedLevel()); }
// Goal of PorePressureInclined: no goal.
BENCHMARK(PorePressureInclined);

// n layer surfaces, gently inclined and 10 apart, over a 100 × 100 footprint.
void SoilLayers(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  auto footprint = qvx::createWPolygonFromPoints({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  std::vector<std::unique_ptr<qvx::WPolygon>> surfaces;
  for (int i = 0; i < count; ++i) {
    const double z = -10.0 * i;
    surfaces.push_back(
        qvx::createWPolygonFromPoints({{-10, -10, z - 1}, {110, -10, z + 2}, {110, 110, z + 3}, {-10, 110, z}}));
  }
  std::int64_t volumes = 0;
  for (auto _ : state) {
    std::unique_ptr<qvx::SoilLayerGenerator_Export> generator(CreateSoilLayerGenerator());
    generator->setFootprint(footprint.get());
    for (const auto& surface : surfaces) generator->addSurface(surface.get());
    if (!generator->generate()) state.SkipWithError("generate failed");
    volumes = static_cast<std::int64_t>(generator->getVolumeCount());
    for (std::uint64_t k = 0; k < generator->getVolumeCount(); ++k) delete generator->getVolume(k);
  }
  if (volumes != count - 1) state.SkipWithError("unexpected volume count");
  state.SetComplexityN(count);
}
// Goal of SoilLayers: growing at most linearly with the surfaces.
BENCHMARK(SoilLayers)->DenseRange(3, 12, 3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace soil_queries_bench
