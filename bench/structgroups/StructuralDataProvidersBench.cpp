// Every bound slot of the structural materials evaluated
// through their collections: smoke size by default, the goal's size with
// QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"
#include "runtime/Enum.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace structural_data_providers_bench {

// Goal of BM_EvaluateStructuralProviders/1000: every bound slot of 10^3
// anchor, beam, cable and discontinuity materials under 0.2 s, one thread.
void BM_EvaluateStructuralProviders(benchmark::State& AState) {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
  test::ScopedStructuralMaterialsX structures;
  test::mxbind::ScopedMaterialXBindings bindings;
  RegisterDataProviderCollectionStructural();
  RegisterDataProvidersStructural();
  // Eight example materials, one of each collection, repeated to the size asked.
  std::vector<QvxPtr<TQvxMaterialX>> examples;
  examples.push_back(test::MakeAnchorX(mxsmtElastic));
  examples.push_back(test::MakeAnchorX(mxsmtElastoplastic));
  examples.push_back(test::MakeAnchorX(mxsmtElastoplasticWithResidualStrength));
  examples.push_back(test::MakeRectangularBeamX(mxsmtElastic));
  examples.push_back(test::MakeRectangularBeamX(mxsmtElastoplastic));
  examples.push_back(test::MakeCableX(mxsmtElastic, test::TCableBondX::Uniform));
  examples.push_back(test::MakeCableX(mxsmtElastoplastic, test::TCableBondX::MultiLinear));
  examples.push_back(test::MakeDiscontinuityX(mxsmtMohrCoulomb));
  // Each material's bound slots, found once.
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
BENCHMARK(BM_EvaluateStructuralProviders)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_EvaluatePlateGeogridEmbeddedProviders/1000: every bound slot of
// 10^3 embedded beam, geogrid and plate materials of every type, in 2D and in
// 3D, under 0.2 s, one thread. Slots that raise for their example (an M-kappa
// pile's 3D material type) are left out.
void BM_EvaluatePlateGeogridEmbeddedProviders(benchmark::State& AState) {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
  test::ScopedStructuralMaterialsX structures;
  test::mxbind::ScopedMaterialXBindings bindings;
  RegisterDataProviderCollectionStructural();
  RegisterDataProvidersStructural();
  std::vector<QvxPtr<TQvxMaterialX>> examples;
  for (TMXStructural_MaterialType type : {mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticMK})
    examples.push_back(test::MakeCirclePileX(type));
  for (TMXStructural_MaterialType type : {mxsmtElastic, mxsmtElastoplastic, mxsmtViscoelastic})
    examples.push_back(test::MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), type));
  examples.push_back(test::MakeNEpsGeogridX());
  // M-kappa plates exist in 2D models only, which this (3D) registration is not.
  for (TMXStructural_MaterialType type : {mxsmtElastic, mxsmtElastoplastic})
    examples.push_back(test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), type));
  struct TSlots {
    TQvxMaterialX* Material;
    std::vector<TMXDataValueFunction> Functions;
  };
  std::vector<TSlots> slots;
  for (VersionCompatibility::TProductType product : {pt3D, pt2DX}) {
    test::ScopedExecutableProductType edition(product);
    for (const auto& material : examples) {
      TSlots entry{material.get(), {}};
      const TMaterialXDataProviderCollection* collection =
          TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(material.get());
      for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
        for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
          TMXDataValueFunction function;
          if (!collection->TryGetFunctionForIndex(static_cast<TMX_DataProviderDataType>(type),
                                                  static_cast<TMX_DataProviderIndex>(index), function))
            continue;
          try {
            function(material.get());
          } catch (const Exception&) {
            continue;
          }
          entry.Functions.push_back(std::move(function));
        }
      slots.push_back(std::move(entry));
    }
  }
  // The first half of the slots is 3D's, the second 2D's.
  const std::size_t perEdition = slots.size() / 2;
  std::int64_t evaluated = 0;
  TMaterialXIPCache::EnableCaching();
  for (auto _ : AState) {
    for (std::size_t half = 0; half < 2; ++half) {
      test::ScopedExecutableProductType edition(half == 0 ? pt3D : pt2DX);
      for (std::int64_t n = 0; n < AState.range(0); ++n) {
        const TSlots& entry = slots[half * perEdition + static_cast<std::size_t>(n) % perEdition];
        for (const TMXDataValueFunction& function : entry.Functions) {
          benchmark::DoNotOptimize(function(entry.Material));
          ++evaluated;
        }
      }
    }
  }
  TMaterialXIPCache::DisableCaching();
  if (evaluated == 0) AState.SkipWithError("no slot evaluated");
  AState.SetItemsProcessed(evaluated);
}
BENCHMARK(BM_EvaluatePlateGeogridEmbeddedProviders)
    ->Arg(bench::SmokeOr<std::int64_t>(50, 1000))
    ->Unit(benchmark::kMillisecond);

}  // namespace structural_data_providers_bench
}  // namespace qvx
