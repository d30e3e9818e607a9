// Every bound slot of soils of every model evaluated through their
// collections, and the start's registration of every data provider and
// collection: smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "runtime/Enum.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soil_data_providers_bench {

void InitializeOnce() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_EvaluateSoilProviders/1000: every bound slot of 10^3 soils over
// the 16 models and "none" under 0.3 s, one thread.
void BM_EvaluateSoilProviders(benchmark::State& AState) {
  InitializeOnce();
  test::ScopedSoilMaterialsX soils;
  test::mxbind::ScopedMaterialXBindings bindings;
  RegisterDataProviderCollections();
  RegisterDataProvidersInternalData();
  // One example soil of each model (and one without), repeated to the size asked.
  std::vector<QvxPtr<TQvxMaterialX>> examples;
  examples.push_back(test::MakeSoilMaterialX(mxsmmNone));
  examples.push_back(test::MakeSoilMaterialX(mxsmmLinearElastic));
  examples.push_back(test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(30.0)}}));
  examples.push_back(test::HardeningSoilX());
  examples.push_back(test::HardeningSoilX(nullptr, mxsmmHardeningSoilSmall));
  for (TMXSoil_MaterialModel model : {mxsmmSoftSoil, mxsmmSoftSoilCreep, mxsmmSOInviscid, mxsmmSOViscid})
    examples.push_back(test::SoftSoilX(model));
  examples.push_back(test::JointedRockX());
  examples.push_back(test::CamClayX());
  examples.push_back(test::NGIADPClayX());
  examples.push_back(test::NGIADPClayX(nullptr, mxsmmUDCAMSimplified));
  examples.push_back(test::HoekBrownRockX());
  examples.push_back(test::ConcreteX());
  examples.push_back(test::UBC3DSandX());
  examples.push_back(test::MakeSoilMaterialX(mxsmmUserDefined));
  // Each soil's bound slots, found once.
  struct TSlots {
    TQvxMaterialX* Material;
    std::vector<TMXDataValueFunction> Functions;
  };
  std::vector<TSlots> slots;
  for (const auto& material : examples) {
    TSlots entry{material.get(), {}};
    const TMaterialXDataProviderCollection* collection =
        TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(material.get());
    for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
      for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
        TMXDataValueFunction function;
        if (collection->TryGetFunctionForIndex(static_cast<TMX_DataProviderDataType>(type),
                                               static_cast<TMX_DataProviderIndex>(index), function))
          entry.Functions.push_back(std::move(function));
      }
    slots.push_back(std::move(entry));
  }
  std::int64_t evaluated = 0;
  TMaterialXIPCache::EnableCaching();
  for (auto _ : AState) {
    for (std::int64_t n = 0; n < AState.range(0); ++n) {
      const TSlots& entry = slots[static_cast<std::size_t>(n) % slots.size()];
      for (const TMXDataValueFunction& function : entry.Functions) {
        benchmark::DoNotOptimize(function(entry.Material));
        ++evaluated;
      }
    }
  }
  TMaterialXIPCache::DisableCaching();
  if (evaluated == 0) AState.SkipWithError("no slot evaluated");
  AState.SetItemsProcessed(evaluated);
}
BENCHMARK(BM_EvaluateSoilProviders)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_RegisterDataProviders: the 35 soil and structural collections
// and the 46 providers' functions registered under 0.02 s.
void BM_RegisterDataProviders(benchmark::State& AState) {
  InitializeOnce();
  test::mxbind::ScopedMaterialXBindings bindings;
  for (auto _ : AState) {
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
    AState.PauseTiming();
    test::mxbind::ScopedMaterialXBindings::Clear();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_RegisterDataProviders)->Unit(benchmark::kMillisecond);

}  // namespace soil_data_providers_bench
}  // namespace qvx
