// The calculation stages of a loaded project:
// - BM_CreateStages: the phase and step stages of 2,000 phases with 10 steps
//   each (smoke size 20 phases; full size with QVX_BENCH_FULL=1), made through
//   the project manager as a phase asks for its stage, each with its
//   intrinsic properties made. Loading the project is outside the timing.
// - BM_GetCalculationStep: looking step stages up by number among them
//   (items_per_second is lookups per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedVistarProjectManager.h"

namespace create_stages_bench {

using namespace qvx;

constexpr std::int32_t StepsPerPhase = 10;

std::int32_t PhaseCount() { return qvx::bench::FullSizeRequested() ? 2'000 : 20; }

void InitializeOnce() {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
}

// A 3D project of the phases, without any result file: loading makes no stage.
struct TProject {
  test::ScopedTempFolder Folder;
  test::TProjectFolder Project{Folder.Folder(), "bench"};
  explicit TProject(std::int32_t APhases) {
    std::vector<test::TVPIPhaseSpec> phases;
    for (std::int32_t p = 0; p < APhases; ++p)
      phases.emplace_back(p, p - 1, "Phase " + std::to_string(p) + " [Phase_" + std::to_string(p) + "]",
                          p * StepsPerPhase + 1, (p + 1) * StepsPerPhase);
    Project.WriteVPI(phases);
  }
  // A loaded project manager whose phases have results from now on.
  std::unique_ptr<test::TScriptedVistarProjectManager> Open() const {
    auto manager = std::make_unique<test::TScriptedVistarProjectManager>(Project.ProjectFile());
    if (!manager->InitializeProject(-1)) std::abort();
    for (TPhaseData* phase : *manager->PhaseList()) phase->SetHasResults(true);
    return manager;
  }
};

void BM_CreateStages(benchmark::State& state) {
  InitializeOnce();
  const TProject project(PhaseCount());
  std::int64_t stages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = project.Open();
    state.ResumeTiming();
    for (TPhaseData* phase : *manager->PhaseList()) {
      TCalculationPhase* stage = manager->GetCalculationPhase(phase);
      benchmark::DoNotOptimize(stage->GetIntrinsicPropertyList());
      for (int i = 0; i < stage->GetSteps()->Count(); ++i)
        benchmark::DoNotOptimize(stage->GetSteps()->GetItem(i)->GetIntrinsicPropertyList());
    }
    stages = manager->Phases()->Count() + manager->Steps()->Count();
    state.PauseTiming();
    manager.reset();
    state.ResumeTiming();
  }
  state.counters["stages"] = static_cast<double>(stages);
}
// Goal of BM_CreateStages: 2,000 phases of 10 steps under 0.2 s.
BENCHMARK(BM_CreateStages)->Unit(benchmark::kMillisecond);

void BM_GetCalculationStep(benchmark::State& state) {
  InitializeOnce();
  const TProject project(PhaseCount());
  auto manager = project.Open();
  for (TPhaseData* phase : *manager->PhaseList()) manager->GetCalculationPhase(phase);
  const std::int32_t lastStep = PhaseCount() * StepsPerPhase;
  std::mt19937 random(42);
  std::uniform_int_distribution<std::int32_t> steps(1, lastStep);
  std::vector<std::int32_t> wanted(4096);
  for (std::int32_t& step : wanted) step = steps(random);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager->GetCalculationStep(wanted[next]));
    next = (next + 1) % wanted.size();
  }
  state.SetItemsProcessed(state.iterations());
}
// Goal of BM_GetCalculationStep: at least 10^6 lookups per second.
BENCHMARK(BM_GetCalculationStep);

}  // namespace create_stages_bench
