// Reading project-information files and INI texts of many sections: time in
// proportion to the text (a project of 30,000 phases reads in well under a
// second; before the INI kept indexes, every key read searched every section).
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/ScopedTempFolder.h"
#include "project/MemIniFile.h"
#include "project/ProjEnvInit.h"
#include "project/VistarProjectInformation.h"

namespace qvx {
namespace project_information_bench {

struct TEnvironment {
  qvx::test::ScopedTempFolder Scratch;
  const std::string& Folder = Scratch.Folder();
  TEnvironment() { initializeProjEnv(); }
};

TEnvironment& Environment() {
  static TEnvironment environment;
  return environment;
}

// A project-information file of as many phases as the argument, then loaded.
void BM_ProjectInformationLoad(benchmark::State& state) {
  const int phases = static_cast<int>(state.range(0));
  const std::string file = Environment().Folder + "project" + std::to_string(phases) + ".vpi";
  {
    TVistarProjectInformation info;
    for (int i = 0; i < phases; ++i)
      info.PhaseList().AddPhase(i, i - 1, "Phase " + std::to_string(i), 1, 2, vpipptPhreaticLine, 1, i, i + 1, "");
    info.Save(file);
  }
  for (auto _ : state) {
    TVistarProjectInformation info;
    if (!info.Load(file) || info.PhaseList().Count() != phases) state.SkipWithError("the phases did not read back");
  }
  state.SetItemsProcessed(state.iterations() * phases);
}
// Goal of BM_ProjectInformationLoad: no goal.
BENCHMARK(BM_ProjectInformationLoad)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// An INI text of as many sections as the argument, read and every key looked up.
void BM_MemIniFileReadSections(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < sections; ++i) text += "[Section" + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\n";
  for (auto _ : state) {
    TMemIniFile ini;
    ini.SetText(text);
    std::size_t sum = 0;
    for (int i = 0; i < sections; ++i) sum += ini.ReadString("section" + std::to_string(i), "key", "").size();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * sections);
}
// Goal of BM_MemIniFileReadSections: no goal.
BENCHMARK(BM_MemIniFileReadSections)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

}  // namespace project_information_bench
}  // namespace qvx
