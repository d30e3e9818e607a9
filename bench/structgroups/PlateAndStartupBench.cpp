// The start's registration of every root and parameter group, and plates of
// three material types made and configured.
//
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "tests/support/MaterialXRegistration.h"

namespace qvx {
namespace plate_startup_bench {

void EnsureFrameworkUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_MaterialXStartupRegistration: under 0.02 s for the start's registration (every root group, every
//   parameter group, the aliases).
void BM_MaterialXStartupRegistration(benchmark::State& state) {
  EnsureFrameworkUnits();
  for (auto _ : state) {
    state.PauseTiming();
    auto framework = std::make_unique<test::ScopedMaterialXFramework>(mxcgt2D);
    state.ResumeTiming();
    RunParameterGroupRegistration();
    state.PauseTiming();
    if (!TMaterialXRegisters_Structural::IsMaterialModelEnabled(&TQvxPlateMaterialX::StaticClassType(),
                                                                mxsmtElastoplasticMK))
      state.SkipWithError("the M-kappa plate was not registered");
    framework.reset();
    TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MaterialXStartupRegistration)->Unit(benchmark::kMillisecond);

constexpr TMXStructural_MaterialType kPlateTypes[] = {mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticMK};

std::vector<QvxPtr<TQvxMaterialX>> MakePlates(TQvxObjectManager& AManager, std::int64_t ACount) {
  std::vector<QvxPtr<TQvxMaterialX>> plates;
  plates.reserve(static_cast<std::size_t>(ACount));
  for (std::int64_t i = 0; i < ACount; ++i) {
    const TMXStructural_MaterialType type = kPlateTypes[static_cast<std::size_t>(i) % std::size(kPlateTypes)];
    QvxPtr<TQvxMaterialX> plate =
        test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), type, {}, &AManager);
    TMaterialXTools::SetUserPropertyValueFrom(plate.get(), "EA1", 1000.0 + static_cast<double>(i));
    TMaterialXTools::SetUserPropertyValueFrom(plate.get(), "w", 5.0);
    if (type != mxsmtElastoplasticMK) TMaterialXTools::SetUserPropertyValueFrom(plate.get(), "EI", 10.0);
    TMaterialXTools::SetUserPropertyValueFrom(plate.get(), "Identification", TValue::FromString("Plate"));
    plates.push_back(std::move(plate));
  }
  return plates;
}

// Goal of BM_CreatePlateMaterialsX: 10^3 plates of three material types made and configured, under 0.3 s.
void BM_CreatePlateMaterialsX(benchmark::State& state) {
  EnsureFrameworkUnits();
  // 2D: the M-kappa plate exists.
  test::ScopedMaterialXRegistration registration(mxcgt2D);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  MakePlates(manager, 3).clear();
  for (auto _ : state) {
    std::vector<QvxPtr<TQvxMaterialX>> plates = MakePlates(manager, state.range(0));
    if (TMaterialXTools::GetUserPropertyValueFrom(plates.front().get(), "EA1") != 1000.0)
      state.SkipWithError("a typed value was lost");
    benchmark::DoNotOptimize(plates.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreatePlateMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

}  // namespace plate_startup_bench
}  // namespace qvx
