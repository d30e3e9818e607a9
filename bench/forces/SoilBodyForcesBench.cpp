// The 2D soil-body force builder over a strip of 10^5 six-node triangles
// (50,000 cells of 1 m x 1 m), the left half shown as the selected body, with
// a phreatic level at mid-height; timed: one complete build of the force data.
//
// Goal of BM_SoilBodyForces2D: a strip of 10^5 six-node triangles with half
//   selected built in at most 0.2 s.
#include <benchmark/benchmark.h>

#include "features/forces/SoilBodyForceBuilder2D.h"
#include "features/forces/SoilBodyForceData.h"
#include "tests/support/SoilBodyFixtures.h"

namespace qvx {
namespace soil_body_forces_bench {

void BM_SoilBodyForces2D(benchmark::State& state) {
  test::TLegacyMaterialsScope legacy(true);
  test::TSoilBodyStrip2D strip;
  strip.Build({.Cells = 50000});
  strip.Shown.ShownUpToX = 25000;
  strip.Pressures.Level = 0.5;
  TForceDataBuilder builder(*strip.Model, strip.Shown, strip.Pressures, strip.Parameters);
  std::int64_t sides = 0;
  for (auto _ : state) {
    TForceData data;
    builder.Build(data);
    sides = data.SideStructure().SideList().Count();
  }
  state.counters["elements"] = static_cast<double>(strip.Model->SoilElementList().Count());
  state.counters["sides"] = static_cast<double>(sides);
}
BENCHMARK(BM_SoilBodyForces2D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace soil_body_forces_bench
}  // namespace qvx
