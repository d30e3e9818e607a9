// Soft Soil Creep's switch between typed modified indices (λ*, κ*, μ*) and
// typed indices (C_c, C_s, C_α), each switch keeping the shown values of the way
// it leaves and reconfiguring the material.
//
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soft_soil_bench {

void EnsureFrameworkUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_SoftSoilIndexSwitch: 10^4 switches of "UseAlternatives" on Soft Soil Creep materials (λ*, κ*, μ*
//   against Cc, Cs, Cα), each with its reconfiguration, under 0.5 s.
void BM_SoftSoilIndexSwitch(benchmark::State& state) {
  EnsureFrameworkUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> soil = test::SoftSoilX(mxsmmSoftSoilCreep, &manager);
  // No undo history: a user's switches are undone one by one, a benchmark's need not be.
  manager.LockRevert();
  bool alternatives = false;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      alternatives = !alternatives;
      TMaterialXTools::SetUserBooleanValueFrom(soil.get(), "UseAlternatives", alternatives);
    }
  }
  if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(soil.get(), "muModified") - 0.004) > 1e-12)
    state.SkipWithError("a switch changed the creep index");
  manager.UnlockRevert();
  soil.reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoftSoilIndexSwitch)->Arg(bench::SmokeOr<std::int64_t>(20, 10000))->Unit(benchmark::kMillisecond);

}  // namespace soft_soil_bench
}  // namespace qvx
