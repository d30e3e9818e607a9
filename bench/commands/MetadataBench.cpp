// Speed of an object's metadata commands:
//   BM_GetMetadataKeys/32000  "getmetadata" of the last key of metadata with
//                             32,000 keys (each command reads the whole text);
//                             the cost grows linearly with the keys.
//   BM_SetMetadataKeys/32000  "setmetadata" of a new key in the same metadata
//                             (read, changed and written back).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ObservableAccessorsScope.h"

namespace qvx {
namespace metadata_bench {

std::string ManyKeys(std::int64_t ACount) {
  std::string text = "{";
  for (std::int64_t i = 0; i < ACount; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v\"";
  return text + "}";
}

void RunMetadataCommand(benchmark::State& state, bool ASet) {
  static const bool initialized = [] {
    initializeCommands();
    return true;
  }();
  (void)initialized;
  test::ScopedObservableAccessors observable;
  test::CommandFixture fixture;
  test::TCommandFixtureItem* soil = fixture.Soil.get();
  const std::string text = ManyKeys(state.range(0));
  const std::string last = "k" + std::to_string(state.range(0) - 1);
  soil->SetMetadata(text);
  for (auto _ : state) {
    if (ASet) {
      state.PauseTiming();
      soil->SetMetadata(text);
      state.ResumeTiming();
      if (test::RunCommand(soil, "setmetadata", test::Values({test::Txt("new"), test::Txt("x")}))->HasError())
        return state.SkipWithError("setmetadata failed");
    } else if (test::RunCommand(soil, "getmetadata", test::Values({test::Txt(last)}))->AdditionalInfo != "\"v\"") {
      return state.SkipWithError("getmetadata read another value");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fixture.Manager.ClearRevertStacks();
}

void BM_GetMetadataKeys(benchmark::State& state) { RunMetadataCommand(state, false); }
// Goal of BM_GetMetadataKeys: no goal (the cost grows linearly with the keys).
BENCHMARK(BM_GetMetadataKeys)->ArgsProduct({qvx::bench::SizeArgs({400}, {4000, 32000})})->Unit(benchmark::kMillisecond);

void BM_SetMetadataKeys(benchmark::State& state) { RunMetadataCommand(state, true); }
// Goal of BM_SetMetadataKeys: no goal (the cost grows linearly with the keys).
BENCHMARK(BM_SetMetadataKeys)->ArgsProduct({qvx::bench::SizeArgs({400}, {4000, 32000})})->Unit(benchmark::kMillisecond);

}  // namespace metadata_bench
}  // namespace qvx
