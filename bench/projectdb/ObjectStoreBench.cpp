// The object store at the size of a large calculated project: the results of
// 1,000 steps x 1,000 mesh entities x 5 variables (5 million mesh-entity
// results) registered through the factory as the facade does when it reads a
// project, then questions per step, per mesh entity, per both and per variable,
// as the viewer asks them.
//
//   BM_ObjectStoreResults/register      registering the results; counter
//                                       bytes_per_element: memory per result (the
//                                       object, its list entry, its registration
//                                       and its places in the cache), resident
//   BM_ObjectStoreResults/query         10^6 questions per step and per mesh
//                                       entity, taking turns
//   BM_ObjectStoreResults/step_entity   10^6 questions per step and mesh entity
//   BM_ObjectStoreResults/variable      10^6 questions per step, mesh entity and
//                                       variable; each list is made on its first
//                                       question, in a pass before the timed ones
//                                       (counter first_pass_ms)
//   BM_ObjectStoreResults/reload        forgetting the last of ten phases (its
//                                       100 steps and 500,000 results) from cache
//                                       and container, as a phase is read again
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "projectdb/FacadeManagedObjectsFactory.h"
#include "projectdb/FacadeManagedObjectsManager.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace object_store_bench {

// 1,000 steps of 1,000 entities and 10^6 queries at full size; 30, 30 and 10^4 at smoke size.
const int Steps = bench::SmokeOr(30, 1000);
const int Entities = bench::SmokeOr(30, 1000);
constexpr TResultVariable Variables[] = {rvDisplacement, rvEffectiveStress, rvStrain, rvActivePorePressure,
                                         rvTotalStress};
constexpr int VariableCount = static_cast<int>(std::size(Variables));
const std::int64_t Results = std::int64_t{Steps} * Entities * VariableCount;
const int Queries = bench::SmokeOr(10000, 1000000);

// Memory the process holds in RAM (heap and the store's own mappings alike).
std::size_t ResidentBytes() {
  std::size_t pages = 0;
  std::size_t resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A project with one mesh of 1,000 entities and 10 phases of 100 steps each.
struct TStore {
  TFacadeManagedObjectsManager_WriteAccess Manager;
  TFacadeManagedObjectsFactory Factory{Manager.FacadeManagedObjectsContainer(), Manager.FacadeManagedObjectsCache()};
  std::vector<TFMOMeshEntity*> MeshEntities;
  std::vector<TFMOStep*> StepList;

  TStore() {
    TFMOProject* project = Factory.CreateProject(1, TGUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    TFMOMesh* mesh = Factory.CreateMesh(1, project, 3, 2000000);
    TFMOMeshComponentType* type =
        Factory.CreateMeshComponentType(1, "tetrahedra", metTetrahedronOrder2, imtGaussOrder2);
    for (int e = 0; e < Entities; ++e)
      MeshEntities.push_back(
          Factory.CreateMeshEntity(static_cast<TDBId>(e + 1), mesh, type, "soil", 1000, crMesher, appFullElement));
    TFMOPhase* parent = nullptr;
    for (int p = 0; p < 10; ++p) {
      parent = Factory.CreatePhase(static_cast<TDBId>(p + 1), project, parent, p, "phase");
      for (int s = 0; s < Steps / 10; ++s)
        StepList.push_back(Factory.CreateStep(static_cast<TDBId>(StepList.size() + 1), parent, s + 1));
    }
  }

  // Step by step, as a project is read: every entity's variables of a step.
  void RegisterResults() {
    TDBId id = 1;
    for (TFMOStep* step : StepList)
      for (TFMOMeshEntity* entity : MeshEntities)
        for (const TResultVariable variable : Variables)
          Factory.CreateMeshEntityResult(id++, entity, step, variable == rvActivePorePressure ? 1 : 6, crKernel,
                                         variable, variable == rvDisplacement ? dlNodal : dlStressPoint, diDouble);
  }
};

enum class TRun { Register, Query, StepEntity, Variable, Reload };

// The questions of one run, at pseudo-random steps, entities and variables, so
// that they hit the large tables all over.
std::int64_t Ask(TStore& AStore, TRun ARun) {
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  std::int64_t found = 0;
  auto& manager = AStore.Manager;
  for (int q = 0; q < Queries; ++q) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    TFMOStep* step = AStore.StepList[(seed >> 33) % Steps];
    TFMOMeshEntity* entity = AStore.MeshEntities[(seed >> 17) % Entities];
    switch (ARun) {
      case TRun::Query:
        found += q % 2 ? manager.GetMeshEntityResultsInStepCount(step)
                       : manager.GetMeshEntityResultsOfMeshEntityCount(entity);
        break;
      case TRun::StepEntity: found += manager.GetMeshEntityResultsOfMeshEntityInStepCount(step, entity); break;
      default:
        found +=
            manager.GetMeshEntityResultOfStepWithVariableEnumerator(step, entity, Variables[(seed >> 5) % 5]).Count();
    }
  }
  return found;
}

void BM_ObjectStoreResults(benchmark::State& state, TRun ARun) {
  if (ARun == TRun::Register) {
    std::size_t bytes = 0;
    for (auto _ : state) {
      state.PauseTiming();
      auto store = std::make_unique<TStore>();
      const std::size_t before = ResidentBytes();
      state.ResumeTiming();
      store->RegisterResults();
      state.PauseTiming();
      bytes = ResidentBytes() - before;
      store.reset();
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Results);
    state.counters["bytes_per_element"] = static_cast<double>(bytes) / static_cast<double>(Results);
    return;
  }
  if (ARun == TRun::Reload) {
    for (auto _ : state) {
      state.PauseTiming();
      auto store = std::make_unique<TStore>();
      store->RegisterResults();
      TFMOPhase* last = store->StepList.back()->Phase();
      state.ResumeTiming();
      store->Factory.RemovePhaseDependents(last);
      state.PauseTiming();
      store.reset();
      state.ResumeTiming();
    }
    return;
  }
  TStore store;
  store.RegisterResults();
  if (ARun == TRun::Variable) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Ask(store, ARun));
    state.counters["first_pass_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  for (auto _ : state) benchmark::DoNotOptimize(Ask(store, ARun));
  state.SetItemsProcessed(state.iterations() * Queries);
}
// Goal of BM_ObjectStoreResults: no goal.
BENCHMARK_CAPTURE(BM_ObjectStoreResults, register, TRun::Register)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ObjectStoreResults, query, TRun::Query)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjectStoreResults, step_entity, TRun::StepEntity)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjectStoreResults, variable, TRun::Variable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ObjectStoreResults, reload, TRun::Reload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace object_store_bench
