// The view windows' Qt side: what the main form's start pays for the manipulator cursors.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "ui/views/qt/VistarImageResources.h"

namespace qvx {
namespace views_qt_bench {

// Widgets need an application; without a display Qt runs offscreen.
void StartQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_views_qt";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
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

}  // namespace views_qt_bench
}  // namespace qvx
