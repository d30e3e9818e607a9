// The dependency order of a material's derived parameters: the first order of
// each root's default material (the graph built and sorted), and the order of
// materials that were just switched to another root (the cache key built, the
// cached order walked); and the conversion of materials into the snapshots of
// their non-default values, which walks that order.
//
// The family: the test family of the factory tests (soil roots None, Linear
// Elastic and Mohr-Coulomb, beam roots None, Elastic and Elastoplastic) with
// get, set and configuration relations among its parameters and an alias.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace dependency_evaluator_bench {

using namespace test::mxbuild;
using E = TMaterialXIPDependencyEvaluator;
using R = TMaterialXRegistries;

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

void RegisterRelations() {
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "G", {"E", "nu"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Stiffness>(), "E", {"Curve"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "phi", {"c"});
  R::RegisterAPGParameterConfigRelation(APGClass<TBuildMX_APG_General>(), "DrainageType", {"gammaUnsat"});
  R::RegisterAlias("E", "psi");
}

std::size_t OrderLength(TQvxMaterialX* AMaterial) {
  std::size_t count = 0;
  E::EnumerateDependencyOrderedMaterialProperties(AMaterial, [&](const std::string&) {
    ++count;
    return true;
  });
  return count;
}

// Goal of BM_DependencyOrderCold: the first order of every registered root's default material (here the six roots
//   of the test family) under 0.2 s.
void BM_DependencyOrderCold(benchmark::State& state) {
  EnsureUnits();
  BuildFamilyFixture family;
  RegisterRelations();
  family.Manager.LockRevert();
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  for (int model : {0, 1, 2}) materials.push_back(family.Soil(model));
  for (int type : {0, 1, 2}) materials.push_back(family.Beam(type));
  for (auto _ : state) {
    state.PauseTiming();
    E::ClearCaches();
    state.ResumeTiming();
    std::size_t names = 0;
    for (auto& material : materials) names += OrderLength(material.get());
    if (names == 0) state.SkipWithError("no order");
  }
  materials.clear();
  E::ClearCaches();
  family.Manager.UnlockRevert();
}
BENCHMARK(BM_DependencyOrderCold)->Unit(benchmark::kMillisecond);

// Goal of BM_DependencyOrderAfterChange: 10^3 soils, each switched to another model (not measured) and then asked
//   its order (measured), under 0.1 s.
void BM_DependencyOrderAfterChange(benchmark::State& state) {
  EnsureUnits();
  BuildFamilyFixture family;
  RegisterRelations();
  family.Manager.LockRevert();
  E::ClearCaches();
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  for (std::int64_t n = 0; n < state.range(0); ++n) soils.push_back(family.Soil(1, "Soil " + std::to_string(n)));
  bool toB = true;
  for (auto _ : state) {
    state.PauseTiming();
    const TMXAssociatedParameterGroupClass* root =
        toB ? APGClass<TBuildMX_SoilRoot_B>() : APGClass<TBuildMX_SoilRoot_A>();
    for (auto& soil : soils) TMaterialXFactory::ApplyRootAPGTo(soil.get(), root);
    toB = !toB;
    state.ResumeTiming();
    std::size_t names = 0;
    for (auto& soil : soils) names += OrderLength(soil.get());
    if (names == 0) state.SkipWithError("no order");
  }
  soils.clear();
  E::ClearCaches();
  family.Manager.UnlockRevert();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Five orders a run: each comes after an untimed switch of every soil (about 25 times the order's time at full
// size), so runs fitted to half a second of orders spent a minute switching.
BENCHMARK(BM_DependencyOrderAfterChange)
    ->Arg(bench::SmokeOr<std::int64_t>(30, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Goal of BM_ConvertMaterialX: ConvertMaterial of 10^3 materials over every model and type (here the six roots of
//   the test family, each with two changed values) under 1.0 s.
void BM_ConvertMaterialX(benchmark::State& state) {
  EnsureUnits();
  BuildFamilyFixture family;
  RegisterRelations();
  TSystemOfUnits units;
  TSystemOfUnitsQueryFunctionRegistration registration([&units](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest);
  family.Manager.LockRevert();
  E::ClearCaches();
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    const int root = static_cast<int>(n % 6);
    const std::string name = "Material " + std::to_string(n);
    materials.push_back(root < 3 ? family.Soil(root, name) : family.Beam(root - 3, name));
    TQvxMaterialX* material = materials.back().get();
    if (TMaterialXTools::GetUserPropertyFrom(material, "E"))
      TMaterialXTools::SetUserPropertyValueFrom(material, "E", 2000.0 + static_cast<double>(n));
    if (TMaterialXTools::GetUserPropertyFrom(material, "Np"))
      TMaterialXTools::SetInternalPropertyValueFrom(material, "Np", 300.0 + static_cast<double>(n));
  }
  for (auto _ : state) {
    std::size_t pairs = 0;
    for (auto& material : materials)
      pairs += static_cast<std::size_t>(
          TMaterialXValuesConverter::ConvertMaterial(material.get())->ParameterValuePairList().Count());
    if (pairs == 0) state.SkipWithError("nothing converted");
  }
  materials.clear();
  E::ClearCaches();
  family.Manager.UnlockRevert();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertMaterialX)->Arg(bench::SmokeOr<std::int64_t>(3, 1000))->Unit(benchmark::kMillisecond);

}  // namespace dependency_evaluator_bench
}  // namespace qvx
