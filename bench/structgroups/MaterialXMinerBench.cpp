// The result side's reads of framework soils: the cached strength readers, the
// relative shear stress of stress records over a Mohr-Coulomb soil's block, and
// a project's material file read by the data loader's steps.
//
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/results/MaterialXMiner.h"
#include "model/Cylinder.h"
#include "model/datamodel/MaterialXValueCache.h"
#include "model/datamodel/Materials.h"
#include "objects/QvxObjectManager.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace materialx_miner_bench {

void EnsureFrameworkUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

QvxPtr<TQvxMaterialX> Sand() {
  return test::MakeSoilMaterialX(mxsmmMohrCoulomb, {{"phi", TValue::FromDouble(30.0)},
                                                    {"cRef", TValue::FromDouble(5.0)},
                                                    {"cInc", TValue::FromDouble(1.0)},
                                                    {"VerticalRef", TValue::FromDouble(2.0)}});
}

// Goal of BM_SoilMXAccessorsCached: 10^6 cached reads (sin φ, c, c_inc and y_ref in turn) under 0.05 s.
void BM_SoilMXAccessorsCached(benchmark::State& state) {
  EnsureFrameworkUnits();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = Sand();
  TMaterialXValueCache cache;
  const std::int64_t reads = state.range(0);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < reads; i += 4) {
      sum += GetSoilMXPropSinPhiWithCache(cache, sand.get(), nullptr);
      sum += GetSoilMXPropCRefWithCache(cache, sand.get(), nullptr);
      sum += GetSoilMXPropCIncrWithCache(cache, sand.get(), nullptr);
      sum += GetSoilMXPropYRefWithCache(cache, sand.get(), nullptr);
    }
    benchmark::DoNotOptimize(sum);
  }
  if (cache.Count() != 4) state.SkipWithError("the cache does not hold one value per key");
  state.SetItemsProcessed(state.iterations() * reads);
}
BENCHMARK(BM_SoilMXAccessorsCached)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_RelativeShearStress: 10^6 stress records against a framework Mohr-Coulomb soil's block, one
//   thread, under 0.15 s.
void BM_RelativeShearStress(benchmark::State& state) {
  EnsureFrameworkUnits();
  test::ScopedSoilMaterialsX soils;
  QvxPtr<TQvxMaterialX> sand = Sand();
  TMaterialProperties props;
  FillMaterialPropertiesFromMaterialX(sand.get(), nullptr, props);
  const std::int64_t count = state.range(0);
  std::vector<TStressRec> stresses(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const double s = 1.0 + static_cast<double>(i % 97) / 10.0;
    stresses[static_cast<std::size_t>(i)] = {-100 * s, -150 * s, -200 * s, 10 * s, 5 * s, -2.5 * s};
  }
  const std::vector<TRoundedCylinder> none;
  for (auto _ : state) {
    double sum = 0.0;
    for (const TStressRec& stress : stresses) sum += stress.GetRelativeShearStress(props, 1.0, 0.0, {}, none);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RelativeShearStress)->Arg(bench::SmokeOr<std::int64_t>(10000, 1000000))->Unit(benchmark::kMillisecond);

// Goal of BM_LoadProjectMaterialsX: a project material file (the list as the child "model") of 10^3 soils over
//   every model built, read by the data loader's steps (bulk mode, the list from the model storage, each
//   material's query function), under 1.0 s. Counter bytes_per_element: the heap a read soil keeps (its
//   objects and their entries in the identifier register), measured in the first run.
void BM_LoadProjectMaterialsX(benchmark::State& state) {
  EnsureFrameworkUnits();
  test::ScopedSoilMaterialsX soils;
  constexpr TMXSoil_MaterialModel models[] = {mxsmmLinearElastic,      mxsmmMohrCoulomb,     mxsmmHardeningSoil,
                                              mxsmmHardeningSoilSmall, mxsmmSoftSoil,        mxsmmSoftSoilCreep,
                                              mxsmmJointedRock,        mxsmmModifiedCamClay, mxsmmNGIADP,
                                              mxsmmHoekBrown,          mxsmmSOInviscid,      mxsmmSOViscid,
                                              mxsmmConcrete,           mxsmmUBC3DQLM,        mxsmmUDCAMSimplified};
  const std::string file = (std::filesystem::temp_directory_path() / "qvx-bench-project-materials.qvxml").string();
  {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&manager, true);
    for (std::int64_t i = 0; i < state.range(0); ++i)
      list->Add(test::MakeSoilMaterialX(models[static_cast<std::size_t>(i) % std::size(models)], {}, nullptr,
                                        "Soil " + std::to_string(i))
                    .release());
    SaveMaterialXListToModelFile(*list, file);
  }
  const std::shared_ptr<IMaterialXLists> lists = TDataLoaderServices::MaterialXLists();
  if (!lists) {
    state.SkipWithError("the framework installs no loader access");
    return;
  }
  std::optional<double> bytes;
  for (auto _ : state) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager(&ids);
    std::unique_ptr<TQvxMaterialXList_Virtual> list = CreateMaterialXList(&manager);
    if (!bytes) test::counting_allocator::StartCounting();
    lists->BeginBulkLoad(*list);
    lists->LoadFromModelStorage(*list, file);
    for (std::int32_t i = 0; i < list->Count(); ++i)
      lists->SetPropertyQueryFunction(*list->GetMaterialX(i),
                                      [](const std::string&) -> std::optional<double> { return std::nullopt; });
    lists->EndBulkLoad(*list);
    if (!bytes) {
      test::counting_allocator::StopCounting();
      bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
    }
    if (list->Count() != state.range(0)) state.SkipWithError("materials lost");
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  if (bytes) state.counters["bytes_per_element"] = *bytes / static_cast<double>(state.range(0));
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadProjectMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(30, 1000))->Unit(benchmark::kMillisecond);

}  // namespace materialx_miner_bench
}  // namespace qvx
