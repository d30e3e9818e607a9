// Table rows of model locations and the builders of result tables:
//   BM_ElementRows        the soil element rows of the box sample (50 x 50 x 67 cells, 1,005,000
//                         tetrahedra) with one referrer column;
//   BM_ConstructTable     the constructor's stages over a double container column of 10^6 values,
//                         progress asked for every row (reported 100 times);
//   BM_StructureNodeTable the node table of a line of 3-node plates with 10^5 nodes, five result
//                         columns, built and its exponent factors computed.
// Smoke runs use small sizes; the goal sizes join with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/tables/ReportTableConstructors.h"
#include "features/tables/base/ElementColumnData.h"
#include "features/tables/base/TableConstructor.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableManager.h"
#include "model/ContourTypeList.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/StructureTableFixtures.h"
#include "bench/support/BenchSizes.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace table_rows_bench {

test::TBoxSize BoxOf(std::int64_t AElements) {
  if (AElements == 1005000) return {50, 50, 67};
  return {4, 4, 4};  // 384 tetrahedra
}

void BM_ElementRows(benchmark::State& AState) {
  static test::TSoilMesh* mesh = nullptr;
  static std::int64_t built = -1;
  if (built != AState.range(0)) {
    delete mesh;
    mesh = new test::TSoilMesh;
    test::BuildBoxMesh(*mesh, BoxOf(AState.range(0)));
    built = AState.range(0);
  }
  const int count = mesh->Elements.Count();
  const auto fill = [&](TElementColumnDataList& ARows) {
    ARows.Reserve<TElementColumnDataSoilElement>(count);
    for (int i = 0; i < count; ++i)
      ARows.Add<TElementColumnDataSoilElement>(mesh->Elements.Items(i), TReportNodePropIndex::rpiNone);
    auto column = std::make_unique<TReferrerColumn>(
        ColumnClasses<TGroupedColumnFormatter, TElementColumnUserInterface, TColumnDataAdaptorReport>(), &ARows);
    static_cast<TColumnDataAdaptorReport*>(column->ColumnDataAdaptor())
        ->SetReportNodePropIndex(TReportNodePropIndex::rpiNodeNumber);
    return column;
  };
  double bytes = 0;
  {
    test::counting_allocator::StartCounting();
    auto rows = std::make_unique<TElementColumnDataList>(nullptr, nullptr);
    auto column = fill(*rows);
    test::counting_allocator::StopCounting();
    bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
    if (column->GetAsInteger(count - 1) != count) AState.SkipWithError("rows lost");
  }
  for (auto _ : AState) {
    TElementColumnDataList rows(nullptr, nullptr);
    auto column = fill(rows);
    benchmark::DoNotOptimize(column->GetItems(count - 1));
  }
  AState.counters["bytes_per_element"] = bytes / count;
  AState.SetItemsProcessed(AState.iterations() * count);
}
// Goal of BM_ElementRows: the 1,005,000 soil element rows in at most 0.1 s, at most 40 bytes_per_element.
BENCHMARK(BM_ElementRows)
    ->Arg(384)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1005000}}); })
    ->Unit(benchmark::kMillisecond);

// One double container column filled row by row.
class TContainerTable : public TTableConstructor {
public:
  TContainerTable(int ARows) : TTableConstructor(nullptr), FRows(ARows) {}

protected:
  void InitializeCaption() override { TableManager()->SetCaption("Values"); }
  void CreateColumns() override {
    auto column = std::make_unique<TDoubleContainerColumn>(
        ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>());
    column->SetHeader("u");
    FColumn = column.get();
    AddColumn(std::move(column));
  }
  void FillTable() override {
    for (int i = 0; i < FRows; ++i) {
      FColumn->Add(i * 0.5 - 1000.0);
      DoProgress(i, FRows);
    }
  }

private:
  int FRows = 0;
  TDoubleContainerColumn* FColumn = nullptr;
};

void BM_ConstructTable(benchmark::State& AState) {
  const int rows = static_cast<int>(AState.range(0));
  int reports = 0;
  for (auto _ : AState) {
    TTableManager table(nullptr);
    TContainerTable builder(rows);
    reports = 0;
    builder.SetOnProgress(
        [&](const void*, TProgressStage, std::uint8_t, bool, const TRect&, const std::string&) { ++reports; });
    builder.Construct(&table, nullptr, {});
    benchmark::DoNotOptimize(table.ColumnList()[0]->GetItems(rows - 1));
  }
  AState.counters["progress_reports"] = reports;
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_ConstructTable: 10^6 values through the stages, progress about 100 times, in at most 0.1 s.
BENCHMARK(BM_ConstructTable)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1000000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_StructureNodeTable(benchmark::State& AState) {
  const int nodes = static_cast<int>(AState.range(0));
  test::ScopedFakeResultData results;
  auto dataModel = test::CreateDataModel();
  results.Last().StructureNodeValue = [](TContourType ct, const TStructure*, const TNode& n) {
    return test::LinearNodeValue(ct, n);
  };
  test::BuildPlateInterfaceLine2D(*dataModel, (nodes - 1) / 2, 3);
  TTableStructureList plates;
  for (int i = 0; i < dataModel->StructureList().Count(); ++i)
    if (dataModel->StructureList().Items(i)->StructureType() == TStructureType::fsPlate2D)
      plates.push_back(dataModel->StructureList().Items(i));
  auto item = test::MakeTableItem(
      900, "Plate results",
      {TContourType::ctUx, TContourType::ctUy, TContourType::ctUz, TContourType::ctUtot, TContourType::ctSigxxE});
  const auto build = [&](TTableManager& ATable) {
    auto builder = std::make_unique<TTableConstructorReportStructureNodes>(nullptr);
    builder->SetReportInformation(*item);
    builder->Construct(&ATable, dataModel.get(), {nullptr, &plates});
    ATable.CreateColumnMap();
    return builder;
  };
  double bytes = 0;
  int rows = 0;
  {
    test::counting_allocator::StartCounting();
    auto table = std::make_unique<TTableManager>(nullptr);
    auto builder = build(*table);
    test::counting_allocator::StopCounting();
    bytes = static_cast<double>(test::counting_allocator::RetainedBytes());
    rows = table->RowCount();
    if (builder->ContourTypeList().Count() != 5) AState.SkipWithError("not five result columns");
    table->Reset();
  }
  for (auto _ : AState) {
    TTableManager table(nullptr);
    auto builder = build(table);
    benchmark::DoNotOptimize(table.RowCount());
    table.Reset();
  }
  AState.counters["rows"] = rows;
  AState.counters["bytes_per_element"] = bytes / std::max(rows, 1);
  AState.SetItemsProcessed(AState.iterations() * rows);
}
// Goal of BM_StructureNodeTable: the node table of 10^5 plate nodes with five result columns, built and its
// exponent factors computed, in at most 0.3 s, at most 64 bytes_per_element (per row: rows hold references only).
BENCHMARK(BM_StructureNodeTable)
    ->Arg(1001)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{100001}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace table_rows_bench
}  // namespace qvx
