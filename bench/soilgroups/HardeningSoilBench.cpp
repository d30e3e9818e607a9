// Hardening Soil's switch between typed moduli and typed indices, each switch
// keeping the shown values of the way it leaves and reconfiguring the material.
//
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace hardening_soil_bench {

void EnsureFrameworkUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_HSModulusSwitch: 10^4 switches of "UseAlternatives" on Hardening Soil materials, each with its
//   reconfiguration, under 0.5 s.
void BM_HSModulusSwitch(benchmark::State& state) {
  EnsureFrameworkUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  QvxPtr<TQvxMaterialX> soil =
      test::MakeSoilMaterialX(mxsmmHardeningSoil, {{"phi", TValue::FromDouble(30.0)}}, &manager);
  TMaterialXTools::SetUserPropertyValueFrom(soil.get(), "E50Ref", 40000.0);
  // No undo history: a user's switches are undone one by one, a benchmark's need not be.
  manager.LockRevert();
  bool alternatives = false;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      alternatives = !alternatives;
      TMaterialXTools::SetUserBooleanValueFrom(soil.get(), "UseAlternatives", alternatives);
    }
  }
  if (TMaterialXTools::GetInternalPropertyValueFrom(soil.get(), "E50RefDirect") != 40000.0)
    state.SkipWithError("a switch changed the typed secant modulus");
  manager.UnlockRevert();
  soil.reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HSModulusSwitch)->Arg(bench::SmokeOr<std::int64_t>(20, 10000))->Unit(benchmark::kMillisecond);

}  // namespace hardening_soil_bench
}  // namespace qvx
