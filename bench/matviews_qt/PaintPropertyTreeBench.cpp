#include <benchmark/benchmark.h>

#include <QScrollBar>

#include "bench/support/BenchQtApplication.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/QtPropertyTreeHarness.h"

namespace qvx {
namespace paint_property_tree_bench {

// Goal of BM_PaintPropertyTree: under 0.01 s a frame for a 10^3-row property tree of the editor fixture's kinds,
//   1800 x 1250, scrolled a page a frame (offscreen)
void BM_PaintPropertyTree(benchmark::State& state) {
  bench::EnsureBenchApplication();
  test::EditorFixture fixture;
  fixture.Typed<TIPText>("Label")->SetValue("Retaining wall");
  fixture.Typed<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  const std::vector<std::string> kinds = {"Label", "Count", "Depth", "Flag", "Mode", "Colour", "Ratio", "Secret"};
  test::QtPropertyTreeHarness harness(fixture.Object.get(), kinds, &fixture.Millimetres, 125);
  harness.Window.resize(1800, 1250);
  harness.View->SetColumns({{"Property", 600, 0, true}, {"Value", 1100, 1}});
  harness.Show();
  QScrollBar* bar = harness.View->verticalScrollBar();
  harness.View->viewport()->repaint();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    harness.View->viewport()->repaint();
  }
  state.counters["rows"] = static_cast<double>(harness.Tree->Properties.size());
}
BENCHMARK(BM_PaintPropertyTree)->Unit(benchmark::kMillisecond);

}  // namespace paint_property_tree_bench
}  // namespace qvx
