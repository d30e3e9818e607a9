// The material bindings: evaluating data-provider entries for a material
// through a collection of providers, and converting classic binary states into
// persistent states through a collection of policy groups. Sizes: the smoke
// size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace material_bindings_bench {

using namespace test::mxbind;

// The units below the framework (the value getters of the property kinds among them), once.
void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_EvaluateDataProviders: 10^5 entry evaluations through a
// collection of five test providers under 0.05 s.
void BM_EvaluateDataProviders(benchmark::State& state) {
  EnsureUnits();
  ScopedMaterialXBindings bindings;
  test::mxbuild::BuildFamilyFixture family;
  RegisterTestProviders();
  QvxPtr<TQvxMaterialX> soil = family.Soil(2);
  const auto& collection = TTestProviderCollection_Five::StaticClassType();
  const TMX_DataProviderIndex indices[] = {mxdpIndex1, mxdpIndex2, mxdpIndex3, mxdpIndex4,
                                           mxdpIndex5, mxdpIndex6, mxdpIndex7, mxdpIndex8};
  double sum = 0;
  // As a reader of a material's blocks would: its properties looked up through the cache.
  TMaterialXIPCache::EnableCaching();
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n)
      sum += collection.EvaluateValueForMaterial(soil.get(), mxdpdtProlaysR, indices[n % 8]).AsDouble();
  }
  TMaterialXIPCache::DisableCaching();
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0)) state.SkipWithError("no value evaluated");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateDataProviders)->Arg(bench::SmokeOr<std::int64_t>(2000, 100000))->Unit(benchmark::kMillisecond);

// Five groups of forty rules: group G's rule i reads index 40 G + i of the
// real soil block and registers "p<G>_<i>".
template <int G>
class TBenchPolicy : public TMaterialXConverterPolicyGroup {
  QVX_MX_CONVERTER_POLICY_GROUP(TBenchPolicy, TMaterialXConverterPolicyGroup)

public:
  void RegisterConversionRules() const override {
    for (int i = 0; i < 40; ++i) {
      const auto index = static_cast<TMX_DataProviderIndex>(40 * G + i);
      const std::string name = "p" + std::to_string(G) + "_" + std::to_string(i);
      RegisterConversionRule([index, name](const TMaterialXConverterMaterialBinaryState& ABinary,
                                           TMaterialXConverterMaterialPersistentState& APersistent) {
        APersistent.RegisterPersistentState<double>(name, ABinary.GetBinaryBlockValue<double>(mxdpdtProlaysR, index));
      });
    }
  }
};

class TBenchPolicyCollection : public TMaterialXConverterPolicyGroupCollection {
  QVX_MX_CLASS(TBenchPolicyCollection, TMaterialXConverterPolicyGroupCollection)

public:
  void DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const override {
    AEnumProc(&TBenchPolicy<0>::StaticClassType());
    AEnumProc(&TBenchPolicy<1>::StaticClassType());
    AEnumProc(&TBenchPolicy<2>::StaticClassType());
    AEnumProc(&TBenchPolicy<3>::StaticClassType());
    AEnumProc(&TBenchPolicy<4>::StaticClassType());
  }
};

// Goal of BM_ConvertBinaryStates: 10^3 binary states converted through a
// collection of 5 groups of 40 rules into persistent states under 0.1 s.
void BM_ConvertBinaryStates(benchmark::State& state) {
  ScopedMaterialXBindings bindings;
  TBenchPolicy<0>::StaticClassType().RegisterInternalData();
  TBenchPolicy<1>::StaticClassType().RegisterInternalData();
  TBenchPolicy<2>::StaticClassType().RegisterInternalData();
  TBenchPolicy<3>::StaticClassType().RegisterInternalData();
  TBenchPolicy<4>::StaticClassType().RegisterInternalData();
  const auto& collection = TBenchPolicyCollection::StaticClassType();
  std::vector<std::unique_ptr<TMaterialXConverterMaterialBinaryState>> states;
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    auto binary = std::make_unique<TMaterialXConverterMaterialBinaryState>();
    binary->SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb));
    for (int i = 0; i < 200; ++i)
      binary->SetBinaryBlockValue(mxdpdtProlaysR, static_cast<TMX_DataProviderIndex>(i),
                                  TValue::FromDouble(static_cast<double>(n + i)));
    states.push_back(std::move(binary));
  }
  std::int64_t registered = 0;
  for (auto _ : state) {
    for (const auto& binary : states) {
      TMaterialXConverterMaterialPersistentState persistent;
      collection.EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*binary, persistent); });
      registered += persistent.Count();
    }
  }
  benchmark::DoNotOptimize(registered);
  if (registered != static_cast<std::int64_t>(state.iterations()) * state.range(0) * 200)
    state.SkipWithError("not every rule registered its value");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertBinaryStates)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

}  // namespace material_bindings_bench
}  // namespace qvx
