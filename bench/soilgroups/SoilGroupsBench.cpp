// The soil parameter groups: the group lists of the 17 soil models (the
// breadth-first closure of each root, as every build and configuration of a
// material walks it), soil materials of the 17 models built in bulk, linear
// elastic and Mohr-Coulomb soils made and configured with their values, and
// writes of Young's modulus with the reconfiguration that follows each.
//
// Counter bytes_per_element: the heap kept per material built.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxIPEnumerations.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace soil_groups_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

// Goal of BM_SoilGroupLists: the group lists of the 17 soil models, 10^3 rounds, under 0.05 s.
void BM_SoilGroupLists(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  for (auto _ : state) {
    std::size_t groups = 0;
    for (std::int64_t round = 0; round < state.range(0); ++round)
      for (const auto& [model, root] : SoilRootGroupBindings())
        TMaterialXRegistries::EnumerateAPGDependencies(
            root, true, [&groups](const TMXAssociatedParameterGroupClass*) { ++groups; });
    // 15 to 31 groups a model.
    if (groups < static_cast<std::size_t>(state.range(0)) * 17 * 15) state.SkipWithError("group lists too short");
    benchmark::DoNotOptimize(groups);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 17);
}
BENCHMARK(BM_SoilGroupLists)->Arg(bench::SmokeOr<std::int64_t>(10, 1000))->Unit(benchmark::kMillisecond);

std::vector<QvxPtr<TQvxMaterialX>> MakeSoils(TQvxObjectManager& AManager, std::int64_t ACount) {
  const auto& bindings = SoilRootGroupBindings();
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  soils.reserve(static_cast<std::size_t>(ACount));
  // Built under the model's root at once, as a project's materials are loaded
  // (with undo locked a change of model would rebuild nothing).
  for (std::int64_t n = 0; n < ACount; ++n) {
    const auto& [model, root] = bindings[static_cast<std::size_t>(n) % bindings.size()];
    soils.push_back(TMaterialXFactory::CreateMaterialXOfClass(&AManager, "Soil " + std::to_string(n),
                                                              &TQvxSoilMaterialX::StaticClassType(), root, nullptr));
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(soils.back().get(), "SoilModel", model);
  }
  return soils;
}

// Goal of BM_CreateSoilMaterialsX: 10^3 soil materials spread over the 17 models, built, given their model and
//   configured, under 0.4 s, at most 131072 bytes_per_element.
void BM_CreateSoilMaterialsX(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  // The memory of one set, measured once per size in a program run (not again in every run of the benchmark).
  static std::map<std::int64_t, double> measuredBytes;
  if (measuredBytes.count(state.range(0)) == 0) {
    MakeSoils(manager, 17).clear();
    test::counting_allocator::StartCounting();
    std::vector<QvxPtr<TQvxMaterialX>> measured = MakeSoils(manager, state.range(0));
    test::counting_allocator::StopCounting();
    measuredBytes[state.range(0)] = static_cast<double>(test::counting_allocator::RetainedBytes());
  }
  const double bytes = measuredBytes[state.range(0)];
  for (auto _ : state) {
    std::vector<QvxPtr<TQvxMaterialX>> materials = MakeSoils(manager, state.range(0));
    if (!TMaterialXTools::GetUserPropertyFrom(materials.back().get(), "DrainageType") ||
        materials[1]->RootAPGClass() != SoilRootGroupBindings()[1].second)
      state.SkipWithError("material not built");
    state.PauseTiming();
    materials.clear();
    state.ResumeTiming();
  }
  manager.UnlockRevert();
  state.counters["bytes_per_element"] = bytes / static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateSoilMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(34, 1000))->Unit(benchmark::kMillisecond);

