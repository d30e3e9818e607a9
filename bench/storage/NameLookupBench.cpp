// Filling collections of names one name at a time, as reading a file does: the
// times the tests of their growth leave to a benchmark, since those count the
// bytes of names read and allocated instead.
// - BM_SettingsSetDistinctNames/N: N integers of distinct names set in a new
//   settings object.
// - BM_ReadErrorsCollectMany/N: N objects at fault collected in the read errors
//   of a load, each under one shared message and one message of its own.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/support/BenchSizes.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxSettings.h"
#include "storage/StorageInit.h"

namespace qvx {
namespace name_lookup_bench {

void BM_SettingsSetDistinctNames(benchmark::State& AState) {
  static const bool initialized = [] {
    initializeStorage();
    return true;
  }();
  (void)initialized;
  const auto count = static_cast<std::size_t>(AState.range(0));
  for (auto _ : AState) {
    auto settings = TQvxSettings::Create(nullptr);
    for (std::size_t i = 0; i < count; ++i) settings->SetInteger("Name" + std::to_string(i), 1);
    benchmark::DoNotOptimize(settings->GetInteger("Name0", 0));
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(count));
}
// Goal of BM_SettingsSetDistinctNames: no goal (its time in proportion to the names: at 32,768 about 8 times that at
// 4,096).
BENCHMARK(BM_SettingsSetDistinctNames)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({512}, {4096, 32768})});

void BM_ReadErrorsCollectMany(benchmark::State& AState) {
  const auto count = static_cast<std::size_t>(AState.range(0));
  for (auto _ : AState) {
    THPReadErrorList errors;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = "CenterLine" + std::to_string(i);
      errors.AddError(hresWarning, "The coordinates are missing", name, nullptr, nullptr);
      errors.AddError(hresError, "Unknown kind of " + name, name, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(errors.Count());
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(count));
}
// Goal of BM_ReadErrorsCollectMany: no goal (its time in proportion to the objects: at 32,768 about 8 times that at
// 4,096).
BENCHMARK(BM_ReadErrorsCollectMany)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({bench::SizeArgs({512}, {4096, 32768})});

}  // namespace name_lookup_bench
}  // namespace qvx
