// The main window over the sample box on an X server: the next step through
// the step selector to the repainted view, and the merged menu bar rebuilt when
// another view becomes active.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <unistd.h>

#include "apps/units/Units.h"
#include "bench/support/apps/BenchProgramApplication.h"
#include "bench/support/BenchSizes.h"
#include "core/HiddenSettings.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ViewFactory.h"

namespace qvx {
namespace main_form_bench {

void StartQt() { (void)bench::EnsureProgramApplication(); }

// The box of the argument's element count (six tetrahedra a cell).
decltype(sample::TSampleProjectSpec::Box) BoxOf(std::int64_t AElements) {
  if (AElements == 1005000) return {50, 50, 67};
  return {4, 4, 4};
}

// The frame of the view's present state, drawn once and read back: the events the switch queued run first;
// the grab draws the plot itself (a repaint before it would draw the same frame twice).
void FinishFrame(test::MainWindowFixture& AFixture) {
  QApplication::processEvents();
  (void)AFixture.View().PlotPanel()->grabFramebuffer();
}

// Goal of BM_StepChange: under 1.2 s from the next step through the selector on the box (three phases) to the
// repainted view, on 8 cores.
void BM_StepChange(benchmark::State& AState) {
  StartQt();
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, BoxOf(AState.range(0)));
  if (!f.ViewOrNull() || !f.Form().StepsComboBox()->isEnabled()) {
    AState.SkipWithError("the box has no view with phases");
    return;
  }
  TZirVstMainForm& form = f.Form();
  QComboBox& steps = *form.StepsComboBox();
  FinishFrame(f);
  for (auto _ : AState) {
    // To and fro through the three phases.
    if (steps.currentIndex() == steps.count() - 1) {
      steps.setCurrentIndex(0);
      form.OnStepChange();
    } else {
      form.NextStep();
    }
    FinishFrame(f);
  }
}

// Goal of BM_MenuBarRebuild: under 30 ms from activating another view to the rebuilt merged menu bar (the
// view's menus over the report catalogue).
void BM_MenuBarRebuild(benchmark::State& AState) {
  StartQt();
  test::MainWindowFixture f;
  if (!f.ViewOrNull()) {
    AState.SkipWithError("the box has no view");
    return;
  }
  GetVistarViewFactory()->AddModelView(*f.Project());
  f.RunEvents();
  QMdiArea& area = *f.Form().MdiArea();
  const QList<QMdiSubWindow*> windows = area.subWindowList();
  if (windows.size() < 2) {
    AState.SkipWithError("no second view");
    return;
  }
  int next = 0;
  for (auto _ : AState) {
    next = 1 - next;
    area.setActiveSubWindow(windows[next]);
  }
  AState.counters["menus"] = static_cast<double>(f.Form().menuBar()->actions().size());
}

// Goal of BM_SwitchResultType: under 1.2 s from SWITCHRESULTTYPE to an effective stress, total displacements
// shown, on the box's first view to the repainted frame (the result's data, the scene and the frame), on 8 cores.
void BM_SwitchResultType(benchmark::State& AState) {
  StartQt();
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, BoxOf(AState.range(0)));
  if (!f.ViewOrNull()) {
    AState.SkipWithError("the box has no view");
    return;
  }
  TFrmVisualizationModel& view = f.View();
  const auto show = [&](const char* ACommand) {
    if (!view.HandleCommand(ACommand).empty()) return false;
    FinishFrame(f);
    return true;
  };
  if (!show("SWITCHRESULTTYPE ctUtot") || !show("SWITCHRESULTTYPE ctSigmaEffective1")) {
    AState.SkipWithError("the box offers no total displacements or effective stresses");
    return;
  }
  // Where the time goes: the command (data and scene) and the frame, in seconds per switch.
  double command = 0.0, frame = 0.0;
  for (auto _ : AState) {
    AState.PauseTiming();
    show("SWITCHRESULTTYPE ctUtot");
    AState.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    (void)view.HandleCommand("SWITCHRESULTTYPE ctSigmaEffective1");
    const auto switched = std::chrono::steady_clock::now();
    FinishFrame(f);
    command += std::chrono::duration<double>(switched - start).count();
    frame += std::chrono::duration<double>(std::chrono::steady_clock::now() - switched).count();
  }
  const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(AState.iterations(), 1));
  AState.counters["command_s"] = command / iterations;
  AState.counters["frame_s"] = frame / iterations;
}

const bool kRegistered = [] {
  if (!bench::HasDisplay()) return false;
  benchmark::RegisterBenchmark("BM_StepChange", BM_StepChange)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_MenuBarRebuild", BM_MenuBarRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_SwitchResultType", BM_SwitchResultType)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace main_form_bench
}  // namespace qvx