// Linear elastic and Mohr-Coulomb soils built under their model's root, as a
// project's materials are loaded, then stiffness, strength and unit weights
// typed, each write followed by the material's reconfiguration. Callers open
// one undo snapshot around the work (as a command does), so each material is
// backed up once, not once a write; with undo locked nothing is reconfigured.
std::vector<QvxPtr<TQvxMaterialX>> MakeElasticSoils(TQvxObjectManager& AManager, std::int64_t ACount) {
  std::vector<QvxPtr<TQvxMaterialX>> soils;
  soils.reserve(static_cast<std::size_t>(ACount));
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  for (std::int64_t n = 0; n < ACount; ++n) {
    const TMXSoil_MaterialModel model = n % 2 == 1 ? mxsmmMohrCoulomb : mxsmmLinearElastic;
    QvxPtr<TQvxMaterialX> material = TMaterialXFactory::CreateMaterialXOfClass(
        &AManager, "Soil " + std::to_string(n), soil,
        TMaterialXRegistries::GetRootAPGFor(soil, TValue::FromInteger(static_cast<std::int64_t>(model))), nullptr);
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(material.get(), "SoilModel", model);
    TMaterialXTools::SetUserPropertyValueFrom(material.get(), "ElasticNu", 0.3);
    TMaterialXTools::SetUserPropertyValueFrom(material.get(), "ERef", 26000.0 + static_cast<double>(n));
    TMaterialXTools::SetUserPropertyValueFrom(material.get(), "gammaUnsat", 17000.0);
    TMaterialXTools::SetUserPropertyValueFrom(material.get(), "gammaSat", 20000.0);
    if (model == mxsmmMohrCoulomb)
      TMaterialXTools::SetUserPropertyValueFrom(material.get(), "PhiDrainedUndrainedA", 30.0);
    soils.push_back(std::move(material));
  }
  return soils;
}

// Goal of BM_CreateElasticSoilsX: 10^3 linear elastic and Mohr-Coulomb soils with every group built so far, made
//   and configured, under 0.4 s, at most 131072 bytes_per_element.
void BM_CreateElasticSoilsX(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.UndoBeginSnapshot("Soils");
  // The memory of one set, measured once per size in a program run (not again in every run of the benchmark).
  static std::map<std::int64_t, double> measuredBytes;
  if (measuredBytes.count(state.range(0)) == 0) {
    MakeElasticSoils(manager, 2).clear();
    test::counting_allocator::StartCounting();
    std::vector<QvxPtr<TQvxMaterialX>> measured = MakeElasticSoils(manager, state.range(0));
    test::counting_allocator::StopCounting();
    measuredBytes[state.range(0)] = static_cast<double>(test::counting_allocator::RetainedBytes());
  }
  const double bytes = measuredBytes[state.range(0)];
  for (auto _ : state) {
    std::vector<QvxPtr<TQvxMaterialX>> materials = MakeElasticSoils(manager, state.range(0));
    if (std::abs(TMaterialXTools::GetUserPropertyValueFrom(materials.back().get(), "ERef") - 26000.0 -
                 static_cast<double>(state.range(0) - 1)) > 1e-6)
      state.SkipWithError("stiffness not kept");
    state.PauseTiming();
    materials.clear();
    state.ResumeTiming();
  }
  manager.UndoEndSnapshot();
  state.counters["bytes_per_element"] = bytes / static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateElasticSoilsX)->Arg(bench::SmokeOr<std::int64_t>(20, 1000))->Unit(benchmark::kMillisecond);

// Goal of BM_SetSoilStiffness: 10^4 writes of ERef with their reconfiguration, under 0.5 s.
void BM_SetSoilStiffness(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.UndoBeginSnapshot("Stiffness");
  std::vector<QvxPtr<TQvxMaterialX>> made = MakeElasticSoils(manager, 2);
  TQvxMaterialX* sand = made.back().get();
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n)
      TMaterialXTools::SetUserPropertyValueFrom(sand, "ERef", 20000.0 + static_cast<double>(n % 1000));
    if (std::abs(TMaterialXTools::GetInternalPropertyValueFrom(sand, "GRef") -
                 (20000.0 + static_cast<double>((state.range(0) - 1) % 1000)) / 2.6) > 1e-6)
      state.SkipWithError("shear modulus not written");
  }
  made.clear();
  manager.UndoEndSnapshot();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSoilStiffness)->Arg(bench::SmokeOr<std::int64_t>(100, 10000))->Unit(benchmark::kMillisecond);

