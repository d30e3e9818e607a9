// The chart window in the program's main window: the first curve of a node's
// |u| over every step of the sample box (read from the project database) to
// the painted chart window (BM_FirstCurve/<elements>, on an X server), and one
// wheel notch over a chart of 10 curves of 10^4 points to the repainted window
// (BM_ChartWindowWheelZoom).
//
// BM_FirstCurve writes the box once per size with 100 steps (the third phase
// holds all but the first three) and one node stored as a curve point, and
// opens it in the main window. Smoke runs take the box of 2 × 2 × 2 cells and
// 10 steps; 10 × 10 × 10 cells at full size, and 50 × 50 × 67 cells (1,005,000
// elements) with QVX_BENCH_HUGE=1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "apps/units/Units.h"
#include "bench/support/apps/BenchProgramApplication.h"
#include "bench/support/BenchSizes.h"
#include "bench/support/CurveBoxes.h"
#include "core/HiddenSettings.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/qt/FrmCurvesChart.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx {
namespace chart_window_bench {

void StartQt() { (void)bench::EnsureProgramApplication(); }

void Drain() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Goal of BM_FirstCurve: under 1.5 s on 8 cores from the open box of 1,005,000 elements and 100 steps to the
// first painted chart window of |u| at one node over all steps.
void BM_FirstCurve(benchmark::State& AState) {
  StartQt();
  const bench::TCurveBox box = bench::CurveBoxOf(AState.range(0));
  const std::string& file = bench::KeptCurveBox(box, true, "box");
  SetHiddenSetting("ENABLE_NDM", true);
  test::ScopedViewsQt views;
  test::ScopedCurvesQt curves;
  test::FakeMainFormServices fakes;
  TZirVstMainForm form(fakes.Services());
  form.resize(1100, 760);
  form.show();
  if (!form.OpenSelectedProject(file, -1, TCallType::cltProjectFile) || !form.GetActiveProject()) {
    AState.SkipWithError("the box did not open");
    return;
  }
  Drain();
  TVistarProjectManager& project = *form.GetActiveProject();
  std::size_t values = 0;
  for (auto _ : AState) {
    TProjectDataForCurvesPreCalc data(project, *project.DataModel());
    auto graph = std::make_unique<TGraph>(project.DataModel(), project.ProjectType());
    TCurve& curve = graph->AddCurve();
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(ProjectDataStep);
    curve.PointY().SetNSP(&data.CurvePoint(0));
    curve.PointY().SetContourType(TContourType::ctUtot);
    data.Generate(*graph, curve);
    values = curve.Points.size();
    graph->SettingsFlags.NumCurves = 1;
    if (!TViewFactory::AddChartView(&project, graph.get())) {
      AState.SkipWithError("no chart window");
      return;
    }
    QMdiSubWindow* sub = form.CurrentViewWindow();
    auto* window = sub ? dynamic_cast<TFrmChart*>(sub->widget()) : nullptr;
    if (!window) {
      AState.SkipWithError("the chart is not the active window");
      return;
    }
    window->Chart().repaint();
    AState.PauseTiming();
    form.CloseView(sub);
    Drain();
    graph.reset();
    AState.ResumeTiming();
  }
  AState.counters["values_read"] = static_cast<double>(values);
  AState.counters["elements"] = static_cast<double>(box.Elements());
}

// Goal of BM_ChartWindowWheelZoom: under 0.05 s from one wheel notch over a chart of 10 curves of 10^4 points
// to the repainted window.
void BM_ChartWindowWheelZoom(benchmark::State& AState) {
  StartQt();
  TGraph graph(nullptr, TProjectType::ptQuelto3DComplete);
  graph.SettingsStrings.ChartTitle = "Ten curves";
  constexpr std::int32_t kPoints = 10000;
  for (std::int32_t c = 0; c < 10; ++c) {
    TCurve& curve = graph.AddCurve();
    curve.Phases().clear();
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = 1;
    phase->Enabled = true;
    curve.Phases().push_back(std::move(phase));
    for (std::int32_t k = 0; k < kPoints; ++k)
      curve.Points.push_back(TPointRec{{0.01 * k, std::sin(0.003 * k + c) + c, 0.0}, k - 1, 1, k});
    curve.SetNumSteps(kPoints);
    curve.SetNumActiveSteps(kPoints);
    curve.SetVisible(true);
  }
  graph.SettingsFlags.NumCurves = 10;
  TFrmChart window(nullptr, &graph, nullptr);
  window.resize(1000, 700);
  window.show();
  window.UpdateGraph();
  Drain();
  TVisualizationCurveChart& chart = window.Chart();
  chart.repaint();
  const QPointF centre(chart.viewport()->width() / 2.0, chart.viewport()->height() / 2.0);
  int notch = 0;
  for (auto _ : AState) {
    // In and out in turn, so that every notch zooms the same amount of data.
    const int delta = (notch++ % 2 == 0) ? 120 : -120;
    QWheelEvent wheel(centre, chart.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.viewport(), &wheel);
    chart.repaint();
  }
  AState.counters["points"] = 10.0 * kPoints;
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("BM_ChartWindowWheelZoom", BM_ChartWindowWheelZoom)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  if (!bench::HasDisplay()) return true;
  auto* first = benchmark::RegisterBenchmark("BM_FirstCurve", BM_FirstCurve);
  first->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::CurveBoxSizes(first);
  return true;
}();

}  // namespace chart_window_bench
}  // namespace qvx
