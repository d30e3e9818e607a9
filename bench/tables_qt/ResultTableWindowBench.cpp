// The result-table window:
//   BM_OpenModelTableWindow  opened over the node table of the box of the model-table fixtures (26 x 26 x 25
//                            cells, 1,014,000 node rows): the window made, the table filled and its first page
//                            painted (smoke runs: the 4 x 4 x 4 box; the goal size with QVX_BENCH_FULL=1);
//   BM_ResultTableMenus      the window of a soil table made without a fill: its menus built from the 602 items
//                            of the catalogue, filtered for the table and the empty ones taken away.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "features/reports/ReportCatalogue.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/qt/FrmResultTable.h"
#include "tests/support/ModelTableFixtures.h"

namespace qvx {
namespace result_table_window_bench {

const TReportInformation& DisplacementItem() {
  static auto* item =
      test::MakeSoilTableItem(963, "Total displacements",
                              {TContourType::ctUtot, TContourType::ctUx, TContourType::ctUy, TContourType::ctUz},
                              TNSPMPType::nspmpNode)
          .release();
  return *item;
}

void BM_OpenModelTableWindow(benchmark::State& AState) {
  bench::EnsureBenchApplication();
  const test::TBoxSize size = AState.range(0) == 1014000 ? test::kModelTableBox : test::TBoxSize{4, 4, 4};
  test::FakeVisualizationProject& box = test::ModelTableBox(size);
  QImage page(1000, 700, QImage::Format_RGB32);
  int rows = 0;
  for (auto _ : AState) {
    TFrmResultTable window(nullptr, std::make_unique<TTableDataModel>(&box, DisplacementItem(), nullptr), nullptr);
    window.resize(page.size());
    window.InitializeTable();
    QPainter painter(&page);
    window.render(&painter);
    painter.end();
    rows = window.TableData().Table()->RowCount();
  }
  AState.counters["rows"] = rows;
}
// Goal of BM_OpenModelTableWindow: the node table of the 26 x 26 x 25 box (1,014,000 rows) in its window, filled and
//   its first page painted, in at most 1.0 s on 8 cores.
BENCHMARK(BM_OpenModelTableWindow)
    ->Arg(3840)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1014000}}); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ResultTableMenus(benchmark::State& AState) {
  bench::EnsureBenchApplication();
  initializeReportCatalogue();
  test::FakeVisualizationProject& box = test::ModelTableBox({4, 4, 4});
  box.GetDataModel()->SetSoilModelTypes(TSoilModelTypeSet::All());
  std::size_t menus = 0;
  for (auto _ : AState) {
    TFrmResultTable window(nullptr, std::make_unique<TTableDataModel>(&box, DisplacementItem(), nullptr), nullptr);
    menus = window.ViewMenus().size();
  }
  AState.counters["menus"] = static_cast<double>(menus);
}
// Goal of BM_ResultTableMenus: the menus of a table window built, filtered and collapsed over the 602 catalogue
//   items in at most 20 ms.
BENCHMARK(BM_ResultTableMenus)->Unit(benchmark::kMillisecond);

}  // namespace result_table_window_bench
}  // namespace qvx
