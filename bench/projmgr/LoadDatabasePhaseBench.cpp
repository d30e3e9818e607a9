// Loading a phase of a database project into a model that holds its mesh
// (BM_LoadDatabasePhase/<n>/<features>/<elements>): the box project of n × n × n
// cells of six ten-node tetrahedra (n = 55: 998,250 elements) with <features>
// structure features of <elements> elements each, in turn wells, surface
// drains, plates, node-to-node anchors and line loads, all with a state in the
// phase (10,000 features of 20 elements: 200,000 structure elements). Each
// iteration loads the phase data and the project properties as the step data
// loader does, on the calling thread; the mesh is loaded once, untimed. Smoke
// runs take 2 cells and 10 features of 2 elements; the full size joins with
// QVX_BENCH_FULL=1 in the environment.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/PhaseLoadProject.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace load_database_phase_bench {

using namespace qvx;

struct TBoxPhase {
  TBoxPhase(std::int32_t ACells, std::int32_t AFeatures, std::int32_t AElements) {
    const test::canonical::TBoxSize size{ACells, ACells, ACells};
    test::TBoxProjectOptions options;
    options.StructureFeatures = AFeatures;
    options.ElementsPerStructureFeature = AElements;
    test::WriteBoxProject(Folder.Path("box.db"), size, options);
    Elements = static_cast<std::int64_t>(size.ElementCount());
    Project = std::make_unique<test::TPhaseLoadProject>(Folder.Path("box.db"), 3);
  }
  test::ScopedTempFolder Folder;
  std::unique_ptr<test::TPhaseLoadProject> Project;
  std::int64_t Elements = 0;
};

void BM_LoadDatabasePhase(benchmark::State& state) {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
  // Made on first use per size; closed at exit before the database library is unloaded.
  static std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::unique_ptr<TBoxPhase>> boxes;
  auto& box = boxes[{state.range(0), state.range(1), state.range(2)}];
  if (!box) {
    box = std::make_unique<TBoxPhase>(static_cast<std::int32_t>(state.range(0)),
                                      static_cast<std::int32_t>(state.range(1)),
                                      static_cast<std::int32_t>(state.range(2)));
    static const bool closedAtExit = (std::atexit([] { boxes.clear(); }), true);
    (void)closedAtExit;
  }
  for (auto _ : state) box->Project->LoadPhase(0);
  const std::int64_t structures = box->Project->Model().StructureList().Count();
  if (structures < state.range(1) * state.range(2))
    state.SkipWithError(("only " + std::to_string(structures) + " structure elements were loaded").c_str());
  state.counters["elements"] = static_cast<double>(box->Elements);
  state.counters["structure_elements"] = static_cast<double>(structures);
  state.SetItemsProcessed(state.iterations() * structures);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({2, 10, 2});
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Args({55, 10'000, 20});
}
// Goal of BM_LoadDatabasePhase: a phase with 10^4 structure features under 0.3 s on one thread.
BENCHMARK(BM_LoadDatabasePhase)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace load_database_phase_bench
