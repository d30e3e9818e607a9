// Registry key files of many values (100,000 at full size): reading every value
// one by one takes time in proportion to the values (the file is parsed once,
// in linear time, and not again while it is unchanged), and one write is a
// read-modify-write of the whole file in linear time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScopedTempFolder.h"
#include "platform/os/Registry.h"

namespace qvx {
namespace registry_bench {

namespace fs = std::filesystem;
constexpr auto kUser = TRegistryRoot::HKEY_CURRENT_USER;

// 10^4 and 10^5 values at full size (QVX_BENCH_FULL=1), 1,000 at smoke size.
std::vector<std::int64_t> ValueCounts() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  if (full != nullptr && std::string(full) == "1") return {10000, 100000};
  return {1000};
}

// A store whose key "Software\Bench" holds `count` integer values.
std::unique_ptr<TFileRegistryStore> StoreWithValues(const test::ScopedTempFolder& folder, int count) {
  const fs::path base = fs::path(folder.Folder()) / std::to_string(count);
  auto store =
      std::make_unique<TFileRegistryStore>(std::array<fs::path, 3>{base / "HKCR", base / "HKCU", base / "HKLM"}, 2);
  fs::create_directories(base / "HKCU" / "Software");
  std::string text = R"({"values": {)";
  for (int i = 0; i < count; ++i)
    text += (i ? ", \"Value" : "\"Value") + std::to_string(i) + R"(": {"type": "integer", "data": )" +
            std::to_string(i) + "}";
  text += R"(}, "keys": {}})";
  std::FILE* file = std::fopen((base / "HKCU" / "Software" / "Bench.json").c_str(), "wb");
  if (file) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  return store;
}

void BM_RegistryReadEveryValue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::ScopedTempFolder folder;
  auto store = StoreWithValues(folder, count);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const std::string& name : store->GetValueNames(kUser, "Software\\Bench"))
      sum += store->ReadValue(kUser, "Software\\Bench", name).value_or(TRegistryValue{}).Integer;
    if (sum != static_cast<std::int64_t>(count) * (count - 1) / 2) state.SkipWithError("values read wrong");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_RegistryReadEveryValue: no goal.
BENCHMARK(BM_RegistryReadEveryValue)->ArgsProduct({ValueCounts()})->Unit(benchmark::kMillisecond);

void BM_RegistryWriteOneValue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  test::ScopedTempFolder folder;
  auto store = StoreWithValues(folder, count);
  int i = 0;
  for (auto _ : state)
    if (!store->WriteValue(kUser, "Software\\Bench", "Value" + std::to_string(i++ % count), TRegistryValue::Int(-1)))
      state.SkipWithError("the write failed");
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_RegistryWriteOneValue: no goal.
BENCHMARK(BM_RegistryWriteOneValue)->ArgsProduct({ValueCounts()})->Unit(benchmark::kMillisecond);

}  // namespace registry_bench
}  // namespace qvx
