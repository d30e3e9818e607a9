// The 3D soil-body force builder over a box of straight 10-node tetrahedra
// (six per unit cube), the lower half shown as the selected body, with a
// phreatic level through it; timed: one complete build of the force data.
// Full size is the benchmarks' full-scale box, 50 × 50 × 67 cubes (about
// 500,000 tetrahedra selected); smoke size 5 × 5 × 10.
//
// Goal of BM_SoilBodyForces3D: the lower half of the full-scale box (about
//   500,000 tet10) visible, built in at most 1.0 s on 8 cores.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSizes.h"
#include "features/forces/SoilBodyForceBuilder3D.h"
#include "features/forces/SoilBodyForceData.h"
#include "tests/support/SoilBodyFixtures3D.h"

namespace qvx {
namespace soil_body_forces_3d_bench {

void BM_SoilBodyForces3D(benchmark::State& state) {
  test::TLegacyMaterialsScope legacy(true);
  test::TSoilBodyBox3D box;
  test::TSoilBodyBoxOptions options;
  options.NX = static_cast<std::int32_t>(state.range(0));
  options.NY = static_cast<std::int32_t>(state.range(1));
  options.NZ = static_cast<std::int32_t>(state.range(2));
  box.Build(options);
  const double half = 0.5 * options.NZ;
  box.Shown.Shows = [half](const TSoilElem& AElement) { return test::CornerCentre(AElement).Z < half; };
  box.Pressures.Level = 0.5 * half;
  TForceDataBuilder3D builder = box.Builder();
  std::int64_t sides = 0;
  for (auto _ : state) {
    TForceData data;
    builder.Build(data);
    sides = data.SideStructure().SideList().Count();
  }
  state.counters["elements"] = static_cast<double>(box.Model->SoilElementList().Count()) / 2;
  state.counters["sides"] = static_cast<double>(sides);
}
BENCHMARK(BM_SoilBodyForces3D)
    ->Args(bench::SmokeOr(std::vector<std::int64_t>{5, 5, 10}, std::vector<std::int64_t>{50, 50, 67}))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace soil_body_forces_3d_bench
}  // namespace qvx
