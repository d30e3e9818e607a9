// Printing an information tree to a PDF: the page frames, every row's cells
// and borders, the page breaks.
//
// Goal of BM_PrintInfoTree: under 0.3 s for a tree of 200 rows to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>

#include "bench/support/BenchQtApplication.h"
#include "tests/support/InfoTreeFixtures.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {
namespace info_tree_print_bench {

QApplication& PrintApplication() { return bench::EnsureBenchApplication(); }

void BM_PrintInfoTree(benchmark::State& AState) {
  PrintApplication();
  auto root = test::MakeRowsTree(static_cast<int>(AState.range(0)));
  const std::string pdf = (std::filesystem::temp_directory_path() / "qvx-bench-info-tree.pdf").string();
  for (auto _ : AState) {
    TQtPagePrinter printer(pdf);
    root->OutputToPrinter(printer);
  }
  std::remove(pdf.c_str());
}
BENCHMARK(BM_PrintInfoTree)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace info_tree_print_bench
}  // namespace qvx
