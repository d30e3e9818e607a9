// The view windows' Qt side: what the main form's start pays for the manipulator cursors.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include <QMouseEvent>

#include "tests/support/FakeRenderers.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {
namespace views_qt_bench {

// Widgets need an application; without a display Qt runs offscreen. It lives until the process ends
// (destroyed among the other statics at exit it would outlive the input devices it owns).
void StartQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_views_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

// Goal of BM_BuildManipulatorCursors: the 13 cursors the main form builds at start within 20 ms.
void BM_BuildManipulatorCursors(benchmark::State& AState) {
  StartQt();
  for (auto _ : AState) {
    TVistarImageResources resources;
    resources.BuildManipulatorCursors();
    benchmark::DoNotOptimize(resources.CursorCount());
  }
}
BENCHMARK(BM_BuildManipulatorCursors)->Unit(benchmark::kMillisecond);

// Counts the moves it is handed.
class TCountingManipulator final : public TManipulatorUserIO {
public:
  TCountingManipulator() : TManipulatorUserIO(nullptr) {}
  std::string ClassName() const override { return "TCountingManipulator"; }
  std::int32_t GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
  void MouseMove(std::int32_t X, std::int32_t Y) override { Sum += X + Y; }
  std::int64_t Sum = 0;
};

// Goal of BM_RouteMouseMoves: 10^5 mouse moves through the plot to the active manipulator, no paint, under 20 ms.
void BM_RouteMouseMoves(benchmark::State& AState) {
  StartQt();
  constexpr int kMoves = 100000;
  test::TRecordingRenderer renderer;
  TPlotWorldGimbleLock world{nullptr};
  TManipulatorList manipulators;
  auto counting = std::make_unique<TCountingManipulator>();
  TCountingManipulator* manipulator = counting.get();
  manipulators.Add(std::move(counting));
  TPlot plot(nullptr, nullptr, nullptr, nullptr);
  plot.resize(1800, 1250);
  plot.SetRenderData(&renderer, nullptr, &world, nullptr);
  plot.SetManipulatorList(&manipulators);
  for (auto _ : AState) {
    for (int i = 0; i < kMoves; ++i) {
      const QPointF p(i % 1800, i % 1250);
      QMouseEvent move(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&plot, &move);
    }
    benchmark::DoNotOptimize(manipulator->Sum);
  }
  AState.SetItemsProcessed(AState.iterations() * kMoves);
}
BENCHMARK(BM_RouteMouseMoves)->Unit(benchmark::kMillisecond);

}  // namespace views_qt_bench
}  // namespace qvx
