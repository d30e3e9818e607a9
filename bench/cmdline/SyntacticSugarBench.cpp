// The commands on many objects at once over 10^4 items of five properties:
// "tabulate" of every item with five columns, and "apply" of "echo" to every
// item of a list.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/CommandFixtures.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/SyntacticSugarHelpers.h"

namespace qvx {
namespace syntactic_sugar_bench {

QvxPtr<TQvxObject> Helper(const char* ATypeName) {
  initializeProjMgr();
  initializeCommands();
  initializeCommandLine();
  return test::ObjectOfTypeName(ATypeName);
}

void BM_TabulatePlates(benchmark::State& AState) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  test::ManyCommandItems plates(static_cast<int>(AState.range(0)));
  std::size_t length = 0;
  for (auto _ : AState) {
    auto output =
        test::RunCommand(tabulate.get(), "tabulate",
                         test::Values({test::Obj(plates.List.get()), test::Txt("Flag Count Depth Label Mode")}));
    length = output->AdditionalInfo.size();
    benchmark::DoNotOptimize(length);
  }
  AState.counters["text_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_TabulatePlates)->Arg(bench::SmokeOr(100, 10000))->Unit(benchmark::kMillisecond);

void BM_ListifierApply(benchmark::State& AState) {
  QvxPtr<TQvxObject> listifier = Helper("Listifier");
  test::ManyCommandItems items(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    auto output =
        test::RunCommand(listifier.get(), "apply", test::Values({test::Obj(items.List.get()), test::Txt("echo")}));
    benchmark::DoNotOptimize(output->AdditionalInfo.size());
  }
}
BENCHMARK(BM_ListifierApply)->Arg(bench::SmokeOr(100, 10000))->Unit(benchmark::kMillisecond);

}  // namespace syntactic_sugar_bench
}  // namespace qvx
