// Every bound slot of the structural materials evaluated
// through their collections: smoke size by default, the goal's size with
// QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/structgroups/BoundSlotsBench.h"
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

using namespace bound_slots_bench;

// Goal of BM_EvaluateStructuralProviders/1000: every bound slot of 10^3
// anchor, beam, cable and discontinuity materials under 0.2 s, one thread.
void BM_EvaluateStructuralProviders(benchmark::State& AState) {
  InitializeMaterialFrameworkOnce();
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
  RunBoundSlotsBenchmark(AState, examples);
}
BENCHMARK(BM_EvaluateStructuralProviders)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_EvaluatePlateGeogridEmbeddedProviders/1000: every bound slot of
// 10^3 embedded beam, geogrid and plate materials of every type, in 2D and in
// 3D, under 0.2 s, one thread. Slots that raise for their example (an M-kappa
// pile's 3D material type) are left out.
void BM_EvaluatePlateGeogridEmbeddedProviders(benchmark::State& AState) {
  InitializeMaterialFrameworkOnce();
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
  std::vector<TBoundSlots> slots;
  for (VersionCompatibility::TProductType product : {pt3D, pt2DX}) {
    test::ScopedExecutableProductType edition(product);
    for (const auto& material : examples) slots.push_back(BoundSlotsOf(material.get(), true));
  }
  // The first half of the slots is 3D's, the second 2D's.
  const std::size_t perEdition = slots.size() / 2;
  std::int64_t evaluated = 0;
  TMaterialXIPCache::EnableCaching();
  for (auto _ : AState) {
    for (std::size_t half = 0; half < 2; ++half) {
      test::ScopedExecutableProductType edition(half == 0 ? pt3D : pt2DX);
      evaluated += EvaluateBoundSlots(std::span(slots).subspan(half * perEdition, perEdition), AState.range(0));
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
