// Staged user features at the size of a large staged-construction project:
// 10^4 model objects, each with a plate feature and its staged companion, on
// 500 phases (phase i starts from phase (i - 1) / 2). Every feature has
// explicit value sets in the initial phase and its two children, with three
// distinct contents between them (the same three for all features), so the
// content-keyed cache holds three sets; the other phases inherit.
//
//   BM_RegenerateStagedFeatures  RegenerateProps from the root (initial) phase,
//                                reset and copy to child phases, for every
//                                feature, inside one cached phase query mode.
// Counters: cached_sets (the distinct contents stored), bytes_per_element (the
// heap a staged feature with its value sets keeps, per feature: the net growth
// while they are made, with the undo history cleared; the model objects and
// plates are made before counting).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/CalcModelInit.h"
#include "model/QvxPhases.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/StagedFeatures.h"

namespace qvx {
namespace staged_features_bench {

// 10^4 features over 500 phases at full size; 200 over 20 at smoke size.
const int FeatureCount = qvx::bench::SmokeOr(200, 10000);
const int PhaseCount = qvx::bench::SmokeOr(20, 500);

void EnsureUnits() {
  static const bool initialized = [] {
    initializeCalcModel();
    return true;
  }();
  (void)initialized;
}

struct Project {
  test::StagedModel Model;
  std::vector<TQvxBasePhase*> Phases;
  std::vector<TStagedUserFeature*> Features;
  std::size_t StagedBytes = 0;

  Project(int AFeatures, int APhases) {
    Phases.push_back(Model.Tree.Initial);
    for (int i = 1; i < APhases; ++i) Phases.push_back(Model.Tree.Add(Phases[static_cast<std::size_t>((i - 1) / 2)]));
    std::vector<test::TTestPlate*> plates;
    plates.reserve(static_cast<std::size_t>(AFeatures));
    Model.Manager()->LockRevert();
    for (int i = 0; i < AFeatures; ++i) {
      test::TTestPlate* plate = Model.AddFeature<test::TTestPlate>(Model.AddObject());
      plate->SetThickness(0.5);
      plates.push_back(plate);
    }
    Model.Manager()->UnlockRevert();
    Model.Manager()->ClearRevertStacks();

    // Made as a project loader makes them: with undo recording off.
    test::counting_allocator::StartCounting();
    Model.Manager()->LockRevert();
    Features.reserve(static_cast<std::size_t>(AFeatures));
    for (test::TTestPlate* plate : plates) {
      TStagedUserFeature* staged = Model.AddStaged(plate);
      // Phases 1 and 2 start from the initial phase; each gets a content of its own.
      staged->GetSIPsInPhase_Read(Phases[0]);
      test::SetStaged<TIPDouble>(staged, Phases[1], "Thickness", 0.6);
      test::SetStaged<TIPDouble>(staged, Phases[2], "Thickness", 0.7);
      Features.push_back(staged);
    }
    Model.Manager()->UnlockRevert();
    Model.Manager()->ClearRevertStacks();
    test::counting_allocator::StopCounting();
    StagedBytes = static_cast<std::size_t>(test::counting_allocator::RetainedBytes());
  }
};

void BM_RegenerateStagedFeatures(benchmark::State& state) {
  EnsureUnits();
  const auto features = static_cast<int>(state.range(0));
  Project project(features, PhaseCount);
  TQvxPhaseList* phases = project.Model.Tree.List.get();
  TQvxBasePhase* root = project.Phases[0];
  const TStageRegenerationOptions options{sroResetTargetPhase, sroCopyToChildPhases};
  for (auto _ : state) {
    phases->BeginHighPerformanceQueryMode();
    for (TStagedUserFeature* feature : project.Features) feature->RegenerateProps(root, options);
    phases->EndHighPerformanceQueryMode();
    state.PauseTiming();
    project.Model.Manager()->ClearRevertStacks();
    state.ResumeTiming();
  }
  if (test::StagedThickness(project.Features.back(), project.Phases[2]) != 0.7)
    state.SkipWithError("a phase lost its own value");
  state.counters["features"] = features;
  state.counters["phases"] = PhaseCount;
  state.counters["cached_sets"] = project.Model.CachedSets();
  state.counters["bytes_per_element"] = static_cast<double>(project.StagedBytes) / features;
  state.SetItemsProcessed(state.iterations() * features);
}
// Goal of BM_RegenerateStagedFeatures: no goal.
BENCHMARK(BM_RegenerateStagedFeatures)->Arg(FeatureCount)->Unit(benchmark::kMillisecond);

}  // namespace staged_features_bench
}  // namespace qvx
