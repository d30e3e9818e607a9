// A phase tree at the size of a large staged-construction project: 2,000
// phases with their state objects, each phase starting from an earlier one.
//   BM_PhaseTree/Build           making the tree (phases, states, numbering)
//   BM_PhaseTree/FlowOnlySwitch  the initial phase to flow only and back, every
//                                phase following, as one undoable change each way
// The first tree and the first switch run untimed, so that the figures are
// those of a program whose heap has grown to its working size.
//   BM_PhaseTree/CachedLookups   10^6 parent and children lookups in the cached query mode
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/CalcModelInit.h"
#include "model/QvxDeformStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx {
namespace phase_tree_bench {

// 2,000 phases and 10^6 lookups at full size; 100 and 10^4 at smoke size.
const int PhaseCount = qvx::bench::SmokeOr(100, 2000);
const std::int64_t LookupCount = qvx::bench::SmokeOr<std::int64_t>(10000, 1000000);

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCalcModel();
    return true;
  }();
  (void)initialized;
}

// Phase i starts from phase (i - 1) / 2: a tree about eleven phases deep in
// which most phases have two children.
std::unique_ptr<test::PhaseTree> MakeTree(int ACount) {
  auto tree = std::make_unique<test::PhaseTree>();
  std::vector<TQvxBasePhase*> phases{tree->Initial};
  phases.reserve(static_cast<std::size_t>(ACount));
  for (int i = 1; i < ACount; ++i) phases.push_back(tree->Add(phases[static_cast<std::size_t>((i - 1) / 2)]));
  return tree;
}

void BM_PhaseTree_Build(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  // A program that has been running has its heap in place: one tree first, untimed.
  MakeTree(count).reset();
  for (auto _ : state) {
    auto tree = MakeTree(count);
    benchmark::DoNotOptimize(tree->List->Count());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_PhaseTree/Build: no goal.
BENCHMARK(BM_PhaseTree_Build)->Name("BM_PhaseTree/Build")->Arg(PhaseCount)->Unit(benchmark::kMillisecond);

void BM_PhaseTree_FlowOnlySwitch(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  auto tree = MakeTree(count);
  TQvxBasePhase* last = tree->List->LastPhase();
  // One switch first, untimed: the heap grows to its working size.
  tree->Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
  tree->Initial->SetDeformCalcType(&TPSDK0::StaticClassType());
  tree->Manager->ClearRevertStacks();
  for (auto _ : state) {
    tree->Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
    tree->Initial->SetDeformCalcType(&TPSDK0::StaticClassType());
    if (!last->IsPlastic()) state.SkipWithError("a phase did not follow");
    state.PauseTiming();
    tree->Manager->ClearRevertStacks();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_PhaseTree/FlowOnlySwitch: no goal.
BENCHMARK(BM_PhaseTree_FlowOnlySwitch)
    ->Name("BM_PhaseTree/FlowOnlySwitch")
    ->Arg(PhaseCount)
    ->Unit(benchmark::kMillisecond);

void BM_PhaseTree_CachedLookups(benchmark::State& state) {
  EnsureUnits();
  const auto count = static_cast<int>(state.range(0));
  auto tree = MakeTree(count);
  std::vector<TQvxBasePhase*> phases;
  for (int i = 0; i < tree->List->Count(); ++i) phases.push_back(tree->List->GetPhase(i));
  tree->List->BeginHighPerformanceQueryMode();
  for (auto _ : state) {
    std::int64_t found = 0;
    std::size_t next = 0;
    for (std::int64_t i = 0; i < LookupCount; i += 2) {
      TQvxBasePhase* phase = phases[next];
      next = next + 1 == phases.size() ? 0 : next + 1;
      found += phase->GetParentPhase() != nullptr;
      const int children = phase->ChildPhasesCount();
      if (children > 0) found += phase->GetChildPhase(children - 1) != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
  tree->List->EndHighPerformanceQueryMode();
  state.SetItemsProcessed(state.iterations() * LookupCount);
}
// Goal of BM_PhaseTree/CachedLookups: no goal.
BENCHMARK(BM_PhaseTree_CachedLookups)
    ->Name("BM_PhaseTree/CachedLookups")
    ->Arg(PhaseCount)
    ->Unit(benchmark::kMillisecond);

}  // namespace phase_tree_bench
}  // namespace qvx
