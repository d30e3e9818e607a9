// The recent-files list as the main form reads and writes it when it opens and
// closes: BM_RecentFilesLoadAndSave/N loads a key file of N entries into a list
// that keeps 10 and saves the list back, through the registry's key files in a
// folder of its own.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "platform/os/Registry.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/shell/MRUFileList.h"

namespace qvx {
namespace recent_files_bench {

void BM_RecentFilesLoadAndSave(benchmark::State& AState) {
  const auto count = static_cast<std::size_t>(AState.range(0));
  test::ScopedTempFolder folder;
  const std::string base = folder.Folder();
  std::filesystem::create_directories(base + "HKCU/Software");
  auto store = std::make_shared<TFileRegistryStore>(
      std::array<std::filesystem::path, 3>{base + "HKCR", base + "HKCU", base + "HKLM"}, 2);
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  std::string text = R"({"values": {}, "keys": {"Vistar": {"values": {}, "keys": {"MRU": {"values": {)";
  for (std::size_t i = 0; i < count; ++i)
    text += std::string(i > 0 ? "," : "") + "\"" + std::to_string(i) +
            "\": {\"type\": \"string\", \"data\": \"/w/project " + std::to_string(i) + ".q3d (step 1)\"}";
  text += "}, \"keys\": {}}}}}}";
  const std::string file = base + "HKCU/Software/Growth.json";
  for (auto _ : AState) {
    AState.PauseTiming();
    std::ofstream(file) << text;
    AState.ResumeTiming();
    TMRUFileList list;
    list.SetAutoSave(false);
    list.SetMaximum(10);
    list.SetAutoSaveName("\\Software\\Growth\\Vistar");
    list.SetAutoSaveKey("MRU");
    list.Load();
    list.Save();
    benchmark::DoNotOptimize(list.Items().size());
  }
  SetRegistryStore(previous);
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(count));
}
// Goal of BM_RecentFilesLoadAndSave: no goal (its time in proportion to the key file: at 2,048 entries about 8 times
// that at 256).
BENCHMARK(BM_RecentFilesLoadAndSave)->Unit(benchmark::kMillisecond)->ArgsProduct({bench::SizeArgs({256}, {256, 2048})});

}  // namespace recent_files_bench
}  // namespace qvx
