// The converter policy collections: registering every group's rules and every
// collection as the start does, and converting classic soil states of every
// model through the collection the registry finds for them. Sizes: the smoke
// size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace converter_collections_bench {

using namespace test::mxbind;

// Goal of BM_RegisterConverterCollections: the rules of the 42 policy groups
// and the 31 collections registered in under 0.005 s.
void BM_RegisterConverterCollections(benchmark::State& state) {
  ScopedMaterialXBindings bindings;
  for (auto _ : state) {
    ScopedMaterialXBindings::Clear();
    RegisterMXConverterPolicyGroupsInternalData();
    RegisterMXConverterPolicyGroupCollections();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterConverterCollections)->Unit(benchmark::kMillisecond);

// Goal of BM_ConvertSoilStates: 10^3 soil states, the 16 models in turn, each
// through the rules of its model's collection (found through the registry) in
// a plane model, under 0.1 s.
void BM_ConvertSoilStates(benchmark::State& state) {
  ScopedMaterialXBindings bindings;
  test::ScopedMaterialXClient client(mxcgt2D);
  RegisterMXConverterPolicyGroupsInternalData();
  RegisterMXConverterPolicyGroupCollections();
  std::vector<TMXSoil_MaterialModel> models;
  for (const TMXConverterPolicyCollectionBinding& binding : ConverterPolicyCollectionBindings())
    if (binding.SoilModel != mxsmmNone) models.push_back(binding.SoilModel);
  std::vector<std::unique_ptr<TMaterialXConverterMaterialBinaryState>> states;
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    states.push_back(test::MakeSoilModelState(models[static_cast<std::size_t>(n) % models.size()]));
    states.back()->SetBinaryBlockValue(mxdpdtProlaysR, test::BinaryIndex(9), TValue::FromDouble(17.0 + n / 1000.0));
  }
  std::int64_t registered = 0;
  for (auto _ : state) {
    for (const auto& binary : states) {
      const TMaterialXConverterPolicyGroupCollectionClass collection =
          TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(binary->MaterialClass(),
                                                                              binary->MaterialSubIdentifier());
      TMaterialXConverterMaterialPersistentState persistent;
      collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(*binary, persistent); });
      registered += persistent.Count();
    }
  }
  benchmark::DoNotOptimize(registered);
  state.counters["registered_per_state"] =
      static_cast<double>(registered) / static_cast<double>(state.iterations() * states.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(states.size()));
}
BENCHMARK(BM_ConvertSoilStates)->Arg(bench::SmokeOr<std::int64_t>(32, 1000))->Unit(benchmark::kMillisecond);

}  // namespace converter_collections_bench
}  // namespace qvx
