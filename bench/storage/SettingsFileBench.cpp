// Memory of settings files in JSON: a file of bare settings, about 55 bytes
// each ({"__name":"integer","__attr":{"name":"N1"},"__value":1}, as a file
// written by hand or by another program may hold them; the program's own files
// give each setting its identity and indent it, three times the bytes), of
// 4 MB (76,000 settings) at full size, 2,000 settings at smoke size.
//
//   ReadSettingsJson   one iteration reads the file into a new settings object,
//                      as the program reads its settings.
//   WriteSettingsJson  one iteration writes an object of those settings into a
//                      file of its own.
//
// Counters: bytes_per_element, the most the heap grew by while one file was
// read (the tree, the object it fills and what reading holds beside them) or
// written (the tree made and what writing holds beside it), per setting; and
// times_input, the same against the file's size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchSizes.h"
#include "storage/QvxSettings.h"
#include "storage/StorageInit.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace settings_file_bench {

const int kSettings = qvx::bench::SmokeOr(2000, 76000);

// The file of bare settings, written once for the whole run.
struct TFile {
  qvx::test::ScopedTempFolder Scratch;
  std::string Path = Scratch.Path("Many.settings.json");
  std::string Written = Scratch.Path("Written.settings.json");
  double Size = 0;
  TFile() {
    initializeStorage();
    std::string text = R"({"__name":"qvxsettings","__attr":{"name":"Many"},"__value":[)";
    for (int i = 0; i < kSettings; ++i)
      text += std::string(i ? "," : "") + R"({"__name":"integer","__attr":{"name":"N)" + std::to_string(i) +
              R"("},"__value":)" + std::to_string(i) + "}";
    text += "]}";
    Scratch.WriteFile("Many.settings.json", text);
    Size = static_cast<double>(text.size());
  }
};

TFile& File() {
  static TFile file;
  return file;
}

QvxPtr<TQvxSettingsWithDefault> Read(benchmark::State& AState) {
  QvxPtr<TQvxSettingsWithDefault> settings = TQvxSettingsWithDefault::Create(nullptr);
  settings->SetReportPersistenceErrors(true);
  settings->LoadFromFile(File().Path);
  if (settings->GetInteger("N" + std::to_string(kSettings - 1), -1) != kSettings - 1)
    AState.SkipWithError("the settings read differ from those in the file");
  return settings;
}

void SetCounters(benchmark::State& AState, double APeak) {
  AState.counters["bytes_per_element"] = APeak / kSettings;
  AState.counters["times_input"] = APeak / File().Size;
  AState.SetItemsProcessed(AState.iterations() * kSettings);
}

void ReadSettingsJson(benchmark::State& AState) {
  File();
  test::counting_allocator::StartCounting();
  Read(AState).reset();
  test::counting_allocator::StopCounting();
  const auto peak = static_cast<double>(test::counting_allocator::PeakBytes());
  for (auto _ : AState) Read(AState).reset();
  SetCounters(AState, peak);
}
// Goal of ReadSettingsJson: a settings file of 4 MB read within 20 times its size (times_input under 20).
BENCHMARK(ReadSettingsJson)->Unit(benchmark::kMillisecond);

void WriteSettingsJson(benchmark::State& AState) {
  QvxPtr<TQvxSettingsWithDefault> settings = Read(AState);
  test::counting_allocator::StartCounting();
  settings->SaveToFile(File().Written);
  test::counting_allocator::StopCounting();
  const auto peak = static_cast<double>(test::counting_allocator::PeakBytes());
  for (auto _ : AState) settings->SaveToFile(File().Written);
  SetCounters(AState, peak);
}
// Goal of WriteSettingsJson: the settings of a file of 4 MB written within 20 times its size (times_input under 20).
BENCHMARK(WriteSettingsJson)->Unit(benchmark::kMillisecond);

}  // namespace settings_file_bench
