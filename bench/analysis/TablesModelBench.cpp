// The model table over the box samples of the fixtures (kept for the whole run):
//   BM_ModelTableNodes/Initialize  the node table of the 26 x 26 x 25 box (101,400 tet10,
//                                  1,014,000 rows; |u|, u_x, u_y, u_z) filled, with the memory
//                                  the fill keeps per row;
//   BM_ModelTableNodes/SortByUtot  that table sorted by |u|, descending;
//   BM_ModelTableNodes/SaveCsv     that table written as CSV to a file;
//   BM_ModelTableElements          the whole-element table of the 50 x 50 x 67 box (1,005,000
//                                  tetrahedra, three container columns) filled.
// Smoke runs use the 4 x 4 x 4 box (384 tetrahedra); the goal sizes join with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/base/TableManager.h"
#include "tests/support/ModelTableFixtures.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace tables_model_bench {

test::TBoxSize NodeBoxOf(std::int64_t ARows) {
  if (ARows == 1014000) return test::kModelTableBox;
  return {4, 4, 4};  // 3,840 node rows
}

test::TBoxSize ElementBoxOf(std::int64_t AElements) {
  if (AElements == 1005000) return {50, 50, 67};
  return {4, 4, 4};
}

const TReportInformation& DisplacementItem() {
  static auto* item =
      test::MakeSoilTableItem(960, "Total displacements",
                              {TContourType::ctUtot, TContourType::ctUx, TContourType::ctUy, TContourType::ctUz},
                              TNSPMPType::nspmpNode)
          .release();
  return *item;
}

const TReportInformation& ElementItem() {
  static auto* item =
      test::MakeSoilTableItem(961, "Element values", {TContourType::ctUx, TContourType::ctUy, TContourType::ctUz},
                              TNSPMPType::nspmpSoilElement)
          .release();
  return *item;
}

// The node table of the box, filled once per size and kept.
struct TNodeTable {
  std::unique_ptr<TTableManager> Table = std::make_unique<TTableManager>(nullptr);
  std::unique_ptr<TTableDataModel> Data;
};
TNodeTable& NodeTableOf(std::int64_t ARows) {
  static TNodeTable* tables[2] = {nullptr, nullptr};
  TNodeTable*& table = tables[ARows == 1014000 ? 1 : 0];
  if (!table) {
    table = new TNodeTable;
    table->Data =
        std::make_unique<TTableDataModel>(&test::ModelTableBox(NodeBoxOf(ARows)), DisplacementItem(), nullptr);
    table->Data->Initialize(table->Table.get(), nullptr);
  }
  return *table;
}

void BM_ModelTableNodes_Initialize(benchmark::State& AState) {
  test::FakeVisualizationProject& box = test::ModelTableBox(NodeBoxOf(AState.range(0)));
  TTableManager table(nullptr);
  TTableDataModel data(&box, DisplacementItem(), nullptr);
  // The memory the table keeps per row: rows, their index, the columns and the row map.
  test::counting_allocator::StartCounting();
  data.Initialize(&table, nullptr);
  test::counting_allocator::StopCounting();
  const double rows = table.RowCount();
  if (rows != AState.range(0) && AState.range(0) == 1014000) AState.SkipWithError("rows lost");
  const double bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
  for (auto _ : AState) {
    data.Initialize(&table, nullptr);
    benchmark::DoNotOptimize(table.RowCount());
  }
  AState.counters["bytes_per_element"] = bytes / rows;
  AState.SetItemsProcessed(AState.iterations() * static_cast<std::int64_t>(rows));
}
// Goal of BM_ModelTableNodes/Initialize: the 1,014,000 node rows in at most 0.4 s, at most 64 bytes_per_element.
BENCHMARK(BM_ModelTableNodes_Initialize)
    ->Name("BM_ModelTableNodes/Initialize")
    ->Arg(3840)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1014000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_ModelTableNodes_SortByUtot(benchmark::State& AState) {
  TNodeTable& node = NodeTableOf(AState.range(0));
  TTableManager& table = *node.Table;
  TColumn* utot = table.ColumnList()[5];
  for (auto _ : AState) {
    AState.PauseTiming();
    table.CreateRowMap();
    if (TColumnSortRecList* keys = table.ColumnSortRecList()) keys->Clear();
    table.AddSortColumn(utot);
    table.AddSortColumn(utot);  // descending
    AState.ResumeTiming();
    table.Resort();
    benchmark::DoNotOptimize(table.GetMappedRowIndex(0));
  }
  AState.SetItemsProcessed(AState.iterations() * table.RowCount());
}
// Goal of BM_ModelTableNodes/SortByUtot: the 1,014,000 node rows sorted by |u| in at most 0.5 s.
BENCHMARK(BM_ModelTableNodes_SortByUtot)
    ->Name("BM_ModelTableNodes/SortByUtot")
    ->Arg(3840)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1014000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_ModelTableNodes_SaveCsv(benchmark::State& AState) {
  TNodeTable& node = NodeTableOf(AState.range(0));
  TTableManager& table = *node.Table;
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/qvx-model-table-bench-" + std::to_string(AState.range(0)) + ".csv";
  for (auto _ : AState) {
    const std::string csv = table.GetContentAsCsv(0, table.ColumnList().Count() - 1, 0, table.RowCount() - 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << csv;
  }
  std::remove(file.c_str());
  AState.SetItemsProcessed(AState.iterations() * table.RowCount());
}
// Goal of BM_ModelTableNodes/SaveCsv: the 1,014,000 node rows written as CSV in at most 1.5 s.
BENCHMARK(BM_ModelTableNodes_SaveCsv)
    ->Name("BM_ModelTableNodes/SaveCsv")
    ->Arg(3840)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1014000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_ModelTableElements(benchmark::State& AState) {
  test::FakeVisualizationProject& box = test::ModelTableBox(ElementBoxOf(AState.range(0)));
  TTableManager table(nullptr);
  TTableDataModel data(&box, ElementItem(), nullptr);
  for (auto _ : AState) {
    data.Initialize(&table, nullptr);
    benchmark::DoNotOptimize(table.RowCount());
  }
  AState.SetItemsProcessed(AState.iterations() * table.RowCount());
}
// Goal of BM_ModelTableElements: the whole-element table of 1,005,000 tetrahedra (three container columns)
//   in at most 2.0 s on 8 cores.
BENCHMARK(BM_ModelTableElements)
    ->Arg(384)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1005000}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace tables_model_bench
}  // namespace qvx
