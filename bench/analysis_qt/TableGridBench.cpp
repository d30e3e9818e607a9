// The table grid over tables of ten double columns, on Qt's offscreen platform:
//   BM_GridPaintPage      one 1800 x 1250 page of a 10^6-row table painted;
//   BM_GridScrollToEnd    the last row of that table focused, scrolled to and painted;
//   BM_GridCopySelection  every cell of a 10^5-row table copied (text and CSV).
// Smoke runs use 1000 rows; the goal sizes join with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "features/tables/base/qt/TableGrid.h"
#include "tests/support/TableFixtures.h"

namespace qvx {
namespace table_grid_bench {

QApplication& Application() { return bench::EnsureBenchApplication(); }

// A window of the page's size with a grid over a table of ARows rows and ten columns.
struct TGridWindow {
  explicit TGridWindow(int ARows) : Table(test::MakeDoubleTable(ARows, 10)) {
    Window.resize(1800, 1250);
    auto* layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TTableGrid(&Window);
    layout->addWidget(Grid);
    Window.show();
    Grid->SetTableManager(Table.get());
    Grid->Initialize(false);
    QApplication::processEvents();
  }
  ~TGridWindow() { Grid->SetTableManager(nullptr); }
  bool ApplicationMade = (Application(), true);  // before the first widget
  std::unique_ptr<TTableManager> Table;
  QWidget Window;
  TTableGrid* Grid = nullptr;
};

void BM_GridPaintPage(benchmark::State& AState) {
  TGridWindow window(static_cast<int>(AState.range(0)));
  QImage page(1800, 1250, QImage::Format_RGB32);
  for (auto _ : AState) {
    window.Window.render(&page);
    benchmark::DoNotOptimize(page.constBits());
  }
  AState.counters["cells"] = static_cast<double>(window.Grid->rowAt(window.Grid->viewport()->height() - 1) + 1) * 10;
}
// Goal of BM_GridPaintPage: one 1800 x 1250 page of 10 columns of a 10^6-row table painted in at most 0.03 s.
BENCHMARK(BM_GridPaintPage)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1000000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State& AState) {
  TGridWindow window(static_cast<int>(AState.range(0)));
  QImage page(1800, 1250, QImage::Format_RGB32);
  const int last = window.Grid->RowCount() - 1;
  for (auto _ : AState) {
    AState.PauseTiming();
    window.Grid->FocusCell(1, 1);
    window.Grid->scrollToTop();
    AState.ResumeTiming();
    window.Grid->SetSelection({1, last, 1, last});
    window.Grid->scrollTo(window.Grid->currentIndex());
    window.Window.render(&page);
    benchmark::DoNotOptimize(page.constBits());
  }
  if (window.Grid->Row() != last) AState.SkipWithError("not at the end");
}
// Goal of BM_GridScrollToEnd: the last of 10^6 rows focused, scrolled to and painted in at most 0.03 s.
BENCHMARK(BM_GridScrollToEnd)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{1000000}}); })
    ->Unit(benchmark::kMillisecond);

void BM_GridCopySelection(benchmark::State& AState) {
  TGridWindow window(static_cast<int>(AState.range(0)));
  window.Grid->SetSelection({0, 1, 9, window.Grid->RowCount() - 1});
  for (auto _ : AState) window.Grid->CopyToClipboard(true);
  AState.SetItemsProcessed(AState.iterations() * AState.range(0) * 10);
}
// Goal of BM_GridCopySelection: the 10^6 cells of a 10^5-row table of 10 columns copied in at most 0.5 s.
BENCHMARK(BM_GridCopySelection)
    ->Arg(1000)
    ->Apply([](bench::TBenchmark* b) { bench::FullSizeArgs(b, {{100000}}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace table_grid_bench
}  // namespace qvx
