// The entity model of a 3D project at full scale: the data model of 10^6
// 10-node tetrahedra on a box of 1.38 × 10^6 nodes in ten clusters (about 10^5
// elements each), with an entity description of its volumes and clusters.
// Timed: building the hierarchy (the entity model's first Root). Reported
// beside it: the memory the hierarchy, the registry and one view's state
// manager keep, per element (bytes_per_element, from the allocator's in-use
// bytes, so the leaf stores' chunks count too), the state manager's
// initialisation, and hiding one cluster and showing it again (wall and
// process CPU time: on a busy machine the wall time says little).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/datamodel/MeshBuildBench.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace entity_model_bench {

using namespace qvx;
using namespace qvx::test;

constexpr std::int32_t ClusterCount = 10;

std::size_t InUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Process CPU time: on a busy machine the wall time of a step says little.
double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Milliseconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart).count();
}

std::string Description() {
  std::string json = R"({"uid": "{6B1F4C2A-0000-4000-8000-000000000001}", "type": "Phase", "description": "Phase 1",)"
                     R"( "objects": [{"uid": "soils", "description": "Soils", "objects": [)";
  for (std::int32_t i = 1; i <= ClusterCount; ++i) {
    const std::string n = std::to_string(i);
    json += (i > 1 ? ", " : "") + std::string(R"({"uid": "v)") + n + R"(", "description": "Soil_)" + n +
            R"(", "objects": [{"uid": "c)" + n + R"(", "type": "Soil", "ref": ")" + n + R"(", "description": "Soil_)" +
            n + R"(_1"}]})";
  }
  return json + "]}]}";
}

void BM_BuildEntityModel(benchmark::State& state) {
  const TBoxSize size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                      static_cast<std::int32_t>(state.range(2))};
  initializeDataModel();
  auto data = CreateDataModel();
  BuildBoxModel(*data, size, ClusterCount);
  data->SetIs3D(true);
  TEntityDescriptionFolder folder;
  folder.Write(0, Description());

  double bytes = 0, initMs = 0, hideShowMs = 0, initCpuMs = 0, hideShowCpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const std::size_t before = InUseBytes();
    auto model = std::make_unique<TModel>(data.get(), folder.ProjectDir());
    state.ResumeTiming();
    benchmark::DoNotOptimize(model->Root());
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    double cpu = CpuMilliseconds();
    auto states = std::make_unique<TStateManager>();
    states->Initialize(model.get());
    initMs = Milliseconds(start);
    initCpuMs = CpuMilliseconds() - cpu;
    bytes = static_cast<double>(InUseBytes() - before);
    TEntity* cluster = model->EntityRegistry().GetNamedEntity("c5");
    start = std::chrono::steady_clock::now();
    cpu = CpuMilliseconds();
    states->Visibilities().SetState(cluster, false, true);
    states->Visibilities().SetState(cluster, true, true);
    hideShowMs = Milliseconds(start);
    hideShowCpuMs = CpuMilliseconds() - cpu;
    state.counters["cluster_elements"] = cluster->Children().Count();
    states.reset();
    model.reset();
    state.ResumeTiming();
  }
  const auto elements = static_cast<double>(data->SoilElementList().Count());
  state.counters["elements"] = elements;
  state.counters["bytes_per_element"] = bytes / elements;
  state.counters["states_init_ms"] = initMs;
  state.counters["hide_show_ms"] = hideShowMs;
  state.counters["states_init_cpu_ms"] = initCpuMs;
  state.counters["hide_show_cpu_ms"] = hideShowCpuMs;
}
// 50 × 50 × 67 cells: 1,005,000 tetrahedra on 1,377,135 nodes.
// Goal of BM_BuildEntityModel: no goal.
BENCHMARK(BM_BuildEntityModel)->Args(BenchBoxArgs())->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace entity_model_bench
