// Classic materials as a large project's loading makes them: materials of a
// class with 100 parameters, made under one object manager in its
// high-performance mode (bulk work records no undo steps), each filled from an
// array of doubles (every value changed) and ended by its update cycle.
//
//   BM_CreateClassicMaterials/N  N materials made, filled and freed
//                                (goal: 10^4 materials below 0.3 s).
// Counters: bytes_per_element (the heap one material keeps once made and
// filled: the net growth while the materials are made, per material; goal at
// most 24 KB), parameters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace classic_materials_bench {

using test::TManyParametersMaterial;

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
BENCHMARK(BM_CreateClassicMaterials)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace classic_materials_bench
}  // namespace qvx
