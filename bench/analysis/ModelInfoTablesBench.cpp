// The node-fixity table of a large model: every node looked up in the four
// fixity lists, the rows made, the columns and maps built.
//
// Goal of BM_NodeFixityTable: under 0.1 s for the 1,005,000 nodes of a box sample with about 10^5 fixed nodes.
#include <benchmark/benchmark.h>

#include "features/tables/TableDataInputNodes.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace model_info_tables_bench {

void BM_NodeFixityTable(benchmark::State& AState) {
  const auto count = static_cast<std::int32_t>(AState.range(0));
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  model->SetIs3D(true);
  model->Nodes().SetCapacity(count);
  for (std::int32_t i = 0; i < count; ++i) model->Nodes().Add(i % 100, (i / 100) % 100, i / 10000);
  // The box's sides: about a tenth of the nodes fixed, some in two directions.
  for (std::int32_t id = 1; id <= count; id += 10) model->FixationsX().Add(id);
  for (std::int32_t id = 1; id <= count; id += 20) model->FixationsY().Add(id);
  for (std::int32_t id = 5; id <= count; id += 40) model->FixationsZ().Add(id);
  test::FakeVisualizationProject project(std::move(model), TProjectType::ptQuelto3DComplete);
  RegisterNodeFixityColumnNames();
  int rows = 0;
  for (auto _ : AState) {
    auto data = TTabelDataModel::Create<TTableDataNodeFixities>(&project);
    rows = data->RowList(0).Count();
    benchmark::DoNotOptimize(rows);
  }
  AState.counters["rows"] = rows;
}
BENCHMARK(BM_NodeFixityTable)->Arg(1005000)->Unit(benchmark::kMillisecond);

}  // namespace model_info_tables_bench
}  // namespace qvx