// Goal of BM_SwitchDrainageType: 10^4 drainage-type switches of Mohr-Coulomb soils (drained, undrained A, B, C,
//   non-porous) with their reconfiguration, under 0.5 s.
void BM_SwitchDrainageType(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.UndoBeginSnapshot("Drainage");
  std::vector<QvxPtr<TQvxMaterialX>> made = MakeElasticSoils(manager, 2);
  TQvxMaterialX* sand = made.back().get();
  auto* drainage = dynamic_cast<TIPEnumeration*>(TMaterialXTools::GetUserPropertyFrom(sand, "DrainageType"));
  constexpr TMXSoil_DrainageType kCycle[] = {mxsdtUndrainedA, mxsdtUndrainedB, mxsdtUndrainedC, mxsdtNonPorous,
                                             mxsdtDrained};
  for (auto _ : state) {
    for (std::int64_t n = 0; n < state.range(0); ++n) drainage->SetIntValue(static_cast<std::int32_t>(kCycle[n % 5]));
    // Undrained C shows the undrained view of Young's modulus only.
    drainage->SetIntValue(static_cast<std::int32_t>(mxsdtUndrainedC));
    if (TMaterialXTools::GetUserPropertyFrom(sand, "ERef")->IsPublished() ||
        !TMaterialXTools::GetUserPropertyFrom(sand, "ERefUndrainedC")->IsPublished())
      state.SkipWithError("views not reconfigured");
  }
  made.clear();
  manager.UndoEndSnapshot();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchDrainageType)->Arg(bench::SmokeOr<std::int64_t>(100, 10000))->Unit(benchmark::kMillisecond);

// The derived groundwater parameters every soil holds.
constexpr const char* kGroundwaterDerived[] = {"SaturationResidual",
                                               "SaturationSaturated",
                                               "GenuchtenGn",
                                               "GenuchtenGl",
                                               "GenuchtenGa",
                                               "GroundwaterPsiK",
                                               "GroundwaterPsiS",
                                               "ClayFraction",
                                               "SiltFraction",
                                               "SandFraction",
                                               "NInitGroundwater",
                                               "PermHorizontalPrimary",
                                               "PermVertical",
                                               "PermVertical3D",
                                               "PermHorizontalSecondary",
                                               "cK",
                                               "GwPsiUnsat"};

// Goal of BM_GroundwaterDerived: every derived groundwater parameter read on 10^3 soils spread over the
//   classifications, 10^2 rounds, with the property cache on, under 0.3 s.
void BM_GroundwaterDerived(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  const std::vector<test::TGroundwaterSoilX>& kinds = test::GroundwaterSoilsX();
  std::vector<QvxPtr<TQvxMaterialX>> made;
  for (std::int64_t n = 0; n < state.range(0); ++n) {
    made.push_back(test::MakeGroundwaterSoilX(kinds[static_cast<std::size_t>(n) % kinds.size()]));
    // Every other soil takes its permeabilities from its data set or grain sizes.
    if (n % 2 == 0) {
      TMaterialXTools::SetInternalBooleanValueFrom(made.back().get(), "GwUseDefaultsDirect", true);
      TMaterialXTools::SetInternalEnumValueFrom(made.back().get(), "GwDefaultsMethod",
                                                n % 4 == 0 ? mxsgudFromDataSet : mxsgudFromGrainSizeDistribution);
    }
  }
  TMaterialXIPCache::EnableCaching();
  for (auto _ : state) {
    double sum = 0.0;
    for (std::int64_t round = 0; round < 100; ++round)
      for (const QvxPtr<TQvxMaterialX>& soil : made)
        for (const char* name : kGroundwaterDerived) sum += TMaterialXTools::GetUserPropertyValueFrom(soil.get(), name);
    if (!std::isfinite(sum)) state.SkipWithError("a derived value is not finite");
    benchmark::DoNotOptimize(sum);
  }
  TMaterialXIPCache::DisableCaching();
  state.SetItemsProcessed(state.iterations() * state.range(0) * 100 *
                          static_cast<std::int64_t>(std::size(kGroundwaterDerived)));
}
BENCHMARK(BM_GroundwaterDerived)->Arg(bench::SmokeOr<std::int64_t>(50, 1000))->Unit(benchmark::kMillisecond);

}  // namespace soil_groups_bench
}  // namespace qvx
