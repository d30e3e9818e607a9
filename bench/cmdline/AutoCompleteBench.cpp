// The autocompletion engine over the shared namespace of 10^4 named objects:
// rebuilding the thesaurus, an object search with and without cached
// candidates, and the analysis of a long line at its caret.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/AutoCompleteNamespace.h"
#include "ui/commandline/AutoCompleteInterpreter.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleteSearchStrategies.h"
#include "ui/commandline/AutoCompleteThesaurus.h"
#include "ui/commandline/CommandLineInit.h"

namespace qvx {
namespace auto_complete_bench {

test::AutoCompleteNamespace& Namespace() {
  static test::AutoCompleteNamespace* ns = [] {
    initializeProjMgr();
    initializeCommands();
    initializeCommandLine();
    test::initializeAutoCompleteNamespaceUnits();
    return new test::AutoCompleteNamespace(bench::SmokeOr(500, 10000));
  }();
  return *ns;
}

std::unique_ptr<TAutoCompleteThesaurus> FilledThesaurus() {
  auto thesaurus = std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                            &TAutoCompleteTypeNameGenerator::Class());
  for (TQvxObject* object : Namespace().Objects()) thesaurus->AddObject(object);
  return thesaurus;
}

// One search as the autocompleter runs it: candidates, the three strategies, the matches cached.
std::size_t Search(TAutoCompleteThesaurus& AThesaurus, const TAutoCompleteSearchData& AData) {
  TAutoCompleteCandidates candidates;
  AThesaurus.CreateCandidates(AData, candidates);
  std::vector<TAutoCompleteCandidateRef> pool;
  pool.reserve(static_cast<std::size_t>(candidates.Count()));
  for (const auto& [name, info] : candidates) pool.push_back({&name, &info});
  TAutoCompleteResults results;
  TAutoCompleteSearchStrategyExactPrefix().TakeResults(AData.Input, pool, results);
  TAutoCompleteSearchStrategyExactPrefix_Info().TakeResults(AData.Input, pool, results);
  TAutoCompleteSearchStrategyFuzzy().TakeResults(AData.Input, pool, results);
  TAutoCompleteCandidates matched(static_cast<int>(results.Matches.size()));
  for (std::size_t i = 0; i < results.Matches.size(); ++i) matched.AddOrSetValue(results.Matches[i], results.Infos[i]);
  AThesaurus.CacheResults(AData, std::move(matched));
  return results.Matches.size();
}

}  // namespace auto_complete_bench

// Goal of BM_ThesaurusRebuild: all 10^4 objects of the namespace added to an empty thesaurus under 50 ms.
static void BM_ThesaurusRebuild(benchmark::State& state) {
  using namespace auto_complete_bench;
  const auto objects = Namespace().Objects();
  for (auto _ : state) {
    TAutoCompleteThesaurus thesaurus(&TAutoCompleteObjectRegistryVistar::Class(),
                                     &TAutoCompleteTypeNameGenerator::Class());
    for (TQvxObject* object : objects) thesaurus.AddObject(object);
    benchmark::DoNotOptimize(thesaurus.ObservableCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(objects.size()));
}
BENCHMARK(BM_ThesaurusRebuild)->Arg(bench::SmokeOr(500, 10000))->Unit(benchmark::kMillisecond);

// Goal of BM_AutoCompleteSearch: a two-character object search over 10^4 names under 2 ms (arg 0), its
// cached three-character extension under 0.3 ms (arg 1).
// The extension's set-up (the two-character search cached, 1.4 ms) is made once: each iteration forgets only
// the three-character matches, so that the timed search starts from the same cache as the first one did and
// the iterations Google Benchmark picks for its few microseconds do not each pay the set-up.
static void BM_AutoCompleteSearch(benchmark::State& state) {
  using namespace auto_complete_bench;
  auto thesaurus = FilledThesaurus();
  const bool extension = state.range(0) == 1;
  const TAutoCompleteObjectSearchData two("Ph");
  const TAutoCompleteObjectSearchData three("Pha");
  if (extension) Search(*thesaurus, two);
  for (auto _ : state) {
    state.PauseTiming();
    if (extension) thesaurus->ForgetCachedResults(three);
    else thesaurus->ClearCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Search(*thesaurus, extension ? three : two));
  }
}
BENCHMARK(BM_AutoCompleteSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Goal of BM_AnalyseCaret: a 200-character line analysed at its caret (a member search at its end) under 50 us.
static void BM_AnalyseCaret(benchmark::State& state) {
  using namespace auto_complete_bench;
  TAutoCompleteInterpreter interpreter(&Namespace().Environment());
  std::string line = "set Plate_1.Thickness 0.5 'a text' 12 2.5e3 (Plate_2 Plate_3)";
  while (line.size() < 182) line += " Plate_4";
  line.resize(182);
  line += " echo Plate_1.Thic";
  const auto caret = static_cast<std::int32_t>(line.size());
  for (auto _ : state) benchmark::DoNotOptimize(interpreter.CreateAutoCompleteData(line, caret));
}
BENCHMARK(BM_AnalyseCaret)->Unit(benchmark::kMicrosecond);

}  // namespace qvx
