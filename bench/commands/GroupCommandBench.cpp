// Speed of commands on many objects:
//   BM_GroupCommand/100000  "multiply" by 2 on a group of 10^5 observable members,
//                           pshAllowAndWarn, one undo snapshot; the goal is under 0.5 s
//   BM_EchoList/100000      "echo" of a list of 10^5 objects; the goal is under 0.1 s
#include <benchmark/benchmark.h>

#include "bench/support/BenchSizes.h"
#include "commands/CommandsInit.h"
#include "commands/QvxCommandExecutionHelpers.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace group_command_bench {

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCommands();
    return true;
  }();
  (void)initialized;
}

void BM_GroupCommand(benchmark::State& state) {
  EnsureUnits();
  const int memberCount = static_cast<int>(state.range(0));
  test::ScopedCommandFixtureAccessor accessor;
  test::ManyCommandItems items(memberCount);
  const auto input = test::Values({test::Obj(items.Group.get()), test::Num(2)});
  for (auto _ : state) {
    TGroupCommandHandler handler("multiply", input.get(), TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(),
                                 false);
    handler.SetPartialSuccessHandling(pshAllowAndWarn);
    handler.UseUndoTransaction();
    TCommandOutput output;
    output.InitializeAsOK();
    handler.Execute(output, false);
    if (output.HasError() || items.Manager.UndoCount() != 1) state.SkipWithError("not one successful undo step");
    benchmark::DoNotOptimize(output.AdditionalInfo.size());
    state.PauseTiming();
    items.Manager.ClearRevertStacks();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * memberCount);
}
// Goal of BM_GroupCommand: multiply on a group of 10^5 members under 0.5 s.
BENCHMARK(BM_GroupCommand)->ArgsProduct({qvx::bench::SizeArgs({100}, {100, 100000})})->Unit(benchmark::kMillisecond);

void BM_EchoList(benchmark::State& state) {
  EnsureUnits();
  const int itemCount = static_cast<int>(state.range(0));
  test::ManyCommandItems items(itemCount);
  for (auto _ : state) {
    const auto output = test::RunCommand(items.List.get(), "echo");
    if (output->HasError()) state.SkipWithError("echo failed");
    benchmark::DoNotOptimize(output->AdditionalInfo.size());
  }
  state.SetItemsProcessed(state.iterations() * itemCount);
}
// Goal of BM_EchoList: echo of 10^5 objects under 0.1 s.
BENCHMARK(BM_EchoList)->ArgsProduct({qvx::bench::SizeArgs({100}, {100, 100000})})->Unit(benchmark::kMillisecond);

}  // namespace group_command_bench
}  // namespace qvx
