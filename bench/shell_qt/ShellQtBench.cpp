// The shell's windows: a refresh of the "Active tasks" window and the splash window's start.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/BenchSizes.h"
#include "core/CoreInit.h"
#include "runtime/DateTime.h"
#include "tests/support/ControlledTasks.h"
#include "ui/shell/TitledPlotFrame.h"
#include "ui/shell/qt/CommonImagesQt.h"
#include "ui/shell/qt/FeedbackFrame.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/shell/qt/QvxTaskProgressForm.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/shell/qt/ShellQtInit.h"
#include "visualization/core/qt/QtImageCanvas.h"

namespace qvx {
namespace shell_qt_bench {

// Qt on the offscreen platform unless a display is there; the shell's units once.
void StartShell() {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_shell_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    auto* app = new QApplication(argc, argv);
    initializeCore();
    initializeShellQt();
    return app;
  }();
  (void)application;
}

// Goal of BM_TaskProgressRefresh: one refresh with 8 running tasks and their frames under 1 ms.
void BM_TaskProgressRefresh(benchmark::State& AState) {
  StartShell();
  test::TSettableClock clock;
  TfrmTaskProgress form(nullptr, [&clock] { return clock.Now(); });
  form.MoreInfoClick();  // every task in a frame (nothing runs: the form is not shown)
  std::vector<TQvxTaskInfo> tasks;
  for (int i = 0; i < 8; ++i) {
    TQvxTaskInfo info = test::TaskRecord("Task", clock.Ago(5000));
    info.HasProgress = true;
    info.MaxProgress = 1000;
    info.FCanPause = true;
    info.FCanStop = true;
    tasks.push_back(info);
  }
  form.RefreshTasks(tasks);  // the frames exist before timing
  int step = 0;
  for (auto _ : AState) {
    for (TQvxTaskInfo& t : tasks) t.CurrentProgress = (step * 7) % 1000;
    ++step;
    form.RefreshTasks(tasks);
    benchmark::DoNotOptimize(form.FrameCount());
  }
}
BENCHMARK(BM_TaskProgressRefresh)->Unit(benchmark::kMicrosecond);

// Goal of BM_ShowSplash: the splash window created and shown under 50 ms.
void BM_ShowSplash(benchmark::State& AState) {
  StartShell();
  for (auto _ : AState) {
    TFrmSplash splash(2, {1998, 2023}, "2023.2.0.1234");
    splash.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(splash.isVisible());
  }
}
BENCHMARK(BM_ShowSplash)->Unit(benchmark::kMillisecond);

// Goal of BM_ValueEditSetValue: 10^5 values set and shown under 50 ms.
void BM_ValueEditSetValue(benchmark::State& AState) {
  StartShell();
  ui::TQvxValueEdit edit;
  edit.show();
  for (auto _ : AState) {
    for (int i = 0; i < 100000; ++i) edit.SetValue(i * 0.37);
    benchmark::DoNotOptimize(edit.text().size());
  }
}
BENCHMARK(BM_ValueEditSetValue)->Unit(benchmark::kMillisecond);

// Goal of BM_PopulateFeedback: 200 feedbacks into a control that already holds their frames under 30 ms.
void BM_PopulateFeedback(benchmark::State& AState) {
  StartShell();
  QWidget control;
  control.resize(460, 10);
  auto* list = new TFeedbackList(true);
  for (int i = 0; i < 200; ++i) {
    auto* feedback = new TFeedback(static_cast<TFeedbackSeverity>(i % 4), "Finding " + std::to_string(i),
                                   "The details of this finding, long enough to wrap onto a second line in the frame.");
    feedback->AddAction(new TFeedbackAction("Select", TRunMethod([] {})));
    list->Add(feedback);
  }
  TFrameFeedbackManager manager(list, true);
  manager.PopulateControl(&control);  // the frames exist before timing
  for (auto _ : AState) {
    manager.PopulateControl(&control);
    benchmark::DoNotOptimize(control.height());
  }
}
BENCHMARK(BM_PopulateFeedback)->Unit(benchmark::kMillisecond);

// Goal of BM_DrawPlotFrame: the titled frame with its logo on an A4 page at 600 pixels per inch
// (4960 x 7016) under 50 ms. The smoke size is the page at 96 pixels per inch.
void BM_DrawPlotFrame(benchmark::State& AState) {
  StartShell();
  const int resolution = bench::SmokeOr(96, 600);
  const int width = static_cast<int>(8.2677 * resolution);
  const int height = static_cast<int>(11.6929 * resolution);
  TmodCommonImages images(pt3DVistarViewer);
  TmodCommonImages* previous = modCommonImages();
  SetCommonImages(&images);
  images.ActualCompanyLogo() = *images.GetProductLargeLogo();
  TQtImageCanvas canvas(width, height);
  canvas.SetFontPixelsPerInch(resolution);
  TQvxTitledPlotFrame frame("Corvane Engineering", "dam.p3d", "/data/projects/dam", "", "Viewer", 1, 2, 3, 4, 7);
  frame.SetDoDrawCompanyLogo(true);
  frame.SetPlotFrameParameters("Dam, phase 3: the excavation below the water table", true, Now(), resolution, height,
                               width, 24, &canvas);
  for (auto _ : AState) benchmark::DoNotOptimize(frame.DrawFrame(TFrameType::ftPlotFrame));
  SetCommonImages(previous);
  AState.counters["pixels"] = static_cast<double>(width) * height;
}
BENCHMARK(BM_DrawPlotFrame)->Unit(benchmark::kMillisecond);

}  // namespace shell_qt_bench
}  // namespace qvx
