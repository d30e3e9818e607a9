// The model explorer's filter over an entity model of 100 groups of 100 named
// leaves (10^4 entities below the groups) with a view's visibility manager.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "model/datamodel/EntityModel.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/views/ModelExplorer.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace model_explorer_bench {

// AGroups groups "Layer_g" of ALeaves leaves "Wall g.l" each.
std::string Description(std::int32_t AGroups, std::int32_t ALeaves) {
  std::string json = R"({"uid": "root", "objects": [)";
  for (std::int32_t g = 0; g < AGroups; ++g) {
    json += (g ? ", " : "") + std::string(R"({"uid": "g)") + std::to_string(g) + R"(", "description": "Layer_)" +
            std::to_string(g) + R"(", "objects": [)";
    for (std::int32_t l = 0; l < ALeaves; ++l)
      json += (l ? ", " : "") + std::string(R"({"uid": "l)") + std::to_string(g) + "_" + std::to_string(l) +
              R"(", "description": "Wall )" + std::to_string(g) + "." + std::to_string(l) + R"("})";
    json += "]}";
  }
  return json + "]}";
}

// Goal of BM_ModelExplorerFilter: a filter text over a tree of 10^4 entities under 30 ms.
void BM_ModelExplorerFilter(benchmark::State& AState) {
  const std::int32_t side = bench::SmokeOr<std::int32_t>(10, 100);
  test::ScopedRegistry registry;
  auto model = test::CreateDataModel();
  test::BuildEntityFixtureModel(*model, 0, 0);
  test::TEntityDescriptionFolder folder;
  folder.Write(0, Description(side, side));
  TModel entities(model.get(), folder.ProjectDir());
  TVisibilityManager states;
  states.Initialize(&entities);
  TModelExplorer explorer;
  explorer.SetVisibilityManager(&states);
  explorer.SetRootEntity(entities.Root());
  bool other = false;
  for (auto _ : AState) {
    // Two texts in turn (each the leaves of one group), so every pass filters anew.
    explorer.SetFilter(other ? "WALL 7." : "wall 42.");
    other = !other;
    benchmark::DoNotOptimize(explorer.GetMatchCount());
  }
  AState.counters["nodes"] = explorer.NodeCount();
  AState.counters["matches"] = explorer.GetMatchCount();
}
BENCHMARK(BM_ModelExplorerFilter)->Unit(benchmark::kMillisecond);

}  // namespace model_explorer_bench
}  // namespace qvx
