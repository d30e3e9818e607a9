// The model-information tables and trees of the box sample of 50 × 50 × 67
// cells (1,005,000 elements, 1,377,135 nodes): its node-fixity table (the box
// fixed at the bottom in every direction and on the sides across them, about
// 10^5 fixed nodes) and its volume information (per cluster).
//
// The box is that large with QVX_BENCH_FULL=1.
//
// Goal of BM_NodeFixityTable: under 0.1 s for the box's fixed nodes (about 10^5 rows).
// Goal of BM_AreaVolumeTree: under 0.05 s for the volumes of the box's elements per cluster.
// Goal of BM_ProjectInfoTree: under 0.1 s for the general information with the box's mesh statistics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/Box.h"
#include "features/tables/AreaVolumeInfoBuilder.h"
#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/TableDataInputNodes.h"
#include "model/datamodel/MshGeometry.h"
#include "features/analysis/AnalysisInit.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace model_info_tables_bench {

// The full box with QVX_BENCH_FULL=1, else one of 11 × 11 × 11 cells.
bool FullBox() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}
const test::TBoxSize kBox = FullBox() ? test::TBoxSize{50, 50, 67} : test::TBoxSize{11, 11, 11};

// The box with four clusters, its sides fixed; made once.
test::FakeVisualizationProject& BoxProject() {
  static test::FakeVisualizationProject* project = [] {
    std::unique_ptr<TDataModel> model = test::CreateDataModel();
    test::BuildBoxModel(*model, kBox, 4);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minZ = 1e300;
    for (const TNode& node : model->Nodes()) {
      const TQvxPointRec& p = node.Coord();
      minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
      minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y), minZ = std::min(minZ, p.Z);
    }
    for (const TNode& node : model->Nodes()) {
      const TQvxPointRec& p = node.Coord();
      const bool bottom = p.Z == minZ;
      if (bottom || p.X == minX || p.X == maxX) model->FixationsX().Add(node.ID());
      if (bottom || p.Y == minY || p.Y == maxY) model->FixationsY().Add(node.ID());
      if (bottom) model->FixationsZ().Add(node.ID());
    }
    return new test::FakeVisualizationProject(std::move(model), TProjectType::ptQuelto3DComplete);
  }();
  return *project;
}

void BM_NodeFixityTable(benchmark::State& AState) {
  test::FakeVisualizationProject& project = BoxProject();
  RegisterNodeFixityColumnNames();
  int rows = 0;
  for (auto _ : AState) {
    auto data = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
    rows = data->RowList(0).Count();
    benchmark::DoNotOptimize(rows);
  }
  AState.counters["rows"] = rows;
}
BENCHMARK(BM_NodeFixityTable)->Arg(kBox.ElementCount())->Unit(benchmark::kMillisecond);

void BM_AreaVolumeTree(benchmark::State& AState) {
  test::FakeVisualizationProject& project = BoxProject();
  for (auto _ : AState) {
    auto tree = TAreaVolumeInfoBuilder::Build(&project);
    benchmark::DoNotOptimize(tree.get());
  }
}
BENCHMARK(BM_AreaVolumeTree)->Arg(kBox.ElementCount())->Unit(benchmark::kMillisecond);

void BM_ProjectInfoTree(benchmark::State& AState) {
  // The general information reads intrinsic properties of the general information.
  static const bool environment = (initializeAnalysis(), true);
  benchmark::DoNotOptimize(environment);
  test::FakeVisualizationProject& project = BoxProject();
  for (auto _ : AState) {
    auto tree = TProjectInfoBuilder::Build(&project, {});
    benchmark::DoNotOptimize(tree.get());
  }
}
BENCHMARK(BM_ProjectInfoTree)->Arg(kBox.ElementCount())->Unit(benchmark::kMillisecond);

}  // namespace model_info_tables_bench
}  // namespace qvx
