// Speed of matching a group where a list of objects is expected: a sequence of
// objects given one group of N members expands it into N object values, which
// the matched list then owns (and frees), as a command on every member of a
// group does before it runs.
//   BM_MatchGroupSequence/100000   the goal is under 0.05 s, linear in the members
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxGroups.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace match_group_sequence_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCommands();
    return true;
  }();
  (void)initialized;
}

void BM_MatchGroupSequence(benchmark::State& state) {
  EnsureUnits();
  const int memberCount = static_cast<int>(state.range(0));
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  manager.LockRevert();
  std::vector<QvxPtr<TQvxObservableObject>> members;
  members.reserve(static_cast<std::size_t>(memberCount));
  QvxPtr<TQvxGroup> group = TQvxGroup::Create(&manager);
  for (int i = 0; i < memberCount; ++i) {
    members.push_back(TQvxObservableObject::Create(&manager));
    group->Add(members.back().get());
  }
  manager.UnlockRevert();

  TCommandParameterList values(true);
  values.Add(new TComParObject(group.get()));
  const auto& objects = TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType();
  for (auto _ : state) {
    TCommandParameterList matched(false);
    int position = 0;
    objects.GetMatchedParameters(&values, position, matched);
    if (matched.Count() != memberCount || position != 1) state.SkipWithError("the group was not taken whole");
    benchmark::DoNotOptimize(matched.Count());
  }
  state.SetItemsProcessed(state.iterations() * memberCount);

  group.reset();
  members.clear();
}
// Goal of BM_MatchGroupSequence: a group of 10^5 members under 0.05 s.
BENCHMARK(BM_MatchGroupSequence)
    ->ArgsProduct({qvx::bench::SizeArgs({1000}, {1000, 100000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace match_group_sequence_bench
}  // namespace qvx
