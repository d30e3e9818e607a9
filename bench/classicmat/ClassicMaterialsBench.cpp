// Classic materials as a large project's loading makes them: materials of a
// class with 100 parameters, made under one object manager in its
// high-performance mode (bulk work records no undo steps), each filled from an
// array of doubles (every value changed) and ended by its update cycle.
//
//   BM_CreateClassicMaterials/N  N materials made, filled and freed
//                                (goal: 10^4 materials below 0.3 s); N is 100,
//                                and 10^4 with QVX_BENCH_FULL=1.
// Counters: bytes_per_element (the heap one material keeps once made and
// filled: the net growth while the materials are made, per material; goal at
// most 24 KB), parameters.
//
// Structural material sets as the same loading makes them: every class in turn,
// initialised by construction, and kept in one material list.
//   BM_CreateStructuralSets/N  N sets made and listed (goal: 10^4 sets below 0.4 s);
//                              N is 120, and 10^4 with QVX_BENCH_FULL=1.
// Counter: bytes_per_element (the heap one set keeps once made; goal at most 24 KB).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace classic_materials_bench {

using test::TManyParametersMaterial;

bool FullSizeRequested() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void ClassicMaterialSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (FullSizeRequested()) ABenchmark->Arg(10000);
}

void StructuralSetSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(120);
  if (FullSizeRequested()) ABenchmark->Arg(10000);
}

void BM_CreateClassicMaterials(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<double> values(TManyParametersMaterial::kParameterCount);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.5 + static_cast<double>(i % 7) * 0.25;
  // The first material of the class builds the class's declarations; not part of the measure.
  TManyParametersMaterial::Create(nullptr).reset();
  std::int64_t retained = 0;
  for (auto _ : AState) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    std::vector<QvxPtr<TManyParametersMaterial>> materials;
    materials.reserve(count);
    manager.BeginHighPerformanceMode();
    test::counting_allocator::StartCounting();
    for (std::size_t i = 0; i < count; ++i) {
      materials.push_back(TManyParametersMaterial::Create(&manager));
      materials.back()->LoadFromArrayOfDoubles(values, nullptr);
    }
    test::counting_allocator::StopCounting();
    retained = test::counting_allocator::RetainedBytes();
    manager.EndHighPerformanceMode();
    AState.PauseTiming();
    materials.clear();
    AState.ResumeTiming();
  }
  AState.counters["bytes_per_element"] = static_cast<double>(retained) / static_cast<double>(count);
  AState.counters["parameters"] = static_cast<double>(TManyParametersMaterial::kParameterCount);
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * count));
}
// Goal of BM_CreateClassicMaterials: 10^4 materials under 0.3 s, at most 24 KB bytes_per_element.
BENCHMARK(BM_CreateClassicMaterials)->Apply(ClassicMaterialSizes)->Unit(benchmark::kMillisecond);

using TMaker = QvxPtr<TQvxMaterial> (*)(TQvxObjectManager*);

template <class T>
QvxPtr<TQvxMaterial> make(TQvxObjectManager* AManager) {
  return QvxPtr<TQvxMaterial>(T::Create(AManager));
}

// The concrete classes a material file can hold.
constexpr std::array<TMaker, 12> kMakers = {&make<TMatPlate2D>,  &make<TMatGeoGrid>,      &make<TMatAnchor2D>,
                                            &make<TMatAnchor3D>, &make<TMatGroundAnchor>, &make<TMatSpring>,
                                            &make<TMatPlate3D>,  &make<TMatWall>,         &make<TMatFloor>,
                                            &make<TMatBeam>,     &make<TMatEmbeddedPile>, &make<TMatEmbeddedPile2D>};

void BM_CreateStructuralSets(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::size_t>(AState.range(0));
  // The first set of each class builds the class's declarations; not part of the measure.
  for (TMaker maker : kMakers) maker(nullptr).reset();
  std::int64_t retained = 0;
  for (auto _ : AState) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
    manager.BeginHighPerformanceMode();
    test::counting_allocator::StartCounting();
    for (std::size_t i = 0; i < count; ++i) list->Add(kMakers[i % kMakers.size()](&manager).release());
    test::counting_allocator::StopCounting();
    retained = test::counting_allocator::RetainedBytes();
    manager.EndHighPerformanceMode();
    AState.PauseTiming();
    list.reset();
    AState.ResumeTiming();
  }
  AState.counters["bytes_per_element"] = static_cast<double>(retained) / static_cast<double>(count);
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * count));
}
// Goal of BM_CreateStructuralSets: 10^4 sets under 0.4 s, at most 24 KB bytes_per_element.
BENCHMARK(BM_CreateStructuralSets)->Apply(StructuralSetSizes)->Unit(benchmark::kMillisecond);

}  // namespace classic_materials_bench
}  // namespace qvx
