// The view windows' Qt side: what the main form's start pays for the manipulator cursors.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include "bench/support/BenchQtApplication.h"
#include "bench/support/BenchSizes.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/ModelViewWindowFixture.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {
namespace views_qt_bench {

// Widgets need an application; without a display Qt runs offscreen, with one on X through EGL (as the
// program does). It lives until the process ends (destroyed among the other statics at exit it would
// outlive the input devices it owns).
void StartQt() {
  if (bench::HasDisplay()) {
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  static int argc = 1;
  static char name[] = "bench_views_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return new QApplication(argc, argv);
  }();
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
  const int kMoves = static_cast<int>(AState.range(0));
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
  // The events come from the platform and the application's dispatch (which copies a mouse event for the
  // widget it goes to): they are made before the timing, which covers the plot's handling of each, from its
  // event handler to the manipulator.
  std::vector<std::unique_ptr<QMouseEvent>> moves(static_cast<std::size_t>(kMoves));
  for (auto _ : AState) {
    AState.PauseTiming();
    for (int i = 0; i < kMoves; ++i) {
      const QPointF p(i % 1800, i % 1250);
      moves[static_cast<std::size_t>(i)] =
          std::make_unique<QMouseEvent>(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    }
    AState.ResumeTiming();
    QObject& receiver = plot;
    for (const std::unique_ptr<QMouseEvent>& move : moves) receiver.event(move.get());
    benchmark::DoNotOptimize(manipulator->Sum);
  }
  AState.SetItemsProcessed(AState.iterations() * kMoves);
}
BENCHMARK(BM_RouteMouseMoves)->Unit(benchmark::kMillisecond)->Arg(bench::SmokeOr(1000, 100000));

// --- a rotate drag in a shown view window ---------------------------------------------------------

// Waits until the plot's context has drawn everything it was given.
void FinishPlotFrame(TPlot& APlot) {
  APlot.makeCurrent();
  QOpenGLContext::currentContext()->functions()->glFinish();
  APlot.doneCurrent();
}

// Seconds per frame of a second renderer drawing the view's scene off screen
// into a picture of the plot's size with the view renderer's settings, warm
// (its record renderers made by an untimed first frame).
double WarmPictureFrameSeconds(test::ModelViewWindowFixture& AFixture) {
  TVisualizationData& view = AFixture.View();
  TRenderBitmap picture(AFixture.Plot().DrawingWidth(), AFixture.Plot().DrawingHeight());
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  if (const TOpenGLRenderSettings* settings = view.Renderer()->RenderSettings()) {
    renderer.RenderSettings()->SetAAMode(settings->AAMode());
    renderer.RenderSettings()->SetHardwareMode(settings->HardwareMode());
  }
  renderer.RenderSettings()->SetQuality(TRenderQuality::rqLower);
  renderer.SetPlotWorld(view.PlotWorld());
  renderer.SetOutputObject(&picture);
  renderer.SetPlotData(view.PlotData());
  renderer.Prepare({});
  renderer.Render();
  constexpr int kFrames = 5;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    renderer.Render();
    benchmark::DoNotOptimize(picture.ScanLine(0)[0]);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  renderer.SetOutputObject(nullptr);
  return took.count() / kFrames;
}

// The box of the argument's element count (six tetrahedra a cell).
test::TBoxSize DragBox(std::int64_t AElements) {
  return AElements == 1005000 ? test::TBoxSize{50, 50, 67} : test::TBoxSize{4, 4, 4};
}

// Goal of BM_RotateDragFrame: under 0.15 s from one step of a rotate drag to its repainted frame (counter
// ratio_to_warm at most 1.5: the step over a warm frame of the same scene drawn off screen in the same run).
void BM_RotateDragFrame(benchmark::State& AState) {
  StartQt();
  const bool full = AState.range(0) == 1005000;
  test::ModelViewWindowFixture f(DragBox(AState.range(0)), 4);
  TPlot& plot = f.Plot();
  const QSize size = full ? QSize(1800, 1250) : QSize(600, 420);
  plot.setFixedSize(size / plot.devicePixelRatioF());
  f.Window().show();
  if (!QTest::qWaitForWindowExposed(&f.Window())) {
    AState.SkipWithError("the window was not shown");
    return;
  }
  f.FitCamera();
  FinishPlotFrame(plot);
  // The drag runs at the lower render quality, from the middle of the plot to and fro.
  f.View().Renderer()->RenderSettings()->SetQuality(TRenderQuality::rqLower);
  const QPointF centre(plot.width() / 2.0, plot.height() / 2.0);
  QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : AState) {
    ++step;
    const QPointF to = centre + QPointF((step / 8) % 2 == 0 ? 4.0 * (step % 8) : 4.0 * (8 - step % 8), 0);
    QMouseEvent move(QEvent::MouseMove, to, plot.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plot, &move);
    FinishPlotFrame(plot);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  const double stepSeconds = took.count() / static_cast<double>(AState.iterations());
  const double warm = WarmPictureFrameSeconds(f);
  AState.counters["warm_frame_s"] = warm;
  AState.counters["ratio_to_warm"] = warm > 0 ? stepSeconds / warm : 0;
  f.Window().hide();
}

// Timed only where windows can be shown (xvfb-run): without an X server there is no plot to draw into.
const bool kRotateDragRegistered = [] {
  if (!bench::HasDisplay()) return false;
  benchmark::RegisterBenchmark("BM_RotateDragFrame", BM_RotateDragFrame)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace views_qt_bench
}  // namespace qvx
