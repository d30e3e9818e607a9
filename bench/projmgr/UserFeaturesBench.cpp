// Structures made from a database load feature (BM_LoadUserFeatures): a line
// load of N three-node elements along x on a plane mesh, with load values per
// element node (argument: 100 for a smoke run, 10,000 and 100,000 for full runs).
// Each iteration makes the feature's node indexes and appends its structures,
// with their force records and loads, to an empty list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "model/Nodes.h"
#include "model/datamodel/Structure.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMUserFeatureLoader.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace user_features_bench {

using namespace qvx;
using namespace qvx::TProjectDB;

struct TLoadFeature {
  explicit TLoadFeature(std::int32_t AElements) {
    const std::int32_t nodeCount = 2 * AElements + 1;
    test::TFeatureDatabasePlan plan;
    plan.Dimension = 2;
    plan.Coordinates = test::NodesAlongX(nodeCount, 2, 0.5);
    std::vector<std::uint64_t> nodes;
    std::vector<double> loads;
    nodes.reserve(static_cast<std::size_t>(3 * AElements));
    loads.reserve(static_cast<std::size_t>(9 * AElements));
    for (std::int32_t e = 0; e < AElements; ++e) {
      // Stored ends first, the middle node last.
      for (const std::uint64_t n : {2ull * e + 1, 2ull * e + 3, 2ull * e + 2}) {
        nodes.push_back(n);
        loads.insert(loads.end(), {0.0, -static_cast<double>(n), 0.0});
      }
    }
    plan.Features.push_back({"Line load", mstLoad, metLineOrder2, nodes, {test::LoadValuesParameter(dlNodal, loads)}});
    test::WriteFeatureDatabase(Folder.Path("loads.db"), plan);
    Facade = test::OpenDatabaseReadOnly(Folder.Path("loads.db"));
    TFMOMesh* mesh = Facade->EnumerateMeshesOfProject(Facade->GetProject()).ToArray().front();
    Feature = Facade->EnumerateStagedUserFeatures(mesh).ToArray().front();
    Nodes.SetCapacity(nodeCount);
    for (std::int32_t n = 0; n < nodeCount; ++n) Nodes.Add(plan.Coordinates[2 * n], plan.Coordinates[2 * n + 1], 0.0);
  }
  test::ScopedTempFolder Folder;
  std::unique_ptr<TProjectDBFacade> Facade;
  TFMOStagedUserFeature* Feature = nullptr;
  TNodeList Nodes;
};

void BM_LoadUserFeatures(benchmark::State& state) {
  static const bool initialized = (initializeProjMgr(), true);
  (void)initialized;
  // Made on first use per size, removed at exit.
  static std::map<std::int64_t, std::unique_ptr<TLoadFeature>> features;
  auto& feature = features[state.range(0)];
  if (!feature) {
    feature = std::make_unique<TLoadFeature>(static_cast<std::int32_t>(state.range(0)));
    // The facades are closed before the database library they opened is unloaded at exit: a
    // handler registered after the library was loaded runs before the library's own clean-up.
    static const bool closedAtExit = (std::atexit([] { features.clear(); }), true);
    (void)closedAtExit;
  }
  std::int32_t structures = 0;
  for (auto _ : state) {
    TStructureList elements;
    TLoadLoader loader(feature->Facade.get(), &feature->Nodes);
    const auto nodes = TMeshEntityComponentDataHelper::CreateNodes(*feature->Facade, feature->Feature->MeshEntity());
    loader.AppendElements(feature->Feature, nodes.get(), elements);
    structures = elements.Count();
    benchmark::DoNotOptimize(elements.Items(structures - 1));
    // The structures are freed outside the measurement.
    state.PauseTiming();
    elements.Clear();
    state.ResumeTiming();
  }
  if (structures != state.range(0)) state.SkipWithError("not every element became a structure");
  state.counters["elements"] = static_cast<double>(structures);
}
// Goal of BM_LoadUserFeatures: no goal.
BENCHMARK(BM_LoadUserFeatures)
    ->ArgsProduct({qvx::bench::SizeArgs({100}, {100, 10'000, 100'000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace user_features_bench
