// The dependency order and the values converter over the program's own
// parameter groups: every soil model and every structural class and type
// (where a root group binds it), instead of the test family of
// bench/matframework. Sizes: the smoke size by default, the goal's with QVX_BENCH_FULL=1.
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
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace values_converter_real_models_bench {

using E = TMaterialXIPDependencyEvaluator;

void EnsureFramework() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

constexpr TMXSoil_MaterialModel kModels[] = {
    mxsmmLinearElastic, mxsmmMohrCoulomb,   mxsmmHardeningSoil,   mxsmmHardeningSoilSmall,
    mxsmmSoftSoil,      mxsmmSoftSoilCreep, mxsmmJointedRock,     mxsmmModifiedCamClay,
    mxsmmNGIADP,        mxsmmHoekBrown,     mxsmmSOInviscid,      mxsmmSOViscid,
    mxsmmConcrete,      mxsmmUBC3DQLM,      mxsmmUDCAMSimplified, mxsmmUserDefined};

// The (class, type) pairs a root group binds.
std::vector<std::pair<const TQvxMaterialXClass*, TMXStructural_MaterialType>> StructuralKinds() {
  const TQvxMaterialXClass* classes[] = {
      &TQvxPlateMaterialX::StaticClassType(),        &TQvxGeogridMaterialX::StaticClassType(),
      &TQvxBeamMaterialX::StaticClassType(),         &TQvxEmbeddedBeamMaterialX::StaticClassType(),
      &TQvxCableMaterialX::StaticClassType(),        &TQvxAnchorMaterialX::StaticClassType(),
      &TQvxDiscontinuityMaterialX::StaticClassType()};
  std::vector<std::pair<const TQvxMaterialXClass*, TMXStructural_MaterialType>> kinds;
  for (const TQvxMaterialXClass* materialClass : classes)
    for (std::size_t t = 1; t < EnumCount<TMXStructural_MaterialType>(); ++t) {
      const auto type = static_cast<TMXStructural_MaterialType>(t);
      try {
        (void)test::StructuralRootX(*materialClass, type);
        kinds.emplace_back(materialClass, type);
      } catch (const EMaterialXRegistries&) {}
    }
  return kinds;
}

// One default material of every soil model and structural kind; the i-th named "Material i".
std::vector<QvxPtr<TQvxMaterialX>> EveryKind(std::int64_t ACount) {
  const auto kinds = StructuralKinds();
  const std::int64_t all = static_cast<std::int64_t>(std::size(kModels) + kinds.size());
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  for (std::int64_t n = 0; n < ACount; ++n) {
    const std::int64_t k = n % all;
    const std::string name = "Material " + std::to_string(n);
    if (k < static_cast<std::int64_t>(std::size(kModels)))
      materials.push_back(test::MakeSoilMaterialX(kModels[k], {}, nullptr, name));
    else {
      const auto& [materialClass, type] = kinds[static_cast<std::size_t>(k) - std::size(kModels)];
      materials.push_back(test::MakeStructuralMaterialX(*materialClass, type, {}, nullptr, name));
    }
    materials.back()->SetPropertyQueryFunc(test::ProjectQuery(n + 1));
  }
  return materials;
}

std::size_t OrderLength(TQvxMaterialX* AMaterial) {
  std::size_t count = 0;
  E::EnumerateDependencyOrderedMaterialProperties(AMaterial, [&](const std::string&) {
    ++count;
    return true;
  });
  return count;
}

// Goal of BM_DependencyOrderCold: the first order of every registered root's default material (every soil model and
//   structural type) under 0.2 s.
void BM_DependencyOrderCold(benchmark::State& state) {
  EnsureFramework();
  test::ScopedStructuralMaterialsX structures;
  const std::vector<QvxPtr<TQvxMaterialX>> materials =
      EveryKind(static_cast<std::int64_t>(std::size(kModels) + StructuralKinds().size()));
  for (auto _ : state) {
    state.PauseTiming();
    E::ClearCaches();
    state.ResumeTiming();
    std::size_t names = 0;
    for (const auto& material : materials) names += OrderLength(material.get());
    if (names == 0) state.SkipWithError("no order");
  }
  E::ClearCaches();
  state.counters["roots"] = static_cast<double>(materials.size());
}
BENCHMARK(BM_DependencyOrderCold)->Unit(benchmark::kMillisecond);

// Goal of BM_DependencyOrderAfterChange: 10^3 soils, each switched to another model (not measured) and then asked
//   its order (measured), under 0.1 s.
void BM_DependencyOrderAfterChange(benchmark::State& state) {
  EnsureFramework();
  test::ScopedStructuralMaterialsX structures;
  E::ClearCaches();
  const auto* soilClass = &TQvxSoilMaterialX::StaticClassType();
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  for (std::int64_t n = 0; n < state.range(0); ++n)
    soils.push_back(test::MakeSoilMaterialX(kModels[static_cast<std::size_t>(n) % std::size(kModels)], {}, nullptr,
                                            "Soil " + std::to_string(n)));
  std::size_t shift = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < soils.size(); ++i) {
      const TMXSoil_MaterialModel model = kModels[(i + shift) % std::size(kModels)];
      TMaterialXFactory::ApplyRootAPGTo(
          soils[i].get(),
          TMaterialXRegistries::GetRootAPGFor(soilClass, TValue::FromInteger(static_cast<std::int64_t>(model))));
    }
    ++shift;
    state.ResumeTiming();
    std::size_t names = 0;
    for (const auto& soil : soils) names += OrderLength(soil.get());
    if (names == 0) state.SkipWithError("no order");
  }
  E::ClearCaches();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Five orders a run: each comes after an untimed switch of every soil (many times the order's time at full
// size), so runs fitted to half a second of orders spent most of theirs switching.
BENCHMARK(BM_DependencyOrderAfterChange)
    ->Arg(bench::SmokeOr<std::int64_t>(5, 1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Goal of BM_ConvertMaterialX/1000: ConvertMaterial of 10^3 materials over every soil model and structural type
//   under 1.0 s.
void BM_ConvertMaterialX(benchmark::State& state) {
  EnsureFramework();
  test::ScopedStructuralMaterialsX structures;
  TSystemOfUnits units;
  TSystemOfUnitsQueryFunctionRegistration registration([&units](TObject*) { return &units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest);
  E::ClearCaches();
  std::vector<QvxPtr<TQvxMaterialX>> materials = EveryKind(state.range(0));
  for (auto _ : state) {
    std::size_t pairs = 0;
    for (const auto& material : materials)
      pairs += static_cast<std::size_t>(
          TMaterialXValuesConverter::ConvertMaterial(material.get())->ParameterValuePairList().Count());
    if (pairs == 0) state.SkipWithError("nothing converted");
  }
  materials.clear();
  E::ClearCaches();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertMaterialX)->Arg(bench::SmokeOr<std::int64_t>(8, 1000))->Unit(benchmark::kMillisecond);

}  // namespace values_converter_real_models_bench
}  // namespace qvx
