// The curve generation dialog's quantity tree of a node of the sample box: the
// program's report catalogue walked for the node's result types (categories,
// folders, the items its data holds), as choosing the node in the Y combo of
// the normal frame builds it (BM_CurveQuantityTree). One size: the tree
// depends on the catalogue and the node's result types, not on the mesh, so
// the box of 2 × 2 × 2 cells serves for smoke and full runs alike.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/apps/BenchProgramApplication.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurveGeneration.h"
#include "features/curves/CurvesManager.h"
#include "features/curves/Graph.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_quantity_tree_bench {

// Goal of BM_CurveQuantityTree: the tree of the box project's result types and categories built in at most 0.05 s.
void BM_CurveQuantityTree(benchmark::State& AState) {
  (void)bench::EnsureProgramApplication();
  test::ScopedTempFolder folder;
  test::TSampleCurveData sample(test::TSampleKind::skBox, false, folder.Folder());
  if (!sample.Loaded) {
    AState.SkipWithError("the box did not open");
    return;
  }
  TCurvesManager manager(*sample.Manager, {});
  manager.CurvePointsPostCalc()->AddIfNotExists(
      TPointVariant(sample.Model().Nodes().Get(test::TSampleCurveData::BoxNode)));
  manager.LoadProjectData();
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  graph.SetProjectManager(sample.Manager.get());
  TCurveGenNormalModel frame(manager.CurveDataContainer(), graph, 1);
  frame.FillFrame();
  // The post-calculation node is the combo's last entry.
  const std::int32_t node = static_cast<std::int32_t>(frame.Combo(1).Entries.size()) - 1;
  std::int64_t nodes = 0;
  for (auto _ : AState) {
    frame.ChoosePoint(1, node);
    benchmark::DoNotOptimize(frame.Tree(1).Nodes.data());
    nodes = static_cast<std::int64_t>(frame.Tree(1).Nodes.size());
  }
  AState.counters["top_level_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CurveQuantityTree)->Unit(benchmark::kMillisecond);

}  // namespace curve_quantity_tree_bench
}  // namespace qvx
