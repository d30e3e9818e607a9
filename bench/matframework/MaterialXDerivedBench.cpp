// The parameters constructors and the common derived parameters: filling the
// declaration lists of many constructors, and reading the damping parameters
// of test materials (each derived read looks up other parameters by name).
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace materialx_derived_bench {

using namespace test::mxcons;

constexpr int kDeclarations = 50;

// 50 stored doubles with unit D0 ... D49.
std::unique_ptr<TScriptedConstructor> StoredGroup() {
  return std::make_unique<TScriptedConstructor>("TBenchStored", nullptr, [](TScriptedConstructor& c) {
    for (int i = 0; i < kDeclarations; ++i)
      H::AddDoubleWithUnit(c.GetDeclarations(), "D" + std::to_string(i), {}, 0.0, 1e6, qtPressure, "D");
  });
}

// Goal of BM_DeclareParameters: the declaration lists of 10^3 test constructors of 50 declarations, built once,
//   under 0.05 s.
void BM_DeclareParameters(benchmark::State& state) {
  std::unique_ptr<TScriptedConstructor> stored = StoredGroup();
  stored->EnsureDeclarations();
  std::int64_t declared = 0;
  for (auto _ : state) {
    // Each a derived group mirroring every stored parameter of the group.
    std::vector<std::unique_ptr<TScriptedConstructor>> constructors;
    constructors.reserve(static_cast<std::size_t>(state.range(0)));
    for (std::int64_t n = 0; n < state.range(0); ++n)
      constructors.push_back(
          std::make_unique<TScriptedConstructor>("TBenchDerived", stored.get(), [](TScriptedConstructor& c) {
            for (int i = 0; i < kDeclarations; ++i) c.AddInterfaceTo("D" + std::to_string(i), {}, {});
          }));
    for (const auto& constructor : constructors) {
      constructor->EnsureDeclarations();
      declared += constructor->GetDeclarations()->Count();
    }
    benchmark::DoNotOptimize(constructors.data());
  }
  if (declared != state.iterations() * state.range(0) * kDeclarations) state.SkipWithError("declarations missing");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeclareParameters)->Arg(bench::SmokeOr<std::int64_t>(20, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_CommonDerivedGetters: 10^5 reads of "RayleighAlpha" and "TargetDamping1" on test materials with the
//   property cache on, under 0.1 s.
void BM_CommonDerivedGetters(benchmark::State& state) {
  ConstructedMaterialFixture fixture;
  std::unique_ptr<TScriptedConstructor> persistent = DampingPersistentConstructor();
  std::unique_ptr<TScriptedConstructor> derived = DampingDerivedConstructor(persistent.get());
  std::vector<QvxPtr<TConsMX_Material>> materials;
  for (int m = 0; m < 10; ++m)
    materials.push_back(fixture.NewMaterial({persistent.get()}, {derived.get()}, [m](TConsMX_Material* x) {
      TMaterialXTools::SetInternalEnumValueFrom(x, "RayleighDampingInputMethod", mxcrdimSDOFEquivalent);
      TMaterialXTools::SetInternalPropertyValueFrom(x, "TargetDamping1Direct", 2.0 + m);
      TMaterialXTools::SetInternalPropertyValueFrom(x, "TargetDamping2Direct", 5.0);
      TMaterialXTools::SetInternalPropertyValueFrom(x, "TargetFrequency1", 1.0);
      TMaterialXTools::SetInternalPropertyValueFrom(x, "TargetFrequency2", 5.0);
    }));
  TMaterialXIPCacheScope cache;
  double sum = 0.0;
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) {
      TQvxMaterialX* material = materials[static_cast<std::size_t>(n / 2 % 10)].get();
      sum += TMaterialXTools::GetUserPropertyValueFrom(material, n % 2 ? "TargetDamping1" : "RayleighAlpha");
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!(sum > 0.0)) state.SkipWithError("no damping read");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommonDerivedGetters)->Arg(bench::SmokeOr<std::int64_t>(1000, 100000))->Unit(benchmark::kMillisecond);

}  // namespace materialx_derived_bench
}  // namespace qvx
