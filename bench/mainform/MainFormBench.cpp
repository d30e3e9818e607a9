// The main window over the sample box on an X server: the next step through
// the step selector to the repainted view, the merged menu bar rebuilt when
// another view becomes active, and a film of the box's steps.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <string_view>

#include <unistd.h>

#include "apps/units/Units.h"
#include "bench/support/apps/BenchProgramApplication.h"
#include "bench/support/BenchSizes.h"
#include "core/HiddenSettings.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/qt/AnimationNotificationForm.h"
#include "ui/views/qt/AnimationSettingsForm.h"
#include "ui/views/qt/FrameSelectSteps.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/VisualizationData.h"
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

double SecondsSince(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

// Goal of BM_AnimationBox: the box's three phases filmed at 1280 x 720, each frame at most 1.2 x (a step change
// of the project to a filmed step, the open view rebuilt and repainted, + one off-screen frame of the view), both
// measured in the run: the counter "ratio" is a frame's time over that sum.
void BM_AnimationBox(benchmark::State& AState) {
  StartQt();
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, BoxOf(AState.range(0)));
  TVisualizationData* data = f.ViewOrNull() ? f.View().GetVisualizationData() : nullptr;
  if (!data || !f.Form().StepsComboBox()->isEnabled()) {
    AState.SkipWithError("the box has no view with phases");
    return;
  }
  constexpr int kWidth = 1280;
  constexpr int kHeight = 720;
  FinishFrame(f);
  test::ScopedTempFolder folder;
  std::size_t frames = 0;
  std::vector<std::int32_t> filmed;
  double filming = 0;
  for (auto _ : AState) {
    const auto started = std::chrono::steady_clock::now();
    TFrmAnimationNotification::CreateAnimation(
        &f.View(), *data,
        [&](TFrmAnimationSettings& ADialog) {
          // Three steps: the first saved steps of the phases.
          TStepSelectionTree& tree = ADialog.StepFrame().Tree();
          tree.SelectNone();
          int chosen = 0;
          for (std::int32_t p = 0; p < tree.PhaseCount() && chosen < 3; ++p) {
            TStepSelectionTree::TNode& phase = tree.Phase(p);
            if (phase.Children.empty()) {
              tree.SetCheckState(phase, true);
              ++chosen;
            }
            for (const auto& step : phase.Children)
              if (chosen < 3) {
                tree.SetCheckState(*step, true);
                ++chosen;
              }
          }
          ADialog.RotateCameraBox()->setChecked(false);
          ADialog.LockAspectRatioBox()->setChecked(false);
          ADialog.WidthEdit()->setText(QString::number(kWidth));
          ADialog.HeightEdit()->setText(QString::number(kHeight));
          ADialog.ShowLegendBox()->setChecked(true);
          ADialog.SetShowAnimation(false);
          ADialog.SetAnimationFilename(folder.Path("box.avi"));
          filmed.clear();
          for (const auto& step : ADialog.Steps()) filmed.push_back(step->StepNr().FValue);
          frames = filmed.size();
          return static_cast<int>(QDialog::Accepted);
        },
        [&](TFrmAnimationNotification& AForm) {
          AForm.SetTempDir(folder.Path("frames"));
          AForm.SetFilmOpener([](const std::string&) {});
        });
    filming += SecondsSince(started);
  }
  if (frames == 0) {
    AState.SkipWithError("no steps to film");
    return;
  }
  if (std::error_code error; !std::filesystem::is_regular_file(folder.Path("box.avi"), error)) {
    AState.SkipWithError("no film was written");
    return;
  }
  // The reference, taken after the film: a step change to a filmed step through the project (the open view
  // rebuilt and repainted, as BM_StepChange), then one off-screen frame of the view.
  TVistarProjectManager& project = *f.Project();
  const std::int32_t target = filmed[filmed.size() > 1 && filmed[0] == project.StepNr() ? 1 : 0];
  auto start = std::chrono::steady_clock::now();
  project.SetStepNr(target);
  FinishFrame(f);
  const double stepChange = SecondsSince(start);
  TPrintRecord record;
  record.PrintLegend = true;
  start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(data->PlotToBitmap(kWidth, kHeight, record));
  const double offScreen = SecondsSince(start);
  const double perFrame = filming / static_cast<double>(AState.iterations()) / static_cast<double>(frames);
  AState.counters["frames"] = static_cast<double>(frames);
  AState.counters["frame_ms"] = perFrame * 1000;
  AState.counters["reference_ms"] = (stepChange + offScreen) * 1000;
  AState.counters["ratio"] = perFrame / (stepChange + offScreen);
}

const bool kRegistered = [] {
  if (!bench::HasDisplay()) return false;
  benchmark::RegisterBenchmark("BM_StepChange", BM_StepChange)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_MenuBarRebuild", BM_MenuBarRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_AnimationBox", BM_AnimationBox)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Apply(bench::OnceAtFullSize);
  benchmark::RegisterBenchmark("BM_SwitchResultType", BM_SwitchResultType)
      ->Arg(bench::SmokeOr<std::int64_t>(384, 1005000))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace main_form_bench
}  // namespace qvx
