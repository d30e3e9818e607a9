// The table engine on the fixtures' tables: sorting by one double key, the two
// text exports, a value filter with its row-map rebuild, and the exponent
// factors of wide tables. The goal size (10^6 rows) joins smoke runs only with
// QVX_BENCH_FULL=1; smoke runs use 1000 rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "features/tables/base/TableManager.h"
#include "tests/support/TableFixtures.h"
#include "visualization/core/ViewFilters.h"

namespace qvx {
namespace table_bench {

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

void RowSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(1000);
  if (FullRun()) ABenchmark->Arg(1000000);
}

// Goal: BM_TableResort/1000000 (one double key, one thread) <= 0.25 s.
void BM_TableResort(benchmark::State& AState) {
  const int rows = static_cast<int>(AState.range(0));
  auto table = test::MakeFixtureTable(rows);
  table->AddSortColumn(table->ColumnList()[2]);
  for (auto _ : AState) {
    AState.PauseTiming();
    table->CreateRowMap();
    AState.ResumeTiming();
    table->Resort();
    benchmark::DoNotOptimize(table->GetMappedRowIndex(0));
  }
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_TableResort: no goal.
BENCHMARK(BM_TableResort)->Apply(RowSizes)->Unit(benchmark::kMillisecond);

// Goal: BM_TableTextExport/1000000 (4 columns, full precision) <= 1.2 s.
void BM_TableTextExport(benchmark::State& AState) {
  const int rows = static_cast<int>(AState.range(0));
  auto table = test::MakeFixtureTable(rows);
  table->CalculateExpFactors();
  for (auto _ : AState) {
    const std::vector<std::string> lines = table->GetContentAsText(0, 3, 0, rows - 1, nullptr);
    benchmark::DoNotOptimize(lines.data());
  }
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_TableTextExport: no goal.
BENCHMARK(BM_TableTextExport)->Apply(RowSizes)->Unit(benchmark::kMillisecond);

// Goal: BM_TableCsvExport/1000000 (4 columns) <= 0.8 s.
void BM_TableCsvExport(benchmark::State& AState) {
  const int rows = static_cast<int>(AState.range(0));
  auto table = test::MakeFixtureTable(rows);
  for (auto _ : AState) {
    const std::string csv = table->GetContentAsCsv(0, 3, 0, rows - 1);
    benchmark::DoNotOptimize(csv.data());
  }
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_TableCsvExport: no goal.
BENCHMARK(BM_TableCsvExport)->Apply(RowSizes)->Unit(benchmark::kMillisecond);

// Goal: BM_ApplyColumnFilter/1000000 (value filter and row-map rebuild) <= 0.05 s;
// row map and row flags at most 5 bytes_per_element.
void BM_ApplyColumnFilter(benchmark::State& AState) {
  const int rows = static_cast<int>(AState.range(0));
  auto table = test::MakeFixtureTable(rows);
  TColumn& column = *table->ColumnList()[2];
  TValueFilter filter;  // hides the negative values
  filter.SetStartPos(TFilterStartPos::fspNewSelection);
  for (auto _ : AState) {
    table->ApplyValueFilter(filter, column);
    benchmark::DoNotOptimize(table->RowCount());
  }
  // The memory of the worst case, every row visible.
  TValueFilter all;
  all.SetEnableDisable(TFilterEnableDisable::fedBoth);
  all.SetCompareType(TFilterCompareType::fctUnEqual);
  all.SetTestValue(std::numeric_limits<double>::quiet_NaN());
  table->ApplyValueFilter(all, column);
  const double bytes = static_cast<double>(table->GetRowMapLink()->Rows().capacity() * sizeof(std::int32_t) +
                                           table->VisibleRows().capacity());
  AState.counters["bytes_per_element"] = bytes / rows;
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_ApplyColumnFilter: no goal.
BENCHMARK(BM_ApplyColumnFilter)->Apply(RowSizes)->Unit(benchmark::kMillisecond);

// Goal: BM_CalculateExpFactors (20 columns) <= 1 ms, at 10^6 rows.
void BM_CalculateExpFactors(benchmark::State& AState) {
  auto table = test::MakeDoubleTable(FullRun() ? 1000000 : 1000, 20);
  for (auto _ : AState) {
    table->CalculateExpFactors();
    benchmark::DoNotOptimize(table->ColumnList()[19]->ColumnFormatter()->GetDoubleExpFactor());
  }
}
// Goal of BM_CalculateExpFactors: no goal.
BENCHMARK(BM_CalculateExpFactors)->Unit(benchmark::kMicrosecond);

}  // namespace table_bench
}  // namespace qvx
