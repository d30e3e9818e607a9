// Concrete, jointed-rock and Modified Cam-Clay soils made in bulk with their
// example values, each write followed by the material's reconfiguration.
//
// Counter bytes_per_element: the heap kept per material built.
// Sizes: the smoke size by default, the goal's size with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace concrete_rock_cam_clay_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeMaterialFramework();
    return true;
  }();
  (void)initialized;
}

std::vector<QvxPtr<TQvxMaterialX>> MakeMaterials(TQvxObjectManager& AManager, std::int64_t ACount) {
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  materials.reserve(static_cast<std::size_t>(ACount));
  for (std::int64_t n = 0; n < ACount; ++n) {
    switch (n % 3) {
      case 0: materials.push_back(test::ConcreteX(&AManager)); break;
      case 1: materials.push_back(test::JointedRockX(&AManager)); break;
      default: materials.push_back(test::CamClayX(&AManager)); break;
    }
  }
  return materials;
}

// Goal of BM_CreateMaterialsX: 10^3 concrete, jointed-rock and Modified Cam-Clay soils made with their values and
//   configured, under 0.4 s, at most 131072 bytes_per_element.
void BM_CreateMaterialsX(benchmark::State& state) {
  EnsureUnits();
  test::ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  // One undo snapshot around the work, as a command opens: each material is backed up once.
  manager.UndoBeginSnapshot("Soils");
  // The memory of one set, measured once per size in a program run (the set takes seconds to make at
  // full size; every run of the benchmark would make it again).
  static std::map<std::int64_t, double> measuredBytes;
  if (measuredBytes.count(state.range(0)) == 0) {
    MakeMaterials(manager, 3).clear();
    test::counting_allocator::StartCounting();
    std::vector<QvxPtr<TQvxMaterialX>> measured = MakeMaterials(manager, state.range(0));
    test::counting_allocator::StopCounting();
    measuredBytes[state.range(0)] = static_cast<double>(test::counting_allocator::RetainedBytes());
  }
  const double bytes = measuredBytes[state.range(0)];
  for (auto _ : state) {
    std::vector<QvxPtr<TQvxMaterialX>> materials = MakeMaterials(manager, state.range(0));
    if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(materials[2].get(), "KRef") - 1e7) > 1e-3)
      state.SkipWithError("Cam-Clay reference modulus not kept");
    state.PauseTiming();
    materials.clear();
    state.ResumeTiming();
  }
  manager.UndoEndSnapshot();
  state.counters["bytes_per_element"] = bytes / static_cast<double>(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateMaterialsX)->Arg(bench::SmokeOr<std::int64_t>(6, 1000))->Unit(benchmark::kMillisecond);

}  // namespace concrete_rock_cam_clay_bench
}  // namespace qvx
