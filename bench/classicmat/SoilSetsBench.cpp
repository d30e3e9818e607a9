// Classic soil sets as a large project's loading makes them: sets created in
// one owning material list by classic model number (Mohr-Coulomb and Hardening
// Soil, with their model strategies), each filled from an array of doubles and
// ended by its initialisation cycle; each gets its palette colour and material index. The
// manager runs in its high-performance mode (bulk work records no undo steps).
//
//   BM_CreateSoilSets/N  N soil sets made, filled and freed
//                        (goal: 10^4 sets below 1.0 s). Smoke runs make 100;
//                        10^4 join with QVX_BENCH_FULL=1 in the environment.
// Counters: bytes_per_element (the heap one set keeps once made and filled:
// the net growth while the sets are made, per set; goal at most 48 KB).
//
//   BM_SoilSetUpdates/N  N Hardening Soil small-strain sets (the model
//                        strategies), each changed once in E50ref so that the
//                        whole update runs: the Hardening Soil check, derived
//                        values, K0, drainage and the snapshot (goal: 10^4
//                        changes below 0.8 s). Making the sets is not measured.
//   BM_SoilModelSwitch/N N soil sets spread over the fifteen built-in models and
//                        the user-defined one, each switched once to the next
//                        model of that list (values not carried over): the old
//                        strategy goes, the new one is made and the set updated
//                        (goal: 10^4 switches below 1.0 s). Making the sets is
//                        not measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/QvxMaterialList.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "materials/classic/SoilStrategies.h"
// The program's counting operator new comes with the classic materials benchmark.
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace soil_sets_bench {

// Positions 0 to 193 of the soil set's array of doubles.
constexpr std::size_t kArrayLength = 194;

void BM_CreateSoilSets(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<double> values(kArrayLength);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.1 + static_cast<double>(i % 5) * 0.05;
  // The first set builds the classes' declarations; not part of the measure.
  test::MakeSoilSet(2).reset();
  test::MakeSoilSet(3).reset();
  std::int64_t retained = 0;
  for (auto _ : AState) {
    TUniqueIDRegister ids;
    TQvxObjectManager manager{&ids};
    QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
    manager.BeginHighPerformanceMode();
    test::counting_allocator::StartCounting();
    for (std::size_t i = 0; i < count; ++i) {
      TQvxMaterial* soil = list->CreateMaterial(TMatSoil::StaticClassType(), i % 2 ? smMC : smHS);
      soil->LoadFromArrayOfDoubles(values, nullptr);
    }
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
void SoilSetSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(100);
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1") ABenchmark->Arg(10000);
}
// Goal of BM_CreateSoilSets: 10^4 sets under 1.0 s, at most 48 KB bytes_per_element.
BENCHMARK(BM_CreateSoilSets)->Apply(SoilSetSizes)->Unit(benchmark::kMillisecond);

void BM_SoilSetUpdates(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<QvxPtr<TMatSoil>> sets;
  sets.reserve(count);
  for (std::size_t i = 0; i < count; ++i) sets.push_back(test::MakeHardeningSoilSet(4));
  // Each round enters a new E50ref (a changed value runs the update; the same one would not).
  double e50 = 20000.0;
  for (auto _ : AState) {
    e50 += 100.0;
    for (std::size_t i = 0; i < count; ++i)
      sets[i]->SetParameterValue(ppE50Ref, e50 + static_cast<double>(i % 7) * 500.0);
  }
  benchmark::DoNotOptimize(sets.front()->GetParameterValue(ppM));
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * count));
}
// Goal of BM_SoilSetUpdates: 10^4 updates under 0.8 s.
BENCHMARK(BM_SoilSetUpdates)->Apply(SoilSetSizes)->Unit(benchmark::kMillisecond);

// The models in the order a switch walks them.
constexpr std::uint8_t kSwitchModels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100};
constexpr std::size_t kSwitchModelCount = std::size(kSwitchModels);

void BM_SoilModelSwitch(benchmark::State& AState) {
  initializeClassicMaterials();
  const auto count = static_cast<std::size_t>(AState.range(0));
  std::vector<QvxPtr<TMatSoil>> sets;
  sets.reserve(count);
  for (std::size_t i = 0; i < count; ++i) sets.push_back(test::MakeSoilSet(kSwitchModels[i % kSwitchModelCount]));
  // Each round moves every set one model on.
  std::size_t round = 0;
  for (auto _ : AState) {
    ++round;
    for (std::size_t i = 0; i < count; ++i) sets[i]->SetSoilModel(kSwitchModels[(i + round) % kSwitchModelCount]);
  }
  benchmark::DoNotOptimize(sets.front()->GetSoilModel());
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * count));
}
// Goal of BM_SoilModelSwitch: 10^4 switches under 1.0 s.
BENCHMARK(BM_SoilModelSwitch)->Apply(SoilSetSizes)->Unit(benchmark::kMillisecond);

}  // namespace soil_sets_bench
}  // namespace qvx
